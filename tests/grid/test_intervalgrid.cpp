// The interval analysis grid over local day bars: the figures of a ten-bar history against
// hand-computed values, a security without earlier history, an unchanged price, the market
// total, the cancel, sorting with rows without value, the kinds, the snapped interval and the
// export lines with both dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/appdirs.h"
#include "app/reportstate.h"
#include "app/util/tradstr.h"
#include "app/editions.h"
#include "app/embui.h"
#include "grid/engine/gridtabs.h"
#include "toolkit/switchex.h"
#include "datastore/hqdatamgr.h"
#include "grid/report/intervalgrid.h"
#include "platform/ctl/menutest.h"
#include "tests/common/resourcelib.h"
#include "platform/sys/files.h"
#include "platform/ctl/menu.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/msgbox.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/grid/grid_fixture.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"

namespace {

class IntervalGridTest : public Store2Test {
 protected:
  // The grid of two securities on the owner's whole 900 x 300 area, without its bars.
  std::unique_ptr<CIntervalAnalyGrid> HostedGrid(CWnd* owner) {
    auto g = Grid({"000001", "000004"});
    g->hostWnd = owner;
    g->unitRect = CRect(0, 0, 900, 300);
    g->hasTabBar = 0;
    g->hasHScroll = 0;
    return g;
  }
  void SetUp() override {
    Store2Test::SetUp();
    EnsureQApp();
    UseGridTestSettings();
    ReportFqMode() = 0;
    LoadStore({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科Ａ", 0, 5),
               Stock("000004", "国农科技", 0, 8), Stock("000005", "世纪星源", 0, 3),
               Stock("000006", "深振业Ａ", 0, 4), Stock("000007", "全新好", 0, 6),
               Stock("399001", "深证成指", 0, 1000)},
              {Stock("600000", "浦发银行", 1, 10), Stock("999999", "上证指数", 1, 3000)});
    for (const char* code : {"000001", "000002", "600000"}) Find(code)->fLTAG = 1000;
    const long dates[10] = {20150601, 20150602, 20150603, 20150604, 20150605,
                            20150608, 20150609, 20150610, 20150611, 20150612};
    m_ten = {Day(dates[0], 10.0f, 10.5f, 9.8f, 10.2f, 1000, 10000),
             Day(dates[1], 10.2f, 10.8f, 10.1f, 10.6f, 1100, 11000),
             Day(dates[2], 10.6f, 10.9f, 10.4f, 10.5f, 1200, 12000),
             Day(dates[3], 10.5f, 10.7f, 10.2f, 10.3f, 1300, 13000),
             Day(dates[4], 10.3f, 11.0f, 10.3f, 10.9f, 2000, 20000),
             Day(dates[5], 10.9f, 11.5f, 10.8f, 11.2f, 2100, 21000),
             Day(dates[6], 11.2f, 11.4f, 10.6f, 10.7f, 2200, 22000),
             Day(dates[7], 10.7f, 11.1f, 10.5f, 11.0f, 2300, 23000),
             Day(dates[8], 11.0f, 11.8f, 10.9f, 11.6f, 2400, 24000),
             Day(dates[9], 11.6f, 11.9f, 11.5f, 11.8f, 2500, 25000)};
    WriteDayFile(0, "000001", m_ten);
    // From the interval's first day on: no earlier history.
    WriteDayFile(1, "600000", std::vector<BarRecord>(m_ten.begin() + 4, m_ten.end()));
    std::vector<BarRecord> flat, sz, sh;
    for (long d : dates) {
      flat.push_back(Day(d, 5, 5, 5, 5, 100, 500));
      sz.push_back(Day(d, 1000, 1000, 1000, 1000, 1, 1e6f));
      sh.push_back(Day(d, 3000, 3000, 3000, 3000, 1, 2e6f));
    }
    WriteDayFile(0, "000002", flat);
    WriteDayFile(0, "399001", sz);
    WriteDayFile(1, "999999", sh);
    g_nQjEndDate = 20150611;
    QjBgnDate() = 20150605;
  }

