// The password dialogs.
#include "addin/core/pwddlgs.h"

#include <algorithm>
#include <cstring>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {

constexpr UINT kFundEdit = 6068;
constexpr UINT kBankEdit = 6086;
constexpr UINT kConfirm = 4289;
constexpr UINT kFundLabel = 6080;
constexpr UINT kBankLabel = 6081;
constexpr UINT kHintLabel = 4308;
constexpr int kStrEnterFundPwd = 15458;   // "请输入资金密码"
constexpr int kStrEnterBankPwd = 15457;   // "请输入银行转账密码"
constexpr int kStrHint = 15077;           // "提示"

void Wipe(void* p, size_t n) {
  volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) b[i] = 0;
}

// The edit's maximum length: the configured one, never more than a capture buffer takes.
int PwdMaxLength() {
  int n = g_pGGQQData && g_pGGQQData->ZJPwdMaxLength > 0 ? g_pGGQQData->ZJPwdMaxLength : 8;
  return std::min(n, kPwdBufferSize - 1);
}

// The fund-password kind and length on an edit (the host's safe edit, else the template's).
void SetupPwdEdit(CDialog* dlg, CHostTypedCtrl<IHostSafeEdit>& edit, UINT id) {
  if (IHostSafeEdit* safe = edit.Typed()) {
    DWORD mode = safe->GetStyle();
    safe->SetMaxLength(PwdMaxLength());
    LONG kind = g_pGGQQData ? g_pGGQQData->ZJpwdType : 1;
    safe->SetStyle((mode & ~0xFu) | ((DWORD)kind & 0xFu));
  } else if (CWnd* e = dlg->GetDlgItem((int)id)) {
    e->SendMessage(EM_LIMITTEXT, (WPARAM)PwdMaxLength(), 0);
  }
}

// Reads a password edit into buffer (GBK, cut to size - 1).
void ReadPwdEdit(CDialog* dlg, CHostTypedCtrl<IHostSafeEdit>& edit, UINT id, char* buffer,
                 int size) {
  std::memset(buffer, 0, (size_t)size);
  if (IHostSafeEdit* safe = edit.Typed()) {
    safe->GetText(buffer, size);
    buffer[size - 1] = 0;
    return;
  }
  CWnd* e = dlg->GetDlgItem((int)id);
  if (!e) return;
  char shown[128] = {};
  e->GetWindowText(shown, sizeof shown);
  std::string gb = QelFromUtf16(QelToUtf16(shown, CP_BIG5), CP_GB);
  Wipe(shown, sizeof shown);
  size_t n = std::min(gb.size(), (size_t)size - 1);
  std::memcpy(buffer, gb.data(), n);
  std::fill(gb.begin(), gb.end(), 0);
}

bool ItemEnabled(CDialog* dlg, UINT id) {
  CWnd* w = dlg->GetDlgItem((int)id);
  return w && w->IsWindowEnabled();
}

// True when the captured text is blank.
bool IsBlank(const char* text) {
  char copy[kPwdBufferSize];
  std::strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = 0;
  TrimBlanks(copy);
  bool blank = copy[0] == 0;
  Wipe(copy, sizeof copy);
  return blank;
}

void FocusAndSelect(CDialog* dlg, UINT id) {
  CWnd* e = dlg->GetDlgItem((int)id);
  if (!e) return;
  e->SetFocus();
  e->SendMessage(EM_SETSEL, 0, -1);
}

UINT FocusedId(CDialog* dlg) {
  CWnd* f = CWnd::GetFocus();
  return f && f->GetParent() == dlg ? (UINT)f->GetDlgCtrlID() : 0;
}

void AttachLabel(CHostCtrl& c, IAddinPort* port, CDialog* dlg, UINT id) {
  c.AttachToDlgItem(port, dlg, id);
}

}  // namespace

// ---- CTransferPwdDlg ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTransferPwdDlg, CAddinModalDlg)
  ON_BN_CLICKED(4289, OnConfirm)
END_MESSAGE_MAP()

CTransferPwdDlg::CTransferPwdDlg(const CAddinPortRef& binding, CWnd* parent)
    : CAddinModalDlg(kDlgTransferPwd, binding, parent), m_parent(parent) {
  m_skinErase = true;
}

CTransferPwdDlg::~CTransferPwdDlg() = default;

void CTransferPwdDlg::DoDataExchange(CDataExchange* pDX) {
  CAddinModalDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  IAddinPort* port = Port();
  m_fundEdit.AttachToDlgItem(port, this, kFundEdit);
  m_bankEdit.AttachToDlgItem(port, this, kBankEdit);
  m_okButton.AttachToDlgItem(port, this, kConfirm);
  m_cancelButton.AttachToDlgItem(port, this, IDCANCEL);
  AttachLabel(m_bankLabel, port, this, kBankLabel);
  AttachLabel(m_fundLabel, port, this, kFundLabel);
}

BOOL CTransferPwdDlg::OnInitDialog() {
  CAddinModalDlg::OnInitDialog();
  CentreOverParent(m_parent);
  SetupPwdEdit(this, m_fundEdit, kFundEdit);
  SetupPwdEdit(this, m_bankEdit, kBankEdit);
  if (CWnd* bank = GetDlgItem(kBankEdit)) {
    bank->EnableWindow(m_bankAsked ? TRUE : FALSE);
    bank->Invalidate();
  }
  if (CWnd* fund = GetDlgItem(kFundEdit)) {
    fund->EnableWindow(m_fundAsked ? TRUE : FALSE);
    fund->Invalidate();
  }
  return TRUE;
}

