// The member key caches of the custom sectors: my-stocks, the big-volume and radar key-stock
// sectors and the 20 colour-marked sectors, and the membership and colour tests over them.
#pragma once

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

constexpr int kMaxCacheKeys = 9900;

// Rebuilds every key cache (as a fresh copy swapped in; readers on other threads keep the copy
// they hold) and empties the member list cache.
void LoadBlockCache();
// Called after a reload whose my-stocks or radar-sector member count changed; the program
// installs it (the alerts sit above the sectors).
using BlockCountHook = void (*)(bool zxgChanged, bool radarChanged);
void SetBlockCountHook(BlockCountHook hook);

int IsZxgGp(const StockInfo* s);
int IsZxgCode(int market, const char* code);
int IsBigVolBlockCode(int market, const char* code);
int IsRadarBlockCode(int market, const char* code);
// Number of keys in the my-stocks cache.
int GetZxgKeyCount();

// The colour of the colour-marked sector of that name when BlockColorInHQTab is on, else `def`.
COLORREF GetBlockColor(int customIndex, COLORREF def);
// The colour of the first colour-marked sector holding s ("自选股" skipped in list type 15).
COLORREF GetGpBlockColor(const StockInfo* s, COLORREF def, int listType);
// The last colour-marked sector (searched from 19 down) holding s, -1 when none.
int GetGpColorBlockNo(const StockInfo* s);
