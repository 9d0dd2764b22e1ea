// Grouping of base bars into the K-line periods: calendar keys of weeks, months, seasons and
// years, N-day groups, and minute groups within a day.
#include "quotehost/barperiods.h"

#include <algorithm>

namespace barperiods {

namespace {

// Merges runs of neighbouring base bars into longer ones, so input must be in time order. Day bars
// join by calendar key or by count, minute bars by count within a date. A merged bar keeps its
// first bar's open and takes its last bar's date or time.
LONG DaysOf(LONG date) {
  int y = date / 10000, m = date / 100 % 100, d = date % 100;
  // Years start in March here, which puts the leap day last.
  y -= m <= 2;
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LONG GroupKey(int period, LONG date) {
  if (period == 6) return date / 100;
  if (period == 10) return date / 10000 * 10 + (date / 100 % 100 - 1) / 3;   // quarters
  if (period == 11) return date / 10000;
  LONG days = DaysOf(date);
  // Day 0 is Thursday 1970-01-01. Monday 20240101 is day 19723, giving 2818; the Sunday before
  // gives 2817.
  return (days + 3) / 7;   // weeks from Monday
}

// Leaves the date and time alone; callers set them.
void MergeBar(BarRecord& o, const BarRecord& b) {
  o.fHigh = std::max(o.fHigh, b.fHigh);
  o.fLow = std::min(o.fLow, b.fLow);
  o.fClose = b.fClose;
  o.fAmount += b.fAmount;
  o.dwVolume += b.dwVolume;
}

// Bars of the same date grouped `g` at a time.
void GroupSameDay(const std::vector<BarRecord>& base, int g, std::vector<BarRecord>* out) {
  // Seven bars of one date with g = 3 give groups of 3, 3 and 1.
  int inGroup = 0;
  for (const BarRecord& b : base) {
    if (!out->empty() && inGroup < g && out->back().t.wDate == b.t.wDate) {
      WORD minutes = b.t.wMinutes;
      MergeBar(out->back(), b);
      out->back().t.wMinutes = minutes;
      ++inGroup;
    } else {
      out->push_back(b);
      inGroup = 1;
    }
  }
}

}  // namespace

bool DayBased(int period) {
  return period == 4 || period == 5 || period == 6 || period == 9 || period == 10 ||
         period == 11;
}

int MinuteBase(int period) {
  if (period == 7 || period == 8) return 1;
  return period >= 0 && period <= 3 ? 5 : 0;
}

void FromDays(const std::vector<BarRecord>& days, int period, int multiple,
              std::vector<BarRecord>* out) {
  // Cleared before reading, so `out` must not be the input vector.
  out->clear();
  const int n = multiple > 1 ? multiple : 1;
  if (period == 4 || (period == 9 && n == 1)) {
    *out = days;
    return;
  }
  int inGroup = 0;
  for (const BarRecord& b : days) {
    // N-day groups count from the first bar given, so a different start shifts every boundary.
    bool same = !out->empty() &&
                (period == 9 ? inGroup < n
                             : GroupKey(period, out->back().lDate) == GroupKey(period, b.lDate));
    if (same) {
      ++inGroup;
      LONG date = b.lDate;
      MergeBar(out->back(), b);
      out->back().lDate = date;
    } else {
      out->push_back(b);
      inGroup = 1;
    }
  }
}

void FromMinutes(const std::vector<BarRecord>& base, int period, int multiple,
                 std::vector<BarRecord>* out) {
  out->clear();
  // Over 5-minute bars (see MinuteBase) these make 5, 15, 30 and 60 minutes.
  static const int kGroup[4] = {1, 3, 6, 12};
  if (period == 7) {
    *out = base;
  } else if (period == 8) {
    GroupSameDay(base, multiple > 1 ? multiple : 1, out);
  } else if (period >= 0 && period <= 3) {
    GroupSameDay(base, kGroup[period], out);
  }
}

}  // namespace barperiods
