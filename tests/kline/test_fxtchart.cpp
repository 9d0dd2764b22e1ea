// The K-line chart object with the formula engine: window split and default windows, the
// fallbacks of unknown names, indicator placement and removal, buffers and calculation, the bar
// layout, scrolling and the value ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "app/predicates.h"
#include "kline/fxtchart.h"
#include "tests/kline/fxttest.h"

namespace {

constexpr int kCls = ft::kNoViewClass;

class FxtChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxt");
    ASSERT_FALSE(root_.empty());
    g_FxtShared = FxtSharedState{};
    std::memset(g_fFxtSplit, 0, sizeof g_fFxtSplit);
    std::memset(g_FxtExtraList, 0, sizeof g_FxtExtraList);
    UserSettings.InitKNum = UserSettings.InitKNum2 = -1;
    UserSettings.MainZb = 0;
    UserSettings.NoUseMainZBMax = 0;
    ft::SetClass(kCls, "MA", {"VOL", "MACD"});
    stock_ = StockInfo{};
    std::snprintf(stock_.Code, sizeof stock_.Code, "600000");
    stock_.nMarket = 1;
    stock_.nDecimals = 2;
    stock_.fVolUnit = 100;
  }
  void TearDown() override { ft::StopEngine(root_); }

  std::unique_ptr<CFxtChart> Chart(int kind = kFxtPlainKind, int unit = 1) {
    auto c = std::make_unique<ft::TestChart>(kind, unit, unitValues_);
    c->m_pStock = &stock_;
    c->m_nGpIndex = 0;
    return c;
  }
  int No(const char* name) { return g_pCalcInterface->GetIndexNo(0, name); }

  std::string root_;
  StockInfo stock_;
  float unitValues_[8] = {};
};

TEST_F(FxtChartTest, DefaultSplitAndWindows) {
  auto c = Chart();
  const float* row5 = c->m_fSplit + 10;   // row i starts at i(i-1)/2
  for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ((k + 3) / 7.0f, row5[k]) << k;
  EXPECT_FLOAT_EQ(0.75f, c->m_fSplit[1]);
  EXPECT_FLOAT_EQ(1.0f, c->m_fSplit[2]);
  EXPECT_FLOAT_EQ(0.6f, c->m_fSplit[3]);
  EXPECT_FLOAT_EQ(1.0f, c->m_fSplit[16 * 15 / 2 + 15]);   // the last of row 16

  ASSERT_EQ(3, c->m_nWindows);
  EXPECT_EQ(2, c->m_nSelWindow);
  EXPECT_STREQ("STANDK", c->HeadKLine()->name);
  EXPECT_EQ(c->HeadKLine(), c->m_Win[0].ind[0]);
  const char* window0[] = {"STANDK", "MA", "GBBQ", "GGBW", "FC", "THUNDER", "DSDIV", "CJMX",
                           "LOCALDATA"};
  ASSERT_EQ(9, c->m_Win[0].count);
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(window0[i], c->m_Win[0].ind[i]->name) << i;
  EXPECT_STREQ("VOL", c->m_Win[1].ind[0]->name);
  EXPECT_STREQ("MACD", c->m_Win[2].ind[0]->name);
  EXPECT_EQ(130, c->m_nShown);
  EXPECT_EQ(133, c->m_nWanted);
  EXPECT_EQ(1, c->m_bTabs);
  EXPECT_EQ(51, c->m_nBand);

  // A split the user keeps is taken where its group rises to 1.
  g_fFxtSplit[0] = 1.0f;
  g_fFxtSplit[3] = 0.5f;
  g_fFxtSplit[4] = 0.8f;
  g_fFxtSplit[5] = 1.0f;
  EXPECT_FLOAT_EQ(0.5f, Chart()->m_fSplit[3]);
}

