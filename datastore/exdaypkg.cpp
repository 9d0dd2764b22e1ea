// The day-statistics packages: validation and creation, the index in memory, block reads and
// writes, and the merge of a batch of dates by security.
#include "datastore/exdaypkg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/appdirs.h"
#include "datastore/classify/stockclass.h"
#include "platform/sys/files.h"

// Keeps each market's day records in a package file made of 3072-byte blocks: a header, 6000 index
// entries, then data blocks of 26 records. Header and index are mirrored in memory, while records
// are read from and written to the file on demand. The record calls run Open first, which
// validates or recreates both files, and then work under the market's lock. AddDayStatistics
// merges a batch through the append and rewrite calls and adds entries for unknown codes. The
// mutexes are not recursive and m_openMu is taken before a market's lock, so these calls must not
// be made with a market lock held.
CExdayPkg* g_pExdayPkg = nullptr;

namespace {

// Copies the bytes because the fields are read out of raw byte buffers; a cast pointer would
// depend on alignment and aliasing.
LONG GetI32(const BYTE* p) {
  LONG v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutI32(BYTE* p, LONG v) { std::memcpy(p, &v, 4); }

// Entry fields.
constexpr int kEntryCount = 16, kEntryBlocks = 20, kEntryList = 24, kEntryCode = 3068;
// Header fields.
constexpr int kHeadCount = 0, kHeadCapacity = 4, kHeadBlocks = 8;

// The security code is the first four bytes of the record's Reserved field.
LONG RecCode(const EdayPackRec& r) { return GetI32(r.Reserved); }

// Rounds up: 0 records need 0 blocks, 26 need 1 and 27 need 2.
int BlocksFor(int records) { return (records + kPkgSlots - 1) / kPkgSlots; }

// Puts r into recs by date: before the first later one, over one of the same date, or at the end.
void InsertByDate(std::vector<EdayPackRec>* recs, const EdayPackRec& r) {
  // Relies on recs being in ascending date order and keeps it so. With dates 3, 5, 9, a record of
  // 5 replaces the second, 7 goes in before 9 and 10 goes to the end.
  auto it = std::find_if(recs->begin(), recs->end(), [&r](const EdayPackRec& x) { return x.lDate >= r.lDate; });
  if (it != recs->end() && it->lDate == r.lDate) *it = r;
  else recs->insert(it, r);
}

}  // namespace

// Takes no lock, so no other thread may still be using the object.
CExdayPkg::~CExdayPkg() {
  for (Market& k : m_market)
    if (k.file) std::fclose(k.file);
}

std::string CExdayPkg::PathOf(int m) const {
  if (m < 0 || m > 1) return std::string();
  const char* prefix = GetMarketPrefix(m);
  return std::string(g_VipdocDir) + prefix + "\\eday\\" + prefix + "exday.pkg";
}

bool CExdayPkg::WriteAt(Market& k, long long offset, const void* data, size_t size) {
  // The seek is needed even for consecutive transfers: a stream opened for update must be
  // repositioned between reading and writing. Each write is flushed at once, so little is left to
  // the close.
  return k.file && fseeko(k.file, offset, SEEK_SET) == 0 && std::fwrite(data, 1, size, k.file) == size &&
         std::fflush(k.file) == 0;
}

bool CExdayPkg::ReadAt(Market& k, long long offset, void* data, size_t size) {
  return k.file && fseeko(k.file, offset, SEEK_SET) == 0 && std::fread(data, 1, size, k.file) == size;
}

// Besides checking, this loads the file's header and index into k, which OpenMarket keeps on
// success. The block count in the header must match the file length: 18438144 bytes are 6002
// blocks, so the header must say 6002.
bool CExdayPkg::Valid(Market& k, long long length) {
  // A new package is exactly the header and the index: that is a valid, empty package.
  if (length < kPkgHeadBytes || length % kPkgBlock != 0) return false;
  if (!ReadAt(k, 0, k.header.data(), kPkgBlock)) return false;
  const LONG count = GetI32(&k.header[kHeadCount]);
  return GetI32(&k.header[kHeadCapacity]) == kPkgEntries && count >= 0 && count <= kPkgEntries &&
         GetI32(&k.header[kHeadBlocks]) == length / kPkgBlock &&
         ReadAt(k, kPkgBlock, k.index.data(), k.index.size());
}

bool CExdayPkg::OpenMarket(int m) {
  Market& k = m_market[m];
  k.path = PathOf(m);
  // Both buffers need their full size before Valid runs, since it reads into them directly.
  k.header.assign(kPkgBlock, 0);
  k.index.assign(static_cast<size_t>(kPkgEntries) * kPkgBlock, 0);
  const std::string os = QelOsPath(k.path.c_str());
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(os).parent_path(), ec);
  // "r+b" keeps an existing package and fails when there is none; only then does "w+b" create one.
  k.file = std::fopen(os.c_str(), "r+b");
  if (!k.file) k.file = std::fopen(os.c_str(), "w+b");
  if (!k.file) return false;
  fseeko(k.file, 0, SEEK_END);
  const long long length = ftello(k.file);
  if (Valid(k, length)) {
    k.bad = 0;
    // Counted once, at opening. Such entries do not invalidate the package; the reads and writes
    // skip them one by one.
    for (int e = 0; e < GetI32(&k.header[kHeadCount]); ++e) k.bad += EntryOk(k, e) ? 0 : 1;
    return true;
  }
  // Recreated empty: the header, then 6000 zero entries.
  std::fclose(k.file);
  k.file = std::fopen(os.c_str(), "w+b");
  if (!k.file) return false;
  // Valid may have filled the buffers from the rejected file, so they are cleared again before
  // being written.
  std::fill(k.header.begin(), k.header.end(), 0);
  std::fill(k.index.begin(), k.index.end(), 0);
  PutI32(&k.header[kHeadCapacity], kPkgEntries);
  // The count covers the header and index blocks too, 6001 in all, so the first data block gets
  // number 6001.
  PutI32(&k.header[kHeadBlocks], kPkgEntries + 1);
  return WriteAt(k, 0, k.header.data(), kPkgBlock) && WriteAt(k, kPkgBlock, k.index.data(), k.index.size());
}

