// The main window's local-data commands: the group calculator, the marks manager, the local
// instrument sheet and the base-data update.
#include "comm/refreshqueue.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "frame/answerdispatch.h"
#include "frame/mainframe.h"
#include "sectors/dialogs/blockcalcdlg.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "sectors/dialogs/downloaddlg.h"
#include "sectors/dialogs/localstkdlgs.h"
#include "sectors/dialogs/markmngdlg.h"

void CMainFrame::OnBlockCalc() {
  CBlockCalcDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::OnMarkManager() {
  CMarkMngDlg dlg(this);
  dlg.DoModal();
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
  dlg.DoModal();
  g_pAnswerSlot[CDataUpdateDlg::kViewKind] = nullptr;
  s_running = false;
}
