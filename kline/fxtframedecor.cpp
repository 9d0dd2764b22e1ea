// CFxtChart's frame: the lines under the windows and along the axis, and the one-line title of
// the compact styles (security, period, states, and for 101 the snapshot's price figures).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "kline/fxtchart.h"
#include "platform/gdi/gdi.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "units/comview.h"

namespace {

constexpr int kChartFont = 0;

}  // namespace

// Builds the items in the order DrawFrameDecor lays them out from left to right. Each early return
// cuts the title short but keeps what was already added; with no security the list is empty.
std::vector<FxtTitleItem> CFxtChart::CompactTitleItems() const {
  std::vector<FxtTitleItem> items;
  if (!m_pStock) return items;
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  const COLORREF highlight = g_DrawToolkit.GetSchemeColor(kSlotHighlightBack);
  char b[160];
  if (UserSettings.BlockColorInZXTFXT) {
    // Used as the precision of %.*s: 0 prints no code, and the array size stops the read at the
    // end of Code even if it has no terminating zero.
    const int codeLen = g_FxtShared.bSpecialTitle ? 0 : (int)sizeof m_pStock->Code;
    std::snprintf(b, sizeof b, "%.*s %s ", codeLen, m_pStock->Code, m_pStock->Name);
    items.push_back({b, GetGpBlockColor(m_pStock, text, 0), -1, -1});
  } else {
    std::snprintf(b, sizeof b, "%s ", m_pStock->Name);
    items.push_back({b, text, -1, -1});
  }
  std::snprintf(b, sizeof b, "(%s)", GetPeriodName(m_nPeriod));
  items.push_back({ToTradStr(b), text, -1, -1});
  if (g_FxtShared.bFlip) items.push_back({ToTradStr("翻转"), highlight, -1, -1});
  if (g_FxtShared.lLockEnd) {
    if (g_FxtShared.bDatesHidden) {
      items.push_back({ToTradStr("日期已隐藏"), highlight, -1, -1});
    } else {
      std::snprintf(b, sizeof b, "截止日:%ld", (long)g_FxtShared.lLockEnd);
      items.push_back({ToTradStr(b), highlight, -1, -1});
    }
  }
  if (UserSettings.OnlyTodayMinLine && !IsDayPeriod(m_nPeriod))
    items.push_back({ToTradStr("仅当日数据"), highlight, -1, -1});
  if (m_nStyle != 101) return items;
  // The snapshot's figures, as many as the width takes.
  const CurrQuote& q = m_Quote;
  const int width = m_Rect.right - m_Rect.left;
  const int dec = m_nDecimals;
  // A price under 0.0001 counts as no price yet, so none of the figures are added.
  if (q.fNow < 0.0001f) return items;
  // One colour, from the price against the previous close, serves the price, the percentage and
  // the change.
  const COLORREF priceColour = g_DrawToolkit.GetSchemeColor(CDrawToolkit::CompareSlot(q.fNow, q.fPrevClose, dec));
  CDrawToolkit::FormatNumber(b, sizeof b, q.fNow, dec, 0);
  items.push_back({b, priceColour, -1, -1});
  // The previous close is the divisor below. Without one the title ends after the price.
  if (q.fPrevClose < 0.0001f) return items;
  // With a previous close of 10.00 and a price of 10.50 the change is 0.50: "5.00%" is added above
  // 200 pixels of width, and the up arrow with 0.50 above 240.
  const double change = (double)q.fNow - q.fPrevClose;
  if (width > 200) {
    std::snprintf(b, sizeof b, "%.2f%%", change * 100 / q.fPrevClose);
    items.push_back({b, priceColour, -1, -1});
  }
  if (width > 240) {
    char number[48];
    // The arrow carries the sign, so the number is formatted without one. An unchanged price gets
    // the up arrow.
    CDrawToolkit::FormatNumber(number, sizeof number, std::fabs(change), dec, 0);
    std::snprintf(b, sizeof b, "%s%s", change >= 0 ? "▲" : "▼", number);
    items.push_back({ToTradStr(b), priceColour, -1, -1});
  }
  const COLORREF volume = g_DrawToolkit.GetSchemeColor(kSlotVolume);
  // With volume traded, the current volume needs more than 280 pixels and the turnover rate more
  // than 300 and a positive fLTAG. With none, the amount takes their place above 280.
  if (q.dwVolume > 0) {
    if (width > 280) {
      std::snprintf(b, sizeof b, "现量%ld", (long)q.lNowVol);
      items.push_back({ToTradStr(b), volume, -1, -1});
    }
    if (width > 300 && m_pStock->fLTAG > 0) {
      const float rate = CalcTurnoverRate(m_pStock, q.dwVolume, m_pStock->fLTAG, kPeriodDay);
      char number[48];
      std::snprintf(number, sizeof number, "%9.2f%%", rate);
      // %9.2f pads on the left, so the blanks are skipped to join the rate to its label.
      const char* n = number;
      while (*n == ' ') ++n;
      std::snprintf(b, sizeof b, "换手%s", n);
      items.push_back({ToTradStr(b), text, -1, -1});
    }
  } else if (width > 280) {
    std::snprintf(b, sizeof b, "成交额%s", FormatAmount7(q.fAmount));
    items.push_back({ToTradStr(b), text, -1, -1});
  }
  return items;
}

