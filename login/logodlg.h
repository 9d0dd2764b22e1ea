// CLogoDlg: the base of the login windows. It runs the login road (CLoginController) for the
// window, gives it the window's timers, status line and boxes, takes the connect results and
// answers routed to the window, and offers the variants their services: links and dragging, the
// host and settings commands, the advanced-quote settings, the trade-login helpers, the caption
// and the web-login completion.
#pragma once

#include <memory>

#include "login/logincontroller.h"
#include "login/logoskin.h"
#include "login/tradelogin.h"
#include "platform/ctl/dialog.h"

class CHostSpeedDlg;

// The login windows' messages.
constexpr UINT UM_LOGIN_START = WM_USER + 3023;            // 4047 start of the login
constexpr UINT UM_LOGIN_REQUEST = WM_USER + 3024;          // 4048 OK requested (wparam 0, 1, 2)
constexpr UINT UM_LOGIN_CONNECT_FAILED = WM_USER + 3029;   // 4053
constexpr UINT UM_LOGIN_TRY_NEXT = WM_USER + 3032;         // 4056
constexpr UINT UM_LOGIN_OUTSIDE_SIGNIN = WM_USER + 3039;   // 4063
constexpr UINT UM_LOGIN_CHOOSE_HOST = WM_USER + 5397;      // 6421
constexpr UINT UM_LOGIN_COMM_SETTINGS = WM_USER + 5398;    // 6422
constexpr UINT UM_LOGIN_L2_SETTINGS = WM_USER + 5399;      // 6423
constexpr UINT UM_LOGIN_NEW_USER = WM_USER + 5443;         // 6467
constexpr UINT UM_LOGIN_SAVED_CHOSEN = WM_USER + 1301;     // 2325
constexpr UINT UM_SOFTKEY_TO = WM_USER + 9236;             // 10260
constexpr UINT UM_SOFTKEY_FROM = WM_USER + 9237;           // 10261
constexpr UINT kCmdOptionTradeSettings = 9262;
constexpr UINT kCmdCommSettings = 9261;

class CLogoDlg : public CDialog, public CLoginHost {
 public:
  CLogoDlg(UINT idd, CWnd* pParent);
  ~CLogoDlg() override;

  CLoginController& Road() { return m_road; }

  // ---- The variants' operations (base bodies as the road needs them).
  void SetStatusText(const char* text) override;
  void RefreshHostChoice() override {}
  void GetLoginUser(CString& user, CString& password) override;
  void EnableLoginInputs(BOOL enable) override;
  virtual void OnLoginSucceeded();
  virtual void OnLoginCancelled();
  virtual void OnAccountInfoArrived(const LONG values[16]) {}
  virtual void RefreshVerifyCode() {}
  virtual void RefreshLoginMode() {}
  virtual void GetChosenAccount(short* kind, CString* text) {}
  // The settings button in screen coordinates (the settings menu opens below it).
  virtual CRect SettingsButtonRect() { return CRect(); }

  // ---- CLoginHost.
  int ShowMessage(const char* text, UINT style) override;
  void StartTimer(UINT id, UINT ms) override;
  void StopTimer(UINT id) override;
  void FocusOk() override;
  void RequestLoginAgain() override;
  void LoginSucceeded() override { OnLoginSucceeded(); }
  void LoginCancelled() override { OnLoginCancelled(); }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // ---- Services of the variants.
  // 1 when the trading host accepted the bound accounts (the unified sub-accounts).
  int LoginTradeWithBoundAccounts();
  void RequestTradeLogin();
  BOOL IsTradeLoginMode() const;
  // The advanced-quote account the edition requires is given; else its texts shown, the inputs
  // enabled and false.
  bool CheckAdvancedAccount();
  void SetWelcomeCaption(CWnd* window, const char* welcome = nullptr);
  // The web page's login: the user record and the plain login data taken, then OK.
  BOOL CompleteWebLogin(const char* text);
  void MakeNewVerifyCode() { m_verify = MakeVerifyCode(); }
  const VerifyCode& GetVerifyCode() const { return m_verify; }

  // The flags the creator sets (the road keeps them).
  int m_bWebLoginDone = 0;
  CString m_strUserName;       // the plain login user name (control 1443)
  CString m_strUserPassword;   // the plain login password (control 1058)

 protected:
  afx_msg LRESULT OnHostAnswer(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnConnectResult(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnConnectFailedMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnTryNextHost(WPARAM, LPARAM);
  afx_msg LRESULT OnChooseHost(WPARAM, LPARAM);
  afx_msg LRESULT OnCommSettings(WPARAM, LPARAM);
  afx_msg LRESULT OnL2Settings(WPARAM, LPARAM);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg void OnOptionTradeSettings();
  afx_msg void OnCommSettingsItem();
  DECLARE_MESSAGE_MAP()

  // The settings menu of the futures edition (menu 784, sub-menu 17) below the settings button.
  static constexpr UINT kMenuLoginSettings = 784;
  static constexpr int kSubLoginSettings = 17;
  void ShowFuturesSettingsMenu();
  // The link rectangles (advanced link and the five help links of the skin) under a point.
  int LinkAt(CPoint point) const;
  // After a trade login the trading host refused: "登录交易失败!" (no status text when
  // emptyStatus), its text in a box with the quotes-only hint where quotes alone are offered,
  // the inputs enabled and a new picture code.
  // The refusal of a trade login (of the futures plug-in: its own hint, whatever the edition).
  void ShowTradeRefusal(std::string text, bool emptyStatus = false, bool futures = false);
  // After a trade login the host accepted: the verification cache with the branch text and the
  // host's user text (at most 254 characters) in otcache.dat.
  void RecordTradeLogin(const char* branch, const std::string& userText);
  // A tick of the windows' trade-connection watch (60 s, without a main frame): the tenth tick in
  // a row at which the trading host reports a login sets the restart flags, tells the user that
  // the trade connection timed out and cancels the window.
  void TradeWatchTick(int* restart);
  // The checks before the trade login of a broker kind. kTradeGo: a new login; kTradeSame: the
  // trading host is logged in with this kind and account already; kTradeCancelled: it is logged in
  // with another one (the box shown, the restart flag set without a main frame, the window
  // cancelled); else a refusal whose text goes to *text, to be shown by the window.
  enum TradeCheck { kTradeGo, kTradeSame, kTradeCancelled, kTradeNoAccount, kTradeNoPassword, kTradeLength };
  int CheckTradeAccount(int wparam, short kind, const CString& account, const CString& password,
                        short lastKind, const std::string& lastAccount, std::string* text);

  CLoginController m_road;
  CLogoSkin m_skin;
  HICON m_hIcon = nullptr;
  HBITMAP m_hPicture = nullptr;
  CRect m_pictureRect;
  CRect m_mainRect;
  VerifyCode m_verify;
  int m_bFirstShow = 1;
  int m_nWatchCount = 0;
  std::unique_ptr<CHostSpeedDlg> m_pSpeedDlg;   // the speed-test dialog of the last host choice
};

// The login window running now (answers of requester view kind 6 go to it); NULL when none.
extern CLogoDlg* g_pCurLoginWnd;
