// Merging downloaded bars into the local history files: the batch replaces the stored records
// of its date range, wherever that range lies; minute merges work on whole days.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/appdirs.h"
#include "datastore/hisbars.h"
#include "datastore/hisdownload.h"
#include "datastore/hisfiledates.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/todaydaybar.h"
#include "platform/sys/files.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

// Points the program's history folder at a fresh test folder and records message boxes instead of
// showing them. Files are written and read back through the same path function the program offers,
// so tests and merge code meet at the same file.
class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("merge");
    // A fatal failure here makes the framework skip the test body, so no merge runs against a
    // folder that was not made.
    ASSERT_FALSE(m_root.empty());
    std::string dir = QelSystemPath(m_root + "/");
    std::snprintf(g_VipdocDir, sizeof g_VipdocDir, "%svipdoc\\", dir.c_str());
    std::memset(&m_stock, 0, sizeof m_stock);
    std::snprintf(m_stock.Code, sizeof m_stock.Code, "000001");
    m_stock.nMarket = 0;
    // The hook captures this fixture, so TearDown must remove it before the object is gone. It
    // answers IDOK at once, so no test waits for a user.
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT) {
      m_boxes.push_back(text ? text : "");
      return IDOK;
    });
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    fs::remove_all(m_root);
  }
  // The base picks the file: 4 is the day file, 0 the five-minute file and 7 the other minute
  // file. The program's path is turned into the form the standard file classes can open.
  std::string Path(int base) {
    char p[MAX_PATH * 2];
    EXPECT_TRUE(GetLocalBarFilePath(&m_stock, base, p, sizeof p));
    return QelOsPath(p);
  }
  // Opening for output empties an existing file, so each call sets the whole content. The folder
  // is created first because a stream does not create it. Records are 32 bytes.
  void Write(int base, const std::vector<BarRecord>& recs) {
    fs::create_directories(fs::path(Path(base)).parent_path());
    std::ofstream f(Path(base), std::ios::binary);
    f.write(reinterpret_cast<const char*>(recs.data()), (std::streamsize)(recs.size() * 32));
  }
  // A missing file gives an empty list, and an incomplete record at the end is silently skipped; a
  // test that cares about torn bytes must check the file size as well.
  std::vector<BarRecord> Read(int base) {
    std::ifstream f(Path(base), std::ios::binary);
    std::vector<BarRecord> v;
    BarRecord r;
    while (f.read(reinterpret_cast<char*>(&r), sizeof r)) v.push_back(r);
    return v;
  }
  static BarRecord Day(LONG date, DWORD volume) {
    BarRecord b = {};
    b.lDate = date;
    b.dwVolume = volume;
    return b;
  }
  // The date is packed into 16 bits and the minute counts from midnight, so 571 is 9:31.
  static BarRecord Minute(LONG date, WORD minute, DWORD volume) {
    BarRecord b = {};
    b.t.wDate = PackBarDate(date);
    b.t.wMinutes = minute;
    b.dwVolume = volume;
    return b;
  }
  // "date:volume" of each record.
  static std::vector<std::pair<LONG, DWORD>> Days(const std::vector<BarRecord>& v) {
    std::vector<std::pair<LONG, DWORD>> out;
    for (const BarRecord& b : v) out.push_back({b.lDate, b.dwVolume});
    return out;
  }

  std::string m_root;
  StockInfo m_stock;
  std::vector<std::string> m_boxes;
};

using DV = std::vector<std::pair<LONG, DWORD>>;

