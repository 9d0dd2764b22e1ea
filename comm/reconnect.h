// Reconnection of the host connections as the main frame's timers drive it: the idle drop (timer
// 6), the reconnect states 1 and 2 with message 6160 (timer 5), the reconnect of a host, and the
// one-shot automatic reconnect of timer 26 after the host initialised its data.
#pragma once

#include "platform/win/wintypes.h"

constexpr int kReconnectNone = 0;
constexpr int kReconnectClose = 1;   // close the connection, then post the reconnect step
constexpr int kReconnectPost = 2;    // post message 6160 (wparam 0, lparam the connection)

constexpr UINT_PTR kTimerInitReconnect = 26;
constexpr UINT kInitReconnectDelay = 302000;   // ms, one shot
constexpr UINT kCmdConnectQuoteHost = 33297;   // "連接行情"

// Timer 6 (every second): counts an idle tick of each connected host (none while a download
// runs); a host silent for too long (quote more than 50 ticks, extended more than 30) is closed
// and its reconnect state becomes kReconnectClose. Returns the dropped connections as bits
// (1 << connection): the frame then runs OnHostDisconnected for each.
int OnIdleTimer(BOOL bDownloadBusy);
// Timer 5's reconnect steps (every 10 s), quote host first: a connection that is not connected
// in state kReconnectPost gets 6160 posted to hFrame and the step ends; one in state
// kReconnectClose is closed, set to kReconnectPost, and the step ends. TRUE when a step ended
// the tick (the timer's later steps then wait for the next one).
BOOL OnReconnectStates(HWND hFrame);
// The reconnect of the 6160 step once the frame has decided to reconnect (its own tests pass):
// state kReconnectClose and a new connect to the connection's host; kReconnectPost when the
// connect cannot start. FALSE then.
BOOL ReconnectHost(int nConnect);
// A failed connect result (2334) of connection nConnect: closes it and sets kReconnectPost.
void OnReconnectFailed(int nConnect);
// Message 6913 (the quote host initialises its data): starts the frame's one-shot timer 26.
BOOL StartInitReconnectTimer(HWND hFrame);
// Timer 26: kills it and runs the automatic reconnect: nothing while the quote host is connected
// or the frame is gone; else waits 500 ms plus 500 ms times a random 0..3, posts command 33297
// to the frame and marks the quote connection as reconnecting automatically. TRUE when posted.
BOOL OnReconnectTimer(HWND hFrame);
