// The open page that starts from the underlying.
#include "addin/pages/dlgkcwt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {

// Runs the open-order form that leads from an underlying code to a contract and then to an order.
// Typing, picking or clicking a list row sends request 1322 for the underlying's contracts;
// choosing one sends 1300, whose answer fills the form, and OnOrder checks, confirms and sends
// 1294. Answers come back later as messages and OnAnswer shares them out by function number and
// tag. The contract lists 1296 and 1320 are kept in the host's cache, where the handlers look rows
// up again. While m_writing is above zero, the change handlers that test it ignore text the page
// writes itself.
constexpr UINT kStrHint = 15077, kStrNoHandle = 15078, kStrConfirmBuy = 15319,
               kStrConfirmSell = 15320, kStrConfirmBuyNote = 15324, kStrConfirmSellNote = 15325,
               kStrConfirmBuyTwo = 15331, kStrConfirmBuyPut = 15332, kStrBuyOpen = 15651,
               kStrSellOpen = 15652, kStrFarOut = 15656, kStrEnterCode = 15659,
               kStrFullCode = 15660, kStrEnterPrice = 15661, kStrEnterQuantity = 15662,
               kStrOpenRisk = 15663, kStrRiskCaption = 15664, kStrConfirmCaption = 15665,
               kStrMarket = 15670;

// The rows below the margin row (moved up on the buy page).
const int kBelowMargin[] = {4050, 4006, 4065, 4068, 4063, 4057, 4007, 4077, 4062, 4069,
                            4017, 4009, 4056, 4059, 4015, 4078, 4060, 4010, 4011};
// The rows below the funds row (moved down where the unit row is shown).
const int kBelowFunds[] = {4065, 4068, 4063, 4057, 4007, 4077, 4062, 4069,
                           4017, 4009, 4056, 4059, 4015, 4078, 4060};
// The form below the shareholder row when that row is shown.
const int kForm[] = {4044, 4001, 4012, 4126, 4045, 4002, 4046, 4003, 4047, 4004, 4005, 4192,
                     4091, 4013, 4049, 4019, 4014, 4070, 4061, 4064, 4050, 4006, 4065, 4068,
                     4063, 4057, 4007, 4077, 4062, 4069, 4017, 4009, 4056, 4059, 4015, 4078,
                     4060, 4010, 4011, 4177, 4008, 4066, 4067, 4018, 4071, 4279};
// MoveItemsBy shifts just the ids it is given, so a control added to the form but not to this
// table would stay behind when the shareholder row pushes the rest down. The count has to change
// together with the table.
static_assert(sizeof kForm / sizeof kForm[0] == 46, "the form's 46 controls");

// Decides in SetupMode whether the unit and amount rows are laid out at all, and in
// OnPriceTypeChanged whether the amount row follows the price type. Both must use the same test,
// or controls that were never placed would appear.
bool AmountShown() {
  long qsid = DataSetting(&GGQQ_DATA::qsid);
  return qsid == 32 || qsid == 7;
}

}  // namespace

CFeatureObject* CreateDlgKCWT() { return new CDlgKCWT; }

// Edit controls send EN_CHANGE for text set by the program as well as for typing. A handler added
// here for a control that WriteFields or ClearContract writes therefore needs the m_writing test
// if it clears fields or sends requests.
BEGIN_MESSAGE_MAP(CDlgKCWT, COrderPage)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnListRowChosen)
  ON_MESSAGE(kMsgMiniQuotePick, OnQuotePrice)
  ON_EN_CHANGE(4001, OnUnderlyingChange)
  ON_EN_CHANGE(4019, OnContractCodeChange)
  ON_EN_CHANGE(4007, OnPriceEdited)
  ON_EN_CHANGE(4015, OnQuantityEdited)
  ON_EN_KILLFOCUS(4015, QueryPutReminder)
  ON_CBN_EDITCHANGE(4126, OnUnderlyingComboEdit)
  ON_CBN_SELCHANGE(4126, OnUnderlyingComboChosen)
  ON_CBN_SETFOCUS(4126, OnUnderlyingComboFocus)
  ON_CBN_SELCHANGE(4002, OnFilterChosen)
  ON_CBN_SELCHANGE(4003, OnFilterChosen)
  ON_CBN_SELCHANGE(4091, OnTradingCodeChosen)
  ON_CBN_SELCHANGE(4006, OnPriceTypeChanged)
  ON_CBN_SELCHANGE(4000, OnAccountChosen)
  ON_BN_CLICKED(4004, OnCallChosen)
  ON_BN_CLICKED(4005, OnPutChosen)
  ON_BN_CLICKED(4009, OnTakeAll)
  ON_BN_CLICKED(4010, ClearAll)
  ON_BN_CLICKED(4011, OnOrder)
END_MESSAGE_MAP()

CDlgKCWT::CDlgKCWT() : COrderPage(kDlgUnderlyingOpen, 4011) {
  m_priceSpin = 4077, m_quantitySpin = 4078;
}

void CDlgKCWT::DoDataExchange(CDataExchange* pDX) {
  COrderPage::DoDataExchange(pDX);
  // MFC calls DoDataExchange on every UpdateData, so the flag limits the attaching below to the
  // first call.
  if (m_attached) return;
  m_attached = true;
  AttachPriceColumn(pDX);
  DDX_Control(pDX, 4001, m_underlyingEdit);
  DDX_Control(pDX, 4019, m_contractEdit);
  DDX_Control(pDX, 4002, m_months);
  DDX_Control(pDX, 4003, m_strikes);
  DDX_Control(pDX, 4091, m_tradingCodes);
  DDX_Control(pDX, 4126, m_underlyingCombo);
  IAddinPort* port = Port();
  m_all.AttachToDlgItem(port, this, 4009);
  m_reset.AttachToDlgItem(port, this, 4010);
  m_order.AttachToDlgItem(port, this, 4011);
  m_radioCall.AttachToDlgItem(port, this, 4004);
  m_radioPut.AttachToDlgItem(port, this, 4005);
  m_codeLabel.AttachToDlgItem(port, this, 4049);
  m_warning.AttachToDlgItem(port, this, 4279);
}

