// The broker simulator over the loopback: a login, a round trip of every function it serves
// against its database, an order filled against the extended host's option quote, and the
// position and balance after a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include <cmath>
#include <filesystem>
#include <memory>

#include "tests/addin_sim/simhosts.h"

namespace fs = std::filesystem;

namespace {

// Fixture for the tests that need the whole set of hosts. gtest builds a new fixture object for
// each test, so no test sees another's orders or balances. The tests act as a client through
// JobClient and look straight into hosts.store for what the answers do not show.
class BrokerSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Start, so the broker begins with this value; several tests below send wrong
    // passwords on purpose.
    hosts.policy.failureDelayMs = 20;
    hosts.Start("brokersim");
    // A second store on the same database while the broker runs: opening must succeed, and adding
    // 880001 again must return false. That also proves Start has already created the account the
    // tests log in with.
    CBrokerStore second;
    std::string error;
    ASSERT_TRUE(second.Open(hosts.Db(), &error));
    ASSERT_FALSE(second.AddAccount("880001", "again", "x", "y", 0));
  }
  // gtest calls this even when an ASSERT in SetUp failed, in which case the test body itself is
  // skipped.
  void TearDown() override { hosts.Stop(); }
  SimHosts hosts;
};

TEST_F(BrokerSimTest, LoginChecksTheSaltedPassword) {
  // Each case has its own connection, so what a refused login leaves behind cannot decide the next
  // case.
  JobClient bad(hosts.BrokerPort());
  jobwire::Answer a;
  EXPECT_FALSE(bad.Login("880001", "wrong", &a));
  EXPECT_TRUE(a.error);
  JobClient none(hosts.BrokerPort());
  EXPECT_TRUE(none.Job(1302, {}).error);   // no job before a login
  JobClient good(hosts.BrokerPort());
  ASSERT_TRUE(good.Login("880001", "login-pw", &a));
  EXPECT_EQ(a.Get(0, 123), "A880001");
  // The database keeps no password in the clear.
  bool clear = false;
  // The callback runs once per row and looks through all columns. The flag can only turn true, so
  // a single hit anywhere fails the test; the login above shows that the table has a row to look
  // at.
  hosts.store->Exec("SELECT * FROM accounts", {}, [&](const std::vector<std::string>& r) {
    for (auto& v : r) clear = clear || v.find("login-pw") != std::string::npos ||
                              v.find("trade-pw") != std::string::npos;
  });
  EXPECT_FALSE(clear);
  // A job for another account is refused.
  EXPECT_TRUE(good.Job(1302, {{121, "880002", false}}).error);
}

