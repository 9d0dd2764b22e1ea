// The strategy evaluation engine.
#include "options/strategy/qqcleval.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/siltor/siltor.h"
#include "options/contracts/ctpcalls.h"
#include "options/contracts/optionterms.h"

namespace {

// Ticks walked for a break-even between two points before the walk gives way to bisection.
constexpr long kWalkTicks = 20000;
// The table covers six sigma, so each of the 300 cells is 0.02 sigma wide.
constexpr int kTablePoints = 300;

bool IsOptionSide(const QQClLeg& l) { return (l.bs == 0 || l.bs == 1) && (l.cp == 0 || l.cp == 1); }

// The clamp keeps leg loops inside the arrays of kMaxClLegs, whatever legNum holds, including
// negative values.
int LegCount(const QQClRecord& s) { return std::clamp<int>(+s.legNum, 0, kMaxClLegs); }

// With no time left on any leg, the profit is a chain of straight lines that bend only at the
// strikes, so break-evens can be interpolated exactly instead of searched for.
bool AllExpireTogether(const QQClEvalInfo& info, int n) {
  for (int i = 0; i < n; ++i)
    if (info.yearsLeft[i] > kQQClTiny) return false;
  return true;
}

// The first price from x0 (exclusive of nothing) up to x1 where the profit's sign leaves v0's.
float WalkBreakEven(const QQClEvalInfo& info, const QQClRecord& s, double x0, double x1, float v0,
                    double tick) {
  const long steps = static_cast<long>((x1 - x0) / tick);
  // Short spans are tested tick by tick from x0, which finds the lowest crossing even when there
  // are several.
  if (steps <= kWalkTicks) {
    for (long i = 0; i <= steps; ++i) {
      const float p = static_cast<float>(x0 + i * tick);
      // A product of 0 or less catches both a changed sign and a profit of exactly 0. The caller
      // deals with a v0 of 0 itself, since it would match at once.
      if (GetQQClProfit(info, s, p) * v0 <= 0) return p;
    }
    return 0;
  }
  // Too many ticks: bisect over tick positions for a change of sign.
  long lo = 0, hi = steps;
  // Bisection needs v0's sign gone at the far end; otherwise the answer is 0, which the caller
  // drops as no break-even.
  if (GetQQClProfit(info, s, static_cast<float>(x0 + hi * tick)) * v0 > 0) return 0;
  // Throughout the loop the profit at hi has left v0's sign, and lo moves only to ticks that still
  // have it. The two end up one tick apart.
  while (hi - lo > 1) {
    const long mid = lo + (hi - lo) / 2;
    if (GetQQClProfit(info, s, static_cast<float>(x0 + mid * tick)) * v0 <= 0) hi = mid;
    else lo = mid;
  }
  const float p0 = static_cast<float>(x0 + lo * tick);
  return GetQQClProfit(info, s, p0) * v0 <= 0 ? p0 : static_cast<float>(x0 + hi * tick);
}

}  // namespace

// Three decimals give a tick of 0.001. The clamp keeps the tick between 0.000001 and 1.
double QQClTick(int decimals) { return std::pow(10.0, -std::clamp(decimals, 0, 6)); }

float GetQQClTimeValue(const QQClEvalInfo& info, short callPut, float S, float K, float t) {
  if (callPut != 0 && callPut != 1) return 0;
  float price = 0;
  // Greeks mode 0: there is no market price to imply a volatility from.
  Siltor_Index(info.futuresOpt, info.american, callPut, info.ratio, S, K, t,
               UserSettings.NORISK_RATE, info.volatility, 0, &price, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, 0);
  // A call with S 3.2 and K 3.0 has an intrinsic value of 0.2, so a price of 0.25 leaves 0.05. The
  // difference is not floored at 0, as a European option can be worth less than its intrinsic
  // value.
  const float intrinsic = callPut == 0 ? std::max(S - K, 0.0f) : std::max(K - S, 0.0f);
  return price - intrinsic;
}

