// The scheme preview of the appearance page and its palette swatches.
#include "app/options/colorpreview.h"

#include <cstdio>
#include <cstring>

#include "app/util/tradstr.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"

namespace {

// Paints two pictures for the appearance page: a sample screen in a scheme's colours and a grid of
// 25 palette swatches. DrawSchemePreview fills the background first and then layers titles, axes,
// indicator lines, candles, a quote grid and bottom texts over it, taking colours by slot number
// from the scheme's table. The small helpers set the colour or pen they need, so what carries over
// from one step to the next is the DC's background mode, background colour and drawing mode.
// DrawPalette gets its geometry from PaletteSwatchRect.
void Text(CDC* dc, int x, int y, const char* gb, COLORREF color) {
  dc->SetTextColor(color);
  const char* t = ToTradStr(gb);
  dc->TextOut(x, y, t, static_cast<int>(std::strlen(t)));
}

void Line(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
  // The old pen goes back before the local one is destroyed, because a GDI object must not be
  // deleted while a DC still has it selected.
  dc->SelectObject(old);
}

// The body is 9 pixels wide from x, so x + 4 is its middle column; the wick there reaches 6 pixels
// beyond the body at both ends.
void Candle(CDC* dc, int x, int top, int bottom, COLORREF color, bool filled) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x + 4, top - 6);
  dc->LineTo(x + 4, bottom + 6);
  dc->SelectObject(old);
  CRect body(x, top, x + 9, bottom);
  if (filled) {
    dc->FillSolidRect(&body, color);
  } else {
    CBrush brush(color);
    dc->FrameRect(&body, &brush);
  }
}

}  // namespace

