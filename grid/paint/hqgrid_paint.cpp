// CHqGrid's painting frame: metrics, visible rows and columns, the header with its two-line
// titles and sort mark, the grid lines, row numbers, the band, the empty-list message, and the
// cursor and selection marks drawn in XOR after the one transfer of the memory bitmap.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/embui.h"
#include "app/funchelp.h"
#include "app/globalstate.h"
#include "app/editions.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/ostrid/ostrid.h"
#include "grid/columns/celldata.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/gridexport.h"
#include "grid/engine/hqgrid.h"
#include "grid/paint/gridimages.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hknote.h"

namespace {

COLORREF Slot(int s) { return GetSchemeColor(s); }
// atoi reads the leading digits and gives 0 for a text without any, so such an id never matches
// broker 24.
int BrokerNumber() { return std::atoi(g_QSID); }

// The lines of the header and the band: slot 22, or the axis colour when the grid lines are
// hidden (slot 22 equal to the grid background).
COLORREF HeaderLineColor() {
  return Slot(kSlotGridLine) != Slot(kSlotGridBack) ? Slot(kSlotGridLine) : Slot(kSlotAxis);
}

void Line(CDC* dc, int x1, int y1, int x2, int y2, COLORREF c) {
  g_DrawToolkit.DrawLineEx(dc, x1, y1, x2, y2, c, PS_SOLID, 1);
}

}  // namespace

// ---- Layout -------------------------------------------------------------------------------------

void CHqGrid::CalcMetrics(CDC* dc) {
  // The measure depends on the font selected in dc, so PaintGrid selects font 0 first. A failed
  // measure returns zero and leaves the former digit size in force.
  CSize e = dc->GetTextExtent("8", 1);
  if (e.cx > 0) m_nDigitW = e.cx;
  if (e.cy > 0) m_nDigitH = e.cy;
  m_nBaseRowH = m_nDigitH + 6;
  // With 14-pixel digits a row is 20 pixels high and the header 19, or 42 when it has two lines.
  m_nHeaderH = m_bTwoLineHeader ? m_nDigitH * 2 + 14 : m_nDigitH + 5;
  const int t = m_nListType;
  // These list types carry the band above the header; type 18 needs the 880 codes, type 33 a
  // market flag of 1 or 2, and extended-market lists of kind 12 have it only outside the composite
  // view and the preset edition.
  bool band = (t == 18 && g_bHas880Code) || t == 23 || t == 24 || t == 25 || t == 26 || t == 32 ||
              t == 35;
  if (t == 33 && (g_UZMarketFlag == 1 || g_UZMarketFlag == 2)) band = true;
  if (!band && !IsInComposite() && !g_bGridPresetEdition && IsExtMarketList(t) &&
      GetExtMarketKind(t - 50) == 12)
    band = true;
  m_nBandH = band ? 22 : 0;
  m_nRowH = m_nBaseRowH;
  // Five digit widths hold the "%4d" row number with some margin; 0 removes the column, and
  // GetColumnX then starts at the left edge.
  m_nMarkerW = UserSettings.NoXHCol ? 0 : 5 * m_nDigitW;
  // The statistics rows lie between header and body. The band is not included, so each y computed
  // from m_nBodyTop must add m_nBandH itself.
  m_nBodyTop = m_nHeaderH + m_nRowH * GetStatRowsOn();
}

void CHqGrid::CalcVisibleRows() {
  const int a = m_rcPaint.Height() - m_nBodyTop - m_nBandH;
  m_nPageRows = m_nRowH > 0 ? std::max(a, 0) / m_nRowH : 0;
  // A further row counts as partly visible only when it lacks no more than its last pixel line.
  // With 20-pixel rows, 419 pixels give 20 rows and a 21st to paint, while 410 pixels give 20 and
  // no more.
  m_bNoPartialRow = m_nRowH > 0 && std::max(a, 0) % m_nRowH < m_nRowH - 1;
  // When the list ends on this page, the count shrinks to the rows left, and to 0 if the top row
  // lies past the end.
  if (m_nTopRow + m_nPageRows >= m_nRowCount) {
    m_bNoPartialRow = TRUE;
    m_nPageRows = std::max(0, m_nRowCount - m_nTopRow);
  }
  m_nPageRows = std::min(m_nPageRows, kMaxPageRows);
  m_nBottomRow = m_nTopRow + m_nPageRows - 1;
  if (m_nBottomRow < 0) m_nBottomRow = -1;
  // The paint loops use this count, which includes the partial row, while paging by whole rows
  // relies on m_nPageRows.
  m_nPageRowsReq = m_bNoPartialRow ? m_nPageRows : m_nPageRows + 1;
}

