// CBlockAnalyGrid, the sector analysis report grid: the sectors of one kind ranked by their
// members' average and weighted change, amount, market share, leader, rising ratio, turnover and
// valuation, for today or over a date range, with the main-force columns where they are served.
#pragma once

#include <memory>
#include <vector>

#include "grid/report/blockcalc.h"
#include "grid/report/reportgrid.h"

constexpr int kBlockDataCols = 13;
constexpr int kBlockKinds = 9;
constexpr int kMaxBlockRows = 1934;
constexpr UINT kMsgBlockQuotes = 4077, kMsgBlockStat3 = 4078, kMsgBlockStat = 4079;

struct BlockListItem {
  char name[50];
  short code;   // 0 my-stocks, 1 condition stocks, 2 + i custom, 400 + region ... 2200 + industry
};

class CBlockAnalyGrid : public CReportGrid {
 public:
  explicit CBlockAnalyGrid(const UnitCreateInfo* info = nullptr);
  ~CBlockAnalyGrid() override;

  void FillTabBar(int param) override;
  void SetHosted(int flag) { m_bHosted = flag; }
  void SetKind(int kind);
  // Today when the start is today or later; else the start snaps to the reference index's trading
  // days and the end is never before it. With flag 0 the local day data are checked first.
  void SetRange(LONG start, LONG end, int flag);
  // Builds the list, sorts and starts the calculation (1: the recalculate command). The build count.
  int Build(int flag);
  // Every row; reason 4079 first brings the main-force statistics to the set periods.
  void Calculate(int reason);
  void OpenSector();
  void Activate();
  void Sort();
  void Paint(CDC* dc);
  void OnLButtonDown(CDC* dc, CPoint point);
  void OnRButtonDown(CDC* dc, CPoint point);
  // The main-force columns are shown: the statistics are served, not hosted, the setting is on.
  bool HasMainForce() const;
  const BlockStatRow& Figures(int pos) const { return m_Rows[pos]; }
  const BlockListItem& Item(int pos) const { return m_Blocks[pos]; }
  int RangeComputed() const { return m_Cache.Computed(); }
  // The long name of a kind (0 for one outside 0..8).
  static const char* KindName(int kind);

  // ---- Members in their declared order.
  LONG m_nBgnDate = 0, m_nEndDate = 0;
  std::vector<BlockStatRow> m_Rows;
  std::vector<BlockListItem> m_Blocks;
  std::vector<BarRecord> m_RefBars;
  int m_nRefBarCount = 0;
  float m_fColWidth[kBlockDataCols] = {};
  int m_bHosted = 0;
  int m_nBuildCount = 0;
  int m_nKind = 0;
  int m_bToday = 1;
  int m_nTitleHeight = 0;

 protected:
  void CalcMetrics(CDC* dc) override;
  int ColumnWidth(int col) const override;

 private:
  void FillList();
  void ResetWidths();
  int LoadRefBars();
  void StartCalculation(int flag);
  // The range figures of one security over the grid's range, through the per-run cache.
  const BlockMemberFigures& RangeFigures(int security);
  int Members(int pos, int* out, int maxCount) const;
  void PaintTitle(CDC* dc, int width);
  void PaintHeader(CDC* dc);
  void PaintRow(CDC* dc, int rowInPage, int row);
  BlockRangeCache m_Cache;
};
