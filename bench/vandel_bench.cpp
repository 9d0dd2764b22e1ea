// The formula engine against hand-written loops of the same formulas, MACD(12,26,9) and MA(C,20)
// over 1,000,000 bars; prints the engine / hand-written time ratio of each (MACD target: <= 2).
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"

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

std::vector<CalcBarRecord> MakeBars() {
  std::vector<CalcBarRecord> bars(kBars);
  uint32_t s = 42;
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

// One engine with the two formulas, the bars set once, buffers allocated once.
struct Fixture {
  std::filesystem::path dir;
  CMainCalcInterface engine;
  CCalcBase* calc = nullptr;
  std::vector<CalcBarRecord> bars = MakeBars();
  float* outs[VANDEL_MAX_OUTPUTS] = {};

  Fixture() {
    dir = std::filesystem::temp_directory_path() / ("vandel_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "vandel");
    const char text[] =
        "#FORMULA MACD\n#KIND 0\n#PARAM SHORT 2 200 12\n#PARAM LONG 2 200 26\n#PARAM MID 2 200 9\n"
        "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\nDEA:EMA(DIF,MID);\nMACD:(DIF-DEA)*2,COLORSTICK;\n#END\n"
        "#FORMULA MA20\n#KIND 0\nMA:MA(CLOSE,20);\n#END\n";
    FILE* f = std::fopen((dir / "vandel" / "system.fml").string().c_str(), "wb");
    std::fwrite(text, 1, sizeof text - 1, f);
    std::fclose(f);
    engine.Init(dir.string().c_str(), dir.string().c_str(), "", "");
    calc = engine.NewOneCalc(1, 0);
    calc->SetData("600000", 1, 4, bars.data(), kBars, 0, 0);
    for (int k = 0; k < 3; ++k) outs[k] = calc->AllocBuf(kBars);
  }
  ~Fixture() {
    for (float* b : outs) calc->FreeBuf(b);
    engine.DelOneCalc(&calc);
    std::filesystem::remove_all(dir);
  }
};

Fixture& Fix() {
  static Fixture f;
  return f;
}

void BM_EngineMacd(benchmark::State& st) {
  Fixture& f = Fix();
  for (auto _ : st) {
    int r = f.calc->Calc(0, 0, f.outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_HandMacd(benchmark::State& st) {
  Fixture& f = Fix();
  const CalcBarRecord* b = f.bars.data();
  float *dif = f.outs[0], *dea = f.outs[1], *macd = f.outs[2];
  for (auto _ : st) {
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
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_EngineMa20(benchmark::State& st) {
  Fixture& f = Fix();
  for (auto _ : st) {
    int r = f.calc->Calc(0, 1, f.outs, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kBars);
}

void BM_HandMa20(benchmark::State& st) {
  Fixture& f = Fix();
  const CalcBarRecord* b = f.bars.data();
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

BENCHMARK(BM_EngineMacd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandMacd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineMa20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandMa20)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("MACD over 1,000,000 bars (target <= 2)", "engine / hand-written",
                 "BM_EngineMacd", "BM_HandMacd");
  reporter.Ratio("MA(C,20) over 1,000,000 bars", "engine / hand-written", "BM_EngineMa20", "BM_HandMa20");
  benchmark::Shutdown();
  return 0;
}
