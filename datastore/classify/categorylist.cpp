// Category lists: the dispatch of GetCategoryStocks, the market-class lists, the extended groups
// and their member rules, group records and the names of every list and category.
#include "datastore/classify/categorylist.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>
#include <vector>

#include "app/editions.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/extralists.h"
#include "datastore/basedata/textlines.h"
#include "datastore/classify/indexsink.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/wnd/winapi.h"

namespace {

// Collects the store indices of the securities in a list, group or category, and names those
// lists. GetCategoryStocks is the dispatcher: the list type leads to the class table, an extended
// market or SourceList, and category codes go through ByCategory to custom blocks, extended groups
// or the installed sector reader. Most collectors append through a Sink bounded by the caller's
// array and return the count. Readers of other modules are installed by the Set functions, and a
// list gives nothing until its reader is there. Group 14 and the server-sector helpers call back
// into GetCategoryStocks.
constexpr int kMarketSz = 0, kMarketSh = 1, kMarketBoth = 3;

// One class list: the mask holds class bits and goes with the market set to CollectStocksByClass.
// Mask 0x0481 is 0x0001, 0x0080 and 0x0400 together; the last two alone select 中小企业板 and 创业板, so
// 深证Ａ股 includes both boards.
struct ClassList {
  const char* name;
  int marketSet;
  WORD mask;
};
// List types 0 to 14: the class lists.
const ClassList kClassLists[15] = {
    {"上证Ａ股", kMarketSh, 0x0001},   {"上证Ｂ股", kMarketSh, 0x0002},
    {"深证Ａ股", kMarketSz, 0x0481},   {"深证Ｂ股", kMarketSz, 0x0002},
    {"上证债券", kMarketSh, 0x0058},   {"深证债券", kMarketSz, 0x0058},
    {"沪深Ａ股", kMarketBoth, 0x0481}, {"沪深Ｂ股", kMarketBoth, 0x0002},
    {"沪深债券", kMarketBoth, 0x0058}, {"沪深基金", kMarketBoth, 0x0004},
    {"所有沪深品种", kMarketBoth, kClassMaskAllButIndex},
    {"所有沪深指数", kMarketBoth, kClassMaskIndexOnly},
    {"中小企业板", kMarketSz, 0x0080}, {"沪深权证", kMarketBoth, 0x0020},
    {"创业板", kMarketSz, 0x0400}};

// Names of list types 15 to 38.
const char* const kSourceListNames[24] = {
    "自选股",   "条件股",     "退市整理板", "板块指数",   "AH对照",     "定制品种",
    "持仓股",   "沪深主要指数", "即时决策模型", "资金背离模型", "决策先锋模型", "资金强势模型",
    "股转系统", "券商组合",   "风险警示板", "拉升",       "板块拉升",   "决策信号",
    "港美联动", "ADR对照",    "香港特别权证", "港股联动",   "美股联动",   "中股联动"};

// Indexed by category code minus 400, so the order is part of the numbering: 400 is the first name
// and 431 the last.
const char* const kRegionNames[32] = {
    "黑龙江",   "新疆板块", "吉林板块", "甘肃板块", "辽宁板块", "青海板块", "北京板块", "陕西板块",
    "天津板块", "广西板块", "河北板块", "广东板块", "河南板块", "宁夏板块", "山东板块", "上海板块",
    "山西板块", "深圳板块", "湖北板块", "福建板块", "湖南板块", "江西板块", "四川板块", "安徽板块",
    "重庆板块", "江苏板块", "云南板块", "浙江板块", "贵州板块", "海南板块", "西藏板块", "内蒙板块"};

// Indexed by category code minus 4400 in GetCategoryName and by type in BondTypeName; moving a
// name changes what a code means.
const char* const kBondCategoryNames[16] = {
    "国债",     "地方政府债", "央行票据",   "金融债",       "短期融资券", "企业债",
    "公司债",   "集合债券",   "中期票据",   "集合票据",     "可转换债券", "可分离可转债",
    "资产支持证券", "政府支持机构债", "国际机构债", "私募债"};
// The same for codes 4500 to 4505 and BondMarketName.
const char* const kBondMarketNames[6] = {"上交所", "上交所固定收益平台", "深交所",
                                         "银行间", "柜台市场",           "其他市场"};

// The fixed extended groups 0 to 50.
const char* const kExtGroupNames[51] = {
    "美洲股指", "欧洲股指", "亚太股指", "其它指数", "工业能源", "贵金属", "基本金属", "农产品",
    "基本汇率", "交叉汇率", "香港认购权证", "香港认沽权证", "香港牛证", "香港熊证",
    "国内主要指数", "国际主要指数", "国内大宗商品", "国际大宗商品",
    "国债", "贴债", "地方债", "企业债", "公司债", "可转换债券", "可分离可转债", "私募债",
    "资产证券化", "回购", "沪深功能代码", "封闭式基金", "分级基金", "ETF基金", "LOF基金",
    "上证基金通", "新股发行", "暂停上市公司", "深证主板", "期权标的品种", "两网及退市(A股)",
    "两网及退市(B股)", "协议转让", "做市转让", "竞价转让", "其他转让", "新增挂牌和首日转让",
    "货币类ETF", "跨境交易基金", "公司债(合格投资者)", "股转指数", "沪深股指期货", "T+0货币基金"};

// One fixed code of a group part: the market it is looked up in (-1 every security of the
// market given by `all`).
struct GroupCode {
  // Null takes the whole market through CollectExtStocksOfMarket instead of one code.
  const char* code;
  int market;
};
// Part 1 of a group is the domestic codes, part 2 the international ones; part 0 gives both,
// domestic first.
struct GroupParts {
  std::vector<GroupCode> domestic, international;
};

// The row number is the group number and g is not checked here, so it must be 0 to 9. The table is
// built at the first call and kept.
const GroupParts& FixedGroup(int g) {
  static const GroupParts kGroups[10] = {
      {{}, {{"A11", 12}, {"A12", 12}, {"A13", 12}, {"A14", 12}, {"A15", 12}}},
      {{}, {{"B11", 12}, {"B12", 12}, {"B13", 12}, {"B14", 12}}},
      {{{"999999", 1}, {"HSI", 27}, {"C12", 12}},
       {{"C11", 12}, {"C13", 12}, {"C14", 12}, {"C15", 12}, {"C16", 12}}},
      {{}, {{"D11", 12}, {"D12", 12}}},
      {{{"RUL9", 30}, {"JL9", 29}, {"VL9", 29}, {"LL9", 29}, {"TAL9", 28}, {"MEL9", 28},
        {"FUL9", 30}},
       {{"301100", 15}, {"303100", 15}, {"119400", 17}, {"119920", 17}, {"115500", 19}}},
      {{{"AGL9", 30}, {"AUL9", 30}}, {{nullptr, 13}, {"118020", 16}, {"119600", 16}}},
      {{{"ALL9", 30}, {"CUL9", 30}, {"ZNL9", 30}, {"PBL9", 30}, {"RBL9", 30}, {"WRL9", 30}},
       {{"LME11", 14}, {"LME12", 14}, {"LME13", 14}, {"LME14", 14}, {"LME15", 14}, {"LME16", 14},
        {"119300", 16}}},
      {{{"CFL9", 28}, {"RIL9", 28}, {"OIL9", 28}, {"SRL9", 28}, {"WHL9", 28}, {"AL9", 29},
        {"BL9", 29}, {"CL9", 29}, {"ML9", 29}, {"PL9", 29}, {"YL9", 29}},
       {{"113100", 18}, {"113200", 18}, {"113300", 18}, {"113349", 18}, {"113800", 18},
        {"119200", 18}, {"119500", 20}, {"11MTLX", 20}, {"300200", 39}}},
      {{}, {{"D12", 12}, {nullptr, 10}}},
      {{}, {{nullptr, 11}}}};
  return kGroups[g];
}

// Bond and fund classes by code prefix (groups 18 to 33 and 50).
struct PrefixGroup {
  // The extended group number this row serves, compared with the group asked for.
  int group;
  // Prefixes for market 0 and for the other domestic market.
  std::vector<const char*> sz, sh;
};
// Groups may overlap: 519800 begins with both "519" and "5198", so it is in groups 33 and 50. The
// empty Shanghai columns of groups 28 and 31 do not mean no members, as InPrefixGroup has rules of
// its own for them.
const std::vector<PrefixGroup>& PrefixGroups() {
  static const std::vector<PrefixGroup> kGroups = {
      {18, {"100", "101"}, {"010", "018", "019"}},
      {19, {"108"}, {"020"}},
      {20, {"109"}, {"130"}},
      {21, {"111"}, {"120"}},
      {22, {"112"}, {"122", "124", "127", "136"}},
      {23, {"12"}, {"11", "132", "133"}},
      {24, {"115"}, {"126"}},
      {25, {"117", "118"}, {}},
      {26, {"119"}, {"121", "128"}},
      {27, {"131"}, {"20"}},
      {28, {"07", "08", "36", "37", "38"}, {}},
      {29, {"18"}, {"500", "505"}},
      {30, {"150"}, {"502", "503"}},
      {31, {"159"}, {}},
      {32, {"16"}, {"501"}},
      {33, {}, {"519"}},
      {50, {}, {"5198"}}};
  return kGroups;
}

bool Begins(const char* code, const char* prefix) {
  return std::strncmp(code, prefix, std::strlen(prefix)) == 0;
}

bool InPrefixGroup(const PrefixGroup& g, const StockInfo& s) {
  if (s.nMarket == 0) {
    // Must come before the prefix loop, because 159900 also begins with the group's prefix "159".
    if (g.group == 31 && std::strcmp(s.Code, "159900") == 0) return false;
    for (const char* p : g.sz)
      if (Begins(s.Code, p)) return true;
    return false;
  }
  // Takes 730001 and 300001 but not 751001.
  if (g.group == 28) return s.Code[0] == '3' || (s.Code[0] == '7' && !Begins(s.Code, "751"));
  // The prefix alone is not enough here: the sixth character must be '0' too, so 510050 is a
  // member and 510051 is not.
  if (g.group == 31) {
    static const char* const kEtf[] = {"510", "511", "512", "513", "518"};
    for (const char* p : kEtf)
      if (Begins(s.Code, p) && s.Code[5] == '0') return true;
    return false;
  }
  for (const char* p : g.sh)
    if (Begins(s.Code, p)) return true;
  return false;
}

// The index of a code in a market: 0 and 1 by the numeric code, others through the extended map
// (while the extended securities are held by market) or by code.
int IndexOfCode(int market, const char* code) {
  if (!g_pHqDataMgr || !code) return -1;
  // atol drops leading zeros, so "000001" is looked up as 1; the market passed along tells equal
  // numbers of the two markets apart.
  if (market == 0 || market == 1)
    return g_pHqDataMgr->GetIndexByNumCode(std::atol(code), static_cast<short>(market));
  if (g_HasDS) {
    const StockInfo* s = g_pHqDataMgr->FindExtStock(market, code);
    return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
  }
  // This lookup is not given the market: the code alone decides.
  return g_pHqDataMgr->GetIndexByCode(code, TRUE);
}

using Sink = IndexSink;

// Adds the codes in table order, which is the order of the resulting list.
void AddPart(const std::vector<GroupCode>& codes, Sink& sink) {
  for (const GroupCode& c : codes) {
    if (sink.Full()) return;
    if (c.code) {
      sink.Add(IndexOfCode(c.market, c.code));
    } else {
      // Writes straight behind the entries already collected and is given only the room left, so n
      // must grow by exactly the count returned.
      sink.n += CollectExtStocksOfMarket(c.market, sink.out + sink.n, sink.max - sink.n, FALSE);
    }
  }
}

// A part other than 0, 1 or 2 adds nothing.
void AddFixedGroup(int g, int part, Sink& sink) {
  const GroupParts& parts = FixedGroup(g);
  if (part == 0 || part == 1) AddPart(parts.domestic, sink);
  if (part == 0 || part == 2) AddPart(parts.international, sink);
}

// Runs pred over the Shenzhen and Shanghai securities in index order and stops once the sink is
// full, so a short array keeps the lowest matching indices.
template <class Pred>
void AddDomestic(Sink& sink, Pred pred) {
  if (!g_pHqDataMgr) return;
  int total = g_pHqDataMgr->GetStockCount(10);
  for (int i = 0; i < total && !sink.Full(); ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    if (s && pred(*s)) sink.Add(i);
  }
}

// The counterpart for extended securities, whose indices start at kExtIndexBase. The predicate
// gets the index as well, since ExtBytes needs it to reach the extended record.
template <class Pred>
void AddExtended(Sink& sink, Pred pred) {
  if (!g_pHqDataMgr) return;
  int count = g_pHqDataMgr->GetExtCount();
  for (int p = 0; p < count && !sink.Full(); ++p) {
    int index = kExtIndexBase + p;
    const StockInfo* s = g_pHqDataMgr->GetExtStockInternal(index);
    if (s && pred(*s, index)) sink.Add(index);
  }
}

// Shared by groups 34 and 35: a class added here appears in both.
bool IsShareClassForLists(short c) {
  return c == kClassSzAShare || c == kClassSzSmeBoard || c == kClassSzGrowthBoard ||
         c == kClassShAShare;
}

// Gives the extended record as raw bytes, for one-character marks read at fixed offsets (251 and
// 265 to 267). Those offsets hold only as long as the layout of ExtStockInfo does. Null without
// the store or the record, so callers test before reading.
const char* ExtBytes(int index) {
  const ExtStockInfo* x = g_pHqDataMgr ? g_pHqDataMgr->GetExtInfoByIndex(index) : nullptr;
  return reinterpret_cast<const char*>(x);
}

// Builds group 34 in three steps: shares not yet or only recently listed, then the issues whose
// subscription date is the code table's date, then a sort of both together. The sort covers the
// whole sink, so the sink must be empty on entry.
void AddNewIssues(Sink& sink) {
  LONG t = g_lCodeTableDate;
  AddDomestic(sink, [&](const StockInfo& s) {
    if (!IsShareClassForLists(GetStockClass(&s)) || std::strstr(s.Name, "ST")) return false;
    // A list date of 0 counts as not yet listed and passes without the date sum; group 35 asks for
    // a date of at least 1, so no security is in both groups.
    return s.lListDate == 0 || AddLongTime(s.lListDate, 30) > t;
  });
  if (g_pBlockCfgData && g_pHqDataMgr) {
    for (int i = 0; i < g_pBlockCfgData->GetNewIssueCount() && !sink.Full(); ++i) {
      const NewIssueEntry* e = g_pBlockCfgData->GetNewIssue(i);
      if (e->lSubscribeDate != t) continue;
      // When the share's own code is in the store, the first step has already judged it, so its
      // subscription code is not added as well.
      if (g_pHqDataMgr->FindStockByCodeInMarket(e->Code, e->nMarket)) continue;
      char code[16];
      // The padding matters for markets looked up by text: 1234 becomes "001234". For markets 0
      // and 1 IndexOfCode turns it back into 1234.
      std::snprintf(code, sizeof code, "%06d", static_cast<int>(e->lSubscribeCode));
      int index = IndexOfCode(e->nMarket, code);
      // The first step may have added this very index, so it is searched for before being added
      // again.
      if (index >= 0 && std::find(sink.out, sink.out + sink.n, index) == sink.out + sink.n)
        sink.Add(index);
    }
  }
  // -1 marks an index without a new-issue entry and can't be mistaken for a date, which lets the
  // sort put such securities last.
  auto entryDate = [](int index) -> LONG {
    const NewIssueEntry* e = g_pBlockCfgData ? g_pBlockCfgData->FindNewIssueByIndex(index) : nullptr;
    return e ? e->lSubscribeDate : -1;
  };
  // Dated entries come first, latest date first, and equal dates go by higher index. For example
  // index 9 dated 20240103, index 7 dated 20240105 and the undated 3 and 12 end as 7, 9, 12, 3.
  // Since this follows the collecting, a full sink is only reordered; securities that found no
  // room stay out.
  std::stable_sort(sink.out, sink.out + sink.n, [&](int a, int b) {
    LONG da = entryDate(a), db = entryDate(b);
    if ((da >= 0) != (db >= 0)) return da >= 0;
    if (da != db) return da > db;
    return a > b;
  });
}

// Groups 38 to 44 are drawn from market 44 by three marks of the extended record.
void AddNeeqStatus(int group, Sink& sink) {
  AddExtended(sink, [&](const StockInfo& s, int index) {
    if (s.nMarket != 44) return false;
    const char* x = ExtBytes(index);
    if (!x) return false;
    char status = x[265], layer = x[266], mode = x[267];
    switch (group) {
      // Groups 38 and 39 share the layer 'B' and differ in the second character of the code: '0'
      // for 38, '2' for 39.
      case 38: return layer == 'B' && s.Code[1] == '0';
      case 39: return layer == 'B' && s.Code[1] == '2';
      case 40: return layer == 'T' && mode == 'T';
      case 41: return layer == 'T' && mode == 'M';
      // Groups 40, 41 and 42 split layer 'T' by mode without overlap: 'T', 'M' and whatever else
      // is there.
      case 42: return layer == 'T' && mode != 'T' && mode != 'M';
      case 43: return layer == 'O';
      // Group 44 looks at the status only, so its members can be in one of the groups above as
      // well.
      default: return status == 'Y' || status == 'D';
    }
  });
}

}  // namespace

