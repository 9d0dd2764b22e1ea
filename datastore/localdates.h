// The date ranges of the local history files: the first and last record of a day file (dates
// yyyymmdd) or of a minute file (packed dates).
#pragma once

#include "records/stockrecs.h"

// (year - 2004) * 2048 + month * 100 + day into yyyymmdd.
LONG UnpackMinuteDate(WORD packed);
// The last date of the security's local file of the base (4 day, 0 five minutes, 7 one minute)
// and the first into *first; both 0 when the file is missing or shorter than one 32-byte record.
LONG GetLocalFileDateRange(const StockInfo* info, int base, LONG* first);
LONG GetDayFileDateRange(const StockInfo* info, LONG* first);
LONG GetMinuteFileDateRange(const StockInfo* info, LONG* first, BOOL fiveMinute);
