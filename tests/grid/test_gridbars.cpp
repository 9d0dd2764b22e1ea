// The bar tables of the quote-grid unit: the market modes' tab tables by the extended host's
// markets, the single-list tabs, the industry scheme of the regulator's industries, and the
// view-mode bar without presets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/embui.h"
#include "datastore/basedata/blockcfg.h"
#include "grid/engine/gridbars.h"
#include "grid/engine/gridpresets.h"
#include "tests/grid/grid_fixture.h"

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
  EXPECT_EQ(-5, t.menuCode);
  EXPECT_EQ(2200, code);
  EXPECT_EQ(1, mode);
  EXPECT_FALSE(GetSingleListTab(27, &t, &type, &code, &mode));
  EXPECT_FALSE(GetSingleListTab(34, &t, &type, &code, &mode));
}

class GridBarsStoreTest : public GridTest {};

TEST_F(GridBarsStoreTest, TheRegulatorSchemeListsItsTopIndustriesFrom36000) {
  Load(MakeRows(0, 2), {});
  WriteBytes(m_root + "incon.dat",
             "#ZJHHY\r\nA|农林牧渔\r\nA01|农业\r\nM|科研\r\nM73|研究\r\n######\r\n");
  CBlockCfgData cfg;
  CBlockCfgData* const previous = g_pBlockCfgData;
  g_pBlockCfgData = &cfg;
  cfg.LoadCategoryFiles();
  EXPECT_STREQ("证监会", IndustrySchemeName(2));
  const std::vector<GridBarTab> tabs = GetIndustrySchemeTabs(2);
  EXPECT_EQ((std::vector<std::string>{"农林牧渔", "科研"}), Labels(tabs));
  ASSERT_EQ(2u, tabs.size());
  EXPECT_EQ(36000u, tabs[0].command);
  EXPECT_EQ(36002u, tabs[1].command);
  EXPECT_TRUE(GetIndustrySchemeTabs(0).empty());
  g_pBlockCfgData = previous;
}

TEST(GridBars, WithoutPresetsTheViewModeBarHoldsThePlainQuotesAlone) {
  FreeGridPresets();
  EXPECT_EQ((std::vector<std::string>{"行情报价"}), GetModeBarItems(0));
  EXPECT_EQ((std::vector<std::string>{"行情报价"}), GetModeBarItems(20));
}

}  // namespace