// ---- Set-up and layout -------------------------------------------------------------------

BOOL CDlgKCWT::OnInitDialog() {
  COrderPage::OnInitDialog();
  // An underlying code has six characters, the length at which ContinueUnderlyingChange sends its
  // query. The limit holds for typing; text set by the program is not cut.
  m_underlyingEdit.LimitText(6);
  m_underlyingCombo.LimitText(6);
  SetupMode();
  FillPriceTypeCombo(&m_priceTypes, DataSetting(&GGQQ_DATA::WTFSSHORTENABLE) ? 1 : 2);
  m_priceTypes.SetCurSel(0);
  CheckDlgButton(4004, BST_CHECKED);
  MakeHostControls();
  PlaceHostControls();
  return TRUE;
}

// Fixes the direction from the name of the feature entry and then arranges the controls.
// "Option.SellKC" gives kind 101 and direction 1; another name, or no entry at all, gives the buy
// page with 100 and 0. The layout steps read the current rectangles and build on each other's
// results, so their order matters.
void CDlgKCWT::SetupMode() {
  const char* name = Binding().entry ? Binding().entry->GetName() : "";
  bool sell = std::strcmp(name, "Option.SellKC") == 0;
  m_openKind = sell ? 101 : 100;
  m_direction = sell ? 1 : 0;
  long qsid = DataSetting(&GGQQ_DATA::qsid);
  // m_listFunction names the list shown beside the form. OnListRowChosen seeks its row in the
  // cached answer of this same function, so the two must agree.
  m_listFunction = qsid == 16 ? 1320 : 1296;
  if (qsid == 102) SetItemText(4044, "标的代码:");
  if (qsid == 32) {
    SetItemText(4192, "合约代码:");
    SetItemText(4045, "  行权日:");
    if (IHostLabel* l = m_codeLabel.Typed()) l->SetTextColor(255);
    // The trading code text takes the place of the combo, which is hidden but still filled and
    // read by the selection code.
    MoveDlgItem(this, 4013, DlgItemRect(this, 4091));
    ShowDlgItem(this, 4091, false);
    ShowDlgItem(this, 4013, true);
  }
  if (qsid == 12) {
    RECT r = DlgItemRect(this, 4001), own = DlgItemRect(this, 4126);
    // The combo takes over the edit's left, right and top, one pixel higher, but keeps its own
    // height. From here on ReadFields and OnOrder find 4126 visible and use it in place of 4001.
    MoveDlgItem(this, 4126, RECT{r.left, r.top - 1, r.right, r.top - 1 + (own.bottom - own.top)});
    ShowDlgItem(this, 4126, true);
    ShowDlgItem(this, 4001, false);
  }
  if (IHostButton* b = m_order.Typed()) {
    b->SetText(GetResString(sell ? kStrSellOpen : kStrBuyOpen));
    b->SetTextColor(sell ? 0x8000 : 255);
  } else {
    SetItemText(4011, GetResString(sell ? kStrSellOpen : kStrBuyOpen));
  }
  // The margin row has no use on the buy page, so it is hidden and the rows below close the gap.
  if (!sell) {
    for (int id : {4070, 4061, 4064}) ShowDlgItem(this, id, false);
    MoveItemsBy(kBelowMargin, -kMarginRowHeight);
  }
  if (AmountShown()) {
    // These rectangles are taken before anything moves: the unit row goes to where the funds row
    // stands now, and the funds row then goes down with the others.
    RECT funds = DlgItemRect(this, 4065), fundsText = DlgItemRect(this, 4068), yuan = DlgItemRect(this, 4063);
    // Puts a control dy pixels below the top of a given row and leaves its left edge and size
    // alone. With row.top 200, dy 1 and the control's top at 150, the offset is 200 + 1 - 150 = 51
    // and the new top is 201.
    auto at = [&](int id, const RECT& row, int dy) {
      RECT r = DlgItemRect(this, id);
      ::OffsetRect(&r, 0, row.top + dy - r.top);
      MoveDlgItem(this, id, r);
      ShowDlgItem(this, id, true);
    };
    at(4067, funds, 0);
    at(4018, fundsText, 1);
    at(4071, yuan, 0);
    MoveItemsBy(kBelowFunds, 20);
    // Read after the move by 20, so the amount row lands 20 below the quantity row's new place.
    // Taken earlier, it would land on the quantity row itself.
    RECT quantityLabel = DlgItemRect(this, 4059);
    at(4177, quantityLabel, 20);
    at(4008, quantityLabel, 20);
    at(4066, quantityLabel, 21);
    const int buttons[] = {4010, 4011};
    // The two buttons are not in kBelowFunds, so they make up both new rows in one step: 20 for
    // the unit row and 20 for the amount row.
    MoveItemsBy(buttons, 40);
  }
  // The amount is worked out by UpdateAmount and is not meant for typing.
  EnableDlgItem(this, 4008, false);
  RECT order = DlgItemRect(this, 4011), label = DlgItemRect(this, 4279);
  int height = label.bottom - label.top, width = label.right - label.left;
  // The label starts at the top of the order button. For qsid 32 it stays there hidden, and
  // ShowWarningLabel pushes the buttons down by its height when it is needed.
  label = RECT{label.left, order.top, label.left + width, order.top + height};
  MoveDlgItem(this, 4279, label);
  if (IHostLabel* l = m_warning.Typed()) l->SetTextColor(255);
  if (qsid != 32) {
    RECT reset = DlgItemRect(this, 4010);
    // Elsewhere the label is shown all the time, below the reset button and ten times its own
    // height. With a height of 12 and reset.bottom at 300 it runs from 305 to 425.
    label = RECT{label.left, reset.bottom + 5, label.right, reset.bottom + 5 + 10 * height};
    if (DataSetting(&GGQQ_DATA::BKCWTTXWBP)) {
      RECT g = DlgItemRect(this, 4035);
      label = RECT{g.left, g.bottom + 2, g.right, g.bottom + 2 + 10 * height};
    }
    MoveDlgItem(this, 4279, label);
    ShowDlgItem(this, 4279, true);
  } else {
    ShowDlgItem(this, 4279, false);
  }
  // This comes last because it shifts the finished layout. The shareholder row first copies the
  // places of the underlying's label and edit, and then the whole form moves down by one row
  // pitch, measured as the distance between 4044 and 4045. Moving the form first would put the new
  // row on top of it.
  if (DataSetting(&GGQQ_DATA::EnableSZGGQQ)) {
    MoveDlgItem(this, 4043, DlgItemRect(this, 4044));
    RECT code = DlgItemRect(this, 4001), own = DlgItemRect(this, 4000);
    MoveDlgItem(this, 4000, RECT{code.left, code.top, code.left + (own.right - own.left),
                                 code.top + (own.bottom - own.top)});
    int dy = DlgItemRect(this, 4045).top - DlgItemRect(this, 4044).top;
    MoveItemsBy(kForm, dy);
    ShowAccountCombo();
  }
}

