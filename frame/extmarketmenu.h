// The configured extended markets as menu items and the extended-markets menu: the market classes of every GUI market group,
// for the market menus, the quote grid's category submenu and the composite-ranking submenus.
#pragma once

#include "platform/win/wintypes.h"

class CMenu;

// Appends the markets of every group (a positive market number other than 70): with quickCode
// "name\t<m + 800>" with command 3050 + m (the composite ranking of the market), else
// "name\t.<m + 600>" with command 9300 + m (its list), each followed by the market's extra items.
// The number of items appended.
int AppendExtMarketMenuItems(CMenu* menu, BOOL quickCode);

// 1 or more: a separator before each group's first market (none in the special editions), and no
// separator of its own before the classes of the extended-markets menu.
extern int g_nExtMarketGroupSep;

// Rebuilds the extended-markets menu: its first two items kept, a separator unless the groups
// have their own, the class items, the Hong Kong broker-seat tracking (34392) and, in the Hong
// Kong edition, the warrant analysis (34401) when the market and the right are there; more than
// 35 items take a second column from the middle item. The menu's item count.
int FillExtMarketMenu(CMenu* menu);
