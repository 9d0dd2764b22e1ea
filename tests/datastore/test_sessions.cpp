// Trading sessions and market time: minute, second and bar indices on the default and on a
// night-session table, the closed-day rule, snapshot time, the formatters and the time points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "platform/wnd/msgbox.h"

namespace {

// Kept outside the fixture because the time source is a plain function and cannot carry the moment
// itself.
SYSTEMTIME g_now;
void FixedTime(SYSTEMTIME* out) { *out = g_now; }
// Sets the clock to a time of day on 2015-06-19. The weekday and milliseconds stay zero from the
// clearing. TearDown removes the source, so a test has no fixed clock until it calls this.
void SetNow(int h, int m, int s = 0) {
  std::memset(&g_now, 0, sizeof g_now);
  g_now.wYear = 2015;
  g_now.wMonth = 6;
  g_now.wDay = 19;
  g_now.wHour = static_cast<WORD>(h);
  g_now.wMinute = static_cast<WORD>(m);
  g_now.wSecond = static_cast<WORD>(s);
  SetLocalTimeSource(FixedTime);
}

// The session tables and the flags are globals, so they are put back before each test; otherwise a
// closed day or a snapshot switch set by one test would change the indices in the next.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMarketSessions();
    g_bClosedDay = 0;
    g_bSnapshotTime = 0;
    g_bHostOnline[0] = FALSE;
  }
  void TearDown() override { SetLocalTimeSource(nullptr); }
};

TEST_F(SessionTest, DefaultTableMinuteIndices) {
  SessionTable t;
  GetMarketSessions(FALSE, &t);
  EXPECT_EQ(GetTotalTradeMinutes(t), 240);
  EXPECT_EQ(GetSessionCount(t), 2);
  // Indices count from 1: minute minus open plus 1, held to the session's length. 571 gives 571 -
  // 570 + 1 = 2; 690 would give 121 but stays at 120, so that 780, the afternoon open, can be 121.
  const struct {
    int minute, index;
  } cases[] = {{0, 1},     {569, 1},   {570, 1},   {571, 2},   {689, 120}, {690, 120},
               {720, 120}, {779, 120}, {780, 121}, {781, 122}, {899, 240}, {900, 240},
               {1439, 240}};
  for (const auto& c : cases) EXPECT_EQ(MinuteToIndex(c.minute, t), c.index) << c.minute;
  EXPECT_EQ(SecondToIndex(569, 45, t), 1);   // before the open: the first second
  EXPECT_EQ(SecondToIndex(0, 59, t), 1);
  EXPECT_EQ(SecondToIndex(570, 0, t), 1);
  // Seconds count from 1 as well: 30 seconds after the open is the 31st. A time in the break stays
  // at the last second of the morning, 7200.
  EXPECT_EQ(SecondToIndex(570, 30, t), 31);
  EXPECT_EQ(SecondToIndex(571, 0, t), 61);
  EXPECT_EQ(SecondToIndex(700, 10, t), 120 * 60);
  EXPECT_EQ(SecondToIndex(781, 5, t), (120 + 1) * 60 + 6);
  EXPECT_EQ(SecondToIndex(950, 0, t), 240 * 60);
  EXPECT_EQ(GetSessionOfMinute(600, t), 0);
  EXPECT_EQ(GetSessionOfMinute(700, t), 0);   // the midday break counts to the morning
  EXPECT_EQ(GetSessionOfMinute(800, t), 1);
}

