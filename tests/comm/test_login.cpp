// The whole login sequence against the project's quote host over the loopback: code tables, base
// data and ex-rights written and read back by the store; file steps in chunks with their MD5; the
// 100-security check; the host walk with ReConnectNum; time-outs; refused logins and a host that
// is not one.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/appdirs.h"
#include "app/settings/globalobjects.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/startupfetch.h"
#include "comm/wire/wirecodes.h"
#include "datastore/basedata/basedatarecs.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/net/tcp.h"
#include "platform/sys/files.h"
#include "platform/wnd/msgbox.h"
#include "quotehost/hoststats.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"
#include "tests/comm/logindriver.h"
#include "tests/comm/relay.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSpecFileSize = 70000;

std::vector<BYTE> SpecFile() {
  std::vector<BYTE> b(kSpecFileSize);
  for (size_t i = 0; i < b.size(); ++i) b[i] = (BYTE)((i * 131 + i / 977) & 0xFF);
  return b;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("login", {"K0002/hq_cache"});
    ASSERT_FALSE(m_root.empty());
    SetTestFolders(m_root, kTestConnectCfg);
    UseSpecNet = 0;
    g_bDataReqTimedOut = 0;
    ServerDate = 0;
    QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });

    m_market = m_root + "/market";
    std::string error;
    ASSERT_TRUE(BuildDemoMarket(m_market, &error)) << error;
    std::ofstream(m_market + "/files/infoharbor_spec.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(SpecFile().data()), (std::streamsize)kSpecFileSize);
    ASSERT_TRUE(m_users.SetParams("qelw-test", wire::kMinLoginIterations));
    ASSERT_TRUE(m_users.SetUser("alice", "s3cret"));
  }
  void TearDown() override {
    m_driver.reset();
    if (m_host) m_host->Stop();
    FreeDataMgr();
    g_HostLists[kListHq] = HostList();
    QelSetMessageBoxHook(nullptr);
    fs::remove_all(m_root);
  }
  void StartHost() {
    std::string error;
    ASSERT_TRUE(m_folder.Load(m_market, &error)) << error;
    m_config.users = &m_users;
    m_config.market = &m_folder;
    m_config.stats = &m_stats;
    m_host = std::make_unique<CQuoteHost>(m_config);
    ASSERT_TRUE(m_host->Start("127.0.0.1", 0, &error)) << error;
  }
  // The plain quote list with these ports on the loopback.
  void Hosts(std::initializer_list<int> ports) {
    HostList& l = g_HostLists[kListHq];
    l = HostList();
    for (int p : ports) {
      HostInfo& h = l.Hosts[l.nCount++];
      std::snprintf(h.Name, sizeof h.Name, "host %d", p);
      std::snprintf(h.Address, sizeof h.Address, "127.0.0.1");
      h.nPort = (WORD)p;
    }
  }
  CLoginDriver& Driver() {
    if (!m_driver) m_driver = std::make_unique<CLoginDriver>();
    return *m_driver;
  }
  static int DeadPort() {
    int err = 0;
    SOCKET s = QelListenTcp("127.0.0.1", 0, 1, &err);
    int port = QelSocketPort(s);
    closesocket(s);
    return port;
  }
  std::string UserFile(const char* rel) const { return m_root + "/K0002/" + rel; }

  std::string m_root, m_market;
  CUserStore m_users;
  CMarketFolder m_folder;
  CHostStats m_stats;
  QuoteHostConfig m_config;
  std::unique_ptr<CQuoteHost> m_host;
  std::unique_ptr<CLoginDriver> m_driver;
};

