// The close page of a chosen position.
#include "addin/pages/dlgpcwt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"

namespace {

// Runs the close form for one position in three variants, chosen by the name of the host entry. A
// position arrives as the "JUMPPC" block or as a row picked in the page's own list, and both paths
// end in a 1300 request whose answer fills the form. Changing the price type sends a quiet 1300
// request that renews just the maximum and the price. The order button checks, confirms and
// submits 1294. OnAnswer sorts the answers by function and tag. The string members mirror the
// controls, so handlers call ReadFields before using them and WriteFields after changing them.
constexpr UINT kStrSellClose = 15691, kStrBuyClose = 15692, kStrCoveredClose = 15693,
               kStrMarket = 15694, kStrPickCode = 15696, kStrEnterPrice = 15697,
               kStrEnterQuantity = 15698, kStrConfirmBuy = 15699, kStrConfirmSell = 15700,
               kStrConfirmCovered = 15701, kStrConfirmCaption = 15702;

// Layout moves these controls down by 20 when the extra row of qsid 32 goes in above them.
// kBelowMargin holds the same ids plus 4050 and 4006, and moves up by 20 when the margin row is
// hidden.
const int kBelowPriceLabel[] = {4057, 4007, 4077, 4063, 4066, 4016, 4009, 4056, 4059,
                                4015, 4078, 4060, 4177, 4008, 4067, 4010, 4036};
const int kBelowMargin[] = {4050, 4006, 4057, 4007, 4077, 4063, 4066, 4016, 4009, 4056,
                            4059, 4015, 4078, 4060, 4177, 4008, 4067, 4010, 4036};
// The form below the shareholder row when that row is shown.
const int kForm[] = {4192, 4013, 4049, 4040, 4014, 4070, 4061, 4062, 4050, 4006, 4057, 4007,
                     4077, 4063, 4066, 4016, 4009, 4056, 4059, 4015, 4078, 4060, 4177, 4008,
                     4067, 4065, 4017, 4064, 4068, 4018, 4069, 4010, 4036};

}  // namespace

// Kind 103 gives the 1320 request name followed by "_PC103", so the three variants keep separate
// lists in the host cache.
std::string OwnPositionsKey(int kind) { return GetReqFuncName(1320) + "_PC" + std::to_string(kind); }

CFeatureObject* CreateDlgPCWT() { return new CDlgPCWT; }

BEGIN_MESSAGE_MAP(CDlgPCWT, COrderPage)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnListRowChosen)
  ON_MESSAGE(kMsgMiniQuotePick, OnQuotePrice)
  ON_CBN_SELCHANGE(4006, OnPriceTypeChanged)
  ON_EN_CHANGE(4007, OnPriceEdited)
  ON_EN_CHANGE(4015, OnQuantityEdited)
  ON_BN_CLICKED(4009, OnTakeAll)
  ON_BN_CLICKED(4010, ResetForm)
  ON_BN_CLICKED(4036, OnOrder)
END_MESSAGE_MAP()

CDlgPCWT::CDlgPCWT() : COrderPage(kDlgChosenClose, 4036) {
  m_priceSpin = 4077, m_quantitySpin = 4078;
}

// Returns null without a port or a client. Callers put the result in a CJobHolder and test it
// before reading rows.
IJelkJob* CDlgPCWT::OwnPositions() {
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  return client ? port->GetCachedResult(client.get(), OwnPositionsKey(m_kind).c_str(), 0) : nullptr;
}

int CDlgPCWT::CodeField() const { return DataSetting(&GGQQ_DATA::qsid) == 102 ? 502 : 391; }

void CDlgPCWT::DoDataExchange(CDataExchange* pDX) {
  COrderPage::DoDataExchange(pDX);
  // Data exchange can run more than once for a dialog, but the controls may be attached just the
  // first time.
  if (m_attached) return;
  m_attached = true;
  AttachPriceColumn(pDX);
  IAddinPort* port = Port();
  m_all.AttachToDlgItem(port, this, 4009);
  m_reset.AttachToDlgItem(port, this, 4010);
  m_order.AttachToDlgItem(port, this, 4036);
  m_codeLabel.AttachToDlgItem(port, this, 4049);
}

