// The exercise order page.
#include "addin/pages/dlgxq.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {

// Runs the exercise of an option position from choosing a row to sending the order. The positions
// answer (1320) is cached and shown in the list; choosing a row reads its keys from that cache and
// asks for contract data (1300), whose answer fills the form. Leaving the quantity field can send
// a second 1300 request as a check for puts, and what it returns feeds the warnings in OnOrder.
// Once confirmed, the order goes out as 1294, and a good answer clears the form and loads the
// positions again. OnAnswer receives all these answers, so the members it sets link one step to
// the next.
constexpr UINT kStrConfirmCaption = 15079, kStrCheckNote = 15500,
               kStrCheckNoteFar = 15501, kStrPlain = 15502, kStrPlainFar = 15503,
               kStrOutOfMoney = 15504, kStrShortfall = 15505, kStrNoQuantity = 15506,
               kStrLossRisk = 15507, kStrCall = 15508, kStrPut = 15509;

}  // namespace

// Gives the text that blocks an exercise, or an empty string to let it go on. It applies to broker
// 114 alone, when the code was not found in the 1332 list and the put check returned a message.
// The numbers only fill the text and are not compared: 5000 available, a unit of 10000 and a
// quantity of 2 give "5000" and "20000".
std::string ExerciseShortfall(const ExerciseChecks& c) {
  if (c.broker != 114 || c.inList || c.checkMessage.empty()) return std::string();
  return FillFormat(GetResString(kStrShortfall),
              {std::to_string(c.available), std::to_string(c.requiredUnit * c.quantity)});
}

// Used for brokers 56 and 73. With a strike of 3.0 and an underlying at 2.9, a call (type 0) gives
// 0.1 and counts as out of the money, while a put gives -0.1 and does not. Equal prices give false
// for both. An empty underlying price has to return early, because atof would read it as 0 and
// make every call with a positive strike look out of the money.
bool ExerciseOutOfMoney(const ExerciseChecks& c) {
  if ((c.broker != 56 && c.broker != 73) || c.underlyingPrice.empty()) return false;
  double s = std::atof(c.underlyingPrice.c_str()), k = std::atof(c.strike.c_str());
  return c.optionType == 0 ? k - s > 0 : s - k > 0;
}

CFeatureObject* CreateDlgXQ() { return new CDlgXQ; }

// Enter in the quantity field also reaches OnOrder, through PageKey, and the quantity's spin
// buttons are handled in WindowProc.
BEGIN_MESSAGE_MAP(CDlgXQ, COrderPage)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnListRowChosen)
  ON_BN_CLICKED(4018, OnOrder)
  ON_BN_CLICKED(4009, OnTakeAll)
  ON_EN_CHANGE(4017, OnQuantityChanged)
  ON_EN_KILLFOCUS(4017, PutCheck)
END_MESSAGE_MAP()

CDlgXQ::CDlgXQ() : COrderPage(kDlgExercise, 4018) {}

void CDlgXQ::DoDataExchange(CDataExchange* pDX) {
  COrderPage::DoDataExchange(pDX);
  // MFC calls DoDataExchange on each UpdateData, so the flag keeps the controls from being
  // attached a second time.
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, 4001, m_types);
  DDX_Control(pDX, 4003, m_prices);
  DDX_Control(pDX, 4017, m_quantityEditXq);
  IAddinPort* port = Port();
  m_all.AttachToDlgItem(port, this, 4009);
  m_exercise.AttachToDlgItem(port, this, 4018);
  m_codeLabel.AttachToDlgItem(port, this, 4049);
}

