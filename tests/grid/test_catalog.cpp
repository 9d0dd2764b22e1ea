// The column catalogue: header texts by the title rules, the lists of the column-set kinds, the
// user column sets, restoring and comparing the saved sets and widths, the ranking titles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/embui.h"
#include "app/rightsrecord.h"
#include "app/settings/columnfiles.h"
#include "app/settings/usersettings.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/gridlists.h"
#include "platform/wnd/msgbox.h"

namespace {

// Fixture for tests that read and change program-wide tables and settings. SetUp puts back the
// globals it names before each test; a test that touches another one, such as g_bMarket45Columns
// or HQShowZJLX, has to look after its value itself.
class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The edition first: the tables' defaults follow it.
    g_DZVerType = 0;
    g_HKVersion = 0;
    ResetColumnTablesToDefaults();
    InitGridColumnLists();
    // The periods turn up in the expected titles: ZFPeriod 5 gives "5分钟", and the 5 and 60 below
    // match "5日___DDX" and "60日___DDX".
    UserSettings.ZFPeriod = 5;
    UserSettings.ShortPeriod = 5;
    UserSettings.LongPeriod = 60;
    UserSettings.SpecIndexUseJZAF = 0;
  }
  static std::string Title(int id, TitleInput in = {}, bool plain = false) {
    char t[96];
    FormatColumnTitle(t, sizeof t, id, in, plain);
    return t;
  }
};

