// The value figures and greeks of an option: the common preparation (price, underlying, the
// underlying price rule), the value formulas, and the greeks through the option library with
// the figure cache in the contract's extended information.
#include "options/contracts/optionvalue.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/settings/usersettings.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/siltor/siltor.h"
#include "extlibs/umbrel/umbrel.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionterms.h"

namespace {

// Turns an option's quote and contract terms into value figures, greeks and implied volatility.
// CalcQQValueInfo and CalcQQGreeks both collect the option price, the underlying price and the
// terms through Prepare; the first then uses plain arithmetic, the second the option library.
// CalcQQGreeks looks in the contract's figure cache first and writes its new results back, so
// callers asking about the same contract share them. CalcQQImpliedVol takes both prices from its
// caller and neither reads nor fills the cache. All three need g_pHqDataMgr and give zeros without
// it.
constexpr int kFreshSeconds = 20;

long long SteadySeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}
OptionClockFn g_clock = nullptr;

// Monotonic seconds split into a period number and a stamp 1 to 65535 within the period (0 is
// the stamp of a figure never computed).
constexpr long long kStampPeriod = 65535;
long long NowSeconds() { return g_clock ? g_clock() : SteadySeconds(); }

// The inputs the value figures and greeks share.
struct Prepared {
  OptionContractTerms t;
  double P = 0;   // option price
  double S = 0;   // underlying price
};

// Fills out only on success, and then P is above 0.00009 while S, strike and ratio are above
// 0.0001, so the callers can divide by them. The option pointer is used unchecked; callers test it
// first.
bool Prepare(const StockInfo* option, const CurrQuote& quote, const ExtQuoteInfo* extQuote,
             const ExtStockInfo& info, Prepared* out) {
  Prepared p;
  GetOptionContractTerms(info, &p.t);
  p.P = quote.fNow > kPricePresent ? quote.fNow : quote.fPrevClose;
  if (!g_pHqDataMgr) return false;
  // A Hong Kong warrant's underlying is its related security (by name or its record's number).
  const StockInfo* under =
      option->nMarket == kHkWarrantMarket
          ? g_pHqDataMgr->GetStockByIndex(GetHkRelatedIndex(option, extQuote))
          : g_pHqDataMgr->FindStockByCodeInMarket(p.t.underCode, p.t.underMarket);
  if (!under) return false;
  if (p.t.strike <= kStrikeTolerance || p.t.ratio <= kStrikeTolerance || p.P <= kPricePresent)
    return false;
  CurrQuote uq{};
  g_pHqDataMgr->GetCurrQuote(under, &uq, nullptr, nullptr);
  p.S = uq.fNow > kStrikeTolerance ? uq.fNow : uq.fPrevClose;
  if (extQuote) {
    OptionQuoteFields f;
    GetOptionQuoteFields(*extQuote, &f);
    if (static_cast<double>(uq.dwVolume) < f.refVolume) p.S = p.P - f.priceOffset;
  }
  // Written as a negation so that a NaN is refused along with zero and negative prices.
  if (!(p.S > kStrikeTolerance)) return false;
  *out = p;
  return true;
}

bool IsCallOrPutKind(char kind) { return kind == 'C' || kind == 'P'; }

// Options on stocks, funds, indices and warrants are priced without carry only on futures.
int FuturesFlag(int market) {
  // Gives 0 for markets 7, 8, 9 and 32 and 1 for the rest; both library calls take it as their
  // first argument.
  return market == 7 || market == 8 || market == 9 || market == kHkWarrantMarket ? 0 : 1;
}

void Zero(float* p) {
  if (p) *p = 0;
}

}  // namespace

void SetOptionFigureClock(OptionClockFn fn) { g_clock = fn; }

// The day of expiry still counts: with expiryDate equal to ServerDate the result is 1/365, about
// 0.0027, and one day later it is 0. The clamp keeps longer expired contracts from giving negative
// time.
float OptionYears(int expiryDate) {
  if (expiryDate <= kUnknownExpiryDate) return 0;
  long days = SubLongTime(expiryDate, ServerDate);
  return std::max(0.0f, static_cast<float>(days + 1) / 365.0f);
}

