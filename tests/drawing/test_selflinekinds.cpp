// The level, golden price, circumscribed-circle, cycle, projection, fan and regression tools:
// their labels (texts and places), their hit rules, their refusals, and a picture of each.
#include <gtest/gtest.h>

#include <QPainter>

#include <cstdio>
#include <string>
#include <vector>

#include "drawing/selfline.h"
#include "tests/common/golden.h"
#include "tests/common/pictures.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit_canvas.h"

namespace {

struct Written {
  int x, y;
  std::string text;
};

class RecordingMgr : public CSelfLineMgr {
 public:
  void WriteLabel(CDC* dc, int x, int y, COLORREF color, const char* gb) override {
    labels.push_back({x, y, gb});
    CSelfLineMgr::WriteLabel(dc, x, y, color, gb);
  }
  bool Has(const std::string& text) const {
    for (const Written& l : labels)
      if (l.text == text) return true;
    return false;
  }
  const Written* Find(const std::string& text) const {
    for (const Written& l : labels)
      if (l.text == text) return &l;
    return nullptr;
  }
  std::vector<Written> labels;
};

class Kinds : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
  }
  static SELFLINE Make(int tool, const char* window = "STANDK", int period = 4) {
    SELFLINE l{};
    l.ToolId = tool;
    l.Decimals = 2;
    l.Period = (SHORT)period;
    std::snprintf(l.WindowName, sizeof l.WindowName, "%s", window);
    return l;
  }
  SelfLineDrawInfo Req(Canvas& c, SELFLINE* l, POINT* pts, int n, const void* values = nullptr, int count = 0) {
    SelfLineDrawInfo d;
    d.pDC = &c.dc;
    d.BarCount = 240;
    d.pLine = l;
    d.pPoints = pts;
    d.PointCount = n;
    d.ClipRect = RECT{0, 0, c.img.width(), c.img.height()};
    d.pValues = values;
    d.ValueCount = count;
    return d;
  }
  int Hit(SELFLINE* l, POINT* pts, int n, int x, int y, RECT clip = {0, 0, 400, 400},
          const void* values = nullptr, int count = 0) {
    SelfLineHitInfo h;
    h.pLine = l;
    h.BarCount = 240;
    h.pPoints = pts;
    h.PointCount = n;
    h.MouseX = x, h.MouseY = y;
    h.ClipRect = clip;
    h.pValues = values;
    h.ValueCount = count;
    return mgr.HitTest(h);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Written& l : mgr.labels) out.push_back(l.text);
    return out;
  }
  RecordingMgr mgr;
};

TEST_F(Kinds, LevelLabelsFollowTheAxisAndTheDecimals) {
  struct Case {
    int tool;
    const char* window;
    int axis, decimals;
    float p0, p1;
    const char* want;
  } cases[] = {
      {kToolGoldenSection, "STANDK", 0, 2, 10, 20, "61.8% 16.18"},
      {kToolGoldenSection, "STANDK", 0, 2, 10, 20, "Base 10.00"},
      {kToolGoldenSection, "STANDK", 0, 3, 10, 20, "Base 10.000"},
      {kToolGoldenSection, "STANDK", 0, 5, 10, 20, "Base 10.0000"},
      {kToolPercentLines, "STANDK", 1, 2, 10, 40, "50.0% 20.00"},
      {kToolPercentLines, "STANDK", 0, 2, 10, 40, "50.0% 25.00"},
      {kToolPercentLines, "MACD", 1, 2, 10, 40, "50.0% 25.00"},
      {kToolPercentLines, "STANDK", 1, 2, 0, 40, "Base 0.00"},
      {kToolBandLines, "STANDK", 0, 2, 10, 18, "87.5% 17.00"},
  };
  for (const Case& k : cases) {
    Canvas c(400, 400);
    mgr.labels.clear();
    SELFLINE l = Make(k.tool, k.window);
    l.Decimals = (BYTE)k.decimals;
    POINT pts[9] = {{100, 350}, {200, 250}};
    const float v[2] = {k.p0, k.p1};
    SelfLineDrawInfo d = Req(c, &l, pts, 2, v);
    d.AxisMode = k.axis;
    mgr.Draw(d);
    EXPECT_TRUE(mgr.Has(k.want)) << k.tool << " " << k.want;
  }
  // Placement: the label's top 14 pixels above its level, from the left end of the span (the
  // whole window with HExtendMode 0); no label within 20 pixels of the top, none in rubber band.
  Canvas c(400, 400);
  mgr.labels.clear();
  SELFLINE l = Make(kToolGoldenSection);
  POINT pts[9] = {{100, 300}, {200, 100}};
  const float v[2] = {10, 20};
  mgr.Draw(Req(c, &l, pts, 2, v));
  const Written* base = mgr.Find("Base 10.00");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(0, base->x);
  EXPECT_EQ(286, base->y);
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(11), c.At(390, 300));   // the base level runs to the edge
  EXPECT_TRUE(mgr.Has("138.2% 23.82"));                           // y 24: labelled
  EXPECT_FALSE(mgr.Has("200% 30.00"));                            // y -100: outside
  mgr.labels.clear();
  SelfLineDrawInfo band = Req(c, &l, pts, 2, v);
  band.RubberBand = 1;
  mgr.Draw(band);
  EXPECT_TRUE(mgr.labels.empty());
}

