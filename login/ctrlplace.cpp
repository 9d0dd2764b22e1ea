// Moving and parking the login windows' controls.
#include "login/ctrlplace.h"

#include "platform/gdi/geometry.h"
#include "platform/wnd/wnd.h"

void MoveCtrlToRect(CWnd* window, CWnd* control, int left, int top, int right, int bottom) {
  if (!window || !control || !control->GetSafeHwnd()) return;
  CRect r;
  control->GetWindowRect(&r);
  window->ScreenToClient(&r);
  if (r.left == left && r.top == top && r.right == right) return;
  if (right - left <= 0) {
    control->MoveWindow(-10000, -10000, 0, 0, TRUE);
    return;
  }
  control->MoveWindow(left, top, right - left, bottom - top, TRUE);
}
