// The risk-disclosure dialog.
#include "login/declaredlg.h"

#include <vector>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "info/shellopen.h"
#include "login/loginfiles.h"
#include "platform/win/commctrl.h"

BEGIN_MESSAGE_MAP(CDeclareDlg, CDialog)
  ON_BN_CLICKED(kIdcConfirm, OnConfirmClicked)
  ON_NOTIFY(EN_LINK, kIdcText, OnLink)
END_MESSAGE_MAP()

bool DeclareFileShown(const char* name) {
  return LoginFileLength(std::string(g_ProgramDir) + (name ? name : "declare.txt")) > 0;
}

CDeclareDlg::CDeclareDlg(CWnd* pParent) : CDialog((UINT)IDD, pParent) {
  // The statement counts as confirmed once the program has been started before.
  m_bConfirmed = UserSettings.QelUseCount > 1 ? 1 : 0;
}

void CDeclareDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdcText, m_text);
  DDX_Check(pDX, kIdcConfirm, m_bConfirmed);
}

BOOL CDeclareDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strConfirmText.empty()) SetDlgItemText(kIdcConfirm, ToTradStr(m_strConfirmText.c_str()));
  SetWindowText(ToTradStr(m_strTitle.c_str()));
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_bConfirmed ? TRUE : FALSE);
  std::vector<BYTE> data;
  std::string text;
  if (ReadLoginFile(std::string(g_ProgramDir) + m_strFile, &data, 4u << 20))
    text.assign(data.begin(), data.end());
  UpdateData(FALSE);
  m_text.SetWindowText(ToTradStr(text.c_str()));
  m_text.SetEventMask(m_text.GetEventMask() | ENM_LINK);
  m_text.SetAutoURLDetect(TRUE);
  return TRUE;
}

void CDeclareDlg::OnConfirmClicked() {
  UpdateData(TRUE);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_bConfirmed ? TRUE : FALSE);
}

void CDeclareDlg::OnOK() {
  UpdateData(TRUE);
  if (!m_bConfirmed) return;
  EndDialog(IDOK);
}

void CDeclareDlg::OnLink(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  const ENLINK* link = reinterpret_cast<const ENLINK*>(pNotify);
  if (link->msg == WM_SETCURSOR) {
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    *pResult = 1;
  } else if (link->msg == WM_LBUTTONUP) {
    CString url;
    m_text.GetTextRange(link->chrg.cpMin, link->chrg.cpMax, url);
    ShellOpenURL(GetSafeHwnd(), "open", ToSimpStr(url), SW_SHOWNORMAL);
  }
}
