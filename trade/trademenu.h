// The trading entries put at the top of a security's context menu (quote and order-book panels,
// intraday charts, layout views): flash and ordinary orders by order-book level.
#pragma once

#include "platform/win/wintypes.h"

class CNewMenu;

// Highest order-book level carried in an order command id (ten rows a half: 1..10 and 11..20).
constexpr int kMaxOrderLevel = 20;

// Inserts the trading entries at the top of menu. rowLower >= 0: a row of the book's lower half
// (level row + 11); else rowUpper >= 0: a row of the upper half (level row + 1); else plain >= 0:
// no row (level 0; the flash pair 0 with levelZero, else 1 for sell and 11 for buy). With all
// three negative only the leading entries go in. A row beyond the book's ten adds no order entry.
void MarketMenuHasTrade(CNewMenu* menu, int rowLower, int rowUpper, int plain, BOOL compact,
                        BOOL levelZero);
// "闪电下单\t28" (4835) at the top of the menu; the second form without the shortcut.
void AddFlashOrderItem(CNewMenu* menu);
void AddFlashOrderItem2(CNewMenu* menu);
