// The trading host's stock trading page on the program's assistant bar: an order form filled by
// the program's order menus (a flash order placed once the user confirms it, or a pre-set order
// kept by the host), today's stock orders of the logged-in account with their cancel, the
// lightning order (every order of the form a flash order) and the cancel of all waiting orders
// of a security.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "extlibs/jelk/jelk.h"
#include "extlibs/jelk/jelkrecords.h"
#include "extlibs/jelk/jelkstate.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

namespace {

constexpr UINT kIdcSide = 1201, kIdcCode = 1202, kIdcName = 1203, kIdcPrice = 1204, kIdcQuantity = 1205,
               kIdcPlace = 1206, kIdcCancel = 1207, kIdcRefresh = 1208, kIdcStatus = 1209, kIdcList = 1210;
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 2000;
constexpr int kRowHeight = 22;
constexpr char kDefaultQuantity[] = "100";

std::string Shown(const char* gb) { return QelGbToDisplay(gb); }

bool LoggedIn() { return (JelkLoginStatusBits() & JELK_STATUS_LOGGED_IN) != 0; }

// The broker's market of a stock of the program's market (0 Shenzhen, 1 Shanghai), "" for others.
std::string BrokerMarket(int market) { return market == 1 ? "37" : market == 0 ? "42" : ""; }

// The program's market of a six-digit stock code typed by the user: Shanghai codes begin with 5,
// 6 or 9, Shenzhen codes with 0, 1, 2 or 3; -1 for anything else.
int MarketOfCode(const std::string& code) {
  if (code.size() != 6) return -1;
  for (char c : code)
    if (c < '0' || c > '9') return -1;
  if (code[0] == '5' || code[0] == '6' || code[0] == '9') return 1;
  if (code[0] >= '0' && code[0] <= '3') return 0;
  return -1;
}

std::string Text(const char* p, size_t size) { return JelkFieldText(p, size); }

// A packed field read by value (never bound to a reference).
template <typename T>
T Field(T packed) {
  return packed;
}

// The price of the order's book level: 11 + r the ask of row r, 1 + r the bid of row r, else
// (and where that level is empty) the last price.
float LevelPrice(const JelkPageOrder& o) {
  const int level = Field(o.level);
  float book[10];
  float price = 0;
  if (level >= 11 && level <= 20) {
    std::memcpy(book, o.ask, sizeof book);
    price = book[level - 11];
  } else if (level >= 1 && level <= 10) {
    std::memcpy(book, o.bid, sizeof book);
    price = book[level - 1];
  }
  return price > 0 ? price : Field(o.last);
}

struct StockOrderRow {
  std::string orderNo, code, market, side, quantity, price, status, stamp, text;
};

std::vector<StockOrderRow> ReadStockOrders(std::string* error) {
  std::vector<StockOrderRow> rows;
  jobwire::Answer a = JelkBrokerCall(1292, {});
  if (a.error) {
    *error = a.errorText;
    return rows;
  }
  for (size_t i = 0; i < a.rows.size(); ++i)
    rows.push_back({a.Get(i, 146), a.Get(i, 140), a.Get(i, 125), a.Get(i, 130), a.Get(i, 144), a.Get(i, 145),
                    a.Get(i, 234), a.Get(i, 235), a.Get(i, 149)});
  return rows;
}

// Cancels one waiting order: "" when the broker took the cancel, else its refusal.
std::string CancelStockOrder(const std::string& orderNo) {
  jobwire::Answer a = JelkBrokerCall(1290, {{146, orderNo, false}});
  return a.error ? a.errorText : std::string();
}

CUnitLook& Look();

class CJelkPage : public CWnd {
 public:
  BOOL Make(HWND parent) {
    if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                            parent, nullptr))
      return FALSE;
    const CRect none(0, 0, 0, 0);
    m_side.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, none, this, kIdcSide);
    m_side.AddString(Shown("买入").c_str());
    m_side.AddString(Shown("卖出").c_str());
    m_side.SetCurSel(0);
    m_code.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, none, this, kIdcCode);
    m_name.Create("", WS_CHILD | WS_VISIBLE, none, this, kIdcName);
    m_price.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, none, this, kIdcPrice);
    m_quantity.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, none, this, kIdcQuantity);
    m_quantity.SetWindowText(kDefaultQuantity);
    m_place.Create(Shown("下单").c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this, kIdcPlace);
    m_cancel.Create(Shown("撤单").c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this, kIdcCancel);
    m_refresh.Create(Shown("刷新").c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this, kIdcRefresh);
    m_status.Create("", WS_CHILD | WS_VISIBLE, none, this, kIdcStatus);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, none, this,
                  kIdcList);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const struct {
      const char* title;
      int width;
    } columns[] = {{"委托编号", 70}, {"时间", 70}, {"代码", 70}, {"买卖", 50},
                   {"价格", 70},     {"数量", 70}, {"状态", 140}};
    for (int i = 0; i < static_cast<int>(sizeof columns / sizeof columns[0]); ++i)
      m_list.InsertColumn(i, Shown(columns[i].title).c_str(), LVCFMT_LEFT, columns[i].width);
    for (const char* label : {"买卖", "代码", "价格", "数量"}) {
      auto tag = std::make_unique<CStatic>();
      tag->Create(Shown(label).c_str(), WS_CHILD | WS_VISIBLE, none, this, 0xFFFF);
      m_labels.push_back(std::move(tag));
    }
    Say(LoggedIn() ? "" : "交易未登录");
    return TRUE;
  }

  void Arrange() {
    if (!m_hWnd) return;
    m_arranged = true;
    Refresh();
    if (!m_minimised) SetTimer(kRefreshTimer, kRefreshMs, nullptr);
  }

  void BeforeHide() {
    m_lightning = false;
    m_preset = m_fromMenu = false;
    m_arranged = false;
    if (m_hWnd) KillTimer(kRefreshTimer);
  }

  // The program minimised (0) or restored (1): a showing page stops reading its list while the
  // program is minimised and reads it again at once when it is restored.
  void StatusChanged(int state) {
    m_minimised = state == 0;
    if (!m_hWnd || !m_arranged) return;
    if (m_minimised) {
      KillTimer(kRefreshTimer);
    } else {
      Refresh();
      SetTimer(kRefreshTimer, kRefreshMs, nullptr);
    }
  }

  int Take(const JelkPageOrder& o) {
    const int message = Field(o.message);
    const int market = Field(o.market);
    const std::string code = Text(o.code, sizeof o.code), name = Text(o.name, sizeof o.name);
    if (!LoggedIn()) return Refuse("交易未登录，请先登录交易");
    switch (message) {
      case 6473:   // the orders of the security
        m_filterCode = code;
        m_filterMarket = BrokerMarket(market);
        Refresh();
        Say(("撤单查询: " + code).c_str());
        return 1;
      case 6471: case 6472: case 6483: case 6484: break;
      case 6480: return Refuse("本帐户未开通国债逆回购");
      default: return Refuse("本帐户不是信用帐户，不能进行信用交易");
    }
    if (BrokerMarket(market).empty() || code.size() != 6) return Refuse("该品种不能在此委托");
    const bool sell = message == 6472 || message == 6484;
    m_side.SetCurSel(sell ? 1 : 0);
    m_code.SetWindowText(code.c_str());
    m_name.SetWindowText(name.c_str());
    m_market = market;
    m_marketCode = code;
    m_orderName = name;
    int decimals = Field(o.decimals);
    decimals = decimals < 2 ? 2 : decimals > 3 ? 3 : decimals;
    m_decimals = decimals;
    char price[32] = "";
    const float p = LevelPrice(o);
    if (p > 0) std::snprintf(price, sizeof price, "%.*f", decimals, static_cast<double>(p));
    m_price.SetWindowText(price);
    if (const int quantity = Field(o.quantity); quantity > 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", quantity);
      m_quantity.SetWindowText(text);
    }
    m_filterCode.clear();
    // A pre-set order (buy or sell) is kept by the host once the user saves the form.
    m_preset = o.preset != 0 && (message == 6471 || message == 6472);
    m_fromMenu = o.flash != 0 && !m_preset;
    if (m_preset) {
      Say("设置预埋单: 输入价格和数量后下单");
      (p > 0 ? m_quantity : m_price).SetFocus();
      return 1;
    }
    if (!o.flash) {
      Say("");
      m_quantity.SetFocus();
      return 1;
    }
    return Place(true);
  }

  // The lightning order: the form emptied (or filled with a code, name and price) and each of its
  // orders placed as a flash order until the page hides.
  int Lightning(const std::string& code, const std::string& name, const std::string& price) {
    if (!LoggedIn()) return Refuse("交易未登录，请先登录交易");
    const bool none = code.empty() || code == kJelkNoSecurityCode;
    if (!none && MarketOfCode(code) < 0) return Refuse("该品种不能在此委托");
    m_lightning = true;
    m_preset = m_fromMenu = false;
    m_filterCode.clear();
    m_code.SetWindowText(none ? "" : code.c_str());
    m_name.SetWindowText(none ? "" : name.c_str());
    m_price.SetWindowText(none ? "" : price.c_str());
    m_orderName = none ? std::string() : name;
    m_market = none ? -1 : MarketOfCode(code);
    m_marketCode = none ? std::string() : code;
    Say("闪电下单: 输入代码、价格和数量后下单");
    (none ? m_code : m_quantity).SetFocus();
    Refresh();
    return 1;
  }

  // The form's order at the broker; confirm asks the user first. 1 when the broker took it.
  int Place(bool confirm) {
    if (!LoggedIn()) return Refuse("交易未登录，请先登录交易");
    const std::string code = WindowText(m_code), price = WindowText(m_price), quantity = WindowText(m_quantity);
    // A code typed over the one an order menu filled in names its own market.
    if (code != m_marketCode) {
      m_market = MarketOfCode(code);
      m_marketCode = code;
      m_orderName.clear();
      m_name.SetWindowText("");
      m_decimals = 2;
    }
    const std::string market = BrokerMarket(m_market);
    const bool sell = m_side.GetCurSel() == 1;
    if (code.size() != 6 || market.empty()) return Refuse("请输入证券代码");
    if (std::atof(price.c_str()) <= 0) return Refuse("请输入委托价格");
    const long long lots = std::atoll(quantity.c_str());
    if (lots <= 0 || lots > 0x7FFFFFFF) return Refuse("请输入委托数量");
    const bool fromMenu = m_fromMenu;
    m_fromMenu = false;
    if (m_preset) return KeepPreset(code, sell, price, static_cast<int>(lots));
    if (confirm) {
      char rest[160];
      std::snprintf(rest, sizeof rest, "\r\n价格: %s  数量: %s\r\n\r\n您确定要下单吗?", price.c_str(), quantity.c_str());
      const std::string ask = Shown(sell ? "闪电卖出 " : "闪电买入 ") + code + " " + m_orderName + Shown(rest);
      if (MessageBoxA(m_hWnd, ask.c_str(), Shown("委託確認").c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        Say("委托已取消");
        return 0;
      }
    }
    jobwire::Answer a = JelkBrokerCall(1290, {{140, code, false},
                                              {125, market, false},
                                              {130, sell ? "1" : "0", false},
                                              {144, quantity, false},
                                              {145, price, false}});
    const bool taken = !a.error && !a.rows.empty();
    Say(taken ? (a.Get(0, 149) + " (" + a.Get(0, 146) + ")").c_str() : a.errorText.c_str());
    // A pre-set order the program sent (its very security, side, price and quantity) is done.
    if (taken && fromMenu)
      JelkTakePresetOrder(m_market, code, sell, std::atof(price.c_str()), static_cast<int>(lots));
    if (taken) JelkOrdersChanged();
    else Refresh();
    return taken ? 1 : 0;
  }

  // Today's stock orders into the list (only the security asked for by 6473 while it holds).
  void Refresh() {
    if (!m_hWnd) return;
    m_list.DeleteAllItems();
    m_rows.clear();
    if (!LoggedIn()) return;
    std::string error;
    for (StockOrderRow& r : ReadStockOrders(&error)) {
      if (!m_filterCode.empty() && (r.code != m_filterCode || r.market != m_filterMarket)) continue;
      const int item = m_list.InsertItem(m_list.GetItemCount(), r.orderNo.c_str());
      m_list.SetItemText(item, 1, r.stamp.size() > 9 ? r.stamp.substr(9).c_str() : r.stamp.c_str());
      m_list.SetItemText(item, 2, r.code.c_str());
      m_list.SetItemText(item, 3, Shown(r.side == "1" ? "卖出" : "买入").c_str());
      m_list.SetItemText(item, 4, r.price.c_str());
      m_list.SetItemText(item, 5, r.quantity.c_str());
      m_list.SetItemText(item, 6, Shown(r.text.c_str()).c_str());
      m_list.SetItemData(item, m_rows.size());
      m_rows.push_back(std::move(r));
    }
    if (!error.empty()) Say(error.c_str());
  }

  // The form's order kept as a pre-set order of the account; 1 when the host kept it.
  int KeepPreset(const std::string& code, bool sell, const std::string& price, int quantity) {
    // The program sends it back with the security's decimals: a finer price would not match.
    const double value = std::atof(price.c_str()), scale = std::pow(10.0, m_decimals);
    if (std::fabs(std::round(value * scale) - value * scale) > 1e-6) return Refuse("委托价格的小数位数不对");
    JelkPresetOrder r{};
    r.side = sell ? '1' : '0';
    r.market = static_cast<int16_t>(m_market);
    std::snprintf(r.code, sizeof r.code, "%s", code.c_str());
    r.price = static_cast<float>(std::atof(price.c_str()));
    r.quantity = quantity;
    std::snprintf(r.name, sizeof r.name, "%.*s", static_cast<int>(sizeof r.name - 1), m_orderName.c_str());
    std::string error;
    if (!JelkAddPresetOrder(r, &error)) return Refuse(error.c_str());
    m_preset = false;
    Say("预埋单已保存");
    JelkOrdersChanged();
    return 1;
  }

  void CancelSelected() {
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (item < 0 || m_list.GetItemData(item) >= m_rows.size()) {
      Refuse("请选择要撤销的委托");
      return;
    }
    const StockOrderRow& r = m_rows[m_list.GetItemData(item)];
    const std::string refusal = CancelStockOrder(r.orderNo);
    Say(refusal.empty() ? "撤单操作已提交" : refusal.c_str());
    if (refusal.empty()) JelkOrdersChanged();
    else Refresh();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT painted = 0;
    if (Look().Paint(m_hWnd, message, wParam, lParam, &painted)) return painted;
    switch (message) {
      case WM_SIZE: Layout(LOWORD(lParam)); break;
      case WM_TIMER:
        if (wParam == kRefreshTimer) {
          if (IsWindowVisible()) Refresh();
          return 0;
        }
        break;
      case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
          switch (LOWORD(wParam)) {
            case kIdcPlace: Place(m_lightning); return 0;
            case kIdcCancel: CancelSelected(); return 0;
            case kIdcRefresh:
              m_filterCode.clear();
              Refresh();
              return 0;
          }
        }
        break;
      case WM_DESTROY: KillTimer(kRefreshTimer); break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  static std::string WindowText(const CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return std::string(static_cast<LPCSTR>(s));
  }

  int Refuse(const char* gb) {
    Say(gb);
    return 0;
  }

 public:
  void Say(const char* gb) {
    if (m_status.GetSafeHwnd()) m_status.SetWindowText(Shown(gb).c_str());
  }

 private:

  void Layout(int width) {
    if (!m_status.GetSafeHwnd()) return;
    int x = 4;
    const int y = 4, h = kRowHeight - 2;
    auto put = [&](CWnd& w, int cx) {
      w.MoveWindow(x, y, cx, h);
      x += cx + 4;
    };
    put(*m_labels[0], 30);
    put(m_side, 56);
    put(*m_labels[1], 30);
    put(m_code, 64);
    put(m_name, 80);
    put(*m_labels[2], 30);
    put(m_price, 64);
    put(*m_labels[3], 30);
    put(m_quantity, 64);
    put(m_place, 48);
    put(m_cancel, 48);
    put(m_refresh, 48);
    CRect client;
    GetClientRect(&client);
    m_status.MoveWindow(4, y + kRowHeight, width > 8 ? width - 8 : 0, h);
    const int top = y + 2 * kRowHeight;
    m_list.MoveWindow(4, top, width > 8 ? width - 8 : 0, client.Height() > top + 4 ? client.Height() - top - 4 : 0);
  }

  CComboBox m_side;
  CEdit m_code, m_price, m_quantity;
  CStatic m_name, m_status;
  CButton m_place, m_cancel, m_refresh;
  CListCtrl m_list;
  std::vector<std::unique_ptr<CStatic>> m_labels;
  std::vector<StockOrderRow> m_rows;
  std::string m_filterCode, m_filterMarket, m_orderName;
  std::string m_marketCode;   // the code m_market belongs to
  int m_market = -1;
  int m_decimals = 2;         // the price decimals of the security m_market and m_marketCode name
  bool m_lightning = false;   // orders of the form go as flash orders
  bool m_preset = false;      // the form sets a pre-set order
  bool m_fromMenu = false;    // the form holds a flash order of the program's menus
  bool m_arranged = false;    // shown (Arrange) and not hidden since
  bool m_minimised = false;   // the program is minimised
};

std::unique_ptr<CJelkPage> g_page;
CUnitLook g_look;
HWND g_noticeWnd = nullptr;
UINT g_noticeMessage = 0;

CJelkPage* Page() { return g_page && g_page->GetSafeHwnd() ? g_page.get() : nullptr; }
CUnitLook& Look() { return g_look; }

}  // namespace

