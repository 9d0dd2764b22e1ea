// CTEModuleMgr: the scan of "GNPlugins" for "TE_*.dll", each module's information and entries,
// the lookups by name, unit type and kind, the message forwarding and the options push.
#include "trade/temodulemgr.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/sys/files.h"
#include "trade/modulebind.h"

// Finds extension modules on disk, asks each for its information record and keeps those that
// answer with a new name in one vector. A module's index there is its place, which fixes its unit
// type and is what the kind lookups return. LoadAll fills the vector and Release empties it; the
// calls in between only read it, and treat an entry the module lacks as nothing to do.
CTEModuleMgr g_TEModuleMgr;

namespace {

namespace fs = std::filesystem;

// "TE_*.dll" without case, a plain file name.
bool IsFunctionModuleName(const std::string& name) {
  // Seven is "TE_" plus ".dll", the shortest name that can match; the test also keeps size() - 4
  // below from wrapping on a short name.
  if (name.size() < 7 || !modulehost::IsBareModuleName(name.c_str())) return false;
  return strncasecmp(name.c_str(), "TE_", 3) == 0 &&
         strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0;
}

// The module files of the folder that lie in it (a link leading out of it is passed over).
std::vector<std::string> ModuleFiles(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The folder itself is resolved first, so that the parent comparison below is between two
  // link-free paths. A missing folder gives an empty list.
  const fs::path real = fs::canonical(folder, ec);
  if (ec) return names;
  for (const fs::directory_entry& e : fs::directory_iterator(real, ec)) {
    std::string name = e.path().filename().string();
    if (!IsFunctionModuleName(name)) continue;
    std::error_code fe;
    fs::path target = fs::canonical(e.path(), fe);
    // A link is judged by where it ends: one to a file in this same folder passes under the link's
    // own name, while a subfolder or a broken link is skipped.
    if (fe || target.parent_path() != real || !fs::is_regular_file(target, fe)) continue;
    names.push_back(std::move(name));
  }
  // Directory order is unspecified. Sorting makes places, and so unit types, repeatable for the
  // same set of files, and decides which of two modules with the same internal name is kept.
  std::sort(names.begin(), names.end());
  return names;
}

// Ends the record's texts inside their fields (a module may leave them unterminated).
void Terminate(TEModuleInfo* info) {
  info->szName[sizeof info->szName - 1] = 0;
  info->szDisplayName[sizeof info->szDisplayName - 1] = 0;
}

}  // namespace

int CTEModuleMgr::LoadAll(TECalcDataFn data, TECalcCmdFn cmd, TECalcInfoFn info) {
  if (m_bScanned) return GetModuleNum();
  // Set before the scan, so a missing folder or an empty result also counts as scanned; only
  // Release allows another scan.
  m_bScanned = true;
  const fs::path folder = fs::path(QelOsPath(modulehost::ProgramDir())) / TE_MODULE_FOLDER;
  for (const std::string& file : ModuleFiles(folder)) {
    if (GetModuleNum() >= kTEMaxModules) break;
    HMODULE m = modulehost::OpenModuleIn(TE_MODULE_FOLDER, file.c_str());
    if (m == nullptr) continue;
    TEModuleEntry e;
    TE_GetModuleInfoFn getInfo = nullptr;
    if (!modulehost::Bind(m, "TE_GetModuleInfo", getInfo, true) || !getInfo(&e.info)) {
      FreeLibrary(m);
      continue;
    }
    // Must come before szName is read as a string here and in FindModule.
    Terminate(&e.info);
    if (e.info.szName[0] == 0 || FindModule(e.info.szName) != nullptr) {
      FreeLibrary(m);
      continue;
    }
    e.hModule = m;
    e.fileName = file;
    const int place = GetModuleNum();
    // The place counts kept modules only, so a rejected file leaves no gap. The first gets 100 and
    // the 39th gets 138; the 40th would get 139, past the range, and so has 0, which
    // FindModuleById never matches.
    e.nUnitType = kTEFirstUnitType + place <= kTELastUnitType ? kTEFirstUnitType + place : 0;
    modulehost::Bind(m, "TE_ShowFunc", e.pShowFunc, false);
    modulehost::Bind(m, "TE_ShowModule", e.pShowModule, false);
    modulehost::Bind(m, "TE_ArrangeWnd", e.pArrangeWnd, false);
    modulehost::Bind(m, "TE_ProcMsg", e.pProcMsg, false);
    modulehost::Bind(m, "TE_ExitModule", e.pExitModule, false);
    modulehost::Bind(m, "TE_SetCurrentGPCode", e.pSetCurrentGPCode, false);
    modulehost::Bind(m, "TE_SetScheme", e.pSetScheme, false);
    TE_RegisterCallBackFn registerCb = nullptr;
    modulehost::Bind(m, "TE_RegisterCallBack", registerCb, false);
    // The module receives its callbacks before it is added to the registry, so a lookup made
    // during this call does not find it yet.
    if (registerCb != nullptr) registerCb(data, cmd, info);
    m_modules.push_back(std::move(e));
  }
  return GetModuleNum();
}

