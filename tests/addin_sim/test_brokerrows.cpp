// The simulator's money, fields, sessions, logins and contracts over the loopback, each against
// quotes the test sets (the option lists from the quote host): margin held and given back at the
// same figure, sell-to-open checked against the funds, closes against the position, the cost of
// every fill, checked products, market orders, strict fields, sessions that end and are bounded,
// logins locked after failures, every listed contract tradable.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "extlibs/jelk/sim/optionlist.h"
#include "tests/addin_sim/simhosts.h"

namespace {

const char* const kCall = "10009001";   // 510050 2.8 call, unit 10000
const char* const kPut = "10009002";    // 510050 2.8 put
const double kStrikeShare = 0.336;       // 12% of the strike

struct FundsView {
  std::string balance, available, margin;
};

std::string Yuan(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v + (v >= 0 ? 1e-9 : -1e-9));
  return b;
}

class BrokerRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts.scriptQuotes = true;
    hosts.policy.failureDelayMs = 0;
    hosts.limits.fillMs = 3600000;   // the tests run the fill pass themselves
    Configure();
    hosts.Start("brokerrows");
    hosts.scripted->Set(kCall, 0.10, 0.11);
    hosts.scripted->Set(kPut, 0.05, 0.06);
  }
  void TearDown() override { hosts.Stop(); }
  virtual void Configure() {}

  // A new account with these funds (yuan) and a client logged in to it.
  std::unique_ptr<JobClient> Account(const std::string& account, long long yuan) {
    EXPECT_TRUE(hosts.store->AddAccount(account, "x", "pw", "tpw", yuan * kUnit));
    return Session(account, "pw");
  }
  std::unique_ptr<JobClient> Session(const std::string& account, const std::string& password) {
    auto c = std::make_unique<JobClient>(hosts.BrokerPort());
    jobwire::Answer a;
    EXPECT_TRUE(c->Login(account, password, &a)) << a.errorText;
    return c;
  }
  static jobwire::Answer Order(JobClient& c, const std::string& op, const std::string& dir,
                               const std::string& code, const std::string& qty,
                               const std::string& price, const std::string& type = "0") {
    return c.Job(1294, {{391, code, false}, {113, op, false}, {130, dir, false}, {144, qty, false},
                        {145, price, false}, {166, type, false}});
  }
  // The answer's message, or its error text.
  static std::string Outcome(const jobwire::Answer& a) { return a.error ? a.errorText : a.Get(0, 149); }
  static FundsView Funds(JobClient& c) {
    jobwire::Answer a = c.Job(1302, {});
    return {a.Get(0, 300), a.Get(0, 301), a.Get(0, 541)};
  }
  // The cost (145) and quantity (756) of the account's position in code on side (660).
  static std::pair<std::string, std::string> Held(JobClient& c, const std::string& code, int side) {
    jobwire::Answer a = c.Job(1320, {});
    for (size_t i = 0; i < a.rows.size(); ++i)
      if (a.Get(i, 391) == code && a.Get(i, 660) == std::to_string(side)) return {a.Get(i, 145), a.Get(i, 756)};
    return {"", "0"};
  }
  long long Count(const std::string& sql) {
    long long n = -1;
    hosts.store->Exec(sql, {}, [&](const std::vector<std::string>& r) { n = std::atoll(r[0].c_str()); });
    return n;
  }
  SimHosts hosts;
};

