// The K-line charts' program-wide state.
#include "kline/fxtshared.h"

#include "datastore/datacache.h"

FxtSharedState g_FxtShared;
float g_fFxtSplit[kFxtSplitFloats];
char g_FxtExtraList[kFxtLayoutClasses][kFxtExtraWindows][kFxtExtraSize];
int g_nAdjustMode = 0;

int MaxKeptBars() {
  // The K-line page size of the store is the same figure (140 x (NetCondition + 1)).
  return KLinePageSize();
}
