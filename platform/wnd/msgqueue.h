// The message loop's hooks for the application layer: the thread's pre-translation, messages
// posted to the thread, idle processing, the loop itself and the quit state.
#pragma once

#include "platform/win/winuser.h"

// Every queued message (input, posted, WM_TIMER) passes this before it is dispatched; TRUE
// consumes it. Without a hook the layer walks the message's window and its parents.
typedef BOOL (*QelPreTranslateHook)(MSG* pMsg);
void QelSetPreTranslateHook(QelPreTranslateHook hook);
// A message posted to the UI thread (no window) that the pre-translation did not consume.
typedef void (*QelThreadMessageHook)(MSG* pMsg);
void QelSetThreadMessageHook(QelThreadMessageHook hook);
// Idle processing: called with 0, 1, 2, ... while it returns TRUE and nothing is queued, each
// time the loop has handled a message and is about to wait.
typedef BOOL (*QelIdleHook)(long lCount);
void QelSetIdleHook(QelIdleHook hook);

// Runs the UI thread's message loop until a quit is retrieved; returns the quit code.
int QelRunMessageLoop();
// One step of a modal pump: waits for an event, delivers what is queued. FALSE when a quit is
// pending (the caller ends its loop and leaves the quit for the outer loop).
BOOL QelPumpOneMessage();
BOOL QelQuitPending(int* pCode);
// Set by the application when its message loop has ended: waiting senders give up.
void QelSetQuitting(BOOL bQuitting);
// Lets waiting senders look again at their window (the layer calls it when a window goes).
void QelWakeSenders();
// The thread id (GetCurrentThreadId) of the UI thread, 0 until the UI thread has used the layer.
DWORD QelUiThreadId();
// Told when a window object handles WM_NCDESTROY (the application layer ends its loop when
// that is its main window).
class CWnd;
typedef void (*QelNcDestroyHook)(CWnd* pWnd);
void QelSetNcDestroyHook(QelNcDestroyHook hook);
QelNcDestroyHook QelGetNcDestroyHook();
// Called on the UI thread when the application starts: records the thread and starts delivery.
void QelNoteUiThread();
