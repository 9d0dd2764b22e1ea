// The bar tables of the quote-grid unit (see gridbars.h).
#include "grid/engine/gridbars.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "app/embui.h"
#include "datastore/basedata/blockcfg.h"
#include "grid/engine/gridpresets.h"
#include "login/userrights.h"

// Turns fixed tables, the sector configuration and the preset rows into the tabs, items and
// buttons of the grid's bars. The common currency is the command number: a tab carries one, and
// kListCmds translates it into a list, given either as a type or as a code with the other set to
// -1. Drop-downs share command 455 and are told apart by a menu code, which for presets packs mode
// and group into one negative number. The tab builders read the market flags and broker number on
// every call, so a tab's index holds only for the settings it was built under.
GridBarSwitches g_GridBarSwitches;

namespace {

// A row has either a command or a menu code. Row order matters, since GetMarketModeTabs hides rows
// by position.
struct TableEntry {
  const char* label;
  int command;    // 0 for a drop-down
  int menuCode;   // the drop-down's menu code
};

// Market modes 2..13.
const std::vector<TableEntry> kModeTables[12] = {
    {{"港板块", 0, -103}, {"港行业", 0, -104}, {"香港指数", 9327, 0}, {"香港主板", 9331, 0},
     {"香港创业板", 9348, 0}, {"香港信托基金", 9349, 0}, {"AH对照", 32864, 0}, {"ADR对照", 32879, 0},
     {"B股转H股", 9343, 0}, {"港股通", 9371, 0}},
    {{"开放式基金", 9333, 0}, {"货币型基金", 9334, 0}, {"交易所基金", 32854, 0}, {"沪深基金", 0, -107},
     {"阳光私募基金", 9356, 0}, {"券商集合理财", 9357, 0}, {"券商货币理财", 9358, 0}},
    {{"期货品种", 0, -100}, {"期货指数", 9342, 0}, {"主力合约", 9360, 0}, {"中金所期货", 9347, 0},
     {"郑州商品", 9328, 0}, {"大连商品", 9329, 0}, {"上海商品", 9330, 0}, {"渤海商品", 9350, 0},
     {"Cusdra商品", 9376, 0}, {"上海黄金", 9346, 0}, {"国际贵金属", 9313, 0}, {"伦敦金属", 9314, 0},
     {"伦敦石油", 9315, 0}, {"纽约商品", 9316, 0}, {"纽约石油", 9317, 0}, {"芝加哥谷", 9318, 0},
     {"东京工业品", 9319, 0}, {"纽约期货", 9320, 0}, {"马来期货", 9339, 0}},
    {{"认购", 39411, 0}, {"认沽", 39412, 0}, {"牛证", 39413, 0}, {"熊证", 39414, 0},
     {"特别权证", 32880, 0}},
    {{"上海股票期权", 9308, 0}, {"深圳股票期权", 9309, 0}, {"中金所期权", 9307, 0},
     {"郑州商品期权", 9304, 0}, {"大连商品期权", 9305, 0}, {"上海商品期权", 9306, 0}},
    {{"美国股票", 9374, 0}, {"美股板块", 0, -105}, {"美股行业", 0, -106}},
    {{"沪深主要指数", 32867, 0}, {"中证指数", 9362, 0}, {"国际指数", 9312, 0}},
    {{"基本汇率", 9310, 0}, {"交叉汇率", 9311, 0}, {"宏观指标", 9338, 0}},
    {{"OTC行情", 9345, 0}},
    {{"国际指数", 9312, 0}, {"中国概念股", 9340, 0}, {"美股知名公司", 9341, 0}, {"基本汇率", 9310, 0},
     {"交叉汇率", 9311, 0}, {"中证指数", 9362, 0}, {"中国宏观指标", 9338, 0}},
    {{"上证债券", 32849, 0}, {"深证债券", 32850, 0}, {"债券分类", 0, -108}},
    {{"协议转让", 39441, 0}, {"做市转让", 39442, 0}, {"竞价转让", 39443, 0}, {"其他转让", 39444, 0},
     {"两网退市", 39439, 0}, {"B股退市", 39440, 0}, {"新增及首日", 39445, 0}, {"股转指数", 39449, 0}},
};

// Runs parallel to kModeTables, so mode 5 is entry 3. Its code 3310 is what command 39411, the
// first tab of that mode, translates to through kListCmds (39411 - 36101).
struct ModeList {
  int type, code;
};
constexpr ModeList kModeLists[12] = {{81, -1},   {83, -1}, {110, -1}, {-1, 3310}, {58, -1}, {124, -1},
                                     {22, -1},   {60, -1}, {95, -1},  {62, -1},   {-1, 3318},
                                     {-1, 3340}};

// Looked up by arg, not by position, as the numbering has gaps at 27 and 29. In rows with a
// command, type and code agree with what GetListOfCommand gives: 32851 - 32845 is type 6.
// Drop-down rows name a starting code instead.
struct SingleTab {
  int arg;
  const char* label;
  int command;    // 0 a drop-down
  int menuCode;
  int type, code;
};
constexpr SingleTab kSingleTabs[] = {
    {1, "Ａ股", 32851, 0, 6, -1},          {2, "Ｂ股", 32852, 0, 7, -1},
    {3, "权证", 32858, 0, 13, -1},         {4, "基金", 32854, 0, 9, -1},
    {5, "股转系统", 32872, 0, 27, -1},     {6, "板块指数", 32863, 0, 18, -1},
    {7, "自选", 32860, 0, 15, -1},         {8, "地区", 0, 16, -1, 400},
    {9, "行业", 0, -6, -1, 500},           {10, "概念", 0, -1, -1, 700},
    {11, "风格", 0, -7, -1, 1000},         {12, "指数", 0, -8, -1, 1300},
    {13, "组合", 0, -2, -1, 1600},         {14, "自定", 0, -3, -1, 0},
    {15, "证监会行业", 0, -5, -1, 2200},   {16, "持仓", 32866, 0, 21, -1},
    {17, "沪Ａ", 32845, 0, 0, -1},         {18, "深Ａ", 32847, 0, 2, -1},
    {19, "中小", 32857, 0, 12, -1},        {20, "创业", 32859, 0, 14, -1},
    {21, "港美联动", 32878, 0, 33, -1},    {22, "港股板块", 32881, 0, 36, -1},
    {23, "美股板块", 32882, 0, 37, -1},    {24, "中美联动", 32883, 0, 38, -1},
    {25, "沪深主要指数", 32867, 0, 22, -1}, {26, "AH对照", 32864, 0, 19, -1},
    {28, "期权标的", 39438, 0, -1, 3337},  {30, "新股发行", 39435, 0, -1, 3334},
    {31, "风险警示", 32874, 0, 29, -1},    {32, "退市整理", 32862, 0, 17, -1},
    {33, "沪深股指期货", 39450, 0, -1, 3349},
};

// The bases have to fall into ranges of kListCmds, or the tabs would lead to no list: 36700 gives
// code 2700, 36000 gives 2200 and 39601 gives 2900.
struct Scheme {
  const char* name;
  int kind;    // category list kind of the sector configuration
  UINT base;   // command of entry 0
};
constexpr Scheme kSchemes[4] = {{"常规", -1, 0}, {"Qel", 2, 36700}, {"证监会", 0, 36000},
                                {"申万", 4, 39601}};

// The columns begin with first id, last id and the base subtracted from the id. The ranges do not
// overlap, so their order is free; a new range must also keep clear of 455 and of the button
// commands 9289 to 9295 and 9426 to 9429.
constexpr GridListCommand kListCmds[] = {
    {9123, 9154, 8723, GridListCmd::Code, false},     // regions 400..431
    {32845, 32883, 32845, GridListCmd::Type, false},  // market categories 0..38
    {9300, 9425, 9250, GridListCmd::ExtMarket, true}, // extended markets 50..175
    {36500, 36699, 36000, GridListCmd::Code, false},  // industries 500..699
    {37601, 37800, 37101, GridListCmd::Code, false},
    {36901, 37300, 36901, GridListCmd::Code, false},  // custom sectors 0..399
    {37301, 37600, 36601, GridListCmd::Code, false},  // concept sectors 700..999
    {37801, 38400, 36801, GridListCmd::Code, false},  // style and index sectors 1000..1599
    {35501, 35900, 33901, GridListCmd::Code, false},  // local composite indices 1600..1999
    {36000, 36499, 33800, GridListCmd::Code, false},  // configured groups 2200..2699
    {36700, 36899, 34000, GridListCmd::Code, false},  // 2700..2899
    {39601, 40000, 36701, GridListCmd::Code, false},  // 2900..3299
    {39401, 39600, 36101, GridListCmd::Code, true},   // extended-market groups 3300..3499
    {30001, 31100, 26501, GridListCmd::Code, true},   // further groups 3500..4599
};

constexpr ModeButton kResearchButtons[] = {
    {"主题投资", 9289, "点击打开主题投资界面", FALSE},
    {"事件驱动", 9290, "点击打开事件驱动界面", FALSE},
    {"一致预期", 9291, "点击打开一致预期界面", FALSE},
};
constexpr ModeButton kRotationButtons[] = {
    {"板块轮动", 9292, "点击打开板块轮动界面", FALSE},
    {"杠杆基金", 9293, "点击打开杠杆基金界面", FALSE},
};
constexpr ModeButton kEconomicButton = {"经济指标", 9294, "点击打开经济指标界面", FALSE};
constexpr ModeButton kOverviewButton = {"数据纵览", 9295, "点击打开数据纵览界面", TRUE};
constexpr ModeButton kUserButtons[] = {
    {"自选管理", 9426, "自定义板块设置", FALSE},
    {"多股同列", 9427, "进入多股同列", FALSE},
    {"定制版面", 9428, "进入定制版面", FALSE},
};
constexpr ModeButton kMessageButton = {"消息中心", 9429, "打开消息中心", FALSE};

// The group index of a tab of a preset row (through the tab's group code), -1 for none.
int GroupOfTab(const Morl_Info& row, int tab) {
  // Codes are compared over the field size, so one that fills its field needs no terminator. If
  // two groups have the same code, the first wins. The caller must pass a tab below tabCount.
  for (int g = 0; g < row.groupCount; ++g)
    if (std::strncmp(row.groups[g].code, row.tabs[tab].groupCode, kMorlCodeSize) == 0) return g;
  return -1;
}

// strnlen stops at the field's end, so a name that fills it completely is still read correctly.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// A command of 0 marks a drop-down: {"港板块", 0, -103} becomes a tab with command 455, menu code
// -103 and dropDown TRUE.
GridBarTab Tab(const char* label, int command, int menuCode) {
  GridBarTab t;
  t.label = label;
  t.command = static_cast<UINT>(command > 0 ? command : 455);
  t.menuCode = menuCode;
  t.dropDown = command > 0 ? FALSE : TRUE;
  return t;
}

}  // namespace

