// CHisIndexSortGrid, the history indicator sort "历史行情.指标排序": every security of a list
// ranked by the values up to four technical indicators had on one trading day, beside that day's
// change, close, volume and amount; computed on three workers behind the progress window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "grid/report/hissortcalc.h"
#include "grid/report/reportgrid.h"

// The indicators in use (their count is the setting "IndexSortNum", their names "ZBSort%02d");
// edited by the indicator dialog at position g_nSortIndexEditPos.
extern SortIndexItem g_SortIndexes[kHisSortIndicators];
extern int g_nSortIndexEditPos;

class CHisIndexSortGrid : public CReportGrid {
 public:
  explicit CHisIndexSortGrid(const UnitCreateInfo* info = nullptr);
  ~CHisIndexSortGrid() override;

  void SetCategory(int code, int type) override;

  // fast: the snapshots count as due after 10 s instead of 600 s (F8, the dynamic pool).
  void Recalculate(int fast);
  // direction 1 the next trading day, 2 the previous.
  void StepTradeDay(int direction);
  // direction 0: the chosen date, which must be a local trading day; else StepTradeDay.
  void SetTradeDay(int direction, LONG date);
  // Removes the last indicator while more than one is in use, and recalculates.
  BOOL RemoveLastIndicator();
  void Sort();
  void Paint(CDC* dc);
  void OnLButtonDown(CDC* dc, CPoint point);
  void OnRButtonDown(CDC* dc, CPoint point);

  // The job list of the list positions and the calculation over it, on `workers` threads; the
  // hook, when set, is called on the UI thread while the workers run (tests let answers arrive
  // there). The rows not reached by a cancel have no value.
  void Calculate(int fast);
  std::function<void()> whileRunning;
  int workers = 3;

  const HisSortRow& Figures(int listPos) const { return m_Rows[listPos]; }
  const std::string& ColumnTitle(int col) const { return m_Titles[static_cast<size_t>(col)]; }
  int OutputCount() const { return m_nDataCols - 6; }
  // Names of indicators the engine does not know, dropped at construction.
  const std::vector<std::string>& Dropped() const { return m_Dropped; }
  double GetSortValue(int col, int listPos) const;

  // ---- Members in their declared order.
  HisSortRow m_Rows[kGridUnitMaxRows];
  std::vector<BarRecord> m_Dates;
  BOOL m_bHasExtItems = FALSE;
  LONG m_nDate = -1;
  const tag_INDEXINFO* m_pFirstIndexInfo = nullptr;
  BOOL m_bNeedStatData = FALSE;
  BOOL m_bBusy = FALSE;

 protected:
  void CalcMetrics(CDC* dc) override;
  int ColumnWidth(int col) const override;

 private:
  void ReadDates();
  void PaintTitle(CDC* dc, int width);
  void PaintHeader(CDC* dc);
  void PaintRow(CDC* dc, int rowInPage, int row);
  std::string IndicatorText(int i) const;

  std::vector<std::string> m_Titles;
  std::vector<std::string> m_Dropped;
  HisSortPlan m_Plan;
  BOOL m_bDroppedShown = FALSE;
};

// Texts of the report view's messages.
constexpr const char* kHisNoDataText = "没有可用的数据,请下载数据!";
constexpr const char* kHisNoDayText = "本地无此日的数据(可能没有下载数据或此日非交易日)!";
