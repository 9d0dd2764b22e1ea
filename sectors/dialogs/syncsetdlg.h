// CSyncSetDlg (dialog 11038): the automatic my-stocks sync switch (AutoCloud) and the buttons
// that hand the manual operations to the main window.
#pragma once

#include "platform/ctl/dialog.h"

class CSyncSetDlg : public CDialog {
 public:
  enum { IDD = 11038, kAutoSync = 2057 };
  explicit CSyncSetDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // The box's value while the dialog is open; AutoCloud takes it on closing.
  BOOL m_bAutoSync = FALSE;

 protected:
  afx_msg void OnAutoSync();
  afx_msg void OnOperation(UINT id);
  void OnCancel() override;
  void OnOK() override { OnCancel(); }
  DECLARE_MESSAGE_MAP()
};
