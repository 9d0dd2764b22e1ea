// The extended host's tables cached under hq_cache\: the market table ds_mrk.dat, the code table
// ds_code.dat and the time table ds_time.dat; the market table in memory with its groups, the
// lookups by market number and the market-number predicates.
#pragma once

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

// ---- State --------------------------------------------------------------------------------------

// The market table: the records of ds_mrk.dat that LoadDsMarkets kept.
extern DsMarketInfo g_DsMarkets[kMaxDsMarkets];
extern int g_nDsMarketNum;
// Set by CheckDsCodeCache: the cached code table (time table) no longer matches the host's.
extern int g_bDsCodeStale;
extern int g_bDsTimeStale;
// The code-table header the extended host has just sent (its server-information decoder fills
// it); CheckDsCodeCache compares with it and WriteDsCodeHeader writes it.
extern DsCodeHeader g_DsHostHeader;
// Of the extended host's login answer, as its decoder stores them: the Hong Kong quote grant and
// the count of market-60 entries.
extern BYTE g_byDsHKGrant;
extern int g_nDsMarket60Count;

// ---- Files --------------------------------------------------------------------------------------

// Compares ds_code.dat's header (a missing file reads as the in-progress header) with
// g_DsHostHeader and sets the two stale flags; when either is stale both are, and ds_code.dat
// and ds_time.dat are deleted.
void CheckDsCodeCache();
// fresh: creates ds_code.dat with the in-progress header (empty text, versions -1, counts 0);
// else writes g_DsHostHeader over its first 31 bytes. 1 on success, 0 when it cannot be opened.
int WriteDsCodeHeader(int fresh);
// Append records to ds_code.dat (64 bytes each) and ds_time.dat (26 bytes each); 1 on success.
int AppendDsCodeRecords(int count, const DsCodeRecord* records);
int AppendDsTimeRecords(int count, const StockTimeInfo* records);
// Reads `count` records of ds_time.dat (at most kTimeSlotCount) into the slot table: each goes
// to the slot of its market and time-table number, else to the first empty slot, after the fix of
// a second session opening at 0. slotOfRecord[i] gets the slot of record i, kNoTimeSlot for a
// record the file lacks or no slot takes. 0 when the file is missing, else 1.
constexpr WORD kNoTimeSlot = 0xFFFF;
int LoadDsTimeCache(int count, StockTimeInfo* slots, WORD* slotOfRecord);
// Writes ds_mrk.dat with at most kMaxDsMarkets records; 1 on success.
int WriteDsMarkets(const DsMarketInfo* records, int count);
// Reads ds_mrk.dat into the market table (filtered) and completes the market groups; 0 when the
// file is missing, else 1.
int LoadDsMarkets();

// ---- Lookups by market number -------------------------------------------------------------------

int GetExtMarketSlot(int market);            // position in the market table, -1 when absent
const DsMarketInfo* GetExtMarketInfo(int market);   // its entry, or null
int FindMarketByShortName(const char* text); // market of the first entry with that short code
int GetExtMarketClass(int market);           // the entry's class byte, 1 when absent
BOOL IsMarketInGroups(int market);
// The display name the first group listing the market gives it, else the empty text.
const char* GetMarketGroupName(int market);
// The display name of the first group slot whose market sits at that table position.
const char* GetExtMarketNameBySlot(int slot);
const char* GetExtMarketName(int market);

// ---- Predicates ---------------------------------------------------------------------------------

BOOL IsPositiveNon70Market(int market);
BOOL IsMarket23to26(int market);
BOOL IsMarket76(int market);
BOOL IsMarket8to11(int market);
BOOL IsMarketKind80(int market);
BOOL IsIndexMarketStock(const StockInfo* info);
BOOL IsGlobalIndexStock(const StockInfo* info);
BOOL IsGlobalOrSpecialMarket(int market);
BOOL IsHgOrGlobalIndex(const StockInfo* info);
BOOL IsHkStock(const StockInfo* info);
BOOL IsMarket32Stock(const StockInfo* info);
// Market numbers written in the program as characters: '3' and '5'; '2' to '5'; '.', '2', '4',
// '7', '=' and 'L'.
BOOL IsClassChar35(int market);
BOOL IsClassChar2345(int market);
BOOL IsClassCharSet(int market);
// An extended security whose name is longer than 8 bytes or whose type byte is 12.
BOOL IsLongNameExtStock(int index);
// CanShowExtTrade is the trading side's (trade/handover.h).
// FindDualListedStock is of the related-security lookups (datastore/classify/relatedstocks.h).
