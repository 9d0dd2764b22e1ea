// Difference and intersection of two groups of 100,000 security indices (the target: under
// 50 ms each), against a pass that only sums both lists; prints the ratios.
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <vector>

#include "bench/ratio_reporter.h"
#include "sectors/blocks/groupcalc.h"

namespace {

// Times two set operations on a pair of index lists against a plain sum of equal lists, which
// stands for the cost of just reading them. Difference and intersection go through one function
// and share one fixture, filled on first use before timing starts. The summing pass keeps its own
// fixture, with the same contents because the seed is fixed. The ratios come last because they
// need the finished timings.
struct Groups {
  std::vector<int> a, b, out;
  Groups() : a(kMaxCalcGp), b(kMaxCalcGp), out(kMaxCalcGp) {
    // Two overlapping halves of 150,000 indices, each in its own shuffled order.
    std::mt19937 rng(7);
    // With 100,000 entries each, a holds 0 to 99,999 and b 50,000 to 149,999: 50,000 indices are
    // common and 50,000 are in a alone.
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 50000);
    std::shuffle(a.begin(), a.end(), rng);
    std::shuffle(b.begin(), b.end(), rng);
  }
};

void Run(benchmark::State& state, int op) {
  static Groups g;
  for (auto _ : state) {
    int n = CalcGroupLists(op, g.a.data(), kMaxCalcGp, g.b.data(), kMaxCalcGp, g.out.data(), kMaxCalcGp);
    benchmark::DoNotOptimize(n);
  }
}

void BM_Difference(benchmark::State& state) { Run(state, kGroupDifference); }
void BM_Intersection(benchmark::State& state) { Run(state, kGroupIntersection); }
void BM_ReadBothLists(benchmark::State& state) {
  static Groups g;
  for (auto _ : state) {
    // The 0LL start keeps the sums in long long: a alone adds up to 4,999,950,000, past a 32-bit
    // int.
    long long sum = std::accumulate(g.a.begin(), g.a.end(), 0LL) + std::accumulate(g.b.begin(), g.b.end(), 0LL);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_Difference)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Intersection)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ReadBothLists)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Repetitions(3) and UseRealTime() add this suffix to the registered name, so a change there
  // must be repeated here.
  reporter.Ratio("difference against reading both lists", "time", "BM_Difference/repeats:3/real_time",
                 "BM_ReadBothLists/repeats:3/real_time");
  reporter.Ratio("intersection against reading both lists", "time", "BM_Intersection/repeats:3/real_time",
                 "BM_ReadBothLists/repeats:3/real_time");
  return 0;
}
