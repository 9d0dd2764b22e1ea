// The list kinds of the quote grids and their edition values.
#include "grid/engine/gridlists.h"

#include "app/rightsrecord.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/sync/dstables.h"

int g_bGridPresetEdition = 0;
int g_bHkDisplay = 0;
int g_nExtQuoteLevel = 0;

BOOL IsBlockGridType(int listType) { return listType == -1 || (listType >= 15 && listType <= 38); }

int GetExtGroupKind(int g) {
  if ((g >= 0 && g <= 3) || g == 14 || g == 15 || g == 48) return 5;
  if ((g >= 4 && g <= 7) || g == 16 || g == 17 || g == 49) return 3;
  if (g == 8 || g == 9) return 4;
  if (g >= 10 && g <= 13) return 2;
  if (g == 34) return 40;
  return 1;
}

int GetExtMarketKind(int market) { return GetExtMarketClass(market); }

int HkConnectGroupCode() {
  if (!g_UserRight.bHkConnectRight) return -1;
  const int index = FindHkBlockName("港股通");
  return index < 0 ? -1 : 3500 + index;
}
