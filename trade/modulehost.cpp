// The module host's loaders and release entries for the URL-parameter, encryption, image,
// programmatic-trading, home-page run and deep-data modules, and the folders they load from.
#include "trade/modulehost.h"

#include <cstring>

#include "platform/sys/files.h"
#include "trade/modulebind.h"

ModuleEntryPointers g_ModuleEntry;

namespace {

char g_programDir[MAX_PATH];
char g_userDir[MAX_PATH];
std::string g_exeDir;

void CopyDir(char* to, const char* from) {
  if (from == nullptr) from = "";
  std::strncpy(to, from, MAX_PATH - 1);
  to[MAX_PATH - 1] = 0;
}

}  // namespace

namespace modulehost {

const char* ProgramDir() {
  if (g_programDir[0] != 0) return g_programDir;
  if (g_exeDir.empty()) g_exeDir = QelSystemPath(QelExecutableDir());
  return g_exeDir.c_str();
}

const char* UserDir() { return g_userDir; }

bool IsBareModuleName(const char* fileName) {
  if (fileName == nullptr || fileName[0] == 0 || fileName[0] == '.') return false;
  return std::strpbrk(fileName, "/\\:") == nullptr;
}

HMODULE OpenModuleIn(const char* subFolder, const char* fileName) {
  if (!IsBareModuleName(fileName)) return nullptr;
  if (subFolder != nullptr && !IsBareModuleName(subFolder)) return nullptr;
  std::string path = ProgramDir();
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  if (subFolder != nullptr) path += std::string(subFolder) + '\\';
  path += fileName;
  return LoadLibraryA(path.c_str());
}

HMODULE OpenModule(const char* fileName) { return OpenModuleIn(nullptr, fileName); }

}  // namespace modulehost

using modulehost::Bind;
using modulehost::OpenModule;

void SetModuleHostDirs(const char* programDir, const char* userDir) {
  CopyDir(g_programDir, programDir);
  CopyDir(g_userDir, userDir);
}

std::string ModuleHostPath(const char* fileName) {
  std::string path = modulehost::ProgramDir();
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path + fileName;
}

BOOL LoadPreskinDll() {
  if (g_ModuleEntry.hPreskin != nullptr) return TRUE;
  HMODULE m = OpenModule(PRESKIN_DLL_NAME);
  if (m == nullptr) return FALSE;
  ModuleEntryPointers e = g_ModuleEntry;
  Bind(m, "Preskin_GetVersion", e.pPreskin_GetVersion, false);
  Bind(m, "Preskin_Exit", e.pPreskin_Exit, false);
  e.hPreskin = m;
  g_ModuleEntry = e;
  return TRUE;
}

void FreePreskinDll() {
  auto& e = g_ModuleEntry;
  if (e.hPreskin == nullptr) return;
  if (e.pPreskin_Exit != nullptr) e.pPreskin_Exit();
  FreeLibrary(e.hPreskin);
  e.hPreskin = nullptr;
  e.pPreskin_GetVersion = nullptr;
  e.pPreskin_Exit = nullptr;
}

BOOL LoadEncryptDll() {
  if (g_ModuleEntry.hEncrypt != nullptr) return TRUE;
  HMODULE m = OpenModule(ENCRYPT_DLL_NAME);
  if (m == nullptr) return FALSE;
  ModuleEntryPointers e = g_ModuleEntry;
  bool ok = Bind(m, "T_Encode", e.pT_Encode, true);
  Bind(m, "Gosmer_GetVersion", e.pGosmer_GetVersion, false);
  if (!ok) {
    FreeLibrary(m);
    return FALSE;
  }
  e.hEncrypt = m;
  g_ModuleEntry = e;
  return TRUE;
}

void FreeEncryptDll() {
  auto& e = g_ModuleEntry;
  if (e.hEncrypt == nullptr) return;
  FreeLibrary(e.hEncrypt);
  e.hEncrypt = nullptr;
  e.pT_Encode = nullptr;
  e.pGosmer_GetVersion = nullptr;
}

BOOL LoadImageDll() {
  if (g_ModuleEntry.hImage != nullptr) return TRUE;
  HMODULE m = OpenModule(IMAGE_DLL_NAME);
  if (m == nullptr) return FALSE;
  ModuleEntryPointers e = g_ModuleEntry;
  bool ok = Bind(m, "NewQelImg", e.pNewQelImg, true);
  ok = Bind(m, "DeleteQelImg", e.pDeleteQelImg, true) && ok;
  Bind(m, "QelImage_GetVersion", e.pQelImage_GetVersion, false);
  Bind(m, "NewGP", e.pNewGP, false);
  Bind(m, "DeleteGP", e.pDeleteGP, false);
  if (!ok) {
    FreeLibrary(m);
    return FALSE;
  }
  e.hImage = m;
  g_ModuleEntry = e;
  return TRUE;
}

// Image objects still alive point into the module: their owners delete them before the exit.
void FreeImageDll() {
  auto& e = g_ModuleEntry;
  if (e.hImage == nullptr) return;
  FreeLibrary(e.hImage);
  e.hImage = nullptr;
  e.pNewQelImg = nullptr;
  e.pDeleteQelImg = nullptr;
  e.pNewGP = nullptr;
  e.pDeleteGP = nullptr;
  e.pQelImage_GetVersion = nullptr;
}

