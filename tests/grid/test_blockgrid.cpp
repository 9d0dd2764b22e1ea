// The sector analysis: today's member figures (a suspended member, the member's own price limit,
// no previous close), a sector's sums, the range figures of one member, and the grid over custom
// sectors in range mode (each security computed once a run, empty sectors without values and last,
// the rising ratio exported with two dots).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/hqdatamgr.h"
#include "grid/report/blockgrid.h"
#include "grid/report/rmreport.h"
#include "app/util/tradstr.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/switchex.h"
#include "units/unitmsg.h"
#include "sectors/blocks/customblocks.h"
#include "tests/datastore/store2_fixture.h"
#include "tests/grid/grid_fixture.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "comm/hostconnect.h"
#include "comm/hostwndsink.h"
#include "grid/engine/gridview.h"
#include "grid/engine/hqgridunit.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "datastore/classify/sessions.h"
#include "tests/comm/fakehost.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "units/comview2.h"
#include "units/viewmanager.h"

namespace {

CurrQuote Quote(float prevClose, float now, DWORD volume, float amount = 0) {
  CurrQuote q{};
  q.fPrevClose = prevClose;
  q.fNow = now;
  q.dwVolume = volume;
  q.fAmount = amount;
  return q;
}

class BlockFiguresTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    g_pBlockCfgData = new CBlockCfgData;
    WriteBytes(UserPath("hq_cache\\hqrule.dat"), "[RULE]\r\nCYBZDRatio=0.20\r\n");
    g_pBlockCfgData->LoadRules();
  }
  void TearDown() override {
    delete g_pBlockCfgData;
    g_pBlockCfgData = nullptr;
    Store2Test::TearDown();
  }
};

TEST_F(BlockFiguresTest, TodayChangesAreBoundedByTheMembersOwnLimit) {
  const struct {
    const char* code;
    const char* name;
    CurrQuote q;
    bool counted, valid;
    double change;
  } cases[] = {
      {"000001", "平安银行", Quote(10, 11, 100), true, true, 0.10},
      // A 20 % board keeps its 20 %; a 10 % board's bad 20 % stops half a point above its limit.
      {"300001", "特锐德", Quote(10, 12, 100), true, true, 0.20},
      {"000001", "平安银行", Quote(10, 12, 100), true, true, 0.105},
      {"000001", "平安银行", Quote(10, 7, 100), true, true, -0.105},
      {"000002", "ST万科", Quote(10, 10.5f, 100), true, true, 0.05},
      // Suspended: no change, not in the divisor; no previous close: left out.
      {"000001", "平安银行", Quote(10, 0, 0), true, false, 0},
      {"000001", "平安银行", Quote(0, 10, 100), false, false, 0},
  };
  for (const auto& c : cases) {
    StockInfo s = Stock(c.code, c.name, 0, c.q.fPrevClose);
    s.lListDate = 20000104;   // not a new listing, which has no limit
    BlockMemberFigures f;
    EXPECT_EQ(c.counted, TodayMemberFigures(&s, c.q, &f)) << c.code << " " << c.q.fNow;
    EXPECT_EQ(c.valid, f.valid) << c.code << " " << c.q.fNow;
    EXPECT_NEAR(c.change, f.change, 1e-6) << c.code << " " << c.q.fNow;
  }
}

