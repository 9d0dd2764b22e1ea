// The disk caches: bar pages and their keys, intraday day files, today's intraday (.dfz and the
// .tfz directory), auxiliary values, failing writes, and the paths of hostile codes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "cache_fixture.h"
#include "datastore/classify/quotemath.h"
#include "datastore/datacache.h"
#include "datastore/marketclock.h"

namespace fs = std::filesystem;

namespace {

std::string BarPath(const char* code, int market) {
  char p[600];
  BarCachePath(code, market, p, sizeof p);
  return Os(p);
}
std::string ZstPath(const char* code, int market) {
  char p[600];
  ZstCachePath(code, market, p, sizeof p);
  return Os(p);
}
std::string TodayPath(const char* code, int market) {
  char p[600];
  TodayZstCachePath(code, market, p, sizeof p);
  return Os(p);
}

std::vector<BYTE> Block(size_t n, BYTE seed) {
  std::vector<BYTE> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>(seed + i * 7);
  return v;
}

}  // namespace

class BarCacheTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    m_stock = Stock("000002", "万科", 0);
  }
  int Read(int page, BarRecord* out, int n, DWORD k1 = 0, DWORD k2 = 7) {
    return ReadBarCache("000002", 0, out, n, 4, page, k1, k2);
  }
  BOOL Write(int page, const std::vector<BarRecord>& bars, DWORD k1 = 0, DWORD k2 = 7) {
    return WriteBarCache(&m_stock, 0, bars.data(), static_cast<int>(bars.size()), 4, page, k1, k2);
  }
  StockInfo m_stock;
};

TEST_F(BarCacheTest, PagesAreStoredOnlyInOrderAndCompleteWithAShortPage) {
  auto p1 = Bars(20240101, kPage), p2 = Bars(20240201, kPage), p3 = Bars(20240301, 2);
  const std::string path = BarPath("000002", 0);
  ASSERT_TRUE(path.ends_with("K0002/cache/sz000002.~~day")) << path;

  EXPECT_EQ(Write(1, p1), 1);
  // Page 3 before page 2: not stored, the file is left as it was.
  std::string before = Bytes(path);
  EXPECT_EQ(Write(3, p3), 1);
  EXPECT_EQ(Bytes(path), before);
  BarRecord out[16];
  EXPECT_EQ(Read(3, out, kPage), 0);
  EXPECT_EQ(Read(2, out, kPage), 0);

  // A later page 2 is stored and read back at its place.
  EXPECT_EQ(Write(2, p2), 1);
  ASSERT_EQ(Read(2, out, kPage), kPage);
  EXPECT_EQ(out[0].lDate, 20240201);
  EXPECT_EQ(out[3].lDate, 20240204);
  ASSERT_EQ(Read(1, out, kPage), kPage);
  EXPECT_EQ(out[0].lDate, 20240101);
  EXPECT_EQ(Read(1000, out, 16), 0);   // not complete yet

  // A page shorter than the page size completes the file.
  EXPECT_EQ(Write(3, p3), 1);
  ASSERT_EQ(Read(1000, out, 16), 2 * kPage + 2);
  EXPECT_EQ(out[9].lDate, 20240302);
  EXPECT_EQ(Read(3, out, kPage), 2);
  EXPECT_EQ(fs::file_size(path), 10u + (2 * kPage + 2) * 32u);

  // A complete file takes nothing more.
  before = Bytes(path);
  EXPECT_EQ(Write(4, Bars(20240401, kPage)), 1);
  EXPECT_EQ(Write(1000, Bars(20240501, 3)), 1);
  EXPECT_EQ(Bytes(path), before);
}

TEST_F(BarCacheTest, OtherKeysDeleteTheFileAndAreNeverRead) {
  BarRecord out[8];
  ASSERT_EQ(Write(1, Bars(20240101, kPage)), 1);
  EXPECT_EQ(Read(1, out, kPage, 0, 8), 0);
  EXPECT_EQ(Read(1, out, kPage, 1, 7), 0);
  EXPECT_EQ(Write(2, Bars(20240201, kPage), 0, 8), 1);
  EXPECT_FALSE(Exists(BarPath("000002", 0)));
  EXPECT_EQ(Read(1, out, kPage), 0);
}