// The outputs are zeroed before the checks, so an early return leaves zeros and not the caller's
// old values. Example for a call with K 2.5, S 2.6, P 0.15 and ratio 1: intrinsic 0.1, time value
// 0.05, premium 1.92%, leverage 17.3, moneyness 4%, break-even 2.65.
void CalcQQValueInfo(const StockInfo* option, const CurrQuote* quote, const ExtQuoteInfo* extQuote,
                     float* intrinsic, float* timeValue, float* premiumPct, float* leverage,
                     float* moneynessPct, float* breakEven, float* distancePct) {
  float* outs[] = {intrinsic, timeValue, premiumPct, leverage, moneynessPct, breakEven, distancePct};
  for (float* o : outs) Zero(o);
  if (!HasOptionFigures(option) || !quote || !g_pHqDataMgr) return;
  const ExtStockInfo* info = g_pHqDataMgr->GetExtInfoByIndex(option->nRow);
  Prepared p;
  if (!info || !Prepare(option, *quote, extQuote, *info, &p)) return;
  // PR is the option price for one whole unit of the underlying, which makes it comparable with S
  // and K: a price of 0.2 at ratio 10 gives PR 2.
  const double S = p.S, K = p.t.strike, PR = p.P * p.t.ratio, L = p.t.secondLevel;
  const bool market32 = option->nMarket == kHkWarrantMarket;
  double in, tv, prem, money, even, dist = 0;
  if (p.t.callPut == 'C') {
    in = std::max(S - K, 0.0);
    prem = ((PR + K) / S - 1) * 100;
    money = (S - K) * 100 / K;
    even = PR + K;
    // The distance is positive while a call's underlying is above the level, or a put's below it:
    // S 110 against L 100 gives 10 for a call and -10 for a put.
    if (market32 && L > kStrikeTolerance) dist = (S - L) * 100 / L;
  } else if (p.t.callPut == 'P') {
    in = std::max(K - S, 0.0);
    prem = (1 - (K - PR) / S) * 100;
    money = (K - S) * 100 / K;
    even = K - PR;
    if (market32 && L > kStrikeTolerance) dist = (L - S) * 100 / L;
  } else {
    // Neither call nor put: nothing has been written yet, so the zeros stand.
    return;
  }
  tv = market32 && !IsCallOrPutKind(p.t.productKind) ? 0 : PR - in;
  if (intrinsic) *intrinsic = static_cast<float>(in);
  if (timeValue) *timeValue = static_cast<float>(tv);
  if (premiumPct) *premiumPct = static_cast<float>(prem);
  if (leverage) *leverage = static_cast<float>(S / PR);
  if (moneynessPct) *moneynessPct = static_cast<float>(money);
  if (breakEven) *breakEven = static_cast<float>(even);
  if (distancePct) *distancePct = static_cast<float>(dist);
}

