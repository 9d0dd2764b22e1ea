// CDrawToolkit's drawing: printf-style and aligned text, numbers by decimals and mode coloured
// against a reference, lines (dotted, clipped), outlines, bars, circles, label and check boxes.
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "toolkit/drawtoolkit.h"

namespace {

// Draws text, numbers, lines and boxes on a device context for the rest of the program. The
// printf-style forms expand their arguments into a stack buffer and end in OutText, OutAligned or
// OutRect, which set the colour, draw and measure with the font the DC holds. Numbers pass through
// FormatNumber to OutAligned, coloured by CompareSlot when there is a reference. Lines and
// outlines use the DC's current pen, or a temporary one selected and put back around the call.
// Nothing here changes the toolkit's own members; they are only read, through the brush table, so
// FillBar draws nothing until the scheme objects are built.
int Format(char* buf, const char* format, va_list args) {
  if (!format) {
    buf[0] = 0;
    return 0;
  }
  int n = std::vsnprintf(buf, kToolkitTextSize, format, args);
  // A negative result means the conversion failed and the buffer's content can't be relied on, so
  // it becomes an empty text.
  if (n < 0) {
    buf[0] = 0;
    return 0;
  }
  // vsnprintf returns the length the whole text would have had, say 900, though only 699 bytes
  // were stored. Callers pass this on as the text length, so it is clamped to stay inside the
  // buffer.
  return n < kToolkitTextSize ? n : kToolkitTextSize - 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Trims in place unless the text starts with "-"; returns the start.
char* TrimUnlessMinus(char* text) {
  // Only the first byte is tested, so " -5 " is trimmed to "-5" while "-5 " keeps its blank at the
  // end.
  if (text[0] == '-') return text;
  while (IsBlank(*text)) ++text;
  size_t n = std::strlen(text);
  while (n > 0 && IsBlank(text[n - 1])) text[--n] = 0;
  // This may point into the middle of the buffer, so callers must go on with the result and not
  // with the pointer they passed.
  return text;
}

// The binary raster operation r (R2_BLACK .. R2_WHITE) of pen p on destination d, bit by bit.
COLORREF Rop2(int r, COLORREF p, COLORREF d) {
  // The codes run from 1 to 16, and code - 1 is a four-bit truth table with one bit for each pair
  // of pen and destination bits. R2_XORPEN is 7, so k is 6: (~p & d) | (p & ~d), which is p ^ d.
  // R2_COPYPEN is 13, so k is 12, which gives p alone.
  unsigned k = unsigned(r - 1) & 15;
  COLORREF out = 0;
  if (k & 1) out |= ~p & ~d;
  if (k & 2) out |= ~p & d;
  if (k & 4) out |= p & ~d;
  if (k & 8) out |= p & d;
  // The complements set the top byte as well; the mask leaves a plain RGB value.
  return out & 0xFFFFFF;
}

}  // namespace

// ---- Text -------------------------------------------------------------------------------------

CSize CDrawToolkit::OutText(CDC* dc, int x, int y, COLORREF color, const char* text, int len) {
  if (!dc) return CSize();
  dc->SetTextColor(color);
  dc->TextOut(x, y, text, len);
  return dc->GetTextExtent(text, len);
}

// Trims inside the buffer it is given, so the text must be writable; the callers hand over their
// own stack buffers.
CSize CDrawToolkit::OutAligned(CDC* dc, int x, int y, COLORREF color, int width, char* text) {
  if (!dc) return CSize();
  char* t = TrimUnlessMinus(text);
  int len = int(std::strlen(t));
  CSize size = dc->GetTextExtent(t, len);
  dc->SetTextColor(color);
  // With x = 100 and width = 50, a text 30 pixels wide starts at 120. One 60 wide starts at 90,
  // left of x: the right end is held and nothing is cut.
  dc->TextOut(width > 0 ? x + width - size.cx : x, y, t, len);
  return size;
}

CSize CDrawToolkit::OutRect(CDC* dc, LPCRECT rect, COLORREF color, UINT flags, const char* text,
                            int len) {
  if (!dc || !rect) return CSize();
  // DrawText writes to its rectangle under DT_CALCRECT, so it works on a copy and the caller's
  // stays as it was.
  CRect r(rect);
  dc->SetTextColor(color);
  dc->DrawText(text, len, &r, flags);
  // Measures the text as a single line, so with flags that wrap or break lines the result is not
  // the size of the block drawn.
  return dc->GetTextExtent(text, len);
}

CSize CDrawToolkit::TextOutF(CDC* dc, int x, int y, COLORREF color, const char* format, ...) {
  char buf[kToolkitTextSize];
  va_list args;
  va_start(args, format);
  int n = Format(buf, format, args);
  va_end(args);
  return OutText(dc, x, y, color, buf, n);
}

CSize CDrawToolkit::TextOutF(CSize* extent, CDC* dc, int x, int y, COLORREF color,
                             const char* format, ...) {
  char buf[kToolkitTextSize];
  va_list args;
  va_start(args, format);
  int n = Format(buf, format, args);
  va_end(args);
  CSize size = OutText(dc, x, y, color, buf, n);
  if (extent) *extent = size;
  return size;
}

CSize CDrawToolkit::TextOutAlignF(CDC* dc, int x, int y, COLORREF color, int width,
                                  const char* format, ...) {
  char buf[kToolkitTextSize];
  va_list args;
  va_start(args, format);
  Format(buf, format, args);
  va_end(args);
  // The formatted length is not passed on, because trimming changes it; OutAligned measures again.
  return OutAligned(dc, x, y, color, width, buf);
}

CSize CDrawToolkit::TextOutAlignF(CSize* extent, CDC* dc, int x, int y, COLORREF color,
                                  int width, const char* format, ...) {
  char buf[kToolkitTextSize];
  va_list args;
  va_start(args, format);
  Format(buf, format, args);
  va_end(args);
  CSize size = OutAligned(dc, x, y, color, width, buf);
  if (extent) *extent = size;
  return size;
}

CSize CDrawToolkit::DrawTextF(CDC* dc, LPCRECT rect, COLORREF color, UINT flags,
                              const char* format, ...) {
  char buf[kToolkitTextSize];
  va_list args;
  va_start(args, format);
  int n = Format(buf, format, args);
  va_end(args);
  return OutRect(dc, rect, color, flags, buf, n);
}

CSize CDrawToolkit::DrawTextF(CSize* extent, CDC* dc, LPCRECT rect, COLORREF color, UINT flags,
                              const char* format, ...) {
  char buf[kToolkitTextSize];
  va_list args;
  va_start(args, format);
  int n = Format(buf, format, args);
  va_end(args);
  CSize size = OutRect(dc, rect, color, flags, buf, n);
  if (extent) *extent = size;
  return size;
}

// The overload is picked by a string in fourth place, where the other form has its flags.
CSize CDrawToolkit::DrawTextF(CDC* dc, LPCRECT rect, COLORREF color, const char* format, ...) {
  char buf[kToolkitTextSize];
  va_list args;
  va_start(args, format);
  int n = Format(buf, format, args);
  va_end(args);
  return OutRect(dc, rect, color, DT_CENTER | DT_VCENTER | DT_SINGLELINE, buf, n);
}

CSize CDrawToolkit::DrawString(CDC* dc, int x, int y, COLORREF color, const char* text) {
  if (!text) text = "";
  return OutText(dc, x, y, color, text, int(std::strlen(text)));
}

// Does not use OutAligned, which trims in place: this text is const, and blanks at its ends count
// in the width.
CSize CDrawToolkit::DrawStringRight(CDC* dc, int x, int y, COLORREF color, int width,
                                    const char* text) {
  if (!dc) return CSize();
  if (!text) text = "";
  int len = int(std::strlen(text));
  // Measured once: the extent after drawing is the same one.
  CSize size = dc->GetTextExtent(text, len);
  dc->SetTextColor(color);
  dc->TextOut(width > 0 ? x + width - size.cx : x, y, text, len);
  return size;
}

CSize CDrawToolkit::DrawUpDownText(CDC* dc, int x, int y, int kind, int width, double value,
                                   int decimals) {
  // Any kind other than 0 and 1 takes the volume colour; there is no range check.
  int slot = kind == 0 ? kSlotUp : (kind == 1 ? kSlotDown : kSlotVolume);
  return DrawNumber(dc, x, y, ::GetSchemeColor(slot), value, decimals, width, 0);
}

// ---- Numbers ----------------------------------------------------------------------------------

void CDrawToolkit::FormatNumber(char* out, size_t size, double value, int decimals, int mode) {
  if (!out || size == 0) return;
  int places;
  switch (decimals) {
    case 0: case 1: case 3: case 4: case 5: places = decimals; break;
    case 2:
      places = 2;
      // The limits look at the signed value before rounding. With 2 decimals and mode 1, 12345.67
      // becomes "12346%" and 1234.56 becomes "1234.6%", while -12345.67 keeps both decimals.
      if (mode > 0 && value >= 10000) places = 0;
      else if (mode > 0 && value >= 1000) places = 1;
      break;
    default: places = 2; break;
  }
  char buf[64];
  // The field width of 9 only pads on the left, and the loop below skips that padding again.
  std::snprintf(buf, sizeof buf, "%9.*f", places, value);
  char* t = buf;
  while (*t == ' ') ++t;
  // The minus sign comes from the number itself. Zero and positive values under 0.0001 get no
  // sign.
  const char* prefix = mode == 2 && value >= 0.0001 ? "+" : "";
  const char* suffix = mode == 1 ? "%" : "";
  std::snprintf(out, size, "%s%s%s", prefix, t, suffix);
}

double CDrawToolkit::RefTolerance(int decimals) {
  // The tolerance keeps binary rounding noise from colouring equal prices. At 2 decimals 10.0002
  // against 10 is level and 10.01 is up; at 4 decimals it stays just under one step of 0.0001.
  return decimals < 3 ? 0.0003 : (decimals == 3 ? 0.0001 : 0.00009);
}

int CDrawToolkit::CompareSlot(double value, double reference, int decimals) {
  double tol = RefTolerance(decimals);
  if (value > reference + tol) return kSlotUp;
  if (value < reference - tol) return kSlotDown;
  // A NaN on either side fails both comparisons and ends here as level.
  return kSlotLevel;
}

CSize CDrawToolkit::DrawNumber(CDC* dc, int x, int y, COLORREF color, double value, int decimals,
                               int width, int mode) {
  char buf[kToolkitTextSize];
  FormatNumber(buf, sizeof buf, value, decimals, mode);
  return OutAligned(dc, x, y, color, width, buf);
}

CSize CDrawToolkit::DrawNumberVsRef(CDC* dc, int x, int y, double value, double reference,
                                    int decimals, int width, int mode) {
  // Compares the raw values, not the printed ones: at 2 decimals 10.004 against 10 is drawn in the
  // up colour though it prints as "10.00".
  COLORREF color = ::GetSchemeColor(CompareSlot(value, reference, decimals));
  return DrawNumber(dc, x, y, color, value, decimals, width, mode);
}

CSize CDrawToolkit::DrawNumberVsRef(CSize* extent, CDC* dc, int x, int y, double value,
                                    double reference, int decimals, int width, int mode) {
  CSize size = DrawNumberVsRef(dc, x, y, value, reference, decimals, width, mode);
  if (extent) *extent = size;
  return size;
}

// ---- Lines ------------------------------------------------------------------------------------

void CDrawToolkit::DrawLine(CDC* dc, int x1, int y1, int x2, int y2) {
  if (!dc) return;
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}

void CDrawToolkit::DrawLineEx(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color, int style,
                              int width) {
  if (!dc) return;
  CPen pen(style, width, color);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
  // The pen lives on the stack, so the old one must be back in the DC before this pen is destroyed
  // on return.
  if (old) dc->SelectObject(old);
}

void CDrawToolkit::DotPixel(CDC* dc, int x, int y, COLORREF color, int rop) {
  // SetPixelV ignores the DC's raster operation. A plain copy needs no more than the colour; any
  // other operation reads the pixel and is worked out by Rop2.
  if (rop == R2_COPYPEN) {
    dc->SetPixelV(x, y, color);
    return;
  }
  COLORREF d = dc->GetPixel(x, y);
  if (d == CLR_INVALID) return;   // outside the clip
  dc->SetPixelV(x, y, Rop2(rop, color, d));
}

void CDrawToolkit::DrawDotLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color,
                               int step) {
  if (!dc) return;
  if (step < 1) step = 1;
  if (x1 != x2 && y1 != y2) {
    // The pen's own dot pattern applies here, so step has no effect on oblique lines.
    DrawLineEx(dc, x1, y1, x2, y2, color, PS_DOT, 1);
    return;
  }
  // The end pixel is left out, so a line of no length has no dots.
  if (x1 == x2 && y1 == y2) return;
  const bool across = y1 == y2;
  CRect box;
  dc->GetClipBox(&box);
  const int fixed = across ? y1 : x1;
  // The whole line lies on one row or column; when that is outside the half-open clip box there is
  // nothing to walk.
  if (fixed < (across ? box.top : box.left) || fixed >= (across ? box.bottom : box.right)) return;
  // Dots at a1 + k * step towards a2 (a2 left out), only those inside the clip box walked.
  const long long a1 = across ? x1 : y1, a2 = across ? x2 : y2;
  const long long lo = across ? box.left : box.top, hi = across ? box.right : box.bottom;
  const int dir = a2 > a1 ? 1 : -1;
  long long k = 0;
  // Skips whole steps, rounded up, so the dots keep their phase whatever part is repainted. From
  // a1 = -7 with lo = 0 and step 3, k is 3 and the first dot is at 2, in the row -7, -4, -1, 2.
  if (dir > 0 && a1 < lo) k = (lo - a1 + step - 1) / step;
  // The same towards lower values, with hi - 1 as the last pixel inside: a1 = 25, hi = 20 and step
  // 2 give k = 3 and a first dot at 19.
  if (dir < 0 && a1 >= hi) k = (a1 - (hi - 1) + step - 1) / step;
  const int rop = dc->GetROP2();
  // Multiplying by dir lets one test stop short of a2 in both directions. The 64-bit position
  // cannot overflow for int coordinates.
  for (long long a = a1 + dir * k * step; (a - a2) * dir < 0; a += dir * step) {
    if (a < lo || a >= hi) break;
    if (across) DotPixel(dc, int(a), fixed, color, rop);
    else DotPixel(dc, fixed, int(a), color, rop);
  }
}

