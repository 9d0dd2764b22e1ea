// The quote host under load: 200 clients, each asking an 80-security snapshot batch every 100 ms
// for a minute (QEL_LOAD_SECONDS to change it), against the live demo market trading meanwhile.
// Every answer must be a snapshot answer of 80 securities and no connection may be lost.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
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

}  // namespace

TEST(QuoteHostLoad, TwoHundredClientsAskSnapshotBatchesEvery100ms) {
  signal(SIGPIPE, SIG_IGN);
  const char* env = std::getenv("QEL_LOAD_SECONDS");
  int seconds = env ? std::max(1, std::atoi(env)) : 60;
  const CMarketFolder& folder = DemoFolder::Get();
  CLiveMarket live;
  std::string error;
  ASSERT_TRUE(BuildLoadMarket(folder, &live, &error)) << error;
  CQuoteHost host(LoadHostConfig(folder, &live));
  ASSERT_TRUE(host.Start("127.0.0.1", 0, &error)) << error;

  std::vector<std::pair<int, std::string>> all = AllSecurities(live);

  std::atomic<long> answers{0}, errors{0}, lost{0}, badAnswers{0}, late{0};
  std::atomic<long long> bytes{0}, worstMicros{0};
  std::atomic<int> ready{0};
  std::atomic<long long> untilNs{0};   // set once every client has logged in
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      CSnapClient client;
      bool in;
      {
        // One login in flight at a time: the clients share one address, whose connections not
        // logged in yet have a budget of 16 (more at once would make the oldest give way).
        static std::mutex connecting;
        std::lock_guard<std::mutex> g(connecting);
        in = client.Connect(host.Port()) && client.Login();
      }
      if (!in) {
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
