// Local history bars and the history cache: day, five-minute and one-minute files read with
// their scale, grouped into 15-minute, N-minute, weekly and monthly bars, today's bar from the
// snapshot, ex-rights rebuilding of week bars, the date searches and the cache's eviction.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "app/settings/usersettings.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/datacache.h"
#include "datastore/hisbars.h"
#include "datastore/hisdatacache.h"
#include "datastore/marketclock.h"
#include "store2_fixture.h"

namespace {

class HistoryTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10.0f), Stock("150001", "分级基金", 0, 1.0f),
               Stock("399001", "深证成指", 0, 1000.0f)},
              {Stock("600000", "浦发银行", 1, 10.0f), Stock("010107", "国债", 1, 100.0f)});
    g_bCodeTableStale = 0;
    m_store = g_pHqDataMgr;
    m_sz = m_store->GetStockByIndex(0);
  }
  // Days of two weeks across a month end: Wed 27 May to Wed 3 June 2015.
  std::vector<BarRecord> TwoWeeks() {
    return {Day(20150527, 10, 11, 9.5f, 10.5f, 1000, 1e4f), Day(20150528, 10.5f, 12, 10, 11, 2000, 2e4f),
            Day(20150529, 11, 11.5f, 10.2f, 10.8f, 3000, 3e4f), Day(20150601, 10.8f, 13, 10.6f, 12, 4000, 4e4f),
            Day(20150602, 12, 12.5f, 9, 9.5f, 5000, 5e4f), Day(20150603, 9.5f, 10, 9.2f, 9.8f, 6000, 6e4f)};
  }
  CHqDataMgr* m_store = nullptr;
  StockInfo* m_sz = nullptr;
};

TEST_F(HistoryTest, DayFilesAreReadWithTheirScaleAndAPartialTailIsLeftOut) {
  WriteDayFile(0, "000001", {Day(20150601, 10, 10.5f, 9.8f, 10.2f, 5000, 51000)}, 100,
               std::string(10, '\x7f'));
  WriteDayFile(0, "150001", {Day(20150601, 1.234f, 1.3f, 1.2f, 1.25f)}, 1000);
  WriteDayFile(1, "010107", {Day(20150601, 100.125f, 100.5f, 99.9f, 100.2f)}, 1000);
  BarRecord bars[4];
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, bars, 4, 4, 1), 1);
  EXPECT_EQ(bars[0].lDate, 20150601);
  EXPECT_FLOAT_EQ(bars[0].fOpen, 10.0f);
  EXPECT_FLOAT_EQ(bars[0].fClose, 10.2f);
  EXPECT_EQ(bars[0].dwVolume, 5000u);
  EXPECT_FLOAT_EQ(bars[0].fAmount, 51000.0f);
  ASSERT_EQ(m_store->ReadLocalBars(m_store->GetStockByIndex(1), bars, 4, 4, 1), 1);
  EXPECT_FLOAT_EQ(bars[0].fOpen, 1.234f);
  StockInfo* bond = m_store->FindStockByCodeInMarket("010107", 1);
  ASSERT_EQ(m_store->ReadLocalBars(bond, bars, 4, 4, 1), 1);
  EXPECT_FLOAT_EQ(bars[0].fOpen, 100.125f);
  EXPECT_EQ(m_store->GetLocalBarCount(m_sz, 4, 1), 2);

  // The second read comes from the cache; a writer's Remove makes the next read go to the file.
  std::filesystem::remove(m_vipdoc + "sz/lday/sz000001.day");
  EXPECT_EQ(m_store->ReadLocalBars(m_sz, bars, 4, 4, 1), 1);
  g_HisDataCache.Remove("000001", 0, kHisKindDayFile);
  EXPECT_EQ(m_store->ReadLocalBars(m_sz, bars, 4, 4, 1), 0);
  EXPECT_EQ(g_HisDataCache.LookupBars("000001", 0, kHisKindDayFile, nullptr, 0), -1);   // missing
}

TEST_F(HistoryTest, AnEmptyDayFileIsCachedAsEmpty) {
  WriteDayFile(0, "000001", {}, 100, std::string(10, '\x7f'));   // no whole record
  BarRecord bars[4];
  EXPECT_EQ(m_store->ReadLocalBars(m_sz, bars, 4, 4, 1), 0);
  EXPECT_EQ(g_HisDataCache.LookupBars("000001", 0, kHisKindDayFile, nullptr, 0), 0);
  // Until a writer removes the entry the file is not read again.
  WriteDayFile(0, "000001", {Day(20150601, 10, 10.5f, 9.8f, 10.2f)}, 100);
  EXPECT_EQ(m_store->ReadLocalBars(m_sz, bars, 4, 4, 1), 0);
  g_HisDataCache.Remove("000001", 0, kHisKindDayFile);
  EXPECT_EQ(m_store->ReadLocalBars(m_sz, bars, 4, 4, 1), 1);
}

