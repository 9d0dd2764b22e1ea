// CFxtChart's price-bar painter and the renderers of the formulas' drawing functions: price bars,
// sticks between two prices, icons, texts and numbers, bands, pictures, backgrounds, rectangles and
// signal icons.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "kline/indicatorart.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Paints price bars and the outputs of formula drawing functions. Each renderer gets a flat float
// array from OutputOf, in which column j of bar b lies at j * N + b and N is m_nLoaded;
// VisibleBars limits the loop, and BarXOf and PlotY turn bar and value into pixels. Options for a
// whole drawing are read from one fixed bar, which differs between functions. DrawPriceBars works
// from bar records instead and shares the Candle helper with DrawKLineFunc. Pens, brushes and
// fonts selected into the device context are put back before returning.
constexpr int kPenUp = 3, kPenDown = 4, kPenLevel = 7;
constexpr int kBrushDown = 1, kBrushUp = 2, kBrushBack = 6;

// The condition must be 1 within 0.0001; 2 or 0.5 does not count. DrawStickLineFunc is looser and
// accepts any value other than zero.
bool Holds(float v) { return !VandelIsInvalid(v) && std::fabs(v - 1.0f) < 0.0001f; }
// Infinities and NaN are refused along with the engine's own marker, since they could not be cast
// to int or plotted.
bool Valid(float v) { return !VandelIsInvalid(v) && std::isfinite(v); }
// Colours arrive as floats, and adding 0.503 before the cut rounds them: 254.9999 becomes 255. An
// invalid value gives 0, which DrawRectFunc and DrawBackgroundFunc treat as no colour.
COLORREF ColourOf(float v) { return Valid(v) ? (COLORREF)(long long)(v + 0.503) : 0; }

// The engine's text of a position value ("" when there is none).
void TextOf(float v, char* buf) {
  // Clearing the whole buffer first makes the text "" when the position is invalid or the engine
  // is absent. The caller's buffer must hold VANDEL_TEXT_BUF characters.
  std::memset(buf, 0, VANDEL_TEXT_BUF);
  if (Valid(v) && g_pCalcInterface) g_pCalcInterface->GetCharFromPos(buf, (int)(v + 1.0));
}

// A vertical line from y1 to y2 with both ends set.
void Wick(CDC* dc, int x, int y1, int y2) {
  dc->MoveTo(x, std::min(y1, y2));
  // LineTo leaves out its end pixel, hence the + 1. Equal ends still give one pixel.
  dc->LineTo(x, std::max(y1, y2) + 1);
}

// A horizontal line from x1 to x2 drawn both ways, so that both end pixels are set.
void BothWays(CDC* dc, int x1, int x2, int y) {
  dc->MoveTo(x1, y);
  dc->LineTo(x2, y);
  dc->MoveTo(x2, y);
  dc->LineTo(x1, y);
}

// The pens and brushes a set of bars is drawn with: the scheme's, an overlay's palette colour,
// the highlight or a colour K-line pass.
struct BarPens {
  int up = kPenUp, down = kPenDown, flat = kPenLevel;
  int upBrush = kBrushUp, downBrush = kBrushDown, backBrush = kBrushBack;
  // A colour and not a pen number, because SetPixelV takes a colour.
  COLORREF flatPixel = 0;
  bool flatPixelShown = true;   // a flat bar of no width as one pixel
};

BarPens SchemePens() {
  BarPens p;
  p.flatPixel = g_DrawToolkit.GetSchemeColor(5);
  return p;
}

// Every pen and brush one palette colour (an overlay, or a colour K-line pass).
BarPens PalettePens(int pen, int brush) {
  BarPens p;
  p.up = p.down = p.flat = pen;
  // backBrush keeps the scheme's background, so a hollow rising candle stays hollow in a palette
  // colour.
  p.upBrush = p.downBrush = brush;
  p.flatPixel = g_DrawToolkit.GetPenColor(pen);
  return p;
}

