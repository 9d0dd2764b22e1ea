// The quote grid as a unit: its timers by column-set kind and list, the layout of the engine and
// its bars in the unit's rectangle, and the list switch with its title, its retitle notice and
// the last list remembered by the process, and the fund filter bar above the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/predicates.h"
#include "app/settings/columnfiles.h"
#include "app/settings/usersettings.h"
#include "grid/engine/fundfilterbar.h"
#include "comm/sync/timedrefresh.h"
#include "grid/engine/hqgridunit.h"
#include "tests/grid/grid_fixture.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/skinscrollbar.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "units/unitbase.h"
#include "units/unitmsg.h"

namespace {

TEST(GridUnitTimers, PeriodsByKindAndList) {
  struct Case {
    int kind, type, netCondition;
    UINT t1, t3, t4, t5;
    bool hasT6;
  };
  const Case cases[] = {
      {1, 6, 1, 5000, 2000, 0, 0, false},    // a market list
      {0, -1, 1, 5000, 600, 0, 0, false},    // a sector of the plain kind
      {3, 6, 1, 5000, 600, 0, 0, false},
      {12, 6, 1, 5000, 600, 0, 0, false},
      {1, 15, 1, 3000, 2000, 0, 0, false},   // my-stocks
      {2, 60, 1, 7000, 2000, 0, 0, false},   // an extended market
      {1, 6, 0, 10000, 2000, 0, 0, false},   // a slow network
      {34, 19, 1, 5000, 2000, 40000, 0, false},
      {35, 84, 1, 7000, 2000, 40000, 0, false},
      {31, 6, 1, 5000, 2000, 0, 40000, false},
      {33, 6, 1, 5000, 2000, 0, 40000, false},
      {37, 23, 1, 5000, 2000, 0, 0, true},
  };
  for (const Case& c : cases) {
    UserSettings.NetCondition = c.netCondition;
    std::vector<GridUnitTimer> timers = GetGridUnitTimers(c.kind, c.type);
    auto period = [&](UINT_PTR id) -> long {
      for (const GridUnitTimer& t : timers)
        if (t.id == id) return static_cast<long>(t.period);
      return -1;
    };
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " type " + std::to_string(c.type));
    EXPECT_EQ(static_cast<long>(c.t1), period(1));
    EXPECT_EQ(static_cast<long>(c.t3), period(3));
    EXPECT_EQ(static_cast<long>(c.t4), period(4));
    EXPECT_EQ(static_cast<long>(c.t5), period(5));
    EXPECT_EQ(c.hasT6 ? 120000L : -1L, period(6));
  }
  UserSettings.NetCondition = 1;
}

// The refresh timer waits for a bulk download, and for the Hong Kong kind only where the edition
// restricts Hong Kong quotes to users with the right.
TEST(GridUnitTimers, RefreshIsHeldBackByDownloadsAndTheHongKongRestriction) {
  const PredicateInputs saved = g_PredInputs;
  const int savedHome = g_bHomeLevel2;
  struct Case {
    int kind;
    BYTE download, restricted, right;
    BOOL held;
  } cases[] = {
      {2, 0, 0, 0, FALSE}, {2, 0, 1, 0, TRUE}, {2, 0, 1, 1, FALSE}, {1, 0, 1, 0, FALSE},
      {1, 1, 0, 0, TRUE},  {2, 1, 1, 1, TRUE},
  };
  for (const Case& c : cases) {
    g_RefreshBusy.bDataDownload = c.download;
    g_PredInputs.bHkQuotesRestricted = c.restricted;
    g_PredInputs.bHKRight = c.right;
    g_bHomeLevel2 = c.right;
    EXPECT_EQ(c.held, GridTimerRefreshHeld(c.kind))
        << c.kind << " " << +c.download << " " << +c.restricted << " " << +c.right;
  }
  g_RefreshBusy.bDataDownload = 0;
  g_PredInputs = saved;
  g_bHomeLevel2 = savedHome;
}

// The related-quotes list goes with lists 20, 22, 33 and 36 to 38, and with list 18 only while the
// sector-map module is present.
TEST(GridUnitRelated, ListsThatShowTheRelatedQuotes) {
  const int shown[] = {20, 22, 33, 36, 37, 38};
  for (int type = -1; type < 100; ++type)
    EXPECT_EQ(std::find(std::begin(shown), std::end(shown), type) != std::end(shown), ListShowsRelated(type) != 0)
        << type;
  namespace fs = std::filesystem;
  std::string t = (fs::temp_directory_path() / "qelmapXXXXXX").string();
  ASSERT_NE(mkdtemp(t.data()), nullptr);
  const std::string dir = t + "/";
  SetModuleHostDirs(dir.c_str(), dir.c_str());
  fs::copy_file(OPTIONAL_FULL_PATH, dir + "Tessalin.dll");
  ASSERT_TRUE(StartOptModule(kOptSectorMap, 0));
  ASSERT_TRUE(IsOptModulePresent(kOptSectorMap));
  EXPECT_TRUE(ListShowsRelated(18));
  EXPECT_FALSE(ListShowsRelated(28));
  FreeOptModule(kOptSectorMap);
  EXPECT_FALSE(ListShowsRelated(18));
  SetModuleHostDirs(nullptr, nullptr);
  std::error_code ec;
  fs::remove_all(t, ec);
}

