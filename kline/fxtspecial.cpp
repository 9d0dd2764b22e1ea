// CFxtChart's special main charts drawn from the chart's own bars (equal-volume and candle-volume
// charts, the compressed chart, two point-and-figure charts, the market profile, the three-line
// break and the tower chart), the tower blocks they share with the price bars, and the interval
// marks across the windows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/settings/colorscheme.h"
#include "kline/fxtchart.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

namespace {

constexpr int kBox = 8;                 // rows and columns of the boxed charts
constexpr int kPenUp = 3, kPenDown = 4;
constexpr int kBrushDown = 1, kBrushBack = 6;
constexpr int kEquVol = 0, kEquK = 1, kCan = 2, kOx = 3, kOxHl = 4, kTpo = 5, kTbl = 6, kTow = 7;

// A vertical line from y1 to y2 with both ends set.
void Wick(CDC* dc, int x, int y1, int y2) {
  // LineTo leaves out its end point, so the line runs one pixel past the lower end. For y1 = 20
  // and y2 = 10 it goes from 10 to 21 and sets pixels 10 to 20.
  dc->MoveTo(x, std::min(y1, y2));
  dc->LineTo(x, std::max(y1, y2) + 1);
}

}  // namespace

// Gives each visible bar of the market profile its letter by position: 0 is A, 26 is a, 52 is 0.
// Positions past the end stay on the last character and negative ones on A, so callers need no
// range check.
char GetTpoLetter(int position) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // The array's size counts the closing NUL: 63 bytes hold 62 characters, which makes 61 the last
  // usable index.
  constexpr int kLast = (int)sizeof kLetters - 2;
  return kLetters[std::clamp(position, 0, kLast)];
}

// Sorts a bar into rising, falling or level by its open and close, with 0.0001 as the smallest
// difference that counts, so float noise on equal prices stays level. Either output pointer may be
// null when the caller wants only the other.
void CFxtChart::GetBarColor(const BarRecord& bar, int* slot, int* brush) {
  int sl = kSlotLevel, br = 3;
  if (bar.fClose - bar.fOpen >= 0.0001f) {
    sl = kSlotUp;
    br = 0;
  } else if (bar.fOpen - bar.fClose >= 0.0001f) {
    sl = kSlotDownCandle;
    br = 1;
  }
  if (slot) *slot = sl;
  if (brush) *brush = br;
}

double CFxtChart::SumVisibleVolume(int count) const {
  const BarRecord* bars = Bars();
  if (!bars) return 0;
  double sum = 0;
  // The end is taken from m_nFirst before the start is raised to 0, so a negative first position
  // shortens the range: first -2 with count 10 adds bars 0 to 7.
  for (int i = std::max(m_nFirst, 0), end = std::min(m_nFirst + count, m_nLoaded); i < end; ++i)
    sum += bars[i].dwVolume;
  return sum;
}

// Draws one column per bar from three closes in a row: the bar's own (c0) and the two before it.
// Here f is the first bar's index and c the number of bars. The first two bars of the range have
// no such history in it and get no block.
void CFxtChart::DrawTowerBlocks(CDC* dc, const BarRecord* bars, int f, int c, int h, int w, int s) {
  // Red (brush 8) for rises, green (brush 9) for falls.
  constexpr int kRed = 8, kGreen = 9;
  auto block = [&](int x, float a, float b, int brush) {
    const int ya = PlotY(w, a, s), yb = PlotY(w, b, s);
    g_DrawToolkit.FillBar(dc, x - h, std::min(ya, yb), x + h, std::max(ya, yb), brush);
  };
  for (int i = 2; i < c; ++i) {
    const float c0 = bars[f + i].fClose, c1 = bars[f + i - 1].fClose, c2 = bars[f + i - 2].fClose;
    const int x = BarXOf(f + i);
    // Equal closes count as a rise here. With closes 10, 11, 12 the block covers only the new
    // ground, 11 to 12, in red.
    if (c0 >= c1 && c1 >= c2) {
      block(x, std::max(c1, c2), std::max(c0, c1), kRed);
    } else if (c0 < c1 && c1 < c2) {
      block(x, std::min(c1, c2), std::min(c0, c1), kGreen);
    } else if (c0 >= c1) {   // after a fall
      // A rise after a fall first takes back the earlier fall in green and turns red only beyond
      // c2. With closes 12, 10, 11 the block is green from 10 to 11; with 12, 10, 13 it is green
      // from 10 to 12 and red from 12 to 13.
      if (c0 <= c2) {
        block(x, c1, c0, kGreen);
      } else {
        block(x, c1, c2, kGreen);
        block(x, c2, c0, kRed);
      }
    } else {                 // c0 < c1 after a rise
      // The mirror case: closes 10, 12, 11 give red from 12 to 11, while 10, 12, 9 give red from
      // 12 to 10 and green from 10 to 9.
      if (c0 >= c2) {
        block(x, c1, c0, kRed);
      } else {
        block(x, c1, c2, kRed);
        block(x, c2, c0, kGreen);
      }
    }
  }
}

