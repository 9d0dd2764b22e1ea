// The calculator's set operations, by a membership table over the index range.
#include "sectors/blocks/groupcalc.h"

#include <algorithm>
#include <vector>

namespace {

// One flag per index up to the largest one in the list.
std::vector<bool> MemberTable(const int* list, int count) {
  // Starting at -1 gives an empty list, or one holding only negative indices, a table of size zero
  // instead of a negative size.
  int top = -1;
  for (int i = 0; i < count; ++i) top = std::max(top, list[i]);
  std::vector<bool> table(static_cast<size_t>(top + 1), false);
  for (int i = 0; i < count; ++i)
    if (list[i] >= 0) table[static_cast<size_t>(list[i])] = true;
  return table;
}

// An index past the table's end is simply not a member; both bounds are tested before the
// subscript, because the table reaches only as far as its own list's largest index.
bool In(const std::vector<bool>& table, int index) {
  return index >= 0 && static_cast<size_t>(index) < table.size() && table[static_cast<size_t>(index)];
}

}  // namespace

int CalcGroupLists(int op, const int* a, int countA, const int* b, int countB, int* out,
                   int maxCount) {
  if (!out || maxCount <= 0) return 0;
  // A null list or a negative count is treated as an empty list, so the loops below need no
  // further checks.
  countA = a ? std::max(countA, 0) : 0;
  countB = b ? std::max(countB, 0) : 0;
  int n = 0;
  switch (op) {
    case kGroupUnion: {
      // Grows to the largest index met so far. With A = {5, 2} and B = {2, 7, -1} the output is 5,
      // 2, 7.
      std::vector<bool> seen;
      const int* lists[2] = {a, b};
      const int counts[2] = {countA, countB};
      for (int l = 0; l < 2; ++l) {
        for (int i = 0; i < counts[l] && n < maxCount; ++i) {
          const int v = lists[l][i];
          if (v < 0) continue;
          if (static_cast<size_t>(v) >= seen.size()) seen.resize(static_cast<size_t>(v) + 1, false);
          if (seen[static_cast<size_t>(v)]) continue;
          seen[static_cast<size_t>(v)] = true;
          out[n++] = v;
        }
      }
      return n;
    }
    case kGroupDifference: {
      const std::vector<bool> inB = MemberTable(b, countB);
      // Only B is tabled, so an index repeated in A stays repeated: {3, 3, 4} without {4} gives 3,
      // 3.
      for (int i = 0; i < countA && n < maxCount; ++i)
        if (a[i] >= 0 && !In(inB, a[i])) out[n++] = a[i];
      return n;
    }
    case kGroupIntersection: {
      const std::vector<bool> inA = MemberTable(a, countA);
      // Negative entries of B need no test here, as In refuses them.
      for (int i = 0; i < countB && n < maxCount; ++i)
        if (In(inA, b[i])) out[n++] = b[i];
      return n;
    }
    default:
      return 0;
  }
}
