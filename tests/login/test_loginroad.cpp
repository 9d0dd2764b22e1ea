// The login road of the product against the project's quote host over the loopback: the requests
// and answers in their order, what the store then reads, the code tables fetched again when
// stale, the refusals, and the logged-in connection the start-up fetch and host statistics use.
#include <sys/stat.h>

#include <cstring>

#include "app/rightsrecord.h"
#include "app/settings/globalobjects.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "app/editions.h"
#include "comm/startupfetch.h"
#include "comm/wire/wirecodes.h"
#include "datastore/basedata/basedatarecs.h"
#include "datastore/classify/sessions.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "quotehost/extdemooptions.h"
#include "quotehost/marketfolder.h"
#include "tests/comm/userfiles.h"
#include "tests/comm/fakehost.h"
#include "tests/login/roadfixture.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSpecFileSize = 70000;

std::vector<BYTE> SpecFile() {
  std::vector<BYTE> b(kSpecFileSize);
  for (size_t i = 0; i < b.size(); ++i) b[i] = (BYTE)((i * 131 + i / 977) & 0xFF);
  return b;
}

// The progress texts of one file's chunks ("更新<name>NN%").
int ProgressTexts(const std::vector<std::string>& status, const std::string& name) {
  int n = 0;
  for (const std::string& s : status) {
    if (s.size() > name.size() + 6 && s.compare(0, 4 + name.size(), "更新" + name) == 0 &&
        s.back() == '%')
      ++n;
  }
  return n;
}

