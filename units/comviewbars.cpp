// The fixed view's geometry beyond the slots: the seven tab bars made, placed and filled, the
// separator lines, the unit under a point, the three splitters with their XOR line and limits,
// and the hot corners of the multi-security and six-period screens.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "app/predicates.h"
#include "datastore/classify/boardindex.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "comm/configreaders.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/switchex.h"
#include "units/comview.h"
#include "units/relatedtabs.h"
#include "units/unitmsg.h"

namespace {

constexpr UINT kIdPeriodBar = 213, kIdToolStrip = 218, kIdSideBar = 194, kIdLowerBar = 195,
               kIdRelatedBar = 196, kIdInfoBar = 169, kIdVBar = 168;
constexpr UINT kCmdIntradayOfBar = 9068, kCmdPeriodSettings = 9065, kCmdCallAuction = 9069,
               kCmdMyStock = 9070, kCmdToolMenu = 455, kCmdDrawTools = 4104, kCmdF10 = 649,
               kCmdQuoteGrid = 33039, kCmdChartSwitch = 33299;
constexpr UINT kCmdSideTabFirst = 23277, kCmdLowerTabFirst = 23291, kCmdBullets = 23298,
               kCmdExtArea = 23300, kCmdRelatedFirst = 23301, kCmdScreenTabFirst = 23321;
// A splitter answers within kGrip pixels on either side of its edge, so the band is 11 pixels
// wide; a hot corner is a 30 by 30 square.
constexpr int kHotCorner = 30, kGrip = 5;

// Gives null while there is no data manager, so callers test the record before using it.
const StockInfo* Record(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

bool IsHomeMarket(int index) { return index >= 0 && index < kExtIndexBase; }

void BandLook(CSwitchEx* bar, int style, int height) {
  COLORREF look[kBarColorNum];
  DefaultBarLook(style, look);
  bar->SetLook(look, height, nullptr);
}

// Both texts go through ToTradStr when the tab is made; zoomLine decides whether kZoomLine is
// appended to the tip.
struct TabText {
  const char* label;
  const char* tip;
  bool zoomLine;
};
// The order is fixed: entry i sends kCmdSideTabFirst + i (23277 to 23284), and PlaceBars relabels
// entry 7 by its position.
const TabText kSideTabs[8] = {
    {"笔", "分时成交明细", true},         {"价", "分价表", true},
    {"细", "逐笔成交明细", true},         {"日", "日线分析图", false},
    {"势", "分时走势图", false},          {"联", "关联品种的走势(比如大盘或标的)", false},
    {"值", "相关数值", false},            {"主", "主力监控精灵", false},
};
// Entry i sends kCmdLowerTabFirst + i. OnCreate takes only the first m_nLowerItems entries, and
// DrawSeparators tests for tab 4, so new entries can't be put in the middle.
const TabText kLowerTabs[5] = {
    {"队列", "最有可能成交的前50个委托单队列信息", true},
    {"分布", "当前买卖盘委托分布", false},
    {"龙虎", "针对逐笔成交的各类成交统计信息", false},
    {"风向", "主力风向标,Level2行情深度分析", false},
    {"直播", "各类市场资讯直播", false},
};
const char kZoomLine[] = "\n双击内容区放大,再次双击内容区返回";

// The tip is built in 160 bytes and snprintf cuts a longer one, so the zoom line is the first part
// lost.
void AddTab(CSwitchEx* bar, const char* label, const char* tip, UINT command, bool zoomLine) {
  char full[160];
  std::snprintf(full, sizeof full, "%s%s", tip, zoomLine ? kZoomLine : "");
  bar->InsertItemEx(-1, ToTradStr(label), ToTradStr(full), WM_COMMAND, command);
}

}  // namespace

// ---- Sizes ------------------------------------------------------------------------------------

void ApplyFixedWidthMinimums() {
  // Raises the width only, never lowers it. With g_DZVersion a width of 200 becomes 240; a width
  // already at 240 or more falls through to the second test, which it also passes unchanged.
  if (g_DZVersion && UserSettings.FixedWidth < 240) UserSettings.FixedWidth = 240;
  else if (g_HasDS && (g_HKVersion || g_QHVersion) && UserSettings.FixedWidth < 224)
    UserSettings.FixedWidth = 224;
}

// The chart gets what the right-hand columns leave: a client 1200 wide with FixedWidth 200, the
// side web and FixedWidth2 180 leaves 1200 - 200 - 200 - 180 = 620. Without the panel the whole
// width is returned, side web or not. A window too narrow gives 0, not a negative width.
int CComView::GetChartWidth() const {
  const int W = m_rcClient.Width();
  if (!m_bPanelShown) return W;
  int w = W - UserSettings.FixedWidth;
  if (m_bSideWebShown) w -= 200;
  if (m_bL2Face) w -= UserSettings.FixedWidth2;
  return std::max(w, 0);
}

// The related bar costs 18 pixels, and an open extension FixedMoreHeight on top of that: 700 high
// with 150 gives 700 - 18 - 150 = 532. The extension counts only while the related area is on, and
// each of the two screens has its own switch for it.
int CComView::GetChartHeight() const {
  const int kind = ScreenKindOf(m_nScreenCode);
  int h = m_rcClient.Height();
  if (m_bRelatedArea) {
    h -= 18;
    const bool ext = (kind == kScreenIntraday && m_bZstMoreShow) || (kind == kScreenKline && m_bFxtMoreShow);
    if (ext) h -= UserSettings.FixedMoreHeight;
  }
  return std::max(h, 0);
}

BOOL CComView::HasTopStrip() const {
  const int kind = ScreenKindOf(m_nScreenCode);
  return UserSettings.ShowComBar && m_nF10Mode == 0 &&
         (kind == kScreenIntraday || kind == kScreenKline || kind == kScreenMultiIntraday ||
          (kind == kScreenMultiKline && !m_bSixPeriod));
}

// Besides finding the unit, this sets m_nActiveUnit on screens other than the two multi-security
// ones: the trailing slot when it is hit and has a security, otherwise 0, even on a miss. Use
// HitTestUnitConst where the active unit must not change.
int CComView::HitTestUnit(int x, int y) {
  int hit = -1;
  // The first slot containing the point wins, and the scan ends at the first empty slot.
  for (int i = 0; i < m_Slots.nCount && m_Slots.pUnit[i]; ++i)
    if (m_rcUnit[i].PtInRect(CPoint(x, y))) {
      hit = i;
      break;
    }
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind != kScreenMultiIntraday && kind != kScreenMultiKline)
    m_nActiveUnit = hit >= 0 && hit == m_nTrailingSlot && m_nTrailingGp >= 0 ? hit : 0;
  return hit;
}