void CHqGrid::CalcVisibleCols() {
  // m_nShownScrollCols comes from the title walk in PaintHeader, so this must run after it; before
  // that, the count belongs to the previous paint.
  if (m_nFirstScrollCol + m_nShownScrollCols >= m_nScrollColCount) {
    m_bNoPartialCol = TRUE;
    m_nShownScrollCols = std::max(0, m_nScrollColCount - m_nFirstScrollCol);
  } else {
    m_bNoPartialCol = FALSE;
  }
  // This index counts among the scrolled columns; add m_nFixedCols to get a column position, as
  // the callers of GetColumnX do.
  m_nLastShownCol = std::max(0, m_nFirstScrollCol + m_nShownScrollCols - 1);
  m_nColsToPaint = m_bNoPartialCol ? m_nShownScrollCols : m_nShownScrollCols + 1;
}

int CHqGrid::GetColumnPixelWidth(int id) const {
  if (id < 0 || id >= kColumnIdCount) return 0;
  float w = m_pColWidths[id];
  if (w < 1) return 0;
  // Widths are stored in digits: 8 digits of 7 pixels make 60 pixels, or 80 for the widened ids of
  // column sets 10 and 11. A stored width below 1 hides the column.
  int px = static_cast<int>(w * m_nDigitW + 4);
  if ((m_nColSetKind == 10 || m_nColSetKind == 11) && ((id >= 2 && id <= 6) || id == 12)) px += 20;
  return px;
}

int CHqGrid::GetColumnX(int pos, int* width) const {
  // The position is found by adding up widths from the left. With a 35-pixel marker, three fixed
  // columns of 60 and two scrolled out, positions 3 and 4 return x 215 with width 0, and position
  // 5 returns x 215 with its own width. Columns beyond the right edge still get their real x, so
  // callers do the clipping.
  int x = m_nMarkerW;
  if (width) *width = 0;
  if (pos < 0 || pos >= m_nColCount) return x;
  // Display order: the fixed columns, then the scrolled ones from the first shown.
  for (int p = 0; p < m_nFixedCols && p < m_nColCount; ++p) {
    if (p == pos) {
      if (width) *width = GetColumnPixelWidth(m_pColIds[p]);
      return x;
    }
    x += GetColumnPixelWidth(m_pColIds[p]);
  }
  if (pos < m_nFixedCols + m_nFirstScrollCol) return x;   // scrolled out: no width
  for (int p = m_nFixedCols + m_nFirstScrollCol; p < m_nColCount; ++p) {
    if (p == pos) {
      if (width) *width = GetColumnPixelWidth(m_pColIds[p]);
      return x;
    }
    x += GetColumnPixelWidth(m_pColIds[p]);
  }
  return x;
}

// The remaining ids are left-aligned; PaintHeader uses this to place both the title and the sort
// arrow.
BOOL CHqGrid::IsNumericColumn(int id) { return !(id == 0 || id == 1 || id == 130 || id == 131); }

// ---- Painting -------------------------------------------------------------------------------------

CDC* CHqGrid::MemoryDC(CDC* target, int w, int h) {
  // The picture is kept between paints and rebuilt only when the size changes.
  if (m_pMemory && m_pMemory->w == w && m_pMemory->h == h) return &m_pMemory->dc;
  // The old picture goes before the new one is made, so after a failure nothing stale is held and
  // the next paint tries again.
  m_pMemory.reset();
  auto m = std::make_unique<MemoryPicture>();
  // The bitmap is made from the target, not from the new memory DC, whose initial one-pixel
  // monochrome bitmap would make it monochrome too.
  if (!m->dc.CreateCompatibleDC(target) || !m->bitmap.CreateCompatibleBitmap(target, w, h))
    return nullptr;
  m->old = m->dc.SelectObject(&m->bitmap);
  m->w = w;
  m->h = h;
  m_pMemory = std::move(m);
  return &m_pMemory->dc;
}

CDC* CHqGrid::OwnerDC(CDC* given, bool* release) {
  *release = false;
  // A DC handed in stays the caller's; one created here sets the release flag and must be deleted
  // by the caller, as PaintByMode does. Without an owner window the result is null.
  if (given) return given;
  if (!m_pOwnerWnd || !m_pOwnerWnd->m_hWnd) return nullptr;
  *release = true;
  return new CClientDC(m_pOwnerWnd);
}

void CHqGrid::PaintByMode(CDC* given) {
  bool release = false;
  CDC* dc = OwnerDC(given, &release);
  bool request = false;
  switch (m_nRefreshMode) {
    case 1:
      // Under an active host only the frame is painted now, and the request sent afterwards brings
      // the values; other lists are painted in full from the store at once.
      if (IsListHostLinked() && m_pOwner && m_pOwner->IsViewActive()) {
        if (dc) PaintGrid(dc, FALSE);
        request = true;
      } else if (dc) {
        PaintGrid(dc, TRUE);
      }
      break;
    case 2:
      // Mode 2 repeats the kind of the last paint, 1 for the frame and 2 for the full page, and
      // draws nothing if there has been none. PaintGrid leaves this mode behind, so plain repaints
      // send no request.
      if (dc && m_nLastPaint == 1) PaintGrid(dc, FALSE);
      else if (dc && m_nLastPaint == 2) PaintGrid(dc, TRUE);
      break;
    case 0:
      if (dc) PaintGrid(dc, FALSE);
      break;
    default: break;
  }
  if (release) delete dc;
  // The page request follows the frame painted from the held values.
  if (request) RequestPage();
}

