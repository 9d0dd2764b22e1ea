// The open-position order page.
#include "addin/pages/dlgkc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {

constexpr UINT kBoxHand = MB_ICONHAND;            // 0x10
constexpr UINT kBoxQuestion = MB_ICONQUESTION;    // 0x20
constexpr UINT kStrFarOut = 15656,
               kStrAll = 15657, kStrChoose = 15658, kStrLocked = 15654,
               kStrMarket = 15670;
constexpr int kMaxCode = 8;

const char kConfirmText[] =
    "请确认期权委托信息\r\n\r\n合约编码: %s %s\r\n开平标志: 开仓\r\n买卖标志: %s\r\n"
    "报价方式: %s\r\n委托价格: %s\r\n委托数量: %s";

// The controls that move down under the shareholder row.
const int kMovedDown[] = {4040, 4019, 4207, 4045, 4066, 4050, 4006, 4048, 4018, 4234,
                          4321, 4065, 4232, 4057, 4007, 4161, 4231, 4017, 4069, 4009,
                          4229, 4059, 4015, 4160, 4230, 4010, 4011, 4279};

std::string ComboText(CComboBox& combo, int index) {
  if (index < 0) return std::string();
  char b[256] = {};
  combo.GetLBText(index, b);
  return ShownTextToGb(b);
}

std::string SelectedText(CComboBox& combo) { return ComboText(combo, combo.GetCurSel()); }

bool ComboHas(CComboBox& combo, const std::string& gb) {
  for (int i = 0, n = combo.GetCount(); i < n; ++i)
    if (ComboText(combo, i) == gb) return true;
  return false;
}

void AddText(CComboBox& combo, const std::string& gb) {
  combo.AddString(QelGbToDisplay(gb).c_str());
}

}  // namespace


std::string ContractListFilter(const std::string& u, const std::string& e, const std::string& s,
                               bool call, bool put, long broker) {
  int expiryField = broker == 1 ? 251 : 540;
  int strikeField = broker == 1 ? 252 : broker == 32 ? 538 : 145;
  char b[512];
  std::snprintf(b, sizeof b, "140=%s", u.c_str());
  std::string f = b;
  if (!call && !put) return f + "|333=10";   // matches no row
  if (call != put) f += call ? "|333=0" : "|333=1";
  if (!e.empty()) f += "|" + std::to_string(expiryField) + "=" + e;
  if (!s.empty()) f += "|" + std::to_string(strikeField) + "=" + s;
  return f;
}

CFeatureObject* CreateDlgKC() { return new CDlgKC; }

BEGIN_MESSAGE_MAP(CDlgKC, COrderPage)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnListRowChosen)
  ON_MESSAGE(kMsgMiniQuotePick, OnQuotePrice)
  ON_EN_CHANGE(4019, OnCodeChange)
  ON_EN_SETFOCUS(4019, OnCodeFocus)
  ON_BN_CLICKED(4011, OnOrder)
  ON_CBN_SELCHANGE(4006, OnPriceTypeChanged)
  ON_BN_CLICKED(4010, ClearContract)
  ON_BN_CLICKED(4009, OnTakeMaximum)
  ON_EN_CHANGE(4007, OnPriceChanged)
  ON_EN_CHANGE(4015, OnQuantityChanged)
  ON_EN_KILLFOCUS(4007, OnPriceKillFocus)
  ON_CBN_SELCHANGE(4004, OnSelectionChanged)
  ON_CBN_SELCHANGE(4003, OnSelectionChanged)
  ON_BN_CLICKED(4127, OnBoxClicked)
  ON_BN_CLICKED(4128, OnBoxClicked)
  ON_BN_CLICKED(4104, OnQuery)
  ON_CBN_SELCHANGE(4008, OnLockedChanged)
  ON_CBN_SELCHANGE(4013, OnUnderlyingSelected)
  ON_CBN_EDITCHANGE(4013, OnUnderlyingEdited)
END_MESSAGE_MAP()

