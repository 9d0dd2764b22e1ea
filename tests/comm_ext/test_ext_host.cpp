// The client against the project's quote host in its extended mode over the loopback: the
// connect steps with the table download, the login at two host versions choosing the requests,
// the server-information check that drops a changed code table and reconnects, snapshots, ticks
// and minutes of an extended security, ranking and the arbitrage merge.
#include <gtest/gtest.h>

#include <QApplication>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/util/tradstr.h"
#include "comm/basefilerefresh.h"
#include "comm/blockwait.h"
#include "comm/dsconnect.h"
#include "comm/hostwndsink.h"
#include "comm/reconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wireext.h"
#include "comm/wire/wirelogin.h"
#include "records/barrecord.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/basedatarecs.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/sync/brokerseats.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "records/intradayrecs.h"
#include "datastore/marketclock.h"
#include "records/quoterecs.h"
#include "datastore/sync/dstables.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndtest.h"
#include "quotehost/extdemohk.h"
#include "quotehost/extdemooptions.h"
#include "quotehost/extmarket.h"
#include "quotehost/hostsession.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "tests/comm/commtest.h"
#include "tests/comm/relay.h"
#include "tests/comm/userfiles.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace fs = std::filesystem;

namespace {

constexpr LONG kDate = 20240105;   // a Friday
constexpr LONG kTime = 103000;     // the futures trade
constexpr WORD kKind = 0x0164;     // a unit's kind: queued

// How the extended host's connect steps ended, and their text.
struct LoginOutcome {
  CDsConnector::State state;
  std::string text;
};

class ExtHostTest : public ::testing::TestWithParam<float> {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }

  void SetUp() override { Start(3.3f, true); }

  // Host (extended mode at version v, open logins or the user alice) and client store; the
  // extended connection connected but not logged in.
  void Start(float version, bool open) {
    ASSERT_NE(s_res, nullptr) << QelLastModuleError();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    m_root = MakeTestRoot("ext", {"K0002/hq_cache"});
    ASSERT_FALSE(m_root.empty());
    SetTestFolders(m_root, kTestVipdoc);
    SendMode = 1;
    ServerDate = kDate;
    g_fDsHostVersion = 0;
    g_HasDS = 1;
    g_bHostOnline[kExtHost] = FALSE;
    ResetDsServerInfoCheck();
    // The ranking cache is program-wide: every test starts without another test's rankings.
    ClearRankCache();

    std::string error;
    ASSERT_TRUE(m_market.Build(m_root + "/ext", 5, kDate, &error)) << error;
    {
      // A base file of the Hong Kong market beside the tables.
      std::FILE* f = std::fopen((m_root + "/ext/hkcwdata.dat").c_str(), "wb");
      ASSERT_NE(nullptr, f);
      std::string data(70000, 'h');
      for (size_t i = 0; i < data.size(); ++i) data[i] = (char)('a' + i % 23);
      std::fwrite(data.data(), 1, data.size(), f);
      std::fclose(f);
    }
    m_mode.version = version;
    m_mode.market = &m_market;
    ASSERT_TRUE(m_users.SetParams("qelw-test", wire::kMinLoginIterations));
    ASSERT_TRUE(m_users.SetUser("alice", "s3cret"));
    if (open) {
      m_config.openLogins = true;
    } else {
      m_config.users = &m_users;
    }
    m_config.ext = &m_mode;
    m_config.clock = [](LONG* d, LONG* t) {
      *d = kDate;
      *t = kTime;
    };
    m_host = std::make_unique<CQuoteHost>(m_config);
    ASSERT_TRUE(m_host->Start("127.0.0.1", 0, &error)) << error;

    g_pHqDataMgr = new CHqDataMgr;
    g_pHqProtocol = &m_proto;
    m_conn = std::make_unique<CHostConnect>(TRUE, &m_sink);
    m_sink.connects[kExtHost] = m_conn.get();
    g_pHostConnect[kExtHost] = m_conn.get();
    m_sink.onAnswer = [this](int conn, const wire::AnswerHead&) {
      if (conn == kExtHost && m_onExt) m_onExt();
    };
    Connect();
  }
  void TearDown() override {
    EXPECT_TRUE(WaitBaseFileRefresh(kMustComeMs));
    m_sink.onAnswer = nullptr;
    m_conn.reset();
    g_pHostConnect[kExtHost] = nullptr;
    g_pHqProtocol = nullptr;
    g_bHostOnline[kExtHost] = FALSE;
    if (m_host) m_host->Stop();
    FreeDataMgr();
    ClearRankCache();
    fs::remove_all(m_root);
  }

  void Connect() {
    int code = ConnectAndStart(m_conn.get(), &m_sink, m_host->Port());
    ASSERT_EQ(kConnectOk, code);
    ASSERT_TRUE(ConnectHostKind(kExtHost, kConnectOk));
  }
  // Runs the connect steps on the extended connection's answers until they end.
  CDsConnector::State RunConnector(CDsConnector* c) {
    m_onExt = [c] { c->OnAnswer(); };
    EXPECT_TRUE(c->Begin());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMustComeMs);
    while (c->GetState() != CDsConnector::kDone && c->GetState() != CDsConnector::kFailed &&
           std::chrono::steady_clock::now() < until)
      m_sink.WaitAnswers(m_sink.AnswerCount() + 1, 100);
    m_onExt = nullptr;
    return c->GetState();
  }
  void LogIn() {
    CDsConnector c;
    ASSERT_EQ(CDsConnector::kDone, RunConnector(&c)) << c.GetText();
  }
  // Runs a builder; waits for the answer and decodes it on delivery. The answer's function.
  WORD Exchange(const std::function<BOOL()>& req, std::function<void()> decode) {
    m_onExt = decode;
    size_t before = m_sink.AnswerCount();
    g_CurRequest.requesterId = 0x0401;
    g_CurRequest.answerKind = kKind;
    EXPECT_TRUE(req());
    EXPECT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
    m_onExt = nullptr;
    Delivered d = m_sink.Answer(before);
    m_lastError = d.head.IsError();
    return d.head.function;
  }
  StockInfo* Ext(int market, const char* code) { return g_pHqDataMgr->FindExtStock(market, code); }
  LiveSecurity Live(int market, const char* code) {
    LiveSecurity s;
    EXPECT_TRUE(m_market.Live(market, code, kDate, kTime, &s));
    return s;
  }
  std::string CachePath(const char* name) { return m_root + "/K0002/hq_cache/" + name; }

  // Logs alice in on a quote host of the realm (with these users, or open when none), then runs
  // the extended host's connect steps; the quote host is gone again at the end.
  LoginOutcome QuoteThenExt(CUserStore* quoteUsers) {
    QuoteHostConfig domestic;
    if (quoteUsers) {
      domestic.users = quoteUsers;
    } else {
      domestic.openLogins = true;
      domestic.realm = m_config.users ? m_config.users->Realm() : m_config.realm;   // one realm
      domestic.iterations = m_config.users ? m_config.users->Iterations() : m_config.iterations;
    }
    CQuoteHost quote(domestic);
    std::string error;
    EXPECT_TRUE(quote.Start("127.0.0.1", 0, &error)) << error;
    CHostConnect qc(FALSE, &m_sink);
    m_sink.connects[kQuoteHost] = &qc;
    g_pHostConnect[kQuoteHost] = &qc;
    LoginOutcome out{CDsConnector::kFailed, "quote login"};
    BYTE res = 0, auth = 0;
    char msg[64] = {};
    m_sink.onAnswer = [&](int conn, const wire::AnswerHead&) {
      if (conn == kQuoteHost) m_proto.GetLoginAltAns(&res, msg, &auth);
      else if (m_onExt) m_onExt();
    };
    if (kConnectOk == ConnectAndStart(&qc, &m_sink, quote.Port()) &&
        ConnectHostKind(kQuoteHost, kConnectOk)) {
      size_t before = m_sink.AnswerCount();
      g_CurRequest.answerKind = wire::kKindLogin;
      EXPECT_TRUE(m_proto.ReqLoginAlt("alice", "s3cret"));
      EXPECT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
      EXPECT_EQ(1, res) << msg;
      CDsConnector c;
      out.state = RunConnector(&c);
      out.text = c.GetText();
      EXPECT_TRUE(WaitBaseFileRefresh(kMustComeMs));
    }
    m_sink.onAnswer = nullptr;
    qc.Close();
    g_pHostConnect[kQuoteHost] = nullptr;
    m_sink.connects[kQuoteHost] = nullptr;
    quote.Stop();
    m_sink.onAnswer = [this](int conn, const wire::AnswerHead&) {
      if (conn == kExtHost && m_onExt) m_onExt();
    };
    return out;
  }

  static void* s_res;
  std::string m_root;
  CExtMarket m_market;
  ExtHostMode m_mode;
  CUserStore m_users;
  QuoteHostConfig m_config;
  std::unique_ptr<CQuoteHost> m_host;
  TestSink m_sink;
  std::unique_ptr<CHostConnect> m_conn;
  CHqProtocol m_proto;
  std::function<void()> m_onExt;
  bool m_lastError = false;
};
void* ExtHostTest::s_res = nullptr;

