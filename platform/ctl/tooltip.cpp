// Tooltips ("tooltips_class32"): a topmost popup showing the text of the tool under the
// pointer after the initial delay, hidden after the pop delay, on a click, or when the pointer
// leaves; tools per window or rectangle, texts given or asked through TTN_GETDISPINFO, mouse
// messages relayed (or taken by subclassing the tool's window); and CToolTipCtrl.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/sys/clock.h"
#include "platform/sys/resource.h"

namespace qelcmn {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kCheckTimer = 3;
constexpr UINT kCheckPeriod = 100;
constexpr int kPadX = 3, kPadY = 1;

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  std::string text;
  bool callback = false;
  HINSTANCE hinst = nullptr;
  UINT textId = 0;            // a string resource of hinst
  LPARAM lParam = 0;
};

struct Tip {
  std::vector<Tool> tools;
  bool active = true;
  int current = -1;           // the tool under the pointer
  bool shown = false;
  bool suppressed = false;    // a click on the current tool: no tip until another tool
  UINT initial = 500, autopop = 5000, reshow = 100;
  ULONGLONG hiddenAt = 0;
  int maxWidth = -1;
  COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
  std::string shownText;
  bool tracking = false;
  POINT trackPos{};
};

Tip* S(HWND h) { return qelctl::StateOf<Tip>(h); }

// The tool windows subclassed for TTF_SUBCLASS tools, with the tooltips that want their input.
struct Subclassed {
  WNDPROC old = nullptr;
  std::vector<HWND> tips;
};
std::map<HWND, Subclassed>& Hooked() {
  static std::map<HWND, Subclassed> map;
  return map;
}

HWND ToolWindow(const Tool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

bool SameTool(const Tool& t, HWND hwnd, UINT_PTR id) { return t.hwnd == hwnd && t.id == id; }

int FindTool(const Tip* s, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < s->tools.size(); ++i)
    if (SameTool(s->tools[i], hwnd, id)) return static_cast<int>(i);
  return -1;
}

// The tool at a point of a window (client coordinates): a rectangle of the window before the
// whole window, which would otherwise hide every rectangle tool of its window.
int ToolAt(const Tip* s, HWND wnd, POINT p) {
  int whole = -1;
  for (size_t i = 0; i < s->tools.size(); ++i) {
    const Tool& t = s->tools[i];
    if (t.flags & TTF_IDISHWND) {
      if (whole < 0 && reinterpret_cast<HWND>(t.id) == wnd) whole = static_cast<int>(i);
    } else if (t.hwnd == wnd && PtInRect(&t.rect, p)) {
      return static_cast<int>(i);
    }
  }
  return whole;
}

LRESULT SubclassProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto it = Hooked().find(h);
  if (it == Hooked().end()) return DefWindowProc(h, msg, w, l);
  WNDPROC old = it->second.old;
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_NCMOUSEMOVE) {
    MSG m{h, msg, w, l, GetTickCount(), {}};
    GetCursorPos(&m.pt);
    std::vector<HWND> tips = it->second.tips;
    for (HWND tip : tips)
      if (::IsWindow(tip)) SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    Hooked().erase(h);
  }
  return CallWindowProc(old, h, msg, w, l);
}

