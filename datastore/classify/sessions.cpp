// Trading sessions and market time: session tables, minute and bar indices, the current-minute
// queries, the date and time formatters and the analysis time points.
#include "datastore/classify/sessions.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/util/appmsgbox.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "extlibs/umbrel/umbrel.h"

namespace {

// Minutes after midnight: 570 is 9:30, 690 is 11:30, 780 is 13:00 and 900 is 15:00. The last two
// pairs open and close at the same minute, so they add no length and end the session count at 2;
// the day has 120 + 120 = 240 minutes.
constexpr SessionTable kDefaultSessions = {{{570, 690}, {780, 900}, {900, 900}, {900, 900}}};

int Open(const SessionTable& t, int k) { return t.sTime[k][0]; }
int Close(const SessionTable& t, int k) { return t.sTime[k][1]; }

// Minutes before pair k (the sum of the earlier pairs' lengths).
int MinutesBefore(const SessionTable& t, int k) {
  // k may be 4, which gives the whole day. The default table yields 0, 120, 240, 240, 240 for k
  // from 0 to 4.
  int sum = 0;
  for (int i = 0; i < k; ++i) sum += Close(t, i) - Open(t, i);
  return sum;
}

// Rounds up so that a bar just begun is counted: 31 minutes in bars of 5 make 7. A divisor of zero
// or less gives 0 instead of a division fault.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

// The snapshot's hhmmss: the 32-bit field that follows the last price.
LONG SnapshotHHMMSS(const CurrQuote* q) { return q ? q->lOpenPosVol : 0; }

int PeriodMultiple(int period, int multiple) {
  // A multiple of zero or less means the period's own; the result is at least 1, so it can be used
  // as a divisor.
  int m = multiple > 0 ? multiple : hisperiod::Multiple(period);
  return m > 0 ? m : 1;
}

// The minute periods whose bars are counted by the multiple (the N-minute and user periods).
bool IsMultipleMinutePeriod(int period) {
  return hisperiod::IsMinute(period) && !(period >= 0 && period <= 3) && period != hisperiod::kMin1;
}

int BarsOfIndex(int period, int minuteIndex, int multiple) {
  // minuteIndex counts from 1, so the result is the number of bars begun, the running one
  // included.
  if (IsMultipleMinutePeriod(period)) return CeilDiv(minuteIndex, PeriodMultiple(period, multiple));
  return CeilDiv(minuteIndex, hisperiod::Minutes(period));
}

const char* const kWeekChars[7] = {"日", "一", "二", "三", "四", "五", "六"};
const char* WeekChar(LONG date) {
  int w = GetWeek(date);
  return w >= 0 && w < 7 ? kWeekChars[w] : "";
}

struct TimePoint {
  LONG date;
  short time;
};
// Only the first g_nTimePoints entries are valid; they stay packed in the order they were added.
TimePoint g_TimePoints[kMaxTimePoints];
int g_nTimePoints = 0;

}  // namespace

SessionTable g_SzSessions = kDefaultSessions;
SessionTable g_ShSessions = kDefaultSessions;
// While set, the current-minute and current-second queries for Shenzhen and Shanghai report the
// full day. It changes only when RecomputeClosedDay runs, so that must follow a change of the
// server date or the code table date.
int g_bClosedDay = 0;
// While set, a snapshot passed to the current-index queries supplies the time in place of the
// server clock.
int g_bSnapshotTime = 0;

void ResetMarketSessions() {
  g_SzSessions = kDefaultSessions;
  g_ShSessions = kDefaultSessions;
}

// The market's date, not the local one: a machine in another time zone is on another date for
// part of the day.
void RecomputeClosedDay() { g_bClosedDay = GetServerDate() != g_lCodeTableDate ? 1 : 0; }

// ---- Tables and indices -------------------------------------------------------------------------

void GetMarketSessions(BOOL shanghai, SessionTable* out) {
  if (out) *out = shanghai ? g_ShSessions : g_SzSessions;
}

