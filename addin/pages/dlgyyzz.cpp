// The bank transfer pages.
#include "addin/pages/dlgyyzz.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/pwddlgs.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/clock.h"
#include "platform/sys/codepage.h"

namespace {

constexpr UINT kStrHint = 15077, kStrIn = 15312, kStrOut = 15313, kStrBadBank = 15456,
               kStrNoAmount = 15459, kStrIn2 = 15462, kStrOut2 = 15463, kStrYuan = 15464,
               kStrUsd = 15465, kStrHkd = 15466, kStrConfirm = 15468, kStrConfirmCaption = 15469,
               kStrRefused = 15473, kStrSubmitted = 15475, kStrBanksLoaded = 15476,
               kStrNoBalance = 15481, kStrBankBalance = 15482, kStrWithdrawable = 15483;

std::string Today() {
  SYSTEMTIME st = {};
  GetLocalTime(&st);
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", st.wYear % 10000, st.wMonth % 100, st.wDay % 100);
  return b;
}

std::string Trimmed(std::string s) {
  TrimCString(&s);
  return s;
}

void WipeRecord(ProtectedText* r) {
  volatile BYTE* p = r->text;
  for (size_t i = 0; i < sizeof r->text; ++i) p[i] = 0;
  r->length = 0;
}

}  // namespace

bool TransferAmountRefused(const std::string& amount) {
  return amount.empty() || !(std::atof(amount.c_str()) > 0.0001);
}

CFeatureObject* CreateDlgYYZZ() { return new CDlgYYZZ; }
CFeatureObject* CreateDlgYZZZ() { return new CDlgYZZZ; }

BEGIN_MESSAGE_MAP(CDlgYYZZ, CFeatureDlg)
  ON_CBN_SELCHANGE(4200, OnDirectionChanged)
  ON_CBN_SELCHANGE(6066, OnBankChanged)
  ON_EN_CHANGE(6069, OnAmountChange)
  ON_BN_CLICKED(6076, OnReloadBanks)
  ON_BN_CLICKED(6074, OnTransfer)
  ON_BN_CLICKED(6087, OnRefreshBalance)
  ON_BN_CLICKED(4103, OnTakeSerial)
  ON_BN_CLICKED(4104, OnQueryRecords)
  ON_WM_TIMER()
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
END_MESSAGE_MAP()

CDlgYYZZ::CDlgYYZZ(UINT templateId, bool journal)
    : CFeatureDlg(templateId), m_journal(journal) {}

void CDlgYYZZ::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, 4200, m_directions);
  DDX_Control(pDX, 6066, m_bankCombo);
  DDX_Control(pDX, 6073, m_currencies);
  DDX_Control(pDX, 6069, m_amountEdit);
  if (m_journal) DDX_Control(pDX, 4127, m_recordBanks);
  IAddinPort* port = Port();
  m_fundEdit.AttachToDlgItem(port, this, 6068);
  m_bankEdit.AttachToDlgItem(port, this, 6086);
  m_transfer.AttachToDlgItem(port, this, 6074);
}

