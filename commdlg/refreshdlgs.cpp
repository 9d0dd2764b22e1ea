// The refresh dialogs 525 and 526: texts and progress by mode, one request at a time through
// CRefreshRun with the dialog's requester sequence, and their end.
#include "commdlg/refreshdlgs.h"

#include <atomic>
#include <cstdio>

#include "app/util/tradstr.h"
#include "comm/commmsg.h"
#include "comm/hostconnect.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "platform/ctl/ctlconst.h"
#include "platform/wnd/winapi.h"

namespace {

// The requester sequences of the two dialogs: a dialog takes its kind's when it is created and
// gives it back when it ends, so that the next one's ids follow the last one sent.
WORD g_wDataDlgSeq = 0;
WORD g_wHqDlgSeq = 0;

// Read by the receive threads that forward answers.
std::atomic<HWND> g_hOpenDlg{nullptr};
std::atomic<int> g_nOpenViewKind{-1};

struct ModeTexts {
  int mode;
  const char* caption;
  const char* text;
};
const ModeTexts kModeTexts[] = {
    {kRefreshQuotes, "刷新数据", "正在刷新当前行情..."},
    {kRefreshPage, "刷新数据", "正在刷新当前行情..."},
    {kRefreshL2Stat, "刷新数据", "正在刷新统计数据..."},
    {kRefreshL2Flow, "刷新数据", "正在刷新统计数据..."},
    {kRefreshStatBlock, "刷新数据", "正在刷新统计数据..."},
    {kRefreshAnalysis, "请求数据", "请求分析数据中,请稍等..."},
};

}  // namespace

// ---- The common part.

BEGIN_MESSAGE_MAP(CRefreshDlgBase, CDialog)
  ON_WM_TIMER()
  ON_MESSAGE(UM_ANSWER_ARRIVED, OnAnswerArrived)
END_MESSAGE_MAP()

CRefreshDlgBase::CRefreshDlgBase(UINT idd, int viewKind, WORD* sharedSeq, CWnd* parent)
    : CDialog(idd, parent), m_run(viewKind, &m_wSeq), m_wSeq(*sharedSeq), m_pSharedSeq(sharedSeq),
      m_viewKind(viewKind) {}

CRefreshDlgBase::~CRefreshDlgBase() {
  if (m_bOpen) {
    g_hOpenDlg = nullptr;
    g_nOpenViewKind = -1;
    g_bRefreshDlgRunning = 0;
  }
}

BOOL CRefreshDlgBase::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const ModeTexts& t : kModeTexts) {
    if (t.mode != m_run.GetMode()) continue;
    SetWindowText(ToTradStr(t.caption));
    m_text = t.text;
  }
  if (GetDlgItem(kIdcText)) SetDlgItemText(kIdcText, ToTradStr(m_text));
  SendDlgItemMessage(kIdcProgress, PBM_SETRANGE32, 0, static_cast<LPARAM>(m_run.GetTotal()));
  SendDlgItemMessage(kIdcProgress, PBM_SETPOS, 0, 0);
  g_hOpenDlg = m_hWnd;
  g_nOpenViewKind = m_viewKind;
  g_bRefreshDlgRunning = 1;
  m_bOpen = TRUE;
  if (!m_run.SendNext()) Finish();
  return TRUE;
}

void CRefreshDlgBase::ShowProgress() {
  const int total = m_run.GetTotal();
  const int pos = m_run.GetPosition();
  char text[160];
  std::snprintf(text, sizeof text, "%s[%d%%]", m_text,
                total > 0 ? static_cast<int>(static_cast<long long>(pos) * 100 / total) : 100);
  if (GetDlgItem(kIdcText)) SetDlgItemText(kIdcText, ToTradStr(text));
  SendDlgItemMessage(kIdcProgress, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
}

LRESULT CRefreshDlgBase::OnAnswerArrived(WPARAM wParam, LPARAM) {
  if (m_bEnding) return 0;
  int r = m_run.OnAnswer(static_cast<int>(wParam));
  if (r < 0) return 0;   // not the answer of the request on its way
  ShowProgress();
  if (r == 1) {
    Finish();
  } else {
    SetTimer(kTimerNext, kNextDelayMs, nullptr);
  }
  return 0;
}

void CRefreshDlgBase::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerNext) {
    KillTimer(kTimerNext);
    if (!m_bEnding && !m_run.SendNext()) Finish();
    return;
  }
  OnOwnTimer(nIDEvent);
}