// An owner window that counts the unit's retitle notices.
class CRetitleWnd : public CGridOwnerWnd {
 public:
  int retitles = 0;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgGridRetitle) ++retitles;
    return CGridOwnerWnd::WindowProc(m, w, l);
  }
};

class GridUnitTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 30), {});
    m_owner = std::make_unique<CRetitleWnd>();
    ASSERT_TRUE(m_owner->Make(800, 600));
  }
  void TearDown() override {
    m_unit.reset();
    if (m_owner && m_owner->m_hWnd) m_owner->DestroyWindow();
    m_owner.reset();
    GridTest::TearDown();
  }
  void MakeUnit(const CRect& rc) {
    UnitCreateInfo info;
    info.pView = m_owner.get();
    info.nUnitType = kGridUnitType;
    m_unit = std::make_unique<HQGRID_UNIT>(&info);
    ASSERT_EQ(1, m_unit->Create(TRUE, m_owner.get(), rc, 0, 0));
  }
  static CRect WindowRect(CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    return rc;
  }
  std::unique_ptr<CRetitleWnd> m_owner;
  std::unique_ptr<HQGRID_UNIT> m_unit;
};

TEST_F(GridUnitTest, TheEngineGetsWhatTheBarsLeave) {
  // Page mode: no vertical bar; the bottom line of 18 pixels holds the horizontal bar.
  MakeUnit(CRect(0, 0, 800, 600));
  EXPECT_EQ(CRect(0, 0, 800, 582), m_unit->GetGrid()->GetUnitRect());
  EXPECT_FALSE(m_unit->m_pVScroll->IsWindowVisible());
  EXPECT_EQ(582, WindowRect(m_unit->m_pHScroll.get()).top);
  EXPECT_EQ(600, WindowRect(m_unit->m_pHScroll.get()).bottom);

  // Message 5 moves the unit; the engine follows.
  m_unit->UnitProc(kUmSetRect, PackUnitPos(10, 20), PackUnitSize(400, 300));
  EXPECT_EQ(CRect(10, 20, 410, 302), m_unit->GetGrid()->GetUnitRect());

  // Without page mode a 15-pixel vertical bar stands at the right edge above the bottom line.
  UserSettings.NoVScroll = 0;
  MakeUnit(CRect(0, 0, 800, 600));
  EXPECT_EQ(CRect(0, 0, 785, 582), m_unit->GetGrid()->GetUnitRect());
  EXPECT_TRUE(m_unit->m_pVScroll->IsWindowVisible());
  EXPECT_EQ(CRect(785, 0, 800, 582), WindowRect(m_unit->m_pVScroll.get()));
  UserSettings.NoVScroll = 1;
}

TEST_F(GridUnitTest, AListSwitchRetitlesAndTheLastListOutlivesTheUnit) {
  MakeUnit(CRect(0, 0, 800, 600));
  m_unit->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  EXPECT_STREQ("沪深Ａ股", m_unit->GetTitle());
  EXPECT_EQ(1, m_owner->retitles);
  EXPECT_EQ(30, m_unit->GetGrid()->GetRowCount());
  int type = 0, code = 0;
  m_unit->GetGrid()->GetList(&type, &code);
  EXPECT_EQ(6, type);
  EXPECT_EQ(-1, code);

  // The vertical range covers the rows, the cursor security answers 5085.
  m_unit->GetGrid()->SetCurRow(4);
  EXPECT_EQ(m_unit->GetGrid()->GetRow(4), m_unit->UnitProc(kUmGetSecurity, 0, 0));

  // Switching to the Shenzhen A shares, then closing: a new unit asked for "the last list" (code
  // and type -1) shows that list.
  m_unit->ChangeList(-1, 2, FALSE, 0, TRUE, FALSE, TRUE);
  EXPECT_STREQ("深证Ａ股", m_unit->GetTitle());
  EXPECT_EQ(2, m_owner->retitles);
  m_unit.reset();
  MakeUnit(CRect(0, 0, 800, 600));
  m_unit->ChangeList(-1, -1, FALSE, 0, TRUE, FALSE, TRUE);
  EXPECT_STREQ("深证Ａ股", m_unit->GetTitle());
  m_unit->GetGrid()->GetList(&type, &code);
  EXPECT_EQ(2, type);
}

