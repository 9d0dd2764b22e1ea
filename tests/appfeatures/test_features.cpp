// The application features without windows: URL encoding, the version notice's rules, the
// manifests, recentgp.dat, ihelp.dat, the broker seat files and the status texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/funchelp.h"
#include "app/settings/usersettings.h"
#include "app/manifest.h"
#include "app/notefile.h"
#include "app/features/sysstatus.h"
#include "app/usagestat.h"
#include "app/features/versionnotice.h"
#include "app/util/urlencode.h"
#include "datastore/sync/brokerseats.h"
#include "comm/dsconnect.h"
#include "commdlg/gbbqquery.h"
#include "tests/common/testfolders.h"
#include "trade/modulehost.h"

namespace {

// Gives each test its own root with the K0002/hq_cache folder the loaders read from. Tests that
// change globals such as g_ConnectCfg or g_ModuleEntry put them back themselves, since TearDown
// removes only the folder.
class FeaturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("feat", {"K0002/hq_cache"});
    ASSERT_FALSE(m_root.empty());
    SetTestFolders(m_root);
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }
  // Written in binary, so the \r\n in the test strings reach the loaders byte for byte.
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(m_root + "/" + rel, std::ios::binary) << text;
  }
  std::string m_root;
};

// Letters, digits, "-", "_" and "." pass through; a space becomes %20, not "+". Chinese text is
// encoded from its GB bytes, two for one character.
TEST(UrlEncode, ReservedBytesAndDoubleByteTextArePercentEncoded) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b&c", "a%20b%26c"},
      {"#%\"`", "%23%25%22%60"},
      {"x=1?y", "x%3D1%3Fy"},
      {"abcXYZ09-_.~", "abcXYZ09-_.%7E"},   // ~ (126) lies above 122
      {"", ""},
      {"中", "%D6%D0"},                      // GB D6 D0
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, UrlEncode(c.in)) << c.in;
}

TEST(VersionNotice, ParseHhMmAndTheWindows) {
  // Times are minutes since midnight: 9 * 60 + 30 = 570.
  EXPECT_EQ(570, ParseHhMm("9:30"));
  EXPECT_EQ(780, ParseHhMm("13:00"));
  EXPECT_EQ(690, ParseHhMm("11:30"));
  NoticeState s;
  s.windowCount = 2;
  // The windows are 9:00 to 11:30 and 13:00 to 15:00. Both ends are outside: 540 is not in, 541
  // is, 689 is in, 690 is not.
  s.start[0] = 540; s.end[0] = 690;
  s.start[1] = 780; s.end[1] = 900;
  std::tm t{};
  t.tm_wday = 3;
  struct Case { int h, m; BOOL in; } cases[] = {
      {9, 0, FALSE}, {9, 1, TRUE}, {11, 29, TRUE}, {11, 30, FALSE}, {12, 0, FALSE}, {14, 59, TRUE}, {15, 0, FALSE}};
  for (const Case& c : cases) {
    t.tm_hour = c.h;
    t.tm_min = c.m;
    EXPECT_EQ(c.in, IsInUpgradeWindowAt(s, t)) << c.h << ":" << c.m;
  }
  t.tm_wday = 6;   // Saturday: at any time
  // 12:00 lies between the two windows and was refused on the Wednesday above, so here it is the
  // weekday alone that lets it in.
  t.tm_hour = 12;
  EXPECT_TRUE(IsInUpgradeWindowAt(s, t));
}

// Offers version 5.95, above the 5.891 passed as the running one below. Level 2 marks a mandatory
// update, which the silence setting does not hold back.
UpdateInfo Notice(int level, const char* text) {
  UpdateInfo u;
  u.level = (BYTE)level;
  u.newVersion = 5.95f;
  u.notice = text;
  return u;
}