// One candle at x of half width d in the rising, falling or flat pen.
void Candle(CDC* dc, int x, int d, int yh, int yo, int yl, int yc, float open, float close,
            bool realUp, const BarPens& p = SchemePens()) {
  // Direction is judged by the prices, not the pixels. A small rise whose open and close fall on
  // one row is still drawn in the rising pen.
  if (std::fabs(open - close) <= 0.0001f) {
    CPen* old = g_DrawToolkit.SelectPen(dc, p.flat);
    if (d <= 0) {
      if (p.flatPixelShown) dc->SetPixelV(x, yc, p.flatPixel);
    } else {
      BothWays(dc, x - d, x + d, yc);
    }
    Wick(dc, x, yh, yl);
    g_DrawToolkit.RestorePen(dc, old);
  } else if (open > close) {
    CPen* old = g_DrawToolkit.SelectPen(dc, p.down);
    if (d >= 1) {
      // With open and close on one row the body has no height, so a line stands in for it.
      if (yo == yc) BothWays(dc, x - d, x + d, yc);
      else g_DrawToolkit.FillBar(dc, x - d, std::min(yo, yc), x + d, std::max(yo, yc), p.downBrush);
    }
    Wick(dc, x, yh, yl);
    g_DrawToolkit.RestorePen(dc, old);
  } else {
    CPen* old = g_DrawToolkit.SelectPen(dc, p.up);
    if (realUp) {
      if (d >= 1) g_DrawToolkit.FillBar(dc, x - d, std::min(yo, yc), x + d, std::max(yo, yc), p.upBrush);
      Wick(dc, x, yh, yl);
    } else if (d > 0) {
      if (yo == yc) {
        BothWays(dc, x - d, x + d, yc);
      } else {
        CBrush* ob = g_DrawToolkit.SelectBrush(dc, p.backBrush);
        // Rectangle leaves out its right and bottom edge, hence the + 1. With x 100, d 3, close at
        // row 40 and open at row 60 it covers columns 97 to 103 and rows 40 to 60. The background
        // brush hides what lies behind the body.
        dc->Rectangle(x - d, yc, x + d + 1, yo + 1);
        g_DrawToolkit.RestoreBrush(dc, ob);
      }
      // The wick is drawn in two parts outside the body; one line from high to low would cross the
      // hollow inside.
      if (yh < yc) Wick(dc, x, yh, yc);
      if (yl > yo) Wick(dc, x, yo, yl);
    } else {
      Wick(dc, x, yh, yl);
    }
    g_DrawToolkit.RestorePen(dc, old);
  }
}

// One US bar: the high-low line, the open tick left and the close tick right (a flat bar a
// line at the close, or one pixel when it has no width).
void UsBar(CDC* dc, int x, int h, int yh, int yo, int yl, int yc, float open, float close,
           const BarPens& p) {
  const bool flat = std::fabs(open - close) <= 0.0001f;
  CPen* old = g_DrawToolkit.SelectPen(dc, flat ? p.flat : close > open ? p.up : p.down);
  // Drawn whatever the width. When h is 0 there is no room for ticks, and the pen alone tells a
  // rising bar from a falling one.
  Wick(dc, x, yh, yl);
  if (flat) {
    if (h > 0) BothWays(dc, x - h, x + h, yc);
    else if (p.flatPixelShown) dc->SetPixelV(x, yc, p.flatPixel);
  } else if (h > 0) {
    BothWays(dc, x - h, x, yo);
    BothWays(dc, x, x + h, yc);
  }
  g_DrawToolkit.RestorePen(dc, old);
}

}  // namespace

void CFxtChart::DrawKLineFunc(CDC* dc, int w, int s, int k, int width) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  const size_t N = (size_t)m_nLoaded;
  int f, c;
  VisibleBars(&f, &c);
  // Half the body width, cut to whole pixels: a body of 7 at width 1 gives 3, so the candle spans
  // 3 pixels to either side of x. At 0 just the wick remains.
  const int d = (int)(width * m_dBody * 0.5);
  const bool realUp = UserSettings.RealUPK != 0;
  for (int i = 0; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    // Columns run high, open, low, close. With 500 bars loaded, bar 20 has its high at 20, open at
    // 520, low at 1020 and close at 1520.
    const float high = o[b], open = o[N + b], low = o[2 * N + b], close = o[3 * N + b];
    if (!Valid(high) || !Valid(open) || !Valid(low) || !Valid(close)) continue;
    const int x = BarXOf(f + i);
    bool m[4];
    const int yh = PlotY(w, high, s, &m[0]), yo = PlotY(w, open, s, &m[1]),
              yl = PlotY(w, low, s, &m[2]), yc = PlotY(w, close, s, &m[3]);
    // A bar is drawn whole or not at all; one price without a place on the scale drops it.
    if (!(m[0] && m[1] && m[2] && m[3])) continue;
    Candle(dc, x, d, yh, yo, yl, yc, open, close, realUp);
  }
}