// ---- Extended groups ----------------------------------------------------------------------------

int GetServerGroupCount() {
  // Waits for the broker run module: the server group list of its group service QS_GN.
  return 0;
}

// Never returns null: numbers without a name, such as 51 to 149, give an empty text.
const char* GetExtGroupName(int group) {
  if (group >= 0 && group <= 50) return kExtGroupNames[group];
  if (group >= 150) {
    // Waits for the broker run module: the 31-byte name of server group (group - 150).
    return group - 150 < GetServerGroupCount() ? "" : "N/A";
  }
  return "";
}

namespace {
std::atomic<ExtSectorDataWait> g_extSectorWait{nullptr};
}  // namespace

// Null outside 0 to 15, unlike GetExtGroupName, so the result must be tested before it is used as
// text.
const char* BondTypeName(int i) { return i >= 0 && i < 16 ? kBondCategoryNames[i] : nullptr; }
const char* BondMarketName(int i) { return i >= 0 && i < 6 ? kBondMarketNames[i] : nullptr; }

void SetExtSectorDataWait(ExtSectorDataWait wait) { g_extSectorWait = wait; }

// Returns at once when no wait is installed.
void WaitExtSectorData() {
  if (ExtSectorDataWait wait = g_extSectorWait.load()) wait(nullptr);
}