// With the signal marks on, a new chart's window 0 ends with the SIGN layer.
TEST_F(FxtChartTest, SignalMarksAddTheSignLayer) {
  SignalMarksSwitch = 1;
  auto c = Chart();
  SignalMarksSwitch = 0;
  ASSERT_EQ(10, c->m_Win[0].count);
  EXPECT_STREQ("LOCALDATA", c->m_Win[0].ind[8]->name);
  EXPECT_STREQ("SIGN", c->m_Win[0].ind[9]->name);
  EXPECT_EQ(9, Chart()->m_Win[0].count);
}

TEST_F(FxtChartTest, CompactKindsAndTheirBarCounts) {
  auto c122 = Chart(122);
  EXPECT_EQ(38, c122->m_nShown);
  EXPECT_EQ(41, c122->m_nWanted);
  EXPECT_EQ(2, c122->m_nWindows);
  EXPECT_EQ(0, c122->m_bTabs);
  EXPECT_EQ(0, c122->m_nBand);
  EXPECT_STREQ("MA", c122->m_Win[0].ind[1]->name);
  EXPECT_STREQ("VOL", c122->m_Win[1].ind[0]->name);
  auto c120 = Chart(120);
  ASSERT_EQ(2, c120->m_nWindows);
  EXPECT_EQ(1, c120->m_Win[0].count);
  EXPECT_STREQ("VOL", c120->m_Win[1].ind[0]->name);
  g_FxtShared.nDefaultBars = 500;   // capped by the bars the program keeps
  EXPECT_EQ(MaxKeptBars(), Chart()->m_nShown);
  g_FxtShared.nLayoutBars = 60;
  EXPECT_EQ(60, Chart()->m_nShown);

  // The first unit of a view leaves its shown count as the next chart's default: at least 20.
  g_FxtShared = FxtSharedState{};
  { auto first = Chart(122, 0); }
  EXPECT_EQ(38, g_FxtShared.nDefaultBars);
  {
    auto first = Chart(kFxtPlainKind, 0);
    first->m_nShown = 5;
  }
  EXPECT_EQ(20, g_FxtShared.nDefaultBars);
}

TEST_F(FxtChartTest, UnknownNamesFallBack) {
  ft::SetClass(kCls, "NOSUCH", {"NOSUCH1", "NOSUCH2", "EQUK"});
  {
    auto c = Chart(kFxtPlainKind, 0);
    ASSERT_EQ(4, c->m_nWindows);
    EXPECT_STREQ("MA", c->m_Win[0].ind[1]->name);
    EXPECT_STREQ("MA", c->m_szNames[0]);
    EXPECT_STREQ("KDJ", c->m_Win[1].ind[0]->name);
    EXPECT_STREQ("VOL", c->m_Win[2].ind[0]->name);
    EXPECT_EQ(kFxtSpecial, c->m_Win[3].ind[0]->kind);   // a special chart by its name
    EXPECT_STREQ("EQUK", c->m_Win[3].ind[0]->name);
  }
  EXPECT_STREQ("MA", UserSettings.FirstChartZb[kCls]);   // saved as MA
  EXPECT_STREQ("NOSUCH1", UserSettings.FavUseZb[kCls][0]);
  EXPECT_EQ(4, UserSettings.LastPeriod);
}