TEST(VersionNotice, TargetingSilenceAndWindows) {
  std::tm weekdayNoon{}, weekdayTen{};
  // Both times are on a Tuesday, since on a Saturday the windows would not matter. 10:00 falls in
  // the morning window, 12:00 between the two.
  weekdayNoon.tm_wday = weekdayTen.tm_wday = 2;
  weekdayNoon.tm_hour = 12;
  weekdayTen.tm_hour = 10;
  const char* timed = "APP:ALL\r\nTIME:9:00-11:30,13:00-15:00\r\n新版本说明";
  struct Case {
    const char* text;
    int level;
    const std::tm* now;
    int silence, since;
    NoticeAction want;
  } cases[] = {
      {timed, 1, &weekdayTen, 0, 0, NoticeAction::Dialog},
      {timed, 1, &weekdayNoon, 0, 0, NoticeAction::OutsideWindow},
      {"APP:HINTVER5.80,ALL\r\ntext", 1, &weekdayTen, 0, 0, NoticeAction::None},
      {"APP:HINTVER5.95,ALL\r\ntext", 1, &weekdayTen, 0, 0, NoticeAction::Dialog},
      {"APP:NONE\r\ntext", 1, &weekdayTen, 0, 0, NoticeAction::None},
      {"APP:105,120\r\ntext", 1, &weekdayTen, 0, 0, NoticeAction::None},
      {"   ", 1, &weekdayTen, 0, 0, NoticeAction::None},
      {"plain text", 1, &weekdayNoon, 1, 20240101, NoticeAction::None},    // day D + 6
      {"plain text", 1, &weekdayNoon, 1, 20231231, NoticeAction::Dialog},  // day D + 7
      {"plain text", 2, &weekdayNoon, 1, 20240106, NoticeAction::Dialog},  // mandatory
  };
  for (const Case& c : cases) {
    // The call writes the silence flag through the pointer, so each row works on a copy and the
    // row's own value still tells whether silence had been on. A dialog has to switch it off.
    int silence = c.silence;
    NoticeState s;
    NoticeAction a = DecideUpdateNotice(Notice(c.level, c.text), 5.891, 20240107, *c.now, &silence, c.since, &s);
    EXPECT_EQ((int)c.want, (int)a) << c.text << " level " << c.level;
    if (c.want == NoticeAction::Dialog && c.silence) EXPECT_EQ(0, silence) << c.text;
  }
  // A fresh state shows what the call leaves behind: the parsed windows (9:00 is 540, 15:00 is
  // 900) and the shown mark. The body text is what remains without the APP and TIME lines.
  NoticeState s;
  int silence = 0;
  DecideUpdateNotice(Notice(1, timed), 5.891, 20240107, weekdayTen, &silence, 0, &s);
  ASSERT_EQ(2, s.windowCount);
  EXPECT_EQ(540, s.start[0]);
  EXPECT_EQ(900, s.end[1]);
  EXPECT_TRUE(s.shown);
  EXPECT_EQ("新版本说明", NoticeBodyText(timed));
}

// Product 7 comes twice and the first one stays, so three elements give two products; functions
// are not checked for repeated ids, so both with id 3 stay.
TEST_F(FeaturesTest, ManifestKeepsTheFirstProductAndEveryFunction) {
  std::string longName(60, 'n');
  Write("Products.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Root>"
        "<Product ID=\"7\" Name=\"" + longName + "\" NewVer=\"x\" LeastVer=\"5.5\" HasFiles=\"257\"/>"
        "<Product ID=\"7\" Name=\"second\"/><Product ID=\"8\" Name=\"eight\"/></Root>");
  Write("Funcs.xml", "<Root><Func ID=\"3\" Name=\"a\"/><Func ID=\"3\" Name=\"b\"/></Root>");
  LoadManifests();
  ASSERT_EQ(2u, g_ProductList.size());
  // The 60-character name is cut to 49.
  EXPECT_EQ(std::string(49, 'n'), g_ProductList[0].name);
  // "x" is no number and reads as 0, without the product being dropped.
  EXPECT_FLOAT_EQ(0.0f, g_ProductList[0].newVer);
  EXPECT_FLOAT_EQ(5.5f, g_ProductList[0].leastVer);
  EXPECT_EQ(1, g_ProductList[0].hasFiles);   // the low byte of 257
  EXPECT_EQ(0, g_ProductList[0].enabled);
  ASSERT_EQ(2u, g_FuncList.size());
  EXPECT_STREQ("b", g_FuncList[1].name);
  ASSERT_NE(nullptr, FindProduct(8));
  // Being in the list is not enough: product 7 is there with enabled 0, and HasProduct says no.
  EXPECT_FALSE(HasProduct(7));
  // With its file gone the product list is emptied, so nothing from the first load lingers.
  std::filesystem::remove(m_root + "/Products.xml");
  LoadManifests();
  EXPECT_TRUE(g_ProductList.empty());
}