// Fills out with the members of one group and returns their number, 0 for a group no branch knows.
// The part matters for groups 0 to 9 only; groups 14 to 17 are put together from those and choose
// the parts themselves.
int GetExtGroupStocks(int group, int* out, int maxCount, int part) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  Sink sink{out, maxCount};
  if (group >= 0 && group <= 9) {
    AddFixedGroup(group, part, sink);
  } else if (group >= 10 && group <= 13) {
    // Stands before the scan because the scan reads the kind byte of the extended records.
    WaitExtSectorData();
    static const char kKinds[4] = {'C', 'P', '1', '2'};
    // Groups 10 to 13 pick 'C', 'P', '1' and '2' in turn, so group 12 looks for '1' at byte 251.
    char kind = kKinds[group - 10];
    AddExtended(sink, [&](const StockInfo& s, int index) {
      const char* x = ExtBytes(index);
      return s.nMarket == 32 && x && x[251] == kind;
    });
  } else if (group == 14) {
    // The members of the index sector "精选指数" first.
    const int pos = FindServerSector(2, "精选指数");
    // Sets n instead of adding to it and writes from the start of out, so this has to be the first
    // step of the group.
    if (pos >= 0) sink.n = GetCategoryStocks(1300 + pos, kListByCategory, 0, out, maxCount);
    // The border between sector members and fixed codes. With sector members 5 and 9 and fixed
    // indices 9 and 20, first is 2; the second 9 is dropped, 20 moves to position 2 and the list
    // is 5, 9, 20. The part before the border is never changed, which is why the loop can search
    // it while it closes gaps behind it.
    const int first = sink.n;
    AddFixedGroup(2, 1, sink);
    // A fixed index the sector lists already is kept once, in its first place.
    int kept = first;
    for (int i = first; i < sink.n; ++i)
      if (std::find(out, out + first, out[i]) == out + first) out[kept++] = out[i];
    sink.n = kept;
  } else if (group == 15) {
    // The domestic part of group 2 is left out here, as group 14 holds it.
    AddFixedGroup(0, 0, sink);
    AddFixedGroup(1, 0, sink);
    AddFixedGroup(2, 2, sink);
  } else if (group == 16 || group == 17) {
    // The order of the numbers is the order of the list: base metals, farm products, energy,
    // precious metals. Group 16 takes their domestic parts and group 17 the international ones.
    for (int g : {6, 7, 4, 5}) AddFixedGroup(g, group == 16 ? 1 : 2, sink);
  } else if ((group >= 18 && group <= 33) || group == 50) {
    // A group number has a single row in the table, so the securities are scanned once.
    for (const PrefixGroup& g : PrefixGroups())
      if (g.group == group) AddDomestic(sink, [&](const StockInfo& s) { return InPrefixGroup(g, s); });
  } else if (group == 34) {
    AddNewIssues(sink);
  } else if (group == 35) {
    LONG t = g_lCodeTableDate;
    AddDomestic(sink, [&](const StockInfo& s) {
      // A share listed before the code table's date but without a previous close. The price is
      // compared with 0.0001 rather than with 0 because it is a float.
      return IsShareClassForLists(GetStockClass(&s)) && s.lListDate >= 1 && s.lListDate < t &&
             s.fPrevClose < 0.0001f;
    });
  } else if (group == 36) {
    AddDomestic(sink, [](const StockInfo& s) {
      // Other Shenzhen shares, such as codes from 002 or 300, are not part of this group.
      return s.nMarket == 0 && (Begins(s.Code, "000") || Begins(s.Code, "001"));
    });
  } else if (group == 37) {
    // Follows the order of the option product table, so the group is empty while that table is.
    for (int i = 0; i < GetFuturesProductCount() && !sink.Full(); ++i) {
      const FuturesProduct* p = GetFuturesProduct(i);
      sink.Add(IndexOfCode(p->nMarket, p->MainCode));
    }
  } else if (group >= 38 && group <= 44) {
    AddNeeqStatus(group, sink);
  } else if (group >= 45 && group <= 47) {
    // In group order from 45. The texts are the keys by which the installed feature lookup finds
    // the lists, so they must match its names exactly.
    static const char* const kLists[3] = {"货币ETF", "跨境基金", "合格投资者债券"};
    sink.n = GetFeatureListStocks(kLists[group - 45], out, maxCount);
  } else if (group == 48) {
    int index = IndexOfCode(44, "899002");
    // Market 62 is asked only when market 44 does not have the code.
    if (index < 0) index = IndexOfCode(62, "899002");
    sink.Add(index);
    sink.Add(IndexOfCode(37, "899001"));
  } else if (group == 49) {
    // The contracts only: the index entries (IH50 among them, four characters) are left out.
    AddExtended(sink, [](const StockInfo& s, int) {
      // The length test drops five-character index entries such as IF300 and IC500, while a
      // six-character contract code such as IF2403 passes it. IH50 has four characters, so it
      // needs the separate test that follows.
      return s.nMarket == 47 && strnlen(s.Code, sizeof s.Code) != 5 &&
             !IsIndexFuturesIndexCode(s.Code) &&
             (strncasecmp(s.Code, "IF", 2) == 0 || strncasecmp(s.Code, "IH", 2) == 0 ||
              strncasecmp(s.Code, "IC", 2) == 0);
    });
  } else if (group >= 150 && group - 150 < GetServerGroupCount()) {
    // Waits for the broker run module: its group service (operation 5, the group's name, a
    // 74000-byte result of 37-byte entries) gives the members here.
  }
  return sink.n;
}