CDlgKC::CDlgKC() : COrderPage(kDlgOpenOrder, 4011) {}





void CDlgKC::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  AttachOrderColumn(pDX);
  DDX_Control(pDX, 4013, m_underlyings);
  DDX_Control(pDX, 4008, m_locked);
  DDX_Control(pDX, 4004, m_expiries);
  DDX_Control(pDX, 4003, m_strikes);
  DDX_Control(pDX, 4005, m_tradingCodes);
  IAddinPort* port = Port();
  m_all.AttachToDlgItem(port, this, 4009);
  m_reset.AttachToDlgItem(port, this, 4010);
  m_order.AttachToDlgItem(port, this, 4011);
  m_query.AttachToDlgItem(port, this, 4104);
  m_radioCall.AttachToDlgItem(port, this, 4236);
  m_radioPut.AttachToDlgItem(port, this, 4237);
  m_boxCall.AttachToDlgItem(port, this, 4128);
  m_boxPut.AttachToDlgItem(port, this, 4127);
  m_warning.AttachToDlgItem(port, this, 4279);
}

void CDlgKC::ReadFields() {
  m_code = ItemText(4019);
  m_name = ItemText(4207);
  m_tradingCode = ItemText(4066);
  m_unit = ItemText(4018);
  m_funds = ItemText(4065);
  m_price = ItemText(4007);
  m_maxOpen = ItemText(4069);
  m_quantity = ItemText(4015);
  m_underlyingName = ItemText(4012);
  if (IsDlgButtonChecked(4236) == BST_CHECKED) m_optionType = 0;
  else if (IsDlgButtonChecked(4237) == BST_CHECKED) m_optionType = 1;
}

void CDlgKC::WriteFields() {
  CheckDlgButton(4236, m_optionType == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(4237, m_optionType == 1 ? BST_CHECKED : BST_UNCHECKED);
  SetItemText(4207, m_name);
  SetItemText(4066, m_tradingCode);
  SetItemText(4018, m_unit);
  SetItemText(4065, m_funds);
  SetItemText(4007, m_price);
  SetItemText(4069, m_maxOpen);
  SetItemText(4015, m_quantity);
  SetItemText(4012, m_underlyingName);
  // Last: a new code runs the contract handling with the other fields already shown.
  SetItemText(4019, m_code);
}

// ---- Set-up and layout -------------------------------------------------------------------

BOOL CDlgKC::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  SetupMode();
  FillPriceTypeCombo(&m_priceTypes, DataSetting(&GGQQ_DATA::WTFSSHORTENABLE) ? 1 : 2);
  m_priceTypes.SetCurSel(0);
  m_codeEdit.LimitText(kMaxCode);
  CheckDlgButton(4128, BST_CHECKED);
  CheckDlgButton(4127, BST_CHECKED);
  MakeHostControls();
  ShowDlgItem(this, 4279, true);
  if (IHostLabel* l = m_warning.Typed()) l->SetTextColor(RGB(255, 0, 0));
  ResetCombo(m_expiries, kStrAll);
  ResetCombo(m_strikes, kStrAll);
  ResetCombo(m_tradingCodes, kStrAll);
  ResetCombo(m_locked, kStrChoose);
  PlaceHostControls();
  return TRUE;
}

