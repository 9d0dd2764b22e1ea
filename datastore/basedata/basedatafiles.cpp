// CBaseDataLoader, base-data side: relation.dat, profile.dat, the enciphered Hong Kong, US and
// fund files, the code-correspondence, product, option and OTC lists, and their lookups.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/financefields.h"
#include "datastore/basedata/textlines.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "datastore/sync/dshelpers.h"
#include "datastore/sync/dstables.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/profile.h"

namespace {

// Fallback keys, used by KeySetting when the connection settings hold no value of their own under
// "Other".
const char kDefaultHkUsKey[] = "BRAVOQ41726388_WZNHF";
const char kDefaultFundHoldKey[] = "MIRTEL63948215_JQPVA";
const char kDefaultFundDataKey[] = "KOLBEN85173649_RXWMT";
// Longest line kept from a plain list. TextColumns sizes its field buffer from this, so a single
// field always has room for a whole line and its terminator.
constexpr size_t kTextLine = 255;        // plain text files
constexpr size_t kCipherTextLine = 1023; // the deciphered Hong Kong and US files

// GetPrivateProfileString supplies the default when the entry is missing. An entry that is present
// but blank comes back as an empty string, so the second step puts the default in for that case
// too.
void KeySetting(const char* name, const char* def, char* out, size_t size) {
  GetPrivateProfileString("Other", name, def, out, static_cast<DWORD>(size), g_ConnectCfg);
  if (!out[0]) std::snprintf(out, size, "%s", def);
}

// The process-wide fund tables.
std::vector<FundHoldRecord> g_FundHolds;       // jjhold.dat
std::vector<FundBaseRecord> g_FundBases;       // jjbase.dat
// A stock's nRegion holds its row here plus 1, set by LoadFundFiles and undone by ReadFundRowOf.
// Reordering or removing rows would make stocks point at the wrong fund.
std::vector<FundInfoRecord> g_FundInfos;       // fundinfo.dat
// A stock's nIndustry holds its row here plus 1, set by LoadFundFiles. This is a different table
// from g_FundHolds, which LoadFundHoldings fills on its own with another key.
std::vector<FundHoldRecord> g_FundHoldings;    // fundhold.dat

void HqPath(char* out, size_t size, const char* name) { MakeHqCachePath(out, size, name); }

// The bytes of a file, or false when it cannot be opened.
bool ReadWhole(const char* path, std::string& bytes) {
  bytes.clear();
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return false;
  char buf[65536];
  size_t got;
  try {
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, got);
  } catch (const std::bad_alloc&) {
    // Out of memory drops what was read so far and still returns true: callers then see an opened
    // but empty file, not a partial one.
    bytes.clear();
  }
  std::fclose(f);
  return true;
}

// Deciphers whole 8-byte blocks of the first `len` bytes.
void Decipher(std::string& bytes, size_t len, const char* key) {
  // The key's length is taken with strlen, so the key has to be terminated text.
  CBlowfish fish(reinterpret_cast<const BYTE*>(key), static_cast<WORD>(std::strlen(key)));
  // Rounded down to whole blocks: with 21 bytes the first 16 are deciphered and the last 5 stay as
  // they were stored. Under 8 bytes nothing is deciphered.
  len -= len % 8;
  if (len > 0) fish.Decrypt(&bytes[0], static_cast<DWORD>(len));
}

// The enciphered Hong Kong and US text files: the host enciphers every whole 8-byte block and
// does not pad, so floor(length / 8) blocks are deciphered and only a shorter tail is stored in
// the clear (a length that is a multiple of 8 has no clear tail). The text is parsed in memory.
// False when the file is missing.
bool ReadHkUsText(const char* name, std::vector<std::string>& lines) {
  char path[MAX_PATH * 2];
  HqPath(path, sizeof path, name);
  std::string bytes;
  if (!ReadWhole(path, bytes)) return false;
  char key[64];
  GetHkUsDataKey(key, sizeof key);
  // Deciphering comes before the split, since line ends can only be found in the clear text.
  Decipher(bytes, bytes.size(), key);
  std::memset(key, 0, sizeof key);
  SplitTextLines(bytes.data(), bytes.size(), kCipherTextLine, lines);
  return true;
}

// Every empty field between two separators becomes "0".
std::string FillEmptyFields(const std::string& line) {
  std::string out;
  out.reserve(line.size() + 8);
  for (size_t i = 0; i < line.size(); ++i) {
    out += line[i];
    // The separator itself is copied first, then the filler: "a|||b" becomes "a|0|0|b". A field
    // missing at the very start or end of the line is left as it is, because only a separator
    // directly followed by another one triggers the fill.
    if (line[i] == '|' && i + 1 < line.size() && line[i + 1] == '|') out += '0';
  }
  return out;
}

// The fields of a line split at "|" (the line end also ends a field), from column 0.
struct Columns {
  // An own copy of the line, because GetCmdLine gets a writable buffer and the field pointers
  // refer to it. Do not copy a Columns: the copy's pointers would still refer to the source's
  // text.
  std::string text;
  char* field[32] = {};
  int count = 0;
  explicit Columns(const std::string& line) : text(line) {
    count = GetCmdLine(&text[0], field, 32, "|\r\n");
  }
  // A column past the end of a short line reads as an empty string, never null, so callers may
  // convert it (giving 0) or take its first character (giving 0) without a check. At most 32
  // columns are kept.
  const char* operator[](int i) const { return i < count && field[i] ? field[i] : ""; }
};

// The fields of a plain text line by their number from 1 (ParseMessageStr's numbering).
struct TextColumns {
  // Held by reference, so the line must outlive this object. Calls share the one buffer: use or
  // copy a result before asking for the next column, as LoadOptionCodes does by keeping columns 2
  // and 4 in strings.
  const std::string& line;
  const char* sep;
  char buf[kTextLine + 1];
  const char* operator()(int n) { return TextField(line.c_str(), n, sep, buf, sizeof buf); }
};