// ---- The bars ---------------------------------------------------------------------------------

int CComView::OnCreate(LPCREATESTRUCT cs) {
  if (CUnitView::OnCreate(cs) == -1) return -1;
  CWinApp* app = AfxGetApp();
  // The period bar and tool strip notify the main window, the other five this view; without a main
  // window all of them notify the view.
  CWnd* main = app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd() ? app->m_pMainWnd : this;
  struct BarDef {
    CSwitchEx** bar;
    UINT id;
    int style;
    CWnd* notify;
  } defs[] = {
      {&m_pPeriodBar, kIdPeriodBar, kSwitchDark, main}, {&m_pToolStrip, kIdToolStrip, kSwitchFlat, main},
      {&m_pSideBar, kIdSideBar, kSwitchFlat, this},     {&m_pLowerBar, kIdLowerBar, kSwitchFlat, this},
      {&m_pRelatedBar, kIdRelatedBar, kSwitchDark, this}, {&m_pInfoBar, kIdInfoBar, kSwitchFlat, this},
      {&m_pVBar, kIdVBar, kSwitchVertical, this},
  };
  for (const BarDef& d : defs) {
    // The member is set only after Create succeeds, so a failed bar is deleted here and leaves no
    // dangling pointer. The code below the loop uses the bars without testing them, relying on the
    // -1 return.
    auto* bar = new CSwitchEx(d.notify, this, d.style);
    if (!bar->Create(kSwitchExClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, d.id)) {
      delete bar;
      return -1;
    }
    *d.bar = bar;
  }
  m_pPeriodBar->SetSecondStyle(1);
  m_pPeriodBar->SetMoreButton(9, ToTradStr("更多"));
  BandLook(m_pPeriodBar, kSwitchDark, 13);
  BandLook(m_pToolStrip, kSwitchFlat, 12);
  // Waits for the sectors' pop-up menu builder (ToolStripMenuHook): the tool strip's drop-down
  // items (menu 455 values 13, 46 to 49) open it.
  for (int i = 0; i < 8; ++i)
    AddTab(m_pSideBar, kSideTabs[i].label, kSideTabs[i].tip, kCmdSideTabFirst + i, kSideTabs[i].zoomLine);
  // m_nLowerItems is bounded by 5 as well, the size of kLowerTabs.
  for (int i = 0; i < m_nLowerItems && i < 5; ++i)
    AddTab(m_pLowerBar, kLowerTabs[i].label, kLowerTabs[i].tip, kCmdLowerTabFirst + i, kLowerTabs[i].zoomLine);
  // The info bar: the graphic F10 (taken with the edition's F11 switch: the login keeps no
  // graphic-F10 right) and the side web of HasGLWeb.
  if (g_HasQELF11) AddTab(m_pInfoBar, "图文F10", "点击打开图文F10界面(F11)", 650, false);
  if (g_HasGLWeb) {
    m_pInfoBar->InsertItemEx(-1, ToTradStr("侧边栏"), ToTradStr("点击打开或关闭侧边栏"), WM_COMMAND,
                             4020, 0, FALSE, TRUE, UserSettings.RightShowGLWeb);
  }
  static const char* const kScreens[3] = {"分时走势", "技术分析", "基本资料"};
  for (int i = 0; i < 3; ++i) AddTab(m_pVBar, kScreens[i], kScreens[i], kCmdScreenTabFirst + i, false);
  if (UserSettings.CusWebPageShowInVBar)
    for (int i = 0; i < g_nWebLinks && i < kMaxWebLinks; ++i) {
      // The name may fill its array with no terminating zero, so its length is bounded by the
      // array size before it is copied.
      const std::string name(g_WebLinks[i].name, strnlen(g_WebLinks[i].name, sizeof g_WebLinks[i].name));
      AddTab(m_pVBar, name.c_str(), name.c_str(), kCmdCustomPageFirst + i, false);
    }
  FillRelatedTabs(TRUE, m_nRelatedKind);
  if (g_SupportPopScreen && GetBulletPanelHooks().create) m_pBulletPanel = GetBulletPanelHooks().create(this);
  return 0;
}

