// The formula engine against hand-written C loops of the same work, in the same run, over
// 1,000,000 bars unless named otherwise. Each pair is named for what it measures:
// - MacdSteady: MACD(12,26,9) again on the same object, bars and buffers.
// - MacdAfterOneLine: the same, with a one-line formula run on the object before each MACD (only
//   the MACD is timed); against MacdSteady.
// - MacdNextSecurity: the other security's bars set on a reused object (same length), then MACD.
// - MacdFirst: the first calculation: MACD compiled, a new object, its bars set, three output
//   buffers allocated, the calculation, all released; the loop allocates the same three buffers
//   of 6n + 1 floats and writes what it computes.
// - CompileShipped: every shipped formula compiled (the editor's check); the slowest one's time.
// - FiveIndicators: MA, VOL, MACD, KDJ and RSI on one object against five objects.
// - Ma20, HhvBarpos (100,000 bars).
// - StopLatency: AVEDEV(C,70) and AVEDEV(C,100000) over 8,000,000 bars stopped at ten points of
//   the calculation; the slowest return after a stop.
// Prints the ratios of the fastest runs and the load of the machine before and after.
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "extlibs/vandel/vandel.h"

namespace {

constexpr int kBars = 1000000;
constexpr int kHhvBars = 100000;
constexpr int kStopBars = 8000000;

std::vector<CalcBarRecord> MakeBars(int n, uint32_t seed) {
  std::vector<CalcBarRecord> bars(n);
  uint32_t s = seed;
  double close = 20;
  for (auto& b : bars) {
    s = s * 1664525u + 1013904223u;
    close *= 1 + 0.04 * ((s >> 8) / 16777216.0 - 0.5);
    b = CalcBarRecord{};
    b.time = tag_NTime{2000, 1, 1, 0, 0, 0};
    b.fOpen = static_cast<float>(close * 0.995);
    b.fHigh = static_cast<float>(close * 1.01);
    b.fLow = static_cast<float>(close * 0.99);
    b.fClose = static_cast<float>(close);
    b.fVolume = 1000;
    b.fAmount = 1000 * b.fClose;
  }
  return bars;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The shipped formulas and the benchmark's own, in a program folder of the run; two securities'
// bars; an object with three buffers allocated once.
struct Fixture {
  std::filesystem::path dir;
  CMainCalcInterface engine;
  CCalcBase* calc = nullptr;
  CCalcBase* hhvCalc = nullptr;
  std::vector<CalcBarRecord> bars[2] = {MakeBars(kBars, 42), MakeBars(kBars, 43)};
  std::vector<CalcBarRecord> hhvBars = MakeBars(kHhvBars, 44);
  float* outs[VANDEL_MAX_OUTPUTS] = {};
  float* hhvOuts[VANDEL_MAX_OUTPUTS] = {};
  int macd = -1, oneLine = -1, hhv = -1, adev70 = -1, adev100k = -1;
  std::string macdBlock;

  Fixture() {
    dir = std::filesystem::temp_directory_path() / ("vandel_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "vandel");
    std::string text = ReadFile(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml");
    text +=
        "\n#FORMULA ONELINE\n#KIND 0\nMA:MA(CLOSE,20);\n#END\n"
        "#FORMULA HHVALL\n#KIND 0\nH:HHV(CLOSE,BARPOS);\n#END\n"
        "#FORMULA ADEV70\n#KIND 0\nD:AVEDEV(CLOSE,70);\n#END\n"
        "#FORMULA ADEV100K\n#KIND 0\nD:AVEDEV(CLOSE,100000);\n#END\n";
    std::ofstream((dir / "vandel" / "system.fml").string(), std::ios::binary) << text;
    engine.Init(dir.string().c_str(), "", "", "");
    macd = engine.GetIndexNo(0, "MACD");
    oneLine = engine.GetIndexNo(0, "ONELINE");
    hhv = engine.GetIndexNo(0, "HHVALL");
    adev70 = engine.GetIndexNo(0, "ADEV70");
    adev100k = engine.GetIndexNo(0, "ADEV100K");
    int size = engine.GetFormulaText(0, macd, nullptr, 0);
    macdBlock.assign(size > 0 ? size : 0, '\0');
    if (size > 0) engine.GetFormulaText(0, macd, macdBlock.data(), size);
    calc = engine.NewOneCalc(1, 0);
    calc->SetData("600000", 1, 4, bars[0].data(), kBars, 0, 0);
    for (int k = 0; k < 3; ++k) outs[k] = calc->AllocBuf(kBars);
    hhvCalc = engine.NewOneCalc(1, 0);
    hhvCalc->SetData("600001", 1, 4, hhvBars.data(), kHhvBars, 0, 0);
    hhvOuts[0] = hhvCalc->AllocBuf(kHhvBars);
  }
  ~Fixture() {
    for (float* b : outs) calc->FreeBuf(b);
    hhvCalc->FreeBuf(hhvOuts[0]);
    engine.DelOneCalc(&calc);
    engine.DelOneCalc(&hhvCalc);
    std::filesystem::remove_all(dir);
  }
};

Fixture& Fix() {
  static Fixture f;
  return f;
}

// MACD(12, 26, 9) as one plain loop over the bars into the output buffers.
void HandMacd(const CalcBarRecord* b, int n, float* dif, float* dea, float* macd) {
  const double a12 = 2.0 / 13, a26 = 2.0 / 27, a9 = 2.0 / 10;
  double e12 = b[0].fClose, e26 = b[0].fClose, d = 0;
  for (int i = 0; i < n; ++i) {
    double c = b[i].fClose;
    if (i > 0) {
      e12 = a12 * c + (1 - a12) * e12;
      e26 = a26 * c + (1 - a26) * e26;
    }
    double x = e12 - e26;
    d = i > 0 ? a9 * x + (1 - a9) * d : x;
    dif[i] = static_cast<float>(x);
    dea[i] = static_cast<float>(d);
    macd[i] = static_cast<float>((x - d) * 2);
  }
}

void BM_MacdSteady_Engine(benchmark::State& st) {
  Fixture& f = Fix();
  f.calc->SetData("600000", 1, 4, f.bars[0].data(), kBars, 0, 0);
  for (auto _ : st) {
    int r = f.calc->Calc(0, f.macd, f.outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_MacdSteady_Hand(benchmark::State& st) {
  Fixture& f = Fix();
  for (auto _ : st) {
    HandMacd(f.bars[0].data(), kBars, f.outs[0], f.outs[1], f.outs[2]);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

// A one-line formula on the same object before each MACD, as the K-line chart computes its
// indicators one after the other on one object; only the MACD is timed.
void BM_MacdAfterOneLine_Engine(benchmark::State& st) {
  Fixture& f = Fix();
  f.calc->SetData("600000", 1, 4, f.bars[0].data(), kBars, 0, 0);
  for (auto _ : st) {
    st.PauseTiming();
    int r = f.calc->Calc(0, f.oneLine, f.outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    st.ResumeTiming();
    r = f.calc->Calc(0, f.macd, f.outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

// The other security's bars (of the same length) on a reused object, then MACD.
void BM_MacdNextSecurity_Engine(benchmark::State& st) {
  Fixture& f = Fix();
  int which = 0;
  for (auto _ : st) {
    which ^= 1;
    f.calc->SetData(which ? "600001" : "600000", 1, 4, f.bars[which].data(), kBars, 0, 0);
    int r = f.calc->Calc(0, f.macd, f.outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_MacdNextSecurity_Hand(benchmark::State& st) {
  Fixture& f = Fix();
  int which = 0;
  for (auto _ : st) {
    which ^= 1;
    HandMacd(f.bars[which].data(), kBars, f.outs[0], f.outs[1], f.outs[2]);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

// The first calculation: the formula compiled (its block given again), a new object, the bars
// set, three buffers allocated, MACD computed, everything released.
void BM_MacdFirst_Engine(benchmark::State& st) {
  Fixture& f = Fix();
  for (auto _ : st) {
    if (!f.engine.ModifyFormula(0, f.macd, f.macdBlock.c_str(), nullptr)) {
      st.SkipWithError("the MACD block did not compile");
      break;
    }
    CCalcBase* c = f.engine.NewOneCalc(1, 0);
    c->SetData("600001", 1, 4, f.bars[1].data(), kBars, 0, 0);
    float* outs[VANDEL_MAX_OUTPUTS] = {};
    for (int k = 0; k < 3; ++k) outs[k] = c->AllocBuf(kBars);
    int r = c->Calc(0, f.macd, outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
    for (float* b : outs) c->FreeBuf(b);
    f.engine.DelOneCalc(&c);
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

// The loop with the same buffers: three of 6n + 1 floats allocated, the values and the line's
// code written, released.
void BM_MacdFirst_Hand(benchmark::State& st) {
  Fixture& f = Fix();
  const size_t size = 6 * static_cast<size_t>(kBars) + 1;
  for (auto _ : st) {
    float* out[3];
    for (float*& o : out) o = new float[size];
    HandMacd(f.bars[1].data(), kBars, out[0], out[1], out[2]);
    for (float* o : out) o[size - 1] = 0;
    benchmark::ClobberMemory();
    for (float* o : out) delete[] o;
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

// Every shipped formula compiled as the editor checks it; "slowest_us": the slowest formula's
// fastest compile.
void BM_CompileShipped(benchmark::State& st) {
  Fixture& f = Fix();
  std::vector<std::string> blocks;
  for (BYTE kind = 0; kind < 4; ++kind)
    for (int no = 0; no < f.engine.GetIndexNum(kind); ++no) {
      const tag_INDEXINFO* info = f.engine.GetIndexInfo(kind, no);
      if (!info || !(info->dwFlags & 0x1)) continue;
      int size = f.engine.GetFormulaText(kind, no, nullptr, 0);
      std::string b(size > 0 ? size : 0, '\0');
      if (size > 0) f.engine.GetFormulaText(kind, no, b.data(), size);
      blocks.push_back(b);
    }
  std::vector<double> best(blocks.size(), 1e300);
  for (auto _ : st) {
    for (size_t k = 0; k < blocks.size(); ++k) {
      auto t0 = std::chrono::steady_clock::now();
      BOOL ok = f.engine.CheckFormula(blocks[k].c_str(), nullptr);
      auto t1 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(ok);
      best[k] = std::min(best[k], std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
  }
  const double slowest = best.empty() ? 0 : *std::max_element(best.begin(), best.end());
  st.counters["formulas"] = static_cast<double>(blocks.size());
  st.counters["slowest_us"] = slowest;
  st.SetItemsProcessed(st.iterations() * blocks.size());
}

// The K-line chart's way: five indicators one after the other on one object, each into its own
// buffers, against one object per indicator.
struct Five {
  static constexpr const char* kNames[5] = {"MA", "VOL", "MACD", "KDJ", "RSI"};
  int numbers[5] = {};
  std::vector<CCalcBase*> objects;
  std::vector<std::vector<float*>> outs;  // per indicator its 100 slots

  Five(Fixture& f, int count) {
    for (int k = 0; k < 5; ++k) numbers[k] = f.engine.GetIndexNo(0, kNames[k]);
    for (int k = 0; k < count; ++k) {
      objects.push_back(f.engine.NewOneCalc(1, 0));
      objects.back()->SetData("600000", 1, 4, f.bars[0].data(), kBars, 0, 0);
    }
    for (int k = 0; k < 5; ++k) {
      CCalcBase* c = objects[k % count];
      const tag_INDEXINFO* info = f.engine.GetIndexInfo(0, numbers[k]);
      outs.emplace_back(VANDEL_MAX_OUTPUTS, nullptr);
      for (int l = 0; l < info->nLineNum; ++l) outs[k][l] = c->AllocBuf(kBars);
    }
  }
  void Run() {
    for (int k = 0; k < 5; ++k) {
      int r = objects[k % objects.size()]->Calc(0, numbers[k], outs[k].data(), 0, nullptr, nullptr);
      benchmark::DoNotOptimize(r);
    }
    benchmark::ClobberMemory();
  }
  void Release(Fixture& f) {
    for (size_t k = 0; k < outs.size(); ++k)
      for (float* b : outs[k]) objects[k % objects.size()]->FreeBuf(b);
    for (CCalcBase*& c : objects) f.engine.DelOneCalc(&c);
  }
};

void BM_FiveIndicators_OneObject(benchmark::State& st) {
  Five five(Fix(), 1);
  for (auto _ : st) five.Run();
  five.Release(Fix());
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_FiveIndicators_FiveObjects(benchmark::State& st) {
  Five five(Fix(), 5);
  for (auto _ : st) five.Run();
  five.Release(Fix());
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_Ma20_Engine(benchmark::State& st) {
  Fixture& f = Fix();
  f.calc->SetData("600000", 1, 4, f.bars[0].data(), kBars, 0, 0);
  for (auto _ : st) {
    int r = f.calc->Calc(0, f.oneLine, f.outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_Ma20_Hand(benchmark::State& st) {
  Fixture& f = Fix();
  const CalcBarRecord* b = f.bars[0].data();
  float* ma = f.outs[0];
  for (auto _ : st) {
    double sum = 0;
    for (int i = 0; i < kBars; ++i) {
      sum += b[i].fClose;
      if (i >= 20) sum -= b[i - 20].fClose;
      ma[i] = i >= 19 ? static_cast<float>(sum / 20) : VandelInvalid();
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

// HHV over a window as long as the bars so far: the highest close up to each bar.
void BM_HhvBarpos_Engine(benchmark::State& st) {
  Fixture& f = Fix();
  for (auto _ : st) {
    int r = f.hhvCalc->Calc(0, f.hhv, f.hhvOuts, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kHhvBars);
}

void BM_HhvBarpos_Hand(benchmark::State& st) {
  Fixture& f = Fix();
  const CalcBarRecord* b = f.hhvBars.data();
  float* out = f.hhvOuts[0];
  for (auto _ : st) {
    float hi = b[0].fClose;
    for (int i = 0; i < kHhvBars; ++i) {
      hi = std::max(hi, +b[i].fClose);
      out[i] = hi;
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kHhvBars);
}

// AVEDEV over 8,000,000 bars: one whole run for its time T, then runs stopped by another thread
// at 5 %, 15 %, ..., 95 % of T; "worst_ms" is the longest time from a StopAllCalc to the return
// of the stopped Calc, "whole_ms" T.
void StopLatency(benchmark::State& st, bool wide) {
  Fixture& f = Fix();
  const int number = wide ? f.adev100k : f.adev70;
  auto bars = MakeBars(kStopBars, 45);
  CCalcBase* c = f.engine.NewOneCalc(1, 0);
  c->SetData("600002", 1, 4, bars.data(), kStopBars, 0, 0);
  float* outs[VANDEL_MAX_OUTPUTS] = {c->AllocBuf(kStopBars)};
  using Clock = std::chrono::steady_clock;
  double worst = 0, whole = 0;
  int unstopped = 0;
  for (auto _ : st) {
    auto t0 = Clock::now();
    c->Calc(0, number, outs, 0, nullptr, nullptr);
    whole = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    for (int p = 0; p < 10; ++p) {
      std::atomic<bool> started{false};
      Clock::time_point returned;
      int r = 0;
      std::thread run([&] {
        started = true;
        r = c->Calc(0, number, outs, 0, nullptr, nullptr);
        returned = Clock::now();
      });
      while (!started) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(whole * (0.05 + 0.1 * p)));
      auto stopAt = Clock::now();
      f.engine.StopAllCalc();
      run.join();
      if (r >= 0) {
        ++unstopped;  // ended before the stop came
        continue;
      }
      worst = std::max(worst, std::chrono::duration<double, std::milli>(returned - stopAt).count());
    }
  }
  st.counters["worst_ms"] = worst;
  st.counters["whole_ms"] = whole;
  st.counters["unstopped"] = unstopped;
  c->FreeBuf(outs[0]);
  f.engine.DelOneCalc(&c);
}
void BM_StopLatency_AveDev70(benchmark::State& st) { StopLatency(st, false); }
void BM_StopLatency_AveDev100000(benchmark::State& st) { StopLatency(st, true); }

// The ratios are taken between the fastest runs of each benchmark (the machine is shared, and
// the fastest run is the one least disturbed). Times in milliseconds.
class Reporter : public RatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.run_name.function_name;
      auto [it, fresh] = best_.emplace(name, r.GetAdjustedRealTime());
      if (!fresh) it->second = std::min(it->second, r.GetAdjustedRealTime());
      for (const auto& [counter, c] : r.counters) counters_[name][counter] = c.value;
    }
    RatioReporter::ReportRuns(runs);
  }
  // target <= 0: none.
  void Ratio(const char* what, const char* a, const char* b, double target) const {
    auto x = best_.find(a), y = best_.find(b);
    if (x == best_.end() || y == best_.end() || y->second <= 0) return;
    const double ratio = x->second / y->second;
    std::printf("%-72s %6.3f  (%.3f / %.3f ms", what, ratio, x->second, y->second);
    if (target > 0) std::printf("; target <= %.2f: %s", target, ratio <= target ? "met" : "NOT MET");
    std::printf(")\n");
  }
  void Value(const char* what, const char* a, const char* counter, double target) const {
    auto x = counters_.find(a);
    if (x == counters_.end() || !x->second.count(counter)) return;
    const double v = x->second.at(counter);
    std::printf("%-72s %8.3f  (target <= %.2f: %s)\n", what, v, target, v <= target ? "met" : "NOT MET");
  }
  void Time(const char* what, const char* a, double target) const {
    auto x = best_.find(a);
    if (x == best_.end()) return;
    std::printf("%-72s %8.3f ms  (target < %.2f: %s)\n", what, x->second, target,
                x->second < target ? "met" : "NOT MET");
  }

 private:
  std::map<std::string, double> best_;
  std::map<std::string, std::map<std::string, double>> counters_;
};

std::string LoadAverage() {
  std::string s = ReadFile("/proc/loadavg");
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

#define VANDEL_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)
VANDEL_BENCH(BM_MacdSteady_Engine);
VANDEL_BENCH(BM_MacdSteady_Hand);
VANDEL_BENCH(BM_MacdAfterOneLine_Engine);
VANDEL_BENCH(BM_MacdNextSecurity_Engine);
VANDEL_BENCH(BM_MacdNextSecurity_Hand);
VANDEL_BENCH(BM_MacdFirst_Engine);
VANDEL_BENCH(BM_MacdFirst_Hand);
VANDEL_BENCH(BM_CompileShipped);
VANDEL_BENCH(BM_FiveIndicators_OneObject);
VANDEL_BENCH(BM_FiveIndicators_FiveObjects);
VANDEL_BENCH(BM_Ma20_Engine);
VANDEL_BENCH(BM_Ma20_Hand);
VANDEL_BENCH(BM_HhvBarpos_Engine);
VANDEL_BENCH(BM_HhvBarpos_Hand);
BENCHMARK(BM_StopLatency_AveDev70)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StopLatency_AveDev100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string before = LoadAverage();
  const unsigned cores = std::thread::hardware_concurrency();
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nLoad average (1, 5, 15 min) before: %s; after: %s; %u cores\n", before.c_str(),
              LoadAverage().c_str(), cores);
  reporter.Ratio("MACD, steady: engine / loop", "BM_MacdSteady_Engine", "BM_MacdSteady_Hand", 1.5);
  reporter.Ratio("MACD after a one-line formula on the object / MACD alone",
                 "BM_MacdAfterOneLine_Engine", "BM_MacdSteady_Engine", 1.1);
  reporter.Ratio("MACD after a one-line formula: engine / loop", "BM_MacdAfterOneLine_Engine",
                 "BM_MacdSteady_Hand", 1.5);
  reporter.Ratio("MACD on the next security's bars (reused object): engine / loop",
                 "BM_MacdNextSecurity_Engine", "BM_MacdNextSecurity_Hand", 3);
  reporter.Ratio("MACD, first calculation: engine / loop with its buffers", "BM_MacdFirst_Engine",
                 "BM_MacdFirst_Hand", 3);
  reporter.Ratio("Five indicators: one object / five objects", "BM_FiveIndicators_OneObject",
                 "BM_FiveIndicators_FiveObjects", 1.1);
  reporter.Ratio("MA(C,20): engine / loop", "BM_Ma20_Engine", "BM_Ma20_Hand", 1.5);
  reporter.Ratio("HHV(C,BARPOS), 100,000 bars: engine / loop", "BM_HhvBarpos_Engine",
                 "BM_HhvBarpos_Hand", 0);
  reporter.Time("HHV(C,BARPOS), 100,000 bars", "BM_HhvBarpos_Engine", 10);
  reporter.Value("Compile of the slowest shipped formula, microseconds", "BM_CompileShipped",
                 "slowest_us", 1000);
  reporter.Value("AVEDEV(C,70), 8,000,000 bars: slowest return after a stop, ms",
                 "BM_StopLatency_AveDev70", "worst_ms", 20);
  reporter.Value("AVEDEV(C,100000), 8,000,000 bars: slowest return after a stop, ms",
                 "BM_StopLatency_AveDev100000", "worst_ms", 20);
  benchmark::Shutdown();
  return 0;
}
