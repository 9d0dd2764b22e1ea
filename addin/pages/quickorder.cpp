// The quick-order window.
#include "addin/pages/quickorder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "platform/sys/codepage.h"

namespace {

// Sends one option order from a small modal window, either set up by a four-character command in
// m_param or for the security the host is showing. OnInitDialog fills and locks the fields and
// starts a timer; OnTimer reads the quote until a price is there and writes it into the price
// edit. OnOK checks the fields and asks for confirmation, SendOrder submits the job, and OnAnswer
// shows the result and closes the window. m_direction selects the table row that decides caption,
// quote side and order fields, and m_code must be set before a quote is read. Once a job is
// submitted, m_sent blocks another.
constexpr UINT kCaption = 4174, kDirectionLabel = 4176, kDirection = 4126, kCodeLabel = 4040,
               kCode = 4166, kPriceLabel = 4057, kPrice = 4007, kQuantityLabel = 4059,
               kQuantity = 4015;
constexpr int kStrHint = 15077;
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 0x80, 0);

// One row holds all that a direction decides, so the caption, the price side and the order fields
// cannot drift apart.
struct Direction {
  const char* text;
  COLORREF colour;
  const char* op;     // 113
  const char* side;   // 130
  bool fromAsk;       // the price from ask 1 (bid 1 otherwise), ticks upward
  UINT confirmFlags;
};
// The order is fixed: direction d is entry d - 1, the combo is filled in the same order, and the
// command's first digit is the same number. A new or moved row must fit all three.
const Direction kDirections[] = {
    {"买入开仓", kRed, "1", "0", true, 0x100041},
    {"卖出平仓", kGreen, "2", "1", false, 0x200041},
    {"卖出开仓", kGreen, "1", "1", false, 0x200041},
    {"买入平仓", kRed, "2", "0", true, 0x100041},
};
// Null for a direction outside 1 to 4, as a command can hold any character; callers have to test
// it.
const Direction* DirectionOf(int d) { return d >= 1 && d <= 4 ? &kDirections[d - 1] : nullptr; }

// Copied bytewise because the offsets used in the quote block, 61 and 101, are not aligned for a
// float.
float FloatAt(const BYTE* b, size_t at) {
  float v;
  std::memcpy(&v, b + at, sizeof v);
  return v;
}

// Works on the formatted text, so a price that rounds to zero counts as none: 0.0004 with three
// decimals is "0.000".
bool IsZeroText(const std::string& t) { return t == "0.000" || t == "0.0000"; }

}  // namespace

BEGIN_MESSAGE_MAP(CQuickOrderDlg, CAddinModalDlg)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_CBN_SELCHANGE(kDirection, OnDirectionChange)
END_MESSAGE_MAP()

CQuickOrderDlg::CQuickOrderDlg(IAddin* owner, CWnd* parent)
    : CAddinModalDlg(kDlgQuickOrder, CAddinPortRef(), parent) {
  // The base is constructed with an empty binding, so it is attached to the add-in here, before
  // the window is created.
  m_binding.AttachFromAddin(owner);
}

CQuickOrderDlg::~CQuickOrderDlg() = default;

const char* CQuickOrderDlg::DirectionText(int direction) {
  const Direction* d = DirectionOf(direction);
  return d ? d->text : "";
}

std::string CQuickOrderDlg::ItemGb(int id) { return DlgItemTextGb(this, id); }
void CQuickOrderDlg::SetItemGb(int id, const std::string& text) { SetDlgItemTextGb(this, id, text); }

void CQuickOrderDlg::DoDataExchange(CDataExchange* pDX) {
  CAddinModalDlg::DoDataExchange(pDX);
  // Data exchange can run again with a later UpdateData, and a control must not be subclassed or
  // attached twice.
  if (m_attached) return;
  m_attached = true;
  m_directions.SubclassDlgItem(kDirection, this);
  m_codeEdit.SubclassDlgItem(kCode, this);
  m_priceEdit.SubclassDlgItem(kPrice, this);
  m_quantityEdit.SubclassDlgItem(kQuantity, this);
  IAddinPort* port = Port();
  m_caption.AttachToDlgItem(port, this, kCaption);
  m_priceLabel.AttachToDlgItem(port, this, kPriceLabel);
  m_quantityLabel.AttachToDlgItem(port, this, kQuantityLabel);
  m_codeLabel.AttachToDlgItem(port, this, kCodeLabel);
  m_directionLabel.AttachToDlgItem(port, this, kDirectionLabel);
  m_okButton.AttachToDlgItem(port, this, IDOK);
  m_cancelButton.AttachToDlgItem(port, this, IDCANCEL);
}

