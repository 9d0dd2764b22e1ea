// The extended host's table files, the market table with its groups, the lookups by market
// number and the market-number predicates.
#include "datastore/sync/dstables.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/embui.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "app/rightsrecord.h"
#include "platform/sys/files.h"
#include "platform/sys/cstring.h"

// Keeps the extended host's code, time and market tables as cache files and holds the market table
// in memory for lookups by number, slot or short name. CheckDsCodeCache compares the cached header
// with g_DsHostHeader and sets the stale flags. A refill then writes a fresh header, appends the
// records and finally writes the host's header over the first one. LoadDsMarkets filters the
// market file into g_DsMarkets and completes the display groups, which supply the market names.
// The shared tables have no lock here, and pointers into them show new contents after a reload.
DsMarketInfo g_DsMarkets[kMaxDsMarkets];
int g_nDsMarketNum = 0;
int g_bDsCodeStale = 0;
int g_bDsTimeStale = 0;
DsCodeHeader g_DsHostHeader;
BYTE g_byDsHKGrant = 0;
int g_nDsMarket60Count = 0;

namespace {

// Versions of -1 mark a code file still being filled. If the refill stops halfway, the header on
// disk differs from a host header with real versions, and the next check discards the file.
DsCodeHeader InProgressHeader() {
  DsCodeHeader h;
  std::memset(&h, 0, sizeof h);
  h.lCodeVersion = -1;
  h.lTimeVersion = -1;
  return h;
}

void CachePath(char* out, size_t size, const char* name) { MakeHqCachePath(out, size, name); }

// Copies a GB text into a field of `width` bytes, cut on a character boundary.
void CopyGbField(char* field, size_t width, const char* text) {
  // A double-byte character is copied whole or not at all: in a field of 6 bytes, three such
  // characters are cut to two, 4 bytes and the zero. The width must be at least 1.
  size_t n = 0, len = strnlen(text, 4096);
  while (n < len) {
    size_t step = (QelIsLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < len) ? 2 : 1;
    if (n + step > width - 1) break;
    n += step;
  }
  std::memcpy(field, text, n);
  field[n] = 0;
}

bool GroupListsMarket(const GuiMarketGroup& g, int market) {
  // The count is clamped before it bounds the loop, and 0 entries are empty places, so market 0 is
  // never found.
  int n = g.nMarket < kMaxGuiMarkets ? g.nMarket : kMaxGuiMarkets;
  for (int k = 0; k < n; ++k)
    if (g.Market[k] != 0 && g.Market[k] == market) return true;
  return false;
}

bool AnyGroupListsMarket(int market) {
  for (int i = 0; i < g_nGuiMarketNum && i < kMaxGuiMarkets; ++i)
    if (GroupListsMarket(g_GuiMarkets[i], market)) return true;
  return false;
}

// The display name of the first group slot holding the market, or null.
const char* FirstGroupDispName(int market) {
  for (int i = 0; i < g_nGuiMarketNum && i < kMaxGuiMarkets; ++i) {
    const GuiMarketGroup& g = g_GuiMarkets[i];
    int n = g.nMarket < kMaxGuiMarkets ? g.nMarket : kMaxGuiMarkets;
    for (int k = 0; k < n; ++k)
      if (g.Market[k] != 0 && g.Market[k] == market) return g.DispName[k];
  }
  return nullptr;
}

}  // namespace

// ---- Files --------------------------------------------------------------------------------------

void CheckDsCodeCache() {
  char path[MAX_PATH * 2];
  CachePath(path, sizeof path, "ds_code.dat");
  // A missing file or one too short for a header is compared as an in-progress one.
  DsCodeHeader file = InProgressHeader();
  if (FILE* f = StoreFileOpen(path, "rb")) {
    DsCodeHeader read;
    if (std::fread(&read, sizeof read, 1, f) == 1) file = read;
    std::fclose(f);
  }
  // Both texts are ended after 10 characters so that strcasecmp cannot run past a field without a
  // terminator.
  file.Text[10] = 0;
  char host[11];
  std::memcpy(host, g_DsHostHeader.Text, 10);
  host[10] = 0;

  int codeStale = 0, timeStale = 0;
  if (strcasecmp(file.Text, host) != 0) {
    codeStale = timeStale = 1;
  } else {
    codeStale = file.lCodeVersion != g_DsHostHeader.lCodeVersion ||
                file.lCodeCount != g_DsHostHeader.lCodeCount;
    timeStale = file.lTimeVersion != g_DsHostHeader.lTimeVersion ||
                file.lTimeCount != g_DsHostHeader.lTimeCount;
  }
  if (codeStale || timeStale) {
    // The two files are replaced as a pair: if just the time version differs, 3 in the file
    // against 4 from the host, the codes are fetched anew as well.
    codeStale = timeStale = 1;
    // The append functions open their files at the end, so old contents left here would stay in
    // front of the new records.
    DeleteFileA(path);
    CachePath(path, sizeof path, "ds_time.dat");
    DeleteFileA(path);
  }
  g_bDsCodeStale = codeStale;
  g_bDsTimeStale = timeStale;
}