void Subclass(HWND tip, HWND wnd) {
  if (!::IsWindow(wnd)) return;
  auto& map = Hooked();
  auto it = map.find(wnd);
  if (it == map.end()) {
    Subclassed s;
    s.old = reinterpret_cast<WNDPROC>(SetWindowLong(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
    it = map.emplace(wnd, s).first;
  }
  if (std::find(it->second.tips.begin(), it->second.tips.end(), tip) == it->second.tips.end())
    it->second.tips.push_back(tip);
}

void Unsubclass(HWND tip, HWND wnd) {
  auto& map = Hooked();
  auto it = map.find(wnd);
  if (it == map.end()) return;
  auto& tips = it->second.tips;
  tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
  if (tips.empty() && ::IsWindow(wnd) &&
      reinterpret_cast<WNDPROC>(GetWindowLong(wnd, GWL_WNDPROC)) == &SubclassProc) {
    SetWindowLong(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.old));
    map.erase(it);
  }
}

std::string TextOf(HWND h, Tip* s, int i) {
  Tool& t = s->tools[static_cast<size_t>(i)];
  if (!t.callback) {
    if (t.textId) {
      char buf[512];
      int n = LoadStringA(t.hinst ? t.hinst : AfxGetResourceHandle(), t.textId, buf, sizeof buf);
      return std::string(buf, static_cast<size_t>(std::max(0, n)));
    }
    return t.text;
  }
  NMTTDISPINFOA di{};
  di.hdr.hwndFrom = h;
  di.hdr.idFrom = t.id;
  di.hdr.code = TTN_GETDISPINFOA;
  di.uFlags = t.flags;
  di.lParam = t.lParam;
  HWND to = t.hwnd;
  UINT_PTR id = t.id;
  if (::IsWindow(to)) SendMessage(to, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&di));
  if (!(s = S(h))) return std::string();
  std::string text;
  if (di.lpszText && IS_INTRESOURCE(di.lpszText)) {
    char buf[512];
    int n = LoadStringA(di.hinst ? di.hinst : AfxGetResourceHandle(),
                        static_cast<UINT>(reinterpret_cast<uintptr_t>(di.lpszText)), buf, sizeof buf);
    text.assign(buf, static_cast<size_t>(std::max(0, n)));
  } else if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACK) {
    text = di.lpszText;
  } else {
    text.assign(di.szText, strnlen(di.szText, sizeof di.szText));
  }
  if (di.uFlags & TTF_DI_SETITEM) {
    int k = FindTool(s, to, id);
    if (k >= 0) {
      s->tools[static_cast<size_t>(k)].text = text;
      s->tools[static_cast<size_t>(k)].callback = false;
    }
  }
  return text;
}

SIZE Measure(HWND h, const Tip* s, const std::string& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, qelctl::FontOf(h));
  RECT r{0, 0, s->maxWidth > 0 ? s->maxWidth : 32767, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_NOPREFIX | (s->maxWidth > 0 ? DT_WORDBREAK : 0));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void Hide(HWND h, Tip* s) {
  KillTimer(h, kPopTimer);
  if (!s->shown) return;
  s->shown = false;
  s->hiddenAt = GetTickCount64();
  ShowWindow(h, SW_HIDE);
  if (s->current >= 0 && s->current < static_cast<int>(s->tools.size())) {
    const Tool& t = s->tools[static_cast<size_t>(s->current)];
    NMHDR nm{h, t.id, TTN_POP};
    if (::IsWindow(t.hwnd)) SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&nm));
  }
}

// Shows the current tool's tip below the pointer (or at the tracking position), on the screen.
void Show(HWND h, Tip* s) {
  if (s->current < 0 || s->current >= static_cast<int>(s->tools.size()) || !s->active) return;
  std::string text = TextOf(h, s, s->current);
  if (!(s = S(h)) || text.empty() || s->current < 0) return;
  s->shownText = text;
  SIZE sz = Measure(h, s, text);
  RECT wr{0, 0, sz.cx + 2 * kPadX, sz.cy + 2 * kPadY};
  AdjustWindowRectEx(&wr, static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)));
  int w = wr.right - wr.left, hh = wr.bottom - wr.top;
  POINT p{};
  const Tool& t = s->tools[static_cast<size_t>(s->current)];
  if (s->tracking) {
    p = s->trackPos;
  } else if (t.flags & TTF_CENTERTIP) {
    RECT r = t.rect;
    if (t.flags & TTF_IDISHWND) GetClientRect(ToolWindow(t), &r);
    POINT a{(r.left + r.right) / 2, r.bottom};
    ClientToScreen(ToolWindow(t), &a);
    p = POINT{a.x - w / 2, a.y};
  } else {
    GetCursorPos(&p);
    p.y += GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
  }
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  p.x = std::clamp<LONG>(p.x, work.left, std::max<LONG>(work.left, work.right - w));
  p.y = std::clamp<LONG>(p.y, work.top, std::max<LONG>(work.top, work.bottom - hh));
  NMHDR nm{h, t.id, TTN_SHOW};
  HWND to = t.hwnd;
  bool placed = ::IsWindow(to) && SendMessage(to, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&nm)) != 0;
  if (!(s = S(h))) return;
  if (!placed) SetWindowPos(h, HWND_TOPMOST, p.x, p.y, w, hh, SWP_NOACTIVATE);
  s->shown = true;
  ShowWindow(h, SW_SHOWNA);
  InvalidateRect(h, nullptr, TRUE);
  if (!s->tracking) SetTimer(h, kPopTimer, s->autopop, nullptr);
}