void CQuickOrderDlg::FillDirections() {
  m_directions.ResetContent();
  for (int d = 1; d <= 4; ++d) m_directions.AddString(QelGbToDisplay(DirectionText(d)).c_str());
  // Selects the first entry, which is direction 1; a command's direction is selected afterwards.
  m_directions.SetCurSel(0);
}

void CQuickOrderDlg::ShowDirection() {
  const Direction* d = DirectionOf(m_direction);
  if (!d) return;
  // Falls back to the plain dialog item when the host's label is not there; WindowProc then gives
  // its colour.
  if (IHostLabel* label = m_caption.Typed()) {
    label->SetText(d->text);
    label->SetTextColor(d->colour);
  } else {
    SetItemGb(kCaption, d->text);
  }
}

// Takes the code, and on request the market, of the security shown in the host. On false, m_code
// and m_market are unchanged.
bool CQuickOrderDlg::TakeShownSecurity(bool takeMarket) {
  IAddinPort* port = Port();
  if (!port) return false;
  // The first call passes no buffer and asks just for the index, with -1 for nothing shown; the
  // second reads the record at that index.
  int index = port->QueryQuoteData("", 8, 124, nullptr, 1, 0, 0, 0, nullptr);
  if (index == -1) return false;
  BYTE record[64] = {};
  port->QueryQuoteData("", 8, 126, record, 1, 0, 0, 0, &index);
  // One byte longer than the 23 copied, so the code is terminated even when it fills its field.
  char code[24] = {};
  std::memcpy(code, record, 23);
  m_code = code;
  if (takeMarket) {
    WORD market;
    std::memcpy(&market, record + 60, sizeof market);
    // The market key as a number: 37 is '%' and 42 is '*'. With takeMarket false, m_market keeps
    // its value.
    m_market = market == 8 ? 37 : 42;
  }
  SetItemGb(kCode, m_code);
  return true;
}

void CQuickOrderDlg::StartQuoteTimer() {
  SetTimer(kTimerQuote, kQuoteMs, nullptr);
  m_timerRunning = true;
}