void CDlgKCWT::ShowWarningLabel(bool show) {
  // The buttons are moved by a relative distance, so a repeated call with the same state must do
  // nothing. With a label 14 high, showing moves them by 14 and hiding by -14; two shows in a row
  // would otherwise leave them 14 too low.
  if (show == m_warningShown) return;
  RECT label = DlgItemRect(this, 4279);
  const int buttons[] = {4010, 4011};
  MoveItemsBy(buttons, show ? label.bottom - label.top : label.top - label.bottom);
  InvalidateDlgItem(this, 4010);
  InvalidateDlgItem(this, 4011);
  ShowDlgItem(this, 4279, show);
  m_warningShown = show;
}

void CDlgKCWT::SetWarning(const std::string& text) {
  if (IHostLabel* l = m_warning.Typed()) l->SetText(text.c_str());
  else SetItemText(4279, text);
}

BOOL CDlgKCWT::PageKey(WPARAM key, HWND f) { return SelectionPanelKey(key, f); }

void CDlgKCWT::ReadFields() {
  // The underlying can stand in the combo or in the edit, depending on the layout, and is taken
  // from the one on screen.
  m_underlying = DlgItemVisible(this, 4126) ? ItemText(4126) : ItemText(4001);
  m_price = ItemText(4007);
  m_quantity = ItemText(4015);
  m_code = ItemText(4019);
}

void CDlgKCWT::WriteFields() {
  // A counter and not a flag, so that guarded sections may nest. Without it, writing a
  // six-character underlying to 4001 would run OnUnderlyingChange, which clears the contract being
  // written and queries again.
  ++m_writing;
  SetItemText(4001, m_underlying);
  SetItemText(4012, m_underlyingName);
  SetItemText(4013, m_tradingCode);
  SetItemText(4014, m_name);
  SetItemText(4061, m_margin);
  SetItemText(4068, m_funds);
  SetItemText(4007, m_price);
  SetItemText(4017, m_maxOpen);
  SetItemText(4015, m_quantity);
  SetItemText(4008, m_amount);
  SetItemText(4018, m_unit);
  --m_writing;
  // Last and heard: a new contract code is looked up once more as if typed.
  SetItemText(4019, m_code);
}

// ---- Clearing ----------------------------------------------------------------------------

void CDlgKCWT::ClearContract() {
  // Drops what belongs to one contract but keeps the underlying, its name and the month, strike
  // and trading code combos, so that another contract can be chosen at once.
  m_margin.clear(), m_price.clear(), m_quantity.clear(), m_maxOpen.clear(), m_name.clear();
  m_tradingCode.clear(), m_code.clear(), m_funds.clear(), m_amount.clear(), m_unit.clear();
  // An unguarded empty text in 4019 would reach OnContractCodeChange, which answers an empty code
  // with ClearAll and so comes back here.
  ++m_writing;
  for (int id : {4061, 4007, 4015, 4017, 4014, 4013, 4019, 4068, 4008, 4018}) SetItemText(id, "");
  --m_writing;
  SetWarning("");
  if (DataSetting(&GGQQ_DATA::qsid) == 32) ShowWarningLabel(false);
  Invalidate();
  ClearQuote();
}

// Returns the page to its starting state: no underlying, call selected, empty combos. OnAnswer
// uses it after an accepted order, OnRefresh when the page is opened, and the change handlers when
// a code is emptied.
void CDlgKCWT::ClearAll() {
  ClearContract();
  m_underlying.clear(), m_underlyingName.clear();
  m_reminder1.clear(), m_reminder2.clear();
  ++m_writing;
  SetItemText(4001, "");
  SetItemText(4012, "");
  m_underlyingCombo.SetWindowText("");
  m_lastComboText.clear();
  --m_writing;
  m_optionType = 0;
  CheckDlgButton(4004, BST_CHECKED);
  CheckDlgButton(4005, BST_UNCHECKED);
  // Three decimals apply until an order info answer brings a price tick of its own.
  m_priceDecimals = 3;
  m_priceFormat = "%.3f";
  m_tradingCodes.ResetContent();
  m_strikes.ResetContent();
  m_months.ResetContent();
}

