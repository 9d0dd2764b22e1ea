// The formula engine against hand-written loops of the same formulas in the same run: MACD(12,26,9)
// over 1,000,000 bars in the steady state and as the first calculation on freshly loaded bars (the
// calculation object then holds the previous security's bars of the same length), MA(C,20), and
// HHV(C,BARPOS) over 100,000 bars. Prints the engine / hand-written ratios of the fastest runs and
// the HHV time.
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "extlibs/vandel/vandel.h"

namespace {

constexpr int kBars = 1000000;
constexpr int kHhvBars = 100000;

std::vector<CalcBarRecord> MakeBars(int n, uint32_t seed) {
  std::vector<CalcBarRecord> bars(n);
  uint32_t s = seed;
  double close = 20;
  for (auto& b : bars) {
    s = s * 1664525u + 1013904223u;
    close *= 1 + 0.04 * ((s >> 8) / 16777216.0 - 0.5);
    b = CalcBarRecord{};
    b.time = tag_NTime{2000, 1, 1, 0, 0, 0};
    b.fOpen = b.fHigh = b.fLow = b.fClose = static_cast<float>(close);
    b.fVolume = 1000;
    b.fAmount = 1000 * b.fClose;
  }
  return bars;
}

// One engine with the formulas, two securities' bars, buffers allocated once.
struct Fixture {
  std::filesystem::path dir;
  CMainCalcInterface engine;
  CCalcBase* calc = nullptr;
  CCalcBase* hhvCalc = nullptr;
  std::vector<CalcBarRecord> bars[2] = {MakeBars(kBars, 42), MakeBars(kBars, 43)};
  std::vector<CalcBarRecord> hhvBars = MakeBars(kHhvBars, 44);
  float* outs[VANDEL_MAX_OUTPUTS] = {};
  float* hhvOuts[VANDEL_MAX_OUTPUTS] = {};
  int macd = -1, ma20 = -1, hhv = -1;

  Fixture() {
    dir = std::filesystem::temp_directory_path() / ("vandel_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "vandel");
    const char text[] =
        "#FORMULA MACD\n#KIND 0\n#PARAM SHORT 2 200 12\n#PARAM LONG 2 200 26\n#PARAM MID 2 200 9\n"
        "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\nDEA:EMA(DIF,MID);\nMACD:(DIF-DEA)*2,COLORSTICK;\n#END\n"
        "#FORMULA MA20\n#KIND 0\nMA:MA(CLOSE,20);\n#END\n"
        "#FORMULA HHVALL\n#KIND 0\nH:HHV(CLOSE,BARPOS);\n#END\n";
    FILE* f = std::fopen((dir / "vandel" / "system.fml").string().c_str(), "wb");
    std::fwrite(text, 1, sizeof text - 1, f);
    std::fclose(f);
    engine.Init(dir.string().c_str(), "", "", "");
    macd = engine.GetIndexNo(0, "MACD");
    ma20 = engine.GetIndexNo(0, "MA20");
    hhv = engine.GetIndexNo(0, "HHVALL");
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
void HandMacd(const CalcBarRecord* b, float* dif, float* dea, float* macd) {
  const double a12 = 2.0 / 13, a26 = 2.0 / 27, a9 = 2.0 / 10;
  double e12 = b[0].fClose, e26 = b[0].fClose, d = 0;
  for (int i = 0; i < kBars; ++i) {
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

void BM_EngineMacd(benchmark::State& st) {
  Fixture& f = Fix();
  f.calc->SetData("600000", 1, 4, f.bars[0].data(), kBars, 0, 0);
  for (auto _ : st) {
    int r = f.calc->Calc(0, f.macd, f.outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_HandMacd(benchmark::State& st) {
  Fixture& f = Fix();
  for (auto _ : st) {
    HandMacd(f.bars[0].data(), f.outs[0], f.outs[1], f.outs[2]);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

// Each calculation on the other security's bars, loaded just before it.
void BM_EngineMacdFirst(benchmark::State& st) {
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

void BM_HandMacdFirst(benchmark::State& st) {
  Fixture& f = Fix();
  int which = 0;
  for (auto _ : st) {
    which ^= 1;
    HandMacd(f.bars[which].data(), f.outs[0], f.outs[1], f.outs[2]);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_EngineMa20(benchmark::State& st) {
  Fixture& f = Fix();
  f.calc->SetData("600000", 1, 4, f.bars[0].data(), kBars, 0, 0);
  for (auto _ : st) {
    int r = f.calc->Calc(0, f.ma20, f.outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_HandMa20(benchmark::State& st) {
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
void BM_EngineHhvBarpos(benchmark::State& st) {
  Fixture& f = Fix();
  for (auto _ : st) {
    int r = f.hhvCalc->Calc(0, f.hhv, f.hhvOuts, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kHhvBars);
}

void BM_HandHhvBarpos(benchmark::State& st) {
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

// Each benchmark runs several times; the ratios are taken between the fastest runs (the machine
// is shared, and the fastest run is the one least disturbed). Times in milliseconds.
class Reporter : public RatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      auto [it, fresh] = best_.emplace(r.run_name.function_name, r.GetAdjustedRealTime());
      if (!fresh) it->second = std::min(it->second, r.GetAdjustedRealTime());
    }
    RatioReporter::ReportRuns(runs);
  }
  void Ratio(const char* what, const char* a, const char* b) const {
    auto x = best_.find(a), y = best_.find(b);
    if (x == best_.end() || y == best_.end() || y->second <= 0) return;
    std::printf("%s: engine / hand-written = %.3f (fastest runs %.3f / %.3f ms)\n", what,
                x->second / y->second, x->second, y->second);
  }
  void Time(const char* what, const char* a) const {
    auto x = best_.find(a);
    if (x != best_.end()) std::printf("%s: %.3f ms\n", what, x->second);
  }

 private:
  std::map<std::string, double> best_;
};

BENCHMARK(BM_EngineMacd)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_HandMacd)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EngineMacdFirst)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_HandMacdFirst)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EngineMa20)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_HandMa20)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EngineHhvBarpos)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_HandHhvBarpos)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("MACD over 1,000,000 bars, steady state (target <= 1.5)", "BM_EngineMacd",
                 "BM_HandMacd");
  reporter.Ratio("MACD over 1,000,000 bars, first calculation on new bars (target <= 3)",
                 "BM_EngineMacdFirst", "BM_HandMacdFirst");
  reporter.Ratio("MA(C,20) over 1,000,000 bars", "BM_EngineMa20", "BM_HandMa20");
  reporter.Ratio("HHV(C,BARPOS) over 100,000 bars", "BM_EngineHhvBarpos", "BM_HandHhvBarpos");
  reporter.Time("HHV(C,BARPOS) over 100,000 bars (target < 10 ms)", "BM_EngineHhvBarpos");
  benchmark::Shutdown();
  return 0;
}
