// Option months and chains: the month code of an expiry month, the underlying of an option
// product, the contracts of a product month or of an underlying, and the four chain builders.
#pragma once

#include "datastore/basedata/extralists.h"
#include "platform/win/wintypes.h"

struct StockInfo;

// The capacity the chain callers pass, and the months of a product (FuturesProduct, the option
// product record of the store's product table).
constexpr int kChainCapacity = 9900;
constexpr int kProductMonths = kMaxProductContracts;

// YYMM for the standard series 'M', else YYMM + (letter - 64) * 10000 ('A' is series 1).
int MakeOptionMonthCode(int yymm, char seriesLetter);
inline int OptionMonthSeries(int monthCode) { return monthCode / 10000; }

// The security index of a product's underlying, or -1. Market 47: "IO" is "IF300" and "HO" is
// "IH50" of market 47; markets 27, 31, 49 the given code (none: -1); markets 0 and 1 the product
// code; other markets (options on futures) the product code followed by the month code, or by
// "L9" (the main contract) for month code 0.
int FindOptionUnderlying(short underMarket, const char* underCode, const char* productCode,
                         int monthCode);

// The listed contracts (type 12, status not negative) in ascending security index: of the
// product's month (underlying market, product code without case, month code), or of the
// underlying (side 0 both, 1 calls, 2 puts, others none). The number written.
int ListOptionsOfMonth(short underMarket, const char* productCode, int monthCode, int* out,
                       int capacity);
int ListOptionsOfUnderlying(int side, short underMarket, const char* underCode, int* out,
                            int capacity);
// 1 when a listed option has the security as its underlying.
int IsOptionUnderlying(const StockInfo* s);

// One month's chain: calls and puts by ascending strike, -1 where a row has no contract on that
// side; strikes closer than 0.0001 share a row, a later contract of the same side and strike
// replacing an earlier one. When the rows fill the capacity a contract of a new strike is
// dropped; one of a strike already there still takes its side of that row. The rows.
int BuildOptionChain(short underMarket, const char* productCode, int monthCode, int* calls,
                     int* puts, int capacity);
// Every month of the product in its order: a header row -(p + 2) on both sides for month p, then
// that month's rows when its expanded flag is set. Rows past the capacity are not written.
int BuildAllMonthsChain(const FuturesProduct* product, const int* expanded, int* calls, int* puts,
                        int capacity);
// The months of one series side by side: month k of the series into calls[k] and puts[k]
// (capacity each, kProductMonths buffers), and the ascending distinct strikes of all of them into
// strikes (capacity; 0 after the last). The largest row count of one month.
int BuildSeriesChains(const FuturesProduct* product, int series, int* const* calls,
                      int* const* puts, float* strikes, int capacity);
// Two months paired by strike: the contracts of side 1 ('C' or 'P') of month 1 as the first
// contracts, those of side 2 of month 2 as the second; a flag 0 marks a side with a contract, -1
// one without. The rows.
int BuildCalendarPairs(short underMarket, const char* productCode, char side1, int month1,
                       char side2, int month2, int* first, int* second, short* firstFlags,
                       short* secondFlags, int capacity);
