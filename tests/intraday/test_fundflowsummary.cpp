// The fund-flow summary of the compact tick panels: today's and the N-day figures from a flow and
// a statistics record, the rows they take above the ticks, the bars' lengths and colours, the text
// rows of an index with its counts, and every condition that leaves the summary out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "app/settings/usersettings.h"
#include "datastore/classify/fundflow.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "intraday/fundflowsummary.h"
#include "intraday/l2lists.h"
#include "intraday/tickunit.h"
#include "intraday/zstshared.h"
#include "tests/common/unitinfo.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"
#include "../datastore/datastore_fixture.h"

namespace {

// A flow record whose amount table (total 1e6: one share is 20 yuan) holds the groups' active buys
// and sells; the counts at offsets 46 and 48.
L2FlowStat Flow() {
  L2FlowStat f{};
  f.fValue10 = 1e6f;
  const WORD in[4] = {1000, 500, 2000, 50}, out[4] = {400, 1600, 100, 450};
  for (int g = 0; g < 4; ++g) {
    f.wCountB[g * 4 + 2] = in[g];
    f.wCountB[g * 4 + 3] = out[g];
  }
  f.wCountM[0] = 321;
  f.wCountM[1] = 123;
  return f;
}
// Today: net (3550 - 2550) x 20 = 20000; block (1500 - 2000) x 20 = -10000.
constexpr double kNet = 20000, kBlock = -10000;

// The 5-day item (total 2e6: one share 40 yuan) adds 50 shares of net and of block inflow.
void PutPeriods(StockStatInfo* stat) {
  FlowPeriodItem items[3] = {};
  items[1].fAmount = 2e6f;
  items[1].wShare[0][2] = 100;
  items[1].wShare[0][3] = 50;
  items[1].wShare[1][2] = 20;
  items[1].wShare[1][3] = 20;
  items[2].fAmount = 9e6f;
  std::memcpy(stat->StatBlock, items, sizeof items);
}

// A panel holding 50 ticks of 09:30.
class RecTick : public TICK_UNIT {
 public:
  RecTick() : TICK_UNIT(TestUnitInfo(kTickPanelStyle, 3)) {}
  CurrQuote quote{};

  void LoadTicks50() {
    g_bHostOnline[0] = 1;
    UnitProc(kUmRequestData, 0, 0);
    UnitProc(kUmAnswer, kTickSubFirst, 0);
    g_bHostOnline[0] = 0;
  }

 protected:
  BOOL SendTickRequest(int sub, int start, int count) override {
    TICK_UNIT::SendTickRequest(sub, start, count);
    return TRUE;
  }
  int ReadTickAnswer(int, TickRec* out, int max, float* prevClose) override {
    if (prevClose) *prevClose = 10;
    const int n = std::min(50, max);
    for (int i = 0; i < n; ++i) {
      out[i] = TickRec{};
      out[i].nMinute = 570;
      out[i].lPrice = 10000 + i;
      out[i].dwVolume = 100;
    }
    return n;
  }
  void ReadSnapshot(CurrQuote* q) override { *q = quote; }
  LRESULT SendToView(UINT, WPARAM, LPARAM) override { return 0; }
};

class RecTick2 : public TICK2_UNIT {
 public:
  RecTick2() : TICK2_UNIT(TestUnitInfo(kL2PanelStyle, 2)) {}

 protected:
  LRESULT SendToView(UINT, WPARAM, LPARAM) override { return 0; }
};

class FundFlowPanels : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    StockInfo sh = Stock("600000", "浦发银行", 1, 10.0f);
    sh.fLTAG = 100;   // ten-thousand shares
    ASSERT_NE(nullptr, LoadStore({Stock("000001", "平安银行", 0)}, {sh, Stock("000001", "上证指数", 1)}));
    stock_ = g_pHqDataMgr->GetStockByIndex(FindIndexByMarketCode(1, "600000"));
    index_ = g_pHqDataMgr->GetStockByIndex(FindIndexByMarketCode(1, "000001"));
    ASSERT_TRUE(stock_ && index_);
    const L2FlowStat flow = Flow();
    g_pHqDataMgr->SetL2Stat(1, stock_->nRow, nullptr, &flow);
    g_pHqDataMgr->SetL2Stat(1, index_->nRow, nullptr, &flow);
    UserSettings.HQShowZJLX = 1;
    UserSettings.Day_Choice = 5;
    g_bL2Server = 1;
    g_UserRight.bFundFlowDays = 0;
    g_bMultiDayFlowLoaded = 0;
    g_bFundFlowBars = 0;
    g_bFundFlowTextSummary = 0;
    quote_.fNow = 10;
    quote_.fPrevClose = 10;
    quote_.fAmount = 5e5f;
  }
  void TearDown() override {
    g_bL2Server = 0;
    g_UserRight.bFundFlowDays = 0;
    g_bMultiDayFlowLoaded = 0;
    g_bFundFlowBars = 0;
    g_bFundFlowTextSummary = 0;
    DataStoreTest::TearDown();
  }
  std::unique_ptr<RecTick> Tick(StockInfo* s) {
    auto u = std::make_unique<RecTick>();
    u->m_pStock = s;
    u->m_nGpIndex = 1;
    u->m_rcLocal = CRect(0, 0, 400, 300);
    u->quote = quote_;
    u->LoadTicks50();
    return u;
  }
  void Turn(bool multi, bool bars) {
    g_UserRight.bFundFlowDays = multi;
    PutPeriods(g_pHqDataMgr->GetStatInfoInMarket(1, stock_->nRow));
    g_bMultiDayFlowLoaded = multi;
    g_bFundFlowBars = bars;
  }
  StockInfo* stock_ = nullptr;
  StockInfo* index_ = nullptr;
  CurrQuote quote_{};
};

