// The order commands of the security context menus, handed to the assistant bar's trading page
// as messages with the order-book level, and the condition alert of the current security (5350).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/settings/columnfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "comm/hostconnect.h"
#include "datastore/hqdatamgr.h"
#include "formula/alerts/warncondlg.h"
#include "formula/alerts/warnrecords.h"
#include "frame/mainframe.h"
#include "frame/tradepage.h"
#include "kline/fxtchart.h"
#include "login/accountkinds.h"
#include "login/userrights.h"
#include "trade/exttradeprog.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "trade/tradecheck.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/unitview.h"
#include "units/viewmanager.h"

namespace {

struct OrderRange {
  UINT first, last;
  UINT message;
  bool flash;           // the flash pair marks the security argument
  bool ordinaryPage;    // the ordinary pair shows the trading page first
};

const OrderRange kOrderRanges[] = {
    {5080, 5102, 6471, true, false},  {5110, 5132, 6472, true, false},
    {5280, 5302, 6471, false, true},  {5310, 5332, 6472, false, true},
    {5180, 5202, 6469, false, false}, {5203, 5225, 6470, false, false},
    {5230, 5250, 6481, false, false}, {5251, 5271, 6482, false, false},
    {5420, 5440, 6483, false, false}, {5450, 5470, 6484, false, false},
    {5480, 5500, 6485, false, false}, {5510, 5530, 6486, false, false},
};

constexpr UINT kMsgWarnLinesMoved = 2247;
// CWarnCondDlg for the current security: the item edited live, a condition required, the delete
// and all-settings buttons shown.
INT_PTR RunWarnCondDlg(CWnd* parent, WarnCondFields& f) {
  CWarnCondDlg dlg(parent);
  dlg.m_fields = {f.upPrice, f.downPrice, f.upAction, f.downAction, f.avgCross, f.dailyChange, f.turnover,
                  f.etfPremium};
  dlg.m_nSecurity = f.security;
  dlg.m_nItemPos = f.position;
  dlg.m_bNeedCondition = 1;
  dlg.m_bShowExtraButtons = 1;
  const INT_PTR answer = dlg.DoModal();
  f.upPrice = dlg.m_fields.upPrice;
  f.downPrice = dlg.m_fields.downPrice;
  f.upAction = dlg.m_fields.upAction;
  f.downAction = dlg.m_fields.downAction;
  f.avgCross = dlg.m_fields.avgCross;
  f.dailyChange = dlg.m_fields.dailyChange;
  f.turnover = dlg.m_fields.turnover;
  f.etfPremium = dlg.m_fields.etfPremium;
  f.deleted = dlg.m_bDeleted;
  return answer;
}

WarnCondDialogRunner g_warnCondRunner = &RunWarnCondDlg;
bool g_bBreakLinesAsked = false;   // once a run

CView* ActiveView() { return HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr; }

}  // namespace

BOOL OrderMessageOf(UINT id, UINT* message, WPARAM* level, LPARAM* security, int index) {
  for (const OrderRange& r : kOrderRanges) {
    if (id < r.first || id > r.last) continue;
    *message = r.message;
    *level = id - r.first;
    *security = OrderSecurityArg(index, r.flash);
    return TRUE;
  }
  return FALSE;
}

WORD PercentToWarnField(float percent) {
  double v = static_cast<double>(percent) * 100.0;
  v = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  return static_cast<WORD>(static_cast<short>(v));
}

float WarnFieldToPercent(WORD field) { return static_cast<short>(field) / 100.0f; }

void SetWarnCondDialogRunner(WarnCondDialogRunner run) { g_warnCondRunner = run; }

