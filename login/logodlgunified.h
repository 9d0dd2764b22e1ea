// CLogoDlgUnified, the unified login window (dialog 674): the skinned window in which a broker
// trade account is signed in and bound. It draws its windowless buttons and labels itself, holds
// three secure fields and three choosers, the saved-account list and account-kind pop-ups, the
// add-account entry, and runs the road from OK to the trade login.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "extlibs/jelk/jelkrecords.h"
#include "login/logodlg.h"
#include "login/safeedit.h"
#include "login/tradelogin.h"
#include "platform/ctl/controls.h"
#include "toolkit/skinitems.h"
#include "toolkit/wndpopup.h"

class CToolTipCtrl;
class IQelGP;

// The values the OK road puts into the trade-login record.
struct UnifiedLoginInput {
  short kind = 0;               // account-kind code
  std::string account;
  std::string password;
  std::string security;         // the security field's text
  int method = 0;               // security-method code (0 when none is enabled)
  int wparam = 0;               // 1: a trade-login request
  bool userKind = false;        // a user-account kind
  const char* branchId = "";    // the chosen branch
  short branchNo = 0;
};
// The 1824-byte record of the unified window: kind 27 goes as 9 with *kind27 set; in method 103
// the first six typed characters are the security text and the rest the password; the security
// text is empty in methods 0 and 100 and for a trade-login request; user-account kinds carry the
// branch id "10000".
TradeLoginRecord MakeUnifiedLoginRecord(const UnifiedLoginInput& in, int* kind27);

class CLogoDlgUnified : public CLogoDlg {
 public:
  enum { IDD = 674 };
  // Controls.
  static constexpr int kIdcBranch = 1878, kIdcKind = 1446, kIdcMethod = 1896;
  static constexpr int kIdcAccount = 234, kIdcPassword = 236, kIdcSecurity = 237;
  // The windowless buttons.
  static constexpr UINT kBtClose = 367, kBtMin = 2000, kBtSet = 2001, kBtQuotes = 365,
                        kBtTradeOnly = 366, kBtOk = 1, kBtOk2 = 7004, kBtCancel = 2, kBtManage = 368,
                        kBtSoftKey = 221, kBtOther = 219, kBtOther2 = 228, kBtOther3 = 229,
                        kBtOther4 = 230, kBtOther5 = 231, kBtKindMenu = 2003, kBtAddAccount = 2004,
                        kBtDropDown = 2002, kBtConfirmAdd = 2005, kBtLeaveAdd = 2006;
  // Settings-menu items.
  static constexpr UINT kMenuComm = 220, kMenuGuide = 226, kMenuSysTest = 227, kMenuL2 = 2007;
  static constexpr UINT kKindMenuBase = 2020;
  // Pop-up notifications.
  static constexpr UINT UM_POPUP_ROW = WM_USER + 2, UM_POPUP_MENU = WM_USER + 3, UM_POPUP_KIND = WM_USER + 4;
  static constexpr UINT kTimerTradeWatch = 6, kTimerUKey = 7;

  // addAccount: the window adds the account it logs in (the only way it is made); record: the
  // 3904-byte sub-account record of the account being added (may be NULL).
  CLogoDlgUnified(CWnd* pParent, BOOL addAccount, const BYTE* record = nullptr);
  ~CLogoDlgUnified() override;

  void SetStatusText(const char* text) override;
  void EnableLoginInputs(BOOL enable) override;
  void RefreshVerifyCode() override;
  void GetChosenAccount(short* kind, CString* text) override;
  CRect SettingsButtonRect() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DoDataExchange(CDataExchange* pDX) override;

  // ---- Account entry.
  CString GetAccountKindLabel(int index) const;
  int GetSecurityMethodCode(int row);
  void SetAccountEntryMode(int normal);
  void UpdateBranchChooser(int kindIndex);
  void ApplySecurityMethod();
  void LayoutSecurityRow();
  void SetPasswordLabel(int kindIndex, int method);
  void RefreshSecurityRowAndPaint();
  int FillFromUKey();
  void RefreshUKeyAccount();
  void ConfirmAddAccount();

