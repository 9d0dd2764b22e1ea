// CFxtChart's indicator painter and the renderers of the per-value draw styles: lines, sticks and
// dots, each in window-local coordinates, with the selected output's marks.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "app/settings/usersettings.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "kline/indicatorart.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Draws the formula outputs of the chart's windows as lines, sticks and dots, in coordinates whose
// origin is the window's plot corner. PaintFormulaLines is the hub: for one window slot it walks
// the outputs, settles each one's colour and width, and calls the renderer its style or drawing
// function asks for. The renderers take their values from OutputOf, the bar range from
// VisibleBars, x from BarXOf and y from PlotY, so the bar layout and the axis ranges must be
// calculated before any of them runs. The two line renderers share m_Points as their scratch
// buffer.
constexpr int kPenUp = 3, kPenDown = 4, kPenLevel = 7;
constexpr int kBrushDown = 1, kBrushUp = 2, kBrushLevel = 3, kBrushBack = 6;

// Styles after which the default colour moves on (style 0 only without a drawing function).
bool AdvancesColour(int style, int code) {
  // Styles 1, 2 and 8 and the drawing functions leave the cycle alone: outputs with styles 0, 1, 0
  // take the first and second indicator colours for their two lines.
  return (style == 0 && code == 0) || style == 4 || style == 5 || style == 6 || style == 7 ||
         style == 9 || style == 255;
}

}  // namespace

// ---- Geometry.

RECT CFxtChart::LocalRect(int w) const {
  // Since the origin is 0,0, right and bottom are also the plot's width and height, which is how
  // the callers size their bitmaps.
  const RECT& r = m_Win[w].plot;
  return RECT{0, 0, r.right - r.left, r.bottom - r.top};
}

// The range is cut to the loaded bars and to the x table, and the count is at least 0. With
// m_nFirst 90, m_nShown 50, 120 bars loaded and 110 entries in m_BarX, the count goes from 50 to
// 30 and then to 20.
void CFxtChart::VisibleBars(int* first, int* count) const {
  int f = std::max(m_nFirst, 0);
  int c = std::max(std::min(m_nShown, m_nLoaded - f), 0);
  c = std::min(c, (int)m_BarX.size() - f);
  *first = f;
  *count = std::max(c, 0);
}

// An index outside the table gives 0, which is also a possible coordinate, so callers keep to the
// range of VisibleBars.
int CFxtChart::BarXOf(int index) const {
  return index >= 0 && index < (int)m_BarX.size() ? m_BarX[(size_t)index] : 0;
}

const float* CFxtChart::OutputOf(int w, int s, int k) const {
  if (w < 0 || w >= m_nWindows || s < 0 || s >= m_Win[w].count) return nullptr;
  const FxtIndicator* ind = m_Win[w].ind[s];
  if (!ind || k < 0 || k >= ind->outputs || k >= kFxtMaxOutputs) return nullptr;
  // An array that covers fewer bars than are loaded counts as no data. The renderers index it by
  // bar number without a check of their own and rely on this test.
  if (ind->computed < m_nLoaded || ind->bars < m_nLoaded || m_nLoaded <= 0) return nullptr;
  return ind->out[k];
}

// The kind must be 0 because a selected user line sets the same m_bOutputSelected flag, with kind
// 30.
bool CFxtChart::IsSelectedOutput(int w, int s, int k) const {
  return m_bOutputSelected && w == m_nSelWindow && s == m_nSelSlot && k == m_nSelLine &&
         m_bySelKind == 0;
}

void CFxtChart::SelectionMark(CDC* dc, int w, int s, int k, int x, int y, int* lastX) {
  // Marks stay more than 40 pixels apart: after one at x 100 the next can come at 141. Callers
  // start lastX at INT_MIN / 2, low enough for the first mark to pass and far enough from the
  // limit that adding 40 cannot overflow.
  if (!IsSelectedOutput(w, s, k) || x <= *lastX + 40) return;
  CBrush* brush = g_DrawToolkit.GetBrush(kBrushLevel);
  if (brush) {
    // FillRect leaves out the right and bottom edges, so this is a 5 by 5 square centred on the
    // point.
    CRect rc(x - 2, y - 2, x + 3, y + 3);
    dc->FillRect(&rc, brush);
  }
  *lastX = x;
  m_bSelMarksDrawn = 1;
}

// ---- The painter.

