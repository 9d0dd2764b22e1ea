// Message delivery: SendMessage (at once on the UI thread, waited for from other threads),
// PostMessage and PostThreadMessage queues, the quit state, pumping and the message loop.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/wnd/msgqueue.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {
namespace {

constexpr QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x3E1);
constexpr size_t kQueueLimit = 1000000;  // guards memory only; the loop keeps up long before

// One SendMessage call from a worker thread. Queue and sender share it through a shared_ptr, since
// either may let go of it first; result and state change only with the queue lock held.
struct SentRequest {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  // A pending request is still queued and its sender can cancel it. Once ServeSent has set
  // kRunning the sender must wait for kDone, as the window procedure may be using what wParam and
  // lParam point to.
  enum State { kPending, kRunning, kDone, kCancelled } state = kPending;
};

// The lock guards the queues and flags. It is not held while a window procedure runs, because that
// procedure may itself post or send.
struct Queues {
  std::mutex lock;
  std::condition_variable sentDone;
  std::deque<std::shared_ptr<SentRequest>> sent;
  std::deque<MSG> posted;                       // the UI thread's queue
  // An entry appears when a thread first calls PeekMessage; until then PostThreadMessage to it
  // fails with ERROR_INVALID_THREAD_ID.
  std::map<DWORD, std::deque<MSG>> threads;     // other threads that asked for a queue
  bool wakePending = false;
  // A quit is a flag, not a queued message, so that it is seen after everything already posted.
  bool quitPending = false;
  int quitCode = 0;
};
Queues& Q() {
  static Queues q;
  return q;
}

std::atomic<bool> g_quitting{false};
std::atomic<DWORD> g_uiThreadId{0};
int g_suppressPosted = 0;           // PeekMessage runs platform events but returns posted ones
QelPreTranslateHook g_preTranslate = nullptr;
QelThreadMessageHook g_threadMessage = nullptr;
QelIdleHook g_idle = nullptr;
QelNcDestroyHook g_ncDestroy = nullptr;
// The innermost QelRunMessageLoop and, below, the Qt loop level it runs at (-1 when none runs).
// Loops nested inside it, such as a message box's, have a higher level and leave the quit alone.
QEventLoop* g_runLoop = nullptr;
int g_runLevel = -1;
bool g_idleDue = true;
long g_idleCount = 0;
POINT g_lastMovePos{-1, -1};
DWORD g_msgTime = 0;
POINT g_msgPos{0, 0};
thread_local MSG t_current{};
thread_local int t_inCrossSend = 0;

void ServeSent();
void DrainPosted(bool all);

class Dispatcher : public QObject {
public:
  bool event(QEvent* e) override {
    if (e->type() != kWakeEvent) return QObject::event(e);
    {
      // Cleared before the queue is drained: a message posted during the drain then brings its own
      // wake event. Cleared afterwards, that wake would be lost and the message left lying.
      std::lock_guard<std::mutex> lock(Q().lock);
      Q().wakePending = false;
    }
    ServeSent();
    if (g_suppressPosted == 0) DrainPosted(false);
    CheckQuit();
    return true;
  }
  // Ends the running loop once a quit is pending and no posted message is left. Inside a deeper
  // loop it does nothing; the aboutToBlock handler in QelRunMessageLoop asks again when control is
  // back at the right level.
  static void CheckQuit() {
    bool quit;
    int code;
    {
      std::lock_guard<std::mutex> lock(Q().lock);
      quit = Q().quitPending && Q().posted.empty();
      code = Q().quitCode;
    }
    if (quit && g_runLoop && QThread::currentThread()->loopLevel() == g_runLevel) {
      std::lock_guard<std::mutex> lock(Q().lock);
      Q().quitPending = false;
      g_runLoop->exit(code);
    }
  }
};
Dispatcher* g_dispatcher = nullptr;

// Called with the lock held.
void WakeLocked() {
  if (Q().wakePending) return;
  if (!g_dispatcher) return;  // EnsureDispatcher runs on the UI thread before any worker posts
  Q().wakePending = true;
  QCoreApplication::postEvent(g_dispatcher, new QEvent(kWakeEvent));
}