// A held page key released: the page its presses drew from the held values is asked for (its
// answer paints it); a page of a list without the host is drawn again from the store.
void CHqGrid::RequestShownPage() {
  m_nRefreshMode = 1;
  // This is the same test as for mode 1 in PaintByMode, so the other branch always ends there in a
  // full paint.
  if (IsListHostLinked() && m_pOwner && m_pOwner->IsViewActive()) RequestPage();
  else PaintByMode(nullptr);
}

UINT CHqGrid::CornerIcon(int* x) const {
  // Here *x stays unset, so callers must test the returned id before using it.
  if (UserSettings.NoXHCol) return 0;
  *x = 4;
  if (m_nListType == 15 && EmbUiSettings.CanUpDownZXG) return 9167;
  if (m_nListType == 20) return 9168;
  if (m_nListCode == 3337) return 1024;
  *x = 12;
  return 9108;
}

void CHqGrid::PaintGrid(CDC* dc, BOOL full) {
  ++m_nGridPaints;
  m_rcPaint = m_rcUnit;
  const int w = m_rcPaint.Width(), h = m_rcPaint.Height();
  // A unit this small, or one without scrolling columns, gets the background only; the refresh
  // mode and the kind of the last paint stay as they were.
  if (h < 40 || m_nScrollColCount < 1) {
    dc->FillSolidRect(&m_rcPaint, Slot(kSlotBack));
    return;
  }
  m_bInfoConnected = INFO_IsConnect() ? TRUE : FALSE;   // news marks are drawn only then

  // Everything up to the BitBlt is drawn here with the origin at the unit's corner, which avoids
  // flicker and means coordinates need no m_rcUnit offset.
  CDC* memory = MemoryDC(dc, w, h);
  if (!memory) return;
  CDC& mem = *memory;
  mem.FillSolidRect(0, 0, w, h, Slot(kSlotGridBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 0);
  CPen* oldPen = g_DrawToolkit.SelectPen(&mem, 18);
  // The order matters: the metrics need the font, the rows need the metrics, the header counts the
  // columns that fit, and only then can CalcVisibleCols and the later drawing rely on them.
  CalcMetrics(&mem);
  CalcVisibleRows();

  const bool broker24 = BrokerNumber() == 24;
  const bool shaded = m_bTwoLineHeader || m_bHasUserCols;
  if (broker24 && !IsInComposite())
    mem.FillSolidRect(0, m_nBandH, w, m_nHeaderH, g_DrawToolkit.GetGrayLineColor());
  else if (shaded)
    mem.FillSolidRect(0, m_nBandH, w, m_nHeaderH, g_DrawToolkit.GetBrushColor(10));

  const COLORREF lineL = HeaderLineColor();
  PaintHeader(&mem, lineL);
  CalcVisibleCols();
  PaintStatRows(&mem);

  // Broker 24 gets no grid lines; its header stands out by the grey fill alone.
  if (!broker24) {
    const COLORREF headerLine = shaded ? lineL : Slot(kSlotGridLine);
    int lastW = 0;
    int lastX = GetColumnX(m_nFixedCols + m_nLastShownCol, &lastW);
    const int xRight = lastX + lastW;
    Line(&mem, 0, m_nBandH + m_nHeaderH - 1, w, m_nBandH + m_nHeaderH - 1, headerLine);
    // The closing line belongs to the last column, so it is drawn only when no cut-off column
    // follows.
    if (m_bNoPartialCol) Line(&mem, xRight - 1, m_nBandH, xRight - 1, m_nBandH + m_nHeaderH, headerLine);
    if (Slot(kSlotGridLine) != Slot(kSlotGridBack)) {
      const int xEnd = m_bNoPartialCol ? xRight : w;
      // The number of statistics rows is recovered from the layout: header 19, body top 59 and
      // 20-pixel rows give 2. The lower bound of 1 guards the division.
      int stats = (m_nBodyTop - m_nHeaderH) / std::max(m_nRowH, 1);
      for (int k = 1; k <= stats; ++k) {
        int y = m_nBandH + m_nHeaderH + k * m_nRowH - 1;
        g_DrawToolkit.DrawLine(&mem, 0, y, xEnd, y);
      }
      for (int j = 1; j <= m_nPageRows; ++j) {
        int y = m_nBandH + m_nBodyTop + j * m_nRowH - 1;
        g_DrawToolkit.DrawLine(&mem, 0, y, xEnd, y);
      }
      const int yTop = m_nBandH + m_nHeaderH;
      // With a partial row at the bottom the column lines run to the unit's edge; otherwise they
      // stop under the last whole row.
      const int yBottom = m_bNoPartialRow ? m_nBandH + m_nBodyTop + m_nPageRows * m_nRowH : h;
      if (m_nMarkerW > 0) g_DrawToolkit.DrawLine(&mem, m_nMarkerW - 1, yTop, m_nMarkerW - 1, yBottom);
      for (int l = 0; l < m_nFixedCols + m_nShownScrollCols; ++l) {
        // A display index becomes a column position by skipping what is scrolled out: with 3 fixed
        // columns and 2 scrolled out, index 3 is position 5.
        int pos = l < m_nFixedCols ? l : l + m_nFirstScrollCol;
        if (pos >= m_nColCount) break;
        int cw = 0, cx = GetColumnX(pos, &cw);
        if (cw <= 0) continue;
        g_DrawToolkit.DrawLine(&mem, cx + cw - 1, yTop, cx + cw - 1, yBottom);
      }
    }
  }

  // Column sets 31 to 35 get their data rows even in a frame paint, which is why the name-only
  // calls below leave them out.
  if (full || (m_nColSetKind >= 31 && m_nColSetKind <= 35)) PaintRows(&mem, TRUE);

  int iconX = 0;
  if (const UINT id = CornerIcon(&iconX))
    if (HICON icon = GetGlobalIcon(id))
      DrawIconEx(mem.GetSafeHdc(), iconX, m_nBandH + 1 + (m_bTwoLineHeader ? m_nHeaderH / 4 : 0),
                 icon, 16, 16, 0, nullptr, DI_NORMAL);

  if (m_nMarkerW > 3) {
    for (int k = 0; k < m_nPageRowsReq && m_nTopRow + k < m_nRowCount; ++k) {
      const int top = m_nBandH + m_nBodyTop + k * m_nRowH;
      CRect r(0, top, m_nMarkerW, top + m_nRowH);
      // Row numbers count from 1 over the whole list, so with top row 40 the first line shows 41.
      g_DrawToolkit.DrawTextF(&mem, &r, Slot(kSlotChartText), "%4d", m_nTopRow + k + 1);
    }
    // A frame paint of a sorted list shows the row numbers without codes and names.
    if (!full && !(m_nColSetKind >= 31 && m_nColSetKind <= 35) && !IsSorted()) PaintRows(&mem, FALSE);
  } else if (!full && !(m_nColSetKind >= 31 && m_nColSetKind <= 35) && !IsSorted()) {
    PaintRows(&mem, FALSE);
  }

  if (g_OnlyHK && m_nListType >= 0 && m_nListType <= 14 && m_nRowCount > 0)
    DrawHKOnlyNote(&mem, 0, 0, w, h);
  if (m_nBandH > 0) PaintBand(&mem, lineL);
  // The message appears for empty user blocks only; other empty lists stay blank. The list name is
  // passed through "%s", so a percent sign in it does no harm.
  if (m_nRowCount < 1 && IsUserBlockType(m_nListType, m_nListCode)) {
    char name[96], text[160];
    GetCategoryName(name, sizeof name, m_nListType, m_nListCode);
    if (m_nListType == 15 && EmbUiSettings.CanUpDownZXG)
      std::snprintf(text, sizeof text, "请同步自选股或添加自选股");
    else
      std::snprintf(text, sizeof text, "[%s]板块中没有品种", name);
    CFont* f = g_DrawToolkit.SelectFont(&mem, 1);
    CRect r(0, m_nBandH + m_nBodyTop, w, m_nBandH + m_nBodyTop + m_nRowH + 6);
    g_DrawToolkit.DrawTextF(&mem, &r, Slot(kSlotChartText), "%s", ToTradStr(text));
    g_DrawToolkit.RestoreFont(&mem, f);
  }

  dc->BitBlt(m_rcPaint.left, m_rcPaint.top, w, h, &mem, 0, 0, SRCCOPY);
  // The marks go on the target after the transfer, never into the memory bitmap. They are XORed,
  // so drawing one again removes it, and each fresh BitBlt needs them exactly once. A selection
  // replaces the cursor mark.
  if (m_Selection.empty()) DrawCursorMark(dc);
  for (const GridSelItem& s : m_Selection)
    if (s.bSelected) DrawRowMark(dc, s.nTopRow + s.nPageRow);

  // The memory DC outlives this paint, so its own pen and font go back before the next one selects
  // others.
  g_DrawToolkit.RestorePen(&mem, oldPen);
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  m_nLastPaint = full ? 2 : 1;
  m_nRefreshMode = 2;
}

// The data rows (full) or, for an unsorted list, the code and name of the page's rows alone.
void CHqGrid::PaintRows(CDC* dc, BOOL full) {
  if (full) {
    CurrQuote sz, sh;
    auto change = [](const CurrQuote& q) {
      // The change is a fraction, not a percentage: 3030 against a previous close of 3000 gives
      // 0.01. A missing price on either side gives 0.
      return q.fNow > 0.0001f && q.fPrevClose > 0.0001f ? (q.fNow - q.fPrevClose) / q.fPrevClose : 0.0f;
    };
    if (g_pHqDataMgr && g_pHqDataMgr->GetCurrQuoteByCode(&sz, "399001", 0, nullptr, nullptr))
      m_fIdxChgSZ = change(sz);
    else
      m_fIdxChgSZ = 0;
    if (g_pHqDataMgr && g_pHqDataMgr->GetCurrQuoteByCode(&sh, "999999", 1, nullptr, nullptr))
      m_fIdxChgSH = change(sh);
    else
      m_fIdxChgSH = 0;
  }
  // An export walks the whole list from row 0 whatever the page shows; k remains the slot, so rows
  // beyond the page fall below the bitmap and are clipped.
  const int first = m_bExportAllRows ? 0 : m_nTopRow;
  const int count = m_bExportAllRows ? m_nRowCount : m_nPageRowsReq;
  const int cols = full ? m_nFixedCols + m_nColsToPaint : std::min(2, m_nColCount);
  for (int k = 0; k < count && first + k < m_nRowCount; ++k) {
    const int index = m_Rows[first + k];
    // A negative index or an unknown security leaves its slot blank, and the rows after it keep
    // their places.
    if (index < 0) continue;
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    // m_RowData and m_PartnerData are refilled for each row, so nothing may keep a pointer into
    // them beyond the row's cells.
    LoadCellData(s, m_bAnaMode2 != 0, &m_RowData);
    const int dec = GetPriceDecimals(s);
    const StockInfo* partner = FindPartner(s);
    if (partner) LoadCellData(partner, false, &m_PartnerData, false);
    for (int l = 0; l < cols; ++l) {
      // The loop may include a cut-off column; the position test ends it at the last column.
      int pos = l < m_nFixedCols ? l : l + m_nFirstScrollCol;
      if (pos >= m_nColCount) break;
      if (m_bDualA || m_bDualB) {
        PaintPairCell(dc, k, pos, l < m_nFixedCols ? 2 : dec, s, &m_RowData.q, &m_RowData.x,
                      partner, partner ? &m_PartnerData.q : nullptr,
                      partner ? &m_PartnerData.x : nullptr);
      } else {
        PaintCellOf(dc, k, pos, l < m_nFixedCols ? 2 : dec, m_RowData);
      }
    }
    if (m_pExportFile) {
      m_strExportLine += "\n";
      std::fputs(m_strExportLine.c_str(), m_pExportFile);
      // Each row must start with an empty line text, or the previous row would be written again.
      m_strExportLine.clear();
    }
  }
  if (!full) return;
  if (m_pExportFile) std::fputs(ToTradStr(kExportClosingLine), m_pExportFile);
  SnapshotPrevValues();
}

void CHqGrid::SnapshotPrevValues() {
  // The values are stored by list position and for all rows, not just the page, so they match only
  // while the order stays the same.
  for (int k = 0; k < m_nRowCount; ++k) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_Rows[k]) : nullptr;
    if (!s) continue;
    g_pHqDataMgr->GetQuotePrices(s, &m_PrevLast[k], &m_PrevBid[k], &m_PrevAsk[k]);
  }
  // Sorting moves securities between positions, so the snapshot counts only for an unsorted list,
  // where the sort position is 0.
  m_bPrevValid = m_nSortPos == 0;
}