// The pixels of colour c in row y from x0 on, up to the first other colour.
int RunOf(const Canvas& img, int x0, int y, COLORREF c) {
  int n = 0;
  while (x0 + n < img.img.width() && img.At(x0 + n, y) == c) ++n;
  return n;
}

TEST_F(FundFlowPanels, TheFiguresOfTodayThePeriodsAndTheRate) {
  const L2FlowStat flow = Flow();
  StockStatInfo stat{};
  PutPeriods(&stat);
  FundFlowFigures today = ComputeFundFlowFigures(stock_, flow, &stat, quote_, 0);
  EXPECT_NEAR(kNet, today.net, 1e-6);
  EXPECT_NEAR(kBlock, today.block, 1e-6);
  EXPECT_EQ(0, today.days);
  // Circulating value 100 x 10 x 10000 = 1e7.
  EXPECT_NEAR(kNet * 100 / 1e7, today.rate, 1e-9);
  EXPECT_EQ(321u, today.inCount);
  EXPECT_EQ(123u, today.outCount);
  // 5 days: 50 shares of 40 yuan more of each; the base adds today's amount to the period's.
  FundFlowFigures five = ComputeFundFlowFigures(stock_, flow, &stat, quote_, 5);
  EXPECT_NEAR(kNet + 2000, five.netDays, 1e-6);
  EXPECT_NEAR(kBlock + 2000, five.blockDays, 1e-6);
  EXPECT_NEAR(2e6 + 5e5, five.amountDays, 1e-3);
  // 3 days take the empty first item, any other count the third.
  EXPECT_NEAR(kNet, ComputeFundFlowFigures(stock_, flow, &stat, quote_, 3).netDays, 1e-6);
  EXPECT_NEAR(9e6 + 5e5, ComputeFundFlowFigures(stock_, flow, &stat, quote_, 10).amountDays, 1e-3);
  // Without a statistics record: today's part only, and no rate without a share count.
  StockInfo bare = *stock_;
  bare.fLTAG = 0;
  FundFlowFigures none = ComputeFundFlowFigures(&bare, flow, nullptr, quote_, 5);
  EXPECT_NEAR(kNet, none.netDays, 1e-6);
  EXPECT_EQ(0, none.rate);
}

TEST_F(FundFlowPanels, TheTickPanelsBarSummaryAndWhereTheRowsStart) {
  auto u = Tick(stock_);
  Canvas plain(400, 300);
  u->Draw(&plain.dc);
  // Today's two rows: the ticks start at y 41; the tip covers the summary.
  EXPECT_EQ((300 - 41) / 18, u->m_nPageRows);
  EXPECT_EQ(0, u->m_rcFundFlow.left);
  EXPECT_EQ(1, u->m_rcFundFlow.top);
  EXPECT_EQ(400, u->m_rcFundFlow.right);
  EXPECT_EQ(77, u->m_rcFundFlow.bottom);
  EXPECT_NE(kTestBack, plain.At(200, 38));   // the line under it
  EXPECT_EQ(0, RunOf(plain, 70, 8, kTestUp));   // no bars without the switch
  // With the multi-day figures and the bars: four rows, bars from x 95 at most 70 long, scaled
  // by the largest figure (22000): 63, -31, 70, -25 pixels, up and down coloured.
  Turn(true, true);
  Canvas bars(400, 300);
  u->Draw(&bars.dc);
  EXPECT_EQ((300 - 79) / 18, u->m_nPageRows);
  EXPECT_NE(kTestBack, bars.At(200, 76));
  const struct {
    int y, length;
    COLORREF color;
  } rows[] = {{1, 63, kTestUp}, {20, 31, kTestDown}, {39, 70, kTestUp}, {58, 25, kTestDown}};
  for (const auto& r : rows) {
    EXPECT_EQ(r.length, RunOf(bars, 95, r.y + 7, r.color)) << r.y;
    EXPECT_NE(r.color, bars.At(95, r.y + 3)) << r.y;   // 7 pixels high, from y + 4
  }
  // Ten days: the bars start at 102.
  UserSettings.Day_Choice = 10;
  Canvas ten(400, 300);
  u->Draw(&ten.dc);
  EXPECT_NE(kTestUp, ten.At(101, 8));
  EXPECT_GT(RunOf(ten, 102, 8, kTestUp), 0);
  // A panel too narrow for bars: no bar, not one of the other sign; each value keeps its
  // one-pixel mark in its own colour.
  UserSettings.Day_Choice = 5;
  u->m_rcLocal = CRect(0, 0, 190, 300);
  Canvas narrow(190, 300);
  u->Draw(&narrow.dc);
  EXPECT_EQ(0, RunOf(narrow, 95, 8, kTestDown));
  EXPECT_EQ(0, RunOf(narrow, 95, 27, kTestUp));
  EXPECT_EQ(GetSchemeColor(kSlotGridUp), narrow.At(95, 8));
  EXPECT_NE(GetSchemeColor(kSlotGridUp), narrow.At(96, 8));
}

