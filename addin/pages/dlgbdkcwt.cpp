// The covered-call open page.
#include "addin/pages/dlgbdkcwt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {

constexpr UINT kStrNoHandle = 15078, kStrCoveredOpen = 15188,
               kStrEnterCode = 15189, kStrFullCode = 15190, kStrEnterPrice = 15191,
               kStrEnterQuantity = 15192, kStrConfirmCaption = 15194, kStrConfirm = 15321,
               kStrConfirmRisk = 15326, kStrDeepOut = 15656, kStrOpenRisk = 15663,
               kStrRiskCaption = 15664, kStrMarket = 15670;

}  // namespace

CFeatureObject* CreateDlgBDKCWT() { return new CDlgBDKCWT; }

BEGIN_MESSAGE_MAP(CDlgBDKCWT, COrderPage)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnRowChosen)
  ON_MESSAGE(kMsgMiniQuotePick, OnQuotePrice)
  ON_EN_CHANGE(4001, OnCodeChange)
  ON_EN_CHANGE(4019, OnContractCodeChange)
  ON_EN_CHANGE(4007, OnPriceEdited)
  ON_EN_CHANGE(4015, OnQuantityEdited)
  ON_EN_KILLFOCUS(4007, QueryMaxQtyAtPrice)
  ON_CBN_SELCHANGE(4006, OnPriceTypeChanged)
  ON_CBN_SELCHANGE(4091, OnTradingCodeChosen)
  ON_CBN_SELCHANGE(4002, OnFilterChosen)
  ON_CBN_SELCHANGE(4003, OnFilterChosen)
  ON_BN_CLICKED(4004, RefilterContracts)
  ON_BN_CLICKED(4009, OnTakeAll)
  ON_BN_CLICKED(4010, ClearForm)
  ON_BN_CLICKED(4011, OnOrder)
  ON_BN_CLICKED(4127, OnAutoLock)
END_MESSAGE_MAP()

CDlgBDKCWT::CDlgBDKCWT() : COrderPage(kDlgCoveredOpen, 4011) {
  m_priceSpin = 4077, m_quantitySpin = 4078;
}

void CDlgBDKCWT::DoDataExchange(CDataExchange* pDX) {
  COrderPage::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  AttachPriceColumn(pDX);
  DDX_Control(pDX, 4001, m_underlyingEdit);
  DDX_Control(pDX, 4019, m_contractEdit);
  DDX_Control(pDX, 4002, m_months);
  DDX_Control(pDX, 4003, m_strikes);
  DDX_Control(pDX, 4091, m_tradingCodes);
  IAddinPort* port = Port();
  m_all.AttachToDlgItem(port, this, 4009);
  m_reset.AttachToDlgItem(port, this, 4010);
  m_order.AttachToDlgItem(port, this, 4011);
  m_codeLabel.AttachToDlgItem(port, this, 4049);
  m_riskLabel.AttachToDlgItem(port, this, 4279);
}

BOOL CDlgBDKCWT::OnInitDialog() {
  COrderPage::OnInitDialog();
  FillPriceTypeCombo(&m_priceTypes, DataSetting(&GGQQ_DATA::WTFSSHORTENABLE) ? 1 : 2);
  m_priceTypes.SetCurSel(0);
  long qsid = DataSetting(&GGQQ_DATA::qsid);
  m_listFunction = qsid == 32 || qsid == 24 ? 1296 : 1306;
  if (IHostButton* b = m_order.Typed()) b->SetTextColor(0x8000);
  CheckDlgButton(4004, BST_CHECKED);
  if (qsid == 102) SetItemText(4044, "标的代码:");
  if (qsid == 32) {
    if (IHostButton* b = m_order.Typed()) b->SetText(GetResString(kStrCoveredOpen));
    SetItemText(4048, "合约代码:");
    SetItemText(4045, "  行权日:");
    ShowDlgItem(this, 4127, true);
    if (IHostLabel* l = m_codeLabel.Typed()) l->SetTextColor(255);
  }
  bool rows = qsid == 7 || qsid == 32;
  for (int id : {4177, 4008, 4061, 4067, 4018, 4062}) ShowDlgItem(this, id, rows);
  if (IHostLabel* l = m_riskLabel.Typed()) l->SetTextColor(255);
  ShowDlgItem(this, 4279, qsid != 32);
  if (DataSetting(&GGQQ_DATA::EnableSZGGQQ)) ShowAccountCombo();
  MakeHostControls();
  PlaceHostControls();
  return TRUE;
}

