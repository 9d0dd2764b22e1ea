// The K-line chart's indicator renderers on an image, checked pixel by pixel against positions
// worked out by hand: lone values, shifted lines, widths, volume sticks that share a column,
// stick lines, bands that touch or cross, icons that do not exist and those that do, and the
// window painter.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/globalstate.h"
#include "kline/fxtchart.h"
#include "kline/indicatorart.h"
#include "tests/common/golden.h"
#include "tests/common/resourcelib.h"
#include "tests/kline/fxttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr int kBars = 10;
constexpr COLORREF kInk = RGB(200, 100, 50);
const float kX = VandelInvalid();

// A chart of ten visible bars at x = 10 + 20 i in one window 200 x 100, y = (10 - v) x 10; its
// one indicator holds buffers filled by the test.
class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxtrender");
    ASSERT_FALSE(root_.empty());
    UseTestScheme();
    UserSettings.BoldFXTLine = 0;
    UserSettings.RealUPK = 0;
    g_DrawToolkit.CreateSchemeObjects();
    chart_ = std::make_unique<ft::TestChart>(101, 0);
    CFxtChart& c = *chart_;
    c.FreeIndicators();
    c.m_nLoaded = kBars;
    c.m_nFirst = 0;
    c.m_nShown = kBars;
    c.m_dBody = 14;
    c.m_dGap = 6;
    c.m_BarX.resize(kBars);
    for (int i = 0; i < kBars; ++i) c.m_BarX[(size_t)i] = 10 + 20 * i;
    c.m_nWindows = 1;
    FxtWindow& w = c.m_Win[0];
    w.rect = w.plot = RECT{0, 0, 200, 100};
    Range(10, 10);
    ind_.outputs = 2;
    ind_.computed = ind_.bars = kBars;
    for (int k = 0; k < 2; ++k) {
      buf_[k].assign((size_t)6 * kBars + 1, kX);
      ind_.out[k] = buf_[k].data();
    }
    w.count = 1;
    w.ind[0] = &ind_;
  }
  void TearDown() override {
    chart_.reset();
    ft::StopEngine(root_);
  }
  // The window's range down from maximum over its 100 pixels: y = (maximum - v) x pixels.
  void Range(double maximum, double pixels) {
    chart_->m_Win[0].maximum = maximum;
    chart_->m_Win[0].minimum = maximum - 100 / pixels;
    chart_->m_Win[0].pixelsPerUnit = pixels;
  }
  // Array a of output k (n values each).
  float* A(int k, int a) { return buf_[k].data() + (size_t)a * kBars; }
  void Code(int k, int code) { buf_[k][(size_t)6 * kBars] = (float)code; }

  std::string root_;
  std::unique_ptr<CFxtChart> chart_;
  FxtIndicator ind_;
  std::vector<float> buf_[2];
};

int CountInk(const Canvas& c, COLORREF ink) {
  int n = 0;
  for (int y = 0; y < c.img.height(); ++y)
    for (int x = 0; x < c.img.width(); ++x) n += c.At(x, y) == ink;
  return n;
}

TEST_F(Render, LinesLoneValuesShiftsAndWidths) {
  // Only bars 4 and 9 valid: the lone middle value draws nothing, the lone last value is a
  // 3-pixel stroke ending at (190, 50).
  A(0, 0)[4] = 5;
  A(0, 0)[9] = 5;
  Canvas c(200, 100);
  chart_->DrawLineOutput(&c.dc, 0, 0, 0, kInk, 1, FALSE, 0);
  EXPECT_EQ(3, CountInk(c, kInk));
  EXPECT_EQ(QRect(188, 50, 3, 1), c.Ink(kTestBack));

  // MOVE3: bars 0..3 passed over, the line starts at bar 4 moved three pitches: x 150.
  for (int i = 0; i < kBars; ++i) A(0, 0)[i] = 5;
  EXPECT_EQ(3, ParseMoveShift("MA5MOVE3"));
  EXPECT_EQ(0, ParseMoveShift("MOVE"));
  Canvas m(200, 100);
  chart_->DrawLineOutput(&m.dc, 0, 0, 0, kInk, 1, FALSE, ParseMoveShift("MA5MOVE3"));
  EXPECT_EQ(QRect(150, 50, 50, 1), m.Ink(kTestBack));
  Canvas plain(200, 100);
  chart_->DrawLineOutput(&plain.dc, 0, 0, 0, kInk, 1, FALSE, 0);
  EXPECT_EQ(10, plain.Ink(kTestBack).left());

  // Width 0 draws nothing.
  Canvas none(200, 100);
  chart_->DrawLineOutput(&none.dc, 0, 0, 0, kInk, 0, FALSE, 0);
  EXPECT_TRUE(none.Ink(kTestBack).isEmpty());
}

