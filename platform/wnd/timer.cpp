// The one timer service of all windows: timers keyed by (window, id), due times on a monotonic
// clock (or the test clock), WM_TIMER delivered through the thread's pre-translation.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <map>
#include <set>

#include "platform/wnd/wndimpl.h"
#include "platform/wnd/wndtest.h"

namespace qelwnd {
namespace {

constexpr UINT kMinimum = 10;          // USER_TIMER_MINIMUM
constexpr UINT kMaximum = 0x7FFFFFFF;  // USER_TIMER_MAXIMUM

using Key = std::pair<uintptr_t, UINT_PTR>;

struct Timer {
  UINT period;
  TIMERPROC proc;
  ULONGLONG due;
  ULONGLONG order;  // set order: timers due together fire in the order they were set
};

struct Service {
  std::map<Key, Timer> timers;
  std::set<std::tuple<ULONGLONG, ULONGLONG, Key>> queue;  // (due, order, key)
  ULONGLONG nextOrder = 0;
  UINT_PTR nextThreadTimer = 0x7FF0;
  bool virtualClock = false;
  ULONGLONG virtualNow = 0;
  QElapsedTimer real;
  QTimer* qtimer = nullptr;
  bool firing = false;
};

Service& S() {
  static Service s;
  if (!s.real.isValid()) s.real.start();
  return s;
}

ULONGLONG Now() {
  Service& s = S();
  return s.virtualClock ? s.virtualNow : static_cast<ULONGLONG>(s.real.elapsed());
}

void Fire();

void Reschedule() {
  Service& s = S();
  if (s.virtualClock || !QCoreApplication::instance() || !OnUiThread()) {
    if (s.qtimer) s.qtimer->stop();
    return;
  }
  if (!s.qtimer) {
    s.qtimer = new QTimer;
    s.qtimer->setSingleShot(true);
    s.qtimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(s.qtimer, &QTimer::timeout, [] { Fire(); });
  }
  if (s.queue.empty()) {
    s.qtimer->stop();
    return;
  }
  ULONGLONG due = std::get<0>(*s.queue.begin());
  ULONGLONG now = Now();
  int wait = due > now ? static_cast<int>(std::min<ULONGLONG>(due - now, 0x7FFFFFFF)) : 0;
  s.qtimer->start(wait);
}

void Unschedule(const Key& k) {
  Service& s = S();
  auto it = s.timers.find(k);
  if (it == s.timers.end()) return;
  s.queue.erase({it->second.due, it->second.order, k});
  s.timers.erase(it);
}

// Delivers the earliest due timer; it is re-armed before its handler runs, so that the handler
// may kill it (a one-shot) or set it again.
bool FireOne(ULONGLONG now) {
  Service& s = S();
  if (s.queue.empty()) return false;
  auto first = *s.queue.begin();
  if (std::get<0>(first) > now) return false;
  Key k = std::get<2>(first);
  s.queue.erase(s.queue.begin());
  Timer& t = s.timers[k];
  ULONGLONG next = t.due + t.period;
  if (next <= now) next = now + t.period;  // late: the missed ticks merge into one
  t.due = next;
  s.queue.insert({t.due, t.order, k});
  HWND h = reinterpret_cast<HWND>(k.first);
  TIMERPROC proc = t.proc;
  MSG m{};
  m.hwnd = h;
  m.message = WM_TIMER;
  m.wParam = k.second;
  m.lParam = reinterpret_cast<LPARAM>(proc);
  m.time = static_cast<DWORD>(now);
  GetCursorPos(&m.pt);
  if (!h) {
    // A thread timer: its callback runs after the thread's pre-translation.
    if (!PreTranslate(&m) && proc) proc(nullptr, WM_TIMER, k.second, m.time);
  } else if (LookupUi(h)) {
    DispatchQueued(m);
  } else {
    Unschedule(k);
  }
  return true;
}

void Fire() {
  Service& s = S();
  if (s.firing || s.virtualClock) return;
  s.firing = true;
  ULONGLONG now = Now();
  // Only what is due now; a timer re-armed in the past-due case waits for the next round.
  for (int i = 0; i < 256 && FireOne(now); ++i) {
  }
  s.firing = false;
  Reschedule();
}

}  // namespace

void KillWindowTimers(HWND h) {
  Service& s = S();
  auto lo = s.timers.lower_bound({reinterpret_cast<uintptr_t>(h), 0});
  std::vector<Key> gone;
  for (auto it = lo; it != s.timers.end() && it->first.first == reinterpret_cast<uintptr_t>(h); ++it)
    gone.push_back(it->first);
  for (const Key& k : gone) Unschedule(k);
  if (!gone.empty()) Reschedule();
}

}  // namespace qelwnd

using namespace qelwnd;

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  QEL_ASSERT_UI("SetTimer");
  Service& s = S();
  if (h) {
    if (!LookupUi(h)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  } else {
    if (!proc) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    auto known = s.timers.find({0, id});
    if (!id || known == s.timers.end()) id = ++s.nextThreadTimer;
  }
  elapse = std::clamp(elapse, kMinimum, kMaximum);
  Key k{reinterpret_cast<uintptr_t>(h), id};
  Unschedule(k);
  Timer t{elapse, proc, Now() + elapse, ++s.nextOrder};
  s.timers[k] = t;
  s.queue.insert({t.due, t.order, k});
  if (!s.firing) Reschedule();
  return h ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND h, UINT_PTR id) {
  QEL_ASSERT_UI("KillTimer");
  Service& s = S();
  Key k{reinterpret_cast<uintptr_t>(h), id};
  if (!s.timers.count(k)) {
    SetLastError(1402);  // ERROR_INVALID_TIMER_HANDLE
    return FALSE;
  }
  Unschedule(k);
  if (!s.firing) Reschedule();
  return TRUE;
}

void QelTestClock::Enable() {
  Service& s = S();
  if (s.virtualClock) return;
  // The test clock never goes back: it starts where the real clock or an earlier run left it.
  s.virtualNow = std::max<ULONGLONG>(s.virtualNow, static_cast<ULONGLONG>(s.real.elapsed()));
  s.virtualClock = true;
  Reschedule();
}

void QelTestClock::Disable() {
  Service& s = S();
  if (!s.virtualClock) return;
  // Due times keep their distance from now on the real clock.
  ULONGLONG realNow = static_cast<ULONGLONG>(s.real.elapsed());
  std::set<std::tuple<ULONGLONG, ULONGLONG, Key>> q;
  for (auto& [k, t] : s.timers) {
    t.due = realNow + (t.due > s.virtualNow ? t.due - s.virtualNow : 0);
    q.insert({t.due, t.order, k});
  }
  s.queue.swap(q);
  s.virtualClock = false;
  Reschedule();
}

bool QelTestClock::Enabled() { return S().virtualClock; }

ULONGLONG QelTestClock::Now() { return qelwnd::Now(); }

void QelTestClock::Advance(DWORD ms) {
  QEL_ASSERT_UI("QelTestClock::Advance");
  Service& s = S();
  if (!s.virtualClock) Enable();
  ULONGLONG target = s.virtualNow + ms;
  QelPumpMessages();
  for (;;) {
    if (s.queue.empty()) break;
    ULONGLONG due = std::get<0>(*s.queue.begin());
    if (due > target) break;
    if (due > s.virtualNow) s.virtualNow = due;
    s.firing = true;
    FireOne(s.virtualNow);
    s.firing = false;
    QelPumpMessages();
  }
  s.virtualNow = target;
  QelPumpMessages();
}
