// The option inputs of the formula callbacks, read once for the data, information and record
// callbacks, and the option library called over them.
#include "formula/calcoption.h"

#include <algorithm>
#include <cstring>

#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/siltor/siltor.h"
#include "formula/calcstock.h"
#include "formula/datetool.h"

float CalcQuotePrice(const StockInfo* s) {
  CurrQuote q{};
  if (!s || !g_pHqDataMgr || !g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)) return 0;
  return q.fNow > 0.00009f ? q.fNow : q.fPrevClose;
}

float CalcOptionYears(LONG from, LONG expiry) {
  if (expiry <= kUnknownExpiryDate) return 0;
  const LONG a = CDateTool::DateToDays(from, 1), b = CDateTool::DateToDays(expiry, 1);
  if (!a || !b) return 0;
  return std::max(0.0f, static_cast<float>((b - a + 1) * 0.0027397260273972603));
}

bool GetCalcOptionInputs(const StockInfo* option, CalcOptionInputs* out) {
  *out = CalcOptionInputs{};
  if (!option || !g_pHqDataMgr || !(option->nType == 12 || option->nMarket == kHkWarrantMarket))
    return false;
  ExtQuoteInfo extQuote{};
  ExtStockInfo ext{};
  if (!g_pHqDataMgr->GetExtQuote(option, nullptr, nullptr, &extQuote, &ext)) return false;
  GetOptionContractTerms(ext, &out->terms);
  OptionQuoteFields f;
  GetOptionQuoteFields(extQuote, &f);
  out->volatility = f.histVolatility;
  out->optionPrice = CalcQuotePrice(option);
  char underCode[sizeof out->terms.underCode + 1] = {};
  std::memcpy(underCode, out->terms.underCode, sizeof out->terms.underCode);
  out->underPrice = CalcQuotePrice(FindCalcStock(underCode, out->terms.underMarket));
  out->years = CalcOptionYears(ServerDate, out->terms.expiryDate);
  out->rate = UserSettings.NORISK_RATE;
  const int m = option->nMarket;
  // One flag for the figures and the implied volatility: no carry only on futures.
  out->futures = m == 7 || m == 8 || m == 9 || m == kHkWarrantMarket ? 0 : 1;
  out->model = m == kHkWarrantMarket ? 1 : UserSettings.CalcGreeksType;
  return true;
}

int CalcOptionFigures(const CalcOptionInputs& in, float* price, float* delta, float* gamma,
                      float* theta, float* vega, float* rho, float* impliedVol) {
  return Siltor_Index(in.futures, in.terms.exerciseStyle != 'E', in.terms.callPut != 'C',
                      in.terms.ratio, in.underPrice, in.terms.strike, in.years,
                      in.rate, in.volatility, in.optionPrice, price, delta, gamma,
                      theta, vega, rho, impliedVol, in.model);
}