LRESULT CDlgBDKCWT::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimerResend) {
    KillTimer(kTimerResend);
    if (m_resendArmed) {
      m_resendArmed = false;
      SendOrder(true);
    }
    return 0;
  }
  return COrderPage::WindowProc(message, wParam, lParam);
}

BOOL CDlgBDKCWT::PageKey(WPARAM key, HWND f) { return SelectionPanelKey(key, f); }

void CDlgBDKCWT::ReadFields() {
  m_underlying = ItemText(4001);
  m_price = ItemText(4007);
  m_quantity = ItemText(4015);
  m_code = ItemText(4019);
}

void CDlgBDKCWT::WriteFields() {
  SetItemText(4001, m_underlying);
  SetItemText(4012, m_underlyingName);
  SetItemText(4007, m_price);
  SetItemText(4015, m_quantity);
  SetItemText(4041, m_maxOpen);
  SetItemText(4014, m_name);
  SetItemText(4013, m_tradingCode);
  SetItemText(4008, m_amount);
  SetItemText(4018, m_unit);
  SetItemText(4019, m_code);
}

// ---- Clearing ----------------------------------------------------------------------------

void CDlgBDKCWT::ClearContract() {
  m_price.clear(), m_quantity.clear(), m_maxOpen.clear(), m_name.clear(), m_code.clear();
  m_unit.clear(), m_amount.clear(), m_tradingCode.clear(), m_risk.clear();
  m_priceDecimals = 3;
  m_priceFormat = "%.3f";
  // The form's own writes re-enter the edits' change handlers: those of the underlying would
  // ask again for what is being cleared.
  ++m_clearing;
  SetItemText(4007, m_price);
  SetItemText(4015, m_quantity);
  SetItemText(4041, m_maxOpen);
  SetItemText(4014, m_name);
  SetItemText(4013, m_tradingCode);
  SetItemText(4008, m_amount);
  SetItemText(4018, m_unit);
  SetItemText(4019, m_code);
  --m_clearing;
  if (IHostLabel* l = m_riskLabel.Typed()) l->SetText("");
  ClearQuote();
}

void CDlgBDKCWT::ClearForm() {
  ClearContract();
  m_underlying.clear(), m_underlyingName.clear();
  ++m_clearing;
  SetItemText(4001, "");
  SetItemText(4012, "");
  --m_clearing;
  m_autoLock = false;
  CheckDlgButton(4127, BST_UNCHECKED);
  m_strikes.ResetContent();
  m_tradingCodes.ResetContent();
  m_months.ResetContent();
}

// ---- Requests ----------------------------------------------------------------------------

void CDlgBDKCWT::QueryList() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(234, "1", 0);
  if (DataSetting(&GGQQ_DATA::qsid) == 0) SetSecretField(Port(), job, 1217, &g_TradePassword.secret);
  if (m_listFunction != 1296) {
    Submit(job, client, 1306, 1306);
    return;
  }
  // The contract list goes twice: once for the host list, once for the page's cache.
  m_feature.BeginWait();
  job->Reset(0);
  job->SetFunction(1296);
  job->Submit(m_hWnd, kMsgJobAnswer, kTagListShown, 0);
  job->SetFunction(1296);
  job->Submit(m_hWnd, kMsgJobAnswer, 1296, 0);
  job->Release();
  client->Release();
}