  StockInfo* Find(const char* code) {
    StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, 0);
    return s ? s : g_pHqDataMgr->FindStockByCodeInMarket(code, 1);
  }
  int IndexOf(const char* code) { return g_pHqDataMgr->GetIndexOf(Find(code)); }
  // A grid over the securities, in list order, with its figures computed.
  std::unique_ptr<CIntervalAnalyGrid> Grid(const std::vector<const char*>& codes) {
    auto g = std::make_unique<CIntervalAnalyGrid>();
    g->rowCount = static_cast<int>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) g->rows[i] = g->listItems[i] = IndexOf(codes[i]);
    g->CalculateRows(nullptr);
    return g;
  }
  std::vector<BarRecord> m_ten;
};

TEST_F(IntervalGridTest, FiguresOfTenBarsMatchTheHandComputedOnes) {
  auto g = Grid({"000001", "600000", "000002", "000004"});
  EXPECT_EQ(20150605, g->m_nBgnDate);
  EXPECT_EQ(20150611, g->m_nEndDate);
  struct Expect {
    int pos;
    double start, high, low, end, change, changePct, range, ampPct, volume, amount, share,
        turnover, vol5;
  };
  const double no = kIntervalNoValue;
  // Day volumes are shares; circulating shares are counted in units of 10,000 (1,000 of them).
  const Expect cases[] = {
      // History before the interval: the start is the close before it (10.30).
      {0, 10.30, 11.80, 10.30, 11.60, 1.30, 130 / 10.30, 1.50, 150 / 10.30, 11000, 110000,
       110000 * 100 / 5e6, 11000.0 * 100 / 1e7, (11000.0 - 6600) * 100 / 6600},
      // No earlier history: the open of the first bar; high, low, volume from the second bar on;
      // the first five-day window holds the two bars that exist. Shanghai's total 5 x 2e6.
      {1, 10.30, 11.80, 10.50, 11.60, 1.30, 130 / 10.30, 1.30, 130 / 10.50, 9000, 90000,
       90000 * 100 / 1e7, 9000.0 * 100 / 1e7, (11000.0 - 4100) * 100 / 4100},
      // An unchanged price: change 0 without a percentage, no amplitude either.
      {2, 5, 5, 5, 5, 0, no, 0, no, 500, 2500, 2500 * 100 / 5e6, 500.0 * 100 / 1e7, no},
      // No bars at all.
      {3, no, no, no, no, no, no, no, no, no, no, no, no, no},
  };
  for (const Expect& c : cases) {
    const IntervalCell* f = g->Figures(c.pos).cells;
    const double got[] = {f[kQjStart].value,  f[kQjHigh].value,   f[kQjLow].value,
                          f[kQjEnd].value,    f[kQjChange].value, f[kQjChange].value2,
                          f[kQjRange].value,  f[kQjRange].value2, f[kQjVolume].value,
                          f[kQjAmount].value, f[kQjMarketShare].value, f[kQjTurnover].value,
                          f[kQjVolChange5].value};
    const double want[] = {c.start,  c.high,  c.low,   c.end,      c.change,
                           c.changePct, c.range, c.ampPct, c.volume, c.amount,
                           c.share, c.turnover, c.vol5};
    for (size_t k = 0; k < std::size(want); ++k)
      EXPECT_NEAR(want[k], got[k], 1e-3) << "row " << c.pos << " figure " << k;
  }
}

TEST_F(IntervalGridTest, StartEqualToEndHasOneBarAndThePreviousClose) {
  g_nQjEndDate = 20150609;
  QjBgnDate() = 20150609;
  auto g = Grid({"000001"});
  const IntervalCell* f = g->Figures(0).cells;
  EXPECT_NEAR(11.20, f[kQjStart].value, 1e-4);   // the close of 8 June
  EXPECT_NEAR(10.70, f[kQjEnd].value, 1e-4);
  EXPECT_NEAR(11.40, f[kQjHigh].value, 1e-4);
  EXPECT_NEAR(2200, f[kQjVolume].value, 1e-4);
}

