// ZST_UNIT's hover texts and context menus: the tips and hand cursor of the hot spots, the
// layout corner's menu and the right button's menus of menu 455.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/funchelp.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "formula/formulaglue.h"
#include "intraday/zstunit.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/tipctrl.h"
#include "trade/handover.h"
#include "trade/trademenu.h"
#include "toolkit/newmenu.h"
#include "datastore/classify/stockclass.h"
#include "login/accountkinds.h"
#include "app/editions.h"

namespace {

constexpr int kChartMenu = 455;
constexpr int kSubChart = 7, kSubComposite = 11, kSubToday = 22, kSubHistory = 23;
constexpr int kSubIndicatorWindow = 30, kSubCoordinates = 31;
constexpr UINT kCmdMarketReview = 9277;
constexpr UINT kCmdIndexListFirst = 35401;

// The hot spots' tips in the order they are tested; an empty text shows the hand cursor only.
struct SpotTip {
  int spot;
  const char* text;
};
constexpr SpotTip kSpotTips[] = {
    {kZstHotQuoteInfo, "显隐行情信息(Ctrl+L)"},
    {kZstHotCentre, "点击切换分时图中轴方式(昨收盘/今开盘)"},
    {kZstHotAlert, nullptr},   // formatted with the alert's prices
    {kZstHotPending, "设置预埋单"},
    {kZstHotOrderMarks, "显隐盘面下单各类标记"},
    {kZstHotStat, "点击进行分时区间统计(Ctrl+W)"},
    {kZstHotBasicData, "点击查看基本资料"},
    {kZstHotPage, "点击进入概念板块详解"},
    {kZstHotOverlays, "点击删除叠加品种"},
    {kZstHotArbitrage, "点击设置套利参数"},
    {kZstHotOptionBoard, "点击打开期权报价版面"},
    {kZstHotCloseLower, "关闭子窗口"},
    {kZstHotLowerHelp, ""},
    {kZstHotDisplayMode, "切换显示方式,普通方式/比值方式"},
    {kZstHotLayout, "点击进行界面操作"},
    {kZstHotQuoteBox, "双击此处关闭买卖盘行情"},
};

constexpr const char* kAuctionTip =
    "开盘竞价图,\r\n价格折线为匹配价,成交量下部柱线为匹配量,上部倒挂柱线为未匹配量,\r\n"
    "如果未匹配量在买一侧,显示红色,反之则绿色";
constexpr const char* kEnterAnalysisTip = "双击此处可进入分析图";
constexpr const char* kEnlargeTip = "双击此处可放大此分时图";

// The items the indicator window's menu gets outside the history dialog, at positions 1 to 3.
constexpr struct {
  UINT id;
  const char* text;
} kIndicatorItems[] = {
    {33062, "指标用法注释\tAlt+R"}, {33043, "调整指标参数\tAlt+T"}, {33255, "修改指标公式\tAlt+S"}};

}  // namespace

// ---- Hover --------------------------------------------------------------------------------------

namespace {
constexpr int kTitleSize = 156, kTextAt = 18, kTextEnd = 108, kMaxShown = 8;
}  // namespace

bool ZST_UNIT::MineMarksShown() const {
  return m_bDecoration && UserSettings.IsTokenShow[1] && m_nMarks > 0 && m_nMineTitles > 0 &&
         m_MineTitles.size() >= (size_t)m_nMineTitles * kTitleSize;
}

std::string ZST_UNIT::MineTitlesText(const MineMark& mark) const {
  std::string tip;
  const int last = std::min<int>(mark.firstTitle + mark.count, m_nMineTitles);
  for (int j = std::max<int>(mark.firstTitle, 0), shown = 0; j < last; ++j, ++shown) {
    if (shown == kMaxShown) {
      tip += "\r\n........";
      break;
    }
    // Bounded by its field: a full title has no NUL before the kind word.
    const char* text = reinterpret_cast<const char*>(m_MineTitles.data()) + (size_t)j * kTitleSize + kTextAt;
    if (shown) tip += "\r\n";
    tip.append(text, strnlen(text, kTextEnd - kTextAt));
  }
  return tip;
}

