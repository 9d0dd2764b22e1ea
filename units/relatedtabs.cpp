// Security kinds of the fixed screens, the related-tab groups and builder, and the category tab
// tables of the extended-market grids. The tables are data; the functions only walk them.
#include "units/relatedtabs.h"

#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"

// Sorts securities into numeric kinds and turns such a kind into a list of related tabs, and
// separately maps grid kinds and categories to positions in fixed tab tables. A caller gets a kind
// from GetRelatedTabKind and passes it to BuildRelatedTabs, which refills the shared g_RelatedTabs
// from the switches and edition flags. The switches therefore have to be filled before either
// call. The category look-ups read constant tables and keep no state; only the edition test
// changes what they see.
RelatedTabTable g_RelatedTabs;
RelatedTabSwitches g_RelatedTabSwitches;

namespace {

struct TabDef {
  const char* title;
  const char* desc;
  int code;
  int info;
};

const TabDef kRelatedHk[] = {{"关联品种行情", "关联的品种和板块报价", 0, 0}};
const TabDef kRelated[] = {{"关联报价", "关联的品种和板块报价", 0, 0}};
const TabDef kFundFlow[] = {{"资金分布", "对参入资金流向进行统计", 22, 0}};
const TabDef kFundHold[] = {{"基金持股", "该基金最近季度的持股情况", 35, 0},
                            {"基金系", "与该基金相同基金公司的基金品种", 36, 0},
                            {"同期发行", "与该基金同期发行的基金品种", 37, 0}};
const TabDef kProductHold[] = {{"产品持股", "该产品最近季度的持股情况", 35, 0}};
const TabDef kHkInfo[] = {{"综合资讯", "与该品种相关的新闻,公告,评析和研究", 16, 1},
                          {"网摘资讯", "互联网上的各类相关资讯", 17, 1}};
const TabDef kHkOddLots[] = {{"碎股逐笔委托", "与该品种相关的碎股买卖委托", 1, 0},
                             {"资金流向", "与该品种相关的资金统计", 38, 1},
                             {"买卖追踪", "与该品种相关的买卖券商统计", 39, 1}};
const TabDef kFuturesInfo[] = {{"相关资讯", "该品种相关的新闻,评析和研究", 18, 1}};
const TabDef kArbitrage[] = {{"套利矩阵", "对期货品种进行套利", 24, 0}};
const TabDef kTickOrders[] = {{"逐笔委托", "按逐笔的详细委托和撤单情况", 1, 0}};
const TabDef kHotTopics[] = {{"热点题材", "主题投资,事件驱动", 7, 1},
                             {"一致预期", "一致预期,盈利预测,评级", 8, 1}};
const TabDef kIndexInfo[] = {{"综合资讯", "新闻,公告,评析和研究", 16, 1},
                             {"行业资讯", "行业新闻,评析和研究", 18, 1}};
const TabDef kMarketInfo[] = {{"市场资讯", "股票市场的新闻,公告,评析和研究等", 16, 1},
                              {"板块资讯", "板块相关新闻,评析和研究", 18, 1}};
const TabDef kSecurityInfo[] = {{"相关资讯", "与该品种相关的新闻,公告,评析和研究", 16, 1}};

// Drops the tab silently once the table is full. Titles are cut to 20 bytes and descriptions to
// 50, which leaves room for the terminator.
void AddTab(const char* title, const char* desc, int code, int info) {
  RelatedTabTable& t = g_RelatedTabs;
  if (t.count >= kMaxRelatedTabs) return;
  RelatedTab& r = t.tab[t.count++];
  std::snprintf(r.title, sizeof r.title, "%.*s", int(sizeof r.title - 1), title);
  std::snprintf(r.desc, sizeof r.desc, "%.*s", int(sizeof r.desc - 1), desc);
  r.code = code;
  r.info = info;
}

// The array length is deduced from the argument, so a row added to a group needs no count changed
// elsewhere.
template <size_t N>
void AddGroup(const TabDef (&group)[N]) {
  for (const TabDef& d : group) AddTab(d.title, d.desc, d.code, d.info);
}

// GetRelatedTabKind returns 0, 1, 2 and 17 from this set but not 3 or 4, which can only come from
// another caller.
bool IsQuoteTabKind(int k) { return k == 0 || k == 1 || k == 2 || k == 3 || k == 4 || k == 17; }

// Gives null while there is no data manager, and the kind functions below turn null into their
// fallback value.
const StockInfo* Record(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

// Store indexes from kExtIndexBase upwards belong to the extended markets; a negative index
// belongs to neither side.
bool HomeMarket(int index) { return index >= 0 && index < kExtIndexBase; }

bool AnyInfoRight() {
  for (int r : g_RelatedTabSwitches.bInfoRight)
    if (r) return true;
  return false;
}

// ---- Category tables.
const CategoryTab kT2[] = {{"港板块", 455, -103, 0, 1},  {"港行业", 455, -104, 0, 1},
                           {"香港指数", 9327, 0, 1, 0},  {"香港主板", 9331, 0, 1, 0},
                           {"香港创业板", 9348, 0, 1, 0}, {"香港信托基金", 9349, 0, 1, 0},
                           {"AH对照", 32864, 0, 1, 0},   {"ADR对照", 32879, 0, 1, 0},
                           {"B股转H股", 9343, 0, 1, 0},  {"港股通", 9371, 0, 1, 0},
                           {"", 0, 0, 0, 0}};
// The row order of these tables matters, because GetGridCategoryPos returns the row number. Rows
// with both list and dropDown at 0, such as 32854 here, are found only through kKindMatches.
const CategoryTab kT3[] = {{"开放式基金", 9333, 0, 1, 0},   {"货币型基金", 9334, 0, 1, 0},
                           {"交易所基金", 32854, 0, 0, 0},  {"沪深基金", 455, -107, 0, 1},
                           {"阳光私募基金", 9356, 0, 1, 0}, {"券商集合理财", 9357, 0, 1, 0},
                           {"券商货币理财", 9358, 0, 1, 0}, {"", 0, 0, 0, 0}};
const CategoryTab kT4[] = {{"期货品种", 455, -100, 0, 1}, {"期货指数", 9342, 0, 1, 0},
                           {"主力合约", 9360, 0, 1, 0},    {"中金所期货", 9347, 0, 1, 0},
                           {"郑州商品", 9328, 0, 1, 0},    {"大连商品", 9329, 0, 1, 0},
                           {"上海商品", 9330, 0, 1, 0},    {"渤海商品", 9350, 0, 1, 0},
                           {"Cusdra商品", 9376, 0, 1, 0},  {"上海黄金", 9346, 0, 1, 0},
                           {"国际贵金属", 9313, 0, 1, 0},  {"伦敦金属", 9314, 0, 1, 0},
                           {"伦敦石油", 9315, 0, 1, 0},    {"纽约商品", 9316, 0, 1, 0},
                           {"纽约石油", 9317, 0, 1, 0},    {"芝加哥谷", 9318, 0, 1, 0},
                           {"东京工业品", 9319, 0, 1, 0},  {"纽约期货", 9320, 0, 1, 0},
                           {"马来期货", 9339, 0, 1, 0},    {"", 0, 0, 0, 0}};
// The first four codes are reached by category: 3310 + 36101 is 39411, the first row.
const CategoryTab kT5[] = {{"认购", 39411, 0, 1, 0}, {"认沽", 39412, 0, 1, 0},
                           {"牛证", 39413, 0, 1, 0}, {"熊证", 39414, 0, 1, 0},
                           {"特别权证", 32880, 0, 1, 0}, {"", 0, 0, 0, 0}};
const CategoryTab kT6[] = {{"上海股票期权", 9308, 0, 1, 0}, {"深圳股票期权", 9309, 0, 1, 0},
                           {"中金所期权", 9307, 0, 1, 0},   {"郑州商品期权", 9304, 0, 1, 0},
                           {"大连商品期权", 9305, 0, 1, 0}, {"上海商品期权", 9306, 0, 1, 0},
                           {"", 0, 0, 0, 0}};
const CategoryTab kT7[] = {{"美国股票", 9374, 0, 1, 0}, {"美股板块", 455, -105, 0, 1},
                           {"美股行业", 455, -106, 0, 1}, {"", 0, 0, 0, 0}};
// Lacks the first row of kT8, so the same code sits one position lower: 9312 is at 1 here and at 2
// there.
const CategoryTab kT8Broker20[] = {{"中证指数", 9362, 0, 1, 0}, {"国际指数", 9312, 0, 1, 0},
                                   {"", 0, 0, 0, 0}};
const CategoryTab kT8[] = {{"沪深主要指数", 32867, 0, 1, 0}, {"中证指数", 9362, 0, 1, 0},
                           {"国际指数", 9312, 0, 1, 0}, {"", 0, 0, 0, 0}};
const CategoryTab kT9[] = {{"基本汇率", 9310, 0, 1, 0}, {"交叉汇率", 9311, 0, 1, 0},
                           {"宏观指标", 9338, 0, 1, 0}, {"", 0, 0, 0, 0}};
const CategoryTab kT10[] = {{"OTC行情", 9345, 0, 1, 0}, {"", 0, 0, 0, 0}};
// GetGridCategoryPos does not search this table; it is reached by its number, 11. Several of its
// codes also stand in tables 8 and 9.
const CategoryTab kT11[] = {{"国际指数", 9312, 0, 1, 0},   {"中国概念股", 9340, 0, 1, 0},
                            {"美股知名公司", 9341, 0, 1, 0}, {"基本汇率", 9310, 0, 1, 0},
                            {"交叉汇率", 9311, 0, 1, 0},   {"中证指数", 9362, 0, 1, 0},
                            {"中国宏观指标", 9338, 0, 1, 0}, {"", 0, 0, 0, 0}};
const CategoryTab kT12[] = {{"上证债券", 32849, 0, 0, 0}, {"深证债券", 32850, 0, 0, 0},
                            {"债券分类", 455, -108, 0, 1}, {"", 0, 0, 0, 0}};
const CategoryTab kT13[] = {{"协议转让", 39441, 0, 1, 0},   {"做市转让", 39442, 0, 1, 0},
                            {"竞价转让", 39443, 0, 1, 0},   {"其他转让", 39444, 0, 1, 0},
                            {"两网退市", 39439, 0, 1, 0},   {"B股退市", 39440, 0, 1, 0},
                            {"新增及首日", 39445, 0, 1, 0}, {"股转指数", 39449, 0, 1, 0},
                            {"", 0, 0, 0, 0}};

// Sub-category ranges of the drop-downs -100..-108 (both ends included; -108 none).
struct SubRange { int lo, hi; };
// Indexed by -100 - subKind, so the order must follow the sub-kinds. The last range has its low
// end above its high end, which makes it match nothing.
const SubRange kSubRanges[9] = {{4100, 4399}, {4400, 4499}, {4500, 4599}, {3500, 3699},
                                {3700, 3799}, {3800, 3999}, {4000, 4099}, {3329, 3333},
                                {1, 0}};

// Grid kinds that match one fixed entry, by its code.
struct KindMatch { int gridKind, code; };
// These grid kinds are all below 50, where the offset rule of IsCategoryEntryMatch does not apply,
// so they need explicit pairs.
const KindMatch kKindMatches[] = {{19, 32864}, {34, 32879}, {9, 32854}, {35, 32880},
                                  {4, 32849},  {5, 32850},  {22, 32867}};

}  // namespace

// The tests run from special to general and the first hit wins, so their order is part of the
// result. A security in market 35 with nType 4, for example, gives 12 and not 11. Unknown
// securities and those no test claims give 18.
int GetRelatedTabKind(int index) {
  const StockInfo* s = Record(index);
  if (!s) return 18;
  // Stands before the home-market test, so futures give 5 whichever side of kExtIndexBase they are
  // on.
  if (s->nType == 3 && IsFuturesStock(s, FALSE)) return 5;
  if (HomeMarket(index)) {
    // Without any information right or g_HasQELInfoMore, all remaining home securities share kind
    // 2, indexes included.
    if (!AnyInfoRight() && !g_HasQELInfoMore) return 2;
    if (IsIndexStock(s)) return 1;
    short cls = GetStockClass(s);
    if (cls == 0 || cls == 8 || cls == 9 || cls == 11) return 17;
    return 0;
  }
  const int m = s->nMarket;
  if (m == 31 || m == 32 || m == 48 || m == 49 || m == 71) return 6;
  if (m == 35 || m == 36 || (m >= 56 && m <= 59)) return 12;
  if (IsGlobalIndexStock(s)) return 7;
  if (m == 27) return 10;
  if (s->nType == 5 || m == 37) return 9;
  if (s->nType == 4) return 11;
  if (m == 40 || m == 41 || m == 74) return 13;
  if (s->nType == 12) return 14;
  if (m == 44) return 15;
  return 18;
}

// Unlike GetRelatedTabKind, this puts nType before the market tests and reads no rights, so the
// two can differ for one security: a home security of nType 5 gives 9 here.
int GetSecurityClassCode(int index) {
  const StockInfo* s = Record(index);
  if (!s) return 18;
  if (IsMarket76(s->nMarket)) return 16;
  switch (s->nType) {
    case 2: return 6;
    case 3: return 5;
    case 4: return 11;
    case 5: return 9;
    case 12: return 14;
    default: break;
  }
  if (HomeMarket(index)) return IsIndexStock(s) ? 1 : 0;
  if (!IsHgOrGlobalIndex(s)) return 18;
  const int m = s->nMarket;
  if (m == 35 || m == 36 || (m >= 56 && m <= 59)) return 12;
  return IsGlobalIndexStock(s) ? 7 : 8;
}

// Home indexes get 18 like the unclassified securities, unless nType has already decided.
int GetBigOrderClass(int index) {
  const StockInfo* s = Record(index);
  if (!s) return 18;
  if (s->nType == 3) return 5;
  if (s->nType == 12) return 14;
  if (s->nType == 2) return 6;
  if (HomeMarket(index) && !IsIndexStock(s)) return 0;
  return 18;
}

// The index test comes before the home-market test, so an index from either side has 4 pages. A
// home security has 5 pages without level 2; with it, market 1 has 12 and the others 9.
int GetQuotePageCount(int index) {
  const StockInfo* s = Record(index);
  if (!s) return 0;
  if (IsIndexStock(s)) return 4;
  if (!HomeMarket(index)) return (s->nType == 3 && !IsMarket23to26(s->nMarket)) ? 3 : 2;
  if (!IsLevel2Gp(s)) return 5;
  return s->nMarket == 1 ? 12 : 9;
}

// Kind 1 is left to home indexes without level-2 quotes; once bHasL2Quote is set, a home index
// gets 0 like a stock.
int GetQuotePanelKind(int index) {
  const StockInfo* s = Record(index);
  if (!s) return 18;
  if (s->nType == 3) return 5;
  if (s->nType == 2) return 6;
  if (HomeMarket(index)) return (!g_PredInputs.bHasL2Quote && IsIndexStock(s)) ? 1 : 0;
  return 18;
}

int IsArbitrageKind(int index) { return g_HasTL == 2 && GetRelatedTabKind(index) == 5 ? 1 : 0; }

// The tabs appear in the order of the steps below, so moving a step moves its tabs. A kind that no
// step names still gets the related-quotes tab from step 1.
void BuildRelatedTabs(int k) {
  const RelatedTabSwitches& sw = g_RelatedTabSwitches;
  // Resetting the count is enough: old rows stay in memory, but readers must stop at count.
  g_RelatedTabs.count = 0;
  // 1. Related quotes.
  if (g_HKVersion) AddGroup(kRelatedHk); else AddGroup(kRelated);
  // 2. Fund flow.
  if ((sw.bFundFlowEdition || (sw.bFundFlowRight && UserSettings.HQShowZJLX)) &&
      g_PredInputs.bHasL2Quote && IsQuoteTabKind(k) && !sw.bNoFundFlow)
    AddGroup(kFundFlow);
  // 3. Fund and product holdings of the extended markets.
  if (g_HasDS && g_HasFundMarket) {
    if (k == 7) AddGroup(kFundHold);
    if (k == 12 && g_HasLCMatch) AddGroup(kProductHold);
  }
  // 4. Hong Kong edition.
  if (g_HKVersion && sw.bHkInfoRight) {
    // The broker id test withholds only the information tabs; kind 6 still gets the odd-lot group
    // below.
    if ((k == 6 || k == 10) && !(std::strcmp(g_QSID, "Selmoth") == 0 && !sw.bBrokerInfo))
      AddGroup(kHkInfo);
    if (k == 6) AddGroup(kHkOddLots);
  }
  // 5, 6. The edition's custom and extra tabs.
  if (IsQuoteTabKind(k)) {
    // The configured name serves as both title and description. An empty name means that there is
    // no custom tab.
    if (sw.customTab[0]) AddTab(sw.customTab, sw.customTab, 3, 1);
    // The bound of 10 is the size of extraName and extraCode, so a larger configured count cannot
    // read past them.
    for (int i = 0; i < sw.nExtraTabs && i < 10; ++i)
      AddTab(sw.extraName[i], sw.extraName[i], sw.extraCode[i], 1);
  }
  // 7. Futures.
  if (k == 5) {
    if (sw.bFuturesInfoRight || IsQsEdition20() || IsFuturesEdition()) {
      // The spot-analysis tabs of the spot switches (现货分析 .. 交易规则, codes 25 to 30) have
      // no unit to show them: they are not offered.
      AddGroup(kFuturesInfo);
    }
    // The same condition as IsArbitrageKind, so the tab and that test have to change together.
    if (g_HasTL == 2) AddGroup(kArbitrage);
  }
  // 8. Tick orders.
  if ((IsLevel2Mode() && (k == 0 || k == 17) && !sw.bL2Fallback) || (g_HasSZQQ10 && k == 14))
    AddGroup(kTickOrders);
  // 9. Information.
  if (g_HasQELInfoMore && !sw.bInfoExcluded) {
    // Kind 17 comes from the stock classes 0, 8, 9 and 11 of GetRelatedTabKind. The topic tabs go
    // ahead of the information tabs and need configured hosts.
    if (k == 17) {
      if (sw.bInfoHosts) AddGroup(kHotTopics);
      AddGroup(kIndexInfo);
    }
    if (k == 1) AddGroup(kMarketInfo);
    if (IsQsEdition20()) {
      if (k == 6 || k == 10) AddGroup(kHkInfo);
      if (k == 6) AddGroup(kHkOddLots);
      if (k == 7 || k == 9 || (k >= 11 && k <= 15)) AddGroup(kSecurityInfo);
    }
  } else if (g_HasQSHKInfo && (k == 6 || k == 10)) {
    AddGroup(kHkInfo);
  }
}

// The tables are static, so the pointer stays valid, but table 8 depends on the edition and a
// position in it means nothing without that. Callers have to allow for null.
const CategoryTab* GetCategoryTable(int table) {
  switch (table) {
    case 2: return kT2;
    case 3: return kT3;
    case 4: return kT4;
    case 5: return kT5;
    case 6: return kT6;
    case 7: return kT7;
    case 8: return IsQsEdition20() ? kT8Broker20 : kT8;
    case 9: return kT9;
    case 10: return kT10;
    case 11: return kT11;
    case 12: return kT12;
    case 13: return kT13;
    default: return nullptr;
  }
}

// Drop-downs are skipped because they all share code 455, which would not tell them apart. An
// unknown table number gives 0.
int IsCategoryListed(int table, int code) {
  const CategoryTab* t = GetCategoryTable(table);
  for (; t && t->name[0]; ++t)
    if (!t->dropDown && t->code == code) return 1;
  return 0;
}

// List numbers map to codes by adding 9300: list 12 is 9312, which table 8 holds in both of its
// forms.
int IsHostCategoryEntry(int table, int extList) { return IsCategoryListed(table, 9300 + extList); }

// A list row matches by grid kind or by category: kind 62 gives 62 + 9250 = 9312, and category
// 3310 gives 3310 + 36101 = 39411. A drop-down row matches by category range alone.
int IsCategoryEntryMatch(int g, int c, const CategoryTab& e) {
  if (!e.dropDown && e.list)
    return ((g >= 50 && e.code == g + 9250) || (c >= 3300 && e.code == c + 36101)) ? 1 : 0;
  // The bounds on subKind protect the index below. Sub-kind -104 gives index 4, the range 3700 to
  // 3799, so category 3750 matches it.
  if (e.dropDown && e.code == 455 && e.subKind <= -100 && e.subKind >= -108) {
    const SubRange& r = kSubRanges[-100 - e.subKind];
    return c >= r.lo && c <= r.hi ? 1 : 0;
  }
  return 0;
}

// Searches the tables in a fixed order and returns the first matching row. Kind 9 with category -1
// finds nothing in table 2, then 32854 in table 3, and returns 2 with *pTable at 3.
int GetGridCategoryPos(int g, int c, int* pTable) {
  static const int kOrder[] = {2, 3, 4, 5, 6, 10, 12, 13};
  static const int kTail[] = {7, 8, 9};
  auto search = [&](int table) {
    // Written before each search, so after a failure *pTable holds 9, the last table tried. Test
    // the result before using it.
    if (pTable) *pTable = table;
    const CategoryTab* t = GetCategoryTable(table);
    for (int i = 0; t && t[i].name[0]; ++i) {
      // Both rules are tried on a row before the next row, so an earlier row wins whichever rule
      // it meets.
      if (IsCategoryEntryMatch(g, c, t[i])) return i;
      for (const KindMatch& m : kKindMatches)
        if (m.gridKind == g && t[i].code == m.code) return i;
    }
    return -1;
  };
  for (int table : kOrder)
    if (int pos = search(table); pos >= 0) return pos;
  // Broker number 1 would search table 11 and end there; this edition's broker number is 0.
  for (int table : kTail)
    if (int pos = search(table); pos >= 0) return pos;
  return -1;
}

// Fills 14 parallel entries, so both arrays must have room for them. Entry 5 is the exception: it
// has no list kind and is chosen by category 3310, while the others have a list kind and category
// -1.
void GetDefaultCategoryColumns(int listKinds[14], int categories[14]) {
  const int kinds[14] = {6, 6, 81, 83, 110, -1, g_QHVersion ? 57 : 58, 124,
                         IsQsEdition20() ? 112 : 22, 60, 95, 62, 3318, 3340};
  for (int i = 0; i < 14; ++i) {
    listKinds[i] = kinds[i];
    categories[i] = i == 5 ? 3310 : -1;
  }
}
