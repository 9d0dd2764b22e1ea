// The dates that the local history files cover: the last day of a day file (with its floor
// 20111001 and the reference files) and the first and last dates of day and minute files.
#pragma once

#include "datastore/stockrecs.h"

constexpr LONG kLocalDayFloor = 20111001;

// The file: relPath under the program folder when given, else the security's day file, else the
// reference (sh000001, or with refExt 31#00001 in the Hong Kong edition, else 47#IFL0). The date
// of its last record, never below 20111001; a missing or short file gives 20111001.
LONG GetLastDayDate(const char* relPath, BOOL refExt, const StockInfo* info);
// Date of the last record, *first that of the first; both 0 for a missing or short file.
LONG GetDayFileDateRange(short market, const char* code, LONG* first);
LONG GetMinuteFileDateRange(short market, const char* code, LONG* first, BOOL fiveMinutes);
