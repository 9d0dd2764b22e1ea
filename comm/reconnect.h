// Reconnection of the host connections as the main frame's timers and messages drive it: the idle
// drop (timer 6), a drop seen by the connection, the reconnect states 1 and 2 with message 6160
// (timer 5), the reconnect step of 6160 with its attempts, the connect result and the login again
// on the new connection, and the one-shot automatic reconnect of timer 26.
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
// Timer 5's reconnect steps (every 10 s), quote host first: a connection the host dropped (closed,
// reset, a bad frame) enters the road through OnHostDisconnected; then a connection that is not
// connected in state kReconnectPost gets 6160 posted to hFrame and the step ends; one in state
// kReconnectClose (a drop, or a connect attempt that has not come through) is closed, set to
// kReconnectPost, and the step ends. TRUE when a step ended the tick (the timer's later steps then
// wait for the next one).
BOOL OnReconnectStates(HWND hFrame);
// After a drop of connection nConnect (timer 6's idle drop, the frame's 4044, or timer 5 finding
// it dropped): it enters the reconnect road (state kReconnectClose unless it is on it already),
// its online flag is cleared and the status window's state says "reconnecting" (1). For the quote
// host during a download, ConnectionLoss follows (its caller passes what the download needs).
// TRUE when the connection entered the road now.
BOOL OnHostDisconnected(int nConnect);
// The frame's 4044 (the quote connection is gone): the online flag cleared and an extended host
// that was logged in closed too. When the host dropped the connection (not a Close), it enters the
// road (OnHostDisconnected(0)) and the extended host is put on it too (state kReconnectPost).
void OnQuoteConnLost();

// The frame's tests the reconnect step reads, as they stand when 6160 is handled.
struct ReconnectGates {
  BOOL bAutoReconnect = TRUE;   // the automatic reconnect is on
  BOOL bModalOpen = FALSE;      // a modal window of the frame is open (quote host)
  BOOL bExtEnabled = TRUE;      // the extended markets are on (extended host)
  BOOL bBusy = FALSE;           // the program is busy (extended host)
  BOOL bHidden = FALSE;         // hidden by the hot key: the offline notice is not shown
  // Logs the user out of the user-communication module; run at the offline step when the
  // program is logged in in Level-2 login mode (g_bL2LoginMode).
  void (*logOutUserComm)() = nullptr;
};
enum ReconnectStepResult {
  kReconnectStepNone = 0,       // nothing to do: state 0
  kReconnectStepStarted = 1,    // a connect went out: state 1 until its result (2334)
  kReconnectStepFailed = 2,     // the connect could not start: state 2
  kReconnectStepAuto = 3,       // the fourth attempt: the automatic reconnect (timer 26's road)
  kReconnectStepOffline = 4,    // the fifth attempt: "行情连接被断开,进入脱机运行状态!"
};
constexpr int kAutoReconnectAttempt = 4;
constexpr int kOfflineAttempt = 5;
// The frame's 6160 (lparam nConnect). Quote host: state 0 when it is connected, a modal window is
// open or the automatic reconnect is off; otherwise the attempt is counted: the fourth, unless
// usercomm.ini [Other] HintSwitch is set, hands over to the automatic reconnect
// (AutoReconnectQuoteHost, hFrame) with state 0; the fifth logs a Level-2 user out of the
// user-communication module, sets state 0 and shows the offline notice (unless hidden); else the reconnect of ReconnectHost. Extended host: state 0 when the
// extended markets are off, it is connected, the program is busy or the automatic reconnect is
// off (the status window then shows "disconnected", 2); else the reconnect.
int OnReconnectStep(int nConnect, const ReconnectGates& gates, HWND hFrame);
// The attempts counted since the quote host was last logged in; a login starts them from 0.
int GetReconnectAttempts();
void ResetReconnectAttempts();
// The frame's 2334 (nCode for connection nConnect) of a reconnect. A failure (ConnectHostKind):
// OnReconnectFailed. A quote connection within a reconnect burst (IsReconnectBurst) is closed and
// left in state 0: FALSE, no login, and TakeReconnectBurst reports it once. Success: the threads start, the queue is emptied, state 0, and the login goes
// out again with the frame as requester: the quote host's ReqLoginAgain (answer kind 123), the
// extended host's ReqDsLogin (kind 101). FALSE when the connect failed or the login could not go
// out (the connection is then closed and back on the road). While the extended connect dialog is
// open its own steps take the extended connection: FALSE, nothing done.
BOOL OnReconnectResult(int nConnect, int nCode);
// TRUE once after OnReconnectResult met a reconnect burst (the flag is cleared).
BOOL TakeReconnectBurst();
// The frame's answer of kind 123 to that login: TRUE when accepted (the host online again, the
// attempts counted from 0, the status window's state 0, the open views refreshed); a refusal
// closes the connection and leaves it to the login window (state 0).
BOOL OnReloginAnswer();
// The frame's answer of kind 101 (the extended host's background login): TRUE when accepted; a
// refusal closes the extended connection and logs "后台登录扩展行情时失败!".
BOOL OnDsBackgroundLoginAnswer();
// The reconnect of the 6160 step once the frame has decided to reconnect (its own tests pass):
// state kReconnectClose and a new connect to the connection's host; kReconnectPost when the
// connect cannot start. FALSE then.
BOOL ReconnectHost(int nConnect);
// A failed connect result (2334) of connection nConnect: closes it and sets kReconnectPost.
void OnReconnectFailed(int nConnect);
// Message 6913 (the quote host initialises its data): starts the frame's one-shot timer 26.
BOOL StartInitReconnectTimer(HWND hFrame);
// Timer 26: kills it and runs AutoReconnectQuoteHost.
BOOL OnReconnectTimer(HWND hFrame);
// The frame's automatic reconnect: nothing while the quote host is connected or the frame is
// gone; else waits 500 ms plus 500 ms times a random 0..3, posts command 33297 to the frame and
// marks the quote connection as reconnecting automatically. TRUE when posted.
BOOL AutoReconnectQuoteHost(HWND hFrame);

// A drop of the quote connection during a download whose conversion thread does not run: shows
// "行情连接被断开,下载失败,请重新连接行情主站后进行下载!", clears *pRunning and sends the cancel
// command to the download dialog. TRUE when it did (a download ran and was not converting).
BOOL ConnectionLoss(HWND hDownloadDlg, int* pRunning, BOOL bConverting);
