// The login's outside modules against the project's quote host: the trading host's account login
// (Jelk.dll through the module host) and the user-communication module's verification with the
// user's rights letters.
#include <cstring>

#include "app/appflags.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "login/accountkinds.h"
#include "login/logincontroller.h"
#include "login/tradelogin.h"
#include "login/usercomm.h"
#include "login/userrights.h"
#include "platform/net/tcp.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "tests/comm/commtest.h"
#include "tests/login/loginfixture.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"

namespace {

class Modules : public LoginFilesTest {
 protected:
  void SetUp() override {
    LoginFilesTest::SetUp();
    ASSERT_TRUE(m_users.SetParams("qelw-test", wire::kMinLoginIterations));
    ASSERT_TRUE(m_users.SetUser("T1001", "tradepw"));
    ASSERT_TRUE(m_users.SetUser("vip", "vippw"));
    ASSERT_TRUE(m_users.SetRights("vip", "CS"));
    m_config.users = &m_users;
    m_host = std::make_unique<CQuoteHost>(m_config);
    std::string error;
    ASSERT_TRUE(m_host->Start("127.0.0.1", 0, &error)) << error;
    g_LoginCfg.nLogoTimeOut = 3;
  }
  void TearDown() override {
    FreeUserComm();
    FreeTcDll();
    m_host->Stop();
    g_HostLists[kListHq] = HostList();
    LoginFilesTest::TearDown();
  }
  void Hosts(std::initializer_list<int> ports) { SetLoopbackQuoteHosts(ports); }
  static TradeLoginRecord Record(const char* account, const char* password) {
    TradeLoginRecord r = MakeTradeLoginRecord();
    r.nKind = 8;
    SetRecordText(r.szAccount, sizeof r.szAccount, account);
    SetRecordText(r.szPassword, sizeof r.szPassword, password);
    return r;
  }

