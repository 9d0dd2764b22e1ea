// The K-line chart with MA over the price window, VOL and MACD below, 2,000 day bars, into a
// 1600x900 picture: taking the bars and painting the first frame (the engine's records, the
// three formulas, the layout and every window), and one scroll step with its repaint. The scroll
// step against the first paint is the ratio; both times are the figures asked for (under 30 ms
// and under 5 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "bench/klinebench.h"
#include "bench/offscreen_main.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr int kW = 1600, kH = 900, kBars = 2000;

std::unique_ptr<CFxtChart> g_chart;
std::vector<BarRecord> g_bars;
StockInfo g_stock;

void Setup() {
  StartKLineBench("bench_kline", -1, &g_stock);
  g_bars = BenchDayBars(kBars);
  g_chart = std::make_unique<CFxtChart>(TestUnitInfo(kFxtPlainKind, 3), FALSE, FALSE, nullptr);
  g_chart->m_pStock = &g_stock;
  g_chart->m_nGpIndex = 0;
  g_chart->SetRect(RECT{0, 0, kW, kH});
}

void BM_LoadAndFirstPaint(benchmark::State& state) {
  CDC dc;
  QImage img(kW, kH, QImage::Format_RGB32);
  dc.QelAttachImage(&img, QRect());
  for (auto _ : state) {
    g_chart->m_nWanted = (int)state.range(0);
    g_chart->SetBars(g_bars.data(), kBars);
    g_chart->Paint(&dc);
    benchmark::DoNotOptimize(img.constBits());
  }
  dc.QelDetachImage();
  state.counters["shown"] = g_chart->m_nShown;
}
// The default zoom (133 slots) and every bar shown (2,003).
BENCHMARK(BM_LoadAndFirstPaint)->Arg(133)->Arg(kBars + 3)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state) {
  CDC dc;
  QImage img(kW, kH, QImage::Format_RGB32);
  dc.QelAttachImage(&img, QRect());
  g_chart->m_nWanted = (int)state.range(0);
  g_chart->SetBars(g_bars.data(), kBars);
  int step = -1;
  for (auto _ : state) {
    if (!g_chart->ScrollBars(step)) {
      step = -step;
      g_chart->ScrollBars(step);
    }
    g_chart->Paint(&dc);
    benchmark::DoNotOptimize(img.constBits());
  }
  dc.QelDetachImage();
}
BENCHMARK(BM_ScrollStep)->Arg(133)->Arg(kBars + 3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks(
      argc, argv, Setup,
      [](const RatioReporter& r) {
        r.Ratio("2,000 day bars with MA, VOL and MACD into 1600x900",
                "scroll step / load and first paint", "BM_ScrollStep/133", "BM_LoadAndFirstPaint/133");
      },
      [] {
        g_chart.reset();
        ExitCalcInterface();
      });
}