TEST_F(FeaturesTest, ViewingHistoryRoundTripsAndKeepsSevenDates) {
  CUsageStat u;
  // 900 is what one event adds for the stock markets used here, 7000 for market 31: three events
  // on one record give 2700, one on market 31 gives 7000.
  u.SetPeriods(900, 7000);
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 5 January 2024.
  t.tm_year = 124;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 10;
  for (int i = 0; i < 3; ++i) u.AddEventAt(1, "600000", t);
  u.AddEventAt(0, "600000", t);   // the same code in another market: a record of its own
  u.AddEventAt(31, "00700", t);
  ASSERT_EQ(3, u.GetViewCount());
  // The unary plus passes a copy of the value to the check, not a reference into the record.
  EXPECT_EQ(2700, +u.GetView(0)->accumMs);
  EXPECT_EQ(7000, +u.GetView(2)->accumMs);
  // Ten dates: the load keeps the seven most recent.
  for (int d = 1; d <= 10; ++d) {
    // The days run from 11 to 20, each with a record of its own. With the three of 5 January that
    // makes 13.
    t.tm_mday = 10 + d;
    u.AddEventAt(0, "000001", t);
  }
  std::string path = m_root + "/K0002/recentgp.dat";
  ASSERT_TRUE(u.Save(path.c_str()));
  // A 16-byte header and 32 bytes for each of 13 view records: 432 bytes, no use records.
  EXPECT_EQ(16 + 32 * 13, (long long)std::filesystem::file_size(path));
  CUsageStat back;
  back.Load(path.c_str());
  ASSERT_EQ(7, back.GetViewCount());
  // After loading the newest date comes first: 20 January down to 14 January, with 5 January and
  // 11 to 13 dropped.
  EXPECT_EQ(20240120, back.GetView(0)->date);
  EXPECT_EQ(20240114, back.GetView(6)->date);
  // Counts the file cannot hold, and negative counts, load nothing.
  auto header = [&](LONG views, LONG uses) {
    // Room for the header, one view record of 32 bytes and one use record of 26, 74 bytes in all.
    // The counts of views and uses are the first two 32-bit values.
    std::string bytes(16 + 32 + 26, '\0');
    std::memcpy(&bytes[0], &views, 4);
    std::memcpy(&bytes[4], &uses, 4);
    Write("K0002/recentgp.dat", bytes);
    back.Load(path.c_str());
    // `back` still holds records from the load before, so a sum of 0 also shows that a refused
    // file clears the old ones.
    return back.GetViewCount() + back.GetUseCount();
  };
  EXPECT_EQ(2, header(1, 1));
  EXPECT_EQ(0, header(-1, 0));
  // Two views and one use would need 16 + 64 + 26 = 106 bytes, more than the 74 there are.
  EXPECT_EQ(0, header(2, 1));
  // The one view would fit, but five uses do not, and then neither kind is loaded.
  EXPECT_EQ(0, header(1, 5));
}

