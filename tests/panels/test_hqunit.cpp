// HQ_UNIT: the two-leg order record byte by byte, its confirmation, the disclaimer band and its
// tip, pushed changes of the unit's own and of its exchange's main indices, the fixed-time mode,
// and the order-panel toggle of a security the futures module cannot trade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "app/editions.h"
#include "panels/hq10unit.h"
#include "panels/hqunit.h"
#include "tests/common/unitinfo.h"
#include "tests/datastore/datastore_fixture.h"
#include "login/accountkinds.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/newmenu.h"
#include "trade/handover.h"
#include "datastore/classify/stockclass.h"
#include "trade/modulehost.h"
#include "extlibs/jelk/jelk.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

namespace {

int I16(const unsigned char* p) { return (short)(p[0] | p[1] << 8); }
long I32(const unsigned char* p) {
  return (long)(int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                         (uint32_t)p[3] << 24);
}
float F32(const unsigned char* p) {
  uint32_t u = (uint32_t)I32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

TEST(SpreadOrder, TheTwoLegRecordByteByByte) {
  VarietyEntry e{};
  std::memcpy(reinterpret_cast<unsigned char*>(&e) + 9, "SP a2301&m2301", 15);
  e.nValue73 = 29;
  std::memcpy(e.Text75, "a2301", 6);
  e.byValue84 = 1;      // buy
  e.nValue85 = 2;
  e.nValue87 = 29;
  std::memcpy(e.Text89, "m2301", 6);
  e.byValue98 = 2;      // sell
  e.nValue99 = -3;      // taken by its magnitude
  CurrQuote q{};
  q.fSellPrice[1] = 4100.5f;   // level 2
  q.fSellPrice[2] = 4101.0f;   // level 3
  q.fBuyPrice[1] = 3000.0f;
  q.fBuyPrice[2] = 2999.0f;

  const auto open = BuildSpreadOrder(e, q, true);
  static_assert(sizeof(open) == 670);
  EXPECT_EQ(0, std::memcmp(open.data(), "SP a2301&m2301", 15));
  EXPECT_EQ(2, I32(open.data() + 50));
  struct Leg {
    int at, market;
    const char* code;
    int side, offsetFlag;
    float price;
    long quantity;
  };
  const Leg opening[] = {{54, 29, "a2301", 0, 0, 4100.5f, 2}, {158, 29, "m2301", 1, 0, 2999.0f, 3}};
  auto check = [](const std::array<unsigned char, 670>& r, const Leg& l) {
    const unsigned char* p = r.data() + l.at;
    EXPECT_EQ(l.market, I16(p)) << l.at;
    EXPECT_STREQ(l.code, reinterpret_cast<const char*>(p + 2)) << l.at;
    EXPECT_EQ(l.side, I16(p + 34)) << l.at;
    EXPECT_EQ(l.offsetFlag, I16(p + 36)) << l.at;
    EXPECT_FLOAT_EQ(l.price, F32(p + 40)) << l.at;
    EXPECT_EQ(l.quantity, I32(p + 44)) << l.at;
    EXPECT_EQ(1, I32(p + 50)) << l.at;
  };
  for (const Leg& l : opening) check(open, l);
  // Everything else is zero: the gaps inside the legs and the bytes after the second leg.
  std::vector<int> used;
  auto mark = [&](int from, int n) {
    for (int i = from; i < from + n; ++i) used.push_back(i);
  };
  mark(0, 15);
  mark(50, 4);
  for (int at : {54, 158}) {
    mark(at, 2);
    mark(at + 2, 5);
    mark(at + 34, 4);
    mark(at + 40, 8);
    mark(at + 50, 4);
  }
  for (int i = 0; i < 670; ++i)
    if (std::find(used.begin(), used.end(), i) == used.end() && open[(size_t)i] != 0)
      ADD_FAILURE() << "byte " << i << " is " << (int)open[(size_t)i];

  // Closing reverses the sides and prices each leg from the other side of its level.
  const auto close = BuildSpreadOrder(e, q, false);
  const Leg closing[] = {{54, 29, "a2301", 1, 1, 3000.0f, 2}, {158, 29, "m2301", 0, 1, 4101.0f, 3}};
  for (const Leg& l : closing) check(close, l);

  const std::string text = SpreadOrderConfirmText(open, 1);
  EXPECT_EQ(0u, text.find("请确认委托信息"));
  EXPECT_NE(std::string::npos, text.find("合约代码：a2301\r\n开平标志：开仓\r\n买卖标志：买\r\n委托价格：4100.5\r\n委托数量：2"));
  EXPECT_NE(std::string::npos, text.find("合约代码：m2301\r\n开平标志：开仓\r\n买卖标志：卖\r\n委托价格：2999.0\r\n委托数量：3"));
}

class Panel : public HQ_UNIT {
 public:
  explicit Panel(BOOL compact) : HQ_UNIT(TestUnitInfo(0, 1), compact) {}
  LRESULT UnitProc(UINT m, WPARAM w, LPARAM l) override {
    seen.push_back(m);
    return HQ_UNIT::UnitProc(m, w, l);
  }
  int Count(UINT m) const { return (int)std::count(seen.begin(), seen.end(), m); }
  std::vector<UINT> seen;
};

class HqUnitTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    LoadStore({Stock("000001", "A1", 0), Stock("031001", "W1", 0), Stock("399001", "I1", 0),
               Stock("399002", "I2", 0), Stock("399003", "I3", 0), Stock("399005", "I5", 0)},
              {Stock("600000", "A2", 1), Stock("999998", "I6", 1)});
  }
  std::unique_ptr<Panel> PanelOf(const char* code, short market, BOOL compact = FALSE) {
    auto p = std::make_unique<Panel>(compact);
    p->UnitProc(kUmSetSecurity, (WPARAM)IndexOf(code, market), 0);
    p->UnitProc(kUmSetRect, 0, 200 | (500 << 16));
    p->seen.clear();
    return p;
  }
  int IndexOf(const char* code, short market) {
    return g_pHqDataMgr->GetIndexByCode(g_pHqDataMgr->FindStockByCodeInMarket(code, market)->Code,
                                        FALSE);
  }
};