BOOL CDrawToolkit::ClipSegment(int& x0, int& y0, int& x1, int& y1, int left, int top, int right,
                               int bottom) {
  const double dx = double(x1) - x0, dy = double(y1) - y0;
  // One entry for each edge in the order left, right, top, bottom. A negative p means the segment
  // runs inwards across that edge, a positive one outwards; q is the distance from the start to
  // the edge, negative outside.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {double(x0) - left, double(right) - x0, double(y0) - top,
                       double(bottom) - y0};
  double t0 = 0.0, t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return FALSE;   // parallel to this edge and outside it
      continue;
    }
    // The segment (0, 0)-(100, 0) clipped to x from 25 to 75 gets u = 0.25 at the left edge,
    // raising t0, and u = 0.75 at the right, lowering t1, so it becomes 25 to 75. It is rejected
    // once the entry would lie beyond the exit.
    double u = q[i] / p[i];
    if (p[i] < 0.0) {
      if (u > t1) return FALSE;
      if (u > t0) t0 = u;
    } else {
      if (u < t0) return FALSE;
      if (u < t1) t1 = u;
    }
  }
  // The start is kept because x0 and y0 are overwritten before the far end is computed from them.
  // On FALSE the four coordinates are left unchanged.
  const int ax = x0, ay = y0;
  x0 = int(ax + t0 * dx);
  y0 = int(ay + t0 * dy);
  x1 = int(ax + t1 * dx);
  y1 = int(ay + t1 * dy);
  return TRUE;
}