int CExdayPkg::Open() {
  // Held during the whole opening, so a second thread waits here until both packages are ready and
  // then finds m_open set.
  std::lock_guard<std::mutex> open(m_openMu);
  if (m_open) return 1;
  for (int m = 0; m < 2; ++m) {
    std::lock_guard<std::mutex> lock(m_market[m].mu);
    if (!OpenMarket(m)) return 0;
  }
  m_open = true;
  return 1;
}

// Must pass before the block list is used. At most 761 blocks keeps the list within the entry: 24
// + 4 x 761 = 3068, just where the code field starts. An entry may own more blocks than its
// records need, but not fewer.
bool CExdayPkg::EntryOk(Market& k, int e) {
  const BYTE* p = Entry(k, e);
  const LONG n = GetI32(p + kEntryCount), blocks = GetI32(p + kEntryBlocks);
  if (n < 0 || n > kPkgMaxRecords || blocks < 0 || blocks > kPkgMaxBlocks || blocks < BlocksFor(n)) return false;
  const LONG next = GetI32(&k.header[kHeadBlocks]);
  for (int b = 0; b < blocks; ++b) {
    const LONG no = GetI32(p + kEntryList + 4 * b);
    // Blocks 0 to 6000 are the header and the index, and numbers from next on do not exist yet, so
    // neither can hold records.
    if (no <= kPkgEntries || no >= next) return false;
  }
  return true;
}

int CExdayPkg::SecurityCount(int m) {
  if (m < 0 || m > 1 || !Open()) return 0;
  std::lock_guard<std::mutex> lock(m_market[m].mu);
  return GetI32(&m_market[m].header[kHeadCount]);
}

int CExdayPkg::BadEntries(int m) {
  if (m < 0 || m > 1 || !Open()) return 0;
  std::lock_guard<std::mutex> lock(m_market[m].mu);
  return m_market[m].bad;
}

