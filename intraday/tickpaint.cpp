// TICK_UNIT's painting: the tick page (column groups side by side under a title line) and the
// compact panel (one column), the rows of every kind of security, and the trade-nature rule.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/globalstate.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/fundflow.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "intraday/fundflowsummary.h"
#include "intraday/tickunit.h"
#include "intraday/zstshared.h"
#include "login/userrights.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Turns the tick records that TICK_UNIT holds into rows of time, price, volume and further columns
// that depend on the security. Draw picks the layout and paints the headings, DrawRows decides
// which ticks fit, and DrawRow paints one tick, given the minute of the row above it. Draw and
// DrawRow both take their offsets from ColumnsOf, so headings and figures line up only while both
// pass it the same width. Painting also leaves state for the other methods: the page size and
// first row used by paging, and the rectangles tested by the tooltip and the click.
constexpr COLORREF kGrey = RGB(128, 128, 128);

// The column metrics of a base width W, with or without the trade-nature columns.
struct TickColumns {
  // A plain letter is an offset from the left edge of the column group, and the same letter with w
  // is the width of that column's box. N and Nw stay 0 without natures, so code that uses them has
  // to test HasTradeNature first.
  int rowHeight, P, Pw, V, Vw, C, Cw, N, Nw;
};
// Divides W into elevenths with natures and ninths without, in integer arithmetic. W = 200 without
// natures gives P 48, Pw 66, V 108, Vw 71, C 174 and Cw 22. With natures the boxes overlap: at the
// same W the price box runs from 48 to 98 while the volume box starts at 76.
TickColumns ColumnsOf(int W, bool natures) {
  if (natures)
    return {19, 2 * W / 11 + 12, 2 * W / 11 + 14, 4 * W / 11 + 4, 3 * W / 11, 6 * W / 11 + 3, 3 * W / 11,
            8 * W / 11, 3 * W / 11};
  return {18, 2 * W / 9 + 4, 3 * W / 9, 5 * W / 9 - 3, 3 * W / 9 + 5, 8 * W / 9 - 3, W / 9, 0, 0};
}

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

}  // namespace

// Compares the volume with the open-interest change. A change equal to the volume means both sides
// opened, its negative means both closed, and otherwise the sign of the change and the side class
// pick the text. Volume 10, change 4 and nSide 10000 give class 1 and a positive change, hence 空开.
// The two equality tests must stay ahead of the sign tests, which would otherwise swallow their
// cases.
const char* GetTradeNature(BOOL bothSides, const TickRec& tick) {
  long long v = tick.dwVolume, d = tick.lExtra;
  if (bothSides) {
    v *= 2;
    d *= 2;
  }
  // The side class sits in the ten-thousands of nSide, and DrawRow reads a second from the
  // remainder: 10045 is class 1 at second 45.
  const int s = tick.nSide / 10000;
  const char* text;
  if (v == d) text = "双开";
  else if (v + d == 0) text = "双平";
  else if (d == 0) text = s == 0 ? "多换" : s == 1 ? "空换" : "换手";
  else if (d > 0) text = s == 0 ? "多开" : s == 1 ? "空开" : "开仓";
  else text = s == 0 ? "空平" : s == 1 ? "多平" : "平仓";
  return ToTradStr(text);
}

