// ZST_UNIT's axes (time, left, right, the small charts' right axis), their bands repainted alone,
// the XOR cross-hair with its cursor labels, and the keyboard cursor.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "comm/configreaders.h"
#include "datastore/classify/sessions.h"
#include "intraday/zstunit.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/resimagelists.h"
#include "toolkit/storepaint.h"

namespace {

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

// The decimals an axis price is written with: none above 90000.
int PricePlaces(int decimals, double value) { return value > 90000 ? 0 : std::clamp(decimals, 0, 4); }

// Strips spaces only, from both ends. An empty or all-space text gives an empty string, which
// PaintAxis tests for to leave out the cursor label.
std::string Trimmed(const char* s) {
  std::string t(s);
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

bool BeginsAny(const char* code, std::initializer_list<const char*> prefixes) {
  for (const char* p : prefixes)
    if (std::strncmp(code, p, std::strlen(p)) == 0) return true;
  return false;
}

// The buttons are 21 pixels high, so a step of 22 leaves one pixel between neighbours.
constexpr int kButtonStep = 22;

}  // namespace

// Row 0 is the bottom button, since PaintAxis stacks them upwards. The first two colours go to the
// gradient and the third to the text. Style 1 has no case of its own and takes the scheme colours
// of the default.
AxisButtonColours GetAxisButtonColours(int row, int count, int style) {
  const bool even = row % 2 == 0;
  switch (style) {
    case 2: {
      const COLORREF c = even ? RGB(220, 240, 250) : RGB(180, 255, 255);
      return {c, c, RGB(0, 24, 82)};
    }
    case 3: {
      const COLORREF c = even ? RGB(200, 100, 0) : RGB(150, 100, 0);
      return {c, c, RGB(255, 255, 255)};
    }
    case 4: {
      // With 7 buttons count / 2 is 3, so rows 0 to 2 get the warm colours and rows 3 to 6 the
      // grey ones.
      const bool lower = row >= count / 2;
      return {lower ? RGB(192, 192, 192) : RGB(244, 199, 151), RGB(244, 227, 207),
              lower ? RGB(150, 15, 14) : RGB(96, 58, 13)};
    }
    case 5:
      return {row >= 4 ? RGB(255, 250, 242) : RGB(187, 210, 226),
              row >= 4 ? RGB(255, 240, 222) : RGB(228, 241, 255), RGB(0, 0, 0)};
    default: {
      const COLORREF c = CDrawModule::LightenColor(even ? 15 : 10, Scheme(0));
      return {c, c, Scheme(9)};
    }
  }
}

// PaintAxis asks this for the left axis. While it is true the buttons take the room under the
// price area, so the volume and lower-area labels of that axis are left out.
bool ZST_UNIT::CustomPageButtonsShown() const {
  if (SmallChart() || InCompositeView() || m_bHistoryDialog || m_lShownDay > 0 || !m_pStock)
    return false;
  // No extra page button (its label and command 2300): no setting names it, and this edition,
  // broker number 0, has none. With it the buttons would show without custom pages.
  if (g_nWebLinks <= 0 || UserSettings.CusWebPageShowInVBar) return false;
  const int type = m_pStock->nType;
  // This test comes before the g_HKVersion one, so with the setting on types 2 and 13 pass
  // whatever that flag says.
  if (UserSettings.CusPageHKUS && (type == 2 || type == 13)) return true;
  if (g_HKVersion) return type == 2;
  // The buffer is one byte longer than Code and starts zeroed, so the prefix comparison finds a
  // terminator even when the code fills its whole field.
  char code[sizeof m_pStock->Code + 1] = {};
  std::memcpy(code, m_pStock->Code, sizeof m_pStock->Code);
  const int market = m_pStock->nMarket;
  return (market == 0 || market == 1 || market == 44) &&
         !BeginsAny(code, {"880", "888", "889", "898"});
}

std::string FormatZstPercent(double percent) {
  const double a = std::fabs(percent);
  char buf[32];
  std::snprintf(buf, sizeof buf, a <= 100 ? "%6.2f%%" : a <= 1000 ? "%6.1f%%" : "%6.0f%%", a);
  return buf;
}

// ---- Axes ---------------------------------------------------------------------------------------

void ZST_UNIT::PaintAxis(CDC* dc, int xo, int yo, int kind, BOOL cursor, int at) {
  // Kind 0 is the time axis, 1 the left one, 2 the right one with percentages and 3 the right one
  // with prices. The offsets xo and yo are added to unit coordinates to reach the DC's. The cursor
  // position, at, is an x for kind 0 and a y for kind 2.
  const ZstLayout& L = m_Layout;
  const ZstAxisSessions& t = m_AxisSessions;
  const int total = std::max(1, t.total);
  const int w = L.plotRight - L.plotLeft;
  const double prev = m_Quote.fPrevClose;
  if (kind == 0) {
    if (AreaType() == 5 || AreaType() == 6) g_ZstShared.bCursorOn = cursor ? 1 : 0;
    const int offset = dc->GetTextExtent("00:00").cx;
    if (!m_bMultiDay) {
      // The interval is the tick distance in minutes. Only every second tick is labelled below, so
      // 30 gives hourly labels; small charts and long trading days get wider steps to keep the
      // texts apart.
      int interval = SmallChart() ? 60 : 30;
      if (t.total >= 960) interval *= 2;
      int position = 0;
      for (int i = 0; i < t.count; ++i) {
        const int len = t.close[i] - t.open[i];
        int count = 0;
        const int first = m_nMarket == 47 && i == 0 ? 15 : 0;
        for (int p = first; p < len; p += interval, ++count) {
          // The count restarts with each session, so the first tick of a session is labelled even
          // when the one before ended on an odd tick.
          if (count % 2) continue;
          // With a plot 480 pixels wide, 240 minutes in all and a first session of 120, minute 60
          // of the second session lands at 480 * 180 / 240 = 360 pixels.
          const int x = L.plotLeft + (int)((long long)w * (position + p) / total) + xo;
          g_DrawToolkit.TextOutF(dc, x - offset, yo + 1, Scheme(2), "%s",
                                 MinuteToHHMM(t.open[i] + p));
        }
        // Only trading minutes are added up, so the break between two sessions takes no width on
        // the axis.
        position += len;
      }
    } else {
      const int perDay = MinutesPerDay();
      for (int d = 0; d <= m_nPastDays && d < kZstDaySlots; ++d) {
        // The slot after the past days is the current day. Passing -1 makes GetDayDate skip its
        // day slots and use the shown day, the trade date or today. A date of 20240315 is written
        // as 03/15.
        const LONG date = d < m_nPastDays ? m_lDayDate[d] : GetDayDate(-1);
        if (date <= 0) continue;
        const int x = L.plotLeft + (int)((long long)w * d * perDay / total) - offset + xo;
        g_DrawToolkit.TextOutF(dc, x + offset, yo + 1, Scheme(2), "%02ld/%02ld",
                               (long)(date / 100 % 100), (long)(date % 100));
      }
    }
    // While online, the label waits for the minute line to arrive.
    if (cursor && !(IsServerOnline() && !m_bMinuteLineArrived)) {
      const CRect box(xo + at - offset - 2, yo, xo + at, yo + 18);
      // The box ends at the cursor's x and is kept in DC coordinates. PaintAxisBand reads it
      // afterwards to know which part of its bitmap to send to the window.
      m_rcAxisCursor = box;
      g_DrawToolkit.FillSolid(dc, box.left, box.top, box.right, box.bottom, Scheme(10));
      g_DrawToolkit.DrawRect(dc, box.left, box.top, box.right - 1, box.bottom - 1);
      g_DrawToolkit.TextOutF(dc, box.left + 1, box.top + 1, Scheme(9), "%s",
                             MinuteToHHMM(XToClockMinute(at)));
    }
    return;
  }
  if (kind == 1 && m_nLeftAxis == 0) {
    // No left axis: only the lower area's value line, with the latest values.
    PaintLowerInfoLine(dc, 0, TRUE);
    return;
  }
  if (kind == 1) PaintTradingIcons(dc, xo, yo);
  // Decimals of the labels.
  int d = m_nDecimals;
  // Large prices lose decimals so that they fit the axis: a four-decimal security closing at 100
  // gets three, one closing at 9500 gets one. The first matching case wins, and a security that
  // already has fewer decimals keeps them.
  if (m_bIndex || (TypeByte() == 5 && prev > 900)) d = 0;
  else if (d > 1 && prev > 9000) d = 1;
  else if (d > 3 && prev > 90) d = 3;
  const int rows = std::max(1, L.priceRows);
  const double step = m_Ranges.halfRange / rows;
  const double centre = m_dCentrePrice;
  const bool flip = g_ZstShared.bFlip != 0;
  // When this holds, the percentages are measured from the centre price and not from the previous
  // close.
  const bool openCentred = IsNoPriceLimit() && m_nCentreMode;
  // (y, price) of each labelled row: above the centre, the centre, below it.
  struct Row {
    int y;
    double price;
  };
  // With two rows, a centre of 10 and a half range of 0.4 the list is 10.4, 10.2, 10.0, 9.8. The
  // bottom edge, 9.6, gets no label because the second loop stops one short. Flipped, the signs
  // swap and the list runs 9.6, 9.8, 10.0, 10.2.
  std::vector<Row> rowsAt;
  for (int j = 0; j < rows; ++j)
    rowsAt.push_back({L.plotTop + (L.centreLine - L.plotTop) * j / rows,
                      centre + (flip ? -1 : 1) * (rows - j) * step});
  rowsAt.push_back({L.centreLine, centre});
  for (int i = 1; i < rows; ++i)
    rowsAt.push_back({L.centreLine + (L.priceBottom - L.centreLine) * i / rows,
                      centre - (flip ? -1 : 1) * i * step});
  const int leftWidth = m_nLeftAxis - 3;
  const bool pageButtons = kind == 1 && CustomPageButtonsShown();
  if (kind == 1) {
    // The click areas are emptied on each paint of the left axis, so buttons no longer drawn can't
    // be hit.
    for (CRect& r : m_ToolBarSpots) r.SetRectEmpty();
    m_ToolBarExtra.SetRectEmpty();
  }
  if (pageButtons) {
    // Stacked upwards from the plot's bottom, as many as fit below the price area.
    const int count = std::min({g_nWebLinks, kZstToolBarSpots,
                                std::max(0, (L.plotBottom - L.priceBottom) / kButtonStep)});
    // The broker style flags (styles 5, 3 and 4 in place of the default 1) belong to broker
    // editions; this one (number 0) sets none of them.
    const int style = UserSettings.CusWebPagShowColor != 0 ? UserSettings.CusWebPagShowColor : 1;
    // The count is limited by the links, the click slots and the room: 100 pixels under the price
    // area hold four buttons. With the plot's bottom at 400 the first spans 376 to 397 and the
    // second 354 to 375.
    for (int i = 0; i < count; ++i) {
      const int bottom = L.plotBottom - 3 - kButtonStep * i;
      // The click area stays in unit coordinates, while the rectangle drawn below it carries the
      // offsets of the DC.
      m_ToolBarSpots[i].SetRect(2, bottom - 21, 53, bottom);
      const CRect r(xo + 2, bottom - 21 + yo, xo + 53, bottom + yo);
      const AxisButtonColours c = GetAxisButtonColours(i, count, style);
      // One spare zero byte ends the label even if the name fills its field.
      char label[sizeof g_WebLinks[i].name + 1] = {};
      std::memcpy(label, g_WebLinks[i].name, sizeof g_WebLinks[i].name);
      CDrawModule::DrawGradientLabel(dc, &r, ToTradStr(label), c.c1, c.c2, c.text);
    }
  }
  if (kind == 1 || kind == 3) {
    const int x = kind == 1 ? xo : xo + L.plotRight + 3;
    for (const Row& r : rowsAt) {
      // Kind 3 shows rising prices upwards even when the chart is flipped: the distance from the
      // centre is made positive, then added above the centre line and taken off below it. A top
      // row holding 9.6 around a centre of 10 is written as 10.4.
      const double p = kind == 3 ? centre + (r.y < L.centreLine ? 1 : -1) *
                                                std::fabs(r.price - centre)
                                 : r.price;
      g_DrawToolkit.DrawNumberVsRef(dc, x, r.y + yo - 7, p, prev, d, kind == 1 ? leftWidth : 0);
    }
    if (kind == 1) DrawPendingMarks(dc, xo, yo);   // the user's pre-set orders at their prices
  } else {
    for (const Row& r : rowsAt) {
      const double base = openCentred ? centre : prev;
      // The base is the same for all rows, so without a positive one no percentage can be worked
      // out and the loop ends at once.
      if (base <= 0) break;
      const double pct = (r.price - base) * 100 / base;
      // The colour carries the sign, because FormatZstPercent drops it.
      g_DrawToolkit.TextOutF(dc, xo + L.plotRight + 3, r.y + yo - 7,
                             GetUpDownColor((float)pct, 0.0f, 2), "%s",
                             Trimmed(FormatZstPercent(pct).c_str()).c_str());
    }
    // The quote box ("分时图纵轴显示买卖盘行情", mark kind 14) on the right axis.
    m_HotSpots[kZstHotQuoteBox].SetRectEmpty();
    // The box's click area was emptied just before, so it stays empty whenever one of these
    // conditions keeps the box from being drawn.
    if (kind == 2 && !m_bHistoryDialog && !m_bIndex && UserSettings.IsTokenShow[13]) {
      const int width = m_rcLocal.Width() - L.plotRight;
      DrawQuoteBox(dc, xo + L.plotRight + 1, yo + L.plotTop, m_nRowHeight, width, d, &m_Quote);
      m_HotSpots[kZstHotQuoteBox].SetRect(L.plotRight, L.plotTop, L.plotRight + width,
                                          L.plotTop + 8 * m_nRowHeight + 14);
    }
  }
  // Volume labels.
  if (L.volumeBottom > L.priceBottom && !pageButtons) {
    const int vrows = std::max(1, L.volumeRows);
    const double vstep = m_Ranges.volumeMax / vrows;
    for (int i = 1; i <= vrows; ++i) {
      // Row i counts up from the bottom of the volume area. The 7 pixels lift the text so that the
      // row's line runs through it instead of along its top.
      const int y = L.volumeBottom - (L.volumeBottom - L.priceBottom) * i / vrows + yo - 7;
      double v = i * vstep;
      // With the strip shown, the left labels follow the auction's volume scale: the result equals
      // i * auctionVolMax / vrows. The test on volumeMax also guards the division.
      if (kind == 1 && L.stripShown && m_Ranges.volumeMax > 1)
        v = v * m_Ranges.auctionVolMax / m_Ranges.volumeMax;
      // For types 3 and 12 the right axis shows open interest, spread from oiMin to oiMax, while
      // the left axis keeps the volume.
      const bool oi = kind == 2 && (TypeByte() == 3 || TypeByte() == 12);
      if (oi) {
        const double ostep = (m_Ranges.oiMax - m_Ranges.oiMin) / vrows;
        // The right axis is narrower than a padded seven-wide text: labels go without the pad.
        g_DrawToolkit.TextOutF(
            dc, xo + L.plotRight + 3, y, Scheme(9), "%s",
            Trimmed(FormatVolume7((uint32_t)std::max(0.0, m_Ranges.oiMin + i * ostep))).c_str());
      } else if (kind == 1) {
        g_DrawToolkit.DrawStringRight(dc, xo, y, Scheme(18), leftWidth, FormatAmount7(v));
      } else {
        g_DrawToolkit.TextOutF(dc, xo + L.plotRight + 3, y, Scheme(18), "%s",
                               Trimmed(FormatAmount7(v)).c_str());
      }
    }
  }
  // Lower-area labels on the left axis (extended securities: areas 1 to 3 only).
  const int area = m_nStyle;
  // Areas outside 1 to 12, and area 4, get no lower labels from here.
  if (kind == 1 && !pageButtons && L.plotBottom > L.lowerTop && area >= 1 && area <= 12 && area != 4 &&
      (!m_bExtSecurity || area <= 3)) {
    const int lrows = std::max(1, L.lowerRows);
    const int span = L.plotBottom - L.lowerTop;
    const ZstAreaRanges& R = m_Ranges;
    // Row 0 would be the plot's bottom. The loops start at 1, so the lowest value is left without
    // a label and the highest sits at the area's top.
    auto rowY = [&](int i) { return L.plotBottom - span * i / lrows + yo - 7; };
    auto right = [&](int y, COLORREF c, const char* text) {
      g_DrawToolkit.DrawStringRight(dc, xo, y, c, leftWidth, text);
    };
    char text[48];
    if (area == 2) {
      const double step = (R.lowerMax - R.lowerMin) / lrows;
      for (int i = 1; i <= lrows; ++i) {
        std::snprintf(text, sizeof text, "%.2f", R.lowerMin + i * step);
        right(rowY(i), Scheme(9), text);
      }
    } else if (area == 3) {
      for (int i = 1; i <= lrows; ++i) {
        if (m_bRatioMode) {
          std::snprintf(text, sizeof text, "%.2f", i * R.ratioMax / lrows);
          right(rowY(i), Scheme(9), text);
        } else {
          // The value is held at zero or above before the cast, as converting a negative double to
          // an unsigned integer is undefined.
          right(rowY(i), Scheme(9), FormatVolume7((uint32_t)std::max(0.0, (double)i * R.countMax / lrows)));
        }
      }
    } else if (area == 1) {
      const double mx = R.windowMax, mn = R.windowMin, step = (mx - mn) / lrows;
      const tag_INDEXINFO& info = m_WindowIndex.m_Info;
      // An index with reference lines of its own gets labels at those values only, six at most.
      // Values outside the range are skipped, and so is an empty range, which would divide by
      // zero.
      if (info.nRefLineNum > 0) {
        for (int k = 0; k < std::min<int>(info.nRefLineNum, 6); ++k) {
          const double v = info.afRefLine[k];
          if (v < mn || v > mx || mx <= mn) continue;
          right(L.plotBottom - (int)(span * (v - mn) / (mx - mn)) + yo - 7, Scheme(9), FormatAmountSigned(v, 1));
        }
      } else if (mx > 0 && mn < 0 && step > 0) {
        // When the range spans zero the labels go outwards from the zero line. For -1 to 3 over 80
        // pixels and two rows, zero lies 20 above the bottom and the step of 2 is 40 pixels: +2
        // fits, -2 would fall below the area and is skipped.
        const int zero = L.plotBottom - (int)(span * (0 - mn) / (mx - mn));
        right(zero + yo - 7, Scheme(9), "0.00");
        for (int k = 1; k <= lrows; ++k) {
          const int dy = (int)(span * k * step / (mx - mn));
          if (zero - dy >= L.lowerTop) right(zero - dy + yo - 7, Scheme(9), FormatAmountSigned(k * step, 1));
          if (zero + dy <= L.plotBottom) right(zero + dy + yo - 7, Scheme(9), FormatAmountSigned(-k * step, 1));
        }
      } else {
        // These rows count down from the top, so here the minimum is labelled and the maximum is
        // not.
        for (int i = 1; i <= lrows; ++i)
          right(L.lowerTop + span * i / lrows + yo - 7, Scheme(9), FormatAmountSigned(mx - step * i, 1));
      }
    } else if (area == 5 || area == 6) {
      const double mx = area == 5 ? R.driveMax : R.gameMax, mn = area == 5 ? R.driveMin : R.gameMin;
      for (int i = 1; i <= lrows; ++i) {
        const double v = mn + (mx - mn) * i / lrows;
        right(rowY(i), GetUpDownColor((float)v, 0.0f, 2), FormatAmountSigned(v, 1));
      }
    } else {
      const double mx = area == 7 ? R.largeDirMax : area == 8 ? R.causeMax : area == 9 ? R.largeDiffMax
                      : area == 10 ? R.bidAskMax : area == 11 ? R.placeCancelMax : R.cancelSumMax;
      for (int i = 1; i <= lrows; ++i) {
        // Area 11 has its zero in the middle and grows both ways. With a maximum of 100 and four
        // rows, the labels from the bottom read 50, 0, 50, 100.
        const double v = area == 11 ? std::fabs(2 * mx * i / lrows - mx) : mx / lrows * i;
        right(rowY(i), Scheme(9), FormatVolume7((uint32_t)std::max(0.0, v)));
      }
    }
  }
  // The cursor's value on the right axis.
  if (kind == 2 && cursor) {
    std::string text;
    char buf[40] = {};
    if (at >= L.plotTop && at <= L.priceBottom && L.centreLine > L.plotTop) {
      // Turns the cursor's y back into a price: the centre line gives the centre price and the
      // plot's top a full half range away from it. The scale of the upper half is used below the
      // centre as well.
      const double span = (double)(L.centreLine - at) * m_Ranges.halfRange / (L.centreLine - L.plotTop);
      const double p = flip ? centre - span : centre + span;
      std::snprintf(buf, sizeof buf, "%9.*f", PricePlaces(d, p), p);
    } else if (at > L.priceBottom && at <= L.volumeBottom && L.volumeBottom > L.priceBottom) {
      const double v = m_Ranges.volumeMax * (L.volumeBottom - at) / (L.volumeBottom - L.priceBottom);
      std::snprintf(buf, sizeof buf, "%9.0f", v);
    } else if (at >= L.lowerTop && at <= L.plotBottom && L.plotBottom > L.lowerTop) {
      const double v = m_Ranges.lowerMin + (m_Ranges.lowerMax - m_Ranges.lowerMin) *
                                               (L.plotBottom - at) / (L.plotBottom - L.lowerTop);
      std::snprintf(buf, sizeof buf, "%.2f", v);
    }
    text = Trimmed(buf);
    // In the gaps between the areas no branch fills the buffer. No label is drawn then, and the
    // cursor box stays as empty as PaintAxisBand made it.
    if (!text.empty()) {
      const int x = xo + L.plotRight;
      m_rcAxisCursor.SetRect(x, at + yo - 16, x + m_nRightAxis, at + yo);
      g_DrawToolkit.FillSolid(dc, x, at + yo - 16, x + m_nRightAxis, at + yo, Scheme(10));
      g_DrawToolkit.DrawRect(dc, x, at + yo - 16, x + m_nRightAxis - 1, at + yo - 1);
      g_DrawToolkit.TextOutF(dc, x + 2, at + yo - 15, Scheme(9), "%s", text.c_str());
    }
  }
}

// Both click areas are emptied before the early returns, so a chart without trading keeps none
// from an earlier paint. The areas are in unit coordinates; only the images take the offsets.
void ZST_UNIT::PaintTradingIcons(CDC* dc, int xo, int yo) {
  // The order-marks switch and, while the marks are shown, the pending order, at the axis's top.
  m_HotSpots[kZstHotOrderMarks].SetRectEmpty();
  m_HotSpots[kZstHotPending].SetRectEmpty();
  if (m_nStyle >= 50 || InCompositeView() || m_bHistoryDialog || m_lShownDay > 0 || !m_pStock ||
      !CanTradeOnChart(m_pStock))
    return;
  DrawToolkitImage(dc, 11, 9, xo + 2, yo + 3);
  m_HotSpots[kZstHotOrderMarks].SetRect(2, 3, 14, 15);
  if (!UserSettings.ShowBSToken) return;
  DrawToolkitImage(dc, 11, 8, xo + 2, yo + 18);
  m_HotSpots[kZstHotPending].SetRect(2, 18, 14, 30);
}

// Paints one axis into a bitmap and copies it over, which avoids flicker. A null target means the
// view's window, where the unit's own position is added; a given DC is taken to be in unit
// coordinates. Nothing is drawn until there is a centre price.
void ZST_UNIT::PaintAxisBand(CDC* target, int kind, BOOL cursor, int at) {
  if (m_dCentrePrice < 0.0001 || kind < 0 || kind > 2) return;
  const ZstLayout& L = m_Layout;
  const int W = m_rcLocal.Width(), H = m_rcLocal.Height();
  // bw and bh size the bitmap, xo and yo are the offsets for PaintAxis, tx and ty the place copied
  // to, and cw and ch the size copied.
  int bw = 0, bh = 0, xo = 0, yo = 0, tx = 0, ty = 0, cw = 0, ch = 0;
  switch (kind) {
    case 0:   // the band under the plot: labels at plot bottom + 1
      // PaintAxis writes the time labels at yo + 1, so -1 puts them on the bitmap's first row.
      bw = W - m_nRightAxis; bh = 18; xo = 0; yo = -1;
      tx = 0; ty = L.plotBottom + 1; cw = bw; ch = 17;
      break;
    case 1:
      bw = m_nLeftAxis; bh = H - 18; tx = 0; ty = 0; cw = bw; ch = bh;
      break;
    default:   // right of the plot
      // A label drawn at plotRight + 3 lands at x = 2 in the bitmap, and copying to plotRight + 1
      // brings it back to its proper place.
      bw = m_nRightAxis; bh = H - 18; xo = -L.plotRight - 1;
      tx = L.plotRight + 1; ty = 0; cw = bw - 1; ch = bh;
      break;
  }
  if (bw <= 0 || bh <= 0) return;
  CWnd* view = GetView();
  CDC* dc = target;
  if (!dc) {
    if (!view || !view->GetSafeHwnd()) return;
    dc = view->GetDC();
    if (!dc) return;
    tx += m_rcUnit.left;
    ty += m_rcUnit.top;
  }
  CDC mem;
  CBitmap bitmap;
  if (mem.CreateCompatibleDC(dc) && bitmap.CreateCompatibleBitmap(dc, bw, bh)) {
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, bw, bh, Scheme(kSlotBack));
    mem.SetBkMode(TRANSPARENT);
    CFont* font = g_DrawToolkit.SelectFont(&mem, 1);
    CPen* pen = g_DrawToolkit.SelectPen(&mem, 0);
    // Must come before PaintAxis, which sets the box only when it draws a cursor label.
    m_rcAxisCursor.SetRectEmpty();
    PaintAxis(&mem, xo, yo, kind, cursor, at);
    if (!target && kind != 1) {
      // On the window only the label that went and the one that came are sent to the screen:
      // the rest of the band is what the chart's paint left there.
      CRect& shown = m_rcBandLabel[kind == 0 ? 0 : 1];
      const CRect band(0, 0, cw, ch);
      // The first pass puts clean axis over the old label, the second shows the new one. The
      // rectangles are copies, so clipping them to the band leaves the stored ones as they were.
      for (CRect r : {shown, m_rcAxisCursor}) {
        if (!r.IntersectRect(&r, &band)) continue;
        dc->BitBlt(tx + r.left, ty + r.top, r.Width(), r.Height(), &mem, r.left, r.top, SRCCOPY);
      }
      shown = m_rcAxisCursor;
    } else {
      dc->BitBlt(tx, ty, cw, ch, &mem, 0, 0, SRCCOPY);
    }
    // The bitmap and the borrowed pen and font are taken out of the memory DC before the local
    // objects are destroyed, as GDI requires.
    g_DrawToolkit.RestorePen(&mem, pen);
    g_DrawToolkit.RestoreFont(&mem, font);
    mem.SelectObject(old);
  }
  if (!target) view->ReleaseDC(dc);
}

