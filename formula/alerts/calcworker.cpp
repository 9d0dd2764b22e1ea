// The calculation thread's loop; it waits on a wake-up (at most a millisecond) instead of
// spinning, and never holds the stack lock and the evaluation lock together.
#include "formula/alerts/calcworker.h"

#include <chrono>

bool WarnCalcWorker::Start(Evaluate evaluate, const std::atomic<bool>* enabled) {
  if (m_running.exchange(true)) return false;
  m_evaluate = std::move(evaluate);
  m_enabled = enabled;
  m_thread = std::thread([this] { Run(); });
  return true;
}

void WarnCalcWorker::Stop() {
  if (!m_running.exchange(false)) return;
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void WarnCalcWorker::Push(int index) {
  m_stack.Push(index);
  m_wake.notify_one();
}

void WarnCalcWorker::Run() {
  while (m_running.load()) {
    int index = (!m_enabled || m_enabled->load()) ? m_stack.Pop() : -1;
    if (index < 0) {
      std::unique_lock<std::mutex> lock(m_wakeLock);
      m_wake.wait_for(lock, std::chrono::milliseconds(1));
      continue;
    }
    std::lock_guard<std::mutex> lock(m_evalLock);
    if (m_evaluate) m_evaluate(index);
  }
}
