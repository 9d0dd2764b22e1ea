// System sectors: member rules by sector code over the store's code tables and the sector tables
// of the server files, and the membership tests of the feature lists.
#include "sectors/blocks/systemsectors.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "app/editions.h"
#include "datastore/classify/indexsink.h"
#include "datastore/classify/categorylist.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "platform/sys/cstring.h"
#include "sectors/blocks/hkusblocks.h"
#include "sectors/blocks/serverblocks.h"

namespace {

using Sink = IndexSink;

// Fills a caller's array with the store indices of a sector's members and returns how many it
// wrote. GetSystemSectorGp turns a sector code into a position within its range and passes it to a
// rule: a filter over the domestic securities, a feature list, the members stored in a sector
// table, or a fixed list of codes. Calls by name find the position first, and the membership tests
// search the same feature lists. Other functions go the opposite way, from a security or index
// code to a name or sector code. InstallSystemSectorLists must run before outside callers can
// reach these readers through their hooks.
template <class Pred>
int Domestic(int* out, int maxCount, Pred pred) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  Sink sink{out, maxCount};
  int total = g_pHqDataMgr->GetStockCount(10);
  // Stops once the sink is full, so a short buffer gets the matches with the lowest indices.
  for (int i = 0; i < total && !sink.Full(); ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    if (s && pred(*s)) sink.Add(i);
  }
  return sink.n;
}

bool Begins(const char* code, const char* prefix) {
  return std::strncmp(code, prefix, std::strlen(prefix)) == 0;
}

// The length is bounded by the field, because a code that fills it has no terminator.
std::string CodeOf(const StockInfo& s) {
  return std::string(s.Code, strnlen(s.Code, sizeof s.Code));
}

// Classes 7 and 18 count only with withB: GetStGp asks for them, the "次新股" rule does not.
bool IsShareClass(short c, bool withB) {
  return c == 0 || c == 8 || c == 9 || c == 11 || (withB && (c == 7 || c == 18));
}

// The lookup goes by market and row, not by store index. The result can be null, so callers test
// it before reading a code.
const StockStatInfo* StatOf(const StockInfo& s) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStatInfoInMarket(s.nMarket, s.nRow) : nullptr;
}

int Copy(const std::vector<int>& list, int* out, int maxCount) {
  if (!out || maxCount <= 0) return 0;
  int n = 0;
  for (int i : list) {
    if (n >= maxCount) break;
    out[n++] = i;
  }
  return n;
}

// Keeps the stored order. A member dropped by domesticOnly takes no room in out: with 5000
// domestic securities, members 10, 6000, 20 give 10, 20 and a result of 2. Without a store,
// domesticOnly drops them all.
int Stored(const SectorRecord& r, int* out, int maxCount, bool domesticOnly) {
  if (!out || maxCount <= 0) return 0;
  int n = 0;
  for (int i = 0; i < r.nCount && n < maxCount; ++i) {
    int index = r.Members[i];
    if (domesticOnly && (!g_pHqDataMgr || index >= g_pHqDataMgr->GetStockCount(10))) continue;
    out[n++] = index;
  }
  return n;
}

// Ignores case and returns the first match. The shared pointer t keeps this table alive through
// the loop even if a reload installs another.
int FindIn(int kind, const char* name) {
  if (!name) return -1;
  auto t = GetSectorTable(kind);
  for (size_t i = 0; i < t->size(); ++i)
    if (strcasecmp((*t)[i].Name, name) == 0) return (int)i;
  return -1;
}

// GetFeatureList returns its list by value, so each test fetches and scans a whole list. A loop
// over many securities does better to fetch the list once.
bool InList(const char* list, int index) {
  for (int i : GetFeatureList(list))
    if (i == index) return true;
  return false;
}

// Codes compare as numbers, so "000300" and "300" are equal. The market must match too, since the
// same number can occur in both markets.
bool CodeInList(const char* list, int market, const char* code) {
  if ((market != 0 && market != 1) || !code || !g_pHqDataMgr) return false;
  long number = std::atol(code);
  for (int i : GetFeatureList(list)) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    if (s && s->nMarket == market && std::atol(CodeOf(*s).c_str()) == number) return true;
  }
  return false;
}