// ---- Cross-hair ---------------------------------------------------------------------------------

void ZST_UNIT::XorCross(CDC* dc, int x, int y, int dx, int dy) {
  // Drawing the same cross twice with an XOR pen restores the pixels. Erasing therefore needs the
  // same coordinates, offsets and layout as the drawing.
  const ZstLayout& L = m_Layout;
  CPen pen(PS_SOLID, 1, g_DrawToolkit.GetXorPenColor());
  CPen* old = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_XORPEN);
  dc->MoveTo(x + dx, L.plotTop + dy);
  dc->LineTo(x + dx, L.volumeBottom + dy);
  // The vertical line is drawn in two pieces that leave out the strip between the volume and lower
  // areas. The horizontal line is left out when y falls inside that strip.
  if (L.plotBottom > L.lowerTop) {
    dc->MoveTo(x + dx, L.lowerTop + dy);
    dc->LineTo(x + dx, L.plotBottom + dy);
  }
  if (!(y > L.volumeBottom && y < L.lowerTop)) {
    dc->MoveTo(L.plotLeft + dx, y + dy);
    dc->LineTo(L.plotRight + dx, y + dy);
  }
  dc->SetROP2(rop);
  dc->SelectObject(old);
}

// Moves the cross-hair and everything that follows it: the minute's details, the value line and
// the labels on both axes. A null DC means the window. With the cursor off only the value line and
// the plain axes are painted.
void ZST_UNIT::DrawCrosshair(CDC* given, int x, int y, BOOL viewRelative) {
  if (viewRelative) {
    x -= m_rcUnit.left;
    y -= m_rcUnit.top;
  }
  if (m_bCursorOn) {
    CWnd* view = GetView();
    CDC* dc = given;
    if (!dc && view && view->GetSafeHwnd()) dc = view->GetDC();
    const int dx = given ? 0 : m_rcUnit.left, dy = given ? 0 : m_rcUnit.top;
    if (dc) {
      // The one drawn before goes by drawing it again, on the DC it was drawn on.
      if (m_bXorShown && m_pCrossDC == given) XorCross(dc, m_nCrossX, m_nCrossY, dx, dy);
      // The old cross is taken away first and only if it was drawn on this same DC; on another
      // surface the XOR would add a cross instead of removing one.
      XorCross(dc, x, y, dx, dy);
      if (!given) view->ReleaseDC(dc);
      m_bXorShown = 1;
      m_pCrossDC = given;
    }
    m_nCrossX = x;
    m_nCrossY = y;
    m_bLabelsShown = 1;
    PaintMinuteDetail(given, x, !given);
    PaintLowerInfoLine(given, x, FALSE);
  } else {
    PaintLowerInfoLine(given, 0, TRUE);
  }
  PaintAxisBand(given, 0, m_bCursorOn, x);
  PaintAxisBand(given, 2, m_bCursorOn, y);
  m_bCursorDrawn = 1;
}

