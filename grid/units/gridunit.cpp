// CGridUnit: creation and layout of the children, page and column bookkeeping, the list switch
// and its tab, keys, scroll notices, clicks and marks, the row highlights, cells and the export.
#include "grid/units/gridunit.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "app/marks.h"
#include "app/reportstate.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/gbfile.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/stockmarks.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/gridexport.h"
#include "grid/engine/gridrowmenu.h"
#include "grid/engine/gridtabs.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/sys/clock.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "toolkit/marktextdlg.h"
#include "toolkit/skinscrollbar.h"
#include "toolkit/storepaint.h"
#include "toolkit/switchex.h"
#include "sectors/blocks/customblocks.h"
#include "units/frameservices.h"

CGridUnit::CGridUnit(int fixed, int tabBarFlag, int hScrollFlag, const UnitCreateInfo* info)
    : CUnitBase(info), fixedCols(fixed), hasTabBar(tabBarFlag), hasHScroll(hScrollFlag) {
  // The tick starts at the time of construction, so a scroll notice in the first 30 ms of the
  // unit's life is dropped like one that follows an accepted notice too closely.
  lastScrollTick = GetTickCount();
}

// Create can stop halfway, so a child may be null or have no window. The windows are destroyed
// here while the unique_ptrs still own the objects.
CGridUnit::~CGridUnit() {
  if (exportFile) std::fclose(exportFile);
  for (CWnd* w : {static_cast<CWnd*>(hScrollBar.get()), static_cast<CWnd*>(vScrollBar.get()),
                  static_cast<CWnd*>(tabBar.get())})
    if (w && w->m_hWnd) w->DestroyWindow();
}

// ---- Creation and layout ------------------------------------------------------------------------

// Broker 24 of the configuration has its own tab style and dark look.
static bool DarkBrokerLook() { return std::atoi(g_QSID) == 24; }

// Builds the three children in order and returns 0 at the first that fails; those already made
// stay owned by the unit until its destructor runs. ApplyLook comes after the last one because its
// closing Layout does nothing until all three windows exist.
int CGridUnit::Create(int embeddedFlag, CWnd* host, int left, int top, int right, int bottom,
                      int tabParam, int scrollParam) {
  embedded = embeddedFlag;
  unitRect = CRect(left, top, right, bottom);
  m_rcUnit = unitRect;
  hostWnd = host;
  m_pView = host;
  const DWORD style = WS_CHILD | WS_VISIBLE;
  hScrollBar = std::make_unique<CSkinScrollBar>();
  if (!hScrollBar->Create("Vesk_ScrollBar", "", style, CRect(), host, kIdGridUnitHScroll)) return 0;
  hScrollBar->SetOwner(1, host, kMsgGridUnitHScroll, scrollParam);
  vScrollBar = std::make_unique<CSkinScrollBar>();
  if (!vScrollBar->Create("Vesk_ScrollBar", "", style, CRect(), host, kIdGridUnitVScroll)) return 0;
  vScrollBar->SetOwner(0, host, kMsgGridUnitVScroll, scrollParam);
  tabBar = std::make_unique<CSwitchEx>(DarkBrokerLook() ? 5 : 0, host);
  if (!tabBar->Create("Vesk_SwitchEx", "", style, CRect(), host, kIdGridUnitTabs)) return 0;
  ApplyLook();
  tabBar->SetDropMenuHook(&ShowBlockMenu);
  FillTabBar(tabParam);
  return 1;
}

void CGridUnit::FillTabBar(int) {}

// Example with numColWidth 36, fixedCols 2, hScrollPos 3 and every column 50 wide: column 6 lies
// at 36 + 100 + 50 = 186, since column 5 is the first scrolled one in view. Column 4 is scrolled
// away and gets x 136 with width 0.
int CGridUnit::ColumnPosByWidths(int col, int count, const std::function<int(int)>& widthOf,
                                 int* width) const {
  if (col < 0 || col >= count) {
    if (width) *width = 0;
    return 0;
  }
  int x = numColWidth;
  if (col < fixedCols) {
    for (int i = 0; i < col; ++i) x += widthOf(i);
    if (width) *width = widthOf(col);
    return x;
  }
  for (int i = 0; i < fixedCols; ++i) x += widthOf(i);
  const int first = fixedCols + hScrollPos;
  if (col < first) {   // scrolled away
    if (width) *width = 0;
    return x;
  }
  for (int i = first; i < col; ++i) x += widthOf(i);
  if (width) *width = widthOf(col);
  return x;
}

// Picks one of three colour sets: a light background takes its colours from the scheme with a
// grey, and a dark one has a fixed set for broker 24 and another for the rest. Font size and face
// come from role 7 in each case.
static void ApplyTabLook(CSwitchEx* bar) {
  ToolkitFontRole roles[9];
  GetUserFontRoles(roles);
  const ToolkitFontRole& f = roles[7];
  const COLORREF back = GetSchemeColor(kSlotBack);
  if (!IsDarkColor(back))
    bar->SetLook(back, back, RGB(210, 210, 210), back, GetSchemeColor(1), GetSchemeColor(9),
                 GetSchemeColor(3), GetSchemeColor(9), GetSchemeColor(1), f.size, f.face);
  else if (DarkBrokerLook())
    bar->SetLook(RGB(50, 50, 50), RGB(32, 32, 34), RGB(50, 50, 50), RGB(50, 50, 50), RGB(60, 60, 60),
                 RGB(187, 187, 187), RGB(54, 144, 222), GetSchemeColor(9), RGB(187, 187, 187), f.size, f.face);
  else
    bar->SetLook(back, RGB(128, 0, 0), RGB(150, 150, 150), RGB(45, 45, 45), back, back,
                 RGB(128, 255, 255), back, RGB(110, 0, 0), f.size, f.face);
}

