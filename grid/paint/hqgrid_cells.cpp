// CHqGrid's cell primitives: text, formatted numbers, prices, aligned texts, bars, tags and boxed
// numbers placed into a cell by row slot and column position, clipped to the grid's width.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/hqgrid.h"
#include "grid/paint/gridimages.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/storepaint.h"

namespace {

// The text as the formatted output would show it: "%%" as one percent sign. Texts are drawn as
// they stand, never used as a format.
std::string Shown(const char* text) {
  // Null counts as empty text, and a lone percent sign passes unchanged: "5%%" and "5%" both come
  // out as "5%".
  std::string s;
  for (const char* p = text ? text : ""; *p; ++p) {
    s += *p;
    if (p[0] == '%' && p[1] == '%') ++p;
  }
  return s;
}

std::string Trimmed(std::string s) {
  // A text starting with a minus sign comes back untouched, trailing spaces included; others lose
  // the spaces at both ends, and one made of spaces alone becomes empty.
  if (!s.empty() && s[0] == '-') return s;
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

}  // namespace

void CHqGrid::FormatCellNumber(char* out, size_t size, double value, int decimals, int suffix) {
  // The value is narrowed to float first, so about seven significant digits survive (16777217 is
  // formatted as 16777216). The "%s" copy cuts the text to the buffer and keeps a percent sign in
  // it from being read as a format.
  std::snprintf(out, size, "%s", FormatNumberEx(static_cast<float>(value), decimals, suffix));
}

void CHqGrid::DrawCellText(CDC* dc, int slot, int pos, int vmode, const char* text, COLORREF color,
                           BOOL left, BOOL plain, const StockInfo* stock) {
  int w = 0, x = GetColumnX(pos, &w);
  // GetColumnX reports width 0 for a hidden, scrolled-out or invalid position, which is how such
  // cells drop out here and in the other primitives.
  if (w < 1) return;
  std::string t = Shown(text);
  // Slot -1 is the header row; it returns before the highlight and the name marks, so the stock
  // has no effect there.
  if (slot == -1) {
    if (plain) g_DrawToolkit.DrawString(dc, x + 2, m_nHeaderH + 2, color, t.c_str());
    else g_DrawToolkit.DrawStringRight(dc, x + 2, m_nHeaderH + 2, color, w - 3, Trimmed(t).c_str());
    return;
  }
  const int top = m_nBandH + m_nBodyTop + slot * m_nRowH;
  int y;
  // Mode 0 centres one line, mode 1 gives the upper of two lines, and other values the lower one.
  // With a 40-pixel row and 14-pixel digits the offsets are 13, 6 and 16.
  if (vmode == 0) y = top + (m_nRowH - m_nDigitH) / 2;
  else if (vmode == 1) y = top + (m_nRowH - 2 * m_nDigitH) / 2;
  else y = top + m_nRowH / 2 - 4;
  // The hot stock is matched by pointer, not by code. The fill leaves the last pixel column and
  // row free for the grid lines and must come before the text.
  if (stock && stock == m_pHotStock && UserSettings.ShowSelStockInGrid)
    dc->FillSolidRect(x, top, w - 1, m_nRowH - 1, GetSchemeColor(kSlotHighlightBack));
  // A cell may run at most 2 pixels past the paint width, the same tolerance PaintHeader gives a
  // title; otherwise its text is left out whole.
  if (x + w >= m_rcPaint.Width() + 3) return;
  if (!plain) t = Trimmed(t);
  CSize e;
  if (left) e = g_DrawToolkit.DrawString(dc, x + 5, y, color, t.c_str());
  else if (plain) e = g_DrawToolkit.DrawString(dc, x, y, color, t.c_str());
  else e = g_DrawToolkit.DrawStringRight(dc, x, y, color, w - 5, t.c_str());
  if (stock) {
    // The user mark right after the name.
    DrawGpMark(dc, stock, (left ? x + 5 : x) + e.cx, y, m_rcUnit.left, m_rcUnit.top, m_pOwnerWnd);
    DrawNameMarks(dc, stock, x + w, y);   // the left x of the next position
  }
}

void CHqGrid::DrawNameMarks(CDC* dc, const StockInfo* stock, int L, int y) {
  if (!g_pHqDataMgr) return;
  const bool alertToken = UserSettings.IsTokenShow[3] != 0;
  // The flag record is fetched once for two independent marks: the type 2 mark ignores the alert
  // setting, while the alert mark applies to other types as well.
  if (alertToken || stock->nType == 2) {
    if (const StockFlagRec* tfz = g_pHqDataMgr->GetTfzInMarket(stock->nMarket, stock->nRow)) {
      if (stock->nType == 2 && tfz->Flag[3]) DrawGridImage(dc, 3, 20, L - 3, y + 3);
      if (alertToken && tfz->Flag[0]) DrawGridImage(dc, 10, UserSettings.TjWarnSwitch ? 1 : 3, L - 3, y - 4);
    }
  }
  // The margin-trading mark by the margin byte of qscode.dat or of the margin list. Waits for the
  // statistics record's status, token-kind and Hong Kong flag bytes, which nothing here defines (the
  // Hong Kong edition's mark and the status mark).
  const bool marginToken = UserSettings.IsTokenShow[4] != 0;
  if (marginToken && !g_HKVersion && stock->nMarket <= 1) {
    const StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(stock->nMarket, stock->nRow);
    // A security without a statistics record counts as 0 and gets no mark; of the nonzero values,
    // 2 and 3 have their own images and the rest share image 11.
    const int margin = st ? st->Member[4] : 0;
    if (margin) DrawGridImage(dc, 3, margin == 2 ? 12 : margin == 3 ? 13 : 11, L - 5, y + 4);
  }
}

void CHqGrid::DrawCellTextF(CDC* dc, int slot, int pos, int vmode, COLORREF color,
                            const char* format, ...) {
  // Output beyond 199 characters is cut. vsnprintf has already turned "%%" into one sign, which
  // Shown then leaves alone.
  char buf[200];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  std::string t = Trimmed(buf);
  DrawCellText(dc, slot, pos, vmode, t.c_str(), color, FALSE, FALSE, nullptr);
}

void CHqGrid::DrawCellNumber(CDC* dc, int slot, int pos, int vmode, double value, int decimals,
                             COLORREF color, int suffix) {
  char buf[64];
  FormatCellNumber(buf, sizeof buf, value, decimals, suffix);
  DrawCellText(dc, slot, pos, vmode, buf, color, FALSE, FALSE, nullptr);
}

void CHqGrid::DrawCellPrice(CDC* dc, int slot, int pos, int vmode, double value, double reference,
                            int decimals, int suffix) {
  // The reference serves the colour only; the same number of decimals goes to the colour choice
  // and to the printed text.
  COLORREF c = GetPriceColor(static_cast<float>(value), static_cast<float>(reference), FALSE, decimals);
  DrawCellNumber(dc, slot, pos, vmode, value, decimals, c, suffix);
}

void CHqGrid::DrawCellTextAligned(CDC* dc, int slot, int pos, int valign, int halign,
                                  COLORREF color, BOOL convert, const char* text) {
  int w = 0, x = GetColumnX(pos, &w);
  // This test is stricter than in DrawCellText: a cell even 1 pixel past the paint width is not
  // drawn.
  if (w < 1 || x + w > m_rcPaint.Width()) return;
  const char* t = text ? text : "";
  while (*t == ' ') ++t;
  std::string s = Shown(convert ? ToTradStr(t) : t);
  const int top = m_nBandH + m_nBodyTop + slot * m_nRowH;
  CRect r(x + 4, top, x + w - 4, top + m_nRowH);
  // Values other than 1 and 2 fall back to vertical centring and to left alignment.
  UINT flags = DT_SINGLELINE | (valign == 1 ? DT_TOP : valign == 2 ? DT_BOTTOM : DT_VCENTER) |
               (halign == 1 ? DT_CENTER : halign == 2 ? DT_RIGHT : DT_LEFT);
  g_DrawToolkit.DrawTextF(dc, &r, color, flags, "%s", s.c_str());
}

void CHqGrid::DrawCellTextAlignedF(CDC* dc, int slot, int pos, int valign, int halign,
                                   COLORREF color, BOOL convert, const char* format, ...) {
  char buf[200];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  DrawCellTextAligned(dc, slot, pos, valign, halign, color, convert, buf);
}

void CHqGrid::DrawCellBar(CDC* dc, int slot, int pos, double value, double scale, const char* text) {
  // A scale near zero draws nothing, which also guards the division below.
  if (std::fabs(scale) < 0.0001) return;
  int w = 0, x = GetColumnX(pos, &w);
  if (w <= 0 || x + w >= m_rcPaint.Width() + 3) return;
  COLORREF bar, tc;
  // COLORREF keeps red in its low byte, so 0x3296E6 is red E6, green 96, blue 32. Values within
  // 0.0001 of zero take the grey branch.
  if (value > 0.0001) {
    bar = 0x3296E6;
    tc = 0x3200C0;
  } else if (value < -0.0001) {
    bar = 0x5AC86E;
    tc = 0x008040;
  } else {
    bar = 0x808080;
    tc = GetSchemeColor(kSlotChartText);
  }
  const int top = m_nBandH + m_nBodyTop + slot * m_nRowH;
  // The length is the value's share of the cell less 4 pixels: value -3 on scale 6 in a 64-pixel
  // cell gives 30. The minimum of 2 keeps small values visible. The scale must be at least as
  // large as the value in magnitude for the bar to stay in its cell.
  int len = std::max(2, static_cast<int>(std::fabs(value / scale) * (w - 4)));
  CRect r(x + 2, top + 3, x + 2 + len, top + m_nRowH - 4);
  CDrawModule::GradientRect(dc, &r, bar, CDrawModule::DarkenColor(60, bar), 0);
  // A value near zero keeps its 2-pixel stub but gets no text; other texts are drawn after the
  // bar, so they lie over it.
  if (std::fabs(value) > 0.0001) {
    CFont* f = g_DrawToolkit.SelectFont(dc, 14);
    CRect tr(x, top, x + w - 2, top + m_nRowH - 2);
    g_DrawToolkit.DrawTextF(dc, &tr, tc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, "%s",
                            Shown(text).c_str());
    g_DrawToolkit.RestoreFont(dc, f);
  }
}

void CHqGrid::DrawCellTag(CDC* dc, int slot, int pos, const char* text) {
  int w = 0, x = GetColumnX(pos, &w);
  if (w < 1 || x + w >= m_rcPaint.Width() + 3) return;
  const int top = m_nBandH + m_nBodyTop + slot * m_nRowH;
  // The fill stays 6 pixels inside the cell at both sides and is drawn first, under the text.
  dc->FillSolidRect(x + 6, top + 2, w - 12, m_nRowH - 4, GetSchemeColor(kSlotHighlightBack));
  const int y = top + (m_nRowH - m_nDigitH) / 2;
  g_DrawToolkit.DrawStringRight(dc, x, y, GetSchemeColor(kSlotGridName), w - 5,
                                Trimmed(Shown(text)).c_str());
}

void CHqGrid::DrawCellBoxedNumber(CDC* dc, int slot, int pos, double value, int decimals,
                                  COLORREF color, BOOL shift) {
  int w = 0, x = GetColumnX(pos, &w);
  if (w < 1 || x + w >= m_rcPaint.Width() + 3) return;
  const int top = m_nBandH + m_nBodyTop + slot * m_nRowH;
  CRect r(x + 6, top + 2, x + w - 6, top + m_nRowH - 2);
  // Only the box moves; the number keeps its normal right-aligned place.
  if (shift) {
    r.left += 12;
    r.right += 2;
  }
  g_DrawToolkit.DrawRectEx(dc, &r, g_DrawToolkit.GetGrayLineColor(), PS_SOLID, 1);
  DrawCellNumber(dc, slot, pos, 0, value, decimals, color, 0);
}

void CHqGrid::DrawCellImage(CDC* dc, int slot, int pos, int image) {
  int w = 0;
  const int x = GetColumnX(pos, &w);
  if (w < 1) return;
  // The mark hangs on the column's right end, and there is no test against the paint width as in
  // the text primitives.
  DrawGridImage(dc, 9, image, x + w - 7, m_nBandH + m_nBodyTop + slot * m_nRowH + 3);
}
