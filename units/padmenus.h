// The screen-layout and period lists of the context menus: a group's user layouts (2100 + their
// position in the user region, a new column after every 25), the system layouts (2500 + i) and
// the period table (4200 + period).
#pragma once

#include "platform/win/wintypes.h"

class CMenu;

constexpr UINT kCmdUserLayoutFirst = 2100, kCmdSystemLayoutFirst = 2500;
constexpr UINT kCmdPeriodFirst = 4200, kCmdPeriodSettings = 9065;
constexpr UINT kCmdPeriodChartNormal = 4225, kCmdPeriodChartUpDown = 4226, kCmdPeriodChartPointFigure = 4227;
constexpr int kLayoutsPerColumn = 25;

// The user layouts of the group; "(初始)" marks the initial layout, "(关联)" the linked one. A
// separator goes first when separator is set and the group has any. The count appended.
int AppendUserLayouts(CMenu* menu, BYTE group, BOOL separator);
// The system layouts, each after a separator when separator is set. The count appended.
int AppendSystemLayouts(CMenu* menu, BOOL separator);
// Empties the menu and fills it with the period table (at most 25), "周期设置..." and, with
// chartKinds, the three chart kinds.
void FillPeriodMenu(CMenu* menu, BOOL chartKinds);