TEST_F(LoginTest, WholeSequenceWritesWhatTheStoreReads) {
  StartHost();
  Hosts({m_host->Port()});
  CLoginDriver& d = Driver();
  ASSERT_EQ(CLoginDriver::kLoggedIn, d.Run(30000)) << (d.status.empty() ? "" : d.status.back());

  // The steps in the login's order.
  auto at = [&](const char* s) {
    return std::find(d.status.begin(), d.status.end(), s) - d.status.begin();
  };
  EXPECT_LT(at("初始化数据..."), at("提取通行证信息..."));
  EXPECT_LT(at("提取通行证信息..."), at("更新特别品种数据..."));
  EXPECT_LT(at("更新券商信息文件..."), at("提取远程消息配置..."));
  EXPECT_LT(at("提取通告..."), at("传输深圳初始化数据"));
  EXPECT_LT(at("传输上海初始化数据100%"), at("更新概念板块..."));
  EXPECT_LT(at("更新信息文件..."), at("更新基本资料库"));
  EXPECT_LT(at("正在将更新结果存盘..."), at("更新权息资料库"));
  EXPECT_EQ("登录成功...", d.status.back());

  // What the post-login answers set.
  EXPECT_TRUE(g_bHostOnline[kQuoteHost]);
  EXPECT_NE(0, ServerDate);
  EXPECT_EQ(570, g_SzSessions.sTime[0][0]);
  EXPECT_EQ(900, g_ShSessions.sTime[1][1]);
  EXPECT_EQ(1, g_bOneMinuteData);
  EXPECT_STREQ("演示行情主站", g_szHqServerName);
  EXPECT_STREQ("演示主站运行正常", (const char*)g_strRemoteMsg[0]);
  std::ifstream urgent(UserFile("tmp/urgent.dat"), std::ios::binary);
  std::string notice((std::istreambuf_iterator<char>(urgent)), std::istreambuf_iterator<char>());
  EXPECT_EQ(m_folder.Notice(), notice);

  // The 70,000-byte step file in three chunks, MD5 equal to the host's; later the demo's
  // information package in one.
  const int package = (int)QelGetFileSize((m_market + "/files/zhb.zip").c_str());
  ASSERT_GT(package, 0);
  EXPECT_EQ((std::vector<int>{30000, 30000, 10000, package}), d.chunkSizes);
  char md5[33], local[33];
  ASSERT_TRUE(FileMd5(m_market + "/files/infoharbor_spec.cfg", md5, nullptr));
  ASSERT_TRUE(FileMd5(UserFile("hq_cache/infoharbor_spec.cfg"), local, nullptr));
  EXPECT_STREQ(md5, local);
  ASSERT_TRUE(FileMd5(m_market + "/files/zhb.zip", md5, nullptr));
  EXPECT_EQ(md5, d.lastFileMd5);
  EXPECT_EQ((LONGLONG)kSpecFileSize, QelGetFileSize(UserFile("hq_cache/infoharbor_spec.cfg").c_str()));

  // The store loads the code tables with their base data and reads the ex-rights.
  g_pHqDataMgr = new CHqDataMgr;
  ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));
  EXPECT_EQ(200, g_pHqDataMgr->GetStockCount(0));
  EXPECT_EQ(200, g_pHqDataMgr->GetStockCount(4));
  const StockInfo* pa = g_pHqDataMgr->FindStockByCodeInMarket("000004", 0);
  ASSERT_NE(nullptr, pa);
  const MarketSecurity* src = m_folder.Find(0, "000004");
  EXPECT_FLOAT_EQ(src->base.ltag, (float)pa->fLTAG);
  EXPECT_FLOAT_EQ(src->base.figures[0], (float)pa->fFinance[0]);
  EXPECT_EQ(src->base.listDate, (LONG)pa->lListDate);
  EXPECT_LT(pa->nFinanceVer, 0);    // marked current before the tables were written again
  for (int m = 0; m < 2; ++m) {     // every security's ex-rights marked current by the answers
    for (int i = 0; i < d.StockCount(m); ++i) EXPECT_LE(d.Stocks(m)[i].nGbbqVer, 0);
  }
  EXPECT_STREQ("NLKJ", pa->PyCode);
  GbbqRecord ev[8];
  ASSERT_EQ(2, g_pHqDataMgr->ListRightsEvents(pa, ev, 8, FALSE));
  EXPECT_EQ(20210610, (LONG)ev[0].lDate);   // packed fields are copied before they are compared
  EXPECT_FLOAT_EQ(5.0f, (float)ev[0].f3);
  const StockInfo* sh = g_pHqDataMgr->FindStockByCodeInMarket("600010", 1);
  ASSERT_NE(nullptr, sh);
  ASSERT_EQ(1, g_pHqDataMgr->ListRightsEvents(sh, ev, 8, TRUE));
  EXPECT_EQ(11, (int)ev[0].nCategory);

  // A second login finds both tables current and fetches nothing again.
  FreeDataMgr();
  d.status.clear();
  d.chunkSizes.clear();
  ASSERT_EQ(CLoginDriver::kLoggedIn, d.Run(30000));
  EXPECT_FALSE(Contains(d.status, "传输深圳初始化数据"));
  EXPECT_TRUE(d.chunkSizes.empty());   // the local file has the host's MD5
}

