// CIntervalAnalyGrid, the interval analysis report grid: what the securities of one list did
// between two dates, computed from local day bars, ranked by one of four kinds.
#pragma once

#include <functional>
#include <vector>

#include "grid/report/intervalcalc.h"
#include "grid/report/reportgrid.h"
#include "records/barrecord.h"

constexpr int kQjDataCols = 13;
constexpr int kQjKinds = 4;

class CIntervalAnalyGrid : public CReportGrid {
 public:
  explicit CIntervalAnalyGrid(const UnitCreateInfo* info = nullptr);
  ~CIntervalAnalyGrid() override;

  void SetCategory(int code, int type) override;

  void Recalculate();
  // Figures of every row under the progress window; cancelling leaves the rest without value.
  void Calculate();
  // The rows' figures from list position 0 on. Before each fifth position `step` is asked
  // (position, security) and returns true to cancel; the cancel is reported to the user. The
  // number of positions reached.
  int CalculateRows(const std::function<bool(int pos, const StockInfo* s)>& step);
  void Sort();
  void SetKind(int kind);
  // Start and end yyyymmdd; the start snaps to the reference index's trading days.
  void SetInterval(LONG start, LONG end);

  // The whole unit into dc (a memory picture copied in one step); with exportFile set the texts
  // also go to the export lines.
  void Paint(CDC* dc);
  // A left click: the sector-index link, a column title (sorting) or a row.
  void OnLButtonDown(CDC* dc, CPoint point);
  void OnRButtonDown(CDC* dc, CPoint point);

  // Data column shown in a display column under the current kind.
  int DataColumn(int displayCol) const;
  // The figure a data column sorts on; kIntervalNoValue when it has none.
  double SortValue(int listPos, int dataCol) const;
  const IntervalStatRow& Figures(int listPos) const { return m_Rows[listPos]; }
  // The header's sort texts: "涨跌幅度" ... by kind.
  static const char* KindName(int kind);

  // ---- Members in their declared order.
  LONG m_nBgnDate = 0, m_nEndDate = 0;
  std::vector<BarRecord> m_RefBars;   // day bars of the reference index
  int m_nRefBarCount = 0;
  IntervalStatRow m_Rows[kGridUnitMaxRows] = {};
  int m_nKind = 0;

 protected:
  void CalcMetrics(CDC* dc) override;
  int ColumnWidth(int displayCol) const override;

 private:
  void SortOn(int displayCol, int descending);
  void PaintTitle(CDC* dc, int width);
  void PaintHeader(CDC* dc);
  void PaintRow(CDC* dc, int rowInPage, int row);
  void DrawFigure(CDC* dc, int rowInPage, int col, int dataCol, const IntervalStatRow& figures,
                  int decimals);
};
