// Helpers of the K-line chart tests: a program folder with the shipped formulas and the engine
// started on it, the layout-class settings a chart is made from, bars, and MACD computed by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "records/barrecord.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "kline/fxtshared.h"
#include "app/settings/periodtable.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"

namespace ft {

// Starts the engine on a fresh program folder (the shipped formula file copied into it).
inline std::string StartEngine(const char* tag) {
  std::string root = MakeTestRoot(tag, {"vandel", "K0002"});
  SetTestFolders(root);
  std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                             root + "/vandel/system.fml");
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
  ResetPeriodTable();
  return InitCalcInterface() == 1 ? root : std::string();
}
inline void StopEngine(const std::string& root) {
  ExitCalcInterface();
  QelSetMessageBoxHook(nullptr);
  if (!root.empty()) std::filesystem::remove_all(root);
}

// A unit test's start: the test scheme, the chart settings and shared state of no earlier chart,
// and a Shanghai share 600000 of two decimals.
inline void ResetUnitState(StockInfo* stock) {
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  UserSettings.InitKNum = UserSettings.InitKNum2 = -1;
  UserSettings.FxtShowInfoDlg = 0;
  g_FxtShared = FxtSharedState{};
  std::memset(g_fFxtSplit, 0, sizeof g_fFxtSplit);
  *stock = StockInfo{};
  std::snprintf(stock->Code, sizeof stock->Code, "600000");
  stock->nMarket = 1;
  stock->nDecimals = 2;
}

// The settings of a layout class: the main-chart indicator, the window names and their count.
inline void SetClass(int cls, const char* main, std::vector<const char*> windows) {
  UserSettingsRec& s = UserSettings;
  std::snprintf(s.FirstChartZb[cls], kZbNameSize, "%s", main);
  for (int j = 0; j < kFavZbNum; ++j)
    std::snprintf(s.FavUseZb[cls][j], kZbNameSize, "%s", j < (int)windows.size() ? windows[j] : "");
  s.ZBWINNUM[cls] = (int)windows.size() + 1;
  s.DrawMainZb = 1;
  s.DefaultPeriod = 4;
}

// n day bars from 2023-01-02, closes 10 + i % 7 * 0.1 + i * 0.01 (or flat), volume 1000 + i.
inline std::vector<BarRecord> Bars(int n, bool flat = false) {
  std::vector<BarRecord> v((size_t)n);
  for (int i = 0; i < n; ++i) {
    BarRecord& b = v[(size_t)i];
    b = BarRecord{};
    b.lDate = 20230102 + i / 28 * 100 + i % 28;
    float c = flat ? 10.0f : 10.0f + (i % 7) * 0.1f + i * 0.01f;
    b.fOpen = flat ? c : c - 0.05f;
    b.fHigh = flat ? c : c + 0.2f;
    b.fLow = flat ? c : c - 0.2f;
    b.fClose = c;
    b.dwVolume = 1000u + (DWORD)i;
    b.fAmount = c * b.dwVolume * 100;
  }
  return v;
}

// MACD(12, 26, 9) of the closes as the formula defines it: EMAs start at the first close.
struct Macd {
  std::vector<double> dif, dea, macd;
};
inline Macd HandMacd(const std::vector<double>& closes) {
  Macd m;
  double e12 = 0, e26 = 0, dea = 0;
  for (size_t i = 0; i < closes.size(); ++i) {
    double c = closes[i];
    e12 = i ? (2 * c + 11 * e12) / 13 : c;
    e26 = i ? (2 * c + 25 * e26) / 27 : c;
    double dif = e12 - e26;
    dea = i ? (2 * dif + 8 * dea) / 10 : dif;
    m.dif.push_back(dif);
    m.dea.push_back(dea);
    m.macd.push_back((dif - dea) * 2);
  }
  return m;
}

// The layout class of a chart made while no view is active: the class of no security.
constexpr int kNoViewClass = 18;

// A chart that hands what it asks of its view to `view`.
class TestChart : public CFxtChart {
 public:
  TestChart(int kind, int unit, float* barWidths = nullptr)
      : CFxtChart(TestUnitInfo(kind, unit), FALSE, FALSE, barWidths) {}
  LRESULT SendToView(UINT m, WPARAM w, LPARAM l) override { return view ? view(m, w, l) : 0; }
  std::function<LRESULT(UINT, WPARAM, LPARAM)> view;
};

// The first indicator of the name in a window, or null.
inline FxtIndicator* Find(CFxtChart& c, int window, const char* name) {
  for (int i = 0; i < c.m_Win[window].count; ++i)
    if (c.m_Win[window].ind[i] && std::strcmp(c.m_Win[window].ind[i]->name, name) == 0)
      return c.m_Win[window].ind[i];
  return nullptr;
}

// The chart's bars are the newest of the host's `host` and the MACD of window `window` equals
// MACD(12, 26, 9) of their closes by hand.
inline void ExpectHostBarsAndMacd(CFxtChart& c, int window, const std::vector<BarRecord>& host) {
  const int n = c.m_nLoaded;
  ASSERT_GT(n, 0);
  ASSERT_LE((size_t)n, host.size());
  const size_t from = host.size() - (size_t)n;
  ASSERT_NE(nullptr, c.Bars());
  EXPECT_EQ(0, std::memcmp(host.data() + from, c.Bars(), sizeof(BarRecord) * (size_t)n));
  FxtIndicator* macd = Find(c, window, "MACD");
  ASSERT_NE(nullptr, macd);
  std::vector<double> closes;
  for (size_t i = from; i < host.size(); ++i) closes.push_back(host[i].fClose);
  Macd m = HandMacd(closes);
  for (int i = 0; i < n; ++i) {
    const double tol = 1e-4 * (1 + std::fabs(m.dif[i]));
    ASSERT_NEAR(m.dif[i], macd->out[0][i], tol) << i;
    ASSERT_NEAR(m.dea[i], macd->out[1][i], tol) << i;
    ASSERT_NEAR(m.macd[i], macd->out[2][i], 2 * tol) << i;
  }
}

}  // namespace ft
