// The grid tab list and gridtab.dat: the built-in tables as data, the file read whole records at
// a time, and the save of the user's tabs.
#include "grid/gridtabs.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/util/gbfile.h"

std::vector<GridTabItem> g_GridTabs;

namespace {

struct TabDef {
  const char* name;
  int commandId;
  int menuCode;    // drop-down tabs
  int selectKey;
};
#define PLAIN(n, id, key) {n, id, 0, key}
#define DROP(n, code) {n, kGridTabDropDown, code, -1}

const TabDef kDefault[] = {
    PLAIN("Ａ股", 32851, 6),     PLAIN("中小", 32857, 12),     PLAIN("创业", 32859, 14),
    PLAIN("Ｂ股", 32852, 7),     DROP("基金", -107),            DROP("债券", -108),
    DROP("股转", -110),          PLAIN("板块指数", 32863, 18), PLAIN("港美联动", 32878, 33),
    PLAIN("券商组合", 32873, 28), PLAIN("定制品种", 32865, 20), PLAIN("自选", 32860, 15),
    DROP("板块", -4),            DROP("自定", -3)};
const TabDef kHKDefault[] = {PLAIN("港股联动", 32881, 36), PLAIN("AH对照", 32864, 19),
                             PLAIN("Ａ股", 32851, 6),      PLAIN("自选", 32860, 15),
                             DROP("自定", -3),             PLAIN("定制品种", 32865, 20)};
const TabDef kQHDefault[] = {PLAIN("Ａ股", 32851, 6), DROP("Ａ股板块", -4), PLAIN("自选", 32860, 15),
                             DROP("自定", -3), PLAIN("定制品种", 32865, 20)};
const TabDef kDZDefault[] = {PLAIN("自选", 32860, 15)};
const TabDef kCatalogue[] = {
    PLAIN("Ａ股", 32851, 6),      PLAIN("沪Ａ", 32845, 0),       PLAIN("深Ａ", 32847, 2),
    PLAIN("深主", 39437, 3336),   PLAIN("中小", 32857, 12),      PLAIN("创业", 32859, 14),
    PLAIN("Ｂ股", 32852, 7),      PLAIN("权证", 32858, 13),      DROP("基金", -107),
    DROP("债券", -108),           DROP("股转", -110),            PLAIN("退市整理", 32862, 17),
    PLAIN("板块指数", 32863, 18), PLAIN("港美联动", 32878, 33),  PLAIN("券商组合", 32873, 28),
    PLAIN("定制品种", 32865, 20), PLAIN("AH对照", 32864, 19),    PLAIN("自选", 32860, 15),
    DROP("地区", 16),             DROP("行业", -6),              DROP("证监会行业", -5),
    DROP("概念", -1),             DROP("风格", -7),              DROP("指数", -8),
    DROP("组合", -2),             DROP("板块", -4),              DROP("自定", -3)};
#undef PLAIN
#undef DROP

template <size_t N>
void Append(std::vector<GridTabItem>& list, const TabDef (&defs)[N]) {
  for (const TabDef& d : defs) {
    GridTabItem t{};
    std::snprintf(t.name, sizeof t.name, "%s", d.name);
    t.message = 273;
    t.commandId = d.commandId;
    t.menuCode = d.menuCode;
    t.hasMenu = d.commandId == kGridTabDropDown ? 1 : 0;
    t.selectKey = d.selectKey;
    list.push_back(t);
  }
}

void TabFile(char* out, size_t size) { std::snprintf(out, size, "%sgridtab.dat", g_UserDir); }

}  // namespace

int AppendBuiltinGridTabs(std::vector<GridTabItem>& list, BOOL bCatalogue) {
  if (bCatalogue) Append(list, kCatalogue);
  else if (g_HKVersion) Append(list, kHKDefault);
  else if (g_QHVersion) Append(list, kQHDefault);
  else if (g_DZVersion) Append(list, kDZDefault);
  else Append(list, kDefault);
  return static_cast<int>(list.size());
}

void LoadGridTab(BOOL bFull) {
  g_GridTabs.clear();
  // Waits for the feature tabs (decision, strategy, signal and fund-flow selection tabs), the
  // re-binding of sector tabs by name and the extended-market tabs, added with bFull.
  (void)bFull;
  char path[MAX_PATH + 16];
  TabFile(path, sizeof path);
  bool loaded = false;
  if (FILE* f = GbFileOpen(path, "rb")) {
    const long len = GbFileLength(f);
    if (len > 0 && len % static_cast<long>(sizeof(GridTabItem)) == 0) {
      GridTabItem t;
      while (std::fread(&t, sizeof t, 1, f) == 1) g_GridTabs.push_back(t);
      loaded = true;
    }
    std::fclose(f);
  }
  if (!loaded) AppendBuiltinGridTabs(g_GridTabs, FALSE);
}

void SaveGridTab() {
  char path[MAX_PATH + 16];
  TabFile(path, sizeof path);
  FILE* f = GbFileOpen(path, "wb");
  if (!f) return;
  for (const GridTabItem& t : g_GridTabs)
    if (t.kind == 0) std::fwrite(&t, sizeof t, 1, f);
  std::fclose(f);
}

bool SameGridTab(const GridTabItem& a, const GridTabItem& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