BOOL CDlgYYZZ::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  if (m_journal) {
    RECT start = {0, 0, 100, 100};
    m_listMade = m_list.CreateByHost(Port(), this, start, kListId, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  }
  // The inline password edits stay hidden: passwords are asked in the password dialog.
  struct { CHostTypedCtrl<IHostSafeEdit>* edit; int id; bool bank; } edits[] = {{&m_fundEdit, 6068, false},
                                                                               {&m_bankEdit, 6086, true}};
  for (auto& e : edits) {
    bool yh = e.bank && !m_journal;
    if (IHostSafeEdit* safe = e.edit->Typed()) {
      safe->SetMaxLength((int)DataSetting(yh ? &GGQQ_DATA::YhPwdMaxLength : &GGQQ_DATA::ZJPwdMaxLength));
      DWORD mode = safe->GetStyle();
      safe->SetStyle((mode & ~0xFu) | ((DWORD)DataSetting(yh ? &GGQQ_DATA::YhpwdType : &GGQQ_DATA::ZJpwdType) & 0xFu));
    }
    ShowDlgItem(this, e.id, false);
  }
  m_currencies.AddString(QelGbToDisplay("人民币").c_str());
  m_currencies.SetCurSel(0);
  m_currency = 0;
  m_currencies.EnableWindow(FALSE);
  m_directions.AddString(QelGbToDisplay(GetResString(kStrIn)).c_str());
  m_directions.AddString(QelGbToDisplay(GetResString(kStrOut)).c_str());
  m_directions.SetCurSel(0);
  EnableDlgItem(this, 6086, true);
  ClearBankTable(&m_banks);
  if (m_journal) {
    LoadBankList();
    // The list's columns: a request job of the records, never submitted.
    IJelkClient* client = nullptr;
    IAddinPort* port = Port();
    client = port ? port->GetClient() : nullptr;
    if (client) {
      if (IJelkJob* job = client->NewJob(0, 0)) {
        job->Reset(0);
        job->SetFunction(1336);
        if (m_list.GetSafeHwnd()) {
          m_list.SendMessage(kMsgListOption, 18, 1);
          m_list.SendMessage(kMsgListShowJob, (WPARAM)job, 0);
        }
        job->Release();
      }
      client->Release();
    }
  }
  return TRUE;
}

LRESULT CDlgYYZZ::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == 6069 && HIWORD(wParam) == EN_KILLFOCUS) {
    ReadFields();
  } else if (message == WM_COMMAND && (HIWORD(wParam) == EN_SETFOCUS) &&
             (LOWORD(wParam) == 6069 || LOWORD(wParam) == 6068 || LOWORD(wParam) == 6086)) {
    if (IJelkGUIUtility* gui = Binding().gui) gui->OnEditFocus((HWND)lParam);
    if (LOWORD(wParam) == 6069) {
      ReadFields();
      if (!m_amount.empty()) m_amountEdit.SetSel(0, -1);
    }
  }
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE && m_journal && m_listMade && m_list.GetSafeHwnd()) {
    RECT client;
    GetClientRect(&client);
    int left = DlgItemRect(this, 6062).left + 2, top = client.top + 30;
    if (client.right > left && client.bottom > top)
      m_list.MoveWindow(left, top, client.right - left, client.bottom - top, TRUE);
  }
  return r;
}

// ---- Fields ------------------------------------------------------------------------------

void CDlgYYZZ::ReadFields() {
  m_amount = Trimmed(DlgItemTextGb(this, 6069));
  m_direction = m_directions.GetCurSel() < 0 ? 0 : m_directions.GetCurSel();
  m_currency = m_currencies.GetCurSel();
  if (m_journal) m_serial = DlgItemTextGb(this, 4284);
}

void CDlgYYZZ::ShowFields() {
  if (DlgItemTextGb(this, 6069) != m_amount) SetDlgItemTextGb(this, 6069, m_amount);
  SetDlgItemTextGb(this, 6070, m_balance);
  if (m_journal && DlgItemTextGb(this, 4284) != m_serial) SetDlgItemTextGb(this, 4284, m_serial);
  if (m_currency >= 0) m_currencies.SetCurSel(m_currency);
}

void CDlgYYZZ::ClearForm() {
  m_amount.clear();
  if (IHostSafeEdit* f = m_fundEdit.Typed()) f->SetText("");
  if (IHostSafeEdit* b = m_bankEdit.Typed()) b->SetText("");
  ShowFields();
  InvalidateDlgItem(this, 6070);
}

int CDlgYYZZ::Box(const char* text, UINT style) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, GetResString(kStrHint), style, m_hWnd, 0) : 0;
}

int CDlgYYZZ::ChosenBank() {
  int sel = m_bankCombo.GetCurSel();
  if (sel < 0) return -1;
  int bank = (int)m_bankCombo.GetItemData(sel);
  return bank >= 0 && bank < m_banks.count ? bank : -1;
}

