// The automatic-exercise settings page.
#include "addin/pages/dlgzdxq.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/clock.h"
#include "platform/sys/codepage.h"

namespace {

constexpr UINT kStrHint = 15077, kStrNoHandle = 15078, kStrSet = 15832, kStrSubmitted = 15833,
               kStrEnterCode = 15834, kStrEnterValue = 15835, kStrEnterQuantity = 15836,
               kStrPickUnderlying = 15838, kStrPickContract = 15839, kStrPickIndicator = 15840;
constexpr const char kDefaultStrategy[] = "默认策略";
constexpr int kMaxValue = 20, kMaxCode = 8;

const UINT kExerciseStrategies[] = {15821, 15822, 15823};
const UINT kDefaultStrategies[] = {15822, 15826, 15827, 15828, 15829};
const UINT kPlainStrategies[] = {15822, 15826, 15830, 15831, 15837};

// Texts compared as the controls show them (a shown text read back may keep traditional forms).
bool SameShown(const std::string& a, const std::string& b) {
  return QelGbToDisplay(a.c_str()) == QelGbToDisplay(b.c_str());
}

void AddText(CComboBox* box, const std::string& gb) { box->AddString(QelGbToDisplay(gb.c_str()).c_str()); }

std::string Chosen(CComboBox* box) {
  int sel = box->GetCurSel();
  if (sel < 0) return "";
  char t[256] = {};
  box->GetLBText(sel, t);
  return ShownTextToGb(t);
}

}  // namespace

CFeatureObject* CreateDlgZDXQ() { return new CDlgZDXQ; }

BEGIN_MESSAGE_MAP(CDlgZDXQ, CFeatureDlg)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnListRowChosen)
  ON_BN_CLICKED(4105, OnModify)
  ON_BN_CLICKED(4103, OnAdd)
  ON_BN_CLICKED(4104, OnDelete)
  ON_BN_CLICKED(4010, ResetForm)
  ON_EN_CHANGE(4019, OnContractCodeChange)
  ON_CBN_EDITCHANGE(4280, OnContractComboEdit)
  ON_CBN_SELCHANGE(4280, OnContractChosen)
  ON_CBN_SELCHANGE(4008, OnUnderlyingChosen)
  ON_CBN_SELCHANGE(4128, OnAgreementTypeChosen)
  ON_CBN_SELCHANGE(4129, OnMethodChosen)
END_MESSAGE_MAP()

CDlgZDXQ::CDlgZDXQ() : CFeatureDlg(kDlgExerciseSettings) {}

void CDlgZDXQ::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, 4129, m_method);
  DDX_Control(pDX, 4008, m_underlying);
  DDX_Control(pDX, 4280, m_contracts);
  DDX_Control(pDX, 4128, m_agreementType);
  DDX_Control(pDX, 4126, m_strategies);
  DDX_Control(pDX, 4127, m_exerciseTypes);
  DDX_Control(pDX, 4019, m_codeEdit);
  DDX_Control(pDX, 4219, m_valueEdit);
  DDX_Control(pDX, 4131, m_quantityEdit);
  DDX_Control(pDX, 4132, m_agreementEdit);
  DDX_Control(pDX, 4264, m_expiry);
  IAddinPort* port = Port();
  m_reset.AttachToDlgItem(port, this, 4010);
  m_add.AttachToDlgItem(port, this, 4103);
  m_delete.AttachToDlgItem(port, this, 4104);
  m_modify.AttachToDlgItem(port, this, 4105);
}

// ---- Set-up ------------------------------------------------------------------------------

