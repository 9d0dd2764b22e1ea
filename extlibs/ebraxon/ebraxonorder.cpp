// The futures order panel (template 4072) that a quote panel embeds below its board: the
// contract it was handed, a price (a book row's price when one is handed over) and a quantity,
// and four order buttons (buy or sell, to open or to close), each placing one leg through
// function 11 after the user confirms it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "extlibs/ebraxon/ebraxonblock.h"
#include "extlibs/ebraxon/ebraxonstate.h"
#include "extlibs/jelk/jelkrecords.h"
#include "extlibs/jelk/unitlook.h"
#include "platform/ctl/controls.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "records/stockrecs.h"

// Declared again so that Order can call it; the signature must stay the same as that of the
// definition in ebraxon.cpp.
QEL_EXPORT int CTP_BrannokGN(int function, const void* request, int len, void* answer, int* answerLen, int);

namespace {

constexpr UINT kIdcContract = 1401, kIdcPriceLabel = 1402, kIdcPrice = 1403, kIdcQtyLabel = 1404, kIdcQty = 1405,
               kIdcAnswer = 1406, kIdcBuyOpen = 1411, kIdcSellOpen = 1412, kIdcBuyClose = 1413,
               kIdcSellClose = 1414;
constexpr int kRowHeight = 22;

struct OrderButton {
  UINT id;
  const char* text;
  int side, close;
};
// side and close go unchanged into the leg record. The order matters too: m_buttons uses the same
// index, so Layout puts the two opening buttons on the upper row and the two closing ones below.
constexpr OrderButton kButtons[] = {{kIdcBuyOpen, "买入开仓", 0, 0},
                                    {kIdcSellOpen, "卖出开仓", 1, 0},
                                    {kIdcBuyClose, "买入平仓", 0, 1},
                                    {kIdcSellClose, "卖出平仓", 1, 1}};

std::string Shown(const std::string& gb) { return QelGbToDisplay(gb.c_str()); }

using WorkedFn = void (*)(void* context);

// Must be created with new, because the panel deletes itself once its window is gone. SetSecurity
// and TakePrice fill the contract and price, Order turns them and the typed quantity into a
// one-leg block, and the answer's text ends up in m_answer.
class CFuturesOrderPanel : public CWnd {
 public:
  CFuturesOrderPanel(WorkedFn worked, void* context) : m_worked(worked), m_context(context) {}