// A use counts on today's record of its id (time of day updated); another day or id has a record
// of its own, and the uses survive a save and load.
TEST_F(FeaturesTest, ProductUsesCountPerDayAndId) {
  CUsageStat u;
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 9;
  u.AddProductUseAt(105, t);
  t.tm_hour = 11;
  u.AddProductUseAt(105, t);
  u.AddProductUseAt(106, t);
  t.tm_mday = 6;
  u.AddProductUseAt(105, t);
  // Four uses give three records, in the order they were first made: 105 and 106 on the 5th, then
  // 105 on the 6th.
  ASSERT_EQ(3, u.GetUseCount());
  const UsageUseRec* first = u.GetUse(0);
  EXPECT_EQ(20240105, +first->date);
  EXPECT_EQ(105, +first->id);
  EXPECT_EQ(2, +first->uses);
  // The time of day is in seconds and is that of the last use, 11:00, not the first at 9:00.
  EXPECT_EQ(11 * 3600, +first->timeOfDay);
  EXPECT_EQ(1, +u.GetUse(1)->uses);
  EXPECT_EQ(20240106, +u.GetUse(2)->date);
  const std::string path = m_root + "/K0002/recentgp.dat";
  ASSERT_TRUE(u.Save(path.c_str()));
  CUsageStat back;
  back.Load(path.c_str());
  ASSERT_EQ(3, back.GetUseCount());
  EXPECT_EQ(20240106, +back.GetUse(0)->date);   // newest first
}

TEST_F(FeaturesTest, HelpSectionsMatchByPrefixAndEndAtTheNextHeader) {
  Write("ihelp.dat", "#FUNC_ABColMore\r\nfirst\r\n#FUNC_DDE\r\ndde text\r\nline 2\r\n##\r\nafter\r\n");
  std::string body;
  std::string path = m_root + "/ihelp.dat";
  // The key matches without regard to case and may be just the start of the header's name: "abcol"
  // finds "#FUNC_ABColMore". The rest of that header line is left out, so the body starts with its
  // line break.
  ASSERT_TRUE(ReadHelpSection(path.c_str(), "abcol", &body));
  EXPECT_EQ("\r\nfirst\r\n", body);
  ASSERT_TRUE(ReadHelpSection(path.c_str(), "DDE", &body));
  // The "##" line ends the section as a header would, so "after" is not part of it.
  EXPECT_EQ("\r\ndde text\r\nline 2\r\n", body);
  EXPECT_FALSE(ReadHelpSection(path.c_str(), "SUP", &body));
  EXPECT_FALSE(ReadHelpSection((m_root + "/none.dat").c_str(), "DDE", &body));
  EXPECT_STREQ("QHCol", GridHelpKey(0, 3)->section);
  EXPECT_STREQ("QHCol", GridHelpKey(2, 3)->section);   // the kind decides before the grid type
  EXPECT_STREQ("ZJFlow", GridHelpKey(2, 5)->section);
  EXPECT_STREQ("ABCol", GridHelpKey(0, 1)->section);
  EXPECT_EQ(nullptr, GridHelpKey(0, 5));
  EXPECT_TRUE(HasIndicatorHelp(12));
  EXPECT_FALSE(HasIndicatorHelp(13));
  EXPECT_TRUE(HasListHelp(26));
  EXPECT_FALSE(HasListHelp(25));
  // The sector-index list only on its statistics sub-tab.
  const BYTE tab = UserSettings.CurSpecialIndex;
  // UserSettings is shared by the whole program; the tab number saved above is put back at the
  // end.
  UserSettings.CurSpecialIndex = 4;
  EXPECT_FALSE(HasListHelp(18));
  UserSettings.CurSpecialIndex = 5;
  EXPECT_TRUE(HasListHelp(18));
  EXPECT_STREQ("QelStatZS", ListHelpKey(18)->section);
  UserSettings.CurSpecialIndex = tab;
}

