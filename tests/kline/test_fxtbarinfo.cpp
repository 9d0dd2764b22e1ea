// The K-line chart's bar information: the cursor value in 万 and 亿, bar times of minute, day and
// second periods, moving-average line names with their parameters, the record of a bar with and
// without a reference price, and the cursor published for the panels.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/util/tradstr.h"
#include "formula/datetool.h"
#include "kline/fxtbarinfo.h"
#include "tests/kline/fxttest.h"
#include "tests/toolkit/toolkit_canvas.h"

namespace {

TEST(BarInfoTexts, CursorValuesPricesAndTimes) {
  ResetPeriodTable();
  struct Value {
    double v;
    const char* text;
  } values[] = {{123456789, "1.235亿"}, {123456, "12.346万"}, {99999.5, "99999.500"},
                {100000000, "1.000亿"}, {-5, "-5.000"},      {0, "0.000"}};
  for (const Value& c : values) EXPECT_EQ(c.text, FormatBarValue(c.v)) << c.v;
  EXPECT_EQ("10.50", FormatBarPrice(10.5, 2));
  EXPECT_EQ("10.500", FormatBarPrice(10.5, 3));
  EXPECT_EQ("10.5", FormatBarPrice(10.5, 0));
  EXPECT_EQ("10.5000", FormatBarPrice(10.5, 5));

  BarRecord minute{};
  minute.t.wDate = (2024 - 2004) * 2048 + 305;
  minute.t.wMinutes = 575;
  EXPECT_EQ("2024/03/05/09:35", FormatBarTime(minute, kPeriodMin5));
  BarRecord day{};
  day.lDate = 20240305;   // a Tuesday
  EXPECT_EQ("2024/03/05/二", FormatBarTime(day, kPeriodDay));
  day.lDate = 20240303;
  EXPECT_EQ("2024/03/03/日", FormatBarTime(day, kPeriodWeek));
  BarRecord second{};
  second.lDate = (LONG)CDateTool::DateToLongTime(20240305, 9 * 3600 + 30 * 60 + 15);
  EXPECT_EQ("03/05/09:30:15", FormatBarTime(second, 12));
}

class BarInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxtbarinfo");
    ASSERT_FALSE(root_.empty());
    ft::ResetUnitState(&stock_);
    stock_.fVolUnit = 100;
    stock_.fAmountFactor = 1;
    stock_.fPrevClose = 9.5f;
    stock_.fLTAG = 100;   // circulating shares in 10,000s
  }
  void TearDown() override {
    chart_.reset();
    ft::StopEngine(root_);
  }
  ft::TestChart& Make(const std::vector<BarRecord>& bars) {
    ft::SetClass(ft::kNoViewClass, "MA", {"VOL"});
    chart_ = std::make_unique<ft::TestChart>(kFxtPlainKind, 0);
    chart_->m_pStock = &stock_;
    chart_->m_nGpIndex = 0;
    chart_->m_nDecimals = 2;
    chart_->SetRect(RECT{0, 0, 400, 300});
    chart_->SetBars(bars.data(), (int)bars.size());
    return *chart_;
  }
  std::string Text(int field) const { return chart_->m_BarInfo.text[field]; }
  std::string root_;
  StockInfo stock_{};
  std::unique_ptr<ft::TestChart> chart_;
};

TEST_F(BarInfo, VolumesMovingAverageLinesAreNamedWithTheirParameters) {
  ASSERT_NE(nullptr, g_pCalcInterface);
  const int vol = g_pCalcInterface->GetIndexNo(0, "VOL");
  const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(0, vol);
  ASSERT_NE(nullptr, info);
  char name[32] = "VOLUME";
  FormatIndicatorLineName(name, sizeof name, info, 0, kPeriodDay);
  EXPECT_STREQ("VOLUME", name);   // line 0 keeps its own name
  FormatIndicatorLineName(name, sizeof name, info, 1, kPeriodDay);
  EXPECT_STREQ("MA5", name);
  FormatIndicatorLineName(name, sizeof name, info, 2, kPeriodDay);
  EXPECT_STREQ("MA10", name);
  const tag_INDEXINFO* ma = g_pCalcInterface->GetIndexInfo(0, g_pCalcInterface->GetIndexNo(0, "MA"));
  ASSERT_NE(nullptr, ma);
  std::strcpy(name, "x");
  FormatIndicatorLineName(name, sizeof name, ma, 0, kPeriodDay);
  EXPECT_STREQ("MA5", name);
}