BOOL CDlgZDXQ::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  m_qsid = DataSetting(&GGQQ_DATA::qsid);
  m_indicator = DataSetting(&GGQQ_DATA::BDDGTZDXQENABLE) != 0;
  m_exerciseType = m_qsid == 7 || m_qsid == 22 || m_qsid == 24;
  m_valueEdit.LimitText(kMaxValue);
  m_codeEdit.LimitText(kMaxCode);
  if (m_tip.Create(this)) {
    m_tip.SetDelayTime(TTDT_INITIAL, 100);
    m_tip.SetDelayTime(TTDT_AUTOPOP, 5000);
    m_tip.SetMaxTipWidth(200);
    m_tip.SetTipTextColor(255);
    RECT r = DlgItemRect(this, 4040);
    m_tip.AddTool(this, QelGbToDisplay("不输入则为批量设置").c_str(), &r, 4040);
    m_tip.Activate(FALSE);
  }
  RECT start = {0, 0, 100, 100};
  m_settings.CreateByHost(Port(), this, start, kSettingsList, WS_CHILD | WS_VISIBLE, "");
  m_listMade = m_positions.CreateByHost(Port(), this, start, kPositionsList, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  if (m_indicator && m_positions.GetSafeHwnd()) m_positions.ShowWindow(SW_HIDE);
  FillStrategies();
  Layout();
  PlaceLists();
  return TRUE;
}

void CDlgZDXQ::FillStrategies() {
  m_strategies.ResetContent();
  m_exerciseTypes.ResetContent();
  m_underlying.ResetContent();
  if (m_exerciseType) {
    ShowDlgItem(this, 4127, true);
    ShowDlgItem(this, 4222, true);
    for (UINT id : kExerciseStrategies) AddText(&m_strategies, GetResString(id));
    AddText(&m_exerciseTypes, GetResString(15824));
    AddText(&m_exerciseTypes, GetResString(15825));
  } else if (m_indicator) {
    RequestIndicators();
  } else {
    if (m_qsid == 32) for (UINT id : kDefaultStrategies) AddText(&m_strategies, GetResString(id));
    else for (UINT id : kPlainStrategies) AddText(&m_strategies, GetResString(id));
  }
  if (m_qsid == 32) {
    SetDlgItemTextGb(this, 4040, "适用合约:");
    AddText(&m_contracts, kDefaultStrategy);
    m_contracts.LimitText(kMaxCode);
    m_contracts.SetCurSel(-1);
    ShowDlgItem(this, 4280, true);
    ShowDlgItem(this, 4019, false);
  }
  m_strategies.SetCurSel(0);
  m_exerciseTypes.SetCurSel(0);
}

void CDlgZDXQ::Layout() {
  m_expiry.SetFormat("yyyy-MM-dd");
  if (m_qsid == 12) {
    MoveDlgItem(this, 4226, DlgItemRect(this, 4040));
    RECT at = DlgItemRect(this, 4019), own = DlgItemRect(this, 4128);
    MoveDlgItem(this, 4128, RECT{at.left, at.top, at.right, at.top + (own.bottom - own.top)});
    ShowDlgItem(this, 4226, true);
    ShowDlgItem(this, 4128, true);
    AddText(&m_agreementType, "全部");
    AddText(&m_agreementType, "单个");
    m_agreementType.SetCurSel(0);
    for (int id : {4040, 4019, 4221, 4132, 4223, 4126, 4216, 4219, 4217, 4131, 4010, 4104, 4105, 4103}) {
      RECT r = DlgItemRect(this, id);
      ::OffsetRect(&r, 0, 25);
      MoveDlgItem(this, id, r);
    }
  }
  if (!m_exerciseType && !m_indicator) return;
  // The rows stacked from the contract code's row down, with the template's first rows' spacing.
  RECT first = DlgItemRect(this, 4019), second = DlgItemRect(this, 4132);
  int spacing = second.top - first.bottom;
  int top = first.top - spacing;
  auto row = [&](int label, int control) {
    StackDlgItem(this, label, true, &top, false, spacing);
    StackDlgItem(this, control, false, &top, true, spacing);
  };
  auto buttons = [&](std::initializer_list<int> ids) {
    int y = top + spacing;
    for (int id : ids) {
      RECT r = DlgItemRect(this, id);
      MoveDlgItem(this, id, RECT{r.left, y, r.right, y + (r.bottom - r.top)});
      ShowDlgItem(this, id, true);
    }
  };
  if (m_exerciseType) {
    for (int id : {4019, 4221, 4132, 4104, 4103}) ShowDlgItem(this, id, false);
    row(4227, 4129), row(4044, 4008), row(4012, 4263), row(4040, 4280), row(4222, 4127);
    row(4223, 4126), row(4216, 4219), row(4217, 4131);
    // Reset and the one "设置" button on one row, the latter where 4103 stands.
    RECT add = DlgItemRect(this, 4103), modify = DlgItemRect(this, 4105);
    MoveDlgItem(this, 4105, RECT{add.left, modify.top, add.left + (modify.right - modify.left), modify.bottom});
    buttons({4010, 4105});
    SetDlgItemTextGb(this, 4227, "设置方式:");
    SetDlgItemTextGb(this, 4040, "合约代码:");
    if (IHostButton* b = m_modify.Typed()) b->SetText(GetResString(kStrSet));
    else SetDlgItemTextGb(this, 4105, GetResString(kStrSet));
    ReplaceComboEdit(&m_contracts, 2, 0x103);
    m_method.ResetContent();
    AddText(&m_method, "按标的代码");
    AddText(&m_method, "按合约代码");
  }
  if (m_indicator) {
    for (int id : {4019, 4221, 4132, 4217, 4131}) ShowDlgItem(this, id, false);
    row(4227, 4129), row(4044, 4008), row(4012, 4263), row(4040, 4280), row(4223, 4126), row(4216, 4219);
    buttons({4010, 4103, 4104, 4105});
    SetDlgItemTextGb(this, 4223, "指标类型:");
    SetDlgItemTextGb(this, 4216, "指标值:");
    SetDlgItemTextGb(this, 4040, "合约代码:");
    ReplaceComboEdit(&m_contracts, 2, 0x103);
    m_method.ResetContent();
    AddText(&m_method, "按账户");
    AddText(&m_method, "按标的");
    AddText(&m_method, "按合约");
  }
  m_method.SetCurSel(0);
  OnMethodChosen();
}

