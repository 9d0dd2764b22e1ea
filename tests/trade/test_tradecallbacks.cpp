// The chart callbacks the trading module installs, against the broker simulator: a pasted order
// fills the trade page and shows it, a sent order reaches the broker only once confirmed, a
// pre-set order is kept by the host until it is sent, the
// cancel dialog cancels the one order at the broker once confirmed, the chart-state bit follows
// the chart-trading switch, chart orders are numbered and kept, and releasing the host removes
// every callback.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "extlibs/jelk/jelklogin.h"
#include "extlibs/jelk/jelkrecords.h"
#include "platform/ctl/ctlconst.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/wnd.h"
#include "records/stockrecs.h"
#include "tests/addin_sim/jelkloginrecord.h"
#include "tests/addin_sim/simhosts.h"
#include "tests/addin_sim/simtradinghost.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"
#include "trade/tradecallbacks.h"

namespace {

struct StockOrder {
  std::string orderNo, code, market, direction, qty, price, status;
};

int g_pageShown = 0;
void CountPageShown() { ++g_pageShown; }

class TradeCallbacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartSimTradingHost(hosts, "tradecallbacks", &cfg));
    g_pageShown = 0;
    InstallTradeCallbacks(&CountPageShown);
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 900, 300, nullptr, nullptr));
    page = g_ModuleEntry.pJelk_CreatePageWnd(parent.GetSafeHwnd());
    ASSERT_NE(page, nullptr);
    std::memset(&sec, 0, sizeof sec);
    std::snprintf(sec.Code, sizeof sec.Code, "%s", "600000");
    std::snprintf(sec.Name, sizeof sec.Name, "%s", "PF");
    sec.nMarket = 1;
    sec.nDecimals = 2;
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
    hosts.store->Exec("SELECT order_no, code, market, direction, qty, price, status FROM stock_orders ORDER BY order_no",
                      {}, [&](const std::vector<std::string>& x) {
                        rows.push_back({x[0], x[1], x[2], x[3], x[4], x[5], x[6]});
                      });
    return rows;
  }
  int Order(int side, const char* price, const char* volume, int mode) {
    return g_TradeCallbacks.order(side, -1, sec.nMarket, &sec, sec.Code, price, volume, mode);
  }
  std::string Field(int id) {
    char text[256] = {};
    ::GetDlgItemText(page, id, text, sizeof text);
    return text;
  }
  static size_t Boxes(QelCtlTest::Scope& ui) {
    size_t n = 0;
    for (const QelCtlTest::Shown& s : ui.Log()) n += s.kind == QelCtlTest::Kind::MessageBox;
    return n;
  }
  static constexpr int kSideId = 1201, kCodeId = 1202, kPriceId = 1204, kQuantityId = 1205, kPlaceId = 1206;

  SimHosts hosts;
  std::string cfg;
  CWnd parent;
  HWND page = nullptr;
  StockInfo sec;
};

TEST_F(TradeCallbacksTest, APasteFillsThePageAndShowsIt) {
  QelCtlTest::Scope ui;
  ASSERT_TRUE(Login());
  ASSERT_NE(g_TradeCallbacks.order, nullptr);
  EXPECT_EQ(Order(1, "10.37", "300", 2), 1);
  EXPECT_EQ(g_pageShown, 1);
  EXPECT_EQ(Field(kCodeId), "600000");
  EXPECT_EQ(Field(kPriceId), "10.37");
  EXPECT_EQ(Field(kQuantityId), "300");
  EXPECT_EQ(::SendMessage(::GetDlgItem(page, kSideId), CB_GETCURSEL, 0, 0), 1) << "sell";
  EXPECT_EQ(Order(0, "9.80", "100", 2), 1);
  EXPECT_EQ(::SendMessage(::GetDlgItem(page, kSideId), CB_GETCURSEL, 0, 0), 0) << "buy";
  EXPECT_EQ(Field(kQuantityId), "100");
  EXPECT_TRUE(StockOrders().empty()) << "a paste places nothing";
  EXPECT_EQ(Boxes(ui), 0u);
}