TEST_F(LoginTest, SpecialNetworkTakesFilesInChunksOf6000) {
  UseSpecNet = 1;
  StartHost();
  Hosts({m_host->Port()});
  ASSERT_EQ(CLoginDriver::kLoggedIn, Driver().Run(30000));
  ASSERT_EQ(13u, Driver().chunkSizes.size());   // the step file, then the information package
  EXPECT_EQ(6000, Driver().chunkSizes[0]);
  EXPECT_EQ(4000, Driver().chunkSizes[11]);
  // A local file of the same length and another content is taken again.
  std::vector<BYTE> other = SpecFile();
  other[100] ^= 1;
  std::ofstream(UserFile("hq_cache/infoharbor_spec.cfg"), std::ios::binary)
      .write(reinterpret_cast<const char*>(other.data()), (std::streamsize)other.size());
  Driver().chunkSizes.clear();
  ASSERT_EQ(CLoginDriver::kLoggedIn, Driver().Run(30000));
  EXPECT_EQ(12u, Driver().chunkSizes.size());
}

TEST_F(LoginTest, CodeTableOfFewerThan100SecuritiesStopsTheLoginNamingTheHost) {
  std::ifstream in(m_market + "/sz.txt");
  std::string line, kept;
  int n = 0;
  while (std::getline(in, line)) {
    if (line[0] != '#' && ++n > 99) continue;
    kept += line + "\n";
  }
  in.close();
  std::ofstream(m_market + "/sz.txt") << kept;
  std::ofstream(m_market + "/base.txt") << "";
  StartHost();
  Hosts({m_host->Port()});
  ASSERT_EQ(CLoginDriver::kCancelled, Driver().Run(30000));
  char box[128];
  std::snprintf(box, sizeof box, "INF数据有问题!(站点:127.0.0.1[%d])\r\n请在通讯设置中更换主站",
                m_host->Port());
  EXPECT_TRUE(Contains(Driver().boxes, box));
  EXPECT_FALSE(g_pHostConnect[kQuoteHost]->IsConnected());
}

TEST_F(LoginTest, DeadHostIsTriedReConnectNumPlusOneTimesBeforeTheNext) {
  StartHost();
  int dead = DeadPort();
  Hosts({dead, m_host->Port()});
  Driver().opt.reConnectNum = 2;
  ASSERT_EQ(CLoginDriver::kLoggedIn, Driver().Run(30000));
  EXPECT_EQ(3, Driver().attempts["127.0.0.1:" + std::to_string(dead)]);
  EXPECT_EQ(1, Driver().attempts["127.0.0.1:" + std::to_string(m_host->Port())]);
  // One host that is dead: tried ReConnectNum + 1 times, then the login gives up.
  Hosts({dead});
  Driver().attempts.clear();
  EXPECT_EQ(CLoginDriver::kFailed, Driver().Run(30000));
  EXPECT_EQ(3, Driver().attempts["127.0.0.1:" + std::to_string(dead)]);
}