void CFxtChart::DrawStickLineFunc(CDC* dc, int w, int s, int k, COLORREF color, int width) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o || m_nLoaded <= 0) return;
  const size_t N = (size_t)m_nLoaded;
  // Width and style come from the last loaded bar and hold for every stick, even when that bar is
  // scrolled out of view.
  const float e = o[3 * N + N - 1], v = o[4 * N + N - 1];
  int h = 0;
  // A negative width means the body's own width, whatever its size; a positive one is scaled. With
  // a body of 8 and width 1, -1 gives h = 4, while 5 gives 1 + (int)6.4 = 7. Zero or an invalid
  // value leaves h at 0.
  if (Valid(e) && e < -0.0001f) h = (int)(m_dBody * width * 0.5);
  else if (Valid(e) && e >= 0.0001f) h = 1 + (int)(0.16 * e * m_dBody);
  enum { kFilled, kDotted, kSolid } mode = kSolid;
  // Zero or invalid means a filled stick, -1 a dotted outline, and any other value a solid
  // outline.
  if (!Valid(v) || std::fabs(v) < 0.0001f) mode = kFilled;
  else if (std::fabs(v + 1.0f) < 0.0001f) mode = kDotted;
  int f, c;
  VisibleBars(&f, &c);
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc->SelectObject(&pen);
  for (int i = 0; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    const float cond = o[b], p1 = o[N + b], p2 = o[2 * N + b];
    if (!Valid(cond) || std::fabs(cond) <= 0.0001f || !Valid(p1) || !Valid(p2)) continue;
    bool m1, m2;
    const int y1 = PlotY(w, p1, s, &m1), y2 = PlotY(w, p2, s, &m2);
    if (!m1 || !m2) continue;
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const int x = BarXOf(f + i);
    CRect rc(x - h, top, x + h, bottom);
    if (mode == kFilled) {
      FillStick(dc, x - h, top, x + h, bottom, color);
      // Lines at both prices keep a stick with two equal prices visible, provided h is above 0.
      BothWays(dc, x - h, x + h, y1);
      BothWays(dc, x - h, x + h, y2);
      continue;
    }
    // The inside is blanked with scheme colour 0 first, so what was drawn earlier does not show
    // through the outline.
    if (h > 0) g_DrawToolkit.FillSolid(dc, x - h, top, x + h, bottom, g_DrawToolkit.GetSchemeColor(0));
    if (mode == kDotted) g_DrawToolkit.DrawDotRect(dc, &rc, color, 2);
    else g_DrawToolkit.DrawRectEx(dc, &rc, color, PS_SOLID, 1);
  }
  // The pen is a local object and must be out of the device context before it is destroyed.
  dc->SelectObject(old);
}

void CFxtChart::DrawIconFunc(CDC* dc, int w, int s, int k) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  const size_t N = (size_t)m_nLoaded;
  int f, c;
  VisibleBars(&f, &c);
  // Needed before the next read, whose index uses c - 1.
  if (c <= 0) return;
  // The last visible bar picks the icon for all the marks, so scrolling can change it.
  const float number = o[2 * N + (size_t)(f + c - 1)];
  if (!Valid(number)) return;
  HICON icon = GetFormulaIcon((int)number);
  if (!icon) return;
  for (int i = 0; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    if (!Holds(o[b]) || !Valid(o[N + b])) continue;
    bool mapped;
    const int x = BarXOf(f + i), y = PlotY(w, o[N + b], s, &mapped);
    if (!mapped) continue;
    // Shifts the 16-pixel icon roughly onto the point and holds it inside the left and top edges:
    // a point at 4, 5 puts it at 0, 0.
    DrawFormulaIcon(dc, icon, std::max(x - 7, 0), std::max(y - 9, 0), 16);
  }
}

void CFxtChart::DrawSignalIconFunc(CDC* dc, int w, int s, int k, DWORD bit) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  int code = 12;
  // Searches codes 12 to 19 for the one whose bit was asked for. Without a match code ends at 20,
  // and the null test below decides.
  while (code <= 19) {
    DWORD b = 0;
    GetSignalIcon(code, nullptr, &b);
    if (b == bit) break;
    ++code;
  }
  int offset = 0;
  HICON icon = GetSignalIcon(code, &offset, nullptr);
  if (!icon) return;
  // Set as soon as an icon is found, even if no visible bar carries the signal.
  std::memcpy(m_Signal.source, m_Win[w].ind[s]->name, kFxtNameSize);
  const size_t N = (size_t)m_nLoaded;
  int f, c;
  VisibleBars(&f, &c);
  const BarRecord* bars = Bars();
  for (int i = 0; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    if (!Holds(o[b]) || !Valid(o[N + b])) continue;
    // While capturing, the last two visible bars are recorded as well as drawn. Bits are joined
    // with OR, so several signals on one bar add up over separate calls.
    if (m_Signal.capturing && bars) {
      if (i == c - 1) {
        m_Signal.lastBits |= bit;
        m_Signal.lastDate = bars[b].lDate;
      } else if (i == c - 2) {
        m_Signal.prevBits |= bit;
        m_Signal.prevDate = bars[b].lDate;
      }
    }
    DrawFormulaIcon(dc, icon, BarXOf(f + i) - 15, PlotY(w, o[N + b], s) + offset, 32);
  }
}

