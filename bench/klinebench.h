// What the K-line benchmarks share: a program folder with the shipped formulas and the engine
// started on it, the toolkit's objects, the layout class of no security set to MA over the price
// window with VOL and MACD below, a security, and generated day bars.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "formula/formulaglue.h"
#include "platform/wnd/msgbox.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"
#include "tests/common/testfolders.h"
#include "toolkit/drawtoolkit.h"

// initialBars: the settings' fixed visible count (InitKNum), -1 for none.
inline void StartKLineBench(const char* tag, int initialBars, StockInfo* stock) {
  std::string root = MakeTestRoot(tag, {"vandel", "K0002"});
  SetTestFolders(root);
  std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml", root + "/vandel/system.fml");
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
  ResetPeriodTable();
  InitCalcInterface();
  g_DrawToolkit.CreateSchemeObjects();
  UserSettingsRec& s = UserSettings;
  // No view is active: the chart takes the layout class of no security.
  constexpr int kClass = 18;
  std::snprintf(s.FirstChartZb[kClass], kZbNameSize, "MA");
  std::snprintf(s.FavUseZb[kClass][0], kZbNameSize, "VOL");
  std::snprintf(s.FavUseZb[kClass][1], kZbNameSize, "MACD");
  s.ZBWINNUM[kClass] = 3;
  s.DrawMainZb = 1;
  s.InitKNum = s.InitKNum2 = initialBars;
  *stock = StockInfo{};
  std::snprintf(stock->Code, sizeof stock->Code, "600000");
  stock->nMarket = 1;
  stock->nDecimals = 2;
}

// n day bars from 2000-01-01, a slow rise with a 37-day wave.
inline std::vector<BarRecord> BenchDayBars(int n) {
  std::vector<BarRecord> bars((size_t)n);
  for (int i = 0; i < n; ++i) {
    BarRecord& b = bars[(size_t)i];
    b = BarRecord{};
    b.lDate = 20000101 + i;
    const float c = 10.0f + (i % 37) * 0.05f + i * 0.002f;
    b.fOpen = c - 0.03f;
    b.fHigh = c + 0.1f;
    b.fLow = c - 0.1f;
    b.fClose = c;
    b.dwVolume = 1000u + (DWORD)(i % 97) * 10;
  }
  return bars;
}
