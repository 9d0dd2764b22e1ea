// The timed refreshes: the gates, the last run of each kind on the server-corrected clock, the
// lists, and their delivery to the main frame or the refresh queue.
#include "comm/sync/timedrefresh.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "comm/refreshqueue.h"
#include "comm/sync/refreshrun.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

RefreshList g_RefreshList;
RefreshBusyState g_RefreshBusy;
int g_bRefreshDlgRunning = 0;

namespace {

constexpr int kMaxAllRefresh = 100000;
constexpr LONG kSecondsOfDay = 86400;
constexpr int kOptionUnderlyingGroup = 37;

// The last run of one kind: its date and seconds of the day; date 0 for "not run".
struct LastRun {
  LONG date = 0;
  LONG seconds = 0;
};
enum Kind { kAll, kShares, kExtOptions, kSectorIndex, kHk, kStat, kKindCount };
LastRun g_last[kKindCount];

// Now on the server-corrected clock.
struct Now {
  LONG date;
  LONG seconds;
  LONG day;   // days since the civil epoch, to count across midnight
};

LONG DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<LONG>(doe) - 719468;
}

LONG DayOf(LONG date) {
  return DaysFromCivil(static_cast<int>(date / 10000), static_cast<unsigned>(date / 100 % 100),
                       static_cast<unsigned>(date % 100));
}

Now GetNow() {
  SYSTEMTIME t = {};
  GetServerLocalTime(&t);
  Now n;
  n.date = t.wYear * 10000L + t.wMonth * 100L + t.wDay;
  n.seconds = t.wHour * 3600L + t.wMinute * 60L + t.wSecond;
  n.day = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
  return n;
}

HWND MainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : nullptr;
}

// The busy conditions: all of them, or the subset of the queue variants.
bool Busy(bool subset) {
  if (!g_bHostOnline[kQuoteHost]) return true;
  if (g_RefreshBusy.bSelectionRunning || g_RefreshBusy.bDataDownload) return true;
  if (subset) return false;
  return g_bRefreshDlgRunning || g_RefreshBusy.bDayFileDownload ||
         g_RefreshBusy.bHqConnectDlgOpen || g_pDsConnectDlg != nullptr;
}

// The main window shows normally: there, visible and not minimised.
bool ShownNormally() {
  HWND h = MainWindow();
  return h && IsWindowVisible(h) && !IsIconic(h);
}

// The closed-day rule of a kind: refused when the market is closed today and the kind ran today,
// or when it ran today after the close.
bool ClosedDayRefuses(const LastRun& last, const Now& now) {
  if (last.date != now.date) return false;
  if (g_bClosedDay) return true;
  const LONG close = static_cast<LONG>(g_ShSessions.sTime[1][1]) * 60;
  return last.seconds > close && last.seconds < kSecondsOfDay;
}

// The interval has passed since the last run (always after none, and for an interval of 0).
bool IntervalPassed(const LastRun& last, const Now& now, int interval) {
  if (last.date == 0 || interval <= 0) return true;
  const long long elapsed = (static_cast<long long>(now.day) - DayOf(last.date)) * kSecondsOfDay +
                            now.seconds - last.seconds;
  return elapsed > interval;
}

void Store(LastRun& last, const Now& now) {
  last.date = now.date;
  last.seconds = now.seconds;
}

// The first min(count, 19900) home-market securities.
std::vector<int> HomeMarketList() {
  std::vector<int> list;
  if (!g_pHqDataMgr) return list;
  const int n = std::min(g_pHqDataMgr->GetStockCount(10), kMaxDomesticRefresh);
  list.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) list[static_cast<size_t>(i)] = i;
  return list;
}

// Home-market securities that pass the test, in index order, at most 19900.
template <class Pred>
std::vector<int> HomeMarketWhere(Pred pred) {
  std::vector<int> list;
  if (!g_pHqDataMgr) return list;
  const int n = g_pHqDataMgr->GetStockCount(10);
  for (int i = 0; i < n && static_cast<int>(list.size()) < kMaxDomesticRefresh; ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    if (s && pred(s)) list.push_back(i);
  }
  return list;
}

// Extended securities that pass the test, appended in index order up to 100000 in all.
template <class Pred>
void AppendExtWhere(std::vector<int>& list, Pred pred) {
  if (!g_pHqDataMgr) return;
  const int n = g_pHqDataMgr->GetExtCount();
  for (int i = 0; i < n && static_cast<int>(list.size()) < kMaxAllRefresh; ++i) {
    const StockInfo* s = g_pHqDataMgr->GetExtStockInternal(kExtIndexBase + i);
    if (s && pred(s)) list.push_back(kExtIndexBase + i);
  }
}

// The list as the refresh list while the message goes synchronously to the main window.
void SendWithList(const std::vector<int>& list, UINT msg, WPARAM wParam) {
  HWND h = MainWindow();
  if (!h) return;
  g_RefreshList.pIndices = list.data();
  g_RefreshList.nCount = static_cast<int>(list.size());
  SendMessage(h, msg, wParam, 0);
  g_RefreshList = RefreshList{};
}

void SendQuoteCommand(const std::vector<int>& list) {
  SendWithList(list, WM_COMMAND, kCmdRefreshQuotes);
}