std::vector<GridBarTab> GetMarketModeTabs(int mode) {
  std::vector<GridBarTab> out;
  if (mode < 2 || mode > 13) return out;
  const std::vector<TableEntry>& table = kModeTables[mode - 2];
  size_t shown = table.size();
  // Without the global market flag, mode 4 ends after "上海商品". Mode 6 keeps its two stock option
  // rows, unless the other flag is set, which leaves it whole.
  if (!g_HasGlobalZSMarket) {
    if (mode == 4) shown = 7;
    if (mode == 6 && !g_HasQQMarket) shown = 2;
  }
  // The index table of broker 20 leaves out "沪深主要指数".
  const size_t from = mode == 8 && std::atoi(g_QSID) == 20 ? 1 : 0;
  for (size_t i = from; i < shown && i < table.size(); ++i)
    out.push_back(Tab(table[i].label, table[i].command, table[i].menuCode));
  return out;
}

// The outputs stay untouched when the mode is out of range, so callers must test the result first.
BOOL GetMarketModeList(int mode, int* type, int* code) {
  if (mode < 2 || mode > 13) return FALSE;
  *type = kModeLists[mode - 2].type;
  *code = kModeLists[mode - 2].code;
  return TRUE;
}

// barMode comes back as 2 for a plain command tab and 1 for a drop-down. An unknown arg, such as
// 27, returns FALSE and writes nothing.
BOOL GetSingleListTab(int arg, GridBarTab* tab, int* type, int* code, int* barMode) {
  for (const SingleTab& s : kSingleTabs) {
    if (s.arg != arg) continue;
    *tab = Tab(s.label, s.command, s.menuCode);
    *type = s.type;
    *code = s.code;
    *barMode = s.command > 0 ? 2 : 1;
    // The share-transfer system from the extended host's own market when it has one.
    if (arg == 5 && g_HasSBMarket) *type = 94;
    return TRUE;
  }
  return FALSE;
}

