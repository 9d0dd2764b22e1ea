// The strength analysis figures of one security.
#include "grid/report/strongcalc.h"

#include <algorithm>
#include <cmath>

namespace {

// The change from base close b to close c in percent; no value without both.
float Change(float c, float b) {
  if (std::fabs(c - kStrongNoValue) <= 0.0001f || std::fabs(b) <= 0.0001f ||
      std::fabs(b - kStrongNoValue) <= 0.0001f)
    return kStrongNoValue;
  return static_cast<float>((static_cast<double>(c) - b) * 100.0 / b);
}

// The close before the first bar (from bar 1 on) dated on or after `from`; no value when bar 0
// is not dated before it or no such bar exists.
float CloseBefore(const BarRecord* bars, int count, LONG from) {
  if (count < 2 || bars[0].lDate >= from) return kStrongNoValue;
  int i = 1;
  while (i < count && bars[i].lDate < from) ++i;
  return i < count ? bars[i - 1].fClose : kStrongNoValue;
}

}  // namespace

void SetStrongRowNoValue(StrongStatRow* row) { std::fill(row->v, row->v + kStrongFigures, kStrongNoValue); }

int ClampStrongPeriod(int value) { return std::clamp(value, 1, 300); }

void ComputeStrongRow(const BarRecord* bars, int count, const int periods[kStrongPeriods],
                      StrongStatRow* out) {
  SetStrongRowNoValue(out);
  if (!bars || count <= 0) return;
  const BarRecord& last = bars[count - 1];
  const float c = last.fClose;
  if (count > 1) out->v[0] = Change(c, bars[count - 2].fClose);
  for (int k = 0; k < kStrongPeriods; ++k) {
    const int p = periods[k];
    if (p > 0 && count > p) out->v[1 + k] = Change(c, bars[count - 1 - p].fClose);
  }
  // A year back is the same month and day as a plain yyyymmdd number (20240229 -> 20230229).
  out->v[6] = Change(c, CloseBefore(bars, count, last.lDate - 10000));
  out->v[7] = Change(c, CloseBefore(bars, count, last.lDate / 10000 * 10000 + 101));
  out->v[8] = last.fOpen;
  out->v[9] = last.fHigh;
  out->v[10] = last.fLow;
  out->v[11] = last.fClose;
  out->v[12] = last.fAmount;
}

void ShiftStrongRow(StrongStatRow* row, const StrongStatRow& base, int sign) {
  for (int k = 0; k < kStrongChangeFigures; ++k) {
    if (IsStrongNoValue(row->v[k]) || IsStrongNoValue(base.v[k])) continue;
    row->v[k] += static_cast<float>(sign) * base.v[k];
  }
}
