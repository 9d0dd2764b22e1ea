// CSelfLineMgr: the geometry half. One draw and one hit routine a tool, behind Draw and HitTest.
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

// Draws the user's lines and tells which part of a line the mouse is on. Draw and HitTest check
// their input, shift the clip rectangle and pass on to DrawTool and HitTool, which offer the tool
// to DrawKind or HitKind first, then copy the points into the shared scratch arrays and switch on
// the tool. The two switches repeat the same geometry, so a change of shape belongs in both.
// Drawing also writes to the record: a note's box is measured while it is drawn, and HitTool
// relies on that box.
constexpr int T = HIT_TOLERANCE;
constexpr int kSlotDrawing = 11;
constexpr double kPi = 3.14159265358979323846;

// Strict on both axes, so the target is a square: with the tolerance of 5 an offset of 4 hits and
// 5 misses.
bool OnPoint(int mx, int my, int x, int y) { return std::abs(mx - x) < T && std::abs(my - y) < T; }

double Dist(int mx, int my, int x0, int y0, int x1, int y1) {
  return PointToLineDistance(mx, my, x0, y0, x1, y1);
}

// The segment rule: inside the box grown by 5, then nearer than 5.
bool OnSegment(int mx, int my, int x0, int y0, int x1, int y1) {
  // The box cuts off the stretch beyond the ends: on a segment from x 0 to 100, 104 can still hit
  // and 105 cannot.
  if (!(std::min(x0, x1) - T < mx && mx < std::max(x0, x1) + T)) return false;
  if (!(std::min(y0, y1) - T < my && my < std::max(y0, y1) + T)) return false;
  return Dist(mx, my, x0, y0, x1, y1) < T;
}

// The line rule: no box.
bool OnLine(int mx, int my, int x0, int y0, int x1, int y1) {
  if (x0 == x1) return std::abs(mx - x0) < T;
  return Dist(mx, my, x0, y0, x1, y1) < T;
}

// Within the extent (inclusive, no margin), then nearer than 5.
bool OnRay(int mx, int my, int x0, int y0, int x1, int y1) {
  if (x0 == x1)
    return std::abs(mx - x0) < T && my >= std::min(y0, y1) && my <= std::max(y0, y1);
  if (mx < std::min(x0, x1) || mx > std::max(x0, x1)) return false;
  if (my < std::min(y0, y1) || my > std::max(y0, y1)) return false;
  return Dist(mx, my, x0, y0, x1, y1) < T;
}

// Relies on the wave tools having consecutive ids from kToolMTop to kToolEightWaves.
bool IsWave(int tool) { return tool >= kToolMTop && tool <= kToolEightWaves; }

}  // namespace

// ---- Framework.

int ExtendLineToEdges(int* x0, int* y0, int* x1, int* y1, int mode, int left, int top, int right,
                      int bottom) {
  // Mode 0 leaves the line as it is, 1 carries it on past the second point, 2 past both; other
  // modes return 0 with nothing changed. A sloping line is taken to the left and right edges, so
  // its y may end far above or below the pane and the caller has to clip.
  if (mode == 0) return 1;
  if (mode < 0 || mode > 2) return 0;
  // A is the edge behind the first point, B the one ahead of the second; a line running leftwards
  // swaps them.
  int A = left, B = right;
  if (*x1 < *x0) std::swap(A, B);
  if (*x0 == *x1) {
    // A vertical line has no slope to divide by, so it runs to the top or bottom edge instead. Two
    // equal points go down in mode 1.
    if (mode == 1) *y1 = *y1 < *y0 ? top : bottom;
    else *y0 = top, *y1 = bottom;
    return 1;
  }
  const int dx = *x1 - *x0, dy = *y1 - *y0;
  // The product is taken in 64 bits so that large differences do not overflow. With edges 0 and
  // 100, (20,10)-(40,20) has dx 20 and dy 10: y1 becomes 20 + 60 * 10 / 20 = 50 at x 100, and in
  // mode 2 y0 becomes 10 - 10 = 0 at x 0.
  const int y1n = (int)(*y1 + (long long)(B - *x1) * dy / dx);
  if (mode == 2) *y0 = (int)(*y0 + (long long)dy * (A - *x0) / dx), *x0 = A;
  *y1 = y1n;
  *x1 = B;
  return 1;
}

// StyleSet 1 brings the line's own pen; otherwise it is the scheme colour, solid and one pixel
// wide. The rubber band uses XOR, so painting the same figure a second time takes it off the
// screen, and it stays one pixel wide whatever width is stored. A stored width of 0 is raised to
// 1.
CSelfLineMgr::Pen CSelfLineMgr::ResolvePen(const SelfLineDrawInfo& d, bool forceSolid) const {
  const SELFLINE& l = *d.pLine;
  Pen p;
  if (l.StyleSet == 1) {
    p.color = l.Color;
    p.style = forceSolid ? PS_SOLID : l.PenStyle;
    p.width = d.RubberBand ? 1 : std::clamp(int(l.Width), 1, 9);
  } else {
    p.color = g_DrawToolkit.GetSchemeColor(kSlotDrawing);
    p.style = PS_SOLID;
    p.width = 1;
  }
  p.mode = d.RubberBand ? R2_XORPEN : R2_COPYPEN;
  return p;
}