TEST_F(HqUnitTest, TheDisclaimerBandAndItsTip) {
  EXPECT_EQ(CRect(0, 339, 200, 399), DisclaimerBand(CRect(0, 0, 200, 500), false));
  EXPECT_EQ(CRect(0, 180, 200, 240), DisclaimerBand(CRect(0, 0, 200, 500), true));
  const std::string base = "免责条款:\r\n本程序力求但不保证数据的完全准确,\r\n提供的信息仅供参考";
  auto stock = PanelOf("000001", 0);
  CRect hit;
  EXPECT_EQ(base + "\r\n双击查看权息资料内容", stock->TipAt(CPoint(50, 339), &hit));
  EXPECT_EQ(CRect(0, 339, 200, 399), hit);   // the tip's tool covers the band
  EXPECT_EQ("", stock->TipAt(CPoint(50, 338)));
  EXPECT_EQ("", stock->TipAt(CPoint(50, 399)));
  EXPECT_EQ(base + "\r\n双击查看权息资料内容", PanelOf("000001", 0, TRUE)->TipAt(CPoint(50, 200)));
  EXPECT_EQ(base, PanelOf("031001", 0)->TipAt(CPoint(50, 350)));   // a warrant: no second line
  EXPECT_EQ("", PanelOf("399001", 0)->TipAt(CPoint(50, 350)));     // an index: no band
}

TEST_F(HqUnitTest, PushedChangesOfTheUnitAndOfItsExchangesMainIndices) {
  struct Case {
    const char* panel;
    short market;
    const char* changed;
    short changedMarket;
    int refreshes;
  } cases[] = {
      {"000001", 0, "000001", 0, 1},   // its own
      {"000001", 0, "600000", 1, 0},
      {"399005", 0, "399002", 0, 1},   // a Shenzhen index follows 399001, 399002, 399003
      {"399005", 0, "999998", 1, 0},
      {"031001", 0, "600000", 1, 1},   // a warrant follows every change
  };
  for (const Case& k : cases) {
    auto p = PanelOf(k.panel, k.market);
    EXPECT_EQ(1, p->UnitProc(kUmQuoteChanged, (WPARAM)IndexOf(k.changed, k.changedMarket), 0));
    EXPECT_EQ(k.refreshes, p->Count(kUmDataArrived)) << k.panel << " " << k.changed;
  }
}