// Empty while the sector is not found, for instance before the sector lookups are installed.
int GetAhStocks(int* out, int maxCount) {
  return GetServerSectorStocks(0, "含H股", out, maxCount);
}

int GetAdrStocks(int* out, int maxCount) {
  if (!out || maxCount <= 0 || !g_pBlockCfgData || !g_pHqDataMgr) return 0;
  Sink sink{out, maxCount};
  for (int i = 0; i < g_pBlockCfgData->GetAdrCount() && !sink.Full(); ++i) {
    const char* code = g_pBlockCfgData->GetAdr(i)->Code;
    int index = -1;
    // The markets are tried in this order and the first that has the code wins, so a code held in
    // both 71 and 31 is listed from 71.
    for (int market : {71, 31, 48})
      if (index < 0) index = IndexOfCode(market, code);
    sink.Add(index);
  }
  return sink.n;
}

// Off the UI thread the recalculation is skipped and the composites are listed as they stand.
int GetLocalInstrumentStocks(int* out, int maxCount) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  // With AutoReCalcLC the composites are computed first, once after the start or a download.
  if (UserSettings.AutoReCalcLC && g_pLocalStkMng && QelIsUiThread()) g_pLocalStkMng->AutoCalcIndex();
  Sink sink{out, maxCount};
  AddDomestic(sink, [](const StockInfo& s) {
    return Begins(s.Code, "393") || Begins(s.Code, "397") || Begins(s.Code, "394");
  });
  return sink.n;
}

