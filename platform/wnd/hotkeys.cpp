// Hot keys: on an X display each key is grabbed on the root window (XGrabKey through xcb), so it
// reaches the program whichever program has the keyboard; where that cannot be done (no X
// display, a key another client holds, a key the keyboard map lacks) an application-wide key
// filter takes the key from the focused window. Either way WM_HOTKEY is posted to the
// registering window.
#include "platform/wnd/hotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>

#include <vector>

#if QEL_HAS_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#endif

#include "platform/wnd/inputmap.h"
#include "platform/wnd/winapi.h"

#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif

namespace {

struct HotKey {
  HWND hwnd;
  int id;
  UINT mods;   // MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN
  UINT vk;
  bool noRepeat;
  unsigned keycode = 0;   // grabbed on the X root window (0: the application filter takes it)
};

std::vector<HotKey>& Keys() {
  static std::vector<HotKey> keys;
  return keys;
}

// WM_HOTKEY to the registering window (a repeat only when the key does not refuse repeats).
void Fire(const HotKey& k, bool repeat);

UINT ModsOf(Qt::KeyboardModifiers m) {
  UINT mods = 0;
  if (m & Qt::AltModifier) mods |= MOD_ALT;
  if (m & Qt::ControlModifier) mods |= MOD_CONTROL;
  if (m & Qt::ShiftModifier) mods |= MOD_SHIFT;
  if (m & Qt::MetaModifier) mods |= MOD_WIN;
  return mods;
}

class HotKeyFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    const UINT vk = QelVirtualKeyFromQt(ke->key(), ke->modifiers());
    if (!vk) return false;
    const UINT mods = ModsOf(ke->modifiers());
    for (const HotKey& k : Keys()) {
      if (k.vk != vk || k.mods != mods) continue;
      Fire(k, ke->isAutoRepeat());
      return true;
    }
    return false;
  }
};

#if QEL_HAS_XCB
// The X keyboard: the connection of the xcb platform, the root window, and the key grabs.
constexpr uint16_t kXShift = 1, kXLock = 2, kXControl = 4, kXMod1 = 8, kXMod2 = 16, kXMod4 = 64;
constexpr uint16_t kXMods = kXShift | kXControl | kXMod1 | kXMod4;

xcb_connection_t* XConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !qGuiApp) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t XRoot(xcb_connection_t* c) {
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  return screen ? screen->root : 0;
}

uint16_t XModsOf(UINT mods) {
  return static_cast<uint16_t>(((mods & MOD_SHIFT) ? kXShift : 0) | ((mods & MOD_CONTROL) ? kXControl : 0) |
                               ((mods & MOD_ALT) ? kXMod1 : 0) | ((mods & MOD_WIN) ? kXMod4 : 0));
}

// The keysym of a virtual key (the keys a hot key is made of), 0 for one not mapped here.
uint32_t KeysymOf(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
  if (vk >= '0' && vk <= '9') return vk;
  if (vk >= VK_F1 && vk <= VK_F24) return 0xFFBE + (vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return 0xFFB0 + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return 0x20;
    case VK_ESCAPE: return 0xFF1B;
    case VK_TAB: return 0xFF09;
    case VK_RETURN: return 0xFF0D;
    case VK_HOME: return 0xFF50;
    case VK_LEFT: return 0xFF51;
    case VK_UP: return 0xFF52;
    case VK_RIGHT: return 0xFF53;
    case VK_DOWN: return 0xFF54;
    case VK_PRIOR: return 0xFF55;
    case VK_NEXT: return 0xFF56;
    case VK_END: return 0xFF57;
    case VK_INSERT: return 0xFF63;
    case VK_DELETE: return 0xFFFF;
    default: return 0;
  }
}

// The first keycode whose map holds the keysym, 0 when none does.
unsigned KeycodeOf(xcb_connection_t* c, uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, static_cast<xcb_keycode_t>(first), static_cast<uint8_t>(count)), nullptr);
  if (!map) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
  const int per = map->keysyms_per_keycode;
  unsigned found = 0;
  for (int k = 0; k < count && !found; ++k)
    for (int j = 0; j < per; ++j)
      if (syms[k * per + j] == keysym) {
        found = static_cast<unsigned>(first + k);
        break;
      }
  std::free(map);
  return found;
}

