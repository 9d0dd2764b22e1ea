// ZST_UNIT's title line: the name, the chart's mode, legends, lower-area name, axis mode, overlay
// quotes, the trading items and the small charts' price block, with the title buttons' hot spots.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/util/tradstr.h"
#include "app/util/urlencode.h"
#include "datastore/classify/names.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "intraday/zsthelpers.h"
#include "intraday/zstunit.h"
#include "options/contracts/optionchain.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/resimagelists.h"

// Paints the title from left to right: PaintTitle keeps a running x, and its put lambda draws each
// text, records it and moves x on. Styles below 50 outside composite views first get buttons at
// the right end, chosen by StatButtonApplies and PaintPageButton; styles from 50 up jump to a
// short price block. Button rectangles go into m_HotSpots as the buttons are drawn, so both come
// from the same numbers. The account, position and order warnings depend on CanTradeOnChart, which
// asks the callback below and answers FALSE while none is set.
ZstChartTradeState g_pfnChartTradeState = nullptr;

BOOL CanTradeOnChart(const StockInfo* s) {
  if (!s || s->nMarket > 1) return FALSE;
  // Bit 0 of the callback's answer decides alone: 3 gives TRUE, 2 gives FALSE.
  return g_pfnChartTradeState && (g_pfnChartTradeState(s) & 1) ? TRUE : FALSE;
}

std::string ZstSectorPageUrl(const char* host, const char* name) {
  // Encoded once and used twice, as the page's query name and as the window title parameter; a
  // null name or host becomes an empty string.
  const std::string n = UrlEncode(name ? name : "");
  return std::string(host ? host : "") + "/site/f11/zs_bkhy.html?name=" + n +
         "&flag=1&ispc=1&qelmyietitle=" + n + "&qelmyiewidth=1020&qelmyieheight=700";
}

namespace {

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

// The Level-2 lower areas' names, types 5 to 12.
const char* const kLevel2Names[] = {"资金驱动力", "资金博弈", "大单动向", "涨跌动因",
                                    "大单差分",   "总买总卖", "净挂净撤", "撤单累计"};

}  // namespace

bool ZST_UNIT::StatButtonApplies() const {
  const StockInfo* s = m_pStock;
  if (!s || m_bIndex || m_nMarket == 76) return false;
  const int cls = GetStockClass(s->nMarket, s->Code);
  // Classes 2 to 5 and 13 to 16 have no button, whatever the type byte tested below says.
  if ((cls >= 2 && cls <= 5) || (cls >= 13 && cls <= 16)) return false;
  const int type = TypeByte();
  if (m_bNoIntraday) return false;
  return type != 4 && type != 5 && type != 11 && type != 13;
}

// The first matching branch wins, and a market whose page address is empty falls through to the
// later tests. The stock must not be null, which PaintTitle checks before calling. The slot is a
// copy, so moving it here leaves the caller's rectangle alone.
void ZST_UNIT::PaintPageButton(CDC* dc, CRect slot) {
  const StockInfo* s = m_pStock;
  // One button in the slot, its left edge moved by `wider` for a longer label.
  auto button = [&](int spot, int wider, const char* label, int colour) {
    CRect r = slot;
    r.left -= wider;
    m_HotSpots[spot] = r;
    CDrawModule::DrawGradientLabel(dc, &r, ToTradStr(label), Scheme(kSlotBack), Scheme(kSlotBack),
                                   Scheme(colour));
  };
  const int market = s->nMarket;
  if (((market == 35 || market == 36) && g_LCF10Url[0]) || (market == 45 && g_OTCF10Url[0]) ||
      (market == 63 && g_QWF10Url[0])) {
    button(kZstHotBasicData, 20, "基本资料", 3);
  } else if (TypeByte() == 2 && !g_HKF10Url[0] && g_HKF11Url[0]) {
    button(kZstHotBasicData, 5, "图文F10", 3);
  } else if (m_bGradedFund && g_ZstShared.bGradedFundPages) {
    // The branches that use kZstHotPage share one hot spot, so m_nPageButton records which page it
    // stands for: 1, 2 or 0.
    m_nPageButton = 1;
    button(kZstHotPage, 16, "分级基金", 3);
  } else if (m_bWarrantAnalysis) {
    m_nPageButton = 2;
    button(kZstHotPage, 16, "权证分析", 3);
  } else if (g_QelCloudAddress_Calc[0] && std::strncmp(s->Code, "880", 3) == 0) {
    m_nPageButton = 0;
    button(kZstHotPage, 16, "板块详解", 3);
  } else if (m_bArbitrage) {
    if (m_nOverlays > 0) {
      button(kZstHotOverlays, 0, "删除叠加", 9);
      // The lambda holds the slot by reference, so this shift puts the next button 55 pixels to
      // the left of the delete button.
      slot.OffsetRect(-55, 0);
    }
    button(kZstHotArbitrage, 0, "套利设置", 9);
  } else if (g_HasQQMarket && (TypeByte() == 12 || IsOptionUnderlying(s))) {
    button(kZstHotOptionBoard, 26, "期权报价版面", 9);
  }
}