TEST_F(Kinds, LevelHitsAndSpans) {
  SELFLINE l = Make(kToolGoldenSection);
  POINT pts[9] = {{100, 300}, {200, 100}};
  EXPECT_EQ(0, Hit(&l, pts, 2, 104, 304));
  EXPECT_EQ(1, Hit(&l, pts, 2, 196, 96));
  EXPECT_EQ(HIT_BODY, Hit(&l, pts, 2, 350, 204));   // 0.5 level at y 200, extended to the right
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 2, 400, 200));   // the window's edge is outside the span
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 1, 104, 304));
  l.HExtendMode = 3;
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 2, 250, 200));
  EXPECT_EQ(HIT_BODY, Hit(&l, pts, 2, 150, 200));
  // Points on one vertical without extension: only the points.
  POINT up[9] = {{100, 300}, {100, 100}};
  EXPECT_EQ(HIT_NONE, Hit(&l, up, 2, 100, 200));
  EXPECT_EQ(1, Hit(&l, up, 2, 100, 100));
}

TEST_F(Kinds, GoldenPriceLinesLabelMultiplesOfTheSecondPointsPrice) {
  Canvas c(400, 400);
  SELFLINE l = Make(kToolGoldenPrice, "ZST_PX", kPeriodIntraday);
  // Zero at y 390, the reference 10.00 at y 200.
  POINT pts[9] = {{100, 250}, {150, 200}, {150, 200}, {150, 390}};
  const float a = 10;
  mgr.Draw(Req(c, &l, pts, 2, &a));
  EXPECT_TRUE(mgr.Has("Base 10.00"));
  EXPECT_TRUE(mgr.Has("19.1% 1.91"));
  EXPECT_TRUE(mgr.Has("180.9% 18.09"));
  EXPECT_FALSE(mgr.Has("200.0% 20.00"));   // y 10: within 20 pixels of the top
  const Written* base = mgr.Find("Base 10.00");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(186, base->y);
  // Point 1 first, then point 0, by x on any level; the handle at (P0.x, P1.y) grips point 0.
  EXPECT_EQ(1, Hit(&l, pts, 2, 152, 200));
  EXPECT_EQ(0, Hit(&l, pts, 2, 100, 200));
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 2, 100, 250));   // P0 itself lies on no level
  EXPECT_EQ(HIT_BODY, Hit(&l, pts, 2, 300, 201));
}