// A pre-set order (mode 5) fills the page's form; placing the form keeps it with the host for the
// account (nothing reaches the broker), the hand-over reads it back, it outlives a new login, and
// sending it (mode 1, the same order) places it once confirmed and removes it from the host.
TEST_F(TradeCallbacksTest, APresetOrderIsKeptByTheHostUntilItIsSent) {
  QelCtlTest::Scope ui;
  std::vector<JelkPresetOrder> presets(kMaxPendingOrders);
  int count = 7;
  EXPECT_FALSE(QueryPendingOrders(&sec, &count, presets.data())) << "no login";
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Order(1, "", "", 5), 0) << "the page refuses without a login";
  ASSERT_TRUE(Login());
  auto place = [&] { ::SendMessage(page, WM_COMMAND, MAKEWPARAM(kPlaceId, BN_CLICKED), 0); };
  EXPECT_EQ(Order(1, "", "", 5), 1);
  EXPECT_EQ(g_pageShown, 2);
  EXPECT_EQ(Field(kCodeId), "600000");
  EXPECT_EQ(::SendMessage(::GetDlgItem(page, kSideId), CB_GETCURSEL, 0, 0), 1) << "sell";
  ::SetDlgItemText(page, kPriceId, "10.60");
  ::SetDlgItemText(page, kQuantityId, "500");
  place();
  EXPECT_TRUE(StockOrders().empty()) << "a pre-set order is kept, not placed";
  EXPECT_EQ(Boxes(ui), 0u);
  ASSERT_TRUE(QueryPendingOrders(&sec, &count, presets.data()));
  ASSERT_EQ(count, 1);
  const JelkPresetOrder kept = presets[0];
  EXPECT_EQ(kept.side, '1');
  EXPECT_EQ(+kept.market, 1);
  EXPECT_STREQ(kept.code, "600000");
  EXPECT_FLOAT_EQ(+kept.price, 10.6f);
  EXPECT_EQ(+kept.quantity, 500);
  EXPECT_EQ(+kept.number, 1);
  // The form places ordinary orders again once the pre-set order is kept.
  ui.AnswerNextBox(IDYES);
  EXPECT_EQ(Order(0, "10.10", "100", 1), 1);
  ASSERT_EQ(StockOrders().size(), 1u);
  ASSERT_TRUE(QueryPendingOrders(&sec, &count, presets.data()));
  EXPECT_EQ(count, 1) << "an order unlike the pre-set one leaves it";
  // A buy pre-set order with a price the security's decimals cannot carry is refused.
  EXPECT_EQ(Order(0, "", "", 5), 1);
  ::SetDlgItemText(page, kPriceId, "10.555");
  ::SetDlgItemText(page, kQuantityId, "200");
  place();
  ASSERT_TRUE(QueryPendingOrders(&sec, &count, presets.data()));
  EXPECT_EQ(count, 1);
  ::SetDlgItemText(page, kPriceId, "10.55");
  place();
  ASSERT_TRUE(QueryPendingOrders(nullptr, &count, presets.data()));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(presets[1].side, '0');
  EXPECT_EQ(+presets[1].number, 2);
  // Another security has none.
  StockInfo other = sec;
  std::snprintf(other.Code, sizeof other.Code, "%s", "000001");
  other.nMarket = 0;
  ASSERT_TRUE(QueryPendingOrders(&other, &count, presets.data()));
  EXPECT_EQ(count, 0);
  // Kept with the account across logins.
  ASSERT_TRUE(Login());
  ASSERT_TRUE(QueryPendingOrders(&sec, &count, presets.data()));
  EXPECT_EQ(count, 2);
  // Sent: declined, it stays; confirmed, the broker has it and the host no longer.
  ui.AnswerNextBox(IDNO);
  EXPECT_EQ(Order(0, "10.55", "200", 1), 0);
  ASSERT_TRUE(QueryPendingOrders(&sec, &count, presets.data()));
  EXPECT_EQ(count, 2);
  ui.AnswerNextBox(IDYES);
  EXPECT_EQ(Order(0, "10.55", "200", 1), 1) << Field(1209);
  const std::vector<StockOrder> rows = StockOrders();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].direction, "0");
  EXPECT_EQ(rows[1].qty, "200");
  EXPECT_EQ(rows[1].price, "105500");
  ASSERT_TRUE(QueryPendingOrders(&sec, &count, presets.data()));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(presets[0].side, '1') << "only the order sent";
}

