// The user's order and trade marks on the intraday chart: fetched from the trading host logged in
// at the broker simulator (orders, deals, the position, the masked account), drawn, hovered,
// selected, their menus and commands (copy, paste, cancel); the placing on the 6-pixel grid with
// its collisions; the deals of the chart's day; the account and position in the title line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "extlibs/jelk/jelklogin.h"
#include "intraday/zstunit.h"
#include "platform/ctl/menu.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "tests/addin_sim/jelkloginrecord.h"
#include "tests/addin_sim/simhosts.h"
#include "tests/addin_sim/simtradinghost.h"
#include "tests/common/resourcelib.h"
#include "tests/intraday/zstpictures.h"
#include "tests/intraday/zsttest.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/newmenu.h"
#include "datastore/classify/stockclass.h"
#include "trade/chartorders.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

namespace {

constexpr int kW = 640, kH = 400;

int Today() {
  std::time_t t = std::time(nullptr);
  std::tm tm = *std::localtime(&t);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

class MarkUnit : public ZST_UNIT {
 public:
  MarkUnit(StockInfo* s, int area = 0) : ZST_UNIT(TestUnitInfo(area, 0), false) {
    zt::PlaceSecurity(this, s);
    UnitProc(kUmSetRect, PackUnitPos(0, 0), PackUnitSize(kW, kH));
    zt::FillDay(this, 60);
  }
  UINT ShowMenu(int menu, int sub, CPoint, BOOL) override {
    menus.push_back({menu, sub});
    return 0;
  }
  void ShowMessage(const char* text, UINT type) override { messages.push_back({text, type}); }
  int AskMessage(const char* text, UINT type) override {
    messages.push_back({text, type});
    return answer;
  }
  int answer = IDNO;
  void Paint() {
    Canvas c(kW, kH);
    PaintPicture(&c.dc);
    last = c.img.copy();
  }
  // 60 minutes from 09:31 at base, base + 0.01, ... against a previous close of base.
  void Fill(float base) {
    const std::vector<ZstMinuteRec> m = zt::Minutes(60, base);
    std::copy(m.begin(), m.end(), m_Minutes.begin());
    m_nMinuteCount = m_nShownMinutes = 60;
    m_Quote.fPrevClose = m_Quote.fLow = base;
    m_Quote.fNow = m_Quote.fHigh = m.back().fPrice;
    CalcAxisCentre();
  }
  LRESULT Mouse(UINT message, CPoint p) { return UnitProc(message, 0, MAKELPARAM(p.x, p.y)); }
  void RightClick(CPoint p) {
    Mouse(WM_RBUTTONDOWN, p);
    Mouse(WM_RBUTTONUP, p);
  }
  static CPoint Centre(const RECT& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  std::vector<std::pair<int, int>> menus;
  std::vector<std::pair<std::string, UINT>> messages;
  QImage last;
};

COLORREF Pixel(const QImage& img, int x, int y) {
  const QRgb p = img.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

struct Recorded {
  int side = -2, market = -1, mode = -1;
  std::string code, price, volume, cancelled;
};
Recorded g_Heard;

// The trading side's order callback: what the chart handed over.
int HearOrder(int side, int, int market, const void*, const char* code, const char* price, const char* volume,
              int mode) {
  g_Heard.side = side;
  g_Heard.market = market;
  g_Heard.code = code;
  g_Heard.price = price;
  g_Heard.volume = volume;
  g_Heard.mode = mode;
  return 1;
}

class OrderMarksSim : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    UserSettings.ShowBSToken = 1;
    g_bChartTradeMarks = g_bChartTradeAccountText = TRUE;
    g_ZstCopiedOrder = ZstCopiedOrder{};
    g_Heard = Recorded{};
    // The marks' pictures come from the resource library's image lists.
    previous_ = AfxGetResourceHandle();
    ASSERT_TRUE(UseTestResourceLibrary());
    FreeToolkitImageLists();
    ASSERT_TRUE(StartSimTradingHost(hosts, "ordermarks", &cfg));
    option_ = zt::Stock("10009001", 8);
    option_.nDecimals = 4;
  }
  void TearDown() override {
    g_TradeCallbacks = TradeCallbacks{};
    g_pfnChartTradeState = nullptr;
    FreeTcDll();
    hosts.Stop();
    FreeToolkitImageLists();
    AfxSetResourceHandle(previous_);
  }
  bool Login() {
    std::vector<BYTE> r = JelkLoginRecord("880001", "login-pw");
    return g_ModuleEntry.pJelk_Login2(0, 1, r.data(), 0) != 0;
  }
  bool Order(const char* contract, const char* qty, const char* price) {
    jobwire::Request r;
    r.function = 1294;
    r.fields = {{121, "880001"}, {391, contract}, {113, "1"}, {130, "0"},
                {144, qty},      {145, price},    {166, "0"}};
    return !hosts.service->Handle("880001", r).error;
  }
  SimHosts hosts;
  std::string cfg;
  StockInfo option_{};
  HINSTANCE previous_ = nullptr;
};

TEST_F(OrderMarksSim, TheUsersOrdersDealsAndPositionComeFromTheTradingHost) {
  MarkUnit u(&option_);
  u.FetchOrderMarks();   // no login: nothing
  EXPECT_TRUE(u.m_Orders.empty());
  EXPECT_TRUE(u.m_Trades.empty());
  EXPECT_STREQ(u.m_szTradeAccount, "");

  ASSERT_TRUE(Login());
  ASSERT_TRUE(Order("10009001", "2", "1.0"));      // fills at the ask
  ASSERT_TRUE(Order("10009001", "1", "0.0001"));   // stays open
  ASSERT_TRUE(Order("10009002", "3", "0.0001"));   // another contract
  u.m_nSelectedOrder = 1;
  u.FetchOrderMarks();
  EXPECT_EQ(-1, u.m_nSelectedOrder);
  ASSERT_EQ(2u, u.m_Orders.size());
  EXPECT_EQ(3, u.GetOrderState(0));
  EXPECT_EQ(1, u.GetOrderState(1));
  EXPECT_EQ(0, u.m_Orders[1].side);
  EXPECT_FLOAT_EQ(0.0001f, u.m_Orders[1].price);
  EXPECT_EQ(2, u.m_nHeldQuantity);
  EXPECT_STREQ("**0001", u.m_szTradeAccount);
  ASSERT_EQ(1u, u.m_Trades.size());
  EXPECT_EQ(Today(), u.m_Trades[0].date);
  EXPECT_EQ(2, u.m_Trades[0].quantity);

  // The switches of the login: no marks, or marks without the account.
  g_bChartTradeAccountText = FALSE;
  u.FetchOrderMarks();
  EXPECT_EQ(2u, u.m_Orders.size());
  EXPECT_STREQ("", u.m_szTradeAccount);
  g_bChartTradeMarks = FALSE;
  u.FetchOrderMarks();
  EXPECT_TRUE(u.m_Orders.empty());
  EXPECT_TRUE(u.m_Trades.empty());
  g_bChartTradeMarks = g_bChartTradeAccountText = TRUE;
  // A past day's chart and the small charts hold no order marks.
  u.m_lShownDay = 20240104;
  u.FetchOrderMarks();
  EXPECT_TRUE(u.m_Orders.empty());
  u.m_lShownDay = 0;
  MarkUnit small(&option_, 51);
  small.FetchOrderMarks();
  EXPECT_TRUE(small.m_Orders.empty());
  EXPECT_TRUE(small.m_Trades.empty());

  // The trading notification fetches them again: the open order cancelled at the broker with
  // nothing filled has no mark (it would count as open and offer its cancel).
  jobwire::Request cancel;
  cancel.function = 1294;
  cancel.fields = {{121, "880001"},
                   {146, std::string(u.m_Orders[1].record.orderNo,
                                     strnlen(u.m_Orders[1].record.orderNo, 20))}};
  ASSERT_FALSE(hosts.service->Handle("880001", cancel).error);
  u.UnitProc(kUmCurGpSwitched, 1, 0);
  ASSERT_EQ(2u, u.m_Orders.size());
  EXPECT_EQ(0, u.m_Orders[0].side);
  EXPECT_EQ(-1, u.m_Orders[1].side);
  u.Paint();
  EXPECT_EQ(0, u.m_Orders[1].cell.right);
}

// With the trading host taking quick orders the chart menu begins with the trade items: the
// trading side's standard items of a stock over a separator, the flash order alone for market 8;
// without the gate neither.
TEST_F(OrderMarksSim, TheChartMenuBeginsWithTheTradingHostsItems) {
  static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(nullptr, lib);
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);
  auto first = [](StockInfo* s, int n) {
    MarkUnit u(s);
    CNewMenu m;
    EXPECT_TRUE(m.LoadMenu(455));
    CMenu* chart = m.GetSubMenu(7);
    u.PrepareMenu(455, 7, chart);
    std::vector<UINT> ids;
    for (int i = 0; i < n; ++i) ids.push_back(chart->GetMenuItemID(i));
    return ids;
  };
  StockInfo stock = zt::Stock("600000", 1);
  SetQuickOrderGate(&TradingTakesQuickOrders);
  EXPECT_EQ((std::vector<UINT>{5091, 5111, 5335, 5280, 5310, 5333, 0}), first(&stock, 7));
  EXPECT_EQ((std::vector<UINT>{4835, 0}), first(&option_, 2));
  SetQuickOrderGate(nullptr);
  EXPECT_NE(5091u, first(&stock, 1)[0]);
  AfxSetResourceHandle(previous);
}

TEST_F(OrderMarksSim, MarksAreDrawnHoveredSelectedAndServeTheirCommands) {
  ASSERT_TRUE(Login());
  SimQuote q;
  ASSERT_TRUE(hosts.feed->Quote(8, "10009001", &q));
  // An open buy at half the bid, on a chart whose prices start there.
  const double half = std::max(0.0001, std::round(q.bid / 2 * 10000) / 10000);
  char openPrice[16];
  std::snprintf(openPrice, sizeof openPrice, "%.4f", half);
  ASSERT_TRUE(Order("10009001", "2", "1.0"));
  ASSERT_TRUE(Order("10009001", "1", openPrice));
  MarkUnit u(&option_);
  u.Fill(static_cast<float>(half));
  u.FetchOrderMarks();
  ASSERT_EQ(2u, u.m_Orders.size());
  u.Paint();
  const RECT filled = u.m_Orders[0].cell, open = u.m_Orders[1].cell;
  ASSERT_LT(filled.left, filled.right);
  ASSERT_LT(open.left, open.right);
  EXPECT_EQ(12, open.right - open.left);
  EXPECT_EQ(0, open.left % 6);
  EXPECT_EQ(0, open.top % 6);
  // Trading pictures in their cells: a filled buy 2, an open one 0 (and not the filled one).
  EXPECT_TRUE(ToolkitPictureIn(u.last, 11, 2, filled));
  EXPECT_TRUE(ToolkitPictureIn(u.last, 11, 0, open));
  EXPECT_FALSE(ToolkitPictureIn(u.last, 11, 2, open));
  // The deal's picture is drawn too (a filled buy's).
  ASSERT_EQ(1u, u.m_Trades.size());
  const RECT deal = u.m_Trades[0].cell;
  ASSERT_LT(deal.left, deal.right);
  EXPECT_TRUE(ToolkitPictureIn(u.last, 11, 2, deal));

  // Their tips.
  const std::string tip = u.OrderMarkTip(MarkUnit::Centre(open));
  EXPECT_NE(std::string::npos, tip.find("委托[买入]\r\n成交状态: 未成交 \r\n资金帐号: **0001")) << tip;
  EXPECT_NE(std::string::npos,
            tip.find(std::string("委托价格: ") + openPrice + "\r\n委托数量: 1\r\n成交数量: 0\r\n可撤数量: 1"));
  EXPECT_NE(std::string::npos, tip.find("\r\n\r\n双击可提交撤单"));
  const std::string done = u.OrderMarkTip(MarkUnit::Centre(filled));
  EXPECT_NE(std::string::npos, done.find("成交状态: 全部成交 ")) << done;
  EXPECT_EQ(std::string::npos, done.find("双击可提交撤单"));
  // The hover shows them in the marks' tooltip, the general one left empty; off the marks the
  // marks' tooltip goes and the general one speaks.
  u.UpdateHover(MarkUnit::Centre(open));
  EXPECT_EQ(tip, u.m_MarkTipText);
  EXPECT_EQ("", u.m_TipText);
  u.UpdateHover(CPoint(u.m_Layout.plotRight + 5, u.m_Layout.plotTop + 40));
  EXPECT_EQ("", u.m_MarkTipText);
  EXPECT_NE("", u.m_TipText);
  u.UpdateHover(MarkUnit::Centre(filled));
  EXPECT_EQ(done, u.m_MarkTipText);

  // A click selects a mark (outlined in colour 18), a click elsewhere ends the selection.
  u.Mouse(WM_LBUTTONDOWN, MarkUnit::Centre(open));
  EXPECT_EQ(1, u.m_nSelectedOrder);
  u.Paint();
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(18), Pixel(u.last, open.left - 1, open.top + 6));
  u.Mouse(WM_LBUTTONDOWN, CPoint(u.m_Layout.plotLeft + 3, u.m_Layout.plotTop + 40));
  EXPECT_EQ(-1, u.m_nSelectedOrder);