TEST_F(BrokerSimTest, EveryServedFunctionAnswers) {
  JobClient c(hosts.BrokerPort());
  jobwire::Answer a;
  ASSERT_TRUE(c.Login("880001", "login-pw", &a));
  // A field is a number, its text and a flag marking it secret. Field 121 names the account a job
  // is for.
  auto user = jobwire::Field{121, "880001", false};
  jobwire::Answer holders = c.Job(1318, {user});
  ASSERT_FALSE(holders.error);
  ASSERT_EQ(holders.rows.size(), 2u);
  EXPECT_EQ(holders.Get(0, 125), "37");
  EXPECT_EQ(holders.Get(1, 123), "0880001");
  jobwire::Answer list = c.Job(1296, {user});
  ASSERT_EQ(list.rows.size(), 20u);   // the quote host's option list
  EXPECT_EQ(list.Get(0, 391), "10009001");
  // Type 1 is a put, as the contract 510050P2601M02800 is stored in the old-layout test below.
  EXPECT_EQ(list.Get(1, 333), "1");
  EXPECT_EQ(list.Get(0, 145), "2.8000");
  EXPECT_EQ(c.Job(1322, {user, {140, "510050", false}}).rows.size(), 20u);
  EXPECT_EQ(c.Job(1322, {user, {140, "600000", false}}).rows.size(), 0u);
  jobwire::Answer funds = c.Job(1302, {user});
  // 300 is the balance and 301 what is available of it. They agree while nothing is frozen; the
  // exercise test below shows them 28000 apart.
  EXPECT_EQ(funds.Get(0, 300), "100000.00");
  EXPECT_EQ(funds.Get(0, 301), "100000.00");
  // Order information at a price of 0.1: 100000 / (0.1 x 10000) = 100 contracts to buy.
  jobwire::Answer info = c.Job(1300, {user, {391, "10009001", false}, {113, "1", false},
                                      {130, "0", false}, {145, "0.1000", false}});
  ASSERT_FALSE(info.error) << info.errorText;
  // Sell open, sell close, buy open, buy close, covered open, covered close.
  std::vector<std::string> maxima;
  std::stringstream figures(info.Get(0, 201));
  for (std::string m; std::getline(figures, m, ',');) maxima.push_back(m);
  // An ASSERT, because the indexes below would run past the end of a shorter list.
  ASSERT_EQ(maxima.size(), 6u);
  EXPECT_EQ(maxima[2], "100");
  // Both closing figures are bounded by the position held, and this account has none yet.
  EXPECT_EQ(maxima[1], "0");
  EXPECT_EQ(maxima[3], "0");
  EXPECT_EQ(info.Get(0, 226), "0.0001");
  EXPECT_EQ(info.Get(0, 234), "0");
  EXPECT_TRUE(c.Job(1300, {user, {391, "99999999", false}}).error);
  EXPECT_FALSE(c.Job(1320, {user}).error);
  EXPECT_FALSE(c.Job(1310, {user}).error);
  EXPECT_FALSE(c.Job(1308, {user}).error);
  // A covered-first open beyond the locked cover (none here): the risk prompt, no order;
  // confirmed, the held shares are locked for it; without the mark it is refused.
  jobwire::Answer covered = c.Job(1294, {user, {391, "10009001", false}, {113, "1", false},
                                         {130, "1", false}, {144, "1", false}, {145, "0.1000", false},
                                         {166, "0", false}, {1217, "1", false}, {333, "1", false}});
  ASSERT_FALSE(covered.error) << covered.errorText;
  EXPECT_EQ(covered.Get(0, 1223), "2");
  EXPECT_FALSE(covered.Get(0, 149).empty());
  // 146 is the order number, so its being empty shows that the prompt placed nothing.
  EXPECT_EQ(covered.Get(0, 146), "");
  // The same order with 1223 set to 1, which confirms the prompt. It stays in the order list and
  // is one of the two rows counted further down.
  EXPECT_FALSE(c.Job(1294, {user, {391, "10009001", false}, {113, "1", false}, {130, "1", false},
                            {144, "1", false}, {145, "0.1000", false}, {166, "0", false},
                            {1217, "1", false}, {333, "1", false}, {1223, "1", false}}).error);
  // Neither the covered-first mark 333 nor the confirmation 1223 is sent here.
  EXPECT_TRUE(c.Job(1294, {user, {391, "10009001", false}, {113, "1", false}, {130, "1", false},
                           {144, "1", false}, {145, "0.1000", false}, {166, "0", false},
                           {1217, "1", false}}).error);
  jobwire::Answer quote = c.Job(102, {{140, "10009001", false}, {125, "37", false}});
  ASSERT_FALSE(quote.error) << quote.errorText;
  // atof gives 0 for an empty text, so this also fails when the field is missing.
  EXPECT_GT(std::atof(quote.Get(0, 930).c_str()), 0);
  EXPECT_FALSE(c.Job(1332, {user}).error);
  EXPECT_FALSE(c.Job(322, {user}).error);
  // The meaning of 1217 depends on the job: the covered mark in 1294, a password here, sent as
  // secret.
  EXPECT_TRUE(c.Job(1306, {user, {113, "5", false}, {1217, "wrong", true}}).error);
  EXPECT_FALSE(c.Job(1306, {user, {113, "5", false}, {1217, "trade-pw", true}}).error);
  EXPECT_FALSE(c.Job(1306, {user, {234, "1", false}}).error);
  // The ordinary account's password alone: 1213 empty when it is right, the refusal otherwise.
  jobwire::Answer right = c.Job(1306, {user, {1217, "trade-pw", true}});
  ASSERT_FALSE(right.error) << right.errorText;
  ASSERT_EQ(right.rows.size(), 1u);
  EXPECT_EQ(right.Get(0, 1213), "");
  // Unlike the wrong password sent with 113 set to 5, this one comes back as a row with the reason
  // in 1213, so a caller has to read that field and not just the error flag.
  jobwire::Answer wrong = c.Job(1306, {user, {1217, "wrong", true}});
  ASSERT_EQ(wrong.rows.size(), 1u);
  EXPECT_EQ(wrong.Get(0, 1213), "普通账户密码错误");
  EXPECT_TRUE(c.Job(1399, {user}).error);   // not served
  // A limit far below the ask stays pending and can be cancelled once.
  jobwire::Answer low = c.Job(1294, {user, {391, "10009001", false}, {113, "1", false},
                                     {130, "0", false}, {144, "1", false}, {145, "0.0001", false},
                                     {166, "0", false}});
  ASSERT_FALSE(low.error) << low.errorText;
  // The count also shows that the order answered with a prompt and the refused one left no row.
  EXPECT_EQ(c.Job(1310, {user}).rows.size(), 2u);   // beside the covered open above
  // A 1294 that carries an order number in 146 is a cancel, not a new order. The second one fails
  // because the order is no longer pending.
  EXPECT_FALSE(c.Job(1294, {user, {146, low.Get(0, 146), false}}).error);
  EXPECT_TRUE(c.Job(1294, {user, {146, low.Get(0, 146), false}}).error);
  // In an order 113 is 1 to open, 2 to close and 3 to exercise; 130 is 0 to buy and 1 to sell.
  // This is therefore a sell to close without a position.
  EXPECT_TRUE(c.Job(1294, {user, {391, "10009001", false}, {113, "2", false}, {130, "1", false},
                           {144, "1", false}, {145, "1", false}, {166, "0", false}}).error);   // nothing to close
}

