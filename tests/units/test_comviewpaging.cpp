// The fixed view's paging list and its window: Page Up and Page Down through a list (its wraps
// and tips, the grid's held window), through the store's order, and bad input; the view's
// bars, splitters, browsing history, the multi-security screen (Ctrl+M, Enter, Esc) and the
// stale securities; and the layout view's services to the main frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "tests/datastore/datastore_fixture.h"
#include "toolkit/switchex.h"
#include "trade/modulehost.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/comviewpaging.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

namespace {

std::string Text(const CRect& r) {
  char b[64];
  std::snprintf(b, sizeof b, "(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom);
  return b;
}

std::vector<int> Iota(int n, int from = 0) {
  std::vector<int> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), from);
  return v;
}

// ---- The paging list --------------------------------------------------------------------------

TEST(PagingList, PagesOfNineThroughTwentyFiveWrapWithTheirTips) {
  CPagingList p;
  const std::vector<int> list = Iota(25, 100);
  ASSERT_EQ(25, p.Set(list.data(), 25, 100, nullptr, nullptr));
  int page[kMaxPageCells];
  int current = 100;
  const char* tip = nullptr;
  struct Step {
    BOOL forward;
    int first, filled;
    const char* tip;
  } steps[] = {
      {FALSE, 118, 7, kTipBackToLast},    // Page Up on the first page: the last starts at 18
      {TRUE, 100, 9, kTipBackToFirst},    // Page Down on the last: the first again
      {TRUE, 109, 9, nullptr},
      {TRUE, 118, 7, nullptr},
      {FALSE, 109, 9, nullptr},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.filled, p.Page(page, 9, s.forward, PagingRange{}, &current, &tip));
    EXPECT_EQ(s.first, current);
    EXPECT_EQ(s.tip, tip);
    if (s.filled < 9) EXPECT_EQ(-1, page[s.filled]);   // the rest stays -1
  }
}

TEST(PagingList, BadCountsAndPageSizesAreRefused) {
  CPagingList p;
  const std::vector<int> big = Iota(10000);
  EXPECT_EQ(-1, p.Set(big.data(), 0, 0, nullptr, nullptr));
  EXPECT_FALSE(p.HasList());
  EXPECT_EQ(-1, p.Set(big.data(), -3, 0, nullptr, nullptr));
  EXPECT_EQ(-1, p.Set(nullptr, 5, 0, nullptr, nullptr));
  EXPECT_EQ(kMaxPagingEntries, p.Set(big.data(), 10000, 9899, nullptr, nullptr));
  EXPECT_EQ(9899, p.Position());
  int out[kMaxPageCells];
  int current = 0, cell = 0;
  const char* tip = nullptr;
  for (int size : {0, -1, 51}) {
    EXPECT_EQ(0, p.Page(out, size, TRUE, PagingRange{}, &current, &tip)) << size;
    EXPECT_EQ(0, p.PageAround(out, size, 1, PagingRange{}, &current, &cell)) << size;
  }
  EXPECT_EQ(0, p.PageAround(out, 9, 0, PagingRange{}, &current, &cell));   // mode 0: one only
  // A context whose start lies outside the list starts at 0.
  auto ctx = std::make_unique<GridPagingContext>();
  ctx->bValid = 1;
  ctx->nStart = 40;
  ctx->nHeld = 99999;
  EXPECT_EQ(20, p.Set(big.data(), 20, 5, ctx.get(), nullptr));
  EXPECT_EQ(0, p.Start());
  EXPECT_EQ(kMaxPagingEntries, p.Context().nHeld);
}

