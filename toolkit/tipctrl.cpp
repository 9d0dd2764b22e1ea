// CTipCtrl: the window's tools (subclassed, so their mouse messages reach the tip) and the
// activation that follows the texts.
#include "toolkit/tipctrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTipCtrl, CToolTipCtrl)

CTipCtrl::CTipCtrl() = default;

BOOL CTipCtrl::CreateFor(CWnd* window, int flag) {
  if (!window || !::IsWindow(window->GetSafeHwnd())) return FALSE;
  if (!Create(window, flag ? TTS_ALWAYSTIP : 0)) return FALSE;
  m_owner = window->GetSafeHwnd();
  SetMaxTipWidth(kTipMaxWidth);
  SetDelayTime(TTDT_INITIAL, static_cast<int>(kTipDelay));
  SetDelayTime(TTDT_RESHOW, static_cast<int>(kTipDelay));
  AddSubclassedTool(window, "", nullptr, 0);
  SetActive(FALSE);
  return TRUE;
}

BOOL CTipCtrl::AddSubclassedTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT_PTR id) {
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_SUBCLASS;
  ti.hwnd = window->GetSafeHwnd();
  ti.uId = id;
  if (id == 0) {
    // Id 0 is the window itself, as the tooltip wrapper names it.
    ti.uFlags |= TTF_IDISHWND;
    ti.hwnd = ::GetParent(window->GetSafeHwnd());
    ti.uId = reinterpret_cast<UINT_PTR>(window->GetSafeHwnd());
  }
  if (rect)
    ti.rect = *rect;
  else
    window->GetClientRect(&ti.rect);
  ti.lpszText = const_cast<LPSTR>(text ? text : "");
  if (!SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti))) return FALSE;
  m_tools.push_back(Tool{window->GetSafeHwnd(), id});
  return TRUE;
}

BOOL CTipCtrl::AddWindowTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT_PTR id) {
  if (!m_hWnd || !window || !::IsWindow(window->GetSafeHwnd())) return FALSE;
  if (!AddSubclassedTool(window, text, rect, id)) return FALSE;
  SetActive(TRUE);
  // The window adds its tool on the move that reached the area, which the tip saw before the
  // tool was there (and while it was off).
  RECT area{};
  if (rect) area = *rect;
  else ::GetClientRect(window->GetSafeHwnd(), &area);
  RelayPointer(window->GetSafeHwnd(), area);
  return TRUE;
}

void CTipCtrl::RemoveWindowTool(CWnd* window) {
  if (!m_hWnd || !window) return;
  const HWND h = window->GetSafeHwnd();
  for (const Tool& t : m_tools)
    if (t.window == h && !(h == m_owner && t.id == 0)) DelTool(window, t.id);
  m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                               [h, this](const Tool& t) {
                                 return t.window == h && !(h == m_owner && t.id == 0);
                               }),
                m_tools.end());
  SetActive(FALSE);
}

void CTipCtrl::UpdateText(CWnd* owner, LPCSTR text) {
  if (!m_hWnd || !owner) return;
  UpdateTipText(text ? text : "", owner, 0);
  const bool on = text && *text;
  const bool was = m_active;
  SetActive(on);
  // The relay ignores moves while the tip is off, so the move that switched it on was missed.
  const HWND h = owner->GetSafeHwnd();
  if (!on || was || !::IsWindow(h)) return;
  RECT r{};
  ::GetClientRect(h, &r);
  RelayPointer(h, r);
}

// Relays the pointer's place once when it is inside the area of the window (client
// coordinates), or a pointer that stops there would never get its tip.
void CTipCtrl::RelayPointer(HWND window, const RECT& area) {
  if (!::IsWindow(window)) return;
  POINT screen{};
  if (!GetCursorPos(&screen)) return;
  POINT p = screen;
  ::ScreenToClient(window, &p);
  if (!PtInRect(&area, p)) return;
  MSG m{window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y), GetTickCount(), screen};
  RelayEvent(&m);
}

void CTipCtrl::SetActive(BOOL active) {
  m_active = active;
  Activate(active);
}
