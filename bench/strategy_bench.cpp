// Strategy valuation against plain loops in the same run: the win counts of the screening's
// strategy 4 (every call with every put) over a 50-strike month with the rise and fall ranges
// (target under 0.5 s), and the figures of 30 visible rows of the strategy list (break-evens,
// extremes, the lognormal law and the probability of profit; target under 10 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/settings/usersettings.h"
#include "bench/ratio_reporter.h"
#include "options/strategy/qqcleval.h"

namespace {

constexpr int kStrikes = 50;
constexpr float kS = 2.5f;

float Strike(int k) { return 1.3f + 0.05f * k; }
float Premium(int k, int put) {
  const float K = Strike(k);
  return std::max(put ? K - kS : kS - K, 0.0f) + 0.03f;
}

// A two-leg candidate: buy the call of row i and the put of row j.
void Candidate(int i, int j, QQClEvalInfo* info, QQClRecord* s) {
  std::memset(s, 0, sizeof *s);
  s->legNum = 2;
  s->legs[0].bs = 0;
  s->legs[0].cp = 0;
  s->legs[1].bs = 0;
  s->legs[1].cp = 1;
  s->legs[0].volume = s->legs[1].volume = 1;
  info->decimals = 4;
  info->ratio = 1;
  for (int k = 0; k < 2; ++k) {
    info->unit[k] = 10000;
    info->strike[k] = Strike(k == 0 ? i : j);
    info->premium[k] = Premium(k == 0 ? i : j, k);
  }
}

// The screening's interval walk over the rise and fall ranges: samples and wins.
template <class Payoff>
int CountWins(Payoff payoff) {
  int wins = 0;
  const float ranges[2][2] = {{kS * 1.01f, kS * 1.10f}, {kS * 0.90f, kS * 0.99f}};
  for (const auto& r : ranges) {
    const double step = std::max((r[1] - r[0]) * 0.001, 0.0001);
    const long n = static_cast<long>((r[1] - r[0]) / step + 1e-3);
    for (long i = 0; i <= n; ++i) wins += payoff(static_cast<float>(r[0] + i * step)) > 0;
  }
  return wins;
}

void BM_EngineStrategy4(benchmark::State& st) {
  QQClEvalInfo info;
  QQClRecord s;
  for (auto _ : st) {
    long total = 0;
    for (int i = 0; i < kStrikes; ++i)
      for (int j = 0; j < kStrikes; ++j) {
        Candidate(i, j, &info, &s);
        total += CountWins([&](float P) { return GetQQClProfit(info, s, P); });
      }
    benchmark::DoNotOptimize(total);
  }
}

void BM_PlainStrategy4(benchmark::State& st) {
  for (auto _ : st) {
    long total = 0;
    for (int i = 0; i < kStrikes; ++i)
      for (int j = 0; j < kStrikes; ++j) {
        const float Kc = Strike(i), Kp = Strike(j), c = Premium(i, 0), p = Premium(j, 1);
        total += CountWins([&](float P) {
          return (std::max(P - Kc, 0.0f) - c + std::max(Kp - P, 0.0f) - p) * 10000;
        });
      }
    benchmark::DoNotOptimize(total);
  }
}

// 30 rows of bull call spreads: the figures a paint computes for each.
void BM_EngineRows30(benchmark::State& st) {
  UserSettings.NORISK_RATE = 0.03f;
  StockInfo under{};
  for (auto _ : st) {
    float sum = 0;
    for (int r = 0; r < 30; ++r) {
      QQClEvalInfo info;
      QQClRecord s;
      Candidate(r, r + 5, &info, &s);
      s.legs[1].cp = 0;
      s.legs[1].bs = 1;
      info.premium[1] = Premium(r + 5, 0);
      info.underlyingPrice = kS;
      info.volatility = 0.25f;
      info.years = 0.1f;
      CalcQQClProfitStat(&info, s);
      CalcQQClDistribution(&info, &under);
      float p = info.profitBelow ? GetQQClBelowProb(info, info.breakEven[0]) : 0.0f;
      for (int j = 0; j < info.breakEvenNum; ++j)
        if (info.profitAbove[j]) p += 1 - GetQQClBelowProb(info, info.breakEven[j]);
      sum += p + info.maxProfit + info.maxLoss + GetQQClProfit(info, s, kS);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_PlainRows30(benchmark::State& st) {
  for (auto _ : st) {
    double sum = 0;
    for (int r = 0; r < 30; ++r) {
      const double K1 = Strike(r), K2 = Strike(r + 5), c1 = Premium(r, 0), c2 = Premium(r + 5, 0);
      const double debit = c1 - c2, be = K1 + debit;
      const double mu = std::log(kS) + (0.03 - 0.5 * 0.0625) * 0.1, sd = 0.25 * std::sqrt(0.1);
      const double prob = 0.5 * std::erfc((std::log(be) - mu) / (sd * std::sqrt(2.0)));
      sum += prob + (K2 - K1 - debit) * 10000 - debit * 10000 +
             (std::max(kS - K1, 0.0) - std::max(kS - K2, 0.0) - debit) * 10000;
    }
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(BM_EngineStrategy4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainStrategy4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineRows30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRows30)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("strategy 4 over 50 strikes, rise and fall (target under 0.5 s)",
                 "engine / plain loop", "BM_EngineStrategy4", "BM_PlainStrategy4");
  reporter.Ratio("figures of 30 visible rows (target under 10 ms)", "engine / plain formulas",
                 "BM_EngineRows30", "BM_PlainRows30");
  benchmark::Shutdown();
  return 0;
}