// ---- Requests ----------------------------------------------------------------------------

void CDlgKCWT::RequestContractList(long function) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  if (DataSetting(&GGQQ_DATA::qsid) == 33 && function == 1296) job->SetField(1227, "1", 0);
  // The function number is also given as the tag. Requests that need to be told apart from the
  // ordinary one for the same function use a kTag value there.
  Submit(job, client, (int)function, (int)function);
}

// Asks for the contracts of one underlying in the page's direction. OnContracts receives the
// answer, fills the combos and caches it for OnTradingCodeChosen.
void CDlgKCWT::QueryContracts(const std::string& underlying) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(140, underlying.c_str(), 0);
  job->SetFieldInt(113, 1);
  job->SetFieldInt(130, m_direction);
  job->SetFieldInt(1217, 0);
  Submit(job, client, 1322, 1322);
}

// Asks for the details of one contract. It uses the plain tag 1300, so OnAnswer passes the result
// to OnOrderInfo, which overwrites the form and empties the quantity; RequeryMaxOpen is the way to
// refresh the maximum alone.
void CDlgKCWT::QueryOrderInfo(const std::string& code, const std::string& underlying,
                              int optionType, const std::string& extra) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(140, underlying.c_str(), 0);
  job->SetField(391, code.c_str(), 0);
  job->SetFieldInt(166, SelectedPriceType());
  job->SetFieldInt(234, optionType);
  job->SetFieldInt(113, 1);
  job->SetFieldInt(130, m_direction);
  job->SetField(1227, extra.c_str(), 0);
  AddAccountFields(job);
  Submit(job, client, 1300, 1300);
}

void CDlgKCWT::RequeryMaxOpen(const std::string& tradingCode) {
  // The price must come from the control, since the user may have changed it after the last
  // answer.
  ReadFields();
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  int priceType = SelectedPriceType();
  job->SetField(113, "1", 0);
  job->SetField(130, BuyPage() ? "0" : "1", 0);
  job->SetFieldInt(166, priceType);
  job->SetField(145, m_price.c_str(), 0);
  // For price types other than 0 and 1 the price edit can hold the market text instead of a
  // number, so the field is overwritten with a fixed figure.
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  job->SetFieldInt(234, m_optionType);
  job->SetField(510, tradingCode.c_str(), 0);
  job->SetField(140, m_underlying.c_str(), 0);
  job->SetField(391, m_code.c_str(), 0);
  AddAccountFields(job);
  // The separate tag makes OnAnswer update the maximum alone, leaving the price and quantity
  // already entered untouched.
  SubmitQuiet(job, client, 1300, kTagMaxOpen);
}

void CDlgKCWT::QueryPutReminder() {
  ReadFields();
  long qsid = DataSetting(&GGQQ_DATA::qsid);
  // The reminder is asked for on leaving the quantity edit, and just for a buy with a non-zero
  // quantity and a full eight-character code in the qsid group concerned.
  if (std::atol(m_quantity.c_str()) == 0 || m_code.size() != 8 || !IsQsidGroupB(qsid) || !BuyPage())
    return;
  GGQQ_CONTRACT c = LookUpContract(m_code, 1296);
  // An unknown contract or a call needs no such reminder; optionType 1 is a put.
  if (!c.code[0] || c.optionType != 1) return;
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  // The copy takes the field by its size and not up to a terminator. The zeroed buffer supplies
  // the end of the string, so it has to stay longer than the field.
  char underlying[8] = {};
  std::memcpy(underlying, c.underlying, sizeof c.underlying);
  job->SetField(113, "1", 0);
  job->SetField(130, "0", 0);
  job->SetField(391, m_code.c_str(), 0);
  job->SetFieldInt(166, SelectedPriceType());
  job->SetField(140, underlying, 0);
  job->SetFieldInt(234, c.optionType);
  job->SetField(144, m_quantity.c_str(), 0);
  AddAccountFields(job);
  // The answer is stored in m_reminder2, and OnOrder adds it to the confirmation text.
  SubmitQuiet(job, client, 1300, kTagPutReminder);
}

// Sends the members as they stand, without checks of its own. OnOrder has to refresh them with
// ReadFields and get the user's consent first.
void CDlgKCWT::SendOrder(int priceType) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetFieldInt(166, priceType);
  job->SetField(145, m_price.c_str(), 0);
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  job->SetField(391, m_code.c_str(), 0);
  job->SetField(144, m_quantity.c_str(), 0);
  job->SetField(113, "1", 0);
  job->SetField(130, BuyPage() ? "0" : "1", 0);
  job->SetField(1217, "", 0);
  AddAccountFields(job);
  Submit(job, client, 1294, kTagOrder);
}

// ---- The selection panel -----------------------------------------------------------------

void CDlgKCWT::OnUnderlyingChange() {
  if (m_writing) return;
  OnNumberEditChange(this, &m_underlyingEdit, 1, -1);
  // Read after OnNumberEditChange has dealt with the input, so that the member matches what the
  // edit now shows.
  m_underlying = ItemText(4001);
  ContinueUnderlyingChange();
}

