// The option library's inputs for an option the formula engine names: contract terms, option and
// underlying prices, years to expiry, the market flag and the model, from the store and settings.
#pragma once

#include "options/contracts/optionterms.h"
#include "records/stockrecs.h"

struct CalcOptionInputs {
  OptionContractTerms terms{};
  float optionPrice = 0;   // last price, else the previous close
  float underPrice = 0;    // the same for the underlying; 0 without one
  float volatility = 0;    // the contract's own figure (extended quote record), a fraction
  float years = 0;         // to expiry from ServerDate, as the option figures count it
  float rate = 0;          // the risk-free rate setting, a fraction
  int futures = 0;         // the library's market flag: 0 for options on stocks, funds, indices
  short model = 0;         // 1 for market 32, else the greeks-mode setting
};

// The last price, else the previous close when the last is not above 0.00009; 0 without a quote.
float CalcQuotePrice(const StockInfo* s);
// Years from `from` (yyyymmdd) to the expiry: (days + 1) / 365, 0 for an expiry not after
// 20100101 or one already passed.
float CalcOptionYears(LONG from, LONG expiry);
// False for a security that is no option (class 12 or market 32) or has no extended record.
bool GetCalcOptionInputs(const StockInfo* option, CalcOptionInputs* out);
// Siltor_Index over the inputs; null outputs are not wanted.
int CalcOptionFigures(const CalcOptionInputs& in, float* price, float* delta, float* gamma,
                      float* theta, float* vega, float* rho, float* impliedVol);