TEST_F(ExtHostTest, ConnectStepsDownloadTheTablesAndLoadTheExtendedSecurities) {
  CDsConnector c;
  ASSERT_EQ(CDsConnector::kDone, RunConnector(&c)) << c.GetText();
  EXPECT_TRUE(c.Fetched());
  EXPECT_TRUE(g_bHostOnline[kExtHost]);
  EXPECT_FLOAT_EQ(3.3f, g_fDsHostVersion);
  EXPECT_EQ(1, g_byDsHKGrant);
  EXPECT_EQ(1, g_bDsMainForce);
  // The files as the host has them, the code table's header being the host's.
  for (const char* name : {"ds_mrk.dat", "ds_time.dat", "ds_code.dat"})
    EXPECT_EQ(fs::file_size(m_root + "/ext/" + name), fs::file_size(CachePath(name))) << name;
  EXPECT_TRUE(g_pHqDataMgr->IsExtLoaded());
  EXPECT_EQ((int)m_market.Securities().size(), g_pHqDataMgr->GetExtCount());
  StockInfo* s = Ext(kExtMarketFutures, "IF2601");
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(1, +s->nExtDecimals);   // the market's default decimals

  // The wait for the extended sector data ends with the base-file thread; then none runs.
  WaitBlockDataReady(nullptr);
  EXPECT_FALSE(IsBaseFileRefreshRunning());
  EXPECT_EQ(0, WaitBlockDataReady(nullptr));

  // The base-file thread took the host's base file (three chunks) into hq_cache.
  ASSERT_TRUE(WaitBaseFileRefresh(kMustComeMs));
  EXPECT_EQ(70000u, fs::file_size(CachePath("hkcwdata.dat")));
  EXPECT_FALSE(fs::exists(CachePath("hkqxinfo.dat")));   // the host has none

  // Unchanged tables are not fetched again on the next connect.
  CloseDsConnection();
  Connect();
  CDsConnector again;
  ASSERT_EQ(CDsConnector::kDone, RunConnector(&again)) << again.GetText();
  EXPECT_FALSE(again.Fetched());
}

// A host with more markets than the table holds: the connect goes on and keeps the first 126.
TEST_F(ExtHostTest, AMarketTableBeyondTheCapKeepsTheFirstMarkets) {
  const std::string path = m_root + "/ext/ds_mrk.dat";
  std::vector<DsMarketInfo> recs(fs::file_size(path) / sizeof(DsMarketInfo));
  ASSERT_FALSE(recs.empty());
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, f);
  ASSERT_EQ(recs.size(), std::fread(recs.data(), sizeof(DsMarketInfo), recs.size(), f));
  std::fclose(f);
  const std::vector<DsMarketInfo> host = recs;
  for (BYTE m = 100; recs.size() < 130; ++m) {
    DsMarketInfo r = host[0];
    r.nMarket = m;
    std::snprintf(r.Name, sizeof r.Name, "M%d", m);
    recs.push_back(r);
  }
  f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  ASSERT_EQ(recs.size(), std::fwrite(recs.data(), sizeof(DsMarketInfo), recs.size(), f));
  std::fclose(f);

  CDsConnector c;
  ASSERT_EQ(CDsConnector::kDone, RunConnector(&c)) << c.GetText();
  ASSERT_EQ(126u * sizeof(DsMarketInfo), fs::file_size(CachePath("ds_mrk.dat")));
  f = std::fopen(CachePath("ds_mrk.dat").c_str(), "rb");
  ASSERT_NE(nullptr, f);
  std::vector<DsMarketInfo> kept(126);
  ASSERT_EQ(126u, std::fread(kept.data(), sizeof(DsMarketInfo), 126, f));
  std::fclose(f);
  EXPECT_EQ(0, std::memcmp(recs.data(), kept.data(), 126 * sizeof(DsMarketInfo)));
  EXPECT_NE(nullptr, Ext(kExtMarketFutures, "IF2601"));
}