TEST_F(Kinds, CircumscribedCircle) {
  SELFLINE l = Make(kToolCircumCircle);
  POINT pts[9] = {{100, 200}, {200, 100}, {300, 200}};
  EXPECT_EQ(HIT_BODY, Hit(&l, pts, 3, 200, 304));
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 3, 200, 305));
  EXPECT_EQ(2, Hit(&l, pts, 3, 304, 200));
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 3, 200, 304, RECT{0, 0, 400, 300}));   // the mouse outside
  EXPECT_EQ(HIT_NONE, Hit(&l, pts, 1, 100, 200));
  {
    Canvas c(400, 400);
    mgr.Draw(Req(c, &l, pts, 3));
    // The arcs over the box (100, 100)-(300, 300): the circle's bottom, no sides when not selected.
    bool bottom = false;
    for (int y = 297; y <= 300; ++y) bottom = bottom || c.At(200, y) == g_DrawToolkit.GetSchemeColor(11);
    EXPECT_TRUE(bottom);
    EXPECT_EQ(kTestBack, c.At(200, 200));
    EXPECT_EQ(kTestBack, c.At(150, 150));
    const QRect ink = c.Ink(kTestBack);
    EXPECT_LE(std::abs(ink.left() - 100), 2);
    EXPECT_LE(std::abs(ink.right() - 300), 2);
    EXPECT_LE(std::abs(ink.top() - 100), 2);
  }
  // Three points on a line: nothing, in rubber band too; only the points hit.
  POINT line[9] = {{100, 100}, {200, 200}, {300, 300}};
  Canvas c(400, 400);
  SelfLineDrawInfo d = Req(c, &l, line, 3);
  d.RubberBand = 1;
  mgr.Draw(d);
  EXPECT_TRUE(c.Ink(kTestBack).isEmpty());
  EXPECT_EQ(HIT_NONE, Hit(&l, line, 3, 150, 150));
  EXPECT_EQ(1, Hit(&l, line, 3, 200, 200));
  // Two points: the segment.
  Canvas two(400, 400);
  mgr.Draw(Req(two, &l, pts, 2));
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(11), two.At(150, 150));
}

// The K-line chart's bar table: bar k at x = 20 + 5k from the window's left.
std::vector<int> BarTable(int n) {
  std::vector<int> t((size_t)n);
  for (int k = 0; k < n; ++k) t[(size_t)k] = 20 + 5 * k;
  return t;
}

TEST_F(Kinds, CycleSeriesOnBothCharts) {
  struct Case {
    int tool;
    int period;
    std::vector<POINT> pts;
    int count;
    std::vector<int> bars;              // expected bars (K-line) or minutes (intraday)
    std::vector<std::string> labels;    // expected labels, in order (a prefix)
  } cases[] = {
      {kToolFibonacciLines, 4, {{520, 100}, {520, 300}, {100, 300}}, 2,
       {100, 101, 102, 104, 107, 112, 120, 133}, {"1", "2", "3", "5", "8", "13", "21", "34"}},
      {kToolFibonacciLines, kPeriodIntraday, {{0, 100}, {200, 300}, {100, 300}}, 2,
       {100, 101, 102, 104, 107, 112, 120, 133}, {"1", "1", "2", "3", "5", "8", "13", "21"}},
      {kToolSquareLines, 4, {{20, 100}, {20, 300}, {0, 300}}, 2, {0, 3, 8, 15}, {"1", "4", "9", "16"}},
      {kToolCycleLines, 4, {{70, 100}, {95, 300}, {10, 100}, {15, 300}}, 2, {10, 15, 20, 25},
       {"间距:5"}},
      {kToolGoldenCycle, 4, {{270, 100}, {220, 300}, {50, 100}, {40, 300}}, 2,
       {50, 46, 44, 40, 36, 34, 30, 26, 24, 8}, {"10", "0.382", "0.618", "1.000"}},
      {kToolFreeFibonacci, 4, {{20, 100}, {30, 300}, {40, 200}, {0, 100}, {2, 300}, {4, 200}}, 3,
       {0, 2, 4, 7, 12, 20}, {"1", "3", "5", "8", "13", "21"}},
      {kToolGannTime, 4, {{20, 100}, {20, 300}, {0, 300}}, 2, {0, 4, 8, 10, 13}, {"1", "5", "9", "11", "14"}},
  };
  const std::vector<int> table = BarTable(200);
  for (const Case& k : cases) {
    const bool intraday = k.period == kPeriodIntraday;
    Canvas c(intraday ? 480 : 1100, 400);
    mgr.labels.clear();
    SELFLINE l = Make(k.tool, intraday ? "ZST_PX" : "STANDK", k.period);
    l.VExtendMode = 3;
    POINT pts[9] = {};
    for (size_t i = 0; i < k.pts.size(); ++i) pts[i] = k.pts[i];
    SelfLineDrawInfo d = Req(c, &l, pts, k.count, intraday ? nullptr : table.data(), intraday ? 0 : 200);
    mgr.Draw(d);
    ASSERT_GE(mgr.labels.size(), k.labels.size()) << k.tool;
    for (size_t i = 0; i < k.labels.size(); ++i) EXPECT_EQ(k.labels[i], mgr.labels[i].text) << k.tool << " " << i;
    for (size_t i = 0; i < k.bars.size(); ++i) {
      const int x = intraday ? (int)(480.0 * k.bars[i] / 240 + 0.503) : 20 + 5 * k.bars[i];
      EXPECT_EQ(g_DrawToolkit.GetSchemeColor(11), c.At(x, 200)) << k.tool << " bar " << k.bars[i];
      EXPECT_EQ(HIT_BODY, Hit(&l, pts, k.count, x + 4, 250, RECT{0, 0, c.img.width(), 400},
                              intraday ? nullptr : table.data(), intraday ? 0 : 200))
          << k.tool << " bar " << k.bars[i];
    }
    if (k.tool == kToolCycleLines) EXPECT_EQ(1u, mgr.labels.size());
    if (k.tool == kToolGoldenCycle) EXPECT_EQ(10u, mgr.labels.size());   // 6.854, 11.089 before bar 0
    if (k.tool == kToolGannTime)
      for (int x = 20 + 5 * 81; x < 1100; ++x) ASSERT_EQ(kTestBack, c.At(x, 200)) << x;
  }
}

