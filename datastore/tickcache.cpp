/*
 * Appends whole days of ticks to one shared file and finds them again through an in-memory ring,
 * which is the only record of where a day starts and how long it is. A write takes the file's end
 * as the day's offset and fills an index slot only after the file has closed without error. A read
 * looks up the slot, then seeks to its offset. One mutex covers index and file in the write, read
 * and clear calls, so offsets and slots stay in step.
 */
#include "datastore/tickcache.h"

#include <cstdio>
#include <mutex>

#include "app/appdirs.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"

namespace {

TickCacheEntry g_Index[kTickCacheEntries];
int g_nNextSlot = 0;
std::mutex g_Lock;

// The caller must hold g_Lock, since the result points into g_Index. The nCount test keeps cleared
// slots from matching security 0 with date 0.
const TickCacheEntry* FindEntry(int number, LONG date) {
  for (const TickCacheEntry& e : g_Index) {
    if (e.nCount > 0 && e.nSecurity == number && e.lDate == date) return &e;
  }
  return nullptr;
}

}  // namespace

void TickCachePath(char* out, size_t size) {
  std::snprintf(out, size, "%szst_cache\\histicache.htc", g_UserDir);
}

int TickCacheSecurity(const StockInfo* stock) {
  return stock && g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(stock) : -1;
}

BOOL WriteTickCache(const StockInfo* stock, LONG date, const TickRec* ticks, int count) {
  const int number = TickCacheSecurity(stock);
  if (!ticks || count <= 0 || number < 0 || date < 0) return FALSE;
  char path[MAX_PATH * 2];
  TickCachePath(path, sizeof path);
  std::lock_guard<std::mutex> g(g_Lock);
  FILE* f = StoreFileOpen(path, "a+b");
  if (!f) return FALSE;
  const long end = StoreFileLength(f);
  const long long bytes = static_cast<long long>(count) * sizeof(TickRec);
  bool ok = end >= 0 && end + bytes <= kTickCacheMaxBytes && std::fseek(f, 0, SEEK_END) == 0 &&
            std::fwrite(ticks, sizeof(TickRec), count, f) == static_cast<size_t>(count);
  // fclose runs first in the expression, so the file is closed even after a failed write, and an
  // error while flushing also counts.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return FALSE;
  g_Index[g_nNextSlot] = {number, date, count, static_cast<LONG>(end)};
  g_nNextSlot = (g_nNextSlot + 1) % kTickCacheEntries;
  return TRUE;
}

int ReadTickCache(const StockInfo* stock, LONG date, TickRec* out, int capacity) {
  const int number = TickCacheSecurity(stock);
  std::lock_guard<std::mutex> g(g_Lock);
  const TickCacheEntry* e = number >= 0 ? FindEntry(number, date) : nullptr;
  if (!out || capacity <= 0) return e ? e->nCount : -1;
  if (!e) return 0;
  char path[MAX_PATH * 2];
  TickCachePath(path, sizeof path);
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return 0;
  const int want = e->nCount < capacity ? e->nCount : capacity;
  int got = 0;
  if (std::fseek(f, e->nOffset, SEEK_SET) == 0)
    got = static_cast<int>(std::fread(out, sizeof(TickRec), want, f));
  std::fclose(f);
  return got;
}

void ClearTickCacheIndex() {
  std::lock_guard<std::mutex> g(g_Lock);
  for (TickCacheEntry& e : g_Index) e = {};
  g_nNextSlot = 0;
}
