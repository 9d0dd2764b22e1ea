// The drawing tools' geometry on images: the dispatchers' refusals, the 5-pixel tolerance, the
// rubber band drawn twice, style resolution, handles, edge extension, the wave templates and
// each tool's hit rules.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drawing/selfline.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit_canvas.h"

namespace {

// Runs the drawing manager on images in memory with a fixed colour scheme, so pixels can be
// compared exactly. No window is needed.
class Tools : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    // The scheme's drawing objects are made from the current colours, so this has to follow
    // UseTestScheme.
    g_DrawToolkit.CreateSchemeObjects();
  }
  // StyleSet stays 0, so a line made here is drawn in the default style until a test sets its own.
  SELFLINE Make(int tool) {
    SELFLINE l{};
    l.ToolId = tool;
    l.Decimals = 2;
    return l;
  }
  // The request only holds pointers to the canvas, line and points, so all three must outlive the
  // Draw call. BarCount is 100 because a request without bars is refused.
  SelfLineDrawInfo DrawReq(Canvas& c, SELFLINE* l, POINT* pts, int n) {
    SelfLineDrawInfo d;
    d.pDC = &c.dc;
    d.BarCount = 100;
    d.pLine = l;
    d.pPoints = pts;
    d.PointCount = n;
    d.ClipRect = RECT{0, 0, c.img.width(), c.img.height()};
    return d;
  }
  // Returns the index of the point hit, HIT_BODY for the rest of the figure, or HIT_NONE.
  int Hit(SELFLINE* l, POINT* pts, int n, int x, int y, RECT clip = {0, 0, 200, 200}) {
    SelfLineHitInfo h;
    h.pLine = l;
    h.BarCount = 100;
    h.pPoints = pts;
    h.PointCount = n;
    h.MouseX = x, h.MouseY = y;
    h.ClipRect = clip;
    return mgr.HitTest(h);
  }
  CSelfLineMgr mgr;
};

TEST_F(Tools, RefusesWithoutBarsPointsOrRoutine) {
  Canvas c(100, 100);
  SELFLINE l = Make(kToolSegment);
  POINT pts[9] = {{10, 10}, {90, 90}};
  SelfLineDrawInfo d = DrawReq(c, &l, pts, 2);
  d.BarCount = 0;
  mgr.Draw(d);
  d.BarCount = 10;
  // A segment needs two points; with one it must not be drawn, even though bars are now present.
  d.PointCount = 1;
  mgr.Draw(d);
  // Checked once for both refused calls: neither may leave a single pixel.
  EXPECT_TRUE(c.Ink(kTestBack).isEmpty());
  SelfLineHitInfo h;
  h.pLine = &l, h.pPoints = pts, h.PointCount = 2, h.MouseX = 10, h.MouseY = 10;
  h.BarCount = 0;
  EXPECT_EQ(HIT_NONE, mgr.HitTest(h));
  h.BarCount = 5;
  // The same request as before except for the bars, so the earlier HIT_NONE was due to BarCount 0
  // alone.
  EXPECT_EQ(0, mgr.HitTest(h));
  h.PointCount = 1;
  EXPECT_EQ(HIT_NONE, mgr.HitTest(h));
  h.PointCount = 2;
  // A measure can't be hit at all, and the two bare numbers must be refused in the same way
  // instead of being treated as some other tool.
  for (int tool : {(int)kToolMeasure, 4100, 4151}) {
    l.ToolId = tool;
    EXPECT_EQ(HIT_NONE, mgr.HitTest(h)) << tool;
  }
}

TEST_F(Tools, PointToleranceIsFourPixelsAndPointZeroWins) {
  SELFLINE l = Make(kToolSegment);
  // Both points share one place, so the hit at (54, 54), four pixels off in x and in y, shows that
  // point 0 is tested first.
  POINT pts[9] = {{50, 50}, {50, 50}};
  EXPECT_EQ(0, Hit(&l, pts, 2, 54, 54));
  // Five pixels off in one direction is already a miss, even with the other coordinate exact.
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 2, 55, 50));
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 2, 50, 45));
  pts[1] = POINT{150, 50};
  EXPECT_EQ(1, Hit(&l, pts, 2, 146, 46));
  // The body has the same limit: y 54 is four pixels from the line at y 50 and hits, y 55 misses.
  EXPECT_EQ(HIT_BODY, Hit(&l, pts, 2, 100, 54));
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 2, 100, 55));
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 2, 160, 50));   // beyond the segment's end
}

