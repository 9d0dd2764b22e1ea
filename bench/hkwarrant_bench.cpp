// The warrant grid's filter and order of 5,000 warrants by implied volatility (a tenth without a
// figure) against a plain loop and std::sort of the same figures; the fund holdings of one
// security over 5,000 funds against a plain scan of the same records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "grid/fund/fundholdcalc.h"
#include "grid/hk/hkwarrantrules.h"

namespace {

// Times the warrant rules and the fund holding builders against short loops written with the
// standard library. Two constant data sets, one of warrants and one of funds, are built on first
// use before timing and shared by the benchmarks that read them. The warrant pair filters and then
// orders; the fund pair looks up one security's holders. The heavy list covers all holdings and
// borrows the single-security scan as its yardstick, so that ratio does not compare equal work.
constexpr int kWarrants = 5000;
constexpr int kFunds = 5000;

struct Warrants {
  std::vector<int> rows;
  std::vector<double> vols;
  std::vector<HkWarrantFacts> facts;
  std::vector<std::string> issuers = {"AAAA", "BBBB", "CCCC"};
  Warrants() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < kWarrants; ++i) {
      rows.push_back(i);
      // Rows 0, 10, 20 and so on get no figure, 500 in all. They also draw no random number here,
      // so changing this share shifts all later random facts.
      vols.push_back(i % 10 == 0 ? kHkNoValue : u(rng));
      HkWarrantFacts f;
      f.letter = i % 2 ? 'C' : 'P';
      f.issuer = issuers[static_cast<size_t>(i % 3)];
      // Moneyness spreads evenly from -30 to 30, so a band from -10 to 10 keeps about a third of
      // the rows.
      f.moneyness = static_cast<float>(u(rng) * 60 - 30);
      f.streetRatio = static_cast<float>(u(rng) * 100);
      f.days = static_cast<int>(u(rng) * 700);
      facts.push_back(f);
    }
  }
};
const Warrants& W() {
  static const Warrants w;
  return w;
}

void BM_WarrantFilterAndOrder(benchmark::State& state) {
  const Warrants& w = W();
  HkWarrantFilters f;
  f.moneyness = 1;
  std::vector<int> kept(kWarrants), out(kWarrants);
  std::vector<double> values(kWarrants);
  for (auto _ : state) {
    int n = 0;
    for (int i = 0; i < kWarrants; ++i)
      if (HkWarrantPasses(f, w.issuers, w.facts[static_cast<size_t>(i)])) {
        // Both arrays are filled at the same n, which moves on only with the second write, so a
        // row and its volatility stay paired. They have room for every warrant passing.
        kept[static_cast<size_t>(n)] = w.rows[static_cast<size_t>(i)];
        values[static_cast<size_t>(n++)] = w.vols[static_cast<size_t>(i)];
      }
    HkSortByValue(kept.data(), values.data(), n, true, out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_WarrantFilterAndOrder)->Unit(benchmark::kMicrosecond);

void BM_PlainFilterAndSort(benchmark::State& state) {
  const Warrants& w = W();
  std::vector<std::pair<double, int>> keys(kWarrants);
  for (auto _ : state) {
    size_t n = 0;
    for (int i = 0; i < kWarrants; ++i) {
      const float m = w.facts[static_cast<size_t>(i)].moneyness;
      if (m >= -10 && m <= 10) keys[n++] = {w.vols[static_cast<size_t>(i)], i};
    }
    // Only the first n keys belong to this pass; the rest of the vector is unused or left from
    // filling. Pairs order by volatility, then by index.
    std::sort(keys.begin(), keys.begin() + static_cast<long>(n));
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_PlainFilterAndSort)->Unit(benchmark::kMicrosecond);

struct Funds {
  std::vector<FundHoldRecord> holds;
  std::vector<FundBaseRecord> bases;
  Funds() {
    for (int i = 0; i < kFunds; ++i) {
      FundHoldRecord h;
      // Zeroing first matters because the code copies below bring six digits without a terminator.
      std::memset(&h, 0, sizeof h);
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 100000 + i);
      std::memcpy(h.Code, code, 6);
      h.nHoldings = 10;
      for (int k = 0; k < 10; ++k) {
        // Within a fund k * 13 runs from 0 to 117, under 400, so its ten codes differ. Code 600013
        // turns up in fund 0 at k = 1 and in 125 funds overall.
        std::snprintf(code, sizeof code, "%06d", 600000 + (i * 7 + k * 13) % 400);
        std::memcpy(h.Holding[k].Code, code, 6);
        h.Holding[k].fShares = static_cast<float>(1000 + k);
        h.Holding[k].fValue11 = static_cast<float>(10000 + k);
      }
      holds.push_back(h);
      FundBaseRecord b;
      std::memset(&b, 0, sizeof b);
      // Base record i carries the same code as holding record i, so the two lists describe the
      // same funds.
      std::memcpy(b.Code, h.Code, 6);
      std::snprintf(b.Name, sizeof b.Name, "Fund%d", i);
      b.fTotal = 1e7f;
      bases.push_back(b);
    }
  }
};
const Funds& F() {
  static const Funds f;
  return f;
}

void BM_FundsHoldingOneSecurity(benchmark::State& state) {
  const Funds& f = F();
  for (auto _ : state) {
    auto rows = BuildFundsHolding("600013", 100000, f.holds, f.bases);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_FundsHoldingOneSecurity)->Unit(benchmark::kMicrosecond);

void BM_PlainHoldingScan(benchmark::State& state) {
  const Funds& f = F();
  for (auto _ : state) {
    std::vector<std::pair<float, size_t>> rows;
    for (size_t i = 0; i < f.holds.size(); ++i)
      for (int k = 0; k < 10; ++k)
        if (std::strncmp(f.holds[i].Holding[k].Code, "600013", 6) == 0)
          rows.push_back({f.holds[i].Holding[k].fShares, i});
    // Largest share count first, with equal counts left in fund order: the first row is fund 328,
    // which holds 600013 at k = 9 with 1009 shares.
    std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first > b.first; });
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_PlainHoldingScan)->Unit(benchmark::kMicrosecond);

// Stands in for the security lookup: it accepts every code and returns fixed figures, so the
// timing has next to no lookup cost in it.
BOOL AnySecurity(const char* code, HeldSecurity* out) {
  out->name = code;
  out->last = 10;
  out->capitalWan = 1000;
  return TRUE;
}

void BM_HeavyList(benchmark::State& state) {
  const Funds& f = F();
  for (auto _ : state) {
    auto heavy = BuildHeavyList(f.holds, &AnySecurity);
    benchmark::DoNotOptimize(heavy.data());
  }
}
BENCHMARK(BM_HeavyList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // These benchmarks set neither repetitions nor real time, so their names carry no suffix.
  reporter.Ratio("warrants", "rules / plain sort", "BM_WarrantFilterAndOrder", "BM_PlainFilterAndSort");
  reporter.Ratio("fund holdings", "rows / plain scan", "BM_FundsHoldingOneSecurity", "BM_PlainHoldingScan");
  reporter.Ratio("heavy holdings", "heavy list / plain scan", "BM_HeavyList", "BM_PlainHoldingScan");
  benchmark::Shutdown();
  return 0;
}