  // The right button's menus: copy and cancel for an open order, copy only for a filled one.
  u.RightClick(MarkUnit::Centre(filled));
  u.RightClick(MarkUnit::Centre(open));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{784, 4}, {784, 3}}), u.menus);
  EXPECT_EQ(1, u.m_nSelectedOrder);

  // Paste without a copy is refused; copy, then paste hands the order to the trading side.
  g_TradeCallbacks.order = &HearOrder;
  u.UnitProc(kUmCommand, kZstCmdPasteOrder, 0);
  ASSERT_EQ(1u, u.messages.size());
  EXPECT_EQ(kZstNoCopiedOrderText, u.messages[0].first);
  EXPECT_EQ(-1, g_Heard.mode);
  u.UnitProc(kUmCommand, kZstCmdCopyOrder, 0);
  ASSERT_EQ(2u, u.messages.size());
  EXPECT_EQ(kZstOrderCopiedText, u.messages[1].first);
  u.UnitProc(kUmCommand, kZstCmdPasteOrder, 0);
  EXPECT_EQ(0, g_Heard.side);
  EXPECT_EQ(8, g_Heard.market);
  EXPECT_EQ("10009001", g_Heard.code);
  EXPECT_EQ(openPrice, g_Heard.price);
  EXPECT_EQ("1", g_Heard.volume);
  EXPECT_EQ(2, g_Heard.mode);
  // The pending-order setup shows the tree bar's trading page, then asks the trading side (5).
  static std::vector<int> pages;
  pages.clear();
  SetTreeBarHook([](int page) { pages.push_back(page); });
  u.UnitProc(kUmCommand, kZstCmdSetPending, 0);
  SetTreeBarHook(nullptr);
  EXPECT_EQ(std::vector<int>{2}, pages);
  EXPECT_EQ(5, g_Heard.mode);

  // A double-click cancels an open order through the trading side's dialog, not a filled one.
  g_TradeCallbacks.cancelDialog = [](HWND, const void* order, int flag) {
    const auto* r = static_cast<const JelkOrderRecord*>(order);
    g_Heard.cancelled = std::string(r->orderNo, strnlen(r->orderNo, sizeof r->orderNo)) +
                        "/" + std::to_string(flag);
    return 1;
  };
  u.Mouse(WM_LBUTTONDBLCLK, MarkUnit::Centre(filled));
  EXPECT_EQ("", g_Heard.cancelled);
  u.Mouse(WM_LBUTTONDBLCLK, MarkUnit::Centre(open));
  const std::string number(u.m_Orders[1].record.orderNo,
                           strnlen(u.m_Orders[1].record.orderNo, sizeof u.m_Orders[1].record.orderNo));
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(number + "/1", g_Heard.cancelled);
  g_Heard.cancelled.clear();
  u.UnitProc(kUmCommand, kZstCmdCancelOrder, 0);
  EXPECT_EQ(number + "/1", g_Heard.cancelled);

  // Esc hides both tooltips.
  u.UpdateHover(MarkUnit::Centre(open));
  ASSERT_NE("", u.m_MarkTipText);
  u.UnitProc(kUmKeyDown, VK_ESCAPE, 0);
  EXPECT_EQ("", u.m_MarkTipText);
  EXPECT_EQ("", u.m_TipText);

  // Shown only once the minute line arrived while the chart is online; not with ShowBSToken off.
  UserSettings.ShowBSToken = 0;
  EXPECT_EQ(-1, u.OrderMarkAt(MarkUnit::Centre(open)));
  UserSettings.ShowBSToken = 1;
}

