// The hot-key control ("msctls_hotkey32"): an edit-like box that takes the key pressed with its
// modifiers, shows it ("Ctrl + Shift + A"), applies the invalid-combination rules and tells the
// parent EN_CHANGE; and CHotKeyCtrl.
#include <algorithm>
#include <cstdio>

#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlfactory.h"

namespace qelcmn {
namespace {

// Keeps one control window's state, which HotKeyProc fetches for each message. A key press is
// checked against the rules, stored in vk and mods, then repainted and reported through Changed;
// Text turns the same fields into the string that is painted. CHotKeyCtrl holds no key of its own:
// it sends HKM_* messages and unpacks the answers. A vk of 0 means that no key is set.
struct HotKey {
  WORD vk = 0;
  WORD mods = 0;
  WORD invalid = 0;        // HKCOMB_* combinations not taken as typed
  WORD defaultMods = 0;    // modifiers given to them instead
  WORD held = 0;           // modifiers held while no key is down
  bool composing = false;
};

// GetKeyState gives the state as of the message being handled, so a quick press and release still
// yields the modifiers that went with the key.
WORD HeldModifiers() {
  WORD m = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) m |= HOTKEYF_SHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) m |= HOTKEYF_CONTROL;
  if (GetKeyState(VK_MENU) & 0x8000) m |= HOTKEYF_ALT;
  return m;
}

// Gives one HKCOMB_* bit, to be tested with & against the invalid mask. Shift with Ctrl gives
// HKCOMB_SC, not HKCOMB_S | HKCOMB_C: each combination is ruled on by itself. HOTKEYF_EXT is
// masked off first.
WORD Combination(WORD mods) {
  switch (mods & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT)) {
    case 0: return HKCOMB_NONE;
    case HOTKEYF_SHIFT: return HKCOMB_S;
    case HOTKEYF_CONTROL: return HKCOMB_C;
    case HOTKEYF_ALT: return HKCOMB_A;
    case HOTKEYF_SHIFT | HOTKEYF_CONTROL: return HKCOMB_SC;
    case HOTKEYF_SHIFT | HOTKEYF_ALT: return HKCOMB_SA;
    case HOTKEYF_CONTROL | HOTKEYF_ALT: return HKCOMB_CA;
    default: return HKCOMB_SCA;
  }
}

bool IsModifierKey(UINT vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_LSHIFT || vk == VK_RSHIFT ||
         vk == VK_LCONTROL || vk == VK_RCONTROL || vk == VK_LMENU || vk == VK_RMENU;
}

std::string Text(const HotKey* s) {
  // Held modifiers show only while no key is set: with Ctrl down and vk 0 the text is "Ctrl + ";
  // once A is stored it stays "Ctrl + A", whatever is held afterwards.
  WORD mods = s->vk ? s->mods : s->held;
  if (!s->vk && !mods) return Big5Of(u8"無");
  std::string t;
  if (mods & HOTKEYF_CONTROL) t += "Ctrl + ";
  if (mods & HOTKEYF_SHIFT) t += "Shift + ";
  if (mods & HOTKEYF_ALT) t += "Alt + ";
  if (s->vk) t += CHotKeyCtrl::GetKeyName(s->vk, (s->mods & HOTKEYF_EXT) != 0).GetString();
  return t;
}

// For changes made at the keyboard; HKM_SETHOTKEY repaints without it, so a key set by the program
// sends no EN_CHANGE.
void Changed(HWND h) {
  InvalidateRect(h, nullptr, TRUE);
  qelctl::Notify(h, EN_CHANGE);
}