void CDlgBDKCWT::QueryContracts() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(140, m_underlying.c_str(), 0);
  job->SetFieldInt(113, 1);
  job->SetFieldInt(1217, 1);
  Submit(job, client, 1322, 1322);
}

void CDlgBDKCWT::QueryMaxQty(const std::string& underlying, const std::string& code, int optionType,
                             int f1217, const std::string& reference) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(140, underlying.c_str(), 0);
  job->SetField(391, code.c_str(), 0);
  job->SetFieldInt(166, SelectedPriceType());
  job->SetFieldInt(234, optionType);
  job->SetFieldInt(113, 1);
  job->SetFieldInt(1217, f1217);
  job->SetField(1227, reference.c_str(), 0);
  AddAccountFields(job);
  Submit(job, client, 1300, 1300);
}

void CDlgBDKCWT::QueryMaxQtyAtPrice() {
  if (m_tradingCodes.GetCurSel() < 0) return;
  ReadFields();
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  int priceType = SelectedPriceType();
  job->SetFieldInt(166, priceType);
  job->SetField(145, m_price.c_str(), 0);
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  job->SetField(113, "1", 0);
  job->SetField(1217, "1", 0);
  job->SetField(234, "0", 0);
  job->SetField(510, SelectedComboText(4091).c_str(), 0);
  job->SetField(140, m_underlying.c_str(), 0);
  job->SetField(391, m_code.c_str(), 0);
  AddAccountFields(job);
  SubmitQuiet(job, client, 1300, kTagPriceCheck);   // the price check leaves the page ready
}

void CDlgBDKCWT::SendOrder(bool resend) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetFieldInt(166, m_saved.priceType);
  job->SetField(145, PriceToStr(m_saved.price, m_priceDecimals).c_str(), 0);
  if (m_saved.priceType != 0 && m_saved.priceType != 1) job->SetField(145, "1.00", 0);
  job->SetField(391, m_saved.code.c_str(), 0);
  job->SetField(144, std::to_string(m_saved.quantity).c_str(), 0);
  job->SetField(113, m_saved.f113.c_str(), 0);
  job->SetField(130, m_saved.f130.c_str(), 0);
  job->SetField(1217, m_saved.f1217.c_str(), 0);
  if (DataSetting(&GGQQ_DATA::qsid) == 32 && m_autoLock) job->SetField(333, "1", 0);
  // The order sent again after the risk prompt was answered yes carries that answer, so that
  // the trading host does not ask once more.
  if (resend) job->SetField(1223, "1", 0);
  AddAccountFields(job);
  Submit(job, client, 1294, kTagOrder);
}

// ---- The form ----------------------------------------------------------------------------

void CDlgBDKCWT::OnCodeChange() {
  if (m_clearing) return;
  OnNumberEditChange(this, &m_underlyingEdit, 1, -1);
  m_underlying = ItemText(4001);
  if (m_underlying.empty()) {
    ClearForm();
  }
  if (m_underlying.size() == 0 || m_underlying.size() == 5) {
    if (m_skipListRefresh) m_skipListRefresh = false;
    else ShowCachedList();
  } else if (m_underlying.size() == 6) {
    ClearContract();
    if (m_skipListRefresh) m_skipListRefresh = false;
    else ShowCachedList();
    m_codeTyped = false;
    QueryContracts();
  }
}

void CDlgBDKCWT::OnContractCodeChange() {
  if (m_clearing) return;
  OnNumberEditChange(this, &m_contractEdit, 3, -1);
  std::string code = ItemText(4019);
  if (code.empty()) {
    ClearForm();
    ShowCachedList();
    return;
  }
  if (code.size() != 8) {
    ClearQuote();
    return;
  }
  m_codeTyped = true;
  GGQQ_CONTRACT c = LookUpContract(code, 1296);
  char underlying[8] = {};
  std::memcpy(underlying, c.underlying, sizeof c.underlying);
  QueryMaxQty(underlying, code, c.optionType, 1, "");
}

