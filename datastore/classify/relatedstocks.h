// Related-security lookups: the board index, sector index, underlying and dual listing of a
// security, A shares of B shares, the Hong Kong warrant links of linktable.txt, index and sector
// members, the related-quotes list, the category code behind a sector index and the fund lists.
// Each returns security indices of the store (-1 or an empty list when nothing fits).
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

struct IndexDefEntry;

// A kind-2 entry is second-level when its member code is a subdivided industry (seven
// characters, the "Qel细分行业" of the kind names). IsHyIndexEntry follows the sector-index
// list's industry choice (user.ini [Other] SpecialUseHY): 0 the five-character industries, 1 the
// second-level ones, 2 the six-digit industry standard (kind 8).
BOOL IsHyIndexEntry(const IndexDefEntry* entry);
BOOL IsHyIndexEntry2(const IndexDefEntry* entry);

// Markets 0 and 1 by numeric code, other markets through the extended lookup while the extended
// markets are enabled, else by code alone.
int FindIndexByMarketCode(int market, const char* code);

// The sector index whose sector holds the security (Shenzhen and Shanghai: an industry index of
// the current classification; Hong Kong and US shares: their market-70 industry index).
int FindSectorIndexOfStock(const StockInfo* info);
// The index or underlying of a Hong Kong derivative: by its name (恒指, 中企), else by the
// underlying number of its 140-byte extended record (null: none).
int GetHkRelatedIndex(const StockInfo* info, const ExtQuoteInfo* ext);
// The 16-bit underlying number of a Hong Kong warrant in its 140-byte extended record.
constexpr int kExtUnderlyingNoAt = 8;
WORD GetExtUnderlyingNo(const ExtQuoteInfo* ext);
void SetExtUnderlyingNo(ExtQuoteInfo* ext, WORD number);
// The underlying of an option (not itself), a Hong Kong warrant or a domestic warrant.
int GetUnderlyingIndex(const StockInfo* info);
// The paired listing of a security (A/H shares, Hong Kong shares and their US receipts), or null.
// byRelation: the first relation entry of kind "H股" (reverse: "A股"); forward its code in market
// 71, or in 31 and then 48 when 71 lacks it, the Hong Kong right is held or trading is logged in;
// reverse among Shenzhen and Shanghai. Else the receipt pairs of qeladr.cfg: forward the pair of
// the code gives the receipt in market 74; reverse the pair of the receipt gives its share in
// market 71, 31 or 48.
const StockInfo* FindDualListedStock(const StockInfo* info, BOOL reverse, BOOL byRelation,
                                     BOOL tradeLoggedIn);
// For a B share (class 7 or 18): the code (7 bytes) and market of the A share of the same company
// (same total shares within 1); 1 when found, else 0. A share without total shares has none.
int FindAShareOfBShare(char* outCode, int* outMarket, const char* code, int market);
// The Hong Kong link list of the security at the index: HSI and HZ5014 their warrants by name;
// a Hong Kong share its warrants of hq_cache\linktable.txt; a warrant its share, whose index is
// also kept in the warrant's JLY field. The file is read for every call, after the wait for the
// extended markets' sector data (WaitExtSectorData).
int GetHkLinkStocks(int index, int* out, int maxCount);
// Members of a main index.
int GetIndexComponents(const StockInfo* info, int* out, int maxCount);
// Members of a sector index (market 70 or a code beginning "880"); the sector's name into
// outName (GB, at most nameSize - 1 bytes; may be null).
int GetSectorIndexComponents(int market, const char* code, int* out, int maxCount, char* outName,
                             size_t nameSize);
// Members of a user composite index.
int GetLocalIndexComponents(const char* code, int* out, int maxCount);
// The related-quotes list of the security at the index (no security twice).
int GetRelatedList(int index, int* out, int maxCount);
// The category code (of the category lists) of the sector behind a sector-index security, -1.
int GetBlockCodeOfSectorIndex(int market, const char* code);
// 1 when a sector-index entry of kind 3 to 5, an entry passing IsHyIndexEntry, or a kind-2 entry
// of a five-character industry has that index code.
BOOL HasSectorBlockData(const char* code);
// Fund lists of a fund (type byte 8 or 9): its holdings; the funds of its company; the funds
// whose date lies within 60 days of its own.
int GetFundHoldingStocks(const StockInfo* info, int* out, int maxCount);
int GetSameCompanyFunds(const StockInfo* info, int* out, int maxCount);
int GetSamePeriodFunds(const StockInfo* info, int* out, int maxCount);

