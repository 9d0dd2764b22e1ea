// The K-line chart's price bars, whole-formula renderers and special main charts on an image:
// a flat candle as a cross, point-and-figure columns, price dots, the track curve, the compressed
// chart's widths at the window edge, the equal-volume charts without volume, the market profile's
// letters and rows of a tall window, the point-and-figure charts and the interval marks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kline/fxtchart.h"
#include "tests/common/golden.h"
#include "tests/kline/fxttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr int kBars = 10;
const float kX = VandelInvalid();

// Ten visible bars at x = 10 + 20 i (body 14, gap 6) in one window 200 x 100 with
// y = (20 - v) x 10; window 0 holds the chart's K-line and, at slot 1, a formula or a special chart.
class Bars : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxtspecial");
    ASSERT_FALSE(root_.empty());
    UseTestScheme();
    UserSettings.BoldFXTLine = 0;
    UserSettings.RealUPK = 0;
    g_DrawToolkit.CreateSchemeObjects();
    chart_ = std::make_unique<ft::TestChart>(kFxtPlainKind, 0);
    CFxtChart& c = *chart_;
    c.FreeIndicators();
    c.m_nLoaded = kBars;
    c.m_nFirst = 0;
    c.m_nLast = kBars - 1;
    c.m_nShown = kBars;
    c.m_nWanted = kBars + 3;
    c.m_dBody = 14;
    c.m_dGap = 6;
    c.m_BarX.resize(kBars);
    for (int i = 0; i < kBars; ++i) c.m_BarX[(size_t)i] = 10 + 20 * i;
    c.m_nWindows = 1;
    Window(100);
    kline_.kind = kFxtKLine;
    std::snprintf(kline_.name, sizeof kline_.name, "STANDK");
    kline_.outputs = 1;
    kline_.barCopy.assign(kBars + 1, BarRecord{});
    for (int i = 0; i < kBars; ++i) SetBar(i, 15, 16, 14, 15, 100);
    c.m_pIndicators = &kline_;
    FxtWindow& w = c.m_Win[0];
    w.count = 2;
    w.ind[0] = &kline_;
    w.ind[1] = &other_;
  }
  void TearDown() override {
    chart_->m_pIndicators = nullptr;
    for (FxtWindow& w : chart_->m_Win) w = FxtWindow{};
    chart_.reset();
    ft::StopEngine(root_);
  }
  void Window(int height) {
    FxtWindow& w = chart_->m_Win[0];
    w.rect = w.plot = RECT{0, 0, 200, height};
    w.maximum = w.copyMax = 20;
    w.minimum = w.copyMin = 20 - height / 10.0;
    w.pixelsPerUnit = w.copyPixels = 10;
  }
  void SetBar(int i, float o, float h, float l, float c, DWORD v) {
    BarRecord& b = kline_.barCopy[(size_t)i];
    b.lDate = 20240102 + i;
    b.fOpen = o;
    b.fHigh = h;
    b.fLow = l;
    b.fClose = c;
    b.dwVolume = v;
  }
  // Slot 1 as special chart `number` over the K-line's bars.
  void Special(int number) {
    other_ = FxtIndicator{};
    other_.kind = kFxtSpecial;
    other_.number = number;
    other_.outputs = 1;
    other_.barCopy = kline_.barCopy;
  }
  // Slot 1 as a formula of two outputs, every value invalid.
  void Formula() {
    other_ = FxtIndicator{};
    other_.kind = kFxtTechnical;
    other_.outputs = 2;
    other_.maximum = 20;   // its own range: the window's
    other_.minimum = 10;
    other_.computed = other_.bars = kBars;
    for (int k = 0; k < 2; ++k) {
      buf_[k].assign((size_t)6 * kBars + 1, kX);
      other_.out[k] = buf_[k].data();
    }
  }

  std::string root_;
  std::unique_ptr<ft::TestChart> chart_;
  FxtIndicator kline_, other_;
  std::vector<float> buf_[2];
};

int CountInk(const Canvas& c, COLORREF ink) {
  int n = 0;
  for (int y = 0; y < c.img.height(); ++y)
    for (int x = 0; x < c.img.width(); ++x) n += c.At(x, y) == ink;
  return n;
}