std::string ZST_UNIT::MineTipAt(CPoint p) const {
  // The marks come from the information library's titles (ReadMineTitles); the stacking option
  // moves kinds 20 to 24 down 6 pixels, 25 to 29 18 and 30, 31 30.
  const ZstLayout& L = m_Layout;
  auto drop = [](int kind) {
    if (!g_ZstShared.bStackMines || kind < 20 || kind > 31) return 0;
    return kind <= 24 ? 6 : kind <= 29 ? 18 : 30;
  };
  if (!MineMarksShown()) return "";
  for (int k = 0; k < m_nMarks; ++k) {
    const MineMark& mark = m_Marks[k];
    if (mark.minute < m_SessionTable.sTime[0][0]) continue;
    int x = MinuteToPlotX(mark.minute, -1);
    if (x == L.plotRight) x = L.plotRight - 8;
    const int top = L.plotTop + 2 + drop(mark.kind);
    if (!CRect(x, top, x + 14, top + 18).PtInRect(p)) continue;
    return "实时信息地雷(双击标记进入查看)\n" + MineTitlesText(mark);
  }
  return "";
}

void ZST_UNIT::SelectMineMark(bool next) {
  if (!MineMarksShown() || !m_bWholeDay) return;
  const int n = m_nMarks;
  if (next) m_nSelectedMark = m_nSelectedMark < 0 || m_nSelectedMark >= n - 1 ? 0 : m_nSelectedMark + 1;
  else m_nSelectedMark = m_nSelectedMark <= 0 || m_nSelectedMark >= n ? n - 1 : m_nSelectedMark - 1;
  SyncCursor();
}

void ZST_UNIT::SyncCursor() {
  CWnd* view = GetView();
  if (!view || !view->GetSafeHwnd()) return;
  const ZstLayout& L = m_Layout;
  CPoint park(L.plotLeft, 20);
  view->ClientToScreen(&park);
  POINT at{};
  ::GetCursorPos(&at);
  if (at.x != park.x || at.y != park.y) {
    // The pointer is parked first; the next key shows the mark.
    ::SetCursorPos(park.x, park.y);
    SetMarkTipText("");
    m_nSelectedMark = -1;
    return;
  }
  if (m_nSelectedMark < 0 || m_nSelectedMark >= m_nMarks) return;
  if (!m_bCursorOn) {
    m_bCursorOn = 1;
    PaintCycle();
  }
  const MineMark& mark = m_Marks[m_nSelectedMark];
  if (mark.minute < m_SessionTable.sTime[0][0]) return;
  const int x = MinuteToPlotX(mark.minute, -1);
  DrawCrosshair(nullptr, x + 3 < L.plotRight ? x + 3 : L.plotRight - 5, L.centreLine, FALSE);
  ::SetCursorPos(park.x, park.y);
  SetMarkTipText(MineTitlesText(mark));
}

namespace {

// Shows `text` (GB, empty hides) in the tooltip `tip` over the view, made on first use.
void ShowViewTip(CWnd* view, CTipCtrl*& tip, std::string& shown, const std::string& text) {
  if (!tip && view && view->GetSafeHwnd()) {
    tip = new CTipCtrl;
    if (!tip->CreateFor(view)) {
      delete tip;
      tip = nullptr;
    }
  }
  if (text == shown) return;
  shown = text;
  if (tip && view && view->GetSafeHwnd()) tip->UpdateText(view, text.empty() ? "" : ToTradStr(text.c_str()));
}

}  // namespace

void ZST_UNIT::SetTipText(const std::string& text) { ShowViewTip(GetView(), m_pTip, m_TipText, text); }

void ZST_UNIT::SetMarkTipText(const std::string& text) {
  ShowViewTip(GetView(), m_pMarkTip, m_MarkTipText, text);
}

UINT ZST_UNIT::ToolBarCommandAt(CPoint p) const {
  for (int i = 0; i < kZstToolBarSpots; ++i)
    if (m_ToolBarSpots[i].PtInRect(p)) return kZstCmdToolBarFirst + (UINT)i;
  return m_ToolBarExtra.PtInRect(p) ? kZstCmdToolBarExtra : 0;
}

