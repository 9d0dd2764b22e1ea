// Hot keys as an application-wide key filter: a key press whose virtual key and modifiers match a
// registered hot key is taken from the focused window and posted to the registering window.
#include "platform/wnd/hotkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>

#include <vector>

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
};

std::vector<HotKey>& Keys() {
  static std::vector<HotKey> keys;
  return keys;
}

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
      if (ke->isAutoRepeat() && k.noRepeat) return true;
      if (IsWindow(k.hwnd)) PostMessage(k.hwnd, WM_HOTKEY, static_cast<WPARAM>(k.id), MAKELPARAM(mods, vk));
      return true;
    }
    return false;
  }
};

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
  std::erase_if(Keys(), [](const HotKey& k) { return !IsWindow(k.hwnd); });
  for (const HotKey& k : Keys())
    if ((k.vk == vk && k.mods == mods) || (k.hwnd == hWnd && k.id == id)) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  EnsureFilter();
  Keys().push_back(HotKey{hWnd, id, mods, vk, (fsModifiers & MOD_NOREPEAT) != 0});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hWnd, int id) {
  auto& keys = Keys();
  for (auto it = keys.begin(); it != keys.end(); ++it)
    if (it->hwnd == hWnd && it->id == id) {
      keys.erase(it);
      return TRUE;
    }
  SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
  return FALSE;
}

BOOL QelHotKeysSystemWide() { return FALSE; }
