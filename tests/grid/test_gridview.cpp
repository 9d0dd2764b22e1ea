// The quote-grid view and the unit's commands: the view's timers and start list, the function
// numbers and list commands, the sector messages, paging keys, the grid tabs and gridtab.dat, and
// the text export with its CR LF lines and its failure message, and the view's picture with its
// tab bar.
#include <gtest/gtest.h>

#include <QPrinter>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "app/settings/sectorlist.h"
#include "app/settings/smallfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/baseinfo.h"
#include "datastore/hqdatamgr.h"
#include "datastore/basedata/blockcfg.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/gridrowmenu.h"
#include "grid/engine/gridtabs.h"
#include "grid/engine/gridview.h"
#include "grid/engine/hqgridunit.h"
#include "grid/gridmsg.h"
#include "platform/ctl/menu.h"
#include "platform/docview/print.h"
#include "platform/ctl/menutest.h"
#include "comm/refreshqueue.h"
#include "platform/sys/files.h"
#include "platform/wnd/wndtest.h"
#include "toolkit/skinscrollbar.h"
#include "toolkit/switchex.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/golden.h"
#include "tests/common/pdfcheck.h"
#include "tests/common/resourcelib.h"
#include "tests/common/schemecolor.h"
#include "quotehost/demosectors.h"
#include "sectors/blocks/serverblocks.h"
#include "tests/grid/grid_fixture.h"
#include "units/unitbase.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

TEST(GridViewTimers, PeriodsBySettings) {
  struct Case {
    int netCondition, autoPage;
    UINT t1, t2;
  };
  const Case cases[] = {{1, 8, 5000, 8000}, {0, 8, 10000, 8000}, {1, 1, 5000, 2000},
                        {1, 30, 5000, 30000}};
  for (const Case& c : cases) {
    UserSettings.NetCondition = c.netCondition;
    UserSettings.AutoPageTime = c.autoPage;
    const std::vector<GridViewTimer> t = GetGridViewTimers();
    ASSERT_EQ(5u, t.size());
    EXPECT_EQ((GridViewTimer{1, c.t1}.period), t[0].period);
    EXPECT_EQ(c.t2, t[1].period);
    EXPECT_EQ(3u, t[2].id);
    EXPECT_EQ(2000u, t[2].period);
    EXPECT_EQ(30583u, t[3].id);
    EXPECT_EQ(12000u, t[3].period);
    EXPECT_EQ(30584u, t[4].id);
    EXPECT_EQ(100u, t[4].period);
  }
  UserSettings.NetCondition = 1;
  UserSettings.AutoPageTime = 8;
}

TEST(GridViewStartList, TheLastListIsNormalised) {
  struct Case {
    int type, code, wantType, wantCode;
  };
  // No sectors here: the custom, concept and the other sector ranges have no entries.
  const Case cases[] = {
      {19, -1, 6, -1},   {0, 5, 0, -1},      {-1, -5, 6, -1},  {-1, 12, 6, -1},
      {-1, 410, -1, 410}, {-1, 450, -1, 431}, {-1, 3300, 6, -1}, {-1, 800, 6, -1},
  };
  for (const Case& c : cases) {
    int type = c.type, code = c.code;
    NormaliseGridStartList(&type, &code);
    EXPECT_EQ(c.wantType, type) << c.type << "/" << c.code;
    EXPECT_EQ(c.wantCode, code) << c.type << "/" << c.code;
  }
  // Three custom sectors: a code past them takes the last one.
  const int before = g_nBlockNum;
  g_nBlockNum = 3;
  const Case custom[] = {{-1, 1, -1, 1}, {-1, 12, -1, 2}, {-1, -4, -1, 0}};
  for (const Case& c : custom) {
    int type = c.type, code = c.code;
    NormaliseGridStartList(&type, &code);
    EXPECT_EQ(c.wantType, type) << c.code;
    EXPECT_EQ(c.wantCode, code) << c.code;
  }
  g_nBlockNum = before;
  // The special-market editions start on my-stocks, the preset edition (when not special) on 6.
  const struct {
    int special, preset, wantType;
  } editions[] = {{0, 1, 6}, {1, 0, 15}, {1, 1, 15}};
  for (const auto& e : editions) {
    g_bSpecialEdition = e.special;
    g_bGridPresetEdition = e.preset;
    int type = -1, code = 410;
    NormaliseGridStartList(&type, &code);
    EXPECT_EQ(e.wantType, type) << e.special << e.preset;
    EXPECT_EQ(-1, code) << e.special << e.preset;
  }
  g_bSpecialEdition = g_bGridPresetEdition = 0;
}

TEST(GridViewCommands, RangesRouteByTable) {
  EXPECT_EQ(GridViewCmd::ToUnit, GetGridViewCmdRoute(32864).kind);
  EXPECT_EQ(GridViewCmd::ToUnitWithDs, GetGridViewCmdRoute(9344).kind);
  EXPECT_EQ(GridViewCmd::PostMinus8, GetGridViewCmdRoute(9290).kind);
  const GridViewCmdRoute r = GetGridViewCmdRoute(9427);
  EXPECT_EQ(GridViewCmd::PostAs, r.kind);
  EXPECT_EQ(33235u, r.postAs);
  EXPECT_EQ(GridViewCmd::PageDown, GetGridViewCmdRoute(6002).kind);
  EXPECT_EQ(GridViewCmd::Export, GetGridViewCmdRoute(33233).kind);
  EXPECT_EQ(GridViewCmd::None, GetGridViewCmdRoute(1).kind);
}

class GridCmdTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 60), MakeRows(1, 30));
    m_host = std::make_unique<CGridOwnerWnd>();
    ASSERT_TRUE(m_host->Make(800, 600));
    UnitCreateInfo info;
    info.pView = m_host.get();
    info.nUnitType = kGridUnitType;
    m_unit = std::make_unique<HQGRID_UNIT>(&info);
    ASSERT_EQ(1, m_unit->Create(TRUE, m_host.get(), CRect(0, 0, 800, 600), 0, 0));
    m_unit->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  }
  void TearDown() override {
    m_unit.reset();
    if (m_host && m_host->m_hWnd) m_host->DestroyWindow();
    m_host.reset();
    GridTest::TearDown();
  }
  int ListType() const { return m_unit->GetGrid()->GetListType(); }
  int ListCode() const { return m_unit->GetGrid()->GetListCode(); }
  std::unique_ptr<CGridOwnerWnd> m_host;
  std::unique_ptr<HQGRID_UNIT> m_unit;
};

TEST_F(GridCmdTest, FunctionNumbersSwitchAndRank) {
  // 613 toggles the Shanghai and Shenzhen A shares, each sorted by rise % descending.
  m_unit->UnitProc(kMsgShowFunc, 613, 0);
  EXPECT_EQ(0, ListType());
  int pos = 0;
  BOOL desc = FALSE;
  m_unit->GetGrid()->GetSort(&pos, &desc);
  EXPECT_EQ(14, m_unit->GetGrid()->GetColumnIdChecked(pos));
  EXPECT_TRUE(desc);
  m_unit->UnitProc(kMsgShowFunc, 613, 0);
  EXPECT_EQ(2, ListType());
  m_unit->UnitProc(kMsgShowFunc, 613, 0);
  EXPECT_EQ(0, ListType());

  // 211 ranks by "市盈(动)" (17) ascending.
  m_unit->UnitProc(kMsgShowFunc, 211, 0);
  m_unit->GetGrid()->GetSort(&pos, &desc);
  ASSERT_GT(pos, 0);
  EXPECT_EQ(17, m_unit->GetGrid()->GetColumnIdChecked(pos));
  EXPECT_FALSE(desc);
  EXPECT_EQ(0, ListType());

  // 201 drops the sort; 1..39 choose list type n - 1.
  m_unit->UnitProc(kMsgShowFunc, 201, 0);
  EXPECT_FALSE(m_unit->GetGrid()->IsSorted());
  m_unit->UnitProc(kMsgShowFunc, 3, 0);
  EXPECT_EQ(2, ListType());
  EXPECT_EQ(-1, ListCode());
}

TEST_F(GridCmdTest, ListCommandsAndSectorMessages) {
  // 32845 + type; the AH list needs the extended host, which is not there: the list stays.
  m_unit->UnitProc(kUmCommand, 32847, 0);
  EXPECT_EQ(2, ListType());
  m_unit->UnitProc(kUmCommand, 32864, 0);
  EXPECT_EQ(2, ListType());
  // Region sectors: code id - 8723, type -1.
  m_unit->UnitProc(kUmCommand, 9125, 0);
  EXPECT_EQ(-1, ListType());
  EXPECT_EQ(402, ListCode());
  // 9001: -2 my-stocks, -1 the condition stocks.
  m_unit->UnitProc(kMsgShowSector, static_cast<WPARAM>(-2), -1);
  EXPECT_EQ(15, ListType());
  m_unit->UnitProc(kMsgShowSector, static_cast<WPARAM>(-1), -1);
  EXPECT_EQ(16, ListType());
  // 2228 group 0: a list type; group 2: a region by index.
  m_unit->UnitProc(kMsgSectorItem, 6, 0);
  EXPECT_EQ(6, ListType());
  m_unit->UnitProc(kMsgSectorItem, (2 << 16) | 3, 0);
  EXPECT_EQ(-1, ListType());
  EXPECT_EQ(403, ListCode());
}

TEST_F(GridCmdTest, ShowSecurityGoesToItsRow) {
  CHqGrid* g = m_unit->GetGrid();
  const int target = g->GetRow(45);
  ASSERT_GE(target, 0);
  m_unit->UnitProc(kMsgShowSecurity, static_cast<WPARAM>(target), 0);
  // Not on the first page: the grid switches to the security's class list and finds it there.
  EXPECT_EQ(target, m_unit->GetCurrentIndex());
  EXPECT_EQ(0, g->GetTopRow() % std::max(g->GetPageRows(), 1));
  EXPECT_LE(g->GetTopRow(), g->GetCurRow());
}

TEST_F(GridCmdTest, PageModeHeldKeysPageWithoutRequestsAndWrap) {
  CHqGrid* g = m_unit->GetGrid();
  g->SetPageMode(TRUE);
  g->SetCurRow(0);
  m_unit->UnitProc(kUmPaint, 0, 0);
  const int page = g->GetPageRows();
  ASSERT_GT(page, 0);
  ASSERT_LT(page, g->GetRowCount());
  // A held PageDown moves the page; its release keeps it.
  m_unit->UnitProc(kUmKeyDown, VK_NEXT, 0);
  EXPECT_EQ(page, g->GetTopRow());
  EXPECT_EQ(page, g->GetCurRow());
  m_unit->UnitProc(257, VK_NEXT, 0);
  EXPECT_EQ(page, g->GetTopRow());
  // Down to the last page, then PageDown wraps to row 0.
  while (g->GetTopRow() + page < g->GetRowCount()) m_unit->UnitProc(kUmKeyDown, VK_NEXT, 0);
  m_unit->UnitProc(kUmKeyDown, VK_NEXT, 0);
  EXPECT_EQ(0, g->GetTopRow());
  EXPECT_EQ(0, g->GetCurRow());
}

