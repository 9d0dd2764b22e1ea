// What the exercise-settings and agreement pages share.
#include "addin/pages/exercisepage.h"

#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"

namespace {
constexpr UINT kStrHint = 15077, kStrSubmitted = 15833;
}  // namespace

BEGIN_MESSAGE_MAP(CExercisePage, CFeatureDlg)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
END_MESSAGE_MAP()

LRESULT CExercisePage::OnRefresh(WPARAM, LPARAM) {
  RefreshPage();
  return 0;
}

LRESULT CExercisePage::OnHostReady(WPARAM, LPARAM) {
  if (!IsActiveFeature()) return 0;
  m_pending = 0;
  RefreshPage();
  return 0;
}

LRESULT CExercisePage::OnAccountsChanged(WPARAM, LPARAM) {
  m_pending = 1;
  return 0;
}

IJelkJob* CExercisePage::Cached(const std::string& key) {
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  return client ? port->GetCachedResult(client.get(), key.c_str(), 0) : nullptr;
}

void CExercisePage::Send(IJelkJob* job, IJelkClient* client, int function, bool wait) {
  if (wait) SetPageReady(&m_feature, 0);
  job->Submit(m_hWnd, kMsgJobAnswer, function, 0);
  job->Release();
  client->Release();
}

void CExercisePage::KeepContractList(IJelkJob* job) {
  IAddinPort* port = Port();
  if (port && !job->HasError()) port->SetCachedResult(GetReqFuncName(1296).c_str(), job, 0);
}

int CExercisePage::Box(const char* text, UINT style) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, GetResString(kStrHint), style, m_hWnd, 0) : 0;
}

void CExercisePage::WriteText(int id, const std::string& gb) {
  ++m_writing;
  SetDlgItemTextGb(this, id, gb);
  --m_writing;
  InvalidateDlgItem(this, id);
}

void CExercisePage::ShowInList(CHostCtrl& list, IJelkJob* job) {
  if (!list.GetSafeHwnd()) return;
  list.SendMessage(kMsgListOption, job->HasError() ? 1 : 16, 1);
  list.SendMessage(kMsgListShowJob, (WPARAM)job, 0);
}

bool CExercisePage::ShowOperationAnswer(IJelkJob* job) {
  if (job->HasError()) {
    Box(job->GetErrorText(), MB_ICONQUESTION);
    return false;
  }
  std::string message = FirstRowField(job, 149);
  Box(message.empty() ? GetResString(kStrSubmitted) : message.c_str(), MB_ICONQUESTION);
  return message.empty();
}
