// The client's series requests against the project's quote host with its live demo market over
// the loopback: K-line paging and the bar cache, today's minute line and the intraday cache,
// ticks, the level-2 lists, queues, tick statistics, price-volume tables and the downloads.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "comm/hqprotocol.h"
#include "comm/hqseries.h"
#include "comm/requester.h"
#include "comm/wire/wirelogin.h"
#include "comm/wire/wireseries.h"
#include "datastore/datacache.h"
#include "datastore/hisbars.h"
#include "datastore/hisstat.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/sys/files.h"
#include "quotehost/hostsession.h"
#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "records/intradayrecs.h"
#include "tests/comm/livehost.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

constexpr LONG kDate = 20240105;   // a Friday
constexpr LONG kTime = 143000;
constexpr WORD kKind = 0x0164;     // unit 0, sub-request 100: sent at once

class SeriesHostTest : public LiveHostTest {
 protected:
  void SetUp() override {
    ServerDate = kDate;
    g_bL2Server = 1;
    g_PredInputs.bSzL2Right = 1;
    SetKLinePageSize(100);
    StartLiveHost("series", kDate, kTime, {"cache", "zst_cache"}, kTestVipdoc, true);
  }
  void TearDown() override {
    StopLiveHost();
    g_bL2Server = 0;
    g_PredInputs.bSzL2Right = 0;
    SetKLinePageSize(0);
  }

  // Runs a builder; when it sent, waits for the answer and decodes it with `decode` on delivery.
  // The builder's result.
  int Exchange(const std::function<int()>& req, std::function<void()> decode,
               bool expectSent = true) {
    m_decode = [decode](const wire::AnswerHead&) { decode(); };
    size_t before = m_sink.AnswerCount();
    g_CurRequest.requesterId = 0x0401;
    g_CurRequest.answerKind = kKind;
    int r = req();
    if (expectSent) {
      EXPECT_TRUE(m_sink.WaitAnswers(before + 1, 5000));
      EXPECT_FALSE(m_sink.Answer(before).head.IsError());
    }
    m_decode = nullptr;
    return r;
  }
  size_t Answers() { return m_sink.AnswerCount(); }

  // The first security of a market of a class, in the store and in the live market.
  const LiveSecurity* Live(int market, LiveClass cls) {
    auto lk = m_live.ReadLock();
    for (const LiveSecurity& s : m_live.Securities(market))
      if (s.cls == cls && !s.ticks.empty()) return &s;
    return nullptr;
  }
  StockInfo* Store(const LiveSecurity* s) {
    return s ? g_pHqDataMgr->FindStockByCodeInMarket(s->code.c_str(), s->market) : nullptr;
  }
};

TEST_F(SeriesHostTest, KLinePagingFillsTheBarCacheAndTheSecondRequestIsServedFromIt) {
  const LiveSecurity* live = Live(1, LiveClass::Share);
  ASSERT_NE(nullptr, live);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> host;
  ASSERT_TRUE(m_live.DayBars(1, live->code.c_str(), &host));
  ASSERT_GT(host.size(), 250u);
  const int P = KLinePageSize();

  // Page 1 (the newest P bars), then page 2 (the P before them), as the chart pages back.
  std::vector<BarRecord> page1(P), page2(P);
  int got1 = -9, got2 = -9;
  EXPECT_EQ(0, Exchange([&] { return m_proto.ReqKLine(s, 0, P, 4, 1, page1.data()); },
                        [&] { got1 = m_proto.GetKLineAns(s, page1.data(), 4, 0); }));
  EXPECT_EQ(0, Exchange([&] { return m_proto.ReqKLine(s, P, P, 4, 1, page2.data()); },
                        [&] { got2 = m_proto.GetKLineAns(s, page2.data(), 4, P); }));
  ASSERT_EQ(P, got1);
  ASSERT_EQ(P, got2);
  size_t n = host.size();
  EXPECT_EQ(+host[n - 1].lDate, +page1[P - 1].lDate);   // oldest first, newest last
  EXPECT_EQ(+host[n - P].lDate, +page1[0].lDate);
  EXPECT_EQ(+host[n - P - 1].lDate, +page2[P - 1].lDate);
  EXPECT_EQ(0, std::memcmp(&host[n - 2 * P], page2.data(), sizeof(BarRecord) * P));

  // Both pages again: served at once from the cache, nothing sent.
  size_t before = Answers();
  std::vector<BarRecord> again1(P), again2(P);
  EXPECT_EQ(P, m_proto.ReqKLine(s, 0, P, 4, 1, again1.data()));
  EXPECT_EQ(P, m_proto.ReqKLine(s, P, P, 4, 1, again2.data()));
  EXPECT_EQ(0, std::memcmp(page1.data(), again1.data(), sizeof(BarRecord) * P));
  EXPECT_EQ(0, std::memcmp(page2.data(), again2.data(), sizeof(BarRecord) * P));
  // A page never fetched and another period still go to the host.
  std::vector<BarRecord> page3(P), week(P);
  EXPECT_EQ(0, Exchange([&] { return m_proto.ReqKLine(s, 2 * P, P, 4, 1, page3.data()); },
                        [&] { m_proto.GetKLineAns(s, page3.data(), 4, 2 * P); }));
  EXPECT_EQ(0, Exchange([&] { return m_proto.ReqKLine(s, 0, P, 5, 1, week.data()); },
                        [&] { m_proto.GetKLineAns(s, week.data(), 5, 0); }));
  EXPECT_EQ(before + 2, Answers());
  // The cache is keyed by the trading date: another day asks the host again.
  ServerDate = kDate + 1;
  EXPECT_EQ(0, Exchange([&] { return m_proto.ReqKLine(s, 0, P, 4, 1, again1.data()); },
                        [&] { m_proto.GetKLineAns(s, again1.data(), 4, 0); }));
}

