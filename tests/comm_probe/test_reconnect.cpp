// Reconnection: the idle drop of each connection at its limit, the reconnect states 1 -> 2 ->
// message 6160 to the frame, a reconnect that finds its host again, and the one-shot timer 26.
#include <gtest/gtest.h>

#include <chrono>

#include "comm/commmsg.h"
#include "comm/hostconnect.h"
#include "comm/loginconfig.h"
#include "comm/reconnect.h"
#include "comm/requester.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/winapi.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// The main frame's share: runs the reconnect of timer 26 when it falls due.
class CFrameStub : public CLogWnd {
 public:
  using CLogWnd::CLogWnd;
  int timer26 = 0;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_TIMER && w == kTimerInitReconnect) {
      ++timer26;
      OnReconnectTimer(m_hWnd);
    }
    return CLogWnd::WindowProc(m, w, l);
  }
};

class ReconnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "QelProbeFrame";
    RegisterClass(&wc);
    ASSERT_TRUE(frame.CreateEx(0, "QelProbeFrame", "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    for (auto& c : conns) c.reset();
    g_pHostConnect[0] = g_pHostConnect[1] = nullptr;
    frame.DestroyWindow();
    QelTest::Pump();
  }
  CHostConnect* Make(int n, int port) {
    conns[n] = std::make_unique<CHostConnect>(n == kExtHost, &sink);
    sink.connects[n] = conns[n].get();
    g_pHostConnect[n] = conns[n].get();
    EXPECT_EQ(ConnectAndStart(conns[n].get(), &sink, port), kConnectOk);
    return conns[n].get();
  }
  // Messages UM_RECONNECT posted to the frame, as (wparam, lparam).
  std::vector<std::pair<WPARAM, LPARAM>> Reconnects() {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    MSG msg;
    while (PeekMessage(&msg, frame.m_hWnd, UM_RECONNECT, UM_RECONNECT, PM_REMOVE))
      out.emplace_back(msg.wParam, msg.lParam);
    return out;
  }

  std::vector<LoggedMsg> log;
  CFrameStub frame{&log};
  TestSink sink;
  std::unique_ptr<CHostConnect> conns[2];
};

TEST_F(ReconnectTest, EachConnectionDropsAfterItsSilentTicksAndTheStatesFollow) {
  struct Case {
    int conn;
    int lastSilentTick;   // the last tick that leaves it connected
  } cases[] = {{kExtHost, 30}, {kQuoteHost, 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conn);
    FakeHost host(FakeHost::Greeting(c.conn == kExtHost ? 1 : 0));
    CHostConnect* conn = Make(c.conn, host.Port());
    for (int t = 1; t <= c.lastSilentTick; ++t) ASSERT_EQ(OnIdleTimer(FALSE), 0) << t;
    // A download holds the counters.
    EXPECT_EQ(OnIdleTimer(TRUE), 0);
    EXPECT_TRUE(conn->IsConnected());
    EXPECT_EQ(conn->m_nReconnectState, kReconnectNone);
    EXPECT_EQ(OnIdleTimer(FALSE), 1 << c.conn);
    EXPECT_FALSE(conn->IsConnected());
    EXPECT_EQ(conn->m_nReconnectState, kReconnectClose);

    // Timer 5: state 1 closes and becomes 2; the next tick posts 6160 with the connection.
    EXPECT_TRUE(OnReconnectStates(frame.m_hWnd));
    EXPECT_EQ(conn->m_nReconnectState, kReconnectPost);
    EXPECT_TRUE(Reconnects().empty());
    EXPECT_TRUE(OnReconnectStates(frame.m_hWnd));
    auto posted = Reconnects();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 0u);
    EXPECT_EQ(posted[0].second, c.conn);

    // The 6160 step reconnects: state 1 while connecting, and the host is back.
    ASSERT_TRUE(ReconnectHost(c.conn));
    EXPECT_EQ(conn->m_nReconnectState, kReconnectClose);
    ASSERT_EQ(sink.WaitResult(3000), kConnectOk);
    ASSERT_TRUE(conn->StartReqThread());
    EXPECT_TRUE(conn->IsConnected());
    EXPECT_FALSE(OnReconnectStates(frame.m_hWnd));   // a connected host is left alone
    conn->m_nReconnectState = kReconnectNone;
    conns[c.conn].reset();
    g_pHostConnect[c.conn] = nullptr;
  }
}