void GetSessionTable(SessionTable* out, const StockInfo* info) {
  if (!out) return;
  // Cleared first, so a null security or a missing time table leaves an empty table, with no
  // sessions and a total of 0.
  std::memset(out, 0, sizeof *out);
  if (!info) return;
  if (info->nMarket <= 1) {
    *out = info->nMarket == 1 ? g_ShSessions : g_SzSessions;
    return;
  }
  const StockTimeInfo* rec =
      g_pHqDataMgr ? g_pHqDataMgr->GetExtTimeTable(static_cast<short>(info->wTimeSlot)) : nullptr;
  if (!rec) return;
  WORD pairs[4][2];
  ExtTimeToSessions(rec, pairs);
  for (int k = 0; k < 4; ++k) {
    out->sTime[k][0] = static_cast<short>(pairs[k][0]);
    out->sTime[k][1] = static_cast<short>(pairs[k][1]);
  }
}

int GetTotalTradeMinutes(const SessionTable& t) { return MinutesBefore(t, 4); }

int GetSessionCount(const SessionTable& t) {
  // Counting stops at the first pair of zero length, so the sessions in use must stand at the
  // front of the table.
  int k = 0;
  while (k < 4 && Open(t, k) != Close(t, k)) ++k;
  return k;
}

// The index counts from 1 and stays within the day. By the default table 570 gives 1, 571 gives 2,
// 689 gives 120, 780 gives 121, and 900 or later gives 240. The minute must be on the table's own
// scale: no day is added here, so with a first open of 1260 the minute 30 gives 1, while 1470
// gives its true place.
int MinuteToIndex(int m, const SessionTable& t) {
  if (m <= Open(t, 0)) return 1;
  for (int k = 0; k < 4; ++k) {
    int before = MinutesBefore(t, k);
    // In a break the index rests at the last minute of the session before: 700 gives 120.
    if (k > 0 && m < Open(t, k)) return before;
    if (m < Close(t, k)) return before + m - Open(t, k) + 1;
  }
  return MinutesBefore(t, 4);
}

int SecondToIndex(int m, int s, const SessionTable& t) {
  if (m < Open(t, 0)) return 1;   // before the open: the first second
  for (int k = 0; k < 4; ++k) {
    int before = MinutesBefore(t, k);
    if (k > 0 && m < Open(t, k)) return before * 60;
    // The second within the minute is added, and the count again starts at 1: 9:31:05 gives 1 * 60
    // + 5 + 1 = 66.
    if (m < Close(t, k)) return (before + m - Open(t, k)) * 60 + s + 1;
  }
  return MinutesBefore(t, 4) * 60;
}

int GetSessionOfMinute(int m, const SessionTable& t) {
  for (int k = 0; k < 4; ++k) {
    int o = Open(t, k), c = Close(t, k);
    // An empty pair ends the search, and its number, equal to the session count, stands for a time
    // outside the sessions. By the default table 500 and 930 both give 2; the final 4 is reached
    // only when no pair is empty.
    if (o == c) return k;
    if (o <= m && m <= c) return k;
    // A session running past midnight has a close above 1440, so the minute is tried again a day
    // later: 30 lies in 1260 to 1590 as 1470.
    if (o <= m + 1440 && m + 1440 <= c) return k;
    if (k <= 2) {
      int next = Open(t, k + 1);
      // A break belongs to the session before it, so 700 gives 0 by the default table.
      if ((c < m && m < next) || (c < m + 1440 && m + 1440 < next)) return k;
    }
  }
  return 4;
}

int GetCurSessionNo(const SessionTable& t) {
  // The session follows from the minute index, so breaks count to the session before and a closed
  // day gives the last one: index 120 is session 0, index 121 is session 1.
  int index = GetCurMinuteIndex(t, nullptr);
  int count = GetSessionCount(t);
  for (int k = 0; k < count; ++k)
    if (index <= MinutesBefore(t, k + 1)) return k;
  return count;
}

int GetCurMinuteIndex(const SessionTable& t, const CurrQuote* snapshot) {
  if (g_bClosedDay) return GetTotalTradeMinutes(t);
  if (g_bSnapshotTime && snapshot) {
    LONG hhmmss = SnapshotHHMMSS(snapshot);
    // 103045 becomes 10 * 60 + 30 = 630, the minute 10:30.
    int m = static_cast<int>(hhmmss / 10000 * 60 + hhmmss / 100 % 100);
    // A snapshot with no time yet falls through to the server clock.
    if (m != 0) return MinuteToIndex(m, t);
  }
  return MinuteToIndex(GetNowMinute(FALSE), t);
}