const char* IndustrySchemeName(int scheme) { return kSchemes[scheme >= 0 && scheme < 4 ? scheme : 0].name; }

std::vector<GridBarTab> GetIndustrySchemeTabs(int scheme) {
  std::vector<GridBarTab> out;
  if (scheme < 1 || scheme > 3 || !g_pBlockCfgData) return out;
  const Scheme& s = kSchemes[scheme];
  const int n = g_pBlockCfgData->GetCount(s.kind);
  for (int i = 0; i < n; ++i) {
    // Entries of other levels are skipped, but the command still uses the entry's own index. If
    // entries 0 and 4 of scheme 2 are level 1, their commands are 36000 and 36004, which translate
    // to codes 2200 and 2204.
    if (g_pBlockCfgData->GetEntryLevel(s.kind, i) != 1) continue;
    const char* name = g_pBlockCfgData->GetName(s.kind, i);
    GridBarTab t;
    t.label = name ? name : "";
    t.command = s.base + static_cast<UINT>(i);
    out.push_back(t);
  }
  return out;
}

// Modes are searched upwards and the first hit wins. Type 62 (command 9312) is in modes 8 and 11,
// so mode 8 is reported with index 2, or 1 for broker 20, whose first tab is left out. mode may be
// null and is written only on a hit.
int FindMarketKindTab(int type, int code, int* mode) {
  for (int m = 2; m <= 13; ++m) {
    const std::vector<GridBarTab> tabs = GetMarketModeTabs(m);
    for (size_t i = 0; i < tabs.size(); ++i) {
      int t = 0, c = 0;
      // Drop-downs all carry 455, which stands for no list of its own.
      if (tabs[i].dropDown || !GetListOfCommand(tabs[i].command, &t, &c)) continue;
      // A type other than -1 decides alone; the code is compared only among lists that have no
      // type.
      if (t != type || (t == -1 && c != code)) continue;
      if (mode) *mode = m;
      return static_cast<int>(i);
    }
  }
  return -1;
}

