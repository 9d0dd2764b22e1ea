// GLHQ_UNIT: the related-quotes list beside the quote grid and in composite views.
#include "grid/paint/glhqunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/blockwait.h"
#include "platform/docview/view.h"
#include "comm/refreshqueue.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "frame/viewhelpers.h"
#include "grid/columns/celldata.h"
#include "grid/columns/cellformat.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/hqgrid.h"
#include "grid/gridmsg.h"
#include "options/contracts/optionchain.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "toolkit/skinscrollbar.h"
#include "toolkit/storepaint.h"
#include "toolkit/switchex.h"
#include "units/relatedtabs.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

// Builds, sorts and paints a list of securities related to one base security, m_nGpIndex. Request
// runs RebuildList, where CollectRows fills a buffer according to the unit's kind and current tab,
// and SetRows picks the column set, keeps the list order in m_OrigRows and sorts into m_Rows.
// QueueQuotes then asks for quotes of those rows, and the answer, kUmRelatedRefreshed, sorts and
// repaints again. Painting starts with Measure, whose row height and visible counts the mouse and
// page key handlers reuse. UnitProc is the entry for messages and does little until a base
// security is set.
constexpr UINT kIdRelatedScroll = 190, kIdRelatedTabs = 189;
constexpr UINT kMsgRelatedScroll = 2130;
// Width kept free at the right edge: LayoutBars places the scroll bar there and Paint does not
// copy into it.
constexpr int kScrollW = 15;

// The column sets.
constexpr short kDefaultCols[] = {1, 14, 6, 35, 46, 38, 36, 12, 7, 8, 17, 47, 9, 10, 281, 282, 283, 2};
constexpr short kOptionCols[] = {1, 14, 6, 25, 26, 11, 46, 23, 24, 12, 9, 10, 47, 17, 107, 89, 35, 15};
// The one set with id 0 behind its first position, so the code sort of GetSortValue is reached
// from here.
constexpr short kWarrantCols[] = {1, 14, 6, 0, 102, 105, 104, 51, 199, 106, 197, 200, 15, 11, 3, 2};
// This set and the two fund sets begin with ids 0 and 1, which is why Setup starts their sort at
// position 2.
constexpr short kHoldingCols[] = {0, 1, 185, 186, 184, 187, 13, 14, 6, 46, 35, 36};
constexpr short kFundCols[] = {0, 1, 41, 174, 168, 169, 14, 178, 179, 180, 177, 175, 183, 181, 176, 182};
constexpr short kMoneyFundCols[] = {0, 1, 41, 174, 170, 171, 177, 175, 183, 181, 176, 182};

// Takes the array by reference, so the length comes from the type; a plain pointer would not
// compile.
template <size_t N>
constexpr int Count(const short (&)[N]) {
  return static_cast<int>(N);
}

// One remembered tab per related-tab kind.
int g_RememberedTab[64];
// The table needs 2 in its entries rather than the 0 of static storage, so the first access fills
// it.
bool g_RememberedInit = false;

COLORREF Slot(int s) { return GetSchemeColor(s); }

const StockInfo* StockAt(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

bool HostOnline() { return g_bHostOnline[0].load(); }

}  // namespace

// A kind outside 0 to 63 has no entry and gets the default 2.
int GetRememberedRelatedTab(int kind) {
  if (!g_RememberedInit) {
    std::fill(std::begin(g_RememberedTab), std::end(g_RememberedTab), 2);
    g_RememberedInit = true;
  }
  return kind >= 0 && kind < 64 ? g_RememberedTab[kind] : 2;
}

void SetRememberedRelatedTab(int kind, int tab) {
  // Called for its side effect: without it the first later read would fill the table and wipe the
  // tab stored here.
  GetRememberedRelatedTab(0);
  if (kind >= 0 && kind < 64) g_RememberedTab[kind] = tab;
}

// Falls back to tab 2, or to tab 0 in a short list. A remembered 5 gives 2 among four tabs and 0
// among two. With no tabs it still returns 0, so callers must check the count before they index.
int ChooseRelatedTab(int remembered, int count) {
  if (remembered >= 0 && remembered < count) return remembered;
  return 2 < count ? 2 : 0;
}

// Sorts positions rather than rows, so `out` and `outPos` come from one permutation. Rows 10, 11,
// 12 with values 3, none, 5 in descending order give 12, 10, 11 in `out` and 2, 0, 1 in `outPos`.
// `values` and `rows` must run in parallel, and `out` must not overlap `rows`.
void SortRelatedRows(const double* values, const int* rows, int count, BOOL desc, int* out,
                     int* outPos) {
  std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  // NaN needs its own test because a comparison with it is false; left in, it would break the
  // strict ordering that stable_sort requires.
  auto noValue = [&](int i) { return std::fabs(values[i] - kNoValue) < 0.0001 || std::isnan(values[i]); };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const bool na = noValue(a), nb = noValue(b);
    if (na != nb) return nb;   // rows with a value first
    // Two rows without a value count as equal, so the stable sort leaves them in list order.
    if (na) return false;
    return desc ? values[a] > values[b] : values[a] < values[b];
  });
  for (int i = 0; i < count; ++i) {
    out[i] = rows[order[i]];
    outPos[i] = order[i];
  }
}

GLHQ_UNIT::GLHQ_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  // A valid column set from the start, as width and paint code index m_pColIds without a null
  // test.
  m_pColIds = kDefaultCols;
  m_nColCount = Count(kDefaultCols);
  m_pOwnerWnd = info ? info->pView : nullptr;
  // Used as a calculator for column values, widths and cell texts.
  m_pFormat = std::make_unique<CHqGrid>();
}

