// The line store: its files (qelline.dat, the one-time import of line.dat, damaged records), the
// limit, locking, deletion with compaction, the purge of stale intraday lines, wholesale
// replacement and the alert-line index.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/globalstate.h"
#include "app/settings/usersettings.h"
#include "drawing/selfline.h"
#include "records/stockrecs.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

// Overrides the manager's two outward calls with recorders, so a test can check which message text
// or tool id was passed, in what order and how often.
class Store : public CSelfLineMgr {
 public:
  int ShowMessage(const char* gb, UINT) override {
    messages.push_back(gb);
    return 1;
  }
  void PostAdded(int tool) override { posted.push_back(tool); }
  std::vector<std::string> messages;
  std::vector<int> posted;
};

// Fields not set here stay zero, the dates among them. The default period 4 is a K-line period,
// which the purge in Load keeps at any date; tests that load intraday lines set their dates
// themselves.
SELFLINE Line(int tool, int period = 4, const char* code = "600000", BYTE market = 1) {
  SELFLINE l{};
  l.Market = market;
  std::snprintf(l.Code, sizeof l.Code, "%s", code);
  std::snprintf(l.WindowName, sizeof l.WindowName, "STANDK");
  l.Period = (SHORT)period;
  l.ToolId = tool;
  return l;
}

// gtest builds a new fixture object for each test, so the store starts empty and the folder is the
// one SetUp has just made.
class SelfLineStore : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTestRoot("selfline");
    ASSERT_FALSE(root.empty());
    dir = root + "/";
    store.SetFolder(dir.c_str());
    // Load's purge and AddLine's date stamps both compare with or copy this day, so it is fixed
    // before any test touches the store.
    g_lCurrDate = 20261230;
    UserSettings.bDrawToolBarShow = 0;
  }
  void TearDown() override { fs::remove_all(root); }
  void WriteBytes(const char* name, const std::vector<char>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it. Binary mode keeps the byte counts exact where a record holds a newline byte.
    std::ofstream(dir + name, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
  }
  // The file is bare records back to back with no header, so a memory image of the array serves as
  // its content. The empty case skips memcpy, whose pointers must be valid even for zero bytes.
  std::vector<char> Bytes(const std::vector<SELFLINE>& lines) {
    std::vector<char> b(lines.size() * sizeof(SELFLINE));
    if (!lines.empty()) std::memcpy(b.data(), lines.data(), b.size());
    return b;
  }
  std::string root, dir;
  Store store;
};

TEST_F(SelfLineStore, LoadsWholeRecordsAndForcesTerminatorsAndClamps) {
  std::vector<SELFLINE> lines(2, Line(kToolSegment));
  // Filling the whole array leaves no terminator in the record, so the length of 22 checked below
  // can only come from Load cutting the string.
  std::memset(lines[0].Code, 'A', sizeof lines[0].Code);
  std::memset(lines[0].WindowName, 'B', sizeof lines[0].WindowName);
  lines[1] = Line(kToolText);
  std::memset(lines[1].Text, 'x', sizeof lines[1].Text);
  lines[1].FontSize = 99;
  std::vector<char> b = Bytes(lines);
  b.push_back(7);   // a partial last record
  WriteBytes("qelline.dat", b);
  store.Load();
  SELFLINE* all = nullptr;
  // The file holds two records and one byte; the whole-number division drops the odd byte, and
  // LineId becomes the position in the array.
  ASSERT_EQ(2, store.GetLines(&all));
  EXPECT_EQ(22u, std::strlen(all[0].Code));
  EXPECT_EQ(13u, std::strlen(all[0].WindowName));
  EXPECT_EQ(200u, std::strlen(all[1].Text));
  EXPECT_EQ(50, +all[1].FontSize);
  EXPECT_EQ(1, +all[1].LineId);
  // The partial record disappears at the next save.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(2u * 378u, fs::file_size(dir + "qelline.dat"));
}