TEST_F(BrokerSimTest, OrderFillsAgainstTheQuoteAndSurvivesARestart) {
  SimQuote q;
  // The ask is read before the order is sent and the expected balance at the end is built from it,
  // so the fill has to happen at this same quote.
  ASSERT_TRUE(hosts.feed->Quote(8, "10009001", &q));
  ASSERT_GT(q.ask, 0);
  // Rounded, not cut off: a decimal price has no exact double, and losing one unit of 0.0001 would
  // shift the expected balance by 0.0001 x 10000 x 2 = 2 yuan.
  long long ask = std::llround(q.ask * kUnit);
  {
    // The block ends this client before the broker is stopped.
    JobClient c(hosts.BrokerPort());
    jobwire::Answer a;
    ASSERT_TRUE(c.Login("880001", "login-pw", &a));
    // The limit of 1.0 is meant to lie above the ask so that the order fills at once. The balance
    // check then tells the two prices apart: filled at the limit, it would cost 20000 yuan.
    jobwire::Answer order = c.Job(1294, {{121, "880001", false}, {391, "10009001", false},
                                         {113, "1", false}, {130, "0", false}, {144, "2", false},
                                         {145, "1.0", false}, {166, "0", false}});
    ASSERT_FALSE(order.error) << order.errorText;
    EXPECT_EQ(order.Get(0, 149), "委托已成交");
  }
  // The new broker has only the database to answer from, so the position and balance below must
  // have been written there.
  hosts.StopBroker();
  hosts.StartBroker();
  JobClient c(hosts.BrokerPort());
  jobwire::Answer a;
  ASSERT_TRUE(c.Login("880001", "login-pw", &a));
  jobwire::Answer pos = c.Job(1320, {{121, "880001", false}});
  ASSERT_EQ(pos.rows.size(), 1u);
  EXPECT_EQ(pos.Get(0, 391), "10009001");
  EXPECT_EQ(pos.Get(0, 756), "2");
  EXPECT_EQ(pos.Get(0, 660), "0");
  // Balance: 100000 - 2 contracts x 10000 units x the ask.
  long long expected = 100000 * kUnit - 2 * ask * 10000;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", (double)expected / kUnit);
  EXPECT_EQ(c.Job(1302, {{121, "880001", false}}).Get(0, 300), text);
}

