// The analysis-period table: defaults of a fresh user.ini, the keys of [PRD] and [Other], period
// codes with the user-defined entries they add, cycling, positions and the predicates.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/appdirs.h"
#include "app/settings/periodtable.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"

namespace {

// Exercises the global period table by loading it from a user.ini that each test controls, then
// checking the lookups, the predicates and the stored keys. SetUp makes a temporary root and
// points the program's folders at it; TearDown removes it. The table is a global that outlives a
// test, so each test calls LoadPeriodTable before its checks, after WriteIni where it needs its
// own keys. Profile reads go through a cache, so the helpers flush it whenever the file and the
// cache could differ.
class PeriodTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("periods", {"K0002"});
    // A fatal failure in SetUp keeps the test body from running, so no test works on folders that
    // were not made.
    ASSERT_FALSE(root_.empty());
    SetTestFolders(root_);
  }
  void TearDown() override {
    QelFlushProfileCache();
    std::filesystem::remove_all(root_);
  }
  // Replaces the whole file, so keys from an earlier write do not survive. The temporary stream
  // closes at the end of its statement, before the flush, and binary mode keeps the \r\n pairs as
  // written.
  void WriteIni(const std::string& text) {
    std::ofstream(root_ + "/K0002/user.ini", std::ios::binary) << text;
    QelFlushProfileCache();
  }
  // A missing key reads as -99, which no test expects as a stored value.
  int IniInt(const char* key) {
    QelFlushProfileCache();
    return (int)GetPrivateProfileInt("PRD", key, -99, (std::string(g_UserDir) + "user.ini").c_str());
  }
  std::string root_;
};

TEST_F(PeriodTableTest, FreshFileGivesTheStandardTableAndCyclesItsFirstTwelve) {
  LoadPeriodTable();
  const char* names[] = {"1分钟", "5分钟", "15分钟", "30分钟", "60分钟", "日线", "周线",
                         "月线", "10分钟", "45日线", "季线", "年线", "5秒",    "15秒"};
  // Position and type are different numbers: position 0 holds type 7, positions 1 to 7 hold types
  // 0 to 6, and only from 8 on do the two agree.
  const int types[] = {7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
  ASSERT_EQ(14, g_nPeriodCount);
  EXPECT_EQ(0, g_nDiyPeriodCount);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(types[i], g_PeriodTable[i].type) << i;
    EXPECT_STREQ(names[i], GetPeriodName(types[i])) << i;
    EXPECT_STREQ(names[i], g_PeriodTable[i].name) << i;
  }
  // Forward from the last position wraps to 0. Backward from 0 passes over 13 and 12, which are
  // not in the cycle, and stops at 11.
  EXPECT_EQ(0, NextF8Period(13, TRUE));
  EXPECT_EQ(11, NextF8Period(0, FALSE));
  EXPECT_EQ(11, NextF8Period(99, FALSE));   // outside the table: from 0
  int at = 0, visited = 0;
  // The limit of 30 ends the loop should the cycle never come back to 0.
  do {
    at = NextF8Period(at, TRUE);
    ++visited;
    EXPECT_LT(at, 12);
  } while (at != 0 && visited < 30);
  EXPECT_EQ(12, visited);
  for (int i = 0; i < 14; ++i) g_PeriodTable[i].canF8 = 0;
  EXPECT_EQ(-1, NextF8Period(3, TRUE));
  g_PeriodTable[3].canF8 = 1;
  EXPECT_EQ(3, NextF8Period(3, TRUE));   // the start entry itself, reached last
}