void CMainFrame::OnOrderCommand(UINT id) {
  const BOOL flash = (id >= 5080 && id <= 5102) || (id >= 5110 && id <= 5132);
  const int index = GetCurGpIndex();
  if (flash && g_DZVerType == 1) {
    const StockInfo* s = index >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    NotifyExtTradeProg(GetSafeHwnd(), id <= 5102 ? kExtTradeBuy : kExtTradeSell, s);
    return;
  }
  const BOOL batch = id >= 5420 && id <= 5530;
  if ((batch || !g_QSWTVersion) && !CheckTradeLogin(GetSafeHwnd(), FALSE)) return;
  if (index < 0) {
    AppMessageBox(GetSafeHwnd(), GetRightsDenyText(1020), MB_ICONINFORMATION);
    return;
  }
  UINT message = 0;
  WPARAM level = 0;
  LPARAM security = 0;
  if (!OrderMessageOf(id, &message, &level, &security, index)) return;
  for (const OrderRange& r : kOrderRanges)
    if (id >= r.first && id <= r.last && r.ordinaryPage) ShowAssistBarPage(g_QSWTVersion ? 4 : 2);
  if (m_wndAssistBar.GetSafeHwnd()) m_wndAssistBar.PostMessage(message, level, security);
  m_lastOrderMessage = {message, level, security};
}

void CMainFrame::OnCancelQuery() {
  if (!CheckTradeLogin(GetSafeHwnd(), FALSE)) return;
  const int index = GetCurGpIndex();
  if (index < 0) {
    AppMessageBox(GetSafeHwnd(), GetRightsDenyText(1020), MB_ICONINFORMATION);
    return;
  }
  ShowAssistBarPage(2);
  if (m_wndAssistBar.GetSafeHwnd()) m_wndAssistBar.PostMessage(6473, static_cast<WPARAM>(index), 0);
  m_lastOrderMessage = {6473, static_cast<WPARAM>(index), 0};
}