// A database of the earlier layout gets the new columns; its shorts then hold the margin they
// were opened with, and the account's margin (wrong there after a close) is their sum.
TEST(BrokerStore, ADatabaseOfTheEarlierLayoutIsCarriedOver) {
  // The process id keeps test runs going on at the same time out of each other's directory;
  // remove_all clears what an earlier run with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("brokerold-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const std::string db = (root / "old.db").string();
  {
    sqlite3* old = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &old), SQLITE_OK);
    // Written through sqlite directly, so that CBrokerStore has not touched the layout. Lacking
    // here are the margin of a position, the frozen money of funds, and ref and frozen of an
    // order. The rows are one short of 2 contracts, sold to open at 500 (0.05) with a strike of
    // 28000 (2.8), and an account margin of -100000 that must be replaced.
    const char* sql =
        "CREATE TABLE funds(account TEXT PRIMARY KEY, balance INTEGER NOT NULL, margin INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE contracts(code TEXT PRIMARY KEY, trading_code TEXT NOT NULL, name TEXT NOT NULL,"
        " underlying TEXT NOT NULL, underlying_name TEXT NOT NULL, type INTEGER NOT NULL, market INTEGER NOT NULL,"
        " strike INTEGER NOT NULL, expiry TEXT NOT NULL, unit INTEGER NOT NULL, quote_market INTEGER NOT NULL);"
        "CREATE TABLE option_positions(account TEXT NOT NULL, contract TEXT NOT NULL, side INTEGER NOT NULL,"
        " qty INTEGER NOT NULL, today INTEGER NOT NULL DEFAULT 0, cost INTEGER NOT NULL DEFAULT 0,"
        " PRIMARY KEY(account, contract, side));"
        "CREATE TABLE orders(order_no INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL,"
        " contract TEXT NOT NULL, op INTEGER NOT NULL, direction INTEGER NOT NULL, qty INTEGER NOT NULL,"
        " price INTEGER NOT NULL, price_type INTEGER NOT NULL, status INTEGER NOT NULL,"
        " filled INTEGER NOT NULL DEFAULT 0, stamp TEXT NOT NULL);"
        "INSERT INTO funds VALUES('880001', 1000000000, -100000);"
        "INSERT INTO contracts VALUES('10009002','510050P2601M02800','x','510050','50ETF',1,37,28000,"
        "'20260128',10000,8);"
        "INSERT INTO option_positions VALUES('880001','10009002',1,2,2,500);"
        "INSERT INTO orders VALUES(1,'880001','10009002',1,1,2,500,0,2,2,'20240105 10:00:00');";
    ASSERT_EQ(sqlite3_exec(old, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(old);
  }
  CBrokerStore store;
  std::string error;
  // Open itself does the carrying over: nothing else is called on the store before the columns are
  // read.
  ASSERT_TRUE(store.Open(db, &error)) << error;
  std::string margins;
  // The join has no condition because each table holds exactly one row. The brackets around ref
  // make an empty value visible in the compared text.
  store.Exec("SELECT p.margin, f.margin, f.frozen, o.ref, o.frozen FROM option_positions p, funds f, orders o",
             {}, [&](const std::vector<std::string>& r) {
               margins = r[0] + " " + r[1] + " " + r[2] + " [" + r[3] + "] " + r[4];
             });
  // 0.05 is the price of the opening order and 0.336 is 12 percent of the strike 2.8. One contract
  // holds 3860 yuan, two hold 7720, stored as 77200000, and the account margin must equal that
  // sum.
  EXPECT_EQ(margins, "77200000 77200000 0 [] 0");   // (0.05 + 0.336) x 10000 x 2 = 7720 yuan
  // Opened again: nothing changes.
  store.Close();
  // The second Open finds the new layout already in place and must not add the margin again.
  ASSERT_TRUE(store.Open(db, &error)) << error;
  std::string again;
  store.Exec("SELECT margin FROM funds", {}, [&](const std::vector<std::string>& r) { again = r[0]; });
  EXPECT_EQ(again, "77200000");
  store.Close();
  fs::remove_all(root);
}

TEST(JobWire, MalformedBodiesAreRefused) {
  jobwire::Answer a;
  a.AddRow({{1, "x"}, {2, "y"}});
  a.AddRow({{2, "z"}});
  std::vector<uint8_t> f = jobwire::EncodeAnswer(a);
  jobwire::Answer back;
  // The first four bytes are the frame's head, which the decoders do not take; they get the body
  // and its length.
  ASSERT_TRUE(jobwire::DecodeAnswer(f.data() + 4, f.size() - 4, &back));
  EXPECT_EQ(back.Get(1, 2), "z");
  // The second row was sent without field 1; a missing field reads as an empty text, not as an
  // error.
  EXPECT_EQ(back.Get(1, 1), "");
  // One byte short: a cut-off body must be refused, not read past its end.
  EXPECT_FALSE(jobwire::DecodeAnswer(f.data() + 4, f.size() - 5, &back));
  jobwire::Request r;
  r.fields = {{1217, "secret", true}};
  std::vector<uint8_t> rf = jobwire::EncodeRequest(r);
  jobwire::Request rb;
  ASSERT_TRUE(jobwire::DecodeRequest(rf.data() + 4, rf.size() - 4, &rb));
  EXPECT_TRUE(rb.fields[0].secret);
  // The first byte of the body, right after the four-byte head. With 9 there the decoder must
  // refuse the request though its length is still right.
  rf[4] = 9;
  EXPECT_FALSE(jobwire::DecodeRequest(rf.data() + 4, rf.size() - 4, &rb));
}

}  // namespace