TEST_F(PeriodTableTest, SettingsKeysShapeTheTable) {
  // Key numbers count positions from 1: PeriodName6 is position 5, which holds type 4, and
  // PeriodCanF86 is the PeriodCanF8 key of that same position. DIY_ keys count from 1 after the
  // standard entries, so DIY_PeriodName1 belongs to position 14.
  WriteIni(
      "[Other]\r\nDayNNum=0\r\nMinNNum=7\r\n"
      "[PRD]\r\nPeriodName10=Mine\r\nPeriodName6=Daily\r\nPeriodCanF86=0\r\n"
      "PeriodType1=99\r\nPeriodBaseRatio14=4\r\nDiyPrdNum=20\r\n"
      "DIY_PeriodName1=Three\r\nDIY_PeriodBaseType1=1\r\nDIY_PeriodBaseRatio1=3\r\n"
      "DIY_PeriodType2=5\r\nDIY_PeriodBaseType2=9\r\n");
  LoadPeriodTable();
  EXPECT_STREQ("1日线", GetPeriodName(9));    // DayNNum 0 is one day, the stored name ignored
  EXPECT_EQ(1, GetPeriodMultiple(9));
  EXPECT_STREQ("7分钟", GetPeriodName(8));
  // The ratio counts units of 5 seconds: PeriodBaseRatio14=4 gives 20.
  EXPECT_STREQ("20秒", GetPeriodName(13));
  EXPECT_STREQ("Daily", GetPeriodName(4));
  EXPECT_EQ(0, g_PeriodTable[5].canF8);
  EXPECT_EQ(7, g_PeriodTable[0].type);          // a standard position keeps a standard type
  // The 20 entries asked for are cut to 11, which with the 14 standard ones fill the table at 25.
  ASSERT_EQ(11, g_nDiyPeriodCount);
  ASSERT_EQ(25, g_nPeriodCount);
  EXPECT_STREQ("Three", GetPeriodName(14));
  EXPECT_STREQ("无名", GetPeriodName(16));
  EXPECT_EQ(15, g_PeriodTable[15].type);        // type 5 is no user type: its default
  EXPECT_EQ(kPeriodBaseDay, g_PeriodTable[15].baseType);
  EXPECT_EQ(2, GetPeriodMultiple(15));

  WriteIni("[PRD]\r\nDiyPrdNum=-3\r\n");
  LoadPeriodTable();
  EXPECT_EQ(14, g_nPeriodCount);
}

TEST_F(PeriodTableTest, CodesFindOrAddTheirPeriod) {
  WriteIni("[Other]\r\nDayNNum=45\r\n");
  LoadPeriodTable();
  struct Case {
    // From 1000 up, the thousands give the unit (1 seconds, 2 minutes, 3 days) and the rest the
    // count: 1015 is 15 seconds, type 13, and 3045 is 45 days, type 9 under DayNNum=45. A small
    // code is the type itself, even 24, which no entry carries here. A count of zero is refused.
    int code, type;
  } plain[] = {{1015, 13}, {5, 5}, {3045, 9}, {2010, 8}, {0, 0}, {24, 24},
               {-5, -1}, {500, -1}, {1000, -1}, {1004, -1}, {2000, -1}, {3000, -1}};
  for (const Case& c : plain) EXPECT_EQ(c.type, PeriodFromCode(c.code)) << c.code;
  EXPECT_EQ(14, g_nPeriodCount);

  // No entry means 7 minutes, so the call appends one at position 14 and stores it in user.ini;
  // the same code later finds that entry and the count stays at 15.
  EXPECT_EQ(14, PeriodFromCode(2007));
  EXPECT_STREQ("分钟*7", GetPeriodName(14));
  EXPECT_EQ(0, g_PeriodTable[14].canF8);
  EXPECT_EQ(1, IniInt("DiyPrdNum"));
  EXPECT_EQ(7, IniInt("DIY_PeriodBaseRatio1"));
  EXPECT_EQ(14, PeriodFromCode(2007));
  EXPECT_EQ(15, g_nPeriodCount);
  int day1 = PeriodFromCode(3001);
  EXPECT_EQ(15, day1);                           // never the day period
  EXPECT_STREQ("日线*1", GetPeriodName(day1));
  EXPECT_EQ(16, PeriodFromCode(1030));
  EXPECT_STREQ("秒*30", GetPeriodName(16));
  // The table as stored loads again.
  LoadPeriodTable();
  EXPECT_EQ(17, g_nPeriodCount);
  EXPECT_EQ(14, PeriodFromCode(2007));
  EXPECT_EQ(16, PeriodFromCode(1030));
  // Codes 3200 to 3900 each name a new day count, so each adds one entry and the eight free places
  // fill up.
  for (int n = 2; g_nPeriodCount < 25; ++n) EXPECT_GE(PeriodFromCode(3000 + 100 * n), 14);
  EXPECT_EQ(-1, PeriodFromCode(2099));           // full
}

