// The store's messages to the main window. Until the main frame exists there is no window to
// tell, and the messages go nowhere.
#include "datastore/storenotify.h"

void PostToMainWnd(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Waits for the main frame: PostMessage to AfxGetMainWnd() when a main window exists.
  (void)msg;
  (void)wParam;
  (void)lParam;
}

LRESULT SendToMainWnd(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Waits for the main frame: SendMessage to AfxGetMainWnd() when a main window exists.
  (void)msg;
  (void)wParam;
  (void)lParam;
  return 0;
}
