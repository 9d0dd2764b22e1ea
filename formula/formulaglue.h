// The program's formula engine: the one engine object and the shared calculation object made at
// start-up with the host-services callbacks, their release, and the indicator shortcut texts of
// the keyboard wizard.
// With keyfunctable.*, one piece: the table holds the shortcut records declared here.
#pragma once

#include "extlibs/vandel/vandel.h"
#include "platform/win/wintypes.h"

extern CMainCalcInterface* g_pCalcInterface;  // null before InitCalcInterface and after release
extern CCalcBase* g_pCalc;                    // the calculation object the charts share (UI thread)

// 1 when DebugMode is 0, TolvaneXG is set and EmbedTabSel is set: the engine's formula set is
// then locked.
int ComputeSysLimited(int debugMode, int tolvaneXG, int embedTabSel);

// Creates and starts the engine (folders, settings file, callbacks, dialog host) and the shared
// calculation object. 1 when ready, also when it already was; 0 after the message
// "公式系统初始化错误,请确认版本文件是否正确" when the engine cannot start (nothing is kept then).
int InitCalcInterface();
// ExitInstance: the shared calculation object, then the engine (which keeps the user's values).
void ExitCalcInterface();

// The engine's settings file: "<user folder>wt_cache\<account>_GsInfo.ini" (GB path); an
// account holding a path separator, a drive colon or ".." gives the empty name.
void GetGsInfoPath(char* out, int size, const char* userDir, const char* account);

// One entry of the keyboard wizard's shortcut table (66 bytes); a table ends at the first entry
// whose typed code is empty.
#pragma pack(push, 1)
struct KeyGuyShortcut {
  char acText[40];   // display text
  BYTE acReserved[10];
  char acCode[8];    // typed code
  int32_t nKind;
  int32_t nFunction;
};
#pragma pack(pop)
static_assert(sizeof(KeyGuyShortcut) == 66);

// The texts of the indicator shortcuts (kind 2, functions 301.. for the often-used list), the
// period shortcuts (801.., from periodNames), and the entries 998, 999 and 1038, in a table of at
// most `count` entries. Texts are GB.
struct ShortcutNames {
  const char* const* oftenUse;  // often-used indicator names
  int oftenUseCount;
  const char* const* periodNames;
  int periodCount;
  const char* extHostName;      // the extended-market host
  const char* programName;
  const char* futuresShortName; // the futures trading plug-in's short name
};
void FillIndexShortcuts(KeyGuyShortcut* table, int count, const ShortcutNames& names);
// The same over the program's table and settings.
void InitDefIndexList();