// The pairs hold market first and code second, the reverse of GetIndexByMarketCode's arguments.
// Results follow the order of the list, not of the store.
int FixedIndices(const std::vector<std::pair<int, const char*>>& codes, int* out, int maxCount) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  Sink sink{out, maxCount};
  for (const auto& c : codes) {
    if (sink.Full()) break;
    sink.Add(g_pHqDataMgr->GetIndexByMarketCode(c.second, (short)c.first));
  }
  return sink.n;
}

}  // namespace

// region counts from 0 and nRegion from 1: region 0 selects nRegion 1, region 31 selects 32. A
// security with nRegion 0 falls in no region.
int GetRegionGp(int region, int* out, int maxCount) {
  if (region < 0 || region >= kRegionCount) return 0;
  return Domestic(out, maxCount, [&](const StockInfo& s) { return s.nRegion == region + 1; });
}

// An industry matches by prefix, ignoring case, over the full length of its entry: entry "T10"
// collects both "T1001" and "T1002".
int GetHyBlockGp(int n, int* out, BOOL level2, int maxCount) {
  const CBlockCfgData* cfg = g_pBlockCfgData;
  const int kind = level2 ? 2 : 1;
  if (!cfg || n < 0 || n >= cfg->GetCount(kind)) return 0;
  const std::string entry = cfg->GetCode(kind, n);
  // An empty entry would compare zero characters and so match each security that has a code.
  if (entry.empty()) return 0;
  return Domestic(out, maxCount, [&](const StockInfo& s) {
    const StockStatInfo* st = StatOf(s);
    return st && st->HyCode[0] &&
           strncasecmp(std::string(st->HyCode, strnlen(st->HyCode, sizeof st->HyCode)).c_str(),
                       entry.c_str(), entry.size()) == 0;
  });
}

// Unlike GetHyBlockGp, the compared width comes from the entry's trailing zeros, not from its
// length.
int GetHy2BlockGp(int n, int* out, BOOL level2, int maxCount) {
  const CBlockCfgData* cfg = g_pBlockCfgData;
  const int kind = level2 ? 4 : 3;
  if (!cfg || n < 0 || n >= cfg->GetCount(kind)) return 0;
  std::string entry = cfg->GetCode(kind, n);
  // Exactly six characters, so that the compares at positions 2 and 4 below cannot start past the
  // end, which would throw.
  entry.resize(6, ' ');
  // "xx0000" names a top industry, "xxxx00" a middle one, else all six characters count.
  const size_t width = entry.compare(2, 4, "0000") == 0 ? 2 : entry.compare(4, 2, "00") == 0 ? 4 : 6;
  return Domestic(out, maxCount, [&](const StockInfo& s) {
    const StockStatInfo* st = StatOf(s);
    if (!st) return false;
    std::string code(st->HyCode2, strnlen(st->HyCode2, sizeof st->HyCode2));
    // Entry "480100" has width 4, so it takes "480102" but not "480301"; "480000" has width 2 and
    // takes both. A code shorter than the width never matches.
    return code.size() >= width && code.compare(0, width, entry, 0, width) == 0;
  });
}

// A few concepts are computed from the store or a feature list and the rest return their stored
// members. g_DebugMode turns off the three computed rules, but not the margin rule after them.
int GetGnBlockGp(int n, int* out, int maxCount) {
  auto t = GetSectorTable(kGnSectors);
  if (n < 0 || n >= (int)t->size()) return 0;
  // r points into the table that t holds, so t must stay in scope as long as r is used.
  const SectorRecord& r = (*t)[(size_t)n];
  if (!g_DebugMode) {
    LONG today = g_lCodeTableDate;
    if (std::strcmp(r.Name, "次新股") == 0)
      return Domestic(out, maxCount, [&](const StockInfo& s) {
        // Both ends are excluded: a security whose listing date equals the code table date does
        // not count, nor does one exactly 10000 below it.
        return s.lListDate > today - 10000 && s.lListDate < today &&
               IsShareClass(GetStockClass(&s), false);
      });
    // The same rule serves list type 29, so both give one answer.
    if (std::strcmp(r.Name, "ST板块") == 0) return GetStGp(out, maxCount);
    if (std::strcmp(r.Name, "ETF基金") == 0)
      return Domestic(out, maxCount, [](const StockInfo& s) {
        std::string c = CodeOf(s);
        if (s.nMarket == 0) return Begins(c.c_str(), "159") && c != "159900";
        bool etf = Begins(c.c_str(), "510") || Begins(c.c_str(), "511") ||
                   Begins(c.c_str(), "512") || Begins(c.c_str(), "513") || Begins(c.c_str(), "518");
        // The size test guards c[5]. Only codes with '0' as sixth character pass: "510050" does,
        // "510051" does not.
        return s.nMarket == 1 && etf && c.size() >= 6 && c[5] == '0';
      });
  }
  if (g_NewJy == 7 && std::strcmp(r.Name, "融资融券标的") == 0)
    return Copy(GetFeatureList("融资融券"), out, maxCount);
  return Stored(r, out, maxCount, false);
}