// Shared by the edit and the combo, and driven by the length of the text. For a six-digit code
// nothing happens at lengths 1 to 4; at 5 the list is shown again; at 6 the contract is cleared,
// the list is filtered by the code and the contracts are queried. An empty text clears the page
// and shows the list.
void CDlgKCWT::ContinueUnderlyingChange() {
  if (m_underlying.empty()) ClearAll();
  size_t n = m_underlying.size();
  if (n == 0 || n == 5 || n == 6) {
    if (n == 6) ClearContract();
    // After a click in the list, the list is left as it is, so that the clicked row does not
    // vanish under a new filter. The flag serves for one change.
    if (m_rowChosen) m_rowChosen = false;
    else ShowListForUnderlying();
  }
  if (n == 6) {
    m_codeTyped = false;
    QueryContracts(m_underlying);
  }
}

void CDlgKCWT::OnUnderlyingComboEdit() {
  if (m_writing) return;
  char shown[64] = {};
  m_underlyingCombo.GetWindowText(shown, sizeof shown);
  std::string text = ShownTextToGb(shown);
  // Refused characters put back the last accepted text, which is why m_lastComboText is updated
  // further down, after the check.
  if (!CheckInputChars(text.c_str(), 1, -1)) {
    ++m_writing;
    m_underlyingCombo.SetWindowText(QelGbToDisplay(m_lastComboText.c_str()).c_str());
    --m_writing;
    return;
  }
  m_lastComboText = text;
  m_underlying = text;
  ++m_writing;
  // The hidden edit is kept equal to the combo, because OnUnderlyingChange reads the underlying
  // from 4001.
  SetItemText(4001, text);
  --m_writing;
  ContinueUnderlyingChange();
}

void CDlgKCWT::OnUnderlyingComboChosen() {
  int sel = m_underlyingCombo.GetCurSel();
  if (sel < 0) return;
  char shown[64] = {};
  // At CBN_SELCHANGE the combo's edit part still shows the old text, so the choice is read from
  // the list entry.
  m_underlyingCombo.GetLBText(sel, shown);
  std::string text = ShownTextToGb(shown);
  if (text.empty()) return;
  m_underlying = m_lastComboText = text;
  ++m_writing;
  SetItemText(4001, text);
  --m_writing;
  ClearContract();
  ShowListForUnderlying();
  m_codeTyped = false;
  QueryContracts(text);
}

void CDlgKCWT::OnUnderlyingComboFocus() {
  // The list is filled on the first focus that finds a cached contract list and is kept after
  // that. Until 1296 has been answered the combo stays empty and the next focus tries again.
  if (m_underlyingCombo.GetCount() > 0) return;
  CJobHolder cached(CachedAnswer(1296));
  if (!cached) return;
  std::set<std::string> seen;
  cached->MoveFirst();
  while (cached->NextRow(0)) {
    std::string u = JobField(cached.get(), 140, 32);
    // The contract list has a row per contract, so an underlying comes up many times; the set lets
    // it in once.
    if (!u.empty() && seen.insert(u).second) m_underlyingCombo.AddString(QelGbToDisplay(u.c_str()).c_str());
  }
  m_underlyingCombo.SetCurSel(-1);
}

// Shows the cached list again, filtered when the underlying is complete. It does nothing where the
// page shows list 1320.
void CDlgKCWT::ShowListForUnderlying() {
  if (m_listFunction != 1296) return;
  CJobHolder cached(CachedAnswer(1296));
  if (cached && m_underlying.size() == 6) {
    int field = DataSetting(&GGQQ_DATA::qsid) == 102 ? 262 : 140;
    // The text is a temporary that ends with this statement, so the list has to be done with it
    // when SendToList returns.
    SendToList(kMsgListFilterField, field, (LPARAM)m_underlying.substr(0, 15).c_str());
  }
  SendToList(kMsgListOption, 16, 1);
  SendToList(kMsgListShowJob, (WPARAM)cached.get(), 0);
}

void CDlgKCWT::OnCallChosen() {
  m_optionType = 0;
  RebuildTradingCodes();
}

void CDlgKCWT::OnPutChosen() {
  m_optionType = 1;
  RebuildTradingCodes();
}

void CDlgKCWT::OnFilterChosen() {
  if (!m_writing) RebuildTradingCodes();
}

// Narrows the trading codes to the chosen underlying, month, strike and type. A single result is
// selected and loaded at once; none or several clear the contract and leave the choice to the
// user.
void CDlgKCWT::RebuildTradingCodes() {
  std::string filter = CollectTradingCodes(&m_tradingCodes, m_underlying, SelectedComboText(4002),
                                           SelectedComboText(4003), m_optionType, false);
  long qsid = DataSetting(&GGQQ_DATA::qsid);
  // For these two qsid values the contract list beside the form follows the same filter.
  if (qsid == 32 || qsid == 24) {
    if (CJobHolder shown{CachedAnswer(1296)}) {
      SendToList(kMsgListFilter, 0, (LPARAM)filter.c_str());
      SendToList(kMsgListOption, 16, 1);
      SendToList(kMsgListShowJob, (WPARAM)shown.get(), 0);
    }
  }
  if (m_tradingCodes.GetCount() == 1) {
    m_tradingCodes.SetCurSel(0);
    OnTradingCodeChosen();
  } else {
    ClearContract();
  }
  FocusDlgItem(this, 4003);
}