TEST_F(Tools, BodyHitRulesOfTheLineTools) {
  struct Case {
    int tool;
    POINT p0, p1;
    int x, y, want;
  } cases[] = {
      {kToolLine, {100, 20}, {100, 40}, 104, 190, HIT_BODY},     // vertical: any height
      {kToolLine, {100, 20}, {100, 40}, 105, 190, HIT_NONE},
      {kToolLine, {20, 20}, {40, 40}, 150, 150, HIT_BODY},       // beyond p1
      {kToolAlert, {20, 20}, {40, 40}, 5, 5, HIT_BODY},          // beyond p0
      {kToolSegment, {20, 20}, {40, 40}, 150, 150, HIT_NONE},
      {kToolRay, {50, 100}, {100, 100}, 45, 100, HIT_NONE},      // no margin behind the start
      {kToolRay, {50, 100}, {100, 100}, 180, 103, HIT_NONE},     // outside the ray's extent in y
      {kToolRay, {50, 100}, {100, 50}, 150, 0, HIT_BODY},
      {kToolHLine, {50, 100}, {}, 190, 104, HIT_BODY},
      {kToolVLine, {50, 100}, {}, 53, 5, HIT_BODY},
      {kToolPriceLabel, {50, 100}, {}, 47, 100, 0},
      {kToolPriceLabel, {50, 100}, {}, 44, 100, HIT_NONE},
      {kToolHRay, {50, 100}, {20, 70}, 2, 102, HIT_BODY},        // runs to the left edge
      {kToolHRay, {50, 100}, {20, 70}, 60, 102, HIT_NONE},
      {kToolHSegment, {50, 100}, {20, 70}, 20, 100, 1},           // the second point at y0
      {kToolRectangle, {50, 50}, {150, 150}, 100, 100, HIT_NONE}, // the inside
      {kToolRectangle, {50, 50}, {150, 150}, 100, 147, HIT_BODY},
      {kToolCircle, {100, 100}, {130, 100}, 100, 133, HIT_BODY},
      {kToolCircle, {100, 100}, {130, 100}, 100, 110, HIT_NONE},
  };
  for (const Case& k : cases) {
    SELFLINE l = Make(k.tool);
    POINT pts[9] = {k.p0, k.p1};
    // The tool's own anchor count is passed, so the empty second point of the one-point tools
    // isn't counted. The cases mostly come in pairs: (150, 150) hits a line through (20, 20) and
    // (40, 40) but misses the segment.
    EXPECT_EQ(k.want, Hit(&l, pts, GetToolAnchorCount(k.tool), k.x, k.y))
        << k.tool << " at " << k.x << "," << k.y;
  }
}

TEST_F(Tools, RubberBandTwiceLeavesTheImage) {
  for (int tool : {(int)kToolSegment, (int)kToolLine, (int)kToolArrow, (int)kToolRay, (int)kToolRectangle, (int)kToolCircle,
                   (int)kToolArc, (int)kToolHSegment, (int)kToolFiveWaves, (int)kToolChannel}) {
    Canvas c(200, 200);
    // A deep copy is needed, because the drawing below changes c.img in place.
    const QImage before = c.img.copy();
    SELFLINE l = Make(tool);
    l.StyleSet = 1, l.Width = 3, l.PenStyle = PS_DASH, l.Color = RGB(200, 100, 50);
    POINT pts[9] = {{30, 40}, {120, 150}, {60, 20}};
    // Five waves take six points, more than the three listed above, so the template supplies them.
    if (tool == kToolFiveWaves) WaveToolTemplate(tool, POINT{20, 100}, POINT{40, 60}, pts);
    SelfLineDrawInfo d = DrawReq(c, &l, pts, GetToolPointCount(tool));
    d.RubberBand = 1;
    mgr.Draw(d);
    EXPECT_NE(before, c.img) << tool;
    mgr.Draw(d);
    // The second drawing must undo the first exactly. Any pixel painted an odd number of times
    // over the two passes would leave a trace.
    EXPECT_EQ(before, c.img) << tool;
  }
}

TEST_F(Tools, DefaultStyleIsSolidOnePixelInTheDrawingColour) {
  Canvas c(100, 100);
  SELFLINE l = Make(kToolHLine);
  // Deliberately unlike the default in all three fields, so that using any of them would change
  // the height or colour checked below.
  l.Width = 5, l.PenStyle = PS_DOT, l.Color = RGB(255, 0, 255);   // StyleSet 0: ignored
  POINT pts[9] = {{50, 50}};
  mgr.Draw(DrawReq(c, &l, pts, 1));
  const QRect ink = c.Ink(kTestBack);
  EXPECT_EQ(1, ink.height());
  for (int x = 0; x < 99; ++x) EXPECT_EQ(g_DrawToolkit.GetSchemeColor(11), c.At(x, 50)) << x;
}