// B1: the margin a short holds comes back whole when it is closed, whatever the closing price;
// a part closed gives back its share.
TEST_F(BrokerRowsTest, MarginComesBackAtWhatItWasHeldAt) {
  struct Case {
    double openBid, closeAsk;
    int rounds;
    bool inParts;
  } cases[] = {
      {0.05, 0.07, 1, false},   // closed dearer: the old road released 20300 of 19300
      {0.05, 0.03, 1, false},
      {0.05, 0.07, 2, false},
      {0.05, 0.06, 1, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    auto s = Account("8801" + std::to_string(10 + n++), 100000);
    double balance = 100000;
    for (int round = 0; round < c.rounds; ++round) {
      hosts.scripted->Set(kPut, c.openBid, c.openBid + 0.01);
      ASSERT_EQ(Outcome(Order(*s, "1", "1", kPut, "5", Yuan(c.openBid))), "委托已成交");
      balance += 5 * c.openBid * 10000;
      const double held = (c.openBid + kStrikeShare) * 10000 * 5;
      EXPECT_EQ(Funds(*s).margin, Yuan(held));
      hosts.scripted->Set(kPut, c.closeAsk - 0.01, c.closeAsk);
      if (c.inParts) {
        ASSERT_EQ(Outcome(Order(*s, "2", "0", kPut, "2", Yuan(c.closeAsk))), "委托已成交");
        EXPECT_EQ(Funds(*s).margin, Yuan(held * 3 / 5));
        ASSERT_EQ(Outcome(Order(*s, "2", "0", kPut, "3", Yuan(c.closeAsk))), "委托已成交");
      } else {
        ASSERT_EQ(Outcome(Order(*s, "2", "0", kPut, "5", Yuan(c.closeAsk))), "委托已成交");
      }
      balance -= 5 * c.closeAsk * 10000;
      FundsView f = Funds(*s);
      EXPECT_EQ(f.margin, "0.00");
      EXPECT_EQ(f.balance, Yuan(balance));
      EXPECT_EQ(f.available, Yuan(balance));
    }
  }
}

// B2: selling to open needs the margin in the available funds, as the order information (1300)
// counts it.
TEST_F(BrokerRowsTest, SellToOpenIsCheckedAgainstTheAvailableFunds) {
  auto s = Account("880120", 10000);
  jobwire::Answer info = s->Job(1300, {{391, kPut, false}, {113, "1", false}, {130, "1", false},
                                       {145, "0.05", false}});
  ASSERT_FALSE(info.error) << info.errorText;
  // (0.05 + 0.336) x 10000 = 3860 a contract: 2 of 10000 to sell open (the first of the six).
  ASSERT_EQ(info.Get(0, 201).substr(0, info.Get(0, 201).find(',')), "2");
  struct Case {
    const char* qty;
    const char* outcome;
  } cases[] = {{"1000000", "可用资金不足"}, {"3", "可用资金不足"}, {"2", "委托已成交"}, {"1", "可用资金不足"}};
  for (const Case& c : cases) EXPECT_EQ(Outcome(Order(*s, "1", "1", kPut, c.qty, "0.05")), c.outcome) << c.qty;
  FundsView f = Funds(*s);
  EXPECT_EQ(f.margin, "7720.00");
  EXPECT_EQ(f.balance, "11000.00");
  EXPECT_EQ(f.available, "3280.00");
}

// B3: buying back a short is checked against the position, not against the margin it frees.
TEST_F(BrokerRowsTest, ACloseIsCheckedAgainstThePositionOnly) {
  auto s = Account("880130", 10000);
  ASSERT_EQ(Outcome(Order(*s, "1", "1", kPut, "2", "0.05")), "委托已成交");
  hosts.scripted->Set(kPut, 0.24, 0.25);   // 5000 to buy back, 3280 available
  struct Case {
    const char* qty;
    const char* outcome;
  } cases[] = {{"3", "可平仓数量不足"}, {"2", "委托已成交"}, {"1", "可平仓数量不足"}};
  for (const Case& c : cases) EXPECT_EQ(Outcome(Order(*s, "2", "0", kPut, c.qty, "0.25")), c.outcome) << c.qty;
  FundsView f = Funds(*s);
  EXPECT_EQ(f.margin, "0.00");
  EXPECT_EQ(f.balance, "6000.00");
  // A waiting close holds its quantity: a second one beyond the position is refused.
  ASSERT_EQ(Outcome(Order(*s, "1", "0", kCall, "3", "0.11")), "委托已成交");
  EXPECT_EQ(Outcome(Order(*s, "2", "1", kCall, "2", "0.50")), "委托已提交");   // above the bid: waits
  EXPECT_EQ(Outcome(Order(*s, "2", "1", kCall, "2", "0.50")), "可平仓数量不足");
  EXPECT_EQ(Outcome(Order(*s, "2", "1", kCall, "1", "0.10")), "委托已成交");
}

// B4: the cost of a position follows every fill (the weighted average), also after it was closed
// and opened again.
TEST_F(BrokerRowsTest, TheCostFollowsEveryFill) {
  auto s = Account("880140", 100000);
  struct Step {
    const char *op, *dir, *code, *qty;
    double bid, ask;
    int side;
    const char *cost, *held;
  } steps[] = {
      {"1", "1", kPut, "2", 0.05, 0.06, 1, "0.0500", "2"},
      {"2", "0", kPut, "2", 0.05, 0.06, 1, "", "0"},
      {"1", "1", kPut, "3", 0.08, 0.09, 1, "0.0800", "3"},   // the old road kept 0.0500
      {"1", "1", kPut, "1", 0.10, 0.11, 1, "0.0850", "4"},
      {"2", "0", kPut, "1", 0.10, 0.11, 1, "0.0850", "3"},   // a close leaves the cost
      {"1", "0", kCall, "1", 0.10, 0.11, 0, "0.1100", "1"},
      {"1", "0", kCall, "2", 0.13, 0.14, 0, "0.1300", "3"},
  };
  for (const Step& st : steps) {
    hosts.scripted->Set(st.code, st.bid, st.ask);
    ASSERT_EQ(Outcome(Order(*s, st.op, st.dir, st.code, st.qty, st.dir[0] == '0' ? "1.0" : "0.01")),
              "委托已成交");
    auto held = Held(*s, st.code, st.side);
    EXPECT_EQ(held.second, st.held);
    EXPECT_EQ(held.first, st.cost) << st.code << " " << st.qty;
  }
}

// B5: every money product is checked; one that would overflow, or a price past the range, is
// refused, and nothing is stored or held.
TEST_F(BrokerRowsTest, MoneyProductsAreCheckedAndRefusedOnOverflow) {
  auto s = Account("880150", 100);
  struct Case {
    const char *dir, *qty, *price, *outcome;
  } cases[] = {
      {"0", "1", "100000000000", "委托价格错误"},
      {"0", "1000000", "99999.9999", "委托金额超出范围"},
      {"1", "1000000", "99999.9999", "委托金额超出范围"},
      {"0", "1", "99999.9999", "可用资金不足"},
      {"0", "1", "0.0200", "可用资金不足"},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(Order(*s, "1", c.dir, kCall, c.qty, c.price)), c.outcome) << c.price;
  FundsView f = Funds(*s);
  EXPECT_EQ(f.balance, "100.00");
  EXPECT_EQ(f.available, "100.00");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orders WHERE account='880150'"), 0);
}

// B6: a market order is checked at the price it would fill at and fills at once or not at all;
// nothing that cannot fill waits forever.
TEST_F(BrokerRowsTest, MarketOrdersAreCheckedAtTheirPriceAndNeverWaitForever) {
  auto s = Account("880160", 482);
  hosts.scripted->Set(kPut, 0.03, 0.04);   // 400 a contract
  struct Case {
    const char *code, *qty, *type, *outcome;
  } cases[] = {
      {kCall, "1000", "2", "可用资金不足"},   // 1100 a contract at the ask
      {kCall, "1", "3", "可用资金不足"},
      {kPut, "1", "2", "委托已成交"},
      {kPut, "1", "9", "可用资金不足"},      // 82 left
      {kCall, "1", "1", "可用资金不足"},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(Order(*s, "1", "0", c.code, c.qty, "1.00", c.type)), c.outcome) << c.type;
  // Fill-or-kill below the ask: cancelled at once; no quote: a market order is refused.
  EXPECT_EQ(Outcome(Order(*s, "1", "0", kPut, "1", "0.0001", "1")), "未能即时成交，已撤单");
  hosts.scripted->Remove(kPut);
  EXPECT_EQ(Outcome(Order(*s, "1", "0", kPut, "1", "1.00", "2")), "行情暂不可用");
  // A day order left from an earlier day is cancelled by the next pass.
  ASSERT_TRUE(hosts.store->Exec("INSERT INTO orders(account, contract, op, direction, qty, price, price_type,"
                                " status, stamp) VALUES('880160', ?, 1, 0, 1, 1, 0, 0, '20200102 10:00:00')",
                                {kPut}));
  hosts.service->FillPending();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orders WHERE status=0"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orders WHERE status=3 AND reason<>''"), 2);
  EXPECT_TRUE(s->Job(1310, {}).rows.empty());
  FundsView f = Funds(*s);
  EXPECT_EQ(f.balance, "82.00");
  EXPECT_EQ(f.available, "82.00");
}

