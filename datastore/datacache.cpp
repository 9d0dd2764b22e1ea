// The disk caches of server answers in the data folder (bar pages, intraday days, today's
// intraday, auxiliary values), the ranking and information-title caches and the INI lists.
#include "datastore/datacache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hisdownload.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

// StoreRankCache copies this stamp into the entry and FindRankCache demands an equal one. Changing
// it therefore turns all entries stored under another stamp into misses without freeing them; the
// next store of the same kind and key reuses their place.
WORD g_wRankStamp = 0;

namespace {

// The bar cache handles this period alone: for any other, ReadBarCache reports no bars and
// WriteBarCache reports success without storing.
constexpr int kDayPeriod = 4;
constexpr int kDefaultPageSize = 280;   // 140 x (NetCondition 1 + 1)

// 0 means that no size has been settled yet; KLinePageSize fills it in at the next call.
int g_nKLinePageSize = 0;

bool IsHomeMarket(int market) { return market == 0 || market == 1; }

// A code that can stand in a file name: not empty, no separator, drive mark, "..", or control
// character. Codes come from the host's code tables.
bool IsPlainCode(const char* code) {
  if (!code || !*code) return false;
  if (std::strstr(code, "..")) return false;
  for (const char* p = code; *p; ++p) {
    // Without the cast, bytes of 128 and above would be negative where char is signed, and would
    // be refused as control characters.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 32 || c == '\\' || c == '/' || c == ':') return false;
  }
  return true;
}

// The code of a record, bounded by its field.
void CodeOf(const StockInfo* stock, char (&out)[sizeof(StockInfo::Code) + 1]) {
  // The field may be filled to its last byte without a terminator, so the output is one byte
  // longer and is closed here.
  std::memcpy(out, stock->Code, sizeof stock->Code);
  out[sizeof stock->Code] = 0;
}

// An open cache file that is closed on every way out; Close() tells whether the data reached it.
class CacheFile {
 public:
  CacheFile() = default;
  explicit CacheFile(FILE* f) : m_f(f) {}
  ~CacheFile() {
    if (m_f) std::fclose(m_f);
  }
  CacheFile(const CacheFile&) = delete;
  CacheFile& operator=(const CacheFile&) = delete;
  // Declaring the copy operations leaves the class without an implicit move, so this one is
  // spelled out. WriteBarCache needs it to put a newly created file into a variable that was
  // empty.
  CacheFile& operator=(CacheFile&& o) noexcept {
    if (this != &o) {
      if (m_f) std::fclose(m_f);
      m_f = o.m_f;
      o.m_f = nullptr;
    }
    return *this;
  }
  FILE* get() const { return m_f; }
  explicit operator bool() const { return m_f != nullptr; }
  bool Close() {
    if (!m_f) return true;
    // Buffered bytes may reach the disk only in fclose, so a full disk can first show here. The
    // handle is dropped even on failure, since a stream must not be closed twice.
    bool ok = std::fclose(m_f) == 0;
    m_f = nullptr;
    return ok;
  }
  long Length() const { return StoreFileLength(m_f); }
  bool ReadAt(long pos, void* buf, size_t n) const {
    // The position ends just behind the bytes read, and callers continue from there with a plain
    // fread. The seek also meets the C rule that an update stream be repositioned between reading
    // and writing.
    return std::fseek(m_f, pos, SEEK_SET) == 0 && std::fread(buf, 1, n, m_f) == n;
  }
  bool WriteAt(long pos, const void* buf, size_t n) const {
    return std::fseek(m_f, pos, SEEK_SET) == 0 && std::fwrite(buf, 1, n, m_f) == n;
  }
  bool Cut(long length) const {
    // ftruncate works on the descriptor and knows nothing of the stream's buffer. Without the
    // flush, pending bytes could be written after the cut and lengthen the file again.
    return std::fflush(m_f) == 0 && ftruncate(fileno(m_f), length) == 0;
  }