namespace {

// The order information of a contract, with the clock some days before its expiry.
TEST(BrokerOrderInfo, TellsTheNearExpiryAndTakesAMarketPriceSetAgain) {
  SimHosts hosts;
  // The parts are started one by one, because the clock has to be in place before the broker
  // starts. The account is then added by hand.
  hosts.StartQuotes("brokerinfo");
  // The broker reads the clock while the test moves it, hence the atomic. The lambda holds its own
  // share of the pointer, so the value lives as long as any copy of the clock does.
  auto now = std::make_shared<std::atomic<std::time_t>>(std::time(nullptr));
  hosts.clock = [now] { return now->load(); };
  hosts.StartBroker();
  ASSERT_TRUE(hosts.store->AddAccount("880001", "客户甲", "login-pw", "trade-pw", 100000 * kUnit));
  std::string expiry;
  hosts.store->Exec("SELECT expiry FROM contracts WHERE code='10009001'", {},
                    [&](const std::vector<std::string>& r) { expiry = r[0]; });
  // Guards the substr calls below, which throw when they start past the end of the text. For
  // example 20260128 becomes year 126, month 0 and day 28 in the tm.
  ASSERT_EQ(expiry.size(), 8u);
  std::tm e = {};
  e.tm_year = std::atoi(expiry.substr(0, 4).c_str()) - 1900;
  e.tm_mon = std::atoi(expiry.substr(4, 2).c_str()) - 1;
  e.tm_mday = std::atoi(expiry.substr(6, 2).c_str());
  e.tm_hour = 10;
  // timegm reads the fields as UTC, so the result does not depend on the machine's time zone. At
  // 10:00 UTC the calendar date is still the expiry date in zones from UTC-10 to just below
  // UTC+14, which matters for the case of 0 days.
  std::time_t at = timegm(&e);
  // Field 250 is the near-expiry mark: off at 30 days, on at 3 and on the day itself. The limit
  // lies somewhere between 3 and 30; these cases do not pin it down.
  for (auto [daysBefore, near] : {std::pair{30, "0"}, std::pair{3, "1"}, std::pair{0, "1"}}) {
    *now = at - daysBefore * 86400;
    JobClient c(hosts.BrokerPort());
    jobwire::Answer a;
    ASSERT_TRUE(c.Login("880001", "login-pw", &a));
    jobwire::Answer info = c.Job(1300, {{121, "880001", false}, {391, "10009001", false},
                                        {113, "1", false}, {130, "0", false}});
    ASSERT_FALSE(info.error) << info.errorText;
    EXPECT_EQ(info.Get(0, 250), near) << daysBefore;
    for (int id : {226, 301, 510, 511, 234, 538, 542})
      EXPECT_FALSE(info.Get(0, id).empty()) << id;
  }
  // A market order sends its price text and then "1.00": the later one counts.
  JobClient c(hosts.BrokerPort());
  jobwire::Answer a;
  ASSERT_TRUE(c.Login("880001", "login-pw", &a));
  jobwire::Answer order = c.Job(1294, {{121, "880001", false}, {391, "10009001", false},
                                       {113, "1", false}, {130, "0", false}, {144, "1", false},
                                       {145, "市价", false}, {145, "1.00", false},
                                       {166, "2", false}});
  // The text means a wrong order price, the answer to expect if the first 145, which is no number,
  // were the one used. Any other outcome is accepted here.
  EXPECT_NE(order.errorText, "委托价格错误");
  // The cancel page's extended list holds a resting order, which its cancel (130 twice) ends.
  jobwire::Answer low = c.Job(1294, {{121, "880001", false}, {391, "10009001", false},
                                     {113, "1", false}, {130, "0", false}, {144, "1", false},
                                     {145, "0.0001", false}, {166, "0", false}});
  ASSERT_FALSE(low.error) << low.errorText;
  jobwire::Answer open = c.Job(1324, {{121, "880001", false}, {113, "1", false}});
  ASSERT_EQ(open.rows.size(), 1u);
  EXPECT_EQ(open.Get(0, 146), low.Get(0, 146));
  // With 146 present this is a cancel, so 130 is not the buy or sell side here and may come twice
  // without the job being refused.
  EXPECT_FALSE(c.Job(1294, {{121, "880001", false}, {146, low.Get(0, 146), false},
                            {130, "67", false}, {130, "68", false}}).error);
  EXPECT_TRUE(c.Job(1324, {{121, "880001", false}, {113, "1", false}}).rows.empty());
  hosts.Stop();
}

}  // namespace

