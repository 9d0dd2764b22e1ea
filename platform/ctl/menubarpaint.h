// What the layer's menu bar tells its frame after painting: the frame may draw into the free space
// after the items, as it would into its menu bar's part of the non-client area.
#pragma once

#include "platform/win/winuser.h"

// Sent to the frame; lParam: QEL_MENUBARPAINT*.
#define WM_QEL_MENUBARPAINT 0x0379

struct QEL_MENUBARPAINT {
  HDC hdc;            // the bar's paint DC, in the bar's client coordinates
  HWND hwndBar;
  RECT rcBar;         // the bar's client rectangle
  RECT rcLastItem;    // the last item's rectangle (empty without items)
};
