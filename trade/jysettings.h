// The trading host's settings as the program passes and reads them: the account flag, the
// trade normal-hosts switch and the account flag handed over for the trade-box add-in.
#pragma once

#include "platform/win/wintypes.h"

// The trading host's account flag (its function 210); 0 without a trading host or when it
// refused.
int QueryJyAccountFlag();
// The trade normal-hosts switch the trading host keeps (the second word of function 210's answer);
// FALSE without a trading host or when it refused.
BOOL QueryTradeNormalHosts();
// Passes the trade normal-hosts switch (function 210 with the block (1, switch)); TRUE when the
// trading host took it.
BOOL SetTradeNormalHosts(BOOL on);
// Only with the trade-box add-in Telmoro present: passes the account flag (function 927); TRUE
// when the trading host took it, FALSE without the add-in or the trading host.
BOOL SendAccountFlagToJy(int flag);