TEST_F(FxtChartTest, MainChartFormulasInWindowZero) {
  auto c = Chart();
  const int ma = No("MA"), expma = No("EXPMA"), kdj = No("KDJ");
  ASSERT_GE(expma, 0);
  // Replacing in window 0 with a formula that is no main-chart formula does nothing.
  c->SetWindowIndicator(0, kdj, 0, FALSE, TRUE, FALSE);
  EXPECT_EQ(nullptr, ft::Find(*c, 0, "KDJ"));
  // A second main-chart formula with replace takes the place of the first.
  c->SetWindowIndicator(1, expma, 0, FALSE, TRUE, FALSE);
  EXPECT_EQ(nullptr, ft::Find(*c, 0, "MA"));
  EXPECT_NE(nullptr, ft::Find(*c, 0, "EXPMA"));
  EXPECT_EQ(nullptr, ft::Find(*c, 1, "EXPMA"));
  EXPECT_STREQ("EXPMA", c->m_szNames[0]);
  EXPECT_STREQ("VOL", c->m_Win[1].ind[0]->name);
  // With skip-when-present the same formula is not added twice.
  const int count = c->m_Win[0].count;
  c->SetWindowIndicator(0, expma, 0, FALSE, FALSE, TRUE);
  EXPECT_EQ(count, c->m_Win[0].count);
  c->SetWindowIndicator(0, ma, 0, FALSE, FALSE, TRUE);
  EXPECT_EQ(count + 1, c->m_Win[0].count);
  EXPECT_STREQ("|MA", g_FxtExtraList[kCls][0]);
  // Removing it by the user takes it off the extra list and keeps the main-chart flag.
  c->RemoveIndicator(0, ft::Find(*c, 0, "MA"), TRUE);
  EXPECT_STREQ("", g_FxtExtraList[kCls][0]);
  EXPECT_EQ(1, c->m_bMainShown);
  c->RemoveIndicator(0, ft::Find(*c, 0, "EXPMA"), TRUE);
  EXPECT_EQ(0, c->m_bMainShown);
  EXPECT_EQ(0, UserSettings.DrawMainZb);
  // The window-0 K-line stays.
  c->RemoveIndicator(0, c->HeadKLine(), TRUE);
  EXPECT_EQ(c->HeadKLine(), c->m_Win[0].ind[0]);
  EXPECT_EQ(0, c->ReleaseIndicator(c->HeadKLine()));
}

TEST_F(FxtChartTest, WindowsAndExtraLists) {
  ft::SetClass(kCls, "MA", {"VOL", "MACD", "KDJ"});
  auto c = Chart();
  ASSERT_EQ(4, c->m_nWindows);
  c->m_nSelWindow = 3;
  // Removing the last indicator of window 2 of four removes the window and moves window 3 up.
  c->RemoveIndicator(2, c->m_Win[2].ind[0], TRUE);
  ASSERT_EQ(3, c->m_nWindows);
  EXPECT_STREQ("KDJ", c->m_Win[2].ind[0]->name);
  EXPECT_STREQ("KDJ", c->m_szNames[2]);
  EXPECT_EQ(2, c->m_nSelWindow);
  EXPECT_EQ(0, c->m_Win[3].count);

  // A list of 95 characters does not grow by a name of six.
  std::string full(95, 'x');
  std::snprintf(g_FxtExtraList[kCls][1], kFxtExtraSize, "%s", full.c_str());
  c->SetWindowIndicator(1, No("VOL-QEL"), 0, FALSE, FALSE, FALSE);
  EXPECT_EQ(full, g_FxtExtraList[kCls][1]);
  EXPECT_EQ(2, c->m_Win[1].count);   // the indicator itself is added
  // The extra lists of the class come back with a new chart.
  std::snprintf(g_FxtExtraList[kCls][1], kFxtExtraSize, "|RSI|NOSUCH|WR");
  auto d = Chart();
  ASSERT_EQ(3, d->m_Win[1].count);
  EXPECT_STREQ("RSI", d->m_Win[1].ind[1]->name);
  EXPECT_STREQ("WR", d->m_Win[1].ind[2]->name);
  // A replacement in a window names the window in the class settings.
  d->SetWindowIndicator(2, No("KDJ"), 0, FALSE, TRUE, FALSE);
  EXPECT_STREQ("KDJ", d->m_Win[2].ind[0]->name);
  EXPECT_STREQ("KDJ", UserSettings.FavUseZb[kCls][1]);
}

