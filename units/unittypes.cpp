// The unit type, sub-style and insert-unit tables as data, and their builders and look-ups.
#include "units/unittypes.h"

#include <cstdio>

#include "app/embui.h"

// Turns the unit and style names of the layout files into numbers and back, and menu commands into
// creation codes, from constant tables plus the market groups known at run time. The two build
// functions copy the tables into the global maps, and the look-ups read just those maps, so a
// look-up made before its build finds nothing. Both builds take the group count from one clamped
// helper, which keeps group k at style 835 + k in the name map and in the insert map alike. When
// the group list changes, both builds have to run again.
std::map<std::string, int> UnitTypeMap;
std::map<std::string, int> UnitStyleMap;
std::map<int, int> InsertUnitMap;

namespace {

struct Named {
  const char* name;
  int code;
};

const Named kUnitTypes[] = {
    {"ZST_UNIT", 0},          {"FXT_UNIT", 1},          {"HQ_UNIT", 2},
    {"TICK_UNIT", 3},         {"FJB_UNIT", 4},          {"FSB_UNIT", 5},
    {"CDP_UNIT", 6},          {"HQGRID_UNIT", 8},       {"CB_UNIT", 9},
    {"HISK_UNIT", 10},        {"BIGVOL_UNIT", 11},      {"KLIST_UNIT", 12},
    {"ZHSORT_UNIT", 13},      {"RADAR_UNIT", 15},       {"LOWHQ_UNIT", 16},
    {"WEB_UNIT", 17},         {"TICKSTAT_UNIT", 18},    {"TICKZST_UNIT", 19},
    {"SEAT_UNIT", 20},        {"GLHQ_UNIT", 22},        {"F10_UNIT", 24},
    {"RMREPORT_UNIT", 25},    {"INFO_UNIT", 28},        {"ORDER_UNIT", 29},
    {"HQ10_UNIT", 30},        {"TICK2_UNIT", 31},       {"QUEUE_UNIT", 32},
    {"MINIHQ_UNIT", 33},      {"MINIHQ2_UNIT", 34},     {"QQMULWT_UNIT", 36},
    {"QQDIYCL_UNIT", 37},     {"QQYPGRAPH_UNIT", 38},   {"TGREPORT_YP_UNIT", 39},
    {"TGREPORT_UNIT", 40},    {"TGREPORT_BD_UNIT", 41}, {"TGRECT_UNIT", 42},
    {"QQTLWT_UNIT", 43},      {"QQCLGRP_UNIT", 44},     {"HKQZFX_UNIT", 45},
    {"WTFB_UNIT", 46},        {"ZLGJT_UNIT", 47},       {"ZLFXB_UNIT", 48},
    {"PY_UNIT", 49},          {"GPPAGE_UNIT", 52},      {"HYPAGE_UNIT", 53},
    {"URLPAGE_UNIT", 54},     {"MINIZST_UNIT", 55},     {"BROADINFO_UNIT", 56},
    {"ROLLINFO_UNIT", 57},    {"GLWEB_UNIT", 58},       {"CTP_UNIT", 59},
    {"BIGDATA_UNIT", 61},     {"CALCJK_UNIT", 62},      {"QQCLFXT_UNIT", 63},
    {"JELK_UNIT", 70},
};
// With the 40 EXTERN names that BuildUnitTypeMaps adds, this makes 95 types. A row added to the
// table needs the count here raised too.
static_assert(sizeof kUnitTypes / sizeof kUnitTypes[0] == 55, "55 fixed unit names");

const Named kUnitStyles[] = {
    {"ZST_BIG", 0},          {"ZST_SHDP", 53},        {"ZST_SZDP", 54},
    {"ZST_HS300", 55},       {"ZST_ZXB", 56},         {"ZST_CYB", 57},
    {"ZST_HSI", 58},         {"ZST_IFL8", 59},        {"ZST_ZXG0", 60},
    {"ZST_ZXG1", 61},        {"ZST_ZXG2", 62},        {"ZST_MULGP", 63},
    {"FXT_BIG", 100},        {"FXT_SHDP", 102},       {"FXT_SZDP", 103},
    {"FXT_HS300", 104},      {"FXT_ZXB", 105},        {"FXT_CYB", 106},
    {"FXT_HSI", 107},        {"FXT_IFL8", 108},       {"FXT_ZXG0", 109},
    {"FXT_ZXG1", 110},       {"FXT_ZXG2", 111},       {"FXT_MULGP", 121},
    {"TICK_BIG", 300},       {"TICK_SMALL", 301},     {"FJB_BIG", 400},
    {"FJB_SMALL", 401},      {"FSB_BIG", 500},        {"FSB_SMALL", 501},
    {"HQGRID_ALL", 800},     {"HQGRID_AG", 801},      {"HQGRID_BG", 802},
    {"HQGRID_QZ", 803},      {"HQGRID_JJ", 804},      {"HQGRID_SB", 805},
    {"HQGRID_SPEC", 806},    {"HQGRID_ZX", 807},      {"HQGRID_DY", 808},
    {"HQGRID_HY", 809},      {"HQGRID_GN", 810},      {"HQGRID_FG", 811},
    {"HQGRID_ZS", 812},      {"HQGRID_ZH", 813},      {"HQGRID_ZD", 814},
    {"HQGRID_ZJHHY", 815},   {"HQGRID_CCG", 816},     {"HQGRID_SHAG", 817},
    {"HQGRID_SZAG", 818},    {"HQGRID_ZXB", 819},     {"HQGRID_CYB", 820},
    {"HQGRID_SPEC2", 821},   {"HQGRID_SPEC_HK", 822}, {"HQGRID_SPEC_MG", 823},
    {"HQGRID_SPEC_ZM", 824}, {"HQGRID_SPEC_MAINZS", 825}, {"HQGRID_AJH", 826},
    {"HQGRID_RELATE", 827},  {"HQGRID_QQUNDER", 828}, {"HQGRID_SYSBK", 829},
    {"HQGRID_XGFX", 830},    {"HQGRID_FXJS", 831},    {"HQGRID_TSZL", 832},
    {"HQGRID_SPEC_HSQH", 833},
    {"CTP_KCWT", 591},       {"CTP_DRCJ", 592},       {"CTP_CCYK", 593},
    {"CTP_CCXLZ", 594},      {"CTP_CCXLZ_XQJ", 595},  {"CTP_CCXLZ_DQR", 596},
    {"CTP_CCXLZ_BDJ", 597},  {"CTP_MANAGER", 598},    {"CTP_SFJY_CJCX", 600},
    {"CTP_SFJY_WTCX", 601},
    {"JELK_WTJM", 701},      {"JELK_CX", 702},        {"JELK_ZJ", 703},
    {"JELK_WTCX", 704},      {"JELK_CXMX", 705},      {"JELK_FEATURE", 706},
    {"QQDIYCL_FZCL", 370},   {"QQDIYCL_WDCL", 371},   {"QQDIYCL_CLSX", 372},
    {"QQTLWT_BD", 430},      {"QQTLWT_PJTL", 431},    {"QQTLWT_CZTL", 432},
    {"QQTLWT_XXTL", 433},    {"QQTLWT_WDTL", 434},
};
static_assert(sizeof kUnitStyles / sizeof kUnitStyles[0] == 88, "88 fixed styles before the pages");

// The twelve fixed market pages, codes 963 to 974.
const char* const kMarketPages[12] = {"港股行情", "基金理财", "期货现货", "香港权证",
                                      "期权市场", "美股行情", "指数行情", "宏观外汇",
                                      "OTC行情",  "全球行情", "债券行情", "股转系统"};
constexpr int kExtGroupBase = 835;
// Group styles run from 835 to at most 835 + 125 = 960, below the first market page at 963. The
// same cap ends the group commands at 33460 + 125 = 33585, right before the run that starts at
// 33586, so raising it makes the command ranges overlap.
constexpr int kMaxExtGroups = 126;
constexpr int kFirstMarketPage = 963;

// Insert-unit commands: a run of consecutive commands mapped to listed creation codes.
struct InsertRun {
  int firstCommand;
  // The list merely refers to its array of codes. That array lives as long as the static table it
  // is written in; a run built in a local scope and copied out would be left without its codes.
  std::initializer_list<int> codes;
};
// A run of consecutive commands mapped to consecutive codes.
struct InsertSpan {
  int firstCommand, lastCommand, firstCode, step;
};

// Command 33325 is two past 33323 and so gives 8965: type 8, style 965. The last span steps by
// 1000 and thus walks through types 100 to 139, all with style 0.
const InsertSpan kInsertSpans[] = {
    {33365, 33371, 8800, 1},   {33372, 33376, 8821, 1},   {33379, 33386, 8808, 1},
    {33389, 33392, 8817, 1},   {33867, 33869, 8830, 1},   {33323, 33334, 8963, 1},
    {33405, 33414, 53, 1},     {33416, 33425, 1102, 1},   {33351, 33355, 43430, 1},
    {33841, 33848, 59591, 1},  {33811, 33816, 70701, 1},  {33591, 33630, 100000, 1000},
};
// Within a run the command rises by one per code: 33426 gives 2000, 33427 gives 3300, 33428 gives
// 3301. A code inserted in the middle shifts the commands of those after it.
const InsertRun kInsertRuns[] = {
    {33377, {8833}},  {33378, {8807}},  {33387, {8829}},  {33388, {8816}},
    {33393, {8826}},  {33394, {8827}},  {33396, {8828}},  {33404, {0}},
    {33361, {63}},    {33415, {1100}},  {33360, {1121}},
    {33426, {2000, 3300, 3301, 4400, 4401, 6000, 5500, 5501}},
    {33436, {30000, 32000, 31301, 29301, 29300, 18000, 46000, 16000, 33000, 34000}},
    {33395, {13000}},
    {33446, {9000, 11000, 15000, 17000, 20000, 19000, 24000, 25000}},
    {33454, {47000, 48000, 22000}},  {33458, {49000}},  {33459, {28000}},
    {33586, {56000, 57000, 52000, 54000, 53000}},  {33362, {58000}},  {33363, {45000}},
    {33397, {40000, 41000, 39000, 36000}},  {33402, {38000}},  {33403, {55000}},
    {33356, {37370, 37371, 37372, 44000}},  {33870, {63000}},
    {33849, {59600, 59601}},  {33801, {62000}},  {33802, {61000}},
};
constexpr int kInsertExtGroupCommand = 33460;

// Clamped to 0..126: a negative count gives 0 and a count of 200 gives 126.
int ExtGroupCount() {
  return g_nGuiMarketNum < kMaxExtGroups ? (g_nGuiMarketNum > 0 ? g_nGuiMarketNum : 0)
                                         : kMaxExtGroups;
}

std::string ReverseLookup(const std::map<std::string, int>& m, int code) {
  std::string found;
  for (const auto& [name, value] : m)
    if (value == code) found = name;
  return found;
}

}  // namespace

