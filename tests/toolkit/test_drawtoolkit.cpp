// The drawing toolkit on images: numbers by format and coloured against a reference, aligned and
// printf-style text, bars, clipped and dotted lines, XOR drawing twice, outlines, check and label
// boxes; its pens, brushes and fonts, the face map and the background-dependent colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings/usersettings.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/fontfacemap.h"
#include "toolkit_canvas.h"

namespace {

// Draws with CDrawToolkit on small images and compares pixels, ink boxes and text extents with
// worked-out values; number formats, tolerances and clipping are static and checked without a
// canvas. The fixture fills the global UserSettings and the test scheme first and then builds the
// pens, brushes and fonts from them. Tests that change a setting or the scheme have to build again
// before the objects follow. The face map is global too, so it is cleared around each test.
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Written as bytes so that the name does not depend on how the source file is encoded.
const char kMingLiU[] = "\xB2\xD3\xA9\xFA\xC5\xE9";   // 細明體 in Big5

// Gives the nine font roles known faces and sizes. Positive and negative sizes are mixed on
// purpose, as they mean cell height and character height.
void DefaultFontRoles() {
  const struct { const char* face; int size; } roles[kFontNum] = {
      {"System", 16}, {"Arial", 15}, {kMingLiU, 14}, {"System", 16}, {kMingLiU, 14},
      {"System", 16}, {"微软雅黑", -18}, {"Arial", 15}, {"微软雅黑", -16}};
  for (int k = 0; k < kFontNum; ++k) {
    std::snprintf(UserSettings.FONTNAME[k], sizeof UserSettings.FONTNAME[k], "%s", roles[k].face);
    UserSettings.FONTSIZE[k] = roles[k].size;
    UserSettings.FontWeigth[k] = 400;
  }
}

// Builds a toolkit from known settings. The order matters: scheme, fonts, line widths and face map
// have to be in place before CreateSchemeObjects reads them.
class Toolkit : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    DefaultFontRoles();
    // One test switches both bold settings on, and UserSettings outlives it, so they are set back
    // here.
    UserSettings.BoldFXTLine = 0;
    UserSettings.BoldZSTLine = 0;
    ClearFontFaceMap();
    tk.CreateSchemeObjects();
  }
  void TearDown() override { ClearFontFaceMap(); }

  CDrawToolkit tk;
};

// Every drawn pixel carries only the channel of the expected pure colour.
void ExpectInkOfColour(const Canvas& c, COLORREF colour, const char* what) {
  // Counted over the image and checked once, so a wrong colour gives one failure and not one for
  // each pixel.
  int ink = 0, wrong = 0;
  for (int y = 0; y < c.img.height(); ++y)
    for (int x = 0; x < c.img.width(); ++x) {
      COLORREF p = c.At(x, y);
      if (p == kTestBack) continue;
      ++ink;
      // Smoothed text has darker edge pixels, so exact equality would fail. For pure red, (90, 0,
      // 0) fits and (90, 10, 0) does not.
      bool fits = (GetRValue(colour) || !GetRValue(p)) && (GetGValue(colour) || !GetGValue(p)) &&
                  (GetBValue(colour) || !GetBValue(p));
      wrong += !fits;
    }
  // Without this an empty canvas would pass.
  EXPECT_GT(ink, 0) << what;
  EXPECT_EQ(wrong, 0) << what;
}

TEST(ToolkitNumbers, FormatByDecimalsAndMode) {
  // Decimals outside 0 to 5 count as 2. Mode 1 adds a percent sign, mode 2 a plus for values above
  // zero. With 2 decimals both modes shorten large values: none from 10000, and one from 1000, as
  // the percent cases show. The value before rounding decides, so 9999.99 still gets one decimal
  // and prints 10000.0%. Negative values, and other decimals such as 3 or 6, are not shortened.
  const struct { double v; int dec; int mode; const char* text; } cases[] = {
      {3.14159, 0, 0, "3"},          {3.14159, 1, 0, "3.1"},       {3.14159, 2, 0, "3.14"},
      {3.14159, 3, 0, "3.142"},      {3.14159, 4, 0, "3.1416"},    {3.14159, 5, 0, "3.14159"},
      {3.14159, 6, 0, "3.14"},       {3.14159, -1, 0, "3.14"},     {12345.678, 2, 0, "12345.68"},
      {12345.678, 2, 1, "12346%"},   {10000.0, 2, 1, "10000%"},    {9999.99, 2, 1, "10000.0%"},
      {1234.5, 2, 1, "1234.5%"},     {999.994, 2, 1, "999.99%"},   {1234.5, 3, 1, "1234.500%"},
      {12345.678, 2, 2, "+12346"},   {0.5, 2, 2, "+0.50"},         {0.0001, 4, 2, "+0.0001"},
      {0.0, 2, 2, "0.00"},           {-1.5, 2, 2, "-1.50"},        {-12345.6, 2, 1, "-12345.60%"},
      {1234567890.0, 2, 0, "1234567890.00"}, {12345.678, 6, 1, "12345.68%"},
  };
  for (const auto& c : cases) {
    char out[64];
    CDrawToolkit::FormatNumber(out, sizeof out, c.v, c.dec, c.mode);
    EXPECT_STREQ(out, c.text) << c.v << " " << c.dec << " " << c.mode;
  }
}