// The left axis's trading icons: the order-marks switch (picture 9) and, while the marks are
// shown, the pending order (picture 8), each in its hot spot, on a chart of its own showing
// today where trading on the chart is possible; a click on the switch hides or shows the marks,
// one on the pending order sets one up at the trading side.
TEST_F(OrderMarksSim, TheLeftAxisTradingIconsSwitchTheMarksAndSetAPendingOrder) {
  ASSERT_TRUE(Login());
  StockInfo share = zt::Stock("600000", 1);
  const CRect marks(2, 3, 14, 15), pending(2, 18, 14, 30);
  g_pfnChartTradeState = [](const StockInfo*) { return 1; };
  struct Case {
    const char* what;
    std::function<void(MarkUnit&)> set;
    bool shown;
  };
  const Case cases[] = {
      {"a chart that trades", [](MarkUnit&) {}, true},
      {"no chart trading", [](MarkUnit&) { g_pfnChartTradeState = nullptr; }, false},
      {"a composite view", [](MarkUnit& u) { u.m_nLayoutFamily = 1; }, false},
      {"the history dialog", [](MarkUnit& u) { u.m_bHistoryDialog = 1; }, false},
      {"a past day", [](MarkUnit& u) { u.m_lShownDay = 20240104; }, false},
  };
  for (const Case& k : cases) {
    g_pfnChartTradeState = [](const StockInfo*) { return 1; };
    MarkUnit u(&share);
    u.Fill(10.0f);
    k.set(u);
    u.Paint();
    EXPECT_EQ(k.shown, ToolkitPictureIn(u.last, 11, 9, marks)) << k.what;
    EXPECT_EQ(k.shown, ToolkitPictureIn(u.last, 11, 8, pending)) << k.what;
    EXPECT_EQ(k.shown ? marks : CRect(), u.m_HotSpots[kZstHotOrderMarks]) << k.what;
    EXPECT_EQ(k.shown ? pending : CRect(), u.m_HotSpots[kZstHotPending]) << k.what;
  }
  g_pfnChartTradeState = [](const StockInfo*) { return 1; };
  MarkUnit u(&share);
  u.Fill(10.0f);
  u.Paint();
  u.UpdateHover(marks.CenterPoint());
  EXPECT_EQ("显隐盘面下单各类标记", u.m_TipText);
  u.UpdateHover(pending.CenterPoint());
  EXPECT_EQ("设置预埋单", u.m_TipText);
  // The pending order: the tree bar's trading page, then the trading side asked (5).
  static std::vector<int> pages;
  pages.clear();
  g_TradeCallbacks.order = &HearOrder;
  SetTreeBarHook([](int page) { pages.push_back(page); });
  u.Mouse(WM_LBUTTONDOWN, pending.CenterPoint());
  SetTreeBarHook(nullptr);
  EXPECT_EQ(std::vector<int>{2}, pages);
  EXPECT_EQ(5, g_Heard.mode);
  EXPECT_EQ("600000", g_Heard.code);
  // The switch: the marks off, the pending order's icon and hot spot gone; on again.
  u.Mouse(WM_LBUTTONDOWN, marks.CenterPoint());
  EXPECT_EQ(0, UserSettings.ShowBSToken);
  u.Paint();
  EXPECT_TRUE(ToolkitPictureIn(u.last, 11, 9, marks));
  EXPECT_FALSE(ToolkitPictureIn(u.last, 11, 8, pending));
  EXPECT_TRUE(u.m_HotSpots[kZstHotPending].IsRectEmpty());
  u.Mouse(WM_LBUTTONDOWN, marks.CenterPoint());
  EXPECT_EQ(1, UserSettings.ShowBSToken);
  u.Paint();
  EXPECT_TRUE(ToolkitPictureIn(u.last, 11, 8, pending));
}