TEST_F(FxtChartTest, IndicatorsComputeThroughTheEngine) {
  auto c = Chart();
  std::vector<BarRecord> bars = ft::Bars(300);
  c->SetBars(bars.data(), (int)bars.size());
  ASSERT_EQ(300, c->m_nLoaded);
  FxtIndicator* macd = ft::Find(*c, 2, "MACD");
  ASSERT_NE(nullptr, macd);
  EXPECT_EQ(300 + 720, macd->bars);
  EXPECT_EQ(300, macd->computed);
  std::vector<double> closes;
  for (const BarRecord& b : bars) closes.push_back(b.fClose);
  ft::Macd m = ft::HandMacd(closes);
  for (int i = 0; i < 300; i += 7) {
    EXPECT_NEAR(m.dif[i], macd->out[0][i], 1e-4) << i;
    EXPECT_NEAR(m.dea[i], macd->out[1][i], 1e-4) << i;
    EXPECT_NEAR(m.macd[i], macd->out[2][i], 1e-4) << i;
  }
  // Each line holds its six arrays and the draw code after them; the code of a plain line is 0.
  EXPECT_FLOAT_EQ(0.0f, macd->out[0][6 * 300]);
  EXPECT_EQ(0, std::memcmp(bars.data(), c->Bars(), sizeof(BarRecord) * 300));

  // More bars than the buffers hold are not computed into them.
  c->m_nLoaded = 300 + 721;
  EXPECT_EQ(0, c->CalcIndicator(macd, 0));
  c->m_nLoaded = 300;

  // A formula bound to the previous security moves with the window-0 K-line to the new one.
  c->m_nGpIndex = 9;
  c->ResizeIndicators(310 + 720);
  EXPECT_EQ(9, c->HeadKLine()->security);
}

TEST_F(FxtChartTest, ColourKLineAndExpertSystemRunInWindowZero) {
  int colorK = -1, expert = -1;
  for (int i = 0; i < g_pCalcInterface->GetIndexNum(3) && colorK < 0; ++i)
    if (g_pCalcInterface->GetIndexInfo(3, i)) colorK = i;
  for (int i = 0; i < g_pCalcInterface->GetIndexNum(2) && expert < 0; ++i)
    if (g_pCalcInterface->GetIndexInfo(2, i)) expert = i;
  ASSERT_GE(colorK, 0);
  ASSERT_GE(expert, 0);
  std::snprintf(UserSettings.LastKLine[kCls], kZbNameSize, "%s",
                g_pCalcInterface->GetIndexInfo(3, colorK)->acName);
  std::snprintf(UserSettings.LastExp[kCls], kZbNameSize, "%s",
                g_pCalcInterface->GetIndexInfo(2, expert)->acName);
  auto c = Chart();
  char ck[14], ex[14];
  c->GetExpertAndColorK(ck, ex);
  EXPECT_STREQ(UserSettings.LastKLine[kCls], ck);
  std::vector<BarRecord> bars = ft::Bars(120);
  c->SetBars(bars.data(), 120);
  int kinds = 0;
  for (int i = 0; i < c->m_Win[0].count; ++i)
    kinds |= c->m_Win[0].ind[i]->kind == 3 ? 1 : c->m_Win[0].ind[i]->kind == 2 ? 2 : 0;
  EXPECT_EQ(3, kinds);
  EXPECT_EQ(1, c->m_bColorKActive);
  EXPECT_EQ(1, c->m_bHint);
  // The expert system's hint, cut to 40 bytes.
  EXPECT_LE(std::strlen(c->m_szHint), 40u);
  EXPECT_EQ(0, std::strncmp(c->m_szHint, "专家系统:", std::strlen("专家系统:")));
}

