// The password dialogs: CTransferPwdDlg captures the fund and bank passwords of a bank transfer,
// CNormalPwdDlg captures the ordinary account's trading password and has the server check it.
// Typed passwords live only in ProtectedText records.
#pragma once

#include "addin/core/hostctrl.h"
#include "addin/core/modaldlg.h"
#include "addin/core/requests.h"

// The capture buffer of a password edit: at most 27 characters are taken.
constexpr int kPwdBufferSize = 28;

class CTransferPwdDlg : public CAddinModalDlg {
 public:
  CTransferPwdDlg(const CAddinPortRef& binding, CWnd* parent);
  ~CTransferPwdDlg() override;

  ProtectedText m_fundPwd = {};
  ProtectedText m_bankPwd = {};
  LONG m_bankAsked = 1;   // 0 disables the bank-password edit
  LONG m_fundAsked = 1;   // 0 disables the fund-password edit

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  void DoDataExchange(CDataExchange* pDX) override;
  void OnConfirm();

 private:
  CWnd* m_parent;
  CHostTypedCtrl<IHostSafeEdit> m_fundEdit{"SafeEdit"};
  CHostTypedCtrl<IHostSafeEdit> m_bankEdit{"SafeEdit"};
  CHostTypedCtrl<IHostButton> m_okButton{"ButtonEx"};
  CHostTypedCtrl<IHostButton> m_cancelButton{"ButtonEx"};
  CHostTypedCtrl<IHostLabel> m_bankLabel{"Label"};
  CHostTypedCtrl<IHostLabel> m_fundLabel{"Label"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};

class CNormalPwdDlg : public CAddinModalDlg {
 public:
  CNormalPwdDlg(const CAddinPortRef& binding, CWnd* parent);
  ~CNormalPwdDlg() override;

  ProtectedText m_password = {};
  LONG m_success = 0;   // 1 once the server accepted the password

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  void DoDataExchange(CDataExchange* pDX) override;
  void OnConfirm();
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);

 private:
  CWnd* m_parent;
  CHostTypedCtrl<IHostSafeEdit> m_edit{"SafeEdit"};
  CHostTypedCtrl<IHostButton> m_okButton{"ButtonEx"};
  CHostTypedCtrl<IHostButton> m_cancelButton{"ButtonEx"};
  CHostTypedCtrl<IHostLabel> m_fundLabel{"Label"};
  CHostTypedCtrl<IHostLabel> m_hintLabel{"Label"};
  bool m_attached = false;
  DECLARE_MESSAGE_MAP()
};
