// The chart-order table (orders placed on charts, by security, in 4677-byte groups), the position
// table filled from the trading hand-over, and the callbacks a trading module sets for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/wintypes.h"

struct PositionListEntry;
struct JelkPositionRecord;

constexpr int kChartOrderSecurities = 100;
constexpr int kChartOrderItems = 50;

// Item status and kind bytes.
constexpr BYTE kChartOrderPending = 1;
constexpr BYTE kChartOrderReached = 3;
constexpr BYTE kChartOrderBuyOpen = 0;
constexpr BYTE kChartOrderSellOpen = 2;
constexpr BYTE kChartOrderClose = 4;

#pragma pack(push, 1)
// One order placed on a chart: 93 bytes.
struct ChartOrderItem {
  BYTE cStatus;          // +0  1 pending, 3 reached
  BYTE cKind;            // +1  0 buy-open, 2 sell-open, 4 close
  double dPrice;         // +2
  int32_t nQuantity;     // +10
  int32_t nNumber;       // +14 given by the trading module, 0 until then
  char szPrice[16];      // +18 the price as the chart wrote it
  BYTE reserved[59];     // +34
};
// The orders of one security: a 27-byte header and 50 items, 4677 bytes.
struct ChartOrderGroup {
  int16_t nMarket;       // +0
  char szCode[23];       // +2
  int16_t nCount;        // +25
  ChartOrderItem items[kChartOrderItems];   // +27
};
// One held position of a security.
struct PositionItem {
  BYTE cKind;            // 0 buy to open, 2 sell to open, 4 close
  double dPrice;
  int32_t nUnits;
};
// The positions of one security: 2 + 23 + 2 + 10 x 13 bytes.
constexpr int kPositionItems = 10;
struct PositionTableRecord {
  int16_t nMarket;
  char szCode[23];
  int16_t nCount;
  PositionItem items[kPositionItems];
};
// The keyboard-order record of an intraday chart (112 bytes): the order that the keyboard price
// entry places again at the price the user picks; side -1 while it is empty.
struct KeyboardOrderRecord {
  int16_t nSide;         // +0  0 buy, 1 sell, -1 empty
  int16_t nMarket;       // +2
  char szCode[10];       // +4
  char szAccount[32];    // +14 the account of the order
  char szOrderNo[21];    // +46 the order it replaces
  float fPrice;          // +67 the order's price
  int32_t nQuantity;     // +71 the quantity still open when it was cancelled
  BYTE reserved[37];     // +75
};
#pragma pack(pop)
static_assert(sizeof(KeyboardOrderRecord) == 112);
static_assert(offsetof(KeyboardOrderRecord, fPrice) == 67);
static_assert(sizeof(ChartOrderItem) == 93);
static_assert(sizeof(ChartOrderGroup) == 4677);
static_assert(offsetof(ChartOrderGroup, nCount) == 25);
static_assert(offsetof(ChartOrderGroup, items) == 27);
static_assert(sizeof(PositionItem) == 13);
static_assert(sizeof(PositionTableRecord) == 157);

// What a trading module sets; each null while it is absent (then the chart skips the feature).
struct TradeCallbacks {
  // (side, -1, market, security record, code, price text, volume text, mode 1 send/2 paste/5 setup)
  int (*order)(int side, int reserved, int market, const void* sec, const char* code,
               const char* price, const char* volume, int mode) = nullptr;
  // (market, record, code, price text, outputs, keyboard-order record) -> nonzero, *kind set.
  int (*priceOrder)(int market, const void* sec, const char* code, const char* price, int* kind,
                    const void* keyboardOrder) = nullptr;
  // (13, item, 93, ...): an order placed or moved on a chart; the module may number the item.
  int (*chartOrder)(int code, ChartOrderItem* item, int size, const void* sec) = nullptr;
  // Bit 0: chart orders are enabled.
  int (*chartState)() = nullptr;
  // (view, order, 1): the order-cancel dialog.
  int (*cancelDialog)(HWND view, const void* order, int flag) = nullptr;
  // The module offers to place a cancelled order again at another price.
  BOOL offersReorder = FALSE;
};
extern TradeCallbacks g_TradeCallbacks;
// Program-wide switch: the chart hides the marks of filled orders.
extern BOOL g_bHideFilledOrderMarks;
// Program-wide keyboard price entry, set by the trading side: the intraday charts' entered price
// follows the arrow keys and the mouse, and Enter or a click orders at it.
extern BOOL g_bKeyPriceEntry;

constexpr int kChartOrderPlaced = 13;   // the chart-order callback's code

class CChartOrderTable {
 public:
  // The group of the security, or null.
  ChartOrderGroup* Find(int market, const char* code);
  // The index of the security's group, -1 none; the group at an index, null out of range.
  int IndexOf(int market, const char* code);
  ChartOrderGroup* At(int index);
  // The group of the security, made when missing; null when 100 securities are held.
  ChartOrderGroup* Take(int market, const char* code);
  // Adds an order (numbered by the trading module when it takes it); its place, or -1 when the
  // table or the group is full or the quantity is not above 0. The price text (null: three
  // decimals) and the status are the item's when the trading module hears of it.
  int Place(int market, const char* code, BYTE kind, double price, int quantity,
            const char* priceText = nullptr, BYTE status = kChartOrderPending);
  // Moves an order to a new price and tells the trading module; FALSE when there is none.
  BOOL Move(int market, const char* code, int item, double price, const char* priceText = nullptr,
            BYTE status = kChartOrderPending);
  BOOL Remove(int market, const char* code, int item);
  int GroupCount() const { return static_cast<int>(m_groups.size()); }
  // The group the chart has selected (-1 none).
  int m_nSelected = -1;

 private:
  void Notify(ChartOrderGroup& g, int item);
  std::vector<ChartOrderGroup> m_groups;
};

class CPositionTable {
 public:
  // Rebuilt from the trading host's position entries (at most kPositionItems per security).
  void Fill(const JelkPositionRecord* entries, int count);
  const PositionTableRecord* Find(int market, const char* code) const;
  int Count() const { return static_cast<int>(m_records.size()); }

 private:
  std::vector<PositionTableRecord> m_records;
};

extern CChartOrderTable g_ChartOrderTable;
extern CPositionTable g_PositionTable;