int CDrawToolkit::DrawClippedLine(CDC* dc, int x0, int y0, int x1, int y1, int clipLeft,
                                  int clipTop, int clipRight, int clipBottom, COLORREF color,
                                  int rasterMode, int penStyle, int width) {
  if (!dc) return 0;
  if (!ClipSegment(x0, y0, x1, y1, clipLeft, clipTop, clipRight, clipBottom)) return 0;
  int oldRop = 0;
  if (rasterMode == R2_XORPEN) {
    oldRop = dc->SetROP2(R2_XORPEN);
    // On the background this pen gives back ^ (color ^ back) = color, and drawing the same line a
    // second time brings the old pixels back.
    color = (color ^ ::GetSchemeColor(kSlotBack)) & 0xFFFFFF;
  }
  DrawLineEx(dc, x0, y0, x1, y1, color, penStyle, width);
  if (rasterMode == R2_XORPEN) dc->SetROP2(oldRop);
  return 1;
}

// ---- Boxes ------------------------------------------------------------------------------------

void CDrawToolkit::DrawRect(CDC* dc, int l, int t, int r, int b) {
  if (!dc) return;
  if (t == b || l == r) {
    // One line through both corners, its last pixel included.
    dc->MoveTo(l, t);
    if (t == b) dc->LineTo(r >= l ? r + 1 : r - 1, t);
    else dc->LineTo(l, b >= t ? b + 1 : b - 1);
    return;
  }
  // Each line leaves out its end pixel and the next one starts there, so the four corners are
  // drawn once each, which matters in an XOR mode.
  dc->MoveTo(l, t);
  dc->LineTo(r, t);
  dc->LineTo(r, b);
  dc->LineTo(l, b);
  dc->LineTo(l, t);
}

