// The marks the K-line chart draws over its bars: the trading account's positions with their
// texts, the condition alert's break lines behind their switch, the latest-price tick with the
// limit ticks (none for an index), and the bars drawn highlighted or in the colour K-line's
// palette colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "datastore/classify/sessions.h"
#include "extlibs/jelk/jelkrecords.h"
#include "formula/alerts/warnrecords.h"
#include "kline/fxtchart.h"
#include "tests/kline/fxttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "trade/chartorders.h"

namespace {

// 80 day bars rising from 9 to 12, so that prices of 9.2 to 11.8 lie inside window 0.
std::vector<BarRecord> Rising() {
  std::vector<BarRecord> v = ft::Bars(80);
  for (int i = 0; i < 80; ++i) {
    const float c = 9.0f + 3.0f * (float)i / 79.0f;
    v[(size_t)i].fOpen = c - 0.02f;
    v[(size_t)i].fClose = c;
    v[(size_t)i].fHigh = c + 0.05f;
    v[(size_t)i].fLow = c - 0.05f;
  }
  return v;
}

class FxtMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxtmarks");
    ASSERT_FALSE(root_.empty());
    ft::ResetUnitState(&stock_);
    ft::SetClass(ft::kNoViewClass, "MA", {"VOL"});
    std::memset(UserSettings.IsTokenShow, 0, sizeof UserSettings.IsTokenShow);
    g_Warn.cond.clear();
    g_PositionTable.Fill(nullptr, 0);
    AnalysisTimePoints(nullptr, 3, 0, 0);
  }
  void TearDown() override {
    chart_.reset();
    g_Warn.cond.clear();
    g_PositionTable.Fill(nullptr, 0);
    AnalysisTimePoints(nullptr, 3, 0, 0);
    std::memset(UserSettings.IsTokenShow, 0, sizeof UserSettings.IsTokenShow);
    ft::StopEngine(root_);
  }
  ft::TestChart& Chart() {
    chart_ = std::make_unique<ft::TestChart>(kFxtPlainKind, 1);
    chart_->m_pStock = &stock_;
    chart_->m_nGpIndex = 0;
    chart_->SetRect(RECT{0, 0, 640, 480});
    std::vector<BarRecord> b = Rising();
    chart_->SetBars(b.data(), (int)b.size());
    return *chart_;
  }
  // Paints the chart; the y of a price in window 0 in unit coordinates.
  void Paint(Canvas* pic) {
    chart_->m_bNeedRecalc = 1;
    chart_->Paint(&pic->dc);
  }
  int Y(double price) const { return chart_->m_Win[0].plot.top + chart_->PlotY(0, price, 0); }
  // Pixels of the colour on row y between x1 and x2.
  static int OnRow(const Canvas& pic, int y, int x1, int x2, COLORREF colour) {
    int n = 0;
    for (int x = x1; x < x2; ++x) n += pic.At(x, y) == colour;
    return n;
  }
  static int InColumn(const Canvas& pic, int x, int y1, int y2, COLORREF colour) {
    int n = 0;
    for (int y = y1; y < y2; ++y) n += pic.At(x, y) == colour;
    return n;
  }
  std::string root_;
  StockInfo stock_;
  std::unique_ptr<ft::TestChart> chart_;
};

TEST_F(FxtMarks, PositionLinesAtTheirPricesWithTheirTexts) {
  JelkPositionRecord p[3] = {};
  std::strcpy(p[0].code, "600000");
  p[0].market = 1;
  p[0].quantity = 5;
  p[0].cost = 9.5;
  p[1] = p[0];
  p[1].side = 1;   // short
  p[1].cost = 11.5;
  std::strcpy(p[2].code, "600001");   // another security's
  p[2].market = 1;
  p[2].cost = 10.5;
  g_PositionTable.Fill(p, 3);
  Chart();
  Canvas pic(640, 480);
  Paint(&pic);
  const RECT plot = chart_->m_Win[0].plot;
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  // A dotted line across the plot at each price, none at the other security's.
  EXPECT_GT(OnRow(pic, Y(9.5), plot.left, plot.left + 200, text), 20);
  EXPECT_GT(OnRow(pic, Y(11.5), plot.left, plot.left + 200, text), 20);
  EXPECT_EQ(0, OnRow(pic, Y(10.5), plot.left, plot.left + 200, text));
  ASSERT_EQ(2u, chart_->m_PositionHits.size());
  EXPECT_EQ(chart_->PlotY(0, 9.5, 0) - 3, chart_->m_PositionHits[0].top);
  // The text in its box: buy to open in the up colour, sell to open in the down colour.
  auto boxHas = [&](double price, COLORREF colour) {
    int n = 0;
    for (int y = Y(price) - 7; y < Y(price) + 7; ++y) n += OnRow(pic, y, plot.right - 110, plot.right - 20, colour);
    return n;
  };
  EXPECT_GT(boxHas(9.5, g_DrawToolkit.GetSchemeColor(kSlotUp)), 10);
  EXPECT_EQ(0, boxHas(9.5, g_DrawToolkit.GetSchemeColor(kSlotDown)));
  EXPECT_GT(boxHas(11.5, g_DrawToolkit.GetSchemeColor(kSlotDown)), 10);
}

