// CWebUrlDlg: its texts, the file browser, the answer, and the run for a web unit.
#include "info/units/weburldlg.h"

#include <string>

#include "app/util/tradstr.h"
#include "info/units/webunits.h"
#include "platform/ctl/commdlg.h"

namespace {

// The dialog's public fields carry the values both ways: RunWebUnitUrlDialog fills them from the
// unit, OnInitDialog shows them, OnOK reads the controls back, and after OK they go to SetURLInfo.
// Cancelling leaves the unit untouched.
std::string Trimmed(const char* s) {
  std::string t = s ? s : "";
  const size_t a = t.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  const size_t b = t.find_last_not_of(" \t\r\n");
  return t.substr(a, b - a + 1);
}

}  // namespace

CWebUrlDlg::CWebUrlDlg(CWnd* parent) : CDialog(kWebUrlDlgId, parent) {}

BOOL CWebUrlDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(ToTradStr("输入文件路径或网址"));
  SetDlgItemText(kPromptId,
                 ToTradStr("请输入本地文件路径或网址:\r\n(网址中若有xxxxxx,浏览时替换为证券代码,!!替换为sz或sh)"));
  SetDlgItemText(kZSCheckId, ToTradStr("指数和扩展行情品种也进行联动"));
  SetDlgItemText(kMinutesTextId, ToTradStr("分钟后自动定时刷新网页"));
  SetDlgItemText(kUrlId, ToTradStr(m_strUrl));
  CheckDlgButton(kZSCheckId, m_bZSCheck ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(kMinutesId, static_cast<UINT>(m_nRefreshMin), FALSE);
  if (CWnd* edit = GetDlgItem(kUrlId)) {
    GotoDlgCtrl(edit);
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // default control.
    return FALSE;
  }
  return TRUE;
}

BOOL CWebUrlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kBrowseId && HIWORD(wParam) == BN_CLICKED) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    ToTradStr("浏览器可支持类型(*.*)|*.*||"), this);
    // The chosen path only fills the edit field; it is stored when the dialog itself is confirmed.
    if (dlg.DoModal() == IDOK) SetDlgItemText(kUrlId, dlg.GetPathName());
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CWebUrlDlg::OnOK() {
  CString typed;
  GetDlgItemText(kUrlId, typed);
  // The field was shown through ToTradStr, so the text is converted back before it is stored.
  m_strUrl = Trimmed(typed.IsEmpty() ? "" : ToSimpStr(typed)).c_str();
  m_bZSCheck = IsDlgButtonChecked(kZSCheckId) == BST_CHECKED;
  BOOL ok = FALSE;
  const UINT minutes = GetDlgItemInt(kMinutesId, &ok, FALSE);
  // Empty or non-numeric input gives 0, which means no timed refresh. The cap is applied before
  // the cast to int: 12000 becomes 9999.
  m_nRefreshMin = ok ? static_cast<int>(minutes > 9999 ? 9999 : minutes) : 0;
  EndDialog(IDOK);
}

BOOL RunWebUnitUrlDialog(WEB_UNIT* unit, CWnd* parent) {
  if (!unit) return FALSE;
  CWebUrlDlg dlg(parent);
  dlg.m_strUrl = unit->GetURL().c_str();
  dlg.m_bZSCheck = unit->GetZSCheck();
  dlg.m_nRefreshMin = unit->GetAutoRefreshMin();
  if (dlg.DoModal() != IDOK) return FALSE;
  // Following is switched off, so a unit that followed the security no longer reloads when it
  // changes; Load still fills the macros.
  unit->SetURLInfo(dlg.m_strUrl, TRUE, FALSE, dlg.m_bZSCheck, dlg.m_nRefreshMin);
  return TRUE;
}