TEST_F(FundFlowPanels, TheTextSummaryOfAnIndexWithItsCounts) {
  g_bFundFlowTextSummary = 1;
  auto u = Tick(index_);
  u->m_bIndex = 1;
  Canvas img(400, 300);
  u->Draw(&img.dc);
  EXPECT_EQ((300 - 79) / 18, u->m_nPageRows);
  EXPECT_EQ(0, u->m_rcFundFlow.bottom);   // no tip area for the text rows
  // The inflow count in the up colour in the middle third, the outflow count in the down colour
  // in the last.
  const QRect up = [&] {
    QRect r;
    for (int y = 58; y < 76; ++y)
      for (int x = 0; x < 400; ++x)
        if (img.At(x, y) == kTestUp) r |= QRect(x, y, 1, 1);
    return r;
  }();
  ASSERT_FALSE(up.isEmpty());
  EXPECT_GE(up.left(), 400 / 6);
  EXPECT_LT(up.right(), 400 / 6 + 400 / 3);
  // A security that is no index: three rows, ticks from y 60.
  u->m_bIndex = 0;
  Canvas plain(400, 300);
  u->Draw(&plain.dc);
  EXPECT_EQ((300 - 60) / 18, u->m_nPageRows);
}

TEST_F(FundFlowPanels, NoSummaryWithoutItsConditions) {
  StockInfo ext = *stock_;
  ext.nMarket = 31;
  const L2FlowStat zero{}, flow = Flow();
  const struct {
    const char* what;
    void (*set)(RecTick&, StockInfo*, const L2FlowStat*);
  } cases[] = {
      {"setting off", [](RecTick&, StockInfo*, const L2FlowStat*) { UserSettings.HQShowZJLX = 0; }},
      {"no level-2 quotes", [](RecTick&, StockInfo*, const L2FlowStat*) { g_bL2Server = 0; }},
      {"history-day dialog", [](RecTick& u, StockInfo*, const L2FlowStat*) { u.m_nParam1 = 1; }},
      {"a past day", [](RecTick& u, StockInfo*, const L2FlowStat*) { u.m_lShownDay = 20240305; }},
      {"an extended market", [](RecTick& u, StockInfo* e, const L2FlowStat*) { u.m_pStock = e; }},
      {"all figures zero", [](RecTick& u, StockInfo*, const L2FlowStat* z) {
         g_pHqDataMgr->SetL2Stat(1, u.m_pStock->nRow, nullptr, z);
       }},
  };
  for (const auto& c : cases) {
    auto u = Tick(stock_);
    c.set(*u, &ext, &zero);
    u->m_rcFundFlow = RECT{5, 5, 6, 6};
    Canvas img(400, 300);
    u->Draw(&img.dc);
    EXPECT_EQ((300 - 1) / 18, u->m_nPageRows) << c.what;
    EXPECT_EQ(0, u->m_rcFundFlow.right) << c.what;
    UserSettings.HQShowZJLX = 1;
    g_bL2Server = 1;
    g_pHqDataMgr->SetL2Stat(1, stock_->nRow, nullptr, &flow);
  }
}

TEST_F(FundFlowPanels, ThePerTradePanelOnlyWithTheMultiDayFigures) {
  RecTick2 u;
  u.m_pStock = stock_;
  u.m_nGpIndex = 1;
  u.m_rcLocal = CRect(0, 0, 400, 300);
  u.m_bL2Trades = 1;
  u.m_Quote = quote_;
  Canvas plain(400, 300);
  u.Draw(&plain.dc);
  EXPECT_EQ((300 - 2) / 18, u.m_nPageRows);
  EXPECT_EQ(0, u.m_rcFundFlow.right);
  // The host offers them and a statistics block was stored.
  g_UserRight.bFundFlowDays = 1;
  BYTE block[132] = {};
  g_pHqDataMgr->SetStatBlock(stock_, block);
  EXPECT_EQ(1, g_bMultiDayFlowLoaded);
  Canvas four(400, 300);
  u.Draw(&four.dc);
  EXPECT_EQ((300 - 79) / 18, u.m_nPageRows);
  EXPECT_EQ(77, u.m_rcFundFlow.bottom);
  EXPECT_NE(kTestBack, four.At(200, 76));
}

}  // namespace