// Checks the window and indicator position before indexing with them, then picks the painter by
// the indicator's number. The painters read the indicator's barCopy without checking it again, so
// they rely on the tests made here.
void CFxtChart::DrawSpecialChart(CDC* dc, int w, int s) {
  if (!dc || w < 0 || w >= m_nWindows || s < 0 || s >= m_Win[w].count) return;
  const FxtIndicator* ind = m_Win[w].ind[s];
  // The painters index barCopy with the chart's bar positions, so a copy shorter than the loaded
  // bars is refused.
  if (!ind || ind->kind != kFxtSpecial || (int)ind->barCopy.size() < m_nLoaded || m_nLoaded <= 0) return;
  switch (ind->number) {
    case kEquVol:
    case kEquK:
    case kCan:
      DrawVolumeWidthChart(dc, w, s, ind->number);
      break;
    case kOx:
    case kOxHl:
      DrawOXChart(dc, w, s, ind->number == kOxHl);
      break;
    case kTpo:
      DrawTpoChart(dc, w, s);
      break;
    case kTbl: {
      int f, c;
      VisibleBars(&f, &c);
      // Half the body width, cut to whole pixels: a body of 7 gives 3, and the box runs from x - 3
      // to x + 3.
      const int h = (int)(m_dBody * 0.5);
      const BarRecord* bars = ind->barCopy.data();
      for (int i = 0; i < c; ++i) {
        const BarRecord& b = bars[f + i];
        int brush = 3;
        GetBarColor(b, nullptr, &brush);
        const int x = BarXOf(f + i), yh = PlotY(w, b.fHigh, 0), yl = PlotY(w, b.fLow, 0);
        g_DrawToolkit.FillBar(dc, x - h, std::min(yh, yl), x + h, std::max(yh, yl), brush);
      }
      break;
    }
    case kTow: {
      int f, c;
      VisibleBars(&f, &c);
      DrawTowerBlocks(dc, ind->barCopy.data(), f, c, (int)(m_dBody * 0.5), w, 0);
      break;
    }
    default:
      break;
  }
}