TEST(ToolkitNumbers, ToleranceByDecimals) {
  // A value counts as level while its distance from 10.0 is within the tolerance for its decimals:
  // 0.0003 for 2, 0.0001 for 3, 0.00009 for 4. So 10.0002 is level at 2 decimals, while 10.00015
  // is up at 3. No case sits exactly on a limit, where binary rounding would decide.
  const struct { double v; int dec; int slot; } cases[] = {
      {10.0004, 2, kSlotUp},  {10.0002, 2, kSlotLevel},  {9.9998, 2, kSlotLevel},
      {9.9996, 2, kSlotDown}, {10.0004, 0, kSlotUp},     {10.00015, 3, kSlotUp},
      {10.00005, 3, kSlotLevel}, {9.99985, 3, kSlotDown}, {10.000095, 4, kSlotUp},
      {10.000085, 4, kSlotLevel}, {9.999905, 5, kSlotDown}, {10.0, 2, kSlotLevel},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDrawToolkit::CompareSlot(c.v, 10.0, c.dec), c.slot) << c.v << " " << c.dec;
  EXPECT_DOUBLE_EQ(CDrawToolkit::RefTolerance(2), 0.0003);
  EXPECT_DOUBLE_EQ(CDrawToolkit::RefTolerance(3), 0.0001);
  EXPECT_DOUBLE_EQ(CDrawToolkit::RefTolerance(4), 0.00009);
}

TEST_F(Toolkit, NumberVsReferenceTakesTheUpFlatOrDownColour) {
  // The middle value differs from the reference, but by 0.0002, less than the 0.0003 allowed at 2
  // decimals, so it takes the level colour.
  const struct { double v; COLORREF colour; const char* what; } cases[] = {
      {10.50, kTestUp, "above"}, {10.0002, kTestLevel, "within"}, {9.50, kTestDown, "below"}};
  for (const auto& c : cases) {
    Canvas canvas(120, 30);
    canvas.dc.SetBkMode(TRANSPARENT);
    CFont* old = tk.SelectFont(&canvas.dc, 0);
    ASSERT_NE(old, nullptr);
    CSize ext;
    // The extent comes back twice, through the pointer and as the result, and both must agree.
    CSize r = tk.DrawNumberVsRef(&ext, &canvas.dc, 2, 2, c.v, 10.0, 2, 100, 0);
    EXPECT_EQ(r, ext);
    EXPECT_GT(r.cx, 0);
    ExpectInkOfColour(canvas, c.colour, c.what);
    tk.RestoreFont(&canvas.dc, old);
  }
}

TEST_F(Toolkit, NumbersAndTextAlignInTheirWidth) {
  // A positive width aligns the number to the right inside it; 0 and negative widths mean no
  // alignment.
  for (int width : {100, 0, -5}) {
    Canvas c(160, 30);
    c.dc.SetBkMode(TRANSPARENT);
    CFont* old = tk.SelectFont(&c.dc, 1);
    CSize ext = tk.DrawNumber(&c.dc, 20, 4, kTestText, 1234.5, 2, width, 0);
    // Measured while the font is still selected, since the extent depends on it.
    CSize want = c.dc.GetTextExtent("1234.50", 7);
    EXPECT_EQ(ext, want) << width;
    QRect ink = c.Ink(kTestBack);
    ASSERT_FALSE(ink.isEmpty()) << width;
    // If the number is 50 wide, a width of 100 puts its start at 20 + 100 - 50 = 70.
    int start = width > 0 ? 20 + width - want.cx : 20;
    EXPECT_GE(ink.left(), start) << width;
    EXPECT_LT(ink.right(), start + want.cx) << width;
    EXPECT_GE(ink.top(), 4) << width;
    tk.RestoreFont(&c.dc, old);
  }
}

TEST_F(Toolkit, AlignedTextTrimsUnlessItStartsWithMinus) {
  Canvas c(200, 30);
  CFont* old = tk.SelectFont(&c.dc, 1);
  // Starts at an impossible size, so an extent that was not written would show.
  CSize ext(-1, -1);
  // "  42  " is trimmed to "42" before it is measured and drawn.
  CSize r = tk.TextOutAlignF(&ext, &c.dc, 0, 0, kTestText, 50, "  %d  ", 42);
  EXPECT_EQ(r, c.dc.GetTextExtent("42", 2));
  EXPECT_EQ(ext, r);
  // A leading minus turns the trimming off, so the inner and trailing blanks count and the text is
  // 5 characters long.
  r = tk.TextOutAlignF(&c.dc, 0, 0, kTestText, 0, "-  %d ", 5);
  EXPECT_EQ(r, c.dc.GetTextExtent("-  5 ", 5));
  r = tk.TextOutF(&ext, &c.dc, 0, 0, kTestText, "%s|%d", "ab", 7);
  EXPECT_EQ(r, c.dc.GetTextExtent("ab|7", 4));
  EXPECT_EQ(ext, r);
  EXPECT_EQ(c.dc.GetTextColor(), kTestText);
  // A text longer than the buffer is cut, not overrun.
  std::string longText(2000, 'x');
  r = tk.TextOutF(&c.dc, 0, 0, kTestText, "%s", longText.c_str());
  // One byte of the buffer is kept for the terminator, so kToolkitTextSize - 1 characters remain.
  EXPECT_EQ(r, c.dc.GetTextExtent(longText.c_str(), kToolkitTextSize - 1));
  tk.RestoreFont(&c.dc, old);
}