BOOL CDlgXQ::OnInitDialog() {
  COrderPage::OnInitDialog();
  RECT start = {0, 0, 100, 100};
  // The 100 by 100 rectangle is only a start; PlaceHostControls gives the list its real place and
  // does nothing while m_listMade is 0.
  m_listMade = m_list.CreateByHost(Port(), this, start, kPositionList, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  if (m_mini.Create(Port(), this, DlgItemRect(this, 4035), kMiniQuoteId) && m_mini.Typed())
    m_mini.Typed()->SetOption(0, 1);
  long broker = DataSetting(&GGQQ_DATA::qsid);
  if (broker == 32) {
    SetItemText(4192, "合约代码:");
    if (IHostLabel* l = m_codeLabel.Typed()) l->SetTextColor(RGB(255, 0, 0));
  }
  if (broker == 12) {
    // Broker 12 gets an extra row, 4204 and 4205, at the height where 4070 stands. That height is
    // read before anything moves.
    int top = DlgItemRect(this, 4070).top;
    for (int id : {4204, 4205}) {
      RECT r = DlgItemRect(this, id);
      ::OffsetRect(&r, 0, top - r.top);
      MoveDlgItem(this, id, r);
      ShowDlgItem(this, id, true);
    }
    // The distance from 4206 to 4070 is the amount by which 4070 and the controls below are
    // shifted. With tops of 100 and 120, dy is 20 and 4070 moves to 140. It must be worked out
    // before the loop, which moves 4070 itself.
    int dy = DlgItemRect(this, 4070).top - DlgItemRect(this, 4206).top;
    for (int id : {4070, 4015, 4009, 4056, 4071, 4017, 4077, 4060, 4018}) {
      RECT r = DlgItemRect(this, id);
      ::OffsetRect(&r, 0, dy);
      MoveDlgItem(this, id, r);
    }
  }
  PlaceHostControls();
  return TRUE;
}

void CDlgXQ::PlaceHostControls() {
  if (!m_listMade) return;
  RECT g = DlgItemRect(this, 4035), client;
  if (m_mini.GetSafeHwnd()) m_mini.MoveWindow(g.left, g.top, g.right - g.left, g.bottom - g.top, TRUE);
  GetClientRect(&client);
  // The list takes what is left to the right of item 4035, from its top down to the bottom of the
  // page. If 4035 ends at 200 in a client area 800 wide, the list starts at 205 and is 595 wide.
  // In a window too small for that it keeps its former place.
  int x = g.right + 5, w = client.right - x, h = client.bottom - g.top;
  if (w > 0 && h > 0) m_list.MoveWindow(x, g.top, w, h, TRUE);
}

LRESULT CDlgXQ::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && lParam &&
      reinterpret_cast<NMHDR*>(lParam)->code == (UINT)UDN_DELTAPOS &&
      reinterpret_cast<NMHDR*>(lParam)->idFrom == 4077) {
    StepQuantityEdit(&m_quantityEditXq, true, 1, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
    // Focus goes to the edit so that leaving it later raises the kill focus notice and runs
    // PutCheck, even if the number was changed only with the spin buttons. Selecting the text lets
    // typing replace it.
    m_quantityEditXq.SetFocus();
    m_quantityEditXq.SetSel(0, -1);
    return 0;
  }
  return COrderPage::WindowProc(message, wParam, lParam);
}

// Moves from type to price to quantity and back. Enter in the quantity places the order, but Tab
// and Down there return FALSE and are not handled here.
BOOL CDlgXQ::PageKey(WPARAM key, HWND f) {
  if (key == VK_TAB || key == VK_RETURN || key == VK_DOWN) {
    if (FocusIn(f, 4001)) return Go(4003);
    if (FocusIn(f, 4003)) return Go(4017);
    if (FocusIn(f, 4017) && key == VK_RETURN) {
      OnOrder();
      return TRUE;
    }
  } else if (key == VK_UP) {
    if (FocusIn(f, 4017)) return Go(4003);
    if (FocusIn(f, 4003)) return Go(4001);
  }
  return FALSE;
}

// Must run before a member is used that the user may have edited. The same six controls appear in
// WriteFields, so a new field belongs in both, and in ClearForm.
void CDlgXQ::ReadFields() {
  m_quantity = ItemText(4017);
  m_available = ItemText(4015);
  m_name = ItemText(4014);
  m_tradingCode = ItemText(4013);
  m_code = ItemText(4040);
  m_moneyness = ItemText(4205);
}

void CDlgXQ::WriteFields() {
  SetItemText(4017, m_quantity);
  SetItemText(4015, m_available);
  SetItemText(4014, m_name);
  SetItemText(4013, m_tradingCode);
  SetItemText(4040, m_code);
  SetItemText(4205, m_moneyness);
}

void CDlgXQ::ClearForm() {
  m_quantity.clear();
  m_available.clear();
  m_name.clear();
  m_tradingCode.clear();
  m_code.clear();
  m_moneyness.clear();
  m_b32.clear();
  m_types.ResetContent();
  m_prices.ResetContent();
  WriteFields();
  ClearQuote();
}

// Also called directly after a good exercise answer, with both parameters unused. The form stays
// empty until a row is chosen again.
LRESULT CDlgXQ::OnRefresh(WPARAM, LPARAM) {
  ClearForm();
  RequestPositions();
  return 0;
}

void CDlgXQ::OnTakeAll() {
  ReadFields();
  m_quantity = m_available;
  SetItemText(4017, m_quantity);
}

void CDlgXQ::OnQuantityChanged() { OnNumberEditChange(this, &m_quantityEditXq, 10, -1); }

