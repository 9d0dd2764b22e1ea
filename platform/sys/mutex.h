// Mutexes: unnamed ones within the process, named ones across processes through lock files in a
// per-user runtime folder, held with flock so that a crashed holder never leaves a stale lock.
#pragma once

#include <string>

#include "platform/sys/sync.h"
#include "platform/win/wintypes.h"

// A named mutex exists while some handle to it is open in any process of this user. Opening an
// existing one returns a handle with the last error ERROR_ALREADY_EXISTS (initialOwner is then
// ignored), within this process as across processes. Ownership is recursive per thread and
// exclusive across processes; a mutex whose owner thread ended unreleased is handed to the next
// waiter with WAIT_ABANDONED. Names are case-sensitive, as the platform's. The handle waits with
// WaitForSingleObject/WaitForMultipleObjects and closes with CloseHandle; the last handle of the
// process drops its part of the lock.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES sa, BOOL initialOwner, LPCSTR name);
// NULL with ERROR_FILE_NOT_FOUND when no process holds a mutex of that name.
HANDLE OpenMutexA(DWORD access, BOOL inherit, LPCSTR name);
// FALSE with ERROR_NOT_OWNER unless the calling thread owns the mutex.
BOOL ReleaseMutex(HANDLE mutex);

#define CreateMutex CreateMutexA
#define OpenMutex OpenMutexA
#define MUTEX_ALL_ACCESS 0x001F0001u
#define SYNCHRONIZE 0x00100000u

// The folder of the lock files: $XDG_RUNTIME_DIR/qelw when usable, else /tmp/qelw-<uid>, else
// $HOME/.cache/qelw-locks; created with mode 0700 and refused when it is not a folder owned by this
// user and closed to others. Empty when none works (CreateMutexA then fails).
std::string QelRuntimeDir();
// The lock-file base of a mutex name (the runtime folder, a readable part of the name, a hash).
std::string QelMutexLockPath(const char* name);

// The class library's mutex object.
class CMutex : public CSyncObject {
 public:
  explicit CMutex(BOOL initiallyOwn = FALSE, LPCSTR name = nullptr,
                  LPSECURITY_ATTRIBUTES sa = nullptr);
  ~CMutex() override;
  CMutex(const CMutex&) = delete;
  CMutex& operator=(const CMutex&) = delete;
  BOOL Lock(DWORD timeout = INFINITE) override;
  BOOL Unlock() override { return ReleaseMutex(m_hObject); }
  operator HANDLE() const { return m_hObject; }
  HANDLE m_hObject = nullptr;
};