TEST_F(BarCacheTest, WholeSeriesReplacesPagesAndCutsTheFile) {
  ASSERT_EQ(Write(1, Bars(20240101, kPage)), 1);
  ASSERT_EQ(Write(2, Bars(20240201, kPage)), 1);
  ASSERT_EQ(Write(1000, Bars(20240601, 3)), 1);
  EXPECT_EQ(fs::file_size(BarPath("000002", 0)), 10u + 3 * 32u);
  BarRecord out[8];
  ASSERT_EQ(Read(1000, out, 8), 3);
  EXPECT_EQ(out[0].lDate, 20240601);
  EXPECT_EQ(Read(1, out, 8), 3);   // page 1 of a complete file reads from its start
}

TEST_F(BarCacheTest, OnlyTheDayPeriodWithAPageAndCodeIsCached) {
  BarRecord out[8];
  auto bars = Bars(20240101, kPage);
  EXPECT_EQ(WriteBarCache(&m_stock, 0, bars.data(), kPage, 5, 1, 0, 7), 1);
  EXPECT_EQ(WriteBarCache(&m_stock, 0, bars.data(), kPage, 4, 0, 0, 7), 1);
  EXPECT_FALSE(Exists(BarPath("000002", 0)));
  ASSERT_EQ(Write(1, bars), 1);
  EXPECT_EQ(ReadBarCache("000002", 0, out, 8, 5, 1, 0, 7), 0);
  EXPECT_EQ(ReadBarCache("000002", 0, out, 8, 4, 0, 0, 7), 0);
  EXPECT_EQ(ReadBarCache("", 0, out, 8, 4, 1, 0, 7), 0);
  EXPECT_EQ(ReadBarCache(nullptr, 0, out, 8, 4, 1, 0, 7), 0);
  EXPECT_EQ(ReadBarCache("000002", 1, out, 8, 4, 1, 0, 7), 0);   // the Shanghai file
}

TEST_F(BarCacheTest, APageOtherThanTheFirstCreatesNoFile) {
  EXPECT_EQ(Write(2, Bars(20240201, kPage)), 1);
  EXPECT_FALSE(Exists(BarPath("000002", 0)));
}

// With the day-data option the day bars of the first request key also go into the local day file,
// prices as integers of the price unit, the server's still moving day left out.
TEST_F(BarCacheTest, DayBarsFeedTheLocalDayFileWithTheOption) {
  const int saved = UserSettings.Day_WriteDisk;
  UserSettings.Day_WriteDisk = 1;
  ServerDate = 20240104;
  auto dayFile = [&](const char* prefix, const char* code) {
    std::string bytes = Bytes(VipdocPath(std::string(prefix) + "\\lday\\" + prefix + code + ".day"));
    std::vector<BarRecord> v(bytes.size() / sizeof(BarRecord));
    if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(BarRecord));
    return v;
  };
  auto raw = [](float f) {
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
  };
  auto bars = Bars(20240101, kPage);   // closes 101 .. 104, the last of the server's day
  bars[1].fHigh = 102.456f;
  ASSERT_EQ(Write(1, bars), 1);
  std::vector<BarRecord> day = dayFile("sz", "000002");
  ASSERT_EQ(day.size(), 3u);
  EXPECT_EQ(day[0].lDate, 20240101);
  EXPECT_EQ(raw(day[0].fClose), 10100u);
  EXPECT_EQ(raw(day[1].fHigh), 10246u);   // 10245.6 + 0.503
  EXPECT_EQ(day[2].lDate, 20240103);
  EXPECT_EQ(day[2].dwVolume, 100u);
  EXPECT_EQ(Read(1, std::vector<BarRecord>(kPage).data(), kPage), kPage);   // the page as sent

  // A three-decimal fund keeps thousandths.
  StockInfo fund = Stock("159915", "ETF", 0);
  ASSERT_EQ(GetPriceUnit(&fund), 1000);
  ASSERT_EQ(WriteBarCache(&fund, 0, bars.data(), 2, 4, 1, 0, 7), 1);
  day = dayFile("sz", "159915");
  ASSERT_EQ(day.size(), 2u);
  EXPECT_EQ(raw(day[1].fHigh), 102456u);

  // Not fed: another first key, Shanghai 000001, an extended security, the option off.
  struct Case {
    StockInfo stock;
    DWORD key1;
    int option;
    const char* prefix;
  } cases[] = {{Stock("000004", "x", 0), 9, 1, "sz"},
               {Stock("000001", "x", 1), 0, 1, "sh"},
               {Stock("000005", "x", 0), 0, 0, "sz"}};
  for (Case& c : cases) {
    UserSettings.Day_WriteDisk = c.option;
    EXPECT_EQ(WriteBarCache(&c.stock, c.stock.nMarket, bars.data(), kPage, 4, 1, c.key1, 7), 1);
    EXPECT_TRUE(dayFile(c.prefix, c.stock.Code).empty()) << c.stock.Code;
  }
  UserSettings.Day_WriteDisk = 1;
  StockInfo ext = Stock("00700", "x", 31);
  EXPECT_EQ(WriteBarCache(&ext, 31, bars.data(), kPage, 4, 1, 0, 7), 1);
  EXPECT_FALSE(Exists(VipdocPath("ds\\lday\\31#00700.day")));
  UserSettings.Day_WriteDisk = saved;
}