// ---- The dispatch -------------------------------------------------------------------------------

namespace {

// This pointer and the other installed ones are null until set. Their users load them once into a
// local, so the function tested is the one called even if it is replaced in between.
std::atomic<CustomBlockReader> g_customReader{nullptr};
// The kind shown by list type 33, kept within 0 to 2 by SetExtListKind. Types 36 to 38 bring their
// own kind and ignore it.
int g_nExtListKind = 0;
// The sector kind used by list type 18 when the caller passes a negative one; kept within 0 to 5.
int g_nBlockIndexKind = 0;
std::atomic<PositionCacheReader> g_ccReader{nullptr};
std::atomic<SystemSectorReader> g_systemReader{nullptr};
std::atomic<SectorNameReader> g_nameReader{nullptr};
std::atomic<int (*)(int, const char*)> g_sectorFind{nullptr};
std::atomic<int (*)(const char*, int*, int)> g_featureMembers{nullptr};
std::atomic<int (*)(const char*, int)> g_isFeatureMember{nullptr};

std::atomic<FundFlowListReader> g_fundFlowReader{nullptr};

int FundFlowList(int listType, int* out, int maxCount) {
  FundFlowListReader r = g_fundFlowReader.load();
  return r ? r(listType, out, maxCount) : 0;
}

// The reader gets the list type along with the code, because types 22 and 27 to 29 all come with
// code 0 and differ only in the type.
int SystemSector(int listType, int code, int* out, int maxCount) {
  SystemSectorReader r = g_systemReader.load();
  return r ? r(listType, code, out, maxCount) : 0;
}

// Blocks 0 and 1 are the lists 自选股 and 条件股 (types 15 and 16); numbered categories start at block
// 2. Any nonzero runPlan reaches the reader as TRUE.
int CustomBlock(int customIndex, int* out, int maxCount, int runPlan) {
  CustomBlockReader r = g_customReader.load();
  return r ? r(customIndex, out, maxCount, runPlan ? TRUE : FALSE) : 0;
}

// Kinds 0 and 1: market-70 securities of the Hong Kong ("HK") or US ("US") codes; kind 2: the
// codes of the block-index list as market-74 securities.
int GetExtListGp(int* out, int maxCount, int kind) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  Sink sink{out, maxCount};
  if (kind == 0 || kind == 1) {
    const char* prefix = kind == 0 ? "HK" : "US";
    AddExtended(sink, [&](const StockInfo& s, int) {
      return s.nMarket == 70 && std::strncmp(s.Code, prefix, 2) == 0;
    });
  } else if (kind == 2 && g_pBlockCfgData) {
    for (int i = 0; i < g_pBlockCfgData->GetIndexDefCount() && !sink.Full(); ++i) {
      const IndexDefEntry* e = g_pBlockCfgData->GetIndexDef(i);
      // One byte longer than the field and zeroed, so the text is ended even when the code fills
      // its field.
      char code[sizeof e->Code + 1] = {};
      std::memcpy(code, e->Code, sizeof e->Code);
      // With this flag set only a market 74 security counts; otherwise the code is looked up
      // without a market.
      if (g_bHostOnline[1]) {
        if (const StockInfo* x = g_pHqDataMgr->FindExtStock(74, code))
          sink.Add(g_pHqDataMgr->GetIndexOf(x));
      } else {
        sink.Add(g_pHqDataMgr->GetIndexByCode(code, TRUE));
      }
    }
  }
  return sink.n;
}

