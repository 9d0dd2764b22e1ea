// FormatGridCell: one grid cell's display text, second text, colour, alignment and number, from
// the column id and the security's records.
#pragma once

#include "grid/columns/celldata.h"
#include "platform/win/wintypes.h"

class CHqGrid;

struct CellStyle {
  int emphasis = 0;
  int align = 2;         // 2 right, 0 left
  COLORREF color = 0;
  int decimals = 2;
};

struct CellOut {
  CellStyle style;
  char text[96];         // display text (code page 950); "--  " for no value
  char text2[96];        // the full number (export and hints); empty: the text
  float number = 0;      // the figure shown
  float number2 = 0;     // the bar scale of the order-size columns
  bool IsNoValue() const;
};

// other: the other listing's records for the dual-listing lists (null otherwise). A column id of
// 338 or more, or no security, leaves "--  ".
void FormatGridCell(const CHqGrid& grid, int id, const CellData& d, const CellData* other,
                    int decimals, CellOut* out);
// The report-period mark of the finance record ("㈠" to "㈣" for 3, 6, 9, 12 months), GB.
const char* ReportPeriodMark(const StockInfo* s);