// The grabs of one key with its modifiers, with and without Num Lock and Caps Lock; false (no
// grab left) when the server refuses one (another client holds the key).
bool GrabKey(xcb_connection_t* c, unsigned keycode, uint16_t mods, bool grab) {
  const xcb_window_t root = XRoot(c);
  if (!root) return false;
  bool ok = true;
  for (uint16_t extra : {uint16_t(0), kXMod2, kXLock, uint16_t(kXMod2 | kXLock)}) {
    const auto key = static_cast<xcb_keycode_t>(keycode);
    const auto m = static_cast<uint16_t>(mods | extra);
    xcb_void_cookie_t cookie = grab ? xcb_grab_key_checked(c, 1, root, m, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)
                                    : xcb_ungrab_key_checked(c, key, root, m);
    if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
      std::free(e);
      ok = false;
    }
  }
  if (grab && !ok) GrabKey(c, keycode, mods, false);
  xcb_flush(c);
  return ok;
}

// The grabbed keys arrive as presses on the root window.
class XHotKeyFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7F) != XCB_KEY_PRESS) return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(ev);
    if (press->event != press->root) return false;
    const uint16_t mods = press->state & kXMods;
    for (const HotKey& k : Keys())
      if (k.keycode && k.keycode == press->detail && XModsOf(k.mods) == mods) {
        // A key held down repeats as press after press with no release between (detectable
        // auto-repeat is not asked for): a repeat is a press while the key is down already.
        Fire(k, m_down == press->detail);
        m_down = press->detail;
        return true;
      }
    return false;
  }
  unsigned m_down = 0;
};

class XReleaseFilter : public QAbstractNativeEventFilter {
 public:
  explicit XReleaseFilter(XHotKeyFilter* press) : m_press(press) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7F) != XCB_KEY_RELEASE) return false;
    auto* rel = reinterpret_cast<xcb_key_release_event_t*>(ev);
    if (rel->event == rel->root && rel->detail == m_press->m_down) m_press->m_down = 0;
    return false;
  }
  XHotKeyFilter* m_press;
};

void EnsureXFilter() {
  static XHotKeyFilter* filter = nullptr;
  if (filter || !QCoreApplication::instance()) return;
  filter = new XHotKeyFilter;
  QCoreApplication::instance()->installNativeEventFilter(filter);
  QCoreApplication::instance()->installNativeEventFilter(new XReleaseFilter(filter));
}

// The key grabbed on the root window: its keycode, 0 when it cannot be.
unsigned GrabSystemWide(UINT mods, UINT vk) {
  xcb_connection_t* c = XConnection();
  const uint32_t sym = c ? KeysymOf(vk) : 0;
  const unsigned keycode = sym ? KeycodeOf(c, sym) : 0;
  if (!keycode || !GrabKey(c, keycode, XModsOf(mods), true)) return 0;
  EnsureXFilter();
  return keycode;
}

void ReleaseSystemWide(const HotKey& k) {
  if (!k.keycode) return;
  if (xcb_connection_t* c = XConnection()) GrabKey(c, k.keycode, XModsOf(k.mods), false);
}
#else
unsigned GrabSystemWide(UINT, UINT) { return 0; }
void ReleaseSystemWide(const HotKey&) {}
#endif

void Fire(const HotKey& k, bool repeat) {
  if (repeat && k.noRepeat) return;
  if (IsWindow(k.hwnd)) PostMessage(k.hwnd, WM_HOTKEY, static_cast<WPARAM>(k.id), MAKELPARAM(k.mods, k.vk));
}

void EnsureFilter() {
  static HotKeyFilter* filter = nullptr;
  if (filter || !QCoreApplication::instance()) return;
  filter = new HotKeyFilter;
  filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace

BOOL RegisterHotKey(HWND hWnd, int id, UINT fsModifiers, UINT vk) {
  if (!hWnd || !vk || !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const UINT mods = fsModifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
  // The keys of windows that are gone are free again.
  std::erase_if(Keys(), [](const HotKey& k) {
    if (IsWindow(k.hwnd)) return false;
    ReleaseSystemWide(k);
    return true;
  });
  for (const HotKey& k : Keys())
    if ((k.vk == vk && k.mods == mods) || (k.hwnd == hWnd && k.id == id)) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  EnsureFilter();
  Keys().push_back(HotKey{hWnd, id, mods, vk, (fsModifiers & MOD_NOREPEAT) != 0, GrabSystemWide(mods, vk)});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hWnd, int id) {
  auto& keys = Keys();
  for (auto it = keys.begin(); it != keys.end(); ++it)
    if (it->hwnd == hWnd && it->id == id) {
      ReleaseSystemWide(*it);
      keys.erase(it);
      return TRUE;
    }
  SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
  return FALSE;
}

BOOL QelHotKeysSystemWide(HWND hWnd, int id) {
  for (const HotKey& k : Keys())
    if (k.hwnd == hWnd && k.id == id) return k.keycode ? TRUE : FALSE;
  return FALSE;
}