TEST_F(Kinds, CycleRefusalsAndPointGrips) {
  const std::vector<int> table = BarTable(200);
  // Without the bar table the K-line chart draws nothing.
  Canvas c(400, 400);
  SELFLINE fib = Make(kToolFibonacciLines);
  POINT pts[9] = {{20, 100}, {70, 300}, {10, 300}};
  mgr.Draw(Req(c, &fib, pts, 2));
  EXPECT_TRUE(c.Ink(kTestBack).isEmpty());
  // The points sit on the start line: x near P1.x, y near either point.
  EXPECT_EQ(0, Hit(&fib, pts, 2, 73, 102, RECT{0, 0, 400, 400}, table.data(), 200));
  EXPECT_EQ(1, Hit(&fib, pts, 2, 66, 298, RECT{0, 0, 400, 400}, table.data(), 200));
  // Free Fibonacci lines whose second point lies before the first: only the points.
  SELFLINE free = Make(kToolFreeFibonacci);
  POINT back[9] = {{60, 100}, {30, 300}, {80, 200}, {8, 100}, {2, 300}, {12, 200}};
  EXPECT_EQ(HIT_NONE, Hit(&free, back, 3, 60 + 1, 200, RECT{0, 0, 400, 400}, table.data(), 200));
  EXPECT_EQ(1, Hit(&free, back, 3, 30, 300, RECT{0, 0, 400, 400}, table.data(), 200));
  EXPECT_EQ(2, Hit(&free, back, 3, 80, 200, RECT{0, 0, 400, 400}, table.data(), 200));
  // Golden cycles on one bar: nothing.
  SELFLINE gold = Make(kToolGoldenCycle);
  POINT same[9] = {{20, 100}, {20, 300}, {5, 100}, {5, 300}};
  Canvas g(400, 400);
  mgr.Draw(Req(g, &gold, same, 2, table.data(), 200));
  EXPECT_TRUE(g.Ink(kTestBack).isEmpty());
  // VExtendMode 0 crosses the whole window; 3 stays between the points' heights.
  SELFLINE sq = Make(kToolSquareLines);
  POINT s[9] = {{20, 100}, {20, 300}, {0, 300}};
  Canvas e(400, 400);
  mgr.Draw(Req(e, &sq, s, 2, table.data(), 200));
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(11), e.At(35, 5));
  sq.VExtendMode = 3;
  Canvas f(400, 400);
  mgr.Draw(Req(f, &sq, s, 2, table.data(), 200));
  EXPECT_EQ(kTestBack, f.At(35, 5));
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(11), f.At(35, 150));
}