void CFxtChart::PaintIndicatorWindows(CDC* dc) {
  if (!dc) return;
  for (int w = 0; w < m_nWindows; ++w) {
    const RECT local = LocalRect(w);
    if (local.right <= 0 || local.bottom <= 0) continue;
    // Each window is composed in memory and copied in one step, so half-drawn states don't show
    // and strokes beyond the plot are cut off by the bitmap's edge.
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, local.right, local.bottom))
      continue;
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(&local, g_DrawToolkit.GetSchemeColor(0));
    mem.SetBkMode(TRANSPARENT);
    PaintIndicators(&mem, w);
    dc->BitBlt(m_Win[w].plot.left, m_Win[w].plot.top, local.right, local.bottom, &mem, 0, 0,
               SRCCOPY);
    // The bitmap must be out of the device context before its destructor runs, as GDI doesn't
    // delete a selected bitmap.
    mem.SelectObject(old);
  }
}

void CFxtChart::PaintIndicators(CDC* dc, int w) {
  if (!dc || w < 0 || w >= m_nWindows || !g_pCalcInterface) return;
  for (int s = 0; s < m_Win[w].count; ++s) PaintFormulaLines(dc, w, s);
}

void CFxtChart::PaintFormulaLines(CDC* dc, int w, int s) {
  if (!dc || w < 0 || w >= m_nWindows || !g_pCalcInterface) return;
  const FxtWindow& win = m_Win[w];
  // An axis whose ends are both about zero has no usable scale. Plain solid lines and drawing
  // functions are then left out, while sticks, dots and dotted lines are drawn without this test.
  const bool rangeShown = (std::fabs(win.maximum) + std::fabs(win.minimum)) * 0.5 > 0.0001;
  const int n = m_nLoaded;
  {
    const FxtIndicator* ind = s >= 0 && s < win.count ? win.ind[s] : nullptr;
    // Price bars, special charts and the mark layers have painters of their own.
    if (!ind || ind->kind != kFxtTechnical) return;
    const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(ind->kind, ind->number);
    if (!info) return;
    int cycle = 0;
    // Both limits are needed: k indexes the calculated outputs as well as the line descriptions of
    // the formula.
    for (int k = 0; k < ind->outputs && k < info->nLineNum; ++k) {
      const float* o = OutputOf(w, s, k);
      const INDEXOUTLINE& line = info->aLine[k];
      const int style = line.nStyle;
      // A drawing function's code sits in the output array itself, after six runs of n values:
      // with 200 loaded bars it is element 1200. Any style 0 output is read there, so its array
      // has to reach that far.
      const int code = o && style == 0 ? DrawFunctionCode(o[(size_t)6 * n]) : 0;
      // A line's own colour counts when it is a plain RGB value and the width is at least 1;
      // otherwise the line takes the cycle's colour, and the seventh such line starts again at the
      // first.
      const bool own = line.dwColor <= 0xFFFFFF && line.nWidth >= 1;
      const COLORREF cycleColour = g_DrawToolkit.GetSchemeColor(kSlotIndicator1 + cycle % 6);
      const COLORREF colour = own ? line.dwColor : cycleColour;
      const int width = line.nWidth;
      if (o) {
        if (style == 0 && code > 0) {
          if (rangeShown) {
            // Texts and numbers without a colour of their own use a fixed scheme colour instead of
            // the cycle's.
            const COLORREF textColour = own ? line.dwColor : g_DrawToolkit.GetSchemeColor(5);
            // For the text, number and rectangle functions the width isn't a thickness: 9 is a
            // switch that is passed on as raise.
            const BOOL raise = width == 9;
            switch (code) {
              case 1: DrawKLineFunc(dc, w, s, k, width); break;
              case 2: DrawStickLineFunc(dc, w, s, k, colour, width); break;
              case 3: DrawIconFunc(dc, w, s, k); break;
              case 4: DrawTextFunc(dc, w, s, k, textColour, raise); break;
              case 5: DrawBandFunc(dc, w, s, k); break;
              case 6: DrawNumberFunc(dc, w, s, k, textColour, raise, info); break;
              case 7: DrawFixedTextFunc(dc, w, s, k, textColour, raise); break;
              case 8: DrawFixedNumberFunc(dc, w, s, k, textColour, raise, info); break;
              case 9: DrawBitmapFunc(dc, w, s, k); break;
              case 10: DrawBackgroundFunc(dc, w, s, k); break;
              case 11: DrawRectFunc(dc, w, s, k, raise); break;
              default: {
                // Codes without a case of their own are treated as signal icons, which the painter
                // tells apart by this bit.
                DWORD bit = 0;
                GetSignalIcon(code, nullptr, &bit);
                DrawSignalIconFunc(dc, w, s, k, bit);
              }
            }
          }
        } else {
          // A line whose width is below 1 takes the default colour and is drawn 1 pixel wide.
          const int width = std::max(+line.nWidth, 1);
          switch (style) {
            case 0:
              if (rangeShown) DrawLineOutput(dc, w, s, k, colour, width, FALSE, ParseMoveShift(line.acName));
              break;
            case 1: DrawVolStickOutput(dc, w, s, k); break;
            case 2: DrawSignStickOutput(dc, w, s, k); break;
            case 4: DrawColorStickOutput(dc, w, s, k, colour, width); break;
            case 5: DrawLineStickOutput(dc, w, s, k, colour, width); break;
            case 6: DrawDotOutput(dc, w, s, k, colour, width); break;
            case 7: DrawCrossDotOutput(dc, w, s, k, colour, width); break;
            case 8: DrawCircleDotOutput(dc, w, s, k, colour, width); break;
            case 9: DrawLineOutput(dc, w, s, k, colour, width, TRUE, ParseMoveShift(line.acName)); break;
            default: break;
          }
        }
      }
      // This stands outside the test for data, so a plain line that has no values yet still uses
      // up its colour and the lines after it keep theirs.
      if (AdvancesColour(style, code)) ++cycle;
    }
  }
}

