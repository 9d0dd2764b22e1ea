// The account's risk notices.
#include "addin/pages/dlgfxtxcx.h"

#include <cstdio>

#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"

namespace {
constexpr UINT kStrHint = 15077;
}  // namespace

CFeatureObject* CreateDlgFXTXCX() { return new CDlgFXTXCX; }

BEGIN_MESSAGE_MAP(CDlgFXTXCX, CFeatureDlg)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
END_MESSAGE_MAP()

CDlgFXTXCX::CDlgFXTXCX() : CFeatureDlg(kDlgRiskNotices) {}

BOOL CDlgFXTXCX::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  m_setUp = 1;
  return TRUE;
}

LRESULT CDlgFXTXCX::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE && m_setUp)
    if (CWnd* edit = GetDlgItem(4287)) {
      RECT client;
      GetClientRect(&client);
      edit->MoveWindow(0, 0, client.right, client.bottom, TRUE);
    }
  return r;
}

void CDlgFXTXCX::SetText(const std::string& gb) {
  SetDlgItemTextGb(this, 4287, gb);
  InvalidateDlgItem(this, 4287);
}

void CDlgFXTXCX::QueryNotices() {
  IAddinPort* port = Port();
  IJelkClient* client = port ? port->GetClient() : nullptr;
  if (!client) return;
  IJelkJob* job = client->NewJob(0, 0);
  if (!job) {
    client->Release();
    return;
  }
  const char* user = client->GetUserId();
  job->SetField(121, user ? user : "", 0);
  job->Reset(0);
  job->SetField(736, "1", 0);
  job->SetField(234, "10", 0);
  job->SetFunction(322);
  m_feature.BeginWait();
  job->Submit(m_hWnd, kMsgJobAnswer, 322, 0);
  job->Release();
  client->Release();
}

std::string CDlgFXTXCX::NumberedNotices(IJelkJob* answer) {
  std::string all;
  int n = 1;
  answer->MoveFirst();
  while (answer->NextRow(0)) {
    std::string text = JobField(answer, 149, 8192);
    if (text.empty()) continue;
    char number[16];
    std::snprintf(number, sizeof number, "(%d)", n++);
    all += number + text + "\r\n";
  }
  return all;
}

LRESULT CDlgFXTXCX::OnAnswer(WPARAM handle, LPARAM) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  if ((job->GetTag() & 0xFFFF) != 322) return 0;
  m_feature.EndWait();
  if (job->HasError()) {
    if (IJelkGUIUtility* gui = Binding().gui)
      gui->MessageBox(job->GetErrorText(), GetResString(kStrHint), MB_ICONQUESTION, m_hWnd, 0);
    return -1;
  }
  std::string notices = NumberedNotices(job.get());
  SetText(notices.empty() ? "没有相应的查询信息!" : notices);
  return 0;
}

LRESULT CDlgFXTXCX::OnRefresh(WPARAM, LPARAM) {
  SetText("");
  QueryNotices();
  return 0;
}

LRESULT CDlgFXTXCX::OnHostReady(WPARAM, LPARAM) {
  if (!IsActiveFeature()) return 0;
  return OnRefresh(0, 0);
}
