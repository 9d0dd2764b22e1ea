// CHqGrid: construction, the accessors, the list switch with its column-set kind, and the sort
// set-up after a switch.
#include "grid/engine/hqgrid.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "app/editions.h"
#include "app/marks.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "grid/engine/gridlists.h"
#include "platform/wnd/wnd.h"
#include "toolkit/hovertip.h"

// Keeps a quote grid's rows, columns and sort consistent while its list changes. SetList loads the
// rows, chooses the column-set kind from them, binds the columns and finds the old sort column
// again; SetupSort is called after it to settle the sort, paint and ask for data. SortByPosition
// and ToggleSortDirection change the sort of the list already shown. They share m_Rows with its
// count and m_nSortPos, a position in the current column set where 0 means unsorted. With
// LockHQSort the sort passes through this global from a destroyed grid to the next one
// constructed.
RememberedGridSort g_RememberedGridSort;

namespace {

bool Is(int v, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// The types whose sort survives with LockHQSort.
bool KeepsLockedSort(int type) { return type <= 18 || Is(type, {33, 36, 37, 38}); }

}  // namespace

CHqGrid::CHqGrid() {
  m_bPageMode = UserSettings.NoVScroll != 0;
  std::memset(m_OrigRows, 0, sizeof m_OrigRows);
  std::memset(m_Rows, 0, sizeof m_Rows);
  std::memset(&m_ListCtx, 0, sizeof m_ListCtx);
  for (GridSubTab& t : m_SubTabs) t = GridSubTab{};
  std::memset(m_PrevLast, 0, sizeof m_PrevLast);
  std::memset(m_PrevBid, 0, sizeof m_PrevBid);
  std::memset(m_PrevAsk, 0, sizeof m_PrevAsk);
  std::memset(m_NumSort, 0, sizeof m_NumSort);
  std::memset(m_TextSort, 0, sizeof m_TextSort);
  for (int i = 0; i < kColumnIdCount; ++i) {
    m_StatMean[i] = 0;
    m_StatSum[i] = 0;
    // Maximum and minimum start as an empty range, so the first finite value compared replaces
    // both, whatever its sign.
    m_StatMax[i] = -std::numeric_limits<float>::infinity();
    m_StatMin[i] = std::numeric_limits<float>::infinity();
    m_StatDev[i] = 0;
    m_StatWeight[i] = 1.0f;
    m_StatDevCount[i] = 0;
  }
  // The order matters: ApplyColSetKind writes the code and name widths into this array, so it must
  // exist by then, and a later ResetWidths would overwrite those two widths with the defaults.
  m_pColWidths = new float[kColumnIdCount];
  ResetWidths();
  ApplyColSetKind();
  RelayColumns();
  if (UserSettings.LockHQSort) {
    // This is a position, not a column id. The next SetList reads it against the columns bound
    // above and carries that column over; a position past their count yields id 0 and the list
    // starts unsorted.
    m_nSortPos = g_RememberedGridSort.nSortPos;
    m_bSortDesc = g_RememberedGridSort.bSortDesc;
  }
}

CHqGrid::~CHqGrid() {
  // The list type at destruction decides. A grid on another type leaves the remembered sort as it
  // was, and among several grids the last one destroyed wins.
  if (UserSettings.LockHQSort && KeepsLockedSort(m_nListType)) {
    g_RememberedGridSort.nSortPos = m_nSortPos;
    g_RememberedGridSort.bSortDesc = m_bSortDesc;
  }
  delete[] m_pColWidths;
}

// ---- Owner and geometry ----------------------------------------------------------------------------

void CHqGrid::SetOwner(IHqGridOwner* owner, CWnd* ownerWnd, const CRect& rect, int unitNo) {
  m_pOwner = owner;
  m_pOwnerWnd = ownerWnd;
  m_rcUnit = rect;
  m_nUnitNo = unitNo;
  m_nRefreshMode = 1;
}

CRect CHqGrid::GetCornerRect() const {
  // The cell lies under the band, as wide as the marker column and as high as the header. With
  // band 0, marker 36 and header 22, a unit at (100, 50) gives (100, 50) to (136, 72).
  int top = m_rcUnit.top + m_nBandH;
  return CRect(m_rcUnit.left, top, m_rcUnit.left + m_nMarkerW, top + m_nHeaderH);
}

BOOL CHqGrid::IsInComposite() const { return m_pOwner && m_pOwner->IsInComposite(); }

// ---- List and columns ------------------------------------------------------------------------------

void CHqGrid::FillRows() {
  m_nRowCount = GetCategoryStocks(m_nListCode, m_nListType, 0, m_Rows, kMaxGridRows);
  // A negative result becomes an empty list; SetList turns the count into a size_t copy length,
  // where a negative number would become huge.
  if (m_nRowCount < 0) m_nRowCount = 0;
}

int CHqGrid::GetColumnIdChecked(int pos) const {
  return pos >= 0 && pos < m_nColCount ? m_pColIds[pos] : 0;
}

BOOL CHqGrid::HasColumn(int id) const { return FindColumn(id) >= 0; }

int CHqGrid::FindColumn(int id) const {
  for (int i = 0; i < m_nColCount; ++i)
    if (m_pColIds[i] == id) return i;
  return -1;
}

int CHqGrid::GetCurrentIndex() const {
  return m_nCurRow >= 0 && m_nCurRow < m_nRowCount ? m_Rows[m_nCurRow] : -1;
}

int CHqGrid::CopyRows(int* out, int maxCount) const {
  int n = std::min(m_nRowCount, maxCount);
  if (n > 0) std::memcpy(out, m_Rows, sizeof(int32_t) * static_cast<size_t>(n));
  return std::max(n, 0);
}

// The caller must provide room for the whole list or for one page, since no size is passed.
// Negative rows are skipped, so output positions can differ from row positions: 12, -1, 40 gives
// 12, 40 and returns 2.
int CHqGrid::GetRows(int* out, BOOL all) const {
  int from = all ? 0 : m_nTopRow;
  int to = all ? m_nRowCount : std::min(m_nRowCount, m_nTopRow + m_nPageRows);
  int n = 0;
  for (int i = from; i < to; ++i)
    if (m_Rows[i] >= 0) out[n++] = m_Rows[i];
  return n;
}

void CHqGrid::SetAnaModes(BOOL a1, BOOL a2, BOOL a3) {
  m_bAnaMode1 = a1;
  m_bAnaMode2 = a2;
  m_bAnaMode3 = a3;
}

const GridListContext& CHqGrid::GetListContext() {
  // The result refers to the grid's own member and is overwritten by the next call. The whole
  // index array is copied, but just its first nRowCount entries belong to the list.
  GridListContext& c = m_ListCtx;
  c.bValid = 1;
  c.nListType = m_nListType;
  c.nReserved1 = 0;
  c.nSortColumn = static_cast<int16_t>(GetColumnIdChecked(m_nSortPos));
  c.nTopRow = m_nTopRow;
  c.nRowCount = m_nRowCount;
  c.nRowsPerRequest = std::min(m_nPageRowsReq, kMaxPageRequest);
  c.nRowsPerPage = m_nPageRows;
  c.nSortCode = DirectionCode();
  c.nReserved2 = 0;
  std::memcpy(c.nIndex, m_Rows, sizeof c.nIndex);
  return c;
}

void CHqGrid::ResetWidths() {
  std::memcpy(m_pColWidths, g_fColumnWidths, sizeof(float) * kColumnIdCount);
  m_pColWidths[kColSpacer] = 0;
}

const char* CHqGrid::GetColumnTitle(int id, BOOL plain) const {
  char gb[96];
  TitleInput in;
  in.kind = m_nColSetKind;
  in.listType = m_nListType;
  in.twoLineHeader = m_bTwoLineHeader != 0;
  FormatColumnTitle(gb, sizeof gb, id, in, plain != 0);
  return ToTradStr(gb);
}

// The direction code of the requests: 1 descending, 2 ascending, 0 unsorted; an unsorted
// extended market is asked in table order with 1.
int CHqGrid::DirectionCode() const {
  if (m_nSortPos == 0) return IsExtMarketList(m_nListType) ? 1 : 0;
  return m_bSortDesc ? 1 : 2;
}

// ---- The column-set kind ---------------------------------------------------------------------------

void CHqGrid::ChooseColSetKind() {
  const int t = m_nListType, c = m_nListCode;
  auto namedIndex = [&] {
    if (c < 1300) return false;
    char name[64];
    GetCategoryName(name, sizeof name, t, c);
    return std::strstr(name, "重点沪指") != nullptr;
  };
  int kind;
  if (g_HasDS) {
    if (c == -1) {
      if (t == 18) kind = 38;
      else if (t == 35) kind = 2;
      else if (t == 36 || t == 37) kind = 5;
      else if (IsExtMarketList(t)) kind = GetExtMarketKind(t - 50);
      else if (IsBlockGridType(t)) kind = 0;
      else kind = 1;
    } else if (c >= 3300 && c <= 3350) {
      kind = GetExtGroupKind(c - 3300);
    } else if (c >= 3500 && c <= 3799) {
      kind = 2;
    } else if (c >= 3800 && c <= 4099) {
      kind = 13;
    } else if (c >= 4100 && c <= 4399) {
      kind = 3;
    } else if (c >= 4400) {
      kind = 7;
    } else {
      kind = namedIndex() ? 36 : 0;
    }
    // Kind 0 is provisional here. Without a long-name row, or with an empty list, it becomes 1.
    // Otherwise extended rows at a quote level above 2 give 12, and failing that an extended first
    // row lends the kind of its market. If the first row is not extended or its record is not
    // found, 0 stays.
    if (kind == 0) {
      bool wide = false, extRows = false;
      for (int i = 0; i < m_nRowCount; ++i) {
        if (IsLongNameExtStock(m_Rows[i])) wide = true;
        if (m_Rows[i] >= kExtIndexBase) extRows = true;
      }
      if (!wide) {
        kind = 1;
      } else if (extRows && g_nExtQuoteLevel > 2) {
        kind = 12;
      } else if (m_nRowCount > 0 && m_Rows[0] >= kExtIndexBase) {
        const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_Rows[0]) : nullptr;
        if (s) {
          kind = GetExtMarketKind(s->nMarket);
          if (kind == 5 && g_bHkDisplay) kind = 2;
        }
      }
    }
  } else {
    kind = t == 18 ? 38 : namedIndex() ? 36 : 1;
  }
  // Cleared first so that a dual state does not outlive its list. The analysis modes are tested
  // before the type: type 19 with m_bAnaMode1 set gets kind 31 and m_bDualA stays FALSE.
  m_bDualA = m_bDualB = FALSE;
  if (kind == 0 || kind == 1) {
    if (m_bAnaMode1) kind = 31;
    else if (m_bAnaMode2) kind = 32;
    else if (m_bAnaMode3) kind = 33;
    else if (t == 19 && m_nColSet == 0) {
      kind = 34;
      m_bDualA = TRUE;
    } else if (Is(t, {23, 24, 25, 26, 30, 31})) {
      kind = 37;
    } else if (t == 32) {
      kind = 39;
    }
  } else if (kind == 2 && t == 34) {
    kind = 35;
    m_bDualB = TRUE;
  }
  m_nColSetKind = kind;
  const bool stockKind = Is(kind, {0, 1, 31, 32, 33, 34, 36, 37, 38, 39, 40});
  if (!stockKind && !g_bGridPresetEdition && m_pOwner) m_pOwner->ResetModeBar();
}

