// The calculation stack under its own lock; the full and empty tests are made under it too, so
// that no push beyond the capacity and no pop of a stale slot can slip between two threads.
#include "formula/alerts/calcstack.h"

void WarnCalcStack::Push(int index) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_count >= kCalcStackSize) return;
  for (int i = 0; i < m_count; ++i)
    if (m_items[i] == index) return;
  m_items[m_count++] = index;
}

int WarnCalcStack::Pop() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_count < 1 ? -1 : m_items[--m_count];
}

void WarnCalcStack::Clear() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_count = 0;
}

int WarnCalcStack::Count() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_count;
}
