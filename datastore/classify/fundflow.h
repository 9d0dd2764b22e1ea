// The fund-flow figures: inflows and outflows by order size, their nets and ratios for today,
// the last N minutes and 3, 5, 10 days, the level-2 indicators and the whole-book figures. The
// one definition that grids, charts, panels, history statistics and computed sectors read.
#pragma once

#include "records/stockrecs.h"

// Set once a multi-day statistics block (the answer of request 1398) was stored: the N-day
// figures of the statistics records are loaded.
extern int g_bMultiDayFlowLoaded;

// Category 0..57 of the record: a share (or a sum of shares over the four order-size groups) of
// its table times the table's total times 0.00002; 0 for categories 38, 39, above 57 or below 0,
// and for a null record.
double GetFundFlowValue(const L2FlowStat* stat, int category);
// Categories 60..77 add the live part of the 3-, 5- or 10-day item (60..65, 66..71, 72..77) to
// categories 40..45; any other category is GetFundFlowValue's.
double GetFundFlowValueLive(const L2FlowStat* stat, const FlowPeriodItem live[3], int category);

// The fund-flow part and the three period items of a statistics record, read by copy.
StatFlowPart GetStatFlowPart(const StockStatInfo& stat);
void GetStatFlowItems(const StockStatInfo& stat, FlowPeriodItem out[3]);

// Circulating market value in yuan: an index's stored figure, else circulating shares times the
// price; 0 when unknown.
double GetCirculatingValue(const StockInfo* info, const StockStatInfo* stat, const CurrQuote* quote);
// Today's or the N-minute figure of columns 211..218, 236..243, 257..270 valued with base T.
double GetDayFlowValue(double base, const DayFlowShares& flows, int id);
// A multi-day figure of columns 221..233, 244..255: the period valued with its own total plus
// today valued with T0.
double GetPeriodFlowValue(double base, const DayFlowShares& today, double periodTotal,
                          const FlowPeriodItem& period, int id);

// 1 for the multi-day columns 205..210, 221..235 and 244..255.
int IsMultiDayColumn(int id);
// The grid figure of column 204..272; 0 when a record is missing or for another id.
double GetExtHqColumnValue(const StockInfo* info, const StockStatInfo* stat,
                           const FlowPeriodItem items[3], const CurrQuote* quote, int id);
// Columns 273..280 (DDX, DDY, DDZ, large buy and sell %, main-force activity and net buying, DDF)
// from the security's level-2 flow record; 0 without it.
double GetL2ColumnValue(const StockInfo* info, const CurrQuote* quote, int id);
// The same figures from a flow record the caller holds.
double L2ColumnValueOf(const StockInfo* info, const CurrQuote* quote, const L2FlowStat& flow, int id);
// Columns 128..145 (whole-book order ratio, volume per trade, volume difference, ask share) from
// the security's depth and flow records; 0 without them or for the other ids.
double GetDepthColumnValue(const StockInfo* info, const CurrQuote* quote, int id);
double DepthColumnValueOf(const StockInfo* info, const CurrQuote* quote, const L2StatRec& depth,
                          const L2FlowStat& flow, int id);