TEST_F(TradeCallbacksTest, ASentOrderReachesTheBrokerOnlyOnceConfirmed) {
  QelCtlTest::Scope ui;
  ASSERT_TRUE(Login());
  ui.AnswerNextBox(IDNO);
  EXPECT_EQ(Order(0, "10.01", "200", 1), 0);
  EXPECT_TRUE(StockOrders().empty());
  ui.AnswerNextBox(IDYES);
  EXPECT_EQ(Order(0, "10.05", "400", 1), 1);
  const std::vector<StockOrder> rows = StockOrders();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].code, "600000");
  EXPECT_EQ(rows[0].market, "37");
  EXPECT_EQ(rows[0].direction, "0");
  EXPECT_EQ(rows[0].qty, "400");
  EXPECT_EQ(rows[0].price, "100500");
  EXPECT_EQ(Boxes(ui), 2u) << "each send asked";
}

TEST_F(TradeCallbacksTest, APriceOrderPlacesTheKeyboardOrderAtThePriceOnceConfirmed) {
  QelCtlTest::Scope ui;
  ASSERT_TRUE(Login());
  ASSERT_NE(g_TradeCallbacks.priceOrder, nullptr);
  KeyboardOrderRecord r{};
  r.nSide = 0;
  r.nMarket = 1;
  std::snprintf(r.szCode, sizeof r.szCode, "%s", "600000");
  r.fPrice = 10.2f;
  r.nQuantity = 300;
  int kind = -1;
  ui.AnswerNextBox(IDNO);
  EXPECT_EQ(g_TradeCallbacks.priceOrder(1, &sec, "600000", "10.45", &kind, &r), 0);
  EXPECT_EQ(kind, -1);
  EXPECT_TRUE(StockOrders().empty()) << "declined";
  ui.AnswerNextBox(IDYES);
  EXPECT_EQ(g_TradeCallbacks.priceOrder(1, &sec, "600000", "10.45", &kind, &r), 1);
  EXPECT_EQ(kind, 0) << "the side ordered";
  const std::vector<StockOrder> rows = StockOrders();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].direction, "0");
  EXPECT_EQ(rows[0].qty, "300") << "the record's quantity";
  EXPECT_EQ(rows[0].price, "104500") << "the entered price, not the record's";
  EXPECT_EQ(g_pageShown, 2);
  // An empty record or one without a quantity orders nothing and asks nothing.
  const size_t asked = Boxes(ui);
  KeyboardOrderRecord empty{};
  empty.nSide = -1;
  empty.nQuantity = 300;
  EXPECT_EQ(g_TradeCallbacks.priceOrder(1, &sec, "600000", "10.45", &kind, &empty), 0);
  r.nQuantity = 0;
  EXPECT_EQ(g_TradeCallbacks.priceOrder(1, &sec, "600000", "10.45", &kind, &r), 0);
  EXPECT_EQ(g_TradeCallbacks.priceOrder(1, &sec, "600000", "10.45", &kind, nullptr), 0);
  EXPECT_EQ(Boxes(ui), asked);
  EXPECT_EQ(StockOrders().size(), 1u);
}

