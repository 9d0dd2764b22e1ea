// Focus, activation and capture, the key state, the cursor position, mouse tracking and the
// translation of Qt keys to virtual keys.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/wnd/inputmap.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {
namespace {

// These hold handles, not pointers to window state: any message sent below may destroy a window,
// so each use looks the handle up again with LookupUi. ActivateTopLevel, SetFocus and SetCapture
// change them before they send their messages.
HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;
// One byte per virtual key in the layout GetKeyboardState hands out: 0x80 while the key is down,
// 0x01 toggled by each press. Atomic because the key-state readers do not require the UI thread.
std::array<std::atomic<unsigned char>, 256> g_keys{};
std::atomic<int> g_cursorX{0}, g_cursorY{0};
std::atomic<bool> g_cursorKnown{false};

// Climbs parent by parent while the window is a child; a window that is not a child is its own
// answer. Null when the handle or a parent on the way is unknown.
HWND TopOf(HWND h) {
  WndState* st = LookupUi(h);
  while (st && st->IsChild()) st = LookupUi(st->parent);
  return st ? st->hwnd : nullptr;
}

void SetDown(int vk, bool down) {
  unsigned char v = g_keys[vk & 0xFF].load(std::memory_order_relaxed);
  // Only the change from up to down toggles, so auto-repeat leaves the bit alone. From 0x00 a
  // press gives 0x81, a repeat 0x81, the release 0x01, the next press 0x80 and its release 0x00.
  if (down && !(v & 0x80)) v ^= 0x01;  // each press toggles
  v = down ? (v | 0x80) : (v & ~0x80);
  g_keys[vk & 0xFF].store(v, std::memory_order_relaxed);
}

// Input the tests send stands for the pointer until real input comes: the pointer of a real
// display (under Xvfb) is wherever it was and has nothing to do with it.
std::atomic<bool> g_testPointer{false};
bool g_inTestInput = false;

bool UsesTrackedCursor() {
  // The platform name is asked once and kept. GetCursorPos calls this only when the application
  // object exists, so the cached answer is not taken too early.
  static int tracked = -1;
  if (tracked < 0) {
    QString p = QGuiApplication::platformName();
    tracked = (p == QLatin1String("offscreen") || p == QLatin1String("minimal")) ? 1 : 0;
  }
  // The platform answer is fixed, but g_testPointer is read on each call, so the source of the
  // position can switch while the program runs.
  return tracked == 1 || g_testPointer;
}

// TrackMouseEvent cancels this timer by the same value written out, so the two must stay equal.
constexpr UINT_PTR kHoverTimer = 0xFFFF7E01;

void HoverTimerProc(HWND h, UINT, UINT_PTR id, DWORD) {
  // A hover request is answered once: the timer is stopped and TME_HOVER cleared before the
  // position is checked, so a pointer that has left the client area uses the request up without a
  // message.
  KillTimer(h, id);
  WndState* st = LookupUi(h);
  if (!st || !(st->trackFlags & TME_HOVER)) return;
  st->trackFlags &= ~TME_HOVER;
  POINT p;
  GetCursorPos(&p);
  QPoint c = ScreenToClientPt(st, QPoint(p.x, p.y));
  if (!QRect(QPoint(), st->ClientSize()).contains(c)) return;
  PostMessage(h, WM_MOUSEHOVER, KeyFlagsForMouse(), MAKELPARAM(c.x(), c.y()));
}

}  // namespace

HWND ActiveWindow() { return g_active; }

// Takes key events as they come. A plain Shift, Ctrl or Alt is also recorded as its left-hand key,
// so code that asks for VK_LSHIFT sees it.
void NoteKeyEvent(UINT vk, bool down) {
  SetDown(static_cast<int>(vk), down);
  switch (vk) {
    case VK_SHIFT: SetDown(VK_LSHIFT, down); break;
    case VK_CONTROL: SetDown(VK_LCONTROL, down); break;
    case VK_MENU: SetDown(VK_LMENU, down); break;
    default: break;
  }
}

// Catches up with the modifiers an event reports when their own key events were not seen here. A
// press learned this way toggles the key like any other; an unchanged key is not touched.
void NoteModifiers(Qt::KeyboardModifiers mods) {
  auto keep = [](int vk, bool down) {
    bool is = g_keys[vk].load(std::memory_order_relaxed) & 0x80;
    if (is != down) SetDown(vk, down);
  };
  keep(VK_SHIFT, mods & Qt::ShiftModifier);
  keep(VK_CONTROL, mods & Qt::ControlModifier);
  keep(VK_MENU, mods & Qt::AltModifier);
}

