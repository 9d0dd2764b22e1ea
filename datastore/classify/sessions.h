// Trading sessions and market time: the session tables of both home markets, minute, second and
// bar indices, the current-minute queries, small date and time formatters and the time points.
#pragma once

#include "platform/win/wintypes.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

#pragma pack(push, 1)
// Four [open, close] pairs of clock minutes; a pair whose open equals its close ends the table.
struct SessionTable {
  short sTime[4][2];
};
static_assert(sizeof(SessionTable) == 16, "SessionTable is 16 bytes");
#pragma pack(pop)

// The two home-market tables (09:30-11:30, 13:00-15:00 until the post-login information answer
// of the quote host overwrites them, Shenzhen then Shanghai).
extern SessionTable g_SzSessions;
extern SessionTable g_ShSessions;
// 1 when today is not a trading day: set by the login answer, recomputed by RecomputeClosedDay.
extern int g_bClosedDay;
// On when the login answer says so: the current minute comes from the snapshot's time field.
extern int g_bSnapshotTime;

// Both tables back to the default.
void ResetMarketSessions();
// 1 when the current date differs from the trading date (the code-table date).
void RecomputeClosedDay();

// ---- Tables and indices -------------------------------------------------------------------------
void GetMarketSessions(BOOL shanghai, SessionTable* out);
// Zeroed; markets 0 and 1 their table; others the market's time record (ExtTimeToSessions).
void GetSessionTable(SessionTable* out, const StockInfo* info);
int GetTotalTradeMinutes(const SessionTable& t);
int GetSessionCount(const SessionTable& t);
// 1-based minute index of a clock minute; a break keeps the last index before it.
int MinuteToIndex(int minute, const SessionTable& t);
int SecondToIndex(int minute, int second, const SessionTable& t);
// Session 0..3 holding the minute (a break counts to the session before it), 4 when none.
int GetSessionOfMinute(int minute, const SessionTable& t);
int GetCurSessionNo(const SessionTable& t);
// The snapshot's hhmmss (the 32-bit field after the last price) is used in snapshot-time mode.
int GetCurMinuteIndex(const SessionTable& t, const CurrQuote* snapshot);
int GetCurSecondIndex(const SessionTable& t, const CurrQuote* snapshot);
// The current minute index in the security's market; for extended markets the snapshot's trading
// date (offset 97 of the extended record) before today makes it the whole day.
int GetStockCurMinute(const StockInfo* info, const ExtQuoteInfo* snapshot, BOOL wholeDay);
// The extended market's minute (second) index: the whole day with the flag, else the quote's
// refresh time when it has a positive one, or the extended clock, through the market's offset and
// the record's sessions; 0 without a record.
// The refresh time of an extended quote record (32-bit seconds of the day at +101; 0 none).
LONG GetExtQuoteSeconds(const ExtQuoteInfo* quote);
void SetExtQuoteSeconds(ExtQuoteInfo* quote, LONG seconds);
int GetExtCurMinuteIndex(const StockTimeInfo* timeRec, int market, BOOL wholeDay,
                         const ExtQuoteInfo* quote = nullptr);
int GetExtCurSecondIndex(const StockTimeInfo* timeRec, int market, BOOL wholeDay,
                         const ExtQuoteInfo* quote = nullptr);
// Clock minute (second of day) at the end of bar i of n minutes (seconds): a bar ending at a
// session close ends there, later ones continue at the next open, the last session's close caps.
int BarIndexToMinute(int bar, int minutesPerBar, const SessionTable& t);
int BarIndexToSecond(int bar, int secondsPerBar, const SessionTable& t);
// `multiple` is the period's multiple for second, N-minute and user minute periods.
int GetBarsPerDay(int period, const SessionTable& t, int multiple = 0);
int GetCurBarCountInDay(int period, const SessionTable& t, BOOL useExtTime,
                        const StockTimeInfo* extTime, int extMarket, const CurrQuote* snapshot,
                        int multiple = 0);
int MinuteToBarIndex(int minute, int period, const SessionTable& t, int multiple = 0);

// ---- Clock and dates ----------------------------------------------------------------------------
int GetNowMinute(BOOL otherOffset);
LONG GetTodayDate();
LONG GetNowHHMMSS();
LONG GetNowSeconds();
BOOL IsPreOpenTime();
BOOL IsOpeningPeriod();
BOOL IsNearSessionEdge(int minutes);
LONG GetDaysSinceListing(const StockInfo* info);
BOOL IsLongPeriod(int period);
// yyyymmdd of a bar: day periods directly, second periods from seconds since 2004-01-01, minute
// periods from the packed date.
LONG GetBarTimeKey(const BarRecord& bar, int period);
// The date of a long time value (seconds counted from 2004-01-01).
LONG LongTimeToDateKey(LONG seconds);

// ---- Formatters (each its own static buffer, overwritten by its next call) ----------------------
const char* MinuteToHHMM(int minutes);
const char* SecondsToHHMMSS(LONG seconds);
const char* FormatPackedTime(LONG hhmmss);
const char* FormatDuration(LONG seconds);
const char* FormatDateMD(LONG date, BOOL withWeekday);
const char* FormatDateSep(LONG date, char separator);
const char* FormatSecondsSep(LONG seconds, char separator);
const char* FormatDateWeek(LONG date);
const char* FormatDayTime(LONG longTime, BOOL chineseDay);

// ---- Analysis time points -----------------------------------------------------------------------
constexpr int kMaxTimePoints = 100;
// op 0 toggles, 1 adds (or finds), 2 removes, 3 clears; see the store's notes on the results.
int AnalysisTimePoints(HWND owner, int op, LONG date, short time);
int GetTimePointCount();
// The point at a position; FALSE outside the table.
BOOL GetTimePoint(int pos, LONG* date, short* time);
