// The intraday chart of 600000 against the project's quote host with its live demo market over
// the loopback: today's minute line as the host holds it, then a refresh a minute later.
#include <gtest/gtest.h>

#include <initializer_list>
#include <mutex>
#include <vector>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "intraday/zstchart.h"
#include "intraday/zstshared.h"
#include "intraday/zsttext.h"
#include "tests/comm/livehost.h"
#include "tests/intraday/zsttest.h"

namespace {

constexpr LONG kDate = 20240105;

class ZstHostTest : public LiveHostTest {
 protected:
  void SetUp() override {
    ServerDate = kDate;
    g_ZstShared = ZstSharedState{};
    zt::SetClock(kDate, 14, 30);
    StartLiveHost("zsthost", kDate, 143000, {"cache", "zst_cache"}, 0, true);
    g_bHostOnline[0] = TRUE;
    // Set once, while nothing is on its way: the snapshot goes to the store, the chart's answers
    // to the chart the test names, one at a time beside the test's own steps.
    m_decode = [this](const wire::AnswerHead& h) {
      std::lock_guard<std::mutex> g(m_chartLock);
      if (h.answerKind == kQuoteKind) {
        m_proto.GetQuotesAns(nullptr, 1);
        return;
      }
      int unit = 0, sub = 0;
      SplitUnitAnswerKind(h.answerKind, &unit, &sub);
      if (unit == 0 && m_chart) m_chart->OnAnswer(sub);
    };
  }
  void TearDown() override {
    SetChart(nullptr);
    StopLiveHost();
    g_bHostOnline[0] = FALSE;
    SetLocalTimeSource(nullptr);
  }
  void HostDay(const char* code, std::vector<LiveMinute>* minutes, CurrQuote* quote) {
    zt::HostDay(m_live, code, minutes, quote);
  }
  // The snapshot of 600000 into the store; returns once its own answer was taken.
  void FetchQuote() {
    static const BYTE kKey[7] = {1, '6', '0', '0', '0', '0', '0'};
    size_t before = m_sink.AnswerCount();
    g_CurRequest.answerKind = kQuoteKind;
    ASSERT_TRUE(m_proto.ReqQuotes(kKey, 1));
    ASSERT_TRUE(m_sink.WaitAnswerOfKind(before, kQuoteKind, kMustComeMs));
  }
  // The chart the answers of unit 0 go to; nullptr stops them (before the chart goes).
  void SetChart(CZstChart* c) {
    std::lock_guard<std::mutex> g(m_chartLock);
    m_chart = c;
  }
  // Returns once the chart asked and its answers of the sub-requests `subs` were taken.
  void RequestAndWait(CZstChart* c, std::initializer_list<int> subs) {
    size_t before = m_sink.AnswerCount();
    {
      std::lock_guard<std::mutex> g(m_chartLock);
      c->OnRequestData(0);
    }
    for (int sub : subs)
      ASSERT_TRUE(m_sink.WaitAnswerOfKind(before, MakeUnitAnswerKind(0, sub), kMustComeMs)) << sub;
  }

  static constexpr WORD kQuoteKind = 0x0164;   // unit 0's sub-request 100: no chart's answer
  std::mutex m_chartLock;
  CZstChart* m_chart = nullptr;
};

TEST_F(ZstHostTest, TodaysMinuteLineIsTheHostsAndRefreshes) {
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  ASSERT_NE(nullptr, s);
  zt::TestChart c(nullptr, 0, 0);
  c.SetSecurity(g_pHqDataMgr->GetIndexOf(s));
  ASSERT_EQ(s, c.GetStock());
  c.view = [](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == kUmGetCommId) g_CurRequest.requesterId = 0x0401;
    return 0;
  };
  SetChart(&c);
  ASSERT_NO_FATAL_FAILURE(RequestAndWait(&c, {kZstSubMinutes}));
  SetChart(nullptr);

