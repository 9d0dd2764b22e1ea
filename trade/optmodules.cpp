// The optional outside modules' table, their loading with the stand-in for a missing file, and
// the program's calls of them.
#include "trade/optmodules.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

#include "extlibs/ebraxon/ebraxonblock.h"
#include "extlibs/wunsa/wunsa.h"
#include "platform/sys/files.h"
#include "trade/modulebind.h"

const OptModuleDef kOptModules[kOptModuleCount] = {
    {"Tarnovek", nullptr, "Tarnovek.dll", "Tarnovek_Init", "Tarnovek_Exit", true},
    {"Ebraxon", "QHPlugins", "Ebraxon.dll", "Ebraxon_Init", "Ebraxon_Exit", true},
    {"QelChrome", nullptr, "QelChrome.dll", "QelChrome_Init", "QelChrome_Exit", true},
    {"Tessalin", nullptr, "Tessalin.dll", "Tessalin_Init", "Tessalin_Exit", true},
    {"Nimbarat", nullptr, "Nimbarat.dll", "Nimbarat_Init", "Nimbarat_Exit", true},
    {"Lombrec", nullptr, "Lombrec.dll", "Lombrec_Init", "Lombrec_Exit", true},
    {"Wunsa", nullptr, "Wunsa.dll", "Wunsa_Init", "Wunsa_Exit", true},
    {"Faldrin", nullptr, "Faldrin.dll", "Faldrin_Init", "Faldrin_Exit", true},
    {"Ravinor", nullptr, "Ravinor.dll", "Ravinor_Init", "Ravinor_Exit", true},
    {"Elvask", nullptr, "Elvask.dll", "Elvask_Init", "Elvask_Exit", true},
    {"Ruvek", nullptr, "Ruvek.dll", "Ruvek_Init", "Ruvek_Exit", true},
    {"Harvol", nullptr, "Harvol.dll", "Harvol_Init", "Harvol_Exit", true},
    {"Zintar", nullptr, "Zintar.dll", "Zintar_Init", "Zintar_Exit", true},
    {"QelCalc", nullptr, "QelCalc.dll", "QelCalc_Init", "QelCalc_Exit", true},
    {"Vespin", "GNPlugins", "Vespin.dll", "InitMail", "ExitMail", false},
    {"Pomril", nullptr, "Pomril.dll", "Pomril_Init", "Pomril_Exit", true},
};

namespace {

enum class State { NotLoaded, StandIn, Real };

struct Loaded {
  State state = State::NotLoaded;
  HMODULE module = nullptr;
  OptModuleExitFn exit = nullptr;
  // Entries looked up so far, misses included: some are asked for on every message.
  std::unordered_map<std::string, void*> entries;
};
Loaded g_loaded[kOptModuleCount];
OptModuleCallbacks g_callbacks{};

bool Valid(OptModuleId id) { return id >= 0 && id < kOptModuleCount; }

bool FilePresent(const OptModuleDef& d) {
  std::string path = modulehost::ProgramDir();
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  if (d.folder) path += std::string(d.folder) + '\\';
  return QelFileExists((path + d.file).c_str());
}

}  // namespace

void SetOptModuleCallbacks(const OptModuleCallbacks& callbacks) { g_callbacks = callbacks; }

BOOL StartOptModule(OptModuleId id, int flag) {
  if (!Valid(id)) return FALSE;
  Loaded& l = g_loaded[id];
  if (l.state != State::NotLoaded) return TRUE;
  const OptModuleDef& d = kOptModules[id];
  if (!FilePresent(d)) {
    if (!d.standIn) return FALSE;
    l.state = State::StandIn;
    return TRUE;
  }
  HMODULE m = modulehost::OpenModuleIn(d.folder, d.file);
  if (m == nullptr) return FALSE;
  OptModuleInitFn init = nullptr;
  OptModuleExitFn exit = nullptr;
  if (!modulehost::Bind(m, d.init, init, true) ||
      !init(modulehost::ProgramDir(), modulehost::UserDir(), flag, &g_callbacks)) {
    FreeLibrary(m);
    return FALSE;
  }
  modulehost::Bind(m, d.exit, exit, false);
  l.state = State::Real;
  l.module = m;
  l.exit = exit;
  return TRUE;
}

void FreeOptModule(OptModuleId id) {
  if (!Valid(id)) return;
  Loaded& l = g_loaded[id];
  if (l.state == State::Real) {
    if (l.exit) l.exit();
    FreeLibrary(l.module);
  }
  l = Loaded{};
}

BOOL IsOptModuleLoaded(OptModuleId id) {
  return Valid(id) && g_loaded[id].state != State::NotLoaded;
}

BOOL IsOptModulePresent(OptModuleId id) { return Valid(id) && g_loaded[id].state == State::Real; }

void* OptModuleEntry(OptModuleId id, const char* name) {
  if (!IsOptModulePresent(id) || name == nullptr) return nullptr;
  Loaded& l = g_loaded[id];
  static std::mutex lock;   // callers on other threads than the UI's
  std::lock_guard<std::mutex> hold(lock);
  auto [it, added] = l.entries.try_emplace(name, nullptr);
  if (added) it->second = reinterpret_cast<void*>(GetProcAddress(l.module, name));
  return it->second;
}

const char* OptModuleState(OptModuleId id) {
  if (IsOptModulePresent(id)) return "已装载";
  return IsOptModuleLoaded(id) ? "未安装(替代)" : "未装载";
}