TEST_F(HistoryTest, FewerDayBarsThanTheFileHoldsComeFromItsEndWithoutCaching) {
  WriteDayFile(0, "000001", TwoWeeks());
  const std::string file = m_vipdoc + "sz/lday/sz000001.day";
  BarRecord bars[10];
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, bars, 2, 4, 1), 2);
  EXPECT_EQ(bars[0].lDate, 20150602);
  EXPECT_EQ(bars[1].lDate, 20150603);
  EXPECT_FLOAT_EQ(bars[1].fClose, 9.8f);
  EXPECT_EQ(g_HisDataCache.LookupBars("000001", 0, kHisKindDayFile, nullptr, 0), -1);
  // A count that takes the whole file caches it: the next reads need no file.
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, bars, 10, 4, 1), 6);
  EXPECT_EQ(g_HisDataCache.LookupBars("000001", 0, kHisKindDayFile, nullptr, 0), 6);
  std::filesystem::remove(file);
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, bars, 3, 4, 1), 3);
  EXPECT_EQ(bars[0].lDate, 20150601);
  EXPECT_FLOAT_EQ(bars[0].fOpen, 10.8f);
  g_HisDataCache.Remove("000001", 0, kHisKindDayFile);
  EXPECT_EQ(m_store->ReadLocalBars(m_sz, bars, 3, 4, 1), 0);
}

TEST_F(HistoryTest, MinuteFilesAndFifteenMinuteBarsNeverCrossTheBreak) {
  WriteMinuteFile(0, "000001", false,
                  {Minute(20150601, 571, 10, 10.1f, 9.9f, 10.05f, 10), Minute(20150601, 572, 10.05f, 10.2f, 10, 10.1f, 20)});
  BarRecord bars[8];
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, bars, 8, 7, 1), 2);
  EXPECT_FLOAT_EQ(bars[1].fHigh, 10.2f);   // floats as stored
  EXPECT_EQ(bars[1].t.wMinutes, 572);

  std::vector<BarRecord> five = {
      Minute(20150601, 675, 9, 9, 9, 9, 1), Minute(20150601, 680, 10, 10.5f, 9.9f, 10.2f, 1, 100),
      Minute(20150601, 685, 10.2f, 10.8f, 10.1f, 10.7f, 2, 200),
      Minute(20150601, 690, 10.7f, 10.7f, 9.5f, 9.6f, 3, 300),
      Minute(20150601, 785, 9.6f, 9.9f, 9.6f, 9.8f, 4, 400), Minute(20150601, 790, 9.8f, 9.8f, 9.1f, 9.2f, 5, 500),
      Minute(20150601, 795, 9.2f, 9.4f, 9.2f, 9.3f, 6, 600)};
  WriteMinuteFile(0, "000001", true, five, "xyz");
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, bars, 2, 1, 1), 2);   // the last 2 x 3 records
  EXPECT_EQ(bars[0].t.wMinutes, 690);
  EXPECT_FLOAT_EQ(bars[0].fOpen, 10.0f);
  EXPECT_FLOAT_EQ(bars[0].fHigh, 10.8f);
  EXPECT_FLOAT_EQ(bars[0].fLow, 9.5f);
  EXPECT_FLOAT_EQ(bars[0].fClose, 9.6f);
  EXPECT_EQ(bars[0].dwVolume, 6u);
  EXPECT_FLOAT_EQ(bars[0].fAmount, 600.0f);
  EXPECT_EQ(bars[1].t.wMinutes, 795);
  EXPECT_FLOAT_EQ(bars[1].fOpen, 9.6f);
  EXPECT_FLOAT_EQ(bars[1].fLow, 9.1f);
  EXPECT_EQ(bars[1].dwVolume, 15u);
  EXPECT_EQ(bars[1].t.wDate, PackBarDate(20150601));
  EXPECT_EQ(m_store->GetLocalBarCount(m_sz, 1, 1), 8);   // records + 1
  // Five-minute records grouped by ten minutes for a user period over the 5-minute file.
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, bars, 2, 8, 10), 2);
  EXPECT_EQ(bars[1].t.wMinutes, 795);
  EXPECT_EQ(bars[1].dwVolume, 11u);
}

