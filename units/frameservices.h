// The main frame's program-wide state that the views read below it: the pending show request of
// the show-in-view calls, the current-security override, and the edit-focus test of key handling.
#pragma once

#include "platform/win/wintypes.h"

// The composite views' current security and the pending function: set by OpenFuncInView before
// it tells the fixed view, read by the fixed view (its construction and its show handlers). The
// security starts as market 1, "601398", as the reload of the category data leaves it.
struct PendingShowRequest {
  char code[32] = "601398";   // the pending security's code text
  int market = 1;
  int function = -1;          // the pending function number, -1 none
};
extern PendingShowRequest g_PendingShow;

// -1, except while the strategy run window executes a trading function for one security.
extern int g_nCurGpOverride;

// 1 when the focused window is not read-only and is an edit ("Edit" in any case), a date-time
// picker or a rich edit; 0 when no window has the focus.
int IsEditFocus();
