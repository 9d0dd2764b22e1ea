// CMainFrame in the notification area: the icon and its tip, minimising into it with Min2Tray 1,
// the icon's clicks (restore, the tray menu) and the system commands around it.
#include <cstdio>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "frame/mainframe.h"
#include "frame/extmarketmenu.h"
#include "platform/ctl/shell.h"
#include "toolkit/newmenu.h"
#include "trade/modulehost.h"

namespace {

constexpr UINT kTrayIconId = 0;
constexpr UINT kTrayMenuResource = 181, kTrayMenuIndex = 7;

}  // namespace

void CMainFrame::SetTrayIcon(bool shown) {
  NOTIFYICONDATA nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = GetSafeHwnd();
  nid.uID = kTrayIconId;
  nid.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  nid.uCallbackMessage = kMsgTrayNotify;
  nid.hIcon = m_hAppIcon;
  char tip[300];
  std::snprintf(tip, sizeof tip, "鼠标左键点击激活%s\r\n右键点击弹出托盘菜单", g_PreName);
  std::snprintf(nid.szTip, sizeof nid.szTip, "%s", ToTradStr(tip));
  Shell_NotifyIcon(shown ? NIM_ADD : NIM_DELETE, &nid);
}

void CMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
  CMDIFrameWnd::OnSysCommand(id, lParam);
  const bool toTray = UserSettings.Min2Tray == 1;
  switch (id & 0xFFF0) {
    case SC_MINIMIZE:
      if (toTray) {
        ShowWindow(SW_HIDE);
        SetTrayIcon(true);
      }
      NotifyBrokerClient(1);
      if (g_ModuleEntry.pJelk_AfterStatusChange) g_ModuleEntry.pJelk_AfterStatusChange(0);
      if (UserSettings.RunType == 2) ShowWatchWizard(TRUE);
      break;
    case SC_RESTORE:
      if (toTray) SetTrayIcon(false);
      NotifyBrokerClient(3);
      if (g_ModuleEntry.pJelk_AfterStatusChange) g_ModuleEntry.pJelk_AfterStatusChange(1);
      if (UserSettings.RunType == 2) ShowWatchWizard(FALSE);
      SetFocus();
      break;
    case SC_MAXIMIZE:
      GetWindowRect(&m_rcMainWindow);
      SetFocus();
      break;
    default: break;
  }
}

LRESULT CMainFrame::OnTrayNotify(WPARAM, LPARAM lParam) {
  switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (IsIconic() || !IsWindowVisible()) PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
      SetForegroundWindow();
      break;
    case WM_RBUTTONDOWN: {
      CNewMenu menu;
      if (!menu.LoadMenu(kTrayMenuResource)) break;
      // The tray menu is the resource's eighth pop-up; without it nothing opens.
      if (CMenu* popup = menu.GetSubMenu(kTrayMenuIndex)) {
        POINT at{};
        ::GetCursorPos(&at);
        SetForegroundWindow();
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
      }
      menu.DestroyMenu();
      break;
    }
    default: break;
  }
  return 0;
}
