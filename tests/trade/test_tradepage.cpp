// The trading host's stock trading page against the broker simulator: a confirmed flash order is
// in the simulator's stock orders at the price of its book level, a declined one and a form-only
// order are not, credit orders are refused, the cancel of all waiting orders of a security
// cancels exactly those, and the lightning order's form places typed orders once confirmed.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/addin_sim/jelkloginrecord.h"
#include "extlibs/jelk/jelklogin.h"
#include "extlibs/jelk/jelkrecords.h"
#include "platform/ctl/ctlconst.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/blowfish.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"
#include "platform/win/commctrl.h"
#include "tests/addin_sim/simhosts.h"
#include "tests/addin_sim/simtradinghost.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"

namespace {

struct StockOrder {
  std::string code, market, direction, qty, price, status;
};

JelkPageOrder Order(int message, int level, bool flash, int market = 1, const char* code = "600000") {
  JelkPageOrder o{};
  o.message = message;
  o.level = level;
  o.flash = flash ? 1 : 0;
  o.market = static_cast<int16_t>(market);
  std::snprintf(o.code, sizeof o.code, "%s", code);
  std::snprintf(o.name, sizeof o.name, "%s", "PF");
  o.decimals = 2;
  float last = 10.00f, bid[10], ask[10];
  for (int i = 0; i < 10; ++i) {
    bid[i] = 9.99f - 0.01f * static_cast<float>(i);
    ask[i] = 10.01f + 0.01f * static_cast<float>(i);
  }
  ask[4] = 0;   // an empty level
  std::memcpy(&o.last, &last, sizeof last);
  std::memcpy(o.bid, bid, sizeof bid);
  std::memcpy(o.ask, ask, sizeof ask);
  return o;
}

class TradePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartSimTradingHost(hosts, "tradepage", &cfg));
    ASSERT_NE(g_ModuleEntry.pJelk_CreatePageWnd, nullptr);
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 900, 300, nullptr, nullptr));
    page = g_ModuleEntry.pJelk_CreatePageWnd(parent.GetSafeHwnd());
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    FreeTcDll();
    if (parent.GetSafeHwnd()) parent.DestroyWindow();
    hosts.Stop();
  }
  bool Login() {
    std::vector<BYTE> r = JelkLoginRecord("880001", "login-pw");
    return g_ModuleEntry.pJelk_Login2(0, 1, r.data(), 0) != 0;
  }
  std::vector<StockOrder> StockOrders() {
    std::vector<StockOrder> rows;
    hosts.store->Exec("SELECT code, market, direction, qty, price, status FROM stock_orders ORDER BY order_no", {},
                      [&](const std::vector<std::string>& x) { rows.push_back({x[0], x[1], x[2], x[3], x[4], x[5]}); });
    return rows;
  }
  int Take(const JelkPageOrder& o) { return g_ModuleEntry.pJelk_PageOrder(&o); }
  // The page's form, typed into and its order button pressed.
  void Type(int id, const char* text) { ::SetDlgItemText(page, id, text); }
  std::string Field(int id) {
    char text[256] = {};
    ::GetDlgItemText(page, id, text, sizeof text);
    return text;
  }
  void PressPlace() {
    ::SendMessage(page, WM_COMMAND, MAKEWPARAM(kPlaceId, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(page, kPlaceId)));
  }
  static constexpr int kCodeId = 1202, kPriceId = 1204, kQuantityId = 1205, kPlaceId = 1206, kListId = 1210;

  SimHosts hosts;
  std::string cfg;
  CWnd parent;
  HWND page = nullptr;
};

TEST_F(TradePageTest, AConfirmedFlashOrderIsPlacedAtItsBookLevel) {
  QelCtlTest::Scope ui;
  ui.AnswerBox(u8"下單嗎", IDYES);
  ASSERT_TRUE(Login());
  g_ModuleEntry.pJelk_ArrangeWnd(0);
  // Level -> price in 1/10000: the ask of row r (11 + r), the bid of row r (1 + r), the last
  // price for level 0 and for an empty level.
  const struct {
    int message, level;
    const char* price;
    const char* direction;
  } cases[] = {{6471, 11, "100100", "0"}, {6471, 12, "100200", "0"}, {6471, 3, "99700", "0"},
               {6471, 0, "100000", "0"},  {6471, 15, "100000", "0"}, {6483, 11, "100100", "0"}};
  for (const auto& c : cases) ASSERT_EQ(Take(Order(c.message, c.level, true)), 1) << c.level;
  const std::vector<StockOrder> rows = StockOrders();
  ASSERT_EQ(rows.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].price, cases[i].price) << i;
    EXPECT_EQ(rows[i].direction, cases[i].direction) << i;
    EXPECT_EQ(rows[i].code, "600000");
    EXPECT_EQ(rows[i].market, "37");
    EXPECT_EQ(rows[i].qty, "100");
    EXPECT_EQ(rows[i].status, "0");
  }
}

