// Editing a user sector from the grid: the cursor security moved up, down and to the ends with
// the member file and the rows following, the refusals, deleting with and without marks, the
// unit's keys for these commands, and the grid unit made by the custom layout view's factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/sectorlist.h"
#include "app/util/appmsgbox.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "app/util/urlencode.h"
#include "info/helplaunch.h"
#include "info/openers/urlopen.h"
#include "sectors/blocks/systemsectors.h"
#include "app/editions.h"
#include "app/funchelp.h"
#include "datastore/basedata/extralists.h"
#include "app/rightsrecord.h"
#include "app/embui.h"
#include "comm/hostconnect.h"
#include "datastore/basedata/blockcfg.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hisdatacache.h"
#include "formula/selection/selectplan.h"
#include "tests/datastore/composite_fixture.h"
#include "grid/engine/gridrowmenu.h"
#include "grid/engine/gridview.h"
#include "grid/engine/hqgridunit.h"
#include "grid/paint/glhqunit.h"
#include "app/appdirs.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/menutest.h"
#include "platform/docview/winapp.h"
#include "platform/sys/profile.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wndimpl.h"
#include "sectors/blocks/customblocks.h"
#include "tests/common/resourcelib.h"
#include "units/frameservices.h"
#include "tests/grid/grid_fixture.h"
#include "toolkit/switchex.h"
#include "trade/optmodules.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/layoutfile.h"
#include "units/hostunit.h"
#include "units/unitmsg.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "datastore/classify/stockclass.h"

namespace {

using QelCtlTest::Press;
using QelCtlTest::Scope;

class GridRowOpsTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Load(MakeRows(0, 50), {});
    SetZxgUser("", false);
    SetCustomBlockReader(&GetCustomBlockGp);
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT) {
      boxes.push_back(text);   // the text as shown
      return answer;
    });
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    SetCustomBlockReader(nullptr);
    GridTest::TearDown();
  }
  // Security i of the store is "%06d" of i + 1 in Shenzhen.
  static std::string Key(int i) {
    char k[16];
    std::snprintf(k, sizeof k, "0%06d", i + 1);
    return k;
  }
  // My-stocks holding the first n securities in order, shown by the engine, 20 rows a page.
  void UseMyStocks(int n) {
    std::string text;
    std::vector<int> rows;
    for (int i = 0; i < n; ++i) {
      text += Key(i) + "\r\n";
      rows.push_back(i);
    }
    WriteBytes(UserPath("blocknew\\ZXG.blk"), text);
    g_HisDataCache.ClearLists();
    m_grid->StoreList(15, -1);
    UseRows(rows);
    m_grid->m_nPageRows = 20;
    m_grid->m_bPageMode = FALSE;
    m_grid->m_nTopRow = 0;
    m_grid->m_nCurRow = 0;
  }
  // The member file as security indices.
  std::vector<int> Members() {
    g_HisDataCache.ClearLists();
    int out[64];
    const int n = GetCustomBlockGp(0, out, 64, FALSE);
    return std::vector<int>(out, out + n);
  }
  static std::vector<int> Order(std::initializer_list<int> v) { return v; }
  std::vector<std::string> boxes;
  int answer = IDOK;
};

TEST_F(GridRowOpsTest, MovesUpAndDownWrapAtTheEndsAndFollowTheFile) {
  UseMyStocks(50);
  CHqGrid* g = m_grid.get();
  // Up on row 0: the security goes to row 49, the last page (rows 30..49) shows.
  g->MoveRowUp();
  EXPECT_EQ(49, g->GetCurRow());
  EXPECT_EQ(30, g->GetTopRow());
  EXPECT_EQ(0, g->GetRow(49));
  EXPECT_EQ(1, g->GetRow(0));
  EXPECT_EQ(Rows(), Members());
  // Down on the last row: back to row 0 and the first page, the first order again.
  g->MoveRowDown();
  EXPECT_EQ(0, g->GetCurRow());
  EXPECT_EQ(0, g->GetTopRow());
  EXPECT_EQ(0, g->GetRow(0));
  EXPECT_EQ(49, g->GetRow(49));
  EXPECT_EQ(Rows(), Members());

  // Inside the list two rows swap; at the page's bottom the page scrolls by one row, or by a page
  // in whole-page mode, and back up again.
  struct Case {
    BOOL pageMode, down;
    int top, cur, wantTop, wantCur;
  };
  const Case cases[] = {
      {FALSE, TRUE, 0, 5, 0, 6},    {FALSE, TRUE, 0, 19, 1, 20},  {TRUE, TRUE, 0, 19, 20, 20},
      {FALSE, FALSE, 0, 5, 0, 4},   {FALSE, FALSE, 20, 20, 19, 19}, {TRUE, FALSE, 20, 20, 0, 19},
      {FALSE, FALSE, 10, 3, 9, 9},   // a cursor above the page starts at the page's top row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page mode " + std::to_string(c.pageMode) + " from " + std::to_string(c.cur));
    UseMyStocks(50);
    g->m_bPageMode = c.pageMode;
    g->m_nTopRow = c.top;
    g->m_nCurRow = c.cur;
    const int moved = g->GetRow(std::max(c.cur, c.top));
    if (c.down) g->MoveRowDown();
    else g->MoveRowUp();
    EXPECT_EQ(c.wantTop, g->GetTopRow());
    EXPECT_EQ(c.wantCur, g->GetCurRow());
    EXPECT_EQ(moved, g->GetRow(c.wantCur));
    EXPECT_EQ(Rows(), Members());
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(GridRowOpsTest, MovesAreRefusedWhenSortedOrNotAUserSector) {
  UseMyStocks(5);
  m_grid->m_nCurRow = 2;
  m_grid->SetSortPos(3);
  m_grid->MoveRowUp();
  m_grid->MoveRowToEnd(TRUE);
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(std::string(ToTradStr("排序状态下,不能调整板块中品种的位置!")), boxes[0]);
  EXPECT_EQ(Order({0, 1, 2, 3, 4}), Rows());
  EXPECT_EQ(Order({0, 1, 2, 3, 4}), Members());
  // A market list is not edited, and says nothing.
  m_grid->SetSortPos(0);
  m_grid->StoreList(6, -1);
  m_grid->MoveRowDown();
  EXPECT_EQ(2u, boxes.size());
  EXPECT_EQ(2, m_grid->GetCurRow());
  EXPECT_EQ(Order({0, 1, 2, 3, 4}), Rows());
}

TEST_F(GridRowOpsTest, RowsReorderByMoveOrSwapAndToTheEnds) {
  struct Case {
    int a, b;
    BOOL swap, before;
    std::vector<int> want;
  };
  const Case cases[] = {
      {0, 3, FALSE, TRUE, {1, 2, 0, 3, 4}},  {0, 3, FALSE, FALSE, {1, 2, 3, 0, 4}},
      {4, 1, FALSE, TRUE, {0, 4, 1, 2, 3}},  {4, 1, FALSE, FALSE, {0, 1, 4, 2, 3}},
      {3, 4, TRUE, FALSE, {0, 1, 2, 4, 3}},  {0, 4, TRUE, FALSE, {1, 2, 3, 4, 0}},
      {4, 0, TRUE, FALSE, {4, 0, 1, 2, 3}},  {2, 2, TRUE, FALSE, {0, 1, 2, 3, 4}},
      {2, 7, FALSE, TRUE, {0, 1, 2, 3, 4}},   // b not in the list
  };
  for (const Case& c : cases) {
    UseMyStocks(5);
    m_grid->ReorderRows(c.a, c.b, c.swap, c.before);
    EXPECT_EQ(c.want, Rows()) << c.a << " " << c.b << " swap " << c.swap;
  }
  // The current security to the top, then to the bottom, in the rows and in the file.
  UseMyStocks(5);
  m_grid->m_nCurRow = 2;
  m_grid->MoveRowToEnd(TRUE);
  EXPECT_EQ(Order({2, 0, 1, 3, 4}), Rows());
  EXPECT_EQ(Rows(), Members());
  EXPECT_EQ(0, m_grid->GetCurRow());
  m_grid->MoveRowToEnd(FALSE);
  EXPECT_EQ(Order({0, 1, 3, 4, 2}), Rows());
  EXPECT_EQ(Rows(), Members());
}

TEST_F(GridRowOpsTest, DeletingWithoutMarksDropsTheCursorRowWithMarksAsksOnce) {
  UseMyStocks(5);
  m_grid->m_nCurRow = 4;
  EXPECT_EQ(0, m_grid->DeleteFromSector());   // the rows follow at once, no reload needed
  EXPECT_EQ(Order({0, 1, 2, 3}), Rows());
  EXPECT_EQ(3, m_grid->GetCurRow());
  EXPECT_EQ(Order({0, 1, 2, 3}), Members());
  EXPECT_TRUE(boxes.empty());

  // Three marked: one question; Cancel keeps them, OK deletes them and asks for a reload.
  m_grid->m_Selection = {{1, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 2, 2}, {1, 0, 3, 3}};
  answer = IDCANCEL;
  EXPECT_EQ(0, m_grid->DeleteFromSector());
  EXPECT_EQ(Order({0, 1, 2, 3}), Members());
  answer = IDOK;
  EXPECT_EQ(1, m_grid->DeleteFromSector());
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(std::string(ToTradStr("您确实想从当前板块中删除这些品种吗?")), boxes[1]);
  EXPECT_EQ(Order({1}), Members());

  // A market list loses nothing.
  m_grid->StoreList(6, -1);
  m_grid->m_nCurRow = 0;
  EXPECT_EQ(0, m_grid->DeleteFromSector());
  EXPECT_EQ(4, m_grid->GetRowCount());
}

class GridUnitRowKeysTest : public GridRowOpsTest {
 protected:
  // A layout view of 1000 x 600 on the owner window with the layout of pad\<name>.sp loaded;
  // null when it cannot be made or loaded.
  CComView2* LayoutView(const char* name) {
    auto* v = new CComView2;   // destroyed with its window
    if (!v->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), m_wnd.get(), 0xE901,
                   nullptr))
      return nullptr;
    v->m_nPadKind = 0;
    v->m_rcLayout.SetRect(0, 0, 1000, 600);
    v->Tree().SetLayoutRect(v->m_rcLayout);
    return v->LoadLayout(name) ? v : nullptr;
  }
  void TearDown() override {
    qelwnd::NoteKeyEvent(VK_SHIFT, false);
    m_unit.reset();
    if (m_ownerWnd && m_ownerWnd->m_hWnd) m_ownerWnd->DestroyWindow();
    m_ownerWnd.reset();
    GridRowOpsTest::TearDown();
  }
  // The unit on my-stocks of the first n securities in its own 800 × 600 window.
  CHqGrid* MakeMyStocksUnit(int n) {
    InitDrawing(0);
    UseMyStocks(n);
    return MakeUnitOnMyStocks();
  }
  // The unit on the my-stocks file as it stands, in its own 800 × 600 window.
  CHqGrid* MakeUnitOnMyStocks() {
    m_ownerWnd = std::make_unique<CGridOwnerWnd>();
    EXPECT_TRUE(m_ownerWnd->Make(800, 600));
    UnitCreateInfo info;
    info.pView = m_ownerWnd.get();
    info.nUnitType = kGridUnitType;
    m_unit = std::make_unique<HQGRID_UNIT>(&info);
    EXPECT_EQ(1, m_unit->Create(TRUE, m_ownerWnd.get(), CRect(0, 0, 800, 600), 0, 0));
    m_unit->ChangeList(-1, 15, FALSE, 0, TRUE, FALSE, TRUE);
    return m_unit->GetGrid();
  }
  std::unique_ptr<CGridOwnerWnd> m_ownerWnd;
  std::unique_ptr<HQGRID_UNIT> m_unit;
};

