// Mutex objects: ownership by thread, abandonment when the owner ends, and for named mutexes three
// lock files per name: ".guard" (held briefly while opening), ".exist" (shared by every process
// that has the mutex open) and ".own" (exclusive while a thread of some process owns it).
#include "platform/sys/mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/sys/handles.h"
#include "platform/sys/thread.h"

namespace {

class MutexObject;
void NoteOwned(const std::shared_ptr<MutexObject>& m);

class MutexObject : public qel::KernelObject, public std::enable_shared_from_this<MutexObject> {
 public:
  explicit MutexObject(std::string name) : KernelObject(Kind::Mutex), name(std::move(name)) {}
  ~MutexObject() override;
  bool Waitable() const override { return true; }
  bool Polled() const override { return ownFd >= 0; }

  bool Ready(DWORD tid) override {
    if (owner != 0 && owner != tid) return false;
    if (ownFd >= 0 && !ownLocked) {
      if (flock(ownFd, LOCK_EX | LOCK_NB) != 0) return false;
      ownLocked = true;
    }
    return true;
  }
  bool Acquire(DWORD tid) override {
    owner = tid;
    if (++count == 1) NoteOwned(shared_from_this());
    bool wasAbandoned = abandoned;
    abandoned = false;
    return wasAbandoned;
  }
  void Settle() override {
    if (count == 0 && ownLocked) {
      flock(ownFd, LOCK_UN);
      ownLocked = false;
    }
  }
  // Under WaitMutex(): gives the mutex up entirely.
  void Drop(bool asAbandoned) {
    owner = 0;
    count = 0;
    abandoned = asAbandoned;
    Settle();
  }

  const std::string name;
  int existFd = -1;
  int ownFd = -1;
  // Under WaitMutex().
  DWORD owner = 0;
  int count = 0;
  bool abandoned = false;
  bool ownLocked = false;
};

// Mutexes owned by this thread; those still owned when the thread ends are abandoned.
struct OwnedByThread {
  std::vector<std::weak_ptr<MutexObject>> mutexes;
  ~OwnedByThread() {
    if (mutexes.empty()) return;
    DWORD tid = GetCurrentThreadId();
    bool any = false;
    {
      std::lock_guard<std::mutex> g(qel::WaitMutex());
      for (auto& w : mutexes)
        if (auto m = w.lock())
          if (m->owner == tid && m->count > 0) {
            m->Drop(true);
            any = true;
          }
    }
    if (any) qel::NotifyWaiters();
  }
};
thread_local OwnedByThread t_owned;

void NoteOwned(const std::shared_ptr<MutexObject>& m) {
  auto& list = t_owned.mutexes;
  for (auto it = list.begin(); it != list.end();)
    it = it->expired() ? list.erase(it) : it + 1;
  list.push_back(m);
}

struct NamedMutexes {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<MutexObject>> byName;
};
NamedMutexes& TheNamedMutexes() {
  static NamedMutexes* n = new NamedMutexes;
  return *n;
}

MutexObject::~MutexObject() {
  if (ownFd >= 0) close(ownFd);
  if (existFd >= 0) close(existFd);
  if (name.empty()) return;
  NamedMutexes& n = TheNamedMutexes();
  std::lock_guard<std::mutex> g(n.lock);
  auto it = n.byName.find(name);
  if (it != n.byName.end() && it->second.expired()) n.byName.erase(it);
}

std::shared_ptr<MutexObject> MutexOf(HANDLE h) {
  auto m = qel::LookupHandleAs<MutexObject>(h, qel::KernelObject::Kind::Mutex);
  if (!m) SetLastError(ERROR_INVALID_HANDLE);
  return m;
}

bool UsableRuntimeDir(const std::string& dir, bool create) {
  if (create) mkdir(dir.c_str(), 0700);
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0022) == 0;
}