// Bar ranges run from 0 to the last index, and max keeps an empty list at 0 to 0 instead of ending
// at -1. Only the bars go back to 0 here; topRow and hScrollPos keep their values.
void CGridUnit::ApplyLook() {
  const COLORREF c1 = GetSchemeColor(1), c0 = GetSchemeColor(0);
  if (hScrollBar && hScrollBar->m_hWnd) {
    hScrollBar->SetColors(c1, 1, c0, c1);
    hScrollBar->SetRange(0, std::max(colCount - 1, 0));
    hScrollBar->SetPos(0);
  }
  if (!noVScroll && vScrollBar && vScrollBar->m_hWnd) {
    vScrollBar->SetColors(c1, 1, c0, c1);
    vScrollBar->SetRange(0, std::max(rowCount - 1, 0));
    vScrollBar->SetPos(0);
  }
  if (tabBar && tabBar->m_hWnd) ApplyTabLook(tabBar.get());
  Layout(nullptr, &unitRect);
}

// With keep set, the given rectangle is ignored and the stored one is laid out again. Otherwise
// m_rcUnit and unitRect are set together, and m_rcLocal gets the same size at the origin.
void CGridUnit::SetRect(const CRect& rect, BOOL keep) {
  if (!keep) {
    m_rcUnit = rect;
    m_rcLocal = CRect(0, 0, rect.Width(), rect.Height());
    unitRect = rect;
  }
  Layout(nullptr, &unitRect);
  if (tabBar && tabBar->m_hWnd) tabBar->SetCurSel(-1);
}

void CGridUnit::SetSize(int, int cx, int cy) { SetRect(CRect(0, 0, cx, cy), FALSE); }

void CGridUnit::CalcTabBarWidth() {
  if (!tabBar || !tabBar->m_hWnd) return;
  int mainWidth = INT32_MAX;
  if (CWnd* main = AfxGetMainWnd()) {
    CRect r;
    main->GetClientRect(&r);
    if (r.Width() > 0) mainWidth = r.Width();
  }
  // The bar may take up to the main window's client width less 64, so a client 1024 wide caps it
  // at 960. INT32_MAX stands for "no main window or no width yet" and leaves the measured width
  // uncapped.
  tabBarWidth = std::min(tabBar->RecalcLayout(), mainWidth == INT32_MAX ? INT32_MAX : mainWidth - 64);
}

