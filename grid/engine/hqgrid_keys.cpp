// CHqGrid's cursor, paging and column window on keys and scroll bars, and the mouse in the grid:
// the cursor row on a click and the sort on a header click.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/funchelp.h"
#include "app/settings/usersettings.h"
#include "app/util/urlencode.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/gridrowmenu.h"
#include "grid/engine/hqgrid.h"
#include "info/helplaunch.h"
#include "info/openers/urlopen.h"
#include "platform/docview/winapp.h"
#include "platform/win/winuser.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/windc.h"
#include "sectors/blocks/systemsectors.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "toolkit/hovertip.h"

// Turns a key press into one cursor, page or column move. Ctrl switches Home and End from the
// columns to the rows, and Left and Right from one column to a page of them. The page keys pass
// FALSE for a press; in page mode the matching release arrives through OnKeyUp.
void CHqGrid::OnKeyDown(UINT vk, BOOL ctrl) {
  switch (vk) {
    case VK_PRIOR: PageUp(FALSE); break;
    case VK_NEXT: PageDown(FALSE); break;
    case VK_UP: RowUp(); break;
    case VK_DOWN: RowDown(); break;
    case VK_HOME: ctrl ? FirstRow() : FirstColumn(); break;
    case VK_END: ctrl ? LastRow() : LastColumn(); break;
    case VK_LEFT: ctrl ? ColumnPageLeft() : ColumnLeft(); break;
    case VK_RIGHT: ctrl ? ColumnPageRight() : ColumnRight(); break;
    default: break;
  }
}

// In page mode a held key repeats its press and each repeat just repaints, so the hosts are asked
// once, for the page on show when the key is let go. Outside page mode the press has already
// asked, and the release does nothing.
void CHqGrid::OnKeyUp(UINT vk) {
  if (!m_bPageMode) return;
  if (vk == VK_PRIOR) PageUp(TRUE);
  else if (vk == VK_NEXT) PageDown(TRUE);
}

// The scroll bar follows the cursor and the highlighted security is re-read.
void CHqGrid::FollowCursor() {
  if (m_nCurRow < 0) return;
  // FALSE picks the vertical bar and TRUE the horizontal one. The position set is the cursor's row
  // in the whole list.
  if (m_pOwner) m_pOwner->SetScrollPos(FALSE, m_nCurRow);
  m_pHotStock = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(GetCurrentIndex()) : nullptr;
}

// A move of the cursor within the page ends here; with the highlighted security shown in the grid
// the page is drawn again for it.
void CHqGrid::AfterRowMove() {
  FollowCursor();
  if (m_nCurRow >= 0 && UserSettings.ShowSelStockInGrid && m_pHotStock) RefreshAll(2);
}

// A move that repaints the page: the cursor is followed first, so one paint shows it all.
void CHqGrid::RepaintAfterMove() {
  FollowCursor();
  Refresh(FALSE, FALSE);
}

// The cursor moved inside the page: the old and the new mark are drawn again (XOR).
void CHqGrid::RepaintRows(int oldRow, int newRow) {
  if (!m_pOwnerWnd || !m_pOwnerWnd->m_hWnd) return;
  CClientDC dc(m_pOwnerWnd);
  // While m_Selection has entries, the row marks are on screen in place of the cursor mark. A Ctrl
  // or Shift click relies on this: MarkRowByClick has inverted its rows already, and moving the
  // cursor must not invert them a second time.
  if (m_Selection.empty()) {
    // Since drawing inverts, oldRow has to be the row that carries the mark now. Equal rows are
    // drawn twice and look unchanged; -1 stands for no cursor and is skipped.
    if (oldRow >= 0) DrawRowMark(&dc, oldRow);
    if (newRow >= 0) DrawRowMark(&dc, newRow);
  }
}

// The cursor moved to another row of the page: two marks redrawn, no request.
void CHqGrid::MoveCursorOnPage(int row) {
  // The old row is kept before the member changes, because RepaintRows needs it to take the old
  // mark off.
  int old = m_nCurRow;
  m_nCurRow = row;
  RepaintRows(old, row);
  AfterRowMove();
}

// A page move: in page mode a repaint from the held values (the request follows on the key's
// release), else the request at once.
void CHqGrid::AfterPageMove() {
  if (m_bPageMode) {
    m_bPrevValid = FALSE;
    m_nRefreshMode = 0;
  } else {
    m_nRefreshMode = 1;
  }
  RepaintAfterMove();
}

