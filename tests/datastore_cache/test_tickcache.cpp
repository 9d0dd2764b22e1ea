// The run-long tick cache: the file is a plain run of 16-byte records, a cached day reads back
// from the file, the ring reuses slot 0 after 1000 days, securities without a number are neither
// written nor read, and long days keep their whole count.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "cache_fixture.h"
#include "datastore/hqdatamgr.h"
#include "datastore/tickcache.h"

namespace {

std::vector<TickRec> Ticks(int n, int seed) {
  std::vector<TickRec> v(n);
  for (int i = 0; i < n; ++i)
    v[i] = TickRec{(SHORT)(570 + i % 240), 1000 + seed + i, (DWORD)(seed * 10 + i), i, (SHORT)(i % 3)};
  return v;
}

std::string CachePath() {
  char p[600];
  TickCachePath(p, sizeof p);
  return Os(p);
}

}  // namespace

class TickCacheTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    ClearTickCacheIndex();
    m_store = LoadStore(MakeRows(0, 3), MakeRows(1, 2));
    ASSERT_NE(m_store, nullptr);
  }
  void TearDown() override {
    ClearTickCacheIndex();
    CacheTest::TearDown();
  }
  const StockInfo* At(int index) const { return m_store->GetStockByIndex(index); }
  CHqDataMgr* m_store = nullptr;
};

TEST_F(TickCacheTest, DaysAreAppendedAsPlainRecordsAndReadBackFromTheFile) {
  const auto a = Ticks(3, 1), b = Ticks(2, 7);
  ASSERT_TRUE(WriteTickCache(At(1), 20240102, a.data(), 3));
  ASSERT_TRUE(WriteTickCache(At(3), 20240103, b.data(), 2));   // a market-1 security
  // No header: 5 records of 16 bytes, day after day.
  const std::string bytes = Bytes(CachePath());
  ASSERT_EQ(bytes.size(), 80u);
  EXPECT_EQ(std::memcmp(bytes.data() + 48, b.data(), 32), 0);

  EXPECT_EQ(ReadTickCache(At(1), 20240102), 3);
  EXPECT_EQ(ReadTickCache(At(1), 20240103), -1);
  EXPECT_EQ(ReadTickCache(At(0), 20240102), -1);
  TickRec out[8] = {};
  ASSERT_EQ(ReadTickCache(At(3), 20240103, out, 8), 2);
  EXPECT_EQ(std::memcmp(out, b.data(), 32), 0);
  // The capacity bounds the read; no match reads nothing.
  EXPECT_EQ(ReadTickCache(At(1), 20240102, out, 2), 2);
  EXPECT_EQ(+out[1].lPrice, +a[1].lPrice);   // packed fields, by value
  EXPECT_EQ(ReadTickCache(At(2), 20240102, out, 8), 0);
}

TEST_F(TickCacheTest, TheRingReusesTheFirstEntryAfterAThousandDays) {
  const auto t = Ticks(1, 3);
  for (int d = 0; d < kTickCacheEntries; ++d) ASSERT_TRUE(WriteTickCache(At(0), 1000 + d, t.data(), 1));
  EXPECT_EQ(ReadTickCache(At(0), 1000), 1);
  const auto two = Ticks(2, 5);
  ASSERT_TRUE(WriteTickCache(At(0), 5000, two.data(), 2));
  EXPECT_EQ(ReadTickCache(At(0), 1000), -1);   // slot 0 went to the new day
  EXPECT_EQ(ReadTickCache(At(0), 1001), 1);
  EXPECT_EQ(ReadTickCache(At(0), 5000), 2);
  // The file keeps every copy.
  EXPECT_EQ(Bytes(CachePath()).size(), (kTickCacheEntries + 2) * sizeof(TickRec));
}

TEST_F(TickCacheTest, TheFirstOfTwoEntriesForOneDayIsRead) {
  const auto a = Ticks(2, 1), b = Ticks(4, 2);
  ASSERT_TRUE(WriteTickCache(At(0), 20240102, a.data(), 2));
  ASSERT_TRUE(WriteTickCache(At(0), 20240102, b.data(), 4));
  TickRec out[4] = {};
  EXPECT_EQ(ReadTickCache(At(0), 20240102, out, 4), 2);
  EXPECT_EQ(+out[1].lPrice, +a[1].lPrice);
}

TEST_F(TickCacheTest, NothingIsCachedWithoutANumberARecordOrAValidDate) {
  const auto t = Ticks(2, 1);
  StockInfo stray = *At(0);
  stray.nRow = 99;   // not a row of the store
  struct Case {
    const StockInfo* stock;
    LONG date;
    int count;
  } cases[] = {{&stray, 20240102, 2}, {nullptr, 20240102, 2}, {At(0), -1, 2}, {At(0), 20240102, 0}};
  for (const Case& c : cases) {
    EXPECT_FALSE(WriteTickCache(c.stock, c.date, t.data(), c.count));
    EXPECT_EQ(ReadTickCache(c.stock, c.date), -1);
  }
  EXPECT_FALSE(std::filesystem::exists(CachePath()));
  // A number the store does not know is not read either.
  ASSERT_TRUE(WriteTickCache(At(0), 20240102, t.data(), 2));
  EXPECT_EQ(ReadTickCache(&stray, 20240102), -1);
}

TEST_F(TickCacheTest, ADayOfMoreThan32767TicksReadsBackWhole) {
  const auto t = Ticks(40000, 2);
  ASSERT_TRUE(WriteTickCache(At(2), 20240105, t.data(), 40000));
  EXPECT_EQ(ReadTickCache(At(2), 20240105), 40000);
  std::vector<TickRec> out(40000);
  ASSERT_EQ(ReadTickCache(At(2), 20240105, out.data(), 40000), 40000);
  EXPECT_EQ(+out.back().lPrice, +t.back().lPrice);
}

TEST_F(TickCacheTest, AFileThatCannotBeOpenedChangesNothing) {
  // The cache file's place taken by a folder.
  std::filesystem::create_directories(CachePath());
  const auto t = Ticks(2, 1);
  EXPECT_FALSE(WriteTickCache(At(0), 20240102, t.data(), 2));
  EXPECT_EQ(ReadTickCache(At(0), 20240102), -1);
}
