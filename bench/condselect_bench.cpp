// Condition selection over 5,000 securities x 500 bars: five workers, one thread, and a plain loop
// computing the same MACD cross, and a selection plan of the formula on five workers against one;
// prints the ratios (the run's target: under 1 s with the workers).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_reporter.h"
#include "formula/condselect.h"
#include "formula/selection/selectplan.h"

namespace {

constexpr int kSecurities = 5000, kBars = 500;
// MakeMarket fills this once and Data reads it without a lock, so it must stay unchanged while a
// run is going. A security's position here equals its CondTarget index.
std::vector<std::vector<CalcBarRecord>> g_bars;
std::map<std::string, int> g_byCode;

// Serves the engine from memory. A null code or one outside the six-digit keys of g_byCode yields
// 0 records. With count -1 or no buffer it returns how many bars there are and copies nothing.
int Data(char* code, short, short type, void* buf, short count, tag_NTime, tag_NTime, BYTE,
         DWORD_PTR reserved) {
  if (type > 24) return 0;
  auto it = g_byCode.find(code ? code : "");
  if (it == g_byCode.end()) return 0;
  const std::vector<CalcBarRecord>& b = g_bars[static_cast<size_t>(it->second)];
  if (count == -1 || !buf) return static_cast<int>(b.size());
  // A non-zero reserved replaces count as the capacity; being wider than a short, it can also ask
  // for more than count can hold.
  const int cap = reserved ? static_cast<int>(reserved) : count;
  const int n = std::min<int>(cap, static_cast<int>(b.size()));
  // Copies the newest n bars, still oldest first: with 500 bars and a capacity of 100, the copy
  // starts at bar 400.
  std::memcpy(buf, b.data() + (b.size() - static_cast<size_t>(n)), static_cast<size_t>(n) * sizeof(CalcBarRecord));
  return n;
}

std::vector<CondTarget> MakeMarket() {
  std::vector<CondTarget> t;
  g_bars.assign(kSecurities, {});
  for (int i = 0; i < kSecurities; ++i) {
    CondTarget c = {};
    c.index = i;
    std::snprintf(c.code, sizeof c.code, "%06d", i);
    c.market = 0;
    g_byCode[c.code] = i;
    std::vector<CalcBarRecord>& bars = g_bars[static_cast<size_t>(i)];
    bars.resize(kBars);
    // The seed depends on i alone, so each security has its own price path and every run of the
    // program sees the same market. The unsigned arithmetic wraps by definition.
    unsigned s = static_cast<unsigned>(i) * 2654435761u + 7;
    double price = 10;
    for (int k = 0; k < kBars; ++k) {
      s = s * 1103515245u + 12345u;
      // The remainder 0 to 2000 becomes a move of -2% to +2%: 1500 gives 500 / 1000 * 0.02, a rise
      // of 1%.
      price *= 1.0 + ((static_cast<int>((s >> 16) % 2001) - 1000) / 1000.0) * 0.02;
      CalcBarRecord& b = bars[static_cast<size_t>(k)];
      b = CalcBarRecord{};
      // Months of 25 days and years of 300 bars keep the dates valid and strictly ascending: bar 0
      // is 2020-01-01 and bar 499 is 2021-08-25.
      b.time.year = static_cast<WORD>(2020 + k / 300);
      b.time.month = static_cast<BYTE>(1 + k / 25 % 12);
      b.time.day = static_cast<BYTE>(1 + k % 25);
      b.fOpen = b.fHigh = b.fLow = b.fClose = static_cast<float>(price);
    }
    t.push_back(c);
  }
  return t;
}

struct Fixture {
  CMainCalcInterface engine;
  std::vector<CondTarget> targets;
  CondList list;
  Fixture() {
    engine.Init(QEL_PROGRAM_DIR, "", "", "");
    engine.RegisterCallBackFunc(&Data, nullptr, nullptr);
    targets = MakeMarket();
    CondSelItem c = {};
    std::snprintf(c.acName, sizeof c.acName, "%s", "MACD买入");
    // These three parameters must agree with the constants in BM_HandLoop, or the two would
    // compute different conditions.
    c.nParamNum = 3;
    c.afParam[0] = 12;
    c.afParam[1] = 26;
    c.afParam[2] = 9;
    c.nPeriod = 4;
    list.Add(c);
  }
};
// Built on the first call, which each benchmark makes before its timed loop, so creating the
// market is not measured.
Fixture& F() {
  static Fixture f;
  return f;
}

void RunWith(benchmark::State& state, int workers) {
  Fixture& f = F();
  CondRunOptions opt;
  opt.workers = workers;
  opt.forwardAdjust = FALSE;
  size_t hits = 0;
  for (auto _ : state) {
    std::vector<int> out;
    CCondSelectRun::RunBlocking(&f.engine, f.list, f.targets, opt, &out);
    hits = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
}
void BM_SelectFiveWorkers(benchmark::State& state) { RunWith(state, 5); }
void BM_SelectOneThread(benchmark::State& state) { RunWith(state, 1); }

// An automatic selection plan of the same formula: its five contiguous parts against one.
void PlanWith(benchmark::State& state, int workers) {
  Fixture& f = F();
  SelectPlanInfo plan;
  plan.formula = "MACD买入";
  plan.adjust = FALSE;
  plan.bars = 0;
  size_t hits = 0;
  for (auto _ : state) {
    // A run object is made for each pass, so its setup and teardown count in the time, as does up
    // to a sleep interval of waiting. Join comes before the hits are read.
    CSelectPlanRun run;
    run.Start(&f.engine, plan, f.targets, workers);
    while (run.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.Join();
    hits = run.Hits().size();
  }
  state.counters["hits"] = static_cast<double>(hits);
}
void BM_PlanFiveWorkers(benchmark::State& state) { PlanWith(state, 5); }
void BM_PlanOneThread(benchmark::State& state) { PlanWith(state, 1); }

// The same condition by hand: EMA, DIF, DEA and the cross on the last bar.
void BM_HandLoop(benchmark::State& state) {
  // Called only for its side effect: g_bars is empty until the fixture exists.
  F();
  size_t hits = 0;
  std::vector<double> dif(kBars), dea(kBars);
  for (auto _ : state) {
    hits = 0;
    for (const std::vector<CalcBarRecord>& bars : g_bars) {
      double es = 0, el = 0;
      for (size_t k = 0; k < bars.size(); ++k) {
        const double c = bars[k].fClose;
        // An EMA over N weighs the close by 2 / (N + 1), and the first bar seeds it. Closes 10
        // then 11 give 132 / 13 = 10.154 and 272 / 27 = 10.074, so DIF is about 0.080 and DEA
        // about 0.016.
        es = k ? (2 * c + 11 * es) / 13 : c;
        el = k ? (2 * c + 25 * el) / 27 : c;
        dif[k] = es - el;
        dea[k] = k ? (2 * dif[k] + 8 * dea[k - 1]) / 10 : dif[k];
      }
      const size_t n = bars.size() - 1;
      // A cross needs DIF above DEA on the last bar and not above it on the bar before, so a
      // security must have at least two bars.
      if (dif[n] > dea[n] && dif[n - 1] <= dea[n - 1]) ++hits;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// Real time is used because the main thread's CPU time would leave out the work done on other
// threads. Both settings become part of the reported name, which main has to spell out as
// "/repeats:3/real_time".
BENCHMARK(BM_SelectFiveWorkers)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_SelectOneThread)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_PlanFiveWorkers)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_PlanOneThread)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("selection, five workers against one thread", "time", "BM_SelectFiveWorkers/repeats:3/real_time",
                 "BM_SelectOneThread/repeats:3/real_time");
  reporter.Ratio("selection on five workers against a hand-written loop", "time",
                 "BM_SelectFiveWorkers/repeats:3/real_time", "BM_HandLoop/repeats:3/real_time");
  reporter.Ratio("selection plan, five workers against one", "time", "BM_PlanFiveWorkers/repeats:3/real_time",
                 "BM_PlanOneThread/repeats:3/real_time");
  return 0;
}
