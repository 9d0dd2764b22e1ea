// The sandbox replay: the deduced bar made after the last (a flat copy on the next trading day),
// edits by value and by percent (a high below the open raised to it), stepping back at the first
// bar, a reference close of 0, the playing rate, and the chart drawing the deduced bar at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/periodtable.h"
#include "kline/fxtmockdlg.h"
#include "kline/fxtunit.h"
#include "tests/kline/fxttest.h"

namespace {

StockInfo Share() {
  StockInfo s{};
  std::snprintf(s.Code, sizeof s.Code, "600000");
  s.nMarket = 1;
  s.nDecimals = 2;
  s.fVolUnit = 100;
  return s;
}

std::vector<BarRecord> Days() {
  // Thursday 2024-01-04 and Friday 2024-01-05.
  std::vector<BarRecord> v(2);
  v[0] = BarRecord{};
  v[0].lDate = 20240104;
  v[0].fOpen = 10;
  v[0].fClose = 10.5f;
  v[0].fHigh = 10.6f;
  v[0].fLow = 9.9f;
  v[0].dwVolume = 1000;
  v[0].fAmount = 1050000;
  v[1] = v[0];
  v[1].lDate = 20240105;
  v[1].fClose = 11;
  v[1].fHigh = 11.2f;
  v[1].dwVolume = 2000;
  v[1].fAmount = 2200000;
  return v;
}

}  // namespace

TEST(FxtMock, TheDeducedBarIsAFlatCopyOnTheNextTradingDay) {
  ResetPeriodTable();
  const StockInfo s = Share();
  const std::vector<BarRecord> bars = Days();
  CMockReplay r;
  r.Open(bars.data(), 2, 0, &s, kPeriodDay);
  ASSERT_EQ(r.m_nShown, 3);
  EXPECT_EQ(r.m_nRef, 1);
  EXPECT_EQ(r.m_nDed, 2);
  const BarRecord& d = r.m_Bars[2];
  EXPECT_EQ(d.lDate, 20240108);   // past the weekend
  EXPECT_FLOAT_EQ(d.fOpen, 11);
  EXPECT_FLOAT_EQ(d.fHigh, 11);
  EXPECT_FLOAT_EQ(d.fLow, 11);
  EXPECT_EQ(d.dwVolume, 2000u);
  const MockTexts t = r.Texts(false);
  EXPECT_EQ(t.refClose, "11.00");
  EXPECT_EQ(t.value[0], "11.00");
  EXPECT_EQ(t.percent[0], "0.00");
  EXPECT_EQ(t.percent[4], "0.00");
  EXPECT_EQ(t.refAmount, "220.00");
}

TEST(FxtMock, EditsByValueAndByPercent) {
  ResetPeriodTable();
  const StockInfo s = Share();
  const std::vector<BarRecord> bars = Days();
  CMockReplay r;
  r.Open(bars.data(), 2, 0, &s, kPeriodDay);
  MockTexts t = r.Texts(false);
  t.value[0] = "11.50";   // open
  t.value[2] = "11.20";   // a high below the open
  t.value[3] = "12.00";   // a low above the close
  r.ApplyValues(&t);
  EXPECT_FLOAT_EQ(r.m_Bars[2].fHigh, 11.5f);
  EXPECT_FLOAT_EQ(r.m_Bars[2].fLow, 11.0f);
  t = r.Texts(false);
  t.percent[1] = "10";    // close +10 %
  t.percent[4] = "-50";   // half the volume
  r.ApplyPercents(&t);
  EXPECT_EQ(t.value[1], "12.10");
  EXPECT_NEAR(r.m_Bars[2].fClose, 12.1f, 1e-5);
  EXPECT_NEAR(r.m_Bars[2].fHigh, 12.1f, 1e-5);   // raised to the close
  EXPECT_EQ(r.m_Bars[2].dwVolume, 1000u);
}

