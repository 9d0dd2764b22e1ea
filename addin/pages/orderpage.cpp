// The base of the option order pages.
#include "addin/pages/orderpage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {
// Shared behaviour of the option order pages: it attaches the order fields, creates and places the
// host's list and mini quote, moves the focus by keys, checks input and submits requests. A
// derived page supplies OnOrder, OnRefresh and Reload and calls the helpers here; the fields must
// be attached before a helper reads them, and MakeHostControls must run before any placing has an
// effect. Requests leave through Submit or SubmitQuiet, and their answers come to the page window
// as kMsgJobAnswer. The helpers share the market key, the chosen account, and the price decimals
// and format, so a change of contract or market has to keep these in step.
constexpr UINT kStrHint = 15077, kStrOrderDone = 15655;
// The tolerance is far below the gap between the two ticks compared here (0.0009), so one tick
// cannot match both.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }
}  // namespace

// Negative when the contract is in the money: underlying 2.5 and strike 2.75 give 10 for type 0
// and -10 for any other type.
double OutOfMoneyPercent(double underlying, double strike, int optionType) {
  // Written as a negated "greater than" so that NaN is turned away together with zero and negative
  // prices before the division.
  if (!(underlying > 0.00001)) return 0;
  double d = optionType == 0 ? (strike - underlying) / underlying : (underlying - strike) / underlying;
  return d * 100;
}

