// The quote host under load: 200 clients, each asking an 80-security snapshot batch every 100 ms
// for a minute (QEL_LOAD_SECONDS to change it), against the live demo market trading meanwhile.
// Every answer must be a snapshot answer of 80 securities and no connection may be lost. Then
// 2,000 clients of one address connecting and logging in at once: each gets in at its first try
// and is served.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "comm/wire/wirequotes.h"
#include "livetest.h"
#include "quotehost/quotehost.h"
#include "tests/quotehost_live/snapclient.h"

namespace {

constexpr int kClients = 200;
constexpr size_t kBatch = 80;
constexpr WORD kKindQuotes = 44;

// The live demo market on the load's clock and an open host on it for clients that all come from
// one address (no cap per address).
struct LoadHost {
  CLiveMarket live;
  std::unique_ptr<CQuoteHost> host;
  std::vector<std::pair<int, std::string>> all;

  bool Start(std::string* error) {
    signal(SIGPIPE, SIG_IGN);
    const CMarketFolder& folder = DemoFolder::Get();
    if (!BuildLoadMarket(folder, &live, error)) return false;
    host = std::make_unique<CQuoteHost>(LoadHostConfig(folder, &live));
    HostLimits limits;
    limits.maxPerAddress = 0;
    host->SetLimits(limits);
    all = AllSecurities(live);
    return host->Start("127.0.0.1", 0, error);
  }
};

}  // namespace

TEST(QuoteHostLoad, TwoHundredClientsAskSnapshotBatchesEvery100ms) {
  const char* env = std::getenv("QEL_LOAD_SECONDS");
  int seconds = env ? std::max(1, std::atoi(env)) : 60;
  LoadHost load;
  std::string error;
  ASSERT_TRUE(load.Start(&error)) << error;
  CQuoteHost& host = *load.host;
  const std::vector<std::pair<int, std::string>>& all = load.all;

  std::atomic<long> answers{0}, errors{0}, lost{0}, badAnswers{0}, late{0};
  std::atomic<long long> bytes{0}, worstMicros{0};
  std::atomic<int> ready{0};
  std::atomic<long long> untilNs{0};   // set once every client has logged in
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      CSnapClient client;
      if (!(client.Connect(host.Port()) && client.Login())) {
        ++lost;
        ++ready;
        return;
      }
      ++ready;
      std::vector<BYTE> body = SnapshotBatch(wire::kFuncQuotes, all, (size_t)c * 7, kBatch);
      std::vector<BYTE> answer;
      std::vector<wire::QuoteWire> quotes;
      while (!untilNs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const std::chrono::steady_clock::time_point until{std::chrono::nanoseconds(untilNs.load())};
      auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(c % 100);
      while (next < until) {
        std::this_thread::sleep_until(next);
        auto sent = std::chrono::steady_clock::now();
        size_t wireBytes = 0;
        int r = client.Ask(body, kKindQuotes, &answer, &wireBytes);
        if (r < 0) {
          ++lost;
          return;
        }
        if (r > 0) {
          ++errors;
        } else if (wire::DecodeQuotesAnswer(answer.data(), answer.size(), &quotes) !=
                       wire::Fault::None || quotes.size() != kBatch) {
          ++badAnswers;
        }
        ++answers;
        bytes += (long long)wireBytes;
        long long us = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - sent).count();
        long long seen = worstMicros.load();
        while (us > seen && !worstMicros.compare_exchange_weak(seen, us)) {
        }
        next += std::chrono::milliseconds(100);
        if (std::chrono::steady_clock::now() > next + std::chrono::milliseconds(100)) ++late;
      }
    });
  }
  while (ready.load() < kClients) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ((size_t)kClients, host.ClientCount());
  untilNs = (std::chrono::steady_clock::now() + std::chrono::seconds(seconds))
                .time_since_epoch().count();
  for (auto& t : clients) t.join();
  host.Stop();

  double rate = (double)answers.load() / seconds;
  std::printf("load: %d clients, %ld answers in %d s (%.0f/s), %.1f MB over the wire, worst "
              "answer %.1f ms, %ld late turns\n",
              kClients, answers.load(), seconds, rate, bytes.load() / 1e6,
              worstMicros.load() / 1000.0, late.load());
  EXPECT_EQ(0, lost.load());
  EXPECT_EQ(0, errors.load());
  EXPECT_EQ(0, badAnswers.load());
  // Each client asks ten times a second.
  EXPECT_GE(answers.load(), (long)kClients * 10 * seconds * 9 / 10);
}

// 2,000 clients of one address connect and log in at the same moment: none is made to give way
// or refused, each gets in at its first try, and each is then served its snapshot batches.
TEST(QuoteHostLoad, TwoThousandClientsLoggingInAtOnceAllGetInAtTheirFirstTry) {
  constexpr int kMany = 2000, kAsks = 3;
  ASSERT_GE(RaiseFileLimit(), 2ul * kMany + 256) << "too few descriptors for the test";
  LoadHost load;
  std::string error;
  ASSERT_TRUE(load.Start(&error)) << error;
  CQuoteHost& host = *load.host;
  const std::vector<std::pair<int, std::string>>& all = load.all;

  std::atomic<int> ready{0}, settled{0}, firstTry{0}, served{0};
  std::atomic<bool> go{false}, release{false};
  std::vector<std::thread> clients;
  for (int c = 0; c < kMany; ++c) {
    clients.emplace_back([&, c] {
      CSnapClient client;
      ++ready;
      while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const bool in = client.Connect(host.Port()) && client.Login();
      if (in) ++firstTry;
      ++settled;
      if (!in) return;
      // Held until every client has come in (or failed to), then served.
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::vector<BYTE> body = SnapshotBatch(wire::kFuncQuotes, all, (size_t)c * 7, kBatch);
      std::vector<BYTE> answer;
      std::vector<wire::QuoteWire> quotes;
      int good = 0;
      for (int i = 0; i < kAsks; ++i)
        if (client.Ask(body, kKindQuotes, &answer) == 0 &&
            wire::DecodeQuotesAnswer(answer.data(), answer.size(), &quotes) == wire::Fault::None &&
            quotes.size() == kBatch)
          ++good;
      if (good == kAsks) ++served;
    });
  }
  while (ready < kMany) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto start = std::chrono::steady_clock::now();
  go = true;
  while (settled < kMany) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const size_t loggedIn = host.Counters().loggedIn;
  release = true;
  for (auto& t : clients) t.join();
  HostCounters k = host.Counters();
  host.Stop();
  std::printf("%d clients logging in at once: %d in at the first try in %.2f s, %zu logged in "
              "together, %d served; %llu gave way, %llu refused, %llu timed out\n",
              kMany, firstTry.load(), seconds, loggedIn, served.load(),
              (unsigned long long)k.evicted, (unsigned long long)k.refusedBusy,
              (unsigned long long)k.loginTimeouts);
  EXPECT_EQ(kMany, firstTry.load());
  EXPECT_EQ(kMany, served.load());
  EXPECT_EQ((size_t)kMany, loggedIn);
  EXPECT_EQ(0u, k.evicted);
  EXPECT_EQ(0u, k.refusedBusy);
  EXPECT_EQ(0u, k.loginTimeouts);
}