// Works in two passes: first the horizontal span of each bar from its volume, then the drawing,
// which is shared by the three numbers that lead here.
void CFxtChart::DrawVolumeWidthChart(CDC* dc, int w, int s, int number) {
  const BarRecord* bars = m_Win[w].ind[s]->barCopy.data();
  const RECT local = LocalRect(w);
  int f, c;
  VisibleBars(&f, &c);
  if (c <= 0) return;
  const int h = (int)(m_dBody * 0.5);
  auto y = [&](float v) { return PlotY(w, v, 0); };
  // The spans of the bars: in proportion to the visible volumes (EQUVOL, EQUK), or from each
  // bar's x to 4 pitches at the largest volume, cut at the right edge (CAN).
  std::vector<std::pair<int, int>> spans((size_t)c);
  if (number == kCan) {
    double largest = 0;
    for (int i = 0; i < c; ++i) largest = std::max(largest, (double)bars[f + i].dwVolume);
    for (int i = 0; i < c; ++i) {
      const double v = bars[f + i].dwVolume;
      // With no volume at all the largest is 0, and the division is skipped. The share is then the
      // bar's own volume, and the column has no width.
      const double share = largest > 0.00009 ? v / largest : v;
      const int x0 = BarXOf(f + i) - h;
      // The last column inside the window is its edge.
      const int x1 = (int)std::min<double>(local.right - 1, x0 + share * 4 * (m_dBody + m_dGap));
      spans[(size_t)i] = {x0, x1};
    }
  } else {
    // No volume to share out: nothing is drawn.
    const double sum = SumVisibleVolume(c);
    if (!(sum > 0)) return;
    const int requested = m_nWanted > 0 ? m_nWanted : c + 3;
    // The visible bars share c / requested of the window's width. In a 600-pixel window with 100
    // bars wanted and 50 visible they fill about 300 pixels. With no wanted number, three bars'
    // worth of room stays free: 57 bars take 57/60 of the width.
    const double scale = (local.right - local.left) / sum * c / requested;
    int x0 = local.left;
    for (int i = 0; i < c; ++i) {
      // Each span starts where the last one ended, so the columns touch. The fraction of a pixel
      // is dropped at each bar, and a bar worth less than one pixel gets an empty span.
      const int x1 = (int)(bars[f + i].dwVolume * scale + x0);
      spans[(size_t)i] = {x0, x1};
      x0 = x1;
    }
  }
  const COLORREF up = g_DrawToolkit.GetSchemeColor(kSlotUp);
  if (number == kEquVol) {
    for (int i = 0; i < c; ++i) {
      const BarRecord& b = bars[f + i];
      // The outline takes in both of its edges.
      const CRect box(spans[(size_t)i].first, y(b.fHigh), spans[(size_t)i].second, y(b.fLow));
      g_DrawToolkit.DrawRectEx(dc, &box, up, PS_SOLID, 1);
    }
    return;
  }
  for (int i = 0; i < c; ++i) {
    const BarRecord& b = bars[f + i];
    const auto [x0, x1] = spans[(size_t)i];
    int slot = kSlotLevel;
    GetBarColor(b, &slot, nullptr);
    const int mid = number == kCan ? std::min<int>(local.right - 1, (x0 + x1) / 2) : (x0 + x1) / 2;
    const int yo = y(b.fOpen), yc = y(b.fClose), yh = y(b.fHigh), yl = y(b.fLow);
    const bool falling = slot == kSlotDownCandle;
    if (falling) {
      CPen* op = g_DrawToolkit.SelectPen(dc, kPenDown);
      // With 400 or more bars the equal-volume form leaves out the falling bodies and keeps only
      // their wicks.
      if (number == kCan || c < 400)
        g_DrawToolkit.FillBar(dc, x0, std::min(yo, yc), x1, std::max(yo, yc), kBrushDown);
      Wick(dc, mid, yl, yh);
      g_DrawToolkit.RestorePen(dc, op);
      continue;
    }
    const CRect body(x0, std::min(yo, yc), x1, std::max(yo, yc));
    // Rising and level bars are hollow. Both get the outline in the rising colour, while the wicks
    // take the bar's own slot, so a level bar differs in its wicks.
    g_DrawToolkit.DrawRectEx(dc, &body, up, PS_SOLID, 1);
    CPen pen(PS_SOLID, 1, g_DrawToolkit.GetSchemeColor(slot));
    CPen* op = dc->SelectObject(&pen);
    const int top = std::min(yo, yc), bottom = std::max(yo, yc);
    // The wicks stop at the body's edges; one line from high to low would run through the hollow
    // box.
    if (yh < top) Wick(dc, mid, yh, top);
    if (yl > bottom) Wick(dc, mid, bottom, yl);
    // The old pen goes back before the local CPen is destroyed at the end of the loop body, as GDI
    // objects must not be deleted while selected.
    dc->SelectObject(op);
  }
}

