// The option library's greeks and implied volatility over 2,000 contracts against plain loops of
// the same formulas: a direct closed-form loop and a bisection on the closed form.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/ratio_reporter.h"
#include "extlibs/siltor/siltor.h"

namespace {

// Four benchmarks run over one fixed board of contracts: two compute six figures per contract, two
// recover the volatility from the price. In each pair one calls the library and the other does the
// work in a local loop. Bs supplies the closed-form price, both for the board's market prices and
// for the bisection, so the volatility sought is known to exist. main pairs the results by
// benchmark name.
constexpr int kContracts = 2000;
constexpr float kRate = 0.03f;

struct Case {
  int put;
  float S, K, T, vol, price;
};

// The normal distribution function by way of erfc, the constant being 1/sqrt(2); N(0) is 0.5. For
// large negative x this keeps digits that 1 + erf would lose.
double N(double x) { return 0.5 * std::erfc(-x * 0.7071067811865476); }
// S, K, T and v must be above zero, since the code takes log(S / K) and divides by sd.
double Bs(bool put, double S, double K, double T, double r, double v) {
  double sd = v * std::sqrt(T);
  double d1 = (std::log(S / K) + (r + 0.5 * v * v) * T) / sd, d2 = d1 - sd;
  return put ? K * std::exp(-r * T) * N(-d2) - S * N(-d1) : S * N(d1) - K * std::exp(-r * T) * N(d2);
}

// A board of 2,000 contracts: strikes around the underlying, expiries up to a year, volatilities
// from 10% to 60%, each with its market price.
const std::vector<Case>& Board() {
  // Built once, by the first benchmark to ask and before its timed loop; the fixed seed gives the
  // same board on every run.
  static const std::vector<Case> cases = [] {
    std::vector<Case> v;
    uint32_t s = 7;
    auto next = [&s] {
      s = s * 1664525u + 1013904223u;
      // The upper 24 bits over 2^24, so a value from 0 up to but not including 1. Strikes thus run
      // from 2.21 to 2.99, and T and vol never come near zero.
      return (s >> 8) / 16777216.0;
    };
    for (int i = 0; i < kContracts; ++i) {
      Case c;
      c.put = i % 2;
      c.S = 2.6f;
      c.K = (float)(2.6 * (0.85 + 0.3 * next()));
      c.T = (float)(0.02 + next());
      c.vol = (float)(0.1 + 0.5 * next());
      // Priced from the fields already rounded to float, so the price belongs to the very inputs
      // the benchmarks pass on.
      c.price = (float)Bs(c.put, c.S, c.K, c.T, kRate, c.vol);
      v.push_back(c);
    }
    return v;
  }();
  return cases;
}

void BM_SiltorGreeks(benchmark::State& st) {
  const std::vector<Case>& b = Board();
  std::vector<float> out(6 * b.size());
  for (auto _ : st) {
    for (size_t i = 0; i < b.size(); ++i) {
      // Contract i owns the six floats from 6 * i on; BM_DirectGreeks uses the same layout.
      float* o = &out[6 * i];
      Siltor_Index(0, 0, b[i].put, 1, b[i].S, b[i].K, b[i].T, kRate, b[i].vol, 0, o, o + 1, o + 2,
                   o + 3, o + 4, o + 5, nullptr, 0);
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kContracts);
}

// The same six figures written out directly.
void BM_DirectGreeks(benchmark::State& st) {
  const std::vector<Case>& b = Board();
  std::vector<float> out(6 * b.size());
  for (auto _ : st) {
    for (size_t i = 0; i < b.size(); ++i) {
      const double S = b[i].S, K = b[i].K, T = b[i].T, v = b[i].vol, r = kRate;
      const double sd = v * std::sqrt(T), df = std::exp(-r * T);
      const double d1 = (std::log(S / K) + (r + 0.5 * v * v) * T) / sd, d2 = d1 - sd;
      // n1 and n2 serve calls and puts alike, as N(-d) = 1 - N(d); each contract needs only two
      // erfc calls.
      const double n1 = N(d1), n2 = N(d2), pdf = 0.3989422804014327 * std::exp(-0.5 * d1 * d1);
      float* o = &out[6 * i];
      const bool put = b[i].put;
      o[0] = (float)(put ? K * df * (1 - n2) - S * (1 - n1) : S * n1 - K * df * n2);
      o[1] = (float)(put ? n1 - 1 : n1);
      o[2] = (float)(pdf / (S * sd));
      // Divided by 365 for the decay of one day; the two figures below are divided by 100, for one
      // percentage point of volatility and of rate.
      o[3] = (float)((-S * pdf * v / (2 * std::sqrt(T)) + (put ? r * K * df * (1 - n2) : -r * K * df * n2)) / 365);
      o[4] = (float)(S * pdf * std::sqrt(T) / 100);
      o[5] = (float)((put ? -K * T * df * (1 - n2) : K * T * df * n2) / 100);
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kContracts);
}

void BM_SiltorImplied(benchmark::State& st) {
  const std::vector<Case>& b = Board();
  std::vector<float> out(b.size());
  for (auto _ : st) {
    for (size_t i = 0; i < b.size(); ++i)
      out[i] = Siltor_Yhbdl(0, 0, b[i].put, 1, b[i].S, b[i].K, b[i].T, 0.3f, kRate, b[i].price);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kContracts);
}

// Bisection on [0, 10] to the same precision (about 1e-10 in volatility).
void BM_BisectionImplied(benchmark::State& st) {
  const std::vector<Case>& b = Board();
  std::vector<float> out(b.size());
  for (auto _ : st) {
    for (size_t i = 0; i < b.size(); ++i) {
      double lo = 0, hi = 10;
      // Each step halves the bracket, leaving 10 / 2^37, about 7e-11. The count is fixed, so every
      // contract costs 37 pricings.
      for (int it = 0; it < 37; ++it) {
        double mid = 0.5 * (lo + hi);
        // The price rises with volatility, so too low a price means the answer lies above mid. For
        // 0.25 the mids 5, 2.5, 1.25, 0.625 and 0.3125 each lower hi, then 0.15625 raises lo. mid
        // never reaches 0, which Bs could not take.
        if (Bs(b[i].put, b[i].S, b[i].K, b[i].T, kRate, mid) < b[i].price) lo = mid;
        else hi = mid;
      }
      out[i] = (float)(0.5 * (lo + hi));
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kContracts);
}

// Registered without repetitions or real time, so the names carry no suffix and main can use them
// as they stand.
BENCHMARK(BM_SiltorGreeks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectGreeks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SiltorImplied)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BisectionImplied)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Only after the run, when the reporter has the times.
  reporter.Ratio("greeks of 2,000 contracts (target under 2 ms)", "library / direct loop",
                 "BM_SiltorGreeks", "BM_DirectGreeks");
  reporter.Ratio("implied volatility of 2,000 prices (target under 10 ms)",
                 "library / bisection", "BM_SiltorImplied", "BM_BisectionImplied");
  benchmark::Shutdown();
  return 0;
}
