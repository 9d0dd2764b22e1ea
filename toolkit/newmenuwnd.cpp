// The popup menu windows: the window-procedure hook, the subclassing of popup menu windows, their
// window procedure, and the draw styles' work on those windows (background, flat border and its
// joint with the open bar entry, the closing of an owner-drawn popup).
#include "toolkit/newmenuwnd.h"

#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/sys/atoms.h"
#include "platform/sys/thread.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawmodule.h"
#include "toolkit/menustyle.h"
#include "toolkit/newmenu.h"

namespace {

// Watches the thread's sent messages for new popup menu windows and puts MenuWndProc in front of
// their own procedure. The old procedure is kept as a window property and the rest in a
// MenuWndInfo in the Windows() map, both of which last until the window is hidden, destroyed or
// moved with a new size. SetPendingPopupMenu has to name the menu before its window is caught,
// since SubclassMenuWindow takes that handle once and clears it. MenuWndProc then lets the current
// style erase, size and frame the window, and UnsubclassMenuWindow undoes it all and has the style
// tell the menu that its window has gone.
constexpr char kOldProcProp[] = "OldMenuProc";
constexpr UINT kMenuSizeMessage = 0x01E2;   // the popup menu's internal size message

HHOOK g_hook = nullptr;
ATOM g_atom = 0;
HMENU g_pendingPopup = nullptr;

// Each record has its own allocation, so the pointers given out by LookupMenuWndInfo survive a
// rehash, but not an UnsubclassMenuWindow for that window.
std::unordered_map<HWND, std::unique_ptr<MenuWndInfo>>& Windows() {
  static std::unordered_map<HWND, std::unique_ptr<MenuWndInfo>> map(10);
  return map;
}

bool IsPopupMenuClass(HWND wnd) {
  char cls[16] = {};
  return GetClassNameA(wnd, cls, sizeof cls) > 0 && std::strcmp(cls, QEL_POPUPMENU_CLASS) == 0;
}

WNDPROC SavedProc(HWND wnd) { return reinterpret_cast<WNDPROC>(GetPropA(wnd, kOldProcProp)); }

// The position rule of moves: a pure move is recorded; a move that also resizes ends the
// subclassing (the window is then shown as something else). False when the window was let go.
bool NotePosition(HWND wnd, const WINDOWPOS* pos) {
  MenuWndInfo* info = LookupMenuWndInfo(wnd);
  if (!info || !pos || (pos->flags & SWP_NOMOVE)) return true;
  // The first position is only recorded, whatever size comes with it; the size test applies to
  // later moves.
  if (!info->placed) {
    info->placed = true;
    info->x = pos->x;
    info->y = pos->y;
    return true;
  }
  if (info->x == pos->x && info->y == pos->y) return true;
  RECT wr{};
  GetWindowRect(wnd, &wr);
  // With (100, 50) recorded and a window of 200 x 300, a move to (120, 50) at 200 x 300 is just
  // noted, while one at 220 x 300 ends the subclassing.
  const bool resizes = !(pos->flags & SWP_NOSIZE) &&
                       (pos->cx != wr.right - wr.left || pos->cy != wr.bottom - wr.top);
  if (resizes) {
    UnsubclassMenuWindow(wnd);
    return false;
  }
  info->x = pos->x;
  info->y = pos->y;
  return true;
}

// The screen rectangle of the bar entry that opens sub (the bar of the frame showing it).
CRect MenuBarEntryRect(HWND frame, CNewMenu* bar, HMENU sub) {
  // The rectangle stays empty if there is no bar, no such entry or no frame window, and
  // OnNcPaintWindow takes that as "no joint to draw".
  CRect rc(0, 0, 0, 0);
  if (!bar || !sub || !::IsWindow(frame)) return rc;
  const int n = ::GetMenuItemCount(bar->m_hMenu);
  for (int i = 0; i < n; ++i)
    if (::GetSubMenu(bar->m_hMenu, i) == sub) {
      RECT r{};
      if (::GetMenuItemRect(frame, bar->m_hMenu, static_cast<UINT>(i), &r)) rc = r;
      break;
    }
  return rc;
}

}  // namespace