void CDlgBDKCWT::OnFilterChosen() {
  if (!m_clearing) RefilterContracts();
}

void CDlgBDKCWT::OnTradingCodeChosen() {
  if (!m_clearing) SelectContract();
}

void CDlgBDKCWT::RefilterContracts() {
  m_optionType = 0;   // the page opens calls only
  std::string filter = CollectTradingCodes(&m_tradingCodes, m_underlying, SelectedComboText(4002),
                                           SelectedComboText(4003), m_optionType, true);
  if (m_listFunction == 1296) {
    if (CJobHolder shown{CachedAnswer(kTagListShown)}) {
      SendToList(kMsgListFilter, 0, (LPARAM)filter.c_str());
      SendToList(kMsgListOption, 16, 1);
      SendToList(kMsgListShowJob, (WPARAM)shown.get(), 0);
    }
  }
  if (m_tradingCodes.GetCount() == 1) {
    ++m_clearing;
    m_tradingCodes.SetCurSel(0);
    --m_clearing;
    SelectContract();
  } else {
    ClearContract();
  }
  FocusDlgItem(this, 4003);
}

void CDlgBDKCWT::SelectContract() {
  ClearQuote();
  m_amount.clear(), m_quantity.clear();
  SetItemText(4008, ""), SetItemText(4015, "");
  std::string chosen = SelectedComboText(4091), code, reference;
  int type = 0;
  if (CJobHolder cached{CachedAnswer(1322)}) {
    cached->MoveFirst();
    while (cached->NextRow(0)) {
      if (JobField(cached.get(), 510, 64) != chosen) continue;
      if (m_rowMatch && !SameCode(JobField(cached.get(), 391, 32), m_rowCode)) continue;
      m_rowMatch = false;
      code = JobField(cached.get(), 391, 32);
      type = std::atoi(JobField(cached.get(), 333, 8).c_str());
      reference = JobField(cached.get(), 1227, 129);
      break;
    }
  }
  QueryMaxQty(m_underlying, code, type, 1, reference);
}

void CDlgBDKCWT::OnPriceTypeChanged() {
  int sel = m_priceTypes.GetCurSel();
  bool limit = sel >= 0 && sel < 2;
  EnableDlgItem(this, 4007, limit);
  EnableDlgItem(this, 4077, limit);
  SetItemText(4007, limit ? std::string() : std::string(GetResString(kStrMarket)));
  long qsid = DataSetting(&GGQQ_DATA::qsid);
  if (qsid == 7 || qsid == 32)
    for (int id : {4177, 4008, 4061}) ShowDlgItem(this, id, limit);
  QueryMaxQtyAtPrice();
}

void CDlgBDKCWT::UpdateAmount() {
  // Only what the amount needs: the form may be half written when this runs.
  m_price = ItemText(4007);
  m_quantity = ItemText(4015);
  m_amount = Amount(m_unit, m_quantity, m_price, m_priceFormat);
  SetItemText(4008, m_amount);
}

void CDlgBDKCWT::OnTakeAll() { TakeWholeMaximum(ItemText(4041)); }

void CDlgBDKCWT::OnAutoLock() { m_autoLock = IsDlgButtonChecked(4127) == BST_CHECKED; }

