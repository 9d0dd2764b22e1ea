// The layout and period lists of the context menus: a group's user layouts with their marks and a
// second column from the 26th, the system layouts, and the period menu with an empty table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "platform/ctl/menu.h"
#include "units/padlist.h"
#include "units/padmenus.h"

namespace {

PadInfo Pad(const char* name, short kind, BYTE group) {
  PadInfo p{};
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.kind = kind;
  p.group = group;
  p.showShortCut = 1;
  return p;
}

class PadMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = PadList;
    savedSys = PadSysCount;
    savedCloud = PadCloudCount;
    PadList.clear();
    PadList.push_back(Pad("sys0", 1, 0));
    PadList.push_back(Pad("sys1", 1, 0));
    PadList.push_back(Pad("cloud", 2, 0));
    PadSysCount = 2;
    PadCloudCount = 1;
    UserSettings.UserDef_CudPad[0] = 0;
    UserSettings.GPVip_CudPad[0] = 0;
    menu.CreatePopupMenu();
  }
  void TearDown() override {
    PadList = saved;
    PadSysCount = savedSys;
    PadCloudCount = savedCloud;
    menu.DestroyMenu();
  }
  std::string Text(int pos) {
    char buf[128] = {};
    menu.GetMenuString(static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
    return buf;
  }
  std::vector<PadInfo> saved;
  int savedSys = 0, savedCloud = 0;
  CMenu menu;
};

TEST_F(PadMenus, UserLayoutsOfOneGroupWithMarksAndColumns) {
  // 30 layouts of group 1 between two of group 0.
  PadList.push_back(Pad("other", 0, 0));
  for (int i = 0; i < 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%02d", i);
    PadList.push_back(Pad(name, 0, 1));
  }
  PadList.push_back(Pad("last", 0, 0));
  std::snprintf(UserSettings.UserDef_CudPad, sizeof UserSettings.UserDef_CudPad, "p00");
  std::snprintf(UserSettings.GPVip_CudPad, sizeof UserSettings.GPVip_CudPad, "p01");

  EXPECT_EQ(30, AppendUserLayouts(&menu, 1, TRUE));
  ASSERT_EQ(31, menu.GetMenuItemCount());
  EXPECT_NE(0u, menu.GetMenuState(0, MF_BYPOSITION) & MF_SEPARATOR);
  // Ids count positions in the user region: "other" is 0, so p00 is 2101.
  EXPECT_EQ(2101u, menu.GetMenuItemID(1));
  EXPECT_EQ(2130u, menu.GetMenuItemID(30));
  EXPECT_EQ(std::string(ToTradStr("p00(初始)")), Text(1));
  EXPECT_EQ(std::string(ToTradStr("p01(关联)")), Text(2));
  EXPECT_EQ("p02", Text(3));
  // The 26th layout (position 26 after the separator) starts the second column, no other does.
  for (int pos = 1; pos <= 30; ++pos)
    EXPECT_EQ(pos == 26, (menu.GetMenuState(static_cast<UINT>(pos), MF_BYPOSITION) & MF_MENUBARBREAK) != 0) << pos;

  // A group without layouts appends nothing, not even the separator.
  CMenu empty;
  empty.CreatePopupMenu();
  EXPECT_EQ(0, AppendUserLayouts(&empty, 3, TRUE));
  EXPECT_EQ(0, empty.GetMenuItemCount());
  empty.DestroyMenu();
}

TEST_F(PadMenus, SystemLayoutsEachAfterASeparator) {
  EXPECT_EQ(2, AppendSystemLayouts(&menu, TRUE));
  ASSERT_EQ(4, menu.GetMenuItemCount());
  EXPECT_EQ(2500u, menu.GetMenuItemID(1));
  EXPECT_EQ(2501u, menu.GetMenuItemID(3));
  EXPECT_EQ("sys1", Text(3));
}

TEST_F(PadMenus, PeriodMenuReplacesItsItemsAndKeepsTheSettingsEntry) {
  menu.AppendMenu(MF_STRING, 77, "old");
  const int savedCount = g_nPeriodCount;
  g_nPeriodCount = 0;
  FillPeriodMenu(&menu, FALSE);
  ASSERT_EQ(1, menu.GetMenuItemCount());
  EXPECT_EQ(kCmdPeriodSettings, menu.GetMenuItemID(0));
  EXPECT_EQ(std::string(ToTradStr("周期设置...")), Text(0));

  ResetPeriodTable();
  FillPeriodMenu(&menu, TRUE);
  ASSERT_EQ(g_nPeriodCount + 5, menu.GetMenuItemCount());
  EXPECT_EQ(kCmdPeriodFirst + g_PeriodTable[0].type, menu.GetMenuItemID(0));
  EXPECT_EQ(std::string(ToTradStr(GetPeriodName(g_PeriodTable[0].type))), Text(0));
  EXPECT_EQ(kCmdPeriodChartPointFigure, menu.GetMenuItemID(g_nPeriodCount + 4));
  g_nPeriodCount = savedCount;
  LoadPeriodTable();
}

}  // namespace
