// The intraday charts' program-wide state and its start from the user settings.
#include "intraday/zstshared.h"

#include <cstdio>

#include "app/settings/usersettings.h"

// Holds the state shared by the intraday charts and fills part of it from UserSettings, which must
// therefore be read first; a later call overwrites the names, day count and options again.
ZstSharedState g_ZstShared;
ZstIndexList g_ZstIndexList;
int g_bFundFlowTextSummary = 0;

void LoadZstSharedState() {
  const UserSettingsRec& s = UserSettings;
  for (int set = 0; set < kZstNameSets; ++set) {
    std::snprintf(g_ZstShared.names[kZstGroupWindow][set], kZstNameSize, "%s", s.ZstZb[set]);
    std::snprintf(g_ZstShared.names[kZstGroupMain][set], kZstNameSize, "%s", s.ZstMainZb[set]);
    std::snprintf(g_ZstShared.names[kZstGroupMainHis][set], kZstNameSize, "%s",
                  s.ZstMainZb_His[set]);
  }
  int days = s.ZSTManyDay;
  // The day count is forced into 1 to kZstMaxPastDays: 0 becomes 1 and 12 becomes 9.
  g_ZstShared.nPastDays = days < 1 ? 1 : days > kZstMaxPastDays ? kZstMaxPastDays : days;
  g_ZstShared.bMultiDay = s.bManyDayZST ? 1 : 0;
  g_ZstShared.nBulletMode = s.ZstBulletMode;
  g_ZstShared.bAltBasicPage = s.ZstAltBasicPage;
  g_ZstShared.bStackMines = s.ZstStackMines;
  g_ZstShared.bMarketReview = s.ZstMarketReview;
  g_ZstShared.bGradedFundPages = s.ZstGradedFundPages;
}
