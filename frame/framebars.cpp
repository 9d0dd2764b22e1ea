// CMainFrame's bars on request: the views' 2128, showing a bar by kind, the drawing tool bar
// (4104), the status bar (59393) and the broker function row (694); the watch wizard of the
// home-page run module (4002, 4003).
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "comm/hostconnect.h"
#include "datastore/marketclock.h"
#include "drawing/selfline.h"
#include "drawing/selflinebrowse.h"
#include "info/shellopen.h"
#include "frame/mainframe.h"
#include "frame/poststart.h"
#include "frame/treebar.h"
#include "frame/viewhelpers.h"
#include "trade/modulehost.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"

namespace {

// Shows, hides and places the frame's bars, handles the line-drawing commands and drives the watch
// wizard. Requests from views arrive in OnBarRequest, while the commands have their own toggle
// handlers; the bars are switched through ShowSideBar or through ShowControlBar followed by
// RecalcLayout. The bars' check marks come from the real window state, and a bar that has not been
// created counts as hidden. The drawing bar's position and the status bar's switches are kept in
// UserSettings.
bool Shown(CWnd& bar) { return bar.GetSafeHwnd() && bar.IsWindowVisible(); }

}  // namespace

// ---- 2128 and the bar kinds ------------------------------------------------------------------

LRESULT CMainFrame::OnBarRequest(WPARAM wParam, LPARAM) {
  switch (static_cast<int>(wParam)) {
    case 0:
      // Here the panel is hidden only if the tree bar was showing; request 6 hides it regardless.
      if (Shown(m_wndTreeBar)) {
        ShowSideBar(m_wndTreeBar, FALSE);
        ShowBigDataPanel(FALSE);
      }
      break;
    case 6: ShowBigDataPanel(FALSE); break;
    case 1:
      if (Shown(m_wndAssistBar)) ShowSideBar(m_wndAssistBar, FALSE);
      break;
    case 2:
    case 4:
    case 5:
      if (Shown(m_wndTreeBar)) ShowSideBar(m_wndTreeBar, FALSE);
      // All three requests hide the tree bar. Request 2 hides the assistant bar too, 5 keeps it
      // but floats it, and 4 leaves it alone.
      if (wParam == 2 && Shown(m_wndAssistBar)) ShowSideBar(m_wndAssistBar, FALSE);
      // 5 floats the assistant bar off the layout (its float command does nothing at full size).
      if (wParam == 5 && Shown(m_wndAssistBar) && !m_wndAssistBar.IsMaximized())
        m_wndAssistBar.SendMessage(WM_COMMAND, kBarCmdFloat, 0);
      break;
    default: break;
  }
  return 0;
}

void CMainFrame::ShowBar(int kind, BOOL show) {
  switch (kind) {
    case 0: ShowSideBar(m_wndTreeBar, show); break;
    case 1: {
      if (!m_wndAssistBar.GetSafeHwnd()) break;
      auto* layout = HasCurrentView() ? dynamic_cast<CComView2*>(g_ViewManager.m_pActiveView) : nullptr;
      // The command is posted, so it is handled only after ShowSideBar below has run.
      if (show && layout && layout->m_bEditMode == 2 && !m_wndAssistBar.IsMaximized())
        m_wndAssistBar.PostMessage(WM_COMMAND, kBarCmdFloat, 0);
      ShowSideBar(m_wndAssistBar, show);
      break;
    }
    case 2:
      if (m_wndDrawToolBar.GetSafeHwnd()) {
        ShowControlBar(&m_wndDrawToolBar, show, FALSE);
        RecalcLayout();
      }
      break;
    default: break;
  }
}

// ---- 4104, 59393, 694 ------------------------------------------------------------------------

void CMainFrame::OnToggleDrawToolBar() {
  if (!m_wndDrawToolBar.GetSafeHwnd()) return;
  CRect main = m_rcMainWindow;
  if (main.IsRectEmpty()) GetWindowRect(&main);
  int x = UserSettings.DrawToolPos_x, y = UserSettings.DrawToolPos_y;
  // The point is passed by address and may be changed. It is saved and the bar floated there only
  // when the call succeeds; otherwise the bar is just shown or hidden.
  if (PlaceDrawToolPoint(main, &x, &y)) {
    UserSettings.DrawToolPos_x = x;
    UserSettings.DrawToolPos_y = y;
    FloatControlBar(&m_wndDrawToolBar, CPoint(x, y), CBRS_ALIGN_TOP);
  }
  ShowBar(2, m_wndDrawToolBar.IsWindowVisible() ? FALSE : TRUE);
}

void CMainFrame::OnUpdateDrawToolBar(CCmdUI* ui) { ui->SetCheck(Shown(m_wndDrawToolBar) ? 1 : 0); }

// ---- 2137, 33665 ---------------------------------------------------------------------------------

