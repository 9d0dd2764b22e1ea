// Events, waits on one or many handles with time-outs, threads and their exit codes, stale
// handles, critical sections, unnamed mutexes (recursion, owner, abandonment), interlocked calls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sys/clock.h"
#include "platform/sys/mutex.h"
#include "platform/sys/sync.h"
#include "platform/sys/thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system time cannot disturb the limits checked below.
// Fractions of a millisecond are cut off.
long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

TEST(Sync, AutoAndManualResetEvents) {
  // The second argument selects manual reset and the third the initial state, so this event starts
  // set and the next one starts clear.
  HANDLE autoEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(nullptr, autoEvent);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(autoEvent, 0));
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(autoEvent, 0));   // reset by the wait
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(manual, 0));
  EXPECT_TRUE(SetEvent(manual));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(manual, 0));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(manual, 0));     // stays set
  EXPECT_TRUE(ResetEvent(manual));
  auto start = Clock::now();
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(manual, 60));
  // The limit is a little under the 60 ms asked for, to allow for rounding between clocks.
  EXPECT_GE(MsSince(start), 55);

  // Set from another thread while waiting.
  std::thread setter([&] {
    // The pause makes it likely that the main thread is already blocked when the event is set, so
    // the wake-up is tested and not just the state.
    Sleep(30);
    SetEvent(autoEvent);
  });
  start = Clock::now();
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(autoEvent, 5000));
  // Far less than the 5000 ms time-out means that the wait ended because of the event.
  EXPECT_LT(MsSince(start), 4000);
  setter.join();

  // Named events are shared within the process.
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, "qel-test-event");
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  HANDLE b = CreateEventA(nullptr, TRUE, FALSE, "qel-test-event");
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  // Setting the event through one handle and waiting on the other proves that both refer to one
  // object.
  SetEvent(a);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(b, 0));
  for (HANDLE h : {autoEvent, manual, a, b}) EXPECT_TRUE(CloseHandle(h));
}

TEST(Sync, WaitForMultipleObjectsAnyAndAll) {
  HANDLE e[3];
  for (HANDLE& h : e) h = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(3, e, FALSE, 20));
  SetEvent(e[2]);
  SetEvent(e[1]);
  // A wait for any object consumes only the one it reports. This call resets e[1], so the next one
  // finds e[2], and the third finds nothing.
  EXPECT_EQ(WAIT_OBJECT_0 + 1, WaitForMultipleObjects(3, e, FALSE, 0));   // the lowest index first
  EXPECT_EQ(WAIT_OBJECT_0 + 2, WaitForMultipleObjects(3, e, FALSE, 0));
  EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(3, e, FALSE, 0));

  // Wait-all takes nothing until every object is ready.
  SetEvent(e[0]);
  SetEvent(e[1]);
  auto start = Clock::now();
  // e[2] is still clear, so the wait must run its full time even though the other two are set.
  EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(3, e, TRUE, 50));
  EXPECT_GE(MsSince(start), 45);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(e[0], 0));   // still set: not consumed
  // The check above consumed e[0], so it is set again. e[1] is still set from before, which leaves
  // only e[2] for the thread to supply.
  SetEvent(e[0]);
  std::thread late([&] {
    Sleep(30);
    SetEvent(e[2]);
  });
  EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(3, e, TRUE, 5000));
  late.join();
  EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(3, e, FALSE, 0));   // all consumed

  // The same handle twice is refused in a wait for all, as is a count of zero below.
  HANDLE twice[2] = {e[0], e[0]};
  EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(2, twice, TRUE, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(0, e, FALSE, 0));
  for (HANDLE h : e) CloseHandle(h);
}

TEST(Sync, StaleHandlesAreRefused) {
  HANDLE e = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  ASSERT_TRUE(CloseHandle(e));
  SetLastError(0);
  // The variable still holds the old value after the close. Each call must recognise it as stale
  // and fail, not touch the object that was there.
  EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(e, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_FALSE(SetEvent(e));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_FALSE(CloseHandle(e));
  EXPECT_FALSE(ReleaseMutex(e));
  // This value was never handed out as a handle, so it has to be rejected without being followed
  // as an address.
  HANDLE junk = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0xDEADBEEF));
  EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(junk, 0));
  EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(nullptr, 0));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  // A new object never reuses a closed handle's value.
  HANDLE next = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // If the value were reused, a caller with the old handle would act on an unrelated object
  // unnoticed.
  EXPECT_NE(e, next);
  HANDLE mixed[2] = {next, e};
  // One stale handle fails the whole wait, although the other event is set and could have
  // satisfied it.
  EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(2, mixed, FALSE, 0));
  // The wrong kind of object.
  EXPECT_FALSE(ReleaseMutex(next));
  // The handle is live but names an event, and the error is the same as for a closed handle.
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  CloseHandle(next);
}

// The pause gives the creator time to see STILL_ACTIVE. The return value becomes the thread's exit
// code, and the counter must outlive the thread, which the waiting test ensures.
DWORD Worker(LPVOID p) {
  auto* counter = static_cast<std::atomic<int>*>(p);
  Sleep(20);
  ++*counter;
  return 42;
}