LRESULT HotKeyProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  HotKey* s = qelctl::EnterControlProc<HotKey>(h, msg, w, l, &answer);
  if (!s) return answer;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      CDC* dc = CDC::FromHandle(hdc);
      RECT cl = qelctl::ClientRect(h);
      HBRUSH br = qelctl::CtlColor(h, hdc, WM_CTLCOLOREDIT);
      qelctl::PaintBackground(h, dc, br, cl);
      HGDIOBJ old = SelectObject(hdc, qelctl::FontOf(h));
      dc->SetBkMode(TRANSPARENT);
      if (!qelctl::Enabled(h)) dc->SetTextColor(qelctl::Sys(COLOR_GRAYTEXT));
      std::string t = Text(s);
      RECT tr{cl.left + 2, cl.top, cl.right - 2, cl.bottom};
      dc->DrawText(t.c_str(), static_cast<int>(t.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
      SelectObject(hdc, old);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      if (GetFocus() != h) SetFocus(h);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Key-ups go to the window with the focus, so a modifier released elsewhere would otherwise
      // stay shown here.
      s->held = 0;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    // Alt combinations and F10 arrive as WM_SYSKEYDOWN. Returning 0 keeps them from DefWindowProc,
    // so Alt+F4 is stored as a key instead of closing the window.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      UINT vk = static_cast<UINT>(w);
      WORD mods = HeldModifiers();
      if (IsModifierKey(vk)) {
        s->held = mods;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
      }
      // Backspace, Delete and Space alone clear the key; Tab, Enter and Escape stay the dialog's.
      if (!mods && (vk == VK_BACK || vk == VK_DELETE || vk == VK_SPACE)) {
        s->vk = 0;
        s->mods = 0;
        s->held = 0;
        Changed(h);
        return 0;
      }
      if (vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) return DefWindowProc(h, msg, w, l);
      // The default modifiers are added to the typed ones, not put in their place. With invalid =
      // HKCOMB_NONE | HKCOMB_S and defaults Ctrl and Alt, A alone becomes Ctrl + Alt + A, and
      // Shift + A becomes Ctrl + Shift + Alt + A.
      if (Combination(mods) & s->invalid) mods |= s->defaultMods;
      // Bit 24 of lParam marks an extended key; it tells the Home key from Home on the numeric
      // pad, which share VK_HOME.
      if (l & (1 << 24)) mods |= HOTKEYF_EXT;
      s->vk = static_cast<WORD>(vk);
      s->mods = mods;
      s->held = 0;
      Changed(h);
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (IsModifierKey(static_cast<UINT>(w))) {
        // Read afresh, not cleared: letting Shift go with Ctrl still down leaves "Ctrl + ".
        s->held = HeldModifiers();
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
      return 0;
    case WM_SETFONT:
      DefWindowProc(h, msg, w, l);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case HKM_SETHOTKEY:
      // Taken as given, without applying the rules.
      s->vk = LOBYTE(LOWORD(w));
      s->mods = HIBYTE(LOWORD(w));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case HKM_GETHOTKEY:
      return MAKEWORD(s->vk, s->mods);
    case HKM_SETRULES:
      // Counts from the next key press on; a key already stored is not checked again.
      s->invalid = static_cast<WORD>(w);
      s->defaultMods = LOWORD(l);
      return 0;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

void RegisterHotKeyClass() {
  qelctl::RegisterControlClass(HOTKEY_CLASSA, &HotKeyProc, 0, LoadCursor(nullptr, IDC_IBEAM));
}

}  // namespace qelcmn

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CHotKeyCtrl, CQelControl)

CHotKeyCtrl::CHotKeyCtrl() { qelcmn::EnsureCommonClasses(); }

BOOL CHotKeyCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  qelcmn::EnsureCommonClasses();
  return CWnd::Create(HOTKEY_CLASSA, nullptr, style, rc, parent, id);
}

// The key is in the low byte, the HOTKEYF_* flags in the next: Ctrl + A is 0x0241.
DWORD CHotKeyCtrl::GetHotKey() const { return static_cast<DWORD>(::SendMessage(m_hWnd, HKM_GETHOTKEY, 0, 0)); }
void CHotKeyCtrl::GetHotKey(WORD& vk, WORD& mods) const {
  DWORD k = GetHotKey();
  vk = LOBYTE(k);
  mods = HIBYTE(k);
}
void CHotKeyCtrl::SetHotKey(WORD vk, WORD mods) { ::SendMessage(m_hWnd, HKM_SETHOTKEY, MAKEWORD(vk, mods), 0); }
void CHotKeyCtrl::SetRules(WORD invalid, WORD mods) { ::SendMessage(m_hWnd, HKM_SETRULES, invalid, MAKELPARAM(mods, 0)); }

