// Tick counts, local/system times, FILETIME conversions, the performance counter, CTime and
// CTimeSpan.
#include "platform/sys/clock.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>

namespace {

// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr LONGLONG kEpochDelta = 116444736000000000LL;

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined. The
// result is signed: a FILETIME with its top bit set comes out negative, which FileTimeToSystemTime
// refuses beforehand and CompareFileTime undoes with a cast.
LONGLONG ToTicks(const FILETIME& ft) {
  return static_cast<LONGLONG>((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME FromTicks(LONGLONG ticks) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(ticks) & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(ticks) >> 32);
  return ft;
}

void FillSystemTime(const struct tm& t, int milliseconds, SYSTEMTIME* st) {
  // struct tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. The
  // weekday needs no shift: Sunday is 0 in both types.
  st->wYear = static_cast<WORD>(t.tm_year + 1900);
  st->wMonth = static_cast<WORD>(t.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(t.tm_wday);
  st->wDay = static_cast<WORD>(t.tm_mday);
  st->wHour = static_cast<WORD>(t.tm_hour);
  st->wMinute = static_cast<WORD>(t.tm_min);
  st->wSecond = static_cast<WORD>(t.tm_sec);
  st->wMilliseconds = static_cast<WORD>(milliseconds);
}

bool ValidSystemTime(const SYSTEMTIME& st) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must pass before it indexes days below. Years from 1601 on keep the tick count from
  // going negative.
  if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12) return false;
  if (st.wDay < 1 || st.wDay > days[st.wMonth - 1]) return false;
  // The table grants February 29 days; this takes the 29th away in common years, so 1900 is
  // refused and 2000 passes.
  bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
  if (st.wMonth == 2 && st.wDay == 29 && !leap) return false;
  return st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

// Local-time offset from UTC, in seconds, at the UTC moment t.
long LocalOffsetAt(time_t t) {
  struct tm local;
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

CString StrFTime(const char* format, const struct tm& t) {
  if (!format || !*format) return CString();
  // strftime gives 0 both for an empty result and a small buffer: grow a few times, then stop.
  for (size_t size = 256; size <= 65536; size *= 4) {
    // The sizes tried are 256, 1024, 4096, 16384 and 65536. A format whose result is truly empty
    // goes through all five and ends at the empty return.
    std::string out(size, '\0');
    // The format is the caller's (CTime::Format): strftime reads no arguments for it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    size_t n = strftime(out.data(), size, format, &t);
#pragma GCC diagnostic pop
    if (n > 0) {
      out.resize(n);
      return CString(std::string_view(out));
    }
  }
  return CString();
}

}  // namespace

// Keeps the low 32 bits. An unsigned difference of two readings stays right across the wrap while
// they lie less than one full turn apart.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

ULONGLONG GetTickCount64() {
  struct timespec ts;
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
}

void GetLocalTime(SYSTEMTIME* st) {
  struct timespec ts;
  // One reading supplies both the seconds and the milliseconds, so the two cannot fall on either
  // side of a second's change.
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  localtime_r(&ts.tv_sec, &t);
  FillSystemTime(t, static_cast<int>(ts.tv_nsec / 1000000), st);
}

void GetSystemTime(SYSTEMTIME* st) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  gmtime_r(&ts.tv_sec, &t);
  FillSystemTime(t, static_cast<int>(ts.tv_nsec / 1000000), st);
}

void GetSystemTimeAsFileTime(FILETIME* ft) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  *ft = QelTimeToFileTime(ts.tv_sec, ts.tv_nsec);
}

FILETIME QelTimeToFileTime(time_t t, long nanoseconds) {
  // One second and 500 ns after 1970 give 10,000,005 units on top of kEpochDelta; a remainder
  // under 100 ns is dropped.
  return FromTicks(static_cast<LONGLONG>(t) * 10000000LL + nanoseconds / 100 + kEpochDelta);
}