// ---- Draw styles.

void CFxtChart::DrawLineOutput(CDC* dc, int w, int s, int k, COLORREF color, int width,
                               BOOL dotted, int shift) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o || width < 1) return;
  CPen pen(dotted ? PS_DOT : PS_SOLID, width, color);
  CPen* old = dc->SelectObject(&pen);
  int f, c;
  VisibleBars(&f, &c);
  // Clearing the member vector keeps its capacity, which saves an allocation for each line
  // painted.
  std::vector<POINT>& run = m_Points;
  run.clear();
  run.reserve((size_t)c + 1);
  int lastMark = INT_MIN / 2;
  auto flush = [&]() {
    // Polyline needs two points, so a single value between two gaps is dropped here.
    if (run.size() > 1) dc->Polyline(run.data(), (int)run.size());
    run.clear();
  };
  for (int i = 0; i < c; ++i) {
    // A positive shift moves the line right by that many bar spacings, and the first shift + 1
    // visible bars are left out. With shift 3 and bars 8 pixels apart, drawing starts at i = 4 and
    // each point moves 24 pixels. A negative shift has no effect.
    if (shift > 0 && i < shift + 1) continue;
    const size_t b = (size_t)(f + i);
    const float v = o[b];
    if (VandelIsInvalid(v)) {
      flush();
      continue;
    }
    int x = BarXOf(f + i);
    if (shift > 0) {
      const int d = x - BarXOf(f + i - 1);
      if (d > 0) x += shift * d;
    }
    bool mapped;
    const POINT p{x, PlotY(w, v, s, &mapped)};
    if (!mapped) {   // off any scale: the line breaks there
      flush();
      continue;
    }
    SelectionMark(dc, w, s, k, p.x, p.y, &lastMark);
    // Neighbouring bars can fall on the same pixel when zoomed far out; repeating it would only
    // lengthen the polyline.
    if (!run.empty() && run.back().x == p.x && run.back().y == p.y) continue;
    run.push_back(p);
  }
  if (run.size() == 1) {
    // A lone last value: a 3-pixel stroke ending at it.
    const POINT p = run.front();
    if (p.x > 0 && p.y > 0) {
      // LineTo doesn't draw its end pixel, hence the x + 1.
      dc->MoveTo(p.x - 2, p.y);
      dc->LineTo(p.x + 1, p.y);
    }
    run.clear();
  }
  flush();
  dc->SelectObject(old);
}