// The common steps of the kinds that go to the main window: the gates, the closed-day rule of
// the kinds given, the interval; the time kept. False when not due.
bool Due(Kind kind, int interval, bool closedDayRule, const LastRun* alsoClosedDay = nullptr) {
  if (Busy(false) || !ShownNormally()) return false;
  const Now now = GetNow();
  LastRun& last = g_last[kind];
  if (closedDayRule && ClosedDayRefuses(last, now)) return false;
  if (alsoClosedDay && ClosedDayRefuses(*alsoClosedDay, now)) return false;
  if (!IntervalPassed(last, now, interval)) return false;
  Store(last, now);
  return true;
}

}  // namespace

void ResetTimedRefreshes() {
  for (LastRun& l : g_last) l = LastRun{};
}

int RefreshAllQuotesIfDue(int interval, BOOL withExt) {
  if (!Due(kAll, interval, !withExt)) return 0;
  std::vector<int> list;
  if (withExt && g_bHostOnline[kExtHost] && g_pHqDataMgr) {
    const int home = std::min(g_pHqDataMgr->GetStockCount(10), kMaxAllRefresh);
    for (int i = 0; i < home; ++i) list.push_back(i);
    AppendExtWhere(list, [](const StockInfo*) { return true; });
  } else {
    list = HomeMarketList();
  }
  SendQuoteCommand(list);
  return 1;
}

int RefreshStockQuotesIfDue(int interval) {
  if (!Due(kShares, interval, true, &g_last[kAll])) return 0;
  std::vector<int> list = HomeMarketWhere([](const StockInfo* s) {
    const short c = GetStockClass(s);
    return c == kClassSzAShare || c == kClassSzBShare || c == kClassSzSmeBoard ||
           c == kClassSzGrowthBoard || c == kClassShAShare || c == kClassShBShare;
  });
  SendQuoteCommand(list);
  return 1;
}

int RefreshExtQuotesIfDue(int interval) {
  if (!Due(kExtOptions, interval, false)) return 0;
  std::vector<int> list;
  AppendExtWhere(list, [](const StockInfo* s) { return s->nType == 12; });
  std::vector<int> group(kMaxAllRefresh);
  int n = GetExtGroupStocks(kOptionUnderlyingGroup, group.data(), kMaxAllRefresh, 0);
  for (int i = 0; i < n && static_cast<int>(list.size()) < kMaxAllRefresh; ++i)
    list.push_back(group[static_cast<size_t>(i)]);
  if (!list.empty()) SendQuoteCommand(list);
  return 1;
}

int RefreshSectorIndexQuotesIfDue(int interval) {
  if (!Due(kSectorIndex, interval, false)) return 0;
  std::vector<int> list =
      HomeMarketWhere([](const StockInfo* s) { return std::strncmp(s->Code, "880", 3) == 0; });
  if (!list.empty()) SendQuoteCommand(list);
  return 1;
}

int RefreshHkQuotesIfDue(int interval) {
  if (!Due(kHk, interval, false)) return 0;
  std::vector<int> list;
  AppendExtWhere(list, [](const StockInfo* s) { return s->nType == 2 || s->nMarket == 27; });
  if (!list.empty()) SendQuoteCommand(list);
  return 1;
}

int QueueAllQuotesIfDue(int interval, HWND hWnd, UINT uMsg, WORD wRequester) {
  if (Busy(true) || !g_pRefreshQueue) return 0;
  const Now now = GetNow();
  LastRun& last = g_last[kAll];
  if (ClosedDayRefuses(last, now) || !IntervalPassed(last, now, interval)) return 0;
  std::vector<int> list = HomeMarketList();
  BOOL queued = g_pRefreshQueue->AddRequest(hWnd, uMsg, wRequester, 0, 0, list.data(),
                                            static_cast<int>(list.size()), 0, nullptr);
  if (queued) Store(last, now);
  return queued ? 1 : 0;
}

int RefreshStatDataIfDue(int interval) {
  if (!Due(kStat, interval, true)) return 0;
  std::vector<int> list = HomeMarketList();
  SendWithList(list, kMsgRefreshStat, kRefreshL2Stat);
  SendWithList(list, kMsgRefreshStat, kRefreshL2Flow);
  return 1;
}

int QueueStatDataIfDue(int interval, HWND hWnd, UINT uMsg3, WORD wRequester3, UINT uMsg4,
                       WORD wRequester4) {
  if (Busy(true) || !g_pRefreshQueue) return 0;
  const Now now = GetNow();
  LastRun& last = g_last[kStat];
  if (ClosedDayRefuses(last, now) || !IntervalPassed(last, now, interval)) return 0;
  std::vector<int> list = HomeMarketList();
  const int n = static_cast<int>(list.size());
  BOOL first = g_pRefreshQueue->AddRequest(hWnd, uMsg3, wRequester3, kRefreshKindL2Stat, 0,
                                           list.data(), n, 0, nullptr);
  BOOL second = g_pRefreshQueue->AddRequest(hWnd, uMsg4, wRequester4, kRefreshKindL2Flow, 0,
                                            list.data(), n, 0, nullptr);
  if (!first || !second) return 0;
  Store(last, now);
  return 1;
}

int RequestStatNow() {
  if (Busy(false)) return 0;
  std::vector<int> list = HomeMarketList();
  SendWithList(list, kMsgRefreshStat, kRefreshStatBlock);
  return 1;
}
