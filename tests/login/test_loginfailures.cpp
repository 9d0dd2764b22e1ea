// The login road's failures against the quote host and a scripted host: a connect failure, the
// same-host retries of ReConnectNum, a silent host, a code table of too few securities, a cancel
// after the tables were rewritten, and hostile answers, each ending with the road's text.
#include <atomic>
#include <functional>
#include <thread>

#include "comm/wire/wirecodes.h"
#include "comm/wire/wiredata.h"
#include "datastore/marketclock.h"
#include "tests/comm/fakehost.h"
#include "tests/comm/relay.h"
#include "tests/login/roadfixture.h"

namespace {

// A host of the test's script: each request is answered with the frame the responder builds
// (none: the host stays silent), on a thread of its own.
class ScriptedHost {
 public:
  using Responder = std::function<std::vector<BYTE>(const FakeRequest&)>;
  explicit ScriptedHost(Responder r) : m_respond(std::move(r)) {
    m_thread = std::thread([this] {
      size_t next = 0;
      while (!m_stop) {
        if (!m_fake.WaitRequests(next + 1, 50)) continue;
        std::vector<BYTE> frame = m_respond(m_fake.Request(next));
        if (!frame.empty()) m_fake.SendRaw(frame);
        ++next;
      }
    });
  }
  ~ScriptedHost() {
    m_stop = true;
    m_thread.join();
  }
  int Port() const { return m_fake.Port(); }

