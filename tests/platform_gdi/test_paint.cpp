// Painting rendered to images, checked pixel by pixel: colours, line ends, shape boxes, fills,
// raster operations (XOR twice restores), styled pens, clipping, origins, memory DCs and BitBlt.
#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace {

// Opaque white in Qt's alpha, red, green, blue order. The alpha byte has to be full, because some
// tests compare it directly with what QImage::pixel returns.
constexpr QRgb kWhite = 0xFFFFFFFFu;

// Ties an image to a DC for the length of a scope. The DC works on the address of img, so a Canvas
// has to stay where it was built. At, Count and Box read the image itself and not the DC, which
// keeps the checks independent of clip, origins and GetPixel.
struct Canvas {
  Canvas(int w, int h, QRgb bg = kWhite) : img(w, h, QImage::Format_RGB32) {
    img.fill(bg);
    dc.QelAttachImage(&img, QRect());
  }
  // Lets go of the image while both members still exist. Since img is declared before dc, it's
  // also destroyed after it.
  ~Canvas() { dc.QelDetachImage(); }
  // The image is replaced only while no DC paints on it.
  void Reset(const QImage& content) {
    dc.QelDetachImage();
    // A deep copy, so later painting can't reach the saved picture and the same one can be put
    // back several times.
    img = content.copy();
    dc.QelAttachImage(&img, QRect());
  }
  // Takes device pixels and gives a COLORREF, with red in the low byte, so results compare
  // directly with RGB(). Alpha is dropped.
  COLORREF At(int x, int y) const {
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += At(x, y) == c;
    return n;
  }
  // Grows a rectangle over the matching pixels; it stays empty if there are none. A box can't show
  // holes or gaps, so tests that care about them use Count as well.
  QRect Box(COLORREF c) const {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (At(x, y) == c) r |= QRect(x, y, 1, 1);
    return r;
  }
  QImage img;
  CDC dc;
};

// The same conversion as At, for pixels taken from a saved copy of an image.
COLORREF Ref(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

// A background where every pixel differs, so raster operations show on each.
void Pattern(QImage& img) {
  // 7 and 13 are odd, so red doesn't repeat within 256 columns nor green within 256 rows. Images
  // up to 256 by 256 therefore have no two equal pixels; a larger one could.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x * y) & 255));
}

}  // namespace

TEST(Paint, ColourRefIsBlueGreenRed) {
  Canvas c(10, 10);
  c.dc.FillSolidRect(0, 0, 5, 5, 0x00563412);   // RGB(0x12, 0x34, 0x56)
  EXPECT_EQ(c.img.pixel(1, 1), qRgb(0x12, 0x34, 0x56));
  EXPECT_EQ(c.dc.GetPixel(1, 1), COLORREF(0x00563412));
  CPen red(PS_SOLID, 1, 0x000000FF);
  c.dc.SelectObject(&red);
  c.dc.MoveTo(0, 8);
  c.dc.LineTo(9, 8);
  EXPECT_EQ(c.img.pixel(4, 8), qRgb(255, 0, 0));
  // FillSolidRect leaves the background colour at its colour, as the class library's does.
  EXPECT_EQ(c.dc.GetBkColor(), COLORREF(0x00563412));
}

TEST(Paint, LineToLeavesOutItsEndPoint) {
  struct Case { int x0, y0, x1, y1; };
  // Level, upright, shallow, steep and one-step diagonal lines, the longer ones in both
  // directions, since stepping depends on the longer axis and on the sign.
  const Case cases[] = {{2, 5, 12, 5}, {12, 7, 2, 7}, {5, 1, 5, 11}, {6, 11, 6, 1},
                        {1, 1, 11, 6}, {11, 6, 1, 1}, {3, 14, 7, 2}, {7, 2, 3, 14}, {0, 0, 1, 1}};
  for (const Case& k : cases) {
    Canvas c(16, 16);
    c.dc.MoveTo(k.x0, k.y0);
    EXPECT_TRUE(c.dc.LineTo(k.x1, k.y1));
    SCOPED_TRACE(testing::Message() << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1);
    EXPECT_EQ(c.At(k.x0, k.y0), RGB(0, 0, 0));
    EXPECT_EQ(c.At(k.x1, k.y1), RGB(255, 255, 255));
    // One pixel is painted for each step along the longer axis: (1,1) to (11,6) takes max(10, 5) =
    // 10, with the start counted and the end not.
    int n = std::max(std::abs(k.x1 - k.x0), std::abs(k.y1 - k.y0));
    EXPECT_EQ(c.Count(RGB(0, 0, 0)), n);
    // The position moves to the unpainted end, so that a following LineTo paints that pixel as its
    // start.
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(k.x1, k.y1));
  }
}

TEST(Paint, LevelAndUprightLinesStopAtTheClip) {
  // Lines running out of the clip box (4..11 both ways) in each direction; the start point is
  // drawn, the end point left out.
  struct Case { int x0, y0, x1, y1, pixels; };
  // The last number is the count of visible pixels. A line through the whole box shows 8. From 0
  // to 8 it shows columns 4..7, because the end at 8 is left out; from 8 to 0 it shows 8 down to
  // 4, because the start is painted. The last line runs above the box and shows none.
  const Case cases[] = {{0, 6, 20, 6, 8}, {20, 7, -3, 7, 8}, {5, -10, 5, 30, 8}, {6, 30, 6, -1, 8},
                        {0, 8, 8, 8, 4}, {8, 9, 0, 9, 5}, {9, 0, 9, 8, 4}, {10, 8, 10, 0, 5},
                        {-9, 2, 30, 2, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1);
    Canvas c(16, 16);
    c.dc.IntersectClipRect(4, 4, 12, 12);
    c.dc.MoveTo(k.x0, k.y0);
    c.dc.LineTo(k.x1, k.y1);
    EXPECT_EQ(c.Count(RGB(0, 0, 0)), k.pixels);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (c.At(x, y) == RGB(0, 0, 0)) {
          EXPECT_TRUE(x >= 4 && x < 12 && y >= 4 && y < 12) << x << "," << y;
          // Clipping may shorten the line but must not shift it off its own row or column.
          EXPECT_TRUE(k.y0 == k.y1 ? y == k.y0 : x == k.x0) << x << "," << y;
        }
  }
}