TEST(IntervalMarketTotal, CountsOnlyTheDaysOfTheInterval) {
  BarRecord bars[3] = {};
  const long dates[3] = {20150604, 20150605, 20150608};
  for (int i = 0; i < 3; ++i) {
    bars[i].lDate = dates[i];
    bars[i].fAmount = static_cast<float>(100 * (i + 1));
  }
  EXPECT_DOUBLE_EQ(500, IntervalMarketTotal(bars, 3, 20150605, 20150608));
  // An end on a Saturday: the Monday after it is no part of the interval.
  EXPECT_DOUBLE_EQ(200, IntervalMarketTotal(bars, 3, 20150605, 20150606));
  EXPECT_DOUBLE_EQ(kIntervalNoValue, IntervalMarketTotal(bars, 3, 20150605, 20150609));
  EXPECT_DOUBLE_EQ(kIntervalNoValue, IntervalMarketTotal(bars, 3, 20150609, 20150610));
}

TEST_F(IntervalGridTest, ACancelLeavesTheUnreachedRowsWithoutValue) {
  auto g = std::make_unique<CIntervalAnalyGrid>();
  const char* codes[] = {"000001", "000002", "000004", "000005", "000006", "000007", "000001",
                         "000002"};
  g->rowCount = 8;
  for (int i = 0; i < 8; ++i) g->rows[i] = g->listItems[i] = IndexOf(codes[i]);
  std::string shown;
  QelSetMessageBoxHook([&](HWND, LPCSTR t, LPCSTR, UINT) {
    shown = t;
    return IDOK;
  });
  std::vector<int> asked;
  const int reached = g->CalculateRows([&](int pos, const StockInfo*) {
    asked.push_back(pos);
    return pos == 5;
  });
  QelSetMessageBoxHook(nullptr);
  EXPECT_EQ(5, reached);
  EXPECT_EQ((std::vector<int>{0, 5}), asked);   // every fifth security
  EXPECT_EQ(ToTradStr("计算被取消,报表数据不完整！"), shown);
  EXPECT_NEAR(11.60, g->Figures(0).cells[kQjEnd].value, 1e-4);
  for (int pos = 5; pos < 8; ++pos)
    for (const IntervalCell& c : g->Figures(pos).cells) {
      EXPECT_EQ(kIntervalNoValue, c.value) << pos;
      EXPECT_EQ(kIntervalNoValue, c.value2) << pos;
    }
  // Those rows sort last.
  g->Sort();
  EXPECT_EQ(IndexOf("000001"), g->rows[0]);
}

TEST_F(IntervalGridTest, SortingPutsRowsWithoutValueLastAndKindsPickTheKeyColumn) {
  auto g = Grid({"000004", "000002", "000001", "600000"});
  const int a = IndexOf("000001"), b = IndexOf("000002"), c = IndexOf("000004"),
            d = IndexOf("600000");
  // Kind 0 ranks on change % (12.62 % for both 000001 and 600000: index order). Descending is
  // the exact reverse of ascending, the rows without value kept behind in that order.
  g->Sort();
  EXPECT_EQ((std::vector<int>{std::max(a, d), std::min(a, d), std::max(b, c), std::min(b, c)}),
            std::vector<int>(g->rows, g->rows + 4));
  g->sortDescending = 0;
  g->Sort();
  EXPECT_EQ((std::vector<int>{std::min(a, d), std::max(a, d), std::min(b, c), std::max(b, c)}),
            std::vector<int>(g->rows, g->rows + 4));
  // Kind 2: the five-day volume change in column 2, descending.
  g->SetKind(2);
  EXPECT_EQ(12, g->DataColumn(2));
  EXPECT_EQ(6, g->DataColumn(7));
  EXPECT_EQ(1, g->sortDescending);
  EXPECT_EQ((std::vector<int>{d, a, std::max(b, c), std::min(b, c)}),
            std::vector<int>(g->rows, g->rows + 4));
  g->SetKind(7);   // ignored
  EXPECT_EQ(2, g->m_nKind);
  // The code column sorts on the security index.
  g->sortColumn = 0;
  g->sortDescending = 0;
  g->Sort();
  EXPECT_TRUE(std::is_sorted(g->rows, g->rows + 4));
}