TEST_F(HistoryTest, NMinuteGroupsKeepTheLastBarComplete) {
  std::vector<BarRecord> in;
  for (int i = 0; i < 30; ++i) in.push_back(Minute(20150601, 571 + i, 10 + i, 10 + i, 10 + i, 10 + i, 1));
  BarRecord out[8];
  ASSERT_EQ(m_store->AggregateMinuteBars(in.data(), out, 8, 30, 8, m_sz, 0, 7), 5);
  EXPECT_EQ(out[0].dwVolume, 2u);
  EXPECT_FLOAT_EQ(out[0].fOpen, 10.0f);
  EXPECT_FLOAT_EQ(out[0].fClose, 11.0f);
  EXPECT_EQ(out[1].dwVolume, 7u);
  EXPECT_EQ(out[4].t.wMinutes, 600);
  EXPECT_FLOAT_EQ(out[4].fHigh, 39.0f);
  EXPECT_EQ(m_store->AggregateMinuteBars(in.data(), out, 3, 30, 8, m_sz, 0, 7), 3);
}

TEST_F(HistoryTest, WeekAndMonthBarsMatchAHandComputation) {
  WriteDayFile(0, "000001", TwoWeeks());
  BarRecord w[4];
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, w, 4, 5, 1), 2);
  EXPECT_EQ(w[0].lDate, 20150529);
  EXPECT_FLOAT_EQ(w[0].fOpen, 10.0f);
  EXPECT_FLOAT_EQ(w[0].fHigh, 12.0f);
  EXPECT_FLOAT_EQ(w[0].fLow, 9.5f);
  EXPECT_FLOAT_EQ(w[0].fClose, 10.8f);
  EXPECT_FLOAT_EQ(w[0].fAmount, 6e4f);
  EXPECT_EQ(w[0].dwVolume, 60u);   // long periods count in hundreds
  EXPECT_EQ(w[1].lDate, 20150603);
  EXPECT_FLOAT_EQ(w[1].fOpen, 10.8f);
  EXPECT_FLOAT_EQ(w[1].fHigh, 13.0f);
  EXPECT_FLOAT_EQ(w[1].fLow, 9.0f);
  EXPECT_FLOAT_EQ(w[1].fClose, 9.8f);
  EXPECT_EQ(w[1].dwVolume, 150u);
  // The same days fall into May and June.
  BarRecord m[4];
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, m, 4, 6, 1), 2);
  EXPECT_EQ(m[0].lDate, w[0].lDate);
  EXPECT_FLOAT_EQ(m[1].fHigh, 13.0f);
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, m, 1, 6, 1), 1);   // only the latest month
  EXPECT_EQ(m[0].lDate, 20150603);
  // Three-day groups, the first taking the remainder.
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, m, 4, 9, 4), 2);
  EXPECT_EQ(m[0].lDate, 20150528);
  EXPECT_EQ(m[1].lDate, 20150603);
  EXPECT_EQ(m[1].dwVolume, (3000u + 4000 + 5000 + 6000) / 100);   // a long period
}

