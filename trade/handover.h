// The trading hand-over: today's orders, the deals, the pending orders, the positions and the
// account of the trading host, each asked of its book functions and cut to its capacity.
#pragma once

#include <cstdint>

#include "extlibs/jelk/jelkrecords.h"
#include "platform/win/wintypes.h"

struct StockInfo;

constexpr int kMaxTodayOrders = 3000;
constexpr int kMaxTodayDeals = 3000;
constexpr int kMaxPendingOrders = 200;
constexpr int kMaxPositionList = 500;

#pragma pack(push, 1)
// One entry of QueryPositionList: 29 bytes.
struct PositionListEntry {
  int16_t market;     // +0
  char code[23];      // +2
  int32_t quantity;   // +25
};
#pragma pack(pop)
static_assert(sizeof(PositionListEntry) == 29);

// Each query: TRUE with *count records copied into out (room for the query's capacity), FALSE
// with *count 0 when no trading host is loaded, none is logged in or it refused. sec NULL asks
// for every security. The flag is passed by the callers as they have it; both forms ask afresh.
BOOL QueryTodayOrders(int flag, const StockInfo* sec, int* count, JelkOrderRecord* out);
// The deals of days first..last (yyyymmdd).
BOOL QueryTodayDeals(int flag, const StockInfo* sec, int firstDay, int lastDay, int* count,
                     JelkDealRecord* out);
// Today's orders of the security still waiting at the broker.
BOOL QueryPendingOrders(const StockInfo* sec, int* count, JelkOrderRecord* out);
BOOL QueryPositionList(int flag, int* count, PositionListEntry* out);
// The logged-in trading account as text (at most size - 1 bytes); its length, 0 when none.
int GetTradeAccountId(char* out, int size);
// The account text masked for display: every character but the last four becomes one '*'
// (a double-byte character counts as one). The text is changed in place.
void MaskAccountText(char* text);
// The chart-trading marks switches of the trade login: the marks of the user's orders and deals
// fetched for the charts, and the account shown with them.
extern BOOL g_bChartTradeMarks;
extern BOOL g_bChartTradeAccountText;
// Nonzero when the trading host is loaded and an account is logged in.
BOOL IsTradeLoggedIn();
// 1 for a Hong Kong security (type 2) outside market 71 while the edition shows extended trading,
// the user holds no Hong Kong real-time right and no trading account is logged in.
BOOL CanShowExtTrade(const StockInfo* sec);
