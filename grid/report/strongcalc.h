// The figures of the strength analysis: one security's changes over its look-back periods from
// its day bars, and the shift of the change figures against a base security. No window needed.
#pragma once

#include "records/barrecord.h"

// A figure equal to this has no value: drawn as "--  " and sorted last.
constexpr float kStrongNoValue = 7654321.0f;
constexpr int kStrongFigures = 13;
// Figures 0..7 are changes in percent (today, the five periods, one year, this year); 8..12 the
// last bar's open, high, low, close and amount.
constexpr int kStrongChangeFigures = 8;
constexpr int kStrongPeriods = 5;

struct StrongStatRow {
  float v[kStrongFigures];
};

inline bool IsStrongNoValue(float v) { return v == kStrongNoValue; }
void SetStrongRowNoValue(StrongStatRow* row);

// The row from `count` day bars in date order (the last one today's), with the periods P1..P5.
void ComputeStrongRow(const BarRecord* bars, int count, const int periods[kStrongPeriods],
                      StrongStatRow* out);

// Adds (sign +1) or subtracts (-1) the base row's change figures to the row where both have a
// value; the other figures stay.
void ShiftStrongRow(StrongStatRow* row, const StrongStatRow& base, int sign);

// A period brought into 1..300.
int ClampStrongPeriod(int value);