// Serves what it can from the cache, has the library compute the rest, then stores those results
// with the current stamp. If Prepare fails, the cached figures already handed out remain, the
// others stay 0 and the cache is left alone.
void CalcQQGreeks(const StockInfo* option, const CurrQuote* quote, const ExtQuoteInfo* extQuote,
                  float* price, float* delta, float* gamma, float* theta, float* vega, float* rho,
                  float* impliedVol) {
  // The order must match OptionFigureSlot, because the same index k picks the output, the cached
  // value and its stamp.
  float* outs[kFigureSlotCount] = {price, delta, gamma, theta, vega, rho, impliedVol};
  for (float* o : outs) Zero(o);
  if (!option || !quote || !extQuote || !HasOptionFigures(option) || !g_pHqDataMgr) return;
  ExtStockInfo* info = g_pHqDataMgr->GetExtInfoByIndex(option->nRow);
  if (!info) return;

  // Fresh figures from the cache; the library is asked only for the rest.
  const long long now = std::max(NowSeconds(), 0LL);
  // With now = 65540 the period is 1 and the stamp 6. The + 1 keeps 0 free as the mark of a figure
  // never computed.
  const WORD low = static_cast<WORD>(now % kStampPeriod + 1);
  const WORD high = static_cast<WORD>(now / kStampPeriod);
  OptionFigureCache cache;
  ReadFigureCache(*info, &cache);
  float* wanted[kFigureSlotCount] = {};
  bool any = false;
  for (int k = 0; k < kFigureSlotCount; ++k) {
    if (!outs[k]) continue;
    const int age = static_cast<int>(low) - static_cast<int>(cache.stamp[k]);
    // The period must match because stamps restart in each one; a figure cached just before a
    // period ends is therefore recomputed just after it. A negative age, possible when the clock
    // is replaced, counts as stale. The quote plays no part, so a new price shows only once the
    // cached figure has aged.
    if (cache.epoch == high && cache.stamp[k] != 0 && age >= 0 && age < kFreshSeconds) {
      *outs[k] = cache.value[k];
    } else {
      wanted[k] = outs[k];
      any = true;
    }
  }
  if (!any) return;

  Prepared p;
  if (!Prepare(option, *quote, extQuote, *info, &p)) return;
  OptionQuoteFields f;
  GetOptionQuoteFields(*extQuote, &f);
  const float years = OptionYears(p.t.expiryDate);
  double sigma = f.histVolatility;
  // The key is 200000 + YYMM, so expiry month 2509 looks up 202509, the form in which the settings
  // dialog stores its months. Custom values are percentages and sigma is a fraction: 25 becomes
  // 0.25 and replaces the record's historical volatility.
  const float custom = GetQQCustomVolatility(p.t.underMarket, p.t.underCode, 200000 + p.t.expiryMonth);
  if (custom != kNoCustomVolatility) sigma = custom * 0.01;
  const int market = option->nMarket;
  // Market 32 is fixed at mode 1, the implied volatility choice of the settings dialog; other
  // markets follow the user's setting.
  const int16_t mode = market == kHkWarrantMarket ? 1 : UserSettings.CalcGreeksType;
  Siltor_Index(FuturesFlag(market), p.t.exerciseStyle != 'E', p.t.callPut != 'C', p.t.ratio,
               static_cast<float>(p.S), p.t.strike, years, UserSettings.NORISK_RATE,
               static_cast<float>(sigma), static_cast<float>(p.P), wanted[0], wanted[1], wanted[2],
               wanted[3], wanted[4], wanted[5], wanted[6], mode);

  const bool noGreeks = market == kHkWarrantMarket && !IsCallOrPutKind(p.t.productKind);
  // Must come before the new stamps are written. Otherwise a stamp of 6 left from the old period
  // would look 4 seconds old at stamp 10 once the epoch has changed.
  if (cache.epoch != high) {
    for (WORD& s : cache.stamp) s = 0;   // stamps of an older period are no longer comparable
    cache.epoch = high;
  }
  for (int k = 0; k < kFigureSlotCount; ++k) {
    if (!wanted[k]) continue;
    // Products of market 32 that are neither call nor put warrants keep only the implied
    // volatility. The zeros are cached too and count as fresh figures.
    if (noGreeks && k != kSlotImpliedVol) *wanted[k] = 0;
    cache.value[k] = *wanted[k];
    cache.stamp[k] = low;
  }
  WriteFigureCache(info, cache);
}

// Uses the volatility of the quote record, or 0 without a record; the custom volatility table is
// not consulted here.
float CalcQQImpliedVol(const StockInfo* option, const ExtQuoteInfo* extQuote, float underlyingPrice,
                       float optionPrice) {
  if (!HasOptionFigures(option) || !g_pHqDataMgr) return 0;
  const ExtStockInfo* info = g_pHqDataMgr->GetExtInfoByIndex(option->nRow);
  if (!info) return 0;
  OptionContractTerms t;
  GetOptionContractTerms(*info, &t);
  OptionQuoteFields f{};
  if (extQuote) GetOptionQuoteFields(*extQuote, &f);
  float iv = Siltor_Yhbdl(FuturesFlag(option->nMarket), t.exerciseStyle != 'E', t.callPut != 'C',
                          t.ratio, underlyingPrice, t.strike, OptionYears(t.expiryDate),
                          f.histVolatility, UserSettings.NORISK_RATE, optionPrice);
  return iv == kSiltorNoValue ? 0 : iv;
}
