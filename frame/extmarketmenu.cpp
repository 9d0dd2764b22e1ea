// The extended-market class items of the menus (see extmarketmenu.h).
#include "frame/extmarketmenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/embui.h"
#include "app/qsedition.h"
#include "app/reportstate.h"
#include "app/rightsrecord.h"
#include "app/settings/sectorlist.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/categorylist.h"
#include "datastore/sync/dstables.h"
#include "platform/ctl/menu.h"
#include "platform/wnd/winapi.h"

namespace {

// Turns the market groups of g_GuiMarkets into menu items with computed command ids. The builders
// walk the slots of a group, skip the unused ones and pass each market to AppendMarketItem and
// then AppendExtras, which hangs filled pop-ups behind it through AppendFilledPopup. An id is a
// base plus a market number or table index, so bases and index limits have to be changed together.
// The counts returned include separators, and a pop-up counts as one item. Separately,
// NotifyBrokerClient broadcasts the window state to a companion program.
constexpr UINT kCmdRankBase = 3050, kCmdListBase = 9300;
constexpr int kFixedItems = 2;       // the extended host's connect and disconnect
constexpr int kOneColumnMax = 35;

// Breaks a column before every item whose count is a positive multiple of 18.
UINT Break18(int shown) { return shown > 0 && shown % 18 == 0 ? MF_MENUBARBREAK : 0; }

// The id follows the index i, the column break the number shown. With names at 0 and 2 only and
// firstId 30001, the items get 30001 and 30003 and the result is 2, so an id still leads back to
// its table entry.
int FillNamed(CMenu* sub, int count, UINT firstId, const char* (*name)(int)) {
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    const char* n = name(i);
    if (!n || !n[0]) continue;
    sub->AppendMenu(MF_STRING | Break18(shown), firstId + static_cast<UINT>(i), ToTradStr(n));
    ++shown;
  }
  return shown;
}

// The market's own items after it (outside the quick-code form).
int AppendExtras(CMenu* menu, int market) {
  int n = 0;
  auto item = [&](UINT id, const char* text) {
    menu->AppendMenu(MF_STRING, id, ToTradStr(text));
    ++n;
  };
  // The Hong Kong extras hang behind one market per edition, so configuring both 49 and 22 does
  // not list them twice.
  if ((market == 49 && !g_HKVersion) || (market == 22 && g_HKVersion)) {
    n += AppendFilledPopup(menu, "港股板块", [](CMenu* m) { return FillHkBlockMenu(m, FALSE); });
    n += AppendFilledPopup(menu, "港股行业", [](CMenu* m) { return FillHkBlockMenu(m, TRUE); });
    item(32864, "AH对照");
    if (g_pBlockCfgData && g_pBlockCfgData->GetAdrCount() > 0) item(32879, "ADR对照");
  }
  if (market == 74) {
    n += AppendFilledPopup(menu, "美股板块", [](CMenu* m) { return FillMgBlockMenu(m, FALSE); });
    n += AppendFilledPopup(menu, "美股行业", [](CMenu* m) { return FillMgBlockMenu(m, TRUE); });
  }
  if (market == 30) {
    n += AppendFilledPopup(menu, "期货品种", &FillFuturesProductMenu);
    if (g_QHVersion) {
      menu->AppendMenu(MF_SEPARATOR);
      ++n;
    }
  }
  if (market == 99) {
    n += AppendFilledPopup(menu, "债券类型", &FillBondTypeMenu);
    n += AppendFilledPopup(menu, "债券市场", &FillBondMarketMenu);
  }
  if (g_bExtMarketGroupExtras && market == (g_bExtMarketGroupExtrasAlt ? 53 : 51)) {
    // Custom sector names are shown as the sector list stores them.
    for (int k = 0; k < g_nBlockNum; ++k) {
      const char* name = g_BlockCfg[k].Name;
      // Skipped entries leave gaps in the ids: a dot sector at k = 3 gets 36904 whatever precedes
      // it.
      if (name[0] != '.' || std::strcmp(name, ".OTHER") == 0) continue;
      menu->AppendMenu(MF_STRING, 36901 + static_cast<UINT>(k), name);
      ++n;
    }
  }
  if (market == 8 && g_HasQQMarket) {
    item(9270, "期权Ｔ型报价");
    item(9271, "期权标的品种");
  }
  return n;
}