TEST_F(HqUnitTest, FixedTimeModeAndTheOrderPanelToggle) {
  auto p = PanelOf("000001", 0);
  EXPECT_EQ(0, p->UnitProc(kUmReplayQuery, 0, 0));
  EXPECT_EQ(1, p->UnitProc(5105, 600, 0));   // a replay minute turns the mode on first
  EXPECT_EQ(1, p->Count(kUmReplayOnOff));
  EXPECT_EQ(1, p->UnitProc(kUmReplayQuery, 0, 0));
  EXPECT_EQ(600, p->fixedMinute);
  p->UnitProc(kUmReplayOnOff, 0, 0);         // off: painted with a request first
  EXPECT_EQ(0, p->UnitProc(kUmReplayQuery, 0, 0));
  EXPECT_EQ(1, p->Count(kUmRequestData));
  EXPECT_EQ(600, p->fixedMinute);            // kept
  // A security the futures module cannot trade has no order panel: 2262 changes nothing.
  p->UnitProc(kUmRequestData, 1, 0);
  EXPECT_EQ(0, p->orderPanelKind);
  EXPECT_EQ(0, p->UnitProc(2262, 0, 0));
  EXPECT_EQ(0, p->orderPanelShown);
  EXPECT_EQ(0, g_bHqOrderPanelShown);
}

TEST_F(HqUnitTest, TheNextRelatedSecurityGoesToTheActiveViewThroughTheFramesHook) {
  static std::vector<std::pair<std::string, int>> shown;
  shown.clear();
  SetShowInViewHook([](const char* code, int market) {
    shown.emplace_back(code, market);
    return 1;
  });
  auto p = PanelOf("600000", 1);
  auto relate = [](RelationRecord* r, const char* code, short market) {
    *r = RelationRecord{};
    r->nMarket = market;
    std::strncpy(r->Code, code, sizeof r->Code - 1);
  };
  // After 600000 comes a code the store does not hold, then the list wraps to 000001.
  relate(&p->related[0], "000001", 0);
  relate(&p->related[1], "600000", 1);
  relate(&p->related[2], "600999", 1);
  p->relatedCount = 3;
  EXPECT_EQ(1, p->UnitProc(2263, 0, 0));
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("000001", shown[0].first);
  EXPECT_EQ(0, shown[0].second);
  // The current code absent from the list, or a single entry: nothing is shown.
  relate(&p->related[1], "600001", 1);
  EXPECT_EQ(nullptr, p->NextRelatedSecurity());
  p->relatedCount = 1;
  p->UnitProc(2263, 0, 0);
  EXPECT_EQ(1u, shown.size());
  EXPECT_EQ(1u, m_boxes.size());
  SetShowInViewHook(nullptr);
}

TEST_F(HqUnitTest, TheContextMenuGetsTheAmountEntryForAnAShare) {
  auto ids = [](CNewMenu& m) {
    std::vector<UINT> v;
    for (int i = 0; i < m.GetMenuItemCount(); ++i) v.push_back(m.GetMenuItemID(i));
    return v;
  };
  for (const char* code : {"000001", "399001"}) {
    CNewMenu m;
    ASSERT_TRUE(m.CreatePopupMenu());
    m.AppendMenuItem(MF_STRING, 559, "x");
    PanelOf(code, 0)->PrepareContextMenu(&m, CPoint(10, 10));
    // Quick trade waits for a trading module here: only the A share's amount entry goes in.
    const std::vector<UINT> expected = code[0] == '0' ? std::vector<UINT>{5069, 0, 559} : std::vector<UINT>{559};
    EXPECT_EQ(expected, ids(m)) << code;
  }
  // Market 51 takes quick orders with DZVerType 1; the entry of its own bar goes in first and
  // ends below the two quick-order entries.
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  const int index = IndexOf("600000", 1);
  s->nMarket = 51;
  const int saved = g_DZVerType;
  g_DZVerType = 1;
  CNewMenu m;
  ASSERT_TRUE(m.CreatePopupMenu());
  m.AppendMenuItem(MF_STRING, 559, "x");
  auto p = std::make_unique<Panel>(FALSE);
  p->UnitProc(kUmSetSecurity, (WPARAM)index, 0);
  p->UnitProc(kUmSetRect, 0, 200 | (500 << 16));
  p->PrepareContextMenu(&m, CPoint(10, 10));
  std::vector<UINT> got = ids(m);
  g_DZVerType = saved;
  s->nMarket = 1;
  EXPECT_EQ((std::vector<UINT>{5091, 5111, 5070, 559}), got);
}

