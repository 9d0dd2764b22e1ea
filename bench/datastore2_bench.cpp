// Forward ex-rights adjustment (per event or proportional, with and without the rounding to the
// price decimals) and weekly grouping of 10,000 day bars of one security with 40 price events.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "app/util/blowfish.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"

namespace {

constexpr int kBars = 10000;
constexpr int kEvents = 40;

struct History {
  History() {
    char tmpl[] = "/tmp/qel_store2_bench_XXXXXX";
    dir = mkdtemp(tmpl);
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

}  // namespace

BENCHMARK_MAIN();
