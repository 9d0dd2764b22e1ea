// CHisDataCache: the program-wide cache of recently read bar arrays and custom-sector member
// lists; it locks itself, and callers receive copies only.
#pragma once

#include <vector>

#include "platform/sys/sync.h"
#include "platform/win/wintypes.h"
#include "records/barrecord.h"

constexpr int kHisCacheBarEntries = 30;
constexpr int kHisCacheListEntries = 500;
constexpr short kHisKindDayFile = 4;   // day bars of the local day file

class CHisDataCache : public CCriticalSection {
 public:
  CHisDataCache() = default;
  ~CHisDataCache() override;

  // -1 when no entry matches; with an output, a positive maximum and bars held: copies
  // min(maximum, count) bars and returns that number; otherwise the stored count.
  int LookupBars(const char* code, short market, short kind, BarRecord* out, int maxCount);
  // Replaces the matching entry's copy (count <= 0 keeps an empty entry) or appends one; at 30
  // entries the oldest stored is dropped first.
  void StoreBars(const char* code, short market, short kind, int count, const BarRecord* bars);
  void Remove(const char* code, short market, short kind);
  void ClearBars();

  // -1 when the list cache is off (user.ini [Other] BlockCache) or no entry matches; with an
  // output and a positive maximum: copies min(maximum, count) indices and returns that number;
  // otherwise the stored count.
  int LookupList(int key, int* out, int maxCount);
  void StoreList(int key, int count, const int* indices);
  void ClearLists();

 private:
  struct BarEntry {
    char code[9];
    short market;
    short kind;
    std::vector<BarRecord> bars;
  };
  struct ListEntry {
    int key;
    std::vector<int> indices;
  };
  int FindBars(const char* code, short market, short kind) const;

  std::vector<BarEntry> m_Bars;
  std::vector<ListEntry> m_Lists;
};

extern CHisDataCache g_HisDataCache;
