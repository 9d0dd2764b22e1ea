// CDrawToolkit, the one drawing toolkit: the current scheme's pens, brushes and fonts by index,
// the background-dependent colours, and the program's text, number, line and box drawing.
// With drawmodule.*, one piece: the drawing module draws with this toolkit, which uses its colours.
#pragma once

#include <cstddef>
#include <memory>

#include "app/settings/colorscheme.h"
#include "platform/gdi/gdi.h"

#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFu
#endif

constexpr int kToolkitPenNum = 38;      // 0..20 from the scheme, 21..37 a fixed palette
constexpr int kToolkitBrushNum = 34;    // 0..16 from the scheme, 17..33 the same palette
constexpr int kToolkitFontNum = 16;     // from the nine font roles
constexpr int kSchemePenNum = 21;
constexpr int kSchemeBrushNum = 17;
constexpr int kToolkitTextSize = 700;   // printf-style texts are cut to 699 bytes

// 1 when red, green and blue are all below 100.
BOOL IsDarkColor(COLORREF color);

// Colours the windows name by their role, as scheme slots.
enum ToolkitColorRole {
  kColorBack = kSlotBack,
  kColorText = kSlotChartText,
  kColorCaptionText = kSlotBigTitle,
  kColorFrame = kSlotAxis,
  kColorGridLine = kSlotGridLine,
  kColorSplitter = kSlotAxis,
  kColorMenuBack = kSlotGridBack,
  kColorMenuText = kSlotGridName,
  kColorNoteText = kSlotInfoText,
  kColorNoteBack = kSlotInfoBack,
  kColorTreeText = kSlotTreeText,
  kColorTreeBack = kSlotTreeBack,
};

// A font role of the user settings (face as stored: ASCII, GB or Big5 bytes; size in the logical
// font convention, below zero a character height; weight).
struct ToolkitFontRole {
  char face[38];
  int size;
  int weight;
};

class CDrawToolkit {
 public:
  CDrawToolkit();
  ~CDrawToolkit();
  CDrawToolkit(const CDrawToolkit&) = delete;
  CDrawToolkit& operator=(const CDrawToolkit&) = delete;

  // ---- The scheme objects.
  // Builds pens 0-20, brushes 0-16 and fonts 0-15 from the live colour sets and the nine font
  // roles of the user settings (and the palette pens and brushes once), replacing an earlier
  // build. Called at start-up and after the current scheme or a font changed.
  void CreateSchemeObjects();
  // The same with the font roles given (nine entries).
  void CreateSchemeObjects(const ToolkitFontRole* roles);
  // Fonts 0-15 only, from the user settings' roles.
  void RebuildFonts();
  // Frees pens 0-20, brushes 0-16 and fonts 0-15 (the palette goes with the object).
  void DeleteSchemeObjects();
  BOOL HasSchemeObjects() const { return m_built; }

  // NULL for an index outside the tables or an object not built.
  CPen* GetPen(int n) const;
  CBrush* GetBrush(int n) const;
  CFont* GetFont(int n) const;
  // The colour of pen or brush n (0 outside the tables).
  COLORREF GetPenColor(int n) const;
  COLORREF GetBrushColor(int n) const;
  // The cell height (ascent + descent) of font n in pixels; 0 when it is missing.
  int GetFontHeight(int n) const;

  // ---- Colours of the current scheme.
  COLORREF GetSchemeColor(int slot) const { return ::GetSchemeColor(slot); }
  COLORREF GetRoleColor(ToolkitColorRole role) const { return ::GetSchemeColor(int(role)); }
  // The colour that drawn with R2_XORPEN on the background shows the chart text colour.
  COLORREF GetXorPenColor() const;
  // Dark: the background (slot 0) is dark by IsDarkColor.
  BOOL IsDarkBack() const;
  COLORREF GetGrayLineColor() const;
  COLORREF GetAccentColorA() const;
  COLORREF GetAccentColorC() const;
  COLORREF GetUpDownTintColor(BOOL up) const;
  // The quote lists' selected-row style: underlined rather than highlighted.
  BOOL GetRowUnderline() const { return m_rowUnderline; }
  void SetRowUnderline(BOOL on) { m_rowUnderline = on; }

