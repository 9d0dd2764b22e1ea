// The arbitrage monitor's vertical panel over a 50-strike month of 510050 options (4,900
// candidates) priced from a full 9,900-row arbitrage quote table (target under 5 ms an answer):
// the panel's computation on the view's kept table and on a table met for the first time,
// against a plain loop that keys the same table and prices the same spreads by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/editions.h"
#include "bench/optionmarket.h"
#include "bench/ratio_reporter.h"
#include "comm/wire/wireext.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "options/arbitrage/qqtlcalc.h"
#include "options/contracts/optionterms.h"
#include "tests/options/etfterms.h"

namespace {

constexpr int kStrikes = 50;
constexpr int kTableRows = 9900;
constexpr long kToday = 20260602;
constexpr float kS = 2.5f;

float Strike(int k) { return 1.3f + 0.05f * k; }
// A book around the intrinsic value, a little wide, with every tenth call pair crossed.
void Book(int k, int put, float* bid, float* ask) {
  const float K = Strike(k);
  const float mid = std::max(put ? K - kS : kS - K, 0.0f) + 0.03f + 0.001f * (k % 7);
  *bid = mid - 0.002f;
  *ask = mid + 0.002f;
  if (!put && k % 10 == 3) *bid += 0.06f;   // a call bid above the next strikes' asks
}
void ContractCode(int k, int put, char code[9]) { COptionBenchMarket::ContractCode(0, k, put, code); }

// The store of 510050 (market 1) with its 100 contracts of month 2606 (market 8), and the 9,900-row
// quote table (the month's rows spread among other contracts').
struct Market {
  COptionBenchMarket store{"qel_arbitrage_bench", kS, {2606}, kStrikes, Strike};
  std::vector<wire::ArbitrageRow> table, copy;

  Market() {
    ServerDate = kToday;
    ResetQQTlSett(&g_QQTlSett);

    // The table: the month's 100 rows every 99th place, other contracts around them.
    for (int i = 0, mine = 0; i < kTableRows; ++i) {
      wire::ArbitrageRow r{};
      r.nMarket = 8;
      char code[9];
      float bid = 0.1f, ask = 0.11f;
      if (i % 99 == 0 && mine < 2 * kStrikes) {
        ContractCode(mine / 2, mine % 2, code);
        Book(mine / 2, mine % 2, &bid, &ask);
        ++mine;
      } else {
        std::snprintf(code, sizeof code, "%08d", 90000000 + i);
      }
      std::memcpy(r.Code, code, 8);
      r.fValue[0] = bid;
      r.fValue[1] = (bid + ask) / 2;
      r.fValue[2] = bid;
      r.fValue[3] = ask;
      table.push_back(r);
    }
    copy = table;
  }
};

Market& Data() {
  static Market m;
  return m;
}

// The panel as the view runs it: candidates built once, each answer priced on the kept table.
void BM_PanelVerticalKeptTable(benchmark::State& st) {
  Market& m = Data();
  CQQTlCalc calc(kTlVerticalPanel);
  calc.BuildCandidates(2026, 6);
  for (auto _ : st) {
    calc.CalcArbitrage(m.table.data(), kTableRows, kToday);
    benchmark::DoNotOptimize(calc.results.data());
  }
  st.counters["candidates"] = static_cast<double>(calc.candidates.size());
  st.counters["kept"] = static_cast<double>(calc.results.size());
}

// Every answer on a table the panel has not keyed yet (two copies in turn).
void BM_PanelVerticalNewTable(benchmark::State& st) {
  Market& m = Data();
  CQQTlCalc calc(kTlVerticalPanel);
  calc.BuildCandidates(2026, 6);
  bool other = false;
  for (auto _ : st) {
    calc.CalcArbitrage((other ? m.copy : m.table).data(), kTableRows, kToday);
    other = !other;
    benchmark::DoNotOptimize(calc.results.data());
  }
  st.counters["kept"] = static_cast<double>(calc.results.size());
}

// By hand: the table keyed by code, the four spreads of every strike pair priced at the book,
// the profitable ones labelled and sorted.
struct Plain {
  float profit;
  char label[48];
};
void BM_PlainVertical(benchmark::State& st) {
  Market& m = Data();
  std::vector<Plain> kept;
  const double disc = std::exp(-0.0035 * (23 + 1) / 365.0);
  for (auto _ : st) {
    std::unordered_map<std::string, int> rows;
    rows.reserve(kTableRows);
    for (int i = 0; i < kTableRows; ++i) rows.emplace(std::string(m.table[i].Code, 8), i);
    float bid[2][kStrikes], ask[2][kStrikes];
    for (int k = 0; k < kStrikes; ++k)
      for (int put = 0; put < 2; ++put) {
        char code[9];
        ContractCode(k, put, code);
        const wire::ArbitrageRow& r = m.table[static_cast<size_t>(rows.at(std::string(code, 8)))];
        bid[put][k] = r.fValue[2];
        ask[put][k] = r.fValue[3];
      }
    kept.clear();
    for (int j = 0; j < kStrikes; ++j)
      for (int n = j + 1; n < kStrikes; ++n) {
        const double width = disc * (Strike(n) - Strike(j));
        const double v[4] = {bid[0][j] - ask[0][n] - width, bid[1][n] - ask[1][j] - width,
                             bid[0][n] - ask[0][j], bid[1][j] - ask[1][n]};
        for (int k = 0; k < 4; ++k) {
          const float profit = static_cast<float>(v[k] * 10000);
          if (!(profit > 0.00009f)) continue;
          Plain p;
          p.profit = profit;
          std::snprintf(p.label, sizeof p.label, "50ETF2606/%.3f-%.3f-%c", Strike(j), Strike(n),
                        k == 0 || k == 2 ? 'C' : 'P');
          kept.push_back(p);
        }
      }
    std::stable_sort(kept.begin(), kept.end(), [](const Plain& a, const Plain& b) { return a.profit > b.profit; });
    benchmark::DoNotOptimize(kept.data());
  }
  st.counters["kept"] = static_cast<double>(kept.size());
}

}  // namespace

BENCHMARK(BM_PanelVerticalKeptTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelVerticalNewTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainVertical)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("vertical panel, 50 strikes, 9,900-row table kept (target under 5 ms an answer)",
                 "panel / plain loop", "BM_PanelVerticalKeptTable", "BM_PlainVertical");
  reporter.Ratio("the same on a new table", "panel / plain loop", "BM_PanelVerticalNewTable", "BM_PlainVertical");
  reporter.CounterRatio("combinations kept", "kept", "BM_PanelVerticalKeptTable", "BM_PlainVertical");
  benchmark::Shutdown();
  return 0;
}