// Grows the file by one zeroed block, numbered by the current block count. The count is raised
// only after the write succeeds, and only in memory: the caller must write the header.
int CExdayPkg::NewBlock(Market& k) {
  const LONG no = GetI32(&k.header[kHeadBlocks]);
  static const BYTE zero[kPkgBlock] = {};
  if (!WriteAt(k, static_cast<long long>(no) * kPkgBlock, zero, kPkgBlock)) return -1;
  PutI32(&k.header[kHeadBlocks], no + 1);
  return no;
}

// Writes count records as records from..from+count-1 of entry e, adding blocks as needed (never
// beyond 761); the entry's count becomes from + written. Caller holds the lock.
bool CExdayPkg::PutRecords(Market& k, int e, int from, const EdayPackRec* recs, int count, int* written) {
  BYTE* p = Entry(k, e);
  LONG blocks = GetI32(p + kEntryBlocks);
  const LONG before = blocks;
  int n = 0;
  // Records beyond the 19786 an entry can hold are left out; the result is still true and *written
  // tells how many were taken.
  for (; n < count && from + n < kPkgMaxRecords; ++n) {
    // Record 25 is the last slot of block 0 and record 26 the first slot of block 1.
    const int r = from + n, b = r / kPkgSlots;
    while (b >= blocks) {
      const int no = NewBlock(k);
      if (no < 0) return false;
      PutI32(p + kEntryList + 4 * blocks, no);
      ++blocks;
    }
    EdayPackRec rec = recs[n];
    // Stored records carry 1 in byte 116; it is set on a copy so that the caller's records stay
    // unchanged.
    reinterpret_cast<BYTE*>(&rec)[116] = 1;
    const LONG no = GetI32(p + kEntryList + 4 * b);
    if (!WriteAt(k, static_cast<long long>(no) * kPkgBlock + static_cast<long long>(r % kPkgSlots) * kEdayPackRecSize,
                 &rec, sizeof rec))
      return false;
  }
  PutI32(p + kEntryBlocks, blocks);
  // Writing fewer records than were stored shortens the entry, while its blocks stay listed: 30
  // records rewritten as 5 leave a count of 5 and 2 blocks.
  PutI32(p + kEntryCount, from + n);
  // New blocks have lengthened the file, and Valid rejects a package whose header disagrees with
  // its length, so the raised block count must be written.
  if (blocks != before && !WriteAt(k, 0, k.header.data(), kPkgBlock)) return false;
  if (written) *written = n;
  // Entry e lies in block e + 1, because block 0 is the header.
  return WriteAt(k, static_cast<long long>(e + 1) * kPkgBlock, p, kPkgBlock);
}

int CExdayPkg::AppendRecords(int m, int e, const EdayPackRec* recs, int count, BOOL replaceLast) {
  if (m < 0 || m > 1 || !recs || count < 0 || !Open()) return 0;
  Market& k = m_market[m];
  std::lock_guard<std::mutex> lock(k.mu);
  if (e < 0 || e >= GetI32(&k.header[kHeadCount]) || !EntryOk(k, e)) return 0;
  const LONG stored = GetI32(Entry(k, e) + kEntryCount);
  // The blocks must fit the records stored (checked on the stored count, so that replacing the
  // only record of the last block stays possible).
  if (GetI32(Entry(k, e) + kEntryBlocks) != BlocksFor(stored)) return 0;
  // With 10 records stored, replacing starts at index 9 and plain appending at 10. Replacing with
  // a count of 0 therefore drops the last record.
  const int from = replaceLast && stored > 0 ? stored - 1 : stored;
  return PutRecords(k, e, from, recs, count, nullptr) ? 1 : 0;
}

// Rewrites the entry from its first record and sets its count anew, so recs must hold the whole
// series, not just the changes.
int CExdayPkg::WriteRecords(int m, int e, const EdayPackRec* recs, int count) {
  if (m < 0 || m > 1 || !recs || count < 0 || !Open()) return 0;
  Market& k = m_market[m];
  std::lock_guard<std::mutex> lock(k.mu);
  if (e < 0 || e >= GetI32(&k.header[kHeadCount]) || !EntryOk(k, e)) return 0;
  return PutRecords(k, e, 0, recs, count, nullptr) ? 1 : 0;
}

