// The K-line charts' program-wide state.
#include "kline/fxtshared.h"
#include "kline/hisday.h"

#include "app/settings/columnfiles.h"
#include "datastore/datacache.h"

FxtSharedState g_FxtShared;
static_assert(sizeof g_fKLineUserBlock == sizeof(float) * kFxtSplitFloats);
float (&g_fFxtSplit)[kFxtSplitFloats] = g_fKLineUserBlock;
char g_FxtExtraList[kFxtLayoutClasses][kFxtExtraWindows][kFxtExtraSize];
int g_nAdjustMode = 0;
int g_nAdjustDirection = 0;

int MaxKeptBars() {
  // The K-line page size of the store is the same figure (140 x (NetCondition + 1)).
  return KLinePageSize();
}

BarRecord g_HisDayBar = {};
HisDayOpener g_pfnOpenHisDay = nullptr;
float g_fHisDayPrevClose = 0;