// B7: every numeric and enumerated field is read whole and within its range; nothing of a
// malformed order is stored.
TEST_F(BrokerRowsTest, FieldsAreReadWholeAndMalformedOrdersRefused) {
  auto s = Account("880170", 100000);
  struct Case {
    uint32_t field;
    const char *value, *outcome;
  } cases[] = {
      {144, "1e3", "委托数量错误"},   {144, "1.9", "委托数量错误"},    {144, "5abc", "委托数量错误"},
      {144, "", "委托数量错误"},      {144, "-1", "委托数量错误"},     {144, "0", "委托数量错误"},
      {144, "1000001", "委托数量错误"}, {144, " 1", "委托数量错误"},
      {130, "x", "买卖方向错误"},     {130, "", "买卖方向错误"},       {130, "2", "买卖方向错误"},
      {130, "01", "买卖方向错误"},
      {166, "-1", "报价方式错误"},    {166, "10", "报价方式错误"},     {166, "a", "报价方式错误"},
      {166, "", "报价方式错误"},
      {145, "1e-1", "委托价格错误"},  {145, "abc", "委托价格错误"},    {145, "0", "委托价格错误"},
      {145, "-1", "委托价格错误"},    {145, "0.00001", "委托价格错误"}, {145, "1.2.3", "委托价格错误"},
      {145, ".5", "委托价格错误"},    {145, "nan", "委托价格错误"},    {145, "", "委托价格错误"},
      {113, "x", "委托类别错误"},     {113, "8", "暂不支持该委托类别"}, {113, "", "委托类别错误"},
      {113, "7", "划拨方向错误"},     // an account transfer without its direction
      {113, "4", "无该证券持仓"},     // a lock of no security held
      {113, "3", "可行权数量不足"},   // an exercise of a contract not held
      {146, "x", "委托编号错误"},
      {jobwire::kFieldOrderRef, "a b", "委托引用有误"},
  };
  for (const Case& c : cases) {
    std::vector<jobwire::Field> fields = {{391, kCall, false}, {113, "1", false}, {130, "0", false},
                                          {144, "1", false}, {145, "1.0", false}, {166, "0", false}};
    if (c.field == 146) fields = {{146, c.value, false}};   // a cancel
    for (auto& f : fields)
      if (f.id == c.field) f.text = c.value;
    if (c.field == jobwire::kFieldOrderRef) fields.push_back({c.field, c.value, false});
    EXPECT_EQ(Outcome(s->Job(1294, fields)), c.outcome) << c.field << " \"" << c.value << "\"";
  }
  // The order information and the deals read theirs whole too.
  EXPECT_EQ(Outcome(s->Job(1300, {{391, kCall, false}, {145, "1x", false}})), "委托价格错误");
  EXPECT_EQ(Outcome(s->Job(1300, {{391, kCall, false}, {130, "9", false}})), "买卖方向错误");
  EXPECT_TRUE(s->Job(1314, {{1001, "2024010", false}, {1002, "20240105", false}}).error);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orders"), 0);
  EXPECT_EQ(Funds(*s).available, "100000.00");
}