void NoteButtons(Qt::MouseButtons b) {
  auto keep = [](int vk, bool down) {
    bool is = g_keys[vk].load(std::memory_order_relaxed) & 0x80;
    if (is != down) SetDown(vk, down);
  };
  keep(VK_LBUTTON, b & Qt::LeftButton);
  keep(VK_RBUTTON, b & Qt::RightButton);
  keep(VK_MBUTTON, b & Qt::MiddleButton);
}

// Builds the wParam of a mouse message from the recorded keys, not from Qt, so NoteButtons and
// NoteModifiers must have run first. Left button with Ctrl gives MK_LBUTTON | MK_CONTROL, 0x0009.
UINT KeyFlagsForMouse() {
  UINT f = 0;
  auto down = [](int vk) { return (g_keys[vk].load(std::memory_order_relaxed) & 0x80) != 0; };
  if (down(VK_LBUTTON)) f |= MK_LBUTTON;
  if (down(VK_RBUTTON)) f |= MK_RBUTTON;
  if (down(VK_MBUTTON)) f |= MK_MBUTTON;
  if (down(VK_SHIFT)) f |= MK_SHIFT;
  if (down(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

// Turning test input off does not clear g_testPointer: the tracked position stays in force until
// NoteInputSource runs outside test input.
void BeginTestInput(bool on) {
  g_inTestInput = on;
  if (on) g_testPointer = true;
}

void NoteInputSource() {
  if (!g_inTestInput) g_testPointer = false;
}

void SetCursorPosTracked(QPoint g) {
  g_cursorX = g.x();
  g_cursorY = g.y();
  g_cursorKnown = true;
}

// Does nothing unless a hover is asked for, so it can be called without checking first. A hover
// time of 0 counts as 400 ms.
void ArmHover(WndState* st) {
  if (!(st->trackFlags & TME_HOVER)) return;
  SetTimer(st->hwnd, kHoverTimer, st->hoverTime ? st->hoverTime : 400, &HoverTimerProc);
}

void RaiseOwnedWidgets(WndState* st) {
  // No window manager keeps owned windows above their owner: the z-order list has them above it
  // (TopLevelRaise), so they are raised in its order, bottom first.
  std::vector<HWND> chain{st->hwnd};
  const std::vector<HWND> all = TopLevels();  // top first
  // The walk goes from the window itself up to the top. Owners lie below what they own, so an
  // owner is in the chain before its owned windows are met: with C owned by B and B by A, top
  // first C, B, A, the chain grows A, B, C.
  for (auto it = std::find(all.rbegin(), all.rend(), st->hwnd); it != all.rend(); ++it) {
    WndState* t = LookupUi(*it);
    // Topmost windows are left out here; RaiseTopLevelWidget raises them after the others.
    if (!t || t == st || (t->exStyle & WS_EX_TOPMOST)) continue;
    if (std::find(chain.begin(), chain.end(), t->parent) == chain.end()) continue;
    chain.push_back(t->hwnd);
    if (t->widget && t->widget->isVisible()) t->widget->raise();
  }
}

void RaiseTopLevelWidget(WndState* st) {
  if (!st->widget) return;
  st->widget->raise();
  RaiseOwnedWidgets(st);
  // A topmost window may stay in front of the others, so nothing is raised over it again.
  if (st->exStyle & WS_EX_TOPMOST) return;
  // No window manager keeps the topmost windows above it: they are raised again, bottom first.
  const std::vector<HWND> all = TopLevels();  // top first
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    WndState* t = LookupUi(*it);
    if (t && t != st && (t->exStyle & WS_EX_TOPMOST) && t->widget && t->widget->isVisible())
      t->widget->raise();
  }
}

// Moves activation to a top-level window, or to none when h is null. The old window hears of it
// first, then the new one. The how value goes into WM_ACTIVATE; fromPlatform says the window
// system has activated the window already.
void ActivateTopLevel(HWND h, bool fromPlatform, UINT how) {
  if (h == g_active) return;
  HWND old = g_active;
  // Set before any message goes out: handlers see the new active window, and a nested call for the
  // same window returns at once.
  g_active = h;
  // Going from no active window to one means the whole program becomes active, so every top-level
  // window is told. The list is a copy, and each handle is checked again since a handler may
  // destroy windows.
  if (!old && h) {
    std::vector<HWND> all = TopLevels();
    for (HWND t : all)
      if (LookupUi(t)) SendMessage(t, WM_ACTIVATEAPP, TRUE, 0);
  }
  if (WndState* os = LookupUi(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    // Looked up again after each message, because the handler may have destroyed the window.
    if ((os = LookupUi(old)))
      SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (os->style & WS_MINIMIZE) ? 1 : 0),
                  reinterpret_cast<LPARAM>(h));
    if ((os = LookupUi(old)) && os->widget) os->widget->update();
  }
  if (g_active != h) return;  // changed while the old window deactivated
  if (WndState* st = LookupUi(h)) {
    // The z-order list is changed first, as RaiseTopLevelWidget takes the order of the widgets
    // from it.
    TopLevelRaise(h);
    if (st->widget && HasWindowSystem()) {
      RaiseTopLevelWidget(st);
      // Activation that came from the platform is not asked of it a second time.
      if (!fromPlatform && st->widget->isVisible()) st->widget->activateWindow();
    }
    SendMessage(h, WM_NCACTIVATE, TRUE, 0);
    if ((st = LookupUi(h)))
      SendMessage(h, WM_ACTIVATE, MAKEWPARAM(how, (st->style & WS_MINIMIZE) ? 1 : 0),
                  reinterpret_cast<LPARAM>(old));
    if ((st = LookupUi(h)) && st->widget) st->widget->update();
  } else if (!h) {
    // With no window active none keeps the focus. It is cleared before WM_KILLFOCUS, so GetFocus
    // in the handler already gives null, and before the windows hear that the program is inactive.
    if (g_focus) {
      HWND f = g_focus;
      g_focus = nullptr;
      if (LookupUi(f)) SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    std::vector<HWND> all = TopLevels();
    for (HWND t : all)
      if (LookupUi(t)) SendMessage(t, WM_ACTIVATEAPP, FALSE, 0);
  }
}

// Takes capture, focus and activation away from a window and its children, in that order. The
// window must still be known to LookupUi, since the calls made here look it up to send it its last
// messages.
void ReleaseInputOf(WndState* st) {
  HWND h = st->hwnd;
  if (g_capture && (g_capture == h || IsChild(h, g_capture))) ReleaseCapture();
  if (g_focus && (g_focus == h || IsChild(h, g_focus))) {
    HWND to = nullptr;
    // Focus goes to the nearest visible ancestor that is not being destroyed (SetFocus refuses one
    // that is). A top-level window has no such ancestor, so its focus goes to none.
    for (WndState* p = st->IsChild() ? LookupUi(st->parent) : nullptr; p;
         p = p->IsChild() ? LookupUi(p->parent) : nullptr)
      if (!p->destroying && (p->style & WS_VISIBLE)) {
        to = p->hwnd;
        break;
      }
    SetFocus(to);
  }
  if (!st->IsChild() && g_active == h) {
    HWND next = nullptr;
    // For a window that is not a child, parent is its owner, which is the first choice. Failing
    // that, the highest visible and enabled top-level window is taken; with none left, next stays
    // null and the program becomes inactive.
    WndState* owner = LookupUi(st->parent);
    if (owner && !owner->destroying && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED)) {
      next = owner->hwnd;
    } else {
      for (HWND t : TopLevels()) {
        WndState* ts = LookupUi(t);
        if (t != h && ts && !ts->destroying && (ts->style & WS_VISIBLE) && !(ts->style & WS_DISABLED)) {
          next = t;
          break;
        }
      }
    }
    ActivateTopLevel(next, false, WA_ACTIVE);
  }
}

}  // namespace qelwnd