TEST_F(BarCacheTest, PageSizeComesFromTheSettingsAndAChangeEmptiesTheCache) {
  const int saved = UserSettings.nKLineReqNum;
  ASSERT_EQ(Write(1, Bars(20240101, kPage)), 1);
  StockInfo ext = Stock("00700", "x", 31);
  auto bars = Bars(20240101, kPage);
  ASSERT_EQ(WriteBarCache(&ext, 31, bars.data(), kPage, 4, 1, 0, 7), 1);
  WriteBytes(m_root + "K0002/cache/keep.txt", "x");
  UserSettings.nKLineReqNum = 420;
  SetKLinePageSize(0);
  EXPECT_EQ(KLinePageSize(), 420);
  // Pages of the old size would be read at the wrong places: the bar files are gone.
  EXPECT_FALSE(Exists(BarPath("000002", 0)));
  EXPECT_FALSE(Exists(BarPath("00700", 31)));
  EXPECT_TRUE(Exists(m_root + "K0002/cache/keep.txt"));
  UserSettings.nKLineReqNum = 0;
  SetKLinePageSize(0);
  EXPECT_EQ(KLinePageSize(), 280);
  UserSettings.nKLineReqNum = saved;
}

TEST_F(CacheTest, PathsOfTheCacheFiles) {
  struct Case {
    void (*fn)(const char*, int, char*, size_t);
    const char* code;
    int market;
    const char* tail;   // expected path after the data folder; "" for none
  } cases[] = {
      {BarCachePath, "600000", 1, "cache\\sh600000.~~day"},
      {BarCachePath, "00700", 31, "ds_cache\\31#00700.~~day"},
      {ZstCachePath, "000001", 0, "zst_cache\\0#000001.zst"},
      {ZstCachePath, "IF2406", 47, "ds_cache\\47#IF2406.zst"},
      {TodayZstCachePath, "600000", 1, "hq_cache\\sh.tfz"},
      {TodayZstCachePath, "00700", 31, "ds_cache\\31#00700.dfz"},
      {LbCachePath, "000001", 0, "zst_cache\\sz000001.lb"},
      {LbCachePath, "00700", 31, ""},
      // Codes that would leave the folder give no path.
      {BarCachePath, "..\\..\\x", 0, ""},
      {ZstCachePath, "a/b", 47, ""},
      {TodayZstCachePath, "..", 31, ""},
      {LbCachePath, "C:x", 0, ""},
  };
  for (const auto& c : cases) {
    char p[600];
    c.fn(c.code, c.market, p, sizeof p);
    std::string want = *c.tail ? std::string(g_UserDir) + c.tail : "";
    EXPECT_EQ(p, want) << c.code << " " << c.market;
  }
}

