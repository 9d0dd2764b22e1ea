// Pattern recognition over 5,000 securities x 500 day bars (the target: under 2 s), against the
// trend figures alone, the formula calculation each recognition starts with; prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/ratio_reporter.h"
#include "formula/selection/klinepattern.h"

namespace {

// Both benchmarks take their bars, formula engine and calculation object from one Fixture, which
// F() builds on first use and outside the timed loops, so they measure the same input. Each puts
// its own CSmartSelectEngine on those shared objects and walks the securities once per iteration.
// main runs them, then has the reporter compare the two by their registered names.
constexpr int kSecurities = 5000, kBars = 500;

struct Fixture {
  CMainCalcInterface engine;
  CCalcBase* calc = nullptr;
  std::vector<std::vector<BarRecord>> bars;
  StockInfo info = {};
  Fixture() {
    engine.Init(QEL_PROGRAM_DIR, "", "", "");
    calc = engine.NewOneCalc(0, 0);
    std::memcpy(info.Code, "600000", 6);
    info.nMarket = 1;
    bars.assign(kSecurities, std::vector<BarRecord>(kBars));
    for (int i = 0; i < kSecurities; ++i) {
      unsigned s = static_cast<unsigned>(i) * 2654435761u + 7;
      double price = 10;
      for (int k = 0; k < kBars; ++k) {
        s = s * 1103515245u + 12345u;
        const double open = price;
        // The remainder 0 to 2000 becomes a step of at most 5 % either way: 1500 gives 500, then
        // 0.5, then a factor of 1.025. The factor never falls below 0.95, so the price stays
        // positive.
        price *= 1.0 + ((static_cast<int>((s >> 16) % 2001) - 1000) / 1000.0) * 0.05;
        BarRecord& b = bars[static_cast<size_t>(i)][static_cast<size_t>(k)];
        b = BarRecord{};
        b.lDate = 20100101 + k;
        b.fOpen = static_cast<float>(open);
        b.fClose = static_cast<float>(price);
        b.fHigh = static_cast<float>(std::max(open, price) * 1.01);
        b.fLow = static_cast<float>(std::min(open, price) * 0.99);
        b.dwVolume = 1000;
      }
    }
  }
};
Fixture& F() {
  static Fixture f;
  return f;
}

void BM_RecognizePatterns(benchmark::State& state) {
  Fixture& f = F();
  CSmartSelectEngine e(&f.engine, f.calc);
  int found = 0;
  for (auto _ : state) {
    // Reset in each iteration, so the counter shows the finds of one pass, however many iterations
    // the library picks.
    found = 0;
    for (const std::vector<BarRecord>& b : f.bars) {
      int code = 0;
      if (e.RecognizePatterns(&f.info, b.data(), kBars, kBars - 1, &code)) ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
}

void BM_TrendFiguresOnly(benchmark::State& state) {
  Fixture& f = F();
  CSmartSelectEngine e(&f.engine, f.calc);
  int valid = 0;
  for (auto _ : state) {
    valid = 0;
    for (const std::vector<BarRecord>& b : f.bars) valid += e.ComputeTrend(&f.info, b.data(), kBars).valid;
    benchmark::DoNotOptimize(valid);
  }
  state.counters["valid"] = valid;
}

BENCHMARK(BM_RecognizePatterns)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_TrendFiguresOnly)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The suffixes come from Repetitions(3) and UseRealTime() above; a change there has to be made
  // in these names too.
  reporter.Ratio("patterns against the trend figures alone", "time", "BM_RecognizePatterns/repeats:3/real_time",
                 "BM_TrendFiguresOnly/repeats:3/real_time");
  return 0;
}