TEST_F(GridUnitRowKeysTest, ShiftArrowsMoveAndDeleteRemovesInMyStocks) {
  CHqGrid* g = MakeMyStocksUnit(6);
  ASSERT_EQ(6, g->GetRowCount());
  g->SetCurRow(1);
  const int second = g->GetRow(1);

  // Plain Down moves the cursor only; Shift+Down moves the security with it.
  m_unit->UnitProc(kUmKeyDown, VK_DOWN, 0);
  EXPECT_EQ(2, g->GetCurRow());
  EXPECT_EQ(second, g->GetRow(1));
  g->SetCurRow(1);
  qelwnd::NoteKeyEvent(VK_SHIFT, true);
  m_unit->UnitProc(kUmKeyDown, VK_DOWN, 0);
  EXPECT_EQ(2, g->GetCurRow());
  EXPECT_EQ(second, g->GetRow(2));
  m_unit->UnitProc(kUmKeyDown, VK_UP, 0);
  EXPECT_EQ(second, g->GetRow(1));
  qelwnd::NoteKeyEvent(VK_SHIFT, false);
  EXPECT_EQ(Order({0, 1, 2, 3, 4, 5}), Members());

  // Delete takes the cursor security out of the file and the rows.
  m_unit->UnitProc(kUmKeyDown, VK_DELETE, 0);
  EXPECT_EQ(Order({0, 2, 3, 4, 5}), Members());
  EXPECT_EQ(5, g->GetRowCount());
  EXPECT_EQ(2, g->GetRow(1));
}

// With the cloud host set, a left click at the end of a concept sector index's name opens the
// sector's page in the pop-up browser; elsewhere on the row, or for another index, nothing opens.
TEST_F(GridUnitRowKeysTest, AClickAtTheEndOfAConceptIndexNameOpensItsPage) {
  Load(MakeRows(0, 2), {Stock("880501", "锂电池", 1), Stock("880301", "煤炭", 1)});
  WriteBytes(m_root + "incon.dat", "#QelNHY\r\nT01|能源\r\n######\r\n");
  WriteBytes(UserPath("hq_cache\\qelzs.cfg"), "锂电池|880501|4|0|0|锂电池\r\n煤炭|880301|2|0|0|T01\r\n");
  CBlockCfgData cfg;
  CBlockCfgData* const previous = g_pBlockCfgData;
  g_pBlockCfgData = &cfg;
  cfg.LoadCategoryFiles();
  ASSERT_EQ(1, IsConceptBlockIndex("880501"));
  std::snprintf(g_szCloudTpAddress, sizeof g_szCloudTpAddress, "cloud.test:80");
  std::vector<std::pair<std::string, std::string>> opened;
  SetBrowserOpeners(nullptr, [&](HWND, const std::string& url, const std::string& title, int, int) {
    opened.emplace_back(url, title);
    return true;
  });
  InitDrawing(0);
  WriteBytes(UserPath("blocknew\\ZXG.blk"), "1880501\r\n1880301\r\n");
  g_HisDataCache.ClearLists();
  CHqGrid* g = MakeUnitOnMyStocks();
  ASSERT_EQ(2, g->GetRowCount());
  int w = 0;
  const int edge = g->GetUnitRect().left + g->GetColumnX(2, &w);
  const int row0 = g->GetUnitRect().top + g->GetBandH() + g->GetBodyTop() + 2;
  m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(edge - 30, row0));   // inside the name
  EXPECT_TRUE(opened.empty());
  m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(edge + 5, row0));
  ASSERT_EQ(1u, opened.size());
  // The name as the store holds it (converted for display at load).
  const std::string stored = g_pHqDataMgr->FindStockByCodeInMarket("880501", 1)->Name;
  const std::string name = UrlEncode(stored.c_str());
  EXPECT_EQ("http://cloud.test:80/site/f11/zs_bkhy.html?name=" + name + "&flag=1&ispc=1&qelmyietitle=" +
                name + "&qelmyiewidth=1020&qelmyieheight=700",
            opened[0].first);
  EXPECT_EQ(stored, opened[0].second);
  m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(edge + 5, row0 + g->GetRowH()));   // an industry index
  EXPECT_EQ(1u, opened.size());
  SetBrowserOpeners(nullptr, nullptr);
  g_szCloudTpAddress[0] = 0;
  g_pBlockCfgData = previous;
}