namespace {

// An exercise holds the long position and the call's money until the end-of-day step settles it.
TEST_F(BrokerSimTest, ExercisesHoldThePositionAndSettleAtTheEndOfDay) {
  JobClient c(hosts.BrokerPort());
  jobwire::Answer a;
  ASSERT_TRUE(c.Login("880001", "login-pw", &a));
  auto user = jobwire::Field{121, "880001", false};
  jobwire::Answer buy = c.Job(1294, {user, {391, "10009001", false}, {113, "1", false},
                                     {130, "0", false}, {144, "2", false}, {145, "0.9", false},
                                     {166, "0", false}});
  ASSERT_FALSE(buy.error) << buy.errorText;
  jobwire::Answer assets = c.Job(1302, {user});
  // Kept as text, because the balance must read exactly the same after the exercise is placed.
  std::string before = assets.Get(0, 300);
  // The asset layouts: the balance twice, the positions' value at their last prices, the total
  // of both; the position's comma list ends with its floating profit.
  EXPECT_EQ(assets.Get(0, 251), before);
  EXPECT_EQ(assets.Get(0, 302), assets.Get(0, 301));
  EXPECT_EQ(assets.Get(0, 1174), assets.Get(0, 541));
  EXPECT_NEAR(std::atof(assets.Get(0, 350).c_str()),
              std::atof(assets.Get(0, 251).c_str()) + std::atof(assets.Get(0, 252).c_str()), 0.005);
  EXPECT_GT(std::atof(assets.Get(0, 252).c_str()), 0);
  jobwire::Answer held = c.Job(1320, {user});
  ASSERT_EQ(held.rows.size(), 1u);
  std::string list = held.Get(0, 1227);
  // What follows the last comma is compared with field 204, the floating profit; three commas mean
  // four values.
  EXPECT_EQ(list.substr(list.rfind(',') + 1), held.Get(0, 204));
  EXPECT_EQ(std::count(list.begin(), list.end(), ','), 3);
  jobwire::Answer info = c.Job(1300, {user, {391, "10009001", false}, {113, "3", false}});
  ASSERT_FALSE(info.error) << info.errorText;
  // Asked with 113 set to 3, field 201 is a single number, the contracts that can be exercised,
  // and not the six figures of an ordinary order.
  EXPECT_EQ(info.Get(0, 201), "2");
  EXPECT_EQ(info.Get(0, 538), "2.8000");
  EXPECT_EQ(c.Job(1320, {user, {113, "3", false}}).rows.size(), 1u);
  // The put check against the account's free shares of the underlying: the unit, what is free,
  // and a shortfall message only beyond it.
  std::string free;
  hosts.store->Exec("SELECT qty - locked FROM stock_positions WHERE account='880001' AND code='510050'",
                    {}, [&](const std::vector<std::string>& r) { free = r[0]; });
  // Whole contracts the free shares cover. With 25000 free, fits is 2: 2 contracts need 20000 and
  // pass, 3 need 30000 and bring the message. Without a stock row free stays empty, atoll gives 0,
  // and the answer must then say 0.
  long long fits = std::atoll(free.c_str()) / 10000;
  for (long long qty : {fits, fits + 1}) {
    jobwire::Answer check = c.Job(1300, {user, {391, "10009002", false}, {113, "3", false},
                                         {144, std::to_string(qty), false}});
    ASSERT_FALSE(check.error) << check.errorText;
    EXPECT_EQ(check.Get(0, 149).empty(), qty == fits) << qty;
    EXPECT_EQ(check.Get(0, 542), "10000");
    EXPECT_EQ(check.Get(0, 201), free.empty() ? "0" : free);
  }
  // Three contracts against the two held: refused.
  EXPECT_TRUE(c.Job(1294, {user, {391, "10009001", false}, {113, "3", false}, {144, "3", false},
                           {145, "2.800", false}}).error);
  jobwire::Answer done = c.Job(1294, {user, {391, "10009001", false}, {113, "3", false},
                                      {144, "1", false}, {145, "2.800", false}});
  ASSERT_FALSE(done.error) << done.errorText;
  EXPECT_FALSE(done.Get(0, 146).empty());
  jobwire::Answer pos = c.Job(1320, {user});
  ASSERT_EQ(pos.rows.size(), 1u);
  // One of the two contracts is held by the exercise. The row stays, and 756 shows what is left to
  // use.
  EXPECT_EQ(pos.Get(0, 756), "1");
  // 2.8 x 10000 frozen until the settlement, which then pays it and delivers the shares.
  jobwire::Answer funds = c.Job(1302, {user});
  EXPECT_EQ(funds.Get(0, 300), before);
  EXPECT_NEAR(std::atof(funds.Get(0, 300).c_str()) - std::atof(funds.Get(0, 301).c_str()), 28000, 0.005);
  // Today's allocations list it; the settled list holds it only after the settlement.
  EXPECT_EQ(c.Job(1326, {user}).rows.size(), 1u);
  EXPECT_EQ(c.Job(1334, {user}).Get(0, 391), "10009001");
  EXPECT_TRUE(c.Job(1328, {user}).rows.empty());
  EXPECT_TRUE(c.Job(1344, {user, {126, "x", false}}).error);
  // The step is called directly and returns how many exercises it settled. The second call must
  // find none, or the strike would be paid and the shares delivered twice.
  EXPECT_EQ(hosts.service->SettleExercises(), 1);
  EXPECT_EQ(hosts.service->SettleExercises(), 0);
  EXPECT_EQ(c.Job(1328, {user}).rows.size(), 1u);
  // A date range long before today leaves the settled exercise out, which shows that 126 and 127
  // do filter.
  EXPECT_EQ(c.Job(1328, {user, {126, "19000101", false}, {127, "19000102", false}}).rows.size(), 0u);
  // Every list of the query pages answers as they ask (the account, and dates or none).
  for (int f : {1296, 1298, 1302, 1304, 1308, 1312, 1314, 1316, 1320, 1324, 1326, 1328, 1332, 1334, 1344}) {
    EXPECT_FALSE(c.Job(f, {user}).error) << f;
    EXPECT_FALSE(c.Job(f, {user, {126, "20240101", false}, {127, "20991231", false}}).error) << f;
  }
  // Journals it keeps nothing in answer empty, not refused.
  for (int f : {1336, 1338, 1342, 1346, 1348, 1350, 1352}) {
    // 1336 is empty because this account has made no transfer; the bank test below gets rows from
    // the same function.
    jobwire::Answer empty = c.Job(f, {user});
    EXPECT_FALSE(empty.error) << f << " " << empty.errorText;
    EXPECT_TRUE(empty.rows.empty()) << f;
  }
  EXPECT_NEAR(std::atof(c.Job(1302, {user}).Get(0, 300).c_str()), std::atof(before.c_str()) - 28000, 0.005);
  std::string shares;
  hosts.store->Exec("SELECT qty FROM stock_positions WHERE account='880001' AND code='510050'", {},
                    [&](const std::vector<std::string>& r) { shares = r[0]; });
  // One call exercised delivers one contract unit, 10000 shares, against the 28000 yuan paid.
  EXPECT_EQ(std::atoll(shares.c_str()), std::atoll(free.c_str()) + 10000);
}

}  // namespace