// For rows of the positions answer only: broker 102 has the contract code in field 502 there. The
// 1300 and 1332 answers are read with field 391 for every broker.
std::string CDlgXQ::RowCode(IJelkJob* job) {
  return JobField(job, DataSetting(&GGQQ_DATA::qsid) == 102 ? 502 : 391);
}

// ---- Requests ----------------------------------------------------------------------------

void CDlgXQ::RequestPositions() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(113, "3", 0);
  // OnAnswer picks its case by the low 16 bits of the job's tag.
  Submit(job, client, 1320, 1320);
}

void CDlgXQ::RequestContractData() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  // The values come from the chosen row and not from the form, which still shows the previous
  // contract until this answer arrives.
  job->SetFieldInt(125, m_market);
  job->SetField(123, m_shareholder.c_str(), 0);
  job->SetField(113, "3", 0);
  job->SetField(234, m_rowType.c_str(), 0);
  job->SetField(510, m_rowTradingCode.c_str(), 0);
  job->SetField(1227, m_f1227.c_str(), 0);
  job->SetField(140, m_rowUnderlying.c_str(), 0);
  job->SetField(391, m_rowCode.c_str(), 0);
  Submit(job, client, 1300, 1300);
}

void CDlgXQ::PutCheck() {
  ReadFields();
  long broker = DataSetting(&GGQQ_DATA::qsid);
  // An empty or non-numeric quantity reads as 0 and ends the check, as does a code that is not
  // exactly eight characters long.
  if (std::atol(m_quantity.c_str()) == 0 || m_code.size() != 8 ||
      !(IsQsidGroupB(broker) || broker == 114))
    return;
  CJobHolder cached(CachedAnswer(1320));
  if (!cached) return;
  // OnListRowChosen moves the position in the same cached answer, so the search has to go back to
  // the start first.
  cached->MoveFirst();
  while (cached->NextRow(0)) {
    if (RowCode(cached.get()) != m_code) continue;
    if (JobField(cached.get(), 333) != "1") return;   // a put only
    IJelkClient* client = nullptr;
    IJelkJob* job = NewRequest(Port(), &client);
    if (!job) return;
    job->SetField(113, "3", 0);
    job->SetField(234, JobField(cached.get(), 333).c_str(), 0);
    job->SetField(510, JobField(cached.get(), 510).c_str(), 0);
    job->SetField(1227, JobField(cached.get(), 1227).c_str(), 0);
    job->SetField(140, JobField(cached.get(), 140).c_str(), 0);
    job->SetField(391, m_code.c_str(), 0);
    job->SetField(144, m_quantity.c_str(), 0);
    job->SetFieldInt(125, m_market);
    job->SetField(123, m_shareholder.c_str(), 0);
    job->Reset(0);
    job->SetFunction(1300);
    // The answer comes back under kTagPutCheck, which lets OnAnswer tell it from the contract data
    // that uses the same function. The user can go on working meanwhile.
    job->Submit(m_hWnd, kMsgJobAnswer, kTagPutCheck, 0);   // no wait
    job->Release();
    client->Release();
    // One check is enough, even if several position rows hold this code.
    return;
  }
}

LRESULT CDlgXQ::OnListRowChosen(WPARAM, LPARAM text) {
  const char* row = reinterpret_cast<const char*>(text);
  // The text starts with the row number and a comma; for "3,..." atoi stops at the comma and row 3
  // is looked up. Text without a comma is refused before anything is cleared.
  if (!row || !std::strchr(row, ',')) return -1;
  ClearQuote();
  // Emptied before the lookup, so that a row that cannot be found does not leave these values from
  // the previous one.
  m_rowUnderlying.clear(), m_rowType.clear(), m_rowTradingCode.clear(), m_rowCode.clear();
  m_f1227.clear(), m_shareholder.clear();
  CJobHolder cached(CachedAnswer(1320));
  if (cached) {
    cached->MoveFirst();
    if (cached->SeekRow(std::atoi(row))) {
      m_rowUnderlying = JobField(cached.get(), 140);
      m_rowType = JobField(cached.get(), 333);
      m_rowTradingCode = JobField(cached.get(), 510);
      m_rowCode = RowCode(cached.get());
      m_f1227 = JobField(cached.get(), 1227, 128);
      if (DataSetting(&GGQQ_DATA::qsid) == 32) m_b32 = JobField(cached.get(), 232);
      std::string market = JobField(cached.get(), 125);
      // Field 100 stands in when 125 is empty; OnContractData follows the same rule.
      if (market.empty()) market = JobField(cached.get(), 100);
      m_market = std::atoi(market.c_str());
      m_shareholder = JobField(cached.get(), 123, 64);
    }
  }
  RequestContractData();
  return 0;
}

