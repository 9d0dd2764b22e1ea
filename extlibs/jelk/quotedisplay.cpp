// The host's quote display panel.
#include "extlibs/jelk/quotedisplay.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "extlibs/jelk/hosttext.h"
#include "extlibs/jelk/jelkhost.h"

namespace {
// Builds a two-row panel of child controls and turns their notifications into calls on the host. A
// change of code or market runs Pick, which hands the contract to the host, and then Refresh,
// which asks the host for the shown contract and its quote. The panel stores no contract of its
// own: Refresh and PlaceOrder both start from the host's ShownCode. Texts in the source pass
// through HostDisplayText on their way to a control.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The order row's directions: the direction value (0 buy, 1 sell) and open (0) or close (1).
struct Side {
  const char* text;
  int16_t direction;
  uint16_t openClose;
};
// The position in this table is the position in the direction list, since Create adds the texts in
// this order and PlaceOrder indexes with the selection: position 1 gives direction 1 and openClose
// 1.
const Side kSides[] = {{"买入开仓", 0, 0}, {"卖出平仓", 1, 1}, {"卖出开仓", 1, 0}, {"买入平仓", 0, 1}};
// The price kinds the panel offers: 3 the limit price typed, 1 the market's.
struct Kind {
  const char* text;
  uint16_t kind;
};
const Kind kKinds[] = {{"限价", 3}, {"市价", 1}};
}

BOOL CQuoteDisplay::Create(CWnd* parent, const RECT& rect, UINT id) {
  if (!CreateEx(0, nullptr, "", kChild, rect, parent, id)) return FALSE;
  RECT market = {4, 4, 92, 200}, code = {96, 4, 186, 26}, quote = {190, 4, rect.right - rect.left - 4, 26};
  if (!m_market.Create(kChild | CBS_DROPDOWNLIST | WS_VSCROLL, market, this, kMarketId) ||
      !m_code.Create(kChild | WS_BORDER | ES_AUTOHSCROLL, code, this, kCodeId) ||
      !m_quote.Create("", kChild | SS_LEFT, quote, this, kQuoteId))
    return FALSE;
  // Pick goes by position: 1 gives market 9, anything else, no selection included, gives 8.
  m_market.AddString(HostDisplayText("上海期权").c_str());   // market kind 8
  m_market.AddString(HostDisplayText("深圳期权").c_str());   // market kind 9
  m_market.SetCurSel(0);
  m_code.SetLimitText(8);
  int width = rect.right - rect.left;
  RECT side = {4, 32, 92, 200}, kind = {96, 32, 156, 200}, price = {160, 32, 236, 54},
       quantity = {240, 32, 296, 54}, order = {300, 32, 350, 54}, flash = {354, 32, 430, 54},
       result = {434, 32, width - 4, 54};
  if (!m_side.Create(kChild | CBS_DROPDOWNLIST | WS_VSCROLL, side, this, kSideId) ||
      !m_kind.Create(kChild | CBS_DROPDOWNLIST | WS_VSCROLL, kind, this, kKindId) ||
      !m_price.Create(kChild | WS_BORDER | ES_AUTOHSCROLL, price, this, kPriceId) ||
      !m_quantity.Create(kChild | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER, quantity, this, kQuantityId) ||
      !m_order.Create(HostDisplayText("下单").c_str(), kChild | BS_PUSHBUTTON, order, this, kOrderId) ||
      !m_flash.Create(HostDisplayText("闪电下单").c_str(), kChild | BS_PUSHBUTTON, flash, this, kFlashId) ||
      !m_result.Create("", kChild | SS_LEFT, result, this, kResultId))
    return FALSE;
  for (const Side& s : kSides) m_side.AddString(HostDisplayText(s.text).c_str());
  for (const Kind& k : kKinds) m_kind.AddString(HostDisplayText(k.text).c_str());
  m_side.SetCurSel(0);
  m_kind.SetCurSel(0);
  m_price.SetLimitText(12);
  m_quantity.SetLimitText(8);
  return TRUE;
}

