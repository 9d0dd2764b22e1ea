// The option screening: contracts of the ticked products and months that pass the liquidity,
// at-the-money, moneyness and premium conditions.
#pragma once

#include <vector>

#include "datastore/basedata/extralists.h"
#include "platform/win/wintypes.h"

constexpr int kFilterResultCapacity = 100000;

struct QQFilterSettings {
  BOOL stockOptions = TRUE, futuresOptions = TRUE;
  int monthRange = 0;                 // 0 all months, 1 the first month, 2 the near three months
  BOOL calls = TRUE, puts = TRUE;
  BOOL atmOn = FALSE;
  int atmRows = 5;                    // rows each side of the at-the-money row
  BOOL volRankOn = FALSE, oiRankOn = FALSE;
  int volRank = 10, oiRank = 10;      // top N by volume and by open interest
  BOOL volPctOn = FALSE, oiPctOn = FALSE;
  float volPct = 10, oiPct = 10;      // % of the underlying's volume and open interest
  BOOL moneyOn = FALSE, premiumOn = FALSE;
  float moneyLo = 0, moneyHi = 50, premiumLo = 0, premiumHi = 50;
};

// The product filter of the two product boxes: both on or both off all products; only stock
// options underlying markets 0 and 1; only futures options the other markets.
bool FilterTakesProduct(const FuturesProduct& p, BOOL stockOptions, BOOL futuresOptions);
// Month m of the product is in the range: all months; the first month; the months from the
// current one (m0 = year × 12 + month) to three ahead, standard series only, not expired (an
// expiry date before today's, yyyymmdd).
bool FilterTakesMonth(const FuturesProduct& p, int m, int range, int m0, LONG today);
// The N-th largest value, 0 when there are fewer than N.
DWORD NthLargest(std::vector<DWORD> values, int n);

// The screening over the ticked product positions of the product table, in table order; at most
// kFilterResultCapacity security indices.
std::vector<int> RunOptionFilter(const QQFilterSettings& s, const std::vector<int>& products, int m0,
                                 LONG today);