void CDlgYYZZ::OnDirectionChanged() {
  ClearForm();
  ReadFields();
  if (m_direction == 1) {
    SetDlgItemTextGb(this, 6085, m_journal ? "可用资金:" : GetResString(kStrWithdrawable));
    ShowDlgItem(this, 6087, false);
    QueryFunds();
  } else {
    SetDlgItemTextGb(this, 6085, m_journal ? "银行余额:" : GetResString(kStrBankBalance));
    ShowDlgItem(this, 6087, true);
    m_balance.clear();
    ShowFields();
  }
}

void CDlgYYZZ::OnBankChanged() {
  ClearForm();
  int bank = ChosenBank();
  if (bank >= 0 && m_banks.rows[bank].currency != -1) m_currency = m_banks.rows[bank].currency;
  ShowFields();
  ReadFields();
  if (m_direction == 1) QueryFunds();
}

void CDlgYYZZ::OnAmountChange() {
  OnNumberEditChange(this, &m_amountEdit, 10, DataSetting(&GGQQ_DATA::qsid) == 33 ? 3 : 2);
}

void CDlgYYZZ::OnReloadBanks() {
  m_userRequest = 1;
  LoadBankList();
}

void CDlgYYZZ::OnRefreshBalance() {
  int bank = ChosenBank();
  if (bank < 0) return;
  if (m_banks.rows[bank].currency != -1) m_currency = m_banks.rows[bank].currency;
  m_userRequest = 1;
  QueryPasswordDemand(5);
}

void CDlgYYZZ::OnQueryRecords() { QueryTransferRecords(kTagRecords); }

void CDlgYYZZ::OnTakeSerial() {
  m_serial = LastTransferSerial;
  ShowFields();
  InvalidateDlgItem(this, 4284);
}

// ---- Requests ----------------------------------------------------------------------------

IJelkJob* CDlgYYZZ::NewJob(IJelkClient** client) { return NewRequest(Port(), client); }

void CDlgYYZZ::Send(IJelkJob* job, IJelkClient* client, int function, int tag, bool wait) {
  job->Reset(0);
  job->SetFunction(function);
  job->Submit(m_hWnd, kMsgJobAnswer, tag, 0);
  job->Release();
  client->Release();
  (void)wait;
}

void CDlgYYZZ::LoadBankList() {
  SetPageReady(&m_feature, 0);
  IJelkClient* client = nullptr;
  IJelkJob* job = NewJob(&client);
  if (!job) return;
  job->SetField(113, "6", 0);
  job->SetField(333, "1", 0);
  Send(job, client, 1300, kTagBanks);
}

void CDlgYYZZ::QueryFunds() {
  SetPageReady(&m_feature, 0);
  IJelkClient* client = nullptr;
  IJelkJob* job = NewJob(&client);
  if (!job) return;
  Send(job, client, 1302, 1302);
}

void CDlgYYZZ::QueryPasswordDemand(int kind) {
  int bank = ChosenBank();
  if (bank < 0) return;
  SetPageReady(&m_feature, 0);
  IJelkClient* client = nullptr;
  IJelkJob* job = NewJob(&client);
  if (!job) return;
  job->SetField(113, "6", 0);
  job->SetFieldInt(333, kind);
  job->SetField(1101, m_banks.rows[bank].code, 0);
  job->SetField(1104, "", 0);
  job->SetField(1103, m_banks.rows[bank].account, 0);
  job->SetField(132, "0", 0);
  Send(job, client, 1300, kind == 5 ? kTagBalanceDemand : kTagTransferDemand);
}

void CDlgYYZZ::QueryTransferRecords(int tag) {
  SetPageReady(&m_feature, 0);
  IJelkClient* client = nullptr;
  IJelkJob* job = NewJob(&client);
  if (!job) return;
  int bank = ChosenBank();
  job->SetField(169, m_lastSerial.c_str(), 0);
  job->SetField(1101, bank >= 0 ? m_banks.rows[bank].code : "", 0);
  job->SetField(126, Today().c_str(), 0);
  Send(job, client, 1336, tag);
}

