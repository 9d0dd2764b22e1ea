// The store's messages to the main window, through the window layer: posted from any thread,
// sent only on the UI thread; nothing happens while there is no main window.
#include "datastore/storenotify.h"

#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

void PostToMainWnd(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HWND h = QelMainWindowHandle()) PostMessage(h, msg, wParam, lParam);
}

LRESULT SendToMainWnd(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!QelIsUiThread()) return 0;
  HWND h = QelMainWindowHandle();
  return h ? SendMessage(h, msg, wParam, lParam) : 0;
}
