// The K-line chart's band: its five switch bars made and laid out under the windows, the tab
// strip filled with the common indicators or the templates, and the tab kept in step with the
// chart.
#include "kline/fxtband.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

// Creates the band's five switch bars, places them under the chart and keeps the tab strip matched
// to what the chart shows. LayoutButtons is the centre: it applies the colours, reads the mode
// switch, refills the strip through one of the two fill methods and then positions or hides each
// bar. Both fill methods end in SyncIndicatorTab, which picks the selected tab. The order of
// g_FxtTemplates counts, because the command and the tab position of a template are derived from
// its index.
std::vector<FxtLayoutRecord> g_FxtTemplates;

namespace {

// An item with a label and a tip: both converted for display, each copied from the shared buffer.
int InsertShown(CSwitchEx& bar, const char* label, const char* tip, UINT message, UINT command, int value = 0) {
  const std::string shownLabel = ToTradStr(label);
  const std::string shownTip = ToTradStr(tip);
  return bar.InsertItemEx(-1, shownLabel.c_str(), shownTip.c_str(), message, command, value);
}

// The band's look (scheme background, axis, chart text, falling), a 12-pixel font, not bold; the
// mode switch takes the chart-text colour where the others take the falling colour.
void SetBandLook(CSwitchEx& bar, bool modeSwitch) {
  const COLORREF back = GetSchemeColor(0), axis = GetSchemeColor(1), text = GetSchemeColor(9),
                 fall = GetSchemeColor(4);
  const COLORREF hot = modeSwitch ? text : fall;
  const COLORREF look[kBarColorNum] = {back, back, back, back, axis, text, hot, hot, hot};
  bar.SetLook(look, 12, nullptr, 0);
}

// The bar is a pointer to member, so one constant table serves every band. A null tip marks the
// button whose tip is chosen in Create, depending on whether the chart is independent.
struct ButtonDef {
  CSwitchEx CFxtBand::*bar;
  UINT id;
  const char* label;
  UINT command;
  const char* tip;
};
const ButtonDef kButtons[] = {
    {&CFxtBand::m_Plus, kFxtPlusId, "+", kFxtCmdMore, "增加显示的分析数据(按下箭头)"},
    {&CFxtBand::m_Minus, kFxtMinusId, "-", kFxtCmdFewer, "减少显示的分析数据(按上箭头)"},
    {&CFxtBand::m_Back, kFxtBackId, "O", kFxtCmdZoomBack, nullptr},
};

}  // namespace

// A second call changes nothing and returns TRUE. If a window can't be created, the bars made so
// far remain, and the caller discards the whole band.
BOOL CFxtBand::Create(CWnd* parent, CWnd* notify, int unitNo, BOOL independent, int tabMode) {
  if (!parent || IsCreated()) return IsCreated();
  // The bars start hidden and with no size; LayoutButtons gives them their place and shows them.
  const CRect none(0, 0, 0, 0);
  for (CSwitchEx* bar : {&m_Tabs, &m_Mode, &m_Plus, &m_Minus, &m_Back})
    if (notify) bar->SetNotifyWnd(notify->m_hWnd);
  if (!m_Tabs.Create(kSwitchExClass, "", WS_CHILD, none, parent, kFxtTabStripId)) return FALSE;
  if (!m_Mode.Create(kSwitchExClass, "", WS_CHILD, none, parent, kFxtModeSwitchId)) return FALSE;
  // The order of the two items matters: their index is the tab mode, 0 for the common indicators
  // and 1 for the templates.
  InsertShown(m_Mode, "指标", "常用指标", kUmPostedUnitMsg, kFxtCmdTabMode, unitNo);
  InsertShown(m_Mode, "模板", "指标模板", kUmPostedUnitMsg, kFxtCmdTabMode, unitNo);
  m_Mode.SetCurSel(tabMode == 1 ? 1 : 0);
  for (const ButtonDef& b : kButtons) {
    CSwitchEx& bar = this->*b.bar;
    if (!bar.Create(kSwitchExClass, "", WS_CHILD, none, parent, b.id)) return FALSE;
    const char* tip = b.tip ? b.tip : independent ? "在单独的界面中放大显示" : "后退至上一界面(ESC键)";
    InsertShown(bar, b.label, tip, kUmPostedUnitMsg, b.command, unitNo);
  }
  return TRUE;
}