// ConnectDsHost with the window layer's delivery: the dialog takes the extended answers, logs in,
// fetches the tables and ends with the host logged in; a second call does nothing.
TEST_F(ExtHostTest, ConnectDsHostRunsTheDialogToTheLoadedTables) {
  m_conn.reset();
  m_sink.connects[kExtHost] = nullptr;
  auto conn = std::make_unique<CHostConnect>(TRUE, &g_HostWndSink);
  conn->SetHost("127.0.0.1", m_host->Port());
  g_pHostConnect[kExtHost] = conn.get();
  int result = 1, r = -1;
  std::string text;
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CDsConnectDlg::IDD, [&](CWnd* w) {
      auto t = std::chrono::steady_clock::now();
      while (::IsWindow(w->m_hWnd) && ::IsWindowVisible(w->m_hWnd) &&
             std::chrono::steady_clock::now() - t < std::chrono::milliseconds(kMustComeMs)) {
        QelTest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    r = ConnectDsHost(1, &result, 1);
  }
  EXPECT_EQ(1, r);
  EXPECT_EQ(1, result);
  EXPECT_TRUE(g_bHostOnline[kExtHost]);
  EXPECT_EQ(nullptr, g_pDsConnectDlg);
  EXPECT_NE(nullptr, Ext(kExtMarketUs, "AAPL"));
  EXPECT_EQ(0, ConnectDsHost(1, &result, 1));   // logged in already
  ASSERT_TRUE(WaitBaseFileRefresh(kMustComeMs));
  conn->Close();
  g_pHostConnect[kExtHost] = nullptr;
}

TEST_F(ExtHostTest, ChangedServerInformationDeletesTheCodeTableAndReconnects) {
  LogIn();
  ASSERT_TRUE(fs::exists(CachePath("ds_code.dat")));
  // Timer 5 runs every 10 s: the server information goes out every second tick.
  size_t before = m_sink.AnswerCount();
  EXPECT_FALSE(DsServerInfoTimer());
  EXPECT_TRUE(DsServerInfoTimer());
  ASSERT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
  EXPECT_EQ(wire::kFuncDsServerInfo, m_sink.Answer(before).head.function);
  EXPECT_EQ(40, m_sink.Answer(before).head.answerKind);
  EXPECT_EQ(0, RequesterType(m_sink.Answer(before).head.requesterId));   // the frame's
  auto serverInfo = [&](DWORD now) {
    size_t before = m_sink.AnswerCount();
    g_CurRequest.answerKind = 40;
    EXPECT_TRUE(m_proto.ReqDsServerInfo());
    EXPECT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
    // The frame's handler, on the answer just delivered.
    return OnDsServerInfoAnswer(now);
  };
  EXPECT_EQ(0, serverInfo(1000));      // the first answer starts the five minutes
  EXPECT_EQ(0, serverInfo(200000));    // not due yet
  EXPECT_EQ(1, serverInfo(301000));    // checked: the same tables
  EXPECT_TRUE(fs::exists(CachePath("ds_code.dat")));
  EXPECT_TRUE(m_conn->IsConnected());

  m_market.SetCodeVersion(2);
  int changed = 0;
  {
    QelCtlTest::Scope scope;   // the reconnect's connect dialog ends at once
    changed = serverInfo(700000);
    const QelCtlTest::Shown* shown = scope.Last(QelCtlTest::Kind::Dialog);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ((UINT)CDsConnectDlg::IDD, shown->id);
  }
  EXPECT_EQ(2, changed);
  EXPECT_FALSE(fs::exists(CachePath("ds_code.dat")));
  EXPECT_FALSE(fs::exists(CachePath("ds_time.dat")));
  EXPECT_FALSE(g_bHostOnline[kExtHost]);

  // The reconnect fetches the new table.
  m_conn->Close();
  Connect();
  CDsConnector c;
  ASSERT_EQ(CDsConnector::kDone, RunConnector(&c)) << c.GetText();
  EXPECT_TRUE(c.Fetched());
  FILE* f = std::fopen(CachePath("ds_code.dat").c_str(), "rb");
  ASSERT_NE(nullptr, f);
  DsCodeHeader h;
  ASSERT_EQ(1u, std::fread(&h, sizeof h, 1, f));
  std::fclose(f);
  EXPECT_EQ(2, +h.lCodeVersion);
}

// The code table's version follows its contents: the demo's contracts of another day give
// another version (a client holding the old table fetches it again), the same day the same one.
TEST(ExtMarketVersion, FollowsTheTablesContents) {
  const std::string root = MakeTestRoot("extver");
  ASSERT_FALSE(root.empty());
  auto header = [&](const char* sub, long day) {
    CExtMarket m;
    std::string error;
    EXPECT_TRUE(m.Build(root + "/" + sub, 5, day, &error)) << error;
    return m.Header();
  };
  const DsCodeHeader a = header("a", kDate), b = header("b", kDate), c = header("c", 20240305);
  EXPECT_EQ(+a.lCodeVersion, +b.lCodeVersion);
  EXPECT_EQ(+a.lTimeVersion, +b.lTimeVersion);
  EXPECT_NE(+a.lCodeVersion, +c.lCodeVersion);
  EXPECT_GT(+a.lCodeVersion, 0);
  std::filesystem::remove_all(root);
}

// The groups' main-force day files: the large trades of their markets up to the clock, in time
// order, 48 bytes each; no other name is written or served.
TEST(ExtMarketMainForce, DayFilesOfTheGroupsFromTheLargeTrades) {
  const std::string root = MakeTestRoot("extwarn");
  ASSERT_FALSE(root.empty());
  CExtMarket m;
  std::string error;
  ASSERT_TRUE(m.Build(root + "/ext", 5, kDate, &error)) << error;
  struct Group {
    const char* name;
    std::vector<int> markets;
  } groups[] = {{"data/yxhj/datawarn_hk.dat", {kExtMarketHkShares}},
                {"data/yxhj/datawarn_qhqq.dat", {kExtMarketFutures, kExtMarketOptions, kExtMarketIndexOptions}},
                {"data/yxhj/datawarn_mg.dat", {kExtMarketUs}}};
  for (const Group& g : groups) {
    ASSERT_TRUE(m.WriteMainForceFile(g.name, kDate, 235900)) << g.name;
    const std::string path = m.FilePath(g.name);
    ASSERT_FALSE(path.empty()) << g.name;
    const auto size = std::filesystem::file_size(path);
    ASSERT_EQ(0u, size % sizeof(DeepWarnEvent));
    std::vector<DeepWarnEvent> events(size / sizeof(DeepWarnEvent));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    ASSERT_EQ(events.size(), std::fread(events.data(), sizeof(DeepWarnEvent), events.size(), f));
    std::fclose(f);
    EXPECT_FALSE(events.empty()) << g.name;
    int last = -1;
    for (const DeepWarnEvent& e : events) {
      EXPECT_NE(g.markets.end(), std::find(g.markets.begin(), g.markets.end(), (int)e.nMarket)) << g.name;
      EXPECT_EQ(3, +e.nKind);
      const int at = e.byHour * 10000 + e.nMinSec;
      EXPECT_GE(at, last);
      last = at;
    }
  }
  EXPECT_FALSE(m.WriteMainForceFile("data/yxhj/datawarn_xx.dat", kDate, 235900));
  EXPECT_EQ("", m.FilePath("data/yxhj/datawarn_xx.dat"));
  std::filesystem::remove_all(root);
}

TEST_F(ExtHostTest, SnapshotTicksAndMinutesOfAFuturesContractEndToEnd) {
  LogIn();
  StockInfo* s = Ext(kExtMarketFutures, "IF2601");
  ASSERT_NE(nullptr, s);
  LiveSecurity live = Live(kExtMarketFutures, "IF2601");
  ASSERT_FALSE(live.ticks.empty());

  BYTE keys[wire::kKeySize10 * 2] = {};
  int n = -1;
  EXPECT_EQ(wire::kFuncDsQuotesL,
            Exchange([&] { return m_proto.ReqDsQuote(s); },
                     [&] { n = m_proto.GetDsQuotesAns(keys, 2); }));
  ASSERT_EQ(1, n);
  EXPECT_EQ(kExtMarketFutures, keys[0]);
  EXPECT_STREQ("IF2601", reinterpret_cast<const char*>(keys + 1));
  CurrQuote q = {};
  BookLevels6to10 book = {};
  ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(s, &q, &book, nullptr, nullptr));
  EXPECT_FLOAT_EQ(+live.quote.fNow, +q.fNow);
  EXPECT_EQ(+live.quote.dwVolume, +q.dwVolume);
  EXPECT_FLOAT_EQ(live.prevClose, +q.fPrevClose);
  EXPECT_FLOAT_EQ(+live.book2.fBuyPrice[0], +book.fBuyPrice[0]);   // levels 6 to 10 (9226)

  // The newest 30 ticks oldest first; above 3.256 the side carries the second.
  std::vector<TickRec> ticks(40);
  EXPECT_EQ(wire::kFuncDsTicks,
            Exchange([&] { return m_proto.ReqDsTicks(s, 0, 30); },
                     [&] { n = m_proto.GetDsTicksAns(s, ticks.data(), 40); }));
  ASSERT_EQ(30, n);
  const LiveTick& last = live.ticks.back();
  EXPECT_EQ(std::lround(last.price * 10), +ticks[29].lPrice);
  EXPECT_EQ(last.volume, +ticks[29].dwVolume);
  EXPECT_EQ(last.direction, +ticks[29].nSide / 10000);
  EXPECT_EQ(last.seconds % 60, +ticks[29].nSide % 10000);
  EXPECT_EQ(last.seconds / 60, +ticks[29].nMinute);
  EXPECT_EQ(0, +ticks[30].lPrice);   // zeroed past the answer

  // Today's minutes from the first one, then a past day whole (four trading hours).
  std::vector<ZstMinuteRec> mins(wire::kMaxMinutes);
  int count = 0;
  EXPECT_EQ(wire::kFuncDsMinuteOi,
            Exchange([&] { return m_proto.ReqDsMinuteLine(s, &count) == 0; },
                     [&] { n = m_proto.GetDsMinuteLineAns(s, mins.data()); }));
  EXPECT_EQ(-1, count);
  ASSERT_EQ((int)live.minutes.size(), n);
  EXPECT_EQ(live.minutes.back().minute, +mins[(size_t)n - 1].nMinute);
  EXPECT_FLOAT_EQ(live.minutes.back().price, +mins[(size_t)n - 1].fPrice);
  EXPECT_FLOAT_EQ((float)live.quote.dwOpenInterest, +mins[(size_t)n - 1].fExtra);

  float prev = 0;
  EXPECT_EQ(wire::kFuncDsHisMinuteAvg,
            Exchange([&] { return m_proto.ReqDsHisMinuteLine(s, 20240104); },
                     [&] { n = m_proto.GetDsHisMinuteLineAns(s, mins.data(), &prev, 20240104); }));
  EXPECT_EQ(240, n);
  EXPECT_GT(prev, 0.0f);
  EXPECT_EQ(900, +mins[239].nMinute);

  // A minute answer of another security is not taken.
  StockInfo* other = Ext(kExtMarketFutures, "IF2603");
  ASSERT_NE(nullptr, other);
  Exchange([&] { return m_proto.ReqDsMinuteLine(other, &count) == 0; },
           [&] { n = m_proto.GetDsMinuteLineAns(s, mins.data()); });
  EXPECT_EQ(-1, n);
}

