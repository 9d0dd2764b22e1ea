// Threads: start with a waitable handle (CreateThread, _beginthreadex), exit codes, suspension at
// start, thread ids and Sleep. Threads run on std::thread and are never killed from outside.
#pragma once

#include <cstdint>

#include "platform/sys/sync.h"
#include "platform/win/winbase.h"
#include "platform/win/wintypes.h"

// The handle is signalled when the thread function returns; CloseHandle does not stop the
// thread. CREATE_SUSPENDED holds the thread before its function until ResumeThread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES sa, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID param, DWORD flags, LPDWORD threadId);
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* arg,
                         unsigned initFlags, unsigned* threadId);
// The previous suspend count (1 for a thread held at start, 0 for a running one), or
// (DWORD)-1 on a bad handle.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Process-unique, never 0; the same number CreateThread reported for the thread.
DWORD GetCurrentThreadId();
DWORD GetThreadId(HANDLE thread);
void Sleep(DWORD milliseconds);
