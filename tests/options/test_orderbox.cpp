// The multi-leg order box's state over 510050 options of market 8 (and one of market 9): loading,
// quantities scaled from leg 1, sides on closing, the price types and their prices, the orders
// and confirmation a placing builds, and the hand-over to a recording trading host.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datastore/hqdatamgr.h"
#include "options/trading/qqorderbox.h"
#include "options_fixture.h"

namespace {

class OrderBoxTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    for (short& t : g_QQOrderPriceType) t = 0;
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts({{"10000001", 'C', 2.5f, 2606, 'M', 0.10f, 0.09f},
                                              {"10000002", 'P', 2.5f, 2606, 'M', 0.05f, 0.06f},
                                              {"10000003", 'C', 2.6f, 2606, 'M', 0.04f, 0.05f}}));
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    ASSERT_GE(etf, 0);
    SetQuote(etf, 2.55f, 2.5f, 1000);
  }
  void TearDown() override {
    g_QQOrderPriceType[0] = 0;
    g_QQOrderPriceType[1] = g_QQOrderPriceType[2] = g_QQOrderPriceType[3] = 1;
    OptionsTest::TearDown();
  }
  void SetBook(const char* code, float bid, float ask) {
    StockInfo* s = Sec(Ext(8, code));
    CurrQuote q;
    ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr));
    q.fBuyPrice[0] = bid;
    q.fSellPrice[0] = ask;
    g_pHqDataMgr->SetExtQuote(s, &q, nullptr, nullptr);
  }
  struct Leg {
    int bs;
    const char* code;   // null: the underlying
    int volume;
  };
  QQClRecord Strategy(std::initializer_list<Leg> legs, int kind = 0) {
    QQClRecord r;
    std::memset(&r, 0, sizeof r);
    r.index = etf;
    r.kind = kind;
    std::snprintf(r.name, sizeof r.name, "%s", "测试策略");
    for (const Leg& l : legs) {
      QQClLeg& g = r.legs[r.legNum++];
      g.bs = static_cast<BYTE>(l.bs);
      g.cp = l.code ? 0 : kLegUnderlying;
      g.index = l.code ? Ext(8, l.code) : etf;
      g.volume = l.volume;
    }
    return r;
  }
  int etf = -1;
};

// A recording trading host: takes every leg but the ones whose code it is told to refuse.
std::vector<QQOrderEntry> g_sent;
std::string g_refuse;
int g_answerLen = 240;
int RecordingHost(int function, const void* in, int inLen, void* out, int* outLen, int) {
  if (function != kJelkFnOptionOrder || inLen != 104) return 0;
  QQOrderEntry e;
  std::memcpy(&e, in, sizeof e);
  g_sent.push_back(e);
  JelkOptionOrderAnswer a{};
  const bool refused = g_refuse == e.code;
  a.accepted = refused ? 0 : 1;
  std::snprintf(a.orderNo, sizeof a.orderNo, "%zu", g_sent.size());
  // Text that runs on to the end of the record: only the bytes the host reports count.
  std::memset(a.text, 'x', sizeof a.text);
  std::memcpy(a.text, refused ? "ZZ" : "OK", 2);
  std::memcpy(out, &a, sizeof a);
  *outLen = g_answerLen;
  return refused ? 0 : 1;
}

}  // namespace

