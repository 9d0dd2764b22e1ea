// The trading hand-over against the trading host logged in at the broker simulator: orders
// placed through the simulator read back at their record offsets, the deals, the pending orders,
// the positions, the capacities, the queries without a login, and the host's settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "app/util/blowfish.h"
#include "datastore/stockrecs.h"
#include "extlibs/jelk/jelklogin.h"
#include "tests/addin_sim/simhosts.h"
#include "app/appflags.h"
#include "trade/handover.h"
#include "trade/jysettings.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"

namespace fs = std::filesystem;

namespace {

std::vector<BYTE> LoginRecord(const std::string& account, const std::string& password) {
  std::vector<BYTE> r(kJelkLoginRecordSize, 0);
  std::memcpy(r.data() + 2, account.data(), account.size());
  std::memcpy(r.data() + 258, password.data(), password.size());
  const char key[] = "pox_vrlm_sesa_!%&";
  CBlowfish bf(reinterpret_cast<const BYTE*>(key), (WORD)std::strlen(key));
  bf.Encrypt(r.data(), (DWORD)r.size());
  return r;
}

int Today() {
  std::time_t t = std::time(nullptr);
  std::tm tm = *std::localtime(&t);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

template <typename T>
T At(const void* record, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
  return v;
}

StockInfo Option(const char* code) {
  StockInfo s{};
  std::snprintf(s.Code, sizeof s.Code, "%s", code);
  s.nMarket = 8;
  return s;
}

class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts.Start("handover");
    cfg = (hosts.root / "Connect.cfg").string();
    std::ofstream(cfg) << "[BROKER]\nIPAddress01=127.0.0.1\nPort01=" << hosts.BrokerPort() << "\n";
    std::string prog = std::string(QEL_PROGRAM_DIR) + "/";
    std::string user = (hosts.root / "user").string() + "/";
    SetModuleHostDirs(QEL_PROGRAM_DIR, user.c_str());
    ASSERT_TRUE(LoadTcDll());
    ASSERT_TRUE(InitTcDll("qel", prog.c_str(), user.c_str(), cfg.c_str(), "Quorvel.dll"));
  }
  void TearDown() override {
    FreeTcDll();
    hosts.Stop();
  }
  bool Login(const char* password) {
    std::vector<BYTE> r = LoginRecord("880001", password);
    return g_ModuleEntry.pJelk_Login2(0, 1, r.data(), 0) != 0;
  }
  jobwire::Answer Order(const char* contract, const char* qty, const char* price) {
    jobwire::Request r;
    r.function = 1294;
    r.fields = {{121, "880001"}, {391, contract}, {113, "1"}, {130, "0"},
                {144, qty},      {145, price},    {166, "0"}};
    return hosts.service->Handle("880001", r);
  }

  SimHosts hosts;
  std::string cfg;
};