float GetQQClProfit(const QQClEvalInfo& info, const QQClRecord& s, float S) {
  float sum = 0;
  for (int i = 0; i < LegCount(s); ++i) {
    const QQClLeg& l = s.legs[i];
    if (!IsOptionSide(l)) continue;
    // A volume of 0 or less counts as one contract here, so such a leg still has a payoff.
    const float q = static_cast<float>(l.volume < 2 ? 1 : l.volume);
    const float m = q * static_cast<float>(info.unit[i]);
    const float P = info.premium[i], K = info.strike[i];
    float v;
    // A bought leg can lose no more than its premium and a sold leg can gain no more than its
    // premium; the inner max and min hold those limits.
    if (l.bs == 0) v = l.cp == 0 ? std::max(S - K - P, -P) : std::max(K - S - P, -P);
    else v = l.cp == 0 ? std::min(K - S + P, P) : std::min(S - K + P, P);
    sum += v * m;
    // A leg that outlives the nearest expiry can still be traded then, so its time value is added
    // when bought and subtracted when sold. Legs expiring first skip the pricing call.
    if (info.yearsLeft[i] > kQQClTiny) {
      const float tv = GetQQClTimeValue(info, l.cp, S, K, info.yearsLeft[i]) * m;
      sum += l.bs == 0 ? tv : -tv;
    }
  }
  return sum;
}

// Resets only the outputs; strikes, units, premiums and volatility stay. It has to run before
// CalcQQClProfitStat is repeated on a record, because that method counts breakEvenNum upwards and
// writes only the slots it finds.
void ClearQQClResults(QQClEvalInfo* info) {
  info->maxProfit = info->maxLoss = 0;
  std::fill(std::begin(info->breakEven), std::end(info->breakEven), 0.0f);
  info->profitBelow = 0;
  std::fill(std::begin(info->profitAbove), std::end(info->profitAbove), 0);
  info->hasBreakEven = info->breakEvenNum = 0;
  info->mu = info->sigma = info->lnLow = info->lnHigh = 0;
  info->cumDist.clear();
}