// Runs until no sender is waiting, including senders that arrive meanwhile. A request whose window
// is gone is still marked done, with result 0, so that its sender wakes.
void ServeSent() {
  for (;;) {
    std::shared_ptr<SentRequest> r;
    {
      std::lock_guard<std::mutex> lock(Q().lock);
      if (Q().sent.empty()) return;
      r = Q().sent.front();
      Q().sent.pop_front();
      r->state = SentRequest::kRunning;
    }
    LRESULT result = 0;
    if (WndState* st = LookupUi(r->hwnd)) {
      ++t_inCrossSend;
      result = SentWndProc(st, r->msg, r->wParam, r->lParam, false);
      --t_inCrossSend;
    }
    {
      std::lock_guard<std::mutex> lock(Q().lock);
      r->result = result;
      r->state = SentRequest::kDone;
    }
    Q().sentDone.notify_all();
  }
}

// Delivers the messages queued when it starts (all = also those posted meanwhile), serving
// waiting senders between them as the platform's GetMessage does.
void DrainPosted(bool all) {
  size_t n;
  {
    std::lock_guard<std::mutex> lock(Q().lock);
    // Limits a drain to what was there at its start: with 3 messages that each post another, 3 are
    // delivered and 3 wait for the next wake event, which lets platform events in between.
    n = Q().posted.size();
  }
  for (size_t i = 0; all || i < n; ++i) {
    MSG m;
    {
      std::lock_guard<std::mutex> lock(Q().lock);
      if (Q().posted.empty()) break;
      m = Q().posted.front();
      Q().posted.pop_front();
    }
    DispatchQueued(m);
    ServeSent();
    // Nonzero here means a nested pump inside PeekMessage's event processing; it delivers one
    // message and leaves the rest for PeekMessage to return.
    if (g_suppressPosted) break;
  }
  std::lock_guard<std::mutex> lock(Q().lock);
  if (!Q().posted.empty() && g_suppressPosted == 0) WakeLocked();
}

bool FilterMatch(const MSG& m, HWND hWnd, UINT lo, UINT hi) {
  if (hWnd && m.hwnd != hWnd && !::IsChild(hWnd, m.hwnd)) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

MSG MakeMsg(HWND h, UINT msg, WPARAM w, LPARAM l) {
  MSG m{};
  m.hwnd = h;
  m.message = msg;
  m.wParam = w;
  m.lParam = l;
  // Time and cursor position are those of the posting, not of the delivery; GetMessageTime and
  // GetMessagePos report them later.
  m.time = GetTickCount();
  GetCursorPos(&m.pt);
  return m;
}

bool PostToUi(const MSG& m) {
  std::lock_guard<std::mutex> lock(Q().lock);
  if (Q().posted.size() >= kQueueLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  Q().posted.push_back(m);
  WakeLocked();
  return true;
}

}  // namespace

void EnsureDispatcher() {
  if (g_dispatcher || !QCoreApplication::instance() || !OnUiThread()) return;
  g_dispatcher = new Dispatcher;
  g_uiThreadId = GetCurrentThreadId();
  std::lock_guard<std::mutex> lock(Q().lock);
  if (!Q().posted.empty() || !Q().sent.empty()) {
    // WakeLocked does nothing while the flag is set, so it is cleared to get an event posted for
    // messages queued before there was a dispatcher.
    Q().wakePending = false;
    WakeLocked();
  }
}

bool PostedPending() {
  std::lock_guard<std::mutex> lock(Q().lock);
  return !Q().posted.empty() || !Q().sent.empty();
}

// A sent message passes the window-procedure hooks around the window procedure.
LRESULT SentWndProc(WndState* st, UINT msg, WPARAM w, LPARAM l, bool sameThread) {
  if (!HasHooks(WH_CALLWNDPROC) && !HasHooks(WH_CALLWNDPROCRET)) return CallWndProc(st, msg, w, l);
  HWND h = st->hwnd;
  CWPSTRUCT cwp{l, w, msg, h};
  CallHooks(WH_CALLWNDPROC, HC_ACTION, sameThread, reinterpret_cast<LPARAM>(&cwp));
  // A hook may have destroyed the window, so the state is looked up anew from the saved handle.
  if (!(st = LookupUi(h))) return 0;
  LRESULT r = CallWndProc(st, msg, w, l);
  CWPRETSTRUCT ret{r, l, w, msg, h};
  CallHooks(WH_CALLWNDPROCRET, HC_ACTION, sameThread, reinterpret_cast<LPARAM>(&ret));
  return r;
}

LRESULT CallWndProc(WndState* st, UINT msg, WPARAM w, LPARAM l) {
  if (st->subclassProc) return st->subclassProc(st->hwnd, msg, w, l);
  return OwnWndProc(st, msg, w, l);
}

LRESULT OwnWndProc(WndState* st, UINT msg, WPARAM w, LPARAM l) {
  CWnd* wnd = st->wnd;
  if (!wnd) return DefaultProc(st, msg, w, l);
  // A handler may send further messages; restoring this copy makes GetCurrentMessage give the
  // outer message again afterwards. st and wnd are not touched after WindowProc, as the handler
  // may destroy them.
  MSG saved = t_current;
  t_current.hwnd = st->hwnd;
  t_current.message = msg;
  t_current.wParam = w;
  t_current.lParam = l;
  LRESULT r = wnd->WindowProc(msg, w, l);
  t_current = saved;
  return r;
}

BOOL PreTranslate(MSG* msg) {
  if (g_preTranslate) return g_preTranslate(msg);
  if (!msg->hwnd) return FALSE;
  return CWnd::WalkPreTranslateTree(nullptr, msg);
}

void NoteMessageActivity(const MSG& m) {
  g_msgTime = m.time;
  g_msgPos = m.pt;
  if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
    // A move to the same point leaves here without asking for idle work, so repeated moves at (10,
    // 20) ask for it once.
    if (m.pt.x == g_lastMovePos.x && m.pt.y == g_lastMovePos.y) return;
    g_lastMovePos = m.pt;
  }
  if (m.message != WM_PAINT && m.message != 0x0118) {
    g_idleDue = true;
    g_idleCount = 0;
  }
}

