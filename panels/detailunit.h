// CDP_UNIT, the detail panel (unit type 6): the day's price limits, industry, market values and
// the host's pivot levels of a home-market stock, or the Stock Connect quota use and the market
// statistics of an index.
#pragma once

#include "panels/markettotals.h"
#include "panels/panelpic.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"

class CDP_UNIT : public CUnitBase {
 public:
  explicit CDP_UNIT(const UnitCreateInfo* info);

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Refresh(BOOL decode, BOOL request);
  // The home-market page in unit coordinates (nothing for an extended security).
  void LayoutHomePage(PanelPicture* pic) const;

  CurrQuote quote = {};
  ExtQuoteInfo extQuote = {};
  MarketTotals marketTotals = {};
  float upLimitPrice = 0;
  float downLimitPrice = 0;

 private:
  void Paint(WPARAM wParam, LPARAM lParam);
};

// The detail figures that answer 1322 keeps in the security record.
struct DetailFigures {
  float cdp, nh, nl, ah, al;
  short longShort;
  float balance, stop, target;
};
DetailFigures ReadDetailFigures(const StockInfo* s);
