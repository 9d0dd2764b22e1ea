// The module host: the outside modules loaded by file name from the program folder, their entries
// held as function pointers (null when the module or the entry is missing), and their loaders and
// release entries as the start-up and ExitInstance call them. The trading host is in tcdll.h.
// With modulebind.h, one piece: the binder opens modules in the folders kept here; loaders use it.
#pragma once

#include <string>

#include "extlibs/gosmer/gosmer.h"
#include "extlibs/jelk/jelk.h"
#include "extlibs/jelk/jelklogin.h"
#include "extlibs/preskin/preskin.h"
#include "extlibs/qeldeep/qeldeep.h"
#include "extlibs/qelimage/qelimage.h"
#include "extlibs/qelrun/qelrun.h"
#include "extlibs/yeltor/yeltor.h"
#include "platform/win/wintypes.h"

// File names of the modules in the program folder.
#define PRESKIN_DLL_NAME "Preskin.dll"
#define ENCRYPT_DLL_NAME "Gosmer.dll"
#define IMAGE_DLL_NAME "QelImage.dll"
#define TC_DLL_NAME "Jelk.dll"
#define YELTOR_DLL_NAME "Yeltor.dll"
#define HOMERUN_DLL_NAME "QelRun.dll"
#define DEEPDATA_DLL_NAME "QelDeep.dll"

// The loaded entries of the outside modules. A caller tests an entry before calling it.
struct ModuleEntryPointers {
  // URL-parameter module.
  HMODULE hPreskin = nullptr;
  decltype(&Preskin_GetVersion) pPreskin_GetVersion = nullptr;
  decltype(&Preskin_Exit) pPreskin_Exit = nullptr;
  // Encryption module.
  HMODULE hEncrypt = nullptr;
  decltype(&T_Encode) pT_Encode = nullptr;
  decltype(&Gosmer_GetVersion) pGosmer_GetVersion = nullptr;
  // Image module; NewGP/DeleteGP (the picture child window) are optional entries.
  HMODULE hImage = nullptr;
  decltype(&NewQelImg) pNewQelImg = nullptr;
  decltype(&DeleteQelImg) pDeleteQelImg = nullptr;
  decltype(&NewGP) pNewGP = nullptr;
  decltype(&DeleteGP) pDeleteGP = nullptr;
  decltype(&QelImage_GetVersion) pQelImage_GetVersion = nullptr;
  // Trading host.
  HMODULE hTc = nullptr;
  BOOL tcInitialised = FALSE;
  decltype(&Jelk_Init) pJelk_Init = nullptr;
  decltype(&Jelk_Exit) pJelk_Exit = nullptr;
  decltype(&Jelk_GetVersion) pJelk_GetVersion = nullptr;
  decltype(&Jelk_GetJyStatus) pJelk_GetJyStatus = nullptr;
  decltype(&Jelk_DoBrannokGN) pJelk_DoBrannokGN = nullptr;
  // The account login of the login windows (optional entries).
  decltype(&Jelk_Login) pJelk_Login = nullptr;
  decltype(&Jelk_Login2) pJelk_Login2 = nullptr;
  decltype(&Jelk_GetLoginRet) pJelk_GetLoginRet = nullptr;
  decltype(&Jelk_GetLockInfo) pJelk_GetLockInfo = nullptr;
  decltype(&Jelk_GetRightInfo) pJelk_GetRightInfo = nullptr;
  decltype(&Jelk_GetJyLink) pJelk_GetJyLink = nullptr;
  decltype(&Jelk_AfterStatusChange) pJelk_AfterStatusChange = nullptr;
  // The tool dialogs (optional).
  decltype(&Jelk_GetDlg) pJelk_GetDlg = nullptr;
  // The advanced-quote account of the trade login (user and password, 256 bytes each).
  void (*pJelk_GetL2Info)(char* user, char* password) = nullptr;
  // The trading host's note links ("http://notesystem.qelv6/..."), an optional entry; nonzero
  // when the host took the link.
  decltype(&Jelk_CallExtrenURL) pJelk_CallExtrenURL = nullptr;
  // The stock trading page of the assistant bar and its cancel-all entry (optional entries).
  decltype(&Jelk_CreatePageWnd) pJelk_CreatePageWnd = nullptr;
  decltype(&Jelk_ArrangeWnd) pJelk_ArrangeWnd = nullptr;
  decltype(&Jelk_BeforeHideWT) pJelk_BeforeHideWT = nullptr;
  decltype(&Jelk_PageOrder) pJelk_PageOrder = nullptr;
  decltype(&Jelk_CancelAllOf) pJelk_CancelAllOf = nullptr;
  decltype(&Jelk_SetFeedBackMsg) pJelk_SetFeedBackMsg = nullptr;
  decltype(&Jelk_CancelOrder) pJelk_CancelOrder = nullptr;
  // The trade-function entry: the lightning order (optional).
  decltype(&Jelk_TradeFunc) pJelk_TradeFunc = nullptr;
  // The program's look for the trading host's units (optional).
  decltype(&JelkUnit_SetScheme) pJelkUnit_SetScheme = nullptr;
  // Programmatic-trading frame.
  HMODULE hYeltor = nullptr;
  decltype(&Yeltor_Exit) pYeltor_Exit = nullptr;
  decltype(&Yeltor_GetVersion) pYeltor_GetVersion = nullptr;
  decltype(&TFrame_DllPreTranslateMessage) pTFrame_DllPreTranslateMessage = nullptr;
  decltype(&TFrame_ShowNotify) pTFrame_ShowNotify = nullptr;
  decltype(&TFrame_CreateMenuWnd) pTFrame_CreateMenuWnd = nullptr;
  decltype(&TFrame_DeleteMenuWnd) pTFrame_DeleteMenuWnd = nullptr;
  // Home-page run module.
  HMODULE hHomeRun = nullptr;
  decltype(&QelRun_Exit) pQelRun_Exit = nullptr;
  decltype(&QelRun_GetVersion) pQelRun_GetVersion = nullptr;
  decltype(&QEL_MainFrameCreated) pQEL_MainFrameCreated = nullptr;
  decltype(&QEL_MainFrameClosed) pQEL_MainFrameClosed = nullptr;
  decltype(&QEL_ShowGN) pQEL_ShowGN = nullptr;
  decltype(&Qel_ShowGN) pQel_ShowGN = nullptr;
  // Deep-data module.
  HMODULE hDeepData = nullptr;
  decltype(&QelDeep_Exit) pQelDeep_Exit = nullptr;
  decltype(&QelDeep_GetVersion) pQelDeep_GetVersion = nullptr;
  decltype(&QelDeep_Func) pQelDeep_Func = nullptr;
  decltype(&QelDeep_Data) pQelDeep_Data = nullptr;
};
extern ModuleEntryPointers g_ModuleEntry;

