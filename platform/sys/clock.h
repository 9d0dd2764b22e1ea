// Clocks and times: tick counts, local and system time, file times, the performance counter, and
// the class library's CTime and CTimeSpan (seconds, local time zone).
#pragma once

#include <ctime>

#include "platform/sys/cstring.h"
#include "platform/win/winbase.h"
#include "platform/win/wintypes.h"

// Milliseconds since boot (suspend included), monotonic; the 32-bit one wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void GetLocalTime(SYSTEMTIME* st);
void GetSystemTime(SYSTEMTIME* st);
void GetSystemTimeAsFileTime(FILETIME* ft);
// FILETIME: 100-ns units since 1601-01-01. SystemTime and FileTime are UTC; the Local variants
// shift by the local zone at that moment.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
// Nanoseconds of the monotonic clock; the frequency is 1,000,000,000.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Conversions the layer uses between time_t and FILETIME.
FILETIME QelTimeToFileTime(time_t t, long nanoseconds = 0);
time_t QelFileTimeToTime(const FILETIME& ft);

class CTimeSpan {
 public:
  CTimeSpan() = default;
  CTimeSpan(time_t seconds) : m_span(seconds) {}
  CTimeSpan(LONG days, int hours, int minutes, int seconds)
      : m_span(((static_cast<time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  LONGLONG GetDays() const { return m_span / (24 * 3600); }
  LONGLONG GetTotalHours() const { return m_span / 3600; }
  int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const { return m_span / 60; }
  int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const { return m_span; }
  int GetSeconds() const { return static_cast<int>(m_span - GetTotalMinutes() * 60); }
  time_t GetTimeSpan() const { return m_span; }
  // %D days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
  CString Format(LPCTSTR format) const;

  CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_span + o.m_span); }
  CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_span - o.m_span); }
  CTimeSpan& operator+=(CTimeSpan o) { m_span += o.m_span; return *this; }
  CTimeSpan& operator-=(CTimeSpan o) { m_span -= o.m_span; return *this; }
  auto operator<=>(const CTimeSpan&) const = default;

 private:
  time_t m_span = 0;
};

class CTime {
 public:
  CTime() = default;
  CTime(time_t t) : m_time(t) {}
  // Local time; dst -1 lets the zone rules decide. Out-of-range fields are normalised.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  CTime(const SYSTEMTIME& st, int dst = -1);
  CTime(const FILETIME& ft, int dst = -1);

  static CTime GetCurrentTime();

  time_t GetTime() const { return m_time; }
  int GetYear() const;
  int GetMonth() const;        // 1-12
  int GetDay() const;          // 1-31
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;    // 1 = Sunday
  struct tm* GetLocalTm(struct tm* out) const;
  struct tm* GetGmtTm(struct tm* out) const;
  BOOL GetAsSystemTime(SYSTEMTIME& st) const;   // local
  // strftime codes on the local (Format) or UTC (FormatGmt) time; other bytes are copied.
  CString Format(LPCTSTR format) const;
  CString FormatGmt(LPCTSTR format) const;

  CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
  CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
  CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
  CTime& operator+=(CTimeSpan s) { m_time += s.GetTimeSpan(); return *this; }
  CTime& operator-=(CTimeSpan s) { m_time -= s.GetTimeSpan(); return *this; }
  auto operator<=>(const CTime&) const = default;

 private:
  time_t m_time = 0;
};