GLHQ_UNIT::~GLHQ_UNIT() {
  // Comes first, while the base security and its tab are still known.
  RememberTab();
  if (m_pVScroll && m_pVScroll->m_hWnd) m_pVScroll->DestroyWindow();
  if (m_pTabs && m_pTabs->m_hWnd) m_pTabs->DestroyWindow();
}

void GLHQ_UNIT::RememberTab() const {
  if (m_nGpIndex >= 0 && (m_nKind == 0 || m_nKind == 1) && m_nTabCount > 0)
    SetRememberedRelatedTab(GetRelatedTabKind(m_nGpIndex), m_nCurTab);
}

// Returns 0 when a child window cannot be made. Without a parent window it returns 1 and creates
// no bars, which is why the other methods test m_hWnd before they touch one.
int GLHQ_UNIT::Setup(CWnd* parent, int kind) {
  m_nKind = kind;
  m_pOwnerWnd = parent;
  // Position 1 in the fund and holding sets is id 1, which Sort refuses, so these kinds start at
  // position 2. The other sets have id 14 at position 1.
  m_nSortPos = kind >= 5 && kind <= 7 ? 2 : 1;
  m_bSortDesc = TRUE;
  m_nTabStripH = kind == 0 ? 18 : 0;
  if (!parent || !parent->m_hWnd) return 1;
  m_pVScroll = std::make_unique<CSkinScrollBar>();
  if (!m_pVScroll->Create("Vesk_ScrollBar", "", WS_CHILD | WS_VISIBLE, CRect(), parent,
                          kIdRelatedScroll))
    return 0;
  m_pVScroll->SetOwner(0, parent, kMsgRelatedScroll, 1);
  m_pTabs = std::make_unique<CSwitchEx>(0, parent);
  // Created without WS_VISIBLE: LayoutBars shows the strip only when it has a height, which Setup
  // gives to kind 0 alone.
  if (!m_pTabs->Create("Vesk_SwitchEx", "", WS_CHILD, CRect(), parent, kIdRelatedTabs)) return 0;
  return 1;
}

// Gives -1 when no row is current, a value the callers test or pass on.
int GLHQ_UNIT::GetCurrentIndex() const {
  return m_nCurRow >= 0 && m_nCurRow < m_nRowCount ? m_Rows[m_nCurRow] : -1;
}

BOOL GLHQ_UNIT::IsAreaTooSmall() const { return m_rcList.Width() < 25 || m_rcList.Height() < 18; }

// ---- Lists -------------------------------------------------------------------------------------

void GLHQ_UNIT::Request(BOOL force) {
  // An area too small to paint gets neither a list nor a quote request.
  if (IsAreaTooSmall()) return;
  // An unforced request is a refresh: it needs the quote host.
  if (!force && !HostOnline()) return;
  // Must come before QueueQuotes, which sends the rows found here.
  RebuildList();
  QueueQuotes();
}

void GLHQ_UNIT::RebuildList() {
  if (m_nKind == 0 || m_nKind == 1) {
    m_nTabCount = m_nGpIndex >= 0 ? GetGpBelongBlocks(m_nGpIndex, m_Tabs, kRelatedMaxTabs, TRUE,
                                                      m_nKind == 1)
                                  : 0;
    if (m_pTabs && m_pTabs->m_hWnd) {
      m_pTabs->DeleteAllItems();
      // The rows' names are in display form already.
      for (int i = 0; i < m_nTabCount; ++i) m_pTabs->InsertItem(i, m_Tabs[i].Name, WM_COMMAND, 3201 + i);
    }
    // Runs after the strip is refilled because it also resets the strip's look.
    LayoutBars();
  }
  // Kept off the stack and overwritten by the next call; SetRows copies what it needs.
  static int rows[kRelatedMaxRows];
  const int n = CollectRows(rows, kRelatedMaxRows);
  ResetPosition();
  SetRows(rows, n);
}

// Besides filling `out`, this sets m_nCurTab, m_nTabCode and m_szTitle. SetRows and the title and
// width code read them, so it must run before SetRows. Returns the number of rows, 0 when the base
// security or its tabs are missing.
int GLHQ_UNIT::CollectRows(int* out, int max) {
  // Cleared first because only the sector query below writes it; an old title would otherwise stay
  // in the header.
  m_szTitle[0] = 0;
  const StockInfo* s = StockAt(m_nGpIndex);
  if (!s) return 0;
  switch (m_nKind) {
    case 5: return GetFundHoldingStocks(s, out, max);
    case 6: return GetSameCompanyFunds(s, out, max);
    case 7: return GetSamePeriodFunds(s, out, max);
    default: break;
  }
  if (m_nKind != 0 && m_nKind != 1) return 0;
  // The tab comes from the remembered table, not from m_nCurTab, so a new choice has to be stored
  // there before this call.
  m_nCurTab = ChooseRelatedTab(GetRememberedRelatedTab(GetRelatedTabKind(m_nGpIndex)), m_nTabCount);
  if (m_pTabs && m_pTabs->m_hWnd && m_nTabCount > 0) m_pTabs->SetCurSel(m_nCurTab);
  m_nTabCode = m_nTabCount > 0 ? m_Tabs[m_nCurTab].nCode : 0;
  // For a main index, kind 1 lists the components whichever tab is chosen, and even when there are
  // no tabs.
  if (m_nKind == 1 && GetMainIndexNo(s) >= 0) return GetIndexComponents(s, out, max);
  if (m_nTabCount <= 0) return 0;
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  switch (m_nTabCode) {
    case kRowIndexMembers: return GetIndexComponents(s, out, max);
    case kRowWarrants: return GetHkLinkStocks(m_nGpIndex, out, max);
    case kRowLinked:
      // Waits for the linked-sector list of the Hong Kong/US linkage, which nothing here defines
      // (GetLinkedSectorStocks).
      return 0;
    case kRowPutOptions: return ListOptionsOfUnderlying(2, s->nMarket, code, out, max);
    case kRowCallOptions: return ListOptionsOfUnderlying(1, s->nMarket, code, out, max);
    case kRowMembers:
      // Local index members are answered before the wait for block data. Other member lists wait
      // and then share the sector query of the next case.
      if (IsLocalIndexCode(s)) return GetLocalIndexComponents(code, out, max);
      WaitBlockDataReady2(m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr);
      [[fallthrough]];
    case kRowMarket70:
      return GetSectorIndexComponents(s->nMarket, code, out, max, m_szTitle, sizeof m_szTitle);
    case kRowRelated: return GetRelatedList(m_nGpIndex, out, max);
    // A tab code without a case of its own is used as a category number.
    default: return GetCategoryStocks(m_nTabCode, -1, 0, out, max);
  }
}