TEST_F(SelfLineStore, EmptyFileImportsLegacyLinesOnceAndSaveDeletesThem) {
  // An existing but empty qelline.dat still lets the import run; the lines then come from
  // line.dat.
  WriteBytes("qelline.dat", {});
  // A legacy record is 298 packed bytes: market at 0, code at 1, decimals at 8, window name at 9,
  // period at 19, tool at 21, first price at 29. The numbers from 21 on are unaligned, hence
  // memcpy.
  std::vector<char> legacy(2 * 298, 0);
  for (int r = 0; r < 2; ++r) {
    char* p = legacy.data() + r * 298;
    p[0] = 1;
    std::memcpy(p + 1, "6000001", 7);   // byte 7 forced to 0
    p[8] = 2;
    std::memcpy(p + 9, "STANDKXXXX", 10);
    const SHORT period = 4;
    const LONG tool = r ? kToolAlert : kToolSegment;
    std::memcpy(p + 19, &period, 2);
    std::memcpy(p + 21, &tool, 4);
    const float price = 10.5f;
    std::memcpy(p + 19 + (109 - 99), &price, 4);
  }
  WriteBytes("line.dat", legacy);
  store.Load();
  SELFLINE* all = nullptr;
  ASSERT_EQ(2, store.GetLines(&all));
  EXPECT_STREQ("600000", all[0].Code);
  EXPECT_STREQ("STANDKXXX", all[0].WindowName);
  EXPECT_EQ(2, +all[0].Decimals);
  EXPECT_EQ(kToolSegment, +all[0].ToolId);
  EXPECT_FLOAT_EQ(10.5f, +all[1].Price0);
  // The second record is the alert line, so the index built during the import holds its array
  // position, 1.
  ASSERT_EQ(1u, store.m_AlertIndex.size());
  EXPECT_EQ(1, store.m_AlertIndex[0]);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(2u * 378u, fs::file_size(dir + "qelline.dat"));
  // With line.dat gone, a later Load cannot import the same lines a second time.
  EXPECT_FALSE(fs::exists(dir + "line.dat"));
}

TEST_F(SelfLineStore, NoFilesGiveAnEmptyStoreAndAnEmptyFile) {
  store.Load();
  EXPECT_EQ(0, store.GetCount());
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(0u, fs::file_size(dir + "qelline.dat"));
}

TEST_F(SelfLineStore, FailedWriteKeepsTheOldFileAndTheLegacyFile) {
  std::vector<SELFLINE> lines(1, Line(kToolSegment));
  WriteBytes("qelline.dat", {});
  WriteBytes("line.dat", std::vector<char>(298, 0));
  store.Load();
  // A directory under the temporary file's name makes opening it for writing fail on any platform,
  // without touching permissions.
  fs::create_directory(dir + "qelline.dat.tmp");   // the temporary file cannot be created
  store.AddLine(&lines[0]);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(0u, fs::file_size(dir + "qelline.dat"));
  // The legacy file may go only after the new file is written; otherwise a failed save would lose
  // the imported lines.
  EXPECT_TRUE(fs::exists(dir + "line.dat"));
}

TEST_F(SelfLineStore, PurgeKeepsTodaysAndFixedIntradayLinesAndAllKLineLines) {
  std::vector<SELFLINE> lines = {Line(kToolSegment, kPeriodIntraday), Line(kToolSegment, kPeriodIntraday),
                                 Line(kToolFixedText, kPeriodIntraday), Line(kToolText, kPeriodIntraday),
                                 Line(kToolSegment, 4), Line(kToolSegment, 30), Line(kToolSegment, -1)};
  lines[0].CreateDate = 20261229;   // yesterday's
  lines[1].CreateDate = 20261230;
  lines[2].TextDate = 20200101;
  lines[3].TextDate = 20261229;
  lines[4].CreateDate = 19990101;
  WriteBytes("qelline.dat", Bytes(lines));
  store.Load();
  SELFLINE* all = nullptr;
  ASSERT_EQ(3, store.GetLines(&all));
  EXPECT_EQ(20261230, +all[0].CreateDate);
  EXPECT_EQ(kToolFixedText, +all[1].ToolId);
  EXPECT_EQ(4, +all[2].Period);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i, +all[i].LineId);
}

TEST_F(SelfLineStore, AddStampsNumbersIndexesAndPosts) {
  store.Load();
  SELFLINE text = Line(kToolText), alert = Line(kToolAlert, kPeriodIntraday);
  ASSERT_TRUE(store.AddLine(&text));
  ASSERT_TRUE(store.AddLine(&alert));
  EXPECT_FALSE(store.AddLine(nullptr));
  SELFLINE* all = nullptr;
  ASSERT_EQ(2, store.GetLines(&all));
  // Text lines carry their day in TextDate and others in CreateDate, the same fields the purge
  // reads for each kind.
  EXPECT_EQ(20261230, +all[0].TextDate);
  EXPECT_EQ(0, +all[0].CreateDate);
  EXPECT_EQ(20261230, +all[1].CreateDate);
  EXPECT_EQ(1, +all[1].LineId);
  EXPECT_EQ((std::vector<int>{kToolText, kToolAlert}), store.posted);
}

TEST_F(SelfLineStore, The600001stLineIsRefused) {
  {
    // The inner block frees this array, roughly 227 MB at 378 bytes a record, before the store
    // grows further.
    std::vector<SELFLINE> many(kMaxSelfLines - 1, Line(kToolSegment));
    ASSERT_TRUE(store.ReplaceAll(many.data(), (int)many.size()));
  }
  SELFLINE l = Line(kToolSegment);
  EXPECT_TRUE(store.AddLine(&l));
  EXPECT_TRUE(store.messages.empty());
  EXPECT_FALSE(store.AddLine(&l));
  ASSERT_EQ(1u, store.messages.size());
  EXPECT_EQ("不能再画新的线了,已经有60万根线了,清理一下!", store.messages[0]);
  EXPECT_EQ(kMaxSelfLines, store.GetCount());
}