void CTEModuleMgr::Release() {
  // Last loaded first, each by its own exit entry.
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) {
    // The exit entry is code inside the module, so it has to be called before FreeLibrary.
    if (it->pExitModule != nullptr) it->pExitModule(0);
    FreeLibrary(it->hModule);
  }
  m_modules.clear();
  m_modules.shrink_to_fit();
  // Lets LoadAll scan afresh. Entry and name pointers handed out earlier are dangling by now.
  m_bScanned = false;
}

// The result points into m_modules, so it holds only until Release, or until LoadAll adds another
// module.
const TEModuleEntry* CTEModuleMgr::FindModule(const char* name) const {
  if (name == nullptr || *name == 0) return nullptr;
  for (const TEModuleEntry& e : m_modules)
    if (std::strcmp(e.info.szName, name) == 0) return &e;
  return nullptr;
}

const char* CTEModuleMgr::FindModuleById(int unitType) const {
  if (unitType < kTEFirstUnitType || unitType > kTELastUnitType) return nullptr;
  for (const TEModuleEntry& e : m_modules)
    if (e.nUnitType == unitType) return e.info.szName;
  return nullptr;
}

int CTEModuleMgr::GetModuleInfo(int i, TEModuleSummary* out) const {
  if (out == nullptr || i < 0 || i >= GetModuleNum()) return 0;
  const TEModuleEntry& e = m_modules[static_cast<size_t>(i)];
  // Both name fields have the same sizes as in TEModuleInfo and were terminated at load, so
  // whole-field copies stay valid strings.
  std::memcpy(out->szName, e.info.szName, sizeof out->szName);
  std::memcpy(out->szDisplayName, e.info.szDisplayName, sizeof out->szDisplayName);
  out->nKind = e.info.nKind;
  out->nUnitType = e.nUnitType;
  out->cQuoteFlag = e.info.cQuoteFlag;
  out->cDataNeeds = e.info.cDataNeeds;
  out->cRightLetter = e.info.cRightLetter;
  return 1;
}

int CTEModuleMgr::GetNthModuleOfKind(int kind, int n) const {
  if (n < 0) return -1;
  for (int i = 0; i < GetModuleNum(); ++i) {
    const TEModuleInfo& info = m_modules[static_cast<size_t>(i)].info;
    if (info.nKind != kind || std::strcmp(info.szName, "Learn") == 0 ||
        std::strcmp(info.szName, "ChStock") == 0)
      continue;
    // n counts down over matches only. With kinds 2, 1, 2 and n = 1, index 0 lowers n to 0, index
    // 1 is skipped and index 2 is returned.
    if (n-- == 0) return i;
  }
  return -1;
}

int CTEModuleMgr::FindPluginModule(const char* name, int kind) const {
  const TEModuleEntry* e = FindModule(name);
  if (e == nullptr || e->info.nKind != kind) return -1;
  // The entry lies in the vector's contiguous storage, so the pointer difference is its index.
  return static_cast<int>(e - m_modules.data());
}

LRESULT CTEModuleMgr::ForwardMessage(const char* name, UINT message, WPARAM wParam, LPARAM lParam,
                                     int unitKey) const {
  const TEModuleEntry* e = FindModule(name);
  // This 0 looks the same to the caller as a 0 answered by the module itself.
  if (e == nullptr || e->pProcMsg == nullptr) return 0;
  return e->pProcMsg(message, wParam, lParam, unitKey);
}

int CTEModuleMgr::PushScheme(const void* scheme, int size) const {
  if (scheme == nullptr || size <= 0) return 0;
  int taken = 0;
  for (const TEModuleEntry& e : m_modules) {
    if (e.pSetScheme == nullptr) continue;
    e.pSetScheme(scheme, size);
    // Counts the modules called; the entry returns nothing, so a refusal would not show.
    ++taken;
  }
  return taken;
}