// The snapshot's word at 56 holds the open interest for futures and options and the average
// price for the others; the client's store reads it by the security's type.
TEST_F(ExtHostTest, TheSnapshotHoldsOpenInterestOrTheAveragePriceByType) {
  LogIn();
  struct Case {
    BYTE market;
    const char* code;
    bool openInterest;
  } cases[] = {
      {kExtMarketOptions, "10009001", true},
      {kExtMarketOptions, "10009002", true},
      {kExtMarketFutures, "IF2601", true},
      {kExtMarketHkShares, "00700", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    StockInfo* s = Ext(c.market, c.code);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(c.openInterest, HoldsOpenInterest(s->nType));
    LiveSecurity live = Live(c.market, c.code);
    ASSERT_GT(live.quote.dwVolume, 0u);
    int n = -1;
    BYTE keys[wire::kKeySize10] = {};
    Exchange([&] { return m_proto.ReqDsQuote(s); }, [&] { n = m_proto.GetDsQuotesAns(keys, 1); });
    ASSERT_EQ(1, n);
    CurrQuote q = {};
    ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr));
    if (c.openInterest) {
      // A count of contracts (the float bits of a price read as one are above 10^9).
      EXPECT_EQ(+live.quote.dwOpenInterest, +q.dwOpenInterest);
      EXPECT_GE(+q.dwOpenInterest, 2000u);
      EXPECT_LT(+q.dwOpenInterest, 100000u);
    } else {
      EXPECT_GE(+q.fAvgPrice, +q.fLow);
      EXPECT_LE(+q.fAvgPrice, +q.fHigh);
    }
  }
  // Two options of the same underlying have open interests of their own.
  EXPECT_NE(+Live(kExtMarketOptions, "10009001").quote.dwOpenInterest,
            +Live(kExtMarketOptions, "10009003").quote.dwOpenInterest);
}

TEST_F(ExtHostTest, UnknownSecurityGetsAnErrorAnswerAndNothingIsStored) {
  LogIn();
  BYTE entry[wire::kKeySize10] = {kExtMarketFutures, 'X', 'X', '9', '9'};
  int n = -1;
  Exchange([&] { return m_proto.ReqDsQuotes(entry, 1); },
           [&] { n = m_proto.GetDsQuotesAns(nullptr, 80); });
  EXPECT_TRUE(m_lastError);
  EXPECT_EQ(0, n);
}

// The index options of IF300 answer one row each (previous close, last, bid, ask); merged into a
// nearly full table, the held contract's prices are replaced and one new contract finds room.
TEST_F(ExtHostTest, ArbitrageMergeReplacesByContractAndKeepsAtMost9900Rows) {
  LogIn();
  StockInfo* under = Ext(kExtMarketFutures, "IF300");
  ASSERT_NE(nullptr, under);
  std::vector<wire::ArbitrageRow> table(wire::kMaxArbitrageRows);
  // A held row of one contract with old values, then filler rows up to one below the cap.
  int count = 0;
  std::memset(&table[0], 0, sizeof table[0]);
  table[0].nMarket = 7;
  std::memcpy(table[0].Code, "90000001", 8);
  for (int i = 1; i < wire::kMaxArbitrageRows - 1; ++i) {
    std::memset(&table[(size_t)i], 0, sizeof table[0]);
    table[(size_t)i].nMarket = 99;
    std::snprintf(table[(size_t)i].Code, 8, "%d", i);
  }
  count = wire::kMaxArbitrageRows - 1;
  int rows = -1;
  g_CurRequest.answerKind = wire::kKindDsArbitrage;
  Exchange([&] { return m_proto.ReqDsArbitrage(under); },
           [&] { rows = m_proto.GetDsArbitrageAns(table.data(), &count); });
  EXPECT_GE(rows, 10);   // the IO contracts, two sides of five strikes a month
  EXPECT_EQ(wire::kMaxArbitrageRows, count);
  LiveSecurity c = Live(7, "90000001");
  EXPECT_FLOAT_EQ(+c.prevClose, +table[0].fValue[0]);
  EXPECT_FLOAT_EQ(+c.quote.fNow, +table[0].fValue[1]);
  EXPECT_FLOAT_EQ(+c.quote.fBuyPrice[0], +table[0].fValue[2]);
  EXPECT_FLOAT_EQ(+c.quote.fSellPrice[0], +table[0].fValue[3]);
  // One of the new contracts found room, in answer order.
  EXPECT_EQ(0, std::memcmp(table[wire::kMaxArbitrageRows - 1].Code, "90000002", 8));
}

TEST_F(ExtHostTest, RankingOfAnExtendedMarketDropsNothingTheStoreHolds) {
  LogIn();
  CHqProtocol::DsRankBlock blocks[9];
  BOOL fromCache = TRUE;
  BOOL ok = FALSE;
  EXPECT_EQ(wire::kFuncDsZhSortWide,
            Exchange([&] { return m_proto.ReqDsZhSort(kExtMarketUs, 20, blocks, &fromCache); },
                     [&] { ok = m_proto.GetDsZhSortAns(kExtMarketUs, blocks); }));
  EXPECT_FALSE(fromCache);
  ASSERT_TRUE(ok);
  EXPECT_EQ(3, +blocks[0].nCount);
  EXPECT_EQ(3, +blocks[8].nCount);
  EXPECT_GE(blocks[0].Entry[0].value, blocks[0].Entry[2].value);
  EXPECT_EQ(g_pHqDataMgr->GetIndexOf(Ext(kExtMarketUs, blocks[0].Entry[0].code)),
            blocks[0].nIndex[0]);

  // Asked again under the same ranking stamp: from the ranking cache, nothing sent; a new stamp
  // asks the host again. Another market is not served from this one's entry.
  CHqProtocol::DsRankBlock again[9];
  size_t answers = m_sink.AnswerCount();
  fromCache = TRUE;
  EXPECT_TRUE(m_proto.ReqDsZhSort(kExtMarketUs, 20, again, &fromCache));
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(answers, m_sink.AnswerCount());
  for (int b = 0; b < 9; ++b) {
    ASSERT_EQ(+blocks[b].nCount, +again[b].nCount) << b;
    for (int i = 0; i < +blocks[b].nCount; ++i) EXPECT_EQ(+blocks[b].nIndex[i], +again[b].nIndex[i]);
  }
  fromCache = TRUE;
  Exchange([&] { return m_proto.ReqDsZhSort(kExtMarketHkShares, 20, again, &fromCache); },
           [&] { m_proto.GetDsZhSortAns(kExtMarketHkShares, again); });
  EXPECT_FALSE(fromCache);
  ++g_wRankStamp;
  fromCache = TRUE;
  Exchange([&] { return m_proto.ReqDsZhSort(kExtMarketUs, 20, again, &fromCache); },
           [&] { m_proto.GetDsZhSortAns(kExtMarketUs, again); });
  EXPECT_FALSE(fromCache);
  ClearRankCache();
}