TEST_F(GridCmdTest, TabTogglesTheFinanceColumnsAndAutoPageSteps) {
  CHqGrid* g = m_unit->GetGrid();
  const int finance = g->FindColumn(50);
  m_unit->UnitProc(kUmChar, '\t', 0);
  if (finance >= 0) {
    EXPECT_EQ(finance - g->GetFixedCols(), g->GetFirstScrollCol());
    m_unit->UnitProc(kUmChar, '\t', 0);
  }
  EXPECT_EQ(0, g->GetFirstScrollCol());
  // Automatic paging: on the last row it goes to the first row.
  m_unit->UnitProc(kUmPaint, 0, 0);
  g->SetCurRow(g->GetRowCount() - 1);
  g->AutoPageStep();
  EXPECT_EQ(0, g->GetCurRow());
  EXPECT_EQ(0, g->GetTopRow());
}

// ---- gridtab.dat ----------------------------------------------------------------------------------

class GridTabTest : public GridTest {
 protected:
  std::string TabFile() const { return QelOsPath(std::string(g_UserDir) + "gridtab.dat"); }
  void WriteTabs(const std::vector<GridTabItem>& tabs, size_t extra) {
    std::string bytes;
    for (const GridTabItem& t : tabs) bytes.append(reinterpret_cast<const char*>(&t), sizeof t);
    bytes.append(extra, '\0');
    std::ofstream(TabFile(), std::ios::binary) << bytes;
  }
  static GridTabItem Tab(const char* name, int cmd, int key) {
    GridTabItem t{};
    SetGridTabName(&t, name);
    t.message = 273;
    t.commandId = cmd;
    t.selectKey = key;
    return t;
  }
};

TEST_F(GridTabTest, FileLengthDecidesBetweenItsTabsAndTheDefault) {
  WriteTabs({Tab("沪Ａ", 32845, 0), Tab("深Ａ", 32847, 2)}, 0);
  LoadGridTab(TRUE);
  ASSERT_EQ(2u, g_GridTabs.size());
  EXPECT_STREQ("沪Ａ", g_GridTabs[0].name);
  EXPECT_EQ(32847, g_GridTabs[1].commandId);

  // 75 bytes: not a whole number of records, so the 14-tab default.
  WriteTabs({Tab("沪Ａ", 32845, 0)}, 37);
  LoadGridTab(TRUE);
  ASSERT_EQ(14u, g_GridTabs.size());
  EXPECT_STREQ("Ａ股", g_GridTabs[0].name);
  EXPECT_EQ(32851, +g_GridTabs[0].commandId);
  EXPECT_EQ(6, +g_GridTabs[0].selectKey);
  EXPECT_EQ(455, g_GridTabs[13].commandId);
  EXPECT_EQ(-3, g_GridTabs[13].menuCode);
  EXPECT_EQ(1, g_GridTabs[13].hasMenu);
  EXPECT_EQ(-1, g_GridTabs[13].selectKey);

  std::remove(TabFile().c_str());
  LoadGridTab(FALSE);
  EXPECT_EQ(14u, g_GridTabs.size());
}

// With selection plans the feature tabs lead: "自动选股", or the strategy edition's four pools.
TEST_F(GridTabTest, SelectionPlansAddTheirDropDownTabs) {
  WriteTabs({Tab("沪Ａ", 32845, 0)}, 0);
  const int edition = g_TolvaneXG;
  g_FastXgPlans.assign(1, FastXgPlan{});
  LoadGridTab(TRUE);
  ASSERT_EQ(2u, g_GridTabs.size());
  EXPECT_STREQ("自动选股", g_GridTabs[0].name);
  EXPECT_EQ(-111, +g_GridTabs[0].menuCode);
  EXPECT_EQ(455, +g_GridTabs[0].commandId);
  g_TolvaneXG = 1;
  LoadGridTab(TRUE);
  ASSERT_EQ(5u, g_GridTabs.size());
  EXPECT_STREQ("风险池", g_GridTabs[3].name);
  EXPECT_EQ(-114, g_GridTabs[3].menuCode);
  // Without plans, none; the plain load takes no feature tabs.
  g_FastXgPlans.clear();
  LoadGridTab(TRUE);
  EXPECT_EQ(1u, g_GridTabs.size());
  g_TolvaneXG = edition;
}

// The login answer's signal flag adds "决策信号" after the selection tabs, the plain load never.
TEST_F(GridTabTest, SignalFlagAddsTheDecisionSignalTab) {
  WriteTabs({Tab("沪Ａ", 32845, 0)}, 0);
  g_FastXgPlans.assign(1, FastXgPlan{});
  g_UserRight.bSignalFeature = 1;
  LoadGridTab(TRUE);
  ASSERT_EQ(3u, g_GridTabs.size());
  EXPECT_STREQ("自动选股", g_GridTabs[0].name);
  EXPECT_STREQ("决策信号", g_GridTabs[1].name);
  EXPECT_EQ(2, +g_GridTabs[1].kind);
  EXPECT_EQ(32877, +g_GridTabs[1].commandId);
  EXPECT_EQ(32, +g_GridTabs[1].selectKey);
  LoadGridTab(FALSE);
  EXPECT_EQ(1u, g_GridTabs.size());
  g_UserRight.bSignalFeature = 0;
  LoadGridTab(TRUE);
  EXPECT_EQ(2u, g_GridTabs.size());
  g_FastXgPlans.clear();
}

