// Date and long-time arithmetic: day numbers from a base year and back, adding days, and the long
// time of 2004-01-01 = day 1, with the edges of every range.
#include <gtest/gtest.h>

#include "formula/datetool.h"

namespace {

TEST(DateTool, DayNumbers) {
  struct Case {
    LONG date, base, days;
  } cases[] = {
      {20040101, 2004, 1},     {20041231, 2004, 366},  {20050101, 2004, 367},
      {20000229, 1900, 36584}, {19000229, 1900, 0},    {20031231, 2004, 0},
      {50010101, 2004, 0},     {20041301, 2004, 0},    {20040431, 2004, 0},
      {20040100, 2004, 0},     {20040101, 0, 0},       {30010101, 3001, 0},
      // The last date of the range: 2997 years of 365 days and 727 leap days, counted by hand.
      {50001231, 2004, 1094632},
  };
  for (const Case& c : cases) EXPECT_EQ(c.days, CDateTool::DateToDays(c.date, c.base)) << c.date;
  for (LONG d : {20040101, 20041231, 20050101, 20000229, 20240229, 20991231})
    EXPECT_EQ(d, CDateTool::DaysToDate(CDateTool::DateToDays(d, 1900), 1900)) << d;
  EXPECT_EQ(20040101, CDateTool::DaysToDate(1, 2004));
  EXPECT_EQ(20041231, CDateTool::DaysToDate(366, 2004));
  EXPECT_EQ(0, CDateTool::DaysToDate(0, 2004));
  EXPECT_EQ(30000405, CDateTool::DaysToDate(1095457, 1));
  EXPECT_EQ(0, CDateTool::DaysToDate(1095458, 1));
}

TEST(DateTool, AddingDays) {
  EXPECT_EQ(20040229, CDateTool::AddDays(20040228, 1, FALSE));
  EXPECT_EQ(20040229, CDateTool::AddDays(20040301, 1, TRUE));
  EXPECT_EQ(20040229, CDateTool::AddDays(20040301, -1, FALSE));
  EXPECT_EQ(20050101, CDateTool::AddDays(20041231, 1, FALSE));
  EXPECT_EQ(20040301, CDateTool::AddDays(20040301, 0, FALSE));
  EXPECT_EQ(0, CDateTool::AddDays(16991231, 1, FALSE));
  EXPECT_NE(0, CDateTool::AddDays(17000101, 1, FALSE));
  EXPECT_EQ(0, CDateTool::AddDays(20040101, 300001, FALSE));
  EXPECT_EQ(0, CDateTool::AddDays(20040101, -300001, FALSE));
  EXPECT_NE(0, CDateTool::AddDays(20040101, 300000, TRUE));
  EXPECT_EQ(0, CDateTool::AddDays(20040230, 1, FALSE));
  EXPECT_EQ(0, CDateTool::AddDays(29991231, 300000, FALSE));  // beyond the day-number range
}

TEST(DateTool, LongTimes) {
  EXPECT_EQ(86400u, CDateTool::DateToLongTime(20040101, 0));
  EXPECT_EQ(0u, CDateTool::DateToLongTime(20040101, 86400));
  EXPECT_EQ(0u, CDateTool::DateToLongTime(21400101, 0));
  EXPECT_EQ(0u, CDateTool::DateToLongTime(20031231, 0));
  EXPECT_EQ(0u, CDateTool::DateToLongTime(20040230, 0));
  EXPECT_EQ(0u, CDateTool::DateToLongTime(-5, 0));  // compared unsigned
  DWORD last = CDateTool::DateToLongTime(21391231, 86399);
  EXPECT_GT(last, 4000000000u);

  LONG date = -1, second = -1;
  EXPECT_EQ(20040101, CDateTool::LongTimeToDate(86400 + 3600 + 61, &date, &second));
  EXPECT_EQ(20040101, date);
  EXPECT_EQ(3661, second);
  EXPECT_EQ(0, CDateTool::LongTimeToDate(5000, &date, &second));
  EXPECT_EQ(0, date);
  EXPECT_EQ(5000, second);
  EXPECT_EQ(21391231, CDateTool::LongTimeToDate(last, &date, &second));
  EXPECT_EQ(86399, second);
  EXPECT_EQ(20150619, CDateTool::LongTimeToDate(CDateTool::DateToLongTime(20150619, 34200), nullptr, &second));
  EXPECT_EQ(34200, second);
}

// The inverses refuse what the forward conversions refuse: no date past the last long time, no
// base year or result outside the range of DateToDays.
TEST(DateTool, InversesKeepTheForwardRanges) {
  EXPECT_EQ(4291833599u, CDateTool::DateToLongTime(21391231, 86399));
  struct { DWORD longTime; LONG date, second; } times[] = {
      {4291833599u, 21391231, 86399},
      {4291833600u, 0, 0},
      {0xFFFFFFFFu, 0, 0xFFFFFFFFu % 86400},   // was 21400206
  };
  for (auto& t : times) {
    LONG date = -1, second = -1;
    EXPECT_EQ(t.date, CDateTool::LongTimeToDate(t.longTime, &date, &second)) << t.longTime;
    EXPECT_EQ(t.date, date);
    EXPECT_EQ(t.second, second) << t.longTime;
  }
  struct { LONG days, baseYear, date; } days[] = {
      {1, 0, 0},              // was 101
      {1, -5, 0},             // was -49899
      {1095457, 3000, 0},     // was 59990405: past 50001231
      {1, 3001, 0},
      {1, 3000, 30000101},
      {1095457, 1, 30000405},
      {366, 2004, 20041231},
  };
  for (auto& d : days)
    EXPECT_EQ(d.date, CDateTool::DaysToDate(d.days, d.baseYear)) << d.days << " " << d.baseYear;
  for (LONG date : {20040101L, 20240229L, 49991231L})
    EXPECT_EQ(date, CDateTool::DaysToDate(CDateTool::DateToDays(date, 2004), 2004)) << date;
}

}  // namespace