void CGridUnit::Layout(CWnd*, const CRect* rect) {
  if (!hScrollBar || !hScrollBar->m_hWnd || !vScrollBar || !vScrollBar->m_hWnd || !tabBar ||
      !tabBar->m_hWnd)
    return;
  const CRect r = rect ? *rect : unitRect;
  CalcTabBarWidth();
  if (!hasTabBar) {
    tabBar->SetWindowPos(0, 0, 0, 0, SWP_NOZORDER | SWP_SHOWWINDOW);
  } else {
    // Sharing the bottom strip needs listNameTab 0 and hasHScroll 1: the tabs then take their
    // measured width and leave the rest to the horizontal bar. In the other cases the tab bar
    // spans the whole width plus one pixel.
    const int w = listNameTab == 0 && hasHScroll == 1 ? std::min(r.Width(), tabBarWidth)
                                                       : r.Width() + 1;
    tabBar->SetWindowPos(r.left, r.bottom - 18, std::max(w, 0), embedded ? 19 : 18,
                         SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  // The width is read back from the window just placed, so the horizontal bar begins where the tab
  // bar ends. A tab bar of size zero gives w = 0, and the scroll bar then starts at the left edge.
  CRect tabRect;
  tabBar->GetWindowRect(&tabRect);
  const int w = tabRect.Width();
  const bool hBarShown = hasHScroll && !hScrollHidden;
  if (hBarShown)
    hScrollBar->SetWindowPos(nullptr, r.left + w, r.bottom - 18, std::max(r.Width() - w, 0), 18,
                             SWP_NOZORDER | SWP_SHOWWINDOW);
  if (noVScroll) {
    vScrollBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_SHOWWINDOW);
  } else {
    // The 18 pixels at the bottom are taken off once, whether the scroll bar, the tab bar or both
    // stand there. GetGridRect uses the same 18 and 16, so a change here must be made there too.
    const int h = r.Height() - (hBarShown || hasTabBar ? 18 : 0);
    vScrollBar->SetWindowPos(nullptr, r.right - 16, r.top, 16, std::max(h, 0),
                             SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  hScrollBar->SetPos(hScrollBar->GetPos());
  vScrollBar->SetPos(vScrollBar->GetPos());
}

// The windows shrink to nothing but are not destroyed, so the next Layout brings them back by
// giving them a size.
void CGridUnit::HideChildren() {
  if (hScrollBar && hScrollBar->m_hWnd) hScrollBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER);
  if (vScrollBar && vScrollBar->m_hWnd) vScrollBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER);
  if (tabBar && tabBar->m_hWnd) tabBar->SetWindowPos(0, 0, 0, 0, SWP_NOZORDER);
}

// Example: a unit of 800 x 600 at the origin with a tab bar and a vertical bar leaves a grid of
// 784 x 582.
void CGridUnit::GetGridRect(CRect* out) const {
  *out = unitRect;
  if ((hasHScroll && !hScrollHidden) || hasTabBar) out->bottom -= 18;
  if (!noVScroll) out->right -= 16;
  out->bottom = std::max<LONG>(out->bottom, 0);
  out->right = std::max<LONG>(out->right, 0);
}

// Needs gridRect, rowCount and topRow to be current, and gives the values that paging, hit tests
// and cursor moves rely on. Call it again after any of the three changes.
void CGridUnit::CalcPageRows() {
  const int h = gridRect.Height();
  pageEndsClean = 0;
  const int body = h - headerHeight;
  pageRows = rowHeight > 0 ? std::max(body, 0) / rowHeight : 0;
  // A remainder of rowHeight - 1 makes the page count as unclean, and one cut-off row more is
  // drawn. With header 22 and rows of 20, a grid 582 high has 28 rows and rest 0, so 28 are drawn;
  // 601 high also has 28 but rest 19, so 29 are drawn.
  if (rowHeight > 0 && body >= 0 && body % rowHeight < rowHeight - 1) pageEndsClean = 1;
  // At the end of the list the page shrinks to the rows left and nothing follows it. With 100 rows
  // and topRow 90, pageRows is 10 and lastVisibleRow is 99; an empty list gives 0 and -1.
  if (topRow + pageRows >= rowCount) {
    pageEndsClean = 1;
    pageRows = std::max(rowCount - topRow, 0);
  }
  pageRows = std::min(pageRows, kGridUnitMaxPageRows);
  lastVisibleRow = std::max(topRow + pageRows - 1, -1);
  rowsToDraw = pageEndsClean ? pageRows : pageRows + 1;
}

// Expects visibleCols to hold the number of columns that fit, and trims it at the end of the list.
// The counts leave out the fixed columns: with colCount 12, hScrollPos 8 and visibleCols 6, it
// becomes 4 and lastVisibleCol 11.
void CGridUnit::CalcVisibleColsWhole() {
  lastColReached = 0;
  if (hScrollPos + visibleCols >= colCount) {
    lastColReached = 1;
    visibleCols = colCount - hScrollPos;
  }
  lastVisibleCol = std::max(hScrollPos + visibleCols - 1, 0);
  colsToDraw = visibleCols;
}

void CGridUnit::CalcVisibleCols() {
  CalcVisibleColsWhole();
  // While columns remain to the right, one more is drawn to fill the partly covered space at the
  // edge.
  if (!lastColReached) colsToDraw = visibleCols + 1;
}

// ---- The list and its tab -----------------------------------------------------------------------

void CGridUnit::SetCategory(int code, int type) {
  // Types 50 to 299 are stored only while g_HasDS is set. A refused pair leaves listType and
  // listCode alone, and the fetch below then loads the previous list again.
  bool store = type < 50 || type > 299 || g_HasDS;
  // With listNameTab 0 the pair -1, -1 is not stored, which makes SetCategory(-1, -1) a plain
  // reload of the current list.
  if (listNameTab == 0)
    store = store && !(code == -1 && type == -1);
  else
    store = store && (type >= 50 || (code != -1 && type == -1));
  if (store) {
    listType = type;
    listCode = code;
  }
  rowCount = GetCategoryStocks(listCode, listType, 0, listItems, kGridUnitMaxRows, 0,
                               g_nReportSectorKind, 1);
  // The count is limited before it is used as an index bound, because both arrays hold
  // kGridUnitMaxRows entries; a negative result becomes an empty list.
  rowCount = std::clamp(rowCount, 0, kGridUnitMaxRows);
  // rows starts in the fetched order, while listItems keeps that order for FindListPos. Code that
  // reorders the view must touch rows and leave listItems as it is.
  if (rowCount > 0) std::copy(listItems, listItems + rowCount, rows);
  extItemCount = 0;
  wideNames = 0;
  for (int i = 0; i < rowCount; ++i) {
    if (listItems[i] >= 20000) ++extItemCount;
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(listItems[i]) : nullptr;
    if (s && s->nMarket != 0 && s->nMarket != 1 &&
        (std::strlen(s->Name) > 8 || s->nType == 12))
      wideNames = 1;
  }
  if (!hasTabBar) return;
  SelectTabForList(type, code);
  // With listNameTab set, item 0 of the bar carries the name of the list, so its text has to
  // follow each change of list. A negative code leaves the old text.
  if (listNameTab && tabBar && tabBar->m_hWnd && code >= 0 && tabBar->GetItemCount() > 0) {
    char name[64] = {};
    GetCategoryName(name, sizeof name, type, code);
    tabBar->SetItemText(0, ToTradStr(name));
    tabBar->Invalidate(FALSE);
    tabBar->UpdateWindow();
  }
}

void CGridUnit::SelectTabForList(int type, int code) {
  (void)code;
  if (!tabBar || !tabBar->m_hWnd) return;
  if (g_HasDS && type >= 50 && type < 300) {
    // Waits for the extended-market group table with its market numbers: the tab of the market
    // by its command (9250 + type).
    int hidden = 0;
    for (size_t i = 0; i < g_GridTabs.size(); ++i) {
      const GridTabItem& t = g_GridTabs[i];
      if (!IsTabShown(t)) {
        ++hidden;
        continue;
      }
      if (t.kind == 1 && t.commandId == 9250 + type) {
        // The bar holds just the shown tabs, so the hidden ones passed so far are taken off and
        // the lead tabs added. Index 5 with 2 hidden before it and 1 lead tab gives position 4.
        tabBar->SetCurSel(static_cast<int>(i) - hidden + tabBar->GetLeadTabCount());
        return;
      }
    }
    // Without a match the selection stays as it is, unlike in SelectTabByType.
    return;
  }
  if (type >= 0 && type != 35) SelectTabByType(type);
}

void CGridUnit::SelectTabByType(int type) {
  if (!tabBar || !tabBar->m_hWnd) return;
  int pos = -1, hidden = 0;
  for (size_t i = 0; i < g_GridTabs.size(); ++i) {
    const GridTabItem& t = g_GridTabs[i];
    if (!IsTabShown(t)) {
      ++hidden;
      continue;
    }
    if (t.kind != 1 && t.selectKey == type) {
      pos = static_cast<int>(i) - hidden;
      break;
    }
  }
  // Without a match pos is still -1, so the last lead tab is selected, or -1 is passed when there
  // are no lead tabs.
  tabBar->SetCurSel(pos + tabBar->GetLeadTabCount());
}

BOOL CGridUnit::IsTabShown(const GridTabItem& tab) const { return !IsGridTabUnavailable(tab); }

// ---- Rows ---------------------------------------------------------------------------------------

int CGridUnit::GetCurrentSecurity() {
  if (rowCount <= 0 || curRow < 0 || curRow >= rowCount) return -1;
  // Any negative entry is reported as -1, so callers need to test for one value only.
  return rows[curRow] < 0 ? -1 : rows[curRow];
}

int CGridUnit::CopyRows(int* out, int maxCount) {
  if (rowCount <= 0 || !out) return 0;
  const int n = std::min(rowCount, maxCount);
  if (n <= 0) return 0;
  std::copy(rows, rows + n, out);
  return n;
}

int CGridUnit::GetSecurityAtRow(int row) {
  if (rowCount <= 0 || row < 0 || row >= rowCount) return -1;
  return rows[row] < 0 ? -1 : rows[row];
}

int CGridUnit::GetColumnPos(int, int*) { return 0; }

int CGridUnit::FindListPos(int row) const {
  if (row < 0 || row >= rowCount) return -1;
  for (int i = 0; i < rowCount; ++i)
    if (listItems[i] == rows[row]) return i;
  return -1;
}

// Returns the security index of the row, not the row number. With the unit at top 0, header 22 and
// rows of 20, y = 65 gives 43 / 20 = 2 and so rows[topRow + 2].
int CGridUnit::HitTestRow(int, int y) const {
  const int top = unitRect.top + headerHeight;
  // The header is ruled out before the division, since integer division rounds toward zero and a y
  // just above the rows would otherwise count as row 0.
  if (y < top || rowHeight <= 0) return -1;
  const int r = (y - top) / rowHeight;
  if (r < 0 || r >= pageRows || r + topRow >= rowCount) return -1;
  return rows[r + topRow];
}

void CGridUnit::GetCornerRect(CRect* out) const {
  *out = CRect(unitRect.left, 0, unitRect.left + numColWidth, headerHeight);
}

// ---- Highlights ---------------------------------------------------------------------------------

int CGridUnit::HighlightRight(int, BOOL cursor) const {
  const int gridWidth = gridRect.Width();
  int e = gridWidth;
  // The cursor row, and any row once the last column is in view, ends at the right edge of the
  // last visible column. Otherwise the mark runs across the full grid width. lastVisibleCol leaves
  // out the fixed columns, hence the sum.
  if (cursor || colCount == lastVisibleCol + 1) {
    int w = 0;
    const int x = const_cast<CGridUnit*>(this)->GetColumnPos(fixedCols + lastVisibleCol, &w);
    e = x + w;
  }
  return std::min(e, gridWidth);
}

void CGridUnit::DrawRowHighlight(CDC* dc, int row, BOOL cursor) {
  if (!dc || rowCount < 1) return;
  // y is the bottom line of the row inside the unit: the row at topRow with height 20 and header
  // 22 gives 20 + 22 - 1 = 41. Rows that end below the grid are skipped.
  const int y = rowHeight * (row - topRow + 1) + headerHeight - 1;
  if (y >= gridRect.Height()) return;
  const int e = HighlightRight(row, cursor);
  DrawXorHighlight(dc, unitRect.left + numColWidth + 1, unitRect.left + e - 1, unitRect.top + y);
}

void CGridUnit::DrawXorHighlight(CDC* dc, int left, int right, int y) const {
  if (!dc || right <= left) return;
  const int old = dc->SetROP2(R2_XORPEN);
  if (UserSettings.LongHighLine) {
    // XOR with the background yields the cursor colour on the first draw and the background again
    // on the second. That holds only if the scheme colours do not change between the two draws.
    CPen pen(PS_SOLID, 1, GetSchemeColor(kSlotGridBack) ^ GetSchemeColor(kSlotGridCursor));
    CPen* before = dc->SelectObject(&pen);
    dc->MoveTo(left, y);
    dc->LineTo(right, y);
    dc->SelectObject(before);
  } else {
    const int top = y - rowHeight + 2, bottom = y - 1;
    CDC mem;
    CBitmap bmp;
    if (bottom > top && mem.CreateCompatibleDC(dc) &&
        bmp.CreateCompatibleBitmap(dc, right - left, bottom - top)) {
      CBitmap* before = mem.SelectObject(&bmp);
      mem.FillSolidRect(0, 0, right - left, bottom - top,
                        GetSchemeColor(kSlotHighlightBack) ^ GetSchemeColor(kSlotGridBack));
      dc->BitBlt(left, top, right - left, bottom - top, &mem, 0, 0, SRCINVERT);
      // The bitmap must be out of the memory DC before it is destroyed, because GDI does not
      // delete a bitmap that is still selected. bmp is declared after mem and therefore goes
      // first.
      mem.SelectObject(before);
    }
  }
  dc->SetROP2(old);
}

// body draws with the grid's top left corner as 0, 0; the copy at the end moves the picture to
// gridRect. Font and bitmap are put back before the locals are destroyed.
bool CGridUnit::PaintThroughBitmap(CDC* target, int w, int h,
                                   const std::function<void(CDC* mem)>& body) {
  CDC mem;
  CBitmap bitmap;
  if (!target || !mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, w, h))
    return false;
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 0);
  mem.SetBkMode(TRANSPARENT);
  body(&mem);
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  target->BitBlt(gridRect.left, gridRect.top, w, h, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBitmap);
  return true;
}