TEST_F(Toolkit, TextInARectangleIsCentredWithoutFlags) {
  Canvas c(200, 40);
  c.dc.SetBkMode(TRANSPARENT);
  CFont* old = tk.SelectFont(&c.dc, 1);
  CRect rc(0, 0, 200, 40);
  CSize ext = tk.DrawTextF(&c.dc, rc, kTestText, "%s", "MMMM");
  QRect ink = c.Ink(kTestBack);
  ASSERT_FALSE(ink.isEmpty());
  // The same centring worked out by hand: for a text 60 wide it starts at (200 - 60) / 2 = 70.
  int left = (200 - ext.cx) / 2;
  EXPECT_GE(ink.left(), left);
  EXPECT_LT(ink.right(), left + ext.cx);
  EXPECT_GT(ink.top(), 2);
  // With flags: DT_RIGHT | DT_SINGLELINE ends at the rectangle's right edge.
  Canvas d(200, 40);
  d.dc.SetBkMode(TRANSPARENT);
  CFont* old2 = tk.SelectFont(&d.dc, 1);
  // The overload with flags takes them before the format string, and they replace the centring.
  tk.DrawTextF(&d.dc, rc, kTestText, DT_RIGHT | DT_SINGLELINE, "%s", "MMMM");
  EXPECT_GE(d.Ink(kTestBack).left(), 200 - ext.cx);
  tk.RestoreFont(&d.dc, old2);
  tk.RestoreFont(&c.dc, old);
}

TEST_F(Toolkit, FillBarTakesTheRightEdgeAndDrawsNarrowBarsAsALine) {
  // The right edge belongs to the bar and the bottom does not, so the width is r - l + 1 and the
  // height b - t. Widths of 1 and 2 shrink to the single column (l + r) / 2, rounded down: (20 +
  // 21) / 2 = 20.
  const struct { int l, t, r, b; QRect filled; } cases[] = {
      {10, 5, 12, 20, QRect(10, 5, 3, 15)},    // 3 wide: [10, 13) x [5, 20)
      {10, 5, 11, 20, QRect(10, 5, 1, 15)},    // 2 wide: the column (10 + 11) / 2
      {10, 5, 10, 20, QRect(10, 5, 1, 15)},    // 1 wide
      {20, 5, 21, 20, QRect(20, 5, 1, 15)},
      {10, 7, 20, 7, QRect(10, 7, 11, 1)},     // top == bottom: one row
  };
  for (const auto& c : cases) {
    Canvas canvas(40, 30);
    tk.FillBar(&canvas.dc, c.l, c.t, c.r, c.b, 0);
    EXPECT_EQ(canvas.Ink(kTestBack), c.filled) << c.l << "," << c.r;
    EXPECT_EQ(canvas.At(c.filled.left(), c.filled.top()), kTestUp);
  }
  Canvas rect(40, 30);
  // The rectangle overload also counts the right edge in, unlike the usual CRect meaning.
  tk.FillBar(&rect.dc, CRect(10, 5, 11, 20), 4);   // the same rule: 2 wide
  EXPECT_EQ(rect.Ink(kTestBack), QRect(10, 5, 1, 15));
  EXPECT_EQ(rect.At(10, 5), kTestDown);
  Canvas wide(40, 30);
  tk.FillBar(&wide.dc, CRect(10, 5, 30, 20), 4);
  EXPECT_EQ(wide.Ink(kTestBack), QRect(10, 5, 21, 15));
  Canvas none(40, 30);
  // An index with no brush draws nothing and does not fail.
  tk.FillBar(&none.dc, 10, 5, 30, 20, 99);
  EXPECT_TRUE(none.Ink(kTestBack).isEmpty());
}

TEST(ToolkitClip, LiangBarskyEnds) {
  // The box runs from (20, 30) to (50, 80), edges included. The falling diagonal keeps x + y =
  // 100, so it enters at (20, 80) and leaves at (50, 50).
  const struct { int x0, y0, x1, y1; BOOL in; int cx0, cy0, cx1, cy1; } cases[] = {
      {0, 0, 100, 100, TRUE, 30, 30, 50, 50},       // enters at the top, leaves at the right
      {-50, 40, 150, 40, TRUE, 20, 40, 50, 40},
      {25, 40, 45, 60, TRUE, 25, 40, 45, 60},       // inside
      {0, 0, 10, 10, FALSE, 0, 0, 0, 0},            // before the box
      {60, 0, 60, 100, FALSE, 0, 0, 0, 0},          // right of it
      {0, 100, 100, 0, TRUE, 20, 80, 50, 50},
      {0, 0, 3, 100, FALSE, 0, 0, 0, 0},            // left of the box
  };
  for (const auto& c : cases) {
    int x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    // The ends are passed by reference and moved onto the box.
    BOOL in = CDrawToolkit::ClipSegment(x0, y0, x1, y1, 20, 30, 50, 80);
    EXPECT_EQ(in, c.in) << c.x0 << "," << c.y0;
    // The ends are compared only for a visible segment; for a refused one the test asks nothing of
    // them.
    if (in) {
      EXPECT_EQ(x0, c.cx0);
      EXPECT_EQ(y0, c.cy0);
      EXPECT_EQ(x1, c.cx1);
      EXPECT_EQ(y1, c.cy1);
    }
  }
}

