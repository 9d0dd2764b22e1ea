// Menu and accelerator resources: the menu template (RT_MENU) and accelerator table
// (RT_ACCELERATOR) formats of the resource library, LoadMenu, LoadAccelerators and the tables.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/ctl/menuimpl.h"
#include "platform/sys/resource.h"

namespace qelmenu {
namespace {

// Reads the items of one level of a menu template: WORD flags, WORD id unless MF_POPUP, the text
// (code page 950, zero-terminated); MF_POPUP items are followed by their own level; MF_END marks
// the last item of a level. Returns false on a template that runs past its end.
struct TemplateReader {
  const unsigned char* p;
  const unsigned char* end;
  bool Word(WORD* out) {
    if (end - p < 2) return false;
    *out = static_cast<WORD>(p[0] | (p[1] << 8));
    p += 2;
    return true;
  }
  bool Text(std::string* out) {
    const unsigned char* z = static_cast<const unsigned char*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    if (!z) return false;
    out->assign(reinterpret_cast<const char*>(p), static_cast<size_t>(z - p));
    p = z + 1;
    return true;
  }
  bool Level(HMENU menu, int depth) {
    if (depth > 16) return false;
    for (;;) {
      WORD flags = 0, id = 0;
      std::string text;
      if (!Word(&flags)) return false;
      bool popup = (flags & MF_POPUP) != 0;
      if (!popup && !Word(&id)) return false;
      if (!Text(&text)) return false;
      UINT itemFlags = flags & ~(MF_END | MF_POPUP);
      if (popup) {
        HMENU sub = CreatePopupMenu();
        if (!Level(sub, depth + 1)) {
          DestroyMenu(sub);
          return false;
        }
        AppendMenuA(menu, itemFlags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
      } else if (flags & MF_SEPARATOR || (id == 0 && text.empty())) {
        AppendMenuA(menu, MF_SEPARATOR | (itemFlags & (MF_MENUBREAK | MF_MENUBARBREAK)), 0, nullptr);
      } else {
        AppendMenuA(menu, itemFlags, id, text.c_str());
      }
      if (flags & MF_END) return true;
    }
  }
};

HMENU ParseTemplate(const void* data, size_t size) {
  TemplateReader r{static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size};
  WORD version = 0, offset = 0;
  if (!r.Word(&version) || !r.Word(&offset) || version != 0) return nullptr;
  if (static_cast<size_t>(r.end - r.p) < offset) return nullptr;
  r.p += offset;
  HMENU menu = CreateMenu();
  if (r.p == r.end) return menu;  // an empty menu
  if (!r.Level(menu, 0)) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

std::unordered_map<uintptr_t, AccelTable*>& Accels() {
  static std::unordered_map<uintptr_t, AccelTable*> map;
  return map;
}
uintptr_t g_accelSerial = 0;

HACCEL RegisterAccel(AccelTable* t) {
  uintptr_t h = 0x3B000000u + (++g_accelSerial << 2);
  Accels()[h] = t;
  return reinterpret_cast<HACCEL>(h);
}

}  // namespace

AccelTable* FindAccel(HACCEL h) {
  auto it = Accels().find(reinterpret_cast<uintptr_t>(h));
  return it == Accels().end() ? nullptr : it->second;
}

}  // namespace qelmenu

using namespace qelmenu;

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  HRSRC r = FindResourceA(instance, name, RT_MENU);
  if (!r) return nullptr;
  HGLOBAL g = LoadResource(instance, r);
  const void* data = LockResource(g);
  if (!data) return nullptr;
  return ParseTemplate(data, SizeofResource(instance, r));
}

HMENU LoadMenuIndirectA(const void* tmpl) {
  if (!tmpl) return nullptr;
  // The template carries no size: read it as far as its end marks go.
  return ParseTemplate(tmpl, static_cast<size_t>(1) << 20);
}

// Accelerator resources: 8-byte entries (WORD flags, WORD key, WORD command, WORD padding), the
// last with 0x80 in its flags.
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  HRSRC r = FindResourceA(instance, name, RT_ACCELERATOR);
  if (!r) return nullptr;
  const auto* p = static_cast<const unsigned char*>(LockResource(LoadResource(instance, r)));
  DWORD size = SizeofResource(instance, r);
  if (!p) return nullptr;
  auto* t = new AccelTable;
  for (DWORD off = 0; off + 8 <= size; off += 8) {
    WORD flags = static_cast<WORD>(p[off] | (p[off + 1] << 8));
    ACCEL a;
    a.fVirt = static_cast<BYTE>(flags & 0x7F);
    a.key = static_cast<WORD>(p[off + 2] | (p[off + 3] << 8));
    a.cmd = static_cast<WORD>(p[off + 4] | (p[off + 5] << 8));
    t->entries.push_back(a);
    if (flags & 0x80) break;
  }
  return RegisterAccel(t);
}

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
  if (!entries || count <= 0) return nullptr;
  auto* t = new AccelTable;
  t->entries.assign(entries, entries + count);
  for (ACCEL& a : t->entries) a.fVirt &= 0x7F;
  return RegisterAccel(t);
}

BOOL DestroyAcceleratorTable(HACCEL h) {
  auto it = Accels().find(reinterpret_cast<uintptr_t>(h));
  if (it == Accels().end()) return FALSE;
  delete it->second;
  Accels().erase(it);
  return TRUE;
}

int CopyAcceleratorTableA(HACCEL h, LPACCEL out, int count) {
  AccelTable* t = FindAccel(h);
  if (!t) return 0;
  int n = static_cast<int>(t->entries.size());
  if (!out) return n;
  int k = std::min(n, count);
  for (int i = 0; i < k; ++i) out[i] = t->entries[static_cast<size_t>(i)];
  return k;
}

int TranslateAcceleratorA(HWND hWnd, HACCEL table, LPMSG msg) {
  AccelTable* t = FindAccel(table);
  if (!t || !msg || !::IsWindow(hWnd)) return 0;
  const UINT m = msg->message;
  const bool keyDown = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  const bool chr = m == WM_CHAR || m == WM_SYSCHAR;
  if (!keyDown && !chr) return 0;
  BYTE mods = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) mods |= FSHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) mods |= FCONTROL;
  if (GetKeyState(VK_MENU) & 0x8000) mods |= FALT;
  for (const ACCEL& a : t->entries) {
    bool match = false;
    if (a.fVirt & FVIRTKEY) {
      match = keyDown && a.key == static_cast<WORD>(msg->wParam) &&
              (a.fVirt & (FSHIFT | FCONTROL | FALT)) == mods;
    } else {
      match = chr && a.key == static_cast<WORD>(msg->wParam & 0xFF) &&
              ((a.fVirt & FALT) != 0) == ((mods & FALT) != 0);
    }
    if (!match) continue;
    // A command whose item in the window's menu is disabled is eaten, not sent.
    HMENU menu = GetMenu(hWnd);
    if (menu) {
      UINT st = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
      if (st != static_cast<UINT>(-1) && (st & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    if (GetCapture()) ReleaseCapture();
    SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
