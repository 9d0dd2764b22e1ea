// The cost distribution over 5,000 day bars: the first distribution at the newest bar (asked:
// under 20 ms) and the cursor moved by one bar, resumed from the snapshots (asked: under 1 ms),
// each as a ratio to one plain pass that puts every bar's volume into its close's bucket.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/ratio_reporter.h"
#include "panels/costdist.h"
#include "records/barrecord.h"

namespace {

constexpr int kBars = 5000;

// The fixed seed gives all three benchmarks the same bars, so their ratios compare work on equal
// data.
std::vector<BarRecord> Bars() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> step(-0.08f, 0.08f), span(0.0f, 0.3f);
  std::uniform_int_distribution<DWORD> vol(1000, 900000);
  std::vector<BarRecord> v((size_t)kBars);
  float price = 6;
  for (int i = 0; i < kBars; ++i) {
    // Lows stay within 3 to 9 and highs reach at most about 9.3, which keeps all prices inside the
    // 2.5 to 9.5 scale set in Feed.
    price = std::clamp(price + step(rng), 3.0f, 9.0f);
    BarRecord& b = v[(size_t)i];
    b = BarRecord{};
    // Just ascending numbers, not calendar dates: i = 31 gives 20000132.
    b.lDate = 20000101 + i;
    b.fLow = price;
    b.fHigh = price + span(rng);
    b.fOpen = b.fClose = (b.fLow + b.fHigh) / 2;
    b.dwVolume = vol(rng);
    b.fAmount = b.fClose * (float)b.dwVolume * 100;
  }
  return v;
}

// Hands over a pointer into bars, so the vector must outlive c's use of it, must not be resized
// meanwhile and must hold at least kBars records.
void Feed(CCostDist& c, const std::vector<BarRecord>& bars, int cursor) {
  c.in.bars = bars.data();
  c.in.barCount = kBars;
  c.in.period = 4;
  c.in.cursorBar = cursor;
  c.in.topY = 0;
  c.in.bottomY = 600;
  c.in.closeY = 300;
  c.in.highPrice = 9.5;
  c.in.lowPrice = 2.5;
  c.settings.decay = 1.0f;
  c.SetFloatShares(50000);
}

void BM_FirstDistribution(benchmark::State& state) {
  const std::vector<BarRecord> bars = Bars();
  CCostDist c;
  Feed(c, bars, kBars - 1);
  for (auto _ : state) {
    c.PrepareScale();   // clears the snapshots: every pass starts at bar 0
    c.ComputeDistribution();
    benchmark::DoNotOptimize(c.distribution[0]);
  }
}
BENCHMARK(BM_FirstDistribution)->Unit(benchmark::kMicrosecond);

void BM_CursorStep(benchmark::State& state) {
  const std::vector<BarRecord> bars = Bars();
  CCostDist c;
  Feed(c, bars, kBars - 1);
  c.PrepareScale();
  // This untimed first computation leaves the snapshots that the timed steps resume from.
  // PrepareScale stays out of the loop because it would clear them.
  c.ComputeDistribution();
  int cursor = kBars - 1;
  for (auto _ : state) {
    // Walks from bar 4999 down to 4600, then jumps back to 4999, so one pass in 400 is a move of
    // 399 bars rather than one.
    cursor = cursor > kBars - 400 ? cursor - 1 : kBars - 1;
    c.in.cursorBar = cursor;
    c.ComputeDistribution();
    benchmark::DoNotOptimize(c.distribution[0]);
  }
}
BENCHMARK(BM_CursorStep)->Unit(benchmark::kMicrosecond);

// The baseline puts a bar's whole volume at its close, with no decay and no spreading between low
// and high.
void BM_PlainPass(benchmark::State& state) {
  const std::vector<BarRecord> bars = Bars();
  std::vector<double> buckets(kCostBuckets);
  for (auto _ : state) {
    std::fill(buckets.begin(), buckets.end(), 0.0);
    for (const BarRecord& b : bars) {
      // One bucket per 0.01 of price: a close of 6.25 goes to bucket 625. The clamp keeps the
      // index inside the vector.
      const int k = std::clamp((int)(b.fClose * 100), 0, kCostBuckets - 1);
      buckets[(size_t)k] += b.dwVolume;
    }
    benchmark::DoNotOptimize(buckets.data());
  }
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // No repetitions or real time are set here, so the plain function names are the reported names.
  reporter.Ratio("the first distribution over 5,000 bars against one plain pass", "first / plain",
                 "BM_FirstDistribution", "BM_PlainPass");
  reporter.Ratio("a one-bar cursor step against one plain pass", "step / plain", "BM_CursorStep",
                 "BM_PlainPass");
  benchmark::Shutdown();
  return 0;
}