void TICK_UNIT::Draw(CDC* dc) {
  const int width = m_rcLocal.Width(), height = m_rcLocal.Height();
  if (!dc || height < 20) return;
  // Both rectangles are filled again only if their picture is drawn in this pass, so the tooltip
  // and the click do not answer where nothing is shown any more.
  m_rcFundFlow = RECT{};
  m_rcHkIcon = RECT{};
  const bool natures = HasTradeNature();
  const bool panel = m_nStyle == kTickPanelStyle;
  // A setting of 0 or less counts as 200, and 600 is cut to 480. DrawRow repeats this expression,
  // and the two must change together.
  const int sideWidth = std::clamp(UserSettings.FixedWidth > 0 ? UserSettings.FixedWidth : 200, 200, 480);
  const int W = panel ? width : sideWidth;
  const TickColumns col = ColumnsOf(W, natures);
  const bool index = m_bIndex && m_pStock && m_pStock->nMarket < 2;
  const COLORREF text = Scheme(9);
  // m_Ticks holds spare slots and is non-empty before any tick has been read, so the shown count
  // is tested as well. The headings are painted even when this is false.
  bool rowsAllowed = !m_Ticks.empty() && m_nShownCount >= 1 && m_pStock;
  // Delayed Hong Kong quotes: no rows in the page, four at most in the panel.
  const DsMarketInfo* market = m_bHkStock && m_pStock && m_pStock->nMarket >= 2 ? GetExtMarketInfo(m_pStock->nMarket)
                                                                              : nullptr;
  const bool delayedHk = market && market->nTimeOffset >= 1;
  if (!panel) {
    // A width of 800 with W = 200 gives 800 / 209 = 3 groups of 799 / 3 = 266 pixels. One group
    // remains even if the page is narrower than W.
    const int groups = std::max(width / (W + 9), 1);
    const int gw = (width - 1) / groups;
    int y = 3;
    // Layout family 1 gets neither title nor headings, only the separators, and its rows start at
    // y = 3 instead of 52.
    if (m_nLayoutFamily != 1) {
      char code[32] = {}, name[64] = {};
      GetStockCodeText(code, sizeof code, m_pStock);
      GetStockName(name, sizeof name, m_pStock);
      const std::string what = ToTradStr("分时成交明细");
      const CSize title =
          g_DrawToolkit.TextOutAlignF(dc, 18, 3, Scheme(7), 0, "%6s %8s %s", code, name, what.c_str());
      g_DrawToolkit.TextOutAlignF(dc, (int)title.cx + 42, 3, text, 0, "%s",
                                  ToTradStr("  Up/PageUp:上翻 Down/PageDown:下翻"));
      CPen* op = g_DrawToolkit.SelectPen(dc, 0);
      dc->MoveTo(0, 26);
      dc->LineTo(groups * gw, 26);
      dc->MoveTo(groups * gw, 0);
      dc->LineTo(groups * gw, height);
      for (int g = 0; g < groups; ++g) {
        const int gx = g * gw;
        g_DrawToolkit.TextOutAlignF(dc, gx + 5, 28, text, 0, "%s", ToTradStr("时间"));
        g_DrawToolkit.TextOutAlignF(dc, gx + col.P - 5, 28, text, col.Pw, "%s", ToTradStr("价格"));
        g_DrawToolkit.TextOutAlignF(dc, gx + col.V, 28, text, col.Vw, "%s",
                                    ToTradStr(index || m_nClassCode == 5 ? "成交" : "现量"));
        if (natures) {
          g_DrawToolkit.TextOutAlignF(dc, gx + col.C, 28, text, col.Cw, "%s", ToTradStr("增仓"));
          g_DrawToolkit.TextOutAlignF(dc, gx + col.N + 5, 28, text, col.Nw, "%s", ToTradStr("性质"));
        }
        dc->MoveTo((g + 1) * gw, 26);
        dc->LineTo((g + 1) * gw, height);
      }
      dc->MoveTo(0, 48);
      dc->LineTo(groups * gw, 48);
      g_DrawToolkit.RestorePen(dc, op);
      y = 52;
    } else {
      CPen* op = g_DrawToolkit.SelectPen(dc, 0);
      for (int k = 1; k <= groups; ++k) {
        dc->MoveTo(k * gw, 1);
        dc->LineTo(k * gw, height);
      }
      g_DrawToolkit.RestorePen(dc, op);
    }
    if (!rowsAllowed || delayedHk) return;
    // Only whole rows count: a height of 400 with y = 52 and rows of 18 pixels gives 348 / 18 =
    // 19.
    const int rows = std::max((height - y) / col.rowHeight, 0);
    DrawRows(dc, 0, W, y, col.rowHeight, rows, groups, gw, false);
    return;
  }
  // The compact panel: the fund-flow summary above the rows.
  int y = 1;
  int rows = (height - 1) / col.rowHeight;
  // A result of 0 means no summary was drawn and the rows keep their place; any other value is the
  // y where they may begin, so the row count is taken again.
  if (const int top = DrawFundFlow(dc, W)) {
    y = top;
    rows = std::max((height - y) / col.rowHeight, 0);
  }
  if (natures) {
    CFont* of = g_DrawToolkit.SelectFont(dc, 4);
    g_DrawToolkit.TextOutAlignF(dc, 5, y, text, 0, "%s", ToTradStr("时间"));
    g_DrawToolkit.TextOutAlignF(dc, col.P - 9, y, text, col.Pw, "%s", ToTradStr("价格"));
    g_DrawToolkit.TextOutAlignF(dc, col.V + 3, y, text, col.Vw, "%s", ToTradStr("现量"));
    g_DrawToolkit.TextOutAlignF(dc, col.C, y, text, col.Cw, "%s", ToTradStr("增仓"));
    g_DrawToolkit.TextOutAlignF(dc, col.N, y, text, col.Nw, "%s", ToTradStr("性质"));
    g_DrawToolkit.RestoreFont(dc, of);
    // The heading line takes 18 pixels. In a very short panel the count can turn negative here,
    // which is why it is raised to 0 in the call of DrawRows.
    rows = (height - y - 18) / col.rowHeight;
    y += 18;
  }
  if (delayedHk) rows = std::min(rows, 4);
  if (!rowsAllowed) return;
  DrawRows(dc, 0, W, y, col.rowHeight, std::max(rows, 0), 1, width, true);
}

