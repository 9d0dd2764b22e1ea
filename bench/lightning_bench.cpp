// The lightning chart at full screen (1600x1000) over a day of 20,000 trades: rebuilding the
// slots and painting them, against the intraday chart painting the same day as 240 minutes; and
// one cursor move as overlays over the kept picture (XOR crosshair, labels, data box) against
// repainting the chart for the move. Targets: rebuild and paint under 5 ms, moves far cheaper
// than repaints.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstring>
#include <memory>

#include "app/settings/usersettings.h"
#include "bench/offscreen_main.h"
#include "intraday/tickzstunit.h"
#include "intraday/zstunit.h"
#include "tests/common/unitinfo.h"
#include "tests/intraday/zsttest.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

constexpr int kW = 1600, kH = 1000, kTrades = 20000;

StockInfo g_stock;
std::unique_ptr<TICKZST_UNIT> g_unit;
std::unique_ptr<ZST_UNIT> g_zst;
QImage g_image;
CDC g_dc;

void MakeCharts() {
  UserSettings.ZSTVolScale = 7;
  UserSettings.ShowAverage = 1;
  g_DrawToolkit.CreateSchemeObjects();
  g_stock = zt::Stock("600000", 1);
  g_unit = std::make_unique<TICKZST_UNIT>(TestUnitInfo(0, 0));
  g_unit->m_pStock = &g_stock;
  g_unit->m_nDecimals = 2;
  g_unit->m_rcLocal = CRect(0, 0, kW, kH);
  const WORD s[4][2] = {{570, 690}, {780, 900}, {0, 0}, {0, 0}};
  std::memcpy(g_unit->m_Sessions, s, sizeof s);
  // 20,000 trades over the 240 minutes, busier at the open and the close.
  for (int i = 0; i < kTrades; ++i) {
    const double t = (double)i / kTrades;
    const int k = (int)(240 * t);
    TickRec r{};
    r.nMinute = (SHORT)(k < 120 ? 571 + k : 781 + (k - 120));
    r.lPrice = 1000 + (int)(30 * std::sin(i / 700.0));
    r.dwVolume = (DWORD)(10 + i % 97);
    r.nSide = (SHORT)(i % 3);
    g_unit->today.push_back(r);
  }
  g_unit->bTodayComplete = 1;
  g_unit->bDataArrived = 1;
  g_unit->quote.fPrevClose = 10.0f;
  g_unit->quote.fHigh = 10.3f;
  g_unit->quote.fLow = 9.7f;
  g_unit->Rebuild();

  g_zst = std::make_unique<ZST_UNIT>(TestUnitInfo(0, 0), false);
  zt::PlaceSecurity(g_zst.get(), &g_stock);
  g_zst->UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(kW, kH));
  std::vector<ZstMinuteRec> m = zt::Minutes(240);
  for (int i = 0; i < 240; ++i) m[(size_t)i].fPrice = 10.0f + 0.3f * (float)std::sin(i / 17.0);
  std::copy(m.begin(), m.end(), g_zst->m_Minutes.begin());
  g_zst->m_nMinuteCount = g_zst->m_nShownMinutes = 240;
  g_zst->m_Quote.fPrevClose = 10.0f;
  g_zst->m_Quote.fHigh = 10.3f;
  g_zst->m_Quote.fLow = 9.7f;
  g_zst->CalcAxisCentre();

  g_image = QImage(kW, kH, QImage::Format_RGB32);
  g_dc.QelAttachImage(&g_image, QRect());
  g_unit->PaintPicture(&g_dc);
}

void BM_LightningRebuildAndPaint(benchmark::State& state) {
  for (auto _ : state) {
    g_unit->Rebuild();
    g_unit->PaintTo(&g_dc);
  }
  state.counters["slots"] = (double)g_unit->points.size();
}
BENCHMARK(BM_LightningRebuildAndPaint)->Unit(benchmark::kMillisecond);

void BM_LightningRebuild(benchmark::State& state) {
  for (auto _ : state) g_unit->Rebuild();
}
BENCHMARK(BM_LightningRebuild)->Unit(benchmark::kMillisecond);

void BM_LightningPaint(benchmark::State& state) {
  for (auto _ : state) g_unit->PaintTo(&g_dc);
}
BENCHMARK(BM_LightningPaint)->Unit(benchmark::kMillisecond);

void BM_IntradayPaintOfTheDay(benchmark::State& state) {
  for (auto _ : state) g_zst->PaintPicture(&g_dc);
}
BENCHMARK(BM_IntradayPaintOfTheDay)->Unit(benchmark::kMillisecond);

// One cursor move: the overlays of the last move go, the new ones come.
void BM_CursorMoveByOverlay(benchmark::State& state) {
  g_unit->bCursor = 1;
  g_unit->PaintPicture(&g_dc);
  int x = g_unit->left + 10, step = 7;
  for (auto _ : state) {
    x += step;
    if (x >= g_unit->right - 10 || x <= g_unit->left + 10) step = -step;
    g_unit->ShowOverlays(&g_dc, x, (g_unit->top + g_unit->priceBottom) / 2);
  }
  g_unit->HideOverlays(&g_dc);
}
BENCHMARK(BM_CursorMoveByOverlay)->Unit(benchmark::kMicrosecond);

// The same move by repainting the chart with the crosshair at its new place.
void BM_CursorMoveByRepaint(benchmark::State& state) {
  g_unit->bCursor = 1;
  int x = g_unit->left + 10, step = 7;
  for (auto _ : state) {
    x += step;
    if (x >= g_unit->right - 10 || x <= g_unit->left + 10) step = -step;
    g_unit->crossX = x;
    g_unit->crossY = (g_unit->top + g_unit->priceBottom) / 2;
    g_unit->bCrossDrawn = 1;
    g_unit->PaintPicture(&g_dc);
  }
  g_unit->HideOverlays(&g_dc);
}
BENCHMARK(BM_CursorMoveByRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks(
      argc, argv, MakeCharts,
      [](const RatioReporter& r) {
        r.Ratio("20,000 trades as slots against the day as minutes", "lightning rebuild+paint / intraday paint",
                "BM_LightningRebuildAndPaint", "BM_IntradayPaintOfTheDay");
        r.Ratio("one cursor move as overlays against repainting for it", "overlay move / repaint move",
                "BM_CursorMoveByOverlay", "BM_CursorMoveByRepaint");
      },
      [] {
        g_dc.QelDetachImage();
        g_unit.reset();
        g_zst.reset();
      });
}