// The two named styles come from feature lists, with no fall back to the stored members when a
// list is empty. The other styles keep only domestic members, unlike concepts and index sectors.
int GetFgBlockGp(int n, int* out, int maxCount) {
  auto t = GetSectorTable(kFgSectors);
  if (n < 0 || n >= (int)t->size()) return 0;
  const SectorRecord& r = (*t)[(size_t)n];
  if (std::strcmp(r.Name, "融资融券") == 0) return Copy(GetFeatureList("融资融券"), out, maxCount);
  if (std::strcmp(r.Name, "沪港通SH") == 0) return Copy(GetFeatureList("沪港通SH"), out, maxCount);
  return Stored(r, out, maxCount, true);
}

int GetZsBlockGp(int n, int* out, int maxCount) {
  auto t = GetSectorTable(kZsSectors);
  if (n < 0 || n >= (int)t->size()) return 0;
  const SectorRecord& r = (*t)[(size_t)n];
  if (std::strcmp(r.Name, "重点沪指") == 0)
    return FixedIndices({{1, "000016"}, {1, "000132"}, {1, "000133"}, {1, "000010"},
                         {1, "000009"}, {1, "999999"}, {1, "999997"}, {1, "000012"},
                         {1, "000011"}, {1, "000013"}},
                        out, maxCount);
  if (std::strcmp(r.Name, "精选指数") == 0)
    return FixedIndices({{1, "999999"}, {0, "399001"}, {0, "399005"}, {0, "399006"},
                         {0, "399106"}, {0, "399004"}, {0, "399007"}, {0, "399008"},
                         {1, "000016"}, {1, "000010"}, {1, "000009"}, {1, "000300"},
                         {1, "000903"}, {1, "000905"}},
                        out, maxCount);
  if (std::strcmp(r.Name, "中证500") == 0) return Copy(GetFeatureList("中证500"), out, maxCount);
  if (std::strcmp(r.Name, "深证成指") == 0) {
    std::vector<int> list = GetFeatureList("深证成指");
    // An empty feature list falls through to the members stored in the sector record; "中证500"
    // above has no such fallback.
    if (!list.empty()) return Copy(list, out, maxCount);
  }
  return Stored(r, out, maxCount, false);
}

int FindGnBlock(const char* name) { return FindIn(kGnSectors, name); }
int FindFgBlock(const char* name) { return FindIn(kFgSectors, name); }
int FindZsBlock(const char* name) { return FindIn(kZsSectors, name); }

// An unknown name gives 0, just like a sector with no members. The named rules still apply,
// because GetGnBlockGp tests the record's own spelling and not the caller's.
int GetGnBlockGpByName(const char* name, int* out, int maxCount) {
  int n = FindGnBlock(name);
  return n < 0 ? 0 : GetGnBlockGp(n, out, maxCount);
}
int GetFgBlockGpByName(const char* name, int* out, int maxCount) {
  int n = FindFgBlock(name);
  return n < 0 ? 0 : GetFgBlockGp(n, out, maxCount);
}
int GetZsBlockGpByName(const char* name, int* out, int maxCount) {
  int n = FindZsBlock(name);
  return n < 0 ? 0 : GetZsBlockGp(n, out, maxCount);
}