// The code is kept in m_nPendingPeriod even when the bar has no window yet; PlaceBars reads it
// when it next fills the bar.
void CComView::ShowChartPeriod(int code) {
  m_nPendingPeriod = code;
  if (m_pPeriodBar && m_pPeriodBar->GetSafeHwnd()) {
    // Item 0 is the intraday button, so table position 2 is bar item 3; a period that isn't found
    // selects item 0.
    const int at = FindPeriodIndex(code, m_nCurGp >= 0 && m_nCurGp < kExtIndexBase ? TRUE : FALSE);
    m_pPeriodBar->SetCurSel(at >= 0 ? at + 1 : 0);
  }
}

// Rebuilds the bar as the intraday item, the periods, then the settings item. Skipping the second
// periods for a home security shifts the later items, so a selection has to come from
// FindPeriodIndex with the matching home flag, not from the raw table index.
void CComView::FillPeriodBar(int security) {
  if (!m_pPeriodBar) return;
  m_pPeriodBar->DeleteAllItems();
  m_pPeriodBar->InsertItem(-1, ToTradStr("分时"), WM_COMMAND, kCmdIntradayOfBar);
  const bool home = IsHomeMarket(security);
  for (int i = 0; i < g_nPeriodCount; ++i) {
    const PERIOD_ITEM& p = g_PeriodTable[i];
    if (home && IsSecondPeriod(p.type)) continue;
    const std::string name(p.name, strnlen(p.name, sizeof p.name));
    // The command carries the period type, not its position: type 5 sends 4205.
    m_pPeriodBar->InsertItem(-1, ToTradStr(name.c_str()), WM_COMMAND, 4200u + p.type);
  }
  m_pPeriodBar->InsertItem(-1, ToTradStr("周期设置"), WM_COMMAND, kCmdPeriodSettings);
}