// Draws the marks of one column for the prices between a and b, given in either order. A price
// becomes a row by its distance from the window's maximum: with maximum 20, 40 pixels per unit and
// price 18.5 that is 60 / 8, so row 7.
void CFxtChart::DrawOXColumn(CDC* dc, int w, int column, double a, double b, int kind) {
  const FxtWindow& win = m_Win[w];
  const RECT local = LocalRect(w);
  const int ra = (int)((win.maximum - a) * win.pixelsPerUnit / kBox);
  const int rb = (int)((win.maximum - b) * win.pixelsPerUnit / kBox);
  const int x = local.left + column * kBox + kBox / 2;
  CPen* op = g_DrawToolkit.SelectPen(dc, kind == 0 ? kPenDown : kPenUp);
  // O marks are rings on the background.
  CBrush* ob = kind == 0 ? nullptr : g_DrawToolkit.SelectBrush(dc, kBrushBack);
  for (int row = std::min(ra, rb); row <= std::max(ra, rb); ++row) {
    const int y = local.top + row * kBox + kBox / 2;
    if (y < local.top - kBox || y > local.bottom + kBox) continue;
    if (kind == 0) g_DrawToolkit.DrawCross(dc, x, y, 3);
    else dc->Ellipse(x - 3, y - 3, x + 4, y + 4);
  }
  if (ob) g_DrawToolkit.RestoreBrush(dc, ob);
  g_DrawToolkit.RestorePen(dc, op);
}

// Walks the bars from old to new and keeps one open column, which either grows or gives way to a
// column of the other kind. Without highLow the direction comes from the closes; with it, from
// highs and lows and a minimum reversal. Once a new column finds no room the walk ends, and later
// bars are not drawn.
void CFxtChart::DrawOXChart(CDC* dc, int w, int s, bool highLow) {
  const BarRecord* bars = m_Win[w].ind[s]->barCopy.data();
  const RECT local = LocalRect(w);
  int f, c;
  VisibleBars(&f, &c);
  // The first bar of the data has nothing to compare with: the first bar compared is the second.
  int from = f == 0 ? 1 : f;
  const int end = f + c;
  if (from >= end) return;
  const int width = local.right - local.left;
  const int rows = (local.bottom - local.top + 5) / kBox;
  // The price range of two rows. With 51 rows and a window range of 10.2 a turn needs 0.4.
  const double reversal = rows > 0 ? 2 * (m_Win[w].maximum - m_Win[w].minimum) / rows : 0;
  int column = -1, kind = -1;   // the open column (kind 0 X, 1 O), none yet
  double top = 0, bottom = 0;   // the open column's reach
  // A new column one step right, unless it would start at width - 8 or beyond.
  auto open = [&](int k, double lo, double hi) {
    // In a window 100 pixels wide, column 11 starts at 88 and is drawn; column 12 would start at
    // 96, past the limit of 92, and is refused.
    if ((column + 1) * kBox >= width - kBox) return false;
    ++column;
    kind = k;
    top = hi;
    bottom = lo;
    DrawOXColumn(dc, w, column, lo, hi, k);
    return true;
  };
  for (int i = from; i < end; ++i) {
    const BarRecord& b = bars[i];
    const BarRecord& p = bars[i - 1];
    if (!highLow) {
      // A bar with an unchanged close leaves the column as it is. A turn opens a column over the
      // bar's whole range, low to high; while the direction holds, only a new extreme adds marks.
      if (b.fClose > p.fClose) {
        if (kind != 0) {
          if (!open(0, b.fLow, b.fHigh)) return;
        } else if (b.fHigh > top) {
          DrawOXColumn(dc, w, column, top, b.fHigh, 0);
          top = b.fHigh;
        }
      } else if (b.fClose < p.fClose) {
        if (kind != 1) {
          if (!open(1, b.fLow, b.fHigh)) return;
        } else if (b.fLow < bottom) {
          DrawOXColumn(dc, w, column, b.fLow, bottom, 1);
          bottom = b.fLow;
        }
      }
      continue;
    }
    if (kind < 0) {
      if (!open(b.fClose > p.fClose ? 0 : 1, b.fLow, b.fHigh)) return;
    } else if (kind == 0) {
      if (b.fHigh > top) {
        DrawOXColumn(dc, w, column, top, b.fHigh, 0);
        top = b.fHigh;
      } else if (b.fLow < p.fLow - reversal) {
        // The turn is measured from the previous bar's low, not from the column's reach: with a
        // reversal of 0.4 and a previous low of 10.0 the low must be under 9.6. A new high in the
        // same bar is tested first and wins.
        if (!open(1, b.fLow, b.fHigh)) return;
      }
    } else {
      if (b.fLow < bottom) {
        DrawOXColumn(dc, w, column, b.fLow, bottom, 1);
        bottom = b.fLow;
      } else if (b.fHigh > p.fHigh + reversal) {
        if (!open(0, b.fLow, b.fHigh)) return;
      }
    }
  }
}