int CMainFrame::AskSelfLineAlerts(const char* gb) {
  return AppMessageBox(GetSafeHwnd(), gb, MB_ICONINFORMATION | MB_YESNO);
}

LRESULT CMainFrame::OnSelfLineAdded(WPARAM tool, LPARAM) {
  if (tool == kToolAlert) {
    // The user is asked only when condition alerts are off and the quote host is online. Whatever
    // the answer, the alert list is rebuilt and the pass counter restarts at 0.
    if (!m_warn.CondRunning() && g_bHostOnline[kQuoteHost] &&
        AskSelfLineAlerts("条件预警还没有打开,您是否想打开?\r\n\r\n画线预警仅当条件预警打开后才生效") == IDYES) {
      m_warn.SetCondSwitch(true);
      m_warn.CheckCondWarnReady();
      m_warn.UpdateListDlgs();
    }
    m_warn.BuildWarnGPList();
    m_nWarnPass = 0;
  }
  // With the pen kept, the tool's own command is posted again: a line drawn with 4110 posts 4110.
  // Posting lets the current message finish first.
  if (m_bKeepPen && tool >= 4106 && tool <= 4150) PostMessage(WM_COMMAND, tool, 0);
  return 0;
}

void CMainFrame::OnKeepPen() {
  m_bKeepPen = !m_bKeepPen;
  // Only switching off needs a command, which goes back to the selection tool.
  if (!m_bKeepPen) PostMessage(WM_COMMAND, kToolSelect, 0);
}

void CMainFrame::OnUpdateKeepPen(CCmdUI* ui) { ui->SetCheck(m_bKeepPen ? 1 : 0); }

// ---- 33668: the line browser ---------------------------------------------------------------------

void CMainFrame::OnSelfLineBrowse() {
  if (!g_pSelfLineMgr) return;
  SelfLineBrowseHooks hooks;
  hooks.currentStock = &GetCurGpIndex;
  hooks.showLine = [](const SELFLINE& l, const StockInfo* s) {
    if (l.Period == kPeriodIntraday) ShowGpInCurView(s->Code, s->nMarket, 0, 0);
    else OpenGpInView(s->Code, s->nMarket, 0, nullptr, 0, 0, 0, l.Period);
  };
  hooks.openFile = [](HWND owner, const char* quoted) {
    return ShellOpenURL(owner, "open", quoted, SW_SHOWNORMAL);
  };
  // The hooks are installed before the dialog exists, so it can use them from the start.
  SetSelfLineBrowseHooks(hooks);
  CSelfLineBrowseDlg dlg(this, g_pSelfLineMgr);
  dlg.DoModal();
  if (CView* view = GetActiveView()) view->Invalidate();
}

void CMainFrame::OnToggleStatusBar() {
  if (!m_wndStatusBar.GetSafeHwnd()) return;
  // The new state comes from the window and not from the setting, so the stored value matches the
  // bar again after each toggle.
  const BOOL show = m_wndStatusBar.IsWindowVisible() ? FALSE : TRUE;
  ShowControlBar(&m_wndStatusBar, show, FALSE);
  RecalcLayout();
  UserSettings.bStatusBarShow = show;
}

void CMainFrame::OnUpdateStatusBarShown(CCmdUI* ui) { ui->SetCheck(Shown(m_wndStatusBar) ? 1 : 0); }

void CMainFrame::OnToggleBrokerFuncRow() {
  UserSettings.ShowVorbFuncBar = UserSettings.ShowVorbFuncBar ? 0 : 1;
  ResizeStatusBar();
}

// ---- The watch wizard ------------------------------------------------------------------------

int CMainFrame::CallWatchWizard(int code) {
  // Without the module the result is 0, which IsWatchWizardShown reads as not shown.
  if (!g_ModuleEntry.pQEL_ShowGN) return 0;
  WORD word = 0;
  return g_ModuleEntry.pQEL_ShowGN(code, 0, 0, 0, &word, 0);
}

void CMainFrame::ShowWatchWizard(BOOL show) {
  // Tested here as well as in CallWatchWizard, because without the module PageMyStocksQuotes must
  // not run either.
  if (!g_ModuleEntry.pQEL_ShowGN) return;
  // Code 4 shows the wizard and 5 hides it; 6 asks whether it is shown, and 7 is sent for the
  // settings.
  CallWatchWizard(show ? 4 : 5);
  if (show) PageMyStocksQuotes(TRUE);
}

BOOL CMainFrame::IsWatchWizardShown() { return CallWatchWizard(6) != 0 ? TRUE : FALSE; }

void CMainFrame::OnWatchWizard() { ShowWatchWizard(IsWatchWizardShown() ? FALSE : TRUE); }

void CMainFrame::OnUpdateWatchWizard(CCmdUI* ui) { ui->SetCheck(IsWatchWizardShown() ? 1 : 0); }

void CMainFrame::OnWatchWizardSettings() { CallWatchWizard(7); }