TEST_F(MergeTest, DayBatchReplacesItsRangeWhereverItLies) {
  // Stored records have volume 9 and batch records 1 or 2, so the result shows where each record
  // came from. In the inside case the batch spans the 3rd to the 5th, and the stored 4th goes
  // although the batch has no such day.
  struct Case {
    const char* what;
    std::vector<BarRecord> stored, batch;
    DV expect;
  } cases[] = {
      {"no file yet", {}, {Day(20240102, 1), Day(20240103, 2)}, {{20240102, 1}, {20240103, 2}}},
      {"before every stored record", {Day(20240110, 9)}, {Day(20240102, 1)},
       {{20240102, 1}, {20240110, 9}}},
      {"after every stored record", {Day(20240102, 9)}, {Day(20240110, 1)},
       {{20240102, 9}, {20240110, 1}}},
      {"inside: stored dates of the range go even when the batch lacks them",
       {Day(20240102, 9), Day(20240103, 9), Day(20240104, 9), Day(20240105, 9), Day(20240108, 9)},
       {Day(20240103, 1), Day(20240105, 2)},
       {{20240102, 9}, {20240103, 1}, {20240105, 2}, {20240108, 9}}},
      {"overlapping the end", {Day(20240102, 9), Day(20240103, 9)},
       {Day(20240103, 1), Day(20240104, 2)}, {{20240102, 9}, {20240103, 1}, {20240104, 2}}},
      {"covering everything", {Day(20240103, 9), Day(20240104, 9)},
       {Day(20240101, 1), Day(20240110, 2)}, {{20240101, 1}, {20240110, 2}}},
  };
  for (const Case& c : cases) {
    // Each case starts without a file; a case with nothing stored then tests creation, not an
    // empty file.
    fs::remove_all(m_root + "/vipdoc");
    if (!c.stored.empty()) Write(4, c.stored);
    ASSERT_TRUE(MergeDayFile(&m_stock, c.batch.data(), (int)c.batch.size(), 4)) << c.what;
    EXPECT_EQ(c.expect, Days(Read(4))) << c.what;
  }
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MergeTest, PartialTailIsDroppedAndOtherPeriodsAreLeftAlone) {
  Write(4, {Day(20240102, 9)});
  {
    std::ofstream f(Path(4), std::ios::binary | std::ios::app);
    // The file is now 35 bytes. Appending after the torn bytes would shift each later record by
    // three.
    f.write("xyz", 3);   // a torn last record
  }
  BarRecord b = Day(20240103, 1);
  ASSERT_TRUE(MergeDayFile(&m_stock, &b, 1, 4));
  // Two records of 32 bytes. The size has to be checked because Read would hide a leftover tail.
  EXPECT_EQ(64u, fs::file_size(Path(4)));
  EXPECT_EQ((DV{{20240102, 9}, {20240103, 1}}), Days(Read(4)));
  // Nothing to do: another period, no record, no bars.
  EXPECT_TRUE(MergeDayFile(&m_stock, &b, 1, 5));
  // True here means that nothing failed, not that something was written; the size check at the end
  // shows the file untouched.
  EXPECT_TRUE(MergeDayFile(nullptr, &b, 1, 4));
  EXPECT_TRUE(MergeDayFile(&m_stock, &b, 0, 4));
  EXPECT_TRUE(MergeMinuteFile(&m_stock, &b, 1, 4));
  EXPECT_EQ(64u, fs::file_size(Path(4)));
}

TEST_F(MergeTest, MinuteMergeWorksOnWholeDays) {
  Write(7, {Minute(20240102, 571, 1), Minute(20240103, 571, 2), Minute(20240103, 572, 3),
            Minute(20240104, 571, 4)});
  // The batch holds one bar at 10:00, yet the stored 9:31 and 9:32 bars of that day go too. A
  // caller must therefore pass complete days, or minutes are lost.
  std::vector<BarRecord> batch = {Minute(20240103, 600, 7)};
  ASSERT_TRUE(MergeMinuteFile(&m_stock, batch.data(), 1, 7));
  std::vector<BarRecord> v = Read(7);
  ASSERT_EQ(3u, v.size());   // both stored minutes of the 3rd replaced by the one new
  EXPECT_EQ(1u, v[0].dwVolume);
  EXPECT_EQ(7u, v[1].dwVolume);
  EXPECT_EQ(600, v[1].t.wMinutes);
  EXPECT_EQ(4u, v[2].dwVolume);
  // The five-minute file is its own.
  ASSERT_TRUE(MergeMinuteFile(&m_stock, batch.data(), 1, 0));
  EXPECT_EQ(1u, Read(0).size());
}