// Names the stored key alone, in the order Text uses; with no key set it is empty and leaves out
// held modifiers.
CString CHotKeyCtrl::GetHotKeyName() const {
  WORD vk = 0, mods = 0;
  GetHotKey(vk, mods);
  CString t;
  if (!vk) return t;
  if (mods & HOTKEYF_CONTROL) t += "Ctrl + ";
  if (mods & HOTKEYF_SHIFT) t += "Shift + ";
  if (mods & HOTKEYF_ALT) t += "Alt + ";
  t += GetKeyName(vk, (mods & HOTKEYF_EXT) != 0);
  return t;
}

// The keys' names as the platform's keyboard layer gives them (the US layout).
CString CHotKeyCtrl::GetKeyName(UINT vk, BOOL extended) {
  struct Name {
    UINT vk;
    const char* plain;
    const char* ext;
  };
  // A null ext falls back to plain. VK_PRIOR is "Num 9" without the extended flag and "Page Up"
  // with it. A key found neither here nor in the ranges below gets an empty name.
  static const Name kNames[] = {
      {VK_BACK, "Backspace", nullptr}, {VK_TAB, "Tab", nullptr}, {VK_RETURN, "Enter", "Num Enter"},
      {VK_PAUSE, "Pause", nullptr}, {VK_CAPITAL, "Caps Lock", nullptr}, {VK_ESCAPE, "Esc", nullptr},
      {VK_SPACE, "Space", nullptr}, {VK_PRIOR, "Num 9", "Page Up"}, {VK_NEXT, "Num 3", "Page Down"},
      {VK_END, "Num 1", "End"}, {VK_HOME, "Num 7", "Home"}, {VK_LEFT, "Num 4", "Left"},
      {VK_UP, "Num 8", "Up"}, {VK_RIGHT, "Num 6", "Right"}, {VK_DOWN, "Num 2", "Down"},
      {VK_SNAPSHOT, "Prnt Scrn", nullptr}, {VK_INSERT, "Num 0", "Insert"}, {VK_DELETE, "Num Del", "Delete"},
      {VK_MULTIPLY, "Num *", nullptr}, {VK_ADD, "Num +", nullptr}, {VK_SUBTRACT, "Num -", nullptr},
      {VK_DECIMAL, "Num Del", nullptr}, {VK_DIVIDE, "Num /", "Num /"}, {VK_NUMLOCK, "Num Lock", nullptr},
      {VK_SCROLL, "Scroll Lock", nullptr}, {VK_OEM_1, ";", nullptr}, {VK_OEM_PLUS, "=", nullptr},
      {VK_OEM_COMMA, ",", nullptr}, {VK_OEM_MINUS, "-", nullptr}, {VK_OEM_PERIOD, ".", nullptr},
      {VK_OEM_2, "/", nullptr}, {VK_OEM_3, "`", nullptr}, {VK_OEM_4, "[", nullptr},
      {VK_OEM_5, "\\", nullptr}, {VK_OEM_6, "]", nullptr}, {VK_OEM_7, "'", nullptr}};
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return CString(static_cast<char>(vk));
  if (vk >= VK_F1 && vk <= VK_F24) {
    char buf[8];
    // VK_F1 is 0x70, so VK_F5, 0x74, gives 0x74 - 0x70 + 1 = 5.
    std::snprintf(buf, sizeof buf, "F%u", vk - VK_F1 + 1);
    return CString(buf);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "Num %u", vk - VK_NUMPAD0);
    return CString(buf);
  }
  for (const Name& n : kNames)
    if (n.vk == vk) return CString(extended && n.ext ? n.ext : n.plain);
  return CString();
}

static QelControlRegistrar s_hotKeyReg(HOTKEY_CLASSA, []() -> CWnd* { return new CHotKeyCtrl; });
