// K-line pattern recognition on hand-made bars: the bar classes, the relations, the searches'
// bounds, the trend tests, the patterns that complete after their first bar, and the reporting
// rule over the shipped "ZXNH".
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "formula/selection/klinepattern.h"

namespace {

BarRecord Bar(float o, float h, float l, float c) {
  BarRecord b = {};
  b.fOpen = o;
  b.fHigh = h;
  b.fLow = l;
  b.fClose = c;
  b.dwVolume = 1000;
  return b;
}
// A plain bar without shadows.
BarRecord Body(float o, float c) { return Bar(o, std::max(o, c), std::min(o, c), c); }

void Date(std::vector<BarRecord>* bars) {
  for (size_t i = 0; i < bars->size(); ++i)
    (*bars)[i].lDate = static_cast<LONG>(20200101 + (i / 28) * 100 + i % 28);
}

TEST(KlinePrimitives, ClassesShapesAndComparisons) {
  std::vector<BarRecord> b = {Body(10, 10), Body(10, 10), Bar(10, 11, 10, 10), Bar(10, 10, 9, 10),
                              Body(10, 11), Body(10, 9.5f), Body(10, 10.1f), Bar(10, 14, 9.9f, 10.5f),
                              Bar(10, 10.55f, 8, 10.5f), Bar(10, 11, 9.5f, 10.5f)};
  CSmartSelectEngine e(nullptr, nullptr);
  e.SetBars(b.data(), static_cast<int>(b.size()) - 1);
  EXPECT_EQ(kBarFlat, e.BarDirection(1));
  EXPECT_EQ(kBarUp, e.BarDirection(4));
  EXPECT_EQ(kBarDown, e.BarDirection(5));
  EXPECT_EQ(kBodyBig, e.BodyClass(4));      // 1 / 11 > 0.08
  EXPECT_EQ(kBodyMedium, e.BodyClass(5));   // 0.5 / 9.5
  EXPECT_EQ(kBodySmall, e.BodyClass(6));
  EXPECT_EQ(1, e.ShadowShape(1));           // open equal to close, no shadows
  EXPECT_EQ(3, e.ShadowShape(2));           // only an upper shadow
  EXPECT_EQ(2, e.ShadowShape(3));           // only a lower shadow
  EXPECT_EQ(4, e.ShadowShape(7));           // upper 7 bodies, lower 0.2
  EXPECT_EQ(5, e.ShadowShape(8));           // lower 5 bodies, upper 0.1
  EXPECT_EQ(8, e.ShadowShape(9));           // equal shadows
  EXPECT_EQ(0, CompareFloat(1.0f, 1.000005f));
  EXPECT_EQ(1, CompareFloat(1.0001f, 1.0f));
  EXPECT_EQ(-1, CompareFloat(1.0f, 1.0001f));

  // R18 with equal bodies and equal opens holds; R35 needs three bars.
  std::vector<BarRecord> twins = {Body(10, 10), Body(10, 11), Body(10, 11)};
  e.SetBars(twins.data(), 2);
  EXPECT_EQ(18, e.PairRelation(2, 18));
  EXPECT_EQ(0, e.PairRelation(0, 18));
  EXPECT_EQ(0, e.PairRelation(1, 35));
  EXPECT_EQ(0, e.PairRelation(2, 17));   // not a relation of the patterns
}

TEST(KlineSearches, NeverReadBarZeroNorPastTheLast) {
  // Only bar 0 is a big up bar, and only the pair (0, 1) is an R1.
  std::vector<BarRecord> b = {Body(10, 11), Body(10.5f, 11.2f), Body(11.5f, 11.5f), Body(11.5f, 11.5f),
                              Body(11.5f, 11.5f)};
  CSmartSelectEngine e(nullptr, nullptr);
  e.SetBars(b.data(), 4);
  ASSERT_EQ(1, e.PairRelation(1, 1));
  EXPECT_EQ(-1, e.FindBars(4, 10, kBarUp, kBodyBig, 0, 1, false));
  EXPECT_EQ(1, e.FindBars(4, 10, kBarUp, 0, 0, 1, false));
  EXPECT_EQ(-1, e.FindPairs(4, 10, 1, 1, false));
  // An end past the last bar starts at the last; negative ends and look-backs find nothing.
  EXPECT_EQ(4, e.FindBars(40, 100, kBarFlat, 0, 0, 1, true));
  EXPECT_EQ(-1, e.FindBars(-1, 5, 0, 0, 0, 1, true));
  EXPECT_EQ(-1, e.FindBars(4, -1, 0, 0, 0, 1, true));
  // In a row: a bar that does not qualify resets the count; the latest bar of the run comes back.
  EXPECT_EQ(4, e.FindBars(4, 5, kBarFlat, 0, 0, 3, true));
  EXPECT_EQ(-1, e.FindBars(4, 5, kBarFlat, 0, 0, 4, true));
  EXPECT_EQ(-1, e.FindBars(4, 2, kBarFlat, 0, 0, 3, true));   // bars 4 and 3 only
}

TEST(KlineTrend, TablesAndTheTestsThatNeverHold) {
  SmartTrend t;
  t.valid = true;
  t.bars = 100;
  t.segments = 3;
  t.length = 10;
  struct Case {
    float P, K0, M0;
    std::vector<int> holding;
  } cases[] = {
      {0.9f, 0.05f, 1.0f, {1, 27}},
      {0.2f, -0.05f, -1.0f, {2, 32}},
      {0.5f, 0.01f, 0.5f, {5}},
      {0.5f, -0.01f, -0.5f, {6}},
      {0.2f, 0.0f, 0.00005f, {2, 10}},
      {0.2f, -0.01f, -0.5f, {2, 34}},
      {0.3f, -0.01f, -0.5f, {6, 34}},
  };
  for (const Case& c : cases) {
    t.position = c.P;
    t.slope = c.K0;
    t.area = c.M0;
    std::vector<int> got;
    for (int k = 1; k <= 40; ++k)
      if (TrendHolds(t, k)) got.push_back(k);
    EXPECT_EQ(c.holding, got) << c.P << " " << c.K0 << " " << c.M0;
  }
  // 25 and 26 never hold, whatever the figures.
  for (float P : {0.0f, 0.5f, 1.0f})
    for (float K : {-1.0f, 0.0f, 1.0f}) {
      t.position = P;
      t.slope = K;
      EXPECT_FALSE(TrendHolds(t, 25));
      EXPECT_FALSE(TrendHolds(t, 26));
    }
  t.valid = false;
  t.position = 0.9f;
  EXPECT_FALSE(TrendHolds(t, 1));
}

TEST(KlinePatterns, PatternsThatNeedALaterBarReportOnIt) {
  CSmartSelectEngine e(nullptr, nullptr);
  // 41 "跳空攀援线": a gap up (R3 at v), then an R1 bar at v + 1.
  std::vector<BarRecord> b = {Body(9, 9), Body(9, 9.5f), Body(9.5f, 10), Body(10.2f, 10.6f), Body(10.4f, 10.9f)};
  e.SetBars(b.data(), 4);
  ASSERT_EQ(3, e.PairRelation(3, 3));
  ASSERT_EQ(1, e.PairRelation(4, 1));
  EXPECT_EQ(4, e.MatchPattern(41));
  // 129 "下降跳空三法": a gap down (R4 at v), then an R10 bar at v + 1.
  std::vector<BarRecord> d = {Body(12, 12), Body(12, 11.5f), Body(11.5f, 11), Body(10.8f, 10.2f),
                              Body(10.4f, 10.9f)};
  e.SetBars(d.data(), 4);
  ASSERT_EQ(4, e.PairRelation(3, 4));
  ASSERT_EQ(10, e.PairRelation(4, 10));
  EXPECT_EQ(4, e.MatchPattern(129));
  // Without the later bar neither matches.
  e.SetBars(d.data(), 3);
  EXPECT_EQ(-1, e.MatchPattern(129));
  e.SetBars(b.data(), 3);
  EXPECT_EQ(-1, e.MatchPattern(41));
}

// ---- The reporting rule with the shipped formulas.
class KlineRecognize : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.Init(QEL_PROGRAM_DIR, "", "", ""));
    calc_ = engine_.NewOneCalc(0, 0);
    ASSERT_NE(nullptr, calc_);
    std::memcpy(info_.Code, "600000", 6);
    info_.nMarket = 1;
  }
  void TearDown() override { engine_.DelOneCalc(&calc_); }
  // 50 bars flat at 20, then a steep fall of 8 % a bar.
  static std::vector<BarRecord> Falling() {
    std::vector<BarRecord> b;
    for (int i = 0; i < 50; ++i) b.push_back(Body(20, 20.0f + (i % 2 ? 0.01f : -0.01f)));
    float p = 20;
    for (int i = 0; i < 10; ++i) {
      b.push_back(Body(p, p * 0.92f));
      p *= 0.92f;
    }
    return b;
  }
  CMainCalcInterface engine_;
  CCalcBase* calc_ = nullptr;
  StockInfo info_ = {};
};

