// The figures of the interval analysis: one security's row from its day bars up to the end of
// the interval, and a market's turnover over the interval. No window is needed here.
#pragma once

#include "records/barrecord.h"

struct StockInfo;

// A figure equal to this has no value: drawn as "--  " and sorted last.
constexpr double kIntervalNoValue = 7654321.0;

struct IntervalCell {
  double value;
  int kind;       // 0 plain, 2 volume, 3 amount
  double value2;  // change % of cell 5, amplitude % of cell 6
  int kind2;      // 1 for the amplitude %
};

enum IntervalCellIndex {
  kQjStart, kQjHigh, kQjLow, kQjEnd, kQjChange, kQjRange, kQjVolume, kQjAmount, kQjMarketShare,
  kQjTurnover, kQjVolChange5, kQjCellCount
};

struct IntervalStatRow {
  IntervalCell cells[kQjCellCount];
};

inline bool IsIntervalNoValue(double v) { return v == kIntervalNoValue; }

// Every figure of the row without a value.
void SetIntervalRowNoValue(IntervalStatRow* row);

// Turnover of the market over [start, end] from its day bars: the amounts of the bars dated
// within the interval. No value when no bar is dated on or after the start or the end.
double IntervalMarketTotal(const BarRecord* bars, int count, LONG start, LONG end);

// The row of one security. `bars` holds `count` bars dated up to the end, of which the last
// `inRange` fall within [start, end] (at most six before them); `marketTotal` is the turnover of
// the security's market and `shares` its circulating shares.
void ComputeIntervalRow(const StockInfo* s, const BarRecord* bars, int count, int inRange,
                        LONG start, LONG end, double marketTotal, double shares,
                        IntervalStatRow* out);