void CFxtBand::ShowAll(BOOL show) {
  for (CSwitchEx* bar : {&m_Tabs, &m_Mode, &m_Plus, &m_Minus, &m_Back})
    if (bar->m_hWnd) bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

void CFxtChart::CreateBand(CWnd* parent, CWnd* notify) {
  if (!parent || !parent->m_hWnd || (m_pBand && m_pBand->IsCreated())) return;
  m_pBand = std::make_unique<CFxtBand>();
  // A band that was created in part is dropped, so a later call can try again from the start.
  if (!m_pBand->Create(parent, notify, m_nSlot, m_bIndependent, m_nTabMode)) m_pBand.reset();
}

// Both the user's setting and the chart's own switch must be on.
int CFxtChart::HasIndicatorTabs() const { return UserSettings.FxtShowTab && m_bTabs ? 1 : 0; }

void CFxtChart::FillCommonIndicatorTabs() {
  if (!m_pBand || !m_pBand->IsCreated()) return;
  CSwitchEx& tabs = m_pBand->m_Tabs;
  tabs.DeleteAllItems();
  InsertShown(tabs, "全部", "全部常用指标", WM_COMMAND, kFxtCmdAllCommon);
  // The clamp keeps a stored count that is out of range from reading past the name array.
  const int n = std::clamp(UserSettings.nOftenUseZb, 0, kMaxOftenUseZb);
  for (int i = 1; i <= n; ++i) {
    // One byte longer than the stored name, so a name that fills its field still ends in a zero.
    char name[kZbNameSize + 1] = {};
    std::memcpy(name, UserSettings.OftenUseZb[i - 1], kZbNameSize);
    const std::string label = ToTradStr(name);
    // Item 0 shows all the indicators, so the i-th name is at position i and its command is
    // kFxtCmdCommonFirst + i - 1.
    const int pos = tabs.InsertItemEx(-1, label.c_str(), label.c_str(), WM_COMMAND,
                                      kFxtCmdCommonFirst - 1 + (UINT)i);
    // The comparison uses the raw name, before the conversion for display.
    if (SignalMarksSwitch && (std::strcmp(name, "ZJLX") == 0 || std::strcmp(name, "KDP") == 0))
      tabs.SetItemColor(pos, GetSchemeColor(kSlotLevel));
  }
  SyncIndicatorTab();
  m_pBand->ShowAll(HasIndicatorTabs());
}

void CFxtChart::FillTemplateTabs() {
  if (!m_pBand || !m_pBand->IsCreated()) return;
  CSwitchEx& tabs = m_pBand->m_Tabs;
  tabs.DeleteAllItems();
  // These two fixed items come first, which puts template i at position 2 + i; SyncIndicatorTab
  // relies on that offset.
  InsertShown(tabs, "管理", "管理指标模板", WM_COMMAND, kFxtCmdManageTemplates);
  InsertShown(tabs, "另存为", "当前设置另存为模板", WM_COMMAND, kFxtCmdSaveTemplate);
  for (size_t i = 0; i < g_FxtTemplates.size(); ++i) {
    char name[sizeof g_FxtTemplates[i].head + 1] = {};
    std::memcpy(name, g_FxtTemplates[i].head, sizeof g_FxtTemplates[i].head);
    const std::string label = ToTradStr(name);
    tabs.InsertItemEx(-1, label.c_str(), label.c_str(), WM_COMMAND, kFxtCmdTemplateFirst + (UINT)i);
  }
  SyncIndicatorTab();
  m_pBand->ShowAll(HasIndicatorTabs());
}

// Selects the tab that fits the chart without running its command itself. Nothing happens while
// the tabs are off or the band doesn't exist.
void CFxtChart::SyncIndicatorTab() {
  if (!HasIndicatorTabs() || !m_pBand || !m_pBand->IsCreated()) return;
  CSwitchEx& tabs = m_pBand->m_Tabs;
  if (m_nTabMode == 0) {
    // The tabs follow a window below the main one: the last when none such is selected.
    const int window = m_nSelWindow < 1 || m_nSelWindow >= m_nWindows ? m_nWindows - 1 : m_nSelWindow;
    const FxtIndicator* ind = nullptr;
    if (window >= 0 && window < m_nWindows) {
      const FxtWindow& w = m_Win[window];
      for (int j = 0; j < w.count && !ind; ++j)
        if (w.ind[j] && (w.ind[j]->kind == kFxtTechnical || w.ind[j]->kind == kFxtSpecial)) ind = w.ind[j];
    }
    // Position 0, the tab for all indicators, remains selected when the window has no suitable
    // entry or its name isn't among the tabs.
    int sel = 0;
    if (ind) {
      // The tab labels were converted for display, so the name must be converted the same way
      // before it is compared.
      const std::string name = ToTradStr(ind->name);
      for (int i = 1; i < tabs.GetItemCount(); ++i)
        if (name == tabs.GetItem(i)->label) {
          sel = i;
          break;
        }
    }
    tabs.SetCurSel(sel);
  } else if (m_nTabMode == 1) {
    const int n = (int)g_FxtTemplates.size();
    auto valid = [n](int t) { return t >= 0 && t < n; };
    // The first template slot wins if its index is valid, then the second: template 3 selects tab
    // 5. With neither, the management tab is selected.
    tabs.SetCurSel(valid(m_nTemplate[0]) ? 2 + m_nTemplate[0] : valid(m_nTemplate[1]) ? 2 + m_nTemplate[1] : 0);
  }
}

void CFxtChart::LayoutListStrips(const CRect& r, bool tall) {
  if (!m_pListStrip || !m_pListSelect || !m_pListStrip->m_hWnd || !m_pListSelect->m_hWnd) return;
  for (CSwitchEx* bar : {m_pListSelect, m_pListStrip}) {
    SetBandLook(*bar, false);
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  // Only while the list is on the unit keeps the band above the chart free.
  if (!tall || !m_bListOn) {
    m_pListSelect->ShowWindow(SW_HIDE);
    m_pListStrip->ShowWindow(SW_HIDE);
    return;
  }
  const int width = r.right - r.left;
  constexpr UINT kShow = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
  if (!HasIndicatorTabs()) {
    m_pListSelect->ShowWindow(SW_HIDE);
    m_pListStrip->SetWindowPos(r.left - 1, r.top - 19, width + 2, 19, kShow);
  } else {
    // The 18-pixel selector overlaps the strip beside it by one pixel, so their borders coincide.
    // With or without the selector, the strip ends one pixel past the chart's right edge.
    m_pListSelect->SetWindowPos(r.left - 1, r.top - 19, 18, 19, kShow);
    m_pListStrip->SetWindowPos(r.left + 16, r.top - 19, width - 15, 19, kShow);
  }
}

CRect CFxtChart::ChartRectInView() const {
  return CRect(m_Rect.left + m_rcUnit.left, m_Rect.top + m_rcUnit.top, m_Rect.right + m_rcUnit.left,
               m_Rect.bottom + m_rcUnit.top);
}

void CFxtChart::LayoutButtons() {
  // The bars are the view's children: the chart rectangle in view coordinates.
  const CRect r = ChartRectInView();
  const int width = r.right - r.left, height = r.bottom - r.top;
  const bool tall = height >= 19;
  LayoutListStrips(r, tall);
  if (!m_pBand || !m_pBand->IsCreated()) return;
  CFxtBand& b = *m_pBand;
  const int h = m_bIndependent ? 19 : kFxtBandHeight;
  if (HasIndicatorTabs()) {
    SetBandLook(b.m_Tabs, false);
    SetBandLook(b.m_Mode, true);
    for (CSwitchEx* bar : {&b.m_Plus, &b.m_Minus, &b.m_Back}) SetBandLook(*bar, false);
    // The switch's state is taken over and saved before the tabs are filled, since
    // SyncIndicatorTab interprets the items by m_nTabMode.
    m_nTabMode = b.m_Mode.GetCurSel() == 1 ? 1 : 0;
    UserSettings.FxtTabSel = m_nTabMode;
    if (m_nTabMode == 1) FillTemplateTabs();
    else FillCommonIndicatorTabs();
    // Has to follow the filling, because both fill methods show all the bars of the band.
    if (!tall) {
      b.m_Mode.ShowWindow(SW_HIDE);
      b.m_Tabs.ShowWindow(SW_HIDE);
    } else {
      // The extra pixel lets the strip's right border fall on the left border of the plus button;
      // an independent chart goes without it.
      const int stripWidth = width - 60 - m_nBand + (m_bIndependent ? 0 : 1);
      b.m_Mode.SetWindowPos(r.left, r.bottom, 60, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      b.m_Tabs.SetWindowPos(r.left + 60, r.bottom, std::max(stripWidth, 0), h,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
  } else {
    b.m_Mode.ShowWindow(SW_HIDE);
    b.m_Tabs.ShowWindow(SW_HIDE);
  }
  const int B = m_nBand;
  if (tall && B >= 1 && B <= m_Rect.right) {
    // The buttons are 17 pixels wide and 16 apart, so neighbours share a border, and the last
    // takes the rest of the axis band. With a band of 60, they start at 0, 16 and 32, and the last
    // is 29 wide.
    b.m_Plus.SetWindowPos(r.right - B, r.bottom, 17, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    b.m_Minus.SetWindowPos(r.right - B + 16, r.bottom, 17, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    b.m_Back.SetWindowPos(r.right - B + 32, r.bottom, B - 31, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    for (CSwitchEx* bar : {&b.m_Plus, &b.m_Minus, &b.m_Back}) bar->ShowWindow(SW_HIDE);
  }
}
