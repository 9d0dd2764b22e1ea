// The recent underlyings of the warrant analysis and their file.
#include "grid/hk/hkqzhistory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/util/gbfile.h"

// Keeps a list of recent underlyings, newest first, and stores it as fixed-size records of a
// two-byte market, low byte first, and a code. Entries made here start zeroed and copy one byte
// less than the field, so the code is always terminated; loading and saving enforce the same.
UnderlyingHistoryEntry MakeHistoryEntry(int market, const char* code) {
  UnderlyingHistoryEntry e = {};
  e.market = static_cast<WORD>(market);
  if (code) std::strncpy(e.code, code, sizeof e.code - 1);
  return e;
}

int LoadHkqzHistory(const char* path, std::vector<UnderlyingHistoryEntry>* out) {
  out->clear();
  FILE* f = GbFileOpen(path, "rb");
  if (!f) return 0;
  BYTE rec[sizeof(UnderlyingHistoryEntry)];
  for (int i = 0; i < kHkqzHistoryMax && std::fread(rec, 1, sizeof rec, f) == sizeof rec; ++i) {
    UnderlyingHistoryEntry e = {};
    e.market = static_cast<WORD>(rec[0] | rec[1] << 8);
    std::memcpy(e.code, rec + 2, sizeof e.code);
    e.code[sizeof e.code - 1] = 0;
    // Damaged records are skipped but still count towards the limit of records read.
    if (e.market > kHkqzMaxMarket || !e.code[0]) continue;
    out->push_back(e);
  }
  std::fclose(f);
  return static_cast<int>(out->size());
}

bool SaveHkqzHistory(const char* path, const std::vector<UnderlyingHistoryEntry>& history) {
  const size_t n = std::min(history.size(), static_cast<size_t>(kHkqzHistoryMax));
  std::vector<BYTE> bytes(n * sizeof(UnderlyingHistoryEntry));
  for (size_t i = 0; i < n; ++i) {
    BYTE* p = bytes.data() + i * sizeof(UnderlyingHistoryEntry);
    p[0] = static_cast<BYTE>(history[i].market & 0xFF);
    p[1] = static_cast<BYTE>(history[i].market >> 8);
    std::memcpy(p + 2, history[i].code, sizeof history[i].code);
    p[sizeof(UnderlyingHistoryEntry) - 1] = 0;
  }
  // An empty vector may return a null data pointer, so a dummy byte stands in while the length
  // stays 0.
  static const BYTE kNone = 0;
  return GbFileReplace(path, n ? static_cast<const void*>(bytes.data()) : &kNone, bytes.size());
}

void HkqzHistoryMoveFront(std::vector<UnderlyingHistoryEntry>* h, int i) {
  if (i <= 0 || i >= static_cast<int>(h->size())) return;
  // Entries before i each move down one place: A B C with i 2 becomes C A B.
  std::rotate(h->begin(), h->begin() + i, h->begin() + i + 1);
}

void HkqzHistoryPutFront(std::vector<UnderlyingHistoryEntry>* h, const UnderlyingHistoryEntry& e) {
  const size_t n = std::min(h->size(), static_cast<size_t>(kHkqzHistoryMax));
  for (size_t i = 0; i < n; ++i) {
    const UnderlyingHistoryEntry& x = (*h)[i];
    // Removing the old entry first keeps a repeated underlying from appearing twice.
    if (x.market == e.market && std::strncmp(x.code, e.code, sizeof x.code) == 0) {
      h->erase(h->begin() + static_cast<long>(i));
      break;
    }
  }
  h->insert(h->begin(), e);
  if (h->size() > static_cast<size_t>(kHkqzHistoryMax)) h->resize(kHkqzHistoryMax);
}