// The pre-set orders the trading host keeps for the account: fetched for the chart's security,
// placed in the left axis column at their prices (one corner taken: moved by price), drawn as
// the trading pictures of their side, hovered, selected and outlined, their menu (784/2), and a
// double-click sends the one under it to the trading side as an order to send (1).
TEST_F(OrderMarksSim, PresetOrdersOfTheHostAreDrawnHoveredSelectedAndSent) {
  ASSERT_TRUE(Login());
  auto preset = [](char side, const char* code, float price, int quantity) {
    JelkPresetOrder r{};
    r.side = side;
    r.market = 8;
    std::snprintf(r.code, sizeof r.code, "%s", code);
    r.price = price;
    r.quantity = quantity;
    return r;
  };
  const std::string file = (hosts.root / "user" / "preset_880001.dat").string();
  {
    const JelkPresetOrder kept[] = {preset('0', "10009001", 1.2f, 100), preset('1', "10009001", 1.4f, 300),
                                    preset('0', "10009002", 1.3f, 100), preset('0', "10009001", 1.2001f, 200)};
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(kept), sizeof kept);
  }
  MarkUnit u(&option_);
  u.Fill(1.0f);
  u.m_nSelectedPending = 1;
  u.FetchOrderMarks();
  EXPECT_EQ(-1, u.m_nSelectedPending);
  ASSERT_EQ(3u, u.m_Pending.size()) << "only the chart's security";
  EXPECT_EQ(0, u.m_Pending[0].side);
  EXPECT_EQ(1, u.m_Pending[1].side);
  EXPECT_EQ(300, u.m_Pending[1].quantity);
  u.Paint();
  const RECT buy = u.m_Pending[0].cell, sell = u.m_Pending[1].cell, next = u.m_Pending[2].cell;
  EXPECT_EQ(1, buy.left);
  EXPECT_EQ(13, buy.right);
  EXPECT_EQ(0, buy.top % 6);
  EXPECT_LT(sell.top, buy.top) << "the higher price above";
  EXPECT_EQ(buy.top - 6, next.top) << "the corner taken: up, its price being higher";
  // Pictures 4 (a buy) and 5 (a sell) of the trading pictures in their cells.
  EXPECT_TRUE(ToolkitPictureIn(u.last, 11, 4, buy));
  EXPECT_TRUE(ToolkitPictureIn(u.last, 11, 5, sell));
  EXPECT_FALSE(ToolkitPictureIn(u.last, 11, 4, sell));

  EXPECT_EQ("预埋单[卖出]\r\n委托价格: 1.4000\r\n卖出数量: 300\r\n\r\n双击可发送预埋单",
            u.OrderMarkTip(MarkUnit::Centre(sell)));
  EXPECT_EQ(0u, u.OrderMarkTip(MarkUnit::Centre(buy)).find("预埋单[买入]\r\n委托价格: 1.2000\r\n买入数量: 100"));

  u.Mouse(WM_LBUTTONDOWN, MarkUnit::Centre(sell));
  EXPECT_EQ(1, u.m_nSelectedPending);
  u.Paint();
  EXPECT_EQ(g_DrawToolkit.GetSchemeColor(18), Pixel(u.last, sell.left - 1, sell.top + 6));
  u.Mouse(WM_LBUTTONDOWN, CPoint(u.m_Layout.plotLeft + 3, u.m_Layout.plotTop + 40));
  EXPECT_EQ(-1, u.m_nSelectedPending);
  u.RightClick(MarkUnit::Centre(buy));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{784, 2}}), u.menus);
  EXPECT_EQ(0, u.m_nSelectedPending);

  g_TradeCallbacks.order = &HearOrder;
  u.Mouse(WM_LBUTTONDBLCLK, MarkUnit::Centre(sell));
  EXPECT_EQ(1, u.m_nSelectedPending);
  EXPECT_EQ(1, g_Heard.side);
  EXPECT_EQ(8, g_Heard.market);
  EXPECT_EQ("10009001", g_Heard.code);
  EXPECT_EQ("1.4000", g_Heard.price);
  EXPECT_EQ("300", g_Heard.volume);
  EXPECT_EQ(1, g_Heard.mode);

  // Without the marks switch nothing answers there; the host's list read again after a
  // notification.
  UserSettings.ShowBSToken = 0;
  EXPECT_EQ(-1, u.PendingMarkAt(MarkUnit::Centre(buy)));
  UserSettings.ShowBSToken = 1;
  std::remove(file.c_str());
  u.UnitProc(kUmCurGpSwitched, 1, 0);
  EXPECT_TRUE(u.m_Pending.empty());
}

