// The transfer form with the transfer records.
#include "addin/pages/dlgzjhz.h"

#include <cstdio>

#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "platform/sys/codepage.h"

CFeatureObject* CreateDlgZJHZ() { return new CDlgZJHZ; }

BEGIN_MESSAGE_MAP(CDlgZJHZ, CFeatureDlg)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgAccountsChanged, OnRefresh)
  ON_EN_SETFOCUS(4083, OnPasswordFocus)
  ON_BN_CLICKED(4194, ResetForm)
END_MESSAGE_MAP()

CDlgZJHZ::CDlgZJHZ() : CFeatureDlg(kDlgTransferRecords) {}

std::string CDlgZJHZ::RecordsKey() { return GetReqFuncName(1336) + "_ZJHZ"; }

void CDlgZJHZ::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, 4080, m_currency);
  DDX_Control(pDX, 4081, m_bank);
  DDX_Control(pDX, 4200, m_direction);
  DDX_Control(pDX, 4199, m_end);
  DDX_Control(pDX, 4198, m_start);
  IAddinPort* port = Port();
  m_transfer.AttachToDlgItem(port, this, 4084);
  m_query.AttachToDlgItem(port, this, 4202);
  m_reset.AttachToDlgItem(port, this, 4194);
  m_password.AttachToDlgItem(port, this, 4083);
}

BOOL CDlgZJHZ::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  RECT none = {0, 0, 0, 0};
  m_list.CreateByHost(Port(), this, none, kListId, WS_CHILD | WS_VISIBLE, "");
  m_setUp = 1;
  m_direction.AddString(QelGbToDisplay("银行-->证券").c_str());
  m_direction.AddString(QelGbToDisplay("证券-->银行").c_str());
  m_direction.SetCurSel(0);
  m_currency.AddString(QelGbToDisplay("人民币").c_str());
  m_currency.SetCurSel(0);
  m_start.SetFormat("yyyy-MM-dd");
  m_end.SetFormat("yyyy-MM-dd");
  return TRUE;
}

LRESULT CDlgZJHZ::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE && m_setUp && m_list.GetSafeHwnd()) {
    RECT client, label = DlgItemRect(this, 6062);
    GetClientRect(&client);
    int left = label.left - 4, top = label.bottom + 10;
    if (client.right > left && client.bottom > top)
      m_list.MoveWindow(left, top, client.right - left, client.bottom - top, TRUE);
  }
  return r;
}

void CDlgZJHZ::OnPasswordFocus() {
  if (IJelkGUIUtility* gui = Binding().gui) gui->OnEditFocus(::GetDlgItem(m_hWnd, 4083));
}

void CDlgZJHZ::ToList(UINT message, WPARAM w, LPARAM l) {
  if (m_list.GetSafeHwnd()) m_list.SendMessage(message, w, l);
}

void CDlgZJHZ::ResetForm() {
  if (IHostSafeEdit* e = m_password.Typed()) e->SetText("");
  SetDlgItemTextGb(this, 4201, "");
  m_bank.SetCurSel(0);
  m_direction.SetCurSel(0);
}

std::string CDlgZJHZ::DateText(CDateTimeCtrl& picker) {
  SYSTEMTIME st = {};
  picker.GetTime(&st);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", st.wYear, st.wMonth, st.wDay);
  return text;
}

void CDlgZJHZ::Query() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  // The transfer records: the Part's contract list (1296) would overwrite the one the order
  // pages keep under the same key.
  job->SetFunction(1336);
  job->SetField(121, RequestUserId(client).c_str(), 0);
  job->SetField(126, DateText(m_start).c_str(), 0);
  job->SetField(127, DateText(m_end).c_str(), 0);
  m_feature.BeginWait();
  job->Submit(m_hWnd, kMsgJobAnswer, 1336, 0);
  job->Release();
  client->Release();
}

LRESULT CDlgZJHZ::OnAnswer(WPARAM handle, LPARAM) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  if ((job->GetTag() & 0xFFFF) != 1336) return 0;
  m_feature.EndWait();
  if (job->HasError()) {
    ToList(kMsgListOption, 1, 1);
    ToList(kMsgListShowJob, (WPARAM)job.get(), 0);
    return -1;
  }
  Port()->SetCachedResult(RecordsKey().c_str(), job.get(), 0);
  ToList(kMsgListOption, 16, 1);
  ToList(kMsgListShowJob, (WPARAM)job.get(), 0);
  return 0;
}

LRESULT CDlgZJHZ::OnRefresh(WPARAM, LPARAM) {
  ResetForm();
  Query();
  return 0;
}
