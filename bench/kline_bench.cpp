// The K-line chart with MA over the price window, VOL and MACD below, 2,000 day bars, into a
// 1600x900 picture: taking the bars and painting the first frame (the engine's records, the
// three formulas, the layout and every window), and one scroll step with its repaint. The scroll
// step against the first paint is the ratio; both times are the figures asked for (under 30 ms
// and under 5 ms). A crosshair move with the cost panel against the scroll step.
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
#include "panels/costdist.h"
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

// One crosshair move across a full screen, as the unit draws it: the old lines erased in XOR, the
// bar's figures, the titles, the new lines, both axis cursors, and the cost panel's distribution
// at the new bar (resumed from its snapshots). Asked: 2,000 moves a second or more (items/s).
void BM_CrosshairMove(benchmark::State& state) {
  CDC dc;
  QImage img(kW, kH, QImage::Format_RGB32);
  dc.QelAttachImage(&img, QRect());
  g_chart->m_nWanted = 133;
  g_chart->SetBars(g_bars.data(), kBars);
  g_chart->Paint(&dc);
  CCostDist cost;
  cost.in.bars = g_bars.data();
  cost.in.barCount = kBars;
  cost.in.period = 4;
  cost.in.cursorBar = kBars - 1;
  cost.in.bottomY = kH;
  cost.in.closeY = kH / 2;
  cost.in.highPrice = 100;
  cost.settings.decay = 1.0f;
  cost.SetFloatShares(50000);
  cost.PrepareScale();
  cost.ComputeDistribution();
  g_chart->m_bCross = 1;
  const int left = g_chart->m_Win[0].plot.left + 2, right = g_chart->m_Win[0].plot.right - 2;
  int x = left;
  for (auto _ : state) {
    g_chart->DrawCrosshairXor(&dc);
    x = x + 7 < right ? x + 7 : left;
    g_chart->m_ptCross = POINT{x, kH / 3};
    const int bar = g_chart->XToBar(x);
    g_chart->FormatBarInfo(bar, nullptr);
    g_chart->RedrawTitles(&dc, x);
    g_chart->DrawCrosshairXor(&dc);
    g_chart->DrawDateAxis(&dc, x, kH / 3);
    g_chart->DrawPriceAxes(&dc, x, kH / 3);
    cost.in.cursorBar = bar;
    cost.ComputeDistribution();
    benchmark::DoNotOptimize(img.constBits());
  }
  g_chart->m_bCross = 0;
  state.SetItemsProcessed(state.iterations());
  dc.QelDetachImage();
}
BENCHMARK(BM_CrosshairMove)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks(
      argc, argv, Setup,
      [](const RatioReporter& r) {
        r.Ratio("2,000 day bars with MA, VOL and MACD into 1600x900",
                "scroll step / load and first paint", "BM_ScrollStep/133", "BM_LoadAndFirstPaint/133");
        r.Ratio("a crosshair move with the cost panel against a scroll step", "move / scroll step",
                "BM_CrosshairMove", "BM_ScrollStep/133");
      },
      [] {
        g_chart.reset();
        ExitCalcInterface();
      });
}