void CTransferPwdDlg::OnConfirm() {
  char buffer[kPwdBufferSize];
  ReadPwdEdit(this, m_fundEdit, kFundEdit, buffer, sizeof buffer);
  bool fundBlank = IsBlank(buffer);
  StoreProtectedText(Port(), buffer, &m_fundPwd);
  ReadPwdEdit(this, m_bankEdit, kBankEdit, buffer, sizeof buffer);
  bool bankBlank = IsBlank(buffer);
  StoreProtectedText(Port(), buffer, &m_bankPwd);
  Wipe(buffer, sizeof buffer);
  if (ItemEnabled(this, kFundEdit) && fundBlank) {
    HostMessageBox(GetResString(kStrEnterFundPwd), GetResString(kStrHint), MB_ICONINFORMATION);
    FocusAndSelect(this, kFundEdit);
    return;
  }
  if (ItemEnabled(this, kBankEdit) && bankBlank) {
    HostMessageBox(GetResString(kStrEnterBankPwd), GetResString(kStrHint), MB_ICONINFORMATION);
    FocusAndSelect(this, kBankEdit);
    return;
  }
  EndDialog(IDOK);
}

BOOL CTransferPwdDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    UINT focus = FocusedId(this);
    bool bankOn = ItemEnabled(this, kBankEdit);
    if (focus == kFundEdit && bankOn) {
      GetDlgItem(kBankEdit)->SetFocus();
      return TRUE;
    }
    if (focus == kFundEdit || focus == kBankEdit || focus == kConfirm) {
      if (CWnd* ok = GetDlgItem(kConfirm)) ok->SetFocus();
      OnConfirm();
      return TRUE;
    }
  }
  return CAddinModalDlg::PreTranslateMessage(msg);
}

// ---- CNormalPwdDlg -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNormalPwdDlg, CAddinModalDlg)
  ON_BN_CLICKED(4289, OnConfirm)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
END_MESSAGE_MAP()

CNormalPwdDlg::CNormalPwdDlg(const CAddinPortRef& binding, CWnd* parent)
    : CAddinModalDlg(kDlgNormalPwd, binding, parent), m_parent(parent) {
  m_skinErase = true;
}

CNormalPwdDlg::~CNormalPwdDlg() = default;

void CNormalPwdDlg::DoDataExchange(CDataExchange* pDX) {
  CAddinModalDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  IAddinPort* port = Port();
  m_edit.AttachToDlgItem(port, this, kFundEdit);
  m_okButton.AttachToDlgItem(port, this, kConfirm);
  m_cancelButton.AttachToDlgItem(port, this, IDCANCEL);
  AttachLabel(m_fundLabel, port, this, kFundLabel);
  AttachLabel(m_hintLabel, port, this, kHintLabel);
}

BOOL CNormalPwdDlg::OnInitDialog() {
  CAddinModalDlg::OnInitDialog();
  SetupPwdEdit(this, m_edit, kFundEdit);
  const char* hint = "提示:请先输入普通帐号交易密码";
  if (IHostLabel* label = m_hintLabel.Typed()) {
    label->SetTextColor(RGB(255, 0, 0));
    label->SetText(hint);
  } else if (CWnd* w = GetDlgItem(kHintLabel)) {
    w->SetWindowText(QelGbToDisplay(hint).c_str());
  }
  CentreOverParent(m_parent);
  return TRUE;
}

void CNormalPwdDlg::OnConfirm() {
  char buffer[kPwdBufferSize];
  ReadPwdEdit(this, m_edit, kFundEdit, buffer, sizeof buffer);
  bool blank = IsBlank(buffer);
  StoreProtectedText(Port(), buffer, &m_password);
  Wipe(buffer, sizeof buffer);
  if (ItemEnabled(this, kFundEdit) && blank) {
    HostMessageBox(GetResString(kStrEnterFundPwd), GetResString(kStrHint), MB_ICONINFORMATION);
    FocusAndSelect(this, kFundEdit);
    return;
  }
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(1306);
  SetSecretField(Port(), job, 1217, &m_password);
  job->Submit(m_hWnd, kMsgJobAnswer, 1306, 0);
  job->Release();
  client->Release();
}

LRESULT CNormalPwdDlg::OnAnswer(WPARAM handle, LPARAM) {
  IJelkJob* job = Port() ? Port()->GetAnswer(handle) : nullptr;
  if (!job) {
    EndWait();
    HostMessageBox("未能获得可用的工作句柄", "提示", MB_ICONHAND);
    return -1;
  }
  if ((job->GetTag() & 0xFFFF) != 1306) {
    job->Release();
    return 0;
  }
  if (job->HasError()) {
    HostMessageBox(job->GetErrorText(), "提示", MB_ICONQUESTION);
    job->Release();
    return -1;
  }
  job->MoveFirst();
  job->NextRow(0);
  std::string refusal = JobField(job, 1213, 256);
  job->Release();
  if (!refusal.empty()) {
    HostMessageBox(refusal.c_str(), "提示", MB_ICONQUESTION);
    return 0;
  }
  HostMessageBox("普通账户密码提交成功!", "提示", MB_ICONQUESTION);
  m_success = 1;
  EndDialog(IDOK);
  return 0;
}

BOOL CNormalPwdDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && FocusedId(this) == kFundEdit) {
    OnConfirm();
    return TRUE;
  }
  return CAddinModalDlg::PreTranslateMessage(msg);
}
