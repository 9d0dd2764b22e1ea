// The bar tables of the quote-grid unit: the market modes' tab tables by the extended host's
// markets, the single-list tabs, the industry scheme of the regulator's industries, and the
// view-mode bar without presets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/embui.h"
#include "datastore/basedata/blockcfg.h"
#include "grid/engine/gridbars.h"
#include "grid/engine/gridpresets.h"
#include "tests/grid/grid_fixture.h"
#include "app/appdirs.h"
#include "app/editions.h"
#include "app/util/tradstr.h"
#include "grid/engine/gridrowmenu.h"
#include "grid/engine/gridview.h"
#include "grid/engine/gridtabs.h"
#include "grid/engine/hqgridunit.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "toolkit/switchex.h"
#include "units/unitmsg.h"
#include "app/predicates.h"
#include "login/userrights.h"
#include "platform/ctl/menu.h"
#include "platform/sys/files.h"

namespace {

std::vector<std::string> Labels(const std::vector<GridBarTab>& tabs) {
  std::vector<std::string> out;
  for (const GridBarTab& t : tabs) out.push_back(t.label);
  return out;
}

TEST(GridBars, TheFuturesAndOptionsTablesFollowTheExtendedMarkets) {
  const int global = g_HasGlobalZSMarket, options = g_HasQQMarket;
  struct Case {
    int global, options, mode;
    size_t count;
    const char* last;
  };
  // Mode 4 grows from 7 to 19 tabs with the global market and mode 6 from 2 to 6 with the options
  // market; modes 2 and 8 are checked with both off. The last label guards the order of the
  // entries.
  const Case cases[] = {{0, 0, 4, 7, "上海商品"}, {1, 0, 4, 19, "马来期货"},
                        {0, 0, 6, 2, "深圳股票期权"}, {0, 1, 6, 6, "上海商品期权"},
                        {0, 0, 2, 10, "港股通"}, {0, 0, 8, 3, "国际指数"}};
  for (const Case& c : cases) {
    g_HasGlobalZSMarket = c.global;
    g_HasQQMarket = c.options;
    const std::vector<GridBarTab> tabs = GetMarketModeTabs(c.mode);
    ASSERT_EQ(c.count, tabs.size()) << c.mode;
    EXPECT_EQ(c.last, tabs.back().label) << c.mode;
  }
  g_HasGlobalZSMarket = global;
  g_HasQQMarket = options;
  const std::vector<GridBarTab> fut = GetMarketModeTabs(4);
  EXPECT_TRUE(fut[0].dropDown);
  EXPECT_EQ(-100, fut[0].menuCode);
  EXPECT_EQ(9342u, fut[1].command);
  EXPECT_EQ(273u, fut[1].message);
  EXPECT_TRUE(GetMarketModeTabs(0).empty());
  int type = 0, code = 0;
  ASSERT_TRUE(GetMarketModeList(5, &type, &code));
  EXPECT_EQ(-1, type);
  // A list is named either by type or by code, with -1 in the other: mode 5 gives code 3310 and no
  // type.
  EXPECT_EQ(3310, code);
  EXPECT_FALSE(GetMarketModeList(1, &type, &code));
}

TEST(GridBars, SingleListTabsNameTheirListAndDropDowns) {
  GridBarTab t;
  int type = 0, code = 0, mode = 0;
  ASSERT_TRUE(GetSingleListTab(1, &t, &type, &code, &mode));
  EXPECT_EQ("Ａ股", t.label);
  EXPECT_EQ(32851u, t.command);
  EXPECT_EQ(6, type);
  EXPECT_EQ(2, mode);
  ASSERT_TRUE(GetSingleListTab(15, &t, &type, &code, &mode));
  EXPECT_TRUE(t.dropDown);
  // The menu code selects the drop-down and is separate from the list: the tab still names list
  // 2200.
  EXPECT_EQ(-5, t.menuCode);
  EXPECT_EQ(2200, code);
  EXPECT_EQ(1, mode);
  EXPECT_FALSE(GetSingleListTab(27, &t, &type, &code, &mode));
  EXPECT_FALSE(GetSingleListTab(34, &t, &type, &code, &mode));
}

class GridBarsStoreTest : public GridTest {
 protected:
  // Two regulator industries with one sub-industry each, made the sector configuration.
  void LoadRegulatorIndustries(CBlockCfgData* cfg) {
    // A line is code|name: one letter for a top industry, the same letter with digits for the
    // industry below it. The heading line and the row of # enclose the section.
    WriteBytes(m_root + "incon.dat",
               "#ZJHHY\r\nA|农林牧渔\r\nA01|农业\r\nM|科研\r\nM73|研究\r\n######\r\n");
    // The scheme functions take no configuration and read this global, so it has to point at the
    // caller's object; the caller puts the old pointer back before its object ends.
    g_pBlockCfgData = cfg;
    cfg->LoadCategoryFiles();
  }
};

TEST_F(GridBarsStoreTest, TheRegulatorSchemeListsItsTopIndustriesFrom36000) {
  Load(MakeRows(0, 2), {});
  CBlockCfgData cfg;
  CBlockCfgData* const previous = g_pBlockCfgData;
  LoadRegulatorIndustries(&cfg);
  EXPECT_STREQ("证监会", IndustrySchemeName(2));
  const std::vector<GridBarTab> tabs = GetIndustrySchemeTabs(2);
  EXPECT_EQ((std::vector<std::string>{"农林牧渔", "科研"}), Labels(tabs));
  ASSERT_EQ(2u, tabs.size());
  EXPECT_EQ(36000u, tabs[0].command);
  // The command counts all industries of the scheme, sub-industries included: 农林牧渔 is entry 0, 农业
  // 1 and 科研 2, so the second tab has 36002 and not 36001.
  EXPECT_EQ(36002u, tabs[1].command);
  EXPECT_TRUE(GetIndustrySchemeTabs(0).empty());
  g_pBlockCfgData = previous;
}

std::vector<std::string> Labels(const std::vector<ModeBarItem>& items) {
  std::vector<std::string> out;
  for (const ModeBarItem& t : items) out.push_back(t.label);
  return out;
}

TEST(GridBars, WithoutPresetsTheViewModeBarHoldsThePlainQuotesAlone) {
  FreeGridPresets();
  EXPECT_EQ((std::vector<std::string>{"行情报价"}), Labels(GetModeBarItems(0)));
  EXPECT_EQ((std::vector<std::string>{"行情报价"}), Labels(GetModeBarItems(20)));
  EXPECT_EQ(6085u, GetModeBarItems(0)[0].message);
}

TEST(GridBars, TheLinkButtonsFollowTheEditionAndRight104) {
  const GridBarSwitches saved = g_GridBarSwitches;
  const int right104 = g_HasQELF11_ZS;
  auto labels = [] {
    std::vector<std::string> out;
    for (const ModeButton& b : GetModeButtons()) out.push_back(b.label);
    return out;
  };
  // With this right the bar shrinks to one special button; without it the three plain links
  // appear.
  g_HasQELF11_ZS = 1;
  EXPECT_EQ((std::vector<std::string>{"数据纵览"}), labels());
  EXPECT_TRUE(GetModeButtons()[0].special);
  g_HasQELF11_ZS = 0;
  EXPECT_EQ((std::vector<std::string>{"自选管理", "多股同列", "定制版面"}), labels());
  g_GridBarSwitches.bMessageCentre = 1;
  EXPECT_EQ("消息中心", labels().back());
  EXPECT_EQ(9429u, GetModeButtons().back().command);
  g_GridBarSwitches.bResearchLinks = 1;
  g_GridBarSwitches.bSectorRotation = 1;
  // Both switches on replace the plain links, and the message centre, still switched on, is no
  // longer in the list.
  EXPECT_EQ((std::vector<std::string>{"主题投资", "事件驱动", "一致预期", "板块轮动", "杠杆基金", "数据纵览"}),
            labels());
  g_GridBarSwitches.bResearchOff1 = 1;   // a switch that must be off
  // One switch of the wrong setting is enough to bring the plain links back.
  EXPECT_EQ("自选管理", labels().front());
  g_GridBarSwitches = saved;
  g_HasQELF11_ZS = right104;
}

// The start-up loads the category data before the grid installs its hooks: installing them
// builds the presets as well.
TEST(GridPresetHooks, InstallingTheGridHooksBuildsThePresets) {
  const int l2 = g_bL2Server;
  // Presets left from before would make the check pass without the hooks.
  FreeGridPresets();
  g_bL2Server = 1;
  InstallGridViewHooks();
  EXPECT_EQ((std::vector<std::string>{"行情报价", "资金驱动力", "资金博弈", "DDE排名"}),
            Labels(GetModeBarItems(0)));
  FreeGridPresets();
  g_bL2Server = l2;
}

class GridPresetBarTest : public GridTest {
 protected:
  void TearDown() override {
    FreeGridPresets();
    g_HasXMLFunc = m_xml;
    GridTest::TearDown();
  }
  int m_xml = g_HasXMLFunc;
};

// Two groups of one name in the broker's file share one drop-down item, whose menu lists the tabs
// of both with the preset commands.
TEST_F(GridPresetBarTest, TwoGroupsOfOneNameShowOneDropDown) {
  g_HasXMLFunc = 1;
  // Groups 1 and 2 share a name but have a tab each. The tabs are numbered through the whole file,
  // so 主力 is tab 1, 散户 tab 2 and 热点 tab 3, with tab 0 for the plain quotes.
  WriteBytes(QelOsPath(std::string(g_UserDir) + "morl_qs.xml"),
             "<?xml version=\"1.0\" encoding=\"GBK\"?><morl>"
             "<group code=\"200001\" name=\"资金\" flag=\"1\"><tab code=\"300001\" name=\"主力\">"
             "<entry code=\"400001\" name=\"主力净买\"/></tab></group>"
             "<group code=\"200002\" name=\"资金\"><tab code=\"300002\" name=\"散户\">"
             "<entry code=\"400002\" name=\"散户净买\"/></tab></group>"
             "<group code=\"200003\" name=\"热点\"><tab code=\"300003\" name=\"热点\"/></group>"
             "</morl>");
  BuildGridPresets(0);
  const std::vector<ModeBarItem> items = GetModeBarItems(0);
  ASSERT_EQ((std::vector<std::string>{"行情报价", "资金", "热点"}), Labels(items));
  EXPECT_FALSE(items[0].dropDown);
  EXPECT_EQ(0, items[0].value);   // the tab of "行情报价"
  EXPECT_TRUE(items[1].dropDown);
  EXPECT_TRUE(items[1].special);
  EXPECT_EQ(PresetMenuCode(0, 1), items[1].value);
  EXPECT_EQ(-1001 - 0, PresetMenuCode(0, 1));
  EXPECT_FALSE(items[2].dropDown);
  EXPECT_EQ(3, items[2].value);
  int mode = -1, group = -1;
  // The code has to lead back to both numbers, since the menu builder receives nothing else about
  // the preset.
  ASSERT_TRUE(DecodePresetMenuCode(PresetMenuCode(5, 2), &mode, &group));
  EXPECT_EQ(5, mode);
  EXPECT_EQ(2, group);
  // -5 belongs to a fixed drop-down, that of single-list tab 15, and must not be read as a preset.
  EXPECT_FALSE(DecodePresetMenuCode(-5, &mode, &group));
  CMenu menu;
  ASSERT_TRUE(BuildTabDropMenu(&menu, items[1].value));
  ASSERT_EQ(2u, menu.GetMenuItemCount());
  EXPECT_EQ(20002u, menu.GetMenuItemID(0));   // 20001 + mode 0 * 100 + tab 1
  EXPECT_EQ(20003u, menu.GetMenuItemID(1));
  CString text;
  menu.GetMenuString(1, text, MF_BYPOSITION);
  EXPECT_EQ(std::string(ToTradStr("散户")), std::string(text));
  // The second bar lists the entries of a tab.
  const std::vector<ModeSubBarItem> subs = GetModeSubBarItems(0, 2);
  // 散户 came from the second group, yet its entries are found by the tab number 2 alone, without
  // the group.
  ASSERT_EQ(1u, subs.size());
  EXPECT_EQ("散户净买", subs[0].label);
}

// The tabs share one message and differ in their command. The key is the list type a tab stands
// for, 6 for Ａ股 and 15 for 自选; the extended-market tab has key 0 and is matched through its market
// instead.
GridTabItem BarTab(int kind, const char* name, int cmd, int key) {
  GridTabItem t{};
  t.kind = static_cast<uint8_t>(kind);
  SetGridTabName(&t, name);
  t.message = 273;
  t.commandId = cmd;
  t.selectKey = key;
  return t;
}

// Reads what the control holds, not the table behind it; the labels there are already converted by
// ToTradStr, so compare them with TradList.
std::vector<std::string> Shown(CSwitchEx* bar) {
  std::vector<std::string> out;
  for (int i = 0; i < bar->GetItemCount(); ++i) out.push_back(bar->GetItem(i)->label);
  return out;
}

std::vector<std::string> TradList(std::initializer_list<const char*> gb) {
  std::vector<std::string> out;
  for (const char* t : gb) out.push_back(ToTradStr(t));
  return out;
}

// The quote-grid unit's bars over a small tab list: the market modes, the lead tabs, the one-off
// fill of a market mode's table, the tab of the list on show and the switch of market mode it
// may bring, the industry schemes and the presets of the top bars.
class GridBarsUnitTest : public GridBarsStoreTest {
 protected:
  void SetUp() override {
    GridBarsStoreTest::SetUp();
    InitDrawing(0);
    Load(MakeRows(0, 10), MakeRows(1, 10));
    // These settings are global; TearDown writes the saved values back even when a check has
    // failed.
    m_tabs = g_GridTabs;
    m_ds = g_HasDS;
    m_global = g_HasGlobalZSMarket;
    m_l2 = g_bL2Server;
    // Off, so that the futures table has its short form of seven tabs.
    g_HasGlobalZSMarket = 0;
    g_GridTabs = {BarTab(0, "Ａ股", 32851, 6), BarTab(0, "基金", 32854, 9),
                  BarTab(0, "板块指数", 32863, 18), BarTab(1, "上海商品", 9330, 0),
                  BarTab(2, "即时决策", 32868, 23), BarTab(0, "自选", 32860, 15)};
    MakeOwnerWindow(900, 500);
  }
  void TearDown() override {
    m_unit.reset();
    if (m_wnd && m_wnd->m_hWnd) m_wnd->DestroyWindow();
    m_wnd.reset();
    g_GridTabs = m_tabs;
    g_HasDS = m_ds;
    g_HasGlobalZSMarket = m_global;
    g_bL2Server = m_l2;
    UserSettings.HasHYFLSel = 0;
    FreeGridPresets();
    GridBarsStoreTest::TearDown();
  }
  // The fixture keeps ownership; the pointer returned holds until the next MakeUnit or TearDown.
  HQGRID_UNIT* MakeUnit(int arg = 0) {
    UnitCreateInfo info;
    info.pView = m_wnd.get();
    info.nUnitType = kGridUnitType;
    m_unit = std::make_unique<HQGRID_UNIT>(&info);
    EXPECT_EQ(1, m_unit->Create(TRUE, m_wnd.get(), CRect(0, 0, 900, 500), 0, arg));
    return m_unit.get();
  }
  std::vector<GridTabItem> m_tabs;
  int m_ds = 0, m_global = 0, m_l2 = 0;
  std::unique_ptr<HQGRID_UNIT> m_unit;
};

TEST_F(GridBarsUnitTest, TheMarketModesLeaveOutTheirTabs) {
  struct Case {
    int mode, ds;
    std::vector<std::string> tabs;
  };
  // No "880"/"887" codes in the store: "板块指数" stands in no mode.
  const Case cases[] = {
      {0, 0, TradList({"分类", "Ａ股", "基金", "即时决策", "自选"})},
      {0, 1, TradList({"分类", "Ａ股", "基金", "上海商品", "即时决策", "自选"})},
      {1, 1, TradList({"分类", "Ａ股", "自选"})},
      {6, 1, TradList({"上海股票期权", "深圳股票期权"})},
  };
  HQGRID_UNIT* u = MakeUnit();
  for (const Case& c : cases) {
    // ResetTabs follows this flag on each call, so one unit serves all cases: with it mode 0 gains
    // 上海商品, the only extended-market tab here.
    g_HasDS = c.ds;
    u->ResetTabs(c.mode, 0);
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    EXPECT_EQ(c.tabs, Shown(u->m_pGroupTabs.get()));
    EXPECT_EQ(c.mode, u->m_nPresetGroup);
    EXPECT_EQ(0, u->m_nTabBarMode);
    // The lead tab 分类 stands in front in modes 0 and 1; the option mode shows its own table from
    // index 0.
    EXPECT_EQ(c.mode <= 1 ? 1 : 0, u->LeadTabCount());
  }
}

TEST_F(GridBarsUnitTest, Argument165FillsTheFuturesTableForOnceAndArgumentsNameOneList) {
  HQGRID_UNIT* u = MakeUnit();
  u->FillGroupTabs(165);
  EXPECT_EQ(3, u->m_nTabBarMode);
  // The table is only on loan: the bar is in its mode 3 while the market mode stays 0.
  EXPECT_EQ(0, u->m_nPresetGroup);
  ASSERT_EQ(7, u->m_pGroupTabs->GetItemCount());
  EXPECT_EQ(std::string(ToTradStr("上海商品")), u->m_pGroupTabs->GetItem(6)->label);
  EXPECT_EQ(110, u->m_nListType);
  EXPECT_EQ(110, u->GetGrid()->GetListType());
  EXPECT_EQ(kSwitchNoSel, u->m_pGroupTabs->GetCurSel());
  struct Arg {
    int arg, barMode, type, code;
    const char* label;
  };
  // The rows run on one unit and in this order: -1 and 27 expect type -1 with code 3334, the list
  // that 30 has just set. A drop-down tab such as 9 gives bar mode 1, a plain one mode 2, -1 the
  // full bar and 27 mode 4.
  const Arg args[] = {{1, 2, 6, -1, "Ａ股"}, {9, 1, -1, 500, "行业"}, {30, 2, -1, 3334, "新股发行"},
                      {-1, 0, -1, 3334, "分类"}, {27, 4, -1, 3334, "分类"}};
  for (const Arg& a : args) {
    u->FillGroupTabs(a.arg);
    SCOPED_TRACE(a.arg);
    EXPECT_EQ(a.barMode, u->m_nTabBarMode);
    EXPECT_EQ(a.type, u->m_nListType);
    EXPECT_EQ(a.code, u->m_nListCode);
    EXPECT_EQ(std::string(ToTradStr(a.label)), u->m_pGroupTabs->GetItem(0)->label);
  }
  // Tab-bar mode 4 hides the bottom line.
  EXPECT_EQ(0, u->m_nTabStripHeight);
  // 29: a plain tab, or in a composite view with its system-group switch the drop-down of the
  // system groups (-9) in group mode.
  const struct {
    BOOL composite, groups, drop;
    int barMode;
  } systems[] = {{FALSE, TRUE, FALSE, 2}, {TRUE, FALSE, FALSE, 2}, {TRUE, TRUE, TRUE, 1}};
  // Both flags are needed for the drop-down; either alone gives the plain tab. The list code is
  // 3300 in each case, only the way to choose changes.
  for (const auto& c : systems) {
    u->m_bInComposite = c.composite;
    u->m_bSystemGroups = c.groups;
    u->FillGroupTabs(29);
    SCOPED_TRACE(c.composite * 10 + c.groups);
    ASSERT_EQ(1, u->m_pGroupTabs->GetItemCount());
    EXPECT_EQ(c.drop, u->m_pGroupTabs->GetItem(0)->drop);
    EXPECT_EQ(c.drop ? -9 : 0, u->m_pGroupTabs->GetItem(0)->value);
    EXPECT_EQ(c.barMode, u->m_nTabBarMode);
    EXPECT_EQ(3300, u->m_nListCode);
  }
  u->m_bInComposite = u->m_bSystemGroups = FALSE;
}

TEST_F(GridBarsUnitTest, TheListOnShowSelectsItsTabAndAnotherModesListSwitchesTheMode) {
  // Brings 上海商品 into the bar, which shifts the tabs behind it: 自选 is index 5 and would be 4
  // without it.
  g_HasDS = 1;
  HQGRID_UNIT* u = MakeUnit();
  u->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  EXPECT_EQ(1, u->m_pGroupTabs->GetCurSel());   // after the lead tab "分类"
  u->ChangeList(-1, 15, FALSE, 0, TRUE, FALSE, TRUE);
  EXPECT_EQ(5, u->m_pGroupTabs->GetCurSel());   // the extended-market tab counts, "板块指数" not
  // In both extended lists used here the type is the market number plus 50 and the command the
  // number plus 9300: type 80 is market 30 with command 9330, type 110 market 60 with 9360.
  u->ChangeList(-1, 80, FALSE, 0, TRUE, FALSE, TRUE);   // market 30 (9330): its extended tab
  EXPECT_EQ(3, u->m_pGroupTabs->GetCurSel());
  u->ChangeList(-1, 20, FALSE, 0, TRUE, FALSE, TRUE);   // no tab: the lead tab
  EXPECT_EQ(0, u->m_pGroupTabs->GetCurSel());
  // In market mode 1 the main contracts (9360, type 110) belong to the futures mode's table.
  u->ResetTabs(1, 0);
  u->ChangeList(-1, 110, FALSE, 0, TRUE, FALSE, TRUE);
  EXPECT_EQ(4, u->m_nPresetGroup);
  EXPECT_EQ(std::string(ToTradStr("主力合约")),
            u->m_pGroupTabs->GetItem(u->m_pGroupTabs->GetCurSel())->label);
  // The list is also noted under the mode it moved to, 4.
  EXPECT_EQ(110, u->m_GroupLists[0][4]);
  // A list of no market-mode table brings the ordinary mode without extended tabs back.
  u->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  EXPECT_EQ(1, u->m_nPresetGroup);
  EXPECT_EQ(std::string(ToTradStr("Ａ股")),
            u->m_pGroupTabs->GetItem(u->m_pGroupTabs->GetCurSel())->label);
}

TEST_F(GridBarsUnitTest, TheRegulatorSchemeFillsTheBarsAndEscapeLeavesIt) {
  CBlockCfgData cfg;
  CBlockCfgData* const previous = g_pBlockCfgData;
  LoadRegulatorIndustries(&cfg);
  UserSettings.HasHYFLSel = 1;
  HQGRID_UNIT* u = MakeUnit();
  EXPECT_EQ(TradList({"常规"}), Shown(u->m_pCatTabs.get()));
  EXPECT_FALSE(u->m_bShowExtraTabs);
  // The scheme commands follow the menu checked at the end: 9173 is its entry 3, so 9172 is scheme
  // 2, the regulator's.
  u->UnitProc(kUmCommand, 9172, 0);
  EXPECT_EQ(TradList({"证监会"}), Shown(u->m_pCatTabs.get()));
  EXPECT_EQ(TradList({"农林牧渔", "科研"}), Shown(u->m_pGroupTabs.get()));
  EXPECT_EQ(36002u, u->m_pGroupTabs->GetItem(1)->command);
  EXPECT_TRUE(u->m_bShowExtraTabs);
  EXPECT_TRUE(u->m_pExtraTabs->IsWindowVisible());
  // An entry of the scheme: the third bar shows it whole first.
  u->UnitProc(kUmCommand, 36000, 0);
  EXPECT_EQ(std::string(ToTradStr("农林牧渔(全)")), u->m_pExtraTabs->GetItem(0)->label);
  EXPECT_EQ(0, u->m_pExtraTabs->GetCurSel());
  // The call reports whether there was anything to leave; the second one, with the normal bars
  // back, returns false.
  EXPECT_TRUE(u->LeavePresetOrScheme());
  EXPECT_EQ(0, u->m_nBottomTabMode);
  EXPECT_EQ(TradList({"常规"}), Shown(u->m_pCatTabs.get()));
  EXPECT_EQ(std::string(ToTradStr("分类")), u->m_pGroupTabs->GetItem(0)->label);
  EXPECT_FALSE(u->m_bShowExtraTabs);
  EXPECT_FALSE(u->LeavePresetOrScheme());
  // The scheme tab's menu names the four schemes.
  CMenu menu;
  ASSERT_TRUE(BuildTabDropMenu(&menu, kMenuCodeScheme));
  EXPECT_EQ(4u, menu.GetMenuItemCount());
  EXPECT_EQ(9173u, menu.GetMenuItemID(3));
  g_pBlockCfgData = previous;
}

TEST_F(GridBarsUnitTest, PresetsShowTheViewModeBarAndAnItemRunsItsViewMode) {
  HQGRID_UNIT* u = MakeUnit();
  EXPECT_FALSE(u->m_bShowModeBar);
  EXPECT_EQ(TradList({"行情报价"}), Shown(u->m_pModeBar.get()));
  g_bL2Server = 1;
  // The unit already exists without presets; building them fills the global tables, and its bar
  // takes them up through the calls that follow.
  BuildAllGridPresets();
  u->ResetTabs(0, 0);
  u->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  EXPECT_TRUE(u->m_bShowModeBar);
  EXPECT_TRUE(u->m_pModeBar->IsWindowVisible());
  EXPECT_EQ(TradList({"行情报价", "资金驱动力", "资金博弈", "DDE排名"}), Shown(u->m_pModeBar.get()));
  // The grid starts under the mode bar.
  EXPECT_EQ(23, u->GetGrid()->GetUnitRect().top);
  u->UnitProc(6085, 0, 1);   // "资金驱动力": view mode 7091
  EXPECT_EQ(1, u->m_nPresetItem);
  EXPECT_EQ(1, u->m_pModeBar->GetCurSel());
  // The preset also changes the columns, which have to go back to set 0 together with the item on
  // leaving.
  EXPECT_EQ(1, u->GetGrid()->GetColSet());
  EXPECT_TRUE(u->LeavePresetOrScheme());   // Escape: back to the first item
  EXPECT_EQ(0, u->m_nPresetItem);
  EXPECT_EQ(0, u->m_pModeBar->GetCurSel());
  EXPECT_EQ(0, u->GetGrid()->GetColSet());
}

}  // namespace