static void HideTip() {
  if (g_pHoverTip) g_pHoverTip->Hide();
}

// The page and the cursor move one row together; the new row's figures are requested.
void CHqGrid::ScrollOneRow(int delta) {
  // Equal steps keep the cursor on the same line of the window. No bounds are tested here: RowUp
  // and RowDown call this only when there is a row beyond the page in that direction.
  m_nTopRow += delta;
  m_nCurRow += delta;
  m_nRefreshMode = 1;
  RepaintAfterMove();
}

void CHqGrid::RowUp() {
  HideTip();
  if (m_nRowCount <= 0) return;
  // The last filled row of the page, which may be short: top 40, 20 rows a page and 45 rows in all
  // give min(60, 45) - 1 = 44.
  const int last = std::min(m_nTopRow + m_nPageRows, m_nRowCount) - 1;
  int old = m_nCurRow;
  // A cursor below the page, or none at all (-1), lands on the last filled row of the page instead
  // of moving by one.
  if (m_nCurRow > last || m_nCurRow < 0) {
    m_nCurRow = last;
  } else if (m_nCurRow > m_nTopRow) {
    --m_nCurRow;
  } else if (m_bPageMode || m_nCurRow == 0) {
    // In page mode the cursor wraps from the top row to the bottom of the same page. Otherwise
    // this branch means row 0, where the cursor stays and the two inversions in RepaintRows cancel
    // out.
    if (m_bPageMode) m_nCurRow = last;
  } else {
    ScrollOneRow(-1);
    // ScrollOneRow has repainted the page with the cursor in place; inverting rows after it would
    // spoil the new marks.
    return;
  }
  RepaintRows(old, m_nCurRow);
  AfterRowMove();
}

void CHqGrid::RowDown() {
  HideTip();
  if (m_nRowCount <= 0) return;
  const int last = std::min(m_nTopRow + m_nPageRows, m_nRowCount) - 1;
  int old = m_nCurRow;
  if (m_nCurRow > last) {
    // A cursor left below the page is brought back to its last filled row; that counts as the
    // whole move.
    m_nCurRow = last;
  } else if (m_nCurRow == m_nRowCount - 1) {
    // This test comes before the one for page mode, so the end of the list stops the cursor in
    // both modes, while RowUp wraps at row 0 in page mode.
    return;
  } else if (m_nCurRow < last) {
    // A cursor above the page, including -1 for none, enters at the top row; one within the page
    // goes down by one.
    m_nCurRow = m_nCurRow < m_nTopRow ? m_nTopRow : m_nCurRow + 1;
  } else if (m_bPageMode) {
    m_nCurRow = m_nTopRow;
  } else {
    ScrollOneRow(+1);
    return;
  }
  RepaintRows(old, m_nCurRow);
  AfterRowMove();
}

void CHqGrid::PageDown(BOOL release) {
  HideTip();
  if (m_nRowCount <= 0) return;
  // Nothing is left to move to, so neither a repaint nor a request is made, on the press or on the
  // release.
  if (IsWholeListOnPage() && m_nCurRow == m_nRowCount - 1) return;
  // The press has already moved and painted the page. The release must not move it again and just
  // requests the page now shown.
  if (m_bPageMode && release) {
    RequestShownPage();
    return;
  }
  const int last = m_nTopRow + m_nPageRows - 1;
  if (m_nCurRow > last) m_nCurRow = last;
  if (m_nTopRow + m_nPageRows < m_nRowCount) {
    // Cursor and page move by the same number of rows, with the cursor held at the end of the
    // list. With 50 rows, 20 a page, top 0 and cursor 5, one step gives cursor 25 and top 20, the
    // next 45 and 40.
    if (m_nCurRow >= 0) m_nCurRow = std::min(m_nCurRow + m_nPageRows, m_nRowCount - 1);
    m_nTopRow = last + 1;
  } else if (IsWholeListOnPage()) {
    // The whole list is on the page, so there is no other page to show and the cursor goes to the
    // last row, without a request.
    MoveCursorOnPage(m_nRowCount - 1);
    return;
  } else {
    // After the last page the list starts over: with 50 rows and top 40, 40 + 20 is not below 50,
    // so both top and cursor go to 0. A missing cursor stays missing.
    m_nTopRow = 0;
    if (m_nCurRow >= 0) m_nCurRow = 0;
  }
  AfterPageMove();
}