void Arm(HWND h, Tip* s) {
  bool quick = s->hiddenAt && GetTickCount64() - s->hiddenAt < 500;
  SetTimer(h, kShowTimer, quick ? s->reshow : s->initial, nullptr);
  SetTimer(h, kCheckTimer, kCheckPeriod, nullptr);
}

void Relay(HWND h, Tip* s, const MSG* m) {
  if (!m || !s->active || s->tracking) return;
  switch (m->message) {
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
      int tool = ToolAt(s, m->hwnd, p);
      if (tool == s->current) {
        if (tool >= 0 && !s->shown && !s->suppressed) SetTimer(h, kCheckTimer, kCheckPeriod, nullptr);
        return;
      }
      bool wasShown = s->shown;
      Hide(h, s);
      s->current = tool;
      s->suppressed = false;
      KillTimer(h, kShowTimer);
      if (tool >= 0) {
        if (wasShown) s->hiddenAt = GetTickCount64();
        Arm(h, s);
      }
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      KillTimer(h, kShowTimer);
      Hide(h, s);
      s->suppressed = true;
      return;
    default:
      return;
  }
}

// The pointer may have left the tool without a relayed message: looked at while a tip is due.
void Check(HWND h, Tip* s) {
  if (s->current < 0 || s->current >= static_cast<int>(s->tools.size())) {
    KillTimer(h, kCheckTimer);
    return;
  }
  const Tool& t = s->tools[static_cast<size_t>(s->current)];
  HWND wnd = ToolWindow(t);
  POINT p{};
  GetCursorPos(&p);
  bool inside = false;
  if (::IsWindow(wnd) && IsWindowVisible(wnd)) {
    POINT c = p;
    ScreenToClient(wnd, &c);
    RECT r = t.rect;
    if (t.flags & TTF_IDISHWND) GetClientRect(wnd, &r);
    inside = PtInRect(&r, c) != FALSE;
  }
  if (!inside) {
    KillTimer(h, kShowTimer);
    KillTimer(h, kCheckTimer);
    Hide(h, s);
    s->current = -1;
    s->suppressed = false;
  }
}

void FillInfo(const Tool& t, TOOLINFOA* out) {
  out->uFlags = t.flags;
  out->hwnd = t.hwnd;
  out->uId = t.id;
  out->rect = t.rect;
  out->hinst = t.hinst;
  out->lParam = t.lParam;
  if (out->lpszText && !t.callback && !t.textId) CopyText(t.text, out->lpszText, 80);
  else if (t.callback) out->lpszText = LPSTR_TEXTCALLBACK;
}

void ApplyInfo(Tool& t, const TOOLINFOA* in) {
  t.flags = in->uFlags;
  t.hwnd = in->hwnd;
  t.id = in->uId;
  t.rect = in->rect;
  t.hinst = in->hinst;
  t.lParam = in->lParam;
  t.callback = in->lpszText == LPSTR_TEXTCALLBACK;
  t.textId = in->lpszText && IS_INTRESOURCE(in->lpszText) && !t.callback
                 ? static_cast<UINT>(reinterpret_cast<uintptr_t>(in->lpszText)) : 0;
  t.text = (!t.callback && !t.textId && in->lpszText) ? in->lpszText : "";
}

// The tools' windows leave the tip's subclass with it.
void TipDestroyed(HWND h, Tip* s) {
  for (const Tool& t : s->tools)
    if (t.flags & TTF_SUBCLASS) Unsubclass(h, ToolWindow(t));
}