void CHqGrid::PaintHeader(CDC* dc, COLORREF lineL) {
  const int w = m_rcPaint.Width();
  const int textY0 = m_nBandH + 2;
  const bool broker24 = BrokerNumber() == 24;
  const bool shaded = m_bTwoLineHeader || m_bHasUserCols;
  std::string group;
  int groupStart = 0, groupWidth = 0;
  bool groupOpen = false, firstGroup = true;
  // The click area exists only if this paint draws the help icon, so the former one is cleared
  // first.
  m_rcHeaderHelp.SetRectEmpty();
  auto closeGroup = [&](int clipRight) {
    if (!groupOpen) return;
    // A group's title is drawn when the group ends, because only then is its width over all its
    // columns known; it is cut at the given right edge.
    int right = std::min(groupStart + groupWidth, clipRight);
    CRect r(groupStart, m_nBandH + 1, right, m_nBandH + m_nHeaderH / 2);
    g_DrawToolkit.DrawTextF(dc, &r, Slot(kSlotGridHeader), "%s", group.c_str());
    Line(dc, groupStart, m_nBandH + m_nHeaderH / 2, right, m_nBandH + m_nHeaderH / 2, lineL);
    Line(dc, groupStart - 1, m_nBandH + 1, groupStart - 1, m_nBandH + m_nHeaderH / 2, lineL);
    groupOpen = false;
    // The column help at the first group's right end.
    if (firstGroup && m_nColSet != 0 && HasGridHelp(m_nColSet, m_nColSetKind)) {
      DrawGridImage(dc, 5, 1, right - 28, m_nBandH + 4);
      m_rcHeaderHelp = CRect(right - 33, m_nBandH + 4, right - 3, m_nBandH + 19);
      // The drawing is relative to the unit, while this rectangle is kept in the owner window's
      // coordinates.
      m_rcHeaderHelp.OffsetRect(m_rcUnit.left, m_rcUnit.top);
    }
    firstGroup = false;
  };
  int x = m_nMarkerW;
  int lastPos = -1, lastRight = x;
  for (int l = 0;; ++l) {
    const int pos = l < m_nFixedCols ? l : l + m_nFirstScrollCol;
    // The walk ends after the last column, or once x has passed the right edge; a column that does
    // not fit ends it at the bottom of the loop.
    if (pos >= m_nColCount || x >= w + 3) break;
    const int id = m_pColIds[pos];
    const int cw = GetColumnPixelWidth(id);
    // Hidden columns are passed over before lastPos is set, so they do not count as the last one
    // shown.
    if (cw <= 0) continue;
    lastPos = pos;
    lastRight = x + cw;
    std::string title = GetColumnTitle(id, FALSE);
    std::string groupText;
    int textY = textY0;
    if (m_bTwoLineHeader) {
      // Three underscores split a title: "A___B" puts "A" on the group line and "B" below it. In a
      // 42-pixel header under no band "B" starts at y 24, and an undivided title at y 12.
      size_t cut = title.find("___");
      if (cut != std::string::npos) {
        groupText = title.substr(0, cut);
        title = title.substr(cut + 3);
        textY = m_nBandH + 3 + m_nHeaderH / 2;
      } else {
        textY = m_nBandH + 2 + m_nHeaderH / 4;
      }
      // Only neighbouring columns with the same group text share one group; another text or none
      // closes it.
      if (groupOpen && !groupText.empty() && groupText == group) {
        groupWidth += cw;
      } else {
        closeGroup(w);
        if (!groupText.empty()) {
          group = groupText;
          groupStart = x;
          groupWidth = cw;
          groupOpen = true;
        }
      }
    }
    // The titles keep "%%" for the formatted output; they are drawn as plain text.
    std::string shown;
    for (size_t i = 0; i < title.size(); ++i) {
      shown += title[i];
      if (title[i] == '%' && i + 1 < title.size() && title[i + 1] == '%') ++i;
    }
    // An overrun of up to 2 pixels still gets its title, though the count at the end treats that
    // column as cut off.
    const bool fits = x + cw < w + 3;
    if (fits) {
      const COLORREF tc = Slot(kSlotGridHeader);
      // Position 0 stands for no sorting, so the first column never carries the arrow.
      if (m_nSortPos != 0 && pos == m_nSortPos) {
        if (UserSettings.VerticalSelLine && m_nRowCount > 0) {
          // The highlight starts below the group line for a grouped column, so it does not cover
          // that half, and is filled before the title so the text stays on top.
          int top = groupText.empty() ? m_nBandH : textY;
          dc->FillSolidRect(x, top, cw, m_nBandH + m_nBodyTop + m_nRowH * m_nPageRowsReq - top,
                            Slot(kSlotHighlightBack));
        }
        const char* arrow = ToTradStr(m_bSortDesc ? "↓" : "↑");
        std::string arrowText = arrow;
        if (IsNumericColumn(id)) {
          // The title moves left by one digit width to leave room for the arrow at the column's
          // right end.
          g_DrawToolkit.DrawStringRight(dc, x, textY, tc, cw - m_nDigitW - 1, shown.c_str());
          CFont* f = g_DrawToolkit.SelectFont(dc, 4);
          g_DrawToolkit.DrawStringRight(dc, x, textY, Slot(kSlotSortArrow), cw + 2, arrowText.c_str());
          g_DrawToolkit.RestoreFont(dc, f);
        } else {
          // A left-aligned title gets its arrow right behind the text, placed by the measured
          // width.
          CSize e = g_DrawToolkit.DrawString(dc, x + 1, textY, tc, shown.c_str());
          CFont* f = g_DrawToolkit.SelectFont(dc, 4);
          g_DrawToolkit.DrawString(dc, x + e.cx - 3, textY, Slot(kSlotSortArrow), arrowText.c_str());
          g_DrawToolkit.RestoreFont(dc, f);
        }
      } else if (IsNumericColumn(id)) {
        g_DrawToolkit.DrawStringRight(dc, x, textY, tc, cw - 4, shown.c_str());
      } else {
        g_DrawToolkit.DrawString(dc, x + 4, textY, tc, shown.c_str());
      }
      // The lock mark of the name while the fixed columns scroll.
      if (id == 1 && pos + 1 < m_nColCount && m_pColIds[pos + 1] == 41 &&
          m_nFirstScrollCol < m_nFixedCols - 1)
        DrawGridImage(dc, 9, 11, x + cw - 14, textY);
    } else {
      closeGroup(w);
    }
    // The separator before the column.
    if (m_bTwoLineHeader && groupOpen && groupStart != x) {
      // Inside a group the separator covers only the lower half, leaving the group title above
      // unbroken.
      Line(dc, x - 1, m_nBandH + m_nHeaderH / 2, x - 1, m_nBandH + m_nHeaderH, lineL);
    } else if (!broker24) {
      Line(dc, x - 1, m_nBandH, x - 1, m_nBandH + m_nHeaderH, shaded ? lineL : Slot(kSlotGridLine));
    }
    // The dotted line marks the border between the fixed and the scrolled columns, only when more
    // than three are fixed.
    if (pos == m_nFixedCols + m_nFirstScrollCol && m_nFixedCols > 3)
      g_DrawToolkit.DrawDotLine(dc, x - 1, m_nBandH, x - 1, m_nBandH + m_nHeaderH, Slot(kSlotGridHeader));
    if (m_pExportFile) {
      m_strExportLine += shown;
      m_strExportLine += "\t";
    }
    x += cw;
    if (!fits) break;
  }
  closeGroup(w);
  if (m_pExportFile) {
    m_strExportLine += "\n";
    std::fputs(m_strExportLine.c_str(), m_pExportFile);
    m_strExportLine.clear();
  }
  if (lastPos < 0) {
    m_nShownScrollCols = 0;
    return;
  }
  // With 3 fixed columns, 2 scrolled out and last position 9, the count is 5 when that column ends
  // within the width and 4 when it is cut off.
  m_nShownScrollCols = lastPos - m_nFirstScrollCol - m_nFixedCols + (lastRight > w ? 0 : 1);
  // The count turns negative when not even the fixed columns fit.
  if (m_nShownScrollCols < 0) m_nShownScrollCols = 0;
}