// The ten-level book's title tips: the margin mark by the bond flag, the broker's margin kind
// with RZRQFromQS, else the plain text; the HS300 mark; nothing elsewhere.
TEST_F(HqUnitTest, TenLevelTitleTips) {
  HQ10_UNIT u(TestUnitInfo(0, 1));
  u.UnitProc(kUmSetSecurity, (WPARAM)IndexOf("000001", 0), 0);
  u.m_marginRect = {2, 1, 18, 11};
  u.m_hs300Rect = {2, 11, 18, 21};
  StockStatInfo* st = g_pHqDataMgr->GetStatInfoByIndex(IndexOf("000001", 0));
  const int savedFlag = g_RZRQFromQS;
  std::strcpy(g_szBrokerName, "QB");
  const struct {
    int bond, fromBroker, kind;
    const char* text;
  } cases[] = {{1, 1, 2, "此品种为面向合格投资者的公司债券"}, {0, 0, 2, "此品种可融资融券"},
               {0, 1, 2, "此品种在QB可融资"},               {0, 1, 3, "此品种在QB可融券"},
               {0, 1, 1, "此品种在QB可融资融券"}};
  for (const auto& k : cases) {
    u.m_bHgBond = k.bond;
    g_RZRQFromQS = k.fromBroker;
    st->Member[4] = static_cast<BYTE>(k.kind);
    RECT hit{};
    EXPECT_EQ(k.text, u.TipAt(POINT{5, 5}, &hit)) << k.bond << k.fromBroker << k.kind;
    EXPECT_EQ(11, hit.bottom);
  }
  g_RZRQFromQS = savedFlag;
  g_szBrokerName[0] = 0;
  EXPECT_EQ("此品种是沪深300的成份股", u.TipAt(POINT{5, 15}, nullptr));
  EXPECT_EQ("", u.TipAt(POINT{30, 5}, nullptr));
  u.m_marginRect = RECT{};   // no mark: no tip
  EXPECT_EQ("", u.TipAt(POINT{5, 5}, nullptr));
}

// The own-order marks of both panels ask the trading host only with the order-mark switch of the
// trade login, and only while an account is logged in.
TEST_F(HqUnitTest, OwnOrdersFollowTheOrderMarkSwitch) {
  const ModuleEntryPointers savedEntry = g_ModuleEntry;
  const BOOL savedSwitch = g_bChartTradeMarks;
  static int asked = 0;
  static int loggedIn = 0;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return loggedIn ? JELK_STATUS_LOGGED_IN : 0; };
  g_ModuleEntry.pJelk_DoBrannokGN = [](int fn, const void*, int, void* out, int* len, int) -> int {
    if (fn != kJelkFnTodayOrders || *len < static_cast<int>(sizeof(JelkOrderRecord))) return 0;
    ++asked;
    JelkOrderRecord r{};
    r.market = 0;
    std::memcpy(r.code, "000001", 6);
    r.ordered = 100;
    std::memcpy(out, &r, sizeof r);
    *len = sizeof r;
    return 1;
  };
  const struct {
    BOOL marks;
    int loggedIn, count;
  } cases[] = {{TRUE, 1, 1}, {FALSE, 1, 0}, {TRUE, 0, 0}};
  for (const auto& c : cases) {
    g_bChartTradeMarks = c.marks;
    loggedIn = c.loggedIn;
    asked = 0;
    HQ10_UNIT book(TestUnitInfo(0, 1));
    book.UnitProc(kUmSetSecurity, (WPARAM)IndexOf("000001", 0), 0);
    book.UnitProc(kUmCurGpSwitched, 0, 0);
    EXPECT_EQ(c.count, book.m_nMyOrderCount) << c.marks << c.loggedIn;
    auto panel = PanelOf("000001", 0);
    panel->CalcPanelValues();
    EXPECT_EQ(c.count, panel->myOrderCount) << c.marks << c.loggedIn;
    if (c.count == 0) EXPECT_EQ(0, asked) << c.marks << c.loggedIn;
  }
  g_ModuleEntry = savedEntry;
  g_bChartTradeMarks = savedSwitch;
}