 private:
  FILE* m_f = nullptr;
};

// "r+b", or a new file when there is none.
FILE* OpenForUpdate(const char* path) {
  FILE* f = StoreFileOpen(path, "r+b");
  return f ? f : StoreFileOpen(path, "wb+");
}

// Data of nLen bytes into a block of `size` bytes, the rest zero.
void FillBlock(BYTE* block, size_t size, const BYTE* data, int nLen) {
  size_t n = std::min(static_cast<size_t>(nLen > 0 ? nLen : 0), size);
  if (n) std::memcpy(block, data, n);
  std::memset(block + n, 0, size - n);
}

// ---- .tfz directory -----------------------------------------------------------------------------

struct TfzEntry {
  // On disk an entry is 5 packed bytes, the flag and then the offset from the start of the file.
  // This struct may be padded, so entries are read as raw bytes and copied field by field.
  BYTE stored;
  LONG offset;
};

// The length of a .tfz file's directory: the code-table writer creates it as n x 5 zero bytes and
// blocks are appended behind it, so it ends at the lowest block offset of its stored entries, or
// at the end of the file when none is stored. -1 when an entry points into the directory itself.
long TfzDirectoryLength(const CacheFile& f, long fileLength) {
  long bound = fileLength - fileLength % kTfzEntrySize;
  std::vector<BYTE> chunk(kTfzEntrySize * 4096);
  long pos = 0;
  // The bound shrinks during the scan. In a file with 1000 entries whose first block lies at 5000,
  // the bound drops to 5000 as soon as the entry pointing there is read, and block bytes are no
  // longer taken for entries.
  while (pos + kTfzEntrySize <= bound) {
    long want = std::min<long>(static_cast<long>(chunk.size()), bound - pos);
    want -= want % kTfzEntrySize;
    if (!f.ReadAt(pos, chunk.data(), static_cast<size_t>(want))) return -1;
    // The bound is tested again for each entry, because one earlier in the same chunk may have
    // lowered it.
    for (long i = 0; i < want && pos + i + kTfzEntrySize <= bound; i += kTfzEntrySize) {
      if (chunk[i] != 1) continue;
      LONG off;
      std::memcpy(&off, &chunk[i + 1], 4);
      // A block cannot begin before the end of the entry that names it; this also refuses negative
      // offsets.
      if (off < pos + i + kTfzEntrySize) return -1;
      if (off < bound) bound = off - off % kTfzEntrySize;
    }
    pos += want;
  }
  return bound;
}

// The directory entry of the row; false when the row lies beyond the directory.
bool ReadTfzEntry(const CacheFile& f, long dirLength, LONG row, TfzEntry* e) {
  if (row < 0 || static_cast<long long>(row + 1) * kTfzEntrySize > dirLength) return false;
  BYTE raw[kTfzEntrySize];
  if (!f.ReadAt(static_cast<long>(row) * kTfzEntrySize, raw, sizeof raw)) return false;
  e->stored = raw[0];
  std::memcpy(&e->offset, raw + 1, 4);
  return true;
}

// A stored block lies behind the directory and wholly inside the file.
bool IsBlockInFile(const TfzEntry& e, long dirLength, long fileLength) {
  // The sum is formed in 64 bits, so an offset near the top of the LONG range cannot wrap round
  // and pass.
  return e.offset >= dirLength && static_cast<long long>(e.offset) + kTfzBlockSize <= fileLength;
}

// ---- Ranking cache and title tables -------------------------------------------------------------

std::vector<RankCacheEntry> g_RankCache;

bool RankKeyMatches(const RankCacheEntry& e, const BYTE* key) {
  // A null key matches any key, so the first entry of the wanted kind is taken.
  return !key || std::memcmp(e.Key, key, sizeof e.Key) == 0;
}

// Each table is allocated as a whole when InfoTitleSlotAt first needs it.
std::unique_ptr<InfoTitleSlot[]> g_InfoTitles[2];

}  // namespace

// ---- Paging -------------------------------------------------------------------------------------

int KLinePageSize() {
  // The user setting is read once and then kept, so a later change of it has no effect until
  // SetKLinePageSize clears or replaces the size.
  if (g_nKLinePageSize < 1) {
    int n = UserSettings.nKLineReqNum;
    g_nKLinePageSize = n > 0 ? n : kDefaultPageSize;
  }
  return g_nKLinePageSize;
}

