// The advanced-quote account dialog: the combo of login types by edition, the fields shown for
// type 1, saving to user.ini [L2] and the protected store.
#include "login/l2accountdlg.h"

#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "info/shellopen.h"
#include "login/l2account.h"
#include "login/loginfiles.h"
#include "platform/ctl/ctlconst.h"
#include "platform/sys/profile.h"

// Lets the user choose how the advanced-quote account is found and type it in. OnInitDialog fills
// the controls from ReadL2Settings, OnTypeChanged shows or hides the account fields, and OnOK
// checks the input and stores it through SaveL2Settings. The combo's row index is itself the
// stored type, which ties the order of the texts to the kL2Type values. The two links send
// messages to the dialog, which opens pages whose addresses come from the connection settings.
BEGIN_MESSAGE_MAP(CL2AccountDlg, CDialog)
  ON_CBN_SELCHANGE(kIdcType, OnTypeChanged)
  ON_MESSAGE(kMsgRegister, OnRegister)
  ON_MESSAGE(kMsgAccount, OnAccount)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// The combo items and the title by edition (the broker user-host edition before the Hong Kong).
struct L2Texts {
  const char* item[3];
  const char* title;
};
// The first result points into brokerItem, so the caller's buffer must live as long as the
// returned texts are used. Each item stands at the index of its type: 0 automatic, 1 typed, 2
// none.
L2Texts EditionTexts(char* brokerItem, size_t size) {
  if (g_QSUserHost) {
    std::snprintf(brokerItem, size, "输入%s高级行情帐号", g_QSID);
    return {{"根据资金帐号自动判断", brokerItem, "使用传统行情数据"}, "高级行情设置"};
  }
  if (g_HKVersion) return {{"根据交易帐号自动登录", "输入实时港股帐号", "默认显示延时行情"}, "实时港股设置"};
  return {{"根据资金帐号自动判断", "输入Qel金融终端帐号", "使用传统行情数据"}, "Qel金融终端设置"};
}

std::string ConnectValue(const char* section, const char* key) {
  char buf[300] = {};
  GetPrivateProfileStringA(section, key, "", buf, sizeof buf, g_ConnectCfg);
  return buf;
}

}  // namespace

CL2AccountDlg::CL2AccountDlg(CWnd* pParent) : CDialog((UINT)IDD, pParent) {
  // Kept as a member because OnCtlColor hands out its handle each time a control is painted.
  m_background.CreateSolidBrush(RGB(246, 250, 254));
}