// ---- The hook.
BOOL InstallMenuHook() {
  if (g_hook) return TRUE;
  // The hook covers the calling thread only, so menus shown by other threads are not caught.
  g_hook = SetWindowsHookExA(WH_CALLWNDPROC, &MenuHookProc, nullptr, GetCurrentThreadId());
  if (!g_hook) {
    CDrawModule::ShowLastError();
    return FALSE;
  }
  return TRUE;
}

void RemoveMenuHook() {
  if (!g_hook) return;
  if (!UnhookWindowsHookEx(g_hook)) CDrawModule::ShowLastError();
  // Cleared even when the unhooking failed, so that a later InstallMenuHook sets a new hook.
  g_hook = nullptr;
}

LRESULT MenuHookProc(int code, WPARAM wParam, LPARAM lParam) {
  // Whatever the code, the call is passed on below; other hooks in the chain depend on that.
  if (code == HC_ACTION && lParam) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (cwp->message == WM_CREATE || cwp->message == kMenuSizeMessage)
      SubclassMenuWindow(cwp->hwnd, cwp->message == kMenuSizeMessage);
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

void SetPendingPopupMenu(HMENU menu) { g_pendingPopup = menu; }
HMENU PendingPopupMenu() { return g_pendingPopup; }

// ---- Subclassing.
BOOL SubclassMenuWindow(HWND wnd, BOOL caughtVisible) {
  if (!::IsWindow(wnd) || !IsPopupMenuClass(wnd)) return FALSE;
  auto& map = Windows();
  // A window caught before is not subclassed twice; it only takes over the menu now pending, and
  // FALSE tells that nothing new was set up.
  if (auto it = map.find(wnd); it != map.end()) {
    if (g_pendingPopup) {
      it->second->menu = g_pendingPopup;
      g_pendingPopup = nullptr;
    }
    return FALSE;
  }
  // A procedure saved earlier is kept. Reading the current one again could store MenuWndProc
  // itself, which would then call itself without end.
  if (!SavedProc(wnd)) {
    auto proc = reinterpret_cast<HANDLE>(GetWindowLongPtr(wnd, GWLP_WNDPROC));
    if (!SetPropA(wnd, kOldProcProp, proc) || GetPropA(wnd, kOldProcProp) != proc) {
      CDrawModule::ShowLastError();
      return FALSE;
    }
  }
  g_atom = GlobalAddAtomA(kOldProcProp);
  auto info = std::make_unique<MenuWndInfo>();
  // Has to be read before OnInitWindow strips the border bits, as OnUnInitWindow restores from
  // these values.
  info->savedStyle = static_cast<DWORD>(GetWindowLongPtr(wnd, GWL_STYLE));
  info->savedExStyle = static_cast<DWORD>(GetWindowLongPtr(wnd, GWL_EXSTYLE));
  info->flags = caughtVisible ? MenuWndInfo::kCaughtVisible : 0;
  info->menu = g_pendingPopup;
  g_pendingPopup = nullptr;
  MenuWndInfo* raw = info.get();
  map.emplace(wnd, std::move(info));
  // Property and map entry must exist by now: without the first MenuWndProc falls back to
  // DefWindowProc, and without the second the style gets no record.
  SetWindowLongPtr(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuWndProc));
  if (CNewMenuStyle* style = CurrentMenuStyle()) style->OnInitWindow(wnd, raw);
  return TRUE;
}