void CFxtChart::DrawTextFunc(CDC* dc, int w, int s, int k, COLORREF color, BOOL raise) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  const size_t N = (size_t)m_nLoaded;
  int f, c;
  VisibleBars(&f, &c);
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  char text[VANDEL_TEXT_BUF];
  for (int i = 0; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    if (!Holds(o[b]) || !Valid(o[N + b])) continue;
    // The output holds a position in the engine's texts, not the text itself, and it is read per
    // bar, so the wording may change from bar to bar.
    TextOf(o[2 * N + b], text);
    bool mapped;
    int y = PlotY(w, o[N + b], s, &mapped);
    if (!mapped) continue;
    // With a row height of 16, a point at row 100 moves up 14 to 86, and the 8 taken off below
    // puts the text at 78.
    if (raise) y -= m_nRowHeight - 2;
    g_DrawToolkit.DrawString(dc, BarXOf(f + i), y - 8, color, ToTradStr(text));
  }
  dc->SetBkMode(oldMode);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

void CFxtChart::DrawNumberFunc(CDC* dc, int w, int s, int k, COLORREF color, BOOL raise,
                               const tag_INDEXINFO* info) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  const size_t N = (size_t)m_nLoaded;
  int f, c;
  VisibleBars(&f, &c);
  const int decimals = m_pStock ? m_pStock->nDecimals : 2;
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  for (int i = 0; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    // The number itself must be valid too, unlike the text function, where an invalid position
    // gives an empty string.
    if (!Holds(o[b]) || !Valid(o[N + b]) || !Valid(o[2 * N + b])) continue;
    bool mapped;
    int y = PlotY(w, o[N + b], s, &mapped);
    if (!mapped) continue;
    if (raise) y -= m_nRowHeight - 2;
    CString text = FormatFormulaNumber(o[2 * N + b], decimals, info);
    g_DrawToolkit.DrawString(dc, BarXOf(f + i) + 2, y, color, text);
  }
  dc->SetBkMode(oldMode);
  g_DrawToolkit.RestoreFont(dc, oldFont);
}

namespace {
// The place of a fixed text: fractions of the window, kept 15 pixels above its bottom.
POINT FixedPlace(const RECT& r, float xf, float yf, int raiseBy) {
  // In a window of 800 by 400 at 0, 0, fractions 0.5 and 0.99 give x 401 and y 396. As 396 + 15
  // passes the bottom, y becomes 385, and a raise of 14 then gives 371. The raise comes after the
  // limit. An invalid yf means the top, but xf must be valid on entry.
  const int width = r.right - r.left, height = r.bottom - r.top;
  int x = (int)(width * (double)xf + r.left + 1);
  int y = Valid(yf) ? (int)(height * (double)yf + r.top) : r.top;
  if (y + 15 > r.bottom) y = r.bottom - 15;
  return POINT{x, y - raiseBy};
}
}  // namespace

void CFxtChart::DrawFixedTextFunc(CDC* dc, int w, int s, int k, COLORREF color, BOOL raise) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  const size_t N = (size_t)m_nLoaded;
  int f, c;
  VisibleBars(&f, &c);
  // The first visible bar whose condition holds supplies place, alignment and text; the break then
  // ends the search, so at most one text is drawn.
  for (int i = 0; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    if (!Holds(o[b])) continue;
    // An invalid x means the left edge here, whereas DrawFixedNumberFunc passes over such a bar
    // and looks for the next.
    const float xf = Valid(o[N + b]) ? o[N + b] : 0.0f;
    const POINT p = FixedPlace(LocalRect(w), xf, o[2 * N + b], raise ? m_nRowHeight - 2 : 0);
    char text[VANDEL_TEXT_BUF];
    TextOf(o[4 * N + b], text);
    CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const float align = o[3 * N + b];
    if (Valid(align) && align > 0.0001f) g_DrawToolkit.DrawStringRight(dc, p.x, p.y, color, 0, ToTradStr(text));
    else g_DrawToolkit.DrawString(dc, p.x, p.y, color, ToTradStr(text));
    dc->SetBkMode(oldMode);
    g_DrawToolkit.RestoreFont(dc, oldFont);
    break;
  }
}