TEST_F(HandOverTest, OrdersPlacedThroughTheSimulatorComeBackAtTheirOffsets) {
  std::vector<JelkOrderRecord> orders(kMaxTodayOrders);
  int count = 7;
  const StockInfo call = Option("10009001");
  // Not logged in: nothing, and failure.
  EXPECT_FALSE(IsTradeLoggedIn());
  EXPECT_FALSE(QueryTodayOrders(1, &call, &count, orders.data()));
  EXPECT_EQ(count, 0);
  ASSERT_FALSE(Login("wrong"));
  char refusal[kJelkLoginRetSize];
  g_ModuleEntry.pJelk_GetLoginRet(refusal);
  EXPECT_STRNE(refusal, "");
  ASSERT_TRUE(Login("login-pw"));
  ASSERT_TRUE(IsTradeLoggedIn());

  SimQuote q;
  ASSERT_TRUE(hosts.feed->Quote(8, "10009001", &q));
  ASSERT_FALSE(Order("10009001", "2", "1.0").error);      // fills at the ask
  ASSERT_FALSE(Order("10009001", "1", "0.0001").error);   // stays pending
  ASSERT_FALSE(Order("10009002", "3", "0.0001").error);

  ASSERT_TRUE(QueryTodayOrders(1, &call, &count, orders.data()));
  ASSERT_EQ(count, 2);
  const void* filled = &orders[0];
  const void* pending = &orders[1];
  EXPECT_EQ(At<int16_t>(filled, 99), 8);
  EXPECT_STREQ(static_cast<const char*>(filled) + 101, "10009001");
  EXPECT_EQ(At<int16_t>(filled, 110), 0);
  EXPECT_FLOAT_EQ(At<float>(filled, 124), 1.0f);
  EXPECT_EQ(At<int32_t>(filled, 132), 2);
  EXPECT_EQ(At<int32_t>(filled, 136), 2);
  EXPECT_NEAR(At<float>(filled, 128), q.ask, 1e-4);
  EXPECT_EQ(At<int32_t>(filled, 112), Today());
  EXPECT_FLOAT_EQ(At<float>(pending, 124), 0.0001f);
  EXPECT_EQ(At<int32_t>(pending, 132), 0);
  EXPECT_EQ(At<int32_t>(pending, 136), 1);
  ASSERT_TRUE(QueryTodayOrders(0, nullptr, &count, orders.data()));
  EXPECT_EQ(count, 3);

  std::vector<JelkOrderRecord> waiting(kMaxPendingOrders);
  ASSERT_TRUE(QueryPendingOrders(&call, &count, waiting.data()));
  ASSERT_EQ(count, 1);
  EXPECT_FLOAT_EQ(At<float>(&waiting[0], 124), 0.0001f);
  ASSERT_TRUE(QueryPendingOrders(nullptr, &count, waiting.data()));
  EXPECT_EQ(count, 2);

  std::vector<JelkDealRecord> deals(kMaxTodayDeals);
  ASSERT_TRUE(QueryTodayDeals(1, &call, Today(), Today(), &count, deals.data()));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(At<int32_t>(&deals[0], 0) * 10000 + At<int32_t>(&deals[0], 4) * 100 +
                At<int32_t>(&deals[0], 8), Today());
  EXPECT_NEAR(At<double>(&deals[0], 24), q.ask, 1e-4);
  ASSERT_TRUE(QueryTodayDeals(1, &call, Today() - 20000, Today() - 10000, &count, deals.data()));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(QueryTodayDeals(1, &call, Today(), Today() - 1, &count, deals.data()));

  std::vector<PositionListEntry> positions(kMaxPositionList);
  ASSERT_TRUE(QueryPositionList(1, &count, positions.data()));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(At<int16_t>(&positions[0], 0), 8);
  EXPECT_STREQ(positions[0].code, "10009001");
  EXPECT_EQ(At<int32_t>(&positions[0], 25), 2);

  char account[32];
  EXPECT_EQ(GetTradeAccountId(account, sizeof account), 6);
  EXPECT_STREQ(account, "880001");
}

TEST_F(HandOverTest, EachQueryKeepsToItsCapacity) {
  ASSERT_TRUE(Login("login-pw"));
  // More orders, pending orders and positions than the queries keep, written straight into the
  // simulator's database.
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%08d 10:00:00", Today());
  ASSERT_TRUE(hosts.store->Transaction([&] {
    // 250 of them still waiting (the rest cancelled, so the broker's fill pass stays short).
    for (int i = 0; i < kMaxTodayOrders + 5; ++i)
      if (!hosts.store->Exec("INSERT INTO orders(account, contract, op, direction, qty, price,"
                             " price_type, status, stamp) VALUES('880001','10009002',1,0,1,1,0,?,?)",
                             {i < 250 ? "0" : "3", stamp}))
        return false;
    for (int i = 0; i < kMaxPositionList + 5; ++i) {
      std::string code = std::to_string(20000000 + i);
      if (!hosts.store->Exec("INSERT INTO contracts VALUES(?,?,'x','510050','50ETF',0,37,28000,"
                             "'20260128',10000,8)", {code, code}) ||
          !hosts.store->Exec("INSERT INTO option_positions VALUES('880001',?,0,1,0,0)", {code}))
        return false;
    }
    return true;
  }));
  int count = 0;
  std::vector<JelkOrderRecord> orders(kMaxTodayOrders);
  ASSERT_TRUE(QueryTodayOrders(1, nullptr, &count, orders.data()));
  EXPECT_EQ(count, kMaxTodayOrders);
  std::vector<JelkOrderRecord> waiting(kMaxPendingOrders);
  ASSERT_TRUE(QueryPendingOrders(nullptr, &count, waiting.data()));
  EXPECT_EQ(count, kMaxPendingOrders);
  std::vector<PositionListEntry> positions(kMaxPositionList);
  ASSERT_TRUE(QueryPositionList(1, &count, positions.data()));
  EXPECT_EQ(count, kMaxPositionList);
}

}  // namespace

