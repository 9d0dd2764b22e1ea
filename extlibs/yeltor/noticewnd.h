// The frame's passing notice: a top-most pop-up with an optional title line over its text, shown
// at a screen point for a number of seconds.
#pragma once

#include "platform/win/wintypes.h"

// Shows a notice (texts in the display code page, as the callers convert them) with its top left
// at x, y, or at the lower right corner of the work area when both are 0; it closes itself after
// `seconds` (at least one) or on a click. The window, null when it cannot be made, the text is
// empty or the program has no window-layer application.
HWND ShowPassingNotice(const char* title, const char* text, int seconds, int x, int y);
// The notices shown now; closes every one (the frame's exit).
int OpenNoticeCount();
void CloseAllNotices();