// Looks only at the members stored in the record; the feature lists play no part here.
int IsFgBlockGpByName(const char* name, int index) {
  int n = FindFgBlock(name);
  if (n < 0) return 0;
  auto t = GetSectorTable(kFgSectors);
  const SectorRecord& r = (*t)[(size_t)n];
  for (int i = 0; i < r.nCount; ++i)
    if (r.Members[i] == index) return 1;
  return 0;
}

int GetThirdBoardGp(int* out, int maxCount) {
  return Domestic(out, maxCount, [](const StockInfo& s) {
    return s.nMarket == 0 && (s.Code[0] == '4' || s.Code[0] == '8');
  });
}

// "ST" may stand anywhere in the name, so "*ST" matches as well. The class test keeps out other
// kinds of securities whose names happen to contain these letters.
int GetStGp(int* out, int maxCount) {
  return Domestic(out, maxCount, [](const StockInfo& s) {
    std::string name(s.Name, strnlen(s.Name, sizeof s.Name));
    return name.find("ST") != std::string::npos && IsShareClass(GetStockClass(&s), true);
  });
}

int GetStatIndexGp(int* out, int maxCount) {
  return Domestic(out, maxCount, [](const StockInfo& s) {
    const char* c = s.Code;
    // Codes starting with "88888" are cut out of the "888" group: "888123" passes, "888880" does
    // not.
    return ((Begins(c, "888") && !Begins(c, "88888")) || Begins(c, "889") || Begins(c, "898") ||
            Begins(c, "800") || Begins(c, "811"));
  });
}

// These tests name their list by a literal. GetFeatureList gives an empty list for a name it does
// not know, so a misspelt literal answers 0 for everything instead of failing.
int IsHs300Gp(int index) { return InList("沪深300", index); }
int IsHs300Code(int market, const char* code) { return CodeInList("沪深300", market, code); }
int IsZz500Gp(int index) { return InList("中证500", index); }
int IsZz500Code(int market, const char* code) { return CodeInList("中证500", market, code); }
int IsKzzGnGp(int index) { return InList("含可转债", index); }
int IsRzrqGp(int index) { return InList("融资融券", index); }
int IsRzrqCode(int market, const char* code) { return CodeInList("融资融券", market, code); }
int IsHgBondGp(int index) { return InList("合格投资者债券", index); }
int IsHgtGp(int index) { return InList("沪港通SH", index); }
int IsHgtCode(int market, const char* code) { return CodeInList("沪港通SH", market, code); }

// Checks the extended securities, whose indices start at kExtIndexBase, against three code shapes.
// The first two need the product as prefix; the third is tried only when those fail.
int GetFuturesProductGp(int n, int* out, int maxCount) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  char product[16] = {}, name[16] = {};
  if (!g_pHqDataMgr->GetCode2NameText(n, product, name)) return 0;
  product[sizeof product - 1] = 0;
  const size_t len = std::strlen(product);
  // A product of length 0 would pass the prefix compare for every code.
  if (len == 0) return 0;
  const std::string joined = std::string("_") + product;
  IndexSink sink{out, maxCount};
  const int total = g_pHqDataMgr->GetExtCount();
  for (int i = kExtIndexBase; i < kExtIndexBase + total && !sink.Full(); ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    if (!s || !IsFuturesStock(s, TRUE)) continue;
    const std::string code(s->Code, strnlen(s->Code, sizeof s->Code));
    bool member = false;
    if (strncasecmp(code.c_str(), product, len) == 0) {
      const char next = code.size() > len ? code[len] : 0;
      // For product "CU", "CUL8" passes (length 2 + 2, then 'L') and so does "CU1234" (length 2 +
      // 4, then a digit). The exact length keeps out longer products that begin with the same
      // letters. The prefix ignores case, but the 'L' must be a capital.
      member = (code.size() == len + 2 && next == 'L') ||
               (code.size() == len + 4 && next >= '0' && next <= '9');
    }
    // For product "CU" this takes "47_CU": length 2 + 3 and it holds "_CU". Both sides are raised
    // to capitals because find is case sensitive.
    if (!member && code.size() == len + 3) {
      std::string upper = code, key = joined;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      member = upper.find(key) != std::string::npos;
    }
    if (member) sink.Add(i);
  }
  return sink.n;
}