// Call with fresh set before the first code record is appended, since it empties the file and
// reserves the header's place. Call with 0 after the last one: "r+b" overwrites the header, keeps
// the records behind it and fails when the file does not exist.
int WriteDsCodeHeader(int fresh) {
  char path[MAX_PATH * 2];
  CachePath(path, sizeof path, "ds_code.dat");
  FILE* f = StoreFileOpen(path, fresh ? "wb" : "r+b");
  if (!f) return 0;
  DsCodeHeader h = fresh ? InProgressHeader() : g_DsHostHeader;
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1;
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}

namespace {
int AppendRecords(const char* name, const char* mode, const void* records, size_t size,
                  int count) {
  // Nothing to append counts as success and touches no file; a negative count, or a null pointer
  // with a positive one, is a failure.
  if (count <= 0 || !records) return count == 0 ? 1 : 0;
  char path[MAX_PATH * 2];
  CachePath(path, sizeof path, name);
  FILE* f = StoreFileOpen(path, mode);
  if (!f) return 0;
  bool ok = std::fwrite(records, size, static_cast<size_t>(count), f) ==
            static_cast<size_t>(count);
  // Buffered data may reach the disk only at the close, so a failed fclose makes the whole write
  // fail.
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}
}  // namespace

int AppendDsCodeRecords(int count, const DsCodeRecord* records) {
  return AppendRecords("ds_code.dat", "ab", records, sizeof(DsCodeRecord), count);
}

int AppendDsTimeRecords(int count, const StockTimeInfo* records) {
  return AppendRecords("ds_time.dat", "ab+", records, sizeof(StockTimeInfo), count);
}

// Merges the cached time records into the slot table; slotOfRecord[i] tells where record i went.
// The result is 0 only when the file does not open. In a short file, the records not read keep
// kNoTimeSlot.
int LoadDsTimeCache(int count, StockTimeInfo* slots, WORD* slotOfRecord) {
  if (count > kTimeSlotCount) count = kTimeSlotCount;
  if (count < 0) count = 0;
  for (int i = 0; i < count; ++i) slotOfRecord[i] = kNoTimeSlot;
  char path[MAX_PATH * 2];
  CachePath(path, sizeof path, "ds_time.dat");
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return 0;
  for (int i = 0; i < count; ++i) {
    StockTimeInfo rec;
    if (std::fread(&rec, sizeof rec, 1, f) != 1) break;
    // A record without a second session gets an empty one at the first one's close: 540-690 is
    // followed by 690-690.
    if (rec.wOpen[1] == 0) rec.wOpen[1] = rec.wClose[1] = rec.wClose[0];
    int slot = -1, empty = -1;
    for (int s = 0; s < kTimeSlotCount; ++s) {
      const StockTimeInfo& t = slots[s];
      // A slot in use for the same market and table number is overwritten in place, so loading
      // again does not use up further slots.
      if (t.nMarket == rec.nMarket && t.lTableNo == rec.lTableNo && t.wDayEnd != 0) {
        slot = s;
        break;
      }
      const BYTE* raw = reinterpret_cast<const BYTE*>(&t);
      // Remembers the first free slot but searches on, because a matching slot may lie further
      // down.
      if (empty < 0 && raw[0] == 0 && raw[1] == 0 && t.wDayEnd == 0) empty = s;
    }
    if (slot < 0) slot = empty;
    // With the table full the record is dropped and its entry stays kNoTimeSlot; later records may
    // still match a slot in use.
    if (slot < 0) continue;
    slots[slot] = rec;
    slotOfRecord[i] = static_cast<WORD>(slot);
  }
  std::fclose(f);
  return 1;
}

