// The trading host's loader, initialisation and release (Jelk.dll).
#include "trade/tcdll.h"

#include "trade/modulebind.h"
#include "trade/tradecallbacks.h"

namespace {
// The program's callbacks InitTcDll hands over; the formula glue sets them at start-up
// (HandCallbacksToTradingHost).
JelkCallbacks g_tcCallbacks{};
}  // namespace

using modulehost::Bind;

// Copies the whole table, so the caller's struct need not outlive the call. InitTcDll passes the
// address of this stored copy, so the callbacks are to be set before the host is initialised.
void SetTcCallbacks(const JelkCallbacks& callbacks) { g_tcCallbacks = callbacks; }

// Binds into a local copy of g_ModuleEntry and publishes it only when the required exports are all
// found, so a failed load leaves the shared table as it was. A host that is already loaded is kept
// and nothing is bound again.
BOOL LoadTcDll() {
  if (g_ModuleEntry.hTc != nullptr) return TRUE;
  HMODULE m = modulehost::OpenModule(TC_DLL_NAME);
  if (m == nullptr) return FALSE;
  ModuleEntryPointers e = g_ModuleEntry;
  bool ok = Bind(m, "Jelk_Init", e.pJelk_Init, true);
  // Bind stands left of && so that it runs for each required export even after an earlier one
  // failed; with ok first, the short circuit would skip it.
  ok = Bind(m, "Jelk_Exit", e.pJelk_Exit, true) && ok;
  ok = Bind(m, "Jelk_GetJyStatus", e.pJelk_GetJyStatus, true) && ok;
  ok = Bind(m, "Jelk_DoBrannokGN", e.pJelk_DoBrannokGN, true) && ok;
  // Results are dropped from here on: a missing optional export does not fail the load, so callers
  // test the pointer first, as the order callback does with pJelk_PageOrder.
  Bind(m, "Jelk_GetVersion", e.pJelk_GetVersion, false);
  Bind(m, "Jelk_Login", e.pJelk_Login, false);
  Bind(m, "Jelk_Login2", e.pJelk_Login2, false);
  Bind(m, "Jelk_GetLoginRet", e.pJelk_GetLoginRet, false);
  Bind(m, "Jelk_GetLockInfo", e.pJelk_GetLockInfo, false);
  Bind(m, "Jelk_GetRightInfo", e.pJelk_GetRightInfo, false);
  Bind(m, "Jelk_GetJyLink", e.pJelk_GetJyLink, false);
  Bind(m, "Jelk_AfterStatusChange", e.pJelk_AfterStatusChange, false);
  Bind(m, "Jelk_GetL2Info", e.pJelk_GetL2Info, false);
  Bind(m, "Jelk_GetDlg", e.pJelk_GetDlg, false);
  Bind(m, "Jelk_CallExtrenURL", e.pJelk_CallExtrenURL, false);
  Bind(m, "Jelk_CreatePageWnd", e.pJelk_CreatePageWnd, false);
  Bind(m, "Jelk_ArrangeWnd", e.pJelk_ArrangeWnd, false);
  Bind(m, "Jelk_BeforeHideWT", e.pJelk_BeforeHideWT, false);
  Bind(m, "Jelk_PageOrder", e.pJelk_PageOrder, false);
  Bind(m, "Jelk_CancelAllOf", e.pJelk_CancelAllOf, false);
  Bind(m, "Jelk_SetFeedBackMsg", e.pJelk_SetFeedBackMsg, false);
  Bind(m, "Jelk_CancelOrder", e.pJelk_CancelOrder, false);
  Bind(m, "Jelk_TradeFunc", e.pJelk_TradeFunc, false);
  Bind(m, "JelkUnit_SetScheme", e.pJelkUnit_SetScheme, false);
  if (!ok) {
    FreeLibrary(m);
    return FALSE;
  }
  e.hTc = m;
  // Loading does not initialise the host; InitTcDll sets this flag from the host's answer.
  e.tcInitialised = FALSE;
  g_ModuleEntry = e;
  return TRUE;
}

BOOL InitTcDll(const char* brokerId, const char* programDir, const char* userDir,
               const char* connectCfgPath, const char* resDllName) {
  auto& e = g_ModuleEntry;
  if (e.hTc == nullptr) return FALSE;
  // pJelk_Init needs no null test: it is a required export, so it is set whenever hTc is.
  e.tcInitialised = e.pJelk_Init(brokerId, programDir, userDir, connectCfgPath, resDllName,
                                 &g_tcCallbacks)
                        ? TRUE
                        : FALSE;
  return e.tcInitialised;
}

void FreeTcDll() {
  auto& e = g_ModuleEntry;
  if (e.hTc == nullptr) return;
  UninstallTradeCallbacks();   // nothing calls into the host once it is gone
  // Exit has to run while the module is still loaded, since the pointer leads into its code.
  e.pJelk_Exit();
  FreeLibrary(e.hTc);
  e.hTc = nullptr;
  e.tcInitialised = FALSE;
  // Callers tell by these pointers whether the host offers a function, so one left set would lead
  // into unloaded code. An export newly bound in LoadTcDll needs its line here too.
  e.pJelk_Init = nullptr;
  e.pJelk_Exit = nullptr;
  e.pJelk_GetVersion = nullptr;
  e.pJelk_GetJyStatus = nullptr;
  e.pJelk_DoBrannokGN = nullptr;
  e.pJelk_Login = nullptr;
  e.pJelk_Login2 = nullptr;
  e.pJelk_GetLoginRet = nullptr;
  e.pJelk_GetLockInfo = nullptr;
  e.pJelk_GetRightInfo = nullptr;
  e.pJelk_GetJyLink = nullptr;
  e.pJelk_AfterStatusChange = nullptr;
  e.pJelk_GetL2Info = nullptr;
  e.pJelk_GetDlg = nullptr;
  e.pJelk_CallExtrenURL = nullptr;
  e.pJelk_CreatePageWnd = nullptr;
  e.pJelk_ArrangeWnd = nullptr;
  e.pJelk_BeforeHideWT = nullptr;
  e.pJelk_PageOrder = nullptr;
  e.pJelk_CancelAllOf = nullptr;
  e.pJelk_SetFeedBackMsg = nullptr;
  e.pJelk_CancelOrder = nullptr;
  e.pJelk_TradeFunc = nullptr;
  e.pJelkUnit_SetScheme = nullptr;
}
