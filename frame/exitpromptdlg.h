// CExitPromptDlg ("提示"): a prompt with a check box whose state the caller keeps as a setting;
// dialog 11049 with OK and Cancel (the close's day-data download offer), the smaller dialog 545
// with OK alone (full screen, the selection risk notice). The check state is read back whatever
// button closed the dialog.
#pragma once

#include "platform/ctl/dialog.h"
#include "platform/sys/cstring.h"

constexpr UINT kExitPromptDlgId = 11049;
constexpr UINT kSmallPromptDlgId = 545;

class CExitPromptDlg : public CDialog {
 public:
  enum { kTextId = 1726, kCheckId = 1412 };
  explicit CExitPromptDlg(CWnd* parent = nullptr);
  // The smaller dialog 545.
  struct Small {};
  CExitPromptDlg(Small, CWnd* parent);

  int m_bCheck = 1;          // exchanged with the check box
  CString m_strPrompt;       // GB, shown converted
  CString m_strCheckText;
  int m_bShowCheck = 1;      // 0 hides the check box (its state stays as set)

  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