void CFxtChart::DrawVolStickOutput(CDC* dc, int w, int s, int k) {
  const float* o = OutputOf(w, s, k);
  const BarRecord* bars = Bars();
  if (!dc || !o) return;
  int f, c;
  VisibleBars(&f, &c);
  const int y0 = PlotY(w, 0, s);
  const int half = (int)(m_dBody * 0.5);
  const bool realUp = UserSettings.RealUPK != 0;
  // A bar with equal open and close is judged by the previous close: open and close 10 after a
  // close of 10.2 is falling, after 10 it is rising. The first bar, and any bar when there are no
  // price records, counts as rising.
  auto rising = [&](int idx) {
    if (!bars) return true;
    const BarRecord& b = bars[idx];
    if (b.fClose - b.fOpen > 0.0001) return true;
    if (std::fabs(b.fClose - b.fOpen) > 0.0001) return false;
    return idx == 0 || !(b.fClose < bars[idx - 1].fClose - 0.0001);
  };
  // The tallest value drawn at each x so far (bars sharing an x form one column).
  std::vector<double> drawn((size_t)c, -1e300);
  // Each entry is the index of the first visible bar with the same x: x values 5, 5, 6 give
  // columns 0, 0, 2.
  std::vector<int> column((size_t)c, 0);
  for (int i = 1; i < c; ++i)
    column[(size_t)i] = BarXOf(f + i) == BarXOf(f + i - 1) ? column[(size_t)i - 1] : i;
  // Rising bars are drawn first, then falling ones, and both passes share the column heights.
  // Where a rising 500 and a falling 300 have the same x, the falling one is skipped; a falling
  // 800 is drawn over it.
  for (int pass = 0; pass < 2; ++pass) {
    CPen* oldPen = g_DrawToolkit.SelectPen(dc, pass == 0 ? kPenUp : kPenDown);
    for (int i = 0; i < c; ++i) {
      const int idx = f + i;
      if (rising(idx) != (pass == 0)) continue;
      const float v = o[(size_t)idx];
      if (VandelIsInvalid(v)) continue;
      double& best = drawn[(size_t)column[(size_t)i]];
      if (best > -1e299 && !(v > best + 0.0001)) continue;
      best = v;
      const int x = BarXOf(idx);
      int y = PlotY(w, v, s);
      // A small value that rounds to the base row is lifted by a pixel so that its stick stays
      // visible.
      if (v > 0.1 && y >= y0) y = y0 - 1;
      if (half < 1) {
        dc->MoveTo(x, y0);
        dc->LineTo(x, y);
      } else if (pass == 0 && !realUp) {
        // Filling with the background colour inside the rising pen's outline makes the bar hollow;
        // RealUPK asks for solid ones instead.
        CBrush* oldBrush = g_DrawToolkit.SelectBrush(dc, kBrushBack);
        // Rectangle leaves out its right and bottom edges: with half 3 at x 50 it gets 47 and 54
        // and covers 47 to 53.
        dc->Rectangle(x - half, std::min(y + 1, y0), x + half + 1, std::max(y, y0) + 1);
        g_DrawToolkit.RestoreBrush(dc, oldBrush);
      } else {
        g_DrawToolkit.FillBar(dc, x - half, std::min(y + 1, y0), x + half, std::max(y, y0) + 1,
                              pass == 0 ? kBrushUp : kBrushDown);
      }
    }
    g_DrawToolkit.RestorePen(dc, oldPen);
  }
  // The marks come last, so that no later stick covers them.
  int lastMark = INT_MIN / 2;
  for (int i = 0; i < c; ++i) {
    const float v = o[(size_t)(f + i)];
    if (!VandelIsInvalid(v)) SelectionMark(dc, w, s, k, BarXOf(f + i), PlotY(w, v, s), &lastMark);
  }
}

// The loop shared by the stick and dot styles: it skips invalid values, hands the caller's draw
// function the pixel and the value, and puts the selection mark on top afterwards.
template <class Fn>
void CFxtChart::ForEachValue(CDC* dc, int w, int s, int k, Fn draw) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  int f, c;
  VisibleBars(&f, &c);
  int lastMark = INT_MIN / 2;
  for (int i = 0; i < c; ++i) {
    const float v = o[(size_t)(f + i)];
    if (VandelIsInvalid(v)) continue;
    const int x = BarXOf(f + i), y = PlotY(w, v, s);
    draw(x, y, v);
    SelectionMark(dc, w, s, k, x, y, &lastMark);
  }
}

void CFxtChart::DrawSignStickOutput(CDC* dc, int w, int s, int k) {
  const int y0 = PlotY(w, 0, s);
  ForEachValue(dc, w, s, k, [&](int x, int y, float v) {
    // The pen depends on the value's sign, so it is chosen per stick; values below 0.0001, zero
    // included, get the falling pen.
    CPen* old = g_DrawToolkit.SelectPen(dc, v >= 0.0001 ? kPenUp : kPenDown);
    dc->MoveTo(x, y0);
    dc->LineTo(x, y);
    g_DrawToolkit.RestorePen(dc, old);
  });
}