TEST_F(TradePageTest, DeclinedFormOnlyAndCreditOrdersPlaceNothing) {
  QelCtlTest::Scope ui;
  ui.AnswerBox(u8"下單嗎", IDNO);
  // Without a login nothing is taken.
  EXPECT_EQ(Take(Order(6471, 11, true)), 0);
  ASSERT_TRUE(Login());
  EXPECT_EQ(Take(Order(6471, 11, true)), 0);          // declined
  EXPECT_EQ(Take(Order(6471, 11, false)), 1);         // filled in only
  EXPECT_EQ(Take(Order(6472, 1, false)), 1);
  for (int credit : {6469, 6470, 6481, 6482, 6485, 6486, 6480}) EXPECT_EQ(Take(Order(credit, 11, true)), 0) << credit;
  EXPECT_EQ(Take(Order(6471, 11, true, 8, "10009001")), 0);   // not a stock of the two exchanges
  EXPECT_EQ(Take(Order(6473, 0, false)), 1);          // the security's orders
  EXPECT_TRUE(StockOrders().empty());
  size_t boxes = 0;
  for (const QelCtlTest::Shown& s : ui.Log()) boxes += s.kind == QelCtlTest::Kind::MessageBox;
  EXPECT_EQ(boxes, 1u);   // only the flash order asked
}

TEST_F(TradePageTest, CancelAllCancelsTheWaitingOrdersOfOneSecurity) {
  QelCtlTest::Scope ui;
  ui.AnswerBox(u8"下單嗎", IDYES);
  EXPECT_EQ(g_ModuleEntry.pJelk_CancelAllOf(1, "600000"), -1);   // no login
  ASSERT_TRUE(Login());
  ASSERT_EQ(Take(Order(6471, 11, true)), 1);
  ASSERT_EQ(Take(Order(6471, 12, true)), 1);
  ASSERT_EQ(Take(Order(6471, 11, true, 0, "000001")), 1);   // Shenzhen
  ASSERT_EQ(Take(Order(6471, 11, true, 0, "600000")), 1);   // the same code of the other exchange
  EXPECT_EQ(g_ModuleEntry.pJelk_CancelAllOf(1, "600000"), 2);
  const std::vector<StockOrder> rows = StockOrders();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].status, "3");
  EXPECT_EQ(rows[1].status, "3");
  EXPECT_EQ(rows[2].status, "0");
  EXPECT_EQ(rows[2].market, "42");
  EXPECT_EQ(rows[3].status, "0");
  // Nothing left to cancel.
  EXPECT_EQ(g_ModuleEntry.pJelk_CancelAllOf(1, "600000"), 0);
}

// The lightning order (7, or 17 flagged) with no security empties the form; what the user types
// there goes to the broker as a flash order once confirmed, in the market its code names, and
// only until the page hides. Without a login, for another function or a code the broker cannot
// trade the page takes nothing.
TEST_F(TradePageTest, TheLightningOrderPlacesTypedOrdersOnceConfirmed) {
  QelCtlTest::Scope ui;
  for (int button : {IDYES, IDYES, IDNO}) ui.AnswerNextBox(button);
  auto lightning = [](int function, const char* code) {
    return g_ModuleEntry.pJelk_TradeFunc(function, code, "", "");
  };
  ASSERT_NE(g_ModuleEntry.pJelk_TradeFunc, nullptr);
  EXPECT_EQ(lightning(kJelkFnLightningOrder, kJelkNoSecurityCode), 0) << "no login";
  ASSERT_TRUE(Login());
  g_ModuleEntry.pJelk_ArrangeWnd(0);
  EXPECT_EQ(lightning(8, kJelkNoSecurityCode), 0);
  EXPECT_EQ(lightning(kJelkFnLightningOrder, "10009001"), 0) << "an option contract";
  // The form an order menu filled is emptied.
  ASSERT_EQ(Take(Order(6471, 11, false)), 1);
  ASSERT_EQ(Field(kCodeId), "600000");
  ASSERT_EQ(lightning(kJelkFnLightningOrder, kJelkNoSecurityCode), 1);
  EXPECT_EQ(Field(kCodeId), "");
  EXPECT_EQ(Field(kPriceId), "");

  const struct {
    int function;
    const char *code, *price, *quantity, *market;
  } orders[] = {{kJelkFnLightningOrder, "600000", "10.01", "200", "37"},
                {kJelkFnLightningOrderFlagged, "000001", "12.50", "300", "42"}};
  for (const auto& o : orders) {
    ASSERT_EQ(lightning(o.function, kJelkNoSecurityCode), 1) << o.function;
    Type(kCodeId, o.code);
    Type(kPriceId, o.price);
    Type(kQuantityId, o.quantity);
    PressPlace();
  }
  // The third is declined.
  Type(kCodeId, "601398");
  PressPlace();
  std::vector<StockOrder> rows = StockOrders();
  ASSERT_EQ(rows.size(), 2u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].code, orders[i].code);
    EXPECT_EQ(rows[i].market, orders[i].market);
    EXPECT_EQ(rows[i].qty, orders[i].quantity);
    EXPECT_EQ(rows[i].direction, "0");
  }
  size_t boxes = 0;
  for (const QelCtlTest::Shown& s : ui.Log()) boxes += s.kind == QelCtlTest::Kind::MessageBox;
  EXPECT_EQ(boxes, 3u);

  // Once hidden the page's own orders go without asking; a code typed over the one an order menu
  // filled in is sent in the market of the typed code.
  g_ModuleEntry.pJelk_BeforeHideWT();
  ASSERT_EQ(Take(Order(6471, 11, false, 1, "600000")), 1);
  Type(kCodeId, "000001");
  PressPlace();
  rows = StockOrders();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].code, "000001");
  EXPECT_EQ(rows[2].market, "42");
  boxes = 0;
  for (const QelCtlTest::Shown& s : ui.Log()) boxes += s.kind == QelCtlTest::Kind::MessageBox;
  EXPECT_EQ(boxes, 3u) << "asked outside the lightning order";
}

