// CInputDlg: the texts shown and the answer read back on OK.
#include "toolkit/inputdlg.h"

#include <string>

#include "app/util/tradstr.h"

// Fills the dialog's controls from the caller's strings, converted for display, and converts the
// answer back on OK.
CInputDlg::CInputDlg(CWnd* parent) : CDialog(kInputDlgId, parent) {}

BOOL CInputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strCaption.IsEmpty()) SetWindowText(ToTradStr(m_strCaption));
  SetDlgItemText(kPromptId, ToTradStr(m_strPrompt));
  SetDlgItemText(kEditId, ToTradStr(m_strText));
  if (CWnd* edit = GetDlgItem(kEditId)) {
    GotoDlgCtrl(edit);
    // The focus was set here; TRUE would let the dialog move it.
    return FALSE;
  }
  return TRUE;
}

void CInputDlg::OnOK() {
  CString typed;
  GetDlgItemText(kEditId, typed);
  m_strText = typed.IsEmpty() ? CString() : CString(ToSimpStr(typed));
  EndDialog(IDOK);
}