// Finds a stock by market and code, or null for an empty code or when there is no data manager.
// Without g_HasDS the market is ignored and the code alone decides, so trying several markets in
// turn then just repeats one lookup.
StockInfo* LookupExt(int market, const char* code) {
  if (!g_pHqDataMgr || !code || !*code) return nullptr;
  if (g_HasDS) return g_pHqDataMgr->FindExtStock(market, code);
  return g_pHqDataMgr->FindStockByCode(code, TRUE);
}

// Markets 71 (unless the user holds the right), then 31, then 48.
StockInfo* LookupHk(const char* code, bool allow71) {
  StockInfo* s = allow71 ? LookupExt(71, code) : nullptr;
  if (!s) s = LookupExt(31, code);
  if (!s) s = LookupExt(48, code);
  return s;
}

// Extended data are reached through the stock's row number. The result can be null, also for a
// null stock, so callers test it before writing.
ExtStockInfo* ExtInfoOf(const StockInfo* s) {
  return g_pHqDataMgr && s ? g_pHqDataMgr->GetExtInfoByIndex(s->nRow) : nullptr;
}

// Writes a value at a byte offset of a packed record. memcpy is used because offsets such as 227
// and 231 are not aligned for their types. The number of bytes follows from T, so callers name it
// explicitly: a wrong T would overwrite the neighbouring field.
template <class T>
void PutAt(void* rec, size_t offset, T value) {
  std::memcpy(static_cast<BYTE*>(rec) + offset, &value, sizeof value);
}
void PutTextAt(void* rec, size_t offset, size_t width, const char* text) {
  CopyText(static_cast<char*>(rec) + offset, width, text);
}

// Text that is not a number, or is empty, converts to 0 in both helpers.
float F(const char* t) { return static_cast<float>(std::atof(t)); }
LONG L(const char* t) { return std::atol(t); }

// Swapping with an empty temporary gives the memory back, where clear() would keep the capacity.
void FreeTables() {
  std::vector<FundHoldRecord>().swap(g_FundHolds);
  std::vector<FundBaseRecord>().swap(g_FundBases);
  std::vector<FundInfoRecord>().swap(g_FundInfos);
  std::vector<FundHoldRecord>().swap(g_FundHoldings);
}

// Enciphered record files: whole 8-byte blocks within the records deciphered.
template <class T>
bool ReadCipherRecords(const char* name, const char* key, std::vector<T>& out) {
  out.clear();
  char path[MAX_PATH * 2];
  HqPath(path, sizeof path, name);
  std::string bytes;
  if (!ReadWhole(path, bytes)) return false;
  // A partial record at the end of the file is ignored.
  size_t n = bytes.size() / sizeof(T);
  // Only the span of whole records counts for the blocks. If that span is 90 bytes, 88 are
  // deciphered and the last 2 are taken as stored.
  Decipher(bytes, n * sizeof(T), key);
  try {
    out.resize(n);
  } catch (const std::bad_alloc&) {
    // The file did open, so the result is true with an empty table. LoadFundFiles goes on to its
    // next file on that basis.
    return true;
  }
  if (n) std::memcpy(out.data(), bytes.data(), n * sizeof(T));
  return true;
}

// Fund markets in order of preference; the first one that knows the code wins.
StockInfo* LookupFund(const char* code) {
  StockInfo* s = LookupExt(33, code);
  if (!s) s = LookupExt(34, code);
  if (!s) s = LookupExt(57, code);
  return s;
}

}  // namespace

void GetHkUsDataKey(char* out, size_t size) { KeySetting("HkUsDataKey", kDefaultHkUsKey, out, size); }
void GetFundHoldKey(char* out, size_t size) {
  KeySetting("FundHoldKey", kDefaultFundHoldKey, out, size);
}
void GetFundDataKey(char* out, size_t size) {
  KeySetting("FundDataKey", kDefaultFundDataKey, out, size);
}

// Level 1 brings the finance data only; from level 2 on the warrants are loaded as well, and
// market 71 is no longer searched first.
bool UserHoldsHkRight() { return g_HasHKMarket >= 2; }

// ---- relation.dat and profile.dat ---------------------------------------------------------------

int CBaseDataLoader::LoadRelations() {
  // The flag is set only after a complete load, so a failed load leaves both tables empty and the
  // next call reads the file again.
  if (m_bRelationsLoaded) return 1;
  m_Relations.clear();
  m_GroupSizes.clear();
  char path[MAX_PATH * 2];
  HqPath(path, sizeof path, "relation.dat");
  std::string bytes;
  if (!ReadWhole(path, bytes)) return -1;
  long long len = static_cast<long long>(bytes.size());
  if (len < 2) return -1;
  short g;
  std::memcpy(&g, bytes.data(), 2);
  // The file starts with a 2-byte group count, followed by one 2-byte size per group and then the
  // records. The count is checked against the length before the sizes are copied: 3 groups need 6
  // more bytes.
  if (g <= 0 || len - 2 < 2LL * g) return -1;
  std::vector<short> sizes(static_cast<size_t>(g));
  std::memcpy(sizes.data(), bytes.data() + 2, 2 * static_cast<size_t>(g));
  long long total = 0;
  for (short s : sizes) {
    if (s < 0) return -1;   // a negative group would walk outside the records
    total += s;
  }
  // Records are 47 bytes each. Groups of 2, 4 and 1 make 7 records, so the file needs 2 + 6 + 329
  // = 337 bytes; extra bytes at the end are tolerated. The sums are 64-bit so that large counts
  // cannot wrap.
  if (total <= 0 || len - 2LL * g - 2 < 47LL * total) return -1;
  try {
    m_Relations.resize(static_cast<size_t>(total));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Relies on RelationRecord being packed to exactly 47 bytes; GetRelatedStocks copies by sizeof,
  // so the two must stay equal.
  std::memcpy(m_Relations.data(), bytes.data() + 2 + 2 * g, static_cast<size_t>(total) * 47);
  for (RelationRecord& r : m_Relations) {
    // The terminator goes in first, as the clean-up loop and AllTrim both stop at it. Characters
    // other than ASCII letters and digits turn into blanks and the blanks at the ends are trimmed,
    // so that the code can be compared with strcmp.
    r.Code[10] = 0;
    for (char& c : r.Code) {
      if (!c) break;
      unsigned char u = static_cast<unsigned char>(c);
      if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) c = ' ';
    }
    AllTrim(r.Code);
    r.Kind[sizeof r.Kind - 1] = 0;
  }
  // Handed over together with the filled records: GetRelatedStocks walks the records by these
  // sizes and needs their sum to equal the record count.
  m_GroupSizes.swap(sizes);
  m_bRelationsLoaded = true;
  return 1;
}