void CDlgZDXQ::PlaceLists() {
  if (!m_listMade) return;
  RECT client, at = DlgItemRect(this, 4138);
  GetClientRect(&client);
  int w = client.right - at.left, h = client.bottom - at.top;
  if (w <= 0 || h <= 0) return;
  if (m_indicator) {
    m_settings.MoveWindow(at.left, at.top, w, h, TRUE);
    return;
  }
  int half = client.bottom / 2;
  m_settings.MoveWindow(at.left, at.top, w, half, TRUE);
  if (client.bottom - at.top - half > 0)
    m_positions.MoveWindow(at.left, at.top + half, w, client.bottom - at.top - half, TRUE);
}

LRESULT CDlgZDXQ::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) {
    POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    RECT r = DlgItemRect(this, 4040);
    bool over = (m_qsid == 32 || m_qsid == 12) && ::PtInRect(&r, p);
    if (m_tip.GetSafeHwnd()) m_tip.Activate(over);
    // The add-in has no cursor resources: the system's hand stands for its pointer.
    ::SetCursor(::LoadCursor(nullptr, over ? IDC_HAND : IDC_ARROW));
  }
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) PlaceLists();
  return r;
}

BOOL CDlgZDXQ::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_TAB || msg->wParam == VK_RETURN ||
                                     msg->wParam == VK_DOWN || msg->wParam == VK_UP)) {
    CWnd* focus = CWnd::GetFocus();
    int id = focus ? ::GetDlgCtrlID(focus->m_hWnd) : 0;
    if (msg->wParam == VK_RETURN) {
      if ((id == 4131 && DlgItemEnabled(this, 4131)) || (id == 4219 && m_indicator) || id == 4103) {
        OnAdd();
        return TRUE;
      }
      if (id == 4104) {
        OnDelete();
        return TRUE;
      }
      if (id == 4105) {
        OnModify();
        return TRUE;
      }
    }
    if (focus && IsChild(focus)) {
      CWnd* next = GetNextDlgTabItem(focus, msg->wParam == VK_UP);
      if (next) next->SetFocus();
      return TRUE;
    }
  }
  if (m_tip.GetSafeHwnd() && (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN ||
                              msg->message == WM_LBUTTONUP))
    m_tip.RelayEvent(msg);
  return CFeatureDlg::PreTranslateMessage(msg);
}