LRESULT TipProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  Tip* s = qelctl::EnterControlProc<Tip>(h, msg, w, l, &answer, nullptr, &TipDestroyed);
  if (!s) return answer;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      CDC* dc = CDC::FromHandle(hdc);
      RECT cl = qelctl::ClientRect(h);
      dc->FillSolidRect(&cl, s->bk == CLR_DEFAULT ? qelctl::Sys(COLOR_INFOBK) : s->bk);
      HGDIOBJ old = SelectObject(hdc, qelctl::FontOf(h));
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(s->fg == CLR_DEFAULT ? qelctl::Sys(COLOR_INFOTEXT) : s->fg);
      RECT tr{kPadX, kPadY, cl.right - kPadX, cl.bottom - kPadY};
      dc->DrawText(s->shownText.c_str(), static_cast<int>(s->shownText.size()), &tr,
                   DT_NOPREFIX | (s->maxWidth > 0 ? DT_WORDBREAK : 0));
      SelectObject(hdc, old);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_TIMER:
      if (w == kShowTimer) {
        KillTimer(h, kShowTimer);
        if (!s->suppressed) Show(h, s);
      } else if (w == kPopTimer) {
        Hide(h, s);
        s->suppressed = true;
      } else if (w == kCheckTimer) {
        Check(h, s);
      }
      return 0;
    case TTM_ACTIVATE:
      s->active = w != 0;
      if (!s->active) {
        KillTimer(h, kShowTimer);
        Hide(h, s);
        s->current = -1;
      }
      return 0;
    case TTM_SETDELAYTIME: {
      int ms = static_cast<short>(LOWORD(l));
      switch (w) {
        case TTDT_AUTOMATIC:
          if (ms < 0) ms = 500;
          s->initial = static_cast<UINT>(ms);
          s->autopop = static_cast<UINT>(ms) * 10;
          s->reshow = static_cast<UINT>(ms) / 5;
          break;
        case TTDT_INITIAL: s->initial = ms < 0 ? 500 : static_cast<UINT>(ms); break;
        case TTDT_AUTOPOP: s->autopop = ms < 0 ? 5000 : static_cast<UINT>(ms); break;
        case TTDT_RESHOW: s->reshow = ms < 0 ? 100 : static_cast<UINT>(ms); break;
        default: break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return w == TTDT_AUTOPOP ? s->autopop : w == TTDT_RESHOW ? s->reshow : s->initial;
    case TTM_ADDTOOLA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
      if (!ti) return FALSE;
      Tool t;
      ApplyInfo(t, ti);
      int k = FindTool(s, t.hwnd, t.id);
      if (k >= 0) s->tools[static_cast<size_t>(k)] = t;
      else s->tools.push_back(t);
      if (t.flags & TTF_SUBCLASS) Subclass(h, ToolWindow(t));
      return TRUE;
    }
    case TTM_DELTOOLA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
      int k = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (k < 0) return 0;
      Tool gone = s->tools[static_cast<size_t>(k)];
      if (s->current == k) {
        Hide(h, s);
        s->current = -1;
      } else if (s->current > k) {
        --s->current;
      }
      s->tools.erase(s->tools.begin() + k);
      if (gone.flags & TTF_SUBCLASS) {
        bool still = false;
        for (const Tool& t : s->tools) still = still || ((t.flags & TTF_SUBCLASS) && ToolWindow(t) == ToolWindow(gone));
        if (!still) Unsubclass(h, ToolWindow(gone));
      }
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
      int k = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (k >= 0) s->tools[static_cast<size_t>(k)].rect = ti->rect;
      return 0;
    }
    case TTM_GETTOOLINFOA: {
      auto* ti = reinterpret_cast<TOOLINFOA*>(l);
      int k = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (k < 0) return FALSE;
      FillInfo(s->tools[static_cast<size_t>(k)], ti);
      return TRUE;
    }
    case TTM_SETTOOLINFOA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
      int k = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (k >= 0) ApplyInfo(s->tools[static_cast<size_t>(k)], ti);
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
      int k = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (k < 0) return 0;
      Tool& t = s->tools[static_cast<size_t>(k)];
      t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
      t.textId = ti->lpszText && IS_INTRESOURCE(ti->lpszText) && !t.callback
                     ? static_cast<UINT>(reinterpret_cast<uintptr_t>(ti->lpszText)) : 0;
      if (t.textId) t.hinst = ti->hinst;
      t.text = (!t.callback && !t.textId && ti->lpszText) ? ti->lpszText : "";
      if (s->shown && s->current == k) Show(h, s);
      return 0;
    }
    case TTM_GETTEXTA: {
      auto* ti = reinterpret_cast<TOOLINFOA*>(l);
      int k = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (k < 0 || !ti->lpszText) return 0;
      std::string t = TextOf(h, s, k);
      int size = w ? static_cast<int>(w) : 80;
      CopyText(t, ti->lpszText, size);
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s->tools.size());
    case TTM_ENUMTOOLSA: {
      auto* ti = reinterpret_cast<TOOLINFOA*>(l);
      if (!ti || w >= s->tools.size()) return FALSE;
      FillInfo(s->tools[w], ti);
      return TRUE;
    }
    case TTM_GETCURRENTTOOLA: {
      if (s->current < 0 || !s->shown) return FALSE;
      if (auto* ti = reinterpret_cast<TOOLINFOA*>(l)) FillInfo(s->tools[static_cast<size_t>(s->current)], ti);
      return TRUE;
    }
    case TTM_HITTESTA: {
      auto* hi = reinterpret_cast<TTHITTESTINFOA*>(l);
      if (!hi) return FALSE;
      int k = ToolAt(s, hi->hwnd, hi->pt);
      if (k < 0) return FALSE;
      FillInfo(s->tools[static_cast<size_t>(k)], &hi->ti);
      return TRUE;
    }
    case TTM_RELAYEVENT:
      Relay(h, s, reinterpret_cast<const MSG*>(l));
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      int old = s->maxWidth;
      s->maxWidth = static_cast<int>(l);
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return s->maxWidth;
    case TTM_SETTIPBKCOLOR: s->bk = static_cast<COLORREF>(w); InvalidateRect(h, nullptr, TRUE); return 0;
    case TTM_SETTIPTEXTCOLOR: s->fg = static_cast<COLORREF>(w); InvalidateRect(h, nullptr, TRUE); return 0;
    case TTM_GETTIPBKCOLOR: return static_cast<LRESULT>(s->bk == CLR_DEFAULT ? qelctl::Sys(COLOR_INFOBK) : s->bk);
    case TTM_GETTIPTEXTCOLOR: return static_cast<LRESULT>(s->fg == CLR_DEFAULT ? qelctl::Sys(COLOR_INFOTEXT) : s->fg);
    case TTM_POP:
      KillTimer(h, kShowTimer);
      Hide(h, s);
      return 0;
    case TTM_UPDATE:
      if (s->shown) Show(h, s);
      return 0;
    case TTM_TRACKACTIVATE: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
      int k = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (w && k >= 0) {
        s->tracking = true;
        s->current = k;
        Show(h, s);
      } else {
        Hide(h, s);
        s->tracking = false;
      }
      return 0;
    }
    case TTM_TRACKPOSITION:
      s->trackPos = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      if (s->tracking && s->shown) SetWindowPos(h, nullptr, s->trackPos.x, s->trackPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

void RegisterToolTipClass() { qelctl::RegisterControlClass(TOOLTIPS_CLASSA, &TipProc, CS_SAVEBITS); }

}  // namespace qelcmn

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CToolTipCtrl, CQelControl)