TEST_F(SessionTest, BarEndTimesSkipTheBreak) {
  SessionTable t = g_SzSessions;
  // The bar that ends at a close is reported at the close; only later ones move past the break.
  const struct {
    // The bar counts from 0, so its end lies (bar + 1) x minutes into trading. Bar 24 of 5 minutes
    // ends after 125 minutes, 5 past the morning's 120, hence 780 + 5 = 785. Bar 100 would need
    // 505 minutes and is held at the last close.
    int bar, minutes, end;
  } cases[] = {{0, 5, 575},   {22, 5, 685},  {23, 5, 690},  {24, 5, 785},  {47, 5, 900},
               {100, 5, 900}, {3, 30, 690},  {4, 30, 810},  {7, 30, 900},  {1, 60, 690},
               {2, 60, 840},  {3, 60, 900},  {119, 1, 690}, {120, 1, 781}};
  for (const auto& c : cases)
    EXPECT_EQ(BarIndexToMinute(c.bar, c.minutes, t), c.end) << c.bar << " x " << c.minutes;
  // Here the bar length is in seconds and the result is a second of the day. Bar 1439 of 5 seconds
  // ends after exactly 7200 seconds, still the morning close; the next one ends 5 seconds into the
  // afternoon.
  EXPECT_EQ(BarIndexToSecond(0, 300, t), 575 * 60);
  EXPECT_EQ(BarIndexToSecond(23, 300, t), 690 * 60);
  EXPECT_EQ(BarIndexToSecond(24, 300, t), 785 * 60);
  EXPECT_EQ(BarIndexToSecond(1439, 5, t), 690 * 60);
  EXPECT_EQ(BarIndexToSecond(1440, 5, t), 780 * 60 + 5);
  // A night session past midnight: its close at 02:30 ends a bar, the next one is in the day.
  SessionTable night = {{{1260, 1590}, {540, 615}, {630, 690}, {810, 900}}};
  // The night pair lasts 330 minutes, so bar 65 ends it exactly (66 x 5) and bar 66 starts on the
  // 540 pair. The minute form keeps values above 1440, while the second form below wraps at
  // midnight: 95400 becomes 9000.
  EXPECT_EQ(BarIndexToMinute(47, 5, night), 1500);
  EXPECT_EQ(BarIndexToMinute(65, 5, night), 1590);
  EXPECT_EQ(BarIndexToMinute(66, 5, night), 545);
  EXPECT_EQ(BarIndexToMinute(200, 5, night), 900);
  EXPECT_EQ(BarIndexToSecond(65, 300, night), 1590 * 60 % 86400);
  EXPECT_EQ(BarIndexToSecond(66, 300, night), 545 * 60);
  // The first argument is a period number, not a length: 0 has 5-minute bars, 3 has 60-minute bars
  // and 7 has one-minute bars. Periods 8 and 13 take their length from the third argument.
  EXPECT_EQ(GetBarsPerDay(0, t), 48);
  EXPECT_EQ(GetBarsPerDay(3, t), 4);
  EXPECT_EQ(GetBarsPerDay(7, t), 240);
  EXPECT_EQ(GetBarsPerDay(8, t, 7), 35);   // ceil(240 / 7)
  EXPECT_EQ(GetBarsPerDay(13, t, 3), 960);  // 240 x 60 / 15
  // The result counts from 1, unlike the bar that BarIndexToMinute takes. Minute 781 has index
  // 122, and 122 / 7 rounded up is 18.
  EXPECT_EQ(MinuteToBarIndex(600, 1, t), 3); // the 31st minute ends in the third 15-minute bar
  EXPECT_EQ(MinuteToBarIndex(781, 8, t, 7), 18);
}

TEST_F(SessionTest, NightSessionFoundThroughTheNextDay) {
  // Times after midnight are written past 1440, so 1590 is 02:30. The night pair stands first
  // because it opens the trading day.
  SessionTable t = {{{1260, 1590}, {540, 615}, {630, 690}, {810, 900}}};
  EXPECT_EQ(GetSessionCount(t), 4);
  EXPECT_EQ(GetSessionOfMinute(30, t), 0);    // 00:30 as 1470
  EXPECT_EQ(GetSessionOfMinute(1300, t), 0);
  EXPECT_EQ(GetSessionOfMinute(620, t), 1);   // break after pair 1
  EXPECT_EQ(GetSessionOfMinute(850, t), 3);
  EXPECT_EQ(GetTotalTradeMinutes(t), 330 + 75 + 60 + 90);
}

TEST_F(SessionTest, CurrentMinuteFromClockSnapshotOrClosedDay) {
  SessionTable t = g_ShSessions;
  // 600 - 570 + 1 = 31. At 14:00 the morning's 120 minutes are added: 120 + 840 - 780 + 1 = 181.
  SetNow(10, 0);
  EXPECT_EQ(GetCurMinuteIndex(t, nullptr), 31);
  EXPECT_EQ(GetCurSessionNo(t), 0);
  SetNow(14, 0);
  EXPECT_EQ(GetCurSessionNo(t), 1);
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.lOpenPosVol = 93500;   // the snapshot's hhmmss
  EXPECT_EQ(GetCurMinuteIndex(t, &q), 181);   // snapshot time is off
  g_bSnapshotTime = 1;
  // 09:35 is minute 575, index 6, although the clock still says 14:00.
  EXPECT_EQ(GetCurMinuteIndex(t, &q), 6);
  EXPECT_EQ(GetCurSecondIndex(t, &q), 5 * 60 + 1);
  q.lOpenPosVol = 0;                           // no time in the snapshot: the clock
  EXPECT_EQ(GetCurMinuteIndex(t, &q), 181);
  // A closed day counts as fully traded, so the clock's 14:00 no longer matters and both indices
  // go to their last value.
  g_bClosedDay = 1;
  EXPECT_EQ(GetCurMinuteIndex(t, &q), 240);
  EXPECT_EQ(GetCurSecondIndex(t, nullptr), 240 * 60);
  EXPECT_FALSE(IsOpeningPeriod());
  g_bClosedDay = 0;
  SetNow(9, 20);
  EXPECT_TRUE(IsOpeningPeriod());
  EXPECT_FALSE(IsPreOpenTime());
  SetNow(8, 40);
  EXPECT_TRUE(IsPreOpenTime());
  EXPECT_FALSE(IsNearSessionEdge(5));
  // 09:26 is 4 minutes before the open, within the margin of 5; 08:40 was 50 minutes away.
  SetNow(9, 26);
  EXPECT_TRUE(IsNearSessionEdge(5));
}