// The help spots: the header's corner shows the column help of the list (the Hong Kong warrant
// lists their own), the band's spot the list's help.
TEST_F(GridUnitRowKeysTest, TheHelpSpotsShowTheirSections) {
  WriteBytes(m_root + "ihelp.dat",
             "#FUNC_ABCol\r\ncolumns\r\n#FUNC_HKQZZBHelp\r\nwarrants\r\n#FUNC_JcPool\r\npool\r\n##\r\n");
  HINSTANCE previous = AfxGetResourceHandle();
  ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError();   // the help dialog's template
  CHqGrid* g = MakeMyStocksUnit(2);
  const CRect unit = g->GetUnitRect();
  const CPoint header(unit.left + 200, unit.top + g->GetBandH() + 3), band(unit.left + 400, header.y);
  std::vector<std::string> captions;
  Scope scope;
  scope.AnswerDialog(CHelpTextDlg::IDD, [&](CWnd* dlg) {
    CString text;
    dlg->GetWindowText(text);
    captions.push_back(std::string(text));
    Press(dlg, IDOK);
  });
  auto click = [&](CPoint p) { m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y)); };
  click(header);   // no spot laid out: nothing
  EXPECT_TRUE(captions.empty());
  g->m_rcHeaderHelp = CRect(header.x - 3, header.y - 3, header.x + 12, header.y + 12);
  g->m_rcBandHelp = CRect(band.x - 3, band.y - 3, band.x + 20, band.y + 12);
  g->m_nColSet = 0;
  g->m_nColSetKind = 1;
  click(header);
  g->m_nColSetKind = 2;
  g->StoreList(82, -1);
  click(header);
  g->StoreList(23, -1);
  click(band);
  EXPECT_EQ((std::vector<std::string>{ToTradStr("常规行情栏目 帮助说明"), ToTradStr("港股权证栏目 帮助说明"),
                                      ToTradStr("即时决策 帮助说明")}),
            captions);
  AfxSetResourceHandle(previous);
}

// A double click opens the cursor security only below the header.
TEST_F(GridUnitRowKeysTest, ADoubleClickOpensOnlyBelowTheHeader) {
  CHqGrid* g = MakeMyStocksUnit(6);
  ASSERT_EQ(6, g->GetRowCount());
  const int rowTop = g->GetUnitRect().top + g->GetBandH() + g->GetBodyTop();
  BOOL pair = TRUE;
  EXPECT_FALSE(g->OnDblClick(40, rowTop - 2, &pair));   // the header
  EXPECT_FALSE(pair);
  m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(40, rowTop + g->GetRowH() * 2 + 2));
  EXPECT_EQ(2, g->GetCurRow());
  EXPECT_TRUE(g->OnDblClick(40, rowTop + g->GetRowH() * 2 + 2, &pair));
  EXPECT_FALSE(pair);   // no dual-listing columns in this list
  // An empty list has no cursor security.
  m_unit->ChangeList(-1, 16, FALSE, 0, TRUE, FALSE, TRUE);
  ASSERT_EQ(0, g->GetRowCount());
  EXPECT_FALSE(g->OnDblClick(40, rowTop + 2, &pair));
}

TEST_F(GridUnitRowKeysTest, TheLayoutViewsFactoryMakesTheGridUnit) {
  InitDrawing(0);
  MakeOwnerWindow(800, 600);
  auto* view = new CComView2;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600),
                           m_wnd.get(), 0xE901, nullptr));
  CUnitBase* slot = nullptr;
  view->CreateUnit(-1, 8, 801, 3, slot);
  EXPECT_EQ(nullptr, slot);   // no maker installed: the slot stays empty
  InstallGridViewHooks();
  view->CreateUnit(-1, 8, 801, 3, slot);
  auto* unit = dynamic_cast<HQGRID_UNIT*>(slot);
  ASSERT_NE(nullptr, unit);
  EXPECT_TRUE(unit->m_bInComposite);
  EXPECT_FALSE(unit->m_bStandalone);
  EXPECT_EQ(3, unit->GetGrid()->GetUnitNo());
  delete slot;
  slot = nullptr;
  SetGridUnitMaker(nullptr);

  // The chart types through the chart maker the program installs: intraday, K-line, quote panel,
  // the compact panel and the multi-security styles by their kinds; the K-line alone gets the
  // view's bar widths.
  static std::vector<int> made;
  made.clear();
  static std::vector<bool> widths;
  widths.clear();
  SetChartUnitMaker([](int make, UnitCreateInfo& info, float* barWidths) -> CUnitBase* {
    made.push_back(make);
    widths.push_back(barWidths != nullptr);
    return new CEmptyUnit(&info);
  });
  const struct {
    int type, style, kind;
  } charts[] = {{0, 0, kMakeZst}, {1, 0, kMakeFxt}, {2, 0, kMakeHq}, {16, 0, kMakeLowHq},
                {0, 63, kMakeZstMulti}, {1, 121, kMakeFxtMulti}, {6, 0, kMakeCdp},
                {30, 0, kMakeHq10}};
  for (const auto& c : charts) {
    made.clear();
    view->CreateUnit(-1, c.type, c.style, 0, slot);
    EXPECT_EQ(c.kind >= 0, slot != nullptr) << c.type << " " << c.style;
    EXPECT_EQ(c.kind >= 0 ? std::vector<int>{c.kind} : std::vector<int>{}, made) << c.type;
    EXPECT_EQ(std::vector<bool>{c.type == 1}, widths) << c.type;
    widths.clear();
    delete slot;
    slot = nullptr;
  }
  SetChartUnitMaker(nullptr);
}

}  // namespace

namespace {

// The row menu: a right click on a row moves the cursor there and opens menu 181's first submenu
// for the main window, its "加入到自選股" reaching 32793 and its sector submenu listing the custom
// and server sectors; a grouping tab bar leaves the category submenus out.
TEST_F(GridUnitRowKeysTest, ARightClickOpensTheRowMenuWithTheSectors) {
  HINSTANCE previous = AfxGetResourceHandle();
  ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError();
  InitDrawing(0);
  UseMyStocks(6);
  std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
  std::strcpy(g_BlockCfg[0].Name, "甲");
  std::strcpy(g_BlockCfg[0].Stem, "BKA");
  g_nBlockNum = 1;
  m_ownerWnd = std::make_unique<CGridOwnerWnd>();
  ASSERT_TRUE(m_ownerWnd->Make(800, 600));
  UnitCreateInfo info;
  info.pView = m_ownerWnd.get();
  info.nUnitType = kGridUnitType;
  m_unit = std::make_unique<HQGRID_UNIT>(&info);
  ASSERT_EQ(1, m_unit->Create(TRUE, m_ownerWnd.get(), CRect(0, 0, 800, 600), 0, 0));
  m_unit->ChangeList(-1, 15, FALSE, 0, TRUE, FALSE, TRUE);
  CHqGrid* g = m_unit->GetGrid();
  ASSERT_EQ(6, g->GetRowCount());
  const int y = g->GetUnitRect().top + g->GetBandH() + g->GetBodyTop() + g->GetRowH() * 3 + 2;

  QelMenuTest::Reset();
  std::vector<std::string> top, sectorKinds, custom;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& t) -> UINT {
    CMenu* m = CMenu::FromHandle(t.hMenu);
    for (UINT i = 0; i < m->GetMenuItemCount(); ++i) {
      CString s;
      m->GetMenuString(i, s, MF_BYPOSITION);
      top.emplace_back((LPCSTR)s);
    }
    if (CMenu* sectors = m->GetSubMenu(5)) {
      for (UINT i = 0; i < sectors->GetMenuItemCount(); ++i) {
        CString s;
        sectors->GetMenuString(i, s, MF_BYPOSITION);
        sectorKinds.emplace_back((LPCSTR)s);
      }
      if (CMenu* c = sectors->GetSubMenu(0)) {
        CString s;
        c->GetMenuString(0, s, MF_BYPOSITION);
        custom.emplace_back((LPCSTR)s);
        EXPECT_EQ(36901u, c->GetMenuItemID(0));
      }
    }
    return 32793;
  });
  m_unit->UnitProc(WM_RBUTTONUP, 0, MAKELPARAM(40, y));
  EXPECT_EQ(3, g->GetCurRow());
  ASSERT_EQ(1u, QelMenuTest::Records().size());
  EXPECT_EQ(32793u, QelMenuTest::Records()[0].chosen);
  ASSERT_GE(top.size(), 6u);
  EXPECT_EQ(ToTradStr("打开"), top[0]);
  EXPECT_EQ(ToTradStr("板块分类"), top[5]);
  EXPECT_NE(std::find(top.begin(), top.end(), std::string(ToTradStr("加入到自选股")) + "\tAlt+Z"),
            top.end());
  ASSERT_FALSE(sectorKinds.empty());
  EXPECT_EQ(ToTradStr("自定义板块"), sectorKinds[0]);
  EXPECT_EQ(std::vector<std::string>{ToTradStr("甲")}, custom);

  // The grouping tab bar: the five category items go.
  CMenu grouped;
  ASSERT_TRUE(BuildGridRowMenu(&grouped, TRUE));
  EXPECT_EQ(top.size() - 5, grouped.GetMenuItemCount());
  CString fifth;
  grouped.GetMenuString(4, fifth, MF_BYPOSITION);
  EXPECT_EQ(ToTradStr("行情/财务栏目切换") + std::string("\tTAB"), std::string((LPCSTR)fifth));
  QelMenuTest::Reset();
  g_nBlockNum = 0;
  AfxSetResourceHandle(previous);
}

