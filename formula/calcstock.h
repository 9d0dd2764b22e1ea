// The security a host-services caller names (code and setcode, or an option name), and the
// 7-byte security keys of the command callback's lists.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

// An option name holds "-C-" or "-P-" and is looked up by name; markets 0 and 1 by the number of
// the first six characters; other markets in the extended tables (2..125, when they are linked)
// or by code everywhere. A record whose status byte is negative counts as missing; markets 71 and
// 31 stand in for each other. Null when not found or when the store is not loaded.
StockInfo* FindCalcStock(const char* code, short setcode);

// The global security indices of a list of 7-byte keys (market byte, six code bytes): len / 7
// keys, those that find nothing dropped, at most maxCount. upperFutures upper-cases the code of
// futures and option markets first.
std::vector<int> KeysToIndices(const char* data, int len, int maxCount, bool upperFutures);

// The store exists and holds its tables.
bool IsStoreLoaded();
