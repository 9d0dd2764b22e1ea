// Input and command routing of the custom layout view: the splitter drop with its limits, paging a
// linked chart through its group's grid, the area switch bar's message, the keys handed to the
// active unit, the list commands routed to the right grid or the program's quote-grid view, and
// the cloud layouts' tabs of the cloud-data feature list with the addresses they open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/bigdatacfg.h"
#include "app/appflags.h"
#include "app/settings/usersettings.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/sessions.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/sys/profile.h"
#include "tests/units/layoutfixture.h"
#include "toolkit/exportdlg.h"
#include "toolkit/switchex.h"
#include "units/comview2.h"
#include "units/layoutfile.h"
#include "units/padlist.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

// A unit that keeps the keys it gets and answers them.
class KeyProbe : public CUnitBase {
 public:
  explicit KeyProbe(const UnitCreateInfo* info) : CUnitBase(info) {}
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN || message == WM_KEYUP) keys.push_back({message, static_cast<UINT>(wParam)});
    if (message == kUmCommand) commands.push_back(static_cast<UINT>(wParam));
    if (message == kUmAnswer) answers.push_back(lParam);
    if (message == kUmShowSector) sectors.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) return 7;
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  std::vector<std::pair<UINT, UINT>> keys;
  std::vector<UINT> commands;
  std::vector<LPARAM> answers;   // the host flag of each answer handed over
  std::vector<std::pair<int, int>> sectors;   // the sector codes shown, with their security
};

// A quote grid with a fixed list.
class ListProbe : public KeyProbe, public IListUnit {
 public:
  ListProbe(const UnitCreateInfo* info, std::vector<int> rows) : KeyProbe(info), m_rows(std::move(rows)) {}
  IListUnit* AsListUnit() override { return this; }
  int GetList(int* out, int max) const override {
    const int n = std::min(max, static_cast<int>(m_rows.size()));
    std::copy_n(m_rows.begin(), n, out);
    return n;
  }
  int NextSecurity(int security, BOOL forward) const override {
    auto it = std::find(m_rows.begin(), m_rows.end(), security);
    if (it == m_rows.end()) return m_rows.empty() ? -1 : m_rows.front();
    const size_t i = static_cast<size_t>(it - m_rows.begin());
    return forward ? m_rows[(i + 1) % m_rows.size()] : m_rows[(i + m_rows.size() - 1) % m_rows.size()];
  }
  void GetListSource(int* type, int* code) const override {
    *type = listType;
    *code = listCode;
  }
  void LoadList(int, int, BOOL) override {}
  void SetLayoutModes(int, int) override {}
  void SetSwitchBarHidden(BOOL) override {}
  BOOL HitRow(int, int) const override { return TRUE; }
  int listType = 6, listCode = 0;

 private:
  std::vector<int> m_rows;
};

// A grid of a dual list whose partner columns name `partner` for every row.
class PairProbe : public ListProbe {
 public:
  PairProbe(const UnitCreateInfo* info, int partner) : ListProbe(info, {3, 5}), m_partner(partner) {}
  int PairedAt(int, int, int) const override { return m_partner; }

 private:
  int m_partner;
};

// A unit with rows only below y = 50 of the view.
class RowsBelow50 : public KeyProbe {
 public:
  using KeyProbe::KeyProbe;
  BOOL HitsRowArea(int, int y) const override { return y >= 50; }
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kUmTimer) timers.push_back(static_cast<UINT>(wParam));
    return KeyProbe::UnitProc(message, wParam, lParam);
  }
  std::vector<UINT> timers;
};

class LayoutInputTest : public LayoutFixture {
 protected:
  void Open(CComView2& v, const char* stem, const std::string& text) {
    WriteText(PadFile(stem), text);
    v.m_nPadKind = 0;
    v.m_rcLayout.SetRect(0, 0, 1000, 600);
    v.Tree().SetLayoutRect(v.m_rcLayout);
    ASSERT_TRUE(v.LoadLayout(stem));
    v.Relayout(3);
  }
  // Puts a unit of ours into a slot.
  static void Replace(CComView2& v, int i, CUnitBase* u) {
    delete v.m_Slots.pUnit[i];
    v.m_Slots.pUnit[i] = u;
    const int slot = v.FindAreaOfUnit(i);
    if (LayoutArea* a = v.Tree().Area(slot))
      for (int j = 0; j < a->unitCount; ++j)
        if (a->units[j].position == i) a->units[j].unit = u;
  }
  const std::string kTwoCells =
      "[DEAFULTGP]\r\nUnitNum=2\r\n[STEP0]\r\nUnitStr=A\r\n"
      "[STEP1]\r\nSplitWhich=0\r\nHowToSplit=1\r\nSplitRatio=50\r\nUnitStr=B\r\n";
  const std::string kThreeCells =
      "[DEAFULTGP]\r\nUnitNum=3\r\n[STEP0]\r\nUnitStr=A\r\n"
      "[STEP1]\r\nSplitWhich=0\r\nHowToSplit=1\r\nUnitStr=B\r\n"
      "[STEP2]\r\nSplitWhich=1\r\nHowToSplit=-1\r\nUnitStr=C\r\n";
};

