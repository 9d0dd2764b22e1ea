// CChoice3Dlg (dialog 960), the three-choice dialog: a title, a message and the texts of two
// choices; DoModal gives 1 or 2 for the choice, 0 when the dialog was closed or cancelled.
#pragma once

#include "platform/ctl/dialog.h"
#include "platform/sys/cstring.h"

constexpr UINT kChoice3DlgId = 960;

class CChoice3Dlg : public CDialog {
 public:
  explicit CChoice3Dlg(CWnd* parent = nullptr);
  // The program's GB texts, shown converted.
  CString m_strTitle;
  CString m_strMessage;
  CString m_strButton1;
  CString m_strButton2;
  // The button Enter presses: 1 or 2.
  int m_nDefault = 1;

  // 0 also when the dialog cannot be made.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  enum { kMessageId = 1001, kFirstId = 1002, kSecondId = 1003 };
};