TEST(Paint, LinePixelsRoundToTheNearestRowHalvesTowardTheStart) {
  Canvas c(8, 8);
  c.dc.MoveTo(0, 0);
  c.dc.LineTo(4, 2);   // rows 0, 0.5, 1, 1.5
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.At(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.At(2, 1), RGB(0, 0, 0));
  EXPECT_EQ(c.At(3, 1), RGB(0, 0, 0));
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 4);
  // Drawn back the other way the same rule starts from the other end.
  Canvas d(8, 8);
  d.dc.MoveTo(4, 2);
  // Column 3 lies at row 1.5 and now goes to row 2; column 1 lies at 0.5 and goes to row 1. The
  // two directions cover different pixels, so a line drawn with XOR has to be removed in the
  // direction it was drawn.
  d.dc.LineTo(0, 0);
  EXPECT_EQ(d.At(4, 2), RGB(0, 0, 0));
  EXPECT_EQ(d.At(3, 2), RGB(0, 0, 0));
  EXPECT_EQ(d.At(2, 1), RGB(0, 0, 0));
  EXPECT_EQ(d.At(1, 1), RGB(0, 0, 0));
}

TEST(Paint, FarAwayLinesAreClippedNotWalked) {
  // The endpoints lie far outside: only the visible steps are computed, on the same pixels.
  Canvas c(64, 64);
  // The coordinates fit in an int, but their difference of 4,000,000,000 doesn't, so the expected
  // values are worked out in wider types.
  const long long ax = -2000000000LL, ay = -1000000000LL, bx = 2000000000LL, by = 1000000031LL;
  c.dc.MoveTo(int(ax), int(ay));
  c.dc.LineTo(int(bx), int(by));
  long long n = bx - ax, m = by - ay;
  int expected = 0;
  for (int x = 0; x < 64; ++x) {
    // The number of steps from the start point to this column, not the column itself.
    __int128 i = x - ax;
    // Rounds to the nearest row, and n - 1 in place of n keeps an exact half on the row nearer the
    // start. For n = 4, m = 2 the steps 1, 2, 3 give 7/8, 11/8, 15/8, so rows 0, 1, 1. Here column
    // 0 lies at exactly 15.5 and lands on row 15. The doubled product reaches about 8e18, close to
    // the 64-bit limit, hence 128 bits.
    long long y = ay + (long long)(((__int128)(n - 1) + 2 * (__int128)m * i) / (2 * (__int128)n));
    if (y >= 0 && y < 64) {
      ++expected;
      EXPECT_EQ(c.At(x, int(y)), RGB(0, 0, 0)) << x;
    }
  }
  // Together with the loop this rules out stray pixels: the black ones are exactly the expected
  // ones.
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), expected);
  // A huge gradient is built only where it shows.
  TRIVERTEX v[2] = {{-1000000000, 0, 0, 0, 0, 0}, {1000000000, 64, 0xFF00, 0xFF00, 0xFF00, 0}};
  GRADIENT_RECT g{0, 1};
  EXPECT_TRUE(c.dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_H));
  // Column 10 is barely past the middle of the 2,000,000,000 columns, and half of 255 is cut from
  // 127.5 to 127.
  EXPECT_EQ(c.At(10, 10), RGB(127, 127, 127));
}