void CFxtChart::DrawColorStickOutput(CDC* dc, int w, int s, int k, COLORREF color, int width) {
  if (!dc) return;
  const int y0 = PlotY(w, 0, s);
  CPen pen(PS_SOLID, std::max(width, 1), color);
  CPen* old = dc->SelectObject(&pen);
  ForEachValue(dc, w, s, k, [&](int x, int y, float) {
    dc->MoveTo(x, y0);
    dc->LineTo(x, y);
  });
  dc->SelectObject(old);
}

void CFxtChart::DrawLineStickOutput(CDC* dc, int w, int s, int k, COLORREF color, int width) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  int f, c;
  VisibleBars(&f, &c);
  const int y0 = PlotY(w, 0, s);
  CPen pen(PS_SOLID, std::max(width, 1), color);
  CPen* old = dc->SelectObject(&pen);
  std::vector<POINT>& run = m_Points;
  run.clear();
  int lastMark = INT_MIN / 2;
  auto flush = [&]() {
    if (run.size() > 1) dc->Polyline(run.data(), (int)run.size());
    run.clear();
  };
  // The joined line comes first, broken at invalid values, and the sticks follow in a loop of
  // their own. A value alone between gaps gets no line, but its stick still shows it.
  for (int i = 0; i < c; ++i) {
    const float v = o[(size_t)(f + i)];
    if (VandelIsInvalid(v)) {
      flush();
      continue;
    }
    const POINT p{BarXOf(f + i), PlotY(w, v, s)};
    SelectionMark(dc, w, s, k, p.x, p.y, &lastMark);
    if (run.empty() || run.back().x != p.x || run.back().y != p.y) run.push_back(p);
  }
  flush();
  for (int i = 0; i < c; ++i) {
    const float v = o[(size_t)(f + i)];
    if (VandelIsInvalid(v)) continue;
    const int x = BarXOf(f + i);
    dc->MoveTo(x, y0);
    dc->LineTo(x, PlotY(w, v, s));
  }
  dc->SelectObject(old);
}

void CFxtChart::DrawDotOutput(CDC* dc, int w, int s, int k, COLORREF color, int width) {
  if (!dc) return;
  // With less than 6 pixels per bar, circles would run together, so a dot shrinks to the four
  // pixels around an empty centre.
  const bool circles = m_dBody + m_dGap >= 6;
  CPen pen(PS_SOLID, std::max(width, 1), color);
  CPen* old = dc->SelectObject(&pen);
  ForEachValue(dc, w, s, k, [&](int x, int y, float) {
    if (circles) {
      g_DrawToolkit.DrawCircle(dc, x, y, color, 3);
      return;
    }
    dc->SetPixelV(x - 1, y, color);
    dc->SetPixelV(x, y - 1, color);
    dc->SetPixelV(x, y + 1, color);
    dc->SetPixelV(x + 1, y, color);
  });
  dc->SelectObject(old);
}

void CFxtChart::DrawCrossDotOutput(CDC* dc, int w, int s, int k, COLORREF color, int width) {
  if (!dc) return;
  const double pitch = m_dBody + m_dGap;
  // The cross grows with the bar spacing: 4 pixels give an arm of 1, 8 give 2 and 12 give 3.
  const int half = pitch < 5 ? 1 : pitch < 10 ? 2 : 3;
  CPen pen(PS_SOLID, std::max(width, 1), color);
  CPen* old = dc->SelectObject(&pen);
  ForEachValue(dc, w, s, k, [&](int x, int y, float) { g_DrawToolkit.DrawCross(dc, x, y, half); });
  dc->SelectObject(old);
}

void CFxtChart::DrawCircleDotOutput(CDC* dc, int w, int s, int k, COLORREF color, int width) {
  if (!dc) return;
  CPen pen(PS_SOLID, 1, color);
  CBrush brush(color);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  const int r = (int)(width * 0.5);
  ForEachValue(dc, w, s, k, [&](int x, int y, float) {
    // Up to width 3 the dot is a single pixel. Above that the radius is half the width, rounded
    // down: width 5 gives 2, so the ellipse's box runs from x - 2 to x + 2.
    if (width > 3) dc->Ellipse(x - r, y - r, x + r, y + r);
    else dc->SetPixelV(x, y, color);
  });
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}