void CHqGrid::PaintBand(CDC* dc, COLORREF lineL) {
  const int w = m_rcPaint.Width();
  CFont* f = g_DrawToolkit.SelectFont(dc, 4);
  // e is the running x of the band: each piece starts where the one before ended. The start at -1
  // puts the first tab's left border just outside the picture.
  int e = -1;
  const int t = m_nListType;
  const bool noLeft = (t == 18 && g_bHas880Code) || t == 33 || t == 35;
  if (!noLeft && m_strSubBtn1.empty() && (t == 23 || t == 25) && !IsInComposite()) {
    CSize s = g_DrawToolkit.DrawString(dc, 2, 3, Slot(kSlotChartText),
                                       ToTradStr("基于分析模型电脑自动计算,据此操作,风险自担"));
    e = s.cx + 17;
  }
  // Waits for the decision engine: the band's trading day and state icon.
  for (int i = 0; i < m_nSubTabCount && i < 8; ++i) {
    GridSubTab& tab = m_SubTabs[i];
    COLORREF c = tab.bSelected ? (g_DrawToolkit.IsDarkBack() ? Slot(kSlotDownCandle) : Slot(kSlotUp))
                               : Slot(kSlotChartText);
    CSize s = g_DrawToolkit.DrawString(dc, e + 5, 3, c, ToTradStr(tab.name));
    // A 40-pixel name gives a first tab from -1 to 49, and the next starts at 49. The rectangle
    // stays relative to the unit, whereas m_rcBandHelp below is moved to the owner window's
    // coordinates.
    tab.rcHit = CRect(e, -1, e + s.cx + 10, m_nBandH - 1);
    g_DrawToolkit.DrawRectEx(dc, &tab.rcHit, Slot(kSlotAxis), PS_SOLID, 1);
    e = tab.rcHit.right;
  }
  m_rcBandHelp.SetRectEmpty();
  if (m_nSubTabCount > 0 && HasListHelp(t)) {
    DrawGridImage(dc, 5, 1, e + 5, 3);
    m_rcBandHelp = CRect(e + 5, 3, e + 28, 18);
    m_rcBandHelp.OffsetRect(m_rcUnit.left, m_rcUnit.top);
    e += 28;
  }
  if (!m_strSubBtn2.empty()) {
    CSize s = g_DrawToolkit.DrawString(dc, e + 10, 3, Slot(kSlotUp), ToTradStr(m_strSubBtn2.c_str()));
    m_rcSubBtn2 = CRect(e + 10, 0, e + 10 + s.cx, m_nBandH);
  }
  if (!m_strSubBtn1.empty()) {
    // The width is estimated at 8.2 pixels per byte, so 12 bytes count as 98, before the text is
    // placed against the right edge. It is left out when it would run into the pieces at the left.
    int estimate = static_cast<int>(m_strSubBtn1.size() * 8.2);
    if (m_rcUnit.Width() > estimate + e) {
      int bx = m_rcUnit.Width() - estimate;
      CSize s = g_DrawToolkit.DrawString(dc, bx, 3, Slot(kSlotChartText), ToTradStr(m_strSubBtn1.c_str()));
      m_rcSubBtn1 = CRect(bx, 0, bx + s.cx, m_nBandH);
    }
  }
  // The sixth tool text decides whether the whole row of six appears.
  if (!m_strOptTools[5].empty()) {
    std::string title = std::string(m_pOwner ? m_pOwner->GetTitle() : "") + "列表";
    g_DrawToolkit.DrawString(dc, 5, 3, Slot(kSlotChartText), ToTradStr(title.c_str()));
    CFont* f1 = g_DrawToolkit.SelectFont(dc, 1);
    static const int kOffsets[6] = {385, 325, 265, 205, 145, 80};
    for (int i = 0; i < 6; ++i) {
      int bx = m_rcUnit.Width() - kOffsets[i];
      CSize s = g_DrawToolkit.DrawString(dc, bx, 2, Slot(kSlotChartText), ToTradStr(m_strOptTools[i].c_str()));
      // The rectangles are stored in reverse: in an 800-pixel unit text 0 stands at 415 and fills
      // entry 5, while text 5 stands at 720 and fills entry 0.
      m_rcOptBtn[5 - i] = CRect(bx, 0, bx + s.cx, m_nBandH);
    }
    g_DrawToolkit.RestoreFont(dc, f1);
  }
  Line(dc, 0, m_nBandH - 1, w, m_nBandH - 1, lineL);
  g_DrawToolkit.RestoreFont(dc, f);
}

