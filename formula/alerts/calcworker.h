// The alert calculation thread: pops the securities of the calculation stack, newest first, and
// evaluates each under the evaluation lock until it is stopped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "formula/alerts/calcstack.h"

class WarnCalcWorker {
 public:
  using Evaluate = std::function<void(int index)>;
  ~WarnCalcWorker() { Stop(); }

  // Starts the thread; false when it runs already. `enabled` is read before every pop (the
  // condition-alert switch).
  bool Start(Evaluate evaluate, const std::atomic<bool>* enabled);
  // Ends the loop after the evaluation in progress and waits for the thread.
  void Stop();
  // Queues a security and wakes the thread.
  void Push(int index);
  WarnCalcStack& Stack() { return m_stack; }
  const WarnCalcStack& Stack() const { return m_stack; }
  // Held by the thread for one security's evaluation; UI code changing the formula records takes
  // it too.
  std::mutex& EvalLock() { return m_evalLock; }

 private:
  void Run();

  WarnCalcStack m_stack;
  Evaluate m_evaluate;
  const std::atomic<bool>* m_enabled = nullptr;
  std::mutex m_evalLock, m_wakeLock;
  std::condition_variable m_wake;
  std::atomic<bool> m_running{false};
  std::thread m_thread;
};