// The sector-index securities of a sector kind (0 all, 1 industry, 2 concept, 3 style, 4 region,
// 5 statistics): the "880" codes by their block-index entry, or the "887" codes of a table
// that has those and no "880" code.
int GetBlockIndexGp(int* out, int maxCount, int kind) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  Sink sink{out, maxCount};
  const CBlockCfgData* cfg = g_pBlockCfgData;
  // The "880" codes are also used when the table has both sets or neither; "887" needs to be the
  // only set present.
  const bool use880 = g_bHas880Code || !g_bHas887Code;
  AddDomestic(sink, [&](const StockInfo& s) {
    // The kind plays no part for "887" codes: all of them are listed whatever was asked.
    if (!use880) return Begins(s.Code, "887");
    if (!Begins(s.Code, "880")) return false;
    char code[sizeof s.Code + 1] = {};
    std::memcpy(code, s.Code, sizeof s.Code);
    // Decided by the number alone, before the entry lookup, so these need no block-index entry.
    // 880001 passes by its prefix and 880985 by being above 880980; 880301 fails both.
    if (kind == 5) return Begins(code, "8800") || std::atol(code) > 880980;
    const IndexDefEntry* e = cfg ? cfg->FindIndexDefByCode(code) : nullptr;
    if (!e) return false;
    switch (kind) {
      // The union of kinds 1 to 4. Statistics codes without an entry therefore appear under kind 5
      // only.
      case 0: return IsHyIndexEntry2(e) || e->nKind == 3 || e->nKind == 4 || e->nKind == 5;
      case 1: return IsHyIndexEntry2(e) != FALSE;
      case 2: return e->nKind == 4;
      case 3: return e->nKind == 5;
      case 4: return e->nKind == 3;
      default: return false;
    }
  });
  return sink.n;
}

// The Shenzhen and Shanghai securities whose delisting-arrangement mark is set.
int GetDelistArrangeGp(int* out, int maxCount) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  Sink sink{out, maxCount};
  AddDomestic(sink, [](const StockInfo& s) {
    // The mark is kept in the statistics record, which is reached by market and row, not by the
    // store index.
    const StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(s.nMarket, s.nRow);
    return st && st->cDelist != 0;
  });
  return sink.n;
}

// The Shenzhen and Shanghai securities of the position cache, in its order.
int GetCcGp(int* out, int maxCount) {
  // The reader fills 96-byte entries that begin with the code. Room for 19900 of them is 1,910,400
  // bytes, allocated on each call.
  constexpr int kEntrySize = 96, kMaxEntries = 19900;
  PositionCacheReader read = g_ccReader.load();
  if (!read || !out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  std::vector<BYTE> entries((size_t)kEntrySize * kMaxEntries);
  // The count comes from the installed reader; the clamp keeps a negative or too large one from
  // running the loop past the buffer.
  const int n = std::clamp(read(entries.data(), kMaxEntries), 0, kMaxEntries);
  Sink sink{out, maxCount};
  for (int i = 0; i < n && !sink.Full(); ++i) {
    const char* e = reinterpret_cast<const char*>(entries.data() + (size_t)i * kEntrySize);
    char code[kEntrySize + 1] = {};
    // The length is limited to the entry, so a text without an end does not run into the next
    // entry, and the spare zero byte ends it.
    std::memcpy(code, e, strnlen(e, kEntrySize));
    sink.Add(g_pHqDataMgr->GetIndexByCode(code, FALSE));
  }
  return sink.n;
}

// Serves list types 15 to 38. The sector kind is read for type 18 only, and customArg for types 15
// and 16 only.
int SourceList(int listType, int* out, int maxCount, int signalArg, int sectorKind,
               int customArg) {
  (void)signalArg;
  switch (listType) {
    case 19: return GetAhStocks(out, maxCount);
    case 20: return GetLocalInstrumentStocks(out, maxCount);
    case 25: return 0;
    case 34: return GetAdrStocks(out, maxCount);
    case 21: return GetCcGp(out, maxCount);
    // A negative sectorKind means the kind chosen through SetBlockIndexKind; 0 is a real kind and
    // is passed on.
    case 18: return GetBlockIndexGp(out, maxCount, sectorKind >= 0 ? sectorKind : g_nBlockIndexKind);
    case 33: return GetExtListGp(out, maxCount, g_nExtListKind);
    case 36:
    case 37:
    // The type minus 36 is the kind: 36 gives "HK" codes, 37 "US" codes and 38 the block-index
    // codes.
    case 38: return GetExtListGp(out, maxCount, listType - 36);
    case 15: return CustomBlock(0, out, maxCount, customArg);
    case 16: return CustomBlock(1, out, maxCount, customArg);
    case 22:
    case 27:
    case 28:
    case 29: return SystemSector(listType, 0, out, maxCount);
    case 17: return GetDelistArrangeGp(out, maxCount);
    case 24:
    case 26: return FundFlowList(listType, out, maxCount);
    default:
      // Waits for the decision engine (23, 30, 31, 32) and the Hong Kong warrant data (list 35,
      // GetHkWarrantGp).
      return 0;
  }
}

int ByCategory(int code, int* out, int maxCount, int customArg) {
  // Codes are shifted by 2 because blocks 0 and 1 are the two built-in lists: -2 is block 0, -1
  // block 1, and category 0 is block 2. Anything below -2 is empty.
  if (code < 400) return code >= -2 ? CustomBlock(code + 2, out, maxCount, customArg) : 0;
  // Code 3314 is extended group 14, with both parts.
  if (code >= 3300 && code < 3500) return GetExtGroupStocks(code - 3300, out, maxCount, 0);
  // The other kinds (400 up) are the sectors'.
  return SystemSector(kListByCategory, code, out, maxCount);
}

}  // namespace