TEST_F(HistoryTest, TodaysBarFromTheSnapshot) {
  WriteDayFile(0, "000001", TwoWeeks());
  ServerDate = 20150604;
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fPrevClose = 9.8f;
  q.fOpen = 9.9f;
  q.fHigh = 13.5f;
  q.fLow = 9.7f;
  q.fNow = 10.1f;
  q.dwVolume = 100;
  q.fAmount = 1e5f;
  m_store->SetCurrQuote(0, 0, &q, nullptr);
  BarRecord bars[8];
  CurrQuote got;
  ASSERT_EQ(m_store->ReadBarsWithToday(m_sz, bars, 8, 4, &got, 1), 7);
  EXPECT_FLOAT_EQ(got.fNow, 10.1f);
  EXPECT_EQ(bars[6].lDate, 20150604);
  EXPECT_FLOAT_EQ(bars[6].fOpen, 9.9f);
  EXPECT_FLOAT_EQ(bars[6].fClose, 10.1f);
  EXPECT_EQ(bars[6].dwVolume, 10000u);   // lots times the volume unit
  EXPECT_FLOAT_EQ(bars[6].fAmount, 1e5f);
  // A full array drops its oldest bar.
  ASSERT_EQ(m_store->ReadBarsWithToday(m_sz, bars, 6, 4, nullptr, 1), 6);
  EXPECT_EQ(bars[0].lDate, 20150528);
  EXPECT_EQ(bars[5].lDate, 20150604);
  // The week of today: the local week keeps its open and takes the quote's high.
  ASSERT_EQ(m_store->ReadBarsWithToday(m_sz, bars, 8, 5, nullptr, 1), 2);
  EXPECT_FLOAT_EQ(bars[1].fOpen, 10.8f);
  EXPECT_FLOAT_EQ(bars[1].fHigh, 13.5f);
  EXPECT_FLOAT_EQ(bars[1].fClose, 10.1f);
  EXPECT_EQ(bars[1].lDate, 20150604);
  EXPECT_EQ(bars[1].dwVolume, 150u + 100);
  // Without trades all four prices are the previous close.
  q.fNow = q.fOpen = q.fHigh = q.fLow = 0;
  m_store->SetCurrQuote(0, 0, &q, nullptr);
  ASSERT_EQ(m_store->ReadBarsWithToday(m_sz, bars, 8, 4, nullptr, 1), 7);
  EXPECT_FLOAT_EQ(bars[6].fOpen, 9.8f);
  EXPECT_FLOAT_EQ(bars[6].fHigh, 9.8f);
  EXPECT_FLOAT_EQ(bars[6].fLow, 9.8f);
  // No bar when the local history already holds today, or the code table is stale.
  EXPECT_FALSE(m_store->IsTodayBarPending(m_sz, bars, 7, &q, 20150604));
  EXPECT_TRUE(m_store->IsTodayBarPending(m_sz, bars, 6, &q, 20150604));
  g_bCodeTableStale = 1;
  EXPECT_FALSE(m_store->IsTodayBarPending(m_sz, bars, 6, &q, 20150604));
  EXPECT_FALSE(m_store->IsTodayBarPending(m_sz, bars, 6, nullptr, 20150604));
  g_bCodeTableStale = 0;
  // The last bars before a skip, and a date range, today included.
  ASSERT_EQ(m_store->ReadLastLocalBars(m_sz, bars, 2, 4, 1, 1), 2);
  EXPECT_EQ(bars[0].lDate, 20150602);
  EXPECT_EQ(bars[1].lDate, 20150603);
  EXPECT_EQ(m_store->ReadLastLocalBars(m_sz, bars, 2, 4, 7, 1), 0);
  ASSERT_EQ(m_store->ReadLocalBarsInRange(m_sz, bars, 2, 20150529, 20150610, 4, 1), 2);
  EXPECT_EQ(bars[0].lDate, 20150603);
  EXPECT_EQ(bars[1].lDate, 20150604);
  EXPECT_EQ(m_store->ReadLocalBarsInRange(m_sz, bars, 8, 20150701, 20150710, 4, 1), 0);
}

TEST_F(HistoryTest, DateSearchesDropTheBarsBefore) {
  std::vector<BarRecord> bars = TwoWeeks();
  EXPECT_EQ(FindBarFromDate(4, bars.data(), 6, 20150530), 3);
  EXPECT_EQ(bars[0].lDate, 20150601);
  EXPECT_EQ(FindBarFromDate(4, bars.data(), 3, 20150604), 0);
  EXPECT_EQ(FindBarByDate(4, bars.data(), 3, 20150602), 2);
  EXPECT_EQ(FindBarByDate(4, bars.data(), 2, 20150601), 0);
  std::vector<BarRecord> minutes = {Minute(20150601, 575, 1, 1, 1, 1), Minute(20150602, 575, 1, 1, 1, 1)};
  EXPECT_EQ(FindBarByDate(0, minutes.data(), 2, 20150602), 1);
}

