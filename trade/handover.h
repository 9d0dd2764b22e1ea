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
// The pre-set orders (预埋单) of the security that the trading host keeps for the account.
BOOL QueryPendingOrders(const StockInfo* sec, int* count, JelkPresetOrder* out);
BOOL QueryPositionList(int flag, int* count, PositionListEntry* out);
// The logged-in trading account as text (at most size - 1 bytes); its length, 0 when none.
int GetTradeAccountId(char* out, int size);
// The account text masked for display: every character but the last four becomes one '*'
// (a double-byte character counts as one). The text is changed in place.
void MaskAccountText(char* text);
// The two trade-feature switches of the trade login: the order-mark switch (the marks of the
// user's orders and deals fetched for the charts and the quote panels) and the account shown with
// them. Off until a trade login sets them (SetTradeFeatureFlags).
extern BOOL g_bChartTradeMarks;
extern BOOL g_bChartTradeAccountText;
// The edition's part in the trade features: a switch that turns both off, and the values of the
// first and second feature taken when no product list is loaded. This edition turns neither off
// and has both on.
struct TradeFeatureEdition {
  BOOL bothOff;
  BOOL first;
  BOOL second;
};
extern TradeFeatureEdition g_TradeFeatureEdition;
// After a successful trade login: with a loaded product list both features need product 120 and
// a clear account flag of the trading host (QueryJyAccountFlag), the second also product 121;
// without one they take the edition's values.
void SetTradeFeatureFlags();

// The trading switches the trading host reports.
// The trading host is loaded and initialised: the edition trades through it.
BOOL IsTradeBuiltIn();
// The trading host takes lightning orders (its trade function, 7 and 17 for market 63).
BOOL TakesFlashOrders();
// The one-key cancel: the trading host cancels every waiting order of one security.
BOOL HasOneKeyCancel();
// Which trading module a lightning order (4835) of a security goes to: the futures plug-in when
// it trades the security, the trading host for markets 8 and 9 (plain) and 63 (flagged) when
// trading is built in, else none (the message that the security cannot be ordered so).
enum class LightningRoute { kNone, kFutures, kStock, kStockFlagged };
LightningRoute LightningOrderRoute(bool futuresTradable, bool tradingBuiltIn, int market);
// The flash-order item of a security's menus: 1 "闪电下单\t28" for the futures markets (28, 29,
// 30, 47) and markets 4-9, 24 and 26 when a module takes their lightning order, 2 "闪电下单" for
// market 63 of the trading host, else 0.
int FlashOrderItemOf(int market, bool futuresTradable);
// The trading part of the quick-order rule: the trading host is built in. Its only order window
// is its page, so neither alternative order-window mode is ever on, and the login window takes no
// outside account hand-over that could be pending.
BOOL TradingTakesQuickOrders();
// The trading-call flag (the busy state): nonzero while an order is with the trading host; the
// automatic paging of the report and fund views skips its step then.
BOOL IsTradeCallBusy();
// Marks an order with the trading host for its lifetime.
class TradeCallScope {
 public:
  TradeCallScope();
  ~TradeCallScope();
  TradeCallScope(const TradeCallScope&) = delete;
  TradeCallScope& operator=(const TradeCallScope&) = delete;
};
// Nonzero when the trading host is loaded and an account is logged in.
BOOL IsTradeLoggedIn();
// The main frame's trade-window state (0 none); with 2 the links outside modules open go to the
// pop-up browser as while trading is logged in.
extern int g_nTradeWndState;
// 1 for a Hong Kong security (type 2) outside market 71 while the edition shows extended trading,
// the user holds no Hong Kong real-time right and no trading account is logged in.
BOOL CanShowExtTrade(const StockInfo* sec);
