// The close-position order page.
#include "addin/pages/dlgpc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"

namespace {

// Closes option positions in one of three modes, buy to close, sell to close or covered close,
// chosen by the name of the feature entry. A code that is typed, or set from a chosen list row,
// reaches the code edit's change handler, which at eight characters sends request 1300; its answer
// fills the price, the maximum and the trading code. The order button checks the fields, asks for
// confirmation and sends 1294. OnAnswer routes answers by the function number in the job's tag and
// caches the contract and position lists.
constexpr UINT kStrMarket = 15670;

// The six slots are code, name, side, price type, price and quantity; the argument list in OnOrder
// must keep this order.
const char kConfirmText[] =
    "请确认期权委托信息\r\n\r\n合约编码: %s %s\r\n开平标志: 平仓\r\n买卖标志: %s\r\n"
    "报价方式: %s\r\n委托价格: %s\r\n委托数量: %s";

// The order column, moved down under the shareholder row.
const int kMovedDown[] = {4040, 4019, 4207, 4045, 4192, 4050, 4006, 4057, 4007, 4161, 4231,
                          4016, 4066, 4009, 4232, 4059, 4015, 4160, 4230, 4010, 4036};

}  // namespace

CFeatureObject* CreateDlgPC() { return new CDlgPC; }

BEGIN_MESSAGE_MAP(CDlgPC, COrderPage)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnListRowChosen)
  ON_MESSAGE(kMsgMiniQuotePick, OnQuotePrice)
  ON_EN_CHANGE(4019, OnCodeChange)
  ON_CBN_SELCHANGE(4006, OnPriceTypeChanged)
  ON_EN_CHANGE(4007, OnPriceChanged)
  ON_EN_CHANGE(4015, OnQuantityChanged)
  ON_BN_CLICKED(4009, OnTakeMaximum)
  ON_BN_CLICKED(4010, ClearOrderFields)
  ON_BN_CLICKED(4036, OnOrder)
  ON_BN_CLICKED(4127, ToggleFilter)
END_MESSAGE_MAP()

CDlgPC::CDlgPC() : COrderPage(kDlgCloseOrder, 4036) {}

// MFC runs this on every data exchange, so m_attached limits attaching to the first pass. The
// page's texts travel through ReadFields and WriteFields instead.
void CDlgPC::DoDataExchange(CDataExchange* pDX) {
  COrderPage::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  AttachOrderColumn(pDX);
  IAddinPort* port = Port();
  m_order.AttachToDlgItem(port, this, 4036);
  m_reset.AttachToDlgItem(port, this, 4010);
  m_all.AttachToDlgItem(port, this, 4009);
  m_filterLabel.AttachToDlgItem(port, this, 4233);
}

BOOL CDlgPC::OnInitDialog() {
  COrderPage::OnInitDialog();
  SetupMode();
  if (DataSetting(&GGQQ_DATA::EnableSZGGQQ))
    ShowAccountRow(kMovedDown, sizeof kMovedDown / sizeof kMovedDown[0]);
  FillPriceTypeCombo(&m_priceTypes, DataSetting(&GGQQ_DATA::WTFSSHORTENABLE) ? 1 : 2);
  m_priceTypes.SetCurSel(0);
  // Matches the length OnCodeChange waits for before it queries.
  m_codeEdit.LimitText(8);
  CheckDlgButton(4127, m_filter ? BST_CHECKED : BST_UNCHECKED);
  MakeHostControls();
  PlaceHostControls();
  return TRUE;
}

