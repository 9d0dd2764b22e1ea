// The program-wide filters of the quote grid's sub-tab strip that user.ini does not keep: the
// warrant group, the decision kinds, the fund filters, the signal filters and the signal day.
#pragma once

#include "platform/win/wintypes.h"

struct GridSubTabFilters {
  int warrantFilter = 0;      // 0..6 of list 35
  BYTE decision[10] = {};     // list 23, by the item's value
  BYTE fund[12] = {};         // lists 24 and 26, by the item's value
  BYTE signal[5] = {};        // list 32, by the item's value
  LONG signalDay = 0;         // yyyymmdd, 0 today
};
extern GridSubTabFilters g_GridSubTabFilters;

// The command a sub-tab click sends the unit for its list (32845 + list type).
constexpr UINT GridSubTabCommand(int listType) { return 32845u + static_cast<UINT>(listType); }
