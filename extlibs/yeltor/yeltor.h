// The programmatic-trading frame Yeltor.dll: started and stopped with the program, it sees the
// program's messages first and offers notices and caption-bar menu windows. It consumes no
// message, shows passing notices and makes no menu window.
#pragma once

#include "platform/sys/module.h"
#include "platform/win/wintypes.h"

// programDir: an existing folder. Returns 1, or 0 for a missing folder.
QEL_EXPORT BOOL Yeltor_Init(const char* programDir);
QEL_EXPORT void Yeltor_Exit();
// Version and build text (at most size-1 bytes and a zero). Returns 1.
QEL_EXPORT int Yeltor_GetVersion(float* version, char* build, int size);
// Nonzero when the message was consumed: never.
QEL_EXPORT BOOL TFrame_DllPreTranslateMessage(void* msg);
// (owner, title, text, kind, flags, seconds, screen x, screen y, reserved): a passing notice
// (noticewnd.h); kind and flags choose nothing here. Returns nonzero when it was shown.
QEL_EXPORT int TFrame_ShowNotify(HWND owner, const char* title, const char* text, int kind,
                                 int flags, int seconds, int x, int y, int reserved);
// (bar window, main window, id, kind, text, URL, width): a menu window object for the caption
// bar, or NULL when none could be made (here always NULL: no window).
QEL_EXPORT void* TFrame_CreateMenuWnd(HWND bar, HWND mainWnd, int id, int kind, const char* text,
                                      const char* url, int width);
// Releases the object *wnd points at and clears it; NULL or an empty slot is a no-op.
QEL_EXPORT void TFrame_DeleteMenuWnd(void** wnd);