// Sets the captions and the request fields that tell the modes apart. A name other than the two
// tested, or no entry at all, ends in the covered mode.
void CDlgPC::SetupMode() {
  const char* name = Binding().entry ? Binding().entry->GetName() : "";
  const char* caption;
  const char* label;
  COLORREF colour;
  if (std::strcmp(name, "Option.MRPC") == 0) {
    caption = "买入平仓", label = "仅显示义务仓", colour = RGB(255, 0, 0);
    // m_nthMaximum selects which number of answer field 201 is this mode's maximum; the two field
    // texts go into the position, contract and order requests.
    m_f130 = "0", m_f1217 = "0", m_nthMaximum = 4;
  } else if (std::strcmp(name, "Option.MCPC") == 0) {
    caption = "卖出平仓", label = "仅显示权利仓", colour = RGB(0, 128, 0);
    m_f130 = "1", m_f1217 = "0", m_nthMaximum = 2;
  } else {
    caption = "备兑平仓", label = "仅显示备兑仓", colour = RGB(255, 0, 0);
    // Covered closing is marked by field 1217 alone, so field 130 stays empty.
    m_f130 = "", m_f1217 = "1", m_nthMaximum = 6;
  }
  // Without a host button the plain dialog item gets the caption, but no colour.
  if (IHostButton* b = m_order.Typed()) {
    b->SetText(caption);
    b->SetTextColor(colour);
  } else {
    SetItemText(4036, caption);
  }
  if (IHostLabel* l = m_filterLabel.Typed()) l->SetText(label);
  else SetItemText(4233, label);
}

LRESULT CDlgPC::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The label can report a click as a command or, below, as a mouse press that reaches the page
  // inside its rectangle. The command is consumed here, while the press still goes on to the base
  // class.
  if (message == WM_COMMAND && LOWORD(wParam) == 4233) {
    ToggleFilter();
    return 0;
  }
  if (message == WM_LBUTTONDOWN) {
    // The casts keep the sign of the coordinates: 0xFFFF becomes -1, not 65535.
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    RECT label = DlgItemRect(this, 4233);
    if (::PtInRect(&label, pt)) ToggleFilter();
  }
  return COrderPage::WindowProc(message, wParam, lParam);
}

void CDlgPC::ReadFields() {
  m_code = ItemText(4019);
  m_price = ItemText(4007);
  m_quantity = ItemText(4015);
  m_maxClose = ItemText(4066);
  m_name = ItemText(4207);
  m_tradingCode = ItemText(4192);
  m_filter = IsDlgButtonChecked(4127) == BST_CHECKED ? 1 : 0;
}

void CDlgPC::WriteFields() {
  SetItemText(4007, m_price);
  SetItemText(4015, m_quantity);
  SetItemText(4066, m_maxClose);
  SetItemText(4207, m_name);
  SetItemText(4192, m_tradingCode);
  CheckDlgButton(4127, m_filter ? BST_CHECKED : BST_UNCHECKED);
  SetItemText(4019, m_code);   // last: a new code runs the contract handling
}

void CDlgPC::ClearOrderFields() {
  m_quantity.clear();
  m_price.clear();
  m_maxClose.clear();
  m_name.clear();
  m_code.clear();
  m_tradingCode.clear();
  // Back to three decimals until the next contract's tick is applied.
  m_priceDecimals = 3;
  m_priceFormat = "%.3f";
  WriteFields();
  ClearQuote();
}

void CDlgPC::ToggleFilter() {
  // The check box toggles itself; the label and a press on it toggle the flag.
  int checked = IsDlgButtonChecked(4127) == BST_CHECKED ? 1 : 0;
  // If the box was clicked, it already differs from the flag (box 1, flag 0) and the flag follows
  // it to 1. If the label was pressed, both are still equal (0 and 0), so the flag flips to 1 and
  // the next line brings the box along.
  m_filter = checked == m_filter ? !m_filter : checked;
  CheckDlgButton(4127, m_filter ? BST_CHECKED : BST_UNCHECKED);
  RequestPositions();
}

// ---- Requests ----------------------------------------------------------------------------

void CDlgPC::RequestContractList() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  if (DataSetting(&GGQQ_DATA::qsid) == 33) job->SetField(1227, "1", 0);
  Submit(job, client, 1296, 1296);
}

void CDlgPC::RequestPositions() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  if (DataSetting(&GGQQ_DATA::qsid) == 33) job->SetField(1227, "1", 0);
  // Without the filter neither field is sent. With it, buy to close asks for 130 = "0" and 1217 =
  // "0".
  if (m_filter) {
    job->SetField(130, m_f130.c_str(), 0);
    job->SetField(1217, m_f1217.c_str(), 0);
  }
  job->SetField(113, "2", 0);
  Submit(job, client, 1320, 1320);
}

