// The fixed view's paging list and its window: Page Up and Page Down through a list (its wraps
// and tips, the grid's held window), through the store's order, and bad input; the view's
// bars, splitters, browsing history, the multi-security screen (Ctrl+M, Enter, Esc) and the
// stale securities, hit tests, separators, timers, F10 modes, replay, multi cells, F8, indicator
// replacement and my stocks; and the layout view's services to the main frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "app/usagestat.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/configreaders.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"
#include "tests/datastore/store2_fixture.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/switchex.h"
#include "toolkit/tabbar.h"
#include "trade/modulehost.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/comviewpaging.h"
#include "units/frameservices.h"
#include "units/padlist.h"
#include "units/relatedtabs.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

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
  LPARAM l;
};
std::vector<Got> g_got;
LRESULT g_replayState = 0;    // what a chart answers to the replay query
LRESULT g_replayAccepts = 1;  // and to the replay switch
int g_replayPanels = 0;       // replay panels the view ran

// The composite view with its modal replay panel counted instead of run.
class PanelCountingView : public CComView {
 protected:
  void RunReplayPanel() override { ++g_replayPanels; }
};

// A chart that records what it gets and uses no key.
class CNullChart : public CUnitBase {
 public:
  explicit CNullChart(const UnitCreateInfo* info) : CUnitBase(info), m_slot(info ? info->nSlot : -1) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    g_got.push_back({m_slot, m, w, l});
    if (m == kUmKeyDown) return 0;
    if (m == kUmReplayQuery) return g_replayState;
    if (m == kUmReplayOnOff) return g_replayAccepts;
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

class FixedViewTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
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
    view = new PanelCountingView;   // destroyed with its window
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
    Store2Test::TearDown();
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
  // Every unit, and every placed slot that has none here (the tick list's), becomes a recording
  // chart of its slot, its kind kept.
  void SpyAll() {
    for (int i = 0; i < view->m_Slots.nCount; ++i)
      if (view->m_Slots.pUnit[i] || !view->m_rcUnit[i].IsRectEmpty()) {
        UnitCreateInfo info{};
        info.nSlot = i;
        delete view->m_Slots.pUnit[i];
        view->m_Slots.pUnit[i] = new CNullChart(&info);
      }
    g_got.clear();
  }
  // The slots that hold a unit.
  std::vector<int> Cells() const {
    std::vector<int> out;
    for (int i = 0; i < view->m_Slots.nCount; ++i)
      if (view->m_Slots.pUnit[i]) out.push_back(i);
    return out;
  }
  // The slots that got a message (with its wparam when given).
  static std::vector<int> SlotsGot(UINT msg, WPARAM w = ~WPARAM{0}) {
    std::vector<int> out;
    for (const Got& g : g_got)
      if (g.msg == msg && (w == ~WPARAM{0} || g.w == w)) out.push_back(g.slot);
    return out;
  }

  UserSettingsRec saved;
  std::unique_ptr<CWnd> parent;
  CComView* view = nullptr;
};

// Every switch of the screen ends with the arrow cursor (a splitter's or a corner's is gone).
TEST_F(FixedViewTest, ASwitchOfTheScreenSetsTheArrowCursor) {
  view->SetMode(0x10101, FALSE, FALSE);
  for (int code : {0x20101, 0x10101, 0x10201}) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    view->SetMode(code, FALSE, FALSE);
    EXPECT_EQ(::LoadCursor(nullptr, IDC_ARROW), ::GetCursor()) << code;
  }
}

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

// 508 and 501 share the intraday screen's code: the chart in slot 0 still follows the lightning
// mode (F8 from the lightning chart gives the intraday chart back).
TEST_F(FixedViewTest, TheLightningModeSwapsTheIntradayChart) {
  const int saved = g_bLightningMode;
  view->SetMode(0x10101, FALSE, FALSE);
  ASSERT_EQ(0, view->m_nUnitType[0]);
  g_bLightningMode = 1;
  view->SetMode(0x10101, FALSE, FALSE);
  EXPECT_EQ(19, view->m_nUnitType[0]);
  g_bLightningMode = 0;
  view->SetMode(0x10101, FALSE, FALSE);
  EXPECT_EQ(0, view->m_nUnitType[0]);
  g_bLightningMode = saved;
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
  // At 10:00:00 (the host not connected: the local clock), a record never arrived is stale and
  // one that came 10 s ago (its stamp the seconds of the day less 21600) is not.
  SetLocalTimeSource([](SYSTEMTIME* t) {
    *t = SYSTEMTIME{};
    t->wYear = 2024;
    t->wMonth = 1;
    t->wDay = 5;
    t->wHour = 10;
  });
  s->wL2Arrive20 = 0;
  s->wL2Arrive110 = 36000 - 21600 - 10;
  int list[80];
  EXPECT_EQ(1, view->CollectStaleSecurities(list, 80, 0));
  EXPECT_EQ(view->GetCurrentSecurity(), list[0]);
  EXPECT_EQ(0, view->CollectStaleSecurities(list, 80, 1));
  EXPECT_EQ(0, view->CollectStaleSecurities(list, 0, 0));
  SetLocalTimeSource(nullptr);
}