void CFxtChart::DrawFixedNumberFunc(CDC* dc, int w, int s, int k, COLORREF color, BOOL raise,
                                    const tag_INDEXINFO* info) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  const size_t N = (size_t)m_nLoaded;
  int f, c;
  VisibleBars(&f, &c);
  const int decimals = m_pStock ? m_pStock->nDecimals : 2;
  for (int i = 0; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    if (!Holds(o[b]) || !Valid(o[N + b])) continue;
    const POINT p = FixedPlace(LocalRect(w), o[N + b], o[2 * N + b], raise ? m_nRowHeight - 2 : 0);
    const float number = o[4 * N + b];
    // An invalid number becomes an empty string, and this bar still ends the search.
    CString text = Valid(number) ? FormatFormulaNumber(number, decimals, info) : CString();
    CFont* oldFont = g_DrawToolkit.SelectFont(dc, 1);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const float align = o[3 * N + b];
    if (Valid(align) && align > 0.0001f) g_DrawToolkit.DrawStringRight(dc, p.x, p.y, color, 0, text);
    else g_DrawToolkit.DrawString(dc, p.x, p.y, color, text);
    dc->SetBkMode(oldMode);
    g_DrawToolkit.RestoreFont(dc, oldFont);
    break;
  }
}

void CFxtChart::DrawBandFunc(CDC* dc, int w, int s, int k) {
  const float* o = OutputOf(w, s, k);
  // Without loaded bars the index N - 1 below would wrap around.
  if (!dc || !o || m_nLoaded <= 0) return;
  const size_t N = (size_t)m_nLoaded;
  // Columns run first line, its colour, second line, its colour. Both colours are taken from the
  // last loaded bar and serve the whole band.
  const COLORREF c1 = ColourOf(o[N + N - 1]), c2 = ColourOf(o[3 * N + N - 1]);
  CPen pen1(PS_SOLID, 1, c1), pen2(PS_SOLID, 1, c2);
  CBrush brush1(c1), brush2(c2);
  // Holds pointers to the local pens and brushes, so it must not be used after this function
  // returns.
  const BandInk ink{{&pen1, &pen2}, {&brush1, &brush2}};
  int f, c;
  VisibleBars(&f, &c);
  // Starts at 1 because a segment joins a bar to the one before it. One invalid value therefore
  // drops two segments, the one ending at that bar and the one starting there.
  for (int i = 1; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    const float l1a = o[b - 1], l2a = o[2 * N + b - 1], l1b = o[b], l2b = o[2 * N + b];
    if (!Valid(l1a) || !Valid(l2a) || !Valid(l1b) || !Valid(l2b)) continue;
    DrawBandSegment(dc, BarXOf(f + i - 1), PlotY(w, l1a, s), PlotY(w, l2a, s), BarXOf(f + i),
                    PlotY(w, l1b, s), PlotY(w, l2b, s), ink);
  }
}

void CFxtChart::DrawBitmapFunc(CDC* dc, int w, int s, int k) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  const size_t N = (size_t)m_nLoaded;
  int f, c;
  VisibleBars(&f, &c);
  char name[VANDEL_TEXT_BUF];
  for (int i = 0; i < c; ++i) {
    const size_t b = (size_t)(f + i);
    if (!Holds(o[b]) || !Valid(o[N + b])) continue;
    TextOf(o[2 * N + b], name);
    CBitmap picture;
    // Attach hands the bitmap to picture, whose destructor frees it at the end of each pass. A
    // failed load skips this bar alone.
    if (!picture.Attach(LoadSignalPicture(name))) continue;
    CDrawModule::DrawBitmap(dc, &picture, BarXOf(f + i), PlotY(w, o[N + b], s));
  }
}

