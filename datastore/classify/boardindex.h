// The board index that goes with a security (the Shenzhen boards' indices, the Shanghai
// composite, the index futures' indices, the Hong Kong and extended markets' indices).
#pragma once

#include "platform/win/wintypes.h"

struct StockInfo;

// The security index of the board index of the record, -1 when none; withOptions also follows
// options to their underlying.
int GetBoardIndex(const StockInfo* info, BOOL withOptions);
int GetBoardIndexOfStock(int index, BOOL withOptions);
