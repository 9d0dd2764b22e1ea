// HeartbeatThread: re-verifies the user with the primary quote host every 20 s over a connection
// of its own and checks the rights every 30 s; each cycle whose verification passed sets the
// activity mark that the frame's timer 5 reads and clears every minute.
#pragma once

#include <atomic>

#include "platform/win/wintypes.h"

constexpr DWORD kHeartbeatVerifyMs = 20000;
constexpr DWORD kHeartbeatRightsMs = 30000;

// The activity mark (set by the thread, read and cleared by the frame without a lock: a missed
// mark only delays the check by a minute).
extern std::atomic<int> g_bHeartbeatActive;
// Set by the thread's rights check (CheckUserRightLetters) when a feature in use lacks its rights
// letter; the frame's timer 5 then ends the program.
extern std::atomic<int> g_bRightsRefused;

// The thread routine; the argument is the main frame (CWnd*). Ends when g_bWorkerStop is set or
// StopHeartbeatThread asks; clears its slot then.
DWORD HeartbeatThread(LPVOID pFrame);
// Starts it unless it runs (the frame's StartHeartbeatThread), with the periods given (tests
// shorten them). TRUE when started.
BOOL StartHeartbeatThread(void* pFrame, DWORD dwVerifyMs = kHeartbeatVerifyMs,
                          DWORD dwRightsMs = kHeartbeatRightsMs);
// Signals it and waits at most dwWaitMs for it to end (the re-login waits 5 s). TRUE when it is
// not running afterwards.
BOOL StopHeartbeatThread(DWORD dwWaitMs);
BOOL IsHeartbeatRunning();
// Timer 5, every minute: the mark since the last call, cleared.
BOOL TakeHeartbeatActivity();