// Samples the profit at one tick, at each strike and at twice the highest strike, then reads
// break-evens and extremes from the sorted samples. Premiums must be filled in and old results
// cleared beforehand.
void CalcQQClProfitStat(QQClEvalInfo* info, const QQClRecord& s) {
  const int n = LegCount(s);
  if (n <= 0) return;
  const bool linear = AllExpireTogether(*info, n);
  const double tick = QQClTick(info->decimals);

  struct Point {
    double x;
    float v;
  };
  Point pts[kMaxClLegs + 2];
  float kMax = 0;
  pts[0].x = tick;
  for (int i = 0; i < n; ++i) {
    pts[i + 1].x = info->strike[i];
    kMax = std::max(kMax, info->strike[i]);
  }
  pts[n + 1].x = 2.0 * kMax;
  for (int k = 0; k < n + 2; ++k) pts[k].v = GetQQClProfit(*info, s, static_cast<float>(pts[k].x));
  // Selection sort: equal prices keep their order.
  for (int a = 0; a < n + 2; ++a) {
    int low = a;
    for (int b = a + 1; b < n + 2; ++b)
      if (pts[b].x < pts[low].x) low = b;
    if (low != a) std::swap(pts[a], pts[low]);
  }

  int slots = 0;
  // Intervals are taken in rising price order, so the break-evens are stored in that order;
  // crossings past kQQClBreakEvens are not kept.
  for (int k = 0; k <= n && slots < kQQClBreakEvens; ++k) {
    const Point& a = pts[k];
    const Point& b = pts[k + 1];
    // Two zero ends mean a flat stretch without a crossing. Skipping it also keeps the
    // interpolation below from dividing by zero, since the remaining pairs have different profits.
    if ((a.v == 0 && b.v == 0) || a.v * b.v > 0) continue;
    float be;
    // For the call above, the points (3.0, -1000) and (6.0, 29000) give 3.0 + 1000 * 3.0 / 30000 =
    // 3.1.
    if (linear) be = static_cast<float>(a.x - a.v * (b.x - a.x) / (b.v - a.v));
    else be = a.v == 0 ? static_cast<float>(a.x) : WalkBreakEven(*info, s, a.x, b.x, a.v, tick);
    // A walk that met no change of sign found no break-even.
    if (be > kQQClTiny) info->breakEven[slots++] = be;
  }
  if (slots > 0) {
    info->profitBelow = pts[0].v > 0 ? 1 : 0;
    // Each interval's own sign: a profit of 0 at a strike gives that strike twice, and the
    // interval of no width between them is not profitable.
    for (int j = 0; j < slots; ++j) {
      // The sign is probed halfway to the next break-even, or to the last sample for the top
      // interval. With the single break-even 3.1 and the end 6.0, the probe at 4.55 is profitable.
      const double from = info->breakEven[j];
      const double to = j + 1 < slots ? info->breakEven[j + 1] : pts[n + 1].x;
      info->profitAbove[j] =
          to > from && GetQQClProfit(*info, s, static_cast<float>((from + to) / 2)) > 0 ? 1 : 0;
    }
  } else {
    // Without break-evens profitBelow speaks for the whole price range, and one positive sample is
    // enough to set it.
    info->profitBelow = 0;
    for (int k = 0; k < n + 2; ++k)
      if (pts[k].v > 0) info->profitBelow = 1;
  }
  for (int j = 0; j < kQQClBreakEvens; ++j)
    if (info->breakEven[j] > kQQClTiny) {
      info->hasBreakEven = 1;
      ++info->breakEvenNum;
    }

  // The calendar spreads: their extremes from the premiums.
  if (s.kind == 113 || s.kind == 114) {
    // Leg order matters in both calendar branches: slots 0 and 1 enter with opposite signs, and
    // the other extreme is the profit at slot 0's strike. The early return keeps the test for
    // unlimited results from overwriting them.
    info->maxProfit = info->unit[1] * info->premium[1] - info->unit[0] * info->premium[0];
    info->maxLoss = GetQQClProfit(*info, s, info->strike[0]);
    return;
  }
  if (s.kind == 115 || s.kind == 116) {
    info->maxProfit = GetQQClProfit(*info, s, info->strike[0]);
    info->maxLoss = info->unit[0] * info->premium[0] - info->unit[1] * info->premium[1];
    return;
  }
  info->maxProfit = info->maxLoss = pts[0].v;
  for (int k = 0; k < n + 2; ++k) {
    info->maxProfit = std::max(info->maxProfit, pts[k].v);
    info->maxLoss = std::min(info->maxLoss, pts[k].v);
  }
  // One tick on the first leg's unit, such as 10000 * 0.0001 = 1, is the least change that counts
  // as a slope. If the profit still falls or rises by that much between the highest strike and
  // twice that strike, the loss or profit is taken as unlimited.
  const float t = static_cast<float>(info->unit[0] * tick);
  const float vLast = pts[n + 1].v, vHigh = pts[n].v;
  if (vLast <= vHigh - t) info->maxLoss = -kQQClUnlimited;
  else if (vLast >= vHigh + t) info->maxProfit = kQQClUnlimited;
}

// A sigma or price that is not positive, NaN included, yields 0 before the logarithm and the
// division are reached.
double LogNormalDensity(double mu, double sigma, double x) {
  if (!(sigma > 0) || !(x > 0)) return 0;
  const double z = std::log(x) - mu;
  return std::exp(-z * z / (2 * sigma * sigma)) / (x * sigma * std::sqrt(6.28318));
}

