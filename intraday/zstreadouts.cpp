// ZST_UNIT's two read-outs that follow the cross-hair: the lower area's value line in the band
// above the lower area, and the minute detail column over the left axis.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/sessions.h"
#include "intraday/zstunit.h"
#include "datastore/classify/fundflow.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/resimagelists.h"

namespace {

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

// The statistics indices whose counts are of the 0-3 % band.
bool IsBandCountIndex(const char* code) {
  for (const char* c : {"880005", "880015", "880025", "880035"})
    if (std::strcmp(code, c) == 0) return true;
  return false;
}

// Draws onto a small picture of w x h and copies cw x ch of it to (tx, ty) of the target (the view's
// window when dc is null, then moved by the unit's position).
class Readout {
 public:
  // Any failure leaves m_ok false, and Get then returns null. The window flag is set as soon as
  // GetDC is called, so the destructor returns the DC even when the picture could not be made.
  Readout(ZST_UNIT* unit, CDC* dc, int w, int h, int font) : m_unit(unit), m_target(dc) {
    m_view = unit->GetView();
    if (!m_target) {
      if (!m_view || !m_view->GetSafeHwnd()) return;
      m_target = m_view->GetDC();
      m_window = true;
      if (!m_target) return;
    }
    // The bitmap is made compatible with the target, because a fresh memory DC holds a monochrome
    // one and would yield a picture without colours.
    if (!m_mem.CreateCompatibleDC(m_target) || !m_bitmap.CreateCompatibleBitmap(m_target, w, h)) return;
    m_old = m_mem.SelectObject(&m_bitmap);
    m_mem.FillSolidRect(0, 0, w, h, Scheme(kSlotBack));
    m_mem.SetBkMode(TRANSPARENT);
    m_font = g_DrawToolkit.SelectFont(&m_mem, font);
    m_pen = g_DrawToolkit.SelectPen(&m_mem, 0);
    m_ok = true;
  }
  ~Readout() {
    if (m_ok) {
      g_DrawToolkit.RestorePen(&m_mem, m_pen);
      g_DrawToolkit.RestoreFont(&m_mem, m_font);
      // The old bitmap has to go back before the members are destroyed, since GDI does not delete
      // a bitmap that is still selected into a DC.
      m_mem.SelectObject(m_old);
    }
    if (m_window && m_target) m_view->ReleaseDC(m_target);
  }
  CDC* Get() { return m_ok ? &m_mem : nullptr; }
  void CopyTo(int x, int y, int w, int h) {
    if (!m_ok) return;
    // Callers pass unit coordinates. They are shifted only for the window's own DC; a DC handed in
    // is used as it stands.
    if (m_window) {
      x += m_unit->GetRect().left;
      y += m_unit->GetRect().top;
    }
    m_target->BitBlt(x, y, w, h, &m_mem, 0, 0, SRCCOPY);
  }

 private:
  ZST_UNIT* m_unit;
  CDC* m_target;
  CWnd* m_view = nullptr;
  bool m_window = false, m_ok = false;
  CDC m_mem;
  CBitmap m_bitmap;
  CBitmap* m_old = nullptr;
  CFont* m_font = nullptr;
  CPen* m_pen = nullptr;
};

}  // namespace