// Copies each group the stock belongs to, one after another, with the stock's own record included.
// Returns the number of records copied, 0 for null arguments, and -1 when the relations cannot be
// loaded.
int CBaseDataLoader::GetRelatedStocks(const StockInfo* info, RelationRecord* out, int capacity) {
  if (LoadRelations() < 0) {
    m_Relations.clear();
    m_GroupSizes.clear();
    return -1;
  }
  if (!info || !out) return 0;
  int copied = 0;
  size_t at = 0;
  for (short size : m_GroupSizes) {
    size_t end = at + static_cast<size_t>(size);
    for (size_t i = at; i < end; ++i) {
      const RelationRecord& r = m_Relations[i];
      if (std::strcmp(r.Code, info->Code) != 0) continue;
      // A record of market 0 or 1 must be of the stock's own market, since the same code can exist
      // in both. Records of other markets match by code alone: a stock of market 0 rejects a
      // record of market 1 but accepts one of market 31.
      if (r.nMarket != info->nMarket && (r.nMarket == 0 || r.nMarket == 1)) continue;
      // A group is copied whole or not at all, and copying ends at the first group that would not
      // leave a free slot: with 6 copied and a capacity of 10, a group of 4 is not taken.
      if (copied + size >= capacity) return copied;
      std::memcpy(out + copied, &m_Relations[at], static_cast<size_t>(size) * sizeof(RelationRecord));
      copied += size;
      // One match is enough; going on would copy the group again if the code occurred in it twice.
      break;
    }
    at = end;
  }
  return copied;
}

int CBaseDataLoader::LoadRenames() {
  if (m_bRenamesLoaded) return 1;
  m_Renames.clear();
  char path[MAX_PATH * 2];
  HqPath(path, sizeof path, "profile.dat");
  std::string bytes;
  if (!ReadWhole(path, bytes)) return -1;
  // There is no header here, so a length that is a whole multiple of the record size is the only
  // check of the format. An empty file counts as a failure.
  if (bytes.empty() || bytes.size() % sizeof(RenameRecord) != 0) return -1;
  size_t n = bytes.size() / sizeof(RenameRecord);
  try {
    m_Renames.resize(n);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(m_Renames.data(), bytes.data(), bytes.size());
  for (RenameRecord& r : m_Renames) {
    // Same cleaning as for the relation codes, but with 6-character codes. The two texts are
    // terminated at their last byte, as the file need not do so.
    r.Code[6] = 0;
    for (char& c : r.Code) {
      if (!c) break;
      unsigned char u = static_cast<unsigned char>(c);
      if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) c = ' ';
    }
    AllTrim(r.Code);
    r.OldName[8] = 0;
    r.Reason[42] = 0;
  }
  m_bRenamesLoaded = true;
  return 1;
}

// The table remains the loader's: the caller reads it and must not free it. On failure the result
// is -1 and the pointer is set to null.
int CBaseDataLoader::GetRenameTable(const RenameRecord** table) {
  if (table) *table = nullptr;
  if (LoadRenames() < 0) return -1;
  if (table) *table = m_Renames.data();
  return static_cast<int>(m_Renames.size());
}

// Both market and code must match. The records keep the order of the file, and those beyond
// maxCount are left out without notice.
int CBaseDataLoader::GetRenameRecords(const StockInfo* info, RenameRecord* out, int maxCount) {
  if (LoadRenames() < 0) return -1;
  if (!info || !out) return 0;
  int n = 0;
  for (const RenameRecord& r : m_Renames) {
    if (n >= maxCount) break;
    if (r.nMarket == info->nMarket && std::strcmp(r.Code, info->Code) == 0) out[n++] = r;
  }
  return n;
}

// ---- Hong Kong and US ---------------------------------------------------------------------------