// Works in two ways: with `rows` it takes over a new list, and with null it puts the present list
// back into its original order and ignores `count`. The column set is chosen first because Sort
// looks up the sort column in it.
void GLHQ_UNIT::SetRows(const int* rows, int count) {
  const StockInfo* cur = StockAt(m_nGpIndex);
  if (m_nKind == 5) {
    m_pColIds = kHoldingCols;
    m_nColCount = Count(kHoldingCols);
  } else if (m_nKind == 6 || m_nKind == 7) {
    // The type of the base security, not of the rows, decides between the two fund sets.
    const bool money = cur && cur->nType == 9;
    m_pColIds = money ? kMoneyFundCols : kFundCols;
    m_nColCount = money ? Count(kMoneyFundCols) : Count(kFundCols);
  } else if (cur && (m_nTabCode == kRowCallOptions || m_nTabCode == kRowPutOptions)) {
    m_pColIds = kOptionCols;
    m_nColCount = Count(kOptionCols);
  } else if (cur && m_nTabCode == kRowWarrants && g_bHkWarrantModule) {
    // Without the warrant module flag a warrant list falls through to the default columns.
    m_pColIds = kWarrantCols;
    m_nColCount = Count(kWarrantCols);
  } else {
    m_pColIds = kDefaultCols;
    m_nColCount = Count(kDefaultCols);
  }
  if (!rows) {
    std::memcpy(m_Rows, m_OrigRows, sizeof(int) * static_cast<size_t>(m_nRowCount));
    for (int i = 0; i < m_nRowCount; ++i) m_OrigPos[i] = i;
  } else {
    // The old position means nothing in a new list, and -1 also keeps Sort from searching for a
    // previous security.
    m_nCurRow = -1;
    // The clamp bounds both copies below to the size of the row arrays.
    m_nRowCount = std::clamp(count, 0, kRelatedMaxRows);
    std::memcpy(m_Rows, rows, sizeof(int) * static_cast<size_t>(m_nRowCount));
    // Keeps the list order as the source of every sort, so ties fall back to it and repeated sorts
    // do not build on one another.
    std::memcpy(m_OrigRows, rows, sizeof(int) * static_cast<size_t>(m_nRowCount));
    for (int i = 0; i < m_nRowCount; ++i) m_OrigPos[i] = i;
  }
  // Position 0 stands for the list order and needs no sort.
  if (m_nSortPos > 0) Sort();
  SetScrollRange();
  if (m_nCurRow >= m_nRowCount) ResetPosition();
  // Hover regions were laid out for the previous rows.
  if (g_pHoverTip && m_pOwnerWnd) g_pHoverTip->RemoveRegions(m_pOwnerWnd);
}

void GLHQ_UNIT::SetScrollRange() {
  // The last row may become the top row, so 40 rows give a range of 0 to 39.
  if (m_pVScroll && m_pVScroll->m_hWnd) m_pVScroll->SetRange(0, std::max(m_nRowCount - 1, 0));
}

void GLHQ_UNIT::ResetPosition() {
  m_nTopRow = 0;
  m_nCurRow = m_nRowCount > 0 ? 0 : -1;
  if (m_pVScroll && m_pVScroll->m_hWnd) m_pVScroll->SetPos(0);
}

// Leaves the rows as they are for position 0, for a position beyond the current column set and for
// the name column, id 1.
void GLHQ_UNIT::Sort() {
  if (m_nSortPos <= 0 || m_nSortPos >= m_nColCount) return;
  const int id = m_pColIds[m_nSortPos];
  if (id == 1) return;
  std::vector<double> values(static_cast<size_t>(m_nRowCount));
  CellData d;
  for (int i = 0; i < m_nRowCount; ++i) {
    const StockInfo* s = StockAt(m_OrigRows[i]);
    // A security that is missing or whose data does not load gets kNoValue, which puts it at the
    // end in both directions.
    values[static_cast<size_t>(i)] = s && LoadCellData(s, false, &d) ? GetSortValue(id, d) : kNoValue;
  }
  // Read before m_Rows is overwritten, so that the cursor can follow its security to the new row.
  // If the security is listed twice, the last match wins.
  const int cur = GetCurrentIndex();
  SortRelatedRows(values.data(), m_OrigRows, m_nRowCount, m_bSortDesc, m_Rows, m_OrigPos);
  if (cur >= 0)
    for (int i = 0; i < m_nRowCount; ++i)
      if (m_Rows[i] == cur) m_nCurRow = i;
}