  std::vector<LiveMinute> host;
  CurrQuote quote;
  HostDay("600000", &host, &quote);
  ASSERT_EQ(1, c.m_bMinuteLineArrived);
  ASSERT_EQ(211, c.m_nMinuteCount);   // 14:30:00: the 211th minute of the day has begun
  ASSERT_GE(host.size(), 209u);
  for (size_t i = 0; i < host.size() && i < 211; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(host[i].minute, c.m_Minutes[i].nMinute);
    EXPECT_FLOAT_EQ(host[i].price, c.m_Minutes[i].fPrice);
    EXPECT_FLOAT_EQ(host[i].avgPrice, c.m_Minutes[i].fAvgPrice);
    EXPECT_EQ(+host[i].volume, +c.m_Minutes[i].dwVolume);
  }

  // Two minutes later the view's 5-second timer takes the new snapshot into the newest minute.
  m_live.SetClock([](LONG* d, LONG* t) {
    *d = kDate;
    *t = 143200;
  });
  m_live.Advance();
  zt::SetClock(kDate, 14, 32);
  ASSERT_NO_FATAL_FAILURE(FetchQuote());
  c.OnTimer(4369);
  HostDay("600000", &host, &quote);
  EXPECT_EQ(213, c.m_nMinuteCount);
  EXPECT_EQ(213, c.m_nShownMinutes);
  EXPECT_GT(quote.fNow, 0.0f);
  EXPECT_FLOAT_EQ(quote.fNow, c.m_Minutes[212].fPrice);
  EXPECT_EQ(14 * 60 + 33, c.m_Minutes[212].nMinute);   // the minute ending 14:33
  // The lines the unit shows: the newest minute with its price.
  std::vector<std::string> lines = ZstLastValueLines(c);
  ASSERT_EQ(3u, lines.size());
  char price[32];
  std::snprintf(price, sizeof price, "14:33  %.2f", quote.fNow);
  EXPECT_EQ(0u, lines[1].find(price)) << lines[1];
}

// A two-day chart asks for the day before as a past day; offline, a new chart shows both days
// from the local intraday cache and asks nothing.
TEST_F(ZstHostTest, MultiDayChartAndTheCacheOffline) {
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  ASSERT_NE(nullptr, s);
  g_ZstShared.bMultiDay = 1;
  g_ZstShared.nPastDays = 1;
  zt::TestChart c(nullptr, 0, 0);
  c.SetSecurity(g_pHqDataMgr->GetIndexOf(s));
  SetChart(&c);
  // Today's line and the day before.
  ASSERT_NO_FATAL_FAILURE(RequestAndWait(&c, {kZstSubMinutes, kZstSubPastDay}));
  SetChart(nullptr);
  ASSERT_EQ(1, c.m_bMultiDay);
  const LONG past = 20240104;
  EXPECT_EQ(past, c.m_lDayDate[0]);
  LiveHistoryDay day;
  ASSERT_TRUE(m_live.HistoryDay(1, "600000", past, &day));
  ASSERT_EQ(240u, day.minutes.size());
  for (int i = 0; i < 240; ++i) EXPECT_FLOAT_EQ(day.minutes[i].price, c.Day(0)[i].fPrice) << i;
  EXPECT_FLOAT_EQ(day.prevClose, c.m_fDayPrevClose[0]);

  g_bHostOnline[0] = FALSE;
  zt::TestChart offline(nullptr, 0, 0);
  offline.SetSecurity(g_pHqDataMgr->GetIndexOf(s));
  size_t before = m_sink.AnswerCount();
  offline.OnRequestData(0);
  EXPECT_EQ(before, m_sink.AnswerCount());
  EXPECT_EQ(211, offline.m_nMinuteCount);
  for (int i = 0; i < 200; ++i) EXPECT_FLOAT_EQ(c.m_Minutes[i].fPrice, offline.m_Minutes[i].fPrice) << i;
  ASSERT_NE(nullptr, offline.Day(0));
  for (int i = 0; i < 240; ++i)
    EXPECT_FLOAT_EQ(day.minutes[i].price, offline.Day(0)[i].fPrice) << i;
}

}  // namespace
