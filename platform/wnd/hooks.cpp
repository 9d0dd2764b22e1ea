// Message hooks of the UI thread: the window-procedure call and return hooks (sent messages), the
// keyboard hooks (thread and low-level, both seeing this program's keys only), the mouse hook,
// the get-message hook (posted messages) and the debug hook that guards the others.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/sys/thread.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {
namespace {

struct Hook {
  HHOOK handle;
  int type;
  HOOKPROC proc;
  DWORD installer;   // the thread that installed it
  bool removed = false;
};

uintptr_t g_nextHook = 0x7A00;
std::vector<Hook> g_hooks;    // newest first within a type
int g_running = 0;            // hook calls running: removals wait for them

bool Supported(int type) {
  switch (type) {
    case WH_KEYBOARD: case WH_GETMESSAGE: case WH_CALLWNDPROC: case WH_MOUSE: case WH_DEBUG:
    case WH_CALLWNDPROCRET: case WH_KEYBOARD_LL:
      return true;
    default:
      return false;
  }
}

int IndexOf(HHOOK h) {
  for (size_t i = 0; i < g_hooks.size(); ++i)
    if (g_hooks[i].handle == h && !g_hooks[i].removed) return static_cast<int>(i);
  return -1;
}

void Sweep() {
  if (g_running) return;
  g_hooks.erase(std::remove_if(g_hooks.begin(), g_hooks.end(), [](const Hook& k) { return k.removed; }),
                g_hooks.end());
}

// The debug hooks are asked before any other hook runs; nonzero from one keeps that hook from
// being called (the chain goes on after it).
bool DebugRefuses(const Hook& k, int code, WPARAM w, LPARAM l) {
  if (k.type == WH_DEBUG) return false;
  for (size_t i = 0; i < g_hooks.size(); ++i) {
    const Hook& d = g_hooks[i];
    if (d.removed || d.type != WH_DEBUG) continue;
    DEBUGHOOKINFO info{GetCurrentThreadId(), k.installer, l, w, code};
    if (d.proc(HC_ACTION, static_cast<WPARAM>(k.type), reinterpret_cast<LPARAM>(&info))) return true;
  }
  return false;
}

LRESULT CallFrom(size_t start, int type, int code, WPARAM w, LPARAM l) {
  for (size_t i = start; i < g_hooks.size(); ++i) {
    Hook k = g_hooks[i];
    if (k.removed || k.type != type) continue;
    if (DebugRefuses(k, code, w, l)) continue;
    ++g_running;
    LRESULT r = k.proc(code, w, l);
    --g_running;
    Sweep();
    return r;
  }
  return 0;
}

}  // namespace

bool HasHooks(int type) {
  for (const Hook& k : g_hooks)
    if (k.type == type && !k.removed) return true;
  return false;
}

LRESULT CallHooks(int type, int code, WPARAM w, LPARAM l) {
  if (!HasHooks(type)) return 0;
  return CallFrom(0, type, code, w, l);
}

}  // namespace qelwnd

using namespace qelwnd;

HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (!proc || !Supported(type)) {
    SetLastError(1426);  // ERROR_INVALID_HOOK_FILTER
    return nullptr;
  }
  // Hooks run on the UI thread, where the windows are; another thread has none to watch. Before
  // the application notes its UI thread (a hook set up by static initialisation) the calling
  // thread is taken for it.
  DWORD ui = QelUiThreadId() ? QelUiThreadId() : GetCurrentThreadId();
  if (threadId != 0 && threadId != ui) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HHOOK h = reinterpret_cast<HHOOK>(g_nextHook);
  g_nextHook += 4;
  g_hooks.insert(g_hooks.begin(), Hook{h, type, proc, GetCurrentThreadId()});
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK h) {
  int i = IndexOf(h);
  if (i < 0) {
    SetLastError(1404);  // ERROR_INVALID_HOOK_HANDLE
    return FALSE;
  }
  g_hooks[static_cast<size_t>(i)].removed = true;
  Sweep();
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK h, int code, WPARAM w, LPARAM l) {
  // From the hook with this handle on; an unknown handle starts nowhere.
  for (size_t i = 0; i < g_hooks.size(); ++i)
    if (g_hooks[i].handle == h) return CallFrom(i + 1, g_hooks[i].type, code, w, l);
  return 0;
}
