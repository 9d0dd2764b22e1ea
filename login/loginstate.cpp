// The login's program-wide values.
#include "login/loginstate.h"

#include <cstring>

// Holds the login's shared values as plain globals that start at zero or empty. ResetLoginRunState
// puts each of them back by name, so a value added here needs its line there too.
char g_szLoginUser[64] = {};
int g_bPasswordSaved = 0;
long g_lLoginDate = 0;
long g_lLoginTime = 0;
int g_bOfflineLogin = 0;
int g_bTradeOnlyRun = 0;
int g_bLoginInProgress = 0;
int g_bJyLoggedIn = 0;
int g_bGuest = 0;
int g_nLoginKind = 0;
int g_bLoggedInOnce = 0;
int g_bDeclareAccepted = 0;

void ResetLoginRunState() {
  std::memset(g_szLoginUser, 0, sizeof g_szLoginUser);
  g_bPasswordSaved = 0;
  g_lLoginDate = g_lLoginTime = 0;
  g_bOfflineLogin = g_bTradeOnlyRun = g_bLoginInProgress = 0;
  g_bJyLoggedIn = g_bGuest = g_nLoginKind = g_bLoggedInOnce = g_bDeclareAccepted = 0;
}