TEST(PagingList, TheStoresOrderWrapsAtBothEnds) {
  CPagingList p;
  int out[kMaxPageCells];
  const char* tip = nullptr;
  const PagingRange home{0, 20};
  struct Case {
    int current, size;
    BOOL forward;
    int first;
  } cases[] = {
      {19, 1, TRUE, 0}, {0, 1, FALSE, 19},     // the last to the first and back
      {9, 9, TRUE, 18}, {0, 9, FALSE, 18},     // pages of nine: the last starts at 18
      {3, 9, TRUE, 12},                        // the page that begins with the new first
  };
  for (const Case& c : cases) {
    int current = c.current;
    EXPECT_GT(p.Page(out, c.size, c.forward, home, &current, &tip), 0);
    EXPECT_EQ(c.first, current) << c.current << " " << c.size;
  }
  // Extended securities page from the range's base (20001 with nine: the page of 20000).
  int current = 20001, cell = -1;
  EXPECT_EQ(9, p.PageAround(out, 9, 1, PagingRange{20000, 30}, &current, &cell));
  EXPECT_EQ(20000, current);
  EXPECT_EQ(1, cell);
}

TEST(PagingList, ASecurityBeforeTheStartIsFoundAtItsPosition) {
  CPagingList p;
  const std::vector<int> list = Iota(30, 500);
  auto ctx = std::make_unique<GridPagingContext>();
  ctx->bValid = 1;
  ctx->nStart = 20;
  ctx->nHeld = 30;
  ctx->nForwardWindow = 100;
  std::copy(list.begin(), list.end(), ctx->nIndex);
  int me = 0;
  p.Set(list.data(), 30, 503, ctx.get(), &me);
  EXPECT_EQ(&me, p.Context().pOwnerView);
  int out[kMaxPageCells];
  int current = 503, cell = -1;
  EXPECT_EQ(9, p.PageAround(out, 9, 1, PagingRange{}, &current, &cell));
  EXPECT_EQ(500, current);
  EXPECT_EQ(3, cell);
}

int g_fetches = 0;
BOOL Sorted(const GridPagingContext&) { return TRUE; }
void Fetch(GridPagingContext& ctx) {
  ++g_fetches;
  for (int i = 0; i < ctx.nHeld; ++i) ctx.nIndex[i] = 1000 + i;
}

// Paging towards the end of the held window moves it: the grid fetches the next window when it
// is sorted on the server, and the new entries become the list.
TEST(PagingList, TheHeldWindowMovesAndTheGridFetchesIt) {
  GridPagingHooks hooks;
  hooks.serverSorted = &Sorted;
  hooks.fetch = &Fetch;
  SetGridPagingHooks(hooks);
  const std::vector<int> list = Iota(40);
  auto ctx = std::make_unique<GridPagingContext>();
  ctx->bValid = 1;
  ctx->nHeld = 40;
  ctx->nForwardWindow = 20;
  ctx->nBackWindow = 20;
  std::copy(list.begin(), list.end(), ctx->nIndex);
  CPagingList p;
  p.Set(list.data(), 40, 0, ctx.get(), nullptr);
  int out[kMaxPageCells];
  int current = 0;
  const char* tip = nullptr;
  g_fetches = 0;
  p.Page(out, 9, TRUE, PagingRange{}, &current, &tip);   // 0 + 17 < 20: no move
  EXPECT_EQ(9, current);
  EXPECT_EQ(0, g_fetches);
  p.Page(out, 9, TRUE, PagingRange{}, &current, &tip);   // 9 + 17 reaches 20: the window moves
  EXPECT_EQ(1, g_fetches);
  EXPECT_EQ(18, p.Context().nStart);
  EXPECT_EQ(1018, current);   // the fetched window's entries
  SetGridPagingHooks(GridPagingHooks{});
}

// ---- The view -------------------------------------------------------------------------------------

struct Got {
  int slot;
  UINT msg;
  WPARAM w;
};
std::vector<Got> g_got;

// A chart that records what it gets and uses no key.
class CNullChart : public CUnitBase {
 public:
  explicit CNullChart(const UnitCreateInfo* info) : CUnitBase(info), m_slot(info ? info->nSlot : -1) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    g_got.push_back({m_slot, m, w});
    if (m == kUmKeyDown) return 0;
    return CUnitBase::UnitProc(m, w, l);
  }
  int m_slot;
};
CUnitBase* MakeNullChart(int, UnitCreateInfo& info, float*) { return new CNullChart(&info); }

