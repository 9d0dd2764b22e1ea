// A console reporter that keeps each benchmark's time per iteration and prints the ratio of two
// of them at the end (the layer against the direct way, the engine against a hand-written loop).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints "<what>: <label> = a / b".
  void Ratio(const char* what, const char* label, const char* a, const char* b) const {
    auto x = times_.find(a), y = times_.find(b);
    if (x == times_.end() || y == times_.end() || y->second <= 0) return;
    std::printf("%s: %s = %.3f\n", what, label, x->second / y->second);
  }

 private:
  std::map<std::string, double> times_;
};
