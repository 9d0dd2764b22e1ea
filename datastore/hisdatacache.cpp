// CHisDataCache: recently read bar arrays (at most 30) and custom-sector member lists (at most
// 500), oldest first, each operation under the object's own lock.
#include "datastore/hisdatacache.h"

#include <cstring>
#include <new>

#include "app/settings/usersettings.h"

// Keeps two independent vectors, bar arrays matched by code, market and kind, and member lists
// matched by an integer key, and hands their contents out by copy. From a lookup, -1 means that
// there is no usable entry, while 0 is a real answer: an entry known to be empty. Vector order is
// the order of first storing, so the front entry goes when a vector is full. FindBars takes no
// lock itself; its callers hold the object's lock for as long as they use the index.
CHisDataCache g_HisDataCache;

namespace {
// The 9-byte code field of a key: up to 8 characters and a NUL.
void CopyCode(char (&to)[9], const char* code) {
  // The zero fill matters beyond the NUL: FindBars compares the whole 9 bytes, so leftover bytes
  // behind a short code would make equal codes differ.
  std::memset(to, 0, sizeof to);
  if (code) std::strncpy(to, code, sizeof to - 1);
}
}  // namespace

CHisDataCache::~CHisDataCache() {
  ClearBars();
  ClearLists();
}

int CHisDataCache::FindBars(const char* code, short market, short kind) const {
  char key[9];
  CopyCode(key, code);
  for (size_t i = 0; i < m_Bars.size(); ++i) {
    const BarEntry& e = m_Bars[i];
    if (e.market == market && e.kind == kind && std::memcmp(e.code, key, sizeof key) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

int CHisDataCache::LookupBars(const char* code, short market, short kind, BarRecord* out,
                              int maxCount) {
  CSingleLock lock(this, TRUE);
  int i = FindBars(code, market, kind);
  if (i < 0) return -1;
  const std::vector<BarRecord>& bars = m_Bars[static_cast<size_t>(i)].bars;
  int count = static_cast<int>(bars.size());
  if (out && maxCount > 0 && count > 0) {
    // A short buffer gets the front of the array: with 500 bars stored and a maximum of 200, the
    // first 200 are copied and 200 is returned, not 500.
    int n = maxCount < count ? maxCount : count;
    std::memcpy(out, bars.data(), static_cast<size_t>(n) * sizeof(BarRecord));
    return n;
  }
  return count;
}

void CHisDataCache::StoreBars(const char* code, short market, short kind, int count,
                              const BarRecord* bars) {
  CSingleLock lock(this, TRUE);
  std::vector<BarRecord> copy;
  int i = FindBars(code, market, kind);
  try {
    // The copy is built before the cache is touched, so a failed allocation cannot leave a
    // half-filled entry.
    if (count > 0 && bars) copy.assign(bars, bars + count);
  } catch (const std::bad_alloc&) {
    // No room for the copy: no entry at all, so that the next read goes to the file again rather
    // than taking the security for one without bars.
    if (i >= 0) m_Bars.erase(m_Bars.begin() + i);
    return;
  }
  if (i >= 0) {
    // Replacing keeps the entry's place in the vector, so a refreshed security does not become
    // younger for the dropping below.
    m_Bars[static_cast<size_t>(i)].bars.swap(copy);
    return;
  }
  if (m_Bars.size() >= static_cast<size_t>(kHisCacheBarEntries)) m_Bars.erase(m_Bars.begin());
  BarEntry e;
  CopyCode(e.code, code);
  e.market = market;
  e.kind = kind;
  e.bars.swap(copy);
  m_Bars.push_back(std::move(e));
}

void CHisDataCache::Remove(const char* code, short market, short kind) {
  CSingleLock lock(this, TRUE);
  int i = FindBars(code, market, kind);
  if (i >= 0) m_Bars.erase(m_Bars.begin() + i);
}

void CHisDataCache::ClearBars() {
  CSingleLock lock(this, TRUE);
  m_Bars.clear();
}

int CHisDataCache::LookupList(int key, int* out, int maxCount) {
  CSingleLock lock(this, TRUE);
  if (!UserSettings.BlockCache) return -1;
  for (const ListEntry& e : m_Lists) {
    if (e.key != key) continue;
    int count = static_cast<int>(e.indices.size());
    if (out && maxCount > 0) {
      int n = maxCount < count ? maxCount : count;
      // An empty list returns 0 without the copy, since an empty vector may have a null data
      // pointer.
      if (n > 0) std::memcpy(out, e.indices.data(), static_cast<size_t>(n) * sizeof(int));
      return n;
    }
    return count;
  }
  return -1;
}

void CHisDataCache::StoreList(int key, int count, const int* indices) {
  CSingleLock lock(this, TRUE);
  if (!UserSettings.BlockCache) return;
  std::vector<int> copy;
  try {
    if (count > 0 && indices) copy.assign(indices, indices + count);
  } catch (const std::bad_alloc&) {
    return;
  }
  for (ListEntry& e : m_Lists)
    if (e.key == key) {
      e.indices.swap(copy);
      return;
    }
  if (m_Lists.size() >= static_cast<size_t>(kHisCacheListEntries)) m_Lists.erase(m_Lists.begin());
  m_Lists.push_back(ListEntry{key, std::move(copy)});
}

void CHisDataCache::ClearLists() {
  CSingleLock lock(this, TRUE);
  m_Lists.clear();
}
