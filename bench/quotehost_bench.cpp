// The quote host's throughput: each benchmark thread is a client asking 80-security snapshot
// batches back to back over the loopback (requests/s and answer bytes/s as counters); and the
// live market's Advance, when nothing is due and for a whole trading day.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/wire/wirequotes.h"
#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "tests/quotehost_live/snapclient.h"

namespace {

// The demo market served by one host for every benchmark, on 20261228 from 10:00 on.
struct Served {
  std::string dir;
  CMarketFolder folder;
  CLiveMarket live;
  std::unique_ptr<CQuoteHost> host;
  std::vector<std::pair<int, std::string>> all;

  Served() {
    signal(SIGPIPE, SIG_IGN);
    char tmpl[] = "/tmp/qel_bench_host_XXXXXX";
    dir = mkdtemp(tmpl);
    std::string error;
    if (!BuildDemoMarket(dir, &error) || !folder.Load(dir, &error) ||
        !live.Build(folder, 1, &error)) {
      std::fprintf(stderr, "bench_quotehost: %s\n", error.c_str());
      std::exit(1);
    }
    live.SetClock(LoadClock);
    live.Advance();
    host = std::make_unique<CQuoteHost>(LoadHostConfig(folder, &live));
    host->SetMaxClients(256);
    if (!host->Start("127.0.0.1", 0, &error)) {
      std::fprintf(stderr, "bench_quotehost: %s\n", error.c_str());
      std::exit(1);
    }
    all = AllSecurities(live);
  }
  ~Served() {
    host->Stop();
    std::filesystem::remove_all(dir);
  }
  static Served& Get() {
    static Served s;
    return s;
  }
};

void BM_SnapshotBatches(benchmark::State& state) {
  Served& served = Served::Get();
  CSnapClient client;
  bool connected;
  {
    // One connect at a time: the host's listen queue is shorter than 200.
    static std::mutex connecting;
    std::lock_guard<std::mutex> g(connecting);
    connected = client.Connect(served.host->Port());
  }
  if (!connected) {
    state.SkipWithError("cannot connect");
    return;
  }
  if (!client.Login()) {
    state.SkipWithError("cannot log in");
    return;
  }
  std::vector<BYTE> body =
      SnapshotBatch(wire::kFuncQuotes, served.all, (size_t)state.thread_index() * 13, 80);
  std::vector<BYTE> answer;
  size_t bytes = 0, wireBytes = 0, errors = 0;
  for (auto _ : state) {
    if (client.Ask(body, 44, &answer, &wireBytes) != 0) ++errors;
    bytes += wireBytes;
  }
  if (errors) state.SkipWithError("error answers");
  state.counters["requests/s"] =
      benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.counters["answer_bytes/s"] = benchmark::Counter((double)bytes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SnapshotBatches)->Threads(1)->Threads(8)->Threads(50)->Threads(200)->UseRealTime()
    ->MinTime(3);

// Advance when the clock has not moved on: what every request pays.
void BM_AdvanceNothingDue(benchmark::State& state) {
  Served& served = Served::Get();
  for (auto _ : state) served.live.Advance();
}
BENCHMARK(BM_AdvanceNothingDue)->Threads(1)->Threads(8);

// A whole trading day from the open to the close in one Advance.
void BM_WholeDay(benchmark::State& state) {
  Served& served = Served::Get();
  CLiveMarket live;
  std::string error;
  live.Build(served.folder, 1, &error);
  LONG time = 80000;
  live.SetClock([&time](LONG* d, LONG* t) {
    *d = 20261228;
    *t = time;
  });
  for (auto _ : state) {
    time = 80000;
    live.Advance();
    time = 150000;
    live.Advance();
  }
}
BENCHMARK(BM_WholeDay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