// ---- Requests ----------------------------------------------------------------------------

IJelkJob* CDlgZDXQ::NewJob(IJelkClient** client) { return NewRequest(Port(), client); }

void CDlgZDXQ::Send(IJelkJob* job, IJelkClient* client, int function, bool wait) {
  job->Reset(0);
  job->SetFunction(function);
  if (wait) SetPageReady(&m_feature, 0);
  job->Submit(m_hWnd, kMsgJobAnswer, function, 0);
  job->Release();
  client->Release();
}

void CDlgZDXQ::RequestPositions() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewJob(&client);
  if (!job) return;
  job->SetField(113, "2", 0);
  job->SetField(130, "1", 0);
  job->SetField(1217, "0", 0);
  Send(job, client, 1320, true);
}

void CDlgZDXQ::RequestSettings() {
  IJelkClient* client = nullptr;
  if (IJelkJob* job = NewJob(&client)) Send(job, client, 1332, true);
}

void CDlgZDXQ::RequestIndicators() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewJob(&client);
  if (!job) return;
  job->SetField(1228, "SOP_ZDXQZB", 0);
  Send(job, client, 172, false);
}

void CDlgZDXQ::RequestContracts() {
  IJelkClient* client = nullptr;
  if (IJelkJob* job = NewJob(&client)) Send(job, client, 1296, false);
}

IJelkJob* CDlgZDXQ::Cached(long function) {
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  return client ? port->GetCachedResult(client.get(), GetReqFuncName(function).c_str(), 0) : nullptr;
}

int CDlgZDXQ::Box(const char* text, UINT style) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, GetResString(kStrHint), style, m_hWnd, 0) : 0;
}

void CDlgZDXQ::ToList(int id, UINT message, WPARAM w, LPARAM l) {
  CHostCtrl& list = id == kSettingsList ? m_settings : m_positions;
  if (list.GetSafeHwnd()) list.SendMessage(message, w, l);
}

// ---- The form ----------------------------------------------------------------------------

void CDlgZDXQ::EmptyForm(bool all) {
  ++m_writing;
  for (int id : {4132, 4019, 4219, 4131, 4263}) SetDlgItemTextGb(this, id, "");
  if (all) {
    m_contracts.SetCurSel(-1);
    m_contracts.SetWindowText("");
    m_underlying.SetCurSel(-1);
  }
  --m_writing;
  m_strategies.SetCurSel(0);
  m_exerciseTypes.SetCurSel(0);
  SetPickerDate(&m_expiry, 0);
}

void CDlgZDXQ::RepaintForm() {
  for (int id : {4263, 4019, 4219, 4131, 4132, 4264, 4280, 4008, 4129}) InvalidateDlgItem(this, id);
}

void CDlgZDXQ::ResetForm() {
  EmptyForm(true);
  if (m_indicator) {
    EnableDlgItem(this, 4129, true);
    OnMethodChosen();
  }
  RepaintForm();
}

LRESULT CDlgZDXQ::OnRefresh(WPARAM, LPARAM) {
  EmptyForm(false);
  RepaintForm();
  RequestSettings();
  if (!m_indicator) RequestPositions();
  if (DlgItemVisible(this, 4129)) {
    FillContractCombos();
    EnableDlgItem(this, 4129, true);
    OnMethodChosen();
  }
  return 0;
}

LRESULT CDlgZDXQ::OnHostReady(WPARAM, LPARAM) {
  if (!IsActiveFeature()) return 0;
  m_pending = 0;
  OnRefresh(0, 0);
  return 0;
}

LRESULT CDlgZDXQ::OnAccountsChanged(WPARAM, LPARAM) {
  m_pending = 1;
  return 0;
}

