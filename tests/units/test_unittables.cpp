// The unit type and style tables, the related tabs and category tables, and the arbitrage list.
#include <gtest/gtest.h>

#include <cstring>

#include "../datastore/datastore_fixture.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "units/multiseclist.h"
#include "units/relatedtabs.h"
#include "units/unittypes.h"

namespace {

// Checks the tables that turn unit names, styles, menu commands and categories into codes, then
// the related tabs and the multi-security list built from the loaded store and global settings.
// The type and style maps must be built after the market names are set, since those names become
// grid styles. Related tabs are a snapshot of the edition and rights globals, so the tests rebuild
// them after each change. The fixtures put the globals back, because they are shared by the whole
// process.
class UnitTypeTables : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(g_GuiMarkets, 0, sizeof g_GuiMarkets);
    // Three names give the three styles expected beyond the fixed 100.
    g_nGuiMarketNum = 3;
    std::strcpy(g_GuiMarkets[0].Name, "港股");
    std::strcpy(g_GuiMarkets[1].Name, "期货");
    std::strcpy(g_GuiMarkets[2].Name, "美股");
    BuildUnitTypeMaps();
    BuildInsertUnitMap();
  }
  // Only the market count is reset; the maps stay as built.
  void TearDown() override { g_nGuiMarketNum = 0; }
};

TEST_F(UnitTypeTables, NamesAndCodes) {
  EXPECT_EQ(95u, UnitTypeMap.size());
  EXPECT_EQ(100u + 3u, UnitStyleMap.size());
  // Names match by exact case, so fxt_unit is unknown. The EXTERN units run from 100 to 139, which
  // is 99 plus their number.
  struct Case { const char* name; int code; } types[] = {
      {"FXT_UNIT", 1}, {"fxt_unit", -1}, {"JELK_UNIT", 70}, {"EXTERN1_UNIT", 100},
      {"EXTERN40_UNIT", 139}, {"GLWEB_UNIT", 58}, {"", -1}};
  for (const Case& c : types) EXPECT_EQ(c.code, LookupUnitType(c.name)) << c.name;
  EXPECT_EQ(102, LookupUnitStyle("FXT_SHDP", 1));
  // An unknown style falls back according to the unit type passed second: 199 for type 2, 99 for
  // type 1, -1 for type 0.
  EXPECT_EQ(199, LookupUnitStyle("NO_SUCH", 2));     // an HQ_UNIT style not in the map
  EXPECT_EQ(99, LookupUnitStyle("NO_SUCH", 1));
  EXPECT_EQ(-1, LookupUnitStyle("NO_SUCH", 0));      // ZST_UNIT
  EXPECT_EQ(836, LookupUnitStyle("HQGRID_期货", 8));  // the second group
  EXPECT_EQ(963, LookupUnitStyle("HQGRID_港股行情", 8));
  EXPECT_EQ(974, LookupUnitStyle("HQGRID_股转系统", 8));
  EXPECT_EQ("FXT_UNIT", UnitTypeName(1));
  EXPECT_EQ("", UnitStyleName(199));                 // a style without a name saves empty
}

TEST_F(UnitTypeTables, InsertUnitCommands) {
  // A code is the unit type times 1000 plus the style: 8836 is type 8 with style 836, the 期货 grid
  // above, and 139000 is type 139 with style 0. Hence 0 is a valid answer (type 0, style 0) and
  // only -1 means an unknown command.
  struct Case { int command, code; } cases[] = {
      {33365, 8800}, {33371, 8806}, {33377, 8833}, {33461, 8836}, {33463, -1}, {33630, 139000},
      {33591, 100000}, {33404, 0}, {33433, 5501}, {33445, 34000}, {33849, 59600}, {33850, 59601},
      {33816, 70706}, {33802, 61000}, {33334, 8974}};
  for (const Case& c : cases) EXPECT_EQ(c.code, LookupInsertUnit(c.command)) << c.command;
}

TEST(CategoryTables, DropDownRangesIncludeBothEnds) {
  const CategoryTab* futures = GetCategoryTable(4);
  ASSERT_NE(nullptr, futures);
  EXPECT_EQ(0, IsCategoryEntryMatch(0, 4099, futures[0]));
  EXPECT_EQ(1, IsCategoryEntryMatch(0, 4100, futures[0]));
  EXPECT_EQ(1, IsCategoryEntryMatch(0, 4399, futures[0]));
  // For this entry 3328 is just outside and 3329 is the first value to match.
  const CategoryTab& funds = GetCategoryTable(3)[3];
  EXPECT_EQ(-107, funds.subKind);
  EXPECT_EQ(0, IsCategoryEntryMatch(0, 3328, funds));
  EXPECT_EQ(1, IsCategoryEntryMatch(0, 3329, funds));
  // The position is the return value; the table it was found in comes back through the pointer.
  int table = 0;
  EXPECT_EQ(6, GetGridCategoryPos(19, 0, &table));   // AH对照 of the Hong Kong table
  EXPECT_EQ(2, table);
  EXPECT_EQ(2, GetGridCategoryPos(77, 0, &table));   // 9327 = 77 + 9250
  EXPECT_EQ(1, IsCategoryListed(5, 32880));
  EXPECT_EQ(0, IsCategoryListed(2, 455));            // drop-downs are not listed
  EXPECT_EQ(1, IsHostCategoryEntry(10, 45));
}

