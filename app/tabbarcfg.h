// The tab groups of the ribbon tab bar from the enciphered Tabbar.dax of the program folder.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kTabBarMaxItems = 50;

struct TabBarItem {
  char name[128];       // NAME, at most 127 characters
  char command[256];    // COMMAND, at most 255
  int hide;             // HIDE
  BOOL menuCommand;     // MENUID given and COMMAND empty
  int menuId;           // MENUID
  int menuNo;           // MENUNO
  // The tab bar's own state of the item, zero on loading.
  int state;
  RECT rect;
};

struct TabBarGroup {
  int id, style, cx, cy, gap;
  int itemCount;
  TabBarItem items[kTabBarMaxItems];
};

extern std::vector<TabBarGroup> g_TabBarGroups;

// The groups of a tab-bar document (XML text): one per TAB element of the root.
std::vector<TabBarGroup> ParseTabBarXml(const std::string& xml);
// Empties the groups, then reads them from Tabbar.dax; a missing, empty or broken file leaves
// none. Never shows a message.
void LoadTabBarCfg();
// The key of Tabbar.dax: Connect.cfg [Other] TabBarKey, by default the producer's 32-byte key.
std::string TabBarKey();