TEST_F(Kinds, GoldenTargetLevels) {
  Canvas c(400, 400);
  SELFLINE l = Make(kToolGoldenTarget);
  POINT pts[9] = {{50, 300}, {150, 200}, {250, 250}};
  const float v[3] = {10, 12, 11};
  mgr.Draw(Req(c, &l, pts, 3, v));
  const std::vector<std::string> want = {"Base 11.00",  "19.1% 11.38", "38.2% 11.76", "50.0% 12.00",
                                         "61.8% 12.24", "80.9% 12.62", "100.0% 13.00"};
  EXPECT_EQ(want, Texts());
  mgr.labels.clear();
  Canvas log(400, 400);
  SelfLineDrawInfo d = Req(log, &l, pts, 3, v);
  d.AxisMode = 1;
  mgr.Draw(d);
  EXPECT_TRUE(mgr.Has("100.0% 13.20"));
  // Two points: the one stroke P0 -> P1.
  mgr.labels.clear();
  Canvas two(400, 400);
  mgr.Draw(Req(two, &l, pts, 2, v));
  EXPECT_TRUE(mgr.labels.empty());
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(11), two.At(100, 250));
  EXPECT_EQ(kTestBack, two.At(200, 225));
  // Drawn twice over itself the figure is gone (XOR, also outside the rubber band).
  l.StyleSet = 1, l.Width = 4, l.PenStyle = PS_DASH, l.Color = RGB(0, 200, 200);
  Canvas twice(400, 400);
  const QImage before = twice.img.copy();
  SelfLineDrawInfo t = Req(twice, &l, pts, 3, v);
  t.RubberBand = 1;
  mgr.Draw(t);
  mgr.Draw(t);
  EXPECT_EQ(before, twice.img);
  // Hits: the points, the strokes, the levels.
  EXPECT_EQ(2, Hit(&l, pts, 3, 252, 248));
  EXPECT_EQ(HIT_BODY, Hit(&l, pts, 3, 100, 251));
  EXPECT_EQ(HIT_BODY, Hit(&l, pts, 3, 380, 150));   // the 100% level, extended to both sides
}

TEST_F(Kinds, SpeedLinesAndTheAngleFan) {
  SELFLINE fan = Make(kToolGannFan);
  POINT pts[9] = {{100, 200}, {180, 120}};
  Canvas c(400, 400);
  mgr.Draw(Req(c, &fan, pts, 2));
  const Written* half = mgr.Find("1:2");
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(140, half->x);
  EXPECT_EQ(120, half->y);
  const Written* twice = mgr.Find("2:1");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(180, twice->x);
  EXPECT_EQ(160, twice->y);
  EXPECT_EQ(HIT_BODY, Hit(&fan, pts, 2, 120, 161));   // on the 1:2 ray
  EXPECT_EQ(HIT_BODY, Hit(&fan, pts, 2, 300, 202));   // the horizontal base
  EXPECT_EQ(HIT_BODY, Hit(&fan, pts, 2, 102, 50));    // the vertical, towards P1
  EXPECT_EQ(HIT_NONE, Hit(&fan, pts, 2, 102, 300));   // the far side of P0
  EXPECT_EQ(HIT_NONE, Hit(&fan, pts, 2, 90, 150));    // left of P0
  // A flat fan: no labels.
  mgr.labels.clear();
  POINT flat[9] = {{100, 200}, {180, 200}};
  Canvas f(400, 400);
  mgr.Draw(Req(f, &fan, flat, 2));
  EXPECT_TRUE(mgr.labels.empty());
  EXPECT_EQ(kTestBack, f.At(100, 100));
  // Second point left of, or straight above, the first: nothing, never hit.
  for (int tool : {(int)kToolGannFan, (int)kToolSpeedLines}) {
    SELFLINE l = Make(tool);
    for (POINT p1 : {POINT{60, 120}, POINT{100, 120}}) {
      POINT bad[9] = {{100, 200}, p1};
      Canvas b(400, 400);
      mgr.Draw(Req(b, &l, bad, 2));
      EXPECT_TRUE(b.Ink(kTestBack).isEmpty()) << tool;
      EXPECT_EQ(HIT_NONE, Hit(&l, bad, 2, 100, 200)) << tool;
    }
  }
  // Speed lines: the rays through P1, two thirds and one third of its height.
  SELFLINE speed = Make(kToolSpeedLines);
  POINT sp[9] = {{100, 300}, {190, 210}};
  EXPECT_EQ(HIT_BODY, Hit(&speed, sp, 2, 280, 120));   // through P1
  EXPECT_EQ(HIT_BODY, Hit(&speed, sp, 2, 190, 240));   // two thirds
  EXPECT_EQ(HIT_BODY, Hit(&speed, sp, 2, 190, 270));   // one third
  EXPECT_EQ(HIT_NONE, Hit(&speed, sp, 2, 190, 285));
}

