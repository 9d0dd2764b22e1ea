// The profit-and-loss curves of one mouse-move repaint: four curves (at expiry, today and two
// later days) over 1,000 pixel columns of a four-leg position, one leg of a later month, through
// the chart's model, against a plain loop of the same payoffs and closed-form prices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app/settings/usersettings.h"
#include "bench/ratio_reporter.h"
#include "options/profit/qqprofitcalc.h"

namespace {

constexpr int kColumns = 1000;
constexpr float kRate = 0.03f, kVol = 0.25f;
// This table and the four below are parallel: entry i of each belongs to leg i.
const float kStrikes[4] = {2.4f, 2.5f, 2.6f, 2.5f};
const float kCosts[4] = {0.17f, 0.1f, 0.05f, 0.15f};
const int kDays[4] = {24, 24, 24, 115};   // the last leg expires three months later
const int kSide[4] = {0, 1, 0, 0};        // bought, sold, bought, bought
const int kPut[4] = {0, 0, 0, 1};

// Built once, at the first call, and then shared. The legs' record is zeroed before the fields
// used here are filled in. Years after the nearest expiry are 0 for the first three legs and 91 /
// 365, about 0.249, for the last.
CQQProfitCalc& Model() {
  static CQQProfitCalc calc = [] {
    CQQProfitCalc c;
    std::memset(&c.current, 0, sizeof c.current);
    c.current.legNum = 4;
    for (int i = 0; i < 4; ++i) {
      c.current.legs[i].bs = static_cast<BYTE>(kSide[i]);
      c.current.legs[i].cp = static_cast<BYTE>(kPut[i]);
      c.current.legs[i].volume = 1;
      c.units[i] = 10000;
      c.days[i] = kDays[i];
      c.yearsAfterNearest[i] = (kDays[i] - 24) / 365.0f;
    }
    c.volatility = kVol;
    c.futuresFlag = 1;
    c.nearestDays = 24;
    return c;
  }();
  return calc;
}

// Fills in the years each leg has left on a given day. A negative day stands for the nearest
// expiry: three legs get 0 and the last 91 / 365. Day 2 gives 22 / 365 and 113 / 365.
void Years(int day, float* t) {
  for (int i = 0; i < 4; ++i) t[i] = day < 0 ? (kDays[i] - 24) / 365.0f : (kDays[i] - day) / 365.0f;
}

void BM_ModelCurves(benchmark::State& st) {
  // The plain loop takes kRate directly, so the setting has to hold the same rate for the two
  // sides to price alike.
  UserSettings.NORISK_RATE = kRate;
  const CQQProfitCalc& c = Model();
  float t[4][4];
  const int days[4] = {-1, 0, 1, 2};
  for (int k = 0; k < 4; ++k) Years(days[k], t[k]);
  // Both ends of the axis are included, hence 1,001 prices a curve, from 2.000 to 3.000, with the
  // curves one after the other.
  std::vector<float> out(4 * (kColumns + 1));
  for (auto _ : st) {
    for (int k = 0; k < 4; ++k)
      for (int x = 0; x <= kColumns; ++x)
        out[k * (kColumns + 1) + x] = c.CalcStrategyPL(2.0f + x * 0.001f, t[k], kStrikes, kCosts, TRUE);
    benchmark::ClobberMemory();
  }
}

// The normal distribution function by way of erfc, which stays accurate far out in the left tail,
// where 1 + erf would cancel.
double N(double x) { return 0.5 * std::erfc(-x * 0.7071067811865476); }
// Needs T above zero, since it divides by v * sqrt(T). The caller prices expired legs itself.
double Bs(bool put, double S, double K, double T, double r, double v) {
  const double sd = v * std::sqrt(T);
  const double d1 = (std::log(S / K) + (r + 0.5 * v * v) * T) / sd, d2 = d1 - sd;
  return put ? K * std::exp(-r * T) * N(-d2) - S * N(-d1) : S * N(d1) - K * std::exp(-r * T) * N(d2);
}

// The same sums with the closed-form price written out.
void BM_PlainCurves(benchmark::State& st) {
  float t[4][4];
  const int days[4] = {-1, 0, 1, 2};
  for (int k = 0; k < 4; ++k) Years(days[k], t[k]);
  std::vector<float> out(4 * (kColumns + 1));
  for (auto _ : st) {
    for (int k = 0; k < 4; ++k)
      for (int x = 0; x <= kColumns; ++x) {
        const double S = 2.0 + x * 0.001;
        double sum = 0;
        for (int i = 0; i < 4; ++i) {
          const double K = kStrikes[i];
          // A leg with practically no time left is worth its payoff, never less than zero. At
          // expiry and S = 2.6 the bought 2.4 call is worth 0.2, less 0.17 paid, times 10,000: a
          // gain of 300. A sold leg counts with the opposite sign.
          const double value = t[k][i] > 0.00009 ? Bs(kPut[i], S, K, t[k][i], kRate, kVol)
                                                 : std::max(kPut[i] ? K - S : S - K, 0.0);
          sum += (kSide[i] ? -1 : 1) * (value - kCosts[i]) * 10000;
        }
        out[k * (kColumns + 1) + x] = static_cast<float>(sum);
      }
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_ModelCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCurves)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Looks the results up by benchmark name, so the two strings must follow the functions' names,
  // and the run must come first.
  reporter.Ratio("four P&L curves over 1,000 columns (target under 10 ms)", "model / plain loop",
                 "BM_ModelCurves", "BM_PlainCurves");
  benchmark::Shutdown();
  return 0;
}