void CFxtChart::DrawBackgroundFunc(CDC* dc, int w, int s, int k) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  const size_t N = (size_t)m_nLoaded;
  // Colours, direction and stretch are read from the first loaded bar, unlike the picture's name,
  // which comes from the bar that meets the condition.
  const COLORREF c1 = ColourOf(o[N]), c2 = ColourOf(o[2 * N]);
  const int direction = Valid(o[3 * N]) ? (int)(o[3 * N] + 0.503f) : 0;
  const bool stretch = Valid(o[5 * N]) && (int)(o[5 * N] + 0.503f) != 0;
  const RECT rect = LocalRect(w);
  int f, c;
  VisibleBars(&f, &c);
  int hit = -1;
  // One visible bar with its condition met is enough to paint the whole window.
  for (int i = 0; i < c && hit < 0; ++i)
    if (Holds(o[(size_t)(f + i)])) hit = f + i;
  if (hit < 0) return;
  // The picture is used when both colours are 0. A single 0 still counts as a colour and gives a
  // gradient to or from black.
  if (c1 || c2) {
    if (c1 == c2) dc->FillSolidRect(&rect, c1);
    else CDrawModule::GradientRect(dc, &rect, c1, c2, direction);
    return;
  }
  char name[VANDEL_TEXT_BUF];
  TextOf(o[4 * N + (size_t)hit], name);
  CBitmap picture;
  if (!picture.Attach(LoadSignalPicture(name))) return;
  if (stretch) {
    CDrawModule::DrawBitmap(dc, &picture, 0, 0, rect.right, rect.bottom);
  } else {
    const CSize size = CDrawModule::GetBitmapSize(&picture);
    // Unstretched, the picture is limited to the window: 300 by 200 in a window of 250 by 400 uses
    // a part of 250 by 200.
    CDrawModule::DrawBitmapPart(dc, &picture, 0, 0, 0, 0, std::min<int>(size.cx, rect.right),
                                std::min<int>(size.cy, rect.bottom));
  }
}

void CFxtChart::DrawRectFunc(CDC* dc, int w, int s, int k, BOOL raise) {
  const float* o = OutputOf(w, s, k);
  if (!dc || !o) return;
  const size_t N = (size_t)m_nLoaded;
  const RECT r = LocalRect(w);
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Coordinates are thousandths of the window, rounded to whole numbers: 500 in a window 800 wide
  // lies 400 pixels from its left. An invalid one counts as 0. They come from the first loaded
  // bar, and there is no condition column.
  auto scaled = [](float v) { return Valid(v) ? (double)(long long)(v + 0.503) : 0.0; };
  CRect rc((int)(r.left + scaled(o[0]) * width * 0.001), (int)(r.top + scaled(o[N]) * height * 0.001),
           (int)(r.left + scaled(o[2 * N]) * width * 0.001),
           (int)(r.top + scaled(o[3 * N]) * height * 0.001));
  if (!raise) {
    g_DrawToolkit.DrawRectEx(dc, &rc, g_DrawToolkit.GetSchemeColor(9), PS_SOLID, 1);
    // Moves the fill off the left and top border just drawn. A raised rectangle has no border and
    // keeps its full area.
    rc.left += 1;
    rc.top += 1;
  }
  const COLORREF fill = ColourOf(o[4 * N]);
  if (fill) dc->FillSolidRect(&rc, fill);
}

LONG CFxtChart::TimePointDateOf(int index) const {
  const BarRecord* bars = Bars();
  // 0 stands for no date, and IsHighlightedBar relies on that.
  if (!bars || index < 0 || index >= m_nLoaded) return 0;
  // Other periods keep the date packed, so it is unpacked to compare with the dates of time
  // points.
  return IsDayPeriod(m_nPeriod) ? bars[index].lDate : UnpackBarDate(bars[index].t.wDate);
}

bool CFxtChart::IsHighlightedBar(int index) const {
  if (m_bHighlightBar && index == m_nHighlightBar) return true;
  // A time point of the bar's date in the chart's period.
  const LONG date = TimePointDateOf(index);
  // Without this test a time point whose date is 0 could match a bar that has none.
  if (!date) return false;
  for (int i = 0, n = GetTimePointCount(); i < n; ++i) {
    LONG d = 0;
    short period = 0;
    // The period must match as well, so a point set in one period does not light bars of another.
    if (GetTimePoint(i, &d, &period) && d == date && period == m_nPeriod) return true;
  }
  return false;
}

