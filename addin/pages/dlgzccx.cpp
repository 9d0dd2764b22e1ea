// The asset page.
#include "addin/pages/dlgzccx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgcx.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {

constexpr UINT kStrHint = 15077;

// The funds values and the answer fields they show.
struct FundsValue {
  int id, field;
};
const FundsValue kFunds[] = {{4238, 251}, {4065, 301}, {4239, 1174}, {4243, 350}, {4247, 546},
                             {4248, 541}, {4240, 252}, {4245, 302}};
const FundsValue kRosvelFunds[] = {{4300, 532}, {4301, 531}, {4065, 301}, {4245, 302}, {4302, 530},
                                   {4244, 700}, {4306, 525}, {4308, 1290}, {4310, 654}};

// The funds answer's first row into the values ("0.00" for an empty field, or the text given).
template <size_t N>
void ShowFunds(CWnd* page, IJelkJob* job, const FundsValue (&values)[N], int zeroId, const char* zero,
               CHostTypedCtrl<IHostLabel>* const* labels, const int* labelIds, size_t labelCount) {
  job->MoveFirst();
  job->NextRow(0);
  for (const FundsValue& f : values) {
    std::string v = JobField(job, f.field);
    if (v.empty()) v = f.id == zeroId ? zero : "0.00";
    IHostLabel* label = nullptr;
    for (size_t i = 0; i < labelCount; ++i)
      if (labelIds[i] == f.id) label = labels[i]->Typed();
    if (label) label->SetText(v.c_str());
    else SetDlgItemTextGb(page, f.id, v);
    InvalidateDlgItem(page, f.id);
  }
}

int ShowFundsError(CFeatureDlg* page, IJelkJob* job) {
  if (IJelkGUIUtility* gui = page->Binding().gui)
    gui->MessageBox(job->GetErrorText(), GetResString(kStrHint), MB_ICONQUESTION, page->m_hWnd, 0);
  return -1;
}

// The explained labels and their tips, tested in this order.
const struct {
  int id;
  const char* tip;
} kTips[] = {{4253, "追加保证金:"}, {4254, "履约担保比例:"}, {4258, "义务仓占用资金:Sum(单位保证金X合约单位X该合约持仓数量)"}};

// The positions answer into the list: an error shown there only (the positions kept stay), a
// good one kept under the positions key first. FALSE for an error.
bool ListPositions(IAddinPort* port, CHostCtrl* list, IJelkJob* job) {
  bool error = job->HasError() != 0;
  if (!error) port->SetCachedResult(PositionsKey(1320).c_str(), job, 0);
  if (list->GetSafeHwnd()) {
    list->SendMessage(kMsgListOption, error ? 1 : 16, 1);
    list->SendMessage(kMsgListShowJob, (WPARAM)job, 0);
  }
  return !error;
}

// Sends a job the page waits for, tagged with its function; the job and client released.
void SubmitWaiting(CFeatureDlg* page, IJelkJob* job, IJelkClient* client, int function) {
  page->m_feature.BeginWait();
  job->Submit(page->m_hWnd, kMsgJobAnswer, function, 0);
  job->Release();
  client->Release();
}

}  // namespace

CFeatureObject* CreateDlgZCCX() { return new CDlgZCCX; }

BEGIN_MESSAGE_MAP(CDlgZCCX, CFeatureDlg)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_BN_CLICKED(4249, OnAll)
  ON_BN_CLICKED(4250, OnRights)
  ON_BN_CLICKED(4251, OnObligations)
  ON_BN_CLICKED(4252, OnCovered)
END_MESSAGE_MAP()

CDlgZCCX::CDlgZCCX() : CFeatureDlg(kDlgAssets) {}

void CDlgZCCX::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  IAddinPort* port = Port();
  m_fundsHeading.AttachToDlgItem(port, this, 4255);
  m_riskHeading.AttachToDlgItem(port, this, 4256);
  m_positionsHeading.AttachToDlgItem(port, this, 4257);
  m_ratio.AttachToDlgItem(port, this, 4247);
  m_toAdd.AttachToDlgItem(port, this, 4248);
  m_all.AttachToDlgItem(port, this, 4249);
  m_rights.AttachToDlgItem(port, this, 4250);
  m_obligations.AttachToDlgItem(port, this, 4251);
  m_covered.AttachToDlgItem(port, this, 4252);
}

BOOL CDlgZCCX::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  RECT start = {0, 0, 100, 100};
  m_listMade = m_list.CreateByHost(Port(), this, start, kListId, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  m_filter = kAll;
  CheckDlgButton(4249, BST_CHECKED);
  if (m_tip.Create(this)) {
    m_tip.SetDelayTime(TTDT_INITIAL, 100);
    m_tip.SetDelayTime(TTDT_AUTOPOP, 5000);
    m_tip.SetMaxTipWidth(200);
    m_tip.SetTipTextColor(255);
  }
  for (auto* heading : {&m_fundsHeading, &m_riskHeading, &m_positionsHeading})
    if (IHostLabel* l = heading->Typed()) l->SetStyleFlag(1);
  PlaceList();
  return TRUE;
}