// The command's characters are direction, row, ticks and multiplier: "1235" means direction 1, row
// 2 of the quick-order list, 3 ticks and 5 times the row's quantity. "0000" opens the window for
// manual entry.
BOOL CQuickOrderDlg::OnInitDialog() {
  CAddinModalDlg::OnInitDialog();
  // Icon 4019 is the add-in's window icon; the platform's dialogs show the host's own.
  CentreOverParent(nullptr);
  // Without a command no field is filled and no quote timer starts.
  if (m_param.empty()) return TRUE;
  // Short commands are padded, so the four characters can be read without a length check: "12"
  // becomes "1200".
  if (m_param.size() < 4) m_param.resize(4, '0');
  if (m_param.compare(0, 4, "0000") != 0) {
    FillDirections();
    m_direction = m_param[0] - '0';
    ShowDirection();
    if (m_direction >= 1 && m_direction <= 4) m_directions.SetCurSel(m_direction - 1);
    m_directions.EnableWindow(FALSE);
    char selector = m_param[1];
    const KSXD_ITEM* row = nullptr;
    // Row 0 stands for the security shown in the host. `row` then stays null, so the quantity and
    // the price remain open for typing.
    if (selector == '0') {
      m_codeEdit.SetFocus();
      m_codeEdit.EnableWindow(FALSE);
      if (!TakeShownSecurity(false)) return FALSE;
    } else {
      // Row n of the quick-order list, as the command counted it (1 the first row).
      size_t n = (size_t)(selector - '0');
      // A row that is no digit or lies past the end of the list stops the setup here, before the
      // timer starts.
      if (selector < '1' || selector > '9' || n > QuickOrderList.size()) return TRUE;
      row = &*std::next(QuickOrderList.begin(), (long)(n - 1));
      // The extra byte terminates the code when it fills the whole field; the base quantity below
      // is copied in the same way.
      char code[sizeof row->hydm + 1] = {};
      std::memcpy(code, row->hydm, sizeof row->hydm);
      m_code = code;
      ShowCodeInQuote(Port(), m_hWnd, -1, m_code.c_str(), false);
      SetItemGb(kCode, m_code);
      m_codeEdit.EnableWindow(FALSE);
      // The contract's own market: a Shenzhen contract is not sent as a Shanghai one.
      BYTE info[8] = {};
      if (GetHostCodeInfo(Port(), m_code.c_str(), info)) m_market = info[0] ? 37 : 42;
    }
    // Any character that is not a digit counts as 0, here and for the multiplier.
    m_ticks = m_param[2] >= '0' && m_param[2] <= '9' ? m_param[2] - '0' : 0;
    int multiplier = m_param[3] >= '0' && m_param[3] <= '9' ? m_param[3] - '0' : 0;
    // A base quantity of "10" with multiplier 3 gives "30" and locks the edit. Without a row there
    // is nothing to multiply, so the user types the quantity.
    if (multiplier != 0 && row) {
      char base[sizeof row->sljs + 1] = {};
      std::memcpy(base, row->sljs, sizeof row->sljs);
      char text[32];
      std::snprintf(text, sizeof text, "%d", std::atoi(base) * multiplier);
      m_quantity = text;
      SetItemGb(kQuantity, m_quantity);
      m_quantityEdit.EnableWindow(FALSE);
    } else {
      m_quantity.clear();
      SetItemGb(kQuantity, "");
      m_quantityEdit.EnableWindow(TRUE);
    }
    // Locked when the command gives both ticks and a row, because OnTimer then works out the
    // price.
    m_priceEdit.EnableWindow(m_ticks != 0 && row ? FALSE : TRUE);
    StartQuoteTimer();
    return TRUE;
  }
  if (IHostLabel* label = m_caption.Typed()) label->SetText("闪电下单");
  else SetItemGb(kCaption, "闪电下单");
  FillDirections();
  m_direction = 1;
  m_codeEdit.SetFocus();
  m_codeEdit.EnableWindow(TRUE);
  // With no security shown, the code edit stays enabled and no timer runs. FALSE tells the dialog
  // manager to leave the focus where it was set.
  if (!TakeShownSecurity(true)) return FALSE;
  m_codeEdit.EnableWindow(FALSE);
  m_ticks = 0;
  m_priceEdit.EnableWindow(TRUE);
  StartQuoteTimer();
  // The code is known and the price comes from the timer, so the quantity is what the user still
  // has to enter.
  m_quantityEdit.SetFocus();
  return FALSE;
}

// False means there is no port. If no quote was delivered, the cleared block gives zero prices,
// which callers recognise with IsZeroText or pass on as they are.
bool CQuickOrderDlg::ReadQuote(std::string* ask, std::string* bid, bool takeDecimals) {
  IAddinPort* port = Port();
  if (!port) return false;
  BYTE block[161] = {};
  char code[32] = {};
  std::snprintf(code, sizeof code, "%s", m_code.c_str());
  int index = 0;
  port->QueryQuoteData(code, 8, 102, block, 1, 0, 0, 0, &index);
  // Any value other than 4 is taken as 3 decimals. OnDirectionChange passes false and so uses the
  // decimals already stored.
  if (takeDecimals) {
    WORD decimals;
    std::memcpy(&decimals, block + 153, sizeof decimals);
    m_decimals = decimals == 4 ? 4 : 3;
    m_format = decimals == 4 ? "%.4f" : "%.3f";
  }
  char text[64];
  std::snprintf(text, sizeof text, m_decimals == 4 ? "%.4f" : "%.3f", FloatAt(block, 101));
  *ask = text;
  std::snprintf(text, sizeof text, m_decimals == 4 ? "%.4f" : "%.3f", FloatAt(block, 61));
  *bid = text;
  return true;
}

// An empty side of the book falls back to the other: with ask "0.000" and bid "0.125", direction 1
// gets "0.125". If both are zero, the result is zero.
std::string CQuickOrderDlg::SideOf(int direction, const std::string& ask,
                                   const std::string& bid) const {
  const Direction* d = DirectionOf(direction);
  if (!d) return "";
  const std::string& mine = d->fromAsk ? ask : bid;
  const std::string& other = d->fromAsk ? bid : ask;
  return IsZeroText(mine) && !IsZeroText(other) ? other : mine;
}

void CQuickOrderDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerQuote) return;
  // Stopped on each tick and started again only while both sides are zero. Once a price has been
  // filled in, no later tick overwrites what the user types.
  KillTimer(kTimerQuote);
  m_timerRunning = false;
  std::string ask, bid;
  if (!ReadQuote(&ask, &bid, true)) return;
  if (IsZeroText(ask) && IsZeroText(bid)) {
    StartQuoteTimer();   // the quote has not arrived yet
    return;
  }
  const Direction* d = DirectionOf(m_direction);
  std::string price;
  if (d) {
    char text[64];
    std::snprintf(text, sizeof text, "%s", SideOf(m_direction, ask, bid).c_str());
    // The text is changed in place. Buying directions step the ask upward by m_ticks and selling
    // ones step the bid downward, so the ticks make the price more likely to be met.
    StepPriceText(text, sizeof text, m_ticks, d->fromAsk, m_decimals);
    price = text;
  }
  m_price = price;
  SetItemGb(kPrice, price);
}

// Adds no ticks: the combo is locked when a command set the direction, and manual entry has
// m_ticks at 0.
void CQuickOrderDlg::OnDirectionChange() {
  int sel = m_directions.GetCurSel();
  if (sel < 0) return;
  m_direction = sel + 1;
  std::string ask, bid;
  if (!ReadQuote(&ask, &bid, false)) return;
  std::string price = SideOf(m_direction, ask, bid);
  if (price.size() > 31) price.resize(31);
  m_price = price;
  SetItemGb(kPrice, price);
}

void CQuickOrderDlg::OnOK() {
  // SendOrder sets the mark when the submission succeeds and nothing here clears it, so repeated
  // Enter or clicks send no second order.
  if (m_sent) return;   // one order a window
  // Read back from the controls because the user may have changed them since they were filled.
  m_code = ItemGb(kCode);
  m_price = ItemGb(kPrice);
  m_quantity = ItemGb(kQuantity);
  const char* hint = GetResString(kStrHint);
  if (m_code.empty()) {
    HostMessageBox("请选择合约编码", hint, MB_ICONINFORMATION);
    return;
  }
  if (m_price.empty()) {
    HostMessageBox("请输入委托价格", hint, MB_ICONINFORMATION);
    m_priceEdit.SetFocus();
    return;
  }
  if (m_quantity.empty()) {
    HostMessageBox("请输入委托数量", hint, MB_ICONINFORMATION);
    m_quantityEdit.SetFocus();
    return;
  }
  if (g_nQuickOrderConfirm) {
    std::string text = std::string(DirectionText(m_direction)) + "\r\n" +
                       FillFormat("合约编码: %s\r\n委托价格: %s\r\n委托数量: %s\r\n\r\n您确定吗?",
                                  {m_code, m_price, m_quantity});
    const Direction* d = DirectionOf(m_direction);
    IJelkGUIUtility* gui = m_binding.gui;
    // Any answer but 1 stops the order, and without the host's GUI object the answer is 0, so
    // nothing is sent unconfirmed while confirmation is switched on.
    int answer = gui ? gui->ConfirmBox(text.c_str(), "委托确认", d ? d->confirmFlags : 0x41, m_hWnd, 1, 0)
                     : 0;
    if (answer != 1) return;
  }
  SendOrder();
}

// Sends the members as OnOK has just read them. Without a client or a job it returns with the
// window open and m_sent still false.
void CQuickOrderDlg::SendOrder() {
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client) return;
  CJobHolder job(client->NewJob(0, 0));
  if (!job) return;
  job->Reset(0);
  job->SetFunction(1294);
  job->SetField(121, RequestUserId(client.get()).c_str(), 0);
  job->SetField(391, m_code.c_str(), 0);
  job->SetField(145, m_price.c_str(), 0);
  job->SetField(144, m_quantity.c_str(), 0);
  job->SetFieldInt(125, m_market);
  // 113 once: the direction's operation.
  if (const Direction* d = DirectionOf(m_direction)) {
    job->SetField(113, d->op, 0);
    job->SetField(130, d->side, 0);
  }
  // The wait starts before the submission, so it is already on when the answer comes. OnAnswer
  // ends it; a failed submission ends it here and lets the user try again.
  BeginWait();
  if (job->Submit(m_hWnd, kMsgJobAnswer, 1294, 0)) m_sent = true;
  else EndWait();
}