void BuildUnitTypeMaps() {
  // Emptied first, so that names of groups which have left the market list do not linger.
  UnitTypeMap.clear();
  UnitStyleMap.clear();
  for (const Named& n : kUnitTypes) UnitTypeMap[n.name] = n.code;
  // Code 100 becomes EXTERN1_UNIT and 139 becomes EXTERN40_UNIT.
  for (int i = 100; i <= 139; ++i) {
    char name[41];
    std::snprintf(name, sizeof name, "EXTERN%d_UNIT", i - 99);
    UnitTypeMap[name] = i;
  }
  for (const Named& n : kUnitStyles) UnitStyleMap[n.name] = n.code;
  for (int k = 0; k < ExtGroupCount(); ++k) {
    char name[100];
    // The precision ends the read at the size of the Name field, so a name that fills it without a
    // closing zero is not read past its end.
    std::snprintf(name, sizeof name, "HQGRID_%.*s", int(sizeof g_GuiMarkets[k].Name),
                  g_GuiMarkets[k].Name);
    UnitStyleMap[name] = kExtGroupBase + k;
  }
  for (int i = 0; i < 12; ++i) {
    char name[100];
    std::snprintf(name, sizeof name, "HQGRID_%s", kMarketPages[i]);
    // Page 8, for instance, gets 971. The pages are entered last, and an assignment replaces an
    // equal key, so a page keeps its code even if a group has the same name.
    UnitStyleMap[name] = kFirstMarketPage + i;
  }
}

