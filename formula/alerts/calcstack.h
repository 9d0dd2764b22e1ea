// The alert calculation stack: the securities waiting for their formula alerts, pushed by the UI
// thread and popped, newest first, by the calculation thread.
#pragma once

#include <mutex>

constexpr int kCalcStackSize = 5000;

class WarnCalcStack {
 public:
  // Dropped when full; a security already waiting is not pushed again.
  void Push(int index);
  // -1 when empty.
  int Pop();
  void Clear();
  int Count() const;

 private:
  mutable std::mutex m_lock;
  int m_items[kCalcStackSize] = {};
  int m_count = 0;
};