time_t QelFileTimeToTime(const FILETIME& ft) {
  LONGLONG ticks = ToTicks(ft) - kEpochDelta;
  // Rounds down, where plain division would round toward zero: one tick before 1970 is -1, and (1
  // + 9999999) / 10000000 makes it second -1, not 0.
  return static_cast<time_t>(ticks >= 0 ? ticks / 10000000LL : -((-ticks + 9999999) / 10000000LL));
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
  // timegm would turn February 30 into a day in March instead of failing, so bad fields must be
  // refused first. wDayOfWeek is not looked at.
  if (!st || !ft || !ValidSystemTime(*st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct tm t = {};
  t.tm_year = st->wYear - 1900;
  t.tm_mon = st->wMonth - 1;
  t.tm_mday = st->wDay;
  t.tm_hour = st->wHour;
  t.tm_min = st->wMinute;
  t.tm_sec = st->wSecond;
  time_t secs = timegm(&t);
  *ft = FromTicks(static_cast<LONGLONG>(secs) * 10000000LL + st->wMilliseconds * 10000LL +
                  kEpochDelta);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
  if (!ft || !st || (ft->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LONGLONG ticks = ToTicks(*ft) - kEpochDelta;
  LONGLONG secs = ticks / 10000000LL;
  LONGLONG rest = ticks % 10000000LL;
  // A remainder takes the sign of the dividend. One tick before 1970 gives second 0 and rest -1,
  // corrected here to second -1 and rest 9,999,999: the last millisecond of 1969.
  if (rest < 0) {
    rest += 10000000LL;
    --secs;
  }
  time_t t = static_cast<time_t>(secs);
  struct tm tmv;
  if (!gmtime_r(&t, &tmv)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FillSystemTime(tmv, static_cast<int>(rest / 10000), st);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local) {
  if (!ft || !local) return FALSE;
  LONGLONG ticks = ToTicks(*ft);
  *local = FromTicks(ticks + LocalOffsetAt(QelFileTimeToTime(*ft)) * 10000000LL);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft) {
  if (!ft || !local) return FALSE;
  LONGLONG ticks = ToTicks(*local);
  // The offset of the local moment: take it at the UTC guess, then correct once across a change.
  time_t guess = QelFileTimeToTime(*local);
  // Take a zone that goes from UTC-5 to UTC-4 at 07:00 UTC, and local 03:30 that day. Read as UTC
  // it still has offset -5 hours; that moves the guess to 08:30 UTC, where the offset is -4, and
  // the result is 07:30 UTC.
  long offset = LocalOffsetAt(guess - LocalOffsetAt(guess));
  *ft = FromTicks(ticks - offset * 10000000LL);
  return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  ULONGLONG x = static_cast<ULONGLONG>(ToTicks(*a)), y = static_cast<ULONGLONG>(ToTicks(*b));
  return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  struct timespec ts;
  // On Linux this clock stands still during a suspend, unlike the one in GetTickCount64, so
  // readings of the two do not mix.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  count->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = 1000000000LL;
  return TRUE;
}

CString CTimeSpan::Format(LPCTSTR format) const {
  CString out;
  if (!format) return out;
  char num[32];
  for (const char* p = format; *p; ++p) {
    // A lone percent sign at the end is copied as it is. Without the test on p[1], the step in the
    // switch would land on the terminator and the loop would run past it.
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    switch (*++p) {
      case 'D': snprintf(num, sizeof num, "%lld", static_cast<long long>(GetDays())); out += num; break;
      // The fields are remainders, not totals: 90061 seconds under "%D %H:%M:%S" give "1
      // 01:01:01". In a negative span each nonzero field carries its own minus sign.
      case 'H': snprintf(num, sizeof num, "%02d", GetHours()); out += num; break;
      case 'M': snprintf(num, sizeof num, "%02d", GetMinutes()); out += num; break;
      case 'S': snprintf(num, sizeof num, "%02d", GetSeconds()); out += num; break;
      case '%': out += '%'; break;
      default: out += '%'; out += *p; break;
    }
  }
  return out;
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
  m_time = mktime(&t);
}

CTime::CTime(const SYSTEMTIME& st, int dst)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, dst) {}

// The dst argument has no use here, as a FILETIME is already UTC. Parts of a second are rounded
// down.
CTime::CTime(const FILETIME& ft, int) : m_time(QelFileTimeToTime(ft)) {}

CTime CTime::GetCurrentTime() { return CTime(time(nullptr)); }

struct tm* CTime::GetLocalTm(struct tm* out) const {
  static thread_local struct tm own;
  // With a null out the result lives in a buffer of this thread, overwritten by its next such
  // call. GetGmtTm keeps a separate one, so the two results can be held together.
  struct tm* target = out ? out : &own;
  return localtime_r(&m_time, target);
}

struct tm* CTime::GetGmtTm(struct tm* out) const {
  static thread_local struct tm own;
  struct tm* target = out ? out : &own;
  return gmtime_r(&m_time, target);
}

// This and the getters below convert m_time anew on each call and give 0 when the conversion
// fails. For hour, minute and second, 0 is also an ordinary value.
int CTime::GetYear() const { struct tm t; return GetLocalTm(&t) ? t.tm_year + 1900 : 0; }
int CTime::GetMonth() const { struct tm t; return GetLocalTm(&t) ? t.tm_mon + 1 : 0; }
int CTime::GetDay() const { struct tm t; return GetLocalTm(&t) ? t.tm_mday : 0; }
int CTime::GetHour() const { struct tm t; return GetLocalTm(&t) ? t.tm_hour : 0; }
int CTime::GetMinute() const { struct tm t; return GetLocalTm(&t) ? t.tm_min : 0; }
int CTime::GetSecond() const { struct tm t; return GetLocalTm(&t) ? t.tm_sec : 0; }
int CTime::GetDayOfWeek() const { struct tm t; return GetLocalTm(&t) ? t.tm_wday + 1 : 0; }

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  struct tm t;
  if (!GetLocalTm(&t)) return FALSE;
  FillSystemTime(t, 0, &st);
  return TRUE;
}

CString CTime::Format(LPCTSTR format) const {
  struct tm t;
  if (!GetLocalTm(&t)) return CString();
  return StrFTime(format, t);
}

CString CTime::FormatGmt(LPCTSTR format) const {
  struct tm t;
  if (!GetGmtTm(&t)) return CString();
  return StrFTime(format, t);
}