// Gives the number a column is ordered by, with kNoValue for figures that must go last.
// Percentages and code numbers are worked out here and the rest comes from the grid's own
// calculation.
double GLHQ_UNIT::GetSortValue(int id, const CellData& d) const {
  const CurrQuote& q = d.q;
  const StockInfo* s = d.s;
  if (!s) return kNoValue;
  auto pct = [&](float v) -> double {
    // A close of 10 and a price of 10.5 give 5. A price of 0 gives no value instead of -100, which
    // would rank the row as the deepest loss.
    return q.fPrevClose > 0.00009f && v > 0.00009f ? (v - q.fPrevClose) / q.fPrevClose * 100.0 : kNoValue;
  };
  switch (id) {
    // strnlen stops at the end of the field, as a code may have no terminator. Codes compare as
    // numbers: 00700 counts as 700, and one that starts with a letter as 0.
    case 0: return std::atof(std::string(s->Code, strnlen(s->Code, sizeof s->Code)).c_str());
    case 281: return d.cls == 12 ? kNoValue : pct(q.fOpen);
    case 282: return d.cls == 12 ? kNoValue : pct(q.fHigh);
    case 283: return d.cls == 12 ? kNoValue : pct(q.fLow);
    case 11:
      if (d.index) return kNoValue;
      break;
    case 46:
      if (!HostOnline()) return kNoValue;
      break;
    default: break;
  }
  // Every other figure is the number the grid computes for the column.
  const double v = m_pFormat->GetColumnValueOf(id, d);
  // Turns infinity and NaN into kNoValue, so they are not ordered as real figures.
  return std::isfinite(v) ? v : kNoValue;
}

void GLHQ_UNIT::QueueQuotes() {
  if (m_nRowCount <= 0 || !g_pRefreshQueue) return;
  if (m_nKind != 0 && m_nKind != 1 && (m_nKind < 5 || m_nKind > 7)) return;
  const HWND w = m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr;
  // The window is where the answer goes, so without one no request is queued.
  if (!w) return;
  // Sends the whole list rather than the visible part, because Sort needs values for the hidden
  // rows too.
  g_pRefreshQueue->AddRequest(w, kUmRelatedRefreshed, 1, 0, 0, m_Rows, m_nRowCount,
                              m_bHosted ? 0 : 1, nullptr);
}

// ---- Keys and mouse ---------------------------------------------------------------------------

void GLHQ_UNIT::PageKey(UINT key) {
  // Row height is 0 until the first Measure, and the division below needs it.
  if (m_nRowCount <= 0 || m_nRowH <= 0) return;
  const int v = std::max((m_rcList.Height() - m_nHeaderH) / m_nRowH, 1);
  const int last = m_nRowCount - 1;
  // Pages wrap around. With 25 rows, 10 to a page and row 20 on top, Page Down goes to 24 and then
  // to 0; Page Up from 0 goes to 24.
  if (key == VK_PRIOR) m_nTopRow = m_nTopRow == 0 ? last : std::max(0, m_nTopRow - v);
  else m_nTopRow = m_nTopRow == last ? 0 : std::min(m_nTopRow + v, last);
  m_nCurRow = m_nTopRow;
  Repaint();
  if (m_pVScroll && m_pVScroll->m_hWnd) m_pVScroll->SetPos(m_nTopRow);
}

void GLHQ_UNIT::OnRowClick(int x, int y) {
  if (!m_rcList.PtInRect(CPoint(x, y)) || y < m_rcList.top + m_nHeaderH || m_nRowH <= 0) return;
  // With a header and rows of 20 pixels, y = 65 gives (65 - 20) / 20 = 2, the third visible row.
  const int row = (y - m_rcList.top - m_nHeaderH) / m_nRowH;
  if (row < 0 || row >= m_nShownRows || m_nTopRow + row >= m_nRowCount) return;
  m_nCurRow = m_nTopRow + row;
  Repaint();
}

// Finds the column by adding up widths from the right edge of the row numbers. With a marker of 32
// and widths of 60 and 50, x = 100 falls in 92 to 141, position 1. A new column starts descending;
// a second click on it reverses the order.
void GLHQ_UNIT::OnHeaderClick(int x, int y) {
  if (!m_rcList.PtInRect(CPoint(x, y)) || y >= m_rcList.top + m_nHeaderH) return;
  int cx = m_rcList.left + m_nMarkerW, pos = -1;
  for (int i = 0; i < m_nShownCols && i < m_nColCount; ++i) {
    const int w = GetColumnPixelWidth(m_pColIds[i]);
    if (x >= cx && x < cx + w) {
      pos = i;
      break;
    }
    cx += w;
  }
  if (pos < 0) return;
  if (pos != m_nSortPos) {
    if (pos == 0) {
      m_nSortPos = 0;
      // Null rows restore the list order; with m_nSortPos already 0, SetRows does not sort again.
      SetRows(nullptr, 0);
      ResetPosition();
      Repaint();
      return;
    }
    m_nSortPos = pos;
    m_bSortDesc = TRUE;
  } else {
    m_bSortDesc = !m_bSortDesc;
  }
  Sort();
  // Overrides the cursor that Sort moved along: a header click goes to the top, while a quote
  // refresh keeps the security selected.
  ResetPosition();
  Repaint();
}

void GLHQ_UNIT::OpenCurrent() {
  const int index = GetCurrentIndex();
  const StockInfo* s = StockAt(index);
  if (!s) return;
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  // A hosted unit changes the security in the current view and passes on no browsing list.
  if (m_bHosted) {
    ShowGpInCurView(code, s->nMarket, 0, m_nHostLink ? HIWORD(m_nHostLink) : 0);
    return;
  }
  // The list's rows become the browsing list of the analysis view.
  OpenGpInView(code, s->nMarket, 0, m_Rows, m_nRowCount, index, 1, -1);
}

