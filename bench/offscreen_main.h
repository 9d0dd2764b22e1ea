// The main of a painting benchmark: a Qt application on the offscreen platform (unless one is
// set), `setup` before the runs, `report` with the kept times after them, `teardown` last.
#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <functional>

#include "bench/ratio_reporter.h"

inline int RunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& setup,
                                  const std::function<void(const RatioReporter&)>& report,
                                  const std::function<void()>& teardown = {}) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (setup) setup();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (report) report(reporter);
  benchmark::Shutdown();
  if (teardown) teardown();
  return 0;
}
