// The checks that ask the trading host and the local history: the trading login, the broker list
// and the completeness of the local data before a computation.
#pragma once

#include "platform/win/wintypes.h"

// The trading module is logged in and the account's broker number is in g_szBrokerNoList.
int IsBrokerInList();
// The trading host's status: 1 when logged in; otherwise the refusal is shown and 0 returned.
// strict is kept for the callers; both forms check the same.
int CheckTradeLogin(HWND parent, BOOL strict);
// 1 when the caller may go on, 0 when the user refused. name may be null.
int CheckLocalDataReady(HWND parent, BOOL extMarket, int period, BOOL warnOnly, const char* name);