void SetKLinePageSize(int n) {
  int old = g_nKLinePageSize;
  g_nKLinePageSize = n > 0 ? n : 0;
  // Bar files hold no page size, yet the place of a page follows from it: page 3 starts at bar 560
  // with pages of 280, but at bar 280 with pages of 140. A real change therefore deletes the
  // stored series. With n = 0 the call to KLinePageSize first derives the size from the setting,
  // so falling back to the same number deletes nothing.
  if (old > 0 && KLinePageSize() != old) {
    char folder[MAX_PATH * 2];
    std::snprintf(folder, sizeof folder, "%scache\\", g_UserDir);
    DeleteMatchFile(folder, "*.~~day");
    std::snprintf(folder, sizeof folder, "%sds_cache\\", g_UserDir);
    DeleteMatchFile(folder, "*.~~day");
  }
}

// ---- Paths --------------------------------------------------------------------------------------

void BarCachePath(const char* szCode, int nMarket, char* out, size_t size) {
  if (!out || !size) return;
  *out = 0;
  // A refused code or market leaves the path empty, and the writers test for that before they open
  // anything.
  if (!IsPlainCode(szCode) || nMarket < 0) return;
  if (IsHomeMarket(nMarket))
    std::snprintf(out, size, "%scache\\%s%s.~~day", g_UserDir, GetMarketPrefix(nMarket), szCode);
  else
    std::snprintf(out, size, "%sds_cache\\%d#%s.~~day", g_UserDir, nMarket, szCode);
}

void ZstCachePath(const char* szCode, int nMarket, char* out, size_t size) {
  if (!out || !size) return;
  *out = 0;
  if (!IsPlainCode(szCode) || nMarket < 0) return;
  std::snprintf(out, size, "%s%s\\%d#%s.zst", g_UserDir,
                IsHomeMarket(nMarket) ? "zst_cache" : "ds_cache", nMarket, szCode);
}

void TodayZstCachePath(const char* szCode, int nMarket, char* out, size_t size) {
  if (!out || !size) return;
  *out = 0;
  // A home market has one file for all its securities, so the code plays no part in the path; the
  // security is found through its row in the file's directory. Other markets get one file per
  // code.
  if (IsHomeMarket(nMarket))
    std::snprintf(out, size, "%shq_cache\\%s.tfz", g_UserDir, GetMarketPrefix(nMarket));
  else if (IsPlainCode(szCode) && nMarket > 0)
    std::snprintf(out, size, "%sds_cache\\%d#%s.dfz", g_UserDir, nMarket, szCode);
}

void LbCachePath(const char* szCode, int nMarket, char* out, size_t size) {
  if (!out || !size) return;
  *out = 0;
  if (!IsPlainCode(szCode) || !IsHomeMarket(nMarket)) return;
  std::snprintf(out, size, "%szst_cache\\%s%s.lb", g_UserDir, GetMarketPrefix(nMarket), szCode);
}

// ---- Bar cache ----------------------------------------------------------------------------------

int ReadBarCache(const char* szCode, int nMarket, BarRecord* pOut, int nCount, int nPeriod,
                 int nPage, DWORD dwKey1, DWORD dwKey2) {
  if (nPeriod != kDayPeriod || !szCode || !*szCode || nPage <= 0 || !pOut || nCount <= 0)
    return 0;
  char path[MAX_PATH * 2];
  BarCachePath(szCode, nMarket, path, sizeof path);
  CacheFile f(StoreFileOpen(path, "rb"));
  if (!f) return 0;
  BarCacheHeader h;
  // Both keys must equal those the file was written with, otherwise the stored bars count as
  // absent.
  if (!f.ReadAt(0, &h, sizeof h) || h.dwKey1 != dwKey1 || h.dwKey2 != dwKey2) return 0;
  // The complete series is served only from a file marked complete; a numbered page is served when
  // the header's page number is at least as high. With pages of 280 bars, page 3 skips (3 - 1) x
  // 280 = 560 records.
  long skip;
  if (nPage == kBarPageComplete && h.wPage == kBarPageComplete)
    skip = 0;
  else if (nPage != kBarPageComplete && h.wPage >= nPage)
    skip = static_cast<long>(nPage - 1) * KLinePageSize();
  else
    return 0;
  if (std::fseek(f.get(), kBarCacheHeaderSize + skip * static_cast<long>(sizeof(BarRecord)),
                 SEEK_SET) != 0)
    return 0;
  // Only whole records are counted, so a short last page returns fewer bars than asked for.
  return static_cast<int>(std::fread(pOut, sizeof(BarRecord), static_cast<size_t>(nCount),
                                     f.get()));
}