TEST_F(BarInfo, ABarsFiguresAgainstThePreviousClose) {
  std::vector<BarRecord> bars = ft::Bars(3);
  bars[0].fClose = 10;
  bars[1] = bars[0];
  bars[1].lDate = 20230103;
  bars[1].fOpen = 10.2f;
  bars[1].fHigh = 11;
  bars[1].fLow = 9.9f;
  bars[1].fClose = 10.5f;
  bars[1].dwVolume = 1234;   // lots
  ft::TestChart& c = Make(bars);
  c.m_fCursorValue = 123456;
  c.FormatBarInfo(1, nullptr);
  EXPECT_EQ("600000", Text(kBiCode));
  EXPECT_EQ(ToTradStr("2023/01/03/二"), Text(kBiTime));
  EXPECT_EQ(ToTradStr("12.346万"), Text(kBiValue));
  EXPECT_EQ("10.20", Text(kBiOpen));
  EXPECT_EQ("11.00", Text(kBiHigh));
  EXPECT_EQ("10.50", Text(kBiClose));
  EXPECT_EQ("0.50", Text(kBiChange));
  EXPECT_EQ("5.00%", Text(kBiChangePercent));
  EXPECT_EQ("2.00%", Text(kBiOpenChange));
  EXPECT_EQ("1.10", Text(kBiAmplitude));
  EXPECT_EQ("11.00%", Text(kBiAmplitudePercent));
  EXPECT_EQ("10.000", Text(kBiReference));
  EXPECT_EQ("1234", Text(kBiVolume));
  EXPECT_EQ("12.34%", Text(kBiTurnover));   // 123,400 shares of 1,000,000 circulating
  // The first bar, not today's: no reference, no changes.
  c.FormatBarInfo(0, nullptr);
  for (int f : {kBiChange, kBiChangePercent, kBiOpenChange, kBiAmplitude, kBiAmplitudePercent, kBiReference})
    EXPECT_EQ("", Text(f)) << f;
  EXPECT_EQ("10.00", Text(kBiClose));
  // Hidden dates.
  g_FxtShared.bDatesHidden = 1;
  c.FormatBarInfo(1, nullptr);
  EXPECT_EQ(ToTradStr("日期已隐藏"), Text(kBiTime));
  g_FxtShared.bDatesHidden = 0;
}

TEST_F(BarInfo, PublishedCursorFollowsTheBar) {
  ft::TestChart& c = Make(ft::Bars(40));
  c.PublishCursor(5, 100);
  EXPECT_EQ(40, g_FxtCursor.bars);
  EXPECT_EQ(-1, g_FxtCursor.bar);   // no cursor shown
  c.m_bKeyCursor = 1;
  c.PublishCursor(5, 100);
  EXPECT_EQ(5, g_FxtCursor.bar);
  EXPECT_EQ(100, g_FxtCursor.x);
  EXPECT_EQ(c.ValueToY(0, c.Bars()[5].fClose, 0), g_FxtCursor.closeY);
  EXPECT_DOUBLE_EQ(c.m_Win[0].maximum, g_FxtCursor.high);
}

