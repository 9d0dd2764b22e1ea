// The main frame's timers as data (ids and periods as the frame's creation sets them) and the
// decisions of their ticks that need no window: tick counters, timer 1's request of the tick, the
// clock watch of timer 3 and the fast view-refresh period.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

// Timer ids of the main frame.
enum FrameTimerId : UINT_PTR {
  kTimerQuoteCycle = 1, kTimerPushPoll = 2, kTimerClockWatch = 3, kTimerWakeRequests = 4,
  kTimerRights = 5, kTimerIdle = 6, kTimerMyStocks = 7, kTimerAlerts = 8, kTimerFundFlow = 9,
  kTimerLevel2 = 10, kTimerLayoutPlay = 12, kTimerMineCount = 13, kTimerZxgInfo = 14,
  kTimerInfoPoll = 15, kTimerAutoReconnect = 26, kTimerAutoHideBar = 27, kTimerUsage = 28,
  kTimerUpdateCheck = 29, kTimerStrategies = 30, kTimerKeyWizard = 100,
  kTimerFastViews = 13107, kTimerSlowViews = 13108,
};

struct FrameTimerDef {
  UINT_PTR id;
  UINT period;   // milliseconds
};

// What the periods depend on.
struct FrameTimerInputs {
  BOOL oneSecondRight = FALSE;    // the account's one-second refresh right
  BOOL askZxgRealinfo = FALSE;    // [gn] realinfo_isaskzxg
  int upDownDetectSecond = 300;   // [Other] UpDownDetectSecond
  UINT fastViewPeriod = 1200;     // GetViewRefreshPeriod (the predicates' rule)
};
// Every timer the creation sets (timer 30 of its later step included), in the order set.
std::vector<FrameTimerDef> GetMainFrameTimers(const FrameTimerInputs& in);
// The inputs from the settings and rights in effect.
FrameTimerInputs CurrentFrameTimerInputs();

// Tick counters count (value + 1) mod 30000.
inline int NextTick(int* counter) {
  *counter = (*counter + 1) % 30000;
  return *counter;
}

// Timer 1: what the tick with counter c1 asks for.
enum QuoteCycleRequest {
  kCycleNothing, kCycleDecisionData, kCycleTickers, kCycleDefaultIndices, kCycleServerDate,
};
// decision: right 107 holds and the quote grid asked for decision data; forced: a decision-data
// refresh is forced.
QuoteCycleRequest DecideQuoteCycle(int c1, BOOL tradingTime, BOOL decision, BOOL forced);

// Timer 3's clock watch: the process-wide last minute and the frame's last minute and date.
struct ClockWatchState {
  int lastMinute = -1;        // process-wide (16 bits)
  long lastDate = 0;          // the date of that minute: midnight is not a step back
  int frameLastMinute = -1;
  long frameLastDate = 0;
};
enum ClockWatchResult {
  kClockSteady,
  kClockWentBack,     // more than 10 minutes back: the client is reset
  kClockBackNoted,    // went back, but a formula tool or the extended host keeps it running
  kClockSlept,        // slept across the morning open: the client is reset
};
// m minutes of the day, d yyyymmdd. keepRunning: no trade login is current and a formula tool
// runs or the extended host is connected (then a clock set back only notes the time).
ClockWatchResult ClockWatchStep(ClockWatchState* s, int m, long d, BOOL quoteConnected,
                                BOOL keepRunning);

// Timer 29's automatic update: due when the update record asks for one (level above 0), the
// updater has not been started in this run, rnd % 10 is 1 and t falls on a weekend or inside one
// of the update windows: "a-b,c-d,..." in minutes of the day, both ends included (Connect.cfg
// [Other] AutoUpTimes; none by default).
BOOL AutoUpdateDue(int level, BOOL started, int rnd, const SYSTEMTIME& t, const char* windows);
// The same with the update flag file, the server-corrected clock and the settings in effect.
BOOL AutoUpdateTickDue(int rnd);
// Set once the updater has been started (command 33296).
extern int g_bAutoUpStarted;

// Set by the data downloads while they run: the timers leave the hosts alone then.
extern int g_bDownloadBusy;