// The ten-level book's popup: the trade items on a price row while the security may be traded
// quickly (either button), else on the right button the amount switch of an A share.
TEST_F(HqUnitTest, TenLevelBookMenuByQuickTradeAndButton) {
  const ModuleEntryPointers savedEntry = g_ModuleEntry;
  g_ModuleEntry.tcInitialised = TRUE;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return 0; };
  const std::vector<UINT> trade = {5093, 5123, 5293, 5323, 5333};   // the ask row 2: level 13
  const struct {
    const char* code;
    bool gate, onRow, right;
    std::vector<UINT> ids;   // empty: no popup
  } cases[] = {
      {"000001", false, true, false, {}},     {"000001", false, true, true, {5069}},
      {"000001", true, true, false, trade},   {"000001", true, false, false, {}},
      {"000001", true, false, true, {5069}},  {"399001", true, true, true, {}},
  };
  for (const auto& c : cases) {
    SetQuickOrderGate(c.gate ? &TradingTakesQuickOrders : nullptr);
    HQ10_UNIT book(TestUnitInfo(0, 1));
    book.UnitProc(kUmSetSecurity, (WPARAM)IndexOf(c.code, 0), 0);
    book.m_sellRects[2] = RECT{0, 20, 100, 30};
    const POINT pt = c.onRow ? POINT{50, 25} : POINT{50, 45};
    CNewMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_EQ(c.ids.empty() ? FALSE : TRUE, book.BuildBookMenu(&menu, pt, c.right)) << c.code << c.gate << c.onRow;
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
    EXPECT_EQ(c.ids, ids) << c.code << c.gate << c.onRow << c.right;
    EXPECT_EQ(c.ids.empty() ? FALSE : TRUE, book.ShowBookMenu(pt, c.right));
  }
  SetQuickOrderGate(nullptr);
  g_ModuleEntry = savedEntry;
}

// The trading host's quick-order setting: off, a click on a book row pops the quick-trade menu and
// a double click orders nothing; on, the click pops no menu and the double click on sell row r
// posts 5091 + r, on buy row r 5111 + r.
TEST_F(HqUnitTest, QuickTradeByClickOrByDoubleClickAsTheTradingHostSets) {
  const ModuleEntryPointers savedEntry = g_ModuleEntry;
  g_ModuleEntry.tcInitialised = TRUE;
  g_ModuleEntry.pJelk_GetJyStatus = [](char*, int*, int) { return 0; };
  SetQuickOrderGate(&TradingTakesQuickOrders);
  CWinApp app;
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, RegisterToolkitClass("HqDblClickMain"), "main", WS_OVERLAPPEDWINDOW,
                            CRect(0, 0, 600, 400), nullptr, 0));
  app.m_pMainWnd = &main;
  auto posted = [&] {
    std::vector<WPARAM> ids;
    MSG m;
    while (PeekMessage(&m, main.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) ids.push_back(m.wParam);
    return ids;
  };
  auto p = PanelOf("000001", 0);
  p->sellRowRects[2] = CRect(0, 100, 200, 118);
  p->buyRowRects[1] = CRect(0, 200, 200, 218);
  for (BOOL on : {FALSE, TRUE}) {
    SetQuickOrderDblClickReader(on ? +[]() -> BOOL { return TRUE; } : nullptr);
    EXPECT_EQ(!on, p->QuickTradeMenuAt(CPoint(50, 105))) << on;
    p->OnDoubleClick(CPoint(50, 105));
    p->OnDoubleClick(CPoint(50, 205));
    p->OnDoubleClick(CPoint(50, 150));   // between the rows: nothing
    EXPECT_EQ((on ? std::vector<WPARAM>{5093, 5112} : std::vector<WPARAM>{}), posted()) << on;
  }
  SetQuickOrderDblClickReader(nullptr);
  SetQuickOrderGate(nullptr);
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
  g_ModuleEntry = savedEntry;
}

}  // namespace
