// The order cancel page.
#include "addin/pages/dlgcd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"

namespace {

constexpr UINT kStrHint = 15077, kStrDone = 15804, kStrNoneMarked = 15809,
               kStrConfirmOne = 15810, kStrConfirmMany = 15811;

struct CancelRow {
  std::string order, f606, f1227;
};

}  // namespace

CFeatureObject* CreateDlgCD() { return new CDlgCD; }

BEGIN_MESSAGE_MAP(CDlgCD, CFeatureDlg)
  ON_BN_CLICKED(4034, OnCancel)
  ON_BN_CLICKED(4035, OnMarkAll)
  ON_BN_CLICKED(4036, OnMarkNone)
  ON_BN_CLICKED(4037, OnReload)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnRowsMarked)
END_MESSAGE_MAP()

CDlgCD::CDlgCD() : CFeatureDlg(kDlgCancelOrder) {}

void CDlgCD::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  IAddinPort* port = Port();
  m_cancel.AttachToDlgItem(port, this, 4034);
  m_all.AttachToDlgItem(port, this, 4035);
  m_none.AttachToDlgItem(port, this, 4036);
  m_reload.AttachToDlgItem(port, this, 4037);
}

BOOL CDlgCD::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  RECT start = {0, 0, 100, 100};
  m_listMade = m_list.CreateByHost(Port(), this, start, kListId, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  const char* name = Binding().entry ? Binding().entry->GetName() : "";
  m_listFunction = std::strcmp(name, "Option.CDEX") == 0 ? 1324 : 1310;
  Layout();
  return TRUE;
}

LRESULT CDlgCD::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) Layout();
  return r;
}

void CDlgCD::Layout() {
  if (!m_listMade) return;
  RECT client;
  GetClientRect(&client);
  RECT last = DlgItemRect(this, 4037);
  int w = last.right - last.left, h = last.bottom - last.top;
  int right = client.right;
  for (int id : {4037, 4036, 4035, 4034}) {
    RECT b = DlgItemRect(this, id);
    int bw = b.right - b.left, bh = b.bottom - b.top;
    MoveDlgItem(this, id, RECT{right - bw, 2, right, 2 + bh});
    right -= w + 1;
  }
  int top = 2 + h + 1;
  int height = client.bottom - h - 1;
  if (height > 0 && client.right > 0) m_list.MoveWindow(0, top, client.right, height, TRUE);
}

int CDlgCD::Box(const char* text, UINT style) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, GetResString(kStrHint), style, m_hWnd, 0) : 0;
}

void CDlgCD::SendToList(UINT message, WPARAM w, LPARAM l) {
  if (CWnd* list = List()) list->SendMessage(message, w, l);
}

void CDlgCD::OnCancel() { SendToList(kMsgListRowChosen, 0, 0); }
void CDlgCD::OnMarkAll() { SendToList(kMsgListMarkAll, 0, 1); }
void CDlgCD::OnMarkNone() { SendToList(kMsgListMarkAll, 0, 0); }
void CDlgCD::OnReload() { RequestList(); }

void CDlgCD::RequestList() {
  IJelkClient* client = nullptr;
  CJobHolder job(NewRequest(Port(), &client));
  CClientHolder holder(client);
  if (!job) return;
  if (m_listFunction == 1324) job->SetField(113, "1", 0);
  m_feature.BeginWait();
  job->Reset(0);
  job->SetFunction(m_listFunction);
  job->Submit(m_hWnd, kMsgJobAnswer, m_listFunction, 0);
}