namespace {

// The bars of a K-line answer merged into the local day file: prices in the day-file form (price
// x price unit + 0.503, truncated); a last bar of the server's day or later is still moving.
BOOL FeedLocalDayFile(const StockInfo* pStock, const BarRecord* pBars, int nCount) {
  char code[sizeof(StockInfo::Code) + 1];
  CodeOf(pStock, code);
  // This one code of market 1 is left out of the day file, and the call still counts as a success.
  if (pStock->nMarket == 1 && std::strcmp(code, "000001") == 0) return 1;
  int n = nCount;
  if (n > 0 && pBars[n - 1].lDate >= ServerDate) --n;
  if (n <= 0) return 1;
  const double unit = GetPriceUnit(pStock);
  // The conversion overwrites the price fields, so it works on a copy and leaves the caller's bars
  // as they came.
  std::vector<BarRecord> day(pBars, pBars + n);
  for (BarRecord& b : day) {
    for (float* p : {&b.fOpen, &b.fHigh, &b.fLow, &b.fClose}) {
      // The addend lifts a price that float rounding left just under its step: with a unit of 100,
      // 12.339999 gives 1233.9999 + 0.503 = 1234.5029 and is cut to 1234, as 12.34 is. Zero is
      // stored for results that are not positive, and large ones stop at the highest DWORD.
      double v = *p * unit + 0.503;
      DWORD raw = v > 0 ? static_cast<DWORD>(std::min(v, 4294967295.0)) : 0;
      // The integer's bits are placed in the float field unchanged; from here on these four fields
      // must not be read as floats.
      std::memcpy(p, &raw, sizeof raw);
    }
  }
  return MergeDayFile(pStock, day.data(), n, kDayPeriod);
}

}  // namespace

