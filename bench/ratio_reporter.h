// A console reporter that keeps each benchmark's time per iteration and its counters (the median
// of repetitions when asked for) and prints the ratio of two of them at the end (the layer
// against the direct way, the engine against a hand-written loop).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median of the repetitions counts (it comes after them).
    for (const Run& r : runs) {
      std::string name;
      if (r.run_type == Run::RT_Iteration) name = r.benchmark_name();
      else if (r.aggregate_name == "median") name = r.run_name.str();
      else continue;
      times_[name] = r.GetAdjustedRealTime();
      for (const auto& [counter, c] : r.counters) counters_[name][counter] = c.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints "<what>: <label> = a / b" of the times.
  void Ratio(const char* what, const char* label, const char* a, const char* b) const {
    auto x = times_.find(a), y = times_.find(b);
    if (x == times_.end() || y == times_.end() || y->second <= 0) return;
    std::printf("%s: %s = %.3f\n", what, label, x->second / y->second);
  }
  // The same of a counter.
  void CounterRatio(const char* what, const char* counter, const char* a, const char* b) const {
    double x = 0, y = 0;
    if (!Counter(a, counter, &x) || !Counter(b, counter, &y) || y == 0) return;
    std::printf("%s: %s = %.3f\n", what, counter, x / y);
  }
  // A counter of one benchmark; false when it has none of that name.
  bool Counter(const char* benchmark, const char* counter, double* out) const {
    auto b = counters_.find(benchmark);
    if (b == counters_.end()) return false;
    auto c = b->second.find(counter);
    if (c == b->second.end()) return false;
    *out = c->second;
    return true;
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, std::map<std::string, double>> counters_;
};
