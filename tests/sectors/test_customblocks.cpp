// Custom sectors and my-stocks: the member file's lines as the writers leave them, the readers
// behind the category lists, and the key caches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hisdatacache.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "store2_fixture.h"

namespace {

// Exercises the custom-sector and my-stocks functions against real member files: a test writes a
// file, calls an add, delete, reorder or save, then compares the exact bytes or the members read
// back. Securities are identified by their index in the loaded store, while the files hold market
// and code, so the helpers translate between the two. The sector list, the colours, the user
// settings and the caches are globals, which SetUp and TearDown put back. A file changed behind
// the functions' back needs the list cache cleared before it is read again.
class CustomBlockTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    UserSettings.BlockToHead = 0;
    UserSettings.AddBlockPrompt = 0;
    UserSettings.BlockColorInHQTab = 0;
    LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "万科A", 0),
               Stock("000004", "国华", 0), Stock("000005", "世纪", 0)},
              {Stock("600000", "浦发银行", 1), Stock("600004", "白云机场", 1)});
    // The first number is the type and the second the market. IF15 is there as a near miss for the
    // .IF sector, and the markets 34 and 49 serve the alias test.
    LoadExtended({{1, 31, "00700", "腾讯"}, {1, 34, "150001", "分级"}, {1, 49, "08001", "创业"},
                  {3, 47, "IF1501", "期指"}, {3, 47, "IFL8", "连续"}, {3, 47, "IF15", "短"}});
    // One sector of each kind: an ordinary one with a file, a computed one whose short name starts
    // with a dot, and one whose short name would lead out of the folder. The functions that take a
    // sector number see them as 2, 3 and 4.
    std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
    std::strcpy(g_BlockCfg[0].Name, "板块A");
    std::strcpy(g_BlockCfg[0].Stem, "BKA");
    std::strcpy(g_BlockCfg[1].Name, "股指");
    std::strcpy(g_BlockCfg[1].Stem, ".IF");
    std::strcpy(g_BlockCfg[2].Name, "坏名");
    std::strcpy(g_BlockCfg[2].Stem, "..\\..\\x");
    g_nBlockNum = 3;
    std::memset(g_BlockColors, 0, sizeof g_BlockColors);
    SetZxgUser("", false);
    // The category lists reach the member files through this hook, so the my-stocks category read
    // in a later test depends on it.
    SetCustomBlockReader(&GetCustomBlockGp);
  }
  void TearDown() override {
    SetCustomBlockReader(nullptr);
    g_nBlockNum = 0;
    SetZxgUser("", false);
    Store2Test::TearDown();
  }
  std::string File(const char* stem) {
    return ReadBytes(UserPath(std::string("blocknew\\") + stem + ".blk"));
  }
  // The bytes are written past the sector functions, so the cached lists are dropped here;
  // otherwise a later read could return the members from before the write.
  void Put(const char* stem, const std::string& bytes) {
    WriteBytes(UserPath(std::string("blocknew\\") + stem + ".blk"), bytes);
    g_HisDataCache.ClearLists();
  }
  int Index(int market, const char* code) {
    return g_pHqDataMgr->GetIndexBySetCode(BlockKey(market, code).c_str());
  }
  std::vector<int> Members(int customIndex) {
    int out[64];
    int n = GetCustomBlockGp(customIndex, out, 64, FALSE);
    return std::vector<int>(out, out + n);
  }
};

const char kFive[] = "0000001\r\n0000002\r\n1600000\r\n0000004\r\n0000005\r\n";

TEST_F(CustomBlockTest, AddingAMemberAlreadyInTheFileMovesItToTheEndOrTop) {
  Put("BKA", kFive);
  ASSERT_EQ(AddGpToBlock(2, "600000", 1, FALSE), 1);
  // The line is taken out of the middle and appended with a break in front of it. The file already
  // ended with a break, so an empty line appears, which the reader skips: there are still five
  // members.
  EXPECT_EQ(File("BKA"), "0000001\r\n0000002\r\n0000004\r\n0000005\r\n\r\n1600000");
  EXPECT_EQ(Members(2).size(), 5u);

  UserSettings.BlockToHead = 1;
  Put("BKA", kFive);
  ASSERT_EQ(AddGpToBlock(2, "600000", 1, FALSE), 1);
  // At the top the line is written with its break behind it, so no empty line arises.
  EXPECT_EQ(File("BKA"), "1600000\r\n0000001\r\n0000002\r\n0000004\r\n0000005\r\n");

  // The last line without a break: no blank line is left behind.
  UserSettings.BlockToHead = 0;
  Put("BKA", "\r\n0000001\r\n1600000");
  ASSERT_EQ(AddGpToBlock(2, "600000", 1, FALSE), 1);
  EXPECT_EQ(File("BKA"), "\r\n0000001\r\n1600000");
}

