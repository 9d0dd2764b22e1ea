// CQQProfitCalc: loading a position, the leg tables, the P&L, break-evens, extremes, price axis,
// distribution and range texts, premium and margins.
#include "options/profit/qqprofitcalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/siltor/siltor.h"
#include "extlibs/umbrel/umbrel.h"
#include "login/accountkinds.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/qqdatafiles.h"
#include "options/strategy/qqcleval.h"
#include "platform/sys/profile.h"

namespace {

constexpr float kTiny = 0.00009f;
constexpr double kYear = 1.0 / 365;
constexpr int kWalkCap = 100000;
constexpr const char* kConfigFile = "QQConfig.ini";

bool IsOptionLeg(const QQClLeg& l) { return l.cp == 0 || l.cp == 1; }

float Present(float a, float b, float c) { return a > kTiny ? a : b > kTiny ? b : c; }

const StockInfo* SecurityOf(int index) {
  return g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

BOOL TermsOf(int index, OptionContractTerms* t) {
  const ExtStockInfo* x = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetExtInfoByIndex(index) : nullptr;
  if (!x) return FALSE;
  GetOptionContractTerms(*x, t);
  return TRUE;
}

BOOL QuoteOf(const StockInfo* s, CurrQuote* q, ExtQuoteInfo* ext = nullptr) {
  if (!s || !g_pHqDataMgr) return FALSE;
  if (g_pHqDataMgr->GetExtQuote(s, q, nullptr, ext, nullptr)) return TRUE;
  return g_pHqDataMgr->GetCurrQuote(s, q, nullptr, nullptr);
}

std::string Yuan(float v) {
  char b[64];
  std::snprintf(b, sizeof b, "%s元", FloatToStr(v, 2).GetString());
  return b;
}

double Tick(int decimals) { return std::pow(10.0, -std::clamp(decimals, 0, 6)); }

}  // namespace

float ReadQQMarginMultiplier() {
  char text[16] = {};
  GetPrivateProfileStringA("QQSYT", "bzjcs", "1.2", text, 9, QQDataPath(kConfigFile).c_str());
  return static_cast<float>(std::atof(text));
}

BOOL SaveQQMarginMultiplier(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  EnsureQQDataFolder();
  return WritePrivateProfileStringA("QQSYT", "bzjcs", text, QQDataPath(kConfigFile).c_str());
}

void AppendUnderlyingLeg(QQClRecord* record) {
  const LONG n = record->legNum;
  if (record->kind < 100 || record->kind > 102 || n <= 0 || n >= kMaxClLegs) return;
  OptionContractTerms t{};
  const int unit = TermsOf(record->legs[0].index, &t) ? t.contractUnit : 0;
  QQClLeg& u = record->legs[n];
  std::memset(&u, 0, sizeof u);
  u.bs = 0;
  u.cp = kLegUnderlying;
  u.index = record->index;
  u.volume = unit;
  record->legNum = n + 1;
}

CQQProfitCalc::CQQProfitCalc() : marginMultiplier(ReadQQMarginMultiplier()) {}

const StockInfo* CQQProfitCalc::Underlying() const { return SecurityOf(current.index); }

float CQQProfitCalc::S0() const {
  CurrQuote q{};
  if (!QuoteOf(Underlying(), &q)) return 0;
  return Present(q.fNow, q.fPrevClose, 0);
}

float CQQProfitCalc::BuyPrice() const {
  CurrQuote q{};
  if (!QuoteOf(Underlying(), &q)) return 0;
  return Present(q.fSellPrice[0], q.fNow, q.fPrevClose);
}

float CQQProfitCalc::SellPrice() const {
  CurrQuote q{};
  if (!QuoteOf(Underlying(), &q)) return 0;
  return Present(q.fBuyPrice[0], q.fNow, q.fPrevClose);
}

// ---- Loading ----------------------------------------------------------------------------------

BOOL CQQProfitCalc::SetStrategy(QQClRecord record, BOOL keep) {
  std::memset(&current, 0, sizeof current);
  std::memset(&received, 0, sizeof received);
  if (!keep) {
    useBook = 1;
    std::fill(std::begin(userCosts), std::end(userCosts), 0.0f);
  }
  record.legNum = std::clamp<LONG>(+record.legNum, 0, kMaxClLegs);   // a packed field, by value
  AppendUnderlyingLeg(&record);
  received = current = record;
  const StockInfo* under = SecurityOf(record.index);
  if (!under) return FALSE;
  current.setcode = static_cast<short>(static_cast<signed char>(under->nMarket));
  std::snprintf(current.code, sizeof current.code, "%s", under->Code);
  received.setcode = current.setcode;
  std::memcpy(received.code, current.code, sizeof current.code);
  if (current.legNum <= 0) return TRUE;
  int smallest = std::numeric_limits<int>::max(), monthKey = std::numeric_limits<int>::max();
  for (int i = 0; i < current.legNum; ++i) {
    const QQClLeg& l = current.legs[i];
    const StockInfo* sec = IsOptionLeg(l) ? SecurityOf(l.index) : nullptr;
    OptionContractTerms t{};
    if (!sec || !TermsOf(l.index, &t)) continue;
    CurrQuote q{};
    ExtQuoteInfo ext{};
    if (g_pHqDataMgr->GetExtQuote(sec, &q, nullptr, &ext, nullptr)) {
      OptionQuoteFields f{};
      GetOptionQuoteFields(ext, &f);
      histVolatility = f.histVolatility;
    }
    const int m = sec->nMarket;
    futuresFlag = m == 7 || m == 8 || m == 9 || m == 32 ? 0 : 1;
    americanFlag = t.exerciseStyle == 'E' ? 0 : 1;
    ratio = t.ratio;
    days[i] = static_cast<int>(SubLongTime(t.expiryDate, static_cast<LONG>(ServerDate))) + 1;
    units[i] = t.contractUnit;
    smallest = std::min(smallest, days[i]);
    monthKey = std::min(monthKey, 200000 + t.expiryMonth);
  }
  nearestDays = smallest == std::numeric_limits<int>::max() ? 0 : std::max(smallest, 0);
  customVolatility = GetQQCustomVolatility(current.setcode, current.code, monthKey);
  if (customVolatility != kNoCustomVolatility) customVolatility *= 0.01f;
  T = static_cast<float>(nearestDays * kYear);
  for (int i = 0; i < current.legNum; ++i)
    yearsAfterNearest[i] = static_cast<float>((days[i] - nearestDays) * kYear);
  for (int k = 1; k < 4; ++k)
    dayOffsets[k] = static_cast<short>(std::clamp<int>(dayOffsets[k], 0, nearestDays));
  volatility = customVolatility != kNoCustomVolatility ? customVolatility : histVolatility;
  if (multipleOn)
    for (int i = 0; i < current.legNum; ++i) current.legs[i].volume = received.legs[i].volume * multiple;
  Recompute();
  return TRUE;
}

void CQQProfitCalc::SetMultiple(BOOL on, int m) {
  multipleOn = on ? 1 : 0;
  multiple = on ? std::clamp(m, 1, 10000) : 1;
  for (int i = 0; i < current.legNum && i < kMaxClLegs; ++i)
    current.legs[i].volume = received.legs[i].volume * multiple;
  if (Underlying()) Recompute();
}

void CQQProfitCalc::SetUserCosts(const float* costs, BOOL book) {
  for (int i = 0; i < kMaxClLegs; ++i) userCosts[i] = costs ? costs[i] : 0.0f;
  useBook = book ? 1 : 0;
  if (Underlying()) Recompute();
}

void CQQProfitCalc::Recompute() {
  CalcBreakEven();
  CalcPriceAxis();
  CalcDistribution();
}

// ---- Leg tables -------------------------------------------------------------------------------

float CQQProfitCalc::LegCost(int i) const {
  if (!useBook) return userCosts[i];
  const QQClLeg& l = current.legs[i];
  if (l.cp == kLegUnderlying) return l.bs == 1 ? SellPrice() : BuyPrice();
  CurrQuote q{};
  if (!IsOptionLeg(l) || !QuoteOf(SecurityOf(l.index), &q)) return 0;
  if (l.bs == 1) return Present(q.fBuyPrice[0], q.fNow, q.fPrevClose);
  return Present(q.fSellPrice[0], q.fNow, q.fPrevClose);
}

void CQQProfitCalc::LegCosts(float* out) const {
  for (int i = 0; i < kMaxClLegs; ++i) out[i] = i < current.legNum ? LegCost(i) : 0.0f;
}

void CQQProfitCalc::LegStrikes(float* out) const {
  for (int i = 0; i < kMaxClLegs; ++i) {
    OptionContractTerms t{};
    out[i] = i < current.legNum && IsOptionLeg(current.legs[i]) && TermsOf(current.legs[i].index, &t)
                 ? t.strike
                 : 0.0f;
  }
}

void CQQProfitCalc::ExpiryYears(float* out) const {
  for (int i = 0; i < kMaxClLegs; ++i) out[i] = yearsAfterNearest[i];
}

void CQQProfitCalc::YearsAtDay(int d, float* out) const {
  for (int i = 0; i < kMaxClLegs; ++i) out[i] = static_cast<float>((days[i] - d) * kYear);
}

// ---- P&L --------------------------------------------------------------------------------------

float CQQProfitCalc::CalcTimeValue(int put, float S, float K, float t) const {
  float price = 0;
  // The volatility in use always: a greeks mode of implied volatilities has no market price here.
  Siltor_Index(futuresFlag, americanFlag, put, ratio, S, K, t, UserSettings.NORISK_RATE, volatility,
               0, &price, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  const float intrinsic = put ? std::max(K - S, 0.0f) : std::max(S - K, 0.0f);
  return price - intrinsic;
}

float CQQProfitCalc::CalcLegPL(float S, float t, int i, int unit, float P) const {
  if (i < 0 || i >= current.legNum) return 0;
  const QQClLeg& l = current.legs[i];
  const int sign = l.bs == 1 ? -1 : 1;
  if (l.cp == kLegUnderlying) return sign * (S - P) * static_cast<float>(l.volume);
  if (!IsOptionLeg(l)) return 0;
  float K = 0;
  OptionContractTerms terms{};
  if (TermsOf(l.index, &terms)) K = terms.strike;
  const float q = static_cast<float>(std::max<LONG>(+l.volume, 1)) * static_cast<float>(unit);
  const float intrinsic = std::max(l.cp == 1 ? K - S : S - K, 0.0f);
  float v = (intrinsic - P) * q;
  if (t > kTiny) v += CalcTimeValue(l.cp, S, K, t) * q;
  return sign * v;
}

float CQQProfitCalc::CalcStrategyPL(float S, const float* t, const float* K, const float* P,
                                    BOOL useUnits) const {
  float sum = 0;
  for (int i = 0; i < current.legNum && i < kMaxClLegs; ++i) {
    const QQClLeg& l = current.legs[i];
    const int sign = l.bs == 1 ? -1 : 1;
    if (l.cp == kLegUnderlying) {
      sum += sign * (S - P[i]) * static_cast<float>(l.volume);
      continue;
    }
    if (!IsOptionLeg(l)) continue;
    const float q = static_cast<float>(std::max<LONG>(+l.volume, 1)) *
                    static_cast<float>(useUnits ? units[i] : 1);
    const float intrinsic = std::max(l.cp == 1 ? K[i] - S : S - K[i], 0.0f);
    float v = (intrinsic - P[i]) * q;
    if (t[i] > kTiny) v += CalcTimeValue(l.cp, S, K[i], t[i]) * q;
    sum += sign * v;
  }
  return sum;
}

float CQQProfitCalc::ExpiryPL(float price) const {
  float t[kMaxClLegs], K[kMaxClLegs], P[kMaxClLegs];
  ExpiryYears(t);
  LegStrikes(K);
  LegCosts(P);
  return CalcStrategyPL(price, t, K, P, TRUE);
}

// ---- Break-evens and extremes ------------------------------------------------------------------

void CQQProfitCalc::CalcBreakEven() {
  std::fill(std::begin(breakEven), std::end(breakEven), 0.0f);
  std::fill(std::begin(rangeProfit), std::end(rangeProfit), 0);
  maxGain = maxLoss = 0;
  breakEvenCount = anyBreakEven = 0;
  const int n = std::clamp<int>(+current.legNum, 0, kMaxClLegs);
  for (int i = 0; i < n; ++i)
    if (IsOptionLeg(current.legs[i]))
      if (const StockInfo* s = SecurityOf(current.legs[i].index)) priceDecimals = GetPriceDecimals(s);
  const double tick = Tick(priceDecimals);
  float t[kMaxClLegs], K[kMaxClLegs], P[kMaxClLegs];
  ExpiryYears(t);
  LegStrikes(K);
  LegCosts(P);
  auto pl = [&](double price) { return CalcStrategyPL(static_cast<float>(price), t, K, P, TRUE); };
  struct Point {
    double price;
    float value;
  };
  std::vector<Point> points;
  float kMax = 0;
  points.push_back({tick, 0});
  for (int i = 0; i < n; ++i) {
    points.push_back({K[i], 0});
    kMax = std::max(kMax, K[i]);
  }
  points.push_back({2.0 * kMax, 0});
  for (Point& p : points) p.value = pl(p.price);
  std::stable_sort(points.begin(), points.end(),
                   [](const Point& a, const Point& b) { return a.price < b.price; });

  int slots = 0;
  for (size_t i = 0; i + 1 < points.size() && slots < kProfitSlots; ++i) {
    const Point& lo = points[i];
    const Point& hi = points[i + 1];
    if ((lo.value == 0 && hi.value == 0) || lo.value * hi.value > 0) continue;
    // The first tick from the lower point where the sign changes (a value within half a cent
    // of 0 counts as 0); past the cap, bisection between the last tick walked and the upper point.
    auto changed = [&](double p) {
      const float v = pl(p);
      return std::fabs(v) < 0.005f || lo.value * v <= 0;
    };
    const double span = (hi.price - lo.price) / tick;
    const long last = static_cast<long>(std::floor(span + 1e-6));
    float found = 0;
    long k = 0;
    for (; k <= last && k <= kWalkCap; ++k) {
      const double p = lo.price + k * tick;
      if (changed(p)) {
        found = static_cast<float>(p);
        break;
      }
    }
    if (found == 0 && k > kWalkCap && k <= last) {
      long a = k - 1, b = last;   // unchanged at a; changed at b when the upper point changes it
      if (changed(lo.price + b * tick)) {
        while (b - a > 1) {
          const long m = a + (b - a) / 2;
          (changed(lo.price + m * tick) ? b : a) = m;
        }
        found = static_cast<float>(lo.price + b * tick);
      }
    }
    breakEven[slots++] = found;
  }
  for (float b : breakEven)
    if (b > kTiny) ++breakEvenCount;
  anyBreakEven = breakEvenCount > 0;
  if (slots == 0) {
    for (const Point& p : points)
      if (p.value > 0) rangeProfit[0] = 1;
  } else {
    rangeProfit[0] = points.front().value > 0 ? 1 : 0;
    for (int k = 1; k <= slots && k <= kProfitSlots; ++k) rangeProfit[k] = !rangeProfit[k - 1];
  }

  const LONG kind = current.kind;
  auto premium = [&](int i) {
    return static_cast<float>(units[i]) * static_cast<float>(current.legs[i].volume) * P[i];
  };
  if ((kind == 113 || kind == 114 || kind == 115 || kind == 116) && n >= 2) {
    const float atFirst = pl(K[0]);
    if (kind <= 114) {
      maxGain = premium(1) - premium(0);
      maxLoss = atFirst;
    } else {
      maxGain = atFirst;
      maxLoss = premium(0) - premium(1);
    }
    maxGainText = Yuan(maxGain);
    maxLossText = Yuan(maxLoss);
    return;
  }
  maxGain = -kProfitUnbounded;
  maxLoss = kProfitUnbounded;
  for (const Point& p : points) {
    maxGain = std::max(maxGain, p.value);
    maxLoss = std::min(maxLoss, p.value);
  }
  const float d = static_cast<float>((n > 0 ? units[0] : 0) * tick);
  const float lastValue = points.back().value;
  const float before = points.size() >= 2 ? points[points.size() - 2].value : lastValue;
  if (lastValue <= before - d && d > 0) {
    maxLoss = 0;
    maxLossText = "-∞";
    maxGainText = Yuan(maxGain);
  } else if (lastValue >= before + d && d > 0) {
    maxGain = 0;
    maxGainText = "∞";
    maxLossText = Yuan(maxLoss);
  } else {
    maxGainText = Yuan(maxGain);
    maxLossText = Yuan(maxLoss);
  }
}

// ---- Price axis -------------------------------------------------------------------------------

void CQQProfitCalc::CalcPriceAxis() {
  const int W = geometry.plWidth, H = geometry.plHeight;
  float K[kMaxClLegs];
  LegStrikes(K);
  float kMax = 0, kMin = 0;
  int options = 0;
  for (int i = 0; i < current.legNum && i < kMaxClLegs; ++i) {
    if (!IsOptionLeg(current.legs[i])) continue;
    ++options;
    kMax = std::max(kMax, K[i]);
    if (K[i] > kTiny && (kMin <= kTiny || K[i] < kMin)) kMin = K[i];
  }
  const float s0 = S0();
  if (const StockInfo* u = Underlying()) priceDecimals = GetPriceDecimals(u);
  float highBe = 0, lowBe = 0;
  for (int k = 0; k < breakEvenCount; ++k) {
    highBe = std::max(highBe, breakEven[k]);
    if (breakEven[k] > kTiny && (lowBe <= kTiny || breakEven[k] < lowBe)) lowBe = breakEven[k];
  }
  const float highRef = std::max({highBe, kMax, s0});
  float lowRef = kMin > kTiny ? std::min(kMin, s0 > kTiny ? s0 : kMin) : s0;
  if (lowBe > kTiny && lowBe < lowRef) lowRef = lowBe;
  if (highBe > kTiny && highBe < lowRef) lowRef = highBe;
  const float c = current.legNum == 1 || std::fabs(kMax - kMin) < 0.0001f ? kMax : (kMax + kMin) / 2;
  const float h = std::max(std::fabs(highRef - c), std::fabs(lowRef - c));
  const int half = W / 2 - 40;
  pricePerPixel = half > 0 ? 1.5f * h / static_cast<float>(half) : 0.0f;
  const float tick = static_cast<float>(Tick(priceDecimals));
  lowPrice = c - static_cast<float>(W / 2) * pricePerPixel;
  if (lowPrice <= tick) lowPrice = tick;
  highPrice = lowPrice + static_cast<float>(W) * pricePerPixel;
  float vMax = ExpiryPL(lowPrice), vMin = vMax;
  auto take = [&](float p) {
    const float v = ExpiryPL(p);
    vMax = std::max(vMax, v);
    vMin = std::min(vMin, v);
  };
  take(highPrice);
  for (int i = 0; i < current.legNum && i < kMaxClLegs; ++i)
    if (IsOptionLeg(current.legs[i])) take(K[i]);
  (void)options;
  valuePerPixel = H - 40 > 0 ? (vMax - vMin) / static_cast<float>(H - 40) : 0.0f;
  zeroLine = geometry.plTop + 20 +
             (valuePerPixel > 0 ? static_cast<int>(std::lround(vMax / valuePerPixel)) : 0);
}

// ---- Distribution -----------------------------------------------------------------------------

double CQQProfitCalc::LognormalDensity(double m, double sd, double x) {
  if (!(sd > 0) || !(x > 0)) return 0;
  const double z = std::log(x) - m;
  return std::exp(-z * z / (2 * sd * sd)) / (std::sqrt(6.28318) * sd * x);
}

void CQQProfitCalc::CalcDistribution() {
  const double s0 = S0(), sigma = volatility, r = UserSettings.NORISK_RATE, t = T;
  cumulative.clear();
  ranges.clear();
  densityMax = 0;
  if (!(s0 > kTiny)) {
    mu = s = pLo = pHi = 0;
    return;
  }
  mu = std::log(s0) + (r - sigma * sigma / 2) * t;
  s = sigma > 0 && t > 0 ? sigma * std::sqrt(t) : 0.0;
  pLo = std::exp(mu - 3 * s);
  pHi = std::exp(mu + 3 * s);

  // Ranges between the break-evens inside (pLo, pHi).
  if (!anyBreakEven) {
    ranges.push_back({static_cast<float>(pLo), static_cast<float>(pHi), rangeProfit[0]});
  } else {
    double from = pLo;
    int k = 0;
    for (; k < breakEvenCount; ++k) {
      const double b = breakEven[k];
      if (b >= pHi) break;
      if (b > pLo && b > from) {
        ranges.push_back({static_cast<float>(from), static_cast<float>(b), rangeProfit[k]});
        from = b;
      }
    }
    ranges.push_back({static_cast<float>(from), static_cast<float>(pHi), rangeProfit[k]});
  }

  const int L = geometry.probLeft, R = geometry.probRight;
  if (!(s > 0) || R <= L) return;
  const double step = (pHi - pLo) / (R - L);
  double sum = 0;
  for (int j = 0; j <= R - L; ++j) {
    const double d = LognormalDensity(mu, s, pLo + j * step);
    densityMax = std::max(densityMax, static_cast<float>(d));
    sum += d;
    cumulative.push_back(sum);
  }
}

float CQQProfitCalc::SampleProbability(int j) const {
  const int n = static_cast<int>(cumulative.size());
  if (j < 0 || j >= n || !(cumulative.back() > 0)) return 0;
  return static_cast<float>(cumulative[static_cast<size_t>(j)] / cumulative.back());
}

float CQQProfitCalc::DensityAt(int j) const {
  const int n = static_cast<int>(cumulative.size());
  if (j < 0 || j >= n) return kProfitUnbounded;
  return static_cast<float>(j == 0 ? cumulative[0] : cumulative[static_cast<size_t>(j)] -
                                                         cumulative[static_cast<size_t>(j - 1)]);
}

int CQQProfitCalc::PriceToSample(float p) const {
  const int n = static_cast<int>(cumulative.size());
  if (n == 0) return 0;
  if (p < pLo) return 0;
  if (p > pHi) return n - 1;
  const double w = (pHi - pLo) / n;
  if (!(w > 0)) return n - 1;
  const int j = static_cast<int>((p - pLo) / w);
  return std::clamp(j, 0, n - 1);
}

float CQQProfitCalc::ProbabilityBelow(float p) const {
  // A law without spread is the point e^mu.
  if (cumulative.empty()) return pHi > 0 && p >= pLo ? 1.0f : 0.0f;
  if (p < pLo) return 0;
  return SampleProbability(PriceToSample(p));
}

float CQQProfitCalc::RangeProbability(float high, float low) const {
  return ProbabilityBelow(high) - ProbabilityBelow(low);
}

int CQQProfitCalc::PriceToX(float p) const {
  const int L = geometry.probLeft, R = geometry.probRight;
  // The bounds as the ranges keep them, in floats.
  if (p < static_cast<float>(pLo) || p > static_cast<float>(pHi)) return std::numeric_limits<int>::max();
  if (!(pHi > pLo)) return L;
  return std::clamp(L + static_cast<int>((p - pLo) / (pHi - pLo) * (R - L)), L, R);
}

float CQQProfitCalc::XToPrice(int x) const {
  const int L = geometry.probLeft, R = geometry.probRight;
  if (x < L || x > R) return kProfitUnbounded;
  if (R == L) return static_cast<float>(pLo);
  return static_cast<float>(pLo + static_cast<double>(x - L) / (R - L) * (pHi - pLo));
}

int CQQProfitCalc::XToSample(int x) const {
  const int L = geometry.probLeft, R = geometry.probRight;
  const int n = static_cast<int>(cumulative.size());
  if (x < L || x >= R) return std::numeric_limits<int>::max();
  const int j = static_cast<int>(static_cast<double>(x - L) / (R - L) * n);
  return j >= 0 && j < n ? j : std::numeric_limits<int>::max();
}

// ---- Texts ------------------------------------------------------------------------------------

std::string CQQProfitCalc::RangeText(BOOL profit) const {
  auto flag = [&](int k) { return profit ? rangeProfit[k] != 0 : rangeProfit[k] == 0; };
  const int m = breakEvenCount;
  if (!anyBreakEven)
    return flag(0) ? "0 ～ ∞  概率:100%" : "--  概率:--";
  auto price = [&](float v) { return std::string(FloatToStr(v, std::min(priceDecimals, 4)).GetString()); };
  std::string text;
  double probability = 0;
  if (flag(0)) {
    text += "0 ～ " + price(breakEven[0]) + ",";
    probability += ProbabilityBelow(breakEven[0]);
  }
  for (int k = 0; k < m && k < kProfitSlots; ++k) {
    if (!flag(k + 1)) continue;
    if (k < m - 1) {
      text += price(breakEven[k]) + " ～ " + price(breakEven[k + 1]) + ",";
      probability += ProbabilityBelow(breakEven[k + 1]) - ProbabilityBelow(breakEven[k]);
    } else {
      text += price(breakEven[k]) + " ～ ∞,";
      probability += 1 - ProbabilityBelow(breakEven[k]);
    }
  }
  if (text.empty()) return "--  概率:--";
  text.pop_back();
  return text + "  概率:" + FloatToStr(static_cast<float>(probability * 100), 2).GetString() + "%";
}

std::string CQQProfitCalc::ProfitRangeText() const { return RangeText(TRUE); }
std::string CQQProfitCalc::LossRangeText() const { return RangeText(FALSE); }

std::string CQQProfitCalc::PremiumText(float* value) const {
  float P[kMaxClLegs];
  LegCosts(P);
  double sum = 0;
  for (int i = 0; i < current.legNum && i < kMaxClLegs; ++i) {
    const QQClLeg& l = current.legs[i];
    if (!IsOptionLeg(l)) continue;
    sum += (l.bs == 1 ? 1.0 : -1.0) * l.volume * units[i] * P[i];
  }
  if (value) *value = static_cast<float>(sum);
  char b[64];
  std::snprintf(b, sizeof b, "%s %.2f元", sum > kTiny ? "收入" : "支出", std::fabs(sum));
  return b;
}

BOOL CQQProfitCalc::OpeningMargin(double* value) const {
  *value = 0;
  const StockInfo* u = Underlying();
  if (!u || (u->nMarket != 0 && u->nMarket != 1)) return FALSE;
  CurrQuote uq{};
  QuoteOf(u, &uq);
  const bool plugin = IsCtpJyLogin();
  double total = 0;
  for (int i = 0; i < current.legNum && i < kMaxClLegs; ++i)
    total += QQSoldLegMargin(u, uq.fPrevClose, current.legs[i], units[i], plugin) *
             (plugin ? 1.0 : marginMultiplier);
  *value = total;
  return TRUE;
}

float CQQProfitCalc::CalcMargin(const StockInfo* u, float S, const float* t, const float* K) const {
  if (!u || (u->nMarket != 0 && u->nMarket != 1)) return 0;
  const bool fund = IsQQFundUnderlying(u->Code);
  double total = 0;
  for (int i = 0; i < current.legNum && i < kMaxClLegs; ++i) {
    const QQClLeg& l = current.legs[i];
    if (l.bs != 1 || !IsOptionLeg(l)) continue;
    float F = 0;
    Siltor_Index(futuresFlag, americanFlag, l.cp, ratio, S, K[i], t[i], UserSettings.NORISK_RATE,
                 volatility, 0, &F, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    total += QQExchangeMargin(fund, l.cp, S, F, K[i]) * units[i] * l.volume;
  }
  return static_cast<float>(total * marginMultiplier);
}
