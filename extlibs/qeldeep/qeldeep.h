// The deep-data module QelDeep.dll: started with the program's folders, asked for user-data
// column definitions and for data. It holds no deep data here: no definition, no rows.
#pragma once

#include "platform/sys/module.h"
#include "records/stockrecs.h"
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
// The data entry, for two callers told apart by the security:
// - a query (security null): kind 1 or 2 of the strategy records, where the request's slot
//   number, buffer of *size bytes (196 or 88) to fill; nonzero when data was given. Here 0,
//   no strategy data (*size 0).
// - bars handed over (security given): kind 1, where the security's market, its name, the
//   engine's 35-byte bar records in buffer with their byte size, the main window and the period;
//   nonzero when the bars were taken as the pattern to match (at least one whole record).
QEL_EXPORT int QelDeep_Data(int kind, int where, const StockInfo* security, const char* name,
                            void* buffer, int* size, HWND mainWnd, int period);