void UnsubclassMenuWindow(HWND wnd) {
  if (WNDPROC old = SavedProc(wnd)) {
    SetWindowLongPtr(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    RemovePropA(wnd, kOldProcProp);
    if (g_atom) GlobalDeleteAtom(g_atom);
  }
  auto& map = Windows();
  auto it = map.find(wnd);
  if (it == map.end()) return;
  // The record leaves the map but lives to the end of this method, so the style can still read it
  // while lookups already give null. A repeated call finds neither property nor record and does
  // nothing.
  std::unique_ptr<MenuWndInfo> info = std::move(it->second);
  map.erase(it);
  if (CNewMenuStyle* style = CurrentMenuStyle()) style->OnUnInitWindow(wnd, info.get());
}

MenuWndInfo* LookupMenuWndInfo(HWND wnd) {
  auto& map = Windows();
  auto it = map.find(wnd);
  return it == map.end() ? nullptr : it->second.get();
}

LRESULT MenuWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Fetched before the switch because several cases remove the property and still have to pass the
  // message to the old procedure.
  WNDPROC old = SavedProc(wnd);
  if (!old) return DefWindowProc(wnd, msg, wParam, lParam);
  CNewMenuStyle* style = CurrentMenuStyle();
  MenuWndInfo* info = LookupMenuWndInfo(wnd);
  switch (msg) {
    case WM_ERASEBKGND:
      if (style && info && style->OnEraseWindow(wnd, reinterpret_cast<HDC>(wParam), info)) return 1;
      break;
    case WM_SHOWWINDOW:
      // Being hidden ends the subclassing just as destruction does; showing only passes through.
      if (wParam) break;
      UnsubclassMenuWindow(wnd);
      return CallWindowProc(old, wnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      UnsubclassMenuWindow(wnd);
      return CallWindowProc(old, wnd, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
      // The style adjusts the position first, so NotePosition records the place the window will
      // really get, which the joint with the bar entry is computed from.
      if (style && lParam) style->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
      NotePosition(wnd, reinterpret_cast<WINDOWPOS*>(lParam));
      return CallWindowProc(old, wnd, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
      NotePosition(wnd, reinterpret_cast<WINDOWPOS*>(lParam));
      return CallWindowProc(old, wnd, msg, wParam, lParam);
    case WM_NCCALCSIZE:
      if (style && lParam && style->OnNcCalcSize(reinterpret_cast<RECT*>(lParam))) return 0;
      break;
    case WM_NCPAINT: {
      // The platform's frame paints no region of its own: it goes first and the border over it.
      LRESULT r = CallWindowProc(old, wnd, msg, wParam, lParam);
      // Looked up again, as the old procedure may have run code that ended the subclassing and
      // freed the record.
      info = LookupMenuWndInfo(wnd);
      if (info && info->ncPaint && style && style->IsDecorating()) {
        // A wParam of 1 stands for the whole frame and is no region handle, so it must not reach
        // GetDCEx.
        HDC dc = wParam == 1 ? GetWindowDC(wnd)
                             : GetDCEx(wnd, reinterpret_cast<HRGN>(wParam), DCX_WINDOW | DCX_INTERSECTRGN);
        if (dc) {
          style->OnNcPaintWindow(wnd, dc, info);
          ReleaseDC(wnd, dc);
        }
      }
      // Set after the test above: while ncPaint is 0, a paint only raises the mark, and the border
      // is drawn from the next one on.
      if ((info = LookupMenuWndInfo(wnd))) info->ncPaint = 1;
      return r;
    }
    default:
      break;
  }
  return CallWindowProc(old, wnd, msg, wParam, lParam);
}

// ---- The styles' work on popup menu windows.
void CNewMenuStyle::OnInitWindow(HWND wnd, MenuWndInfo* info) {
  if (!IsDecorating() || !info) return;
  // Tells OnUnInitWindow that the styles need restoring, even if the current style has changed by
  // then.
  info->flags |= MenuWndInfo::kStylesChanged;
  const auto style = static_cast<DWORD>(GetWindowLongPtr(wnd, GWL_STYLE));
  const auto ex = static_cast<DWORD>(GetWindowLongPtr(wnd, GWL_EXSTYLE));
  SetWindowLongPtr(wnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~WS_BORDER));
  SetWindowLongPtr(wnd, GWL_EXSTYLE,
                   static_cast<LONG_PTR>(ex & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE)));
}

void CNewMenuStyle::OnUnInitWindow(HWND wnd, MenuWndInfo* info) {
  if (!info) return;
  // The menu is told before the style check, so its parent's open count also drops for windows
  // whose styles were left alone.
  if (auto* menu = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(info->menu)))
    menu->OnUnInitMenuPopup(GetWindow(wnd, GW_OWNER));
  if (!(info->flags & MenuWndInfo::kStylesChanged) || !::IsWindow(wnd)) return;
  // The window keeps the visibility it has now (the saved style is from before it was shown).
  DWORD visible = static_cast<DWORD>(GetWindowLongPtr(wnd, GWL_STYLE)) & WS_VISIBLE;
  SetWindowLongPtr(wnd, GWL_STYLE, static_cast<LONG_PTR>((info->savedStyle & ~WS_VISIBLE) | visible));
  SetWindowLongPtr(wnd, GWL_EXSTYLE, static_cast<LONG_PTR>(info->savedExStyle));
}