TEST_F(GridUnitTest, NextInListWrapsInsideAndOutsideTheList) {
  MakeUnit(CRect(0, 0, 800, 600));
  m_unit->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  CHqGrid* g = m_unit->GetGrid();
  const int n = g->GetRowCount();
  ASSERT_GT(n, 2);
  EXPECT_EQ(g->GetRow(1), m_unit->NextInList(g->GetRow(0), TRUE));
  EXPECT_EQ(g->GetRow(0), m_unit->NextInList(g->GetRow(n - 1), TRUE));
  EXPECT_EQ(g->GetRow(n - 1), m_unit->NextInList(g->GetRow(0), FALSE));
  // The Shanghai bond is not in the list: the store's domestic order, wrapping at its ends.
  const int bond = IndexOf(1, "010001");
  const int domestic = g_pHqDataMgr->GetStockCount(10);
  ASSERT_EQ(domestic - 1, bond);
  EXPECT_EQ(0, m_unit->NextInList(bond, TRUE));
  EXPECT_EQ(bond - 1, m_unit->NextInList(bond, FALSE));
}

TEST_F(GridUnitTest, WidthsResetTakesTheLiveWidthsAgain) {
  MakeUnit(CRect(0, 0, 800, 600));
  m_unit->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  const float before = g_fColumnWidths[14];
  g_fColumnWidths[14] = before + 3;
  // The grid keeps its own copy until it is told.
  EXPECT_EQ(before, m_unit->GetGrid()->GetColumnWidth(14));
  EXPECT_NE(0, m_unit->UnitProc(kMsgWidthsReset, 0, 0));
  EXPECT_EQ(before + 3, m_unit->GetGrid()->GetColumnWidth(14));
  g_fColumnWidths[14] = before;
}

TEST_F(GridUnitTest, TheFundFilterBarIsHiddenUnlessShownAndTracksItsChoices) {
  MakeUnit(CRect(0, 0, 800, 600));
  CFundFilterBar* bar = m_unit->m_pFundBar.get();
  ASSERT_NE(nullptr, bar);
  ASSERT_TRUE(bar->m_hWnd);
  // Hidden in this system: no size, and the grid starts at the top.
  EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_EQ(0, WindowRect(bar).Height());
  EXPECT_EQ(0, m_unit->GetGrid()->GetUnitRect().top);
  // Shown, it takes 22 pixels above the grid and places its six boxes.
  m_unit->m_bShowFundBar = TRUE;
  m_unit->UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(1000, 600));
  EXPECT_EQ(CRect(0, 0, 1000, 22), WindowRect(bar));
  EXPECT_EQ(22, m_unit->GetGrid()->GetUnitRect().top);
  const int lefts[kFundFilterBoxes] = {270, 385, 500, 615, 730, 845};
  for (int i = 0; i < kFundFilterBoxes; ++i) {
    CDropDownBox* box = bar->GetBox(i);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(CRect(lefts[i], 0, lefts[i] + 100, 21), WindowRect(box)) << i;
    EXPECT_EQ(kIdFundFilterFirstBox + static_cast<UINT>(i), static_cast<UINT>(box->GetDlgCtrlID()));
  }

  // A chosen item makes the link "显示全部"; a negative item is not taken.
  EXPECT_TRUE(bar->IsShowAll());
  bar->SendMessage(kMsgDropBoxChosen, 1003, -1);
  EXPECT_TRUE(bar->IsShowAll());
  bar->SendMessage(kMsgDropBoxChosen, 1003, 4);
  EXPECT_EQ(4, bar->GetChoice(3));
  EXPECT_FALSE(bar->IsShowAll());
  bar->SendMessage(kMsgDropBoxChosen, 1006, 2);   // no box of the bar
  bar->SendMessage(kMsgDropBoxChosen, 1003, 0);   // back to no criterion
  EXPECT_TRUE(bar->IsShowAll());
  bar->SendMessage(kMsgDropBoxChosen, 1001, 2);
  // A click beside the link keeps the choices; on the link it clears them all.
  bar->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(100, 10));
  EXPECT_EQ(2, bar->GetChoice(1));
  bar->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(200, 10));
  EXPECT_EQ(0, bar->GetChoice(1));
  EXPECT_TRUE(bar->IsShowAll());
  // Only the list button drops a box's list.
  bar->GetBox(2)->AddItem("A");
  bar->SendMessage(kMsgDropBoxButton, 1002, kDropStepUp);
  EXPECT_FALSE(bar->GetBox(2)->IsListShown());
  bar->SendMessage(kMsgDropBoxButton, 1002, kDropListButton);
  EXPECT_TRUE(bar->GetBox(2)->IsListShown());
  bar->GetBox(2)->HideList();
}

}  // namespace