TEST_F(MergeTest, AFileThatCannotBeWrittenIsAFailure) {
  // The day file's folder is a file: the merge can neither open nor create the file.
  fs::create_directories(fs::path(Path(4)).parent_path().parent_path());
  std::ofstream(fs::path(Path(4)).parent_path()) << "x";
  BarRecord b = Day(20240103, 1);
  EXPECT_FALSE(MergeDayFile(&m_stock, &b, 1, 4));
}

TEST_F(MergeTest, FileDatesAndTheirFloor) {
  // Starting at -1 shows that the call itself sets the value to 0 when there is no file.
  LONG first = -1;
  EXPECT_EQ(GetLastDayDate(nullptr, FALSE, &m_stock), 20111001);   // no file
  EXPECT_EQ(GetDayFileDateRange(0, "000001", &first), 0);
  EXPECT_EQ(first, 0);
  Write(4, {Day(20100104, 1), Day(20110930, 2)});
  EXPECT_EQ(GetLastDayDate(nullptr, FALSE, &m_stock), 20111001);   // older than the floor
  // The floor applies to GetLastDayDate; the range function reports the dates that are really in
  // the file.
  EXPECT_EQ(GetDayFileDateRange(0, "000001", &first), 20110930);
  EXPECT_EQ(first, 20100104);
  Write(4, {Day(20240102, 1), Day(20240315, 2)});
  EXPECT_EQ(GetLastDayDate(nullptr, FALSE, &m_stock), 20240315);
  // A packed date with bits above the low 16 set still unpacks from its low word.
  BarRecord m = Minute(20240315, 570, 1);
  // Years since 2004 times 2048, plus month times 100 plus day: 20 * 2048 + 315 is 41275.
  EXPECT_EQ(m.t.wDate, (2024 - 2004) * 2048 + 315);
  Write(7, {Minute(20240102, 571, 1), m});
  {
    // Opening for both input and output keeps the existing content; plain output would empty the
    // file.
    std::fstream f(Path(7), std::ios::binary | std::ios::in | std::ios::out);
    // The second record starts at byte 32 and its date takes two bytes, so the write lands on the
    // minute word and turns 570 into 1.
    f.seekp(32 + 2);
    f.write("\x01\x00", 2);   // the clock minute word, not part of the date
  }
  EXPECT_EQ(GetMinuteFileDateRange(0, "000001", &first, FALSE), 20240315);
  EXPECT_EQ(first, 20240102);
  // TRUE asks for the five-minute file, which does not exist here.
  EXPECT_EQ(GetMinuteFileDateRange(0, "000001", &first, TRUE), 0);
}

// The program clock for the minute-date tests: 2024-03-15 at g_clockMinute.
int g_clockMinute = 600;
// The clock source is a plain function without state of its own, so the minute comes from a
// global: 930 becomes 15:30.
void TestClock(SYSTEMTIME* t) {
  std::memset(t, 0, sizeof *t);
  t->wYear = 2024;
  t->wMonth = 3;
  t->wDay = 15;
  t->wHour = (WORD)(g_clockMinute / 60);
  t->wMinute = (WORD)(g_clockMinute % 60);
}

// Adds a fixed clock and trade date to the merge fixture. Both are program-wide settings, so
// TearDown puts them back for the tests that follow.
class MinuteDateTest : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    SetLocalTimeSource(&TestClock);
    m_savedTradeDate = g_lCodeTableDate;
    g_lCodeTableDate = 20240315;
  }
  void TearDown() override {
    SetLocalTimeSource(nullptr);
    // The query is installed by a test body, not by SetUp; clearing it here keeps the longer
    // window from leaking into the next test.
    SetOneMinuteDataQuery(nullptr);
    g_lCodeTableDate = m_savedTradeDate;
    MergeTest::TearDown();
  }
  LONG m_savedTradeDate = 0;
};