// The code ranges do not overlap, so the order of the tests is free. Each takes off its base: 712
// asks for concept 12, 2905 for level-two industry 5 of the second classification. A range can be
// wider than its table, so the functions for concepts, styles, index sectors and industries check
// the position again.
int GetSystemSectorGp(int listType, int code, int* out, int maxCount) {
  switch (listType) {
    case 22: return GetZsBlockGpByName("精选指数", out, maxCount);
    case 27: return GetThirdBoardGp(out, maxCount);
    case 28: return GetStatIndexGp(out, maxCount);
    case 29: return GetStGp(out, maxCount);
    // Only list type -1 goes on to the code ranges; for the types above, code is ignored.
    case -1: break;
    default: return 0;
  }
  if (code >= 400 && code < 500) return GetRegionGp(code - 400, out, maxCount);
  if (code >= 500 && code < 700)
    return g_UseSWHY ? GetHy2BlockGp(code - 500, out, FALSE, maxCount)
                     : GetHyBlockGp(code - 500, out, FALSE, maxCount);
  if (code >= 2700 && code < 2900) return GetHyBlockGp(code - 2700, out, TRUE, maxCount);
  if (code >= 2900 && code < 3300) return GetHy2BlockGp(code - 2900, out, TRUE, maxCount);
  if (code >= 700 && code < 1000) return GetGnBlockGp(code - 700, out, maxCount);
  if (code >= 1000 && code < 1300) return GetFgBlockGp(code - 1000, out, maxCount);
  if (code >= 1300 && code < 1600) return GetZsBlockGp(code - 1300, out, maxCount);
  if (code >= 3500 && code < 3700) return GetHkBlockGp(FALSE, code - 3500, out, maxCount);
  if (code >= 3700 && code < 3800) return GetHkBlockGp(TRUE, code - 3700, out, maxCount);
  if (code >= 3800 && code < 4000) return GetMgBlockGp(FALSE, code - 3800, out, maxCount);
  if (code >= 4000 && code < 4100) return GetMgBlockGp(TRUE, code - 4000, out, maxCount);
  if (code >= 1600 && code < 2200) return GetLocalIndexGp(code - 1600, out, maxCount);
  if (code >= 4100 && code < 4400) return GetFuturesProductGp(code - 4100, out, maxCount);
  // Waits for the base data's industry number (a float of the security record, which the store
  // does not carry): the numbered industries (2200 up, GetHyNumBlockGp). Waits for the sectors'
  // market-99 kinds (the two kind fields of market-99 records, which the store does not carry):
  // the kinds 4400 up (GetDsKindGp).
  return 0;
}

// Markets above 1 take their code from the extended record, the others from the statistics record.
// With raw the code is returned before the configuration is needed, so it works without one.
std::string GetGpHyName(const StockInfo* s, BOOL raw) {
  if (!s || !g_pHqDataMgr) return std::string();
  if (s->nMarket > 1) {
    const ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(g_pHqDataMgr->GetIndexOf(s));
    const std::string code = x ? GetExtIndustryCode(*x) : std::string();
    if (raw || code.empty()) return code;
    const CBlockCfgData* cfg = g_pBlockCfgData;
    if (!cfg) return std::string();
    return s->nMarket == 74 ? cfg->FindUsIndustryName(code.c_str())
                            : cfg->FindHkIndustryName(code.c_str());
  }
  const StockStatInfo* st = StatOf(*s);
  if (!st) return std::string();
  // g_UseSWHY picks the code field here and the name lookup below. The two must switch together,
  // since HyCode2 belongs to FindNameByCode4 and HyCode to FindNameByCode2.
  const std::string code = g_UseSWHY ? std::string(st->HyCode2, strnlen(st->HyCode2, sizeof st->HyCode2))
                                     : std::string(st->HyCode, strnlen(st->HyCode, sizeof st->HyCode));
  if (raw || code.empty()) return code;
  const CBlockCfgData* cfg = g_pBlockCfgData;
  if (!cfg) return std::string();
  return g_UseSWHY ? cfg->FindNameByCode4(code.c_str()) : cfg->FindNameByCode2(code.c_str());
}