void CFxtChart::DrawTpoChart(CDC* dc, int w, int s) {
  const BarRecord* bars = m_Win[w].ind[s]->barCopy.data();
  const FxtWindow& win = m_Win[w];
  const RECT local = LocalRect(w);
  int f, c;
  VisibleBars(&f, &c);
  if (c <= 0) return;
  // One counter a row of the window, however tall it is.
  const int rows = std::max<int>((local.bottom - local.top) / kBox + 1, 1);
  std::vector<int> count((size_t)rows, 0);
  CFont font;
  font.CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "Arial");
  CFont* of = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF colour = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  const int limit = local.right - local.left - kBox;
  for (int p = 0; p < c; ++p) {
    const BarRecord& b = bars[f + p];
    const int r0 = (int)((win.maximum - b.fHigh) * win.pixelsPerUnit / kBox);
    const int r1 = (int)((win.maximum - b.fLow) * win.pixelsPerUnit / kBox);
    const char letter[2] = {GetTpoLetter(p), 0};
    // A bar puts its letter once into each row its range touches. The clamp keeps the row a valid
    // index into count when prices lie outside the window.
    for (int row = std::max(r0, 0); row <= std::min(r1, rows - 1); ++row) {
      // The row's counter is also the letter's column: the third bar to touch a row is written 24
      // pixels from the left edge. Counting goes on past the right limit, but nothing more is
      // written there.
      const int n = ++count[(size_t)row];
      if (n * kBox < limit)
        g_DrawToolkit.TextOutAlignF(dc, local.left + n * kBox, local.top + row * kBox - 2, colour, 0,
                                    "%s", letter);
    }
  }
  dc->SetBkMode(oldMode);
  // The font is deselected before the CFont goes out of scope and deletes it.
  dc->SelectObject(of);
}

void CFxtChart::DrawIntervalMarks(CDC* dc, BOOL local) {
  if (!dc) return;
  const COLORREF colour = g_DrawToolkit.GetSchemeColor(kSlotDrawTool);
  // With local set the drawing surface starts at the unit's own corner; otherwise the unit's
  // position is added to each coordinate.
  const int dx = local ? 0 : m_rcUnit.left, dy = local ? 0 : m_rcUnit.top;
  for (int mark : m_nIntervalMark) {
    // A mark must be in the visible range and also a loaded bar, since the visible range alone
    // need not end at the last loaded one.
    if (mark < m_nFirst || mark > m_nLast || mark >= m_nLoaded) continue;
    for (int w = 0; w < m_nWindows; ++w) {
      const FxtWindow& win = m_Win[w];
      const int x = win.plot.left + BarXOf(mark) + dx;
      g_DrawToolkit.DrawDotLine(dc, x, win.rect.top + m_nRowHeight + dy, x, win.rect.bottom + dy,
                                colour, 4);
    }
  }
}