void CDlgYYZZ::Poll() {
  if (m_journal) {
    QueryTransferRecords(kTagPoll);
    return;
  }
  // The form alone polls without marking the page waiting.
  IJelkClient* client = nullptr;
  IJelkJob* job = NewJob(&client);
  if (!job) return;
  int bank = ChosenBank();
  std::string today = Today();
  job->SetField(169, m_lastSerial.c_str(), 0);
  job->SetField(1101, bank >= 0 ? m_banks.rows[bank].code : "", 0);
  job->SetField(126, today.c_str(), 0);
  job->SetField(127, today.c_str(), 0);
  Send(job, client, 1336, 1336);
}

void CDlgYYZZ::StartPoll() {
  KillTimer(kTimerPoll);
  SetTimer(kTimerPoll, 2000, nullptr);
}

void CDlgYYZZ::OnTimer(UINT_PTR id) {
  if (id != kTimerPoll) return;
  KillTimer(kTimerPoll);
  Poll();
}

void CDlgYYZZ::OnTransfer() {
  ReadFields();
  int bank = ChosenBank();
  if (bank < 0 || !m_banks.rows[bank].code[0]) {
    Box(GetResString(kStrBadBank), MB_ICONEXCLAMATION);
    FocusDlgItem(this, 6066);
    return;
  }
  if (TransferAmountRefused(m_amount)) {
    Box(GetResString(kStrNoAmount), MB_ICONASTERISK);
    FocusDlgItem(this, 6069);
    if (!m_amount.empty()) m_amountEdit.SetSel(0, -1);
    return;
  }
  const char* currency = GetResString(m_currency == 0 ? kStrYuan : m_currency == 1 ? kStrUsd : kStrHkd);
  std::string text = FillFormat(GetResString(kStrConfirm),
                          {"", GetResString(m_direction == 1 ? kStrOut2 : kStrIn2), m_amount, currency,
                           FormatAmountInWords(std::atof(m_amount.c_str()), "%.2f", true)});
  IJelkGUIUtility* gui = Binding().gui;
  if (!gui || gui->MessageBox(text.c_str(), GetResString(kStrConfirmCaption), 39, m_hWnd, 0) != IDOK) return;
  QueryPasswordDemand(m_direction == 1 ? 4 : 3);
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgYYZZ::OnAnswer(WPARAM handle, LPARAM tag) {
  IAddinPort* port = Port();
  IJelkJob* answer = port ? port->GetAnswer(handle) : nullptr;
  if (!answer) return -1;
  CJobHolder job(answer);
  int function = job->GetTag() & 0xFFFF;
  if (function == 1300 && job->HasError()) {
    SetPageReady(&m_feature, 1);
    if (m_userRequest) {
      Box(job->GetErrorText(), MB_ICONASTERISK);
      m_userRequest = 0;
    }
    return 0;
  }
  if (function == 1300 && tag == kTagBanks) {
    m_bankCombo.ResetContent();
    if (m_journal) m_recordBanks.ResetContent();
    int n = LoadBankTable(job.get(), &m_banks);
    for (int i = 0; i < n; ++i) {
      std::string text = m_journal ? std::string(m_banks.rows[i].name)
                                   : std::string(m_banks.rows[i].name) + " " + m_banks.rows[i].fundAccount;
      int at = m_bankCombo.AddString(QelGbToDisplay(text).c_str());
      m_bankCombo.SetItemData(at, (DWORD_PTR)i);
      if (m_journal) {
        at = m_recordBanks.AddString(QelGbToDisplay(m_banks.rows[i].name).c_str());
        m_recordBanks.SetItemData(at, (DWORD_PTR)i);
      }
    }
    if (n > 0) {
      m_bankCombo.SetCurSel(0);
      if (m_journal) m_recordBanks.SetCurSel(0);
    }
    SetPageReady(&m_feature, 1);
    if (m_userRequest) {
      Box(GetResString(kStrBanksLoaded), MB_ICONEXCLAMATION);
      m_userRequest = 0;
    }
    return 0;
  }
  if (function == 1300 && tag == kTagBalance) {
    job->MoveFirst();
    job->NextRow(0);
    m_lastSerial = JobField(job.get(), 1106);
    LastTransferSerial = m_lastSerial;
    m_balance = JobField(job.get(), 1109, 128);
    std::string prompt = JobField(job.get(), 250);
    ShowFields();
    InvalidateDlgItem(this, 6070);
    SetPageReady(&m_feature, 1);
    OnBalanceAnswer(job.get(), prompt);
    return 0;
  }
  if (function == 1300 && (tag == kTagBalanceDemand || tag == kTagTransferDemand)) {
    SetPageReady(&m_feature, 1);
    job->MoveFirst();
    job->NextRow(0);
    int demand = std::atoi(JobField(job.get(), tag == kTagBalanceDemand ? 1123 : m_direction == 0 ? 1120 : 1121).c_str());
    WipeRecord(&m_fundPwd);
    WipeRecord(&m_bankPwd);
    StoreProtectedText(port, "", &m_fundPwd);
    StoreProtectedText(port, "", &m_bankPwd);
    if (demand != 0) {
      CTransferPwdDlg dlg(Binding(), this);
      dlg.m_fundAsked = demand == 2 ? 0 : 1;
      dlg.m_bankAsked = demand == 1 ? 0 : 1;
      INT_PTR r = dlg.DoModal();
      m_fundPwd = dlg.m_fundPwd;
      m_bankPwd = dlg.m_bankPwd;
      WipeRecord(&dlg.m_fundPwd);
      WipeRecord(&dlg.m_bankPwd);
      if (r != IDOK) {
        WipeRecord(&m_fundPwd);
        WipeRecord(&m_bankPwd);
        return 0;
      }
    }
    int bank = ChosenBank();
    if (bank < 0) return 0;
    SetPageReady(&m_feature, 0);
    IJelkClient* client = nullptr;
    IJelkJob* request = NewJob(&client);
    if (!request) return 0;
    request->SetField(113, "6", 0);
    if (tag == kTagBalanceDemand) {
      request->SetField(333, "2", 0);
      request->SetField(1101, m_banks.rows[bank].code, 0);
      request->SetField(1103, m_banks.rows[bank].account, 0);
      request->SetField(132, "0", 0);
      SetSecretField(port, request, 135, &m_fundPwd);
      SetSecretField(port, request, 1104, &m_bankPwd);
      Send(request, client, 1300, kTagBalance);
    } else {
      request->SetFieldInt(1108, m_direction);
      request->SetField(1101, m_banks.rows[bank].code, 0);
      request->SetField(1103, m_banks.rows[bank].account, 0);
      SetSecretField(port, request, 135, &m_fundPwd);
      SetSecretField(port, request, 1104, &m_bankPwd);
      request->SetField(1107, m_amount.c_str(), 0);
      request->SetField(132, "0", 0);
      Send(request, client, 1294, 1294);
    }
    WipeRecord(&m_fundPwd);
    WipeRecord(&m_bankPwd);
    return 0;
  }
  if (function == 1294) {
    ClearForm();
    if (job->HasError()) {
      Box(FillFormat(GetResString(kStrRefused), {job->GetErrorText()}).c_str(), MB_ICONASTERISK);
      SetPageReady(&m_feature, 1);
      return 0;
    }
    OnTransferAnswer(job.get());
    SetPageReady(&m_feature, 1);
    return 0;
  }
  if (function == 1302) {
    SetPageReady(&m_feature, 1);
    if (job->HasError()) return 0;
    job->MoveFirst();
    job->NextRow(0);
    m_balance = JobField(job.get(), m_journal ? 301 : 302);
    ShowFields();
    InvalidateDlgItem(this, 6070);
    return 0;
  }
  if (function == 1336 && (tag == kTagPoll || (!m_journal && tag == 1336))) {
    SetPageReady(&m_feature, 1);
    if (job->HasError()) return 0;
    OnPollAnswer(job.get());
    return 0;
  }
  if (function == 1336 && tag == kTagRecords && m_journal) {
    bool error = job->HasError();
    if (m_list.GetSafeHwnd()) {
      m_list.SendMessage(kMsgListOption, error ? 1 : 16, 1);
      m_list.SendMessage(kMsgListShowJob, (WPARAM)job.get(), 0);
    }
    SetPageReady(&m_feature, 1);
    return error ? -1 : 0;
  }
  return 1;
}

void CDlgYYZZ::OnBalanceAnswer(IJelkJob*, const std::string& prompt) {
  if (!m_userRequest) return;
  m_userRequest = 0;
  if (!m_journal) {
    // The form alone shows no prompt; it polls when the balance is still to come.
    if (m_balance.empty() || !m_lastSerial.empty()) {
      m_polls = 0;
      StartPoll();
    }
    return;
  }
  if (!prompt.empty()) {
    if (Box(prompt.c_str(), MB_ICONEXCLAMATION) == IDOK && (m_balance.empty() || !m_lastSerial.empty())) {
      m_polls = 0;
      StartPoll();
    }
  } else {
    Box("刷新银行余额成功!", MB_ICONEXCLAMATION);
  }
}

void CDlgYYZZ::OnPollAnswer(IJelkJob* job) {
  ++m_polls;
  job->MoveFirst();
  job->NextRow(0);
  std::string balance = JobField(job, 300);
  if (m_journal) {
    m_balance = balance;
    if (!balance.empty() || m_polls >= 3) {
      m_polls = 0;
      KillTimer(kTimerPoll);
    } else {
      StartPoll();
    }
  } else {
    long limit = DataSetting(&GGQQ_DATA::YHYEREFESHTIME);
    bool found = !balance.empty() && std::fabs(std::atof(balance.c_str())) >= 0.000001;
    if (found || m_polls >= limit) {
      m_balance = balance;
      m_polls = 0;
      KillTimer(kTimerPoll);
      if (balance.empty()) Box(GetResString(kStrNoBalance), MB_ICONEXCLAMATION);
    } else {
      StartPoll();
    }
  }
  ShowFields();
  InvalidateDlgItem(this, 6070);
}

void CDlgYYZZ::OnTransferAnswer(IJelkJob* job) {
  job->MoveFirst();
  if (!job->NextRow(0)) return;
  std::string serial = JobField(job, 1106, 200);
  if (!m_journal && serial.empty()) serial = JobField(job, 146, 200);
  LastTransferSerial = serial;
  m_lastSerial = serial;
  std::string note = JobField(job, 149);
  UINT type = m_journal ? 65 : 64;
  Box(note.empty() ? FillFormat(GetResString(kStrSubmitted), {serial}).c_str() : note.c_str(), type);
  if (!m_journal) {
    if (m_direction == 1) QueryFunds();
    m_amount.clear();
    ShowFields();
  }
}

LRESULT CDlgYYZZ::OnRefresh(WPARAM, LPARAM) {
  if (!m_journal) LoadBankList();
  ClearForm();
  ReadFields();
  if (m_direction == 1) QueryFunds();
  return 0;
}

// ---- The form alone ----------------------------------------------------------------------

LRESULT CDlgYZZZ::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgAccountsChanged) {
    m_pending = 1;
    return 0;
  }
  if (message == kMsgFeatureShow) {
    if (!IsActiveFeature()) return 0;
    if (!m_pending) return 1;
    m_pending = 0;
    OnRefresh(0, 0);
    return 0;
  }
  return CDlgYYZZ::WindowProc(message, wParam, lParam);
}

BOOL CDlgYZZZ::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    HWND focus = ::GetFocus();
    int id = focus ? ::GetDlgCtrlID(focus) : 0;
    if (msg->wParam == VK_RETURN && (id == 6069 || id == 6074)) {
      OnTransfer();
      return TRUE;
    }
    if (msg->wParam == VK_TAB || msg->wParam == VK_RETURN || msg->wParam == VK_DOWN) {
      NextDlgCtrl();
      return TRUE;
    }
    if (msg->wParam == VK_UP) {
      PrevDlgCtrl();
      return TRUE;
    }
  }
  return CDlgYYZZ::PreTranslateMessage(msg);
}