void CDlgBDKCWT::OnOrder() {
  ReadFields();
  IJelkGUIUtility* gui = Binding().gui;
  if (!gui) return;
  if (m_underlying.size() < 6) {
    gui->MessageBox(GetResString(m_underlying.empty() ? kStrEnterCode : kStrFullCode), GetResString(15077),
                    MB_ICONINFORMATION, m_hWnd, 0);
    FocusDlgItem(this, 4001);
    return;
  }
  int priceType = SelectedPriceType();
  if (m_price.empty() && (priceType == 0 || priceType == 1)) {
    gui->MessageBox(GetResString(kStrEnterPrice), GetResString(15077), MB_ICONINFORMATION, m_hWnd, 0);
    FocusDlgItem(this, 4007);
    return;
  }
  if (m_quantity.empty()) {
    gui->MessageBox(GetResString(kStrEnterQuantity), GetResString(15077), MB_ICONINFORMATION, m_hWnd, 0);
    FocusDlgItem(this, 4015);
    return;
  }
  if (DataSetting(&GGQQ_DATA::GGQQKCMESBOX) && !m_risk.empty()) {
    std::string prompt = DataSetting(&GGQQ_DATA::BDDGTZDXQENABLE)
                             ? m_risk
                             : FillFormat(GetResString(kStrOpenRisk), {"        ", m_risk});
    if (gui->ConfirmBox(prompt.c_str(), GetResString(kStrRiskCaption), 0x41, m_hWnd, 1, 0) != 1) return;
  }
  int sel = m_priceTypes.GetCurSel();
  char typeText[128] = {};
  if (sel >= 0) m_priceTypes.GetLBText(sel, typeText);
  std::string tradingCode = SelectedComboText(4091);
  if (tradingCode.empty()) tradingCode = m_tradingCode;
  std::string text = FillFormat(GetResString(m_risk.empty() ? kStrConfirm : kStrConfirmRisk),
                                {m_underlying, m_underlyingName, SelectedComboText(4003), tradingCode, m_code,
                                 m_name, ShownTextToGb(typeText), m_price, m_quantity, m_risk});
  if (gui->ConfirmBox(text.c_str(), GetResString(kStrConfirmCaption), 0x400041, m_hWnd, 1, 0) != 1) {
    FocusDlgItem(this, 4001);
    return;
  }
  m_saved = Saved{};
  m_saved.code = m_code.substr(0, 8);
  m_saved.tradingCode = tradingCode.substr(0, 31);
  m_saved.price = std::atof(m_price.c_str());
  m_saved.quantity = std::atoi(m_quantity.c_str());
  m_saved.f113 = "1", m_saved.f1217 = "1";
  m_saved.priceType = priceType;
  SendOrder(false);
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgBDKCWT::OnAnswer(WPARAM handle, LPARAM tag) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) {
    m_feature.EndWait();
    if (IJelkGUIUtility* gui = Binding().gui)
      gui->MessageBox(GetResString(kStrNoHandle), GetResString(15077), 0x10, m_hWnd, 0);
    return -1;
  }
  int function = job->GetTag() & 0xFFFF;
  switch (function) {
    case 1294: m_feature.EndWait(); OnOrderAnswer(job.get()); return 0;
    case 1300:
      if (tag == kTagPriceCheck) {
        if (!job->HasError()) {
          job->MoveFirst();
          job->NextRow(0);
          m_maxOpen = KindMaximum(JobField(job.get(), 201), 5);
          SetItemText(4041, m_maxOpen);
        }
        return 0;
      }
      m_feature.EndWait();
      OnMaxQty(job.get());
      return 0;
    case 1322: OnContracts(job.get()); return 0;
    case 1296: case 1306: OnListAnswer(job.get(), function, (long)tag); return job->HasError() ? -1 : 0;
    default: return 0;
  }
}

void CDlgBDKCWT::OnListAnswer(IJelkJob* job, int function, long tag) {
  m_feature.EndWait();
  IAddinPort* port = Port();
  if (job->HasError()) {
    if (function == 1306 || tag == kTagListShown) {
      SendToList(kMsgListOption, 1, 1);
      SendToList(kMsgListShowJob, (WPARAM)job, 0);
    }
    return;
  }
  if (function == 1296 && tag == 1296) {
    port->SetCachedResult(GetReqFuncName(1296).c_str(), job, 0);
    return;
  }
  port->SetCachedResult(GetReqFuncName(function == 1306 ? 1306 : kTagListShown).c_str(), job, 0);
  SendToList(kMsgListOption, 16, 1);
  SendToList(kMsgListShowJob, (WPARAM)job, 0);
}