int TICK_UNIT::DrawFundFlow(CDC* dc, int W) {
  // Today's Level-2 figures of a home-market security, not in the history-day dialog.
  if (!UserSettings.HQShowZJLX || !HasL2Quote() || m_nParam1 == 1 || !IsToday() || !m_pStock ||
      m_pStock->nMarket > 1 || !g_pHqDataMgr)
    return 0;
  // Refreshing m_Quote does not touch the m_dLastVolume, m_nLastVolume and m_fLastPrice baselines,
  // so painting between two pushes does not hide a trade from OnQuotePushed.
  ReadSnapshot(&m_Quote);
  L2FlowStat flow{};
  if (!g_pHqDataMgr->GetL2Stat(m_pStock, nullptr, &flow)) return 0;
  const StockStatInfo* stat = g_pHqDataMgr->GetStatInfoInMarket(m_pStock->nMarket, m_pStock->nRow);
  // With the text summary, without the user right or before the multi-day figures are loaded, the
  // user's choice of days is replaced by 0.
  const bool multi = !g_bFundFlowTextSummary && g_UserRight.bFundFlowDays && g_bMultiDayFlowLoaded;
  const FundFlowFigures f =
      ComputeFundFlowFigures(m_pStock, flow, stat, m_Quote, multi ? UserSettings.Day_Choice : 0);
  FundFlowLook look;
  look.text = g_bFundFlowTextSummary != 0;
  look.index = m_bIndex && m_pStock->nMarket < 2;
  look.bars = g_bFundFlowBars != 0;
  return DrawFundFlowSummary(dc, W, f, look, &m_rcFundFlow);
}

