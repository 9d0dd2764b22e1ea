// The quote grid's row menu: copied from menu 181's first submenu, its sector submenu filled with
// one submenu a sector kind, each with a new column every 25 or 18 items.
#include "grid/engine/gridrowmenu.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/sectorlist.h"
#include "app/settings/smallfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/blockcfg.h"
#include "extlibs/umbrel/umbrel.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/names.h"
#include "datastore/localstkmng.h"
#include "datastore/classify/stockclass.h"
#include "comm/hostconnect.h"
#include "frame/extmarketmenu.h"
#include "formula/selection/selectplandlg.h"
#include "frame/frameutil.h"
#include "grid/engine/gridbars.h"
#include "login/accountkinds.h"
#include "grid/engine/gridpresets.h"
#include "grid/engine/gridtabs.h"
#include "platform/wnd/winapi.h"
#include "toolkit/switchex.h"
#include "trade/handover.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/serverblocks.h"

namespace {

constexpr int kRegionCount = 32;
constexpr int kCategorySlot = 4;      // "品種分類", the fifth item
constexpr int kSectorSlot = 5;        // "板塊分類", the sixth item
constexpr int kCompositeRankSlot = 7; // "綜合排名"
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


// The entries of one kind appended to `sub`, named by their category code, in pinyin order of
// their names when byPinyin (the command ids stay those of their places); their count.
int AppendKindItems(CMenu* sub, const SectorMenuKind& k, BOOL byPinyin) {
  struct Item {
    std::string name, key;
    UINT command;
  };
  std::vector<Item> items;
  for (int i = 0; i < k.count; ++i) {
    char name[64] = {};
    GetCategoryName(name, sizeof name, -1, k.firstCode + i);
    if (!name[0]) continue;
    items.push_back({name, byPinyin ? GetQelPYStr(name, 40) : "", k.firstCommand + (UINT)i});
  }
  if (byPinyin)
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
  for (size_t n = 0; n < items.size(); ++n) {
    const UINT flags = MF_STRING | (n > 0 && n % (size_t)k.perColumn == 0 ? MF_MENUBARBREAK : 0);
    sub->AppendMenu(flags, items[n].command, ToTradStr(items[n].name.c_str()));
  }
  return (int)items.size();
}

enum class Kind { Custom, Industry, Region, Index, Style, Concept, HkSectors, HkIndustries,
                  UsSectors, UsIndustries };

SectorMenuKind KindEntries(Kind kind) {
  const CBlockCfgData* cfg = g_pBlockCfgData;
  switch (kind) {
    case Kind::Custom: return {"自定义板块", g_nBlockNum, 0, 36901, 25};
    case Kind::Industry:
      return {"行业板块", cfg ? cfg->GetCount(g_UseSWHY ? 3 : 1) : 0, 500, 36500, 18};
    case Kind::Region: return {"地区板块", kRegionCount, 400, 9123, 18};
    case Kind::Index: return {"指数板块", GetSectorCount(kZsSectors), 1300, 38101, 18};
    case Kind::Style: return {"风格板块", GetSectorCount(kFgSectors), 1000, 37801, 18};
    case Kind::Concept: return {"概念板块", GetSectorCount(kGnSectors), 700, 37301, 18};
    case Kind::HkSectors: return {"港股板块", std::min(GetHkBlockCount(), 200), 3500, 30001, 25};
    case Kind::HkIndustries:
      return {"港股行业", cfg ? std::min(cfg->GetCount(5), 100) : 0, 3700, 30201, 25};
    case Kind::UsSectors: return {"美股板块", std::min(GetUsBlockCount(), 200), 3800, 30301, 25};
    case Kind::UsIndustries:
      return {"美股行业", cfg ? std::min(cfg->GetCount(6), 100) : 0, 4000, 30501, 25};
  }
  return {"", 0, 0, 0, 1};
}

// The drop-down tabs' menu codes that open one sector kind.
constexpr struct {
  int menuCode;
  Kind kind;
} kTabMenuKinds[] = {{-1, Kind::Concept}, {-3, Kind::Custom},     {-6, Kind::Industry},
                     {-7, Kind::Style},   {-8, Kind::Index},      {16, Kind::Region},
                     {-103, Kind::HkSectors}, {-104, Kind::HkIndustries}};

// One item of a fixed kind table; id 0 is a separator.
struct FixedItem {
  UINT id;
  const char* text;
};
const FixedItem kFundKinds[] = {{39432, "ETF基金"}, {39433, "LOF基金"}, {39431, "分级基金"},
                                {39434, "上证基金通"}, {39430, "封闭式基金"}, {0, nullptr},
                                {39446, "货币类ETF"}, {39451, "T+0货币基金"}, {39447, "跨境交易基金"}};
const FixedItem kBondKinds[] = {{39419, "国债"}, {39420, "贴债"}, {39421, "地方债"}, {39422, "企业债"},
                                {39423, "公司债"}, {39448, "公司债(合格投资者)"}, {39424, "可转换债券"},
                                {39425, "可分离可转债"}, {39426, "私募债"}, {39427, "资产证券化"},
                                {39428, "回购"}};
const FixedItem kTransferKinds[] = {{39441, "协议转让"}, {39442, "做市转让"}, {39443, "竞价转让"},
                                    {39444, "其他转让"}, {39439, "两网及A股退市"}, {39440, "B股退市"},
                                    {0, nullptr}, {39445, "新增及首日转让"}, {0, nullptr},
                                    {39449, "股转指数"}};

template <size_t N>
void AppendFixed(CMenu* menu, const FixedItem (&items)[N]) {
  for (const FixedItem& i : items) {
    if (i.id == 0) menu->AppendMenu(MF_SEPARATOR);
    else menu->AppendMenu(MF_STRING, i.id, ToTradStr(i.text));
  }
}

// The custom sectors (36901 + their own position), sorted on a copy by the pinyin initials of
// their names (8 letters) when so set; a new column before every multiple of the column size.
int AppendCustomSectors(CMenu* menu, int perColumn) {
  struct Item {
    std::string name, key;
    int position;
  };
  std::vector<Item> items;
  for (int i = 0; i < g_nBlockNum && i < kMaxBlockNum; ++i) {
    const BlockCfgEntry& e = g_BlockCfg[i];
    if (g_DZVersion && IsDotCommand(e.Stem)) continue;
    std::string name(e.Name, strnlen(e.Name, sizeof e.Name));
    if (IsKnownUnitName(name.c_str())) name += " *";
    items.push_back({name, UserSettings.BlockMenuSort ? GetQelPYStr(e.Name, 8) : "", i});
  }
  if (UserSettings.BlockMenuSort)
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      return std::lexicographical_compare(a.key.begin(), a.key.end(), b.key.begin(), b.key.end(),
                                          [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
    });
  for (size_t n = 0; n < items.size(); ++n) {
    const UINT flags = MF_STRING | (n > 0 && n % (size_t)perColumn == 0 ? MF_MENUBARBREAK : 0);
    menu->AppendMenu(flags, 36901 + (UINT)items[n].position, ToTradStr(items[n].name.c_str()));
  }
  return (int)items.size();
}

// The local composite indices (35501 + position), a new column before every multiple of 25.
int AppendCompositeIndices(CMenu* menu) {
  const int n = g_pLocalStkMng ? g_pLocalStkMng->GetIndexCount() : 0;
  if (n <= 0) return 0;
  std::vector<LocalIndexInfo> list(static_cast<size_t>(n));
  const int got = g_pLocalStkMng->GetIndexList(list.data());
  for (int i = 0; i < got && i < n; ++i) {
    const std::string name(list[i].Name, strnlen(list[i].Name, sizeof list[i].Name));
    menu->AppendMenu(MF_STRING | (i > 0 && i % 25 == 0 ? MF_MENUBARBREAK : 0), 35501 + (UINT)i,
                     ToTradStr(name.c_str()));
  }
  return got;
}

// The securities-regulator industries of a nonzero level (36000 + entry number), a new column
// before every 25th shown item.
int AppendCsrcIndustries(CMenu* menu) {
  const CBlockCfgData* cfg = g_pBlockCfgData;
  const int n = cfg ? cfg->GetCount(0) : 0;
  int shown = 0;
  for (int i = 0; i < n; ++i) {
    if (cfg->GetEntryLevel(0, i) == 0) continue;
    const char* name = cfg->GetName(0, i);
    menu->AppendMenu(MF_STRING | (shown > 0 && shown % 25 == 0 ? MF_MENUBARBREAK : 0), 36000 + (UINT)i,
                     ToTradStr(name ? name : ""));
    ++shown;
  }
  return shown;
}

// The automatic selection's drop-downs. The strategy edition: -111 each pool sector that exists
// (9008 + its pool position, the commands the main window runs), then "一键选股"; -112 to -114 the
// sectors of one pool (36901 + custom index). Otherwise -111 alone: the run commands and every
// plan's sector. The count of items.
int AppendStrategies(CMenu* menu, int kind) {
  auto sectorCode = [](const std::string& name) {
    const int index = GetCustomBlockIndex(name.c_str());
    return index >= 2 ? index - 2 : -1;
  };
  if (g_TolvaneXG) {
    static const char* const kPools[3] = {"Velmak策略", "机会池", "风险池"};
    for (int k = 0; k < kStrategyPoolCount; ++k) {
      const StrategyPoolEntry& e = kStrategyPool[k];
      const int code = sectorCode(e.sector);
      if (code < 0) continue;
      if (kind == -111)
        menu->AppendMenu(MF_STRING, 9008 + static_cast<UINT>(k), ToTradStr(e.sector));
      else if (std::strcmp(e.group, kPools[-112 - kind]) == 0)
        menu->AppendMenu(MF_STRING, 36901 + static_cast<UINT>(code), ToTradStr(e.sector));
    }
    if (kind == -111) {
      if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
      menu->AppendMenu(MF_STRING, 9005, ToTradStr("一键选股"));
    }
  } else if (kind == -111) {
    if (UserSettings.AutoXGCalcAll) menu->AppendMenu(MF_STRING, 9005, ToTradStr("一键选股"));
    menu->AppendMenu(MF_STRING, 9004, ToTradStr("自动选股设置..."));
    menu->AppendMenu(MF_SEPARATOR);
    for (const FastXgPlan& p : g_FastXgPlans) {
      const std::string name = ReadSelectPlan(p).sector;
      const int code = sectorCode(name);
      if (code >= 0) menu->AppendMenu(MF_STRING, 36901 + static_cast<UINT>(code), ToTradStr(name.c_str()));
    }
  }
  return (int)menu->GetMenuItemCount();
}

}  // namespace