TEST_F(Kinds, RegressionFigures) {
  // The fit from bar x 100 to 300; the band 30 pixels either side.
  POINT pts[9] = {{100, 0}, {300, 0}, {100, 200}, {300, 100}, {100, 170}, {300, 70}, {100, 230}, {300, 130}};
  SELFLINE band = Make(kToolRegressionBand), ext = Make(kToolExtendedBand), line = Make(kToolRegressionLine);
  // The last bar at the window's right edge: the extended band draws what the band draws.
  {
    Canvas a(300, 300), b(300, 300);
    mgr.Draw(Req(a, &band, pts, 2));
    mgr.Draw(Req(b, &ext, pts, 2));
    EXPECT_EQ(a.img, b.img);
  }
  Canvas a(400, 300), b(400, 300);
  mgr.Draw(Req(a, &band, pts, 2));
  mgr.Draw(Req(b, &ext, pts, 2));
  EXPECT_NE(a.img, b.img);
  EXPECT_EQ(kTestBack, a.At(360, 70));
  // Grips: the middle line's ends, point 0 at P0's x, point 1 elsewhere.
  EXPECT_EQ(0, Hit(&band, pts, 2, 102, 198));
  EXPECT_EQ(1, Hit(&band, pts, 2, 298, 102));
  EXPECT_EQ(HIT_BODY, Hit(&band, pts, 2, 200, 121));   // the upper band line
  EXPECT_EQ(HIT_NONE, Hit(&line, pts, 2, 200, 121));
  EXPECT_EQ(HIT_BODY, Hit(&line, pts, 2, 200, 151));
  EXPECT_EQ(HIT_NONE, Hit(&band, pts, 2, 360, 70));
  EXPECT_EQ(HIT_BODY, Hit(&ext, pts, 2, 360, 70, RECT{0, 0, 400, 300}));
  // A dashed style still draws solid; a selected band has two handles only.
  band.StyleSet = 1, band.PenStyle = PS_DASH, band.Width = 1, band.Color = RGB(0, 255, 255);
  Canvas s(400, 300);
  SelfLineDrawInfo d = Req(s, &band, pts, 2);
  d.Selected = 1;
  mgr.Draw(d);
  for (int x = 120; x < 280; x += 2) ASSERT_NE(kTestBack, s.At(x, 200 - (x - 100) / 2)) << x;
  EXPECT_NE(kTestBack, s.At(100, 197));        // handle at point 2
  EXPECT_EQ(RGB(0, 255, 255), s.At(100, 170));  // no handle on the band lines
}