TEST(BlockSums, ASuspendedMemberAddsNothingAndLeavesTheDivisor) {
  StockInfo a{}, b{}, c{};
  a.fLTAG = b.fLTAG = c.fLTAG = 100;
  BlockRowSums sums;
  BlockMemberFigures up{50, 5000, 0.10, true}, suspended{}, down{30, 3000, -0.02, true};
  sums.Add(7, &a, Quote(10, 11, 50), up);
  sums.Add(8, &b, Quote(10, 0, 0), suspended);
  sums.Add(9, &c, Quote(20, 19.6f, 30), down);
  BlockStatRow r;
  sums.Finish(3, &r);
  EXPECT_NEAR(4.0, r.v[kBfAvgChange], 1e-4);   // (10 - 2) / 2 valid members
  EXPECT_FLOAT_EQ(7, r.v[kBfLeader]);
  EXPECT_FLOAT_EQ(3, r.v[kBfMembers]);
  EXPECT_FLOAT_EQ(1, r.v[kBfRising]);
  EXPECT_FLOAT_EQ(80, r.v[kBfVolume]);
  EXPECT_FLOAT_EQ(8000, r.v[kBfAmount]);
  // Weighted: (1 x 100 + 0 x 100 - 0.4 x 100) / (10 x 100 + 10 x 100 + 20 x 100); the suspended
  // member's previous close stands for its price.
  EXPECT_NEAR(100.0 * 60 / 4000, r.v[kBfWeightedChange], 1e-4);
  EXPECT_NEAR(80.0 / 300, r.v[kBfTurnover], 1e-5);
  EXPECT_TRUE(IsBlockNoValue(r.v[kBfPe]));   // no report months
  // Nothing rose: no leader.
  BlockRowSums flat;
  flat.Add(3, &a, Quote(10, 9, 10), BlockMemberFigures{10, 100, -0.1, true});
  flat.Finish(1, &r);
  EXPECT_FLOAT_EQ(-1, r.v[kBfLeader]);
}

TEST(BlockRange, FromTheCloseBeforeTheStartToTheEndsClose) {
  BarRecord bars[4] = {};
  const LONG dates[4] = {20150601, 20150602, 20150603, 20150604};
  const float closes[4] = {10, 11, 12, 15};
  for (int i = 0; i < 4; ++i) {
    bars[i].lDate = dates[i];
    bars[i].fClose = closes[i];
    bars[i].dwVolume = 1000 * (i + 1);
    bars[i].fAmount = 100.0f * (i + 1);
  }
  // Start = end = a past day: from the previous close to that day's close.
  BlockMemberFigures f = RangeMemberFigures(bars, 3, 1, 20150603, 20150603);
  EXPECT_TRUE(f.valid);
  EXPECT_NEAR(1.0 / 11, f.change, 1e-6);
  EXPECT_DOUBLE_EQ(30, f.volume);   // lots of 100
  EXPECT_DOUBLE_EQ(300, f.amount);
  f = RangeMemberFigures(bars, 4, 3, 20150602, 20150604);
  EXPECT_NEAR(0.5, f.change, 1e-6);   // a 50 % rise counts whole in range mode
  EXPECT_DOUBLE_EQ(90, f.volume);
  // No bars in the range: nothing counts.
  f = RangeMemberFigures(bars, 0, 0, 20150602, 20150604);
  EXPECT_FALSE(f.valid);
  EXPECT_DOUBLE_EQ(0, f.amount);
}

TEST(BlockRange, TheCacheComputesEachSecurityOnceARun) {
  BlockRangeCache cache;
  int calls = 0;
  auto compute = [&] {
    ++calls;
    return BlockMemberFigures{1, 2, 0.1, true};
  };
  cache.NewRun();
  cache.Get(5, compute);
  cache.Get(6, compute);
  EXPECT_DOUBLE_EQ(0.1, cache.Get(5, compute).change);
  EXPECT_EQ(2, calls);
  cache.NewRun();   // a new run computes again
  cache.Get(5, compute);
  EXPECT_EQ(3, calls);
}

class BlockGridTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    EnsureQApp();
    UseGridTestSettings();
    LoadStore({Stock("000001", "平安银行", 0, 10), Stock("000002", "万科Ａ", 0, 5),
               Stock("399001", "深证成指", 0, 1000)},
              {Stock("600000", "浦发银行", 1, 10), Stock("999999", "上证指数", 1, 3000)});
    auto days = [](float a, float b, float c) {
      return std::vector<BarRecord>{Day(20150601, a, a, a, a, 1000, 100), Day(20150602, b, b, b, b, 2000, 200),
                                    Day(20150603, c, c, c, c, 3000, 300)};
    };
    WriteDayFile(0, "000001", days(10, 11, 12));   // +20 % over the range
    WriteDayFile(0, "000002", days(5, 5, 4));      // -20 %
    WriteDayFile(1, "600000", days(10, 10, 11));   // +10 %
    WriteDayFile(0, "399001", days(1000, 1000, 1000));
    WriteDayFile(1, "999999", days(3000, 3000, 3000));
    SetZxgUser("", false);
    WriteBytes(UserPath("blocknew\\ZXG.blk"), BlockKey(0, "000001") + "\r\n" + BlockKey(0, "000002"));
    WriteBytes(UserPath("blocknew\\JIA.blk"), BlockKey(0, "000001") + "\r\n" + BlockKey(1, "600000"));
    std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
    std::strcpy(g_BlockCfg[0].Name, "甲");
    std::strcpy(g_BlockCfg[0].Stem, "JIA");
    g_nBlockNum = 1;
  }
  void TearDown() override {
    g_nBlockNum = 0;
    Store2Test::TearDown();
  }
  int Pos(const CBlockAnalyGrid& g, const char* name) {
    for (int i = 0; i < g.rowCount; ++i)
      if (std::string(g.Item(i).name) == name) return i;
    return -1;
  }
};

TEST_F(BlockGridTest, RangeRowsComputeEachSecurityOnceAndEmptySectorsSortLast) {
  CBlockAnalyGrid g;
  g.m_nKind = 1;
  g.m_nBgnDate = 20150602;
  g.m_nEndDate = 20150603;
  g.Build(1);
  ASSERT_EQ(3, g.rowCount);   // "甲", then my-stocks and condition stocks
  EXPECT_FALSE(g.m_bToday);
  // Three members and the two market indices, 000001 only once though it is in two sectors.
  EXPECT_EQ(5, g.RangeComputed());
  const BlockStatRow& jia = g.Figures(Pos(g, "甲"));
  // From the close before the start (20150601) to the end's: +20 % and +10 %.
  EXPECT_NEAR(15.0, jia.v[kBfAvgChange], 1e-3);
  EXPECT_FLOAT_EQ(2, jia.v[kBfRising]);
  const BlockStatRow& zxg = g.Figures(Pos(g, "自选股"));
  EXPECT_NEAR(0.0, zxg.v[kBfAvgChange], 1e-3);   // +20 % and -20 %
  EXPECT_FLOAT_EQ(1, zxg.v[kBfRising]);
  // Amounts of the two days of each member against those of the two indices.
  EXPECT_NEAR(100.0 * 1000 / 1000, jia.v[kBfMarketShare], 1e-3);
  const BlockStatRow& tjg = g.Figures(Pos(g, "条件股"));
  for (float v : tjg.v) EXPECT_TRUE(IsBlockNoValue(v));
  // Sorted on the average change descending, the empty sector last in both directions.
  EXPECT_EQ(Pos(g, "甲"), g.rows[0]);
  EXPECT_EQ(Pos(g, "条件股"), g.rows[2]);
  g.sortDescending = 0;
  g.Sort();
  EXPECT_EQ(Pos(g, "自选股"), g.rows[0]);
  EXPECT_EQ(Pos(g, "甲"), g.rows[1]);
  EXPECT_EQ(Pos(g, "条件股"), g.rows[2]);
  // A second run computes again.
  g.Build(1);
  EXPECT_EQ(10, g.RangeComputed());
  EXPECT_EQ(2, g.m_nBuildCount);
}