// Rebuilds the strip for the screen kind and the security. A security without a record still gets
// a full strip, with the mode switch in place of the auction button and the "+" label.
void CComView::FillToolStrip(int security) {
  if (!m_pToolStrip) return;
  m_pToolStrip->DeleteAllItems();
  const int kind = ScreenKindOf(m_nScreenCode);
  const StockInfo* s = Record(security);
  auto add = [this](const char* label, UINT command, int value = 0, BOOL drop = FALSE) {
    m_pToolStrip->InsertItem(-1, ToTradStr(label), WM_COMMAND, command, value, drop);
  };
  if (kind == kScreenIntraday) {
    // On the intraday screen the auction button is for home securities that are not indexes, with
    // sector indexes as the exception; others get the trend mode switch.
    const bool auction = s && IsHomeMarket(security) && (!IsIndexStock(s) || IsSectorIndexCode(s->Code, TRUE));
    if (auction) add("竞价", kCmdCallAuction);
    else add("切换", kCmdSwitchTrendMode);
  } else if (kind == kScreenKline || kind == kScreenKline14) {
    add("复权", kCmdToolMenu, 13, TRUE);
  }
  if (kind == kScreenIntraday) add("叠加", kCmdToolMenu, 47, TRUE);
  else if (kind == kScreenKline || kind == kScreenKline14) add("叠加", kCmdToolMenu, 48, TRUE);
  if (kind == kScreenMultiIntraday || kind == kScreenMultiKline) {
    add("切换", kCmdChartSwitch);
    add("报价", kCmdQuoteGrid);
    add("排版", kCmdToolMenu, 49, TRUE);
  } else if (!IsChartScreen(kind)) {
    add("画线", kCmdDrawTools);
  }
  add("F10", kCmdF10);
  add("标记", kCmdToolMenu, 46, TRUE);
  add(s && IsZxgGp(s) ? "-自选" : "+自选", kCmdMyStock);
}

// Does nothing while the strip is hidden, since PlaceBars fills it again when it is shown.
void CComView::RefreshToolStrip() {
  if (!m_pToolStrip || !m_pToolStrip->GetSafeHwnd() || !HasTopStrip()) return;
  FillToolStrip(m_nCurGp);
  m_pToolStrip->SetCurSel(kSwitchNoSel);
  m_pToolStrip->RecalcLayout();
  m_pToolStrip->Invalidate(FALSE);
}