void CDlgKCWT::OnTradingCodeChosen() {
  if (m_writing) return;
  ClearQuote();
  std::string chosen = SelectedComboText(4091), code, extra;
  int type = m_optionType;
  if (CJobHolder cached{CachedAnswer(1322)}) {
    // The combo holds the trading code alone, so the contract code, the type and field 1227 are
    // looked up in the cached 1322 answer.
    cached->MoveFirst();
    while (cached->NextRow(0)) {
      if (JobField(cached.get(), 510, 64) != chosen) continue;
      // After a click in the list the contract code must fit too, so that of several rows with the
      // same trading code the clicked one is taken. The flag is dropped once it has been found.
      if (m_match && !SameCode(JobField(cached.get(), 391, 32), m_pendingCode)) continue;
      m_match = false;
      code = JobField(cached.get(), 391, 32);
      type = std::atoi(JobField(cached.get(), 333, 8).c_str());
      extra = JobField(cached.get(), 1227, 129);
      break;
    }
  }
  QueryOrderInfo(code, m_underlying, type, extra);
}

// Handles a contract code entered directly. An empty code clears the page, a partial one waits,
// and eight characters load the contract without going through the underlying.
void CDlgKCWT::OnContractCodeChange() {
  if (m_writing) return;
  OnNumberEditChange(this, &m_contractEdit, 3, -1);
  std::string code = ItemText(4019);
  if (code.empty()) {
    ClearAll();
    ShowListForUnderlying();
    return;
  }
  if (code.size() != 8) return;
  // Tells OnOrderInfo that the trading code combo was not filled for this contract and has to be
  // set from the answer.
  m_codeTyped = true;
  GGQQ_CONTRACT c = LookUpContract(code, 1296);
  char underlying[8] = {};
  std::memcpy(underlying, c.underlying, sizeof c.underlying);
  QueryOrderInfo(code, underlying, c.optionType, "");
}

// Repeats the lookup for a complete code, because the order info request carries the account
// fields.
void CDlgKCWT::OnAccountChosen() {
  if (m_gddmCombo.GetCurSel() < 0 || ItemText(4019).size() != 8) return;
  m_codeTyped = true;
  OnContractCodeChange();
}

LRESULT CDlgKCWT::OnListRowChosen(WPARAM, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  if (!row || !std::strchr(row, ',')) return 0;
  m_pendingTradingCode.clear(), m_pendingCode.clear();
  CJobHolder cached(CachedAnswer(m_listFunction));
  if (!cached) return 0;
  cached->MoveFirst();
  // The text begins with the row number in the whole list, followed by a comma: "12,..." seeks row
  // 12 of the cached answer.
  cached->SeekRow(std::atoi(row));
  std::string underlying = JobField(cached.get(), DataSetting(&GGQQ_DATA::qsid) == 102 ? 262 : 140, 32);
  m_pendingTradingCode = JobField(cached.get(), 510, 64);
  m_pendingCode = JobField(cached.get(), 391, 32);
  int key = RowMarketKey(cached.get(), underlying);
  if (DataSetting(&GGQQ_DATA::EnableSZGGQQ))
    SwitchOrderMarketSimple(this, key, &m_marketKey, &m_priceTypes, &m_gddmCombo);
  m_underlying = m_lastComboText = underlying;
  // Both controls are written silently and the change is then run once by the direct call below.
  // That call queries the contracts, and OnContracts finds the clicked one through the pending
  // codes.
  ++m_writing;
  SetItemText(4001, underlying);
  m_underlyingCombo.SetWindowText(QelGbToDisplay(underlying.c_str()).c_str());
  --m_writing;
  m_rowChosen = true;
  m_match = true;
  OnUnderlyingChange();
  m_codeTyped = false;
  return 0;
}

// ---- Price, quantity and amount ----------------------------------------------------------

void CDlgKCWT::OnPriceTypeChanged() {
  int sel = m_priceTypes.GetCurSel();
  // The first two entries take a price from the user. From index 2 on, the price edit and its spin
  // are disabled, the edit shows the market text, and the amount row is hidden where there is one.
  bool limit = sel >= 0 && sel < 2;
  EnableDlgItem(this, 4007, limit);
  EnableDlgItem(this, 4077, limit);
  ++m_writing;
  SetItemText(4007, limit ? std::string() : std::string(GetResString(kStrMarket)));
  --m_writing;
  if (AmountShown())
    for (int id : {4177, 4008, 4066}) ShowDlgItem(this, id, limit);
  if (m_tradingCodes.GetCurSel() >= 0) RequeryMaxOpen(SelectedComboText(4091));
}

void CDlgKCWT::UpdateAmount() {
  // Works from the controls and not from the members, so it must run after they have been written.
  m_price = ItemText(4007);
  m_quantity = ItemText(4015);
  m_amount = Amount(m_unit, m_quantity, m_price, m_priceFormat);
  ++m_writing;
  SetItemText(4008, m_amount);
  --m_writing;
}

void CDlgKCWT::OnTakeAll() { TakeWholeMaximum(ItemText(4017)); }

// ---- The order ---------------------------------------------------------------------------