int GetCurSecondIndex(const SessionTable& t, const CurrQuote* snapshot) {
  if (g_bClosedDay) return GetTotalTradeMinutes(t) * 60;
  if (g_bSnapshotTime && snapshot) {
    LONG hhmmss = SnapshotHHMMSS(snapshot);
    int m = static_cast<int>(hhmmss / 10000 * 60 + hhmmss / 100 % 100);
    if (m != 0) return SecondToIndex(m, static_cast<int>(hhmmss % 100), t);
  }
  // Minute and second come from one reading, so they cannot fall on two sides of a minute change.
  SYSTEMTIME now;
  GetServerLocalTime(&now);
  return SecondToIndex(now.wHour * 60 + now.wMinute, now.wSecond, t);
}

namespace {
constexpr size_t kExtQuoteSecondsAt = 101;
}  // namespace

LONG GetExtQuoteSeconds(const ExtQuoteInfo* quote) {
  if (!quote) return 0;
  int32_t seconds = 0;
  // The field starts at an odd offset, so it is copied bytewise rather than read through an LONG
  // pointer; int32_t fixes the width at four bytes.
  std::memcpy(&seconds, reinterpret_cast<const BYTE*>(quote) + kExtQuoteSecondsAt, sizeof seconds);
  return seconds;
}

void SetExtQuoteSeconds(ExtQuoteInfo* quote, LONG seconds) {
  if (!quote) return;
  const int32_t value = static_cast<int32_t>(seconds);
  std::memcpy(reinterpret_cast<BYTE*>(quote) + kExtQuoteSecondsAt, &value, sizeof value);
}

int GetExtCurMinuteIndex(const StockTimeInfo* timeRec, int market, BOOL wholeDay,
                         const ExtQuoteInfo* quote) {
  if (!timeRec) return 0;
  SessionTable t;
  WORD pairs[4][2];
  ExtTimeToSessions(timeRec, pairs);
  for (int k = 0; k < 4; ++k) {
    t.sTime[k][0] = static_cast<short>(pairs[k][0]);
    t.sTime[k][1] = static_cast<short>(pairs[k][1]);
  }
  // The order matters: a whole day outranks the quote's own time, and the quote's time outranks
  // the clock, which serves only when the quote is null or carries no positive time.
  if (wholeDay) return GetTotalTradeMinutes(t);
  const LONG seconds = GetExtQuoteSeconds(quote);
  if (seconds > 0) return MinuteToIndex(GetExtMarketMinuteOf(seconds / 60, timeRec, market), t);
  return MinuteToIndex(GetExtMarketNowMinute(timeRec, market), t);
}

int GetExtCurSecondIndex(const StockTimeInfo* timeRec, int market, BOOL wholeDay,
                         const ExtQuoteInfo* quote) {
  if (!timeRec) return 0;
  SessionTable t;
  WORD pairs[4][2];
  ExtTimeToSessions(timeRec, pairs);
  for (int k = 0; k < 4; ++k) {
    t.sTime[k][0] = static_cast<short>(pairs[k][0]);
    t.sTime[k][1] = static_cast<short>(pairs[k][1]);
  }
  if (wholeDay) return GetTotalTradeMinutes(t) * 60;
  const LONG seconds = GetExtQuoteSeconds(quote);
  if (seconds > 0)
    return SecondToIndex(GetExtMarketMinuteOf(seconds / 60, timeRec, market), seconds % 60, t);
  SYSTEMTIME now;
  GetOffsetLocalTime(&now);
  return SecondToIndex(GetExtMarketNowMinute(timeRec, market), now.wSecond, t);
}