BOOL WriteBarCache(const StockInfo* pStock, int nMarket, const BarRecord* pBars, int nCount,
                   int nPeriod, int nPage, DWORD dwKey1, DWORD dwKey2) {
  if (nPeriod != kDayPeriod || !pStock) return 1;
  if (nCount < 0 || (nCount > 0 && !pBars)) return 0;
  // Page 0 bypasses the cache file but can still feed the local day file below.
  if (nPage != 0) {
    char code[sizeof(StockInfo::Code) + 1];
    CodeOf(pStock, code);
    char path[MAX_PATH * 2];
    BarCachePath(code, nMarket, path, sizeof path);
    if (!*path) return 0;
    CacheFile f(StoreFileOpen(path, "r+b"));
    // Without a file only a first page or the whole series is stored.
    if (!f && (nPage == 1 || nPage == kBarPageComplete)) {
      f = CacheFile(StoreFileOpen(path, "wb+"));
      if (!f) return 0;
    }
    if (f) {
      BarCacheHeader h{};
      bool hasHeader = f.Length() >= kBarCacheHeaderSize && f.ReadAt(0, &h, sizeof h);
      // Bars fetched under other keys cannot be continued, so the file is deleted and this answer
      // is not stored either. A later first page or complete series starts a new file.
      if (hasHeader && (h.dwKey1 != dwKey1 || h.dwKey2 != dwKey2)) {
        f.Close();
        return DeleteFileA(path);
      }
      // A failed read may have left part of a header in h. Page 0 makes the file count as empty,
      // so page 1 is the next one accepted.
      if (!hasHeader) h.wPage = 0;
      size_t bytes = static_cast<size_t>(nCount) * sizeof(BarRecord);
      if (h.wPage == kBarPageComplete) {
        // complete already: nothing is written
      } else if (nPage == kBarPageComplete) {
        // The bars follow directly behind the header just written, and the cut removes what a
        // longer earlier file held beyond them.
        BarCacheHeader nh{kBarPageComplete, dwKey1, dwKey2};
        if (!f.WriteAt(0, &nh, sizeof nh) ||
            (bytes && std::fwrite(pBars, 1, bytes, f.get()) != bytes) ||
            !f.Cut(static_cast<long>(kBarCacheHeaderSize + bytes)))
          return 0;
      } else if (nPage == h.wPage + 1) {
        // The bars go behind the pages the header counts, then the header names the new page.
        long at = kBarCacheHeaderSize + static_cast<long>(h.wPage) * KLinePageSize() *
                                            static_cast<long>(sizeof(BarRecord));
        // A page that is not full is the last one: 100 bars with a page size of 280 mark the file
        // complete, and so does an empty answer. After that no further page is added.
        BarCacheHeader nh{static_cast<WORD>(nCount < KLinePageSize() ? kBarPageComplete : nPage),
                          dwKey1, dwKey2};
        // The cut flushes the bars before the new header is written. If a step before the header
        // fails, the old header still counts only the earlier pages.
        if ((bytes && !f.WriteAt(at, pBars, bytes)) || !f.Cut(at + static_cast<long>(bytes)) ||
            !f.WriteAt(0, &nh, sizeof nh))
          return 0;
      }  // other pages are ignored
      if (!f.Close()) return 0;
    }
  }
  // The day bars of the first request key also keep the local day file when the option asks.
  if (UserSettings.Day_WriteDisk && nCount > 0 && IsHomeMarket(pStock->nMarket) && dwKey1 == 0)
    return FeedLocalDayFile(pStock, pBars, nCount);
  return 1;
}

// ---- Intraday caches ----------------------------------------------------------------------------

BOOL ReadZstCache(const StockInfo* pStock, int nMarket, BYTE* pOut39000, LONG lDate,
                  LONG* pValue, LONG lExpected) {
  if (!pStock || !pOut39000 || lDate < 0) return 0;
  char code[sizeof(StockInfo::Code) + 1];
  CodeOf(pStock, code);
  char path[MAX_PATH * 2];
  // A positive date looks in the security's file of past days, and 0 in today's cache.
  if (lDate > 0) {
    ZstCachePath(code, nMarket, path, sizeof path);
    CacheFile f(StoreFileOpen(path, "rb"));
    if (!f) return 0;
    // The division drops an incomplete record at the end of the file.
    long n = f.Length() / kZstRecordSize;
    for (long i = 0; i < n; ++i) {
      LONG head[2];
      if (!f.ReadAt(i * kZstRecordSize, head, sizeof head)) return 0;
      if (head[0] != lDate) continue;
      // The read goes on directly behind the date and value just taken, where the record's data
      // begin.
      if (std::fread(pOut39000, 1, kZstDataSize, f.get()) != kZstDataSize) return 0;
      if (pValue) *pValue = head[1];
      return 1;
    }
    return 0;
  }
  TodayZstCachePath(code, nMarket, path, sizeof path);
  CacheFile f(StoreFileOpen(path, "rb"));
  if (!f) return 0;
  if (!IsHomeMarket(nMarket)) {
    LONG value;
    // The file starts with the value given when it was written; unless it equals the expected one,
    // the data are not used.
    if (!f.ReadAt(0, &value, sizeof value) || value != lExpected) return 0;
    if (std::fread(pOut39000, 1, kZstDataSize, f.get()) != kZstDataSize) return 0;
    if (pValue) *pValue = value;
    return 1;
  }
  long len = f.Length();
  long dir = TfzDirectoryLength(f, len);
  TfzEntry e;
  // The row is only an index into the directory, so flag, offset and block end are all checked
  // before the block is read.
  if (dir < 0 || !ReadTfzEntry(f, dir, pStock->nRow, &e) || e.stored != 1 ||
      !IsBlockInFile(e, dir, len))
    return 0;
  // On this path only kTfzBlockSize bytes of the output are filled, *pValue is not set and
  // lExpected is not consulted.
  return f.ReadAt(e.offset, pOut39000, kTfzBlockSize) ? 1 : 0;
}