void JelkForgetPage() {
  if (g_page && g_page->GetSafeHwnd()) g_page->DestroyWindow();
  g_page.reset();
  g_look.Forget();
  g_noticeWnd = nullptr;
  g_noticeMessage = 0;
}

void JelkOrdersChanged() {
  if (CJelkPage* p = Page()) p->Refresh();
  if (g_noticeWnd && ::IsWindow(g_noticeWnd))
    ::PostMessage(g_noticeWnd, g_noticeMessage, kJelkNoticeOrdersChanged, 0);
}

QEL_EXPORT void Jelk_SetFeedBackMsg(HWND wnd, UINT message) {
  g_noticeWnd = wnd;
  g_noticeMessage = wnd ? message : 0;
}

QEL_EXPORT HWND Jelk_CreatePageWnd(HWND parent) {
  if (!JelkInitialisedWith(nullptr) || !parent) return nullptr;
  if (Page()) return Page()->GetSafeHwnd();
  auto page = std::make_unique<CJelkPage>();
  if (!page->Make(parent)) return nullptr;
  g_page = std::move(page);
  return g_page->GetSafeHwnd();
}

QEL_EXPORT void JelkUnit_SetScheme(ModuleUnitColors colors, ModuleTradeScheme trade) {
  g_look.Take(colors, trade, g_page ? g_page->GetSafeHwnd() : nullptr);
}