void CalcQQClDistribution(QQClEvalInfo* info, const StockInfo* underlying) {
  if (!underlying) return;
  const double s0 = info->underlyingPrice, vol = info->volatility, T = info->years;
  const double r = UserSettings.NORISK_RATE;
  // Emptied before the other checks, because GetQQClBelowProb takes an empty table to mean a law
  // without spread.
  info->cumDist.clear();
  if (!(s0 > 0)) {
    info->mu = info->sigma = info->lnLow = info->lnHigh = 0;
    return;
  }
  // With s0 3, volatility 0.2, a quarter of a year and a rate of 0, sigma is 0.1 and mu is 1.0986
  // - 0.005 = 1.0936, so the window runs from 0.7936 to 1.3936.
  const double mu = std::log(s0) + (r - 0.5 * vol * vol) * T;
  const double sigma = vol > 0 && T > 0 ? vol * std::sqrt(T) : 0.0;
  info->mu = static_cast<float>(mu);
  info->sigma = static_cast<float>(sigma);
  info->lnLow = static_cast<float>(mu - 3 * sigma);
  info->lnHigh = static_cast<float>(mu + 3 * sigma);
  if (!(sigma > 0)) return;
  // The table spans the lookup's window; each point stands for the middle of its cell and is
  // weighted by the price (the density of ln(price)), so the sums follow the law's distribution.
  const double step = (6 * sigma) / kTablePoints;
  info->cumDist.reserve(kTablePoints);
  double sum = 0;
  for (int i = 0; i < kTablePoints; ++i) {
    const double x = std::exp(mu - 3 * sigma + (i + 0.5) * step);
    sum += LogNormalDensity(mu, sigma, x) * x;
    info->cumDist.push_back(sum);
  }
}

// In that window each cell is 0.002 wide, so y = 1.0 lies 103.19 cells in and gives position 103.
int GetQQClDistIndex(const QQClEvalInfo& info, float y) {
  if (y < info.lnLow) return INT_MIN;
  if (y > info.lnHigh) return INT_MAX;
  const int count = static_cast<int>(info.cumDist.size());
  if (count == 0 || !(info.lnHigh > info.lnLow)) return 0;
  const double width = (static_cast<double>(info.lnHigh) - info.lnLow) / count;
  const double pos = (static_cast<double>(y) - info.lnLow) / width;
  // A y equal to lnHigh would land one past the end; the clamp puts it in the last cell.
  return std::clamp(static_cast<int>(pos), 0, count - 1);
}

float GetQQClDistValue(const QQClEvalInfo& info, int position) {
  const int count = static_cast<int>(info.cumDist.size());
  if (position < 0 || position >= count) return kQQClUnlimited;
  const double last = info.cumDist.back();
  // The sums stop at three sigma and are not scaled to 1, so dividing by the last one makes the
  // table end at exactly 1.
  return last > 0 ? static_cast<float>(info.cumDist[static_cast<size_t>(position)] / last) : 0.0f;
}

float GetQQClBelowProb(const QQClEvalInfo& info, float price) {
  if (!(price > 0)) return 0;
  // No spread: all of the law sits at e^mu.
  if (info.cumDist.empty()) return price >= std::exp(static_cast<double>(info.mu)) ? 1.0f : 0.0f;
  const int pos = GetQQClDistIndex(info, static_cast<float>(std::log(price)));
  // The two markers must be turned into 1 and 0 here, since GetQQClDistValue would answer
  // kQQClUnlimited for them.
  if (pos == INT_MAX) return 1;
  if (pos == INT_MIN) return 0;
  return GetQQClDistValue(info, pos);
}