// The sector submenu ends with the Hong Kong and US sectors and industries, each pair behind its
// market switch; their commands are the sector codes' (30001, 30201, 30301, 30501 up).
TEST_F(GridRowOpsTest, TheSectorMenuListsHongKongAndUsSectorsBehindTheirSwitches) {
  WriteBytes(UserPath("hq_cache\\hkblock.dat"), "#蓝筹股\r\n00700\r\n#红筹股\r\n00005\r\n");
  WriteBytes(UserPath("hq_cache\\mgblock.dat"), "#科技股\r\nAAPL\r\n");
  WriteBytes(m_root + "incon.dat",
             "#HKHY\r\nHK01|资讯科技\r\n######\r\n#MGHY\r\n45|科技\r\n######\r\n");
  const int hk = g_HasHKMarket, us = g_HasUSMarket;
  CBlockCfgData* const previous = g_pBlockCfgData;
  CBlockCfgData cfg;
  g_pBlockCfgData = &cfg;
  auto submenus = [] {
    CMenu m;
    m.CreatePopupMenu();
    FillGridSectorMenu(&m);
    std::vector<std::pair<std::string, std::vector<UINT>>> out;
    for (int i = 0; i < (int)m.GetMenuItemCount(); ++i) {
      CMenu* sub = m.GetSubMenu(i);
      if (!sub) continue;
      CString title;
      m.GetMenuString((UINT)i, title, MF_BYPOSITION);
      std::vector<UINT> ids;
      for (UINT k = 0; k < sub->GetMenuItemCount(); ++k) ids.push_back(sub->GetMenuItemID((int)k));
      if (ids.front() >= 30001 && ids.front() < 31100) out.emplace_back((LPCSTR)title, ids);
    }
    return out;
  };
  g_HasHKMarket = g_HasUSMarket = 1;
  cfg.LoadCategoryFiles();
  cfg.LoadHkUsBlocks();
  const std::vector<std::pair<std::string, std::vector<UINT>>> want = {
      {ToTradStr("港股板块"), {30001, 30002}}, {ToTradStr("港股行业"), {30201}},
      {ToTradStr("美股板块"), {30301}},        {ToTradStr("美股行业"), {30501}}};
  EXPECT_EQ(want, submenus());
  g_HasHKMarket = g_HasUSMarket = 0;
  EXPECT_TRUE(submenus().empty());
  g_pBlockCfgData = previous;
  g_HasHKMarket = hk;
  g_HasUSMarket = us;
}

// The global categories follow their switch and the server's groups: without groups the switch
// adds nothing, not even the separator.
TEST_F(GridRowOpsTest, TheGlobalCategoriesNeedTheServersGroups) {
  auto count = [] {
    CMenu m;
    m.CreatePopupMenu();
    FillGridSectorMenu(&m);
    return m.GetMenuItemCount();
  };
  const UINT without = count();
  g_bGlobalCategories = 1;
  EXPECT_EQ(0, GetServerGroupCount());
  EXPECT_EQ(without, count());
  g_bGlobalCategories = 0;
}

// The local composite indices: the "组合板块" submenu of the row menu's sectors and the drop-down
// of tab kind -2, ids 35501 up; without composites neither.
TEST_F(GridRowOpsTest, TheLocalCompositesFillTheirSectorSubmenuAndDropDown) {
  std::filesystem::create_directories(m_root + "K0002/lc");
  CLocalStkMng mng;
  ScopedLocalStkMng installed(&mng);
  mng.LoadAll(TRUE);
  auto compositeIds = [] {
    CMenu m;
    m.CreatePopupMenu();
    FillGridSectorMenu(&m);
    std::vector<UINT> ids;
    for (int i = 0; i < (int)m.GetMenuItemCount(); ++i) {
      CString title;
      m.GetMenuString((UINT)i, title, MF_BYPOSITION);
      CMenu* sub = m.GetSubMenu(i);
      if (sub && std::string((LPCSTR)title) == ToTradStr("组合板块"))
        for (UINT k = 0; k < sub->GetMenuItemCount(); ++k) ids.push_back(sub->GetMenuItemID((int)k));
    }
    return ids;
  };
  CMenu none;
  EXPECT_FALSE(BuildTabDropMenu(&none, -2));
  EXPECT_TRUE(compositeIds().empty());
  ASSERT_EQ(1, AddTestComposite(mng, "393001", "组合一"));
  ASSERT_EQ(1, AddTestComposite(mng, "393002", "组合二"));
  EXPECT_EQ((std::vector<UINT>{35501, 35502}), compositeIds());
  CMenu drop;
  ASSERT_TRUE(BuildTabDropMenu(&drop, -2));
  ASSERT_EQ(2u, drop.GetMenuItemCount());
  CString second;
  drop.GetMenuString(1, second, MF_BYPOSITION);
  EXPECT_EQ(ToTradStr("组合二"), std::string((LPCSTR)second));
  EXPECT_EQ(35502u, drop.GetMenuItemID(1));
}

// The automatic selection's drop-downs: the plans' sectors with the run commands, or in the
// strategy edition the pool sectors that exist, 9008 + their pool position.
TEST_F(GridRowOpsTest, TheStrategyDropDownsListThePlansAndPoolSectors) {
  const int edition = g_TolvaneXG, all = UserSettings.AutoXGCalcAll, blocks = g_nBlockNum;
  const BlockCfgEntry saved[2] = {g_BlockCfg[0], g_BlockCfg[1]};
  std::snprintf(g_BlockCfg[0].Name, sizeof g_BlockCfg[0].Name, "%s", "机会二");
  std::snprintf(g_BlockCfg[1].Name, sizeof g_BlockCfg[1].Name, "%s", "强中选强");
  g_nBlockNum = 2;
  SelectPlanInfo plan;
  plan.sector = "强中选强";
  FastXgPlan rec{};
  WriteSelectPlan(plan, &rec);
  g_FastXgPlans.assign(1, rec);
  auto ids = [](int code) {
    CMenu m;
    std::vector<UINT> out;
    if (!BuildTabDropMenu(&m, code)) return out;
    for (UINT k = 0; k < m.GetMenuItemCount(); ++k) out.push_back(m.GetMenuItemID((int)k));
    return out;
  };
  g_TolvaneXG = 0;
  UserSettings.AutoXGCalcAll = 1;
  EXPECT_EQ((std::vector<UINT>{9005, 9004, 0, 36902}), ids(-111));
  UserSettings.AutoXGCalcAll = 0;
  EXPECT_EQ((std::vector<UINT>{9004, 0, 36902}), ids(-111));
  EXPECT_TRUE(ids(-113).empty());
  g_TolvaneXG = 1;
  EXPECT_EQ((std::vector<UINT>{9009, 9014, 0, 9005}), ids(-111));
  EXPECT_EQ((std::vector<UINT>{36902}), ids(-112));
  EXPECT_EQ((std::vector<UINT>{36901}), ids(-113));
  EXPECT_TRUE(ids(-114).empty());
  g_FastXgPlans.clear();
  g_BlockCfg[0] = saved[0];
  g_BlockCfg[1] = saved[1];
  g_nBlockNum = blocks;
  g_TolvaneXG = edition;
  UserSettings.AutoXGCalcAll = all;
}