namespace {

void SetHkFinance(const Columns& c) {
  StockInfo* s = LookupHk(c[0], !UserHoldsHkRight() && !g_byDsHKGrant);
  if (!s) return;
  // Scaled by 1/10000: 5000000 in the file is stored as 500. Columns 4 and 5 below are scaled by
  // 1/100 instead.
  s->fFinance[kFinHG] = F(c[1]) * 0.0001f;
  s->lFinanceDate = L(c[2]);
  s->fFinance[kFinZYSY] = F(c[3]);
  s->fFinance[kFinWFPLY] = F(c[4]) * 0.01f;
  s->fFinance[kFinZGG] = F(c[5]) * 0.01f;
  s->fFinance[kFinZZC] = F(c[6]);
  s->fFinance[kFinJZC] = F(c[7]);
  s->fFinance[kFinJLY] = F(c[8]);
  s->fFinance[kFinTZMGJZ] = F(c[9]);
  if (ExtStockInfo* x = ExtInfoOf(s)) PutTextAt(x, 43, 11, c[10]);
}

// Turns a six-digit date into a full one: 250630 gives 20250630. Anything before 2010 becomes 0,
// meaning no date; that covers an empty column too, which would otherwise read as 20000000.
LONG YyMmDd(const char* t) {
  LONG v = L(t) + 20000000;
  return v < 20100101 ? 0 : v;
}

void SetHkWarrant(const Columns& c) {
  StockInfo* s = LookupExt(32, c[0]);
  if (!s) return;
  s->lListDate = L(c[2]);
  // The listing date is stored before this test, so a warrant not listed yet still gets its date
  // but none of the other values.
  if (GetTodayDate() < s->lListDate) return;
  s->fFinance[kFinHG] = static_cast<float>(L(c[1]));
  ExtStockInfo* x = ExtInfoOf(s);
  if (x) {
    PutAt<LONG>(x, 231, YyMmDd(c[3]));
    x->lExpiryDate = YyMmDd(c[4]);
    x->fStrike = F(c[5]);
    x->fExerciseRatio = F(c[6]);
    char kind = c[7][0];
    reinterpret_cast<char*>(x)[251] = kind;
    // These two kinds carry no strike or ratio, whatever columns 5 and 6 say.
    if (kind == '3' || kind == '4') x->fStrike = x->fExerciseRatio = 0;
    // Folds the kinds into two: '1', '3' and 'C' are calls, and everything else, an empty column
    // included, is a put. The unfolded kind stays readable at offset 251.
    x->cCallPut = (kind == '1' || kind == '3' || kind == 'C') ? 'C' : 'P';
    x->cExerciseStyle = c[8][0];
    PutAt<float>(x, 227, F(c[9]));
  }
  s->fFinance[kFinSNSYTZ] = F(c[10]) * 0.0001f;
  s->lFinanceDate = static_cast<LONG>(F(c[11]));
}

void SetUsFinance(const Columns& c) {
  StockInfo* s = LookupExt(74, c[0]);
  if (!s) return;
  s->fFinance[kFinZGB] = F(c[1]) * 0.0001f;
  s->lFinanceDate = L(c[2]);
  // In column order: entry i takes column 3 + i. The values go in unscaled, unlike columns 4 and 5
  // of the Hong Kong file.
  static const int kFields[7] = {kFinZYSY, kFinWFPLY, kFinZGG, kFinZZC, kFinJZC, kFinJLY, kFinTZMGJZ};
  for (int i = 0; i < 7; ++i) s->fFinance[kFields[i]] = F(c[3 + i]);
  if (ExtStockInfo* x = ExtInfoOf(s)) {
    PutTextAt(x, 43, 11, c[10]);
    // Five floats directly behind the 11-byte text at 43: they take bytes 54 to 73.
    for (int i = 0; i < 5; ++i) PutAt<float>(x, 54 + 4 * i, F(c[11 + i]));
  }
}

ExtRightsRecord NewExtRights(short kind, short market, const char* code) {
  // Cleared as a whole, so fields a market does not supply read as 0. Funds pass market -1, which
  // is why GetExtRightsRecords compares no market for them.
  ExtRightsRecord r;
  std::memset(&r, 0, sizeof r);
  r.nKind = kind;
  r.nMarket = market;
  CopyText(r.Code, code);
  return r;
}

}  // namespace

// Attaches the lines of the Hong Kong files to stocks already in the data manager; lines with an
// unknown code are dropped, so the stock tables must be filled first. A missing file ends the load
// there: without hkcwdata.dat neither warrants nor rights are read.
void CBaseDataLoader::LoadHkData() {
  std::vector<std::string> lines;
  if (g_HasHKMarket > 0) {
    if (!ReadHkUsText("hkcwdata.dat", lines)) return;
    for (const std::string& line : lines) SetHkFinance(Columns(FillEmptyFields(line)));
  }
  if (UserHoldsHkRight()) {
    if (!ReadHkUsText("hkqzinfo.dat", lines)) return;
    for (const std::string& line : lines) SetHkWarrant(Columns(line));
  }
  if (g_HKVersion || UserHoldsHkRight() || g_HasHKMarket >= 2) {
    if (!ReadHkUsText("hkqxinfo.dat", lines)) return;
    for (const std::string& line : lines) {
      Columns c(line);
      StockInfo* s = LookupHk(c[0], !UserHoldsHkRight());
      if (!s) continue;
      // Market and code come from the stock that was found, not from the line, because the lookup
      // may have settled on any of several markets and GetExtRightsRecords compares both.
      ExtRightsRecord r = NewExtRights(kExtRightsHk, s->nMarket, s->Code);
      r.lDate = L(c[1]);
      CopyText(r.Text, c[2]);
      r.fFactor = F(c[3]);
      r.fAddend = F(c[4]);
      m_ExtRights.push_back(r);
    }
  }
}

void CBaseDataLoader::LoadUsData() {
  std::vector<std::string> lines;
  if (g_HasUSMarket > 0) {
    if (!ReadHkUsText("mgcwdata.dat", lines)) return;
    for (const std::string& line : lines) SetUsFinance(Columns(FillEmptyFields(line)));
  }
  if (g_HasUSMarket >= 2) {
    if (!ReadHkUsText("mgqxinfo.dat", lines)) return;
    for (const std::string& line : lines) {
      Columns c(line);
      StockInfo* s = LookupExt(74, c[0]);
      if (!s) continue;
      ExtRightsRecord r = NewExtRights(kExtRightsUs, s->nMarket, s->Code);
      r.lDate = L(c[1]);
      CopyText(r.Text, c[2]);
      r.fDividend = F(c[3]);
      r.fRatio = F(c[4]);
      char text[100] = {};
      size_t used = 0;
      // Builds the text from the parts that matter: a dividend of 0.25 with a ratio of 2 gives
      // "派息:0.250 分拆:2.000". A ratio of 0 or 1 changes nothing and is not mentioned; the small
      // margins absorb float rounding.
      if (r.fDividend > 0.0001f)
        used = static_cast<size_t>(std::snprintf(text, sizeof text, "派息:%.3f ", r.fDividend));
      if (r.fRatio > 0.0001f && (r.fRatio - 1 > 0.0001f || 1 - r.fRatio > 0.0001f))
        std::snprintf(text + used, sizeof text - used, "分拆:%.3f", r.fRatio);
      CopyText(r.Text, text);
      m_ExtRights.push_back(r);
    }
  }
}

