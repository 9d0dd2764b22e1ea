// Reading, merging and writing hq_cache\gbbq with the store's record cipher.
#include "comm/gbbqfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "datastore/basedata/basedataloader.h"
#include "datastore/storefile.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/files.h"

namespace {

// An update runs through all three functions: MergeGbbqEvents loads the old records, drops those
// of each security in the answer, appends the new events and passes the whole list to
// WriteGbbqFile. Records are in clear in memory and enciphered only on disk. The 24 bytes are
// three whole 8-byte Blowfish blocks; the last 5 bytes of a 29-byte record stay plain.
constexpr size_t kCipheredBytes = 24;

CBlowfish MakeCipher() {
  char key[64];
  GetGbbqKey(key, sizeof key);
  CBlowfish fish(reinterpret_cast<const BYTE*>(key), static_cast<WORD>(std::strlen(key)));
  std::memset(key, 0, sizeof key);
  return fish;
}

// The code is read as exactly 6 bytes, with or without a terminator; the zeroed seventh byte ends
// the string.
std::pair<int, std::string> KeyOf(BYTE market, const char* code) {
  char c[7] = {};
  std::memcpy(c, code, 6);
  return {market, c};
}

}  // namespace

bool ReadGbbqFile(std::vector<GbbqRecord>* out) {
  out->clear();
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "gbbq");
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return false;
  long len = StoreFileLength(f);
  int32_t n = 0;
  // The count must fit the file length before it sizes the vector: n = 2 needs 62 bytes.
  bool ok = std::fread(&n, 4, 1, f) == 1 && n >= 0 && len == 29L * n + 4;
  if (ok) {
    out->resize((size_t)n);
    ok = n == 0 || std::fread(out->data(), sizeof(GbbqRecord), (size_t)n, f) == (size_t)n;
  }
  std::fclose(f);
  if (!ok) {
    out->clear();
    return false;
  }
  CBlowfish fish = MakeCipher();
  for (GbbqRecord& r : *out) fish.Decrypt(&r, kCipheredBytes);
  return true;
}

bool WriteGbbqFile(const std::vector<GbbqRecord>& records) {
  char path[MAX_PATH * 2], tmp[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "gbbq");
  MakeHqCachePath(tmp, sizeof tmp, "gbbq.~tmp");
  FILE* f = StoreFileOpen(tmp, "wb");
  if (!f) return false;
  CBlowfish fish = MakeCipher();
  int32_t n = (int32_t)records.size();
  bool ok = std::fwrite(&n, 4, 1, f) == 1;
  for (size_t i = 0; ok && i < records.size(); ++i) {
    // Enciphers a copy, so the caller's records stay in clear.
    GbbqRecord r = records[i];
    fish.Encrypt(&r, kCipheredBytes);
    ok = std::fwrite(&r, sizeof r, 1, f) == 1;
  }
  ok = std::fflush(f) == 0 && ok;
  // The call stands left of ok, so the file is closed even after a failed write.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || !MoveFileExA(tmp, path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(tmp);
    return false;
  }
  return true;
}

bool MergeGbbqEvents(const std::vector<wire::ExRightsEntry>& entries) {
  std::vector<GbbqRecord> old;
  // The result can be ignored: a failed read leaves old empty.
  ReadGbbqFile(&old);
  std::set<std::pair<int, std::string>> served;
  for (const wire::ExRightsEntry& e : entries) served.insert(KeyOf(e.key.market, e.key.code));
  std::vector<GbbqRecord> merged;
  merged.reserve(old.size());
  for (const GbbqRecord& r : old) {
    // A security whose entry has no events therefore ends up with no records.
    if (!served.count(KeyOf(r.nMarket, r.Code))) merged.push_back(r);
  }
  // Each security once (the last entry of it counts), its events oldest first.
  std::set<std::pair<int, std::string>> written;
  // Runs backwards so that the last entry claims the key first: for A, B, A the third and second
  // are written and the first is skipped.
  for (size_t i = entries.size(); i-- > 0;) {
    const wire::ExRightsEntry& e = entries[i];
    if (!written.insert(KeyOf(e.key.market, e.key.code)).second) continue;
    std::vector<wire::ExRightsEvent> events = e.events;
    // Stable, so events of the same date keep the answer's order.
    std::stable_sort(events.begin(), events.end(),
                     [](const wire::ExRightsEvent& a, const wire::ExRightsEvent& b) {
                       return a.date < b.date;
                     });
    for (const wire::ExRightsEvent& v : events) {
      GbbqRecord r;
      std::memset(&r, 0, sizeof r);
      r.nMarket = e.key.market;
      std::memcpy(r.Code, e.key.code, 6);
      r.lDate = v.date;
      r.nCategory = v.category;
      r.f1 = v.f[0];
      r.f2 = v.f[1];
      r.f3 = v.f[2];
      r.f4 = v.f[3];
      merged.push_back(r);
    }
  }
  return WriteGbbqFile(merged);
}