void CDlgBDKCWT::OnContracts(IJelkJob* job) {
  m_tradingCodes.ResetContent();
  m_months.ResetContent();
  m_strikes.ResetContent();
  m_feature.EndWait();
  if (job->HasError()) {
    Box(job->GetErrorText(), MB_ICONINFORMATION);
    return;
  }
  Port()->SetCachedResult(GetReqFuncName(1322).c_str(), job, 0);
  int match = -1, calls = 0;
  job->MoveFirst();
  while (job->NextRow(0)) {
    m_underlyingName = JobField(job, 141);
    AddOnce(&m_months, JobField(job, 540, 32));
    AddOnce(&m_strikes, JobField(job, 145, 32));
    if (JobField(job, 333, 8) != "0") continue;
    std::string trading = JobField(job, 510, 64);
    AddOnce(&m_tradingCodes, trading);
    ++calls;
    if (match < 0 && !m_rowTradingCode.empty() && SameCode(trading, m_rowTradingCode) &&
        (!m_rowMatch || SameCode(JobField(job, 391, 32), m_rowCode)))
      match = m_tradingCodes.FindStringExact(-1, QelGbToDisplay(trading.c_str()).c_str());
  }
  SetItemText(4012, m_underlyingName);
  if (calls == 0) return;
  if (DataSetting(&GGQQ_DATA::qsid) == 32 && match < 0) {
    FocusDlgItem(this, 4002);
    return;
  }
  m_rowTradingCode.clear();
  ++m_clearing;
  m_tradingCodes.SetCurSel(match < 0 ? 0 : match);
  --m_clearing;
  SelectContract();
}

void CDlgBDKCWT::OnMaxQty(IJelkJob* job) {
  m_risk.clear();
  if (IHostLabel* l = m_riskLabel.Typed()) l->SetText("");
  if (job->HasError()) {
    Box(job->GetErrorText(), MB_ICONINFORMATION);
    return;
  }
  job->MoveFirst();
  job->NextRow(0);
  std::string underlyingName = JobField(job, 141);
  if (!underlyingName.empty()) m_underlyingName = underlyingName;   // else the contracts' name
  m_tradingCode = JobField(job, 510, 64);
  if (m_codeTyped) {
    ++m_clearing;
    m_tradingCodes.ResetContent();
    SelectText(&m_tradingCodes, m_tradingCode);
    --m_clearing;
  }
  double tick = std::atof(JobField(job, 226).c_str());
  if (IsSameDouble(tick, 0.001) || IsSameDouble(tick, 0.0001)) ApplyPriceTick(tick);
  m_price = m_priceTypes.GetCurSel() >= 2 ? std::string(GetResString(kStrMarket))
                                          : PriceToStr(std::atof(JobField(job, 145).c_str()), m_priceDecimals);
  std::string underlying = JobField(job, 140, 32);
  if (!underlying.empty()) m_underlying = underlying;
  SwitchToAnswerMarket(job);
  m_code = JobField(job, 391, 32);
  m_quotePriceFlag = 1;
  ShowInQuote(m_code);
  m_name = JobField(job, 511);
  std::string type = JobField(job, 234, 8);
  m_optionType = std::atoi(type.c_str());
  std::string strike = JobField(job, 538, 32), expiry = JobField(job, 540, 32);
  ++m_clearing;
  if (!strike.empty()) SelectText(&m_strikes, strike);
  if (!expiry.empty()) SelectText(&m_months, expiry);
  --m_clearing;
  m_unit = JobField(job, 542);
  // The covered open's figure of the six the trading host may list.
  m_maxOpen = KindMaximum(JobField(job, 201), 5);
  std::string warning;
  if (FarOutOfMoney(std::atof(JobField(job, 949).c_str()), std::atof(strike.c_str()), m_optionType))
    warning = GetResString(kStrDeepOut);
  std::string note = JobField(job, 149);
  if (!note.empty()) {
    long qsid = DataSetting(&GGQQ_DATA::qsid);
    m_risk = qsid == 12 || qsid == 46 || qsid == 83 ? warning + note : note;
  }
  if (IHostLabel* l = m_riskLabel.Typed())
    l->SetText(DataSetting(&GGQQ_DATA::GGQQKCMESTEXT) ? m_risk.c_str() : "");
  ++m_clearing;
  WriteFields();
  --m_clearing;
  UpdateAmount();
  if (DataSetting(&GGQQ_DATA::qsid) == 49) FocusDlgItem(this, 4006);
  if (!m_risk.empty() && DataSetting(&GGQQ_DATA::GGQQKCMESSAGE))
    if (IJelkGUIUtility* gui = Binding().gui)
      gui->MessageBox(m_risk.c_str(), GetResString(15077), MB_ICONINFORMATION, m_hWnd, 0);
}

