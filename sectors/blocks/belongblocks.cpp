// Sectors holding one security, in one pass over the sector kinds: region, industry, custom
// sectors, concept, style and index sectors; each member list read once, capped at 9,900.
#include "sectors/blocks/belongblocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/sectorlist.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/hkusblocks.h"
#include "sectors/blocks/serverblocks.h"
#include "sectors/blocks/systemsectors.h"

namespace {

// Fills the caller's row array for one security by probing sectors kind after kind: a reader
// copies a sector's members into one reused buffer, Holds looks for the security there, and Rows
// appends a row when it is found. GetGpBelongBlocks sets the order, so special rows come first and
// local composite indices last. Tab mode may return early with a single row. A full array ends the
// searches, since the loops test for it before reading another sector.
constexpr int kMemberCap = 9900;
// Block-index kinds of the program's index definitions.
constexpr int kIndexIndustry = 2, kIndexRegion = 3, kIndexConcept = 4, kIndexStyle = 5,
              kIndexSwIndustry = 8;

// Null until SetBelongRowTest installs a test; the warrant and option rows are skipped meanwhile.
BelongRowTest g_rowTest = nullptr;

// Append-only view of the caller's array, which it does not own. Once n reaches capacity, Add
// drops the row silently, so n never passes the end of the array.
struct Rows {
  GpListEntry* out;
  int capacity;
  int n = 0;
  bool Full() const { return n >= capacity; }
  void Add(const char* name, bool convert, int count, int code, short tag, const char* indexCode) {
    if (Full()) return;
    GpListEntry& e = out[n++];
    // Cleared first because IndexCode is written only when a code is passed, and the caller's
    // memory may still hold earlier rows.
    std::memset(&e, 0, sizeof e);
    std::snprintf(e.Name, sizeof e.Name, "%s", convert ? ToTradStr(name ? name : "") : name);
    e.nCount = count;
    e.nCode = code;
    e.nTag = tag;
    if (indexCode) std::snprintf(e.IndexCode, sizeof e.IndexCode, "%s", indexCode);
  }
};

// Members of a sector and whether the security is one of them.
template <class Read>
int Holds(Read read, int index, std::vector<int>& buf, bool* holds) {
  // A negative count is taken as no members: max(n, 0) makes the search range empty and holds
  // comes out false. A reader must not return more than the size it was given, because the search
  // runs up to n.
  int n = read(buf.data(), (int)buf.size());
  *holds = std::find(buf.begin(), buf.begin() + std::max(n, 0), index) != buf.begin() + std::max(n, 0);
  return n;
}

// Gives an empty string for a null name, an absent configuration or no matching definition.
// strnlen bounds the copy, so a Code filling its whole field without a terminator does not run on.
std::string IndexCodeOf(int kind, const char* name) {
  const CBlockCfgData* cfg = g_pBlockCfgData;
  const IndexDefEntry* def = cfg && name ? cfg->FindIndexDefByName(kind, name) : nullptr;
  return def ? std::string(def->Code, strnlen(def->Code, sizeof def->Code)) : std::string();
}

std::string CategoryNameOf(int code) {
  char name[64] = {};
  GetCategoryName(name, sizeof name, -1, code);
  return name;
}

std::string CodeOf(const StockInfo* s) { return std::string(s->Code, strnlen(s->Code, sizeof s->Code)); }

// The rows of a server sector kind holding the security.
template <class Read>
void ServerRows(Rows& rows, int kind, int base, int indexKind, Read read, int index,
                std::vector<int>& buf) {
  auto table = GetSectorTable(kind);
  for (int i = 0; i < (int)table->size() && !rows.Full(); ++i) {
    bool holds = false;
    int count = Holds([&](int* o, int m) { return read(i, o, m); }, index, buf, &holds);
    if (!holds) continue;
    const char* name = (*table)[(size_t)i].Name;
    std::string code = indexKind > 0 ? IndexCodeOf(indexKind, name) : std::string();
    // The row code is base plus table position: base 700 and position 12 give 712. An indexKind of
    // 0 means no index lookup, hence tag 0 and an empty index code.
    rows.Add(name, true, count, base + i, indexKind > 0 ? 1 : 0, code.c_str());
  }
}

// The Hong Kong (hk) or US rows of an extended-market security: the first industry holding it,
// searched from the last, then every sector holding it, from the last to the first.
void ExtMarketRows(Rows& rows, BOOL hk, int index, std::vector<int>& buf) {
  const CBlockCfgData* cfg = g_pBlockCfgData;
  auto indexCode = [cfg](int group, const char* name) {
    const ExtIndexDefEntry* e = cfg && name ? cfg->FindExtIndexDef(group, name) : nullptr;
    return e ? std::string(e->Code, strnlen(e->Code, sizeof e->Code)) : std::string();
  };
  // Without a configuration the count is 0, so the loop below, which uses cfg unchecked, is not
  // entered.
  const int industries = cfg ? cfg->GetCount(hk ? 5 : 6) : 0;
  for (int i = industries - 1; i >= 0 && !rows.Full(); --i) {
    bool holds = false;
    int count = Holds([&](int* o, int m) { return hk ? GetHkBlockGp(TRUE, i, o, m)
                                                     : GetMgBlockGp(TRUE, i, o, m); },
                      index, buf, &holds);
    if (!holds) continue;
    const char* name = cfg->GetName(hk ? 5 : 6, i);
    // Position 3 gives 3703 for Hong Kong and 4003 for the US; in the sector loop below the same
    // position gives 3503 and 3803.
    rows.Add(name, true, count, (hk ? 3700 : 4000) + i, 70, indexCode(hk ? 30 : 20, name).c_str());
    break;
  }
  const int sectors = hk ? GetHkBlockCount() : GetUsBlockCount();
  for (int i = sectors - 1; i >= 0 && !rows.Full(); --i) {
    bool holds = false;
    int count = Holds([&](int* o, int m) { return hk ? GetHkBlockGp(FALSE, i, o, m)
                                                     : GetMgBlockGp(FALSE, i, o, m); },
                      index, buf, &holds);
    if (!holds) continue;
    const char* name = hk ? GetHkBlockName(i) : GetUsBlockName(i);
    rows.Add(name, true, count, (hk ? 3500 : 3800) + i, 70, indexCode(hk ? 31 : 21, name).c_str());
  }
}

}  // namespace