// ---- Funds --------------------------------------------------------------------------------------

void CBaseDataLoader::LoadFundFiles() {
  char path[MAX_PATH * 2];
  std::vector<std::string> lines;
  // Independent of the fund market: this list is read even when the return below skips the
  // enciphered files.
  if (g_HasQSFundMarket) {
    HqPath(path, sizeof path, "qsfund.txt");
    if (ReadTextLines(path, kTextLine, lines))
      for (const std::string& line : lines) {
        TextColumns col{line, "|", {}};
        QsFundEntry e;
        std::memset(&e, 0, sizeof e);
        CopyText(e.Code, col(1));
        e.cValue7 = col(2)[0];
        e.cValue8 = col(3)[0];
        char text[kTextLine + 1];
        CopyText(text, col(4));
        CopyText(e.Text9, AllTrimEx(text));
        m_QsFunds.push_back(e);
      }
  }
  if (!g_HasFundMarket) return;
  std::vector<FundInfoRecord>().swap(g_FundInfos);
  std::vector<FundHoldRecord>().swap(g_FundHoldings);
  char key[64];
  GetFundDataKey(key, sizeof key);
  std::vector<FundInfoRecord> infos;
  std::vector<FundDivRecord> divs;
  std::vector<FundHoldRecord> holds;
  // The three files form a chain: each is read only if the one before it opened, so a missing
  // fundinfo.dat also leaves out the dividends and holdings.
  bool opened = ReadCipherRecords("fundinfo.dat", key, infos);
  if (opened) {
    g_FundInfos.swap(infos);
    for (size_t i = 0; i < g_FundInfos.size(); ++i) {
      FundInfoRecord& r = g_FundInfos[i];
      r.Code[6] = r.Text7[6] = r.Text14[6] = r.Text21[6] = r.Company[12] = r.Text46[24] = 0;
      // Numbered from 1, so that 0 can mean no fund row. This must follow the swap, since the
      // number refers to the table in its final place.
      if (StockInfo* s = LookupFund(r.Code)) s->nRegion = static_cast<short>(i + 1);
    }
    opened = ReadCipherRecords("funddiv.dat", key, divs);
  }
  if (opened) {
    for (FundDivRecord& d : divs) {
      d.Code[6] = 0;
      ExtRightsRecord r = NewExtRights(kExtRightsFund, -1, d.Code);
      r.fDividend = d.fDividend;
      r.fRatio = d.fRatio;
      r.lDate = d.lDate;
      char text[100] = {};
      size_t used = 0;
      if (d.fDividend > 0.0001f || d.fDividend < -0.0001f)
        used = static_cast<size_t>(std::snprintf(text, sizeof text, "派现比例:%.2f", d.fDividend));
      // The comma appears only after a dividend part. A dividend of 0.5 with a ratio of 1.2 gives
      // "派现比例:0.50,分拆比例:1.20"; a ratio of 0.8 alone gives "合并比例:0.80".
      const char* sep = used ? "," : "";
      if (d.fRatio > 1.0001f)
        std::snprintf(text + used, sizeof text - used, "%s分拆比例:%.2f", sep, d.fRatio);
      else if (d.fRatio > 0.0001f)
        std::snprintf(text + used, sizeof text - used, "%s合并比例:%.2f", sep, d.fRatio);
      CopyText(r.Text, text);
      m_ExtRights.push_back(r);
    }
    opened = ReadCipherRecords("fundhold.dat", key, holds);
  }
  if (opened) {
    g_FundHoldings.swap(holds);
    for (size_t i = 0; i < g_FundHoldings.size(); ++i) {
      FundHoldRecord& r = g_FundHoldings[i];
      r.Code[6] = 0;
      if (StockInfo* s = LookupFund(r.Code)) s->nIndustry = static_cast<short>(i + 1);
    }
  }
  std::memset(key, 0, sizeof key);
}

void LoadFundHoldings() {
  // One of the two tables having rows counts as loaded. If both files gave nothing, the next call
  // tries again; to read fresh files, call FreeFundTables first.
  if (!g_FundHolds.empty() || !g_FundBases.empty()) return;
  char key[64];
  GetFundHoldKey(key, sizeof key);
  ReadCipherRecords("jjhold.dat", key, g_FundHolds);
  ReadCipherRecords("jjbase.dat", key, g_FundBases);
  std::memset(key, 0, sizeof key);
  for (FundHoldRecord& r : g_FundHolds) r.Code[6] = 0;
  for (FundBaseRecord& r : g_FundBases) {
    r.Code[6] = 0;
    r.Name[sizeof r.Name - 1] = 0;
  }
}

int GetFundHoldCount() { return static_cast<int>(g_FundHolds.size()); }
// The pointers from these getters lead into the tables and last only until the tables are freed or
// loaded again. An index out of range gives null.
const FundHoldRecord* GetFundHold(int i) {
  return i >= 0 && i < GetFundHoldCount() ? &g_FundHolds[static_cast<size_t>(i)] : nullptr;
}
int GetFundBaseCount() { return static_cast<int>(g_FundBases.size()); }
const FundBaseRecord* GetFundBase(int i) {
  return i >= 0 && i < GetFundBaseCount() ? &g_FundBases[static_cast<size_t>(i)] : nullptr;
}
int GetFundInfoCount() { return static_cast<int>(g_FundInfos.size()); }
const FundInfoRecord* GetFundInfo(int i) {
  return i >= 0 && i < GetFundInfoCount() ? &g_FundInfos[static_cast<size_t>(i)] : nullptr;
}
int GetFundHoldingCount() { return static_cast<int>(g_FundHoldings.size()); }
const FundHoldRecord* GetFundHolding(int i) {
  return i >= 0 && i < GetFundHoldingCount() ? &g_FundHoldings[static_cast<size_t>(i)] : nullptr;
}
// Stocks keep their row numbers after this, but the range checks in the getters then answer null,
// so ReadFundRowOf returns false.
void FreeFundTables() { FreeTables(); }

