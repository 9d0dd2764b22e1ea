// The trading hand-over against the trading host logged in at the broker simulator: orders
// placed through the simulator read back at their record offsets, the deals, the pending orders,
// the positions, the capacities, the queries without a login, and the host's settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "tests/addin_sim/jelkloginrecord.h"
#include "platform/sys/blowfish.h"
#include "records/stockrecs.h"
#include "extlibs/jelk/jelklogin.h"
#include "tests/addin_sim/simhosts.h"
#include "tests/addin_sim/simtradinghost.h"
#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/manifest.h"
#include "app/rightsrecord.h"
#include "datastore/sync/dstables.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/win/winuser.h"
#include "trade/bindaccount.h"
#include "trade/handover.h"
#include "trade/jysettings.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"
#include "options/trading/qqorderbox.h"

namespace fs = std::filesystem;

namespace {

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
    ASSERT_TRUE(StartSimTradingHost(hosts, "handover", &cfg));
  }
  void TearDown() override {
    FreeTcDll();
    hosts.Stop();
  }
  bool Login(const char* password) {
    std::vector<BYTE> r = JelkLoginRecord("880001", password);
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

  // Orders waiting at the broker are no pre-set orders: the host keeps none yet.
  std::vector<JelkPresetOrder> presets(kMaxPendingOrders);
  count = 7;
  ASSERT_TRUE(QueryPendingOrders(nullptr, &count, presets.data()));
  EXPECT_EQ(count, 0);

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
      if (!hosts.store->Exec("INSERT INTO contracts(code, trading_code, name, underlying,"
                             " underlying_name, type, market, strike, expiry, unit, quote_market)"
                             " VALUES(?,?,'x','510050','50ETF',0,37,28000,'20260128',10000,8)",
                             {code, code}) ||
          !hosts.store->Exec("INSERT INTO option_positions(account, contract, side, qty, today,"
                             " cost) VALUES('880001',?,0,1,0,0)", {code}))
        return false;
    }
    return true;
  }));
  int count = 0;
  std::vector<JelkOrderRecord> orders(kMaxTodayOrders);
  ASSERT_TRUE(QueryTodayOrders(1, nullptr, &count, orders.data()));
  EXPECT_EQ(count, kMaxTodayOrders);
  // More pre-set orders in the account's file than the query keeps.
  {
    std::ofstream f((hosts.root / "user" / "preset_880001.dat").string(), std::ios::binary);
    for (int i = 0; i < kMaxPendingOrders + 5; ++i) {
      JelkPresetOrder r{};
      r.side = '0';
      r.market = 1;
      std::memcpy(r.code, "600000", 6);
      r.number = i + 1;
      f.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
  }
  std::vector<JelkPresetOrder> presets(kMaxPendingOrders);
  ASSERT_TRUE(QueryPendingOrders(nullptr, &count, presets.data()));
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
  EXPECT_FALSE(QueryTradeNormalHosts());
  EXPECT_TRUE(SetTradeNormalHosts(TRUE));
  EXPECT_TRUE(QueryTradeNormalHosts());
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
  EXPECT_FALSE(QueryTradeNormalHosts());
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

namespace {

JelkOptionOrder Leg(const char* code, int16_t side, int16_t close, float price, int32_t qty) {
  JelkOptionOrder o{};
  o.market = 8;
  std::snprintf(o.code, sizeof o.code, "%s", code);
  o.side = side;
  o.close = close;
  o.price = price;
  o.quantity = qty;
  o.one = 1;
  return o;
}

JelkCheckRequest Check(const char* code, const char* price, int32_t qty, int32_t side, uint8_t op) {
  JelkCheckRequest r{};
  std::snprintf(r.code, sizeof r.code, "%s", code);
  std::snprintf(r.price, sizeof r.price, "%s", price);
  r.quantity = qty;
  r.side = side;
  r.op = op;
  return r;
}

}  // namespace

// The lookup (808), the order check (904, 0 on success) and the option order (401) against the
// simulator: nothing without a login; then the account's 100000 of funds allow ten calls at 1.0
// (unit 10000), no close without a position, a covered leg and an unknown contract refused with
// their reasons, an accepted leg found among today's orders.
TEST_F(HandOverTest, OrderFunctionsAskTheBroker) {
  auto fn = g_ModuleEntry.pJelk_DoBrannokGN;
  JelkLookupRequest look{};
  std::memcpy(look.code, "510050", 6);
  JelkLookupAnswer found{};
  int len = sizeof found;
  EXPECT_EQ(fn(kJelkFnSecurityLookup, &look, sizeof look, &found, &len, 0), 0);
  EXPECT_EQ(len, 0);
  JelkCheckRequest check = Check("10009001", "1.0", 10, 0, 1);
  JelkCheckAnswer verdict{};
  len = sizeof verdict;
  EXPECT_EQ(fn(kJelkFnOrderCheck, &check, sizeof check, &verdict, &len, 0), -1);
  EXPECT_EQ(len, 0);
  ASSERT_TRUE(Login("login-pw"));

  len = sizeof found;
  ASSERT_EQ(fn(kJelkFnSecurityLookup, &look, sizeof look, &found, &len, 0), 1);
  EXPECT_EQ(len, static_cast<int>(sizeof found));
  EXPECT_EQ(found.found, 1);
  EXPECT_STREQ(found.text, "50ETF");
  std::memcpy(look.code, "600000", 6);
  len = sizeof found;
  ASSERT_EQ(fn(kJelkFnSecurityLookup, &look, sizeof look, &found, &len, 0), 1);
  EXPECT_EQ(found.found, 0);
  EXPECT_STREQ(found.text, "证券代码不存在");

  struct CheckCase {
    JelkCheckRequest request;
    uint8_t passes;
    const char* most;
    const char* text;
  } checks[] = {
      {Check("10009001", "1.0", 10, 0, 1), 1, "10", ""},
      {Check("50ETFC02M02800", "1.0", 11, 0, 1), 0, "10", "可用资金不足"},
      {Check("10009001", "1.0", 1, 1, 2), 0, "0", "可平仓数量不足"},
      {Check("10009001", "1.0", 0, 0, 1), 0, "10", "委托数量错误"},
      {Check("99999999", "1.0", 1, 0, 1), 0, "", "合约不存在"},
  };
  for (const CheckCase& c : checks) {
    verdict = JelkCheckAnswer{};
    len = sizeof verdict;
    EXPECT_EQ(fn(kJelkFnOrderCheck, &c.request, sizeof c.request, &verdict, &len, 0), 0);
    EXPECT_EQ(verdict.passes, c.passes) << c.text;
    EXPECT_STREQ(verdict.maxQuantity, c.most) << c.text;
    EXPECT_STREQ(verdict.text, c.text);
  }
  len = sizeof verdict;
  EXPECT_EQ(fn(kJelkFnOrderCheck, &check, 100, &verdict, &len, 0), -1);   // a short request

  struct OrderCase {
    JelkOptionOrder leg;
    int result;
    const char* text;
  } orders[] = {
      {Leg("50ETFP02M02800", 0, 0, 0.0001f, 1), 1, "委托已提交"},
      {Leg("10009001", 0, 0, 1.0f, 0), 0, "委托数量错误"},
      {Leg("99999999", 0, 0, 1.0f, 1), 0, "合约不存在"},
  };
  for (const OrderCase& c : orders) {
    JelkOptionOrderAnswer ans{};
    ans.accepted = 7;
    len = sizeof ans;
    EXPECT_EQ(fn(kJelkFnOptionOrder, &c.leg, sizeof c.leg, &ans, &len, 0), c.result) << c.text;
    EXPECT_EQ(len, 240);
    EXPECT_EQ(ans.accepted, c.result);
    EXPECT_STREQ(ans.text, c.text);
    EXPECT_EQ(ans.orderNo[0] != 0, c.result == 1);
  }
  JelkOptionOrder covered = Leg("10009001", 1, 0, 1.0f, 1);
  covered.covered = 1;
  JelkOptionOrderAnswer ans{};
  len = sizeof ans;
  EXPECT_EQ(fn(kJelkFnOptionOrder, &covered, sizeof covered, &ans, &len, 0), 0);
  EXPECT_EQ(ans.accepted, 0);
  EXPECT_STREQ(ans.text, "可用备兑券不足");   // the account has locked no cover
  len = 100;   // no room for the answer
  EXPECT_EQ(fn(kJelkFnOptionOrder, &covered, sizeof covered, &ans, &len, 0), 0);
  EXPECT_EQ(len, 0);

  std::vector<JelkOrderRecord> today(kMaxTodayOrders);
  int count = 0;
  const StockInfo put = Option("10009002");
  ASSERT_TRUE(QueryTodayOrders(1, &put, &count, today.data()));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(At<int32_t>(&today[0], 136), 1);
}

// The frame and login functions: no certificates, the sub-accounts taken as whole records of an
// account, the frame's notice, and page functions refused with their reason.
TEST_F(HandOverTest, FrameFunctionsTakeWhatTheyAreGiven) {
  auto fn = g_ModuleEntry.pJelk_DoBrannokGN;
  BYTE certs[kJelkCertificateSize * kJelkMaxCertificates] = {};
  int len = sizeof certs;
  EXPECT_EQ(fn(kJelkFnCertificates, nullptr, 0, certs, &len, 0), 1);
  EXPECT_EQ(len, 0);
  len = 5;
  EXPECT_EQ(fn(kJelkFnFrameCreated, nullptr, 0, nullptr, &len, 0), 1);
  EXPECT_EQ(len, 0);

  std::vector<char> subs(2 * kJelkSubAccountSize, 0);
  std::memcpy(subs.data() + 21, "880001", 6);
  std::memcpy(subs.data() + kJelkSubAccountSize + 21, "880002", 6);
  len = 0;
  EXPECT_EQ(fn(kJelkFnSubAccounts, subs.data(), (int)subs.size(), nullptr, &len, 1), 1);
  EXPECT_EQ(fn(kJelkFnSubAccounts, subs.data(), (int)subs.size() - 1, nullptr, &len, 1), 0);
  std::memset(subs.data() + kJelkSubAccountSize + 21, 0, 6);   // a record without an account
  EXPECT_EQ(fn(kJelkFnSubAccounts, subs.data(), (int)subs.size(), nullptr, &len, 1), 0);
  std::vector<char> tooMany((kJelkMaxSubAccounts + 1) * kJelkSubAccountSize, 'a');
  EXPECT_EQ(fn(kJelkFnSubAccounts, tooMany.data(), (int)tooMany.size(), nullptr, &len, 1), 0);

  char command[kJelkPageCommandSize] = "http://www.treeid/jy/closejy";
  char answer[kJelkPageCommandSize] = {};
  len = sizeof answer;
  EXPECT_EQ(fn(kJelkFnPageFunction, command, sizeof command, answer, &len, 0), 0);
  EXPECT_STREQ(answer, "页面功能jy/closejy暂不支持");
  EXPECT_EQ(len, static_cast<int>(std::strlen(answer)) + 1);
  std::memset(command, 'x', sizeof command);   // no end within the block
  len = sizeof answer;
  EXPECT_EQ(fn(kJelkFnPageFunction, command, sizeof command, answer, &len, 0), 0);
  EXPECT_EQ(len, 0);

  FreeTcDll();   // released: every function refused
  ASSERT_TRUE(LoadTcDll());
  len = sizeof certs;
  EXPECT_EQ(g_ModuleEntry.pJelk_DoBrannokGN(kJelkFnCertificates, nullptr, 0, certs, &len, 0), 0);
  EXPECT_EQ(len, 0);
}

namespace {

std::vector<std::vector<BYTE>> g_bindRecords;
int g_bindAnswer = IDOK;
int g_pagesOpened = 0;
int RecordBind(HWND, const BYTE* record) {
  g_bindRecords.emplace_back(record, record + kJelkSubAccountSize);
  return g_bindAnswer;
}
void OpenPage() { ++g_pagesOpened; }

}  // namespace

// The account texts a binding takes (each key into its field, numbers given as numbers or
// texts, the installation's broker when none is named) and the ones it refuses; the window gets
// the record, its OK opens the trading page, its cancel, a refused text or no window is FALSE.
TEST_F(HandOverTest, BindingATradeAccount) {
  struct Case {
    const char* text;
    bool taken;
    const char* broker;
    const char* branch;
    int hostType, kind;
    const char* account;
  } cases[] = {
      {R"({"szQSID":"qs7","szYYBID":"0012","nYYB_HostType":1,"nSCType":8,"szZhInfo":"880001"})",
       true, "qs7", "0012", 1, 8, "880001"},
      {R"({"szYYBID":"01","nYYB_HostType":"2","nSCType":"9","szZhInfo":"880002"})", true, "qel",
       "01", 2, 9, "880002"},
      {R"({"szQSID":"qs7","szZhInfo":""})", false, "", "", 0, 0, ""},
      {R"({"szZhInfo":"1234567890123456789012345678901"})", false, "", "", 0, 0, ""},
      {R"({"szQSID":"12345678901","szZhInfo":"1"})", false, "", "", 0, 0, ""},
      {R"(["880001"])", false, "", "", 0, 0, ""},
      {"{szZhInfo:", false, "", "", 0, 0, ""},
  };
  for (const Case& c : cases) {
    BindAccount a;
    ASSERT_EQ(ParseBindAccount(c.text, "qel", &a), c.taken) << c.text;
    if (!c.taken) continue;
    BYTE r[kJelkSubAccountSize];
    std::memset(r, 0x5A, sizeof r);
    MakeBindRecord(a, r);
    EXPECT_STREQ(reinterpret_cast<const char*>(r), c.broker);
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 11), c.branch);
    EXPECT_EQ(At<int16_t>(r, 17), c.hostType);
    EXPECT_EQ(At<int16_t>(r, 19), c.kind);
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 21), c.account);
    EXPECT_EQ(r[kJelkSubAccountSize - 1], 0);
  }

  std::snprintf(g_szJyQSID, sizeof g_szJyQSID, "qel");
  std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s/", QEL_PROGRAM_DIR);
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", (hosts.root / "user").string().c_str());
  std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s", cfg.c_str());
  std::snprintf(g_ResDllName, sizeof g_ResDllName, "Quorvel.dll");
  const std::string account = R"({"szQSID":"qs7","szZhInfo":"880001","nSCType":8})";
  g_bindRecords.clear();
  g_pagesOpened = 0;
  SetTradePageOpener(OpenPage);
  EXPECT_FALSE(BindTradeAccount(nullptr, account));   // no login window installed
  SetBindLoginRunner(RecordBind);
  g_bindAnswer = IDOK;
  FreeTcDll();   // the broker's trading host is loaded again for the binding
  EXPECT_TRUE(BindTradeAccount(nullptr, account));
  EXPECT_TRUE(g_ModuleEntry.pJelk_Init != nullptr);
  ASSERT_EQ(g_bindRecords.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(g_bindRecords[0].data() + 21), "880001");
  EXPECT_EQ(g_pagesOpened, 1);
  g_bindAnswer = IDCANCEL;
  EXPECT_FALSE(BindTradeAccount(nullptr, account));
  EXPECT_FALSE(BindTradeAccount(nullptr, "not json"));
  EXPECT_EQ(g_bindRecords.size(), 2u);
  EXPECT_EQ(g_pagesOpened, 1);
  std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "/no/such/folder/Connect.cfg");
  g_bindAnswer = IDOK;
  EXPECT_FALSE(BindTradeAccount(nullptr, account));   // the host refuses to initialise
  EXPECT_EQ(g_bindRecords.size(), 2u);
  SetBindLoginRunner(nullptr);
  SetTradePageOpener(nullptr);
}

