// CReportGrid, what the report grids of the report-analysis view share on CGridUnit: the unit
// messages, the tab bar of the grid-tab list, the column positions by width, the caption, the
// figure sort with the unvalued rows last, and the painting frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "grid/units/gridunit.h"
#include "records/barrecord.h"

class CReportGrid : public CGridUnit {
 public:
  CReportGrid(int fixedCols, int dataCols, const UnitCreateInfo* info);

  // 15 repaints the host; 6041 refills the tab bar and lays the unit out again.
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void FillTabBar(int param) override;
  // The extended-market tabs only while the extended link is used.
  BOOL IsTabShown(const GridTabItem& tab) const override;
  int GetColumnPos(int col, int* width) override;
  // The list and its name; then the caption.
  void SetCategory(int code, int type) override;
  // The caption "报表分析-" with the list's name, a repaint and the look.
  void Activate();

 protected:
  // A press on the "板块分类∨" link (m_rcBlockLink, unit coordinates) shows the sector-index
  // classes (commands 2330..2334) below it to the host view; true when the press was on it.
  bool TakeBlockLinkPress(CPoint p);
  // Width of a display column in pixels.
  virtual int ColumnWidth(int col) const = 0;
  virtual void CalcMetrics(CDC* dc) = 0;
  // What the metrics share, from the extent of "试": the character unit (width + 2), the text
  // height, the row-number column (2.2 units, none with "NoXHCol") and the title band.
  void MeasureText(CDC* dc);
  // Sorts `rows` on the figure of each list position: descending or ascending, the positions
  // whose figure has no value after the others in both directions.
  void SortFigures(const std::function<double(int listPos)>& value,
                   const std::function<bool(double)>& noValue);
  // A calculation over the list positions that asks `step` (position, security) before each
  // fifth position and stops when it answers true.
  using RowStep = std::function<bool(int pos, const StockInfo* s)>;
  // Runs it inside the modal progress window (its text the security's name, cancel stops it),
  // with g_bBusyCalc set meanwhile.
  void CalculateWithProgress(const std::function<int(const RowStep& step)>& calc);
  // The memory picture of the grid: metrics, background, visible columns and page rows, the
  // title band; `body` draws the rest when the grid is large enough; then the copy, the cursor
  // and the marks.
  void PaintFrame(CDC* target, const std::function<void(CDC* mem, int width, int height)>& body);
  // The data column under a point of the header band from `bandTop` (unit coordinates) to the
  // header's end; -1 outside.
  int HeaderColumnAt(CPoint p, int bandTop);
  // Sorts `rows` by the securities' names, descending reversed.
  void SortByName();
  // The row number, code and name cells of a row at `top` (and their export cells).
  void PaintRowLead(CDC* dc, int rowInPage, int row, int top, const StockInfo* s, COLORREF codeColor);
  // The lines under the rows shown (all rows in an export), unless they would not show.
  void PaintRowLines(CDC* mem, int width, int height);
  // Each row shown, or every row in an export: (row in page, row).
  void ForEachPaintedRow(const std::function<void(int rowInPage, int row)>& paint);

  int m_nDataCols;
 public:
  CRect m_rcBlockLink;   // the "板块分类∨" link; empty when not drawn
};

// The security's local day bars with today's; empty without a security or a store.
std::vector<BarRecord> ReadReportDayBars(const StockInfo* s);
// A column title with "%%" shown as "%".
std::string ShownReportTitle(const char* title);
// The first of the `count` reference bars dated on or after the start (the first bar for an
// earlier start, the last for a later one); `count` must be at least 1.
LONG SnapToTradingDay(const BarRecord* ref, int count, LONG start);
