// Forward ex-rights adjustment (per event or proportional, with and without the rounding to the
// price decimals) and weekly grouping of 10,000 day bars of one security with 40 price events;
// the newest 100 bars of a day file of 4,000 (not cached, and cached) against a plain read of
// the file's last 100 records.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchtemp.h"
#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "platform/sys/blowfish.h"
#include "bench/ratio_reporter.h"
#include "datastore/hisdatacache.h"
#include "datastore/storefile.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"

namespace {

constexpr int kBars = 10000;
constexpr int kEvents = 40;

struct History {
  History() {
    dir = MakeBenchTemp("qel_store2_bench");
    std::filesystem::create_directories(dir + "/K0002/hq_cache");
    std::string user = QelSystemPath(dir) + "\\K0002\\";
    std::snprintf(g_UserDir, sizeof g_UserDir, "%s", user.c_str());
    LONG date = 19900101;
    for (int i = 0; i < kBars; ++i) {
      date = GetForwardDate(date, 1);
      BarRecord b;
      std::memset(&b, 0, sizeof b);
      b.lDate = date;
      float p = 10.0f + (i % 97) * 0.05f;
      b.fOpen = p;
      b.fHigh = p + 0.3f;
      b.fLow = p - 0.2f;
      b.fClose = p + 0.1f;
      b.dwVolume = 100000 + i;
      b.fAmount = b.dwVolume * p;
      bars.push_back(b);
    }
    int32_t n = kEvents;
    std::string bytes(reinterpret_cast<char*>(&n), 4);
    CBlowfish fish(reinterpret_cast<const BYTE*>("418596142587"), 12);
    for (int e = 0; e < kEvents; ++e) {
      GbbqRecord r;
      std::memset(&r, 0, sizeof r);
      std::snprintf(r.Code, sizeof r.Code, "000001");
      r.lDate = bars[static_cast<size_t>((e + 1) * kBars / (kEvents + 1))].lDate;
      r.nCategory = 1;
      r.f1 = 1.5f;
      r.f3 = e % 3 ? 0.0f : 3.0f;
      fish.Encrypt(&r, 24);
      bytes.append(reinterpret_cast<char*>(&r), sizeof r);
    }
    std::ofstream(dir + "/K0002/hq_cache/gbbq", std::ios::binary).write(bytes.data(), bytes.size());
    std::memset(&stock, 0, sizeof stock);
    std::snprintf(stock.Code, sizeof stock.Code, "000001");
    stock.nCode = 1;
    UserSettings.DuiqiCWCL = 1;
    UserSettings.TQType = 0;
    loader.LoadGbbq();
  }
  ~History() { std::filesystem::remove_all(dir); }