TEST_F(FeaturesTest, BrokerSeatsSkipNegativeSeatsCutNamesAndReloadWhole) {
  // The columns are company, attribute and seat, separated by a comma or a bar. The company number
  // is what joins a seat to its names in brkcomp.dat.
  Write("K0002/hq_cache/brkseat.dat", "1,3,1001\r\n2,0,-5\r\n2|4|1002\r\n1,9,1001\r\n");
  Write("K0002/hq_cache/brkcomp.dat",
        "1," + std::string(30, 'S') + ",Full one\r\n2,Two,Full two\r\n-1,Bad,Bad\r\n");
  LoadBrokerSeatTables();
  // Four lines leave two seats: 1001 comes twice and -5 is skipped.
  EXPECT_EQ(2u, g_BrokerSeats.size());
  EXPECT_EQ(9, g_BrokerSeats[1001].attribute);   // the later line replaces the earlier
  // Room for 20 and 60 characters and the closing zero. The 30-character short name below is cut
  // to 20 to fit.
  char shortName[21], fullName[61];
  ASSERT_EQ(1, GetBrkSeatInfo(1001, shortName, fullName));
  EXPECT_EQ(std::string(20, 'S'), shortName);
  EXPECT_STREQ("Full one", fullName);
  EXPECT_EQ(0, GetBrkSeatInfo(-5, shortName, nullptr));
  Write("K0002/hq_cache/brkseat.dat", "2,0,2000\r\n");
  Write("K0002/hq_cache/brkcomp.dat", "2,New,Full new\r\n");
  LoadBrokerSeatTables();
  // The second load replaces the tables; seat 1001 would still be found if it added to them.
  EXPECT_EQ(0, GetBrkSeatInfo(1001, shortName, nullptr));
  // The full name may be left out by passing null; the short one is filled all the same.
  ASSERT_EQ(1, GetBrkSeatInfo(2000, shortName, nullptr));
  EXPECT_STREQ("New", shortName);
}

TEST_F(FeaturesTest, NoticeFileDefaults) {
  // With no neednote.dat yet, the popup address stays empty while the holiday address falls back
  // to its built-in default.
  ReadNoteLogoUrl();
  ReadNoteFile();
  EXPECT_STREQ("", g_NoteRecord.ZDLogoPopURL);
  EXPECT_STREQ(kDefaultHolidayUrl, g_NoteRecord.HolidayURL);
  Write("K0002/hq_cache/neednote.dat", "[URL]\r\nZDLogoPopURL=http://a/logo\r\nLastestVer=5.9912345678\r\n[Mail]\r\nMailContent2=hi\r\n");
  ReadNoteLogoUrl();
  ReadNoteFile();
  EXPECT_STREQ("http://a/logo", g_NoteRecord.ZDLogoPopURL);
  EXPECT_STREQ("5.9912345", g_NoteRecord.LastestVer);   // 10 with its zero
  EXPECT_STREQ("hi", g_NoteRecord.MailContent2);
}

TEST(StatusTexts, AccountMaskTradeStatusAndRanges) {
  // Two characters at each end are masked. With four or fewer none would be left in the middle, so
  // everything is masked.
  EXPECT_EQ("**c**", MaskAccount("abcde"));
  EXPECT_EQ("****", MaskAccount("abcd"));
  EXPECT_EQ("***", MaskAccount("abc"));
  EXPECT_EQ("交易未登录", TradeStatusText(0, "", "", 0, "a"));
  // The last account shows only masked, and a one-character one, as in the line above, is not
  // shown at all.
  EXPECT_EQ("交易未登录 上次帐号[**c**]", TradeStatusText(0, "", "", 0, "abcde"));
  // A locked state gives the link but not the account; the logged-in state gives both. State 9
  // asks for a reconnect and names neither, although both are passed in.
  EXPECT_EQ("交易已锁定 连接h[7]", TradeStatusText(3, "x", "h", 7, ""));
  EXPECT_EQ("[x]登录 连接h[7]", TradeStatusText(1, "x", "h", 7, ""));
  EXPECT_EQ("交易已登录 线路重连", TradeStatusText(9, "x", "h", 7, ""));
  using Texts = std::vector<std::string>;
  // Not logged in gives a single text. The other states give two, the second being empty when
  // there is no host.
  EXPECT_EQ(Texts{"交易未登录"}, FuturesStatusTexts(0, "F1", "h", 7));
  EXPECT_EQ((Texts{"[F1]登录", "连接h[7]"}), FuturesStatusTexts(1, "F1", "h", 7));
  EXPECT_EQ((Texts{"交易已锁定", "连接h[7]"}), FuturesStatusTexts(3, "F1", "h", 7));
  EXPECT_EQ((Texts{"[F1]登录", ""}), FuturesStatusTexts(1, "F1", "", 0));
  EXPECT_EQ("--", DateRangeText(0, 0));
  EXPECT_EQ("20230103-20240104", DateRangeText(20230103, 20240104));
}

