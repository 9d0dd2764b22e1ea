// The bars of a K-line period built from base bars: day bars into the day-based periods, one- and
// five-minute bars into the minute periods. Used by the quote host's domestic and extended pages.
#pragma once

#include <vector>

#include "records/barrecord.h"

namespace barperiods {

// Periods 4 day, 5 week, 6 month, 9 N days, 10 season and 11 year.
bool DayBased(int period);
// The base bars of a minute period: 1 for 7 (one minute) and 8 (N minutes), 5 for 0 to 3 (5, 15,
// 30, 60 minutes); 0 for a period the host does not serve from minutes.
int MinuteBase(int period);
// Day bars (oldest first) into the period; N is the multiple and N-day groups count from the
// oldest day. A bar carries the date of its last day.
void FromDays(const std::vector<BarRecord>& days, int period, int multiple,
              std::vector<BarRecord>* out);
// Base minute bars (oldest first) into the period, never across a day; a bar carries the time of
// its last base bar.
void FromMinutes(const std::vector<BarRecord>& base, int period, int multiple,
                 std::vector<BarRecord>* out);

}  // namespace barperiods