void CHqGrid::PageUp(BOOL release) {
  HideTip();
  if (m_nRowCount <= 0) return;
  if (IsWholeListOnPage() && m_nCurRow == 0) return;
  if (m_bPageMode && release) {
    RequestShownPage();
    return;
  }
  const int last = m_nTopRow + m_nPageRows - 1;
  if (m_nCurRow > last) m_nCurRow = last;
  if (m_nTopRow > 0) {
    // The whole rows that fit, from the rectangle.
    int fit = m_nRowH > 0 ? (m_rcUnit.Height() - m_nBodyTop - m_nBandH) / m_nRowH : 0;
    // At least one row, so the page still moves when the row height is not known yet or the window
    // is lower than one row; at most the largest page the grid holds.
    fit = std::clamp(fit, 1, kMaxPageRows);
    m_nTopRow = std::max(0, m_nTopRow - fit);
    // The cursor goes back by the same count as the page and stops at row 0, so near the start of
    // the list it may change its line in the window.
    if (m_nCurRow >= 0) m_nCurRow = std::max(0, m_nCurRow - fit);
  } else if (IsWholeListOnPage()) {
    MoveCursorOnPage(0);
    return;
  } else {
    // From the first page it wraps to the last full one: 50 rows with 20 a page give top 30. The
    // cursor goes to the top row of that page, not to its end.
    m_nTopRow = std::max(0, m_nRowCount - m_nPageRows);
    if (m_nCurRow >= 0) m_nCurRow = m_nTopRow;
  }
  AfterPageMove();
}

void CHqGrid::FirstRow() {
  if (m_nRowCount <= 0) return;
  // Only a page that really changes needs new figures. With the list already at its top the cursor
  // mark is moved and nothing is requested.
  if (m_nTopRow != 0) {
    m_nTopRow = 0;
    m_nCurRow = 0;
    if (m_bPageMode) m_bPrevValid = FALSE;
    m_nRefreshMode = 1;
    RepaintAfterMove();
    return;
  }
  int old = m_nCurRow;
  m_nCurRow = 0;
  RepaintRows(old, 0);
  AfterRowMove();
}

void CHqGrid::LastRow() {
  if (m_nRowCount <= 0) return;
  const int lastRow = m_nRowCount - 1;
  // The last row is already on the page, so moving the cursor mark is enough.
  if (lastRow < m_nTopRow + m_nPageRows) {
    int old = m_nCurRow;
    m_nCurRow = lastRow;
    RepaintRows(old, lastRow);
    AfterRowMove();
    return;
  }
  // The last row becomes the top row: in a list of 50 rows the page starts at row 49 and holds
  // that row alone.
  m_nTopRow = lastRow;
  m_nCurRow = lastRow;
  m_nRefreshMode = 1;
  RepaintAfterMove();
}

// Shared ending of the column moves. The securities on the page stay the same, so mode 2 repaints
// from the held values and no host is asked. The callers set and limit m_nFirstScrollCol first.
static void AfterColumnMove(CHqGrid* g) {
  g->m_nRefreshMode = 2;
  g->Refresh(FALSE, FALSE);
  if (g->m_pOwner) g->m_pOwner->SetScrollPos(TRUE, g->m_nFirstScrollCol);
}

void CHqGrid::ColumnLeft() {
  if (m_nFirstScrollCol <= 0) return;
  --m_nFirstScrollCol;
  AfterColumnMove(this);
}

void CHqGrid::ColumnRight() {
  // One scrolled column has to stay in view. With no scrolled columns the limit is -1, and the
  // move ends here too.
  if (m_nFirstScrollCol >= m_nScrollColCount - 1) return;
  ++m_nFirstScrollCol;
  AfterColumnMove(this);
}

void CHqGrid::FirstColumn() {
  m_nFirstScrollCol = 0;
  AfterColumnMove(this);
}

void CHqGrid::LastColumn() {
  m_nFirstScrollCol = std::max(0, m_nScrollColCount - 1);
  AfterColumnMove(this);
}

void CHqGrid::ColumnPageRight() {
  const int lastScroll = std::max(0, m_nScrollColCount - 1);
  // The new first column is the one after the last shown, held at the last column. With 10
  // scrolled columns and 4 the last shown, the view starts at 5; with 9 the last shown, it starts
  // at 9.
  const int next = std::min(m_nLastShownCol + 1, lastScroll);
  if (next == m_nFirstScrollCol) return;
  m_nFirstScrollCol = next;
  AfterColumnMove(this);
}