// One market slot: the Hong Kong warrants' pop-up for 32 with the right, else its list item.
int AppendMarketItem(CMenu* menu, const GuiMarketGroup& group, int k, int m) {
  if (m == 32 && g_UserRight.bHKRight) return AppendFilledPopup(menu, "香港权证分类", &FillHkWarrantMenu);
  // A name may fill its array without a terminator, so the length is bounded by the array size. An
  // empty slot name falls back to the market's own name.
  std::string name(group.DispName[k], strnlen(group.DispName[k], sizeof group.DispName[k]));
  if (name.empty()) {
    const char* own = GetExtMarketName(m);
    name = own ? own : "";
  }
  char text[64];
  // Market 49 shows ".649" after the tab and sends command 9349.
  std::snprintf(text, sizeof text, "%s\t.%d", name.c_str(), m + 600);
  menu->AppendMenu(MF_STRING, kCmdListBase + static_cast<UINT>(m), ToTradStr(text));
  return 1;
}

}  // namespace

int g_nExtMarketGroupSep = 0;
int g_bExtMarketGroupExtras = 0;
int g_bExtMarketGroupExtrasAlt = 0;

// Market 70 is kept here although the menus leave it out. The table is built afresh on each call,
// so it follows changes in g_GuiMarkets.
std::vector<std::pair<int, std::string>> MarketCategories() {
  std::vector<std::pair<int, std::string>> out;
  for (int g = 0; g < g_nGuiMarketNum && g < kMaxGuiMarkets; ++g) {
    const GuiMarketGroup& group = g_GuiMarkets[g];
    for (int k = 0; k < kMaxGuiMarkets; ++k)
      if (group.Market[k] > 0)
        out.emplace_back(group.Market[k], std::string(group.DispName[k], strnlen(group.DispName[k], sizeof group.DispName[k])));
  }
  return out;
}

// An empty result can also mean that the first matching slot has no name: there is no fallback to
// GetExtMarketName here, and later slots with the same number are not tried.
std::string GetMarketCategoryName(int number) {
  for (const auto& [n, name] : MarketCategories())
    if (n == number) return name;
  return {};
}

int AppendExtMarketMenuItems(CMenu* menu, BOOL quickCode) {
  if (!menu) return 0;
  int n = 0;
  const bool special = IsExtEdition();
  if (special) {
    menu->AppendMenu(MF_SEPARATOR);
    ++n;
  }
  for (int g = 0; g < g_nGuiMarketNum && g < kMaxGuiMarkets; ++g) {
    const GuiMarketGroup& group = g_GuiMarkets[g];
    bool first = true;
    for (int k = 0; k < kMaxGuiMarkets; ++k) {
      const int m = group.Market[k];
      // Unused slots are skipped rather than ending the loop, so a group may have gaps.
      if (m <= 0 || m == 70) continue;
      // A group that lists no market shows nothing, not even its separator.
      if (first && !special && g_nExtMarketGroupSep >= 1) {
        menu->AppendMenu(MF_SEPARATOR);
        ++n;
      }
      first = false;
      std::string name(group.DispName[k], strnlen(group.DispName[k], sizeof group.DispName[k]));
      if (name.empty()) {
        const char* own = GetExtMarketName(m);
        name = own ? own : "";
      }
      if (!quickCode) {
        n += AppendMarketItem(menu, group, k, m);
        n += AppendExtras(menu, m);
        continue;
      }
      char text[64];
      // Market 49 gives 849 after the tab and command 3099; no extras follow in this form.
      std::snprintf(text, sizeof text, "%s\t%d", name.c_str(), m + 800);
      menu->AppendMenu(MF_STRING, kCmdRankBase + static_cast<UINT>(m), ToTradStr(text));
      ++n;
    }
  }
  return n;
}

int FillExtMarketMenu(CMenu* menu) {
  if (!menu) return 0;
  // Removing the old items first lets repeated calls rebuild the menu instead of growing it.
  // DeleteMenu also destroys the pop-ups attached last time.
  while (static_cast<int>(menu->GetMenuItemCount()) > kFixedItems)
    menu->DeleteMenu(menu->GetMenuItemCount() - 1, MF_BYPOSITION);
  if (!g_nExtMarketGroupSep) menu->AppendMenu(MF_SEPARATOR);
  AppendExtMarketMenuItems(menu, FALSE);
  if (g_HasHKMarket && g_UserRight.bHKRight) {
    if (g_nGuiMarketNum > 1) menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, 34392, ToTradStr("港股券商和席位追踪"));
    if (g_HKVersion) menu->AppendMenu(MF_STRING, 34401, ToTradStr("港股权证分析"));
  }
  const int count = static_cast<int>(menu->GetMenuItemCount());
  if (count > kOneColumnMax) {
    // The current type is read first and the break flag added to it, because setting MIIM_FTYPE
    // replaces the whole type and a separator in the middle would lose its kind. With 40 items the
    // break falls at position 20.
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    const UINT middle = static_cast<UINT>(count / 2);
    if (menu->GetMenuItemInfo(middle, &info, TRUE)) {
      info.fType |= MFT_MENUBARBREAK;
      menu->SetMenuItemInfo(middle, &info, TRUE);
    }
  }
  return count;
}

