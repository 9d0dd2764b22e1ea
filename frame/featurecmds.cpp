// The main frame's share of the application features: the version notice, the status dialog,
// the modeless ex-rights query and the viewing history saved at close.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/features/sysstatus.h"
#include "app/usagestat.h"
#include "app/features/versionnotice.h"
#include "commdlg/gbbqquery.h"
#include "formula/condselectdlg.h"
#include "formula/selection/compselectdlg.h"
#include "options/screening/qqclfilterdlg.h"
#include "formula/alerts/warngpdlg.h"
#include "formula/selection/customselectdlg.h"
#include "formula/selection/pluginseldlg.h"
#include "formula/selection/smartselect.h"
#include "formula/selection/smartselectdlg.h"
#include "panels/mainforcelistdlg.h"
#include "formula/formuladlgs.h"
#include "formula/formulaglue.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"
#include "app/util/appmsgbox.h"
#include "comm/loginconfig.h"
#include "frame/answerdispatch.h"
#include "frame/belongblockdlg.h"
#include "frame/frameclose.h"
#include "frame/functrees.h"
#include "frame/mainframe.h"
#include "frame/recentgpdlg.h"
#include "datastore/hqdatamgr.h"
#include "frame/viewhelpers.h"
#include "kline/fxtsmalldlgs.h"
#include "panels/deepwarndlg.h"
#include "panels/deepwarnsetdlg.h"
#include "panels/indexcontribdlg.h"
#include "panels/onlinepopdlg.h"
#include "datastore/marketclock.h"
#include "info/views/f10view.h"
#include "info/views/pendingpages.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "sectors/dialogs/downloaddlg.h"

// 2186: the update notice, unless NoAutoup is set.
LRESULT CMainFrame::OnUpdateNotice(WPARAM, LPARAM) { return g_bNoAutoup ? 0 : ShowUpdateNotice(); }

