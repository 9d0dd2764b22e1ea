// The quote host under hostile clients, over the loopback: 256 idle and 256 slow sockets that
// never log in, then 100 clients that log in and ask snapshot batches every 100 ms, beside a
// client that pipelines 64 KiB of sorted-page requests and reads nothing and one that pipelines
// 32 KiB of them and reads. Every client gets in at its first try and every batch is answered; the pipeliner
// that reads nothing is cut off, every connection is held to its CPU budget by what the host
// measured of it, and the answers the host holds unsent stay within its queue bound. The latency
// bound is generous (the benchmark measures it); what is checked is counts and states. Then a
// budget of a few milliseconds a second, which a busy connection surely exceeds.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "comm/wire/wirequotes.h"
#include "livetest.h"
#include "quotehost/quotehost.h"
#include "tests/quotehost_live/snapclient.h"

namespace {

constexpr int kIdle = 256, kSlow = 256, kClients = 100;
constexpr int kTurns = 60;                 // batches each client asks, one each 100 ms
constexpr int kMustComeMs = 120000;        // bounds a wait for what must come: only a hang runs it out
constexpr size_t kBatch = 80;
constexpr WORD kKindQuotes = 44;

// A connection that says nothing (or, slow, a byte now and then) and never logs in.
SOCKET Dial(int port) {
  int err = 0;
  return QelConnectTcp("127.0.0.1", port, 5000, nullptr, &err);
}

// `bytes` of level-2 sorted-page requests (80 rows of all securities by amount), one frame after
// another: each is answered with about 24 KB.
std::vector<BYTE> SortFlood(size_t bytes) {
  wire::SortRequest q;
  q.function = wire::kFuncSortListL2;
  q.listType = 10;
  q.column = 10;
  q.rows = 80;
  q.direction = wire::kSortDesc;
  std::vector<BYTE> body, stream;
  wire::EncodeSortRequest(q, &body);
  for (WORD id = 1; stream.size() + body.size() + wire::kRequestHeadSize <= bytes; ++id)
    wire::BuildRequest(&stream, (WORD)(id % 1023 + 1), 10, 1, body.data(), body.size());
  return stream;
}

// The open connection named peer as the host last measured it, once it has answered at least
// `requests`; false when it is not open or does not get there.
bool WaitForUse(const CQuoteHost& host, const std::string& peer, uint64_t requests,
                ConnectionUse* out) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMustComeMs);
  do {
    for (const ConnectionUse& u : host.Connections())
      if (u.peer == peer && u.requests >= requests) {
        *out = u;
        return true;
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

// A connection waited for its budget exactly when what it used says so: the bucket starts with
// one second's budget and refills at the budget's rate, so one that waited used more than that
// first second's budget, and one that used more than the budget times (1 s + its wall time)
// must have waited. Between the two, the order of its work decides.
void ExpectThrottledByItsUse(const ConnectionUse& u, DWORD msPerSecond) {
  const double budgetNs = msPerSecond * 1e6;
  SCOPED_TRACE(u.peer + ": CPU " + std::to_string(u.cpuNs / 1e6) + " ms in " +
               std::to_string(u.wallNs / 1e6) + " ms, waited " + std::to_string(u.throttled) +
               " times");
  if (u.throttled > 0) EXPECT_GT((double)u.cpuNs, budgetNs);
  if ((double)u.cpuNs > budgetNs * (1.0 + u.wallNs / 1e9)) EXPECT_GE(u.throttled, 1u);
}

size_t FrameCount(const std::vector<BYTE>& stream) {
  size_t n = 0, at = 0;
  while (at < stream.size()) {
    wire::RequestHead h;
    wire::Fault f;
    size_t k = wire::SplitRequest(stream.data() + at, stream.size() - at, &h, &f);
    if (!k) break;
    at += k;
    ++n;
  }
  return n;
}

}  // namespace

TEST(QuoteHostHostile, SocketsThatNeverLogInAndPipelinersStarveNoClient) {
  signal(SIGPIPE, SIG_IGN);
  RaiseFileLimit();
  const CMarketFolder& folder = DemoFolder::Get();
  CLiveMarket live;
  std::string error;
  ASSERT_TRUE(BuildLoadMarket(folder, &live, &error)) << error;
  CQuoteHost host(LoadHostConfig(folder, &live));
  HostLimits limits;
  limits.loginMs = 60000;      // the budgets, not the deadline, are what lets the clients in
  limits.maxPerAddress = 0;    // the clients share one address
  limits.stallMs = 2000;
  limits.cpuMsPerSecond = 100;
  host.SetLimits(limits);
  ASSERT_TRUE(host.Start("127.0.0.1", 0, &error)) << error;
  const int port = host.Port();
  std::vector<std::pair<int, std::string>> all = AllSecurities(live);

  // The sockets that never log in; the slow ones send a byte of a request header each second.
  std::vector<SOCKET> idle, slow;
  for (int i = 0; i < kIdle; ++i) idle.push_back(Dial(port));
  for (int i = 0; i < kSlow; ++i) slow.push_back(Dial(port));
  for (SOCKET s : idle) ASSERT_NE(INVALID_SOCKET, s);
  for (SOCKET s : slow) ASSERT_NE(INVALID_SOCKET, s);
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (int tick = 0; !stop; ++tick) {
      const BYTE b = tick == 0 ? wire::kRequestMagic : 0;
      for (SOCKET s : slow) send(s, &b, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      for (int k = 0; k < 20 && !stop; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });

  // The clients log in one after the other, each at its first try.
  std::vector<std::unique_ptr<CSnapClient>> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.push_back(std::make_unique<CSnapClient>());
    ASSERT_TRUE(clients.back()->Connect(port)) << "client " << c;
    ASSERT_TRUE(clients.back()->Login()) << "client " << c;
  }
  HostCounters k = host.Counters();
  EXPECT_EQ((size_t)kClients, k.loggedIn);
  // The sockets that never logged in give way once past their grace: from this one address
  // the budget of them is left waiting for its deadline.
  const auto budgetBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMustComeMs);
  while (host.Counters().pending > limits.maxPendingPerAddress &&
         std::chrono::steady_clock::now() < budgetBy)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  k = host.Counters();
  EXPECT_EQ((uint64_t)(kIdle + kSlow) - limits.maxPendingPerAddress, k.evicted);
  EXPECT_EQ(limits.maxPendingPerAddress, k.pending);

  std::atomic<long> answers{0}, errors{0}, lost{0}, bad{0};
  std::vector<std::vector<long>> micros(kClients);
  std::vector<std::thread> askers;
  for (int c = 0; c < kClients; ++c) {
    askers.emplace_back([&, c] {
      std::vector<BYTE> body = SnapshotBatch(wire::kFuncQuotes, all, (size_t)c * 7, kBatch);
      std::vector<BYTE> answer;
      std::vector<wire::QuoteWire> quotes;
      auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(c % 100);
      for (int turn = 0; turn < kTurns; ++turn) {
        std::this_thread::sleep_until(next);
        auto sent = std::chrono::steady_clock::now();
        int r = clients[c]->Ask(body, kKindQuotes, &answer);
        if (r < 0) {
          ++lost;
          return;
        }
        micros[c].push_back((long)std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - sent).count());
        if (r > 0) ++errors;
        else if (wire::DecodeQuotesAnswer(answer.data(), answer.size(), &quotes) !=
                     wire::Fault::None || quotes.size() != kBatch)
          ++bad;
        ++answers;
        next += std::chrono::milliseconds(100);
      }
    });
  }

  // The pipeliner that reads nothing (64 KiB of requests), and one that reads every answer
  // (32 KiB: about 1,600 requests, a few times the CPU of its first second's budget).
  const std::vector<BYTE> flood = SortFlood(64 * 1024), flood32 = SortFlood(32 * 1024);
  CSnapClient deaf, greedy;
  ASSERT_TRUE(deaf.Connect(port) && deaf.Login());
  ASSERT_TRUE(greedy.Connect(port) && greedy.Login());
  std::thread deafThread([&] { deaf.SendRaw(flood); });
  size_t greedyAnswers = 0;
  std::thread greedyThread([&] {
    if (!greedy.SendRaw(flood32)) return;
    wire::AnswerHead h;
    std::vector<BYTE> body;
    while (greedyAnswers < FrameCount(flood32) && greedy.ReadAnswer(&h, &body)) ++greedyAnswers;
  });

  for (auto& t : askers) t.join();
  greedyThread.join();
  deafThread.join();
  // The greedy connection as its thread measured it after its last answer, and every other
  // connection still open.
  ConnectionUse greedyUse;
  const std::string greedyPeer = "127.0.0.1:" + std::to_string(greedy.LocalPort());
  EXPECT_TRUE(WaitForUse(host, greedyPeer, FrameCount(flood32), &greedyUse));
  const std::vector<ConnectionUse> uses = host.Connections();
  // The deaf client is cut off at the latest stallMs after it stopped taking answers.
  const auto cutBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMustComeMs);
  while (host.Counters().stalled == 0 && std::chrono::steady_clock::now() < cutBy)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  trickle.join();
  k = host.Counters();
  host.Stop();
  for (SOCKET s : idle) closesocket(s);
  for (SOCKET s : slow) closesocket(s);

  std::vector<long> all_us;
  for (auto& v : micros) all_us.insert(all_us.end(), v.begin(), v.end());
  std::sort(all_us.begin(), all_us.end());
  long p99 = all_us.empty() ? 0 : all_us[all_us.size() * 99 / 100];
  std::printf("hostile: %ld answers to %d clients, p99 %.1f ms, worst %.1f ms; evicted %llu, "
              "stalled %llu, throttled %llu, peak unsent %llu bytes, host CPU %.2f s; the greedy "
              "one %.1f ms CPU in %.1f ms, waited %llu times\n",
              answers.load(), kClients, p99 / 1000.0,
              all_us.empty() ? 0.0 : all_us.back() / 1000.0, (unsigned long long)k.evicted,
              (unsigned long long)k.stalled, (unsigned long long)k.throttled,
              (unsigned long long)k.peakQueued, k.cpuNs / 1e9, greedyUse.cpuNs / 1e6,
              greedyUse.wallNs / 1e6, (unsigned long long)greedyUse.throttled);
  EXPECT_EQ(0, lost.load());
  EXPECT_EQ(0, errors.load());
  EXPECT_EQ(0, bad.load());
  EXPECT_EQ((long)kClients * kTurns, answers.load());
  EXPECT_LT(p99, 1000000);   // generous: the goal is 100 ms, measured by bench_quotehost
  EXPECT_EQ(1u, k.stalled);
  EXPECT_EQ(FrameCount(flood32), greedyAnswers);
  ExpectThrottledByItsUse(greedyUse, limits.cpuMsPerSecond);
  for (const ConnectionUse& u : uses) ExpectThrottledByItsUse(u, limits.cpuMsPerSecond);
  EXPECT_GE(k.throttled, greedyUse.throttled);
  // A run ends with the answer that passes the bound, so one answer (a sorted page here stays
  // under 128 KiB) may stand beyond it.
  EXPECT_LE(k.peakQueued, limits.answerQueue + 128 * 1024);
  EXPECT_EQ(0u, k.queuedBytes);
}