BOOL InitYeltor() {
  if (g_ModuleEntry.hYeltor != nullptr) return TRUE;
  HMODULE m = OpenModule(YELTOR_DLL_NAME);
  if (m == nullptr) return FALSE;
  ModuleEntryPointers e = g_ModuleEntry;
  decltype(&Yeltor_Init) init = nullptr;
  bool ok = Bind(m, "Yeltor_Init", init, true);
  ok = Bind(m, "Yeltor_Exit", e.pYeltor_Exit, true) && ok;
  ok = Bind(m, "TFrame_DllPreTranslateMessage", e.pTFrame_DllPreTranslateMessage, true) && ok;
  ok = Bind(m, "TFrame_CreateMenuWnd", e.pTFrame_CreateMenuWnd, true) && ok;
  ok = Bind(m, "TFrame_DeleteMenuWnd", e.pTFrame_DeleteMenuWnd, true) && ok;
  Bind(m, "TFrame_ShowNotify", e.pTFrame_ShowNotify, false);
  Bind(m, "Yeltor_GetVersion", e.pYeltor_GetVersion, false);
  if (!ok || !init(modulehost::ProgramDir())) {
    FreeLibrary(m);
    return FALSE;
  }
  e.hYeltor = m;
  g_ModuleEntry = e;
  return TRUE;
}

void FreeYeltorDll() {
  auto& e = g_ModuleEntry;
  if (e.hYeltor == nullptr) return;
  e.pYeltor_Exit();
  FreeLibrary(e.hYeltor);
  e.hYeltor = nullptr;
  e.pYeltor_Exit = nullptr;
  e.pYeltor_GetVersion = nullptr;
  e.pTFrame_DllPreTranslateMessage = nullptr;
  e.pTFrame_ShowNotify = nullptr;
  e.pTFrame_CreateMenuWnd = nullptr;
  e.pTFrame_DeleteMenuWnd = nullptr;
}

BOOL InitHomeRun() {
  if (g_ModuleEntry.hHomeRun != nullptr) return TRUE;
  HMODULE m = OpenModule(HOMERUN_DLL_NAME);
  if (m == nullptr) return FALSE;
  ModuleEntryPointers e = g_ModuleEntry;
  decltype(&QelRun_Init) init = nullptr;
  bool ok = Bind(m, "QelRun_Init", init, true);
  ok = Bind(m, "QelRun_Exit", e.pQelRun_Exit, true) && ok;
  ok = Bind(m, "QEL_MainFrameCreated", e.pQEL_MainFrameCreated, true) && ok;
  ok = Bind(m, "QEL_MainFrameClosed", e.pQEL_MainFrameClosed, true) && ok;
  Bind(m, "QEL_ShowGN", e.pQEL_ShowGN, false);
  Bind(m, "Qel_ShowGN", e.pQel_ShowGN, false);
  Bind(m, "QelRun_GetVersion", e.pQelRun_GetVersion, false);
  if (!ok || !init(modulehost::ProgramDir(), modulehost::UserDir())) {
    FreeLibrary(m);
    return FALSE;
  }
  e.hHomeRun = m;
  g_ModuleEntry = e;
  return TRUE;
}

void FreeHomeRunDll() {
  auto& e = g_ModuleEntry;
  if (e.hHomeRun == nullptr) return;
  e.pQelRun_Exit();
  FreeLibrary(e.hHomeRun);
  e.hHomeRun = nullptr;
  e.pQelRun_Exit = nullptr;
  e.pQelRun_GetVersion = nullptr;
  e.pQEL_MainFrameCreated = nullptr;
  e.pQEL_MainFrameClosed = nullptr;
  e.pQEL_ShowGN = nullptr;
  e.pQel_ShowGN = nullptr;
}

BOOL InitDeepData() {
  if (g_ModuleEntry.hDeepData != nullptr) return TRUE;
  HMODULE m = OpenModule(DEEPDATA_DLL_NAME);
  if (m == nullptr) return FALSE;
  ModuleEntryPointers e = g_ModuleEntry;
  decltype(&QelDeep_Init) init = nullptr;
  bool ok = Bind(m, "QelDeep_Init", init, true);
  ok = Bind(m, "QelDeep_Exit", e.pQelDeep_Exit, true) && ok;
  Bind(m, "QelDeep_Func", e.pQelDeep_Func, false);
  Bind(m, "QelDeep_Data", e.pQelDeep_Data, false);
  Bind(m, "QelDeep_GetVersion", e.pQelDeep_GetVersion, false);
  if (!ok || !init(modulehost::ProgramDir(), modulehost::UserDir())) {
    FreeLibrary(m);
    return FALSE;
  }
  e.hDeepData = m;
  g_ModuleEntry = e;
  return TRUE;
}

void FreeDeepDataDll() {
  auto& e = g_ModuleEntry;
  if (e.hDeepData == nullptr) return;
  e.pQelDeep_Exit();
  FreeLibrary(e.hDeepData);
  e.hDeepData = nullptr;
  e.pQelDeep_Exit = nullptr;
  e.pQelDeep_GetVersion = nullptr;
  e.pQelDeep_Func = nullptr;
  e.pQelDeep_Data = nullptr;
}