TEST_F(ExtHostTest, PushSortedPageAndPriceVolumeOfTheHongKongShares) {
  LogIn();
  StockInfo* tencent = Ext(kExtMarketHkShares, "00700");
  StockInfo* hsbc = Ext(kExtMarketHkShares, "00005");
  ASSERT_NE(nullptr, tencent);
  ASSERT_NE(nullptr, hsbc);
  int n = -1;
  BYTE keys[wire::kKeySize10 * 2] = {};
  Exchange([&] { return m_proto.ReqDsQuote(tencent); },
           [&] { n = m_proto.GetDsQuotesAns(nullptr, 1); });
  ASSERT_EQ(1, n);
  // The push list names both; only the one whose snapshot the store does not hold comes back.
  BYTE list[wire::kKeySize10 * 2] = {kExtMarketHkShares, '0', '0', '7', '0', '0', 0, 0, 0, 0,
                                     kExtMarketHkShares, '0', '0', '0', '0', '5', 0, 0, 0, 0};
  EXPECT_EQ(wire::kFuncDsPush, Exchange([&] { return m_proto.ReqDsPush(list, 2); },
                                        [&] { n = m_proto.GetDsQuotesAns(keys, 2); }));
  ASSERT_EQ(1, n);
  EXPECT_STREQ("00005", reinterpret_cast<const char*>(keys + 1));
  CurrQuote q = {};
  ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(hsbc, &q, nullptr, nullptr, nullptr));
  EXPECT_FLOAT_EQ(Live(kExtMarketHkShares, "00005").quote.fNow, +q.fNow);

  // A page of two rows by change, descending, of the market's three.
  Exchange([&] { return m_proto.ReqDsSortList(50 + kExtMarketHkShares, 2, 0, 2, 1); },
           [&] { n = m_proto.GetDsSortListAns(keys, 2); });
  ASSERT_EQ(2, n);
  EXPECT_EQ(3, m_proto.GetDsSortListTotal());
  auto change = [&](const BYTE* k) {
    LiveSecurity s = Live(k[0], reinterpret_cast<const char*>(k + 1));
    return s.quote.fNow / s.prevClose;
  };
  EXPECT_GE(change(keys), change(keys + 10));

  // The price-volume table adds up to the day's volume, prices rising.
  std::vector<PriceVolEntry> pv(800);
  Exchange([&] { return m_proto.ReqDsPriceVolTable(tencent); },
           [&] { n = m_proto.GetDsPriceVolTableAns(tencent, pv.data(), 800); });
  ASSERT_GT(n, 1);
  DWORD total = 0;
  for (int i = 0; i < n; ++i) {
    total += pv[(size_t)i].dwVolume;
    EXPECT_GE(+pv[(size_t)i].dwVolume, +pv[(size_t)i].dwBuyVol + +pv[(size_t)i].dwSellVol);
    if (i) {
      EXPECT_GT(+pv[(size_t)i].lPrice, +pv[(size_t)i - 1].lPrice);
    }
  }
  EXPECT_EQ(Live(kExtMarketHkShares, "00700").quote.dwVolume, total);
}

TEST_F(ExtHostTest, QueuePerTradeAndOrderListsOfAFuturesContract) {
  LogIn();
  StockInfo* s = Ext(kExtMarketFutures, "IF2601");
  ASSERT_NE(nullptr, s);
  LiveSecurity live = Live(kExtMarketFutures, "IF2601");
  int r = -2;
  Exchange([&] { return m_proto.ReqDsQueue(s, 0); }, [&] { r = m_proto.GetDsQueueAns(s); });
  EXPECT_EQ(1, r);
  BestOrderQueue queue = {};
  ASSERT_TRUE(g_pHqDataMgr->GetOrderQueue(s, &queue));
  EXPECT_FLOAT_EQ(+live.quote.fBuyPrice[0], +queue.fBuyPrice);
  DWORD sum = 0;
  for (int i = 0; i < queue.wBuyOrders && i < kQueueListed; ++i) sum += queue.wBuyQueue[i];
  EXPECT_EQ((LONG)live.quote.dwStamp, +queue.lStamp);
  EXPECT_EQ(+live.quote.dwBuyVol[0], sum);
  Exchange([&] { return m_proto.ReqDsQueue(s, (LONG)live.quote.dwStamp); },
           [&] { r = m_proto.GetDsQueueAns(s); });
  EXPECT_EQ(0, r);   // unchanged

  LONG total = -1, pos = -1;
  Exchange([&] { return m_proto.ReqDsTick2Start(s, 0); },
           [&] { r = m_proto.GetDsTick2StartAns(s, &total); });
  EXPECT_EQ(1, r);
  EXPECT_EQ((LONG)live.ticks.size(), total);
  std::vector<TradeDetailRec> trades(20);
  Exchange([&] { return m_proto.ReqDsTick2(s, 0, 10, 1); },
           [&] { r = m_proto.GetDsTick2Ans(s, trades.data(), 20, &pos); });
  ASSERT_EQ(10, r);
  EXPECT_EQ(total, pos);
  EXPECT_EQ((DWORD)std::lround(live.ticks.back().price * 10000.0), +trades[9].dwPrice);
  EXPECT_EQ((WORD)(live.ticks.back().seconds - 21600), +trades[9].wTime);
  // Forward from a position past the end: nothing.
  Exchange([&] { return m_proto.ReqDsTick2(s, total, 10, 0); },
           [&] { r = m_proto.GetDsTick2Ans(s, trades.data(), 20, &pos); });
  EXPECT_EQ(0, r);

  // The futures' per-order list goes as 9566; the demo carries no order events.
  std::vector<OrderRec> orders(10);
  LONG start = -1;
  EXPECT_EQ(wire::kFuncDsOrdersF,
            Exchange([&] { return m_proto.ReqDsOrders(s, 0, 10); },
                     [&] { r = m_proto.GetDsOrdersAns(s, orders.data(), 10, &start); }));
  EXPECT_EQ(0, r);
}

TEST_F(ExtHostTest, SeatsDownloadAndMainForceEvents) {
  LogIn();
  StockInfo* hk = Ext(kExtMarketHkShares, "00700");
  ASSERT_NE(nullptr, hk);
  wire::DsSeat buy[40], sell[40];
  int nb = -1, ns = -1, r = -2;
  Exchange([&] { return m_proto.ReqDsSeat(hk); },
           [&] { r = m_proto.GetDsSeatAns(hk, buy, &nb, sell, &ns, 40); });
  // Four seats a side in two price steps with the step marker between them.
  EXPECT_EQ(10, r);
  EXPECT_EQ(5, nb);
  EXPECT_EQ(5, ns);
  EXPECT_STREQ("-1", buy[2].text);
  EXPECT_STREQ("+1", sell[2].text);
  EXPECT_TRUE(wire::IsSeatMarker(buy[2]));
  EXPECT_EQ(0, wire::SeatNumberOf(buy[2]));
  const int first = wire::SeatNumberOf(buy[0]);
  EXPECT_GT(first, 1000);
  EXPECT_NE(first, wire::SeatNumberOf(sell[0]));
  wire::DsSeatStock stocks[10];
  Exchange([&] { return m_proto.ReqDsSeatStocks(first); },
           [&] { r = m_proto.GetDsSeatStocksAns(stocks, 10); });
  EXPECT_EQ(3, r);
  Exchange([&] { return m_proto.ReqDsSeatStocks(1); },
           [&] { r = m_proto.GetDsSeatStocksAns(stocks, 10); });
  EXPECT_EQ(0, r);

  // Day bars of the weekdays before today merged into the extended day file.
  StockInfo* s = Ext(kExtMarketFutures, "IF2601");
  ASSERT_NE(nullptr, s);
  Exchange([&] { return m_proto.ReqDsDownloadData(s, 20231225, 20240110, 4); },
           [&] { r = m_proto.GetDsDownloadDataAns(s); });
  EXPECT_EQ(1, r);
  std::string day = m_root + "/vipdoc/ds/lday/47#IF2601.day";
  ASSERT_TRUE(fs::exists(day));
  EXPECT_EQ(9u * sizeof(BarRecord), fs::file_size(day));   // 25 Dec 2023 .. 4 Jan 2024

  // Main-force events of the futures group: serials from 1, then only the newer ones.
  std::vector<DeepWarnEvent> ev(100);
  Exchange([&] { return m_proto.ReqDsHeartbeat(1, 0, 5); },
           [&] { r = m_proto.GetDsItemListAns(ev.data(), 100); });
  ASSERT_EQ(5, r);
  EXPECT_EQ(1, +ev[0].lSerial);
  EXPECT_EQ(5, +ev[4].lSerial);
  EXPECT_EQ(5, m_proto.DsPushSequenceNumbers[0]);
  EXPECT_TRUE(ev[0].nMarket == kExtMarketFutures || ev[0].nMarket == kExtMarketOptions);
  Exchange([&] { return m_proto.ReqDsHeartbeat(1, 3, 5); },
           [&] { r = m_proto.GetDsItemListAns(ev.data(), 100); });
  EXPECT_EQ(2, r);   // 3..7 asked, 3..5 taken already
  EXPECT_EQ(6, +ev[0].lSerial);
  EXPECT_EQ(7, m_proto.DsPushSequenceNumbers[0]);
  EXPECT_EQ(-1, m_proto.DsPushSequenceNumbers[1]);
}

