// The main frame's timer table and the window-free decisions of its ticks.
#include "frame/frametimers.h"

#include <cstdio>
#include <cstdlib>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "comm/autoupflag.h"
#include "datastore/marketclock.h"
#include "login/userrights.h"
#include "platform/sys/profile.h"

int g_bDownloadBusy = 0;

FrameTimerInputs CurrentFrameTimerInputs() {
  FrameTimerInputs in;
  in.oneSecondRight = g_UserRight.bOneSecondRefresh ? TRUE : FALSE;
  in.askZxgRealinfo = GetPrivateProfileInt("gn", "realinfo_isaskzxg", 0, g_ConnectCfg) != 0;
  char userIni[MAX_PATH * 2];
  std::snprintf(userIni, sizeof userIni, "%suser.ini", g_UserDir);
  in.upDownDetectSecond = static_cast<int>(GetPrivateProfileInt("Other", "UpDownDetectSecond", 300, userIni));
  if (in.upDownDetectSecond <= 0) in.upDownDetectSecond = 300;
  in.fastViewPeriod = static_cast<UINT>(GetViewRefreshPeriod(FALSE));
  return in;
}

std::vector<FrameTimerDef> GetMainFrameTimers(const FrameTimerInputs& in) {
  std::vector<FrameTimerDef> t = {
      {kTimerQuoteCycle, 5000},  {kTimerPushPoll, in.oneSecondRight ? 1000u : 3000u},
      {kTimerClockWatch, 3000},  {kTimerWakeRequests, 100}, {kTimerRights, 10000},
      {kTimerIdle, 1000},        {kTimerMyStocks, 10000},   {kTimerAlerts, 5000},
      {kTimerFundFlow, 8000},    {kTimerLevel2, 8000},      {kTimerMineCount, 5000},
  };
  if (in.askZxgRealinfo) t.push_back({kTimerZxgInfo, 30000});
  t.push_back({kTimerInfoPoll, 2000});
  t.push_back({kTimerAutoHideBar, 200});
  t.push_back({kTimerUsage, static_cast<UINT>(in.upDownDetectSecond) * 1000u});
  t.push_back({kTimerUpdateCheck, 60000});
  t.push_back({kTimerFastViews, in.fastViewPeriod});
  t.push_back({kTimerSlowViews, 7000});
  t.push_back({kTimerStrategies, 8000});
  return t;
}

QuoteCycleRequest DecideQuoteCycle(int c1, BOOL tradingTime, BOOL decision, BOOL forced) {
  if (decision && (forced || (c1 % 6 == 1 && tradingTime))) return kCycleDecisionData;
  if (!tradingTime) return kCycleServerDate;
  switch (c1 % 6) {
    case 2: return kCycleDefaultIndices;
    case 3: return kCycleServerDate;
    default: return kCycleTickers;
  }
}

ClockWatchResult ClockWatchStep(ClockWatchState* s, int m, long d, BOOL quoteConnected,
                                BOOL keepRunning) {
  ClockWatchResult result = kClockSteady;
  // Back by more than 10 minutes on the same day, or to an earlier day; the step from 23:59 to
  // 00:00 of the next day is time going on.
  const bool back = s->lastMinute >= 0 &&
                    (d < s->lastDate || (d == s->lastDate && m < s->lastMinute - 10));
  if (back && quoteConnected) {
    if (!keepRunning) return kClockWentBack;
    result = kClockBackNoted;
  }
  s->lastMinute = m;
  s->lastDate = d;
  if (s->frameLastMinute >= 0 && s->frameLastDate != 0 &&
      (s->frameLastMinute < 520 || s->frameLastDate < d) && m > 545)
    return kClockSlept;
  s->frameLastMinute = m;
  s->frameLastDate = d;
  return result;
}

int g_bAutoUpStarted = 0;

BOOL AutoUpdateDue(int level, BOOL started, int rnd, const SYSTEMTIME& t, const char* windows) {
  if (level <= 0 || started || rnd % 10 != 1) return FALSE;
  if (t.wDayOfWeek == 0 || t.wDayOfWeek == 6) return TRUE;
  const int minute = t.wHour * 60 + t.wMinute;
  for (const char* p = windows ? windows : ""; *p;) {
    char* end = nullptr;
    const long from = std::strtol(p, &end, 10);
    if (end == p || *end != '-') return FALSE;   // a window not of the form a-b ends the list
    p = end + 1;
    const long to = std::strtol(p, &end, 10);
    if (end == p) return FALSE;
    if (from <= minute && minute <= to) return TRUE;
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  return FALSE;
}

BOOL AutoUpdateTickDue(int rnd) {
  if (g_bAutoUpStarted || rnd % 10 != 1) return FALSE;
  NeedAutoUpRecord rec;
  if (!ReadNeedAutoUpFlag(&rec)) return FALSE;
  SYSTEMTIME now;
  GetServerLocalTime(&now);
  char windows[256] = {};
  GetPrivateProfileString("Other", "AutoUpTimes", "", windows, sizeof windows, g_ConnectCfg);
  return AutoUpdateDue(rec.level, g_bAutoUpStarted, rnd, now, windows);
}