TEST_F(BlockGridTest, KindsOutsideTheRangeBecomeAllAndTheKindIsKept) {
  UserSettings.CurBlockFlag = 20;
  {
    CBlockAnalyGrid g;
    EXPECT_EQ(0, g.m_nKind);   // a stored kind out of range shows all sectors
    g.m_nBgnDate = g.m_nEndDate = 20150603;
    g.SetKind(-3);
    EXPECT_EQ(0, g.m_nKind);
    EXPECT_EQ(8, g.colCount);   // no main-force columns
    // Kind 0: the custom sectors, my-stocks, condition stocks, then the 32 regions at least.
    ASSERT_GE(g.rowCount, 3 + 32);
    EXPECT_EQ(std::string("甲"), g.Item(0).name);
    EXPECT_EQ(400, g.Item(3).code);
    g.SetKind(1);
  }
  EXPECT_EQ(1, UserSettings.CurBlockFlag);
}

// A view that records the component notices (5424) it gets.
class NoticeView : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kUmComponentNotice) {
      const auto* n = reinterpret_cast<const DWORD*>(wParam);
      notices.push_back({static_cast<int>(n[1]), static_cast<int>(n[2]), static_cast<int>(n[3])});
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::vector<int>> notices;
};

// The layout unit: its host window "hidef10wnd" (34023) in the container, the hosted grid on the
// stored kind with short tab names and no title band, Enter opening the cursor's sector through
// 9025 handed on to the view as 5424, and the quote answers recalculating.
TEST_F(BlockGridTest, TheLayoutUnitHostsTheGridAndHandsTheSectorOnToItsView) {
  UserSettings.CurBlockFlag = 1;
  NoticeView view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, CRect(0, 0, 700, 400), nullptr, 0));
  UnitCreateInfo info;
  info.pView = &view;
  info.nUnitType = 25;
  info.nSlot = 3;
  RMREPORT_UNIT unit(info);
  ASSERT_EQ(1, unit.Show(view.GetSafeHwnd()));
  CRmReportCtrl* ctrl = unit.Ctrl();
  ASSERT_TRUE(ctrl->hostWnd && ctrl->hostWnd->GetSafeHwnd());
  CString text;
  ctrl->hostWnd->GetWindowText(text);
  EXPECT_STREQ("hidef10wnd", text.GetString());
  EXPECT_EQ(static_cast<int>(kIdRmReportWnd), ctrl->hostWnd->GetDlgCtrlID());
  CBlockAnalyGrid& g = ctrl->grid;
  EXPECT_EQ(1, g.m_bHosted);
  EXPECT_EQ(1, g.m_nKind);
  EXPECT_FALSE(g.HasMainForce());
  ASSERT_TRUE(g.tabBar && g.tabBar->GetSafeHwnd());
  ASSERT_EQ(kBlockKinds, g.tabBar->GetItemCount());
  EXPECT_EQ(std::string(ToTradStr("自定义")), g.tabBar->GetItem(1)->label);
  EXPECT_EQ(1, g.tabBar->GetCurSel());
  unit.Arrange(600, 300);
  {
    CClientDC dc(ctrl->hostWnd.get());
    g.Paint(&dc);
  }
  EXPECT_EQ(0, g.m_nTitleHeight);
  // The sectors' names are shown and exported in the display form.
  const std::string path = std::string(MakeTestRoot("blockexport")) + "/blocks.txt";
  g.exportAllRows = 1;
  ASSERT_EQ(1, g.Export(path.c_str(), 0));
  g.exportAllRows = 0;
  const std::string exported = ReadBytes(path);
  for (const char* name : {"甲", "自选股", "条件股"})
    EXPECT_NE(std::string::npos, exported.find(std::string("\n") + ToTradStr(name) + "\t")) << name;

  for (int r = 0; r < g.rowCount; ++r) {
    g.curRow = r;
    ctrl->hostWnd->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  }
  ASSERT_EQ(static_cast<size_t>(g.rowCount), view.notices.size());
  std::vector<std::vector<int>> want;
  for (int r = 0; r < g.rowCount; ++r) {
    const int code = g.Item(g.rows[r]).code;
    want.push_back(code == 0 ? std::vector<int>{9025, -1, 15}
                   : code == 1 ? std::vector<int>{9025, -1, 16}
                               : std::vector<int>{9025, code - 2, -1});
  }
  EXPECT_EQ(want, view.notices);
  const int builds = g.m_nBuildCount;
  EXPECT_EQ(1, unit.ProcessMessage(kMsgBlockQuotes, 0, 0));
  EXPECT_EQ(builds, g.m_nBuildCount);   // a recalculation, not a rebuild
  EXPECT_EQ(0, unit.ProcessMessage(WM_USER + 7, 0, 0));
  // A kind command from the tab bar.
  ctrl->hostWnd->SendMessage(WM_COMMAND, 33169, 0);
  EXPECT_EQ(2, g.m_nKind);
  EXPECT_EQ(32, g.rowCount);
  view.DestroyWindow();
}