int GetStockCurMinute(const StockInfo* info, const ExtQuoteInfo* snapshot, BOOL wholeDay) {
  if (!info) return 0;
  if (info->nMarket <= 1)
    return GetCurMinuteIndex(info->nMarket == 1 ? g_ShSessions : g_SzSessions, nullptr);
  const StockTimeInfo* rec =
      g_pHqDataMgr ? g_pHqDataMgr->GetExtTimeTable(static_cast<short>(info->wTimeSlot)) : nullptr;
  // A snapshot overrides the caller's wholeDay: a trade date before the server date means that day
  // is over, so its full length is returned. Shenzhen and Shanghai return above and use neither
  // argument.
  if (snapshot) wholeDay = snapshot->lTradeDate < GetServerDate() ? TRUE : FALSE;
  return GetExtCurMinuteIndex(rec, info->nMarket, wholeDay, snapshot);
}

namespace {
// The end of a bar `length` units after the first open (units per minute: 1 or 60). A bar ending
// at a close ends there; only a time past the close moves on to the next session, and one past
// the last session is its close. Sessions are taken in order, so a night session whose close
// lies after midnight (1590) is followed by a morning open below it.
int BarEnd(int length, int perMinute, const SessionTable& t) {
  int sessions = GetSessionCount(t);
  int e = length + Open(t, 0) * perMinute;
  for (int k = 0; k < sessions; ++k) {
    if (e <= Close(t, k) * perMinute) return e;
    if (k + 1 == sessions) return Close(t, k) * perMinute;
    // Shifts the end over the break. By the default table 150 minutes give 570 + 150 = 720, past
    // 690, so 90 is added: 810, or 13:30. After a night close of 1590 with a next open of 540 the
    // shift is negative: 1600 becomes 550.
    e += (Open(t, k + 1) - Close(t, k)) * perMinute;
  }
  return e;   // an empty table
}
}  // namespace

// i counts from 0, so bar 0 of 5 minutes ends at 575. In a night session the result can exceed
// 1440; it is not wrapped here, though MinuteToHHMM wraps it for display.
int BarIndexToMinute(int i, int n, const SessionTable& t) { return BarEnd(n * (i + 1), 1, t); }

int BarIndexToSecond(int i, int n, const SessionTable& t) {
  // Wrapped to a time of day: a close of 1590 minutes is 95400 seconds and becomes 9000, or
  // 02:30:00.
  return BarEnd(n * (i + 1), 60, t) % 86400;
}

int GetBarsPerDay(int period, const SessionTable& t, int multiple) {
  int total = GetTotalTradeMinutes(t);
  // Second periods are multiples of 5 seconds: 240 minutes are 14400 seconds, which make 2880 bars
  // at multiple 1 and 960 at multiple 3.
  if (hisperiod::IsSecond(period)) return CeilDiv(total * 60, PeriodMultiple(period, multiple) * 5);
  if (hisperiod::IsMinute(period)) return BarsOfIndex(period, total, multiple);
  return 1;
}

// Counts the running bar too: at 9:36 the minute index is 7, so a 5-minute period has 2 bars. With
// useExtTime the time comes from extTime and extMarket, and both t and snapshot are ignored.
int GetCurBarCountInDay(int period, const SessionTable& t, BOOL useExtTime,
                        const StockTimeInfo* extTime, int extMarket, const CurrQuote* snapshot,
                        int multiple) {
  if (hisperiod::IsSecond(period)) {
    int seconds = useExtTime ? GetExtCurSecondIndex(extTime, extMarket, FALSE)
                             : GetCurSecondIndex(t, snapshot);
    return CeilDiv(seconds, PeriodMultiple(period, multiple) * 5);
  }
  int index = useExtTime ? GetExtCurMinuteIndex(extTime, extMarket, FALSE)
                         : GetCurMinuteIndex(t, snapshot);
  if (hisperiod::IsMinute(period)) return BarsOfIndex(period, index, multiple);
  return 1;
}

// The result counts from 1, while BarIndexToMinute takes an index from 0. For 5-minute bars 574
// gives 1 and 575 gives 2, although bar 0 is labelled with its end, 575.
int MinuteToBarIndex(int m, int period, const SessionTable& t, int multiple) {
  return BarsOfIndex(period, MinuteToIndex(m, t), multiple);
}

// ---- Clock and dates ----------------------------------------------------------------------------

