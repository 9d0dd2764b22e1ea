// The custom-sector list and the sector colours: whole records only and at most 400, names cut
// on character boundaries, the older files converted, the Hong Kong my-stocks seed, saves that
// fail without touching the file or the table.
#include <cstring>
#include <filesystem>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/colorscheme.h"
#include "app/settings/sectorlist.h"
#include "appcore_fixture.h"

namespace fs = std::filesystem;

namespace {

class SectorListTest : public AppCoreTest {
 protected:
  void SetUp() override {
    AppCoreTest::SetUp();
    fs::create_directories(m_program + "K0002/blocknew");
    g_HKVersion = 0;
  }
  static std::string Record(const std::string& name, const std::string& stem, char reserved = 0) {
    std::string r(120, '\0');
    std::memcpy(&r[0], name.data(), std::min<size_t>(name.size(), 50));
    std::memcpy(&r[50], stem.data(), std::min<size_t>(stem.size(), 50));
    std::memset(&r[100], reserved, 20);
    return r;
  }
  static std::string OldRecord(const std::string& name, const std::string& stem) {
    std::string r(19, '\0');
    std::memcpy(&r[4], name.data(), std::min<size_t>(name.size(), 10));
    std::memcpy(&r[14], stem.data(), std::min<size_t>(stem.size(), 5));
    return r;
  }
};

TEST_F(SectorListTest, OnlyWholeRecordsAreSectors) {
  // 121 bytes: one record and one byte of a second, which is no sector.
  WriteFile(UserPath("blocknew\\blocknew.cfg"), Record("科技", "KJ") + "X");
  LoadBlockCfg();
  EXPECT_EQ(1, g_nBlockNum);
  EXPECT_STREQ("科技", g_BlockCfg[0].Name);
  EXPECT_STREQ("KJ", g_BlockCfg[0].Stem);
  EXPECT_EQ(0, g_BlockCfg[1].Name[0]);
  // 401 records: the first 400.
  std::string many;
  for (int i = 0; i < 401; ++i) many += Record("S" + std::to_string(i), "s" + std::to_string(i));
  WriteFile(UserPath("blocknew\\blocknew.cfg"), many);
  LoadBlockCfg();
  EXPECT_EQ(400, g_nBlockNum);
  EXPECT_STREQ("S399", g_BlockCfg[399].Name);
}

TEST_F(SectorListTest, NamesAreEndedOnACharacterAndTheLongestIsKept) {
  const std::string fifty(50, 'a');
  // 47 ASCII bytes then a double-byte character over bytes 47 and 48, then 'z' at 49.
  std::string cut = std::string(47, 'b') + "股z";
  WriteFile(UserPath("blocknew\\blocknew.cfg"),
            Record(fifty, std::string(50, 's')) + Record(cut, "c") + Record("短", "d"));
  LoadBlockCfg();
  ASSERT_EQ(3, g_nBlockNum);
  EXPECT_EQ(std::string(49, 'a'), g_BlockCfg[0].Name);
  EXPECT_EQ(std::string(49, 's'), g_BlockCfg[0].Stem);
  EXPECT_EQ(std::string(47, 'b') + "股", g_BlockCfg[1].Name);
  EXPECT_EQ(49, g_nMaxBlockNameLen);
  // Short names leave the floor of 8.
  WriteFile(UserPath("blocknew\\blocknew.cfg"), Record("短", "d"));
  LoadBlockCfg();
  EXPECT_EQ(8, g_nMaxBlockNameLen);
}

TEST_F(SectorListTest, TheOlderListIsConvertedAndWrittenOnlyAtTheNextSave) {
  WriteFile(UserPath("block.cfg"), OldRecord("蓝筹股票ABCDE", "LCGPX") + OldRecord("科技", "KJ") +
                                       OldRecord("ST板块", "ST"));
  LoadBlockCfg();
  ASSERT_EQ(3, g_nBlockNum);
  EXPECT_STREQ("蓝筹股票A", g_BlockCfg[0].Name);   // at most 9 characters
  EXPECT_STREQ("LCGP", g_BlockCfg[0].Stem);         // at most 4
  EXPECT_STREQ("ST板块", g_BlockCfg[2].Name);
  EXPECT_FALSE(Exists(UserPath("blocknew\\blocknew.cfg")));
  ASSERT_EQ(1, SaveBlockCfg());
  std::string file = ReadFile(UserPath("blocknew\\blocknew.cfg"));
  ASSERT_EQ(360u, file.size());
  EXPECT_EQ(Record("科技", "KJ"), file.substr(120, 120));
}

TEST_F(SectorListTest, SaveWritesTheEntriesAsHeldAndFailsWithoutTouchingThem) {
  WriteFile(UserPath("blocknew\\blocknew.cfg"), Record("甲", "A", 7) + Record("乙", "B", 9));
  LoadBlockCfg();
  std::snprintf(g_BlockCfg[1].Name, sizeof g_BlockCfg[1].Name, "%s", "丙丙丙丙丙");
  ASSERT_EQ(1, SaveBlockCfg());
  EXPECT_EQ(Record("甲", "A", 7) + Record("丙丙丙丙丙", "B", 9),
            ReadFile(UserPath("blocknew\\blocknew.cfg")));
  EXPECT_EQ(10, g_nMaxBlockNameLen);

  fs::remove_all(m_program + "K0002/blocknew");
  EXPECT_EQ(0, SaveBlockCfg());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(Trad("不能将板块配置文件存盘!"), Boxes()[0]);
  EXPECT_EQ(2, g_nBlockNum);
  EXPECT_STREQ("甲", g_BlockCfg[0].Name);
}

TEST_F(SectorListTest, ANewUserOfTheHongKongEditionGetsMyStocks) {
  LoadBlockCfg();
  EXPECT_FALSE(Exists(UserPath("blocknew\\ZXG.blk")));
  g_HKVersion = 1;
  LoadBlockCfg();
  EXPECT_EQ("27#HSI\r\n27#GEM\r\n", ReadFile(UserPath("blocknew\\ZXG.blk")));
  WriteFile(UserPath("blocknew\\ZXG.blk"), "0#000001\r\n");
  LoadBlockCfg();
  EXPECT_EQ("0#000001\r\n", ReadFile(UserPath("blocknew\\ZXG.blk")));
}

TEST_F(SectorListTest, ColoursDefaultsFileAndOlderFile) {
  g_CurrentScheme.color[kSlotGridName] = 0x00A0B0C0;
  BlockColorEntry t[kBlockColorNum];
  LoadBlockColors(t);
  EXPECT_STREQ("自选股", t[0].Name);
  EXPECT_EQ(0xF4E202u, +t[0].Color);
  EXPECT_STREQ("", t[19].Name);
  EXPECT_EQ(0x00A0B0C0u, +t[19].Color);

  // The older eight records fill entries 0 to 7.
  std::string old(144, '\0');
  for (int i = 0; i < 8; ++i) {
    std::string name = "旧" + std::to_string(i) + "ABCDEFG";
    std::memcpy(&old[i * 18], name.data(), 9);
    DWORD c = 0x100 + i;
    std::memcpy(&old[i * 18 + 10], &c, 4);
  }
  WriteFile(UserPath("block.clr"), old);
  LoadBlockColors(t);
  EXPECT_STREQ("旧0ABCDEF", t[0].Name);
  EXPECT_EQ(0x107u, +t[7].Color);
  EXPECT_EQ(0x00A0B0C0u, +t[8].Color);
  WriteFile(UserPath("block.clr"), old.substr(0, 143));
  LoadBlockColors(t);
  EXPECT_STREQ("", t[1].Name);   // a short older table: the defaults

  // The 1600 bytes of blocknew.clr, the bytes after the colour kept through a save.
  std::string clr(1600, '\0');
  for (int i = 0; i < 20; ++i) {
    std::string name = "板" + std::to_string(i);
    std::memcpy(&clr[i * 80], name.data(), name.size());
    DWORD c = 0x10000 * i + 1;
    std::memcpy(&clr[i * 80 + 50], &c, 4);
    clr[i * 80 + 79] = static_cast<char>(i);
  }
  WriteFile(UserPath("blocknew\\blocknew.clr"), clr);
  LoadBlockColors(t);
  EXPECT_STREQ("板3", t[3].Name);
  EXPECT_EQ(0x10000u * 19 + 1, +t[19].Color);
  ASSERT_EQ(1, SaveBlockColors(t));
  EXPECT_EQ(clr, ReadFile(UserPath("blocknew\\blocknew.clr")));
  // A short file leaves the defaults.
  WriteFile(UserPath("blocknew\\blocknew.clr"), clr.substr(0, 1599));
  LoadBlockColors(t);
  EXPECT_STREQ("自选股", t[0].Name);
}

TEST_F(SectorListTest, AColourSaveThatCannotWriteSaysSo) {
  BlockColorEntry t[kBlockColorNum];
  LoadBlockColors(t);
  fs::remove_all(m_program + "K0002/blocknew");
  EXPECT_EQ(0, SaveBlockColors(t));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(Trad("不能将板块颜色配置存盘!"), Boxes()[0]);
}

}  // namespace