// The program's window that counts the host's notices.
class NoticeWnd : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 6752) notices.push_back(static_cast<int>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<int> notices;
};

// Every order and cancel the broker took reads the page's list again and tells the program's
// notice window; a declined order, a refused cancel or nothing to cancel tells nothing.
TEST_F(TradePageTest, TakenOrdersAndCancelsRefreshTheListAndTellTheProgram) {
  ASSERT_NE(g_ModuleEntry.pJelk_SetFeedBackMsg, nullptr);
  NoticeWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  g_ModuleEntry.pJelk_SetFeedBackMsg(wnd.GetSafeHwnd(), 6752);
  auto rows = [this] { return static_cast<int>(::SendMessage(::GetDlgItem(page, kListId), LVM_GETITEMCOUNT, 0, 0)); };
  auto notices = [&wnd] {
    QelTest::Pump();
    const size_t n = wnd.notices.size();
    for (int w : wnd.notices) EXPECT_EQ(w, kJelkNoticeOrdersChanged);
    wnd.notices.clear();
    return n;
  };
  QelCtlTest::Scope ui;
  for (int button : {IDNO, IDYES, IDYES}) ui.AnswerNextBox(button);
  ASSERT_TRUE(Login());
  // The page is hidden: no timer reads its list, only the orders do.
  g_ModuleEntry.pJelk_BeforeHideWT();
  EXPECT_EQ(Take(Order(6471, 11, true)), 0);   // declined
  EXPECT_EQ(notices(), 0u);
  EXPECT_EQ(rows(), 0);
  ASSERT_EQ(Take(Order(6471, 11, true)), 1);
  EXPECT_EQ(notices(), 1u);
  EXPECT_EQ(rows(), 1);
  ASSERT_EQ(Take(Order(6471, 12, true)), 1);
  EXPECT_EQ(notices(), 1u);
  EXPECT_EQ(rows(), 2);
  // A cancel of all waiting orders of the security: the list shows them cancelled.
  EXPECT_EQ(g_ModuleEntry.pJelk_CancelAllOf(1, "600000"), 2);
  EXPECT_EQ(notices(), 1u);
  EXPECT_EQ(g_ModuleEntry.pJelk_CancelAllOf(1, "600000"), 0);
  EXPECT_EQ(notices(), 0u);
  EXPECT_EQ(g_ModuleEntry.pJelk_CancelOrder("no-such-order"), 0);
  EXPECT_EQ(notices(), 0u);
  // Without the window the host tells nothing.
  g_ModuleEntry.pJelk_SetFeedBackMsg(nullptr, 6752);
  ui.AnswerNextBox(IDYES);
  ASSERT_EQ(Take(Order(6471, 13, true)), 1);
  EXPECT_EQ(notices(), 0u);
  EXPECT_EQ(rows(), 3);
  wnd.DestroyWindow();
}

}  // namespace