int CustomMenuColumnSize(int tabTopScreenY) {
  if (tabTopScreenY > 800) return 35;
  if (tabTopScreenY > 680) return 30;
  return 25;
}

void FillGridSectorMenu(CMenu* sectors) {
  if (!sectors) return;
  while (sectors->GetMenuItemCount() > 0) sectors->DeleteMenu(0, MF_BYPOSITION);
  // A kind's submenu, added only when it gets an item.
  auto add = [sectors](Kind kind) {
    const SectorMenuKind k = KindEntries(kind);
    CMenu sub;
    sub.CreatePopupMenu();
    const BOOL byPinyin = UserSettings.BlockMenuSort && (kind == Kind::Custom || kind == Kind::Index ||
                                                         kind == Kind::Style || kind == Kind::Concept);
    if (AppendKindItems(&sub, k, byPinyin) == 0) {
      sub.DestroyMenu();
      return;
    }
    sectors->AppendMenu(MF_POPUP | MF_STRING, (UINT_PTR)sub.Detach(), ToTradStr(k.title));
  };
  for (Kind k : {Kind::Custom, Kind::Industry, Kind::Region, Kind::Index, Kind::Style,
                 Kind::Concept})
    add(k);
  // The local composites and the regulator's industries of a nonzero level, when there are some.
  for (int (*fill)(CMenu*) : {&AppendCompositeIndices, &AppendCsrcIndustries}) {
    CMenu sub;
    sub.CreatePopupMenu();
    if (fill(&sub) == 0) {
      sub.DestroyMenu();
      continue;
    }
    sectors->AppendMenu(MF_POPUP | MF_STRING, (UINT_PTR)sub.Detach(),
                        ToTradStr(fill == &AppendCompositeIndices ? "组合板块" : "证监会行业板块"));
  }
  // The global categories: the server's groups (150 up), 39551 + n.
  const int globals = g_bGlobalCategories ? GetServerGroupCount() : 0;
  if (globals > 0) sectors->AppendMenu(MF_SEPARATOR);
  for (int n = 0; n < globals; ++n)
    sectors->AppendMenu(MF_STRING, 39551 + static_cast<UINT>(n), ToTradStr(GetExtGroupName(150 + n)));
  if (g_HasHKMarket) {
    sectors->AppendMenu(MF_SEPARATOR);
    add(Kind::HkSectors);
    add(Kind::HkIndustries);
  }
  if (g_HasUSMarket) {
    sectors->AppendMenu(MF_SEPARATOR);
    add(Kind::UsSectors);
    add(Kind::UsIndustries);
  }
}

