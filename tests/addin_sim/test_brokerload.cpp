// The brokersim program under many connections (B8): 50,000 short ones in sequence and 2,000 at
// once. Every one is answered (served, or refused at the session limit with its reason), the
// finished sessions' threads are gone afterwards and the program's resident memory stays under
// a fixed bound. Labelled "load"; the figures go to the test's output.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/addin_sim/simhosts.h"
#include "tests/addin_sim/simprocess.h"

namespace {

constexpr long kBoundKb = 32 * 1024;   // the program's resident high-water mark
constexpr double kPhaseSeconds = 150;   // a phase still running this long has stalled

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int Connect(int port) {
  int err = 0;
  return (int)QelConnectTcp("127.0.0.1", port, 10000, nullptr, &err);
}

// The answer's error text to a job sent without a login ("" when none came).
std::string Answer(int fd) {
  jobwire::Request r;
  r.function = 1302;
  std::vector<uint8_t> body;
  jobwire::Answer a;
  if (!jobwire::SendFrame(fd, jobwire::EncodeRequest(r)) || !jobwire::ReadFrame(fd, &body, 20000) ||
      !jobwire::DecodeAnswer(body.data(), body.size(), &a))
    return "";
  return a.errorText;
}

TEST(BrokerLoad, ManyConnectionsInSequenceAndAtOnceStayWithinTheBound) {
  rlimit rl;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &rl), 0);
  if (rl.rlim_cur < 4096 && rl.rlim_max > rl.rlim_cur) {
    rl.rlim_cur = std::min<rlim_t>(rl.rlim_max, 4096);
    setrlimit(RLIMIT_NOFILE, &rl);
  }
  ASSERT_GE(rl.rlim_cur, 2100u) << "the test needs 2,100 open files";
  SimHosts hosts;
  hosts.StartQuotes("brokerload");
  const int port = FreePort();
  SimProcess sim;
  ASSERT_TRUE(sim.Start({"--db", hosts.Db(), "--port", std::to_string(port), "--quote-port",
                         std::to_string(hosts.quoteHost->Port()), "--max-per-address", "256"}));
  ASSERT_TRUE(sim.WaitFor("serving"));
  const int baseThreads = sim.Threads();
  const long baseKb = sim.PeakKb();

  const std::string notLoggedIn = "未登录", full = "连接数已达上限，请稍后再试";
  auto t0 = std::chrono::steady_clock::now();
  int served = 0;
  for (int i = 0; i < 50000; ++i) {
    int fd = Connect(port);
    ASSERT_GE(fd, 0) << i;
    served += Answer(fd) == notLoggedIn;
    closesocket(fd);
    ASSERT_LT(Since(t0), kPhaseSeconds) << "stalled after " << i + 1 << " connections, " << served << " served";
  }
  double sequenceSeconds = Since(t0);
  EXPECT_EQ(served, 50000);
  const long afterSequenceKb = sim.PeakKb();

  // 2,000 at once: the first 256 are sessions, the others are told the limit.
  t0 = std::chrono::steady_clock::now();
  std::vector<int> fds;
  for (int i = 0; i < 2000; ++i) {
    fds.push_back(Connect(port));
    ASSERT_GE(fds.back(), 0) << i;
  }
  int sessions = 0, refused = 0;
  for (int fd : fds) {
    std::string text = Answer(fd);
    sessions += text == notLoggedIn;
    refused += text == full;
    if (Since(t0) > kPhaseSeconds) break;
  }
  const int threadsAtOnce = sim.Threads();
  for (int fd : fds) closesocket(fd);
  double onceSeconds = Since(t0);
  EXPECT_LT(onceSeconds, kPhaseSeconds) << sessions << " sessions and " << refused << " refusals read";
  EXPECT_EQ(sessions + refused, 2000);
  EXPECT_LE(sessions, 256);
  EXPECT_GE(sessions, 200);
  EXPECT_LE(threadsAtOnce, baseThreads + 256);

  // The sessions end and their threads are joined.
  int threads = sim.Threads();
  for (int i = 0; i < 100 && threads > baseThreads; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int fd = Connect(port);   // the listener reaps at each connection
    closesocket(fd);
    threads = sim.Threads();
  }
  EXPECT_LE(threads, baseThreads + 1);
  const long peakKb = sim.PeakKb();
  EXPECT_LT(peakKb, kBoundKb);
  std::printf("brokersim: %d threads at rest, %ld KiB resident at the start\n", baseThreads, baseKb);
  std::printf("  50,000 in sequence: %.1f s, high-water mark %ld KiB\n", sequenceSeconds, afterSequenceKb);
  std::printf("  2,000 at once: %d sessions, %d refused, %d threads, %.1f s, high-water mark %ld KiB\n",
              sessions, refused, threadsAtOnce, onceSeconds, peakKb);
  EXPECT_EQ(sim.Stop(SIGTERM), 0);
  hosts.Stop();
}

}  // namespace