BOOL CDlgPCWT::OnInitDialog() {
  COrderPage::OnInitDialog();
  // SetupFeature has to come first, because Layout places the buttons by m_kind. Both run before
  // the account row goes in, so the shift below starts from the settled positions.
  SetupFeature();
  Layout();
  if (DataSetting(&GGQQ_DATA::EnableSZGGQQ)) {
    MoveDlgItem(this, 4043, DlgItemRect(this, 4192));
    RECT at = DlgItemRect(this, 4013), own = DlgItemRect(this, 4000);
    MoveDlgItem(this, 4000, RECT{at.left, at.top, at.left + (own.right - own.left), at.bottom});
    ShowAccountCombo();
    // The shift is the distance between two rows, taken before anything in kForm moves. With 4192
    // at 10 and 4049 at 32 it is 22: the account row takes the first place and the form starts one
    // row lower.
    int dy = DlgItemRect(this, 4049).top - DlgItemRect(this, 4192).top;
    MoveItemsBy(kForm, dy);
  }
  FillPriceTypeCombo(&m_priceTypes, DataSetting(&GGQQ_DATA::WTFSSHORTENABLE) ? 1 : 2);
  m_priceTypes.SetCurSel(0);
  MakeHostControls();
  PlaceHostControls();
  return TRUE;
}

void CDlgPCWT::SetupFeature() {
  const char* name = Binding().entry ? Binding().entry->GetName() : "";
  UINT text = kStrBuyClose;
  COLORREF colour = RGB(255, 0, 0);
  // Any name other than the two tested here, including the empty one used without an entry, gives
  // the buy close. Covered close has direction 0 too, so m_kind is what tells those two apart.
  if (std::strcmp(name, "Option.SellPC") == 0) {
    m_kind = 103, m_direction = 1, text = kStrSellClose, colour = RGB(0, 128, 0);
  } else if (std::strcmp(name, "Option.BDPC") == 0) {
    m_kind = 105, m_direction = 0, text = kStrCoveredClose;
  } else {
    m_kind = 102, m_direction = 0;
  }
  if (IHostButton* b = m_order.Typed()) {
    b->SetText(GetResString(text));
    b->SetTextColor(colour);
  } else {
    SetItemText(4036, GetResString(text));
  }
}

void CDlgPCWT::Layout() {
  EnableDlgItem(this, 4008, false);
  // For these kinds the buttons start 25 pixels under the quantity edit: with its bottom at 200
  // they begin at 225 and keep their height. 4015, 4010 and 4036 are in both shift tables, so the
  // gap survives the moves below.
  if (m_kind == 105 || m_kind == 103) {
    RECT q = DlgItemRect(this, 4015);
    for (int id : {4010, 4036}) {
      RECT r = DlgItemRect(this, id);
      MoveDlgItem(this, id, RECT{r.left, q.bottom + 25, r.right, q.bottom + 25 + (r.bottom - r.top)});
    }
  }
  long qsid = DataSetting(&GGQQ_DATA::qsid);
  if (qsid == 1)
    for (int id : {4177, 4008, 4067}) ShowDlgItem(this, id, false);
  if (qsid == 32) {
    for (int id : {4068, 4018, 4069}) ShowDlgItem(this, id, true);
    RECT label = DlgItemRect(this, 4068);
    // The unit row is lifted to the line the price label holds now, then everything from that
    // label down makes room. The offset must be read before kBelowPriceLabel moves, since 4057 is
    // part of it.
    int dy = DlgItemRect(this, 4057).top - label.top;
    const int label68[] = {4068}, unit[] = {4018, 4069};
    MoveItemsBy(label68, dy);
    MoveItemsBy(unit, dy + 1);
    MoveItemsBy(kBelowPriceLabel, 20);
    SetItemText(4192, "合约代码:");
    if (IHostLabel* l = m_codeLabel.Typed()) l->SetTextColor(RGB(255, 0, 0));
  } else {
    for (int id : {4070, 4061, 4062}) ShowDlgItem(this, id, false);
    MoveItemsBy(kBelowMargin, -20);
  }
}

void CDlgPCWT::PlaceHostControls() { PlaceBesideQuote(5); }

void CDlgPCWT::ReadFields() {
  m_quantity = ItemText(4015);
  m_maxClose = ItemText(4016);
  m_price = ItemText(4007);
  m_name = ItemText(4014);
  m_tradingCode = ItemText(4013);
  m_code = ItemText(4040);
  m_amount = ItemText(4008);
  m_unitMargin = ItemText(4061);
  m_unit = ItemText(4018);
}