// B10: five failed logins lock an account name for a while, known or not, whatever password
// comes next; the unknown name costs the same derivation.
// Cover locks move the locked quantity as answered; shares held for a put's delivery stay
// locked whatever an unlock asks.
TEST_F(BrokerRowsTest, CoverLocksMoveTheLockedQuantity) {
  auto c = Account("880301", 1000);
  auto lock = [&](const char* op, const char* qty) {
    return c->Job(1294, {{140, "510050", false}, {144, qty, false}, {113, op, false}, {125, "37", false}});
  };
  auto free = [&](const char* op) {
    return c->Job(1300, {{140, "510050", false}, {113, op, false}}).Get(0, 200);
  };
  EXPECT_EQ(c->Job(1304, {}).Get(0, 200), "100000");
  EXPECT_EQ(free("4"), "100000");
  EXPECT_FALSE(lock("4", "30000").error);
  EXPECT_EQ(free("4"), "70000");
  EXPECT_EQ(free("5"), "30000");
  EXPECT_EQ(c->Job(1306, {}).Get(0, 200), "30000");
  EXPECT_EQ(Outcome(lock("4", "70001")), "可锁定数量不足");
  // A pending put exercise of 1 x 10000 holds 10000 of the locked shares for its delivery.
  ASSERT_TRUE(hosts.store->Exec("INSERT INTO exercises(account, contract, qty, strike, unit, type,"
                                " underlying, amount, stamp) VALUES('880301', ?, 1, 0, 10000, 1,"
                                " '510050', 0, '20240105 10:30:00')", {kPut}));
  EXPECT_EQ(free("5"), "20000");
  EXPECT_EQ(Outcome(lock("5", "20001")), "可解锁数量不足");
  EXPECT_FALSE(lock("5", "20000").error);
  long long locked = -1;
  hosts.store->Exec("SELECT locked FROM stock_positions WHERE account='880301' AND code='510050'", {},
                    [&](const std::vector<std::string>& r) { locked = std::atoll(r[0].c_str()); });
  EXPECT_EQ(locked, 10000);
}