void CFxtChart::DrawPriceBars(CDC* dc, int w, int s, int style, int target) {
  if (!dc || w < 0 || w >= m_nWindows || s < 0 || s >= m_Win[w].count) return;
  const FxtIndicator* ind = m_Win[w].ind[s];
  // The bar copy must cover all loaded bars, since the loops index it by chart position.
  if (!ind || (int)ind->barCopy.size() < m_nLoaded || m_nLoaded <= 0) return;
  const bool overlay = std::strcmp(ind->name, "OVERLAPK") == 0;
  if (overlay && m_nUntimedMode > 0) return;
  // A target of 0 or more plots on the scale of that window's first indicator; a negative one uses
  // the indicator's own window and scale.
  const int tw = target < 0 ? w : target;
  const int ts = target < 0 ? s : 0;
  const BarRecord* bars = ind->barCopy.data();
  int f, c;
  VisibleBars(&f, &c);
  const int h = (int)(m_dBody * 0.5);
  const bool realUp = UserSettings.RealUPK != 0;
  auto y = [&](float v) { return PlotY(tw, v, ts); };
  // Taken before the colours advance, so this call draws with the numbers current on entry.
  const BarPens own = overlay ? PalettePens(m_nOverlayPen, m_nOverlayBrush) : SchemePens();
  // After a K-line in its own window the overlay colours move on: overlay k draws in pen 26 + k.
  struct NextColour {
    CFxtChart* chart;
    bool on;
    // Being a destructor, this runs on every return below, whichever style is drawn. With two
    // overlays and a start at 26, the main K-line moves the pen to 27, the overlays use 27 and 28,
    // and 29 wraps back to 26. Brushes step alongside from 22.
    ~NextColour() {
      if (!on) return;
      if (++chart->m_nOverlayPen > 26 + chart->m_nOverlays) chart->m_nOverlayPen = 26;
      if (++chart->m_nOverlayBrush > 22 + chart->m_nOverlays) chart->m_nOverlayBrush = 22;
    }
  } next{this, target < 0};
  // Two bars are the least that DrawPointAndFigure can take, as it divides by c - 1.
  if (m_nUntimedMode == 2 && w == 0 && s == 0 && c >= 2) {
    DrawPointAndFigure(dc, w, s, f, c);
    return;
  }
  const FxtIndicator* colorK = nullptr;
  if (w == 0 && m_bColorKActive && m_pColorK)
    for (int j = 0; j < m_Win[0].count; ++j)
      if (m_Win[0].ind[j] && m_Win[0].ind[j]->kind == kFxtColorK && m_Win[0].ind[j]->computed >= m_nLoaded)
        colorK = m_Win[0].ind[j];
  if (style <= 1) {
    auto drawBar = [&](int i, const BarPens& p) {
      const BarRecord& b = bars[f + i];
      const int x = BarXOf(f + i);
      if (style == 0) Candle(dc, x, h, y(b.fHigh), y(b.fOpen), y(b.fLow), y(b.fClose), b.fOpen, b.fClose, realUp, p);
      else UsBar(dc, x, h, y(b.fHigh), y(b.fOpen), y(b.fLow), y(b.fClose), b.fOpen, b.fClose, p);
    };
    if (!colorK) {
      BarPens lit = own;
      lit.up = lit.down = lit.flat = 8;
      lit.downBrush = 13;
      lit.flatPixel = g_DrawToolkit.GetSchemeColor(18);
      for (int i = 0; i < c; ++i) {
        if (FxtIsPlaceholder(bars[f + i])) continue;
        drawBar(i, style == 0 && !overlay && IsHighlightedBar(f + i) ? lit : own);
      }
      return;
    }
    // The colour K-line: every bar in palette colour 16 first, then each output's bars again in
    // that output's palette colour, later outputs over earlier ones.
    BarPens base = own;
    if (!overlay) {
      // Palette pens start at 21 and brushes at 17, so 37 and 33 are both entry 16.
      base.up = base.down = base.flat = 37;
      base.upBrush = base.downBrush = 33;
      base.flatPixel = g_DrawToolkit.GetPenColor(37);
    }
    for (int i = 0; i < c; ++i)
      if (!FxtIsPlaceholder(bars[f + i])) drawBar(i, base);
    const tag_INDEXINFO* info = m_pColorK;
    for (int j = 0; j < colorK->outputs && j < kFxtMaxOutputs && j < info->nLineNum; ++j) {
      const float* o = colorK->out[j];
      if (!o) break;
      BarPens p = overlay ? own : PalettePens(21 + ColorKPalette(info, j), 17 + ColorKPalette(info, j));
      p.flatPixelShown = false;
      for (int i = 0; i < c; ++i) {
        const float v = o[f + i];
        // Any value other than zero colours the bar; it need not be 1.
        if (FxtIsInvalid(v) || !std::isfinite(v) || std::fabs(v) <= 0.0001f) continue;
        if (!FxtIsPlaceholder(bars[f + i])) drawBar(i, p);
      }
    }
    return;
  }
  if (style <= 3) {
    const COLORREF lineColour =
        overlay ? g_DrawToolkit.GetPenColor(m_nOverlayPen) : g_DrawToolkit.GetSchemeColor(3);
    CPen pen(PS_SOLID, UserSettings.BoldFXTLine ? 2 : 1, lineColour);
    CPen* old = dc->SelectObject(&pen);
    bool started = false;
    POINT last{};
    for (int i = 0; i < c; ++i) {
      const BarRecord& b = bars[f + i];
      // Placeholders are passed over without lifting the pen, so the line runs straight across the
      // gap.
      if (FxtIsPlaceholder(b)) continue;
      const POINT p{BarXOf(f + i) - 1, y(b.fClose)};
      if (!started) {
        dc->MoveTo(p.x, p.y);
        started = true;
      } else if (p.x != last.x || p.y != last.y) {
        dc->LineTo(p.x, p.y);
      }
      last = p;
    }
    dc->SelectObject(old);
    if (style == 3) {
      const COLORREF colour = lineColour;
      for (int i = 0; i < c; ++i) {
        const BarRecord& b = bars[f + i];
        // A close of zero gets no dot, though the line above still passes through it.
        if (FxtIsPlaceholder(b) || !(std::fabs(b.fClose) > 0.0001f)) continue;
        const int x = BarXOf(f + i) - 1, yy = y(b.fClose);
        // Below 6 pixels from bar to bar the 7-pixel dots would run into each other, so four
        // pixels around the point are set instead.
        if (m_dBody + m_dGap < 6) {
          dc->SetPixelV(x - 1, yy, colour);
          dc->SetPixelV(x + 1, yy, colour);
          dc->SetPixelV(x, yy - 1, colour);
          dc->SetPixelV(x, yy + 1, colour);
        } else {
          CBrush brush(colour);
          CPen dot(PS_SOLID, 1, colour);
          CBrush* ob = dc->SelectObject(&brush);
          CPen* op = dc->SelectObject(&dot);
          dc->Ellipse(x - 3, yy - 3, x + 4, yy + 4);
          // Both go back before the local pen and brush are destroyed at the end of this block.
          dc->SelectObject(op);
          dc->SelectObject(ob);
        }
      }
    }
    return;
  }
  DrawTowerBlocks(dc, bars, f, c, h, tw, ts);
}

