// The dates that the local history files cover: the last day of a day or minute file (with their
// floors and the reference files) and the first and last dates of day and minute files.
#pragma once

#include "records/stockrecs.h"

constexpr LONG kLocalDayFloor = 20111001;

// The file: relPath under the program folder when given, else the security's day file, else the
// reference (sh000001, or with refExt 31#00001 in the Hong Kong edition, else 47#IFL0). The date
// of its last record, never below 20111001; a missing or short file gives 20111001.
LONG GetLastDayDate(const char* relPath, BOOL refExt, const StockInfo* info);
// Date of the last record, *first that of the first; both 0 for a missing or short file.
LONG GetDayFileDateRange(short market, const char* code, LONG* first);
LONG GetMinuteFileDateRange(short market, const char* code, LONG* first, BOOL fiveMinutes);

// Whether the quote host offers one-minute data (its login answer); the program installs it.
// Without it the minute window is the shorter one.
using OneMinuteDataQuery = int (*)();
void SetOneMinuteDataQuery(OneMinuteDataQuery query);
BOOL HostOffersOneMinuteData();

// The last date of the security's .lc1 (.lc5 with fiveMinutes) file, else of the reference's
// (sh000001; with refExt 31#00001 in the Hong Kong edition, else 47#IFL0), never before the floor:
// today less 300 days with refExt, else 100 with one-minute data, else 25, and not before
// 20120101. *incomplete is set when a domestic file's last bar is of the trading date and lies
// before the bars elapsed so far today.
LONG GetLastMinuteDate(BOOL* incomplete, BOOL refExt, BOOL fiveMinutes, const StockInfo* info);
