// The transfer between the option and securities accounts.
#include "addin/pages/dlgzjhb.h"

#include <cstring>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {
constexpr UINT kStrHint = 15077, kStrConfirm = 15316, kStrIn = 15317, kStrOut = 15318;
}  // namespace

CFeatureObject* CreateDlgZJHB() { return new CDlgZJHB; }

BEGIN_MESSAGE_MAP(CDlgZJHB, CFeatureDlg)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_CBN_SELCHANGE(4085, OnDirectionChange)
  ON_EN_CHANGE(4086, OnAmountChange)
  ON_BN_CLICKED(4087, OnTransfer)
END_MESSAGE_MAP()

CDlgZJHB::CDlgZJHB() : CFeatureDlg(kDlgAccountTransfer) {}

void CDlgZJHB::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, 4080, m_currency);
  DDX_Control(pDX, 4085, m_directions);
  DDX_Control(pDX, 4086, m_amountEdit);
  m_transfer.AttachToDlgItem(Port(), this, 4087);
}

BOOL CDlgZJHB::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  m_currency.AddString(QelGbToDisplay("人民币").c_str());
  m_currency.SetCurSel(0);
  m_directions.AddString(QelGbToDisplay("资金划转(划入)").c_str());
  m_directions.AddString(QelGbToDisplay("资金划转(划出)").c_str());
  m_directions.SetCurSel(0);
  m_direction = 0;
  OnDirectionChange();
  return TRUE;
}

int CDlgZJHB::Box(const char* text, UINT style, HWND owner) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, GetResString(kStrHint), style, owner, 0) : 0;
}

void CDlgZJHB::Show() {
  SetDlgItemTextGb(this, 4086, m_amount);
  SetDlgItemTextGb(this, 4245, m_funds);
}

void CDlgZJHB::ClearFields() {
  m_amount.clear(), m_funds.clear(), m_available.clear();
  Show();
  InvalidateDlgItem(this, 4285);
  InvalidateDlgItem(this, 4086);
}

void CDlgZJHB::OnAmountChange() { OnNumberEditChange(this, &m_amountEdit, 4, 2); }

void CDlgZJHB::OnDirectionChange() {
  m_direction = m_directions.GetCurSel();
  ClearFields();
  if (m_direction < 0) return;
  // The figure named for what the direction may move: available in, withdrawable out.
  SetDlgItemTextGb(this, 4285, m_direction == 0 ? "可用资金:" : "可取资金:");
  QueryFunds();
  InvalidateDlgItem(this, 4285);
}

LRESULT CDlgZJHB::OnRefresh(WPARAM, LPARAM) {
  ClearFields();
  OnDirectionChange();
  return 0;
}

void CDlgZJHB::QueryFunds() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(1302);
  job->SetField(121, RequestUserId(client).c_str(), 0);
  m_feature.BeginWait();
  job->Submit(m_hWnd, kMsgJobAnswer, 1302, 0);
  job->Release();
  client->Release();
}

void CDlgZJHB::SubmitTransfer() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(1294);
  job->SetField(121, RequestUserId(client).c_str(), 0);
  job->SetField(1108, std::to_string(m_direction).c_str(), 0);
  job->SetField(1107, m_amount.c_str(), 0);
  job->SetField(113, "7", 0);
  m_feature.BeginWait();
  job->Submit(m_hWnd, kMsgJobAnswer, 1294, 0);
  job->Release();
  client->Release();
}

void CDlgZJHB::OnTransfer() {
  m_direction = m_directions.GetCurSel();
  m_amount = DlgItemTextGb(this, 4086);
  if (m_direction < 0) {
    Box("请选择划转方向!", MB_ICONINFORMATION, nullptr);
    FocusDlgItem(this, 4085);
    return;
  }
  if (m_amount.empty()) {
    Box("请输入划转金额!", MB_ICONINFORMATION, nullptr);
    FocusDlgItem(this, 4086);
    return;
  }
  std::string text = FillFormat(GetResString(kStrConfirm),
                                {GetResString(m_direction == 0 ? kStrIn : kStrOut), m_amount, "元"});
  IJelkGUIUtility* gui = Binding().gui;
  if (!gui || gui->MessageBox(text.c_str(), "确认提示", 39, m_hWnd, 0) != 1) return;
  SubmitTransfer();
}

LRESULT CDlgZJHB::OnAnswer(WPARAM handle, LPARAM) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  int function = job->GetTag() & 0xFFFF;
  if (function != 1294 && function != 1302) return 0;
  m_feature.EndWait();
  if (function == 1294) {
    if (job->HasError()) {
      std::string text = "资金划转请求已提交，证券系统返回的原因:\r\n";
      Box((text + job->GetErrorText()).c_str(), MB_ICONINFORMATION, m_hWnd);
      return 0;
    }
    job->MoveFirst();
    if (!job->NextRow(0)) return 0;
    std::string message = JobField(job.get(), 149, 256);
    if (!message.empty()) {
      Box(message.c_str(), 65, m_hWnd);
      return 0;
    }
    Box("资金划转委托成功", 65, m_hWnd);
    ClearFields();
    // The figure after the move (the page shows what it may move next).
    QueryFunds();
    return 0;
  }
  if (job->HasError()) {
    Box(job->GetErrorText(), MB_ICONQUESTION, m_hWnd);
    return -1;
  }
  job->MoveFirst();
  job->NextRow(0);
  m_available = JobField(job.get(), 301);
  m_funds = m_direction == 0 ? m_available : JobField(job.get(), 302);
  SetDlgItemTextGb(this, 4245, m_funds);
  InvalidateDlgItem(this, 4245);
  return 0;
}