TEST_F(IntervalGridTest, HeaderClicksSortAndToggleExceptOnTheCodeColumn) {
  auto g = Grid({"000004", "000002", "000001", "600000"});
  g->Sort();
  // The metrics before a paint: header 22 pixels, its title band the last 20; number column 36,
  // half-character 4: code 36..64, name 64..100, column 2 100..136, column 3 136..164.
  struct Click {
    int x;
    int wantColumn, wantDescending;
  };
  const Click clicks[] = {
      {110, 2, 0},   // the sort column again: the direction turns
      {110, 2, 1},
      {50, 0, 0},    // the code column sorts ascending
      {50, 0, 0},    // and a second click changes nothing
      {150, 3, 1},   // another column: descending
      {80, 1, 1},
  };
  for (const Click& c : clicks) {
    g->OnLButtonDown(nullptr, CPoint(c.x, 10));
    EXPECT_EQ(c.wantColumn, g->sortColumn) << c.x;
    EXPECT_EQ(c.wantDescending, g->sortDescending) << c.x;
  }
  EXPECT_TRUE(std::is_sorted(g->rows, g->rows + 4, [&](int a, int b) {
    // Names descending by their bytes.
    return std::string(g_pHqDataMgr->GetStockByIndex(a)->Name) >
           std::string(g_pHqDataMgr->GetStockByIndex(b)->Name);
  }));
  // Above the title band nothing is sorted.
  g->OnLButtonDown(nullptr, CPoint(110, 1));
  EXPECT_EQ(1, g->sortColumn);
}

TEST_F(IntervalGridTest, TheIntervalSnapsToTheReferenceDays) {
  auto g = Grid({"000001"});
  ASSERT_EQ(10, g->m_nRefBarCount);
  struct Case {
    long start, end, wantStart, wantEnd;
  };
  const Case cases[] = {
      {20150606, 20150610, 20150608, 20150610},   // a Saturday: the next trading day
      {20150520, 20150603, 20150601, 20150603},   // before the first bar: the first bar
      {20150701, 20150702, 20150612, 20150702},   // after the last bar: the last bar
      {20150609, 20150603, 20150609, 20150609},   // an end before the start: the start
  };
  for (const Case& c : cases) {
    g->SetInterval(c.start, c.end);
    EXPECT_EQ(c.wantStart, g->m_nBgnDate) << c.start;
    EXPECT_EQ(c.wantEnd, g->m_nEndDate) << c.start;
  }
  // The interval outlives the grid.
  g.reset();
  EXPECT_EQ(20150609, QjBgnDate());
  EXPECT_EQ(20150609, g_nQjEndDate);
  // Without a chosen start, fifteen calendar days before the end (across the month).
  QjBgnDate() = 0;
  auto fresh = std::make_unique<CIntervalAnalyGrid>();   // megabytes: not on the stack
  EXPECT_EQ(20150525, fresh->m_nBgnDate);
  // Without reference days nothing changes.
  fresh->SetInterval(20150601, 20150602);
  EXPECT_EQ(20150525, fresh->m_nBgnDate);
}

