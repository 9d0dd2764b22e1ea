// Tests of the Umbrel date arithmetic: weekdays, trading-day steps over weekends, month, year and
// leap-day boundaries, day differences, the period keys and time values.
#include <gtest/gtest.h>

#include "extlibs/umbrel/umbrel.h"

TEST(UmbrelDates, GetWeek) {
  struct Case { LONG date; int week; };
  const Case cases[] = {{19700101, 4}, {20000101, 6}, {20240101, 1}, {20240229, 4},
                        {20240303, 0}, {21000301, 1}, {20230229, -1}, {20241301, -1},
                        {0, -1},       {20240100, -1}};
  for (const Case& c : cases) EXPECT_EQ(GetWeek(c.date), c.week) << c.date;
}

TEST(UmbrelDates, ForwardAndBackTradingDays) {
  struct Case { LONG date; int n; LONG forward; LONG back; };
  const Case cases[] = {
      {20240105, 1, 20240108, 20240104},   // Friday
      {20240106, 1, 20240108, 20240105},   // Saturday
      {20240107, 1, 20240108, 20240105},   // Sunday
      {20240108, 1, 20240109, 20240105},   // Monday
      {20240106, 0, 20240108, 20240105},   // 0: the nearest trading day in the direction
      {20240103, 0, 20240103, 20240103},
      {20240104, 7, 20240115, 20231226},
      {20240115, 6, 20240123, 20240105},
      {20241231, 1, 20250101, 20241230},   // year end
      {20240101, 1, 20240102, 20231229},
      {20240228, 1, 20240229, 20240227},   // leap February
      {20240301, 1, 20240304, 20240229},
      {20230228, 1, 20230301, 20230227},
      {20230301, 1, 20230302, 20230228},
      {20240105, 5, 20240112, 20231229},
      {20240105, -1, 20240104, 20240108},  // a negative count steps the other way
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetForwardDate(c.date, c.n), c.forward) << c.date << " +" << c.n;
    EXPECT_EQ(GetBackDate(c.date, c.n), c.back) << c.date << " -" << c.n;
  }
  EXPECT_EQ(GetForwardDate(20231301, 1), 20231301);   // invalid dates come back as given
  EXPECT_EQ(GetBackDate(0, 1), 0);
  EXPECT_EQ(AddLongTime_ExceptWeekend(20240105, 1), 20240108);
  EXPECT_EQ(AddLongTime_ExceptWeekend(20240102, 15), 20240123);
  EXPECT_EQ(AddLongTime_ExceptWeekend(20240106, 0), 20240106);
}

TEST(UmbrelDates, AddAndSubtractDays) {
  struct Case { LONG date; int days; LONG sum; };
  const Case cases[] = {{20240228, 1, 20240229}, {20240228, 2, 20240301}, {20230228, 1, 20230301},
                        {20231231, 1, 20240101}, {20240101, -1, 20231231}, {20000228, 1, 20000229},
                        {19000228, 1, 19000301}, {20240101, 366, 20250101}, {20240315, -30, 20240214},
                        {20240115, 0, 20240115}};
  for (const Case& c : cases) {
    EXPECT_EQ(AddLongTime(c.date, c.days), c.sum) << c.date << " " << c.days;
    EXPECT_EQ(SubLongTime(c.sum, c.date), c.days) << c.sum << " " << c.date;
    EXPECT_EQ(SubLongTime(c.date, c.sum), -c.days);
  }
  EXPECT_EQ(SubLongTime(20000301, 19000301), 36525);
  EXPECT_EQ(SubLongTime(0, 20240101), 0);
  EXPECT_EQ(AddLongTime(20240230, 1), 20240230);
}

TEST(UmbrelDates, PeriodKeys) {
  struct Case { LONG date; LONG friday; LONG month; LONG season; LONG year; };
  const Case cases[] = {
      {20240103, 20240105, 20240101, 20240101, 20240101},   // Wednesday
      {20240105, 20240105, 20240101, 20240101, 20240101},   // Friday is its own key
      {20240106, 20240112, 20240101, 20240101, 20240101},   // Saturday opens the next week
      {20240107, 20240112, 20240101, 20240101, 20240101},
      {20231230, 20240105, 20231201, 20231001, 20230101},   // across the year
      {20240229, 20240301, 20240201, 20240101, 20240101},
      {20240331, 20240405, 20240301, 20240101, 20240101},
      {20240401, 20240405, 20240401, 20240401, 20240101},
      {20240930, 20241004, 20240901, 20240701, 20240101},
      {20241231, 20250103, 20241201, 20241001, 20240101},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFriday(c.date), c.friday) << c.date;
    EXPECT_EQ(GetMonth1st(c.date), c.month) << c.date;
    EXPECT_EQ(GetSeason1st(c.date), c.season) << c.date;
    EXPECT_EQ(GetYear1st(c.date), c.year) << c.date;
  }
}

TEST(UmbrelDates, TimeValues) {
  for (LONG d : {20240229L, 19991231L, 20380119L, 20500101L}) {
    time_t t = 0;
    ASSERT_TRUE(LongToTime(t, d)) << d;
    struct tm tm;
    localtime_r(&t, &tm);
    EXPECT_EQ(tm.tm_hour, 0);
    EXPECT_EQ(TimeToLong(t), d);
    EXPECT_EQ(TimeToLong(t + 86399), d);
  }
  time_t unchanged = 77;
  EXPECT_FALSE(LongToTime(unchanged, 20230229));
  EXPECT_EQ(unchanged, 77);
  // A time class constructible from time_t with GetTime() works the same way.
  struct Time {
    Time() = default;
    explicit Time(time_t v) : t(v) {}
    time_t GetTime() const { return t; }
    time_t t = 0;
  } tm;
  ASSERT_TRUE(LongToTime(tm, 20240105));
  EXPECT_EQ(TimeToLong(tm), 20240105);
}
