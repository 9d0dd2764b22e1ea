// CDayReportUnit (日线报表): the day bars of one security as a paged text table, one row a
// trading day, from the K-line requests (day period) or the local day file; made by the composite
// view in place of its tick list after function 502 from a K-line screen.
#pragma once

#include <string>
#include <vector>

#include "records/barrecord.h"
#include "units/unitbase.h"

class CDC;

constexpr int kDayReportBars = 1024;
constexpr int kDayReportBlockWidth = 750;

// Blocks of columns side by side: (width - 4) / 750, at least 1.
int DayReportBlocks(int width);
// Rows of one block: (height - 51) / 21, 0 for lower units.
int DayReportRowsPerBlock(int height);

// The texts of one row: change, change percent and amplitude empty without a reference.
struct DayReportRow {
  std::string date, change, changePct, amplitude, volume, amount, turnover;
};
// Row i of bars for a security of the type byte (3 and 12 take the previous bar's settlement as
// reference when above 0.0001), its price decimals, shares per lot (volumeUnit), tradable shares
// (x 10,000) and the index flag (no turnover).
DayReportRow FormatDayReportRow(const BarRecord* bars, int i, int type, int decimals, float volumeUnit,
                                float tradable, bool index);

class CDayReportUnit : public CUnitBase {
 public:
  explicit CDayReportUnit(const UnitCreateInfo* info);
  ~CDayReportUnit() override;
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Clears the buffer and the counts; from an answer (or the local day file while offline) the
  // bars are read, else the day K-line of the last page is asked. The last row shown is the last
  // bar.
  void LoadBars(BOOL fromAnswer);
  // The paging keys: TRUE when the rows shown changed.
  BOOL PageUp();
  BOOL PageDown();
  int FirstShown() const;
  void Draw(CDC* dc);

  std::vector<BarRecord> m_Bars;     // 1024 bars, zeroed before each load
  int m_nCount = 0, m_nAnswerCount = 0, m_nFirstRow = 0, m_nLastRow = 0, m_nRowsPerPage = 0;
  int m_bAnswered = 0;
  float m_fReference = 0;            // the reference of the first loaded bar

 private:
  void Paint();
};