// A value off any scale (10,000,000 pixels away) is not drawn along the top row: the line
// breaks there and goes on after it.
TEST_F(Render, AValueOffTheScaleBreaksTheLine) {
  for (int i = 0; i < kBars; ++i) A(0, 0)[i] = 5;
  A(0, 0)[5] = 1e12f;
  Canvas c(200, 100);
  chart_->DrawLineOutput(&c.dc, 0, 0, 0, kInk, 1, FALSE, 0);
  EXPECT_EQ(QRect(10, 50, 180, 1), c.Ink(kTestBack));   // nothing above row 50
  EXPECT_EQ(kTestBack, c.At(110, 50));   // the gap around bar 5
}

TEST_F(Render, SelectionMarksOnlyWhereValuesAre) {
  chart_->m_bOutputSelected = 1;
  chart_->m_nSelWindow = 0;
  chart_->m_nSelSlot = 0;
  chart_->m_nSelLine = 0;
  Canvas c(200, 100);
  chart_->DrawLineOutput(&c.dc, 0, 0, 0, kInk, 1, FALSE, 0);   // all invalid
  EXPECT_TRUE(c.Ink(kTestBack).isEmpty());
  EXPECT_EQ(0, chart_->m_bSelMarksDrawn);
  for (int i = 0; i < kBars; ++i) A(0, 0)[i] = 5;
  chart_->DrawLineOutput(&c.dc, 0, 0, 0, kInk, 1, FALSE, 0);
  EXPECT_EQ(1, chart_->m_bSelMarksDrawn);
  // Squares every 40 pixels or more: bars 0 (x 10), 3 (x 70), 6 (x 130), 9 (x 190).
  EXPECT_EQ(kTestLevel, c.At(8, 48));
  EXPECT_EQ(kTestLevel, c.At(72, 52));
  EXPECT_NE(kTestLevel, c.At(30, 48));
}

TEST_F(Render, VolumeSticksOnePixelAtTheZeroLineAndTallestOfAColumn) {
  chart_->m_dBody = 1;   // half width 0: lines
  Range(990, 0.1);       // y(0) = 99; y(0.5) = 99 too
  A(0, 0)[1] = 0.5f;
  A(0, 0)[2] = 0.05f;
  Canvas c(200, 100);
  chart_->DrawVolStickOutput(&c.dc, 0, 0, 0);
  EXPECT_EQ(kTestUp, c.At(30, 99));      // drawn one pixel tall
  EXPECT_EQ(kTestBack, c.At(30, 98));
  EXPECT_EQ(kTestBack, c.At(50, 99));    // zero height

  // Bars 0..2 share x 10; their column shows the tallest (9): rows 10..90.
  Range(10, 9);
  for (int i = 0; i < kBars; ++i) A(0, 0)[i] = kX;
  for (int i = 0; i < 3; ++i) chart_->m_BarX[(size_t)i] = 10;
  A(0, 0)[0] = 3;
  A(0, 0)[1] = 9;
  A(0, 0)[2] = 5;
  Canvas col(200, 100);
  chart_->DrawVolStickOutput(&col.dc, 0, 0, 0);
  EXPECT_EQ(QRect(10, 10, 1, 81), col.Ink(kTestBack));
}

TEST_F(Render, StickLineWidths) {
  Code(0, 2);
  A(0, 0)[2] = 1;      // condition at bar 2 (x 50)
  A(0, 1)[2] = 8;      // y 20
  A(0, 2)[2] = 2;      // y 80
  A(0, 3)[kBars - 1] = 0;   // width 0
  A(0, 4)[kBars - 1] = 0;   // filled
  Canvas c(200, 100);
  chart_->DrawStickLineFunc(&c.dc, 0, 0, 0, kInk, 2);
  EXPECT_EQ(QRect(50, 20, 1, 60), c.Ink(kTestBack));

  // Width -1: the half width follows the output's width: trunc(14 x 2 x 0.5) = 14; the fill
  // reaches x + 14 and the price lines set both end pixels.
  A(0, 3)[kBars - 1] = -1;
  Canvas w(200, 100);
  chart_->DrawStickLineFunc(&w.dc, 0, 0, 0, kInk, 2);
  EXPECT_EQ(QRect(36, 20, 29, 61), w.Ink(kTestBack));
}

