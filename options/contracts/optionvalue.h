// The value figures and greeks of an option contract from the data store: intrinsic and time
// value, premium, leverage, moneyness, break-even, and the theoretical price, greeks and implied
// volatility through the option library, with their 20-second cache.
#pragma once

#include "records/stockrecs.h"

// Null outputs are skipped; every given output is first set to 0, and stays 0 when the security
// is not an option (nor of market 32), has no extended information or underlying, or has no
// price (the last price, else the previous close, not above 0.00009).
void CalcQQValueInfo(const StockInfo* option, const CurrQuote* quote, const ExtQuoteInfo* extQuote,
                     float* intrinsic, float* timeValue, float* premiumPct, float* leverage,
                     float* moneynessPct, float* breakEven, float* distancePct);
// The implied volatility is a fraction. A figure computed less than 20 seconds ago is taken from
// the contract's cache; the others are computed and cached. Nothing is computed when any of the
// first three is null.
void CalcQQGreeks(const StockInfo* option, const CurrQuote* quote, const ExtQuoteInfo* extQuote,
                  float* price, float* delta, float* gamma, float* theta, float* vega, float* rho,
                  float* impliedVol);
// The implied volatility (a fraction) of the option price against the underlying price; 0 when
// the security does not qualify, has no extended information or the price admits none.
float CalcQQImpliedVol(const StockInfo* option, const ExtQuoteInfo* extQuote, float underlyingPrice,
                       float optionPrice);

// The years to expiry the figures use: (days from ServerDate to the expiry date + 1) / 365, 0
// for an unknown expiry date or one already passed.
float OptionYears(int expiryDate);
// The clock of the figure cache: monotonic seconds. Replaceable (a test's clock); null restores
// the steady clock.
using OptionClockFn = long long (*)();
void SetOptionFigureClock(OptionClockFn fn);
