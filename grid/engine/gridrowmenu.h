// The quote grid's row menu (menu 181's first submenu, its sector submenu filled from the custom,
// system, Hong Kong and US sectors) and the sector menus of the drop-down grid tabs.
#pragma once

#include "platform/ctl/menu.h"
#include "records/stockrecs.h"

class CSwitchEx;
class CWnd;

constexpr UINT kGridRowMenu = 181;

// The sector submenu's kinds in order: custom (36901 + i), industries of the current flavour
// (36500 + i), regions (9123 + i), index (38101 + i), style (37801 + i), concept (37301 + i);
// with HasHKMarket the Hong Kong sectors (30001 + i) and industries (30201 + i), with HasUSMarket
// the US ones (30301 + i, 30501 + i).
void FillGridSectorMenu(CMenu* sectors);
// The trade items of the security at the menu's top: the quick-trade pair (buy above sell) over
// a separator, when the security may be traded quickly.
void AddGridRowTradeItems(CMenu* menu, const StockInfo* s);
// The custom-sector menu's items a column: 25, 30 for a tab below screen row 680, 35 below 800.
int CustomMenuColumnSize(int tabTopScreenY);
// The menu of a drop-down grid tab by its menu code (the sector kinds: -1 concept, -2 composite
// indices, -3 custom (columns by the tab's screen row; the settings item 9061 alone when there
// is none), -4 all, -5 regulator industries, -6 industries, -7 style, -8 index, 16 regions,
// -103/-104 Hong Kong sectors and industries, -107 funds, -108 bonds, -110 share transfer, -111
// automatic selection), the industry schemes (17), the categories of the tab catalogue (3) and a
// preset group's tabs (PresetMenuCode); FALSE, and no menu, for other codes or a kind without
// entries.
BOOL BuildTabDropMenu(CMenu* menu, int menuCode, int tabTopScreenY = 0);
// The tab bars' drop-down hook: the menu of the tab's code at the tab, its commands going to the
// main window.
void ShowBlockMenu(CSwitchEx* bar, CWnd* mainWnd, int left, int top, int right, int bottom,
                   UINT message, UINT menuId, int menuCode, int placement);
// Makes `menu` the row menu (a fresh popup built from the resource); false when the resource is
// missing.
BOOL BuildGridRowMenu(CMenu* menu, BOOL tabBarGrouped);