namespace {

// The custom-sector menu in columns by the tab's screen row, sorted by pinyin on a copy that
// keeps the command ids, the settings item alone without sectors, and the fixed kind tables.
TEST(BlockMenus, CustomSectorsInColumnsSortedByPinyinAndTheFixedKinds) {
  const int savedCount = g_nBlockNum;
  const int savedSort = UserSettings.BlockMenuSort;
  g_nBlockNum = 60;
  // Entry 0 gets the name that sorts last, so file order and pinyin order differ at both ends.
  for (int i = 0; i < 60; ++i) {
    BlockCfgEntry& e = g_BlockCfg[i];
    std::memset(&e, 0, sizeof e);
    std::snprintf(e.Name, sizeof e.Name, i == 0 ? "ZZ" : "A%02d", i);
    std::snprintf(e.Stem, sizeof e.Stem, "S%02d", i);
  }
  auto columns = [](CMenu& m) {
    std::vector<int> sizes{0};
    for (UINT p = 0; p < m.GetMenuItemCount(); ++p) {
      // A break flag on an item starts a new column with it; the first item needs none, as the
      // count begins with one column.
      if (p > 0 && (m.GetMenuState(p, MF_BYPOSITION) & MF_MENUBARBREAK)) sizes.push_back(0);
      ++sizes.back();
    }
    return sizes;
  };
  UserSettings.BlockMenuSort = 0;
  struct Case {
    int top;
    std::vector<int> sizes;
  } cases[] = {{100, {25, 25, 10}}, {700, {30, 30}}, {900, {35, 25}}};
  // The lower the tab stands on the screen, the longer the columns: 25 rows at 100, 30 at 700 and
  // 35 at 900, the last column taking the rest, as in 60 = 25 + 25 + 10.
  for (const Case& c : cases) {
    CMenu menu;
    ASSERT_TRUE(BuildTabDropMenu(&menu, -3, c.top));
    EXPECT_EQ(c.sizes, columns(menu)) << c.top;
    EXPECT_EQ(36901u, menu.GetMenuItemID(0));
  }
  UserSettings.BlockMenuSort = 1;
  {
    CMenu menu;
    ASSERT_TRUE(BuildTabDropMenu(&menu, -3, 100));
    ASSERT_EQ(60u, menu.GetMenuItemCount());
    // The id is 36901 plus the sector's index in g_BlockCfg, so a sorted menu still picks the
    // right sector: ZZ is entry 0 and A01, now first, entry 1.
    EXPECT_EQ(36901u, menu.GetMenuItemID(59));   // "ZZ" last, its own id
    EXPECT_EQ(36902u, menu.GetMenuItemID(0));
  }
  g_nBlockNum = 0;
  {
    CMenu menu;
    ASSERT_TRUE(BuildTabDropMenu(&menu, -3, 100));
    ASSERT_EQ(1u, menu.GetMenuItemCount());
    EXPECT_EQ(9061u, menu.GetMenuItemID(0));
  }
  g_nBlockNum = savedCount;
  UserSettings.BlockMenuSort = savedSort;

  struct Fixed {
    int kind;
    // separatorAt is the position of an item with id 0. A value of 0 means that no separator is
    // checked, since each of these menus starts with a command.
    UINT count, first, separatorAt;
  } fixed[] = {{-107, 9, 39432, 5}, {-108, 11, 39419, 0}, {-110, 10, 39441, 6}};
  for (const Fixed& f : fixed) {
    CMenu menu;
    ASSERT_TRUE(BuildTabDropMenu(&menu, f.kind));
    EXPECT_EQ(f.count, menu.GetMenuItemCount()) << f.kind;
    EXPECT_EQ(f.first, menu.GetMenuItemID(0)) << f.kind;
    if (f.separatorAt) EXPECT_EQ(0u, menu.GetMenuItemID(static_cast<int>(f.separatorAt))) << f.kind;
  }
}

}  // namespace