class RelatedTabs : public DataStoreTest {
 protected:
  // Edition and rights globals would otherwise decide which tabs later tests get.
  void TearDown() override {
    g_HKVersion = 0;
    g_HasTL = 0;
    DataStoreTest::TearDown();
  }
};

TEST_F(RelatedTabs, FirstTabByEditionAndFuturesKindWithoutRights) {
  BuildRelatedTabs(0);
  ASSERT_GE(g_RelatedTabs.count, 1);
  EXPECT_STREQ("关联报价", g_RelatedTabs.tab[0].title);
  g_HKVersion = 1;
  BuildRelatedTabs(0);
  EXPECT_STREQ("关联品种行情", g_RelatedTabs.tab[0].title);
  g_HKVersion = 0;
  // Without rights, kind 5 keeps only the first tab.
  BuildRelatedTabs(5);
  EXPECT_EQ(1, g_RelatedTabs.count);
  g_HasTL = 2;
  BuildRelatedTabs(5);
  ASSERT_EQ(2, g_RelatedTabs.count);
  EXPECT_EQ(24, g_RelatedTabs.tab[1].code);   // the arbitrage matrix
  // With the futures information and the spot switches: no spot-analysis tab (no unit shows
  // them), the information tab first.
  g_RelatedTabSwitches.bFuturesInfoRight = g_RelatedTabSwitches.bSpotA = 1;
  BuildRelatedTabs(5);
  for (int i = 0; i < g_RelatedTabs.count; ++i)
    EXPECT_FALSE(g_RelatedTabs.tab[i].code >= 25 && g_RelatedTabs.tab[i].code <= 30) << i;
  // The information tab now holds position 1, where the matrix stood before; position 0 stays with
  // the first tab.
  EXPECT_EQ(18, g_RelatedTabs.tab[1].code);
  g_RelatedTabSwitches = RelatedTabSwitches{};
}

TEST_F(RelatedTabs, KindsOfHomeSecurities) {
  // Index 0 is the Shenzhen share and index 1 the Shanghai index; 5000 has no record.
  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("999999", "上证指数", 1)});
  g_HasQELInfoMore = 1;
  EXPECT_EQ(17, GetRelatedTabKind(0));
  EXPECT_EQ(1, GetRelatedTabKind(1));
  EXPECT_EQ(18, GetRelatedTabKind(5000));
  // Only the right changes here, and the share's kind drops from 17 to 2.
  g_HasQELInfoMore = 0;
  EXPECT_EQ(2, GetRelatedTabKind(0));          // no information rights
  EXPECT_EQ(0, GetSecurityClassCode(0));
  EXPECT_EQ(1, GetSecurityClassCode(1));
  EXPECT_EQ(5, GetQuotePageCount(0));          // no level-2
  EXPECT_EQ(4, GetQuotePageCount(1));
  EXPECT_EQ(0, GetQuotePageCount(5000));
}

class MultiList : public DataStoreTest {
 protected:
  void TearDown() override {
    // The whole record is reset, as the test writes both the list type and its items.
    UserSettings.TL = TLSettings{};
    DataStoreTest::TearDown();
  }
};

TEST_F(MultiList, WithoutSavedListOrContractsOnly000300AndMissingSavedCodesReadNA) {
  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("000300", "沪深300", 1)});
  MultiSecurityList list;
  ASSERT_EQ(1, GetMultiSecurityList(&list, 5));
  EXPECT_STREQ("000300", list.code[0]);
  EXPECT_EQ(1, list.market[0]);
  EXPECT_EQ(1, +list.value[0]);
  // Type 1 selects the saved items in place of the default 000300.
  UserSettings.TL.TLCType = 1;
  std::strcpy(UserSettings.TL.item[0].code, "000001");
  UserSettings.TL.item[0].setcode = 0;
  std::strcpy(UserSettings.TL.item[1].code, "999998");
  UserSettings.TL.item[1].setcode = 1;
  // Four entries come back although two were filled in. An unresolved code keeps its place as N/A,
  // so later entries do not move up.
  ASSERT_EQ(4, GetMultiSecurityList(&list, 5));
  EXPECT_STREQ("000001", list.code[0]);
  EXPECT_STREQ("N/A", list.code[1]);
  EXPECT_EQ(1, list.market[1]);                // market and value stay
}

}  // namespace