std::string GetGpRegionName(const StockInfo* s) {
  if (!s || (s->nMarket != 0 && s->nMarket != 1) || s->nRegion < 1 || s->nRegion > kRegionCount)
    return std::string();
  char name[64] = {};
  // Region 1 asks for category 400, the same numbering that GetSystemSectorGp undoes. The zeroed
  // buffer gives an empty name if nothing is written.
  GetCategoryName(name, sizeof name, -1, 400 + s->nRegion - 1);
  // Searched by characters: a trail byte followed by a lead byte never passes for "板块".
  CString text(name);
  const int at = text.Find("板块");
  return at < 0 ? std::string(name) : std::string(name, (size_t)at);
}

int IsConceptBlockIndex(const char* code) {
  const CBlockCfgData* cfg = g_pBlockCfgData;
  const IndexDefEntry* e = cfg && code && code[0] ? cfg->FindIndexDefByCode(code) : nullptr;
  return e && e->nKind == 4 ? 1 : 0;
}

// nameOut is emptied first, so it holds an empty string whenever no sector is found.
int BlockCodeToGridCode(const char* indexCode, char* nameOut, size_t nameSize) {
  if (nameOut && nameSize) nameOut[0] = 0;
  const CBlockCfgData* cfg = g_pBlockCfgData;
  const IndexDefEntry* e = cfg && indexCode && indexCode[0] ? cfg->FindIndexDefByCode(indexCode) : nullptr;
  if (!e) return -1;
  const std::string ref(e->Member, strnlen(e->Member, sizeof e->Member));
  int code = 0;
  std::string name;
  if (e->nKind == 2) {
    const int at = cfg->FindIndexByCode2(ref.c_str());
    // Position 12 gives 2712, which GetSystemSectorGp turns back into GetHyBlockGp(12) with
    // level2.
    if (at >= 0) code = 2700 + at, name = cfg->FindNameByCode2(ref.c_str());
  } else if (e->nKind == 4 || e->nKind == 5) {
    const int at = e->nKind == 4 ? FindGnBlock(ref.c_str()) : FindFgBlock(ref.c_str());
    // Position 5 gives 705 for a concept and 1005 for a style. A reference not found leaves code
    // at 0, and then no name is written.
    if (at >= 0) code = (e->nKind == 4 ? 700 : 1000) + at, name = ref;
  }
  if (code > 0 && nameOut && nameSize) std::snprintf(nameOut, nameSize, "%s", name.c_str());
  return code;
}

namespace {

bool SectorNameOf(int code, char* out, size_t size) {
  // GetSystemSectorGp uses these bounds too, and BlockCodeToGridCode the first two bases; a change
  // to one must be made in all.
  static const struct {
    int base, end, kind;
  } kRanges[] = {{700, 1000, kGnSectors}, {1000, 1300, kFgSectors}, {1300, 1600, kZsSectors}};
  for (const auto& r : kRanges) {
    if (code < r.base || code >= r.end) continue;
    auto t = GetSectorTable(r.kind);
    const size_t n = (size_t)(code - r.base);
    if (n >= t->size()) return false;
    // The precision stops the read at the end of the Name field even when it has no terminator.
    std::snprintf(out, size, "%.*s", (int)sizeof (*t)[n].Name, (*t)[n].Name);
    return true;
  }
  return false;
}

}  // namespace

void InstallSystemSectorLists() {
  SetSystemSectorReader(&GetSystemSectorGp);
  SetSectorNameReader(&SectorNameOf);
  SectorLookups lookups;
  // Kinds 0, 1 and 2 follow the order of SectorKind. Another kind gives -1, the same as a name not
  // found.
  lookups.find = [](int kind, const char* name) {
    return kind == 0 ? FindGnBlock(name) : kind == 1 ? FindFgBlock(name) : kind == 2 ? FindZsBlock(name) : -1;
  };
  lookups.featureMembers = [](const char* list, int* out, int maxCount) {
    return Copy(GetFeatureList(list), out, maxCount);
  };
  lookups.isFeatureMember = [](const char* list, int index) { return InList(list, index) ? 1 : 0; };
  SetSectorLookups(lookups);
}
