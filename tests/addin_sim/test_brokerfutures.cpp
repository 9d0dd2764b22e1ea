// The simulator's futures desk: the margin of one contract (a futures contract's value by its
// rate, an option's by the exchange formula, worked out here by hand), orders of a futures
// account filled at the other side's best price, waiting, cancelled or refused, and the funds
// with the floating profit and loss.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/addin_sim/simhosts.h"

namespace {

using jobwire::Answer;
using jobwire::Field;

class FuturesDeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts.scriptQuotes = true;
    hosts.clock = [] { return std::time_t(1704450600); };   // 2024-01-05 10:30 UTC
    hosts.Start("brokerfutures");
    ASSERT_TRUE(hosts.store->AddFuturesAccount("F0001", "期货甲", "login-pw", "trade-pw", 500000 * kUnit));
    ASSERT_TRUE(hosts.store->AddFuturesContract({"IF2401", "沪深300指数2401", 47, 300, 1200}));
    ASSERT_TRUE(hosts.store->AddFuturesContract({"IH2401", "上证50指数2401", 47, 300, 1200}));
    // Previous close 3800: one IF contract takes 3800 x 300 x 12% = 136800 of margin.
    hosts.scripted->SetFull("IF2401", 3810, 3809.8, 3810.2, 3800);
  }
  void TearDown() override { hosts.Stop(); }

  Answer Job(int fn, std::vector<Field> fields, const std::string& account = "F0001") {
    jobwire::Request r;
    r.function = (uint16_t)fn;
    r.fields = std::move(fields);
    return hosts.service->Handle(account, r);
  }
  Answer Order(const std::string& code, int side, int close, int type, const char* price, int qty,
               int market = 47) {
    return Job(jobwire::kFnFuturesOrder, {{140, code},
                                          {jobwire::kFieldFutMarket, std::to_string(market)},
                                          {jobwire::kFieldFutSide, std::to_string(side)},
                                          {jobwire::kFieldFutClose, std::to_string(close)},
                                          {jobwire::kFieldFutPriceType, std::to_string(type)},
                                          {jobwire::kFieldFutPrice, price},
                                          {jobwire::kFieldFutQty, std::to_string(qty)}});
  }
  double Funds(uint32_t field) {
    Answer a = Job(jobwire::kFnFuturesFunds, {});
    EXPECT_FALSE(a.error) << a.errorText;
    return std::atof(a.Get(0, field).c_str());
  }
  SimHosts hosts;
};

TEST_F(FuturesDeskTest, MarginOfOneContract) {
  // Option contracts of a list of their own: a fund underlying (510300) and a share (600000).
  ListedContract fundCall{"90000001", "510300C2402M03100", "300ETF购2月3100", "510300", "300ETF", "20240228", 0, 37, 31000, 10000};
  ListedContract sharePut{"90000002", "600000P2402M09000", "浦发沽2月900", "600000", "浦发银行", "20240228", 1, 37, 90000, 5000};
  ListedContract deepPut{"90000003", "600000P2402M10000", "浦发沽2月1000", "600000", "浦发银行", "20240228", 1, 37, 100000, 5000};
  ListedContract shareCall{"90000004", "600000C2402M10500", "浦发购2月1050", "600000", "浦发银行", "20240228", 0, 37, 105000, 5000};
  ASSERT_TRUE(hosts.store->ApplyContractList(9, {fundCall, sharePut, deepPut, shareCall}));
  hosts.scripted->SetFull("510300", 3.01, 3.0, 3.02, 3.0);
  hosts.scripted->SetFull("600000", 10.1, 10.0, 10.2, 10.0);
  hosts.scripted->SetFull("90000001", 0.13, 0.12, 0.14, 0.12);
  hosts.scripted->SetFull("90000002", 0.5, 0.49, 0.51, 0.5);
  hosts.scripted->SetFull("90000003", 9.5, 9.4, 9.6, 9.5);
  hosts.scripted->SetFull("90000004", 0.8, 0.79, 0.81, 0.8);
  struct Case {
    int market;
    const char* code;
    const char* margin;   // yuan, or the refusal
    bool ok;
  } cases[] = {
      {47, "IF2401", "136800.0000", true},
      // Call on a fund: 0.12 + max(0.12 x 3 - (3.1 - 3), 0.07 x 3) = 0.38 a unit, 10000 units.
      {9, "510300C2402M03100", "3800.0000", true},
      {9, "90000001", "3800.0000", true},   // by its contract code too
      // Put on a share: min(0.5 + max(0.19 x 10 - (10 - 9), 0.10 x 9), 9) = 1.4, 5000 units.
      {9, "600000P2402M09000", "7000.0000", true},
      // Deep put: 9.5 + max(1.9, 1.0) = 11.4, capped at the strike 10.
      {9, "600000P2402M10000", "50000.0000", true},
      // Call on a share: 0.8 + max(0.21 x 10 - 0.5, 0.10 x 10) = 2.4.
      {9, "600000C2402M10500", "12000.0000", true},
      {48, "IF2401", "合约不存在", false},    // another market
      {47, "IC2401", "合约不存在", false},
      {47, "IH2401", "行情暂不可用", false},  // no quote
  };
  for (const Case& c : cases) {
    Answer a = Job(jobwire::kFnFuturesMargin, {{140, c.code}, {jobwire::kFieldFutMarket, std::to_string(c.market)}});
    ASSERT_EQ(a.error, !c.ok) << c.code << " " << a.errorText;
    EXPECT_EQ(c.ok ? a.Get(0, jobwire::kFieldFutMargin) : a.errorText, c.margin) << c.code;
  }
  // The margin is a figure of the exchange: an option account may ask it as well.
  EXPECT_FALSE(Job(jobwire::kFnFuturesMargin, {{140, "IF2401"}, {jobwire::kFieldFutMarket, "47"}}, "880001").error);
}