void CDlgZDXQ::FillContractCombos() {
  CJobHolder cached(Cached(1296));
  if (!cached) {
    RequestContracts();
    return;
  }
  m_underlying.ResetContent();
  m_contracts.ResetContent();
  m_underlyings.clear();
  cached->MoveFirst();
  for (int row = 0; cached->NextRow(0); ++row) {
    std::string code = JobField(cached.get(), 140, 7);
    if (!code.empty() && m_underlying.FindStringExact(-1, QelGbToDisplay(code.c_str()).c_str()) < 0) {
      AddText(&m_underlying, code);
      m_underlyings.push_back({code, JobField(cached.get(), 141, 20)});
    }
    std::string text = JobField(cached.get(), 391) + " " + JobField(cached.get(), 511);
    int at = m_contracts.AddString(QelGbToDisplay(text.c_str()).c_str());
    if (at >= 0) m_contracts.SetItemData(at, (DWORD_PTR)row);
  }
  FitComboDropWidth(&m_contracts);
}

int CDlgZDXQ::Method() { return m_method.GetCurSel() + (m_exerciseType ? 1 : 0); }

void CDlgZDXQ::OnMethodChosen() {
  int method = Method();
  EnableDlgItem(this, 4008, method == 1);
  EnableDlgItem(this, 4280, method == 2);
  ++m_writing;
  for (int id : {4219, 4263}) SetDlgItemTextGb(this, id, "");
  m_contracts.SetCurSel(-1);
  m_contracts.SetWindowText("");
  m_underlying.SetCurSel(-1);
  --m_writing;
  m_strategies.SetCurSel(0);
  if (m_indicator) {
    EnableDlgItem(this, 4103, true);
    EnableDlgItem(this, 4104, false);
    EnableDlgItem(this, 4105, false);
  }
  RepaintForm();
}

void CDlgZDXQ::OnUnderlyingChosen() {
  std::string code = Chosen(&m_underlying);
  for (const Underlying& u : m_underlyings)
    if (u.code == code) {
      SetDlgItemTextGb(this, 4263, u.name);
      return;
    }
}

void CDlgZDXQ::SelectUnderlying(const std::string& code, bool prefix) {
  std::string shown = QelGbToDisplay(code.c_str());
  int at = prefix ? m_underlying.FindString(-1, shown.c_str()) : m_underlying.FindStringExact(-1, shown.c_str());
  m_underlying.SetCurSel(at);
}

void CDlgZDXQ::SelectContractText(const std::string& text) {
  int at = m_contracts.FindStringExact(-1, QelGbToDisplay(text.c_str()).c_str());
  m_contracts.SetCurSel(at);
}

void CDlgZDXQ::EmptySetting() {
  ++m_writing;
  for (int id : {4132, 4219, 4131}) SetDlgItemTextGb(this, id, "");
  --m_writing;
  m_strategies.SetCurSel(0);
  m_exerciseTypes.SetCurSel(0);
  SetPickerDate(&m_expiry, 0);
}

void CDlgZDXQ::OnContractChosen() {
  EmptySetting();
  int sel = m_contracts.GetCurSel();
  if (sel < 0 || !DlgItemVisible(this, 4008)) return;
  long row = (long)m_contracts.GetItemData(sel);
  if (row < 0) return;
  GGQQ_CONTRACT c = {};
  if (!GetContractFromCache(Port(), (int)row, &c, 1296)) return;
  char underlying[8] = {};
  std::memcpy(underlying, c.underlying, sizeof c.underlying);
  SelectUnderlying(underlying, false);
  if (m_underlying.GetCurSel() < 0) m_underlying.SetCurSel(0);
  char name[33] = {};
  std::memcpy(name, c.underlyingName, sizeof c.underlyingName);
  SetDlgItemTextGb(this, 4263, name);
}

void CDlgZDXQ::OnContractCodeChange() {
  if (m_writing) return;
  OnNumberEditChange(this, &m_codeEdit, 10, -1);
  MatchTypedCode(DlgItemTextGb(this, 4019));
}

void CDlgZDXQ::OnContractComboEdit() {
  if (m_writing) return;
  char shown[64] = {};
  m_contracts.GetWindowText(shown, sizeof shown);
  std::string text = ShownTextToGb(shown);
  bool digits = text.size() <= (size_t)kMaxCode;
  for (char ch : text) digits = digits && ch >= '0' && ch <= '9';
  if (!digits) {
    ++m_writing;
    m_contracts.SetWindowText(QelGbToDisplay(m_lastComboText.c_str()).c_str());
    m_contracts.SetEditSel((int)m_lastComboText.size(), (int)m_lastComboText.size());
    --m_writing;
    return;
  }
  m_lastComboText = text;
  MatchTypedCode(text);
}

