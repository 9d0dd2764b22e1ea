// The refresh dialogs: CRefreshDataDlg (dialog 525) for the main frame's quote, page and
// statistics refreshes, and CRefreshHqDlg (dialog 526) for the snapshots and analysis bars of the
// strategy functions. Both show their progress while CRefreshRun sends one request at a time, and
// close themselves when the run ends, when cancelled, or (525) after 120 seconds.
#pragma once

#include <vector>

#include "comm/sync/refreshrun.h"
#include "comm/sync/timedrefresh.h"
#include "platform/ctl/dialog.h"
#include "platform/win/wintypes.h"

class CRefreshDlgBase : public CDialog {
 public:
  static constexpr int kIdcText = 4830;
  static constexpr int kIdcProgress = 4831;
  static constexpr UINT_PTR kTimerNext = 1;   // the 5 ms pause before the next request
  static constexpr UINT kNextDelayMs = 5;

  ~CRefreshDlgBase() override;
  // Before DoModal: the mode and its input.
  void SetMode(int mode) { m_run.SetMode(mode); }
  void SetList(const int* indices, int count) { m_run.SetList(indices, count); }

  // After the dialog ended: whether the run went to its end, whether the user cancelled it, and
  // the securities (analysis requests: their securities) it did not refresh.
  BOOL IsComplete() const { return m_run.IsComplete(); }
  BOOL WasCancelled() const { return m_bCancelled; }
  const std::vector<int>& GetUnrefreshed() const { return m_unrefreshed; }
  const CRefreshRun& GetRun() const { return m_run; }

  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  CRefreshDlgBase(UINT idd, int viewKind, WORD* sharedSeq, CWnd* parent);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnAnswerArrived(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The end of the run: the dialog posts itself IDCANCEL.
  void Finish();
  virtual void OnOwnTimer(UINT_PTR) {}
  virtual void OnEnded() {}

  CRefreshRun m_run;

 private:
  void ShowProgress();
  WORD m_wSeq;
  WORD* m_pSharedSeq;
  int m_viewKind;
  const char* m_text = "";    // GB
  BOOL m_bEnding = FALSE;
  BOOL m_bCancelled = FALSE;
  BOOL m_bOpen = FALSE;
  std::vector<int> m_unrefreshed;
};

class CRefreshDataDlg : public CRefreshDlgBase {
 public:
  enum { IDD = 525 };
  static constexpr int kViewKind = 13;
  static constexpr UINT_PTR kTimerClose = 256;
  static constexpr UINT kCloseAfterMs = 120000;

  explicit CRefreshDataDlg(CWnd* pParent = nullptr);
  // Mode 2: the grid's page record.
  void SetPage(RefreshPageRec* page) { m_pPage = page; m_run.SetPage(page); }
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The 120 seconds ran out before the run ended.
  BOOL TimedOut() const { return m_bTimedOut; }

 protected:
  void OnOwnTimer(UINT_PTR nIDEvent) override;
  void OnEnded() override;

 private:
  RefreshPageRec* m_pPage = nullptr;
  BOOL m_bKeyUp = FALSE;
  MSG m_keyUp = {};
  BOOL m_bTimedOut = FALSE;
};

class CRefreshHqDlg : public CRefreshDlgBase {
 public:
  enum { IDD = 526 };
  static constexpr int kViewKind = 20;

  explicit CRefreshHqDlg(CWnd* pParent = nullptr);
  // Mode 6: the analysis requests (bars allocated into them, see AnalysisRequest).
  void SetAnalysis(AnalysisRequest* requests, int count) { m_run.SetAnalysis(requests, count); }
};

// The open refresh dialog's window, null when none is open.
HWND GetOpenRefreshDlg();
// The main frame's 4045 of a connection: an answer whose requester has the open refresh dialog's
// view kind goes to that dialog. TRUE when it went there.
// The main frame's answer routing calls it.
BOOL ForwardRefreshDlgAnswer(int nConnect);

// The main frame's handlers of command 33303 (mode 0) and message 4059 (wparam 3, 4 or 5) over
// the refresh list of the timed refreshes, and of message 4058 (mode 2) with the grid's page
// record: dialog 525 run modally. The number of securities not refreshed.
// The main frame's command and message handlers call it.
int RunRefreshDataDlg(CWnd* pParent, int nMode, RefreshPageRec* pPage = nullptr);
