// The popup menu windows: a window-procedure hook that subclasses every popup menu window of the
// UI thread while it is shown, so the current draw style paints its background (and a decorating
// style its flat border), and the closing of an owner-drawn popup reaches its CNewMenu.
#pragma once

#include "platform/ctl/menu.h"

// One subclassed popup menu window.
struct MenuWndInfo {
  static constexpr DWORD kCaughtVisible = 1;   // subclassed when already shown
  static constexpr DWORD kStylesChanged = 2;   // the style took its border styles away
  DWORD savedStyle = 0;
  DWORD savedExStyle = 0;
  int x = 0;
  int y = 0;
  DWORD flags = 0;
  int ncPaint = 1;
  HMENU menu = nullptr;   // the menu shown in the window, or null
  bool placed = false;    // x and y hold the window's recorded position
};

// The hook of the UI thread; nonzero when it is in place (installed once). A failure shows the
// system's error text.
BOOL InstallMenuHook();
void RemoveMenuHook();
LRESULT MenuHookProc(int code, WPARAM wParam, LPARAM lParam);

// 1 when the window (of the popup menu class, not yet known) was subclassed now.
BOOL SubclassMenuWindow(HWND wnd, BOOL caughtVisible);
void UnsubclassMenuWindow(HWND wnd);
MenuWndInfo* LookupMenuWndInfo(HWND wnd);
LRESULT MenuWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The menu whose popup window is about to be created (set when a popup opens, taken by the next
// popup window).
void SetPendingPopupMenu(HMENU menu);
HMENU PendingPopupMenu();