// Undoes DrawCrosshair. With no cursor or labels showing, only the value line goes back to the
// latest values.
void ZST_UNIT::HideCrosshair(CDC* given) {
  if (!m_bCursorOn || !m_bLabelsShown) {
    PaintLowerInfoLine(given, 0, TRUE);
    return;
  }
  PaintAxisBand(given, 1, FALSE, 0);
  if (m_bXorShown && m_pCrossDC == given) {
    CWnd* view = GetView();
    CDC* dc = given;
    if (!dc && view && view->GetSafeHwnd()) dc = view->GetDC();
    if (dc) {
      const int dx = given ? 0 : m_rcUnit.left, dy = given ? 0 : m_rcUnit.top;
      XorCross(dc, m_nCrossX, m_nCrossY, dx, dy);
      if (!given) view->ReleaseDC(dc);
    }
  }
  // Cleared only after the erasing above, which needs the old position.
  m_nCrossX = m_nCrossY = 0;
  m_bLabelsShown = 0;
  m_bXorShown = 0;
  m_pCrossDC = nullptr;
  // Painting the bands without a cursor wipes the labels that were last sent to the window.
  PaintAxisBand(given, 0, FALSE, 0);
  PaintAxisBand(given, 2, FALSE, 0);
  m_bCursorDrawn = 0;
  PaintLowerInfoLine(given, 0, TRUE);
}