BOOL BuildTabDropMenu(CMenu* menu, int menuCode, int tabTopScreenY) {
  if (!menu) return FALSE;
  switch (menuCode) {
    case -3:
      menu->CreatePopupMenu();
      if (AppendCustomSectors(menu, CustomMenuColumnSize(tabTopScreenY)) == 0)
        menu->AppendMenu(MF_STRING, 9061, ToTradStr("自定义板块设置"));
      return TRUE;
    case -2: case -5: case -107: case -108: case -110: case -111: case -112: case -113: case -114: {
      menu->CreatePopupMenu();
      int n = 0;
      if (menuCode == -2) n = AppendCompositeIndices(menu);
      else if (menuCode == -5) n = AppendCsrcIndustries(menu);
      else if (menuCode == -107) AppendFixed(menu, kFundKinds), n = 1;
      else if (menuCode == -108) AppendFixed(menu, kBondKinds), n = 1;
      else if (menuCode == -110) AppendFixed(menu, kTransferKinds), n = 1;
      else n = AppendStrategies(menu, menuCode);
      if (n > 0) return TRUE;
      menu->DestroyMenu();
      return FALSE;
    }
    default: break;
  }
  if (menuCode == kMenuCodeScheme) {
    menu->CreatePopupMenu();
    for (int s = 0; s < 4; ++s)
      menu->AppendMenu(MF_STRING, 9170 + s, ToTradStr(IndustrySchemeName(s)));
    return TRUE;
  }
  if (menuCode == kMenuCodeCategory) {
    // The categories of the tab catalogue: its list tabs, its drop-downs as submenus.
    std::vector<GridTabItem> catalogue;
    AddDefaultGridTabs(&catalogue, TRUE);
    menu->CreatePopupMenu();
    for (const GridTabItem& t : catalogue) {
      const std::string name(t.name, strnlen(t.name, sizeof t.name));
      if (IsGridTabUnavailable(t)) continue;
      if (t.commandId != kCmdDropTab) {
        menu->AppendMenu(MF_STRING, static_cast<UINT_PTR>(t.commandId), ToTradStr(name.c_str()));
        continue;
      }
      CMenu sub;
      if (t.menuCode != kMenuCodeCategory && BuildTabDropMenu(&sub, t.menuCode))
        menu->AppendMenu(MF_POPUP | MF_STRING, (UINT_PTR)sub.Detach(), ToTradStr(name.c_str()));
    }
    return TRUE;
  }
  int mode = 0, group = 0;
  if (DecodePresetMenuCode(menuCode, &mode, &group)) {
    const std::vector<int> tabs = GetPresetTabsOfGroup(mode, group);
    if (tabs.empty()) return FALSE;
    menu->CreatePopupMenu();
    for (int t : tabs) {
      const MorlTab& tab = g_GridPresets[mode].tabs[t];
      const std::string name(tab.name, strnlen(tab.name, sizeof tab.name));
      menu->AppendMenu(MF_STRING, kCmdPresetFirst + static_cast<UINT>(mode * 100 + t),
                       ToTradStr(name.c_str()));
    }
    return TRUE;
  }
  if (menuCode == -4) {
    menu->CreatePopupMenu();
    FillGridSectorMenu(menu);
    if (menu->GetMenuItemCount() > 0) return TRUE;
    menu->DestroyMenu();
    return FALSE;
  }
  // The extended-market groups' sub-lists (-10 - n) and the shared pop-ups of the products, bonds
  // and US sectors.
  int (*fill)(CMenu*) = nullptr;
  switch (menuCode) {
    case -100: fill = &FillFuturesProductMenu; break;
    case -101: fill = &FillBondTypeMenu; break;
    case -102: fill = &FillBondMarketMenu; break;
    case -105: fill = [](CMenu* m) { return FillMgBlockMenu(m, FALSE); }; break;
    case -106: fill = [](CMenu* m) { return FillMgBlockMenu(m, TRUE); }; break;
    default: break;
  }
  if (fill || (menuCode <= -10 && menuCode >= -99)) {
    menu->CreatePopupMenu();
    const int n = fill ? fill(menu) : AppendExtGroupMenuItems(menu, -menuCode - 10);
    if (n > 0) return TRUE;
    menu->DestroyMenu();
    return FALSE;
  }
  for (const auto& t : kTabMenuKinds) {
    if (t.menuCode != menuCode) continue;
    menu->CreatePopupMenu();
    const BOOL byPinyin = UserSettings.BlockMenuSort && (t.kind == Kind::Custom || t.kind == Kind::Index ||
                                                         t.kind == Kind::Style || t.kind == Kind::Concept);
    if (AppendKindItems(menu, KindEntries(t.kind), byPinyin) > 0) return TRUE;
    menu->DestroyMenu();
    return FALSE;
  }
  return FALSE;
}