const GridListCommand* FindGridListCommand(UINT id) {
  for (const GridListCommand& r : kListCmds)
    if (id >= r.first && id <= r.last) return &r;
  return nullptr;
}

BOOL GetListOfCommand(UINT id, int* type, int* code) {
  const GridListCommand* r = FindGridListCommand(id);
  if (!r) return FALSE;
  // 9310 - 9250 gives type 60, and 39441 - 36101 gives code 3340. Categories 0 to 38 and extended
  // markets 50 to 175 do not collide, so both can share the type number.
  const int n = static_cast<int>(id) - r->base;
  *type = r->kind == GridListCmd::Code ? -1 : n;
  *code = r->kind == GridListCmd::Code ? n : -1;
  return TRUE;
}

// Equals -((mode + 1) * 1000 + group): mode 2, group 5 gives -3005. Groups must stay below 1000 or
// they would run into the next mode.
int PresetMenuCode(int mode, int group) { return -group - (mode * 125 + 125) * 8; }

BOOL DecodePresetMenuCode(int menuCode, int* mode, int* group) {
  const int n = -menuCode;
  // Anything under 1000 is one of the fixed menu codes, such as -103, or a positive code. The
  // upper bound keeps the decoded mode below kGridPresetModes.
  if (n < 1000 || n >= (kGridPresetModes + 1) * 1000) return FALSE;
  *mode = n / 1000 - 1;
  *group = n % 1000;
  return *group < kMorlMaxGroups;
}