void DrawSchemePreview(CDC* dc, const CRect& rc, const ColorScheme& s) {
  const COLORREF* c = s.color;
  dc->FillSolidRect(&rc, c[0]);
  dc->SetBkMode(TRANSPARENT);
  // Offsets are fixed pixels and do not scale with rc. The grid ends at t + 136 + 18 + 64, which
  // is rc.top + 222, and the bottom texts start at rc.bottom - 18, so a rectangle under 240 pixels
  // high makes them overlap.
  const int l = rc.left + 6, t = rc.top + 4;
  // Titles along the top, the volume label with its line.
  Text(dc, l, t, "大标题", c[7]);
  Text(dc, l + 60, t, "图形文字", c[9]);
  Text(dc, l + 130, t, "成交量:", c[18]);
  Line(dc, l + 180, t + 7, l + 230, t + 7, c[18]);
  // The highlight background.
  dc->SetBkMode(OPAQUE);
  dc->SetBkColor(c[10]);
  Text(dc, l + 200, t + 18, "高亮背景色", c[9]);
  dc->SetBkMode(TRANSPARENT);
  // Axes, their text and the time label.
  const int ax = l + 30, ay = t + 136;
  Line(dc, ax, t + 20, ax, ay, c[1]);
  Line(dc, ax, ay, rc.right - 8, ay, c[1]);
  Text(dc, l, t + 22, "坐标", c[1]);
  Text(dc, ax + 4, ay + 2, "99/01/01 12:12", c[2]);
  // Six indicator lines, the other line and the drawing-tool line, 14 pixels apart.
  static const char* const kOut[6] = {"输出一:", "输出二:", "输出三:", "输出四:", "输出五:", "输出六:"};
  for (int i = 0; i < 6; ++i) {
    // Row i uses slot 12 + i, so the last row, i = 5, sits at t + 92 in slot 17. The sample line
    // runs 7 pixels down, half a row.
    const int y = t + 22 + 14 * i;
    Text(dc, ax + 6, y, kOut[i], c[12 + i]);
    Line(dc, ax + 56, y + 7, ax + 110, y + 7, c[12 + i]);
  }
  // The two remaining lines continue the same spacing as rows 6 and 7: 84 is 6 * 14, 98 is 7 * 14,
  // and 91 and 105 add the half row.
  Text(dc, ax + 6, t + 22 + 84, "其它线:", c[8]);
  Line(dc, ax + 56, t + 22 + 91, ax + 110, t + 22 + 91, c[8]);
  Text(dc, ax + 6, t + 22 + 98, "画线工具:", c[11]);
  Line(dc, ax + 66, t + 22 + 105, ax + 110, t + 22 + 105, c[11]);
  // Candles: two down (filled), two up (hollow), two level lines.
  const int cx = ax + 130;
  Candle(dc, cx, t + 40, t + 70, c[4], true);
  Candle(dc, cx + 14, t + 50, t + 80, c[4], true);
  Text(dc, cx, t + 90, "阴线", c[4]);
  Candle(dc, cx + 44, t + 50, t + 76, c[3], false);
  Candle(dc, cx + 58, t + 36, t + 66, c[3], false);
  Text(dc, cx + 44, t + 90, "阳线", c[3]);
  Line(dc, cx + 90, t + 40, cx + 90, t + 80, c[5]);
  Line(dc, cx + 100, t + 40, cx + 100, t + 80, c[5]);
  Text(dc, cx + 86, t + 90, "平线", c[5]);
  // The small quote grid.
  const int gy = ay + 18, rowH = 16;
  static const int kColX[6] = {0, 34, 90, 140, 196, 250};
  for (int r = 0; r <= 4; ++r) Line(dc, l, gy + r * rowH, l + kColX[5], gy + r * rowH, c[22]);
  for (int k = 0; k < 6; ++k) Line(dc, l + kColX[k], gy, l + kColX[k], gy + 4 * rowH, c[22]);
  static const char* const kHead[4] = {" 名称", " 现价", "  总量", " 其它"};
  // Column 0 holds the row numbers and gets no title, hence k + 1.
  for (int k = 0; k < 4; ++k) Text(dc, l + kColX[k + 1] + 2, gy + 2, kHead[k], c[24]);
  Text(dc, l + kColX[3] + 40, gy + 2, "↓", c[25]);
  static const char* const kName[3] = {"品种一", "品种二", "品种三"};
  static const char* const kPrice[3] = {"6.83", "5.85", "3.16"};
  // The price is the one column whose slot changes from row to row.
  static const int kPriceSlot[3] = {27, 28, 26};
  static const char* const kVol[3] = {"18414", " 12981", " 28291"};
  static const char* const kOther[3] = {"10.38", "10.30", "11.23"};
  for (int r = 0; r < 3; ++r) {
    // Grid row 0 is the header, so data row r is drawn in grid row r + 1.
    const int y = gy + (r + 1) * rowH + 2;
    char no[8];
    std::snprintf(no, sizeof no, "%4d", r + 1);
    Text(dc, l + 2, y, no, c[9]);
    Text(dc, l + kColX[1] + 2, y, kName[r], c[29]);
    Text(dc, l + kColX[2] + 2, y, kPrice[r], c[kPriceSlot[r]]);
    Text(dc, l + kColX[3] + 2, y, kVol[r], c[30]);
    Text(dc, l + kColX[4] + 2, y, kOther[r], c[31]);
  }
  // The selection line in exclusive-or mode.
  const int oldRop = dc->SetROP2(R2_XORPEN);
  // XOR with the background cancels out: a pen of c[23] ^ c[0] over c[0] leaves c[23]. With
  // background 0x102030 and line colour 0xFFFFFF the pen is 0xEFDFCF. The line lies at gy + 47,
  // just above the rule at gy + 48.
  Line(dc, l, gy + 2 * rowH + rowH - 1, l + kColX[5], gy + 2 * rowH + rowH - 1, c[23] ^ c[0]);
  // Later pen drawing on this DC would also be XORed if the mode stayed.
  dc->SetROP2(oldRop);
  // The information and tree texts along the bottom.
  dc->SetBkMode(OPAQUE);
  dc->SetBkColor(c[33]);
  Text(dc, l, rc.bottom - 18, " 财经资讯文本 ", c[32]);
  dc->SetBkColor(c[35]);
  Text(dc, l + 120, rc.bottom - 18, " 功能树文本 ", c[34]);
  dc->SetBkMode(TRANSPARENT);
}

// For n = 7 the row is 1 and the column 2, which puts the 34 by 20 swatch at left + 94, top + 38.
// n is not range-checked.
CRect PaletteSwatchRect(const CRect& frame, int n) {
  const int r = n / 5, col = n % 5;
  const int x = frame.left + 6 + 44 * col, y = frame.top + 12 + 26 * r;
  return CRect(x, y, x + 34, y + 20);
}

extern const COLORREF g_PaletteColors[25];

void DrawPalette(CDC* dc, const CRect& frame, int clicked) {
  for (int n = 0; n < 25; ++n) {
    const CRect sw = PaletteSwatchRect(frame, n);
    dc->FillSolidRect(&sw, g_PaletteColors[n]);
    const COLORREF edge = n == clicked ? RGB(255, 255, 255) : RGB(192, 192, 192);
    CRect outer = sw;
    // Both rings grow outward, so the fill stays uncovered. Swatches are 6 pixels apart
    // vertically, which leaves 2 pixels between neighbouring frames.
    for (int k = 0; k < 2; ++k) {
      outer.InflateRect(1, 1);
      dc->Draw3dRect(&outer, edge, edge);
    }
  }
}