// The length test comes first because strncasecmp over a.size() characters alone would take "100"
// as equal to "1000".
bool SameCode(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The search uses the display text, since that is what the combo holds. It ignores case, so a text
// that differs only in case counts as already there.
void AddOnce(CComboBox* box, const std::string& gb) {
  if (gb.empty()) return;
  std::string shown = QelGbToDisplay(gb.c_str());
  if (box->FindStringExact(-1, shown.c_str()) < 0) box->AddString(shown.c_str());
}

// SetCurSel sends no CBN_SELCHANGE, so a page that must react to the new choice has to do so
// itself.
void SelectText(CComboBox* box, const std::string& gb) {
  AddOnce(box, gb);
  box->SetCurSel(box->FindStringExact(-1, QelGbToDisplay(gb.c_str()).c_str()));
}

// The order button's id is kept for PreTranslateMessage, where Up on that button leads back to the
// quantity.
COrderPage::COrderPage(UINT templateId, int orderButton)
    : CFeatureDlg(templateId), m_orderButton(orderButton) {}

void COrderPage::AttachPriceColumn(CDataExchange* pDX) {
  DDX_Control(pDX, 4006, m_priceTypes);
  DDX_Control(pDX, 4000, m_gddmCombo);
  DDX_Control(pDX, 4007, m_priceEdit);
  DDX_Control(pDX, 4015, m_quantityEdit);
}

void COrderPage::AttachOrderColumn(CDataExchange* pDX) {
  AttachPriceColumn(pDX);
  DDX_Control(pDX, 4019, m_codeEdit);
}

// The list starts as a 100 x 100 square because placing gives it its real rectangle later.
// m_listMade records the result and guards both placing methods.
void COrderPage::MakeHostControls() {
  RECT start = {0, 0, 100, 100};
  m_listMade = m_list.CreateByHost(Port(), this, start, kListId, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  // The mini quote is optional: if it cannot be made, the page goes on with the list alone, which
  // is why later uses test Typed() and the window handle first.
  if (m_mini.Create(Port(), this, DlgItemRect(this, 4035), kMiniQuoteId) && m_mini.Typed()) {
    m_mini.Typed()->SetNotify(1, kMsgMiniQuotePick);
    m_mini.Typed()->SetOption(0, 1);
  }
}

// WindowProc calls this on each WM_SIZE, which can arrive before the host controls exist; the
// m_listMade test covers that case.
void COrderPage::PlaceHostControls() {
  if (!m_listMade) return;
  if (m_mini.GetSafeHwnd()) {
    RECT g = DlgItemRect(this, 4035);
    m_mini.MoveWindow(g.left, g.top, g.right - g.left, g.bottom - g.top, TRUE);
  }
  // Only the top left corner of placeholder 4138 matters. With a client area of 800 x 600 and the
  // placeholder at (200, 300), the list becomes 600 x 300.
  RECT client, place = DlgItemRect(this, 4138);
  GetClientRect(&client);
  int w = client.right - place.left, h = client.bottom - place.top;
  // In a window too small for the list, it keeps its last rectangle instead of getting a zero or
  // negative size.
  if (w > 0 && h > 0) m_list.MoveWindow(place.left, place.top, w, h, TRUE);
}

void COrderPage::PlaceBesideQuote(int rightGap) {
  if (!m_listMade) return;
  RECT g = DlgItemRect(this, 4035);
  if (m_mini.GetSafeHwnd()) m_mini.MoveWindow(g.left, g.top, g.right - g.left, g.bottom - g.top, TRUE);
  RECT client;
  GetClientRect(&client);
  // For example, a group box ending at 200, a client width of 800 and a rightGap of 10 put the
  // list at 205 with a width of 585.
  int left = g.right + 5, w = client.right - left - rightGap, h = client.bottom - g.top;
  if (w > 0 && h > 0) m_list.MoveWindow(left, g.top, w, h, TRUE);
}

void COrderPage::ShowAccountCombo() {
  // Without the ShowStyleMarket setting the label keeps the text it already has.
  if (DataSetting(&GGQQ_DATA::ShowStyleMarket)) SetItemText(4043, GetResString(15075));
  FillGddmCombo(this, &m_gddmCombo);
  ShowDlgItem(this, 4043, true);
  ShowDlgItem(this, 4000, true);
}

// The label takes the place of 4040 and the combo that of 4019, so `ids` should contain the items
// that stood there, or they overlap. Each call moves `ids` down again, so a second call would
// shift the rows twice.
void COrderPage::ShowAccountRow(const int* ids, size_t count) {
  MoveDlgItem(this, 4043, DlgItemRect(this, 4040));
  RECT code = DlgItemRect(this, 4019), g = DlgItemRect(this, 4000);
  // The combo keeps its own width but takes the top, left and bottom of the code edit.
  MoveDlgItem(this, 4000, RECT{code.left, code.top, code.left + (g.right - g.left), code.bottom});
  ShowAccountCombo();
  // The row height is the distance between the tops of 4040 and 4045, measured before anything in
  // `ids` moves: tops of 40 and 66 shift the items by 26 pixels.
  MoveItemsBy(ids, count, DlgItemRect(this, 4045).top - DlgItemRect(this, 4040).top);
}

void COrderPage::MoveItemsBy(const int* ids, size_t count, int dy) {
  for (size_t i = 0; i < count; ++i) {
    RECT r = DlgItemRect(this, ids[i]);
    ::OffsetRect(&r, 0, dy);
    MoveDlgItem(this, ids[i], r);
  }
}

// Meant to be called from a page's PageKey. The forward chain ends at 4019, where the order
// column's own chain in PreTranslateMessage takes over; FALSE leaves the key to the base class.
BOOL COrderPage::SelectionPanelKey(WPARAM key, HWND f) {
  if (key == VK_TAB || key == VK_RETURN || key == VK_DOWN) {
    if (FocusIn(f, 4001) || FocusIn(f, 4126)) return Go(4002);
    if (FocusIn(f, 4002)) return Go(4003);
    if (FocusIn(f, 4003)) return Go(4091);
    if (FocusIn(f, 4091)) return Go(4019);
  } else if (key == VK_UP) {
    // The underlying may be chosen in 4001 or in 4126, so Up goes to 4001 when it is visible and
    // to 4126 otherwise.
    if (FocusIn(f, 4002)) return Go(DlgItemVisible(this, 4001) ? 4001 : 4126);
    if (FocusIn(f, 4003)) return Go(4002);
    if (FocusIn(f, 4091)) return Go(4003);
    if (FocusIn(f, 4019)) return Go(4091);
  }
  return FALSE;
}

// Steps of the two order spins are handled before CFeatureDlg sees them, so a message map gets no
// UDN_DELTAPOS from these ids. Other spins fall through to the base.
LRESULT COrderPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && lParam &&
      reinterpret_cast<NMHDR*>(lParam)->code == (UINT)UDN_DELTAPOS) {
    const NMUPDOWN* step = reinterpret_cast<const NMUPDOWN*>(lParam);
    UINT from = (UINT)step->hdr.idFrom;
    if (from == m_priceSpin || from == m_quantitySpin) {
      if (from == m_priceSpin) StepPriceEdit(&m_priceEdit, m_priceFormat.c_str(), step->iDelta);
      else StepQuantityEdit(&m_quantityEdit, true, 1, step->iDelta);
      CEdit& edit = from == m_priceSpin ? m_priceEdit : m_quantityEdit;
      // Focus and full selection let the user type over the stepped value at once.
      edit.SetFocus();
      edit.SetSel(0, -1);
      return 0;
    }
  }
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  // The base handles the size first. PlaceHostControls is virtual, so a page with its own layout
  // is placed by its override.
  if (message == WM_SIZE) PlaceHostControls();
  return r;
}

