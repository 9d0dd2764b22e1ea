// The configured extended markets as menu items and the extended-markets menu: the market classes of every GUI market group,
// for the market menus, the quote grid's category submenu and the composite-ranking submenus.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/win/wintypes.h"

class CMenu;

// The market-category table: every slot of the market groups that holds a number, in table order,
// with the slot's name.
std::vector<std::pair<int, std::string>> MarketCategories();
// The name of the first slot holding the number; "" when none does.
std::string GetMarketCategoryName(int number);

// Appends the markets of every group (a positive market number other than 70): with quickCode
// "name\t<m + 800>" with command 3050 + m (the composite ranking of the market), else
// "name\t.<m + 600>" with command 9300 + m (its list), each followed by the market's extra items.
// The number of items appended.
int AppendExtMarketMenuItems(CMenu* menu, BOOL quickCode);

// 1 or more: a separator before each group's first market (none in the special editions), and no
// separator of its own before the classes of the extended-markets menu.
extern int g_nExtMarketGroupSep;
// The market-group extras: the custom sectors named by a dot command (other than ".OTHER") follow
// market 51, or 53 with the alternative switch. No key sets either: off.
extern int g_bExtMarketGroupExtras;
extern int g_bExtMarketGroupExtrasAlt;

// Rebuilds the extended-markets menu: its first two items kept, a separator unless the groups
// have their own, the class items, the Hong Kong broker-seat tracking (34392) and, in the Hong
// Kong edition, the warrant analysis (34401) when the market and the right are there; more than
// 35 items take a second column from the middle item. The menu's item count.
int FillExtMarketMenu(CMenu* menu);

// The shared sector pop-ups, each filling a fresh pop-up; the number of items (0: leave it out).
// Columns break before every item whose count is a positive multiple of 18.
int FillHkBlockMenu(CMenu* sub, BOOL industry);    // 30201 + i industries, 30001 + i sectors
int FillMgBlockMenu(CMenu* sub, BOOL industry);    // 30501 + i industries, 30301 + i sectors
int FillHkWarrantMenu(CMenu* sub);                 // 39411..39414, 32880
int FillFuturesProductMenu(CMenu* sub);            // 30601 + entry, markets 28, 29, 30, 47
int FillBondTypeMenu(CMenu* sub);                  // 30901..30916
int FillBondMarketMenu(CMenu* sub);                // 31001..31006
// Appends a pop-up titled `title` (GB) filled by `fill` when it gets items; the items appended.
int AppendFilledPopup(CMenu* menu, const char* title, int (*fill)(CMenu*));
// The markets of group g (one of the extended-markets groups) with their extra items, as the tab
// drop-down of kind -10 - g lists them; the item count.
int AppendExtGroupMenuItems(CMenu* menu, int group);

// Tells broker 2's companion program the main window's state (0 resized, 1 minimised, 3 restored,
// 4 moved): the registered message "ZORVEXCLIENT" posted to every top-level window, wparam the
// state. Nothing for another broker; TRUE when posted.
BOOL NotifyBrokerClient(int state, int broker);
BOOL NotifyBrokerClient(int state);   // this installation's broker number