// Covered calls: an open takes locked cover (never margin), an unlock cannot free it, and the
// covered close buys the position back and frees the cover again.
TEST_F(BrokerRowsTest, CoveredOpensTakeLockedCoverAndTheirCloseFreesIt) {
  auto c = Account("880302", 1000);
  auto covered = [&](const char* op, const char* code, const char* qty, const char* price,
                     std::vector<jobwire::Field> extra = {}) {
    std::vector<jobwire::Field> f = {{391, code, false}, {113, op, false}, {144, qty, false},
                                     {145, price, false}, {166, "0", false}, {1217, "1", false}};
    f.insert(f.end(), extra.begin(), extra.end());
    return c->Job(1294, f);
  };
  auto lock = [&](const char* op, const char* qty) {
    return c->Job(1294, {{140, "510050", false}, {144, qty, false}, {113, op, false}, {125, "37", false}});
  };
  auto coveredRows = [&] { return c->Job(1320, {{1217, "1", false}}); };
  ASSERT_FALSE(lock("4", "20000").error);
  EXPECT_EQ(Outcome(covered("1", kCall, "3", "0.10")), "可用备兑券不足");
  EXPECT_EQ(Outcome(covered("1", kPut, "1", "0.05")), "备兑开仓仅限认购期权");
  EXPECT_EQ(c->Job(1300, {{391, kCall, false}}).Get(0, 201), "0,0,0,0,2,0");
  FundsView before = Funds(*c);
  ASSERT_EQ(Outcome(covered("1", kCall, "2", "0.10")), "委托已成交");
  FundsView after = Funds(*c);
  EXPECT_EQ(after.margin, before.margin);
  EXPECT_EQ(std::atof(after.balance.c_str()) - std::atof(before.balance.c_str()), 2000.0);   // 0.10 x 10000 x 2
  jobwire::Answer rows = coveredRows();
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.Get(0, 756), "2");
  EXPECT_EQ(rows.Get(0, 660), "1");
  EXPECT_EQ(rows.Get(0, 662), "1");
  EXPECT_EQ(Held(*c, kCall, 1).second, "2");   // the query page lists it among the shorts
  EXPECT_EQ(Outcome(lock("5", "1")), "可解锁数量不足");
  EXPECT_EQ(Outcome(covered("1", kCall, "1", "0.10")), "可用备兑券不足");
  // Automatic locking: asked first, and once confirmed the unlocked shares are locked for it.
  jobwire::Answer ask = covered("1", kCall, "1", "0.10", {{333, "1", false}});
  EXPECT_EQ(ask.Get(0, 1223), "2");
  EXPECT_EQ(ask.Get(0, 146), "");
  EXPECT_EQ(Outcome(covered("1", kCall, "1", "0.10", {{333, "1", false}, {1223, "1", false}})), "委托已成交");
  EXPECT_EQ(c->Job(1306, {}).Get(0, 200), "30000");
  // The covered close: more than held is refused, the rest bought back at the ask.
  EXPECT_EQ(Outcome(covered("2", kCall, "4", "0.11")), "可平仓数量不足");
  ASSERT_EQ(Outcome(covered("2", kCall, "3", "0.11")), "委托已成交");
  EXPECT_TRUE(coveredRows().rows.empty());
  EXPECT_EQ(Held(*c, kCall, 1).second, "0");
  EXPECT_FALSE(lock("5", "30000").error);
}

// Automatic exercise settings are stored one a target (account, underlying, contract), listed
// with their contract's data, changed and deleted only where they exist, checked on the way in.
TEST_F(BrokerRowsTest, ExerciseSettingsAreStoredChangedListedAndDeleted) {
  auto c = Account("880303", 1000);
  jobwire::Answer types = c->Job(172, {{1228, "SOP_ZDXQZB", false}});
  ASSERT_EQ(types.rows.size(), 2u);
  EXPECT_EQ(types.Get(0, 1227), "1");
  auto set = [&](const char* op, const char* method, const char* target, const char* value) {
    std::vector<jobwire::Field> f = {{234, "1", false}, {113, op, false}, {1227, value, false},
                                     {1228, method, false}, {144, "3", false}};
    f.push_back({std::string(method) == "2" ? 140u : 391u, target, false});
    return Outcome(c->Job(1330, f));
  };
  const struct {
    const char *op, *method, *target, *value, *outcome;
  } steps[] = {
      {"1", "3", kCall, "0.5", "该设置不存在"},   // nothing to change yet
      {"0", "3", "99999999", "0.5", "合约不存在"},
      {"0", "2", "999999", "0.5", "标的证券不存在"},
      {"0", "3", kCall, "x", "策略值错误"},
      {"0", "3", kCall, "0.5", ""},
      {"1", "3", kCall, "0.75", ""},
      {"0", "2", "510050", "1", ""},
      {"0", "3", "!", "2", ""},   // the default strategy: the account's
  };
  for (const auto& st : steps) EXPECT_EQ(set(st.op, st.method, st.target, st.value), st.outcome) << st.target;
  jobwire::Answer list = c->Job(1332, {});
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.Get(0, 333), "1");
  EXPECT_EQ(list.Get(0, 391), "!");
  EXPECT_EQ(list.Get(1, 140), "510050");
  EXPECT_EQ(list.Get(2, 391), kCall);
  EXPECT_EQ(list.Get(2, 140), "510050");
  EXPECT_EQ(list.Get(2, 292), "0.7500");   // changed, not added twice
  EXPECT_EQ(list.Get(2, 197), "3");
  EXPECT_EQ(set("2", "3", kCall, "0"), "");
  EXPECT_EQ(set("2", "3", kCall, "0"), "该设置不存在");
  EXPECT_EQ(c->Job(1332, {}).rows.size(), 2u);
  // Another account sees none of them.
  EXPECT_TRUE(Account("880304", 1000)->Job(1332, {}).rows.empty());
}