void CHqGrid::ColumnPageLeft() {
  if (m_nFirstScrollCol <= 0) return;
  // The fixed part of the width: the columns at positions 0 and 1 and the marker column.
  int used = m_nMarkerW;
  for (int pos = 0; pos < 2 && pos < m_nColCount; ++pos) used += GetColumnPixelWidth(m_pColIds[pos]);
  int first = m_nFirstScrollCol;
  // Goes left from the first shown column, adding widths until the window is full. With 200 pixels
  // used, a width of 500 and columns of 80, three fit (440) and the fourth (520) ends the loop, so
  // the view moves back by three.
  for (int c = m_nFirstScrollCol - 1; c >= 0; --c) {
    const int pos = m_nFixedCols + c;
    if (pos >= m_nColCount) continue;
    used += GetColumnPixelWidth(m_pColIds[pos]);
    if (used > m_rcUnit.Width()) break;
    first = c;
  }
  // If not even the next column fits beside the fixed part, the view still moves by one; otherwise
  // the key would get stuck at a wide column.
  if (first == m_nFirstScrollCol) first = m_nFirstScrollCol - 1;
  m_nFirstScrollCol = std::max(first, 0);
  AfterColumnMove(this);
}

// Switches between the start of the scrolled columns and the first one whose id is 50, 106 or 120.
// If the column set has none of them, the view just returns to the start.
void CHqGrid::ToggleFinanceColumns() {
  int financePos = -1;
  for (int pos = m_nFixedCols; pos < m_nColCount; ++pos) {
    const int id = m_pColIds[pos];
    if (id == 50 || id == 106 || id == 120) {
      // m_nFirstScrollCol counts from the first scrolled column, not from position 0: with 2 fixed
      // columns, position 12 is stored as 10.
      financePos = pos - m_nFixedCols;
      break;
    }
  }
  if (financePos < 0) {
    if (m_nFirstScrollCol == 0) return;
    m_nFirstScrollCol = 0;
  } else {
    // A second call with the found column already first goes back to 0, which makes the switch
    // work both ways.
    m_nFirstScrollCol = m_nFirstScrollCol == financePos ? 0 : financePos;
  }
  m_bPrevValid = FALSE;
  AfterColumnMove(this);
}

// Puts the cursor on the security with this index and turns to its page. The first match in the
// shown order wins. If there is none, it returns 0 with cursor, page and scroll bar unchanged.
int CHqGrid::GotoSecurity(int index, BOOL pageOnly) {
  int from = 0, to = m_nRowCount;
  if (pageOnly) {
    from = m_nTopRow;
    to = std::min(m_nTopRow + m_nPageRows, m_nRowCount);
  }
  int row = -1;
  for (int r = from; r < to; ++r)
    if (m_Rows[r] == index) {
      row = r;
      break;
    }
  if (row < 0) return 0;
  m_nCurRow = row;
  int fit = m_nRowH > 0 ? (m_rcUnit.Height() - m_nBodyTop - m_nBandH) / m_nRowH : 0;
  // The page size is taken anew from the rectangle, because the division for the top row depends
  // on it and would fail on 0.
  m_nPageRows = std::clamp(fit, 1, kMaxPageRows);
  const int oldTop = m_nTopRow;
  // Pages start at multiples of the page size: row 47 with 20 rows a page gives 47 / 20 * 20 = 40.
  m_nTopRow = row / m_nPageRows * m_nPageRows;
  // A search of the page that keeps the page repaints from the held values.
  m_nRefreshMode = pageOnly && m_nTopRow == oldTop ? 2 : 1;
  Refresh(FALSE, FALSE);
  if (m_pOwner) m_pOwner->SetScrollPos(FALSE, m_nCurRow);
  m_pHotStock = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(GetCurrentIndex()) : nullptr;
  return 1;
}

// One step of automatic paging. At the last row it returns to the start of the list; before that
// it goes one page on. A list that fits on one page stays still.
void CHqGrid::AutoPageStep() {
  if (m_nRowCount <= 0 || IsWholeListOnPage()) return;
  if (m_nCurRow == m_nRowCount - 1) {
    FirstRow();
    return;
  }
  PageDown(FALSE);
  // In page mode the press alone repaints without asking a host, so the release is played as well
  // to get the figures of the new page.
  if (m_bPageMode) PageDown(TRUE);
}

void CHqGrid::SetTopRow(int row) {
  // The max lets row 0 through for an empty list. The method sets positions and the scroll bar but
  // neither repaints nor requests.
  if (row < 0 || row >= std::max(m_nRowCount, 1)) return;
  m_nTopRow = row;
  if (m_nCurRow >= 0) m_nCurRow = row;
  if (m_pOwner) m_pOwner->SetScrollPos(FALSE, row);
}

