// The main window's option dialog commands, which the T-quote indicator panel and the named
// functions "QQJS", "QQSX" and "QQMFFX" send too (928 also the grids' corner cell).
#pragma once

#include "platform/win/wintypes.h"

constexpr UINT kCmdQQPriceCalc = 912;
constexpr UINT kCmdQQFilter = 913;
constexpr UINT kCmdQQSeller = 914;
constexpr UINT kCmdQQBdlSet = 915;
constexpr UINT kCmdQQTradeStat = 928;
// The arbitrage settings, posted by the arbitrage unit's "设置".
constexpr UINT kCmdQQTlSettings = 927;
