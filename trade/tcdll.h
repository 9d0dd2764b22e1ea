// The trading host's loader: LoadTcDll binds the exports of Jelk.dll, InitTcDll initialises it
// with the installation's folders and names and the program callbacks, FreeTcDll releases it.
#pragma once

#include "extlibs/jelk/jelk.h"
#include "trade/modulehost.h"

// 0 when the module is missing or an export it must have (init, exit, status, function entry)
// is; Jelk_GetVersion may be missing (g_ModuleEntry.pJelk_GetVersion stays null).
BOOL LoadTcDll();
// (trading broker id, program folder, user folder, path of Connect.cfg, resource-library name):
// 0 when the module is not loaded or refuses them. The module stays loaded either way.
BOOL InitTcDll(const char* brokerId, const char* programDir, const char* userDir,
               const char* connectCfgPath, const char* resDllName);
// Exits and unloads the trading host; a no-op when it is not loaded.
void FreeTcDll();

// The program callbacks InitTcDll hands over (all null until the program sets them).
void SetTcCallbacks(const JelkCallbacks& callbacks);
