// CSelfLineMgr: the level, golden price, circumscribed-circle, time-cycle, projection, fan and
// regression tools. Every routine computes its figure from the device points at each call and
// keeps it in the shared scratch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "drawing/selfline.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Device units. The tests below compare with strict less-than, so a distance of exactly T is a
// miss.
constexpr int T = HIT_TOLERANCE;
constexpr int kSlotDrawing = 11;
constexpr double kPi = 3.1415926535898;

// One row of a level tool. Ratio 0 lies at the first point and ratio 1 at the second; larger
// ratios continue past the second. The pen is a GDI style that replaces the style of the drawing's
// own pen.
struct Level {
  double ratio;
  const char* label;
  int pen;
};

constexpr Level kGoldenSectionLevels[] = {
    {0, "Base", PS_SOLID},       {0.236, "23.6%", PS_DOT},   {0.382, "38.2%", PS_DOT},
    {0.5, "50%", PS_DOT},        {0.618, "61.8%", PS_DOT},   {0.809, "80.9%", PS_DOT},
    {1, "100%", PS_SOLID},       {1.382, "138.2%", PS_DOT},  {1.618, "161.8%", PS_DOT},
    {2, "200%", PS_DOT},         {2.382, "238.2%", PS_DOT},  {2.618, "261.8%", PS_DOT}};
constexpr Level kPercentLineLevels[] = {{0, "Base", PS_SOLID},   {0.25, "25.0%", PS_DOT},
                                        {0.333, "33.3%", PS_DOT}, {0.5, "50.0%", PS_DOT},
                                        {1, "100%", PS_SOLID}};
constexpr Level kBandLineLevels[] = {{0, "Base", PS_SOLID},    {0.125, "12.5%", PS_DOT},
                                     {0.25, "25.0%", PS_DOT},  {0.375, "37.5%", PS_DOT},
                                     {0.5, "50.0%", PS_DOT},   {0.625, "62.5%", PS_DOT},
                                     {0.75, "75.0%", PS_DOT},  {0.875, "87.5%", PS_DOT},
                                     {1, "100%", PS_SOLID}};

constexpr double kGoldenPriceRatios[] = {0.191, 0.236, 0.382, 0.5,   0.618, 0.809, 1,
                                         1.191, 1.382, 1.5,   1.618, 1.809, 2};
// Index of the ratio 1 in kGoldenPriceRatios. It selects the solid line and the "Base" label, so
// it has to move with that entry if a ratio is inserted before it.
constexpr int kGoldenPriceBase = 6;

// Bar offsets from the start bar. They must stay ascending, because CycleSeries leaves its loop at
// the first offset that has no position.
constexpr int kGannTimeOffsets[] = {0,  4,  8,  10, 13, 16, 20, 22, 24, 31, 36, 40,
                                    44, 49, 56, 58, 60, 64, 67, 70, 72, 76, 80};
// Parallel to kGoldenCycleLabels: both are read with one index, so an entry added to one needs its
// partner in the other at the same place.
constexpr double kGoldenCycleRatios[] = {0, 0.382, 0.618, 1.0, 1.382, 1.618,
                                         2.0, 2.382, 2.618, 4.236, 6.854, 11.089};
constexpr const char* kGoldenCycleLabels[] = {"",      "0.382", "0.618", "1.000", "1.382", "1.618",
                                              "2.000", "2.382", "2.618", "4.236", "6.854", "11.089"};

constexpr double kGoldenTargetRatios[] = {0, 0.191, 0.382, 0.5, 0.618, 0.809, 1.0};
// Read in pairs with kGannFanPriceDivisors: ray i goes through dx / time divisor and dy / price
// divisor. Entry 4 is the 1:1 ray, which DrawGannFan draws solid, and the loops over the fan count
// nine entries.
constexpr int kGannFanTimeDivisors[] = {1, 1, 1, 1, 1, 2, 3, 4, 8};
constexpr int kGannFanPriceDivisors[] = {8, 4, 3, 2, 1, 1, 1, 1, 1};

// The default row set serves the band lines and also any tool that is not named here, so a new
// level tool needs its own case or it gets the eighths.
void LevelTable(int tool, const Level** rows, int* n) {
  switch (tool) {
    case kToolGoldenSection: *rows = kGoldenSectionLevels, *n = (int)std::size(kGoldenSectionLevels); break;
    case kToolPercentLines: *rows = kPercentLineLevels, *n = (int)std::size(kPercentLineLevels); break;
    default: *rows = kBandLineLevels, *n = (int)std::size(kBandLineLevels); break;
  }
}

bool OnPoint(int mx, int my, int x, int y) { return std::abs(mx - x) < T && std::abs(my - y) < T; }

bool NearLine(int mx, int my, int x0, int y0, int x1, int y1) {
  // Two coinciding points give a line without direction, so the test falls back to the box around
  // the point.
  if (x0 == x1 && y0 == y1) return OnPoint(mx, my, x0, y0);
  return PointToLineDistance(mx, my, x0, y0, x1, y1) < T;
}

// The bounding box is widened by T on each side before the distance test. Without that margin a
// horizontal or vertical segment would have a box of no height or width and could not be hit.
bool OnSegment(int mx, int my, int x0, int y0, int x1, int y1) {
  if (!(std::min(x0, x1) - T < mx && mx < std::max(x0, x1) + T)) return false;
  if (!(std::min(y0, y1) - T < my && my < std::max(y0, y1) + T)) return false;
  return NearLine(mx, my, x0, y0, x1, y1);
}

// Half-open like a GDI rectangle: the left and top edges are inside, the right and bottom edges
// are outside.
bool PtIn(const RECT& c, int x, int y) { return x >= c.left && x < c.right && y >= c.top && y < c.bottom; }

// Both conditions are needed: a logarithmic axis mode in another window still gets linear prices
// on its labels.
bool IsStandKLog(const SELFLINE& l, int axisMode) {
  return axisMode == 1 && std::strcmp(l.WindowName, "STANDK") == 0;
}

// The price digits of a level label: 2 up to two price decimals, 3 with three, 4 with more.
int LabelDigits(const SELFLINE& l) { return l.Decimals <= 2 ? 2 : l.Decimals == 3 ? 3 : 4; }

}  // namespace

