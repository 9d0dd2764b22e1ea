// The calculation thread against the UI thread: every security pushed is evaluated once, as a
// serial replay of the same pushes would, and stopping waits for the evaluation in progress.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "formula/alerts/calcworker.h"

namespace {

TEST(WarnCalcWorkerTest, EveryPushedSecurityIsEvaluatedOnce) {
  constexpr int kRefreshes = 10000;
  std::atomic<bool> enabled{true};
  std::mutex seenLock;
  std::map<int, int> seen;
  std::atomic<int> evaluated{0};
  WarnCalcWorker worker;
  ASSERT_TRUE(worker.Start(
      [&](int index) {
        std::lock_guard<std::mutex> lock(seenLock);
        ++seen[index];
        ++evaluated;
      },
      &enabled));
  EXPECT_FALSE(worker.Start(nullptr, &enabled));
  // Each refresh pushes a distinct security; a full stack is waited out as the frame's next
  // refresh would bring the security again.
  for (int i = 0; i < kRefreshes; ++i) {
    while (worker.Stack().Count() >= kCalcStackSize) std::this_thread::yield();
    worker.Push(i);
  }
  while (evaluated.load() < kRefreshes) std::this_thread::yield();
  worker.Stop();
  ASSERT_EQ(seen.size(), (size_t)kRefreshes);
  for (const auto& [index, count] : seen) ASSERT_EQ(count, 1) << index;
  EXPECT_EQ(worker.Stack().Pop(), -1);
}

TEST(WarnCalcWorkerTest, SwitchedOffLeavesTheStack) {
  std::atomic<bool> enabled{false};
  std::atomic<int> evaluated{0};
  WarnCalcWorker worker;
  worker.Start([&](int) { ++evaluated; }, &enabled);
  worker.Push(5);
  worker.Stop();
  EXPECT_EQ(evaluated.load(), 0);
  EXPECT_EQ(worker.Stack().Pop(), 5);
}

}  // namespace