TEST_F(CacheTest, HostileCodesWriteNothing) {
  StockInfo s = Stock("..", "x", 31);
  auto data = Block(kZstDataSize, 1);
  BarRecord bars[2] = {Bar(20240101, 1), Bar(20240102, 2)};
  EXPECT_EQ(WriteBarCache(&s, 31, bars, 2, 4, 1, 0, 0), 0);
  EXPECT_EQ(WriteZstCache(&s, 31, data.data(), kZstDataSize, 20240101, 1), 0);
  EXPECT_EQ(WriteZstCache(&s, 31, data.data(), kZstDataSize, 0, 1), 0);
  EXPECT_TRUE(fs::is_empty(m_root + "K0002/ds_cache"));
}

// ---- Intraday day files ---------------------------------------------------------------------------

TEST_F(CacheTest, DayFileKeepsTheFirstRecordOfADate) {
  StockInfo s = Stock("000001", "平安银行", 0);
  auto a = Block(kZstDataSize, 1), b = Block(kZstDataSize, 2);
  const std::string path = ZstPath("000001", 0);
  ASSERT_EQ(WriteZstCache(&s, 0, a.data(), kZstDataSize, 20240102, 11), 1);
  ASSERT_EQ(WriteZstCache(&s, 0, b.data(), kZstDataSize, 20240103, 12), 1);
  std::string before = Bytes(path);
  ASSERT_EQ(before.size(), 2u * kZstRecordSize);
  // The same day again, other data: the file does not change.
  EXPECT_EQ(WriteZstCache(&s, 0, b.data(), kZstDataSize, 20240102, 99), 1);
  EXPECT_EQ(Bytes(path), before);

  std::vector<BYTE> out(kZstDataSize);
  LONG value = 0;
  ASSERT_EQ(ReadZstCache(&s, 0, out.data(), 20240102, &value, 0), 1);
  EXPECT_EQ(value, 11);
  EXPECT_EQ(out, a);
  ASSERT_EQ(ReadZstCache(&s, 0, out.data(), 20240103, &value, 0), 1);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(out, b);
  EXPECT_EQ(ReadZstCache(&s, 0, out.data(), 20240104, &value, 0), 0);
}

TEST_F(CacheTest, DayFileShortDataIsZeroFilledAndACutRecordIsReplaced) {
  StockInfo s = Stock("IF2406", "x", 47);
  auto a = Block(100, 3);
  const std::string path = ZstPath("IF2406", 47);
  ASSERT_EQ(WriteZstCache(&s, 47, a.data(), 100, 20240102, 5), 1);
  // An interrupted write left part of a record behind.
  WriteBytes(path, Bytes(path) + std::string(1000, '\x7f'));
  ASSERT_EQ(WriteZstCache(&s, 47, a.data(), 100, 20240103, 6), 1);
  EXPECT_EQ(fs::file_size(path), 2u * kZstRecordSize);
  std::vector<BYTE> out(kZstDataSize, 0xEE);
  LONG value = 0;
  ASSERT_EQ(ReadZstCache(&s, 47, out.data(), 20240103, &value, 0), 1);
  EXPECT_EQ(value, 6);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), out.begin()));
  EXPECT_EQ(out[100], 0);
  EXPECT_EQ(out[kZstDataSize - 1], 0);
  // Nothing to store: no data length, or a negative date.
  EXPECT_EQ(WriteZstCache(&s, 47, a.data(), 0, 20240104, 6), 1);
  EXPECT_EQ(WriteZstCache(&s, 47, a.data(), 100, -1, 6), 1);
  EXPECT_EQ(fs::file_size(path), 2u * kZstRecordSize);
}