// Lays out the bars for the current screen; a security of -1 means the current one. The period bar
// and tool strip are not part of the first test: OnCreate makes them ahead of these five.
void CComView::PlaceBars(int security) {
  if (!m_pSideBar || !m_pLowerBar || !m_pRelatedBar || !m_pInfoBar || !m_pVBar) return;
  if (security == -1) security = m_nCurGp;
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool k12 = kind == kScreenIntraday || kind == kScreenKline;
  const int W = m_rcClient.Width(), H = m_rcClient.Height();
  const int webw = m_bSideWebShown ? 200 : 0;
  const int cw = GetChartWidth();
  const int x0 = m_bVerticalBar && k12 ? 17 : -1;
  const StockInfo* s = Record(security);
  // A bar is hidden by giving it an empty rectangle, not by changing its visible style; a width or
  // height that works out at zero or less does the same.
  auto place = [](CSwitchEx* bar, int x, int y, int w, int h) {
    if (!bar || !bar->GetSafeHwnd()) return;
    if (w <= 0 || h <= 0) bar->SetWindowPos(0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    else bar->SetWindowPos(x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  // 1. The top strip.
  if (HasTopStrip()) {
    // With cw 1000 and x0 17 the period bar is 762 wide and ends at 779, where the 222-pixel tool
    // strip begins; that one reaches 1001, one pixel past the chart.
    place(m_pPeriodBar, x0, -1, cw - x0 - 221, 23);
    // Filling deletes the old items, so it has to come before SetCurSel and RecalcLayout.
    FillPeriodBar(security);
    int sel = 0;
    if (kind == kScreenKline || kind == kScreenKline14 || kind == kScreenMultiKline) {
      // A pending period wins over the default one; a negative value means none is pending.
      const int at = FindPeriodIndex(m_nPendingPeriod >= 0 ? m_nPendingPeriod : UserSettings.DefaultPeriod,
                                     IsHomeMarket(security) ? TRUE : FALSE);
      sel = at >= 0 ? at + 1 : 0;
    }
    m_pPeriodBar->SetCurSel(sel);
    m_pPeriodBar->RecalcLayout();
    place(m_pToolStrip, cw - 221, -1, 222, 23);
    FillToolStrip(security);
    m_pToolStrip->SetCurSel(kSwitchNoSel);
    m_pToolStrip->RecalcLayout();
  } else {
    place(m_pPeriodBar, 0, 0, 0, 0);
    place(m_pToolStrip, 0, 0, 0, 0);
  }
  // 3. The related and info bars.
  const bool extShown = (kind == kScreenIntraday && m_bZstMoreShow) || (kind == kScreenKline && m_bFxtMoreShow);
  // An open extension needs its own height plus the 18 of the bar: with FixedMoreHeight 150 and a
  // client 160 high both bars are hidden.
  if (!k12 || !m_bRelatedArea || (extShown && H < UserSettings.FixedMoreHeight + 18)) {
    place(m_pRelatedBar, 0, 0, 0, 0);
    place(m_pInfoBar, 0, 0, 0, 0);
  } else {
    // Without the extension the bars start one pixel higher and are 19 tall instead of 18; the
    // bottom stays at H.
    const int e = extShown ? 0 : 1;
    int n = 0;
    // Each info tab takes 51 pixels. With cw 1000 and both tabs n is 102: the related bar is 900
    // wide and the info bar runs from 899 to 1001. With one tab the related bar is 950 wide and
    // the info bar starts at 949. They overlap by one pixel in both cases.
    if (s && (IsAShareGp(security) || (IsFundClassGp(s) && g_HasQELF11_HKUSJJ)))
      n = 51 * ((g_HasQELF11 ? 1 : 0) + (g_HasGLWeb ? 1 : 0));
    place(m_pRelatedBar, 0, H - e - 18, cw - n + 1 + (n == 102 ? 1 : 0), e + 18);
    // Tab 2 is bar item 3, or item 4 with g_SupportPopScreen. With the extension closed no tab is
    // marked.
    m_pRelatedBar->SetCurSel(extShown ? m_nCurRelatedTab + 1 + (g_SupportPopScreen ? 1 : 0) : kSwitchNoSel);
    place(m_pInfoBar, cw - n + (n == 102 ? 1 : 0), H - e - 18, n == 102 ? n : n + 1, e + 18);
    m_pInfoBar->SetCurSel(kSwitchNoSel);
  }
  // 4. The vertical screen bar.
  if (k12 && m_bVerticalBar) {
    // The bar ends where the chart does, above the extension and the related bar.
    place(m_pVBar, 0, 0, 17, GetChartHeight());
    m_pVBar->SetCurSel(VBarSelection());
  } else {
    place(m_pVBar, 0, 0, 0, 0);
  }
  // 5. The side and lower tab bars.
  const bool sideKinds = k12 || kind == kScreenKline14;
  // In a client 239 pixels high or less both tab bars are hidden.
  if (sideKinds && m_bPanelShown && H > 239) {
    place(m_pSideBar, W - UserSettings.FixedWidth - webw, H - 18, UserSettings.FixedWidth, 18);
    // For these securities the lower bar is hidden even with the Level 2 face on; the width of its
    // column is still taken by GetChartWidth.
    const bool noLower = s && IsLevel2Gp(s) && ((IsHkStock(s) && g_PredInputs.bHKRight) || s->nMarket == 9);
    if (m_bL2Face && !noLower)
      place(m_pLowerBar, W - UserSettings.FixedWidth2 - UserSettings.FixedWidth - webw, H - 18,
            UserSettings.FixedWidth2 + 1, 18);
    else
      place(m_pLowerBar, 0, 0, 0, 0);
    // Item 7 changes its label and tip with the screen; the count is tested first because the
    // index needs eight items.
    if (m_pSideBar->GetItemCount() > 7) {
      if (kind == kScreenIntraday)
        m_pSideBar->SetItemText(7, ToTradStr("主"), ToTradStr("主力监控精灵"));
      else
        m_pSideBar->SetItemText(7, ToTradStr("筹"), ToTradStr("移动筹码分布"));
    }
    m_pSideBar->SetCurSel(m_nSideTab);
    m_pLowerBar->SetCurSel(m_nLowerTab);
  } else {
    place(m_pSideBar, 0, 0, 0, 0);
    place(m_pLowerBar, 0, 0, 0, 0);
  }
  for (CSwitchEx* bar : {m_pSideBar, m_pLowerBar, m_pRelatedBar, m_pInfoBar, m_pVBar})
    if (bar->GetSafeHwnd()) bar->Invalidate(FALSE);
}

void CComView::DrawSeparators(CDC* dc) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (!dc || (kind != kScreenIntraday && kind != kScreenKline)) return;
  // The lines belong to the side web and to lower tab 4; with neither there is nothing to draw.
  if (!m_bSideWebShown && m_nLowerTab != 4) return;
  const int W = m_rcClient.Width(), H = m_rcClient.Height();
  CPen pen(PS_SOLID, 1, g_DrawToolkit.GetRoleColor(kColorFrame));
  CPen* old = dc->SelectObject(&pen);
  if (m_bSideWebShown) {
    dc->MoveTo(W - 200, 0);
    dc->LineTo(W - 200, H);
  }
  if (m_bL2Face && m_nLowerTab == 4) {
    const int webw = m_bSideWebShown ? 200 : 0;
    // The same left edge as the lower tab bar gets in PlaceBars; the line stops at H - 18, the top
    // of that bar.
    const int x = std::max(W - UserSettings.FixedWidth2 - UserSettings.FixedWidth - webw, 0);
    dc->MoveTo(x, 399);
    dc->LineTo(x, H - 18);
  }
  // The old pen goes back before the local pen is destroyed on return; a pen still selected in a
  // DC can't be deleted properly.
  dc->SelectObject(old);
}

// ---- Splitters and hot corners ------------------------------------------------------------------

int CComView::HitTestSplitter(CPoint pt) const {
  // The result is 1 for the panel's edge, 2 for the Level 2 column's edge, 3 for the extension's
  // top, 4 to 6 for the hot corners and 0 for none. Earlier tests win where areas overlap.
  // OnLButtonDown drags 1 to 3 and treats 4 to 6 as clicks.
  const int kind = ScreenKindOf(m_nScreenCode);
  const bool k12 = kind == kScreenIntraday || kind == kScreenKline;
  const int W = m_rcClient.Width(), H = m_rcClient.Height();
  const int webw = m_bSideWebShown ? 200 : 0;
  if ((k12 || kind == kScreenKline14) && m_bPanelShown) {
    const int edge = W - UserSettings.FixedWidth - webw;
    if (std::abs(pt.x - edge) <= kGrip) return 1;
    if (m_bL2Face && std::abs(pt.x - (edge - UserSettings.FixedWidth2)) <= kGrip) return 2;
  }
  const bool extShown = (kind == kScreenIntraday && m_bZstMoreShow) || (kind == kScreenKline && m_bFxtMoreShow);
  if (k12 && m_bRelatedArea && extShown && pt.x < GetChartWidth() - 50) {
    // With H 700 and FixedMoreHeight 150 the band is 509 to 537, around the chart's bottom at 532.
    // The last 50 pixels of the chart's width are left out.
    const int top = H - UserSettings.FixedMoreHeight - 41, bottom = H - UserSettings.FixedMoreHeight - 13;
    if (pt.y >= top && pt.y <= bottom) return 3;
  }
  if (k12) {
    // The right edge of the chart, worked out as in GetChartWidth but without its floor at 0; the
    // corner squares start below the top strip when there is one.
    const int right = W - (m_bPanelShown ? UserSettings.FixedWidth + webw + (m_bL2Face ? UserSettings.FixedWidth2 : 0) : 0);
    const int top = HasTopStrip() ? 22 : 0;
    if (pt.x >= right - kHotCorner && pt.x < right && pt.y >= top && pt.y < top + kHotCorner) return 4;
    const int left = m_bVerticalBar ? 17 : 0;
    if (kind == kScreenKline && pt.x >= left && pt.x < left + kHotCorner && pt.y >= top &&
        pt.y < top + kHotCorner)
      return 5;
  }
  if (kind >= kScreenTicks && kind <= kScreenPerTrade && pt.x < kHotCorner && pt.y < kHotCorner) return 6;
  return 0;
}

void CComView::EndSplitterDrag(int which, CPoint pt) {
  const int W = m_rcClient.Width(), H = m_rcClient.Height();
  const int webw = m_bSideWebShown ? 200 : 0;
  UserSettingsRec& u = UserSettings;
  if (which == 1) {
    // Releasing at x 950 in a client 1200 wide without the side web gives 250; at 1100 the raw 100
    // becomes 200, which ApplyFixedWidthMinimums may raise further.
    u.FixedWidth = std::clamp(W - pt.x - webw, 200, 480);
    ApplyFixedWidthMinimums();
  } else if (which == 2) {
    u.FixedWidth2 = std::clamp(W - u.FixedWidth - webw - pt.x, 178, 480);
  } else if (which == 3) {
    // A plain click leaves the height alone. The two width splitters have no such test and take
    // the release point even without a move.
    if (!m_bDragMoved) return;
    const int d = H - pt.y;
    // Undoes the sum in GetChartHeight: with H 700 a release at y 532 gives 168 - 18 = 150. Below
    // 37 the height stays at 19, and 480 is the most.
    u.FixedMoreHeight = d >= 37 ? std::min(d - 18, 480) : 19;
  }
}

namespace {

// The XOR line of a drag: erased at the last place, drawn at the new one.
void XorLine(CWnd* w, int which, int at, const CRect& client, int chartRight) {
  // -10 stands for "no line drawn yet", so the first erase of a drag does nothing.
  if (!w->GetSafeHwnd() || at < -5) return;
  CDC* dc = w->GetDC();
  if (!dc) return;
  // XOR with the background gives the frame colour, and the same call again restores the pixels:
  // back 0x102030 and frame 0x808080 give pen 0x90A0B0, which turns the back into 0x808080.
  const COLORREF c = g_DrawToolkit.GetRoleColor(kColorBack) ^ g_DrawToolkit.GetRoleColor(kColorFrame);
  CPen pen(PS_SOLID, 1, c);
  CPen* old = dc->SelectObject(&pen);
  const int rop = dc->SetROP2(R2_XORPEN);
  if (which == 3) {
    dc->MoveTo(0, at);
    dc->LineTo(chartRight, at);
  } else {
    dc->MoveTo(at, 0);
    dc->LineTo(at, client.bottom);
  }
  dc->SetROP2(rop);
  dc->SelectObject(old);
  w->ReleaseDC(dc);
}

}  // namespace

BOOL CComView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (wnd == this && hitTest == HTCLIENT) {
    CPoint pt;
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    // During a drag the code of the dragged splitter is kept, so the cursor doesn't change when
    // the pointer leaves the grip band.
    const int which = m_nDrag ? m_nDrag : HitTestSplitter(pt);
    const int kind = ScreenKindOf(m_nScreenCode);
    // Stays null only over unit 0 of a chart screen, where the base class handles the cursor.
    LPCSTR cursor = nullptr;
    if (which == 1 || which == 2) cursor = IDC_SIZEWE;
    else if (which == 3) cursor = IDC_SIZENS;
    else if (which >= 4) cursor = IDC_HAND;
    else if (!(IsChartScreen(kind) && HitTestUnitConst(pt) == 0)) cursor = IDC_ARROW;
    if (cursor) {
      ::SetCursor(::LoadCursor(nullptr, cursor));
      return TRUE;
    }
  }
  return CUnitView::OnSetCursor(wnd, hitTest, message);
}

// The same search as HitTestUnit without touching m_nActiveUnit, so that moving the pointer
// doesn't change the active unit.
int CComView::HitTestUnitConst(CPoint pt) const {
  for (int i = 0; i < m_Slots.nCount && m_Slots.pUnit[i]; ++i)
    if (m_rcUnit[i].PtInRect(pt)) return i;
  return -1;
}

void CComView::OnMouseMove(UINT flags, CPoint pt) {
  if (m_nDrag) {
    const int W = m_rcClient.Width();
    int at = m_nDrag == 3 ? pt.y : pt.x;
    // A vertical line is held at the left edge of the side web, 200 pixels from the right.
    if (m_nDrag != 3 && m_bSideWebShown && at > W - 200) at = W - 200;
    if (at != m_nDragLast) {
      // The old line is erased at m_nDragLast before the new position is stored; losing that value
      // would leave a stray line on the screen.
      XorLine(this, m_nDrag, m_nDragLast, m_rcClient, GetChartWidth());
      XorLine(this, m_nDrag, at, m_rcClient, GetChartWidth());
      m_nDragLast = at;
      m_bDragMoved = TRUE;
    }
    return;
  }
  ToUnitAt(WM_MOUSEMOVE, flags, pt, FALSE);
}

void CComView::OnLButtonDown(UINT flags, CPoint pt) {
  SetFocus();
  const int which = HitTestSplitter(pt);
  // Only the drag state is set here; the settings change on release. The capture brings the moves
  // and the release here even outside the window.
  if (which >= 1 && which <= 3) {
    m_nDrag = which;
    m_nDragLast = -10;
    m_bDragMoved = FALSE;
    SetCapture();
    return;
  }
  if (which == 4 || which == 5) {
    // Set ahead of ZoomScreen because the flag tells the six-period screen from the multi-security
    // one; HasTopStrip reads it too.
    m_bSixPeriod = which == 5 ? 1 : 0;
    ZoomScreen(-1, 0);
    return;
  }
  if (which == 6) {
    ZoomScreen(-1, 0);
    return;
  }
  const int hit = ClickUnit(pt.x, pt.y);
  if (hit >= 0 && m_Slots.pUnit[hit]) {
    m_nActiveUnit = hit;
    m_nKeyUnit = hit;
    m_Slots.pUnit[hit]->UnitProc(WM_LBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
  }
}

void CComView::OnLButtonUp(UINT flags, CPoint pt) {
  if (m_nDrag) {
    const int which = m_nDrag;
    // The line is erased while the pixels under it are still those it was drawn over; after a
    // repaint the same XOR would draw a line.
    XorLine(this, which, m_nDragLast, m_rcClient, GetChartWidth());
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, so no handler sees a
    // drag still running.
    m_nDrag = 0;
    m_nDragLast = -10;
    if (GetCapture() == this) ReleaseCapture();
    // The new size must be in the settings before ArrangeUnits lays the units out.
    EndSplitterDrag(which, pt);
    ArrangeUnits(0, -1);
    Invalidate(FALSE);
    return;
  }
  ToUnitAt(WM_LBUTTONUP, flags, pt, FALSE);
}
