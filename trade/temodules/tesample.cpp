// TE_Sample.dll, the function module built with the program: it reports its information, keeps
// the program's callbacks, the scheme block and each unit's security, and tells a unit its code.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/module.h"
#include "trade/temodule.h"
#include "trade/temodules/tesample.h"

namespace {

std::mutex g_lock;
TECalcDataFn g_data = nullptr;
std::vector<unsigned char> g_scheme;
std::map<int, std::string> g_codes;   // unit key -> "market:code"

}  // namespace

QEL_EXPORT BOOL TE_GetModuleInfo(TEModuleInfo* info) {
  if (info == nullptr) return FALSE;
  std::memset(info, 0, sizeof *info);
  info->nKind = kTEKindView;
  std::snprintf(info->szName, sizeof info->szName, "%s", kTESampleName);
  std::snprintf(info->szDisplayName, sizeof info->szDisplayName, "%s", kTESampleDisplayName);
  info->cQuoteFlag = 1;
  info->cDataNeeds = 1;
  info->cRightLetter = kTESampleRightLetter;
  return TRUE;
}

QEL_EXPORT void TE_RegisterCallBack(TECalcDataFn data, TECalcCmdFn, TECalcInfoFn) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_data = data;
}

QEL_EXPORT void TE_SetCurrentGPCode(int unitKey, const char* code, short setcode) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_codes[unitKey] = std::to_string(setcode) + ":" + (code ? code : "");
}

QEL_EXPORT void TE_SetScheme(const void* scheme, int size) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (scheme == nullptr || size <= 0) return;
  const auto* p = static_cast<const unsigned char*>(scheme);
  g_scheme.assign(p, p + size);
}

QEL_EXPORT LRESULT TE_ProcMsg(int unitKey, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> hold(g_lock);
  char* out = reinterpret_cast<char*>(lParam);
  if (message == kTESampleMsgCode && out != nullptr && wParam > 0) {
    auto it = g_codes.find(unitKey);
    if (it == g_codes.end()) return 0;
    std::snprintf(out, wParam, "%s", it->second.c_str());
    return static_cast<LRESULT>(std::strlen(out));
  }
  if (message == kTESampleMsgSchemeSize) return static_cast<LRESULT>(g_scheme.size());
  if (message == kTESampleMsgHasCallbacks) return g_data != nullptr ? 1 : 0;
  return 0;
}

QEL_EXPORT void TE_ExitModule() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_data = nullptr;
  g_scheme.clear();
  g_codes.clear();
}