void CMainFrame::OnSysStatus() {
  CSysStatusDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::OnTimePoints() {
  CTimePointDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::OnTokenShow() {
  CTokenShowDlg dlg(this);
  // The frame is repainted only after OK; closing the dialog otherwise leaves it as drawn.
  if (dlg.DoModal() == IDOK) Invalidate(FALSE);
}

void CMainFrame::OnMainForceMonitor() {
  if (g_pMainForceWizard) {
    if (g_pMainForceWizard->IsIconic()) g_pMainForceWizard->ShowWindow(SW_RESTORE);
    return;
  }
  // A dialog that opens has to outlive this call, so it is on the heap; OnReleaseDialog deletes it
  // later through g_pMainForceWizard. When Open fails, nothing else will release it and it is
  // deleted here.
  auto* dlg = new CDeepWarnDlg(this);
  if (!dlg->Open()) delete dlg;
}

void CMainFrame::OnMainForceSettings() { RunDeepWarnSettings(this); }

// One dialog serves every tab: it is created at first use, reused afterwards, and told the wanted
// tab by the message at the end. A failed Create resets the pointer, so the next command tries
// again.
void CMainFrame::OnIndexContrib(WPARAM tab) {
  if (!m_pIndexContribDlg) {
    m_pIndexContribDlg = new CIndexContribDlg(this);
    if (!m_pIndexContribDlg->Create(kIndexContribTemplate, this)) {
      delete m_pIndexContribDlg;
      m_pIndexContribDlg = nullptr;
      return;
    }
    m_pIndexContribDlg->ShowWindow(SW_SHOW);
  } else if (m_pIndexContribDlg->IsIconic()) {
    m_pIndexContribDlg->ShowWindow(SW_RESTORE);
  }
  m_pIndexContribDlg->SendMessage(kMsgIndexContrib, tab, 0);
}

// The argument is the address of a dialog object, used only for comparison. TRUE means that the
// dialog was one of these two and is now gone; a value that matches neither has no effect and
// gives FALSE.
BOOL CMainFrame::ReleaseModelessDialog(WPARAM dialog) {
  if (m_pIndexContribDlg && dialog == reinterpret_cast<WPARAM>(m_pIndexContribDlg)) {
    if (m_pIndexContribDlg->GetSafeHwnd()) m_pIndexContribDlg->DestroyWindow();
    delete m_pIndexContribDlg;
    m_pIndexContribDlg = nullptr;
    return TRUE;
  }
  if (m_pOnlinePopDlg && dialog == reinterpret_cast<WPARAM>(m_pOnlinePopDlg)) {
    // The slot is emptied before the dialog is deleted, or an answer could be sent to a dead
    // object. The comparison leaves the slot alone when another receiver has taken it over.
    if (g_pAnswerSlot[kOnlinePopViewKind] == m_pOnlinePopDlg) g_pAnswerSlot[kOnlinePopViewKind] = nullptr;
    if (m_pOnlinePopDlg->GetSafeHwnd()) m_pOnlinePopDlg->DestroyWindow();
    delete m_pOnlinePopDlg;
    m_pOnlinePopDlg = nullptr;
    return TRUE;
  }
  return FALSE;
}

void CMainFrame::OnOnlinePop() {
  if (RefuseInSpecialEdition() || !g_bHostStatOffered) return;
  if (m_pOnlinePopDlg) {
    if (m_pOnlinePopDlg->IsIconic()) m_pOnlinePopDlg->ShowWindow(SW_RESTORE);
    m_pOnlinePopDlg->BringWindowToTop();
    return;
  }
  // Only creating the window needs the host. A window that is already open was brought forward
  // above even when offline, and OnUpdateOnlinePop enables the command by the same rule.
  if (!g_bHostOnline[0]) return;
  m_pOnlinePopDlg = new COnlinePopDlg(this);
  // The slot is filled before Create, so it already points to the dialog while the window is being
  // set up. A failed Create therefore has to empty it again before the delete.
  g_pAnswerSlot[kOnlinePopViewKind] = m_pOnlinePopDlg;
  if (!m_pOnlinePopDlg->Create(kOnlinePopTemplate, this)) {
    g_pAnswerSlot[kOnlinePopViewKind] = nullptr;
    delete m_pOnlinePopDlg;
    m_pOnlinePopDlg = nullptr;
    return;
  }
  m_pOnlinePopDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnUpdateOnlinePop(CCmdUI* ui) {
  ui->Enable(g_bHostStatOffered && (m_pOnlinePopDlg || g_bHostOnline[0]) ? TRUE : FALSE);
}

void CMainFrame::OnRecentGp() {
  if (m_pRecentGpDlg) {
    // SW_RESTORE also shows a minimised window, so one of the two calls is enough.
    if (m_pRecentGpDlg->IsIconic()) m_pRecentGpDlg->ShowWindow(SW_RESTORE);
    else m_pRecentGpDlg->ShowWindow(SW_SHOW);
    m_pRecentGpDlg->SetActiveWindow();
    return;
  }
  m_pRecentGpDlg = new CRecentGpDlg(this);
  if (!m_pRecentGpDlg->Create(kRecentGpDlgId, this)) {
    delete m_pRecentGpDlg;
    m_pRecentGpDlg = nullptr;
    return;
  }
  m_pRecentGpDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnGbbqQuery() {
  if (RefuseInSpecialEdition()) return;
  if (m_pGbbqDlg) {
    m_pGbbqDlg->ShowWindow(SW_SHOW);
    m_pGbbqDlg->SetActiveWindow();
    return;
  }
  // Both callbacks are static members of the dialog class and are set before the dialog is
  // created. They capture nothing: the active view and the data manager are looked up when a
  // callback runs, not when it is set.
  CGbbqQueryDlg::s_showSecurity = [](const char* code, int market) {
    char c[9] = {};
    // At most 8 characters go into the 9 zeroed bytes, so the copy stays terminated even when the
    // source is longer.
    std::strncpy(c, code, 8);
    ShowGpInCurView(c, market, 0, 0);
  };
  // OK: the security becomes the requested one of the page views, and the main view, when it is
  // one of them, is asked to show it (2226); another view shows it as Open does.
  CGbbqQueryDlg::s_makeCurrent = [](const char* code, int market) {
    // The pending code and market are stored first because the message sent below carries no
    // arguments.
    PendingPages().txtCode = code;
    PendingPages().txtMarket = static_cast<short>(market);
    CView* v = g_ViewManager.m_pActiveView;
    const int index = g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode(code, static_cast<short>(market)) : -1;
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (v && v->IsKindOf(RUNTIME_CLASS(CF11View)) && s) SetF11Security(s, nullptr);
    // A CTxtView is sent the message with the pending code alone, while a CF11View also needs a
    // security found in the data manager. If that lookup gives none, or another kind of view is
    // active, control falls through to s_showSecurity.
    if (v && (v->IsKindOf(RUNTIME_CLASS(CTxtView)) || (v->IsKindOf(RUNTIME_CLASS(CF11View)) && s))) {
      v->SendMessage(kMsgShowPendingGp, 0, 0);
      return;
    }
    CGbbqQueryDlg::s_showSecurity(code, market);
  };
  m_pGbbqDlg = new CGbbqQueryDlg(this);
  if (!m_pGbbqDlg->Create(CGbbqQueryDlg::IDD, this)) {
    delete m_pGbbqDlg;
    m_pGbbqDlg = nullptr;
    return;
  }
  m_pGbbqDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnCondSelect() {
  // The pending formula name ("sel_" links) is handed over before the dialog shows.
  const std::string& pending = PendingPages().selection;
  if (m_pCondSelectDlg) {
    if (!pending.empty()) m_pCondSelectDlg->Preselect(pending.c_str());
    m_pCondSelectDlg->ShowWindow(SW_SHOW);
    m_pCondSelectDlg->SetActiveWindow();
    return;
  }
  m_pCondSelectDlg = new CCondSelectDlg(this);
  // Here Preselect runs on an object that has no window yet, while above it runs on a live dialog,
  // so it has to work in both states.
  if (!pending.empty()) m_pCondSelectDlg->Preselect(pending.c_str());
  if (!m_pCondSelectDlg->Create(CCondSelectDlg::IDD, this)) {
    delete m_pCondSelectDlg;
    m_pCondSelectDlg = nullptr;
    return;
  }
  m_pCondSelectDlg->ShowWindow(SW_SHOW);
}

// The pattern shared by the selection dialogs below: a non-null pointer means that the dialog
// exists, perhaps hidden or minimised, so it is restored, shown and activated instead of created
// twice. Otherwise it is created, and a failed Create deletes the object and resets the pointer so
// that the next command can try again.
void CMainFrame::OnQQClFilter() {
  if (m_pQQClFilterDlg) {
    if (m_pQQClFilterDlg->IsIconic()) m_pQQClFilterDlg->ShowWindow(SW_RESTORE);
    m_pQQClFilterDlg->ShowWindow(SW_SHOW);
    m_pQQClFilterDlg->SetActiveWindow();
    return;
  }
  m_pQQClFilterDlg = new CQQClFilterDlg(this);
  if (!m_pQQClFilterDlg->Create(CQQClFilterDlg::IDD, this)) {
    delete m_pQQClFilterDlg;
    m_pQQClFilterDlg = nullptr;
    return;
  }
  m_pQQClFilterDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnCompSelect() {
  if (m_pCompSelectDlg) {
    if (m_pCompSelectDlg->IsIconic()) m_pCompSelectDlg->ShowWindow(SW_RESTORE);
    m_pCompSelectDlg->ShowWindow(SW_SHOW);
    m_pCompSelectDlg->SetActiveWindow();
    return;
  }
  // The frame keeps this pointer until OnReleaseDialog is given the same address; after that the
  // command builds a new dialog.
  m_pCompSelectDlg = new CCompSelectDlg(this);
  if (!m_pCompSelectDlg->Create(CCompSelectDlg::IDD, this)) {
    delete m_pCompSelectDlg;
    m_pCompSelectDlg = nullptr;
    return;
  }
  m_pCompSelectDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnCustomSelect() {
  if (m_pCustomSelectDlg) {
    if (m_pCustomSelectDlg->IsIconic()) m_pCustomSelectDlg->ShowWindow(SW_RESTORE);
    m_pCustomSelectDlg->ShowWindow(SW_SHOW);
    m_pCustomSelectDlg->SetActiveWindow();
    return;
  }
  m_pCustomSelectDlg = new CCustomSelectDlg(this);
  if (!m_pCustomSelectDlg->Create(CCustomSelectDlg::IDD, this)) {
    delete m_pCustomSelectDlg;
    m_pCustomSelectDlg = nullptr;
    return;
  }
  m_pCustomSelectDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnPluginSelect() {
  if (m_pPluginSelectDlg) {
    if (m_pPluginSelectDlg->IsIconic()) m_pPluginSelectDlg->ShowWindow(SW_RESTORE);
    m_pPluginSelectDlg->ShowWindow(SW_SHOW);
    m_pPluginSelectDlg->SetActiveWindow();
    return;
  }
  m_pPluginSelectDlg = new CPluginSelectDlg(this);
  if (!m_pPluginSelectDlg->Create(CPluginSelectDlg::IDD, this)) {
    delete m_pPluginSelectDlg;
    m_pPluginSelectDlg = nullptr;
    return;
  }
  m_pPluginSelectDlg->ShowWindow(SW_SHOW);
}

// Modes 0 and 1 are the same two that OnReleaseDialog goes through when a list is closed.
void CMainFrame::OnShowRadarList() { m_warn.ShowListDlg(0); }
void CMainFrame::OnShowCondList() { m_warn.ShowListDlg(1); }

namespace {
template <class Dlg>
bool BringToFront(Dlg* dlg) {
  // A pointer alone is not enough here, the dialog must also have a window. False tells the caller
  // to go on and create one.
  if (!dlg || !dlg->GetSafeHwnd()) return false;
  if (dlg->IsIconic()) dlg->ShowWindow(SW_RESTORE);
  dlg->ShowWindow(SW_SHOW);
  dlg->SetActiveWindow();
  return true;
}
}  // namespace

void CMainFrame::OnSmartSelect() {
  if (BringToFront(m_pSmartDlg)) return;
  // The engine runs before there is any window. When Run returns false, nothing has been stored in
  // the frame yet, so deleting the engine undoes everything.
  auto* engine = new CSmartSelectEngine(this);
  const LONG today = GetTodayDate();
  // Run gets the address of this date and may change it; the comparison with today below then
  // decides whether the caption is replaced.
  LONG cutOff = today;
  if (!engine->Run(&cutOff)) {
    delete engine;
    return;
  }
  // The window owns the engine; a past cut-off date goes into its caption.
  char caption[64] = {};
  if (cutOff != today) std::snprintf(caption, sizeof caption, "智能选股 %ld", static_cast<long>(cutOff));
  m_pSmartDlg = new CSmartSelectDlg(this, engine, caption[0] ? caption : nullptr);
  // This is a second pointer to the engine, not a second owner. It has to be cleared wherever the
  // dialog is deleted, as below and in OnReleaseDialog.
  m_pSmartEngine = engine;
  if (!m_pSmartDlg->Create(CSmartSelectDlg::IDD, this)) {
    delete m_pSmartDlg;
    m_pSmartDlg = nullptr;
    m_pSmartEngine = nullptr;
    return;
  }
  m_pSmartDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnMainForceOverview() {
  // BringToFront covers the open case, so the rest only has to create the list.
  if (BringToFront(m_pMainForceList)) return;
  m_pMainForceList = new CMainForceListDlg(this);
  if (!m_pMainForceList->Create(CMainForceListDlg::IDD, this)) {
    delete m_pMainForceList;
    m_pMainForceList = nullptr;
    return;
  }
  m_pMainForceList->ShowWindow(SW_SHOW);
}

// The after-close download, modal, its answers through slot 14; mode 1 runs the day download at
// once and closes after it (the after-close offer).
void RunDownloadDataDlg(CWnd* parent, int mode) {
  // Checked before anything is set up, so an offline call leaves the answer slot untouched.
  if (!g_bHostOnline[0]) {
    AppMessageBox(parent ? parent->GetSafeHwnd() : nullptr, "请先连接到行情主站!", MB_OK | MB_ICONWARNING);
    return;
  }
  CDownloadDataDlg dlg(parent);
  dlg.m_bAutoMode = mode == 1;
  // The dialog is a local object, so the slot may point to it only while DoModal runs. It has to
  // be emptied straight afterwards, or a late answer would reach an object that no longer exists.
  g_pAnswerSlot[CDownloadDataDlg::kViewKind] = &dlg;
  dlg.DoModal();
  g_pAnswerSlot[CDownloadDataDlg::kViewKind] = nullptr;
}

void CMainFrame::OnDownloadData() { RunDownloadDataDlg(this, 0); }

// Both the formula manager command and its menu state ask this, so the item is greyed under the
// same condition that makes the command return.
bool FormulaToolBusy() { return g_bSelectionRunning || g_bFormulaDlgOpen; }

void CMainFrame::OnFormulaManager() {
  if (!g_pCalcInterface || FormulaToolBusy()) return;
  // A zero result skips all the refreshing. Otherwise the CComView windows are told first and the
  // indicator trees are refilled after them.
  if (!g_pCalcInterface->PopupDlg(GetSafeHwnd())) return;
  std::vector<CView*> views = g_ViewManager.m_views;  // a view may close while it is told
  for (CView* v : views)
    if (IsObjectOfClass(v, "CComView") && v->GetSafeHwnd())
      v->SendMessage(kUmFormulasChanged, 0, 0);
  RefreshIndicatorTrees();
}

void CMainFrame::RefreshIndicatorTrees() {
  // The pages of the tree bar can be of different classes, so the class name is tested before the
  // static cast. Missing pages and pages without a window are passed over.
  for (int i = 0; i < m_wndTreeBar.GetPageCount(); ++i)
    if (CWnd* page = m_wndTreeBar.GetPage(i))
      if (IsObjectOfClass(page, "CZbTree") && page->GetSafeHwnd()) static_cast<CZbTree*>(page)->FillTree();
}

void CMainFrame::OnUpdateFormulaManager(CCmdUI* pCmdUI) {
  pCmdUI->Enable(g_pCalcInterface && !FormulaToolBusy());
}

// The wParam is the address of the dialog to release. Each block compares it with one stored
// pointer, and a match destroys the window, deletes the object and clears the pointer, which lets
// the next command create a fresh dialog. An address that matches nothing has no effect.
// ReleaseOptionDialog is asked first and ends the call when it takes the address.
LRESULT CMainFrame::OnReleaseDialog(WPARAM wParam, LPARAM) {
  if (ReleaseOptionDialog(wParam)) return 0;
  if (g_pMainForceWizard && reinterpret_cast<CWnd*>(wParam) == g_pMainForceWizard) {
    CWnd* dlg = g_pMainForceWizard;
    // The global is cleared before the window is destroyed, so code that runs during DestroyWindow
    // no longer finds the dialog. The local copy keeps it reachable for the delete.
    g_pMainForceWizard = nullptr;
    dlg->DestroyWindow();
    delete static_cast<CDeepWarnDlg*>(dlg);
  }
  if (m_pCondSelectDlg && reinterpret_cast<CCondSelectDlg*>(wParam) == m_pCondSelectDlg) {
    // The window goes before the object: DestroyWindow sends closing messages, and the dialog's
    // own handlers can still take them while the object is whole.
    m_pCondSelectDlg->DestroyWindow();
    delete m_pCondSelectDlg;
    m_pCondSelectDlg = nullptr;
  }
  if (m_pCompSelectDlg && reinterpret_cast<CCompSelectDlg*>(wParam) == m_pCompSelectDlg) {
    m_pCompSelectDlg->DestroyWindow();
    delete m_pCompSelectDlg;
    m_pCompSelectDlg = nullptr;
  }
  for (int mode : {0, 1})
    if (CWarnGPDlg* list = m_warn.ListDlg(mode); list && reinterpret_cast<CWarnGPDlg*>(wParam) == list) {
      // m_warn holds the pointer to its list, so it has to drop it before the list is deleted.
      m_warn.ForgetListDlg(list);
      list->DestroyWindow();
      delete list;
    }
  if (m_pSmartDlg && reinterpret_cast<CSmartSelectDlg*>(wParam) == m_pSmartDlg) {
    m_pSmartDlg->DestroyWindow();
    delete m_pSmartDlg;   // and its engine
    m_pSmartDlg = nullptr;
    m_pSmartEngine = nullptr;
  }
  if (m_pMainForceList && reinterpret_cast<CMainForceListDlg*>(wParam) == m_pMainForceList) {
    m_pMainForceList->DestroyWindow();
    delete m_pMainForceList;
    m_pMainForceList = nullptr;
  }
  if (m_pCustomSelectDlg && reinterpret_cast<CCustomSelectDlg*>(wParam) == m_pCustomSelectDlg) {
    m_pCustomSelectDlg->DestroyWindow();
    delete m_pCustomSelectDlg;
    m_pCustomSelectDlg = nullptr;
  }
  if (m_pPluginSelectDlg && reinterpret_cast<CPluginSelectDlg*>(wParam) == m_pPluginSelectDlg) {
    m_pPluginSelectDlg->DestroyWindow();
    delete m_pPluginSelectDlg;
    m_pPluginSelectDlg = nullptr;
  }
  if (m_pBelongDlg && reinterpret_cast<CBelongBlockDlg*>(wParam) == m_pBelongDlg) {
    m_pBelongDlg->DestroyWindow();
    delete m_pBelongDlg;
    m_pBelongDlg = nullptr;
  }
  if (m_pRecentGpDlg && reinterpret_cast<CRecentGpDlg*>(wParam) == m_pRecentGpDlg) {
    m_pRecentGpDlg->DestroyWindow();
    delete m_pRecentGpDlg;
    m_pRecentGpDlg = nullptr;
  }
  if (m_pGbbqDlg && reinterpret_cast<CGbbqQueryDlg*>(wParam) == m_pGbbqDlg) {
    m_pGbbqDlg->DestroyWindow();
    delete m_pGbbqDlg;
    m_pGbbqDlg = nullptr;
  }
  if (m_pZhSortPop && reinterpret_cast<CDialog*>(wParam) == m_pZhSortPop) {
    m_pZhSortPop->DestroyWindow();
    delete m_pZhSortPop;
    m_pZhSortPop = nullptr;
  }
  if (m_pSeatTrack && reinterpret_cast<CDialog*>(wParam) == m_pSeatTrack) {
    m_pSeatTrack->DestroyWindow();
    delete m_pSeatTrack;
    m_pSeatTrack = nullptr;
  }
  return 0;
}

// One dialog is reused for all requests. The wParam is passed on unchanged once the window exists,
// since the security arrives by a message to it; if Create fails, the request is dropped.
LRESULT CMainFrame::OnSectorsOfSecurity(WPARAM wParam, LPARAM) {
  if (!m_pBelongDlg) {
    m_pBelongDlg = new CBelongBlockDlg(this);
    if (!m_pBelongDlg->Create(CBelongBlockDlg::IDD, this)) {
      delete m_pBelongDlg;
      m_pBelongDlg = nullptr;
      return 0;
    }
  }
  if (m_pBelongDlg->IsIconic()) m_pBelongDlg->ShowWindow(SW_RESTORE);
  m_pBelongDlg->ShowWindow(SW_SHOW);
  m_pBelongDlg->SendMessage(CBelongBlockDlg::kMsgShowSecurity, wParam, 0);
  return 0;
}

void CMainFrame::SaveFeatureFiles() { g_UsageStat.Save(); }