// The day-statistics cache of a share: every past day of the host's history as a record of the
// .cah file, each day's four classes adding up to the day's volume; the store reads the file back
// and adds today's record.
TEST_F(SeriesHostTest, DayStatisticsCacheIsWrittenForTheStoreToRead) {
  const LiveSecurity* live = Live(0, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> host;
  ASSERT_TRUE(m_live.DayBars(0, live->code.c_str(), &host));
  while (!host.empty() && host.back().lDate >= kDate) host.pop_back();
  fs::create_directories(m_root + "/vipdoc/sz/eday");   // the start-up's history tree
  int n = -9;
  Exchange([&] { return m_proto.ReqEdayCache(s); }, [&] { n = m_proto.GetEdayCacheAns(s); });
  ASSERT_EQ((int)host.size(), n);
  std::string path = m_root + "/vipdoc/sz/eday/sz" + live->code + ".cah";
  ASSERT_EQ(host.size() * 88, fs::file_size(path));

  g_PredInputs.bHasL2Quote = 1;   // the .cah file is read with level-2 quotes
  g_lCodeTableDate = kDate;
  std::vector<EdayStatRec> recs(4000);
  int got = g_pHqDataMgr->ReadEdayCache(s, recs.data(), (int)recs.size());
  g_PredInputs.bHasL2Quote = 0;
  ASSERT_EQ(std::min<int>(n, kEdayMaxRead) + 1, got);   // and today's record
  EXPECT_EQ(kDate, +recs[(size_t)got - 1].lDate);
  const EdayStatRec& last = recs[(size_t)got - 2];
  EXPECT_EQ(host.back().lDate, +last.lDate);
  double sum = 0;
  for (int c = 0; c < 4; ++c) sum += last.fA[4 * c] + last.fA[4 * c + 1];
  EXPECT_NEAR(host.back().dwVolume, sum, host.back().dwVolume * 0.001 + 1);

  // Another security's answer is not written as this one's.
  StockInfo* other = Store(Live(1, LiveClass::Share));
  Exchange([&] { return m_proto.ReqEdayCache(s); }, [&] { n = m_proto.GetEdayCacheAns(other); });
  EXPECT_EQ(-1, n);
}

TEST_F(SeriesHostTest, KLineAnswerPastTheOldestBarIsShortThenEmpty) {
  const LiveSecurity* live = Live(0, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> host;
  ASSERT_TRUE(m_live.DayBars(0, live->code.c_str(), &host));
  int total = (int)host.size();
  std::vector<BarRecord> bars(200);
  int got = -9;
  Exchange([&] { return m_proto.ReqKLine(s, total - 30, 100, 4, 1, bars.data()); },
           [&] { got = m_proto.GetKLineAns(s, bars.data(), 4, 0); });
  EXPECT_EQ(30, got);
  EXPECT_EQ(+host[0].lDate, +bars[0].lDate);
  Exchange([&] { return m_proto.ReqKLine(s, total, 100, 4, 1, bars.data()); },
           [&] { got = m_proto.GetKLineAns(s, bars.data(), 4, 0); });
  EXPECT_EQ(0, got);
  // An answer decoded for another security is not taken.
  StockInfo other = *s;
  std::snprintf(other.Code, sizeof other.Code, "%s", "999998");
  Exchange([&] { return m_proto.ReqKLine(s, 0, 10, 4, 1, bars.data()); },
           [&] { got = m_proto.GetKLineAns(&other, bars.data(), 4, 0); });
  EXPECT_EQ(0, got);
}

// Season, year and N-day pages are the host's day bars grouped: each bar opens with its group's
// first day, closes with its last, spans its high and low and sums its volume; N minutes group
// the one-minute bars of a day.
TEST_F(SeriesHostTest, LongAndMultiplePeriodsGroupTheBaseBars) {
  const LiveSecurity* live = Live(0, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> days;
  ASSERT_TRUE(m_live.DayBars(0, live->code.c_str(), &days));
  ASSERT_GT(days.size(), 200u);
  struct Case {
    const char* what;
    int period, multiple;
    std::function<LONG(size_t)> group;   // group of day i (oldest first)
  } cases[] = {
      {"season", 10, 1, [&](size_t i) { return days[i].lDate / 10000 * 10 + (days[i].lDate / 100 % 100 - 1) / 3; }},
      {"year", 11, 1, [&](size_t i) { return days[i].lDate / 10000; }},
      {"three days", 9, 3, [](size_t i) { return (LONG)(i / 3); }},
  };
  for (const Case& c : cases) {
    std::vector<BarRecord> want;
    for (size_t i = 0; i < days.size(); ++i) {
      if (want.empty() || c.group(i) != c.group(i - 1)) {
        want.push_back(days[i]);
        continue;
      }
      BarRecord& w = want.back();
      w.fHigh = std::max(+w.fHigh, +days[i].fHigh);
      w.fLow = std::min(+w.fLow, +days[i].fLow);
      w.fClose = days[i].fClose;
      w.fAmount += days[i].fAmount;
      w.dwVolume += days[i].dwVolume;
      w.lDate = days[i].lDate;
    }
    const int ask = 50;
    std::vector<BarRecord> bars(ask);
    int got = -9;
    EXPECT_EQ(0, Exchange([&] { return m_proto.ReqKLine(s, 0, ask, c.period, c.multiple, bars.data()); },
                          [&] { got = m_proto.GetKLineAns(s, bars.data(), c.period, 0); }))
        << c.what;
    int n = (int)std::min<size_t>(ask, want.size());
    ASSERT_EQ(n, got) << c.what;
    for (int i = 0; i < n; ++i) {
      const BarRecord& w = want[want.size() - (size_t)n + (size_t)i];
      EXPECT_EQ(+w.lDate, +bars[i].lDate) << c.what << " bar " << i;
      EXPECT_EQ(+w.fOpen, +bars[i].fOpen) << c.what << " bar " << i;
      EXPECT_EQ(+w.fHigh, +bars[i].fHigh) << c.what << " bar " << i;
      EXPECT_EQ(+w.fLow, +bars[i].fLow) << c.what << " bar " << i;
      EXPECT_EQ(+w.fClose, +bars[i].fClose) << c.what << " bar " << i;
      EXPECT_EQ(+w.dwVolume, +bars[i].dwVolume) << c.what << " bar " << i;
    }
  }

  // Ten minutes: ten one-minute bars of a day each.
  const LiveSecurity* minuteSec = nullptr;
  std::vector<BarRecord> mins;
  {
    auto lk = m_live.ReadLock();
    for (const LiveSecurity& l : m_live.Securities(0))
      if (m_live.MinuteBars(0, l.code.c_str(), 1, &mins) && mins.size() > 100) {
        minuteSec = &l;
        break;
      }
  }
  ASSERT_NE(nullptr, minuteSec);
  StockInfo* ms = Store(minuteSec);
  ASSERT_NE(nullptr, ms);
  std::vector<BarRecord> want;
  int inGroup = 0;
  for (const BarRecord& b : mins) {
    if (!want.empty() && inGroup < 10 && want.back().t.wDate == b.t.wDate) {
      BarRecord& w = want.back();
      w.fHigh = std::max(+w.fHigh, +b.fHigh);
      w.fLow = std::min(+w.fLow, +b.fLow);
      w.fClose = b.fClose;
      w.dwVolume += b.dwVolume;
      w.t.wMinutes = b.t.wMinutes;
      ++inGroup;
    } else {
      want.push_back(b);
      inGroup = 1;
    }
  }
  std::vector<BarRecord> bars(20);
  int got = -9;
  Exchange([&] { return m_proto.ReqKLine(ms, 0, 20, 8, 10, bars.data()); },
           [&] { got = m_proto.GetKLineAns(ms, bars.data(), 8, 0); });
  ASSERT_EQ(20, got);
  for (int i = 0; i < 20; ++i) {
    const BarRecord& w = want[want.size() - 20 + (size_t)i];
    EXPECT_EQ(+w.t.wDate, +bars[i].t.wDate) << i;
    EXPECT_EQ(+w.t.wMinutes, +bars[i].t.wMinutes) << i;
    EXPECT_EQ(+w.fHigh, +bars[i].fHigh) << i;
    EXPECT_EQ(+w.dwVolume, +bars[i].dwVolume) << i;
  }
}

TEST_F(SeriesHostTest, TodaysMinuteLineIsCachedAndServedFromTheCache) {
  const LiveSecurity* live = Live(0, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  int minutes = (int)live->minutes.size();
  ASSERT_GT(minutes, 100);
  std::vector<ZstMinuteRec> line(kZstMinutes), cached(kZstMinutes);
  int count = minutes, got = -9;
  EXPECT_EQ(0, Exchange([&] { return m_proto.ReqMinuteLine(s, &count, line.data(), nullptr); },
                        [&] { got = m_proto.GetMinuteLineAns(s, line.data()); }));
  EXPECT_EQ(-1, count);
  ASSERT_EQ(minutes, got);
  EXPECT_EQ(live->minutes[0].minute, +line[0].nMinute);
  EXPECT_FLOAT_EQ(live->minutes[minutes - 1].price, +line[minutes - 1].fPrice);
  EXPECT_EQ(+live->minutes[10].volume, +line[10].dwVolume);

  size_t before = Answers();
  count = minutes;
  EXPECT_EQ(minutes, m_proto.ReqMinuteLine(s, &count, cached.data(), nullptr));
  EXPECT_EQ(minutes, count);   // left as it was
  EXPECT_EQ(0, std::memcmp(line.data(), cached.data(), sizeof(ZstMinuteRec) * minutes));
  EXPECT_EQ(before, Answers());
  // More minutes than the cache holds: the host is asked.
  count = minutes + 1;
  EXPECT_EQ(0, Exchange([&] { return m_proto.ReqMinuteLine(s, &count, cached.data(), nullptr); },
                        [&] { m_proto.GetMinuteLineAns(s, cached.data()); }));
  EXPECT_EQ(-1, count);
}

// An index's minutes carry amount / 100 in their volume word, so that the client's minute volumes
// (word / 100) add up to the snapshot's amount x 0.0001 as its current minute takes it.
TEST_F(SeriesHostTest, AnIndexsMinuteVolumesAddUpToItsAmountInTenThousands) {
  const LiveSecurity* live = Live(1, LiveClass::Index);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  const int minutes = (int)live->minutes.size();
  ASSERT_GT(minutes, 100);
  std::vector<ZstMinuteRec> line(kZstMinutes);
  int count = minutes, got = -9;
  EXPECT_EQ(0, Exchange([&] { return m_proto.ReqMinuteLine(s, &count, line.data(), nullptr); },
                        [&] { got = m_proto.GetMinuteLineAns(s, line.data()); }));
  ASSERT_EQ(minutes, got);
  double sum = 0;
  for (int i = 0; i < got; ++i) sum += line[(size_t)i].dwVolume / 100.0;
  const double amount = live->quote.fAmount * 0.0001;
  ASSERT_GT(amount, 1000.0);
  EXPECT_NEAR(amount, sum, amount * 0.01);
}

TEST_F(SeriesHostTest, PastDayMinuteLineCarriesThePreviousCloseAndIsKeptByDate) {
  const LiveSecurity* live = Live(1, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> days;
  ASSERT_TRUE(m_live.DayBars(1, live->code.c_str(), &days));
  LONG past = days[days.size() - 3].lDate;
  LiveHistoryDay day;
  ASSERT_TRUE(m_live.HistoryDay(1, live->code.c_str(), past, &day));
  std::vector<ZstMinuteRec> line(kZstMinutes);
  float prev = 0;
  int got = -9;
  EXPECT_TRUE(Exchange([&] { return m_proto.ReqHisMinuteLine(s, past); },
                       [&] { got = m_proto.GetHisMinuteLineAns(s, line.data(), &prev, past); }));
  EXPECT_EQ((int)day.minutes.size(), got);
  EXPECT_FLOAT_EQ(day.prevClose, prev);
  std::vector<BYTE> stored(kZstDataSize);
  LONG value = 0;
  ASSERT_TRUE(ReadZstCache(s, s->nMarket, stored.data(), past, &value, 0));
  EXPECT_EQ(0, std::memcmp(stored.data(), line.data(), sizeof(ZstMinuteRec) * got));
  float cachedPrev;
  std::memcpy(&cachedPrev, &value, 4);
  EXPECT_FLOAT_EQ(day.prevClose, cachedPrev);
}

TEST_F(SeriesHostTest, TicksComeOldestFirstPageByPageUntilNoMore) {
  const LiveSecurity* live = Live(0, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  int total = (int)live->ticks.size();
  ASSERT_GT(total, 50);
  std::vector<TickRec> page(60);
  int got = -9;
  Exchange([&] { return m_proto.ReqTicks(s, 0, 20, 0); },
           [&] { got = m_proto.GetTicksAns(s, page.data(), 60, 0); });
  ASSERT_EQ(20, got);
  const LiveTick& newest = live->ticks[total - 1];
  const LiveTick& oldest = live->ticks[total - 20];
  EXPECT_EQ(newest.seconds / 60, +page[19].nMinute);
  EXPECT_EQ(oldest.seconds / 60, +page[0].nMinute);
  EXPECT_EQ(std::lround(newest.price * 1000), +page[19].lPrice);   // 2 decimals: x10 by the client
  EXPECT_EQ(newest.volume, +page[19].dwVolume);
  EXPECT_EQ(0, +page[20].nMinute);   // the rest of the buffer zeroed
  for (int i = 1; i < 20; ++i) EXPECT_LE(+page[i - 1].nMinute, +page[i].nMinute);

  // Skipping all but 5: the last page is short; skipping all: 0 = no more.
  Exchange([&] { return m_proto.ReqTicks(s, total - 5, 20, 1); },
           [&] { got = m_proto.GetTicksAns(s, page.data(), 60, 1); });
  EXPECT_EQ(5, got);
  EXPECT_EQ(live->ticks[0].seconds / 60, +page[0].nMinute);
  Exchange([&] { return m_proto.ReqTicks(s, total, 20, 0); },
           [&] { got = m_proto.GetTicksAns(s, page.data(), 60, 0); });
  EXPECT_EQ(0, got);
  // A home-market index carries the amount, in units of 10000 yuan.
  const LiveSecurity* index = Live(1, LiveClass::Index);
  StockInfo* is = Store(index);
  ASSERT_NE(nullptr, is);
  Exchange([&] { return m_proto.ReqTicks(is, 0, 1, 0); },
           [&] { got = m_proto.GetTicksAns(is, page.data(), 60, 0); });
  ASSERT_EQ(1, got);
  double amount = index->ticks.back().amount;
  EXPECT_NEAR(amount / 10000.0, (double)page[0].dwVolume, 1.0);
  // Three-decimal securities come in thousandths as they are, also where the display decimals
  // are 2 (Shanghai convertible bonds).
  for (const char* code : {"510050", "113001", "110059"}) {
    const LiveSecurity* three = m_live.Find(1, code);
    ASSERT_NE(nullptr, three) << code;
    ASSERT_EQ(3, three->decimals) << code;
    StockInfo* ts = Store(three);
    ASSERT_NE(nullptr, ts) << code;
    if (three->ticks.empty()) continue;
    Exchange([&] { return m_proto.ReqTicks(ts, 0, 1, 0); },
             [&] { got = m_proto.GetTicksAns(ts, page.data(), 60, 0); });
    ASSERT_EQ(1, got) << code;
    EXPECT_EQ(std::lround(three->ticks.back().price * 1000), +page[0].lPrice) << code;
  }
  // The variant the decoder expects must match the answer.
  Exchange([&] { return m_proto.ReqTicks(s, 0, 20, 1); },
           [&] { got = m_proto.GetTicksAns(s, page.data(), 60, 0); });
  EXPECT_EQ(0, got);
}

TEST_F(SeriesHostTest, Level2ListsPositionsAndFilters) {
  const LiveSecurity* live = Live(0, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  LONG total = -1;
  int ok = 0;
  Exchange([&] { return m_proto.ReqTick2Start(s, 0); },
           [&] { ok = m_proto.GetOrderStartAns(s, &total); });
  EXPECT_EQ(1, ok);
  EXPECT_EQ((LONG)live->ticks.size(), total);

  std::vector<TradeDetailRec> recs(200);
  LONG pos = -1;
  int raw = -1, state = -1, kept = -1;
  LONG limitTime = 0;
  CurrQuote q = live->quote;
  UserSettings.FilterCJVol = 0;
  Exchange([&] { return m_proto.ReqTick2(s, 0, 50, 1); },
           [&] {
             kept = m_proto.GetTick2Ans(s, recs.data(), 200, &pos, &raw, &state, &limitTime, &q);
           });
  EXPECT_EQ(50, raw);
  EXPECT_EQ(total, pos);     // the position after the newest record
  EXPECT_EQ(0, state);       // -1 became 0, not examined
  EXPECT_EQ(50, kept);
  EXPECT_EQ(DetailTimeFromSeconds(live->ticks[total - 1].seconds), +recs[49].wTime);
  // Forwards from a position, with a volume filter.
  DWORD minVol = live->ticks[total - 10].volume;
  UserSettings.FilterCJVol = (int)minVol;
  int expect = 0;
  for (LONG i = total - 10; i < total; ++i) expect += live->ticks[i].volume >= minVol;
  Exchange([&] { return m_proto.ReqTick2(s, total - 10, 100, 0); },
           [&] {
             kept = m_proto.GetTick2Ans(s, recs.data(), 200, &pos, &raw, &state, &limitTime, &q);
           });
  EXPECT_EQ(10, raw);
  EXPECT_EQ(expect, kept);
  EXPECT_EQ(total, pos);
  UserSettings.FilterCJVol = 0;

  // Per-order: the newest page backwards, sides filtered.
  LONG orders = -1;
  Exchange([&] { return m_proto.ReqOrderStart(s, 0); },
           [&] { m_proto.GetOrderStartAns(s, &orders); });
  EXPECT_EQ((LONG)live->orders.size(), orders);
  std::vector<OrderRec> ord(100);
  LONG next = -1;
  int reported = -1;
  UserSettings.FilterWTVol = 0;
  UserSettings.FilterB = 0;   // only the sells shown
  UserSettings.FilterS = 1;
  UserSettings.FilterOT = 0;
  int sells = 0;
  for (size_t i = live->orders.size() - 40; i < live->orders.size(); ++i)
    sells += live->orders[i].side == 1;
  Exchange([&] { return m_proto.ReqOrders(s, 0, 40, TRUE); },
           [&] { kept = m_proto.GetOrdersAns(s, ord.data(), 100, &next, &reported); });
  EXPECT_EQ(40, reported);
  EXPECT_EQ(orders, next);
  EXPECT_EQ(sells, kept);
  for (int i = 0; i < kept; ++i) EXPECT_EQ('S', +ord[i].cSide);
  UserSettings.FilterB = UserSettings.FilterS = UserSettings.FilterOT = 1;

  // Without level-2 rights the per-trade page is not asked (outside level-2 mode), though the
  // host serves level-2; outside level-2 service nothing is sent.
  size_t before = Answers();
  g_PredInputs.bSzL2Right = 0;
  EXPECT_FALSE(m_proto.ReqTick2(s, 0, 10, 1));
  g_PredInputs.bSzL2Right = 1;
  g_bL2Server = 0;
  EXPECT_FALSE(m_proto.ReqTick2(s, 0, 10, 1));
  EXPECT_FALSE(m_proto.ReqOrders(s, 0, 10, TRUE));
  EXPECT_EQ(before, Answers());
}

TEST_F(SeriesHostTest, QueueStatisticsAndPriceVolume) {
  const LiveSecurity* live = Live(1, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  BYTE entry[11] = {};
  entry[0] = s->nMarket;
  std::memcpy(entry + 1, s->Code, 6);
  int stored = -9;
  Exchange([&] { return m_proto.ReqQueue(entry, 1, FALSE); },
           [&] { stored = m_proto.GetQueueAns(); });
  EXPECT_EQ(1, stored);
  BestOrderQueue q;
  ASSERT_TRUE(g_pHqDataMgr->GetOrderQueue(s, &q));
  EXPECT_EQ(0, std::memcmp(&q, &live->queue, sizeof q));
  // With the stamp of the quote held, the host leaves the queue out.
  DWORD stamp = live->quote.dwStamp;
  std::memcpy(entry + 7, &stamp, 4);
  Exchange([&] { return m_proto.ReqQueue(entry, 1, FALSE); },
           [&] { stored = m_proto.GetQueueAns(); });
  EXPECT_EQ(0, stored);

  L2FlowStat stat = {};
  BOOL got = FALSE;
  Exchange([&] { return m_proto.ReqTickStat(s); },
           [&] { got = m_proto.GetTickStatAns(&stat); });
  EXPECT_TRUE(got);
  EXPECT_EQ(0, std::memcmp(&stat, &live->flow, sizeof stat));
  StockInfo other = *s;
  std::snprintf(other.Code, sizeof other.Code, "%s", "999998");
  Exchange([&] { return m_proto.ReqTickStat(s); },
           [&] { got = m_proto.GetTickStatAns(&stat, &other); });
  EXPECT_FALSE(got);

  std::vector<PriceVolEntry> table(800);
  int rows = 0;
  Exchange([&] { return m_proto.ReqPriceVolTable(s); },
           [&] { rows = m_proto.GetPriceVolTableAns(s, table.data(), 800); });
  ASSERT_GT(rows, 0);
  unsigned long long sum = 0, volume = 0;
  for (int i = 0; i < rows; ++i) {
    sum += table[i].dwVolume;
    EXPECT_LE(+table[i].dwBuyVol + +table[i].dwSellVol, +table[i].dwVolume);
    if (i) {
      EXPECT_LT(+table[i - 1].lPrice, +table[i].lPrice);
    }
  }
  for (const LiveTick& t : live->ticks) volume += t.volume;
  EXPECT_EQ(volume, sum);
}

TEST_F(SeriesHostTest, IntradayAuxiliariesDecodeIntoTheirRecords) {
  const LiveSecurity* live = Live(0, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  const std::vector<LiveMinute>& mins = live->minutes;
  int n = (int)mins.size();
  ASSERT_GT(n, 10);

  // 1307: the sides into the minute line; 1380 and 1381 into auxiliary series A.
  std::vector<ZstMinuteRec> line(kZstMinutes);
  int got = 0;
  Exchange([&] { return m_proto.ReqZstAux1(s); },
           [&] { got = m_proto.GetZstAux1Ans(s, line.data(), kZstMinutes); });
  EXPECT_EQ(n, got);
  EXPECT_EQ(mins[5].buyVolume, +line[5].dwBuyVol);
  EXPECT_EQ(mins[5].sellVolume, +line[5].dwSellVol);
  std::vector<AuxSeriesRec> aux(kZstMinutes);
  Exchange([&] { return m_proto.ReqZstAux3(s); },
           [&] { got = m_proto.GetZstAux3Ans(s, aux.data(), kZstMinutes); });
  EXPECT_EQ(n, got);
  Exchange([&] { return m_proto.ReqZstAux4(s); },
           [&] { got = m_proto.GetZstAux4Ans(s, aux.data(), kZstMinutes); });
  EXPECT_EQ(n, got);
  for (int i : {0, n / 2, n - 1}) {
    EXPECT_FLOAT_EQ(mins[i].bidAvgPrice, +aux[i].fBidAvgPrice) << i;
    EXPECT_EQ((DWORD)((float)mins[i].bidTotal + 0.503f), +aux[i].dwBidTotal) << i;
    EXPECT_EQ((DWORD)((float)mins[i].askTotal + 0.503f), +aux[i].dwAskTotal) << i;
    EXPECT_FLOAT_EQ((float)mins[i].buyCancel, +aux[i].fBuyCancel) << i;   // 1381 kept 1380's
    EXPECT_FLOAT_EQ((float)mins[i].sellOrderAdd, +aux[i].fSellOrderAdd) << i;
  }
  // A smaller buffer takes only what fits.
  Exchange([&] { return m_proto.ReqZstAux3(s); },
           [&] { got = m_proto.GetZstAux3Ans(s, aux.data(), 3); });
  EXPECT_EQ(3, got);

  // 1308: kept in the auxiliary cache; the second request is served from it.
  std::vector<float> ratio(kZstMinutes), cached(kZstMinutes);
  int count = n;
  EXPECT_EQ(0, Exchange([&] { return m_proto.ReqZstAux2(s, FALSE, &count, ratio.data()); },
                        [&] { got = m_proto.GetZstAux2Ans(s, ratio.data(), kZstMinutes); }));
  EXPECT_EQ(-1, count);
  EXPECT_EQ(n, got);
  EXPECT_GT(ratio[n - 1], 0.f);
  size_t before = Answers();
  count = n;
  EXPECT_EQ(n, m_proto.ReqZstAux2(s, FALSE, &count, cached.data()));
  EXPECT_EQ(before, Answers());
  EXPECT_EQ(0, std::memcmp(ratio.data(), cached.data(), sizeof(float) * n));

  // 1385 and the level-2 minutes.
  std::vector<AuctionRec> auction(kMaxAuctionEntries);
  Exchange([&] { return m_proto.ReqZstAux5(s, auction.data(), kMaxAuctionEntries); },
           [&] { got = m_proto.GetZstAux5Ans(s, auction.data(), kMaxAuctionEntries); });
  int expect = 0;
  for (const LiveTick& t : live->ticks) expect += t.seconds < 9 * 3600 + 30 * 60;
  EXPECT_EQ(std::min(expect, kMaxAuctionEntries), got);
  std::vector<L2FlowStat> flow(kZstMinutes);
  for (int which = 6; which <= 8; ++which) {
    Exchange([&] {
               return which == 6 ? m_proto.ReqZstAux6(s) : which == 7 ? m_proto.ReqZstAux7(s)
                                                                      : m_proto.ReqZstAux8(s);
             },
             [&] {
               got = which == 6   ? m_proto.GetZstAux6Ans(s, flow.data(), kZstMinutes)
                     : which == 7 ? m_proto.GetZstAux7Ans(s, flow.data(), kZstMinutes)
                                  : m_proto.GetZstAux8Ans(s, flow.data(), kZstMinutes);
             });
    EXPECT_EQ(n, got) << which;
    EXPECT_EQ((WORD)mins[n - 1].minute, +flow[n - 1].wHead) << which;
  }
  // A decoder of another function takes nothing of the answer.
  Exchange([&] { return m_proto.ReqZstAux6(s); },
           [&] { got = m_proto.GetZstAux8Ans(s, flow.data(), kZstMinutes); });
  EXPECT_EQ(0, got);
}

TEST_F(SeriesHostTest, PastDayTicksAndPriceVolumeCarryThatDaysPreviousClose) {
  const LiveSecurity* live = Live(1, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> days;
  ASSERT_TRUE(m_live.DayBars(1, live->code.c_str(), &days));
  LONG past = days[days.size() - 4].lDate;
  LiveHistoryDay day;
  ASSERT_TRUE(m_live.HistoryDay(1, live->code.c_str(), past, &day));
  ASSERT_FALSE(day.ticks.empty());
  std::vector<TickRec> ticks(100);
  float prev = 0;
  int got = 0;
  Exchange([&] { return m_proto.ReqHisTicks(s, past, 0, 100); },
           [&] { got = m_proto.GetHisTicksAns(s, ticks.data(), 100, &prev); });
  EXPECT_EQ(std::min<int>(100, (int)day.ticks.size()), got);
  EXPECT_FLOAT_EQ(day.prevClose, prev);
  EXPECT_EQ(day.ticks.back().seconds / 60, +ticks[got - 1].nMinute);
  std::vector<PriceVolEntry> table(800);
  prev = 0;
  Exchange([&] { return m_proto.ReqHisPriceVolTable(s, past); },
           [&] { got = m_proto.GetHisPriceVolTableAns(s, table.data(), 800, &prev); });
  EXPECT_GT(got, 0);
  EXPECT_FLOAT_EQ(day.prevClose, prev);
  // A date the history does not hold: an empty answer, nothing cached.
  std::vector<ZstMinuteRec> line(kZstMinutes);
  Exchange([&] { return m_proto.ReqHisMinuteLine(s, 19900102); },
           [&] { got = m_proto.GetHisMinuteLineAns(s, line.data(), &prev, 19900102); });
  EXPECT_EQ(0, got);
  std::vector<BYTE> stored(kZstDataSize);
  EXPECT_FALSE(ReadZstCache(s, s->nMarket, stored.data(), 19900102, nullptr, 0));
}

TEST_F(SeriesHostTest, DownloadsMergeIntoTheLocalDayFile) {
  const LiveSecurity* live = Live(0, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> host;
  ASSERT_TRUE(m_live.DayBars(0, live->code.c_str(), &host));
  ASSERT_GT(host.size(), 20u);
  size_t n = host.size();
  LONG from = host[n - 10].lDate, to = host[n - 2].lDate;

  // A day file with a record before the range, one inside it (replaced) and one after it.
  char path[MAX_PATH * 2];
  ASSERT_TRUE(GetLocalBarFilePath(s, 4, path, sizeof path));
  fs::create_directories(fs::path(QelOsPath(path)).parent_path());
  BarRecord old[3] = {};
  old[0].lDate = host[0].lDate;
  old[1].lDate = host[n - 5].lDate;
  old[1].dwVolume = 7;
  old[2].lDate = host[n - 1].lDate;
  {
    std::ofstream f(QelOsPath(path), std::ios::binary);
    f.write(reinterpret_cast<const char*>(old), sizeof old);
  }
  int result = -9;
  EXPECT_TRUE(Exchange([&] { return m_proto.ReqDownloadData(s, from, to, 4); },
                       [&] { result = m_proto.GetDownloadDataAns(s); }));
  EXPECT_EQ(1, result);
  std::ifstream f(QelOsPath(path), std::ios::binary);
  std::vector<BarRecord> file(12);
  f.read(reinterpret_cast<char*>(file.data()), sizeof(BarRecord) * 12);
  ASSERT_EQ((std::streamsize)(sizeof(BarRecord) * 11), f.gcount());
  EXPECT_EQ(+host[0].lDate, +file[0].lDate);
  for (int i = 0; i < 9; ++i) {
    const BarRecord& h = host[n - 10 + i];
    const BarRecord& r = file[1 + i];
    EXPECT_EQ(+h.lDate, +r.lDate);
    DWORD close;
    std::memcpy(&close, &r.fClose, 4);
    EXPECT_EQ((DWORD)(+h.fClose * 100 + 0.503), close);   // the day file's integer prices
    EXPECT_EQ(+h.dwVolume * live->volUnit, +r.dwVolume);   // shares
  }
  EXPECT_EQ(+host[n - 1].lDate, +file[10].lDate);
  // The store reads the merged file.
  std::vector<BarRecord> read(20);
  int got = g_pHqDataMgr->ReadLocalBars(s, read.data(), 20, 4, 1);
  ASSERT_EQ(11, got);
  EXPECT_NEAR(+host[n - 2].fClose, +read[9].fClose, 0.006);
  // Offline, K-line pages come from the local history at once.
  m_conn->Close();
  std::vector<BarRecord> offline(5);
  EXPECT_EQ(5, m_proto.ReqKLine(s, 1, 5, 4, 1, offline.data()));
  EXPECT_EQ(+read[5].lDate, +offline[0].lDate);
  EXPECT_EQ(+read[9].lDate, +offline[4].lDate);
  EXPECT_EQ(-1, m_proto.ReqKLine(s, 11, 5, 4, 1, offline.data()));   // nothing older held
}

TEST_F(SeriesHostTest, DownloadSnapshotsAndDayStatistics) {
  const LiveSecurity* live = Live(0, LiveClass::Share);
  StockInfo* s = Store(live);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> host;
  ASSERT_TRUE(m_live.DayBars(0, live->code.c_str(), &host));
  size_t n = host.size();

  // Snapshots of the after-hours download go into the store.
  BYTE key[7] = {};
  key[0] = s->nMarket;
  std::memcpy(key + 1, s->Code, 6);
  int merged = -9;
  Exchange([&] { return m_proto.ReqDayDownload(key, 1); },
           [&] { merged = m_proto.GetDayDownloadAns(); });
  EXPECT_EQ(1, merged);
  CurrQuote cq;
  ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(s, &cq, nullptr, nullptr));
  EXPECT_FLOAT_EQ(+live->quote.fNow, +cq.fNow);

  // The market's day statistics in chunks.
  std::vector<BYTE> chunk(30000);
  int market = -1, len = -1, ok = 0;
  LONG totalLen = -1;
  Exchange([&] { return m_proto.ReqDownloadInfo(0, host[n - 2].lDate, 0); },
           [&] { ok = m_proto.GetDownloadInfoAns(&market, &totalLen, &len, chunk.data(), 30000); });
  EXPECT_EQ(1, ok);
  EXPECT_EQ(0, market);
  EXPECT_GT(totalLen, 0);
  EXPECT_EQ(0, totalLen % 38);
  EXPECT_EQ(std::min<LONG>(totalLen, 30000), len);
  // The whole content from its chunks, read with the codec's record: every record of the date,
  // the security's own with its day bar in the day files' form.
  std::vector<BYTE> content;
  while ((LONG)content.size() < totalLen) {
    LONG at = (LONG)content.size();
    Exchange([&] { return m_proto.ReqDownloadInfo(0, host[n - 2].lDate, at); },
             [&] { ok = m_proto.GetDownloadInfoAns(&market, &totalLen, &len, chunk.data(), 30000); });
    ASSERT_EQ(1, ok);
    ASSERT_GT(len, 0);
    content.insert(content.end(), chunk.begin(), chunk.begin() + len);
  }
  std::vector<wire::DayStatRec> recs;
  ASSERT_EQ(wire::Fault::None, wire::DecodeDayStatRecs(content.data(), content.size(), &recs));
  auto mine = std::find_if(recs.begin(), recs.end(), [&](const wire::DayStatRec& r) {
    return std::strncmp(r.code, s->Code, 6) == 0;
  });
  ASSERT_NE(recs.end(), mine);
  BarRecord dayFile;
  std::memcpy(&dayFile, mine->dayBar, sizeof dayFile);
  EXPECT_EQ(+host[n - 2].lDate, +dayFile.lDate);
  // A buffer too small for the chunk: not taken.
  Exchange([&] { return m_proto.ReqDownloadInfo(0, host[n - 2].lDate, 0); },
           [&] { ok = m_proto.GetDownloadInfoAns(&market, &totalLen, &len, chunk.data(), 10); });
  EXPECT_EQ(0, ok);
}

}  // namespace
