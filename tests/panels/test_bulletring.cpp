// The ring of scrolling comments a chart keeps: rows, overwriting when full, pulling only new
// ids, the random kinds within their ranges and the animation that finishes a comment.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "panels/bulletring.h"

namespace {

std::vector<char> Record(int32_t id, const char* text, BYTE step = 0, BYTE colour = 0) {
  std::vector<char> r(kBulletCommentSize, 0);
  std::memcpy(r.data(), &id, 4);
  std::snprintf(r.data() + 87, 140, "%s", text);
  r[228] = static_cast<char>(step);
  r[229] = static_cast<char>(colour);
  return r;
}

int32_t IdOf(const BulletCommentItem& b) {
  int32_t id;
  std::memcpy(&id, b.comment, 4);
  return id;
}

}  // namespace

TEST(BulletRing, RowsAreBelowTheRowCount) {
  EXPECT_EQ(2, CBulletRing::RowCount(101));
  CBulletRing ring;
  for (int i = 1; i <= 3; ++i) ring.Add(Record(i, "abc", 5, 1).data(), 101);
  // Only row 1 exists below 2 rows: the first comment gets it, the others wait unplaced.
  EXPECT_EQ(1, +ring.items[0].row);
  EXPECT_EQ(0, +ring.items[1].row);
  EXPECT_EQ(0, +ring.items[2].row);
  EXPECT_EQ(0, ring.FindFreeRow(2));
  // A taller unit: the waiting ones take rows 2 and 3.
  ring.PlaceRows(45 + 28 * 5);
  EXPECT_EQ(2, +ring.items[1].row);
  EXPECT_EQ(3, +ring.items[2].row);
}

TEST(BulletRing, AFullRingOverwritesTheFirstFinishedElseDropsTheOldest) {
  CBulletRing ring;
  for (int i = 1; i <= kBulletRingSize; ++i) ring.Add(Record(i, "x").data(), 400);
  ASSERT_EQ(kBulletRingSize, ring.count);
  ring.items[7].finished = 1;
  ring.items[7].row = 0;
  ring.items[9].finished = 1;
  ring.Add(Record(51, "new").data(), 400);
  EXPECT_EQ(51, IdOf(ring.items[7]));
  EXPECT_EQ(10, IdOf(ring.items[9]));
  // None finished now: the oldest goes, the newest is last.
  ring.items[9].finished = 0;
  ring.Add(Record(52, "newer").data(), 400);
  EXPECT_EQ(kBulletRingSize, ring.count);
  EXPECT_EQ(2, IdOf(ring.items[0]));
  EXPECT_EQ(52, IdOf(ring.items[kBulletRingSize - 1]));
}

TEST(BulletRing, KindsOutsideTheirRangesAreDrawnWithinThem) {
  CBulletRing ring;
  const std::string longText(20, 'a'), shortText(10, 'b');
  for (int i = 0; i < 40; ++i) {
    ring.Clear();
    ring.Add(Record(1, longText.c_str(), 0, 7).data(), 400);
    ring.Add(Record(2, shortText.c_str(), 0, 0).data(), 400);
    ring.Add(Record(3, shortText.c_str(), 4, 2).data(), 400);
    const BulletCommentItem& a = ring.items[0];
    EXPECT_GE(a.colour, 1);
    EXPECT_LE(a.colour, 3);
    EXPECT_GE(a.stepClass, 1);
    EXPECT_LE(a.stepClass, 6);
    EXPECT_GE(a.phase, 1);
    EXPECT_LE(a.phase, 3);
    EXPECT_EQ(9, +ring.items[1].stepClass);
    EXPECT_EQ(4, +ring.items[2].stepClass);
    EXPECT_EQ(2, +ring.items[2].colour);
  }
  // The text ends at byte 227 whatever the record holds.
  std::vector<char> full(kBulletCommentSize, 'z');
  ring.Clear();
  ring.Add(full.data(), 400);
  EXPECT_EQ(140u, std::strlen(ring.items[0].comment + 87));
}

TEST(BulletRing, APullAddsOnlyTheIdsTheRingLacks) {
  BulletCommentList list;
  list.security = 5;
  for (int id : {3, 4, 5}) {
    const std::vector<char> r = Record(id, "t");
    list.comments.insert(list.comments.end(), r.begin(), r.end());
  }
  list.count = 3;
  CBulletRing ring;
  ring.Add(Record(4, "held").data(), 400);
  EXPECT_EQ(0, ring.Pull(list, 6, 400));   // another security's list
  EXPECT_EQ(2, ring.Pull(list, 5, 400));
  ASSERT_EQ(3, ring.count);
  EXPECT_EQ(5, IdOf(ring.items[1]));       // taken from the last to the first
  EXPECT_EQ(3, IdOf(ring.items[2]));
  EXPECT_EQ(0, ring.Pull(list, 5, 400));
}

TEST(BulletRing, ACommentMovesOnItsPhaseAndFinishesPastTheLeftEdge) {
  CBulletRing ring;
  ring.Add(Record(1, "go", 9, 1).data(), 200);
  BulletCommentItem& b = ring.items[0];
  b.width = 10;
  int moves = 0;
  for (int t = 0; t < 3; ++t) moves += ring.Step(50, 200) ? 1 : 0;
  EXPECT_EQ(1, moves);                     // one tick in three
  EXPECT_EQ(9 * 3 + 5, +b.offset);
  while (!b.finished) ring.Step(50, 200);
  EXPECT_EQ(0, +b.row);
  EXPECT_LT(b.width + 50 - b.offset, 0);
  // The finished row is free again for the next one.
  ring.Add(Record(2, "next", 9, 1).data(), 200);
  EXPECT_EQ(1, +ring.items[1].row);
}