int LookupUnitType(const char* name) {
  auto it = name ? UnitTypeMap.find(name) : UnitTypeMap.end();
  return it == UnitTypeMap.end() ? -1 : it->second;
}

int LookupUnitStyle(const char* name, int type) {
  auto it = name ? UnitStyleMap.find(name) : UnitStyleMap.end();
  // A known name wins whatever the type: ZST_BIG with type 8 still gives 0.
  if (it != UnitStyleMap.end()) return it->second;
  // An unknown name with type 8 gives 799, one below the first grid style; with type 0 it gives
  // -1.
  return type >= 1 ? type * 100 - 1 : -1;
}

std::string UnitTypeName(int code) { return ReverseLookup(UnitTypeMap, code); }
std::string UnitStyleName(int code) { return ReverseLookup(UnitStyleMap, code); }

void BuildInsertUnitMap() {
  InsertUnitMap.clear();
  for (const InsertSpan& s : kInsertSpans)
    for (int c = s.firstCommand; c <= s.lastCommand; ++c)
      InsertUnitMap[c] = s.firstCode + (c - s.firstCommand) * s.step;
  for (const InsertRun& r : kInsertRuns) {
    int c = r.firstCommand;
    for (int code : r.codes) InsertUnitMap[c++] = code;
  }
  // Group 0 is command 33460 with creation code 8835, which is type 8 and style 835.
  for (int k = 0; k < ExtGroupCount(); ++k)
    InsertUnitMap[kInsertExtGroupCommand + k] = 8000 + kExtGroupBase + k;
}

int LookupInsertUnit(int command) {
  auto it = InsertUnitMap.find(command);
  // A miss is -1 and not 0, since 0 is a real creation code, that of command 33404.
  return it == InsertUnitMap.end() ? -1 : it->second;
}
