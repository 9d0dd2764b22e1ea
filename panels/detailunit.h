// CDP_UNIT, the detail panel (unit type 6): the day's price limits, industry, market values and
// the host's pivot levels of a home-market stock, or the Stock Connect quota use and the market
// statistics of an index.
#pragma once

#include <cstdarg>

#include "datastore/classify/names.h"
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

// The page the panel draws for a security: the first that applies.
enum DetailPage {
  kDetailHomePage, kDetailHongKongPage, kDetailUsCompanyPage, kDetailFuturesPage, kDetailFuturesOptionPage,
  kDetailOptionPage,
};
int DetailPageOf(const StockInfo* s);

// The rows of a contract page for the label-and-value list; the texts live in the page (labels
// and texts are drawn as they are, not as formats).
struct OptionDetailPage {
  static constexpr int kMaxItems = 64, kMaxTexts = 24;
  LabelValueItem items[kMaxItems] = {};
  int count = 0;
  char text[kMaxTexts][64] = {};
  int texts = 0;
  void Row(const char* label, int kind);
  void Float(const char* label, int kind, float v);
  void Int(const char* label, int kind, LONG v);
  void Text(const char* label, int kind, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
  void Separator();
};
// The page of an option (type 12), or with futuresOption of a futures option (markets 4 to 7):
// terms, value figures, historical and implied volatility and the calculator's greeks. FALSE
// when the store has no extended record of the security.
BOOL BuildOptionDetailPage(const StockInfo* s, BOOL futuresOption, OptionDetailPage* page);
// The futures page (futures outside markets 50 to 53): multiplier, quote unit, price step, margin,
// the limits with their distance from the unit's previous close, expiry and its rule, the refresh
// time. FALSE without the extended record.
BOOL BuildFuturesDetailPage(const StockInfo* s, float prevClose, OptionDetailPage* page);
// The Hong Kong page (type 2) from the unit's quote: warrants of market 32 with their terms and
// figures, other markets the quote rows, markets 31, 48 and 71 the finance rows (with hkQuotes,
// the Hong Kong quote right of the edition, the user or the host, the quote rows before them).
BOOL BuildHongKongDetailPage(const StockInfo* s, const CurrQuote& q, bool hkQuotes, OptionDetailPage* page);
// The US company page (market 74): the finance rows with the total shares.
BOOL BuildUsCompanyDetailPage(const StockInfo* s, OptionDetailPage* page);