void CHqGrid::SetFirstScrollCol(int col) {
  // Only a negative column is refused here; the caller sees to the upper limit and to the repaint.
  if (col < 0) return;
  m_nFirstScrollCol = col;
  if (m_pOwner) m_pOwner->SetScrollPos(TRUE, col);
}

void CHqGrid::ResetPosition() {
  m_nTopRow = 0;
  m_nFirstScrollCol = 0;
  if (m_nCurRow >= 0) m_nCurRow = 0;
  for (int i = 0; i < 7; ++i) m_DragState[i] = 0;
  m_DragState[7] = -1;
}

// Takes the new position of a scroll bar. New columns are painted from the held values (mode 2),
// while new rows need a request (mode 1). An unchanged or impossible position is dropped before
// anything is redrawn.
void CHqGrid::OnScroll(BOOL horizontal, int pos) {
  if (horizontal) {
    if (pos == m_nFirstScrollCol || pos < 0 || pos >= std::max(m_nScrollColCount, 1)) return;
    m_nFirstScrollCol = pos;
    m_nRefreshMode = 2;
  } else {
    if (pos == m_nTopRow || pos < 0 || pos >= m_nRowCount) return;
    int delta = pos - m_nTopRow;
    m_nTopRow = pos;
    // The cursor keeps its line in the window as far as the list allows: top 20, cursor 25 and
    // position 40 give cursor 45. A missing cursor is not brought back.
    if (m_nCurRow >= 0) m_nCurRow = std::clamp(m_nCurRow + delta, 0, m_nRowCount - 1);
    m_nRefreshMode = 1;
  }
  Refresh(FALSE, FALSE);
}

// ---- The mouse ------------------------------------------------------------------------------------

int CHqGrid::RowAtY(int y) const {
  // Takes off the band and the header to count from the first row: with 20 and 30 pixels for them,
  // rows of 20 and y 95 from the top of the grid, 45 / 20 gives page row 2. The result is the
  // table entry from GetRow, not the row number.
  int local = y - m_rcUnit.top - m_nBandH - m_nBodyTop;
  if (local < 0 || m_nRowH <= 0) return -1;
  int r = local / m_nRowH;
  if (r >= m_nPageRows) return -1;
  return GetRow(m_nTopRow + r);
}

BOOL CHqGrid::IsBelowHeader(int y) const {
  return y - m_rcUnit.top >= m_nBodyTop + m_nBandH;
}

BOOL CHqGrid::IsOverPartnerColumns(int x, int y, BOOL byRelation) const {
  (void)y;
  if (!(byRelation ? m_bDualA : m_bDualB)) return FALSE;
  const int lx = x - m_rcUnit.left;
  for (int l = 0; l < m_nShownScrollCols; ++l) {
    int pos = m_nFixedCols + m_nFirstScrollCol + l;
    if (pos >= m_nColCount) break;
    int w = 0, cx = GetColumnX(pos, &w);
    // Just the left edge is tested, so everything from the first shown column with an id above 129
    // to the right counts as a hit, whatever columns follow it.
    if (m_pColIds[pos] > 129 && lx >= cx) return TRUE;
  }
  return FALSE;
}

// Common part of left and right presses. Above the rows, a right press opens the column menu and a
// left one is left to OnLButtonDown. On a row it settles the marks, then the cursor, then the
// highlighted security.
void CHqGrid::OnClick(int x, int y, BOOL right, UINT keys) {
  const int lx = x - m_rcUnit.left, ly = y - m_rcUnit.top;
  if (lx < 0 || ly < 0 || lx >= m_rcUnit.Width() || ly >= m_rcUnit.Height()) return;
  if (ly < m_nBandH + m_nBodyTop) {
    if (right) ShowColumnMenu(x, y);
    return;
  }
  // The max guards the division while the row height is still 0. The next line drops a press below
  // the last row on the page or in the list.
  const int r = (ly - m_nBandH - m_nBodyTop) / std::max(m_nRowH, 1);
  if (r < 0 || r >= m_nPageRows || m_nTopRow + r >= m_nRowCount) return;
  const BOOL ctrl = (keys & MK_CONTROL) != 0, shift = (keys & MK_SHIFT) != 0;
  if (ctrl || shift) {
    // This has to run before m_nCurRow changes, because the old cursor row becomes the first mark.
    MarkRowByClick(r, shift);
  } else if (!SelectedSecurities().empty()) {
    // A right click keeps the marks (the row menu acts on them).
    if (right) return;
    m_Selection.clear();
    // The page is drawn without the marks before the cursor mark moves, since that is inverted on
    // top of what is on the window.
    Refresh(FALSE, FALSE);
  }
  const int old = m_nCurRow;
  m_nCurRow = m_nTopRow + r;
  RepaintRows(old, m_nCurRow);
  m_pHotStock = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(GetCurrentIndex()) : nullptr;
  if (UserSettings.ShowSelStockInGrid && m_pHotStock) RefreshAll(2);
  if (!right) OpenConceptPageAt(lx);
}