void CDlgKCWT::OnOrder() {
  ReadFields();
  IJelkGUIUtility* gui = Binding().gui;
  if (!gui) return;
  // Returns nothing, which lets the checks below report, set the focus and leave in one statement.
  auto refuse = [&](UINT text, int focus) {
    gui->MessageBox(GetResString(text), GetResString(kStrHint), MB_ICONINFORMATION, m_hWnd, 0);
    FocusDlgItem(this, focus);
  };
  int underlyingId = DlgItemVisible(this, 4126) ? 4126 : 4001;
  if (m_underlying.empty()) return refuse(kStrEnterCode, underlyingId);
  if (m_underlying.size() < 6) return refuse(kStrFullCode, underlyingId);
  int priceType = SelectedPriceType();
  if (m_price.empty() && (priceType == 0 || priceType == 1)) return refuse(kStrEnterPrice, 4007);
  if (m_quantity.empty()) return refuse(kStrEnterQuantity, 4015);
  std::string strike = SelectedComboText(4003);
  bool two = IsQsidGroupB(DataSetting(&GGQQ_DATA::qsid)) && !m_reminder2.empty();
  if (DataSetting(&GGQQ_DATA::GGQQKCMESBOX) && !m_reminder1.empty()) {
    std::string prompt = DataSetting(&GGQQ_DATA::BDDGTZDXQENABLE)
                             ? m_reminder1
                             : FillFormat(GetResString(kStrOpenRisk), {"        ", m_reminder1});
    if (gui->ConfirmBox(prompt.c_str(), GetResString(kStrRiskCaption), 0x41, m_hWnd, 1, 0) != 1) return;
  }
  int sel = m_priceTypes.GetCurSel();
  char typeText[128] = {};
  if (sel >= 0) m_priceTypes.GetLBText(sel, typeText);
  // The values replace the placeholders by position, so this order has to match the "%s" order in
  // the format texts. The reminders are added at the end.
  std::vector<std::string> args = {m_underlying, m_underlyingName, strike, m_tradingCode, m_code,
                                   m_name, ShownTextToGb(typeText), m_price, m_quantity};
  UINT format;
  bool note = !m_reminder1.empty();
  if (BuyPage()) {
    // The format has to have a place for exactly the reminders added below. A buy with the put
    // reminder but no note takes kStrConfirmBuyPut and ten values, the last being m_reminder2.
    format = note ? (two ? kStrConfirmBuyTwo : kStrConfirmBuyNote) : (two ? kStrConfirmBuyPut : kStrConfirmBuy);
    if (note) args.push_back(m_reminder1);
    if (two) args.push_back(m_reminder2);
  } else {
    format = note ? kStrConfirmSellNote : kStrConfirmSell;
    if (note) args.push_back(m_reminder1);
  }
  std::string text = GetResString(format);
  size_t at = 0;
  for (const std::string& a : args) {   // in order; a value's own "%s" stays as it is
    at = text.find("%s", at);
    // Values left over when the text has no more placeholders are dropped.
    if (at == std::string::npos) break;
    text.replace(at, 2, a);
    at += a.size();
  }
  if (gui->ConfirmBox(text.c_str(), GetResString(kStrConfirmCaption), BuyPage() ? 0x100041 : 0x200041, m_hWnd,
                      1, 0) != 1) {
    FocusDlgItem(this, underlyingId);
    return;
  }
  SendOrder(priceType);
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgKCWT::OnAnswer(WPARAM handle, LPARAM tag) {
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  // The low 16 bits of the job's tag hold the function number; the message's own tag separates the
  // kinds of 1300 requests.
  int function = job->GetTag() & 0xFFFF;
  switch (function) {
    case 1322: OnContracts(job.get()); break;
    case 1300:
      if (tag == kTagMaxOpen) {
        // A failed requery is passed over without a message and the old maximum stays.
        if (!job->HasError()) SetItemText(4017, m_maxOpen = KindMaximum(FirstRowField(job.get(), 201), BuyPage() ? 3 : 1));
        return 0;
      }
      if (tag == kTagPutReminder) {
        if (!job->HasError()) m_reminder2 = FirstRowField(job.get(), 149);
        return 0;
      }
      OnOrderInfo(job.get());
      break;
    case 1294:
      m_feature.EndWait();
      if (job->HasError()) {
        Box(job->GetErrorText(), MB_ICONQUESTION);
        // After a refused order the form keeps its contents, so the user can correct and resend;
        // an accepted one clears it.
        return -1;
      }
      ShowOrderAnswer(job.get());
      ClearAll();
      break;
    case 1296: case 1320: OnListAnswer(job.get(), function); break;
    default: return 0;
  }
  return job->HasError() ? -1 : 0;
}

void CDlgKCWT::OnListAnswer(IJelkJob* job, int function) {
  m_feature.EndWait();
  bool b16 = DataSetting(&GGQQ_DATA::qsid) == 16;
  if (job->HasError()) {
    // An error answer never replaces a good list kept before.
    if (function == 1296 && b16) return;
    SendToList(kMsgListOption, 1, 1);
    SendToList(kMsgListShowJob, (WPARAM)job, 0);
    return;
  }
  // Cached before the early return below: for qsid 16 list 1296 is not displayed but still serves
  // the contract lookups.
  Port()->SetCachedResult(GetReqFuncName(function).c_str(), job, 0);
  if (function == 1296 && b16) return;
  SendToList(kMsgListOption, 16, 1);
  SendToList(kMsgListShowJob, (WPARAM)job, 0);
}

// Fills the three combos from an underlying's contracts. If a list row was clicked before, its
// contract is selected and loaded; otherwise the focus goes to the month combo.
void CDlgKCWT::OnContracts(IJelkJob* job) {
  ++m_writing;
  m_tradingCodes.ResetContent();
  m_months.ResetContent();
  m_strikes.ResetContent();
  --m_writing;
  m_feature.EndWait();
  if (job->HasError()) {
    Box(job->GetErrorText(), MB_ICONQUESTION);
    return;
  }
  // Must come before OnTradingCodeChosen, which searches this cached answer.
  Port()->SetCachedResult(GetReqFuncName(1322).c_str(), job, 0);
  int match = -1, index = 0;
  job->MoveFirst();
  while (job->NextRow(0)) {
    m_underlyingName = JobField(job, 141);
    AddOnce(&m_months, JobField(job, 540, 32));
    AddOnce(&m_strikes, JobField(job, 145, 32));
    std::string trading = JobField(job, 510, 64);
    // Each row is added, even a repeated trading code, because index is used as the combo position
    // below. That holds as long as the combo does not sort: a match in the third row gives index
    // 2.
    m_tradingCodes.AddString(QelGbToDisplay(trading.c_str()).c_str());
    if (!m_pendingTradingCode.empty() && SameCode(trading, m_pendingTradingCode) &&
        (!m_match || SameCode(JobField(job, 391, 32), m_pendingCode)))
      match = index;
    ++index;
  }
  ++m_writing;
  SetItemText(4012, m_underlyingName);
  --m_writing;
  if (match < 0) {
    FocusDlgItem(this, 4002);
    return;
  }
  // Forgotten once used, so that a later query for a typed underlying does not select it again.
  m_pendingTradingCode.clear();
  m_tradingCodes.SetCurSel(match);
  // SetCurSel sends no CBN_SELCHANGE, so the handler is called directly.
  OnTradingCodeChosen();
}

void CDlgKCWT::OnOrderInfo(IJelkJob* job) {
  m_feature.EndWait();
  // Reminders of the previous contract go first, even if this answer is an error, so they cannot
  // turn up in the next order's confirmation.
  m_reminder1.clear(), m_reminder2.clear();
  SetWarning("");
  if (job->HasError()) {
    Box(job->GetErrorText(), MB_ICONQUESTION);
    return;
  }
  job->MoveFirst();
  job->NextRow(0);
  std::string name = JobField(job, 141);
  if (!name.empty()) m_underlyingName = name;
  m_tradingCode = JobField(job, 510, 64);
  if (m_codeTyped) {
    ++m_writing;
    m_tradingCodes.ResetContent();
    SelectText(&m_tradingCodes, m_tradingCode);
    --m_writing;
  }
  double tick = std::atof(JobField(job, 226).c_str());
  // Done before the price is formatted, which uses m_priceDecimals. Another tick value leaves the
  // current format in place.
  if (IsSameDouble(tick, 0.001) || IsSameDouble(tick, 0.0001)) ApplyPriceTick(tick);
  m_price = m_priceTypes.GetCurSel() >= 2 ? std::string(GetResString(kStrMarket))
                                          : PriceToStr(std::atof(JobField(job, 145).c_str()), m_priceDecimals);
  SwitchToAnswerMarket(job);
  m_code = JobField(job, 391, 32);
  ShowInQuote(m_code);
  std::string underlying = JobField(job, 140, 32);
  if (!underlying.empty()) m_underlying = underlying;
  m_name = JobField(job, 511);
  std::string type = JobField(job, 234, 8);
  // A missing or different value keeps the type already chosen.
  if (type == "0") m_optionType = 0;
  else if (type == "1") m_optionType = 1;
  CheckDlgButton(4004, m_optionType == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(4005, m_optionType == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_margin = JobField(job, 541);
  std::string strike = JobField(job, 538, 32), expiry = JobField(job, 540, 32);
  ++m_writing;
  if (!strike.empty()) SelectText(&m_strikes, strike);
  if (!expiry.empty()) SelectText(&m_months, expiry);
  --m_writing;
  m_unit = JobField(job, 542);
  m_funds = JobField(job, 301);
  m_maxOpen = KindMaximum(JobField(job, 201), BuyPage() ? 3 : 1);
  std::string warning;
  if (FarOutOfMoney(std::atof(JobField(job, 949).c_str()), std::atof(strike.c_str()), m_optionType))
    warning = GetResString(kStrFarOut);
  std::string note = JobField(job, 149);
  // The far-out text is put in front of the note for one qsid group; the others get the note
  // alone.
  if (!note.empty()) m_reminder1 = IsQsidGroupA(DataSetting(&GGQQ_DATA::qsid)) ? warning + note : note;
  // Three settings govern the same reminder separately: GGQQKCMESTEXT the label here,
  // GGQQKCMESSAGE the box at the end, and GGQQKCMESBOX the risk prompt in OnOrder.
  SetWarning(DataSetting(&GGQQ_DATA::GGQQKCMESTEXT) ? m_reminder1 : std::string());
  m_quantity.clear();
  WriteFields();
  UpdateAmount();
  if (DataSetting(&GGQQ_DATA::qsid) == 32) ShowWarningLabel(!m_reminder1.empty() && DataSetting(&GGQQ_DATA::GGQQKCMESTEXT));
  FocusDlgItem(this, DataSetting(&GGQQ_DATA::qsid) == 49 ? 4006 : 4015);
  if (!m_reminder1.empty() && DataSetting(&GGQQ_DATA::GGQQKCMESSAGE))
    if (IJelkGUIUtility* gui = Binding().gui)
      gui->MessageBox(m_reminder1.c_str(), GetResString(kStrHint), MB_ICONINFORMATION, m_hWnd, 0);
}

// ---- Refresh -----------------------------------------------------------------------------

LRESULT CDlgKCWT::OnRefresh(WPARAM, LPARAM) {
  ClearAll();
  // For qsid 16 the displayed list is 1320, so the lookup list 1296 is fetched separately and only
  // when it is not cached yet.
  if (DataSetting(&GGQQ_DATA::qsid) == 16 && !CJobHolder{CachedAnswer(1296)}) RequestContractList(1296);
  RequestContractList(m_listFunction);
  return 0;
}

void CDlgKCWT::Reload() {
  // Unlike OnRefresh this keeps the entered fields, and the cached list is shown while the new one
  // is on its way.
  RequestContractList(m_listFunction);
  ShowListForUnderlying();
}