// A new code passes an empty price; a change of price type passes the text in the price edit. The
// name comes from the local lookup, so it shows before the answer arrives.
void CDlgPC::QueryContractData(const std::string& price) {
  std::string code = ItemText(4019);
  GGQQ_CONTRACT c = LookUpContract(code);
  m_name = c.name;
  SetItemText(4207, m_name);
  m_feature.BeginWait();
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  int priceType = SelectedPriceType();
  job->SetField(140, c.underlying, 0);
  job->SetField(391, code.c_str(), 0);
  job->SetFieldInt(234, c.optionType);
  job->SetField(113, m_f113, 0);
  job->SetField(130, m_f130.c_str(), 0);
  job->SetField(1217, m_f1217.c_str(), 0);
  job->SetFieldInt(166, priceType);
  job->SetField(145, price.c_str(), 0);
  // Overwrites the price just set: type 2 with "0.1234" in the edit sends "1.00".
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  AddAccountFields(job);
  Submit(job, client, 1300, 1300);
}

// Takes the values OnOrder read before the confirmation, not the controls, so what is sent is what
// the user confirmed.
void CDlgPC::SendOrder(int priceType, const std::string& code, const std::string& price,
                       const std::string& quantity) {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(145, price.c_str(), 0);
  if (priceType != 0 && priceType != 1) job->SetField(145, "1.00", 0);
  job->SetFieldInt(166, priceType);
  job->SetField(391, code.c_str(), 0);
  job->SetField(144, quantity.c_str(), 0);
  job->SetField(130, m_f130.c_str(), 0);
  job->SetField(113, m_f113, 0);
  job->SetField(1217, m_f1217.c_str(), 0);
  AddAccountFields(job);
  Submit(job, client, 1294, 1294);
}

// ---- The order column ----------------------------------------------------------------------

void CDlgPC::OnCodeChange() {
  OnNumberEditChange(this, &m_codeEdit, 3, -1);
  std::string code = ItemText(4019);
  if (code.empty()) {
    ClearOrderFields();
    return;
  }
  // Shorter codes wait: seven digits send nothing, the eighth sends the query.
  if (code.size() == 8) QueryContractData("");
}

void CDlgPC::OnPriceTypeChanged() {
  bool limit = LimitTypeSelected();
  EnableDlgItem(this, 4007, limit);
  EnableDlgItem(this, 4161, limit);
  // Request 1300 carries the price type and price, so a new type needs a new answer.
  if (!ItemText(4019).empty()) QueryContractData(ItemText(4007));
}

void CDlgPC::OnPriceChanged() { OnNumberEditChange(this, &m_priceEdit, 4, m_priceDecimals); }
void CDlgPC::OnQuantityChanged() { OnNumberEditChange(this, &m_quantityEdit, 10, -1); }

