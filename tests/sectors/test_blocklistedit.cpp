// The custom-sector list edits: the name dialog's checks, creation, renaming and deletion with
// their member files, and the differences between the manager page and the chooser.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/settings/sectorlist.h"
#include "platform/sys/files.h"
#include "sectors/blocks/blocklistedit.h"
#include "sectors/blocks/customblocks.h"
#include "store2_fixture.h"

namespace {

// Covers the edits to the custom-sector list, which lives in the global array g_BlockCfg with its
// count g_nBlockNum, and their effect on the member files under blocknew. SetUp puts one sector,
// Tech, in the list with a one-line file, so each test starts from a known list, and TearDown
// zeroes the count again. The tests check three things together: the return value, the message
// handed back through the pointer, and what is left in the array and on disk.
class BlockEditTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
    std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
    std::strcpy(g_BlockCfg[0].Name, "Tech");
    std::strcpy(g_BlockCfg[0].Stem, "TECH");
    g_nBlockNum = 1;
    WriteBytes(UserPath("blocknew\\TECH.blk"), "1600000\r\n");
  }
  void TearDown() override {
    g_nBlockNum = 0;
    Store2Test::TearDown();
  }
  bool HasFile(const char* stem) {
    return Exists(UserPath(std::string("blocknew\\") + stem + ".blk"));
  }
};

// The field tells which input is at fault, 0 for the name and 1 for the short name, and is
// compared only where a message is expected. The reserved short names are matched with case: ZXG
// is refused while zxg passes. Blanks around a valid short name, as in " WD ", are accepted.
TEST_F(BlockEditTest, NameDialogChecks) {
  const struct {
    const char* name;
    const char* stem;
    const char* message;
    int field;
  } cases[] = {
      {"   ", "AB", "请输入板块名称!", 0},
      {"我的", "", "请输入板块简称!用字母或数字,不能是特殊字符", 1},
      {"我的", "a/b", "请输入板块简称!用字母或数字,不能是特殊字符", 1},
      {"我的", "ZXG", "存在相同的板块简称,请重新输入!", 1},
      {"我的", "TJG", "存在相同的板块简称,请重新输入!", 1},
      {"我的", "zxg", nullptr, 0},
      {"我的", " WD ", nullptr, 0},
  };
  for (const auto& c : cases) {
    int field = -1;
    const char* m = CheckBlockNameTexts(c.name, c.stem, &field);
    if (c.message) {
      ASSERT_NE(nullptr, m) << c.stem;
      EXPECT_STREQ(c.message, m);
      EXPECT_EQ(c.field, field) << c.stem;
    } else {
      EXPECT_EQ(nullptr, m) << c.stem;
    }
  }
}

TEST_F(BlockEditTest, CreateComparesAsItsCallerDoesAndEmptiesALeftoverFile) {
  const char* m = nullptr;
  // The page ignores ASCII case, the chooser does not.
  EXPECT_FALSE(CreateCustomBlock("TECH", "T2", kBlockEditPage, &m));
  EXPECT_STREQ("存在同名的板块,不能新建！", m);
  // My-stocks is not an entry of g_BlockCfg, yet its name counts as taken.
  EXPECT_FALSE(CreateCustomBlock("自选股", "T2", kBlockEditChooser, &m));
  EXPECT_STREQ("存在同名的板块,不能新建！", m);
  EXPECT_FALSE(CreateCustomBlock("Other", "TECH", kBlockEditChooser, &m));
  EXPECT_STREQ("存在同名的板块简称,不能新建!请更换板块简称!", m);
  EXPECT_FALSE(CreateCustomBlock("Other", "TECH", kBlockEditPage, &m));
  EXPECT_STREQ("存在同名的板块简称,不能新建！", m);
  EXPECT_EQ(1, g_nBlockNum);

  // A file left under the new short name must not give the new sector old members, so creation has
  // to empty it.
  WriteBytes(UserPath("blocknew\\LEFT.blk"), "0000001\r\n");
  ASSERT_TRUE(CreateCustomBlock(" TECH ", " LEFT ", kBlockEditChooser, &m));
  ASSERT_EQ(2, g_nBlockNum);
  EXPECT_STREQ("TECH", g_BlockCfg[1].Name);
  EXPECT_STREQ("LEFT", g_BlockCfg[1].Stem);
  EXPECT_EQ("", ReadBytes(UserPath("blocknew\\LEFT.blk")));
  int out[4];
  // The reader's numbers run two ahead of the array: g_BlockCfg[0] is sector 2 and the new
  // g_BlockCfg[1] is sector 3. The old sector still has its one member.
  EXPECT_EQ(0, GetCustomBlockGp(3, out, 4, FALSE));
  EXPECT_EQ(1, GetCustomBlockGp(2, out, 4, FALSE));

  // A full list refuses before anything else.
  g_nBlockNum = kMaxBlockNum;
  EXPECT_NE(nullptr, CanCreateCustomBlock());
  EXPECT_FALSE(CreateCustomBlock("New", "NEW", kBlockEditPage, &m));
  // The refusal carries the same text that CanCreateCustomBlock returns, so both ways report a
  // full list alike.
  EXPECT_STREQ(CanCreateCustomBlock(), m);
}

TEST_F(BlockEditTest, RenameMovesTheFileOrCreatesItAndDeleteRemovesIt) {
  const char* m = nullptr;
  ASSERT_TRUE(CreateCustomBlock("二号", "TWO", kBlockEditChooser, &m));
  // Rename and delete take the position in g_BlockCfg, not the reader's number: 1 is the sector
  // just created.
  EXPECT_FALSE(RenameCustomBlock(1, "Tech", "T3", kBlockEditChooser, &m));
  EXPECT_STREQ("存在同名的板块,不能改名！", m);
  EXPECT_FALSE(RenameCustomBlock(1, "三号", "TECH", kBlockEditPage, &m));
  EXPECT_STREQ("存在同名的板块简称,不能改名！", m);
  // Its own name and short name are no clash.
  EXPECT_TRUE(RenameCustomBlock(0, "Tech", "TECH", kBlockEditPage, &m));

  ASSERT_TRUE(RenameCustomBlock(0, "科技", "KJ", kBlockEditPage, &m));
  EXPECT_FALSE(HasFile("TECH"));
  EXPECT_EQ("1600000\r\n", ReadBytes(UserPath("blocknew\\KJ.blk")));
  EXPECT_EQ("科技", GetBlockName(2));

  // A missing member file: created empty under the new short name.
  DeleteFileA(UserPath("blocknew\\TWO.blk").c_str());
  ASSERT_TRUE(RenameCustomBlock(1, "二号", "ER", kBlockEditChooser, &m));
  EXPECT_TRUE(HasFile("ER"));
  EXPECT_FALSE(HasFile("TWO"));

  // The question quotes the short name, not the name 科技.
  EXPECT_EQ("您确定删除板块\"KJ\"吗？", DeleteBlockQuestion(0));
  ASSERT_TRUE(DeleteCustomBlock(0, &m));
  EXPECT_FALSE(HasFile("KJ"));
  ASSERT_EQ(1, g_nBlockNum);
  // Deletion closes the gap: the second sector moves from g_BlockCfg[1] to [0] and is now sector
  // 2, so a number kept from before a deletion points elsewhere.
  EXPECT_EQ("ER", GetBlockStem(2));
  EXPECT_FALSE(DeleteCustomBlock(5, &m));
}

}  // namespace
