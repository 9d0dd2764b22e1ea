// StartupFetchThread: after the login, a worker thread fetches from the primary quote host over
// its own connection the notice, the version answer and the configured packages, and tells the
// main frame when there is news (messages 2186 and 7172).
#pragma once

#include <atomic>

#include "comm/hqprotocol.h"
#include "platform/win/wintypes.h"

// Set when the program closes: the worker threads of the communication end.
extern std::atomic<bool> g_bWorkerStop;
// The thread's handle slot: set by the frame when it starts the thread, cleared by the thread
// when it ends.
extern std::atomic<HANDLE> g_hStartupFetchThread;
// "tmp\urgent.dat" once an urgent notice was fetched, else empty (read on the UI thread after
// message 7172).
extern char g_szUrgentFileName[64];

// The thread routine; the argument is the main frame (CWnd*), which receives the messages.
DWORD StartupFetchThread(LPVOID pFrame);
// Starts the thread for the frame unless its slot is held: TRUE when started.
BOOL StartStartupFetch(void* pFrame);
// TRUE while its slot is held; WaitStartupFetch waits at most dwMs for it to clear.
BOOL IsStartupFetchRunning();
BOOL WaitStartupFetch(DWORD dwMs);
// The version answer the thread fetched; FALSE before it has one.
BOOL GetStartupUpdateInfo(UpdateInfo* pOut);