TEST_F(FxtChartTest, BarLayoutAndScrolling) {
  auto c = Chart();
  // 50 bars with 120 slots: all show from the left, each at most 48 pixels wide.
  c->m_nWanted = 120;
  c->SetRect(RECT{0, 0, 120 * 60 + 51, 600});
  std::vector<BarRecord> bars = ft::Bars(50);
  c->SetBars(bars.data(), 50);
  EXPECT_EQ(50, c->m_nShown);
  EXPECT_EQ(0, c->m_nFirst);
  EXPECT_EQ(49, c->m_nLast);
  EXPECT_DOUBLE_EQ(48.0, c->m_dStep);
  EXPECT_DOUBLE_EQ(12.0, c->m_dGap);
  EXPECT_DOUBLE_EQ(36.0, c->m_dBody);
  EXPECT_EQ(18, c->m_BarX[0]);
  EXPECT_EQ(18 + 49 * 48, c->m_BarX[49]);

  // 200 bars on a 1,200-pixel plot with 120 slots: at the newest bar three slots stay empty.
  auto d = Chart();
  d->m_nWanted = 120;
  d->SetRect(RECT{0, 0, 1200 + 51, 600});
  bars = ft::Bars(200);
  d->SetBars(bars.data(), 200);
  EXPECT_EQ(117, d->m_nShown);
  EXPECT_EQ(83, d->m_nFirst);
  EXPECT_EQ(199, d->m_nLast);
  EXPECT_DOUBLE_EQ(10.0, d->m_dStep);
  EXPECT_DOUBLE_EQ(2.5, d->m_dGap);
  EXPECT_EQ(3, d->m_BarX[83]);     // trunc(7.5 / 2)
  EXPECT_EQ(-6, d->m_BarX[82]);    // trunc(3.75 - 10)
  EXPECT_EQ(0, d->ScrollBars(5));  // already at the end
  // Scrolling left restores the full 120.
  EXPECT_EQ(1, d->ScrollBars(-10));
  EXPECT_EQ(73, d->m_nFirst);
  EXPECT_EQ(192, d->m_nLast);
  EXPECT_EQ(120, d->m_nShown);
  EXPECT_EQ(1, d->ScrollBars(-100));
  EXPECT_EQ(0, d->m_nFirst);
  EXPECT_EQ(0, d->ScrollBars(-1));
  EXPECT_EQ(1, d->ScrollBars(500));
  EXPECT_EQ(80, d->m_nFirst);      // N - S
  EXPECT_EQ(0, d->ScrollBars(0));

  // The step is kept for the unit: a new chart in the same place takes it.
  EXPECT_FLOAT_EQ(0, unitValues_[1]);
  d.reset();
  EXPECT_FLOAT_EQ(10.0f, unitValues_[1]);
  unitValues_[1] = 20.0f;
  auto e = Chart();
  e->SetRect(RECT{0, 0, 1200 + 51, 600});
  e->SetBars(bars.data(), 200);
  EXPECT_EQ(60, e->m_nWanted);
  EXPECT_DOUBLE_EQ(20.0, e->m_dStep);
  EXPECT_EQ(57, e->m_nShown);
  // A fixed bar count from the settings keeps the step to the plot.
  UserSettings.InitKNum = 40;
  auto f = Chart();
  f->m_nWanted = 100;
  f->SetRect(RECT{0, 0, 1000 + 51, 600});
  f->SetBars(bars.data(), 200);
  EXPECT_DOUBLE_EQ(10.0, f->m_dStep);
}

