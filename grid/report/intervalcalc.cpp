// The interval analysis figures: start and end price, high and low, change, amplitude, volume,
// amount, market share, turnover and the five-day volume change of one security.
#include "grid/report/intervalcalc.h"

#include <algorithm>
#include <cmath>

#include "datastore/classify/quotemath.h"

namespace {
// Prices, shares and totals below this count as zero, so they never serve as a divisor.
constexpr double kTiny = 0.0001;
// The float form of kIntervalNoValue. The number is a whole one below 2^24, so float holds it
// exactly and the == tests on bar fields work.
constexpr float kFloatNoValue = 7654321.0f;

// The first bar dated on or after the date; count when none is.
int FirstOnOrAfter(const BarRecord* bars, int count, LONG date) {
  // Needs bars in ascending date order. With no bars it returns 0, which equals count and so still
  // reads as "none".
  int i = 0;
  while (i < count && bars[i].lDate < date) ++i;
  return i;
}
}  // namespace

void SetIntervalRowNoValue(IntervalStatRow* row) {
  // The kinds stay as they are; only the figures are replaced.
  for (IntervalCell& c : row->cells) {
    c.value = c.value2 = kIntervalNoValue;
  }
}

double IntervalMarketTotal(const BarRecord* bars, int count, LONG start, LONG end) {
  const int i = FirstOnOrAfter(bars, count, start);
  const int j = FirstOnOrAfter(bars, count, end);
  // With bars on days 2, 3 and 6, an interval 4 to 5 passes this test, since both searches stop at
  // day 6. The loop then adds nothing and the total is 0.
  if (i >= count || j >= count) return kIntervalNoValue;
  // Only bars within the interval: a bar after an end that is no trading day is not counted.
  double total = 0;
  for (int k = i; k < count && bars[k].lDate <= end; ++k) total += bars[k].fAmount;
  return total;
}

void ComputeIntervalRow(const StockInfo* s, const BarRecord* bars, int count, int inRange,
                        LONG start, LONG end, double marketTotal, double shares,
                        IntervalStatRow* out) {
  *out = IntervalStatRow{};
  IntervalCell* c = out->cells;
  // Set before the early return, so a row without figures still carries its formatting kinds.
  c[kQjVolume].kind = 2;
  c[kQjAmount].kind = 3;
  c[kQjRange].kind2 = 1;
  if (count < 1 || inRange < 1) {
    SetIntervalRowNoValue(out);
    return;
  }
  const int last = count - 1;
  // b becomes the bar before the interval, whose close is the base price. With 10 bars of which 4
  // are in range, the search finds 6 and b is 5.
  int b = FirstOnOrAfter(bars, count, start);
  if (b > 0) --b;
  // An end between two trading days falls back to the earlier bar; an end after the last bar is
  // clamped to it below.
  int e = FirstOnOrAfter(bars, count, end);
  if (e < count && bars[e].lDate > end && e > 0) --e;
  b = std::min(b, last);
  e = std::min(e, last);

  double startPrice;
  // Without an earlier bar the base is the first bar's open, or the next bar's open when the first
  // has no close.
  if (count > inRange) startPrice = bars[b].fClose;
  else if (bars[b].fClose >= kTiny) startPrice = bars[b].fOpen;
  else startPrice = bars[std::min(b + 1, e)].fOpen;
  if (startPrice == kFloatNoValue) startPrice = kIntervalNoValue;

  double high = 0, low = 0;
  // The low cannot start from 0 as the high does, because 0 would win every comparison.
  bool anyLow = false;
  for (int k = b + 1; k <= e; ++k) {
    if (bars[k].fHigh != kFloatNoValue) high = std::max<double>(high, bars[k].fHigh);
    if (bars[k].fLow != kFloatNoValue) {
      low = anyLow ? std::min<double>(low, bars[k].fLow) : bars[k].fLow;
      anyLow = true;
    }
  }
  if (e < b + 1 || std::fabs(high) < kTiny) high = kIntervalNoValue;
  if (!anyLow) low = kIntervalNoValue;

  // A last bar without a close lends its predecessor's; the max keeps the index at 0 or above.
  double endPrice = bars[e].fClose >= kTiny ? bars[e].fClose : bars[std::max(e - 1, 0)].fClose;
  if (endPrice == kFloatNoValue) endPrice = kIntervalNoValue;

  c[kQjStart].value = startPrice;
  c[kQjHigh].value = high;
  c[kQjLow].value = low;
  c[kQjEnd].value = endPrice;

  const bool prices = !IsIntervalNoValue(startPrice) && !IsIntervalNoValue(endPrice);
  const double change = prices ? endPrice - startPrice : kIntervalNoValue;
  c[kQjChange].value = change;
  // From 10 to 11 the change is 1 and the percentage 1 * 100 / 10 = 10.
  c[kQjChange].value2 = prices && startPrice >= kTiny && std::fabs(change) >= kTiny
                            ? change * 100 / startPrice
                            : kIntervalNoValue;

  const bool hls = !IsIntervalNoValue(high) && !IsIntervalNoValue(low) &&
                   !IsIntervalNoValue(startPrice);
  const double range = hls ? high - low : kIntervalNoValue;
  c[kQjRange].value = range;
  // Amplitude is measured against the low: high 12 and low 10 give 20 %.
  c[kQjRange].value2 =
      hls && low >= kTiny && std::fabs(range) >= kTiny ? range * 100 / low : kIntervalNoValue;

  double volume = 0, amount = 0;
  for (int k = b + 1; k <= e; ++k) {
    // The marker is skipped, or one missing day would add over seven million to the sum.
    if (bars[k].dwVolume != 7654321u) volume += bars[k].dwVolume;
    if (bars[k].fAmount != kFloatNoValue) amount += bars[k].fAmount;
  }
  c[kQjVolume].value = volume;
  c[kQjAmount].value = amount;
  c[kQjMarketShare].value = marketTotal >= kTiny && !IsIntervalNoValue(marketTotal)
                                ? amount * 100 / marketTotal
                                : kIntervalNoValue;
  c[kQjTurnover].value =
      shares > kTiny ? CalcTurnoverRate(s, volume, static_cast<float>(shares), 4) : 0;

  // The five bars ending with the interval's first bar, and the five ending with its last.
  double x = 0, w = 0;
  // With b = 5 and e = 9 this sums bars 6 down to 2, and the next loop bars 9 down to 5. Bars
  // before the interval are therefore needed.
  for (int k = b + 1; k >= b - 3; --k)
    if (k >= 0 && k <= last) x += bars[k].dwVolume;
  for (int k = e; k >= e - 4; --k)
    if (k >= 0) w += bars[k].dwVolume;
  // Sums of 500 and then 750 give 50 %. A one-day interval compares the same five bars, so it has
  // no value.
  c[kQjVolChange5].value = x >= kTiny && w >= kTiny && std::fabs(w - x) >= kTiny &&
                                   x != 7654321.0 && w != 7654321.0
                               ? (w - x) * 100 / x
                               : kIntervalNoValue;
}