BOOL WriteZstCache(const StockInfo* pStock, int nMarket, const BYTE* pData, int nLen,
                   LONG lDate, LONG lValue) {
  if (!pStock || lDate < 0) return 1;
  if (!pData && nLen > 0) return 0;
  char code[sizeof(StockInfo::Code) + 1];
  CodeOf(pStock, code);
  char path[MAX_PATH * 2];
  if (lDate > 0) {
    if (nLen <= 0) return 1;
    ZstCachePath(code, nMarket, path, sizeof path);
    if (!*path) return 0;
    CacheFile f(OpenForUpdate(path));
    if (!f) return 0;
    long n = f.Length() / kZstRecordSize;
    for (long i = 0; i < n; ++i) {
      LONG date;
      if (!f.ReadAt(i * kZstRecordSize, &date, sizeof date)) return 0;
      // A day already stored is kept as it is, and the call reports success without comparing the
      // data.
      if (date == lDate) return 1;
    }
    // The new record goes behind the whole records (a cut record of an interrupted write is
    // overwritten).
    auto rec = std::make_unique<ZstDayRecord>();
    rec->lDate = lDate;
    rec->lValue = lValue;
    FillBlock(rec->Data, kZstDataSize, pData, nLen);
    if (!f.WriteAt(n * kZstRecordSize, rec.get(), sizeof *rec)) return 0;
    return f.Close() ? 1 : 0;
  }
  TodayZstCachePath(code, nMarket, path, sizeof path);
  if (!*path) return 0;
  if (!IsHomeMarket(nMarket)) {
    std::vector<BYTE> buf(4 + kZstDataSize);
    std::memcpy(buf.data(), &lValue, 4);
    FillBlock(buf.data() + 4, kZstDataSize, pData, nLen);
    // There is a single block per file here, so the file is rewritten from the start with the
    // value in its first 4 bytes.
    CacheFile f(StoreFileOpen(path, "wb"));
    if (!f || std::fwrite(buf.data(), 1, buf.size(), f.get()) != buf.size()) return 0;
    return f.Close() ? 1 : 0;
  }
  CacheFile f(StoreFileOpen(path, "r+b"));
  if (!f) return 0;   // no directory of today yet: nothing stored
  long len = f.Length();
  long dir = TfzDirectoryLength(f, len);
  TfzEntry e;
  if (len < 0 || dir < 0 || !ReadTfzEntry(f, dir, pStock->nRow, &e)) return 0;
  BYTE block[kTfzBlockSize];
  FillBlock(block, sizeof block, pData, nLen);
  if (e.stored == 1) {
    // A row that already has a block is overwritten in place; its entry stays valid and the file
    // does not grow.
    if (!IsBlockInFile(e, dir, len) || !f.WriteAt(e.offset, block, sizeof block)) return 0;
  } else {
    BYTE raw[kTfzEntrySize] = {1};
    LONG off = static_cast<LONG>(len);
    std::memcpy(raw + 1, &off, 4);
    // The block is appended and flushed before the entry points to it, so an entry is not set for
    // a block whose write failed. In a file of 5000 bytes, row 7 gets its block at 5000, and then
    // bytes 35 to 39 receive the flag 1 and the offset 5000.
    if (!f.WriteAt(len, block, sizeof block) || std::fflush(f.get()) != 0 ||
        !f.WriteAt(static_cast<long>(pStock->nRow) * kTfzEntrySize, raw, sizeof raw))
      return 0;
  }
  return f.Close() ? 1 : 0;
}

