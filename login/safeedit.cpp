// The secure edit's window: messages, keys, painting, mouse and clipboard; the registry of
// protected edits; the account combo box with a secure edit part.
#include "login/safeedit.h"

#include <cstring>

#include "app/embui.h"
#include "app/util/tradstr.h"
#include "login/loginfiles.h"
#include "platform/ctl/ctlconst.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/shell.h"
#include "platform/gdi/dc.h"
#include "platform/sys/thread.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/windc.h"
#include "platform/sys/cstring.h"

#ifndef WM_INPUTLANGCHANGE
#define WM_INPUTLANGCHANGE 0x0051
#endif

CSafeEditHook g_SafeEditHook;

namespace {

const char kClassName[] = "SafeEdit";
constexpr UINT kCmdCopy = 57634, kCmdCut = 57635, kCmdPaste = 57637, kCmdDelete = 57632,
               kCmdDeleteAll = 57633, kCmdSelectAll = 57642;
constexpr DWORD kChineseLayout = 0x08040804;

LRESULT CALLBACK SafeEditClassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return ::DefWindowProc(h, m, w, l);
}

void RegisterSafeEditClass() {
  static bool done = false;
  if (done) return;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_PARENTDC;
  wc.lpfnWndProc = SafeEditClassProc;
  wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
  wc.lpszClassName = kClassName;
  done = AfxRegisterClass(&wc) != FALSE;
}

// Keys the dialog keeps: it moves the focus, presses its default button or closes.
bool DialogKey(UINT vk) {
  return vk == VK_TAB || vk == VK_RETURN || vk == VK_CAPITAL || vk == VK_ESCAPE ||
         (vk >= VK_F1 && vk <= VK_F12) || vk == VK_NUMLOCK || vk == VK_SCROLL;
}

struct Punct {
  UINT vk;
  char plain, shifted;
};
const Punct kPunct[] = {{192, '`', '~'}, {189, '-', '_'}, {187, '=', '+'},  {219, '[', '{'},
                        {221, ']', '}'}, {220, '\\', '|'}, {186, ';', ':'}, {222, '\'', '"'},
                        {188, ',', '<'}, {190, '.', '>'}, {191, '/', '?'}};
const char kShiftedDigits[] = ")!@#$%^&*(";

std::string ClipboardText(HWND owner) {
  std::string text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      text = ToSimpStr(p);   // the clipboard's text is in the display code page
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return text;
}

void PutClipboard(HWND owner, const std::string& gb) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  std::string shown = ToTradStr(gb.c_str());
  if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, shown.size() + 1)) {
    char* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, shown.c_str(), shown.size() + 1);
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
  }
  CloseClipboard();
}

}  // namespace

// ---- The registry of protected edits and the keyboard hooks.

BOOL CSafeEditHook::Register(HWND hWnd, ISafeKeySink* sink) {
  if (!hWnd || !sink || m_sinks.count(hWnd)) return FALSE;
  m_sinks[hWnd] = sink;
  if (m_sinks.size() == 1) {
    InstallHooks();
    m_timer = SetTimer(nullptr, 0, 1000, &CSafeEditHook::OnTimer);
  }
  return TRUE;
}

BOOL CSafeEditHook::Unregister(HWND hWnd) {
  if (!m_sinks.erase(hWnd)) return FALSE;
  if (m_sinks.empty()) {
    if (m_timer) KillTimer(nullptr, m_timer);
    m_timer = 0;
    RemoveHooks();
  }
  return TRUE;
}

// In this order, so that each is first in its chain; a hook that cannot be installed stays null.
void CSafeEditHook::InstallHooks() {
  DWORD thread = GetCurrentThreadId();
  m_hooks[kCallHook] = SetWindowsHookEx(WH_CALLWNDPROC, &CallProc, nullptr, thread);
  m_hooks[kReturnHook] = SetWindowsHookEx(WH_CALLWNDPROCRET, &ReturnProc, nullptr, thread);
  m_hooks[kKeyboardHook] = SetWindowsHookEx(WH_KEYBOARD, &KeyboardProc, nullptr, thread);
  m_hooks[kLowLevelHook] = SetWindowsHookEx(WH_KEYBOARD_LL, &LowLevelProc, nullptr, 0);
  m_hooks[kDebugHook] = SetWindowsHookEx(WH_DEBUG, &DebugProc, nullptr, thread);
}

void CSafeEditHook::RemoveHooks() {
  for (HHOOK& h : m_hooks) {
    if (h) UnhookWindowsHookEx(h);
    h = nullptr;
  }
}