// ---- Placing, without a trading host -------------------------------------------------------

class OrderMarksPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    UserSettings.ShowBSToken = 1;
    g_bHideFilledOrderMarks = FALSE;
  }
  void TearDown() override {
    g_bHideFilledOrderMarks = FALSE;
    g_pfnChartTradeState = nullptr;
  }
  static CZstChart::OrderMark Mark(int side, int seconds, float price, int ordered, int filled) {
    CZstChart::OrderMark m;
    m.side = side;
    m.seconds = seconds;
    m.price = m.filledPrice = price;
    m.ordered = ordered;
    m.filled = filled;
    return m;
  }
  StockInfo s_ = zt::Stock("600000", 1);
};

TEST_F(OrderMarksPlace, MarksOnOneCornerMoveUpOrDownByPriceAndNeverLoop) {
  MarkUnit u(&s_);
  u.Paint();
  const int at = 10 * 3600;   // 10:00
  // Four orders whose prices fall on one cell: the first keeps it, a higher one moves up, a
  // lower one down; the fourth lies between the first and the one above it, which leaves it no
  // place in price order: it is not shown (and the placing ends).
  u.m_Orders = {Mark(0, at, 10.10f, 1, 0), Mark(1, at, 10.1001f, 1, 0), Mark(0, at, 10.0999f, 1, 0),
                Mark(0, at, 10.10005f, 1, 0)};
  u.PlaceOrderMarks();
  const RECT first = u.m_Orders[0].cell;
  ASSERT_LT(first.top, first.bottom);
  EXPECT_EQ(first.left, u.m_Orders[1].cell.left);
  EXPECT_EQ(first.top - 6, u.m_Orders[1].cell.top);
  EXPECT_EQ(first.top + 6, u.m_Orders[2].cell.top);
  EXPECT_EQ(0, u.m_Orders[3].cell.right - u.m_Orders[3].cell.left);
  // A mark of no side is not placed; a filled one is hidden with the program-wide switch.
  u.m_Orders = {Mark(-1, at, 10.1f, 1, 0), Mark(0, at, 10.05f, 2, 2)};
  u.PlaceOrderMarks();
  EXPECT_EQ(0, u.m_Orders[0].cell.right);
  EXPECT_GT(u.m_Orders[1].cell.right, 0);
  g_bHideFilledOrderMarks = TRUE;
  u.PlaceOrderMarks();
  EXPECT_EQ(0, u.m_Orders[1].cell.right);
}