std::vector<std::string> g_notices;
int RecordNotice(HWND, const char*, const char* text, int, int, int, int, int, int) {
  g_notices.push_back(text);
  return 1;
}

class FixedViewTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    saved = UserSettings;
    LoadStore(MakeRows(0, 20), MakeRows(1, 25));
    std::strcpy(g_PendingShow.code, "600000");
    g_PendingShow.market = 1;
    UserSettings.ShowComBar = 1;
    UserSettings.FixedWidth = 200;
    UserSettings.FixedWidth2 = 212;
    UserSettings.MulNum = 9;
    UserSettings.RightShow = 1;
    SetChartUnitMaker(&MakeNullChart);
    g_ModuleEntry.pTFrame_ShowNotify = &RecordNotice;
    g_notices.clear();
    g_got.clear();
    parent = std::make_unique<CWnd>();
    ASSERT_TRUE(parent->CreateEx(0, AfxRegisterWndClass(0), "fixed", WS_POPUP, 0, 0, 1024, 768,
                                 nullptr, nullptr));
    view = new CComView;   // destroyed with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1024, 768), parent.get(),
                             0xE900, nullptr));
    view->OnInitialUpdate();
  }
  void TearDown() override {
    if (view->GetSafeHwnd()) view->DestroyWindow();
    parent->DestroyWindow();
    parent.reset();
    SetChartUnitMaker(nullptr);
    g_ModuleEntry.pTFrame_ShowNotify = nullptr;
    UserSettings = saved;
    DataStoreTest::TearDown();
  }
  CRect BarRect(CSwitchEx* bar) {
    CRect r;
    bar->GetWindowRect(&r);
    view->ScreenToClient(&r);
    return r;
  }
  int Index(const char* code, int market) {
    return g_pHqDataMgr->GetIndexByMarketCode(code, static_cast<short>(market));
  }

  UserSettingsRec saved;
  std::unique_ptr<CWnd> parent;
  CComView* view = nullptr;
};

TEST_F(FixedViewTest, TheBarsStandWhereTheScreenPutsThem) {
  view->SetMode(0x10101, FALSE, FALSE);   // the intraday screen
  view->ArrangeUnits(3, -1);
  const int W = 1024, H = 768;
  EXPECT_EQ(Text(CRect(W - 200, H - 18, W, H)), Text(BarRect(view->m_pSideBar)));
  EXPECT_EQ(Text(CRect(-1, -1, W - 200 - 221, 22)), Text(BarRect(view->m_pPeriodBar)));
  EXPECT_EQ(Text(CRect(W - 200 - 221, -1, W - 200 + 1, 22)), Text(BarRect(view->m_pToolStrip)));
  EXPECT_EQ(Text(CRect(0, 22, W - 200, H - 18)), Text(view->m_rcUnit[0]));
  EXPECT_TRUE(BarRect(view->m_pLowerBar).IsRectEmpty());   // no level-2 face
  EXPECT_EQ(0, view->m_pPeriodBar->GetCurSel());           // "分时" in the intraday screen
  // A home-market share's intraday strip begins with the call auction, ends with my-stocks.
  EXPECT_EQ(std::string(ToTradStr("竞价")), view->m_pToolStrip->GetItem(0)->label);
  const int last = view->m_pToolStrip->GetItemCount() - 1;
  EXPECT_EQ(std::string(ToTradStr("+自选")), view->m_pToolStrip->GetItem(last)->label);
  // Too low a view hides the side and lower bars.
  view->MoveWindow(0, 0, 1024, 239);
  EXPECT_TRUE(BarRect(view->m_pSideBar).IsRectEmpty());
}