// Replaces the whole file: a count of 0 leaves it empty, and records beyond kMaxDsMarkets are not
// written.
int WriteDsMarkets(const DsMarketInfo* records, int count) {
  if (count > kMaxDsMarkets) count = kMaxDsMarkets;
  if (count < 0 || (count > 0 && !records)) return 0;
  char path[MAX_PATH * 2];
  CachePath(path, sizeof path, "ds_mrk.dat");
  FILE* f = StoreFileOpen(path, "wb");
  if (!f) return 0;
  bool ok = std::fwrite(records, sizeof(DsMarketInfo), static_cast<size_t>(count), f) ==
            static_cast<size_t>(count);
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}

int LoadDsMarkets() {
  char path[MAX_PATH * 2];
  CachePath(path, sizeof path, "ds_mrk.dat");
  FILE* f = StoreFileOpen(path, "rb");
  // Returning before the tables are cleared keeps the markets and groups of the last load when
  // there is no file.
  if (!f) return 0;
  static DsMarketInfo read[kMaxDsMarkets];
  size_t n = std::fread(read, sizeof(DsMarketInfo), kMaxDsMarkets, f);
  std::fclose(f);

  std::memset(g_DsMarkets, 0, sizeof g_DsMarkets);
  g_nDsMarketNum = 0;
  // Taken before groups are added below. Groups built by an earlier call count as existing ones at
  // the next.
  bool groups = g_nGuiMarketNum > 0;
  bool keepPRS = g_UserRight.bHKExtraRight || g_HasPRSQQMarket;
  for (size_t i = 0; i < n; ++i) {
    DsMarketInfo rec = read[i];
    // The names come from a file, so their last byte is forced to zero before they are used as
    // strings.
    rec.Name[sizeof rec.Name - 1] = 0;
    rec.ShortName[sizeof rec.ShortName - 1] = 0;
    if (rec.nMarket < 2 || !rec.Name[0]) continue;
    if (rec.nMarket >= 23 && rec.nMarket <= 26 && !keepPRS) continue;
    // With g_MustInGUI set, a market that no group lists is left out, but only if there are groups
    // to ask.
    if (g_MustInGUI && groups && !AnyGroupListsMarket(rec.nMarket)) continue;
    g_DsMarkets[g_nDsMarketNum++] = rec;
  }

  if (groups) {
    // The kept markets no group lists go into one more group, "其它".
    if (g_nGuiMarketNum < kMaxGuiMarkets - 1) {
      GuiMarketGroup& other = g_GuiMarkets[g_nGuiMarketNum];
      std::memset(&other, 0, sizeof other);
      int gathered = 0;
      for (int i = 0; i < g_nDsMarketNum && gathered < kMaxGuiMarkets - 1; ++i) {
        if (AnyGroupListsMarket(g_DsMarkets[i].nMarket)) continue;
        other.Market[gathered] = g_DsMarkets[i].nMarket;
        CopyGbField(other.DispName[gathered], sizeof other.DispName[gathered],
                    g_DsMarkets[i].Name);
        ++gathered;
      }
      if (gathered > 0) {
        CopyGbField(other.Name, sizeof other.Name, "其它");
        other.nMarket = gathered;
        // The group becomes visible to the lookups only now. While it is being filled,
        // AnyGroupListsMarket still sees the old groups alone, and with nothing gathered the count
        // stays as it was.
        ++g_nGuiMarketNum;
      }
    }
  } else {
    // One group per market, named by the market and showing its name.
    for (int i = 0; i < g_nDsMarketNum && i < kMaxGuiMarkets; ++i) {
      GuiMarketGroup& g = g_GuiMarkets[i];
      std::memset(&g, 0, sizeof g);
      CopyGbField(g.Name, sizeof g.Name, g_DsMarkets[i].Name);
      g.nMarket = 1;
      g.Market[0] = g_DsMarkets[i].nMarket;
      CopyGbField(g.DispName[0], sizeof g.DispName[0], g_DsMarkets[i].Name);
    }
    // Markets past the group limit stay in g_DsMarkets but have no group, so their display name is
    // empty.
    g_nGuiMarketNum = g_nDsMarketNum < kMaxGuiMarkets ? g_nDsMarketNum : kMaxGuiMarkets;
  }
  return 1;
}

// ---- Lookups ------------------------------------------------------------------------------------

int GetExtMarketSlot(int market) {
  // Skipped records leave no gaps in the table, so a market's slot can change with each load; keep
  // the market number rather than the slot.
  for (int i = 0; i < g_nDsMarketNum; ++i)
    if (g_DsMarkets[i].nMarket == market) return i;
  return -1;
}