// The shared pop-ups of the tab drop-downs: bond types and markets, the futures products of the
// futures markets only, and an extended-market group with its markets' extra pop-ups.
TEST_F(GridRowOpsTest, TheProductBondAndMarketGroupDropDowns) {
  auto items = [](int code) {
    CMenu m;
    std::vector<std::pair<UINT, std::string>> out;
    if (!BuildTabDropMenu(&m, code)) return out;
    for (UINT k = 0; k < m.GetMenuItemCount(); ++k) {
      CString text;
      m.GetMenuString(k, text, MF_BYPOSITION);
      out.emplace_back(m.GetSubMenu((int)k) ? 1u : m.GetMenuItemID((int)k), std::string((LPCSTR)text));
    }
    return out;
  };
  const auto bonds = items(-101);
  ASSERT_EQ(16u, bonds.size());
  EXPECT_EQ(30901u, bonds[0].first);
  EXPECT_EQ(ToTradStr("国债"), bonds[0].second);
  EXPECT_EQ(31006u, items(-102).back().first);

  CExtraDataLists* savedLists = g_pExtraDataLists;
  CExtraDataLists lists;
  g_pExtraDataLists = &lists;
  auto product = [](const char* code, const char* name, short market) {
    FuturesProduct p{};
    std::snprintf(p.Code, sizeof p.Code, "%s", code);
    std::snprintf(p.Name, sizeof p.Name, "%s", name);
    p.nMarket = market;
    return p;
  };
  lists.Products() = {product("IF", "沪深300", 47), product("510050", "50ETF", 8), product("CU", "沪铜", 30)};
  const auto futures = items(-100);
  ASSERT_EQ(2u, futures.size());
  EXPECT_EQ(30601u, futures[0].first);
  EXPECT_EQ(30603u, futures[1].first);   // the entry number, the option product passed over
  EXPECT_EQ(ToTradStr("沪铜\tCU"), futures[1].second);

  const int groups = g_nGuiMarketNum, right = g_UserRight.bHKRight;
  const GuiMarketGroup saved = g_GuiMarkets[0];
  GuiMarketGroup g{};
  std::snprintf(g.Name, sizeof g.Name, "%s", "组");
  const short markets[] = {30, 70, 32, 99};
  const char* names[] = {"期货", "x", "权证", "债券"};
  for (int k = 0; k < 4; ++k) {
    g.Market[k] = markets[k];
    std::snprintf(g.DispName[k], sizeof g.DispName[k], "%s", names[k]);
  }
  g_GuiMarkets[0] = g;
  g_nGuiMarketNum = 1;
  g_UserRight.bHKRight = 0;
  const std::vector<std::pair<UINT, std::string>> want = {
      {9330, ToTradStr("期货\t.630")}, {1, ToTradStr("期货品种")}, {9332, ToTradStr("权证\t.632")},
      {9399, ToTradStr("债券\t.699")}, {1, ToTradStr("债券类型")}, {1, ToTradStr("债券市场")}};
  EXPECT_EQ(want, items(-10));
  g_UserRight.bHKRight = 1;   // with the Hong Kong right market 32 is the warrants' pop-up
  const auto withRight = items(-10);
  ASSERT_EQ(6u, withRight.size());
  EXPECT_EQ(ToTradStr("香港权证分类"), withRight[2].second);
  EXPECT_TRUE(items(-11).empty());   // no such group
  g_GuiMarkets[0] = saved;
  g_nGuiMarketNum = groups;
  g_UserRight.bHKRight = right;
  g_pExtraDataLists = savedLists;
}

// With the extended markets the category submenu lists every configured market of the groups
// (not 70) with its list command and its ".6xx" code, in two columns, market 8 followed by the
// option items; the composite-ranking submenu gets the rankings (3050 + m) once the host is in.
TEST_F(GridRowOpsTest, TheExtendedMarketsJoinTheCategoryAndRankingSubmenus) {
  ASSERT_TRUE(UseTestResourceLibrary());
  const int ds = g_HasDS, qq = g_HasQQMarket, groups = g_nGuiMarketNum;
  const int online = g_bHostOnline[kExtHost];
  const GuiMarketGroup saved0 = g_GuiMarkets[0], saved1 = g_GuiMarkets[1];
  g_GuiMarkets[0] = GuiMarketGroup{};
  g_GuiMarkets[1] = GuiMarketGroup{};
  g_GuiMarkets[0].Market[0] = 30;
  std::strcpy(g_GuiMarkets[0].DispName[0], "上海期货");
  g_GuiMarkets[0].Market[1] = 70;
  g_GuiMarkets[0].Market[2] = 47;
  std::strcpy(g_GuiMarkets[0].DispName[2], "中金期货");
  g_GuiMarkets[1].Market[0] = 8;
  std::strcpy(g_GuiMarkets[1].DispName[0], "上海期权");
  g_nGuiMarketNum = 2;
  g_HasQQMarket = 1;
  auto items = [](CMenu* m) {
    std::vector<std::pair<UINT, std::string>> out;
    for (UINT i = 0; i < m->GetMenuItemCount(); ++i) {
      CString t;
      m->GetMenuString(i, t, MF_BYPOSITION);
      out.emplace_back(m->GetMenuItemID((int)i), (LPCSTR)t);
    }
    return out;
  };
  for (int online2 : {0, 1}) {
    g_HasDS = 1;
    g_bHostOnline[kExtHost] = online2;
    CMenu menu;
    ASSERT_TRUE(BuildGridRowMenu(&menu, FALSE));
    CMenu* categories = menu.GetSubMenu(4);
    ASSERT_NE(nullptr, categories);
    const std::vector<std::pair<UINT, std::string>> want = {
        {9330, ToTradStr("上海期货\t.630")}, {9347, ToTradStr("中金期货\t.647")},
        {9308, ToTradStr("上海期权\t.608")}, {9270, ToTradStr("期权Ｔ型报价")},
        {9271, ToTradStr("期权标的品种")}};
    EXPECT_EQ(want, items(categories));
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfo(categories->GetSafeHmenu(), 2, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_MENUBARBREAK);
    const std::vector<std::pair<UINT, std::string>> ranking = items(menu.GetSubMenu(7));
    const bool hasRanking = std::find(ranking.begin(), ranking.end(),
                                      std::pair<UINT, std::string>{3058, ToTradStr("上海期权\t808")}) !=
                            ranking.end();
    EXPECT_EQ(online2 == 1, hasRanking);
  }
  g_HasDS = ds;
  g_HasQQMarket = qq;
  g_nGuiMarketNum = groups;
  g_bHostOnline[kExtHost] = online;
  g_GuiMarkets[0] = saved0;
  g_GuiMarkets[1] = saved1;
}

