// Loading the code tables of 10,000 securities (5,000 a market) and 100,000 lookups by code, by
// code within a market and by set code.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchcodes.h"
#include "datastore/hqdatamgr.h"

namespace {

// Times the store reading its code tables from disk and then finding securities in them. Each
// benchmark function builds a Tables object, which writes a temporary user folder and prepares the
// lookup keys, and then loads a CHqDataMgr from it. The folder is removed when Tables goes out of
// scope, so it has to outlive the store's use of it.
constexpr int kPerMarket = 5000;
constexpr int kLookups = 100000;

// A user folder with both code tables; names in Chinese (converted for display at load) or in
// ASCII (the store's own cost).
struct Tables {
  explicit Tables(bool chineseNames) {
    dir = MakeBenchUserDir("qel_store_bench");
    for (int m = 0; m < 2; ++m) {
      std::vector<StockInfo> records(kPerMarket);
      for (int i = 0; i < kPerMarket; ++i) {
        StockInfo& s = records[i];
        std::memset(&s, 0, sizeof s);
        // Market 0 gets codes 000001 to 005000 and market 1 gets 600000 to 604999, so no code
        // occurs in both.
        std::snprintf(s.Code, sizeof s.Code, "%06d", (m == 0 ? 1 : 600000) + i);
        if (chineseNames)
          std::snprintf(s.Name, sizeof s.Name, "中国%04d银行", i);
        else
          std::snprintf(s.Name, sizeof s.Name, "STOCK%04d", i);
        s.nMarket = static_cast<BYTE>(m);
        s.fPrevClose = 10.0f;
      }
      WriteBenchCodeTable(dir, m, records);
    }
    codes.reserve(kLookups);
    for (int i = 0; i < kLookups; ++i) {
      char code[16];
      // 7919 shares no factor with 10,000, so each run of 10,000 keys hits every security once, in
      // scattered order. For i = 1, k is 7919, giving code 602919 and set code 1#602919. The
      // largest product, about 792 million, still fits an int.
      int k = (i * 7919) % (2 * kPerMarket);
      std::snprintf(code, sizeof code, "%06d", k < kPerMarket ? 1 + k : 600000 + k - kPerMarket);
      codes.push_back(code);
      setCodes.push_back(std::string(k < kPerMarket ? "0#" : "1#") + code);
    }
  }
  ~Tables() { std::filesystem::remove_all(dir); }
  std::string dir;
  std::vector<std::string> codes;
  std::vector<std::string> setCodes;   // "0#000001", "1#600000"
};

// A new store for each pass makes every load start from empty. Saving and freeing happen with the
// clock stopped.
void LoadOnce(benchmark::State& state, bool chineseNames) {
  Tables tables(chineseNames);
  for (auto _ : state) {
    CHqDataMgr store;
    benchmark::DoNotOptimize(store.LoadCodeTables(false));
    state.PauseTiming();
    store.SaveAndFree();
    state.ResumeTiming();
  }
}

void BM_LoadCodeTables(benchmark::State& state) { LoadOnce(state, true); }
void BM_LoadCodeTablesAsciiNames(benchmark::State& state) { LoadOnce(state, false); }

// One iteration is a full pass over 100,000 keys, so the reported time is per pass and the items
// rate is per lookup. The callable is a template parameter so that the compiler can inline it.
template <class Lookup>
void Lookups(benchmark::State& state, Lookup lookup, bool setCodes = false) {
  Tables tables(false);
  CHqDataMgr store;
  store.LoadCodeTables(false);
  const std::vector<std::string>& keys = setCodes ? tables.setCodes : tables.codes;
  for (auto _ : state)
    for (const std::string& code : keys) benchmark::DoNotOptimize(lookup(store, code));
  state.SetItemsProcessed(state.iterations() * kLookups);
  store.SaveAndFree();
}

void BM_FindStockByCode(benchmark::State& state) {
  Lookups(state, [](CHqDataMgr& s, const std::string& c) {
    return s.FindStockByCode(c.c_str(), TRUE);
  });
}
void BM_GetIndexByCode(benchmark::State& state) {
  Lookups(state, [](CHqDataMgr& s, const std::string& c) {
    return s.GetIndexByCode(c.c_str(), TRUE);
  });
}
void BM_FindStockByCodeInMarket(benchmark::State& state) {
  Lookups(state, [](CHqDataMgr& s, const std::string& c) {
    // The first digit is enough here: market 1 codes all start with 6 and market 0 codes with 0.
    return s.FindStockByCodeInMarket(c.c_str(), c[0] == '6' ? 1 : 0);
  });
}
void BM_GetIndexBySetCode(benchmark::State& state) {
  Lookups(
      state, [](CHqDataMgr& s, const std::string& c) { return s.GetIndexBySetCode(c.c_str()); },
      true);
}

}  // namespace

BENCHMARK(BM_LoadCodeTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCodeTablesAsciiNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindStockByCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetIndexByCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindStockByCodeInMarket)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetIndexBySetCode)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