TEST_F(SelfLineStore, LocksSurviveBulkDeleteAndCompactionRenumbers) {
  std::vector<SELFLINE> lines(5, Line(kToolSegment));
  // Time0 carries the original position, so the survivors can be told apart after LineId is
  // renumbered.
  for (int i = 0; i < 5; ++i) lines[i].Time0 = i;
  ASSERT_TRUE(store.ReplaceAll(lines.data(), 5));
  EXPECT_TRUE(store.ToggleLock(1));
  EXPECT_TRUE(store.ToggleLock(3));
  EXPECT_TRUE(store.ToggleLock(4));
  EXPECT_TRUE(store.ToggleLock(4));   // twice restores
  EXPECT_FALSE(store.ToggleLock(5));
  EXPECT_EQ(0, store.IsLocked(5));
  store.MarkDeleted(99);              // beyond the array: nothing
  // -1 marks every unlocked line, here 0, 2 and 4. Marking alone leaves the array as it is;
  // Compact then removes them and closes the gaps.
  store.MarkDeleted(-1);
  store.Compact();
  SELFLINE* all = nullptr;
  ASSERT_EQ(2, store.GetLines(&all));
  EXPECT_EQ(1, +all[0].Time0);
  EXPECT_EQ(3, +all[1].Time0);
  EXPECT_EQ(0, +all[0].LineId);
  EXPECT_EQ(1, +all[1].LineId);
}

TEST_F(SelfLineStore, FindAlertLineWalksTheSecuritysAlertLines) {
  std::vector<SELFLINE> lines;
  for (int i = 0; i < 8; ++i) lines.push_back(Line(i % 2 ? kToolAlert : kToolSegment, kPeriodIntraday));
  lines[3].Market = 0;                                  // another market
  std::snprintf(lines[5].Code, sizeof lines[5].Code, "6000001");   // not an exact match
  ASSERT_TRUE(store.ReplaceAll(lines.data(), 8));
  StockInfo s{};
  s.nMarket = 1;
  std::snprintf(s.Code, sizeof s.Code, "600000");
  EXPECT_EQ(1, store.FindAlertLine(&s, -1));
  // The second argument is the position to search after, -1 for the start. From 1 the walk passes
  // 3 (other market) and 5 (longer code) and stops at 7.
  EXPECT_EQ(7, store.FindAlertLine(&s, 1));
  EXPECT_EQ(7, store.FindAlertLine(&s, 5));
  EXPECT_EQ(-1, store.FindAlertLine(&s, 7));
  EXPECT_EQ(-1, store.FindAlertLine(nullptr, -1));
}

TEST_F(SelfLineStore, ShowAllIsWrittenAndReadWithTheToolBarShown) {
  store.Load();
  store.SetShowAll(0);
  ASSERT_TRUE(store.Save());
  Store again;
  again.SetFolder(dir.c_str());
  again.Load();
  // Save ran with the tool bar hidden too, yet the value comes back below, so the flag governs
  // reading and not writing.
  EXPECT_EQ(1, again.GetShowAll());   // the tool bar hidden: the setting is not read
  UserSettings.bDrawToolBarShow = 1;
  again.Load();
  EXPECT_EQ(0, again.GetShowAll());
}

TEST(SelfLineText, KeepsWholeGbCharactersWithin200Bytes) {
  SELFLINE l{};
  l.ToolId = kToolText;
  // The single leading byte puts the two-byte characters at odd offsets, so the 200-byte limit
  // falls inside one: 1 + 99 * 2 = 199, and a hundredth would need 201.
  std::string s = "a";
  for (int i = 0; i < 150; ++i) s += "\xD6\xD0";   // 中
  SetSelfLineText(&l, s.c_str());
  EXPECT_EQ(199u, std::strlen(l.Text));   // 'a' and 99 whole characters
  EXPECT_EQ(0, l.Text[199]);
}


// The program's user folder (a GB path with back-slashes) is where the lines go by default.
TEST(SelfLineFolder, TheUserFolderByDefault) {
  const std::string root = MakeTestRoot("selflinedir", {"K0002"});
  ASSERT_FALSE(root.empty());
  SetTestFolders(root);
  g_lCurrDate = 20261230;
  {
    // No SetFolder call here, so the path comes from the folders set above.
    Store store;
    store.Load();
    SELFLINE l = Line(kToolSegment);
    ASSERT_TRUE(store.AddLine(&l));
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(378u, fs::file_size(root + "/K0002/qelline.dat"));
  Store again;
  again.Load();
  EXPECT_EQ(1, again.GetCount());
  fs::remove_all(root);
}

}  // namespace