void ZST_UNIT::UpdateHover(CPoint p) {
  const ZstLayout& L = m_Layout;
  std::string text, mark;
  bool hand = false, found = false;
  for (const SpotTip& t : kSpotTips) {
    // The tool-bar spots come before the statistics button, as the clicks test them; no tip.
    if (t.spot == kZstHotStat && ToolBarCommandAt(p)) {
      found = hand = true;
      break;
    }
    if (!m_HotSpots[t.spot].PtInRect(p)) continue;
    if (t.spot == kZstHotLowerHelp && !(m_nStyle >= 5 && m_nStyle <= 12)) continue;
    if (t.spot == kZstHotCloseLower && m_nStyle == 0) continue;
    if (t.spot == kZstHotLayout && m_nStyle >= 50) continue;
    found = hand = true;
    if (t.spot == kZstHotPage && m_nPageButton == 1) {
      text = "点击进入分级基金分析界面";
    } else if (t.spot == kZstHotPage && m_nPageButton == 2) {
      text = "点击进入港股权证分析界面(快捷键:QZ)";
    } else if (t.text) {
      text = t.text;
    } else {
      char buf[320];
      const double lower = m_fLowerBreak > 0.0001f ? m_fLowerBreak : 0.0;
      const double upper = m_fUpperBreak > 0.0001f ? m_fUpperBreak : 0.0;
      std::snprintf(buf, sizeof buf,
                    "%s 条件预警\r\n下破价:%.3f 上破价:%.3f 涨跌幅预警:%.2f%%\r\n\r\n"
                    "点击重新设置该品种的预警条件",
                    m_pStock ? m_pStock->Name : "", lower, upper, m_Ranges.changeAlert / 100.0);
      text = buf;
    }
    break;
  }
  if (!found) {
    // The chart's marks (information mines, then the trading marks) have a tooltip of their own.
    mark = MineTipAt(p);
    if (mark.empty()) mark = OrderMarkTip(p);
    if (!mark.empty()) {
      // Shown in the marks' tooltip below.
    } else if (L.stripShown && p.x >= L.stripLeft && p.x < L.plotLeft && p.y > L.priceBottom &&
               p.y <= L.volumeBottom) {
      text = kAuctionTip;
    } else if (p.x > L.plotRight && p.y > L.plotTop && p.y < L.plotBottom && !m_bHistoryDialog) {
      text = InCompositeView() ? kEnlargeTip : kEnterAnalysisTip;
    } else if (InPlot(p.x, p.y) && (LineOrderAt(p) >= 0 || m_UpperLineRect.PtInRect(p) ||
                                    m_LowerLineRect.PtInRect(p))) {
      hand = true;   // a line order or an alert line can be dragged
    }
  }
  SetTipText(text);
  SetMarkTipText(mark);
  CWnd* view = GetView();
  m_bHandCursor = hand ? 1 : 0;
  if (view && view->GetSafeHwnd()) ::SetCursor(::LoadCursor(nullptr, hand ? IDC_HAND : IDC_ARROW));
}

// ---- Menus --------------------------------------------------------------------------------------

void ZST_UNIT::ShowAreaHelp(const char* section, const char* title) { ShowFuncHelp(section, title); }

void ZST_UNIT::PrepareMenu(int menu, int subMenu, CMenu* popup) {
  if (!popup || menu != kChartMenu) return;
  if (subMenu == kSubIndicatorWindow) {
    if (!m_bHistoryDialog) {
      UINT at = 1;
      for (const auto& item : kIndicatorItems)
        popup->InsertMenu(at++, MF_BYPOSITION | MF_STRING, item.id, ToTradStr(item.text));
    }
    // The intraday indicator list's formulas the engine knows, a column every 25.
    m_nMenuZb = 0;
    const int listed = std::clamp(g_ZstIndexList.count, 0, kZstMaxIndexList);
    for (int i = 0; i < listed && g_pCalcInterface; ++i) {
      const char* name = g_ZstIndexList.names[i];
      if (!name[0] || !g_pCalcInterface->GetIndexInfo(VANDEL_KIND_TECH, name)) continue;
      const int n = m_nMenuZb++;
      std::snprintf(m_szMenuZb[n], kZstNameSize, "%.*s", kZstNameSize - 1, name);
      popup->AppendMenu(MF_STRING | (n > 0 && n % 25 == 0 ? MF_MENUBARBREAK : 0),
                        kCmdIndexListFirst + n, ToTradStr(m_szMenuZb[n]));
    }
  } else if (subMenu == kSubHistory) {
    if (g_ZstShared.bMarketReview)
      popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, kCmdMarketReview, ToTradStr("当天市场回顾"));
  } else if (subMenu == kSubChart || subMenu == kSubComposite) {
    // The pending-order and paste items of chart trading at the top; the paste waits for a
    // copied order.
    if (m_pStock && CanTradeOnChart(m_pStock) && g_bChartTradeMarks && UserSettings.ShowBSToken) {
      popup->InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR);
      popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, kZstCmdPasteOrder, ToTradStr("粘贴委托单"));
      popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, kZstCmdSetPending, ToTradStr("设置预埋单"));
      if (!g_ZstCopiedOrder.held) popup->EnableMenuItem(kZstCmdPasteOrder, MF_BYCOMMAND | MF_GRAYED);
    }
    if (m_pStock) AddTradeItems(popup);
  }
}

