// The market clocks: the local clock corrected by the quote host's and the extended host's time
// stamps of their login answers, and the current minute of an extended market.
#pragma once

#include <atomic>

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

// Clock state, written by the login and server-date answer decoders of the two hosts.
extern long ServerDate;           // yyyymmdd of the quote host: login and server-date answers
extern LONG g_lServerSeconds;     // the quote host's time of day in seconds at the answer
extern LONG g_lLocalSecondsAtLogin;  // the local time of day in seconds when it arrived
extern LONG g_lLocalDateAtLogin;     // the local date (yyyymmdd) when it arrived; 0: not known
extern LONG g_lDsTimeOffset;      // extended host's time of day minus the local one, seconds
// Connected and logged in, per host connection (0 quote host, 1 extended host): set by the
// logins, cleared when the connection closes or drops. Both clock corrections apply only while
// the quote host's flag is set.
extern std::atomic<BOOL> g_bHostOnline[2];

// Notes the quote host's date and time of day of an answer with the local date and time it
// arrived at.
void NoteServerClock(long date, LONG seconds);
// The local time moved by the quote host's offset, while connected and the server seconds are
// nonzero: its date and time at the answer less ours, where both dates are known and lie at most
// a day apart (a host in another time zone, or given another clock); else its seconds less ours
// as the nearest offset within half a day. The date rolls with the time past midnight.
void GetServerLocalTime(SYSTEMTIME* out);
// The local time moved by the extended host's offset (the same way), while connected and the
// offset is nonzero.
void GetOffsetLocalTime(SYSTEMTIME* out);
// yyyymmdd of GetServerLocalTime.
LONG GetServerDate();
// The current minute of an extended market: the extended clock's minute of the day, less the
// market's positive time offset (a market of the market table), plus 1440 when the time record's
// day runs past midnight and the minute lies before its start.
int GetExtMarketNowMinute(const StockTimeInfo* timeRec, int market);
// The same rules applied to a given minute of the day (a quote's own time).
int GetExtMarketMinuteOf(int minute, const StockTimeInfo* timeRec, int market);

// The source of the local time (GetLocalTime unless a test sets another; null restores it).
using LocalTimeSource = void (*)(SYSTEMTIME*);
void SetLocalTimeSource(LocalTimeSource source);
// The local time through that source.
void GetStoreLocalTime(SYSTEMTIME* out);