TEST_F(KlineRecognize, TheEarlierOfTwoPatternsOnTheLastBarIsReported) {
  std::vector<BarRecord> b = Falling();
  // A big down bar, then a big up bar opening below its close and closing inside its body:
  // R38 with a big bar (22) and R9 (31) both complete on the last bar.
  const float c = b.back().fClose;
  b.push_back(Body(c, c * 0.8f));
  const float a = c * 0.8f;
  b.push_back(Body(a * 0.95f, a * 1.05f));
  Date(&b);
  const int n = static_cast<int>(b.size()) - 1;
  CSmartSelectEngine e(&engine_, calc_);
  ASSERT_EQ(32, e.TestTrend(&info_, b.data(), n + 1, 5, n, 32));
  e.SetBars(b.data(), n);
  ASSERT_EQ(n, e.MatchPattern(22));
  ASSERT_EQ(n, e.MatchPattern(31));
  int code = 0;
  EXPECT_GE(e.RecognizePatterns(&info_, b.data(), n + 1, n, &code), 2);
  EXPECT_EQ(22, code);

  // The same pair one bar earlier, a quiet bar last: no pattern, though 22 matched.
  std::vector<BarRecord> later = b;
  const float last = later.back().fClose;
  later.push_back(Body(last, last));
  later.back().fHigh = last * 1.001f;
  later.back().fLow = last * 0.999f;
  Date(&later);
  e.SetBars(later.data(), n + 1);
  ASSERT_EQ(n, e.MatchPattern(22));
  EXPECT_EQ(0, e.RecognizePatterns(&info_, later.data(), n + 2, n + 1, &code));
  EXPECT_EQ(0, code);

  // Too few bars for the trend tests or for any pattern.
  EXPECT_EQ(0, e.TestTrend(&info_, b.data(), 29, 5, 28, 32));
  EXPECT_EQ(0, e.RecognizePatterns(&info_, b.data(), 14, 13, &code));
}

TEST_F(KlineRecognize, FlatClosesSitInTheMiddle) {
  std::vector<BarRecord> b(40, Body(10, 10));
  Date(&b);
  CSmartSelectEngine e(&engine_, calc_);
  const SmartTrend t = e.ComputeTrend(&info_, b.data(), 40);
  ASSERT_TRUE(t.valid);
  EXPECT_FLOAT_EQ(0.5f, t.position);
  EXPECT_EQ(1, t.segments);
  EXPECT_EQ(40, t.length);
  // A missing "ZXNH" (no engine) makes every test false.
  CSmartSelectEngine bare(nullptr, calc_);
  EXPECT_FALSE(bare.ComputeTrend(&info_, b.data(), 40).valid);
  EXPECT_EQ(121u, GetSmartPatterns().size());
  ASSERT_NE(nullptr, FindSmartPattern(135));
  EXPECT_EQ(4, FindSmartPattern(135)->nTable);
}

}  // namespace