TEST_F(Toolkit, ClippedLineDrawsNothingOutsideAndClipsACrossingOne) {
  Canvas out(100, 100);
  // The result is 0 when the segment misses the box and 1 when part of it was drawn.
  EXPECT_EQ(tk.DrawClippedLine(&out.dc, 0, 0, 15, 5, 20, 30, 50, 80, kTestText, R2_COPYPEN,
                               PS_SOLID, 1), 0);
  EXPECT_EQ(tk.DrawClippedLine(&out.dc, 0, 90, 99, 90, 20, 30, 50, 80, kTestText, R2_XORPEN,
                               PS_SOLID, 1), 0);
  EXPECT_TRUE(out.Ink(kTestBack).isEmpty());

  Canvas c(100, 100);
  EXPECT_EQ(tk.DrawClippedLine(&c.dc, -50, 40, 150, 40, 20, 30, 50, 80, kTestUp, R2_COPYPEN,
                               PS_SOLID, 1), 1);
  EXPECT_EQ(c.Ink(kTestBack), QRect(20, 40, 30, 1));   // 20..49: the end pixel 50 is not set
  EXPECT_EQ(c.At(20, 40), kTestUp);
  EXPECT_EQ(c.dc.GetROP2(), R2_COPYPEN);

  // Mode 7 draws colour XOR background, and puts the raster operation back.
  UseTestScheme(RGB(0, 0, 64));
  // The canvas has the same colour as the scheme's background, because the pen colour is made with
  // the scheme's. Red ^ (0, 0, 64) is (255, 0, 64), and drawing that by XOR on (0, 0, 64) leaves
  // pure red.
  Canvas x(100, 100, qRgb(0, 0, 64));
  // An unusual raster operation, so that putting back a fixed default would be noticed.
  x.dc.SetROP2(R2_MERGEPEN);
  tk.DrawClippedLine(&x.dc, 0, 50, 99, 50, 0, 0, 99, 99, RGB(255, 0, 0), R2_XORPEN, PS_SOLID, 1);
  EXPECT_EQ(x.At(10, 50), RGB(255, 0, 0));   // (red ^ bg) ^ bg
  EXPECT_EQ(x.dc.GetROP2(), R2_MERGEPEN);
}

TEST_F(Toolkit, XorDrawingTwiceRestoresTheBackground) {
  QImage pattern(80, 60, QImage::Format_RGB32);
  // A pattern that varies from pixel to pixel, so wrong or shifted drawing cannot go unseen on a
  // flat background.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) pattern.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x * y) & 255));
  Canvas c(80, 60);
  // The DC draws through a pointer to c.img, so it is detached while the image is replaced and
  // attached again afterwards.
  c.dc.QelDetachImage();
  // A deep copy, so drawing leaves the pattern itself unchanged for the comparison.
  c.img = pattern.copy();
  c.dc.QelAttachImage(&c.img, QRect());
  c.dc.SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, RGB(77, 177, 7));
  c.dc.SelectObject(&pen);
  // XOR with the same colour twice gives the old value back, but only if both passes touch exactly
  // the same pixels and each call keeps the raster operation set on the DC.
  for (int pass = 0; pass < 2; ++pass) {
    tk.DrawLineEx(&c.dc, 3, 4, 70, 50, RGB(200, 100, 50), PS_SOLID, 1);
    tk.DrawDotLine(&c.dc, 0, 10, 79, 10, RGB(255, 255, 255), 2);
    tk.DrawDotLine(&c.dc, 40, 59, 40, 0, RGB(0, 255, 0), 3);
    tk.DrawDotLine(&c.dc, 0, 0, 60, 45, RGB(0, 0, 255), 2);
    tk.DrawRectEx(&c.dc, CRect(5, 5, 60, 40), RGB(255, 0, 255), PS_SOLID, 1);
    tk.DrawDotRect(&c.dc, CRect(8, 8, 50, 30), RGB(0, 255, 255), 2);
    tk.DrawRect(&c.dc, 10, 50, 70, 50);
    tk.DrawClippedLine(&c.dc, -10, 70, 90, -5, 5, 5, 75, 55, RGB(9, 99, 199), R2_XORPEN,
                       PS_SOLID, 1);
    // Shows that the first pass drew something; otherwise drawing nothing at all would pass the
    // final check.
    if (pass == 0) {
      EXPECT_NE(c.img, pattern);
    }
  }
  // The pen is destroyed before the canvas, so it must not stay selected in the DC.
  c.dc.SelectStockObject(BLACK_PEN);
  EXPECT_EQ(c.img, pattern);
}