const COLORREF kDownCandle = RGB(14, 24, 34);   // scheme slot 4 of the test scheme
const COLORREF kDrawTool = RGB(21, 31, 41);     // slot 11

TEST_F(Bars, CandlesWithAFlatCrossWithinTheTolerance) {
  SetBar(0, 15, 17, 13, 16, 100);             // rising: hollow body
  SetBar(1, 16, 17, 13, 14, 100);             // falling: filled body
  SetBar(2, 15.00005f, 17, 13, 15, 100);      // open = close within 0.0001: flat
  SetBar(3, 15, 15.5f, 14.5f, 15.00009f, 100);
  Canvas img(200, 100);
  chart_->DrawPriceBars(&img.dc, 0, 0, 0, -1);
  EXPECT_TRUE(MatchesGolden(img.img, "kline/pricebars_candles.png", 0.0, 0));
  // The flat bar at x 50: a cross in the flat colour, its arms never filled above or below.
  EXPECT_EQ(kTestLevel, img.At(43, 50));
  EXPECT_EQ(kTestLevel, img.At(57, 50));
  EXPECT_EQ(kTestLevel, img.At(50, 30));
  EXPECT_EQ(kTestBack, img.At(45, 49));
  EXPECT_EQ(kTestBack, img.At(45, 51));
  EXPECT_EQ(kTestLevel, img.At(70, 50));
  EXPECT_EQ(kTestBack, img.At(66, 49));
  // The falling body filled, the rising one hollow.
  EXPECT_EQ(kDownCandle, img.At(30, 50));
  EXPECT_EQ(kTestBack, img.At(10, 45));
  EXPECT_EQ(kTestUp, img.At(3, 45));
}

TEST_F(Bars, PointAndFigureColumnsOfXAndO) {
  for (int i = 0; i < kBars; ++i) {
    const float c = i < 5 ? 15 + i * 0.5f : 16.5f - (i - 5) * 0.5f;
    SetBar(i, c, c + 1, c - 1, c, 100);
  }
  chart_->m_nUntimedMode = 2;
  Canvas img(200, 100);
  chart_->DrawPriceBars(&img.dc, 0, 0, 0, -1);
  EXPECT_TRUE(MatchesGolden(img.img, "kline/pricebars_pointfigure.png", 0.0, 0));
  // Rising bars (the first included) are X columns in the rising pen, falling ones O circles.
  int up = 0, down = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      if (img.At(x, y) == kTestUp) {
        ++up;
        EXPECT_LE(x, 100) << y;
      }
      if (img.At(x, y) == kDownCandle) {
        ++down;
        EXPECT_GE(x, 100) << y;
      }
    }
  EXPECT_GT(up, 0);
  EXPECT_GT(down, 0);
  // Overlaid K-lines are not drawn at all in the untimed modes.
  std::snprintf(kline_.name, sizeof kline_.name, "OVERLAPK");
  Canvas none(200, 100);
  chart_->DrawPriceBars(&none.dc, 0, 0, 0, -1);
  EXPECT_TRUE(none.Ink(kTestBack).isEmpty());
}

TEST_F(Bars, PriceDotsAboveAndBelowTheClose) {
  Formula();
  buf_[0][1] = 17;          // above the close 15: the falling slot
  buf_[0][3] = 13;          // below: the rising slot
  buf_[0][5] = 15.00005f;   // within 0.0001 of it: below
  Canvas img(200, 100);
  chart_->DrawPriceDotOutput(&img.dc, 0, 1);
  EXPECT_EQ(kTestDown, img.At(30, 30));
  EXPECT_EQ(kTestUp, img.At(70, 70));
  EXPECT_EQ(kTestUp, img.At(110, 50));
  // Narrow pitches: four pixels around the point, the centre left.
  chart_->m_dBody = 3;
  chart_->m_dGap = 2;
  Canvas narrow(200, 100);
  chart_->DrawPriceDotOutput(&narrow.dc, 0, 1);
  EXPECT_EQ(kTestDown, narrow.At(29, 30));
  EXPECT_EQ(kTestDown, narrow.At(30, 29));
  EXPECT_EQ(kTestBack, narrow.At(30, 30));
  EXPECT_EQ(12, CountInk(narrow, kTestDown) + CountInk(narrow, kTestUp));
}