// The quick-trade items stand at the top of the row menu, buy above sell, over a separator; a
// security that cannot be traded quickly gets none. A security a trading module takes as a flash
// order gets the flash order alone: markets 8 and 9 and 63 with the trading host's lightning order.
TEST(GridRowTradeItems, QuickTradeItemsByEditionAndMarket) {
  const BYTE qswt = g_QSWTVersion;
  const int dzType = g_DZVerType;
  const ModuleEntryPointers entry = g_ModuleEntry;
  struct Case {
    BYTE qswt;
    int dzType;
    bool host;   // the trading host built in, with its lightning order and the quick-order gate
    short market;
    const char* code;
    std::vector<UINT> ids;   // top to bottom, 0 the separator
    const char* first;       // the text of the first item, or null
  };
  const Case cases[] = {
      {1, 0, false, 0, "000002", {5091, 5111, 0}, "闪电买入\t21"},   // the broker's own order program
      {1, 0, false, 1, "000001", {}, nullptr},                      // an index is never traded
      {0, 1, false, 51, "AG01", {5091, 5111, 5070, 0}, nullptr},    // the bulk-commodity quick pair
      {0, 0, false, 0, "000002", {}, nullptr},                      // no quick-order route
      {0, 0, false, 63, "T0001", {}, nullptr},                      // no trading host
      {0, 0, true, 0, "000002", {5091, 5111, 0}, "闪电买入\t21"},    // the trading host takes it
      {0, 0, true, 1, "000001", {}, nullptr},                       // still no index
      {0, 0, true, 63, "T0001", {4835}, "闪电下单"},
      {0, 0, true, 8, "10009001", {4835}, "闪电下单\t28"},
  };
  for (const Case& c : cases) {
    g_QSWTVersion = c.qswt;
    g_DZVerType = c.dzType;
    g_ModuleEntry = entry;
    SetQuickOrderGate(nullptr);
    if (c.host) {
      g_ModuleEntry.tcInitialised = TRUE;
      g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return 0; };
      g_ModuleEntry.pJelk_TradeFunc = [](int, const char*, const char*, const char*) { return 1; };
      SetQuickOrderGate(&TradingTakesQuickOrders);
    }
    StockInfo s{};
    s.nMarket = c.market;
    std::strcpy(s.Code, c.code);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 32790, "own");
    AddGridRowTradeItems(&menu, &s);
    std::vector<UINT> ids;
    for (UINT i = 0; i + 1 < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(i));
    EXPECT_EQ(c.ids, ids) << c.market << " " << c.code;
    EXPECT_EQ(32790u, menu.GetMenuItemID(menu.GetMenuItemCount() - 1));
    if (c.first) {
      CString text;
      menu.GetMenuString(0, text, MF_BYPOSITION);
      EXPECT_EQ(ToTradStr(c.first), std::string((LPCSTR)text)) << c.market;
    }
  }
  SetQuickOrderGate(nullptr);
  g_ModuleEntry = entry;
  g_QSWTVersion = qswt;
  g_DZVerType = dzType;
}

// A layout's grid with WhichGUI names its extended-market group on the category bar (with the
// extended markets), and a category page of the sub-style fills the bar for that page.
TEST_F(GridUnitRowKeysTest, TheLayoutsGridTakesItsExtendedGroupAndCategoryPage) {
  InitDrawing(0);
  MakeOwnerWindow(1000, 600);
  InstallGridViewHooks();
  const int ds = g_HasDS;
  g_HasDS = 1;
  WriteBytes(UserPath("pad\\groups.sp"),
             "[DEAFULTGP]\r\nUnitNum=2\r\n"
             "[STEP0]\r\nUnitType=HQGRID_UNIT\r\nShowGpNo=1\r\nGPType=6\r\nBlockFlag=-1\r\nWhichGUI=2\r\n"
             "[STEP1]\r\nUnitType=HQGRID_UNIT\r\nUnitStyle=HQGRID_SZAG\r\nShowGpNo=1\r\nGPType=2\r\nBlockFlag=-1\r\n");
  CComView2* v = LayoutView("groups");
  ASSERT_NE(nullptr, v);
  auto* first = dynamic_cast<HQGRID_UNIT*>(v->GetUnit(0));
  auto* second = dynamic_cast<HQGRID_UNIT*>(v->GetUnit(1));
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(std::string(ToTradStr("欧洲股指")), first->m_pGroupTabs->GetItem(0)->label);
  EXPECT_EQ(39402u, first->m_pGroupTabs->GetItem(0)->command);
  // HQGRID_SZAG (818): the single tab of argument 18.
  ASSERT_EQ(1, second->m_pGroupTabs->GetItemCount());
  EXPECT_EQ(std::string(ToTradStr("深Ａ")), second->m_pGroupTabs->GetItem(0)->label);
  EXPECT_EQ(2, second->m_nTabBarMode);
  g_HasDS = ds;
}

// The related list's double-click flag of a layout reaches the list, and the view's command
// flips it in the view and in the list.
TEST_F(GridUnitRowKeysTest, TheRelatedListKeepsTheLayoutsDoubleClickFlag) {
  InitDrawing(0);
  MakeOwnerWindow(1000, 600);
  InstallGridViewHooks();
  WriteBytes(UserPath("pad\\related.sp"),
             "[DEAFULTGP]\r\nUnitNum=1\r\n[STEP0]\r\nUnitType=GLHQ_UNIT\r\nGlhqToZst=1\r\n");
  CComView2* v = LayoutView("related");
  ASSERT_NE(nullptr, v);
  ASSERT_EQ(22, v->m_nUnitType[0]);
  auto* list = dynamic_cast<GLHQ_UNIT*>(v->GetUnit(0));
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(1, list->GetGlhqToZst());
  v->m_nActiveUnit = 0;
  for (int want : {0, 1}) {
    v->OnEditCommand(33660);
    EXPECT_EQ(want, v->m_nGlhqToZst[0]);
    EXPECT_EQ(want, list->GetGlhqToZst());
  }
}

// A layout with a quote grid of my-stocks and a chart of its group: the grid answers the view's
// list, current security and paging, and the saved layout keeps the list the grid shows.
TEST_F(GridUnitRowKeysTest, TheLayoutViewAsksItsGridForListCurrentAndNext) {
  InitDrawing(0);
  UseMyStocks(6);
  MakeOwnerWindow(1000, 600);
  InstallGridViewHooks();
  WriteBytes(UserPath("pad\\grid.sp"),
             "[DEAFULTGP]\r\nUnitNum=2\r\n"
             "[STEP0]\r\nUnitType=HQGRID_UNIT\r\nShowGpNo=1\r\nGPType=6\r\nBlockFlag=-1\r\n"
             "[STEP1]\r\nUnitType=F10_UNIT\r\nShowGpNo=1\r\n");
  CComView2* v = LayoutView("grid");
  ASSERT_NE(nullptr, v);
  ASSERT_EQ(2, v->GetUnitCount());
  ASSERT_EQ(8, v->m_nUnitType[0]);
  auto* grid = dynamic_cast<HQGRID_UNIT*>(v->GetUnit(0));
  ASSERT_NE(nullptr, grid);
  grid->ChangeList(-1, 15, FALSE, 0, TRUE, FALSE, TRUE);
  CHqGrid* g = grid->GetGrid();
  ASSERT_EQ(6, g->GetRowCount());
  g->SetCurRow(2);

  // The grid active: its rows and its cursor row's security.
  v->m_nActiveUnit = 0;
  int list[16];
  ASSERT_EQ(6, v->GetGridList(list, 16));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g->GetRow(i), list[i]);
  EXPECT_EQ(3, v->GetGridList(list, 3));
  EXPECT_EQ(grid, v->GetGridObject());
  EXPECT_EQ(g->GetRow(2), v->GetCurrentSecurity());

  // The chart active: no grid of its own; paging steps the grid's rows, wrapping at both ends.
  v->m_nActiveUnit = 1;
  EXPECT_EQ(0, v->GetGridList(list, 16));
  EXPECT_EQ(nullptr, v->GetGridObject());
  v->m_nGroupSource[0] = 0;
  EXPECT_EQ(g->GetRow(3), v->NextListSecurity(g->GetRow(2), 1));
  EXPECT_EQ(g->GetRow(0), v->NextListSecurity(g->GetRow(5), 1));
  EXPECT_EQ(g->GetRow(5), v->NextListSecurity(g->GetRow(0), 0));

  // The saved layout names the list the grid shows (my-stocks), not the one it was opened with.
  v->SaveLayout(0);
  QelFlushProfileCache();
  const std::string file = std::string(g_UserDir) + "pad\\grid.sp";
  EXPECT_EQ(15, GetProfileIntKey(file.c_str(), "STEP0", "GPType", 0));
  SetGridUnitMaker(nullptr);
}