TEST_F(TradeCallbacksTest, TheReorderOfferFollowsTheUserSetting) {
  const std::string saved = g_UserDir;
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", (hosts.root / "user").string().c_str());
  InstallTradeCallbacks(&CountPageShown);
  EXPECT_FALSE(g_TradeCallbacks.offersReorder) << "off without the key";
  std::ofstream((hosts.root / "user" / "user.ini").string()) << "[Trans]\nReOrderAfterCancel=1\n";
  InstallTradeCallbacks(&CountPageShown);
  EXPECT_TRUE(g_TradeCallbacks.offersReorder);
  UninstallTradeCallbacks();
  EXPECT_FALSE(g_TradeCallbacks.offersReorder);
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s", saved.c_str());
}

TEST_F(TradeCallbacksTest, TheCancelDialogCancelsTheOrderOnceConfirmed) {
  QelCtlTest::Scope ui;
  ASSERT_TRUE(Login());
  ui.AnswerNextBox(IDYES);
  ASSERT_EQ(Order(0, "10.01", "200", 1), 1);
  ui.AnswerNextBox(IDYES);
  ASSERT_EQ(Order(0, "10.02", "300", 1), 1);
  std::vector<StockOrder> rows = StockOrders();
  ASSERT_EQ(rows.size(), 2u);
  // The chart's order record of the second order.
  JelkOrderRecord r{};
  std::snprintf(r.orderNo, sizeof r.orderNo, "%s", rows[1].orderNo.c_str());
  std::snprintf(r.code, sizeof r.code, "%s", "600000");
  r.market = 1;
  r.ordered = 300;
  r.status = 0;
  ASSERT_NE(g_TradeCallbacks.cancelDialog, nullptr);
  const size_t asked = Boxes(ui);
  ui.AnswerNextBox(IDNO);
  EXPECT_EQ(g_TradeCallbacks.cancelDialog(parent.GetSafeHwnd(), &r, 1), 0);
  EXPECT_EQ(StockOrders()[1].status, "0") << "declined";
  ASSERT_EQ(Boxes(ui), asked + 1);
  EXPECT_NE(ui.Log().back().text.find(rows[1].orderNo), std::string::npos) << "the order shown";
  ui.AnswerNextBox(IDYES);
  EXPECT_EQ(g_TradeCallbacks.cancelDialog(parent.GetSafeHwnd(), &r, 1), 1);
  rows = StockOrders();
  EXPECT_EQ(rows[0].status, "0") << "only the chosen order";
  EXPECT_EQ(rows[1].status, "3");
  // An order no longer waiting is not offered for cancel.
  r.status = 3;
  EXPECT_EQ(g_TradeCallbacks.cancelDialog(parent.GetSafeHwnd(), &r, 1), 0);
  EXPECT_EQ(Boxes(ui), asked + 3);
}

TEST_F(TradeCallbacksTest, TheChartsOwnOrdersIncludeTheStockOrdersTheCancelDialogTakesBack) {
  QelCtlTest::Scope ui;
  ASSERT_TRUE(Login());
  ui.AnswerNextBox(IDYES);
  ASSERT_EQ(Order(0, "10.02", "300", 1), 1);
  const std::string orderNo = StockOrders().at(0).orderNo;
  // The chart of 600000 asks for its security's orders of the day: the stock order is there.
  std::vector<JelkOrderRecord> today(kMaxTodayOrders);
  int count = 0;
  ASSERT_TRUE(QueryTodayOrders(0, &sec, &count, today.data()));
  ASSERT_EQ(count, 1);
  JelkOrderRecord r = today[0];
  EXPECT_EQ(std::string(r.orderNo, strnlen(r.orderNo, sizeof r.orderNo)), orderNo);
  EXPECT_EQ(std::string(r.code, strnlen(r.code, sizeof r.code)), "600000");
  EXPECT_EQ(int(r.market), 1);
  EXPECT_EQ(int(r.side), 0);
  EXPECT_EQ(int(r.status), 0);
  EXPECT_EQ(int(r.ordered), 300);
  EXPECT_FLOAT_EQ(float(r.price), 10.02f);
  EXPECT_GT(int(r.date), 20000000);
  // Another security has none.
  StockInfo other = sec;
  std::snprintf(other.Code, sizeof other.Code, "%s", "600001");
  ASSERT_TRUE(QueryTodayOrders(0, &other, &count, today.data()));
  EXPECT_EQ(count, 0);
  // An option order's record with the same number is refused: the stock order stays open.
  JelkOrderRecord option = r;
  option.op = 1;
  ui.AnswerNextBox(IDYES);   // a question would be answered yes
  EXPECT_EQ(g_TradeCallbacks.cancelDialog(parent.GetSafeHwnd(), &option, 1), 0);
  EXPECT_EQ(StockOrders().at(0).status, "0");
  // The record the chart holds cancels that order, and reads back cancelled.
  ui.AnswerNextBox(IDYES);
  EXPECT_EQ(g_TradeCallbacks.cancelDialog(parent.GetSafeHwnd(), &r, 1), 1);
  EXPECT_EQ(StockOrders().at(0).status, "3");
  ASSERT_TRUE(QueryTodayOrders(0, &sec, &count, today.data()));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(int(today[0].status), 3);
}