// The slot under a point, the splitters' grips and the hot corners of the 1024 x 768 screens;
// a click on a hot corner enters the multi screen of its kind.
TEST_F(FixedViewTest, PointsFindTheirSlotSplitterAndHotCorner) {
  view->SetMode(0x10101, FALSE, FALSE);
  view->ArrangeUnits(3, -1);
  SpyAll();
  const struct { int x, y, slot; } units[] = {
      {10, 100, 0}, {900, 100, 1}, {900, 500, 2}, {-5, -5, -1}};
  for (const auto& c : units) {
    view->m_nActiveUnit = 2;
    EXPECT_EQ(c.slot, view->HitTestUnit(c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(0, view->m_nActiveUnit);   // no trailing security: the chart
  }
  // The chart area ends at 1024 - 200 and starts below the 22-pixel top strip.
  const struct { int code, x, y, hit; } points[] = {
      {0x10101, 824, 300, 1}, {0x10101, 819, 300, 1}, {0x10101, 817, 300, 0},
      {0x10101, 800, 30, 4},  {0x10101, 800, 10, 0},  {0x10101, 793, 30, 0},
      {0x10101, 20, 30, 0},                              // top left: the K-line screen only
      {0x20101, 20, 30, 5},   {0x20101, 800, 51, 4},  {0x20101, 20, 52, 0},
  };
  for (const auto& c : points) {
    view->SetMode(c.code, FALSE, FALSE);
    view->ArrangeUnits(3, -1);
    EXPECT_EQ(c.hit, view->HitTestSplitter(CPoint(c.x, c.y))) << std::hex << c.code << std::dec
                                                             << " " << c.x << "," << c.y;
  }
  const struct { int code, x, y, kind, six; } clicks[] = {
      {0x10101, 800, 30, kScreenMultiIntraday, 0},
      {0x20101, 800, 30, kScreenMultiKline, 0},
      {0x20101, 20, 30, kScreenMultiKline, 1},
  };
  for (const auto& c : clicks) {
    view->SetMode(c.code, FALSE, FALSE);
    view->ArrangeUnits(3, -1);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(c.kind, ScreenKindOf(view->GetScreenCode())) << c.x;
    EXPECT_EQ(c.six, view->m_bSixPeriod) << c.x;
    view->m_bSixPeriod = 0;
  }
}

// The separators: the side web's line at width - 200 over the full height, the level-2
// column's edge from 399 to the lower bar with the face and lower tab 4; nothing otherwise.
TEST_F(FixedViewTest, SeparatorsStandAtTheSideWebAndTheLevel2Column) {
  const COLORREF frame = g_DrawToolkit.GetRoleColor(kColorFrame);
  const COLORREF back = frame ^ 0xFFFFFF;
  struct Case {
    int code, web, face, lowerTab;
    std::vector<CPoint> drawn, clear;
  } cases[] = {
      {0x10101, 0, 0, 0, {}, {{824, 300}, {612, 500}}},
      {0x10101, 1, 0, 0, {{824, 0}, {824, 767}}, {{823, 300}, {612, 500}}},
      {0x20101, 0, 1, 4, {{612, 399}, {612, 749}}, {{612, 398}, {612, 750}, {824, 300}}},
      {0x10101, 1, 1, 4, {{824, 10}, {412, 399}}, {{612, 500}}},   // the column left of the web
      {0x10101, 0, 1, 3, {}, {{612, 500}}},
      {0x70000, 1, 1, 4, {}, {{824, 300}, {612, 500}}},           // multi screens: none
  };
  for (const Case& c : cases) {
    view->SetMode(c.code, FALSE, FALSE);
    view->ArrangeUnits(3, -1);
    view->m_bSideWebShown = c.web;
    view->m_bL2Face = c.face;
    view->m_nLowerTab = static_cast<short>(c.lowerTab);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap target;
    target.CreateBitmap(1024, 768, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&target);
    RECT all{0, 0, 1024, 768};
    CBrush brush(back);
    dc.FillRect(&all, &brush);
    view->DrawSeparators(&dc);
    for (const CPoint& p : c.drawn) EXPECT_EQ(frame, dc.GetPixel(p.x, p.y)) << p.x << "," << p.y;
    for (const CPoint& p : c.clear) EXPECT_EQ(back, dc.GetPixel(p.x, p.y)) << p.x << "," << p.y;
    dc.SelectObject(old);
  }
}

// The view's timers reach the units they are for; the automatic paging pages only the active
// view and never while a download runs.
TEST_F(FixedViewTest, TheViewTimersReachTheirUnits) {
  enum Reach { kEvery, kKlines, kChart, kNone };
  const struct { int code; UINT timer; Reach reach; } cases[] = {
      {0x10101, 4369, kEvery},  {0x10101, 4372, kEvery},
      {0x10101, 4373, kKlines}, {0x20101, 4373, kKlines}, {0x20101, 4389, kKlines},
      {0x10101, 17477, kChart}, {0x20101, 17477, kNone},   // the intraday chart of slot 0
  };
  for (const auto& c : cases) {
    view->SetMode(c.code, FALSE, FALSE);
    view->ArrangeUnits(3, -1);
    SpyAll();
    std::vector<int> expected;
    for (int i = 0; i < view->m_Slots.nCount; ++i) {
      if (!view->m_Slots.pUnit[i]) continue;
      const bool kline = view->m_nUnitType[i] == 1;
      if (c.reach == kEvery || (c.reach == kKlines && kline) || (c.reach == kChart && i == 0))
        expected.push_back(i);
    }
    if (c.code == 0x20101 && c.reach == kKlines) {
      ASSERT_EQ(0, expected.front());
    }
    view->SendMessage(WM_TIMER, c.timer, 0);
    EXPECT_EQ(expected, SlotsGot(kUmTimer, c.timer)) << std::hex << c.code << std::dec << " " << c.timer;
  }
  view->SetMode(0x10101, FALSE, FALSE);
  const int first = view->GetCurrentSecurity();
  const int savedCreated = g_bMainFrameCreated;
  g_bMainFrameCreated = 1;
  g_ViewManager.m_views.push_back(view);
  view->m_bAutoPage = 1;
  const struct { BOOL active, download; int moves; } paging[] = {
      {FALSE, FALSE, 0}, {TRUE, TRUE, 0}, {TRUE, FALSE, 1}};
  for (const auto& p : paging) {
    g_ViewManager.m_pActiveView = p.active ? view : nullptr;
    g_RefreshBusy.bDataDownload = p.download;
    view->SendMessage(WM_TIMER, 8738, 0);
    EXPECT_EQ(first + p.moves, view->GetCurrentSecurity()) << p.active << p.download;
  }
  g_RefreshBusy.bDataDownload = 0;
  g_ViewManager.m_pActiveView = nullptr;
  g_ViewManager.m_views.clear();
  g_bMainFrameCreated = savedCreated;
}

// The vertical screen bar's F10 modes: 23323 to 23325 set mode 1 to 3, the chart tabs leave it
// for their screen and Esc leaves it too.
TEST_F(FixedViewTest, TheScreenTabsSetTheF10ModeAndEscLeavesIt) {
  view->SetMode(0x10101, FALSE, FALSE);
  static std::vector<std::pair<int, int>> opened;
  opened.clear();
  SetFrameFuncHook([](int kind, int value) {
    opened.emplace_back(kind, value);
    return 1;
  });
  const struct { UINT command; int mode, kind; bool toFrame; } steps[] = {
      {23321, 0, kScreenIntraday, true},   // no mode: the chart tab is the main frame's (0, 5)
      {23323, 1, kScreenIntraday, false}, {23325, 3, kScreenIntraday, false},
      {23322, 0, kScreenKline, false},     // the K-line tab leaves the mode for the K-line screen
      {23324, 2, kScreenKline, false},     {23321, 0, kScreenIntraday, false},
  };
  for (const auto& s : steps) {
    opened.clear();
    view->SendMessage(WM_COMMAND, s.command, 0);
    using Calls = std::vector<std::pair<int, int>>;
    const Calls expected = s.toFrame ? Calls{{0, 5}} : Calls{};
    EXPECT_EQ(expected, opened) << s.command;
    EXPECT_EQ(s.mode, view->m_nF10Mode) << s.command;
    EXPECT_EQ(s.mode, g_nComViewF10Mode) << s.command;
    EXPECT_EQ(s.kind, ScreenKindOf(view->GetScreenCode())) << s.command;
  }
  view->SendMessage(WM_COMMAND, 23324, 0);
  EXPECT_EQ(1, view->OnEscape());
  EXPECT_EQ(0, view->m_nF10Mode);
  EXPECT_EQ(kScreenIntraday, ScreenKindOf(view->GetScreenCode()));
  g_nComViewF10Mode = 0;
  SetFrameFuncHook(nullptr);
}

// Replay: the chart is asked its state and switched; the other panels follow; a chart that
// refuses (incomplete data) gets the warning and no other unit is told.
TEST_F(FixedViewTest, ReplayFollowsTheChartAndWarnsWhenItRefuses) {
  const struct { LRESULT state, accepts; WPARAM sent; bool warned, followers, started; } cases[] = {
      {0, 1, 1, false, true, true},     // off: replay starts, auto paging off, 540 to slot 2
      {1, 1, 0, false, true, false},    // on: it stops
      {2, 1, 1, false, true, false},    // paused: replay again, nothing started
      {0, 0, 1, true, false, false},    // incomplete data
  };
  for (const auto& c : cases) {
    view->SetMode(0x10101, FALSE, FALSE);
    view->ArrangeUnits(3, -1);
    SpyAll();
    m_boxes.clear();
    g_replayState = c.state;
    g_replayAccepts = c.accepts;
    g_replayPanels = 0;
    view->m_bAutoPage = 1;
    view->SendMessage(WM_COMMAND, 33294, 0);
    SCOPED_TRACE(c.state);
    EXPECT_EQ(std::vector<int>{0}, SlotsGot(kUmReplayQuery));
    const std::vector<int> told = SlotsGot(kUmReplayOnOff, c.sent);
    EXPECT_EQ(c.followers ? std::vector<int>({0, 2, 1}) : std::vector<int>({0}), told);
    ASSERT_EQ(c.warned ? 1u : 0u, m_boxes.size());
    if (c.warned) {
      EXPECT_EQ(Trad("数据不全，不能进行分时重播!"), m_boxes[0]);
    }
    EXPECT_EQ(c.started ? 0 : 1, view->m_bAutoPage);
    EXPECT_EQ(c.started ? std::vector<int>{2} : std::vector<int>{}, SlotsGot(5104, 540));
    EXPECT_EQ(c.started ? 1 : 0, g_replayPanels);
  }
  // The panel's steps go to the intraday chart only.
  SpyAll();
  view->SendMessage(kUmReplayStep, 4, 0);
  EXPECT_EQ(std::vector<int>{0}, SlotsGot(kUmReplayStep, 4));
  g_replayState = 0;
  g_replayAccepts = 1;
  view->SetMode(0x20101, FALSE, FALSE);   // the K-line screen has no replay
  SpyAll();
  view->SendMessage(WM_COMMAND, 33294, 0);
  view->SendMessage(kUmReplayStep, 4, 0);
  EXPECT_TRUE(g_got.empty());
}

// A security put into a multi cell replaces that list entry and goes to the cell's unit; a cell
// outside the screen is the active one; without a list or outside the multi screens, nothing.
TEST_F(FixedViewTest, ASecurityPutIntoAMultiCellReplacesItsListEntry) {
  view->ShowSecurity("600000", 1, 0x10101);
  EXPECT_EQ(0, view->SetSecurityInMulti("600010", 1, 2));   // a single screen
  view->SendMessage(WM_COMMAND, 33235, 0);                   // the store's order, no list
  ASSERT_EQ(kScreenMultiIntraday, ScreenKindOf(view->GetScreenCode()));
  const std::vector<int> before(view->m_nPageGp, view->m_nPageGp + 9);
  EXPECT_EQ(0, view->SetSecurityInMulti("600010", 1, 2));
  EXPECT_EQ(before, std::vector<int>(view->m_nPageGp, view->m_nPageGp + 9));

  std::vector<int> rows;
  for (int i = 0; i < 12; ++i) rows.push_back(Index("600000", 1) + i);
  view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  view->ShowSecurity("600000", 1, 0x10101);
  ASSERT_EQ(12, view->SetSecurityList(rows.data(), 12, rows[0], nullptr));
  view->SendMessage(WM_COMMAND, 33235, 0);
  ASSERT_EQ(kScreenMultiIntraday, ScreenKindOf(view->GetScreenCode()));
  const int other = Index("000005", 0);
  const struct { int cell, placed; } cases[] = {{2, 2}, {99, 2}, {-1, 2}, {8, 8}};
  for (const auto& c : cases) {
    SpyAll();
    ASSERT_EQ(1, view->SetSecurityInMulti("000005", 0, c.cell)) << c.cell;
    EXPECT_EQ(other, view->Paging().At(view->Paging().Position() + c.placed)) << c.cell;
    EXPECT_EQ(other, view->m_nPageGp[c.placed]) << c.cell;
    EXPECT_EQ(c.placed, view->m_nActiveCell) << c.cell;
    EXPECT_EQ(std::vector<int>{c.placed}, SlotsGot(kUmSetSecurity, static_cast<WPARAM>(other)));
  }
  EXPECT_EQ(rows[0], view->m_nPageGp[0]);
  EXPECT_EQ(0, view->SetSecurityInMulti("999999", 1, 3));   // no such security
}

// The arrows of the intraday screen go to every unit but the trailing chart; with the intraday
// chart's arrow-key hold only to slot 0.
TEST_F(FixedViewTest, TheArrowKeyHoldKeepsTheArrowsToSlotZero) {
  view->ShowSecurity("600000", 1, 0x10101);
  ASSERT_EQ(kScreenIntraday, ScreenKindOf(view->GetScreenCode()));
  SpyAll();
  view->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
  const std::vector<int> all = SlotsGot(kUmKeyDown, VK_LEFT);
  ASSERT_GT(all.size(), 1u);
  EXPECT_EQ(0, all[0]);
  g_got.clear();
  g_bZstArrowHold = 1;
  view->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
  g_bZstArrowHold = 0;
  EXPECT_EQ(std::vector<int>{0}, SlotsGot(kUmKeyDown, VK_LEFT));
}

// A custom page of the vertical screen bar opens its address; the bar then shows the screen again.
TEST_F(FixedViewTest, ACustomPageGivesTheVerticalBarItsScreenBack) {
  const int savedLinks = g_nWebLinks;
  const WebLink savedLink = g_WebLinks[0];
  std::snprintf(g_WebLinks[0].url, sizeof g_WebLinks[0].url, "%s", "http://pages.example/a");
  g_nWebLinks = 1;
  static std::vector<std::string> opened;
  opened.clear();
  SetLinkOpenerHook([](HWND, const char* url, int, int, int) -> BOOL {
    opened.push_back(url);
    return TRUE;
  });
  view->m_bVerticalBar = 1;
  for (int screen : {0x10101, 0x20101}) {
    view->ShowSecurity("600000", 1, screen);
    ASSERT_NE(nullptr, view->m_pVBar);
    view->m_pVBar->SetCurSel(4);   // the page item, as a click leaves it
    view->SendMessage(WM_COMMAND, kCmdCustomPageFirst, 0);
    EXPECT_EQ(screen == 0x10101 ? 0 : 1, view->m_pVBar->GetCurSel()) << screen;
  }
  EXPECT_EQ(2u, opened.size());
  SetLinkOpenerHook(nullptr);
  g_nWebLinks = savedLinks;
  g_WebLinks[0] = savedLink;
}

// F8 in the multi K-line screen lets each chart step its own period ("[" backwards); in the
// six-period screen the first period moves on and each cell gets its period of the table.
TEST_F(FixedViewTest, F8CyclesThePeriodsOfTheMultiKlineScreens) {
  view->ShowSecurity("600000", 1, 0x20101);
  view->SendMessage(WM_COMMAND, 33235, 0);
  ASSERT_EQ(kScreenMultiKline, ScreenKindOf(view->GetScreenCode()));
  SpyAll();
  const std::vector<int> cells = Cells();
  auto key = [this](UINT message, WPARAM w) {
    MSG msg{};
    msg.hwnd = view->GetSafeHwnd();
    msg.message = message;
    msg.wParam = w;
    return view->PreTranslateMessage(&msg);
  };
  EXPECT_TRUE(key(WM_KEYDOWN, VK_F8));
  EXPECT_EQ(cells, SlotsGot(kUmKeyDown, VK_F8));
  for (const Got& g : g_got)
    if (g.msg == kUmKeyDown) {
      EXPECT_EQ(0, g.l);
    }
  g_got.clear();
  EXPECT_TRUE(key(WM_CHAR, '['));
  ASSERT_EQ(cells, SlotsGot(kUmKeyDown, VK_F8));
  for (const Got& g : g_got)
    if (g.msg == kUmKeyDown) {
      EXPECT_EQ(1, g.l);
    }

  view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  view->ShowSecurity("600000", 1, 0x20101);
  view->SendMessage(WM_COMMAND, 33236, 0);   // the six periods
  ASSERT_EQ(1, view->m_bSixPeriod);
  SpyAll();
  for (int round = 1; round <= 8; ++round) {
    g_got.clear();
    EXPECT_TRUE(key(WM_KEYDOWN, VK_F8));
    std::vector<WPARAM> periods(6);
    for (const Got& g : g_got)
      if (g.msg == kUmSetPeriod && g.slot < 6) periods[static_cast<size_t>(g.slot)] = g.w;
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(static_cast<WPARAM>(SixPeriodCode((i + round) % 8)), periods[static_cast<size_t>(i)])
          << round << " " << i;
  }
}

// What a chart's GetOverlaySecurities gives: the first max of its list.
int CopyOverlays(const std::vector<int>& overlays, int* out, int max) {
  const int n = std::min(max, static_cast<int>(overlays.size()));
  std::copy_n(overlays.begin(), n, out);
  return n;
}

// A chart still asking for its bars.
class CLoadingChart : public CNullChart {
 public:
  using CNullChart::CNullChart;
  BOOL IsLoadingData() const override { return TRUE; }
};

// A K-line chart still loading keeps the F8 cycle while the quote connection waits for answers;
// with the connection idle, or not up, the cycle goes on.
TEST_F(FixedViewTest, ALoadingChartKeepsTheCycleWhileTheConnectionIsBusy) {
  view->ShowSecurity("600000", 1, 0x20101);
  view->SendMessage(WM_COMMAND, 33235, 0);
  ASSERT_EQ(kScreenMultiKline, ScreenKindOf(view->GetScreenCode()));
  SpyAll();
  ASSERT_GE(view->m_Slots.nCount, 3);
  UnitCreateInfo info{};
  info.nSlot = 2;
  delete view->m_Slots.pUnit[2];
  view->m_Slots.pUnit[2] = new CLoadingChart(&info);
  view->m_nUnitType[2] = 1;
  EXPECT_EQ(-1, view->CyclePeriods(FALSE));   // no connection
  EXPECT_FALSE(SlotsGot(kUmKeyDown, VK_F8).empty());

  FakeHost host;
  TestSink sink;
  auto conn = std::make_unique<CHostConnect>(FALSE, &sink);
  sink.connects[0] = conn.get();
  ASSERT_EQ(kConnectOk, ConnectAndStart(conn.get(), &sink, host.Port()));
  struct Installed {
    CHostConnect* was = g_pHostConnect[kQuoteHost];
    explicit Installed(CHostConnect* c) { g_pHostConnect[kQuoteHost] = c; }
    ~Installed() { g_pHostConnect[kQuoteHost] = was; }
  } installed(conn.get());
  g_got.clear();
  EXPECT_EQ(-1, view->CyclePeriods(FALSE));   // idle
  EXPECT_FALSE(SlotsGot(kUmKeyDown, VK_F8).empty());
  const CurRequest request = g_CurRequest;
  g_CurRequest.requesterId = 1;
  g_CurRequest.answerKind = 41;
  const BYTE body[3] = {0x99, 0x01, 0};
  const BOOL sent = conn->Send(body, sizeof body);
  g_CurRequest = request;
  ASSERT_TRUE(sent);
  ASSERT_TRUE(host.WaitRequests(1, kMustComeMs));
  ASSERT_TRUE(conn->IsBusy());
  g_got.clear();
  EXPECT_EQ(2, view->CyclePeriods(FALSE));
  EXPECT_TRUE(g_got.empty());
}

// Functions 801 to 825 are the entries of the period table: the intraday screen opens the K-line
// screen on the period, the K-line screen's chart takes the period command, the multi-security
// K-line screen hands the period to every chart; an entry past the table's end does nothing.
TEST_F(FixedViewTest, PeriodFunctionsTakeTheirEntryOfThePeriodTable) {
  ResetPeriodTable();
  ASSERT_GT(g_nPeriodCount, 6);
  const int week = g_PeriodTable[5].type, month = g_PeriodTable[6].type;
  view->ShowSecurity("600000", 1, 0x10101);
  ASSERT_EQ(kScreenIntraday, ScreenKindOf(view->GetScreenCode()));
  view->SendMessage(kMsgShowFunc, 801 + 5, 0);
  EXPECT_EQ(kScreenKline, ScreenKindOf(view->GetScreenCode()));
  EXPECT_EQ(week, view->m_nPendingPeriod);
  EXPECT_EQ(FindPeriodIndex(week, TRUE) + 1, view->m_pPeriodBar->GetCurSel());

  SpyAll();
  view->m_nActiveUnit = 0;
  view->SendMessage(kMsgShowFunc, 801 + 6, 0);
  EXPECT_EQ(std::vector<int>{0}, SlotsGot(1124, static_cast<WPARAM>(month)));
  EXPECT_EQ(month, view->m_nPendingPeriod);

  view->SendMessage(WM_COMMAND, 33235, 0);
  ASSERT_EQ(kScreenMultiKline, ScreenKindOf(view->GetScreenCode()));
  SpyAll();
  const std::vector<int> cells = Cells();
  view->SendMessage(kMsgShowFunc, 801 + 5, 0);
  EXPECT_EQ(cells, SlotsGot(1124, static_cast<WPARAM>(week)));
  EXPECT_EQ(kScreenMultiKline, ScreenKindOf(view->GetScreenCode()));

  g_got.clear();
  view->SendMessage(kMsgShowFunc, static_cast<WPARAM>(801 + g_nPeriodCount), 0);
  EXPECT_TRUE(SlotsGot(1124).empty());
  EXPECT_EQ(week, view->m_nPendingPeriod);
}

// An intraday chart with overlays.
class COverlayChart : public CNullChart {
 public:
  COverlayChart(const UnitCreateInfo* info, std::vector<int> overlays)
      : CNullChart(info), m_overlays(std::move(overlays)) {}
  int GetOverlaySecurities(int* out, int max) const override { return CopyOverlays(m_overlays, out, max); }
  std::vector<int> m_overlays;
};

// The intraday chart's overlays join the view's quote securities on every sixth first pass.
TEST_F(FixedViewTest, TheIntradayOverlaysJoinEverySixthFirstPass) {
  view->ShowSecurity("600000", 1, 0x10101);
  SpyAll();
  const int a = Index("000003", 0), b = Index("600004", 1);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  UnitCreateInfo info{};
  delete view->m_Slots.pUnit[0];
  view->m_Slots.pUnit[0] = new COverlayChart(&info, {a, b});
  auto has = [](const std::vector<const StockInfo*>& v, int index) {
    return std::find(v.begin(), v.end(), g_pHqDataMgr->GetStockByIndex(index)) != v.end();
  };
  struct Case {
    int count;
    bool overlays;
  } cases[] = {{6, true}, {7, false}, {12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    g_nQuoteCollectCount = c.count;
    std::vector<const StockInfo*> home, ext;
    view->CollectQuoteSecurities(&home, &ext, FALSE, FALSE);
    EXPECT_TRUE(has(home, view->GetCurrentSecurity()));
    EXPECT_EQ(c.overlays, has(home, a));
    EXPECT_EQ(c.overlays, has(home, b));
    EXPECT_EQ(c.count + 1, g_nQuoteCollectCount);
  }
  // While the view is the current one every security added counts for the usage statistics.
  g_UsageStat.ClearViews();
  std::vector<const StockInfo*> home, ext;
  g_nQuoteCollectCount = 7;
  CView* const active = g_ViewManager.m_pActiveView;
  g_ViewManager.m_pActiveView = nullptr;
  view->CollectQuoteSecurities(&home, &ext, FALSE, FALSE);
  EXPECT_EQ(0, g_UsageStat.GetViewCount());
  g_ViewManager.m_pActiveView = view;
  home.clear();
  view->CollectQuoteSecurities(&home, &ext, FALSE, FALSE);
  g_ViewManager.m_pActiveView = active;
  EXPECT_EQ(static_cast<int>(home.size()), g_UsageStat.GetViewCount());
  EXPECT_GE(g_UsageStat.GetViewCount(), 1);
  g_UsageStat.ClearViews();
}

// An arbitrage security (a futures contract with the arbitrage edition) with its last related tab
// shown collects the securities of its multi-security list, those that exist; with another tab,
// the area folded or another edition, only itself.
TEST_F(FixedViewTest, AnArbitrageSecurityCollectsItsListOnTheLastRelatedTab) {
  const int keptTL = g_HasTL;
  g_HasTL = 2;
  LoadExtended({{3, 47, "IF2403", "IF2403"}});
  UserSettings.TL.TLCType = 1;
  const struct { short market; const char* code; } saved[] = {{0, "000003"}, {1, "600004"}, {1, "609999"}};
  for (int i = 0; i < kTLItems; ++i) UserSettings.TL.item[i] = TLItem{};
  for (int i = 0; i < 3; ++i) {
    UserSettings.TL.item[i].setcode = saved[i].market;
    std::snprintf(UserSettings.TL.item[i].code, sizeof UserSettings.TL.item[i].code, "%s", saved[i].code);
  }
  view->ShowSecurity("IF2403", 47, 0x10101);
  const int future = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(47, "IF2403"));
  ASSERT_EQ(future, view->GetCurrentSecurity());
  ASSERT_EQ(1, IsArbitrageKind(future));
  ASSERT_GE(g_RelatedTabs.count, 2);
  auto collect = [&] {
    std::vector<const StockInfo*> home, ext;
    g_nQuoteCollectCount = 1;
    view->CollectQuoteSecurities(&home, &ext, FALSE, FALSE);
    std::vector<std::string> codes;
    for (const StockInfo* s : home) codes.push_back(s->Code);
    return codes;
  };
  view->m_bZstMoreShow = 1;
  view->m_nCurRelatedTab = g_RelatedTabs.count - 1;
  EXPECT_EQ((std::vector<std::string>{"000003", "600004"}), collect());
  view->m_nCurRelatedTab = 0;
  EXPECT_TRUE(collect().empty());
  view->m_nCurRelatedTab = g_RelatedTabs.count - 1;
  view->m_bZstMoreShow = 0;
  EXPECT_TRUE(collect().empty());
  view->m_bZstMoreShow = 1;
  g_HasTL = 0;
  EXPECT_TRUE(collect().empty());
  g_HasTL = keptTL;
}

int FormulaNumber(const char* name) { return std::strcmp(name, "MACD") == 0 ? 7 : -1; }

// The main frame's indicator replacement reaches the K-line chart of slot 0 only.
TEST_F(FixedViewTest, AnIndicatorReplacedByNameReachesTheKlineChartOnly) {
  SetFormulaNumberLookup(&FormulaNumber);
  const struct { int code; const char* name; bool sent; } cases[] = {
      {0x20101, "MACD", true}, {0x20101, "NOSUCH", false}, {0x20101, "", false},
      {0x10101, "MACD", false}};
  for (const auto& c : cases) {
    view->SetMode(c.code, FALSE, FALSE);
    SpyAll();
    view->ReplaceChartIndicator(c.name, 1);
    EXPECT_EQ(c.sent ? std::vector<int>{0} : std::vector<int>{}, SlotsGot(kUmSpecialIndexA, 7)) << c.name;
  }
  SetFormulaNumberLookup(nullptr);
}

// Page Down gives the units their securities on the key down and has them ask for their data on
// the release, in the single, multi and six-period screens alike.
TEST_F(FixedViewTest, PagedUnitsAskForTheirDataWhenTheKeyIsReleased) {
  const struct { int code; UINT extra; } cases[] = {{0x10101, 0}, {0x20101, 33235}, {0x20101, 33236}};
  for (const auto& c : cases) {
    view->ShowSecurity("600000", 1, c.code);
    if (c.extra) view->SendMessage(WM_COMMAND, c.extra, 0);
    SpyAll();
    std::vector<int> units;
    for (int i = 0; i < view->m_Slots.nCount; ++i)
      if (view->m_Slots.pUnit[i] && i != view->m_nTrailingSlot) units.push_back(i);
    auto asked = [] {
      std::vector<int> out;
      for (const Got& g : g_got)
        if (g.msg == kUmPaint && g.w == 1 && g.l == 0) out.push_back(g.slot);
      std::sort(out.begin(), out.end());
      return out;
    };
    view->SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    SCOPED_TRACE(testing::Message() << std::hex << view->GetScreenCode());
    EXPECT_TRUE(asked().empty());
    EXPECT_FALSE(SlotsGot(kUmSetSecurity).empty());
    view->SendMessage(WM_KEYUP, VK_NEXT, 1);
    std::vector<int> got = asked();
    got.erase(std::remove(got.begin(), got.end(), view->m_nTrailingSlot), got.end());
    EXPECT_EQ(units, got);
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  }
}

// Another security shown with screen code 0 keeps the screen and its units; a code that names no
// screen does the same in place of emptying the view.
TEST_F(FixedViewTest, AnotherSecurityKeepsTheScreenUnlessOneIsNamed) {
  const struct { int screen, kind; } cases[] = {
      {0, kScreenKline}, {-1, kScreenKline}, {0x10101, kScreenIntraday}};
  for (const auto& c : cases) {
    view->ShowSecurity("600000", 1, 0x20101);
    view->ShowSecurity("600004", 1, c.screen);
    EXPECT_EQ(Index("600004", 1), view->GetCurrentSecurity()) << c.screen;
    EXPECT_EQ(c.kind, ScreenKindOf(view->GetScreenCode())) << c.screen;
    ASSERT_NE(nullptr, view->GetUnit(0)) << c.screen;
    EXPECT_FALSE(view->m_rcUnit[0].IsRectEmpty()) << c.screen;
  }
}

// The related tabs: the tab shown, clicked again, collapses the extension area and shows it the
// next time; a tab past the table does nothing.
TEST_F(FixedViewTest, TheRelatedTabShownCollapsesTheExtensionArea) {
  view->ShowSecurity("600000", 1, 0x10101);
  ASSERT_GE(g_RelatedTabs.count, 1);
  view->m_bZstMoreShow = 0;
  const UINT past = static_cast<UINT>(23301 + g_RelatedTabs.count);
  const struct { UINT command; int shown; } steps[] = {
      {23301, 1}, {23301, 0}, {23301, 1}, {past, 1}, {23301, 0}, {past, 0}};
  for (const auto& s : steps) {
    view->SendMessage(WM_COMMAND, s.command, 0);
    EXPECT_EQ(s.shown, view->m_bZstMoreShow) << s.command;
    EXPECT_EQ(0, view->m_nCurRelatedTab) << s.command;
  }
}

// Added to my stocks from the view, the security's tool strip offers to take it out again; the
// strip's own button takes it out.
TEST_F(FixedViewTest, MyStocksFromTheViewAreShownOnItsToolStrip) {
  view->ShowSecurity("600000", 1, 0x10101);
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(view->GetCurrentSecurity());
  auto last = [this] {
    return std::string(view->m_pToolStrip->GetItem(view->m_pToolStrip->GetItemCount() - 1)->label);
  };
  ASSERT_FALSE(IsZxgGp(s));
  EXPECT_EQ(ToTradStr("+自选"), last());
  view->SendMessage(WM_COMMAND, 32793, 0);
  EXPECT_TRUE(IsZxgGp(s));
  EXPECT_EQ(ToTradStr("-自选"), last());
  view->SendMessage(WM_COMMAND, 9070, 0);
  EXPECT_FALSE(IsZxgGp(s));
  EXPECT_EQ(ToTradStr("+自选"), last());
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

// The edition's interface settings: the bar heights of styles 3 and 24, and the layout switch
// bar's mode before the user's setting.
TEST_F(LayoutServicesTest, TheEditionInterfaceChoosesBarHeightsAndTheSwitchBarMode) {
  const EditionInterfaceSettingsRec savedUi = EditionInterfaceSettings;
  const UserSettingsRec savedUser = UserSettings;
  for (const auto& [style, height] : {std::pair{0, 20}, {3, 22}, {24, 24}, {20, 20}}) {
    EditionInterfaceSettings.style = style;
    CComView2 v;
    EXPECT_EQ(height, v.TreeSwitchBarHeight()) << style;
  }
  UserSettings.ShowCustomPadSwitch = 1;
  UserSettings.CustomPadSwitchPos = 0;   // the user's bar at the top: 1 (a system layout's below)
  const struct {
    int style, marketPage, compact, cloudTab, kind, group, mode;
  } cases[] = {
      {0, 0, 0, 0, 1, 0, 2},  {0, 1, 0, 0, 1, 10, 0}, {0, 1, 0, 0, 1, 3, 2},   // no flag: the setting's
      {20, 1, 0, 0, 1, 3, 1}, {0, 0, 1, 0, 1, 0, 0},  {0, 0, 1, 0, 0, 0, 1},   // compact: system only
      {0, 1, 0, 1, 2, 0, 3},  {0, 0, 0, 1, 2, 0, 0},  {20, 0, 0, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    EditionInterfaceSettings = EditionInterfaceSettingsRec{};
    EditionInterfaceSettings.style = c.style;
    EditionInterfaceSettings.marketPageMode = static_cast<BYTE>(c.marketPage);
    EditionInterfaceSettings.compactFrame[1] = static_cast<BYTE>(c.compact);
    EditionInterfaceSettings.cloudTab = static_cast<BYTE>(c.cloudTab);
    CComView2 v;
    v.m_nPadKind = c.kind;
    v.m_byPadGroup = static_cast<BYTE>(c.group);
    EXPECT_EQ(c.mode, v.GetPadBarMode()) << c.style << c.marketPage << c.compact << c.cloudTab << c.kind << c.group;
  }
  EditionInterfaceSettings = savedUi;
  UserSettings = savedUser;
}

// A chart of a layout view with securities beside its own.
class COverlayFollower : public CFollowUnit {
 public:
  COverlayFollower(int security, std::vector<int> overlays) : CFollowUnit(security), m_overlays(std::move(overlays)) {}
  int GetOverlaySecurities(int* out, int max) const override { return CopyOverlays(m_overlays, out, max); }
  std::vector<int> m_overlays;
};

// The charts' other securities (intraday overlays, K-line indicators' securities) join on every
// sixth home pass; other units' are not asked.
TEST_F(LayoutServicesTest, TheChartsOtherSecuritiesJoinEverySixthHomePass) {
  LoadStore(MakeRows(0, 10), MakeRows(1, 10));
  CComView2 v;
  const int kinds[] = {0, 1, 2};
  const int others[] = {4, 5, 6};
  for (int i = 0; i < 3; ++i) {
    v.m_Slots.pUnit[i] = new COverlayFollower(i + 1, {others[i]});
    v.m_nUnitType[i] = static_cast<short>(kinds[i]);
    v.m_nGroup[i] = kGroupIndependent;
  }
  v.m_Slots.nCount = 3;
  auto has = [](const std::vector<const StockInfo*>& list, int index) {
    return std::find(list.begin(), list.end(), g_pHqDataMgr->GetStockByIndex(index)) != list.end();
  };
  for (int count : {6, 7}) {
    SCOPED_TRACE(count);
    g_nCollectCount = count;
    std::vector<const StockInfo*> home, ext;
    v.CollectShownSecurities(&home, &ext, FALSE, FALSE);
    EXPECT_EQ(count == 6, has(home, 4));   // the intraday chart's overlay
    EXPECT_EQ(count == 6, has(home, 5));   // the K-line chart's indicator security
    EXPECT_FALSE(has(home, 6));            // a quote panel is no chart
    EXPECT_EQ(count + 1, g_nCollectCount);
  }
}

// The securities the current view collects count for the usage statistics, each once; another
// view's count for nothing.
TEST_F(LayoutServicesTest, TheCurrentViewsSecuritiesCountForTheUsageStatistics) {
  LoadStore(MakeRows(0, 5), MakeRows(1, 5));
  CComView2 v;
  const int followed[3] = {1, 2, 1};
  for (int i = 0; i < 3; ++i) {
    v.m_Slots.pUnit[i] = new CFollowUnit(followed[i]);
    v.m_nUnitType[i] = 2;
    v.m_nGroup[i] = kGroupIndependent;
  }
  v.m_Slots.nCount = 3;
  g_UsageStat.ClearViews();
  std::vector<const StockInfo*> home, ext;
  v.CollectShownSecurities(&home, &ext, FALSE, FALSE);
  EXPECT_EQ(2u, home.size());
  EXPECT_EQ(0, g_UsageStat.GetViewCount());
  g_ViewManager.m_pActiveView = &v;
  home.clear();
  v.CollectShownSecurities(&home, &ext, FALSE, FALSE);
  g_ViewManager.m_pActiveView = nullptr;
  ASSERT_EQ(2, g_UsageStat.GetViewCount());
  EXPECT_STREQ(g_pHqDataMgr->GetStockByIndex(1)->Code, g_UsageStat.GetView(0)->code);
  g_UsageStat.ClearViews();
  v.DeleteAllUnits();
}

// A unit of a layout view that records what it gets and tells whether it asked for its data.
class CDataUnit : public CUnitBase {
 public:
  CDataUnit(int slot, BOOL requested) : CUnitBase(nullptr), m_slot(slot), m_requested(requested) {}
  BOOL HasRequestedData() const override { return m_requested; }
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    g_got.push_back({m_slot, m, w, l});
    return CUnitBase::UnitProc(m, w, l);
  }
  int m_slot;
  BOOL m_requested;
};

class LayoutServiceViewTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    LoadStore(MakeRows(0, 5), MakeRows(1, 5));
    parent = std::make_unique<CWnd>();
    ASSERT_TRUE(parent->CreateEx(0, AfxRegisterWndClass(0), "layout", WS_POPUP, 0, 0, 600, 400,
                                 nullptr, nullptr));
    view = new CComView2;   // destroyed with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), parent.get(),
                             0xE901, nullptr));
    g_got.clear();
  }
  void TearDown() override {
    if (view->GetSafeHwnd()) view->DestroyWindow();
    parent->DestroyWindow();
    parent.reset();
    DataStoreTest::TearDown();
  }
  // Units of the kinds given (-1 an empty slot), each with or without its data asked.
  void Fill(const std::vector<std::pair<int, BOOL>>& units) {
    view->DeleteAllUnits();
    int i = 0;
    for (const auto& [kind, requested] : units) {
      view->m_Slots.pUnit[i] = kind < 0 ? nullptr : new CDataUnit(i, requested);
      view->m_nUnitType[i] = static_cast<short>(kind);
      view->m_bRemoved[i] = 0;
      view->m_rcUnit[i].SetRect(0, 0, 100, 100);
      ++i;
    }
    view->m_Slots.nCount = static_cast<short>(i);
  }
  std::unique_ptr<CWnd> parent;
  CComView2* view = nullptr;
};

