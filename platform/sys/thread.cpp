// Threads on pthreads with waitable handles in the registry, the layer's thread ids, Sleep.
#include "platform/sys/thread.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <functional>
#include <thread>

#include "platform/sys/handles.h"

namespace {

// Starts detached pthreads and represents each by a registry object that carries its function,
// flags and exit code. StartThread fills the object, registers its handle and passes a heap-held
// reference to ThreadMain, which waits while held is set, runs the function and publishes the
// result. Once the thread exists, held, done and exitCode are accessed under qel::WaitMutex(). Ids
// come from this one counter, starting at 1 because 0 marks a thread that has none yet.
std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

class ThreadObject : public qel::KernelObject {
 public:
  ThreadObject() : KernelObject(Kind::Thread) {}
  bool Waitable() const override { return true; }
  bool Ready(DWORD) override { return done; }
  // Under WaitMutex().
  bool done = false;
  bool held = false;          // created suspended, not yet resumed
  DWORD exitCode = STILL_ACTIVE;
  DWORD id = 0;
  std::condition_variable resumed;
  std::function<DWORD()> body;
};

void* ThreadMain(void* arg) {
  // The start owns one reference until the function has returned.
  auto* holder = static_cast<std::shared_ptr<ThreadObject>*>(arg);
  std::shared_ptr<ThreadObject> self = std::move(*holder);
  delete holder;
  t_threadId = self->id;
  {
    std::unique_lock<std::mutex> lock(qel::WaitMutex());
    // The predicate covers both a spurious wake-up and a ResumeThread that ran before this thread
    // began to wait.
    self->resumed.wait(lock, [&] { return !self->held; });
  }
  DWORD code = self->body();
  // Releases whatever the function object captured now, as an open handle may keep the
  // ThreadObject alive much longer.
  self->body = nullptr;
  {
    std::lock_guard<std::mutex> g(qel::WaitMutex());
    // Set under the same lock as done, so whoever sees the thread finished also reads its final
    // code and not the initial STILL_ACTIVE.
    self->exitCode = code;
    self->done = true;
  }
  qel::NotifyWaiters();
  return nullptr;
}

HANDLE StartThread(std::function<DWORD()> body, size_t stackSize, bool suspended, DWORD* id) {
  auto t = std::make_shared<ThreadObject>();
  t->id = g_nextThreadId.fetch_add(1);
  t->held = suspended;
  t->body = std::move(body);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // No code here joins the thread; its end is observed through the handle, and its pthread
  // resources are freed on exit.
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (stackSize > 0) {
    size_t minimum = static_cast<size_t>(PTHREAD_STACK_MIN);
    // pthread_attr_setstacksize rejects sizes below the minimum, so a small request is raised to
    // it. A request of 0 skips this block and keeps the default size.
    size_t size = stackSize < minimum ? minimum : stackSize;
    pthread_attr_setstacksize(&attr, size);
  }
  HANDLE h = qel::RegisterHandle(t);
  // The extra reference lets the thread outlive both this call and its handle. ThreadMain deletes
  // the holder; if creation fails it never runs, so the error path below must.
  auto* holder = new std::shared_ptr<ThreadObject>(t);
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, ThreadMain, holder);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete holder;
    qel::UnregisterHandle(h);
    SetLastError(rc == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The new thread may already be running, or even finished, before the caller's id is stored.
  if (id) *id = t->id;
  return h;
}

std::shared_ptr<ThreadObject> ThreadOf(HANDLE h) {
  auto t = qel::LookupHandleAs<ThreadObject>(h, qel::KernelObject::Kind::Thread);
  if (!t) SetLastError(ERROR_INVALID_HANDLE);
  return t;
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID param, DWORD flags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return StartThread([start, param] { return start(param); }, stackSize,
                     (flags & CREATE_SUSPENDED) != 0, threadId);
}

uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned (*start)(void*), void* arg,
                         unsigned initFlags, unsigned* threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD id = 0;
  HANDLE h = StartThread([start, arg] { return static_cast<DWORD>(start(arg)); }, stackSize,
                         (initFlags & CREATE_SUSPENDED) != 0, &id);
  if (h && threadId) *threadId = id;
  return reinterpret_cast<uintptr_t>(h);
}

DWORD ResumeThread(HANDLE thread) {
  auto t = ThreadOf(thread);
  if (!t) return static_cast<DWORD>(-1);
  DWORD previous;
  {
    std::lock_guard<std::mutex> g(qel::WaitMutex());
    // Suspension is a flag, not a count: the first call on a held thread returns 1, and later
    // calls return 0.
    previous = t->held ? 1 : 0;
    t->held = false;
  }
  t->resumed.notify_all();
  return previous;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto t = ThreadOf(thread);
  if (!t || !exitCode) {
    if (t) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(qel::WaitMutex());
  *exitCode = t->exitCode;
  return TRUE;
}

DWORD GetCurrentThreadId() {
  // Threads not started by StartThread get their number on first asking, and the thread-local copy
  // keeps it stable afterwards.
  if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1);
  return t_threadId;
}

DWORD GetThreadId(HANDLE thread) {
  auto t = ThreadOf(thread);
  return t ? t->id : 0;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  if (milliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
