// Umbrel date arithmetic on yyyymmdd numbers: weekdays, trading-day steps (Monday to Friday),
// calendar-day sums and differences, the period keys of the K-line groups, time values.
#include <cmath>

#include "extlibs/umbrel/umbrel.h"

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool Split(LONG date, int* y, int* m, int* d) {
  if (date <= 0) return false;
  *y = date / 10000;
  *m = date / 100 % 100;
  *d = date % 100;
  return *y >= 1 && *y <= 9999 && *m >= 1 && *m <= 12 && *d >= 1 && *d <= DaysInMonth(*y, *m);
}

// Days since 1970-01-01 of a proleptic Gregorian date (civil-from-days inverse).
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LONG CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
  if (y < 1 || y > 9999) return 0;
  return static_cast<LONG>(y * 10000 + m * 100 + d);
}

bool ToDays(LONG date, long* days) {
  int y, m, d;
  if (!Split(date, &y, &m, &d)) return false;
  *days = DaysFromCivil(y, m, d);
  return true;
}

// 0 Sunday .. 6 Saturday of a day number (1970-01-01 was a Thursday).
int WeekdayOf(long days) {
  long w = (days + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

bool IsTradingDay(long days) {
  int w = WeekdayOf(days);
  return w != 0 && w != 6;
}

// Step `n` trading days in direction `dir` (+1 or -1); n = 0 moves only off a weekend.
LONG StepTradingDays(LONG date, int n, int dir) {
  long days;
  if (!ToDays(date, &days)) return date;
  if (n < 0) {
    n = -n;
    dir = -dir;
  }
  // From a weekend: n = 0 moves on to the next trading day in the direction; otherwise count
  // from the trading day behind, so that Saturday + 1 is Monday.
  if (n == 0) {
    while (!IsTradingDay(days)) days += dir;
  } else {
    while (!IsTradingDay(days)) days -= dir;
  }
  // Whole weeks at once, then day by day.
  days += static_cast<long>(n / 5) * 7 * dir;
  for (int left = n % 5; left > 0;) {
    days += dir;
    if (IsTradingDay(days)) --left;
  }
  LONG r = CivilFromDays(days);
  return r ? r : date;
}

}  // namespace

int GetWeek(LONG date) {
  long days;
  return ToDays(date, &days) ? WeekdayOf(days) : -1;
}

LONG GetForwardDate(LONG date, int n) { return StepTradingDays(date, n, +1); }

LONG GetBackDate(LONG date, int n) { return StepTradingDays(date, n, -1); }

LONG AddLongTime(LONG date, int days) {
  long z;
  if (!ToDays(date, &z)) return date;
  LONG r = CivilFromDays(z + days);
  return r ? r : date;
}

LONG AddLongTime_ExceptWeekend(LONG date, int n) {
  if (n == 0) return date;
  return n > 0 ? GetForwardDate(date, n) : GetBackDate(date, -n);
}

LONG SubLongTime(LONG later, LONG earlier) {
  long a, b;
  if (!ToDays(later, &a) || !ToDays(earlier, &b)) return 0;
  return static_cast<LONG>(a - b);
}

LONG GetFriday(LONG date) {
  long days;
  if (!ToDays(date, &days)) return date;
  // Weeks run Saturday to Friday: the key is the Friday on or after the date.
  int ahead = (5 - WeekdayOf(days) + 7) % 7;
  LONG r = CivilFromDays(days + ahead);
  return r ? r : date;
}

LONG GetMonth1st(LONG date) {
  int y, m, d;
  return Split(date, &y, &m, &d) ? y * 10000 + m * 100 + 1 : date;
}

LONG GetSeason1st(LONG date) {
  int y, m, d;
  return Split(date, &y, &m, &d) ? y * 10000 + ((m - 1) / 3 * 3 + 1) * 100 + 1 : date;
}

LONG GetYear1st(LONG date) {
  int y, m, d;
  return Split(date, &y, &m, &d) ? y * 10000 + 101 : date;
}

BOOL QelDateToTimeT(LONG date, time_t* out) {
  int y, m, d;
  if (!out || !Split(date, &y, &m, &d)) return FALSE;
  struct tm t = {};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_isdst = -1;
  time_t r = mktime(&t);
  if (r == static_cast<time_t>(-1) && !(t.tm_year == 69 && t.tm_mon == 11 && t.tm_mday == 31))
    return FALSE;
  *out = r;
  return TRUE;
}

LONG QelTimeTToDate(time_t t) {
  struct tm tm;
  if (!localtime_r(&t, &tm)) return 0;
  return static_cast<LONG>((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday);
}