void CHqGrid::ApplyColSetKind() {
  ColumnKindInput in;
  in.kind = m_nColSetKind;
  in.listType = m_nListType;
  in.listCode = m_nListCode;
  in.colSet = m_nColSet;
  ColumnList l = GetKindColumnList(in);
  // The ids are used in place and not owned by the grid. A count cell means the number of columns
  // can change after this call, which is why RelayColumns reads it again.
  m_pColIds = l.ids;
  m_pColCountSrc = l.countCell;
  m_nColCount = l.countCell ? std::clamp<int>(*l.countCell, 0, kMaxSetColumns) : l.count;
  m_pColWidths[kColCode] = l.codeWidth;
  m_pColWidths[kColName] = l.nameWidth;
}

// The header flags and the fixed and scrolled column counts of the set in use.
void CHqGrid::RelayColumns() {
  if (m_pColCountSrc) m_nColCount = std::clamp<int>(*m_pColCountSrc, 0, kMaxSetColumns);
  UpdateHeaderFlags();
  // At least two columns stay fixed, and beyond that at least two are left to scroll. With
  // LockLineNum 5, 20 columns split into 5 fixed and 15 scrolled; 3 columns split into 2 and 1.
  m_nFixedCols = std::max(2, std::min(UserSettings.LockLineNum, m_nColCount - 2));
  m_nScrollColCount = std::max(0, m_nColCount - m_nFixedCols);
  if (m_nFirstScrollCol >= m_nScrollColCount) m_nFirstScrollCol = 0;
}

