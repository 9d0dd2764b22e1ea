// The K-line chart's price bars (2,000 candles) and its market profile (TPO) into a 1600x900
// memory DC, against QPainter drawing the same candles (wick and body) and the same letters at
// positions worked out beforehand.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

#include "bench/klinebench.h"
#include "bench/offscreen_main.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "tests/common/unitinfo.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr int kW = 1600, kH = 900, kBars = 2000;

// One chart serves the four benchmarks, so whatever one of them changes in it is there for the
// next. It keeps plain pointers to g_stock, and during the market profile's benchmark to g_tpo, so
// both must outlive their use by the chart.
std::unique_ptr<CFxtChart> g_chart;
StockInfo g_stock;
FxtIndicator g_tpo;

void MakeChart() {
  StartKLineBench("bench_pricebars", kBars, &g_stock);
  g_chart = std::make_unique<CFxtChart>(TestUnitInfo(kFxtPlainKind, 3), FALSE, FALSE, nullptr);
  g_chart->m_pStock = &g_stock;
  g_chart->m_nGpIndex = 0;
  g_chart->m_nWanted = kBars;
  g_chart->SetRect(RECT{0, 0, kW, kH});
  std::vector<BarRecord> bars = BenchDayBars(kBars);
  g_chart->SetBars(bars.data(), kBars);
  // The market profile over the same bars, as the window's second entry.
  g_tpo.kind = kFxtSpecial;
  g_tpo.number = FindFxtSpecialChart("TPO");
  g_tpo.outputs = 1;
  // The range is read from the chart's own bars, so this has to come after SetBars. Both benchmark
  // pairs then work on the same candles.
  g_tpo.barCopy.assign(g_chart->Bars(), g_chart->Bars() + kBars);
}

// Ties a device context to an image, so that what is drawn through dc lands in img's pixels. The
// destructor detaches first because members go in reverse order: img is destroyed before dc, which
// would otherwise still be attached to it.
struct Frame {
  CDC dc;
  QImage img{kW, kH, QImage::Format_RGB32};
  Frame() { dc.QelAttachImage(&img, QRect()); }
  ~Frame() { dc.QelDetachImage(); }
};

void BM_DrawPriceBars(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    // The fill is timed here and in the QPainter versions alike, so it weighs equally on both
    // sides of the ratio.
    f.img.fill(Qt::black);
    g_chart->DrawPriceBars(&f.dc, 0, 0, 0, -1);
    benchmark::DoNotOptimize(f.img.constBits());
  }
  state.counters["bars"] = g_chart->m_nShown;
}
BENCHMARK(BM_DrawPriceBars)->Unit(benchmark::kMillisecond);

