// The spin control ("msctls_updown32": range, position, buddy window with its integer text,
// alignment beside the buddy, arrow keys, acceleration, UDN_DELTAPOS and the scroll messages) and
// CSpinButtonCtrl.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/ctl/controls.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/sys/clock.h"
#include "platform/wnd/wndimpl.h"

namespace qelctl {
namespace {

// Steps a number up or down and keeps it in line with the buddy window's text. Mouse presses,
// timer repeats, the control's own arrow keys and arrow keys caught in the buddy by BuddyProc all
// lead to Step, which reads the buddy, asks the parent, stores the position and writes it back.
// SpinProc holds the per-window state, while the Hooks map links each subclassed buddy to its spin
// control and its former window procedure. Calls into other windows may destroy the control, so
// several paths fetch the state again before going on. CSpinButtonCtrl forwards its methods as
// UDM_ messages.
constexpr UINT_PTR kSpinTimer = 0x5C02;

// lower and upper may stand in either order: lower above upper reverses the direction of the
// arrows. Lo and Hi give the ordered bounds that std::clamp needs.
struct SpinState {
  int lower = 100;   // the platform's default range runs from 100 down to 0
  int upper = 0;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  // Pairs of seconds held and increment: 1 at first, 5 from two seconds on, 20 from five.
  std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
  int pressed = 0;       // 1 up (increment), -1 down, 0 none
  // Whether the pointer is on the pressed arrow; the repeat pauses while it is false.
  bool inside = false;
  ULONGLONG pressedAt = 0;
};

// Lets BuddyProc find the control to step and the procedure that should get the remaining
// messages.
struct BuddyHook {
  HWND spin;
  WNDPROC old;
};
// Keyed by buddy window, so a buddy has at most one hook even if several spin controls name it.
std::map<HWND, BuddyHook>& Hooks() {
  static std::map<HWND, BuddyHook> m;
  return m;
}

bool Horz(HWND h) { return (Style(h) & UDS_HORZ) != 0; }
int Lo(const SpinState* s) { return std::min(s->lower, s->upper); }
int Hi(const SpinState* s) { return std::max(s->lower, s->upper); }

// The buddy's text for a value: 255 in base 16 gives 0x00FF, and 1234567 in base 10 gives
// 1,234,567 unless UDS_NOTHOUSANDS is set.
std::string Format(HWND h, const SpinState* s, int v) {
  char buf[32];
  if (s->base == 16) {
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(v));
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%d", v);
  if (Style(h) & UDS_NOTHOUSANDS) return buf;
  // Thousands separated by commas, as the platform writes the buddy's number.
  std::string digits = buf[0] == '-' ? buf + 1 : buf;
  // The sign is kept apart from the digits that are counted; otherwise -123456 would come out as
  // -,123,456.
  std::string t = buf[0] == '-' ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    t += digits[i];
    // Counting the digits still to come puts the commas at the right places from the right, with
    // none after the last digit.
    size_t left = digits.size() - i - 1;
    if (left > 0 && left % 3 == 0) t += ',';
  }
  return t;
}

// The buddy's text as a number (separators taken out); FALSE when it is not one.
bool ReadBuddy(const SpinState* s, int* out) {
  // A missing or destroyed buddy counts as unreadable, and out is left untouched on each failure.
  if (!s->buddy || !IsWindow(s->buddy)) return false;
  char buf[64];
  GetWindowText(s->buddy, buf, sizeof buf);
  std::string t;
  for (const char* p = buf; *p; ++p)
    if (*p != ',' && *p != ' ') t += *p;
  if (t.empty()) return false;
  char* end = nullptr;
  // Base 16 accepts the 0x prefix that Format writes, so the control can read back its own text.
  long v = s->base == 16 ? std::strtol(t.c_str(), &end, 16) : std::strtol(t.c_str(), &end, 10);
  // Trailing characters make the whole text invalid: 12a is refused, not read as 12.
  if (!end || *end) return false;
  *out = static_cast<int>(v);
  return true;
}

void WriteBuddy(HWND h, const SpinState* s) {
  // The text is written only under UDS_SETBUDDYINT; without that style the parent keeps the buddy
  // up to date itself.
  if (!(Style(h) & UDS_SETBUDDYINT) || !s->buddy || !IsWindow(s->buddy)) return;
  SetWindowText(s->buddy, Format(h, s, s->pos).c_str());
}

// Places the control beside its buddy, taking its room from the buddy's rectangle.
void Align(HWND h, SpinState* s) {
  DWORD st = Style(h);
  if (!(st & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) || !s->buddy || !IsWindow(s->buddy)) return;
  RECT br, mine;
  GetWindowRect(s->buddy, &br);
  GetWindowRect(h, &mine);
  HWND parent = GetParent(h);
  // GetWindowRect answers in screen coordinates, while SetWindowPos expects those of the parent's
  // client area for a child window.
  POINT tl{br.left, br.top}, brp{br.right, br.bottom};
  ScreenToClient(parent, &tl);
  ScreenToClient(parent, &brp);
  int width = mine.right - mine.left;
  // A control created without a width takes that of a vertical scroll bar, and the line that
  // limits it keeps the buddy's width from going negative.
  if (width <= 0) width = GetSystemMetrics(SM_CXVSCROLL);
  int bw = brp.x - tl.x, bh = brp.y - tl.y;
  width = std::min(width, std::max(0, bw));
  if (st & UDS_ALIGNLEFT) {
    SetWindowPos(s->buddy, nullptr, tl.x + width, tl.y, bw - width, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(h, nullptr, tl.x, tl.y, width, bh, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // For a buddy from 20 to 120 and a width of 17, the buddy shrinks to 20 to 103 and the control
    // takes 103 to 120. The height follows the buddy.
    SetWindowPos(s->buddy, nullptr, tl.x, tl.y, bw - width, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(h, nullptr, tl.x + bw - width, tl.y, width, bh, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int Step(HWND h, SpinState* s, int direction);

// Stands in for the buddy's window procedure while the hook is on. It uses the Up and Down keys
// and passes everything else to the former procedure; Left and Right stay with the buddy, where an
// edit control needs them for the caret.
LRESULT BuddyProc(HWND b, UINT msg, WPARAM w, LPARAM l) {
  auto it = Hooks().find(b);
  if (it == Hooks().end()) return DefWindowProc(b, msg, w, l);
  // A copy, because the map entry can disappear before the function ends: WM_NCDESTROY erases it
  // below and hook.old is still needed afterwards.
  BuddyHook hook = it->second;
  if (msg == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN) && IsWindow(hook.spin) && IsWindowEnabled(hook.spin)) {
    if (SpinState* s = StateOf<SpinState>(hook.spin)) {
      Step(hook.spin, s, w == VK_UP ? 1 : -1);
      // Step sends messages to the parent, whose handler may have destroyed the control. The end
      // code follows at once because key releases are not watched here.
      if (IsWindow(hook.spin))
        QelSendToParent(hook.spin, Horz(hook.spin) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                        reinterpret_cast<LPARAM>(hook.spin));
      return 0;
    }
  }
  // This is the last message a window receives. The entry must go now, since Windows may later
  // give the same handle to another window.
  if (msg == WM_NCDESTROY) {
    Hooks().erase(b);
    SetWindowLong(b, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hook.old));
  }
  return CallWindowProc(hook.old, b, msg, w, l);
}

void Unhook(HWND spin, HWND buddy) {
  auto it = Hooks().find(buddy);
  // A hook that belongs to another spin control is left in place.
  if (it == Hooks().end() || it->second.spin != spin) return;
  if (IsWindow(buddy)) SetWindowLong(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.old));
  Hooks().erase(it);
}

// Swaps the buddy and returns the previous one; null or a dead handle just detaches. The old hook
// comes off first, then the new one goes on, and Align makes room last. The buddy's text is not
// touched here.
HWND SetBuddy(HWND h, SpinState* s, HWND buddy) {
  HWND old = s->buddy;
  if (old && (Style(h) & UDS_ARROWKEYS)) Unhook(h, old);
  s->buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
  if (s->buddy) {
    // A buddy that is already hooked must not be hooked again: BuddyProc would be saved as its own
    // predecessor and would call itself without end.
    if ((Style(h) & UDS_ARROWKEYS) && !Hooks().count(s->buddy)) {
      WNDPROC prev = reinterpret_cast<WNDPROC>(GetWindowLong(s->buddy, GWL_WNDPROC));
      // The entry has to exist before the procedure is switched, because BuddyProc looks it up for
      // each message.
      Hooks()[s->buddy] = BuddyHook{h, prev};
      SetWindowLong(s->buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
    }
    Align(h, s);
  }
  return old;
}

// One step up (1) or down (-1): the buddy's number first, then UDN_DELTAPOS (which may refuse),
// then the new position, the buddy's text and the scroll message. Returns the position.
int Step(HWND h, SpinState* s, int direction) {
  int cur = s->pos;
  if (Style(h) & UDS_SETBUDDYINT) {
    int v;
    // A number typed by the user becomes the starting point: with 42 in the buddy, one step up
    // leads to 43 whatever pos was. Unreadable text falls back to pos.
    if (ReadBuddy(s, &v)) cur = std::clamp(v, Lo(s), Hi(s));
  }
  int inc = 1;
  // Acceleration counts only while an arrow is held with the mouse; a key step with no arrow held
  // moves by 1. The last entry whose time has passed wins, so the table must be sorted by nSec.
  // After three seconds the default table gives 5.
  if (s->pressed && !s->accel.empty()) {
    ULONGLONG secs = (GetTickCount64() - s->pressedAt) / 1000;
    for (const UDACCEL& a : s->accel)
      if (secs >= a.nSec) inc = static_cast<int>(a.nInc);
  }
  // Up means towards upper. With the default 100 down to 0, the up arrow turns 50 into 49; with 0
  // to 100 it gives 51.
  int delta = direction * inc * (s->lower <= s->upper ? 1 : -1);
  NMUPDOWN nm{};
  nm.hdr.hwndFrom = h;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = cur;
  nm.iDelta = delta;
  HWND parent = GetParent(h);
  // A nonzero answer refuses the step. The parent may instead change nm.iDelta, which is why the
  // new position is worked out from the structure afterwards and not from delta.
  if (parent && SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return s->pos;
  if (!(s = StateOf<SpinState>(h))) return 0;
  // Added in 64 bits, since the parent's delta could carry an int past its limit.
  long long next = static_cast<long long>(cur) + nm.iDelta;
  // Wrapping lands on the opposite end and drops the excess: in 0 to 100, 98 plus 5 goes to 0 with
  // UDS_WRAP and to 100 without.
  if (next > Hi(s)) next = (Style(h) & UDS_WRAP) ? Lo(s) : Hi(s);
  if (next < Lo(s)) next = (Style(h) & UDS_WRAP) ? Hi(s) : Lo(s);
  s->pos = static_cast<int>(next);
  WriteBuddy(h, s);
  if (IsWindow(h))
    QelSendToParent(h, Horz(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s->pos)),
                    reinterpret_cast<LPARAM>(h));
  return s->pos;
}

// Which arrow a client point is on: 1 the increment arrow (top or right), -1 the other.
int ArrowAt(HWND h, int x, int y) {
  // Splits the control at the same midpoint as Paint, so a click hits the arrow that is drawn
  // there.
  RECT rc = ClientRect(h);
  if (Horz(h)) return x >= rc.right / 2 ? 1 : -1;
  return y < rc.bottom / 2 ? 1 : -1;
}

void Paint(HWND h, SpinState* s, HDC dc) {
  RECT rc = ClientRect(h);
  bool enabled = Enabled(h);
  RECT a = rc, b = rc;
  if (Horz(h)) {
    a.right = rc.right / 2;  // decrement (left)
    b.left = rc.right / 2;   // increment (right)
  } else {
    b.bottom = rc.bottom / 2;  // increment (top)
    a.top = rc.bottom / 2;     // decrement (bottom)
  }
  for (int dir : {-1, 1}) {
    RECT r = dir > 0 ? b : a;
    bool down = s->pressed == dir && s->inside;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT e = r;
    DrawEdge(dc, &e, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // While pressed, the arrow moves one pixel right and down along with the sunken edge.
    int cx = (r.left + r.right) / 2 + (down ? 1 : 0), cy = (r.top + r.bottom) / 2 + (down ? 1 : 0);
    HPEN pen = CreatePen(PS_SOLID, 1, enabled ? Sys(COLOR_BTNTEXT) : Sys(COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int i = 0; i < 3; ++i) {
      if (Horz(h)) {
        int x = dir > 0 ? cx - 1 + i : cx + 1 - i;
        MoveToEx(dc, x, cy - 2 + i, nullptr);
        LineTo(dc, x, cy + 3 - i);
      } else {
        int y = dir > 0 ? cy - 1 + i : cy + 1 - i;
        MoveToEx(dc, cx - 2 + i, y, nullptr);
        LineTo(dc, cx + 3 - i, y);
      }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

// Ends a mouse press. pressed is cleared before ReleaseCapture, because that sends
// WM_CAPTURECHANGED and comes back here; the nested call then stops at the first test, and
// SB_ENDSCROLL goes out once.
void EndPress(HWND h, SpinState* s) {
  if (!s->pressed) return;
  s->pressed = 0;
  KillTimer(h, kSpinTimer);
  if (GetCapture() == h) ReleaseCapture();
  Redraw(h);
  if (IsWindow(h))
    QelSendToParent(h, Horz(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s->pos)),
                    reinterpret_cast<LPARAM>(h));
}

LRESULT SpinProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  // The callback takes this control's hook off its buddy; without it, Hooks would keep an entry
  // that names the control.
  SpinState* s = qelctl::EnterControlProc<SpinState>(h, msg, w, l, &answer, nullptr,
                                   [](HWND h, SpinState* st) { if (st->buddy) Unhook(h, st->buddy); });
  if (!s) return answer;
  switch (msg) {
    case WM_CREATE:
      if (Style(h) & UDS_AUTOBUDDY) {
        // The buddy is the sibling made just before the control.
        qelwnd::WndState* me = qelwnd::LookupUi(h);
        qelwnd::WndState* parent = me ? qelwnd::LookupUi(me->parent) : nullptr;
        HWND best = nullptr;
        ULONGLONG bestSerial = 0;
        for (HWND c : qelwnd::Children(parent)) {
          qelwnd::WndState* cs = qelwnd::LookupUi(c);
          // The sibling with the highest serial below the control's own wins: among 3, 5 and 8, a
          // control with serial 7 picks 5.
          if (cs && c != h && cs->serial < me->serial && cs->serial >= bestSerial) {
            best = c;
            bestSerial = cs->serial;
          }
        }
        if (best) SetBuddy(h, s, best);
      }
      return 0;
    case WM_PAINT: return PaintControl(h, s, &Paint);
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(h); return 0;
    case WM_LBUTTONDOWN:
    // The second of two quick clicks arrives as a double click and has to step as well.
    case WM_LBUTTONDBLCLK: {
      if (s->pressed) return 0;
      s->pressed = ArrowAt(h, GET_X_LPARAM(l), GET_Y_LPARAM(l));
      s->inside = true;
      // Set before the first Step, which works out the acceleration from it and so starts with the
      // first increment.
      s->pressedAt = GetTickCount64();
      SetCapture(h);
      // The focus goes to the buddy, so typing continues there. Its handlers may destroy the
      // control, hence the test that follows.
      if (s->buddy && IsWindow(s->buddy) && GetFocus() != s->buddy) SetFocus(s->buddy);
      if (!(s = StateOf<SpinState>(h))) return 0;
      Redraw(h);
      Step(h, s, s->pressed);
      // The repeat starts only if the press survived the first step; a handler may have ended it
      // or destroyed the control.
      if ((s = StateOf<SpinState>(h)) && s->pressed) SetTimer(h, kSpinTimer, 400, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!s->pressed) return 0;
      RECT rc = ClientRect(h);
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      // Sliding off the arrow pauses stepping and sliding back resumes it. The press time is kept,
      // so the acceleration goes on from where it stood.
      bool inside = PtInRect(&rc, p) && ArrowAt(h, p.x, p.y) == s->pressed;
      if (inside != s->inside) {
        s->inside = inside;
        Redraw(h);
      }
      return 0;
    }
    case WM_TIMER:
      if (w == kSpinTimer && s->pressed) {
        // Replaces the 400 ms delay with a 100 ms repeat. The timer runs on while the pointer is
        // off the arrow.
        SetTimer(h, kSpinTimer, 100, nullptr);
        if (s->inside) Step(h, s, s->pressed);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      EndPress(h, s);
      return 0;
    case WM_KEYDOWN:
      if ((Style(h) & UDS_ARROWKEYS) && (w == VK_UP || w == VK_DOWN || w == VK_LEFT || w == VK_RIGHT)) {
        Step(h, s, (w == VK_UP || w == VK_RIGHT) ? 1 : -1);
        if (IsWindow(h))
          QelSendToParent(h, Horz(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(h));
        return 0;
      }
      return DefWindowProc(h, msg, w, l);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case UDM_SETRANGE:
      // The low half is upper and the high half is lower, both signed 16-bit; UDM_GETRANGE packs
      // them the same way. The buddy's text is not rewritten when the clamp moves pos.
      s->upper = static_cast<short>(LOWORD(l));
      s->lower = static_cast<short>(HIWORD(l));
      s->pos = std::clamp(s->pos, Lo(s), Hi(s));
      return 0;
    case UDM_GETRANGE:
      return MAKELRESULT(static_cast<WORD>(s->upper), static_cast<WORD>(s->lower));
    case UDM_SETRANGE32:
      s->lower = static_cast<int>(w);
      s->upper = static_cast<int>(l);
      s->pos = std::clamp(s->pos, Lo(s), Hi(s));
      return 0;
    case UDM_GETRANGE32:
      if (w) *reinterpret_cast<int*>(w) = s->lower;
      if (l) *reinterpret_cast<int*>(l) = s->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = s->pos;
      // The 16-bit form takes a signed low word and returns the old position as an unsigned word.
      // Neither form notifies the parent.
      int v = msg == UDM_SETPOS ? static_cast<short>(LOWORD(l)) : static_cast<int>(l);
      s->pos = std::clamp(v, Lo(s), Hi(s));
      WriteBuddy(h, s);
      return msg == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      bool error = false;
      if (Style(h) & UDS_SETBUDDYINT) {
        int v;
        // Reading the position also adopts a valid number from the buddy. With 500 typed in a
        // range of 0 to 100, pos stays and the error flag is raised; without UDS_SETBUDDYINT there
        // is no error.
        if (ReadBuddy(s, &v) && v >= Lo(s) && v <= Hi(s)) s->pos = v;
        else error = true;
      }
      if (msg == UDM_GETPOS32) {
        if (l) *reinterpret_cast<BOOL*>(l) = error;
        return s->pos;
      }
      return MAKELRESULT(static_cast<WORD>(s->pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(h, s, reinterpret_cast<HWND>(w)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(s->buddy);
    case UDM_SETBASE: {
      // 0 tells the caller that the base was refused, as it is never a valid old base.
      if (w != 10 && w != 16) return 0;
      int old = s->base;
      s->base = static_cast<int>(w);
      WriteBuddy(h, s);
      return old;
    }
    case UDM_GETBASE:
      return s->base;
    case UDM_SETACCEL: {
      const UDACCEL* a = reinterpret_cast<const UDACCEL*>(l);
      if (!a || w == 0) return FALSE;
      // The table is copied, so the caller may free its own after the call.
      s->accel.assign(a, a + w);
      return TRUE;
    }
    case UDM_GETACCEL: {
      UDACCEL* a = reinterpret_cast<UDACCEL*>(l);
      size_t n = std::min<size_t>(w, s->accel.size());
      for (size_t i = 0; a && i < n; ++i) a[i] = s->accel[i];
      // Returns the full number of entries even when fewer were copied, so a call with a null
      // pointer serves to ask for the size.
      return static_cast<LRESULT>(s->accel.size());
    }
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

void RegisterSpinClass() { RegisterControlClass(UPDOWN_CLASS, &SpinProc, CS_PARENTDC); }

}  // namespace qelctl

using namespace qelctl;

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CQelControl)

CSpinButtonCtrl::CSpinButtonCtrl() { EnsureClasses(); }
BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  // Comes before CWnd::Create, which asks for the window class by name.
  EnsureClasses();
  return CWnd::Create(UPDOWN_CLASS, nullptr, style, rc, parent, id);
}
#define QEL_UD(msg, w, l) ::SendMessage(m_hWnd, msg, (WPARAM)(w), (LPARAM)(l))
BOOL CSpinButtonCtrl::SetAccel(int n, UDACCEL* a) { return static_cast<BOOL>(QEL_UD(UDM_SETACCEL, n, a)); }
UINT CSpinButtonCtrl::GetAccel(int n, UDACCEL* a) const { return static_cast<UINT>(QEL_UD(UDM_GETACCEL, n, a)); }
int CSpinButtonCtrl::SetBase(int b) { return static_cast<int>(QEL_UD(UDM_SETBASE, b, 0)); }
UINT CSpinButtonCtrl::GetBase() const { return static_cast<UINT>(QEL_UD(UDM_GETBASE, 0, 0)); }
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* b) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(QEL_UD(UDM_SETBUDDY, b ? b->GetSafeHwnd() : nullptr, 0)));
}
CWnd* CSpinButtonCtrl::GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(QEL_UD(UDM_GETBUDDY, 0, 0))); }
// Only the low 16 bits of n travel with this message; positions beyond a short need SetPos32.
int CSpinButtonCtrl::SetPos(int n) { return static_cast<int>(QEL_UD(UDM_SETPOS, 0, MAKELPARAM(n, 0))); }
// The result still has the error flag in its high word, so callers take the position from the low
// word.
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(QEL_UD(UDM_GETPOS, 0, 0)); }
int CSpinButtonCtrl::SetPos32(int n) { return static_cast<int>(QEL_UD(UDM_SETPOS32, 0, n)); }
int CSpinButtonCtrl::GetPos32(LPBOOL err) const { return static_cast<int>(QEL_UD(UDM_GETPOS32, 0, err)); }
// The message wants upper in the low word, so the arguments change places here.
void CSpinButtonCtrl::SetRange(short lower, short upper) { QEL_UD(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
void CSpinButtonCtrl::SetRange32(int lower, int upper) { QEL_UD(UDM_SETRANGE32, lower, upper); }
DWORD CSpinButtonCtrl::GetRange() const { return static_cast<DWORD>(QEL_UD(UDM_GETRANGE, 0, 0)); }
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  DWORD r = GetRange();
  // The casts to short bring back negative bounds, which the packed DWORD holds as unsigned words.
  lower = static_cast<short>(HIWORD(r));
  upper = static_cast<short>(LOWORD(r));
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const { QEL_UD(UDM_GETRANGE32, &lower, &upper); }
#undef QEL_UD

static QelControlRegistrar s_spinReg(UPDOWN_CLASS, []() -> CWnd* { return new CSpinButtonCtrl; });