TEST(ExRightsRows, NumericColumnsNeverCompareEqual) {
  GbbqRow a, b;
  a.cells[4] = "1.000";
  b.cells[4] = "1.000";
  EXPECT_EQ(1, CompareGbbqCells(a, b, 4));
  EXPECT_EQ(1, CompareGbbqCells(b, a, 4));
  // Column 0 holds the code and compares as text, so here equal cells do give 0.
  a.cells[0] = "000001";
  b.cells[0] = "000001";
  EXPECT_EQ(0, CompareGbbqCells(a, b, 0));
  std::vector<GbbqRow> rows(3);
  // "10" must come after "2", which a comparison as text would turn round; the empty cell sorts
  // lowest.
  rows[0].cells[4] = "2";
  rows[1].cells[4] = "";
  rows[2].cells[4] = "10";
  SortGbbqRows(rows, 4, true);
  EXPECT_EQ("", rows[0].cells[4]);
  EXPECT_EQ("10", rows[2].cells[4]);
  SortGbbqRows(rows, 4, false);
  EXPECT_EQ("10", rows[0].cells[4]);
}

}  // namespace

// The information rows come only with a configured information host; the library never being
// connected, it shows "没有连接主站" and no connection time.
TEST_F(FeaturesTest, StatusRowsOfTheInformationHost) {
  SetTestFolders(m_root, kTestConnectCfg);
  auto rowOf = [](const char* label) -> const SysStatusRow* {
    // Static, so that the returned pointer outlives the call. The next call refills the rows, so
    // use one result before asking for another.
    static std::vector<SysStatusRow> rows;
    rows = BuildSysStatusRows();
    for (const SysStatusRow& r : rows)
      if (r.label == label) return &r;
    return nullptr;
  };
  EXPECT_EQ(rowOf("资讯系统"), nullptr);
  Write("Connect.cfg", "[INFOHOST]\r\nInfo=1\r\n");
  const SysStatusRow* info = rowOf("资讯系统");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->value, "没有连接主站");
  EXPECT_EQ(rowOf("资讯连接时间"), nullptr);
  // Leaves g_ConnectCfg empty, so that the next test does not start from this test's
  // configuration.
  g_ConnectCfg[0] = 0;
}

