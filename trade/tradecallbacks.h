// The trading module's chart callbacks (g_TradeCallbacks) over the trading host and its trade
// page: installed once the host is initialised, removed when it is released.
#pragma once

#include "trade/chartorders.h"

// Sets every callback the trading host can serve and the quick-order gate of the security
// classes; showPage (may be null) brings the trade page of the assistant bar into view before an
// order is handed to it.
void InstallTradeCallbacks(void (*showPage)());
// Clears the callbacks and the gate and forgets the chart orders the module kept.
void UninstallTradeCallbacks();

// The chart orders the module keeps, by the numbers it gave them (a test reads them back).
int KeptChartOrderCount();
const ChartOrderItem* KeptChartOrder(int number);