int GetNowMinute(BOOL otherOffset) {
  SYSTEMTIME now;
  if (otherOffset)
    GetOffsetLocalTime(&now);
  else
    GetServerLocalTime(&now);
  return now.wHour * 60 + now.wMinute;
}

LONG GetTodayDate() {
  SYSTEMTIME now;
  GetStoreLocalTime(&now);
  return now.wYear * 10000L + now.wMonth * 100L + now.wDay;
}

LONG GetNowHHMMSS() {
  SYSTEMTIME now;
  GetStoreLocalTime(&now);
  return now.wHour * 10000L + now.wMinute * 100L + now.wSecond;
}

LONG GetNowSeconds() {
  SYSTEMTIME now;
  GetStoreLocalTime(&now);
  return now.wHour * 3600L + now.wMinute * 60L + now.wSecond;
}

BOOL IsPreOpenTime() {
  int m = GetNowMinute(FALSE);
  // 8:40 to 9:05, both ends included; unlike IsOpeningPeriod it does not look at the closed-day
  // flag.
  return m >= 520 && m <= 545;
}

BOOL IsOpeningPeriod() {
  if (g_bClosedDay) return FALSE;
  int m = GetNowMinute(FALSE);
  // Both ends are excluded, so this holds from 9:11 to 9:34.
  return m > 550 && m < 575;
}

BOOL IsNearSessionEdge(int d) {
  if (g_bClosedDay) return FALSE;
  int m = GetNowMinute(FALSE);
  for (int k = 0; k < 4; ++k) {
    // Each window runs from the earlier open to the later close of the two markets, widened by d
    // on both sides. With default tables and d = 5 they are 565 to 695 and 775 to 905.
    int lo = (Open(g_SzSessions, k) < Open(g_ShSessions, k) ? Open(g_SzSessions, k)
                                                            : Open(g_ShSessions, k)) - d;
    int hi = (Close(g_SzSessions, k) > Close(g_ShSessions, k) ? Close(g_SzSessions, k)
                                                              : Close(g_ShSessions, k)) + d;
    if (m >= lo && m <= hi) return TRUE;
  }
  return FALSE;
}

LONG GetDaysSinceListing(const StockInfo* info) {
  if (!info || info->lListDate <= 0) return 0;
  // Counted up to the code table date, not the clock's date; a listing date still ahead gives 0.
  LONG days = SubLongTime(g_lCodeTableDate, info->lListDate);
  return days > 0 ? days : 0;
}

BOOL IsLongPeriod(int period) { return hisperiod::IsLong(period); }

LONG LongTimeToDateKey(LONG seconds) {
  // Seconds from 2004-01-01 to their day. The formula glue, above the store, has its own
  // CDateTool::LongTimeToDate for the formulas.
  return AddLongTime(20040101, static_cast<int>(seconds / 86400));
}

LONG GetBarTimeKey(const BarRecord& bar, int period) {
  // The bar's time field is read in three ways: seconds since 2004-01-01 for second periods, a
  // packed 16-bit date for minute periods, and a plain yyyymmdd date for the rest.
  if (hisperiod::IsSecond(period)) return LongTimeToDateKey(bar.lDate);
  if (hisperiod::IsMinute(period)) return UnpackBarDate(bar.t.wDate);
  return bar.lDate;
}

// ---- Formatters ---------------------------------------------------------------------------------

const char* MinuteToHHMM(int minutes) {
  // The text lives in a static buffer, as in the other formatters here: the next call of the same
  // function overwrites it, so copy it before formatting a second value.
  static char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
  return text;
}

const char* SecondsToHHMMSS(LONG s) {
  static char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
  return text;
}

const char* FormatPackedTime(LONG v) {
  static char text[24];
  // v is packed decimal hhmmss, not a count of seconds: 93005 gives 09:30:05.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", v / 10000, v / 100 % 100, v % 100);
  return text;
}