void CDlgPCWT::WriteFields() {
  SetItemText(4013, m_tradingCode);
  SetItemText(4040, m_code);
  SetItemText(4014, m_name);
  SetItemText(4016, m_maxClose);
  SetItemText(4061, m_unitMargin);
  SetItemText(4018, m_unit);
  SetItemText(4007, m_price);
  SetItemText(4015, m_quantity);
  SetItemText(4008, m_amount);
}

// Empties the nine form strings and returns to three decimals. m_kindValue, m_underlying and
// m_reference stay, as they describe the chosen position and have no control.
void CDlgPCWT::ResetForm() {
  m_quantity.clear(), m_maxClose.clear(), m_price.clear(), m_name.clear();
  m_tradingCode.clear(), m_code.clear(), m_amount.clear(), m_unitMargin.clear(), m_unit.clear();
  m_priceFormat = "%.3f";
  m_priceDecimals = 3;
  WriteFields();
  ClearQuote();
}

// ---- Requests ----------------------------------------------------------------------------

void CDlgPCWT::RequestPositions() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetFieldInt(113, 2);
  // A covered close sends no direction; field 1217 marks it instead.
  if (m_kind != 105) job->SetFieldInt(130, m_direction);
  job->SetField(1217, Field1217(), 0);
  Submit(job, client, 1320, 1320);
}

void CDlgPCWT::RequestContractData() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetFieldInt(234, std::atoi(m_kindValue.c_str()));
  job->SetField(510, m_tradingCode.c_str(), 0);
  job->SetField(391, m_code.c_str(), 0);
  job->SetField(140, m_underlying.c_str(), 0);
  job->SetField(1227, m_reference.c_str(), 0);
  job->SetFieldInt(166, SelectedPriceType());
  job->SetFieldInt(113, 2);
  if (m_kind != 105) job->SetFieldInt(130, m_direction);
  job->SetField(1217, Field1217(), 0);
  AddAccountFields(job);
  Submit(job, client, 1300, 1300);
}

void CDlgPCWT::Requote() {
  // The controls give the trading code, and the page's own list supplies the other contract fields
  // by that code. If no row matches, those fields go out empty.
  ReadFields();
  std::string underlying, kindValue, code;
  if (CJobHolder cached{OwnPositions()}) {
    cached->MoveFirst();
    while (cached->NextRow(0)) {
      if (JobField(cached.get(), 510, 64) != m_tradingCode) continue;
      underlying = JobField(cached.get(), 140, 32);
      kindValue = JobField(cached.get(), 333, 32);
      code = JobField(cached.get(), CodeField(), 32);
      break;
    }
  }
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetFieldInt(166, SelectedPriceType());
  job->SetField(234, kindValue.c_str(), 0);
  job->SetField(510, m_tradingCode.c_str(), 0);
  job->SetField(140, underlying.c_str(), 0);
  job->SetField(391, code.c_str(), 0);
  job->SetField(145, m_price.c_str(), 0);
  job->SetFieldInt(113, 2);
  if (m_kind != 105) job->SetFieldInt(130, m_direction);
  if (m_kind == 102) job->SetField(1217, "2", 0);
  if (m_kind == 105) job->SetField(1217, "1", 0);
  AddAccountFields(job);
  SubmitQuiet(job, client, 1300, kTagRequote);   // the re-quote leaves the page ready
}

void CDlgPCWT::SendOrder() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  int priceType = SelectedPriceType();
  job->SetFieldInt(166, priceType);
  job->SetField(145, m_price.c_str(), 0);
  // For types other than 0 and 1 the price edit holds the market text, so the fixed "1.00"
  // replaces it in the request.
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  job->SetField(391, m_code.c_str(), 0);
  job->SetField(144, m_quantity.c_str(), 0);
  job->SetField(113, "2", 0);
  job->SetField(130, m_kind == 103 ? "1" : "0", 0);
  job->SetField(1217, m_kind == 105 ? "1" : "", 0);
  AddAccountFields(job);
  Submit(job, client, 1294, kTagOrder);
}

