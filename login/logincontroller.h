// CLoginController: the login road of the login windows from the connect to the end of the
// login: the quote login request, the chain of start-up requests and downloads, the time-outs,
// the walk over other hosts, cancellation and the end of a successful login. It needs no window:
// the window it runs in (CLoginHost) gives it timers, the status line, message boxes and its
// inputs, and hands it the connect results (2334), the answers (4045) and the timer ticks.
#pragma once

#include <atomic>
#include <memory>

#include "comm/hostlist.h"
#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"

class CPostLoginSync;

// What the login road needs of its window.
class CLoginHost {
 public:
  virtual ~CLoginHost() = default;
  // The status line, which also writes the text to the login log (GB text).
  virtual void SetStatusText(const char* text) = 0;
  // The program's message box with the window as owner (GB text); the button pressed.
  virtual int ShowMessage(const char* text, UINT style) = 0;
  virtual void StartTimer(UINT id, UINT ms) = 0;
  virtual void StopTimer(UINT id) = 0;
  virtual void EnableLoginInputs(BOOL enable) = 0;
  virtual void FocusOk() = 0;
  // 4048 (wparam 0) to the window itself: a new attempt through the window's start road.
  virtual void RequestLoginAgain() = 0;
  // The window shows the current host of the list in effect.
  virtual void RefreshHostChoice() = 0;
  // The window's end of a successful login (calls LoginSucceededBase, closes with IDOK).
  virtual void LoginSucceeded() = 0;
  // The window's end of a cancelled login (logs "登录取消...", closes with IDCANCEL).
  virtual void LoginCancelled() = 0;
  // The user name and password typed for an advanced-quote or terminal account.
  virtual void GetLoginUser(CString& user, CString& password) = 0;
};

class CLoginController {
 public:
  static constexpr UINT kTimerConnect = 256;
  static constexpr UINT kTimerFirstAnswer = 257;
  static constexpr UINT kTimerStep = 258;
  static constexpr UINT kStepTickMs = 20000;
  static constexpr int kLoginViewKind = 6;
  static constexpr int kSilentTicks = 3;

  CLoginController(CLoginHost* host, BOOL mainWindow);
  ~CLoginController();
  CLoginController(const CLoginController&) = delete;
  CLoginController& operator=(const CLoginController&) = delete;

  // ---- Flags the window and its creator set.
  int m_bMainWindow;           // the start-up login window
  int m_bAutoOK = 0;           // press OK by itself when first shown
  int m_bHostFixed = 0;        // no fastest-host search for this login
  int m_bFindFastest = 1;      // the window may still search the fastest host
  int m_bReLogin = 0;          // the main frame made the window
  int m_bTradeOnly = 0;        // the login ends in the trade module alone
  // The stored advanced-quote account (name, password, kind; kind 1 a terminal account).
  CString m_strL2User;
  CString m_strL2Pass;
  int m_nL2Type = 0;
  // The period of timer 258 (20 s; the tests shorten it).
  UINT m_nStepTickMs = kStepTickMs;

  // ---- The operations of the login road.
  // The non-window part of the window's initialisation: the login configuration, the
  // verification-cache clean-up and the account-kind list.
  void InitLogin(int withExtraKinds);
  // A new login (the user pressed OK): the host walk starts again.
  void BeginLogin() { m_walk = LoginHostWalk(); }
  // Clears the sync state before an attempt; code tables written by an unfinished attempt are
  // made stale.
  void ResetLoginState();
  // 1 to go on, 0 to stop (texts shown).
  int VerifyLoginUser();
  // The quote host of the attempt (the window sets it from the list entry it chose).
  void SetQuoteHost(const char* address, const char* name, int port);
  // Nonzero while the connection is being made; 0 when it failed at once.
  BOOL ConnectQuoteHost();
  // Message 2334.
  void OnConnectResult(int code, int nConnect);
  // Message 4045.
  void OnHostAnswer(int nConnect);
  // Message 4053.
  void OnConnectFailed();
  // WM_TIMER: TRUE when the timer was one of the login road's.
  BOOL OnLoginTimer(UINT id);
  // 1 when another attempt was started.
  int TryNextQuoteHost();
  void CloseLoginConnections();
  void FinishLoginOffline();
  // Esc or the close button: half-written tables made stale, connections closed, settings saved.
  void OnCancel();
  // The base body of OnLoginSucceeded (before the window closes with IDOK).
  void LoginSucceededBase();
  // The host list in effect for this login (a HostListKind).
  int ListInEffect() const;
  // The advanced-quote list serves this login (advanced-quote mode, a right to it, hosts in it).
  BOOL UsesAdvancedList() const;

  // For the window and the tests.
  const LoginHostWalk& Walk() const { return m_walk; }
  BOOL CodeTablesDirty() const;
  int LoginFunction() const { return m_wLoginFunction; }

 private:
  using AnswerFn = void (CLoginController::*)();
  struct AnswerRoute {
    WORD kind;
    AnswerFn handler;
  };
  static const AnswerRoute kAnswerRoutes[];

  // "请输入用户名!" as status and box; 0.
  int RefuseEmptyUser();
  // "开始进行用户验证..." and the module's verification of the user (mode 1: the trade account);
  // the password is wiped after the call. FALSE when no exchange took place.
  BOOL CallUserVerify(const CString& user, CString& password, int mode, int* result);
  void SendRequest(WORD kind);   // stamps the next requester id and the answer kind
  void CloseFail(const char* status);   // close, inputs enabled, status
  void CloseUserComm();
  void FirstDataRequest();
  void FinishLogin();
  bool IsPreOpenWindow() const;
  void ShowPreOpenText();
  void HandleSyncResult(int result);
  // Answers by kind.
  void OnCheckUserAns();
  void OnLoginAns();
  void OnLoginInfoAns();
  void OnUserVerifyAns();
  void OnNoticeAns();
  void OnSessionInfoAns();

  CLoginHost* m_pHost;
  std::unique_ptr<CPostLoginSync> m_pSync;
  LoginHostWalk m_walk;
  int m_bRetryGuard = 0;
  int m_bAwaitingFirst = 0;
  std::atomic<long> m_nSilence{0};
  WORD m_wRequester = 0;
  WORD m_wLoginFunction = 0;
  LONG m_Stamps[4] = {};   // Shenzhen date and time, Shanghai date and time
  BOOL m_bDirty = FALSE;   // both code tables rewritten by this attempt, the login not finished
};