void SetBelongRowTest(BelongRowTest test) { g_rowTest = test; }

int GetGpBelongBlocks(int index, GpListEntry* out, int capacity, BOOL tabMode, BOOL linked) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s || !out || capacity <= 0) return 0;
  Rows rows{out, capacity};
  std::vector<int> buf(kMemberCap);
  if (tabMode) {
    std::string code = CodeOf(s);
    // In tab mode a market 70 security gets this one row and no sector is searched; dialog mode
    // goes on to the searches.
    if (s->nMarket == 70) {
      rows.Add("成份股", true, 0, kRowMarket70, 0, nullptr);
      return rows.n;
    }
    if (IsSectorIndexCode(code.c_str(), TRUE) || IsLocalIndexCode(s)) {
      rows.Add("成份股", true, 0, kRowMembers, 0, nullptr);
      return rows.n;
    }
    if (s->nMarket == 74 && linked) {
      rows.Add("联动品种", true, 0, kRowLinked, 0, nullptr);
      return rows.n;
    }
    rows.Add("关联品种", true, 0, kRowRelated, 0, nullptr);
  }
  // Reached in both modes, but in tab mode a security recognised as a sector or local index has
  // already returned with kRowMembers.
  if (GetMainIndexNo(s) >= 0) rows.Add("成份股", true, 0, kRowIndexMembers, 0, nullptr);
  if (tabMode && g_rowTest) {
    if (g_rowTest(kRowWarrants, s)) rows.Add("关联权证", true, 0, kRowWarrants, 0, nullptr);
    // One test decides both option rows; kRowPutOptions itself is never passed to the test.
    if (g_rowTest(kRowCallOptions, s)) {
      rows.Add("认购期权", true, 0, kRowCallOptions, 0, nullptr);
      rows.Add("认沽期权", true, 0, kRowPutOptions, 0, nullptr);
    }
  }
  // The first region holding it.
  for (int r = 0; r < kRegionCount && !rows.Full(); ++r) {
    bool holds = false;
    int count = Holds([&](int* o, int m) { return GetRegionGp(r, o, m); }, index, buf, &holds);
    if (!holds) continue;
    // The category code doubles as the row code: region 5 is looked up and reported as 405.
    std::string name = CategoryNameOf(400 + r);
    rows.Add(name.c_str(), true, count, 400 + r, 1, IndexCodeOf(kIndexRegion, name.c_str()).c_str());
    break;
  }
  // The industry of the current classification, searched from the last.
  if (const CBlockCfgData* cfg = g_pBlockCfgData) {
    // The configuration kind, the member reader and the index kind must all follow g_UseSWHY
    // together. Row codes start at 500 under either classification, so 512 names a different list
    // depending on the flag.
    const int kind = g_UseSWHY ? 3 : 1;
    for (int i = cfg->GetCount(kind) - 1; i >= 0 && !rows.Full(); --i) {
      bool holds = false;
      int count = Holds([&](int* o, int m) {
        return g_UseSWHY ? GetHy2BlockGp(i, o, FALSE, m) : GetHyBlockGp(i, o, FALSE, m);
      }, index, buf, &holds);
      if (!holds) continue;
      const char* name = cfg->GetName(kind, i);
      std::string code = IndexCodeOf(g_UseSWHY ? kIndexSwIndustry : kIndexIndustry, name);
      rows.Add(name, true, count, 500 + i, 1, code.c_str());
      break;
    }
  }
  // Waits for the base data's industry number (a float of the security record, which the store
  // does not carry): the numbered industry row of the dialog mode (2200 + its position).
  for (int i = 0; i < g_nBlockNum && !rows.Full(); ++i) {
    bool holds = false;
    // The reader counts my-stocks and condition stocks as 0 and 1, so list entry 4 is read as
    // custom index 6 while its row code stays 4. FALSE keeps a selection plan from being run just
    // to test membership.
    int count = Holds([&](int* o, int m) { return GetCustomBlockGp(i + 2, o, m, FALSE); }, index,
                      buf, &holds);
    if (holds) rows.Add(g_BlockCfg[i].Name, false, count, i, 0, nullptr);
  }
  // Only securities in the extended index range can be members here, so others skip these reads.
  if (index >= kExtIndexBase) {
    if (g_HasHKMarket) ExtMarketRows(rows, TRUE, index, buf);
    if (g_HasUSMarket) ExtMarketRows(rows, FALSE, index, buf);
  }
  ServerRows(rows, kGnSectors, 700, kIndexConcept, &GetGnBlockGp, index, buf);
  ServerRows(rows, kFgSectors, 1000, kIndexStyle, &GetFgBlockGp, index, buf);
  if (!tabMode) ServerRows(rows, kZsSectors, 1300, 0, &GetZsBlockGp, index, buf);
  // The local composite indices holding it; the composite is itself a market-0 index.
  if (g_pLocalStkMng) {
    // Sized from the manager's count before GetIndexList fills it. The loop is bounded by this
    // size as well as by the member-list count, so the two need not agree.
    std::vector<LocalIndexInfo> list(static_cast<size_t>(g_pLocalStkMng->GetIndexCount()));
    g_pLocalStkMng->GetIndexList(list.data());
    for (int i = 0; i < GetLocalIndexGpCount() && i < (int)list.size() && !rows.Full(); ++i) {
      bool holds = false;
      int count = Holds([&](int* o, int m) { return GetLocalIndexGp(i, o, m); }, index, buf, &holds);
      if (holds) rows.Add(list[(size_t)i].Name, true, count, 1600 + i, 0, list[(size_t)i].Code);
    }
  }
  return rows.n;
}