TEST_F(Render, BandsTouchingAndCrossing) {
  Code(0, 5);
  const COLORREF c1 = RGB(250, 0, 0), c2 = RGB(0, 0, 250);
  A(0, 1)[kBars - 1] = (float)c1;
  A(0, 3)[kBars - 1] = (float)c2;
  // Bars 0 and 1: equal at bar 0, apart at bar 1: one quadrilateral in colour 1.
  A(0, 0)[0] = 5;
  A(0, 2)[0] = 5;
  A(0, 0)[1] = 8;
  A(0, 2)[1] = 2;
  Canvas c(200, 100);
  chart_->DrawBandFunc(&c.dc, 0, 0, 0);
  EXPECT_GT(CountInk(c, c1), 100);
  EXPECT_EQ(0, CountInk(c, c2));

  // Crossing between bars 0 and 1 at (20, 50): colour 1 before it (line 1 above), 2 after.
  A(0, 0)[0] = 8;
  A(0, 2)[0] = 2;
  A(0, 0)[1] = 2;
  A(0, 2)[1] = 8;
  Canvas x(200, 100);
  chart_->DrawBandFunc(&x.dc, 0, 0, 0);
  EXPECT_EQ(c1, x.At(13, 50));
  EXPECT_EQ(c2, x.At(27, 50));
}

TEST_F(Render, IconsOfMultiplesOfFortyTwoAndUnsafePictureNames) {
  EXPECT_EQ(nullptr, GetFormulaIcon(0));
  EXPECT_EQ(nullptr, GetFormulaIcon(42));
  Code(0, 3);
  A(0, 0)[3] = 1;
  A(0, 1)[3] = 5;
  A(0, 2)[kBars - 1] = 42;
  Canvas c(200, 100);
  chart_->DrawIconFunc(&c.dc, 0, 0, 0);
  EXPECT_TRUE(c.Ink(kTestBack).isEmpty());

  char path[512];
  EXPECT_TRUE(SignalPicturePath("buy", path, sizeof path));
  EXPECT_NE(nullptr, std::strstr(path, "signals\\buy.bmp"));
  for (const char* bad : {"", "..\\..\\x", "a/b", "c:x", "sub\\pic", ".."})
    EXPECT_FALSE(SignalPicturePath(bad, path, sizeof path)) << bad;
}

// Icon 1 (of the resource library) is a red up arrow of 16 x 16; the program's signal icons 475
// (code 12) a red up arrow and 478 (code 13) a green down arrow of 32 x 32; each with a dark
// outline over a transparent ground.
TEST_F(Render, IconAndSignalCodesDrawTheirPictures) {
  ASSERT_TRUE(UseTestResourceLibrary());   // the formula icons
  ASSERT_EQ(1, InitGlobalData());          // the program's icons: the signal icons among them
  const COLORREF red = RGB(220, 30, 30), green = RGB(20, 150, 40);
  Code(0, 3);
  A(0, 0)[3] = 1;
  A(0, 1)[3] = 5;             // bar 3: x 70, y 50
  A(0, 2)[kBars - 1] = 43;    // icon number of the last bar: 43 mod 42 = 1
  Canvas c(200, 100);
  chart_->DrawIconFunc(&c.dc, 0, 0, 0);
  // Drawn at (x - 7, y - 9) = (63, 41); the arrow fills columns 1..14 and rows 1..15 of its
  // picture, the corners stay as they were.
  EXPECT_EQ(QRect(64, 42, 14, 15), c.Ink(kTestBack));
  EXPECT_EQ(red, c.At(63 + 8, 41 + 8));
  EXPECT_EQ(red, c.At(63 + 8, 41 + 13));
  EXPECT_EQ(kTestBack, c.At(63, 41));
  EXPECT_EQ(kTestBack, c.At(63 + 1, 41 + 14));   // beside the shaft

  // Codes 12 and 13 at bar 3: (x - 15, y + 2) below the price and (x - 15, y - 34) above it.
  Code(1, 12);
  A(1, 0)[3] = 1;
  A(1, 1)[3] = 5;
  Canvas up(200, 100);
  chart_->DrawSignalIconFunc(&up.dc, 0, 0, 1, 0x1);
  // Both arrows fill columns 2..29 and rows 1..30 of their pictures.
  EXPECT_EQ(QRect(57, 53, 28, 30), up.Ink(kTestBack));
  EXPECT_EQ(red, up.At(55 + 16, 52 + 20));
  EXPECT_EQ(kTestBack, up.At(55 + 3, 52 + 28));
  Canvas down(200, 100);
  chart_->DrawSignalIconFunc(&down.dc, 0, 0, 1, 0x10);
  EXPECT_EQ(QRect(57, 17, 28, 30), down.Ink(kTestBack));
  EXPECT_EQ(green, down.At(55 + 16, 16 + 10));
  EXPECT_EQ(kTestBack, down.At(55 + 3, 16 + 3));
  for (int code = 12; code <= 19; ++code) EXPECT_NE(nullptr, GetSignalIcon(code, nullptr, nullptr)) << code;
  FreeGlobalData();
  EXPECT_EQ(nullptr, GetSignalIcon(12, nullptr, nullptr));
}