bool CDlgPCWT::TakeHandedOver() {
  IAddinPort* port = Port();
  IFeatureParam* param = port ? port->GetFeatureParam() : nullptr;
  if (!param || std::strcmp(param->GetName(), "JUMPPC") != 0) return false;
  // Copies a field as a string of at most n bytes and turns a null into an empty string: a 40-byte
  // field 510 is kept as its first 31 bytes.
  auto cut = [&](int id, size_t n) {
    const char* t = param->GetField(id);
    std::string s = t ? t : "";
    if (s.size() > n) s.resize(n);
    return s;
  };
  m_kindValue = cut(333, 31);
  m_tradingCode = cut(510, 31);
  m_code = cut(CodeField(), 31);
  m_underlying = cut(140, 31);
  m_reference = cut(1227, 127);
  // Cleared once the values are copied, so that the next refresh does not take the same position
  // again.
  param->Clear();
  RequestContractData();
  return true;
}

// ---- The form ----------------------------------------------------------------------------

void CDlgPCWT::OnPriceTypeChanged() {
  ReadFields();
  int sel = m_priceTypes.GetCurSel();
  // The first two entries of the list take a typed price; for the others the price edit and its
  // spin button are switched off.
  bool limit = sel >= 0 && sel < 2;
  EnableDlgItem(this, 4007, limit);
  EnableDlgItem(this, 4077, limit);
  // A limit type starts with an empty price, which the answer to the re-quote fills in; without a
  // chosen contract it stays empty.
  m_price = limit ? std::string() : std::string(GetResString(kStrMarket));
  SetItemText(4007, m_price);
  if (DataSetting(&GGQQ_DATA::qsid) == 32)
    for (int id : {4177, 4008, 4067}) ShowDlgItem(this, id, limit);
  if (!m_tradingCode.empty()) Requote();
}

void CDlgPCWT::UpdateAmount() {
  ReadFields();
  m_amount = Amount(m_unit, m_quantity, m_price, m_priceFormat);
  SetItemText(4008, m_amount);
}

void CDlgPCWT::OnTakeAll() { TakeWholeMaximum(ItemText(4016)); }