TEST_F(BarInfo, TooltipsOfTheKLineAndOfAnIndicatorLine) {
  std::vector<BarRecord> bars = ft::Bars(40);
  for (size_t i = 0; i < bars.size(); ++i) bars[i].dwVolume = i % 2 ? 5000 : 1000;   // MA5 apart
  ft::TestChart& c = Make(bars);
  const int b = c.m_nFirst + 5;
  const BarRecord& r = c.Bars()[b];
  const FxtWindow& w0 = c.m_Win[0];
  const int x = w0.plot.left + c.m_BarX[(size_t)b];
  const int yMid = w0.plot.top + c.PlotY(0, (r.fHigh + r.fLow) / 2, 0);
  // On the bar between its high and low: the bar's figures.
  ASSERT_EQ(1, c.UpdateBarTooltip(POINT{x, yMid}));
  std::string want = ToTradStr("2023/01/07/六");
  want += "\n";
  const std::pair<const char*, int> rows[] = {
      {"开盘:", kBiOpen},     {"\n最高:", kBiHigh},   {"\n最低:", kBiLow},
      {"\n收盘:", kBiClose}, {"\n总量:", kBiVolume}, {"\n换手:", kBiTurnover},
      {"\n总额:", kBiAmount}, {"\n涨跌:", kBiChange}, {"\n涨幅:", kBiChangePercent}};
  for (const auto& [label, field] : rows) {
    want += ToTradStr(label);
    want += c.m_BarInfo.text[field];
  }
  EXPECT_EQ(want, c.m_strTip);
  // On window 1's VOL line 1: the formula's name and the line named with its parameter.
  const FxtWindow& w1 = c.m_Win[1];
  const FxtIndicator* vol = w1.ind[0];
  ASSERT_NE(nullptr, vol);
  const float v = vol->out[1][b];
  ASSERT_EQ(1, c.UpdateBarTooltip(POINT{x, w1.plot.top + c.PlotY(1, v, 0)}));
  EXPECT_EQ(0u, c.m_strTip.find("VOL(MA5):")) << c.m_strTip;
  // Right of the last bar, or blocked: none.
  EXPECT_EQ(0, c.UpdateBarTooltip(POINT{w0.plot.right - 1, yMid}));
  c.m_bTipBlocked = 1;
  EXPECT_EQ(0, c.UpdateBarTooltip(POINT{x, yMid}));
}

// A mark layer's icon under the point gives the text of its mark, ahead of the lines below it;
// beside the icon, or on a bar without a mark, the layer gives none.
TEST_F(BarInfo, TooltipOfAMarkLayersIcon) {
  ft::TestChart& c = Make(ft::Bars(40));
  int b = c.m_nFirst;   // the bar reaching least high: no K-line or line under its icon
  for (int i = c.m_nFirst; i <= c.m_nLast; ++i)
    if (c.Bars()[i].fHigh < c.Bars()[b].fHigh) b = i;
  CInfoMine* ggbw = c.MineLayer(kFxtGgbw);
  ASSERT_NE(nullptr, ggbw);
  ggbw->AddMark(b, 20230107, 3);
  const FxtWindow& w0 = c.m_Win[0];
  const int x = w0.plot.left + c.m_BarX[(size_t)b];
  const int y = c.MineIconTop() + 2;
  ASSERT_EQ(1, c.UpdateBarTooltip(POINT{x, y}));
  EXPECT_EQ(ToTradStr("2023-01-07 3条"), c.m_strTip);
  c.UpdateBarTooltip(POINT{x + CInfoMine::kIconSize, y});
  EXPECT_EQ(std::string::npos, c.m_strTip.find(ToTradStr("3条"))) << c.m_strTip;
  c.UpdateBarTooltip(POINT{x, y + CInfoMine::kIconSize + 20});
  EXPECT_EQ(std::string::npos, c.m_strTip.find(ToTradStr("3条"))) << c.m_strTip;
}

TEST_F(BarInfo, TheQuoteRowOfWindowZeroWithoutTheDataWindow) {
  UserSettings.FxtShowInfoDlg = 0;
  ft::TestChart& c = Make(ft::Bars(40));
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  const FxtWindow& w0 = c.m_Win[0];
  Canvas img(400, 300);
  c.RedrawTitles(&img.dc, -1);
  // The row holds the newest bar's figures, under the title's first row.
  EXPECT_STREQ("600000", c.m_BarInfo.text[kBiCode]);
  EXPECT_EQ(FormatBarPrice(c.Bars()[39].fClose, 2), c.m_BarInfo.text[kBiClose]);
  int ink = 0;
  const int top = w0.rect.top + 1 + c.m_nTitleHeight - 2;
  for (int y = top; y < top + c.m_nRowHeight && y < 300; ++y)
    for (int x = 0; x < 400; ++x) ink += img.At(x, y) == kTestText;
  EXPECT_GT(ink, 50);
  // With the data window in use the row is not drawn (the layout keeps no room for it).
  UserSettings.FxtShowInfoDlg = 1;
  c.m_BarInfo = FxtBarInfo{};
  Canvas none(400, 300);
  c.RedrawTitles(&none.dc, -1);
  EXPECT_STREQ("", c.m_BarInfo.text[kBiCode]);
  UserSettings.FxtShowInfoDlg = 0;
}

}  // namespace

