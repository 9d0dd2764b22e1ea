// The interval statistics' data: a cached day of 20,000 ticks read back from the tick cache
// against a plain fread of its 320,000 bytes (the ratio asked for is at most 1.5), and the wave
// analysis over 10,000 bars as one paint runs it (asked: under 1 ms, no allocation after the
// first; the pool's records are the "records" counter, the same from the second run on).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchcodes.h"
#include "bench/ratio_reporter.h"
#include "datastore/hqdatamgr.h"
#include "datastore/tickcache.h"
#include "extlibs/vandel/vandel.h"
#include "kline/fxtwaves.h"

namespace {

constexpr int kTicks = 20000, kBars = 10000;

struct CacheSetup {
  CacheSetup() {
    dir = MakeBenchUserDir("qel_tickcache_bench");
    std::filesystem::create_directories(dir + "/K0002/zst_cache");
    for (int m = 0; m < 2; ++m) {
      std::vector<StockInfo> rows(3);
      for (int i = 0; i < 3; ++i) {
        std::memset(&rows[i], 0, sizeof rows[i]);
        std::snprintf(rows[i].Code, sizeof rows[i].Code, "%06d", (m ? 600000 : 1) + i);
        rows[i].nMarket = (BYTE)m;
      }
      WriteBenchCodeTable(dir, m, rows);
    }
    g_pHqDataMgr = new CHqDataMgr;
    g_pHqDataMgr->LoadCodeTables(false);
    stock = g_pHqDataMgr->GetStockByIndex(1);
    ticks.resize(kTicks);
    for (int i = 0; i < kTicks; ++i) ticks[i] = TickRec{(SHORT)(570 + i / 100), 10000 + i % 50, (DWORD)i, 0, (SHORT)(i % 3)};
    ClearTickCacheIndex();
    if (!WriteTickCache(stock, 20261228, ticks.data(), kTicks)) {
      std::fprintf(stderr, "bench: the day could not be cached\n");
      std::exit(1);
    }
    // A plain file of the same bytes.
    plain = dir + "/plain.bin";
    FILE* f = std::fopen(plain.c_str(), "wb");
    std::fwrite(ticks.data(), sizeof(TickRec), kTicks, f);
    std::fclose(f);
  }
  ~CacheSetup() {
    delete g_pHqDataMgr;
    g_pHqDataMgr = nullptr;
    std::filesystem::remove_all(dir);
  }
  std::string dir, plain;
  const StockInfo* stock = nullptr;
  std::vector<TickRec> ticks;
};

CacheSetup& Cache() {
  static CacheSetup s;
  return s;
}

void BM_TickCacheDay(benchmark::State& state) {
  CacheSetup& c = Cache();
  std::vector<TickRec> out(kTicks);
  for (auto _ : state) {
    const int n = ReadTickCache(c.stock, 20261228);
    benchmark::DoNotOptimize(ReadTickCache(c.stock, 20261228, out.data(), n));
  }
}
BENCHMARK(BM_TickCacheDay)->Unit(benchmark::kMicrosecond);

void BM_FreadDay(benchmark::State& state) {
  CacheSetup& c = Cache();
  std::vector<TickRec> out(kTicks);
  for (auto _ : state) {
    FILE* f = std::fopen(c.plain.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(out.data(), sizeof(TickRec), kTicks, f));
    std::fclose(f);
  }
}
BENCHMARK(BM_FreadDay)->Unit(benchmark::kMicrosecond);

std::vector<CalcBarRecord> WaveBars() {
  std::vector<CalcBarRecord> v(kBars);
  for (int i = 0; i < kBars; ++i) {
    const float mid = 50 + 10 * std::sin(i / 40.0f) + 3 * std::sin(i / 7.0f);
    v[i] = CalcBarRecord{};
    v[i].fHigh = mid + 0.5f;
    v[i].fLow = mid - 0.5f;
    v[i].fOpen = v[i].fClose = mid;
  }
  return v;
}

void BM_AnalyseWaves(benchmark::State& state) {
  const std::vector<CalcBarRecord> bars = WaveBars();
  CWaveAnalysis waves;
  waves.Analyse(bars.data(), kBars, 5);   // the first paint grows the pools
  const size_t grown = waves.Allocated();
  for (auto _ : state) {
    waves.Analyse(bars.data(), kBars, 5);
    benchmark::DoNotOptimize(waves.FirstWave());
  }
  state.counters["grown_after_first"] = (double)(waves.Allocated() - grown);
}
BENCHMARK(BM_AnalyseWaves)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("a cached day of 20,000 ticks against fread of its bytes", "cache / fread",
                 "BM_TickCacheDay", "BM_FreadDay");
  benchmark::Shutdown();
  return 0;
}