void CDlgPCWT::OnOrder() {
  ReadFields();
  int sel = m_priceTypes.GetCurSel();
  int priceType = SelectedPriceType();
  char typeText[128] = {};
  if (sel >= 0) m_priceTypes.GetLBText(sel, typeText);
  // The checks run in the order contract, price, quantity, and the first failure ends the attempt.
  // An empty price is refused just for price types 0 and 1.
  if (m_tradingCode.empty()) {
    Box(GetResString(kStrPickCode), MB_ICONINFORMATION);
    return;
  }
  if (m_price.empty() && (priceType == 0 || priceType == 1)) {
    Box(GetResString(kStrEnterPrice), MB_ICONINFORMATION);
    FocusDlgItem(this, 4007);
    return;
  }
  if (m_quantity.empty()) {
    Box(GetResString(kStrEnterQuantity), MB_ICONINFORMATION);
    FocusDlgItem(this, 4015);
    return;
  }
  UINT format = m_kind == 105 ? kStrConfirmCovered : m_kind == 103 ? kStrConfirmSell : kStrConfirmBuy;
  // The low part 0x41 asks for OK and Cancel with the information icon. The high bit differs by
  // kind and tells the host's confirm box which operation it shows.
  UINT style = m_kind == 105 ? 0x00400041 : m_kind == 103 ? 0x00200041 : 0x00100041;
  std::string text = FillFormat(GetResString(format), {m_tradingCode, m_code, m_name,
                                                       ShownTextToGb(typeText), m_price, m_quantity});
  IJelkGUIUtility* gui = Binding().gui;
  // Without the host's GUI object the order counts as refused, so nothing is sent unconfirmed.
  if (!gui || gui->ConfirmBox(text.c_str(), GetResString(kStrConfirmCaption), style, m_hWnd, 1, 0) != 1) {
    FocusDlgItem(this, 4015);
    return;
  }
  SendOrder();
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgPCWT::OnAnswer(WPARAM handle, LPARAM tag) {
  IAddinPort* port = Port();
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  // The low 16 bits of the job's tag carry the function number; the tag parameter tells requests
  // of the same function apart.
  int function = job->GetTag() & 0xFFFF;
  // Handled before EndWait, because the re-quote was sent without a wait and must not end that of
  // another request.
  if (function == 1300 && tag == kTagRequote) {
    if (job->HasError()) return -1;
    OnRequote(job.get());
    return 0;
  }
  if (function != 1294 && function != 1300 && function != 1320) return 0;
  m_feature.EndWait();
  if (function == 1320) {
    if (job->HasError()) {
      // An error answer never replaces the positions cached before.
      SendToList(kMsgListOption, 1, 1);
      SendToList(kMsgListShowJob, (WPARAM)job.get(), 0);
      return -1;
    }
    // Stored under the key of this kind, where OnListRowChosen and Requote look the rows up later.
    port->SetCachedResult(OwnPositionsKey(m_kind).c_str(), job.get(), 0);
    SendToList(kMsgListOption, 16, 1);
    SendToList(kMsgListShowJob, (WPARAM)job.get(), 0);
    return 0;
  }
  if (job->HasError()) {
    Box(job->GetErrorText(), MB_ICONQUESTION);
    return -1;
  }
  if (function == 1294) {
    ShowOrderAnswer(job.get());
    ResetForm();
    return 0;
  }
  OnContractData(job.get());
  return 0;
}

void CDlgPCWT::OnRequote(IJelkJob* job) {
  // Takes in what the user has typed meanwhile, since WriteFields below writes all the members
  // back. Just the maximum and the price are replaced.
  ReadFields();
  job->MoveFirst();
  job->NextRow(0);
  // Field 201 lists the maxima and NthMaximum picks the one of this kind: the second for 103, the
  // fourth for 102, the sixth for 105.
  m_maxClose = KindMaximum(JobField(job, 201), NthMaximum());
  m_price = m_priceTypes.GetCurSel() >= 2 ? std::string(GetResString(kStrMarket))
                                          : PriceToStr(std::atof(JobField(job, 145).c_str()), m_priceDecimals);
  WriteFields();
}

void CDlgPCWT::OnContractData(IJelkJob* job) {
  ReadFields();
  job->MoveFirst();
  job->NextRow(0);
  m_tradingCode = JobField(job, 510);
  m_name = JobField(job, 511);
  double tick = std::atof(JobField(job, 226).c_str());
  // The tick comes before the price, which is formatted with m_priceDecimals below. Any other tick
  // leaves the decimals as they are.
  if (IsSameDouble(tick, 0.001) || IsSameDouble(tick, 0.0001)) ApplyPriceTick(tick);
  m_price = m_priceTypes.GetCurSel() >= 2 ? std::string(GetResString(kStrMarket))
                                          : PriceToStr(std::atof(JobField(job, 145).c_str()), m_priceDecimals);
  m_maxClose = KindMaximum(JobField(job, 201), NthMaximum());
  SwitchToAnswerMarket(job);
  m_code = JobField(job, 391);
  ShowInQuote(m_code);
  m_unit = JobField(job, 542);
  m_unitMargin = JobField(job, 541);
  // The quantity belonged to the contract shown before. WriteFields must then run ahead of
  // UpdateAmount, which reads the controls again.
  m_quantity.clear();
  WriteFields();
  UpdateAmount();
  FocusDlgItem(this, DataSetting(&GGQQ_DATA::qsid) == 49 ? 4006 : 4015);
}

LRESULT CDlgPCWT::OnListRowChosen(WPARAM, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  // The text starts with the row number and a comma: "3," means row 3, as atoi stops at the comma.
  // Text without a comma is turned down before anything is cleared.
  if (!row || !std::strchr(row, ',')) return -1;
  ClearQuote();
  m_underlying.clear(), m_kindValue.clear(), m_tradingCode.clear(), m_code.clear(), m_reference.clear();
  if (CJobHolder cached{OwnPositions()}) {
    cached->MoveFirst();
    cached->SeekRow(std::atoi(row));
    m_underlying = JobField(cached.get(), 140, 32);
    m_kindValue = JobField(cached.get(), 333, 32);
    m_tradingCode = JobField(cached.get(), 510, 32);
    m_code = JobField(cached.get(), CodeField(), 32);
    m_reference = JobField(cached.get(), 1227, 129);
    // The market and its account are switched before the contract request, which adds the account
    // fields.
    if (DataSetting(&GGQQ_DATA::EnableSZGGQQ))
      SwitchOrderMarketSimple(this, RowMarketKey(cached.get(), m_underlying), &m_marketKey, &m_priceTypes,
                              &m_gddmCombo);
  }
  RequestContractData();
  return 0;
}

// ---- Refresh -----------------------------------------------------------------------------

LRESULT CDlgPCWT::OnRefresh(WPARAM, LPARAM) {
  // The handed-over position's request goes first; its answer fills the emptied form.
  bool taken = TakeHandedOver();
  ResetForm();
  RequestPositions();
  return taken ? 1 : 0;
}

// Renews the position list and leaves the form as it is.
void CDlgPCWT::Reload() { RequestPositions(); }
