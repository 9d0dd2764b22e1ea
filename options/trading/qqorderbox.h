// The multi-leg order box's state without its window: the held strategy and its market mode,
// open or close, the covered option, each leg's side, quantity, price type and price; the orders
// a placing builds with their confirmation, and their hand-over to the trading host (one order a
// leg, function 401) or to the futures plug-in (one block, function 11).
#pragma once

#include <string>
#include <vector>

#include "extlibs/jelk/jelkrecords.h"
#include "options/contracts/ctpcalls.h"
#include "options/strategy/qqclrecord.h"

// One leg's order: the trading host's option order record, one definition for both.
using QQOrderEntry = JelkOptionOrder;
static_assert(sizeof(QQOrderEntry) == 104);

#pragma pack(push, 1)
// The whole strategy for the futures plug-in.
struct QQOrderBlock {
  char name[50];                       // 0   at most 49 characters and a NUL
  int32_t count;                       // 50
  QQOrderEntry entries[kMaxClLegs];    // 54
  char rest[kCtpOrderBlockSize - 54 - kMaxClLegs * 104];
};
#pragma pack(pop)
static_assert(sizeof(QQOrderBlock) == kCtpOrderBlockSize);
static_assert(offsetof(QQOrderBlock, entries) == 54);

// The price types of the three market modes: the list text (confirm 0) or the confirmation's
// (confirm 1); null past the mode's last index.
int QQPriceTypeCount(int marketMode);
const char* QQPriceTypeText(int marketMode, int index, bool confirm);
// The typed price is used: mode 0 indices 0 and 1, mode 1 0 and 3, mode 2 0.
bool IsQQLimitType(int marketMode, int index);

// The saved price-type choice of each leg position for the whole run (0, 1, 1, 1 at start).
extern short g_QQOrderPriceType[kMaxClLegs];

// The short name of an option contract: its name from "购" or "沽" on, without "-"; the whole
// name when it has neither.
std::string QQOptionShortName(const char* name);

// A message of the box: its text (GB) and icon (MB_ICONWARNING, MB_ICONINFORMATION).
struct QQBoxMessage {
  std::string text;
  UINT icon = 0;
};

// One order of a placing.
struct QQPlannedOrder {
  int leg = 0;
  bool underlying = false;   // the underlying itself: never sent
  QQOrderEntry entry{};
  std::string code;          // the shown code and name, for the messages
};

struct QQOrderPlan {
  enum Result { kNoLegs, kBadPrice, kReady } result = kNoLegs;
  std::vector<QQPlannedOrder> orders;
  std::vector<int> zeroLegs;   // legs of the strategy left out with a quantity of 0
  std::string confirmation;    // the question asked before anything is sent
};

// The trading host's function entry (Jelk_DoBrannokGN).
using JelkDoBrannokGNFn = int (*)(int function, const void* in, int inLen, void* out, int* outLen, int flag);

class CQQOrderBox {
 public:
  CQQOrderBox();

  // Loads a strategy; TRUE when the market mode changed (the price-type lists are then filled
  // again).
  BOOL LoadStrategy(const QQClRecord& record);
  // Open (0) or close (1): each leg's side follows its direction and the mode.
  void SetOpenClose(int mode);
  // The current price of each leg into its price (ask for a buy, bid for a sell, then the last
  // price, then the previous close).
  void RefreshPrices();
  // Every leg has a quote in the store (a price from the book, the last or the previous close).
  bool LegsQuoted() const;
  // A price type chosen for a leg: saved for the leg position of the program.
  void ChoosePriceType(int leg, int index);
  // A quantity typed: below 1 becomes 1; leg 1's scales the others by their volumes.
  void EditQuantity(int leg, int quantity);
  // The step arrows: up (0) or down (1) of a quantity or a price box.
  void SpinQuantity(int leg, int direction);
  void SpinPrice(int leg, int direction);
  // Toggles the covered option when it is offered.
  void ToggleCovered();

  // The orders of a placing with their confirmation text.
  QQOrderPlan Plan() const;
  // The stock trading host's road: each order in turn through function 401 until one is refused;
  // the messages to show, in order. The host's own answer texts are shown.
  static std::vector<QQBoxMessage> SendStockOrders(JelkDoBrannokGNFn fn,
                                                   const QQOrderPlan& plan);
  // The futures plug-in's road: the block of the orders that are not the underlying, through
  // function 11, and the messages (its answer included).
  std::vector<QQBoxMessage> SendFuturesBlock(CtpBrannokGNFn fn, const QQOrderPlan& plan) const;
  QQOrderBlock BuildBlock(const QQOrderPlan& plan) const;

  // ---- State.
  int LegCount() const;
  bool LegSells(int leg) const { return sell[leg]; }
  int PriceTypeOf(int leg) const;
  bool PriceShown(int leg) const { return leg < LegCount() && IsQQLimitType(marketMode, PriceTypeOf(leg)); }
  float LegPriceStep(int leg) const;

  QQClRecord held{};
  BOOL loaded = FALSE;
  int marketMode = 0;
  int openClose = 0;
  bool coveredOffered = false, coveredTicked = false;
  int decimals = 2;
  int quantity[kMaxClLegs] = {1, 1, 1, 1};
  std::string price[kMaxClLegs] = {"0", "0", "0", "0"};

 private:
  bool sell[kMaxClLegs] = {};
};