TEST_F(CacheTest, ExtendedTodayNeedsTheExpectedValue) {
  StockInfo s = Stock("00700", "x", 31);
  auto a = Block(kZstDataSize, 4);
  ASSERT_EQ(WriteZstCache(&s, 31, a.data(), kZstDataSize, 0, 1234), 1);
  EXPECT_EQ(fs::file_size(TodayPath("00700", 31)), 4u + kZstDataSize);
  std::vector<BYTE> out(kZstDataSize);
  LONG value = 0;
  EXPECT_EQ(ReadZstCache(&s, 31, out.data(), 0, &value, 1233), 0);
  ASSERT_EQ(ReadZstCache(&s, 31, out.data(), 0, &value, 1234), 1);
  EXPECT_EQ(value, 1234);
  EXPECT_EQ(out, a);
  // Written anew each time.
  auto b = Block(kZstDataSize, 5);
  ASSERT_EQ(WriteZstCache(&s, 31, b.data(), kZstDataSize, 0, 1235), 1);
  EXPECT_EQ(ReadZstCache(&s, 31, out.data(), 0, &value, 1234), 0);
  ASSERT_EQ(ReadZstCache(&s, 31, out.data(), 0, &value, 1235), 1);
  EXPECT_EQ(out, b);
}

// ---- Today's intraday of the home markets (.tfz) --------------------------------------------------

class TfzTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    m_path = TodayPath("", 0);
    WriteBytes(m_path, std::string(3 * kTfzEntrySize, '\0'));   // three rows, none stored
  }
  StockInfo Row(int row) {
    StockInfo s = Stock("000001", "x", 0);
    s.nRow = row;
    return s;
  }
  BOOL Write(int row, BYTE seed) {
    StockInfo s = Row(row);
    auto b = Block(kTfzBlockSize, seed);
    return WriteZstCache(&s, 0, b.data(), kTfzBlockSize, 0, 0);
  }
  BOOL Read(int row, std::vector<BYTE>* out) {
    StockInfo s = Row(row);
    out->assign(kZstDataSize, 0);
    LONG v = 0;
    return ReadZstCache(&s, 0, out->data(), 0, &v, 0);
  }
  std::string m_path;
};

TEST_F(TfzTest, BlocksAreAppendedOnceThenRewrittenInPlace) {
  std::vector<BYTE> out;
  EXPECT_EQ(Read(1, &out), 0);
  ASSERT_EQ(Write(1, 10), 1);
  ASSERT_EQ(Write(0, 20), 1);
  std::string bytes = Bytes(m_path);
  ASSERT_EQ(bytes.size(), 15u + 2 * kTfzBlockSize);
  // Entry of row 1: stored, at the directory's end; row 0 behind it.
  EXPECT_EQ(bytes[5], 1);
  LONG off;
  std::memcpy(&off, &bytes[6], 4);
  EXPECT_EQ(off, 15);
  std::memcpy(&off, &bytes[1], 4);
  EXPECT_EQ(off, 15 + kTfzBlockSize);
  EXPECT_EQ(bytes[10], 0);

  ASSERT_EQ(Write(1, 30), 1);
  EXPECT_EQ(fs::file_size(m_path), 15u + 2 * kTfzBlockSize);
  ASSERT_EQ(Read(1, &out), 1);
  auto want = Block(kTfzBlockSize, 30);
  EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin()));
  EXPECT_EQ(out[kTfzBlockSize], 0);   // the rest of the 39000 bytes is not touched
  ASSERT_EQ(Read(0, &out), 1);
  want = Block(kTfzBlockSize, 20);
  EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin()));
}

TEST_F(TfzTest, RowsBeyondTheDirectoryAreRefused) {
  ASSERT_EQ(Write(2, 10), 1);
  const std::string before = Bytes(m_path);
  std::vector<BYTE> out;
  for (int row : {3, 4, 1000, -1}) {
    EXPECT_EQ(Write(row, 40), 0) << row;
    EXPECT_EQ(Read(row, &out), 0) << row;
  }
  EXPECT_EQ(Bytes(m_path), before);
}

