// The intraday chart at full screen (1600x1000, a whole day of 240 minutes with volume bars):
// one cross-hair move in XOR (the old one erased, the new one drawn, the time and right axis
// bands repainted) against repainting the whole chart for the move, and the full repaint itself.
// Targets: at least 500 moves a second, a repaint under 5 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/settings/usersettings.h"
#include "bench/offscreen_main.h"
#include "intraday/zstunit.h"
#include "tests/common/unitinfo.h"
#include "tests/intraday/zsttest.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

constexpr int kW = 1600, kH = 1000;

StockInfo g_stock;
std::unique_ptr<ZST_UNIT> g_unit;
QImage g_image;
CDC g_dc;

void MakeChart() {
  UserSettings.ZSTVolScale = 7;
  UserSettings.ShowAverage = 1;
  g_DrawToolkit.CreateSchemeObjects();
  g_stock = zt::Stock("600000", 1);
  g_unit = std::make_unique<ZST_UNIT>(TestUnitInfo(0, 0), false);
  zt::PlaceSecurity(g_unit.get(), &g_stock);
  g_unit->UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(kW, kH));
  std::vector<ZstMinuteRec> m = zt::Minutes(240);
  for (int i = 0; i < 240; ++i) {
    m[(size_t)i].fPrice = 10.0f + 0.3f * (float)std::sin(i / 17.0);
    m[(size_t)i].fAvgPrice = 10.0f + 0.1f * (float)std::sin(i / 40.0);
  }
  std::copy(m.begin(), m.end(), g_unit->m_Minutes.begin());
  g_unit->m_nMinuteCount = g_unit->m_nShownMinutes = 240;
  g_unit->m_Quote.fPrevClose = 10.0f;
  g_unit->m_Quote.fHigh = 10.3f;
  g_unit->m_Quote.fLow = 9.7f;
  g_unit->CalcAxisCentre();
  g_image = QImage(kW, kH, QImage::Format_RGB32);
  g_dc.QelAttachImage(&g_image, QRect());
  g_unit->PaintPicture(&g_dc);
}

void BM_CrosshairMove(benchmark::State& state) {
  const ZstLayout& L = g_unit->m_Layout;
  int x = L.plotLeft + 10, step = 7;
  for (auto _ : state) {
    x += step;
    if (x >= L.plotRight - 10 || x <= L.plotLeft + 10) step = -step;
    g_unit->DrawCrosshair(&g_dc, x, g_unit->CursorPriceY(x), FALSE);
  }
  g_unit->HideCrosshair(&g_dc);
  state.counters["moves_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CrosshairMove)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
  for (auto _ : state) g_unit->PaintPicture(&g_dc);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks(
      argc, argv, MakeChart,
      [](const RatioReporter& r) {
        r.Ratio("one cross-hair move against repainting the chart for it", "XOR move / full repaint",
                "BM_CrosshairMove", "BM_FullRepaint");
      },
      [] {
        g_dc.QelDetachImage();
        g_unit.reset();
      });
}
