// The terms of a 510050 option of market 8 as the options tests and benchmarks define it: product
// and underlying 510050 of market 1, ratio 1, unit 10000, European, expiring on the 25th.
#pragma once

#include <cstdio>
#include <cstring>

#include "options/contracts/optionterms.h"

inline OptionContractTerms MakeEtfOptionTerms(char callPut, float strike, int yymm, char series = 'M') {
  OptionContractTerms t;
  std::memset(&t, 0, sizeof t);
  std::snprintf(t.productCode, sizeof t.productCode, "510050");
  std::snprintf(t.productName, sizeof t.productName, "50ETF");
  t.underMarket = 1;
  std::snprintf(t.underCode, sizeof t.underCode, "510050");
  t.expiryMonth = yymm;
  t.series = series;
  t.ratio = 1;
  t.strike = strike;
  t.expiryDate = 20000000 + yymm * 100 + 25;
  t.exerciseStyle = 'E';
  t.callPut = callPut;
  t.listingStatus = 'E';
  t.contractUnit = 10000;
  return t;
}