void CL2AccountDlg::ShowAccountFields(BOOL show) {
  for (int id : {kIdcUser, kIdcPassword, kIdcUserLabel, kIdcPasswordLabel}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

BOOL CL2AccountDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Subclassing needs the control windows, which exist only once the dialog is created, so this
  // cannot move to the constructor.
  m_registerLink.SubclassDlgItem(kIdcRegisterLink, this);
  m_accountLink.SubclassDlgItem(kIdcAccountLink, this);
  m_explain.SubclassDlgItem(kIdcExplain, this);
  m_registerLink.SetLinkTarget(this, kMsgRegister);
  m_accountLink.SetLinkTarget(this, kMsgAccount);
  m_explain.SetTextColor(RGB(255, 0, 0));
  m_explain.SetBkColor(RGB(246, 251, 254));
  std::string pic = std::string(g_ProgramDir) + "DllRes\\l2face.bmp";
  if (LoginFileLength(pic) > 0) {
    HBITMAP b = QelLoadBitmapFile(pic.c_str());
    // m_picture holds the bitmap while the static control shows it.
    if (b && m_picture.Attach(b)) {
      if (CStatic* s = static_cast<CStatic*>(GetDlgItem(kIdcPicture))) {
        s->ModifyStyle(SS_TYPEMASK, SS_BITMAP | SS_CENTERIMAGE);
        s->SetBitmap(b);
      }
    }
  }
  char brokerItem[64];
  L2Texts t = EditionTexts(brokerItem, sizeof brokerItem);
  SetWindowText(ToTradStr(t.title));
  CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(kIdcType));
  for (const char* item : t.item) combo->AddString(ToTradStr(item));
  // Index -1 sets the height of the closed combo's selection field, index 0 that of the rows in
  // its list.
  combo->SetItemHeight(-1, 16);
  combo->SetItemHeight(0, 16);
  CString user, password;
  int type = 0;
  ReadL2Settings(user, password, type);
  // An unknown number in user.ini falls back to automatic, so that SetCurSel gets an existing row.
  if (type < 0 || type > 2) type = 0;
  CWnd* explain = GetDlgItem(kIdcExplain);
  if (g_MustQelLevel2) {
    // The type is fixed to typed here, matching GetL2Account, which forces the same type under
    // this flag.
    combo->EnableWindow(FALSE);
    if (explain) explain->ShowWindow(SW_HIDE);
    type = kL2TypeTyped;
  } else if (g_HKVersion && explain) {
    explain->ShowWindow(SW_HIDE);
  }
  combo->SetCurSel(type);
  ShowAccountFields(type == kL2TypeTyped);
  if (CWnd* reg = GetDlgItem(kIdcRegisterLink)) {
    char canDown[16] = {};
    GetPrivateProfileStringA("Other", "CanDown", "1", canDown, sizeof canDown, g_ConnectCfg);
    // A missing key takes the default "1" and keeps the link; 0 or a text that is no number hides
    // it.
    if (std::atoi(canDown) == 0) reg->ShowWindow(SW_HIDE);
  }
  SetDlgItemText(kIdcUser, ToTradStr(user));
  SetDlgItemText(kIdcPassword, password);
  std::string wipe = password.Str();
  WipeText(wipe);
  // 19 characters and the zero fill the 20-byte password buffer in ReadL2Settings, so a typed
  // password is read back whole.
  static_cast<CEdit*>(GetDlgItem(kIdcUser))->LimitText(19);
  static_cast<CEdit*>(GetDlgItem(kIdcPassword))->LimitText(19);
  if (type == kL2TypeTyped) {
    // The focus goes to the first thing still needed: with a stored user and no password, to the
    // password box; with both, to OK.
    int focus = user.IsEmpty() ? kIdcUser : password.IsEmpty() ? kIdcPassword : IDOK;
    GotoDlgCtrl(GetDlgItem(focus));
  }
  // A built-in account overrides the stored settings, so the dialog ends during its start and OnOK
  // never saves anything over them.
  if (EmbUiSettings.SpecUserPassword[0]) {
    AppMessageBox(GetSafeHwnd(), "当前版本已内置了帐号,不需要设置", MB_ICONWARNING);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // FALSE tells the dialog manager that the focus is already set; TRUE lets it choose the first
  // control.
  return type == kL2TypeTyped ? FALSE : TRUE;
}

void CL2AccountDlg::OnTypeChanged() {
  int sel = static_cast<CComboBox*>(GetDlgItem(kIdcType))->GetCurSel();
  ShowAccountFields(sel == kL2TypeTyped);
}

void CL2AccountDlg::OnOK() {
  int type = static_cast<CComboBox*>(GetDlgItem(kIdcType))->GetCurSel();
  CString user, password;
  GetDlgItemText(kIdcUser, user);
  GetDlgItemText(kIdcPassword, password);
  user.Trim();
  password.Trim();
  // The name was shown through ToTradStr, so it is converted back before it is checked and stored.
  std::string gbUser = ToSimpStr(user);
  if (type == kL2TypeTyped && gbUser.empty()) {
    AppMessageBox(GetSafeHwnd(), "请输入用户名", MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(kIdcUser));
    return;
  }
  if (type == kL2TypeTyped && password.IsEmpty()) {
    AppMessageBox(GetSafeHwnd(), "请输入密码", MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(kIdcPassword));
    return;
  }
  // GetCurSel gives -1 without a selection, which is stored as 0. For types 0 and 2 the hidden
  // fields are saved as well, so a typed account survives a change of type.
  SaveL2Settings(gbUser.c_str(), password, type < 0 ? 0 : type);
  std::string wipe = password.Str();
  WipeText(wipe);
  SetDlgItemText(kIdcPassword, "");
  EndDialog(IDOK);
}

LRESULT CL2AccountDlg::OnRegister(WPARAM, LPARAM) {
  std::string url = ConnectValue("UserHost", "Web_RegisterURL");
  if (!url.empty()) ShellOpenURL(GetSafeHwnd(), "open", url.c_str(), SW_SHOWNORMAL);
  return 0;
}

LRESULT CL2AccountDlg::OnAccount(WPARAM, LPARAM) {
  std::string url = ConnectValue("UserHost", "Web_UserInfoURL");
  if (!url.empty()) ShellOpenURL(GetSafeHwnd(), "open", url.c_str(), SW_SHOWNORMAL);
  return 0;
}

HBRUSH CL2AccountDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The links and the explanatory text keep their own colours.
  int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
  if (id == kIdcRegisterLink || id == kIdcAccountLink || id == kIdcExplain)
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // Text background and brush have the same colour, so no differing box shows behind a label's
  // text.
  pDC->SetBkColor(RGB(246, 250, 254));
  return (HBRUSH)m_background.GetSafeHandle();
}