TEST_F(CatalogTest, TitlesByTheirRules) {
  TitleInput two;
  two.twoLineHeader = true;
  TitleInput kind35, kind3, kind13;
  kind35.kind = 35;
  kind3.kind = 3;
  kind13.kind = 13;
  struct Case {
    int id;
    TitleInput in;
    bool plain;
    const char* expect;
  };
  // "___" marks the break between the two header lines. A percent sign comes out doubled with
  // plain false and single with plain true. Id 46 has a two-line form, which appears when
  // twoLineHeader is set and plain is false.
  const Case cases[] = {
      {-1, {}, false, "NULL"},
      {0, {}, false, "代码"},
      {14, {}, false, "涨幅%%"},
      {14, {}, true, "涨幅%"},
      {194, {}, true, "占比(%)"},
      {113, {}, false, "5日___DDX"},
      {115, {}, false, "60日___DDX"},
      {125, {}, true, "60日___主力活跃%"},
      {204, {}, false, "5分钟___换手%%"},
      {46, {}, false, "涨速%%"},
      {46, two, false, "5分钟___涨幅%%"},
      {46, two, true, "涨速%"},
      {211, two, false, "当日___净流入"},
      {211, {}, false, "净流入"},
      {130, kind35, false, "ADR代码"},
      {133, kind35, true, "ADR涨幅%"},
      {39, kind13, false, "总市值"},
      {17, kind3, false, "持仓量"},
      {107, kind3, false, "仓差"},
      {162, {}, false, "自定义数据1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expect, Title(c.id, c.in, c.plain)) << c.id;

  // No table is rebuilt after this change, so title 216 shows that the period is read when the
  // title is formatted.
  UserSettings.ZFPeriod = 3;
  EXPECT_EQ("3分钟___净流入", Title(216));
  g_DZVerType = 1;
  EXPECT_EQ("可交易量", Title(17, kind3));
  EXPECT_EQ("首笔价", Title(3, kind3));
  g_HKVersion = 1;
  EXPECT_EQ("引伸波幅%%", Title(311));
  // Four bytes are the two characters without a terminator, so a zero byte must already follow
  // them in the title. Index 2 belongs to id 162 + 2 = 164, and a text set here is used as that
  // column's title.
  std::memcpy(g_UserDataColumns[2].title, "资金", 4);
  EXPECT_EQ("资金", Title(164));
}

TEST_F(CatalogTest, EveryTitleFitsItsSlotAndNamesItsTwoLines) {
  int twoLine = 0;
  for (int id = 0; id <= kColLastId; ++id) {
    EXPECT_LE(std::strlen(GetCatalogTitle(id)), 30u) << id;
    // Adds 1 for each title with a line break, so the answer has to be exactly 0 or 1 for the
    // total to hold.
    twoLine += IsTwoLineTitle(GetCatalogTitle(id));
  }
  EXPECT_EQ("", std::string(GetCatalogTitle(kColSpacer)));
  EXPECT_EQ("", std::string(GetCatalogTitle(337)));
  EXPECT_EQ("标的证券", std::string(GetCatalogTitle(336)));
  // Counted in the catalogue's title list: 81 titles hold "___".
  EXPECT_EQ(81, twoLine);
}

TEST_F(CatalogTest, KindsShowTheirLists) {
  // Builds a fresh input for each call, so no list code or user set carries over from the call
  // before.
  auto list = [](int kind, int type, int code = -1, int colSet = 0) {
    ColumnKindInput in;
    in.kind = kind;
    in.listType = type;
    in.listCode = code;
    in.colSet = colSet;
    return GetKindColumnList(in);
  };
  ColumnList basic = list(1, 6);
  EXPECT_EQ(84, basic.count);
  // countCell is the address of the saved set's own count, not a copy. A list may have none: kind
  // 3 with type 100 gives null below, so callers must test it.
  EXPECT_EQ(&g_SavedColumnSets[kColSetBasic].nCount, basic.countCell);
  EXPECT_EQ(7.0f, basic.codeWidth);
  EXPECT_EQ(10.0f, basic.nameWidth);
  EXPECT_EQ(51, list(2, -1, 3311).count);   // the warrant set
  EXPECT_EQ(47, list(2, 81).count);         // Hong Kong
  EXPECT_EQ(30, list(3, 100).count);
  EXPECT_EQ(nullptr, list(3, 100).countCell);
  EXPECT_EQ(36, list(3, 80).count);         // futures
  EXPECT_EQ(14.0f, list(12, 55).codeWidth);
  EXPECT_EQ(23.0f, list(12, 76).nameWidth);
  EXPECT_EQ(14, list(34, 19).count);
  EXPECT_EQ(17, list(34, 19, -1, 1).count);   // another user set wins over kind 34's own list
  EXPECT_EQ(16.5f, list(35, 34).nameWidth);
  // Kind 6: list type 95 takes market 45's own columns only with the edition's switch.
  const int plain6 = list(6, 95).count;
  EXPECT_EQ(plain6, list(6, 90).count);
  // The switch takes effect on the next call, without InitGridColumnLists. It is set back to 0
  // below because SetUp leaves it alone.
  g_bMarket45Columns = 1;
  EXPECT_EQ(17, list(6, 95).count);
  EXPECT_EQ(168, list(6, 95).ids[14]);
  EXPECT_EQ(plain6, list(6, 90).count);
  g_bMarket45Columns = 0;
  EXPECT_EQ(plain6, list(6, 95).count);
  // Fund lists: the short prefix by list type and the edition values.
  g_HasLCMatch = 0;
  EXPECT_EQ(7, list(8, 106).count);
  g_HasLCMatch = 1;
  EXPECT_EQ(10, list(8, 106).count);
  g_HasLCMatch = 0;
  g_NewJy = 1;
  EXPECT_EQ(9, list(8, 85).count);
  g_NewJy = 0;
  EXPECT_EQ(11, list(8, 85).count);
  g_NewJy = 1;
  EXPECT_EQ(16, list(8, 84).count);
  EXPECT_EQ(6, list(9, 108).count);
  EXPECT_EQ(8, list(9, 86).count);
}

TEST_F(CatalogTest, UserSetsAndTheSectorIndexColumn) {
  EXPECT_EQ(17, GetUserColumnSet(1).count);
  EXPECT_EQ(16, GetUserColumnSet(2).count);
  g_bMultiDayFundFlow = 1;
  EXPECT_EQ(35, GetUserColumnSet(1).count);
  EXPECT_EQ(31, GetUserColumnSet(2).count);
  // This must be 0 before the loop, since it brings the long lists by itself and would hide the
  // effect of the other two values.
  g_bMultiDayFundFlow = 0;
  // The login answer's multi-day fund flow counts only with the DDE-support option.
  const int dde = UserSettings.HQShowZJLX;
  for (int right : {0, 1})
    for (int option : {0, 1}) {
      g_UserRight.bFundFlowDays = right;
      UserSettings.HQShowZJLX = option;
      // The conditional covers the whole of "right && option", so the long lists of 35 and 31 are
      // expected for 1,1 alone. The label prints the pair, for example "10".
      EXPECT_EQ(right && option ? 35 : 17, GetUserColumnSet(1).count) << right << option;
      EXPECT_EQ(right && option ? 31 : 16, GetUserColumnSet(2).count) << right << option;
    }
  g_UserRight.bFundFlowDays = 0;
  UserSettings.HQShowZJLX = dde;
  EXPECT_EQ(13, GetUserColumnSet(3).count);
  EXPECT_EQ(10, GetUserColumnSet(4).count);
  EXPECT_EQ(24, GetUserColumnSet(5).count);

  ColumnKindInput in;
  in.kind = 38;
  in.listType = 18;
  UserSettings.SpecIndexUseJZAF = 1;
  EXPECT_EQ(284, GetKindColumnList(in).ids[3]);
  in.listType = 15;
  EXPECT_EQ(14, GetKindColumnList(in).ids[3]);
  in.listType = 18;
  // The result is dropped on purpose: this call puts 284 at index 3 again, and the next one must
  // find 14 there once the setting is off.
  GetKindColumnList(in);
  UserSettings.SpecIndexUseJZAF = 0;
  EXPECT_EQ(14, GetKindColumnList(in).ids[3]);
}

TEST_F(CatalogTest, RestoringAndComparing) {
  EXPECT_EQ(1, IsDefaultColumnOrder());
  EXPECT_EQ(1, IsDefaultColumnWidths());
  g_SavedColumnSets[kColSetUS].nIds[5] = 13;
  g_fColumnWidths[20] = 7.00005f;
  EXPECT_EQ(0, IsDefaultColumnOrder());
  EXPECT_EQ(1, IsDefaultColumnWidths());   // within 0.0001
  g_fColumnWidths[20] = 7.5f;
  g_fColumnWidths[41] = 3;
  EXPECT_EQ(0, IsDefaultColumnWidths());
  // The questions: No keeps, Yes restores.
  int answer = IDNO;
  std::string asked;
  // Stands in for the message box and keeps its text. A null text becomes an empty string, because
  // a std::string can't be assigned from null.
  QelSetMessageBoxHook([&](HWND, LPCSTR text, LPCSTR, UINT) {
    asked = text ? text : "";
    return answer;
  });
  // The answer No returns 0 and leaves the changed id in the table, which the next check confirms.
  EXPECT_EQ(0, ResetGridColumnOrder(nullptr, FALSE));
  EXPECT_EQ(0, IsDefaultColumnOrder());
  EXPECT_FALSE(asked.empty());
  answer = IDYES;
  EXPECT_EQ(1, ResetGridColumnOrder(nullptr, FALSE));
  EXPECT_EQ(1, ResetGridColumnWidths(nullptr, FALSE));
  // Taken out before the test ends, since the hook refers to the local answer and asked.
  QelSetMessageBoxHook(nullptr);
  EXPECT_EQ(1, IsDefaultColumnOrder());
  EXPECT_EQ(1, IsDefaultColumnWidths());
  EXPECT_EQ(0.0f, g_fColumnWidths[41]);
  EXPECT_EQ(8.5f, g_fColumnWidths[17]);
  // The commodity set compares with the default of the edition at start.
  g_DZVerType = 2;
  // Refills the tables under edition 2; without it the commodity set would still hold the list of
  // edition 0.
  ResetColumnTablesToDefaults();
  EXPECT_EQ(1, IsDefaultColumnOrder());
  EXPECT_EQ(11, g_SavedColumnSets[kColSetCommodity].nIds[9]);
}

TEST_F(CatalogTest, RankingTitles) {
  BYTE kinds[9];
  GetDefaultRankKinds(kinds, FALSE);
  const BYTE plain[9] = {1, 2, 6, 4, 5, 3, 7, 8, 9};
  EXPECT_EQ(0, std::memcmp(kinds, plain, 9));
  GetDefaultRankKinds(kinds, TRUE);
  EXPECT_EQ(12, kinds[0]);
  EXPECT_EQ(20, kinds[8]);
  UserSettings.ZFPeriod = 3;
  // Kinds are placed out of order to show that each title follows the kind in its slot. Kinds 0
  // and 21 have no title and give empty strings.
  const BYTE mine[9] = {4, 15, 0, 21, 1, 18, 20, 9, 5};
  char titles[9][kRankTitleSize];
  BuildRankTitles(mine, titles);
  EXPECT_STREQ("3分钟涨速排名", titles[0]);
  EXPECT_STREQ("3分钟净流入排名", titles[1]);
  EXPECT_STREQ("", titles[2]);
  EXPECT_STREQ("", titles[3]);
  EXPECT_STREQ("今日涨幅排名", titles[4]);
  // Writes over the same buffer. Kind 4 loses both its period and "排名" in the short form, while
  // kind 18 keeps "3分钟".
  BuildRankShortTitles(mine, titles);
  EXPECT_STREQ("涨速", titles[0]);
  EXPECT_STREQ("3分钟换手", titles[5]);
  EXPECT_STREQ("资金净卖率", titles[6]);
}

}  // namespace

// The lists whose members the user edits: the two sector types, and type -1 with any code but -1
// (condition stocks) below 400, my-stocks' -2 among them.
TEST(GridLists, UserEditedLists) {
  // 399 and 400 stand on either side of the limit. It doesn't apply to the sector types: type 16
  // with code 999 still counts as user-edited.
  struct { int type, code; BOOL user; } cases[] = {
      {15, 0, 1}, {16, 999, 1}, {-1, -2, 1}, {-1, 0, 1}, {-1, 399, 1},
      {-1, -1, 0}, {-1, 400, 0}, {-1, 700, 0}, {17, 0, 0}, {0, 0, 0},
  };
  for (auto& c : cases) EXPECT_EQ(c.user, IsUserBlockType(c.type, c.code)) << c.type << " " << c.code;
}
