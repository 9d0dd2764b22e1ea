// The intraday charts' program-wide state and its start from the user settings.
#include "intraday/zstshared.h"

#include <cstdio>
#include <string>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "platform/sys/profile.h"

ZstSharedState g_ZstShared;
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
  g_ZstShared.nPastDays = days < 1 ? 1 : days > kZstMaxPastDays ? kZstMaxPastDays : days;
  g_ZstShared.bMultiDay = s.bManyDayZST ? 1 : 0;
  const std::string ini = std::string(g_UserDir) + "user.ini";
  const int bullets = (int)GetPrivateProfileInt("Other", "ZstBulletMode", 0, ini.c_str());
  g_ZstShared.nBulletMode = bullets >= 0 && bullets <= 2 ? bullets : 0;
  g_ZstShared.bAltBasicPage = GetPrivateProfileInt("Other", "ZstAltBasicPage", 0, ini.c_str()) ? 1 : 0;
  g_ZstShared.bStackMines = GetPrivateProfileInt("Other", "ZstStackMines", 0, ini.c_str()) ? 1 : 0;
  g_ZstShared.bMarketReview = GetPrivateProfileInt("Other", "ZstMarketReview", 0, ini.c_str()) ? 1 : 0;
  g_ZstShared.bGradedFundPages = GetPrivateProfileInt("Other", "ZstGradedFundPages", 0, ini.c_str()) ? 1 : 0;
}
