// One frame of the K-line chart's indicator windows (MA over the price window, VOL, MACD) over
// 2,000 visible bars into a 1600x900 memory DC through the renderers, against the same lines and
// sticks drawn with QPainter directly from points worked out beforehand.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/settings/usersettings.h"
#include "bench/klinebench.h"
#include "bench/offscreen_main.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "app/settings/periodtable.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Both benchmarks work on one chart, which MakeChart builds and keeps in g_chart. BM_RendererFrame
// has the chart paint itself into an image, while BM_QPainterFrame first copies the outputs, plot
// tops and bar positions the chart holds into point lists and then times the drawing alone. main
// hands the setup, the printing of the ratio and the teardown to RunOffscreenBenchmarks as
// callbacks.
constexpr int kW = 1600, kH = 900, kBars = 2000;

std::unique_ptr<CFxtChart> g_chart;
StockInfo g_stock;

void MakeChart() {
  StartKLineBench("bench_render", kBars, &g_stock);
  g_chart = std::make_unique<CFxtChart>(TestUnitInfo(kFxtPlainKind, 3), FALSE, FALSE, nullptr);
  // The chart gets a plain pointer, so g_stock has to outlive it; at file scope it does.
  g_chart->m_pStock = &g_stock;
  g_chart->m_nGpIndex = 0;
  g_chart->m_nWanted = kBars;
  g_chart->SetRect(RECT{0, 0, kW, kH});
  std::vector<BarRecord> bars = BenchDayBars(kBars);
  g_chart->SetBars(bars.data(), kBars);
}

void BM_RendererFrame(benchmark::State& state) {
  CDC dc;
  QImage img(kW, kH, QImage::Format_RGB32);
  dc.QelAttachImage(&img, QRect());
  for (auto _ : state) {
    g_chart->PaintIndicatorWindows(&dc);
    benchmark::DoNotOptimize(img.constBits());
  }
  // img is declared after dc and so destroyed before it; without the detach dc would still refer
  // to a dead image.
  dc.QelDetachImage();
  state.counters["bars"] = g_chart->m_nShown;
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);

// The same outputs as points of each window, drawn as polylines (styles 0) and sticks (others).
void BM_QPainterFrame(benchmark::State& state) {
  CFxtChart& c = *g_chart;
  struct Run {
    int top;
    bool sticks;
    int y0;
    std::vector<QPoint> pts;
  };
  std::vector<Run> runs;
  const int n = c.m_nLoaded;
  for (int w = 0; w < c.m_nWindows; ++w)
    for (int s = 0; s < c.m_Win[w].count; ++s) {
      const FxtIndicator* ind = c.m_Win[w].ind[s];
      // info stays null for an empty slot and for an indicator whose kind is not 0, and the loop
      // below then ends before it touches ind->outputs.
      const tag_INDEXINFO* info = ind && ind->kind == 0 ? g_pCalcInterface->GetIndexInfo(0, ind->number) : nullptr;
      for (int k = 0; info && k < ind->outputs; ++k) {
        // y0 is the pixel row of the value 0, the foot from which the sticks are drawn.
        Run r{c.m_Win[w].plot.top, info->aLine[k].nStyle != 0, c.PlotY(w, 0, s), {}};
        for (int i = 0; i < c.m_nShown && c.m_nFirst + i < n; ++i) {
          const float v = ind->out[k][c.m_nFirst + i];
          // An invalid value adds no point, so a polyline joins its neighbours straight across the
          // gap.
          if (!VandelIsInvalid(v)) r.pts.emplace_back(c.m_BarX[(size_t)(c.m_nFirst + i)], c.PlotY(w, v, s));
        }
        runs.push_back(std::move(r));
      }
    }
  QImage img(kW, kH, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::black);
    for (const Run& r : runs) {
      p.setPen(QColor(200, 200, 0));
      p.save();
      // The points count from the top of their own window; save and restore keep one window's
      // offset from adding to the next.
      p.translate(0, r.top);
      if (r.sticks) {
        for (const QPoint& q : r.pts) p.drawLine(q.x(), r.y0, q.x(), q.y());
      } else {
        p.drawPolyline(r.pts.data(), (int)r.pts.size());
      }
      p.restore();
    }
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_QPainterFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks(
      argc, argv, MakeChart,
      [](const RatioReporter& r) {
        r.Ratio("MA, VOL and MACD over 2,000 bars into 1600x900 (target <= 1.5)",
                "renderers / QPainter", "BM_RendererFrame", "BM_QPainterFrame");
      },
      [] {
        g_chart.reset();
        ExitCalcInterface();
      });
}
