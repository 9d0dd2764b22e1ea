// The fixed view's function codes turned into screen codes: the table of ModeForFunction over the
// view's stored side and lower choices, and the index securities of the codes 101 to 120. No
// windows: CComView applies the results.
#pragma once

#include "platform/win/wintypes.h"

struct FunctionModeInputs {
  int kindField = 0x10000;    // the view's stored fields (0x10000.., 0x100.., 1..)
  int sideField = 0x100;
  int lowerField = 1;
  int lastIntradaySide = 0x100;   // the side choice last picked in the intraday screen
  BOOL pinAssistPad = TRUE;
  BOOL tick2Priority = FALSE;
  BOOL level2 = FALSE;        // the current security is level-2 ...
  BOOL hkStock = FALSE;       // ... and a Hong Kong one
  int commonIndicatorCount = 0;
  BOOL lastUsePeriod = FALSE;
  int lastPeriod = 0, defaultPeriod = 0;
};

struct FunctionModeResult {
  int code = 0;               // 0: nothing to switch
  int sideField = 0;          // the stored side field after the adjustments
  int lowerField = 0;
  int pendingPeriod = -1;     // -1 unchanged
  int pendingIndicator = -1;
};

FunctionModeResult ScreenCodeForFunction(const FunctionModeInputs& in, int function);

// Code and market (0 Shenzhen, 1 Shanghai) of the index security of function 101..120; FALSE for
// another function.
BOOL IndexSecurityOfFunction(int function, const char** code, int* market);
// The intraday sub-style a function sets for home-market securities (-1 none).
int IntradayStyleOfFunction(int function);