TEST(Paint, PolylineLeavesOutOnlyTheLastPoint) {
  Canvas c(20, 20);
  POINT pts[] = {{2, 2}, {10, 2}, {10, 10}, {2, 10}};
  c.dc.Polyline(pts, 4);
  EXPECT_EQ(c.At(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(c.At(10, 2), RGB(0, 0, 0));
  EXPECT_EQ(c.At(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(c.At(2, 10), RGB(255, 255, 255));
  // Three segments of 8 steps. A corner is left out by the segment that ends there and painted by
  // the one that starts there, so none is painted twice or missed.
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 24);
}

TEST(Paint, RectangleAndEllipseKeepInsideTheirBox) {
  Canvas c(20, 20);
  CBrush grey(RGB(128, 128, 128));
  c.dc.SelectObject(&grey);
  c.dc.Rectangle(2, 3, 9, 8);
  // A QRect made from two points includes both of them, so the right and bottom values are one
  // less than those given to Rectangle.
  EXPECT_EQ(c.Box(RGB(0, 0, 0)), QRect(QPoint(2, 3), QPoint(8, 7)));   // outline [2,8] x [3,7]
  EXPECT_EQ(c.Box(RGB(128, 128, 128)), QRect(QPoint(3, 4), QPoint(7, 6)));
  // The box is 7 wide and 5 high: two full rows of 7, and two sides of the 3 rows between them.
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 2 * 7 + 2 * 3);

  // Without a pen the brush covers one pixel less on the right and bottom.
  Canvas n(20, 20);
  n.dc.SelectStockObject(NULL_PEN);
  n.dc.SelectStockObject(BLACK_BRUSH);
  n.dc.Rectangle(2, 3, 9, 8);
  EXPECT_EQ(n.Box(RGB(0, 0, 0)), QRect(QPoint(2, 3), QPoint(7, 6)));

  Canvas e(30, 30);
  e.dc.SelectStockObject(NULL_BRUSH);
  e.dc.Ellipse(4, 5, 24, 17);
  QRect box = e.Box(RGB(0, 0, 0));
  // The curve has to touch all four sides of the box, with column 24 and row 17 left out.
  EXPECT_EQ(box, QRect(QPoint(4, 5), QPoint(23, 16)));

  Canvas rr(30, 30);
  rr.dc.SelectStockObject(NULL_BRUSH);
  rr.dc.RoundRect(3, 4, 25, 20, 8, 8);
  EXPECT_EQ(rr.Box(RGB(0, 0, 0)), QRect(QPoint(3, 4), QPoint(24, 19)));
  EXPECT_EQ(rr.At(3, 4), RGB(255, 255, 255));   // the corner is rounded off
}

TEST(Paint, HatchedBrushesUseTheBackgroundModeAndColour) {
  CBrush hatch(HS_HORIZONTAL, RGB(0, 0, 255));
  CRect r(0, 0, 16, 16);
  Canvas o(16, 16);
  o.dc.SetBkColor(RGB(255, 0, 0));
  o.dc.FillRect(&r, &hatch);
  EXPECT_GT(o.Count(RGB(0, 0, 255)), 0);
  // The two colours add up to 16 * 16, so no pixel kept the white canvas: in the default opaque
  // mode the gaps take the background colour.
  EXPECT_EQ(o.Count(RGB(0, 0, 255)) + o.Count(RGB(255, 0, 0)), 256);
  Canvas t(16, 16);
  // Now the gaps keep the canvas, while the number of line pixels must stay the same.
  t.dc.SetBkMode(TRANSPARENT);
  t.dc.FillRect(&r, &hatch);
  EXPECT_EQ(t.Count(RGB(0, 0, 255)), o.Count(RGB(0, 0, 255)));
  EXPECT_EQ(t.Count(RGB(255, 255, 255)), 256 - o.Count(RGB(0, 0, 255)));
}

TEST(Paint, FillsAreHalfOpenAndIgnoreRop2) {
  Canvas c(10, 10, qRgb(10, 20, 30));
  c.dc.SetROP2(R2_XORPEN);   // fills are transfers: not affected
  CRect r(1, 2, 4, 5);
  CBrush b(RGB(200, 0, 0));
  c.dc.FillRect(&r, &b);
  // This QRect is position and size: columns 1..3 and rows 2..4.
  EXPECT_EQ(c.Box(RGB(200, 0, 0)), QRect(1, 2, 3, 3));
  c.dc.FillSolidRect(CRect(5, 5, 7, 6), RGB(0, 200, 0));
  EXPECT_EQ(c.Box(RGB(0, 200, 0)), QRect(5, 5, 2, 1));
  Canvas f(10, 10);
  CBrush blue(RGB(0, 0, 255));
  CRect fr(1, 1, 6, 5);
  f.dc.FrameRect(&fr, &blue);
  // The frame is one pixel thick inside a box 5 wide and 4 high: two rows of 5 and two sides of 2.
  EXPECT_EQ(f.Count(RGB(0, 0, 255)), 2 * 5 + 2 * 2);
  EXPECT_EQ(f.At(3, 3), RGB(255, 255, 255));
}

TEST(Paint, XorDrawingTwiceRestoresTheBackground) {
  for (int mode : {R2_XORPEN, R2_NOTXORPEN}) {
    Canvas c(120, 90);
    Pattern(c.img);
    const QImage before = c.img.copy();
    CPen pen(PS_SOLID, 1, RGB(0x55, 0xAA, 0x0F));
    CPen dotted(PS_DOT, 1, RGB(0xF0, 0x0F, 0x33));
    c.dc.SetROP2(mode);
    c.dc.SelectStockObject(NULL_BRUSH);
    // Both passes must run the same strokes in the same direction, or the second would touch other
    // pixels than the first. The solid pen is selected at the top because the previous pass ends
    // with the dotted one.
    auto draw = [&] {
      c.dc.SelectObject(&pen);
      c.dc.MoveTo(0, 40); c.dc.LineTo(120, 40);      // crosshair
      c.dc.MoveTo(60, 0); c.dc.LineTo(60, 90);
      c.dc.Rectangle(10, 10, 50, 30);                // rubber band
      POINT pts[] = {{5, 80}, {30, 55}, {70, 85}, {110, 50}, {100, 10}};
      c.dc.Polyline(pts, 5);
      c.dc.SelectObject(&dotted);
      c.dc.MoveTo(0, 70); c.dc.LineTo(119, 5);
    };
    draw();
    // Without this check, drawing that did nothing at all would also pass as restored.
    EXPECT_NE(c.img, before);
    EXPECT_NE(c.At(60, 40), c.At(61, 41));
    draw();
    EXPECT_EQ(c.img, before) << "mode " << mode;
  }
}

TEST(Paint, Rop2ModesOnLinesAndOnShapesAgree) {
  const COLORREF d = RGB(0x3C, 0x5A, 0xC3), p = RGB(0x0F, 0xF0, 0x66);
  // Works out the result from the mode number alone. The modes run from 1, and mode - 1 is a
  // four-bit truth table: bit k is the result where the pen bit is k >> 1 and the destination bit
  // is k & 1. R2_XORPEN is 7, so the code is 6, bits 1 and 2 are set, and the result is (~P & D) |
  // (P & ~D).
  auto expect = [](int mode, uint32_t P, uint32_t D) -> uint32_t {
    uint32_t r = 0;
    unsigned code = unsigned(mode - 1);
    for (unsigned k = 0; k < 4; ++k)
      if ((code >> k) & 1) r |= ((k & 2) ? P : ~P) & ((k & 1) ? D : ~D);
    // The complements also set the top byte, which is zero in a COLORREF.
    return r & 0xFFFFFF;
  };
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    Canvas c(20, 20, qRgb(GetRValue(d), GetGValue(d), GetBValue(d)));
    CPen pen(PS_SOLID, 1, p);
    CBrush brush(p);
    c.dc.SelectObject(&pen);
    c.dc.SelectObject(&brush);
    c.dc.SetROP2(mode);
    c.dc.MoveTo(0, 1);
    c.dc.LineTo(10, 1);                 // the layer's own line path
    c.dc.Rectangle(2, 5, 12, 15);       // the painter's raster modes
    COLORREF want = expect(mode, p, d);
    EXPECT_EQ(c.At(4, 1), want) << "line, mode " << mode;
    EXPECT_EQ(c.At(6, 10), want) << "brush, mode " << mode;
    // Pen and brush have the same colour, so this catches a fill that runs under the outline: with
    // XOR the pixel would be mixed twice and show the background again.
    EXPECT_EQ(c.At(2, 10), want) << "outline, mode " << mode;
  }
}

TEST(Paint, StyledPens) {
  Canvas c(40, 6);
  CPen dot(PS_DOT, 1, RGB(0, 0, 0));
  c.dc.SelectObject(&dot);
  c.dc.SetBkColor(RGB(255, 0, 0));
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.MoveTo(0, 1);
  c.dc.LineTo(12, 1);
  // The pattern repeats every 6 pixels, 3 drawn and 3 left: columns 0..2 and 6..8 are black.
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(c.At(x, 1), (x % 6) < 3 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x;
  c.dc.SetBkMode(OPAQUE);               // the gaps take the background colour
  c.dc.MoveTo(0, 3);
  c.dc.LineTo(12, 3);
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(c.At(x, 3), (x % 6) < 3 ? RGB(0, 0, 0) : RGB(255, 0, 0)) << x;

  // A line starting outside keeps its pattern: step 5 is a gap, step 6 starts the next dot.
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.MoveTo(-5, 5);
  c.dc.LineTo(10, 5);
  EXPECT_EQ(c.At(0, 5), RGB(255, 255, 255));
  EXPECT_EQ(c.At(1, 5), RGB(0, 0, 0));
  // Column 3 is step 8, the last pixel of the dot; column 4 is step 9, where the next gap starts.
  EXPECT_EQ(c.At(3, 5), RGB(0, 0, 0));
  EXPECT_EQ(c.At(4, 5), RGB(255, 255, 255));

  // A dashed pen wider than one pixel draws solid; a wide pen covers its width.
  Canvas w(30, 12);
  CPen wide(PS_DASH, 3, RGB(0, 0, 255));
  w.dc.SelectObject(&wide);
  w.dc.MoveTo(5, 5);
  w.dc.LineTo(25, 5);
  // The loop stays clear of both ends, so the shape of the line's caps isn't pinned down.
  for (int x = 6; x < 24; ++x) EXPECT_EQ(w.At(x, 5), RGB(0, 0, 255)) << x;
  EXPECT_EQ(w.At(15, 4), RGB(0, 0, 255));
  EXPECT_EQ(w.At(15, 6), RGB(0, 0, 255));
  // Three pixels around row 5 are rows 4..6. Rows 2 and 8 must stay white; rows 3 and 7 are left
  // unchecked.
  EXPECT_EQ(w.At(15, 2), RGB(255, 255, 255));
  EXPECT_EQ(w.At(15, 8), RGB(255, 255, 255));
}

TEST(Paint, SetPixelAndClipping) {
  Canvas c(30, 30);
  EXPECT_EQ(c.dc.SetPixel(3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(c.At(3, 4), RGB(1, 2, 3));
  EXPECT_EQ(c.dc.GetPixel(3, 4), RGB(1, 2, 3));
  // Column 40 is outside the 30-pixel image. A point inside the image but outside the clip gets
  // the same answer further down.
  EXPECT_EQ(c.dc.SetPixel(40, 4, RGB(1, 2, 3)), CLR_INVALID);

  EXPECT_EQ(c.dc.IntersectClipRect(10, 10, 20, 20), SIMPLEREGION);
  EXPECT_EQ(c.dc.ExcludeClipRect(12, 12, 14, 14), COMPLEXREGION);
  c.dc.FillSolidRect(0, 0, 30, 30, RGB(0, 0, 0));
  EXPECT_EQ(c.Box(RGB(0, 0, 0)), QRect(10, 10, 10, 10));
  // The box alone would look the same without the hole, so the count shows that the excluded 2 by
  // 2 pixels stayed white.
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 100 - 4);
  EXPECT_EQ(c.At(12, 12), RGB(255, 255, 255));
  EXPECT_EQ(c.dc.SetPixel(5, 5, RGB(9, 9, 9)), CLR_INVALID);
  EXPECT_FALSE(c.dc.PtVisible(12, 13));
  EXPECT_TRUE(c.dc.PtVisible(11, 11));
  CRect box;
  EXPECT_EQ(c.dc.GetClipBox(&box), COMPLEXREGION);
  // The clip box is the bounding rectangle, so the hole only shows in the COMPLEXREGION result.
  EXPECT_EQ(box, CRect(10, 10, 20, 20));
  // Lines are clipped with the same region on the layer's complex-clip path.
  c.dc.SelectStockObject(WHITE_PEN);
  c.dc.MoveTo(0, 15);
  c.dc.LineTo(30, 15);
  EXPECT_EQ(c.At(15, 15), RGB(255, 255, 255));
  EXPECT_EQ(c.At(13, 13), RGB(255, 255, 255));

  // A null region removes the clip, so the corner outside the old 10..20 box can be painted again.
  c.dc.SelectClipRgn(nullptr);
  c.dc.FillSolidRect(0, 0, 2, 2, RGB(0, 0, 255));
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));

  CRgn rgn;
  rgn.CreateRectRgn(25, 25, 28, 28);
  EXPECT_EQ(c.dc.SelectClipRgn(&rgn), SIMPLEREGION);
  c.dc.FillSolidRect(0, 0, 30, 30, RGB(0, 255, 0));
  // The fill covers the whole canvas, so the green box is the new clip itself.
  EXPECT_EQ(c.Box(RGB(0, 255, 0)), QRect(25, 25, 3, 3));
}

TEST(Paint, OriginsMoveDrawingAndClipsStayInDeviceUnits) {
  Canvas c(40, 40);
  c.dc.SetViewportOrg(10, 5);
  c.dc.FillSolidRect(0, 0, 2, 2, RGB(255, 0, 0));
  EXPECT_EQ(c.Box(RGB(255, 0, 0)), QRect(10, 5, 2, 2));
  // Device = logical - window origin + viewport origin: (3, 3) - (3, 3) + (10, 5) = (10, 5).
  c.dc.SetWindowOrg(3, 3);               // logical (3, 3) lands on the viewport origin
  c.dc.SetPixel(3, 3, RGB(0, 255, 0));
  EXPECT_EQ(c.At(10, 5), RGB(0, 255, 0));
  // Gives back the origin from before the move, which is now (11, 6).
  CPoint old = c.dc.OffsetViewportOrg(1, 1);
  EXPECT_EQ(old, CPoint(10, 5));
  c.dc.IntersectClipRect(3, 3, 6, 6);    // logical -> device (11, 6)..(14, 9)
  CRect box;
  c.dc.GetClipBox(&box);
  // The box is reported in logical units under the current origins, so it matches the values
  // passed in.
  EXPECT_EQ(box, CRect(3, 3, 6, 6));
  c.dc.SetViewportOrg(0, 0);
  c.dc.SetWindowOrg(0, 0);
  c.dc.FillSolidRect(0, 0, 40, 40, RGB(0, 0, 255));
  // The clip was fixed in device pixels when it was set. Resetting both origins doesn't move it,
  // and the full fill shows it at (11, 6).
  EXPECT_EQ(c.Box(RGB(0, 0, 255)), QRect(11, 6, 3, 3));
  POINT p{1, 1};
  c.dc.SetViewportOrg(5, 5);
  c.dc.LPtoDP(&p);
  EXPECT_EQ(p.x, 6);
  EXPECT_EQ(GetDeviceCaps(c.dc.m_hDC, LOGPIXELSY), 96);
}

TEST(Paint, SaveDcAndRestoreDc) {
  Canvas c(20, 20);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  // Levels count from 1. This one holds the state of a fresh DC, which the checks after the second
  // restore rely on.
  int level = c.dc.SaveDC();
  EXPECT_EQ(level, 1);
  c.dc.SelectObject(&red);
  c.dc.SetTextColor(RGB(1, 1, 1));
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.IntersectClipRect(0, 0, 5, 5);
  c.dc.SetViewportOrg(2, 2);
  EXPECT_EQ(c.dc.SaveDC(), 2);
  c.dc.SetTextColor(RGB(2, 2, 2));
  // A negative number counts back from the newest save, so this undoes the text colour (2, 2, 2)
  // and returns to level 2's state.
  EXPECT_TRUE(c.dc.RestoreDC(-1));
  EXPECT_EQ(c.dc.GetTextColor(), RGB(1, 1, 1));
  // A positive number names the level itself. Restoring it also uses it up, which is why
  // RestoreDC(1) fails at the end.
  EXPECT_TRUE(c.dc.RestoreDC(level));
  EXPECT_EQ(c.dc.GetTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(c.dc.GetViewportOrg(), CPoint(0, 0));
  EXPECT_EQ(c.dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
  c.dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 255));   // the clip went with the restore
  // All 20 * 20 pixels: neither the 5 by 5 clip nor the (2, 2) origin is left.
  EXPECT_EQ(c.Count(RGB(0, 0, 255)), 400);
  EXPECT_FALSE(c.dc.RestoreDC(1));                     // nothing saved any more
}

TEST(Paint, MemoryDcAndBitBlt) {
  Canvas win(60, 40, qRgb(0, 0, 0));
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&win.dc));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&win.dc, 20, 10));
  CBitmap* old = mem.SelectObject(&bmp);
  ASSERT_NE(old, nullptr);
  mem.FillSolidRect(0, 0, 20, 10, RGB(0, 128, 255));
  // One pixel of another colour marks the source's top left corner, so a shifted or mirrored copy
  // shows up.
  mem.SetPixel(0, 0, RGB(255, 0, 0));
  EXPECT_TRUE(win.dc.BitBlt(30, 20, 20, 10, &mem, 0, 0, SRCCOPY));
  EXPECT_EQ(win.Box(RGB(0, 128, 255)), QRect(30, 20, 20, 10));
  EXPECT_EQ(win.At(30, 20), RGB(255, 0, 0));

  // SRCINVERT twice restores; SRCAND and SRCPAINT combine bitwise.
  Canvas x(20, 10);
  Pattern(x.img);
  const QImage before = x.img.copy();
  x.dc.BitBlt(0, 0, 20, 10, &mem, 0, 0, SRCINVERT);
  EXPECT_NE(x.img, before);
  x.dc.BitBlt(0, 0, 20, 10, &mem, 0, 0, SRCINVERT);
  EXPECT_EQ(x.img, before);
  COLORREF d = x.At(5, 5);
  x.dc.BitBlt(0, 0, 20, 10, &mem, 0, 0, SRCAND);
  EXPECT_EQ(x.At(5, 5), d & RGB(0, 128, 255));
  // The SRCAND copy lost bits that can't be recovered, so the next operation needs the saved
  // picture again.
  x.Reset(before);
  x.dc.BitBlt(0, 0, 20, 10, &mem, 0, 0, SRCPAINT);
  EXPECT_EQ(x.At(5, 5), d | RGB(0, 128, 255));

  // A ternary operation the painter does not have: DSTINVERT of a pattern-and-source mix.
  x.Reset(before);
  CBrush pat(RGB(0xF0, 0x0F, 0xAA));
  x.dc.SelectObject(&pat);
  x.dc.BitBlt(0, 0, 20, 10, &mem, 0, 0, MERGECOPY);   // source AND pattern
  // Comes to RGB(0, 0, 0xAA): 0xF0 & 0, 0x0F & 128, 0xAA & 255. The old destination pixel has no
  // part in it.
  EXPECT_EQ(x.At(5, 5), RGB(0xF0, 0x0F, 0xAA) & RGB(0, 128, 255));

  // StretchBlt doubles; a negative width mirrors, back from the given column.
  Canvas s(40, 20);
  s.dc.StretchBlt(0, 0, 40, 20, &mem, 0, 0, 20, 10, SRCCOPY);
  // The single red source pixel becomes a 2 by 2 block.
  EXPECT_EQ(s.Box(RGB(255, 0, 0)), QRect(0, 0, 2, 2));
  // Width -20 from column 19 runs back to column 0, so source column 0 lands on 19. Row 0 at
  // column 0 was red from the doubling, so the last check also shows that it was overwritten.
  s.dc.StretchBlt(19, 0, -20, 10, &mem, 0, 0, 20, 10, SRCCOPY);
  EXPECT_EQ(s.At(19, 0), RGB(255, 0, 0));
  EXPECT_EQ(s.At(0, 0), RGB(0, 128, 255));

  // bmp is declared after mem and is destroyed first, so it is taken out of the DC before that.
  mem.SelectObject(old);
}

