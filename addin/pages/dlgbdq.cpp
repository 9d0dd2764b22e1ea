// Locking and unlocking the covered underlying.
#include "addin/pages/dlgbdq.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"
#include "platform/win/commctrl.h"

namespace {

constexpr UINT kStrHint = 15077, kStrNoJob = 15078, kStrConfirmCaption = 15079, kStrDone = 15655,
               kStrUnlockMode = 15931, kStrLockMode = 15932, kStrUnlockQty = 15933,
               kStrUnlockable = 15934, kStrUnlock = 15935, kStrLockQty = 15936, kStrLockable = 15937,
               kStrLock = 15938, kStrEnterCode = 15939, kStrFullCode = 15940,
               kStrEnterLockQty = 15941, kStrEnterUnlockQty = 15942, kStrConfirmUnlock = 15943,
               kStrConfirmLock = 15944, kStrLockableLabel = 15945, kStrLockQtyLabel = 15946;
constexpr UINT kCode = 4001, kQuantity = 4002, kName = 4012, kAll = 4009, kSpin = 4077,
               kUnit = 4054;

}  // namespace

CFeatureObject* CreateDlgBDQ() { return new CDlgBDQ; }
CFeatureObject* CreateDlgBDQSDJS() { return new CDlgBDQSDJS; }

// ---- The shared form -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCoverLockPage, CFeatureDlg)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgListRowChosen, OnRowChosen)
  ON_EN_CHANGE(4001, OnCodeChange)
  ON_EN_CHANGE(4002, OnQuantityChange)
  ON_BN_CLICKED(4009, OnTakeAll)
END_MESSAGE_MAP()

CCoverLockPage::CCoverLockPage(UINT templateId, UINT availableId, UINT confirmId, UINT listTopId)
    : CFeatureDlg(templateId), m_availableId(availableId),
      m_confirmId(confirmId), m_listTopId(listTopId) {}

void CCoverLockPage::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, kCode, m_codeEdit);
  DDX_Control(pDX, kQuantity, m_quantityEdit);
  m_all.AttachToDlgItem(Port(), this, kAll);
  m_confirm.AttachToDlgItem(Port(), this, m_confirmId);
}

int CCoverLockPage::Box(const char* text, UINT style) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, GetResString(kStrHint), style, m_hWnd, 0) : 0;
}

void CCoverLockPage::ToList(UINT message, WPARAM w, LPARAM l) {
  if (CWnd* list = List()) list->SendMessage(message, w, l);
}

void CCoverLockPage::ReadFields() {
  m_code = DlgItemTextGb(this, kCode);
  m_quantity = DlgItemTextGb(this, kQuantity);
  m_name = DlgItemTextGb(this, kName);
  m_available = DlgItemTextGb(this, (int)m_availableId);
}

void CCoverLockPage::WriteFields() {
  SetDlgItemTextGb(this, kName, m_name);
  SetDlgItemTextGb(this, (int)m_availableId, m_available);
  SetDlgItemTextGb(this, kQuantity, m_quantity);
  SetDlgItemTextGb(this, kCode, m_code);   // last: a new code asks for its quantity
}

int CCoverLockPage::Market() const {
  BYTE info[8] = {};
  return GetHostCodeInfo(Port(), m_code.c_str(), info) && info[0] != 0 ? 37 : 42;
}

void CCoverLockPage::PlaceList() {
  if (!m_listMade) return;
  RECT unit = DlgItemRect(this, kUnit), top = DlgItemRect(this, (int)m_listTopId), client;
  GetClientRect(&client);
  int left = unit.right + 5, w = client.right - left - 10, h = client.bottom - top.top;
  if (w > 0 && h > 0) m_list.MoveWindow(left, top.top, w, h, TRUE);
}

LRESULT CCoverLockPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && lParam &&
      reinterpret_cast<NMHDR*>(lParam)->code == (UINT)UDN_DELTAPOS &&
      reinterpret_cast<NMHDR*>(lParam)->idFrom == kSpin) {
    StepQuantityEdit(&m_quantityEdit, true, 1, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
    m_quantityEdit.SetFocus();
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == m_confirmId && HIWORD(wParam) == BN_CLICKED) {
    OnConfirm();
    return 0;
  }
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) PlaceList();
  return r;
}

BOOL CCoverLockPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    HWND f = msg->hwnd;
    WPARAM key = msg->wParam;
    if ((key == VK_TAB || key == VK_RETURN || key == VK_DOWN) && f == m_codeEdit.GetSafeHwnd()) {
      m_quantityEdit.SetFocus();
      return TRUE;
    }
    if (key == VK_RETURN && f == m_quantityEdit.GetSafeHwnd()) {
      OnConfirm();
      return TRUE;
    }
    if (key == VK_UP && f == m_quantityEdit.GetSafeHwnd()) {
      m_codeEdit.SetFocus();
      return TRUE;
    }
  }
  return CFeatureDlg::PreTranslateMessage(msg);
}