// Resets *out first, so the caller has default values even when the result is false. The fields
// are then read by byte offset, so a change to the layout of FundInfoRecord must be carried over
// here by hand.
bool ReadFundRowOf(const StockInfo* s, FundRowFields* out) {
  *out = FundRowFields{};
  const FundInfoRecord* r = s && s->nRegion >= 1 ? GetFundInfo(s->nRegion - 1) : nullptr;
  if (!r) return false;
  const BYTE* raw = reinterpret_cast<const BYTE*>(r);
  // Four code fields 7 bytes apart, at offsets 7, 14, 21 and 28; 6 bytes of each are taken.
  for (int i = 0; i < 4; ++i) std::memcpy(out->codes[i], raw + 7 + 7 * i, 6);
  std::memcpy(&out->inception, raw + 42, 4);
  std::memcpy(&out->accounts, raw + 46, 4);
  std::memcpy(out->manager, raw + 50, 21);
  std::memcpy(&out->shares, raw + 71, 4);
  return true;
}

const char* GetFundStateName(const FundRowFields& row) {
  static const char* const kStates[5] = {"未发行", "认购期", "暂停申赎", "正常开放", "停止交易"};
  return row.state >= 0 && row.state < 5 ? kStates[row.state] : "";
}

std::string FundCategoryName(const FundRowFields& row, int kind) {
  // The order must match that of row.codes: the kind selects both the code and the section it is
  // looked up in.
  static const char* const kKinds[4] = {"FUND_LB", "FUND_TZLB", "FUND_TZStyle", "FUND_Company"};
  if (kind < 0 || kind > 3 || !row.codes[kind][0] || !g_pBlockCfgData) return "";
  char name[64] = {};
  return g_pBlockCfgData->FindNamedEntry(kKinds[kind], row.codes[kind], name, sizeof name) ? name : "";
}

// ---- Code lists ---------------------------------------------------------------------------------

void CBaseDataLoader::LoadDzCode() {
  if (!g_DZVersion) return;
  char path[MAX_PATH * 2];
  HqPath(path, sizeof path, "dzcode.ini");
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kTextLine, lines)) return;
  for (const std::string& line : lines) {
    TextColumns col{line, ",", {}};
    DzCodeEntry e;
    std::memset(&e, 0, sizeof e);
    CopyText(e.Code, col(2));
    e.lValue = L(col(4));
    m_DzCodes.push_back(e);
  }
}

void CBaseDataLoader::LoadCode2Gp() {
  char path[MAX_PATH * 2];
  HqPath(path, sizeof path, "code2gp.dat");
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kTextLine, lines)) return;
  for (const std::string& line : lines) {
    TextColumns col{line, "|", {}};
    // A line without a product could never be found by FindMappedStocks in a useful way, so it is
    // not stored.
    if (!*col(2)) continue;
    Code2GpEntry e;
    std::memset(&e, 0, sizeof e);
    CopyText(e.Product, col(2));
    e.nMarket = static_cast<short>(L(col(3)));
    CopyText(e.StockCode, col(4));
    m_Code2Gp.push_back(e);
  }
}

void CBaseDataLoader::LoadNeeqCodes() {
  if (!g_HasSBMarket) return;
  char path[MAX_PATH * 2];
  HqPath(path, sizeof path, "neeqcode.txt");
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kTextLine, lines)) return;
  for (const std::string& line : lines) {
    TextColumns col{line, ",", {}};
    StockInfo* s = LookupExt(44, col(1));
    if (!s) continue;
    s->fFinance[kFinZGB] = F(col(5)) * 0.0001f;
    s->fLTAG = F(col(6)) * 0.0001f;
    s->lListDate = L(col(7));
    char status[kTextLine + 1];
    CopyText(status, col(10));
    AllTrim(status);
    ExtStockInfo* x = ExtInfoOf(s);
    // Only a status of exactly four characters is accepted; otherwise both fields keep their
    // former values. The short fills bytes 263 and 264, and the text with its terminator the five
    // bytes from 265.
    if (x && std::strlen(status) == 4) {
      PutTextAt(x, 265, 5, status);
      PutAt<short>(x, 263, static_cast<short>(L(col(9))));
    }
  }
}

void CBaseDataLoader::LoadCode2Name(BOOL bQq) {
  struct Exchange {
    const char* text;
    short market;
  };
  // The two sets of markets do not overlap, so entries of both files can share one list and
  // FindCode2Name still tells them apart by market.
  static const Exchange kPlain[] = {{"CZ", 47}, {"QD", 29}, {"QZ", 28}, {"QS", 30}};
  static const Exchange kQq[] = {{"OJ", 7}, {"OD", 5}, {"OZ", 4}, {"OS", 6}};
  char path[MAX_PATH * 2];
  HqPath(path, sizeof path, bQq ? "code2name_qq.ini" : "code2name.ini");
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kTextLine, lines)) return;
  for (const std::string& line : lines) {
    TextColumns col{line, ",", {}};
    if (!*col(1)) continue;
    short market = -1;
    const char* exch = col(3);
    for (const Exchange& e : bQq ? kQq : kPlain)
      if (std::strcmp(exch, e.text) == 0) market = e.market;
    // An exchange not in the table means the line is skipped.
    if (market < 0) continue;
    Code2NameEntry e;
    std::memset(&e, 0, sizeof e);
    e.nMarket = market;
    CopyText(e.Code, col(1));
    CopyText(e.Name, col(2));
    e.nValue24 = static_cast<short>(L(col(4)));
    e.lValue26 = L(col(5));
    e.lValue30 = L(col(6));
    e.nValue34 = static_cast<short>(L(col(14)));
    e.nValue36 = static_cast<short>(L(col(15)));
    e.lValue38 = L(col(7));
    CopyText(e.Text42, col(13));
    m_Code2Name.push_back(e);
  }
}

