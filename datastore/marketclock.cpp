// The market clocks: server-corrected local time, extended-host offset time and the current
// minute of an extended market.
#include "datastore/marketclock.h"

#include "datastore/sync/dstables.h"
#include "platform/sys/clock.h"

long ServerDate = 0;
LONG g_lServerSeconds = 0;
LONG g_lLocalSecondsAtLogin = 0;
LONG g_lDsTimeOffset = 0;
std::atomic<BOOL> g_bHostOnline[2];

namespace {

LocalTimeSource g_timeSource = nullptr;

LONG SecondsOfDay(const SYSTEMTIME& t) { return t.wHour * 3600 + t.wMinute * 60 + t.wSecond; }

void SetSecondsOfDay(SYSTEMTIME& t, LONG seconds) {
  seconds %= 86400;
  if (seconds < 0) seconds += 86400;
  t.wHour = static_cast<WORD>(seconds / 3600);
  t.wMinute = static_cast<WORD>(seconds / 60 % 60);
  t.wSecond = static_cast<WORD>(seconds % 60);
}

}  // namespace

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
    SetSecondsOfDay(*out, g_lServerSeconds + (SecondsOfDay(*out) - g_lLocalSecondsAtLogin));
}

void GetOffsetLocalTime(SYSTEMTIME* out) {
  GetStoreLocalTime(out);
  if (g_bHostOnline[0] && g_lDsTimeOffset != 0)
    SetSecondsOfDay(*out, SecondsOfDay(*out) + g_lDsTimeOffset);
}

LONG GetServerDate() {
  SYSTEMTIME t;
  GetServerLocalTime(&t);
  return t.wYear * 10000L + t.wMonth * 100L + t.wDay;
}

int GetExtMarketNowMinute(const StockTimeInfo* timeRec, int market) {
  SYSTEMTIME t;
  GetOffsetLocalTime(&t);
  int minute = t.wHour * 60 + t.wMinute;
  const DsMarketInfo* info = GetExtMarketInfo(market);
  if (!info) return minute;
  if (info->nTimeOffset > 0) minute -= info->nTimeOffset;
  if (timeRec && timeRec->wDayEnd > 1440 && minute < timeRec->wDayStart) minute += 1440;
  return minute;
}
