// The main window's local-data commands: the group calculator, the marks manager, the local
// instrument sheet, the base-data update and the my-stocks synchronisation.
#include "comm/refreshqueue.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "frame/answerdispatch.h"
#include "formula/hostcallbacks.h"
#include "frame/mainframe.h"
#include "sectors/dialogs/blockcalcdlg.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "sectors/dialogs/downloaddlg.h"
#include "sectors/dialogs/localstkdlgs.h"
#include "sectors/dialogs/markmngdlg.h"
#include "sectors/dialogs/syncsetdlg.h"
#include "sectors/dialogs/zxgsync.h"

void CMainFrame::OnBlockCalc() {
  CBlockCalcDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::OnMarkManager() {
  CMarkMngDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::OnZxgSyncSettings() {
  CSyncSetDlg dlg(this);
  dlg.DoModal();
}

// 34399 and 34400 wait for the settings-package upload and download (SyncUserSettings).
void CMainFrame::OnZxgUpDown(UINT id) { RunZxgUpDown(this, id == kCmdZxgUpload); }

void CMainFrame::OnTradeZxgSync(UINT id) { RunTradeZxgSync(this, id == kCmdZxgToTrade ? 0 : 1); }

LRESULT CMainFrame::OnZxgSyncDone(WPARAM wParam, LPARAM) {
  if (wParam) CalcCmdCallBack(nullptr, 0, nullptr, 0, 20, 0, 0);
  return 0;
}

void CMainFrame::OnLocalStkSheet(UINT id) {
  RunLocalStkSheet(this, id == 34386 ? 0 : id == 34387 ? 1 : 2);
  RefreshViewsAfterConnect(1);
  BuildLocalIndexGpTable();
  m_warn.ResetHits();
  m_warn.BuildWarnGPList();
  PostMessage(2141, 0, 0);
}

// Only while the quote host is connected and no other update or download runs.
void CMainFrame::OnBaseDataUpdate() {
  static bool s_running = false;
  DataUpdateRequest request = g_DataUpdateRequest;
  g_DataUpdateRequest = DataUpdateRequest{};
  if (s_running || g_bDownloadRunning || !g_bHostOnline[request.mode == 5 ? 1 : 0]) return;
  s_running = true;
  CDataUpdateDlg dlg(this);
  dlg.m_Request = request;
  g_pAnswerSlot[CDataUpdateDlg::kViewKind] = &dlg;
  g_RefreshBusy.bDayFileDownload = 1;   // the timed refreshes wait meanwhile
  dlg.DoModal();
  g_RefreshBusy.bDayFileDownload = 0;
  g_pAnswerSlot[CDataUpdateDlg::kViewKind] = nullptr;
  s_running = false;
}
