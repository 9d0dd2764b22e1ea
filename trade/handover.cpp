// The trading hand-over's queries over the trading host's book functions (806, 807, 811, 820).
#include "trade/handover.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/manifest.h"
#include "app/rightsrecord.h"
#include "datastore/sync/dstables.h"
#include "extlibs/jelk/jelklogin.h"
#include "platform/sys/cstring.h"
#include "records/stockrecs.h"
#include "trade/jysettings.h"
#include "trade/modulehost.h"

namespace {

JelkSecurityKey KeyOf(const StockInfo* sec, int firstDay = 0, int lastDay = 0) {
  JelkSecurityKey k{};
  if (sec != nullptr) {
    k.market = sec->nMarket;
    std::memcpy(k.code, sec->Code, sizeof sec->Code);
  }
  k.firstDay = firstDay;
  k.lastDay = lastDay;
  return k;
}

// Runs a book function into out (capacity records); the number of whole records written, or -1.
template <typename Record>
int Ask(int function, const JelkSecurityKey* key, Record* out, int capacity) {
  if (!IsTradeLoggedIn() || out == nullptr || capacity <= 0) return -1;
  int bytes = capacity * static_cast<int>(sizeof(Record));
  const int keyLen = key != nullptr ? static_cast<int>(sizeof *key) : 0;
  if (!g_ModuleEntry.pJelk_DoBrannokGN(function, key, keyLen, out, &bytes, 0))
    return -1;
  if (bytes < 0) return -1;
  const int n = bytes / static_cast<int>(sizeof(Record));
  return n < capacity ? n : capacity;
}

BOOL Done(int n, int* count) {
  if (count != nullptr) *count = n > 0 ? n : 0;
  return n >= 0 ? TRUE : FALSE;
}

}  // namespace

BOOL g_bChartTradeMarks = FALSE;
BOOL g_bChartTradeAccountText = FALSE;
TradeFeatureEdition g_TradeFeatureEdition = {FALSE, TRUE, TRUE};

namespace {
int g_tradeCalls = 0;
}  // namespace

void SetTradeFeatureFlags() {
  const TradeFeatureEdition& e = g_TradeFeatureEdition;
  BOOL first = FALSE, second = FALSE;
  if (!e.bothOff && g_ProductList.empty()) {
    first = e.first ? TRUE : FALSE;
    second = e.first && e.second ? TRUE : FALSE;
  } else if (!e.bothOff && QueryJyAccountFlag() == 0 && HasProduct(120)) {
    first = TRUE;
    second = HasProduct(121);
  }
  g_bChartTradeMarks = first;
  g_bChartTradeAccountText = second;
}

BOOL IsTradeBuiltIn() {
  return g_ModuleEntry.tcInitialised && g_ModuleEntry.pJelk_GetJyStatus != nullptr ? TRUE : FALSE;
}

BOOL TakesFlashOrders() { return IsTradeBuiltIn() && g_ModuleEntry.pJelk_TradeFunc != nullptr; }

BOOL HasOneKeyCancel() { return IsTradeBuiltIn() && g_ModuleEntry.pJelk_CancelAllOf != nullptr; }

LightningRoute LightningOrderRoute(bool futuresTradable, bool tradingBuiltIn, int market) {
  if (futuresTradable) return LightningRoute::kFutures;
  if (tradingBuiltIn && (market == 8 || market == 9)) return LightningRoute::kStock;
  if (tradingBuiltIn && market == 63) return LightningRoute::kStockFlagged;
  return LightningRoute::kNone;
}

int FlashOrderItemOf(int market, bool futuresTradable) {
  const LightningRoute route = LightningOrderRoute(futuresTradable, TakesFlashOrders() != FALSE, market);
  const bool flashMarket = market == 28 || market == 29 || market == 30 || market == 47 ||
                           (market >= 4 && market <= 9) || market == 24 || market == 26;
  if (route != LightningRoute::kNone && flashMarket) return 1;
  return route == LightningRoute::kStockFlagged ? 2 : 0;
}

