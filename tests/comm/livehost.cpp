// The live-host fixture of the quotes and series tests: folders, the demo market behind the
// quote host, the store's code tables and the client's login.
#include "tests/comm/livehost.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "comm/requester.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wirelogin.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "quotehost/hostsession.h"
#include "tests/common/testfolders.h"

// Runs a real quote host on a loopback port over a demo market, and connects and logs in a client
// whose store is loaded from the same securities. The order matters: the market folder is loaded
// before the live market and the code tables are made from it, and the answer handler is in place
// before the login. StopLiveHost undoes this, silencing the handler first.
void LiveHostTest::StartLiveHost(const char* tag, LONG date, LONG time,
                                 std::initializer_list<const char*> dirs, unsigned folders,
                                 bool tfz) {
  m_root = MakeTestRoot(tag, {"K0002/hq_cache"});
  ASSERT_FALSE(m_root.empty());
  for (const char* d : dirs) std::filesystem::create_directories(m_root + "/K0002/" + d);
  SetTestFolders(m_root, folders);
  SendMode = 1;

  std::string error;
  ASSERT_TRUE(BuildDemoMarket(m_root + "/market", &error)) << error;
  ASSERT_TRUE(m_folder.Load(m_root + "/market", &error)) << error;
  ASSERT_TRUE(m_live.Build(m_folder, 7, &error)) << error;
  // Captures by value, as the clock is called after this method returns. It stands still at the
  // given date and time, for the live market and the host alike.
  auto clock = [date, time](LONG* d, LONG* t) {
    *d = date;
    *t = time;
  };
  m_live.SetClock(clock);
  ASSERT_TRUE(m_users.SetParams("qelw-test", wire::kMinLoginIterations));
  // The same name and password that Login sends.
  ASSERT_TRUE(m_users.SetUser("alice", "s3cret"));
  // The config holds pointers to the fixture's members, so these must outlive the host.
  m_config.users = &m_users;
  m_config.market = &m_folder;
  m_config.live = &m_live;
  m_config.clock = clock;
  m_host = std::make_unique<CQuoteHost>(m_config);
  // Port 0 lets the system pick a free port; the client asks m_host->Port() for it.
  ASSERT_TRUE(m_host->Start("127.0.0.1", 0, &error)) << error;

  WriteCodeTables(date, tfz);
  // The base table a first login installs from the program folder (empty until data comes).
  std::filesystem::copy_file(QEL_PROGRAM_DIR "/base.dbf", m_root + "/K0002/hq_cache/base.dbf",
                             std::filesystem::copy_options::overwrite_existing);
  g_pHqDataMgr = new CHqDataMgr;
  ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));

  m_conn = std::make_unique<CHostConnect>(FALSE, &m_sink);
  m_sink.connects[0] = m_conn.get();
  g_pHostConnect[kQuoteHost] = m_conn.get();
  ASSERT_EQ(kConnectOk, ConnectAndStart(m_conn.get(), &m_sink, m_host->Port()));
  ASSERT_TRUE(ConnectHostKind(kQuoteHost, kConnectOk));
  g_pHqProtocol = &m_proto;
  m_sink.onAnswer = [this](int, const wire::AnswerHead& h) {
    // Error answers never reach m_decode; a test finds them in the sink.
    if (!h.IsError()) m_decode(h);
  };
  Login();
  m_live.Advance();
}

void LiveHostTest::StopLiveHost() {
  // Cleared first, so that no answer arriving during the teardown is decoded into a store about to
  // be freed.
  m_sink.onAnswer = nullptr;
  m_conn.reset();
  g_pHostConnect[kQuoteHost] = nullptr;
  g_pHqProtocol = nullptr;
  // Null when StartLiveHost stopped at an earlier assertion.
  if (m_host) m_host->Stop();
  FreeDataMgr();
  if (!m_root.empty()) std::filesystem::remove_all(m_root);
}

void LiveHostTest::WriteCodeTables(LONG date, bool tfz) {
  for (int m = 0; m < 2; ++m) {
    std::string prefix = m == 0 ? "sz" : "sh";
    FILE* f = std::fopen((m_root + "/K0002/hq_cache/" + prefix + "m.tnf").c_str(), "wb");
    ASSERT_NE(nullptr, f);
    BYTE head[50] = {};
    // The table's date sits in bytes 42 to 45 of the 50-byte head; the rest stays zero.
    std::memcpy(head + 42, &date, 4);
    std::fwrite(head, 1, sizeof head, f);
    for (const MarketSecurity& s : m_folder.Securities(m)) {
      StockInfo si;
      ConvertCodeTableRecord(reinterpret_cast<const BYTE*>(&s.rec), &si);
      si.nMarket = (BYTE)m;
      std::fwrite(&si, sizeof si, 1, f);
    }
    std::fclose(f);
    if (tfz) {
      std::ofstream out(m_root + "/K0002/hq_cache/" + prefix + ".tfz", std::ios::binary);
      // One zeroed entry per security, so the file matches the table's record count.
      std::string zeros(m_folder.Securities(m).size() * kTfzEntrySize, '\0');
      out.write(zeros.data(), (std::streamsize)zeros.size());
    }
  }
}

void LiveHostTest::Login() {
  const wire::HelloBody* hello = m_conn->GetHello();
  ASSERT_NE(nullptr, hello);
  std::vector<BYTE> body;
  ASSERT_TRUE(BuildLoginRequest(*hello, wire::kFuncLoginAlt, "alice", "s3cret", &body));
  // Answers are indexed from 0, so the count before sending is the index of the login's answer:
  // with 2 already there, wait for 3 and read Answer(2).
  size_t before = m_sink.AnswerCount();
  g_CurRequest.answerKind = wire::kKindLogin;
  ASSERT_TRUE(m_conn->Send(body.data(), (int)body.size()));
  ASSERT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
  ASSERT_FALSE(m_sink.Answer(before).head.IsError());
}