TEST(FxtMock, SteppingAndAZeroReference) {
  ResetPeriodTable();
  const StockInfo s = Share();
  std::vector<BarRecord> bars = Days();
  CMockReplay r;
  r.Open(bars.data(), 2, 0, &s, kPeriodDay);
  EXPECT_TRUE(r.Previous());
  EXPECT_FALSE(r.Previous());   // the first bar: nothing
  EXPECT_EQ(r.m_nRef, 0);
  r.Next();
  r.Next();                     // past the shown bars: a new deduced bar
  EXPECT_EQ(r.m_nShown, 4);
  EXPECT_EQ(r.m_nAvailable, 4);
  EXPECT_EQ(r.m_Bars[3].lDate, 20240109);
  r.Fewer();
  EXPECT_EQ(r.m_nShown, 3);
  EXPECT_EQ(r.m_nDed, 2);
  bars[1].fClose = 0;
  CMockReplay z;
  z.Open(bars.data(), 2, 0, &s, kPeriodDay);
  const MockTexts t = z.Texts(false);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.percent[i], "") << i;
  struct Case {
    int speed, ticks;
  } cases[] = {{600, 1}, {120, 5}, {1, 600}};
  for (const Case& c : cases) EXPECT_EQ(MockTicksPerStep(c.speed), c.ticks);
}

namespace {
class SandboxUnit : public FXT_UNIT {
 public:
  SandboxUnit() : FXT_UNIT(TestUnitInfo(kFxtPlainKind, 0), FALSE, FALSE, nullptr) {}
  void RunSandbox(CMockDlg* dlg) override {
    // What the dialog announces when it opens: every bar and the deduced one.
    UnitProc(kUmSandboxStep, (WPARAM)dlg->m_Replay.m_nShown, (LPARAM)dlg->m_Replay.m_nDed);
    loadedDuring = m_nLoaded;
    lastClose = Bars()[m_nLoaded - 1].fClose;
  }
  int loadedDuring = 0;
  float lastClose = 0;
};
}  // namespace

TEST(FxtMockUnit, TheChartDrawsTheDeducedBarAtOnce) {
  const std::string root = ft::StartEngine("fxtmock");
  ASSERT_FALSE(root.empty());
  StockInfo stock;
  ft::ResetUnitState(&stock);
  ft::SetClass(ft::kNoViewClass, "MA", {"VOL"});
  auto u = std::make_unique<SandboxUnit>();
  u->m_pStock = &stock;
  u->m_nGpIndex = 0;
  u->SetRect(RECT{0, 0, 640, 480});
  std::vector<BarRecord> b = ft::Bars(50);
  u->SetBars(b.data(), 50);
  EXPECT_EQ(u->UnitProc(6064, 0, 0), 1);
  EXPECT_EQ(u->loadedDuring, 51);
  EXPECT_FLOAT_EQ(u->lastClose, b.back().fClose);
  EXPECT_EQ(u->m_pMock, nullptr);
  EXPECT_EQ(u->m_bSandbox, 0);
  u.reset();
  ft::StopEngine(root);
}

namespace {
class AdjustUnit : public FXT_UNIT {
 public:
  AdjustUnit() : FXT_UNIT(TestUnitInfo(kFxtPlainKind, 0), FALSE, FALSE, nullptr) {}
  INT_PTR RunFixedAdjust() override {
    ++asked;
    return answer;
  }
  int asked = 0;
  INT_PTR answer = IDOK;
};
}  // namespace

// 1150 with 3: the unit asks the fixed date itself, unless the view's dialog took it (lParam 1).
TEST(FxtMockUnit, TheFixedPointAdjustmentAsksOnlyWhenNotAskedBefore) {
  const std::string root = ft::StartEngine("fxtadjust");
  ASSERT_FALSE(root.empty());
  StockInfo stock;
  ft::ResetUnitState(&stock);
  auto u = std::make_unique<AdjustUnit>();
  u->m_pStock = &stock;
  u->m_nGpIndex = 0;
  u->SetRect(RECT{0, 0, 640, 480});
  std::vector<BarRecord> b = ft::Bars(20);
  u->SetBars(b.data(), 20);
  g_nAdjustMode = 0;
  u->answer = IDCANCEL;
  u->UnitProc(1150, 3, 0);
  EXPECT_EQ(u->asked, 1);
  EXPECT_EQ(g_nAdjustMode, 0);
  u->answer = IDOK;
  u->UnitProc(1150, 3, 0);
  EXPECT_EQ(u->asked, 2);
  EXPECT_EQ(g_nAdjustMode, 3);
  g_nAdjustMode = 0;
  u->UnitProc(1150, 3, 1);
  EXPECT_EQ(u->asked, 2);
  EXPECT_EQ(g_nAdjustMode, 3);
  g_nAdjustMode = 0;
  u.reset();
  ft::StopEngine(root);
}
