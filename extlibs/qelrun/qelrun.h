// The home-page run module QelRun.dll: started with the program's folders, told when the main
// frame is created and closed, asked for its functions. It holds no home page, watch wizard or
// notebook here: every function answers 0, "not available".
#pragma once

#include "platform/sys/module.h"
#include "platform/win/wintypes.h"

// programDir and userDir: existing folders. Returns 1, or 0 for a missing folder.
QEL_EXPORT BOOL QelRun_Init(const char* programDir, const char* userDir);
QEL_EXPORT void QelRun_Exit();
// Version and build text (at most size-1 bytes and a zero). Returns 1.
QEL_EXPORT int QelRun_GetVersion(float* version, char* build, int size);
// (main frame window, 0) and (0): the frame's life; 0: nothing of the module's is shown in it.
QEL_EXPORT int QEL_MainFrameCreated(HWND frame, int reserved);
QEL_EXPORT int QEL_MainFrameClosed(int reserved);
// The frame's function entry (code, 0, 0, 0, word out, 0): 0, the function is not available;
// *out (when given) is cleared.
QEL_EXPORT int QEL_ShowGN(int code, int a, int b, int c, WORD* out, int value);
// The host-services function entry (arg, 0, 0, 0, out, value): 0, not done.
QEL_EXPORT int Qel_ShowGN(int arg, int a, int b, int c, void* out, int value);