// The Hong Kong connect group: the login's right and the sector of that name, both needed.
TEST_F(GridTabTest, HongKongConnectGroupNeedsTheRightAndItsSector) {
  g_UserRight.bHkConnectRight = 1;
  EXPECT_EQ(-1, HkConnectGroupCode()) << "no such sector yet";
  std::filesystem::create_directories(QelOsPath(std::string(g_UserDir) + "hq_cache"));
  std::ofstream(QelOsPath(std::string(g_UserDir) + "hq_cache\\hkblock.dat"), std::ios::binary)
      << "#红筹股\r\n00005\r\n#港股通\r\n00700\r\n";
  const int hasHk = g_HasHKMarket;
  g_HasHKMarket = 1;
  CBlockCfgData cfg;
  cfg.LoadHkUsBlocks();
  g_HasHKMarket = hasHk;
  ASSERT_EQ(1, FindHkBlockName("港股通"));
  EXPECT_EQ(3501, HkConnectGroupCode());
  g_UserRight.bHkConnectRight = 0;
  EXPECT_EQ(-1, HkConnectGroupCode());
}

// The extended-market tabs of the fixed groups open their groups' lists (code 3300 + group),
// not the extended market of the group's number.
TEST_F(GridTabTest, ExtendedGroupTabsOpenTheirGroups) {
  const int hasDs = g_HasDS, inTabs = UserSettings.DSInTabSet;
  g_HasDS = 1;
  UserSettings.DSInTabSet = 1;
  std::remove(TabFile().c_str());
  LoadGridTab(TRUE);
  g_HasDS = hasDs;
  UserSettings.DSInTabSet = inTabs;
  auto idOf = [](const char* name) {
    for (const GridTabItem& t : g_GridTabs)
      if (std::strcmp(t.name, name) == 0) return t.commandId;
    return 0;
  };
  EXPECT_EQ(39401, idOf("美洲股指"));       // group 0
  EXPECT_EQ(39416, idOf("国际主要指数"));   // group 15
  EXPECT_EQ(0, idOf("香港认购权证"));       // group 10 is not in the menus
  for (const GridTabItem& t : g_GridTabs)
    if (t.kind == 1) EXPECT_TRUE(t.commandId < 9300 || t.commandId > 9425) << t.name;
}

TEST_F(GridTabTest, SaveWritesOnlyUserTabsAs38Bytes) {
  g_GridTabs = {Tab("自选", 32860, 15), Tab("即时决策", 32868, 23), Tab("自定", 455, -1)};
  g_GridTabs[1].kind = 2;
  ASSERT_TRUE(SaveGridTab());
  std::ifstream in(TabFile(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(76u, bytes.size());
  // Record 1 at offset 38: kind 0, label, message 273 at 14, command 455 at 18.
  EXPECT_EQ(0, bytes[38]);
  EXPECT_EQ(std::string("自定"), std::string(bytes.data() + 39));
  EXPECT_EQ(std::string("\x11\x01\x00\x00", 4), bytes.substr(38 + 14, 4));
  EXPECT_EQ(std::string("\xC7\x01\x00\x00", 4), bytes.substr(38 + 18, 4));
  EXPECT_FALSE(std::ifstream(TabFile() + ".tmp").good());
}

TEST(GridTabNames, LabelsAreCutOnWholeCharacters) {
  GridTabItem t{};
  // Seven double-byte characters (14 bytes): six fit in 12 bytes.
  SetGridTabName(&t, "一二三四五六七");
  EXPECT_STREQ("一二三四五六", t.name);
  // "A" and six characters would be 13 bytes: the last character does not fit whole.
  SetGridTabName(&t, "A一二三四五六");
  EXPECT_STREQ("A一二三四五", t.name);
  EXPECT_EQ(0, t.name[12]);
}

TEST_F(GridCmdTest, TheProgramsCurrentSecurityIsTheGridViewsCursorRow) {
  m_unit->GetGrid()->SetCurRow(3);
  CGridView view;
  std::unique_ptr<HQGRID_UNIT> own = std::move(view.m_pUnit);
  view.m_pUnit = std::move(m_unit);
  const int flag = g_bMainFrameCreated;
  g_bMainFrameCreated = 1;
  g_ViewManager.m_views.push_back(&view);
  g_ViewManager.m_pActiveView = &view;
  const int want = view.m_pUnit->GetGrid()->GetRow(3);
  ASSERT_GE(want, 0);
  SetViewCurGpHook(nullptr);
  const int before = GetCurGpIndex();
  InstallGridViewHooks();
  const int after = GetCurGpIndex();
  g_ViewManager.m_pActiveView = nullptr;
  g_ViewManager.m_views.clear();
  g_bMainFrameCreated = flag;
  m_unit = std::move(view.m_pUnit);
  view.m_pUnit = std::move(own);
  EXPECT_EQ(-1, before);
  EXPECT_EQ(want, after);
}

// The update pass's handler probe: the row menu's routed commands (open, the sector lists, add to
// my-stocks) report a handler without running, so their items are enabled; the routes that wait
// for their subsystems (presets, statistics) and unrouted ids report none.
TEST_F(GridCmdTest, RoutedCommandsReportAHandlerToTheUpdatePass) {
  CGridView view;
  std::unique_ptr<HQGRID_UNIT> own = std::move(view.m_pUnit);
  view.m_pUnit = std::move(m_unit);
  const int type = view.m_pUnit->GetGrid()->GetListType();
  struct Case {
    UINT id;
    BOOL handler;
  } cases[] = {{32790, TRUE}, {32793, TRUE}, {37301, TRUE}, {36901, TRUE}, {559, TRUE},
               {20001, FALSE}, {33744, FALSE}, {1, FALSE}};
  for (const Case& k : cases) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_EQ(k.handler, view.OnCmdMsg(k.id, (int)CN_COMMAND, nullptr, &info)) << k.id;
  }
  EXPECT_EQ(type, view.m_pUnit->GetGrid()->GetListType());   // nothing ran
  m_unit = std::move(view.m_pUnit);
  view.m_pUnit = std::move(own);
}

// ---- Export ----------------------------------------------------------------------------------------

TEST_F(GridCmdTest, ExportWritesCrLfLinesAndReportsAFolderThatCannotBeWritten) {
  CHqGrid* g = m_unit->GetGrid();
  m_unit->UnitProc(kUmPaint, 0, 0);
  const std::string path = std::string(g_UserDir) + "grid.txt";
  ASSERT_TRUE(g->ExportText(path.c_str(), 0));
  std::ifstream in(QelOsPath(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Header, one line per painted row, the source line; every line ends in CR LF.
  size_t lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ASSERT_GT(i, 0u);
    EXPECT_EQ('\r', text[i - 1]);
    ++lines;
  }
  EXPECT_EQ(static_cast<size_t>(g->GetPageRowsReq()) + 2, lines);
  EXPECT_NE(std::string::npos, text.find(ToTradStr("数据来源:")));

  std::string shown;
  QelSetMessageBoxHook([&](HWND, LPCSTR t, LPCSTR, UINT) {
    shown = t;
    return IDOK;
  });
  const std::string bad = std::string(g_UserDir) + "no-such-folder/grid.txt";
  EXPECT_FALSE(g->ExportText(bad.c_str(), 0));
  QelSetMessageBoxHook(nullptr);
  EXPECT_EQ(0u, shown.find(ToTradStr("文件创建错误!\n")));
  EXPECT_GT(shown.size(), std::string(ToTradStr("文件创建错误!\n")).size());
}

// ---- The view on screen --------------------------------------------------------------------------

class GridViewScreenTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 60), MakeRows(1, 30));
    for (int i = 0; i < 60; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", i + 1);
      SetQuote(0, code, Quote(10, 10 + 0.1f * (i % 7) - 0.3f, 10, 11, 9));
    }
    LoadGridTab(TRUE);
    g_LastGridList = {6, -1};   // the A shares of both markets
  }
};