// An intraday chart that has not asked for its data (up to the first empty slot) is found; the
// one-second timer has such charts ask, once, and only while the view is the current one.
TEST_F(LayoutServiceViewTest, ChartsWithoutTheirDataAskWhenTheViewIsCurrentAgain) {
  const struct { std::vector<std::pair<int, BOOL>> units; int without; } cases[] = {
      {{{0, TRUE}, {2, FALSE}}, 0},
      {{{2, TRUE}, {0, FALSE}}, 1},
      {{{0, TRUE}, {-1, FALSE}, {0, FALSE}}, 0},   // behind an empty slot
      {{{1, FALSE}, {14, FALSE}}, 0},              // K-line charts are not asked
  };
  for (const auto& c : cases) {
    Fill(c.units);
    EXPECT_EQ(c.without, view->HasChartWithoutData());
  }
  Fill({{0, FALSE}, {0, TRUE}, {2, FALSE}, {0, FALSE}});
  const int savedCreated = g_bMainFrameCreated;
  g_bMainFrameCreated = 1;
  g_ViewManager.m_views = {view};
  const struct { bool current; std::vector<int> asked; int pendingAfter; } steps[] = {
      {false, {}, 1}, {true, {0, 3}, 0}, {true, {}, 0}};
  view->m_bRepaintPending = 1;
  for (const auto& s : steps) {
    g_ViewManager.m_pActiveView = s.current ? view : nullptr;
    g_got.clear();
    view->SendMessage(WM_TIMER, 8740, 0);
    std::vector<int> asked;
    for (const Got& g : g_got)
      if (g.msg == kUmPaint && g.w == 1) asked.push_back(g.slot);
    EXPECT_EQ(s.asked, asked) << s.current;
    EXPECT_EQ(s.pendingAfter, view->m_bRepaintPending);
  }
  g_ViewManager.m_pActiveView = nullptr;
  g_ViewManager.m_views.clear();
  g_bMainFrameCreated = savedCreated;
}

