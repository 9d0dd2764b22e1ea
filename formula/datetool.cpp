// The calendar rules of CDateTool: the proleptic Gregorian calendar, walked by years and months
// without tables beyond the month lengths.
#include "formula/datetool.h"

CDateTool g_DateTool;

namespace {

bool IsLeap(LONG y) { return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0); }
LONG YearDays(LONG y) { return IsLeap(y) ? 366 : 365; }
LONG MonthDays(LONG y, LONG m) {
  static const LONG kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

constexpr LONG kMaxDayNumber = 1095457;
constexpr LONG kMaxDate = 50001231;
constexpr DWORD kDaySeconds = 86400;
// The long time of 2139-12-31 23:59:59, the last that DateToLongTime gives.
constexpr DWORD kMaxLongTime = 4291833599u;

}  // namespace

LONG CDateTool::DateToDays(LONG date, LONG baseYear) {
  LONG y = date / 10000, m = date % 10000 / 100, d = date % 100;
  if (baseYear < 1 || baseYear > 3000) return 0;
  if (date < baseYear * 10000 + 101 || date > kMaxDate) return 0;
  if (m < 1 || m > 12) return 0;
  if (d < 1 || d > MonthDays(y, m)) return 0;
  LONG days = 0;
  for (LONG k = baseYear; k < y; ++k) days += YearDays(k);
  for (LONG k = 1; k < m; ++k) days += MonthDays(y, k);
  return days + d;
}

LONG CDateTool::DaysToDate(LONG days, LONG baseYear) {
  // The base years and dates that DateToDays takes, so the two stay inverse.
  if (days < 1 || days > kMaxDayNumber || baseYear < 1 || baseYear > 3000) return 0;
  LONG y = baseYear;
  while (days > YearDays(y)) {
    days -= YearDays(y);
    ++y;
  }
  LONG m = 1;
  while (m < 12 && days > MonthDays(y, m)) {
    days -= MonthDays(y, m);
    ++m;
  }
  const LONG date = y * 10000 + m * 100 + days;
  return date > kMaxDate ? 0 : date;
}

LONG CDateTool::AddDays(LONG date, LONG n, BOOL backward) {
  if (date < 17000101) return 0;
  if (n < 0) {
    n = -n;
    backward = !backward;
  }
  if (n > 300000) return 0;
  LONG days = DateToDays(date, 1);
  if (days == 0) return 0;
  return DaysToDate(backward ? days - n : days + n, 1);
}

LONG CDateTool::LongTimeToDate(DWORD longTime, LONG* date, LONG* second) {
  LONG s = static_cast<LONG>(longTime % kDaySeconds);
  if (second) *second = s;
  LONG d = longTime < kDaySeconds || longTime > kMaxLongTime ? 0 : DaysToDate(static_cast<LONG>(longTime / kDaySeconds), 2004);
  if (date) *date = d;
  return d;
}

DWORD CDateTool::DateToLongTime(LONG date, DWORD second) {
  if (static_cast<DWORD>(date) < 20040101u || static_cast<DWORD>(date) >= 21400101u) return 0;
  if (second >= kDaySeconds) return 0;
  LONG days = DateToDays(date, 2004);
  if (days == 0) return 0;
  return static_cast<DWORD>(days) * kDaySeconds + second;
}
