// The smart selection's run over 5,000 securities x 500 day bars (the target: under 10 s) against
// a reopen from its cache (under 50 ms); prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/benchtemp.h"
#include "bench/ratio_reporter.h"
#include "datastore/basedata/financefields.h"
#include "formula/selection/smartselect.h"

namespace {

// Market makes up the securities and their bars in memory and serves them to CSmartSelectEngine
// through the SmartSelectSource calls. One Fixture, built at the first F(), gives both benchmarks
// the same market, calculation object and folder. The run removes the cache file before each
// Compute, while the reopen calls Compute once untimed and then times it again on new engine
// objects.
constexpr int kSecurities = 5000, kBars = 500;
constexpr uint32_t kStart = 1700000000;

class Market : public SmartSelectSource {
 public:
  std::vector<StockInfo> stocks;
  std::vector<std::vector<BarRecord>> bars;
  Market() {
    stocks.resize(kSecurities);
    bars.assign(kSecurities, std::vector<BarRecord>(kBars));
    for (int i = 0; i < kSecurities; ++i) {
      StockInfo& s = stocks[static_cast<size_t>(i)];
      s = StockInfo{};
      std::snprintf(s.Code, sizeof s.Code, "%06d", 600000 + i);
      s.nMarket = 1;
      s.fPrevClose = 10;
      s.fLTAG = static_cast<float>(1000 + i * 7);
      s.fFinance[kFinZGB] = static_cast<float>(2000 + i * 9);
      // The values run from -50 to 249, so both signs occur among the securities.
      s.fFinance[kFinJLY] = static_cast<float>(i % 300 - 50);
      s.fReportMonths = 12;
      // Seeding by the index gives each security its own price series, the same in every run of
      // the program.
      unsigned r = static_cast<unsigned>(i) * 2654435761u + 7;
      double price = 10;
      for (int k = 0; k < kBars; ++k) {
        r = r * 1103515245u + 12345u;
        const double open = price;
        // The remainder 0..2000 becomes a move of -5 % to +5 %: 1500 gives +2.5 %, taking 10 to
        // 10.25. The factor is at least 0.95, so prices stay positive.
        price *= 1.0 + ((static_cast<int>((r >> 16) % 2001) - 1000) / 1000.0) * 0.05;
        BarRecord& b = bars[static_cast<size_t>(i)][static_cast<size_t>(k)];
        b = BarRecord{};
        // 28 bars make a month, so the numbers rise strictly with k: k = 30 gives 20100101 + 100 +
        // 2 = 20100203.
        b.lDate = 20100101 + (k / 28) * 100 + k % 28;
        b.fOpen = static_cast<float>(open);
        b.fClose = static_cast<float>(price);
        b.fHigh = static_cast<float>(std::max(open, price) * 1.01);
        b.fLow = static_cast<float>(std::min(open, price) * 0.99);
        b.dwVolume = 1000;
      }
    }
  }
  int List(int* out, int max) override {
    const int n = std::min(max, kSecurities);
    for (int i = 0; i < n; ++i) out[i] = i;
    return n;
  }
  const StockInfo* Stock(int index) override { return &stocks[static_cast<size_t>(index)]; }
  int ReadBars(const StockInfo* info, BarRecord* out, int max) override {
    // The position comes from the pointer itself, so info must be one that Stock() returned, not a
    // copy of the record.
    const auto& b = bars[static_cast<size_t>(info - stocks.data())];
    const int n = std::min(max, kBars);
    std::copy(b.begin(), b.begin() + n, out);
    return n;
  }
  void Adjust(const StockInfo*, BarRecord*, int) override {}
  LONG DaysSinceListing(const StockInfo*) override { return 1000; }
};

struct Fixture {
  CMainCalcInterface engine;
  CCalcBase* calc = nullptr;
  Market market;
  std::string dir = MakeBenchTemp("smartselect") + "/";
  Fixture() {
    engine.Init(QEL_PROGRAM_DIR, "", "", "");
    calc = engine.NewOneCalc(0, 0);
  }
};
Fixture& F() {
  // Built on the first call, which both benchmarks make before their timed loops.
  static Fixture f;
  return f;
}

void BM_SmartSelectRun(benchmark::State& state) {
  Fixture& f = F();
  int computed = 0;
  for (auto _ : state) {
    // Without this a second pass could be answered from the cache. On the first pass the file may
    // not exist, and remove then just returns an error code.
    std::remove((f.dir + "tmp/clecache.~tmp").c_str());
    CSmartSelectEngine e(&f.engine, f.calc);
    e.Compute(f.market, 20991231, kStart, f.dir.c_str());
    computed = e.ComputedCount();
  }
  state.counters["computed"] = computed;
}

void BM_SmartSelectReopen(benchmark::State& state) {
  Fixture& f = F();
  {
    // This untimed pass uses the same day as the timed ones, a different day from
    // BM_SmartSelectRun's, and its engine is gone before timing starts.
    CSmartSelectEngine e(&f.engine, f.calc);
    e.Compute(f.market, 20991230, kStart, f.dir.c_str());
  }
  int computed = 0;
  for (auto _ : state) {
    CSmartSelectEngine e(&f.engine, f.calc);
    e.Compute(f.market, 20991230, kStart + 600, f.dir.c_str());
    computed = e.ComputedCount();
  }
  state.counters["computed"] = computed;
}

// Iterations, Repetitions and UseRealTime all become part of the benchmark's name, so a change
// here needs the same change in the strings main passes to Ratio.
BENCHMARK(BM_SmartSelectRun)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_SmartSelectReopen)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("a run against a reopen from the cache", "time", "BM_SmartSelectRun/iterations:1/repeats:3/real_time",
                 "BM_SmartSelectReopen/repeats:3/real_time");
  return 0;
}