using namespace qelwnd;

// Returns the window that had the focus before. Null can mean there was none or that the call
// failed; only the refusal of an unknown or dying window sets the last error.
HWND SetFocus(HWND h) {
  QEL_ASSERT_UI("SetFocus");
  WndState* st = nullptr;
  if (h) {
    st = LookupUi(h);
    if (!st || st->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  if (h == g_focus) return g_focus;
  if (h) {
    HWND top = TopOf(h);
    // The top-level window is activated first. Its handlers may destroy h or move the focus
    // themselves, so h is looked up again and the old focus is read only afterwards.
    if (top != g_active) ActivateTopLevel(top, false, WA_ACTIVE);
    if (!(st = LookupUi(h))) return nullptr;
  }
  HWND old = g_focus;
  if (h == old) return old;  // the activation has put it there
  g_focus = h;
  if (old && LookupUi(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  if (g_focus != h) return old;  // moved again by WM_KILLFOCUS
  if (h && (st = LookupUi(h))) {
    if (st->widget) st->widget->setFocus(Qt::OtherFocusReason);
    // Noted before WM_SETFOCUS: if that handler moves the focus on, the nested call writes the
    // later window here and this one does not overwrite it.
    if (WndState* top = LookupUi(TopOf(h))) top->lastFocus = h;
    SendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND GetFocus() { return OnUiThread() ? g_focus : nullptr; }

// A child stands for its top-level window. Null or an unknown handle changes nothing, so this call
// cannot make the program inactive.
HWND SetActiveWindow(HWND h) {
  QEL_ASSERT_UI("SetActiveWindow");
  HWND old = g_active;
  WndState* st = LookupUi(h);
  if (!st) return nullptr;
  ActivateTopLevel(TopOf(h), false, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return OnUiThread() ? g_active : nullptr; }
HWND GetForegroundWindow() { return g_active; }

BOOL SetForegroundWindow(HWND h) {
  WndState* st = LookupUi(h);
  if (!st) return FALSE;
  HWND top = TopOf(h);
  ActivateTopLevel(top, false, WA_ACTIVE);
  return TRUE;
}

HWND SetCapture(HWND h) {
  QEL_ASSERT_UI("SetCapture");
  WndState* st = LookupUi(h);
  if (!st) return nullptr;
  HWND old = g_capture;
  g_capture = h;
  if (st->widget && st->widget->isVisible() && HasWindowSystem()) st->widget->grabMouse();
  // Capturing the same window again sends no WM_CAPTURECHANGED. The old widget lets go of the
  // mouse only when it is a different one, or the grab just made would be undone.
  if (old && old != h) {
    if (WndState* os = LookupUi(old))
      if (os->widget && st->widget != os->widget && HasWindowSystem()) os->widget->releaseMouse();
    SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
  }
  return old;
}

HWND GetCapture() { return OnUiThread() ? g_capture : nullptr; }

BOOL ReleaseCapture() {
  QEL_ASSERT_UI("ReleaseCapture");
  HWND old = g_capture;
  if (!old) return TRUE;
  // Cleared before the message, so a handler that calls ReleaseCapture again returns at once
  // instead of recursing.
  g_capture = nullptr;
  if (WndState* st = LookupUi(old)) {
    if (st->widget && HasWindowSystem()) st->widget->releaseMouse();
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT t) {
  if (!t || t->cbSize < sizeof(TRACKMOUSEEVENT)) return FALSE;
  if (t->dwFlags & TME_QUERY) {
    WndState* st = nullptr;
    // The capture window is asked first, then the one named by the caller. When neither is
    // tracked, st is what the last lookup gave, so dwFlags comes back as 0.
    for (HWND h : {g_capture, t->hwndTrack})
      if ((st = LookupUi(h)) && st->trackFlags) break;
    t->dwFlags = st ? st->trackFlags : 0;
    t->hwndTrack = st ? st->hwnd : nullptr;
    t->dwHoverTime = st ? st->hoverTime : 0;
    return TRUE;
  }
  WndState* st = LookupUi(t->hwndTrack);
  if (!st) return FALSE;
  DWORD what = t->dwFlags & (TME_HOVER | TME_LEAVE);
  if (t->dwFlags & TME_CANCEL) {
    st->trackFlags &= ~what;
    if (what & TME_HOVER) KillTimer(st->hwnd, 0xFFFF7E01);
    return TRUE;
  }
  POINT p;
  GetCursorPos(&p);
  QPoint c = ScreenToClientPt(st, QPoint(p.x, p.y));
  // Being within the client rectangle is not enough: another window may cover that point, so
  // WindowFromPoint must name this window too.
  bool inside = QRect(QPoint(), st->ClientSize()).contains(c) && WindowFromPoint(p) == st->hwnd;
  if (!inside && (what & TME_LEAVE)) {
    PostMessage(st->hwnd, WM_MOUSELEAVE, 0, 0);  // as the platform does for a mouse already out
    what &= ~TME_LEAVE;
  }
  st->trackFlags |= what;
  // A hover is armed even with the pointer outside; HoverTimerProc checks the position when the
  // time is up.
  if (what & TME_HOVER) {
    st->hoverTime = t->dwHoverTime == HOVER_DEFAULT ? 400 : t->dwHoverTime;
    ArmHover(st);
  }
  return TRUE;
}

SHORT GetKeyState(int vk) {
  unsigned char v = g_keys[vk & 0xFF].load(std::memory_order_relaxed);
  // The high bits make the result negative while the key is down: 0x81 gives 0xFF81, or -127, and
  // a key that is up but toggled gives 1.
  return static_cast<SHORT>(((v & 0x80) ? 0xFF80 : 0) | (v & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
  bool down = g_keys[vk & 0xFF].load(std::memory_order_relaxed) & 0x80;
  // Qt is asked only on the UI thread with an application object; elsewhere the recorded state
  // alone answers. Qt's modifiers do not tell left from right, so either side's code is answered
  // by the same modifier.
  if (QGuiApplication::instance() && OnUiThread()) {
    Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    Qt::MouseButtons b = QGuiApplication::mouseButtons();
    switch (vk) {
      case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: down = down || (m & Qt::ShiftModifier); break;
      case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: down = down || (m & Qt::ControlModifier); break;
      case VK_MENU: case VK_LMENU: case VK_RMENU: down = down || (m & Qt::AltModifier); break;
      case VK_LBUTTON: down = down || (b & Qt::LeftButton); break;
      case VK_RBUTTON: down = down || (b & Qt::RightButton); break;
      case VK_MBUTTON: down = down || (b & Qt::MiddleButton); break;
      default: break;
    }
  }
  return static_cast<SHORT>(down ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* out) {
  if (!out) return FALSE;
  for (int i = 0; i < 256; ++i) out[i] = g_keys[i].load(std::memory_order_relaxed);
  return TRUE;
}

BOOL GetCursorPos(LPPOINT p) {
  if (!p) return FALSE;
  const bool ui = OnUiThread() && QGuiApplication::instance();
  // The first call on the UI thread fills the tracked position from the real pointer. Other
  // threads get the last position recorded, 0,0 before there is one.
  if (ui && !g_cursorKnown) SetCursorPosTracked(QCursor::pos());
  if (ui && !UsesTrackedCursor()) {
    QPoint q = QCursor::pos();
    p->x = q.x();
    p->y = q.y();
    return TRUE;
  }
  p->x = g_cursorX;
  p->y = g_cursorY;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Recorded before the real pointer is moved, so the tracked position is right on platforms
  // without one and for calls from other threads.
  SetCursorPosTracked(QPoint(x, y));
  if (OnUiThread() && QGuiApplication::instance()) QCursor::setPos(x, y);
  return TRUE;
}

BOOL ClipCursor(const RECT*) {
  // The platform's window system keeps the pointer free; confinement is not offered.
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

BOOL GetClipCursor(LPRECT r) {
  if (!r) return FALSE;
  // A RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
  // itself; hence left plus width. A screen 1920 wide at 0 gives 1920, not 1919.
  QRect s = ScreenRect();
  *r = RECT{s.left(), s.top(), s.left() + s.width(), s.top() + s.height()};
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

BOOL MessageBeep(UINT) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
  return TRUE;
}

// ---- Keys: Qt key codes and virtual keys.
UINT QelVirtualKeyFromQt(int key, Qt::KeyboardModifiers mods) {
  const bool pad = mods & Qt::KeypadModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  // The keypad flag tells the two sets of digits apart: Key_7 gives VK_NUMPAD7 with it and '7'
  // without.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return pad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab; it is the same physical key.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_AltGr: return VK_RMENU;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Execute: return VK_EXECUTE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Asterisk: return pad ? VK_MULTIPLY : '8';
    case Qt::Key_Plus: return pad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return pad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period: return pad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash: return pad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    // Qt names the character typed, a virtual key names the key: shifted characters go back to the
    // digit key that bears them on a US keyboard, so Shift+1 arrives as Key_Exclam and gives '1'.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    // 0 means no virtual key; HotKeyFilter lets such a press through.
    default: return 0;
  }
}

bool QelIsExtendedKey(UINT vk, Qt::KeyboardModifiers mods) {
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
      // The separate navigation keys are extended, their keypad twins are not. Enter below is the
      // other way round: only the keypad one is extended.
      return !(mods & Qt::KeypadModifier);
    case VK_DIVIDE: case VK_RMENU: case VK_RCONTROL: case VK_NUMLOCK: case VK_SNAPSHOT:
    case VK_LWIN: case VK_RWIN: case VK_APPS:
      return true;
    case VK_RETURN:
      return (mods & Qt::KeypadModifier) != 0;
    default:
      return false;
  }
}
