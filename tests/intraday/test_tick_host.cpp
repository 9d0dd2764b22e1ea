// The tick page of 600000 against the project's quote host with its live demo market over the
// loopback: the first page holds the host's ticks of the day, and a pushed change of the snapshot
// two minutes later appends one tick of the volume traded since.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "comm/requester.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "intraday/tickunit.h"
#include "tests/comm/livehost.h"
#include "tests/common/unitinfo.h"
#include "tests/intraday/zsttest.h"
#include "units/unitmsg.h"

namespace {

constexpr LONG kDate = 20240105;
constexpr WORD kQuoteKind = 0x7F01;

// The unit with its view's requester id made current, as the view does.
class HostTick : public TICK_UNIT {
 public:
  HostTick() : TICK_UNIT(TestUnitInfo(kTickPageStyle, 0)) {}

 protected:
  LRESULT SendToView(UINT msg, WPARAM, LPARAM) override {
    if (msg == kUmGetCommId) g_CurRequest.requesterId = 0x0401;
    return 0;
  }
};

// The decode callback and the test body share m_unit and the unit's state, so both take m_lock
// before touching them. Nothing may wait for an answer while holding it.
class TickHostTest : public LiveHostTest {
 protected:
  void SetUp() override {
    ServerDate = kDate;
    zt::SetClock(kDate, 10, 0);
    StartLiveHost("tickhost", kDate, 100000, {"cache"}, 0, true);
    g_bHostOnline[0] = TRUE;
    m_decode = [this](const wire::AnswerHead& h) {
      std::lock_guard<std::mutex> g(m_lock);
      if (h.answerKind == kQuoteKind) {
        m_proto.GetQuotesAns(nullptr, 1);
        return;
      }
      int unit = 0, sub = 0;
      // A unit's answer kind is (slot + 1) * 256 + sub, so the first page of slot 0 arrives as
      // 0x0100 and splits into unit 0, sub 0.
      SplitUnitAnswerKind(h.answerKind, &unit, &sub);
      if (unit == 0 && m_unit) m_unit->UnitProc(kUmAnswer, (WPARAM)sub, 0);
    };
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> g(m_lock);
      // With m_unit null the callback drops further tick answers.
      m_unit = nullptr;
    }
    StopLiveHost();
    g_bHostOnline[0] = FALSE;
    SetLocalTimeSource(nullptr);
  }
  void FetchQuote() {
    static const BYTE kKey[7] = {1, '6', '0', '0', '0', '0', '0'};
    // Counted before the request goes out, so that an answer arriving at once still counts as new.
    size_t before = m_sink.AnswerCount();
    g_CurRequest.answerKind = kQuoteKind;
    ASSERT_TRUE(m_proto.ReqQuotes(kKey, 1));
    ASSERT_TRUE(m_sink.WaitAnswerOfKind(before, kQuoteKind, kMustComeMs));
  }
  std::vector<LiveTick> HostTicks() {
    // The ticks are copied while the read lock is held, because the live market can add to them
    // later.
    auto lock = m_live.ReadLock();
    const LiveSecurity* s = m_live.Find(1, "600000");
    return s ? s->ticks : std::vector<LiveTick>();
  }
  std::mutex m_lock;
  TICK_UNIT* m_unit = nullptr;
};

TEST_F(TickHostTest, TheTickPageHoldsTheHostsTicksAndAPushAddsOne) {
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  ASSERT_NE(nullptr, s);
  const int index = g_pHqDataMgr->GetIndexOf(s);
  HostTick unit;
  unit.UnitProc(kUmSetSecurity, (WPARAM)index, 0);
  ASSERT_EQ(s, unit.GetStock());
  ASSERT_NO_FATAL_FAILURE(FetchQuote());
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_unit = &unit;
  }
  const size_t before = m_sink.AnswerCount();
  {
    std::lock_guard<std::mutex> g(m_lock);
    unit.UnitProc(kUmRequestData, 0, 0);
  }
  ASSERT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
  std::lock_guard<std::mutex> g(m_lock);
  const std::vector<LiveTick> host = HostTicks();
  ASSERT_FALSE(host.empty());
  // The host may hold more ticks than one page, so the unit has the smaller of the two counts,
  // ending at the newest tick.
  const int n = std::min<int>((int)host.size(), kTickOlderPage);
  ASSERT_EQ(n, unit.TickCount());
  const TickRec& last = unit.Ticks()[n - 1];
  // nMinute counts minutes from midnight: 36000 seconds is minute 600, or 10:00.
  EXPECT_EQ(host.back().seconds / 60, +last.nMinute);
  EXPECT_NEAR(host.back().price, IntToPrice(s, last.lPrice), 0.0005);
  EXPECT_EQ(host.back().volume, +last.dwVolume);

  // Two minutes on: the pushed snapshot is one tick of the volume traded since.
  CurrQuote then{};
  // Taken before the market advances, as the base for the volume traded since.
  g_pHqDataMgr->GetCurrQuote(s, &then, nullptr, nullptr);
  m_live.SetClock([](LONG* d, LONG* t) {
    *d = kDate;
    *t = 100200;
  });
  m_live.Advance();
  zt::SetClock(kDate, 10, 2);
  // The callback needs this mutex to decode the quote, so holding it here would stall FetchQuote;
  // it is taken again before the unit is read.
  m_lock.unlock();
  ASSERT_NO_FATAL_FAILURE(FetchQuote());
  m_lock.lock();
  CurrQuote now{};
  g_pHqDataMgr->GetCurrQuote(s, &now, nullptr, nullptr);
  // Without an increase the appended tick would not prove that volumes are subtracted.
  ASSERT_GT(+now.dwVolume, +then.dwVolume);
  unit.UnitProc(kUmQuoteChanged, (WPARAM)index, 0);
  ASSERT_EQ(n + 1, unit.TickCount());
  EXPECT_EQ(now.dwVolume - then.dwVolume, +unit.Ticks()[n].dwVolume);
  // The new tick has index n and the time 10:02, which is 10 * 60 + 2 = 602.
  EXPECT_EQ(602, +unit.Ticks()[n].nMinute);
}

}  // namespace