int CheckTPLogin(HWND owner, int kind, const char* account, const char* branchNo,
                 const char* branchId, const char* credential, const char* password) {
  using Fn = int (*)(HWND, int, const char*, const char*, const char*, const char*, const char*);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptTPEngine, "CheckTPLogin"));
  return fn ? fn(owner, kind, account, branchNo, branchId, credential, password) : -1;
}

int StartImModule(HWND owner, const char* account, const char* password, int flag) {
  if (!StartOptModule(kOptIm, 0)) return 0;
  using Fn = int (*)(HWND, const char*, const char*, int);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptIm, "URuvek_Start"));
  return fn ? fn(owner, account, password, flag) : 0;
}

int SendImSwapData(const BYTE* record) {
  if (record == nullptr) return 0;
  using Fn = int (*)(const BYTE*, int);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptIm, "URuvek_TakeSwapData"));
  return fn && fn(record, kImSwapRecordSize) ? 1 : 0;
}

IFetchData* OpenFetchData(HWND wnd, UINT message) {
  if (!StartOptModule(kOptTPEngine, 0)) return nullptr;
  auto fn = reinterpret_cast<CreateFetchDataHandleFn>(OptModuleEntry(kOptTPEngine, "CreateFetchDataHandle_TA"));
  return fn ? fn(wnd, message) : nullptr;
}

void CloseFetchData(IFetchData* handle) {
  auto fn = reinterpret_cast<DeleteFetchDataHandleFn>(OptModuleEntry(kOptTPEngine, "DeleteFetchDataHandle"));
  if (handle && fn) fn(handle);
}

int GetCtpJyStatus() {
  using Fn = int (*)(int, int, int);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_GetJyStatus"));
  return fn ? fn(0, 0, 0) : 0;
}

bool HasCtpJyStatus() { return OptModuleEntry(kOptFutures, "CTP_GetJyStatus") != nullptr; }

bool GetCtpJyLink(std::string* host, int* port) {
  using Fn = int (*)(char*, int, int*);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_GetJyLink"));
  char h[128] = {};
  int p = 0;
  if (!fn || !fn(h, sizeof h, &p)) return false;
  if (host) *host = h;
  if (port) *port = p;
  return true;
}

int CtpMainProcessLogin(int function, const void* block, int len, void* answer, int* answerLen, int flag) {
  using Fn = int (*)(int, const void*, int, void*, int*, int);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_MainProcessLogin"));
  return fn ? fn(function, block, len, answer, answerLen, flag) : 0;
}

bool GetCtpJyInfo(std::string* account, std::string* name) {
  using Fn = void (*)(int, int, int, char*, char*);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_GetJyInfo"));
  if (!fn) return false;
  char a[ebraxon::kInfoAccountSize] = {}, n[ebraxon::kInfoNameSize] = {};
  fn(0, 0, 0, a, n);
  a[sizeof a - 1] = n[sizeof n - 1] = 0;
  if (account) *account = a;
  if (name) *name = n;
  return true;
}

bool HasCtpArrangeWnd() { return OptModuleEntry(kOptFutures, "CTP_ArrangeWnd") != nullptr; }

void CtpArrangeWnd(int mode) {
  using Fn = void (*)(int);
  if (auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_ArrangeWnd"))) fn(mode);
}

int CtpLogin(HWND owner, const char* account) {
  using Fn = int (*)(HWND, const char*);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_Login"));
  return fn ? fn(owner, account ? account : "") : 0;
}

void CtpSetFeedBackMsg(HWND wnd, UINT message) {
  using Fn = void (*)(HWND, UINT);
  if (auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_SetFeedBackMsg"))) fn(wnd, message);
}

HWND CtpCreateOrderPanel(HWND parent, int viewKind, CtpOrderPanelWorkedFn worked, void* context) {
  using Fn = HWND (*)(HWND, int, CtpOrderPanelWorkedFn, void*);
  auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_CreateOrderPanel"));
  return fn && parent ? fn(parent, viewKind, worked, context) : nullptr;
}

void CtpDestroyOrderPanel(HWND panel) {
  using Fn = void (*)(HWND);
  if (auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_DestroyOrderPanel")); fn && panel) fn(panel);
}

void CtpOrderPanelSetSecurity(HWND panel, const StockInfo* security, int ext, int existing) {
  using Fn = void (*)(HWND, const StockInfo*, int, int);
  if (auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_OrderPanelSetSecurity")); fn && panel)
    fn(panel, security, ext, existing);
}

void CtpOrderPanelTakeRow(HWND panel, int side, int row, float price) {
  using Fn = void (*)(HWND, int, int, float);
  if (auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_OrderPanelTakeRow")); fn && panel)
    fn(panel, side, row, price);
}

void CtpOrderPanelSetScheme(HWND panel) {
  using Fn = void (*)(HWND);
  if (auto fn = reinterpret_cast<Fn>(OptModuleEntry(kOptFutures, "CTP_OrderPanelSetScheme")); fn && panel) fn(panel);
}

int LoadMailDll() {
  if (IsOptModulePresent(kOptMail)) return 1;
  if (!StartOptModule(kOptMail, 0)) return 0;
  for (const char* entry : {"SetMail", "SendMail"}) {
    if (OptModuleEntry(kOptMail, entry) == nullptr) {
      FreeOptModule(kOptMail);
      return 0;
    }
  }
  return 1;
}