void SetCustomBlockReader(CustomBlockReader reader) { g_customReader = reader; }
void SetSystemSectorReader(SystemSectorReader reader) { g_systemReader = reader; }
void SetFundFlowListReader(FundFlowListReader reader) { g_fundFlowReader = reader; }
void SetSectorNameReader(SectorNameReader reader) { g_nameReader = reader; }
// A kind out of range falls back to 0 instead of keeping the former one.
void SetExtListKind(int kind) { g_nExtListKind = kind >= 0 && kind <= 2 ? kind : 0; }
void SetBlockIndexKind(int kind) { g_nBlockIndexKind = kind >= 0 && kind <= 5 ? kind : 0; }
void SetPositionCacheReader(PositionCacheReader reader) { g_ccReader = reader; }
// A null member turns that lookup off, and its users then report nothing found.
void SetSectorLookups(const SectorLookups& lookups) {
  g_sectorFind = lookups.find;
  g_featureMembers = lookups.featureMembers;
  g_isFeatureMember = lookups.isFeatureMember;
}
// -1 covers a missing lookup, a null name and an unknown name alike.
int FindServerSector(int kind, const char* name) {
  auto f = g_sectorFind.load();
  return f && name ? f(kind, name) : -1;
}
int GetServerSectorStocks(int kind, const char* name, int* out, int maxCount) {
  // The first category code of sector kinds 0, 1 and 2, the same bases as group record kinds 3, 4
  // and 5. Position 12 of kind 1 becomes category 1012.
  static constexpr int kBase[] = {700, 1000, 1300};
  if (kind < 0 || kind > 2 || !out || maxCount <= 0) return 0;
  const int n = FindServerSector(kind, name);
  return n < 0 ? 0 : GetCategoryStocks(kBase[kind] + n, kListByCategory, 0, out, maxCount);
}
int IsServerSectorMember(int kind, const char* name, int index) {
  if (index < 0 || !g_pHqDataMgr || FindServerSector(kind, name) < 0) return 0;
  // Members are Shenzhen and Shanghai securities: their count bounds the list.
  const int cap = g_pHqDataMgr->GetStockCount(10);
  if (cap <= 0) return 0;
  std::vector<int> members((size_t)cap);
  // The whole sector is collected to answer for one security. To test many, fetch the list once
  // with GetServerSectorStocks and search that.
  const int n = GetServerSectorStocks(kind, name, members.data(), cap);
  return std::find(members.begin(), members.begin() + n, index) != members.begin() + n ? 1 : 0;
}
int GetFeatureListStocks(const char* list, int* out, int maxCount) {
  auto f = g_featureMembers.load();
  return f && list && out && maxCount > 0 ? f(list, out, maxCount) : 0;
}
// Asks the installed test about the one index, without collecting the list as IsServerSectorMember
// does. A negative index is never a member.
int IsFeatureListMember(const char* list, int index) {
  auto f = g_isFeatureMember.load();
  return f && list && index >= 0 ? f(list, index) : 0;
}

// The list type decides the source; category is read only when it is kListByCategory. Returns the
// number of indices written, 0 for bad arguments, a missing store or an unknown type.
int GetCategoryStocks(int category, int listType, int reserved, int* out, int maxCount,
                      int signalArg, int sectorKind, int customArg) {
  (void)reserved;
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  if (listType >= kListExtMarketFirst && listType <= kListExtMarketLast)
    return CollectExtStocksOfMarket(listType - kListExtMarketFirst, out, maxCount, TRUE);
  if (listType == kListByCategory) return ByCategory(category, out, maxCount, customArg);
  if (listType >= 15 && listType <= 38)
    return SourceList(listType, out, maxCount, signalArg, sectorKind, customArg);
  // Guards the index into the 15 rows of kClassLists.
  if (listType < 0 || listType > 14) return 0;
  const ClassList& c = kClassLists[listType];
  return g_pHqDataMgr->CollectStocksByClass(c.marketSet, c.mask, out, maxCount);
}

// Turns a group record into a category code by adding the base of its kind: kind 4 with number 12
// asks for 1012, kind 13 with number 14 for 3314. The sector kind is given as -1, so list type 18
// uses the chosen kind.
int GetGroupStocks(GroupRecord group, int* out, int maxCount) {
  int n = group.nNumber;
  switch (group.nKind) {
    // Here the number is itself the list type, so number 6 gives 沪深Ａ股. The category argument would
    // count only if that type were kListByCategory.
    case 0: return GetCategoryStocks(kListByCategory, n, 0, out, maxCount, 0, -1);
    case 1: return GetCategoryStocks(400 + n, kListByCategory, 0, out, maxCount, 0, -1);
    case 2: return GetCategoryStocks(500 + n, kListByCategory, 0, out, maxCount, 0, -1);
    case 3: return GetCategoryStocks(700 + n, kListByCategory, 0, out, maxCount, 0, -1);
    case 4: return GetCategoryStocks(1000 + n, kListByCategory, 0, out, maxCount, 0, -1);
    case 5: return GetCategoryStocks(1300 + n, kListByCategory, 0, out, maxCount, 0, -1);
    case 6: return GetCategoryStocks(1600 + n, kListByCategory, 0, out, maxCount, 0, -1);
    // The number is already a complete category code.
    case 7: return GetCategoryStocks(n, kListByCategory, 0, out, maxCount, 0, -1);
    // The number is a market, reached through the list type; the category is not read.
    case 8: return GetCategoryStocks(0, kListExtMarketFirst + n, 0, out, maxCount, 0, -1);
    case 9: return GetCategoryStocks(3700 + n, kListByCategory, 0, out, maxCount, 0, -1);
    case 10: return GetCategoryStocks(3500 + n, kListByCategory, 0, out, maxCount, 0, -1);
    case 11: return GetCategoryStocks(4000 + n, kListByCategory, 0, out, maxCount, 0, -1);
    case 12: return GetCategoryStocks(3800 + n, kListByCategory, 0, out, maxCount, 0, -1);
    case 13: return GetCategoryStocks(3300 + n, kListByCategory, 0, out, maxCount, 0, -1);
    default: return 0;
  }
}

