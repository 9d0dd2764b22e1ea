// WTFB_UNIT, the order distribution unit (unit type 46): the ten-level book spread over the day's
// price range, the resting sells as a bulge above the best ask and the resting buys below the best
// bid, shaped by each side's average price and sized by its total volume, with the buy ratio.
#pragma once

#include "panels/hq10book.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"

class CDC;

// The chart of a book over [lower, upper] on a unit of w x h. With no range (no limits) only the
// frame lines are drawn (drawn false).
struct WtfbChart {
  bool drawn = false;
  double askY = 0, bidY = 0, avgAskY = 0, avgBidY = 0;
  double sellFactor = 0, buyFactor = 0;     // shape factors, 0 for an empty side
  double sellDensity = 0, buyDensity = 0;   // volume per pixel of the side's span (0: empty span)
  double sellWidth = 0, buyWidth = 0;       // the bulges' widths (0: no bulge)
  double bandTop = 0, bandBottom = 0;       // the depth band over the left third
  double prevCloseY = 0;
  double buyRatio = -1;                     // percent; -1 without volume
};
WtfbChart ComputeWtfbChart(const TenLevelBook& book, double upper, double lower, int w, int h);

class WTFB_UNIT : public CUnitBase {
 public:
  explicit WTFB_UNIT(const UnitCreateInfo* info);

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDeactivate() override {}
  void PaintTo(CDC* dc);
  // Whether the chart applies to the security and the user's rights (else the frame only).
  bool ChartApplies() const;
  WtfbChart Chart() const;

  CurrQuote m_quote = {};
  BookLevels6to10 m_book = {};
  float m_fUpper = 0, m_fLower = 0;
  int m_bDataArrived = 0;

 private:
  void Load(bool answer, bool request);
  void ReadStore();
  void Paint();
};