TEST_F(LayoutInputTest, ASplitterDropOutsideItsRangeOrBesideALockedSizeChangesNothing) {
  struct Case {
    int x;
    bool lockWidth;
    bool moves;
  } cases[] = {{20, false, false}, {30, false, false}, {31, false, true}, {300, false, true},
               {969, false, true}, {970, false, false}, {990, false, false}, {300, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    CComView2 v;
    Open(v, "two", kTwoCells);
    ASSERT_EQ(1u, v.Tree().SplitBars().size());
    if (c.lockWidth) v.Tree().Area(1)->fixedWidth = 400;
    v.Relayout(3);
    const CRect was = v.m_rcUnit[0];
    EXPECT_EQ(c.moves, static_cast<bool>(v.DropSplitBar(0, CPoint(c.x, 300))));
    v.Relayout(3);
    if (c.moves) {
      EXPECT_NEAR(c.x, v.m_rcUnit[0].right, 1);   // the single-precision cut may truncate
      EXPECT_NEAR(100.0f - 100.0f * c.x / 1000, v.Tree().Area(2)->ratio, 0.01);
    } else {
      EXPECT_TRUE(was == v.m_rcUnit[0]);
    }
  }
}

TEST_F(LayoutInputTest, PageDownOnALinkedChartMovesItsGroupThroughTheGroupsGrid) {
  LoadStore(MakeRows(0, 10), MakeRows(1, 10));
  g_bMainFrameCreated = 1;
  // A grid and an intraday chart in group 2 (code 9).
  const std::string text =
      "[DEAFULTGP]\r\nUnitNum=2\r\n[STEP0]\r\nUnitType=HQGRID_UNIT\r\nShowGpNo=2\r\n"
      "[STEP1]\r\nSplitWhich=0\r\nHowToSplit=1\r\nUnitType=ZST_UNIT\r\nShowGpNo=2\r\n";
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    CComView2 v;
    Open(v, "paging", text);
    v.m_nPadKind = kind;   // a system layout pages nothing
    UnitCreateInfo info;
    Replace(v, 0, new ListProbe(&info, {3, 5, 7}));
    Replace(v, 1, new KeyProbe(&info));
    ASSERT_EQ(9, v.m_nGroup[1]);
    v.GetUnit(1)->UnitProc(kUmSetSecurity, 5, 0);
    v.m_nGroupGp[1] = 5;
    v.m_nGroupSource[1] = 0;
    v.m_nActiveUnit = 1;
    v.OnKeyDown(VK_NEXT, 1, 0);
    EXPECT_EQ(5, v.m_nGroupGp[1]);   // charts page on key-up
    v.OnKeyUp(VK_NEXT, 1, 0);
    EXPECT_EQ(kind == 0 ? 7 : 5, v.m_nGroupGp[1]);
    EXPECT_EQ(kind == 0 ? 7 : 5, v.GetUnit(1)->GetSecurity());
  }
}