TEST_F(HistoryTest, AdjustedWeeksAreRebuiltFromAdjustedDays) {
  WriteGbbq({Event(0, "000001", 20150601, 1, 2.5f)});
  ASSERT_NE(m_store->GetBaseDataLoader(), nullptr);
  WriteDayFile(0, "000001", TwoWeeks());
  BarRecord weeks[4];
  ASSERT_EQ(m_store->ReadLocalBars(m_sz, weeks, 4, 5, 1), 2);
  // Offline: the adjusted days regrouped.
  BarRecord offline[4];
  std::memcpy(offline, weeks, sizeof weeks);
  EXPECT_EQ(m_store->AdjustBarsForRights(m_sz, offline, 0, 1, 2, kAdjustForward, 5, FALSE), 2);
  EXPECT_FLOAT_EQ(offline[0].fOpen, 9.75f);    // (100 - 2.5) / 10
  EXPECT_FLOAT_EQ(offline[0].fHigh, 11.75f);
  EXPECT_FLOAT_EQ(offline[0].fClose, 10.55f);
  EXPECT_EQ(offline[0].dwVolume, 60u);
  EXPECT_FLOAT_EQ(offline[1].fOpen, 10.8f);
  // Connected: the week before the event is replaced by its adjusted days; the open last week
  // stays as adjusted in the array while the local days are not current.
  g_bHostOnline[0] = TRUE;
  g_lCodeTableDate = 20150619;
  BarRecord online[4];
  std::memcpy(online, weeks, sizeof weeks);
  EXPECT_EQ(m_store->AdjustBarsForRights(m_sz, online, 0, 1, 2, kAdjustForward, 5, FALSE), 2);
  EXPECT_FLOAT_EQ(online[0].fOpen, offline[0].fOpen);
  EXPECT_FLOAT_EQ(online[0].fHigh, offline[0].fHigh);
  EXPECT_FLOAT_EQ(online[0].fClose, offline[0].fClose);
  EXPECT_FLOAT_EQ(online[1].fClose, 9.8f);
  g_bHostOnline[0] = FALSE;
  // Indices are never adjusted.
  BarRecord index[1] = {Day(20150529, 1000, 1000, 1000, 1000)};
  EXPECT_EQ(m_store->AdjustBarsForRights(m_store->GetStockByIndex(2), index, 0, 0, 1,
                                         kAdjustForward, 4, FALSE), 1);
  EXPECT_FLOAT_EQ(index[0].fClose, 1000.0f);
}