void CDlgBDKCWT::OnOrderAnswer(IJelkJob* job) {
  IJelkGUIUtility* gui = Binding().gui;
  if (job->HasError()) {
    // Refused: the form stays as it was for a correction.
    if (gui) gui->MessageBox(job->GetErrorText(), GetResString(15077), 0x20, m_hWnd, 0);
    return;
  }
  job->MoveFirst();
  job->NextRow(0);
  std::string message = JobField(job, 149, 256);
  if (m_autoLock && m_saved.f113 == "1" && m_saved.f1217 == "1" && JobField(job, 1223, 8) == "2") {
    if (gui && gui->MessageBox(message.c_str(), GetResString(kStrRiskCaption), 0x129, m_hWnd, 0) == IDYES) {
      KillTimer(kTimerResend);
      m_resendArmed = true;
      SetTimer(kTimerResend, 2000, nullptr);
    }
    return;
  }
  ShowOrderAnswer(job);
  ClearForm();
}

LRESULT CDlgBDKCWT::OnRowChosen(WPARAM, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  if (!row || !std::strchr(row, ',')) return -1;
  m_rowTradingCode.clear(), m_rowCode.clear();
  CJobHolder cached(CachedAnswer(m_listFunction == 1296 ? kTagListShown : 1306));
  if (!cached) return 0;
  cached->MoveFirst();
  cached->SeekRow(std::atoi(row));
  std::string underlying = JobField(cached.get(), 140, 32);
  m_rowTradingCode = JobField(cached.get(), 510, 64);
  m_rowCode = JobField(cached.get(), 391, 32);
  SwitchOrderMarketSimple(this, RowMarketKey(cached.get(), underlying), &m_marketKey, &m_priceTypes,
                          &m_gddmCombo);
  m_skipListRefresh = true;
  m_rowMatch = m_listFunction == 1296;
  ++m_clearing;
  SetItemText(4001, underlying);
  --m_clearing;
  OnCodeChange();
  m_codeTyped = false;
  return 0;
}

void CDlgBDKCWT::ShowCachedList() {
  if (m_listFunction != 1296) return;
  CJobHolder cached(CachedAnswer(kTagListShown));
  if (!cached) return;
  if (m_underlying.size() == 6) SendToList(kMsgListFilterField, 140, (LPARAM)m_underlying.substr(0, 15).c_str());
  SendToList(kMsgListOption, 16, 1);
  SendToList(kMsgListShowJob, (WPARAM)cached.get(), 0);
}

// ---- Refresh -----------------------------------------------------------------------------

LRESULT CDlgBDKCWT::OnRefresh(WPARAM, LPARAM) {
  ClearForm();
  if (!CJobHolder{CachedAnswer(1296)}) {
    IJelkClient* client = nullptr;
    if (IJelkJob* job = NewRequest(Port(), &client)) SubmitQuiet(job, client, 1296, 1296);
  }
  QueryList();
  return 0;
}

void CDlgBDKCWT::Reload() {
  QueryList();
  ShowCachedList();
}
