// Clocks: tick counts, SYSTEMTIME/FILETIME conversions, CTime fields and formatting (GB bytes in
// the format kept), CTimeSpan.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

#include "platform/sys/clock.h"
#include "platform/sys/thread.h"

namespace {

// CTime works in local time: pin a zone without summer time for exact expectations.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string before setenv runs, since the pointer from getenv may not
    // survive a change of the environment.
    const char* tz = getenv("TZ");
    saved = tz ? tz : "";
    // Kept apart from the text because a TZ set to nothing and an unset TZ both leave an empty
    // string, and TearDown must restore them differently.
    hadTz = tz != nullptr;
    setenv("TZ", "Asia/Shanghai", 1);
    // Makes the C library read TZ again; setenv alone need not change the zone in use.
    tzset();
  }
  void TearDown() override {
    if (hadTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string saved;
  bool hadTz = false;
};

TEST_F(ClockTest, TicksAreMonotonicMilliseconds) {
  ULONGLONG a = GetTickCount64();
  DWORD a32 = GetTickCount();
  Sleep(25);
  ULONGLONG b = GetTickCount64();
  // The upper bound is loose on purpose of scale: a busy machine may sleep far longer than 25 ms,
  // but seconds of drift would mean a wrong unit.
  EXPECT_GE(b - a, 25u);
  EXPECT_LT(b - a, 5000u);
  // For example, a start of 0xFFFFFFF0 and an end of 0x0000000A still give 26 in 32-bit unsigned
  // arithmetic.
  EXPECT_GE(static_cast<DWORD>(GetTickCount() - a32), 25u);   // wrap-safe difference
  LARGE_INTEGER f, c1, c2;
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  ASSERT_TRUE(QueryPerformanceCounter(&c1));
  ASSERT_TRUE(QueryPerformanceCounter(&c2));
  EXPECT_EQ(1000000000, f.QuadPart);
  EXPECT_GE(c2.QuadPart, c1.QuadPart);
}

TEST_F(ClockTest, SystemAndFileTimes) {
  // The third field is the weekday. It is left at 0 here, yet 4 comes back below, so the
  // conversion goes by the date alone.
  SYSTEMTIME st = {2024, 2, 0, 29, 12, 34, 56, 789};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(2024, back.wYear);
  EXPECT_EQ(2, back.wMonth);
  EXPECT_EQ(29, back.wDay);
  EXPECT_EQ(4, back.wDayOfWeek);   // a Thursday
  EXPECT_EQ(12, back.wHour);
  EXPECT_EQ(789, back.wMilliseconds);
  // Whole seconds since 1970 in UTC; the 789 ms are dropped.
  EXPECT_EQ(1709210096, QelFileTimeToTime(ft));
  // 2023 is no leap year, so February 29 is refused rather than carried into March.
  SYSTEMTIME bad = {2023, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
  // 1601-01-01 is zero.
  SYSTEMTIME epoch = {1601, 1, 0, 1, 0, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
  EXPECT_EQ(0u, ft.dwLowDateTime | ft.dwHighDateTime);

  FILETIME local, utc;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  ASSERT_TRUE(FileTimeToSystemTime(&local, &back));
  EXPECT_EQ(20, back.wHour);   // UTC+8
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  EXPECT_EQ(0, CompareFileTime(&ft, &utc));

  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_LT(now.wMilliseconds, 1000);
  // SYSTEMTIME counts Sunday as 0 and CTime counts it as 1, hence the added one.
  EXPECT_EQ(static_cast<int>(now.wDayOfWeek) + 1, CTime::GetCurrentTime().GetDayOfWeek());
}

TEST_F(ClockTest, CTimeAndCTimeSpan) {
  CTime t(2024, 3, 1, 9, 30, 5);
  EXPECT_EQ(2024, t.GetYear());
  EXPECT_EQ(3, t.GetMonth());
  EXPECT_EQ(1, t.GetDay());
  EXPECT_EQ(9, t.GetHour());
  EXPECT_EQ(30, t.GetMinute());
  EXPECT_EQ(5, t.GetSecond());
  EXPECT_EQ(6, t.GetDayOfWeek());   // Friday, 1 = Sunday
  EXPECT_EQ(1709256605, t.GetTime());
  EXPECT_EQ("2024-03-01 09:30:05", t.Format("%Y-%m-%d %H:%M:%S"));
  EXPECT_EQ(std::string("2024年03月01日"), t.Format("%Y年%m月%d日").Str());
  // The same moment in UTC: 09:30 less the eight hours of the pinned zone.
  EXPECT_EQ("01:30", t.FormatGmt("%H:%M"));

  CTime later(2024, 3, 3, 12, 0, 0);
  CTimeSpan d = later - t;
  // The getters split the span into parts, while GetTotalHours counts it whole: 2 * 24 + 2 = 50.
  EXPECT_EQ(2, d.GetDays());
  EXPECT_EQ(2, d.GetHours());
  EXPECT_EQ(29, d.GetMinutes());
  EXPECT_EQ(55, d.GetSeconds());
  EXPECT_EQ(50, d.GetTotalHours());
  EXPECT_EQ("2 02:29:55 %", d.Format("%D %H:%M:%S %%"));
  EXPECT_TRUE(t + d == later);
  EXPECT_TRUE(t < later);
  // 86400 + 2 * 3600 + 3 * 60 + 4 = 93784.
  EXPECT_EQ(CTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 93784);
  // Fields out of range are normalised.
  EXPECT_EQ(CTime(2024, 3, 1, 0, 0, 0).GetTime(), CTime(2024, 2, 30, 0, 0, 0).GetTime());
  SYSTEMTIME st;
  ASSERT_TRUE(t.GetAsSystemTime(st));
  EXPECT_EQ(5, st.wDayOfWeek);
  EXPECT_EQ(t.GetTime(), CTime(st).GetTime());
}

}  // namespace