void CDlgZDXQ::MatchTypedCode(const std::string& code) {
  if (code.empty()) {
    EmptySetting();
    RepaintForm();
    return;
  }
  if (code.size() != (size_t)kMaxCode) return;
  CJobHolder cached(Cached(1332));
  if (!cached) return;
  cached->MoveFirst();
  for (int row = 0; cached->NextRow(0); ++row) {
    if (JobField(cached.get(), 391) != code) continue;
    std::string strategy = JobField(cached.get(), 234);
    if (!strategy.empty()) m_strategies.SetCurSel(std::atoi(strategy.c_str()));
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", std::atof(JobField(cached.get(), 292).c_str()));
    ++m_writing;
    SetDlgItemTextGb(this, 4219, text);
    SetDlgItemTextGb(this, 4132, JobField(cached.get(), 377));
    std::snprintf(text, sizeof text, "%d", std::atoi(JobField(cached.get(), 197).c_str()));
    SetDlgItemTextGb(this, 4131, text);
    --m_writing;
    SetPickerDate(&m_expiry, DateFromYmd(JobField(cached.get(), 1199).c_str()));
    ToList(kSettingsList, kMsgListOption, 16, 1);
    ToList(kSettingsList, kMsgListShowJob, (WPARAM)cached.get(), 0);
    ToList(kSettingsList, kMsgListSelect2, 0, row);
    ToList(kSettingsList, kMsgListSelect1, 0, row);
    RepaintForm();
    return;
  }
}

void CDlgZDXQ::OnAgreementTypeChosen() {
  bool single = m_agreementType.GetCurSel() != 0;
  EnableDlgItem(this, 4019, single);
  EnableDlgItem(this, 4131, single);
  ResetForm();
}

// ---- Submitting --------------------------------------------------------------------------

void CDlgZDXQ::Refuse(UINT text, int focus) {
  Box(GetResString(text), MB_ICONINFORMATION);
  FocusDlgItem(this, focus);
}

void CDlgZDXQ::OnModify() {
  if (m_indicator) SubmitSettingA("1");
  else if (m_exerciseType) SubmitSettingA("0");
  else SubmitSettingB("1");
}

void CDlgZDXQ::OnAdd() {
  if (m_indicator || m_exerciseType) SubmitSettingA("0");
  else SubmitSettingB("0");
}

void CDlgZDXQ::OnDelete() {
  if (m_indicator) SubmitSettingA("2");
  else if (m_exerciseType) SubmitSettingA("0");
  else SubmitSettingB("2");
}

void CDlgZDXQ::SubmitSettingA(const char* operation) {
  int method = Method();
  std::string underlying = Chosen(&m_underlying), value = DlgItemTextGb(this, 4219);
  if (underlying.empty() && method == 1) return Refuse(kStrPickUnderlying, 4008);
  int chosen = m_contracts.GetCurSel();
  if (chosen < 0 && method == 2) return Refuse(kStrPickContract, 4280);
  std::string code;
  if (chosen >= 0) {
    GGQQ_CONTRACT c = {};
    long row = (long)m_contracts.GetItemData(chosen);
    if (row >= 0 && GetContractFromCache(Port(), (int)row, &c, 1296)) {
      char text[10] = {};
      std::memcpy(text, c.code, sizeof c.code);
      code = text;
    }
  }
  int strategy = m_strategies.GetCurSel();
  if (strategy < 0) return Refuse(kStrPickIndicator, 4126);
  int indicatorValue = strategy < (int)m_indicators.size() ? m_indicators[(size_t)strategy].value : 0;
  if (value.empty()) return Refuse(kStrEnterValue, 4219);
  BYTE info[8] = {};
  int market = GetHostCodeInfo(Port(), underlying.c_str(), info) && info[0] != 0 ? 37 : 42;
  IJelkClient* client = nullptr;
  IJelkJob* job = NewJob(&client);
  if (!job) return;
  if (!m_indicator) job->SetFieldInt(333, m_exerciseTypes.GetCurSel());
  job->SetFieldInt(234, m_indicator ? indicatorValue : strategy);
  job->SetField(113, operation, 0);
  job->SetField(1227, value.c_str(), 0);
  job->SetFieldInt(1228, method + 1);
  if (method == 1 || method == 2) {
    job->SetFieldInt(125, market);
    job->SetField(140, underlying.c_str(), 0);
    job->SetField(391, code.c_str(), 0);
  }
  Send(job, client, 1330, true);
}