LRESULT CCoverLockPage::OnRefresh(WPARAM, LPARAM) {
  m_quantity.clear(), m_code.clear(), m_name.clear(), m_available.clear();
  m_account.clear(), m_rowText.clear();
  WriteFields();
  QueryList();
  return 0;
}

void CCoverLockPage::OnCodeChange() {
  OnNumberEditChange(this, &m_codeEdit, 1, -1);
  m_code = DlgItemTextGb(this, kCode);
  if (m_code.size() == 6) RequestAvailable();
}

void CCoverLockPage::OnQuantityChange() { OnNumberEditChange(this, &m_quantityEdit, 10, -1); }

void CCoverLockPage::OnTakeAll() {
  ReadFields();
  m_quantity = m_available;
  SetDlgItemTextGb(this, kQuantity, m_quantity);
}

void CCoverLockPage::RequestAvailable() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetFieldInt(125, Market());
  job->SetField(140, m_code.c_str(), 0);
  job->SetField(1227, m_rowText.c_str(), 0);
  job->SetField(113, Operation(), 0);
  if (DataSetting(&GGQQ_DATA::qsid) == 102) job->SetField(1217, "1", 0);
  if (SendsPassword()) SetSecretField(Port(), job, 1217, &g_TradePassword.secret);
  SetPageReady(&m_feature, 0);
  job->Reset(0);
  job->SetFunction(1300);
  job->Submit(m_hWnd, kMsgJobAnswer, 1300, 0);
  job->Release();
  client->Release();
}

LRESULT CCoverLockPage::OnRowChosen(WPARAM, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  if (!row || !std::strchr(row, ',')) return -1;
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client) return 0;
  CJobHolder cached(port->GetCachedResult(client.get(), GetReqFuncName(ListFunction()).c_str(), 0));
  if (cached) {
    cached->MoveFirst();
    cached->SeekRow(std::atoi(row));
    m_code = JobField(cached.get(), 140, 32);
    m_account = JobField(cached.get(), 123, 32);
    m_rowText = JobField(cached.get(), 1227, 128);
  }
  // A new complete code asks through its change notice; otherwise the request goes from here.
  if (!SetDlgItemTextGb(this, kCode, m_code) || m_code.size() != 6) RequestAvailable();
  return 0;
}

void CCoverLockPage::OnConfirm() {
  ReadFields();
  if (m_code.size() < 6) {
    Box(GetResString(m_code.empty() ? kStrEnterCode : kStrFullCode), MB_ICONINFORMATION);
    m_codeEdit.SetFocus();
    return;
  }
  if (m_quantity.empty()) {
    Box(GetResString(m_lock ? kStrEnterLockQty : kStrEnterUnlockQty), MB_ICONINFORMATION);
    m_quantityEdit.SetFocus();
    return;
  }
  std::string text = FillFormat(GetResString(m_lock ? kStrConfirmLock : kStrConfirmUnlock),
                                {m_code, m_name, m_quantity});
  IJelkGUIUtility* gui = Binding().gui;
  if (!gui || gui->MessageBox(text.c_str(), GetResString(kStrConfirmCaption), 0x100041, m_hWnd, 0) != 1) {
    m_codeEdit.SetFocus();
    return;
  }
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetFieldInt(125, Market());
  job->SetField(140, m_code.c_str(), 0);
  job->SetField(144, m_quantity.c_str(), 0);
  job->SetField(123, m_account.c_str(), 0);
  job->SetField(113, Operation(), 0);
  if (SendsPassword()) SetSecretField(Port(), job, 1217, &g_TradePassword.secret);
  job->SetField(1227, m_rowText.c_str(), 0);
  SetPageReady(&m_feature, 0);
  job->Reset(0);
  job->SetFunction(1294);
  job->Submit(m_hWnd, kMsgJobAnswer, 1294, 0);
  job->Release();
  client->Release();
}

LRESULT CCoverLockPage::OnAnswer(WPARAM handle, LPARAM) {
  IAddinPort* port = Port();
  IJelkJob* answer = port ? port->GetAnswer(handle) : nullptr;
  if (!answer) {
    SetPageReady(&m_feature, 1);
    Box(GetResString(kStrNoJob), MB_ICONHAND);
    return -1;
  }
  CJobHolder job(answer);
  int function = job->GetTag() & 0xFFFF;
  if (function != 1294 && function != 1300 && function != 1304 && function != 1306) return 0;
  SetPageReady(&m_feature, 1);
  if (function == 1304 || function == 1306) {
    if (job->HasError()) {
      ToList(kMsgListOption, 1, 1);
      ToList(kMsgListShowJob, (WPARAM)job.get(), 0);
      return -1;
    }
    port->SetCachedResult(GetReqFuncName(function).c_str(), job.get(), 0);
    ToList(kMsgListOption, 16, 1);
    ToList(kMsgListShowJob, (WPARAM)job.get(), 0);
    return 0;
  }
  if (job->HasError()) {
    Box(job->GetErrorText(), MB_ICONQUESTION);
    return -1;
  }
  job->MoveFirst();
  job->NextRow(0);
  if (function == 1300) {
    ReadFields();
    m_name = JobField(job.get(), 141);
    m_available = JobField(job.get(), 200);
    m_rowText = JobField(job.get(), 1227);
    WriteFields();
    return 0;
  }
  std::string message = JobField(job.get(), 149, 256);
  if (message.empty()) message = FillFormat(GetResString(kStrDone), {JobField(job.get(), 146)});
  Box(message.c_str(), MB_ICONQUESTION);
  OnRefresh(0, 0);
  return 0;
}