// The program's look reaches the page: its background and the texts of its labels follow the
// trading-unit record; before it the page keeps the system look.
TEST_F(TradePageTest, ThePageTakesTheProgramsLook) {
  ASSERT_NE(g_ModuleEntry.pJelkUnit_SetScheme, nullptr);
  parent.ShowWindow(SW_SHOWNOACTIVATE);
  ::MoveWindow(page, 0, 0, 600, 200, TRUE);
  QelTest::Pump();
  const QRgb before = QelTest::RenderWindow(page).pixel(1, 190);
  ModuleUnitColors colors{};
  ModuleTradeScheme trade{};
  const COLORREF back = RGB(10, 20, 30), text = RGB(200, 210, 220);
  std::memcpy(trade.b, &back, 4);
  std::memcpy(trade.b + 8, &text, 4);
  g_ModuleEntry.pJelkUnit_SetScheme(colors, trade);
  QelTest::Pump();
  const QImage after = QelTest::RenderWindow(page);
  EXPECT_NE(before, qRgb(10, 20, 30));
  EXPECT_EQ(after.pixel(1, 190), qRgb(10, 20, 30)) << "the left margin";
  HDC dc = ::GetDC(page);
  const HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessage(page, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0));
  LOGBRUSH lb{};
  ASSERT_EQ(::GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, back);
  EXPECT_EQ(::GetTextColor(dc), text);
  ::ReleaseDC(page, dc);
}

// The link of the login: none before it, the broker's host and port once an account is in.
TEST_F(TradePageTest, TheLinkOfTheLoginIsTheBrokersHostAndPort) {
  ASSERT_NE(g_ModuleEntry.pJelk_GetJyLink, nullptr);
  char host[64] = "x";
  int port = -1;
  EXPECT_EQ(g_ModuleEntry.pJelk_GetJyLink(host, sizeof host, &port), 0);
  EXPECT_STREQ(host, "");
  EXPECT_EQ(port, 0);
  ASSERT_TRUE(Login());
  EXPECT_EQ(g_ModuleEntry.pJelk_GetJyLink(host, sizeof host, &port), 1);
  EXPECT_STREQ(host, "127.0.0.1");
  EXPECT_EQ(port, hosts.BrokerPort());
  char small[4] = {};
  EXPECT_EQ(g_ModuleEntry.pJelk_GetJyLink(small, sizeof small, nullptr), 1);
  EXPECT_STREQ(small, "127");
}

// A minimised program: the shown page reads no list until the restore, which reads it at once and
// keeps it fresh again; a hidden page is not read on a restore.
TEST_F(TradePageTest, TheListRestsWhileTheProgramIsMinimised) {
  ASSERT_NE(g_ModuleEntry.pJelk_AfterStatusChange, nullptr);
  auto rows = [this] { return static_cast<int>(::SendMessage(::GetDlgItem(page, kListId), LVM_GETITEMCOUNT, 0, 0)); };
  auto dropOrders = [this] { ASSERT_TRUE(hosts.store->Exec("DELETE FROM stock_orders", {})); };
  QelTestClock::Enable();
  QelCtlTest::Scope ui;
  for (int i = 0; i < 4; ++i) ui.AnswerNextBox(IDYES);
  ASSERT_TRUE(Login());
  parent.ShowWindow(SW_SHOWNOACTIVATE);
  g_ModuleEntry.pJelk_ArrangeWnd(0);
  ASSERT_EQ(Take(Order(6471, 11, true)), 1);
  EXPECT_EQ(rows(), 1);
  dropOrders();
  QelTestClock::Advance(2500);
  EXPECT_EQ(rows(), 0) << "a shown page keeps its list fresh";
  ASSERT_EQ(Take(Order(6471, 11, true)), 1);
  EXPECT_EQ(rows(), 1);
  g_ModuleEntry.pJelk_AfterStatusChange(0);
  dropOrders();
  QelTestClock::Advance(5000);
  EXPECT_EQ(rows(), 1) << "not read while minimised";
  g_ModuleEntry.pJelk_AfterStatusChange(1);
  EXPECT_EQ(rows(), 0) << "read at the restore";
  ASSERT_EQ(Take(Order(6471, 12, true)), 1);
  EXPECT_EQ(rows(), 1);
  dropOrders();
  QelTestClock::Advance(2500);
  EXPECT_EQ(rows(), 0) << "fresh again after the restore";
  // Hidden: a restore reads nothing.
  g_ModuleEntry.pJelk_BeforeHideWT();
  ASSERT_EQ(Take(Order(6471, 11, true)), 1);
  EXPECT_EQ(rows(), 1);
  dropOrders();
  g_ModuleEntry.pJelk_AfterStatusChange(0);
  g_ModuleEntry.pJelk_AfterStatusChange(1);
  QelTestClock::Advance(5000);
  EXPECT_EQ(rows(), 1);
  QelTestClock::Disable();
}