void CBaseDataLoader::LoadCode2NameAll() {
  // The plain file goes first, so its entries hold the lower indexes in GetCode2Name.
  LoadCode2Name(FALSE);
  LoadCode2Name(TRUE);
}

void CBaseDataLoader::LoadOtcLists() {
  if (!g_HasQWMarket && !g_HasTLMarket) return;
  char path[MAX_PATH * 2];
  std::vector<std::string> lines;
  HqPath(path, sizeof path, "zxotc.txt");
  if (ReadTextLines(path, kTextLine, lines))
    for (const std::string& line : lines) {
      TextColumns col{line, ",", {}};
      OtcNameEntry e;
      std::memset(&e, 0, sizeof e);
      CopyText(e.Code, col(1));
      CopyText(e.LongName, col(3));
      CopyText(e.Text54, col(2));
      e.lValue99 = L(col(4));
      CopyText(e.Text103, col(7));
      for (char& c : e.Text103)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      m_OtcNames.push_back(e);
    }
  HqPath(path, sizeof path, "tlbreed.txt");
  if (ReadTextLines(path, kTextLine, lines))
    for (const std::string& line : lines) {
      TextColumns col{line, ",", {}};
      VarietyEntry e;
      std::memset(&e, 0, sizeof e);
      CopyText(e.Code, col(1));
      CopyText(e.Name, col(2));
      CopyText(e.Text54, col(13));
      CopyText(e.Text63, col(15));
      e.byValue72 = static_cast<BYTE>(L(col(3)));
      e.nValue73 = static_cast<short>(L(col(4)));
      CopyText(e.Text75, col(5));
      e.byValue84 = static_cast<BYTE>(L(col(6)));
      e.nValue85 = static_cast<short>(L(col(7)));
      e.nValue87 = static_cast<short>(L(col(8)));
      CopyText(e.Text89, col(9));
      e.byValue98 = static_cast<BYTE>(L(col(10)));
      e.nValue99 = static_cast<short>(L(col(11)));
      m_Varieties.push_back(e);
    }
}

void CBaseDataLoader::LoadOptionCodes() {
  if (!g_HasQQMarket) return;
  char path[MAX_PATH * 2];
  std::vector<std::string> lines;
  for (int kind = 8; kind <= 9; ++kind) {
    bool sz = kind == 9;
    HqPath(path, sizeof path, sz ? "szqqcode.txt" : "ggqqcode.txt");
    if (!ReadTextLines(path, kTextLine, lines)) continue;
    // Starts at 1: the first line of the file is not an entry. A missing file only skips its own
    // kind, as the loop goes on.
    for (size_t i = 1; i < lines.size(); ++i) {
      TextColumns col{lines[i], ",", {}};
      OptionCodeEntry e;
      std::memset(&e, 0, sizeof e);
      e.nKind = static_cast<short>(kind);
      CopyText(e.Code, col(1));
      std::string contract = col(2);
      CopyText(e.Contract, contract.c_str());
      CopyText(e.Name, col(3));
      std::string under = col(4);
      CopyText(e.UnderCode, under.c_str());
      if (sz) {
        const StockInfo* u = nullptr;
        if (g_pHqDataMgr) {
          // For kind 9 the underlying's name is looked up in market 0 by the first six characters
          // of its code; the other file brings the name in column 5.
          int idx = g_pHqDataMgr->GetIndexByNumCode(std::atol(under.substr(0, 6).c_str()), 0);
          u = g_pHqDataMgr->GetStockByIndex(idx);
        }
        CopyText(e.UnderName, u ? u->Name : "");
      } else {
        CopyText(e.UnderName, col(5));
      }
      LONG v6 = L(col(6));
      // Drops the century of a year-and-month value for kind 9: 202406 becomes 2406. Smaller
      // values, and those of kind 8, are stored unchanged.
      e.lValue147 = sz && v6 > 200000 ? v6 % 10000 : v6;
      if (sz) {
        // Kind 9 marks the contract with a capital letter at its end, or 0 when there is none.
        // Kind 8 takes the ninth character instead, if the contract is that long.
        char last = contract.empty() ? 0 : contract.back();
        e.cValue151 = (last >= 'A' && last <= 'Z') ? last : 0;
      } else {
        e.cValue151 = contract.size() > 8 ? contract[8] : 0;
      }
      e.lValue152 = L(col(8));
      e.fValue156 = F(col(9));
      e.lValue160 = L(col(10));
      e.lValue164 = L(col(11));
      e.lValue168 = L(col(12));
      e.lValue172 = L(col(13));
      CopyText(e.Flags, col(14));
      m_Options.push_back(e);
    }
  }
  if (!g_HasPRSQQMarket) return;
  HqPath(path, sizeof path, "prsqqcode.txt");
  if (!ReadTextLines(path, kTextLine, lines)) return;
  for (size_t i = 1; i < lines.size(); ++i) {
    TextColumns col{lines[i], "|", {}};
    PrsOptionEntry e;
    std::memset(&e, 0, sizeof e);
    CopyText(e.Code, col(1));
    CopyText(e.Text9, col(2));
    CopyText(e.Text54, col(3));
    CopyText(e.Text77, col(4));
    e.nValue122 = static_cast<short>(L(col(5)));
    CopyText(e.Text124, col(6));
    e.lValue147 = L(col(11));
    e.lValue156 = L(col(10));
    int decimals = static_cast<int>(L(col(9)));
    double scale = 1;
    // Column 10 is a whole number and column 9 its count of decimals: 12500 with 3 decimals gives
    // 12.5. The scale stops at nine decimals.
    for (int d = 0; d < decimals && d < 9; ++d) scale *= 10;
    e.fValue152 = static_cast<float>(e.lValue156 / scale);
    e.cValue160 = col(7)[0];
    e.cValue161 = col(8)[0];
    m_PrsOptions.push_back(e);
  }
}