TEST_F(LoginTest, SilentHostTimesTheLoginOutSlowHostDoesNot) {
  StartHost();
  Driver().opt.stepTickMs = 400;
  {
    TestRelay slow(m_host->Port());
    slow.SetDelayMs(150);   // every answer within one tick of the step timer
    Hosts({slow.Port()});
    EXPECT_EQ(CLoginDriver::kLoggedIn, Driver().Run(60000));
    EXPECT_FALSE(Contains(Driver().status, "数据请求超时!"));
    EXPECT_EQ(0, g_bDataReqTimedOut);
  }
  TestRelay silent(m_host->Port());
  silent.StopAfter(4);      // greeting, login, login information, user verification
  Hosts({silent.Port()});
  Driver().status.clear();
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(CLoginDriver::kFailed, Driver().Run(30000));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                .count();
  EXPECT_EQ("数据请求超时!", Driver().status.back());
  EXPECT_EQ(1, g_bDataReqTimedOut);
  EXPECT_GE(ms, 2 * 400);   // at least two silent ticks before the third
}

TEST_F(LoginTest, RefusalsAndAHostThatIsNoneGiveTheirTexts) {
  StartHost();
  Hosts({m_host->Port()});
  struct Case {
    const char* user;
    const char* password;
    WORD function;
    const char* text;
  } cases[] = {
      {"alice", "wrong", wire::kFuncLoginAlt, "用户名或密码错误"},
      {"mallory", "s3cret", wire::kFuncLoginAlt, "用户名或密码错误"},
      {"alice", "wrong", wire::kFuncLogin, "用户名或密码错误"},
      {"alice", "wrong", wire::kFuncCheckUser, "请求被拒绝!"},
  };
  for (const Case& c : cases) {
    Driver().opt.user = c.user;
    Driver().opt.password = c.password;
    Driver().opt.loginFunction = c.function;
    Driver().status.clear();
    EXPECT_EQ(CLoginDriver::kFailed, Driver().Run(20000)) << c.user << " " << c.function;
    EXPECT_EQ(c.text, Driver().status.back()) << c.user << " " << c.function;
    EXPECT_FALSE(g_bHostOnline[kQuoteHost]);
  }
  // Function 12 with the right password is accepted.
  Driver().opt.password = "s3cret";
  EXPECT_EQ(CLoginDriver::kLoggedIn, Driver().Run(30000));

  // A peer that greets with garbage is not a host of this protocol.
  FakeHost garbage(std::vector<BYTE>(64, 0x5A));
  Hosts({garbage.Port()});
  Driver().status.clear();
  EXPECT_EQ(CLoginDriver::kFailed, Driver().Run(20000));
  EXPECT_EQ("不能连接到主站!", Driver().status.back());
}

TEST_F(LoginTest, AnswerSignedWithAnotherKeyIsRefused) {
  // A host that takes the proof but does not hold the user's server key.
  wire::LoginKeys right, wrong;
  ASSERT_TRUE(wire::DeriveLoginKeys("qelw-test", "alice", "s3cret", wire::kMinLoginIterations, &right));
  ASSERT_TRUE(wire::DeriveLoginKeys("qelw-test", "alice", "other", wire::kMinLoginIterations, &wrong));
  auto hex = [](const BYTE* p) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < wire::kLoginKeySize; ++i) {
      std::snprintf(b, sizeof b, "%02x", p[i]);
      s += b;
    }
    return s;
  };
  std::ofstream(m_root + "/users") << "qelw-users 1 qelw-test " << wire::kMinLoginIterations
                                    << "\nalice " << hex(right.storedKey) << " "
                                    << hex(wrong.serverKey) << "\n";
  std::string error;
  ASSERT_TRUE(m_users.Load((m_root + "/users").c_str(), &error)) << error;
  StartHost();
  Hosts({m_host->Port()});
  EXPECT_EQ(CLoginDriver::kFailed, Driver().Run(20000));
  EXPECT_EQ("主站身份验证失败", Driver().status.back());
  EXPECT_FALSE(g_bHostOnline[kQuoteHost]);
  char user[64], realm[40];
  EXPECT_FALSE(g_pHqProtocol->GetSessionKeys(user, sizeof user, nullptr, realm, sizeof realm));
}