// Groups are matched by name, not by index. If groups 0 and 3 have the same name, asking for
// either returns the tabs of both, in tab order. Tabs whose code fits no group are left out.
std::vector<int> GetPresetTabsOfGroup(int mode, int group) {
  std::vector<int> out;
  if (mode < 0 || mode >= kGridPresetModes) return out;
  const Morl_Info& row = g_GridPresets[mode];
  if (!row.groups || !row.tabs || group < 0 || group >= row.groupCount) return out;
  const std::string name = FieldText(row.groups[group].name, kMorlNameSize);
  for (int t = 0; t < row.tabCount && t < kMorlMaxTabs; ++t) {
    const int g = GroupOfTab(row, t);
    if (g >= 0 && FieldText(row.groups[g].name, kMorlNameSize) == name) out.push_back(t);
  }
  return out;
}

// The first group of a name supplies the item's flag and menu code. A single tab becomes a direct
// item with the mode as command and the tab as value; several tabs become a drop-down, and groups
// without tabs are dropped.
std::vector<ModeBarItem> GetModeBarItems(int mode) {
  std::vector<ModeBarItem> out;
  if (mode >= 0 && mode < kGridPresetModes && g_GridPresets[mode].groups) {
    const Morl_Info& row = g_GridPresets[mode];
    std::vector<std::string> seen;
    for (int g = 0; g < row.groupCount && g < kMorlMaxGroups; ++g) {
      const std::string name = FieldText(row.groups[g].name, kMorlNameSize);
      // Groups of one name share one item (their tabs in its drop-down).
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      seen.push_back(name);
      const std::vector<int> tabs = GetPresetTabsOfGroup(mode, g);
      if (tabs.empty()) continue;
      ModeBarItem item;
      item.label = name;
      item.special = row.groups[g].flag != 0;
      if (tabs.size() == 1) {
        item.command = static_cast<UINT>(mode);
        item.value = tabs[0];
      } else {
        item.message = 273;
        item.command = 455;
        item.value = PresetMenuCode(mode, g);
        item.dropDown = TRUE;
      }
      out.push_back(item);
    }
  }
  // The bar always has at least one item; an invalid mode falls back to command 0.
  if (out.empty()) {
    ModeBarItem plain;
    plain.label = "行情报价";
    plain.command = static_cast<UINT>(mode >= 0 && mode < kGridPresetModes ? mode : 0);
    out.push_back(plain);
  }
  return out;
}

std::vector<ModeSubBarItem> GetModeSubBarItems(int mode, int tab) {
  std::vector<ModeSubBarItem> out;
  if (mode < 0 || mode >= kGridPresetModes || !g_GridPresets[mode].entries) return out;
  const Morl_Info& row = g_GridPresets[mode];
  for (int e = 0; e < row.entryCount && e < kMorlMaxEntries; ++e) {
    if (row.entries[e].group != tab) continue;
    // The last value is the index in the preset row, not the position in the result: if entries 1
    // and 4 match, the items carry 1 and 4.
    out.push_back({FieldText(row.entries[e].name, kMorlNameSize),
                   FieldText(row.entries[e].title, kMorlNameSize), e});
  }
  return out;
}

// Sector rotation opens the research set even for broker 20, while bResearchSwitch alone does so
// only for other brokers. With everything on, that set has seven buttons. Otherwise HasRight104
// chooses between the user buttons and the overview button alone, so the result is never empty.
std::vector<ModeButton> GetModeButtons() {
  const GridBarSwitches& s = g_GridBarSwitches;
  const bool broker20 = std::atoi(g_QSID) == 20;
  std::vector<ModeButton> out;
  if (s.bResearchLinks && !s.bResearchOff1 && !s.bResearchOff2 &&
      (s.bSectorRotation || (s.bResearchSwitch && !broker20))) {
    out.insert(out.end(), std::begin(kResearchButtons), std::end(kResearchButtons));
    if (s.bSectorRotation) out.insert(out.end(), std::begin(kRotationButtons), std::end(kRotationButtons));
    if (s.bEconomicIndicators) out.push_back(kEconomicButton);
    out.push_back(kOverviewButton);
  } else if (!HasRight104()) {
    out.insert(out.end(), std::begin(kUserButtons), std::end(kUserButtons));
    if (s.bMessageCentre) out.push_back(kMessageButton);
  } else {
    out.push_back(kOverviewButton);
  }
  return out;
}