  BOOL Make(HWND parent) {
    if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr))
      return FALSE;
    // Set only after CreateEx succeeds. MFC can call PostNcDestroy for a failed creation too, and
    // with the flag still false the delete is left to CTP_CreateOrderPanel, so the object is not
    // freed twice.
    m_made = true;
    const CRect none(0, 0, 0, 0);
    m_contract.Create("", WS_CHILD | WS_VISIBLE, none, this, kIdcContract);
    m_priceLabel.Create(Shown("价格").c_str(), WS_CHILD | WS_VISIBLE, none, this, kIdcPriceLabel);
    m_price.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, none, this, kIdcPrice);
    m_qtyLabel.Create(Shown("数量").c_str(), WS_CHILD | WS_VISIBLE, none, this, kIdcQtyLabel);
    m_qty.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, none, this, kIdcQty);
    m_qty.SetWindowText("1");
    for (size_t i = 0; i < 4; ++i)
      m_buttons[i].Create(Shown(kButtons[i].text).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this,
                          kButtons[i].id);
    m_answer.Create("", WS_CHILD | WS_VISIBLE, none, this, kIdcAnswer);
    return TRUE;
  }

  // The quantity is the one entry kept when the contract changes. A null s leaves the code empty,
  // which makes Order refuse.
  void SetSecurity(const StockInfo* s, int ext) {
    m_code.clear();
    m_market = -1;
    if (s) {
      // strnlen bounds the copy when the code fills its field without a closing zero.
      m_code.assign(s->Code, strnlen(s->Code, sizeof s->Code));
      m_market = s->nMarket;
      m_decimals = ext ? s->nExtDecimals : s->nDecimals;
    }
    const std::string name = s ? std::string(s->Name, strnlen(s->Name, sizeof s->Name)) : std::string();
    // The name is kept for display already.
    m_contract.SetWindowText((Shown("合约: " + m_code + " ") + name).c_str());
    // The old price and answer belonged to the previous contract and must not be carried over to
    // the new one.
    m_price.SetWindowText("");
    m_answer.SetWindowText("");
  }

  // Replaces whatever was typed. With m_decimals 2, a price of 3512.5 is shown as "3512.50"; a
  // price of 0 or less clears the field, so Order then asks for one.
  void TakePrice(float price) {
    char text[32] = {};
    if (price > 0) std::snprintf(text, sizeof text, "%.*f", m_decimals > 6 ? 6 : m_decimals, static_cast<double>(price));
    m_price.SetWindowText(text);
  }

  void Recolour() { ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); }

 protected:
  // The panel goes with its window, also when its parent view is destroyed first.
  void PostNcDestroy() override {
    // Nothing may touch a member after this, as the object is gone.
    if (m_made) delete this;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT painted = 0;
    // The page's look sees each message first; one it handles ends here and reaches neither the
    // switch nor CWnd.
    if (ebraxon::PageLook().Paint(m_hWnd, message, wParam, lParam, &painted)) return painted;
    switch (message) {
      case WM_SIZE: Layout(LOWORD(lParam)); break;
      case WM_COMMAND: {
        const UINT code = HIWORD(wParam), id = LOWORD(wParam);
        // The host is told before the order runs, for a button click as well as for the cursor
        // entering the price or quantity field.
        if (code == BN_CLICKED || code == EN_SETFOCUS) Worked();
        if (code == BN_CLICKED)
          for (const OrderButton& b : kButtons)
            if (b.id == id) return Order(b), 0;
        break;
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  void Worked() {
    if (m_worked) m_worked(m_context);
  }

  std::string Text(CWnd& w) {
    char text[64] = {};
    ::GetWindowTextA(w.GetSafeHwnd(), text, sizeof text);
    return text;
  }

  void Say(const std::string& gb) { m_answer.SetWindowText(Shown(gb).c_str()); }

  // Nothing is sent until every check has passed and the user has answered Yes. The call then runs
  // on this thread, so the panel waits for the result.
  void Order(const OrderButton& b) {
    const std::string priceText = Text(m_price), qtyText = Text(m_qty);
    char* end = nullptr;
    const double price = std::strtod(priceText.c_str(), &end);
    // The whole text must be a number: for "12.5x" strtod stops at the x, so *end is not 0 and the
    // price is refused. The bounds also keep out NaN and infinity, which strtod accepts.
    const bool priceOk = !priceText.empty() && end && *end == 0 && price > 0 && price < 1e9;
    const long qty = std::atol(qtyText.c_str());
    // The digits test refuses signs and blanks that atol would accept, leaving 1 to 999999.
    const bool qtyOk = !qtyText.empty() && qtyText.find_first_not_of("0123456789") == std::string::npos &&
                       qty > 0 && qty < 1000000;
    // Only the first failing condition is reported, contract and login before the typed values.
    const char* missing = m_code.empty()       ? "没有可委托的合约"
                          : !ebraxon::LoggedInAccount(nullptr, nullptr) ? "期货账户未登录"
                          : !priceOk           ? "请输入正确的委托价格"
                          : !qtyOk             ? "请输入正确的委托数量"
                                               : nullptr;
    if (missing) {
      Say(missing);
      return;
    }
    const std::string confirm = "请确认委托信息\r\n合约代码：" + m_code + "\r\n开平标志：" +
                                (b.close ? "平仓" : "开仓") + "\r\n买卖标志：" + (b.side ? "卖" : "买") +
                                "\r\n委托价格：" + priceText + "\r\n委托数量：" + qtyText;
    if (MessageBoxA(m_hWnd, Shown(confirm).c_str(), Shown("期货委托").c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    // The zeroed block leaves the name empty. The count goes to byte 50 and the single leg to
    // bytes 54 to 157, where ReadOrderBlock looks for them.
    unsigned char block[ebraxon::kOrderBlockSize] = {};
    const int32_t count = 1;
    std::memcpy(block + 50, &count, 4);
    // Zeroing also sets the fields not assigned below, priceType among them, which ReadOrderBlock
    // accepts as 0.
    JelkOptionOrder leg{};
    leg.market = static_cast<int16_t>(m_market);
    // At most one byte less than the field is copied, so the code keeps its closing zero.
    std::memcpy(leg.code, m_code.data(), m_code.size() < sizeof leg.code ? m_code.size() : sizeof leg.code - 1);
    leg.side = static_cast<int16_t>(b.side);
    leg.close = static_cast<int16_t>(b.close);
    // MultiLeg later prints this float with four decimals, so 3512.5 goes to the broker as
    // "3512.5000".
    leg.price = static_cast<float>(price);
    leg.quantity = static_cast<int32_t>(qty);
    leg.one = 1;
    std::memcpy(block + ebraxon::kLegsAt, &leg, sizeof leg);
    JelkOptionOrderAnswer answer{};
    // MultiLeg refuses an answer buffer shorter than kAnswerSize, which is the size of this
    // struct.
    int answerLen = sizeof answer;
    // The return value isn't needed: with this buffer, MultiLeg writes a text for an accepted leg,
    // a refused leg and an invalid block alike.
    CTP_BrannokGN(11, block, sizeof block, &answer, &answerLen, 0);
    Say(std::string(answer.text, strnlen(answer.text, sizeof answer.text)));
  }

  void Layout(int width) {
    // WM_SIZE can arrive while CreateEx is still running, before the child controls exist.
    if (!m_contract.GetSafeHwnd()) return;
    // For a width of 200, w is 192 and half 96, so the buttons start at 4 and 100 and are 94 wide
    // with a gap of 2.
    const int w = width > 8 ? width - 8 : 0, h = kRowHeight - 2, half = w / 2;
    m_contract.MoveWindow(4, 4, w, h);
    m_priceLabel.MoveWindow(4, 4 + kRowHeight, 36, h);
    m_price.MoveWindow(40, 4 + kRowHeight, w > 36 ? w - 36 : 0, h);
    m_qtyLabel.MoveWindow(4, 4 + 2 * kRowHeight, 36, h);
    m_qty.MoveWindow(40, 4 + 2 * kRowHeight, w > 36 ? w - 36 : 0, h);
    // i % 2 picks the column and i / 2 the row: button 3 goes to the right column at 4 + 4 * 22 =
    // 92.
    for (int i = 0; i < 4; ++i)
      m_buttons[i].MoveWindow(4 + (i % 2) * half, 4 + (3 + i / 2) * kRowHeight, half > 2 ? half - 2 : 0, h);
    // Twice the usual height, from 114 to 154, which is the lowest point the panel uses.
    m_answer.MoveWindow(4, 4 + 5 * kRowHeight, w, 2 * h);
  }

  bool m_made = false;   // the window was made: it owns the panel from then on
  WorkedFn m_worked;
  void* m_context;
  std::string m_code;
  // A market of -1 means no contract; ReadOrderBlock refuses negative markets as well.
  int m_market = -1, m_decimals = 2;
  CStatic m_contract, m_priceLabel, m_qtyLabel, m_answer;
  CEdit m_price, m_qty;
  CButton m_buttons[4];
};

// Gives null for a null handle, a window without a permanent CWnd or one of another class, so the
// exported functions do nothing for such a handle.
CFuturesOrderPanel* PanelOf(HWND panel) {
  return panel ? dynamic_cast<CFuturesOrderPanel*>(CWnd::FromHandlePermanent(panel)) : nullptr;
}

}  // namespace

// The panel, hidden, as a child of parent (the quote panel's view); worked (context) is called
// whenever the user works in it. Null without a parent.
QEL_EXPORT HWND CTP_CreateOrderPanel(HWND parent, int, WorkedFn worked, void* context) {
  if (!parent) return nullptr;
  auto* panel = new CFuturesOrderPanel(worked, context);
  if (!panel->Make(parent)) {
    delete panel;   // no window was made
    return nullptr;
  }
  return panel->GetSafeHwnd();
}

QEL_EXPORT void CTP_DestroyOrderPanel(HWND panel) {
  // DestroyWindow leads to PostNcDestroy, which deletes the panel, so p is invalid afterwards.
  if (CFuturesOrderPanel* p = PanelOf(panel)) p->DestroyWindow();
}

// The contract to order (null: none); the extended flag picks its price decimals.
QEL_EXPORT void CTP_OrderPanelSetSecurity(HWND panel, const StockInfo* security, int ext, int) {
  if (CFuturesOrderPanel* p = PanelOf(panel)) p->SetSecurity(security, ext);
}

// A book row handed over (side 0 sell, 1 buy; row 0 to 4): the panel takes the row's price.
QEL_EXPORT void CTP_OrderPanelTakeRow(HWND panel, int side, int row, float price) {
  // side and row are only checked for range; the price alone reaches the panel, and the user still
  // chooses buy or sell.
  if (side < 0 || side > 1 || row < 0 || row > 4) return;
  if (CFuturesOrderPanel* p = PanelOf(panel)) p->TakePrice(price);
}

// The program's colours again (given through CTPUnit_SetScheme).
QEL_EXPORT void CTP_OrderPanelSetScheme(HWND panel) {
  // The panel stores no colours of its own, so repainting it and its children through PageLook is
  // enough.
  if (CFuturesOrderPanel* p = PanelOf(panel)) p->Recolour();
}