// The same candles: a wick and a filled or outlined body each.
void BM_QPainterCandles(benchmark::State& state) {
  CFxtChart& c = *g_chart;
  struct Candle {
    int x, yh, yl, yo, yc;
    bool up;
  };
  std::vector<Candle> candles;
  const BarRecord* b = c.Bars();
  // Two limits apply: the count of bars shown, and the end of the loaded bars when the view
  // reaches past it.
  for (int i = 0; i < c.m_nShown && c.m_nFirst + i < c.m_nLoaded; ++i) {
    const BarRecord& r = b[c.m_nFirst + i];
    candles.push_back({c.m_BarX[(size_t)(c.m_nFirst + i)], c.PlotY(0, r.fHigh, 0), c.PlotY(0, r.fLow, 0),
                       c.PlotY(0, r.fOpen, 0), c.PlotY(0, r.fClose, 0), r.fClose >= r.fOpen});
  }
  const int h = (int)(c.m_dBody * 0.5);
  QImage img(kW, kH, QImage::Format_RGB32);
  for (auto _ : state) {
    img.fill(Qt::black);
    QPainter p(&img);
    for (const Candle& k : candles) {
      p.setPen(k.up ? QColor(255, 0, 0) : QColor(0, 255, 255));
      p.drawLine(k.x, k.yh, k.x, k.yl);
      // Pixel y grows downwards, so the smaller y is the top of the body. With yo 300 and yc 280
      // it starts at 280 and is 21 high. The +1 leaves a candle whose open equals its close one
      // pixel of height.
      const QRect body(k.x - h, std::min(k.yo, k.yc), 2 * h + 1, std::abs(k.yo - k.yc) + 1);
      if (k.up) p.drawRect(body);
      else p.fillRect(body, QColor(0, 255, 255));
    }
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_QPainterCandles)->Unit(benchmark::kMillisecond);

void BM_DrawSpecialChartTpo(benchmark::State& state) {
  Frame f;
  FxtWindow& w = g_chart->m_Win[0];
  // The profile is added behind the window's existing entries for this run only, and saved doubles
  // as its index in DrawSpecialChart. The array needs one free place for it. Slot and count are
  // put back after the loop because the other benchmarks use the same window.
  const int saved = w.count;
  w.ind[saved] = &g_tpo;
  w.count = (SHORT)(saved + 1);
  for (auto _ : state) {
    f.img.fill(Qt::black);
    g_chart->DrawSpecialChart(&f.dc, 0, saved);
    benchmark::DoNotOptimize(f.img.constBits());
  }
  w.ind[saved] = nullptr;
  w.count = (SHORT)saved;
}
BENCHMARK(BM_DrawSpecialChartTpo)->Unit(benchmark::kMillisecond);

// The same letters at the same places, drawn with QPainter in the same font.
void BM_QPainterTpo(benchmark::State& state) {
  const FxtWindow& w = g_chart->m_Win[0];
  const int height = w.plot.bottom - w.plot.top, width = w.plot.right - w.plot.left;
  // Rows are 8 pixels high, and the extra one takes the remainder at the bottom: a height of 404
  // gives 51 rows, 0 to 50.
  const int rows = height / 8 + 1;
  std::vector<int> count((size_t)rows, 0);
  struct Letter {
    int x, y;
    char c;
  };
  std::vector<Letter> letters;
  const BarRecord* b = g_chart->Bars();
  for (int p = 0; p < g_chart->m_nShown && g_chart->m_nFirst + p < g_chart->m_nLoaded; ++p) {
    const BarRecord& r = b[g_chart->m_nFirst + p];
    // Distance below the window's maximum, in pixels, divided into rows. At 100 pixels per unit, a
    // high 0.5 below the maximum is 50 pixels down, in row 6. The high gives the upper row and the
    // low the lower one.
    const int r0 = (int)((w.maximum - r.fHigh) * w.pixelsPerUnit / 8);
    const int r1 = (int)((w.maximum - r.fLow) * w.pixelsPerUnit / 8);
    for (int row = std::max(r0, 0); row <= std::min(r1, rows - 1); ++row) {
      // The count of bars that have touched this row is also the letter's column, so letters pile
      // up from the left without gaps. The third bar to touch row 5 goes to x 24, y 38. Letters
      // past the right edge are dropped, though still counted.
      const int n = ++count[(size_t)row];
      if (n * 8 < width - 8) letters.push_back({n * 8, row * 8 - 2, GetTpoLetter(p)});
    }
  }
  QFont font("Arial");
  font.setPixelSize(11);
  font.setBold(true);
  QImage img(kW, kH, QImage::Format_RGB32);
  for (auto _ : state) {
    img.fill(Qt::black);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::white);
    for (const Letter& l : letters) p.drawText(l.x, l.y + 11, QString(QChar(l.c)));
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["letters"] = (double)letters.size();
}
BENCHMARK(BM_QPainterTpo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks(
      argc, argv, MakeChart,
      [](const RatioReporter& r) {
        r.Ratio("2,000 candles into 1600x900 (target <= 1.5)", "DrawPriceBars / QPainter",
                "BM_DrawPriceBars", "BM_QPainterCandles");
        r.Ratio("the market profile of 2,000 bars into 1600x900 (target <= 1.5)",
                "DrawSpecialChart(TPO) / QPainter", "BM_DrawSpecialChartTpo", "BM_QPainterTpo");
      },
      [] {
        // The chart goes before the calculation interface is closed, and not as late as the
        // destruction of globals, where g_stock, declared after it, would already be gone.
        g_chart.reset();
        ExitCalcInterface();
      });
}