TEST_F(ReconnectTest, AnAnswerResetsTheIdleCountAndAFailedReconnectGoesBackToPost) {
  FakeHost host(FakeHost::Greeting(1));
  CHostConnect* conn = Make(kExtHost, host.Port());
  for (int t = 0; t < 30; ++t) OnIdleTimer(FALSE);
  g_CurRequest.answerKind = 200;
  BYTE body[2] = {3, 0};
  ASSERT_TRUE(conn->Send(body, 2));
  ASSERT_TRUE(host.WaitRequests(1, 3000));
  host.Answer(0);
  ASSERT_TRUE(sink.WaitAnswers(1, 3000));
  for (int t = 0; t < 30; ++t) EXPECT_EQ(OnIdleTimer(FALSE), 0);
  EXPECT_TRUE(conn->IsConnected());

  // The host is gone: the connect result fails and the state goes back to 2.
  conn->Close();
  conn->SetHost("127.0.0.1", 0);
  EXPECT_FALSE(ReconnectHost(kExtHost));
  EXPECT_EQ(conn->m_nReconnectState, kReconnectPost);
  OnReconnectFailed(kExtHost);
  EXPECT_EQ(conn->m_nReconnectState, kReconnectPost);
  // The quote connection is looked at first and ends the tick.
  CHostConnect quote(FALSE, &sink);
  g_pHostConnect[kQuoteHost] = &quote;
  quote.m_nReconnectState = kReconnectPost;
  EXPECT_TRUE(OnReconnectStates(frame.m_hWnd));
  auto posted = Reconnects();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].second, kQuoteHost);
  g_pHostConnect[kQuoteHost] = nullptr;
}

// The reconnect step's attempts against a host that is gone: the fourth hands over to the
// automatic reconnect unless HintSwitch is set, the fifth goes offline with its notice; a modal
// window or a connected host takes no attempt, and the extended host is only left alone. Going
// offline logs a Level-2 user out of the user-communication module.
int g_userCommLogouts = 0;
TEST_F(ReconnectTest, TheStepCountsItsAttemptsToTheAutomaticReconnectAndOffline) {
  struct Case {
    int hintSwitch;
    int atFourth;
    int level2;
  } cases[] = {{1, kReconnectStepStarted, 1}, {0, kReconnectStepAuto, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hintSwitch);
    g_bL2LoginMode = c.level2;
    g_userCommLogouts = 0;
    QelCtlTest::Scope boxes;
    g_LoginCfg.bHintSwitch = c.hintSwitch;
    ResetReconnectAttempts();
    log.clear();
    CHostConnect quote(FALSE, &sink);
    g_pHostConnect[kQuoteHost] = &quote;
    quote.SetHost("127.0.0.1", 1);   // nothing listens there
    ReconnectGates gates;
    gates.bModalOpen = TRUE;
    EXPECT_EQ(kReconnectStepNone, OnReconnectStep(kQuoteHost, gates, frame.m_hWnd));
    EXPECT_EQ(0, GetReconnectAttempts());
    gates.bModalOpen = FALSE;
    for (int attempt = 1; attempt <= 3; ++attempt) {
      ASSERT_EQ(kReconnectStepStarted, OnReconnectStep(kQuoteHost, gates, frame.m_hWnd));
      EXPECT_EQ(kReconnectClose, quote.m_nReconnectState);
      int code = sink.WaitResult(5000);
      EXPECT_NE(kConnectOk, code);
      EXPECT_FALSE(OnReconnectResult(kQuoteHost, code));
      EXPECT_EQ(kReconnectPost, quote.m_nReconnectState);
    }
    int fourth = OnReconnectStep(kQuoteHost, gates, frame.m_hWnd);
    EXPECT_EQ(c.atFourth, fourth);
    if (fourth == kReconnectStepStarted) {
      OnReconnectResult(kQuoteHost, sink.WaitResult(5000));
    } else {
      EXPECT_EQ(kReconnectNone, quote.m_nReconnectState);
      QelTest::Pump();
      int commands = 0;
      for (const LoggedMsg& m : log) commands += m.msg == WM_COMMAND && m.wParam == kCmdConnectQuoteHost;
      EXPECT_EQ(1, commands);
    }
    gates.logOutUserComm = [] { ++g_userCommLogouts; };
    EXPECT_EQ(0, g_userCommLogouts);
    EXPECT_EQ(kReconnectStepOffline, OnReconnectStep(kQuoteHost, gates, frame.m_hWnd));
    EXPECT_EQ(c.level2, g_userCommLogouts);
    EXPECT_EQ(kReconnectNone, quote.m_nReconnectState);
    ASSERT_EQ(1, boxes.Count(QelCtlTest::Kind::MessageBox));
    EXPECT_NE(std::string::npos,
              boxes.Last(QelCtlTest::Kind::MessageBox)->text.find(
                  reinterpret_cast<const char*>(u8"進入脫機運行狀態")));
    g_pHostConnect[kQuoteHost] = nullptr;
  }
  g_LoginCfg.bHintSwitch = 1;
  g_bL2LoginMode = 0;
  ResetReconnectAttempts();

  // The extended host: left alone while its markets are off, the status window says
  // "disconnected".
  CHostConnect ext(TRUE, &sink);
  g_pHostConnect[kExtHost] = &ext;
  ext.m_nReconnectState = kReconnectPost;
  ReconnectGates off;
  off.bExtEnabled = FALSE;
  EXPECT_EQ(kReconnectStepNone, OnReconnectStep(kExtHost, off, frame.m_hWnd));
  EXPECT_EQ(kReconnectNone, ext.m_nReconnectState);
  EXPECT_EQ(2, ext.m_nAutoReconnectState);
  g_pHostConnect[kExtHost] = nullptr;
}