// Callers pass end points as computed, which may lie outside the pane, so the clip rectangle goes
// along with them.
void CSelfLineMgr::Stroke(const SelfLineDrawInfo& d, const Pen& p, int x0, int y0, int x1, int y1) {
  const RECT& c = d.ClipRect;
  g_DrawToolkit.DrawClippedLine(d.pDC, x0, y0, x1, y1, c.left, c.top, c.right, c.bottom, p.color,
                                p.mode, p.style, p.width);
}

void CSelfLineMgr::DrawHandle(CDC* dc, int x, int y, const RECT& c) {
  // A handle reaches 3 pixels each way and is left out, not cut, near the border: with the left
  // edge at 0, x 2 gets none and x 3 fills from 0 to 6.
  if (x < c.left + 3 || x > c.right - 3 || y < c.top + 3 || y > c.bottom - 3) return;
  g_DrawToolkit.FillBar(dc, x - 3, y - 3, x + 3, y + 3, 3);
}

// Takes its places from the scratch arrays, so a tool has to leave its grab points in slots 0 to
// count - 1 first.
void CSelfLineMgr::Handles(const SelfLineDrawInfo& d, int count) {
  if (!d.Selected) return;
  for (int i = 0; i < count; ++i) DrawHandle(d.pDC, m_ScratchX[i], m_ScratchY[i], d.ClipRect);
}