void CDlgKC::SetupMode() {
  m_underlyings.LimitText(6);
  const char* name = Binding().entry ? Binding().entry->GetName() : "";
  UINT caption;
  COLORREF colour;
  if (std::strcmp(name, "Option.MRKC") == 0) {
    m_openKind = kKindBuyOpen;
    caption = 15651;
    colour = RGB(255, 0, 0);
    m_f113 = "1", m_f130 = "0", m_f1217 = "";
  } else if (std::strcmp(name, "Option.MCKC") == 0) {
    m_openKind = kKindSellOpen;
    caption = 15652;
    colour = RGB(0, 128, 0);
    m_f113 = "1", m_f130 = "1", m_f1217 = "";
  } else {
    m_openKind = kKindCoveredOpen;
    caption = 15653;
    colour = RGB(0, 128, 0);
    m_f113 = "1", m_f130 = "", m_f1217 = "1";
  }
  if (IHostButton* b = m_order.Typed()) {
    b->SetText(GetResString(caption));
    b->SetTextColor(colour);
  } else {
    SetItemText(4011, GetResString(caption));
  }
  if (m_openKind == kKindCoveredOpen) {
    SetItemText(4044, GetResString(kStrLocked));
    ShowDlgItem(this, 4013, false);
    ShowDlgItem(this, 4008, true);
  }
  ShowDlgItem(this, 4236, false);
  ShowDlgItem(this, 4237, false);
  ShowDlgItem(this, 4128, true);
  ShowDlgItem(this, 4127, true);
  if (DataSetting(&GGQQ_DATA::EnableSZGGQQ))
    ShowAccountRow(kMovedDown, sizeof kMovedDown / sizeof kMovedDown[0]);
}



BOOL CDlgKC::PageKey(WPARAM key, HWND f) {
  if (key == VK_TAB || key == VK_RETURN || key == VK_DOWN) {
    if (FocusIn(f, 4005) && key == VK_RETURN) {
      OnQuery();
      return TRUE;
    }
    if ((FocusIn(f, 4008) && DlgItemVisible(this, 4008)) || (FocusIn(f, 4013) && DlgItemVisible(this, 4013)))
      return Go(4004);
    if (FocusIn(f, 4004)) return Go(4003);
    if (FocusIn(f, 4003)) return Go(4005);
  } else if (key == VK_UP) {
    if (FocusIn(f, 4005)) return Go(4003);
    if (FocusIn(f, 4003)) return Go(4004);
    if (FocusIn(f, 4004)) {
      if (DlgItemVisible(this, 4008)) return Go(4008);
      if (DlgItemVisible(this, 4013)) return Go(4013);
    }
  }
  return FALSE;
}

void CDlgKC::ResetCombo(CComboBox& combo, UINT textId) {
  combo.ResetContent();
  AddText(combo, GetResString(textId));
  combo.SetCurSel(0);
}

// ---- Requests ----------------------------------------------------------------------------





void CDlgKC::RequestContractList() {
  IJelkClient* client = nullptr;
  if (IJelkJob* job = NewRequest(Port(), &client)) Submit(job, client, 1296, kCacheContracts);
}

void CDlgKC::RequestLockedUnderlyings() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(113, "5", 0);
  Submit(job, client, 1306, 1306);
}

void CDlgKC::QueryContracts(const std::string& underlying, const std::string& f113,
                            const std::string& f130, const std::string& f1217) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(140, underlying.c_str(), 0);
  job->SetField(113, f113.c_str(), 0);
  job->SetField(130, f130.c_str(), 0);
  job->SetField(1217, f1217.c_str(), 0);
  Submit(job, client, 1322, 1322);
}

void CDlgKC::QueryOrderInfo(const std::string& code, const std::string& underlying,
                            const std::string& price, int optionType, int priceType, int tag) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(140, underlying.c_str(), 0);
  job->SetField(391, code.c_str(), 0);
  job->SetFieldInt(234, optionType);
  job->SetField(113, m_f113.c_str(), 0);
  job->SetField(130, m_f130.c_str(), 0);
  job->SetField(1217, m_f1217.c_str(), 0);
  job->SetFieldInt(166, priceType);
  job->SetField(145, price.c_str(), 0);
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  AddAccountFields(job);
  Submit(job, client, 1300, tag ? tag : 1300);
}

void CDlgKC::SendOrder(int priceType, const std::string& code, const std::string& price,
                       const std::string& quantity) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetFieldInt(166, priceType);
  job->SetField(145, price.c_str(), 0);
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  job->SetField(391, code.c_str(), 0);
  job->SetField(144, quantity.c_str(), 0);
  job->SetField(113, m_f113.c_str(), 0);
  job->SetField(130, m_f130.c_str(), 0);
  job->SetField(1217, m_f1217.c_str(), 0);
  AddAccountFields(job);
  Submit(job, client, 1294, 1);
}



