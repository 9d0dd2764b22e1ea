// The records outside modules receive in place of the program's own: the engine's quote, short
// quote, security and bar records (declared with the engine, extlibs/vandel/vandel.h), built from
// the store's snapshot, security record and bars.
#pragma once

#include "extlibs/vandel/vandel.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

// The time of a bar of the period: a date word yyyymmdd, a long time for second periods, the
// packed date and minute of day for minute periods.
void BarTimeToNTime(int period, const BarRecord& bar, tag_NTime* out);

// kind 102 / 104: source is a CurrQuote, one CalcHqRecord / CalcHqLiteRecord is written; 105: source
// is the StockInfo, one CalcStockRecord; 103: nothing (1); 0..24: source is count BarRecords of that
// period, count CalcBarRecords are written; other kinds: 1, nothing written. The security (code,
// setcode) may be absent. extension: the snapshot's further value for the average price, or null.
// 1 on success, 0 when count < 1 or source or out is null.
int FillCalcHqInfo(const char* code, short setcode, int kind, const void* source, void* out,
                   int count, int unused1, int unused2, const float* extension);

// The single conversions, for a known (or absent) security.
void FillCalcHqRecord(const StockInfo* info, const CurrQuote& q, const float* extension,
                      CalcHqRecord* out);
void FillCalcHqLiteRecord(const StockInfo* info, const CurrQuote& q, CalcHqLiteRecord* out);
void FillCalcStockRecord(const StockInfo& info, CalcStockRecord* out);
void FillCalcBars(const StockInfo* info, int period, const BarRecord* bars, int count,
                  CalcBarRecord* out);
