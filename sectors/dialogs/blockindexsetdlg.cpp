// The sector-index options: the radio groups in and out.
#include "sectors/dialogs/blockindexsetdlg.h"

#include <algorithm>

CBlockIndexSetDlg::CBlockIndexSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CBlockIndexSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(kIndustry0, kIndustry0 + 2, kIndustry0 + std::clamp(m_nIndustry, 0, 2));
  CheckRadioButton(kRise0, kRise0 + 1, kRise0 + std::clamp(m_nRiseMode, 0, 1));
  return TRUE;
}

void CBlockIndexSetDlg::OnOK() {
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(kIndustry0 + i) == BST_CHECKED) m_nIndustry = i;
  for (int i = 0; i < 2; ++i)
    if (IsDlgButtonChecked(kRise0 + i) == BST_CHECKED) m_nRiseMode = i;
  EndDialog(IDOK);
}