TEST_F(FxtChartTest, ValueRanges) {
  // A flat K-line gets a span of 0.0001 and 10 % of it added on both sides.
  auto c = Chart();
  c->SetRect(RECT{0, 0, 1051, 700});
  std::vector<BarRecord> flat = ft::Bars(60, true);
  c->SetBars(flat.data(), 60);
  const FxtWindow& w0 = c->m_Win[0];
  EXPECT_NEAR(10.0 - 0.00001, w0.minimum, 1e-6);
  EXPECT_NEAR(0.00012, w0.maximum - w0.minimum, 1e-9);
  EXPECT_NEAR((w0.plot.bottom - w0.plot.top) / 0.00012, w0.pixelsPerUnit, 1e-3);

  // Otherwise the range spans the visible bars (and the main-chart MA), 2 % lower at the bottom.
  auto d = Chart();
  d->SetRect(RECT{0, 0, 1051, 700});
  std::vector<BarRecord> bars = ft::Bars(100);
  d->SetBars(bars.data(), 100);
  double hi = -1e9, lo = 1e9;
  for (int i = d->m_nFirst; i <= d->m_nLast; ++i) {
    hi = std::max(hi, (double)bars[i].fHigh);
    lo = std::min(lo, (double)bars[i].fLow);
  }
  EXPECT_DOUBLE_EQ(hi, d->HeadKLine()->maximum);
  EXPECT_DOUBLE_EQ(lo, d->HeadKLine()->minimum);
  EXPECT_NEAR(hi, d->m_Win[0].maximum, 1e-6);
  EXPECT_NEAR(lo - 0.02 * (hi - lo), d->m_Win[0].minimum, 1e-6);
  const FxtIndicator* k = d->HeadKLine();
  ASSERT_GE(k->highPos, 0);
  EXPECT_FLOAT_EQ((float)hi, bars[d->m_nFirst + k->highPos].fHigh);
  EXPECT_FLOAT_EQ((float)lo, bars[d->m_nFirst + k->lowPos].fLow);
  // Volumes are drawn as sticks from zero: the range holds 0.
  FxtIndicator* vol = ft::Find(*d, 1, "VOL");
  ASSERT_NE(nullptr, vol);
  EXPECT_DOUBLE_EQ(0.0, vol->minimum);
  EXPECT_DOUBLE_EQ(1099.0, vol->maximum);

  // A logarithmic K-line window whose minimum falls below -0.0001 falls back to the linear axis.
  bars[d->m_nLast].fLow = -1.0f;
  auto e = Chart();
  e->m_bLogAxis = 1;
  e->SetRect(RECT{0, 0, 1051, 700});
  e->SetBars(bars.data(), 100);
  EXPECT_EQ(0, e->m_bLogAxis);
  auto g = Chart();
  g->m_bLogAxis = 1;
  g->SetRect(RECT{0, 0, 1051, 700});
  std::vector<BarRecord> up = ft::Bars(100);
  g->SetBars(up.data(), 100);
  EXPECT_EQ(1, g->m_bLogAxis);
  EXPECT_NEAR(std::log10(g->HeadKLine()->maximum), g->m_Win[0].maximum,
              0.2 * (g->m_Win[0].maximum - g->m_Win[0].minimum));
}

TEST_F(FxtChartTest, DrawCodesShapeAFormulasRange) {
  VandelCompileError err;
  int no = g_pCalcInterface->AddFormula(
      "#FORMULA BANDTEST\n#KIND 0\nSTICKLINE(1,C+5,C-5,1,0);\n#END\n", &err);
  ASSERT_GE(no, 0) << err.acMessage;
  auto c = Chart();
  c->SetRect(RECT{0, 0, 1051, 700});
  std::vector<BarRecord> bars = ft::Bars(80);
  c->SetBars(bars.data(), 80);
  c->SetWindowIndicator(1, no, 0, TRUE, TRUE, FALSE);
  FxtIndicator* band = ft::Find(*c, 1, "BANDTEST");
  ASSERT_NE(nullptr, band);
  EXPECT_FLOAT_EQ(2.0f, band->out[0][6 * 80]);
  double hi = -1e9, lo = 1e9;
  for (int i = c->m_nFirst; i <= c->m_nLast; ++i) {
    hi = std::max(hi, bars[i].fClose + 5.0);
    lo = std::min(lo, bars[i].fClose - 5.0);
  }
  EXPECT_NEAR(hi, band->maximum, 1e-4);
  EXPECT_NEAR(lo, band->minimum, 1e-4);
}

}  // namespace

