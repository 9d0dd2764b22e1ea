// The futures plug-in Ebraxon.dll against a simulator in this process: its login with its own
// futures account, the margin of one contract by the exchange formula and the funds (function
// 12), and the quote panel's two-leg order (function 11) placed leg by leg, with a refused
// second leg told apart from the first one sent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "extlibs/ebraxon/ebraxonblock.h"
#include "options/contracts/ctpcalls.h"
#include "panels/hqunit.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/ctl/ctlconst.h"
#include "platform/sys/codepage.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "tests/addin_sim/simhosts.h"

namespace {

using LoginFn = int (*)(int, const void*, int, void*, int*, int);
using InitFn = int (*)(const char*, const char*, int, const void*);
using StatusFn = int (*)(int, int, int);

class FuturesPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts.scriptQuotes = true;
    hosts.clock = [] { return std::time_t(1704450600); };
    hosts.Start("futuresplugin");
    ASSERT_TRUE(hosts.store->AddFuturesAccount("F0001", "期货甲", "login-pw", "trade-pw", 100000 * kUnit));
    ASSERT_TRUE(hosts.store->AddFuturesContract({"a2301", "豆一2301", 29, 10, 800}));
    ASSERT_TRUE(hosts.store->AddFuturesContract({"m2301", "豆粕2301", 29, 10, 800}));
    hosts.scripted->SetFull("a2301", 4100, 4099, 4100, 4090);
    hosts.scripted->SetFull("m2301", 3000, 3000, 3001, 3010);
    std::filesystem::create_directories(hosts.root / "QHPlugins");
    std::ofstream(hosts.root / "QHPlugins" / "Ebraxon.ini")
        << "[BROKER]\nIPAddress01=127.0.0.1\nPort01=" << hosts.BrokerPort() << "\n";
    module = LoadLibraryA(EBRAXON_PATH);
    ASSERT_NE(module, nullptr) << QelLastModuleError();
    auto init = reinterpret_cast<InitFn>(GetProcAddress(module, "Ebraxon_Init"));
    login = reinterpret_cast<LoginFn>(GetProcAddress(module, "CTP_MainProcessLogin"));
    status = reinterpret_cast<StatusFn>(GetProcAddress(module, "CTP_GetJyStatus"));
    fn = reinterpret_cast<CtpBrannokGNFn>(GetProcAddress(module, "CTP_BrannokGN"));
    ASSERT_TRUE(init && login && status && fn);
    ASSERT_EQ(init((hosts.root.string() + "/").c_str(), "", 0, nullptr), 1);
  }
  void TearDown() override {
    if (module) {
      if (auto exit = reinterpret_cast<void (*)()>(GetProcAddress(module, "Ebraxon_Exit"))) exit();
      FreeLibrary(module);
    }
    hosts.Stop();
  }
  // The login block's call: 1, broker 0, account, password; the answer's text.
  int Login(const char* account, const char* password, std::string* text) {
    unsigned char block[158] = {};
    block[0] = 1;
    std::snprintf(reinterpret_cast<char*>(block + 8), 50, "%s", account);
    std::snprintf(reinterpret_cast<char*>(block + 58), 50, "%s", password);
    char answer[1024] = {};
    int len = sizeof answer;
    const int r = login(2, block, sizeof block, answer, &len, 0);
    *text = answer;
    return r;
  }
  long long Position(const char* code, int side) {
    long long qty = 0;
    hosts.store->Exec("SELECT qty FROM futures_positions WHERE contract=? AND side=CAST(? AS INTEGER)",
                      {code, std::to_string(side)},
                      [&](const std::vector<std::string>& r) { qty = std::atoll(r[0].c_str()); });
    return qty;
  }

  SimHosts hosts;
  HMODULE module = nullptr;
  LoginFn login = nullptr;
  StatusFn status = nullptr;
  CtpBrannokGNFn fn = nullptr;
};

// A market-61 combination: buy a2301 x2, sell m2301 x3 (the second leg's code as given).
VarietyEntry Spread(const char* second) {
  VarietyEntry e{};
  std::snprintf(e.Name, sizeof e.Name, "SP a2301&%s", second);
  e.nValue73 = 29;
  std::snprintf(e.Text75, sizeof e.Text75, "a2301");
  e.byValue84 = 1;
  e.nValue85 = 2;
  e.nValue87 = 29;
  std::snprintf(e.Text89, sizeof e.Text89, "%s", second);
  e.byValue98 = 2;
  e.nValue99 = 3;
  return e;
}