TEST_F(GridViewScreenTest, TheViewShowsItsListWithTheTabBarBelow) {
  MakeOwnerWindow(800, 420);
  auto* view = new CGridView;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 420), m_wnd.get(),
                           0xE900, nullptr));
  view->SendMessage(2185, 0, 0);   // the start list, as the first view's initial update sends it
  HQGRID_UNIT* unit = view->GetUnit();
  ASSERT_NE(nullptr, unit);
  ASSERT_GT(unit->GetGrid()->GetRowCount(), 0);
  // The tab bar lies along the bottom, under the grid, and has the shown list's tab selected.
  CSwitchEx* tabs = unit->m_pGroupTabs.get();
  ASSERT_NE(nullptr, tabs);
  CRect bar;
  tabs->GetWindowRect(&bar);
  view->ScreenToClient(&bar);
  EXPECT_EQ(420, bar.bottom);
  EXPECT_GT(bar.Width(), 100);
  EXPECT_LE(unit->GetGrid()->GetUnitRect().bottom, bar.top);
  ASSERT_GE(tabs->GetCurSel(), 0);
  EXPECT_EQ(std::string(ToTradStr("Ａ股")), tabs->GetItem(tabs->GetCurSel())->label);

  view->Invalidate(FALSE);
  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../grid-view.png"));
  EXPECT_TRUE(MatchesGolden(shot, "grid/grid_view.png", 0.01, 40));
}

// A view that counts the reloads (2132) it is posted.
class ReloadCountingView : public CView {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 2132) ++reloads;
    return CView::WindowProc(message, wParam, lParam);
  }
  void OnDraw(CDC*) override {}
  int reloads = 0;
};

// A start list of a sector above 399 that stays empty marks the sector data missing; once the
// start-up base reload's records are taken, the active view is posted 2132 and reloads. With
// the sector data there, or a market list, nothing is posted.
TEST_F(GridViewScreenTest, AnEmptyStartSectorHasTheActiveViewReloadAfterTheBaseReload) {
  InstallGridViewHooks();
  MakeOwnerWindow(800, 420);
  auto* active = new ReloadCountingView;   // destroyed with its window
  ASSERT_TRUE(active->Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), m_wnd.get(), 0xE901, nullptr));
  struct Case {
    LastGridList start;
    int reloads;
  } cases[] = {{{-1, 431}, 1}, {{6, -1}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.type);
    g_bSectorDataMissing = FALSE;
    g_LastGridList = c.start;
    auto* view = new CGridView;   // destroyed with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 420), m_wnd.get(),
                             0xE900, nullptr));
    view->SendMessage(2185, 0, 0);
    EXPECT_EQ(c.reloads == 1, view->GetUnit()->GetGrid()->GetRowCount() == 0);
    EXPECT_EQ(c.reloads == 1, static_cast<bool>(g_bSectorDataMissing));
    // The start-up reload on its thread, then the main frame takes its records.
    g_pHqDataMgr->SaveAndFree();
    g_bMainFrameCreated = 0;
    ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (g_pHqDataMgr->IsBaseInfoThreadRunning() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    g_bMainFrameCreated = 1;
    g_ViewManager.AddView("probe", active);
    g_ViewManager.m_pActiveView = active;
    active->reloads = 0;
    EXPECT_TRUE(g_pHqDataMgr->PublishBaseInfo());
    QelTest::Pump();
    EXPECT_EQ(c.reloads, active->reloads);
    g_ViewManager.m_pActiveView = nullptr;
    g_ViewManager.RemoveView(active);
    g_bMainFrameCreated = 0;
    view->DestroyWindow();
  }
  g_bSectorDataMissing = FALSE;
  SetBaseReloadViewNotifier(nullptr);
}

