// Several calculation objects computing at once on worker threads, as the selection workers and
// the alert thread do, while the UI thread edits parameter values and looks formulas up.
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "vandel_test_util.h"

namespace {

const char* const kFormulas[] = {"MACD", "KDJ", "RSI", "BOLL", "DMI", "CCI", "SAR", "ZXNH", "MA"};
constexpr int kBars = 3000;
constexpr int kThreads = 8;

// One security's results of every formula above, as bytes.
using Results = std::vector<std::vector<float>>;

Results Compute(CMainCalcInterface& e, CCalcBase* c, const std::vector<CalcBarRecord>& bars) {
  Results r;
  c->SetData("600000", 1, 4, bars.data(), kBars, 0, 0);
  vt::Outputs o(c, kBars, 6);
  for (const char* name : kFormulas) {
    int no = e.GetIndexNo(0, name);
    EXPECT_EQ(kBars, c->Calc(0, no, o.Get(), 0, nullptr, nullptr)) << name;
    for (int k = 0; k < e.GetIndexInfo(0, no)->nLineNum; ++k)
      r.emplace_back(o[k], o[k] + 6 * kBars + 1);
  }
  return r;
}

TEST(Threads, EightWorkersGiveTheResultsOfOne) {
  auto e = vt::ShippedEngine();
  std::vector<std::vector<CalcBarRecord>> series;
  std::vector<Results> expected;
  {
    vt::Calc one(*e);
    for (int s = 0; s < kThreads; ++s) {
      series.push_back(vt::MakeSeries(kBars, 1000 + s));
      expected.push_back(Compute(*e, one, series.back()));
    }
  }

  std::atomic<int> mismatches{0};
  std::atomic<bool> workersDone{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      vt::Calc mine(*e);
      for (int round = 0; round < 4; ++round) {
        int s = (t + round) % kThreads;  // each thread works through other securities too
        if (Compute(*e, mine, series[s]) != expected[s]) ++mismatches;
      }
    });

  // The UI thread meanwhile: parameter edits of another period, lookups, texts.
  std::thread ui([&] {
    tag_INDEXINFO* macd = e->GetIndexInfo(0, "MACD");
    char text[VANDEL_TEXT_BUF];
    for (int i = 0; !workersDone; ++i) {
      VandelSetParamValue(macd, i % 3, 5, static_cast<float>(10 + i % 7));  // week column
      EXPECT_EQ(macd, e->GetIndexInfo(0, "macd"));
      EXPECT_GE(e->GetIndexNo(0, kFormulas[i % 9]), 0);
      e->GetCharFromPos(text, 2);
      std::this_thread::yield();
    }
  });
  for (auto& w : workers) w.join();
  workersDone = true;
  ui.join();
  EXPECT_EQ(0, mismatches.load());
}

TEST(Threads, WorkerReadsParametersWhileTheUiWritesThem) {
  auto e = vt::ShippedEngine();
  tag_INDEXINFO* ma = e->GetIndexInfo(0, "MA");
  auto bars = vt::MakeSeries(500);
  std::atomic<bool> stop{false};
  std::thread ui([&] {
    for (int i = 0; !stop; ++i) VandelSetParamValue(ma, 0, 4, (i % 2) ? 5.0f : 10.0f);
  });
  vt::Calc c(*e);
  c->SetData("1", 0, 4, bars.data(), 500, 0, 0);
  vt::Outputs o(c, 500, 1);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(500, c->Calc(0, ma->nIndexNo, o.Get(), 0, nullptr, nullptr));
    // Either value, never a torn one: the first valid bar is bar 4 or bar 9.
    float* v = o[0];
    EXPECT_TRUE(VandelIsInvalid(v[3]));
    EXPECT_FALSE(VandelIsInvalid(v[9]));
  }
  stop = true;
  ui.join();
  VandelSetParamValue(ma, 0, 4, 5);
}

}  // namespace
