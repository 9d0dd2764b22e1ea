// MultiSecurityList: the short list of securities of the arbitrage screens (the user's saved list,
// or the stock-index futures contracts and 000300), in the fixed layout outside modules receive.
#pragma once

#include "platform/win/wintypes.h"

#pragma pack(push, 1)
struct MultiSecurityList {
  short count;          // 0   at most 5
  short kind[5];        // 2   0 for generated entries
  short market[5];      // 12
  char code[5][11];     // 22  at most 10 characters and a zero
  LONG value[5];        // 77  1 for generated entries
  BYTE spare1[3];       // 97
  short spare2;         // 100
};
#pragma pack(pop)
static_assert(sizeof(MultiSecurityList) == 102, "MultiSecurityList is 102 bytes");

// Fills the list (at most n entries, the callers pass 5); returns the count. Entries whose
// security does not exist read "N/A".
int GetMultiSecurityList(MultiSecurityList* out, int n);