// The unit on my-stocks of n securities in its own window, with one custom sector "板块A"
// (file BKA.blk) holding the securities given.
class GridMouseTest : public GridUnitRowKeysTest {
 protected:
  void SetUp() override {
    GridUnitRowKeysTest::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());   // the dialog templates
    m_blocksBefore = g_nBlockNum;
    g_nBlockNum = 1;
    std::memset(&g_BlockCfg[0], 0, sizeof g_BlockCfg[0]);
    std::strcpy(g_BlockCfg[0].Name, "板块A");
    std::strcpy(g_BlockCfg[0].Stem, "BKA");
    CAddToBlockDlg::s_nLastAddRow = 0;
    CGpInBlocksDlg::s_bFirstTicked = FALSE;
  }
  void TearDown() override {
    g_nBlockNum = m_blocksBefore;
    GridUnitRowKeysTest::TearDown();
  }
  CHqGrid* MakeUnit(int n, std::initializer_list<int> inSector) {
    std::string text;
    for (int i : inSector) text += Key(i) + "\r\n";
    WriteBytes(UserPath("blocknew\\BKA.blk"), text);
    CHqGrid* g = MakeMyStocksUnit(n);
    CClientDC dc(m_ownerWnd.get());
    g->PaintGrid(&dc, TRUE);
    return g;
  }
  // A click at the middle of the page's row r (keys: MK_ flags).
  void Click(UINT message, int r, UINT keys) {
    CHqGrid* g = m_unit->GetGrid();
    const CRect& rc = g->GetUnitRect();
    const int y = rc.top + g->GetBandH() + g->GetBodyTop() + r * g->GetRowH() + g->GetRowH() / 2;
    m_unit->UnitProc(message, keys, MAKELPARAM(rc.left + 200, y));
  }
  std::vector<int> Sector() {
    g_HisDataCache.ClearLists();
    int out[64];
    const int n = GetCustomBlockGp(2, out, 64, FALSE);
    return std::vector<int>(out, out + n);
  }
  int m_blocksBefore = 0;
};

TEST_F(GridMouseTest, CtrlAndShiftClicksMarkRowsThatTheSectorChooserAdds) {
  CHqGrid* g = MakeUnit(10, {});
  ASSERT_EQ(10, g->GetRowCount());
  Click(WM_LBUTTONDOWN, 3, 0);
  EXPECT_EQ(3, g->GetCurRow());
  // Shift from the cursor row 3 to row 7 marks 3..7; Ctrl on row 5 takes it off again.
  Click(WM_LBUTTONDOWN, 7, MK_SHIFT);
  EXPECT_EQ(Order({3, 4, 5, 6, 7}), g->SelectedSecurities());
  Click(WM_LBUTTONDOWN, 5, MK_CONTROL);
  EXPECT_EQ(Order({3, 4, 6, 7}), g->SelectedSecurities());
  Click(WM_LBUTTONDOWN, 9, MK_CONTROL);
  EXPECT_EQ(Order({3, 4, 6, 7, 9}), g->SelectedSecurities());
  EXPECT_EQ(9, g->GetCurRow());
  // A plain right click keeps the marks and the cursor; its row menu is cancelled.
  QelMenuTest::Reset();
  QelMenuTest::Answer(0u);
  Click(WM_RBUTTONUP, 1, 0);
  EXPECT_EQ(1u, QelMenuTest::Records().size());
  QelMenuTest::Reset();
  EXPECT_EQ(Order({3, 4, 6, 7, 9}), g->SelectedSecurities());
  EXPECT_EQ(9, g->GetCurRow());

  // Ctrl+Z: the chooser gets the marked securities; the custom sector (row 2) takes them all.
  {
    Scope scope;
    int rows = 0;
    scope.AnswerDialog(CAddToBlockDlg::IDD, [&](CWnd* w) {
      auto* list = static_cast<CListCtrl*>(w->GetDlgItem(CAddToBlockDlg::kList));
      rows = list->GetItemCount();
      EXPECT_EQ(std::string(ToTradStr("板块A")), std::string(list->GetItemText(2, 0)));
      list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
      Press(w, IDOK);
    });
    qelwnd::NoteKeyEvent(VK_CONTROL, true);
    m_unit->UnitProc(kUmKeyDown, 'Z', 0);
    qelwnd::NoteKeyEvent(VK_CONTROL, false);
    EXPECT_EQ(3, rows);   // my-stocks, condition stocks, the one custom sector
    EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
  }
  EXPECT_EQ(Order({3, 4, 6, 7, 9}), Sector());
  EXPECT_EQ(2, CAddToBlockDlg::s_nLastAddRow);

  // A plain left click clears the marks; without marks Ctrl+Z offers the cursor security alone,
  // opening on the row used last.
  Click(WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(g->SelectedSecurities().empty());
  EXPECT_EQ(0, g->GetCurRow());
  {
    Scope scope;
    scope.AnswerDialog(CAddToBlockDlg::IDD, [&](CWnd* w) {
      auto* list = static_cast<CListCtrl*>(w->GetDlgItem(CAddToBlockDlg::kList));
      EXPECT_EQ(2, list->GetNextItem(-1, LVNI_SELECTED));
      Press(w, IDOK);
    });
    g->AddToSector();
  }
  EXPECT_EQ(Order({3, 4, 6, 7, 9, 0}), Sector());

  // Choose mode returns the row - 2 and adds nothing.
  Scope scope;
  scope.AnswerDialog(CAddToBlockDlg::IDD, [&](CWnd* w) {
    auto* list = static_cast<CListCtrl*>(w->GetDlgItem(CAddToBlockDlg::kList));
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Press(w, IDOK);
  });
  CAddToBlockDlg choose;
  choose.m_bChooseOnly = TRUE;
  EXPECT_EQ(IDOK, choose.DoModal());
  EXPECT_EQ(-1, choose.m_nChosen);
  EXPECT_EQ(Order({3, 4, 6, 7, 9, 0}), Sector());
}

TEST_F(GridMouseTest, TheSectorsOfASecurityListAndDeleteTheTickedOnes) {
  CHqGrid* g = MakeUnit(4, {1, 2});
  g->SetCurRow(1);
  g->m_Selection = {{1, 0, 3, 3}};
  {
    Scope scope;
    std::vector<std::string> names;
    std::vector<BOOL> ticked;
    std::string caption;
    scope.AnswerDialog(CGpInBlocksDlg::IDD, [&](CWnd* w) {
      CString text;
      w->GetWindowText(text);
      caption = text.GetString();
      auto* list = static_cast<CListCtrl*>(w->GetDlgItem(CGpInBlocksDlg::kList));
      for (int i = 0; i < list->GetItemCount(); ++i) {
        names.push_back(std::string(list->GetItemText(i, 0)) + "/" +
                        std::string(list->GetItemText(i, 1)));
        ticked.push_back(list->GetCheck(i));
      }
      Press(w, CGpInBlocksDlg::kAll);
      Press(w, CGpInBlocksDlg::kDelete);
    });
    qelwnd::NoteKeyEvent(VK_CONTROL, true);
    qelwnd::NoteKeyEvent(VK_SHIFT, true);
    m_unit->UnitProc(kUmKeyDown, 'Z', 0);
    qelwnd::NoteKeyEvent(VK_SHIFT, false);
    qelwnd::NoteKeyEvent(VK_CONTROL, false);
    const std::vector<std::string> want = {std::string("ZXG/") + ToTradStr("自选股"),
                                           std::string("BKA/") + ToTradStr("板块A")};
    EXPECT_EQ(want, names);
    // The caption: the stored name as it is shown, the rest converted.
    EXPECT_EQ(std::string(g_pHqDataMgr->GetStockByIndex(1)->Name) + ToTradStr("在下列自定义板块中"), caption);
    EXPECT_EQ((std::vector<BOOL>{FALSE, FALSE}), ticked);   // two rows: none ticked at first
    ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
    EXPECT_EQ(IDOK, scope.Last(QelCtlTest::Kind::Dialog)->result);
  }
  EXPECT_TRUE(g->SelectedSecurities().empty());   // the marks are cleared first
  EXPECT_EQ(Order({0, 2, 3}), Members());
  EXPECT_EQ(Order({2}), Sector());
  EXPECT_TRUE(CGpInBlocksDlg::s_bFirstTicked);

  // Security 1 is in no user sector now: the hint, and the list closes by itself.
  Scope scope;
  EXPECT_EQ(0, ShowGpInBlocksDlg(1));
  const QelCtlTest::Shown* box = scope.Last(QelCtlTest::Kind::MessageBox);
  ASSERT_NE(nullptr, box);
  EXPECT_NE(std::string::npos, box->text.find(reinterpret_cast<const char*>(u8"該品種不屬於任何自定義板塊")));
  EXPECT_EQ(IDCANCEL, scope.Last(QelCtlTest::Kind::Dialog)->result);
}

// An analysis view that records the security it is told to show.
class CDropTargetView : public CComView {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgCurGpChanged) {
      shown.push_back(std::to_string(g_PendingShow.market) + ":" + g_PendingShow.code);
      return 0;
    }
    return CComView::WindowProc(message, wParam, lParam);
  }
  std::vector<std::string> shown;
};