void CDrawToolkit::DrawRectEx(CDC* dc, LPCRECT rect, COLORREF color, int style, int width) {
  if (!dc || !rect) return;
  CPen pen(style, width, color);
  CPen* old = dc->SelectObject(&pen);
  // Right and bottom are pixels of the outline here, not one past it as in a usual RECT.
  DrawRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  if (old) dc->SelectObject(old);
}

void CDrawToolkit::DrawDotRect(CDC* dc, LPCRECT rect, COLORREF color, int step) {
  if (!dc || !rect) return;
  const int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  if (t == b || l == r) {
    if (t == b) DrawDotLine(dc, l, t, r >= l ? r + 1 : r - 1, t, color, step);
    else DrawDotLine(dc, l, t, l, b >= t ? b + 1 : b - 1, color, step);
    return;
  }
  // The sides follow one another round the box, so each corner is the first dot of a side and
  // shows whatever the step.
  DrawDotLine(dc, l, t, r, t, color, step);
  DrawDotLine(dc, r, t, r, b, color, step);
  DrawDotLine(dc, r, b, l, b, color, step);
  DrawDotLine(dc, l, b, l, t, color, step);
}

void CDrawToolkit::FillBar(CDC* dc, int l, int t, int r, int b, int brush) {
  if (!dc) return;
  CBrush* br = GetBrush(brush);
  if (!br) return;
  // r is inclusive: l = 10, r = 12 fills three columns, 10 to 12, while l = 10, r = 11 is under 3
  // wide and becomes the single column 10. b is exclusive, except that t == b still gives a bar
  // one pixel high.
  const int right = r + 1;
  const int bottom = t == b ? b + 1 : b;
  // The brush is solid: a one-pixel column of it is the line in its colour.
  CRect rc = right - l < 3 ? CRect((l + r) / 2, t, (l + r) / 2 + 1, bottom)
                           : CRect(l, t, right, bottom);
  dc->FillRect(&rc, br);
}