BOOL TradingTakesQuickOrders() { return IsTradeBuiltIn(); }

BOOL IsTradeCallBusy() { return g_tradeCalls > 0 ? TRUE : FALSE; }

TradeCallScope::TradeCallScope() { ++g_tradeCalls; }

TradeCallScope::~TradeCallScope() { --g_tradeCalls; }

void MaskAccountText(char* text) {
  if (text == nullptr) return;
  std::vector<int> starts;   // where each character begins
  for (int i = 0; text[i] != 0;) {
    starts.push_back(i);
    const bool pair = QelIsLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != 0;
    i += pair ? 2 : 1;
  }
  const int masked = static_cast<int>(starts.size()) - 4;
  if (masked <= 0) return;
  const std::string keep(text + starts[static_cast<size_t>(masked)]);
  std::memset(text, '*', static_cast<size_t>(masked));
  std::memcpy(text + masked, keep.c_str(), keep.size() + 1);
}

int g_nTradeWndState = 0;

BOOL IsTradeLoggedIn() {
  const ModuleEntryPointers& e = g_ModuleEntry;
  return e.pJelk_GetJyStatus != nullptr && e.pJelk_DoBrannokGN != nullptr &&
         (e.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN) != 0;
}

BOOL CanShowExtTrade(const StockInfo* sec) {
  if (!sec || sec->nType != 2 || sec->nMarket == 71 || !g_bExtTradeDisplay) return FALSE;
  // The extended host's real-time flag of its login answer is the right too.
  if (g_UserRight.bHKRight || std::strchr(g_szRightLetters, 'H') || g_byDsHKGrant) return FALSE;
  return !IsTradeLoggedIn();
}

BOOL QueryTodayOrders(int flag, const StockInfo* sec, int* count, JelkOrderRecord* out) {
  (void)flag;
  const JelkSecurityKey key = KeyOf(sec);
  return Done(Ask(kJelkFnTodayOrders, &key, out, kMaxTodayOrders), count);
}

BOOL QueryTodayDeals(int flag, const StockInfo* sec, int firstDay, int lastDay, int* count,
                     JelkDealRecord* out) {
  (void)flag;
  const JelkSecurityKey key = KeyOf(sec, firstDay, lastDay);
  return Done(Ask(kJelkFnDeals, &key, out, kMaxTodayDeals), count);
}

BOOL QueryPendingOrders(const StockInfo* sec, int* count, JelkPresetOrder* out) {
  const JelkSecurityKey key = KeyOf(sec);
  return Done(Ask(kJelkFnPresetOrders, &key, out, kMaxPendingOrders), count);
}

BOOL QueryPositionList(int flag, int* count, PositionListEntry* out) {
  (void)flag;
  if (out == nullptr) return Done(-1, count);
  std::vector<JelkPositionRecord> all(kMaxPositionList);
  const int n = Ask(kJelkFnPositions, nullptr, all.data(), kMaxPositionList);
  if (n < 0) return Done(-1, count);
  for (int i = 0; i < n; ++i) {
    const JelkPositionRecord& p = all[static_cast<size_t>(i)];
    PositionListEntry e{};
    int32_t market = 0;
    std::memcpy(&market, &p.market, sizeof market);
    e.market = static_cast<int16_t>(market);
    std::memcpy(e.code, p.code, sizeof e.code - 1);
    std::memcpy(&e.quantity, &p.quantity, sizeof e.quantity);
    out[i] = e;
  }
  return Done(n, count);
}

int GetTradeAccountId(char* out, int size) {
  if (out == nullptr || size <= 0) return 0;
  out[0] = 0;
  if (!IsTradeLoggedIn() || g_ModuleEntry.pJelk_GetRightInfo == nullptr) return 0;
  char user[kJelkUserTextSize + 1] = {};
  g_ModuleEntry.pJelk_GetRightInfo(nullptr, nullptr, user);
  std::snprintf(out, static_cast<size_t>(size), "%s", user);
  return static_cast<int>(std::strlen(out));
}