TEST_F(OrderBoxTest, QuantitiesScaleFromTheFirstLegAndALegScaledToZeroIsNamedInTheConfirmation) {
  struct Case {
    int v1, v2, typed, second;
  } cases[] = {{2, 1, 10, 0}, {1, 2, 10, 20}, {1, 1, 0, 1}, {0, 3, 4, 12}};
  for (const Case& c : cases) {
    CQQOrderBox box;
    box.LoadStrategy(Strategy({{0, "10000001", c.v1}, {1, "10000003", c.v2}}));
    box.EditQuantity(0, c.typed);
    EXPECT_EQ(box.quantity[0], std::max(1, c.typed)) << c.v1 << "/" << c.v2;
    EXPECT_EQ(box.quantity[1], c.second) << c.v1 << "/" << c.v2;
  }
  CQQOrderBox box;
  box.LoadStrategy(Strategy({{0, "10000001", 2}, {1, "10000003", 1}}));
  EXPECT_EQ(box.quantity[0], 2);   // the leg's volume at load
  box.EditQuantity(0, 10);
  const QQOrderPlan plan = box.Plan();
  ASSERT_EQ(plan.result, QQOrderPlan::kReady);
  ASSERT_EQ(plan.orders.size(), 1u);
  EXPECT_EQ(plan.zeroLegs, std::vector<int>{1});
  EXPECT_NE(plan.confirmation.find("第2腿委托数量为0"), std::string::npos);
  EXPECT_NE(plan.confirmation.find("券商模拟器"), std::string::npos);
  EXPECT_EQ(plan.confirmation.rfind("请确认委托信息                \r\n\r\n合约代码：", 0), 0u);
}

TEST_F(OrderBoxTest, ClosingTurnsEachLegsSideAndPricesFollowTheSide) {
  SetBook("10000001", 0.098f, 0.102f);
  SetBook("10000002", 0.049f, 0.051f);
  CQQOrderBox box;
  box.LoadStrategy(Strategy({{0, "10000001", 1}, {1, "10000002", 1}}));
  EXPECT_EQ(box.marketMode, 1);   // market 8
  EXPECT_FALSE(box.LegSells(0));
  EXPECT_TRUE(box.LegSells(1));
  EXPECT_EQ(box.price[0], "0.102");   // a buy takes the ask
  EXPECT_EQ(box.price[1], "0.049");   // a sell the bid
  box.SetOpenClose(1);
  EXPECT_TRUE(box.LegSells(0));
  EXPECT_FALSE(box.LegSells(1));
  EXPECT_EQ(box.price[0], "0.098");
  EXPECT_EQ(box.price[1], "0.051");
  SetBook("10000001", 0, 0);   // no book: the last price
  box.RefreshPrices();
  EXPECT_EQ(box.price[0], "0.100");
}

TEST_F(OrderBoxTest, PriceTypesOfMode1AndAnInvalidLimitPrice) {
  CQQOrderBox box;
  box.LoadStrategy(Strategy({{0, "10000001", 1}, {1, "10000003", 1}}));
  ASSERT_EQ(box.marketMode, 1);
  EXPECT_STREQ(QQPriceTypeText(1, 1, false), "市价IOC");
  box.ChoosePriceType(0, 1);
  EXPECT_FALSE(box.PriceShown(0));
  EXPECT_TRUE(box.PriceShown(1));
  QQOrderPlan plan = box.Plan();
  ASSERT_EQ(plan.orders.size(), 2u);
  EXPECT_NE(plan.confirmation.find("价格类型：市价IOC剩余即撤\r\n委托价格：--"), std::string::npos);
  EXPECT_EQ(+plan.orders[0].entry.priceType, 1);
  // A limit price of 0 stops everything.
  box.price[1] = "0";
  plan = box.Plan();
  EXPECT_EQ(plan.result, QQOrderPlan::kBadPrice);
  EXPECT_TRUE(plan.orders.empty());
  // Without legs.
  CQQOrderBox empty;
  EXPECT_EQ(empty.Plan().result, QQOrderPlan::kNoLegs);
}