// ---- CDlgBDQ -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgBDQ, CCoverLockPage)
  ON_MESSAGE(kMsgFeatureShow, OnHostShow)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
END_MESSAGE_MAP()

CDlgBDQ::CDlgBDQ() : CCoverLockPage(kDlgCoverLock, 4013, 4010, 4074) {}

bool CDlgBDQ::SendsPassword() const { return DataSetting(&GGQQ_DATA::qsid) == 0; }

BOOL CDlgBDQ::OnInitDialog() {
  CCoverLockPage::OnInitDialog();
  if (DataSetting(&GGQQ_DATA::qsid) != 102) {
    RECT start = {0, 0, 100, 100};
    m_listMade = m_list.CreateByHost(Port(), this, start, kListId, 0x50000000, "") ? 1 : 0;
  }
  const char* name = Binding().entry ? Binding().entry->GetName() : "";
  m_lock = std::strcmp(name, "Option.BDQSD") == 0;
  if (m_lock) {
    SetDlgItemTextGb(this, 4076, GetResString(kStrLockableLabel));
    SetDlgItemTextGb(this, 4075, GetResString(kStrLockQtyLabel));
  }
  PlaceList();
  return TRUE;
}

void CDlgBDQ::QueryList() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  if (SendsPassword()) SetSecretField(Port(), job, 1217, &g_TradePassword.secret);
  SetPageReady(&m_feature, 0);
  job->Reset(0);
  job->SetFunction(ListFunction());
  job->Submit(m_hWnd, kMsgJobAnswer, ListFunction(), 0);
  job->Release();
  client->Release();
}

LRESULT CDlgBDQ::OnHostShow(WPARAM, LPARAM) {
  if (!IsActiveFeature()) return 0;
  if (m_stale) {
    m_stale = 0;
    return OnRefresh(0, 0);
  }
  QueryList();
  return 0;
}

LRESULT CDlgBDQ::OnAccountsChanged(WPARAM, LPARAM) {
  m_stale = 1;
  return 0;
}

// ---- CDlgBDQSDJS ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgBDQSDJS, CCoverLockPage)
  ON_MESSAGE(kMsgFeatureShow, OnHostShow)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_CBN_SELCHANGE(4126, OnModeChange)
END_MESSAGE_MAP()

CDlgBDQSDJS::CDlgBDQSDJS() : CCoverLockPage(kDlgCoverLockMode, 4191, 4104, 4126) {}

BOOL CDlgBDQSDJS::OnInitDialog() {
  CCoverLockPage::OnInitDialog();
  m_mode.SubclassDlgItem(4126, this);
  RECT start = {0, 0, 100, 100};
  m_listMade = m_list.CreateByHost(Port(), this, start, kListId, 0x50000000, "") ? 1 : 0;
  m_mode.AddString(QelGbToDisplay(GetResString(kStrUnlockMode)).c_str());
  m_mode.AddString(QelGbToDisplay(GetResString(kStrLockMode)).c_str());
  m_mode.SetCurSel(0);
  PlaceList();
  OnModeChange();
  return TRUE;
}

void CDlgBDQSDJS::OnModeChange() {
  m_lock = m_mode.GetCurSel() == 1;
  SetDlgItemTextGb(this, 4075, GetResString(m_lock ? kStrLockQty : kStrUnlockQty));
  SetDlgItemTextGb(this, 4188, GetResString(m_lock ? kStrLockable : kStrUnlockable));
  const char* button = GetResString(m_lock ? kStrLock : kStrUnlock);
  if (IHostButton* b = m_confirm.Typed()) b->SetText(button);
  else SetDlgItemTextGb(this, 4104, button);
  ReadFields();
  m_available.clear(), m_code.clear(), m_name.clear();
  WriteFields();
  QueryList();
}

void CDlgBDQSDJS::QueryList() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(ListFunction());
  ToList(kMsgListOption, 18, 1);
  ToList(kMsgListOption, 16, 1);
  ToList(kMsgListShowJob, (WPARAM)job, 0);
  job->SetField(113, Operation(), 0);
  job->SetField(121, RequestUserId(client).c_str(), 0);
  SetPageReady(&m_feature, 0);
  job->Submit(m_hWnd, kMsgJobAnswer, ListFunction(), 0);
  job->Release();
  client->Release();
}

LRESULT CDlgBDQSDJS::OnHostShow(WPARAM, LPARAM) {
  QueryList();
  return 0;
}

LRESULT CDlgBDQSDJS::OnAccountsChanged(WPARAM, LPARAM) { return OnRefresh(0, 0); }
