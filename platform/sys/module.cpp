// Run-time modules through dlopen/dlsym, in a registry of module handles so that a stale handle
// is refused; module and executable file names.
#include "platform/sys/module.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/sys/cstring.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"

namespace {

struct Module {
  void* dl = nullptr;
  std::string osPath;
  int loads = 0;
};

struct Modules {
  std::mutex lock;
  std::map<uintptr_t, Module> byHandle;
  uintptr_t next = 0x20000;
  uintptr_t self = 0;
};
Modules& TheModules() {
  static Modules* m = new Modules;
  return *m;
}

thread_local std::string t_lastError;

std::string ExecutablePath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  return std::string(buf, static_cast<size_t>(n));
}

bool IsRegularFile(const std::string& os) {
  struct stat st;
  return stat(os.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string LastComponent(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The file the name stands for, or empty.
std::string FindModule(const std::string& name) {
  std::string spelled = name;
  std::string last = LastComponent(spelled);
  if (!last.empty() && last.back() == '.') spelled.pop_back();            // "name." has no extension
  else if (last.find('.') == std::string::npos) spelled += ".dll";
  if (spelled.find_first_of("\\/") != std::string::npos) {
    std::string os = QelOsPath(spelled);
    return IsRegularFile(os) ? os : "";
  }
  char* cwd = getcwd(nullptr, 0);
  std::string here = cwd ? std::string(cwd) + "/" : "./";
  std::free(cwd);
  for (const std::string& dir : {QelExecutableDir(), here}) {
    std::string os = QelOsPath(QelSystemPath(dir) + spelled);
    if (IsRegularFile(os)) return os;
  }
  return "";
}

HMODULE AsHandle(uintptr_t v) { return reinterpret_cast<HMODULE>(v); }

// Under the lock: the program's own handle, registered on first use.
uintptr_t SelfLocked(Modules& m) {
  if (!m.self) {
    m.self = m.next;
    m.next += 4;
    m.byHandle[m.self] = Module{dlopen(nullptr, RTLD_NOW), ExecutablePath(), 1};
  }
  return m.self;
}

}  // namespace

std::string QelExecutableDir() {
  std::string exe = ExecutablePath();
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

std::string QelLastModuleError() { return t_lastError; }

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName || !*fileName) {
    t_lastError = "no module name";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string os = FindModule(fileName);
  if (os.empty()) {
    t_lastError = std::string(fileName) + ": module not found";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* dl = dlopen(os.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* why = dlerror();
    t_lastError = why ? why : (os + ": cannot load");
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  Modules& m = TheModules();
  std::lock_guard<std::mutex> g(m.lock);
  for (auto& [handle, mod] : m.byHandle)
    if (mod.dl == dl && handle != m.self) {
      ++mod.loads;   // dlopen counted too; each FreeLibrary closes once
      return AsHandle(handle);
    }
  uintptr_t handle = m.next;
  m.next += 4;
  m.byHandle[handle] = Module{dl, os, 1};
  t_lastError.clear();
  SetLastError(ERROR_SUCCESS);
  return AsHandle(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  void* dl = nullptr;
  {
    Modules& m = TheModules();
    std::lock_guard<std::mutex> g(m.lock);
    auto it = m.byHandle.find(reinterpret_cast<uintptr_t>(module));
    if (it == m.byHandle.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    dl = it->second.dl;
  }
  // Entries by ordinal number do not exist here.
  if (!name || reinterpret_cast<uintptr_t>(name) < 0x10000 || !dl) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  dlerror();
  void* sym = dlsym(dl, name);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

BOOL FreeLibrary(HMODULE module) {
  void* dl = nullptr;
  {
    Modules& m = TheModules();
    std::lock_guard<std::mutex> g(m.lock);
    auto it = m.byHandle.find(reinterpret_cast<uintptr_t>(module));
    if (it == m.byHandle.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (it->first == m.self) return TRUE;
    dl = it->second.dl;
    if (--it->second.loads == 0) m.byHandle.erase(it);
  }
  dlclose(dl);
  return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR name) {
  Modules& m = TheModules();
  std::lock_guard<std::mutex> g(m.lock);
  if (!name) return AsHandle(SelfLocked(m));
  std::string wanted = QelPathToOs(LastComponent(name));
  bool hasExtension = wanted.find('.') != std::string::npos;
  for (auto& [handle, mod] : m.byHandle) {
    if (handle == m.self) continue;
    std::string have = LastComponent(mod.osPath);
    if (CString(have.c_str()).CompareNoCase(wanted.c_str()) == 0 ||
        (!hasExtension && CString(have.c_str()).CompareNoCase((wanted + ".dll").c_str()) == 0))
      return AsHandle(handle);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  std::string os;
  if (!module) {
    os = ExecutablePath();
  } else {
    Modules& m = TheModules();
    std::lock_guard<std::mutex> g(m.lock);
    auto it = m.byHandle.find(reinterpret_cast<uintptr_t>(module));
    if (it == m.byHandle.end()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    os = it->second.osPath;
  }
  if (os.empty() || !buffer || size == 0) {
    SetLastError(os.empty() ? ERROR_GEN_FAILURE : ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::string path = QelSystemPath(os);
  if (path.size() + 1 > size) {
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}
