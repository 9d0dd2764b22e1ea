// The extended host's connect: the connect-and-fetch steps (login, server information, the
// table check and download of ds_mrk.dat, ds_time.dat and ds_code.dat, the load), the least
// dialog CDsConnectDlg that runs them, ConnectDsHost, and the frame's server-information entries.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/win/wintypes.h"

// Of the extended login answer (GetDsLoginAns): the protocol version, the main-force flag and
// the host's time of day minus the local one in seconds (g_lDsTimeOffset of the market clock).
extern float g_fDsHostVersion;
extern int g_bDsMainForce;
// g_lDsTimeOffset is the market clock's (datastore/marketclock.h).
// The view kind of the connect dialog's requests.
constexpr int kViewKindDsConnect = 18;

// The steps after the extended connection is up. Every answer of the extended host goes to
// OnAnswer while they run (the dialog's, or a test's delivery).
class CDsConnector {
 public:
  enum State { kIdle, kLoggingIn, kServerInfo, kFileInfo, kFileChunk, kDone, kFailed };
  // Sends the login; FALSE (state kFailed) when it cannot go out.
  BOOL Begin();
  // The answer being delivered on the extended connection; the state afterwards. On kDone the
  // host is logged in and the tables are loaded (CHqDataMgr::LoadExtMarkets with the thread
  // flag); on kFailed GetText says why.
  State OnAnswer();
  State GetState() const { return m_state; }
  const char* GetText() const { return m_text.c_str(); }
  // The tables were downloaded (the cache did not match the host's header).
  BOOL Fetched() const { return m_bFetched; }

 private:
  BOOL Fail(const char* text);
  BOOL Send(int (*build)(CDsConnector*));
  BOOL AskFileInfo();
  BOOL AskChunk();
  BOOL FileDone();
  BOOL Finish();
  std::atomic<State> m_state{kIdle};   // read by other threads while the steps run
  std::string m_text;
  int m_nFile = 0;
  LONG m_lLength = 0;
  char m_szMd5[33] = {};      // the MD5 the host announced for the file, empty when none
  std::vector<BYTE> m_data;
  BOOL m_bFetched = FALSE;
  WORD m_wRequester = 0;
};

// The least connect dialog (template 627): a status text and a cancel button. It connects the
// extended connection, runs CDsConnector on its answers (message 4045) and ends with IDOK once
// the tables are loaded, IDCANCEL on failure or when cancelled.
class CDsConnectDlg : public CDialog {
 public:
  enum { IDD = 627 };
  static constexpr int kIdcText = 1225;
  static constexpr UINT_PTR kTimerConnect = 1;
  explicit CDsConnectDlg(CWnd* pParent = nullptr);
  ~CDsConnectDlg() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  const char* GetText() const { return m_connector.GetText(); }

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnAnswerArrived(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowText(const char* gb);
  void End(int nResult);
  void Finish();   // no longer the target of the extended answers
  CDsConnector m_connector;
  BOOL m_bStarted = FALSE;
};

// The open connect dialog (every extended answer goes to it), else null.
extern CDsConnectDlg* g_pDsConnectDlg;

// Connects and logs in to the extended host through CDsConnectDlg (modal): nonzero when the
// extended host is logged in afterwards. Does nothing (0) when the edition has no extended markets (g_HasDS), the
// extended host is logged in already or the dialog is open. nMode 1 is quiet, 0 with the dialog's
// texts; *pResult (may be null) becomes 0 when no connection was made. nOption is not read. On
// success the open views are refreshed.
int ConnectDsHost(int nMode, int* pResult, int nOption);

// Closes the extended connection and clears its logged-in flag.
void CloseDsConnection();

// The frame's timer 5 (every 10 s): every second tick, while the extended host is logged in, the
// server information is asked (frame requester, answer kind 40). TRUE when a request went out.
BOOL DsServerInfoTimer();
// The frame's answer kind 40 of the extended host. dwNowMs is the frame's tick count; the code
// tables are checked when at least 5 minutes passed since the last check (since the first call
// before any check). 0: not a server-information answer or no check due; 1: checked, unchanged;
// 2: changed: ds_code.dat and ds_time.dat deleted, the connection closed and ConnectDsHost(1, 1, 1)
// run.
int OnDsServerInfoAnswer(DWORD dwNowMs);
// Forgets the time of the last check (a new session of the frame).
void ResetDsServerInfoCheck();