// The one-form page sends the contract's expiry (kept as the setting's day) and an exercise type;
// an agreement signed for a contract comes without a value.
TEST_F(BrokerRowsTest, ExerciseSettingsKeepTheSentExpiryAndAgreementsNeedNoValue) {
  auto c = Account("880305", 1000);
  auto set = [&](std::vector<jobwire::Field> extra) {
    std::vector<jobwire::Field> f = {{234, "0", false}, {391, kCall, false}, {113, "0", false}};
    f.insert(f.end(), extra.begin(), extra.end());
    return Outcome(c->Job(1330, f));
  };
  const struct {
    std::vector<jobwire::Field> extra;
    const char* outcome;
  } steps[] = {
      {{{1199, "2026032", false}}, "到期日期错误"},
      {{{1199, "20261399", false}, {1227, "1", false}}, "到期日期错误"},   // no such month or day
      {{{333, "2", false}}, "行权类型错误"},
      {{{1199, "20260325", false}, {144, "3", false}, {1227, "1.5", false}, {333, "1", false}}, ""},
  };
  for (const auto& st : steps) EXPECT_EQ(set(st.extra), st.outcome);
  jobwire::Answer list = c->Job(1332, {});
  ASSERT_EQ(list.rows.size(), 1u);
  EXPECT_EQ(list.Get(0, 1199), "20260325");
  EXPECT_EQ(list.Get(0, 292), "1.5000");
  std::string type;
  hosts.store->Exec("SELECT type FROM exercise_settings WHERE account='880305'", {},
                    [&](const std::vector<std::string>& r) { type = r[0]; });
  EXPECT_EQ(type, "1");
  EXPECT_EQ(list.Get(0, 333), "1") << "the row gives back the exercise type it was sent with";
  // Signed without a value (0) or a number: the broker numbers it, and lists the number in 1227
  // (the row text the cancel page sends back as 377) as in 377; the value stays in 292.
  EXPECT_EQ(Outcome(c->Job(1330, {{234, "0", false}, {391, kPut, false}, {113, "0", false},
                                  {377, "", false}, {125, "37", false}})), "");
  list = c->Job(1332, {});
  ASSERT_EQ(list.rows.size(), 2u);
  const int put = list.Get(0, 391) == kPut ? 0 : 1;
  const std::string number = list.Get(put, 377);
  EXPECT_EQ(number.rfind("XY", 0), 0u);
  EXPECT_NE(number, list.Get(1 - put, 377));
  EXPECT_EQ(list.Get(put, 1227), number);
  EXPECT_EQ(list.Get(put, 333), "3") << "sent without a type: the row reads the method";
  EXPECT_EQ(list.Get(1 - put, 292), "1.5000");
  EXPECT_EQ(list.Get(1 - put, 1227), list.Get(1 - put, 377));
  // A change without a number keeps it; a cancel naming another agreement is refused.
  auto cancel = [&](const char* op, const std::string& n) {
    return Outcome(c->Job(1330, {{234, "0", false}, {391, kPut, false}, {113, op, false}, {377, n, false},
                                 {125, "37", false}}));
  };
  EXPECT_EQ(cancel("1", ""), "");
  EXPECT_EQ(c->Job(1332, {}).Get(put, 377), number);
  EXPECT_EQ(cancel("2", "0.0000"), "协议编号不符");
  EXPECT_EQ(c->Job(1332, {}).rows.size(), 2u);
  EXPECT_EQ(cancel("2", number), "");
  EXPECT_EQ(c->Job(1332, {}).rows.size(), 1u);
}

// The automatic-exercise agreement: its status and text (or the address of its page), signed
// once and cancelled once.
TEST_F(BrokerRowsTest, ExerciseAgreementSignedAndCancelled) {
  auto c = Account("880306", 1000);
  auto status = [&] { return c->Job(1300, {{113, "10", false}}); };
  jobwire::Answer first = status();
  ASSERT_EQ(first.rows.size(), 1u);
  EXPECT_EQ(first.Get(0, 1223), "0");
  EXPECT_EQ(first.Get(0, 251).rfind("1#自动行权协议书#自动行权协议书", 0), 0u);
  EXPECT_EQ(first.Get(0, 251).back(), '@');
  const struct {
    const char *operation, *outcome, *status;
  } steps[] = {{"11", "协议未签署", "0"}, {"10", "", "1"}, {"10", "协议已签署", "1"}, {"11", "", "0"}};
  for (const auto& st : steps) {
    EXPECT_EQ(Outcome(c->Job(1294, {{113, st.operation, false}})), st.outcome) << st.operation;
    EXPECT_EQ(status().Get(0, 1223), st.status) << st.operation;
  }
  hosts.service->SetAgreementPage("http://127.0.0.1:1/agreement");
  EXPECT_EQ(status().Get(0, 251), "2#自动行权协议书#http://127.0.0.1:1/agreement@");
  EXPECT_EQ(Account("880307", 1000)->Job(1300, {{113, "10", false}}).Get(0, 1223), "0");
}