void CGridUnit::DrawCursorRow(CDC* dc) { DrawRowHighlight(dc, curRow, TRUE); }

void CGridUnit::DrawMarkedRow(CDC* dc, int row) {
  // A mark may lie above the page after scrolling. Without this test its highlight would land in
  // the header area.
  if (row < topRow) return;
  DrawRowHighlight(dc, row, FALSE);
}

// ---- Keys ---------------------------------------------------------------------------------------

void CGridUnit::Repaint() { UnitProc(15, 0, 0); }

void CGridUnit::HideHoverTip() {
  if (g_pHoverTip) g_pHoverTip->Hide();
}

void CGridUnit::ClearMarksForKey() {
  if (marks.empty()) return;
  marks.clear();
  Repaint();
}

void CGridUnit::SetVBarPos(int pos) {
  if (vScrollBar && vScrollBar->m_hWnd) vScrollBar->SetPos(pos);
}

void CGridUnit::SetHBarPos(int pos) {
  if (hScrollBar && hScrollBar->m_hWnd) hScrollBar->SetPos(pos);
}

// The first draw removes the XOR mark at the old row, so it must come before curRow changes.
// Setting curRow directly would leave the old mark on screen and make the next move paint a mark
// instead of erasing one.
void CGridUnit::EraseMoveDraw(int newRow) {
  if (hostWnd && hostWnd->m_hWnd) {
    CClientDC dc(hostWnd);
    DrawCursorRow(&dc);
    curRow = newRow;
    DrawCursorRow(&dc);
  } else {
    curRow = newRow;
  }
}