namespace {

// The bank side: banks with their demands, the balance only after the passwords it demands, a
// transfer moving both balances by the amount and listed under its serial, and the refusals.
TEST_F(BrokerSimTest, TransfersMoveBankAndOptionBalancesAfterTheDemandedPasswords) {
  BankSide bank;
  bank.code = "0102", bank.name = "模拟银行", bank.bankAccount = "6222000011112222";
  // The demands are 1 for the fund password, 2 for the bank password and 3 for both, separately
  // for money in, money out and the balance query.
  bank.balance = 5000 * kUnit, bank.demandIn = 2, bank.demandOut = 1, bank.demandBalance = 3;
  ASSERT_TRUE(hosts.store->AddBank("880001", bank, "bank-pw"));
  EXPECT_FALSE(hosts.store->AddBank("880001", bank, "bank-pw"));   // a bank it has
  EXPECT_FALSE(hosts.store->AddBank("nobody", bank, "bank-pw"));
  std::string stored;
  hosts.store->Exec("SELECT hash FROM banks WHERE code='0102'", {},
                    [&](const std::vector<std::string>& r) { stored = r[0]; });
  EXPECT_EQ(stored.find("bank-pw"), std::string::npos);

  JobClient c(hosts.BrokerPort());
  jobwire::Answer a;
  ASSERT_TRUE(c.Login("880001", "login-pw", &a));
  auto user = jobwire::Field{121, "880001", false};
  // 113 set to 6 turns jobs 1300 and 1294 to the bank side. In 1300 field 333 then picks the
  // question: 1 lists the banks, 2 asks the balance, 3 the demands of one bank.
  jobwire::Field six{113, "6", false}, code{1101, "0102", false}, acct{1103, "6222000011112222", false};
  jobwire::Answer banks = c.Job(1300, {user, six, {333, "1", false}});
  ASSERT_EQ(banks.rows.size(), 1u);
  EXPECT_EQ(banks.Get(0, 1102), "模拟银行");
  EXPECT_EQ(banks.Get(0, 1120), "2");
  jobwire::Answer demands = c.Job(1300, {user, six, {333, "3", false}, code, {1104, "", false}, acct});
  EXPECT_EQ(demands.Get(0, 1121), "1");
  EXPECT_EQ(demands.Get(0, 1123), "3");
  // The balance: withheld without passwords, refused with a wrong one, shown with both.
  EXPECT_EQ(c.Job(1300, {user, six, {333, "2", false}, code, {1104, "", false}, acct}).Get(0, 1109), "");
  EXPECT_TRUE(c.Job(1300, {user, six, {333, "2", false}, code, acct, {135, "trade-pw", true},
                           {1104, "wrong", true}}).error);
  jobwire::Answer balance = c.Job(1300, {user, six, {333, "2", false}, code, acct, {135, "trade-pw", true},
                                         {1104, "bank-pw", true}});
  ASSERT_FALSE(balance.error) << balance.errorText;
  EXPECT_EQ(balance.Get(0, 1109), "5000.00");

  std::string before = c.Job(1302, {user}).Get(0, 300);
  // Direction 0 moves money from the bank to the option account and 1 moves it back. In this
  // request 1108 is the direction, but in the journal's rows the same number carries the amount.
  auto transfer = [&](const char* direction, const char* amount, const char* fundPw, const char* bankPw) {
    return c.Job(1294, {user, six, {1108, direction, false}, code, acct, {135, fundPw, true},
                        {1104, bankPw, true}, {1107, amount, false}, {132, "0", false}});
  };
  // Each row breaks one thing, so the text tells which check refused it. 0.00001 is less than the
  // smallest money unit of 0.0001, and 5000.01 is one cent more than the bank holds. The empty
  // passwords are those the direction does not demand.
  struct Refused {
    const char *direction, *amount, *fundPw, *bankPw, *error;
  } refused[] = {
      {"0", "100", "", "wrong", "银行密码错误"},  {"1", "100", "wrong", "", "资金密码错误"},
      {"0", "0", "", "bank-pw", "转账金额错误"},   {"0", "0.00001", "", "bank-pw", "转账金额错误"},
      {"0", "5000.01", "", "bank-pw", "银行余额不足"}, {"2", "1", "", "bank-pw", "转账方向错误"},
  };
  for (const Refused& r : refused) {
    jobwire::Answer no = transfer(r.direction, r.amount, r.fundPw, r.bankPw);
    EXPECT_TRUE(no.error) << r.amount;
    EXPECT_EQ(no.errorText, r.error) << r.amount;
  }
  jobwire::Answer in = transfer("0", "1200.5", "", "bank-pw");   // demand 2: the bank password only
  ASSERT_FALSE(in.error) << in.errorText;
  std::string serial = in.Get(0, 1106);
  EXPECT_FALSE(serial.empty());
  // The starting balance was read before the refused transfers, so this also shows that none of
  // them moved money.
  EXPECT_NEAR(std::atof(c.Job(1302, {user}).Get(0, 300).c_str()), std::atof(before.c_str()) + 1200.5, 0.005);
  balance = c.Job(1300, {user, six, {333, "2", false}, code, acct, {135, "trade-pw", true}, {1104, "bank-pw", true}});
  // 5000.00 - 1200.50. The answer also names the serial of the latest transfer in 1106.
  EXPECT_EQ(balance.Get(0, 1109), "3799.50");
  EXPECT_EQ(balance.Get(0, 1106), serial);
  jobwire::Answer out = transfer("1", "0.5", "trade-pw", "");
  ASSERT_FALSE(out.error) << out.errorText;
  jobwire::Answer journal = c.Job(1336, {user});
  ASSERT_EQ(journal.rows.size(), 2u);
  EXPECT_EQ(journal.Get(0, 1106), serial);
  EXPECT_EQ(journal.Get(0, 1108), "1200.50");
  // 3799.50 plus the 0.50 sent back. Row 0 is the first transfer, so the journal runs from oldest
  // to newest.
  EXPECT_EQ(journal.Get(1, 300), "3800.00");   // the bank's balance after both
  // Field 169 narrows the journal to one serial.
  EXPECT_EQ(c.Job(1336, {user, {169, serial, false}}).rows.size(), 1u);
}

}  // namespace