// ---- The list switch -------------------------------------------------------------------------------

void CHqGrid::SetList(int code, int type) {
  m_Selection.clear();
  // The id must be read before the columns are replaced, because the same position may hold
  // another column in the new set.
  const int oldSortId = m_nSortPos > 0 ? GetColumnIdChecked(m_nSortPos) : 0;
  const BOOL groupMode = m_pOwner && m_pOwner->IsTabBarGroupMode();
  const bool extOk = !IsExtMarketList(type) || g_HasDS;
  const bool pairOk = !(type == -1 && code == -1);
  // In group mode a list is accepted as type -1 with a code from 0 up, or with a type above 49;
  // otherwise every pair but -1, -1 is. Extended markets also need g_HasDS. A refused pair such as
  // type 6, code -1 in group mode leaves the old list in place, and the steps below reload that
  // one.
  if (extOk && ((pairOk && !groupMode) || (groupMode && type == -1 && code >= 0) ||
                (type > 49 && groupMode))) {
    m_nListType = type;
    m_nListCode = code;
  }
  for (GridSubTab& t : m_SubTabs) t = GridSubTab{};
  m_nSubTabCount = 0;
  m_strSubBtn1.clear();
  m_strSubBtn2.clear();
  m_rcSubBtn1.SetRectEmpty();
  m_rcSubBtn2.SetRectEmpty();
  for (int i = 0; i < 6; ++i) {
    m_strOptTools[i].clear();
    m_rcOptBtn[i].SetRectEmpty();
  }
  BuildSubTabs();
  FillRows();
  m_nPagesTaken = 0;
  m_nHostRefusedCol = -1;
  ChooseColSetKind();
  ApplyColSetKind();
  RelayColumns();
  // A sort kept over the switch follows its column into the new set.
  m_nSortPos = oldSortId > 0 ? std::max(FindColumn(oldSortId), 0) : 0;
  // Saves the order in which FillRows delivered the rows, before a sort rearranges them.
  std::memcpy(m_OrigRows, m_Rows, sizeof(int32_t) * static_cast<size_t>(m_nRowCount));
  std::memset(m_PrevLast, 0, sizeof m_PrevLast);
  std::memset(m_PrevBid, 0, sizeof m_PrevBid);
  std::memset(m_PrevAsk, 0, sizeof m_PrevAsk);
  if (m_nHostMode == 1) m_nCurRow = -1;
}