void CGridUnit::OnKey(UINT vk) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (vk) {
    case VK_PRIOR: PageUp(FALSE); break;
    case VK_NEXT: PageDown(FALSE); break;
    case VK_END: ctrl ? GoLastRow() : ScrollEnd(); break;
    case VK_HOME: ctrl ? GoFirstRow() : ScrollHome(); break;
    case VK_LEFT: ScrollLeft(); break;
    case VK_UP: RowUp(); break;
    case VK_RIGHT: ScrollRight(); break;
    case VK_DOWN: RowDown(); break;
    default: break;
  }
}

// TRUE makes PageUp and PageDown stop after a repaint, so the release of the key does not move the
// page a second time.
void CGridUnit::OnKeyUp(UINT vk) {
  if (!noVScroll) return;
  if (vk == VK_PRIOR) PageUp(TRUE);
  else if (vk == VK_NEXT) PageDown(TRUE);
}

void CGridUnit::RowUp() {
  HideHoverTip();
  ClearMarksForKey();
  // The cursor can lie below the page, for example when the page has become shorter. The key then
  // brings it to the last visible row before normal movement goes on.
  if (curRow > lastVisibleRow) {
    EraseMoveDraw(lastVisibleRow);
  } else if (curRow != 0 && curRow != topRow) {
    EraseMoveDraw(curRow - 1);
  } else if (curRow == topRow && topRow != 0 && !noVScroll) {
    // Cursor and top row move together, so the cursor stays on the first line; the full repaint
    // replaces the erase and redraw.
    --curRow;
    --topRow;
    Repaint();
  } else if (curRow == 0 && !noVScroll) {
  } else {
    // Reached just with noVScroll: on the first line of the page the cursor wraps to the last
    // visible row, as the page itself does not scroll line by line.
    EraseMoveDraw(lastVisibleRow);
  }
  SetVBarPos(curRow);
}

void CGridUnit::RowDown() {
  HideHoverTip();
  ClearMarksForKey();
  if (curRow > lastVisibleRow) {
    EraseMoveDraw(lastVisibleRow);
  } else if (curRow == LastRow()) {
  } else if (curRow != lastVisibleRow) {
    EraseMoveDraw(curRow + 1);
  } else if (noVScroll) {
    // The counterpart of the wrap in RowUp: from the last visible line back to the first line of
    // the page. On the last row of the list the earlier branch has already stopped the move.
    EraseMoveDraw(topRow);
  } else {
    ++curRow;
    ++topRow;
    Repaint();
  }
  SetVBarPos(curRow);
}

void CGridUnit::PageDown(BOOL keyUp) {
  HideHoverTip();
  ClearMarksForKey();
  if (noVScroll && keyUp) {
    Repaint();
  } else if (curRow > lastVisibleRow) {
    EraseMoveDraw(lastVisibleRow);
  } else if (lastVisibleRow == LastRow()) {
    // On the last page the key wraps to the start of the list, unless the whole list fits on one
    // page; then it moves the cursor to the last row.
    if (pageRows == rowCount) {
      EraseMoveDraw(LastRow());
    } else {
      topRow = curRow = 0;
      Repaint();
    }
  } else {
    topRow = lastVisibleRow + 1;
    // The cursor keeps its line on the new page, cut at the end of the list. With 40 rows and
    // pages of 28, row 5 goes to 33, but row 20 would reach 48 and goes to 39.
    curRow = std::min(curRow + pageRows, LastRow());
    Repaint();
  }
  SetVBarPos(curRow);
}

void CGridUnit::PageUp(BOOL keyUp) {
  HideHoverTip();
  ClearMarksForKey();
  if (noVScroll && keyUp) {
    Repaint();
  } else if (curRow > lastVisibleRow) {
    EraseMoveDraw(lastVisibleRow);
  } else if (topRow > 0) {
    // The step comes from the height and not from pageRows, because pageRows is shorter on the
    // last page and would move back too little.
    const int d = rowHeight > 0 ? (gridRect.Height() - headerHeight) / rowHeight : 0;
    // A step that reaches or passes the first row puts both on row 0, so the cursor loses its
    // line: topRow 28 with d = 28 goes to 0, while topRow 56 goes to 28 and the cursor moves by 28
    // too.
    if (topRow - d < 1) {
      topRow = curRow = 0;
    } else {
      topRow -= d;
      curRow -= d;
    }
    Repaint();
  } else if (pageRows == rowCount) {
    EraseMoveDraw(0);
  } else {
    // From the first page the key wraps to a full last page: 100 rows and 28 per page give topRow
    // 72.
    topRow = curRow = std::max(rowCount - pageRows, 0);
    Repaint();
  }
  SetVBarPos(curRow);
}