TEST(Sync, ThreadsAreWaitableAndReportTheirExitCode) {
  std::atomic<int> counter{0};
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, Worker, &counter, 0, &id);
  ASSERT_NE(nullptr, t);
  EXPECT_NE(0u, id);
  EXPECT_EQ(id, GetThreadId(t));
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(STILL_ACTIVE, code);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t, 5000));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t, 0));   // stays signalled
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(42u, code);
  EXPECT_EQ(1, counter.load());
  CloseHandle(t);

  // Held at start until resumed; the id the thread sees is the one reported.
  static std::atomic<DWORD> seen;
  // The thread function below is a lambda without captures, as it must convert to a plain function
  // pointer, so it reports through a static. The static outlives a single run of the test, hence
  // the reset.
  seen = 0;
  unsigned uid = 0;
  uintptr_t h = _beginthreadex(nullptr, 64 * 1024, [](void*) -> unsigned {
    seen = GetCurrentThreadId();
    return 5;
  }, nullptr, CREATE_SUSPENDED, &uid);
  ASSERT_NE(0u, h);
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(reinterpret_cast<HANDLE>(h), 30));
  // Zero shows that the body has not started, not merely that the thread has not finished.
  EXPECT_EQ(0u, seen.load());
  // The result is the suspend count before the call: 1 means that this call lets the thread run.
  EXPECT_EQ(1u, ResumeThread(reinterpret_cast<HANDLE>(h)));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(reinterpret_cast<HANDLE>(h), 5000));
  EXPECT_EQ(uid, seen.load());
  EXPECT_TRUE(GetExitCodeThread(reinterpret_cast<HANDLE>(h), &code));
  EXPECT_EQ(5u, code);
  CloseHandle(reinterpret_cast<HANDLE>(h));
}

TEST(Sync, CriticalSectionsAreRecursive) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));   // the owner enters again
  bool other = true;
  // Recursion is a matter of the owning thread, so the attempt is made from another one. Joining
  // at once makes the result available to read.
  std::thread([&] { other = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(other);
  // Two successful enters need two leaves. After only one, the section would still be closed to
  // the second thread below.
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  std::thread([&] {
    other = TryEnterCriticalSection(&cs);
    if (other) LeaveCriticalSection(&cs);
  }).join();
  EXPECT_TRUE(other);
  DeleteCriticalSection(&cs);

  CCriticalSection section;
  // A plain long with no protection but the lock: if two threads ever got in together, increments
  // could be lost and the total would fall short of 4 times 10000.
  long total = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int j = 0; j < 10000; ++j) {
        // The lock is taken in the constructor and given back at the end of each pass, so the
        // threads compete on every increment.
        CSingleLock lock(&section, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        ++total;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(40000, total);
}

TEST(Sync, UnnamedMutexOwnershipAndAbandonment) {
  HANDLE m = CreateMutexA(nullptr, TRUE, nullptr);
  ASSERT_NE(nullptr, m);
  // Created owned and then waited on, the mutex is now held twice by this thread. That is why two
  // releases succeed below and the third fails.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m, 0));   // recursive for the owner
  DWORD other = 0;
  std::thread([&] {
    other = WaitForSingleObject(m, 20);
    // The wait timed out, so this thread owns nothing, and its release is refused without
    // disturbing the real owner.
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_OWNER), GetLastError());
  }).join();
  EXPECT_EQ(WAIT_TIMEOUT, other);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));

  // An owner that ends without releasing hands the mutex on as abandoned.
  std::thread([&] { EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m, 0)); }).join();
  // An abandoned result still grants ownership, so it needs a release like any other. It is
  // reported once: the next wait gives the ordinary result.
  EXPECT_EQ(WAIT_ABANDONED, WaitForSingleObject(m, 1000));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m, 0));
  EXPECT_TRUE(ReleaseMutex(m));

  // Wait-all over a mutex and an event takes both at once.
  HANDLE e = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE both[2] = {m, e};
  EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, both, TRUE, 0));
  EXPECT_TRUE(ReleaseMutex(m));
  // The wait for all also consumed the auto-reset event, so nothing is left of it.
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(e, 0));
  CloseHandle(e);
  CloseHandle(m);
}

TEST(Sync, InterlockedCalls) {
  LONG v = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      // The variable is a plain LONG, so the exact total depends on each increment being atomic.
      for (int j = 0; j < 10000; ++j) InterlockedIncrement(&v);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(40000, v);
  // Decrement returns the new value, while the exchange calls below return the old one: the
  // exchange gives 39999 and leaves 5, and the add gives 9 and leaves 12.
  EXPECT_EQ(39999, InterlockedDecrement(&v));
  EXPECT_EQ(39999, InterlockedExchange(&v, 5));
  // The new value comes before the one compared with. Here 5 is not 4, so nothing is stored, but
  // the old value is returned all the same. A caller learns of success by comparing that result
  // with the expected value.
  EXPECT_EQ(5, InterlockedCompareExchange(&v, 9, 4));   // no match: unchanged
  EXPECT_EQ(5, v);
  EXPECT_EQ(5, InterlockedCompareExchange(&v, 9, 5));
  EXPECT_EQ(9, v);
  EXPECT_EQ(9, InterlockedExchangeAdd(&v, 3));
  EXPECT_EQ(12, v);
}

}  // namespace