TEST_F(Tools, HandlesOnlyAwayFromTheEdge) {
  Canvas c(100, 100);
  SELFLINE l = Make(kToolSegment);
  POINT pts[9] = {{2, 50}, {50, 50}};
  // Two pixels from the left edge a handle wouldn't fit, so nothing is drawn, not even a part of
  // it.
  mgr.DrawHandle(&c.dc, 2, 50, RECT{0, 0, 100, 100});
  EXPECT_TRUE(c.Ink(kTestBack).isEmpty());
  mgr.DrawHandle(&c.dc, 50, 50, RECT{0, 0, 100, 100});
  // The handle covers x 47 to 53 but y 47 to 52: three pixels on each side, yet only two below the
  // centre.
  EXPECT_EQ(QRect(47, 47, 7, 6), c.Ink(kTestBack));
  (void)pts;
  (void)l;
}

TEST_F(Tools, ExtendLineToEdges) {
  int x0 = 50, y0 = 50, x1 = 50, y1 = 30;
  // Mode 1 moves only the second point, mode 2 moves both, and 3 is refused. The last four
  // arguments are the left, top, right and bottom edges.
  ASSERT_TRUE(ExtendLineToEdges(&x0, &y0, &x1, &y1, 1, 0, 0, 100, 200));
  EXPECT_EQ(0, y1);   // pointing up: the top
  // Both points now coincide, so there is no direction, and the line goes to the bottom.
  y1 = 50;
  ExtendLineToEdges(&x0, &y0, &x1, &y1, 1, 0, 0, 100, 200);
  EXPECT_EQ(200, y1);   // y1 >= y0: the bottom
  // The slope is 10 / 20 = 0.5: going back 20 to x 0 gives y 10, going on 60 to x 100 gives y 60.
  x0 = 20, y0 = 20, x1 = 40, y1 = 30;
  ASSERT_TRUE(ExtendLineToEdges(&x0, &y0, &x1, &y1, 2, 0, 0, 100, 200));
  EXPECT_EQ(0, x0);
  EXPECT_EQ(10, y0);
  EXPECT_EQ(100, x1);
  EXPECT_EQ(60, y1);
  x0 = 40, y0 = 30, x1 = 20, y1 = 20;   // running left: the left edge is the far one
  ExtendLineToEdges(&x0, &y0, &x1, &y1, 1, 0, 0, 100, 200);
  EXPECT_EQ(0, x1);
  EXPECT_EQ(10, y1);
  EXPECT_FALSE(ExtendLineToEdges(&x0, &y0, &x1, &y1, 3, 0, 0, 100, 200));
}

TEST_F(Tools, WaveTemplates) {
  POINT out[9];
  ASSERT_EQ(9, WaveToolTemplate(kToolEightWaves, POINT{100, 300}, POINT{120, 200}, out));
  // The first rise is 100 pixels, from 300 to 200. The next point falls back 66 of them to 266,
  // and x advances by 20 at each point.
  const int want[9] = {300, 200, 266, 100, 133, 33, 199, 99, 232};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(100 + 20 * k, out[k].x) << k;
    EXPECT_EQ(want[k], out[k].y) << k;
  }
  ASSERT_EQ(6, WaveToolTemplate(kToolFiveWaves, POINT{100, 300}, POINT{120, 200}, out));
  // The same height as the sixth point of the eight waves above, whose first six points these are.
  EXPECT_EQ(33, out[5].y);
  ASSERT_EQ(4, WaveToolTemplate(kToolThreeWaves, POINT{0, 100}, POINT{10, 60}, out));
  // The first rise is 40 pixels; the fall takes back 30 of them, 60 + 30 = 90.
  EXPECT_EQ(90, out[2].y);
  EXPECT_EQ(40, out[3].y);
  EXPECT_EQ(30, out[3].x);
  ASSERT_EQ(7, WaveToolTemplate(kToolHeadShoulders, POINT{0, 100}, POINT{10, 80}, out));
  EXPECT_EQ(60, out[3].y);   // the head twice as high as the shoulders
  EXPECT_EQ(0, WaveToolTemplate(kToolSegment, POINT{}, POINT{}, out));
  // Six points are drawn and can be gripped, but the user places only two; the template works out
  // the others.
  EXPECT_EQ(6, GetToolPointCount(kToolFiveWaves));
  EXPECT_EQ(2, GetToolAnchorCount(kToolFiveWaves));
  EXPECT_EQ(3, GetToolAnchorCount(4144));
  EXPECT_EQ(0, GetToolAnchorCount(4105));
}

