// Hot keys: a key with its modifiers that reaches a window as WM_HOTKEY (wParam the id, lParam
// the modifiers and the virtual key). On an X display the key is grabbed for the whole display,
// so it is seen whichever program has the keyboard; without one (or for a key another client
// holds, or one the keyboard lacks) it is seen while one of the program's windows has the focus.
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
// TRUE when the window's hot key of that id is seen system-wide (grabbed on the display); FALSE
// when only the program's own windows see it (then a hot key that hides every window of the
// program could not show them again), or when there is no such hot key.
BOOL QelHotKeysSystemWide(HWND hWnd, int id);
