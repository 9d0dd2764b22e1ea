// The interface of a trading-extension function module ("TE_*.dll" in "GNPlugins"): its
// information record and the entries the registry looks up by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "extlibs/vandel/vandel.h"
#include "platform/win/wintypes.h"

// Kinds of function module (FindPluginModule's kind).
constexpr int kTEKindDialog = 1;
constexpr int kTEKindView = 2;

// What TE_GetModuleInfo fills: 256 bytes, little-endian.
#pragma pack(push, 1)
struct TEModuleInfo {
  int32_t nKind;            // +0   1 dialog function, 2 view
  char szName[41];          // +4   internal name
  char szDisplayName[127];  // +45  display name
  BYTE cQuoteFlag;          // +172 nonzero: the module shows quotes
  BYTE cDataNeeds;          // +173 0 none, 1 quotes, 2 or more quotes and statistics
  BYTE cUnitOption;         // +174 the option byte of the module's unit
  int16_t nExternUnitType;  // +175 the unit type of its EXTERN unit (0 none)
  char cRightLetter;        // +177 the rights letter the user must hold (0 none)
  BYTE reserved[78];        // +178
};
#pragma pack(pop)
static_assert(sizeof(TEModuleInfo) == 256);
static_assert(offsetof(TEModuleInfo, szName) == 4);
static_assert(offsetof(TEModuleInfo, szDisplayName) == 45);
static_assert(offsetof(TEModuleInfo, cQuoteFlag) == 172);
static_assert(offsetof(TEModuleInfo, cRightLetter) == 177);

// The program's three host-services callbacks (data, command, information), as the formula
// engine has them; each module gets them once it is loaded.
typedef CalcDataCallBackFunc TECalcDataFn;
typedef CalcCmdCallBackFunc TECalcCmdFn;
typedef CalcInfoCallBackFunc TECalcInfoFn;

// Entries by name. TE_GetModuleInfo is required; every other entry may be missing. The unit
// entries take the unit's key last (slot + 101 in custom layouts, slot + 1 in fixed views); key 0
// of TE_ExitModule is the module's own release.
typedef BOOL (*TE_GetModuleInfoFn)(TEModuleInfo* info);
typedef void (*TE_RegisterCallBackFn)(TECalcDataFn data, TECalcCmdFn cmd, TECalcInfoFn info);
typedef int (*TE_ShowFuncFn)(HWND parent, int function, const char* code, short setcode);
// (container window, a zeroed 260-byte buffer, key): nonzero when the module shows the unit.
constexpr int kTEShowBufferSize = 260;
typedef LRESULT (*TE_ShowModuleFn)(HWND container, char* buffer, int unitKey);
typedef void (*TE_ArrangeWndFn)(int width, int height, int unitKey);
typedef LRESULT (*TE_ProcMsgFn)(UINT message, WPARAM wParam, LPARAM lParam, int unitKey);
typedef void (*TE_ExitModuleFn)(int unitKey);
// (the security record's market, the record, key).
typedef void (*TE_SetCurrentGPCodeFn)(short market, const void* record, int unitKey);
typedef void (*TE_SetSchemeFn)(const void* scheme, int size);