namespace {
LRESULT Send(const CToolTipCtrl* c, UINT m, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(c->m_hWnd, m, w, l); }

// A tool without an id is its whole window (found by the window's handle under its parent); one
// with an id is a rectangle of the window.
TOOLINFO ToolFor(CWnd* wnd, UINT_PTR id) {
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  HWND h = wnd ? wnd->GetSafeHwnd() : nullptr;
  if (id == 0) {
    ti.hwnd = ::GetParent(h);
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(h);
  } else {
    ti.hwnd = h;
    ti.uId = id;
  }
  return ti;
}
}  // namespace

CToolTipCtrl::CToolTipCtrl() { qelcmn::EnsureCommonClasses(); }

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  qelcmn::EnsureCommonClasses();
  return CWnd::CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr, WS_POPUP | WS_BORDER | style,
                        0, 0, 0, 0, parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR id) {
  TOOLINFO ti = ToolFor(wnd, id);
  if (rect) ti.rect = *rect;
  ti.lpszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(Send(this, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}
BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR id) {
  TOOLINFO ti = ToolFor(wnd, id);
  if (rect) ti.rect = *rect;
  ti.hinst = AfxGetResourceHandle();
  ti.lpszText = MAKEINTRESOURCE(textId);
  return static_cast<BOOL>(Send(this, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}
void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
  TOOLINFO ti = ToolFor(wnd, id);
  Send(this, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}
void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id) {
  TOOLINFO ti = ToolFor(wnd, id);
  ti.lpszText = const_cast<LPSTR>(text);
  Send(this, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}
void CToolTipCtrl::UpdateTipText(UINT textId, CWnd* wnd, UINT_PTR id) {
  TOOLINFO ti = ToolFor(wnd, id);
  ti.hinst = AfxGetResourceHandle();
  ti.lpszText = MAKEINTRESOURCE(textId);
  Send(this, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}
void CToolTipCtrl::GetText(CString& str, CWnd* wnd, UINT_PTR id) const {
  char buf[1024] = {};
  TOOLINFO ti = ToolFor(wnd, id);
  ti.lpszText = buf;
  Send(this, TTM_GETTEXTA, sizeof buf, reinterpret_cast<LPARAM>(&ti));
  str = buf;
}
BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& out, CWnd* wnd, UINT_PTR id) const {
  out = ToolFor(wnd, id);
  return static_cast<BOOL>(Send(this, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&out)));
}
void CToolTipCtrl::SetToolInfo(LPTOOLINFO ti) { Send(this, TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(ti)); }
void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) {
  TOOLINFO ti = ToolFor(wnd, id);
  if (rect) ti.rect = *rect;
  Send(this, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
}
int CToolTipCtrl::GetToolCount() const { return static_cast<int>(Send(this, TTM_GETTOOLCOUNT)); }
BOOL CToolTipCtrl::HitTest(CWnd* wnd, CPoint pt, LPTOOLINFO info) const {
  TTHITTESTINFO hi{};
  hi.hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
  hi.pt = pt;
  hi.ti.cbSize = sizeof hi.ti;
  BOOL r = static_cast<BOOL>(Send(this, TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hi)));
  if (r && info) *info = hi.ti;
  return r;
}
void CToolTipCtrl::RelayEvent(LPMSG msg) { Send(this, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
void CToolTipCtrl::Activate(BOOL on) { Send(this, TTM_ACTIVATE, static_cast<WPARAM>(on)); }
void CToolTipCtrl::SetDelayTime(UINT delay) { Send(this, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(delay, 0)); }
void CToolTipCtrl::SetDelayTime(DWORD which, int ms) { Send(this, TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0)); }
int CToolTipCtrl::GetDelayTime(DWORD which) const { return static_cast<int>(Send(this, TTM_GETDELAYTIME, which)); }
int CToolTipCtrl::SetMaxTipWidth(int w) { return static_cast<int>(Send(this, TTM_SETMAXTIPWIDTH, 0, w)); }
int CToolTipCtrl::GetMaxTipWidth() const { return static_cast<int>(Send(this, TTM_GETMAXTIPWIDTH)); }
void CToolTipCtrl::SetTipBkColor(COLORREF c) { Send(this, TTM_SETTIPBKCOLOR, c); }
COLORREF CToolTipCtrl::GetTipBkColor() const { return static_cast<COLORREF>(Send(this, TTM_GETTIPBKCOLOR)); }
void CToolTipCtrl::SetTipTextColor(COLORREF c) { Send(this, TTM_SETTIPTEXTCOLOR, c); }
COLORREF CToolTipCtrl::GetTipTextColor() const { return static_cast<COLORREF>(Send(this, TTM_GETTIPTEXTCOLOR)); }
void CToolTipCtrl::Pop() { Send(this, TTM_POP); }
void CToolTipCtrl::Update() { Send(this, TTM_UPDATE); }

static QelControlRegistrar s_tipReg(TOOLTIPS_CLASSA, []() -> CWnd* { return new CToolTipCtrl; });