BOOL CHqGrid::OpenConceptPageAt(int lx) {
  if (!m_pHotStock) return FALSE;
  GetCloudTpAddress();
  if (!g_szCloudTpAddress[0]) return FALSE;
  const StockInfo s = *m_pHotStock;   // the packed record read by copy
  // A code may fill its field without a closing zero, so its length is limited by the field size.
  const std::string code(s.Code, strnlen(s.Code, sizeof s.Code));
  // The page is offered for codes that begin with 880 and are also concept block indexes; for
  // other rows the click has just moved the cursor.
  if (code.compare(0, 3, "880") != 0 || !IsConceptBlockIndex(code.c_str())) return FALSE;
  // The 20 pixels ending 10 pixels after the left edge of column position 2 (the name's end).
  int w = 0;
  const int edge = GetColumnX(2, &w);
  // With the edge at 150, the columns 140 to 159 answer.
  if (lx < edge - 10 || lx >= edge + 10) return FALSE;
  // The name goes into the query twice, as name and as title, so it is encoded once to keep its
  // bytes from breaking the address.
  const std::string name = UrlEncode(std::string(s.Name, strnlen(s.Name, sizeof s.Name)).c_str());
  const std::string url = "http://##qelcloudaddress_tp##/site/f11/zs_bkhy.html?name=" + name +
                          "&flag=1&ispc=1&qelmyietitle=" + name +
                          "&qelmyiewidth=1020&qelmyieheight=700";
  return OpenURL(m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr, url.c_str(), 2);
}

// Ctrl switches the mark of one row; Shift marks the range from the last entry to the clicked row.
// An entry belongs to a page row together with the top row it was made at, so marks made on
// another page are neither found nor changed here.
void CHqGrid::MarkRowByClick(int r, BOOL shift) {
  auto find = [&](int pageRow) {
    for (GridSelItem& s : m_Selection)
      if (s.bSelected && s.nTopRow == m_nTopRow && s.nPageRow == pageRow) return &s;
    return static_cast<GridSelItem*>(nullptr);
  };
  // Marks are drawn inverted on the window: drawing one again takes it off.
  auto toggleOnScreen = [&](int row) {
    if (!m_pOwnerWnd || !m_pOwnerWnd->m_hWnd) return;
    CClientDC dc(m_pOwnerWnd);
    DrawRowMark(&dc, row);
  };
  auto mark = [&](int pageRow) {
    // A row that is already marked is left alone; drawing it again would take the mark off the
    // window while the entry stayed.
    if (find(pageRow)) return;
    m_Selection.push_back({1, m_nTopRow, pageRow, GetRow(m_nTopRow + pageRow)});
    toggleOnScreen(m_nTopRow + pageRow);
  };
  // The cursor row is the first mark (its cursor mark already shows).
  if (m_Selection.empty() && m_nCurRow >= m_nTopRow && m_nCurRow < m_nRowCount)
    m_Selection.push_back({1, m_nTopRow, m_nCurRow - m_nTopRow, GetRow(m_nCurRow)});
  if (GridSelItem* same = find(r)) {
    // The entry stays in the list with its flag off, and find passes over it. Marking the row
    // again later adds a new entry.
    same->bSelected = 0;
    toggleOnScreen(m_nTopRow + r);
    return;
  }
  const GridSelItem* last = m_Selection.empty() ? nullptr : &m_Selection.back();
  // The last entry serves as the start of the range. If it has been switched off or belongs to
  // another page, Shift marks just the clicked row.
  if (shift && last && last->bSelected && last->nTopRow == m_nTopRow) {
    // With the last mark on page row 6 and a click on row 3, rows 3 to 6 are gone through, and row
    // 6 is skipped as already marked.
    const int a = std::min(last->nPageRow, r), b = std::max(last->nPageRow, r);
    for (int i = a; i <= b; ++i) mark(i);
    return;
  }
  mark(r);
}

