// CTEModuleMgr: the registry of the trading-extension function modules of "GNPlugins", each with
// the information it reports and its entries (null when missing); plug-in unit types 100 to 138.
#pragma once

#include <string>
#include <vector>

#include "trade/temodule.h"

constexpr int kTEMaxModules = 40;
constexpr int kTEFirstUnitType = 100;
constexpr int kTELastUnitType = 138;
#define TE_MODULE_FOLDER "GNPlugins"

// One loaded function module.
struct TEModuleEntry {
  HMODULE hModule = nullptr;
  std::string fileName;        // "TE_x.dll"
  TEModuleInfo info{};
  int nUnitType = 0;           // 100 + its place while that is at most 138, else 0
  TE_ShowFuncFn pShowFunc = nullptr;
  TE_ShowModuleFn pShowModule = nullptr;
  TE_ArrangeWndFn pArrangeWnd = nullptr;
  TE_ProcMsgFn pProcMsg = nullptr;
  TE_ExitModuleFn pExitModule = nullptr;
  TE_SetCurrentGPCodeFn pSetCurrentGPCode = nullptr;
  TE_SetSchemeFn pSetScheme = nullptr;
};

// What GetModuleInfo hands out.
struct TEModuleSummary {
  char szName[41];
  char szDisplayName[127];
  int nKind;
  int nUnitType;
  BYTE cQuoteFlag;
  BYTE cDataNeeds;
  char cRightLetter;
};

class CTEModuleMgr {
 public:
  ~CTEModuleMgr() { Release(); }
  // Scans "TE_*.dll" in the program folder's "GNPlugins" once (sorted by name, at most 40 kept),
  // keeping each module whose TE_GetModuleInfo answers with a name not taken yet, and hands the
  // three callbacks to each. Returns the number of modules kept; a second call keeps them.
  int LoadAll(TECalcDataFn data, TECalcCmdFn cmd, TECalcInfoFn info);
  // Calls each module's exit entry (key 0) and unloads it; the registry is empty after.
  void Release();

  int GetModuleNum() const { return static_cast<int>(m_modules.size()); }
  // The module of that internal name (case as written), or null.
  const TEModuleEntry* FindModule(const char* name) const;
  // The name of the module registered for unit type 100..138, or null.
  const char* FindModuleById(int unitType) const;
  // 1 and the i-th module's information, 0 when i is out of range.
  int GetModuleInfo(int i, TEModuleSummary* out) const;
  // The place of the n-th module (from 0) of a kind, skipping "Learn" and "ChStock"; -1 if none.
  int GetNthModuleOfKind(int kind, int n) const;
  // The place of the module with that name and kind (1 dialog, 2 view), or -1.
  int FindPluginModule(const char* name, int kind) const;
  // Forwards a message to the named module's TE_ProcMsg; 0 when it or the entry is missing.
  LRESULT ForwardMessage(const char* name, UINT message, WPARAM wParam, LPARAM lParam,
                         int unitKey) const;
  // The options push: the scheme block to every module that takes it. Returns how many took it.
  int PushScheme(const void* scheme, int size) const;

 private:
  bool m_bScanned = false;
  std::vector<TEModuleEntry> m_modules;
};

extern CTEModuleMgr g_TEModuleMgr;
