// The extended-market class items of the menus (see extmarketmenu.h).
#include "frame/extmarketmenu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/embui.h"
#include "app/reportstate.h"
#include "app/rightsrecord.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/sync/dstables.h"
#include "platform/ctl/menu.h"

namespace {

constexpr UINT kCmdRankBase = 3050, kCmdListBase = 9300;
constexpr int kFixedItems = 2;       // the extended host's connect and disconnect
constexpr int kOneColumnMax = 35;

// The market's own items after it (outside the quick-code form).
int AppendExtras(CMenu* menu, int market) {
  int n = 0;
  auto item = [&](UINT id, const char* text) {
    menu->AppendMenu(MF_STRING, id, ToTradStr(text));
    ++n;
  };
  // Waits for the shared sector pop-ups (Hong Kong warrants of market 32, the Hong Kong and US
  // sectors and industries, the futures kinds of market 30, the bond types and markets of 99) and
  // the market-group extras of the custom dot blocks: their items are left out.
  if ((market == 49 && !g_HKVersion) || (market == 22 && g_HKVersion)) {
    item(32864, "AH对照");
    if (g_pBlockCfgData && g_pBlockCfgData->GetAdrCount() > 0) item(32879, "ADR对照");
  }
  if (market == 30 && g_QHVersion) {
    menu->AppendMenu(MF_SEPARATOR);
    ++n;
  }
  if (market == 8 && g_HasQQMarket) {
    item(9270, "期权Ｔ型报价");
    item(9271, "期权标的品种");
  }
  return n;
}

}  // namespace

int g_nExtMarketGroupSep = 0;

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
      char text[64];
      if (quickCode)
        std::snprintf(text, sizeof text, "%s\t%d", name.c_str(), m + 800);
      else
        std::snprintf(text, sizeof text, "%s\t.%d", name.c_str(), m + 600);
      menu->AppendMenu(MF_STRING, (quickCode ? kCmdRankBase : kCmdListBase) + static_cast<UINT>(m),
                       ToTradStr(text));
      ++n;
      if (!quickCode) n += AppendExtras(menu, m);
    }
  }
  return n;
}

int FillExtMarketMenu(CMenu* menu) {
  if (!menu) return 0;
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