// ---- Layout and painting ------------------------------------------------------------------------

void GLHQ_UNIT::LayoutBars() {
  const CRect& r = m_rcUnit;
  // The list rectangle starts at 0, 0 inside the unit, while the bars below are placed in window
  // coordinates. A unit of 300 by 200 with an 18 pixel tab strip leaves a list of 285 by 182.
  m_rcList = CRect(0, 0, std::max<int>(r.Width() - kScrollW, 0), std::max<int>(r.Height() - m_nTabStripH, 0));
  if (m_pTabs && m_pTabs->m_hWnd) {
    const bool show = m_nTabStripH > 0 && r.Width() > kScrollW;
    m_pTabs->MoveWindow(r.left, r.bottom - m_nTabStripH, std::max<int>(r.Width() - kScrollW, 0), m_nTabStripH, FALSE);
    m_pTabs->ResetLook();
    m_pTabs->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  if (m_pVScroll && m_pVScroll->m_hWnd) {
    m_pVScroll->MoveWindow(r.right - kScrollW, r.top, kScrollW, r.Height(), FALSE);
    m_pVScroll->SetColors(g_DrawToolkit.GetGrayLineColor(), 1, Slot(kSlotBack), Slot(kSlotAxis));
    m_pVScroll->ShowWindow(r.Width() > kScrollW && r.Height() > 0 ? SW_SHOW : SW_HIDE);
  }
}

// Painting, hit testing and Measure share this width, so columns are clicked where they are drawn.
// An id outside the catalogue has width 0. The name column is widened by list type, and the order
// of those tests matters.
int GLHQ_UNIT::GetColumnPixelWidth(int id) const {
  if (id < 0 || id >= kColumnIdCount) return 0;
  const int w = m_nDigitW;
  if (id == 0) return 8 * w;
  if (id == 1) {
    const StockInfo* s = StockAt(m_nGpIndex);
    if (m_nKind == 0 && m_nCurTab == 0 && m_nTabCode != kRowMembers) return 18 * w + 4;
    if (m_nTabCode >= 3500 && m_nTabCode <= 4099) return 14 * w + 4;
    if (m_nTabCode == kRowWarrants || m_nTabCode == kRowMarket70 || m_nTabCode == kRowPutOptions ||
        m_nTabCode == kRowCallOptions)
      return 18 * w + 4;
    if (m_nKind >= 5 && m_nKind <= 7) return 16 * w + 4;
    if (s && IsLocalIndexCode(s)) return 18 * w + 4;
    if (s && s->nMarket > 1) return 14 * w + 4;
  }
  // The grid's widths count digits: 8 digits of 7 pixels plus the margin make 60 pixels.
  return static_cast<int>(m_pFormat->GetColumnWidth(id) * static_cast<float>(w)) + 4;
}

void GLHQ_UNIT::GetColumnTitle(int id, char* out, int size) const {
  if (id == 1) {
    if (m_szTitle[0]) std::snprintf(out, static_cast<size_t>(size), "%s(%d)", m_szTitle, m_nRowCount);
    else std::snprintf(out, static_cast<size_t>(size), "名称(%d)", m_nRowCount);
    return;
  }
  if (id == 17 && (m_nTabCode == kRowCallOptions || m_nTabCode == kRowPutOptions)) {
    std::snprintf(out, static_cast<size_t>(size), "%s", "持仓量");
    return;
  }
  const char* t = GetCatalogTitle(id);
  // Printed through "%s" because the catalogue text itself contains percent signs; a missing title
  // becomes an empty string.
  std::snprintf(out, static_cast<size_t>(size), "%s", t ? t : "");
  // The catalogue writes a percent sign doubled for the formatter.
  for (char* p = std::strstr(out, "%%"); p; p = std::strstr(p + 1, "%%"))
    std::memmove(p, p + 1, std::strlen(p));
}

// Works out the geometry the paint steps and click handlers rely on, so it has to run before them
// and again whenever font, size, top row or list change.
void GLHQ_UNIT::Measure(CDC* dc) {
  CFont* old = g_DrawToolkit.SelectFont(dc, 0);
  const CSize digit = dc->GetTextExtent("8", 1);
  g_DrawToolkit.RestoreFont(dc, old);
  m_nDigitW = std::max<int>(digit.cx, 1);
  m_nDigitH = std::max<int>(digit.cy, 1);
  m_nHeaderH = m_nRowH = m_nDigitH + 6;
  // Lists of more than 999 rows need a fifth digit of width for the row number; the setting can
  // remove the column altogether.
  m_nMarkerW = UserSettings.NoXHCol ? 0 : (m_nRowCount > 999 ? 5 : 4) * m_nDigitW;
  // Must come before the row count below, which uses the height of m_rcList.
  LayoutBars();
  const int fit = std::max((m_rcList.Height() - m_nHeaderH) / m_nRowH, 0);
  // A list height of 182 with a 20 pixel header and rows fits 8 rows; with 5 rows left below the
  // top, 5 are shown.
  m_nShownRows = std::min(fit, std::max(m_nRowCount - m_nTopRow, 0));
  m_nBottomRow = m_nShownRows > 0 ? m_nTopRow + m_nShownRows - 1 : -1;
  int x = m_rcList.left + m_nMarkerW;
  m_nShownCols = 0;
  for (int i = m_nFirstCol; i < m_nColCount && x < m_rcList.right; ++i) {
    x += GetColumnPixelWidth(m_pColIds[i]);
    // Also counts a last column that crosses the right edge; the paint code decides whether to
    // draw it.
    ++m_nShownCols;
  }
  m_nLastCol = m_nFirstCol + m_nShownCols - 1;
}

// Draws into a memory bitmap and copies it in one step to avoid flicker. Coordinates up to the
// copy are relative to the unit. Without a base security the result is a plain background.
void GLHQ_UNIT::Paint(CDC* target) {
  const int width = m_rcUnit.Width(), height = m_rcUnit.Height();
  if (!target || width < 1 || height < 1) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, width, height)) return;
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, width, height, Slot(kSlotBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 0);
  CPen* oldPen = g_DrawToolkit.SelectPen(&mem, 0);
  if (m_nGpIndex >= 0) {
    if (m_nKind == 1) g_DrawToolkit.DrawLine(&mem, 0, 0, 0, height);
    g_DrawToolkit.DrawLine(&mem, 0, height - 1, width, height - 1);
    Measure(&mem);
    if (!IsAreaTooSmall()) {
      PaintHeader(&mem);
      PaintRows(&mem);
      DrawCursorMark(&mem);
    }
  }
  g_DrawToolkit.RestorePen(&mem, oldPen);
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  // Leaves out the scroll bar's width and the tab strip, so the copy does not paint over those
  // child windows.
  target->BitBlt(m_rcUnit.left, m_rcUnit.top, std::max(width - kScrollW, 0),
                 std::max(height - m_nTabStripH, 0), &mem, 0, 0, SRCCOPY);
  // GDI cannot delete a bitmap that is still selected, and `bitmap` is destroyed before `mem`.
  mem.SelectObject(oldBitmap);
}

