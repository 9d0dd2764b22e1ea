// The second automatic-exercise settings page.
#include "addin/pages/dlgzdxqwbp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {

constexpr UINT kStrSet = 15832, kStrEnterCode = 15834,
               kStrEnterValue = 15835, kStrEnterQuantity = 15836;
constexpr int kMaxCode = 8;
constexpr int kMarketOption = 37;

void AddText(CComboBox* box, UINT id) { box->AddString(QelGbToDisplay(GetResString(id)).c_str()); }

std::string Decimals(const std::string& text, int decimals) {
  char out[64];
  std::snprintf(out, sizeof out, "%.*f", decimals, std::atof(text.c_str()));
  return out;
}

}  // namespace

CFeatureObject* CreateDlgZDXQWBP() { return new CDlgZDXQWBP; }

BEGIN_MESSAGE_MAP(CDlgZDXQWBP, CExercisePage)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgListRowChosen, OnListRowChosen)
  ON_BN_CLICKED(4103, OnAdd)
  ON_BN_CLICKED(4105, OnModify)
  ON_BN_CLICKED(4104, OnDelete)
  ON_BN_CLICKED(4010, RefreshPage)
  ON_EN_CHANGE(4019, OnContractCodeChange)
  ON_EN_CHANGE(4219, OnValueChange)
  ON_EN_CHANGE(4131, OnQuantityChange)
END_MESSAGE_MAP()

CDlgZDXQWBP::CDlgZDXQWBP() : CExercisePage(kDlgExerciseSettingsWbp) {}

void CDlgZDXQWBP::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, 4126, m_strategies);
  DDX_Control(pDX, 4127, m_exerciseTypes);
  DDX_Control(pDX, 4019, m_codeEdit);
  DDX_Control(pDX, 4219, m_valueEdit);
  DDX_Control(pDX, 4131, m_quantityEdit);
  DDX_Control(pDX, 4264, m_expiry);
  IAddinPort* port = Port();
  m_reset.AttachToDlgItem(port, this, 4010);
  m_add.AttachToDlgItem(port, this, 4103);
  m_delete.AttachToDlgItem(port, this, 4104);
  m_modify.AttachToDlgItem(port, this, 4105);
}

BOOL CDlgZDXQWBP::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  m_qsid = DataSetting(&GGQQ_DATA::qsid);
  m_codeEdit.LimitText(kMaxCode);
  RECT start = {0, 0, 100, 100};
  m_listMade = m_settings.CreateByHost(Port(), this, start, kSettingsList, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  if (m_qsid != 33)
    m_listMade = m_positions.CreateByHost(Port(), this, start, kPositionsList, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  AddText(&m_strategies, 15821);
  AddText(&m_strategies, 15822);
  AddText(&m_exerciseTypes, 15824);
  AddText(&m_exerciseTypes, 15825);
  m_strategies.SetCurSel(0);
  m_exerciseTypes.SetCurSel(0);
  m_expiry.SetFormat("yyyy-MM-dd");
  if (DataSetting(&GGQQ_DATA::ZDXQSUPPORTCZLX) == 0) {
    // One "设置" button where "修改" stands, sending an add.
    ShowDlgItem(this, 4104, false);
    ShowDlgItem(this, 4105, false);
    MoveDlgItem(this, 4103, DlgItemRect(this, 4105));
    if (IHostButton* b = m_add.Typed()) b->SetText(GetResString(kStrSet));
    else SetDlgItemTextGb(this, 4103, GetResString(kStrSet));
  }
  PlaceLists();
  return TRUE;
}

void CDlgZDXQWBP::PlaceLists() {
  if (!m_listMade) return;
  RECT client, at = DlgItemRect(this, 4138);
  GetClientRect(&client);
  int w = client.right - at.left, half = client.bottom / 2;
  if (w <= 0 || half <= 0) return;
  m_settings.MoveWindow(at.left, at.top, w, half, TRUE);
  if (m_positions.GetSafeHwnd() && half - at.top > 0)
    m_positions.MoveWindow(at.left, at.top + half, w, half - at.top, TRUE);
}

LRESULT CDlgZDXQWBP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) PlaceLists();
  return r;
}