TEST_F(MinuteDateTest, FloorByWindowAndTheIncompleteLastBar) {
  // Starts as TRUE so that the FALSE expected below must have been written by the call.
  BOOL incomplete = TRUE;
  // No file: today less 25 days; 100 with the host's one-minute data; 300 for the reference.
  EXPECT_EQ(GetLastMinuteDate(&incomplete, FALSE, FALSE, &m_stock), 20240219);
  EXPECT_FALSE(incomplete);
  // From here on the window is 100 calendar days: 2024-03-15 less 100 days is 2023-12-06. The
  // query stays installed to the end of this test.
  SetOneMinuteDataQuery([] { return 1; });
  EXPECT_EQ(GetLastMinuteDate(&incomplete, FALSE, FALSE, &m_stock), 20231206);
  // The reference case is asked without a stock: 300 days back is 2023-05-20.
  EXPECT_EQ(GetLastMinuteDate(&incomplete, TRUE, FALSE, nullptr), 20230520);

  // The last bar of today at 9:45 while the clock says 10:00: the file is incomplete. A bar of an
  // earlier day, or one at the latest elapsed bar, is not.
  g_clockMinute = 600;
  Write(7, {Minute(20240314, 900, 1), Minute(20240315, 585, 1)});
  EXPECT_EQ(GetLastMinuteDate(&incomplete, FALSE, FALSE, &m_stock), 20240315);
  EXPECT_TRUE(incomplete);
  Write(7, {Minute(20240314, 900, 1), Minute(20240315, 600, 1)});
  EXPECT_EQ(GetLastMinuteDate(&incomplete, FALSE, FALSE, &m_stock), 20240315);
  EXPECT_FALSE(incomplete);
  // This day also stops at 9:45, but it is not today, so the early end does not count as
  // incomplete.
  Write(7, {Minute(20240314, 585, 1)});
  EXPECT_EQ(GetLastMinuteDate(&incomplete, FALSE, FALSE, &m_stock), 20240314);
  EXPECT_FALSE(incomplete);
  // The five-minute file is its own; after the close its 15:00 bar is complete.
  g_clockMinute = 15 * 60 + 30;
  // The clock says 15:30 and the last bar 15:00. The comparison must stop at the close, or a
  // finished day would look incomplete.
  Write(0, {Minute(20240315, 900, 1)});
  EXPECT_EQ(GetLastMinuteDate(&incomplete, FALSE, TRUE, &m_stock), 20240315);
  EXPECT_FALSE(incomplete);
  // A file older than the window gives the floor; the floor never lies before 20120101.
  Write(0, {Minute(20231101, 900, 1)});
  // The query installed above still holds, so the five-minute file gets the 100-day floor as well;
  // 2023-11-01 lies before it.
  EXPECT_EQ(GetLastMinuteDate(&incomplete, FALSE, TRUE, &m_stock), 20231206);
}