TEST_F(LoginTest, StartupFetchTakesNoticeVersionAndPackageOverItsOwnConnection) {
  std::ofstream(m_market + "/market.ini", std::ios::app)
      << "[Version]\nLevel=1\nVersion=9.5\nPackage=update/qelw95.zip\n";
  std::ofstream(m_market + "/version.txt") << "新版本说明";
  std::vector<BYTE> pkg(45000, 3);
  std::ofstream(m_market + "/files/brokerpkg.zip", std::ios::binary)
      .write(reinterpret_cast<const char*>(pkg.data()), (std::streamsize)pkg.size());
  StartHost();
  Hosts({m_host->Port()});
  ASSERT_EQ(CLoginDriver::kLoggedIn, Driver().Run(30000));
  fs::remove(UserFile("tmp/urgent.dat"));
  std::snprintf(g_szBackGetZipName, sizeof g_szBackGetZipName, "brokerpkg.zip");
  std::snprintf(g_szBackGetZipName2, sizeof g_szBackGetZipName2, "../market.ini");   // refused
  g_szUrgentFileName[0] = 0;
  EXPECT_EQ(0u, StartupFetchThread(nullptr));
  EXPECT_STREQ("tmp\\urgent.dat", g_szUrgentFileName);
  EXPECT_TRUE(fs::exists(UserFile("tmp/urgent.dat")));
  UpdateInfo u;
  ASSERT_TRUE(GetStartupUpdateInfo(&u));
  EXPECT_EQ(1, u.level);
  EXPECT_FLOAT_EQ(9.5f, u.newVersion);
  EXPECT_STREQ("update/qelw95.zip", u.package);
  EXPECT_EQ("新版本说明", u.notice);
  EXPECT_EQ((LONGLONG)pkg.size(), QelGetFileSize(UserFile("brokerpkg.zip").c_str()));
  EXPECT_FALSE(fs::exists(m_root + "/market.ini"));
  g_szBackGetZipName[0] = g_szBackGetZipName2[0] = 0;
}

TEST_F(LoginTest, HostStatisticsAreDecodedIntoSecurityIndices) {
  StartHost();
  Hosts({m_host->Port()});
  ASSERT_EQ(CLoginDriver::kLoggedIn, Driver().Run(30000));
  g_pHqDataMgr = new CHqDataMgr;
  ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));
  std::mutex m;
  std::condition_variable cv;
  int result = -1;
  HostStatResult stat;
  Driver().onOtherAnswer = [&](const wire::AnswerHead& h) {
    if (h.answerKind != wire::kKindHostStat) return;
    int r = g_pHqProtocol->GetHostStatAns(&stat);
    std::lock_guard<std::mutex> g(m);
    result = r;
    cv.notify_all();
  };
  WORD field = 0;
  NextRequesterId(&field, 10);
  g_CurRequest.answerKind = wire::kKindHostStat;
  ASSERT_TRUE(g_pHqProtocol->ReqHostStat());
  std::unique_lock<std::mutex> lk(m);
  ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(5), [&] { return result >= 0; }));
  EXPECT_EQ(1, result);
  EXPECT_STREQ("演示行情主站", stat.hostName);
  EXPECT_EQ(1u, stat.usersNow);
  // The login asked for the base data and ex-rights of every share: all count.
  ASSERT_GT(stat.count[1], 0);
  const StockInfo* first = g_pHqDataMgr->GetStockByIndex(stat.index[1][0]);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(2u, stat.value[1][0]);
  EXPECT_EQ(80, stat.count[3]);
  Driver().onOtherAnswer = nullptr;
}

}  // namespace
