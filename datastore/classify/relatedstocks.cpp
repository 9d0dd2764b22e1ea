// The related-security lookups over the store, the category configuration, the relation file,
// hq_cache\linktable.txt and the fund tables.
#include "datastore/classify/relatedstocks.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/rightsrecord.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/financefields.h"
#include "datastore/basedata/textlines.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "datastore/storefile.h"
#include "datastore/sync/dstables.h"
#include "extlibs/umbrel/umbrel.h"

namespace {

// Finds the securities that belong with a given one: its sector index, underlying, dual listing, A
// share, index members, warrants, contracts or sister funds. Most answers are store indices, with
// -1 for none; the list functions fill the caller's buffer and return a count. Most lists pass
// through IndexList, which drops failed lookups and duplicates, so callers add results unchecked
// and the order of adding decides what survives a short buffer. FindIndexByMarketCode is the
// common step from market and code to index. The data comes from g_pHqDataMgr and g_pBlockCfgData,
// and code fields are copied into longer buffers where they may lack a terminator.
constexpr int kMaxDomesticList = 19900;
constexpr size_t kLinkLineChars = 10239;
constexpr int kLinkFieldsMax = 1500;
constexpr int kMaxRelated = 100;
constexpr int kMaxFundHoldings = 10;
constexpr int kSamePeriodDays = 60;

bool Begins(const char* text, const char* prefix) {
  return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A name of the store (display form) beginning with a GB literal.
bool NameBegins(const StockInfo* s, const char* gbPrefix) {
  // The literal is converted to the display form first, since the stored names are in that form
  // and a plain byte comparison would miss them.
  std::string prefix = ToTradStr(gbPrefix);
  return std::strncmp(s->Name, prefix.c_str(), prefix.size()) == 0;
}

int IndexOf(const StockInfo* s) { return g_pHqDataMgr && s ? g_pHqDataMgr->GetIndexOf(s) : -1; }

// The securities of the extended vector in index order.
template <class F>
void ForEachExt(F f) {
  if (!g_pHqDataMgr) return;
  const int n = g_pHqDataMgr->GetExtCount();
  for (int i = 0; i < n; ++i) {
    StockInfo* s = g_pHqDataMgr->GetExtStockInternal(kExtIndexBase + i);
    // Empty slots are passed over; a callback returning false ends the walk, which callers use
    // once their list is full.
    if (s && !f(kExtIndexBase + i, s)) return;
  }
}

// A list that takes each security once, up to its capacity.
class IndexList {
 public:
  // A null buffer gets capacity 0, so the list is full from the start and Add writes nothing.
  IndexList(int* out, int maxCount) : m_out(out), m_max(out ? maxCount : 0) {}
  bool Full() const { return m_n >= m_max; }
  void Add(int index) {
    // A negative index is a failed lookup and is dropped here, which lets callers pass search
    // results straight in.
    if (index < 0 || Full()) return;
    for (int i = 0; i < m_n; ++i)
      if (m_out[i] == index) return;
    m_out[m_n++] = index;
  }
  void Add(int market, const char* code) { Add(FindIndexByMarketCode(market, code)); }
  int Count() const { return m_n; }

 private:
  int* m_out;
  int m_max;
  int m_n = 0;
};

// Without configuration the count is 0, so loops over the definitions do not run and may use
// g_pBlockCfgData unchecked.
int DefCount() { return g_pBlockCfgData ? g_pBlockCfgData->GetIndexDefCount() : 0; }
int ExtDefCount() { return g_pBlockCfgData ? g_pBlockCfgData->GetExtIndexDefCount() : 0; }

bool IsSectorKind345(const IndexDefEntry* e) { return e->nKind >= 3 && e->nKind <= 5; }

// A kind-2 entry of a five-character industry.
bool IsFiveCharIndustry(const IndexDefEntry* e) {
  // The member text may fill its array without a terminator, hence the bounded length.
  return e->nKind == 2 && strnlen(e->Member, sizeof e->Member) == 5;
}
bool IsSecondLevelIndustry(const IndexDefEntry* e) {
  return e->nKind == 2 && strnlen(e->Member, sizeof e->Member) == 7;
}

// The security index of a Shenzhen or Shanghai security whose code the entry names.
int SectorIndexOfDef(const IndexDefEntry* e) { return FindIndexByMarketCode(1, e->Code); }

// ---- linktable.txt

struct LinkLine {
  long share = 0;
  std::vector<long> linked;
};

// The usable lines of hq_cache\linktable.txt: a numeric first field and at least one numeric
// field after it; fields that are no number are left out.
std::vector<LinkLine> ReadLinkTable() {
  // The file is read again on each call; if it cannot be read the table is empty and the lookups
  // find nothing.
  std::vector<LinkLine> table;
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "linktable.txt");
  std::vector<std::string> lines;
  if (!ReadTextLines(path, kLinkLineChars, lines)) return table;
  for (const std::string& line : lines) {
    LinkLine link;
    int fields = 0;
    bool first = true, shareOk = false;
    const char* p = line.c_str();
    // The line "700:12345,abc|23456" gives share 700 with 12345 and 23456 linked.
    while (*p && fields < kLinkFieldsMax) {
      const char* end = p + std::strcspn(p, ":,|");
      std::string field(p, end);
      ++fields;
      char* stop = nullptr;
      long v = std::strtol(field.c_str(), &stop, 10);
      // The whole field must be a positive number; "12a" and an empty field fail.
      bool number = !field.empty() && stop && *stop == 0 && v > 0;
      if (first) {
        shareOk = number;
        link.share = v;
        first = false;
      } else if (number) {
        link.linked.push_back(v);
      }
      // Stops at the terminator, because the step past the separator would otherwise leave the
      // string.
      if (!*end) break;
      p = end + 1;
    }
    // A line with a bad first field is still read to its end but dropped here, as is one without
    // linked numbers.
    if (shareOk && !link.linked.empty()) table.push_back(std::move(link));
  }
  return table;
}

// A numeric code of a Hong Kong share in market 31, 48 or 49.
int FindHkShare(long number) {
  char code[16];
  // Codes are padded to five digits, so 700 is searched as "00700"; the first market that has it
  // wins.
  std::snprintf(code, sizeof code, "%05ld", number);
  for (int m : {31, 48, 49}) {
    int i = FindIndexByMarketCode(m, code);
    if (i >= 0) return i;
  }
  return -1;
}

// ---- The related-contract table of the market-42 sector codes.
const char* const kRelatedContracts[12] = {
    "42|T002,42|T003",
    "42|T004,42|T005,42|T010",
    "42|T006,42|T007,42|T008,42|T009,42|T011,42|T012",
    "28|WHL9,29|AL9,29|CL9",
    "28|OIL9,28|ML9,29|PL9,29|YL9",
    "28|MEL9,28|TAL9,29|LL9,29|VL9,30|BUL9,30|RUL9",
    "28|TCL9,29|JL9,29|JML9",
    "29|IL9,30|RBL9",
    "30|ALL9,30|CUL9,30|PBL9,30|ZNL9",
    "28|CFL9,28|SRL9,29|JDL9",
    "28|FGL9,29|BBL9",
    "30|AGL9,30|AUL9"};

// Takes "market|code" pairs separated by commas: "28|WHL9,29|AL9" adds WHL9 of market 28 and AL9
// of market 29.
void AddContractPairs(const char* pairs, IndexList& list) {
  std::string text = pairs;
  size_t at = 0;
  while (at < text.size()) {
    size_t comma = text.find(',', at);
    std::string pair = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    size_t bar = pair.find('|');
    if (bar != std::string::npos)
      list.Add(std::atoi(pair.substr(0, bar).c_str()), pair.substr(bar + 1).c_str());
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
}

// The monthly contracts of a main contract ("CUL9": type-3 securities of its market "CU" + four
// characters, the first a digit).
void AddMonthlyContracts(const StockInfo* main, IndexList& list) {
  const size_t len = strnlen(main->Code, sizeof main->Code);
  // Removes the "L9" ending. The code must have at least two characters, or the unsigned
  // subtraction wraps; GetRelatedList ensures this by accepting lengths 3 and 4. For "CUL9" the
  // prefix is "CU", so "CU2405" matches and the four-character main contract does not.
  const size_t prefix = len - 2;
  ForEachExt([&](int index, const StockInfo* s) {
    if (s->nType == 3 && s->nMarket == main->nMarket &&
        strnlen(s->Code, sizeof s->Code) == prefix + 4 &&
        std::strncmp(s->Code, main->Code, prefix) == 0 && s->Code[prefix] >= '0' &&
        s->Code[prefix] <= '9')
      list.Add(index);
    return !list.Full();
  });
}

// The name after the first "-" (the whole name without one).
const char* AfterDash(const char* name) {
  const char* d = std::strchr(name, '-');
  // The result points into the given name and lives as long as it does.
  return d ? d + 1 : name;
}

// The position of the last category entry of the kind named as the extended index definition.
int LastPositionByName(int kind, const char* name) {
  // The scan does not stop at a match, so among equal names the last position is returned. The
  // caller must have checked g_pBlockCfgData.
  int found = -1;
  for (int i = 0; i < g_pBlockCfgData->GetCount(kind); ++i)
    if (std::strcmp(g_pBlockCfgData->GetName(kind, i), AfterDash(name)) == 0) found = i;
  return found;
}

// Same search for block lists that are reached through free functions instead of the category
// configuration.
template <class Count, class Name>
int LastBlockByName(Count count, Name nameOf, const char* name) {
  int found = -1;
  for (int i = 0; i < count(); ++i)
    if (std::strcmp(nameOf(i), AfterDash(name)) == 0) found = i;
  return found;
}

}  // namespace

// ---- Entry filters ----------------------------------------------------------------------------

BOOL IsHyIndexEntry(const IndexDefEntry* e) {
  // Kinds 2 and 8 are two industry schemes; the setting picks one scheme, and for kind 2 also the
  // code length, so a list does not mix levels.
  if (!e || (e->nKind != 2 && e->nKind != 8)) return FALSE;
  switch (UserSettings.SpecialUseHY) {
    case 0: return IsFiveCharIndustry(e);
    case 1: return IsSecondLevelIndustry(e);
    case 2: return e->nKind == 8;
    default: return FALSE;
  }
}

BOOL IsHyIndexEntry2(const IndexDefEntry* e) {
  // Chooses by other settings than IsHyIndexEntry. This one serves membership lookups, the other
  // the list of industry indices shown for an index, so a change to one does not carry over.
  if (!e || (e->nKind != 2 && e->nKind != 8)) return FALSE;
  if (g_UseSWHY) return e->nKind == 8;
  return UserSettings.UseQelL3HY ? IsSecondLevelIndustry(e) : IsFiveCharIndustry(e);
}

int FindIndexByMarketCode(int market, const char* code) {
  if (!g_pHqDataMgr || !code || !*code) return -1;
  // Domestic codes are looked up as numbers, so "000001" is 1 and the market is needed to tell two
  // such securities apart.
  if (market == 0 || market == 1)
    return g_pHqDataMgr->GetIndexByNumCode(std::atol(code), static_cast<short>(market));
  // Without g_HasDS the search goes by code alone and the market is ignored.
  if (g_HasDS) return IndexOf(g_pHqDataMgr->FindExtStock(market, code));
  return g_pHqDataMgr->GetIndexByCode(code, FALSE);
}

// ---- Single related securities ----------------------------------------------------------------

int FindSectorIndexOfStock(const StockInfo* info) {
  if (!info || !g_pBlockCfgData) return -1;
  if (info->nMarket <= 1) {
    for (int i = 0; i < DefCount(); ++i) {
      const IndexDefEntry* e = g_pBlockCfgData->GetIndexDef(i);
      // The first definition that has the security as a member decides, so the configuration order
      // matters.
      if (IsHyIndexEntry2(e) && IsIndexMember(info, e)) return SectorIndexOfDef(e);
    }
    return -1;
  }
  if (info->nMarket == 31 || info->nMarket == 48 || info->nMarket == 74) {
    for (int i = 0; i < ExtDefCount(); ++i) {
      const ExtIndexDefEntry* e = g_pBlockCfgData->GetExtIndexDef(i);
      // Kinds 20 and 30 qualify for these markets, and their index is looked up in market 70.
      if ((e->nKind == 20 || e->nKind == 30) && IsIndexMember(info, e))
        return FindIndexByMarketCode(70, e->Code);
    }
  }
  return -1;
}

WORD GetExtUnderlyingNo(const ExtQuoteInfo* ext) {
  if (!ext) return 0;
  // Low byte first: 700 is stored as BC 02. SetExtUnderlyingNo writes the same order.
  return static_cast<WORD>(ext->Head[kExtUnderlyingNoAt] | ext->Head[kExtUnderlyingNoAt + 1] << 8);
}

void SetExtUnderlyingNo(ExtQuoteInfo* ext, WORD number) {
  if (!ext) return;
  ext->Head[kExtUnderlyingNoAt] = static_cast<BYTE>(number);
  ext->Head[kExtUnderlyingNoAt + 1] = static_cast<BYTE>(number >> 8);
}

int GetHkRelatedIndex(const StockInfo* info, const ExtQuoteInfo* ext) {
  if (!info) return -1;
  // The two index names are tested before the number, so an index warrant is resolved even without
  // an extended record.
  if (NameBegins(info, "恒指")) return FindIndexByMarketCode(27, "HSI");
  if (NameBegins(info, "中企")) return FindIndexByMarketCode(27, "HZ5014");
  WORD number = GetExtUnderlyingNo(ext);
  return number ? FindHkShare(number) : -1;
}

int GetUnderlyingIndex(const StockInfo* info) {
  if (!info || !g_pHqDataMgr) return -1;
  if (info->nType == 12) {
    ExtStockInfo x;
    std::memset(&x, 0, sizeof x);
    if (!g_pHqDataMgr->GetExtQuote(info, nullptr, nullptr, nullptr, &x)) return -1;
    char code[sizeof x.UnderCode + 1];
    std::memcpy(code, x.UnderCode, sizeof x.UnderCode);
    code[sizeof x.UnderCode] = 0;
    int index = FindIndexByMarketCode(x.nUnderMarket, code);
    // An option that names itself as underlying counts as having none.
    return index == IndexOf(info) ? -1 : index;
  }
  if (info->nMarket == 32) {
    ExtQuoteInfo ext;
    // Zeroed first because the result of the call is not checked: a record left unfilled has
    // number 0, which yields -1.
    std::memset(&ext, 0, sizeof ext);
    g_pHqDataMgr->GetExtQuote(info, nullptr, nullptr, &ext, nullptr);
    return GetHkRelatedIndex(info, &ext);
  }
  const short c = GetStockClass(info);
  if (c == kClassSzWarrant || c == kClassShWarrant) {
    std::vector<RelationRecord> rel(kMaxRelated);
    int n = g_pHqDataMgr->FindRelatedStocks(info, rel.data(), kMaxRelated);
    const int self = IndexOf(info);
    for (int i = 0; i < n; ++i) {
      char code[sizeof rel[0].Code + 1] = {};
      std::memcpy(code, rel[static_cast<size_t>(i)].Code, sizeof rel[0].Code);
      int index = FindIndexByMarketCode(rel[static_cast<size_t>(i)].nMarket, code);
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
      if (!s || index == self) continue;
      short k = GetStockClass(s);
      // Relations can name other kinds of securities; the first A share found is the underlying,
      // and B shares do not count.
      if (k == kClassSzAShare || k == kClassSzSmeBoard || k == kClassSzGrowthBoard ||
          k == kClassShAShare)
        return index;
    }
  }
  return -1;
}

namespace {

const StockInfo* StockAt(int index) {
  return g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

// The first market of the list that holds the code.
const StockInfo* FindInMarkets(std::initializer_list<int> markets, const char* code) {
  // The order of the markets is the order of preference.
  for (int m : markets)
    if (const StockInfo* s = StockAt(FindIndexByMarketCode(m, code))) return s;
  return nullptr;
}

}  // namespace

const StockInfo* FindDualListedStock(const StockInfo* info, BOOL reverse, BOOL byRelation,
                                     BOOL tradeLoggedIn) {
  if (!info || !g_pHqDataMgr) return nullptr;
  char own[sizeof info->Code + 1] = {};
  std::memcpy(own, info->Code, sizeof info->Code);
  if (byRelation) {
    RelationRecord rel[100];
    const int n = g_pHqDataMgr->FindRelatedStocks(info, rel, 100);
    const char* kind = reverse ? "A股" : "H股";
    for (int i = 0; i < n; ++i) {
      char code[sizeof rel[i].Code + 1] = {};
      std::memcpy(code, rel[i].Code, sizeof rel[i].Code);
      // The relation's kind must match the direction: A share when reversed, H share otherwise.
      // The first usable record ends the search, even if the store lacks its code.
      if (!code[0] || std::strncmp(rel[i].Kind, kind, sizeof rel[i].Kind) != 0) continue;
      if (reverse) return FindInMarkets({0, 1}, code);
      const StockInfo* connect = StockAt(FindIndexByMarketCode(71, code));
      // The market-71 entry is given to a user without the Hong Kong right who is not logged in
      // for trading; others, or a code missing there, get market 31 and then 48.
      if (connect && !g_UserRight.bHKRight && !tradeLoggedIn) return connect;
      return FindInMarkets({31, 48}, code);
    }
    return nullptr;
  }
  const int pairs = g_pBlockCfgData ? g_pBlockCfgData->GetAdrCount() : 0;
  for (int i = 0; i < pairs; ++i) {
    const AdrEntry* e = g_pBlockCfgData->GetAdr(i);
    if (!e) continue;
    // A pair links Code with Key: forwards the own code is compared with Code and Key is sought in
    // market 74, in reverse the roles swap.
    if (!reverse && std::strcmp(e->Code, own) == 0) return FindInMarkets({74}, e->Key);
    if (reverse && std::strcmp(e->Key, own) == 0) return FindInMarkets({71, 31, 48}, e->Code);
  }
  return nullptr;
}

int FindAShareOfBShare(char* outCode, int* outMarket, const char* code, int market) {
  if (!g_pHqDataMgr || !code) return 0;
  const StockInfo* b = g_pHqDataMgr->FindStockByCodeInMarket(code, static_cast<short>(market));
  if (!b) return 0;
  const short bc = GetStockClass(b);
  if (bc != kClassSzBShare && bc != kClassShBShare) return 0;
  const float shares = b->fFinance[kFinZGB];
  // Without its total shares a B share matches every A share that has none either.
  if (!(shares >= 1.0f)) return 0;
  std::vector<int> list(kMaxDomesticList);
  int n = GetCategoryStocks(0, 6, 0, list.data(), kMaxDomesticList);
  for (int i = 0; i < n; ++i) {
    const StockInfo* a = g_pHqDataMgr->GetStockByIndex(list[static_cast<size_t>(i)]);
    if (!a) continue;
    short ac = GetStockClass(a);
    // Skips B shares, among them the one asked about, which would match its own share count.
    if (ac == kClassSzBShare || ac == kClassShBShare) continue;
    // The two classes are paired by equal total shares, within 1; the first match in list order is
    // taken.
    if (std::fabs(a->fFinance[kFinZGB] - shares) < 1.0f) {
      // The caller's buffer needs room for 7 characters, six digits and the terminator.
      if (outCode) CopyText(outCode, 7, a->Code);
      if (outMarket) *outMarket = a->nMarket;
      return 1;
    }
  }
  return 0;
}

// ---- Lists ------------------------------------------------------------------------------------

int GetHkLinkStocks(int index, int* out, int maxCount) {
  if (!g_pHqDataMgr || !out || maxCount <= 0) return 0;
  StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  if (!s) return 0;
  WaitExtSectorData();
  IndexList list(out, maxCount);
  const bool hsi = s->nMarket == 27 && std::strcmp(s->Code, "HSI") == 0;
  const bool hz = s->nMarket == 27 && std::strcmp(s->Code, "HZ5014") == 0;
  if (hsi || hz) {
    ForEachExt([&](int i, const StockInfo* w) {
      // The reverse of the name test in GetHkRelatedIndex, so index and warrants find each other
      // by the same prefixes.
      if (w->nMarket == 32 && NameBegins(w, hsi ? "恒指" : "中企")) list.Add(i);
      return !list.Full();
    });
    return list.Count();
  }
  if (s->nMarket == 31 || s->nMarket == 48 || s->nMarket == 49) {
    const long share = std::atol(s->Code);
    for (const LinkLine& line : ReadLinkTable()) {
      // The number is compared, so "00700" finds the line of 700; the first line of a share is
      // used and later ones are ignored.
      if (line.share != share) continue;
      for (long w : line.linked) {
        char code[16];
        std::snprintf(code, sizeof code, "%05ld", w);
        list.Add(32, code);
      }
      break;
    }
    return list.Count();
  }
  if (s->nMarket == 32) {
    const long warrant = std::atol(s->Code);
    for (const LinkLine& line : ReadLinkTable()) {
      if (std::find(line.linked.begin(), line.linked.end(), warrant) == line.linked.end()) continue;
      int shareIndex = FindHkShare(line.share);
      if (shareIndex < 0) break;
      // Warrants carry no profit figure: the slot keeps the index of their share.
      s->fFinance[kFinJLY] = static_cast<float>(shareIndex);
      list.Add(shareIndex);
      break;
    }
  }
  return list.Count();
}

int GetIndexComponents(const StockInfo* info, int* out, int maxCount) {
  if (!g_pHqDataMgr || !out || maxCount <= 0) return 0;
  switch (GetMainIndexNo(info)) {
    case 0: case 1:
      return g_pHqDataMgr->CollectStocksByClass(1, kClassMaskAShare, out, maxCount);
    case 5:
      return g_pHqDataMgr->CollectStocksByClass(
          0, kClassMaskAShare | kClassMaskSme | kClassMaskGrowth, out, maxCount);
    default: {
      // The index sector of the index's name, by its position in the main-index list.
      static const char* const kSectorOf[18] = {
          nullptr,  nullptr,  "深证成指", "中小板指", "创业板指", nullptr,
          "深证100", "深证300", "中小300", "上证50",  "上证180", "上证380",
          "沪深300", "沪深300", "中证100", "中证100", "中证500", "中证500"};
      // Numbers outside 0 to 17 and empty slots have no sector and give no members. Otherwise the
      // sector's position is added to 1300, so position 3 is category 1303.
      const int no = GetMainIndexNo(info);
      const char* name = no >= 0 && no < 18 ? kSectorOf[no] : nullptr;
      const int pos = name ? FindServerSector(2, name) : -1;
      return pos < 0 ? 0 : GetCategoryStocks(1300 + pos, kListByCategory, 0, out, maxCount);
    }
  }
}

int GetSectorIndexComponents(int market, const char* code, int* out, int maxCount, char* outName,
                             size_t nameSize) {
  // Emptied first, so a failed call does not leave an old name with the caller.
  if (outName && nameSize) outName[0] = 0;
  if (!code || !out || maxCount <= 0 || !g_pBlockCfgData) return 0;
  const char* name = nullptr;
  if (market == 70) {
    for (int i = 0; i < ExtDefCount(); ++i) {
      const ExtIndexDefEntry* e = g_pBlockCfgData->GetExtIndexDef(i);
      if (std::strcmp(e->Code, code) == 0) name = e->Name;
    }
  } else if (Begins(code, "880")) {
    if (const IndexDefEntry* e = g_pBlockCfgData->FindIndexDefByCode(code)) name = e->Name;
  } else {
    // Waits for the broker run module: the group service QS_GN (operation 2, 4472-byte buffer
    // of 11-byte entries) for the members of other indices.
    return 0;
  }
  if (!name) return 0;
  // The name is delivered before the category is known, so it can be set although the count is 0.
  if (outName && nameSize) CopyText(outName, nameSize, name);
  int category = GetBlockCodeOfSectorIndex(market, code);
  return category < 0 ? 0 : GetCategoryStocks(category, kListByCategory, 0, out, maxCount);
}

int GetLocalIndexComponents(const char* code, int* out, int maxCount) {
  return GetLocalIndexGpByCode(code, out, maxCount);
}

int GetRelatedList(int index, int* out, int maxCount) {
  if (!g_pHqDataMgr || !out || maxCount <= 0) return 0;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  if (!s || IsLocalExternCode(s) || IsLocal397Code(s)) return 0;
  IndexList list(out, maxCount);
  const int market = s->nMarket;

  if (IsIndexStock(s)) {
    if (!Begins(s->Code, "8800")) {
      // The main indices are added before the sector indices, so they keep their places when the
      // buffer is short.
      list.Add(1, "999999");
      list.Add(0, "399001");
      list.Add(0, "399005");
      list.Add(0, "399006");
      list.Add(1, "000300");
      if (g_HKVersion) list.Add(27, "HSI");
    }
    for (int i = 0; i < DefCount() && !list.Full(); ++i) {
      const IndexDefEntry* e = g_pBlockCfgData->GetIndexDef(i);
      if (IsHyIndexEntry(e) || IsSectorKind345(e)) list.Add(SectorIndexOfDef(e));
    }
    return list.Count();
  }

  if (IsHkStock(s)) {
    for (const char* hk : {"HSI", "GEM", "HZ5014", "HZ5015"}) list.Add(27, hk);
    if (!g_OnlyHK) {
      list.Add(1, "999999");
      list.Add(0, "399001");
    }
  }
  if (market == 23 || market == 24) return 0;
  if (market == 42) {
    int number = strnlen(s->Code, sizeof s->Code) > 2 ? std::atoi(s->Code + 2) : 0;
    // The digits after the second character choose the row: "T004" is 4 and takes entry 3.
    if (number >= 1 && number <= 12) AddContractPairs(kRelatedContracts[number - 1], list);
  } else if (IsFuturesStock(s, FALSE)) {
    const size_t len = strnlen(s->Code, sizeof s->Code);
    // A main contract lists its monthly contracts; other futures go through the mapping of the
    // store.
    if ((len == 3 || len == 4) && std::strstr(s->Code, "L9")) {
      AddMonthlyContracts(s, list);
    } else {
      std::vector<int> mapped(static_cast<size_t>(maxCount));
      int n = g_pHqDataMgr->FindMappedStocks(market, s->Code, mapped.data(), maxCount);
      for (int i = 0; i < n; ++i) list.Add(mapped[static_cast<size_t>(i)]);
    }
  }
  if (s->nType == 12) {
    // An option: its underlying only.
    int n = 0;
    int u = GetUnderlyingIndex(s);
    // Writes directly to the first slot and returns its own count, so entries added above are
    // replaced. The check of maxCount at the top guarantees the slot.
    if (u >= 0) out[n++] = u;
    return n;
  }
  if (market == 31 || market == 48 || market == 74) {
    for (int i = 0; i < ExtDefCount() && !list.Full(); ++i) {
      const ExtIndexDefEntry* e = g_pBlockCfgData->GetExtIndexDef(i);
      if (e->nKind != 21 && e->nKind != 31 && IsIndexMember(s, e)) list.Add(70, e->Code);
    }
  } else if (market == 32) {
    // The links go to a separate buffer because GetHkLinkStocks fills its output from the start
    // and would overwrite entries already in the list.
    std::vector<int> links(static_cast<size_t>(maxCount));
    int n = GetHkLinkStocks(index, links.data(), maxCount);
    for (int i = 0; i < n; ++i) list.Add(links[static_cast<size_t>(i)]);
  } else if (market == 44) {
    int i = FindIndexByMarketCode(44, "899002");
    // Market 62 is tried when market 44 does not hold the code.
    list.Add(i >= 0 ? i : FindIndexByMarketCode(62, "899002"));
    list.Add(37, "899001");
    return list.Count();
  }

  if (g_OnlyHK) return list.Count();
  // At most one of the two indices is added, the first taking precedence.
  if (IsFeatureListMember("沪深300", index))
    list.Add(1, "000300");
  else if (IsFeatureListMember("中证500", index))
    list.Add(1, "000905");
  std::vector<RelationRecord> rel(kMaxRelated);
  int n = g_pHqDataMgr->FindRelatedStocks(s, rel.data(), kMaxRelated);
  for (int i = 0; i < n && !list.Full(); ++i) {
    const RelationRecord& r = rel[static_cast<size_t>(i)];
    char code[sizeof r.Code + 1] = {};
    std::memcpy(code, r.Code, sizeof r.Code);
    // Five characters mark a Hong Kong code. It is sought in market 71 unless the user holds the
    // Hong Kong right, then in 31 and 48; if none has it, the -1 is dropped by Add.
    if (std::strlen(code) == 5) {
      int found = UserHoldsHkRight() ? -1 : FindIndexByMarketCode(71, code);
      if (found < 0) found = FindIndexByMarketCode(31, code);
      if (found < 0) found = FindIndexByMarketCode(48, code);
      list.Add(found);
    } else {
      list.Add(r.nMarket, code);
    }
  }
  if (market <= 1 && g_pBlockCfgData) {
    for (int i = 0; i < DefCount() && !list.Full(); ++i) {
      const IndexDefEntry* e = g_pBlockCfgData->GetIndexDef(i);
      // Here membership is required, unlike the branch for an index, which lists the sector
      // indices without it.
      if ((IsSectorKind345(e) || IsHyIndexEntry2(e)) && IsIndexMember(s, e))
        list.Add(SectorIndexOfDef(e));
    }
  }
  return list.Count();
}

int GetBlockCodeOfSectorIndex(int market, const char* code) {
  if (!code || !g_pBlockCfgData) return -1;
  if (market == 70) {
    int result = -1;
    for (int i = 0; i < ExtDefCount(); ++i) {
      const ExtIndexDefEntry* e = g_pBlockCfgData->GetExtIndexDef(i);
      if (std::strcmp(e->Code, code) != 0) continue;
      int p = -1, base = 0;
      // The kind selects the list to search and the base of its category codes: kind 20 at
      // position 12 gives 4012. An unknown kind leaves p at -1 and adds no result.
      switch (e->nKind) {
        case 20: p = LastPositionByName(6, e->Name); base = 4000; break;
        case 21: p = LastBlockByName(GetUsBlockCount, GetUsBlockName, e->Name); base = 3800; break;
        case 30: p = LastPositionByName(5, e->Name); base = 3700; break;
        case 31: p = LastBlockByName(GetHkBlockCount, GetHkBlockName, e->Name); base = 3500; break;
        default: break;
      }
      if (p >= 0) result = base + p;
    }
    return result;
  }
  const IndexDefEntry* e = g_pBlockCfgData->FindIndexDefByCode(code);
  if (!e) return -1;
  switch (e->nKind) {
    // The stored key counts from the base directly: key 1 is category 500 here and 400 for kind 3.
    case 1: return e->lMemberKey + 499;
    case 3: return e->lMemberKey + 399;
    case 2: {
      int p = g_pBlockCfgData->FindIndexByCode2(e->Member);
      return p < 0 ? -1 : 2700 + p;
    }
    case 8: {
      int p = g_pBlockCfgData->FindIndexByCode4(e->Member);
      return p < 0 ? -1 : 2900 + p;
    }
    case 4: case 5: {
      // The concept (700 +) or style (1000 +) sector named by the member text.
      char name[sizeof e->Member + 1] = {};
      std::memcpy(name, e->Member, sizeof e->Member);
      int p = FindServerSector(e->nKind == 4 ? 0 : 1, name);
      // Position 5 gives 705 for a concept and 1005 for a style.
      return p < 0 ? -1 : (e->nKind == 4 ? 700 : 1000) + p;
    }
    default: return -1;
  }
}

BOOL HasSectorBlockData(const char* code) {
  if (!code || !g_pBlockCfgData) return FALSE;
  for (int i = 0; i < DefCount(); ++i) {
    const IndexDefEntry* e = g_pBlockCfgData->GetIndexDef(i);
    // A code can occur in several definitions, so a match that fails the filter below does not end
    // the search.
    if (std::strcmp(e->Code, code) != 0) continue;
    // The five-character industry is accepted whatever the industry setting says.
    if (IsSectorKind345(e) || IsHyIndexEntry(e) || IsFiveCharIndustry(e)) return TRUE;
  }
  return FALSE;
}

// ---- Fund lists -------------------------------------------------------------------------------

namespace {

bool IsFundType(const StockInfo* s) { return s && (s->nType == 8 || s->nType == 9); }

const FundInfoRecord* OwnFundInfo(const StockInfo* s) {
  // For funds this field is a position counted from 1 in the fund table, and 0 means no record.
  return s->nRegion >= 1 ? GetFundInfo(s->nRegion - 1) : nullptr;
}

template <class Pred>
int CollectFunds(const StockInfo* info, int* out, int maxCount, Pred pred) {
  IndexList list(out, maxCount);
  for (int i = 0; i < GetFundInfoCount() && !list.Full(); ++i) {
    const FundInfoRecord* r = GetFundInfo(i);
    if (!r || !pred(*r)) continue;
    char code[sizeof r->Code + 1] = {};
    std::memcpy(code, r->Code, sizeof r->Code);
    // Funds are looked up in the market of the given fund, so those the store does not have there
    // drop out. The given fund meets its own condition and can appear in the list.
    list.Add(info->nMarket, code);
  }
  return list.Count();
}

}  // namespace

int GetFundHoldingStocks(const StockInfo* info, int* out, int maxCount) {
  // As with the fund record, the position counts from 1, so a value below 1 means no holdings.
  if (!IsFundType(info) || !g_pHqDataMgr || info->nIndustry < 1) return 0;
  const FundHoldRecord* h = GetFundHolding(info->nIndustry - 1);
  if (!h) return 0;
  IndexList list(out, maxCount);
  // The stored count is capped at ten before it bounds the loop over the holdings.
  const int n = std::min<int>(h->nHoldings, kMaxFundHoldings);
  for (int i = 0; i < n; ++i) {
    char code[sizeof h->Holding[0].Code + 1] = {};
    std::memcpy(code, h->Holding[i].Code, sizeof h->Holding[i].Code);
    list.Add(g_pHqDataMgr->GetIndexByCode(code, FALSE));
  }
  return list.Count();
}

int GetSameCompanyFunds(const StockInfo* info, int* out, int maxCount) {
  if (!IsFundType(info)) return 0;
  const FundInfoRecord* own = OwnFundInfo(info);
  // An empty company name has to stop here, as it would match the other records without one.
  if (!own || !own->Company[0]) return 0;
  char company[sizeof own->Company + 1] = {};
  std::memcpy(company, own->Company, sizeof own->Company);
  return CollectFunds(info, out, maxCount, [&](const FundInfoRecord& r) {
    return strncmp(r.Company, company, sizeof r.Company) == 0;
  });
}

int GetSamePeriodFunds(const StockInfo* info, int* out, int maxCount) {
  if (!IsFundType(info)) return 0;
  const FundInfoRecord* own = OwnFundInfo(info);
  if (!own) return 0;
  const LONG date = own->lDate;
  // Dates are numbers of the form yyyymmdd; one before 1900, such as 0, counts as not set.
  if (date <= 18999999) return 0;
  return CollectFunds(info, out, maxCount, [&](const FundInfoRecord& r) {
    LONG d = r.lDate;
    // The window runs both ways: 20240115 and 20240301 are 46 days apart and match in either
    // order.
    return d > 18999999 && std::labs(SubLongTime(d, date)) <= kSamePeriodDays;
  });
}