TEST_F(Toolkit, DotLinesSetOnePixelEveryStep) {
  Canvas c(40, 40);
  tk.DrawDotLine(&c.dc, 5, 4, 20, 4, kTestUp, 3);
  for (int x = 0; x < 40; ++x) {
    // Dots at 5, 8, 11, 14 and 17; the end at 20 is left out.
    EXPECT_EQ(c.At(x, 4) == kTestUp, x >= 5 && x < 20 && (x - 5) % 3 == 0) << x;
  }
  tk.DrawDotLine(&c.dc, 30, 20, 30, 5, kTestDown, 5);   // upwards, 20 15 10 (5 left out)
  for (int y = 0; y < 40; ++y) {
    EXPECT_EQ(c.At(30, y) == kTestDown, y == 20 || y == 15 || y == 10) << y;
  }
  tk.DrawDotLine(&c.dc, 0, 30, 4, 30, kTestLevel, 0);   // step 0 counts as 1
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(c.At(x, 30) == kTestLevel, x < 4) << x;
  }
  // A line reaching far outside the image walks only its visible part.
  tk.DrawDotLine(&c.dc, -2000000000, 35, 2000000000, 35, kTestText, 1);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(c.At(x, 35), kTestText) << x;
}

TEST_F(Toolkit, RectanglesIncludeBothCornersAndZeroHeightIsOneLine) {
  Canvas c(40, 40);
  CPen pen(PS_SOLID, 1, kTestUp);
  CPen* old = c.dc.SelectObject(&pen);
  tk.DrawRect(&c.dc, 5, 6, 15, 20);
  // 5 to 15 and 6 to 20 with both ends counted: 11 columns and 15 rows.
  EXPECT_EQ(c.Ink(kTestBack), QRect(5, 6, 11, 15));
  EXPECT_EQ(c.At(15, 20), kTestUp);
  EXPECT_EQ(c.At(10, 10), kTestBack);
  Canvas line(40, 40);
  line.dc.SelectObject(&pen);
  // Equal top and bottom give one row. Under XOR, drawing that row twice would erase it.
  tk.DrawRect(&line.dc, 5, 6, 15, 6);
  EXPECT_EQ(line.Ink(kTestBack), QRect(5, 6, 11, 1));
  line.dc.SelectObject(old);
  c.dc.SelectObject(old);
  Canvas ex(40, 40);
  tk.DrawRectEx(&ex.dc, CRect(2, 3, 30, 25), kTestDown, PS_SOLID, 1);
  // The right and bottom of the CRect are drawn too, so 2 to 30 makes 29 columns and 3 to 25 makes
  // 23 rows.
  EXPECT_EQ(ex.Ink(kTestBack), QRect(2, 3, 29, 23));
}

TEST_F(Toolkit, CheckAndLabelBoxes) {
  Canvas c(40, 20, qRgb(255, 255, 255));
  tk.DrawCheckBox(&c.dc, 2, 3, FALSE);
  // The box is 11 x 11, from (2, 3) to (12, 13). The canvas is white so that the scheme background
  // filled inside it can be told from untouched pixels.
  EXPECT_EQ(c.At(2, 3), kTestText);
  EXPECT_EQ(c.At(12, 13), kTestText);
  EXPECT_EQ(c.At(13, 13), RGB(255, 255, 255));
  EXPECT_EQ(c.At(7, 8), kTestBack);
  // The last argument greys the box: frame and tick both turn to mid grey.
  tk.DrawCheckBox(&c.dc, 20, 3, TRUE, TRUE);
  EXPECT_EQ(c.At(20, 3), RGB(128, 128, 128));
  EXPECT_EQ(c.At(24, 9), RGB(128, 128, 128));   // the tick's low point
  // White is a new DC's background colour, so filling the box has not left another one behind.
  EXPECT_EQ(c.dc.GetBkColor(), RGB(255, 255, 255));

  Canvas l(60, 30, qRgb(255, 255, 255));
  l.dc.SetBkMode(TRANSPARENT);
  CFont* old = tk.SelectFont(&l.dc, 1);
  CPen pen(PS_SOLID, 1, kTestLevel);
  CPen* oldPen = l.dc.SelectObject(&pen);
  // The frame takes the pen selected in the DC and the fill takes the brush index. Here right and
  // bottom are exclusive, so the frame ends at (49, 24).
  tk.DrawLabelBox(&l.dc, CRect(2, 2, 50, 25), "12", 4);
  EXPECT_EQ(l.At(2, 2), kTestLevel);
  EXPECT_EQ(l.At(49, 24), kTestLevel);
  EXPECT_EQ(l.At(48, 23), kTestDown);
  int textPixels = 0;
  for (int y = 2; y < 25; ++y)
    for (int x = 3; x < 30; ++x) textPixels += GetRValue(l.At(x, y)) > 0;   // white on blue
  EXPECT_GT(textPixels, 0);
  l.dc.SelectObject(oldPen);
  tk.RestoreFont(&l.dc, old);
}

