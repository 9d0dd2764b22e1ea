// The program-wide state of the K-line charts: the bar counts and modes they share, the window
// split table of user_fx.dat, the per-class extra indicator lists and the price-adjustment mode.
#pragma once

#include "platform/win/wintypes.h"

constexpr int kFxtMaxWindows = 16;
constexpr int kFxtSplitFloats = 144;   // rows 1..16, row i from float i(i-1)/2
constexpr int kFxtLayoutClasses = 19;
constexpr int kFxtExtraWindows = 12;
constexpr int kFxtExtraSize = 100;

struct FxtSharedState {
  int nDefaultBars = 130;     // requested bars of a new chart
  int nLayoutBars = 0;        // set by a loaded screen layout (0 none)
  int nUntimedMode = 0;
  int nTabMode = 0;
  int nDataWindowLeft = 600, nDataWindowTop = 500, bDataWindowMin = 0;
  int nReplaySpeed = 120;
  int bReplayActive = 0;       // a chart's bar-by-bar or sandbox replay runs
  int bFlip = 0;              // window 0's price axis flipped (not saved)
  // Every date text shown as "----" (the training mode sets it through the engine's commands).
  int bDatesHidden = 0;
  LONG lLockStart = 0, lLockEnd = 0;   // locked display start and end dates (0 none)
  double dCursorPrice = 0;    // window 0's value under the last crosshair
  int bDateDragZooms = 0;     // the interface option: a left drag on the date strip zooms
  int bSpecialTitle = 0;      // the special title mode: the titles leave the security's code out
  int bQuoteBox = 1;          // the quote box of window 0's axis (a double click on it closes it)
};
extern FxtSharedState g_FxtShared;

// The shared window split, the user_fx.dat table that app core reads and writes; a first value
// below 0.0001 means unset.
extern float (&g_fFxtSplit)[kFxtSplitFloats];

// "|"-separated extra indicators of each layout class and window, in memory only.
extern char g_FxtExtraList[kFxtLayoutClasses][kFxtExtraWindows][kFxtExtraSize];

// The price adjustment of the K-line charts: 0 none, 1 forward, 2 backward, 3 to a fixed date.
extern int g_nAdjustMode;
extern int g_nAdjustDirection;   // mode 3: the direction of the fixed-date adjustment

// The most day bars the program keeps per security: 140 x (NetCondition + 1).
int MaxKeptBars();
