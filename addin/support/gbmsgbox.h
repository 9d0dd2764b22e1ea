// Message boxes of the add-in's own: texts are GBK and shown through the platform's display
// code page.
#pragma once

#include "platform/win/winuser.h"

int GbMessageBox(HWND owner, const char* text, const char* caption, UINT type);