// The last minute the cursor may reach, counted from 1. Over the whole day the past days are added
// in front. Otherwise it counts from the first session on the axis: with 150 minutes shown and
// that open at index 120 the result is 31.
int ZST_UNIT::LastPosition() const {
  const int shown = std::clamp(m_nShownMinutes > 0 ? m_nShownMinutes : m_nMinuteCount, 0, kZstMinutes);
  if (m_bWholeDay) return shown + (m_bMultiDay ? m_nPastDays * MinutesPerDay() : 0);
  const int open = m_AxisSessions.count ? m_AxisSessions.open[0] : 0;
  return std::max(1, shown - MinuteToIndex(open, m_SessionTable) + 1);
}

// Kind 2 jumps to the first minute, 3 to the last, 0 steps back and anything else steps forward.
// The key position is a minute counted from 1, not a pixel.
void ZST_UNIT::MoveCursorByKey(int kind, int step) {
  const ZstLayout& L = m_Layout;
  if (!m_bCursorOn) {
    m_bCursorOn = 1;
    PaintCycle();
  }
  // At least 1, since std::clamp below needs its upper limit not to be under the lower one.
  const int a = std::max(1, LastPosition());
  const double ppm = L.pixelsPerMinute > 0 ? L.pixelsPerMinute : 1.0;
  const bool drawn = m_bCursorDrawn != 0;
  if (!m_bKeyPositionSet) {
    // The first key press takes over from where the cross stands: at 2 pixels a minute, 20 pixels
    // into the plot is position 11.
    m_nKeyPosition = (int)((m_nCrossX - L.plotLeft) / ppm) + 1;
    m_bKeyPositionSet = 1;
  }
  m_nKeyPosition = std::clamp(m_nKeyPosition, 1, a);
  int x = 0;
  switch (kind) {
    case 2:
      m_nKeyPosition = 1;
      x = L.plotLeft + std::max(1, (L.plotRight - L.plotLeft) / std::max(1, m_AxisSessions.total));
      break;
    case 3:
      m_nKeyPosition = a;
      x = L.plotLeft + (int)(a * ppm);
      break;
    case 0:
      // Without a drawn cursor, stepping back starts at the latest minute. Stepping past the start
      // wraps round: position 3 less 5 goes to the last minute.
      m_nKeyPosition = !drawn ? a : m_nKeyPosition - step;
      if (m_nKeyPosition <= 0) m_nKeyPosition = a;
      x = L.plotLeft + (int)(m_nKeyPosition * ppm);
      break;
    default:
      // The mirror case starts at the first minute and wraps to it: with 100 minutes, 98 plus 5
      // goes to 1.
      m_nKeyPosition = !drawn ? 1 : m_nKeyPosition + step;
      if (m_nKeyPosition > a) m_nKeyPosition = 1;
      x = L.plotLeft + (int)(m_nKeyPosition * ppm);
      break;
  }
  DrawCrosshair(nullptr, x, CursorPriceY(x), FALSE);
}
