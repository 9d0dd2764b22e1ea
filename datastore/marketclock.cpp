// The market clocks: server-corrected local time, extended-host offset time and the current
// minute of an extended market.
#include "datastore/marketclock.h"

#include "datastore/sync/dstables.h"
#include "platform/sys/clock.h"

long ServerDate = 0;
LONG g_lServerSeconds = 0;
LONG g_lLocalSecondsAtLogin = 0;
LONG g_lLocalDateAtLogin = 0;
LONG g_lDsTimeOffset = 0;
std::atomic<BOOL> g_bHostOnline[2];

namespace {

LocalTimeSource g_timeSource = nullptr;

constexpr LONG kDaySeconds = 86400;

LONG SecondsOfDay(const SYSTEMTIME& t) { return t.wHour * 3600 + t.wMinute * 60 + t.wSecond; }

// A difference of two times of day as the nearest offset, within half a day either way: a host
// whose answer came just before midnight by its clock and just after by ours is a few minutes
// behind, not a day ahead.
LONG NearestOffset(LONG seconds) {
  seconds %= kDaySeconds;
  if (seconds > kDaySeconds / 2) seconds -= kDaySeconds;
  if (seconds <= -kDaySeconds / 2) seconds += kDaySeconds;
  return seconds;
}

// Moves the local time by `offset` seconds; the date (and weekday) follow past midnight.
void ShiftTime(SYSTEMTIME& t, LONG offset) {
  LONG seconds = SecondsOfDay(t) + offset;
  LONG days = seconds / kDaySeconds - (seconds % kDaySeconds < 0 ? 1 : 0);
  seconds -= days * kDaySeconds;
  t.wHour = static_cast<WORD>(seconds / 3600);
  t.wMinute = static_cast<WORD>(seconds / 60 % 60);
  t.wSecond = static_cast<WORD>(seconds % 60);
  if (days == 0) return;
  FILETIME ft;
  if (!SystemTimeToFileTime(&t, &ft)) return;
  // FILETIME counts 100-ns units.
  LONGLONG ticks = static_cast<LONGLONG>((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) |
                                         ft.dwLowDateTime);
  ticks += static_cast<LONGLONG>(days) * kDaySeconds * 10000000LL;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(ticks) >> 32);
  FileTimeToSystemTime(&ft, &t);
}

// Days from one yyyymmdd to another; false when either is no date.
bool DaysBetween(LONG later, LONG earlier, LONG* days) {
  auto dayNumber = [](LONG ymd, LONGLONG* out) {
    SYSTEMTIME t = {};
    t.wYear = static_cast<WORD>(ymd / 10000);
    t.wMonth = static_cast<WORD>(ymd / 100 % 100);
    t.wDay = static_cast<WORD>(ymd % 100);
    FILETIME ft;
    if (ymd <= 0 || !SystemTimeToFileTime(&t, &ft)) return false;
    const ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    *out = static_cast<LONGLONG>(ticks / (kDaySeconds * 10000000ULL));
    return true;
  };
  LONGLONG a = 0, b = 0;
  if (!dayNumber(later, &a) || !dayNumber(earlier, &b)) return false;
  *days = static_cast<LONG>(a - b);
  return true;
}

LONG ServerOffset() {
  const LONG seconds = g_lServerSeconds - g_lLocalSecondsAtLogin;
  LONG days = 0;
  if (ServerDate > 0 && g_lLocalDateAtLogin > 0 &&
      DaysBetween(static_cast<LONG>(ServerDate), g_lLocalDateAtLogin, &days) && days >= -1 &&
      days <= 1)
    return days * kDaySeconds + seconds;
  return NearestOffset(seconds);
}

}  // namespace

void NoteServerClock(long date, LONG seconds) {
  SYSTEMTIME now;
  GetStoreLocalTime(&now);
  ServerDate = date;
  g_lServerSeconds = seconds;
  g_lLocalSecondsAtLogin = SecondsOfDay(now);
  g_lLocalDateAtLogin = now.wYear * 10000L + now.wMonth * 100L + now.wDay;
}

void SetLocalTimeSource(LocalTimeSource source) { g_timeSource = source; }

void GetStoreLocalTime(SYSTEMTIME* out) {
  if (g_timeSource)
    g_timeSource(out);
  else
    GetLocalTime(out);
}

void GetServerLocalTime(SYSTEMTIME* out) {
  GetStoreLocalTime(out);
  if (g_bHostOnline[0] && g_lServerSeconds != 0)
    ShiftTime(*out, ServerOffset());
}

void GetOffsetLocalTime(SYSTEMTIME* out) {
  GetStoreLocalTime(out);
  if (g_bHostOnline[0] && g_lDsTimeOffset != 0) ShiftTime(*out, NearestOffset(g_lDsTimeOffset));
}

LONG GetServerDate() {
  SYSTEMTIME t;
  GetServerLocalTime(&t);
  return t.wYear * 10000L + t.wMonth * 100L + t.wDay;
}

int GetExtMarketNowMinute(const StockTimeInfo* timeRec, int market) {
  SYSTEMTIME t;
  GetOffsetLocalTime(&t);
  return GetExtMarketMinuteOf(t.wHour * 60 + t.wMinute, timeRec, market);
}

int GetExtMarketMinuteOf(int minute, const StockTimeInfo* timeRec, int market) {
  const DsMarketInfo* info = GetExtMarketInfo(market);
  if (!info) return minute;
  if (info->nTimeOffset > 0) minute -= info->nTimeOffset;
  if (timeRec && timeRec->wDayEnd > 1440 && minute < timeRec->wDayStart) minute += 1440;
  return minute;
}