// The main frame is told the layout view's function when it is activated and when its title
// changes; the fixed composite view tells its own.
TEST_F(LayoutServiceViewTest, TheFrameIsToldTheCurrentFunction) {
  static std::vector<std::pair<std::string, std::string>> told;
  told.clear();
  SetFrameCurFuncHook([](const char* name, const char* title) { told.emplace_back(name, title); });
  CWinApp app;
  app.m_pMainWnd = parent.get();
  const std::pair<std::string, std::string> com2{"Com2", "版面"};
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_EQ(std::vector{com2}, told);
  told.clear();
  view->OnActivateView(FALSE, nullptr, view);
  EXPECT_TRUE(told.empty());
  std::strcpy(view->m_szName, "mine");
  view->UpdateTitle();
  EXPECT_EQ(std::vector{com2}, told);
  told.clear();
  {
    CComView com;
    com.OnActivateView(TRUE, &com, nullptr);
  }
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"Com", "组合图"}}), told);
  app.m_pMainWnd = nullptr;
  SetFrameCurFuncHook(nullptr);
  g_ViewManager.m_views.clear();
  g_ViewManager.m_pActiveView = g_ViewManager.m_pPrevView = nullptr;
}

// The unit area is the client less the layout switch bar, at the top or at the bottom, and never
// below an empty rectangle.
TEST_F(LayoutServiceViewTest, TheUnitAreaLeavesRoomForTheSwitchBar) {
  const struct { int padKind, barHeight; const char* area; } cases[] = {
      {0, 20, "(0,20,600,400)"},  {1, 20, "(0,0,600,380)"},
      {0, 1000, "(0,400,600,400)"}, {1, 1000, "(0,0,600,0)"},
  };
  UserSettings.ShowCustomPadSwitch = 1;   // the switch area shown, at the top (user.ini's default)
  UserSettings.CustomPadSwitchPos = 0;
  for (const auto& c : cases) {
    view->m_nPadKind = c.padKind;
    view->m_nPadBarHeight = c.barHeight;
    CRect r;
    view->GetUnitAreaRect(&r);
    EXPECT_EQ(c.area, Text(r)) << c.padKind << " " << c.barHeight;
  }
  // Hidden, or at the bottom by the frame's setting.
  view->m_nPadKind = 0;
  view->m_nPadBarHeight = 20;
  CRect r;
  UserSettings.CustomPadSwitchPos = 1;
  view->GetUnitAreaRect(&r);
  EXPECT_EQ("(0,0,600,380)", Text(r));
  UserSettings.ShowCustomPadSwitch = 0;
  view->GetUnitAreaRect(&r);
  EXPECT_EQ("(0,0,600,400)", Text(r));
  UserSettings.CustomPadSwitchPos = 0;
  view->GetUnitAreaRect(nullptr);
}