namespace {

long long StockOrders(CBrokerStore* store, const char* where = "1") {
  long long n = -1;
  store->Exec(std::string("SELECT COUNT(*) FROM stock_orders WHERE ") + where, {},
              [&](const std::vector<std::string>& r) { n = std::atoll(r[0].c_str()); });
  return n;
}

// A terminal order opens the host's ticket filled from the text; only a confirmed ticket reaches
// the broker, which checks funds and shares; other texts are not offered and show no ticket.
TEST_F(HandOverTest, TerminalOrdersGoOutOnlyFromAConfirmedTicket) {
  ASSERT_TRUE(Login("login-pw"));
  auto fn = g_ModuleEntry.pJelk_DoBrannokGN;
  struct Case {
    const char* text;
    int button;              // the ticket's answer; 0: no ticket expected
    const char* volume;      // typed into the ticket, or null
    int result;
    const char* answerPart;
    long long orders;        // stock orders at the broker afterwards
  } kCases[] = {
      {"COMM=COMM_QUERY_ENTRUST|TYPE=BUY|EXCHANGETYPE=1|STOCKCODE=600000|STOCKNAME=X|PRICE=10.005|VOLUME=100",
       IDCANCEL, nullptr, 0, "委托已取消", 0},
      {"COMM=COMM_QUERY_ENTRUST|TYPE=BUY|EXCHANGETYPE=1|STOCKCODE=600000|STOCKNAME=X|PRICE=10.005|VOLUME=100",
       IDOK, nullptr, 1, "委托已提交", 1},
      {"COMM=COMM_QUERY_ENTRUST|TYPE=BUY|EXCHANGETYPE=2|STOCKCODE=000001|STOCKNAME=PA|PRICE=0.000|VOLUME=0",
       IDOK, "100", 0, "委托价格错误", 1},
      {"COMM=COMM_QUERY_ENTRUST|TYPE=BUY|EXCHANGETYPE=1|STOCKCODE=600000|STOCKNAME=X|PRICE=99999.000|VOLUME=1000",
       IDOK, nullptr, 0, "可用资金不足", 1},
      {"COMM=COMM_QUERY_ENTRUST|TYPE=SELL|EXCHANGETYPE=1|STOCKCODE=510050|STOCKNAME=50ETF|PRICE=2.500|VOLUME=100",
       IDOK, "100001", 0, "可卖数量不足", 1},
      {"COMM=COMM_QUERY_ENTRUST|TYPE=SELL|EXCHANGETYPE=1|STOCKCODE=510050|STOCKNAME=50ETF|PRICE=2.500|VOLUME=100",
       IDOK, nullptr, 1, "委托已提交", 2},
      {"COMM=COMM_QUERY_ENTRUST|TYPE=STKASSET", 0, nullptr, 0, "暂不支持", 2},
      {"COMM=COMM_CHANGEUSER|VALUE=7", 0, nullptr, 0, "暂不支持", 2},
  };
  for (const Case& c : kCases) {
    QelCtlTest::Scope scope;
    std::string shown[6];
    scope.AnswerDialogCaption(u8"委託確認", [&](CWnd* d) {
      char t[64];
      const int ids[] = {1102, 1103, 1104, 1105, 1106, 1101};
      for (int i = 0; i < 6; ++i) {
        d->GetDlgItemText(ids[i], t, sizeof t);
        shown[i] = t;
      }
      if (c.volume) d->SetDlgItemText(1105, c.volume);
      d->SendMessage(WM_COMMAND, c.button, 0);
    });
    char answer[256] = {};
    int len = sizeof answer;
    EXPECT_EQ(c.result, fn(kJelkFnTerminalCommand, c.text, static_cast<int>(std::strlen(c.text)) + 1, answer, &len, 0))
        << c.text;
    EXPECT_NE(nullptr, std::strstr(answer, c.answerPart)) << c.text << ": " << answer;
    EXPECT_EQ(c.button ? 1 : 0, scope.Count(QelCtlTest::Kind::Dialog)) << c.text;
    EXPECT_EQ(c.orders, StockOrders(hosts.store.get())) << c.text;
    if (&c == &kCases[0]) {
      EXPECT_EQ("600000", shown[0]);
      EXPECT_EQ("X", shown[1]);
      EXPECT_EQ("10.005", shown[2]);
      EXPECT_EQ("100", shown[3]);
      // Shown in the display code page.
      EXPECT_EQ(reinterpret_cast<const char*>(u8"買入委託"), QelToUtf8(shown[4], CP_BIG5));
      EXPECT_EQ(reinterpret_cast<const char*>(u8"上海"), QelToUtf8(shown[5], CP_BIG5));
    }
    if (&c == &kCases[2]) EXPECT_EQ("", shown[2]) << "a price of 0 is left to the user";
  }
  EXPECT_EQ(1, StockOrders(hosts.store.get(), "code='600000' AND market=37 AND direction=0 AND qty=100 AND price=100050"));
  EXPECT_EQ(1, StockOrders(hosts.store.get(), "code='510050' AND direction=1 AND qty=100"));
}

}  // namespace