  // ---- For the binding and the tests.
  const std::string& StatusText() const { return m_status; }
  CSafeEdit& AccountField() { return m_account; }
  CSafeEdit& PasswordField() { return m_password; }
  CSafeEdit& SecurityField() { return m_security; }
  CSkinWindowless* Item(UINT id);
  CWndPopup* OpenPopup() { return m_popup.get(); }
  int EntryMode() const { return m_nEntryMode; }
  // The picture object playing "loging.gif" (null before the first showing or without the file).
  IQelGP* Animation() const { return m_pAnimation; }
  int PictureCodeShown() const { return m_bPictureCode && m_bVerifyRequired && m_nEntryMode == 1; }
  int SecurityRowShown() const { return m_bRowShown; }
  // The sub-account record with the account that was logged in (branch id, kind, account and
  // security method; the password stays out of it).
  const BYTE* BoundRecord() const { return m_subAccount; }
  int m_bRestart = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnItemClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListRow(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSettingsItem(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKindItem(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRequestLogin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStartLogin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSoftKeyInput(WPARAM wParam, LPARAM lParam);
  afx_msg void OnAccountSetFocus();
  afx_msg void OnAccountKillFocus();
  afx_msg void OnPasswordSetFocus();
  afx_msg void OnPasswordKillFocus();
  afx_msg void OnSecuritySetFocus();
  afx_msg void OnSecurityKillFocus();
  afx_msg void OnKindChanged();
  afx_msg void OnBranchChanged();
  // 4063: the outside-account sign-in of the number in wparam; a signed-in account presses OK.
  afx_msg LRESULT OnThirdLogin(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The window (logodlgunified.cpp).
  void CreateSkinButtons();
  void PlaceItem(UINT id, const CRect& r);
  void ApplyLoginMode();
  void ShowLoginAnimation(BOOL show);
  void SetFieldHint(int field, BOOL on);
  void OpenSettingsMenu();
  void ClosePopup();
  void OpenSoftKeyboard();
  CComboBox* Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }
  CSafeEdit* Field(int n) { return n == 0 ? &m_account : n == 1 ? &m_password : &m_security; }
  // Account entry (unifiedentry.cpp).
  void OpenAccountList();
  void OpenKindMenu();
  void OpenAddAccount();
  void LeaveAddAccount();
  void OnListRowChosen(int row);
  void OnListRowClosed(int row);
  int CurrentKindIndex() const;
  short CurrentKindCode() const;
  void PadAccountField();
  // The road (unifiedstart.cpp).
  int StartFuturesLogin(const CString& account, const CString& password);
  void Refuse(const char* text, CWnd* focus, UINT icon = MB_ICONINFORMATION);
  int StartTradeLogin(int wparam, short kind, const CString& account, const CString& password);
  void FinishTradeLogin(short kind, const CString& account, int method);
  // The SMS dialog for a locked account; after the unlock the password is asked again.
  void UnlockBySms(const std::string& phoneId, const std::string& maskedPhone);

  HMODULE m_hResModule = nullptr;
  BOOL m_bAddAccount;
  BYTE m_subAccount[kJelkSubAccountSize] = {};
  std::unique_ptr<CToolTipCtrl> m_tooltip;
  std::vector<std::unique_ptr<CSkinWindowless>> m_items;   // creation order
  CSafeEdit m_account;
  CSafeEdit m_password;
  CSafeEdit m_security;
  COLORREF m_levelColor = 0;
  COLORREF m_linkColor[5] = {};
  int m_nEntryMode = 1;
  int m_bBranchShown = 0;
  int m_bBranchIsFutures = 0;   // the branch chooser lists the futures brokers
  int m_nCtpBrokerRow = 0;      // its row chosen
  int m_nListRow = -1;
  std::string m_rememberedAccount;
  int m_bUKeyMode = 0;
  int m_bSecurityLocked = 0;
  int m_bPictureCode = 0;
  int m_bVerifyRequired = 0;
  int m_bRowShown = 0;
  int m_bFieldShown = 0;
  int m_bManageShown = 0;
  int m_bDisclosureShown = 0;
  int m_bHint[3] = {};
  int m_bSecurityMasked = 0;
  int m_nUKeyCount = 0;
  BYTE m_ukey[10][256] = {};
  int m_bAccountFromUKey = 0;
  short m_nLastKind = -1;
  char m_szLastAccount[31] = {};
  int m_nLastKindClass = -1;
  int m_nSoftKeyTarget = 0;
  CSkinWindowless* m_pHover = nullptr;
  int m_bPressed = 0;
  int m_bCapture = 0;
  CRect m_pressRect;
  CPoint m_lastMouse;
  std::unique_ptr<CWndPopup> m_popup;
  IQelGP* m_pAnimation = nullptr;
  int m_bAnimationTried = 0;
  CRect m_codeRect;
  std::string m_status;
};

// The unified window's runner of the account binding: the window with the add-account flag and
// the re-login flag, run modally over the owner; IDOK when the account was logged in.
int RunUnifiedBindLogin(HWND owner, const BYTE* record);