TEST_F(OrderMarksPlace, DealsAreMatchedWithTheChartsDay) {
  zt::SetClock(20240105, 10, 30);
  struct Case {
    const char* what;
    long shownDay;
    int dealDate;
    bool placed;
  } cases[] = {
      {"today's deal on today's chart", 0, 20240105, true},
      {"yesterday's deal on today's chart", 0, 20240104, false},
      {"the past day's deal on its chart", 20240104, 20240104, true},
      {"another day's deal on a past day's chart", 20240104, 20240103, false},
  };
  for (const Case& k : cases) {
    MarkUnit u(&s_);
    u.m_lShownDay = k.shownDay;
    u.Paint();
    CZstChart::TradeMark t;
    t.side = 1;
    t.date = k.dealDate;
    t.seconds = 10 * 3600;
    t.price = 10.2;
    u.m_Trades = {t};
    u.PlaceOrderMarks();
    EXPECT_EQ(k.placed, u.m_Trades[0].cell.right > 0) << k.what;
  }
  SetLocalTimeSource(nullptr);
}

TEST_F(OrderMarksPlace, TheTitleShowsTheAccountAndThePosition) {
  g_pfnChartTradeState = [](const StockInfo*) { return 1; };
  MarkUnit u(&s_);
  std::strcpy(u.m_szTradeAccount, "**0001");
  u.m_nHeldQuantity = 300;
  u.Paint();
  auto at = [&](const char* text) {
    return std::find(u.m_TitleItems.begin(), u.m_TitleItems.end(), std::string(text)) -
           u.m_TitleItems.begin();
  };
  ASSERT_LT(at("当前帐户 "), (long)u.m_TitleItems.size());
  EXPECT_EQ(at("当前帐户 ") + 1, at("**0001"));
  EXPECT_EQ(at("持仓 ") + 1, at("300"));
  UserSettings.ShowBSToken = 0;
  u.Paint();
  EXPECT_EQ((long)u.m_TitleItems.size(), at("持仓 "));
  UserSettings.ShowBSToken = 1;
}

TEST_F(OrderMarksPlace, TheChartMenuOffersThePendingOrderAndThePasteWhileTradingOnTheChart) {
  static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(nullptr, lib);
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);
  g_ZstCopiedOrder = ZstCopiedOrder{};
  MarkUnit u(&s_);
  auto first = [&](bool trading, bool copied) {
    g_pfnChartTradeState = trading ? +[](const StockInfo*) { return 1; } : nullptr;
    g_ZstCopiedOrder.held = copied ? TRUE : FALSE;
    CMenu m;
    EXPECT_TRUE(m.LoadMenu(455));
    CMenu* chart = m.GetSubMenu(7);
    u.PrepareMenu(455, 7, chart);
    std::vector<UINT> ids;
    for (int i = 0; i < 2; ++i) ids.push_back(chart->GetMenuItemID(i));
    ids.push_back(chart->GetMenuState(kZstCmdPasteOrder, MF_BYCOMMAND) & MF_GRAYED ? 1u : 0u);
    return ids;
  };
  EXPECT_EQ((std::vector<UINT>{kZstCmdSetPending, kZstCmdPasteOrder, 1u}), first(true, false));
  EXPECT_EQ((std::vector<UINT>{kZstCmdSetPending, kZstCmdPasteOrder, 0u}), first(true, true));
  EXPECT_NE(kZstCmdSetPending, first(false, false)[0]);
  g_ZstCopiedOrder = ZstCopiedOrder{};
  AfxSetResourceHandle(previous);
}

}  // namespace