void CDlgZCCX::PlaceList() {
  if (!m_listMade) return;
  RECT client, at = DlgItemRect(this, 4138);
  GetClientRect(&client);
  int w = client.right - at.left, h = client.bottom - at.top;
  if (w > 0 && h > 0) m_list.MoveWindow(at.left, at.top, w, h, TRUE);
}

LRESULT CDlgZCCX::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) ShowTip(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) PlaceList();
  return r;
}

void CDlgZCCX::ShowTip(POINT p) {
  for (const auto& t : kTips) {
    RECT r = DlgItemRect(this, t.id);
    if (!::PtInRect(&r, p)) continue;
    if (m_tip.GetSafeHwnd() && m_tipLabel != t.id) {
      if (m_tipLabel) m_tip.DelTool(this, (UINT_PTR)m_tipLabel);
      m_tip.AddTool(this, QelGbToDisplay(t.tip).c_str(), &r, (UINT_PTR)t.id);
      m_tipLabel = t.id;
    }
    if (m_tip.GetSafeHwnd()) m_tip.Activate(TRUE);
    // The add-in has no cursor resources: the system's hand stands for its pointer.
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return;
  }
  if (m_tip.GetSafeHwnd()) m_tip.Activate(FALSE);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

BOOL CDlgZCCX::PreTranslateMessage(MSG* msg) {
  if (m_tip.GetSafeHwnd() && (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN ||
                              msg->message == WM_LBUTTONUP))
    m_tip.RelayEvent(msg);
  return CFeatureDlg::PreTranslateMessage(msg);
}

void CDlgZCCX::Choose(int filter) {
  m_filter = filter;
  Query(1320);
}

void CDlgZCCX::Query(int function) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(function);
  job->SetField(121, RequestUserId(client).c_str(), 0);
  if (function == 1320) {
    if (m_filter == kRights || m_filter == kObligations) {
      job->SetField(130, m_filter == kRights ? "1" : "0", 0);
      job->SetField(1217, "0", 0);
    } else if (m_filter == kCovered) {
      job->SetField(1217, "1", 0);
    }
    job->SetField(113, "2", 0);
  }
  SubmitWaiting(this, job, client, function);
}

double CDlgZCCX::ReferenceProfit(IJelkJob* positions) {
  double sum = 0;
  positions->MoveFirst();
  while (positions->NextRow(0)) {
    std::string list = JobField(positions, 1227, 128);
    sum += std::atof(GetNthField(list.c_str(), 4, ',').c_str());
  }
  return sum;
}

LRESULT CDlgZCCX::OnAnswer(WPARAM handle, LPARAM) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  int function = job->GetTag() & 0xFFFF;
  if (function != 1302 && function != 1320) return 0;
  m_feature.EndWait();
  if (function == 1302) {
    if (job->HasError()) return ShowFundsError(this, job.get());
    CHostTypedCtrl<IHostLabel>* const labels[] = {&m_ratio, &m_toAdd};
    const int ids[] = {4247, 4248};
    ShowFunds(this, job.get(), kFunds, 4247, "0", labels, ids, 2);
    return 0;
  }
  if (!ListPositions(Port(), &m_list, job.get())) return -1;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", ReferenceProfit(job.get()));
  SetDlgItemTextGb(this, 4241, text);
  InvalidateDlgItem(this, 4241);
  InvalidateDlgItem(this, 4240);
  return 0;
}

LRESULT CDlgZCCX::OnRefresh(WPARAM, LPARAM) {
  Query(1302);
  Query(1320);
  return 0;
}

LRESULT CDlgZCCX::OnHostReady(WPARAM, LPARAM) {
  if (!IsActiveFeature()) return 0;
  if (m_accountsChanged) {
    m_accountsChanged = 0;
    return OnRefresh(0, 0);
  }
  Query(1320);
  Query(1302);
  return 0;
}

LRESULT CDlgZCCX::OnAccountsChanged(WPARAM, LPARAM) {
  m_accountsChanged = 1;
  return 0;
}

// ---- CDlgZCCX_Rosvel -----------------------------------------------------------------------

CFeatureObject* CreateDlgZCCX_Rosvel() { return new CDlgZCCX_Rosvel; }

BEGIN_MESSAGE_MAP(CDlgZCCX_Rosvel, CFeatureDlg)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnRowChosen)
  ON_BN_CLICKED(4037, OnRefreshClicked)
  ON_BN_CLICKED(4089, OnExport)
END_MESSAGE_MAP()