TEST_F(TfzTest, EntriesPointingOutsideTheBlocksAreRefused) {
  // Row 0 claims a block inside the directory; row 1 one behind the end of the file.
  std::string dir(15, '\0');
  dir[0] = 1;
  LONG off = 5;
  std::memcpy(&dir[1], &off, 4);
  WriteBytes(m_path, dir);
  std::vector<BYTE> out;
  EXPECT_EQ(Write(0, 1), 0);
  EXPECT_EQ(Read(0, &out), 0);
  EXPECT_EQ(Bytes(m_path), dir);

  dir[0] = 0;
  dir[5] = 1;
  off = 15 + kTfzBlockSize;
  std::memcpy(&dir[6], &off, 4);
  WriteBytes(m_path, dir + std::string(kTfzBlockSize, 'x'));
  EXPECT_EQ(Read(1, &out), 0);
  EXPECT_EQ(Write(1, 1), 0);
  EXPECT_EQ(fs::file_size(m_path), 15u + kTfzBlockSize);
}

// Without today's file (no directory yet) nothing is stored, and the write says so.
TEST_F(TfzTest, NoDirectoryFileMeansNothingStored) {
  fs::remove(m_path);
  EXPECT_EQ(Write(0, 1), 0);
  EXPECT_FALSE(Exists(m_path));
}

// ---- Auxiliary values -----------------------------------------------------------------------------

TEST_F(CacheTest, AuxiliaryValuesRoundTrip) {
  StockInfo s = Stock("600000", "x", 1);
  const LONG values[5] = {1, -2, 3, 400000, 5};
  ASSERT_EQ(WriteLbCache(&s, 1, values, 5), 1);
  LONG out[8] = {};
  EXPECT_EQ(ReadLbCache(&s, 1, out, 8), 5);
  EXPECT_EQ(out[3], 400000);
  EXPECT_EQ(ReadLbCache(&s, 1, out, 3), 3);
  EXPECT_EQ(ReadLbCache(&s, 0, out, 8), 0);   // no Shenzhen file
  StockInfo ext = Stock("00700", "x", 31);
  EXPECT_EQ(WriteLbCache(&ext, 31, values, 5), 0);
  EXPECT_EQ(ReadLbCache(&ext, 31, out, 8), 0);
}

// ---- Writes that fail ------------------------------------------------------------------------------

TEST_F(CacheTest, FailingWritesReportFailure) {
  // The cache folders are missing: nothing can be created there.
  for (const char* d : {"K0002/cache", "K0002/zst_cache", "K0002/ds_cache"})
    fs::remove_all(m_root + d);
  StockInfo sz = Stock("000001", "x", 0), ext = Stock("00700", "x", 31);
  auto data = Block(kZstDataSize, 1);
  BarRecord bars[2] = {Bar(20240101, 1), Bar(20240102, 2)};
  const LONG values[2] = {1, 2};
  EXPECT_EQ(WriteBarCache(&sz, 0, bars, 2, 4, 1, 0, 0), 0);
  EXPECT_EQ(WriteBarCache(&sz, 0, bars, 2, 4, 1000, 0, 0), 0);
  EXPECT_EQ(WriteZstCache(&sz, 0, data.data(), kZstDataSize, 20240102, 1), 0);
  EXPECT_EQ(WriteZstCache(&ext, 31, data.data(), kZstDataSize, 20240102, 1), 0);
  EXPECT_EQ(WriteZstCache(&ext, 31, data.data(), kZstDataSize, 0, 1), 0);
  EXPECT_EQ(WriteLbCache(&sz, 0, values, 2), 0);
}

TEST_F(CacheTest, FullDiskReportsFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The .dfz file is the full device: the open works, the data does not reach it.
  StockInfo ext = Stock("00700", "x", 31);
  fs::create_symlink("/dev/full", TodayPath("00700", 31));
  auto data = Block(kZstDataSize, 1);
  EXPECT_EQ(WriteZstCache(&ext, 31, data.data(), kZstDataSize, 0, 1), 0);
}