// The trading host's settings: the broker name in both forms, the account flag set by 927 and
// read by 210, the normal-hosts switch, the add-in condition of SendAccountFlagToJy, and the
// refusals (short block, unknown switch block, no room for the answer).
TEST_F(HandOverTest, SettingsArePassedAndReadBack) {
  auto fn = g_ModuleEntry.pJelk_DoBrannokGN;
  char name[64] = {};
  int len = sizeof name;
  BYTE block[kJelkBrokerNameBlockSize] = {};
  std::memcpy(block + 7, "Qel证券", std::strlen("Qel证券"));
  EXPECT_EQ(fn(kJelkFnBrokerName, block, sizeof block, name, &len, 0), 1);
  EXPECT_STREQ(name, "Qel证券");
  EXPECT_EQ(len, static_cast<int>(std::strlen("Qel证券")) + 1);
  len = sizeof name;
  EXPECT_EQ(fn(kJelkFnBrokerName, "qel", 3, name, &len, 0), 1);
  EXPECT_STREQ(name, "qel");
  len = 2;  // no room for "qel" and its zero
  EXPECT_EQ(fn(kJelkFnBrokerName, nullptr, 0, name, &len, 0), 0);
  EXPECT_EQ(len, 0);

  EXPECT_EQ(QueryJyAccountFlag(), 0);
  BYTE shortBlock[8] = {7};
  len = 0;
  EXPECT_EQ(fn(kJelkFnSetAccountFlag, shortBlock, sizeof shortBlock, nullptr, &len, 0), 0);
  EXPECT_EQ(QueryJyAccountFlag(), 0);

  const int telmoro = g_bTelmoro;
  g_bTelmoro = 0;
  EXPECT_FALSE(SendAccountFlagToJy(3));
  EXPECT_EQ(QueryJyAccountFlag(), 0);
  g_bTelmoro = 1;
  EXPECT_TRUE(SendAccountFlagToJy(3));
  EXPECT_EQ(QueryJyAccountFlag(), 3);
  g_bTelmoro = telmoro;

  int32_t answer[2] = {-1, -1};
  auto ask = [&] {
    len = sizeof answer;
    return fn(kJelkFnAccountFlag, nullptr, 0, answer, &len, 0);
  };
  EXPECT_TRUE(SetTradeNormalHosts(TRUE));
  ASSERT_EQ(ask(), 1);
  EXPECT_EQ(len, 8);
  EXPECT_EQ(answer[0], 3);
  EXPECT_EQ(answer[1], 1);
  int32_t other[8] = {2, 0};  // not a switch block: refused, switch kept
  len = 0;
  EXPECT_EQ(fn(kJelkFnAccountFlag, other, sizeof other, nullptr, &len, 0), 0);
  ASSERT_EQ(ask(), 1);
  EXPECT_EQ(answer[1], 1);
  EXPECT_TRUE(SetTradeNormalHosts(FALSE));
  ASSERT_EQ(ask(), 1);
  EXPECT_EQ(answer[1], 0);

  // A fresh initialisation starts from no settings.
  FreeTcDll();
  ASSERT_TRUE(LoadTcDll());
  std::string prog = std::string(QEL_PROGRAM_DIR) + "/";
  std::string user = (hosts.root / "user").string() + "/";
  ASSERT_TRUE(InitTcDll("qel", prog.c_str(), user.c_str(), cfg.c_str(), "Quorvel.dll"));
  EXPECT_EQ(QueryJyAccountFlag(), 0);
}