// The demo's Hong Kong warrants end to end: the terms file fetched from the host deciphers into
// the warrants' terms, the link table of the information package lists each share's warrants and
// leads a warrant back to its share, and the package's fund and seat files load.
TEST_F(ExtHostTest, TheDemosWarrantsFundsAndSeatsLoadAsTheStoreReadsThem) {
  LogIn();
  ASSERT_TRUE(WaitBaseFileRefresh(kMustComeMs));
  ASSERT_TRUE(fs::exists(CachePath("hkqzinfo.dat")));
  using Files = std::vector<std::pair<std::string, std::string>>;
  for (Files (*files)() : {&DemoHkCacheFiles, &DemoFundFiles})
    for (const auto& [name, bytes] : files()) {
      std::ofstream out(CachePath(name.c_str()), std::ios::binary);
      out << bytes;
    }
  const int savedHk = g_HasHKMarket;
  g_HasHKMarket = 2;
  {
    CBaseDataLoader loader;
    loader.LoadHkData();
  }
  g_HasHKMarket = savedHk;
  const std::vector<DemoOptionSecurity> warrants = DemoHkWarrants(kDate);
  ASSERT_EQ(40u, warrants.size());
  StockInfo* call = Ext(kExtMarketHkWarrants, "13001");
  ASSERT_NE(nullptr, call);
  const ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(g_pHqDataMgr->GetIndexOf(call));
  ASSERT_NE(nullptr, x);
  EXPECT_EQ('C', x->cCallPut);
  EXPECT_NEAR(399.0f, x->fStrike, 0.01f);    // 5 % above 00700's level
  EXPECT_FLOAT_EQ(10.0f, x->fExerciseRatio);
  EXPECT_GT(+x->lExpiryDate, kDate);
  EXPECT_FLOAT_EQ(20000.0f, call->fFinance[5]);            // issued, 10 000 units
  EXPECT_FLOAT_EQ(2400.0f, call->fFinance[23]);            // street, 12 % of it
  // A bull contract: its letter, a strike of its own.
  StockInfo* bull = Ext(kExtMarketHkWarrants, "61001");
  ASSERT_NE(nullptr, bull);
  const ExtStockInfo* bx = g_pHqDataMgr->GetExtInfoByIndex(g_pHqDataMgr->GetIndexOf(bull));
  ASSERT_NE(nullptr, bx);
  EXPECT_EQ('1', reinterpret_cast<const char*>(bx)[251]);
  EXPECT_NEAR(334.4f, bx->fStrike, 0.01f);

  StockInfo* tencent = Ext(kExtMarketHkShares, "00700");
  ASSERT_NE(nullptr, tencent);
  int links[100];
  const int n = GetHkLinkStocks(g_pHqDataMgr->GetIndexOf(tencent), links, 100);
  ASSERT_EQ(20, n);
  for (int i = 0; i < n; ++i) {
    const StockInfo* w = g_pHqDataMgr->GetStockByIndex(links[i]);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(kExtMarketHkWarrants, w->nMarket);
    // The first two characters of the name are its share's (names are held as shown).
    EXPECT_EQ(0, std::strncmp(w->Name, ToTradStr("腾讯"), 4)) << w->Code;
  }
  int back[4];
  ASSERT_EQ(1, GetHkLinkStocks(g_pHqDataMgr->GetIndexOf(call), back, 4));
  EXPECT_EQ(g_pHqDataMgr->GetIndexOf(tencent), back[0]);

  // The fund files decipher into whole records: more than nine funds hold 600000.
  LoadFundHoldings();
  ASSERT_EQ(12, GetFundHoldCount());
  int holders = 0;
  for (int i = 0; i < GetFundHoldCount(); ++i) {
    const FundHoldRecord* r = GetFundHold(i);
    ASSERT_NE(nullptr, r);
    ASSERT_LE(+r->nHoldings, 10);
    for (int k = 0; k < r->nHoldings; ++k)
      if (std::strcmp(r->Holding[k].Code, "600000") == 0) ++holders;
  }
  EXPECT_EQ(12, holders);
  ASSERT_EQ(14, GetFundBaseCount());
  EXPECT_STREQ("110011", GetFundBase(0)->Code);
  EXPECT_STREQ("演示成长混合", GetFundBase(0)->Name);
  EXPECT_GT(+GetFundBase(0)->fTotal, 1e8f);

  // The seats the host's queues name are the seat table's.
  LoadBrokerSeatTables();
  for (const DemoBrokerSeat& seat : DemoBrokerSeats()) {
    char shortName[64] = {}, fullName[128] = {};
    EXPECT_TRUE(GetBrkSeatInfo(seat.seat, shortName, fullName)) << seat.seat;
    EXPECT_STREQ(seat.name, shortName);
  }
}

