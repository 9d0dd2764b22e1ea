// The automatic-exercise agreement page.
#include "addin/pages/dlgzdxqkwendal.h"

#include <cstdlib>
#include <cstring>

#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {
constexpr int kMaxCode = 8, kMarketOption = 37;
}  // namespace

CFeatureObject* CreateDlgZDXQKwendal() { return new CDlgZDXQKwendal; }

BEGIN_MESSAGE_MAP(CDlgZDXQKwendal, CExercisePage)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgListRowChosen, OnListRowChosen)
  ON_BN_CLICKED(4113, OnOperation)
  ON_BN_CLICKED(4010, RefreshPage)
  ON_EN_CHANGE(4019, OnContractCodeChange)
END_MESSAGE_MAP()

CDlgZDXQKwendal::CDlgZDXQKwendal() : CExercisePage(kDlgAgreements) {}

void CDlgZDXQKwendal::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, 4019, m_codeEdit);
  DDX_Control(pDX, 4126, m_strategies);
  m_operation.AttachToDlgItem(Port(), this, 4113);
  m_reset.AttachToDlgItem(Port(), this, 4010);
}

bool CDlgZDXQKwendal::CancelMode() {
  IFeatureEntry* entry = m_feature.GetEntry();
  return entry && entry->GetName() && std::strcmp(entry->GetName(), "Option.ZDXQCANCEL") == 0;
}

BOOL CDlgZDXQKwendal::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  m_codeEdit.LimitText(kMaxCode);
  RECT start = {0, 0, 100, 100};
  m_agreements.CreateByHost(Port(), this, start, kAgreementsList, WS_CHILD | WS_VISIBLE, "");
  m_listMade = m_positions.CreateByHost(Port(), this, start, kPositionsList, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  m_strategies.AddString(QelGbToDisplay("实值即行权").c_str());
  m_strategies.SetCurSel(0);
  m_strategies.EnableWindow(FALSE);
  if (CancelMode()) {
    if (IHostButton* b = m_operation.Typed()) b->SetText("协议注销");
    else SetDlgItemTextGb(this, 4113, "协议注销");
    ShowDlgItem(this, 4221, true);
    ShowDlgItem(this, 4289, true);
    if (m_positions.GetSafeHwnd()) m_positions.ShowWindow(SW_HIDE);
  } else {
    int up = DlgItemRect(this, 4040).top - DlgItemRect(this, 4221).top;
    for (int id : {4040, 4019, 4207, 4288, 4223, 4126, 4010, 4113}) {
      RECT r = DlgItemRect(this, id);
      ::OffsetRect(&r, 0, -up);
      MoveDlgItem(this, id, r);
    }
    ShowDlgItem(this, 4297, true);
  }
  PlaceLists();
  return TRUE;
}

void CDlgZDXQKwendal::PlaceLists() {
  if (!m_listMade) return;
  RECT client, at = DlgItemRect(this, 4138);
  GetClientRect(&client);
  int w = client.right - at.left;
  if (w <= 0 || client.bottom <= at.top) return;
  if (CancelMode()) {
    m_agreements.MoveWindow(at.left, at.top, w, client.bottom - at.top, TRUE);
    return;
  }
  int half = client.bottom / 2;
  m_agreements.MoveWindow(at.left, at.top, w, half, TRUE);
  RECT title = DlgItemRect(this, 4297);
  int th = title.bottom - title.top, ty = at.top + half + 4;
  MoveDlgItem(this, 4297, RECT{title.left, ty, title.right, ty + th});
  int top = ty + th + 2;
  if (client.bottom > top) m_positions.MoveWindow(at.left, top, w, client.bottom - top, TRUE);
}

LRESULT CDlgZDXQKwendal::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) PlaceLists();
  return r;
}

BOOL CDlgZDXQKwendal::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    CWnd* focus = CWnd::GetFocus();
    int id = focus ? ::GetDlgCtrlID(focus->m_hWnd) : 0;
    WPARAM key = msg->wParam;
    bool forward = key == VK_TAB || key == VK_RETURN || key == VK_DOWN;
    bool combo = DlgItemEnabled(this, 4126);
    if (forward && (id == 4019 || (id == 4126 && combo))) {
      if (id == 4019 && combo) FocusDlgItem(this, 4126);
      else if (key == VK_RETURN) OnOperation();
      else FocusDlgItem(this, 4113);
      return TRUE;
    }
    if (key == VK_UP && ((id == 4126 && combo) || id == 4113)) {
      FocusDlgItem(this, id == 4113 && combo ? 4126 : 4019);
      return TRUE;
    }
  }
  return CFeatureDlg::PreTranslateMessage(msg);
}

// ---- Requests ----------------------------------------------------------------------------