const char* FormatDuration(LONG s) {
  static char text[32];
  // Only the larger units are shown and the rest is cut off: 59 gives 59秒, 3599 gives 59分, 3660
  // gives 1时1分.
  if (s < 60)
    std::snprintf(text, sizeof text, "%d秒", s);
  else if (s >= 3600)
    std::snprintf(text, sizeof text, "%d时%d分", s / 3600, s % 3600 / 60);
  else
    std::snprintf(text, sizeof text, "%d分", s / 60);
  return text;
}

const char* FormatDateMD(LONG date, BOOL withWeekday) {
  static char text[24];
  int mm = static_cast<int>(date / 100 % 100), dd = static_cast<int>(date % 100);
  if (withWeekday)
    std::snprintf(text, sizeof text, "%02d/%02d/%s", mm, dd, WeekChar(date));
  else
    std::snprintf(text, sizeof text, "%02d/%02d", mm, dd);
  return text;
}

const char* FormatDateSep(LONG date, char sep) {
  static char text[24];
  std::snprintf(text, sizeof text, "%04d%c%02d%c%02d", date / 10000, sep, date / 100 % 100, sep,
                date % 100);
  return text;
}

const char* FormatSecondsSep(LONG s, char sep) {
  static char text[24];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", s / 3600, sep, s % 3600 / 60, sep, s % 60);
  return text;
}

const char* FormatDateWeek(LONG date) {
  static char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d,%s", date / 10000, date / 100 % 100,
                date % 100, WeekChar(date));
  return text;
}

const char* FormatDayTime(LONG longTime, BOOL chineseDay) {
  static char text[32];
  // longTime counts seconds from 2004-01-01, so 120600 is one day and 34200 seconds: 02/09:30:00.
  LONG date = LongTimeToDateKey(longTime);
  LONG s = longTime % 86400;
  std::snprintf(text, sizeof text, "%02d%s%02d:%02d:%02d", date % 100, chineseDay ? "日" : "/",
                s / 3600, s % 3600 / 60, s % 60);
  return text;
}

// ---- Analysis time points -----------------------------------------------------------------------

int AnalysisTimePoints(HWND owner, int op, LONG date, short time) {
  // op 3 clears the list, 2 removes the point, 1 adds it, and 0 toggles it. The return value is
  // the count afterwards, except when op 1 meets a point already listed.
  if (op == 3) {
    g_nTimePoints = 0;
    return 0;
  }
  int found = -1;
  for (int i = 0; i < g_nTimePoints; ++i)
    if (g_TimePoints[i].date == date && g_TimePoints[i].time == time) {
      found = i;
      break;
    }
  auto remove = [&](int at) {
    // Closes the gap so that the entries stay packed and in order; later points move down one
    // position, so positions held by a caller shift.
    std::memmove(g_TimePoints + at, g_TimePoints + at + 1,
                 static_cast<size_t>(g_nTimePoints - at - 1) * sizeof(TimePoint));
    --g_nTimePoints;
  };
  if (op == 2) {
    if (found >= 0) remove(found);
    return g_nTimePoints;
  }
  if (op != 0 && op != 1) return g_nTimePoints;
  if (found >= 0) {
    // Here the result is the existing point's position, not the count.
    if (op == 1) return found;
    remove(found);
    return g_nTimePoints;
  }
  if (g_nTimePoints < kMaxTimePoints) {
    g_TimePoints[g_nTimePoints++] = TimePoint{date, time};
    return g_nTimePoints;
  }
  // With a full list the new point is not stored, whatever the answer: OK empties the list and
  // returns 0, while Cancel or a null owner leaves it as it was.
  if (owner &&
      AppMessageBox(owner,
                    "技术分析时点已达到最大数,不能再加了.\r\n\r\n您是否要清掉所有的技术分析时点?",
                    MB_OKCANCEL | MB_ICONWARNING) == IDOK)
    g_nTimePoints = 0;
  return g_nTimePoints;
}

int GetTimePointCount() { return g_nTimePoints; }

BOOL GetTimePoint(int pos, LONG* date, short* time) {
  // On FALSE the outputs are left untouched; either pointer may be null when that part is not
  // wanted.
  if (pos < 0 || pos >= g_nTimePoints) return FALSE;
  if (date) *date = g_TimePoints[pos].date;
  if (time) *time = g_TimePoints[pos].time;
  return TRUE;
}