class LoginRoad : public LoginRoadTest {
 protected:
  void SetUp() override {
    LoginRoadTest::SetUp();
    std::ofstream(m_market + "/files/infoharbor_spec.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(SpecFile().data()), (std::streamsize)kSpecFileSize);
  }
};

TEST_F(LoginRoad, WholeSequenceWritesWhatTheStoreReads) {
  StartHost();
  Hosts({m_host->Port()});
  CLoginHarness& d = Login();
  ASSERT_EQ(CLoginHarness::kLoggedIn, d.Run(30000)) << (d.status.empty() ? "" : d.status.back());

  // The steps in the login's order.
  auto at = [&](const char* s) {
    return std::find(d.status.begin(), d.status.end(), s) - d.status.begin();
  };
  EXPECT_LT(at("正在连接到主站,请稍等..."), at("初始化数据..."));
  EXPECT_LT(at("初始化数据..."), at("提取通行证信息..."));
  EXPECT_LT(at("提取通行证信息..."), at("更新特别品种数据..."));
  EXPECT_LT(at("更新特别品种数据..."), at("更新券商信息文件..."));
  EXPECT_LT(at("更新券商信息文件..."), at("提取远程消息配置..."));
  EXPECT_LT(at("提取远程消息配置..."), at("提取通告..."));
  EXPECT_LT(at("提取通告..."), at("传输深圳初始化数据"));
  EXPECT_LT(at("传输深圳初始化数据100%"), at("传输上海初始化数据100%"));
  EXPECT_LT(at("传输上海初始化数据100%"), at("更新概念板块..."));
  EXPECT_LT(at("更新概念板块..."), at("更新信息文件..."));
  EXPECT_LT(at("更新信息文件..."), at("正在将更新结果存盘..."));
  EXPECT_EQ("登录成功...", d.status.back());
  EXPECT_EQ(wire::kFuncLoginAlt, d.Ctl().LoginFunction());
  EXPECT_FALSE(d.Ctl().CodeTablesDirty());

  // What the post-login answers set.
  EXPECT_TRUE(g_bHostOnline[kQuoteHost]);
  EXPECT_NE(0, ServerDate);
  EXPECT_EQ(570, g_SzSessions.sTime[0][0]);
  EXPECT_EQ(900, g_ShSessions.sTime[1][1]);
  EXPECT_STREQ("演示行情主站", g_szHqServerName);
  EXPECT_STREQ("演示主站运行正常", (const char*)g_strRemoteMsg[0]);
  // The rights of the demo's login answer.
  for (int granted : {g_UserRight.bStatusRollRight, g_UserRight.bTopicRight, g_UserRight.bSignalFeature,
                      g_UserRight.bExtendedStats, g_UserRight.bHkConnectRight, g_UserRight.bFundFlowDays})
    EXPECT_EQ(1, granted);
  EXPECT_EQ(0, g_UserRight.nLoginOptions);
  EXPECT_EQ(0, g_UserRight.bFuturesAccount);
  std::ifstream urgent(UserFile("tmp/urgent.dat"), std::ios::binary);
  std::string notice((std::istreambuf_iterator<char>(urgent)), std::istreambuf_iterator<char>());
  EXPECT_EQ(m_folder.Notice(), notice);

  // The 70,000-byte step file in chunks of 30,000: two progress texts, then the whole file.
  EXPECT_EQ(2, ProgressTexts(d.status, "特别品种数据"));
  char md5[33], local[33];
  ASSERT_TRUE(FileMd5(m_market + "/files/infoharbor_spec.cfg", md5, nullptr));
  ASSERT_TRUE(FileMd5(UserFile("hq_cache/infoharbor_spec.cfg"), local, nullptr));
  EXPECT_STREQ(md5, local);
  // The information package unpacked into hq_cache: the option lists the store reads the
  // extended options' terms from.
  for (const auto& [name, text] : DemoOptionLists(kDemoToday)) {
    std::ifstream in(UserFile(("hq_cache/" + name).c_str()), std::ios::binary);
    EXPECT_EQ(text, std::string(std::istreambuf_iterator<char>(in), {})) << name;
  }

  // The store loads the served code tables with their base data and reads the ex-rights.
  g_pHqDataMgr = new CHqDataMgr;
  ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));
  EXPECT_EQ(200, g_pHqDataMgr->GetStockCount(0));
  EXPECT_EQ(200, g_pHqDataMgr->GetStockCount(4));
  const StockInfo* pa = g_pHqDataMgr->FindStockByCodeInMarket("000004", 0);
  ASSERT_NE(nullptr, pa);
  const MarketSecurity* src = m_folder.Find(0, "000004");
  ASSERT_NE(nullptr, src);
  EXPECT_FLOAT_EQ((float)src->rec.volUnit, (float)pa->fVolUnit);
  EXPECT_EQ((int)src->rec.decimals, (int)pa->nDecimals);
  EXPECT_FLOAT_EQ((float)src->rec.prevClose, (float)pa->fPrevClose);
  EXPECT_STREQ("NLKJ", pa->PyCode);
  GbbqRecord ev[8];
  ASSERT_EQ(2, g_pHqDataMgr->ListRightsEvents(pa, ev, 8, FALSE));
  EXPECT_EQ(20210610, (LONG)ev[0].lDate);   // packed fields are copied before they are compared
  EXPECT_FLOAT_EQ(5.0f, (float)ev[0].f3);
  const StockInfo* sh = g_pHqDataMgr->FindStockByCodeInMarket("600010", 1);
  ASSERT_NE(nullptr, sh);
  ASSERT_EQ(1, g_pHqDataMgr->ListRightsEvents(sh, ev, 8, TRUE));
  EXPECT_EQ(11, (int)ev[0].nCategory);
  FreeDataMgr();

  // A second login finds both tables current and fetches nothing again.
  d.status.clear();
  ASSERT_EQ(CLoginHarness::kLoggedIn, d.Run(30000));
  EXPECT_FALSE(Contains(d.status, "传输深圳初始化数据"));
  EXPECT_EQ(0, ProgressTexts(d.status, "特别品种数据"));   // the local file has the host's MD5

  // Stale tables: the host serves them again, and the old snapshot caches go with the old tables.
  std::ofstream(UserFile("hq_cache/sz.tcu")) << "old quotes";
  std::ofstream(UserFile("hq_cache/sh.tcu")) << "old quotes";
  {
    std::fstream f(UserFile("hq_cache/szm.tnf"), std::ios::in | std::ios::out | std::ios::binary);
    f.write(std::string(40, '\0').data(), 40);
  }
  d.status.clear();
  ASSERT_EQ(CLoginHarness::kLoggedIn, d.Run(30000));
  EXPECT_TRUE(Contains(d.status, "传输深圳初始化数据"));
  EXPECT_TRUE(Contains(d.status, "传输上海初始化数据100%"));   // both, though one was current
  EXPECT_FALSE(fs::exists(UserFile("hq_cache/sz.tcu")));
  EXPECT_FALSE(fs::exists(UserFile("hq_cache/sh.tcu")));
  EXPECT_FALSE(TnfHeadZero("hq_cache/szm.tnf"));
  g_pHqDataMgr = new CHqDataMgr;
  ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));
  EXPECT_EQ(200, g_pHqDataMgr->GetStockCount(0));
}

TEST_F(LoginRoad, SpecialNetworkTakesFilesInChunksOf6000) {
  UseSpecNet = 1;
  StartHost();
  Hosts({m_host->Port()});
  ASSERT_EQ(CLoginHarness::kLoggedIn, Login().Run(30000));
  // 70,000 bytes: eleven chunks of 6,000 each with its progress text, and one of 4,000.
  EXPECT_EQ(11, ProgressTexts(Login().status, "特别品种数据"));
  // A local file of the same length and another content is taken again.
  std::vector<BYTE> other = SpecFile();
  other[100] ^= 1;
  std::ofstream(UserFile("hq_cache/infoharbor_spec.cfg"), std::ios::binary)
      .write(reinterpret_cast<const char*>(other.data()), (std::streamsize)other.size());
  Login().status.clear();
  ASSERT_EQ(CLoginHarness::kLoggedIn, Login().Run(30000));
  EXPECT_EQ(11, ProgressTexts(Login().status, "特别品种数据"));
}

