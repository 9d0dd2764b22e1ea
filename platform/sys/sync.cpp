// Critical sections on recursive pthread mutexes, events in the handle registry, interlocked
// operations, and the class library's CCriticalSection, CEvent and CSingleLock.
#include "platform/sys/sync.h"

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "platform/sys/handles.h"

namespace {

// Critical sections wrap a recursive pthread mutex directly, while events are registry objects
// whose flag changes under qel::WaitMutex(). SetEvent changes that flag and then calls
// NotifyWaiters, so waiting threads can look again. A named event is also listed in a process-wide
// map of weak pointers, through which a second creation finds the live object. The class wrappers
// forward to these functions, and CSingleLock remembers whether its last Lock succeeded and so
// whether it owes an Unlock.
constexpr int kInitialised = 0x51454C43;   // marks an initialised CRITICAL_SECTION

class EventObject : public qel::KernelObject {
 public:
  EventObject(bool manualReset, bool signalled, std::string name)
      : KernelObject(Kind::Event), manual(manualReset), set(signalled), name(std::move(name)) {}
  ~EventObject() override;
  bool Waitable() const override { return true; }
  bool Ready(DWORD) override { return set; }
  // This is the step that consumes a signal: an auto-reset event turns unsignalled again here,
  // while a manual-reset one stays set until ResetEvent.
  bool Acquire(DWORD) override {
    if (!manual) set = false;
    return false;
  }
  const bool manual;
  bool set;            // under WaitMutex()
  const std::string name;
};

// Named events of this process; entries expire with their last handle.
struct NamedEvents {
  std::mutex lock;
  // The pointers are weak so that the map does not keep an event alive after its last handle is
  // gone.
  std::map<std::string, std::weak_ptr<EventObject>> byName;
};
// Allocated once and never deleted, so an event destroyed during static destruction at exit still
// finds a usable lock and map.
NamedEvents& TheNamedEvents() {
  static NamedEvents* n = new NamedEvents;
  return *n;
}

EventObject::~EventObject() {
  if (name.empty()) return;
  NamedEvents& n = TheNamedEvents();
  std::lock_guard<std::mutex> g(n.lock);
  auto it = n.byName.find(name);
  // Between the last reference going and this lock being taken, CreateEventA may have stored a new
  // event under the same name. That entry is not expired and has to stay.
  if (it != n.byName.end() && it->second.expired()) n.byName.erase(it);
}

// The returned shared_ptr keeps the event alive for the whole call, even if another thread closes
// the handle meanwhile.
std::shared_ptr<EventObject> EventOf(HANDLE h) {
  auto e = qel::LookupHandleAs<EventObject>(h, qel::KernelObject::Kind::Event);
  if (!e) SetLastError(ERROR_INVALID_HANDLE);
  return e;
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // Lets the owning thread enter again without blocking itself; each successful entry then needs
  // its own leave.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&cs->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  cs->initialised = kInitialised;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD) {
  InitializeCriticalSection(cs);
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_lock(&cs->mutex); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  return pthread_mutex_trylock(&cs->mutex) == 0;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_unlock(&cs->mutex); }

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs->initialised != kInitialised) return;
  pthread_mutex_destroy(&cs->mutex);
  cs->initialised = 0;
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return qel::RegisterHandle(std::make_shared<EventObject>(manualReset, initialState, ""));
  }
  NamedEvents& n = TheNamedEvents();
  std::lock_guard<std::mutex> g(n.lock);
  // Indexing adds an empty entry for an unknown name, which locks to null and is filled below.
  // Holding the map's lock across both steps stops two threads from each creating the event. When
  // one exists, manualReset and initialState are ignored.
  if (auto existing = n.byName[name].lock()) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return qel::RegisterHandle(existing);
  }
  auto e = std::make_shared<EventObject>(manualReset, initialState, name);
  n.byName[name] = e;
  // Callers tell a new event from a shared one by the last error, so an older ERROR_ALREADY_EXISTS
  // must not linger.
  SetLastError(ERROR_SUCCESS);
  return qel::RegisterHandle(e);
}

BOOL SetEvent(HANDLE event) {
  auto e = EventOf(event);
  if (!e) return FALSE;
  {
    std::lock_guard<std::mutex> g(qel::WaitMutex());
    e->set = true;
  }
  qel::NotifyWaiters();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto e = EventOf(event);
  if (!e) return FALSE;
  std::lock_guard<std::mutex> g(qel::WaitMutex());
  e->set = false;
  return TRUE;
}

LONG InterlockedIncrement(LONG volatile* value) {
  return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
LONG InterlockedDecrement(LONG volatile* value) {
  return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
  // Returns the value before the addition, unlike increment and decrement: adding 3 to 5 returns 5
  // and leaves 8.
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
  // On a mismatch the builtin writes the value it found into comparand: with target 7 and
  // comparand 5, the target stays 7 and comparand becomes 7.
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;   // the previous value, whether or not it was exchanged
}
void* InterlockedExchangePointer(void* volatile* target, void* value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
void* InterlockedCompareExchangePointer(void* volatile* target, void* exchange, void* comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;
}

BOOL CCriticalSection::Lock(DWORD timeout) {
  if (timeout == INFINITE) return Lock();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
  for (;;) {
    // The attempt comes before the deadline check, so a time-out of 0 still tries once.
    if (TryEnterCriticalSection(&m_sect)) return TRUE;
    if (std::chrono::steady_clock::now() >= deadline) return FALSE;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCSTR name, LPSECURITY_ATTRIBUTES sa)
    : m_hObject(CreateEventA(sa, manualReset, initiallyOwn, name)) {}

CEvent::~CEvent() {
  if (m_hObject) CloseHandle(m_hObject);
}

BOOL CEvent::Lock(DWORD timeout) {
  DWORD r = WaitForSingleObject(m_hObject, timeout);
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_object(object) {
  if (initialLock) Lock();
}

BOOL CSingleLock::Lock(DWORD timeout) {
  if (!m_object) return FALSE;
  m_locked = m_object->Lock(timeout);
  return m_locked;
}

BOOL CSingleLock::Unlock() {
  // The flag clears only if the object reports success. Without a held lock the object is left
  // alone and the result is TRUE, so the destructor can call this after an explicit Unlock.
  if (m_locked && m_object) m_locked = !m_object->Unlock();
  return !m_locked;
}