TEST_F(CustomBlockTest, KeysCarryTheMarketAsTheFilesDo) {
  ASSERT_EQ(AddGpToBlock(0, "600000", 1, FALSE), 1);
  ASSERT_EQ(AddGpToBlock(0, "00700", 31, FALSE), 1);
  ASSERT_EQ(AddGpToBlock(0, "000002", 0, FALSE), 1);
  // Markets 0 and 1 are a single digit in front of the code, while 31 is written with a # after
  // it. Each addition starts with a break, so a new file begins with an empty line.
  EXPECT_EQ(File("ZXG"), "\r\n1600000\r\n31#00700\r\n0000002");
  EXPECT_EQ(g_bZxgChanged.load(), 1);
  LoadBlockCache();
  EXPECT_TRUE(IsZxgCode(31, "00700"));
  EXPECT_TRUE(IsZxgCode(1, "600000"));
  // The key includes the market: the same code under market 0 is another security.
  EXPECT_FALSE(IsZxgCode(0, "600000"));
  // The category list of my-stocks reads the same file.
  int out[8];
  ASSERT_EQ(GetCategoryStocks(0, 15, 0, out, 8), 3);
  EXPECT_EQ(out[0], Index(1, "600000"));
  EXPECT_EQ(out[1], Index(31, "00700"));
  // The buffer's size caps the result: with room for 2 of the 3 members, 2 are returned.
  EXPECT_EQ(GetCategoryStocks(0, 15, 0, out, 2), 2);
}

TEST_F(CustomBlockTest, DeleteMatchesTheAliasMarkets) {
  Put("ZXG", "0000001\r\n33#150001\r\n31#08001\r\n1600000\r\n");
  EXPECT_EQ(DelGpFromBlock(15, 0, Index(34, "150001"), FALSE), 1);
  EXPECT_EQ(DelGpFromBlock(15, 0, Index(49, "08001"), FALSE), 1);
  EXPECT_EQ(File("ZXG"), "0000001\r\n1600000\r\n");
  EXPECT_EQ(DelGpFromBlock(15, 0, Index(0, "000005"), FALSE), 0);   // not a member
  EXPECT_EQ(DelGpFromBlock(17, 0, Index(0, "000001"), FALSE), 0);   // not a sector list
  EXPECT_EQ(DelGpFromBlock(15, 0, -1, FALSE), 0);
  EXPECT_EQ(File("ZXG"), "0000001\r\n1600000\r\n");
}

TEST_F(CustomBlockTest, MyStocksExtraRecordsFollowAddsAndRemovalsOnDisk) {
  g_pExtraDataLists = new CExtraDataLists;
  ASSERT_EQ(AddGpToBlock(0, "600000", 1, FALSE), 1);
  ASSERT_EQ(AddGpToBlock(0, "00700", 31, FALSE), 1);
  ASSERT_EQ(AddGpToBlock(2, "000002", 0, FALSE), 1);   // a custom sector keeps no record
  ASSERT_EQ(g_pExtraDataLists->GetMyStockExtraCount(), 2);
  EXPECT_NE(g_pExtraDataLists->FindMyStockExtra(1, "600000"), nullptr);
  EXPECT_EQ(g_pExtraDataLists->FindMyStockExtra(0, "000002"), nullptr);
  // Saved at once: 80 bytes a record.
  EXPECT_EQ(ReadBytes(UserPath("blocknew\\zxgmore.dat")).size(), 160u);

  ASSERT_EQ(DelGpFromBlock(15, 0, Index(1, "600000"), FALSE), 1);
  EXPECT_EQ(g_pExtraDataLists->FindMyStockExtra(1, "600000"), nullptr);
  EXPECT_EQ(ReadBytes(UserPath("blocknew\\zxgmore.dat")).size(), 80u);

  // Reloading the caches rereads the records from the file.
  g_pExtraDataLists->ClearMyStockExtras(FALSE);
  LoadBlockCache();
  ASSERT_EQ(g_pExtraDataLists->GetMyStockExtraCount(), 1);
  EXPECT_NE(g_pExtraDataLists->FindMyStockExtra(31, "00700"), nullptr);
  delete g_pExtraDataLists;
  g_pExtraDataLists = nullptr;
}