// A sector index picked in group 1 shows its sector's members in the grids of group 2; other
// securities, an index without a definition and one whose sector is not held send nothing.
TEST_F(LayoutInputTest, ASectorIndexShowsItsMembersInTheNextGroupsGrids) {
  std::vector<StockInfo> sh = MakeRows(1, 5);
  for (const char* code : {"880301", "880302", "880303"}) sh.push_back(Stock(code, "指数", 1));
  LoadStore(MakeRows(0, 5), sh);
  WriteBytes(m_root + "incon.dat", "#QelNHY\r\nT01|能源\r\nT0101|石油\r\n######\r\n");
  WriteBytes(UserPath("hq_cache\\qelzs.cfg"),
             "石油|880301|2|0|0|T0101\r\n吉林|880302|3|0|0|3\r\n");
  CBlockCfgData cfg;
  g_pBlockCfgData = &cfg;
  cfg.LoadCategoryFiles();
  g_bMainFrameCreated = 1;
  std::string text = "[DEAFULTGP]\r\nUnitNum=4\r\n";
  const int groups[] = {1, 2, 2, 3};
  for (int i = 0; i < 4; ++i)
    text += "[STEP" + std::to_string(i) + "]\r\n" + (i ? "SplitWhich=0\r\nHowToSplit=1\r\n" : "") +
            "UnitType=HQGRID_UNIT\r\nShowGpNo=" + std::to_string(groups[i]) + "\r\n";
  CComView2 v;
  Open(v, "sectors", text);
  UnitCreateInfo info;
  for (int i = 0; i < 4; ++i) Replace(v, i, new ListProbe(&info, {}));
  ASSERT_EQ(8, v.m_nGroup[0]);
  ASSERT_EQ(9, v.m_nGroup[1]);
  v.m_bRemoved[2] = 1;
  v.m_nActiveUnit = 0;
  auto shown = [&](int i) { return static_cast<ListProbe*>(v.GetUnit(i))->sectors; };
  using Shown = std::vector<std::pair<int, int>>;
  const int industry = g_pHqDataMgr->GetIndexByMarketCode("880301", 1);
  ASSERT_EQ(1, v.ChangeSecurity(industry, 0, 0, 0));
  EXPECT_EQ((Shown{{2701, -1}}), shown(1));
  EXPECT_TRUE(shown(0).empty());   // the picking grid
  EXPECT_TRUE(shown(2).empty());   // removed
  EXPECT_TRUE(shown(3).empty());   // group 3
  for (const char* code : {"880302", "880303", "600001"}) {
    ResetLinkThrottle();
    ASSERT_EQ(1, v.ChangeSecurity(g_pHqDataMgr->GetIndexByMarketCode(code, 1), 0, 0, 0)) << code;
  }
  EXPECT_EQ((Shown{{2701, -1}}), shown(1));
  g_pBlockCfgData = nullptr;
}

TEST_F(LayoutInputTest, TheAreaSwitchBarMessageNamesASlotAndAPosition) {
  CComView2 v;
  Open(v, "stack",
       "[DEAFULTGP]\r\nUnitNum=3\r\n[STEP0]\r\nUnitStr=A\r\n"
       "[STEP1]\r\nSplitWhich=0\r\nHowToSplit=1\r\nUnitStr=B\r\n"
       "[STEP2]\r\nSplitWhich=-2\r\nUnitStr=C\r\n");
  LayoutArea* right = v.Tree().Area(2);
  ASSERT_EQ(2, right->unitCount);
  const int shown = right->current;
  struct Case {
    LPARAM value;
    int current;
  } cases[] = {{1024 * 100 + 0, shown}, {2 * 100 + 10, shown}, {-1, shown},
               {2 * 100 + 5, shown}, {2 * 100 + (1 - shown), 1 - shown}};
  for (const Case& c : cases) {
    EXPECT_EQ(1, v.WindowProc(kMsgAreaSwitch, 0, c.value)) << c.value;
    EXPECT_EQ(c.current, right->current) << c.value;
  }
  EXPECT_EQ(right->units[right->current].position, v.m_nActiveUnit);
  EXPECT_FALSE(v.m_rcUnit[right->units[right->current].position].IsRectEmpty());
}

TEST_F(LayoutInputTest, KeysReachTheActiveUnitOnlyWhileItLives) {
  CComView2 v;
  Open(v, "two", kTwoCells);
  UnitCreateInfo info;
  auto* probe = new KeyProbe(&info);
  Replace(v, 1, probe);
  v.m_nUnitType[1] = 24;
  v.m_nUnitStyle[1] = 0;
  v.m_nActiveUnit = 1;
  EXPECT_EQ(7, v.SendEscToActive());
  v.OnKeyDown(VK_UP, 1, 0);
  v.OnKeyUp('A', 1, 0);
  EXPECT_EQ((std::vector<std::pair<UINT, UINT>>{{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_UP}, {WM_KEYUP, 'A'}}),
            probe->keys);
  v.m_bRemoved[1] = 1;
  EXPECT_EQ(0, v.SendEscToActive());
  v.OnKeyDown(VK_UP, 1, 0);
  EXPECT_EQ(3u, probe->keys.size());
}