TEST_F(Toolkit, PensAndBrushesFollowTheSchemeAndThePalette) {
  // Pen numbers and scheme numbers are not the same: pen 10 takes scheme colour 12, and pen 18
  // takes 22. From 21 on the colours are a fixed palette, written as COLORREF with red in the low
  // byte, so 0x0000A8 is a dark red.
  const struct { int pen; COLORREF colour; } pens[] = {
      {0, GetSchemeColor(1)}, {2, kTestText}, {3, kTestUp}, {4, GetSchemeColor(4)},
      {6, kTestDown}, {7, kTestLevel}, {8, RGB(255, 255, 0)}, {10, GetSchemeColor(12)},
      {14, GetSchemeColor(16)}, {15, kTestUp}, {16, kTestDown}, {17, kTestLevel},
      {18, GetSchemeColor(22)}, {21, 0x0000A8}, {22, 0xA80000}, {26, 0xA800A8}, {37, 0xFFFF00}};
  for (const auto& p : pens) {
    EXPECT_EQ(tk.GetPenColor(p.pen), p.colour) << p.pen;
    LOGPEN lp{};
    ASSERT_NE(tk.GetPen(p.pen), nullptr) << p.pen;
    // Reads the colour from the pen itself, so the colour table and the object built from it
    // cannot drift apart unseen.
    tk.GetPen(p.pen)->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, p.colour) << p.pen;
  }
  const struct { int brush; COLORREF colour; } brushes[] = {
      {0, kTestUp}, {1, GetSchemeColor(4)}, {2, kTestUp}, {3, kTestLevel}, {4, kTestDown},
      {5, GetSchemeColor(10)}, {6, kTestBack}, {7, 0x808080}, {8, 0x0000FF}, {9, 0x008000},
      {10, RGB(18, 18, 18)}, {13, RGB(255, 255, 0)}, {16, RGB(48, 48, 48)}, {17, 0x0000A8},
      {33, 0xFFFF00}};
  for (const auto& b : brushes) {
    EXPECT_EQ(tk.GetBrushColor(b.brush), b.colour) << b.brush;
    LOGBRUSH lb{};
    ASSERT_NE(tk.GetBrush(b.brush), nullptr) << b.brush;
    tk.GetBrush(b.brush)->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, b.colour) << b.brush;
  }

  // A light background: brush 10 darkened, the grey brush light.
  UseTestScheme(RGB(250, 250, 250));
  UserSettings.BoldFXTLine = 1;
  UserSettings.BoldZSTLine = 1;
  // Pens and brushes keep the colours they were built with, so the changed scheme and line widths
  // take effect here.
  tk.CreateSchemeObjects();
  EXPECT_EQ(tk.GetBrushColor(10), CDrawModule::DarkenColor(18, RGB(250, 250, 250)));
  // 250 loses 250 * 18 / 255, about 17.6, rounded to 18.
  EXPECT_EQ(tk.GetBrushColor(10), RGB(232, 232, 232));
  EXPECT_EQ(tk.GetBrushColor(16), RGB(208, 208, 208));
  for (int n : {0, 3, 5, 7, 8, 10}) {
    LOGPEN lp{};
    tk.GetPen(n)->GetLogPen(&lp);
    // With both bold settings on, pens 3, 5, 7 and 10 are 2 wide, while 0 and 8 stay at 1.
    EXPECT_EQ(lp.lopnWidth.x, (n >= 3 && n <= 7) || n == 10 ? 2 : 1) << n;
  }
}