// Joins the members of several groups without duplicates, in group order; a security found in more
// than one keeps its first place.
int CollectStocksOfGroups(const GroupRecord* groups, int count, int* out, int maxCount,
                          BOOL withExt, BOOL* hasExt) {
  if (hasExt) *hasExt = FALSE;
  if (!groups || count <= 0) return 0;
  // The limit for one group's members before filtering, independent of maxCount, as some of them
  // may be dropped as duplicates or extended securities.
  constexpr int kWork = 100000;
  std::vector<int> work;
  std::vector<bool> seen;
  try {
    work.resize(kWork);
    // One flag for every possible index, domestic and extended, so a duplicate is found without
    // searching out.
    seen.assign(static_cast<size_t>(kExtIndexBase + kExtCapacity), false);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int n = 0;
  for (int g = 0; g < count; ++g) {
    // Set by the kind of the record, whether or not the group has members or withExt lets them
    // through.
    if (groups[g].nKind >= 8 && groups[g].nKind <= 12 && hasExt) *hasExt = TRUE;
    // Goes on instead of leaving the loop, so later groups can still set hasExt when out is full
    // or null. A caller may pass a null out just to learn that.
    if (!out || n >= maxCount) continue;
    int m = GetGroupStocks(groups[g], work.data(), kWork);
    for (int i = 0; i < m && n < maxCount; ++i) {
      int index = work[static_cast<size_t>(i)];
      // Protects the seen table from an index outside its range.
      if (index < 0 || static_cast<size_t>(index) >= seen.size()) continue;
      if (index >= kExtIndexBase && !withExt) continue;
      if (seen[static_cast<size_t>(index)]) continue;
      seen[static_cast<size_t>(index)] = true;
      out[n++] = index;
    }
  }
  return n;
}

// ---- Names --------------------------------------------------------------------------------------

const char* GetCategoryName(char* out, size_t size, int t, int c) {
  // A buffer is required; without one a constant empty text is returned. Otherwise the result is
  // out itself, left empty when the numbers have no name.
  if (!out || size == 0) return "";
  out[0] = 0;
  if (!g_pHqDataMgr) return out;
  // The chain below mostly tests upper bounds and relies on lower codes having been taken by
  // earlier branches, so a new range must be inserted in numeric order.
  const char* name = "";
  const CBlockCfgData* cfg = g_pBlockCfgData;
  auto kindName = [&](int kind, int index) { return cfg ? cfg->GetName(kind, index) : ""; };
  if (t >= kListExtMarketFirst && t <= kListExtMarketLast) {
    name = GetExtMarketName(t - kListExtMarketFirst);
  } else if (c == -1) {
    // A category of -1 asks for the name of list type t; with a real category code t is not looked
    // at, extended markets aside.
    if (t >= 0 && t <= 14) name = kClassLists[t].name;
    else if (t >= 15 && t <= 38) name = kSourceListNames[t - 15];
  } else if (c < 0) {
  } else if (c < 400) {
    // The code indexes g_BlockCfg directly, while ByCategory adds 2 for the same block's members.
    if (c < g_nBlockNum) {
      char held[sizeof g_BlockCfg[c].Name + 1] = {};
      std::memcpy(held, g_BlockCfg[c].Name, sizeof g_BlockCfg[c].Name);
      CopyText(out, size, held);
      return out;
    }
  } else if (c < 432) {
    name = kRegionNames[c - 400];
  } else if (c < 500) {
  } else if (c < 700) {
    // Codes 500 to 699 are named from table 3 or 1 depending on g_UseSWHY, so the same code can
    // change its name with that setting.
    name = kindName(g_UseSWHY ? 3 : 1, c - 500);
  } else if (c < 1600) {
    // The reader writes into out itself. When it reports failure, name is still empty and the copy
    // at the end clears whatever it left.
    SectorNameReader r = g_nameReader.load();
    if (r && r(c, out, size)) return out;
  } else if (c < 2200) {
    // The local composite indices.
    if (g_pLocalStkMng && c - 1600 < g_pLocalStkMng->GetIndexCount()) {
      // GetIndexList is given no size, so the vector must be as long as the full count even though
      // one name is wanted.
      std::vector<LocalIndexInfo> list(static_cast<size_t>(g_pLocalStkMng->GetIndexCount()));
      g_pLocalStkMng->GetIndexList(list.data());
      CopyText(out, size, list[static_cast<size_t>(c - 1600)].Name);
      return out;
    }
  } else if (c < 2700) {
    name = kindName(0, c - 2200);
  } else if (c < 2900) {
    name = kindName(2, c - 2700);
  } else if (c < 3300) {
    name = kindName(4, c - 2900);
  } else if (c < 3500) {
    name = GetExtGroupName(c - 3300);
  } else if (c < 3500 + GetHkBlockCount()) {
    name = GetHkBlockName(c - 3500);
  } else if (c <= 3799) {
    name = kindName(5, c - 3700);
  } else if (c < 3800 + GetUsBlockCount()) {
    name = GetUsBlockName(c - 3800);
  } else if (c <= 4099) {
    name = kindName(6, c - 4000);
  } else if (c <= 4399) {
    char code[16] = {}, entryName[16] = {};
    if (g_pHqDataMgr->GetCode2NameText(c - 4100, code, entryName)) {
      CopyText(out, size, code);
      return out;
    }
  } else if (c >= 4400 && c <= 4415) {
    name = kBondCategoryNames[c - 4400];
  } else if (c >= 4500 && c <= 4505) {
    name = kBondMarketNames[c - 4500];
  }
  // Branches that filled out themselves have returned; table names and the empty default are
  // copied here, cut to the buffer.
  CopyText(out, size, name);
  return out;
}
