// The statistics settings dialog of the quote grid.
#include "grid/engine/gridstatdlg.h"

#include "app/settings/usersettings.h"
#include "platform/ctl/ddx.h"

CGridStatDlg::CGridStatDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CGridStatDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kEqual, weightType); }

BOOL CGridStatDlg::OnInitDialog() {
  weightType = UserSettings.GridHZType;
  CDialog::OnInitDialog();
  return TRUE;
}

void CGridStatDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // No button checked (a stored value outside 0..2): the weighting stays as it was.
  if (weightType >= 0 && weightType <= 2) UserSettings.GridHZType = static_cast<short>(weightType);
  EndDialog(IDOK);
}

BOOL RunGridStatDlg(CWnd* parent) {
  const short before = UserSettings.GridHZType;
  CGridStatDlg dlg(parent);
  return dlg.DoModal() == IDOK && UserSettings.GridHZType != before;
}