BOOL CHqGrid::IsSectorLike() const {
  return IsBlockGridType(m_nListType) || m_bAnaMode1 || m_bAnaMode2 || m_bAnaMode3;
}

BOOL CHqGrid::IsListHostLinked() const {
  int conn = ListHost(m_nListType);
  return g_bHostOnline[conn].load();
}

void CHqGrid::SetupSort(BOOL explicitSort, int columnId, BOOL desc, BOOL clear) {
  m_bPrevValid = FALSE;
  // If either the cursor or the top row lies past the end, both go back to the start, but a
  // missing cursor stays missing. With 30 rows, cursor 50 and top 40 become 0 and 0; cursor -1 and
  // top 40 become -1 and 0.
  if (m_nCurRow >= m_nRowCount || m_nTopRow >= m_nRowCount) {
    m_nCurRow = m_nCurRow >= 0 ? 0 : m_nCurRow;
    m_nTopRow = 0;
  }
  RelayColumns();
  const int t = m_nListType;
  const bool setUnchanged = m_nColSet == m_nColSetOld;
  auto sortBy = [&](int id, BOOL d) {
    // A column that is missing, or that sits at position 0, leaves the grid unsorted.
    int p = FindColumn(id);
    m_nSortPos = p > 0 ? p : 0;
    m_bSortDesc = d;
  };
  auto riseColumn = [&] { return t == 18 && UserSettings.SpecIndexUseJZAF ? 284 : 14; };
  // The sector-index list on its sixth sub-tab (the statistics indices) keeps no preset.
  const bool statisticsTab = t == 18 && g_bHas880Code && UserSettings.CurSpecialIndex == 5;
  // The first match wins: clearing, an explicit column, then a rank preset or the types that keep
  // their sort while the column set is unchanged. Other lists lose their sort unless LockHQSort
  // holds it.
  if (clear) {
    m_nSortPos = 0;
  } else if (explicitSort) {
    sortBy(columnId, desc);
  } else if (m_nRankPreset != 0 ||
             (Is(t, {18, 23, 24, 26, 32, 33, 36, 37, 38}) && setUnchanged && !statisticsTab)) {
    switch (m_nRankPreset) {
      case 0:
        // Without a preset an existing sort is kept. These types get a descending default when
        // unsorted, while 23, 24, 26 and 32 stay unsorted.
        if (m_nSortPos == 0 && Is(t, {18, 33, 36, 37, 38})) sortBy(riseColumn(), TRUE);
        break;
      case 1: sortBy(riseColumn(), TRUE); break;
      case 2: sortBy(14, FALSE); break;
      case 3: sortBy(46, TRUE); break;
      case 4: sortBy(46, FALSE); break;
      case 5: sortBy(35, TRUE); break;
      default: break;
    }
    // A preset counts once; left set, it would override the sort at the next list switch.
    m_nRankPreset = 0;
  } else if (!(UserSettings.LockHQSort && KeepsLockedSort(t))) {
    m_nSortPos = 0;
  }

  const bool sectorLike = IsSectorLike();
  const bool dual = m_bDualA || m_bDualB;
  if (IsSorted()) {
    // With the list's host offline the rows are sorted here, and that sort counts as a page taken,
    // so the composite view's timer still starts on the first one.
    if (!IsListHostLinked()) {
      LocalSort();
      ++m_nPagesTaken;
      if (m_nPagesTaken == 1 && m_nHostMode == 2 && IsInComposite() && m_pOwner)
        m_pOwner->StartCompositeTimer();
    } else if (sectorLike || IsSpecialGridCol(GetColumnIdChecked(m_nSortPos), t)) {
      SortOrQueueAfterChange();
    }
  }
  if (dual && g_bHostOnline[1].load()) QueueDualQuotes(m_bDualA);
  if ((m_bAnaMode1 || m_bAnaMode2 || m_bAnaMode3) && g_bHostOnline[0].load())
    QueueFundFlowRefresh(FALSE);

  if (sectorLike || dual) {
    if (IsSorted()) LocalSort();
    m_bPrevValid = FALSE;
    // Refresh without rebuild keeps the mode set here; with rebuild it would put mode 1 in its
    // place.
    m_nRefreshMode = 2;
    Refresh(FALSE, FALSE);
    RequestPage();
  } else {
    Refresh(TRUE, !IsSorted());
  }
  if (m_pOwner) m_pOwner->OnGridLayoutChanged();
  if (g_pHoverTip && m_pOwnerWnd) g_pHoverTip->RemoveRegions(m_pOwnerWnd);
  // Stored last, because setUnchanged above compares against the set of the previous call.
  m_nColSetOld = m_nColSet;
}

