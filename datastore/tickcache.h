// The run-long tick cache of the interval statistics: complete tick lists of whole days appended
// to zst_cache\histicache.htc (plain 16-byte TickRec records, no header), and an in-memory ring
// of 1000 entries telling where each (security, date) lies. The folder is emptied at start-up and
// the index lives only in memory, so the cache holds what this run fetched.
#pragma once

#include "platform/win/wintypes.h"
#include "records/intradayrecs.h"

struct StockInfo;

// Where one cached day lies in the file (memory only).
struct TickCacheEntry {
  LONG nSecurity;   // 0  the security's number in the store
  LONG lDate;       // 4  yyyymmdd (0 for today's list)
  LONG nCount;      // 8  records
  LONG nOffset;     // 12 byte offset of the first record
};
static_assert(sizeof(TickCacheEntry) == 16, "TickCacheEntry is 16 bytes");

constexpr int kTickCacheEntries = 1000;
// The file is not grown past this size; days beyond it are fetched from the host again.
constexpr LONG kTickCacheMaxBytes = 256L * 1024 * 1024;

// The security's number in the store (its global index), or -1 when it has none.
int TickCacheSecurity(const StockInfo* stock);

// Appends a complete day and records it in the next index slot (the oldest is reused after 1000).
// Nothing is written for no records, a security without a number, a negative date, a file that
// cannot be opened or one that would pass the cap. TRUE when the day was cached.
BOOL WriteTickCache(const StockInfo* stock, LONG date, const TickRec* ticks, int count);

// Without a buffer (or a capacity of 0 or less): the count of the first matching entry, -1 when
// there is none or the security has no number. With a buffer: the records read, up to capacity,
// 0 when nothing matches or the file cannot be read.
int ReadTickCache(const StockInfo* stock, LONG date, TickRec* out = nullptr, int capacity = 0);

// Forgets every entry (the file is left to the folder's clean-up).
void ClearTickCacheIndex();

// The path of the cache file under the user folder.
void TickCachePath(char* out, size_t size);