// Turns the x of the placed points into bar indices through the callback and stores them in higher
// slots, keeping the y. The placed points stay unchanged. The array must reach slot 3 for the
// cycle and golden cycle tools and slot 5 for the free Fibonacci tool. False means that both
// points fall on one bar, which leaves no period to repeat.
bool SetCycleIndexPoints(int tool, POINT* pts, const std::function<int(int)>& index) {
  auto at = [&](POINT p) { return POINT{index(p.x), p.y}; };
  switch (tool) {
    case kToolCycleLines: case kToolGoldenCycle:
      pts[2] = at(pts[0]), pts[3] = at(pts[1]);
      if (pts[2].x == pts[3].x) return false;
      // Only the plain cycle is put in ascending order, since CycleSeries steps forward from slot
      // 2. The golden cycle keeps its order because it may run to the left from its first point.
      if (tool == kToolCycleLines && pts[3].x < pts[2].x) std::swap(pts[2], pts[3]);
      return true;
    case kToolFibonacciLines: case kToolGannTime: case kToolSquareLines:
      // These series start at the second point; the index of the first is not needed.
      pts[2] = at(pts[1]);
      return true;
    case kToolFreeFibonacci:
      // Slot 2 is converted even when only two points are placed, so it must hold a readable
      // value. CycleSeries looks at slot 5 only when the count is above 2.
      pts[5] = at(pts[2]), pts[4] = at(pts[1]), pts[3] = at(pts[0]);
      return true;
    default:
      return true;
  }
}

void CSelfLineMgr::WriteLabel(CDC* dc, int x, int y, COLORREF color, const char* gb) {
  // The text goes in as an argument of "%s" and not as the format, because labels such as "23.6%"
  // contain percent signs.
  g_DrawToolkit.TextOutAlignF(dc, x, y, color, 0, "%s", ToTradStr(gb));
}

// ---- Dispatch.

namespace {

// The tools of this file and their routines.
struct KindRoutines {
  int tool;
  int (CSelfLineMgr::*draw)(const SelfLineDrawInfo&);
  int (CSelfLineMgr::*hit)(const SelfLineHitInfo&);
};

}  // namespace

// Linear search over a table built once. Tools that share a routine are told apart inside it by
// ToolId, so a new tool may need a row here and also a case in those routines. Null means the tool
// is not handled here.
static const KindRoutines* FindKind(int tool) {
  using M = CSelfLineMgr;
  static const KindRoutines kKinds[] = {
      {kToolGoldenSection, &M::DrawLevels, &M::HitTestLevels},
      {kToolPercentLines, &M::DrawLevels, &M::HitTestLevels},
      {kToolBandLines, &M::DrawLevels, &M::HitTestLevels},
      {kToolGoldenPrice, &M::DrawGoldenPriceLines, &M::HitTestGoldenPriceLines},
      {kToolCircumCircle, &M::DrawCircumCircle, &M::HitTestCircumCircle},
      {kToolCycleLines, &M::DrawCycles, &M::HitTestCycles},
      {kToolFibonacciLines, &M::DrawCycles, &M::HitTestCycles},
      {kToolGannTime, &M::DrawCycles, &M::HitTestCycles},
      {kToolSquareLines, &M::DrawCycles, &M::HitTestCycles},
      {kToolGoldenCycle, &M::DrawCycles, &M::HitTestCycles},
      {kToolFreeFibonacci, &M::DrawCycles, &M::HitTestCycles},
      {kToolGoldenTarget, &M::DrawGoldenTargetLines, &M::HitTestGoldenTargetLines},
      {kToolSpeedLines, &M::DrawSpeedLines, &M::HitTestRayFan},
      {kToolGannFan, &M::DrawGannFan, &M::HitTestRayFan},
      {kToolRegressionBand, &M::DrawRegression, &M::HitTestRegression},
      {kToolExtendedBand, &M::DrawRegression, &M::HitTestRegression},
      {kToolRegressionLine, &M::DrawRegression, &M::HitTestRegression},
  };
  for (const KindRoutines& k : kKinds)
    if (k.tool == tool) return &k;
  return nullptr;
}

// The return value says whether the tool belongs to this table, not whether anything was drawn;
// that is in *result, which stays untouched when the answer is false.
bool CSelfLineMgr::DrawKind(const SelfLineDrawInfo& d, int* result) {
  const KindRoutines* k = FindKind(d.pLine->ToolId);
  if (k) *result = (this->*k->draw)(d);
  return k != nullptr;
}

bool CSelfLineMgr::HitKind(const SelfLineHitInfo& h, int* result) {
  const KindRoutines* k = FindKind(h.pLine->ToolId);
  if (k) *result = (this->*k->hit)(h);
  return k != nullptr;
}

// ---- Levels: golden section, percentage and band lines; golden price lines.

int CSelfLineMgr::SetLevelToolPoints(const SELFLINE& l, const POINT* p, int count, const RECT& c) {
  // Slots 0 and 1 keep the placed points. The x of slots 2 and 3 is the left and right end of the
  // level lines and has nothing to do with the y stored in the same slots. Four points are read
  // whatever the count is, so the array must hold four.
  if (count < 2) return 0;
  m_ScratchX[0] = p[0].x, m_ScratchY[0] = p[0].y;
  m_ScratchX[1] = p[1].x, m_ScratchY[1] = p[1].y;
  // Only the golden price tool uses these two: the y of its reference price and the y of its zero
  // level.
  m_ScratchY[2] = p[2].y, m_ScratchY[3] = p[3].y;
  int xl = std::min(p[0].x, p[1].x), xr = std::max(p[0].x, p[1].x);
  // Mode 0 extends to both sides, 1 to the left, 2 to the right, and any other value keeps the
  // span between the points. With x 300 and 120, mode 1 and a left edge of 0, the lines run from 0
  // to 300.
  const int mode = l.HExtendMode;
  if (mode == 0 || mode == 1) xl = c.left;
  if (mode == 0 || mode == 2) xr = c.right;
  m_ScratchX[2] = xl, m_ScratchX[3] = xr;
  return 1;
}

