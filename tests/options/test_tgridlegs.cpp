// The strategy board's legs over rows of contracts: the default legs of each rule, leg clicks,
// the flags they open and close, and the strategy record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "options/tquote/tgridlegs.h"

namespace {

// Strikes 2.0 to 3.0 in 11 rows; calls 100 + row on the left, puts 200 + row on the right.
struct Board {
  explicit Board(int rows = 11) {
    legs.rowCount = rows;
    for (int i = 0; i < rows; ++i) {
      left[i] = 100 + i;
      right[i] = 200 + i;
    }
    legs.left = left;
    legs.right = right;
    legs.leftFlags = leftFlags;
    legs.rightFlags = rightFlags;
  }
  void Reflag() {
    for (int i = 0; i < legs.rowCount; ++i) {
      leftFlags[i] = left[i] >= 0 ? 0 : -1;
      rightFlags[i] = right[i] >= 0 ? 0 : -1;
    }
  }
  int left[16] = {}, right[16] = {};
  short leftFlags[16] = {}, rightFlags[16] = {};
  TGridLegs legs;
};

constexpr int kOne = 3, kFree = 7, kBullCall = 9, kSame = 17;

TEST(TGridLegs, TheTableHoldsNineteenStrategiesWithTheirRules) {
  const struct {
    int n;
    const char* name;
    const char* code;
    TGridLegRule rule;
  } cases[] = {{0, "保险", "00PP1", kLegOne},          {2, "领口", "01PC0", kLegSecondAbove},
               {7, "突破", "00CP0", kLegFree},         {10, "温跌", "01PP0", kLegFirstAbove},
               {12, "温跌坐庄", "01CC0", kLegFirstAbove}, {13, "先涨再盘", "01CC1", kLegSameStrike},
               {18, "转换(空)", "10CP0", kLegSameStrike}};
  for (const auto& c : cases) {
    const TGridStrategy* s = GetTGridStrategy(c.n);
    ASSERT_NE(nullptr, s) << c.n;
    EXPECT_STREQ(c.name, s->name);
    EXPECT_STREQ(c.code, s->code);
    EXPECT_EQ(c.rule, s->rule);
  }
  EXPECT_EQ(nullptr, GetTGridStrategy(-1));
  EXPECT_EQ(nullptr, GetTGridStrategy(19));
}

TEST(TGridLegs, ABullCallSpreadBuysTheLowestCallAndSellsTheNext) {
  Board b;
  for (int i = 0; i < 11; ++i) b.right[i] = 100 + i;   // calls on both sides
  b.Reflag();
  b.legs.AutoSelect(kBullCall);
  EXPECT_EQ(0, b.legs.leftLeg);
  EXPECT_EQ(1, b.legs.rightLeg);
  EXPECT_EQ(0, b.leftFlags[0]);
  for (int i = 1; i < 11; ++i) EXPECT_EQ(-1, b.leftFlags[i]) << i;
  EXPECT_EQ(-1, b.rightFlags[0]);
  for (int i = 1; i < 11; ++i) EXPECT_EQ(0, b.rightFlags[i]) << i;
  const QQClRecord r = b.legs.Record(kBullCall, 7);
  EXPECT_EQ(109, +r.kind);
  EXPECT_EQ(2, +r.legNum);
  EXPECT_EQ(7, +r.index);
  EXPECT_EQ(std::string("复式-温涨"), r.name);
  EXPECT_EQ(0, r.legs[0].bs);
  EXPECT_EQ(0, r.legs[0].cp);
  EXPECT_EQ(100, +r.legs[0].index);
  EXPECT_EQ(1, r.legs[1].bs);
  EXPECT_EQ(101, +r.legs[1].index);
  EXPECT_EQ(1, +r.legs[1].volume);
  // The sold call moves up freely; a click on the chosen bought call clears both legs and
  // opens the left boxes below the last call and the right boxes above the first.
  b.legs.Toggle(kBullCall, 5, false);
  EXPECT_EQ(5, b.legs.rightLeg);
  EXPECT_EQ(0, b.legs.leftLeg);
  b.legs.Toggle(kBullCall, 0, true);
  EXPECT_EQ(-1, b.legs.leftLeg);
  EXPECT_EQ(-1, b.legs.rightLeg);
  EXPECT_EQ(0, +b.legs.Record(kBullCall, 7).legNum);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(0, b.leftFlags[i]) << i;
  EXPECT_EQ(-1, b.leftFlags[10]);
  EXPECT_EQ(-1, b.rightFlags[0]);
  for (int i = 1; i < 11; ++i) EXPECT_EQ(0, b.rightFlags[i]) << i;
  // A new bought call takes the next row as the sold one; a sold call chosen first takes the
  // row below it as the bought one.
  b.legs.Toggle(kBullCall, 4, true);
  EXPECT_EQ(4, b.legs.leftLeg);
  EXPECT_EQ(5, b.legs.rightLeg);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(-1, b.rightFlags[i]) << i;
  b.legs.Toggle(kBullCall, 2, false);   // closed: at or below the bought call
  EXPECT_EQ(5, b.legs.rightLeg);
  b.legs.Toggle(kBullCall, 5, false);   // the chosen sold call: cleared again
  b.legs.Toggle(kBullCall, 8, false);
  EXPECT_EQ(8, b.legs.rightLeg);
  EXPECT_EQ(7, b.legs.leftLeg);
}

TEST(TGridLegs, TheTopCallHasNoRowAboveForTheSoldLeg) {
  Board b(3);
  b.Reflag();
  b.legs.AutoSelect(kBullCall);
  b.legs.Toggle(kBullCall, 0, true);   // cleared
  b.legs.Toggle(kBullCall, 2, true);   // closed: the last call has nothing above it
  EXPECT_EQ(-1, b.legs.leftLeg);
  b.legs.Toggle(kBullCall, 1, true);
  EXPECT_EQ(1, b.legs.leftLeg);
  EXPECT_EQ(2, b.legs.rightLeg);
}

TEST(TGridLegs, OneLegFreeLegsAndSameStrikeRules) {
  Board b;
  b.left[0] = b.left[1] = -1;   // no call in the two lowest rows
  b.right[10] = -1;
  b.Reflag();
  b.legs.AutoSelect(kOne);
  EXPECT_EQ(2, b.legs.leftLeg);
  EXPECT_EQ(-1, b.legs.rightLeg);
  b.legs.Toggle(kOne, 6, false);
  EXPECT_EQ(6, b.legs.rightLeg);
  EXPECT_EQ(-1, b.legs.leftLeg);
  b.legs.Toggle(kOne, 6, false);
  EXPECT_EQ(-1, b.legs.rightLeg);
  // Free legs: a put whose row has no call takes the board's first call.
  b.legs.leftLeg = b.legs.rightLeg = -1;
  b.legs.Toggle(kFree, 0, false);
  EXPECT_EQ(0, b.legs.rightLeg);
  EXPECT_EQ(2, b.legs.leftLeg);
  b.legs.Toggle(kFree, 0, false);
  EXPECT_EQ(-1, b.legs.rightLeg);
  EXPECT_EQ(-1, b.legs.leftLeg);
  // Same strike: only rows with both sides; the reversal is kind 117.
  b.legs.AutoSelect(kSame);
  EXPECT_EQ(2, b.legs.leftLeg);
  EXPECT_EQ(2, b.legs.rightLeg);
  EXPECT_EQ(-1, b.rightFlags[0]);
  EXPECT_EQ(-1, b.leftFlags[10]);
  const QQClRecord r = b.legs.Record(kSame, 1);
  EXPECT_EQ(117, +r.kind);
  EXPECT_EQ(std::string("复式-逆转(多)"), r.name);
  EXPECT_EQ(1, r.legs[1].cp);
  EXPECT_EQ(1, r.legs[1].bs);
  // No strategy: nothing can be chosen.
  b.legs.AutoSelect(-1);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(-1, b.leftFlags[i]);
  EXPECT_EQ(0, +b.legs.Record(-1, 1).legNum);
}

}  // namespace