// Draws the window separators, the two corner buttons, the axis line and, for styles 101 and 122
// only, the title. Style 120 is compact but gets no title here.
void CFxtChart::DrawFrameDecor(CDC* dc) {
  if (!dc) return;
  const int width = m_Rect.right - m_Rect.left;
  const int axisX = m_Rect.left + width - m_nBand;
  const bool compact = m_nStyle == 101 || m_nStyle == 120 || m_nStyle == 122;
  const COLORREF line = g_DrawToolkit.GetSchemeColor(kSlotAxis);
  for (int w = 0; w < m_nWindows; ++w) {
    // The rectangle's bottom lies just outside the window, so the line goes on the last row inside
    // it.
    const int y = m_Win[w].rect.bottom - 1;
    // In the compact styles the separator stops at the axis; in the others it crosses the value
    // band to the right edge.
    g_DrawToolkit.DrawLineEx(dc, m_Rect.left, y, compact ? axisX : m_Rect.right, y, line, PS_SOLID, 1);
  }
  if (const CComView* host = HostComView(); host && m_nWindows > 0) {
    // The enlarge button: one frame with a middle bar while the view has the quote panel hidden
    // (the chart enlarged), two overlapping frames otherwise; the marks button a diamond.
    const RECT a = CornerButtonRect(0), b = CornerButtonRect(1);
    // CornerButtonRect gives an empty rectangle when the chart has no buttons. Its conditions are
    // the same for both, so testing the first covers the second.
    if (a.right > a.left) {
      if (host->m_bRemoved[1]) {
        g_DrawToolkit.DrawFrameRect(dc, &a, line, PS_SOLID, 1);
        const int mid = (a.left + a.right) / 2;
        g_DrawToolkit.DrawLineEx(dc, mid, a.top, mid, a.bottom - 1, line, PS_SOLID, 1);
      } else {
        // Two 7 x 7 frames, 3 pixels apart both ways, fill the 10 x 10 button: for 100,3 to 110,13
        // the back one is 103,3 to 110,10 and the front one 100,6 to 107,13.
        const RECT back{a.left + 3, a.top, a.right, a.bottom - 3}, front{a.left, a.top + 3, a.right - 3, a.bottom};
        g_DrawToolkit.DrawFrameRect(dc, &back, line, PS_SOLID, 1);
        g_DrawToolkit.DrawFrameRect(dc, &front, line, PS_SOLID, 1);
      }
      // The diamond's corners lie h from the centre, 5 for a button 10 wide, and the four lines
      // join them in turn.
      const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2, h = (b.right - b.left) / 2;
      g_DrawToolkit.DrawLineEx(dc, cx, cy - h, cx + h, cy, line, PS_SOLID, 1);
      g_DrawToolkit.DrawLineEx(dc, cx + h, cy, cx, cy + h, line, PS_SOLID, 1);
      g_DrawToolkit.DrawLineEx(dc, cx, cy + h, cx - h, cy, line, PS_SOLID, 1);
      g_DrawToolkit.DrawLineEx(dc, cx - h, cy, cx, cy - h, line, PS_SOLID, 1);
    }
  }
  // Styles 101 and 122 run the axis to the very bottom; the others leave the lowest 16 pixels
  // free.
  const int bottom = m_nStyle == 101 || m_nStyle == 122 ? m_Rect.bottom : m_Rect.bottom - 16;
  g_DrawToolkit.DrawLineEx(dc, axisX, m_Rect.top, axisX, bottom, line, PS_SOLID, 1);
  if ((m_nStyle != 101 && m_nStyle != 122) || m_nWindows <= 0) return;
  CFont* old = g_DrawToolkit.SelectFont(dc, kChartFont);
  dc->SetBkMode(TRANSPARENT);
  int x = m_Rect.left + 2;
  for (const FxtTitleItem& item : CompactTitleItems()) {
    const CSize size = g_DrawToolkit.DrawString(dc, x, m_Win[0].rect.top + 2, item.colour, item.text.c_str());
    // DrawString's returned width places the next item, with a gap of 3 pixels.
    x += (int)size.cx + 3;
  }
  g_DrawToolkit.RestoreFont(dc, old);
}

// Null when there is no view or the view is of another class; callers use that to leave the
// buttons out.
const CComView* CFxtChart::HostComView() const { return dynamic_cast<const CComView*>(m_pView); }

// The one source of the button positions, used for drawing and for hit testing, so both agree.
// With the right edge at 800 and a band of 60, button 0 spans x 727 to 737 and button 1 spans 712
// to 722.
RECT CFxtChart::CornerButtonRect(int i) const {
  const bool compact = m_nStyle == 101 || m_nStyle == 120 || m_nStyle == 122;
  if (compact || i < 0 || i > 1 || m_nWindows <= 0 || m_nBand <= 0 || !HostComView()) return RECT{};
  // 10 x 10, 3 pixels below the top, ending 3 pixels left of the axis; the second 15 further left.
  const int right = m_Rect.right - m_nBand - 3 - 15 * i, top = m_Win[0].rect.top + 3;
  return RECT{right - 10, top, right, top + 10};
}

// Returns the button's index, or -1. Right and bottom are exclusive, so an empty rectangle can't
// be hit.
int CFxtChart::CornerButtonAt(int x, int y) const {
  for (int i = 0; i < 2; ++i) {
    const RECT r = CornerButtonRect(i);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}