std::string CSelfLineMgr::FormatPrice(const SELFLINE& l, double v) const {
  char buf[64];
  if (l.Decimals <= 2) std::snprintf(buf, sizeof buf, "%.2f", v);
  else if (l.Decimals == 3) std::snprintf(buf, sizeof buf, "%.3f", v);
  else std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

// Measures the converted text, as that is what gets drawn. With needInside a label that does not
// fit whole is dropped; the calls below that pass false have tested the room themselves.
void CSelfLineMgr::Label(const SelfLineDrawInfo& d, const Pen& p, const char* gb, int x, int y,
                         bool needInside) {
  CDC* dc = d.pDC;
  CFont* old = dc->SelectObject(m_pLabelFont);
  const int oldBk = dc->SetBkMode(TRANSPARENT);
  const char* text = ToTradStr(gb);
  const CSize ext = dc->GetTextExtent(text, (int)std::strlen(text));
  const RECT& c = d.ClipRect;
  if (!needInside || (x >= c.left && x + ext.cx <= c.right && y >= c.top && y + ext.cy <= c.bottom)) {
    const COLORREF oldColor = dc->SetTextColor(p.color);
    dc->TextOut(x, y, text, (int)std::strlen(text));
    dc->SetTextColor(oldColor);
  }
  dc->SetBkMode(oldBk);
  dc->SelectObject(old);
}

void CSelfLineMgr::Draw(const SelfLineDrawInfo& in) {
  if (in.BarCount < 1 || !in.pLine || !in.pPoints || !in.pDC) return;
  // A copy, so the shifted clip rectangle does not reach the caller's struct.
  SelfLineDrawInfo d = in;
  OffsetRect(&d.ClipRect, d.OffsetX, d.OffsetY);
  DrawTool(d);
}

int CSelfLineMgr::HitTest(const SelfLineHitInfo& in) {
  if (in.BarCount < 1 || !in.pLine || !in.pPoints) return HIT_NONE;
  SelfLineHitInfo h = in;
  // The same shift as in Draw, so that hits are judged against the edges the line was drawn to.
  OffsetRect(&h.ClipRect, h.OffsetX, h.OffsetY);
  return HitTool(h);
}

// ---- The tools.

int CSelfLineMgr::DrawTool(const SelfLineDrawInfo& d) {
  const int tool = d.pLine->ToolId;
  // Two points are enough even for three-anchor tools: until the third is there, the base line
  // shows and the flag third holds back the rest. A tool without anchors ends here.
  const int need = std::min(GetToolAnchorCount(tool), 2);
  if (need == 0 || d.PointCount < need) return 0;
  if (int r; DrawKind(d, &r)) return r;
  // The geometry step: the points into the scratch (all a tool keeps, as the adapters fill them).
  const int np = std::max(GetToolPointCount(tool), 3);
  // At least three points are read whatever the tool, because x2 and y2 are taken below, so
  // pPoints must hold three even for a one-point tool. Unused slots become 0 instead of keeping
  // the previous line's values.
  for (int i = 0; i < 9; ++i) {
    m_ScratchX[i] = i < np ? d.pPoints[i].x : 0;
    m_ScratchY[i] = i < np ? d.pPoints[i].y : 0;
  }
  int* X = m_ScratchX;
  int* Y = m_ScratchY;
  const RECT& c = d.ClipRect;
  const int x0 = X[0], y0 = Y[0], x1 = X[1], y1 = Y[1], x2 = X[2], y2 = Y[2];
  const bool third = d.PointCount > 2;
  Pen p = ResolvePen(d, tool == kToolHRay || tool == kToolHSegment);
  // Small parts such as arrow heads stay solid whatever style the line has.
  Pen solid = p;
  solid.style = PS_SOLID;
  // Results go into slots from 10 up, two for a line, so the anchors in 0 to 8 stay in place for
  // Handles.
  auto extended = [&](int ax, int ay, int bx, int by, int mode, int slot) {
    X[slot] = ax, Y[slot] = ay, X[slot + 1] = bx, Y[slot + 1] = by;
    ExtendLineToEdges(&X[slot], &Y[slot], &X[slot + 1], &Y[slot + 1], mode, c.left, c.top, c.right,
                      c.bottom);
    Stroke(d, p, X[slot], Y[slot], X[slot + 1], Y[slot + 1]);
  };
  switch (tool) {
    case kToolSegment:
      Stroke(d, p, x0, y0, x1, y1);
      Handles(d, 2);
      return 1;
    case kToolArrow:
      Stroke(d, p, x0, y0, x1, y1);
      // Equal points have no direction, and len would be a zero divisor.
      if (x0 != x1 || y0 != y1) {
        const double len = std::hypot(x0 - x1, y0 - y1);
        const double ux = (x0 - x1) / len, uy = (y0 - y1) / len;
        // (ux, uy) points from the tip back to the tail; 0.866 and 0.5 turn it 30 degrees to
        // either side, at a length of 8. For (0,0) to (100,0) the two strokes end at (94,-4) and
        // (94,4).
        Stroke(d, solid, x1, y1, x1 + (int)(8 * (0.866 * ux - 0.5 * uy)),
               y1 + (int)(8 * (0.5 * ux + 0.866 * uy)));
        Stroke(d, solid, x1, y1, x1 + (int)(8 * (0.866 * ux + 0.5 * uy)),
               y1 + (int)(8 * (0.866 * uy - 0.5 * ux)));
      }
      Handles(d, 2);
      return 1;
    case kToolLine:
    case kToolAlert:
      extended(x0, y0, x1, y1, 2, 10);
      // Left out of the rubber band: the icon is filled in plain colours, so drawing it again
      // would not erase it as it does XOR strokes.
      if (tool == kToolAlert && !d.RubberBand) DrawMark(d, true);
      Handles(d, 2);
      return 1;
    case kToolRay:
      extended(x0, y0, x1, y1, 1, 10);
      Handles(d, 2);
      return 1;
    case kToolMeasure: {
      Stroke(d, p, x0, y0, x1, y1);
      if (d.pValues) {
        const float* v = static_cast<const float*>(d.pValues);
        const int n = X[3] - X[2];
        const double dv = (double)v[1] - v[0];
        const std::string change = FormatPrice(*d.pLine, dv);
        char buf[160];
        // A start value near 0 allows no percentage, so dashes are printed. Otherwise the last
        // figure treats distance and percentage as the legs of a right angle: with n 3 and a
        // change from 10 to 10.4, q is 4 and the result 5.00.
        if (std::fabs(v[0]) > 0.0001) {
          const double q = dv * 100 / v[0];
          std::snprintf(buf, sizeof buf, "距离:%d 涨跌:%s 幅度:%.2f%% 波长:%.2f", n, change.c_str(), q,
                        std::sqrt((double)n * n + q * q));
        } else {
          std::snprintf(buf, sizeof buf, "距离:%d 涨跌:%s 幅度:-%% 波长:-", n, change.c_str());
        }
        MeasureLabel(d, solid, buf, x0, y0);
      }
      return 1;
    }
    case kToolHLine:
      Stroke(d, p, c.left, y0, c.right, y0);
      Handles(d, 1);
      return 1;
    case kToolVLine:
      Stroke(d, p, x0, c.top, x0, c.bottom);
      Handles(d, 1);
      return 1;
    case kToolPriceLabel:
      Stroke(d, p, x0, y0, c.right, y0);
      if (!d.RubberBand && d.pValues) {
        const std::string s = FormatPrice(*d.pLine, static_cast<const float*>(d.pValues)[0]);
        CFont* old = d.pDC->SelectObject(m_pLabelFont);
        const CSize e = d.pDC->GetTextExtent(s.c_str(), (int)s.size());
        d.pDC->SelectObject(old);
        if (c.left < x0 && x0 + e.cx < c.right && c.top + e.cy < y0 && y0 < c.bottom)
          Label(d, p, s.c_str(), x0, y0 - e.cy - 2, false);
      }
      Handles(d, 1);
      return 1;
    case kToolHRay:
      // The second point gives the direction; its height is ignored. When both points share x the
      // ray goes right.
      Stroke(d, p, x0, y0, x1 < x0 ? c.left : c.right, y0);
      if (d.RubberBand) Stroke(d, solid, x0, c.top, x0, c.bottom);
      // Puts the second handle on the line rather than at the second point's own height; HitTool
      // looks for it at y0 too.
      X[1] = x1, Y[1] = y0;
      Handles(d, 2);
      return 1;
    case kToolHSegment:
      Stroke(d, p, x0, y0, x1, y0);
      // Guide lines through both ends, drawn in the band's XOR mode so that the next step erases
      // them as well.
      if (d.RubberBand) {
        Stroke(d, solid, x0, c.top, x0, c.bottom);
        Stroke(d, solid, x1, c.top, x1, c.bottom);
      }
      X[1] = x1, Y[1] = y0;
      Handles(d, 2);
      return 1;
    case kToolRectangle:
      Stroke(d, p, x0, y0, x0, y1);
      Stroke(d, p, x0, y1, x1, y1);
      Stroke(d, p, x1, y1, x1, y0);
      Stroke(d, p, x1, y0, x0, y0);
      Handles(d, 2);
      return 1;
    case kToolTriangle:
      Stroke(d, p, x0, y0, x1, y1);
      if (third) {
        Stroke(d, p, x1, y1, x2, y2);
        Stroke(d, p, x2, y2, x0, y0);
      }
      Handles(d, 3);
      return 1;
    case kToolParallel:
    case kToolChannel:
      extended(x0, y0, x1, y1, 2, 10);
      if (third) {
        // The base line's offset, started at the third point. The channel's extra line mirrors
        // that point about the first: base (0,0)-(10,0) with third point (0,5) adds
        // (0,-5)-(10,-5).
        extended(x2, y2, x2 + x1 - x0, y2 + y1 - y0, 2, 12);
        if (tool == kToolChannel) extended(2 * x0 - x2, 2 * y0 - y2, x1 + x0 - x2, y1 + y0 - y2, 2, 14);
      }
      Handles(d, 3);
      return 1;
    case kToolParallelRays:
      extended(x0, y0, x1, y1, 1, 10);
      if (third) extended(x2, y2, x2 + x1 - x0, y2 + y1 - y0, 1, 12);
      Handles(d, 3);
      return 1;
    case kToolSymAngle:
      extended(x0, y0, x1, y1, 1, 10);
      Stroke(d, p, x0, y0, x0, y1);
      // The mirror image about the vertical through the first point: x0 50 and x1 80 lead to x 20.
      extended(x0, y0, 2 * x0 - x1, y1, 1, 12);
      if (!d.RubberBand && x0 != x1 && d.pValues) {
        const std::string s = FormatPrice(*d.pLine, static_cast<const float*>(d.pValues)[0]);
        CFont* old = d.pDC->SelectObject(m_pLabelFont);
        const CSize e = d.pDC->GetTextExtent(s.c_str(), (int)s.size());
        d.pDC->SelectObject(old);
        const bool across = c.left < x0 && x0 + e.cx < c.right;
        // Above the point when the figure opens downwards and there is room; otherwise below it,
        // and with no room there either the label is left out.
        if (y0 < y1 && across && c.top + e.cy < y0 && y0 < c.bottom)
          Label(d, p, s.c_str(), x0, y0 - e.cy - 2, false);
        else if (across && c.top < y0 && y0 < c.bottom - e.cy)
          Label(d, p, s.c_str(), x0, y0 + 2, false);
      }
      X[1] = x1, Y[1] = y1;
      Handles(d, 2);
      return 1;
    case kToolCircle: {
      // Adding 0.503 rounds to a whole pixel, so 2.83 gives 3. HitTool computes the radius in the
      // same way and has to stay in step.
      const int r = (int)(std::sqrt((double)(x1 - x0) * (x1 - x0) + (double)(y1 - y0) * (y1 - y0)) + 0.503);
      if (r > 0) {
        // Two halves, because DrawCurve skips a run whose start and end coincide, as those of a
        // full turn would.
        DrawCurve(d, p, x0, y0, r, r, 0, 180, false);
        DrawCurve(d, p, x0, y0, r, r, 180, 360, true);
      }
      if (d.RubberBand || d.Selected) Stroke(d, p, x0, y0, x1, y1);
      Handles(d, 2);
      return 1;
    }
    case kToolArc: {
      // Half an ellipse that begins at the first point and has the second at the middle of its
      // curve; the signs of the differences choose centre and side. With the second point to the
      // lower right, the centre is (x1, y0) and the sweep from 180 to 360 leaves (x0, y0) and
      // passes down through (x1, y1). Without width or height nothing is drawn.
      const int a = std::abs(x0 - x1), b = std::abs(y0 - y1);
      if (a && b) {
        if (x1 < x0 && y1 < y0) DrawCurve(d, p, x1, y0, a, b, 0, 180, false);
        else if (x1 < x0) DrawCurve(d, p, x0, y1, a, b, 90, 270, false);
        else if (y1 < y0) DrawCurve(d, p, x0, y1, a, b, 270, 450, false);
        else DrawCurve(d, p, x1, y0, a, b, 180, 360, false);
      }
      Handles(d, 2);
      return 1;
    }
    case kToolText:
    case kToolFixedText:
      DrawTextNote(d);
      return 1;
    case kToolUpMark:
    case kToolDownMark:
      DrawMark(d, tool == kToolUpMark);
      return 1;
    default:
      break;
  }
  if (IsWave(tool)) {
    const int n = GetToolPointCount(tool);
    for (int k = 0; k + 1 < n; ++k) Stroke(d, p, X[k], Y[k], X[k + 1], Y[k + 1]);
    Handles(d, n);
    return 1;
  }
  return 0;
}

// The measure tool's label: everything it drew before erased (the remembered box grows over the
// whole gesture), the new box beside p0, to its left when it does not fit on the right.
void CSelfLineMgr::MeasureLabel(const SelfLineDrawInfo& d, const Pen& p, const char* gb, int x0, int y0) {
  CDC* dc = d.pDC;
  SELFLINE& l = *d.pLine;
  const RECT& c = d.ClipRect;
  CFont* old = dc->SelectObject(m_pLabelFont);
  const int oldBk = dc->SetBkMode(TRANSPARENT);
  const std::string text = ToTradStr(gb);
  const CSize e = dc->GetTextExtent(text.c_str(), (int)text.size());
  const COLORREF back = g_DrawToolkit.GetSchemeColor(0);
  // Must come before the record is updated, as it erases the box of the earlier calls; LabelWidth
  // 0 means nothing was drawn yet. The label is filled and written in plain colours, so drawing it
  // again would not remove it.
  if (l.LabelWidth > 0) dc->FillSolidRect(l.LabelLeft, y0 - 7, l.LabelWidth + 2, e.cy + 2, back);
  int x = x0 + 5;
  const int y = y0 - 7;
  // When neither side has room the label stays on the right and is cut at the pane's edge by w.
  if (x + e.cx + 2 > c.right && e.cx + 2 + c.left < x0 - 5) x = x0 - e.cx - 7;
  const int w = x + e.cx + 2 > c.right ? c.right - x - 2 : e.cx;
  const int h = e.cy + y + 2 > c.bottom ? c.bottom - y - 2 : e.cy;
  // Moving left keeps the right edge, so that the box still covers what was drawn before.
  if (l.LabelWidth == 0) l.LabelLeft = x;
  // A box from 105 with width 60 ends at 165; a label placed at 40 adds 65, giving 40 with width
  // 125, which still ends at 165.
  if (x < l.LabelLeft) l.LabelWidth += l.LabelLeft - x, l.LabelLeft = x;
  if (l.LabelLeft + l.LabelWidth < x + e.cx + 2) l.LabelWidth = x + e.cx + 2 - l.LabelLeft;
  if (w > 0 && h > 0) {
    dc->FillSolidRect(x, y, w + 2, h + 2, back);
    // The narrowed clip region has to be undone by RestoreDC, or later painting would stay
    // confined to the label.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(x, y, x + w + 2, y + h + 2);
    const COLORREF oldColor = dc->SetTextColor(p.color);
    dc->TextOut(x, y, text.c_str(), (int)text.size());
    dc->SetTextColor(oldColor);
    dc->RestoreDC(saved);
  }
  dc->SetBkMode(oldBk);
  dc->SelectObject(old);
}

void CSelfLineMgr::DrawCurve(const SelfLineDrawInfo& d, const Pen& p, int cx, int cy, int a, int b,
                             int from, int to, bool lowerHalfEnd) {
  CDC* dc = d.pDC;
  // XORed with the background first, so that the pen shows its true colour over it: (colour ^
  // back) ^ back is the colour again.
  CPen pen(p.style, p.width, p.mode == R2_XORPEN ? (p.color ^ g_DrawToolkit.GetSchemeColor(0)) & 0xFFFFFF
                                                 : p.color);
  CPen* oldPen = dc->SelectObject(&pen);
  const int oldRop = dc->SetROP2(p.mode);
  const int oldDir = dc->SetArcDirection(AD_COUNTERCLOCKWISE);
  const RECT& c = d.ClipRect;
  auto at = [&](int deg) {
    const double t = deg * kPi / 180;
    // Angles run counterclockwise from the right, and screen y grows downwards, so the sine is
    // subtracted: 90 gives (cx, cy - b), and 450 the same point.
    return POINT{cx + (int)(a * std::cos(t)), cy - (int)(b * std::sin(t))};
  };
  auto inside = [&](POINT q) { return q.x >= c.left && q.x <= c.right && q.y >= c.top && q.y <= c.bottom; };
  bool open = false;
  POINT start{}, last{};
  auto flush = [&](POINT end) {
    // Arc draws the whole ellipse when start and end are equal, so such a run is skipped.
    if (open && (start.x != end.x || start.y != end.y))
      dc->Arc(cx - a, cy - b, cx + a, cy + b, start.x, start.y, end.x, end.y);
    open = false;
  };
  // Walks the curve a degree at a time and gathers the stretches inside the pane, so a curve that
  // leaves and returns is drawn as separate arcs.
  for (int deg = from; deg <= to; ++deg) {
    const POINT q = at(deg);
    if (inside(q)) {
      if (!open) open = true, start = q;
      last = q;
    } else {
      flush(last);
    }
  }
  if (open) {
    // One pixel lower, the lower half stops just short of the point where the upper half began.
    if (lowerHalfEnd) ++last.y;
    flush(last);
  }
  dc->SetArcDirection(oldDir);
  dc->SetROP2(oldRop);
  // The pen must be out of the DC before it is deleted.
  dc->SelectObject(oldPen);
  pen.DeleteObject();
}

void CSelfLineMgr::DrawTextNote(const SelfLineDrawInfo& d) {
  SELFLINE& l = *d.pLine;
  CDC* dc = d.pDC;
  // A size outside 1 to 50 falls back to 8. The negative height below asks for character height,
  // so size 8 gives 14.
  const int size = l.FontSize >= 1 && l.FontSize <= 50 ? l.FontSize : 8;
  CFont font;
  font.CreateFont(-(size + 6), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  CFont* old = dc->SelectObject(&font);
  const int oldBk = dc->SetBkMode(TRANSPARENT);
  char text[sizeof l.Text];
  std::memcpy(text, l.Text, sizeof text);
  text[kSelfLineTextMax] = 0;
  // The lines: cut at '\n'; a final '\n' closes the last line and opens none.
  std::vector<std::string> lines;
  std::string cur;
  // Blank lines in the middle count and keep their height: "a", a blank line and "b" make three.
  for (const char* s = text; *s; ++s) {
    if (*s == '\n') lines.push_back(cur), cur.clear();
    else cur += *s;
  }
  if (!cur.empty()) lines.push_back(cur);
  const char* whole = ToTradStr(text);
  // GetTextExtent does not break lines, so even for the whole text cy is the height of a single
  // line.
  const int lineHeight = dc->GetTextExtent(whole, (int)std::strlen(whole)).cy;
  int width = 0;
  std::vector<std::string> shown;
  for (const auto& s : lines) {
    shown.push_back(ToTradStr(s.c_str()));
    width = std::max(width, (int)dc->GetTextExtent(shown.back().c_str(), (int)shown.back().size()).cx);
  }
  const int height = lineHeight * (int)lines.size();
  // Taken anew at each drawing, so a note without a colour of its own follows a change of scheme.
  if (l.TextStyleSet == 0) l.TextColor = g_DrawToolkit.GetSchemeColor(5);
  // Kept in the record for HitTool, which does not measure text itself.
  l.TextBoxWidth = width;
  l.TextBoxHeight = height;
  const int x0 = d.pPoints[0].x, y0 = d.pPoints[0].y;
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(d.ClipRect.left, d.ClipRect.top, d.ClipRect.right, d.ClipRect.bottom);
  for (size_t k = 0; k < shown.size(); ++k) {
    const COLORREF oldColor = dc->SetTextColor(l.TextColor);
    dc->TextOut(x0, y0 + (int)k * lineHeight, shown[k].c_str(), (int)shown[k].size());
    dc->SetTextColor(oldColor);
  }
  if (d.Selected) {
    const RECT box{x0 - 1, y0 - 1, x0 - 1 + width, y0 - 1 + height};
    g_DrawToolkit.DrawRectEx(dc, &box, g_DrawToolkit.GetSchemeColor(9), PS_SOLID, 1);
  }
  dc->RestoreDC(saved);
  dc->SetBkMode(oldBk);
  dc->SelectObject(old);
  font.DeleteObject();
}

// The up and down marks and the alert line's icon, drawn as small filled triangles.
void CSelfLineMgr::DrawMark(const SelfLineDrawInfo& d, bool up) {
  CDC* dc = d.pDC;
  const int x = d.pPoints[0].x, y = d.pPoints[0].y;
  auto tri = [&](POINT a, POINT b, POINT c, COLORREF fill) {
    // Brush and pen are locals, so both must be deselected before they go out of scope.
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, fill);
    CBrush* ob = dc->SelectObject(&brush);
    CPen* op = dc->SelectObject(&pen);
    const POINT pts[3] = {a, b, c};
    dc->Polygon(pts, 3);
    dc->SelectObject(ob);
    dc->SelectObject(op);
  };
  const int tool = d.pLine->ToolId;
  if (tool == kToolAlert) {
    // Three triangles stacked upwards: green, yellow, red.
    const COLORREF colours[3] = {RGB(0, 192, 0), RGB(255, 220, 0), RGB(255, 0, 0)};
    for (int k = 0; k < 3; ++k) {
      // With y 100 the bases lie at 115, 110 and 105, each tip 5 higher.
      const int base = y + 15 - 5 * k;
      tri(POINT{x + 3, base}, POINT{x + 13, base}, POINT{x + 8, base - 5}, colours[k]);
    }
    return;
  }
  // Marks get no handles, so the paler fill is what shows the selection.
  const COLORREF fill = up ? (d.Selected ? RGB(255, 128, 128) : RGB(255, 0, 0))
                           : (d.Selected ? RGB(128, 255, 128) : RGB(0, 176, 0));
  // The tip sits on the anchor, with the body 16 pixels below it for up and above it for down.
  if (up) tri(POINT{x, y}, POINT{x - 9, y + 16}, POINT{x + 9, y + 16}, fill);
  else tri(POINT{x, y}, POINT{x - 9, y - 16}, POINT{x + 9, y - 16}, fill);
}

int CSelfLineMgr::HitTool(const SelfLineHitInfo& h) {
  const int tool = h.pLine->ToolId;
  const int need = std::min(GetToolAnchorCount(tool), 2);
  // The measuring tool is left out, so it cannot be selected by the mouse.
  if (need == 0 || tool == kToolMeasure || h.PointCount < need) return HIT_NONE;
  if (int r; HitKind(h, &r)) return r;
  const int np = std::max(GetToolPointCount(tool), 3);
  for (int i = 0; i < 9; ++i) {
    m_ScratchX[i] = i < np ? h.pPoints[i].x : 0;
    m_ScratchY[i] = i < np ? h.pPoints[i].y : 0;
  }
  const int* X = m_ScratchX;
  const int* Y = m_ScratchY;
  const RECT& c = h.ClipRect;
  const int mx = h.MouseX, my = h.MouseY;
  const int x0 = X[0], y0 = Y[0], x1 = X[1], y1 = Y[1], x2 = X[2], y2 = Y[2];
  const bool third = h.PointCount > 2;
  // Asked before the body, so that an end can be grabbed although it lies on the line too. Where
  // points coincide the lowest index wins.
  auto points = [&](int n) {
    for (int i = 0; i < n; ++i)
      if (OnPoint(mx, my, X[i], Y[i])) return i;
    return -1;
  };
  // Takes the points by value, so extending them leaves the scratch anchors alone.
  auto ext = [&](int ax, int ay, int bx, int by, int mode, int* out) {
    ExtendLineToEdges(&ax, &ay, &bx, &by, mode, c.left, c.top, c.right, c.bottom);
    out[0] = ax, out[1] = ay, out[2] = bx, out[3] = by;
  };
  int e[4], f[4], g[4];
  int pt;
  switch (tool) {
    case kToolSegment:
    case kToolArrow:
      if ((pt = points(2)) >= 0) return pt;
      return OnSegment(mx, my, x0, y0, x1, y1) ? HIT_BODY : HIT_NONE;
    case kToolLine:
    case kToolAlert:
      if ((pt = points(2)) >= 0) return pt;
      ext(x0, y0, x1, y1, 2, e);
      return OnLine(mx, my, e[0], e[1], e[2], e[3]) ? HIT_BODY : HIT_NONE;
    case kToolRay:
      if ((pt = points(2)) >= 0) return pt;
      ext(x0, y0, x1, y1, 1, e);
      return OnRay(mx, my, e[0], e[1], e[2], e[3]) ? HIT_BODY : HIT_NONE;
    case kToolHLine:
      if ((pt = points(1)) >= 0) return pt;
      return std::abs(my - y0) < T ? HIT_BODY : HIT_NONE;
    case kToolVLine:
      if ((pt = points(1)) >= 0) return pt;
      return std::abs(mx - x0) < T ? HIT_BODY : HIT_NONE;
    case kToolPriceLabel:
      if ((pt = points(1)) >= 0) return pt;
      // Open to the right, as the line is drawn to the pane's edge.
      return std::abs(my - y0) < T && mx > x0 - T ? HIT_BODY : HIT_NONE;
    case kToolHRay:
    case kToolHSegment: {
      if (OnPoint(mx, my, x0, y0)) return 0;
      if (OnPoint(mx, my, x1, y0)) return 1;
      if (std::abs(my - y0) >= T) return HIT_NONE;
      bool in;
      if (tool == kToolHSegment) in = std::min(x0, x1) - T < mx && mx < std::max(x0, x1) + T;
      else if (x1 < x0) in = c.left - T < mx && mx < x0 + T;
      else in = x0 - T < mx && mx < c.right + T;
      return in ? HIT_BODY : HIT_NONE;
    }
    case kToolRectangle: {
      if ((pt = points(2)) >= 0) return pt;
      const int l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
      // Once points outside the grown box are ruled out, a side can be tested by one coordinate.
      // The inside of the rectangle does not count.
      if (!(l - T < mx && mx < r + T && t - T < my && my < b + T)) return HIT_NONE;
      const bool side = std::abs(mx - l) < T || std::abs(mx - r) < T || std::abs(my - t) < T ||
                        std::abs(my - b) < T;
      return side ? HIT_BODY : HIT_NONE;
    }
    case kToolTriangle:
      if ((pt = points(3)) >= 0) return pt;
      if (OnSegment(mx, my, x0, y0, x1, y1)) return HIT_BODY;
      if (third && (OnSegment(mx, my, x1, y1, x2, y2) || OnSegment(mx, my, x2, y2, x0, y0)))
        return HIT_BODY;
      return HIT_NONE;
    case kToolParallel:
    case kToolChannel: {
      if ((pt = points(3)) >= 0) return pt;
      ext(x0, y0, x1, y1, 2, e);
      ext(x2, y2, x2 + x1 - x0, y2 + y1 - y0, 2, f);
      // Worked out for both tools and even without a third point; the tests below decide which
      // results count.
      ext(2 * x0 - x2, 2 * y0 - y2, x1 + x0 - x2, y1 + y0 - y2, 2, g);
      const bool withC = tool == kToolChannel;
      if (OnLine(mx, my, e[0], e[1], e[2], e[3])) return HIT_BODY;
      if (third && OnLine(mx, my, f[0], f[1], f[2], f[3])) return HIT_BODY;
      if (third && withC && OnLine(mx, my, g[0], g[1], g[2], g[3])) return HIT_BODY;
      return HIT_NONE;
    }
    case kToolParallelRays:
      if ((pt = points(3)) >= 0) return pt;
      ext(x0, y0, x1, y1, 1, e);
      ext(x2, y2, x2 + x1 - x0, y2 + y1 - y0, 1, f);
      if (OnRay(mx, my, e[0], e[1], e[2], e[3])) return HIT_BODY;
      if (third && OnRay(mx, my, f[0], f[1], f[2], f[3])) return HIT_BODY;
      return HIT_NONE;
    case kToolSymAngle:
      if (std::abs(mx - x0) <= 4 && OnPoint(mx, my, x0, y0)) return 0;
      if (OnPoint(mx, my, x1, y1)) return 1;
      // The vertical leg between the two rays.
      if (std::abs(mx - x0) <= 4 && my >= std::min(y0, y1) && my <= std::max(y0, y1)) return HIT_BODY;
      ext(x0, y0, x1, y1, 1, e);
      ext(x0, y0, 2 * x0 - x1, y1, 1, f);
      return OnRay(mx, my, e[0], e[1], e[2], e[3]) || OnRay(mx, my, f[0], f[1], f[2], f[3])
                 ? HIT_BODY
                 : HIT_NONE;
    case kToolCircle: {
      if (mx < c.left || mx > c.right || my < c.top || my > c.bottom) return HIT_NONE;
      if ((pt = points(2)) >= 0) return pt;
      const int r = (int)(std::sqrt((double)(x1 - x0) * (x1 - x0) + (double)(y1 - y0) * (y1 - y0)) + 0.503);
      // Compares the distance from the centre with the radius, so the ring counts and the inside
      // does not: r 50 is hit from 46 to 54.
      return r > 0 && std::abs((int)std::hypot(mx - x0, my - y0) - r) < T ? HIT_BODY : HIT_NONE;
    }
    case kToolArc: {
      if (mx < c.left || mx > c.right || my < c.top || my > c.bottom) return HIT_NONE;
      if ((pt = points(2)) >= 0) return pt;
      const int a = std::abs(x0 - x1), b = std::abs(y0 - y1);
      if (!a || !b) return HIT_NONE;
      int cx, cy;
      bool half;
      // Centres and cases match DrawTool. The flag half keeps to the side that was drawn, with the
      // tolerance as margin, because the ellipse test below accepts the whole outline.
      if (x1 < x0 && y1 < y0) cx = x1, cy = y0, half = my < y0 + T;
      else if (x1 < x0) cx = x0, cy = y1, half = mx < x0 + T;
      else if (y1 < y0) cx = x0, cy = y1, half = mx > x0 - T;
      else cx = x1, cy = y0, half = my > y0 - T;
      if (!half) return HIT_NONE;
      // On an ellipse the distances to the two foci add up to twice the longer half-axis, along
      // which the foci lie. With a 5 and b 3 they are 4 from the centre; the point 3 above it is 5
      // from both, so S is 10 and S / 2 matches 5.
      const double fc = std::sqrt(std::fabs((double)a * a - (double)b * b));
      double f1x = cx, f1y = cy, f2x = cx, f2y = cy;
      if (b < a) f1x -= fc, f2x += fc;
      else f1y -= fc, f2y += fc;
      const int S = (int)(std::hypot(mx - f1x, my - f1y) + std::hypot(mx - f2x, my - f2y));
      return std::abs(S / 2 - std::max(a, b)) < T ? HIT_BODY : HIT_NONE;
    }
    case kToolText:
    case kToolFixedText: {
      const SELFLINE& l = *h.pLine;
      // The box is the one the last DrawTextNote measured.
      return x0 - T < mx && mx < x0 + l.TextBoxWidth + T && y0 - T < my && my < y0 + l.TextBoxHeight + T
                 ? HIT_BODY
                 : HIT_NONE;
    }
    case kToolUpMark:
      // 8 pixels below the tip is the middle of the drawn triangle, and 9 pixels each way from
      // there cover the mark.
      return std::abs(mx - x0) < 10 && std::abs(my - (y0 + 8)) < 10 ? HIT_BODY : HIT_NONE;
    case kToolDownMark:
      return std::abs(mx - x0) < 10 && std::abs(my - (y0 - 8)) < 10 ? HIT_BODY : HIT_NONE;
    default:
      break;
  }
  if (IsWave(tool)) {
    const int n = GetToolPointCount(tool);
    if ((pt = points(n)) >= 0) return pt;
    for (int k = 0; k + 1 < n; ++k)
      if (OnSegment(mx, my, X[k], Y[k], X[k + 1], Y[k + 1])) return HIT_BODY;
    return HIT_NONE;
  }
  return HIT_NONE;
}
