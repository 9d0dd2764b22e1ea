// CalcMarketTotals: one pass over the store's Shenzhen and Shanghai securities.
#include "panels/markettotals.h"

#include "app/settings/usersettings.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"

// Walks the store's securities once, keeps the A and B shares of the chosen exchange, and adds up
// share counts and values in doubles that become floats only at the end. The ratios rest on a
// narrower set: A shares with a report month count and a price. The result is zeroed before the
// store is looked up, so a missing store leaves zeros.
void CalcMarketTotals(int scope, MarketTotals* out, const CHqDataMgr* store) {
  if (!out) return;
  *out = MarketTotals{};
  if (!store) store = g_pHqDataMgr;
  if (!store) return;
  // Sums in double: a market's values in yuan run past a float's exact range long before the
  // end of the walk.
  double shares = 0, floatShares = 0, value = 0, floatValue = 0;
  double pricedValue = 0, profit = 0, assets = 0;
  const int n = store->GetStockCount(10);
  for (int i = 0; i < n; ++i) {
    const StockInfo* s = store->GetStockByIndex(i);
    if (!s) continue;
    if ((scope == 0 && s->nMarket != 0) || (scope == 1 && s->nMarket != 1)) continue;
    const short cls = GetStockClass(s);
    const bool aShare = cls == kClassSzAShare || cls == kClassSzSmeBoard ||
                        cls == kClassSzGrowthBoard || cls == kClassShAShare;
    const bool bShare = cls == kClassSzBShare || cls == kClassShBShare;
    if (!aShare && !bShare) continue;
    CurrQuote q{};
    store->GetCurrQuote(s, &q, nullptr, nullptr);
    // Values use the previous close, not the latest price.
    const double p = q.fPrevClose;
    const double total = s->fFinance[kFinZGB];
    const double circulating = s->fLTAG;
    const double count = bShare ? circulating : total - s->fFinance[kFinHG] - s->fFinance[kFinBG];
    shares += count;
    floatShares += circulating;
    double d = p;
    if (cls == kClassShBShare) d = p * UserSettings.USD_RATE;
    else if (cls == kClassSzBShare) d = p * UserSettings.HKD_RATE;
    // Counts are in 10^4 shares, hence the factor: 5,000 at 10 yuan is 5,000 x 10 x 10,000 =
    // 500,000,000 yuan.
    value += count * d * 10000.0;
    floatValue += circulating * d * 10000.0;
    const double months = s->fReportMonths;
    if (aShare && months > 0 && d > 0.0001) {
      pricedValue += total * d * 10000.0;
      // Scales the profit to a full year: 300 earned in 3 months gives 300 x 120,000 / 3 =
      // 12,000,000 yuan, four times the quarter.
      profit += s->fFinance[kFinJLY] * 120000.0 / months;
      assets += s->fFinance[kFinJZC] * 10000.0;
    }
  }
  out->totalShares = (float)shares;
  out->totalFloatShares = (float)floatShares;
  out->abMarketValue = (float)value;
  out->floatMarketValue = (float)floatValue;
  // With a summed loss avgPE keeps its zero, while avgROE below can turn negative.
  if (profit > 0.0001) out->avgPE = (float)(pricedValue / profit);
  if (assets > 0.0001) {
    out->avgPB = (float)(pricedValue / assets);
    out->avgROE = (float)(profit / assets);
  }
}