// The caller holds the market's lock. On -1 the contents of out must not be used, as a block may
// have failed halfway.
int CExdayPkg::ReadAll(Market& k, int e, std::vector<EdayPackRec>* out) {
  out->clear();
  if (!EntryOk(k, e)) return -1;
  const BYTE* p = Entry(k, e);
  const LONG n = GetI32(p + kEntryCount);
  out->resize(static_cast<size_t>(n));
  std::vector<BYTE> block(kPkgBlock);
  for (int b = 0; b * kPkgSlots < n; ++b) {
    if (!ReadAt(k, static_cast<long long>(GetI32(p + kEntryList + 4 * b)) * kPkgBlock, block.data(), kPkgBlock)) return -1;
    // The last block may be partly filled: 30 records are read as 26 and then 4.
    const int take = std::min<int>(kPkgSlots, n - b * kPkgSlots);
    std::memcpy(out->data() + b * kPkgSlots, block.data(), static_cast<size_t>(take) * kEdayPackRecSize);
  }
  return n;
}

int CExdayPkg::ReadRecords(EdayPackRec* out, int m, const char* code, int maxCount, int first) {
  if (m < 0 || m > 1 || !code || !code[0] || first < 0 || !Open()) return 0;
  // Codes are compared as numbers, so "000001" looks for an entry whose code field is 1.
  const LONG number = std::atol(code);
  Market& k = m_market[m];
  std::lock_guard<std::mutex> lock(k.mu);
  const LONG count = GetI32(&k.header[kHeadCount]);
  for (int e = 0; e < count; ++e) {
    if (GetI32(Entry(k, e) + kEntryCode) != number) continue;
    if (!EntryOk(k, e)) return 0;
    const LONG n = GetI32(Entry(k, e) + kEntryCount);
    // A start beyond the stored records gives 0 instead of a negative number.
    const int avail = std::max<int>(0, n - first);
    if (!out) return avail;
    const int take = std::min(avail, std::max(maxCount, 0));
    if (take == 0) return 0;
    std::vector<EdayPackRec> all;
    if (ReadAll(k, e, &all) < 0) return 0;
    std::memcpy(out, all.data() + first, static_cast<size_t>(take) * sizeof(EdayPackRec));
    return take;
  }
  return 0;
}

