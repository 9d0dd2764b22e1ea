// Menus of windows: GetMenu / SetMenu, the system menu of a window, and the CWnd members and
// default handlers of the menu and owner-draw messages.
#include <unordered_map>

#include "platform/ctl/menuimpl.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/wndimpl.h"

namespace qelmenu {
namespace {

std::unordered_map<HWND, HMENU>& SystemMenus() {
  static std::unordered_map<HWND, HMENU> map;
  return map;
}

// A window has gone: its menu and its system menu go with it.
void WindowMenusGone(HWND h, HMENU menu) {
  if (menu && Find(menu)) ::DestroyMenu(menu);
  auto& map = SystemMenus();
  auto it = map.find(h);
  if (it == map.end()) return;
  ::DestroyMenu(it->second);
  map.erase(it);
}

struct InstallMenusGone {
  InstallMenusGone() { qelwnd::SetWindowMenusGone(&WindowMenusGone); }
};
InstallMenusGone g_installMenusGone;

HMENU MakeSystemMenu(HWND h) {
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  bool mdiChild = (style & WS_CHILD) != 0;
  HMENU m = CreatePopupMenu();
  auto add = [&](UINT id, const char8_t* utf8) {
    AppendMenuA(m, MF_STRING, id, Big5(utf8).c_str());
  };
  add(SC_RESTORE, u8"還原(&R)");
  add(SC_MOVE, u8"移動(&M)");
  add(SC_SIZE, u8"大小(&S)");
  add(SC_MINIMIZE, u8"最小化(&N)");
  add(SC_MAXIMIZE, u8"最大化(&X)");
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  if (mdiChild) {
    add(SC_CLOSE, u8"關閉(&C)\tCtrl+F4");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    add(SC_NEXTWINDOW, u8"下一個(&T)\tCtrl+F6");
  } else {
    add(SC_CLOSE, u8"關閉(&C)\tAlt+F4");
  }
  SetMenuDefaultItem(m, SC_CLOSE, FALSE);
  if (Menu* rec = Find(m)) rec->system = true;
  return m;
}

}  // namespace
}  // namespace qelmenu

using namespace qelmenu;

HMENU GetMenu(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return nullptr;
  HMENU m = w->QelGetMenuHandle();
  return Find(m) ? m : nullptr;
}

BOOL SetMenu(HWND h, HMENU m) {
  CWnd* w = CWnd::FromHandle(h);
  if (!w || (m && !Find(m))) return FALSE;
  if (!w->QelSetMenuHandle(m)) return FALSE;
  BarRefresh(h);
  return TRUE;
}

BOOL DrawMenuBar(HWND h) {
  if (!::IsWindow(h)) return FALSE;
  BarRefresh(h);
  return TRUE;
}

HMENU GetSystemMenu(HWND h, BOOL revert) {
  if (!::IsWindow(h)) return nullptr;
  auto& map = SystemMenus();
  auto it = map.find(h);
  if (revert) {
    if (it != map.end()) {
      ::DestroyMenu(it->second);
      map.erase(it);
    }
    return nullptr;
  }
  if (!(GetWindowLong(h, GWL_STYLE) & WS_SYSMENU)) return nullptr;
  if (it != map.end() && IsMenu(it->second)) return it->second;
  HMENU m = MakeSystemMenu(h);
  map[h] = m;
  return m;
}

BOOL HiliteMenuItem(HWND h, HMENU menu, UINT item, UINT flags) {
  Menu* holder = nullptr;
  int pos = 0;
  Item* it = Locate(menu, item, flags, &holder, &pos);
  if (!it || holder->handle != menu) return FALSE;
  if (flags & MF_HILITE) it->state |= MF_HILITE;
  else it->state &= ~MF_HILITE;
  if (GetMenu(h) == menu) BarRefresh(h);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnUnInitMenuPopup(CMenu*, UINT) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
void CWnd::OnEnterMenuLoop(BOOL) { Default(); }
void CWnd::OnExitMenuLoop(BOOL) { Default(); }

// A menu item is drawn by its menu's object; a control's item by the control's object (its
// owner-draw virtual, through OnChildNotify).
void CWnd::OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* dis) {
  if (!dis) return;
  if (dis->CtlType == ODT_MENU) {
    if (CMenu* m = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem))) m->DrawItem(dis);
    return;
  }
  if (CWnd* child = CWnd::FromHandlePermanent(dis->hwndItem)) {
    LRESULT r = 0;
    if (child != this && child->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(nIDCtl),
                                              reinterpret_cast<LPARAM>(dis), &r))
      return;
  }
  Default();
}

// A menu item is measured by the object of the menu that holds it: the popup being tracked for
// this window, else the window's menu; a control's item by the control with that id.
void CWnd::OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* mis) {
  if (!mis) return;
  if (mis->CtlType == ODT_MENU) {
    HWND owner = nullptr;
    HMENU root = QelTrackingMenu(&owner);
    if (owner != m_hWnd) root = ::GetMenu(m_hWnd);
    Menu* holder = nullptr;
    if (root && Locate(root, mis->itemID, MF_BYCOMMAND, &holder) && holder)
      if (CMenu* m = CMenu::FromHandlePermanent(holder->handle)) m->MeasureItem(mis);
    return;
  }
  if (CWnd* child = GetDlgItem(nIDCtl)) {
    LRESULT r = 0;
    if (child->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl),
                             reinterpret_cast<LPARAM>(mis), &r))
      return;
  }
  Default();
}