BOOL WriteLbCache(const StockInfo* pStock, int nMarket, const LONG* pValues, int nCount) {
  if (!pStock || nCount < 0 || (nCount > 0 && !pValues)) return 0;
  char code[sizeof(StockInfo::Code) + 1];
  CodeOf(pStock, code);
  char path[MAX_PATH * 2];
  LbCachePath(code, nMarket, path, sizeof path);
  if (!*path) return 0;
  // The file is a bare array of LONGs without header or count, replaced on each write. With no
  // values it is left empty, which ReadLbCache reports as 0, just like a missing file.
  CacheFile f(StoreFileOpen(path, "wb"));
  if (!f) return 0;
  size_t n = static_cast<size_t>(nCount);
  if (n && std::fwrite(pValues, sizeof(LONG), n, f.get()) != n) return 0;
  return f.Close() ? 1 : 0;
}

int ReadLbCache(const StockInfo* pStock, int nMarket, LONG* pOut, int nMax) {
  if (!pStock || !pOut || nMax <= 0) return 0;
  char code[sizeof(StockInfo::Code) + 1];
  CodeOf(pStock, code);
  char path[MAX_PATH * 2];
  LbCachePath(code, nMarket, path, sizeof path);
  CacheFile f(StoreFileOpen(path, "rb"));
  if (!f) return 0;
  return static_cast<int>(std::fread(pOut, sizeof(LONG), static_cast<size_t>(nMax), f.get()));
}

// ---- Ranking cache ------------------------------------------------------------------------------

void StoreRankCache(BYTE byKind, const BYTE* pKey9OrNull, WORD wValue, const BYTE* pAnswer5958) {
  if (!pAnswer5958) return;
  RankCacheEntry* e = nullptr;
  for (auto& r : g_RankCache) {
    // The value is not compared here, so a new answer for the same kind and key replaces the old
    // one even when its value differs. FindRankCache does compare it.
    if (r.byKind == byKind && RankKeyMatches(r, pKey9OrNull)) {
      e = &r;
      break;
    }
  }
  if (!e) {
    g_RankCache.emplace_back();
    // The pointer is taken after the append, because growing the vector may move its entries.
    e = &g_RankCache.back();
    e->byKind = byKind;
  }
  e->wStamp = g_wRankStamp;
  e->wValue = wValue;
  if (pKey9OrNull)
    std::memcpy(e->Key, pKey9OrNull, sizeof e->Key);
  else
    std::memset(e->Key, 0, sizeof e->Key);
  std::memcpy(e->Answer, pAnswer5958, kRankAnswerSize);
}

BOOL FindRankCache(BYTE byKind, const BYTE* pKey9OrNull, WORD wValue, BYTE* pOut5958) {
  for (const auto& r : g_RankCache) {
    if (r.byKind == byKind && r.wValue == wValue && r.wStamp == g_wRankStamp &&
        RankKeyMatches(r, pKey9OrNull)) {
      // Without an output buffer the call only tells whether a current answer is present.
      if (pOut5958) std::memcpy(pOut5958, r.Answer, kRankAnswerSize);
      return 1;
    }
  }
  return 0;
}

int RankCacheCount() { return static_cast<int>(g_RankCache.size()); }

void ClearRankCache() {
  g_RankCache.clear();
  // clear alone keeps the vector's capacity; this asks for the memory of the answers back.
  g_RankCache.shrink_to_fit();
}

// ---- Information title tables -------------------------------------------------------------------

InfoTitleSlot* InfoTitleSlotAt(int nTable, int nIndex) {
  if (nTable < 0 || nTable > 1 || nIndex < 0 || nIndex >= kInfoTitleSlots) return nullptr;
  auto& t = g_InfoTitles[nTable];
  // Allocation does not throw; on failure the table stays empty, the caller gets null, and the
  // next call tries again.
  if (!t) t.reset(new (std::nothrow) InfoTitleSlot[kInfoTitleSlots]);
  return t ? &t[nIndex] : nullptr;
}