// Runs when the host posts the job's answer. The window closes on success and on a reported error,
// but stays open when no answer can be fetched.
LRESULT CQuickOrderDlg::OnAnswer(WPARAM handle, LPARAM) {
  IJelkJob* answer = Port() ? Port()->GetAnswer(handle) : nullptr;
  const char* hint = GetResString(kStrHint);
  if (!answer) {
    EndWait();
    HostMessageBox("未能获得可用的工作句柄", hint, MB_ICONHAND);
    return -1;
  }
  CJobHolder job(answer);
  // The low 16 bits of the tag carry the number given to Submit; an answer to anything else leaves
  // the wait running.
  if ((job->GetTag() & 0xFFFF) != 1294) return 0;
  EndWait();
  if (job->HasError()) {
    HostMessageBox(job->GetErrorText(), hint, MB_ICONQUESTION);
    // Closes after an error as well, because m_sent would block another try in this window.
    EndDialog(IDOK);
    return -1;
  }
  job->MoveFirst();
  job->NextRow(0);
  std::string message = JobField(job.get(), 149, 256);
  // The server's own message has priority; otherwise the text is built with the order number from
  // field 146.
  if (message.empty())
    message = FillFormat("个股期权委托已提交，委托编号%s", {JobField(job.get(), 146, 64)});
  HostMessageBox(message.c_str(), hint, MB_ICONQUESTION);
  EndDialog(IDOK);
  return 0;
}

void CQuickOrderDlg::OnCancel() {
  KillTimer(kTimerQuote);
  m_timerRunning = false;
  CAddinModalDlg::OnCancel();
}

LRESULT CQuickOrderDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    OnTimer((UINT_PTR)wParam);
    return 0;
  }
  // The window can go away without passing through OnCancel, for instance through EndDialog, so
  // the timer is stopped here too.
  if (message == WM_CLOSE || message == WM_DESTROY) {
    KillTimer(kTimerQuote);
    m_timerRunning = false;
  }
  // The edits are checked on each change, and the message still goes on to the base class.
  // m_decimals follows the last quote read by OnTimer.
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    UINT id = LOWORD(wParam);
    if (id == kCode) OnNumberEditChange(this, &m_codeEdit, 1, -1);
    else if (id == kPrice) OnNumberEditChange(this, &m_priceEdit, 4, m_decimals);
    else if (id == kQuantity) OnNumberEditChange(this, &m_quantityEdit, 10, -1);
  }
  // Colours the caption when it paints as a plain static; the null brush leaves the background
  // behind the text untouched.
  if (message == WM_CTLCOLORSTATIC && (HWND)lParam == ::GetDlgItem(m_hWnd, kCaption)) {
    HDC dc = (HDC)wParam;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kRed);
    return (LRESULT)::GetStockObject(NULL_BRUSH);
  }
  return CAddinModalDlg::WindowProc(message, wParam, lParam);
}

// Takes the keys before the dialog manager does, to walk direction, price and quantity; keys not
// matched here keep their usual dialog behaviour.
BOOL CQuickOrderDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    WPARAM key = msg->wParam;
    HWND at = msg->hwnd;
    bool priceOn = m_priceEdit.IsWindowEnabled() != FALSE;
    bool quantityOn = m_quantityEdit.IsWindowEnabled() != FALSE;
    bool forward = key == VK_TAB || key == VK_RETURN || key == VK_DOWN;
    // The parent test covers the combo's inner edit, which may be the window that receives the
    // key.
    if (forward && (at == m_directions.GetSafeHwnd() || ::GetParent(at) == m_directions.GetSafeHwnd())) {
      m_priceEdit.SetFocus();
      return TRUE;
    }
    if (forward && at == m_priceEdit.GetSafeHwnd() && priceOn) {
      m_quantityEdit.SetFocus();
      return TRUE;
    }
    // Enter in the quantity goes straight to OnOK, so with confirmation switched off this key
    // sends the order.
    if (key == VK_RETURN && at == m_quantityEdit.GetSafeHwnd() && quantityOn) {
      if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
      OnOK();
      return TRUE;
    }
    if (key == VK_RETURN && at == ::GetDlgItem(m_hWnd, IDOK)) {
      OnOK();
      return TRUE;
    }
    // Enter on Cancel must be caught here so that it cancels and is not taken for the default
    // button.
    if (key == VK_RETURN && at == ::GetDlgItem(m_hWnd, IDCANCEL)) {
      OnCancel();
      return TRUE;
    }
    if (key == VK_UP && at == m_quantityEdit.GetSafeHwnd()) {
      m_priceEdit.SetFocus();
      return TRUE;
    }
    if (key == VK_UP && at == m_priceEdit.GetSafeHwnd() && priceOn) {
      m_directions.SetFocus();
      return TRUE;
    }
  }
  return CAddinModalDlg::PreTranslateMessage(msg);
}