void DispatchQueued(MSG& m) {
  NoteMessageActivity(m);
  if (m.hwnd == HWND_BROADCAST) {
    std::vector<HWND> all = TopLevels();
    // Each window gets its own copy, since hooks and pre-translation may change the message; a
    // window destroyed while an earlier copy was handled is dropped by the LookupUi check below.
    for (HWND h : all) {
      MSG one = m;
      one.hwnd = h;
      DispatchQueued(one);
    }
    return;
  }
  if (!m.hwnd) {
    if (!PreTranslate(&m) && g_threadMessage) g_threadMessage(&m);
    return;
  }
  if (!LookupUi(m.hwnd)) return;  // destroyed since it was queued
  if (HasHooks(WH_GETMESSAGE)) {
    CallHooks(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&m));
    if (!m.hwnd || !LookupUi(m.hwnd)) return;
  }
  if (PreTranslate(&m)) return;
  // DispatchMessage looks the window up once more, since pre-translation may have destroyed it and
  // still returned FALSE.
  DispatchMessage(&m);
}

DWORD MessageTime() { return g_msgTime; }

}  // namespace qelwnd

using namespace qelwnd;

// ---- Hooks of the application layer.
void QelSetPreTranslateHook(QelPreTranslateHook hook) { g_preTranslate = hook; }
void QelSetThreadMessageHook(QelThreadMessageHook hook) { g_threadMessage = hook; }
void QelSetIdleHook(QelIdleHook hook) { g_idle = hook; }
void QelSetNcDestroyHook(QelNcDestroyHook hook) { g_ncDestroy = hook; }
QelNcDestroyHook QelGetNcDestroyHook() { return g_ncDestroy; }
DWORD QelUiThreadId() { return g_uiThreadId; }
void QelNoteUiThread() {
  if (OnUiThread()) g_uiThreadId = GetCurrentThreadId();
  EnsureDispatcher();
}