BOOL CNewMenuStyle::OnEraseWindow(HWND wnd, HDC dc, const MenuWndInfo* info) {
  if (!dc) return FALSE;
  const COLORREF back = Number() != 1 && info && info->menu ? GetMenuBackColor() : GetSysColor(COLOR_MENU);
  RECT rc{};
  GetClientRect(wnd, &rc);
  CDC::FromHandle(dc)->FillSolidRect(&rc, back);
  return TRUE;
}

BOOL CNewMenuStyle::OnNcCalcSize(RECT* client) {
  if (!IsDecorating()) return FALSE;
  // Two pixels on each side make room for the two one-pixel frames of OnNcPaintWindow: 200 x 300
  // leaves a client area of 196 x 296. NonClientRect has to use the same 2.
  InflateRect(client, -2, -2);
  return TRUE;
}

void CNewMenuStyle::OnWindowPosChanging(WINDOWPOS* pos) {
  if (!IsDecorating()) return;
  // Size and position count only when their SWP_NO flag is absent, so each is adjusted under its
  // own test.
  if (!(pos->flags & SWP_NOSIZE)) {
    pos->cx -= 2;
    pos->cy -= 2;
  }
  if (!(pos->flags & SWP_NOMOVE)) pos->y -= 1;
}

CRect CNewMenuStyle::NonClientRect(HWND wnd) const {
  CRect rc;
  GetWindowRect(wnd, &rc);
  if (IsDecorating()) rc.DeflateRect(2, 2);
  return rc;
}

void CNewMenuStyle::OnNcPaintWindow(HWND wnd, HDC hdc, const MenuWndInfo* info) {
  CDC* dc = CDC::FromHandle(hdc);
  CRect wr;
  GetWindowRect(wnd, &wr);
  const int w = wr.Width(), h = wr.Height();
  const COLORREF back = GetMenuBackColor();
  CBrush outer(CDrawModule::DarkenColor(128, back));
  CBrush inner(MenuMixColor(GetSysColor(COLOR_WINDOW), back));
  CRect r1(0, 0, w, h), r2(1, 1, w - 1, h - 1);
  dc->FrameRect(&r1, &outer);
  dc->FrameRect(&r2, &inner);
  // Attached to the open bar entry: the border where the two touch takes the menu colour.
  auto* menu = info ? dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(info->menu)) : nullptr;
  auto* bar = menu ? dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(menu->Parent())) : nullptr;
  // Only a popup directly below the bar has a joint, and it needs a recorded position to be
  // located.
  if (!bar || bar->Parent() || bar->IsPopup() || !info->placed) return;
  CRect entry = MenuBarEntryRect(GetWindow(wnd, GW_OWNER), bar, info->menu);
  if (entry.IsRectEmpty()) return;
  // One pixel less at both ends of the entry leaves the popup's border standing beside it.
  if (entry.Width() >= entry.Height()) entry.DeflateRect(1, 0);
  else entry.DeflateRect(0, 1);
  CRect placed(info->x, info->y, info->x + w, info->y + h), joint;
  if (!joint.IntersectRect(&placed, &entry)) return;
  // From screen to window coordinates, as the window DC starts at the corner. For a popup of 200 x
  // 300 at (100, 50) and an entry from (100, 30) to (160, 52), the joint (101, 50)-(159, 52)
  // becomes (1, 0)-(59, 2) and covers both frames there.
  joint.OffsetRect(-info->x, -info->y);
  dc->FillSolidRect(&joint, back);
}