TEST_F(FxtChartTest, MarkLayersComeWithTheirBuiltInIndicators) {
  auto c = Chart();
  // Window 0's built-ins made their layers, each of its own kind and this chart.
  for (int kind : {kFxtGbbq, kFxtGgbw, kFxtFc, kFxtThunder, kFxtDsdiv, kFxtCjmx, kFxtLocalData}) {
    SCOPED_TRACE(kind);
    CInfoMine* layer = c->MineLayer(kind);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Kind(), kind);
    EXPECT_EQ(layer->Unit(), c.get());
  }
  EXPECT_EQ(c->MineLayer(kFxtSign), nullptr) << "SIGN only with the signal-marks switch";
  EXPECT_EQ(c->MineLayer(kFxtKLine), nullptr);
  EXPECT_EQ(c->MineLayer(0), nullptr);
  // A second indicator of a kind keeps the first layer.
  CInfoMine* gbbq = c->MineLayer(kFxtGbbq);
  ASSERT_NE(c->CreateIndicator(kFxtGbbq, 0, -1), nullptr);   // the chart keeps and frees it
  EXPECT_EQ(c->MineLayer(kFxtGbbq), gbbq);
}

namespace {

FxtLayoutRecord LayoutRecord(int windows, int period, std::vector<const char*> names) {
  FxtLayoutRecord r;
  std::memset(&r, 0, sizeof r);
  r.windows = (SHORT)windows;
  r.period = (SHORT)period;
  for (size_t i = 0; i < names.size(); ++i) std::snprintf(r.names[i], 32, "%s", names[i]);
  return r;
}

TEST_F(FxtChartTest, IndicatorLayoutRecordSetAndReadBack) {
  auto c = Chart();
  ASSERT_EQ(3, c->m_nWindows);
  // Two windows with BOLL over the bars and KDJ below, period type 0 from a layout.
  c->SetIndicatorSlot(LayoutRecord(2, 0, {"BOLL", "KDJ"}), TRUE);
  ASSERT_EQ(2, c->m_nWindows);
  EXPECT_EQ(1, c->m_nSelWindow);
  EXPECT_STREQ("STANDK", c->m_Win[0].ind[0]->name);
  EXPECT_STREQ("BOLL", c->m_Win[0].ind[1]->name);
  ASSERT_EQ(1, c->m_Win[1].count);
  EXPECT_STREQ("KDJ", c->m_Win[1].ind[0]->name);
  EXPECT_EQ(0, c->m_Win[2].count);
  EXPECT_EQ(0, c->m_nPeriod);

  // Read back in the written form: names from byte 36, count at 32, period at 34.
  FxtLayoutRecord out;
  std::memset(&out, 0x55, sizeof out);
  c->GetIndicatorLayout(&out);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&out);
  EXPECT_EQ(2, bytes[32] | bytes[33] << 8);
  EXPECT_EQ(0, bytes[34] | bytes[35] << 8);
  EXPECT_STREQ("BOLL", reinterpret_cast<const char*>(bytes + 36));
  EXPECT_STREQ("KDJ", reinterpret_cast<const char*>(bytes + 68));
  for (int i = 100; i < 356; ++i) ASSERT_EQ(0, bytes[i]) << i;
  for (int i = 0; i < 32; ++i) ASSERT_EQ(0, bytes[i]) << i;

  // Counts outside 1 to 10 change nothing; a record not from a layout keeps the period.
  for (int bad : {0, 11, -1}) {
    c->SetIndicatorSlot(LayoutRecord(bad, 4, {"MA", "VOL", "MACD"}), TRUE);
    EXPECT_EQ(2, c->m_nWindows) << bad;
  }
  c->SetIndicatorSlot(LayoutRecord(3, 4, {"", "VOL", "MACD"}), FALSE);
  ASSERT_EQ(3, c->m_nWindows);
  EXPECT_EQ(0, c->m_nPeriod);
  // An empty first name hides the main-chart indicator: window 0 starts with the bars and its
  // built-in layers, no formula.
  EXPECT_EQ(0, c->m_bMainShown);
  for (int i = 0; i < c->m_Win[0].count; ++i)
    EXPECT_NE(kFxtTechnical, c->m_Win[0].ind[i]->kind) << c->m_Win[0].ind[i]->name;
  EXPECT_STREQ("MACD", c->m_Win[2].ind[0]->name);
  c->GetIndicatorLayout(&out);
  EXPECT_EQ(0, out.names[0][0]);
  EXPECT_STREQ("VOL", out.names[1]);
}

}  // namespace
