// The program's folders (see appdirs.h).
#include "app/appdirs.h"

char g_ProgramDir[MAX_PATH];
char g_UserDir[MAX_PATH];
char g_VipdocDir[MAX_PATH];
char g_K0001Dir[MAX_PATH];
char g_FigsDir[MAX_PATH];
char g_FilesDir[MAX_PATH];
char g_ConnectCfg[MAX_PATH];