TEST(TodayDayBarTest, RecordsFromSnapshots) {
  LONG saved = g_lCodeTableDate;
  g_lCodeTableDate = 20240315;
  // Inputs come first, then the expected record. The refused cases leave out the trailing fields,
  // which are then zero and are not compared.
  struct Case {
    const char* what;
    int market;
    const char* code;
    float prev, open, high, low, now;
    DWORD stamp, volume, buy1, sell1;
    int odd;
    BOOL ok;
    // Prices are expected as integers: 10.01 of a share is 1001 at two decimals, 2.615 of the ETF
    // is 2615 at three.
    DWORD o, h, l, c, vol;
    WORD up, down;
  } cases[] = {
      {"share: prices x100, lots x unit plus odd shares", 1, "600000", 10.0f, 10.01f, 10.5f, 9.9f,
       10.2f, 7, 1234, 0, 0, 37, TRUE, 1001, 1050, 990, 1020, 123437, 0, 0},
      {"net-value fund without a trade takes the previous close", 0, "160105", 1.234f, 0, 0, 0, 0,
       7, 0, 0, 0, 0, TRUE, 1234, 1234, 1234, 1234, 0, 0, 0},
      {"net-value fund: high at least, low at most the close", 1, "519001", 1.5f, 1.2f, 0, 0, 1.3f,
       7, 10, 0, 0, 0, TRUE, 1200, 1500, 1300, 1300, 1000, 0, 0},
      {"Shanghai ETF: empty open, high, low become the close", 1, "510050", 2.6f, 0, 0, 0, 2.615f,
       7, 10, 0, 0, 0, TRUE, 2615, 2615, 2615, 2615, 1000, 0, 0},
      {"index: counts from the first book volumes, zero open becomes the close", 1, "000001",
       3000.0f, 0, 3050.0f, 2990.0f, 3020.0f, 7, 888, 0x10005, 3, 0, TRUE, 302000, 305000,
       299000, 302000, 888, 5, 3},
      {"no last price", 1, "600000", 10.0f, 10.0f, 10.0f, 10.0f, 0, 7, 10, 0, 0, 0, FALSE},
      {"no update yet and no open", 1, "600000", 10.0f, 0, 10.0f, 10.0f, 10.0f, 0, 10, 0, 0, 0,
       FALSE},
      {"share without volume and no low", 1, "600000", 10.0f, 10.0f, 10.0f, 0, 10.0f, 7, 0, 0, 0,
       0, FALSE},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    StockInfo s;
    std::memset(&s, 0, sizeof s);
    std::snprintf(s.Code, sizeof s.Code, "%s", k.code);
    s.nMarket = (BYTE)k.market;
    // Lots become shares through this unit: 1234 * 100 + 37 odd shares is 123437. The index case
    // keeps its 888 unmultiplied.
    s.fVolUnit = 100;
    CurrQuote q;
    std::memset(&q, 0, sizeof q);
    // A stamp of 0 stands for a snapshot that has had no update yet.
    q.dwStamp = k.stamp;
    q.fPrevClose = k.prev;
    q.fOpen = k.open;
    q.fHigh = k.high;
    q.fLow = k.low;
    q.fNow = k.now;
    q.dwVolume = k.volume;
    q.fAmount = 5e6f;
    // For an index these volumes carry the counts of risers and fallers. The record keeps 16 bits
    // of them, so 0x10005 comes out as 5.
    q.dwBuyVol[0] = k.buy1;
    q.dwSellVol[0] = k.sell1;
    // The odd shares sit above the low six bits of the flags: 37 is stored as 2368.
    q.wFlags = (WORD)(k.odd << 6);
    DayFileRecord r;
    // A non-zero fill exposes a field that the function forgets to set, such as a count expected
    // to be 0.
    std::memset(&r, 0xEE, sizeof r);
    ASSERT_EQ(MakeDayBarFromQuote(&s, q, &r), k.ok);
    if (!k.ok) continue;
    // The date is the trade date set at the top of this test.
    EXPECT_EQ(r.lDate, 20240315);
    EXPECT_EQ(r.dwOpen, k.o);
    EXPECT_EQ(r.dwHigh, k.h);
    EXPECT_EQ(r.dwLow, k.l);
    EXPECT_EQ(r.dwClose, k.c);
    EXPECT_EQ(r.dwVolume, k.vol);
    EXPECT_EQ(r.fAmount, 5e6f);
    EXPECT_EQ(r.wUp, k.up);
    EXPECT_EQ(r.wDown, k.down);
  }
  g_lCodeTableDate = saved;
}

}  // namespace