  CUserStore m_users;
  QuoteHostConfig m_config;
  std::unique_ptr<CQuoteHost> m_host;
};

TEST_F(Modules, TradingHostLogsTheAccountInWithTheTradeCentre) {
  Write(Prog("Connect.cfg"), "[HQHOST]\r\nHostNum=1\r\nIPAddress01=127.0.0.1\r\nPort01=" +
                                 std::to_string(m_host->Port()) + "\r\n");
  SetModuleHostDirs(QEL_PROGRAM_DIR, g_UserDir);
  ASSERT_TRUE(LoadTcDll());
  ASSERT_TRUE(InitTcDll("qel", g_ProgramDir, g_UserDir, g_ConnectCfg, "Quorvel.dll"));
  ASSERT_NE(nullptr, g_ModuleEntry.pJelk_Login2);
  EXPECT_FALSE(IsJyLogin());

  TradeLoginRecord wrong = Record("T1001", "nope");
  EXPECT_EQ(0, HandTradeLogin(&wrong, 1, 0));
  EXPECT_EQ("用户名或密码错误", GetTradeLoginRefusal());
  EXPECT_FALSE(IsJyLogin());

  TradeLoginRecord right = Record("T1001", "tradepw");
  EXPECT_EQ(1, HandTradeLogin(&right, 1, 0));
  EXPECT_TRUE(IsJyLogin());
  EXPECT_EQ("T1001", GetTradeUserText());
  EXPECT_EQ("", GetTradeLoginRefusal());

  // Bound accounts: every one must pass.
  TradeLoginRecord two[2] = {Record("T1001", "tradepw"), Record("ghost", "x")};
  EXPECT_EQ(0, HandTradeLogin(two, 2, 2));

  // The records are enciphered with the login-info key of Connect.cfg: a host told another key
  // reads nothing it can verify.
  Write(Prog("Connect.cfg"), "[Other]\r\nLoginInfoKey=another-key-0001\r\n[HQHOST]\r\nHostNum=1\r\n"
                             "IPAddress01=127.0.0.1\r\nPort01=" + std::to_string(m_host->Port()) + "\r\n");
  QelFlushProfileCache();
  FreeTcDll();
  ASSERT_TRUE(LoadTcDll());
  ASSERT_TRUE(InitTcDll("qel", g_ProgramDir, g_UserDir, g_ConnectCfg, "Quorvel.dll"));
  EXPECT_EQ(1, HandTradeLogin(&right, 1, 0));   // both sides read the same setting
}

TEST_F(Modules, UserCommunicationVerifiesTheUserAndHandsOverItsRights) {
  Hosts({m_host->Port()});
  ASSERT_TRUE(CreateUserComm());
  int result = -1;
  char rights[64] = {};
  ASSERT_TRUE(g_pUserComm->VerifyUser("vip", "vippw", "5.891", &result, rights, sizeof rights, 0, 1));
  EXPECT_EQ(1, result);
  EXPECT_STREQ("CS", rights);
  EXPECT_STREQ("CS", g_szRightLetters);
  ASSERT_EQ(1, ParseRightLetters());
  EXPECT_EQ(1, g_UserRight.bL2RightA);
  EXPECT_EQ(1, g_UserRight.bL2RightB);
  EXPECT_EQ(1, g_UserRight.bRightS);

  ASSERT_TRUE(g_pUserComm->VerifyUser("vip", "bad", "5.891", &result, rights, sizeof rights, 0, 1));
  EXPECT_EQ(0, result);
  EXPECT_STREQ("用户名或密码错误", g_pUserComm->GetLastErrorText());
  EXPECT_STREQ("", rights);

  int err = 0;
  SOCKET s = QelListenTcp("127.0.0.1", 0, 1, &err);
  int dead = QelSocketPort(s);
  closesocket(s);
  Hosts({dead});
  EXPECT_FALSE(g_pUserComm->VerifyUser("vip", "vippw", "5.891", &result, rights, sizeof rights, 0, 1));
  EXPECT_STREQ("连接用户主站失败", g_pUserComm->GetLastErrorText());
}

// The login road's user check in the advanced-quote login mode goes through the module.
class RecordingHost : public CLoginHost {
 public:
  std::vector<std::string> status, boxes;
  void SetStatusText(const char* t) override { status.emplace_back(t); }
  int ShowMessage(const char* t, UINT) override {
    boxes.emplace_back(t);
    return IDOK;
  }
  void StartTimer(UINT, UINT) override {}
  void StopTimer(UINT) override {}
  void EnableLoginInputs(BOOL) override {}
  void FocusOk() override {}
  void RequestLoginAgain() override {}
  void RefreshHostChoice() override {}
  void LoginSucceeded() override {}
  void LoginCancelled() override {}
  void GetLoginUser(CString& u, CString& p) override {
    u = "";
    p = "";
  }
};

TEST_F(Modules, AdvancedQuoteUserCheckOfTheLoginRoad) {
  Hosts({m_host->Port()});
  ASSERT_TRUE(CreateUserComm());
  g_bLevel2 = 1;
  g_bL2LoginMode = 1;
  RecordingHost host;
  CLoginController ctl(&host, TRUE);
  ctl.m_nL2Type = 1;
  ctl.m_strL2User = "vip";
  ctl.m_strL2Pass = "vippw";
  EXPECT_EQ(1, ctl.VerifyLoginUser());
  EXPECT_EQ("开始进行用户验证...", host.status.back());
  EXPECT_EQ(1, ParseRightLetters());
  EXPECT_EQ(1, g_UserRight.bL2RightA);

  ctl.m_strL2Pass = "wrong";
  EXPECT_EQ(0, ctl.VerifyLoginUser());
  EXPECT_EQ("[金融终端帐号]用户名或密码错误", host.status.back());
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_EQ(0u, host.boxes.back().find("[金融终端帐号]用户名或密码错误\r\n\r\n请确保"));

  ctl.m_strL2User = "";
  EXPECT_EQ(0, ctl.VerifyLoginUser());
  EXPECT_EQ("Qel金融终端的用户名不能为空!", host.status.back());
  // The trade account as the advanced-quote account needs its registration (and proof) too.
  ctl.m_nL2Type = 0;
  std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", "T1001");
  EXPECT_EQ(0, ctl.VerifyLoginUser());
  EXPECT_EQ(0u, host.boxes.back().find("当前资金帐号尚未在Qel用户库中注册"));
  g_bLevel2 = 0;
  g_bL2LoginMode = 0;
}

}  // namespace