void CDlgZDXQKwendal::Request(int function, bool wait) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  if (function == 1320) {
    job->SetField(113, "2", 0);
    job->SetField(130, "1", 0);
    job->SetField(1217, "0", 0);
  }
  job->Reset(0);
  job->SetFunction(function);
  Send(job, client, function, wait);
}

// ---- The form ----------------------------------------------------------------------------

void CDlgZDXQKwendal::EmptyForm() {
  for (int id : {4019, 4288, 4289}) WriteText(id, "");
  m_strategies.SetCurSel(0);
}

void CDlgZDXQKwendal::RefreshPage() {
  EmptyForm();
  Request(1332, true);
  Request(1320, true);
  CJobHolder contracts(CachedOf(1296));
  if (!contracts) Request(1296, false);
}

void CDlgZDXQKwendal::OnContractCodeChange() {
  if (m_writing) return;
  OnNumberEditChange(this, &m_codeEdit, 10, -1);
  std::string code = DlgItemTextGb(this, 4019);
  if (code.empty()) {
    WriteText(4288, "");
    WriteText(4289, "");
    m_strategies.SetCurSel(0);
    return;
  }
  if (code.size() != (size_t)kMaxCode) return;
  GGQQ_CONTRACT c = {};
  std::string name;
  if (FindContractInCache(Port(), code.c_str(), &c, 1296, kMarketOption)) name.assign(c.name, strnlen(c.name, sizeof c.name));
  WriteText(4288, name);
}

void CDlgZDXQKwendal::SignOrCancel(const char* operation) {
  std::string code = DlgItemTextGb(this, 4019);
  if (code.empty()) {
    Box("请输入合约编码!", MB_ICONINFORMATION);
    FocusDlgItem(this, 4019);
    return;
  }
  int strategy = m_strategies.GetCurSel();
  if (strategy < 0) {
    Box("请选择策略类别!", MB_ICONINFORMATION);
    FocusDlgItem(this, 4126);
    return;
  }
  GGQQ_CONTRACT c = {};
  FindContractInCache(Port(), code.c_str(), &c, 1296, kMarketOption);
  int market = c.market;
  if (market != 37 && market != 42) {
    BYTE info[8] = {};
    GetHostCodeInfo(Port(), std::string(c.code, strnlen(c.code, sizeof c.code)).c_str(), info);
    market = info[0] != 0 ? 37 : 42;
  }
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetFieldInt(234, strategy);
  job->SetField(391, code.c_str(), 0);
  job->SetField(113, operation, 0);
  job->SetField(377, DlgItemTextGb(this, 4289).c_str(), 0);
  job->SetFieldInt(125, market);
  job->Reset(0);
  job->SetFunction(1330);
  Send(job, client, 1330, true);
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgZDXQKwendal::OnAnswer(WPARAM handle, LPARAM) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  IAddinPort* port = Port();
  int function = job->GetTag() & 0xFFFF;
  switch (function) {
    case 1296:
      KeepContractList(job.get());
      return 0;
    case 1320:
    case 1332: {
      m_feature.EndWait();
      int list = function == 1320 ? kPositionsList : kAgreementsList;
      // The positions are kept also as an error (as the other pages of the key do); the
      // agreements only when good.
      if (function == 1320 || !job->HasError()) port->SetCachedResult(GetReqFuncName(function).c_str(), job.get(), 0);
      ShowInList(list == kPositionsList ? m_positions : m_agreements, job.get());
      return job->HasError() ? -1 : 0;
    }
    case 1330:
      m_feature.EndWait();
      if (job->HasError()) {
        ShowOperationAnswer(job.get());
        return -1;
      }
      if (ShowOperationAnswer(job.get())) {
        EmptyForm();
        Request(1332, true);
      }
      return 0;
    default: return 0;
  }
}

LRESULT CDlgZDXQKwendal::OnListRowChosen(WPARAM list, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  if (!row || !std::strchr(row, ',')) return -1;
  int n = std::atoi(row);
  if ((int)list == kAgreementsList) {
    CJobHolder cached(CachedOf(1332));
    if (!cached) return 0;
    cached->MoveFirst();
    if (!cached->SeekRow(n)) return 0;
    std::string name = JobField(cached.get(), 511);
    if (name.empty()) name = JobField(cached.get(), 392);
    std::string number = JobField(cached.get(), 1227);
    WriteText(4289, number);
    WriteText(4019, JobField(cached.get(), 391, 64));
    WriteText(4288, name);
    OnContractCodeChange();
  } else if ((int)list == kPositionsList) {
    GGQQ_CONTRACT c = {};
    if (!GetContractFromCache(Port(), n, &c, 1320)) return 0;
    WriteText(4019, std::string(c.code, strnlen(c.code, sizeof c.code)));
    WriteText(4288, std::string(c.name, strnlen(c.name, sizeof c.name)));
  }
  return 0;
}
