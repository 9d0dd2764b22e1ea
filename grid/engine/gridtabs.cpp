// The grid-tab list: the built-in tables, reading and writing gridtab.dat, the feature and
// extended-market tabs added at load, and the labels cut on whole characters.
#include "grid/engine/gridtabs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/smallfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/gbfile.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/stockclass.h"
#include "frame/frameutil.h"
#include "grid/engine/gridpresets.h"
#include "login/userrights.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/serverblocks.h"
#include "sectors/blocks/systemsectors.h"
#include "platform/sys/cstring.h"

std::vector<GridTabItem> g_GridTabs;

namespace {

constexpr int kCmdExtGroupFirst = 39401;   // the list of extended-market group 0

// One built-in tab: a plain tab (command, select key) or a drop-down tab (455, menu code).
struct TabDef {
  const char* name;
  int commandId;
  int menuCode;
  int selectKey;
};
#define PLAIN(n, cmd, key) {n, cmd, 0, key}
#define DROP(n, menu) {n, kCmdDropTab, menu, -1}

constexpr TabDef kDefaultTabs[] = {
    PLAIN("Ａ股", 32851, 6),       PLAIN("中小", 32857, 12),     PLAIN("创业", 32859, 14),
    PLAIN("Ｂ股", 32852, 7),       DROP("基金", -107),           DROP("债券", -108),
    DROP("股转", -110),            PLAIN("板块指数", 32863, 18), PLAIN("港美联动", 32878, 33),
    PLAIN("券商组合", 32873, 28),  PLAIN("定制品种", 32865, 20), PLAIN("自选", 32860, 15),
    DROP("板块", -4),              DROP("自定", -3),
};
constexpr TabDef kHkTabs[] = {
    PLAIN("港股联动", 32881, 36), PLAIN("AH对照", 32864, 19), PLAIN("Ａ股", 32851, 6),
    PLAIN("自选", 32860, 15),     DROP("自定", -3),           PLAIN("定制品种", 32865, 20),
};
constexpr TabDef kFuturesTabs[] = {
    PLAIN("Ａ股", 32851, 6), DROP("Ａ股板块", -4), PLAIN("自选", 32860, 15), DROP("自定", -3),
    PLAIN("定制品种", 32865, 20),
};
constexpr TabDef kBulkTabs[] = {PLAIN("自选", 32860, 15)};
constexpr TabDef kCatalogue[] = {
    PLAIN("Ａ股", 32851, 6),        PLAIN("沪Ａ", 32845, 0),       PLAIN("深Ａ", 32847, 2),
    PLAIN("深主", 39437, 3336),     PLAIN("中小", 32857, 12),      PLAIN("创业", 32859, 14),
    PLAIN("Ｂ股", 32852, 7),        PLAIN("权证", 32858, 13),      DROP("基金", -107),
    DROP("债券", -108),             DROP("股转", -110),            PLAIN("退市整理", 32862, 17),
    PLAIN("板块指数", 32863, 18),   PLAIN("港美联动", 32878, 33),  PLAIN("券商组合", 32873, 28),
    PLAIN("定制品种", 32865, 20),   PLAIN("AH对照", 32864, 19),    PLAIN("自选", 32860, 15),
    DROP("地区", 16),               DROP("行业", -6),              DROP("证监会行业", -5),
    DROP("概念", -1),               DROP("风格", -7),              DROP("指数", -8),
    DROP("组合", -2),               DROP("板块", -4),              DROP("自定", -3),
};
#undef PLAIN
#undef DROP

GridTabItem MakeTab(int kind, const char* name, int commandId, int menuCode, int selectKey) {
  GridTabItem t{};
  t.kind = static_cast<uint8_t>(kind);
  SetGridTabName(&t, name);
  t.message = 273;
  t.commandId = commandId;
  t.menuCode = menuCode;
  t.hasMenu = commandId == kCmdDropTab ? 1 : 0;
  t.selectKey = selectKey;
  return t;
}

template <size_t N>
void Append(std::vector<GridTabItem>* list, const TabDef (&defs)[N]) {
  for (const TabDef& d : defs) list->push_back(MakeTab(0, d.name, d.commandId, d.menuCode, d.selectKey));
}

std::string GridTabPath() { return std::string(g_UserDir) + "gridtab.dat"; }

bool ExtTabsWanted(BOOL full) { return full && g_HasDS && UserSettings.DSInTabSet; }

void AddExtMarketTabs() {
  int r = 0;
  if (g_HKVersion) {
    for (auto [name, menu] : {std::pair{"港板块", -103}, std::pair{"港行业", -104}}) {
      GridTabItem t = MakeTab(1, name, kCmdDropTab, menu, 0);
      t.marketKind = 1;
      g_GridTabs.push_back(t);
    }
    r = 2;
  } else if (g_QHVersion) {
    GridTabItem t = MakeTab(1, "期货品种", kCmdDropTab, -100, r++);
    t.marketKind = 2;
    g_GridTabs.push_back(t);
  }
  // Waits for the extended-market group table with its sub-lists and the Hong Kong and futures
  // menu tables: the fixed groups shown in the menus get plain tabs, in group order. Each opens
  // its group's list (39401 + n, the group code 3300 + n): 9300 + n would name extended market
  // n, which is not the group.
  for (int n = 0; n <= 50; ++n) {
    const char* name = GetExtGroupName(n);
    if (!name || !name[0] || !IsExtGroupInMenu(n)) continue;
    g_GridTabs.push_back(MakeTab(1, name, kCmdExtGroupFirst + n, 0, r++));
  }
}

// A concept, style or index sector tab bound again to the sector of its label while any sector
// of its kind exists; a label no sector has gives the range's base minus one.
void RebindServerSectorTab(GridTabItem* t) {
  static const struct {
    int first, last, kind;
  } kRanges[] = {{37301, 37599, kGnSectors}, {37801, 38099, kFgSectors}, {38101, 38399, kZsSectors}};
  for (const auto& r : kRanges) {
    if (t->commandId < r.first || t->commandId > r.last) continue;
    if (GetSectorCount(r.kind) <= 0) return;
    const int index = r.kind == kGnSectors ? FindGnBlock(t->name)
                      : r.kind == kFgSectors ? FindFgBlock(t->name)
                                             : FindZsBlock(t->name);
    t->commandId = r.first + index;
    return;
  }
}

void AddFeatureTabs() {
  if (HasRight107() && UserSettings.HQShowZJLX)
    g_GridTabs.push_back(MakeTab(2, "即时决策", 32868, 0, 23));
  // The automatic selection's result lists: the strategy edition's four drop-downs, else one.
  if (!g_FastXgPlans.empty()) {
    if (g_TolvaneXG) {
      const struct { const char* name; int menuCode; } kStrategyTabs[] = {
          {"Velmak策略", -111}, {"Velmak策略池", -112}, {"机会池", -113}, {"风险池", -114}};
      for (const auto& t : kStrategyTabs) g_GridTabs.push_back(MakeTab(0, t.name, kCmdDropTab, t.menuCode, -1));
    } else {
      g_GridTabs.push_back(MakeTab(0, "自动选股", kCmdDropTab, -111, -1));
    }
  }
  if (g_UserRight.bSignalFeature) g_GridTabs.push_back(MakeTab(2, "决策信号", 32877, 0, 32));
  if (g_bEditionFundFlow && HasL2Quote()) g_GridTabs.push_back(MakeTab(2, "资金选股", 32869, 0, 24));
}

}  // namespace

