// The main frame's share of the rolling rows: an item of a row clicked (7429 to 7431), a row's
// close mark (7432, 7433), and the commands that show, open and close the rows (33315, 1701,
// 1702); the status bar then takes its new height.
// Part of the CMainFrame object (mainframe.h).
#include <cstring>

#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/ostrid/ostrid.h"
#include "frame/mainframe.h"
#include "frame/mainstatusbar.h"
#include "frame/rollinfosetdlg.h"
#include "frame/statuswnd.h"
#include "frame/viewhelpers.h"

namespace {
// The information library's title record of a row's list (0, 1 rolling lists, 2 the top list).
bool RowTitle(int list, int row, InfoTitleRec* out) {
  if (!INFO_IsConnect() || row < 0) return false;
  return (list == 2 ? INFO_GetTopTitle(0, row, out) : INFO_GetRollTitle(list, row, out)) != 0;
}
}  // namespace

LRESULT CMainFrame::OnRollItemClick(WPARAM wParam, LPARAM lParam) {
  const MSG* m = GetCurrentMessage();
  const int list = m ? static_cast<int>(m->message - kMsgRollClick) : 0;
  if (wParam == 3) {
    // A quote item: its security in the current view.
    if (const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(static_cast<int>(lParam)) : nullptr)
      ShowGpInCurView(s->Code, s->nMarket, 0, 0);
  } else if (wParam == 2 && lParam >= 1) {
    // A text item: its article through the information library (the host's notice has no title).
    InfoTitleRec title{};
    if (RowTitle(list, static_cast<int>(lParam) - 1, &title)) INFO_ShowFunc(976, &title, 39);
  }
  return 0;
}

LRESULT CMainFrame::OnRollRowClose(WPARAM, LPARAM) {
  const MSG* m = GetCurrentMessage();
  if (m && m->message == kMsgRollClose) UserSettings.RollOpen = 0;
  else UserSettings.RollOpen_Slow = 0;
  UpdateRollShown();
  ResizeStatusBar();
  return 0;
}

void CMainFrame::OnRollCommand(UINT id) {
  UserSettingsRec& u = UserSettings;
  if (id == kCmdToggleRollInfo) u.bSomeRollOpen = u.bSomeRollOpen ? 0 : 1;
  else u.bSomeRollOpen = id == kCmdRollOpen ? 1 : 0;
  SyncRollRows();
  ResizeStatusBar();
}

void CMainFrame::ResizeStatusBar() {
  if (!m_wndStatusBar.GetSafeHwnd()) return;
  m_wndStatusBar.GetStatusBarCtrl().SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(GetMainStatusBarHeight()), 0);
  RecalcLayout();
  m_wndStatusBar.PostMessage(kMsgRollApply, 0, 0);
}

void CMainFrame::OnRollSettings() {
  CRollInfoSetDlg dlg(this);
  if (dlg.DoModal() != IDOK || !UserSettings.bSomeRollOpen || !m_wndStatusBar.GetSafeHwnd()) return;
  m_wndStatusBar.PostMessage(kMsgRollApply, 0, 0);
  m_wndStatusBar.PostMessage(kMsgRollLoad, 0, 0);
  m_wndStatusBar.PostMessage(kMsgRollLoad, 1, 0);
}