// The right panel's splitter dropped 100 and 600 pixels from the right edge keeps its limits;
// dragged with the mouse, the panel takes the new width.
TEST_F(FixedViewTest, TheSplittersKeepTheirLimits) {
  view->SetMode(0x10101, FALSE, FALSE);
  view->ArrangeUnits(3, -1);
  struct Case {
    int which, x, y;
    int* setting;
    int expected;
  } cases[] = {
      {1, 1024 - 100, 300, &UserSettings.FixedWidth, 200},
      {1, 1024 - 600, 300, &UserSettings.FixedWidth, 480},
      {1, 1024 - 300, 300, &UserSettings.FixedWidth, 300},
  };
  for (const Case& c : cases) {
    view->EndSplitterDrag(c.which, CPoint(c.x, c.y));
    EXPECT_EQ(c.expected, *c.setting) << c.x;
  }
  UserSettings.FixedWidth = 200;
  view->ArrangeUnits(0, -1);
  const HWND h = view->GetSafeHwnd();
  QelTest::MouseMove(h, 1024 - 200, 300);
  QelTest::MouseDown(h, 1024 - 200, 300);
  QelTest::MouseMove(h, 1024 - 350, 300, Qt::LeftButton);
  QelTest::MouseUp(h, 1024 - 350, 300);
  QelTest::Pump();
  EXPECT_EQ(350, UserSettings.FixedWidth);
  EXPECT_EQ(1024 - 350, view->m_rcUnit[1].left);
  EXPECT_EQ(1024 - 350, view->m_rcUnit[0].right);
  // The extension area: less than 37 pixels under the mouse gives 19.
  view->m_bDragMoved = TRUE;
  view->EndSplitterDrag(3, CPoint(10, 768 - 30));
  EXPECT_EQ(19, UserSettings.FixedMoreHeight);
  view->EndSplitterDrag(3, CPoint(10, 768 - 300));
  EXPECT_EQ(282, UserSettings.FixedMoreHeight);
}

// A security opened with the grid's rows pages with Page Down to the next row and wraps with the
// tip; Back walks the history; the same security twice is one entry.
TEST_F(FixedViewTest, PageDownFollowsTheListAndBackWalksTheHistory) {
  std::vector<int> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(Index("600000", 1) + i);
  view->ShowSecurity("600000", 1, 0x10101);
  const size_t before = view->History().size();
  view->ShowSecurity("600000", 1, 0);   // shown again: no new entry
  EXPECT_EQ(before, view->History().size());
  ASSERT_EQ(5, view->SetSecurityList(rows.data(), 5, rows[4], nullptr));
  view->SendMessage(WM_COMMAND, 6002, 0);   // Page Down on the last row
  EXPECT_EQ(rows[0], view->GetCurrentSecurity());
  ASSERT_EQ(1u, g_notices.size());
  EXPECT_EQ(ToTradStr(kTipBackToFirst), g_notices[0]);
  view->SendMessage(WM_COMMAND, 6002, 0);
  EXPECT_EQ(rows[1], view->GetCurrentSecurity());
  const std::vector<int>& h = view->History();
  ASSERT_GE(h.size(), 2u);
  EXPECT_EQ(rows[1], h.back());
  view->SendMessage(WM_COMMAND, 34021, 0);   // Back
  EXPECT_EQ(rows[0], view->GetCurrentSecurity());
  EXPECT_EQ(static_cast<int>(h.size()) - 2, view->HistoryCursor());
  // A new security after Back drops the entries after the cursor.
  view->ShowSecurity("600010", 1, 0);
  EXPECT_EQ(Index("600010", 1), view->History().back());
  EXPECT_EQ(static_cast<int>(view->History().size()) - 1, view->HistoryCursor());
}

