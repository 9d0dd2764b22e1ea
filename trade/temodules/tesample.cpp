// TE_Sample.dll, the function module built with the program: it reports its information, keeps
// the program's callbacks, the scheme block, each unit's size and security, and tells a unit them.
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

// Guards the state below, which the exported entries share. Each entry except TE_GetModuleInfo
// holds it for its whole run, and it is not recursive, so one of them must not call another.
std::mutex g_lock;
TECalcDataFn g_data = nullptr;
std::vector<unsigned char> g_scheme;
std::map<int, std::string> g_codes;   // unit key -> "market:code"
std::map<int, std::pair<int, int>> g_shown;   // unit key -> its size

}  // namespace

QEL_EXPORT BOOL TE_GetModuleInfo(TEModuleInfo* info) {
  if (info == nullptr) return FALSE;
  // Zeroing gives the fields not set below their "none" value, such as the extern unit type.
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

QEL_EXPORT void TE_SetCurrentGPCode(short market, const void* record, int unitKey) {
  std::lock_guard<std::mutex> hold(g_lock);
  // The record begins with the code (9 bytes), as the program's security records do.
  char code[10] = {};
  // Nine bytes are read whatever the code's length, so the record must be at least that long; the
  // tenth byte of the buffer stays 0 and ends the text. Market 1 with code "600000" is kept as
  // "1:600000", a null record as "1:".
  if (record != nullptr) std::memcpy(code, record, 9);
  g_codes[unitKey] = std::to_string(market) + ":" + code;
}

QEL_EXPORT LRESULT TE_ShowModule(HWND container, char* buffer, int unitKey) {
  std::lock_guard<std::mutex> hold(g_lock);
  // Key 0 means the whole module in TE_ExitModule, so it cannot name a unit.
  if (container == nullptr || unitKey <= 0) return 0;
  if (buffer != nullptr) std::snprintf(buffer, kTEShowBufferSize, "%s", kTESampleName);
  // The size is 0 x 0 until TE_ArrangeWnd reports one; showing a unit again resets it.
  g_shown[unitKey] = {0, 0};
  return 1;
}

QEL_EXPORT void TE_ArrangeWnd(int width, int height, int unitKey) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = g_shown.find(unitKey);
  // A size for a unit that was not shown is dropped rather than creating an entry, since presence
  // in g_shown is what marks a unit as shown.
  if (it != g_shown.end()) it->second = {width, height};
}

QEL_EXPORT void TE_SetScheme(const void* scheme, int size) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (scheme == nullptr || size <= 0) return;
  const auto* p = static_cast<const unsigned char*>(scheme);
  // Copies the bytes, so the caller may free its block afterwards. A null or empty block has
  // returned above and leaves the former one in place.
  g_scheme.assign(p, p + size);
}

QEL_EXPORT LRESULT TE_ProcMsg(UINT message, WPARAM wParam, LPARAM lParam, int unitKey) {
  std::lock_guard<std::mutex> hold(g_lock);
  char* out = reinterpret_cast<char*>(lParam);
  if (message == kTESampleMsgCode && out != nullptr && wParam > 0) {
    auto it = g_codes.find(unitKey);
    if (it == g_codes.end()) return 0;
    std::snprintf(out, wParam, "%s", it->second.c_str());
    // Measures what was written, not the full text: with wParam 5, "1:600000" is cut to "1:60" and
    // 4 is returned.
    return static_cast<LRESULT>(std::strlen(out));
  }
  if (message == kTESampleMsgSize) {
    auto it = g_shown.find(unitKey);
    // A unit of 640 x 480 gives 6400480. The height must stay below 10000 for the two to be told
    // apart; 0 means shown but not yet arranged, hence -1 for not shown.
    return it == g_shown.end() ? -1 : static_cast<LRESULT>(it->second.first * 10000 + it->second.second);
  }
  if (message == kTESampleMsgSchemeSize) return static_cast<LRESULT>(g_scheme.size());
  if (message == kTESampleMsgHasCallbacks) return g_data != nullptr ? 1 : 0;
  return 0;
}

// Key 0: the module's release; another key: that unit is gone.
QEL_EXPORT void TE_ExitModule(int unitKey) {
  std::lock_guard<std::mutex> hold(g_lock);
  // One unit's end leaves the callbacks, the scheme and the other units alone.
  if (unitKey != 0) {
    g_shown.erase(unitKey);
    g_codes.erase(unitKey);
    return;
  }
  // Returns the module to its state just after loading; the registry sends key 0 right before it
  // unloads the module.
  g_data = nullptr;
  g_scheme.clear();
  g_codes.clear();
  g_shown.clear();
}