const DsMarketInfo* GetExtMarketInfo(int market) {
  int slot = GetExtMarketSlot(market);
  return slot < 0 ? nullptr : &g_DsMarkets[slot];
}

// The comparison is exact, including case; of several markets with one short name the first in the
// table wins.
int FindMarketByShortName(const char* text) {
  if (!text) return -1;
  for (int i = 0; i < g_nDsMarketNum; ++i)
    if (std::strcmp(g_DsMarkets[i].ShortName, text) == 0) return g_DsMarkets[i].nMarket;
  return -1;
}

int GetExtMarketClass(int market) {
  const DsMarketInfo* info = GetExtMarketInfo(market);
  // A market not in the table has class 1, which a caller cannot tell from a real class of 1.
  return info ? info->nClass : 1;
}

BOOL IsMarketInGroups(int market) { return AnyGroupListsMarket(market) ? TRUE : FALSE; }

// Gives the market's display name inside its group, not the name of the group.
const char* GetMarketGroupName(int market) {
  const char* name = FirstGroupDispName(market);
  return name ? name : "";
}

const char* GetExtMarketNameBySlot(int slot) {
  // The check also takes the -1 of an unknown market, which GetExtMarketName passes on unchecked.
  if (slot < 0 || slot >= g_nDsMarketNum) return "";
  return GetMarketGroupName(g_DsMarkets[slot].nMarket);
}

const char* GetExtMarketName(int market) { return GetExtMarketNameBySlot(GetExtMarketSlot(market)); }

// ---- Predicates ---------------------------------------------------------------------------------

BOOL IsPositiveNon70Market(int m) { return m > 0 && m != 70; }
BOOL IsMarket23to26(int m) { return m >= 23 && m <= 26; }
BOOL IsMarket76(int m) { return m == 76; }
BOOL IsMarket8to11(int m) { return m >= 8 && m <= 11; }
BOOL IsMarketKind80(int m) { return (m >= 7 && m <= 9) || (m >= 23 && m <= 26) || m == 47; }

BOOL IsIndexMarketStock(const StockInfo* info) {
  return info && (info->nMarket == 35 || info->nMarket == 36);
}

BOOL IsGlobalIndexStock(const StockInfo* info) {
  if (!info) return FALSE;
  int m = info->nMarket;
  return (m >= 33 && m <= 36) || (m >= 56 && m <= 59);
}

BOOL IsGlobalOrSpecialMarket(int m) {
  return (m >= 33 && m <= 36) || (m >= 56 && m <= 59) || m == 8 || m == 9 ||
         (m >= 43 && m <= 45) || m == 71;
}

BOOL IsHgOrGlobalIndex(const StockInfo* info) {
  if (!info) return FALSE;
  if (IsGlobalIndexStock(info)) return TRUE;
  // Found by short name, so this part of the answer needs the market table loaded; the number
  // ranges above work without it.
  const DsMarketInfo* m = GetExtMarketInfo(info->nMarket);
  return m && std::strcmp(m->ShortName, "HG") == 0;
}

BOOL IsHkStock(const StockInfo* info) {
  if (!info || info->nMarket <= 1) return FALSE;
  if (info->nMarket == 27) return TRUE;
  // Market 70 is shared with other securities, so there the code must begin with "HK"; market 27
  // qualifies whatever the code.
  return info->nMarket == 70 && std::strncmp(info->Code, "HK", 2) == 0;
}

BOOL IsMarket32Stock(const StockInfo* info) { return info && info->nMarket == 32; }

// These three compare character codes, not numbers: '3' matches, the value 3 does not.
BOOL IsClassChar35(int m) { return m == '3' || m == '5'; }
BOOL IsClassChar2345(int m) { return m >= '2' && m <= '5'; }
BOOL IsClassCharSet(int m) {
  return m == '.' || m == '2' || m == '4' || m == '7' || m == '=' || m == 'L';
}

BOOL IsLongNameExtStock(int index) {
  if (index < kExtIndexBase || !g_pHqDataMgr) return FALSE;
  const StockInfo* info = g_pHqDataMgr->GetStockByIndex(index);
  if (!info) return FALSE;
  // strnlen bounds the read when the name fills its field without a zero. The limit is in bytes:
  // four double-byte characters make 8 and are not long yet. Type 12 counts as long whatever its
  // name.
  return strnlen(info->Name, sizeof info->Name) > 8 || info->nType == 12;
}