// The adjustment row follows the K-line charts' mode as the program reports it; the extended
// market's minute-file rows come only from a host version above 3.04.
TEST_F(FeaturesTest, StatusRowsOfTheAdjustmentAndTheExtendedMinuteFiles) {
  SetTestFolders(m_root, kTestConnectCfg);
  auto labels = [] {
    std::vector<std::string> out;
    for (const SysStatusRow& r : BuildSysStatusRows()) out.push_back(r.label);
    return out;
  };
  auto has = [](const std::vector<std::string>& rows, const std::string& label) {
    return std::find(rows.begin(), rows.end(), label) != rows.end();
  };
  // Static so that the source, a lambda without captures, can read it while the test changes it.
  static bool s_backward = false;
  EXPECT_FALSE(has(labels(), "当前复权处理")) << "no source installed";
  SetBackwardAdjustSource([] { return s_backward; });
  s_backward = true;
  EXPECT_TRUE(has(labels(), "当前复权处理"));
  // An installed source that answers false gives no row either, the same as having no source.
  s_backward = false;
  EXPECT_FALSE(has(labels(), "当前复权处理"));
  SetBackwardAdjustSource(nullptr);

  // The host settings are globals, so they are kept here and put back below. The checks in between
  // are all EXPECT, which does not leave the test early.
  const int savedDs = g_HasDS;
  char savedName[sizeof g_DSOEMName];
  std::memcpy(savedName, g_DSOEMName, sizeof savedName);
  std::strcpy(g_DSOEMName, "扩展市场");
  g_HasDS = 1;
  struct Case {
    float version;
    bool minuteRows;
  } cases[] = {{0.0f, false}, {3.04f, false}, {3.05f, true}, {3.3f, true}};
  // The limit itself is outside: 3.04 gives no minute rows, 3.05 does. The daily row comes with
  // every version, even 0.
  for (const Case& c : cases) {
    g_fDsHostVersion = c.version;
    const std::vector<std::string> rows = labels();
    EXPECT_TRUE(has(rows, "扩展市场本地日线")) << c.version;
    EXPECT_EQ(has(rows, "扩展市场本地5分钟线"), c.minuteRows) << c.version;
    EXPECT_EQ(has(rows, "扩展市场本地1分钟线"), c.minuteRows) << c.version;
  }
  g_fDsHostVersion = 0;
  g_HasDS = savedDs;
  std::memcpy(g_DSOEMName, savedName, sizeof savedName);
  g_ConnectCfg[0] = 0;
}

// The trading row names the account and the link the trading host reports.
TEST_F(FeaturesTest, TradingStatusRowNamesTheLinkOfTheLogin) {
  SetTestFolders(m_root, kTestConnectCfg);
  // Keeps the whole entry table, so one assignment at the end takes both fakes out again.
  const ModuleEntryPointers kept = g_ModuleEntry;
  // Stands in for a trading host with one account logged in: return value 1 is the logged-in
  // state, and the number 0 is shown as the link as long as no link entry exists.
  g_ModuleEntry.pJelk_GetJyStatus = [](char* text, int* number, int) {
    if (text) std::strcpy(text, "880001");
    if (number) *number = 0;
    return 1;
  };
  auto value = [] {
    for (const SysStatusRow& r : BuildSysStatusRows())
      if (r.label == "交易系统") return r.value;
    return std::string("(none)");
  };
  EXPECT_EQ(value(), "[880001]登录 连接[0]") << "a host without the link entry";
  g_ModuleEntry.pJelk_GetJyLink = [](char* host, int size, int* port) {
    std::snprintf(host, (size_t)size, "%s", "10.0.0.8");
    *port = 7708;
    return 1;
  };
  EXPECT_EQ(value(), "[880001]登录 连接10.0.0.8[7708]");
  // In the futures trading mode the stock trading row is "证券交易"; without the futures
  // plug-in there is no futures row.
  const int savedCtp = g_CTPWTVersion;
  char savedPre[sizeof g_QHPreName];
  std::memcpy(savedPre, g_QHPreName, sizeof savedPre);
  // This name together with a CTP version that is not 0 sets the futures trading mode.
  std::strcpy(g_QHPreName, "期货期权交易");
  g_CTPWTVersion = 1;
  bool stock = false, futures = false;
  for (const SysStatusRow& r : BuildSysStatusRows()) {
    stock = stock || (r.label == "证券交易" && r.value == "[880001]登录 连接10.0.0.8[7708]");
    futures = futures || r.label == g_QHPreName;
  }
  EXPECT_TRUE(stock);
  EXPECT_FALSE(futures);
  // The lookup asks for "交易系统", and that label has given way to "证券交易".
  EXPECT_EQ(value(), "(none)");
  g_CTPWTVersion = savedCtp;
  std::memcpy(g_QHPreName, savedPre, sizeof savedPre);
  // Removes the lambdas from the entry table, so that later status rows do not report this login.
  g_ModuleEntry = kept;
  g_ConnectCfg[0] = 0;
}