int CExdayPkg::AddDayStatistics(int m, const BYTE* const* blobs, const int* sizes, const LONG* dates, int count) {
  if (count <= 0) return 1;
  if (m < 0 || m > 1 || !blobs || !sizes || !dates || !Open()) return 0;
  Market& k = m_market[m];
  // The blobs' records and which of them are taken.
  std::vector<std::vector<EdayPackRec>> batch(static_cast<size_t>(count));
  std::vector<std::vector<char>> taken(static_cast<size_t>(count));
  for (int b = 0; b < count; ++b) {
    // A null or empty blob counts as no records, and a partial record at the end is dropped: 250
    // bytes give 2 records of 118.
    const int n = blobs[b] && sizes[b] > 0 ? sizes[b] / kEdayPackRecSize : 0;
    batch[static_cast<size_t>(b)].resize(static_cast<size_t>(n));
    if (n) std::memcpy(batch[static_cast<size_t>(b)].data(), blobs[b], static_cast<size_t>(n) * kEdayPackRecSize);
    taken[static_cast<size_t>(b)].assign(static_cast<size_t>(n), 0);
  }
  // The first untaken record of the code in blob b, taken now; -1 when none.
  auto takeFrom = [&](int b, LONG code) {
    std::vector<EdayPackRec>& recs = batch[static_cast<size_t>(b)];
    for (size_t i = 0; i < recs.size(); ++i)
      if (!taken[static_cast<size_t>(b)][i] && RecCode(recs[i]) == code) {
        taken[static_cast<size_t>(b)][i] = 1;
        return static_cast<int>(i);
      }
    return -1;
  };
  std::vector<EdayPackRec> work;
  int securities = 0;
  {
    // The number of entries is fixed here, so the loop below covers only securities already known;
    // new ones are added after it.
    std::lock_guard<std::mutex> lock(k.mu);
    securities = GetI32(&k.header[kHeadCount]);
  }
  for (int e = 0; e < securities; ++e) {
    LONG code = 0, stored = 0;
    bool ok = false;
    {
      // The lock covers only the reading of this entry. It must be released before AppendRecords
      // or WriteRecords, which take it themselves, and readers can get in between.
      std::lock_guard<std::mutex> lock(k.mu);
      ok = EntryOk(k, e);
      code = GetI32(Entry(k, e) + kEntryCode);
      stored = GetI32(Entry(k, e) + kEntryCount);
      if (ok && ReadAll(k, e, &work) < 0) ok = false;
    }
    // A record count out of range ends the merge with 0, while other misfits only skip the entry.
    // Securities merged before this point stay written.
    if (stored < 0 || stored > kPkgMaxRecords) return 0;
    if (!ok) continue;   // an entry that does not fit the header keeps what it has
    // The dates ascend, so testing the first one is enough to know that the batch belongs at the
    // end. With a last stored date of 5, a batch of 5 and 6 replaces and appends, while 4 and 6
    // takes the full merge and rewrite below.
    if (stored > 0 && dates[0] >= work.back().lDate) {
      std::vector<EdayPackRec> add;
      for (int b = 0; b < count; ++b) {
        const int i = takeFrom(b, code);
        if (i >= 0) add.push_back(batch[static_cast<size_t>(b)][static_cast<size_t>(i)]);
      }
      // The last stored record is replaced only by a record of its own date.
      if (!add.empty()) AppendRecords(m, e, add.data(), static_cast<int>(add.size()), add.front().lDate == work.back().lDate);
    } else {
      bool any = false;
      for (int b = 0; b < count; ++b) {
        const int i = takeFrom(b, code);
        if (i < 0) continue;
        InsertByDate(&work, batch[static_cast<size_t>(b)][static_cast<size_t>(i)]);
        any = true;
      }
      // Securities without a record in the batch are not written at all.
      if (any) WriteRecords(m, e, work.data(), static_cast<int>(work.size()));
    }
  }
  // New securities, in blob order.
  for (int b = 0; b < count; ++b)
    for (size_t i = 0; i < batch[static_cast<size_t>(b)].size(); ++i) {
      if (taken[static_cast<size_t>(b)][i]) continue;
      std::lock_guard<std::mutex> lock(k.mu);
      // Read again for each new security, because the lock is released between them. When the
      // index is full the remaining records are dropped and the merge still returns 1.
      const LONG n = GetI32(&k.header[kHeadCount]);
      if (n >= kPkgEntries) return 1;
      taken[static_cast<size_t>(b)][i] = 1;
      const EdayPackRec& first = batch[static_cast<size_t>(b)][i];
      const LONG code = RecCode(first);
      work.assign(1, first);
      // Only later blobs are searched: the blobs before b have no untaken records left.
      for (int later = b + 1; later < count; ++later) {
        const int j = takeFrom(later, code);
        if (j >= 0) InsertByDate(&work, batch[static_cast<size_t>(later)][static_cast<size_t>(j)]);
      }
      BYTE* p = Entry(k, n);
      // Zeroing sets the record and block counts to 0, so PutRecords allots blocks from the start
      // of the list.
      std::memset(p, 0, kPkgBlock);
      // The second modulo keeps the result between 0 and 999999 even for a negative code (-1 gives
      // 999999), so six digits and the terminator fit the 7 bytes.
      const int six = static_cast<int>((code % 1000000 + 1000000) % 1000000);
      std::snprintf(reinterpret_cast<char*>(p), 7, "%06d", six);
      PutI32(p + kEntryCode, code);
      PutI32(&k.header[kHeadCount], n + 1);
      // PutRecords is called directly because the lock is already held here and WriteRecords would
      // take it again.
      if (!PutRecords(k, n, 0, work.data(), static_cast<int>(work.size()), nullptr) ||
          !WriteAt(k, 0, k.header.data(), kPkgBlock))
        return 0;
    }
  return 1;
}