TEST_F(IntervalGridTest, ExportWritesTheTitleWithBothDatesAndThePercentagesOfTwoLineCells) {
  InitGridDrawing(0);
  CGridOwnerWnd* owner = new CGridOwnerWnd;
  std::unique_ptr<CWnd> keep(owner);
  ASSERT_TRUE(owner->Make(900, 300));
  auto g = HostedGrid(owner);
  g->noVScroll = 1;
  g->listType = 6;
  g->Sort();
  owner->onPaint = [&](CDC* dc) { g->Paint(dc); };
  const std::string path = std::string(g_UserDir) + "qj.txt";
  ASSERT_EQ(1, g->Export(path.c_str(), 1));
  owner->DestroyWindow();
  std::ifstream in(QelOsPath(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto line = [&](int n) {
    size_t from = 0;
    for (int i = 0; i < n; ++i) from = text.find("\r\n", from) + 2;
    return text.substr(from, text.find("\r\n", from) - from);
  };
  // Texts as shown: converted for display, as the quote grid writes them.
  EXPECT_EQ(0u, line(0).find(Trad("区间分析--涨跌幅度\t 市场:\t")));
  EXPECT_NE(std::string::npos, line(0).find(Trad(" 区间:\t2015-06-05,五 - 2015-06-11,四\t")));
  EXPECT_EQ(Trad("代码   \t名称\t涨跌幅度\t前收盘\t最高\t最低\t收盘\t振荡幅度\t成交量\t"
                 "总金额\t市场比%\t换手率%\t5日量变%\t"),
            line(1));
  // The code kept for spreadsheets; change % 12.62, then the start price 10.30.
  EXPECT_EQ(0u, line(2).find("=\"000001\"\t"));
  EXPECT_NE(std::string::npos, line(2).find("\t12.62\t10.30\t11.80\t10.30\t11.60\t14.56\t"));
  // The security without bars: blank two-line cells, "--  " elsewhere.
  EXPECT_NE(std::string::npos, line(3).find("\t\t--  \t--  \t"));
  EXPECT_NE(std::string::npos, text.find(Trad("数据来源:")));
}

// On the sector indices the title's link "板块分类∨" opens the sector-index classes below itself.
TEST_F(IntervalGridTest, TheSectorLinkOpensTheSectorClassesBelowIt) {
  ASSERT_TRUE(UseTestResourceLibrary());
  InitGridDrawing(0);
  CGridOwnerWnd* owner = new CGridOwnerWnd;
  std::unique_ptr<CWnd> keep(owner);
  ASSERT_TRUE(owner->Make(900, 300));
  auto g = HostedGrid(owner);
  g->listType = 18;
  {
    CClientDC dc(owner);
    g->Paint(&dc);
  }
  ASSERT_FALSE(g->m_rcBlockLink.IsRectEmpty());
  std::vector<std::pair<UINT, std::string>> items;
  QelMenuTest::Reset();
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
    for (int i = 0; i < ::GetMenuItemCount(info.hMenu); ++i) {
      char text[64] = {};
      ::GetMenuStringA(info.hMenu, i, text, sizeof text, MF_BYPOSITION);
      items.emplace_back(::GetMenuItemID(info.hMenu, i), text);
    }
    return 0u;
  });
  g->OnLButtonDown(nullptr, g->m_rcBlockLink.CenterPoint());
  const std::vector<std::pair<UINT, std::string>> want = {
      {2330, ToTradStr("全部板块")}, {2331, ToTradStr("行业板块")}, {2332, ToTradStr("概念板块")},
      {2333, ToTradStr("风格板块")}, {2334, ToTradStr("地区板块")}};
  EXPECT_EQ(want, items);
  ASSERT_EQ(1u, QelMenuTest::Records().size());
  QelMenuTest::Reset();
  owner->DestroyWindow();
}

// The report's tab bar leaves out the tabs of unavailable commands and, without the extended
// link, the extended-market tabs; the tab of a list is found past them (after the lead tab).
TEST_F(IntervalGridTest, TheTabBarSkipsHiddenTabsWhenItSelects) {
  InitGridDrawing(0);
  CGridOwnerWnd* owner = new CGridOwnerWnd;
  std::unique_ptr<CWnd> keep(owner);
  ASSERT_TRUE(owner->Make(900, 300));
  const std::vector<GridTabItem> savedTabs = g_GridTabs;
  const int uz = g_UZMarketFlag, ds = g_HasDS;
  g_UZMarketFlag = 0;   // "港美联动" (32878) is unavailable
  g_HasDS = 0;
  auto tab = [](const char* name, int cmd, int key, int kind) {
    GridTabItem t{};
    SetGridTabName(&t, name);
    t.kind = static_cast<uint8_t>(kind);
    t.message = 273;
    t.commandId = cmd;
    t.selectKey = key;
    return t;
  };
  g_GridTabs = {tab("港美联动", 32878, 40, 0), tab("港股", 9300, 0, 1), tab("Ａ股", 32851, 6, 0)};
  CIntervalAnalyGrid g;
  ASSERT_EQ(1, g.Create(0, owner, 0, 0, 900, 300, 0, 0));
  ASSERT_NE(nullptr, g.tabBar);
  ASSERT_EQ(2, g.tabBar->GetItemCount());   // the lead tab and "Ａ股"
  g.SetCategory(-1, 6);
  EXPECT_EQ(1, g.tabBar->GetCurSel());
  EXPECT_EQ(std::string(ToTradStr("Ａ股")), g.tabBar->GetItem(g.tabBar->GetCurSel())->label);
  g_GridTabs = savedTabs;
  g_UZMarketFlag = uz;
  g_HasDS = ds;
}

}  // namespace