LRESULT CDlgCD::OnRowsMarked(WPARAM, LPARAM text) {
  const char* rows = reinterpret_cast<const char*>(text);
  int marked = 0;
  for (const char* c = rows; c && *c; ++c) marked += *c == ',';
  if (!marked) {
    Box(GetResString(kStrNoneMarked), MB_ICONINFORMATION);
    return -1;
  }
  char ask[128];
  if (marked == 1) {
    std::snprintf(ask, sizeof ask, "%s", GetResString(kStrConfirmOne));
  } else {
    std::string format = GetResString(kStrConfirmMany);
    size_t at = format.find("%d");
    if (at != std::string::npos) format.replace(at, 2, std::to_string(marked));
    std::snprintf(ask, sizeof ask, "%s", format.c_str());
  }
  if (Box(ask, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return -1;
  CancelRows(rows);
  return 0;
}

int CDlgCD::CancelRows(const char* rows) {
  // The rows the cached list holds, gathered first: the batch counts only the cancels sent.
  std::vector<CancelRow> found;
  IAddinPort* port = Port();
  if (port) {
    CClientHolder client(port->GetClient());
    CJobHolder cached(client ? port->GetCachedResult(client.get(), GetReqFuncName(m_listFunction).c_str(), 0)
                             : nullptr);
    for (const char* at = rows; cached && at && *at;) {
      const char* comma = std::strchr(at, ',');
      std::string number(at, comma ? (size_t)(comma - at) : std::strlen(at));
      at = comma ? comma + 1 : nullptr;
      if (number.empty()) continue;
      int index = std::atoi(number.c_str());
      cached->MoveFirst();
      if (index < 0 || !cached->SeekRow(index)) continue;
      found.push_back({JobField(cached.get(), 146), JobField(cached.get(), 606),
                       JobField(cached.get(), 1227)});
    }
  }
  m_answers = 0;
  m_errors.clear();
  m_batch = (int)found.size();
  if (found.empty()) {
    RequestList();   // the list no longer holds the marked rows
    return 0;
  }
  for (const CancelRow& row : found) {
    IJelkClient* client = nullptr;
    CJobHolder job(NewRequest(port, &client));
    CClientHolder holder(client);
    if (!job) continue;
    job->SetField(146, row.order.c_str(), 0);
    job->SetField(606, row.f606.c_str(), 0);
    job->SetFieldInt(130, 67);
    job->SetField(1227, row.f1227.c_str(), 0);
    if (m_listFunction == 1324) job->SetFieldInt(130, 68);
    m_feature.BeginWait();
    job->Reset(0);
    job->SetFunction(1294);
    job->Submit(m_hWnd, kMsgJobAnswer, m_batch, 0);
  }
  return m_batch;
}

void CDlgCD::EndBatch(const std::string& last) {
  m_feature.EndWait();
  // Every error of the batch is told, the last answer's text after them when it was no error.
  std::string text;
  for (const std::string& e : m_errors) text += (text.empty() ? "" : "\r\n") + e;
  if (text.empty()) text = last;
  else if (!last.empty() && m_errors.back() != last) text += "\r\n" + last;
  Box(text.c_str(), MB_ICONINFORMATION);
  RequestList();
}

LRESULT CDlgCD::OnAnswer(WPARAM handle, LPARAM tag) {
  IAddinPort* port = Port();
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  int function = job->GetTag() & 0xFFFF;
  if (function == 1294) {
    ++m_answers;
    std::string text;
    if (job->HasError()) {
      text = job->GetErrorText();
      m_errors.push_back(text);
    } else {
      text = FirstRowField(job.get(), 149, 512);
      if (text.empty()) text = GetResString(kStrDone);
    }
    if (tag == m_answers && m_answers == m_batch) EndBatch(text);
    return 0;
  }
  if (function != 1310 && function != 1324) return 0;
  m_feature.EndWait();
  if (job->HasError()) {
    SendToList(kMsgListOption, 1, 1);
    SendToList(kMsgListShowJob, (WPARAM)job.get(), 0);
    return -1;
  }
  port->SetCachedResult(GetReqFuncName(function).c_str(), job.get(), 0);
  SendToList(kMsgListOption, 16, 1);
  SendToList(kMsgListShowJob, (WPARAM)job.get(), 1);
  return 0;
}

LRESULT CDlgCD::OnRefresh(WPARAM, LPARAM) {
  RequestList();
  return 0;
}

LRESULT CDlgCD::OnHostReady(WPARAM, LPARAM) {
  if (!IsActiveFeature()) return 0;
  if (m_accountChanged == 1) m_accountChanged = 0;
  RequestList();
  return 0;
}

LRESULT CDlgCD::OnAccountsChanged(WPARAM, LPARAM) {
  m_accountChanged = 1;
  return 0;
}
