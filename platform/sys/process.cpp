// Processes started with posix_spawn (never a shell), reaped by a watcher thread that signals the
// process handle; the platform's command-line splitting; WinExec and ShellExecute.
#include "platform/sys/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/sys/codepage.h"
#include "platform/sys/cstring.h"
#include "platform/sys/files.h"
#include "platform/sys/handles.h"
#include "platform/sys/module.h"

extern char** environ;

namespace {

class ProcessObject : public qel::KernelObject {
 public:
  explicit ProcessObject(pid_t p) : KernelObject(Kind::Process), pid(p) {}
  bool Waitable() const override { return true; }
  bool Ready(DWORD) override { return done; }
  const pid_t pid;
  // Under WaitMutex().
  bool done = false;
  DWORD exitCode = STILL_ACTIVE;
  bool terminated = false;
  DWORD terminateCode = 0;
};

std::shared_ptr<ProcessObject> ProcessOf(HANDLE h) {
  auto p = qel::LookupHandleAs<ProcessObject>(h, qel::KernelObject::Kind::Process);
  if (!p) SetLastError(ERROR_INVALID_HANDLE);
  return p;
}

// Blocks until the child ends without reaping it, marks the object under the wait lock, and only
// then reaps: while `done` is false the pid cannot belong to another process.
void Watch(std::shared_ptr<ProcessObject> proc) {
  std::thread([proc] {
    siginfo_t info = {};
    while (waitid(P_PID, static_cast<id_t>(proc->pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {}
    {
      std::lock_guard<std::mutex> g(qel::WaitMutex());
      if (info.si_code == CLD_EXITED) proc->exitCode = static_cast<DWORD>(info.si_status);
      else if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED)
        proc->exitCode = proc->terminated ? proc->terminateCode : 128u + static_cast<DWORD>(info.si_status);
      else proc->exitCode = 0;
      proc->done = true;
    }
    int status = 0;
    while (waitpid(proc->pid, &status, 0) < 0 && errno == EINTR) {}
    qel::NotifyWaiters();
  }).detach();
}

// A program found on PATH only (absolute entries), for the desktop's own tools.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  for (std::string rest = path ? path : ""; !rest.empty();) {
    size_t colon = rest.find(':');
    std::string dir = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    if (dir.empty() || dir[0] != '/') continue;   // never the current folder by an empty entry
    std::string candidate = dir + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> Split(const char* commandLine, bool firstIsProgram) {
  std::vector<std::string> args;
  if (!commandLine) return args;
  const std::string s = commandLine;
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && IsBlank(s[i])) ++i;
  if (firstIsProgram && i < n) {
    std::string program;
    if (s[i] == '"') {
      ++i;
      while (i < n && s[i] != '"') program += s[i++];
      if (i < n) ++i;
    } else {
      while (i < n && !IsBlank(s[i])) program += s[i++];
    }
    args.push_back(program);
  }
  for (;;) {
    while (i < n && IsBlank(s[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      char c = s[i];
      if (!quoted && IsBlank(c)) break;
      if (QelIsLeadByte(static_cast<unsigned char>(c)) && i + 1 < n) {
        arg += c;
        arg += s[i + 1];   // a trail byte is never a backslash or a quote here
        i += 2;
        continue;
      }
      if (c == '\\') {
        size_t k = 0;
        while (i + k < n && s[i + k] == '\\') ++k;
        if (i + k < n && s[i + k] == '"') {
          arg.append(k / 2, '\\');
          if (k % 2 == 1) {
            arg += '"';
            i += k + 1;
            continue;
          }
          i += k;   // the quote itself is handled below
        } else {
          arg.append(k, '\\');
          i += k;
          continue;
        }
        c = s[i];
      }
      if (c == '"') {
        if (quoted && i + 1 < n && s[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += c;
      ++i;
    }
    args.push_back(arg);
  }
  return args;
}

bool IsRegularFile(const std::string& os) {
  struct stat st;
  return stat(os.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasFolder(const std::string& name) { return name.find_first_of("\\/") != std::string::npos; }

bool HasExtension(const std::string& name) {
  size_t cut = name.find_last_of("\\/");
  std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
  return last.find('.') != std::string::npos;
}

std::string CurrentDirOs() {
  char* cwd = getcwd(nullptr, 0);
  std::string s = cwd ? cwd : ".";
  std::free(cwd);
  return s;
}

// Starts a program; returns 0 and the pid, or an errno value.
int Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
          char** envp, pid_t* pid) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // A started program inherits no descriptor but the standard three: no socket, shared memory
  // or open file of this one (a relaunched instance would keep them, and the helper processes
  // on their other ends, alive).
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  int rc = posix_spawn(pid, program.c_str(), &actions, &attr, argv.data(), envp ? envp : environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

// Starts a program and watches it; the object, or NULL with errno-style error in *err.
std::shared_ptr<ProcessObject> Start(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& dir, char** envp, int* err) {
  pid_t pid = 0;
  *err = Spawn(program, args, dir, envp, &pid);
  if (*err != 0) return nullptr;
  auto proc = std::make_shared<ProcessObject>(pid);
  Watch(proc);
  return proc;
}

std::vector<std::string> ToUtf8(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  out.reserve(args.size());
  for (const std::string& a : args) out.push_back(QelToUtf8(a, CP_GB));
  return out;
}

DWORD SpawnError(int err) {
  switch (err) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENOMEM: case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    default: return QelErrorFromErrno(err);
  }
}

bool IsUrl(const std::string& s) {
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2) return false;   // "C:" is a drive
  if (!((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) return false;
  for (size_t i = 1; i < colon; ++i) {
    char c = s[i];
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool StartsNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  return s.size() >= n && CString(s.substr(0, n).c_str()).CompareNoCase(prefix) == 0;
}

HINSTANCE ShellResult(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// xdg-open with the target as its one argument; > 32 on success.
HINSTANCE OpenWithDesktop(const std::string& target, const std::string& dir) {
  std::string tool = FindOnPath("xdg-open");
  if (tool.empty()) return ShellResult(SE_ERR_NOASSOC);
  int err = 0;
  auto proc = Start(tool, {"xdg-open", target}, dir, nullptr, &err);
  if (!proc) return ShellResult(err == ENOENT ? SE_ERR_NOASSOC : SE_ERR_ACCESSDENIED);
  return ShellResult(42);
}

std::string Absolute(const std::string& os) {
  if (!os.empty() && os[0] == '/') return os;
  return CurrentDirOs() + "/" + os;
}

}  // namespace

std::vector<std::string> QelSplitCommandLine(const char* commandLine) {
  return Split(commandLine, true);
}

std::string QelFindProgram(const char* program) {
  if (!program || !*program) return "";
  std::string name = program;
  auto probe = [&](const std::string& gbPath) -> std::string {
    std::string os = QelOsPath(gbPath);
    if (IsRegularFile(os)) return os;
    if (!HasExtension(gbPath)) {
      os = QelOsPath(gbPath + ".exe");
      if (IsRegularFile(os)) return os;
    }
    return "";
  };
  if (HasFolder(name)) return probe(name);
  for (const std::string& dir : {QelExecutableDir(), CurrentDirOs() + "/"}) {
    std::string found = probe(QelSystemPath(dir) + name);
    if (!found.empty()) return found;
  }
  return FindOnPath(QelToUtf8(name, CP_GB));
}

BOOL CreateProcessA(LPCSTR appName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA,
                    LPPROCESS_INFORMATION processInfo) {
  std::vector<std::string> args = Split(commandLine, true);
  std::string programName = appName && *appName ? appName : (args.empty() ? "" : args[0]);
  if (args.empty() && appName) args.push_back(appName);
  if (programName.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string program = QelFindProgram(programName.c_str());
  if (program.empty()) {
    SetLastError(HasFolder(programName) ? SpawnError(ENOENT) : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::string dir;
  if (currentDirectory && *currentDirectory) {
    dir = QelOsPath(currentDirectory);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }
  // An environment block: "NAME=value\0...\0\0", GB text as the system writes it.
  std::vector<std::string> envStrings;
  std::vector<char*> envp;
  if (environment) {
    for (const char* e = static_cast<const char*>(environment); *e; e += std::strlen(e) + 1)
      envStrings.push_back(QelToUtf8(e, CP_GB));
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  int err = 0;
  auto proc = Start(program, ToUtf8(args), dir, environment ? envp.data() : nullptr, &err);
  if (!proc) {
    SetLastError(SpawnError(err));
    return FALSE;
  }
  if (processInfo) {
    processInfo->hProcess = qel::RegisterHandle(proc);
    processInfo->hThread = qel::RegisterHandle(proc);
    processInfo->dwProcessId = static_cast<DWORD>(proc->pid);
    processInfo->dwThreadId = static_cast<DWORD>(proc->pid);
  }
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto p = ProcessOf(process);
  if (!p || !exitCode) {
    if (p) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(qel::WaitMutex());
  *exitCode = p->exitCode;
  return TRUE;
}

void ExitProcess(UINT exitCode) {
  std::fflush(nullptr);
  _exit(static_cast<int>(exitCode));
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  auto p = ProcessOf(process);
  if (!p) return FALSE;
  std::lock_guard<std::mutex> g(qel::WaitMutex());
  if (p->done) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Not yet marked done: the child is not reaped, so the pid is still its own.
  p->terminated = true;
  p->terminateCode = exitCode;
  if (kill(p->pid, SIGKILL) != 0) {
    SetLastError(QelErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetProcessId(HANDLE process) {
  auto p = ProcessOf(process);
  return p ? static_cast<DWORD>(p->pid) : 0;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

UINT WinExec(LPCSTR commandLine, UINT) {
  if (!commandLine || !*commandLine) return ERROR_FILE_NOT_FOUND;
  std::string text = commandLine;
  STARTUPINFOA si = {};
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    DWORD e = GetLastError();
    if (e == ERROR_PATH_NOT_FOUND) return ERROR_PATH_NOT_FOUND;
    if (e == ERROR_BAD_EXE_FORMAT || e == ERROR_ACCESS_DENIED) return ERROR_BAD_FORMAT;
    if (e == ERROR_NOT_ENOUGH_MEMORY) return 0;
    return ERROR_FILE_NOT_FOUND;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 33;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT) {
  std::string v = verb ? verb : "";
  bool open = v.empty() || CString(v.c_str()).CompareNoCase("open") == 0;
  bool explore = CString(v.c_str()).CompareNoCase("explore") == 0;
  if (!open && !explore) return ShellResult(SE_ERR_NOASSOC);
  if (!file || !*file) return ShellResult(SE_ERR_FNF);
  std::string target = file;

  std::string dir;
  if (directory && *directory) {
    dir = QelOsPath(directory);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ShellResult(SE_ERR_PNF);
  }
  if (open && IsUrl(target)) return OpenWithDesktop(QelToUtf8(target, CP_GB), dir);

  // A file: beside the working folder given, as a path, or as a program by name.
  std::string os;
  if (!dir.empty() && !HasFolder(target)) {
    std::string candidate = QelOsPath(QelSystemPath(dir) + "\\" + target);
    if (IsRegularFile(candidate)) os = candidate;
  }
  if (os.empty()) {
    std::string candidate = QelOsPath(target);
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0) os = candidate;
  }
  if (os.empty() && !HasFolder(target)) os = QelFindProgram(target.c_str());
  if (os.empty()) {
    if (open && StartsNoCase(target, "www.")) return OpenWithDesktop("http://" + QelToUtf8(target, CP_GB), dir);
    std::string guess = QelOsPath(target);
    size_t slash = guess.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat st;
      if (stat(guess.substr(0, slash).c_str(), &st) != 0) return ShellResult(SE_ERR_PNF);
    }
    return ShellResult(SE_ERR_FNF);
  }
  struct stat st;
  if (stat(os.c_str(), &st) != 0) return ShellResult(SE_ERR_FNF);
  if (S_ISDIR(st.st_mode)) return OpenWithDesktop(Absolute(os), dir);
  if (explore) return ShellResult(SE_ERR_NOASSOC);

  bool executable = access(os.c_str(), X_OK) == 0;
  std::string lower = CString(os.c_str()).MakeLower().GetString();
  bool exeName = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".exe") == 0;
  if (!executable && !exeName) return OpenWithDesktop(Absolute(os), dir);

  std::vector<std::string> args = Split(parameters, false);
  args.insert(args.begin(), target);
  int err = 0;
  auto proc = Start(os, ToUtf8(args), dir, nullptr, &err);
  if (!proc) {
    DWORD e = SpawnError(err);
    if (e == ERROR_ACCESS_DENIED) return ShellResult(SE_ERR_ACCESSDENIED);
    if (e == ERROR_BAD_EXE_FORMAT) return ShellResult(ERROR_BAD_FORMAT);
    if (e == ERROR_NOT_ENOUGH_MEMORY) return ShellResult(SE_ERR_OOM);
    return ShellResult(SE_ERR_FNF);
  }
  return ShellResult(42);
}