// IsChild is needed for combos, whose inner edit holds the focus instead of the combo itself. A
// missing item or a null focus gives false.
bool COrderPage::FocusIn(HWND focus, int id) const {
  HWND item = ::GetDlgItem(m_hWnd, id);
  return item && (focus == item || ::IsChild(item, focus));
}

// Takes the keys before the dialog manager can use them for its own tab order and default button.
// The order column is tried first, then PageKey, so a page cannot change what a key does in a
// field handled here.
BOOL COrderPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    CWnd* focus = CWnd::GetFocus();
    HWND f = focus ? focus->GetSafeHwnd() : nullptr;
    bool priceOn = DlgItemEnabled(this, 4007);
    WPARAM key = msg->wParam;
    if (key == VK_TAB || key == VK_RETURN || key == VK_DOWN) {
      if (FocusIn(f, 4019)) return Go(4006);
      // A disabled price edit is skipped in both directions, because it cannot take the focus.
      if (FocusIn(f, 4006)) return Go(priceOn ? 4007 : 4015);
      if (FocusIn(f, 4007) && priceOn) return Go(4015);
      // Only Enter places the order from the quantity; Tab and Down go on to PageKey and the base
      // class.
      if (FocusIn(f, 4015) && key == VK_RETURN) {
        OnOrder();
        return TRUE;
      }
    } else if (key == VK_UP) {
      if (FocusIn(f, 4006)) return Go(4019);
      if (FocusIn(f, 4007) && priceOn) return Go(4006);
      if (FocusIn(f, 4015)) return Go(priceOn ? 4007 : 4006);
      if (FocusIn(f, m_orderButton)) return Go(4015);
    }
    if (PageKey(key, f)) return TRUE;
  }
  return CFeatureDlg::PreTranslateMessage(msg);
}

// The client is needed only for the lookup and is given up on return, while the job belongs to the
// caller, who should put it in a CJobHolder. Null means no port, no client or no cached answer.
IJelkJob* COrderPage::CachedAnswer(long number) {
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  return client ? port->GetCachedResult(client.get(), GetReqFuncName(number).c_str(), 0) : nullptr;
}

// Returns 0 without the host's GUI object, so a caller that waits for a certain button does not
// see it as pressed.
int COrderPage::Box(const char* text, UINT style) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, GetResString(kStrHint), style, m_hWnd, 0) : 0;
}

void COrderPage::SendToList(UINT message, WPARAM w, LPARAM l) {
  if (CWnd* list = List()) list->SendMessage(message, w, l);
}

// The combo's choice is copied into m_gddm first, so the fields match what is shown. With the
// switch off, the job gets neither field.
void COrderPage::AddAccountFields(IJelkJob* job) {
  if (!DataSetting(&GGQQ_DATA::EnableSZGGQQ)) return;
  CopySelectedGddm();
  job->SetFieldInt(125, m_gddm.market);
  job->SetField(123, m_gddm.code, 0);
}

// The value is the entry's item data, not its position; no selection gives 0.
int COrderPage::SelectedPriceType() {
  int sel = m_priceTypes.GetCurSel();
  return sel < 0 ? 0 : (int)m_priceTypes.GetItemData(sel);
}

// Tests the position, not the item data, so whatever fills m_priceTypes must put the limit types
// in the first two places.
bool COrderPage::LimitTypeSelected() {
  int sel = m_priceTypes.GetCurSel();
  return sel == 0 || sel == 1;
}