int AppendFilledPopup(CMenu* menu, const char* title, int (*fill)(CMenu*)) {
  CMenu sub;
  sub.CreatePopupMenu();
  if (fill(&sub) == 0) {
    sub.DestroyMenu();
    return 0;
  }
  // Detach hands the handle to the parent menu; without it the destructor of the local CMenu would
  // destroy the pop-up on return.
  menu->AppendMenu(MF_POPUP | MF_STRING, (UINT_PTR)sub.Detach(), ToTradStr(title));
  return 1;
}

int FillHkBlockMenu(CMenu* sub, BOOL industry) {
  if (industry) {
    // Without block data the count is 0, so the lambda that dereferences the pointer is not
    // called. The caps keep the id ranges apart: 200 sectors end at 30200 and 100 industries at
    // 30300, just below the first id of FillMgBlockMenu.
    const int n = g_pBlockCfgData ? std::min(g_pBlockCfgData->GetCount(5), 100) : 0;
    return FillNamed(sub, n, 30201, [](int i) { return g_pBlockCfgData->GetName(5, i); });
  }
  return FillNamed(sub, std::min(GetHkBlockCount(), 200), 30001, &GetHkBlockName);
}

int FillMgBlockMenu(CMenu* sub, BOOL industry) {
  if (industry) {
    const int n = g_pBlockCfgData ? std::min(g_pBlockCfgData->GetCount(6), 100) : 0;
    return FillNamed(sub, n, 30501, [](int i) { return g_pBlockCfgData->GetName(6, i); });
  }
  return FillNamed(sub, std::min(GetUsBlockCount(), 200), 30301, &GetUsBlockName);
}

int FillHkWarrantMenu(CMenu* sub) {
  const struct { UINT id; const char* text; } kItems[] = {
      {39411, "认购"}, {39412, "认沽"}, {39413, "牛证"}, {39414, "熊证"}, {32880, "特别权证"}};
  for (const auto& i : kItems) sub->AppendMenu(MF_STRING, i.id, ToTradStr(i.text));
  // Any non-zero result makes AppendFilledPopup keep the pop-up.
  return 1;
}

int FillFuturesProductMenu(CMenu* sub) {
  int shown = 0;
  for (int e = 0; e < GetFuturesProductCount(); ++e) {
    const FuturesProduct* p = GetFuturesProduct(e);
    if (!p || (p->nMarket != 28 && p->nMarket != 29 && p->nMarket != 30 && p->nMarket != 47)) continue;
    char text[80];
    std::snprintf(text, sizeof text, "%.*s\t%.*s", static_cast<int>(strnlen(p->Name, sizeof p->Name)),
                  p->Name, static_cast<int>(strnlen(p->Code, sizeof p->Code)), p->Code);
    // The id carries the index in the product table: entry 5 gets 30606 even when it is the first
    // one shown.
    sub->AppendMenu(MF_STRING | Break18(shown), 30601 + static_cast<UINT>(e), ToTradStr(text));
    ++shown;
  }
  return shown;
}

int FillBondTypeMenu(CMenu* sub) { return FillNamed(sub, 16, 30901, &BondTypeName); }
int FillBondMarketMenu(CMenu* sub) { return FillNamed(sub, 6, 31001, &BondMarketName); }

int AppendExtGroupMenuItems(CMenu* menu, int group) {
  // The group has to lie within both the configured count and the fixed table size, as in the
  // loops over all groups.
  if (!menu || group < 0 || group >= g_nGuiMarketNum || group >= kMaxGuiMarkets) return 0;
  const GuiMarketGroup& g = g_GuiMarkets[group];
  int n = 0;
  for (int k = 0; k < kMaxGuiMarkets; ++k) {
    const int m = g.Market[k];
    if (m <= 0 || m == 70) continue;
    n += AppendMarketItem(menu, g, k, m);
    n += AppendExtras(menu, m);
  }
  return n;
}

BOOL NotifyBrokerClient(int state, int broker) {
  if (broker != 2) return FALSE;
  static UINT s_uMsg = 0;   // registered once
  // RegisterWindowMessage gives the same id to each process that registers the same string, so the
  // other program can recognise the message. It returns 0 on failure, and the next call then tries
  // again.
  if (!s_uMsg) s_uMsg = ::RegisterWindowMessage("ZORVEXCLIENT");
  return s_uMsg && ::PostMessage(HWND_BROADCAST, s_uMsg, static_cast<WPARAM>(state), 0);
}

BOOL NotifyBrokerClient(int state) { return NotifyBrokerClient(state, GetQsEditionNumber()); }
