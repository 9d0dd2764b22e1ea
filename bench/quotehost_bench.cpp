// The quote host's throughput and its CPU: each benchmark thread is a logged-in client asking
// 80-security snapshot batches back to back over the loopback, against the live demo market
// (1, 16, 256 and 2,000 clients). Three hosts in the same run: 0 the host as it is (libdeflate,
// level 1); 1 the former way, zlib's deflate at its default level 6 (the alternative); 2 zlib's
// deflate at level 1 with kept states. Counters: batches a second, the host's CPU per batch (the
// process's CPU less the client threads' own: the same measure works for any host build), the
// CPU of the connections' threads alone per batch (the host's own counters), the 99th percentile
// of the answer time. The market trades on with real time from 10:00. Then the
// live market's Advance, and the start of a host of 5,000 securities after the close against
// its start at the open (time and memory).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchmarket.h"
#include "bench/ratio_reporter.h"
#include "comm/wire/wirequotes.h"
#include "quotehost/quotehost.h"
#include "tests/quotehost_live/snapclient.h"

namespace {

int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

int64_t ProcessCpuNs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return ((int64_t)u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000000 +
         ((int64_t)u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1000;
}

// The compression of each host of the run.
struct Way {
  wire::Compressor with;
  int level;
};
constexpr Way kWays[] = {{wire::Compressor::Libdeflate, wire::kDefaultCompressLevel},
                         {wire::Compressor::Zlib, 6},
                         {wire::Compressor::Zlib, 1}};
constexpr int kWayCount = (int)(sizeof kWays / sizeof kWays[0]);

// The hosts over the demo market, one a way.
struct Served {
  std::vector<std::pair<int, std::string>> all;
  std::unique_ptr<CQuoteHost> host[kWayCount];

  Served() {
    signal(SIGPIPE, SIG_IGN);
    RaiseFileLimit();   // 2,000 clients and their host sides in one process
    CBenchMarket& m = CBenchMarket::Shared();
    m.Live().SetClock(LoadClock);   // trading on from 10:00 with real time
    m.Live().Advance();
    for (int w = 0; w < kWayCount; ++w) {
      QuoteHostConfig config = LoadHostConfig(m.Folder(), &m.Live());
      config.compressor = kWays[w].with;
      config.compressLevel = kWays[w].level;
      host[w] = std::make_unique<CQuoteHost>(config);
      HostLimits limits;
      limits.maxPerAddress = 0;   // the clients share one address
      host[w]->SetLimits(limits);
      std::string error;
      if (!host[w]->Start("127.0.0.1", 0, &error)) {
        std::fprintf(stderr, "bench_quotehost: %s\n", error.c_str());
        std::exit(1);
      }
    }
    all = AllSecurities(m.Live());
  }
  static Served& Get() {
    static Served* s = new Served;
    return *s;
  }
};

// What the threads of one run add up after their loops.
struct RunSums {
  std::mutex lock;
  int done = 0;
  int64_t clientCpu = 0;
  int64_t batches = 0;
  std::vector<int64_t> micros;
};
RunSums g_run;

void BM_SnapshotBatches(benchmark::State& state) {
  Served& served = Served::Get();
  CQuoteHost& host = *served.host[state.range(0)];
  int64_t cpu0 = 0;
  if (state.thread_index() == 0) {
    std::lock_guard<std::mutex> g(g_run.lock);
    g_run.done = 0;
    g_run.clientCpu = 0;
    g_run.batches = 0;
    g_run.micros.clear();
  }
  CSnapClient client;
  const bool in = client.Connect(host.Port()) && client.Login();
  if (!in) state.SkipWithError("cannot connect and log in");   // the loop is then skipped
  std::vector<BYTE> body =
      SnapshotBatch(wire::kFuncQuotes, served.all, (size_t)state.thread_index() * 13, 80);
  std::vector<BYTE> answer;
  std::vector<int64_t> micros;
  micros.reserve(1 << 16);
  size_t errors = 0;
  HostCounters counted0;
  if (state.thread_index() == 0) {
    cpu0 = ProcessCpuNs();
    counted0 = host.Counters();
  }
  const int64_t mine0 = ThreadCpuNs();
  for (auto _ : state) {
    auto sent = std::chrono::steady_clock::now();
    if (client.Ask(body, 44, &answer) != 0) ++errors;
    micros.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - sent).count());
  }
  const int64_t mine = ThreadCpuNs() - mine0;
  {
    std::lock_guard<std::mutex> g(g_run.lock);
    g_run.clientCpu += mine;
    g_run.batches += (int64_t)state.iterations();
    g_run.micros.insert(g_run.micros.end(), micros.begin(), micros.end());
    ++g_run.done;
  }
  if (errors) state.SkipWithError("error answers");
  state.counters["batches/s"] =
      benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  if (state.thread_index() != 0) return;
  for (;;) {
    {
      std::lock_guard<std::mutex> g(g_run.lock);
      if (g_run.done == state.threads()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::lock_guard<std::mutex> g(g_run.lock);
  const int64_t hostCpu = ProcessCpuNs() - cpu0 - g_run.clientCpu;
  const HostCounters counted = host.Counters();
  std::sort(g_run.micros.begin(), g_run.micros.end());
  const double p99 = g_run.micros.empty() ? 0 : g_run.micros[g_run.micros.size() * 99 / 100];
  // Only thread 0 reports these: the sum over the threads is its value.
  state.counters["host_ms/batch"] = hostCpu / 1e6 / (double)std::max<int64_t>(1, g_run.batches);
  // The connections' own threads alone, by the host's counters (no market, no accept thread).
  state.counters["conn_ms/batch"] =
      (double)(counted.cpuNs - counted0.cpuNs) / 1e6 /
      (double)std::max<uint64_t>(1, counted.requests - counted0.requests);
  state.counters["p99_ms"] = p99 / 1000.0;
}
// The hosts one after the other at each number of clients, so that they meet the same load of the
// machine (run with --benchmark_repetitions and --benchmark_enable_random_interleaving to mix
// them further; the ratios take the medians).
BENCHMARK(BM_SnapshotBatches)->ArgName("host")->DenseRange(0, kWayCount - 1)->Threads(1)
    ->UseRealTime()->MinTime(3);
BENCHMARK(BM_SnapshotBatches)->ArgName("host")->DenseRange(0, kWayCount - 1)->Threads(16)
    ->UseRealTime()->MinTime(3);
BENCHMARK(BM_SnapshotBatches)->ArgName("host")->DenseRange(0, kWayCount - 1)->Threads(256)
    ->UseRealTime()->MinTime(3);
BENCHMARK(BM_SnapshotBatches)->ArgName("host")->DenseRange(0, kWayCount - 1)->Threads(2000)
    ->UseRealTime()->MinTime(3);

// Advance when the clock has not moved on: what every request pays.
void BM_AdvanceNothingDue(benchmark::State& state) {
  CLiveMarket& live = CBenchMarket::Shared().Live();
  for (auto _ : state) live.Advance();
}
BENCHMARK(BM_AdvanceNothingDue)->Threads(1)->Threads(8);

// A whole trading day from the open to the close in one Advance.
void BM_WholeDay(benchmark::State& state) {
  CBenchMarket& m = CBenchMarket::Shared();
  CLiveMarket live;
  std::string error;
  live.Build(m.Folder(), 1, &error);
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

// The bytes the allocator has handed out and not had back.
double HeldMb() {
  struct mallinfo2 mi = mallinfo2();
  return (double)(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

// A host of 5,000 securities starting: the live market built from the folder and brought to
// 16:00 (after the close: the whole day) or to 09:31 (the open), and the memory it holds.
void BM_StartFiveThousand(benchmark::State& state) {
  static CBenchMarket big(2500);
  const LONG at = (LONG)state.range(0);
  double mb = 0;
  for (auto _ : state) {
    double before = HeldMb();
    auto live = std::make_unique<CLiveMarket>();
    std::string error;
    if (!live->Build(big.Folder(), 1, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    live->SetClock([at](LONG* d, LONG* t) {
      *d = 20261228;
      *t = at;
    });
    live->Advance();
    mb = HeldMb() - before;
    state.PauseTiming();
    live.reset();
    state.ResumeTiming();
  }
  state.counters["MB"] = mb;
}
BENCHMARK(BM_StartFiveThousand)->ArgName("clock")->Arg(160000)->Arg(93100)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* t : {"1", "16", "256", "2000"}) {
    std::string n = t;
    auto name = [&](int w) {
      return "BM_SnapshotBatches/host:" + std::to_string(w) +
             "/min_time:3.000/real_time/threads:" + n;
    };
    const std::string host = name(0);
    for (int w : {1, 2}) {
      std::string what = n + " clients, 80-snapshot batches: the host (libdeflate, level 1) " +
                         (w == 1 ? "against zlib at its default level" : "against zlib at level 1");
      reporter.CounterRatio(what.c_str(), "host_ms/batch", host.c_str(), name(w).c_str());
      reporter.CounterRatio(what.c_str(), "conn_ms/batch", host.c_str(), name(w).c_str());
      reporter.CounterRatio(what.c_str(), "batches/s", host.c_str(), name(w).c_str());
    }
  }
  reporter.Ratio("5,000 securities: start after the close against the start at the open", "time",
                 "BM_StartFiveThousand/clock:160000/iterations:1",
                 "BM_StartFiveThousand/clock:93100/iterations:1");
  reporter.CounterRatio("5,000 securities: start after the close against the start at the open",
                        "MB", "BM_StartFiveThousand/clock:160000/iterations:1",
                        "BM_StartFiveThousand/clock:93100/iterations:1");
  benchmark::Shutdown();
  return 0;
}
