// The outside trade program's notice: the current security (or a buy, sell or bar request) sent
// with the program folder's "Zembrak_BrannokJY" message to the trade program's windows.
#pragma once

#include "platform/win/wintypes.h"

struct StockInfo;

// What the notice asks of the trade program (wparam).
constexpr int kExtTradeBuy = 0;
constexpr int kExtTradeSell = 1;
constexpr int kExtTradeBar = 2;
constexpr int kExtTradeSecurity = 1000;

// The message number of the program folder (every "\" of "<folder>Zembrak_BrannokJY" a blank).
UINT ExtTradeProgMessage(const char* programDir);
// Sends (what, market digit x 1000000 + the code's number) to every top-level window; a trade
// program's window answers nonzero. TRUE when one took it; else "请先运行交易程序!" is shown
// (owner the given window) and FALSE returned.
BOOL NotifyExtTradeProg(HWND owner, int what, const StockInfo* sec);
// The same for a trade program that may not run: TRUE when one took it, FALSE (nothing shown)
// when none runs.
BOOL TellRunningExtTradeProg(int what, const StockInfo* sec);