void ShowBlockMenu(CSwitchEx* bar, CWnd* mainWnd, int left, int top, int right, int bottom,
                   UINT message, UINT menuId, int menuCode, int placement) {
  (void)right;
  (void)message;
  (void)menuId;
  if (!bar) return;
  POINT tabTop{left, top};
  ::ClientToScreen(bar->GetSafeHwnd(), &tabTop);
  CMenu menu;
  if (!BuildTabDropMenu(&menu, menuCode, tabTop.y)) return;
  // Below the tab, or above it when the bar lies in the lower half of its window.
  POINT p{left, placement == 0 ? top : bottom};
  ::ClientToScreen(bar->GetSafeHwnd(), &p);
  const UINT align = placement == 0 ? TPM_BOTTOMALIGN : TPM_TOPALIGN;
  menu.TrackPopupMenu(TPM_LEFTALIGN | align, p.x, p.y, mainWnd ? mainWnd : bar);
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
    // The configured extended markets: their lists in the category submenu, in two columns; their
    // composite rankings while the extended host is logged in.
    if (g_HasDS) {
      if (CMenu* categories = menu->GetSubMenu(kCategorySlot)) {
        while (categories->GetMenuItemCount() > 0 &&
               categories->GetMenuItemID(0) == 0 && !categories->GetSubMenu(0))
          categories->DeleteMenu(0, MF_BYPOSITION);
        AppendExtMarketMenuItems(categories, FALSE);
        const int total = static_cast<int>(categories->GetMenuItemCount());
        if (total > 1) SetMenuItemBreak(total / 2, categories->GetSafeHmenu());
      }
      if (g_bHostOnline[kExtHost])
        if (CMenu* ranking = menu->GetSubMenu(kCompositeRankSlot)) AppendExtMarketMenuItems(ranking, TRUE);
    }
  }
  return TRUE;
}

void AddGridRowTradeItems(CMenu* menu, const StockInfo* s) {
  if (!menu || !s) return;
  // Inserted at the top one by one: the last inserted stands first.
  auto top = [menu](UINT id, const char* text) {
    if (id == 0)
      menu->InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR, UINT_PTR{0}, static_cast<LPCSTR>(nullptr));
    else
      menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, UINT_PTR{id}, ToTradStr(text));
  };
  const int market = s->nMarket;
  // The flash order (4835) of a security some trading module takes so, in place of the quick trade.
  if (const int flash = FlashOrderItemOf(market, IsCtpTradable(s))) {
    top(4835, flash == 1 ? "闪电下单\t28" : "闪电下单");
    return;
  }
  if (!CanQuickTrade(s)) return;
  top(0, nullptr);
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
