// The configured extended markets as menu items: the market classes of every GUI market group,
// for the market menus, the quote grid's category submenu and the composite-ranking submenus.
#pragma once

#include "platform/win/wintypes.h"

class CMenu;

// Appends the markets of every group (a positive market number other than 70): with quickCode
// "name\t<m + 800>" with command 3050 + m (the composite ranking of the market), else
// "name\t.<m + 600>" with command 9300 + m (its list), each followed by the market's extra items.
// The number of items appended.
int AppendExtMarketMenuItems(CMenu* menu, BOOL quickCode);
