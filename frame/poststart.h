// The decisions of the post-login start-up (messages 2184, 2185, 6163, 6164 of the main frame)
// that need no window: the drawing tool bar's floating point, the local-data question and the
// morning refresh's time gate.
#pragma once

#include "platform/win/wintypes.h"

// The drawing tool bar's saved point kept when left < x <= right - 10 and top < y <= bottom - 10
// of the main window; otherwise moved to (right - 100, top + (bottom - top) / 10). TRUE when the
// point was moved (the caller stores it back).
BOOL PlaceDrawToolPoint(const RECT& mainRect, int* x, int* y);

// The local-data question of the start-up (LocalData on, the host connected): asked when the last
// local day bar lies before the trading date and the trading day is over (not a trading day,
// after 15:45) or the bar is older than the previous trading day.
struct LocalDataCheck {
  long lastBar = 0;        // date of the last local Shanghai/Shenzhen day bar
  long tradeDate = 0;      // the current trading date
  long prevTradeDate = 0;  // the trading day before it
  BOOL notTradingDay = FALSE;
  int minute = 0;          // hour * 60 + minute of the server-corrected local time
};
BOOL LocalDataQuestionDue(const LocalDataCheck& c);

// The morning refresh's time gate: open at once on a day that is no trading day; with a
// cooperating host after minute 555 + rnd % 45, without one after 564 + rnd % 4.
BOOL MorningGateOpen(BOOL notTradingDay, int minute, int cooHosts, int rnd);

// Set once the morning refresh ran in this run of the program.
extern int g_bMorningRefreshDone;

// A passing notice of the programmatic-trading frame, when that module is loaded (GB text).
void ShowTradingFrameNotice(const char* gbText, int seconds);