QEL_EXPORT void Jelk_ArrangeWnd(int mode) {
  if (CJelkPage* p = Page(); p && mode == 0) p->Arrange();
}

QEL_EXPORT void Jelk_BeforeHideWT() {
  if (CJelkPage* p = Page()) p->BeforeHide();
}

QEL_EXPORT void Jelk_AfterStatusChange(int state) {
  if (CJelkPage* p = Page(); p && (state == 0 || state == 1)) p->StatusChanged(state);
}

QEL_EXPORT int Jelk_PageOrder(const JelkPageOrder* order) {
  CJelkPage* p = Page();
  if (!p || !order) return 0;
  JelkPageOrder copy;
  std::memcpy(&copy, order, sizeof copy);
  return p->Take(copy);
}

QEL_EXPORT int Jelk_TradeFunc(int function, const char* code, const char* text1, const char* text2) {
  CJelkPage* p = Page();
  if (!p || (function != kJelkFnLightningOrder && function != kJelkFnLightningOrderFlagged)) return 0;
  return p->Lightning(code ? code : "", text1 ? text1 : "", text2 ? text2 : "");
}

QEL_EXPORT int Jelk_CancelOrder(const char* orderNo) {
  if (!LoggedIn() || !orderNo || !*orderNo) return -1;
  const std::string refusal = CancelStockOrder(orderNo);
  if (refusal.empty()) JelkOrdersChanged();
  else if (CJelkPage* p = Page()) p->Refresh();
  if (CJelkPage* p = Page()) p->Say(refusal.empty() ? "撤单操作已提交" : refusal.c_str());
  return refusal.empty() ? 1 : 0;
}

QEL_EXPORT int Jelk_CancelAllOf(int market, const char* code) {
  if (!LoggedIn() || !code || !*code) return -1;
  const std::string want(code), brokerMarket = BrokerMarket(market);
  int cancelled = 0;
  std::string error;
  if (!brokerMarket.empty()) {
    const std::vector<StockOrderRow> rows = ReadStockOrders(&error);
    if (!error.empty()) return -1;
    for (const StockOrderRow& r : rows)
      if (r.code == want && r.market == brokerMarket && r.status == "0" && CancelStockOrder(r.orderNo).empty())
        ++cancelled;
  } else {
    // An option contract: its waiting orders of the option account.
    jobwire::Answer a = JelkBrokerCall(1310, {});
    if (a.error) return -1;
    for (size_t i = 0; i < a.rows.size(); ++i)
      if (a.Get(i, 391) == want && a.Get(i, 234) == "0" && !JelkBrokerCall(1294, {{146, a.Get(i, 146), false}}).error)
        ++cancelled;
  }
  if (cancelled > 0) JelkOrdersChanged();
  else if (CJelkPage* p = Page()) p->Refresh();
  return cancelled;
}