// ---- The order column ----------------------------------------------------------------------


void CDlgKC::LoadCodeForOrder(const std::string& code) {
  GGQQ_CONTRACT c = LookUpContract(code);
  QueryOrderInfo(code, c.underlying, "", c.optionType, SelectedPriceType(), 0);
}

void CDlgKC::OnCodeChange() {
  OnNumberEditChange(this, &m_codeEdit, 3, -1);
  std::string code = ItemText(4019);
  if (code.empty()) {
    ClearContract();
    return;
  }
  if (code.size() == (size_t)kMaxCode) LoadCodeForOrder(code);
}

void CDlgKC::OnCodeFocus() {
  if (IJelkGUIUtility* gui = Binding().gui) gui->OnEditFocus(m_codeEdit.m_hWnd);
  std::string code = ItemText(4019);
  std::string trimmed = code;
  TrimCString(&trimmed);
  if (trimmed != code) SetItemText(4019, trimmed);
  if (!trimmed.empty()) m_codeEdit.SetSel(0, -1);
}

void CDlgKC::OnPriceTypeChanged() {
  bool limit = LimitTypeSelected();
  EnableDlgItem(this, 4007, limit);
  EnableDlgItem(this, 4161, limit);
  SetItemText(4007, limit ? "" : GetResString(kStrMarket));
  if (!ItemText(4019).empty()) RequeryMaxOpen();
}

void CDlgKC::RequeryMaxOpen() {
  std::string code = ItemText(4019);
  GGQQ_CONTRACT c = LookUpContract(code);
  std::string price = LimitTypeSelected() ? ItemText(4007) : std::string();
  QueryOrderInfo(code, c.underlying, price, c.optionType, SelectedPriceType(), 200);
}

void CDlgKC::OnTakeMaximum() { TakeMaximum(4069); }

void CDlgKC::OnPriceChanged() {
  if (LimitTypeSelected()) OnNumberEditChange(this, &m_priceEdit, 4, m_priceDecimals);
}

void CDlgKC::OnQuantityChanged() { OnNumberEditChange(this, &m_quantityEdit, 10, -1); }

void CDlgKC::OnPriceKillFocus() {
  if (ItemText(4019).size() == (size_t)kMaxCode) RequeryMaxOpen();
}

void CDlgKC::EmptyContractFields() {
  m_quantity.clear();
  m_price.clear();
  m_maxOpen.clear();
  m_name.clear();
  m_code.clear();
  m_funds.clear();
  m_unit.clear();
  m_tradingCode.clear();
  m_optionType = 0;
}

void CDlgKC::ClearContract() {
  EmptyContractFields();
  m_underlyingName = ItemText(4012);
  WriteFields();
  if (!LimitTypeSelected()) SetItemText(4007, GetResString(kStrMarket));
  ClearQuote();
}

void CDlgKC::ClearAll() {
  EmptyContractFields();
  m_underlyingName.clear();
  m_priceDecimals = 3;
  m_priceFormat = "%.3f";
  m_nearExpiry = m_outOfMoney = 0;
  WriteFields();
  m_underlyings.SetWindowText("");
  if (IHostLabel* l = m_warning.Typed()) l->SetText("");
  else SetItemText(4279, "");
  ResetCombo(m_expiries, kStrAll);
  ResetCombo(m_tradingCodes, kStrAll);
  ResetCombo(m_strikes, kStrAll);
  ResetCombo(m_locked, kStrChoose);
  ClearQuote();
}

