// Local history helpers beside CHqDataMgr's readers: the paths of the local bar files and the
// searches that drop the bars before a date.
#pragma once

#include <cstddef>

#include "records/barrecord.h"
#include "records/stockrecs.h"

// The file of the period base (4 day, 0 five minutes, 7 one minute) of a security under the
// vipdoc folder; FALSE for another base or without a record.
BOOL GetLocalBarFilePath(const StockInfo* info, int base, char* out, size_t size);
// Drops the bars before the first bar whose key equals the key (FindBarByDate) or is not below
// it (FindBarFromDate) and returns the count left; 0 when there is none.
int FindBarByDate(int period, BarRecord* bars, short count, LONG key);
int FindBarFromDate(int period, BarRecord* bars, short count, LONG key);