GGQQ_CONTRACT COrderPage::LookUpContract(const std::string& code, long key) {
  GGQQ_CONTRACT c = {};
  // '%' is the market searched when the account switch is off; otherwise the chosen account
  // decides.
  int market = '%';
  if (DataSetting(&GGQQ_DATA::EnableSZGGQQ)) {
    CopySelectedGddm();
    market = m_gddm.market;
  }
  // A failed search resets the record, so the caller can rely on zeroes whatever the search left
  // in it.
  if (!FindContractInCache(Port(), code.c_str(), &c, key, market)) c = GGQQ_CONTRACT{};
  return c;
}

// Takes over the caller's references to job and client; neither may be used after the call. Both
// must be non-null.
void COrderPage::Submit(IJelkJob* job, IJelkClient* client, int function, int tag) {
  job->Reset(0);
  job->SetFunction(function);
  // The page is marked as waiting before the job leaves, so the state is already set when its
  // answer arrives.
  SetPageReady(&m_feature, 0);
  job->Submit(m_hWnd, kMsgJobAnswer, tag, 0);
  job->Release();
  client->Release();
}

// Leaves the page's ready state alone but releases job and client just as Submit does.
void COrderPage::SubmitQuiet(IJelkJob* job, IJelkClient* client, int function, int tag) {
  job->Reset(0);
  job->SetFunction(function);
  job->Submit(m_hWnd, kMsgJobAnswer, tag, 0);
  job->Release();
  client->Release();
}

// The key is a character code, so a field text of "37" and the literal '%' are the same key, and
// 42 is '*'.
int COrderPage::RowMarketKey(IJelkJob* row, const std::string& underlying) {
  std::string market = JobField(row, 125);
  if (market.empty()) market = JobField(row, 100);
  if (!market.empty()) return std::atoi(market.c_str());
  BYTE info[8] = {};
  return GetHostCodeInfo(Port(), underlying.c_str(), info) && info[0] != 0 ? '%' : '*';
}

// Uses the two fields alone, without the code lookup that RowMarketKey falls back on.
void COrderPage::SwitchToAnswerMarket(IJelkJob* job) {
  std::string market = JobField(job, 125);
  if (market.empty()) market = JobField(job, 100);
  SwitchOrderMarketSimple(this, std::atoi(market.c_str()), &m_marketKey, &m_priceTypes, &m_gddmCombo);
}

// Both members change together: the decimals limit what may be typed in the price edit, and the
// format is used when the spin steps it.
void COrderPage::ApplyPriceTick(double tick) {
  if (Near(tick, 0.001)) {
    m_priceDecimals = 3;
    m_priceFormat = "%.3f";
  } else if (Near(tick, 0.0001)) {
    m_priceDecimals = 4;
    m_priceFormat = "%.4f";
  }
}

void COrderPage::ShowInQuote(const std::string& code) {
  if (m_mini.Typed() && m_mini.GetSafeHwnd() && m_mini.IsWindowVisible()) {
    if (DataSetting(&GGQQ_DATA::IsOverlapQQCode)) {
      char b[32];
      // Where codes of the two markets overlap, a leading digit tells them apart: key '%' turns
      // 10001234 into "810001234", any other key into "910001234".
      std::snprintf(b, sizeof b, "%d%s", m_marketKey == '%' ? 8 : 9, code.c_str());
      m_mini.Typed()->SetCode(b);
    } else {
      m_mini.Typed()->SetCode(code.c_str());
    }
  }
  ShowCodeInQuote(Port(), m_hWnd, m_marketKey, code.c_str(), false);
  // Arms OnQuotePrice to put the new contract's first quote price into the price edit.
  m_quotePriceFlag = 1;
}

void COrderPage::ClearQuote() {
  if (m_mini.Typed() && m_mini.GetSafeHwnd()) m_mini.Typed()->SetCode("");
}

// The text is checked before the amount is worked out, so that the amount follows the checked
// text.
void COrderPage::OnPriceEdited() {
  OnNumberEditChange(this, &m_priceEdit, 4, m_priceDecimals);
  UpdateAmount();
}