void CHqGrid::SortByPosition(int pos) {
  if (pos < 0 || pos >= m_nColCount) return;
  if (pos != m_nSortPos) {
    if (pos == 0) {
      // The sort is dropped before SetList, which would otherwise carry its column over; SetList
      // then reloads the rows in list order.
      m_nSortPos = 0;
      m_bSortDesc = TRUE;
      ResetPosition();
      // The unit switches to the same list again (its ChangeList); alone the engine re-reads it.
      int type = m_nListType, code = m_nListCode;
      SetList(code, type);
      SetupSort(FALSE, 0, TRUE, TRUE);
      return;
    }
    m_nSortPos = pos;
    m_bSortDesc = FALSE;   // ToggleSortDirection turns it descending
  }
  ToggleSortDirection();
}

void CHqGrid::ToggleSortDirection() {
  m_bSortDesc = !m_bSortDesc;
  const bool sectorLike = IsSectorLike() || m_bDualA || m_bDualB;
  if (!IsListHostLinked()) {
    LocalSort();
  } else if (sectorLike || IsSpecialGridCol(GetColumnIdChecked(m_nSortPos), m_nListType)) {
    SortOrQueueAfterChange();
  }
  m_nTopRow = 0;
  // The cursor returns to the first row with the page, while -1 stays without a cursor.
  if (m_nCurRow > 0) m_nCurRow = 0;
  if (sectorLike) {
    if (IsSorted()) LocalSort();
    m_nRefreshMode = 2;
    Refresh(FALSE, FALSE);
    RequestPage();
  } else {
    Refresh(TRUE, FALSE);
  }
  if (g_pHoverTip && m_pOwnerWnd) g_pHoverTip->RemoveRegions(m_pOwnerWnd);
}

// ---- Refresh ----------------------------------------------------------------------------------------

void CHqGrid::Refresh(BOOL rebuild, BOOL full) {
  if (rebuild) {
    // Dropping the previous values keeps the new picture from being compared with prices of the
    // old rows.
    m_bPrevValid = FALSE;
    m_nRefreshMode = 1;
  }
  PaintByMode(nullptr);
  if (full) m_nLastPaint = 2;
}

void CHqGrid::RepaintFull() {
  m_nRefreshMode = 2;
  m_nLastPaint = 2;
  PaintByMode(nullptr);
}

void CHqGrid::RefreshAll(int mode) {
  m_nRefreshMode = mode;
  m_bPrevValid = FALSE;
  PaintByMode(nullptr);
  if (m_pOwner) m_pOwner->OnGridLayoutChanged();
}