// ---- The re-order offer and the keyboard price entry ---------------------------------------

struct PriceOrderHeard {
  int calls = 0, market = -1;
  std::string code, price;
  KeyboardOrderRecord record{};
};
PriceOrderHeard g_PriceOrder;
int g_CancelResult = 1;

class KeyPriceEntry : public OrderMarksPlace {
 protected:
  void SetUp() override {
    OrderMarksPlace::SetUp();
    g_PriceOrder = PriceOrderHeard{};
    g_CancelResult = 1;
    g_bKeyPriceEntry = FALSE;
    g_bZstReorderQuestion = TRUE;
    g_ZstQuickOrders.clear();
    g_TradeCallbacks = TradeCallbacks{};
    g_TradeCallbacks.cancelDialog = [](HWND, const void*, int) { return g_CancelResult; };
    // Kind out: the record's side.
    g_TradeCallbacks.priceOrder = [](int market, const void*, const char* code, const char* price, int* kind,
                                     const void* record) {
      ++g_PriceOrder.calls;
      g_PriceOrder.market = market;
      g_PriceOrder.code = code;
      g_PriceOrder.price = price;
      std::memcpy(&g_PriceOrder.record, record, sizeof g_PriceOrder.record);
      *kind = g_PriceOrder.record.nSide;
      return 1;
    };
  }
  void TearDown() override {
    g_TradeCallbacks = TradeCallbacks{};
    g_bKeyPriceEntry = FALSE;
    g_bZstReorderQuestion = TRUE;
    g_ZstQuickOrders.clear();
    OrderMarksPlace::TearDown();
  }
  // A unit with one open sell of 500 at 10.20, 200 of it filled, placed on the chart.
  void Place(MarkUnit& u) {
    u.Fill(10.0f);
    CZstChart::OrderMark m = Mark(1, 9 * 3600 + 40 * 60, 10.2f, 500, 200);
    std::snprintf(m.record.orderNo, sizeof m.record.orderNo, "%s", "A77");
    std::snprintf(m.record.code, sizeof m.record.code, "%s", "600000");
    u.m_Orders = {m};
    u.Paint();
    ASSERT_LT(u.m_Orders[0].cell.left, u.m_Orders[0].cell.right);
  }
  size_t Questions(const MarkUnit& u) const {
    size_t n = 0;
    for (const auto& m : u.messages) n += m.first == kZstReorderText;
    return n;
  }
};

TEST_F(KeyPriceEntry, ACancelledOrderIsOfferedAgainOnlyWhenTheModuleOffersItAndTheUserAgrees) {
  MarkUnit u(&s_);
  Place(u);
  const CPoint mark = MarkUnit::Centre(u.m_Orders[0].cell);
  // The module does not offer it: the cancel alone.
  u.Mouse(WM_LBUTTONDBLCLK, mark);
  EXPECT_EQ(0u, Questions(u));
  g_TradeCallbacks.offersReorder = TRUE;
  // A cancel that did not succeed offers nothing.
  g_CancelResult = 0;
  u.Mouse(WM_LBUTTONDBLCLK, mark);
  EXPECT_EQ(0u, Questions(u));
  EXPECT_FALSE(g_bKeyPriceEntry);
  // Yes: the entry starts at the order's price with its side, code and open quantity.
  g_CancelResult = 1;
  u.answer = IDYES;
  u.Mouse(WM_LBUTTONDBLCLK, mark);
  ASSERT_EQ(1u, Questions(u));
  EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), u.messages.back().second);
  EXPECT_TRUE(g_bKeyPriceEntry);
  EXPECT_FLOAT_EQ(10.2f, u.m_fEnteredPrice);
  EXPECT_EQ(1, int(u.m_KeyOrder.nSide));
  EXPECT_STREQ("600000", u.m_KeyOrder.szCode);
  EXPECT_STREQ("A77", u.m_KeyOrder.szOrderNo);
  EXPECT_EQ(300, int(u.m_KeyOrder.nQuantity));
  EXPECT_EQ(1, int(u.m_KeyOrder.nMarket));
  // No: no entry, and the question is not asked again in this run.
  u.LeaveKeyPriceEntry();
  u.answer = IDNO;
  u.Mouse(WM_LBUTTONDBLCLK, mark);
  EXPECT_EQ(2u, Questions(u));
  EXPECT_FALSE(g_bKeyPriceEntry);
  EXPECT_EQ(-1, int(u.m_KeyOrder.nSide));
  u.answer = IDYES;
  u.Mouse(WM_LBUTTONDBLCLK, mark);
  EXPECT_EQ(2u, Questions(u));
  EXPECT_FALSE(g_bKeyPriceEntry);
}

