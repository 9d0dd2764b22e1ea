// Condition-alert evaluation: the daily change threshold, the break prices with and without the
// repeat switch, and the arbitrage pair's once-per-crossing rule.
#include <gtest/gtest.h>

#include <cstring>

#include "formula/alerts/condeval.h"

namespace {

WarnHit Hit(int security, int kind) { return WarnHit{0, 0, security, 0, 0, 0, 0, (short)kind, 1}; }

CondQuote Quote(double last, double prevClose = 10) {
  CondQuote q;
  q.last = last;
  q.prevClose = prevClose;
  q.p0 = prevClose;   // no speed: the crossing tests stay out
  return q;
}

TEST(CondEvalTest, DailyChangeThreshold) {
  WarnRecords w;
  SetWarnDefaults(w, false);
  WarnCondItem item;
  std::memset(&item, 0, sizeof item);
  item.wDailyChange = 500;   // 5 %
  struct Case {
    double last;
    int kind;
  } cases[] = {{10.51, 42}, {10.50, 42}, {10.49, 0}, {9.49, 43}, {9.50, 43}, {9.51, 0}};
  for (const Case& c : cases) EXPECT_EQ(CheckCondItem(w, 1, item, Quote(c.last)), c.kind) << c.last;
  w.condHits.push_back(Hit(1, 42));
  EXPECT_EQ(CheckCondItem(w, 1, item, Quote(10.6)), 0);   // not repeated
  EXPECT_EQ(CheckCondItem(w, 2, item, Quote(10.6)), 42);
  CondQuote none = Quote(10.6, 0);
  EXPECT_EQ(CheckCondItem(w, 2, item, none), 0);
}

TEST(CondEvalTest, BreakPricesWithAndWithoutRepeat) {
  WarnRecords w;
  SetWarnDefaults(w, false);
  WarnCondItem item;
  std::memset(&item, 0, sizeof item);
  item.fUpPrice = 11.0f;
  EXPECT_EQ(CheckCondItem(w, 1, item, Quote(11.0)), 13);
  w.condHits.push_back(Hit(1, 13));
  EXPECT_EQ(CheckCondItem(w, 1, item, Quote(10.9)), 0);
  EXPECT_EQ(CheckCondItem(w, 1, item, Quote(11.2)), 0);   // crossed again: still one hit
  w.settings.bRepeatBreak = 1;
  EXPECT_EQ(CheckCondItem(w, 1, item, Quote(10.9)), 0);
  EXPECT_EQ(w.condHits[0].nKind, 2);   // the fall-back supersedes the hit
  EXPECT_EQ(CheckCondItem(w, 1, item, Quote(11.2)), 13);
}

TEST(CondEvalTest, PairFiresOncePerUpwardCrossing) {
  WarnPairItem p;
  std::memset(&p, 0, sizeof p);
  p.nOperation = 1;
  p.fThreshold = 1.5f;
  EXPECT_EQ(CheckPairItem(p, 16, 10), 37);
  EXPECT_EQ(CheckPairItem(p, 17, 10), 0);   // stays above
  EXPECT_EQ(CheckPairItem(p, 14, 10), 0);
  EXPECT_EQ(CheckPairItem(p, 16, 10), 37);
  p.nOperation = 0;
  p.fThreshold = 1.0f;
  p.fLastValue = 0;
  EXPECT_EQ(CheckPairItem(p, 12, 10), 36);
  EXPECT_EQ(CheckPairItem(p, 1, 0), 0);
}

}  // namespace