// With a tick of 0.01, a range from 3.0 to 3.5 and profit only above 3.1, about 40 of 50 ticks are
// profitable. Callers pass zeroed outputs: counts are added to *profitTicks, and an inverted range
// returns without writing anything.
void CalcQQClRangeStat(const QQClEvalInfo& info, const QQClRecord& s, float low, float high,
                       int* ticks, int* profitTicks, float* highest, float* lowest) {
  if (low > high) return;
  const double tick = QQClTick(info.decimals);
  *ticks = static_cast<int>((high - low) / tick);
  if (!info.hasBreakEven) {
    if (info.profitBelow == 1) *profitTicks = *ticks;
  } else {
    double P = low;
    // flag holds whether the stretch starting at P is profitable, and each break-even passed
    // replaces it.
    int flag = info.profitBelow;
    bool stopped = false;
    for (int j = 0; j < info.breakEvenNum && j < kQQClBreakEvens; ++j) {
      const double be = info.breakEven[j];
      // The rest of the range is counted up to high, and stopped prevents it being counted again
      // after the loop.
      if (be >= high) {
        if (flag) *profitTicks = static_cast<int>(*profitTicks + (high - P) / tick);
        stopped = true;
        break;
      }
      // A break-even at or below low adds no ticks but still updates the flag, so the walk enters
      // the range with the right sign.
      if (be > P) {
        if (flag) *profitTicks = static_cast<int>(*profitTicks + (be - P) / tick);
        P = be;
      }
      flag = info.profitAbove[j];
    }
    if (!stopped && flag) *profitTicks = static_cast<int>(*profitTicks + (high - P) / tick);
  }
  float hi = GetQQClProfit(info, s, low), lo = hi;
  const float atHigh = GetQQClProfit(info, s, high);
  hi = std::max(hi, atHigh);
  lo = std::min(lo, atHigh);
  // Between strikes an expired position's profit is a straight line, so its extremes lie at the
  // range's ends or at strikes inside it.
  for (int i = 0; i < LegCount(s); ++i) {
    const float K = info.strike[i];
    if (K > low && K < high) {
      const float v = GetQQClProfit(info, s, K);
      hi = std::max(hi, v);
      lo = std::min(lo, v);
    }
  }
  *highest = hi;
  *lowest = lo;
}

bool IsQQFundUnderlying(const char* code) {
  return std::strncmp(code, "51", 2) == 0 || std::strncmp(code, "159", 3) == 0;
}

double QQExchangeMargin(bool fund, int callPut, double U, double P0, double K) {
  const double low = fund ? 0.07 : 0.10;
  // For a fund with U 3.0, P0 0.1 and K 3.2, the out-of-the-money relief leaves 0.36 - 0.2 = 0.16,
  // so the floor of 0.21 applies and the margin is 0.31.
  if (callPut == 0) {
    const double high = fund ? 0.12 : 0.21;
    return P0 + std::max(U * high - std::max(K - U, 0.0), U * low);
  }
  const double high = fund ? 0.12 : 0.19;
  // A put's floor is taken from the strike, and the total is capped at the strike because a sold
  // put cannot lose more than that per unit.
  return std::min(P0 + std::max(U * high - std::max(U - K, 0.0), K * low), K);
}

double QQSoldLegMargin(const StockInfo* underlying, double U, const QQClLeg& leg, int unit,
                       bool pluginLoggedIn) {
  if (leg.bs != 1 || (leg.cp != 0 && leg.cp != 1) || !g_pHqDataMgr || leg.index < 0) return 0;
  const StockInfo* sec = g_pHqDataMgr->GetStockByIndex(leg.index);
  if (!sec) return 0;
  if (pluginLoggedIn) {
    double m = 0;
    // The plug-in's figure is already per contract, so unit is left out. When the query fails the
    // exchange formula is not tried.
    return QueryCtpMargin(GetCtpBrannokGN(), sec, &m) ? leg.volume * m : 0.0;
  }
  const ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(leg.index);
  OptionContractTerms t{};
  if (x) GetOptionContractTerms(*x, &t);
  CurrQuote q{};
  if (!g_pHqDataMgr->GetExtQuote(sec, &q, nullptr, nullptr, nullptr))
    g_pHqDataMgr->GetCurrQuote(sec, &q, nullptr, nullptr);
  const bool fund = underlying && IsQQFundUnderlying(underlying->Code);
  // The formula's result is per unit of the underlying: 0.31 with a unit of 10000 and two
  // contracts is 6200.
  return QQExchangeMargin(fund, leg.cp, U, q.fPrevClose, t.strike) * unit * leg.volume;
}