void CDlgZDXQ::SubmitSettingB(const char* operation) {
  char shown[64] = {};
  m_contracts.GetWindowText(shown, sizeof shown);
  std::string code = DlgItemVisible(this, 4280) ? ShownTextToGb(shown) : DlgItemTextGb(this, 4019);
  std::string value = DlgItemTextGb(this, 4219), quantity = DlgItemTextGb(this, 4131);
  bool codeOn = DlgItemEnabled(this, 4019);
  if (code.empty() && codeOn) return Refuse(kStrEnterCode, 4019);
  if ((m_qsid == 32 && SameShown(code, kDefaultStrategy)) || (m_qsid == 12 && m_agreementType.GetCurSel() == 0))
    code = "!";
  if (value.empty() && std::strcmp(operation, "2") != 0) return Refuse(kStrEnterValue, 4219);
  if (quantity.empty() && codeOn) return Refuse(kStrEnterQuantity, 4131);
  IJelkClient* client = nullptr;
  IJelkJob* job = NewJob(&client);
  if (!job) return;
  job->SetFieldInt(234, m_strategies.GetCurSel());
  job->SetField(391, code.c_str(), 0);
  job->SetField(144, quantity.c_str(), 0);
  job->SetField(113, operation, 0);
  job->SetField(1227, value.c_str(), 0);
  job->SetField(377, DlgItemTextGb(this, 4132).c_str(), 0);
  if (m_qsid == 12) job->SetField(144, "0", 0);
  Send(job, client, 1330, true);
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgZDXQ::OnAnswer(WPARAM handle, LPARAM) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  IAddinPort* port = Port();
  int function = job->GetTag() & 0xFFFF;
  switch (function) {
    case 172:
      if (job->HasError()) {
        Box(job->GetErrorText(), MB_ICONQUESTION);
        return -1;
      }
      OnIndicators(job.get());
      return 0;
    case 1296:
      if (job->HasError()) return 0;
      port->SetCachedResult(GetReqFuncName(1296).c_str(), job.get(), 0);
      FillContractCombos();
      return 0;
    case 1320:
    case 1332: {
      m_feature.EndWait();
      int list = function == 1320 ? kPositionsList : kSettingsList;
      // An error answer goes to the list only: the positions and settings kept stay.
      if (job->HasError()) {
        ToList(list, kMsgListOption, 1, 1);
        ToList(list, kMsgListShowJob, (WPARAM)job.get(), 0);
        return -1;
      }
      port->SetCachedResult(GetReqFuncName(function).c_str(), job.get(), 0);
      ToList(list, kMsgListOption, 16, 1);
      ToList(list, kMsgListShowJob, (WPARAM)job.get(), 0);
      return 0;
    }
    case 1330:
      m_feature.EndWait();
      if (job->HasError()) {
        Box(job->GetErrorText(), MB_ICONQUESTION);
        return -1;
      }
      OnSettingAnswer(job.get());
      return 0;
    default: return 0;
  }
}

void CDlgZDXQ::OnIndicators(IJelkJob* job) {
  m_strategies.ResetContent();
  m_indicators.clear();
  job->MoveFirst();
  while (job->NextRow(0)) {
    Indicator i;
    i.name = JobField(job, 1229, 100);
    std::string value = JobField(job, 1227);
    i.value = value.empty() ? -1 : std::atoi(value.c_str());
    AddText(&m_strategies, i.name);
    m_indicators.push_back(i);
  }
  FitComboDropWidth(&m_strategies);
  m_strategies.SetCurSel(0);
}