int OpenLockFile(const std::string& path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

DWORD ErrorOfErrno(int e) {
  switch (e) {
    case EACCES: case EPERM: case EROFS: return ERROR_ACCESS_DENIED;
    case ENOENT: case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    default: return ERROR_GEN_FAILURE;
  }
}

// Opens the lock files of a name; *existed tells whether another process had it open.
bool OpenNamed(MutexObject& m, bool* existed) {
  std::string base = QelMutexLockPath(m.name.c_str());
  if (base.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  int guard = OpenLockFile(base + ".guard");
  if (guard < 0) {
    SetLastError(ErrorOfErrno(errno));
    return false;
  }
  while (flock(guard, LOCK_EX) != 0 && errno == EINTR) {}
  m.existFd = OpenLockFile(base + ".exist");
  m.ownFd = OpenLockFile(base + ".own");
  bool ok = m.existFd >= 0 && m.ownFd >= 0;
  int err = errno;
  if (ok) {
    // Only an opener holding the guard ever takes ".exist" exclusively, so a failure here means
    // some other process holds it shared, and the shared lock below never blocks for long.
    *existed = flock(m.existFd, LOCK_EX | LOCK_NB) != 0;
    while (flock(m.existFd, LOCK_SH) != 0 && errno == EINTR) {}
  }
  flock(guard, LOCK_UN);
  close(guard);
  if (!ok) SetLastError(ErrorOfErrno(err));
  return ok;
}

}  // namespace

std::string QelRuntimeDir() {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/') {
    std::string base = xdg;
    if (UsableRuntimeDir(base, false)) {
      std::string dir = base + "/qelw";
      if (UsableRuntimeDir(dir, true)) return dir;
    }
  }
  std::string dir = "/tmp/qelw-" + std::to_string(geteuid());
  if (UsableRuntimeDir(dir, true)) return dir;
  // Another user may have taken the /tmp name: the user's own cache folder still serves.
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    std::string cache = std::string(home) + "/.cache";
    mkdir(cache.c_str(), 0700);
    dir = cache + "/qelw-locks";
    if (UsableRuntimeDir(dir, true)) return dir;
  }
  return "";
}

std::string QelMutexLockPath(const char* name) {
  std::string dir = QelRuntimeDir();
  if (dir.empty() || !name) return "";
  // FNV-1a over the exact bytes keeps names apart that sanitise alike.
  uint64_t hash = 1469598103934665603ull;
  std::string readable;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    hash = (hash ^ c) * 1099511628211ull;
    bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                 c == '-' || c == '_' || c == '.';
    if (readable.size() < 48) readable += plain ? static_cast<char>(c) : '_';
  }
  char hex[17];
  snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return dir + "/mutex-" + readable + "-" + hex;
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  const DWORD tid = GetCurrentThreadId();
  if (!name || !*name) {
    auto m = std::make_shared<MutexObject>("");
    if (initialOwner) {
      std::lock_guard<std::mutex> g(qel::WaitMutex());
      m->Acquire(tid);
    }
    SetLastError(ERROR_SUCCESS);
    return qel::RegisterHandle(m);
  }
  NamedMutexes& n = TheNamedMutexes();
  std::unique_lock<std::mutex> g(n.lock);
  if (auto existing = n.byName[name].lock()) {
    HANDLE h = qel::RegisterHandle(existing);
    SetLastError(ERROR_ALREADY_EXISTS);
    return h;
  }
  auto m = std::make_shared<MutexObject>(name);
  bool existed = false;
  if (!OpenNamed(*m, &existed)) {
    n.byName.erase(name);
    DWORD err = GetLastError();
    g.unlock();
    m.reset();
    SetLastError(err);
    return nullptr;
  }
  n.byName[name] = m;
  g.unlock();
  if (initialOwner && !existed) {
    // Nobody else has the mutex open, so the ownership lock is free.
    std::lock_guard<std::mutex> w(qel::WaitMutex());
    if (m->Ready(tid)) m->Acquire(tid);
  }
  HANDLE h = qel::RegisterHandle(m);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  {
    NamedMutexes& n = TheNamedMutexes();
    std::lock_guard<std::mutex> g(n.lock);
    auto it = n.byName.find(name);
    if (it != n.byName.end())
      if (auto existing = it->second.lock()) {
        SetLastError(ERROR_SUCCESS);
        return qel::RegisterHandle(existing);
      }
  }
  HANDLE h = CreateMutexA(nullptr, FALSE, name);
  if (!h) return nullptr;
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    CloseHandle(h);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto m = MutexOf(mutex);
  if (!m) return FALSE;
  const DWORD tid = GetCurrentThreadId();
  {
    std::lock_guard<std::mutex> g(qel::WaitMutex());
    if (m->owner != tid || m->count == 0) {
      SetLastError(ERROR_NOT_OWNER);
      return FALSE;
    }
    if (--m->count > 0) return TRUE;
    m->Drop(false);
  }
  qel::NotifyWaiters();
  return TRUE;
}

CMutex::CMutex(BOOL initiallyOwn, LPCSTR name, LPSECURITY_ATTRIBUTES sa)
    : m_hObject(CreateMutexA(sa, initiallyOwn, name)) {}

CMutex::~CMutex() {
  if (m_hObject) CloseHandle(m_hObject);
}

BOOL CMutex::Lock(DWORD timeout) {
  DWORD r = WaitForSingleObject(m_hObject, timeout);
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}