 private:
  FakeHost m_fake;
  Responder m_respond;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// Answers sent whole, never compressed.
std::vector<BYTE> Frame(const FakeRequest& r, const std::vector<BYTE>& body, BYTE flags = 0) {
  return FakeHost::AnswerFrame(r, body, flags, 1u << 30);
}

// Sound answers up to the code tables: an anonymous host that serves no files.
std::vector<BYTE> SoundAnswer(const FakeRequest& r) {
  std::vector<BYTE> body;
  switch (r.Function()) {
    case wire::kFuncLoginAlt: {
      wire::LoginAnswer a;
      a.result = 1;
      a.serverDate = 20240105;
      wire::EncodeLoginAnswer(a, &body);
      break;
    }
    case wire::kFuncLoginInfo: {
      wire::LoginInfoAnswer a;
      a.serverDate = 20240105;
      a.serverTime = 100000;
      for (int m = 0; m < 2; ++m) {
        a.sessions[m][0] = {570, 690};
        a.sessions[m][1] = {780, 900};
      }
      wire::EncodeLoginInfoAnswer(a, &body);
      break;
    }
    case wire::kFuncUserVerify: {
      wire::UserVerifyAnswer a;
      a.result = 1;
      wire::EncodeUserVerifyAnswer(a, &body);
      break;
    }
    case wire::kFuncFileInfo: {
      wire::FileInfoAnswer a;
      a.length = 0;
      wire::EncodeFileInfoAnswer(a, &body);
      break;
    }
    case wire::kFuncRemoteMsgCfg:
      wire::EncodeRemoteMsgAnswer({}, &body);
      break;
    case wire::kFuncNotice: {
      wire::NoticeAnswer a;
      wire::EncodeNoticeAnswer(a, &body);
      break;
    }
    case wire::kFuncSessionInfo: {
      wire::SessionInfoAnswer a;
      wire::EncodeSessionInfoAnswer(a, &body);
      break;
    }
    default:
      return {};
  }
  return Frame(r, body);
}

class LoginFailures : public LoginRoadTest {};

TEST_F(LoginFailures, ConnectFailureWithOneHostEndsWithoutAskingForAnother) {
  int dead = DeadPort();
  Hosts({dead});
  CLoginHarness& d = Login();
  EXPECT_EQ(CLoginHarness::kFailed, d.Run(20000));
  EXPECT_EQ("不能连接到主站!", d.status.back());
  EXPECT_EQ(1, d.attempts["127.0.0.1:" + std::to_string(dead)]);
  EXPECT_EQ(0, d.questions);
}

// Before the open (08:50 by the market clock) a host that cannot be reached is initialising: the
// login says so and asks for no other host.
TEST_F(LoginFailures, ConnectFailureBeforeTheOpenTriesNoOtherHost) {
  StartHost();
  int dead = DeadPort();
  Hosts({dead, m_host->Port()});
  SetLocalTimeSource([](SYSTEMTIME* t) {
    *t = SYSTEMTIME{};
    t->wYear = 2024, t->wMonth = 1, t->wDay = 5, t->wHour = 8, t->wMinute = 50;
  });
  CLoginHarness& d = Login();
  int outcome = d.Run(20000);
  SetLocalTimeSource(TenOClock);
  EXPECT_EQ(CLoginHarness::kFailed, outcome);
  ASSERT_FALSE(d.status.empty());
  EXPECT_EQ("行情正在初始化,请稍候再连接!", d.status.back());
  EXPECT_EQ(1, d.attempts["127.0.0.1:" + std::to_string(dead)]);
  EXPECT_EQ(0, d.attempts["127.0.0.1:" + std::to_string(m_host->Port())]);
  EXPECT_EQ(0, d.questions);
}

TEST_F(LoginFailures, ReConnectNumTwoGivesThreeTriesPerHost) {
  StartHost();
  int dead = 0, dead2 = 0;
  DeadPorts(&dead, &dead2);
  g_LoginCfg.nReConnectNum = 2;
  // The dead host three times, then the question before the next host, then that host.
  Hosts({dead, m_host->Port()});
  CLoginHarness& d = Login();
  ASSERT_EQ(CLoginHarness::kLoggedIn, d.Run(30000));
  EXPECT_EQ(3, d.attempts["127.0.0.1:" + std::to_string(dead)]);
  EXPECT_EQ(1, d.attempts["127.0.0.1:" + std::to_string(m_host->Port())]);
  EXPECT_EQ(1, d.questions);
  // Declining the other host ends the login after the three tries.
  Hosts({dead, m_host->Port()});
  d.attempts.clear();
  d.questionAnswer = IDCANCEL;
  d.status.clear();
  EXPECT_EQ(CLoginHarness::kFailed, d.Run(30000));
  EXPECT_EQ(3, d.attempts["127.0.0.1:" + std::to_string(dead)]);
  EXPECT_EQ(0, d.attempts["127.0.0.1:" + std::to_string(m_host->Port())]);
  EXPECT_EQ(0, g_HostLists[kListHq].nCurrent);   // the host declined is not made current
  // The walk ends when it comes back to the first host it switched to; the host of the first
  // attempt is tried again before that.
  Hosts({dead, dead2});
  d.attempts.clear();
  d.questions = 0;
  d.questionAnswer = IDOK;
  EXPECT_EQ(CLoginHarness::kFailed, d.Run(30000));
  EXPECT_EQ(6, d.attempts["127.0.0.1:" + std::to_string(dead)]);
  EXPECT_EQ(3, d.attempts["127.0.0.1:" + std::to_string(dead2)]);
  EXPECT_EQ(2, d.questions);
}

TEST_F(LoginFailures, SilentHostTimesTheLoginOutSlowHostDoesNot) {
  StartHost();
  // Three silent ticks of a second: the slow host answers well inside one, even on a loaded machine.
  Login().Ctl().m_nStepTickMs = 1000;
  {
    TestRelay slow(m_host->Port());
    slow.SetDelayMs(150);   // every answer within one tick of the step timer
    Hosts({slow.Port()});
    EXPECT_EQ(CLoginHarness::kLoggedIn, Login().Run(60000));
    EXPECT_FALSE(Contains(Login().status, "数据请求超时!"));
    EXPECT_EQ(0, g_bDataReqTimedOut);
  }
  TestRelay silent(m_host->Port());
  silent.StopAfter(4);      // greeting, login, login information, user verification
  Hosts({silent.Port()});
  Login().status.clear();
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(CLoginHarness::kFailed, Login().Run(30000));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                .count();
  EXPECT_EQ("数据请求超时!", Login().status.back());
  EXPECT_EQ(1, g_bDataReqTimedOut);
  EXPECT_GE(ms, 2 * 1000);   // at least two silent ticks before the third
}

TEST_F(LoginFailures, CodeTableOfFewerThan100SecuritiesCancelsNamingTheHost) {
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
  ASSERT_EQ(CLoginHarness::kCancelled, Login().Run(30000));
  char box[128];
  std::snprintf(box, sizeof box, "INF数据有问题!(站点:127.0.0.1[%d])\r\n请在通讯设置中更换主站",
                m_host->Port());
  EXPECT_TRUE(Contains(Login().boxes, box));
  EXPECT_FALSE(g_pHostConnect[kQuoteHost]->IsConnected());
}

TEST_F(LoginFailures, CancelAfterTheTablesWereRewrittenLeavesThemStale) {
  StartHost();
  Hosts({m_host->Port()});
  CLoginHarness& d = Login();
  // The block files come after both tables were written: cancel there (Esc).
  bool cancelled = false;
  d.onStatus = [&](const std::string& s) {
    if (!cancelled && s == "更新概念板块...") {
      cancelled = true;
      d.PostCancel();
    }
  };
  ASSERT_EQ(CLoginHarness::kCancelled, d.Run(30000));
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(TnfHeadZero("hq_cache/szm.tnf"));
  EXPECT_TRUE(TnfHeadZero("hq_cache/shm.tnf"));
  // The next login fetches them again and finishes.
  d.onStatus = nullptr;
  d.status.clear();
  ASSERT_EQ(CLoginHarness::kLoggedIn, d.Run(30000));
  EXPECT_TRUE(Contains(d.status, "传输深圳初始化数据"));
  EXPECT_FALSE(TnfHeadZero("hq_cache/szm.tnf"));
}

TEST_F(LoginFailures, HostileAnswersEndTheLoginWithAText) {
  Login().Ctl().m_nStepTickMs = 300;
  struct Case {
    const char* what;
    std::function<std::vector<BYTE>(const FakeRequest&)> respond;
    int outcome;
    const char* text;   // the last status text
  };
  Case cases[] = {
      {"short login information",
       [](const FakeRequest& r) {
         return r.Function() == wire::kFuncLoginInfo ? Frame(r, {1, 2, 3}) : SoundAnswer(r);
       },
       CLoginHarness::kFailed, "连接失败!"},
      {"oversized code-table count",
       [](const FakeRequest& r) {
         if (r.Function() != wire::kFuncCodeTableInfo) return SoundAnswer(r);
         wire::CodeInfoAnswer a;
         a.count = 0x7FFFFFFF;
         std::vector<BYTE> body;
         wire::EncodeCodeInfoAnswer(a, &body);
         return Frame(r, body);
       },
       CLoginHarness::kCancelled, nullptr},
      {"a compressed body that does not inflate",
       [](const FakeRequest& r) {
         if (r.Function() != wire::kFuncUserVerify) return SoundAnswer(r);
         BYTE head[wire::kAnswerHeadSize];
         wire::AnswerHead h;
         h.requesterId = r.head.requesterId;
         h.answerKind = r.head.answerKind;
         h.mode = r.head.mode;
         h.function = r.Function();
         h.flags = wire::kFlagCompressed;
         h.wireLen = 16;
         h.rawLen = 4000;
         wire::EncodeAnswerHead(head, h);
         std::vector<BYTE> frame(head, head + sizeof head);
         frame.insert(frame.end(), 16, 0xEE);
         return frame;
       },
       CLoginHarness::kFailed, "数据请求超时!"},
      {"an error answer to the login",
       [](const FakeRequest& r) {
         if (r.Function() != wire::kFuncLoginAlt) return SoundAnswer(r);
         std::vector<BYTE> body;
         wire::EncodeError(wire::kErrBadRequest, "请求格式错误", &body);
         return Frame(r, body, wire::kFlagError);
       },
       CLoginHarness::kFailed, "连接失败!"},
  };
  for (Case& c : cases) {
    ScriptedHost host(c.respond);
    Hosts({host.Port()});
    Login().status.clear();
    Login().boxes.clear();
    EXPECT_EQ(c.outcome, Login().Run(20000)) << c.what;
    if (c.text) {
      EXPECT_EQ(c.text, Login().status.back()) << c.what;
    } else {
      ASSERT_FALSE(Login().boxes.empty()) << c.what;
      EXPECT_EQ(0u, Login().boxes.back().find("INF数据有问题!(站点:127.0.0.1[")) << c.what;
    }
  }
}

}  // namespace
