// Hot keys: a key with its modifiers that reaches a window as WM_HOTKEY (wParam the id, lParam
// the modifiers and the virtual key) whichever of the program's windows has the keyboard. Under
// X11 with Qt this layer gives what the program can have: the key is seen while one of the
// program's windows has the focus (application-wide), not while another program has it.
#pragma once

#include "platform/win/winuser.h"

#define MOD_NOREPEAT 0x4000
#define ERROR_HOTKEY_ALREADY_REGISTERED 1409L
#define ERROR_HOTKEY_NOT_REGISTERED 1419L

// FALSE (last error ERROR_HOTKEY_ALREADY_REGISTERED) when the key and modifiers are taken already,
// or when the window's id is in use; ERROR_INVALID_PARAMETER for no window or no key.
BOOL RegisterHotKey(HWND hWnd, int id, UINT fsModifiers, UINT vk);
// FALSE (ERROR_HOTKEY_NOT_REGISTERED) when the window has no hot key of that id.
BOOL UnregisterHotKey(HWND hWnd, int id);
// FALSE here: hot keys are application-wide; a window that hides every window of the program by
// a hot key cannot be shown again by it.
BOOL QelHotKeysSystemWide();