// The layout unit in a layout view: "SingleClick" 0 opens on a double click, 1 on a single click
// (and then the double click adds nothing), 2 also on the arrow keys; outside an active layout
// view a single click opens nothing. The right-click menu is the sector ranking's with the kind
// checked, and its kind command reaches the grid. The 30-s timer rebuilds today's figures only
// with the quote host connected and a layout view active, once more after the trading hours.
TEST_F(BlockGridTest, TheLayoutUnitsClickModesMenuAndTimer) {
  NoticeView view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, CRect(0, 0, 700, 400), nullptr, 0));
  ASSERT_TRUE(UseTestResourceLibrary());
  auto* framePtr = new CFrameWnd;   // deletes itself with its window
  CFrameWnd& frame = *framePtr;
  ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  static CWinApp* made = AfxGetApp() ? nullptr : new CWinApp("QelWTest");   // the main window's holder
  (void)made;
  CWinApp* app = AfxGetApp();
  ASSERT_NE(nullptr, app);
  CWnd* oldMain = app->m_pMainWnd;
  app->m_pMainWnd = &frame;
  auto* layout = new CComView2;   // destroyed with its window
  ASSERT_TRUE(layout->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, 0xE901, nullptr));
  UnitCreateInfo info;
  info.pView = &view;
  info.nUnitType = 25;
  info.nSlot = 3;
  RMREPORT_UNIT unit(info);
  ASSERT_EQ(1, unit.Show(view.GetSafeHwnd()));
  CWnd* host = unit.Ctrl()->hostWnd.get();
  CBlockAnalyGrid& g = unit.Ctrl()->grid;
  unit.Arrange(600, 300);
  {
    CClientDC dc(host);
    g.Paint(&dc);
  }
  ASSERT_GE(g.rowCount, 2);
  const LPARAM row1 = MAKELPARAM(40, g.unitRect.top + g.headerHeight + g.rowHeight + g.rowHeight / 2);
  const struct {
    int mode;
    bool layoutActive;
    UINT message;
    WPARAM key;
    size_t opened;
  } cases[] = {
      {0, true, WM_LBUTTONDOWN, 0, 0},   {0, true, WM_LBUTTONDBLCLK, 0, 1},
      {1, true, WM_LBUTTONDOWN, 0, 1},   {1, true, WM_LBUTTONDBLCLK, 0, 0},
      {1, false, WM_LBUTTONDOWN, 0, 0},  {1, false, WM_LBUTTONDBLCLK, 0, 1},
      {2, true, WM_KEYDOWN, VK_DOWN, 1}, {1, true, WM_KEYDOWN, VK_DOWN, 0},
      {2, true, WM_KEYDOWN, VK_NEXT, 1},
  };
  for (const auto& c : cases) {
    UserSettings.SingleClick = c.mode;
    frame.SetActiveView(c.layoutActive ? layout : nullptr, FALSE);
    view.notices.clear();
    g.curRow = 0;
    host->SendMessage(c.message, c.key, c.message == WM_KEYDOWN ? 0 : row1);
    EXPECT_EQ(c.opened, view.notices.size()) << c.mode << " " << c.message << " " << c.layoutActive;
  }

  // The menu: the grid's kind checked; "组合板块" chosen.
  UINT checked = 0;
  const UINT kindCmd = 33167 + static_cast<UINT>(g.m_nKind);
  QelMenuTest::Reset();
  QelMenuTest::Answer([&](const QelMenuTrackInfo& m) {
    checked = ::GetMenuState(m.hMenu, kindCmd, MF_BYCOMMAND);
    EXPECT_EQ(host->GetSafeHwnd(), m.hOwner);
    return 33174u;
  });
  host->SendMessage(WM_RBUTTONUP, 0, row1);
  EXPECT_TRUE(checked & MF_CHECKED);
  EXPECT_TRUE(PumpUntil([&] { return g.m_nKind == 7; }, 5000));
  QelMenuTest::Reset();

  // The timer: nothing without the quote host; with it connected, a rebuild.
  frame.SetActiveView(layout, FALSE);
  const int builds = g.m_nBuildCount;
  host->SendMessage(WM_TIMER, 2, 0);
  EXPECT_EQ(builds, g.m_nBuildCount);
  FakeHost fake;
  CGridOwnerWnd owner;
  ASSERT_TRUE(owner.Make(200, 100));
  g_HostWndSink.SetMainWnd(owner.m_hWnd);
  auto conn = std::make_unique<CHostConnect>(FALSE, &g_HostWndSink);
  conn->SetHost("127.0.0.1", fake.Port());
  ASSERT_TRUE(conn->Connect());
  ASSERT_TRUE(PumpUntil([&] { return owner.connectResult >= 0; }));
  ASSERT_EQ(kConnectOk, owner.connectResult);
  ASSERT_TRUE(conn->StartReqThread());
  ASSERT_TRUE(fake.WaitClient(2000));
  g_pHostConnect[0] = conn.get();
  ASSERT_TRUE(conn->IsConnected());
  const int closedWas = g_bClosedDay;
  g_bClosedDay = 1;   // outside the trading hours
  unit.Ctrl()->timerArmed = 1;
  host->SendMessage(WM_TIMER, 2, 0);
  EXPECT_EQ(builds + 1, g.m_nBuildCount);   // once more after the hours
  EXPECT_EQ(0, unit.Ctrl()->timerArmed);
  host->SendMessage(WM_TIMER, 2, 0);
  EXPECT_EQ(builds + 1, g.m_nBuildCount);
  g_bClosedDay = 0;
  frame.SetActiveView(nullptr, FALSE);   // no layout view active
  host->SendMessage(WM_TIMER, 2, 0);
  EXPECT_EQ(builds + 1, g.m_nBuildCount);
  g_bClosedDay = closedWas;
  g_pHostConnect[0] = nullptr;
  conn.reset();
  g_HostWndSink.SetMainWnd(nullptr);
  app->m_pMainWnd = oldMain;
  frame.DestroyWindow();
  view.DestroyWindow();
}

// Opening a sector from the report view's page: the quote grid shows it ranked by rise.
TEST_F(BlockGridTest, OpeningFromTheReportPageRanksTheQuoteGridByRise) {
  CGridOwnerWnd owner;
  ASSERT_TRUE(owner.Make(800, 400));
  auto* gridView = new CGridView;   // destroyed with its window
  ASSERT_TRUE(gridView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), &owner, 0xE900, nullptr));
  g_ViewManager.AddView("Grid", gridView);
  CBlockAnalyGrid g;
  g.m_nKind = 1;
  g.Build(1);
  g.curRow = 0;
  for (int r = 0; r < g.rowCount; ++r)
    if (std::string(g.Item(g.rows[r]).name) == "甲") g.curRow = r;
  g.OpenSector();
  CHqGrid* grid = gridView->GetUnit()->GetGrid();
  int pos = 0;
  BOOL desc = FALSE;
  grid->GetSort(&pos, &desc);
  EXPECT_EQ(grid->FindColumn(14), pos);
  EXPECT_TRUE(desc);
  g_ViewManager.RemoveView(gridView);
  owner.DestroyWindow();
}

}  // namespace
