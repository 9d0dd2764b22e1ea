// CLogoDlgClassic, the classic login window (dialog 11001): the borderless skinned start-up and
// re-login window with its login-mode buttons, account-kind, branch and security-mode choosers,
// the saved-account box, the secure fields, the check boxes and the function buttons; its checks
// before a login, the trade-module login, the choice of the quote host and the hand-over to the
// login road.
#pragma once

#include <string>

#include "login/logodlg.h"
#include "login/safeedit.h"
#include "toolkit/linkstatic.h"
#include "toolkit/skinbutton.h"
#include "platform/ctl/controls.h"

// The companion-login resource library (res_ruveklogin.dll) once the start-up has loaded it, else
// null.
extern HMODULE g_hCompanionLoginRes;

class CLogoDlgClassic : public CLogoDlg {
 public:
  enum { IDD = 11001 };
  // Controls.
  static constexpr int kIdcKind = 1446, kIdcBranch = 1878, kIdcSecure = 1896, kIdcHost = 1444;
  static constexpr int kIdcUserName = 1443, kIdcUserPass = 1058, kIdcRememberPass = 1445;
  static constexpr int kIdcSaveAccounts = 1894, kIdcProtect = 1893;
  static constexpr int kIdcAccount = 234, kIdcPassword = 236, kIdcSecureField = 237,
                       kIdcExtraPassword = 373;
  static constexpr int kIdcStatus = 1224, kIdcCommButton = 1447;
  static constexpr int kIdcNewUserLink = 1789, kIdcSpeedLink = 1873;
  // Buttons.
  static constexpr int kBtnOk = 1, kBtnOk2 = 7004, kBtnOffline = 7001, kBtnCancel = 2,
                       kBtnSettings = 220, kBtnHelp = 226, kBtnSysTest = 227, kBtnOther = 219,
                       kBtnMode1 = 364, kBtnMode2 = 365, kBtnMode3 = 366, kBtnClose = 367,
                       kBtnSecureTool = 368, kBtnSoftKey = 221;
  static constexpr int kButtonCount = 14;
  static constexpr UINT kTimerTradeWatch = 6, kTimerUKey = 7;
  static constexpr UINT kTradeWatchMs = 60000;

  // skinFlag: 0 the standard resource library, 1 the companion-login resource library (the
  // standard one while that is not loaded).
  CLogoDlgClassic(CWnd* pParent, int skinFlag);
  ~CLogoDlgClassic() override;
  // The library the window's bitmaps come from.
  HMODULE SkinModule() const { return m_hSkinModule; }

  // ---- The variant's operations.
  void SetStatusText(const char* text) override;
  void RefreshHostChoice() override;
  void GetLoginUser(CString& user, CString& password) override;
  void EnableLoginInputs(BOOL enable) override;
  void OnLoginSucceeded() override;
  void OnLoginCancelled() override;
  void OnAccountInfoArrived(const LONG values[16]) override;
  void RefreshVerifyCode() override;
  void RefreshLoginMode() override;
  void GetChosenAccount(short* kind, CString* text) override;
  CRect SettingsButtonRect() override;

  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;

  // For the start-up and the tests.
  const std::string& StatusText() const { return m_status; }
  CSafeComboBox& AccountBox() { return m_account; }
  CSafeEdit& PasswordField() { return m_password; }
  CSafeEdit& SecurityField() { return m_security; }
  CSkinButton* Button(int id);
  const CLogoSkin& Skin() const { return m_skin; }
  int m_bRestart = 0;   // the program must start again after the window closed

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnRequestLogin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStartLogin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSavedChosenPost(WPARAM, LPARAM);
  afx_msg LRESULT OnNewUser(WPARAM, LPARAM);
  afx_msg LRESULT OnSoftKeyInput(WPARAM wParam, LPARAM lParam);
  afx_msg void OnAccountKindChanged();
  afx_msg void OnBranchChanged();
  afx_msg void OnSecureModeChanged();
  afx_msg void OnHostChanged();
  afx_msg void OnSavedAccountChosen();
  afx_msg void OnAccountSetFocus();
  afx_msg void OnAccountKillFocus();
  afx_msg void OnPasswordSetFocus();
  afx_msg void OnSecuritySetFocus();
  afx_msg void OnExtraSetFocus();
  afx_msg void OnSaveAccountsClicked();
  afx_msg void OnProtectClicked();
  afx_msg void OnOffline();
  afx_msg void OnOk2();
  afx_msg void OnSecurityTool();
  afx_msg void OnCommSettingsCommand();
  DECLARE_MESSAGE_MAP()

 private:
  // The window (logodlgclassic.cpp).
  void OnButtonClicked(int id);
  void ApplyLoginMode();
  void SetChoosersEnabled(BOOL on);
  void LayoutFunctionButtons();
  void PlaceControls();
  void FillKindChooser();
  void FillBranchChooser();
  CComboBox* Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }
  // The fields (classicfields.cpp).
  void FillSecurityModes();
  int ChosenSecureMode();
  void ApplySecurityMode(int callKind);
  void UpdateLoginFields();
  // The branch chooser after a kind change: the futures brokers for kind 98 with futures
  // trading, the branches again when coming back from it.
  void FillBranchesForKind();
  // The futures login of kind 98: 1 logged in, 0 refused (shown).
  int StartFuturesLogin(int wparam, const CString& account, const CString& password);
  CString GetAccountLabel(short kind) const;
  void SetPasswordLabel(short kind, int mode);
  void CompleteAccountText();
  void FillAccountList(BOOL prot);
  // The start road (classicstart.cpp).
  bool CheckDeclare();
  int StartTradeLogin(int wparam, short kind, const CString& account, const CString& password);
  void StartQuoteLogin(int kindClass);
  void Refuse(const char* text, int focusId, bool box = true);
  short ChosenKind() const;
  int ChosenBranchNo() const;

  int m_nSkinFlag;
  HMODULE m_hSkinModule = nullptr;
  CSkinButton m_buttons[kButtonCount];
  CSafeComboBox m_account;
  CSafeEdit m_password;
  CSafeEdit m_security;
  CSafeEdit m_extra;
  CLinkStatic m_newUserLink;   // 1789: posts 6467
  CLinkStatic m_speedLink;     // 1873: posts 6421
  int m_bRememberPass = 0;
  int m_bSaveAccounts = 0;
  int m_bProtect = 0;
  int m_bHideTradeControls = 0;
  int m_nSoftKeyTarget = 0;
  int m_bInOk = 0;
  int m_nLastKindClass = -1;
  short m_nLastTradeKind = -1;
  std::string m_strLastTradeAccount;
  int m_bPictureCode = 0;     // the security field holds the picture code
  int m_bNoSecureMode = 0;    // no security mode is enabled
  int m_bNewTradeLogin = 0;
  int m_bBranchIsFutures = 0;  // the branch chooser lists the futures brokers
  int m_nCtpBrokerRow = 0;     // its row chosen
  std::string m_status;
};