void CDlgPC::OnOrder() {
  ReadFields();
  int priceType = SelectedPriceType();
  int sel = m_priceTypes.GetCurSel();
  char typeText[128] = {};
  if (sel >= 0) m_priceTypes.GetLBText(sel, typeText);
  // Only the limit types need a price (the market types send "1.00").
  if (!CheckOrderInput(m_code, m_price, m_quantity, priceType == 0 || priceType == 1)) return;
  // In covered mode m_f130 is empty and buy is false, so covered has to be tested first below or
  // the box would name the order a sale.
  bool buy = m_f130 == "0", covered = m_f1217 == "1";
  const char* side = covered ? "备兑\t" : buy ? "买" : "卖";
  UINT style = buy || covered ? 0x00100041 : 0x00200041;
  char text[1024];
  std::snprintf(text, sizeof text, kConfirmText, m_code.c_str(), m_name.c_str(), side,
                ShownTextToGb(typeText).c_str(), m_price.c_str(), m_quantity.c_str());
  IJelkGUIUtility* gui = Binding().gui;
  // Only a result of 1 goes on to SendOrder. A missing GUI helper counts as a refusal, and the
  // fields stay filled in.
  if (!gui || gui->ConfirmBox(text, "委托确认", style, m_hWnd, 1, 0) != 1) {
    FocusDlgItem(this, 4019);
    return;
  }
  SendOrder(priceType, m_code, m_price, m_quantity);
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgPC::OnAnswer(WPARAM handle, LPARAM) {
  IAddinPort* port = Port();
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  // Only the low 16 bits hold the function: a tag of 0x00010514 gives 0x0514, which is 1300.
  int function = job->GetTag() & 0xFFFF;
  if (function != 1294 && function != 1296 && function != 1300 && function != 1320) return 0;
  // Stands after the function test, so unrelated answers don't end the wait, and before the error
  // test, so a failed query still does.
  m_feature.EndWait();
  if (job->HasError()) {
    // A failed order or contract query opens a box, and failed positions show in the list; a
    // failed contract list (1296) is silent and leaves its cache as it was.
    if (function == 1294 || function == 1300) Box(job->GetErrorText(), MB_ICONQUESTION);
    if (function == 1320) {
      // The list shows the error; the positions cached before stay.
      SendToList(kMsgListOption, 1, 1);
      SendToList(kMsgListShowJob, (WPARAM)job.get(), 0);
    }
    return -1;
  }
  switch (function) {
    case 1294:
      ShowOrderAnswer(job.get());
      // Reached only on success, so a rejected order keeps its fields for correction.
      ClearOrderFields();
      break;
    case 1296:
      port->SetCachedResult(GetReqFuncName(kCacheContracts).c_str(), job.get(), 0);
      break;
    case 1300:
      OnContractData(job.get());
      break;
    case 1320:
      // Cached as well as shown, because OnListRowChosen looks the chosen row up in this cache.
      port->SetCachedResult(GetReqFuncName(kCachePositions).c_str(), job.get(), 0);
      SendToList(kMsgListOption, 16, 1);
      SendToList(kMsgListShowJob, (WPARAM)job.get(), 0);
      break;
  }
  return 0;
}

void CDlgPC::OnContractData(IJelkJob* job) {
  // Picks up what the answer doesn't supply, such as the name, since WriteFields below writes all
  // the members back.
  ReadFields();
  m_maxClose = KindMaximum(FirstRowField(job, 201), m_nthMaximum);
  // Has to come before the price is formatted with m_priceDecimals.
  ApplyPriceTick(std::atof(JobField(job, 226).c_str()));
  m_price = PriceToStr(std::atof(JobField(job, 145).c_str()), m_priceDecimals);
  // This tests the position in the combo, not the type number: from the third entry on, a text
  // replaces the price.
  if (m_priceTypes.GetCurSel() >= 2) m_price = GetResString(kStrMarket);
  std::string market = JobField(job, 125);
  // Field 100 stands in when 125 is empty; if both are empty, atoi yields market 0.
  if (market.empty()) market = JobField(job, 100);
  SwitchOrderMarketSimple(this, std::atoi(market.c_str()), &m_marketKey, &m_priceTypes, &m_gddmCombo);
  m_code = JobField(job, 391);
  ShowInQuote(m_code);
  m_tradingCode = JobField(job, 510);
  // A quantity typed before this answer is dropped, and the focus moves there for a new one.
  m_quantity.clear();
  WriteFields();
  m_quantityEdit.SetFocus();
}

LRESULT CDlgPC::OnListRowChosen(WPARAM, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  // A row text without a comma is refused before any lookup.
  if (!row || !std::strchr(row, ',')) return -1;
  std::string code;
  // A new code runs the contract handling through its change notification.
  if (ChosenRowCode(text, kCachePositions, &code) && SetDlgItemTextGb(this, 4019, code)) return 0;
  // Runs the handler directly when the row gave no code or setting the text reported failure; it
  // then works on whatever the edit holds.
  OnCodeChange();
  return 0;
}

// ---- Refresh -----------------------------------------------------------------------------

LRESULT CDlgPC::OnRefresh(WPARAM, LPARAM) {
  // Drops a half-filled order before asking for both lists again.
  ClearOrderFields();
  RequestContractList();
  RequestPositions();
  return 0;
}

void CDlgPC::Reload() {
  // Unlike OnRefresh, this leaves the order fields alone, so an order being typed survives.
  RequestPositions();
  RequestContractList();
}