// The expert system's signals: output 1 (x - 15, 2 below the low), output 2 (x - 15, 34 above the
// high); a value of 0.1 or less shows nothing.
TEST_F(Render, ExpertSignalsAtTheBarsLowsAndHighs) {
  ASSERT_EQ(1, InitGlobalData());   // the program's icons: the signal icons among them
  CFxtChart& c = *chart_;
  FxtIndicator kline;
  kline.kind = kFxtKLine;
  kline.barCopy.assign(kBars, BarRecord{});
  for (BarRecord& b : kline.barCopy) {
    b.fOpen = b.fClose = 5;
    b.fLow = 4;    // y 60
    b.fHigh = 6;   // y 40
  }
  FxtIndicator expert;
  expert.kind = kFxtExpert;
  expert.outputs = 4;
  expert.computed = expert.bars = kBars;
  std::vector<float> out[4];
  for (int k = 0; k < 4; ++k) {
    out[k].assign((size_t)6 * kBars + 1, kX);
    expert.out[k] = out[k].data();
  }
  FxtWindow& w = c.m_Win[0];
  w.ind[0] = &kline;
  w.ind[1] = &expert;
  w.count = 2;
  w.copyMin = 0;
  w.copyPixels = 10;
  c.m_pIndicators = &kline;
  out[0][3] = 1;      // bar 3, x 70
  out[0][8] = 0.05f;  // too small
  Canvas low(200, 100);
  c.DrawExpertSignals(&low.dc, 0, 1);
  EXPECT_EQ(QRect(57, 63, 28, 30), low.Ink(kTestBack));   // the arrow's columns 2..29, rows 1..30
  out[0][3] = kX;
  out[1][6] = -1;     // bar 6, x 130
  Canvas high(200, 100);
  c.DrawExpertSignals(&high.dc, 0, 1);
  EXPECT_EQ(QRect(117, 7, 28, 30), high.Ink(kTestBack));
  c.m_pIndicators = nullptr;
  w.ind[0] = &ind_;
  w.ind[1] = nullptr;
  w.count = 1;
  FreeGlobalData();
}

TEST_F(Render, FixedTextAtTheBottomAndBackgroundWithoutPicture) {
  // A background of colour 0 and colour 0 whose picture is missing draws nothing.
  Code(0, 10);
  A(0, 0)[0] = 1;
  A(0, 1)[0] = 0;
  A(0, 2)[0] = 0;
  A(0, 4)[0] = 0;   // the engine's text at position 0: none
  Canvas c(200, 100);
  chart_->DrawBackgroundFunc(&c.dc, 0, 0, 0);
  EXPECT_TRUE(c.Ink(kTestBack).isEmpty());
  // Two equal colours fill the window.
  A(0, 1)[0] = A(0, 2)[0] = (float)RGB(0, 0, 90);
  chart_->DrawBackgroundFunc(&c.dc, 0, 0, 0);
  EXPECT_EQ(RGB(0, 0, 90), c.At(199, 99));
}

// The painter: MA, VOL and MACD of real bars in three windows, against a stored picture.
TEST(RenderPainter, ThreeWindowsGolden) {
  std::string root = ft::StartEngine("fxtpaint");
  ASSERT_FALSE(root.empty());
  UseTestScheme();
  UserSettings.BoldFXTLine = 0;
  UserSettings.InitKNum = UserSettings.InitKNum2 = -1;
  g_DrawToolkit.CreateSchemeObjects();
  g_FxtShared = FxtSharedState{};
  std::memset(g_fFxtSplit, 0, sizeof g_fFxtSplit);
  ft::SetClass(ft::kNoViewClass, "MA", {"VOL", "MACD"});
  StockInfo stock{};
  std::snprintf(stock.Code, sizeof stock.Code, "600000");
  stock.nMarket = 1;
  stock.nDecimals = 2;
  {
    ft::TestChart c(kFxtPlainKind, 3);
    c.m_pStock = &stock;
    c.m_nGpIndex = 0;
    c.SetRect(RECT{0, 0, 320, 240});
    std::vector<BarRecord> bars = ft::Bars(80);
    c.SetBars(bars.data(), (int)bars.size());
    Canvas img(320, 240);
    c.PaintIndicatorWindows(&img.dc);
    EXPECT_TRUE(MatchesGolden(img.img, "kline/painter_three_windows.png", 0.0, 0));
    // Window 2 holds MACD: its sticks are in the rising and falling colours.
    int up = 0;
    for (int y = c.m_Win[2].rect.top; y < c.m_Win[2].rect.bottom; ++y)
      for (int x = 0; x < 320; ++x) up += img.At(x, y) == kTestUp;
    EXPECT_GT(up, 0);
  }
  ft::StopEngine(root);
}

}  // namespace