// Works backwards from m_nLastRow: last row 99 with 2 groups of 19 rows makes a page of 38 and a
// first row of 62. Rows fill a group from top to bottom before the next group starts. With rows =
// 0 the first row lies past the last one, so the loop paints nothing.
void TICK_UNIT::DrawRows(CDC* dc, int x0, int width, int y, int rowHeight, int rows, int groups,
                         int groupWidth, bool panel) {
  (void)width;
  m_nPageRows = rows * groups;
  m_nFirstRow = std::max(0, m_nLastRow - m_nPageRows + 1);
  m_nFirstPainted = -1;
  const int top = y;
  int g = 0, row = 0, previous = -1;
  // m_nShownCount hides the ticks after the cursor while the list is frozen, and m_nTickCount
  // keeps the index out of the spare slots.
  const int last = std::min(m_nLastRow, std::min(m_nShownCount, m_nTickCount) - 1);
  for (int i = m_nFirstRow; i <= last && g < groups; ++i) {
    const TickRec& t = m_Ticks[(size_t)i];
    // LoadTicks drops such records, but older pages and pushed ticks are stored unfiltered. A
    // skipped record takes no row, so the page can end early.
    if (IsInvalidTick(t)) continue;
    if (m_nFirstPainted < 0) m_nFirstPainted = i;
    DrawRow(dc, t, x0 + g * groupWidth, top + row * rowHeight, rowHeight, groupWidth, panel, previous);
    previous = t.nMinute;
    if (++row >= rows) {
      row = 0;
      ++g;
      // The top row of a group has no row above it, so it prints its full time and gets no dotted
      // line.
      previous = -1;
    }
  }
}

