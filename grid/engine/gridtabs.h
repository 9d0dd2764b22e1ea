// The grid's bottom tabs: the 38-byte tab record, the one program-wide tab list, the user's file
// gridtab.dat, the built-in default and catalogue tables and the tabs the program adds itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/wintypes.h"

#pragma pack(push, 1)
struct GridTabItem {
  uint8_t kind;        // 0 user tab (the only kind saved), 1 extended-market tab, 2 feature tab
  char name[13];       // GB label of at most 12 bytes, byte 13 always 0
  int32_t message;     // always 273
  int32_t commandId;   // 455: a drop-down tab
  int32_t menuCode;    // the drop-down tab's menu, 0 otherwise
  int32_t hasMenu;
  int32_t selectKey;   // the list key the tab stands for
  uint8_t marketKind;  // 0 ordinary, 1 Hong Kong, 2 futures
  uint8_t reserved1;
  uint16_t reserved2;
};
#pragma pack(pop)
static_assert(sizeof(GridTabItem) == 38, "GridTabItem is 38 bytes");

constexpr int kGridTabRecordSize = 38;
constexpr int32_t kCmdDropTab = 455;

// The program's tab list, in display order.
extern std::vector<GridTabItem> g_GridTabs;

// Appends the catalogue (27 tabs) or the edition's default table; the list's new count.
int AddDefaultGridTabs(std::vector<GridTabItem>* list, BOOL catalogue);
// Rebuilds g_GridTabs: the user's tabs alone (full 0) or with the feature and extended-market
// tabs (full 1). A missing file, or one whose length is 0 or not a multiple of 38, gives the
// default table.
void LoadGridTab(BOOL full);
// Writes the user tabs (kind 0) of g_GridTabs to gridtab.dat, 38 bytes each, through a temporary
// file; FALSE (the old file kept) when it cannot be written.
BOOL SaveGridTab();
// The custom-sector tabs bound again to their sectors by name, saved, and the full list rebuilt.
void RefreshGridTabBlocks();
// Every tab of custom sector index gets the first 12 bytes of the name (whole characters).
void RenameGridTabBlock(int index, const char* name);

// The tab's command is not available in this edition or state (the frame's test); such tabs are
// hidden from the tab bars.
BOOL IsGridTabUnavailable(const GridTabItem& tab);

// Copies at most 12 bytes of a GB text into a label, never splitting a double-byte character.
void SetGridTabName(GridTabItem* tab, const char* name);