// A drop during a download: the notice, the download's flag cleared and the cancel command to its
// dialog; nothing while the conversion thread runs or no download runs.
TEST_F(ReconnectTest, ConnectionLossCancelsARunningDownload) {
  QelCtlTest::Scope boxes;
  int running = 1;
  log.clear();
  EXPECT_FALSE(ConnectionLoss(frame.m_hWnd, &running, TRUE));   // converting: left alone
  EXPECT_EQ(1, running);
  EXPECT_TRUE(ConnectionLoss(frame.m_hWnd, &running, FALSE));
  EXPECT_EQ(0, running);
  ASSERT_EQ(1, boxes.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_NE(std::string::npos, boxes.Last(QelCtlTest::Kind::MessageBox)
                                   ->text.find(reinterpret_cast<const char*>(u8"下載失敗")));
  int cancels = 0;
  for (const LoggedMsg& m : log) cancels += m.msg == WM_COMMAND && LOWORD(m.wParam) == IDCANCEL;
  EXPECT_EQ(1, cancels);
  EXPECT_FALSE(ConnectionLoss(frame.m_hWnd, &running, FALSE));   // no download runs now
}

TEST_F(ReconnectTest, Timer26FiresOnceAfter302SecondsAndAsksForTheQuoteConnect) {
  CHostConnect quote(FALSE, &sink);
  g_pHostConnect[kQuoteHost] = &quote;
  QelTestClock::Enable();
  ASSERT_TRUE(StartInitReconnectTimer(frame.m_hWnd));
  QelTestClock::Advance(kInitReconnectDelay - 1);
  EXPECT_EQ(frame.timer26, 0);
  auto t = std::chrono::steady_clock::now();
  QelTestClock::Advance(1);
  EXPECT_EQ(frame.timer26, 1);
  long long waited = MsSince(t);
  EXPECT_GE(waited, 450);
  EXPECT_LT(waited, 2600);
  QelTestClock::Advance(kInitReconnectDelay * 2);
  EXPECT_EQ(frame.timer26, 1);   // one shot
  QelTestClock::Disable();
  QelTest::Pump();
  int commands = 0;
  for (const LoggedMsg& m : log)
    commands += m.msg == WM_COMMAND && m.wParam == kCmdConnectQuoteHost;
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(quote.m_nAutoReconnectState, 1);
  g_pHostConnect[kQuoteHost] = nullptr;
}

TEST_F(ReconnectTest, Timer26DoesNothingWhileTheQuoteHostIsConnected) {
  FakeHost host;
  CHostConnect* quote = Make(kQuoteHost, host.Port());
  EXPECT_FALSE(OnReconnectTimer(frame.m_hWnd));
  QelTest::Pump();
  for (const LoggedMsg& m : log) EXPECT_NE(m.msg, (UINT)WM_COMMAND);
  EXPECT_EQ(quote->m_nAutoReconnectState, 0);
}

}  // namespace
