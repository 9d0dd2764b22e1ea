// The program's folders, absolute with a trailing separator and fixed for the run: the program
// folder is found by the start-up; the user and vipdoc folders are set by SetupUserDirs.
#pragma once

#include "platform/win/wintypes.h"

extern char g_ProgramDir[MAX_PATH];   // the installation: Connect.cfg, modules, resource library
extern char g_UserDir[MAX_PATH];      // K0002\ under the program folder, or the shared-mode folder
extern char g_VipdocDir[MAX_PATH];    // local history: vipdoc\ under the program or user folder
extern char g_K0001Dir[MAX_PATH];     // K0001\ under the program folder (the system log)
extern char g_FigsDir[MAX_PATH];      // figs\ under the program folder
extern char g_FilesDir[MAX_PATH];     // files\ under the program folder
extern char g_ConnectCfg[MAX_PATH];   // the program folder's Connect.cfg