void CHqGrid::OnRButtonDown(int x, int y, UINT keys) { OnClick(x, y, TRUE, keys); }

// The tests run from the most specific to the most general, and the first hit ends the press:
// column border, sub tabs, help spots, header cell, and last the corner menu. The cursor move by
// OnClick comes in between and does not end it.
void CHqGrid::OnLButtonDown(int x, int y, UINT keys) {
  // A press on a column border starts resizing instead.
  int border = -1;
  if (HitColumnBorder(x, y, &border)) {
    m_bBorderDrag = TRUE;
    m_nBorderCol = border;
    return;
  }
  OnClick(x, y, FALSE, keys);
  const int lx = x - m_rcUnit.left, ly = y - m_rcUnit.top;
  if (ly >= m_nBandH + m_nBodyTop && !(keys & (MK_CONTROL | MK_SHIFT)) && IsEditableList()) {
    // The press only prepares a drag; OnMouseMove starts it. This follows OnClick because
    // GetCurrentIndex must already give the pressed row.
    m_bRowDragArmed = TRUE;
    m_bRowDragging = FALSE;
    m_nDragSecurity = GetCurrentIndex();
    m_ptDragFrom = CPoint(x, y);
  }
  if (lx < 0 || ly < 0 || lx >= m_rcUnit.Width() || ly >= m_rcUnit.Height()) return;
  if (OnSubTabClick(lx, ly)) return;
  // The help spots (laid out by the paint): the column help of the header's corner, the list's
  // help in the band.
  if (m_rcHeaderHelp.PtInRect(CPoint(x, y))) {
    const bool warrants = m_nColSetKind == 2 && ((m_nListCode >= 3310 && m_nListCode <= 3313) ||
                                                 m_nListType == 35 || m_nListType == 82);
    if (warrants) ShowFuncHelp("HKQZZBHelp", "港股权证栏目");
    else ShowGridHelp(m_nColSet, m_nColSetKind);
    return;
  }
  if (m_rcBandHelp.PtInRect(CPoint(x, y))) {
    ShowListHelp(m_nListType);
    return;
  }
  if (ly >= m_nBandH + 1 && ly < m_nBandH + 1 + m_nHeaderH) {
    // The header: the shown columns, fixed first, then the scrolled ones.
    const int shown = m_nFixedCols + m_nShownScrollCols;
    for (int c = 0; c < shown; ++c) {
      int pos = c < m_nFixedCols ? c : c + m_nFirstScrollCol;
      if (pos >= m_nColCount) break;
      int w = 0, cx = GetColumnX(pos, &w);
      // A column without width cannot be hit; the loop goes on to the next one.
      if (w <= 0 || lx < cx || lx >= cx + w) continue;
      int hit = c;
      // The right end of the name cell sorts the column after it.
      if (hit == 1 && lx >= cx + w - 12) hit = 2;
      if (hit + m_nFirstScrollCol > m_nScrollColCount - 2 && m_nListType == 110 &&
          m_nColSetKind == 3)
        return;
      // hit counts the shown columns, while sorting needs the position in the column set. With 2
      // fixed columns and the view starting at scrolled column 5, hit 1 stays 1 and hit 3 becomes
      // 8.
      int p = hit < m_nFixedCols ? hit : hit + m_nFirstScrollCol;
      if (p < m_nColCount) SortByPosition(p);
      return;
    }
  }
  ShowCornerMenu(FALSE, x, y);
}

// Tells whether a double click falls on a security. The row is not worked out from y: the cursor
// row counts, which the first press has set. pairColumn is cleared first, so it holds a valid
// answer on each return.
BOOL CHqGrid::OnDblClick(int x, int y, BOOL* pairColumn) {
  if (pairColumn) *pairColumn = FALSE;
  const int lx = x - m_rcUnit.left, ly = y - m_rcUnit.top;
  if (lx < 0 || lx >= m_rcUnit.Width() || ly >= m_rcUnit.Height() || !IsBelowHeader(y)) return FALSE;
  if (!g_pHqDataMgr || !g_pHqDataMgr->GetStockByIndex(GetCurrentIndex())) return FALSE;
  if (pairColumn)
    *pairColumn = IsOverPartnerColumns(x, y, TRUE) || IsOverPartnerColumns(x, y, FALSE);
  return TRUE;
}