// The edition's market pages: a bar of their own at the top of a system layout (group 10 and
// style 3 have none), selecting the layout's group; style 20 lists its pages with "定制版面" in
// the left tab bar, which takes 80 pixels at the left instead.
TEST_F(LayoutServiceViewTest, TheMarketPageBarOfTheEditionStandsAboveTheUnits) {
  const EditionInterfaceSettingsRec savedUi = EditionInterfaceSettings;
  const auto savedSwitch = UserSettings.ShowCustomPadSwitch;
  UserSettings.ShowCustomPadSwitch = 0;
  EditionInterfaceSettings.marketPageMode = 1;
  const struct {
    int style, group, mode, items, sel, tabs, tab;
    const char* area;
  } cases[] = {
      {0, 12, 1, 7, 1, 0, -1, "(0,28,600,380)"}, {0, 10, 0, 0, kSwitchNoSel, 0, -1, "(0,0,600,400)"},
      {3, 12, 0, 0, kSwitchNoSel, 0, -1, "(0,0,600,380)"}, {20, 0, 2, 0, kSwitchNoSel, 13, 0, "(80,20,600,400)"},
  };
  ASSERT_NE(nullptr, view->m_pLeftTabs);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style * 100 + c.group);
    EditionInterfaceSettings.style = c.style;
    view->m_nPadKind = 1;
    view->m_byPadGroup = static_cast<BYTE>(c.group);
    EXPECT_EQ(c.mode, view->GetMarketBarMode());
    view->SendMessage(kMsgRefreshPadBars, 0, 0);
    ASSERT_NE(nullptr, view->m_pMarketBar);
    EXPECT_EQ(c.items, view->m_pMarketBar->GetItemCount());
    EXPECT_EQ(c.sel, view->m_pMarketBar->GetCurSel());
    EXPECT_EQ(c.items != 0, (view->m_pMarketBar->GetStyle() & WS_VISIBLE) != 0);
    EXPECT_EQ(c.tabs, view->m_pLeftTabs->GetTabCount());
    EXPECT_EQ(c.tab, view->m_pLeftTabs->GetCurTab());
    EXPECT_EQ(c.tabs != 0, (view->m_pLeftTabs->GetStyle() & WS_VISIBLE) != 0);
    CRect r;
    view->GetUnitAreaRect(&r);
    EXPECT_EQ(c.area, Text(r));
    EXPECT_EQ(c.tabs ? 80 : -1, view->m_rcLayout.left) << "the layout";
  }
  const TabBarTab* first = view->m_pLeftTabs->GetTab(0);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(std::string(ToTradStr("定制版面")), first->label);
  EXPECT_EQ(2241u, first->message);
  EXPECT_EQ(0, first->value);
  EXPECT_EQ(11, view->m_pLeftTabs->GetTab(2)->value);
  EditionInterfaceSettings = savedUi;
  UserSettings.ShowCustomPadSwitch = savedSwitch;
}