TEST_F(OrderBoxTest, OrdersCarryTheLegsAndTheUnderlyingIsNeverSent) {
  SetBook("10000001", 0.098f, 0.102f);
  CQQOrderBox box;
  box.LoadStrategy(Strategy({{1, "10000001", 1}, {0, nullptr, 10000}}, 101));
  EXPECT_TRUE(box.coveredOffered);
  EXPECT_TRUE(box.coveredTicked);   // kind 101
  const QQOrderPlan plan = box.Plan();
  ASSERT_EQ(plan.orders.size(), 2u);
  const QQOrderEntry& e = plan.orders[0].entry;
  EXPECT_EQ(+e.market, 8);
  EXPECT_STREQ(e.code, "10000001");
  EXPECT_EQ(+e.side, 1);
  EXPECT_EQ(+e.close, 0);
  EXPECT_FLOAT_EQ(+e.price, 0.098f);
  EXPECT_EQ(+e.quantity, 1);
  EXPECT_EQ(+e.covered, 1);
  EXPECT_EQ(+e.one, 1);
  EXPECT_TRUE(plan.orders[1].underlying);
  EXPECT_STREQ(plan.orders[1].entry.code, "510050");

  g_sent.clear();
  g_refuse.clear();
  const auto messages = CQQOrderBox::SendStockOrders(&RecordingHost, plan);
  ASSERT_EQ(g_sent.size(), 1u);   // the underlying never goes
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "对于标的证券,请在证券交易界面手动下单!");
  EXPECT_EQ(messages[1].text.rfind("下单成功!", 0), 0u);

  // The block for the futures plug-in leaves the underlying out as well.
  const QQOrderBlock block = box.BuildBlock(plan);
  EXPECT_EQ(+block.count, 1);
  EXPECT_STREQ(block.name, "测试策略");
  EXPECT_STREQ(block.entries[0].code, "10000001");
}

// A refused second leg: the message names the leg sent (its order number) and the refused one
// with the host's text, cut where the host's answer ends; the third leg is not sent. Names stand
// in GB in the texts (the message box converts them for display).
TEST_F(OrderBoxTest, ARefusedLegStopsTheRestAndTheMessageSaysWhatWasSent) {
  ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(Ext(8, "10000001"));
  ASSERT_NE(x, nullptr);
  std::snprintf(x->LongName, sizeof x->LongName, "%s", "50ETF购6月2500");
  CQQOrderBox box;
  box.LoadStrategy(Strategy({{0, "10000001", 1}, {1, "10000002", 1}, {1, "10000003", 1}}));
  box.price[0] = box.price[1] = box.price[2] = "0.05";
  const QQOrderPlan plan = box.Plan();
  ASSERT_EQ(plan.orders.size(), 3u);
  g_sent.clear();
  g_refuse = "10000002";
  g_answerLen = 70;   // 5 bytes of text
  const auto messages = CQQOrderBox::SendStockOrders(&RecordingHost, plan);
  g_answerLen = 240;
  EXPECT_EQ(g_sent.size(), 2u);
  ASSERT_EQ(messages.size(), 1u);
  const std::string& m = messages[0].text;
  EXPECT_EQ(m.find("下单成功"), std::string::npos);
  EXPECT_NE(m.find("已委托"), std::string::npos);
  EXPECT_NE(plan.confirmation.find("合约代码：10000001 50ETF购6月2500\r\n"), std::string::npos);
  EXPECT_NE(m.find("第1腿(10000001 50ETF购6月2500)"), std::string::npos);
  EXPECT_NE(m.find("委托号1 OKxxx"), std::string::npos);
  EXPECT_NE(m.find("第2腿(10000002"), std::string::npos);
  EXPECT_NE(m.find("被拒绝：ZZxxx\r\n其余各腿未发送"), std::string::npos);
  EXPECT_EQ(m.find("ZZxxxx"), std::string::npos);
  g_refuse.clear();
}

TEST(OrderBoxNames, ShortNameStartsAtTheCallOrPutMark) {
  EXPECT_EQ(QQOptionShortName("50ETF购6月2500"), "购6月2500");
  EXPECT_EQ(QQOptionShortName("300ETF沽12月-4000"), "沽12月4000");
  EXPECT_EQ(QQOptionShortName("IO2606-C-3500"), "IO2606C3500");
}
