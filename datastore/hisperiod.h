// The store's reading of the period numbers of the analysis-period table (records/barrecord.h):
// the base of every period, user periods by their table entry, and the multiples.
#pragma once

#include "records/barrecord.h"

namespace hisperiod {

// The base of a period: 1 day, 2 minute, 3 second, 0 unknown.
int Base(int period);
inline bool IsDay(int period) { return Base(period) == 1; }
inline bool IsMinute(int period) { return Base(period) == 2; }
inline bool IsSecond(int period) { return Base(period) == 3; }
// IsPeriodOfBase: the period exists and is built on that base (0 any).
inline bool OfBase(int period, int base) {
  int b = Base(period);
  return b != 0 && (base == 0 || b == base);
}
// A day-based period other than the day itself.
inline bool IsLong(int period) { return period != kDay && IsDay(period); }
// The multiple of a multiple or user period as the period table gives it; at least 1.
int Multiple(int period);

}  // namespace hisperiod
