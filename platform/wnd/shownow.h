// A top-level window put on the screen before the caller goes on without pumping: the window
// system shows a window only after its events are read, which a long task on the UI thread (the
// start-up's loading under the splash window) would hold up.
#pragma once

#include "platform/win/wintypes.h"

// Reads the window system's events (no user input) until the shown top-level window is exposed,
// at most timeoutMs, then paints it. Pending timers and posted messages may be delivered while it
// waits. FALSE when the window is not shown or did not come up in time.
BOOL QelShowWindowNow(HWND hWnd, int timeoutMs);