// The folders the modules are loaded from and started with (the application object's program
// and user folders, GB-coded, "\" or "/" separated). Unset, modules load from the executable's
// folder; never from the current folder or by a name holding a path.
void SetModuleHostDirs(const char* programDir, const char* userDir);

// Loaders: 1 when the module is loaded (also when it already was) with every entry it must
// have, else 0 with nothing kept. Release entries: no-ops when the module is not loaded.
BOOL LoadPreskinDll();     // the start-up ignores its failure
void FreePreskinDll();
BOOL LoadEncryptDll();     // needs T_Encode
void FreeEncryptDll();
BOOL LoadImageDll();       // needs NewQelImg, DeleteQelImg
void FreeImageDll();
// Loads and starts the programmatic-trading frame (needs TFrame_DllPreTranslateMessage and the
// menu-window entries; TFrame_ShowNotify may be missing).
BOOL InitYeltor();
void FreeYeltorDll();
// Loads and starts the home-page run module (needs QEL_MainFrameCreated and QEL_MainFrameClosed;
// the function entries may be missing) with the program and user folders.
BOOL InitHomeRun();
void FreeHomeRunDll();
// Loads and starts the deep-data module with the program and user folders.
BOOL InitDeepData();
void FreeDeepDataDll();

// For the host's own files: the module file's full name in the program folder.
std::string ModuleHostPath(const char* fileName);
