// The chart callbacks over the trading host: the order callback hands an order to the trade page
// (filled, placed once the user confirms it there, or set there as a pre-set order), the cancel dialog cancels one of today's
// orders after the user's confirmation, the chart-state callback reads the chart-trading switch
// and the chart-order callback numbers and keeps the chart's orders.
#include "trade/tradecallbacks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/appdirs.h"
#include "app/util/appmsgbox.h"
#include "datastore/classify/boardindex.h"
#include "datastore/classify/stockclass.h"
#include "extlibs/jelk/jelkrecords.h"
#include "platform/sys/profile.h"
#include "records/stockrecs.h"
#include "trade/handover.h"
#include "trade/modulehost.h"

namespace {

constexpr int kOrderSend = 1, kOrderPaste = 2, kOrderPreset = 5;
constexpr int kPageBuy = 6471, kPageSell = 6472;

void (*g_showPage)() = nullptr;
std::map<int, ChartOrderItem> g_kept;
int g_lastNumber = 0;

// (side 0 buy / 1 sell, -1, market, security record, code, price text, volume text, mode).
int OrderCallback(int side, int, int market, const void* sec, const char* code, const char* price,
                  const char* volume, int mode) {
  if ((mode != kOrderSend && mode != kOrderPaste && mode != kOrderPreset) || !g_ModuleEntry.pJelk_PageOrder ||
      !code || !*code)
    return 0;
  const auto* s = static_cast<const StockInfo*>(sec);
  JelkPageOrder o{};
  o.message = side == 1 ? kPageSell : kPageBuy;
  o.level = 0;   // the price handed over, not a book level
  o.flash = mode == kOrderSend ? 1 : 0;
  o.preset = mode == kOrderPreset ? 1 : 0;   // the page's form sets a pre-set order
  o.market = static_cast<int16_t>(market);
  std::snprintf(o.code, sizeof o.code, "%s", code);
  if (s) {
    std::snprintf(o.name, sizeof o.name, "%.*s", static_cast<int>(sizeof s->Name), s->Name);
    o.decimals = s->nDecimals;
  }
  const float last = price ? static_cast<float>(std::atof(price)) : 0.0f;
  const long quantity = volume ? std::strtol(volume, nullptr, 10) : 0;
  std::memcpy(&o.last, &last, sizeof last);
  o.quantity = quantity > 0 && quantity <= 0x7FFFFFFF ? static_cast<int32_t>(quantity) : 0;
  if (g_showPage) g_showPage();
  // A sent order is placed by the page only once the user confirms it there; a pre-set order is
  // kept once the user places the form.
  const TradeCallScope busy;
  return g_ModuleEntry.pJelk_PageOrder(&o);
}

// (market, record, code, price text, kind out, keyboard-order record): the order of the record
// again at the price, handed to the trade page as a flash order (placed once the user confirms
// it there); *kind the side ordered.
int PriceOrderCallback(int market, const void* sec, const char* code, const char* price, int* kind,
                       const void* keyboardOrder) {
  if (!keyboardOrder || !code || !*code || !price || !g_ModuleEntry.pJelk_PageOrder) return 0;
  KeyboardOrderRecord r;
  std::memcpy(&r, keyboardOrder, sizeof r);
  const int side = r.nSide, quantity = r.nQuantity;
  if ((side != 0 && side != 1) || quantity <= 0) return 0;
  char volume[16];
  std::snprintf(volume, sizeof volume, "%d", quantity);
  if (!OrderCallback(side, -1, market, sec, code, price, volume, kOrderSend)) return 0;
  if (kind) *kind = side;
  return 1;
}

// (view, today's order record, 1): asks, then cancels the order at the broker.
int CancelDialog(HWND view, const void* order, int) {
  if (!order || !g_ModuleEntry.pJelk_CancelOrder) return 0;
  JelkOrderRecord r;
  std::memcpy(&r, order, sizeof r);
  char orderNo[sizeof r.orderNo + 1] = {}, code[sizeof r.code + 1] = {};
  std::memcpy(orderNo, r.orderNo, sizeof r.orderNo);
  std::memcpy(code, r.code, sizeof r.code);
  const int status = r.status, sideValue = r.side, ordered = r.ordered;
  const float price = r.price;
  // The trading module's cancel takes stock orders by number; an option order (open 1, close 2)
  // numbers apart at the broker and must not take a stock order of the same number with it.
  if (!*orderNo || status != 0 || r.op != 0) {
    AppMessageBox(view, "该委托已不能撤销!", MB_OK | MB_ICONWARNING);
    return 0;
  }
  char ask[256];
  std::snprintf(ask, sizeof ask, "确认撤销委托?\r\n\r\n委托编号: %s\r\n%s %s\r\n价格: %.3f  数量: %d", orderNo,
                sideValue == 1 ? "卖出" : "买入", code, static_cast<double>(price), ordered);
  if (AppMessageBox(view, ask, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  if (g_ModuleEntry.pJelk_CancelOrder(orderNo) > 0) return 1;
  AppMessageBox(view, "撤单失败!", MB_OK | MB_ICONWARNING);
  return 0;
}

int ChartState() { return g_bChartTradeMarks ? 1 : 0; }

// Code 13: a chart order placed, moved or removed (status 0); a new one is numbered here.
int ChartOrder(int code, ChartOrderItem* item, int size, const void*) {
  if (code != kChartOrderPlaced || !item || size != static_cast<int>(sizeof(ChartOrderItem))) return 0;
  ChartOrderItem copy;
  std::memcpy(&copy, item, sizeof copy);
  if (copy.nNumber == 0) {
    if (copy.cStatus == 0) return 0;   // removing an order the module never had
    copy.nNumber = ++g_lastNumber;
    item->nNumber = copy.nNumber;
  }
  const int32_t number = copy.nNumber;
  if (copy.cStatus == 0) g_kept.erase(number);
  else g_kept[number] = copy;
  return 1;
}

}  // namespace

void InstallTradeCallbacks(void (*showPage)()) {
  g_showPage = showPage;
  g_TradeCallbacks.order = &OrderCallback;
  g_TradeCallbacks.priceOrder = &PriceOrderCallback;
  // user.ini [Trans] ReOrderAfterCancel: a cancel from a chart offers the order again (off).
  char ini[MAX_PATH + 16];
  std::snprintf(ini, sizeof ini, "%suser.ini", g_UserDir);
  g_TradeCallbacks.offersReorder = GetPrivateProfileInt("Trans", "ReOrderAfterCancel", 0, ini) != 0;
  g_TradeCallbacks.chartOrder = &ChartOrder;
  g_TradeCallbacks.chartState = &ChartState;
  g_TradeCallbacks.cancelDialog = &CancelDialog;
  SetQuickOrderGate(&TradingTakesQuickOrders);
  SetTradeLoginState(&IsTradeLoggedIn);
}

void UninstallTradeCallbacks() {
  g_TradeCallbacks = TradeCallbacks{};
  SetQuickOrderGate(nullptr);
  SetTradeLoginState(nullptr);
  g_showPage = nullptr;
  g_kept.clear();
  g_lastNumber = 0;
}

int KeptChartOrderCount() { return static_cast<int>(g_kept.size()); }

const ChartOrderItem* KeptChartOrder(int number) {
  const auto it = g_kept.find(number);
  return it == g_kept.end() ? nullptr : &it->second;
}