// The print preview of the grid: its picture, framed, on the page of the PDF printer.
TEST_F(GridViewScreenTest, ThePrintPreviewRendersTheGridToAPdf) {
  MakeOwnerWindow(800, 420);
  auto* view = new CGridView;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 420), m_wnd.get(),
                           0xE900, nullptr));
  view->SendMessage(2185, 0, 0);
  QelTest::Pump();
  const std::string pdf = std::string(g_UserDir) + "grid-preview.pdf";
  int mode = -1;
  pdfcheck::PrintIntoPdf(QelOsPath(pdf.c_str()), &mode);
  view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
  QelSetPrintHook(nullptr);
  EXPECT_EQ(kQelPrintPreview, mode);
  const std::vector<QImage> pages = pdfcheck::Images(QelOsPath(pdf.c_str()));
  ASSERT_EQ(1u, pages.size());
  EXPECT_NEAR(800.0 / 420, double(pages[0].width()) / pages[0].height(), 0.05);
  EXPECT_GE(pdfcheck::Colours(pages[0], 8), 8);   // the grid's texts and colours, not a blank page
}

GridTabItem ScreenTab(const char* name, int cmd, int key) {
  GridTabItem t{};
  SetGridTabName(&t, name);
  t.message = 273;
  t.commandId = cmd;
  t.selectKey = key;
  return t;
}

TEST_F(GridViewScreenTest, TabsOfUnavailableCommandsAreHiddenAndSelectionSkipsThem) {
  const int uz = g_UZMarketFlag;
  for (int flag : {0, 1}) {
    g_UZMarketFlag = flag;   // the Hong Kong/US market switch: "港美联动" (32878) needs it
    g_GridTabs = {ScreenTab("港美联动", 32878, 40), ScreenTab("上证Ａ股", 32845, 0),
                  ScreenTab("Ａ股", 32851, 6)};
    MakeOwnerWindow(800, 420);
    auto* view = new CGridView;   // destroyed with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 420),
                             m_wnd.get(), 0xE900, nullptr));
    view->SendMessage(2185, 0, 0);   // list 6
    CSwitchEx* tabs = view->GetUnit()->m_pGroupTabs.get();
    ASSERT_NE(nullptr, tabs);
    // After the lead tab "分类".
    ASSERT_EQ(flag ? 4 : 3, tabs->GetItemCount()) << flag;
    EXPECT_EQ(std::string(ToTradStr(flag ? "港美联动" : "上证Ａ股")), tabs->GetItem(1)->label);
    ASSERT_EQ(flag ? 3 : 2, tabs->GetCurSel()) << flag;
    EXPECT_EQ(std::string(ToTradStr("Ａ股")), tabs->GetItem(tabs->GetCurSel())->label);
  }
  g_UZMarketFlag = uz;
}

// A drop-down tab opens the menu of its code above itself (the bar lies at the bottom), listing
// the custom sectors with their commands, and the funds' tab its fixed table of kinds.
TEST_F(GridViewScreenTest, ADropDownTabOpensItsSectorMenu) {
  std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
  std::strcpy(g_BlockCfg[0].Name, "甲");
  std::strcpy(g_BlockCfg[1].Name, "乙");
  g_nBlockNum = 2;
  GridTabItem drop = ScreenTab("自定", kCmdDropTab, -1);
  drop.menuCode = -3;
  drop.hasMenu = 1;
  GridTabItem funds = ScreenTab("基金", kCmdDropTab, -1);
  funds.menuCode = -107;
  funds.hasMenu = 1;
  g_GridTabs = {ScreenTab("Ａ股", 32851, 6), drop, funds};
  MakeOwnerWindow(800, 420);
  auto* view = new CGridView;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 420), m_wnd.get(),
                           0xE900, nullptr));
  view->SendMessage(2185, 0, 0);
  CSwitchEx* tabs = view->GetUnit()->m_pGroupTabs.get();
  ASSERT_EQ(4, tabs->GetItemCount());   // the lead tab "分类" first
  std::vector<std::pair<UINT, std::string>> items;
  UINT flags = 0;
  QelMenuTest::Reset();
  auto answer = [&](const QelMenuTrackInfo& info) {
    flags = info.uFlags;
    for (int i = 0; i < ::GetMenuItemCount(info.hMenu); ++i) {
      char text[64] = {};
      ::GetMenuStringA(info.hMenu, i, text, sizeof text, MF_BYPOSITION);
      items.emplace_back(::GetMenuItemID(info.hMenu, i), text);
    }
    return 0u;
  };
  QelMenuTest::Answer(answer);
  tabs->ClickItem(2);
  QelTest::Pump();
  const std::vector<std::pair<UINT, std::string>> want = {{36901, ToTradStr("甲")},
                                                          {36902, ToTradStr("乙")}};
  EXPECT_EQ(want, items);
  EXPECT_TRUE(flags & TPM_BOTTOMALIGN);
  items.clear();
  QelMenuTest::Answer(answer);
  tabs->ClickItem(3);   // the funds' kinds, a fixed table
  QelTest::Pump();
  ASSERT_EQ(9u, items.size());
  EXPECT_EQ(39432u, items[0].first);
  EXPECT_EQ(std::string(ToTradStr("ETF基金")), items[0].second);
  EXPECT_EQ(0u, items[5].first);   // the separator
  EXPECT_EQ(2u, QelMenuTest::Records().size());
  QelMenuTest::Reset();
  g_nBlockNum = 0;
}