BOOL CDlgZDXQWBP::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    CWnd* focus = CWnd::GetFocus();
    int id = focus ? ::GetDlgCtrlID(focus->m_hWnd) : 0;
    WPARAM key = msg->wParam;
    bool forward = key == VK_TAB || key == VK_RETURN || key == VK_DOWN;
    bool dateOn = DlgItemEnabled(this, 4264);
    int to = 0;
    if (key == VK_RETURN && (id == 4127 || id == 4103)) {
      OnAdd();
      return TRUE;
    }
    if (key == VK_RETURN && id == 4104) {
      OnDelete();
      return TRUE;
    }
    if (key == VK_RETURN && id == 4105) {
      OnModify();
      return TRUE;
    }
    if (forward) {
      switch (id) {
        case 4019: to = 4126; break;
        case 4126: to = 4219; break;
        case 4219: to = 4131; break;
        case 4131: to = dateOn ? 4264 : 4127; break;
        case 4264: to = 4127; break;
        default: break;
      }
      if (key == VK_DOWN && id == 4127) to = 4103;
      if (key == VK_DOWN && id == 4103) to = 4104;
      if (key == VK_DOWN && id == 4104) to = 4105;
    } else if (key == VK_UP) {
      switch (id) {
        case 4127: to = dateOn ? 4264 : 4131; break;
        case 4264: to = 4131; break;
        case 4131: to = 4219; break;
        case 4219: to = 4126; break;
        case 4126: to = 4019; break;
        case 4105: to = 4104; break;
        case 4104: to = 4103; break;
        case 4103: to = 4127; break;
        default: break;
      }
    }
    if (to) {
      FocusDlgItem(this, to);
      return TRUE;
    }
  }
  return CFeatureDlg::PreTranslateMessage(msg);
}

// ---- Requests ----------------------------------------------------------------------------

void CDlgZDXQWBP::Request(int function, bool wait) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, function == 1296);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(function);
  if (function != 1296) job->SetField(121, RequestUserId(client).c_str(), 0);
  if (function == 1320) {
    job->SetField(113, "2", 0);
    job->SetField(130, "1", 0);
    job->SetField(1217, "0", 0);
  }
  Send(job, client, function, wait);
}

// ---- The form ----------------------------------------------------------------------------

void CDlgZDXQWBP::EmptyForm() {
  for (int id : {4019, 4219, 4131}) WriteText(id, "");
  m_strategies.SetCurSel(0);
  m_exerciseTypes.SetCurSel(0);
  SetPickerDate(&m_expiry, 0);
}

void CDlgZDXQWBP::RepaintForm() {
  for (int id : {4019, 4219, 4131, 4264}) InvalidateDlgItem(this, id);
}

void CDlgZDXQWBP::RefreshPage() {
  EmptyForm();
  RepaintForm();
  Request(1332, true);
  Request(1320, true);
  CJobHolder contracts(Cached(GetReqFuncName(1296)));
  if (!contracts) Request(1296, false);
}

void CDlgZDXQWBP::ResetForm() {
  EmptyForm();
  RepaintForm();
  Request(1332, true);
}

void CDlgZDXQWBP::OnValueChange() {
  if (!m_writing) OnNumberEditChange(this, &m_valueEdit, 4, 3);
}

void CDlgZDXQWBP::OnQuantityChange() {
  if (!m_writing) OnNumberEditChange(this, &m_quantityEdit, 10, -1);
}

void CDlgZDXQWBP::SetContractExpiry(const std::string& code) {
  GGQQ_CONTRACT c = {};
  long ymd = FindContractInCache(Port(), code.c_str(), &c, 1296, kMarketOption) ? DateFromYmd(c.expiry) : 0;
  SetPickerDate(&m_expiry, ymd);
}

void CDlgZDXQWBP::FillFromSetting(IJelkJob* row, bool withType) {
  std::string strategy = JobField(row, 234);
  if (!strategy.empty()) m_strategies.SetCurSel(std::atoi(strategy.c_str()));
  WriteText(4219, Decimals(JobField(row, 292), 3));
  WriteText(4131, std::to_string(std::atoi(JobField(row, 197).c_str())));
  std::string expiry = JobField(row, 1199);
  if (!expiry.empty() || !withType) SetPickerDate(&m_expiry, DateFromYmd(expiry.c_str()));
  else SetContractExpiry(JobField(row, 391));
  if (!withType) return;
  std::string type = JobField(row, 333);
  if (!type.empty()) m_exerciseTypes.SetCurSel(std::atoi(type.c_str()));
}

