// Run-time flags of the application (see appflags.h).
#include "app/appflags.h"

int g_bReLogin;
int g_bMainFrameCreated;
int g_bAutoConnect;
int g_bWideFrame;
int g_nLoginMode;
int GridSwitchFlag = 1;
int g_bStartedByTradeProg;
int g_bOnline;
int g_nJyMode;
int g_bJyMode9;
int g_bTelmoro;
char g_szJyQSID[11];