// Ctrl+M shows the page of nine around the security, Enter zooms into the active cell and Esc in
// the zoomed screen goes back to the multi screen; MulNum without a grid shape takes four cells.
TEST_F(FixedViewTest, MultiStockEnterAndEscape) {
  view->ShowSecurity("600003", 1, 0x10101);
  view->SendMessage(WM_COMMAND, 33235, 0);
  EXPECT_EQ(0x70000, view->GetScreenCode());
  EXPECT_EQ(9, view->m_nPageGpNum);
  const int first = Index("000001", 0);   // the page of nine of 600003 (index 23): 18..26
  EXPECT_EQ(first + 18, view->m_nPageGp[0]);
  EXPECT_EQ(5, view->m_nActiveCell);
  view->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
  EXPECT_EQ(6, view->m_nActiveCell);
  view->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(kScreenIntraday, ScreenKindOf(view->GetScreenCode()));
  EXPECT_EQ(first + 24, view->GetCurrentSecurity());
  EXPECT_EQ(1, view->OnEscape());
  EXPECT_EQ(0x70000, view->GetScreenCode());
  // In the multi screen, as in a single screen not entered from one, Esc is not the view's: the
  // frame goes back to the view before.
  EXPECT_EQ(0, view->OnEscape());
  EXPECT_EQ(0x70000, view->GetScreenCode());
  // Page Up from the first page of the store's order: the last page of nine.
  view->PageKey(VK_PRIOR);
  EXPECT_EQ(first + 9, view->m_nPageGp[0]);
}

TEST(MultiCells, ACountWithoutAGridShapeTakesTheTwoByTwoGrid) {
  const struct { int mulNum, cells; } cases[] = {{9, 9}, {10, 10}, {25, 25}, {3, 3}, {4, 4},
                                                 {7, 4}, {0, 4}, {-3, 4}, {1000, 4}};
  for (const auto& c : cases) EXPECT_EQ(c.cells, MultiCellCount(c.mulNum)) << c.mulNum;
}

TEST_F(FixedViewTest, StaleSecuritiesAreTheHomeOnesWithOldRecords) {
  StockInfo* s = g_pHqDataMgr->GetStockByIndex(view->GetCurrentSecurity());
  ASSERT_TRUE(s);
  s->wL2Arrive20 = 0;       // never arrived
  s->wL2Arrive110 = 65000;  // just now, seconds of the day less 21600 (late evening)
  int list[80];
  EXPECT_EQ(1, view->CollectStaleSecurities(list, 80, 0));
  EXPECT_EQ(view->GetCurrentSecurity(), list[0]);
  EXPECT_EQ(0, view->CollectStaleSecurities(list, 0, 0));
}

// ---- The layout view's services ------------------------------------------------------------------

class CFollowUnit : public CUnitBase {
 public:
  explicit CFollowUnit(int security) : CUnitBase(nullptr), m_security(security) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    return m == kUmGetSecurity ? m_security : CUnitBase::UnitProc(m, w, l);
  }
  int m_security;
};

class LayoutServicesTest : public DataStoreTest {};

TEST_F(LayoutServicesTest, SixtyFollowedSecuritiesGiveFifty) {
  LoadStore(MakeRows(0, 40), MakeRows(1, 40));
  CComView2 v;
  for (int i = 0; i < 60; ++i) {
    v.m_Slots.pUnit[i] = new CFollowUnit(i + 1);
    v.m_nUnitType[i] = 2;   // quote panels follow the security
    v.m_nGroup[i] = kGroupIndependent;
  }
  v.m_Slots.nCount = 60;
  std::vector<const StockInfo*> home, ext;
  v.CollectShownSecurities(&home, &ext, FALSE, FALSE);
  EXPECT_EQ(50u, home.size());
  EXPECT_TRUE(ext.empty());
  EXPECT_EQ(g_pHqDataMgr->GetStockByIndex(1), home[0]);
  LayoutViewRecord r;
  std::strcpy(v.m_szName, "test");
  v.m_nRelType = 2;
  v.DescribeView(&r);
  EXPECT_STREQ("test", r.name);
  EXPECT_EQ(1, r.linkMode);   // no linked follower: 1 in place of 2
  EXPECT_EQ(0, r.current);
  v.DeleteAllUnits();
}

}  // namespace
