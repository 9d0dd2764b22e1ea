// The screen-layout and period lists of the context menus.
#include "units/padmenus.h"

#include <cstring>
#include <string>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "platform/ctl/menu.h"
#include "units/padlist.h"

// Fills context menus from the layout list and the period table. Each command id is a base plus a
// position or a period type, so whoever handles the command can subtract the base to get the entry
// back. The layout functions append to what the menu already holds, while the period function
// empties it first. Layout positions come straight from the list, so a menu built before a reload
// may point at other layouts.
int AppendUserLayouts(CMenu* menu, BYTE group, BOOL separator) {
  if (!menu) return 0;
  const int first = PadSysCount + PadCloudCount;
  int added = 0;
  for (int i = first; i < static_cast<int>(PadList.size()); ++i) {
    const PadInfo& pad = PadList[static_cast<size_t>(i)];
    if (pad.group != group) continue;
    // Waits for the first match, so a group without layouts leaves no stray separator.
    if (added == 0 && separator) menu->AppendMenu(MF_SEPARATOR);
    std::string text(pad.name, strnlen(pad.name, sizeof pad.name));
    // The bare name is compared before a mark is added, and a layout that is both initial and
    // linked gets only the first mark.
    if (UserSettings.UserDef_CudPad[0] && text == UserSettings.UserDef_CudPad) text += "(初始)";
    else if (UserSettings.GPVip_CudPad[0] && text == UserSettings.GPVip_CudPad) text += "(关联)";
    // The 26th and 51st entries start new columns, when added is 25 and 50.
    const UINT flags = MF_STRING | (added > 0 && added % kLayoutsPerColumn == 0 ? MF_MENUBARBREAK : 0);
    // The id counts all user-region records, not just this group's: the record at first + 7 gets
    // 2107 even when it opens the menu.
    menu->AppendMenu(flags, kCmdUserLayoutFirst + static_cast<UINT>(i - first), ToTradStr(text.c_str()));
    ++added;
  }
  return added;
}

int AppendSystemLayouts(CMenu* menu, BOOL separator) {
  if (!menu) return 0;
  int added = 0;
  for (int i = 0; i < PadSysCount && i < static_cast<int>(PadList.size()); ++i) {
    const PadInfo& pad = PadList[static_cast<size_t>(i)];
    if (separator) menu->AppendMenu(MF_SEPARATOR);
    const std::string text(pad.name, strnlen(pad.name, sizeof pad.name));
    menu->AppendMenu(MF_STRING, kCmdSystemLayoutFirst + static_cast<UINT>(i), ToTradStr(text.c_str()));
    ++added;
  }
  return added;
}

void FillPeriodMenu(CMenu* menu, BOOL chartKinds) {
  if (!menu) return;
  while (menu->GetMenuItemCount() > 0) menu->DeleteMenu(0, MF_BYPOSITION);
  const int n = g_nPeriodCount < 25 ? g_nPeriodCount : 25;
  for (int i = 0; i < n; ++i) {
    const int type = g_PeriodTable[i].type;
    // The id depends on the type, not the row. Types must stay below 25, as 4200 + 25 is already
    // kCmdPeriodChartNormal.
    menu->AppendMenu(MF_STRING, kCmdPeriodFirst + static_cast<UINT>(type), ToTradStr(GetPeriodName(type)));
  }
  menu->AppendMenu(MF_STRING, kCmdPeriodSettings, ToTradStr("周期设置..."));
  if (!chartKinds) return;
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, kCmdPeriodChartNormal, ToTradStr("常规周期图"));
  menu->AppendMenu(MF_STRING, kCmdPeriodChartUpDown, ToTradStr("涨跌周期图"));
  menu->AppendMenu(MF_STRING, kCmdPeriodChartPointFigure, ToTradStr("圈叉图"));
}