  // ---- Selecting. Each returns the object selected before (NULL when n is not a built object,
  // and then nothing is selected); Restore* of NULL does nothing.
  CFont* SelectFont(CDC* dc, int n);
  void RestoreFont(CDC* dc, CFont* previous);
  CPen* SelectPen(CDC* dc, int n);
  void RestorePen(CDC* dc, CPen* previous);
  CBrush* SelectBrush(CDC* dc, int n);
  void RestoreBrush(CDC* dc, CBrush* previous);

  // ---- Text (code page 950, as the display calls take it) in the current font. The text colour
  // is set and left so; the background mode stays as the caller set it. Each returns the extent
  // of the text; the forms with an extent pointer first also store it there (when not NULL).
  CSize TextOutF(CDC* dc, int x, int y, COLORREF color, const char* format, ...)
      __attribute__((format(printf, 6, 7)));
  CSize TextOutF(CSize* extent, CDC* dc, int x, int y, COLORREF color, const char* format, ...)
      __attribute__((format(printf, 7, 8)));
  // Blanks at both ends are trimmed unless the text starts with "-"; top at y, starting at x
  // when width <= 0, else ending at x + width.
  CSize TextOutAlignF(CDC* dc, int x, int y, COLORREF color, int width, const char* format, ...)
      __attribute__((format(printf, 7, 8)));
  CSize TextOutAlignF(CSize* extent, CDC* dc, int x, int y, COLORREF color, int width,
                      const char* format, ...) __attribute__((format(printf, 8, 9)));
  // Into the rectangle with the DrawText flags.
  CSize DrawTextF(CDC* dc, LPCRECT rect, COLORREF color, UINT flags, const char* format, ...)
      __attribute__((format(printf, 6, 7)));
  CSize DrawTextF(CSize* extent, CDC* dc, LPCRECT rect, COLORREF color, UINT flags,
                  const char* format, ...) __attribute__((format(printf, 7, 8)));
  // Without flags: centred on one line (DT_CENTER | DT_VCENTER | DT_SINGLELINE).
  CSize DrawTextF(CDC* dc, LPCRECT rect, COLORREF color, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  CSize DrawString(CDC* dc, int x, int y, COLORREF color, const char* text);
  // Right-aligned to end at x + width when width > 0, else at x.
  CSize DrawStringRight(CDC* dc, int x, int y, COLORREF color, int width, const char* text);
  // A number in the up (kind 0), down (1) or volume (2) colour, as DrawNumber with mode 0.
  CSize DrawUpDownText(CDC* dc, int x, int y, int kind, int width, double value,
                       int decimals = 2);

  // ---- Numbers. Formats by decimals and mode (FormatNumber) and draws trimmed, right-aligned in
  // the width when it is above 0, else starting at x.
  CSize DrawNumber(CDC* dc, int x, int y, COLORREF color, double value, int decimals, int width,
                   int mode = 0);
  // DrawNumber in slot 3 above the reference, slot 5 within the tolerance, slot 6 below.
  CSize DrawNumberVsRef(CDC* dc, int x, int y, double value, double reference, int decimals,
                        int width, int mode = 0);
  CSize DrawNumberVsRef(CSize* extent, CDC* dc, int x, int y, double value, double reference,
                        int decimals, int width, int mode = 0);
  // "%9.Nf" for 0, 1, 3, 4, 5 decimals, else "%9.2f"; with a mode above 0 and 2 decimals values
  // from 10,000 take "%9.0f" and from 1,000 "%9.1f". The result is trimmed; mode 1 appends "%",
  // mode 2 prefixes "+" to values of at least 0.0001.
  static void FormatNumber(char* out, size_t size, double value, int decimals, int mode);
  // 0.0003 below 3 decimals, 0.0001 at 3, 0.00009 above.
  static double RefTolerance(int decimals);
  // kSlotUp, kSlotLevel or kSlotDown by the comparison.
  static int CompareSlot(double value, double reference, int decimals);

  // ---- Lines and boxes. Lines leave out their end pixel. "Current" means the pen, brush and
  // raster operation the DC holds.
  void DrawLine(CDC* dc, int x1, int y1, int x2, int y2);
  // With a temporary pen (created, selected, restored, deleted), in the current raster operation.
  void DrawLineEx(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color, int style, int width);
  // Horizontal and vertical lines: one pixel every step pixels (no pen), through the current
  // raster operation; oblique lines with a dotted pen. step below 1 counts as 1.
  void DrawDotLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color, int step = 2);
  // The segment clipped to (left, top)-(right, bottom) (Liang-Barsky over t in [0, 1], ends
  // truncated); 0 and nothing drawn when it lies wholly outside, else 1. Mode 7 draws in
  // R2_XORPEN with colour XOR the background (slot 0) and restores the raster operation; any
  // other mode the current raster operation.
  int DrawClippedLine(CDC* dc, int x0, int y0, int x1, int y1, int clipLeft, int clipTop,
                      int clipRight, int clipBottom, COLORREF color, int rasterMode, int penStyle,
                      int width);
  // The clipping of DrawClippedLine; FALSE when the segment lies wholly outside.
  static BOOL ClipSegment(int& x0, int& y0, int& x1, int& y1, int left, int top, int right,
                          int bottom);
  // Outlines through (l, t) and (r, b) inclusive with the current pen; a zero height or width
  // draws one line.
  void DrawRect(CDC* dc, int l, int t, int r, int b);
  // DrawRect of the rectangle's four values with a temporary pen.
  void DrawRectEx(CDC* dc, LPCRECT rect, COLORREF color, int style, int width);
  void DrawFrameRect(CDC* dc, LPCRECT rect, COLORREF color, int style, int width) {
    DrawRectEx(dc, rect, color, style, width);
  }
  // The same outline as dotted lines (DrawDotLine).
  void DrawDotRect(CDC* dc, LPCRECT rect, COLORREF color, int step = 2);
  // Fills (l, t)-(r + 1, b) with brush n, to b + 1 when t == b; a fill narrower than 3 pixels is
  // a one-pixel column in the brush colour at (l + r) / 2 instead.
  void FillBar(CDC* dc, int l, int t, int r, int b, int brush);
  // The same rule on the rectangle's four values.
  void FillBar(CDC* dc, LPCRECT rect, int brush);
  // [l, r) x [t, b).
  void FillSolid(CDC* dc, int l, int t, int r, int b, COLORREF color);
  // An ellipse of the radius about (x, y) with the current pen, and a temporary brush of fill
  // unless fill is CLR_NONE (then the current brush).
  void DrawCircle(CDC* dc, int x, int y, COLORREF fill, int radius);
  // An X of half size `half` about (x, y) with the current pen.
  void DrawCross(CDC* dc, int x, int y, int half);
  // Brush n inside, the current pen around ([l, r-1] x [t, b-1]), the text at (l + 1, t) in
  // slot 9.
  void DrawLabelBox(CDC* dc, int l, int t, int r, int b, const char* text, int brush);
  void DrawLabelBox(CDC* dc, LPCRECT rect, const char* text, int brush);
  // An 11 x 11 box at (x, y) on the background, framed and ticked in the chart text colour, or
  // in grey when disabled.
  void DrawCheckBox(CDC* dc, int x, int y, BOOL ticked, BOOL disabled = FALSE);

 private:
  void CreatePalette();
  void CreateFonts(const ToolkitFontRole* roles);
  CSize OutText(CDC* dc, int x, int y, COLORREF color, const char* text, int len);
  CSize OutAligned(CDC* dc, int x, int y, COLORREF color, int width, char* text);
  CSize OutRect(CDC* dc, LPCRECT rect, COLORREF color, UINT flags, const char* text, int len);
  void DotPixel(CDC* dc, int x, int y, COLORREF color, int rop);

  std::unique_ptr<CPen> m_pen[kToolkitPenNum];
  std::unique_ptr<CBrush> m_brush[kToolkitBrushNum];
  std::unique_ptr<CFont> m_font[kToolkitFontNum];
  COLORREF m_penColor[kToolkitPenNum] = {};
  COLORREF m_brushColor[kToolkitBrushNum] = {};
  BOOL m_built = FALSE;
  BOOL m_paletteBuilt = FALSE;
  BOOL m_rowUnderline = FALSE;
};

// The nine font roles of the user settings (FONTNAME%d, FONTSIZE%d, FontWeigth%d).
void GetUserFontRoles(ToolkitFontRole* roles);

extern CDrawToolkit g_DrawToolkit;