LONG NoLocalDayData(BOOL, const char*) { return 0; }

TEST_F(GridViewScreenTest, TheDdxModeAsksWhenTheLocalDayDataAreShort) {
  MakeOwnerWindow(800, 420);
  auto* view = new CGridView;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 420), m_wnd.get(),
                           0xE900, nullptr));
  view->SendMessage(2185, 0, 0);
  const int l2 = g_bL2Server;
  const PredicateInputs saved = g_PredInputs;
  g_bL2Server = 1;
  g_PredInputs.pLastLocalDayDate = &NoLocalDayData;
  g_PredInputs.bDownloaded = 0;
  g_PredInputs.bDownloadOffer = 0;
  int answer = IDCANCEL, asked = 0;
  QelSetMessageBoxHook([&](HWND, LPCSTR, LPCSTR, UINT) {
    ++asked;
    return answer;
  });
  HQGRID_UNIT* u = view->GetUnit();
  view->SendMessage(WM_COMMAND, 7094, 0);   // declined: the mode stays off
  EXPECT_EQ(1, asked);
  EXPECT_FALSE(u->m_bAnaMode2);
  answer = IDOK;
  view->SendMessage(WM_COMMAND, 7094, 0);
  EXPECT_EQ(2, asked);
  EXPECT_TRUE(u->m_bAnaMode2);
  view->SendMessage(WM_COMMAND, 7093, 0);   // the other modes ask nothing
  EXPECT_EQ(2, asked);
  QelSetMessageBoxHook(nullptr);
  g_PredInputs = saved;
  g_bL2Server = l2;
}

// A grid view that counts the column notices it gets.
class CCountingGridView : public CGridView {
 public:
  int columnNotices = 0;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgColumnsChanged) ++columnNotices;
    return CGridView::WindowProc(m, w, l);
  }
};

TEST_F(GridViewScreenTest, ARestoredColumnOrderReachesTheOpenGridView) {
  MakeOwnerWindow(800, 420);
  auto* view = new CCountingGridView;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 420), m_wnd.get(),
                           0xE900, nullptr));
  g_ViewManager.AddView("行情表", view);
  int answer = IDNO;
  QelSetMessageBoxHook([&](HWND, LPCSTR, LPCSTR, UINT) { return answer; });
  EXPECT_EQ(0, ResetGridColumnOrder(nullptr, TRUE));   // declined
  answer = IDYES;
  EXPECT_EQ(1, ResetGridColumnOrder(nullptr, FALSE));
  EXPECT_EQ(0, view->columnNotices);
  EXPECT_EQ(1, ResetGridColumnOrder(nullptr, TRUE));
  EXPECT_EQ(1, view->columnNotices);
  QelSetMessageBoxHook(nullptr);
  g_ViewManager.RemoveView(view);
}

TEST_F(GridViewScreenTest, TheCornerCellOpensTheStatisticsMenuWhoseRowsTheViewSwitches) {
  ASSERT_TRUE(UseTestResourceLibrary());   // the menu resources
  MakeOwnerWindow(800, 420);
  auto* view = new CGridView;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 420), m_wnd.get(),
                           0xE900, nullptr));
  view->SendMessage(2185, 0, 0);
  CHqGrid* g = view->GetUnit()->GetGrid();
  ASSERT_GT(g->GetRowCount(), 0);
  view->UpdateWindow();
  const int bodyTop = g->GetBodyTop();
  // The mean row is on before the menu opens: its entry is checked.
  view->SendMessage(WM_COMMAND, 33744, 0);
  EXPECT_TRUE(g->IsStatRowOn(0));
  // The menu's update step, as a frame runs it: every entry enabled, the mean checked.
  for (UINT id = 33744; id <= 33749; ++id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, TRUE);
    EXPECT_TRUE(ui.m_bEnabled) << id;
    EXPECT_EQ(id == 33744 ? 1 : 0, ui.m_nCheck) << id;
  }
  const CRect corner = g->GetCornerRect();
  std::vector<std::pair<UINT, std::string>> items;
  std::vector<UINT> checked;
  POINT at{};
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
    at = info.pt;
    for (int i = 0; i < ::GetMenuItemCount(info.hMenu); ++i) {
      char text[64] = {};
      const UINT id = ::GetMenuItemID(info.hMenu, i);
      ::GetMenuStringA(info.hMenu, i, text, sizeof text, MF_BYPOSITION);
      items.emplace_back(id, text);
      if (::GetMenuState(info.hMenu, i, MF_BYPOSITION) & MF_CHECKED) checked.push_back(id);
    }
    return 33745u;   // 合計
  });
  // A click on a row opens nothing; the corner cell opens the menu below itself.
  view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(corner.left + 5, corner.bottom + 30));
  EXPECT_TRUE(items.empty());
  view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(corner.left + 2, corner.top + 2));
  QelTest::Pump();
  QelMenuTest::Reset();
  const std::vector<std::pair<UINT, std::string>> want = {
      {33744, ToTradStr("平均值")}, {33745, ToTradStr("合计")}, {33746, ToTradStr("最大值")},
      {33747, ToTradStr("最小值")}, {33748, ToTradStr("标准差")},   {0, ""},
      {33749, ToTradStr("统计设置")}};
  EXPECT_EQ(want, items);
  EXPECT_EQ(std::vector<UINT>{33744}, checked);
  POINT below{corner.left, corner.bottom};
  view->ClientToScreen(&below);
  EXPECT_EQ(below.x, at.x);
  EXPECT_EQ(below.y, at.y);
  // The chosen 合計 reached the view: two rows under the header now.
  EXPECT_TRUE(g->IsStatRowOn(1));
  view->UpdateWindow();
  EXPECT_EQ(bodyTop + 2 * g->GetRowH(), g->GetBodyTop());
  view->Invalidate(FALSE);
  QelTest::Pump();
  QelTest::RenderWindow(m_wnd->m_hWnd).save(QString::fromUtf8(QEL_PROGRAM_DIR "/../grid-view-stats.png"));
  // Both off again: the header alone.
  view->SendMessage(WM_COMMAND, 33744, 0);
  view->SendMessage(WM_COMMAND, 33745, 0);
  view->UpdateWindow();
  EXPECT_EQ(bodyTop, g->GetBodyTop());
}

