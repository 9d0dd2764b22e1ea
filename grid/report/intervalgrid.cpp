// CIntervalAnalyGrid: the interval and its reference days, the calculation under the progress
// window, the four ranking kinds, sorting, the painting with its export lines, and the clicks.
#include "grid/report/intervalgrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/marks.h"
#include "app/reportstate.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/gridexport.h"
#include "grid/engine/gridtabs.h"
#include "grid/engine/hqgrid.h"
#include "platform/ctl/menu.h"
#include "platform/docview/frame.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/progresswnd.h"
#include "toolkit/switchex.h"

namespace {


// ColumnWidth takes wideWidth while wideNames is set, otherwise width.
struct DataColumnDef {
  const char* title;
  int width, wideWidth;   // half-character units
};
// The index here is the data column number. Entries 2 to 12 must keep the order of
// IntervalCellIndex, because SortValue and DrawFigure read cells[dataCol - 2].
const DataColumnDef kDataCols[kQjDataCols] = {
    {"代码   ", 7, 9},  {"名称", 9, 16},    {"前收盘", 7, 7},   {"最高", 7, 7},
    {"最低", 7, 7},     {"收盘", 7, 7},     {"涨跌幅度", 9, 9}, {"振荡幅度", 9, 9},
    {"成交量", 9, 9},   {"总金额", 9, 9},   {"市场比%%", 8, 8}, {"换手率%%", 8, 8},
    {"5日量变%%", 10, 10}};

// Display columns 0..12 as data columns, by ranking kind: column 2 holds the kind's figure.
const int kKindOrder[kQjKinds][kQjDataCols] = {
    {0, 1, 6, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12},
    {0, 1, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12},
    {0, 1, 12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
    {0, 1, 7, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}};
// Same order as the rows of kKindOrder: the name of kind 1 belongs to the row that puts data
// column 11, the turnover, in display column 2.
const char* const kKindNames[kQjKinds] = {"涨跌幅度", "换手率排名", "量变幅度", "振荡幅度"};

// Both indexes supply their market's turnover; the bars of the first also serve as the calendar of
// trading days.
constexpr int kShanghaiIndex = 999999, kShenzhenIndex = 399001;

COLORREF Slot(int slot) { return GetSchemeColor(slot); }

}  // namespace

const char* CIntervalAnalyGrid::KindName(int kind) {
  return kind >= 0 && kind < kQjKinds ? kKindNames[kind] : kKindNames[0];
}

// The interval lives in globals between grids, and a zero there means not set yet. The end date
// must be settled first, because the default start is counted back from it.
CIntervalAnalyGrid::CIntervalAnalyGrid(const UnitCreateInfo* info) : CReportGrid(2, kQjDataCols, info) {
  if (g_nQjEndDate == 0) g_nQjEndDate = GetTodayDate();
  m_nEndDate = g_nQjEndDate;
  if (QjBgnDate() == 0) QjBgnDate() = AddLongTime(m_nEndDate, -15);
  m_nBgnDate = QjBgnDate();
  // Checked here because DataColumn uses m_nKind as an array index without a test of its own.
  m_nKind = g_nQjKind >= 0 && g_nQjKind < kQjKinds ? g_nQjKind : 0;
  sortColumn = 2;
  sortDescending = 1;
}

// SetInterval changes only the members, so the interval is handed back here for the next grid to
// open with.
CIntervalAnalyGrid::~CIntervalAnalyGrid() {
  QjBgnDate() = m_nBgnDate;
  g_nQjEndDate = m_nEndDate;
}

// The mapping depends on the current kind: under kind 1, display column 2 is data column 11 and
// display column 7 is data column 6. The painting, the sorting and the clicks all translate
// through here.
int CIntervalAnalyGrid::DataColumn(int displayCol) const {
  if (displayCol < 0 || displayCol >= kQjDataCols) return -1;
  return kKindOrder[m_nKind][displayCol];
}

int CIntervalAnalyGrid::ColumnWidth(int displayCol) const {
  const int d = DataColumn(displayCol);
  if (d < 0) return 0;
  const int units = wideNames ? kDataCols[d].wideWidth : kDataCols[d].width;
  // Multiplying before halving keeps odd widths exact: 7 units at a charWidth of 16 give 56
  // pixels, where 7 / 2 first would give 48.
  return units * charWidth / 2;
}

void CIntervalAnalyGrid::SetCategory(int code, int type) {
  CReportGrid::SetCategory(code, type);
  Recalculate();
}

// ---- Interval and kind --------------------------------------------------------------------------

void CIntervalAnalyGrid::SetKind(int kind) {
  if (kind < 0 || kind >= kQjKinds) return;
  // Must precede SortOn, which turns display column 2 into a data column through the kind. Nothing
  // is recalculated, since m_Rows already holds the figures of all kinds.
  m_nKind = kind;
  SortOn(2, 1);
  topRow = curRow = 0;
  hScrollPos = 0;
  Repaint();
}

void CIntervalAnalyGrid::SetInterval(LONG start, LONG end) {
  // The reference bars come from an earlier CalculateRows; until one has filled them, a new
  // interval is ignored.
  if (m_nRefBarCount <= 0 || m_RefBars.empty()) return;
  start = SnapToTradingDay(m_RefBars.data(), m_nRefBarCount, start);
  // Only the start is snapped. If that leaves it beyond the end, say start 8 and end 5, the
  // interval becomes the single day 8.
  if (end < start) end = start;
  m_nBgnDate = start;
  m_nEndDate = end;
  Recalculate();
}

// Resets the view to the first row and to descending order on the kind's figure, then computes.
// Sort has to follow Calculate because it compares the values in m_Rows. It rearranges only rows,
// while m_Rows stays in list order.
void CIntervalAnalyGrid::Recalculate() {
  // The two fixed columns, code and name, are not counted.
  colCount = kQjDataCols - 2;
  hScrollPos = topRow = curRow = 0;
  sortColumn = 2;
  sortDescending = 1;
  Repaint();
  ApplyLook();
  Calculate();
  Sort();
  Repaint();
  ApplyLook();
}

// ---- Calculation --------------------------------------------------------------------------------

int CIntervalAnalyGrid::CalculateRows(
    const std::function<bool(int pos, const StockInfo* s)>& step) {
  // Without a data store nothing is touched and earlier figures remain.
  if (!g_pHqDataMgr) return 0;
  CHqDataMgr& store = *g_pHqDataMgr;
  RefreshAllQuotesIfDue(600, FALSE);

  // The reference index: 999999, or the list's first security when that index has no history
  // and the list holds only extended-market securities.
  const StockInfo* ref = store.GetStockByIndex(store.GetIndexByNumCode(kShanghaiIndex, 1));
  // The rowCount test matters: all_of is true for an empty range, and listItems[0] would then be
  // read from an empty list.
  if (store.GetLocalBarCount(ref, 4, 1) < 2 && rowCount > 0 &&
      std::all_of(listItems, listItems + rowCount, [](int i) { return i >= 20000; }))
    ref = store.GetStockByIndex(listItems[0]);
  // Kept in a member because SetInterval later snaps a chosen start to the days of these bars.
  m_RefBars = ReadReportDayBars(ref);
  m_nRefBarCount = static_cast<int>(m_RefBars.size());

  // Clears every slot, not just the first rowCount, so figures of a longer earlier list cannot
  // linger.
  for (int r = 0; r < kGridUnitMaxRows; ++r) m_Rows[r] = IntervalStatRow{};

  const std::vector<BarRecord> sz =
      ReadReportDayBars(store.GetStockByIndex(store.GetIndexByNumCode(kShenzhenIndex, 0)));
  // The market totals are computed once before the loop; each row then picks one by its market, 0
  // taking the Shenzhen total and any other market this one.
  const double shTotal = IntervalMarketTotal(m_RefBars.data(), m_nRefBarCount, m_nBgnDate,
                                             m_nEndDate);
  const double szTotal =
      IntervalMarketTotal(sz.data(), static_cast<int>(sz.size()), m_nBgnDate, m_nEndDate);

  // Declared outside the loop so that its memory is reused from one security to the next.
  std::vector<BarRecord> bars;
  int r = 0;
  for (; r < rowCount; ++r) {
    const StockInfo* s = store.GetStockByIndex(listItems[r]);
    if (!s) continue;
    // The step callback is asked on rows 0, 5, 10 and so on; a true result cancels. The return
    // value is then the number of rows passed so far.
    if (r % 5 == 0 && step && step(r, s)) {
      // A row that was not reached has no figures: zeros would read as real ones.
      for (int k = r; k < rowCount; ++k) SetIntervalRowNoValue(&m_Rows[k]);
      HWND owner = hostWnd ? hostWnd->GetSafeHwnd() : nullptr;
      AppMessageBox(owner, "计算被取消,报表数据不完整！", MB_OK | MB_ICONINFORMATION);
      return r;
    }
    const int n = store.GetLocalBarCount(s, 4, 1);
    // One element more than the bar count, so the buffer is never empty even when the count is
    // zero or negative.
    bars.assign(static_cast<size_t>(std::max(n, 0)) + 1, BarRecord{});
    const int cap = static_cast<int>(bars.size());
    // This first read only serves to count the bars inside the interval; its contents are
    // overwritten by the next one.
    const int v = store.ReadLocalBarsInRange(s, bars.data(), cap, m_nBgnDate, m_nEndDate, 4, 1);
    // Reads again with up to six extra bars before the interval: 10 bars inside it ask for 16.
    // ComputeIntervalRow takes its base close and the first five-day volume from those extra bars.
    const int a = v >= 1 ? store.ReadLocalBarsInRange(s, bars.data(), std::min(v + 6, cap), 0,
                                                      m_nEndDate, 4, 1)
                         : 0;
    // The whole buffer is adjusted, including the bars before the interval, so that the base price
    // and the end price are on the same scale.
    if (a >= 1 && ReportFqMode() != 0)
      store.AdjustBarsForRights(s, bars.data(), 0, a - 1, a, ReportFqMode(), 4, FALSE);
    double shares = s->fLTAG;
    // For this market the share count comes from the live quote; if no quote can be had, fLTAG
    // stays in use.
    if (g_DZVerType == 1 && s->nMarket == 51) {
      CurrQuote q{};
      if (store.GetCurrQuote(s, &q, nullptr, nullptr)) {
        int32_t raw = 0;
        // Reads a 32-bit integer at byte 56 of the quote, so it depends on the layout of
        // CurrQuote. memcpy avoids alignment and aliasing trouble. A raw 25000 becomes 2.5.
        std::memcpy(&raw, reinterpret_cast<const char*>(&q) + 56, sizeof raw);
        shares = raw * 0.0001;
      }
    }
    // Row r belongs to list position r, and the sorting and painting look it up by that position,
    // not by the displayed row.
    ComputeIntervalRow(s, bars.data(), a, v, m_nBgnDate, m_nEndDate,
                       s->nMarket != 0 ? shTotal : szTotal, shares, &m_Rows[r]);
  }
  return r;
}

void CIntervalAnalyGrid::Calculate() {
  // The row loop itself knows nothing of the window; it only sees the step callback passed to it.
  CalculateWithProgress([this](const RowStep& step) { return CalculateRows(step); });
}

// ---- Sorting ------------------------------------------------------------------------------------

double CIntervalAnalyGrid::SortValue(int listPos, int dataCol) const {
  // Code and name, data columns 0 and 1, have no cell, so they must not reach the subtraction
  // below.
  if (listPos < 0 || listPos >= kGridUnitMaxRows || dataCol < 2) return kIntervalNoValue;
  const IntervalCell& c = m_Rows[listPos].cells[dataCol - 2];
  // The two-line columns rank on their percentage.
  return dataCol == 6 || dataCol == 7 ? c.value2 : c.value;
}

void CIntervalAnalyGrid::SortOn(int displayCol, int descending) {
  sortColumn = displayCol;
  sortDescending = descending;
  Sort();
}

// Fills rows, the displayed order, in one of three ways according to the data column behind
// sortColumn. listItems is left alone because m_Rows runs parallel to it.
void CIntervalAnalyGrid::Sort() {
  const int n = rowCount;
  if (n <= 0) return;
  const int d = DataColumn(sortColumn);
  if (d == 0) {
    // The code column orders by the security index itself, starting from a fresh copy of the list.
    std::copy(listItems, listItems + n, rows);
    std::sort(rows, rows + n);
    if (sortDescending) std::reverse(rows, rows + n);
    return;
  }
  if (d == 1) {
    SortByName();
    return;
  }
  // Figures: rows without a value go last in both directions.
  SortFigures([&](int pos) { return SortValue(pos, d); }, [](double v) { return IsIntervalNoValue(v); });
}

// ---- Painting -----------------------------------------------------------------------------------

void CIntervalAnalyGrid::CalcMetrics(CDC* dc) {
  // Comes first, as every height below is derived from textHeight. A textHeight of 16 gives a base
  // row of 20, a header of 48 and rows of 30, the extra half making room for the two-line cells.
  MeasureText(dc);
  baseRowHeight = textHeight + 4;
  headerHeight = 2 * textHeight + 16;
  rowHeight = static_cast<int>(1.5 * baseRowHeight);
}

void CIntervalAnalyGrid::PaintTitle(CDC* dc, int width) {
  const COLORREF title = Slot(kSlotBigTitle), label = Slot(kSlotAxisText),
                 value = Slot(kSlotGridOther);
  char market[64] = {};
  GetCategoryName(market, sizeof market, listType, listCode);
  // FormatDateWeek writes one shared buffer: each date is copied before the next call.
  const std::string from = FormatDateWeek(m_nBgnDate);
  const std::string to = FormatDateWeek(m_nEndDate);
  const std::string titleText = std::string("区间分析--") + KindName(m_nKind);
  const std::string range = from + " - " + to;
  // The entries only point into titleText, range and market, so those must stay alive until the
  // loop has drawn them.
  const struct {
    const char* text;
    COLORREF color;
  } parts[] = {{titleText.c_str(), title}, {" 市场:", label}, {market, value},
               {" 区间:", label},          {range.c_str(), value}};
  int x = numColWidth + 4;
  const int y = (colHeaderHeight - textHeight) / 2;
  for (const auto& p : parts) {
    // Each part moves x on by its drawn width, which places the next one directly behind it.
    x += g_DrawToolkit.TextOutF(dc, x, y, p.color, "%s", ToTradStr(p.text)).cx;
    if (exportFile) ExportCell(ToTradStr(p.text));
  }
  if (exportFile) ExportEndLine();
  // Drawn after the export line has been closed, so the adjustment label appears on screen only.
  if (ReportFqMode() == 1 || ReportFqMode() == 2)
    x += g_DrawToolkit.TextOutF(dc, x + 8, y, label, "%s",
                                ToTradStr(ReportFqMode() == 1 ? "前复权" : "后复权")).cx + 8;
  // Emptied on every paint, so that the rectangle of an earlier category does not go on taking
  // clicks.
  m_rcBlockLink = CRect();
  if (listType == 18) {
    const CSize s = g_DrawToolkit.TextOutF(dc, x + 8, y, Slot(kSlotGridName), "%s", ToTradStr("板块分类∨"));
    m_rcBlockLink = CRect(x + 8, y, x + 8 + s.cx, y + s.cy);
    x += s.cx + 8;
  }
  // The hint sits 12 character widths from the right edge, but at least 16 pixels behind the text
  // before it. With a width of 800 and a charWidth of 8 that is x = 704.
  g_DrawToolkit.TextOutF(dc, std::max(x + 16, width - 12 * charWidth / 2 * 2), y, label, "%s",
                         ToTradStr("点右键操作"));
}

void CIntervalAnalyGrid::PaintHeader(CDC* dc) {
  // The column titles fill the lowest baseRowHeight pixels of the header; OnLButtonDown passes the
  // same top edge to its hit test.
  const int top = headerHeight - baseRowHeight;
  const int y = top + (baseRowHeight - textHeight) / 2;
  for (int col = 0; col < kQjDataCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    // An export writes every column, also those scrolled away.
    if ((w < 1 || x >= gridRect.Width()) && !exportFile) continue;
    const std::string title = ShownReportTitle(kDataCols[DataColumn(col)].title);
    const bool sorted = col == sortColumn;
    // Right-aligned titles give up half a character at the right, where the arrow is drawn.
    const int arrow = sorted ? charWidth / 2 : 0;
    if (col < fixedCols) {
      g_DrawToolkit.TextOutF(dc, x + 10, y, Slot(kSlotGridHeader), "%s", ToTradStr(title.c_str()));
    } else {
      g_DrawToolkit.TextOutAlignF(dc, x, y, Slot(kSlotGridHeader), w - 3 - arrow, "%s",
                                  ToTradStr(title.c_str()));
    }
    if (sorted) {
      CFont* f = g_DrawToolkit.SelectFont(dc, 4);
      const std::string shown = ToTradStr(title.c_str());
      // In a fixed column the arrow follows the left-aligned title. Elsewhere it takes the
      // reserved gap: x = 100, w = 72 and an arrow of 8 put it at 161.
      const int ax = col < fixedCols ? x + 10 + dc->GetTextExtent(shown.c_str(),
                                                              static_cast<int>(shown.size())).cx
                                     : x + w - 3 - arrow;
      g_DrawToolkit.TextOutF(dc, ax, y, Slot(kSlotSortArrow), "%s", ToTradStr(sortDescending ? "↓" : "↑"));
      g_DrawToolkit.RestoreFont(dc, f);
    }
    if (exportFile) ExportCell(ToTradStr(title.c_str()));
  }
  if (exportFile) ExportEndLine();
}

// Draws one cell and, during an export, writes exactly one export cell on each path, so the
// exported columns stay aligned. The change and amplitude columns have two lines; the others show
// a marker, a formatted volume or amount, or a plain number.
void CIntervalAnalyGrid::DrawFigure(CDC* dc, int rowInPage, int col, int dataCol,
                                    const IntervalStatRow& figures, int decimals) {
  const IntervalCell& c = figures.cells[dataCol - 2];
  const bool twoLines = dataCol == 6 || dataCol == 7;
  if (twoLines) {
    if (!IsIntervalNoValue(c.value))
      DrawCellNumber(dc, rowInPage, col, 1, static_cast<float>(c.value), decimals,
                     Slot(kSlotGridOther), 0, 0);
    const bool pct = !IsIntervalNoValue(c.value2);
    if (pct) {
      // The change is coloured by comparing its percentage with 0; the amplitude has no direction
      // and keeps the neutral colour.
      const COLORREF color = dataCol == 6 ? GetPriceColor(static_cast<float>(c.value2), 0, 1, 2)
                                          : Slot(kSlotGridOther);
      char text[40];
      std::snprintf(text, sizeof text, "%.2f%%", c.value2);
      DrawCellText(dc, rowInPage, col, 2, text, color, 0, FALSE, nullptr);
    }
    // Only the percentage is exported, without its sign; a missing one still writes an empty cell.
    if (exportFile)
      ExportCell(pct ? FloatToStr(static_cast<float>(c.value2), 2).GetString() : "");
    return;
  }
  if (IsIntervalNoValue(c.value)) {
    DrawCellText(dc, rowInPage, col, 0, "--  ", Slot(kSlotGridOther), 0, FALSE, nullptr);
    if (exportFile) ExportCell("--  ");
    return;
  }
  // Stays empty for the plain kind, which is how such a figure reaches the number drawing at the
  // end.
  std::string text;
  COLORREF color = Slot(kSlotGridOther);
  if (c.kind == 2) {
    text = FormatAmount7(c.value);
    color = Slot(kSlotGridVolume);
  } else if (c.kind == 3) {
    text = FormatAmount6(c.value);
    color = Slot(kSlotGridVolume);
  }
  if (!text.empty()) {
    DrawCellText(dc, rowInPage, col, 0, text.c_str(), color, 0, FALSE, nullptr);
    if (exportFile) ExportCell(text.c_str());
    return;
  }
  DrawCellNumber(dc, rowInPage, col, 0, static_cast<float>(c.value), decimals, color, 0, 0);
  if (exportFile) ExportCell(FloatToStr(static_cast<float>(c.value), decimals).GetString());
}

void CIntervalAnalyGrid::PaintRow(CDC* dc, int rowInPage, int row) {
  const int index = rows[row];
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  // The displayed row is traced back to its list position, because m_Rows is not reordered by
  // sorting.
  const int pos = FindListPos(row);
  // Leaves before any cell is written, so such a row adds no line to an export.
  if (!s || pos < 0) return;
  CurrQuote q{};
  g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
  const int decimals = GetPriceDecimals(s);
  if (numColWidth > 3) {
    CRect rc(0, headerHeight + rowInPage * rowHeight, numColWidth,
             headerHeight + (rowInPage + 1) * rowHeight);
    g_DrawToolkit.DrawTextF(dc, &rc, Slot(kSlotAxisText), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            "%4d", row + 1);
  }
  for (int col = 0; col < kQjDataCols; ++col) {
    const int d = DataColumn(col);
    int w = 0;
    GetColumnPos(col, &w);
    // As in the header, an export includes columns that are hidden, which keeps titles and cells
    // in step.
    if (w < 1 && !exportFile) continue;
    if (d == 0) {
      char code[32] = {};
      GetStockCodeText(code, sizeof code, s);
      DrawCellText(dc, rowInPage, col, 0, code, Slot(kSlotGridOther), 1, TRUE, nullptr);
      if (exportFile) {
        // For Excel the code is written as a formula such as ="000001"; as a bare number it would
        // lose its leading zeros.
        const std::string cell = exportExcel ? std::string("=\"") + code + "\"" : code;
        ExportCell(cell.c_str());
      }
    } else if (d == 1) {
      char name[64] = {};
      GetStockName(name, sizeof name, s);
      const COLORREF color = GetGpBlockColor(s, Slot(kSlotGridName), listType);
      DrawCellText(dc, rowInPage, col, 0, name, color, 1, TRUE, s);
      if (exportFile) ExportCell(name);
    } else {
      DrawFigure(dc, rowInPage, col, d, m_Rows[pos], decimals);
    }
  }
  if (exportFile) ExportEndLine();
}

// The order is what keeps the text readable: grid lines and the column highlight are filled first,
// then header and rows are drawn over them.
void CIntervalAnalyGrid::Paint(CDC* target) {
  PaintFrame(target, [&](CDC* mem, int w, int h) {
    PaintTitle(mem, w);
    PaintRowLines(mem, w, h);
    const COLORREF line = Slot(kSlotGridLine);
    // A scheme whose line colour equals the background has no visible lines, so the filling is
    // skipped.
    if (line != Slot(kSlotGridBack)) {
      for (int col = 0; col < kQjDataCols; ++col) {
        int cw = 0;
        const int cx = GetColumnPos(col, &cw);
        // The line takes the column's last pixel; a column that reaches the right edge gets none.
        if (cw > 0 && cx + cw < w) mem->FillSolidRect(cx + cw - 1, colHeaderHeight, 1, h, line);
      }
    }
    if (UserSettings.VerticalSelLine && rowCount > 0) {
      int cw = 0;
      const int cx = GetColumnPos(sortColumn, &cw);
      if (cw > 0)
        mem->FillSolidRect(cx, headerHeight, cw, std::min(h, rowsToDraw * rowHeight),
                           Slot(kSlotHighlightBack));
    }
    PaintHeader(mem);
    ForEachPaintedRow([&](int rowInPage, int row) { PaintRow(mem, rowInPage, row); });
  });
}

// ---- Clicks -------------------------------------------------------------------------------------

void CIntervalAnalyGrid::OnLButtonDown(CDC* dc, CPoint p) {
  // The category link in the title is tested first; a press it takes must not also sort or select
  // a row.
  if (TakeBlockLinkPress(p)) return;
  const int col = HeaderColumnAt(p, headerHeight - baseRowHeight);
  if (col >= 0) {
    if (col != sortColumn) {
      // A newly chosen column starts with the largest value on top, except the code column, which
      // starts ascending.
      SortOn(col, DataColumn(col) == 0 ? 0 : 1);
    } else if (DataColumn(col) != 0) {
      // A second click reverses the order. The code column does not reverse and leaves the view
      // where it was.
      SortOn(col, sortDescending ? 0 : 1);
    } else {
      return;
    }
    // The old positions mean nothing in the new order, so the view returns to the first row.
    topRow = curRow = 0;
    Repaint();
    return;
  }
  ClickRow(dc, p.x, p.y, FALSE);
}

void CIntervalAnalyGrid::OnRButtonDown(CDC* dc, CPoint p) {
  ClickRow(dc, p.x, p.y, TRUE);
  // The report view then pops menu 340, sub-menu 2 ("<QJ_REPORT>"), for the main window.
}