// Draws one horizontal line per row of the tool's table and labels it with the ratio and the
// price. pValues holds floats, the prices at points 0 and 1; without them the lines are still
// drawn, but bare.
int CSelfLineMgr::DrawLevels(const SelfLineDrawInfo& d) {
  const SELFLINE& l = *d.pLine;
  if (!SetLevelToolPoints(l, d.pPoints, d.PointCount, d.ClipRect)) return 0;
  const Pen p = ResolvePen(d);
  const Level* rows;
  int n;
  LevelTable(l.ToolId, &rows, &n);
  const float* v = static_cast<const float*>(d.pValues);
  const RECT& c = d.ClipRect;
  CFont* old = d.pDC->SelectObject(m_pLabelFont);
  const int y0 = m_ScratchY[0], y1 = m_ScratchY[1];
  const int xl = m_ScratchX[2], xr = m_ScratchX[3];
  for (int i = 0; i < n; ++i) {
    const double r = rows[i].ratio;
    // The 0.503 makes the truncating cast round to the nearest row. With y0 = 300, y1 = 100 and
    // ratio 0.382 the sum is 224.103, so the line lies at 224. HitTestLevels repeats this
    // expression and must change together with it.
    const int y = (int)(y0 + r * (y1 - y0) + 0.503);
    Pen row = p;
    row.style = rows[i].pen;
    Stroke(d, row, xl, y, xr, y);
    // The line is already stroked here; only the label is skipped. It is placed 14 above its line,
    // so a line close to the top edge has no room for it.
    if (d.RubberBand || !v || !(c.top + 20 < y && y < c.bottom)) continue;
    float price = (float)(v[0] + r * (v[1] - v[0]));
    if (IsStandKLog(l, d.AxisMode)) {
      // On a logarithmic axis equal distances are equal price ratios, so the interpolation runs on
      // the logarithms. Between 10 and 20 the 38.2% level reads about 13.03 instead of the linear
      // 13.82. The floor of 0.0001 keeps log10 defined for zero or negative prices.
      const double p0 = std::max(v[0], 0.0001f), p1 = std::max(v[1], 0.0001f);
      price = (float)std::pow(10.0, std::log10(p0) + r * (std::log10(p1) - std::log10(p0)));
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %.*f", rows[i].label, LabelDigits(l), (double)price);
    WriteLabel(d.pDC, xl, y - 14, p.color, buf);
  }
  if (d.Selected)
    for (int k = 0; k < 2; ++k)
      g_DrawToolkit.FillBar(d.pDC, m_ScratchX[k] - 3, m_ScratchY[k] - 3, m_ScratchX[k] + 3,
                            m_ScratchY[k] + 3, 3);
  d.pDC->SelectObject(old);
  return 1;
}

// Returns 0 or 1 for a placed point, else HIT_BODY or HIT_NONE. The points come first because they
// lie on the 0 and 100% lines, which would otherwise claim the mouse.
int CSelfLineMgr::HitTestLevels(const SelfLineHitInfo& h) {
  if (!SetLevelToolPoints(*h.pLine, h.pPoints, h.PointCount, h.ClipRect)) return HIT_NONE;
  const int mx = h.MouseX, my = h.MouseY;
  for (int k = 0; k < 2; ++k)
    if (OnPoint(mx, my, m_ScratchX[k], m_ScratchY[k])) return k;
  const Level* rows;
  int n;
  LevelTable(h.pLine->ToolId, &rows, &n);
  const int y0 = m_ScratchY[0], y1 = m_ScratchY[1];
  for (int i = 0; i < n; ++i) {
    const int y = (int)(y0 + rows[i].ratio * (y1 - y0) + 0.503);
    if (std::abs(my - y) < T && m_ScratchX[2] < mx && mx < m_ScratchX[3]) return HIT_BODY;
  }
  return HIT_NONE;
}

// Draws multiples of one price, pValues[0]. The y positions are interpolated between the row of
// price zero and the row of that price, not between the two placed points, which give only the
// horizontal span.
int CSelfLineMgr::DrawGoldenPriceLines(const SelfLineDrawInfo& d) {
  const SELFLINE& l = *d.pLine;
  if (!SetLevelToolPoints(l, d.pPoints, d.PointCount, d.ClipRect)) return 0;
  const COLORREF color = l.StyleSet == 1 ? l.Color : g_DrawToolkit.GetSchemeColor(kSlotDrawing);
  const RECT& c = d.ClipRect;
  const float a = d.pValues ? static_cast<const float*>(d.pValues)[0] : 0.f;
  CFont* old = d.pDC->SelectObject(m_pLabelFont);
  const int yRef = m_ScratchY[2], yZero = m_ScratchY[3];
  for (int i = 0; i < (int)std::size(kGoldenPriceRatios); ++i) {
    const double r = kGoldenPriceRatios[i];
    // Ratio 0 would be the zero row and ratio 1 the reference row. With yZero = 600 and yRef =
    // 200, ratio 0.5 gives 400 and ratio 1.5 gives 0. The cast truncates without rounding, and the
    // hit test does the same.
    const int y = (int)(yZero + r * (yRef - yZero));
    g_DrawToolkit.DrawClippedLine(d.pDC, m_ScratchX[2], y, m_ScratchX[3], y, c.left, c.top, c.right,
                                  c.bottom, color, R2_XORPEN, i == kGoldenPriceBase ? PS_SOLID : PS_DOT, 1);
    if (d.RubberBand || !d.pValues || !(c.top + 20 < y && y < c.bottom)) continue;
    char buf[96];
    if (i == kGoldenPriceBase) {
      std::snprintf(buf, sizeof buf, "Base %.*f", LabelDigits(l), (double)a);
    } else {
      // On the logarithmic main window the zero level stands at 0.0001: the label states the
      // price the level is drawn at, 0.0001^(1 - r) * A^r, so that it agrees with the axis.
      double price = (double)a * r;
      // With a price of 100 and r = 0.5 this gives 0.01 * 10 = 0.1, where the linear product would
      // be 50. The price is floored at 0.0001 to match the level taken as zero.
      if (IsStandKLog(l, d.AxisMode))
        price = std::pow(0.0001, 1 - r) * std::pow(std::max<double>(a, 0.0001), r);
      std::snprintf(buf, sizeof buf, "%.1f%% %.*f", r * 100, LabelDigits(l), price);
    }
    WriteLabel(d.pDC, m_ScratchX[2], y - 14, color, buf);
  }
  if (d.Selected) {
    // Both handles take the y of the second point, each with its own x.
    DrawHandle(d.pDC, m_ScratchX[0], m_ScratchY[1], c);
    DrawHandle(d.pDC, m_ScratchX[1], m_ScratchY[1], c);
  }
  d.pDC->SelectObject(old);
  return 1;
}

int CSelfLineMgr::HitTestGoldenPriceLines(const SelfLineHitInfo& h) {
  if (!SetLevelToolPoints(*h.pLine, h.pPoints, h.PointCount, h.ClipRect)) return HIT_NONE;
  const int mx = h.MouseX, my = h.MouseY;
  const int yRef = m_ScratchY[2], yZero = m_ScratchY[3];
  for (double r : kGoldenPriceRatios) {
    const int y = (int)(yZero + r * (yRef - yZero));
    // A row has to be near first; the x then decides between a handle and the body. So the handle
    // columns answer on every level line, not only where the handles are drawn.
    if (std::abs(y - my) >= T) continue;
    // Point 1 is tested before point 0, so it wins when the two columns overlap.
    if (std::abs(mx - m_ScratchX[1]) < T) return 1;
    if (std::abs(mx - m_ScratchX[0]) < T) return 0;
    if (m_ScratchX[2] < mx && mx < m_ScratchX[3]) return HIT_BODY;
  }
  return HIT_NONE;
}

// ---- The circle through three points.

int CSelfLineMgr::CircumCircle(int* cx, int* cy, int* r) const {
  const long long x0 = m_ScratchX[0], y0 = m_ScratchY[0], x1 = m_ScratchX[1], y1 = m_ScratchY[1];
  const long long x2 = m_ScratchX[2], y2 = m_ScratchY[2];
  // Twice the signed area of the triangle, in 64-bit integers and therefore exact. Zero means that
  // the points are collinear or coincide, and the function leaves before writing any output. The
  // divisors below have the same magnitude, so this test also rules out a division by zero.
  const long long D = (y1 - y2) * x0 + (y2 - y0) * x1 + (y0 - y1) * x2;
  if (D == 0) return 0;
  const double a = (double)(x0 - x1), b = (double)(y0 - y1), e = (double)(x0 - x2), dd = (double)(y0 - y2);
  // The centre is equally far from all three points, which gives two linear equations, a*x + b*y =
  // c1 and e*x + dd*y = c2, solved by determinants. For (0,0), (4,0), (0,4) the factors are a =
  // -4, b = 0, e = 0, dd = -4 and c1 = c2 = -8, so the centre is (2,2). The radius 2.83 is rounded
  // to 3.
  const double c1 = (double)(x0 * x0 + y0 * y0 - x1 * x1 - y1 * y1) / 2;
  const double c2 = (double)(x0 * x0 + y0 * y0 - x2 * x2 - y2 * y2) / 2;
  const double fx = (c1 * dd - c2 * b) / (a * dd - b * e);
  const double fy = (c1 * e - c2 * a) / (b * e - a * dd);
  *cx = (int)(fx + 0.503);
  *cy = (int)(fy + 0.503);
  *r = (int)(std::sqrt((x0 - *cx) * (double)(x0 - *cx) + (y0 - *cy) * (double)(y0 - *cy)) + 0.503);
  // The radius is measured from the already rounded centre. A radius of 0 counts as failure
  // although the outputs have been written.
  return *r > 0;
}

// With two points only the line between them is drawn; with three, the circle as a set of visible
// arcs. Three collinear points have no circle and leave just the handles of a selected drawing.
// Three points are copied in either case, so the array must hold three.
int CSelfLineMgr::DrawCircumCircle(const SelfLineDrawInfo& d) {
  if (d.PointCount < 2) return 0;
  for (int i = 0; i < 3; ++i) m_ScratchX[i] = d.pPoints[i].x, m_ScratchY[i] = d.pPoints[i].y;
  const Pen p = ResolvePen(d);
  CDC* dc = d.pDC;
  const RECT& c = d.ClipRect;
  CPen pen(p.style, p.width, p.color);
  CPen* oldPen = dc->SelectObject(&pen);
  const int oldRop = dc->SetROP2(p.mode);
  const int* X = m_ScratchX;
  const int* Y = m_ScratchY;
  int cx = 0, cy = 0, r = 0;
  if (d.PointCount == 2) {
    Stroke(d, p, X[0], Y[0], X[1], Y[1]);
  } else if (CircumCircle(&cx, &cy, &r)) {
    // The direction must agree with the sampling: sample() subtracts the sine because device y
    // grows downwards, so rising degrees run counterclockwise on the screen. The former direction
    // is put back after the arcs.
    const int oldDir = dc->SetArcDirection(AD_COUNTERCLOCKWISE);
    auto sample = [&](int deg) {
      const double t = deg * kPi / 180;
      return POINT{(int)(cx + r * std::cos(t)), (int)(cy - r * std::sin(t))};
    };
    auto arc = [&](POINT s, POINT e) { dc->Arc(cx - r, cy - r, cx + r, cy + r, s.x, s.y, e.x, e.y); };
    auto same = [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; };
    // The visible runs of each half, sampled at whole degrees.
    for (int half = 0; half < 2; ++half) {
      // The halves start at the right and left extremes of the circle. In each, s is the start of
      // the current visible run and prev the last sample; a run opens on entering the rectangle
      // and is drawn on leaving it.
      const int from = half ? 180 : 0;
      POINT s = half ? POINT{cx - r, cy} : POINT{cx + r, cy};
      POINT prev = s;
      bool prevIn = half ? PtIn(c, sample(180).x, sample(180).y) : PtIn(c, s.x, s.y);
      for (int deg = from; deg <= from + 180; ++deg) {
        const POINT q = sample(deg);
        const bool in = PtIn(c, q.x, q.y);
        if (in && !prevIn) s = q;
        // GDI draws the complete ellipse when the start and end of an arc are equal, so a run of a
        // single sample has to be skipped.
        if (!in && prevIn && !same(prev, s)) arc(s, prev);
        prev = q;
        prevIn = in;
      }
      // Closes a run that is still visible at the end of the half. For the second half 1 is added
      // to y: kPi is slightly above pi, so the sine at 360 degrees is a tiny positive number, and
      // truncation can leave that sample one row above the centre.
      if (prevIn && !same(prev, s)) arc(s, half ? POINT{prev.x, prev.y + 1} : prev);
    }
    dc->SetArcDirection(oldDir);
    if (d.RubberBand || d.Selected) {
      Stroke(d, p, X[0], Y[0], X[1], Y[1]);
      Stroke(d, p, X[1], Y[1], X[2], Y[2]);
      Stroke(d, p, X[2], Y[2], X[0], Y[0]);
    }
  }
  // The pen has to leave the device context before DeleteObject below, since GDI does not delete a
  // pen that is still selected.
  dc->SelectObject(oldPen);
  dc->SetROP2(oldRop);
  if (d.Selected) {
    for (int i = 0; i < (d.PointCount > 2 ? 3 : 2); ++i) DrawHandle(dc, X[i], Y[i], c);
  }
  pen.DeleteObject();
  return 1;
}

int CSelfLineMgr::HitTestCircumCircle(const SelfLineHitInfo& h) {
  if (!PtIn(h.ClipRect, h.MouseX, h.MouseY) || h.PointCount < 2) return HIT_NONE;
  for (int i = 0; i < 3; ++i) m_ScratchX[i] = h.pPoints[i].x, m_ScratchY[i] = h.pPoints[i].y;
  // The corners are tested before the circle passing through them, so the mouse gets the point
  // index there and not HIT_BODY.
  for (int i = 0; i < 3; ++i)
    if (OnPoint(h.MouseX, h.MouseY, m_ScratchX[i], m_ScratchY[i])) return i;
  int cx, cy, r;
  if (!CircumCircle(&cx, &cy, &r)) return HIT_NONE;
  // Compares the distance from the centre with the radius, so only the outline is hit and the
  // inside of the circle is not.
  const int dist = (int)std::sqrt((double)(h.MouseX - cx) * (h.MouseX - cx) + (double)(h.MouseY - cy) * (h.MouseY - cy));
  return std::abs(dist - r) < T ? HIT_BODY : HIT_NONE;
}

// ---- Time cycles. Scratch: 0, 1 the points; the indices and the span as each tool keeps them;
// slots 20 and 21 the span widened by the vertical extension.

int CSelfLineMgr::SetCycleGeometry(const SELFLINE& l, const POINT* p, int count, const RECT& c) {
  // CycleSeries and the handle code read the slots filled here, so this must succeed before either
  // runs. For the cycle tools the higher x slots carry bar indices, as SetCycleIndexPoints leaves
  // them, not device positions.
  if (count < 2) return 0;
  int* X = m_ScratchX;
  int* Y = m_ScratchY;
  X[0] = p[0].x, Y[0] = p[0].y, X[1] = p[1].x, Y[1] = p[1].y;
  const int lo = std::min(p[0].y, p[1].y), hi = std::max(p[0].y, p[1].y);
  int top = lo, bottom = hi;
  switch (l.ToolId) {
    case kToolCycleLines:
      X[2] = p[2].x, X[3] = p[3].x, Y[2] = lo, Y[3] = hi;
      break;
    case kToolGoldenCycle:
      X[2] = p[2].x, X[3] = p[3].x;
      if (X[2] == X[3]) return 0;
      Y[4] = lo, Y[5] = hi;
      break;
    case kToolFreeFibonacci:
      X[3] = p[3].x, X[4] = p[4].x, Y[6] = lo, Y[7] = hi;
      // Slot 2 is an exception to the index rule: it is the device x of the third point, whose
      // index is in slot 5. Its y is the middle of the first two points, so the third handle does
      // not follow the y at which the point was placed.
      if (count > 2) X[2] = p[2].x, Y[2] = (p[0].y + p[1].y) / 2, X[5] = p[5].x;
      break;
    default:   // Fibonacci, Gann time, square lines
      X[2] = p[2].x, Y[3] = lo, Y[4] = hi;
      break;
  }
  // Mode 0 extends to both edges, 1 to the top, 2 to the bottom; any other value keeps the
  // vertical span between the points.
  const int mode = l.VExtendMode;
  if (mode == 0 || mode == 1) top = c.top;
  if (mode == 0 || mode == 2) bottom = c.bottom;
  Y[20] = top, Y[21] = bottom;
  return 1;
}

// Builds the vertical lines of one tool from the indices in the scratch. Intraday windows spread
// barCount evenly over the width; other periods look the index up in values, a table of int
// offsets from the left edge. Drawing and hit testing share it, so both see the same positions.
void CSelfLineMgr::CycleSeries(int tool, int count, int barCount, const void* values, int valueCount,
                               const RECT& c, bool intraday, bool hit, std::vector<CycleLine>* out) const {
  out->clear();
  const int* table = static_cast<const int*>(values);
  const int width = c.right - c.left;
  const int bars = std::max(barCount, 1);
  // x of an index; false where the series stops.
  auto xOf = [&](long long k, int* x) {
    if (k < 0) return false;
    if (intraday) {
      // The index barCount itself is allowed and falls on the right edge. With a width of 480 and
      // 240 bars, index 60 lies 120 from the left.
      if (k > barCount) return false;
      *x = c.left + (int)std::floor((double)((long long)width * k) / bars + 0.503);
      return true;
    }
    // A missing table, an index past its end or an offset beyond the width ends the series.
    // Negative offsets pass, so a series that starts left of the window can still run into it.
    if (!table || k >= valueCount || table[k] >= width) return false;
    *x = c.left + table[k];
    return true;
  };
  const int* X = m_ScratchX;
  int x = 0;
  switch (tool) {
    case kToolCycleLines: {
      // The minimum of 1 guarantees that the loop advances. Indices 10 and 15 give lines at 10,
      // 15, 20 and so on, each carrying the spacing 5.
      const int d = std::max(1, X[3] - X[2]);
      for (long long k = X[2]; xOf(k, &x); k += d) out->push_back({(int)k, x, d, nullptr});
      break;
    }
    case kToolFibonacciLines: {
      // u and v are neighbouring Fibonacci numbers and off is their running sum: 0, 1, 2, 4, 7,
      // 12. Outside intraday the label is off + 1, the count including the start bar: 1, 2, 3, 5,
      // 8, 13. Intraday labels show the step u instead: 1, 1, 2, 3, 5, 8.
      long long u = 1, v = 0, off = 0;
      while (xOf(X[2] + off, &x)) {
        out->push_back({(int)(X[2] + off), x, (int)(intraday ? u : off + 1), nullptr});
        off += u;
        const long long nu = u + v;
        v = u, u = nu;
      }
      break;
    }
    case kToolGannTime:
      for (int o : kGannTimeOffsets) {
        if (!xOf((long long)X[2] + o, &x)) break;
        // Drawing keeps only lines strictly inside the rectangle; the hit test takes them all.
        if (hit || (c.left < x && x < c.right)) out->push_back({X[2] + o, x, o + 1, nullptr});
      }
      break;
    case kToolSquareLines:
      // The start bar counts as 1, hence the -1: offsets 0, 3, 8, 15 are labelled 1, 4, 9, 16.
      for (long long n = 1; xOf(X[2] + n * n - 1, &x); ++n)
        out->push_back({(int)(X[2] + n * n - 1), x, (int)(n * n), nullptr});
      break;
    case kToolGoldenCycle: {
      const int i0 = X[2], a = std::abs(X[3] - X[2]);
      // The direction comes from the device x of the placed points; the span in bars is unsigned.
      // With a start at 50 and a span of 10, ratio 0.618 lands on bar 56 to the right or 44 to the
      // left.
      const bool left = X[1] < X[0];
      for (int r = 0; r < (int)std::size(kGoldenCycleRatios); ++r) {
        const int k = (int)(a * kGoldenCycleRatios[r] + 0.503);
        const long long idx = left ? (long long)i0 - k : (long long)i0 + k;
        // Skips instead of stopping: in a series running left the first lines may be beyond the
        // right edge while later ones are visible.
        if (!xOf(idx, &x)) continue;
        if (!intraday && (x < c.left || x >= c.right)) continue;
        // The first line shows the span in bars. The label -1 on the others tells DrawCycles to
        // print the text.
        out->push_back({(int)idx, x, r == 0 ? a : -1, kGoldenCycleLabels[r]});
      }
      break;
    }
    case kToolFreeFibonacci: {
      const int i0 = X[3], i1 = X[4], i2 = count > 2 ? X[5] : 0;
      // Line for a placed point. Unlike a series member it is skipped, not ended on, when its
      // index is out of range, and its offset is not compared with the width.
      auto pointLine = [&](int idx) {
        if (intraday) {
          if (idx < 0 || idx > barCount) return;
          x = c.left + (int)std::floor((double)((long long)width * idx) / bars + 0.503);
        } else {
          if (!table || idx < 0 || idx >= valueCount) return;
          x = c.left + table[idx];
        }
        out->push_back({idx, x, idx - i0 + 1, nullptr});
      };
      pointLine(i0);
      pointLine(i1);
      if (count > 2) {
        pointLine(i2);
        // The continuation needs the points in ascending order and not all on one bar. The first
        // two counts include the start bar: indices 10, 12, 14 give 3 and 5, so the next counts
        // are 8, 13 and 21, on bars 17, 22 and 30.
        if (i0 <= i1 && i1 <= i2 && !(i0 == i1 && i1 == i2)) {
          long long a = i1 - i0 + 1, b = i2 - i0 + 1;
          for (long long cnt = a + b; xOf(i0 + cnt - 1, &x); a = b, b = cnt, cnt = a + b)
            out->push_back({(int)(i0 + cnt - 1), x, (int)cnt, nullptr});
        }
      }
      break;
    }
    default:
      break;
  }
}

int CSelfLineMgr::DrawCycles(const SelfLineDrawInfo& d) {
  const SELFLINE& l = *d.pLine;
  const int tool = l.ToolId;
  const bool intraday = l.Period == kPeriodIntraday;
  if (!SetCycleGeometry(l, d.pPoints, d.PointCount, d.ClipRect)) return 0;
  // Other periods cannot place a line without the offset table; intraday positions come from
  // barCount alone.
  if (!intraday && (!d.pValues || d.ValueCount < 1)) return 0;
  const Pen p = ResolvePen(d);
  const RECT& c = d.ClipRect;
  std::vector<CycleLine> lines;
  CycleSeries(tool, d.PointCount, d.BarCount, d.pValues, d.ValueCount, c, intraday, false, &lines);
  const int top = m_ScratchY[20], bottom = m_ScratchY[21];
  const int y1 = m_ScratchY[1];
  // Labels stand at the height of the second point. If that is within 14 of the top or bottom
  // edge, no line gets a label.
  const bool labelRow = c.top + 14 <= y1 && y1 <= c.bottom - 14;
  bool labelled = false;
  for (const CycleLine& ln : lines) {
    Stroke(d, p, ln.x, top, ln.x, bottom);
    if (d.RubberBand || !labelRow || !(c.left + 10 < ln.x && ln.x < c.right - 40)) continue;
    // The spacing is the same for all plain cycle lines, so only the first line with room for a
    // label shows it.
    if (tool == kToolCycleLines && labelled) continue;
    char buf[48];
    if (tool == kToolCycleLines) std::snprintf(buf, sizeof buf, "间距:%d", ln.label);
    else if (ln.label < 0) std::snprintf(buf, sizeof buf, "%s", ln.text);
    else std::snprintf(buf, sizeof buf, "%d", ln.label);
    WriteLabel(d.pDC, ln.x + 1, y1 - 8, p.color, buf);
    labelled = true;
  }
  if (d.Selected) {
    const int* X = m_ScratchX;
    const int* Y = m_ScratchY;
    switch (tool) {
      case kToolCycleLines: case kToolGoldenCycle:
        DrawHandle(d.pDC, X[0], Y[0], c);
        DrawHandle(d.pDC, X[1], Y[1], c);
        break;
      case kToolFreeFibonacci:
        DrawHandle(d.pDC, X[0], Y[0], c);
        DrawHandle(d.pDC, X[1], Y[1], c);
        if (d.PointCount > 2) DrawHandle(d.pDC, X[2], Y[2], c);
        break;
      default:
        // For these tools both handles stand on the column of the second point, one at each
        // point's height. HitTestCycles looks for them there.
        DrawHandle(d.pDC, X[1], Y[0], c);
        DrawHandle(d.pDC, X[1], Y[1], c);
        break;
    }
  }
  return 1;
}

int CSelfLineMgr::HitTestCycles(const SelfLineHitInfo& h) {
  const SELFLINE& l = *h.pLine;
  const int tool = l.ToolId;
  const bool intraday = l.Period == kPeriodIntraday;
  if (!SetCycleGeometry(l, h.pPoints, h.PointCount, h.ClipRect)) return HIT_NONE;
  const int* X = m_ScratchX;
  const int* Y = m_ScratchY;
  const int mx = h.MouseX, my = h.MouseY;
  int upper = m_ScratchY[20], lower = m_ScratchY[21];
  switch (tool) {
    case kToolCycleLines: case kToolGoldenCycle:
      for (int k = 0; k < 2; ++k)
        if (OnPoint(mx, my, X[k], Y[k])) return k;
      break;
    case kToolFreeFibonacci: {
      if (OnPoint(mx, my, X[0], Y[0])) return 0;
      if (OnPoint(mx, my, X[1], Y[1])) return 1;
      const bool three = h.PointCount > 2;
      if (three && OnPoint(mx, my, X[2], Y[2])) return 2;
      // The handles have been tested by now, so points out of order, or three on the same bar,
      // still answer there but have no body to hit.
      if (X[4] < X[3] || (three && (X[5] < X[4] || (X[3] == X[4] && X[4] == X[5])))) return HIT_NONE;
      break;
    }
    default:
      // The first point of the Gann time tool has no handle of its own, so it answers as the body.
      if (tool == kToolGannTime && OnPoint(mx, my, X[0], Y[0])) return HIT_BODY;
      if (std::abs(X[1] - mx) <= 4) {
        if (std::abs(my - Y[0]) < T) return 0;
        if (std::abs(my - Y[1]) < T) return 1;
      }
      break;
  }
  // Stands after the handle tests, so the points can be picked even when the offset table is
  // missing.
  if (!intraday && (!h.pValues || h.ValueCount < 1)) return HIT_NONE;
  std::vector<CycleLine> lines;
  CycleSeries(tool, h.PointCount, h.BarCount, h.pValues, h.ValueCount, h.ClipRect, intraday, true, &lines);
  for (const CycleLine& ln : lines)
    if (std::abs(ln.x - mx) < T && upper < my && my < lower) return HIT_BODY;
  return HIT_NONE;
}

// ---- Golden target lines, speed-resistance lines and the angle fan.

int CSelfLineMgr::DrawGoldenTargetLines(const SelfLineDrawInfo& d) {
  const SELFLINE& l = *d.pLine;
  if (d.PointCount < 2) return 0;
  int* X = m_ScratchX;
  int* Y = m_ScratchY;
  const RECT& c = d.ClipRect;
  // Three points are read even while only two are placed. Slots 3 and 4 then hold the left and
  // right end of the levels in x.
  for (int i = 0; i < 3; ++i) X[i] = d.pPoints[i].x, Y[i] = d.pPoints[i].y;
  Y[3] = Y[1], Y[4] = Y[2];
  X[3] = std::min(X[1], X[2]), X[4] = std::max(X[1], X[2]);
  if (l.HExtendMode == 0 || l.HExtendMode == 1) X[3] = c.left;
  if (l.HExtendMode == 0 || l.HExtendMode == 2) X[4] = c.right;
  Pen p{l.StyleSet == 1 ? l.Color : g_DrawToolkit.GetSchemeColor(kSlotDrawing), PS_SOLID, 1, R2_XORPEN};
  CFont* old = d.pDC->SelectObject(m_pLabelFont);
  Stroke(d, p, X[0], Y[0], X[1], Y[1]);
  const float* v = static_cast<const float*>(d.pValues);
  if (d.PointCount > 2) {
    Stroke(d, p, X[1], Y[1], X[2], Y[2]);
    // Without values the levels are left out altogether, not just their labels.
    for (int i = 0; v && i < (int)std::size(kGoldenTargetRatios); ++i) {
      const double r = kGoldenTargetRatios[i];
      // The move from point 0 to point 1 is projected from point 2. With y 400, 200 and 300 the
      // 50% line lies at 200 and the 100% line at 100.
      const int y = (int)(Y[2] + (Y[1] - Y[0]) * r);
      double price = v[2] + r * ((double)v[1] - v[0]);
      if (IsStandKLog(l, d.AxisMode)) {
        const double p0 = std::max(v[0], 0.0001f), p1 = std::max(v[1], 0.0001f), p2 = std::max(v[2], 0.0001f);
        // The logarithmic axis projects the ratio of the prices instead of their difference: 10,
        // 20 and 15 at 50% give about 21.21, against 20 on a linear axis.
        price = std::pow(10.0, std::log10(p2) + r * (std::log10(p1) - std::log10(p0)));
      }
      Pen row = p;
      row.style = i == 0 ? PS_SOLID : PS_DOT;
      Stroke(d, row, X[3], y, X[4], y);
      if (d.RubberBand || !(c.top + 20 < y && y < c.bottom)) continue;
      char buf[96];
      if (i == 0) std::snprintf(buf, sizeof buf, "Base %.*f", LabelDigits(l), (double)v[2]);
      else std::snprintf(buf, sizeof buf, "%.1f%% %.*f", r * 100, LabelDigits(l), price);
      WriteLabel(d.pDC, X[3], y - 14, p.color, buf);
    }
  }
  if (d.Selected)
    for (int i = 0; i < 3; ++i) DrawHandle(d.pDC, X[i], Y[i], c);
  d.pDC->SelectObject(old);
  return 1;
}

// Works on the points directly and leaves the scratch alone. The order is the placed points, then
// the two legs, then the levels, whose span and y repeat the expressions of the drawing routine.
int CSelfLineMgr::HitTestGoldenTargetLines(const SelfLineHitInfo& h) {
  const SELFLINE& l = *h.pLine;
  if (h.PointCount < 2) return HIT_NONE;
  const POINT* p = h.pPoints;
  const RECT& c = h.ClipRect;
  const int mx = h.MouseX, my = h.MouseY;
  for (int i = 0; i < 3; ++i)
    if (OnPoint(mx, my, p[i].x, p[i].y)) return i;
  if (OnSegment(mx, my, p[0].x, p[0].y, p[1].x, p[1].y) || OnSegment(mx, my, p[1].x, p[1].y, p[2].x, p[2].y))
    return HIT_BODY;
  int xl = std::min(p[1].x, p[2].x), xr = std::max(p[1].x, p[2].x);
  if (l.HExtendMode == 0 || l.HExtendMode == 1) xl = c.left;
  if (l.HExtendMode == 0 || l.HExtendMode == 2) xr = c.right;
  for (double r : kGoldenTargetRatios) {
    const int y = (int)(p[2].y + (p[1].y - p[0].y) * r);
    if (std::abs(y - my) < T && xl < mx && mx < xr) return HIT_BODY;
  }
  return HIT_NONE;
}

// Slots 2.. the rays' extended ends: three for the speed lines, nine for the fan.
int CSelfLineMgr::SetRayFanPoints(int tool, const POINT* p, int count, const RECT& c) {
  // The second point must lie to the right of the first, so dx is positive below and the rays run
  // rightwards. Otherwise nothing is drawn or hit.
  if (count < 2 || p[0].x >= p[1].x) return 0;
  int* X = m_ScratchX;
  int* Y = m_ScratchY;
  X[0] = p[0].x, Y[0] = p[0].y, X[1] = p[1].x, Y[1] = p[1].y;
  const int dx = p[1].x - p[0].x, dy = p[1].y - p[0].y;
  const int n = tool == kToolSpeedLines ? 3 : 9;
  for (int i = 0; i < n; ++i) {
    if (tool == kToolSpeedLines) {
      X[2 + i] = p[1].x;
      // The rays pass the second point's column at the full, two thirds and one third of the rise:
      // a dy of 90 gives 90, 60 and 30.
      Y[2 + i] = i == 0 ? p[1].y : i == 1 ? p[0].y + dy * 2 / 3 : p[0].y + dy / 3;
    } else {
      // With dx = 80 and dy = -160 the first ray goes through (80, -20), the fifth through (80,
      // -160) and the last through (10, -160), relative to the first point.
      X[2 + i] = p[0].x + dx / kGannFanTimeDivisors[i];
      Y[2 + i] = p[0].y + dy / kGannFanPriceDivisors[i];
    }
    // The extension takes both ends by pointer, so each ray gets a fresh copy of the start and
    // slot 0 stays as placed.
    int ax = p[0].x, ay = p[0].y;
    ExtendLineToEdges(&ax, &ay, &X[2 + i], &Y[2 + i], 1, c.left, c.top, c.right, c.bottom);
  }
  return 1;
}

int CSelfLineMgr::DrawSpeedLines(const SelfLineDrawInfo& d) {
  if (!SetRayFanPoints(kToolSpeedLines, d.pPoints, d.PointCount, d.ClipRect)) return 0;
  Pen p = ResolvePen(d);
  const int* X = m_ScratchX;
  const int* Y = m_ScratchY;
  for (int i = 0; i < 3; ++i) {
    p.style = i == 0 ? PS_SOLID : PS_DOT;
    Stroke(d, p, X[0], Y[0], X[2 + i], Y[2 + i]);
  }
  Handles(d, 2);
  return 1;
}

int CSelfLineMgr::DrawGannFan(const SelfLineDrawInfo& d) {
  if (!SetRayFanPoints(kToolGannFan, d.pPoints, d.PointCount, d.ClipRect)) return 0;
  CDC* dc = d.pDC;
  const CSize box = dc->GetTextExtent("00O", 3);
  Pen p = ResolvePen(d);
  CFont* old = dc->SelectObject(m_pLabelFont);
  const int* X = m_ScratchX;
  const int* Y = m_ScratchY;
  const RECT& c = d.ClipRect;
  const int dx = X[1] - X[0], dy = Y[1] - Y[0];
  for (int i = 0; i < 9; ++i) {
    Pen row = p;
    row.style = i == 4 ? PS_SOLID : PS_DOT;
    Stroke(d, row, X[0], Y[0], X[2 + i], Y[2 + i]);
    // A fan without height has all its rays on one horizontal, where the ratios would tell nothing
    // apart.
    if (d.RubberBand || dy == 0) continue;
    // The label goes to the point the ray was built from, not to its extended end, which lies in
    // slot 2 + i.
    const int x = X[0] + dx / kGannFanTimeDivisors[i];
    int y = Y[0] + dy / kGannFanPriceDivisors[i];
    // When the fan opens downwards the label moves above the point by its own height plus 2.
    if (dy > 0) y -= box.cy + 2;
    if (c.left < x && x + box.cx < c.right && c.top < y && y + box.cy < c.bottom)
    {
      char buf[24];
      std::snprintf(buf, sizeof buf, "%d:%d", kGannFanPriceDivisors[i], kGannFanTimeDivisors[i]);
      WriteLabel(dc, x, y, p.color, buf);
    }
  }
  Pen solid = p;
  solid.style = PS_SOLID;
  Stroke(d, solid, X[0], Y[0], c.right, Y[0]);
  // The two solid axes bound the fan: one to the right edge, one up or down depending on the side
  // it opens to.
  if (dy > 0) Stroke(d, solid, X[0], Y[0], X[0], c.bottom);
  else if (dy < 0) Stroke(d, solid, X[0], Y[0], X[0], c.top);
  Handles(d, 2);
  dc->SelectObject(old);
  return 1;
}

int CSelfLineMgr::HitTestRayFan(const SelfLineHitInfo& h) {
  const int tool = h.pLine->ToolId;
  if (!SetRayFanPoints(tool, h.pPoints, h.PointCount, h.ClipRect)) return HIT_NONE;
  const int* X = m_ScratchX;
  const int* Y = m_ScratchY;
  const int mx = h.MouseX, my = h.MouseY;
  for (int k = 0; k < 2; ++k)
    if (OnPoint(mx, my, X[k], Y[k])) return k;
  const long long dy = Y[1] - Y[0];
  if (mx <= X[0] - T) return HIT_NONE;
  // Both products are negative only when the mouse is more than T away from the start's row on the
  // side the fan does not open to. A dy of 0 makes them 0, so a flat fan passes on to the ray
  // tests.
  if ((my - Y[0] + T) * dy < 0 && (my - Y[0] - T) * dy < 0) return HIT_NONE;
  const int n = tool == kToolSpeedLines ? 3 : 9;
  for (int i = 0; i < n; ++i)
    if (NearLine(mx, my, X[0], Y[0], X[2 + i], Y[2 + i])) return HIT_BODY;
  if (tool == kToolGannFan) {
    const RECT& c = h.ClipRect;
    if (OnSegment(mx, my, X[0], Y[0], c.right, Y[0])) return HIT_BODY;
    if (dy > 0 && OnSegment(mx, my, X[0], Y[0], X[0], c.bottom)) return HIT_BODY;
    if (dy < 0 && OnSegment(mx, my, X[0], Y[0], X[0], c.top)) return HIT_BODY;
  }
  return HIT_NONE;
}

// ---- Regression line and bands: the adapter's fit in points 2..7; slots 8, 9, 10 the extended
// band's ends (middle, upper, lower).

int CSelfLineMgr::SetRegressionPoints(int tool, const POINT* p, int count, const RECT& c) {
  if (count < 2) return 0;
  // The line needs the two placed points and the ends of its fit; the bands need two more pairs,
  // so the array must hold eight points for them.
  const int n = tool == kToolRegressionLine ? 4 : 8;
  for (int i = 0; i < n; ++i) m_ScratchX[i] = p[i].x, m_ScratchY[i] = p[i].y;
  if (tool == kToolExtendedBand) {
    int ax = m_ScratchX[2], ay = m_ScratchY[2], ex = m_ScratchX[3], ey = m_ScratchY[3];
    ExtendLineToEdges(&ax, &ay, &ex, &ey, 1, c.left, c.top, c.right, c.bottom);
    // Only the middle line is extended; the others receive the same vertical shift, which relies
    // on the three being parallel with common x ends. If the middle end moves from 200 to 150, a
    // band end at 180 moves to 130 and one at 220 to 170.
    const int shift = ey - m_ScratchY[3];
    m_ScratchX[8] = m_ScratchX[9] = m_ScratchX[10] = ex;
    m_ScratchY[8] = ey;
    m_ScratchY[9] = m_ScratchY[5] + shift;
    m_ScratchY[10] = m_ScratchY[7] + shift;
  }
  return 1;
}

int CSelfLineMgr::DrawRegression(const SelfLineDrawInfo& d) {
  const int tool = d.pLine->ToolId;
  if (!SetRegressionPoints(tool, d.pPoints, d.PointCount, d.ClipRect)) return 0;
  Pen p = ResolvePen(d, true);
  const int* X = m_ScratchX;
  const int* Y = m_ScratchY;
  const RECT& c = d.ClipRect;
  Stroke(d, p, X[2], Y[2], X[3], Y[3]);
  if (tool != kToolRegressionLine) {
    Stroke(d, p, X[4], Y[4], X[5], Y[5]);
    Stroke(d, p, X[6], Y[6], X[7], Y[7]);
  }
  // The dotted part starts where the solid fit ends and is left out when there is no space to its
  // right.
  if (tool == kToolExtendedBand && X[8] > X[3]) {
    Pen dot = p;
    dot.style = PS_DOT;
    Stroke(d, dot, X[3], Y[3], X[8], Y[8]);
    Stroke(d, dot, X[5], Y[5], X[9], Y[9]);
    Stroke(d, dot, X[7], Y[7], X[10], Y[10]);
  }
  if (d.RubberBand) {
    const int a = tool == kToolRegressionLine ? X[2] : X[0], b = tool == kToolRegressionLine ? X[3] : X[1];
    Stroke(d, p, a, c.top, a, c.bottom);
    Stroke(d, p, b, c.top, b, c.bottom);
  }
  if (d.Selected) {
    // The handles sit on the ends of the fitted middle line, not on the points as they were
    // placed.
    DrawHandle(d.pDC, X[2], Y[2], c);
    DrawHandle(d.pDC, X[3], Y[3], c);
  }
  return 1;
}

int CSelfLineMgr::HitTestRegression(const SelfLineHitInfo& h) {
  const int tool = h.pLine->ToolId;
  if (!SetRegressionPoints(tool, h.pPoints, h.PointCount, h.ClipRect)) return HIT_NONE;
  const int* X = m_ScratchX;
  const int* Y = m_ScratchY;
  const int mx = h.MouseX, my = h.MouseY;
  // A hit on the fitted line's ends has to be returned as the index of a placed point. Within 4 of
  // the first point's column it is 0, otherwise 1: with X[0] = 100, a mouse at 103 gives 0.
  if (OnPoint(mx, my, X[2], Y[2]) || OnPoint(mx, my, X[3], Y[3])) return std::abs(mx - X[0]) <= 4 ? 0 : 1;
  const int lo = std::min(X[2], X[3]) - T, hi = std::max(X[2], X[3]) + T;
  if (tool == kToolExtendedBand) {
    // There is no right limit here, because the lines of the extended band run on past the fit.
    // The other two tools are limited on both sides further down.
    if (mx > lo && (NearLine(mx, my, X[2], Y[2], X[8], Y[8]) || NearLine(mx, my, X[4], Y[4], X[9], Y[9]) ||
                    NearLine(mx, my, X[6], Y[6], X[10], Y[10])))
      return HIT_BODY;
    return HIT_NONE;
  }
  if (!(lo < mx && mx < hi)) return HIT_NONE;
  if (NearLine(mx, my, X[2], Y[2], X[3], Y[3])) return HIT_BODY;
  if (tool == kToolRegressionBand &&
      (NearLine(mx, my, X[4], Y[4], X[5], Y[5]) || NearLine(mx, my, X[6], Y[6], X[7], Y[7])))
    return HIT_BODY;
  return HIT_NONE;
}