TEST_F(FuturesDeskTest, AnOpenedAndClosedPositionMovesMarginAndBalance) {
  // A buy limit above the ask fills at the ask, not at the limit.
  Answer open = Order("IF2401", 0, 0, 0, "3812.0", 2);
  ASSERT_FALSE(open.error) << open.errorText;
  EXPECT_EQ(open.Get(0, 234), "2");
  EXPECT_EQ(open.Get(0, jobwire::kFieldFutFillPrice), "3810.2000");
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutMargin), 273600);
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutAvailable), 500000 - 273600);
  // The last price moves to 3820: (3820 - 3810.2) x 300 x 2 floating.
  hosts.scripted->SetFull("IF2401", 3820, 3819.8, 3820.2, 3800);
  EXPECT_NEAR(Funds(jobwire::kFieldFutFloating), 5880, 1e-6);
  // A market sell closes one at the bid: (3819.8 - 3810.2) x 300 realised, half the margin freed.
  Answer close = Order("IF2401", 1, 1, 3, "0", 1);
  ASSERT_FALSE(close.error) << close.errorText;
  EXPECT_EQ(close.Get(0, jobwire::kFieldFutFillPrice), "3819.8000");
  EXPECT_NEAR(Funds(jobwire::kFieldFutBalance), 500000 + 2880, 1e-6);
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutMargin), 136800);
  // One long is left: selling to close two is more than held.
  EXPECT_EQ(Order("IF2401", 1, 1, 0, "3800", 2).errorText, "可平仓数量不足");
  ASSERT_FALSE(Order("IF2401", 1, 1, 0, "3800", 1).error);
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutMargin), 0);
  EXPECT_EQ(Order("IF2401", 1, 1, 0, "3800", 1).errorText, "可平仓数量不足");
}

TEST_F(FuturesDeskTest, AWaitingLimitFillsWhenTheQuoteReachesIt) {
  Answer a = Order("IF2401", 1, 0, 0, "3830", 1);   // a sell above the bid waits
  ASSERT_FALSE(a.error) << a.errorText;
  EXPECT_EQ(a.Get(0, 234), "0");
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutMargin), 0);
  hosts.service->FillPending();
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutMargin), 0);
  hosts.scripted->SetFull("IF2401", 3832, 3831, 3833, 3800);
  hosts.service->FillPending();
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutMargin), 136800);
  // The short then gains as the price falls.
  hosts.scripted->SetFull("IF2401", 3821, 3820, 3822, 3800);
  EXPECT_NEAR(Funds(jobwire::kFieldFutFloating), (3831 - 3821) * 300.0, 1e-6);
  // A buy to close waiting counts as taken: a second one finds nothing left to close.
  ASSERT_EQ(Order("IF2401", 0, 1, 0, "3700", 1).Get(0, 234), "0");
  EXPECT_EQ(Order("IF2401", 0, 1, 0, "3700", 1).errorText, "可平仓数量不足");
}

TEST_F(FuturesDeskTest, WaitingOrdersNeverOverdrawTheAccount) {
  // Each passes the check alone (3 x 136800 of 500000); filled together they would not fit.
  const std::string first = Order("IF2401", 1, 0, 0, "3830", 3).Get(0, jobwire::kFieldFutOrderNo);
  const std::string second = Order("IF2401", 1, 0, 0, "3830", 3).Get(0, jobwire::kFieldFutOrderNo);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  hosts.scripted->SetFull("IF2401", 3832, 3831, 3833, 3800);
  hosts.service->FillPending();
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutMargin), 410400);
  std::string status, reason;
  hosts.store->Exec("SELECT status, reason FROM futures_orders WHERE order_no=?", {second},
                    [&](const std::vector<std::string>& r) {
                      status = r[0];
                      reason = r[1];
                    });
  EXPECT_EQ(status, "4");
  EXPECT_EQ(reason, "可用资金不足");
}

TEST_F(FuturesDeskTest, RefusalsChangeNothing) {
  hosts.scripted->SetFull("IH2401", 2500, 0, 0, 2500);   // no book at all
  struct Case {
    Answer answer;
    const char* text;
  } cases[] = {
      {Order("IF2401", 0, 0, 0, "3812", 5), "可用资金不足"},   // 5 x 136800 > 500000
      {Order("IF2401", 0, 0, 0, "0", 1), "委托价格不合法"},
      {Order("IF2401", 0, 0, 0, "3812", 0), "委托数量错误"},
      {Order("IF2401", 2, 0, 0, "3812", 1), "买卖方向错误"},
      {Order("IF2401", 0, 0, 0, "3812", 1, 48), "合约不存在"},
      {Order("IH2401", 0, 0, 3, "0", 1), "无对手价，已撤单"},   // a market order with no ask
      {Job(jobwire::kFnFuturesOrder, {}, "880001"), "该账号不是期货账户"},
      {Job(jobwire::kFnFuturesFunds, {}, "880001"), "该账号不是期货账户"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.answer.error) << c.text;
    EXPECT_EQ(c.answer.errorText, c.text);
  }
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutMargin), 0);
  EXPECT_DOUBLE_EQ(Funds(jobwire::kFieldFutBalance), 500000);
  Answer list = Job(jobwire::kFnFuturesContracts, {});
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.Get(0, 140), "IF2401");
  EXPECT_EQ(list.Get(0, jobwire::kFieldFutMultiplier), "300");
  EXPECT_FALSE(hosts.store->AddFuturesContract({"IF2402", "x", 47, 0, 1200}));
  EXPECT_FALSE(hosts.store->AddFuturesAccount("F0001", "again", "a", "b", 0));
}

}  // namespace
