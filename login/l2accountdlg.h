// CL2AccountDlg, dialog 790: how the advanced-quote account is found (from the trade login, typed
// in, or not at all), the typed account and password, and the service's two web pages.
#pragma once

#include "platform/ctl/dialog.h"
#include "platform/gdi/gdi.h"
#include "toolkit/colorstatic.h"
#include "toolkit/linkstatic.h"

class CL2AccountDlg : public CDialog {
 public:
  enum { IDD = 790 };
  static constexpr int kIdcType = 1920, kIdcUser = 1921, kIdcPassword = 1922;
  static constexpr int kIdcUserLabel = 4830, kIdcPasswordLabel = 4831;
  static constexpr int kIdcRegisterLink = 1923, kIdcAccountLink = 1925;
  static constexpr int kIdcExplain = 1726, kIdcPicture = 2204;
  static constexpr UINT kMsgRegister = 6467, kMsgAccount = 6468;

  explicit CL2AccountDlg(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnTypeChanged();
  afx_msg LRESULT OnRegister(WPARAM, LPARAM);
  afx_msg LRESULT OnAccount(WPARAM, LPARAM);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowAccountFields(BOOL show);
  CLinkStatic m_registerLink;   // 1923: sends 6467
  CLinkStatic m_accountLink;    // 1925: sends 6468
  CColorStatic m_explain;       // 1726: red on the dialog's light blue
  CBrush m_background;
  CBitmap m_picture;
};