// The layout bar set to the left: the layouts of the group are tabs of the left tab bar, the
// first the marked "设置版面", the layout shown selected; the layout tab bar stays hidden.
TEST_F(LayoutServiceViewTest, TheLayoutBarAtTheLeftIsTheLeftTabBar) {
  const auto savedShow = UserSettings.ShowCustomPadSwitch;
  const auto savedPos = UserSettings.CustomPadSwitchPos;
  UserSettings.ShowCustomPadSwitch = 1;
  UserSettings.CustomPadSwitchPos = 2;
  const auto savedList = PadList;
  PadList.clear();
  for (const char* stem : {"one", "hidden", "two"}) {
    PadInfo p{};
    std::snprintf(p.stem, sizeof p.stem, "%s", stem);
    std::snprintf(p.name, sizeof p.name, "%s", stem);
    p.showShortCut = std::strcmp(stem, "hidden") != 0;
    PadList.push_back(p);
  }
  view->m_nPadKind = 0;
  view->m_byPadGroup = 0;
  view->m_strLoadName = "two";
  ASSERT_EQ(3, view->GetPadBarMode());
  view->SendMessage(kMsgRefreshPadBars, 0, 0);
  CTabBar* tabs = view->m_pLeftTabs;
  ASSERT_NE(nullptr, tabs);
  ASSERT_EQ(3, tabs->GetTabCount());
  EXPECT_TRUE(tabs->GetTab(0)->marked);
  EXPECT_EQ(19400, tabs->GetTab(0)->value);
  EXPECT_EQ(19401, tabs->GetTab(1)->value);
  EXPECT_EQ(19403, tabs->GetTab(2)->value);
  EXPECT_EQ(2, tabs->GetCurTab());
  EXPECT_NE(0u, tabs->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(0u, view->m_pPadBar->GetStyle() & WS_VISIBLE);
  CRect r;
  view->GetUnitAreaRect(&r);
  EXPECT_EQ("(80,0,600,400)", Text(r));
  // Back at the top: the tab bar holds them and the left one is hidden.
  UserSettings.CustomPadSwitchPos = 0;
  view->SendMessage(kMsgRefreshPadBars, 0, 0);
  EXPECT_EQ(3, view->m_pPadBar->GetItemCount());
  EXPECT_EQ(0u, tabs->GetStyle() & WS_VISIBLE);
  view->GetUnitAreaRect(&r);
  EXPECT_EQ("(0,20,600,400)", Text(r));
  PadList = savedList;
  UserSettings.ShowCustomPadSwitch = savedShow;
  UserSettings.CustomPadSwitchPos = savedPos;
}

// 6161 (the extended host logged in): a new requester id, and every present, kept and visible
// unit asks its data again.
TEST_F(LayoutServiceViewTest, RefreshAllAsksEveryShownUnitAgain) {
  Fill({{2, TRUE}, {0, TRUE}, {8, TRUE}, {0, TRUE}, {1, TRUE}});
  view->m_bRemoved[1] = 1;
  view->m_rcUnit[2].SetRectEmpty();
  view->m_rcUnit[3].SetRect(10, 10, 10, 50);   // no width
  const WORD before = view->GetCommId();
  view->SendMessage(kMsgDsLoggedIn, 0, 0);
  EXPECT_NE(before, view->GetCommId());
  std::vector<int> asked;
  for (const Got& g : g_got)
    if (g.msg == kUmPaint && g.w == 1) asked.push_back(g.slot);
  EXPECT_EQ(std::vector<int>({0, 4}), asked);
}

}  // namespace