TEST_F(CustomBlockTest, SwapOfFirstAndLastRotatesOtherwiseExchanges) {
  int a = Index(0, "000001"), b = Index(0, "000002"), c = Index(1, "600000"),
      d = Index(0, "000004");
  Put("BKA", "0000001\r\n0000002\r\n1600000\r\n0000004\r\n");
  // The first and last members do not trade places: a moves behind d and the others shift up, so a
  // b c d becomes b c d a.
  SwapBlockGp(2, a, d);
  EXPECT_EQ(Members(2), (std::vector<int>{b, c, d, a}));
  SwapBlockGp(2, a, b);   // last with first: to the front
  EXPECT_EQ(Members(2), (std::vector<int>{a, b, c, d}));
  SwapBlockGp(2, b, c);
  EXPECT_EQ(Members(2), (std::vector<int>{a, c, b, d}));
  EXPECT_EQ(File("BKA"), "0000001\r\n1600000\r\n0000002\r\n0000004\r\n");
  // d is taken out and put directly before c, so a c b d becomes a d c b.
  MoveBlockGp(2, d, c, TRUE);
  EXPECT_EQ(Members(2), (std::vector<int>{a, d, c, b}));
}

TEST_F(CustomBlockTest, ReorderingKeepsLinesOfSecuritiesNotLoaded) {
  int a = Index(0, "000001"), b = Index(0, "000002");
  Put("BKA", "0000001\r\n71#99999\r\n0000002\r\n0000004\r\n");
  SwapBlockGp(2, b, a);
  EXPECT_EQ(File("BKA"), "0000002\r\n71#99999\r\n0000001\r\n0000004\r\n");
}

TEST_F(CustomBlockTest, FeatureSectorsAreComputedAndCannotBeEdited) {
  // ".IF": type-3 securities with "IF", then a digit and four characters, or "L" and two.
  std::vector<int> m = Members(3);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], Index(47, "IF1501"));
  EXPECT_EQ(m[1], Index(47, "IFL8"));
  EXPECT_EQ(AddGpToBlock(3, "600000", 1, FALSE), 0);
  EXPECT_EQ(m_boxes.size(), 1u);   // shown even when not interactive
  EXPECT_EQ(DelGpFromBlock(-1, 1, Index(47, "IF1501"), FALSE), 0);
  int list[] = {Index(1, "600000")};
  // Saving counts the sectors from 0, so 1 is the .IF sector that reading and adding call 3.
  EXPECT_EQ(SaveGpListToBlock(list, 1, 1, FALSE, TRUE), 0);
  EXPECT_FALSE(Exists(UserPath("blocknew\\.IF.blk")));
}

TEST_F(CustomBlockTest, StemsAndUserNamesNeverLeaveTheFolder) {
  // Sector 4 has the short name with the parent folders in it: nothing is added and it reads as
  // empty.
  EXPECT_EQ(AddGpToBlock(4, "600000", 1, FALSE), 0);
  EXPECT_TRUE(Members(4).empty());
  SetZxgUser("../evil", true);
  // A user name that does not fit a file name falls back to the common my-stocks file, while alice
  // gets a file of her own.
  EXPECT_EQ(GetZxgFileName(), "blocknew\\ZXG.blk");
  SetZxgUser("alice", true);
  EXPECT_EQ(GetZxgFileName(), "blocknew\\ZXG_alice.blk");
  ASSERT_EQ(AddGpToBlock(0, "600000", 1, FALSE), 1);
  EXPECT_EQ(File("ZXG_alice"), "\r\n1600000");
}

