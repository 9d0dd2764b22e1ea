// The quote grid's row menu: menu 181's first submenu, with its sector submenu filled from the
// custom and system sectors, or without the category submenus while the tab bar groups.
#pragma once

#include "datastore/stockrecs.h"
#include "platform/ctl/menu.h"

constexpr UINT kGridRowMenu = 181;

// The sector submenu's kinds in order: custom (36901 + i), industries of the current flavour
// (36500 + i), regions (9123 + i), index (38101 + i), style (37801 + i), concept (37301 + i).
void FillGridSectorMenu(CMenu* sectors);
// The trade items of the security at the menu's top: the quick-trade pair (buy above sell) over
// a separator, when the security may be traded quickly.
void AddGridRowTradeItems(CMenu* menu, const StockInfo* s);
// Makes `menu` the row menu (a fresh popup built from the resource); false when the resource is
// missing.
BOOL BuildGridRowMenu(CMenu* menu, BOOL tabBarGrouped);