TEST_F(TradeCallbacksTest, ChartStateAndChartOrdersAndTheirRemovalWithTheHost) {
  ASSERT_NE(g_TradeCallbacks.chartState, nullptr);
  EXPECT_NE(g_TradeCallbacks.priceOrder, nullptr);
  const BOOL saved = g_bChartTradeMarks;
  g_bChartTradeMarks = TRUE;
  EXPECT_EQ(g_TradeCallbacks.chartState() & 1, 1);
  g_bChartTradeMarks = FALSE;
  EXPECT_EQ(g_TradeCallbacks.chartState() & 1, 0);
  g_bChartTradeMarks = saved;

  // Placed: numbered and kept; placed again (moved): kept under its number; status 0: dropped.
  ChartOrderItem item{};
  item.cStatus = kChartOrderPending;
  item.cKind = kChartOrderSellOpen;
  item.dPrice = 10.5;
  item.nQuantity = 300;
  ASSERT_EQ(g_TradeCallbacks.chartOrder(kChartOrderPlaced, &item, sizeof item, &sec), 1);
  const int number = item.nNumber;
  EXPECT_GT(number, 0);
  ChartOrderItem other = item;
  other.nNumber = 0;
  ASSERT_EQ(g_TradeCallbacks.chartOrder(kChartOrderPlaced, &other, sizeof other, &sec), 1);
  EXPECT_NE(+other.nNumber, number);
  item.dPrice = 10.8;
  ASSERT_EQ(g_TradeCallbacks.chartOrder(kChartOrderPlaced, &item, sizeof item, &sec), 1);
  EXPECT_EQ(+item.nNumber, number);
  ASSERT_NE(KeptChartOrder(number), nullptr);
  EXPECT_EQ(+KeptChartOrder(number)->dPrice, 10.8);
  EXPECT_EQ(KeptChartOrderCount(), 2);
  item.cStatus = 0;
  ASSERT_EQ(g_TradeCallbacks.chartOrder(kChartOrderPlaced, &item, sizeof item, &sec), 1);
  EXPECT_EQ(KeptChartOrder(number), nullptr);
  EXPECT_EQ(g_TradeCallbacks.chartOrder(12, &other, sizeof other, &sec), 0) << "another code";
  EXPECT_EQ(g_TradeCallbacks.chartOrder(kChartOrderPlaced, &other, 92, &sec), 0) << "a short item";

  FreeTcDll();
  EXPECT_EQ(g_TradeCallbacks.order, nullptr);
  EXPECT_EQ(g_TradeCallbacks.cancelDialog, nullptr);
  EXPECT_EQ(g_TradeCallbacks.chartOrder, nullptr);
  EXPECT_EQ(g_TradeCallbacks.chartState, nullptr);
  EXPECT_EQ(KeptChartOrderCount(), 0);
}

}  // namespace