TEST_F(Bars, TrackCurveColoursByMoveAndAConstantSecondOutputAtTheRightEdge) {
  Formula();
  for (int i = 0; i < kBars; ++i) {
    buf_[0][(size_t)i] = 12 + i * 0.5f;   // rising: up the window
    buf_[1][(size_t)i] = 5;               // constant: scale 1, every point at the right edge
  }
  Canvas edge(210, 100);
  chart_->DrawTrackCurve(&edge.dc, 0, 1);
  const QRect ink = edge.Ink(kTestBack);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_EQ(200, ink.left());
  EXPECT_EQ(200, ink.right());
  EXPECT_EQ((COLORREF)0xA8A800, edge.At(200, 60));   // up and straight

  // The second output rising moves the points left: up and left.
  for (int i = 0; i < kBars; ++i) buf_[1][(size_t)i] = (float)i;
  Canvas left(210, 100);
  chart_->DrawTrackCurve(&left.dc, 0, 1);
  EXPECT_GT(CountInk(left, (COLORREF)0xA80000), 20);
  EXPECT_EQ(0, CountInk(left, (COLORREF)0x54FCFC));
}

TEST_F(Bars, CompressedChartFourPitchesAtTheLargestVolumeCutAtTheEdge) {
  for (int i = 0; i < kBars; ++i) SetBar(i, 15, 17, 13, 16, 0);
  SetBar(0, 15, 17, 13, 16, 200);
  SetBar(9, 15, 17, 13, 16, 200);
  Special(2);   // CAN
  Canvas img(200, 100);
  chart_->DrawSpecialChart(&img.dc, 0, 1);
  // Bar 0 from x - h = 3 to 3 + 4 x 20 = 83; bar 9 from 183 cut at the edge 200.
  auto rowInk = [&](int y, int from, int to) {
    int n = 0;
    for (int x = from; x <= to && x < img.img.width(); ++x) n += img.At(x, y) != kTestBack;
    return n;
  };
  EXPECT_EQ(kTestUp, img.At(3, 40));
  EXPECT_EQ(kTestUp, img.At(83, 40));
  EXPECT_EQ(kTestUp, img.At(40, 50));   // the body's top line
  EXPECT_EQ(kTestUp, img.At(183, 40));
  EXPECT_EQ(kTestUp, img.At(199, 50));
  EXPECT_EQ(0, rowInk(40, 84, 102));
  EXPECT_GT(rowInk(50, 3, 83), 70);
  // A bar without volume is a line at its x - h.
  EXPECT_EQ(kTestUp, img.At(23, 45));
  EXPECT_EQ(kTestBack, img.At(24, 45));
}

TEST_F(Bars, EqualVolumeChartsWithoutVolumeDrawNothing) {
  for (int i = 0; i < kBars; ++i) SetBar(i, 15, 17, 13, 16, 0);
  for (int number : {0, 1}) {
    Special(number);
    Canvas img(200, 100);
    chart_->DrawSpecialChart(&img.dc, 0, 1);
    EXPECT_TRUE(img.Ink(kTestBack).isEmpty()) << number;
  }
  // With volume: EQUVOL spans share the width by volume, starting at the left edge.
  for (int i = 0; i < kBars; ++i) SetBar(i, 15, 17, 13, 16, i == 0 ? 300 : 100);
  kline_.barCopy[0].dwVolume = 300;
  Special(0);
  EXPECT_DOUBLE_EQ(1200, chart_->SumVisibleVolume(kBars));
  Canvas img(200, 100);
  chart_->DrawSpecialChart(&img.dc, 0, 1);
  // scale = 200 / 1200 x 10 / 13; bar 0 is 300 x scale = 38 pixels wide.
  EXPECT_EQ(kTestUp, img.At(0, 40));
  EXPECT_EQ(kTestUp, img.At(38, 45));
  EXPECT_EQ(kTestBack, img.At(20, 45));
}

