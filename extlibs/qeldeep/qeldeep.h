// The deep-data module QelDeep.dll: started with the program's folders, asked for user-data
// column definitions and for data. It holds no deep data here: no definition, no rows.
#pragma once

#include "platform/sys/module.h"
#include "platform/win/wintypes.h"

// programDir and userDir: existing folders. Returns 1, or 0 for a missing folder.
QEL_EXPORT BOOL QelDeep_Init(const char* programDir, const char* userDir);
QEL_EXPORT void QelDeep_Exit();
// Version and build text (at most size-1 bytes and a zero). Returns 1.
QEL_EXPORT int QelDeep_GetVersion(float* version, char* build, int size);
// The function entry (function, text, text, kind, in, in length, out, out length in/out, flag,
// main window); function 0 defines a 150-byte user-data column. Returns nonzero when done:
// here 0, nothing defined (*outLen 0).
QEL_EXPORT int QelDeep_Func(int function, const char* text1, const char* text2, int kind,
                            const void* in, int inLen, void* out, int* outLen, int flag,
                            HWND mainWnd);
// The data entry (kind 1 or 2, slot, 0, 0, buffer, byte size in/out, 0): nonzero when data was
// given; here 0, no data (*size 0).
QEL_EXPORT int QelDeep_Data(int kind, int slot, int a, int b, void* buffer, int* size, int flag);
