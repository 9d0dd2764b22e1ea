// The writers that merge downloaded bars into the local history files by date: day files
// (period 4) and the one- and five-minute files (periods 7 and 0).
#pragma once

#include "records/barrecord.h"
#include "records/stockrecs.h"

// Records in the target file's form, ascending by date, count >= 1. Stored records whose date
// lies in [first new date, last new date] are replaced by the batch; the others stay. 1 when
// merged or when there is nothing to do (another period, no record, count < 1); 0 when the file
// can be neither opened nor created, or a write fails (after the write-failure message).
BOOL MergeDayFile(const StockInfo* pStock, const BarRecord* pRecs, int nCount, int nPeriod);
BOOL MergeMinuteFile(const StockInfo* pStock, const BarRecord* pRecs, int nCount, int nPeriod);

// Flags of the after-close download: today's day bars of every security were downloaded for the
// trading date (cleared when a new code table is read), and the local data changed since the
// history statistics and the selection caches were built.
extern int g_bDayDataComplete;
extern int g_bLocalDataChanged;