void GLHQ_UNIT::PaintHeader(CDC* dc) {
  // Emptied at each paint, so a click cannot hit an icon that is no longer drawn.
  m_rcGridIcon.SetRectEmpty();
  m_rcLockIcon.SetRectEmpty();
  if (m_nTabCount > 0 && m_nMarkerW > 3) {
    // The two icons share one place: a code of 0 or more shows the grid icon, and a negative one
    // shows the lock, for kind 1 only.
    if (m_nTabCode >= 0) {
      m_rcGridIcon = CRect(10, 2, 26, 18);
      CRect box(m_rcGridIcon.left + 3, m_rcGridIcon.top + 2, m_rcGridIcon.right - 3, m_rcGridIcon.bottom - 3);
      CPen* old = g_DrawToolkit.SelectPen(dc, 0);
      g_DrawToolkit.DrawLine(dc, box.left, box.top, box.right, box.top);
      g_DrawToolkit.DrawLine(dc, box.right, box.top, box.right, box.bottom);
      g_DrawToolkit.DrawLine(dc, box.right, box.bottom, box.left, box.bottom);
      g_DrawToolkit.DrawLine(dc, box.left, box.bottom, box.left, box.top);
      g_DrawToolkit.DrawLine(dc, box.left, box.top + 4, box.right, box.top + 4);
      g_DrawToolkit.RestorePen(dc, old);
    } else if (m_nKind == 1) {
      // The lock symbol: a shackle over a box, closed while locked.
      m_rcLockIcon = CRect(10, 2, 26, 18);
      const CRect& k = m_rcLockIcon;
      const COLORREF c = Slot(kSlotAxis);
      dc->FillSolidRect(k.left + 4, k.top + 8, 9, 7, c);
      // Locked, the shackle stands at 5 to 11 from the icon's left edge, over the box; open, it
      // moves 3 pixels right and its right leg ends above the box.
      const int sx = m_bLocked ? k.left + 5 : k.left + 8;
      g_DrawToolkit.DrawLineEx(dc, sx, k.top + 8, sx, k.top + 3, c, PS_SOLID, 1);
      g_DrawToolkit.DrawLineEx(dc, sx, k.top + 3, sx + 6, k.top + 3, c, PS_SOLID, 1);
      g_DrawToolkit.DrawLineEx(dc, sx + 6, k.top + 3, sx + 6, k.top + (m_bLocked ? 8 : 6), c, PS_SOLID, 1);
    }
  }
  CFont* old = g_DrawToolkit.SelectFont(dc, 4);
  const int y = m_rcList.top + 3;
  int x = m_rcList.left + m_nMarkerW;
  for (int i = 0; i < m_nShownCols && x < m_rcList.right; ++i) {
    const int pos = m_nFirstCol + i;
    const int id = m_pColIds[pos];
    const int w = GetColumnPixelWidth(id);
    // A title may run up to 2 pixels past the list's edge, whereas PaintRows wants a cell to fit
    // completely.
    if (w > 0 && x + w < m_rcList.right + 3) {
      char title[160];
      GetColumnTitle(id, title, sizeof title);
      const std::string t = ToTradStr(title);
      if (pos == m_nSortPos) {
        const std::string arrow = ToTradStr(m_bSortDesc ? "↓" : "↑");
        // The name is left-aligned, so its arrow follows the measured text. Other titles move one
        // digit left to leave room for an arrow at the right edge.
        if (id == 1) {
          const CSize e = g_DrawToolkit.DrawString(dc, x + 1, y, Slot(kSlotSortArrow), t.c_str());
          g_DrawToolkit.DrawString(dc, x + 1 + e.cx, y, Slot(kSlotSortArrow), arrow.c_str());
        } else {
          g_DrawToolkit.DrawStringRight(dc, x, y, Slot(kSlotSortArrow), w - m_nDigitW - 1, t.c_str());
          g_DrawToolkit.DrawStringRight(dc, x, y, Slot(kSlotSortArrow), w + 2, arrow.c_str());
        }
      } else if (id == 1) {
        g_DrawToolkit.DrawString(dc, x + 4, y, Slot(kSlotGridHeader), t.c_str());
      } else {
        g_DrawToolkit.DrawStringRight(dc, x, y, Slot(kSlotGridHeader), w - 4, t.c_str());
      }
    }
    x += w;
  }
  g_DrawToolkit.RestoreFont(dc, old);
  if (m_nKind == 1)
    g_DrawToolkit.DrawLineEx(dc, m_rcList.left, m_rcList.top + m_nHeaderH - 1, m_rcList.right,
                             m_rcList.top + m_nHeaderH - 1, Slot(kSlotAxis), PS_SOLID, 1);
}