void CDlgZDXQWBP::OnContractCodeChange() {
  if (m_writing) return;
  OnNumberEditChange(this, &m_codeEdit, 10, -1);
  std::string code = DlgItemTextGb(this, 4019);
  if (code.empty()) {
    for (int id : {4219, 4131}) WriteText(id, "");
    m_strategies.SetCurSel(0);
    m_exerciseTypes.SetCurSel(0);
    SetPickerDate(&m_expiry, 0);
    RepaintForm();
    return;
  }
  if (code.size() != (size_t)kMaxCode) return;
  SetContractExpiry(code);
  CJobHolder cached(Cached(AgreementsKey(1332)));
  if (cached) {
    cached->MoveFirst();
    for (int row = 0; cached->NextRow(0); ++row) {
      if (JobField(cached.get(), 391) != code) continue;
      FillFromSetting(cached.get(), false);
      ShowInList(m_settings, cached.get());
      if (m_settings.GetSafeHwnd()) {
        m_settings.SendMessage(kMsgListSelect2, 0, row);
        m_settings.SendMessage(kMsgListSelect1, 0, row);
      }
      break;
    }
  }
  for (int id : {4219, 4131, 4264}) InvalidateDlgItem(this, id);
}

void CDlgZDXQWBP::SubmitSetting(const char* operation) {
  std::string code = DlgItemTextGb(this, 4019), value = DlgItemTextGb(this, 4219),
              quantity = DlgItemTextGb(this, 4131);
  int strategy = m_strategies.GetCurSel(), type = m_exerciseTypes.GetCurSel();
  auto refuse = [&](UINT text, int focus) {
    Box(GetResString(text), MB_ICONINFORMATION);
    FocusDlgItem(this, focus);
  };
  if (code.empty()) return refuse(kStrEnterCode, 4019);
  if (value.empty()) return refuse(kStrEnterValue, 4219);
  if (quantity.empty()) return refuse(kStrEnterQuantity, 4131);
  SYSTEMTIME st = {};
  m_expiry.GetTime(&st);
  char expiry[16];
  std::snprintf(expiry, sizeof expiry, "%04d%02d%02d", st.wYear % 10000, st.wMonth % 100, st.wDay % 100);
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(1330);
  job->SetField(121, RequestUserId(client).c_str(), 0);
  job->SetFieldInt(234, strategy);
  job->SetField(391, code.c_str(), 0);
  job->SetField(1199, expiry, 0);
  job->SetField(144, quantity.c_str(), 0);
  job->SetField(113, operation, 0);
  job->SetField(1227, value.c_str(), 0);
  job->SetFieldInt(333, type);
  Send(job, client, 1330, true);
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgZDXQWBP::OnAnswer(WPARAM handle, LPARAM) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  IAddinPort* port = Port();
  int function = job->GetTag() & 0xFFFF;
  switch (function) {
    case 1296:
      KeepContractList(job.get());
      return 0;
    case 1320:
      m_feature.EndWait();
      // Kept whether it is an error or not, as the other pages of these keys read it.
      port->SetCachedResult(PositionsKey(1320).c_str(), job.get(), 0);
      ShowInList(m_positions, job.get());
      return job->HasError() ? -1 : 0;
    case 1332:
      m_feature.EndWait();
      if (!job->HasError()) port->SetCachedResult(AgreementsKey(1332).c_str(), job.get(), 0);
      ShowInList(m_settings, job.get());
      return job->HasError() ? -1 : 0;
    case 1330:
      m_feature.EndWait();
      if (job->HasError()) {
        ShowOperationAnswer(job.get());
        return -1;
      }
      if (ShowOperationAnswer(job.get())) ResetForm();
      return 0;
    default: return 0;
  }
}

LRESULT CDlgZDXQWBP::OnListRowChosen(WPARAM list, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  if (!row || !std::strchr(row, ',')) return -1;
  int n = std::atoi(row);
  if ((int)list == kSettingsList) {
    CJobHolder cached(Cached(AgreementsKey(1332)));
    if (!cached) return 0;
    cached->MoveFirst();
    if (!cached->SeekRow(n)) return 0;
    WriteText(4019, JobField(cached.get(), 391, 64));
    FillFromSetting(cached.get(), true);
  } else if ((int)list == kPositionsList) {
    CJobHolder cached(Cached(PositionsKey(1320)));
    std::string code, quantity = "0";
    if (cached) {
      cached->MoveFirst();
      if (cached->SeekRow(n)) {
        code = JobField(cached.get(), m_qsid == 102 ? 502 : 391, 32);
        quantity = std::to_string(std::atoi(JobField(cached.get(), 756).c_str()));
      }
    }
    WriteText(4019, code);
    WriteText(4131, quantity);
    WriteText(4219, "");
    SetContractExpiry(code);
  }
  RepaintForm();
  return 0;
}