CurrQuote SpreadBook() {
  CurrQuote q{};
  q.fSellPrice[1] = 4101;   // leg 1 buys at level 2's ask: above a2301's ask 4100
  q.fBuyPrice[2] = 2999;    // leg 2 sells at level 3's bid: below m2301's bid 3000
  return q;
}

TEST_F(FuturesPluginTest, LogsInWithAFuturesAccountOnly) {
  std::string text;
  EXPECT_EQ(status(0, 0, 0), 0);
  EXPECT_EQ(Login("F0001", "wrong", &text), 0);
  EXPECT_EQ(text.rfind("0|", 0), 0u) << text;
  EXPECT_EQ(Login("880001", "login-pw", &text), 0);   // the option account
  EXPECT_EQ(text, "0|该账号不是期货账户");
  EXPECT_EQ(status(0, 0, 0), 0);
  // Without a login nothing is asked of the broker.
  double available = -1, floating = -1;
  EXPECT_FALSE(QueryCtpFunds(fn, &available, &floating));
  ASSERT_EQ(Login("F0001", "login-pw", &text), 1) << text;
  EXPECT_EQ(status(0, 0, 0), 1);
  ASSERT_TRUE(QueryCtpFunds(fn, &available, &floating));
  EXPECT_DOUBLE_EQ(available, 100000);
  EXPECT_DOUBLE_EQ(floating, 0);
  // A refused second login leaves the first one as it was.
  EXPECT_EQ(Login("880001", "login-pw", &text), 0);
  EXPECT_EQ(status(0, 0, 0), 1);
  EXPECT_TRUE(QueryCtpFunds(fn, &available, &floating));
}

// The status dialog's connection text: the broker of the open link, nothing once it is closed.
TEST_F(FuturesPluginTest, TheLinkNamesTheBrokerWhileLoggedIn) {
  using LinkFn = int (*)(char*, int, int*);
  auto link = reinterpret_cast<LinkFn>(GetProcAddress(module, "CTP_GetJyLink"));
  ASSERT_NE(link, nullptr);
  char host[64] = "x";
  int port = -1;
  EXPECT_EQ(link(host, sizeof host, &port), 0);
  EXPECT_STREQ(host, "");
  EXPECT_EQ(port, 0);
  std::string text;
  ASSERT_EQ(Login("F0001", "login-pw", &text), 1) << text;
  EXPECT_EQ(link(host, sizeof host, &port), 1);
  EXPECT_STREQ(host, "127.0.0.1");
  EXPECT_EQ(port, hosts.BrokerPort());
  char small[4] = {};
  EXPECT_EQ(link(small, sizeof small, nullptr), 1);
  EXPECT_STREQ(small, "127") << "cut to the buffer";
  reinterpret_cast<void (*)()>(GetProcAddress(module, "Ebraxon_Exit"))();
  EXPECT_EQ(link(host, sizeof host, &port), 0);
  EXPECT_EQ(port, 0);
}

