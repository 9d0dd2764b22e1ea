// MINIHQ_UNIT, the mini quote units: type 33 a one-line quote (name, price, change percent, an
// arrow and the change), type 34 a small two-part block (name and code, previous close, open and
// turnover, the price with its change and change percent), for narrow strips beside charts.
#pragma once

#include "records/stockrecs.h"
#include "units/unitbase.h"

class CDC;

// The turnover percent of the two-part unit: for a Hong Kong security with its share count (the
// finance figure at byte 156) above 0.01 the volume over (count x 100); else, with circulating
// shares above 1 and a code other than "399001", volume x lot over (shares x 100); 0 otherwise.
double MiniHqTurnover(const StockInfo& s, const CurrQuote& q);
// The arrow of a change: "▲" up, "▼" down, "  " within 0.0001.
const char* MiniHqArrow(double change, int* slot);

class MINIHQ_UNIT : public CUnitBase {
 public:
  MINIHQ_UNIT(const UnitCreateInfo* info, int twoPart);

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override {}
  void PaintTo(CDC* dc);

  CurrQuote m_quote = {};
  int m_bAnswered = 0;
  int m_bTwoPart = 0;

 private:
  void Refresh(bool answer, bool request);
  void Paint();
  void DrawOneLine(CDC* dc);
  void DrawTwoPart(CDC* dc);
};
