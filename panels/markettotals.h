// MarketTotals and CalcMarketTotals: share capital, market values and the A shares' average
// valuation ratios of the Shenzhen and Shanghai A and B shares, for one exchange or both.
#pragma once

class CHqDataMgr;

// Seven 32-bit floats, in this order.
struct MarketTotals {
  float totalShares;        // 10^4 shares: A shares without H and B shares, B shares circulating
  float totalFloatShares;   // 10^4 shares
  float abMarketValue;      // yuan
  float floatMarketValue;   // yuan
  float avgPE;
  float avgPB;
  float avgROE;             // fraction (0.12 is 12 %)
};
static_assert(sizeof(MarketTotals) == 28, "MarketTotals is seven floats");

// scope 0 Shenzhen, 1 Shanghai, any other value both; the store's securities (null: the program's
// store) and the rates of user.ini [RATE].
void CalcMarketTotals(int scope, MarketTotals* out, const CHqDataMgr* store = nullptr);