// At 5 ms a second, a client that keeps its connection busy with sorted pages surely uses more
// than the bucket holds: its connection waits, by the host's own measure.
TEST(QuoteHostHostile, AConnectionBeyondAFewMillisecondsASecondWaits) {
  signal(SIGPIPE, SIG_IGN);
  const CMarketFolder& folder = DemoFolder::Get();
  CLiveMarket live;
  std::string error;
  ASSERT_TRUE(BuildLoadMarket(folder, &live, &error)) << error;
  CQuoteHost host(LoadHostConfig(folder, &live));
  HostLimits limits;
  limits.cpuMsPerSecond = 5;
  host.SetLimits(limits);
  ASSERT_TRUE(host.Start("127.0.0.1", 0, &error)) << error;
  CSnapClient busy;
  ASSERT_TRUE(busy.Connect(host.Port()) && busy.Login());
  const std::string peer = "127.0.0.1:" + std::to_string(busy.LocalPort());
  const std::vector<BYTE> pages = SortFlood(4 * 1024);
  std::atomic<bool> stop{false};
  std::thread asker([&] {
    wire::AnswerHead h;
    std::vector<BYTE> body;
    while (!stop && busy.SendRaw(pages))
      for (size_t n = FrameCount(pages); n > 0 && !stop; --n)
        if (!busy.ReadAnswer(&h, &body)) return;
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMustComeMs);
  while (host.Counters().throttled == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ConnectionUse use;
  const bool open = WaitForUse(host, peer, 1, &use);
  stop = true;
  host.Stop();   // ends the wait and the connection
  asker.join();
  ASSERT_TRUE(open);
  EXPECT_GE(use.throttled, 1u);
  EXPECT_GE(host.Counters().throttled, use.throttled);
  ExpectThrottledByItsUse(use, limits.cpuMsPerSecond);
}