void CALLBACK CSafeEditHook::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  CSafeEditHook& self = g_SafeEditHook;
  if (self.m_sinks.empty()) return;
  self.RemoveHooks();
  self.InstallHooks();
}

ISafeKeySink* CSafeEditHook::FocusSink(HWND* focus) const {
  HWND f = GetFocus();
  auto it = f ? m_sinks.find(f) : m_sinks.end();
  if (it == m_sinks.end()) return nullptr;
  if (focus) *focus = f;
  return it->second;
}

LRESULT CSafeEditHook::TakeKey(HWND focus, ISafeKeySink* sink, const SafeKeyEvent& e) {
  sink->OnKeyEvent(e);
  if (DialogKey(e.vk) && ::IsWindow(focus)) {
    LPARAM l = 1 | ((LPARAM)e.scan << 16) | (e.extended ? (1 << 24) : 0);
    if (e.keyUp) l |= (LPARAM)(3u << 30);
    ::PostMessage(focus, e.keyUp ? WM_KEYUP : WM_KEYDOWN, e.vk, l);
  }
  return 1;
}

namespace {

// Keys the hooks leave to their normal way.
bool PassedKey(UINT vk) {
  switch (vk) {
    case VK_MENU: case VK_LMENU: case VK_RMENU:
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL:
    case VK_NUMLOCK: case VK_CAPITAL: case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

void KeyStates(SafeKeyEvent* e) {
  e->ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  e->shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  e->numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
  e->capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
  e->scrollLock = (GetKeyState(VK_SCROLL) & 1) != 0;
}

bool IsKeyMessage(UINT m) { return m >= 0x100 && m <= 0x108; }

}  // namespace

// Keyboard messages sent to a protected edit by this thread go no further along the chain.
LRESULT CSafeEditHook::SentMessageHook(HookKind kind, int code, WPARAM wParam, LPARAM lParam,
                                       HWND hwnd, UINT message) {
  CSafeEditHook& self = g_SafeEditHook;
  if (code == HC_ACTION && wParam && IsKeyMessage(message) && self.IsRegistered(hwnd)) return 0;
  return CallNextHookEx(self.m_hooks[kind], code, wParam, lParam);
}

LRESULT CALLBACK CSafeEditHook::CallProc(int code, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* c = reinterpret_cast<const CWPSTRUCT*>(lParam);
  return SentMessageHook(kCallHook, code, wParam, lParam, c ? c->hwnd : nullptr, c ? c->message : 0);
}

LRESULT CALLBACK CSafeEditHook::ReturnProc(int code, WPARAM wParam, LPARAM lParam) {
  const CWPRETSTRUCT* c = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  return SentMessageHook(kReturnHook, code, wParam, lParam, c ? c->hwnd : nullptr,
                         c ? c->message : 0);
}

// The program's keys while the focus is on a protected edit: all but Alt, Ctrl and the lock keys
// are taken away and given to the edit.
LRESULT CALLBACK CSafeEditHook::LowLevelProc(int code, WPARAM wParam, LPARAM lParam) {
  CSafeEditHook& self = g_SafeEditHook;
  const KBDLLHOOKSTRUCT* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  HWND focus = nullptr;
  ISafeKeySink* sink = nullptr;
  if (code == HC_ACTION && k && GetForegroundWindow() && (sink = self.FocusSink(&focus)) &&
      !PassedKey(k->vkCode)) {
    SafeKeyEvent e;
    e.vk = k->vkCode;
    e.scan = (BYTE)k->scanCode;
    e.extended = (k->flags & LLKHF_EXTENDED) != 0;
    e.alt = (k->flags & LLKHF_ALTDOWN) != 0;
    KeyStates(&e);
    e.keyUp = (k->flags & LLKHF_UP) != 0;
    e.keyDown = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
    e.byHook = true;
    return self.TakeKey(focus, sink, e);
  }
  return CallNextHookEx(self.m_hooks[kLowLevelHook], code, wParam, lParam);
}

// The same from the thread's key messages, while no low-level hook serves; a key only looked at
// is kept from the others without effect.
LRESULT CALLBACK CSafeEditHook::KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  CSafeEditHook& self = g_SafeEditHook;
  HWND focus = nullptr;
  ISafeKeySink* sink = nullptr;
  if (!self.m_hooks[kLowLevelHook] && (code == HC_ACTION || code == HC_NOREMOVE) &&
      GetForegroundWindow() && (sink = self.FocusSink(&focus)) && !PassedKey((UINT)wParam)) {
    if (code == HC_NOREMOVE) return 1;
    SafeKeyEvent e;
    e.vk = (UINT)wParam;
    e.repeat = (WORD)(lParam & 0xFFFF);
    e.scan = (BYTE)((lParam >> 16) & 0xFF);
    e.extended = (lParam & (1 << 24)) != 0;
    e.alt = (lParam & (1 << 29)) != 0;
    KeyStates(&e);
    e.keyUp = (lParam & (LPARAM)(1u << 31)) != 0;
    e.keyDown = !e.keyUp;
    e.byHook = true;
    return self.TakeKey(focus, sink, e);
  }
  return CallNextHookEx(self.m_hooks[kKeyboardHook], code, wParam, lParam);
}

// While a protected edit has the focus, keyboard hooks that another thread set up are skipped:
// no key reaches them. The thread's own hooks, among them these, run.
LRESULT CALLBACK CSafeEditHook::DebugProc(int code, WPARAM wParam, LPARAM lParam) {
  CSafeEditHook& self = g_SafeEditHook;
  const DEBUGHOOKINFO* d = reinterpret_cast<const DEBUGHOOKINFO*>(lParam);
  if (code == HC_ACTION && d && (wParam == WH_KEYBOARD || wParam == WH_KEYBOARD_LL) &&
      d->idThreadInstaller != GetCurrentThreadId() && self.FocusSink(nullptr))
    return 1;
  return CallNextHookEx(self.m_hooks[kDebugHook], code, wParam, lParam);
}

// ---- The edit.

IMPLEMENT_DYNAMIC(CSafeEdit, CWnd)

BEGIN_MESSAGE_MAP(CSafeEdit, CWnd)
  ON_WM_DESTROY()
  ON_WM_CONTEXTMENU()
  ON_COMMAND(kCmdCopy, OnCopy)
  ON_COMMAND(kCmdCut, OnCut)
  ON_COMMAND(kCmdPaste, OnPaste)
  ON_COMMAND(kCmdDelete, OnDeleteSel)
  ON_COMMAND(kCmdDeleteAll, OnDeleteAll)
  ON_COMMAND(kCmdSelectAll, OnSelectAll)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSafeEdit::CSafeEdit() : m_textColor(GetSysColor(COLOR_WINDOWTEXT)) { RegisterSafeEditClass(); }

CSafeEdit::~CSafeEdit() {
  if (GetSafeHwnd()) g_SafeEditHook.Unregister(GetSafeHwnd());
}

BOOL CSafeEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  if (!CWnd::Create(kClassName, "", dwStyle | WS_CHILD, rect, pParent, nID)) return FALSE;
  Attached();
  return TRUE;
}