void CDlgKC::OnOrder() {
  ReadFields();
  int priceType = SelectedPriceType();
  std::string typeText = SelectedText(m_priceTypes);
  bool limit = priceType == 0 || priceType == 1;
  if (!CheckOrderInput(m_code, m_price, m_quantity, limit)) return;
  const char* side = m_openKind == kKindBuyOpen ? "买" : m_openKind == kKindSellOpen ? "卖" : "备兑";
  UINT flags = m_openKind == kKindBuyOpen ? 0x100041 : 0x200041;
  char text[1024];
  std::snprintf(text, sizeof text, kConfirmText, m_code.c_str(), m_name.c_str(), side,
                typeText.c_str(), m_price.c_str(), m_quantity.c_str());
  std::string confirm = text;
  if (m_nearExpiry) confirm += "(\r\n合约即将到期,是否继续开仓委托?)";
  if (m_outOfMoney) confirm += "(\r\n您操作的期权为价外期权,是否继续开仓委托?)";
  IJelkGUIUtility* gui = Binding().gui;
  int answer = gui ? gui->ConfirmBox(confirm.c_str(), "委托确认", flags, m_hWnd, 1, 0) : 0;
  if (answer == 1) SendOrder(priceType, m_code, m_price, m_quantity);
  else FocusDlgItem(this, 4019);
}

// ---- The selection panel -----------------------------------------------------------------

void CDlgKC::OnSelectionChanged() {
  m_tradingCodes.SetCurSel(0);
  RebuildTradingCodes();
}

void CDlgKC::OnBoxClicked() {
  m_tradingCodes.SetCurSel(0);
  RebuildTradingCodes();
}

void CDlgKC::RebuildTradingCodes() {
  ResetCombo(m_tradingCodes, kStrAll);
  bool call = IsDlgButtonChecked(4128) == BST_CHECKED, put = IsDlgButtonChecked(4127) == BST_CHECKED;
  if (!call && !put) return;
  std::string expiry = m_expiries.GetCurSel() > 0 ? SelectedText(m_expiries) : std::string();
  std::string strike = m_strikes.GetCurSel() > 0 ? SelectedText(m_strikes) : std::string();
  CJobHolder cached(CachedAnswer(kCacheUnderlying));
  if (!cached) return;
  cached->MoveFirst();
  while (cached->NextRow(0)) {
    if (!expiry.empty() && JobField(cached.get(), 540) != expiry) continue;
    if (!strike.empty() && JobField(cached.get(), 145) != strike) continue;
    std::string type = JobField(cached.get(), 333);
    if (!((type == "0" && call) || (type == "1" && put))) continue;
    AddText(m_tradingCodes, JobField(cached.get(), 510));
  }
}

void CDlgKC::OnLockedChanged() {
  int sel = m_locked.GetCurSel();
  if (sel >= 1) QueryContracts(SelectedText(m_locked), "1", "", "1");
  else if (sel == 0) RequestContractList();
}

void CDlgKC::OnUnderlyingSelected() {
  int sel = m_underlyings.GetCurSel();
  if (sel < 0) return;
  m_underlying = ComboText(m_underlyings, sel);
  m_lastUnderlying = m_underlying;
  QueryContracts(m_underlying, m_f113, m_f130, m_f1217);
}

void CDlgKC::OnUnderlyingEdited() {
  char shown[64] = {};
  m_underlyings.GetWindowText(shown, sizeof shown);
  std::string text = shown;
  if (!CheckInputChars(text.c_str(), 1, -1)) {
    m_underlyings.SetWindowText(m_lastUnderlying.c_str());
    return;
  }
  m_lastUnderlying = text;
  m_underlying = text;
  if (text.empty()) {
    SetItemText(4012, "");
    ResetCombo(m_expiries, kStrAll);
    ResetCombo(m_tradingCodes, kStrAll);
    ResetCombo(m_strikes, kStrAll);
    RequestContractList();
  } else if (text.size() == 6) {
    QueryContracts(text, m_f113, m_f130, m_f1217);
  }
}


void CDlgKC::ApplyListFilter(const std::string& filter) {
  CJobHolder cached(CachedAnswer(kCacheContracts));
  if (!cached) return;
  SendToList(kMsgListFilter, 0, (LPARAM)filter.c_str());
  SendToList(kMsgListOption, 16, 1);
  SendToList(kMsgListShowJob, (WPARAM)cached.get(), 0);
}