class BrokerLoginTest : public BrokerRowsTest {
 protected:
  void Configure() override {
    hosts.policy.maxFailures = 5;
    hosts.policy.lockSeconds = 60;
    hosts.clock = [this] { return now.load(); };
  }
  std::string Try(const std::string& account, const std::string& password) {
    JobClient c(hosts.BrokerPort());
    jobwire::Answer a;
    return c.Login(account, password, &a) ? "" : a.errorText;
  }
  std::atomic<std::time_t> now{std::time(nullptr)};
};

TEST_F(BrokerLoginTest, RepeatedFailuresLockTheAccountForAWhile) {
  const std::string wrong = "账号或密码错误", locked = "登录失败次数过多，账号已暂时锁定，请稍后再试";
  for (const char* account : {"880001", "990099"}) {
    SCOPED_TRACE(account);
    uint64_t before = CBrokerStore::Derivations();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Try(account, "guess"), wrong);
    EXPECT_EQ(Try(account, "guess"), locked);                // the failure that locks says so
    EXPECT_EQ(CBrokerStore::Derivations() - before, 5u);   // one each, known or not
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Try(account, "guess"), locked);
    EXPECT_EQ(Try(account, "login-pw"), locked);
    EXPECT_EQ(CBrokerStore::Derivations() - before, 5u);   // a locked name costs nothing
  }
  now += 61;
  EXPECT_EQ(Try("880001", "login-pw"), "");
  // A good login clears the count: four more failures do not lock.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Try("880001", "guess"), wrong);
  EXPECT_EQ(Try("880001", "login-pw"), "");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Try("880001", "guess"), wrong);
  EXPECT_EQ(Try("880001", "login-pw"), "");
}

class BrokerDelayTest : public BrokerRowsTest {
 protected:
  void Configure() override { hosts.policy.failureDelayMs = 150; }
};

TEST_F(BrokerDelayTest, AFailedLoginIsAnsweredLate) {
  JobClient c(hosts.BrokerPort());
  jobwire::Answer a;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(c.Login("880001", "guess", &a));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(150));
  EXPECT_EQ(a.errorText, "账号或密码错误");
}

// B8: finished sessions are joined and gone; sessions are bounded in all and from one address,
// and one beyond is told why.
class BrokerSessionTest : public BrokerRowsTest {
 protected:
  void Configure() override {
    hosts.limits.maxSessions = 6;
    hosts.limits.maxPerAddress = 4;
  }
  // A connection from a loopback address of this machine (127.0.0.x).
  int ConnectFrom(const char* from) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &a.sin_addr);
    EXPECT_EQ(::bind(fd, (sockaddr*)&a, sizeof a), 0);
    a.sin_port = htons((uint16_t)hosts.BrokerPort());
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    EXPECT_EQ(::connect(fd, (sockaddr*)&a, sizeof a), 0);
    return fd;
  }
  std::string LoginOn(int fd) {
    jobwire::Request r;
    r.kind = jobwire::kLogin;
    r.fields = {{121, "880001", false}, {1217, "login-pw", true}};
    std::vector<uint8_t> body;
    jobwire::Answer a;
    if (!jobwire::SendFrame(fd, jobwire::EncodeRequest(r)) || !jobwire::ReadFrame(fd, &body, 10000) ||
        !jobwire::DecodeAnswer(body.data(), body.size(), &a))
      return "no answer";
    return a.error ? a.errorText : "";
  }
  bool WaitOpen(size_t n) {
    for (int i = 0; i < 100 && hosts.server->Stats().open != n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return hosts.server->Stats().open == n;
  }
};

