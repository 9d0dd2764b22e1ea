// The set operations of the security group calculator over lists of security indices: the union
// in first-seen order, the difference in A's order and the intersection in B's order.
#pragma once

constexpr int kMaxCalcGp = 100000;

enum GroupCalcOp { kGroupUnion = 0, kGroupDifference = 1, kGroupIntersection = 2 };

// Writes at most maxCount indices to out and returns their number; an unknown op gives 0.
// Union: each index once, A's then B's. Difference: A's entries not in B. Intersection: B's
// entries that are in A. Negative indices name no security and are dropped.
int CalcGroupLists(int op, const int* a, int countA, const int* b, int countB, int* out,
                   int maxCount);