void CDlgZDXQ::OnSettingAnswer(IJelkJob* job) {
  std::string message = FirstRowField(job, 149);
  if (!message.empty()) {
    Box(message.c_str(), MB_ICONQUESTION);
    return;
  }
  Box(GetResString(kStrSubmitted), MB_ICONQUESTION);
  ResetForm();
  RequestSettings();
}

LRESULT CDlgZDXQ::OnListRowChosen(WPARAM list, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  if (!row || !std::strchr(row, ',')) return -1;
  int n = std::atoi(row);
  char buffer[64];
  if ((int)list == kSettingsList) {
    CJobHolder cached(Cached(1332));
    if (!cached) return 0;
    cached->MoveFirst();
    if (!cached->SeekRow(n)) return 0;
    IJelkJob* r = cached.get();
    std::string code = JobField(r, 391);
    ++m_writing;
    SetDlgItemTextGb(this, 4019, code);
    m_contracts.SetWindowText(QelGbToDisplay(code.c_str()).c_str());
    --m_writing;
    int method = 0;
    if (m_indicator) {
      for (int id : {4280, 4008, 4103, 4129}) EnableDlgItem(this, id, false);
      EnableDlgItem(this, 4104, true);
      EnableDlgItem(this, 4105, true);
      method = std::atoi(JobField(r, 333).c_str());
      m_method.SetCurSel(method - 1);
    }
    if (m_exerciseType) {
      method = std::atoi(JobField(r, 1227).c_str());
      m_method.SetCurSel(method - 2);
    }
    if (method == 2 || method == 3) {
      SelectUnderlying(JobField(r, 140), true);
      SetDlgItemTextGb(this, 4263, JobField(r, 141));
    }
    if (method == 3) SelectContractText(JobField(r, 510) + " " + JobField(r, 511));
    if (m_qsid == 12) {
      m_agreementType.SetCurSel(code == "!" || SameShown(code, kDefaultStrategy) ? 0 : 1);
      OnAgreementTypeChosen();
    }
    m_strategies.SetCurSel(std::atoi(JobField(r, 234).c_str()));
    m_exerciseTypes.SetCurSel(std::atoi(JobField(r, 333).c_str()));
    ++m_writing;
    std::snprintf(buffer, sizeof buffer, "%.4f", std::atof(JobField(r, 292).c_str()));
    SetDlgItemTextGb(this, 4219, buffer);
    std::snprintf(buffer, sizeof buffer, "%d", std::atoi(JobField(r, 197).c_str()));
    SetDlgItemTextGb(this, 4131, buffer);
    SetDlgItemTextGb(this, 4132, JobField(r, 377));
    --m_writing;
    SetPickerDate(&m_expiry, DateFromYmd(JobField(r, 1199).c_str()));
  } else {
    if (m_qsid == 12) {
      m_agreementType.SetCurSel(1);
      OnAgreementTypeChosen();
    }
    CJobHolder cached(Cached(1320));
    if (!cached) return 0;
    cached->MoveFirst();
    if (!cached->SeekRow(n)) return 0;
    IJelkJob* r = cached.get();
    std::string code = JobField(r, 391), name = JobField(r, 511);
    ++m_writing;
    SetDlgItemTextGb(this, 4132, "");
    SetDlgItemTextGb(this, 4219, "");
    SetDlgItemTextGb(this, 4019, code);
    m_contracts.SetWindowText(QelGbToDisplay(code.c_str()).c_str());
    --m_writing;
    if (m_exerciseType) {
      m_method.SetCurSel(1);
      EnableDlgItem(this, 4008, false);
      EnableDlgItem(this, 4280, true);
      SelectContractText(code + " " + name);
      OnContractChosen();
    }
    ++m_writing;
    std::snprintf(buffer, sizeof buffer, "%d", std::atoi(JobField(r, 756).c_str()));
    SetDlgItemTextGb(this, 4131, buffer);
    --m_writing;
    SetPickerDate(&m_expiry, DateFromYmd(JobField(r, 540).c_str()));
  }
  RepaintForm();
  return 0;
}