CDlgZCCX_Rosvel::CDlgZCCX_Rosvel() : CFeatureDlg(kDlgAssetsOneBroker) {}

void CDlgZCCX_Rosvel::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  IAddinPort* port = Port();
  m_count.AttachToDlgItem(port, this, 4023);
  m_refresh.AttachToDlgItem(port, this, 4037);
  m_export.AttachToDlgItem(port, this, 4089);
}

BOOL CDlgZCCX_Rosvel::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  RECT start = {0, 0, 100, 100};
  m_listMade = m_list.CreateByHost(Port(), this, start, kListId, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  m_function = 1320;
  PlaceList();
  return TRUE;
}

void CDlgZCCX_Rosvel::PlaceList() {
  if (!m_listMade) return;
  RECT client, at = DlgItemRect(this, 4138), risk = DlgItemRect(this, 4244), count = DlgItemRect(this, 4023);
  GetClientRect(&client);
  int top = risk.bottom + 5, right = client.right - (count.right - count.left) - 8;
  if (right <= at.left || client.bottom <= top) return;
  m_list.MoveWindow(at.left, top, right - at.left, client.bottom - top, TRUE);
  int y = top;
  for (int id : {4023, 4037, 4089}) {
    RECT r = DlgItemRect(this, id);
    int w = r.right - r.left, h = r.bottom - r.top;
    MoveDlgItem(this, id, RECT{right + 4, y, right + 4 + w, y + h});
    y += h + 2;
  }
}

LRESULT CDlgZCCX_Rosvel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) PlaceList();
  return r;
}

void CDlgZCCX_Rosvel::ToList(UINT message, WPARAM w, LPARAM l) {
  if (m_list.GetSafeHwnd()) m_list.SendMessage(message, w, l);
}

void CDlgZCCX_Rosvel::SetCount(int rows) {
  std::string text = GetResString(15803);
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(rows));
  if (IHostLabel* l = m_count.Typed()) l->SetText(text.c_str());
  else SetDlgItemTextGb(this, 4023, text);
  InvalidateDlgItem(this, 4023);
}

void CDlgZCCX_Rosvel::QueryPositions() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(1320);
  ToList(kMsgListOption, 18, 1);
  ToList(kMsgListShowJob, (WPARAM)job, 0);
  job->SetField(121, RequestUserId(client).c_str(), 0);
  SubmitWaiting(this, job, client, 1320);
}

void CDlgZCCX_Rosvel::QueryFunds() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(1302);
  SubmitWaiting(this, job, client, 1302);
}

void CDlgZCCX_Rosvel::OnRefreshClicked() {
  QueryPositions();
  QueryFunds();
}

void CDlgZCCX_Rosvel::OnExport() { ToList(kMsgListExport, 0, 0); }

LRESULT CDlgZCCX_Rosvel::OnAnswer(WPARAM handle, LPARAM) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  int function = job->GetTag() & 0xFFFF;
  if (function != 1302 && function != 1320) return 0;
  m_feature.EndWait();
  if (function == 1302) {
    if (job->HasError()) return ShowFundsError(this, job.get());
    ShowFunds(this, job.get(), kRosvelFunds, 0, "0.00", nullptr, nullptr, 0);
    return 0;
  }
  if (!ListPositions(Port(), &m_list, job.get())) {
    SetCount(0);
    return -1;
  }
  SetCount(job->GetRowCount());
  return 0;
}

LRESULT CDlgZCCX_Rosvel::OnRefresh(WPARAM, LPARAM) {
  SetDlgItemTextGb(this, 4023, "");
  for (const FundsValue& f : kRosvelFunds) {
    SetDlgItemTextGb(this, f.id, "");
    InvalidateDlgItem(this, f.id);
  }
  QueryPositions();
  QueryFunds();
  return 0;
}

LRESULT CDlgZCCX_Rosvel::OnHostReady(WPARAM, LPARAM) {
  if (!IsActiveFeature()) return 0;
  if (m_accountsChanged) {
    m_accountsChanged = 0;
    return OnRefresh(0, 0);
  }
  QueryPositions();
  QueryFunds();
  return 0;
}

LRESULT CDlgZCCX_Rosvel::OnAccountsChanged(WPARAM, LPARAM) {
  m_accountsChanged = 1;
  return 0;
}

LRESULT CDlgZCCX_Rosvel::OnRowChosen(WPARAM, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  if (!row || !std::strchr(row, ',')) return -1;
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client) return 0;
  CJobHolder cached(port->GetCachedResult(client.get(), PositionsKey(1320).c_str(), 0));
  if (!cached) return 0;
  cached->MoveFirst();
  int n = (int)std::atol(row);
  if (!cached->SeekRow(n)) return 0;
  HandOverPosition(port, cached.get(), n);
  return 0;
}