TEST_F(Toolkit, SelectingByIndexAndRelease) {
  Canvas c(10, 10);
  CPen* first = tk.SelectPen(&c.dc, 3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(c.dc.GetCurrentPen(), tk.GetPen(3));
  // Selecting returns the pen that was in the DC, here pen 3. To get back to the start, the value
  // from the first call has to be kept.
  CPen* second = tk.SelectPen(&c.dc, 6);
  EXPECT_EQ(second, tk.GetPen(3));
  tk.RestorePen(&c.dc, first);
  EXPECT_EQ(c.dc.GetCurrentPen(), first);
  CBrush* b = tk.SelectBrush(&c.dc, 6);
  EXPECT_EQ(c.dc.GetCurrentBrush(), tk.GetBrush(6));
  tk.RestoreBrush(&c.dc, b);
  // Below the range, just past it and far past it: nothing is selected and the result is null.
  for (int bad : {-1, kToolkitPenNum, 1000}) {
    EXPECT_EQ(tk.SelectPen(&c.dc, bad), nullptr);
    // An index above the font count is lowered to the count itself, the first one past the last
    // font.
    EXPECT_EQ(tk.SelectFont(&c.dc, bad < kToolkitFontNum ? bad : kToolkitFontNum), nullptr);
    EXPECT_EQ(tk.SelectBrush(&c.dc, bad), nullptr);
  }
  EXPECT_EQ(c.dc.GetCurrentPen(), first);
  // The restore calls accept the null that a failed select returned, so callers need no test of
  // their own.
  tk.RestorePen(&c.dc, nullptr);
  tk.RestoreFont(nullptr, nullptr);
  EXPECT_EQ(tk.SelectPen(nullptr, 0), nullptr);

  EXPECT_TRUE(tk.HasSchemeObjects());
  // Removes what CreateSchemeObjects built: pens up to 20, brushes up to 16, and the fonts. Later
  // numbers belong to the fixed palette and remain.
  tk.DeleteSchemeObjects();
  EXPECT_FALSE(tk.HasSchemeObjects());
  EXPECT_EQ(tk.GetPen(20), nullptr);
  EXPECT_EQ(tk.GetBrush(16), nullptr);
  EXPECT_EQ(tk.GetFont(0), nullptr);
  EXPECT_NE(tk.GetPen(21), nullptr);     // the palette stays with the object
  EXPECT_NE(tk.GetBrush(17), nullptr);
  Canvas d(10, 10);
  tk.FillBar(&d.dc, 0, 0, 5, 5, 0);      // nothing built: nothing drawn
  EXPECT_TRUE(d.Ink(kTestBack).isEmpty());
  tk.CreateSchemeObjects();
  EXPECT_NE(tk.GetPen(20), nullptr);
}

TEST_F(Toolkit, FontsComeFromTheNineRoles) {
  // Several fonts share a role and differ in weight: 0 and 7 are both System 16, but 7 is bold
  // although the roles ask for 400.
  const struct { int font; const char* face; int height; int weight; } fonts[] = {
      {0, "System", 16, 400}, {1, "Arial", 15, 400}, {2, kMingLiU, 14, 400},
      {5, kMingLiU, 14, 400}, {7, "System", 16, 700}, {8, "微软雅黑", -16, 400},
      {9, "微软雅黑", -18, 400}, {11, "Arial", 15, 400}, {14, "微软雅黑", -18, 700}};
  for (const auto& f : fonts) {
    LOGFONT lf{};
    ASSERT_NE(tk.GetFont(f.font), nullptr) << f.font;
    tk.GetFont(f.font)->GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, f.face) << f.font;
    EXPECT_EQ(lf.lfHeight, f.height) << f.font;
    EXPECT_EQ(lf.lfWeight, f.weight) << f.font;
  }
  for (int n = 0; n < kToolkitFontNum; ++n) EXPECT_GT(tk.GetFontHeight(n), 0) << n;
  // Negative sizes are character heights, positive ones cells not taller than the size.
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  for (int n : {8, 9, 0, 1, 2}) {
    CFont* old = tk.SelectFont(&dc, n);
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm)) << n;
    // The character height is the cell height less the internal leading, which is what a negative
    // size sets: -16 must give 16.
    const int em = int(tm.tmHeight - tm.tmInternalLeading);
    // Fonts 0, 1 and 2 have positive sizes, so the whole cell has to fit within 16, 15 or 14.
    const int cellLimit = n == 0 ? 16 : (n == 1 ? 15 : 14);
    if (n == 8 || n == 9) {
      EXPECT_EQ(em, n == 8 ? 16 : 18) << n;
    } else {
      EXPECT_LE(int(tm.tmHeight), cellLimit) << n;
    }
    tk.RestoreFont(&dc, old);
  }
  EXPECT_EQ(tk.GetFontHeight(99), 0);

  // A changed role takes effect on the rebuild.
  std::snprintf(UserSettings.FONTNAME[1], sizeof UserSettings.FONTNAME[1], "Courier New");
  UserSettings.FONTSIZE[1] = -20;
  // Only the fonts are built again; the changed role had no effect until now.
  tk.RebuildFonts();
  LOGFONT lf{};
  tk.GetFont(1)->GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "Courier New");
  EXPECT_EQ(lf.lfHeight, -20);
}

TEST_F(Toolkit, FaceMapIsASetting) {
  const std::string tmpl = MakeTestRoot("fontmap");
  ASSERT_FALSE(tmpl.empty());
  std::string os = std::string(tmpl) + "/fontmap.ini";
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. One key is in capitals with blanks around the equals sign, and it must still match
  // "System".
  std::ofstream(os, std::ios::binary)
      << "[FontMap]\r\n" << U8(u8"細明體=DejaVu Sans\r\n") << "SYSTEM = DejaVu Serif\r\n"
      << U8(u8"微软雅黑=文泉驛微米黑\r\n");
  // Profile files are cached, so the cache is emptied to make the new file be read.
  QelFlushProfileCache();
  std::string path = QelSystemPath(os);
  ASSERT_TRUE(LoadFontFaceMap(path.c_str()));
  EXPECT_EQ(MapFontFace(kMingLiU), "DejaVu Sans");
  EXPECT_EQ(MapFontFace("System"), "DejaVu Serif");
  // The file is UTF-8, while the mapped family comes back in Big5.
  EXPECT_EQ(MapFontFace("微软雅黑"), QelFromUtf8(U8(u8"文泉驛微米黑"), CP_BIG5));
  EXPECT_EQ(MapFontFace("Arial"), "Arial");   // not in the map: the layer's table decides
  // Faces are mapped when the fonts are created, so the fixture's fonts still have the old names
  // until this call.
  tk.CreateSchemeObjects();
  LOGFONT lf{};
  tk.GetFont(2)->GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans");
  tk.GetFont(0)->GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "DejaVu Serif");

  SetFontFaceMapping("System", "");   // an empty family removes the entry
  EXPECT_EQ(MapFontFace("System"), "System");
  std::filesystem::remove_all(tmpl);
  // With the file gone the load fails and also empties the map: the entry for kMingLiU no longer
  // applies.
  EXPECT_FALSE(LoadFontFaceMap(path.c_str()));
  EXPECT_EQ(MapFontFace(kMingLiU), kMingLiU);
}