  std::string dir;
  std::vector<BarRecord> bars;
  StockInfo stock;
  CBaseDataLoader loader;
};

History& Data() {
  static History h;
  return h;
}

void BM_ForwardAdjust10000DayBars(benchmark::State& state) {
  History& h = Data();
  UserSettings.DBTQ = static_cast<int>(state.range(0));
  UserSettings.DuiqiCWCL = static_cast<int>(state.range(1));
  std::vector<BarRecord> work(h.bars.size());
  for (auto _ : state) {
    std::memcpy(work.data(), h.bars.data(), h.bars.size() * sizeof(BarRecord));
    h.loader.AdjustDayBars(&h.stock, work.data(), 0, kBars - 1, kBars, kAdjustForward, 4);
    benchmark::DoNotOptimize(work.data());
  }
  UserSettings.DBTQ = 0;
  UserSettings.DuiqiCWCL = 1;
}
// Arguments: proportional adjustment (DBTQ), rounding to the price decimals (DuiqiCWCL).
BENCHMARK(BM_ForwardAdjust10000DayBars)
    ->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_WeeklyBarsOf10000DayBars(benchmark::State& state) {
  History& h = Data();
  CHqDataMgr store;
  std::vector<BarRecord> weeks(h.bars.size());
  int n = 0;
  for (auto _ : state) {
    n = store.AggregateDayBars(h.bars.data(), weeks.data(), kBars, kBars, 5, "000001", 0, 1);
    benchmark::DoNotOptimize(weeks.data());
  }
  state.counters["weeks"] = n;
}
BENCHMARK(BM_WeeklyBarsOf10000DayBars)->Unit(benchmark::kMicrosecond);

// A day file of 4,000 bars (prices as integers x 100) in the store's vipdoc folder.
constexpr int kFileBars = 4000;
struct DayFile {
  DayFile() {
    History& h = Data();
    std::filesystem::create_directories(h.dir + "/vipdoc/sz/lday");
    std::snprintf(g_VipdocDir, sizeof g_VipdocDir, "%s\\vipdoc\\", QelSystemPath(h.dir).c_str());
    path = h.dir + "/vipdoc/sz/lday/sz000001.day";
    std::ofstream f(path, std::ios::binary);
    for (int i = 0; i < kFileBars; ++i) {
      BarRecord b = h.bars[(size_t)i];
      for (float* p : {&b.fOpen, &b.fHigh, &b.fLow, &b.fClose}) {
        DWORD raw = (DWORD)(*p * 100.0f + 0.5f);
        std::memcpy(p, &raw, 4);
      }
      f.write(reinterpret_cast<const char*>(&b), sizeof b);
    }
  }
  std::string path;
};
const DayFile& TheDayFile() {
  static DayFile d;
  return d;
}

// The newest 100 day bars through the store: arg 0 with the cache emptied each time (the file
// is read), 1 from the cache.
void BM_NewestDayBars(benchmark::State& state) {
  History& h = Data();
  TheDayFile();
  CHqDataMgr store;
  BarRecord out[100];
  g_HisDataCache.Remove("000001", 0, kHisKindDayFile);
  if (state.range(0)) {
    std::vector<BarRecord> all(kFileBars);
    store.ReadLocalBars(&h.stock, all.data(), kFileBars, 4, 1);   // the whole file: cached
  }
  int n = 0;
  for (auto _ : state) {
    if (!state.range(0)) g_HisDataCache.Remove("000001", 0, kHisKindDayFile);
    n = store.ReadLocalBars(&h.stock, out, 100, 4, 1);
    benchmark::DoNotOptimize(out);
  }
  if (n != 100) state.SkipWithError("not 100 bars");
}
BENCHMARK(BM_NewestDayBars)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The alternative: the file's last 100 records read straight, opened by its system path (arg 0)
// or by the store's path through the file layer's mapping, as the store opens it (arg 1).
void BM_TailRead(benchmark::State& state) {
  const DayFile& d = TheDayFile();
  const std::string storePath = std::string(g_VipdocDir) + "sz\\lday\\sz000001.day";
  BarRecord out[100];
  for (auto _ : state) {
    FILE* f = state.range(0) ? StoreFileOpen(storePath.c_str(), "rb") : std::fopen(d.path.c_str(), "rb");
    if (!f) {
      state.SkipWithError("no file");
      return;
    }
    std::fseek(f, -(long)sizeof out, SEEK_END);
    size_t got = std::fread(out, sizeof(BarRecord), 100, f);
    std::fclose(f);
    if (got != 100) state.SkipWithError("short read");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_TailRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("the newest 100 of 4,000 day bars, not cached, against the file's last 100 "
                 "records read straight through the store's file layer (goal <= 1.2)",
                 "time", "BM_NewestDayBars/0", "BM_TailRead/1");
  reporter.Ratio("the same against a read by the system path (the layer's path mapping "
                 "counted)", "time", "BM_NewestDayBars/0", "BM_TailRead/0");
  reporter.Ratio("the newest 100 from the cache against the read through the file layer", "time",
                 "BM_NewestDayBars/1", "BM_TailRead/1");
  benchmark::Shutdown();
  return 0;
}