BOOL CSafeEdit::TakeOver(HWND hWnd) {
  if (!SubclassWindow(hWnd)) return FALSE;
  Attached();
  return TRUE;
}

void CSafeEdit::Attached() {
  ModifyStyle(0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
  ModifyStyleEx(0, WS_EX_NOPARENTNOTIFY);
  if (IsKeyboardProtected()) g_SafeEditHook.Register(GetSafeHwnd(), this);
}

void CSafeEdit::OnDestroy() {
  g_SafeEditHook.Unregister(GetSafeHwnd());
  m_text.Wipe();
  CWnd::OnDestroy();
}

void CSafeEdit::GetText(CString& text) const {
  std::string plain = m_text.Plain();
  text = plain.c_str();
  WipeText(plain);
}

void CSafeEdit::GetTextTo(char* buffer, int length) const {
  if (!buffer || length < 0) return;
  std::string plain = m_text.Plain();
  size_t n = plain.size() < (size_t)length ? plain.size() : (size_t)length;
  std::memcpy(buffer, plain.data(), n);
  buffer[n] = 0;
  WipeText(plain);
}

void CSafeEdit::SetText(const char* text) {
  std::string t = text ? text : "";
  m_text.SetText(t);
  WipeText(t);
  m_pendingLead = 0;
  Changed();
}

void CSafeEdit::SetLimitText(int n) {
  m_text.SetLimit(n);
  Invalidate(FALSE);
}

void CSafeEdit::SetEditStyle(DWORD flags) {
  m_text.m_dwStyle = flags;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CSafeEdit::ModifyEditStyle(DWORD remove, DWORD add, BOOL repaint) {
  DWORD old = m_text.m_dwStyle;
  m_text.m_dwStyle = (old & ~remove) | add;
  if (m_text.m_dwStyle == old) return FALSE;
  if (repaint && GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
}

void CSafeEdit::SetTextColor(COLORREF color) {
  m_textColor = color;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CSafeEdit::SetChangeNotify(BOOL custom, HWND target, UINT message) {
  m_bCustomNotify = custom;
  m_hNotifyTarget = target;
  m_nNotifyMessage = message;
}

void CSafeEdit::SetKeyboardProtection(BOOL on) {
  if ((on != 0) == (m_bProtected != 0)) return;
  m_bProtected = on;
  if (!GetSafeHwnd()) return;
  if (on) {
    g_SafeEditHook.Register(GetSafeHwnd(), this);
  } else {
    g_SafeEditHook.Unregister(GetSafeHwnd());
  }
}

BOOL CSafeEdit::IsKeyboardProtected() const {
  return EmbUiSettings.DisableSafeEdit ? FALSE : m_bProtected;
}

void CSafeEdit::Notify(UINT code) {
  CWnd* to = GetOwner();
  if (!to) to = GetParent();
  if (to) to->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), (LPARAM)GetSafeHwnd());
}

void CSafeEdit::Changed() {
  if (!GetSafeHwnd()) return;
  ScrollToCaret();
  Invalidate(FALSE);
  if (m_bCustomNotify) {
    if (m_hNotifyTarget && m_nNotifyMessage) ::SendMessage(m_hNotifyTarget, m_nNotifyMessage, 0, 0);
  } else {
    Notify(EN_CHANGE);
  }
}

void CSafeEdit::SetSel(int start, int end, BOOL noScroll) {
  m_text.SetSel(start, end);
  if (!noScroll) ScrollToCaret();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CSafeEdit::Beep() { MessageBeep(MB_ICONASTERISK); }

// ---- Geometry.

CRect CSafeEdit::TextArea() const {
  CRect r;
  GetClientRect(&r);
  if (m_text.m_dwStyle & kSafeBorder) r.DeflateRect(3, 3);
  return r;
}

int CSafeEdit::CharX(int i) {
  std::string shown = m_text.Shown(m_mask);
  std::string disp = (m_text.m_dwStyle & kSafePassword) ? shown : std::string(ToTradStr(shown.c_str()));
  if (disp.size() != shown.size()) disp = shown;
  CClientDC dc(this);
  CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
  auto width = [&](int n) {
    int bytes = (m_text.m_dwStyle & kSafePassword) ? n * (int)m_mask.size() : n;
    if (bytes > (int)disp.size()) bytes = (int)disp.size();
    return dc.GetTextExtent(disp.c_str(), bytes).cx;
  };
  int x = TextArea().left + width(i) - width(m_text.m_nFirstVisible);
  if (old) dc.SelectObject(old);
  if (!(m_text.m_dwStyle & kSafePassword)) WipeText(shown), WipeText(disp);
  return x;
}

int CSafeEdit::HitTest(CPoint pt) {
  int i = m_text.m_nFirstVisible;
  while (i < m_text.Length()) {
    int next = m_text.NextChar(i);
    if (CharX(next) >= pt.x) return i;
    i = next;
  }
  return m_text.Length();
}

void CSafeEdit::ScrollToCaret() {
  if (!GetSafeHwnd()) return;
  CRect area = TextArea();
  int caret = m_text.m_nCaret;
  if (caret < m_text.m_nFirstVisible) {
    m_text.m_nFirstVisible = caret;
  } else {
    while (CharX(caret) > area.right && m_text.m_nFirstVisible < caret)
      m_text.m_nFirstVisible = m_text.NextChar(m_text.m_nFirstVisible);
  }
  if (m_text.m_nFirstVisible < 0) m_text.m_nFirstVisible = 0;
  if (m_text.m_nFirstVisible > m_text.Length()) m_text.m_nFirstVisible = m_text.Length();
}

// ---- Keys.

bool CSafeEdit::Typed(char c) {
  if ((m_text.m_dwStyle & kSafeReadOnly) || !IsCharAllowed((BYTE)c)) {
    Beep();
    return false;
  }
  int s, e;
  m_text.GetSel(&s, &e);
  if (m_text.Length() - (e - s) >= m_text.Limit()) return false;
  std::string one(1, c);
  m_text.ReplaceSelection(one);
  Changed();
  return true;
}

int CSafeEdit::OnKeyEvent(const SafeKeyEvent& in) {
  SafeKeyEvent e = in;
  // The numeric keypad.
  if (e.vk >= VK_NUMPAD0 && e.vk <= VK_NUMPAD9) {
    if (e.numLock) {
      e.vk = '0' + (e.vk - VK_NUMPAD0);
    } else {
      static const UINT kNav[10] = {VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT,
                                    0,         VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
      e.vk = kNav[in.vk - VK_NUMPAD0];
      if (e.vk == 0) return 1;
    }
  } else if (e.vk == VK_DECIMAL && !e.numLock) {
    e.vk = VK_DELETE;
  }
  if (e.alt || e.sleep) return 1;
  bool readOnly = (m_text.m_dwStyle & kSafeReadOnly) != 0;
  int s, en;
  if (e.ctrl) {
    if (e.keyUp) return 0;
    switch (e.vk) {
      case VK_SHIFT: m_nDragAnchor = m_text.m_nCaret; break;
      case VK_LEFT: m_text.SetSel(e.shift ? m_text.m_nAnchor : 0, 0); Changed(); break;
      case VK_RIGHT: m_text.SetSel(e.shift ? m_text.m_nAnchor : m_text.Length(), -1); Changed(); break;
      case 'A': OnSelectAll(); break;
      case 'C': OnCopy(); break;
      case 'V': OnPaste(); break;
      case 'X': OnCut(); break;
      default: break;
    }
    return 0;
  }
  if (e.keyUp) return 0;
  switch (e.vk) {
    case VK_BACK:
      if (readOnly) {
        Beep();
      } else if (m_text.Backspace()) {
        Changed();
      }
      return 0;
    case VK_DELETE:
      if (!readOnly && m_text.DeleteForward()) Changed();
      return 0;
    case VK_SHIFT: m_nDragAnchor = m_text.m_nCaret; return 0;
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT: {
      int to = e.vk == VK_HOME ? 0 : e.vk == VK_END ? m_text.Length()
               : e.vk == VK_LEFT ? m_text.PrevChar(m_text.m_nCaret) : m_text.NextChar(m_text.m_nCaret);
      m_text.GetSel(&s, &en);
      if (e.shift) {
        m_text.m_nCaret = to;
      } else {
        m_text.m_nAnchor = m_text.m_nCaret = to;
      }
      ScrollToCaret();
      Invalidate(FALSE);
      return 0;
    }
    case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN: case VK_INSERT:
      return 0;
    default:
      break;
  }
  char c = 0;
  if (e.vk == VK_SPACE) {
    c = ' ';
  } else if (e.vk >= '0' && e.vk <= '9') {
    c = e.shift ? kShiftedDigits[e.vk - '0'] : (char)e.vk;
  } else if (e.vk >= 'A' && e.vk <= 'Z') {
    c = e.shift == e.capsLock ? (char)(e.vk - 'A' + 'a') : (char)e.vk;
  } else if (e.vk == VK_MULTIPLY) {
    c = '*';
  } else if (e.vk == VK_ADD) {
    c = '+';
  } else if (e.vk == VK_SUBTRACT) {
    c = '-';
  } else if (e.vk == VK_DECIMAL) {
    c = '.';
  } else if (e.vk == VK_DIVIDE) {
    c = '/';
  } else {
    for (const Punct& p : kPunct) {
      if (p.vk == e.vk) c = e.shift ? p.shifted : p.plain;
    }
  }
  if (c) Typed(c);
  return 0;
}

BOOL CSafeEdit::OnCharMessage(MSG* pMsg) {
  if (pMsg->message != WM_CHAR) return FALSE;
  BYTE ch = (BYTE)pMsg->wParam;
  if (ch == VK_BACK) return TRUE;
  if (m_pendingLead) {
    // The two bytes of a double-byte character (display code page) become one GB character.
    char pair[3] = {(char)m_pendingLead, (char)ch, 0};
    m_pendingLead = 0;
    std::string gb = ToSimpStr(pair);
    int s, e;
    m_text.GetSel(&s, &e);
    if (!(m_text.m_dwStyle & kSafeReadOnly) &&
        m_text.Length() - (e - s) + (int)gb.size() <= m_text.Limit() && m_text.ReplaceSelection(gb))
      Changed();
    return TRUE;
  }
  if (m_dwLayout != kChineseLayout && ch <= 160) return TRUE;
  if (QelIsLeadByte(ch)) {
    m_pendingLead = ch;
    return TRUE;
  }
  if (ch >= 0x20) Typed((char)ch);
  return TRUE;
}

BOOL CSafeEdit::PreTranslateMessage(MSG* pMsg) {
  if (OnCharMessage(pMsg)) return TRUE;
  if (pMsg->message < 0x100 || pMsg->message > 0x108) return CWnd::PreTranslateMessage(pMsg);
  UINT vk = (UINT)pMsg->wParam;
  bool keyMsg = pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP ||
                pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSKEYUP;
  if (keyMsg && DialogKey(vk)) return FALSE;
  if (IsKeyboardProtected() && g_SafeEditHook.HooksInstalled()) return TRUE;
  if (!keyMsg) return TRUE;
  SafeKeyEvent e;
  e.vk = vk;
  e.repeat = (WORD)(pMsg->lParam & 0xFFFF);
  e.scan = (BYTE)((pMsg->lParam >> 16) & 0xFF);
  e.extended = (pMsg->lParam & (1 << 24)) != 0;
  e.alt = (pMsg->lParam & (1 << 29)) != 0;
  e.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  e.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  e.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
  e.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
  e.scrollLock = (GetKeyState(VK_SCROLL) & 1) != 0;
  e.keyUp = pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP;
  e.keyDown = !e.keyUp;
  int r = OnKeyEvent(e);
  return (r == 0 && m_dwLayout == kChineseLayout) || (r == 1 && m_dwLayout != kChineseLayout);
}

LRESULT CSafeEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      SetText(reinterpret_cast<const char*>(lParam));
      return 0;
    case WM_GETTEXT:
      if (wParam > 0 && lParam) reinterpret_cast<char*>(lParam)[0] = 0;
      return 0;
    case WM_GETTEXTLENGTH:
      return m_text.Length();
    case EM_GETSEL: {
      int s, e;
      m_text.GetSel(&s, &e);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = (DWORD)s;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = (DWORD)e;
      return (LRESULT)((DWORD)e * 65536u + (DWORD)s);
    }
    case EM_SETSEL:
      SetSel((int)wParam, (int)lParam, FALSE);
      return 1;
    case EM_UNDO:
      return 1;
    case EM_CANUNDO:
      return 0;
    case EM_LIMITTEXT:
      SetLimitText((int)wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return m_text.Limit();
    case WM_CUT: OnCut(); return 0;
    case WM_COPY: OnCopy(); return 0;
    case WM_PASTE: OnPaste(); return 0;
    case WM_CLEAR: OnDeleteSel(); return 0;
    case WM_INPUTLANGCHANGE:
      m_dwLayout = (DWORD)lParam;
      return 0;
    case WM_CHAR: {
      MSG m{GetSafeHwnd(), message, wParam, lParam};
      OnCharMessage(&m);
      return 0;
    }
    case WM_KEYDOWN:
      if (DialogKey((UINT)wParam)) return CWnd::DefWindowProc(message, wParam, lParam);
      return 0;
    case WM_PAINT:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return 0;
    case WM_GETDLGCODE:
      return 0x89;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// ---- Commands.

void CSafeEdit::OnContextMenu(CWnd*, CPoint point) {
  DWORD st = m_text.m_dwStyle;
  if (!(st & kSafeContextMenu)) return;
  int s, e;
  m_text.GetSel(&s, &e);
  bool sel = s != e, ro = (st & kSafeReadOnly) != 0, pw = (st & kSafePassword) != 0;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  bool any = false;
  auto add = [&](bool when, UINT id, const char* text) {
    if (!when) return;
    menu.AppendMenu(MF_STRING, id, ToTradStr(text));
    any = true;
  };
  add((st & kSafeCopy) && !pw && sel, kCmdCopy, "复制(&C)\tCtrl+C");
  add((st & kSafeCut) && !pw && !ro && sel, kCmdCut, "剪切(&T)\tCtrl+X");
  add((st & kSafePaste) && !ro, kCmdPaste, "粘贴(&V)\tCtrl+V");
  add(!ro && sel, kCmdDelete, "删除(&D)");
  if (any) menu.AppendMenu(MF_SEPARATOR, 0, (LPCSTR) nullptr);
  if (!ro && m_text.Length() > 0) menu.AppendMenu(MF_STRING, kCmdDeleteAll, ToTradStr("全删(&E)"));
  menu.AppendMenu(MF_STRING, kCmdSelectAll, ToTradStr("全选(&A)\tCtrl+A"));
  if (point.x == -1 && point.y == -1) {
    point = CPoint(CharX(m_text.m_nCaret), TextArea().bottom);
    ClientToScreen(&point);
  }
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CSafeEdit::OnCopy() {
  DWORD st = m_text.m_dwStyle;
  if ((st & kSafePassword) || !(st & kSafeCopy)) return;
  int s, e;
  m_text.GetSel(&s, &e);
  if (s == e) return;
  std::string plain = m_text.Plain();
  PutClipboard(GetSafeHwnd(), plain.substr((size_t)s, (size_t)(e - s)));
  WipeText(plain);
}

void CSafeEdit::OnCut() {
  DWORD st = m_text.m_dwStyle;
  if ((st & kSafePassword) || !(st & kSafeCut) || (st & kSafeReadOnly)) return;
  int s, e;
  m_text.GetSel(&s, &e);
  if (s == e) return;
  std::string plain = m_text.Plain();
  PutClipboard(GetSafeHwnd(), plain.substr((size_t)s, (size_t)(e - s)));
  WipeText(plain);
  m_text.DeleteSelection();
  Changed();
}

void CSafeEdit::OnPaste() {
  DWORD st = m_text.m_dwStyle;
  if (!(st & kSafePaste) || (st & kSafeReadOnly)) return;
  std::string text = ClipboardText(GetSafeHwnd());
  if (text.size() > (size_t)kSafeMaxLength) text.resize((size_t)kSafeMaxLength);
  if (!text.empty() && m_text.PasteText(text)) Changed();
  WipeText(text);
}

void CSafeEdit::OnDeleteSel() {
  if ((m_text.m_dwStyle & kSafeReadOnly) || !m_text.DeleteSelection()) return;
  Changed();
}

void CSafeEdit::OnDeleteAll() {
  if (m_text.m_dwStyle & kSafeReadOnly) return;
  m_text.SetSel(0, -1);
  OnDeleteSel();
}

void CSafeEdit::OnSelectAll() {
  m_text.SetSel(0, -1);
  Invalidate(FALSE);
}

// ---- Painting, mouse and focus.

BOOL CSafeEdit::OnEraseBkgnd(CDC*) { return TRUE; }

void CSafeEdit::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  CBitmap bmp;
  if (!mem.CreateCompatibleDC(&paint) || !bmp.CreateCompatibleBitmap(&paint, client.Width(), client.Height()))
    return;
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  DWORD st = m_text.m_dwStyle;
  bool enabled = IsWindowEnabled() != 0;
  COLORREF back = GetSysColor(COLOR_WINDOW), fore = m_textColor;
  if (!enabled) {
    back = GetSysColor(COLOR_BTNFACE);
    fore = GetSysColor(COLOR_GRAYTEXT);
  } else if (st & kSafeReadOnly) {
    back = GetSysColor(COLOR_BTNFACE);
    fore = GetSysColor(COLOR_BTNTEXT);
  }
  mem.FillSolidRect(&client, back);
  if (st & kSafeBorder) {
    CRect r = client;
    mem.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    r.DeflateRect(1, 1);
    mem.Draw3dRect(&r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  }
  CRect area = TextArea();
  CGdiObject* oldFont = mem.SelectStockObject(DEFAULT_GUI_FONT);
  std::string shown = m_text.Shown(m_mask);
  std::string disp = (st & kSafePassword) ? shown : std::string(ToTradStr(shown.c_str()));
  int x0 = CharX(0);
  mem.IntersectClipRect(&area);
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(fore);
  CRect tr(x0, area.top, area.right + 4096, area.bottom);
  mem.DrawText(disp.c_str(), (int)disp.size(), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  int s, e;
  m_text.GetSel(&s, &e);
  if (enabled && s != e) {
    int xs = CharX(s), xe = CharX(e);
    CRect sel(xs, area.top, xe, area.bottom);
    mem.FillSolidRect(&sel, GetSysColor(COLOR_HIGHLIGHT));
    mem.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    int b0 = (st & kSafePassword) ? s * (int)m_mask.size() : s;
    int b1 = (st & kSafePassword) ? e * (int)m_mask.size() : e;
    if (b1 > (int)disp.size()) b1 = (int)disp.size();
    if (b0 < b1) {
      CRect st2(xs, area.top, xe + 2, area.bottom);
      mem.DrawText(disp.c_str() + b0, b1 - b0, &st2, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
  }
  WipeText(shown);
  WipeText(disp);
  if (oldFont) mem.SelectObject(oldFont);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBmp);
  PlaceCaret();
}

// The system caret, a 1-pixel bar as high as the client area less 6 pixels with a border or 2
// without, exists while the edit has the focus.
void CSafeEdit::MakeCaret() {
  CRect client;
  GetClientRect(&client);
  int h = client.Height() - ((m_text.m_dwStyle & kSafeBorder) ? 6 : 2);
  ::CreateCaret(GetSafeHwnd(), nullptr, 1, h < 1 ? 1 : h);
  m_bCaretShown = FALSE;
  PlaceCaret();
}

// At the caret's character; shown only while that lies inside the text area.
void CSafeEdit::PlaceCaret() {
  if (!m_bFocus) return;
  CRect client;
  GetClientRect(&client);
  CRect area = TextArea();
  int h = client.Height() - ((m_text.m_dwStyle & kSafeBorder) ? 6 : 2);
  int cx = CharX(m_text.m_nCaret);
  ::SetCaretPos(cx, client.top + (client.Height() - h) / 2);
  BOOL inside = cx >= area.left && cx <= area.right;
  if (inside && !m_bCaretShown) ::ShowCaret(GetSafeHwnd());
  if (!inside && m_bCaretShown) ::HideCaret(GetSafeHwnd());
  m_bCaretShown = inside;
}

void CSafeEdit::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  int at = HitTest(point);
  m_text.m_nAnchor = m_text.m_nCaret = at;
  m_nDragAnchor = at;
  m_bDragging = TRUE;
  SetCapture();
  Invalidate(FALSE);
}

void CSafeEdit::OnMouseMove(UINT, CPoint point) {
  if (!m_bDragging) return;
  CRect client;
  GetClientRect(&client);
  if (point.x < client.left - 1) point.x = client.left - 1;
  if (point.x > client.right + 1) point.x = client.right + 1;
  m_text.m_nAnchor = m_nDragAnchor;
  m_text.m_nCaret = HitTest(point);
  ScrollToCaret();
  Invalidate(FALSE);
}

void CSafeEdit::OnLButtonUp(UINT, CPoint) {
  if (m_bDragging) ReleaseCapture();
  m_bDragging = FALSE;
}

void CSafeEdit::OnLButtonDblClk(UINT, CPoint) { OnSelectAll(); }

void CSafeEdit::OnSetFocus(CWnd*) {
  m_bFocus = TRUE;
  MakeCaret();
  // A protected edit takes no text from the input method while it has the focus.
  if (IsKeyboardProtected() && !m_bImeOff) {
    m_hSavedImc = ImmAssociateContext(m_hWnd, nullptr);
    m_bImeOff = TRUE;
  }
  Invalidate(FALSE);
  Notify(EN_SETFOCUS);
}

void CSafeEdit::OnKillFocus(CWnd*) {
  m_bFocus = FALSE;
  if (m_bImeOff) {
    ImmAssociateContext(m_hWnd, m_hSavedImc);
    m_bImeOff = FALSE;
    m_hSavedImc = nullptr;
  }
  ::DestroyCaret();
  m_bCaretShown = FALSE;
  if (m_bDragging) ReleaseCapture();
  m_bDragging = FALSE;
  m_pendingLead = 0;
  Invalidate(FALSE);
  Notify(EN_KILLFOCUS);
}

UINT CSafeEdit::OnGetDlgCode() { return 0x89; }

void CSafeEdit::OnSize(UINT, int, int) {
  if (m_bFocus) MakeCaret();
  Invalidate(FALSE);
}

// ---- The account combo box.

IMPLEMENT_DYNAMIC(CSafeComboBox, CComboBox)

CSafeComboBox::CSafeComboBox() = default;

BOOL CSafeComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  if (!CComboBox::Create(dwStyle, rect, pParent, nID)) return FALSE;
  TakeEdit();
  return TRUE;
}

void CSafeComboBox::TakeEdit() {
  if (m_bTaken) return;
  HWND edit = ::GetWindow(GetSafeHwnd(), GW_CHILD);
  if (!edit || !m_edit.TakeOver(edit)) return;
  m_bTaken = TRUE;
  m_edit.ShowWindow(SW_HIDE);
  m_edit.ShowWindow(SW_SHOW);
  m_edit.ModifyEditStyle(kSafeBorder, 0, FALSE);
  m_edit.SetChangeNotify(TRUE, nullptr, 0);
}

void CSafeComboBox::SetEditStyle(DWORD remove, DWORD add, BOOL repaint) {
  m_edit.ModifyEditStyle(remove, add, repaint);
  if (repaint) Invalidate();
}

LRESULT CSafeComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      return 0;
    case CB_GETEDITSEL:
      return m_bTaken ? m_edit.SendMessage(EM_GETSEL, wParam, lParam) : 0;
    case CB_LIMITTEXT:
      if (m_bTaken) m_edit.SendMessage(EM_LIMITTEXT, wParam, 0);
      return 1;
    case CB_SETEDITSEL:
      if (m_bTaken) m_edit.SendMessage(EM_SETSEL, LOWORD(lParam), (short)HIWORD(lParam));
      return 1;
    default:
      break;
  }
  LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
  if (message == WM_PAINT && m_bTaken && (m_edit.GetEditStyle() & kSafeReadOnly) && IsWindowEnabled())
    m_edit.Invalidate(FALSE);
  return r;
}