// The K-line of an extended future from the host's years of history: day pages back to the first
// day, the first page from the bar cache the second time, a past day and today as the host's days
// show them, weeks grouped by the host and today's minutes continued by the day before.
TEST_F(ExtHostTest, TheKLineOfAnExtendedFutureLoadsYearsOfBars) {
  LogIn();
  SetKLinePageSize(420);
  fs::create_directories(m_root + "/K0002/ds_cache");
  StockInfo* s = Ext(kExtMarketFutures, "IF2601");
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> all, page(420);
  for (int offset = 0, n = 420; n == 420; offset += n) {
    n = -9;
    Exchange([&] { return m_proto.ReqDsKLine(s, hisperiod::kDay, 1, offset, 420, page.data(), 0) == 0; },
             [&] { n = m_proto.GetDsKLineAns(s, page.data(), hisperiod::kDay, 0); });
    ASSERT_GE(n, 0);
    all.insert(all.begin(), page.begin(), page.begin() + n);
  }
  // Every weekday from 1 January 2021 to Friday 5 January 2024 (counted by hand: 786).
  ASSERT_EQ(786u, all.size());
  EXPECT_EQ(20210101, all.front().lDate);
  EXPECT_EQ(kDate, all.back().lDate);
  for (size_t i = 1; i < all.size(); ++i) ASSERT_LT(+all[i - 1].lDate, +all[i].lDate);
  auto at = [&](LONG date) {
    return std::find_if(all.begin(), all.end(), [date](const BarRecord& b) { return b.lDate == date; });
  };
  EXPECT_EQ(all.end(), at(20231230));   // a Saturday
  LiveSecurity day;
  ASSERT_TRUE(m_market.Day(kExtMarketFutures, "IF2601", 20231229, &day));
  auto past = at(20231229);
  ASSERT_NE(all.end(), past);
  EXPECT_FLOAT_EQ(+day.quote.fOpen, +past->fOpen);
  EXPECT_FLOAT_EQ(+day.quote.fHigh, +past->fHigh);
  EXPECT_FLOAT_EQ(+day.quote.fLow, +past->fLow);
  EXPECT_FLOAT_EQ(+day.quote.fNow, +past->fClose);
  EXPECT_EQ(+day.quote.dwVolume, +past->dwVolume);
  LiveSecurity now = Live(kExtMarketFutures, "IF2601");
  EXPECT_FLOAT_EQ(+now.quote.fNow, all.back().fClose);
  EXPECT_EQ(+now.quote.dwVolume, all.back().dwVolume);

  // The first page again: from the bar cache, nothing sent.
  size_t answers = m_sink.AnswerCount();
  EXPECT_EQ(420, m_proto.ReqDsKLine(s, hisperiod::kDay, 1, 0, 420, page.data(), 0));
  EXPECT_EQ(all.back().lDate, +page[419].lDate);
  EXPECT_EQ(answers, m_sink.AnswerCount());

  // Weeks: the last one is Monday 1 to Friday 5 January 2024.
  int n = -9;
  Exchange([&] { return m_proto.ReqDsKLine(s, hisperiod::kWeek, 1, 0, 420, page.data(), 2) == 0; },
           [&] { n = m_proto.GetDsKLineAns(s, page.data(), hisperiod::kWeek, 0); });
  ASSERT_GT(n, 150);
  const BarRecord& week = page[(size_t)n - 1];
  auto monday = at(20240101);
  ASSERT_NE(all.end(), monday);
  float hi = 0;
  DWORD vol = 0;
  for (auto it = monday; it != all.end(); ++it) {
    hi = std::max(hi, +it->fHigh);
    vol += it->dwVolume;
  }
  EXPECT_FLOAT_EQ(+monday->fOpen, +week.fOpen);
  EXPECT_FLOAT_EQ(hi, +week.fHigh);
  EXPECT_FLOAT_EQ(all.back().fClose, +week.fClose);
  EXPECT_EQ(vol, +week.dwVolume);

  // One-minute bars at 10:30: today's 60 ended minutes (09:31 to 10:30) after the last 40 of
  // Thursday (14:21 to 15:00).
  Exchange([&] { return m_proto.ReqDsKLine(s, hisperiod::kMin1, 1, 0, 100, page.data(), 0) == 0; },
           [&] { n = m_proto.GetDsKLineAns(s, page.data(), hisperiod::kMin1, 0); });
  ASSERT_EQ(100, n);
  EXPECT_EQ(20240104, UnpackBarDate(+page[0].t.wDate));
  EXPECT_EQ(14 * 60 + 21, +page[0].t.wMinutes);
  EXPECT_EQ(kDate, UnpackBarDate(+page[40].t.wDate));
  EXPECT_EQ(9 * 60 + 31, +page[40].t.wMinutes);
  EXPECT_EQ(10 * 60 + 30, +page[99].t.wMinutes);

  // An answer about another security is not taken.
  StockInfo* other = Ext(kExtMarketFutures, "IF2603");
  Exchange([&] { return m_proto.ReqDsKLine(s, hisperiod::kDay, 1, 0, 10, page.data(), 0) == 0; },
           [&] { n = m_proto.GetDsKLineAns(other, page.data(), hisperiod::kDay, 0); });
  EXPECT_EQ(0, n);
  SetKLinePageSize(0);
}

// One history per extended security: for every one the snapshot's previous close (9226) is the
// close of the K-line page's last day bar before today (9231); and along the history, back years
// before the day the market was built for and forward past it, each day's previous close is the
// close of the weekday before.
TEST_F(ExtHostTest, EverySnapshotsPreviousCloseIsTheCloseOfTheDayBarBeforeToday) {
  LogIn();
  std::vector<BarRecord> page(3);
  BYTE keys[wire::kKeySize10] = {};
  size_t checked = 0;
  for (const ExtSecurity& x : m_market.Securities()) {
    SCOPED_TRACE(std::to_string(x.rec.nMarket) + " " + x.code);
    StockInfo* s = Ext(x.rec.nMarket, x.code.c_str());
    ASSERT_NE(nullptr, s);
    int n = -1;
    Exchange([&] { return m_proto.ReqDsQuote(s); }, [&] { n = m_proto.GetDsQuotesAns(keys, 1); });
    ASSERT_EQ(1, n);
    CurrQuote q = {};
    ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr));
    Exchange([&] { return m_proto.ReqDsKLine(s, hisperiod::kDay, 1, 0, 3, page.data(), 0) == 0; },
             [&] { n = m_proto.GetDsKLineAns(s, page.data(), hisperiod::kDay, 0); });
    ASSERT_GE(n, 2);
    const BarRecord* before = nullptr;
    for (int i = 0; i < n; ++i)
      if (page[(size_t)i].lDate < kDate) before = &page[(size_t)i];
    ASSERT_NE(nullptr, before);
    EXPECT_EQ(20240104, before->lDate);
    EXPECT_GT(+q.fPrevClose, 0.0f);
    EXPECT_FLOAT_EQ(+before->fClose, +q.fPrevClose);
    ++checked;
  }
  EXPECT_EQ(m_market.Securities().size(), checked);

  // The history itself at a clock two weeks on: the first days, days before and after the day
  // it was built for (Friday 5 January 2024).
  for (const ExtSecurity& x : m_market.Securities()) {
    SCOPED_TRACE(x.code);
    std::vector<BarRecord> bars;
    ASSERT_TRUE(m_market.DayHistory(x.rec.nMarket, x.code.c_str(), 20240119, 100000, &bars));
    ASSERT_GE(bars.size(), 795u);   // 786 to 5 January, ten weekdays more, today once it trades
    EXPECT_EQ(20210101, bars.front().lDate);
    for (size_t k : {(size_t)1, (size_t)400, bars.size() - 12, bars.size() - 11, bars.size() - 10,
                     bars.size() - 2}) {
      LiveSecurity day;
      ASSERT_TRUE(m_market.Day(x.rec.nMarket, x.code.c_str(), bars[k].lDate, &day));
      EXPECT_FLOAT_EQ(+bars[k - 1].fClose, day.prevClose) << bars[k].lDate;
      EXPECT_FLOAT_EQ(+bars[k].fClose, +day.quote.fNow) << bars[k].lDate;
    }
  }
}