void CMainFrame::OnCancelAllOfSecurity() {
  if (!CheckTradeLogin(GetSafeHwnd(), FALSE)) return;
  if (!g_ModuleEntry.pJelk_CancelAllOf) {
    AppMessageBox(GetSafeHwnd(), GetRightsDenyText(1016), MB_ICONWARNING);
    return;
  }
  const int index = GetCurGpIndex();
  const StockInfo* s = index >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) {
    AppMessageBox(GetSafeHwnd(), GetRightsDenyText(1020), MB_ICONINFORMATION);
    return;
  }
  char code[sizeof s->Code + 1] = {}, name[sizeof s->Name + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  std::memcpy(name, s->Name, sizeof s->Name);
  char ask[256];
  std::snprintf(ask, sizeof ask, "您确定撤消所有已登录帐号中当前品种[%s(%s)]的当日所有委托单吗?", name, code);
  if (AppMessageBox(GetSafeHwnd(), ask, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
  if (g_ModuleEntry.pJelk_CancelAllOf(s->nMarket, code) <= 0)
    AppMessageBox(GetSafeHwnd(), "当前品种所有已登录帐号中,没有检测到可以撤单的委托!", MB_ICONWARNING);
}

void CMainFrame::ShowAssistBarPage(int number) {
  if (!m_wndAssistBar.GetSafeHwnd() || number < 0 || number > 8) return;
  if (!UserSettings.bRestShow) {
    if (number >= 2 && number <= 4) m_wndAssistBar.PostMessage(6432, 0, 0);
    else m_wndAssistBar.SendMessage(6432, 0, 0);
  }
  if (!m_wndAssistBar.IsWindowVisible()) ShowSideBar(m_wndAssistBar, TRUE);
  if ((number == 0 || number == 1) && m_wndAssistBar.IsMaximized()) m_wndAssistBar.SetMaximized(FALSE);
  if (m_assistPages[number] >= 0) m_wndAssistBar.SelectPage(m_assistPages[number]);
  if (number == 2 && g_ModuleEntry.pJelk_ArrangeWnd) {
    g_ModuleEntry.pJelk_ArrangeWnd(0);
    g_bCtpTradePageCurrent = 0;
    RefreshCaptionStatus();
  } else if (number == 3 && HasCtpArrangeWnd()) {
    CtpArrangeWnd(IsCtpJyLogin() ? 1 : 0);
    g_bCtpTradePageCurrent = 1;
    RefreshCaptionStatus();
  }
}

void CMainFrame::OnCondAlert() {
  const int index = GetCurGpIndex();
  if (index < 0) {
    AppMessageBox(GetSafeHwnd(), "请切换到个股画面后,再使用[预警委托]功能!", MB_ICONWARNING);
    return;
  }
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) {
    AppMessageBox(GetSafeHwnd(), GetRightsDenyText(1020), MB_ICONINFORMATION);
    return;
  }
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  int pos = FindWarnCondItem(g_Warn, static_cast<short>(s->nMarket), code);
  const bool inserted = pos < 0;
  if (inserted) {
    WarnCondItem item{};
    std::snprintf(item.Code, sizeof item.Code, "%s", code);
    item.nMarket = static_cast<short>(s->nMarket);
    if (!InsertWarnCondItem(g_Warn, item)) {
      AppMessageBox(GetSafeHwnd(), "条件预警的品种太多,不能再加入!", MB_ICONWARNING);
      return;
    }
    pos = 0;
  }
  // Without a dialog runner the command stops here and leaves no record behind.
  if (!g_warnCondRunner) {
    if (inserted) g_Warn.cond.erase(g_Warn.cond.begin());
    return;
  }
  WarnCondItem& item = g_Warn.cond[static_cast<size_t>(pos)];
  WarnCondFields f;
  f.upPrice = item.fUpPrice;
  f.downPrice = item.fDownPrice;
  f.upAction = item.nUpAction;
  f.downAction = item.nDownAction;
  f.avgCross = item.bAvgCross;
  f.dailyChange = WarnFieldToPercent(item.wDailyChange);
  f.turnover = WarnFieldToPercent(item.wTurnover);
  f.etfPremium = WarnFieldToPercent(item.wEtfPremium);
  f.security = index;
  f.position = pos;
  const float upBefore = item.fUpPrice, downBefore = item.fDownPrice;

  const bool wasOn = m_warn.CondRunning();
  m_warn.SetCondSwitch(false);
  CView* view = ActiveView();
  if (view && view->GetSafeHwnd()) view->PostMessage(WM_PAINT, 0, 0);
  const INT_PTR answer = g_warnCondRunner(this, f);
  // The dialog may have moved the record's break prices live: find it again.
  WarnCondItem& now = g_Warn.cond[static_cast<size_t>(pos)];
  if (answer == IDOK) {
    // Once a run, over an active K-line chart: the charts may show the break lines.
    auto* chart = dynamic_cast<CUnitView*>(view);
    if (!g_bBreakLinesAsked && chart && chart->GetActiveKlinePeriod() >= 0) {
      g_bBreakLinesAsked = true;
      if (AppMessageBox(GetSafeHwnd(), "您是否想在分析图中显示上破下破线?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        UserSettings.IsTokenShow[kFxtTokenBreakLines] = 1;
        if (chart->GetSafeHwnd()) chart->Invalidate();
      }
    }
    now.fUpPrice = f.upPrice;
    now.fDownPrice = f.downPrice;
    now.nUpAction = static_cast<BYTE>(f.upAction);
    now.nDownAction = static_cast<BYTE>(f.downAction);
    now.bAvgCross = static_cast<BYTE>(f.avgCross);
    now.wDailyChange = PercentToWarnField(f.dailyChange);
    now.wTurnover = PercentToWarnField(f.turnover);
    now.wEtfPremium = PercentToWarnField(f.etfPremium);
    bool on = wasOn;
    if (!on && g_bHostOnline[kQuoteHost] &&
        AppMessageBox(GetSafeHwnd(), "条件预警还没有打开,您是否想打开?", MB_YESNO | MB_ICONINFORMATION) == IDYES)
      on = true;
    m_warn.SetCondSwitch(on);
    SaveWarnColumnFiles();
    m_warn.BuildWarnGPList();
    RestartAlertPolling();
    MarkWarnHitsOfGP(g_Warn, index);
  } else {
    now.fUpPrice = upBefore;
    now.fDownPrice = downBefore;
    if (f.deleted) std::snprintf(now.Code, sizeof now.Code, "-1");
    if (inserted && !f.deleted) g_Warn.cond.erase(g_Warn.cond.begin() + pos);
    for (auto it = g_Warn.cond.begin(); it != g_Warn.cond.end();)
      it = std::strcmp(it->Code, "-1") == 0 ? g_Warn.cond.erase(it) : it + 1;
    m_warn.SetCondSwitch(wasOn);
  }
  if (view && view->GetSafeHwnd()) view->PostMessage(kMsgWarnLinesMoved, 0, 0);
  PublishWarnMarks(g_Warn);
}
