// The main window's local-data commands: the group calculator, the marks manager and the local
// instrument sheet.
#include "comm/refreshqueue.h"
#include "datastore/localstkmng.h"
#include "frame/mainframe.h"
#include "sectors/dialogs/blockcalcdlg.h"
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
