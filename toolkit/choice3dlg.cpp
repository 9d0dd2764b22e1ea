// CChoice3Dlg: the texts, the default button and the three endings.
#include "toolkit/choice3dlg.h"

#include "app/util/tradstr.h"

// Shows a modal question whose texts and default button are plain members, to be set before
// DoModal because OnInitDialog copies them into the controls just once.
CChoice3Dlg::CChoice3Dlg(CWnd* parent) : CDialog(kChoice3DlgId, parent) {}

INT_PTR CChoice3Dlg::DoModal() {
  const INT_PTR result = CDialog::DoModal();
  // The base gives -1 when creation fails, which becomes 0 here. OnCancel has to end with 0
  // itself, since the stock IDCANCEL is 2 and would read as the second choice.
  return result == 1 || result == 2 ? result : 0;
}

BOOL CChoice3Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strTitle.IsEmpty()) SetWindowText(ToTradStr(m_strTitle));
  SetDlgItemText(kMessageId, ToTradStr(m_strMessage));
  SetDlgItemText(kFirstId, ToTradStr(m_strButton1));
  SetDlgItemText(kSecondId, ToTradStr(m_strButton2));
  const UINT def = m_nDefault == 2 ? kSecondId : kFirstId;
  SetDefID(def);
  if (CWnd* button = GetDlgItem(static_cast<int>(def))) {
    GotoDlgCtrl(button);
    // FALSE keeps the focus just set; after TRUE the dialog manager would choose the focus itself.
    return FALSE;
  }
  return TRUE;
}

BOOL CChoice3Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kFirstId: EndDialog(1); return TRUE;
    case kSecondId: EndDialog(2); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// Escape, the close box and the cancel button: no choice.
void CChoice3Dlg::OnCancel() { EndDialog(0); }