void CHqGrid::OnRButtonUp(int x, int y, HWND wnd) {
  const int lx = x - m_rcUnit.left, ly = y - m_rcUnit.top;
  if (lx < 0 || ly < 0 || lx >= m_rcUnit.Width() || ly < m_nBandH + m_nBodyTop) return;
  // The row is only checked for being there. The menu is built for the cursor row, which the press
  // of the right button normally has set.
  const int r = (ly - m_nBandH - m_nBodyTop) / std::max(m_nRowH, 1);
  if (r < 0 || r >= m_nPageRows || m_nTopRow + r >= m_nRowCount) return;
  CMenu menu;
  if (!BuildGridRowMenu(&menu, m_pOwner && m_pOwner->IsTabBarGroupMode())) return;
  if (g_pHqDataMgr) AddGridRowTradeItems(&menu, g_pHqDataMgr->GetStockByIndex(GetCurrentIndex()));
  POINT p{x, y};
  // The popup is placed in screen coordinates, while x and y belong to the window.
  if (wnd) ::ClientToScreen(wnd, &p);
  CWnd* main = AfxGetMainWnd();
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, main ? main : CWnd::FromHandle(wnd));
}

void CHqGrid::OnMouseMove(int x, int y) {
  if (m_bRowDragArmed && !m_bRowDragging &&
      (std::abs(x - m_ptDragFrom.x) > 2 || std::abs(y - m_ptDragFrom.y) > 2)) {
    // The drag starts: the mouse is captured so that the release over another view comes here.
    m_bRowDragging = TRUE;
    if (HWND owner = m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr) ::SetCapture(owner);
  }
  // During a resize the moves go to the border alone; looking for another border on the way would
  // change m_nBorderCol and switch columns.
  if (m_bBorderDrag) {
    DragColumnBorder(m_nBorderCol, x);
    return;
  }
  int border = -1;
  m_bOnBorder = HitColumnBorder(x, y, &border);
  if (m_bOnBorder) {
    m_nBorderCol = border;
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
  }
}

// Gives the view under the mouse when it is not this grid's own. Null covers both a point over the
// own view and a point over no such view; OnLButtonUp treats the two alike.
CComView* CHqGrid::OtherViewAt(int x, int y) const {
  HWND owner = m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr;
  if (!owner) return nullptr;
  POINT p{x, y};
  ::ClientToScreen(owner, &p);
  auto viewOf = [](HWND h) -> CComView* {
    for (; h; h = ::GetParent(h)) {
      // FromHandlePermanent finds just windows that already have an object, so foreign windows are
      // passed over and no temporary objects are made on the way up.
      CWnd* w = CWnd::FromHandlePermanent(h);
      if (w && w->IsKindOf(RUNTIME_CLASS(CComView))) return static_cast<CComView*>(w);
    }
    return nullptr;
  };
  CComView* view = viewOf(::WindowFromPoint(p));
  return view && view != viewOf(owner) ? view : nullptr;
}

void CHqGrid::OnLButtonUp(int x, int y) {
  m_bBorderDrag = FALSE;
  const BOOL drop = m_bRowDragging;
  // Both flags are cleared before the drop is handled, so messages sent further down do not meet a
  // drag still under way.
  m_bRowDragArmed = m_bRowDragging = FALSE;
  if (!drop) return;
  // The security is the one remembered at the press; cursor and rows may have changed since.
  const StockInfo* dragged = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_nDragSecurity) : nullptr;
  CComView* view = OtherViewAt(x, y);
  HWND owner = m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr;
  if (owner && ::GetCapture() == owner) ::ReleaseCapture();
  // Dropped on another analysis view: it shows the security, paging through the rows from the top
  // row on; over this grid the security moves.
  if (view && dragged) {
    std::snprintf(g_PendingShow.code, sizeof g_PendingShow.code, "%s", dragged->Code);
    g_PendingShow.market = dragged->nMarket;
    // SendMessage returns after the view has handled the message, so code and market must be in
    // g_PendingShow before it.
    view->SendMessage(kMsgCurGpChanged, 0, 0);
    // Rows from the top row to the end, within the table: 50 rows and top 20 give 30. A top row
    // past the end gives 0 and a null list.
    const int count = std::max(0, std::min(m_nRowCount, kMaxGridRows) - m_nTopRow);
    view->SetSecurityList(count > 0 ? m_Rows + m_nTopRow : nullptr, count, m_nDragSecurity, nullptr);
  } else if (!view && std::abs(y - m_ptDragFrom.y) > 3) {
    // The row moves only after more than 3 pixels of vertical travel; a shorter or sideways drag
    // leaves the order alone.
    DropRow(m_nDragSecurity, y);
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}