const char* const kZstTooManyOrdersText = "委托数太多,自动关闭图标";
const char* const kZstManyOrdersText = "委托数过多,建议关闭图标";

void ZST_UNIT::PaintTitle(CDC* dc) {
  const ZstLayout& L = m_Layout;
  const int W = m_rcLocal.Width();
  const int area = m_nStyle;
  const StockInfo* s = m_pStock;
  // Cleared before the stock test, so a chart without a stock keeps no items from an earlier
  // paint.
  m_TitleItems.clear();
  if (!s) return;
  int x = L.stripLeft + 2;
  const int y = 2;
  m_TitleItems.clear();
  // Texts of the program are GB and shown converted; names are held as shown.
  auto put = [&](COLORREF colour, int gap, const char* text, bool shown = false) {
    // The text is recorded as passed in, before conversion. It is drawn through "%s" because
    // labels such as "10%坐标" contain a percent sign that would otherwise be read as a format.
    m_TitleItems.emplace_back(text);
    const CSize e = g_DrawToolkit.TextOutF(dc, x, y, colour, "%s", shown ? text : ToTradStr(text));
    x += e.cx + gap;
  };
  // Shared by the formatted items; snprintf cuts longer text to fit.
  char buf[160];
  // The title buttons of full charts: 统计, and the page button of a sector index.
  if (area < 50 && !InCompositeView()) {
    // The toggle rectangle is just measured here, as the anchor for the buttons to its left. With
    // plotRight 600 it spans 584 to 600, the statistics button 549 to 585 and the page slot 494 to
    // 550; without the statistics button the page slot is 529 to 585.
    const CRect toggle(L.plotRight - 16, 0, L.plotRight, 18);
    CRect slot(toggle.left - 55, 2, toggle.right - 15, toggle.bottom);
    if (StatButtonApplies()) {
      const CRect stat(toggle.left - 35, 2, toggle.right - 15, toggle.bottom);
      m_HotSpots[kZstHotStat] = stat;
      CDrawModule::DrawGradientLabel(dc, &stat, ToTradStr("统计"), Scheme(kSlotBack),
                                     Scheme(kSlotBack), Scheme(9));
      slot = CRect(stat.left - 55, stat.top, stat.right - 35, stat.bottom);
    }
    if (!m_bHistoryDialog) PaintPageButton(dc, slot);
  }
  // 1. Name, or code and name.
  if (area < 51 && !m_bMultiSecurity) {
    // Style 50 shows the code just when its user setting is on. Markets 4 to 7, composite views,
    // the history dialog and a host that already shows the quote get the name alone.
    const bool withCode = (area != 50 || UserSettings.BlockColorInZXTFXT) &&
                          !(m_nMarket >= 4 && m_nMarket <= 7) && !InCompositeView() &&
                          !m_bHistoryDialog && !HostQuoteInfoShown();
    if (withCode)
      std::snprintf(buf, sizeof buf, "%s %s ", s->Code, s->Name);
    else
      std::snprintf(buf, sizeof buf, "%s ", s->Name);
    put(Scheme(9), 6, buf, true);
  } else if (area == 51 || area == 52) {
    std::snprintf(buf, sizeof buf, "%s ", s->Name);
    put(Scheme(9), 8, buf, true);
  }
  // 2, 3. The single session, the flipped axis.
  if (!m_bWholeDay && m_AxisSessions.count > 0) {
    // The axis can hold several sessions, but the label takes its times from the first.
    put(Scheme(9), 0, "区段");
    std::snprintf(buf, sizeof buf, "%s--", MinuteToHHMM(m_AxisSessions.open[0]));
    put(Scheme(9), 0, buf);
    std::snprintf(buf, sizeof buf, "%s  ", MinuteToHHMM(m_AxisSessions.close[0]));
    put(Scheme(9), 2, buf);
  }
  if (g_ZstShared.bFlip) put(Scheme(2), 4, "翻转");
  // C++ forbids a goto past an initialised local of the same scope, so locals between here and the
  // label must stay inside their own blocks.
  if (area >= 50) goto small;
  // 4. Suspension of a Hong Kong stock.
  if (TypeByte() == 2 && (m_Quote.wFlags & 0x8000)) put(Scheme(3), 4, "停牌中...");
  // 5. The chart's mode.
  if (m_bMultiDay) {
    // The day is held as a yyyymmdd number: 20240315 gives 03/15, and with 4 past days the label
    // counts 5, since the shown day is added.
    if (m_lShownDay > 0)
      std::snprintf(buf, sizeof buf, "%02ld/%02ld最近%d日分时", (long)(m_lShownDay / 100 % 100),
                    (long)(m_lShownDay % 100), m_nPastDays + 1);
    else
      std::snprintf(buf, sizeof buf, "最近%d日分时", m_nPastDays + 1);
    put(Scheme(12), 4, buf);
  } else if (!InCompositeView()) {
    if (m_lShownDay > 0)
      std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld 分时", (long)(m_lShownDay / 10000),
                    (long)(m_lShownDay / 100 % 100), (long)(m_lShownDay % 100));
    else
      std::snprintf(buf, sizeof buf, "分时");
    put(Scheme(12), 4, buf);
  }
  // 6 to 12 while more than 200 pixels are left before the right axis.
  if (GetRemainingWidth(x, W) > 200) {
    const int group = m_bHistoryDialog ? kZstGroupMainHis : kZstGroupMain;
    if (m_bMainIndicator) put(Scheme(12), 4, m_szZbName[group][GetNameSetIndex()]);
    if (!InCompositeView() && m_Ranges.averageLine && !m_bMainIndicator) put(Scheme(13), 4, "均线");
    if (m_bIopv) put(Scheme(14), 4, "IOPV");
    if (!InCompositeView()) {
      const bool thousands = m_bAmountThousands != 0;
      // Three puts with no gap between the first two give one word in three colours. The thousands
      // unit takes precedence over the index's ten-thousands unit.
      if (UserSettings.DiffVolColor) {
        put(Scheme(3), 0, "成");
        put(Scheme(6), 0, "交");
        put(Scheme(5), 4, m_bIndex || thousands ? (thousands ? "额(千)" : "额(万)") : "量");
      } else if (TypeByte() != 3 && TypeByte() != 12) {
        put(Scheme(18), 4, thousands ? "成交额(千)" : m_bIndex ? "成交额(万)" : "成交量");
      }
    }
    const char* lower = nullptr;
    // The empty string for an arbitrage chart suppresses the label, as null does for areas without
    // a name.
    if (area == 2) lower = m_bArbitrage ? "" : m_bIndex ? "多空" : "量比";
    else if (area == 3) lower = m_bIndex ? "涨跌率" : "买卖力道";
    else if (area == 4 && !m_bExtSecurity) lower = "竞价图";
    else if (area >= 5 && area <= 12) lower = kLevel2Names[area - 5];
    if (lower && *lower) put(Scheme(9), 4, lower);
    if (m_Ranges.absoluteOverlay && m_nOverlays > 0) put(Scheme(9), 4, "绝对叠加");
    if (UserSettings.ZSTAxis == 1) put(Scheme(2), 4, "10%坐标");
    else if (UserSettings.ZSTAxis == 2 && m_lShownDay <= 0) put(Scheme(2), 4, "满占坐标");
  }
  // Today's overlaid securities with their quotes.
  if (m_lShownDay <= 0) {
    for (int k = 0; k < m_nOverlays && k < kZstMaxOverlays; ++k) {
      const StockInfo* o = m_pOverlay[k];
      // Skips empty slots, the chart's own security and items without room. A skipped item leaves
      // x unchanged, so once the room is too small the rest are skipped too.
      if (!o || o == s || GetRemainingWidth(x, W) <= 130) continue;
      const CurrQuote q = m_OverlayQuote[k];
      // Both prices must be present, which also keeps the division below from a zero previous
      // close. A close of 10 and a price of 10.5 show 5.00%; otherwise the name stands alone.
      if (q.fPrevClose > 0.0001f && q.fNow > 0.0001f) {
        const int places = o->nDecimals == 3 ? 3 : o->nDecimals == 1 ? 1 : o->nDecimals >= 4 ? 4 : 2;
        std::snprintf(buf, sizeof buf, "[%s %.*f %.2f%%]", o->Name, places, q.fNow,
                      (q.fNow - q.fPrevClose) * 100 / q.fPrevClose);
      } else {
        std::snprintf(buf, sizeof buf, "[%s]", o->Name);
      }
      // The pen follows the overlay's slot, not its place in the title, so a skipped overlay does
      // not shift the colours of the others.
      put(g_DrawToolkit.GetPenColor(30 + k), 4, buf, true);
    }
  }
  // After the items: the axis-centre switch and the trading items.
  if (IsNoPriceLimit() && m_lShownDay <= 0 && UserSettings.ZSTAxis != 2) {
    // The hot spot and the advance of x are both 20 pixels, so the next item starts where this one
    // ends.
    m_HotSpots[kZstHotCentre].SetRect(x, 4, x + 20, 18);
    DrawToolkitImage(dc, 10, 2, x + 4, 4);
    x += 20;
  }
  if (m_lShownDay <= 0 && (m_fUpperBreak > 0.0001f || m_fLowerBreak > 0.0001f)) {
    m_HotSpots[kZstHotAlert].SetRect(x, 4, x + 20, 18);
    DrawToolkitImage(dc, 10, UserSettings.TjWarnSwitch ? 1 : 3, x + 4, 4);
    x += 20;
  }
  if (!InCompositeView() && !m_bHistoryDialog && m_lShownDay <= 0 && m_nSlot == 0 &&
      GetRemainingWidth(x, W) > 200 && CanTradeOnChart(s)) {
    // The account of the order marks and the security's position.
    if (m_szTradeAccount[0] && UserSettings.ShowBSToken) {
      put(Scheme(9), 0, "当前帐户 ");
      put(Scheme(18), 4, m_szTradeAccount);
    }
    if (!m_bIndex && UserSettings.ShowBSToken) {
      put(Scheme(9), 0, "持仓 ");
      std::snprintf(buf, sizeof buf, "%d", m_nHeldQuantity);
      put(Scheme(18), 4, buf);
    }
    const int marks = (int)m_Orders.size();
    if (marks == 3000) {
      put(Scheme(3), 4, kZstTooManyOrdersText);
      // This changes the user setting itself. The account and position above are already drawn in
      // this pass and disappear from the next paint, while this warning stays as long as the count
      // is 3000.
      UserSettings.ShowBSToken = 0;
    } else if (marks > 500 && UserSettings.ShowBSToken) {
      put(Scheme(3), 4, kZstManyOrdersText);
    }
  }
  // Keeps full charts from running on into the small charts' price block.
  return;

