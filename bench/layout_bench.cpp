// The custom layout view with 40 cells (intraday and K-line charts, eight columns of five) in a
// 1920x1080 view: a drop of the middle splitter (the split moved, every cell placed again and
// the view painted) against opening the same layout anew and painting it. Target: a drop under
// 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/klinebench.h"
#include "bench/ratio_reporter.h"
#include "datastore/hqdatamgr.h"
#include "intraday/chartunits.h"
#include "platform/sys/files.h"
#include "platform/wnd/wndtest.h"
#include "units/comview2.h"

namespace {

constexpr int kW = 1920, kH = 1080, kUnits = 40;

std::unique_ptr<CWnd> g_parent;
CComView2* g_view = nullptr;

// Eight columns made by halving (three levels), then five rows in each column (three more).
std::string LayoutText() {
  std::string t = "[DEAFULTGP]\r\nName=bench\r\nUnitNum=40\r\n";
  int n = 0;
  auto step = [&](int splits, int dir) {
    char sec[200];
    std::snprintf(sec, sizeof sec,
                  "[STEP%d]\r\nSplitWhich=%d\r\nHowToSplit=%d\r\nSplitRatio=50\r\nUnitType=%s\r\n"
                  "ShowGpNo=1\r\n",
                  n, splits, dir, n % 2 ? "FXT_UNIT" : "ZST_UNIT");
    t += sec;
    ++n;
  };
  step(-1, 0);
  for (int s : {0, 0, 1, 0, 2, 1, 3}) step(s, 1);
  for (int c = 0; c < 8; ++c) {
    const int a = n;
    step(c, -1);
    const int b = n;
    step(c, -1);
    step(a, -1);
    step(b, -1);
  }
  return t;
}

void Setup() {
  StockInfo unused;
  StartKLineBench("bench_layout", -1, &unused);
  InstallChartUnits();
  const std::string pad = QelOsPath((std::string(g_UserDir) + "pad\\").c_str());
  std::filesystem::create_directories(pad);
  std::ofstream(pad + "bench.sp", std::ios::binary) << LayoutText();
  g_parent = std::make_unique<CWnd>();
  g_parent->CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH, nullptr,
                     nullptr);
  g_view = new CComView2;
  g_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kW, kH), g_parent.get(), 0xE900, nullptr);
  g_view->m_nPadKind = 0;
  if (!g_view->LoadLayout("bench") || g_view->GetUnitCount() != kUnits) {
    std::fprintf(stderr, "bench: the layout did not open (%d units)\n", g_view->GetUnitCount());
    std::exit(1);
  }
  g_view->RecalcLayout();
  QelTest::Pump();
}

void BM_SplitterDrop(benchmark::State& state) {
  int flip = 0;
  for (auto _ : state) {
    // The root's splitter, dropped at 40 % and 60 % in turn.
    const int x = (flip ^= 1) ? kW * 2 / 5 : kW * 3 / 5;
    if (!g_view->DropSplitBar(0, CPoint(x, kH / 2))) state.SkipWithError("the drop was refused");
    g_view->Relayout(3);
    g_view->UpdateWindow();
  }
}
BENCHMARK(BM_SplitterDrop)->Unit(benchmark::kMillisecond);

void BM_ReopenLayout(benchmark::State& state) {
  for (auto _ : state) {
    g_view->Tree().DeleteAreaTree();
    g_view->DeleteAllUnits();
    g_view->LoadLayout("bench");
    g_view->RecalcLayout();
    g_view->UpdateWindow();
  }
}
BENCHMARK(BM_ReopenLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  Setup();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("A splitter drop in a 40-cell layout against opening the layout anew",
                 "drop / reopen", "BM_SplitterDrop", "BM_ReopenLayout");
  benchmark::Shutdown();
  g_view->DestroyWindow();
  g_parent->DestroyWindow();
  return 0;
}