const MSG* CWnd::GetCurrentMessage() { return &t_current; }

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM w, LPARAM l) {
  if (hWnd == HWND_BROADCAST) {
    if (!OnUiThread()) {
      PostMessage(HWND_BROADCAST, msg, w, l);  // a worker cannot walk the windows
      return 0;
    }
    std::vector<HWND> all = TopLevels();
    for (HWND h : all)
      if (WndState* st = LookupUi(h)) SentWndProc(st, msg, w, l, true);
    return 0;
  }
  if (OnUiThread()) {
    WndState* st = LookupUi(hWnd);
    if (!st) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    return SentWndProc(st, msg, w, l, true);
  }
  // From a worker: hand it to the UI thread and wait; give up when the window goes or the
  // program's loop has ended.
  if (g_quitting || !Lookup(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto r = std::make_shared<SentRequest>();
  r->hwnd = hWnd;
  r->msg = msg;
  r->wParam = w;
  r->lParam = l;
  // wait_for gives the lock up while it sleeps; the UI thread needs it to take the request and
  // store the result.
  std::unique_lock<std::mutex> lock(Q().lock);
  Q().sent.push_back(r);
  WakeLocked();
  while (r->state != SentRequest::kDone) {
    // Wakes on a notification or after 50 ms, so a quit or a destroyed window is noticed even if
    // its notification came before the wait.
    Q().sentDone.wait_for(lock, std::chrono::milliseconds(50));
    if (r->state == SentRequest::kPending && (g_quitting || !Lookup(hWnd))) {
      // Taken out of the queue so that the UI thread cannot run it after the sender has returned
      // and its data is gone.
      auto& s = Q().sent;
      for (auto it = s.begin(); it != s.end(); ++it)
        if (*it == r) {
          s.erase(it);
          break;
        }
      r->state = SentRequest::kCancelled;
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  }
  return r->result;
}

BOOL SendNotifyMessage(HWND hWnd, UINT msg, WPARAM w, LPARAM l) {
  if (OnUiThread()) {
    if (hWnd != HWND_BROADCAST && !LookupUi(hWnd)) return FALSE;
    SendMessage(hWnd, msg, w, l);
    return TRUE;
  }
  return PostMessage(hWnd, msg, w, l);
}

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM w, LPARAM l) {
  // Its lParam points to the sender's data, which may be gone by the time a queued message is
  // delivered.
  if (msg == WM_COPYDATA) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (!hWnd) return PostThreadMessage(GetCurrentThreadId(), msg, w, l);
  if (hWnd != HWND_BROADCAST && !Lookup(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return PostToUi(MakeMsg(hWnd, msg, w, l));
}

BOOL PostThreadMessage(DWORD idThread, UINT msg, WPARAM w, LPARAM l) {
  // The UI thread may post to itself before its id is recorded; without the second test it would
  // be looked up among the workers' queues and fail.
  if (idThread == g_uiThreadId || (g_uiThreadId == 0 && OnUiThread() &&
                                   idThread == GetCurrentThreadId())) {
    if (g_uiThreadId == 0) g_uiThreadId = idThread;
    return PostToUi(MakeMsg(nullptr, msg, w, l));
  }
  std::lock_guard<std::mutex> lock(Q().lock);
  auto it = Q().threads.find(idThread);
  if (it == Q().threads.end()) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  if (it->second.size() >= kQueueLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  it->second.push_back(MakeMsg(nullptr, msg, w, l));
  Q().sentDone.notify_all();
  return TRUE;
}

void PostQuitMessage(int code) {
  std::lock_guard<std::mutex> lock(Q().lock);
  Q().quitPending = true;
  // A second call before the quit is retrieved replaces the code: 1, then 2, ends the loop with 2.
  Q().quitCode = code;
  WakeLocked();
}

BOOL QelQuitPending(int* code) {
  std::lock_guard<std::mutex> lock(Q().lock);
  if (code) *code = Q().quitCode;
  return Q().quitPending;
}

BOOL QelIsQuitting() { return g_quitting; }

void QelSetQuitting(BOOL quitting) {
  g_quitting = quitting != FALSE;
  Q().sentDone.notify_all();
}

void QelWakeSenders() { Q().sentDone.notify_all(); }

LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM w, LPARAM l) {
  WndState* st = Lookup(hWnd);
  if (!st) return 0;
  return DefaultProc(st, msg, w, l);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT msg, WPARAM w, LPARAM l) {
  if (!proc) return 0;
  return proc(hWnd, msg, w, l);
}

BOOL PeekMessage(LPMSG out, HWND hWnd, UINT lo, UINT hi, UINT remove) {
  if (!out) return FALSE;
  if (!OnUiThread()) {
    DWORD me = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(Q().lock);
    auto& q = Q().threads[me];  // the first call gives the thread its queue
    for (auto it = q.begin(); it != q.end(); ++it) {
      if (!FilterMatch(*it, hWnd, lo, hi)) continue;
      *out = *it;
      if (remove & PM_REMOVE) q.erase(it);
      return TRUE;
    }
    return FALSE;
  }
  EnsureDispatcher();
  ServeSent();
  {
    std::lock_guard<std::mutex> lock(Q().lock);
    // A quit shows only when no posted message is left and the range admits WM_QUIT; without
    // PM_REMOVE it stays pending.
    if (Q().quitPending && Q().posted.empty() &&
        ((lo == 0 && hi == 0) || (WM_QUIT >= lo && WM_QUIT <= hi))) {
      *out = MakeMsg(nullptr, WM_QUIT, (WPARAM)Q().quitCode, 0);
      if (remove & PM_REMOVE) Q().quitPending = false;
      return TRUE;
    }
  }
  if (QCoreApplication::instance()) {
    // Platform events run here may post messages; held back from the dispatcher, they stay queued
    // for the search below.
    ++g_suppressPosted;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --g_suppressPosted;
  }
  {
    std::lock_guard<std::mutex> lock(Q().lock);
    auto& q = Q().posted;
    for (auto it = q.begin(); it != q.end(); ++it) {
      if (!FilterMatch(*it, hWnd, lo, hi)) continue;
      *out = *it;
      if (remove & PM_REMOVE) q.erase(it);
      // The wake event may have been used up above without delivering anything, so what stays
      // queued needs a new one.
      if (!q.empty()) WakeLocked();
      if (remove & PM_REMOVE) {
        g_msgTime = out->time;
        g_msgPos = out->pt;
      }
      return TRUE;
    }
    if (!q.empty()) WakeLocked();
  }
  if (remove & PM_REMOVE) QelFlushPaints();
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* m) {
  if (!m || !m->hwnd) return 0;
  if (m->message == WM_TIMER && m->lParam) {
    reinterpret_cast<TIMERPROC>(m->lParam)(m->hwnd, WM_TIMER, m->wParam, GetTickCount());
    return 0;
  }
  WndState* st = Lookup(m->hwnd);
  if (!st) return 0;
  QEL_ASSERT_UI("DispatchMessage");
  return CallWndProc(st, m->message, m->wParam, m->lParam);
}

// x goes into the low word and y into the high one, as signed 16-bit values: (-5, 10) gives
// 0x000AFFFB.
DWORD GetMessagePos() { return MAKELONG((short)g_msgPos.x, (short)g_msgPos.y); }
LONG GetMessageTime() { return (LONG)g_msgTime; }
BOOL InSendMessage() { return t_inCrossSend > 0; }

void QelProcessSentMessages() {
  if (OnUiThread()) ServeSent();
}

void QelPumpMessages() {
  QEL_ASSERT_UI("QelPumpMessages");
  EnsureDispatcher();
  // Eight passes at most, so handlers that keep posting cannot hold the caller; DrainPosted has
  // ordered a wake event for what is left.
  for (int pass = 0; pass < 8; ++pass) {
    ServeSent();
    if (QCoreApplication::instance()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DrainPosted(false);
    QelFlushPaints();
    if (!PostedPending()) break;
  }
}

// Blocks for one platform event at least, then delivers what is queued; FALSE once a quit was
// retrieved (the caller ends its loop).
BOOL QelPumpOneMessage() {
  EnsureDispatcher();
  if (QelQuitPending(nullptr) && !PostedPending()) return FALSE;
  if (QCoreApplication::instance() && !PostedPending())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  ServeSent();
  DrainPosted(false);
  return !QelQuitPending(nullptr) || PostedPending();
}

int QelRunMessageLoop() {
  QEL_ASSERT_UI("QelRunMessageLoop");
  EnsureDispatcher();
  if (!QCoreApplication::instance()) return 0;
  QEventLoop loop;
  QEventLoop* outer = g_runLoop;
  int outerLevel = g_runLevel;
  g_runLoop = &loop;
  // exec raises the level by one: started from level 0, the loop runs at 1.
  g_runLevel = QThread::currentThread()->loopLevel() + 1;
  QAbstractEventDispatcher* ed = QAbstractEventDispatcher::instance();
  QMetaObject::Connection idle;
  if (ed)
    idle = QObject::connect(ed, &QAbstractEventDispatcher::aboutToBlock, [] {
      // Nested loops share the event dispatcher, so their waits come here too; idle work is left
      // to this loop's own.
      if (QThread::currentThread()->loopLevel() != g_runLevel) return;
      ServeSent();
      QelFlushPaints();
      if (g_idleDue && g_idle) {
        g_idleDue = false;
        // Counts 0, 1, 2 and on until the hook returns FALSE. A message arriving in between stops
        // it and leaves g_idleDue set, so idle work goes on after that message.
        while (g_idle(g_idleCount++)) {
          if (PostedPending()) {
            g_idleDue = true;
            break;
          }
        }
        if (!PostedPending()) g_idleCount = 0;
        QelFlushPaints();
      }
      Dispatcher::CheckQuit();
    });
  {
    std::lock_guard<std::mutex> lock(Q().lock);
    Q().wakePending = false;
    WakeLocked();  // a quit or messages posted before the loop started
  }
  int code = loop.exec();
  // The event dispatcher outlives this loop; a connection left behind would go on doing idle work
  // for a loop that has ended.
  if (idle) QObject::disconnect(idle);
  g_runLoop = outer;
  g_runLevel = outerLevel;
  return code;
}