TEST_F(KeyPriceEntry, TheEnteredPriceFollowsKeysAndMouseAndEnterOrAClickOrdersAtIt) {
  MarkUnit u(&s_);
  Place(u);
  g_TradeCallbacks.offersReorder = TRUE;
  u.answer = IDYES;
  const auto enter = [&] {
    u.Mouse(WM_LBUTTONDBLCLK, MarkUnit::Centre(u.m_Orders[0].cell));
    ASSERT_TRUE(g_bKeyPriceEntry);
  };
  enter();
  // Up and Down step by the security's decimals.
  u.UnitProc(kUmKeyDown, VK_UP, 0);
  EXPECT_NEAR(10.21, u.m_fEnteredPrice, 1e-5);
  u.UnitProc(kUmKeyDown, VK_DOWN, 0);
  u.UnitProc(kUmKeyDown, VK_DOWN, 0);
  EXPECT_NEAR(10.19, u.m_fEnteredPrice, 1e-5);
  // The mouse sets the price at its height.
  const int y = u.PriceToPlotY(10.3);
  u.Mouse(WM_MOUSEMOVE, CPoint(u.m_Layout.plotLeft + 50, y));
  EXPECT_NEAR(10.3, u.m_fEnteredPrice, 0.006);
  u.m_fEnteredPrice = 10.3f;
  // Enter orders the record at the price text of the security's decimals, then leaves.
  u.UnitProc(kUmKeyDown, VK_RETURN, 0);
  ASSERT_EQ(1, g_PriceOrder.calls);
  EXPECT_EQ("10.30", g_PriceOrder.price);
  EXPECT_EQ("600000", g_PriceOrder.code);
  EXPECT_EQ(1, g_PriceOrder.market);
  EXPECT_EQ(1, int(g_PriceOrder.record.nSide));
  EXPECT_EQ(300, int(g_PriceOrder.record.nQuantity));
  EXPECT_FALSE(g_bKeyPriceEntry);
  EXPECT_EQ(-1, int(u.m_KeyOrder.nSide));
  EXPECT_TRUE(g_ZstQuickOrders.empty()) << "Enter keeps no chart price";
  // A click orders too, and its price is kept among the chart's quick orders with the side.
  enter();
  const CPoint at(u.m_Layout.plotLeft + 60, u.PriceToPlotY(10.4));
  u.Mouse(WM_MOUSEMOVE, at);
  u.Mouse(WM_LBUTTONDOWN, at);
  ASSERT_EQ(2, g_PriceOrder.calls);
  EXPECT_FALSE(g_bKeyPriceEntry);
  ASSERT_EQ(1u, g_ZstQuickOrders.size());
  EXPECT_STREQ("600000", g_ZstQuickOrders[0].code);
  EXPECT_EQ(1, g_ZstQuickOrders[0].side);
  EXPECT_EQ(0, g_ZstQuickOrders[0].kind);
  EXPECT_NEAR(10.4, g_ZstQuickOrders[0].price, 0.006);
  // Esc leaves the entry without an order; Enter then goes its usual way.
  enter();
  u.UnitProc(kUmKeyDown, VK_ESCAPE, 0);   // the cursor goes first
  EXPECT_NE(0, u.UnitProc(kUmKeyDown, VK_ESCAPE, 0));
  EXPECT_FALSE(g_bKeyPriceEntry);
  EXPECT_EQ(-1, int(u.m_KeyOrder.nSide));
  u.UnitProc(kUmKeyDown, VK_RETURN, 0);
  EXPECT_EQ(2, g_PriceOrder.calls);
}

TEST_F(KeyPriceEntry, TheEntryHidesTheGridRowsAndDrawsItsPriceLine) {
  MarkUnit u(&s_);
  Place(u);
  const ZstLayout& L = u.m_Layout;
  const int row = L.plotTop + (L.centreLine - L.plotTop) / std::max(1, L.priceRows);
  const int x = L.plotRight - 4;   // right of the day's 60 minutes
  const COLORREF back = g_DrawToolkit.GetSchemeColor(0);
  u.Paint();
  EXPECT_NE(back, Pixel(u.last, x, row)) << "a price row";
  g_bKeyPriceEntry = TRUE;
  u.m_fEnteredPrice = 9.95f;
  u.Paint();
  EXPECT_EQ(back, Pixel(u.last, x, row)) << "no rows while the entry is on";
  const int y = u.PriceToPlotY(9.95);
  ASSERT_NE(y, row);
  const bool dotted = Pixel(u.last, x, y) != back || Pixel(u.last, x + 1, y) != back;
  EXPECT_TRUE(dotted) << "the entered price's line";
  // Its label in the left axis: something written above the line.
  bool label = false;
  for (int lx = 2; lx < 50 && !label; ++lx)
    for (int ly = y - 15; ly < y - 2 && !label; ++ly) label = Pixel(u.last, lx, ly) != Pixel(u.last, 1, 1);
  EXPECT_TRUE(label);
  // A chart of a market with its own sessions leaves the entry.
  u.m_bExtSecurity = 1;
  u.Paint();
  EXPECT_FALSE(g_bKeyPriceEntry);
}