TEST_F(Tools, EveryWavePointIsGripped) {
  SELFLINE l = Make(kToolEightWaves);
  POINT pts[9];
  WaveToolTemplate(kToolEightWaves, POINT{10, 150}, POINT{30, 100}, pts);
  // One pixel off in each direction is well within the tolerance, and points 20 pixels apart can't
  // be confused. Every point must answer with its own index, not only the two that were placed.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(k, Hit(&l, pts, 9, pts[k].x + 1, pts[k].y - 1)) << k;
}

TEST_F(Tools, TextNoteBoxAndSchemeColour) {
  Canvas c(200, 200);
  SELFLINE l = Make(kToolText);
  SetSelfLineText(&l, "a\nbb\nccc\n");
  l.FontSize = 8;
  POINT pts[9] = {{20, 20}};
  // Drawing also measures the text and writes the box size and colour back into the line. The hit
  // tests below need that box, so Draw must come first.
  mgr.Draw(DrawReq(c, &l, pts, 1));
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(5), +l.TextColor);
  ASSERT_GT(+l.TextBoxHeight, 0);
  EXPECT_EQ(0, l.TextBoxHeight % 3);   // three lines: the final '\n' opens none
  EXPECT_FALSE(c.Ink(kTestBack).isEmpty());
  // The box starts at the point (20, 20) and has a margin of four pixels; five to the right is a
  // miss.
  EXPECT_EQ(HIT_BODY, Hit(&l, pts, 1, 20 + l.TextBoxWidth + 4, 20 + l.TextBoxHeight + 4));
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 1, 20 + l.TextBoxWidth + 5, 20));
}

TEST_F(Tools, MeasureLabelErasesWhatItDrewAndMovesLeftAtTheEdge) {
  Canvas c(400, 200);
  SELFLINE l = Make(kToolMeasure);
  float prices[2] = {10.0f, 99.99f};
  // The entry at index 3 feeds the label although only two points are counted. Changing its x from
  // 12345 to 1 later makes the label shorter.
  POINT pts[9] = {{100, 100}, {150, 80}, {0, 0}, {12345, 0}};
  SelfLineDrawInfo d = DrawReq(c, &l, pts, 2);
  d.RubberBand = 1;
  d.pValues = prices;
  mgr.Draw(d);
  // The label starts five pixels right of point 0, at 100 + 5.
  EXPECT_EQ(105, +l.LabelLeft);
  // Copied now, because the next Draw works on the same line.
  const int wide = l.LabelWidth;
  // A shorter label in the same gesture (p0 stays): the longer one's tail is gone.
  prices[1] = 10.5f;
  pts[3] = POINT{1, 0};
  mgr.Draw(d);
  EXPECT_EQ(wide, +l.LabelWidth);   // the remembered box never shrinks
  // A new manager and line draw only the short label, which gives its natural width without the
  // remembered longer one.
  CSelfLineMgr fresh;
  SELFLINE probe = Make(kToolMeasure);
  Canvas other(400, 200);
  SelfLineDrawInfo q = DrawReq(other, &probe, pts, 2);
  q.RubberBand = 1;
  q.pValues = prices;
  fresh.Draw(q);
  const int narrow = probe.LabelWidth;
  // Makes sure that the strip checked below isn't empty; otherwise the loop would pass without
  // testing anything.
  ASSERT_LT(narrow + 10, wide);
  for (int x = 105 + narrow + 2; x < 105 + wide; ++x)
    for (int y = 93; y < 108; ++y) ASSERT_EQ(kTestBack, c.At(x, y)) << x << "," << y;
  // Near the right edge the label is written left of p0.
  Canvas edge(400, 200);
  SELFLINE e = Make(kToolMeasure);
  POINT ep[9] = {{390, 100}, {395, 80}, {0, 0}, {3, 0}};
  SelfLineDrawInfo r = DrawReq(edge, &e, ep, 2);
  r.RubberBand = 1;
  r.pValues = prices;
  mgr.Draw(r);
  // The whole label, right end included, must lie left of point 0 at x 390, since the 10 pixels
  // beyond it are too few.
  EXPECT_LT(e.LabelLeft + e.LabelWidth, 390);
}

}  // namespace
