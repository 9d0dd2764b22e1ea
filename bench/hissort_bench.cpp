// The history indicator sort over 5,000 securities x 1,000 day bars with MACD at one day: three
// workers, one worker, and a plain loop computing the same outputs; prints the ratios (the run's
// target: under 1 s with three workers, at least twice as fast as one).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/ratio_reporter.h"
#include "grid/report/hissortcalc.h"

namespace {

// Builds one set of made-up price histories, then times the sort engine and a hand-written MACD
// loop over it. The fixture is created on first use, outside the timed loops, and shared by the
// three benchmarks. Engine runs fetch bars through a reader callback and fill a row array; the
// hand loop copies the same bars and fills the same three outputs, so both sides pay for the copy.
constexpr int kSecurities = 5000, kBars = 1000, kDayAt = 900;

struct Fixture {
  CMainCalcInterface engine;
  std::vector<std::vector<BarRecord>> bars;
  std::vector<HisSortJob> jobs;
  HisSortPlan plan;
  LONG day = 0;
  Fixture() {
    engine.Init(QEL_PROGRAM_DIR, "", "", "");
    SortIndexItem macd{};
    macd.number = engine.GetIndexNo(VANDEL_KIND_TECH, "MACD");
    macd.period = 4;
    plan = MakeHisSortPlan(&engine, &macd, 1, FALSE, nullptr, nullptr);
    bars.assign(kSecurities, {});
    jobs.resize(kSecurities);
    for (int i = 0; i < kSecurities; ++i) {
      std::vector<BarRecord>& b = bars[static_cast<size_t>(i)];
      b.resize(kBars);
      // Each security gets its own seed, so the prices differ between securities but repeat from
      // run to run. Unsigned arithmetic wraps, which the generator relies on.
      unsigned s = static_cast<unsigned>(i) * 2654435761u + 7;
      double price = 10;
      for (int k = 0; k < kBars; ++k) {
        s = s * 1103515245u + 12345u;
        // The remainder 0 to 2000 becomes -1 to 1, so a bar moves the price by at most 2 percent
        // either way.
        price *= 1.0 + ((static_cast<int>((s >> 16) % 2001) - 1000) / 1000.0) * 0.02;
        BarRecord& r = b[static_cast<size_t>(k)];
        r = BarRecord{};
        // The date depends on k alone: bar 900 gives 20030719, from year step 3, month 7 and day
        // 19.
        r.lDate = 20000000 + (k / 250) * 10000 + (1 + k / 21 % 12) * 100 + 1 + k % 21;
        // Whole cents, as the local day files hold them.
        r.fOpen = r.fHigh = r.fLow = r.fClose = static_cast<float>(std::round(price * 100) / 100);
        r.dwVolume = 1000;
      }
      HisSortJob& j = jobs[static_cast<size_t>(i)];
      // The reader uses listPos as the index into bars, so it must match the security's place
      // there.
      j.listPos = i;
      j.known = TRUE;
      std::snprintf(j.info.Code, sizeof j.info.Code, "%06d", i);
    }
    // Every security has the same date at this bar, so the first one's date serves for all.
    day = bars[0][kDayAt].lDate;
  }
};
Fixture& F() {
  static Fixture f;
  return f;
}

void RunWith(benchmark::State& state, int workers) {
  Fixture& f = F();
  std::vector<HisSortRow> rows(kSecurities);
  HisSortBarReader reader = [&f](const HisSortJob& j, std::vector<BarRecord>* out) {
    *out = f.bars[static_cast<size_t>(j.listPos)];
    return static_cast<int>(out->size());
  };
  for (auto _ : state) {
    // A new run object per pass puts its setup and the workers' start and finish inside the
    // timing; Join comes before the rows are used.
    CHisSortRun run;
    run.Start(&f.engine, f.plan, f.day, 0, &f.jobs, reader, rows.data(), workers);
    run.Join();
    benchmark::DoNotOptimize(rows.data());
  }
}
void BM_HisSortThreeWorkers(benchmark::State& state) { RunWith(state, 3); }
void BM_HisSortOneWorker(benchmark::State& state) { RunWith(state, 1); }

// DIF, DEA and MACD by hand at the bar of the day, from a copy of each security's bars.
void BM_HandLoop(benchmark::State& state) {
  Fixture& f = F();
  std::vector<HisSortRow> rows(kSecurities);
  std::vector<BarRecord> copy;
  for (auto _ : state) {
    for (int i = 0; i < kSecurities; ++i) {
      // The vector is reused, so after the first copy its storage is already large enough.
      copy = f.bars[static_cast<size_t>(i)];
      double es = 0, el = 0, dea = 0, dif = 0;
      for (int k = 0; k <= kDayAt; ++k) {
        const double c = copy[static_cast<size_t>(k)].fClose;
        // The first close seeds both averages. Closes of 10 and then 13.51 give es 10.54, el
        // 10.26, dif 0.28 and dea 0.056, so the third output is 0.448.
        es = k ? (2 * c + 11 * es) / 13 : c;
        el = k ? (2 * c + 25 * el) / 27 : c;
        dif = es - el;
        dea = k ? (2 * dif + 8 * dea) / 10 : dif;
      }
      HisSortRow& r = rows[static_cast<size_t>(i)];
      r.out[0] = static_cast<float>(dif);
      r.out[1] = static_cast<float>(dea);
      r.out[2] = static_cast<float>((dif - dea) * 2);
    }
    benchmark::DoNotOptimize(rows.data());
  }
}

BENCHMARK(BM_HisSortThreeWorkers)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_HisSortOneWorker)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("history sort, three workers against one", "time", "BM_HisSortThreeWorkers/repeats:3/real_time",
                 "BM_HisSortOneWorker/repeats:3/real_time");
  reporter.Ratio("history sort on three workers against a hand-written loop", "time",
                 "BM_HisSortThreeWorkers/repeats:3/real_time", "BM_HandLoop/repeats:3/real_time");
  return 0;
}