TEST(Paint, BitBltWithinOneImageScrolls) {
  Canvas c(30, 10);
  c.dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
  c.dc.FillSolidRect(10, 0, 10, 10, RGB(0, 255, 0));
  c.dc.BitBlt(5, 0, 20, 10, &c.dc, 0, 0, SRCCOPY);   // overlapping source and destination
  // Red from 0..9 lands on 5..14 and joins the untouched columns 0..4. A plain left-to-right copy
  // would read column 10 after red had been written there and smear red over the green.
  EXPECT_EQ(c.Box(RGB(255, 0, 0)), QRect(0, 0, 15, 10));
  EXPECT_EQ(c.Box(RGB(0, 255, 0)), QRect(15, 0, 10, 10));
}

TEST(Paint, MonochromeBitmapsConvertThroughTextAndBackgroundColours) {
  // Rows of 16 bits: 1 = white.
  const uint8_t bits[] = {0xF0, 0x00, 0x0F, 0x00};
  CBitmap mono;
  // Eight pixels fill one byte; the second byte of a row is padding up to 16 bits.
  ASSERT_TRUE(mono.CreateBitmap(8, 2, 1, 1, bits));
  Canvas c(8, 2);
  CDC mem;
  mem.CreateCompatibleDC(&c.dc);
  mem.SelectObject(&mono);
  // For monochrome to colour the two colours come from the destination DC, so they are set on c.dc
  // and not on mem.
  c.dc.SetTextColor(RGB(255, 0, 0));
  c.dc.SetBkColor(RGB(0, 0, 255));
  c.dc.BitBlt(0, 0, 8, 2, &mem, 0, 0, SRCCOPY);
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));   // white -> background colour
  EXPECT_EQ(c.At(7, 0), RGB(255, 0, 0));   // black -> text colour
  EXPECT_EQ(c.At(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(c.At(7, 1), RGB(0, 0, 255));

  // Colour into monochrome: the source's background colour becomes white (the mask of a
  // transparent copy).
  Canvas src(4, 1);
  src.dc.FillSolidRect(0, 0, 2, 1, RGB(9, 9, 9));
  // In this direction it's the source DC's background colour that counts.
  src.dc.SetBkColor(RGB(9, 9, 9));
  CDC maskDc;
  maskDc.CreateCompatibleDC(&c.dc);
  CBitmap mask;
  mask.CreateBitmap(4, 1, 1, 1, nullptr);
  maskDc.SelectObject(&mask);
  maskDc.BitBlt(0, 0, 4, 1, &src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(maskDc.GetPixel(0, 0), RGB(255, 255, 255));
  // Column 3 is white in the source and still becomes black: pixels are compared with the
  // background colour, not judged by brightness.
  EXPECT_EQ(maskDc.GetPixel(3, 0), RGB(0, 0, 0));
}

TEST(Paint, PatBltAndInvert) {
  Canvas c(10, 10, qRgb(0x10, 0x20, 0x30));
  CBrush b(RGB(0xFF, 0x00, 0x0F));
  c.dc.SelectObject(&b);
  c.dc.PatBlt(0, 0, 5, 5, PATINVERT);
  EXPECT_EQ(c.At(1, 1), RGB(0x10 ^ 0xFF, 0x20, 0x30 ^ 0x0F));
  c.dc.PatBlt(0, 0, 5, 5, PATINVERT);
  EXPECT_EQ(c.At(1, 1), RGB(0x10, 0x20, 0x30));
  c.dc.PatBlt(5, 5, 5, 5, DSTINVERT);
  // Each channel is flipped without the brush: 0x10 becomes 0xEF, 0x20 becomes 0xDF, 0x30 becomes
  // 0xCF.
  EXPECT_EQ(c.At(6, 6), RGB(0xEF, 0xDF, 0xCF));
  c.dc.PatBlt(0, 5, 2, 2, BLACKNESS);
  EXPECT_EQ(c.At(0, 5), RGB(0, 0, 0));
  // The focus rectangle inverts every other pixel of its outline; twice removes it.
  CRect r(0, 0, 10, 10);
  // Taken after the PatBlt calls, so it includes their marks and differs from the canvas as first
  // filled.
  const QImage before = c.img.copy();
  c.dc.DrawFocusRect(&r);
  EXPECT_NE(c.At(0, 0), Ref(before.pixel(0, 0)));
  EXPECT_EQ(c.At(1, 0), Ref(before.pixel(1, 0)));
  EXPECT_EQ(c.At(4, 4), Ref(before.pixel(4, 4)));
  c.dc.DrawFocusRect(&r);
  EXPECT_EQ(c.img, before);
}

TEST(Paint, GradientFillRuns) {
  Canvas c(101, 4);
  TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {100, 4, 0, 0, 0xFF00, 0}};
  GRADIENT_RECT g{0, 1};
  EXPECT_TRUE(c.dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(c.At(0, 2), RGB(255, 0, 0));
  // The change from the start colour is cut to a whole number: 255 * 50 / 100 = 127.5 gives 127.
  // Blue is 0 + 127, while red is 255 - 127 = 128. Cutting the finished red value would give 127
  // instead.
  EXPECT_EQ(c.At(50, 2), RGB(255 - 127, 0, 127));
  EXPECT_EQ(c.At(99, 2), RGB(255 - 252, 0, 252));
  EXPECT_EQ(c.At(100, 2), RGB(255, 255, 255));   // the right edge is left out
  Canvas vert(4, 10);
  TRIVERTEX w[2] = {{0, 0, 0, 0xFF00, 0, 0}, {4, 10, 0, 0, 0, 0}};
  vert.dc.GradientFill(w, 2, &g, 1, GRADIENT_FILL_RECT_V);
  EXPECT_EQ(vert.At(1, 0), RGB(0, 255, 0));
  // Checks the direction only, not exact values: green fades from the top row down.
  EXPECT_GT(GetGValue(vert.At(1, 4)), GetGValue(vert.At(1, 6)));
}

TEST(Paint, DrawEdgeColoursAndAdjust) {
  Canvas c(20, 20);
  CRect r(2, 2, 18, 18);
  EXPECT_TRUE(c.dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
  // Two one-pixel edges on each side, so BF_ADJUST moves every side in by 2, leaving the area
  // still free for content.
  EXPECT_EQ(r, CRect(4, 4, 16, 16));
  EXPECT_EQ(c.At(5, 2), RGB(128, 128, 128));   // outer top: shadow
  EXPECT_EQ(c.At(5, 3), RGB(64, 64, 64));      // inner top: dark shadow
  EXPECT_EQ(c.At(5, 17), RGB(255, 255, 255));  // outer bottom: highlight
  EXPECT_EQ(c.At(5, 16), RGB(212, 208, 200));  // inner bottom: light
  EXPECT_EQ(c.At(10, 10), RGB(255, 255, 255));
  // The window layer's system colours take over once given.
  CDC::QelSetSysColorHook([](int i) -> DWORD { return i == 16 ? RGB(1, 2, 3) : RGB(9, 9, 9); });
  CRect again(2, 2, 18, 18);
  c.dc.DrawEdge(&again, BDR_SUNKENOUTER, BF_TOP);
  EXPECT_EQ(c.At(5, 2), RGB(1, 2, 3));
  // The hook belongs to the class and not to one DC, so leaving it set would change the edge
  // colours in later tests.
  CDC::QelSetSysColorHook(nullptr);
  c.dc.Draw3dRect(CRect(0, 0, 20, 20), RGB(1, 1, 1), RGB(2, 2, 2));
  EXPECT_EQ(c.At(0, 0), RGB(1, 1, 1));
  // The second colour takes the right and bottom sides, including the top right and bottom left
  // corners.
  EXPECT_EQ(c.At(19, 0), RGB(2, 2, 2));
  EXPECT_EQ(c.At(0, 19), RGB(2, 2, 2));
}

TEST(Paint, AttachClipAndDirtyRectangle) {
  QImage img(50, 50, QImage::Format_ARGB32_Premultiplied);
  img.fill(kWhite);
  CDC dc;
  ASSERT_TRUE(dc.QelAttachImage(&img, QRect(10, 10, 20, 20)));
  EXPECT_EQ(dc.QelTargetImage(), &img);
  dc.FillSolidRect(0, 0, 50, 50, RGB(0, 0, 0));
  int black = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) black += (img.pixel(x, y) & 0xFFFFFF) == 0;
  EXPECT_EQ(black, 400);
  // The fill asked for 50 by 50, but the dirty rectangle covers just what the clip let through.
  // Taking it also clears it, as the next check shows.
  EXPECT_EQ(dc.QelTakeDirty(), QRect(10, 10, 20, 20));
  EXPECT_TRUE(dc.QelTakeDirty().isEmpty());
  dc.SelectStockObject(WHITE_PEN);
  dc.MoveTo(12, 15);
  dc.LineTo(20, 15);
  QRect dirty = dc.QelTakeDirty();
  EXPECT_TRUE(dirty.contains(QRect(12, 15, 8, 1)));
  // The line paints 8 pixels, 12..19; a width of 9 is allowed so that the unpainted end point may
  // be counted in.
  EXPECT_LE(dirty.width(), 9);
  EXPECT_EQ(dirty.height(), 1);
  EXPECT_EQ(img.pixel(13, 15), kWhite);
  dc.QelDetachImage();
  EXPECT_EQ(dc.QelTargetImage(), nullptr);
  EXPECT_TRUE(dc.LineTo(0, 0));   // no target: nothing drawn, nothing broken
}

// A cross-hair dirties two thin strips, not the box around them; many scattered marks merge into
// a few rectangles that still cover every one.
TEST(Paint, DirtyRegionKeepsThinStripsApart) {
  QImage img(1600, 900, QImage::Format_RGB32);
  img.fill(kWhite);
  CDC dc;
  dc.QelAttachImage(&img, QRect());
  dc.SetROP2(R2_XORPEN);
  dc.SelectStockObject(WHITE_PEN);
  dc.MoveTo(0, 450);
  dc.LineTo(1600, 450);
  dc.MoveTo(800, 0);
  dc.LineTo(800, 900);
  QRegion r = dc.QelTakeDirtyRegion();
  EXPECT_TRUE(r.contains(QRect(0, 450, 1600, 1)));
  EXPECT_TRUE(r.contains(QRect(800, 0, 1, 900)));
  long long area = 0;
  for (const QRect& q : r) area += static_cast<long long>(q.width()) * q.height();
  // The limit is 7,500 pixels, enough for strips three pixels thick. One box around the cross
  // would be 1,440,000.
  EXPECT_LE(area, 3 * (1600 + 900));
  EXPECT_TRUE(dc.QelTakeDirtyRegion().isEmpty());
  QRegion marks;
  for (int i = 0; i < 30; ++i) {
    // Columns step by 50 and rows by 97, wrapping at 900: (3, 0), (53, 97), and so on. The last
    // column is 1453, so all the marks are on the image.
    dc.SetPixel(i * 50 + 3, (i * 97) % 900, RGB(1, 2, 3));
    marks += QRect(i * 50 + 3, (i * 97) % 900, 1, 1);
  }
  QRegion got = dc.QelTakeDirtyRegion();
  // Empty means that merging lost no mark. The region may cover more than the marks, so the two
  // aren't compared for equality.
  EXPECT_TRUE((marks - got).isEmpty());
  EXPECT_LE(got.rectCount(), 64);
  dc.QelDetachImage();
}

TEST(Paint, TwoDcsOnOneImageTakeTurns) {
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(kWhite);
  CDC a, b;
  a.QelAttachImage(&img, QRect());
  b.QelAttachImage(&img, QRect());
  a.FillSolidRect(0, 0, 5, 5, RGB(255, 0, 0));
  b.FillSolidRect(5, 0, 5, 5, RGB(0, 255, 0));
  a.FillSolidRect(10, 0, 5, 5, RGB(0, 0, 255));
  b.SetPixel(19, 19, RGB(1, 2, 3));
  // Read while both DCs are still attached, so the painting must have reached the image without a
  // detach.
  EXPECT_EQ(img.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(6, 1), qRgb(0, 255, 0));
  EXPECT_EQ(img.pixel(11, 1), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(19, 19), qRgb(1, 2, 3));
  a.QelDetachImage();
  b.QelDetachImage();
}

TEST(Paint, ArcsPiesAndPolygons) {
  Canvas c(40, 40);
  c.dc.SelectStockObject(BLACK_BRUSH);
  POINT tri[] = {{5, 5}, {30, 5}, {5, 30}};
  c.dc.Polygon(tri, 3);
  EXPECT_EQ(c.At(10, 10), RGB(0, 0, 0));
  // The slanted side is x + y = 35: (10, 10) lies inside it and (30, 30) outside.
  EXPECT_EQ(c.At(30, 30), RGB(255, 255, 255));
  Canvas a(40, 40);
  // A quarter arc counter-clockwise from 3 o'clock to 12 o'clock stays in the top right.
  a.dc.Arc(0, 0, 40, 40, 40, 20, 20, 0);
  QRect box = a.Box(RGB(0, 0, 0));
  // The centre is (20, 20). The limits 18 and 21 leave a little room for rounding, yet an arc
  // drawn the other way round would go far past them.
  EXPECT_GE(box.left(), 18);
  EXPECT_LE(box.bottom(), 21);
  Canvas p(40, 40);
  p.dc.SelectStockObject(BLACK_BRUSH);
  p.dc.Pie(0, 0, 40, 40, 40, 20, 20, 0);
  // (28, 12) is 8 right of and 8 above the centre, inside the wedge; (12, 28) is the point
  // opposite and must stay empty.
  EXPECT_EQ(p.At(28, 12), RGB(0, 0, 0));
  EXPECT_EQ(p.At(12, 28), RGB(255, 255, 255));
}