void CGridUnit::GoFirstRow() {
  ClearMarksForKey();
  if (topRow != 0) {
    topRow = curRow = 0;
    Repaint();
  } else {
    EraseMoveDraw(0);
  }
  SetVBarPos(curRow);
}

void CGridUnit::GoLastRow() {
  ClearMarksForKey();
  if (rowCount <= 0) return;
  if (lastVisibleRow == LastRow()) {
    EraseMoveDraw(LastRow());
  } else {
    // The last row becomes the top of the page and stands there alone, unlike the full last page
    // that PageUp wraps to.
    curRow = topRow = LastRow();
    Repaint();
  }
  SetVBarPos(curRow);
}

void CGridUnit::ScrollLeft() {
  if (!hasHScroll) return;
  if (hScrollPos > 0) {
    --hScrollPos;
    --lastVisibleCol;
    Repaint();
  }
  SetHBarPos(hScrollPos);
}

void CGridUnit::ScrollRight() {
  if (!hasHScroll) return;
  // Scrolling goes on until the last column is the first one after the fixed columns, so
  // hScrollPos can reach colCount - 1.
  if (hScrollPos + 1 < colCount) {
    ++hScrollPos;
    ++lastVisibleCol;
    Repaint();
  }
  SetHBarPos(hScrollPos);
}

void CGridUnit::ScrollHome() {
  if (hScrollPos != 0) {
    hScrollPos = 0;
    Repaint();
  }
  SetHBarPos(hScrollPos);
}

void CGridUnit::ScrollEnd() {
  if (colCount > 0 && hScrollPos != colCount - 1) {
    hScrollPos = lastVisibleCol = colCount - 1;
    Repaint();
  }
  SetHBarPos(hScrollPos);
}

// ---- Scroll notices -----------------------------------------------------------------------------

int CGridUnit::AcceptScrollNotice(unsigned now) {
  // Unsigned difference: right across the wrap of the tick count.
  if (now - lastScrollTick < kGridScrollGapMs) return 0;
  // Dropped notices do not move the tick, so a steady drag still gets through: after one accepted
  // at 0, those at 10 and 20 are dropped and the one at 30 is taken.
  lastScrollTick = now;
  return 1;
}

void CGridUnit::ScrollToColumn(int pos) {
  // A dropped notice returns before the bar position is set, so the thumb and the grid stay in
  // step.
  if (!AcceptScrollNotice(GetTickCount())) return;
  if (pos != hScrollPos) {
    hScrollPos = pos;
    Repaint();
  }
  SetHBarPos(pos);
}

void CGridUnit::ScrollToRow(int row) {
  if (!AcceptScrollNotice(GetTickCount())) return;
  HideHoverTip();
  if (row != topRow) {
    // Must run before topRow changes, as it uses the old value to keep the cursor on its line:
    // curRow 35 and topRow 30 scrolled to 50 give 55. The clamp holds it within the list.
    curRow = std::clamp(curRow + row - topRow, 0, std::max(rowCount - 1, 0));
    topRow = row;
    Repaint();
  }
  SetVBarPos(row);
}

// Sets the position without painting; the caller has to repaint.
void CGridUnit::SetTopRow(int row) {
  topRow = curRow = row;
  SetVBarPos(row);
}

void CGridUnit::SetHScrollPos(int pos) {
  if (pos < 0) return;
  hScrollPos = pos;
  SetHBarPos(pos);
}

// ---- Clicks and marks ---------------------------------------------------------------------------

void CGridUnit::ClickRow(CDC* dc, int x, int y, BOOL keepMarks) {
  ClickRowWith(dc, x, y, keepMarks, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0);
}

void CGridUnit::ClickRowWith(CDC* dc, int, int y, BOOL keepMarks, BOOL ctrl, BOOL shift) {
  if (rowHeight <= 0) return;
  const int dy = y - unitRect.top - headerHeight;
  if (dy < 0) return;
  const int r = dy / rowHeight;
  if (r < 0 || r >= pageRows) return;
  if (!ctrl && !shift) {
    if (!marks.empty()) {
      // With keepMarks a plain click while marks exist changes nothing, not even the cursor, so
      // the marked set can still be used for what follows the click.
      if (keepMarks) return;
      marks.clear();
      Repaint();
    }
    if (dc) DrawCursorRow(dc);
    curRow = topRow + r;
    if (dc) DrawCursorRow(dc);
    SetVBarPos(curRow);
    return;
  }
  auto add = [&](int rowInPage) {
    const int row = topRow + rowInPage;
    const int sec = rowInPage >= 0 && rowInPage < pageRows ? GetSecurityAtRow(row) : 0;
    const GridMark m{1, topRow, rowInPage, sec};
    // An equal used mark is skipped not just to avoid a duplicate: drawing the row again would
    // remove its XOR highlight.
    if (std::find(marks.begin(), marks.end(), m) != marks.end()) return;
    marks.push_back(m);
    DrawMarkedRow(dc, row);
  };
  // The first click with a modifier also takes in the cursor row, so the selection starts from
  // where the user was and a Shift range has a starting point.
  if (marks.empty() && curRow >= 0)
    marks.push_back({1, topRow, curRow - topRow, GetSecurityAtRow(curRow)});
  auto same = std::find_if(marks.begin(), marks.end(), [&](const GridMark& m) {
    return m.used && m.topRow == topRow && m.rowInPage == r;
  });
  if (same != marks.end()) {
    // An unmarked row stays in the vector with used = 0, and MarkedSecurities passes over it.
    // marks therefore is not empty even when no row is marked any more, and marking the row again
    // appends a new entry.
    same->used = 0;
    DrawMarkedRow(dc, topRow + r);
  } else if (shift && marks.back().used) {
    // This is a copy because add appends to marks, and a growing vector would leave a reference to
    // its last element dangling.
    const GridMark last = marks.back();
    if (last.topRow == topRow)
      for (int i = std::min(last.rowInPage, r); i <= std::max(last.rowInPage, r); ++i) add(i);
  } else {
    add(r);
  }
  curRow = topRow + r;
  SetVBarPos(curRow);
}