// Sets the hot spots first, then writes the values for one minute into an off-screen picture, adds
// the buttons and copies the result to the band. With latest set, x no longer chooses the minute.
void ZST_UNIT::PaintLowerInfoLine(CDC* dc, int x, BOOL latest) {
  const ZstLayout& L = m_Layout;
  const int area = m_nStyle;
  // Cleared before the early returns, so these two buttons do not stay clickable when the band or
  // the area has changed.
  m_HotSpots[kZstHotLowerHelp].SetRectEmpty();
  m_HotSpots[kZstHotDisplayMode].SetRectEmpty();
  // The band exists only when the layout has left exactly 20 pixels between the volume area and
  // the lower area.
  if (!(L.lowerTop == L.volumeBottom + 20 && L.plotBottom >= L.lowerTop)) return;
  const int bw = L.plotRight - L.plotLeft;
  if (bw < 10 || m_rcLocal.Height() <= 19 || m_dCentrePrice < 0.0001) return;
  // The band's buttons' hot spots (unit coordinates), kept whether or not the band can be drawn.
  if (area != 0 && area != 4) {
    auto band = [&](int l, int r) {
      return CRect(L.plotLeft + l, L.volumeBottom + 2, L.plotLeft + r, L.volumeBottom + 17);
    };
    // With plotLeft 60 and a width of 600 the close button spans 643 to 659 and the mode switch
    // 579 to 643. The drawing offsets at the end of the method have to change together with these.
    m_HotSpots[kZstHotCloseLower] = band(bw - 17, bw - 1);
    if (area == 3) m_HotSpots[kZstHotDisplayMode] = band(bw - 17 - 64, bw - 17);
    if (area >= 5 && area <= 12) m_HotSpots[kZstHotLowerHelp] = band(bw - 49, bw - 19);
  }
  Readout out(this, dc, bw, 20, 1);
  CDC* m = out.Get();
  if (!m) return;
  // Reached only with a usable picture, so a failed paint keeps the texts of the last one.
  m_LowerTexts.clear();
  int tx = 1, n = 0;
  const int gapFirst = area == 5 ? 9 : 13, gapNext = area == 5 ? 8 : 12;
  auto put = [&](COLORREF colour, const char* text) {
    m_LowerTexts.emplace_back(text);
    // The text is passed through "%s" because some labels contain a percent sign, which would
    // otherwise be read as a format. m_LowerTexts keeps the text as it was before ToTradStr.
    const CSize e = g_DrawToolkit.TextOutF(m, tx, 1, colour, "%s", ToTradStr(text));
    tx += e.cx + (n++ == 0 ? gapFirst : gapNext);
  };
  static const int kColours[] = {12, 13, 14, 15, 16};
  auto colour = [&](int k) { return Scheme(kColours[std::min(k, 4)]); };
  // True when x lies in the past days' part of the plot: 2 days of 240 minutes out of 720 on a 720
  // pixel plot end at plotLeft + 480. Apart from area 1, the branches below read today's arrays
  // and so are skipped there.
  const bool earlier = m_bMultiDay && x < L.plotLeft + m_nPastDays * MinutesPerDay() * bw /
                                                          std::max(1, m_AxisSessions.total);
  const int shown = std::clamp(m_nShownMinutes > 0 ? m_nShownMinutes : m_nMinuteCount, 0, kZstMinutes);
  int i = MinuteToIndex(XToClockMinute(x), m_SessionTable) - 1;
  if (latest) {
    if (area == 2 || area == 3) i = m_nMinuteCount - 1;
    else if (area >= 5 && area <= 9) i = std::min<int>(m_nL2Count, shown) - 1;
    else if (area >= 10 && area <= 12) i = std::min<int>(m_nAuxCount, shown) - 1;
    // With no data yet the count minus 1 is -1, so the first record is used.
    i = std::max(i, 0);
  }
  i = std::clamp(i, 0, kZstMinutes - 1);
  char buf[96];
  if (area == 1) {
    // The formula, its parameters and its values at the bar under the cursor (the drawer's
    // slots), the last bar without a cursor.
    if (latest) m_WindowIndex.m_nCursor = -1;
    else m_WindowIndex.XToIndex(x);
    // The cursor has to be set just before this call, as the title shows the values at that bar.
    // This area does not go through put.
    tx = m_WindowIndex.DrawTitle(m, tx, 1, m_nDecimals);
  } else if (!earlier && area == 2) {
    // One series serves three read-outs: implied volatility for options, a long-short figure for
    // indices and the volume ratio for other securities.
    const float v = m_VolRatio[(size_t)i];
    if (m_bArbitrage && m_nOverlays == 0) {
      put(Scheme(9), "请叠加相应的套利比对品种");
    } else if (IsOption()) {
      std::snprintf(buf, sizeof buf, "隐含波动率:%.2f", v);
      put(Scheme(9), buf);
    } else if (m_bIndex) {
      std::snprintf(buf, sizeof buf, "多空:%.2f", v);
      put(GetUpDownColor(v, 0.0f, 2), buf);
    } else {
      std::snprintf(buf, sizeof buf, "量比:%.2f", v);
      put(Scheme(9), buf);
    }
  } else if (!earlier && area == 3) {
    const ZstMinuteRec r = m_Minutes[(size_t)i];
    const bool band = m_pStock && IsBandCountIndex(m_pStock->Code);
    // For an index the two volume fields hold numbers of rising and falling stocks, otherwise bid
    // and ask volumes.
    std::snprintf(buf, sizeof buf, m_bIndex ? (band ? "涨0-3%%家:%d" : "涨家:%d") : "委买:%d", (int)r.dwBuyVol);
    put(colour(0), buf);
    std::snprintf(buf, sizeof buf, m_bIndex ? (band ? "跌0-3%%家:%d" : "跌家:%d") : "委卖:%d", (int)r.dwSellVol);
    put(colour(1), buf);
  } else if (!earlier && area >= 5 && area <= 9 && i < m_nL2Count) {
    const L2FlowStat* f = &m_L2[(size_t)i];
    auto F = [&](int k) { return GetFundFlowValue(f, k); };
    auto signedText = [&](const char* label, double v, COLORREF c) {
      std::snprintf(buf, sizeof buf, "%s%s", label, FormatAmountSigned(v, 1));
      put(c, buf);
    };
    if (area == 5) {
      signedText("累计净流入:", F(40) - F(41), colour(0));
      signedText("累计大宗净流入:", F(44) + F(42) - F(43) - F(45), colour(1));
      signedText("累计非大宗净流入:", F(48) + F(46) - F(47) - F(49), Scheme(15));
      if (i > 0) {
        const L2FlowStat* p = &m_L2[(size_t)i - 1];
        // The flow figures are running totals, so a minute's own flow is the difference from the
        // record before: 350000 after 320000 gives 30000. Differences under 10000 are shown as 0,
        // and the first minute has no such text.
        double d = (F(40) - F(41)) - (GetFundFlowValue(p, 40) - GetFundFlowValue(p, 41));
        if (std::fabs(d) < 10000) d = 0;
        signedText("分钟内净流入:", d, Scheme(9));
      }
    } else if (area == 6) {
      signedText("净流入:", F(40) - F(41), colour(0));
      signedText("超大单:", F(42) - F(43), colour(1));
      signedText("大单:", F(44) - F(45), colour(2));
      signedText("中单:", F(46) - F(47), colour(3));
      signedText("小单:", F(48) - F(49), colour(4));
    } else {
      const int a = area == 7 ? 30 : area == 8 ? 0 : 12;
      const char* what = area == 7 ? "累计大单量" : area == 8 ? "总单数" : "大单总单数";
      // Areas 7 and 9 add two size classes starting at field 30 or 12, area 8 takes fields 0 and 1
      // alone. CalcAreaRanges scales these areas by the same sums.
      const double b = area == 8 ? F(0) : F(a) + F(a + 2);
      const double s = area == 8 ? F(1) : F(a + 1) + F(a + 3);
      std::snprintf(buf, sizeof buf, "买入%s:%.0f", what, b);
      put(colour(0), buf);
      std::snprintf(buf, sizeof buf, "卖出%s:%.0f", what, s);
      put(colour(1), buf);
    }
  } else if (!earlier && area >= 10 && area <= 12 && !m_bIndex && i < m_nAuxCount) {
    const AuxSeriesRec r = m_AuxA[(size_t)i];
    if (area == 10) {
      std::snprintf(buf, sizeof buf, "委买总量:%d", (int)r.dwBidTotal);
      put(colour(0), buf);
      std::snprintf(buf, sizeof buf, "委卖总量:%d", (int)r.dwAskTotal);
      put(colour(1), buf);
      const double price = m_Minutes[(size_t)i].fPrice;
      const double up = r.fAskAvgPrice - price, down = price - r.fBidAvgPrice;
      // Both average prices must lie on their own side of the price, or the ratio would divide by
      // zero or change sign. Price 10.00, asks of 2000 at 10.10 and bids of 3000 at 9.95 give
      // 20000 / 60000 = 0.33.
      if (up > 0.0001 && down > 0.0001 && r.dwBidTotal / down > 0.0001) {
        std::snprintf(buf, sizeof buf, "压强比:%.2f", (r.dwAskTotal / up) / (r.dwBidTotal / down));
        put(Scheme(14), buf);
      }
    } else if (area == 11) {
      std::snprintf(buf, sizeof buf, "买方委托增量:%.0f", r.fBuyOrderAdd);
      put(Scheme(12), buf);
      std::snprintf(buf, sizeof buf, "买方委托撤单:%.0f", r.fBuyCancel);
      put(Scheme(3), buf);
      std::snprintf(buf, sizeof buf, "卖方委托增量:%.0f", r.fSellOrderAdd);
      put(Scheme(13), buf);
      std::snprintf(buf, sizeof buf, "卖方委托撤单:%.0f", r.fSellCancel);
      put(Scheme(4), buf);
    } else {
      double buy = 0, sell = 0;
      // The records hold single minutes, so the total is added up from the open to the chosen
      // minute.
      for (int k = 0; k <= i; ++k) {
        const AuxSeriesRec a = m_AuxA[(size_t)k];
        buy += a.fBuyCancel;
        sell += a.fSellCancel;
      }
      std::snprintf(buf, sizeof buf, "买方累计有效撤单:%.0f", buy);
      put(colour(0), buf);
      std::snprintf(buf, sizeof buf, "卖方累计有效撤单:%.0f", sell);
      put(colour(1), buf);
    }
  }
  // The band's buttons (unit coordinates kept for the mouse).
  if (area != 0 && area != 4) {
    // Drawn after the texts, so the buttons stay visible when a long line runs under them.
    DrawToolkitImage(m, 3, 15, bw - 17, 2);
    if (area == 3)
      g_DrawToolkit.TextOutF(m, bw - 17 - 64, 2, Scheme(9), "%s",
                             ToTradStr(m_bRatioMode ? "切换为普通" : "切换为比值"));
    if (area >= 5 && area <= 12) DrawToolkitImage(m, 5, 3, bw - 49, 2);
  }
  out.CopyTo(L.plotLeft + 1, L.volumeBottom + 1, bw - 2, 18);
}