TEST_F(CustomBlockTest, OverwriteSaveAndTheClearQuestion) {
  BOOL clear = TRUE;
  Put("BKA", "\r\n  \r\n");
  EXPECT_EQ(AskClearBlockBeforeAdd(0, &clear, FALSE), 0);   // blank lines only: no question
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(clear, TRUE);
  // The -1 stands for no security and is left out of the file, which gets two lines from three
  // entries.
  int list[] = {Index(1, "600000"), -1, Index(31, "00700")};
  SaveGpListToBlock(list, 3, 0, FALSE, TRUE);
  EXPECT_EQ(File("BKA"), "\r\n1600000\r\n31#00700");
  EXPECT_EQ(AskClearBlockBeforeAdd(0, &clear, TRUE), 1);
  EXPECT_EQ(clear, FALSE);
  // Without overwriting, a member already present follows the same rule as a single addition: its
  // old line goes and a new one is appended.
  SaveGpListToBlock(list, 1, 0, FALSE, FALSE);   // appended: moves to the end
  EXPECT_EQ(File("BKA"), "\r\n31#00700\r\n1600000");
}

// Starts at a value that is no sector position, because 0 is a valid one; if it is unchanged, the
// hook was not called.
int g_shownSector = -100;
BOOL RecordShownSector(int code) {
  g_shownSector = code;
  return TRUE;
}

TEST_F(CustomBlockTest, SavingWithGridRefreshShowsTheSectorInTheGrid) {
  int list[] = {Index(1, "600000")};
  // No grid to show it in: the sector is only flagged as changed.
  g_bBlockChanged[0] = 0;
  EXPECT_EQ(SaveGpListToBlock(list, 1, 0, TRUE, TRUE), 0);
  EXPECT_EQ(g_bBlockChanged[0].load(), 1);

  SetGridSectorShower(&RecordShownSector);
  g_bBlockChanged[0] = 0;
  EXPECT_NE(SaveGpListToBlock(list, 1, 0, TRUE, TRUE), 0);
  EXPECT_EQ(g_shownSector, 0);
  // The sector was shown at once, so it is not flagged as changed as well.
  EXPECT_EQ(g_bBlockChanged[0].load(), 0);
  // Without the refresh asked, nothing is shown.
  g_shownSector = -100;
  EXPECT_EQ(SaveGpListToBlock(list, 1, 0, FALSE, TRUE), 0);
  EXPECT_EQ(g_shownSector, -100);
  SetGridSectorShower(nullptr);
}

TEST_F(CustomBlockTest, ListCacheIsUsedOnlyWhenSwitchedOn) {
  Put("BKA", "0000001\r\n");
  EXPECT_EQ(Members(2).size(), 1u);
  // Written directly and not through Put, so the cached list stays and the next read still gives
  // one member.
  WriteBytes(UserPath("blocknew\\BKA.blk"), "0000001\r\n0000002\r\n");
  EXPECT_EQ(Members(2).size(), 1u);   // cached
  UserSettings.BlockCache = 0;
  EXPECT_EQ(Members(2).size(), 2u);
  // SetUp does not set this switch, so it is turned on again here.
  UserSettings.BlockCache = 1;
}

// A colour entry belongs to a sector by its name, not its position: 板块A is sector 2 but has its
// colour in entry 3. The stock is in both lists. Category 6 gets the my-stocks colour, and
// category 15, my-stocks itself, gets the next sector's, since there the first would mark every
// row.
TEST_F(CustomBlockTest, ColourMarksSkipMyStocksInItsOwnList) {
  std::strcpy(g_BlockColors[0].Name, "自选股");
  g_BlockColors[0].Color = 0x0000FF;
  std::strcpy(g_BlockColors[3].Name, "板块A");
  g_BlockColors[3].Color = 0x00FF00;
  Put("ZXG", "1600000\r\n");
  Put("BKA", "1600000\r\n0000001\r\n");
  LoadBlockCache();
  const StockInfo* pf = g_pHqDataMgr->GetStockByIndex(Index(1, "600000"));
  EXPECT_EQ(GetGpBlockColor(pf, 7, 6), 0x0000FFu);
  EXPECT_EQ(GetGpBlockColor(pf, 7, 15), 0x00FF00u);
  EXPECT_EQ(GetGpColorBlockNo(pf), 3);
  // With the setting off the colour passed in, 7, comes back; once it is on, the sector's own
  // colour does.
  EXPECT_EQ(GetBlockColor(2, 7), 7u);
  UserSettings.BlockColorInHQTab = 1;
  EXPECT_EQ(GetBlockColor(2, 7), 0x00FF00u);
  UserSettings.BlockColorInHQTab = 0;
}

}  // namespace