void SetGridTabName(GridTabItem* tab, const char* name) {
  std::memset(tab->name, 0, sizeof tab->name);
  if (!name) return;
  size_t n = 0;
  const size_t len = std::strlen(name);
  while (n < len) {
    const size_t step = QelIsLeadByte(static_cast<unsigned char>(name[n])) && n + 1 < len ? 2 : 1;
    if (n + step > 12) break;
    n += step;
  }
  std::memcpy(tab->name, name, n);
}

int AddDefaultGridTabs(std::vector<GridTabItem>* list, BOOL catalogue) {
  if (catalogue) Append(list, kCatalogue);
  else if (g_HKVersion) Append(list, kHkTabs);
  else if (g_QHVersion) Append(list, kFuturesTabs);
  else if (g_DZVersion) Append(list, kBulkTabs);
  else Append(list, kDefaultTabs);
  return static_cast<int>(list->size());
}

void LoadGridTab(BOOL full) {
  g_GridTabs.clear();
  const bool extFirst = g_DSTabFirst && ExtTabsWanted(full);
  if (extFirst) AddExtMarketTabs();
  if (full) AddFeatureTabs();
  bool loaded = false;
  if (FILE* f = GbFileOpen(GridTabPath().c_str(), "rb")) {
    const long len = GbFileLength(f);
    if (len >= 1 && len % kGridTabRecordSize == 0) {
      loaded = true;
      unsigned char rec[kGridTabRecordSize];
      while (std::fread(rec, 1, sizeof rec, f) == sizeof rec) {
        GridTabItem t;
        std::memcpy(&t, rec, sizeof t);
        t.name[12] = 0;
        if (full) RebindServerSectorTab(&t);
        g_GridTabs.push_back(t);
      }
    }
    std::fclose(f);
  }
  if (!loaded) AddDefaultGridTabs(&g_GridTabs, FALSE);
  if (!extFirst && ExtTabsWanted(full)) AddExtMarketTabs();
}

BOOL SaveGridTab() {
  std::string bytes;
  for (const GridTabItem& t : g_GridTabs) {
    if (t.kind != 0) continue;
    bytes.append(reinterpret_cast<const char*>(&t), sizeof t);
  }
  return GbFileReplace(GridTabPath().c_str(), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

void RefreshGridTabBlocks() {
  LoadGridTab(FALSE);
  // Each custom-sector tab bound again by its label (no case), 37300 when the sector is gone.
  for (GridTabItem& t : g_GridTabs)
    if (t.commandId >= 36901 && t.commandId <= 37300) {
      const int k = FindCustomBlock(t.name);
      t.commandId = k >= 0 ? 36901 + k : 37300;
    }
  SaveGridTab();
  LoadGridTab(TRUE);
}

void RenameGridTabBlock(int index, const char* name) {
  for (GridTabItem& t : g_GridTabs)
    if (t.commandId == 36901 + index) SetGridTabName(&t, name);
}

BOOL IsGridTabUnavailable(const GridTabItem& tab) {
  return IsMenuCmdHidden(tab.commandId, tab.menuCode) ? TRUE : FALSE;
}
