// The registry of kernel handles inside qel_sys (events, mutexes, threads, processes, find
// handles) and the one wait machinery they share. Not for callers outside the layer.
// handles.*, sync.* and thread.* are one object: the waitables register here and wait through it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/win/wintypes.h"

namespace qel {

class KernelObject {
 public:
  enum class Kind { Event, Mutex, Thread, Process, Find };
  explicit KernelObject(Kind kind) : m_kind(kind) {}
  virtual ~KernelObject() = default;
  Kind kind() const { return m_kind; }
  virtual bool Waitable() const { return false; }

  // The following run under WaitMutex(), on the waiting thread.
  // True when a wait of thread tid would be satisfied now (may take a cross-process lock, which
  // Acquire then keeps or Settle gives back).
  virtual bool Ready(DWORD tid) { return false; }
  // Takes the object for tid (auto-reset, ownership); true when it was abandoned.
  virtual bool Acquire(DWORD tid) { return false; }
  // Gives back what Ready took when the wait was not satisfied after all.
  virtual void Settle() {}
  // Its state may change without a notification in this process (another process's lock).
  virtual bool Polled() const { return false; }

 private:
  Kind m_kind;
};

// A fresh handle value for the object; values are never reused.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
// NULL for an unknown or closed handle.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle, KernelObject::Kind kind) {
  auto object = LookupHandle(handle);
  if (!object || object->kind() != kind) return nullptr;
  return std::static_pointer_cast<T>(object);
}
// Removes the handle; false when it was not registered.
bool UnregisterHandle(HANDLE handle);

// The lock over every waitable object's state, and the wake-up of the waiters after a change.
std::mutex& WaitMutex();
void NotifyWaiters();

}  // namespace qel