void CDrawToolkit::FillBar(CDC* dc, LPCRECT rect, int brush) {
  if (!rect) return;
  FillBar(dc, rect->left, rect->top, rect->right, rect->bottom, brush);
}

void CDrawToolkit::FillSolid(CDC* dc, int l, int t, int r, int b, COLORREF color) {
  if (!dc) return;
  // FillSolidRect leaves this colour as the DC's background colour, which shows behind text drawn
  // later in opaque mode.
  dc->FillSolidRect(CRect(l, t, r, b), color);
}

void CDrawToolkit::DrawCircle(CDC* dc, int x, int y, COLORREF fill, int radius) {
  if (!dc) return;
  if (fill == CLR_NONE) {
    // Ellipse leaves out its right and bottom edge, so the + 1 centres the shape: radius 3 about
    // 10 covers 7 to 13.
    dc->Ellipse(x - radius, y - radius, x + radius + 1, y + radius + 1);
    return;
  }
  CBrush brush(fill);
  CBrush* old = dc->SelectObject(&brush);
  dc->Ellipse(x - radius, y - radius, x + radius + 1, y + radius + 1);
  if (old) dc->SelectObject(old);
}

void CDrawToolkit::DrawCross(CDC* dc, int x, int y, int half) {
  if (!dc) return;
  dc->MoveTo(x - half, y - half);
  // One step past the corner, since LineTo omits its end: half 2 about (10, 10) reaches (12, 12)
  // here and (8, 12) on the other diagonal.
  dc->LineTo(x + half + 1, y + half + 1);
  dc->MoveTo(x + half, y - half);
  dc->LineTo(x - half - 1, y + half + 1);
}

