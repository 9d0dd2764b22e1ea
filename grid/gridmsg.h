// The window messages of the quote grids: what a grid asks of its owner window, what its bars and
// the column commands tell it, and the refresh-queue completions it waits for.
#pragma once

#include "platform/win/wintypes.h"

constexpr UINT kMsgGridHScroll = 2129;     // a scroll bar's new position (wparam), lparam unit no.
constexpr UINT kMsgGridVScroll = 2130;
constexpr UINT kMsgColumnsChanged = 2132;  // reload the list and its columns
constexpr UINT kMsgWidthsReset = 2139;     // take the live column widths again
constexpr UINT kMsgGridRetitle = 2261;     // the unit's list changed: the view retitles itself
constexpr UINT kMsgSectorItem = 2228;      // wparam group << 16 | index
constexpr UINT kMsgShowSecurity = 6056;    // wparam the security index
constexpr UINT kMsgShowSector = 9001;      // wparam the sector code (-1, -2 lists), lparam security
constexpr UINT kMsgBackToStart = 9025;
constexpr UINT kMsgTabsChanged = 6041;     // rebuild the tab bars (after a reconnect, new tabs)
constexpr UINT kMsgAskRequester = 4050;    // wparam 0 main host, 1 extended host
constexpr UINT kMsgRefreshDone = 4075;     // refresh-queue completions
constexpr UINT kMsgRefreshSorted = 4076;
constexpr UINT kMsgL2StatsFirst = 4078;
constexpr UINT kMsgL2StatsDone = 4079;
constexpr UINT kMsgXmlGridUpdate = 4080;   // wparam 1: the XML grid's update call
