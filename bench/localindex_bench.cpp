// One composite of 300 members, computed over the whole calendar since 19901219 (the target:
// under 1 s), against reading the members' day files alone; prints the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "bench/benchcodes.h"
#include "bench/ratio_reporter.h"
#include "datastore/hisbars.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "records/barrecord.h"

namespace {

// The fixture writes a user folder with code tables and one day file per member, then points the
// global data and composite managers at it. Both benchmarks work through those globals, so each
// calls F() first to have them built. One computes the composite through the manager, the other
// only reads the same files into a buffer. Both clear the bar cache in every iteration, so that no
// pass profits from the one before.
constexpr int kMembers = 300, kBars = 2500;

// A fixed clock keeps the calendar the same on every run. Its day is also the date of the newest
// generated bar, so the two must be changed together.
void Clock(SYSTEMTIME* t) {
  *t = SYSTEMTIME{};
  t->wYear = 2026, t->wMonth = 12, t->wDay = 28, t->wHour = 16;
}

struct Fixture {
  std::string dir;
  Fixture() {
    dir = MakeBenchUserDir("qel_bench_lcidx");
    std::filesystem::create_directories(dir + "/K0002/lc");
    std::filesystem::create_directories(dir + "/vipdoc/sz/lday");
    std::snprintf(g_VipdocDir, sizeof g_VipdocDir, "%s\\vipdoc\\", QelSystemPath(dir).c_str());
    SetLocalTimeSource(&Clock);
    std::vector<StockInfo> sz(kMembers), sh(1);
    std::vector<LocalIndexMember> members(kMembers);
    for (int i = 0; i < kMembers; ++i) {
      StockInfo& s = sz[static_cast<size_t>(i)];
      std::memset(&s, 0, sizeof s);
      std::snprintf(s.Code, sizeof s.Code, "%06d", 1 + i);
      std::snprintf(s.Name, sizeof s.Name, "S%04d", i);
      s.fPrevClose = 10;
      members[static_cast<size_t>(i)] = LocalIndexMember{};
      std::memcpy(members[static_cast<size_t>(i)].Code, s.Code, 6);
      // Weekday bars up to the clock's day, the later members listed later.
      std::vector<BarRecord> bars;
      unsigned seed = 7u + static_cast<unsigned>(i);
      double price = 1000;
      LONG date = 20261228;
      // Each member has five bars fewer than the one before: member 0 gets 2500, member 299 gets
      // 2500 - 1495 = 1005. More members or fewer bars must still leave n positive.
      const int n = kBars - i * 5;
      for (int k = 0; k < n; ++k) {
        BarRecord b = {};
        b.lDate = date;
        seed = seed * 1103515245u + 12345u;
        price *= 1 + (static_cast<int>(seed >> 16) % 201 - 100) / 5000.0;
        const DWORD raw = static_cast<DWORD>(price);
        // The record's price fields are floats, but the file is to hold whole numbers there, so
        // the integer's four bytes are copied in unconverted. An assignment would store a
        // different bit pattern.
        std::memcpy(&b.fOpen, &raw, 4), std::memcpy(&b.fHigh, &raw, 4);
        std::memcpy(&b.fLow, &raw, 4), std::memcpy(&b.fClose, &raw, 4);
        b.dwVolume = 1000;
        b.fAmount = 1e6f;
        bars.push_back(b);
        date = GetBackDate(date, 1);
      }
      // The loop stepped back from the newest day; the file is written oldest first.
      std::reverse(bars.begin(), bars.end());
      // The stream is a temporary, closed at the end of this statement, so the file is complete
      // before anything reads it. It creates no folders, hence create_directories above.
      std::ofstream(dir + "/vipdoc/sz/lday/sz" + s.Code + ".day", std::ios::binary)
          .write(reinterpret_cast<const char*>(bars.data()), static_cast<std::streamsize>(bars.size() * sizeof(BarRecord)));
    }
    std::memset(&sh[0], 0, sizeof sh[0]);
    std::snprintf(sh[0].Code, sizeof sh[0].Code, "600000");
    sh[0].nMarket = 1;
    WriteBenchCodeTable(dir, 0, sz);
    WriteBenchCodeTable(dir, 1, sh);
    g_pLocalStkMng = new CLocalStkMng;
    g_pLocalStkMng->LoadAll(TRUE);
    LocalIndexInfo x = {};
    std::memcpy(x.Code, "393001", 6);
    std::memcpy(x.Name, "BENCH", 5);
    x.nWeightType = 3;
    x.lBaseDate = 19901219;
    x.fBaseValue = 1000;
    g_pLocalStkMng->AddIndex(x, members.data(), kMembers);
    g_pHqDataMgr = new CHqDataMgr;
    g_pHqDataMgr->LoadCodeTables(false);
  }
  ~Fixture() {
    // Runs after main, as the fixture is a function's static. The folder goes last, once the
    // managers that work on it are gone.
    g_pHqDataMgr->SaveAndFree();
    delete g_pHqDataMgr;
    delete g_pLocalStkMng;
    std::filesystem::remove_all(dir);
  }
};
Fixture& F() {
  static Fixture f;
  return f;
}

void BM_CompositeSince1990(benchmark::State& state) {
  F();
  int ok = 0;
  for (auto _ : state) {
    g_HisDataCache.ClearBars();
    // Position 0 is the composite the fixture added, the only one it adds.
    ok = g_pLocalStkMng->CalcIndex(0);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["ok"] = ok;
}

void BM_ReadMemberFilesOnly(benchmark::State& state) {
  F();
  // One buffer serves every file and is allocated outside the timing; its 20000 records are well
  // above the longest file's 2500.
  std::vector<BarRecord> bars(20000);
  for (auto _ : state) {
    g_HisDataCache.ClearBars();
    long total = 0;
    for (int i = 0; i < kMembers; ++i) {
      // Positions 0 to 299 are taken to be the members, which fill the table of market 0; the
      // single security of market 1 is not read.
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
      char path[MAX_PATH * 2];
      GetLocalBarFilePath(s, 4, path, sizeof path);
      total += g_pHqDataMgr->ReadExtDayFile(s, bars.data(), static_cast<int>(bars.size()), path);
    }
    benchmark::DoNotOptimize(total);
  }
}

BENCHMARK(BM_CompositeSince1990)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ReadMemberFilesOnly)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("composite against reading its members' files", "time",
                 "BM_CompositeSince1990/repeats:3/real_time", "BM_ReadMemberFilesOnly/repeats:3/real_time");
  return 0;
}