TEST_F(HistoryTest, CachedServerDaysCompleteTheAdjustedWeeksWhileTheLocalDaysLag) {
  WriteGbbq({Event(0, "000001", 20150601, 1, 2.5f)});
  ASSERT_NE(m_store->GetBaseDataLoader(), nullptr);
  std::vector<BarRecord> days = TwoWeeks();
  WriteDayFile(0, "000001", {days[0], days[1], days[2]});   // the local file ends on Friday
  std::filesystem::create_directories(m_root + "K0002/cache");
  UserSettings.Day_WriteDisk = 0;
  SetKLinePageSize(8);
  struct Restore {
    ~Restore() {
      SetKLinePageSize(0);
      g_bHostOnline[0] = FALSE;
    }
  } restore;
  g_bHostOnline[0] = TRUE;
  g_lCodeTableDate = ServerDate = 20150603;
  // Today's bar from the snapshot: it stands for Wednesday whatever the cache holds.
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fPrevClose = 9.5f;
  q.fOpen = 9.5f;
  q.fHigh = 10;
  q.fLow = 9.2f;
  q.fNow = 9.8f;
  q.dwVolume = 60;
  m_store->SetCurrQuote(0, 0, &q, nullptr);
  BarRecord staleToday = days[5];
  staleToday.fClose = 1;
  // The host's week bars: the open last week as the host last sent it.
  const BarRecord hostWeeks[2] = {Day(20150529, 10, 12, 9.5f, 10.8f, 60),
                                  Day(20150603, 10.8f, 12, 10.6f, 11, 40)};
  auto adjusted = [&](BarRecord* weeks) {
    std::memcpy(weeks, hostWeeks, sizeof hostWeeks);
    EXPECT_EQ(m_store->AdjustBarsForRights(m_sz, weeks, 0, 1, 2, kAdjustForward, 5, FALSE), 2);
  };
  BarRecord plain[2];
  adjusted(plain);   // no cache: the open week stays as adjusted in the array
  struct Case {
    const char* what;
    std::vector<BarRecord> cached;
    DWORD key2;
    bool used;
  } cases[] = {
      {"overlapping the local days", {days[1], days[2], days[3], days[4], staleToday}, 20150603, true},
      {"from the next trading day", {days[3], days[4]}, 20150603, true},
      {"a gap after the local days", {days[4], staleToday}, 20150603, false},
      {"of an earlier session", {days[1], days[2], days[3], days[4]}, 20150602, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(m_root + "K0002/cache/sz000001.~~day");
    ASSERT_TRUE(WriteBarCache(m_sz, 0, c.cached.data(), static_cast<int>(c.cached.size()), 4, 1,
                              0, c.key2));
    BarRecord weeks[2];
    adjusted(weeks);
    // The week before the event is rebuilt from its adjusted local days either way.
    EXPECT_FLOAT_EQ(weeks[0].fOpen, 9.75f);
    EXPECT_FLOAT_EQ(weeks[0].fClose, 10.55f);
    if (c.used) {
      // The open week from the server's Monday and Tuesday and today's snapshot.
      EXPECT_FLOAT_EQ(weeks[1].fOpen, 10.8f);
      EXPECT_FLOAT_EQ(weeks[1].fHigh, 13.0f);
      EXPECT_FLOAT_EQ(weeks[1].fLow, 9.0f);
      EXPECT_FLOAT_EQ(weeks[1].fClose, 9.8f);
      EXPECT_EQ(weeks[1].dwVolume, (4000u + 5000 + 6000) / 100);
    } else {
      EXPECT_FLOAT_EQ(weeks[1].fHigh, plain[1].fHigh);
      EXPECT_FLOAT_EQ(weeks[1].fClose, plain[1].fClose);
      EXPECT_EQ(weeks[1].dwVolume, plain[1].dwVolume);
    }
  }
}

TEST(HisDataCacheTest, EvictsTheOldestOfThirtyOne) {
  CHisDataCache cache;
  BarRecord bar;
  std::memset(&bar, 0, sizeof bar);
  char code[16];
  for (int i = 0; i < 31; ++i) {
    std::snprintf(code, sizeof code, "%06d", i);
    bar.lDate = 20150000 + i;
    cache.LookupBars(code, 0, 4, nullptr, 0);   // lookups do not refresh an entry
    cache.StoreBars(code, 0, 4, 1, &bar);
  }
  EXPECT_EQ(cache.LookupBars("000000", 0, 4, nullptr, 0), -1);
  EXPECT_EQ(cache.LookupBars("000001", 0, 4, nullptr, 0), 1);
  EXPECT_EQ(cache.LookupBars("000030", 0, 4, nullptr, 0), 1);
  EXPECT_EQ(cache.LookupBars("000030", 1, 4, nullptr, 0), -1);   // market and kind are keys
  EXPECT_EQ(cache.LookupBars("000030", 0, 5, nullptr, 0), -1);
  // A count of 0 is a known empty file.
  cache.StoreBars("EMPTY", 0, 4, 0, nullptr);
  EXPECT_EQ(cache.LookupBars("EMPTY", 0, 4, &bar, 4), 0);
  BarRecord three[3] = {};
  for (int i = 0; i < 3; ++i) three[i].lDate = i + 1;
  cache.StoreBars("000001", 0, 4, 3, three);   // replaced in place
  BarRecord out[3];
  EXPECT_EQ(cache.LookupBars("000001", 0, 4, out, 2), 2);
  EXPECT_EQ(out[1].lDate, 2);
  EXPECT_EQ(cache.LookupBars("000001", 0, 4, nullptr, 0), 3);
  cache.ClearBars();
  EXPECT_EQ(cache.LookupBars("000001", 0, 4, nullptr, 0), -1);
}

TEST(HisDataCacheTest, MemberListsFollowTheBlockCacheSetting) {
  CHisDataCache cache;
  int members[3] = {5, 6, 7}, out[3] = {};
  UserSettings.BlockCache = 1;
  cache.StoreList(2, 3, members);
  EXPECT_EQ(cache.LookupList(2, out, 2), 2);   // the number copied
  EXPECT_EQ(out[1], 6);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(cache.LookupList(2, out, 3), 3);
  EXPECT_EQ(cache.LookupList(2, nullptr, 0), 3);   // without an output: the stored count
  cache.StoreList(5, 0, nullptr);
  EXPECT_EQ(cache.LookupList(5, out, 3), 0);
  EXPECT_EQ(cache.LookupList(3, out, 2), -1);
  UserSettings.BlockCache = 0;
  EXPECT_EQ(cache.LookupList(2, out, 2), -1);
  cache.StoreList(4, 3, members);
  UserSettings.BlockCache = 1;
  EXPECT_EQ(cache.LookupList(4, out, 2), -1);
  for (int i = 0; i < 501; ++i) cache.StoreList(100 + i, 1, members);
  EXPECT_EQ(cache.LookupList(2, nullptr, 0), -1);   // the oldest went first
  EXPECT_EQ(cache.LookupList(600, nullptr, 0), 1);
}

}  // namespace