std::vector<UINT> g_gridViewCommands;

TEST_F(LayoutInputTest, ListCommandsGoToTheRightGridOrTheQuoteGridView) {
  SetGridViewCommandHook([](UINT id) -> BOOL {
    g_gridViewCommands.push_back(id);
    return TRUE;
  });
  // Slot kinds of the three cells; the active one is the chart (slot 0).
  struct Case {
    const char* what;
    int kinds[3];
    UINT command;
    int takes;   // the slot that gets it, -1 the quote-grid view
  } cases[] = {
      {"上證Ａ股 without a grid", {0, 1, 0}, 32845, -1},
      {"上證Ａ股 with a grid", {0, 8, 1}, 32845, 1},
      {"a sector with two grids", {0, 8, 8}, 36500, 1},
      {"TAB with one grid", {0, 1, 8}, kCmdGridTab, 2},
      {"TAB without a grid", {0, 1, 1}, kCmdGridTab, -1},
      {"a sector without a grid", {0, 1, 1}, 36500, -2},   // nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_gridViewCommands.clear();
    CComView2 v;
    Open(v, "three", kThreeCells);
    UnitCreateInfo info;
    std::vector<KeyProbe*> probes;
    for (int i = 0; i < 3; ++i) {
      KeyProbe* p = c.kinds[i] == 8 ? new ListProbe(&info, {1, 2}) : new KeyProbe(&info);
      Replace(v, i, p);
      v.m_nUnitType[i] = static_cast<short>(c.kinds[i]);
      v.m_nUnitStyle[i] = 0;
      probes.push_back(p);
    }
    v.m_nActiveUnit = 0;
    EXPECT_TRUE(v.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(c.takes == i ? 1u : 0u, probes[static_cast<size_t>(i)]->commands.size()) << i;
    EXPECT_EQ(c.takes == -1 ? std::vector<UINT>{c.command} : std::vector<UINT>{}, g_gridViewCommands);
  }
  SetGridViewCommandHook(nullptr);
}

TEST_F(LayoutInputTest, AnExportWithAnIntradayChartActiveIsRefused) {
  CComView2 v;
  Open(v, "two", kTwoCells);
  UnitCreateInfo info;
  Replace(v, 0, new KeyProbe(&info));
  v.m_nUnitType[0] = 0;
  v.m_nUnitStyle[0] = 0;
  v.m_nActiveUnit = 0;
  // The export dialog, from the resource library, is answered with its text kind and the path
  // it proposes.
  static HINSTANCE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(nullptr, lib);
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);
  QelCtlTest::Scope scope;
  scope.AnswerDialog(CExportDlg::IDD, IDOK);
  EXPECT_TRUE(v.OnCmdMsg(kCmdExport, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_EQ(QelToUtf8(Trad("当前单元类型不支持导出!"), 950), scope.Last(QelCtlTest::Kind::MessageBox)->text);
  AfxSetResourceHandle(previous);
}

// A click on a dual list's partner columns links the paired listing; on the radar only its rows
// link.
TEST_F(LayoutInputTest, AClickLinksThePairedListingAndTheRadarOnlyFromItsRows) {
  LoadStore(MakeRows(0, 10), MakeRows(1, 10));
  g_bMainFrameCreated = 1;
  const std::string text =
      "[DEAFULTGP]\r\nUnitNum=2\r\n[STEP0]\r\nUnitType=HQGRID_UNIT\r\nShowGpNo=2\r\n"
      "[STEP1]\r\nSplitWhich=0\r\nHowToSplit=1\r\nUnitType=ZST_UNIT\r\nShowGpNo=2\r\n";
  struct Case {
    const char* what;
    int type;
    int partner;   // PairProbe's answer; -2: a RowsBelow50 unit
    int y;
    int linked;    // the group's security after the click
  } cases[] = {
      {"a grid row", 8, -1, 100, 3},
      {"the partner columns", 8, 7, 100, 7},
      {"a radar row", 15, -2, 100, 3},
      {"the radar's header", 15, -2, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetLinkThrottle();
    CComView2 v;
    Open(v, "link", text);
    UnitCreateInfo info;
    CUnitBase* source = c.partner == -2 ? static_cast<CUnitBase*>(new RowsBelow50(&info))
                                        : new PairProbe(&info, c.partner);
    Replace(v, 0, source);
    Replace(v, 1, new KeyProbe(&info));
    v.m_nUnitType[0] = static_cast<short>(c.type);
    source->UnitProc(kUmSetSecurity, 3, 0);
    v.m_nGroupGp[1] = 0;
    v.m_nActiveUnit = 0;
    v.LinkFromUnit(0, 1, 20, c.y, 0);
    EXPECT_EQ(c.linked, v.m_nGroupGp[1]);
  }
}

// Timer 26214 reaches the composite rankings only outside the no-refresh time.
TEST_F(LayoutInputTest, TheRankingTimerRestsInTheNoRefreshTime) {
  g_bMainFrameCreated = 1;
  struct TimerView : CComView2 {
    using CComView2::OnTimer;
  } v;
  Open(v, "two", kTwoCells);
  UnitCreateInfo info;
  auto* ranking = new RowsBelow50(&info);
  Replace(v, 0, ranking);
  v.m_nUnitType[0] = 13;
  CView* was = g_ViewManager.m_pActiveView;
  g_ViewManager.m_pActiveView = &v;
  g_ViewManager.m_views.push_back(&v);
  const int closed = g_bClosedDay, net = UserSettings.NetCondition;
  g_bClosedDay = 1;   // no session edge is near: the no-refresh time
  UserSettings.NetCondition = 0;
  v.OnTimer(26214);
  EXPECT_TRUE(ranking->timers.empty());
  UserSettings.NetCondition = 1;   // refreshes at any time
  v.OnTimer(26214);
  EXPECT_EQ(std::vector<UINT>{26214}, ranking->timers);
  g_bClosedDay = closed;
  UserSettings.NetCondition = net;
  g_ViewManager.m_pActiveView = was;
  g_ViewManager.m_views.pop_back();
}

// A layout holds a plain grid when a quote grid stands before its first empty slot; the main frame
// then shows lists in it.
TEST_F(LayoutInputTest, APlainGridIsAQuoteGridBeforeTheFirstEmptySlot) {
  struct Case {
    const char* what;
    int kinds[3];   // -1 an empty slot
    int plain;
  } cases[] = {
      {"a grid", {0, 8, 1}, 1},
      {"no grid", {0, 1, 2}, 0},
      {"a grid after an empty slot", {0, -1, 8}, 0},
      {"a grid kind without a list", {0, 1, -8}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CComView2 v;
    Open(v, "three", kThreeCells);
    UnitCreateInfo info;
    for (int i = 0; i < 3; ++i) {
      CUnitBase* u = c.kinds[i] == 8 ? new ListProbe(&info, {1, 2}) : c.kinds[i] == -1 ? nullptr : new KeyProbe(&info);
      Replace(v, i, u);
      v.m_nUnitType[i] = static_cast<short>(c.kinds[i] < 0 ? -c.kinds[i] : c.kinds[i]);
    }
    EXPECT_EQ(c.plain, v.HasPlainGridUnit());
  }
}

// Pushed data of the extended host reach every quote grid of the layout, whatever its requester
// id; the quote host's pushes are no grid's.
TEST_F(LayoutInputTest, ExtendedPushesReachEveryQuoteGrid) {
  CComView2 v;
  Open(v, "three", kThreeCells);
  UnitCreateInfo info;
  std::vector<KeyProbe*> units = {new ListProbe(&info, {1}), new KeyProbe(&info), new ListProbe(&info, {2})};
  const int kinds[] = {8, 1, 8};
  for (int i = 0; i < 3; ++i) {
    Replace(v, i, units[static_cast<size_t>(i)]);
    v.m_nUnitType[i] = static_cast<short>(kinds[i]);
  }
  const CurAnswer saved[2] = {g_CurAnswer[0], g_CurAnswer[1]};
  for (int conn : {0, 1}) {
    g_CurAnswer[conn] = CurAnswer{};
    g_CurAnswer[conn].answerKind = wire::kKindPush;
    g_CurAnswer[conn].requesterId = static_cast<WORD>(v.GetCommId() + 7);
  }
  v.OnLayoutAnswer(0, 0);
  for (KeyProbe* u : units) EXPECT_TRUE(u->answers.empty());
  v.OnLayoutAnswer(1, 0);
  EXPECT_EQ(std::vector<LPARAM>{1}, units[0]->answers);
  EXPECT_TRUE(units[1]->answers.empty());
  EXPECT_EQ(std::vector<LPARAM>{1}, units[2]->answers);
  g_CurAnswer[0] = saved[0];
  g_CurAnswer[1] = saved[1];
}

// "打开" needs rows of the active grid; the list edits (delete, move) also a user sector.
TEST_F(LayoutInputTest, TheListEditsAreEnabledOnlyOnAUserSector) {
  CComView2 v;
  Open(v, "two", kTwoCells);
  UnitCreateInfo info;
  v.m_nUnitType[0] = 8;
  v.m_nActiveUnit = 0;
  struct Case {
    int type, code;
    bool rows;
    bool open, edit;
  } cases[] = {
      {15, -1, true, true, true},    // my stocks
      {-1, 3, true, true, true},     // a custom sector
      {6, -1, true, true, false},    // a market list
      {-1, 500, true, true, false},  // an industry
      {15, -1, false, false, false}, // no rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.code << " " << c.rows);
    auto* grid = new ListProbe(&info, c.rows ? std::vector<int>{1, 2} : std::vector<int>{});
    grid->listType = c.type;
    grid->listCode = c.code;
    Replace(v, 0, grid);
    for (UINT id : {32790u, 32795u, 32799u}) {
      CCmdUI ui;
      ui.m_nID = id;
      ASSERT_TRUE(v.UpdateRoutedCommand(&ui));
      EXPECT_EQ(id == 32790u ? c.open : c.edit, static_cast<bool>(ui.m_bEnabled)) << id;
    }
  }
}

std::vector<std::string> g_opened;
BOOL RecordLink(HWND, const char* url, int mode, int, int) {
  g_opened.push_back(std::string(url) + " " + std::to_string(mode));
  return TRUE;
}

BigDataFunc Feature(const char* name, const char* id, int outStand, BOOL enabled, const char* url) {
  BigDataFunc f{};
  std::snprintf(f.name, sizeof f.name, "%s", name);
  std::snprintf(f.id, sizeof f.id, "%s", id);
  f.outStand = outStand;
  f.enabled = enabled;
  std::snprintf(f.url, sizeof f.url, "%s", url);
  return f;
}

TEST_F(LayoutInputTest, CloudLayoutTabsAreTheShownFeaturesAndOpenTheirWebAddresses) {
  const std::vector<BigDataFunc> saved = g_BigData.funcs;
  g_BigData.funcs = {Feature("资金", "ZJ", 1, TRUE, "https://cloud.example/zj"),
                     Feature("隐藏", "YC", 0, FALSE, "https://cloud.example/yc"),
                     Feature("本地", "BD", 0, TRUE, "file:///etc/passwd"),
                     Feature("热点", "RD", 3, TRUE, "http://cloud.example/rd")};
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, 0, 0, 600, 40, nullptr, nullptr));
  CComView2 v;
  v.m_pPadBar = new CSwitchEx(&parent, &parent, kSwitchNormal);
  ASSERT_TRUE(v.m_pPadBar->Create("Vesk_SwitchEx", "", WS_CHILD, CRect(0, 0, 600, 20), &parent, 9985));
  v.m_nPadKind = 2;
  v.m_strLoadName = "RD";
  v.FillPadTabs(-1);
  ASSERT_EQ(3, v.m_pPadBar->GetItemCount()) << "the hidden feature has no tab";
  const struct {
    UINT entry;
    COLORREF color;
  } tabs[] = {{0, RGB(255, 64, 64)}, {2, CLR_NONE}, {3, RGB(0, 200, 255)}};
  for (int i = 0; i < 3; ++i) {
    const SwitchItem* item = v.m_pPadBar->GetItem(i);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(kMsgOpenLinkEntry, item->message) << i;
    EXPECT_EQ(tabs[i].entry, item->command) << i;
    EXPECT_EQ(tabs[i].color, item->color) << i;
  }
  EXPECT_EQ(2, v.m_pPadBar->GetCurSel()) << "the feature of the load name";

  // 2242 opens the entry's web address in the browser view; other addresses and entries beyond
  // the list open nothing.
  g_opened.clear();
  SetLinkOpenerHook(&RecordLink);
  for (UINT entry : {0u, 2u, 3u, 4u, 400u}) v.WindowProc(kMsgOpenLinkEntry, entry, 0);
  SetLinkOpenerHook(nullptr);
  EXPECT_EQ((std::vector<std::string>{"https://cloud.example/zj 1", "http://cloud.example/rd 1"}), g_opened);
  g_BigData.funcs = saved;
  parent.DestroyWindow();
}

}  // namespace
