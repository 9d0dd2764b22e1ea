// Timed whole-market refreshes: each kind decides whether its refresh is due (its own last run,
// the busy conditions, the closed-day rule, the main window's show state), builds the list of
// securities and hands it to the main frame (command 33303, message 4059) or to the refresh queue.
#pragma once

#include "platform/win/winuser.h"
#include "platform/win/wintypes.h"

// The main frame's command and message that run the refresh dialog over the refresh list.
constexpr UINT kCmdRefreshQuotes = 33303;
constexpr UINT kMsgRefreshStat = WM_USER + 3035;   // 4059; wparam 3, 4 or 5
constexpr UINT kMsgRefreshPage = WM_USER + 3034;   // 4058
constexpr int kMaxDomesticRefresh = 19900;

// The refresh list the frame's handlers read while they run; it lives only during the send.
struct RefreshList {
  const int* pIndices = nullptr;
  int nCount = 0;
};
extern RefreshList g_RefreshList;

// Busy conditions kept by their owners: while one holds no refresh is due.
// The main frame's data update (33659) and the data download dialog set theirs; waits for the
// login (the quote host's connect dialog) and the stock selection, which set the others.
struct RefreshBusyState {
  BYTE bDayFileDownload;
  BYTE bHqConnectDlgOpen;
  BYTE bSelectionRunning;
  BYTE bDataDownload;
};
extern RefreshBusyState g_RefreshBusy;
// A refresh dialog is open (the timed refreshes wait meanwhile); the dialogs set it.
extern int g_bRefreshDlgRunning;

// Each takes the least interval in seconds and returns 1 when it ran or queued a refresh, else 0
// (the extended, sector-index and Hong Kong kinds: 1 whenever the interval had passed).
// withExt while the extended host is logged in: every home-market and extended security (at most
// 100000), without the closed-day rule; otherwise the first 19900 home-market securities.
int RefreshAllQuotesIfDue(int interval, BOOL withExt);
// Shares of the classes 0, 7, 8, 9, 11 and 18.
int RefreshStockQuotesIfDue(int interval);
// Options (type byte 12), then the members of extended group 37.
int RefreshExtQuotesIfDue(int interval);
// Codes beginning "880".
int RefreshSectorIndexQuotesIfDue(int interval);
// Type byte 2 or market 27.
int RefreshHkQuotesIfDue(int interval);
// The first 19900 home-market securities to the refresh queue (kind 0); the time is kept only
// when the queue takes it. The queue's result.
int QueueAllQuotesIfDue(int interval, HWND hWnd, UINT uMsg, WORD wRequester);
// Message 4059 with wparam 3, then with 4, over the first 19900 home-market securities.
int RefreshStatDataIfDue(int interval);
// The same as two queue requests (kinds 3 and 4); 1 and the time kept only when both are taken.
int QueueStatDataIfDue(int interval, HWND hWnd, UINT uMsg3, WORD wRequester3, UINT uMsg4,
                       WORD wRequester4);
// Message 4059 with wparam 5 now (no time test).
int RequestStatNow();

// Every kind back to "not run" (a new session).
void ResetTimedRefreshes();