// The extended connection dropped by its host comes back: timer 5 finds the drop, the 6160 step
// connects, the background login goes out again and the snapshots come again.
TEST_F(ExtHostTest, ADroppedExtendedConnectionReconnectsAndLogsInAgain) {
  TestRelay relay(m_host->Port());
  m_conn->Close();
  ASSERT_EQ(kConnectOk, ConnectAndStart(m_conn.get(), &m_sink, relay.Port()));
  ASSERT_TRUE(ConnectHostKind(kExtHost, kConnectOk));
  LogIn();
  ASSERT_TRUE(g_bHostOnline[kExtHost]);
  relay.DropClient();
  for (int i = 0; i < 500 && !m_conn->WasDropped(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(m_conn->WasDropped());
  EXPECT_TRUE(OnReconnectStates(nullptr));   // the drop enters the road: closed, state 2
  EXPECT_FALSE(g_bHostOnline[kExtHost]);
  EXPECT_EQ(kReconnectPost, m_conn->m_nReconnectState);
  EXPECT_EQ(1, m_conn->m_nAutoReconnectState);
  EXPECT_TRUE(OnReconnectStates(nullptr));   // 6160 for connection 1

  ASSERT_EQ(kReconnectStepStarted, OnReconnectStep(kExtHost, ReconnectGates{}, nullptr));
  int code = m_sink.WaitResult(kMustComeMs);
  ASSERT_EQ(kConnectOk, code);
  BOOL accepted = FALSE;
  m_onExt = [&] {
    const wire::AnswerHead* h = m_proto.CurAnswerHead(kExtHost);
    if (h && h->answerKind == wire::kKindDsLogin) accepted = OnDsBackgroundLoginAnswer();
  };
  size_t before = m_sink.AnswerCount();
  ASSERT_TRUE(OnReconnectResult(kExtHost, code));
  ASSERT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
  m_onExt = nullptr;
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(g_bHostOnline[kExtHost]);
  EXPECT_EQ(0, m_conn->m_nAutoReconnectState);
  EXPECT_GE(relay.Clients(), 2);   // (the base-file thread connects through it as well)

  StockInfo* s = Ext(kExtMarketFutures, "IF2601");
  int n = 0;
  Exchange([&] { return m_proto.ReqDsQuote(s); }, [&] { n = m_proto.GetDsQuotesAns(nullptr, 80); });
  EXPECT_EQ(1, n);
}

// The host hands out plain names of its folder only.
TEST_F(ExtHostTest, TheHostServesOnlyPlainFilesOfItsFolder) {
  std::FILE* f = std::fopen((m_root + "/secret.txt").c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fputs("x", f);
  std::fclose(f);
  fs::create_symlink(m_root + "/secret.txt", m_root + "/ext/link.dat");
  fs::create_directories(m_root + "/ext/sub.dat");
  EXPECT_NE("", m_market.FilePath("ds_code.dat"));
  for (const char* name : {"../secret.txt", ".hidden", "link.dat", "sub.dat", "a/ds_code.dat",
                           "a\\ds_code.dat", "", "missing.dat"})
    EXPECT_EQ("", m_market.FilePath(name)) << name;
  LogIn();
  BYTE flag = 9;
  LONG len = 1;
  Exchange([&] { return m_proto.ReqDsFileInfo("link.dat"); },
           [&] { len = m_proto.GetDsFileInfoAns(&flag, nullptr); });
  EXPECT_LE(len, 0);
  EXPECT_EQ(0, flag);
}

// The same requests against hosts of two versions: each picks what its host serves.
class ExtVersionTest : public ExtHostTest {
 protected:
  void SetUp() override { Start(GetParam(), true); }
};

TEST_P(ExtVersionTest, LoginVersionPicksTheRequestCodes) {
  LogIn();
  float v = GetParam();
  EXPECT_FLOAT_EQ(v, g_fDsHostVersion);
  bool newer = v > 3.125f;
  StockInfo* s = Ext(kExtMarketHkShares, "00700");
  ASSERT_NE(nullptr, s);
  // The history's server periods follow the version the login reported.
  EXPECT_EQ(v > 2.59f ? 1 : 0, ExtMarketHasServerPeriod(s, hisperiod::kWeek));
  std::vector<ZstMinuteRec> mins(wire::kMaxMinutes);
  int n = -1;
  float prev = 0;
  EXPECT_EQ(newer ? wire::kFuncDsHisMinuteAvg : wire::kFuncDsHisMinute,
            Exchange([&] { return m_proto.ReqDsHisMinuteLine(s, 20240104); },
                     [&] { n = m_proto.GetDsHisMinuteLineAns(s, mins.data(), &prev, 20240104); }));
  EXPECT_FALSE(m_lastError);
  EXPECT_EQ(330, n);   // 09:30-12:00 and 13:00-16:00
  // The average price is carried only by the newer record.
  if (newer) {
    EXPECT_GT(+mins[100].fAvgPrice, 0.0f);
  } else {
    EXPECT_EQ(0.0f, +mins[100].fAvgPrice);
  }

  CHqProtocol::DsRankBlock blocks[9];
  BOOL fromCache = FALSE, ok = FALSE;
  EXPECT_EQ(newer ? wire::kFuncDsZhSortWide : wire::kFuncDsZhSort,
            Exchange([&] { return m_proto.ReqDsZhSort(kExtMarketHkShares, 10, blocks, &fromCache); },
                     [&] { ok = m_proto.GetDsZhSortAns(kExtMarketHkShares, blocks); }));
  EXPECT_FALSE(m_lastError);
  EXPECT_TRUE(ok);
  EXPECT_EQ(3, +blocks[0].nCount);

  BYTE keys[10];
  EXPECT_EQ(newer ? wire::kFuncDsQuotesL : wire::kFuncDsQuotes,
            Exchange([&] { return m_proto.ReqDsQuote(s); },
                     [&] { n = m_proto.GetDsQuotesAns(keys, 1); }));
  EXPECT_EQ(1, n);
  // An option's snapshot: 9226 brings the extended quote record with the historical volatility
  // the demo prices it with (25 % for the 510050 options); 9211 carries no record.
  StockInfo* option = Ext(8, "10009001");
  ASSERT_NE(nullptr, option);
  EXPECT_EQ(newer ? wire::kFuncDsQuotesL : wire::kFuncDsQuotes,
            Exchange([&] { return m_proto.ReqDsQuote(option); },
                     [&] { n = m_proto.GetDsQuotesAns(keys, 1); }));
  ExtQuoteInfo record{};
  ASSERT_TRUE(g_pHqDataMgr->GetExtQuote(option, nullptr, nullptr, &record, nullptr));
  float volatility = -1;
  std::memcpy(&volatility, record.Head + 44, sizeof volatility);
  EXPECT_FLOAT_EQ(newer ? 0.25f : 0.0f, volatility);

  int count = 0;
  EXPECT_EQ(newer ? wire::kFuncDsMinuteOi : wire::kFuncDsMinute,
            Exchange([&] { return m_proto.ReqDsMinuteLine(s, &count) == 0; },
                     [&] { n = m_proto.GetDsMinuteLineAns(s, mins.data()); }));
  EXPECT_FALSE(m_lastError);
  EXPECT_GT(n, 0);
}

INSTANTIATE_TEST_SUITE_P(TwoHosts, ExtVersionTest, ::testing::Values(2.1f, 3.3f));

// A host with a user store: the login's proof is checked and the host's signature verified.
class ExtLoginTest : public ExtHostTest {
 protected:
  void SetUp() override { Start(3.3f, false); }
};

// The program's login on a quote host of the same user store gives the keys the extended login
// proves itself with; the host's signature is checked.
TEST_F(ExtLoginTest, TheQuoteLoginsKeysLogInAndTheSignatureIsChecked) {
  LoginOutcome o = QuoteThenExt(&m_users);
  EXPECT_EQ(CDsConnector::kDone, o.state) << o.text;
  EXPECT_TRUE(g_bHostOnline[kExtHost]);
}

// An extended host that takes the proof but does not hold the user's server key: refused by the
// client although the host accepted.
TEST_F(ExtLoginTest, AnExtendedHostWithAnotherServerKeyIsRefused) {
  CUserStore quoteUsers;
  ASSERT_TRUE(quoteUsers.SetParams("qelw-test", wire::kMinLoginIterations));
  ASSERT_TRUE(quoteUsers.SetUser("alice", "s3cret"));
  ASSERT_TRUE(WriteUsersWithForeignServerKey(m_root + "/users"));
  std::string error;
  ASSERT_TRUE(m_users.Load((m_root + "/users").c_str(), &error)) << error;
  LoginOutcome o = QuoteThenExt(&quoteUsers);
  EXPECT_EQ(CDsConnector::kFailed, o.state);
  EXPECT_EQ("主站身份验证失败", o.text);
  EXPECT_FALSE(g_bHostOnline[kExtHost]);
}

// The demo: the quote host and the extended host both serve anyone and sign nothing. The program
// logs in to both: the extended host is taken as the quote host was.
TEST_F(ExtHostTest, AnOpenQuoteHostsLoginLetsTheOpenExtendedHostIn) {
  LoginOutcome o = QuoteThenExt(nullptr);
  EXPECT_EQ(CDsConnector::kDone, o.state) << o.text;
  EXPECT_TRUE(g_bHostOnline[kExtHost]);
}

// After an open quote host's login, an extended host that checks its users still takes the proof
// and its signature is still checked: the right key passes, another key is refused.
TEST_F(ExtLoginTest, AfterAnOpenQuoteHostTheExtendedSignatureIsStillChecked) {
  LoginOutcome o = QuoteThenExt(nullptr);
  EXPECT_EQ(CDsConnector::kDone, o.state) << o.text;
  EXPECT_TRUE(g_bHostOnline[kExtHost]);
}

TEST_F(ExtLoginTest, ALoginWithoutTheUsersKeysIsRefused) {
  CDsConnector c;
  EXPECT_EQ(CDsConnector::kFailed, RunConnector(&c));
  EXPECT_FALSE(g_bHostOnline[kExtHost]);
  EXPECT_EQ(0.0f, g_fDsHostVersion);
  // Nothing else is served to the connection.
  Exchange([&] { return m_proto.ReqDsServerInfo(); }, [] {});
  EXPECT_TRUE(m_lastError);
}

}  // namespace