void CRefreshDlgBase::Finish() {
  if (m_bEnding) return;
  m_bEnding = TRUE;
  PostMessage(WM_COMMAND, IDCANCEL, 0);
}

void CRefreshDlgBase::OnCancel() {
  // Escape or the cancel button before the run ended: the user's cancel; nothing more is sent
  // and a late answer of the request on its way goes nowhere.
  if (!m_bEnding) m_bCancelled = TRUE;
  m_bEnding = TRUE;
  KillTimer(kTimerNext);
  m_unrefreshed = m_run.GetUnrefreshed();
  // The sequence goes back whatever ended the run: a later dialog never reuses the id of a
  // request whose answer may still come.
  *m_pSharedSeq = m_wSeq;
  if (m_bOpen) {
    g_hOpenDlg = nullptr;
    g_nOpenViewKind = -1;
    g_bRefreshDlgRunning = 0;
    m_bOpen = FALSE;
  }
  OnEnded();
  EndDialog(IDCANCEL);
}

// ---- Dialog 525.

CRefreshDataDlg::CRefreshDataDlg(CWnd* pParent)
    : CRefreshDlgBase(static_cast<UINT>(IDD), kViewKind, &g_wDataDlgSeq, pParent) {}

BOOL CRefreshDataDlg::OnInitDialog() {
  SetTimer(kTimerClose, kCloseAfterMs, nullptr);
  return CRefreshDlgBase::OnInitDialog();
}

void CRefreshDataDlg::OnOwnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerClose) return;
  KillTimer(kTimerClose);
  if (!m_run.IsComplete()) m_bTimedOut = TRUE;
  Finish();
}

BOOL CRefreshDataDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYUP) {
    // Kept for the grid, which the page refresh answers.
    m_bKeyUp = TRUE;
    m_keyUp = *pMsg;
  }
  return CRefreshDlgBase::PreTranslateMessage(pMsg);
}

void CRefreshDataDlg::OnEnded() {
  KillTimer(kTimerClose);
  if (m_run.GetMode() == kRefreshPage && m_bKeyUp && m_pPage && m_pPage->hGrid &&
      IsWindow(m_pPage->hGrid))
    ::PostMessage(m_pPage->hGrid, m_keyUp.message, m_keyUp.wParam, m_keyUp.lParam);
  m_bKeyUp = FALSE;
}

// ---- Dialog 526.

CRefreshHqDlg::CRefreshHqDlg(CWnd* pParent)
    : CRefreshDlgBase(static_cast<UINT>(IDD), kViewKind, &g_wHqDlgSeq, pParent) {}

// ---- The frame's side.

HWND GetOpenRefreshDlg() { return g_hOpenDlg.load(); }

BOOL ForwardRefreshDlgAnswer(int nConnect) {
  HWND h = g_hOpenDlg.load();
  if (!h || nConnect < 0 || nConnect >= kHostConnectNum ||
      RequesterType(g_CurAnswer[nConnect].requesterId) != g_nOpenViewKind || !IsWindow(h))
    return FALSE;
  SendMessage(h, UM_ANSWER_ARRIVED, static_cast<WPARAM>(nConnect), 0);
  return TRUE;
}

int RunRefreshDataDlg(CWnd* pParent, int nMode, RefreshPageRec* pPage) {
  CRefreshDataDlg dlg(pParent);
  dlg.SetMode(nMode);
  if (nMode == kRefreshPage) {
    dlg.SetPage(pPage);
  } else {
    dlg.SetList(g_RefreshList.pIndices, g_RefreshList.nCount);
  }
  dlg.DoModal();
  return static_cast<int>(dlg.GetUnrefreshed().size());
}
