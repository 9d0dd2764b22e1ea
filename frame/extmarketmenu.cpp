// The extended-market class items of the menus (see extmarketmenu.h).
#include "frame/extmarketmenu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/embui.h"
#include "app/reportstate.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/sync/dstables.h"
#include "platform/ctl/menu.h"

namespace {

constexpr UINT kCmdRankBase = 3050, kCmdListBase = 9300;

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

int AppendExtMarketMenuItems(CMenu* menu, BOOL quickCode) {
  if (!menu) return 0;
  int n = 0;
  const bool special = IsExtEdition();
  if (special) {
    menu->AppendMenu(MF_SEPARATOR);
    ++n;
  }
  // Waits for the group-separator setting of the extended markets (none read yet: no separators
  // between the groups).
  for (int g = 0; g < g_nGuiMarketNum && g < kMaxGuiMarkets; ++g) {
    const GuiMarketGroup& group = g_GuiMarkets[g];
    for (int k = 0; k < kMaxGuiMarkets; ++k) {
      const int m = group.Market[k];
      if (m <= 0 || m == 70) continue;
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