TEST_F(SessionTest, Formatters) {
  EXPECT_STREQ(FormatDuration(59), "59秒");
  EXPECT_STREQ(FormatDuration(60), "1分");
  EXPECT_STREQ(FormatDuration(3660), "1时1分");
  // 1500 is 25:00, a night-session minute, and is brought back into the day.
  EXPECT_STREQ(MinuteToHHMM(1500), "01:00");
  EXPECT_STREQ(SecondsToHHMMSS(34215), "09:30:15");
  // The argument is decimal hhmmss without its leading zero, not a count of seconds as in the line
  // above.
  EXPECT_STREQ(FormatPackedTime(93005), "09:30:05");
  EXPECT_STREQ(FormatDateMD(20150619, TRUE), "06/19/五");
  EXPECT_STREQ(FormatDateMD(20150619, FALSE), "06/19");
  EXPECT_STREQ(FormatDateSep(20150619, '-'), "2015-06-19");
  EXPECT_STREQ(FormatSecondsSep(3725, ':'), "01:02:05");
  EXPECT_STREQ(FormatDateWeek(20150621), "2015-06-21,日");
  // Days count from 1, so one full day elapsed shows as day 02.
  EXPECT_STREQ(FormatDayTime(86400 + 3600 + 61, TRUE), "02日01:01:01");
  BarRecord minute;
  std::memset(&minute, 0, sizeof minute);
  // The 16-bit date is (year - 2004) x 2048 + month x 100 + day. The largest, 31 x 2048 + 1231 =
  // 64719, still fits.
  minute.t.wDate = PackBarDate(20150619);
  EXPECT_EQ(minute.t.wDate, 11 * 2048 + 619);
  EXPECT_EQ(GetBarTimeKey(minute, 0), 20150619);
  // The field holds the years 2004 to 2035; other dates are refused, not wrapped.
  EXPECT_EQ(UnpackBarDate(PackBarDate(20040101)), 20040101);
  EXPECT_EQ(UnpackBarDate(PackBarDate(kLastPackedBarDate)), 20351231);
  EXPECT_EQ(PackBarDate(20360101), kNoPackedBarDate);
  EXPECT_EQ(PackBarDate(20991231), kNoPackedBarDate);
  EXPECT_EQ(PackBarDate(20031231), kNoPackedBarDate);
}

TEST_F(SessionTest, TimePointsRefuseTheHundredAndFirst) {
  // The list outlives single calls, and the exact count of 100 below needs it to start empty.
  AnalysisTimePoints(nullptr, 3, 0, 0);
  for (int i = 0; i < kMaxTimePoints; ++i) AnalysisTimePoints(nullptr, 1, 20150000 + i, 0);
  EXPECT_EQ(GetTimePointCount(), 100);
  EXPECT_EQ(AnalysisTimePoints(nullptr, 1, 20150005, 0), 5);   // found: its position
  EXPECT_EQ(AnalysisTimePoints(nullptr, 1, 20160000, 0), 100); // full, no owner: not added
  int asked = 0;
  // The hook captures a local by reference, so it has to be removed before the test ends. Its IDOK
  // plays the user's consent to clearing the list.
  QelSetMessageBoxHook([&](HWND, LPCSTR text, LPCSTR, UINT type) {
    ++asked;
    EXPECT_EQ(std::string(text),
              ToTradStr("技术分析时点已达到最大数,不能再加了.\r\n\r\n您是否要清掉所有的技术分析时点?"));
    EXPECT_EQ(type & 0xF, MB_OKCANCEL);
    return IDOK;
  });
  // The handle is never a real window; being non-null is enough for the question to be asked.
  // After OK the list is empty and the new point has not been added.
  EXPECT_EQ(AnalysisTimePoints(reinterpret_cast<HWND>(1), 0, 20160000, 0), 0);
  QelSetMessageBoxHook(nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(GetTimePointCount(), 0);
  // Operation 0 adds a point that is absent and removes one that is present.
  AnalysisTimePoints(nullptr, 0, 20150101, 930);
  AnalysisTimePoints(nullptr, 0, 20150102, 930);
  EXPECT_EQ(AnalysisTimePoints(nullptr, 0, 20150101, 930), 1);   // toggled off
  // Operation 2 adds nothing: the absent date gives the count, as the full list gave 100 above.
  EXPECT_EQ(AnalysisTimePoints(nullptr, 2, 20150109, 930), 1);
  LONG date;
  short time;
  // Removing the first point moved the second one to position 0. The assertion stops the test
  // before unset variables are read.
  ASSERT_TRUE(GetTimePoint(0, &date, &time));
  EXPECT_EQ(date, 20150102);
}

}  // namespace