TEST_F(BrokerRowsTest, FinishedSessionsAreJoinedAndGone) {
  // Short connections in sequence: each served, each gone afterwards.
  for (int i = 0; i < 300; ++i) {
    JobClient c(hosts.BrokerPort());
    ASSERT_EQ(c.Job(1302, {}).errorText, "未登录");
    c.Finish();
  }
  for (int i = 0; i < 100 && hosts.server->Stats().open != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(hosts.server->Stats().open, 0u);
  EXPECT_EQ(hosts.server->Stats().accepted, 300u);
  EXPECT_EQ(hosts.server->Stats().refused, 0u);
}

TEST_F(BrokerSessionTest, SessionsAreBoundedInAllAndFromOneAddress) {
  const std::string full = "连接数已达上限，请稍后再试";
  std::vector<int> open;
  for (int i = 0; i < 4; ++i) {
    open.push_back(ConnectFrom("127.0.0.1"));
    EXPECT_EQ(LoginOn(open.back()), "");
  }
  int fifth = ConnectFrom("127.0.0.1");
  EXPECT_EQ(LoginOn(fifth), full);   // the address's fifth
  ::close(fifth);
  for (int i = 0; i < 2; ++i) {
    open.push_back(ConnectFrom("127.0.0.2"));
    EXPECT_EQ(LoginOn(open.back()), "");
  }
  int seventh = ConnectFrom("127.0.0.3");
  EXPECT_EQ(LoginOn(seventh), full);   // the seventh in all
  ::close(seventh);
  EXPECT_EQ(hosts.server->Stats().refused, 2u);
  ::close(open.front());
  open.erase(open.begin());
  ASSERT_TRUE(WaitOpen(5));
  open.push_back(ConnectFrom("127.0.0.3"));
  EXPECT_EQ(LoginOn(open.back()), "");
  for (int fd : open) ::close(fd);
  EXPECT_TRUE(WaitOpen(0));
}

// A client that never logs in is closed at the login deadline.
class BrokerDeadlineTest : public BrokerRowsTest {
 protected:
  void Configure() override { hosts.limits.loginMs = 200; }
};

TEST_F(BrokerDeadlineTest, AConnectionThatNeverLogsInIsClosed) {
  int err = 0;
  int fd = (int)QelConnectTcp("127.0.0.1", hosts.BrokerPort(), 5000, nullptr, &err);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> body;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(jobwire::ReadFrame(fd, &body, 10000));   // closed, not answered
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(9));
  closesocket(fd);
  // Nor does a login sent a byte at a time keep it: the whole frame is due by the deadline.
  fd = (int)QelConnectTcp("127.0.0.1", hosts.BrokerPort(), 5000, nullptr, &err);
  ASSERT_GE(fd, 0);
  const uint8_t length[4] = {100, 0, 0, 0};
  ASSERT_EQ(::send(fd, length, 4, MSG_NOSIGNAL), 4);
  t0 = std::chrono::steady_clock::now();
  bool open = true;
  for (int i = 0; i < 100 && open; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    open = ::send(fd, "x", 1, MSG_NOSIGNAL) == 1;
  }
  EXPECT_FALSE(jobwire::ReadFrame(fd, &body, 10000));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(4));
  closesocket(fd);
}

// B11: the broker's contracts are the quote host's option list, every one of them tradable, and
// follow the list when it changes.
TEST(BrokerContracts, EveryListedContractIsTradableAndTheListIsFollowed) {
  SimHosts hosts;
  hosts.Start("brokerlist");
  std::ifstream in(hosts.root / "ext" / "ggqqcode.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<ListedContract> listed = ParseOptionList(text, 37);
  ASSERT_EQ(listed.size(), 20u);
  const std::string last = listed.back().code;
  std::sort(listed.begin(), listed.end(), [](auto& x, auto& y) { return x.code < y.code; });
  JobClient c(hosts.BrokerPort());
  jobwire::Answer a;
  ASSERT_TRUE(c.Login("880001", "login-pw", &a));
  jobwire::Answer list = c.Job(1296, {});
  ASSERT_EQ(list.rows.size(), listed.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    const ListedContract& l = listed[i];
    SCOPED_TRACE(l.code);
    EXPECT_EQ(list.Get(i, 391), l.code);
    EXPECT_EQ(list.Get(i, 510), l.tradingCode);
    EXPECT_EQ(list.Get(i, 542), std::to_string(l.unit));
    char strike[32];
    std::snprintf(strike, sizeof strike, "%lld.%04lld", l.strike / kUnit, l.strike % kUnit);
    EXPECT_EQ(list.Get(i, 145), strike);
    EXPECT_EQ(list.Get(i, 333), std::to_string(l.type));
    // Quoted and filled: a buy above any ask of the demo.
    jobwire::Answer order = c.Job(1294, {{391, l.code, false}, {113, "1", false}, {130, "0", false},
                                         {144, "1", false}, {145, "2.0", false}, {166, "0", false}});
    EXPECT_EQ(order.error ? order.errorText : order.Get(0, 149), "委托已成交");
  }
  // The list changes: the last contract goes, a new one comes.
  std::string changed = text.substr(0, text.rfind('\n', text.size() - 2) + 1);
  ASSERT_EQ(last, "10009020");
  std::string added = text.substr(changed.size());
  added.replace(0, 8, "10009099");
  {
    std::ofstream out(hosts.root / "ext" / "ggqqcode.txt", std::ios::binary);
    out << changed << added;
  }
  EXPECT_EQ(hosts.service->RefreshContracts(), 20);
  list = c.Job(1296, {});
  ASSERT_EQ(list.rows.size(), 20u);
  EXPECT_EQ(list.Get(19, 391), "10009099");
  EXPECT_EQ(c.Job(1300, {{391, "10009020", false}}).errorText, "合约不存在");
  // The position in the contract gone is still shown.
  bool shown = false;
  jobwire::Answer positions = c.Job(1320, {});
  for (size_t i = 0; i < positions.rows.size(); ++i) shown = shown || positions.Get(i, 391) == "10009020";
  EXPECT_TRUE(shown);
  hosts.Stop();
}

}  // namespace