void TICK_UNIT::DrawRow(CDC* dc, const TickRec& t, int x, int y, int rowHeight, int groupWidth,
                        bool panel, int previousMinute) {
  const bool natures = HasTradeNature();
  const int sideWidth = std::clamp(UserSettings.FixedWidth > 0 ? UserSettings.FixedWidth : 200, 200, 480);
  const TickColumns col = ColumnsOf(panel ? m_rcLocal.Width() : sideWidth, natures);
  const bool index = m_bIndex && m_pStock && m_pStock->nMarket < 2;
  const bool home = m_pStock && m_pStock->nMarket < 2;
  const COLORREF text = Scheme(9);
  // Room for the count column.
  int s1 = 0, s2 = 0;
  const bool special = home && std::strncmp(m_pStock->Code, "150", 3) == 0 && m_pStock->nMarket == 0;
  const bool hkRights = m_bHkStock && std::strchr(g_szRightLetters, 'H') != nullptr;
  if (home && IsToday() && !index && !m_bListedFund && !special &&
      (t.lExtra > 0 || m_pStock->nMarket == 0 || IsLevel2Mode())) {
    s1 = panel ? 20 : 16;
    s2 = panel ? 10 : 8;
  } else if (hkRights) {
    s1 = panel ? 18 : 16;
    s2 = panel ? 6 : 8;
  }
  // Hong Kong ticks: a trade-type letter in byte 14, the side in byte 15.
  const char hkType = m_bHkStock ? (char)(t.nSide & 0xFF) : 0;
  const int hkSide = m_bHkStock ? (BYTE)(t.nSide >> 8) : -1;
  // The row is recognised by its address, so t must refer to the element in m_Ticks and not to a
  // copy. DrawRows sets m_nFirstPainted before it calls here.
  if (hkRights && m_nFirstPainted >= 0 && &t == &m_Ticks[(size_t)m_nFirstPainted]) {
    m_rcHkIcon = panel ? RECT{35, y, 53, y + rowHeight} : RECT{38, y, 48, y + rowHeight};
    DrawGlobalImage(kSmallImageList, kSmallImageHelp, dc->GetSafeHdc(), m_rcHkIcon.left,
                    m_rcHkIcon.top);
  }
  // The side class and the trade's second of securities with open interest.
  const bool oi = IsOpenInterest() || (m_pStock && m_pStock->nMarket == 76);
  const int sideClass = oi ? t.nSide / 10000 : t.nSide;
  int second = -1;
  // oi implies a non-null m_pStock, since IsOpenInterest returns false without one, so the market
  // can be read unchecked.
  if (oi && (m_nClassCode == 12 || m_nClassCode == 3 || m_pStock->nMarket == 76) && m_bExtSecurity) {
    second = t.nSide % 10000;
    s1 = std::max(s1 - 8, 0);
  }
  // Time.
  const bool sameMinute = UserSettings.MinuteDotLine && previousMinute >= 0 && previousMinute == t.nMinute;
  // The dotted line separates two minutes and lies one pixel above the row that opens the new one.
  if (UserSettings.MinuteDotLine && previousMinute >= 0 && previousMinute != t.nMinute)
    g_DrawToolkit.DrawDotLine(dc, x, y - 1, x + (panel ? m_rcLocal.Width() : groupWidth), y - 1, Scheme(1), 3);
  if (sameMinute) {
    if (second >= 0 && second <= 59) g_DrawToolkit.TextOutAlignF(dc, x + 3, y, text, 56, "%02d", second);
  } else if (second >= 0 && second <= 59) {
    // Minutes may run past midnight: 1500 / 60 is 25, and the remainder by 24 prints it as 01:00.
    g_DrawToolkit.TextOutAlignF(dc, x + 3, y, text, 0, "%02d:%02d:%02d", (t.nMinute / 60) % 24, t.nMinute % 60,
                                second);
  } else {
    g_DrawToolkit.TextOutAlignF(dc, x + 3, y, text, 0, "%02d:%02d", (t.nMinute / 60) % 24, t.nMinute % 60);
  }
  // Price against the day's previous close.
  const double price = IntToPrice(m_pStock, t.lPrice);
  // For a listed fund lExtra is a reference value in thousandths: 1234 stands for 1.234 and prints
  // as /234, followed by + or - when the price is higher or lower. The margin of 0.0001 keeps
  // floating-point noise from marking equal values as different.
  if (m_bListedFund && t.lExtra >= 1) {
    const CSize w = g_DrawToolkit.DrawNumberVsRef(dc, x + col.P + 4, y, price, m_Quote.fPrevClose, m_nDecimals, 0);
    const int ref = (int)(t.lExtra % 1000);
    const double fund = t.lExtra / 1000.0;
    const int fx = x + col.P + (int)w.cx + 5;
    if (price > fund + 0.0001) g_DrawToolkit.TextOutAlignF(dc, fx, y, Scheme(3), 0, "/%03d +", ref);
    else if (price < fund - 0.0001) g_DrawToolkit.TextOutAlignF(dc, fx, y, Scheme(6), 0, "/%03d -", ref);
    else g_DrawToolkit.TextOutAlignF(dc, fx, y, text, 0, "/%03d", ref);
  } else {
    g_DrawToolkit.DrawNumberVsRef(dc, x + col.P - s1, y, price, m_Quote.fPrevClose, m_nDecimals, col.Pw);
  }
  // Volume.
  if (index) {
    // An index tick stores traded amount in units of ten thousand, as OnQuotePushed computes it,
    // so it is scaled back before formatting.
    g_DrawToolkit.TextOutAlignF(dc, x + col.V, y, Scheme(18), panel ? 4 * m_rcLocal.Width() / 9 : col.Vw, "%s",
                                FormatAmount6(t.dwVolume * 10000.0));
  } else if (UserSettings.ShowBS || natures) {
    // Here the side has its own mark or column, which frees the volume's colour to point out big
    // trades. In the last branch below the colour is the only sign of the side.
    const COLORREF c = IsBigTrade(t.dwVolume, m_pStock, &m_Quote, (float)price) ? g_DrawToolkit.GetSchemeColor(10)
                                                                               : Scheme(18);
    if (m_bHkStock) {
      if (hkType >= 'A' && hkType <= 'Z') {
        CRect r(x + col.V - s1 + 10, y, x + col.V + col.Vw, y + rowHeight);
        g_DrawToolkit.DrawTextF(dc, &r, text, "%c", hkType);
      }
      g_DrawToolkit.TextOutAlignF(dc, x + col.V - (panel ? 0 : s2) - s1, y, c, col.Vw, "%s", FormatVolume7(t.dwVolume));
    } else {
      g_DrawToolkit.TextOutAlignF(dc, x + col.V - s2 - s1, y, c, col.Vw, "%s", FormatVolume7(t.dwVolume));
    }
  } else {
    const COLORREF c = sideClass == 0 ? Scheme(3) : sideClass == 1 ? Scheme(6) : Scheme(18);
    g_DrawToolkit.TextOutAlignF(dc, x + col.Cw / 2 + col.V - s2 - s1, y, c, col.Vw, "%s", FormatVolume7(t.dwVolume));
  }
  // The buy/sell mark.
  if (UserSettings.ShowBS && !index && !natures && !(m_pStock && m_pStock->nMarket == 76) && m_bHkStock) {
    if (hkSide == 0) g_DrawToolkit.TextOutAlignF(dc, x + col.C - s2 - s1, y, Scheme(3), col.Cw, "B");
    else if (hkSide == 1) g_DrawToolkit.TextOutAlignF(dc, x + col.C - s2 - s1, y, Scheme(6), col.Cw, "S");
  } else if (UserSettings.ShowBS && !index && !natures && !(m_pStock && m_pStock->nMarket == 76)) {
    if (sideClass == 0) g_DrawToolkit.TextOutAlignF(dc, x + col.C - s2 - s1, y, Scheme(3), col.Cw, "B");
    else if (sideClass == 1) g_DrawToolkit.TextOutAlignF(dc, x + col.C - s2 - s1, y, Scheme(6), col.Cw, "S");
  }
  // The number of deals.
  if (s1 >= 1 && m_bHkStock) {
    // The passive side's broker seat: the seller's for a buy, the buyer's for a sell.
    if (t.lExtra > 0 && (hkSide == 0 || hkSide == 1)) {
      // lExtra 0x12340567 holds 0x1234 = 4660 in the high half and 0x0567 = 1383 in the low half;
      // a buy prints 4660 and a sell 1383. The colour is likewise that of the opposite side.
      // TipTextAt splits the value by the same rule.
      const int seat = hkSide == 0 ? (int)((DWORD)t.lExtra >> 16) : (int)(t.lExtra & 0xFFFF);
      CFont* of = g_DrawToolkit.SelectFont(dc, 6);
      g_DrawToolkit.TextOutAlignF(dc, panel ? x + col.C : x + col.C + 10, y + 2, Scheme(hkSide == 0 ? 6 : 3),
                                  panel ? col.Cw + 2 : col.Cw, "%04d", seat);
      g_DrawToolkit.RestoreFont(dc, of);
    }
  } else if (s1 >= 1) {
    // Home ticks built from a push carry no deal count, so they show dashes until the list is
    // loaded again.
    const bool shown = t.lExtra >= 1 && t.lExtra <= 9999;
    const int cx = panel ? x + col.C : x + col.C + 10;
    const int cw = panel ? col.Cw + 2 : col.Cw;
    if (shown) g_DrawToolkit.TextOutAlignF(dc, cx, y, kGrey, cw, "%2d", (int)t.lExtra);
    else g_DrawToolkit.TextOutAlignF(dc, cx, y, kGrey, cw, "--  ");
  }
  // The open-interest change and the trade nature.
  if (natures) {
    const COLORREF c = sideClass == 0 ? Scheme(3) : sideClass == 1 ? Scheme(6) : text;
    g_DrawToolkit.TextOutAlignF(dc, x + col.C, y, c, col.Cw, "%d", (int)t.lExtra);
    CFont* of = g_DrawToolkit.SelectFont(dc, 4);
    g_DrawToolkit.TextOutAlignF(dc, x + (panel ? col.N : col.N + 5), y + 1, c, col.Nw, "%s",
                                GetTradeNature(BothSides() ? TRUE : FALSE, t));
    g_DrawToolkit.RestoreFont(dc, of);
  }
  (void)rowHeight;
}
