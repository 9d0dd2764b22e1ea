// The quote grid's row menu: copied from menu 181's first submenu, its sector submenu filled with
// one submenu a sector kind, each with a new column every 25 or 18 items.
#include "grid/engine/gridrowmenu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/features/embui.h"
#include "app/settings/sectorlist.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/stockclass.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/serverblocks.h"

namespace {

constexpr int kRegionCount = 32;
constexpr int kSectorSlot = 5;        // "板塊分類", the sixth item
constexpr int kCategoryItems = 5;     // the category, sector and ranking submenus and a separator

struct SectorMenuKind {
  const char* title;  // GB
  int count;
  int firstCode;      // the category code of entry 0
  UINT firstCommand;
  int perColumn;
};

// Copies the items of `from` into `to`, submenus as fresh popups.
void CopyMenu(CMenu* from, CMenu* to) {
  const int n = (int)from->GetMenuItemCount();
  for (int i = 0; i < n; ++i) {
    CString text;
    from->GetMenuString((UINT)i, text, MF_BYPOSITION);
    if (CMenu* sub = from->GetSubMenu(i)) {
      CMenu copy;
      copy.CreatePopupMenu();
      CopyMenu(sub, &copy);
      to->AppendMenu(MF_POPUP | MF_STRING, (UINT_PTR)copy.Detach(), text);
      continue;
    }
    const UINT id = from->GetMenuItemID(i);
    if (id == 0)
      to->AppendMenu(MF_SEPARATOR);
    else
      to->AppendMenu(MF_STRING, id, text);
  }
}

}  // namespace

void FillGridSectorMenu(CMenu* sectors) {
  if (!sectors) return;
  while (sectors->GetMenuItemCount() > 0) sectors->DeleteMenu(0, MF_BYPOSITION);
  const CBlockCfgData* cfg = g_pBlockCfgData;
  const int industryKind = g_UseSWHY ? 3 : 1;
  // A kind's submenu, added only when it gets an item.
  auto add = [sectors](const SectorMenuKind& k) {
    CMenu sub;
    sub.CreatePopupMenu();
    int items = 0;
    for (int i = 0; i < k.count; ++i) {
      char name[64] = {};
      GetCategoryName(name, sizeof name, -1, k.firstCode + i);
      if (!name[0]) continue;
      const UINT flags = MF_STRING | (items > 0 && items % k.perColumn == 0 ? MF_MENUBARBREAK : 0);
      sub.AppendMenu(flags, k.firstCommand + (UINT)i, ToTradStr(name));
      ++items;
    }
    if (items == 0) {
      sub.DestroyMenu();
      return;
    }
    sectors->AppendMenu(MF_POPUP | MF_STRING, (UINT_PTR)sub.Detach(), ToTradStr(k.title));
  };
  // Waits for the combination sectors, the securities-regulator industries and the global
  // categories, and for the pinyin order of BlockMenuSort.
  const SectorMenuKind kinds[] = {
      {"自定义板块", g_nBlockNum, 0, 36901, 25},
      {"行业板块", cfg ? cfg->GetCount(industryKind) : 0, 500, 36500, 18},
      {"地区板块", kRegionCount, 400, 9123, 18},
      {"指数板块", GetSectorCount(kZsSectors), 1300, 38101, 18},
      {"风格板块", GetSectorCount(kFgSectors), 1000, 37801, 18},
      {"概念板块", GetSectorCount(kGnSectors), 700, 37301, 18},
  };
  for (const SectorMenuKind& k : kinds) add(k);
  // The Hong Kong and US sectors (3500, 3800 up) and industries (3700, 4000 up).
  if (g_HasHKMarket) {
    sectors->AppendMenu(MF_SEPARATOR);
    add({"港股板块", std::min(GetHkBlockCount(), 200), 3500, 30001, 25});
    add({"港股行业", cfg ? std::min(cfg->GetCount(5), 100) : 0, 3700, 30201, 25});
  }
  if (g_HasUSMarket) {
    sectors->AppendMenu(MF_SEPARATOR);
    add({"美股板块", std::min(GetUsBlockCount(), 200), 3800, 30301, 25});
    add({"美股行业", cfg ? std::min(cfg->GetCount(6), 100) : 0, 4000, 30501, 25});
  }
}

BOOL BuildGridRowMenu(CMenu* menu, BOOL tabBarGrouped) {
  CMenu res;
  if (!menu || !res.LoadMenu(kGridRowMenu)) return FALSE;
  CMenu* first = res.GetSubMenu(0);
  if (!first) return FALSE;
  menu->CreatePopupMenu();
  CopyMenu(first, menu);
  if (tabBarGrouped) {
    const std::string wanted = ToTradStr("品种分类");
    for (int i = 0; i < (int)menu->GetMenuItemCount(); ++i) {
      CString text;
      menu->GetMenuString((UINT)i, text, MF_BYPOSITION);
      if (wanted != (LPCSTR)text) continue;
      for (int k = 0; k < kCategoryItems; ++k) menu->DeleteMenu((UINT)i, MF_BYPOSITION);
      break;
    }
  } else {
    FillGridSectorMenu(menu->GetSubMenu(kSectorSlot));
  }
  return TRUE;
}

void AddGridRowTradeItems(CMenu* menu, const StockInfo* s) {
  if (!menu || !s) return;
  // Waits for the flash-order switches: "闪电下单\t28" (4835) for the futures markets and
  // markets 4-9, 24 and 26, "闪电下单" for market 63, in place of the quick-trade items.
  if (!CanQuickTrade(s)) return;
  // Inserted at the top one by one: the last inserted stands first.
  auto top = [menu](UINT id, const char* text) {
    if (id == 0)
      menu->InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR, UINT_PTR{0}, static_cast<LPCSTR>(nullptr));
    else
      menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, UINT_PTR{id}, ToTradStr(text));
  };
  top(0, nullptr);
  const int market = s->nMarket;
  if (Is888Code(s)) {
    top(5310, "一键式组合卖出\t223");
    top(5280, "一键式组合买入\t221");
  } else if ((market >= 33 && market <= 36) || (market >= 56 && market <= 59)) {
    const bool wealth = market == 35 || market == 36;
    top(5310, wealth ? "退出理财\t223" : "赎回该基金\t223");
    top(5280, wealth ? "参与理财\t221" : "申购该基金\t221");
  } else if (market == 51) {
    if (g_DZVerType == 1) top(5070, "进入该邮币吧");
    top(5111, "快速卖出");
    top(5091, "快速买入");
  } else {
    top(5111, "闪电卖出\t23");
    top(5091, "闪电买入\t21");
  }
}