// The load methods append to these lists, so loading again without this call would double the
// entries. It also invalidates pointers handed out by the Find methods. Relations, renames and the
// process-wide fund tables are not touched.
void CBaseDataLoader::ClearLists() {
  m_ExtRights.clear();
  m_QsFunds.clear();
  m_DzCodes.clear();
  m_Code2Gp.clear();
  m_Code2Name.clear();
  m_OtcNames.clear();
  m_Varieties.clear();
  m_Options.clear();
  m_PrsOptions.clear();
}

// ---- Lookups ------------------------------------------------------------------------------------

int CBaseDataLoader::GetExtRightsRecords(const StockInfo* info, ExtRightsRecord* out,
                                         int maxCount) {
  if (!info || !out || maxCount <= 0 || !IsExtStockLoaded(info)) return 0;
  // Funds match by kind and code alone, as their records have market -1. Other stocks need the
  // same market and a code equal apart from case, which also keeps fund records away from them.
  bool fund = info->nType == 8 || info->nType == 9;
  int n = 0;
  for (const ExtRightsRecord& r : m_ExtRights) {
    if (n >= maxCount) break;
    bool match = fund ? (r.nKind == kExtRightsFund && std::strcmp(r.Code, info->Code) == 0)
                      : (strcasecmp(r.Code, info->Code) == 0 && r.nMarket == info->nMarket);
    if (match) out[n++] = r;
  }
  return n;
}

BOOL CBaseDataLoader::FindQsFund(const StockInfo* info, QsFundEntry* out) {
  if (!info || !out || !IsExtStockLoaded(info)) return FALSE;
  // From here on *out is cleared even if nothing is found; with bad arguments or a stock not
  // loaded it is left alone.
  std::memset(out, 0, sizeof *out);
  for (const QsFundEntry& e : m_QsFunds)
    if (strcasecmp(e.Code, info->Code) == 0) {
      *out = e;
      return TRUE;
    }
  return FALSE;
}

BOOL CBaseDataLoader::FindDzCode(const StockInfo* info, DzCodeEntry* out) {
  if (!info || !out || !IsExtStockLoaded(info)) return FALSE;
  std::memset(out, 0, sizeof *out);
  for (const DzCodeEntry& e : m_DzCodes)
    if (strcasecmp(e.Code, info->Code) == 0) {
      *out = e;
      return TRUE;
    }
  return FALSE;
}

int CBaseDataLoader::FindMappedStocks(int market, const char* code, int* out, int maxCount) {
  if (!code || !out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  char product[16];
  // The list is keyed by product, so the contract code is reduced to its product first and all
  // contracts of one product get the same stocks.
  CopyText(product, GetFuturesProductCode(market, code));
  int n = 0;
  for (const Code2GpEntry& e : m_Code2Gp) {
    if (n >= maxCount) break;
    if (strcasecmp(e.Product, product) != 0) continue;
    int index = -1;
    // Markets 0 and 1 are looked up by numeric code, the others as extended stocks, by code only
    // when g_HasDS is off.
    if (e.nMarket == 0 || e.nMarket == 1) {
      index = g_pHqDataMgr->GetIndexByNumCode(std::atol(e.StockCode), e.nMarket);
    } else if (g_HasDS) {
      const StockInfo* s = g_pHqDataMgr->FindExtStock(e.nMarket, e.StockCode);
      index = s ? s->nRow : -1;
    } else {
      index = g_pHqDataMgr->GetIndexByCode(e.StockCode, TRUE);
    }
    // Stocks that cannot be found are left out, so the result can be shorter than the number of
    // matching entries.
    if (index >= 0) out[n++] = index;
  }
  return n;
}

const Code2NameEntry* CBaseDataLoader::FindCode2Name(int market, const char* code) const {
  if (!code) return nullptr;
  for (const Code2NameEntry& e : m_Code2Name)
    if (e.nMarket == market && strcasecmp(e.Code, code) == 0) return &e;
  return nullptr;
}

const Code2NameEntry* CBaseDataLoader::GetCode2Name(int index) const {
  return index >= 0 && index < GetCode2NameCount() ? &m_Code2Name[static_cast<size_t>(index)]
                                                   : nullptr;
}

int CBaseDataLoader::GetCode2NameText(int index, char* code, char* name) const {
  const Code2NameEntry* e = GetCode2Name(index);
  if (!e) return 0;
  // Copies the full width of the fields, so the caller's buffers must be at least as large as Code
  // and Name in Code2NameEntry. Either may be null; on a bad index neither is written.
  if (code) std::memcpy(code, e->Code, sizeof e->Code);
  if (name) std::memcpy(name, e->Name, sizeof e->Name);
  return 1;
}

// Compares with case, unlike FindCode2Name. The first entry in file order wins if a code is listed
// twice.
const OtcNameEntry* CBaseDataLoader::FindOtcName(const char* code) const {
  if (!code) return nullptr;
  for (const OtcNameEntry& e : m_OtcNames)
    if (std::strcmp(e.Code, code) == 0) return &e;
  return nullptr;
}

const VarietyEntry* CBaseDataLoader::FindVariety(const char* code) const {
  if (!code) return nullptr;
  for (const VarietyEntry& e : m_Varieties)
    if (std::strcmp(e.Code, code) == 0) return &e;
  return nullptr;
}

// The kind is 8 or 9, as set by LoadOptionCodes; it is compared because both files share one list.
const OptionCodeEntry* CBaseDataLoader::FindOptionCode(int kind, const char* code) const {
  if (!code) return nullptr;
  for (const OptionCodeEntry& e : m_Options)
    if (e.nKind == kind && std::strcmp(e.Code, code) == 0) return &e;
  return nullptr;
}

const PrsOptionEntry* CBaseDataLoader::FindPrsOption(const char* code) const {
  if (!code) return nullptr;
  for (const PrsOptionEntry& e : m_PrsOptions)
    if (std::strcmp(e.Code, code) == 0) return &e;
  return nullptr;
}