void CQuoteDisplay::PlaceOrder() {
  const std::string& code = m_host->ShownCode();
  auto show = [this](const std::string& gb) { m_result.SetWindowText(HostDisplayText(gb.c_str()).c_str()); };
  if (code.empty()) {
    show("请先选择合约");
    return;
  }
  char price[32] = {}, quantity[32] = {};
  m_price.GetWindowText(price, sizeof price);
  m_quantity.GetWindowText(quantity, sizeof quantity);
  int sideAt = m_side.GetCurSel(), kindAt = m_kind.GetCurSel();
  // No selection is reported as -1, which would index before the tables.
  if (sideAt < 0 || kindAt < 0) return;
  QuoteOrderRecord order = {};
  // The record starts as zeros and at most the field's size less one is copied, so the code stays
  // terminated.
  std::memcpy(order.code, code.data(), std::min<size_t>(code.size(), sizeof order.code - 1));
  order.direction = kSides[sideAt].direction;
  order.openClose = kSides[sideAt].openClose;
  order.priceKind = kKinds[kindAt].kind;
  // Text without a number reads as 0. The checks below turn that away for the quantity, but for
  // the price just with kind 3: a market order carries whatever price was typed.
  order.price = (float)std::atof(price);
  order.quantity = std::atoi(quantity);
  if (order.quantity <= 0) {
    show("请输入委托数量");
    return;
  }
  if (order.priceKind == 3 && order.price <= 0) {
    show("请输入委托价格");
    return;
  }
  QuoteOrderResult result = {};
  int length = 0;
  int accepted = m_host->PlaceQuoteOrder(order, &result, &length);
  // The result is read only when the host filled a whole record. Otherwise the return value picks
  // the wording: nonzero shows the outcome as unknown, zero shows that the order could not be
  // sent.
  if (length != (int)sizeof result) {
    show(accepted ? "委托结果未知" : "委托未能发送");
    return;
  }
  // A field filled to its last byte has no terminator, so strnlen bounds it.
  std::string message(result.message, strnlen(result.message, sizeof result.message));
  std::string number(result.orderNo, strnlen(result.orderNo, sizeof result.orderNo));
  if (result.status == 1)
    show("委托编号 " + number + (message.empty() ? std::string() : "  " + message));
  else
    show("委托失败: " + message);
}

std::string CQuoteDisplay::ResultText() const {
  char text[256] = {};
  if (m_result.GetSafeHwnd()) ::GetWindowText(m_result.GetSafeHwnd(), text, sizeof text);
  return text;
}

// Eight digits name a contract of the chosen market; anything else shows nothing.
void CQuoteDisplay::Pick() {
  // Room beyond eight characters lets a longer text be seen as longer and turned away, rather than
  // cut to eight digits.
  char text[32] = {};
  m_code.GetWindowText(text, sizeof text);
  std::string code(text);
  bool digits = code.size() == 8;
  for (char c : code) digits = digits && std::isdigit((unsigned char)c);
  m_host->ShowInQuoteDisplay(digits ? code : std::string(), m_market.GetCurSel() == 1 ? 9 : 8);
  Refresh();
}

void CQuoteDisplay::Refresh() {
  if (!m_quote.GetSafeHwnd()) return;
  const std::string& code = m_host->ShownCode();
  if (code.empty()) {
    m_quote.SetWindowText("");
    return;
  }
  unsigned char block[CJelkHost::kQuoteBlockSize];
  if (!m_host->QueryQuoteData(code.c_str(), m_host->ShownMarket(), 102, block, 1, 0, 0, 0, nullptr)) {
    m_quote.SetWindowText(HostDisplayText("无行情").c_str());
    return;
  }
  // The last price, bid 1 and ask 1 are floats at these byte offsets of the block; 61 and 101 are
  // not multiples of 4, so the values are copied out rather than read through a float pointer.
  float v[3];
  const size_t offsets[3] = {20, 61, 101};
  for (int i = 0; i < 3; ++i) std::memcpy(&v[i], block + offsets[i], sizeof(float));
  char line[128];
  std::snprintf(line, sizeof line, "最新 %.4f  买一 %.4f  卖一 %.4f", v[0], v[1], v[2]);
  m_quote.SetWindowText(HostDisplayText(line).c_str());
}

std::string CQuoteDisplay::QuoteText() const {
  char text[256] = {};
  if (m_quote.GetSafeHwnd()) ::GetWindowText(m_quote.GetSafeHwnd(), text, sizeof text);
  return text;
}

LRESULT CQuoteDisplay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND &&
      ((LOWORD(wParam) == kCodeId && HIWORD(wParam) == EN_CHANGE) ||
       (LOWORD(wParam) == kMarketId && HIWORD(wParam) == CBN_SELCHANGE))) {
    Pick();
    return 0;
  }
  // m_result is created last, so its window stands for both rows being there; a WM_SIZE that comes
  // earlier, while CreateEx runs, moves nothing. The message still goes on to CWnd.
  if (message == WM_SIZE && m_result.GetSafeHwnd()) {
    // The quote line and the answer stretch to the panel's right edge.
    int width = LOWORD(lParam);
    // A panel width of 500 gives 306, which ends at 496 and keeps the 4-pixel margin of Create;
    // below 194 the result is held at 0 instead of going negative.
    m_quote.MoveWindow(190, 4, std::max(0, width - 194), 22, TRUE);
    m_result.MoveWindow(434, 32, std::max(0, width - 438), 22, TRUE);
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kOrderId) {
    PlaceOrder();
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kFlashId) {
    m_host->RunQuickOrder("0000");
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