void CDrawToolkit::DrawLabelBox(CDC* dc, int l, int t, int r, int b, const char* text,
                                int brush) {
  if (!dc) return;
  // If the brush is not built, nothing is selected: the box is filled with the brush the DC holds,
  // and the restore does nothing.
  CBrush* old = SelectBrush(dc, brush);
  dc->Rectangle(l, t, r, b);
  RestoreBrush(dc, old);
  if (text) DrawString(dc, l + 1, t, ::GetSchemeColor(kSlotChartText), text);
}

void CDrawToolkit::DrawLabelBox(CDC* dc, LPCRECT rect, const char* text, int brush) {
  if (!rect) return;
  DrawLabelBox(dc, rect->left, rect->top, rect->right, rect->bottom, text, brush);
}

void CDrawToolkit::DrawCheckBox(CDC* dc, int x, int y, BOOL ticked, BOOL disabled) {
  if (!dc) return;
  const COLORREF ink = disabled ? RGB(128, 128, 128) : ::GetSchemeColor(kSlotChartText);
  // FillSolidRect changes the background colour, so it is saved here and put back after the last
  // fill.
  const COLORREF oldBk = dc->GetBkColor();
  dc->FillSolidRect(x + 1, y + 1, 9, 9, ::GetSchemeColor(kSlotBack));
  dc->FillSolidRect(x, y, 11, 1, ink);
  dc->FillSolidRect(x, y + 10, 11, 1, ink);
  // The side strips cover rows 1 to 9 only, since the top and bottom strips already hold the
  // corners.
  dc->FillSolidRect(x, y + 1, 1, 9, ink);
  dc->FillSolidRect(x + 10, y + 1, 1, 9, ink);
  dc->SetBkColor(oldBk);
  if (!ticked) return;
  // A tick two pixels thick: down from (2, 4) to (4, 6), then up to (8, 2).
  static const POINT kTick[] = {{2, 4}, {3, 5}, {4, 6}, {5, 5}, {6, 4}, {7, 3}, {8, 2}};
  for (const POINT& p : kTick) {
    // Offsets run from 2 to 8 across and 2 to 7 down, so the tick stays clear of the frame.
    dc->SetPixelV(x + p.x, y + p.y, ink);
    dc->SetPixelV(x + p.x, y + p.y + 1, ink);
  }
}