// ---- Marks --------------------------------------------------------------------------------------

void CHqGrid::DrawCursorMark(CDC* dc) {
  // This also covers a cursor of -1, which is always above the page.
  if (m_nRowCount <= 0 || m_nCurRow < m_nTopRow) return;
  DrawRowMark(dc, m_nCurRow);
}

void CHqGrid::DrawRowMark(CDC* dc, int row) {
  if (row < m_nTopRow) return;
  const int w = m_rcUnit.Width();
  int lw = 0, lx = GetColumnX(m_nFixedCols + m_nLastShownCol, &lw);
  int right = std::min(lx + lw, w);
  // Marks other than the cursor's run to the unit's edge when a column is cut off. The width thus
  // depends on m_nCurRow and the scroll state, so both must be unchanged when a mark is drawn
  // again to erase it.
  if (row != m_nCurRow && !m_bNoPartialCol) right = w;
  // y is the row's bottom line: without a band, with body top 19 and 20-pixel rows, the first row
  // spans 19 to 38 and y is 38.
  const int y = m_nBandH + m_nRowH * (row - m_nTopRow + 1) + m_nBodyTop - 1;
  if (y >= m_rcUnit.Height()) return;
  const int left = m_rcUnit.left, top = m_rcUnit.top;
  if (UserSettings.LongHighLine) {
    int old = dc->SetROP2(R2_XORPEN);
    // The XOR of background and cursor colour turns background pixels into the cursor colour, and
    // a second pass turns them back.
    g_DrawToolkit.DrawLineEx(dc, left + m_nMarkerW + 1, top + y, left + right - 1, top + y,
                             Slot(kSlotGridBack) ^ Slot(kSlotGridCursor), PS_SOLID, 1);
    dc->SetROP2(old);
  } else {
    // The rectangle leaves out the row's first pixel line and its bottom grid line.
    CRect r(left + m_nMarkerW + 1, top + y - m_nRowH + 2, left + right - 1, top + y);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    CDC mem;
    CBitmap bm;
    if (!mem.CreateCompatibleDC(dc) || !bm.CreateCompatibleBitmap(dc, r.Width(), r.Height())) return;
    CBitmap* old = mem.SelectObject(&bm);
    mem.FillSolidRect(0, 0, r.Width(), r.Height(), Slot(kSlotHighlightBack) ^ Slot(kSlotGridBack));
    // SRCINVERT XORs the filled bitmap onto the row, so the background becomes the highlight
    // colour and the texts remain readable; the same call again restores the row.
    dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &mem, 0, 0, SRCINVERT);
    // The bitmap is destroyed before the DC, in reverse order of declaration, and GDI cannot
    // delete one that is still selected.
    mem.SelectObject(old);
  }
}