TEST_F(GridMouseTest, ARowDroppedOnAnotherViewIsShownThereWithTheRowsFromTheTopAsItsList) {
  CHqGrid* g = MakeUnit(10, {});
  // Another view in a window of its own right of the grid's (the grid's owner sits at 0, 0).
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 1000, 0, 300,
                            300, nullptr, nullptr));
  auto* view = new CDropTargetView;   // destroyed with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &host, 0xE901,
                           nullptr));
  g->m_nTopRow = 2;
  m_unit->GetGrid()->SetCurRow(2);
  Click(WM_LBUTTONDOWN, 1, 0);   // row 3 of the list
  m_unit->UnitProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1100, 100));
  EXPECT_EQ(m_ownerWnd->GetSafeHwnd(), ::GetCapture());   // the release comes to the grid
  m_unit->UnitProc(WM_LBUTTONUP, 0, MAKELPARAM(1100, 100));
  EXPECT_EQ(nullptr, ::GetCapture());
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(3);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ((std::vector<std::string>{std::to_string(+s->nMarket) + ":" + s->Code}), view->shown);
  int list[16] = {};
  ASSERT_EQ(8, view->GetSecurityList(list, 16));
  EXPECT_EQ(Order({2, 3, 4, 5, 6, 7, 8, 9}), std::vector<int>(list, list + 8));
  // The grid's own rows stay as they were.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(i, g->GetRow(i));
  // Dragged sideways and released over the grid's own window: nothing is handed on or moved.
  Click(WM_LBUTTONDOWN, 1, 0);
  const CRect& rc = g->GetUnitRect();
  const int y = rc.top + g->GetBandH() + g->GetBodyTop() + g->GetRowH() + g->GetRowH() / 2;
  m_unit->UnitProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rc.left + 500, y));
  m_unit->UnitProc(WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 500, y));
  EXPECT_EQ(1u, view->shown.size());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(i, g->GetRow(i));
  host.DestroyWindow();
}

TEST_F(GridMouseTest, MarksGoToTheShiftSelectedRowsAndARowDragOfTwoPixelsMovesNothing) {
  CHqGrid* g = MakeUnit(10, {});
  Click(WM_LBUTTONDOWN, 2, 0);
  Click(WM_LBUTTONDOWN, 4, MK_SHIFT);
  ASSERT_EQ(Order({2, 3, 4}), g->SelectedSecurities());
  m_unit->UnitProc(kUmCommand, 33782, 0);   // "標記1"
  auto mark = [](int index) { return g_pHqDataMgr->GetStockByIndex(index)->nMark; };
  for (int i : {2, 3, 4}) EXPECT_EQ(1, mark(i)) << i;
  EXPECT_EQ(0, mark(1));
  EXPECT_EQ(0, mark(5));
  m_unit->UnitProc(kUmCommand, 33781, 0);   // "取消標記" on the same rows
  for (int i : {2, 3, 4}) EXPECT_EQ(0, mark(i)) << i;

  // A press on row 1 let go 2 pixels lower moves nothing; dragged onto row 5 it goes before it.
  Click(WM_LBUTTONDOWN, 1, 0);
  const CRect& rc = g->GetUnitRect();
  const int y1 = rc.top + g->GetBandH() + g->GetBodyTop() + g->GetRowH() + g->GetRowH() / 2;
  m_unit->UnitProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rc.left + 200, y1 + 2));
  m_unit->UnitProc(WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 200, y1 + 2));
  auto rows = [&] {
    std::vector<int> out;
    for (int i = 0; i < g->GetRowCount(); ++i) out.push_back(g->GetRow(i));
    return out;
  };
  EXPECT_EQ(Order({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), rows());
  Click(WM_LBUTTONDOWN, 1, 0);
  const int y5 = y1 + 4 * g->GetRowH();
  m_unit->UnitProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rc.left + 200, y5));
  m_unit->UnitProc(WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 200, y5));
  EXPECT_EQ(Order({0, 2, 3, 4, 1, 5, 6, 7, 8, 9}), rows());
  EXPECT_EQ(Order({0, 2, 3, 4, 1, 5, 6, 7, 8, 9}), Members());
  EXPECT_EQ(5, g->GetCurRow());   // the row the drag ended on
  // Let go 3 pixels from the press, though on the row above: a drop needs more than 3.
  const int top2 = rc.top + g->GetBandH() + g->GetBodyTop() + 2 * g->GetRowH() + 1;
  m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(rc.left + 200, top2));
  m_unit->UnitProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rc.left + 210, top2 - 3));
  m_unit->UnitProc(WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 210, top2 - 3));
  EXPECT_EQ(Order({0, 2, 3, 4, 1, 5, 6, 7, 8, 9}), rows());
  // A sorted sector refuses the drop with the sorting message.
  g->SetSortPos(3);
  boxes.clear();
  g->DropRow(0, y5);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(std::string(ToTradStr("排序状态下,不能调整板块中品种的位置!")), boxes[0]);
}

TEST_F(GridRowOpsTest, TheCompanionRecordStopsOnceItsTextPasses1948Bytes) {
  std::vector<int> all;
  for (int i = 0; i < 300; ++i) all.push_back(i % 50);
  std::vector<BYTE> record(kImSwapRecordSize, 0xEE);
  const int len = BuildCompanionRecord(all, record.data());
  int32_t kind = 0, stored = 0;
  std::memcpy(&kind, record.data() + 4, 4);
  std::memcpy(&stored, record.data() + kCompanionTextAt - 4, 4);
  EXPECT_EQ(1, kind);
  EXPECT_EQ(len, stored);
  EXPECT_GT(len, 1948);
  EXPECT_LT(len, 1948 + 12);   // one more "0#000050," after passing the limit
  EXPECT_EQ(0, std::memcmp(record.data() + kCompanionTextAt, "0#000001,0#000002,", 18));
  EXPECT_EQ(',', record[kCompanionTextAt + len - 1]);
  EXPECT_EQ(0, record[kCompanionTextAt + len]);
  // Without the chat companion the hand-over fails with its message.
  UseMyStocks(3);
  m_grid->SendToCompanion();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(std::string(ToTradStr("发送失败!")), boxes[0]);
}

// With "BlockMenuSort" the custom sectors stand in pinyin order, keeping their command ids.
TEST_F(GridRowOpsTest, TheCustomSectorsFollowThePinyinOrderWithTheirCommands) {
  const int before = g_nBlockNum;
  const char* const names[3] = {"招商", "安徽", "北京"};
  for (int i = 0; i < 3; ++i) {
    std::memset(&g_BlockCfg[i], 0, sizeof g_BlockCfg[i]);
    std::strcpy(g_BlockCfg[i].Name, names[i]);
    std::snprintf(g_BlockCfg[i].Stem, sizeof g_BlockCfg[i].Stem, "BK%d", i);
  }
  g_nBlockNum = 3;
  auto custom = [] {
    CMenu m;
    m.CreatePopupMenu();
    FillGridSectorMenu(&m);
    std::vector<UINT> ids;
    CMenu* sub = m.GetMenuItemCount() > 0 ? m.GetSubMenu(0) : nullptr;
    for (UINT k = 0; sub && k < sub->GetMenuItemCount(); ++k) ids.push_back(sub->GetMenuItemID((int)k));
    return ids;
  };
  const int sorted = UserSettings.BlockMenuSort;
  UserSettings.BlockMenuSort = 0;
  EXPECT_EQ((std::vector<UINT>{36901, 36902, 36903}), custom());
  UserSettings.BlockMenuSort = 1;
  EXPECT_EQ((std::vector<UINT>{36902, 36903, 36901}), custom());
  UserSettings.BlockMenuSort = sorted;
  g_nBlockNum = before;
}

}  // namespace