void GLHQ_UNIT::PaintRows(CDC* dc) {
  CellData d;
  for (int i = 0; i < m_nShownRows; ++i) {
    const int row = m_nTopRow + i;
    const int top = m_rcList.top + m_nHeaderH + i * m_nRowH;
    if (m_nMarkerW > 3) {
      CRect r(m_rcList.left, top, m_rcList.left + m_nMarkerW - 6, top + m_nRowH);
      // Drawn before the data check, so a row whose quote cannot be loaded still shows its number.
      g_DrawToolkit.DrawTextF(dc, &r, Slot(kSlotChartText), DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                              "%4d", row + 1);
    }
    const StockInfo* s = StockAt(m_Rows[row]);
    // One CellData is reused for all rows; going on after a failed load would show the figures of
    // an earlier row.
    if (!s || !LoadCellData(s, false, &d)) continue;
    int x = m_rcList.left + m_nMarkerW;
    for (int c = 0; c < m_nShownCols; ++c) {
      const int id = m_pColIds[m_nFirstCol + c];
      const int w = GetColumnPixelWidth(id);
      if (x + w <= m_rcList.right) DrawCell(dc, id, x, w, top, d);
      x += w;
    }
  }
}

void GLHQ_UNIT::DrawCell(CDC* dc, int id, int x, int width, int top, const CellData& d) {
  // Id 41 keeps its width and header, but its cells stay blank.
  if (id == 41) return;
  CellOut o;
  FormatGridCell(*m_pFormat, id, d, nullptr, GetPriceDecimals(d.s), &o);
  CRect r(x + 4, top, x + width - 4, top + m_nRowH);
  if (id == 1) {
    // The base security stands out in orange where it appears in its own list.
    const COLORREF c = d.s == StockAt(m_nGpIndex) ? RGB(0xF5, 0x93, 0x00) : o.style.color;
    CRect n(x + 5, top, x + width, top + m_nRowH);
    g_DrawToolkit.DrawTextF(dc, &n, c, DT_LEFT | DT_VCENTER | DT_SINGLELINE, "%s", o.text);
    return;
  }
  if (id == 0) {
    g_DrawToolkit.DrawTextF(dc, &r, Slot(kSlotGridName), DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", o.text);
    return;
  }
  // Prices without a trade (or without a book side) show no value rather than 0.
  const CurrQuote& q = d.q;
  // Starts at 1 so that columns that are not prices pass the test below.
  float price = 1;
  switch (id) {
    case 2: price = q.fPrevClose; break;
    case 3: price = q.fOpen; break;
    case 4: price = q.fHigh; break;
    case 5: price = q.fLow; break;
    case 6: price = q.fNow; break;
    // Indexes and class 5 have their book price forced to 0, which leads to the no-value text.
    case 7: case 25: price = d.index || d.cls == 5 ? 0 : q.fBuyPrice[0]; break;
    case 8: case 26: price = d.index || d.cls == 5 ? 0 : q.fSellPrice[0]; break;
    default: break;
  }
  if (price <= 0.00009f) {
    g_DrawToolkit.DrawTextF(dc, &r, Slot(kSlotChartText), DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", kNoValueText);
    return;
  }
  g_DrawToolkit.DrawTextF(dc, &r, o.IsNoValue() ? Slot(kSlotChartText) : o.style.color,
                          DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", o.text);
}

// Must run after the rows are painted because it combines with the pixels already there. A current
// row outside the visible range, or -1, draws nothing.
void GLHQ_UNIT::DrawCursorMark(CDC* dc) {
  if (m_nCurRow < m_nTopRow || m_nCurRow > m_nBottomRow) return;
  // The last pixel line of the row: with 20 pixel header and rows, the second visible row gives 20
  // + 40 - 1 = 59.
  const int y = m_rcList.top + m_nHeaderH + (m_nCurRow - m_nTopRow + 1) * m_nRowH - 1;
  const int left = m_rcList.left + m_nMarkerW + 1, right = m_rcList.right - 1;
  if (UserSettings.LongHighLine) {
    const int old = dc->SetROP2(R2_XORPEN);
    // On background pixels the XOR cancels out: back ^ (back ^ cursor) leaves the cursor colour.
    g_DrawToolkit.DrawLineEx(dc, left, y, right, y, Slot(kSlotBack) ^ Slot(kSlotGridCursor), PS_SOLID, 1);
    dc->SetROP2(old);
    return;
  }
  CRect r(left, y - m_nRowH + 2, right, y);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  CDC mem;
  CBitmap bm;
  if (!mem.CreateCompatibleDC(dc) || !bm.CreateCompatibleBitmap(dc, r.Width(), r.Height())) return;
  CBitmap* old = mem.SelectObject(&bm);
  mem.FillSolidRect(0, 0, r.Width(), r.Height(), Slot(kSlotHighlightBack) ^ Slot(kSlotBack));
  // The same XOR over the whole row: background becomes the highlight colour, and text stays
  // visible because differing pixels still differ afterwards.
  dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &mem, 0, 0, SRCINVERT);
  mem.SelectObject(old);
}

// Goes through UnitProc with wParam 0, which paints at once and requests no data.
void GLHQ_UNIT::Repaint() { UnitProc(kUmPaint, 0, 0); }

// ---- The unit procedure ------------------------------------------------------------------------

LRESULT GLHQ_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* view = m_pOwnerWnd ? m_pOwnerWnd : m_pView;
  // Paints straight to a window DC, outside WM_PAINT, and does nothing while there is no window.
  auto paintNow = [&] {
    if (!view || !view->GetSafeHwnd()) return;
    if (CDC* dc = view->GetDC()) {
      Paint(dc);
      view->ReleaseDC(dc);
    }
  };
  // Handled ahead of the test below, so it also works while no base security is set.
  if (message == kUmSetGlhqToZst) {
    SetGlhqToZst(static_cast<int>(wParam));
    return 1;
  }
  // Without a base security only painting and layout are done here; the cases further down can
  // rely on m_nGpIndex being 0 or more.
  if (m_nGpIndex < 0) {
    if (message == kUmPaint) {
      paintNow();
      return 1;
    }
    if (message == kUmSetRect) {
      CUnitBase::UnitProc(message, wParam, lParam);
      LayoutBars();
      return 1;
    }
    return CUnitBase::UnitProc(message, wParam, lParam);
  }
  switch (message) {
    case kUmSetRect:
      CUnitBase::UnitProc(message, wParam, lParam);
      LayoutBars();
      return 1;
    case kUmPaint:
      // wParam 1 asks for fresh data: it becomes a forced request, which repaints by itself.
      if (wParam == 1) UnitProc(kUmRequestData, 0, 0);
      else paintNow();
      return 1;
    case kUmKeyDown:
      if (wParam == VK_PRIOR || wParam == VK_NEXT) {
        PageKey(static_cast<UINT>(wParam));
        return 1;
      }
      return CUnitBase::UnitProc(message, wParam, lParam);
    case kUmTimer:
      // Quotes are requested only for the active view, with the host online, no download running
      // and enough room. In other cases the tick just repaints.
      if (wParam == kTimerRelatedQuotes && HostOnline() && !g_RefreshBusy.bDataDownload &&
          !g_RefreshBusy.bDayFileDownload && view &&
          static_cast<CWnd*>(g_ViewManager.m_pActiveView) == view && !IsAreaTooSmall()) {
        QueueQuotes();
        return 1;
      }
      Repaint();
      return 1;
    case WM_LBUTTONDOWN: {
      // Window coordinates become unit coordinates, the system of m_rcList and the icon
      // rectangles; the casts keep negative positions negative.
      const int x = static_cast<short>(LOWORD(lParam)) - m_rcUnit.left;
      const int y = static_cast<short>(HIWORD(lParam)) - m_rcUnit.top;
      // The icons lie in the header band, so they are tested before the header click and end the
      // message.
      if (m_rcGridIcon.PtInRect(CPoint(x, y)) && m_nTabCount > 0) {
        if (CView* grid = GetOrOpenView("Grid"))
          grid->SendMessage(kMsgShowSector, static_cast<WPARAM>(m_nTabCode), static_cast<LPARAM>(-1));
        return 1;
      }
      if (m_rcLockIcon.PtInRect(CPoint(x, y))) {
        m_bLocked = !m_bLocked;
        Repaint();
        return 1;
      }
      // Both may be called: one takes y below the header and the other y inside it, so at most one
      // acts.
      OnRowClick(x, y);
      OnHeaderClick(x, y);
      return 1;
    }
    case WM_LBUTTONDBLCLK: {
      const int y = static_cast<short>(HIWORD(lParam)) - m_rcUnit.top;
      // Opens the row made current earlier, normally by the first click of the pair; the position
      // only has to be below the header.
      if (y >= m_rcList.top + m_nHeaderH && m_nRowCount > 0) OpenCurrent();
      return 1;
    }
    case kMsgRelatedScroll: {
      if (g_pHoverTip) g_pHoverTip->Hide();
      if (m_nCurRow < 0) m_nCurRow = 0;
      const int pos = static_cast<int>(wParam);
      if (pos != m_nTopRow) {
        // The cursor moves with the list and keeps its place on screen: row 5 under top 3 becomes
        // row 12 under top 10, limited to the last row.
        m_nCurRow = std::min(m_nCurRow + pos - m_nTopRow, std::max(m_nRowCount - 1, 0));
        m_nTopRow = pos;
      }
      Repaint();
      if (m_pVScroll && m_pVScroll->m_hWnd) m_pVScroll->SetPos(pos);
      return 1;
    }
    case kUmRelatedRefreshed:
      // New quotes can change the order; Sort keeps the cursor on its security.
      if (m_nSortPos > 0) Sort();
      Repaint();
      return 1;
    case kUmRequestData:
      // wParam 0 forces the request even when the host is offline; other values make it a plain
      // refresh.
      Request(wParam == 0);
      Repaint();
      return 1;
    case kUmSubKindCmd: {
      if (m_nKind != 0 && m_nKind != 1) return 1;
      m_nCurTab = static_cast<int>(wParam);
      // Stored before CollectRows, which reads the tab back from this table and corrects one that
      // is out of range.
      SetRememberedRelatedTab(GetRelatedTabKind(m_nGpIndex), m_nCurTab);
      static int rows[kRelatedMaxRows];
      const int n = CollectRows(rows, kRelatedMaxRows);
      ResetPosition();
      // Follows CollectRows because the new tab code decides the columns.
      SetRows(rows, n);
      QueueQuotes();
      Repaint();
      return 1;
    }
    case kUmGetSecurity:
      return GetCurrentIndex();
    default:
      return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
