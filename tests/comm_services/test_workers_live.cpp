// The communication's worker threads against the project's quote host: the heartbeat's
// verification of the user sets its activity mark, the morning refresh over the cooperating
// host hands every security's statistics to the UI thread, and the shut-down ends every worker
// that a silent host holds in a read by shutting its socket.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "comm/heartbeat.h"
#include "comm/hostlist.h"
#include "comm/morningfetch.h"
#include "comm/startupfetch.h"
#include "comm/workerstop.h"
#include "datastore/hqdatamgr.h"
#include "app/rightsrecord.h"
#include "platform/wnd/winapi.h"
#include "tests/comm/fakehost.h"
#include "tests/comm_services/relayedhost.h"

namespace {

// Blocks until `done`, with a deadline far beyond what a normal run needs (the sanitizer builds run
// several times slower); calls `each` between looks.
template <typename Done, typename Each>
bool WaitUntil(Done done, Each each, int seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    each();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
template <typename Done>
bool WaitUntil(Done done) { return WaitUntil(done, [] {}); }

// The frame's share of the morning refresh: the answers stored on the UI thread.
class CMorningFrame : public CLogWnd {
 public:
  using CLogWnd::CLogWnd;
  int stored = 0;
  int answers = 0;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgMorningData) {
      ++answers;
      int n = OnMorningRefreshData(w);
      stored += n > 0 ? n : 0;
      return 0;
    }
    return CLogWnd::WindowProc(m, w, l);
  }
};

class WorkersLiveTest : public RelayedHostTest {
 protected:
  void SetUp() override {
    StartRelayed("workers");
    // The lists name the host itself: the relay serves the quote connection alone.
    for (int kind : {kListHq, kListCoo}) {
      HostList& l = g_HostLists[kind];
      l = HostList();
      l.nCount = 1;
      std::snprintf(l.Hosts[0].Address, sizeof l.Hosts[0].Address, "%s", "127.0.0.1");
      l.Hosts[0].nPort = (WORD)m_host->Port();
    }
  }
  void TearDown() override {
    StopHeartbeatThread(5000);
    WaitStartupFetch2(10000);
    for (HostList& l : g_HostLists) l = HostList();
    StopRelayed();
  }
};

TEST_F(WorkersLiveTest, TheHeartbeatMarksEachVerifiedCycleAndStopsWhenAsked) {
  TakeHeartbeatActivity();
  ASSERT_TRUE(StartHeartbeatThread(&m_frame, 50, 100));
  EXPECT_FALSE(StartHeartbeatThread(&m_frame, 50, 100));   // one at a time
  EXPECT_TRUE(WaitUntil([] { return TakeHeartbeatActivity(); }));
  EXPECT_TRUE(StopHeartbeatThread(5000));
  EXPECT_FALSE(IsHeartbeatRunning());

  // A host that does not verify the user (none listens there): no mark.
  g_HostLists[kListHq].Hosts[0].nPort = 1;
  TakeHeartbeatActivity();
  ASSERT_TRUE(StartHeartbeatThread(&m_frame, 50, 100));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(StopHeartbeatThread(5000));
  EXPECT_FALSE(TakeHeartbeatActivity());
}

// The thread's rights check: a feature in use whose letter the account lacks is found.
TEST_F(WorkersLiveTest, TheHeartbeatFindsAFeatureWithoutItsRightsLetter) {
  ResetUserRights();
  g_szRightLetters[0] = 'A';
  g_szRightLetters[1] = 0;
  g_bRightsRefused = 0;
  g_UserRight.bFeatureE = 1;
  ASSERT_TRUE(StartHeartbeatThread(&m_frame, 60000, 20));
  WaitUntil([] { return g_bRightsRefused.load() != 0; });
  EXPECT_EQ(1, g_bRightsRefused.load());
  EXPECT_TRUE(StopHeartbeatThread(5000));
  g_bRightsRefused = 0;
  g_szRightLetters[0] = 0;
  ResetUserRights();
}

TEST_F(WorkersLiveTest, TheMorningRefreshBringsTheStatisticsOfEverySecurity) {
  std::vector<LoggedMsg> log;
  CMorningFrame frame(&log);
  ASSERT_TRUE(frame.CreateEx(0, "QelServicesFrame", "morning", WS_POPUP, 0, 0, 10, 10, nullptr,
                             nullptr));
  const int securities = g_pHqDataMgr->GetStockCount(10);
  ASSERT_TRUE(StartStartupFetchThread2(frame.m_hWnd));
  EXPECT_FALSE(StartStartupFetchThread2(frame.m_hWnd));   // its slot is held
  WaitUntil([] { return !IsStartupFetch2Running(); }, [] { QelTest::Pump(); });
  ASSERT_FALSE(IsStartupFetch2Running());
  EXPECT_EQ((securities + kMorningBatch - 1) / kMorningBatch, frame.answers);
  EXPECT_EQ(securities, frame.stored);
  frame.DestroyWindow();
}

// Three workers held by a host that greets and then answers nothing (their reads would wait 7 s
// and more): the close's stop shuts their sockets and each ends at once, in its order.
TEST_F(WorkersLiveTest, TheShutDownShutsTheWorkersSocketsAndWaitsForEach) {
  FakeHost silent(std::vector<BYTE>{});   // no greeting either
  for (int kind : {kListHq, kListCoo}) g_HostLists[kind].Hosts[0].nPort = (WORD)silent.Port();
  ASSERT_TRUE(StartHeartbeatThread(&m_frame, 60000, 60000));
  ASSERT_TRUE(StartStartupFetch(nullptr));
  EXPECT_FALSE(StartStartupFetch(nullptr));   // its slot is held
  ASSERT_TRUE(StartStartupFetchThread2(m_frame.m_hWnd));
  ASSERT_TRUE(silent.WaitClient(5000));
  WaitUntil([] { return WorkerSocketCount() >= 3; });
  EXPECT_EQ(3, WorkerSocketCount());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));   // all three in their reads
  ASSERT_TRUE(IsHeartbeatRunning());
  ASSERT_TRUE(IsStartupFetchRunning());
  ASSERT_TRUE(IsStartupFetch2Running());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(0, StopWorkerThreads(5000));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(3000));   // none waited out its read
  EXPECT_FALSE(IsHeartbeatRunning());
  EXPECT_FALSE(IsStartupFetchRunning());
  EXPECT_FALSE(IsStartupFetch2Running());
  EXPECT_EQ(0, WorkerSocketCount());
  g_bWorkerStop = false;
}

}  // namespace