TEST_F(PeriodTableTest, PositionsAndPredicates) {
  WriteIni(
      "[PRD]\r\nDiyPrdNum=2\r\nDIY_PeriodBaseType1=2\r\nDIY_PeriodBaseRatio1=3\r\n"
      "DIY_PeriodBaseType2=3\r\nDIY_PeriodBaseRatio2=4\r\nDIY_PeriodType2=20\r\n");
  LoadPeriodTable();
  EXPECT_EQ(12, FindPeriodIndex(14, TRUE));     // the two second periods are not counted
  EXPECT_EQ(14, FindPeriodIndex(14, FALSE));
  EXPECT_EQ(-1, FindPeriodIndex(12, TRUE));
  EXPECT_EQ(-1, FindPeriodIndex(20, TRUE));
  EXPECT_EQ(15, FindPeriodIndex(20, FALSE));
  EXPECT_EQ(5, FindPeriodIndex(4, TRUE));
  EXPECT_EQ(-1, FindPeriodIndex(17, FALSE));
  const char* def = "none";
  // Compares pointers: a type out of range returns the caller's own default, while 17, in range
  // but carried by no entry, gives an empty string.
  EXPECT_EQ(def, GetPeriodNameDef(100, def));
  EXPECT_EQ(def, GetPeriodNameDef(-1, def));
  EXPECT_STREQ("", GetPeriodNameDef(17, def));
  EXPECT_STREQ("周线", GetPeriodNameDef(5, def));

  // The multiple flag is set only for the standard types 8, 9 and 13; user types 14 and 20 leave
  // it false though their ratios are still read. Minutes leave the ratio out: type 8 has multiple
  // 10 and minutes 1.
  struct Case {
    int type;
    bool day, minute, second, multiple;
    int mult, minutes;
  } cases[] = {
      {0, false, true, false, false, 1, 5},   {3, false, true, false, false, 1, 60},
      {4, true, false, false, false, 1, 1},   {6, true, false, false, false, 1, 1},
      {7, false, true, false, false, 1, 1},   {8, false, true, false, true, 10, 1},
      {9, true, false, false, true, 45, 1},   {11, true, false, false, false, 1, 1},
      {12, false, false, true, false, 1, 1},  {13, false, false, true, true, 3, 1},
      {14, false, true, false, false, 3, 1},  {20, false, false, true, false, 4, 1},
      {17, false, false, false, false, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.day, IsDayPeriod(c.type)) << c.type;
    EXPECT_EQ(c.minute, IsMinutePeriod(c.type)) << c.type;
    EXPECT_EQ(c.second, IsSecondPeriod(c.type)) << c.type;
    EXPECT_EQ(c.multiple, IsMultiplePeriod(c.type)) << c.type;
    EXPECT_EQ(c.mult, GetPeriodMultiple(c.type)) << c.type;
    EXPECT_EQ(c.minutes, GetPeriodMinutes(c.type)) << c.type;
    // A second argument of 0 accepts any base, 1 to 3 ask for day, minute or second, and 4 matches
    // nothing.
    bool based = c.type == 8 || c.type == 9 || c.type == 13 || c.type == 14 || c.type == 20;
    EXPECT_EQ(based, IsPeriodOfBase(c.type, 0)) << c.type;
    EXPECT_EQ(c.day && based, IsPeriodOfBase(c.type, 1)) << c.type;
    EXPECT_EQ(c.minute && based, IsPeriodOfBase(c.type, 2)) << c.type;
    EXPECT_EQ(c.second && based, IsPeriodOfBase(c.type, 3)) << c.type;
    EXPECT_FALSE(IsPeriodOfBase(c.type, 4));
    EXPECT_EQ(c.type <= 3, IsFixedMinutePeriod(c.type)) << c.type;
  }
  // Types 14 and 20 are taken, so 15 is the lowest free one.
  EXPECT_EQ(15, FindFreeDiyPeriod());
}