std::vector<int> CGridUnit::MarkedSecurities() const {
  std::vector<int> out;
  for (const GridMark& m : marks)
    if (m.used) out.push_back(m.security);
  return out;
}

void CGridUnit::MarkItems(UINT command) {
  if (command < 33782 || command > 33797) return;
  // Commands 33782 to 33797 become mark types 1 to 16; type 0 is what ClearItemMarks passes.
  const int type = static_cast<int>(command) - 33781;
  std::vector<int> secs = MarkedSecurities();
  if (marks.empty()) secs = {GetCurrentSecurity()};
  for (int index : secs) {
    StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    if (type == kMarkTypeText) {
      // The text is asked for once per security. Leaving the dialog without OK ends the loop, but
      // the securities already handled keep their new text.
      if (EditGpMarkText(nullptr, s) != IDOK) break;
    } else {
      SetGpMark(s, type);
    }
  }
  Repaint();
}

void CGridUnit::ClearItemMarks() {
  std::vector<int> secs = MarkedSecurities();
  if (marks.empty()) secs = {GetCurrentSecurity()};
  for (int index : secs)
    if (StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr)
      SetGpMark(s, 0);
  Repaint();
}

void CGridUnit::AddMarkedToSector() {
  if (marks.empty()) {
    ShowAddToBlockDlg(GetCurGpIndex());
    return;
  }
  const std::vector<int> secs = MarkedSecurities();
  CAddToBlockDlg dlg;
  // The array is handed over by pointer. secs is declared before dlg and so outlives the dialog.
  dlg.SetStocks(secs.data(), static_cast<int>(secs.size()));
  if (dlg.DoModal() == IDOK) RaiseBlockChanged();
}

void CGridUnit::AddMarkedToZxg() {
  if (marks.empty()) {
    AddToZxg(GetCurGpIndex());
    return;
  }
  for (int index : MarkedSecurities()) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    // The extra zero byte ends the string even when the code fills its whole field.
    char code[sizeof s->Code + 1] = {};
    std::memcpy(code, s->Code, sizeof s->Code);
    if (!AddGpToBlock(kZxgBlock, code, s->nMarket, TRUE)) break;
    RaiseBlockChanged();
  }
}

void CGridUnit::ShowItemSectors(int security) {
  marks.clear();
  ShowGpInBlocksDlg(security);
}

// ---- Paging and finding -------------------------------------------------------------------------

void CGridUnit::AutoPageStep(CDC*) {
  // When the whole list fits on one page there is nothing to turn. Otherwise each call turns a
  // page, and once the cursor is on the last row the next call starts again from the top.
  if (rowCount == pageRows) return;
  if (curRow == LastRow()) {
    GoFirstRow();
    return;
  }
  PageDown(FALSE);
  if (noVScroll) PageDown(TRUE);
}

int CGridUnit::LocateSecurity(const char* code, int market) {
  if (!g_pHqDataMgr || !code) return 0;
  int index = -1;
  // Markets 0 and 1 are looked up by number from the first six characters, so "000001" is searched
  // as 1. Markets 2 to 125 use the extended lookup while g_HasDS is set, and the rest go by the
  // code text.
  if (market != 0 && market != 1) {
    if (g_HasDS && market >= 2 && market <= 125) {
      const StockInfo* s = g_pHqDataMgr->FindExtStock(market, code);
      index = s ? g_pHqDataMgr->GetIndexOf(s) : -1;
    } else {
      index = g_pHqDataMgr->GetIndexByCode(code, 1);
    }
  } else {
    char six[7] = {};
    std::strncpy(six, code, 6);
    index = g_pHqDataMgr->GetIndexByNumCode(std::atol(six), static_cast<short>(market));
  }
  if (index < 0) return 0;
  for (int i = 0; i < rowCount; ++i) {
    if (rows[i] != index) continue;
    // A row already in view below the top keeps the page where it is; any other row becomes the
    // top of the page.
    if (i <= topRow || i > lastVisibleRow) topRow = i;
    curRow = i;
    Repaint();
    SetVBarPos(curRow);
    return 1;
  }
  return 0;
}

// ---- Cells --------------------------------------------------------------------------------------