// The brokers of Ebraxon.ini as function 0 lists them; a login goes to the broker its block
// numbers, whatever the flag at 0; the account and its name come back from CTP_GetJyInfo.
TEST_F(FuturesPluginTest, ListsItsBrokersAndLogsInAtTheNumberedOne) {
  std::ofstream(hosts.root / "QHPlugins" / "Ebraxon.ini")
      << "[BROKER]\nBrokerNum=3\nBrokerID01=7\nBrokerName01=" << "甲期货" << "\nIPAddress01=127.0.0.1\nPort01=1\n"
      << "BrokerID02=9\nIPAddress02=127.0.0.1\nPort02=" << hosts.BrokerPort() << "\n"
      << "BrokerID03=11\n";   // no address: left out
  QelFlushProfileCache();
  int len = 0;
  EXPECT_EQ(2, login(0, nullptr, 0, nullptr, &len, 0));   // the count alone
  EXPECT_EQ(0, len);
  unsigned char list[ebraxon::kBrokerEntrySize * 2 + 10] = {};
  len = ebraxon::kBrokerEntrySize + 10;   // room for one
  EXPECT_EQ(2, login(0, nullptr, 0, list, &len, 0));
  EXPECT_EQ(ebraxon::kBrokerEntrySize, len);
  EXPECT_EQ(0, list[ebraxon::kBrokerEntrySize]);
  len = sizeof list;
  ASSERT_EQ(2, login(0, nullptr, 0, list, &len, 0));
  EXPECT_EQ(2 * ebraxon::kBrokerEntrySize, len);
  int32_t first = 0, second = 0;
  std::memcpy(&first, list, 4);
  std::memcpy(&second, list + ebraxon::kBrokerEntrySize, 4);
  EXPECT_EQ(7, first);
  EXPECT_EQ(9, second);
  EXPECT_STREQ("甲期货", reinterpret_cast<const char*>(list + 4));
  EXPECT_STREQ("期货公司2", reinterpret_cast<const char*>(list + ebraxon::kBrokerEntrySize + 4));
  len = 0;
  EXPECT_EQ(0, login(3, nullptr, 0, nullptr, &len, 0));   // no second list

  auto loginAt = [&](int32_t flag, int32_t broker, std::string* text) {
    unsigned char block[158] = {};
    std::memcpy(block, &flag, 4);
    std::memcpy(block + 4, &broker, 4);
    std::snprintf(reinterpret_cast<char*>(block + 8), 50, "%s", "F0001");
    std::snprintf(reinterpret_cast<char*>(block + 58), 50, "%s", "login-pw");
    char answer[1024] = {};
    int n = sizeof answer;
    const int r = login(2, block, sizeof block, answer, &n, 0);
    *text = answer;
    return r;
  };
  using InfoFn = void (*)(int, int, int, char*, char*);
  auto info = reinterpret_cast<InfoFn>(GetProcAddress(module, "CTP_GetJyInfo"));
  ASSERT_NE(nullptr, info);
  char account[ebraxon::kInfoAccountSize] = "x", name[ebraxon::kInfoNameSize] = "x";
  info(0, 0, 0, account, name);
  EXPECT_STREQ("", account);
  std::string text;
  EXPECT_EQ(0, loginAt(1, 8, &text));
  EXPECT_EQ("0|未找到所选的期货公司", text);
  EXPECT_EQ(0, loginAt(1, 7, &text));   // nothing listens there
  EXPECT_EQ(0u, text.rfind("0|", 0)) << text;
  EXPECT_EQ(status(0, 0, 0), 0);
  ASSERT_EQ(1, loginAt(0, 9, &text)) << text;   // the classic window's flag is 0 or 1
  EXPECT_EQ(status(0, 0, 0), 1);
  info(0, 0, 0, account, name);
  EXPECT_STREQ("F0001", account);
  EXPECT_STREQ("期货甲", name);
}

// Function 1, the settings page: it shows the first broker's address and keeps a new one with
// OK; a port out of range, a non-number or an empty address is refused and nothing is written.
TEST_F(FuturesPluginTest, SettingsPageKeepsAValidBrokerAddressOnly) {
  struct Case {
    const char* host;
    const char* port;
    int button, want;
  } cases[] = {{"10.0.0.6", "70000", IDOK, 0}, {"10.0.0.6", "77a", IDOK, 0}, {"", "7732", IDOK, 0},
               {"10.0.0.6", "7732", IDCANCEL, 0}, {"10.0.0.5", "7731", IDOK, 1}};
  std::string shownHost, shownPort;
  int boxes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + ":" + c.port);
    QelCtlTest::Scope scope;
    scope.AnswerDialogCaption(u8"期權交易設置", [&](CWnd* d) {
      char t[64] = {};
      d->GetDlgItemText(1002, t, sizeof t);
      shownHost = t;
      d->GetDlgItemText(1003, t, sizeof t);
      shownPort = t;
      d->SetDlgItemText(1002, c.host);
      d->SetDlgItemText(1003, c.port);
      QelCtlTest::Press(d, c.button);
    });
    int len = 0;
    EXPECT_EQ(c.want, login(1, nullptr, 0, nullptr, &len, 0));
    for (const auto& s : scope.Log()) boxes += s.kind == QelCtlTest::Kind::MessageBox;
    EXPECT_EQ("127.0.0.1", shownHost);   // nothing written before the last case
    EXPECT_EQ(std::to_string(hosts.BrokerPort()), shownPort);
  }
  EXPECT_EQ(3, boxes);
  QelFlushProfileCache();
  const std::string ini = (hosts.root / "QHPlugins" / "Ebraxon.ini").string();
  char host[64] = {};
  GetPrivateProfileStringA("BROKER", "IPAddress01", "", host, sizeof host, ini.c_str());
  EXPECT_STREQ("10.0.0.5", host);
  EXPECT_EQ(7731u, GetPrivateProfileIntA("BROKER", "Port01", 0, ini.c_str()));
}