// ---- The exercise ------------------------------------------------------------------------

bool CDlgXQ::Confirm(const char* text) {
  // Without the host's GUI object the result is false, the same as Cancel, so the caller stops.
  IJelkGUIUtility* gui = Binding().gui;
  return gui && gui->MessageBox(text, GetResString(kStrConfirmCaption), MB_OKCANCEL | MB_ICONINFORMATION,
                                m_hWnd, 0) == IDOK;
}

// Passes a series of gates before a request is created: quantity, shortfall, check message,
// negative value for broker 32, and the final confirmation. Any refusal returns with nothing sent.
void CDlgXQ::OnOrder() {
  ReadFields();
  if (m_quantity.empty()) {
    Box(GetResString(kStrNoQuantity), MB_ICONINFORMATION);
    FocusDlgItem(this, 4017);
    return;
  }
  long broker = DataSetting(&GGQQ_DATA::qsid);
  // Gathers the values so that the two rule functions need no access to the page. The amounts kept
  // as text become numbers here, and empty text becomes 0.
  ExerciseChecks c;
  c.broker = broker;
  c.inList = m_inList;
  c.checkMessage = m_checkMessage;
  c.requiredUnit = std::atol(m_requiredUnit.c_str());
  c.available = std::atol(m_availableStock.c_str());
  c.underlyingPrice = m_underlyingPrice;
  c.strike = m_strike;
  c.optionType = m_optionType;
  c.quantity = std::atol(m_quantity.c_str());
  std::string shortfall = ExerciseShortfall(c);
  if (!shortfall.empty()) {
    Box(shortfall.c_str(), MB_ICONINFORMATION);
    return;
  }
  bool far = ExerciseOutOfMoney(c);
  std::string warning = far ? GetResString(kStrOutOfMoney) : "";
  // The message comes from the put check. An empty one asks nothing, even when the setting is on
  // or the broker is 24.
  if ((DataSetting(&GGQQ_DATA::BDDGTZDXQENABLE) || broker == 24) && !m_checkMessage.empty() &&
      !Confirm(m_checkMessage.c_str()))
    return;
  // A value of -12.5 asks for confirmation; 0, a positive value or an empty text does not.
  if (broker == 32 && !m_b32.empty() && std::atof(m_b32.c_str()) < 0 &&
      !Confirm(GetResString(kStrLossRisk)))
    return;
  char priceText[64] = {};
  // GetLBText takes no buffer size. The item is the strike that OnContractData printed into 32
  // bytes, so it fits in 64. With no selection the price stays empty.
  if (m_prices.GetCurSel() >= 0) m_prices.GetLBText(m_prices.GetCurSel(), priceText);
  std::string price = ShownTextToGb(priceText);
  std::string text;
  // Chooses one of four texts. The values go in by position, so their order must match the
  // resource strings, and the out of the money variants take the warning last.
  if (IsQsidGroupB(broker) && !m_checkMessage.empty()) {
    text = far ? FillFormat(GetResString(kStrCheckNoteFar), {m_tradingCode, m_code, m_name, price, m_quantity,
                                                       m_checkMessage, warning})
               : FillFormat(GetResString(kStrCheckNote), {m_tradingCode, m_code, m_name, price, m_quantity,
                                                    m_checkMessage});
  } else {
    text = far ? FillFormat(GetResString(kStrPlainFar), {m_tradingCode, m_code, m_name, price, m_quantity, warning})
               : FillFormat(GetResString(kStrPlain), {m_tradingCode, m_code, m_name, price, m_quantity});
  }
  IJelkGUIUtility* gui = Binding().gui;
  if (!gui || gui->MessageBox(text.c_str(), GetResString(kStrConfirmCaption), 0x00100041, m_hWnd, 0) != IDOK) {
    FocusDlgItem(this, 4017);
    return;
  }
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(145, m_strike.c_str(), 0);   // three decimals
  job->SetField(510, m_tradingCode.c_str(), 0);
  job->SetField(391, m_code.c_str(), 0);
  job->SetField(1227, m_f1227.c_str(), 0);
  job->SetField(144, m_quantity.c_str(), 0);
  job->SetField(113, "3", 0);
  job->SetFieldInt(234, m_optionType);
  job->SetFieldInt(125, m_market);
  job->SetField(123, m_shareholder.c_str(), 0);
  Submit(job, client, 1294, 1294);
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgXQ::OnAnswer(WPARAM handle, LPARAM tag) {
  IAddinPort* port = Port();
  CJobHolder job(TakeAnswer(handle));
  if (!job) return -1;
  // Only the low 16 bits name the function: 0x00010514 gives 0x0514, which is 1300.
  int function = job->GetTag() & 0xFFFF;
  // This has to come before the switch. Handled as ordinary contract data, the check's answer
  // would refill the form and wipe the quantity the user has just typed.
  if (function == 1300 && tag == kTagPutCheck) {
    // Cleared before the error test, so a failed check leaves no message from an earlier one; no
    // error box is shown for it.
    m_checkMessage.clear();
    if (job->HasError()) return -1;
    m_checkMessage = FirstRowField(job.get(), 149);
    m_requiredUnit = JobField(job.get(), 542);
    m_availableStock = JobField(job.get(), 201);
    // Broker 114 also needs the 1332 list, because ExerciseShortfall depends on whether the code
    // is in it.
    if (!m_availableStock.empty() && DataSetting(&GGQQ_DATA::qsid) == 114) {
      IJelkClient* client = nullptr;
      if (IJelkJob* list = NewRequest(Port(), &client)) Submit(list, client, 1332, 1332);
    }
    return 0;
  }
  switch (function) {
    case 1294:
      // The wait ends before any box is shown, and on the error path too; otherwise a failed
      // request would leave the page waiting.
      m_feature.EndWait();
      if (job->HasError()) {
        Box(job->GetErrorText(), MB_ICONQUESTION);
        return -1;
      }
      ShowOrderAnswer(job.get());
      OnRefresh(0, 0);
      return 0;
    case 1300:
      m_feature.EndWait();
      // A message checked for the previous contract must not be shown for the new one.
      m_checkMessage.clear();
      if (job->HasError()) {
        Box(job->GetErrorText(), MB_ICONQUESTION);
        return -1;
      }
      OnContractData(job.get());
      return 0;
    case 1320:
      m_feature.EndWait();
      if (job->HasError()) {
        // The list shows the error; a good answer cached before stays for the other pages.
        SendToList(kMsgListOption, 1, 1);
        SendToList(kMsgListShowJob, (WPARAM)job.get(), 0);
        return -1;
      }
      // OnListRowChosen and PutCheck read their rows from this cached answer, so it is stored
      // before the list shows rows that can be chosen.
      port->SetCachedResult(GetReqFuncName(1320).c_str(), job.get(), 0);
      SendToList(kMsgListOption, 16, 1);
      SendToList(kMsgListShowJob, (WPARAM)job.get(), 0);
      return 0;
    case 1332:
      m_feature.EndWait();
      // Reset ahead of the error test, so a failed answer counts as not in the list.
      m_inList = 0;
      if (job->HasError()) return -1;
      port->SetCachedResult(GetReqFuncName(1332).c_str(), job.get(), 0);
      job->MoveFirst();
      while (job->NextRow(0))
        if (JobField(job.get(), 391) == m_code) m_inList = 1;
      return 0;
    default:
      return 0;
  }
}

void CDlgXQ::OnContractData(IJelkJob* job) {
  ReadFields();
  // The JobField calls that follow name no row and read the current one, so this read of the first
  // row stays ahead of them.
  m_tradingCode = FirstRowField(job, 510);
  std::string market = JobField(job, 125);
  if (market.empty()) market = JobField(job, 100);
  m_marketKey = std::atoi(market.c_str()) == 42 ? '*' : '%';
  m_code = JobField(job, 391);
  ShowInQuote(m_code);
  m_name = JobField(job, 511);
  // Turns the amount into a plain whole number, since OnTakeAll copies it into the quantity:
  // "12.00" becomes "12" and an empty field becomes "0".
  m_available = std::to_string(std::atol(JobField(job, 201).c_str()));
  m_f1227 = JobField(job, 1227);
  m_optionType = std::atoi(JobField(job, 234).c_str());
  m_underlyingPrice = JobField(job, 949);
  m_moneyness = JobField(job, 251);
  m_types.ResetContent();
  // Type 0 is a call and any other value a put, the same split as in ExerciseOutOfMoney.
  m_types.AddString(QelGbToDisplay(GetResString(m_optionType != 0 ? kStrPut : kStrCall)).c_str());
  m_types.SetCurSel(0);
  char strike[32];
  // The strike is fixed at three decimals, so "2.5" becomes "2.500". This one text is shown in the
  // price box, compared with the underlying price and sent with the order.
  std::snprintf(strike, sizeof strike, "%.3f", std::atof(JobField(job, 538).c_str()));
  m_strike = strike;
  m_prices.ResetContent();
  m_prices.AddString(strike);
  m_prices.SetCurSel(0);
  // A quantity entered for the previous contract must not carry over to this one.
  m_quantity.clear();
  WriteFields();
}