TEST_F(Bars, MarketProfileLettersAndEveryRowOfATallWindow) {
  struct Case {
    int position;
    char letter;
  } cases[] = {{0, 'A'}, {25, 'Z'}, {26, 'a'}, {51, 'z'}, {52, '0'}, {60, '8'}, {61, '9'},
               {62, '9'}, {500, '9'}};
  for (const Case& c : cases) EXPECT_EQ(c.letter, GetTpoLetter(c.position)) << c.position;
  for (int i = 0; i < kBars; ++i) SetBar(i, 15, 16 + (i % 3) * 0.8f, 14 - (i % 2) * 0.8f, 15, 100);
  Special(5);
  Canvas img(200, 100);
  chart_->DrawSpecialChart(&img.dc, 0, 1);
  EXPECT_TRUE(MatchesGolden(img.img, "kline/special_tpo.png", 0.002, 64));
  // A window of 1200 pixels: rows past 960 get letters too, none beyond the window.
  Window(1200);
  for (int i = 0; i < kBars; ++i) SetBar(i, 0, 19, -99, 0, 100);
  Special(5);
  Canvas tall(200, 1220);
  chart_->DrawSpecialChart(&tall.dc, 0, 1);
  const QRect ink = tall.Ink(kTestBack);
  EXPECT_GT(ink.bottom(), 1100);
  EXPECT_LT(ink.bottom(), 1205);
}

TEST_F(Bars, PointAndFigureChartsOnClosesAndOnHighsAndLows) {
  for (int i = 0; i < kBars; ++i) {
    // Up, a drop beyond the reversal amount, a further fall, then rises of 2.
    const float c = i < 4 ? 14 + i : i == 4 ? 14 : i == 5 ? 12.5f : 12.5f + (i - 5) * 2;
    SetBar(i, c, c + 0.5f, c - 0.5f, c, 100);
  }
  for (int number : {3, 4}) {
    Special(number);
    Canvas img(200, 100);
    chart_->DrawSpecialChart(&img.dc, 0, 1);
    EXPECT_TRUE(MatchesGolden(img.img, number == 3 ? "kline/special_ox.png" : "kline/special_oxhl.png",
                              0.0, 0));
    // Columns start at x 4 (column 0), 8 pixels apart: X in the falling pen, O in the rising.
    EXPECT_GT(CountInk(img, kDownCandle), 0) << number;
    EXPECT_GT(CountInk(img, kTestUp), 0) << number;
    EXPECT_LT(img.Ink(kTestBack).right(), 40) << number;
  }
}

TEST_F(Bars, TowerAndThreeLineBreakBoxes) {
  for (int i = 0; i < kBars; ++i) SetBar(i, 15, 16, 14, i < 5 ? 15 + i * 0.5f : 17 - i * 0.2f, 100);
  Special(7);
  Canvas tower(200, 100);
  chart_->DrawSpecialChart(&tower.dc, 0, 1);
  // The first two bars show nothing.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(kTestBack, tower.At(x, y)) << x << "," << y;
  EXPECT_FALSE(tower.Ink(kTestBack).isEmpty());
  Special(6);
  Canvas tbl(200, 100);
  chart_->DrawSpecialChart(&tbl.dc, 0, 1);
  // Every bar a box from high (y 40) to low (y 60).
  EXPECT_NE(kTestBack, tbl.At(10, 41));
  EXPECT_NE(kTestBack, tbl.At(190, 59));
  EXPECT_EQ(kTestBack, tbl.At(10, 35));
}

TEST_F(Bars, IntervalMarksDottedAcrossEveryWindow) {
  chart_->m_nWindows = 2;
  FxtWindow& w1 = chart_->m_Win[1];
  w1.rect = w1.plot = RECT{0, 100, 200, 160};
  chart_->m_nIntervalMark[0] = 2;
  chart_->m_nIntervalMark[1] = 12;   // beyond the bars: none
  Canvas img(200, 160);
  chart_->DrawIntervalMarks(&img.dc, TRUE);
  const QRect ink = img.Ink(kTestBack);
  EXPECT_EQ(50, ink.left());
  EXPECT_EQ(50, ink.right());
  int dots = 0;
  for (int y = 0; y < 160; ++y) dots += img.At(50, y) == kDrawTool;
  // A dot every 4 pixels from each window's top plus the row height.
  EXPECT_GT(dots, 25);
  EXPECT_LT(dots, 42);
  EXPECT_EQ(kTestBack, img.At(50, 100 + chart_->GetRowHeight() - 1));
}

}  // namespace