void COrderPage::OnQuantityEdited() {
  OnNumberEditChange(this, &m_quantityEdit, 10, -1);
  UpdateAmount();
}

void COrderPage::TakeWholeMaximum(const std::string& maximum) {
  // atoi stops at the decimal point: "12.00" becomes "12", and an empty text "0".
  SetItemText(4015, std::to_string(std::atoi(maximum.c_str())));
  UpdateAmount();
}

std::string COrderPage::SelectedComboText(int id) {
  CComboBox* box = static_cast<CComboBox*>(GetDlgItem(id));
  int sel = box ? box->GetCurSel() : -1;
  if (sel < 0) return "";
  char text[128] = {};
  box->GetLBText(sel, text);
  // Converted back from display text, so the result can be compared with fields of the host's
  // answers.
  return ShownTextToGb(text);
}

// Unit "10000", quantity "2" and price "0.1234" give "2468.0000" with "%.4f". Any other format
// text gives three decimals, and an empty number counts as 0.
std::string COrderPage::Amount(const std::string& unit, const std::string& quantity,
                               const std::string& price, const std::string& format) {
  double v = std::atof(unit.c_str()) * std::atof(quantity.c_str()) * std::atof(price.c_str());
  char text[64];
  std::snprintf(text, sizeof text, format == "%.4f" ? "%.4f" : "%.3f", v);
  return text;
}

// With a threshold of 10, an underlying of 2.5 and a type 0 strike of 2.8 lie 12 percent out and
// return true. An in-the-money contract has a negative distance.
bool COrderPage::FarOutOfMoney(double s, double k, int optionType) {
  if (!(s > 0.00001)) return false;
  double distance = OutOfMoneyPercent(s, k, optionType);
  // A small margin keeps a distance that equals the threshold (10 % against 10) from warning.
  return (double)DataSetting(&GGQQ_DATA::GGQQJWTXRATIO) < distance - 1e-9;
}

std::string COrderPage::CollectTradingCodes(CComboBox* codes, const std::string& underlying,
                                            const std::string& expiry, const std::string& strike,
                                            int optionType, bool once) {
  // Emptied before the cache is asked, so without a cached answer no old codes stay in the combo.
  codes->ResetContent();
  std::string last140;
  if (CJobHolder cached{CachedAnswer(1322)}) {
    cached->MoveFirst();
    while (cached->NextRow(0)) {
      last140 = JobField(cached.get(), 140, 32);
      if (last140 != underlying) continue;
      if (!expiry.empty() && JobField(cached.get(), 540, 32) != expiry) continue;
      if (!strike.empty() && JobField(cached.get(), 145, 32) != strike) continue;
      if (optionType != -1 && std::atoi(JobField(cached.get(), 333, 8).c_str()) != optionType) continue;
      std::string code = JobField(cached.get(), 510, 64);
      if (once) AddOnce(codes, code);
      else codes->AddString(QelGbToDisplay(code.c_str()).c_str());
    }
  }
  char filter[256];
  // With 510050 in the last row, type 0, expiry 202406 and strike 2.500 the filter is
  // "140=510050|333=0|540=202406|538=2.500". The strike is compared with field 145 above but goes
  // into the filter as 538.
  int n = std::snprintf(filter, sizeof filter, "%d=%s|", 140, last140.c_str());
  if (optionType != -1) n += std::snprintf(filter + n, sizeof filter - n, "%d=%d|", 333, optionType);
  if (!expiry.empty()) n += std::snprintf(filter + n, sizeof filter - n, "%d=%s|", 540, expiry.c_str());
  if (!strike.empty()) std::snprintf(filter + n, sizeof filter - n, "%d=%s", 538, strike.c_str());
  return filter;
}

// Also leaves the quantity focused and selected, so that typing replaces the maximum.
void COrderPage::TakeMaximum(int maxId) {
  long most = std::atol(ItemText(maxId).c_str());
  SetItemText(4015, std::to_string(most));
  m_quantityEdit.SetFocus();
  m_quantityEdit.SetSel(0, -1);
}