TEST_F(FuturesPluginTest, MarginOfAnOptionContractIsTheExchangeFormula) {
  std::string text;
  ASSERT_EQ(Login("F0001", "login-pw", &text), 1) << text;
  // The demo's 510050 option 10009001 (market 8, asked by its code): its terms from the list.
  double strike = 0, unit = 0;
  int type = -1;
  hosts.store->Exec("SELECT strike, unit, type FROM contracts WHERE code='10009001'", {},
                    [&](const std::vector<std::string>& r) {
                      strike = std::atof(r[0].c_str()) / kUnit;
                      unit = std::atof(r[1].c_str());
                      type = std::atoi(r[2].c_str());
                    });
  ASSERT_EQ(type, 0);   // a call
  const double s = 2.75, f = 0.061;
  hosts.scripted->SetFull("510050", 2.76, 2.75, 2.77, s);
  hosts.scripted->SetFull("10009001", 0.062, 0.061, 0.063, f);
  // A call on a fund: F + max(12% S - out of the money, 7% S), for the contract's units.
  const double expected = (f + std::max(0.12 * s - std::max(strike - s, 0.0), 0.07 * s)) * unit;
  StockInfo contract{};
  std::snprintf(contract.Code, sizeof contract.Code, "10009001");
  contract.nMarket = 8;
  double margin = 0;
  ASSERT_TRUE(QueryCtpMargin(fn, &contract, &margin));
  EXPECT_NEAR(margin, expected, 0.00005);
  std::snprintf(contract.Code, sizeof contract.Code, "10009999");
  EXPECT_FALSE(QueryCtpMargin(fn, &contract, &margin));
}

TEST_F(FuturesPluginTest, TheQuotePanelsTwoLegOrderPlacesEachLeg) {
  std::string text;
  ASSERT_EQ(Login("F0001", "login-pw", &text), 1) << text;
  const auto order = BuildSpreadOrder(Spread("m2301"), SpreadBook(), true);
  ASSERT_TRUE(SendCtpMultiLegOrder(fn, order.data(), &text)) << text;
  EXPECT_NE(text.find("第1腿a2301已委托"), std::string::npos) << text;
  EXPECT_NE(text.find("第2腿m2301已委托"), std::string::npos) << text;
  // Filled against the quotes: a2301 long 2 at the ask, m2301 short 3 at the bid.
  EXPECT_EQ(Position("a2301", 0), 2);
  EXPECT_EQ(Position("m2301", 1), 3);
  double available = 0, floating = 0;
  ASSERT_TRUE(QueryCtpFunds(fn, &available, &floating));
  // Margins 4090 x 10 x 8% x 2 and 3010 x 10 x 8% x 3.
  EXPECT_NEAR(available, 100000 - 6544 - 7224, 1e-6);
  // Last 4100 against cost 4100, last 3000 against the short's 3000.
  EXPECT_NEAR(floating, 0, 1e-6);

  // The closing order reverses both legs.
  const auto close = BuildSpreadOrder(Spread("m2301"), [] {
    CurrQuote q{};
    q.fBuyPrice[1] = 4099;
    q.fSellPrice[2] = 3001;
    return q;
  }(), false);
  ASSERT_TRUE(SendCtpMultiLegOrder(fn, close.data(), &text)) << text;
  EXPECT_EQ(Position("a2301", 0), 0);
  EXPECT_EQ(Position("m2301", 1), 0);
}

TEST_F(FuturesPluginTest, ARefusedSecondLegIsToldAfterTheFirstSent) {
  std::string text;
  ASSERT_EQ(Login("F0001", "login-pw", &text), 1) << text;
  const auto order = BuildSpreadOrder(Spread("c2301"), SpreadBook(), true);
  EXPECT_FALSE(SendCtpMultiLegOrder(fn, order.data(), &text));
  EXPECT_NE(text.find("第1腿a2301已委托(委托号"), std::string::npos) << text;
  EXPECT_NE(text.find("第2腿c2301被拒绝：合约不存在"), std::string::npos) << text;
  EXPECT_EQ(Position("a2301", 0), 2);

  // A block whose leg is malformed sends nothing at all.
  auto bad = BuildSpreadOrder(Spread("m2301"), SpreadBook(), true);
  bad[158 + 44] = 0;   // leg 2's quantity 0
  EXPECT_FALSE(SendCtpMultiLegOrder(fn, bad.data(), &text));
  EXPECT_EQ(text, "委托无效：第2腿委托数量错误");
  EXPECT_EQ(Position("a2301", 0), 2);
  EXPECT_EQ(Position("m2301", 1), 0);
}