int CGridUnit::DrawCellText(CDC* dc, int row, int col, int vMode, const char* text, COLORREF color,
                            int align, BOOL plain, const StockInfo* security) {
  // w starts at 0 because the base GetColumnPos does not write it; without a real width nothing is
  // drawn. The result varies: x for a column without width, the width of the mark when a security
  // is given, else 0.
  int w = 0;
  const int x = GetColumnPos(col, &w);
  if (w < 1) return x;
  if (!dc) return 0;
  if (row == -1) {
    if (plain) g_DrawToolkit.TextOutF(dc, x + 2, colHeaderHeight + 2, color, "%s", text);
    else g_DrawToolkit.TextOutAlignF(dc, x + 2, colHeaderHeight + 2, color, w - 3, "%s", text);
    return 0;
  }
  // row counts from the top of the page. In mode 0, row 2 with header 22, height 20 and text 16
  // gives 40 + 22 + 2 = 64. Mode 1 places the first of two lines, and other modes start 4 pixels
  // above the middle.
  int y = row * rowHeight + headerHeight;
  if (vMode == 0) y += (rowHeight - textHeight) / 2;
  else if (vMode == 1) y += (rowHeight - 2 * textHeight) / 2;
  else y += rowHeight / 2 - 4;
  int startX = x;
  CSize drawn(0, 0);
  // Text is left out when its column runs 3 pixels or more past the grid, so a column cut at the
  // right edge shows no broken text.
  if (x + w < gridRect.Width() + 3) {
    if (plain) {
      startX = align == 1 ? x + 5 : x;
      drawn = g_DrawToolkit.TextOutF(dc, startX, y, color, "%s", text);
    } else if (align == 1) {
      startX = x + 5;
      drawn = g_DrawToolkit.TextOutAlignF(dc, startX, y, color, 0, "%s", text);
    } else if (align == 2) {
      CRect rc(x, y, x + w, y + rowHeight);
      drawn = g_DrawToolkit.DrawTextF(dc, &rc, color, DT_CENTER | DT_SINGLELINE, "%s", text);
    } else {
      drawn = g_DrawToolkit.TextOutAlignF(dc, x, y, color, w - 5, "%s", text);
    }
  }
  if (!security) return 0;
  const CSize mark = DrawGpMark(dc, security, startX + drawn.cx, y - 2, unitRect.left,
                                unitRect.top, hostWnd);
  return mark.cx;
}

int CGridUnit::DrawCellTextF(CDC* dc, int row, int col, int vMode, COLORREF color,
                             const char* format, ...) {
  char buffer[200];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Blanks from padded formats are cut at both ends, as they would count as text width when the
  // cell is aligned. Text beyond 199 characters has already been cut by vsnprintf.
  char* begin = buffer;
  while (*begin == ' ') ++begin;
  char* end = begin + std::strlen(begin);
  while (end > begin && end[-1] == ' ') *--end = 0;
  return DrawCellText(dc, row, col, vMode, begin, color, 0, FALSE, nullptr);
}

std::string CGridUnit::FormatCellNumber(float value, int decimals, int suffixKind) {
  // Decimals outside 0 to 5 count as 2, so 12.5 with 7 decimals becomes 12.50, padded on the left
  // to 20 characters. Even the largest float with 5 decimals fits the buffer before the suffix is
  // added.
  const int places = decimals >= 0 && decimals <= 5 ? decimals : 2;
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%20.*f", places, value);
  AddNumberSuffix(suffixKind, value > 0.0001f, buffer, sizeof buffer);
  return buffer;
}

int CGridUnit::DrawCellNumber(CDC* dc, int row, int col, int vMode, float value, int decimals,
                              COLORREF color, int suffixKind, int align) {
  const std::string text = FormatCellNumber(value, decimals, suffixKind);
  return DrawCellText(dc, row, col, vMode, text.c_str(), color, align, FALSE, nullptr);
}

int CGridUnit::DrawCellPrice(CDC* dc, int row, int col, int vMode, float value, float reference,
                             int decimals, int suffixKind) {
  return DrawCellNumber(dc, row, col, vMode, value, decimals,
                        GetPriceColor(value, reference, 1, decimals), suffixKind, 0);
}

// ---- Export -------------------------------------------------------------------------------------

void CGridUnit::ExportCell(const char* text) {
  exportLine += text;
  exportLine += '\t';
}

void CGridUnit::ExportEndLine() {
  if (!exportFile) return;
  exportLine += '\n';
  // A short write is only noted here, since the paint that calls this gets no result back; Export
  // reads the flag afterwards.
  if (std::fwrite(exportLine.data(), 1, exportLine.size(), exportFile) != exportLine.size())
    exportFailed = 1;
  exportLine.clear();
}

int CGridUnit::Export(const char* path, int excel) {
  exportLine.clear();
  HWND owner = hostWnd ? hostWnd->GetSafeHwnd() : nullptr;
  FILE* file = path ? GbFileOpen(path, "wb") : nullptr;
  if (!file) {
    ShowCreateError(owner, path ? errno : ENOENT);
    return 0;
  }
  // The paint writes into memory; the lines reach the file with CR LF line ends afterwards.
  char* buffer = nullptr;
  size_t size = 0;
  exportFile = open_memstream(&buffer, &size);
  if (!exportFile) {
    std::fclose(file);
    ShowCreateError(owner, ENOMEM);
    return 0;
  }
  exportExcel = excel;
  exportFailed = 0;
  // SendMessage returns after the paint has been handled, so the lines are complete at this point.
  // Without a host window nothing is painted and an empty file is written.
  if (hostWnd && hostWnd->m_hWnd) hostWnd->SendMessage(WM_PAINT, 0, 0);
  // buffer and size of a memory stream are valid once it has been flushed or closed, so the close
  // must come before ToCrLf reads them. The buffer then belongs to the caller and needs free.
  std::fclose(exportFile);
  // Cleared at once, as the destructor closes any exportFile that is still set.
  exportFile = nullptr;
  exportLine.clear();
  const std::string out = ToCrLf(buffer, size);
  std::free(buffer);
  errno = 0;
  const bool written = !exportFailed && std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // The code is saved before fclose can change it. It stays 0 when only the memory stream failed,
  // and EIO is then shown instead.
  const int error = errno;
  // The last buffered bytes may not reach the disk until the close, so a failing fclose counts as
  // a failed export.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    ShowCreateError(owner, error ? error : EIO);
    return 0;
  }
  return 1;
}