BOOL SetInfoTitles(int nTable, int nIndex, LONG lStamp, const BYTE* pTitles, int nCount) {
  InfoTitleSlot* s = InfoTitleSlotAt(nTable, nIndex);
  if (!s || nCount < 0 || nCount > 0xFFFF || (nCount > 0 && !pTitles)) return 0;
  BYTE* copy = nullptr;
  if (nCount > 0) {
    // The copy is made before the old titles are freed, so a failed allocation leaves the slot
    // unchanged, and pTitles may even point into the slot's present block.
    copy = new (std::nothrow) BYTE[static_cast<size_t>(nCount) * kInfoTitleSize];
    if (!copy) return 0;
    std::memcpy(copy, pTitles, static_cast<size_t>(nCount) * kInfoTitleSize);
  }
  delete[] s->pTitles;
  s->pTitles = copy;
  s->wCount = static_cast<WORD>(nCount);
  s->lStamp = lStamp;
  return 1;
}

void FreeIntradayCache() {
  for (auto& t : g_InfoTitles) {
    if (!t) continue;
    for (int i = 0; i < kInfoTitleSlots; ++i) {
      delete[] t[i].pTitles;
      // The slots are reset but the tables stay allocated, so pointers obtained from
      // InfoTitleSlotAt remain valid, while the title blocks they led to are gone.
      t[i] = InfoTitleSlot{};
    }
  }
}

void ReleaseInfoTitleTables() {
  // The titles must go first, since the slots that hold their addresses disappear with the tables.
  FreeIntradayCache();
  for (auto& t : g_InfoTitles) t.reset();
}

// ---- Numbered INI lists -------------------------------------------------------------------------

int ReadIniList(char (*pOut)[kIniListEntrySize], const char* szKeyPrefix, const char* szSection,
                int nMax, const char* szCountKey, const char* szFile) {
  if (!pOut || !szKeyPrefix || !szSection || !szCountKey || !szFile || nMax <= 0) return 0;
  int count = static_cast<int>(GetPrivateProfileInt(szSection, szCountKey, 0, szFile));
  // A missing, zero or too large count makes the whole array be read. With nMax 20 and no count
  // key the result is 20, and entries without a key come back as empty strings.
  if (count <= 0 || count > nMax) count = nMax;
  for (int i = 1; i <= count; ++i) {
    char key[64];
    char* entry = pOut[i - 1];
    std::snprintf(key, sizeof key, "%s%02d", szKeyPrefix, i);
    GetPrivateProfileString(szSection, key, "", entry, kIniListEntrySize, szFile);
    // Both ways of numbering are accepted: entry 3 is looked up with the suffix 03 and then with
    // 3. From 10 on the two keys are the same.
    if (!*entry) {
      std::snprintf(key, sizeof key, "%s%d", szKeyPrefix, i);
      GetPrivateProfileString(szSection, key, "", entry, kIniListEntrySize, szFile);
    }
    entry[kIniListEntrySize - 1] = 0;
    for (char* p = entry; *p; ++p) {
      // The entry ends at its first control character, a tab included.
      if (static_cast<unsigned char>(*p) < 32) {
        *p = 0;
        break;
      }
    }
  }
  return count;
}

BOOL WriteIniList(const char (*pEntries)[kIniListEntrySize], const char* szKeyPrefix,
                  const char* szSection, int nCount, const char* szCountKey, const char* szFile) {
  if (!szKeyPrefix || !szSection || !szCountKey || !szFile || nCount < 0 ||
      (nCount > 0 && !pEntries))
    return 0;
  char text[kIniListEntrySize + 1];
  std::snprintf(text, sizeof text, "%02d", nCount);
  BOOL ok = WritePrivateProfileString(szSection, szCountKey, text, szFile);
  for (int i = 1; i <= nCount; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "%s%02d", szKeyPrefix, i);
    // An entry may fill its field without a terminator, so the length is bounded and the copy goes
    // to a buffer one byte longer.
    size_t n = strnlen(pEntries[i - 1], kIniListEntrySize);
    std::memcpy(text, pEntries[i - 1], n);
    text[n] = 0;
    // The write stands before ok in the condition, so the remaining entries are still written
    // after one has failed, while the result stays false.
    ok = WritePrivateProfileString(szSection, key, text, szFile) && ok;
  }
  return ok;
}