TEST_F(LoginRoad, RefusalsAndAHostThatIsNoneGiveTheirTexts) {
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
    Login().user = c.user;
    Login().password = c.password;
    g_SupportCloudHQ = c.function == wire::kFuncLogin;
    g_bJyLoggedIn = c.function == wire::kFuncCheckUser;
    Login().status.clear();
    g_UserRight.bTopicRight = g_UserRight.bFuturesAccount = g_UserRight.bMarginAccount = 1;   // from an earlier login
    EXPECT_EQ(CLoginHarness::kFailed, Login().Run(20000)) << c.user << " " << c.function;
    EXPECT_EQ(c.function, Login().Ctl().LoginFunction());
    EXPECT_EQ(c.text, Login().status.back()) << c.user << " " << c.function;
    EXPECT_FALSE(g_bHostOnline[kQuoteHost]);
    // A refused login grants nothing, and the rights of an earlier login go.
    EXPECT_EQ(0, g_UserRight.bTopicRight) << c.function;
    EXPECT_EQ(0, g_UserRight.bFuturesAccount) << c.function;
    EXPECT_EQ(0, g_UserRight.bMarginAccount) << c.function;
  }
  // Function 12 (the user the trade module verified) with the right password is accepted.
  Login().password = "s3cret";
  EXPECT_EQ(CLoginHarness::kLoggedIn, Login().Run(30000));
  g_SupportCloudHQ = 0;
  g_bJyLoggedIn = 0;

  // A peer that greets with garbage is not a host of this protocol.
  FakeHost garbage(std::vector<BYTE>(64, 0x5A));
  Hosts({garbage.Port()});
  Login().status.clear();
  EXPECT_EQ(CLoginHarness::kFailed, Login().Run(20000));
  EXPECT_EQ("不能连接到主站!", Login().status.back());
}

TEST_F(LoginRoad, AnswerSignedWithAnotherKeyIsRefused) {
  // A host that takes the proof but does not hold the user's server key.
  ASSERT_TRUE(WriteUsersWithForeignServerKey(m_root + "/users"));
  std::string error;
  ASSERT_TRUE(m_users.Load((m_root + "/users").c_str(), &error)) << error;
  StartHost();
  Hosts({m_host->Port()});
  g_UserRight.bStatusRollRight = 1;
  EXPECT_EQ(CLoginHarness::kFailed, Login().Run(20000));
  EXPECT_EQ("主站身份验证失败", Login().status.back());
  EXPECT_FALSE(g_bHostOnline[kQuoteHost]);
  // The rights of an answer that fails its signature are not taken.
  EXPECT_EQ(0, g_UserRight.bStatusRollRight);
  char user[64], realm[40];
  EXPECT_FALSE(g_pHqProtocol->GetSessionKeys(user, sizeof user, nullptr, realm, sizeof realm));
}

TEST_F(LoginRoad, StartupFetchTakesNoticeVersionAndPackageOverItsOwnConnection) {
  std::ofstream(m_market + "/market.ini", std::ios::app)
      << "[Version]\nLevel=1\nVersion=9.5\nPackage=update/qelw95.zip\n";
  std::ofstream(m_market + "/version.txt") << "新版本说明";
  std::vector<BYTE> pkg(45000, 3);
  std::ofstream(m_market + "/files/brokerpkg.zip", std::ios::binary)
      .write(reinterpret_cast<const char*>(pkg.data()), (std::streamsize)pkg.size());
  StartHost();
  Hosts({m_host->Port()});
  ASSERT_EQ(CLoginHarness::kLoggedIn, Login().Run(30000));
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

TEST_F(LoginRoad, HostStatisticsAreDecodedIntoSecurityIndices) {
  StartHost();
  Hosts({m_host->Port()});
  ASSERT_EQ(CLoginHarness::kLoggedIn, Login().Run(30000));
  g_pHqDataMgr = new CHqDataMgr;
  ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));
  // The answer's state outlives this scope: a late answer after a failed wait finds it still.
  struct Wait {
    std::mutex m;
    std::condition_variable cv;
    int result = -1;
    HostStatResult stat;
  };
  auto w = std::make_shared<Wait>();
  Login().onOtherAnswer = [w](const wire::AnswerHead& h) {
    if (h.answerKind != wire::kKindHostStat) return;
    int r = g_pHqProtocol->GetHostStatAns(&w->stat);
    std::lock_guard<std::mutex> g(w->m);
    w->result = r;
    w->cv.notify_all();
  };
  WORD field = 0;
  NextRequesterId(&field, 10);
  g_CurRequest.answerKind = wire::kKindHostStat;
  ASSERT_TRUE(g_pHqProtocol->ReqHostStat());
  std::unique_lock<std::mutex> lk(w->m);
  ASSERT_TRUE(w->cv.wait_for(lk, std::chrono::seconds(30), [&] { return w->result >= 0; }));
  const HostStatResult& stat = w->stat;
  int result = w->result;
  EXPECT_EQ(1, result);
  EXPECT_STREQ("演示行情主站", stat.hostName);
  EXPECT_EQ(1u, stat.usersNow);
  // The login asked for the base data and ex-rights of every share: all count.
  ASSERT_GT(stat.count[1], 0);
  const StockInfo* first = g_pHqDataMgr->GetStockByIndex(stat.index[1][0]);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(2u, stat.value[1][0]);
  EXPECT_EQ(80, stat.count[3]);
  Login().onOtherAnswer = nullptr;
}

}  // namespace
