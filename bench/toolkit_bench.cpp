// The drawing toolkit's number drawing: 10,000 DrawNumberVsRef calls (prices with 2 decimals,
// a third of them in percent mode) into a 1920x1080 memory DC in the grid font, 20 a row like a
// full quote grid. Reports the time of the 10,000 and the calls per second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr int kCalls = 10000;

void BM_DrawNumberVsRef(benchmark::State& state) {
  GetBuiltinScheme(1, &g_ColorScheme[0]);
  g_nSchemeNum = 1;
  SelectColorScheme(0);
  const char* faces[kFontNum] = {"System", "Arial", "\xB2\xD3\xA9\xFA\xC5\xE9", "System",
                                 "\xB2\xD3\xA9\xFA\xC5\xE9", "System", "Arial", "Arial", "Arial"};
  for (int k = 0; k < kFontNum; ++k) {
    std::snprintf(UserSettings.FONTNAME[k], sizeof UserSettings.FONTNAME[k], "%s", faces[k]);
    UserSettings.FONTSIZE[k] = k == 6 ? -18 : 16;
    UserSettings.FontWeigth[k] = 400;
  }
  CDrawToolkit tk;
  tk.CreateSchemeObjects();

  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateBitmap(1920, 1080, 1, 32, nullptr);
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = tk.SelectFont(&mem, 0);

  std::vector<double> values(kCalls);
  uint32_t s = 12345;
  for (double& v : values) {
    s = s * 1664525u + 1013904223u;
    v = 9.0 + (s >> 8) % 2000 / 1000.0;   // around the reference 10.00
  }
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      int col = i % 20, row = i / 20;
      CSize ext = tk.DrawNumberVsRef(&mem, col * 96, (row % 54) * 20, values[i], 10.0, 2, 90,
                                     i % 3 == 0 ? 1 : 0);
      benchmark::DoNotOptimize(ext);
    }
  }
  state.SetItemsProcessed(int64_t(kCalls) * state.iterations());
  tk.RestoreFont(&mem, oldFont);
  mem.SelectObject(oldBmp);
  tk.DeleteSchemeObjects();
}
BENCHMARK(BM_DrawNumberVsRef)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