namespace {

BarRecord Step(LONG date, float close, float high, float low, DWORD volume) {
  BarRecord b{};
  b.lDate = date;
  b.fOpen = close;
  b.fHigh = high;
  b.fLow = low;
  b.fClose = close;
  b.dwVolume = volume;
  b.fAmount = volume * 10.f;
  return b;
}

// Five rises, three falls, a rise: three irregular bars.
std::vector<BarRecord> RunsOfCloses() {
  const float closes[10] = {10, 11, 12, 12, 13, 14, 13, 12, 11, 12};
  std::vector<BarRecord> bars;
  for (int i = 0; i < 10; ++i) bars.push_back(Step(20240101 + i, closes[i], closes[i] + 0.5f + i * 0.01f, closes[i] - 0.5f, 100 + i));
  return bars;
}

}  // namespace

TEST(IrregularBars, RunsMergeIntoOneBarEach) {
  const std::vector<BarRecord> in = RunsOfCloses();
  std::vector<BarRecord> out(in.size());
  ASSERT_EQ(3, CFxtChart::MergeIrregularBars(in.data(), (int)in.size(), out.data()));
  // Bars 0..5 (the equal close stays in its run), 6..8, 9.
  EXPECT_EQ(20240106, out[0].lDate);
  EXPECT_FLOAT_EQ(10, out[0].fOpen);
  EXPECT_FLOAT_EQ(14, out[0].fClose);
  EXPECT_FLOAT_EQ(14.55f, out[0].fHigh);
  EXPECT_FLOAT_EQ(9.5f, out[0].fLow);
  EXPECT_EQ(100u + 101 + 102 + 103 + 104 + 105, out[0].dwVolume);
  EXPECT_FLOAT_EQ((100 + 101 + 102 + 103 + 104 + 105) * 10.f, out[0].fAmount);
  EXPECT_EQ(20240109, out[1].lDate);
  EXPECT_FLOAT_EQ(13, out[1].fOpen);
  EXPECT_FLOAT_EQ(11, out[1].fClose);
  EXPECT_FLOAT_EQ(10.5f, out[1].fLow);
  EXPECT_EQ(106u + 107 + 108, out[1].dwVolume);
  EXPECT_EQ(20240110, out[2].lDate);
  EXPECT_EQ(109u, out[2].dwVolume);
  EXPECT_EQ(0, CFxtChart::MergeIrregularBars(in.data(), 0, out.data()));
}

TEST_F(BarInfo, IrregularPeriodBuiltAfterTheLoadAndUndoneExactly) {
  const std::vector<BarRecord> bars = RunsOfCloses();
  ft::TestChart& c = Make(bars);
  c.m_nUntimedMode = 1;
  c.SetBars(bars.data(), (int)bars.size());
  ASSERT_EQ(3, c.m_nLoaded);
  EXPECT_FLOAT_EQ(14, c.Bars()[0].fClose);
  EXPECT_EQ(2, c.m_nLast);
  // Built once: a second build leaves the bars as they are.
  c.BuildIrregularPeriod(true);
  EXPECT_EQ(3, c.m_nLoaded);
  c.m_nLast = 1;
  c.BuildIrregularPeriod(false);
  ASSERT_EQ(10, c.m_nLoaded);
  EXPECT_EQ(0, std::memcmp(bars.data(), c.Bars(), bars.size() * sizeof(BarRecord)));
  EXPECT_EQ(9, c.m_nLast);   // the view of the unconverted bars
  c.BuildIrregularPeriod(true);
  EXPECT_EQ(1, c.m_nLast);   // and the irregular view kept across
  // Without the period nothing happens.
  c.BuildIrregularPeriod(false);
  c.m_nUntimedMode = 0;
  c.BuildIrregularPeriod(true);
  EXPECT_EQ(10, c.m_nLoaded);
}
