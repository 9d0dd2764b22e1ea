// CExitPromptDlg: the texts, the check box's exchange, and Cancel that keeps the box's state.
#include "frame/exitpromptdlg.h"

#include "app/util/tradstr.h"
#include "platform/ctl/ddx.h"

CExitPromptDlg::CExitPromptDlg(CWnd* parent) : CDialog(kExitPromptDlgId, parent) {}
CExitPromptDlg::CExitPromptDlg(Small, CWnd* parent) : CDialog(kSmallPromptDlgId, parent) {}

void CExitPromptDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (m_bShowCheck) DDX_Check(pDX, kCheckId, m_bCheck);
}

BOOL CExitPromptDlg::OnInitDialog() {
  SetDlgItemText(kTextId, ToTradStr(m_strPrompt));
  SetDlgItemText(kCheckId, ToTradStr(m_strCheckText));
  if (!m_bShowCheck)
    if (CWnd* box = GetDlgItem(kCheckId)) box->ShowWindow(SW_HIDE);
  return CDialog::OnInitDialog();   // the check state into the box
}

void CExitPromptDlg::OnCancel() {
  UpdateData(TRUE);
  CDialog::OnCancel();
}
