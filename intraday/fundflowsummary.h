// The fund-flow summary above the rows of the compact tick panels: today's net and block inflow,
// with the net-buy rate (text rows) or the N-day figures and their bars.
#pragma once

#include "platform/win/wintypes.h"

#include "records/stockrecs.h"

class CDC;

// The summary rows draw bars (a rights-derived switch; off until a login sets it).
extern int g_bFundFlowBars;

struct FundFlowFigures {
  double net = 0, block = 0;           // today's net inflow and block inflow
  double rate = 0;                     // net-buy rate in percent of the circulating value
  int days = 0;                        // N of the N-day rows, 0 without them
  double netDays = 0, blockDays = 0;   // the N-day net and block inflow (today included)
  double amount = 0;                   // today's traded amount, the base of today's percentages
  double amountDays = 0;               // the period's amount plus today's
  unsigned inCount = 0, outCount = 0;  // an index's inflow and outflow counts
};

// The figures of a security from its flow record, its statistics record (may be null) and its
// snapshot; days 0 leaves the N-day figures out, 3 and 5 take those periods, any other the third.
FundFlowFigures ComputeFundFlowFigures(const StockInfo* s, const L2FlowStat& flow,
                                       const StockStatInfo* stat, const CurrQuote& quote, int days);

struct FundFlowLook {
  bool text = false;    // text rows with the net-buy rate (else the bar summary)
  bool index = false;   // a home-market index: the text rows add the inflow and outflow counts
  bool bars = false;    // the bar summary draws bars
};

// Paints the summary in a panel W wide. Returns the y of the first tick row below it, or 0 when
// nothing was drawn (every figure within 0.0001 of zero); `area` becomes the bar summary's tip
// area, and stays as it is otherwise.
int DrawFundFlowSummary(CDC* dc, int W, const FundFlowFigures& f, const FundFlowLook& look, RECT* area);