// The answer's texts are cut at whole GB characters (two bytes, or four for the long forms).
TEST(FuturesPluginAnswer, TextsAreCutAtWholeCharacters) {
  struct Case {
    std::string text;
    size_t max, kept;
  } cases[] = {
      {"ab", 5, 2}, {"a\xb1\xbb", 2, 1}, {"a\xb1\xbb", 3, 3}, {"\x81\x30\x81\x30z", 3, 0},
      {"\x81\x30\x81\x30z", 4, 4}, {"\xb1", 4, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ebraxon::WholeCharsWithin(c.text, c.max), c.kept) << c.max;
  // A refusal of 100 double-byte characters keeps 87 of them and the terminator in 175 bytes.
  std::string reason;
  for (int i = 0; i < 100; ++i) reason += "拒";
  unsigned char answer[240];
  std::memset(answer, 0xee, sizeof answer);
  int len = 0;
  ebraxon::WriteOrderAnswer(answer, &len, false, "", reason);
  EXPECT_EQ(len, 240);
  EXPECT_EQ(answer[0], 0);
  EXPECT_EQ(CtpAnswerText(answer, len), reason.substr(0, 174));
}

// The order panel a quote panel embeds: it takes the contract and a book row's price, and each
// of its buttons places one leg after the user confirms (a declined box sends nothing); a bad
// quantity or no login is told in the panel and nothing is sent.
TEST_F(FuturesPluginTest, TheOrderPanelPlacesOneLegAfterTheConfirmation) {
  using CreateFn = HWND (*)(HWND, int, void (*)(void*), void*);
  using SetFn = void (*)(HWND, const StockInfo*, int, int);
  using RowFn = void (*)(HWND, int, int, float);
  using DestroyFn = void (*)(HWND);
  auto create = reinterpret_cast<CreateFn>(GetProcAddress(module, "CTP_CreateOrderPanel"));
  auto set = reinterpret_cast<SetFn>(GetProcAddress(module, "CTP_OrderPanelSetSecurity"));
  auto row = reinterpret_cast<RowFn>(GetProcAddress(module, "CTP_OrderPanelTakeRow"));
  auto destroy = reinterpret_cast<DestroyFn>(GetProcAddress(module, "CTP_DestroyOrderPanel"));
  ASSERT_TRUE(create && set && row && destroy);
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "view", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 400), nullptr, 0));
  EXPECT_EQ(nullptr, create(nullptr, 0, nullptr, nullptr));
  int worked = 0;
  const HWND panel = create(view.GetSafeHwnd(), 0, [](void* n) { ++*static_cast<int*>(n); }, &worked);
  ASSERT_NE(nullptr, panel);
  EXPECT_FALSE(::IsWindowVisible(panel));   // hidden until the quote panel places it
  StockInfo a{};
  std::snprintf(a.Code, sizeof a.Code, "a2301");
  a.nMarket = 29;
  a.nDecimals = 1;
  set(panel, &a, 0, 0);
  auto text = [&](int id) {
    char t[256] = {};
    ::GetDlgItemText(panel, id, t, sizeof t);
    return std::string(t);
  };
  row(panel, 0, 0, 4100.0f);
  EXPECT_EQ("4100.0", text(1403));
  row(panel, 1, 5, 1.0f);                   // no such row: kept
  EXPECT_EQ("4100.0", text(1403));
  auto press = [&](int id) { ::SendMessage(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
  ::SetDlgItemText(panel, 1405, "2");
  press(1411);                              // not logged in
  EXPECT_EQ(QelGbToDisplay("期货账户未登录"), text(1406));
  EXPECT_EQ(1, worked);
  std::string login;
  ASSERT_EQ(Login("F0001", "login-pw", &login), 1) << login;
  {
    QelCtlTest::Scope scope;
    scope.AnswerNextBox(IDNO);
    press(1411);
    ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
    EXPECT_NE(std::string::npos, scope.Log()[0].text.find("a2301")) << scope.Log()[0].text;
    ::SetDlgItemText(panel, 1405, "0");
    press(1411);                            // no box for a bad quantity
    EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
    EXPECT_EQ(QelGbToDisplay("请输入正确的委托数量"), text(1406));
  }
  EXPECT_EQ(Position("a2301", 0), 0);
  ::SetDlgItemText(panel, 1405, "2");
  {
    QelCtlTest::Scope scope;
    scope.AnswerNextBox(IDYES);
    press(1411);                            // buy to open 2 at 4100
  }
  EXPECT_NE(std::string::npos, text(1406).find(QelGbToDisplay("已委托"))) << text(1406);
  EXPECT_EQ(Position("a2301", 0), 2);
  EXPECT_EQ(4, worked);
  destroy(panel);
  EXPECT_FALSE(::IsWindow(panel));
  view.DestroyWindow();
}

}  // namespace
