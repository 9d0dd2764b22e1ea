// The programmatic-trading frame Yeltor.dll: started and stopped with the program, it sees the
// program's messages first and offers notices and caption-bar menu windows. It consumes no
// message, shows passing notices and makes small menu windows whose click asks the caption bar
// to run their internal address.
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
// A menu window of the caption bar, as TFrame_CreateMenuWnd returns it: placed by the bar
// (left, top, right, bottom in the bar's client; the bar's screen left and right; 0; right or
// bottom 0 hides it), its width, and the internal address a click on it runs.
class ITFrameMenuWnd {
 public:
  virtual void Place(int left, int top, int right, int bottom, int barLeft, int barRight, int reserved) = 0;
  virtual int Width() = 0;
  virtual const char* Url() = 0;
  virtual HWND Window() = 0;
  virtual ~ITFrameMenuWnd() = default;
};
// Posted to the bar window when a menu window is clicked: wparam its id, lparam its object.
constexpr UINT kMsgTFrameMenuWndClick = 0x0400 + 1231;

// (bar window, main window, id, kind, text in the display code page, internal address, width):
// a menu window of the bar, an ITFrameMenuWnd; its width the one given, or its text's with a margin
// when 0. NULL without a bar window.
QEL_EXPORT void* TFrame_CreateMenuWnd(HWND bar, HWND mainWnd, int id, int kind, const char* text,
                                      const char* url, int width);
// Releases the object *wnd points at and clears it; NULL or an empty slot is a no-op.
QEL_EXPORT void TFrame_DeleteMenuWnd(void** wnd);