// ---- The sectors behind the tabs and the start list ---------------------------------------------

class GridSectorTabsTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Load({Stock("000001", "平安银行", 0)}, {});
    WriteBytes(UserPath("hq_cache\\block_gn.dat"),
               MakeSectorTreeFile({{"银行", {"000001"}}, {"券商", {"000001"}}}));
    LoadServerSectors();
    std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
    std::strcpy(g_BlockCfg[0].Name, "甲");
    std::strcpy(g_BlockCfg[1].Name, "Abc");
    g_nBlockNum = 2;
  }
  void TearDown() override {
    g_nBlockNum = 0;
    std::remove(QelOsPath(UserPath("hq_cache\\block_gn.dat").c_str()).c_str());
    LoadServerSectors();
    g_GridTabs.clear();
    GridTest::TearDown();
  }
  static GridTabItem Tab(const char* name, int id) {
    GridTabItem t{};
    SetGridTabName(&t, name);
    t.message = 273;
    t.commandId = id;
    return t;
  }
  static int IdOf(const char* name) {
    for (const GridTabItem& t : g_GridTabs)
      if (std::strcmp(t.name, name) == 0) return t.commandId;
    return 0;
  }
};

TEST_F(GridSectorTabsTest, TabsAreBoundAgainToTheirSectorsByLabel) {
  g_GridTabs = {Tab("券商", 37301), Tab("旧概念", 37302), Tab("大盘", 37805), Tab("abc", 36901),
                Tab("丙", 36903), Tab("中小", 9004)};
  ASSERT_TRUE(SaveGridTab());
  RefreshGridTabBlocks();
  EXPECT_EQ(37302, IdOf("券商"));   // concept sector 1
  EXPECT_EQ(37300, IdOf("旧概念"));  // no concept sector of that name
  EXPECT_EQ(37805, IdOf("大盘"));    // no style sector at all: kept
  EXPECT_EQ(36902, IdOf("abc"));     // custom sector 1, its name in another case
  EXPECT_EQ(37300, IdOf("丙"));      // custom sector gone
  EXPECT_EQ(9004, IdOf("中小"));
  // A bare load keeps the stored concept id; only the full one binds it.
  g_GridTabs = {Tab("银行", 37305)};
  ASSERT_TRUE(SaveGridTab());
  LoadGridTab(FALSE);
  EXPECT_EQ(37305, IdOf("银行"));
  LoadGridTab(TRUE);
  EXPECT_EQ(37301, IdOf("银行"));
}

// After a connection the tabs are reloaded in full and the open views counted.
TEST_F(GridSectorTabsTest, ViewsAfterAConnectionReloadTheTabs) {
  g_GridTabs = {Tab("银行", 37305)};
  ASSERT_TRUE(SaveGridTab());
  g_GridTabs.clear();
  SetViewsAfterConnectHook(nullptr);
  EXPECT_EQ(0, RefreshViewsAfterConnect(1));
  EXPECT_TRUE(g_GridTabs.empty());
  InstallGridViewHooks();
  CGridView view;
  g_ViewManager.m_views.push_back(&view);
  const int views = RefreshViewsAfterConnect(1);
  g_ViewManager.m_views.clear();
  EXPECT_EQ(1, views);
  EXPECT_EQ(37301, IdOf("银行"));
}

TEST_F(GridSectorTabsTest, StartListWithinTheConceptSectors) {
  struct Case {
    int code, wantType, wantCode;
  } cases[] = {{701, -1, 701}, {800, -1, 701}, {1000, 6, -1}, {1300, 6, -1}};
  for (const Case& c : cases) {
    int type = -1, code = c.code;
    NormaliseGridStartList(&type, &code);
    EXPECT_EQ(c.wantType, type) << c.code;
    EXPECT_EQ(c.wantCode, code) << c.code;
  }
}

}  // namespace

// A colour-scheme change reaches the grid view's own recolour: its scroll bar takes the new grid
// background, which it keeps until it is told.
TEST_F(GridViewScreenTest, ASchemeChangeRecoloursTheUnitsScrollBar) {
  MakeOwnerWindow(800, 420);
  auto* view = new CGridView;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 420), m_wnd.get(),
                           0xE900, nullptr));
  view->SendMessage(2185, 0, 0);
  HQGRID_UNIT* unit = view->GetUnit();
  ASSERT_TRUE(unit && unit->m_pHScroll && unit->m_pHScroll->m_hWnd);
  ExpectRecolourReaches(view, unit->m_pHScroll->m_hWnd, kSlotGridBack);
}