// The extreme-price labels: both the high's and the low's text inside window 0's plot, though the
// extremes lie on the plot's edges.
TEST_F(FxtMarks, BothExtremesAreLabelledInsideThePlot) {
  UserSettings.IsTokenShow[7] = 1;
  ft::TestChart& c = Chart();
  Canvas pic(640, 480);
  Paint(&pic);
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  const RECT plot = c.m_Win[0].plot;
  // Text ink within the plot on the rows of a price's label (12 rows beside its y, either way),
  // left of the right-hand bars where the labels go.
  auto labelInk = [&](double price) {
    int n = 0;
    const int y = Y(price);
    for (int yy = std::max<int>(plot.top, y - 14); yy < std::min<int>(plot.bottom, y + 16); ++yy)
      n += OnRow(pic, yy, plot.left, plot.right - 8, text);
    return n;
  };
  EXPECT_GT(labelInk(12.05), 10) << "no label at the high";
  EXPECT_GT(labelInk(8.95), 10) << "no label at the low";
}

TEST_F(FxtMarks, BreakLinesOnlyWithTheirSwitch) {
  WarnCondItem item{};
  std::strcpy(item.Code, "600000");
  item.nMarket = 1;
  item.fUpPrice = 11.2f;
  item.fDownPrice = 9.6f;
  g_Warn.cond.push_back(item);
  Chart();
  const RECT plot = chart_->m_Win[0].plot;
  for (int on : {0, 1}) {
    UserSettings.IsTokenShow[14] = (BYTE)on;
    Canvas pic(640, 480);
    Paint(&pic);
    EXPECT_FLOAT_EQ(11.2f, chart_->m_fAlertUpper);
    EXPECT_FLOAT_EQ(9.6f, chart_->m_fAlertLower);
    const int a = OnRow(pic, Y(11.2), plot.left, plot.right, g_DrawToolkit.GetAccentColorA());
    const int c = OnRow(pic, Y(9.6), plot.left, plot.right, g_DrawToolkit.GetAccentColorC());
    if (on) {
      EXPECT_GT(a, 50);
      EXPECT_GT(c, 50);
      EXPECT_EQ(chart_->PlotY(0, 11.2, 0) + 3, chart_->m_rcAlertHit[0].bottom);
    } else {
      EXPECT_EQ(0, a);
      EXPECT_EQ(0, c);
    }
  }
  // Another security's item gives none.
  std::strcpy(g_Warn.cond[0].Code, "600001");
  Canvas pic(640, 480);
  Paint(&pic);
  EXPECT_FLOAT_EQ(-0.0001f, chart_->m_fAlertUpper);
}

TEST_F(FxtMarks, LatestPriceAndLimitTicksButNoLimitsForAnIndex) {
  UserSettings.IsTokenShow[11] = 1;
  const COLORREF volume = g_DrawToolkit.GetSchemeColor(kSlotVolume);
  const COLORREF up = g_DrawToolkit.GetSchemeColor(kSlotUp), down = g_DrawToolkit.GetSchemeColor(kSlotDown);
  struct Case {
    const char* code;
    bool limits;
  } cases[] = {{"600000", true}, {"000001", false}};   // 000001 of Shanghai is an index
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    std::snprintf(stock_.Code, sizeof stock_.Code, "%s", k.code);
    stock_.lListDate = 20000104;   // listed long ago (a security of the code table's day has no limit)
    Chart();
    chart_->m_Quote.fPrevClose = 10.5f;
    chart_->m_Quote.fNow = 10.8f;
    Canvas pic(640, 480);
    Paint(&pic);
    const int right = chart_->m_Win[0].plot.right;
    // 18 pixels at the latest price; 12 at 11.55 and 9.45 (10 % from 10.5).
    EXPECT_EQ(18, OnRow(pic, Y(10.8), right - 18, right, volume));
    EXPECT_EQ(k.limits ? 12 : 0, OnRow(pic, Y(11.55), right - 12, right, up));
    EXPECT_EQ(k.limits ? 12 : 0, OnRow(pic, Y(9.45), right - 12, right, down));
  }
  // Without a previous close nothing is drawn.
  chart_->m_Quote.fPrevClose = 0;
  Canvas pic(640, 480);
  Paint(&pic);
  const int right = chart_->m_Win[0].plot.right;
  EXPECT_EQ(0, OnRow(pic, Y(10.8), right - 18, right, volume));
}