TEST_F(Toolkit, BackgroundDependentColours) {
  // Dark means that each of the three channels is below 100; a single one at 100 makes the colour
  // light.
  const struct { COLORREF c; BOOL dark; } cases[] = {
      {RGB(99, 99, 99), TRUE}, {RGB(100, 0, 0), FALSE}, {RGB(0, 100, 0), FALSE},
      {RGB(0, 0, 100), FALSE}, {RGB(0, 0, 0), TRUE}, {RGB(255, 255, 255), FALSE}};
  for (const auto& c : cases) EXPECT_EQ(IsDarkColor(c.c), c.dark) << std::hex << c.c;

  // No rebuild is needed here: these colours are worked out from the current scheme when asked
  // for.
  UseTestScheme(RGB(10, 10, 10));
  EXPECT_TRUE(tk.IsDarkBack());
  EXPECT_EQ(tk.GetGrayLineColor(), RGB(48, 48, 48));
  EXPECT_EQ(tk.GetAccentColorA(), RGB(192, 0, 192));
  EXPECT_EQ(tk.GetAccentColorC(), RGB(61, 147, 219));
  EXPECT_EQ(tk.GetUpDownTintColor(TRUE), RGB(35, 5, 5));
  EXPECT_EQ(tk.GetUpDownTintColor(FALSE), RGB(5, 35, 5));
  // Text colour XOR background, so drawing with it by XOR on the background shows the text colour.
  EXPECT_EQ(tk.GetXorPenColor(), (kTestText ^ RGB(10, 10, 10)));
  UseTestScheme(RGB(252, 252, 252));
  EXPECT_FALSE(tk.IsDarkBack());
  EXPECT_EQ(tk.GetGrayLineColor(), RGB(208, 208, 208));
  // In COLORREF order this is red 0, green 0x79, blue 0xD5.
  EXPECT_EQ(tk.GetAccentColorA(), COLORREF(0xD57900));
  EXPECT_EQ(tk.GetAccentColorC(), RGB(50, 150, 55));
  EXPECT_EQ(tk.GetUpDownTintColor(TRUE), RGB(255, 220, 220));
  EXPECT_EQ(tk.GetUpDownTintColor(FALSE), RGB(190, 220, 190));
  EXPECT_EQ(tk.GetRoleColor(kColorTreeBack), GetSchemeColor(35));
}

TEST_F(Toolkit, UpDownTextTakesTheKindsColour) {
  // The kind alone picks the colour; the number drawn is the same in each case.
  const struct { int kind; COLORREF colour; } cases[] = {
      {0, kTestUp}, {1, kTestDown}, {2, RGB(255, 255, 0)}};
  for (const auto& c : cases) {
    Canvas canvas(120, 30);
    canvas.dc.SetBkMode(TRANSPARENT);
    CFont* old = tk.SelectFont(&canvas.dc, 0);
    tk.DrawUpDownText(&canvas.dc, 2, 2, c.kind, 100, 12.5);
    ExpectInkOfColour(canvas, c.colour, "kind");
    tk.RestoreFont(&canvas.dc, old);
  }
}

TEST_F(Toolkit, CirclesAndCrosses) {
  Canvas c(40, 40);
  CPen pen(PS_SOLID, 1, kTestUp);
  CPen* old = c.dc.SelectObject(&pen);
  tk.DrawCircle(&c.dc, 20, 20, kTestDown, 5);
  EXPECT_EQ(c.At(20, 20), kTestDown);
  QRect ink = c.Ink(kTestBack);
  // Centre 20 and radius 5 give 15 and 25; one pixel of slack allows for rounding in the ellipse.
  EXPECT_NEAR(ink.left(), 15, 1);
  EXPECT_NEAR(ink.right(), 25, 1);
  Canvas x(20, 20);
  x.dc.SelectObject(&pen);
  tk.DrawCross(&x.dc, 10, 10, 3);
  // 10 - 3 to 10 + 3 is 7 pixels each way. A GDI line leaves out its last pixel, so both ends of
  // the diagonal are checked below.
  EXPECT_EQ(x.Ink(kTestBack), QRect(7, 7, 7, 7));
  EXPECT_EQ(x.At(7, 13), kTestUp);
  EXPECT_EQ(x.At(13, 7), kTestUp);
  x.dc.SelectObject(old);
  c.dc.SelectObject(old);
}

}  // namespace