void CDlgKC::OnQuery() {
  int sel = m_tradingCodes.GetCurSel();
  if (sel < 0) return;
  CJobHolder cached(CachedAnswer(kCacheContracts));
  if (!cached) return;
  if (sel >= 1) {
    std::string code = ComboText(m_tradingCodes, sel).substr(0, 31);
    SendToList(kMsgListFilterField, 510, (LPARAM)code.c_str());
    SendToList(kMsgListOption, 16, 1);
    SendToList(kMsgListShowJob, (WPARAM)cached.get(), 0);
    return;
  }
  std::string u;
  if (m_openKind == kKindCoveredOpen) {
    if (m_locked.GetCurSel() <= 0) return;
    u = SelectedText(m_locked);
  } else {
    char shown[64] = {};
    m_underlyings.GetWindowText(shown, sizeof shown);
    u = shown;
    if (u.empty()) return;
  }
  std::string e = m_expiries.GetCurSel() > 0 ? SelectedText(m_expiries) : std::string();
  std::string s = m_strikes.GetCurSel() > 0 ? SelectedText(m_strikes) : std::string();
  ApplyListFilter(ContractListFilter(u, e, s, IsDlgButtonChecked(4128) == BST_CHECKED,
                                     IsDlgButtonChecked(4127) == BST_CHECKED,
                                     DataSetting(&GGQQ_DATA::qsid)));
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgKC::OnAnswer(WPARAM handle, LPARAM tag) {
  IAddinPort* port = Port();
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  int function = job->GetTag() & 0xFFFF;
  switch (function) {
    case 1294: case 1296: case 1300: case 1304: case 1306: case 1322: break;
    default: return 0;
  }
  if (function == 1322) {
    ResetCombo(m_expiries, kStrAll);
    ResetCombo(m_tradingCodes, kStrAll);
    ResetCombo(m_strikes, kStrAll);
  }
  m_feature.EndWait();
  if (function == 1300 && tag != 200) {
    m_nearExpiry = m_outOfMoney = 0;
    if (IHostLabel* l = m_warning.Typed()) l->SetText("");
    else SetItemText(4279, "");
  }
  if (job->HasError()) {
    if (function == 1296) {
      SendToList(kMsgListOption, 1, 1);
      SendToList(kMsgListShowJob, (WPARAM)job.get(), 0);
    } else if (function != 1304 && function != 1306) {
      Box(job->GetErrorText(), kBoxQuestion);
    }
    return -1;
  }
  switch (function) {
    case 1294: OnOrderAnswer(job.get()); break;
    case 1296: OnContractListAnswer(job.get(), tag); break;
    case 1300:
      if (tag == 200) SetItemText(4069, MaxOpenText(FirstRowField(job.get(), 201)));
      else OnOrderInfoAnswer(job.get());
      break;
    case 1304: case 1306: OnLockedAnswer(job.get()); break;
    case 1322: OnUnderlyingAnswer(job.get()); break;
  }
  return 0;
}

void CDlgKC::OnOrderAnswer(IJelkJob* job) { ShowOrderAnswer(job); }

void CDlgKC::OnContractListAnswer(IJelkJob* job, LPARAM tag) {
  if (tag != kCacheContracts) return;
  IAddinPort* port = Port();
  port->SetCachedResult(GetReqFuncName(kCacheContracts).c_str(), job, 0);
  char none[32];
  std::snprintf(none, sizeof none, "%d=%d", 333, 10);   // no row matches: the list starts empty
  SendToList(kMsgListFilter, 0, (LPARAM)none);
  SendToList(kMsgListOption, 16, 1);
  SendToList(kMsgListShowJob, (WPARAM)job, 0);
  m_underlyings.ResetContent();
  std::set<std::string> seen;
  bool blank = false;
  job->MoveFirst();
  while (job->NextRow(0)) {
    std::string u = JobField(job, 140);
    if (u.empty()) {
      blank = true;
      continue;
    }
    if (seen.insert(u).second) AddText(m_underlyings, u);
  }
  if (blank) m_underlyings.SetCurSel(-1);
}

std::string CDlgKC::MaxOpenText(const std::string& field) const {
  return KindMaximum(field, m_openKind == kKindBuyOpen ? 3 : m_openKind == kKindSellOpen ? 1 : 5);
}

void CDlgKC::OnOrderInfoAnswer(IJelkJob* job) {
  m_maxOpen = MaxOpenText(FirstRowField(job, 201));
  ApplyPriceTick(std::atof(JobField(job, 226).c_str()));
  m_price = PriceToStr(std::atof(JobField(job, 145).c_str()), m_priceDecimals);
  if (m_priceTypes.GetCurSel() >= 2) m_price = GetResString(kStrMarket);
  std::string market = JobField(job, 125);
  if (market.empty()) market = JobField(job, 100);
  SwitchOrderMarketSimple(this, std::atoi(market.c_str()), &m_marketKey, &m_priceTypes, &m_gddmCombo);
  m_code = JobField(job, 391);
  ShowInQuote(m_code);
  m_funds = JobField(job, 301);
  m_unit = JobField(job, 542);
  m_tradingCode = JobField(job, 510);
  m_name = JobField(job, 511);
  std::string type = JobField(job, 234);
  if (type == "0") m_optionType = 0;
  else if (type == "1") m_optionType = 1;
  if (JobField(job, 250) == "1") m_nearExpiry = 1;
  if (JobField(job, 251) == "1") m_outOfMoney = 1;
  bool far = FarOutOfMoney(std::atof(JobField(job, 949).c_str()), std::atof(JobField(job, 538).c_str()),
                           m_optionType);
  char label[512];
  std::snprintf(label, sizeof label, "%s%s", far ? GetResString(kStrFarOut) : "",
                JobField(job, 149).c_str());
  if (IHostLabel* l = m_warning.Typed()) l->SetText(label);
  else SetItemText(4279, label);
  m_quantity.clear();
  WriteFields();
  m_quantityEdit.SetFocus();
}

void CDlgKC::OnLockedAnswer(IJelkJob* job) {
  Port()->SetCachedResult(GetReqFuncName(kCacheLocked).c_str(), job, 0);
  ResetCombo(m_locked, kStrChoose);
  job->MoveFirst();
  while (job->NextRow(0)) AddText(m_locked, JobField(job, 140));
}

void CDlgKC::OnUnderlyingAnswer(IJelkJob* job) {
  Port()->SetCachedResult(GetReqFuncName(kCacheUnderlying).c_str(), job, 0);
  job->MoveFirst();
  while (job->NextRow(0)) {
    SetItemText(4012, JobField(job, 141));
    std::string expiry = JobField(job, 540), strike = JobField(job, 145);
    if (!ComboHas(m_expiries, expiry)) AddText(m_expiries, expiry);
    if (!ComboHas(m_strikes, strike)) AddText(m_strikes, strike);
    AddText(m_tradingCodes, JobField(job, 510));
  }
}

LRESULT CDlgKC::OnListRowChosen(WPARAM, LPARAM text) {
  std::string code;
  if (!ChosenRowCode(text, kCacheContracts, &code)) return -1;
  // Writing the code runs the contract handling; a code already shown is loaded again.
  if (!SetDlgItemTextGb(this, 4019, code) && code.size() == (size_t)kMaxCode) LoadCodeForOrder(code);
  return 0;
}


// ---- Refresh -----------------------------------------------------------------------------

LRESULT CDlgKC::OnRefresh(WPARAM, LPARAM) {
  ClearAll();
  Reload();
  return 0;
}

void CDlgKC::Reload() {
  RequestContractList();
  if (m_openKind == kKindCoveredOpen) RequestLockedUnderlyings();
}
