// The list kinds of the quote grids (sector-like lists, the user's own lists, extended markets)
// and the few edition values the grids read that no settings file sets.
#pragma once

#include "platform/win/wintypes.h"
#include "sectors/blocks/customblocks.h"

// List types 15..38 and -1 (a sector by its code): sorted locally, quotes by code list.
BOOL IsBlockGridType(int listType);
inline BOOL IsExtMarketList(int listType) { return listType >= 50 && listType <= 299; }
// The host of a list: 1 the extended host for list types 50..299, else 0 the quote host.
inline int ListHost(int listType) { return IsExtMarketList(listType) ? 1 : 0; }
// The column-set kind of an extended-market group (code - 3300).
int GetExtGroupKind(int group);
// The column-set kind of an extended market (its class byte in the market table, 1 without).
int GetExtMarketKind(int market);

// The Hong Kong connect group for a user with the login's Hong Kong connect right: 3500 + the
// index of the Hong Kong sector "港股通"; -1 without the right or the sector.
int HkConnectGroupCode();

// Edition values of the grids, off unless the edition data set them: the grid presets, the Hong
// Kong display of kind 5, and the extended quote level (column-set kind 12 above level 2).
extern int g_bGridPresetEdition;
extern int g_bHkDisplay;
extern int g_nExtQuoteLevel;
