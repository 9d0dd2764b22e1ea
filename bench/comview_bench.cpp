// The fixed view's multi-security K-line screen of 25 cells in a 1920x1080 view: one Page Down
// (the next page of 25 securities handed to the charts, each chart taking its 300 day bars as
// its answer brings them and painting them with MA, VOL and MACD) against building the screen
// anew for the same page (every chart made again, as a screen switch does) with the same bars.
// Target: a Page Down under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "bench/klinebench.h"
#include "bench/ratio_reporter.h"
#include "datastore/hqdatamgr.h"
#include "intraday/chartunits.h"
#include "kline/fxtunit.h"
#include "platform/sys/files.h"
#include "platform/wnd/wndtest.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

namespace {

constexpr int kW = 1920, kH = 1080, kCells = 25, kPerMarket = 400, kBars = 300;

std::unique_ptr<CWnd> g_parent;
CComView* g_view = nullptr;
std::vector<BarRecord> g_bars;

void WriteCodeTables() {
  const std::string cache = QelOsPath((std::string(g_UserDir) + "hq_cache\\").c_str());
  std::filesystem::create_directories(cache);
  for (int m = 0; m < 2; ++m) {
    std::string bytes(50, '\0');
    for (int i = 0; i < kPerMarket; ++i) {
      StockInfo s{};
      std::snprintf(s.Code, sizeof s.Code, "%06d", (m == 0 ? 1 : 600000) + i);
      std::snprintf(s.Name, sizeof s.Name, "股票%03d", i);
      s.nMarket = static_cast<BYTE>(m);
      s.fPrevClose = 10.0f;
      s.fVolUnit = 100;
      bytes.append(reinterpret_cast<const char*>(&s), sizeof s);
    }
    std::ofstream(cache + (m == 0 ? "szm.tnf" : "shm.tnf"), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// What the answers bring: each chart takes its bars and paints them.
void TakeBars() {
  for (int i = 0; i < g_view->GetUnitCount(); ++i)
    if (auto* chart = dynamic_cast<FXT_UNIT*>(g_view->GetUnit(i))) {
      chart->SetBars(g_bars.data(), kBars);
      chart->UnitProc(kUmPaint, 0, 0);
    }
}

void Setup() {
  StockInfo unused;
  StartKLineBench("bench_comview", -1, &unused);
  WriteCodeTables();
  g_pHqDataMgr = new CHqDataMgr;
  if (!g_pHqDataMgr->LoadCodeTables(false)) {
    std::fprintf(stderr, "bench: the code tables did not load\n");
    std::exit(1);
  }
  g_bars = BenchDayBars(kBars);
  InstallChartUnits();
  UserSettings.MulNum = kCells;
  UserSettings.ShowComBar = 1;
  std::snprintf(g_PendingShow.code, sizeof g_PendingShow.code, "%s", "600000");
  g_PendingShow.market = 1;
  g_parent = std::make_unique<CWnd>();
  g_parent->CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH, nullptr,
                     nullptr);
  g_view = new CComView;
  g_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kW, kH), g_parent.get(), 0xE900, nullptr);
  g_view->OnInitialUpdate();
  g_view->SetMode(0x20101, FALSE, FALSE);
  g_view->ZoomScreen(-1, 0);   // the K-line screen into the multi-security K-line screen
  if (g_view->GetScreenCode() != 0x80000 || g_view->GetUnitCount() != kCells) {
    std::fprintf(stderr, "bench: the multi-security screen did not open (%x, %d units)\n",
                 g_view->GetScreenCode(), g_view->GetUnitCount());
    std::exit(1);
  }
  TakeBars();
  QelTest::Pump();
}

void BM_PageDown(benchmark::State& state) {
  for (auto _ : state) {
    // The key pressed and released, as the user pages (the release asks for the data).
    g_view->SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    g_view->SendMessage(WM_KEYUP, VK_NEXT, 1);
    TakeBars();
  }
  state.counters["first"] = g_view->m_nPageGp[0];
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

void BM_RebuildScreen(benchmark::State& state) {
  for (auto _ : state) {
    g_view->Rebuild();
    TakeBars();
  }
}
BENCHMARK(BM_RebuildScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  Setup();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("Page Down in the 25-cell multi K-line screen against building the screen anew",
                 "page down / rebuild", "BM_PageDown", "BM_RebuildScreen");
  benchmark::Shutdown();
  g_view->DestroyWindow();
  g_parent->DestroyWindow();
  return 0;
}