small:
  // Small charts and composite views: the last price and its change.
  if (m_dCentrePrice < 0.0001 || UserSettings.ZstNoAxis || GetRemainingWidth(x, W) <= 40) return;
  {
    const CurrQuote& q = m_Quote;
    // Before the first price of the day the previous close stands in, and the change below is then
    // 0, shown as 0.00%.
    const double last = q.fNow > 0.0001f ? q.fNow : q.fPrevClose;
    CSize e = g_DrawToolkit.DrawNumberVsRef(dc, x, y, last, q.fPrevClose, m_nDecimals, 0);
    x += e.cx + 4;
    // The percentage divides by the previous close, so the block ends here without one.
    if (GetRemainingWidth(x, W) < 36 || q.fPrevClose <= 0.0001f) return;
    const double change = q.fNow > 0.0001f ? q.fNow - q.fPrevClose : 0;
    std::snprintf(buf, sizeof buf, "%.2f%%", change * 100 / q.fPrevClose);
    put(GetUpDownColor((float)change, 0.0f, 2), 4, buf);
    if (q.fNow > 0.0001f && GetRemainingWidth(x, W) >= 41) {
      const char* arrow = change > 0.0001 ? "▲" : change < -0.0001 ? "▼" : "  ";
      put(Scheme(change > 0.0001 ? 3 : change < -0.0001 ? 6 : 5), 0, arrow);
      CSize c = g_DrawToolkit.DrawNumberVsRef(dc, x, y, change, 0, m_nDecimals, 0);
      x += c.cx + 4;
    }
  }
}
