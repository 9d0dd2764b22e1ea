// The platform message box, with a hook through which tests (and only tests) answer it.
#pragma once

#include <functional>

#include "platform/win/winuser.h"

// Text and caption are in the ANSI code page (Big5), as the platform's ANSI call takes them.
// Returns the button code, or 0 when no box could be shown (no application object, no hook).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// While a hook is set, every message box goes to it instead of the screen; it returns the button.
using QelMessageBoxHook = std::function<int(HWND owner, LPCSTR text, LPCSTR caption, UINT type)>;
void QelSetMessageBoxHook(QelMessageBoxHook hook);