TEST_F(PeriodTableTest, ResetAndSaveRoundTrip) {
  WriteIni("[Other]\r\nDayNNum=30\r\nMinNNum=3\r\n[PRD]\r\nDiyPrdNum=1\r\n");
  LoadPeriodTable();
  EXPECT_STREQ("30日线", GetPeriodName(9));
  ResetPeriodTable();
  EXPECT_EQ(14, g_nPeriodCount);
  EXPECT_STREQ("45日线", GetPeriodName(9));     // the built-in multiples, not [Other]'s
  EXPECT_STREQ("10分钟", GetPeriodName(8));
  EXPECT_EQ(0, g_PeriodTable[12].canF8);
  EXPECT_EQ(1, g_PeriodTable[11].canF8);
  EXPECT_EQ("日线*2", FormatDiyPeriodName(1, 2));
  EXPECT_EQ("", FormatDiyPeriodName(1, 0));
  EXPECT_EQ("", FormatDiyPeriodName(0, 2));

  // In-place edits as the settings page makes them, stored and read back.
  std::strcpy(g_PeriodTable[5].name, "天");
  g_PeriodTable[3].canF8 = 0;
  // Swapping two standard entries checks that the order is stored too, not just the fields.
  std::swap(g_PeriodTable[1], g_PeriodTable[2]);
  PERIOD_ITEM& u = g_PeriodTable[14];
  // Type 15 differs from the first user entry's default of 14, so it survives only if the type
  // itself is stored.
  u = PERIOD_ITEM{15, "两周", kPeriodBaseDay, 10, 1};
  g_nPeriodCount = 15;
  g_nDiyPeriodCount = 1;
  ASSERT_TRUE(SavePeriodTable());
  PERIOD_ITEM saved[kMaxPeriodItems];
  // The copy must be taken before the reload, which overwrites the global table.
  std::memcpy(saved, g_PeriodTable, sizeof saved);
  QelFlushProfileCache();
  LoadPeriodTable();
  ASSERT_EQ(15, g_nPeriodCount);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(saved[i].type, g_PeriodTable[i].type) << i;
    EXPECT_STREQ(saved[i].name, g_PeriodTable[i].name) << i;
    EXPECT_EQ(saved[i].baseType, g_PeriodTable[i].baseType) << i;
    EXPECT_EQ(saved[i].multiple, g_PeriodTable[i].multiple) << i;
    EXPECT_EQ(saved[i].canF8, g_PeriodTable[i].canF8) << i;
  }
  // A name too long for the key's buffer is cut on a character boundary.
  WriteIni("[PRD]\r\nPeriodName6=ab一二三四五六七八九\r\n");
  LoadPeriodTable();
  EXPECT_STREQ("ab一二三四五六七八", GetPeriodName(4));
}

// Stored user entries never share a type: a repeated one takes the smallest type no other
// entry carries, the first holder keeps it, and a save and load keeps the table as it is.
TEST_F(PeriodTableTest, StoredUserEntriesNeverShareAType) {
  WriteIni(
      "[PRD]\r\nDiyPrdNum=4\r\nDIY_PeriodType1=15\r\nDIY_PeriodName1=A\r\n"
      "DIY_PeriodName2=B\r\n"                                       // default 13 + 2 = 15
      "DIY_PeriodType3=14\r\nDIY_PeriodName3=C\r\nDIY_PeriodType4=14\r\nDIY_PeriodName4=D\r\n");
  LoadPeriodTable();
  ASSERT_EQ(4, g_nDiyPeriodCount);
  // The second entry defaults to 15, already held by the first. It gets 16 and not 14, because the
  // third entry carries 14 although it comes later; the fourth repeats 14 and gets 17.
  const int want[4] = {15, 16, 14, 17};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(want[j], g_PeriodTable[14 + j].type) << j;
  const char* names[4] = {"C", "A", "B", "D"};   // by type, 14 to 17
  for (int t = 0; t < 4; ++t) EXPECT_STREQ(names[t], GetPeriodName(14 + t)) << t;
  ASSERT_TRUE(SavePeriodTable());
  LoadPeriodTable();
  for (int j = 0; j < 4; ++j) EXPECT_EQ(want[j], g_PeriodTable[14 + j].type) << j;
}

}  // namespace