void ZST_UNIT::AddTradeItems(CMenu* popup) {
  const StockInfo* s = m_pStock;
  const UINT before = popup->GetMenuItemCount();
  UINT at = 0;
  auto put = [popup, &at](UINT id, const char* text) {
    if (id == 0) popup->InsertMenu(at++, MF_BYPOSITION | MF_SEPARATOR);
    else popup->InsertMenu(at++, MF_BYPOSITION | MF_STRING, id, ToTradStr(text));
  };
  if (CanQuickTrade(s)) {
    const int market = s->nMarket;
    if (Is888Code(s)) {
      put(5280, "一键式组合买入\t221");
      put(5310, "一键式组合卖出\t223");
    } else if ((market >= 33 && market <= 36) || (market >= 56 && market <= 59)) {
      const bool wealth = market == 35 || market == 36;
      put(5280, wealth ? "参与理财\t221" : "申购该基金\t221");
      put(5310, wealth ? "退出理财\t223" : "赎回该基金\t223");
    } else if (market == 51) {
      put(5091, "快速买入");
      put(5111, "快速卖出");
      if (g_DZVerType == 1) put(5070, "进入Zembrak吧");
    } else if (auto* menu = dynamic_cast<CNewMenu*>(popup)) {
      // The trading side's standard items above the chart-trading ones. The trading host offers
      // no grid trading: the "格线交易" pop-up never goes in.
      MarketMenuHasTrade(menu, -1, -1, 1, m_bExtSecurity, FALSE);
      at = popup->GetMenuItemCount() - before;
    }
  } else {
    // Waits for the instant-messaging module: its navigator signals, "买入领航信号" (5336),
    // "卖出领航信号" (5337) and "查看所有领航信号" (5338) for a security that cannot be traded.
  }
  // The flash order of a futures or special-market security a trading module takes so, first.
  if (const int flash = FlashOrderItemOf(s->nMarket, IsCtpTradable(s))) {
    popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, 4835, ToTradStr(flash == 1 ? "闪电下单\t28" : "闪电下单"));
    ++at;
  }
  if (popup->GetMenuItemCount() > before) put(0, nullptr);
}

UINT ZST_UNIT::ShowMenu(int menu, int subMenu, CPoint viewPoint, BOOL forFrame) {
  CWnd* view = GetView();
  if (!view || !view->GetSafeHwnd()) return 0;
  CWnd* owner = forFrame ? AfxGetMainWnd() : view;
  if (!owner || !owner->GetSafeHwnd()) owner = view;
  CNewMenu m;
  if (!m.LoadMenu(menu)) return 0;
  CMenu* sub = m.GetSubMenu(subMenu);
  if (!sub) return 0;
  PrepareMenu(menu, subMenu, sub);
  view->ClientToScreen(&viewPoint);
  sub->TrackPopupMenu(TPM_LEFTALIGN, viewPoint.x, viewPoint.y, owner);
  return 0;
}

void ZST_UNIT::ShowCornerMenu() {
  if (!m_bShowLayoutButton && m_lShownDay <= 0) return;
  PaintCycle();
  const CPoint corner(m_rcUnit.left + m_Layout.plotRight, m_rcUnit.top + m_Layout.plotBottom);
  if (m_lShownDay > 0)
    ShowMenu(kChartMenu, kSubHistory, corner, FALSE);
  else
    ShowMenu(kChartMenu, kSubToday, corner, TRUE);
}

void ZST_UNIT::ShowContextMenu(CPoint p, CPoint viewPoint) {
  const ZstLayout& L = m_Layout;
  if (m_nStyle == 1 && p.y > L.volumeBottom && p.y < L.plotBottom) {
    ShowMenu(kChartMenu, kSubIndicatorWindow, viewPoint, FALSE);
    return;
  }
  if (m_lShownDay > 0) return;   // the menus below are today's chart's
  // A pre-set order's mark: its send and the setup (784/2); an order mark: its copy and cancel
  // (784/3), only the copy for a fully traded order (784/4).
  if (const int pending = PendingMarkAt(p); pending >= 0) {
    m_nSelectedPending = pending;
    PaintCycle();
    ShowMenu(784, 2, viewPoint, FALSE);
    return;
  }
  if (const int order = OrderMarkAt(p); order >= 0) {
    m_nSelectedOrder = order;
    PaintCycle();
    ShowMenu(784, GetOrderState(order) == 3 ? 4 : 3, viewPoint, FALSE);
    return;
  }
  if (HitTestSelfLines(p.x, p.y) >= 0) {
    PaintCycle();
    ShowMenu(472, 6, viewPoint, FALSE);
    return;
  }
  if (p.x > L.plotRight && p.y < L.plotBottom) {
    ShowMenu(kChartMenu, kSubCoordinates, viewPoint, TRUE);
    return;
  }
  ShowMenu(kChartMenu, InCompositeView() ? kSubComposite : kSubChart, viewPoint, TRUE);
}