// A picture of every kind on the dark scheme with its labels: tests/fixtures/drawing.
TEST(KindPictures, EachKindMatchesItsPicture) {
  UseTestDrawingSettings(1);
  CSelfLineMgr mgr;
  std::vector<int> table(80);
  for (int k = 0; k < 80; ++k) table[(size_t)k] = 10 + 4 * k;
  struct Case {
    int tool;
    std::vector<POINT> pts;
    int count;
    std::vector<float> values;
    bool intraday;
  } cases[] = {
      {kToolGoldenSection, {{60, 200}, {160, 110}}, 2, {10, 20}, false},
      {kToolPercentLines, {{60, 200}, {160, 60}}, 2, {10, 40}, false},
      {kToolBandLines, {{60, 200}, {160, 60}}, 2, {10, 18}, false},
      {kToolGoldenPrice, {{60, 150}, {160, 120}, {160, 120}, {160, 215}}, 2, {10}, false},
      {kToolCircumCircle, {{80, 120}, {150, 60}, {220, 130}}, 3, {}, false},
      {kToolCycleLines, {{30, 80}, {50, 180}, {5, 80}, {10, 180}}, 2, {}, false},
      {kToolFibonacciLines, {{30, 80}, {30, 180}, {5, 180}}, 2, {}, false},
      {kToolGannTime, {{30, 80}, {30, 180}, {5, 180}}, 2, {}, false},
      {kToolSquareLines, {{30, 80}, {30, 180}, {5, 180}}, 2, {}, false},
      {kToolGoldenCycle, {{130, 80}, {90, 180}, {30, 80}, {20, 180}}, 2, {}, false},
      {kToolFreeFibonacci, {{30, 80}, {42, 180}, {54, 130}, {5, 80}, {8, 180}, {11, 130}}, 3, {}, false},
      {kToolGoldenTarget, {{40, 200}, {120, 120}, {180, 170}}, 3, {10, 12, 11}, false},
      {kToolSpeedLines, {{40, 200}, {140, 100}}, 2, {}, false},
      {kToolGannFan, {{40, 200}, {120, 120}}, 2, {}, false},
      {kToolRegressionBand, {{40, 0}, {200, 0}, {40, 160}, {200, 90}, {40, 130}, {200, 60}, {40, 190}, {200, 120}}, 2, {}, false},
      {kToolExtendedBand, {{40, 0}, {200, 0}, {40, 160}, {200, 90}, {40, 130}, {200, 60}, {40, 190}, {200, 120}}, 2, {}, false},
      {kToolRegressionLine, {{40, 0}, {200, 0}, {40, 160}, {200, 90}}, 2, {}, false},
      {kToolFibonacciLines, {{30, 80}, {30, 180}, {10, 180}}, 2, {}, true},
  };
  for (const Case& k : cases) {
    QImage img(300, 230, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 0));
    CDC dc;
    dc.QelAttachImage(&img, QRect());
    CFont* old = g_DrawToolkit.SelectFont(&dc, 1);
    dc.SetBkMode(TRANSPARENT);
    SELFLINE l{};
    l.ToolId = k.tool;
    l.Decimals = 2;
    l.Period = k.intraday ? kPeriodIntraday : 4;
    std::snprintf(l.WindowName, sizeof l.WindowName, "%s", k.intraday ? "ZST_PX" : "STANDK");
    l.StyleSet = 1, l.Color = RGB(255, 200, 0), l.Width = 1, l.PenStyle = PS_SOLID;
    l.HExtendMode = 0, l.VExtendMode = 0;
    POINT pts[9] = {};
    for (size_t i = 0; i < k.pts.size(); ++i) pts[i] = k.pts[i];
    SelfLineDrawInfo d;
    d.pDC = &dc;
    d.BarCount = 120;
    d.pLine = &l;
    d.pPoints = pts;
    d.PointCount = k.count;
    d.ClipRect = RECT{0, 0, 300, 230};
    d.Selected = 1;
    d.pValues = k.values.empty() ? (k.intraday ? nullptr : (const void*)table.data()) : (const void*)k.values.data();
    d.ValueCount = k.values.empty() && !k.intraday ? 80 : 0;
    mgr.Draw(d);
    dc.SelectObject(old);
    dc.QelDetachImage();
    char name[64];
    std::snprintf(name, sizeof name, "drawing/kind_%d%s.png", k.tool, k.intraday ? "_zst" : "");
    EXPECT_TRUE(MatchesGolden(img, name)) << k.tool;
  }
}

}  // namespace
