// The simulator's books under 10,000 random opens, closes, cancels, quote moves and fill passes
// over three accounts: after every step each balance is its first one less the premiums paid plus
// those received (the simulator charges no fees), the margin is the sum of the margins its open
// shorts hold and never negative, the frozen funds those of its waiting orders, and no position
// is negative.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tests/addin_sim/simhosts.h"

namespace {

struct Book {
  long long balance = 0, margin = 0, frozen = 0;
};

class BrokerPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts.scriptQuotes = true;
    hosts.Start("brokerprops");
    // The steps call the functions themselves; the listener's own fill pass would write the
    // database while a check reads it.
    hosts.server->Stop();
    // The books are what is checked here, not their durability.
    ASSERT_TRUE(hosts.store->Exec("PRAGMA synchronous=OFF", {}));
    for (const auto& [account, yuan] : kAccounts)
      ASSERT_TRUE(hosts.store->AddAccount(account, "x", "pw", "tpw", yuan * kUnit));
  }
  void TearDown() override { hosts.Stop(); }

  jobwire::Answer Job(const std::string& account, int fn, std::vector<jobwire::Field> fields) {
    jobwire::Request r;
    r.function = (uint16_t)fn;
    r.fields = std::move(fields);
    return hosts.service->Handle(account, r);
  }
  long long One(const std::string& sql, const std::vector<std::string>& params) {
    long long v = 0;
    hosts.store->Exec(sql, params, [&](const std::vector<std::string>& r) { v = std::atoll(r[0].c_str()); });
    return v;
  }
  // The invariants of one account; the failures say which step broke them.
  void Check(const std::string& account, long long initial, int step) {
    Book b;
    hosts.store->Exec("SELECT balance, margin, frozen FROM funds WHERE account=?", {account},
                      [&](const std::vector<std::string>& r) {
                        b = {std::atoll(r[0].c_str()), std::atoll(r[1].c_str()), std::atoll(r[2].c_str())};
                      });
    long long paid = One("SELECT COALESCE(SUM(f.qty * f.price * c.unit), 0) FROM fills f JOIN orders o"
                         " ON o.order_no=f.order_no JOIN contracts c ON c.code=o.contract"
                         " WHERE o.account=? AND o.direction=0", {account});
    long long received = One("SELECT COALESCE(SUM(f.qty * f.price * c.unit), 0) FROM fills f JOIN orders o"
                             " ON o.order_no=f.order_no JOIN contracts c ON c.code=o.contract"
                             " WHERE o.account=? AND o.direction=1", {account});
    ASSERT_EQ(b.balance, initial - paid + received) << account << " step " << step;
    ASSERT_GE(b.margin, 0) << account << " step " << step;
    ASSERT_EQ(b.margin, One("SELECT COALESCE(SUM(margin), 0) FROM option_positions WHERE account=? AND side=1"
                            " AND qty>0", {account})) << account << " step " << step;
    ASSERT_EQ(0, One("SELECT COUNT(*) FROM option_positions WHERE account=? AND (qty<0 OR margin<0 OR"
                     " (qty=0 AND margin<>0) OR (side=0 AND margin<>0))", {account}))
        << account << " step " << step;
    ASSERT_EQ(b.frozen, One("SELECT COALESCE(SUM(frozen), 0) FROM orders WHERE account=? AND status=0", {account}))
        << account << " step " << step;
    ASSERT_EQ(0, One("SELECT COUNT(*) FROM orders WHERE account=? AND status<>0 AND frozen<>0", {account}));
  }

  const std::map<std::string, long long> kAccounts = {{"P1", 20000}, {"P2", 60000}, {"P3", 300000}};
  SimHosts hosts;
};

TEST_F(BrokerPropertyTest, TheBooksHoldAfterEveryStep) {
  const std::vector<std::string> codes = {"10009001", "10009002", "10009007", "10009008"};
  std::mt19937 rng(20240105);
  auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
  auto price = [&](long long ticks) {
    char b[48];
    std::snprintf(b, sizeof b, "%lld.%04lld", ticks / 10000, ticks % 10000);
    return std::string(b);
  };
  std::map<std::string, long long> bids;
  for (const std::string& c : codes) {
    bids[c] = 500 + pick(2000);
    hosts.scripted->Set(c, bids[c] / 10000.0, (bids[c] + 10) / 10000.0);
  }
  std::vector<std::string> accounts;
  for (const auto& a : kAccounts) accounts.push_back(a.first);
  int fills = 0, refusals = 0, cancels = 0;
  for (int step = 0; step < 10000; ++step) {
    const std::string& account = accounts[(size_t)pick(3)];
    const std::string& code = codes[(size_t)pick(4)];
    int what = pick(100);
    if (what < 15) {
      // The quote moves, or is gone for a while.
      if (pick(10) == 0) {
        hosts.scripted->Remove(code);
      } else {
        long long& bid = bids[code];
        bid = std::max(10LL, std::min(9000LL, bid + (pick(400) - 200)));
        hosts.scripted->Set(code, bid / 10000.0, (bid + 10 * (1 + pick(3))) / 10000.0);
      }
    } else if (what < 80) {
      bool open = pick(3) != 0;
      bool buy = pick(2) == 0;
      const int types[] = {0, 0, 0, 0, 1, 2, 7};
      int type = types[pick(7)];
      long long near = bids[code] + (buy ? 10 : 0) + (pick(300) - 150);
      jobwire::Answer a = Job(account, 1294,
                              {{391, code, false}, {113, open ? "1" : "2", false}, {130, buy ? "0" : "1", false},
                               {144, std::to_string(1 + pick(open ? 8 : 4)), false},
                               {145, price(std::max(1LL, near)), false}, {166, std::to_string(type), false}});
      if (a.error) ++refusals;
      else if (a.Get(0, 149) == "委托已成交") ++fills;
    } else if (what < 90) {
      jobwire::Answer open = Job(account, 1310, {});
      if (!open.rows.empty()) {
        if (!Job(account, 1294, {{146, open.Get((size_t)pick((int)open.rows.size()), 146), false}}).error) ++cancels;
      }
    } else {
      hosts.service->FillPending();
    }
    for (const auto& [name, initial] : kAccounts) {
      Check(name, initial * kUnit, step);
      if (HasFatalFailure()) return;
    }
  }
  // The run went through every road.
  EXPECT_GT(fills, 500);
  EXPECT_GT(refusals, 100);
  EXPECT_GT(cancels, 50);
  EXPECT_GT(One("SELECT COUNT(*) FROM fills f JOIN orders o ON o.order_no=f.order_no WHERE o.op=2 AND"
                " o.direction=0", {}), 50);   // shorts bought back
}

}  // namespace
