// CInputDlg (dialog 267), the one-line input dialog: the caller sets the caption, the prompt and
// the first text; after OK the text holds the answer as typed (not trimmed).
#pragma once

#include "platform/ctl/dialog.h"
#include "platform/sys/cstring.h"

constexpr UINT kInputDlgId = 267;

class CInputDlg : public CDialog {
 public:
  explicit CInputDlg(CWnd* parent = nullptr);
  // The program's GB texts; shown converted, the answer converted back. An empty caption keeps
  // the template's.
  CString m_strCaption;
  CString m_strPrompt;
  CString m_strText;

  BOOL OnInitDialog() override;
  void OnOK() override;

  enum { kPromptId = 1001, kEditId = 1002 };
};