void COrderPage::ShowOrderAnswer(IJelkJob* job) {
  std::string message = FirstRowField(job, 149);
  if (message.empty()) {
    message = GetResString(kStrOrderDone);
    // The placeholder is replaced by hand, not by a printf call, so any other percent sign in the
    // text stays as it is.
    size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, JobField(job, 146));
  }
  Box(message.c_str(), MB_ICONQUESTION);
}

// "5,3,0,0,2,1" with nth 2 gives "3"; a text without a comma is returned whole for any nth.
std::string COrderPage::KindMaximum(const std::string& field, int nth) {
  if (field.find(',') == std::string::npos) return field;
  return GetNthField(field.c_str(), nth, ',');
}

// Reports one missing field at a time, in the order code, price, quantity. An empty price passes
// when `limit` is false.
bool COrderPage::CheckOrderInput(const std::string& code, const std::string& price,
                                 const std::string& quantity, bool limit) {
  const char* missing = nullptr;
  int focus = 0;
  if (code.empty()) missing = "请输入合约编码", focus = 4019;
  else if (price.empty() && limit) missing = "请输入委托价格", focus = 4007;
  else if (quantity.empty()) missing = "请输入委托数量", focus = 4015;
  if (!missing) return true;
  Box(missing, MB_ICONINFORMATION);
  // The focus is set after the box has closed, because the box takes the focus while it is open.
  FocusDlgItem(this, focus);
  return false;
}

// Can fill the price in two ways: from the mini quote's own fields under the condition below, and
// from the price carried by the message.
LRESULT COrderPage::OnQuotePrice(WPARAM price, LPARAM kind) {
  if (DataSetting(&GGQQ_DATA::qsid) == 102 && kind == 1000 && m_mini.Typed() && m_mini.GetSafeHwnd()) {
    char b[198] = {};
    m_mini.Typed()->GetField(kMiniQuoteLast, b, sizeof b, 0);
    if (!b[0]) m_mini.Typed()->GetField(kMiniQuoteBid, b, sizeof b, 0);
    double v = b[0] ? std::atof(b) : 0;
    // The flag lets one price through per ShowInQuote, so later quotes do not overwrite what the
    // user has typed.
    if (v > 0.0001 && m_quotePriceFlag) {
      char t[32];
      std::snprintf(t, sizeof t, "%.3f", v);
      SetItemText(4007, t);
      m_quotePriceFlag = 0;
    }
  }
  // The message carries the price in ten-thousandths: 1234 stands for 0.1234. It is taken only
  // while a limit type is selected.
  double picked = (double)price * 0.0001;
  if (picked > 0.00001 && LimitTypeSelected()) {
    m_priceEdit.SetFocus();
    SetItemText(4007, PriceToStr(picked, m_priceDecimals));
  }
  return 0;
}

LRESULT COrderPage::OnHostReady(WPARAM, LPARAM) {
  // An inactive page returns before the stale mark is read, so the mark waits until the page is
  // active.
  if (!IsActiveFeature()) return 0;
  if (m_accountsStale) {
    m_accountsStale = 0;
    FillGddmCombo(this, &m_gddmCombo);
    return OnRefresh(0, 0);
  }
  Reload();
  return 0;
}

// Only marks the change; the next OnHostReady on the active page refills the combo and refreshes.
LRESULT COrderPage::OnAccountsChanged(WPARAM, LPARAM) {
  m_accountsStale = 1;
  return 0;
}

// On false, *code is left as it was.
bool COrderPage::ChosenRowCode(LPARAM text, long number, std::string* code) {
  const char* row = reinterpret_cast<const char*>(text);
  if (!row || !std::strchr(row, ',')) return false;
  CJobHolder cached(CachedAnswer(number));
  if (!cached) return false;
  cached->MoveFirst();
  // atoi stops at the comma, so a text beginning "3," seeks row 3.
  if (!cached->SeekRow(std::atoi(row))) return false;
  *code = JobField(cached.get(), 391);
  // Read while the cached answer still stands on the chosen row.
  int key = RowMarketKey(cached.get(), JobField(cached.get(), 140));
  if (DataSetting(&GGQQ_DATA::EnableSZGGQQ))
    SwitchOrderMarketSimple(this, key, &m_marketKey, &m_priceTypes, &m_gddmCombo);
  return true;
}