TEST_F(FxtMarks, HighlightedBarsAndColourKLinePasses) {
  Chart();
  const COLORREF lit = g_DrawToolkit.GetPenColor(8);
  const int bar = 70;
  const int x = chart_->m_Win[0].plot.left + chart_->m_BarX[(size_t)(bar - chart_->m_nFirst)];
  const int top = chart_->m_Win[0].plot.top, bottom = chart_->m_Win[0].plot.bottom;
  auto litAt = [&](int column) {
    Canvas pic(640, 480);
    Paint(&pic);
    return InColumn(pic, column, top, bottom, lit);
  };
  EXPECT_EQ(0, litAt(x));
  chart_->m_bHighlightBar = 1;
  chart_->m_nHighlightBar = bar;
  EXPECT_GT(litAt(x), 2);
  // A time point of the bar's date in the day period highlights it; one of another period not.
  chart_->m_bHighlightBar = 0;
  AnalysisTimePoints(nullptr, 1, chart_->Bars()[bar].lDate, 5);
  EXPECT_EQ(0, litAt(x));
  AnalysisTimePoints(nullptr, 1, chart_->Bars()[bar].lDate, 4);
  EXPECT_GT(litAt(x), 2);
  AnalysisTimePoints(nullptr, 3, 0, 0);

  // The colour K-line: every bar in palette colour 16, its hits again in their own colour.
  chart_->SetExpertAndColorK("趋势K线", "");
  ASSERT_NE(nullptr, chart_->m_pColorK);
  chart_->RunExpertAndColorK();
  ASSERT_EQ(1, chart_->m_bColorKActive);
  Canvas pic(640, 480);
  Paint(&pic);
  const COLORREF base = g_DrawToolkit.GetPenColor(37);
  const COLORREF hit = g_DrawToolkit.GetPenColor(21 + CFxtChart::ColorKPalette(chart_->m_pColorK, 0));
  // Rising closes above their MA: the newest bar is a hit, so its column is in the hit's colour.
  EXPECT_GT(InColumn(pic, x, top, bottom, hit), 2);
  EXPECT_EQ(0, InColumn(pic, x, top, bottom, g_DrawToolkit.GetSchemeColor(kSlotUp)));
  // The oldest bars have no MA yet: they keep the base colour.
  const int oldest = chart_->m_Win[0].plot.left + chart_->m_BarX[0];
  EXPECT_GT(InColumn(pic, oldest, top, bottom, base), 2);
}

TEST_F(FxtMarks, ATrackCurveOfAConstantSecondOutputStandsAtTheRightEdge) {
  Chart();
  const int n = chart_->m_nLoaded;
  std::vector<float> y((size_t)n * 6 + 1), x((size_t)n * 6 + 1, 5.0f);
  for (int i = 0; i < n; ++i) y[(size_t)i] = 9.0f + 0.03f * (float)i;
  FxtIndicator track;
  track.outputs = 2;
  track.out[0] = y.data();
  track.out[1] = x.data();
  track.computed = track.bars = n;
  track.maximum = 12;
  track.minimum = 9;
  FxtWindow& w0 = chart_->m_Win[0];
  const int slot = w0.count;
  w0.ind[slot] = &track;
  w0.count = (SHORT)(slot + 1);
  const int width = w0.plot.right - w0.plot.left, height = w0.plot.bottom - w0.plot.top;
  Canvas pic(width + 10, height);
  chart_->DrawTrackCurve(&pic.dc, 0, slot);
  // Every point at x = the plot's width: the moves are vertical lines there, nothing elsewhere.
  const QRect ink = pic.Ink(RGB(0, 0, 0));
  EXPECT_FALSE(ink.isEmpty());
  EXPECT_EQ(width, ink.right());
  EXPECT_GE(ink.left(), width - 10);   // only the arrowhead's stroke reaches left of it
  w0.ind[slot] = nullptr;
  w0.count = (SHORT)slot;
}

}  // namespace
