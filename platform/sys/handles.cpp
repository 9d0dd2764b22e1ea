// The kernel-handle registry and the waits over it: WaitForSingleObject, WaitForMultipleObjects,
// CloseHandle, DuplicateHandle. The objects themselves live in sync, mutex, thread and process.
#include "platform/sys/handles.h"

#include <chrono>
#include <unordered_map>
#include <vector>

#include "platform/sys/sync.h"
#include "platform/sys/thread.h"
#include "platform/win/winbase.h"

namespace qel {
namespace {

// Deliberately never destroyed: threads may still wait or close handles while statics go away.
struct Registry {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Values start at 0x1000 and step by 4 (0x1000, 0x1004, 0x1008), so NULL never names a
  // registered object.
  uintptr_t next = 0x1000;
};
Registry& TheRegistry() {
  static Registry* r = new Registry;
  return *r;
}

// One mutex and one condition variable serve all waitable objects, which lets a single wait cover
// several objects at once.
struct Waiting {
  std::mutex lock;
  std::condition_variable changed;
};
Waiting& TheWaiting() {
  static Waiting* w = new Waiting;
  return *w;
}

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  uintptr_t value = r.next;
  r.next += 4;
  r.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

// The returned reference keeps the object alive even if another thread closes the handle right
// afterwards.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == r.objects.end() ? nullptr : it->second;
}

bool UnregisterHandle(HANDLE handle) {
  // Must stay declared before the guard: locals die in reverse order, so the lock is released
  // first and a destructor run from here may use the registry again.
  std::shared_ptr<KernelObject> last;   // destroyed outside the registry lock
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == r.objects.end()) return false;
  last = std::move(it->second);
  r.objects.erase(it);
  return true;
}

std::mutex& WaitMutex() { return TheWaiting().lock; }
// Wakes every waiter, since all share one condition; each rechecks its own objects. Change the
// state under WaitMutex() first, or a waiter about to sleep can miss the change.
void NotifyWaiters() { TheWaiting().changed.notify_all(); }

}  // namespace qel

using qel::KernelObject;

namespace {

// Polled objects (another process's lock) are looked at again this often.
constexpr auto kPollInterval = std::chrono::milliseconds(10);

DWORD WaitObjects(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll,
                  DWORD milliseconds) {
  using Clock = std::chrono::steady_clock;
  const bool infinite = milliseconds == INFINITE;
  const auto deadline = Clock::now() + std::chrono::milliseconds(infinite ? 0 : milliseconds);
  bool polled = false;
  for (auto& o : objects) polled = polled || o->Polled();
  const DWORD tid = GetCurrentThreadId();

  std::unique_lock<std::mutex> lock(qel::WaitMutex());
  for (;;) {
    if (waitAll) {
      // Nothing is acquired until every object is ready, so a wait-all never ends up holding only
      // some of them.
      bool all = true;
      for (auto& o : objects)
        if (!o->Ready(tid)) { all = false; break; }
      if (all) {
        DWORD result = WAIT_OBJECT_0;
        // Acquire stands first in the condition so that it runs for every object. The first
        // abandoned one sets the result: with indexes 1 and 3 abandoned, it is WAIT_ABANDONED + 1.
        for (size_t i = 0; i < objects.size(); ++i)
          if (objects[i]->Acquire(tid) && result == WAIT_OBJECT_0)
            result = WAIT_ABANDONED + static_cast<DWORD>(i);
        return result;
      }
      // Reaches objects after the break too, so Settle must cope with an object whose Ready was
      // not called in this pass.
      for (auto& o : objects) o->Settle();
    } else {
      // The lowest ready index wins and only that object is acquired.
      for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->Ready(tid))
          return (objects[i]->Acquire(tid) ? WAIT_ABANDONED : WAIT_OBJECT_0) + static_cast<DWORD>(i);
    }
    auto& changed = qel::TheWaiting().changed;
    if (infinite) {
      if (polled) changed.wait_for(lock, kPollInterval);
      else changed.wait(lock);
      continue;
    }
    // Checked after the objects, so a timeout of 0 still tests them once.
    auto now = Clock::now();
    if (now >= deadline) return WAIT_TIMEOUT;
    auto until = deadline;
    // A polled wait sleeps in slices: 25 ms gives wake-ups at about 10, 20 and 25 ms.
    if (polled && now + kPollInterval < deadline) until = now + kPollInterval;
    changed.wait_until(lock, until);
  }
}

}  // namespace

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<KernelObject>> objects;
  objects.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    auto o = qel::LookupHandle(handles[i]);
    if (!o || !o->Waitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    // Compares objects, not handle values, so two handles made by DuplicateHandle count as the
    // same object.
    if (waitAll)
      for (auto& seen : objects)
        if (seen == o) {   // the platform refuses one object twice in a wait-all
          SetLastError(ERROR_INVALID_PARAMETER);
          return WAIT_FAILED;
        }
    objects.push_back(std::move(o));
  }
  return WaitObjects(objects, waitAll, milliseconds);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

// Removes only this handle; duplicates and waits in progress hold their own references to the
// object.
BOOL CloseHandle(HANDLE handle) {
  if (!qel::UnregisterHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

// Both handles share one object and its state; the process, access and inherit arguments have no
// effect.
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target,
                     DWORD access, BOOL inherit, DWORD options) {
  auto o = qel::LookupHandle(source);
  if (!o || !target) {
    SetLastError(o ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *target = qel::RegisterHandle(o);
  if (options & DUPLICATE_CLOSE_SOURCE) qel::UnregisterHandle(source);
  return TRUE;
}