int CFxtChart::ColorKPalette(const tag_INDEXINFO* info, int j) {
  // A descriptor colour below 17 is a palette index; any other takes the palette from 12 on.
  const DWORD c = info && j < info->nLineNum ? info->aLine[j].dwColor : 0xFFFFFFFFu;
  // A descriptor colour of 5 gives 5. Otherwise output 0 gets 12, output 4 gets 16, and output 5
  // wraps to 0, so the result stays within 0 to 16.
  return c < 17 ? (int)c : (12 + j) % 17;
}

void CFxtChart::DrawPointAndFigure(CDC* dc, int w, int s, int f, int c) {
  const BarRecord* bars = m_Win[w].ind[s]->barCopy.data();
  const RECT local = LocalRect(w);
  // The box size is the average distance between bars: 11 bars from x 100 to 200 give k = 10 and r
  // = 5. The minimum of 2 keeps k usable as a divisor and as the row step, which would never end
  // at 0.
  const int k = std::max((BarXOf(f + c - 1) - BarXOf(f)) / (c - 1), 2);
  const int r = k / 2;
  for (int i = c - 1; i >= 0; --i) {
    const BarRecord& b = bars[f + i];
    if (FxtIsPlaceholder(b)) continue;
    const int x = BarXOf(f + i);
    const int yh = PlotY(w, b.fHigh, s), yl = PlotY(w, b.fLow, s);
    // Rows snap to the box size, the top counted from the window's top and the bottom from its
    // bottom. With k 10 and a window from 0 to 300, a high at row 47 gives 40 and a low at row 133
    // gives 300 - 160 = 140.
    const int top = local.top + k * ((yh - local.top) / k);
    const int bottom = local.bottom - k * ((local.bottom - yl) / k);
    // The first bar of the data has no close before it: it counts as rising.
    const bool rising = f + i == 0 || !(b.fClose < bars[f + i - 1].fClose - 0.0001f);
    // An unchanged close, or one lower by no more than 0.0001, also counts as rising.
    CPen* op = g_DrawToolkit.SelectPen(dc, rising ? kPenUp : kPenDown);
    CBrush* ob = rising ? nullptr : g_DrawToolkit.SelectBrush(dc, kBrushBack);
    for (int row = top; row <= bottom; row += k) {
      // Rising boxes are crosses, whose + 1 makes up for the end pixel LineTo leaves out; falling
      // ones are circles filled with the background brush.
      if (rising) {
        dc->MoveTo(x - r, row - r);
        dc->LineTo(x + r + 1, row + r + 1);
        dc->MoveTo(x + r, row - r);
        dc->LineTo(x - r - 1, row + r + 1);
      } else {
        dc->Ellipse(x - r, row - r, x + r + 1, row + r + 1);
      }
    }
    // ob is null for a rising bar, which selected no brush, so there is none to put back.
    if (ob) g_DrawToolkit.RestoreBrush(dc, ob);
    g_DrawToolkit.RestorePen(dc, op);
  }
}