// The multi-leg order box's road through the trading host to the simulator: two legs make two
// orders with their codes, sides, open or close, prices and quantities; with the second leg
// refused the messages say that leg 1 was sent (its order number) and leg 2 refused with the
// broker's reason, and no success is claimed.
TEST_F(HandOverTest, OrderBoxLegsReachTheSimulatorOneByOne) {
  ASSERT_TRUE(Login("login-pw"));
  auto plan = [](std::vector<JelkOptionOrder> legs) {
    QQOrderPlan p;
    p.result = QQOrderPlan::kReady;
    for (size_t i = 0; i < legs.size(); ++i) {
      QQPlannedOrder o;
      o.leg = static_cast<int>(i);
      o.entry = legs[i];
      o.code = legs[i].code;
      p.orders.push_back(o);
    }
    return p;
  };
  auto messages = CQQOrderBox::SendStockOrders(
      g_ModuleEntry.pJelk_DoBrannokGN, plan({Leg("10009001", 0, 0, 1.0f, 1), Leg("10009002", 0, 0, 0.5f, 2)}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind("下单成功!", 0), 0u) << messages[0].text;
  struct Want {
    const char* code;
    float price;
    int32_t qty;
  } wants[] = {{"10009001", 1.0f, 1}, {"10009002", 0.5f, 2}};
  std::vector<JelkOrderRecord> today(kMaxTodayOrders);
  for (const Want& w : wants) {
    int count = 0;
    const StockInfo s = Option(w.code);
    ASSERT_TRUE(QueryTodayOrders(1, &s, &count, today.data()));
    ASSERT_EQ(count, 1) << w.code;
    EXPECT_EQ(At<int16_t>(&today[0], 110), 0) << w.code;     // buy
    EXPECT_EQ(At<int16_t>(&today[0], 120), 1) << w.code;     // open
    EXPECT_FLOAT_EQ(At<float>(&today[0], 124), w.price) << w.code;
    EXPECT_EQ(At<int32_t>(&today[0], 136), w.qty) << w.code;
  }

  messages = CQQOrderBox::SendStockOrders(
      g_ModuleEntry.pJelk_DoBrannokGN, plan({Leg("10009001", 0, 0, 1.0f, 1), Leg("99999999", 0, 0, 1.0f, 1),
                                             Leg("10009002", 0, 0, 0.5f, 1)}));
  ASSERT_EQ(messages.size(), 1u);
  const std::string& m = messages[0].text;
  EXPECT_EQ(m.find("下单成功"), std::string::npos) << m;
  EXPECT_NE(m.find("已委托：\r\n第1腿(10009001) 委托号"), std::string::npos) << m;
  EXPECT_NE(m.find("第2腿(99999999)被拒绝：合约不存在"), std::string::npos) << m;
  EXPECT_NE(m.find("其余各腿未发送"), std::string::npos) << m;
  int count = 0;
  const StockInfo put = Option("10009002");
  ASSERT_TRUE(QueryTodayOrders(1, &put, &count, today.data()));
  EXPECT_EQ(count, 1);   // the third leg was not sent
}

// The extended trading notices: a Hong Kong security outside market 71, the edition's display on,
// no Hong Kong real-time right and no trading login.
TEST_F(HandOverTest, ExtendedTradeShownOnlyWithoutRightOrLogin) {
  const int display = g_bExtTradeDisplay;
  const std::string letters = g_szRightLetters;
  auto hk = [](int type, int market) {
    StockInfo s{};
    s.nType = static_cast<short>(type);
    s.nMarket = static_cast<short>(market);
    std::snprintf(s.Code, sizeof s.Code, "%s", "00700");
    return s;
  };
  struct Case {
    int type, market, display, right;
    const char* letters;
    BOOL shown;
    BYTE extGrant = 0;   // the extended host's real-time flag
  } cases[] = {{2, 31, 1, 0, "", TRUE},   {2, 71, 1, 0, "", FALSE}, {13, 74, 1, 0, "", FALSE},
               {2, 31, 0, 0, "", FALSE},  {2, 31, 1, 1, "", FALSE}, {2, 31, 1, 0, "AH", FALSE},
               {2, 31, 1, 0, "", FALSE, 1}};
  for (const Case& c : cases) {
    g_bExtTradeDisplay = c.display;
    g_UserRight.bHKRight = c.right;
    g_byDsHKGrant = c.extGrant;
    std::snprintf(g_szRightLetters, sizeof g_szRightLetters, "%s", c.letters);
    const StockInfo s = hk(c.type, c.market);
    EXPECT_EQ(c.shown, CanShowExtTrade(&s)) << c.type << " " << c.market << " " << c.letters;
  }
  EXPECT_FALSE(CanShowExtTrade(nullptr));
  g_byDsHKGrant = 0;
  g_UserRight.bHKRight = 0;
  g_szRightLetters[0] = 0;
  g_bExtTradeDisplay = 1;
  ASSERT_TRUE(Login("login-pw"));
  const StockInfo s = hk(2, 31);
  EXPECT_FALSE(CanShowExtTrade(&s));   // logged in to trading
  g_bExtTradeDisplay = display;
  std::snprintf(g_szRightLetters, sizeof g_szRightLetters, "%s", letters.c_str());
}

// The trade features after a trade login: the edition's values without a product list; with
// one, products 120 and 121 (which this edition never grants) and a clear account flag.
TEST(TradeFeatureFlags, TheEditionWithoutAProductListTheProductsWithOne) {
  const ModuleEntryPointers savedEntry = g_ModuleEntry;
  const TradeFeatureEdition savedEdition = g_TradeFeatureEdition;
  const std::vector<ProductEntry> savedProducts = g_ProductList;
  static int32_t accountFlag = 0;
  g_ModuleEntry = ModuleEntryPointers{};
  g_ModuleEntry.pJelk_DoBrannokGN = [](int fn, const void*, int, void* out, int* len, int) -> int {
    if (fn != kJelkFnAccountFlag || *len < 8) return 0;
    const int32_t answer[2] = {accountFlag, 0};
    std::memcpy(out, answer, sizeof answer);
    *len = sizeof answer;
    return 1;
  };
  const struct {
    TradeFeatureEdition edition;
    bool products;
    int32_t accountFlag;
    BOOL marks, account;
  } cases[] = {
      {{FALSE, TRUE, TRUE}, false, 0, TRUE, TRUE},
      {{FALSE, TRUE, FALSE}, false, 0, TRUE, FALSE},
      {{FALSE, FALSE, TRUE}, false, 0, FALSE, FALSE},   // the second needs the first value too
      {{TRUE, TRUE, TRUE}, false, 0, FALSE, FALSE},     // the edition turns both off
      {{FALSE, TRUE, TRUE}, false, 5, TRUE, TRUE},      // the account flag counts only with products
      {{FALSE, TRUE, TRUE}, true, 0, FALSE, FALSE},     // product 120 is not granted here
      {{FALSE, TRUE, TRUE}, true, 5, FALSE, FALSE},
  };
  for (const auto& c : cases) {
    g_TradeFeatureEdition = c.edition;
    accountFlag = c.accountFlag;
    g_ProductList.clear();
    if (c.products) {
      ProductEntry p{};
      p.id = 120;
      p.enabled = 1;
      g_ProductList.push_back(p);
      p.id = 121;
      g_ProductList.push_back(p);
    }
    g_bChartTradeMarks = g_bChartTradeAccountText = !c.marks;
    SetTradeFeatureFlags();
    EXPECT_EQ(c.marks, g_bChartTradeMarks) << c.edition.bothOff << c.edition.first << c.edition.second << c.products;
    EXPECT_EQ(c.account, g_bChartTradeAccountText) << c.edition.bothOff << c.edition.first << c.edition.second;
  }
  g_ProductList = savedProducts;
  g_TradeFeatureEdition = savedEdition;
  g_ModuleEntry = savedEntry;
}
