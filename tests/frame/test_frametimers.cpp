// The main timers as the creation sets them, timer 1's request by tick and trading time, and the
// clock watch of timer 3 (a clock set back, midnight, a sleep across the morning open).
#include <gtest/gtest.h>

#include <map>

#include "frame/frametimers.h"
#include "login/userrights.h"

namespace {

std::map<UINT_PTR, UINT> Periods(const FrameTimerInputs& in) {
  std::map<UINT_PTR, UINT> m;
  for (const FrameTimerDef& t : GetMainFrameTimers(in)) m[t.id] = t.period;
  return m;
}

TEST(FrameTimers, PeriodsOfTheMainTimers) {
  FrameTimerInputs in;
  in.fastViewPeriod = 900;
  auto p = Periods(in);
  struct Case { UINT_PTR id; UINT period; } cases[] = {
      {1, 5000}, {2, 3000}, {3, 3000}, {4, 100}, {5, 10000}, {6, 1000}, {7, 10000}, {8, 5000},
      {9, 8000}, {10, 8000}, {13, 5000}, {15, 2000}, {27, 200}, {28, 300000}, {29, 60000},
      {30, 8000}, {13107, 900}, {13108, 7000}};
  for (const Case& c : cases) EXPECT_EQ(c.period, p[c.id]) << c.id;
  EXPECT_EQ(0u, p.count(14));      // only with [gn] realinfo_isaskzxg
  EXPECT_EQ(0u, p.count(12));      // set by the layout playback
  in.oneSecondRight = TRUE;
  in.askZxgRealinfo = TRUE;
  in.upDownDetectSecond = 120;
  p = Periods(in);
  EXPECT_EQ(1000u, p[2]);
  EXPECT_EQ(30000u, p[14]);
  EXPECT_EQ(120000u, p[28]);
  // The right is the account's, from the rights record.
  g_UserRight.bOneSecondRefresh = 1;
  EXPECT_EQ(1000u, Periods(CurrentFrameTimerInputs())[2]);
  g_UserRight.bOneSecondRefresh = 0;
  EXPECT_EQ(3000u, Periods(CurrentFrameTimerInputs())[2]);
}

TEST(FrameTimers, QuoteCycleByTickAndTradingTime) {
  // In trading time: tick 2 of 6 the default indices, 3 the server date, the rest the tickers.
  const QuoteCycleRequest trading[6] = {kCycleTickers, kCycleTickers, kCycleDefaultIndices,
                                        kCycleServerDate, kCycleTickers, kCycleTickers};
  for (int c1 = 0; c1 < 12; ++c1) {
    EXPECT_EQ(trading[c1 % 6], DecideQuoteCycle(c1, TRUE, FALSE, FALSE)) << c1;
    EXPECT_EQ(kCycleServerDate, DecideQuoteCycle(c1, FALSE, FALSE, FALSE)) << c1;
  }
  EXPECT_EQ(kCycleDecisionData, DecideQuoteCycle(7, TRUE, TRUE, FALSE));
  EXPECT_EQ(kCycleDefaultIndices, DecideQuoteCycle(8, TRUE, TRUE, FALSE));
  EXPECT_EQ(kCycleDecisionData, DecideQuoteCycle(8, FALSE, TRUE, TRUE));
  int counter = 29999;
  EXPECT_EQ(0, NextTick(&counter));   // counters run (value + 1) mod 30000
}

TEST(FrameTimers, ClockWatch) {
  ClockWatchState s;
  EXPECT_EQ(kClockSteady, ClockWatchStep(&s, 600, 20240105, TRUE, FALSE));
  EXPECT_EQ(kClockSteady, ClockWatchStep(&s, 591, 20240105, TRUE, FALSE));   // 9 minutes back
  EXPECT_EQ(kClockWentBack, ClockWatchStep(&s, 580, 20240105, TRUE, FALSE));
  ClockWatchState kept;
  ClockWatchStep(&kept, 600, 20240105, TRUE, TRUE);
  EXPECT_EQ(kClockBackNoted, ClockWatchStep(&kept, 500, 20240105, TRUE, TRUE));
  ClockWatchState offline;
  ClockWatchStep(&offline, 600, 20240105, FALSE, FALSE);
  EXPECT_EQ(kClockSteady, ClockWatchStep(&offline, 500, 20240105, FALSE, FALSE));
  // Midnight is time going on, not a clock set back.
  ClockWatchState night;
  ClockWatchStep(&night, 1439, 20240105, TRUE, FALSE);
  EXPECT_EQ(kClockSteady, ClockWatchStep(&night, 0, 20240106, TRUE, FALSE));
  // A machine that slept from 08:30 to 09:10 missed the open.
  ClockWatchState sleep;
  ClockWatchStep(&sleep, 510, 20240105, TRUE, FALSE);
  EXPECT_EQ(kClockSlept, ClockWatchStep(&sleep, 550, 20240105, TRUE, FALSE));
  // ... and one that slept overnight from 15:00 too; staying awake across the open is fine.
  ClockWatchState overnight;
  ClockWatchStep(&overnight, 900, 20240104, TRUE, FALSE);
  EXPECT_EQ(kClockSlept, ClockWatchStep(&overnight, 560, 20240105, TRUE, FALSE));
  ClockWatchState awake;
  for (int m = 515; m <= 560; ++m)
    ASSERT_EQ(kClockSteady, ClockWatchStep(&awake, m, 20240105, TRUE, FALSE)) << m;
}

}  // namespace