// Chooses the day and minute under x, then stacks label and value rows from the top down in an
// off-screen picture as wide as the left axis.
void ZST_UNIT::PaintMinuteDetail(CDC* dc, int x, BOOL viewRelative) {
  const ZstLayout& L = m_Layout;
  (void)viewRelative;
  // While the server is online nothing is drawn before the minute line has arrived; offline the
  // data at hand is used.
  if (m_dCentrePrice < 0.0001 || (IsServerOnline() && !m_bMinuteLineArrived)) return;
  const int cw = m_nLeftAxis, chMax = m_rcLocal.Height() - 18;
  if (cw <= 0 || chMax <= 0) return;
  Readout out(this, dc, cw, chMax, 3);
  CDC* m = out.Get();
  if (!m) return;
  m_DetailRows.clear();
  // Decimals by the size of the first minute's figures.
  int d = m_nDecimals;
  // Taking the first minute, not the one under the cursor, keeps the number of decimals steady
  // while the cursor moves. 12500 with two decimals drops to one, and 350 with four drops to
  // three.
  const double big = std::max(+m_Minutes[0].fPrice, +m_Minutes[0].fAvgPrice);
  if (big >= 100000) d = 0;
  else if (d > 1 && big >= 10000) d = 1;
  else if (d > 3 && big >= 100) d = 3;
  // The minute under x: today's, or an earlier day's in a multi-day chart.
  const ZstMinuteRec* line = m_Minutes.data();
  double prev = m_Quote.fPrevClose;
  LONG date = GetDayDate(-1);
  if (m_bMultiDay && !m_DayBuf.empty()) {
    const int w = std::max(1, L.plotRight - L.plotLeft);
    const int perDay = MinutesPerDay();
    // Maps the pixel to a day: 500 pixels into a 720 pixel plot of 720 minutes, at 240 a day,
    // gives slot 2. With two past days that is today, so the defaults above stay.
    const int slot = (int)((long long)(x - L.plotLeft) * std::max(1, m_AxisSessions.total) /
                           ((long long)perDay * w));
    if (slot >= 0 && slot < m_nPastDays) {
      const int s = std::min(slot, m_nPastDays - 1);
      // Past days lie one after another in m_DayBuf, kZstMinutes records apart however many
      // minutes a day really has.
      line = m_DayBuf.data() + (size_t)s * kZstMinutes;
      // An earlier day is compared with its own previous close, so its change and colours match
      // that day.
      prev = m_fDayPrevClose[s];
      date = m_lDayDate[s];
    }
  }
  const int index = std::clamp(MinuteToIndex(XToClockMinute(x), m_SessionTable) - 1, 0, kZstMinutes - 1);
  const ZstMinuteRec r = line[index];
  const int rowH = g_DrawToolkit.GetFontHeight(3) + 2;
  int y = 2;
  // A label on its row and its value right-aligned on the row under it: the column is as narrow
  // as the left axis.
  auto label = [&](const char* text) {
    m_DetailRows.emplace_back(text);
    g_DrawToolkit.TextOutF(m, 2, y, Scheme(9), "%s", ToTradStr(text));
    y += rowH;
  };
  auto value = [&](COLORREF c, const char* text) {
    // The value joins the entry its label has just added, so label must be called first; back() on
    // an empty list is undefined. On screen the pair takes two rows.
    m_DetailRows.back() += std::string(" ") + text;
    g_DrawToolkit.DrawStringRight(m, 0, y, c, cw - 2, text);
    y += rowH;
  };
  // Formats the number twice, once as text for m_DetailRows and once on the picture against ref. A
  // ref of 0 suits differences such as the change or the premium.
  auto number = [&](double v, double ref, int decimals) {
    char text[48];
    CDrawToolkit::FormatNumber(text, sizeof text, v, decimals, 0);
    m_DetailRows.back() += std::string(" ") + text;
    g_DrawToolkit.DrawNumberVsRef(m, 0, y, v, ref, decimals, cw - 2);
    y += rowH;
  };
  char buf[64];
  if (m_bMultiDay) {
    label("日期");
    // The date is a decimal number ending in month and day: one that ends in 0315 shows as 03/15.
    std::snprintf(buf, sizeof buf, "%02ld/%02ld", (long)(date / 100 % 100), (long)(date % 100));
    value(Scheme(5), buf);
  }
  label("时间");
  value(Scheme(5), MinuteToHHMM(r.nMinute));
  label("价位");
  number(r.fPrice, prev, d);
  label(m_bIndex && !UserSettings.ZsShowAverage ? "不加权" : "均价");
  number(r.fAvgPrice, prev, d);
  // Without a price the change is 0, not minus the previous close.
  const double change = r.fPrice > 0.0001f ? r.fPrice - prev : 0;
  label("涨跌");
  number(change, 0, m_nDecimals);
  label("涨幅");
  if (r.fPrice > 0.0001f && prev > 0.0001) {
    std::snprintf(buf, sizeof buf, "%.2f%%", change * 100 / prev);
    value(GetUpDownColor((float)change, 0.0f, 2), buf);
  } else {
    // The value row stays empty but keeps its height, so the rows below do not jump as the cursor
    // moves.
    y += rowH;
  }
  label(m_bIndex ? "成交额" : "成交量");
  value(Scheme(18), FormatVolume7(r.dwVolume));
  if (TypeByte() == 3 || TypeByte() == 12) {
    label("持仓量");
    // A negative float may not be converted to an unsigned type, hence the floor at 0.
    value(Scheme(18), FormatVolume7((uint32_t)std::max(0.0f, r.fExtra)));
  } else if (!m_bIndex && TypeByte() != 5) {
    label("成交额");
    const double unit = m_bExtSecurity || !m_pStock ? 1.0 : m_pStock->fVolUnit;
    // The amount is an estimate from the minute's last price: a unit of 100, a volume of 50 and a
    // price of 10.00 give 50000.
    value(Scheme(18), FormatAmount6(unit * r.dwVolume * r.fPrice));
  }
  // The IOPV of funds with its premium, or the net value.
  const bool priced = r.fPrice > 0.0001f && r.fExtra > 0.0001f;
  if (m_bIopv) {
    label("IOPV");
    if (priced) number(r.fExtra, prev, d);
    else y += rowH;
    label("溢折价");
    if (priced) number(r.fPrice - r.fExtra, 0, d);
    else y += rowH;
    label("溢折率");
    if (priced) {
      const double premium = (r.fPrice - r.fExtra) * 100 / r.fExtra;
      std::snprintf(buf, sizeof buf, "%.2f%%", premium);
      value(GetUpDownColor((float)premium, 0.0f, 2), buf);
    } else {
      y += rowH;
    }
  } else if (m_bNavSeries) {
    label("时净值");
    // The net value is shown with four decimals whatever the chart itself uses.
    if (r.fExtra > 0.0001f) number(r.fExtra, prev, 4);
    else y += rowH;
  }
  // Rows beyond the available height are cut off, and the frame closes round the part in use, so
  // the chart below a short column stays untouched.
  const int used = std::min(y, chMax);
  g_DrawToolkit.DrawRect(m, 0, 0, cw - 1, used - 1);
  out.CopyTo(0, 0, cw, used);
}
