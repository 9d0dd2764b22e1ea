// The quote grid's bottom tabs: the 38-byte GridTabItem (also the record of gridtab.dat), the one
// live tab list, its load and save, and the built-in default and catalogue tables.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

#pragma pack(push, 1)
struct GridTabItem {
  BYTE kind;         // 0 user tab (the only kind saved), 1 extended-market, 2 feature tab
  char name[13];     // GB, at most 12 bytes
  int message;       // 273
  int commandId;     // 455: a drop-down tab
  int menuCode;      // which menu a drop-down tab opens
  int hasMenu;       // 1 for a drop-down tab
  int selectKey;
  BYTE marketKind;   // 0 ordinary, 1 Hong Kong, 2 futures
  BYTE reserved1;
  WORD reserved2;
};
#pragma pack(pop)
static_assert(sizeof(GridTabItem) == 38, "grid tabs are 38-byte records");

constexpr int kGridTabDropDown = 455;

extern std::vector<GridTabItem> g_GridTabs;

// Appends the 27-tab catalogue (bCatalogue) or the edition's default table; returns the count.
int AppendBuiltinGridTabs(std::vector<GridTabItem>& list, BOOL bCatalogue);
// Rebuilds the live list from gridtab.dat (the default table when it is missing, empty or not a
// whole number of records); bFull also adds the tabs the program adds by itself.
void LoadGridTab(BOOL bFull);
// Writes the tabs of kind 0 to gridtab.dat; nothing when it cannot be created.
void SaveGridTab();
// Two records are the same tab when all 38 bytes are equal.
bool SameGridTab(const GridTabItem& a, const GridTabItem& b);
