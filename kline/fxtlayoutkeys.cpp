// InstallKlineLayoutHooks (see fxtlayoutkeys.h): the layout step's WndNum, FXPeriod and
// Formula%02d as the chart's indicator-layout record, and back.
#include "kline/fxtlayoutkeys.h"

#include <cstdio>
#include <cstring>

#include "kline/fxtunit.h"
#include "units/comview2.h"

namespace {

// Carries the layout step's K-line values into a chart and back through two hooks. Both pass
// through a FxtLayoutRecord and first cast the unit to FXT_UNIT: for another class, apply does
// nothing and read returns FALSE.
void ApplyKlineKeys(CUnitBase* unit, const LayoutKlineKeys& keys) {
  auto* fxt = dynamic_cast<FXT_UNIT*>(unit);
  if (!fxt) return;
  FxtLayoutRecord rec;
  // Cleared first, so bytes not written below reach the chart as zero.
  std::memset(&rec, 0, sizeof rec);
  rec.windows = static_cast<SHORT>(keys.windows);
  rec.period = static_cast<SHORT>(keys.period);
  for (int i = 0; i < kFxtLayoutWindows; ++i)
    std::snprintf(rec.names[i], sizeof rec.names[i], "%s", keys.formula[i].c_str());
  fxt->SetIndicatorSlot(rec, TRUE);
}

BOOL ReadKlineKeys(CUnitBase* unit, LayoutKlineKeys* keys) {
  auto* fxt = dynamic_cast<FXT_UNIT*>(unit);
  if (!fxt || !keys) return FALSE;
  FxtLayoutRecord rec;
  fxt->GetIndicatorLayout(&rec);
  keys->windows = rec.windows;
  keys->period = rec.period;
  for (int i = 0; i < kFxtLayoutWindows; ++i) {
    // The 33rd byte ends a name that fills all 32 with no terminator.
    char name[33];
    std::memcpy(name, rec.names[i], 32);
    name[32] = 0;
    keys->formula[i] = name;
  }
  return TRUE;
}

}  // namespace

void InstallKlineLayoutHooks() {
  LayoutKlineHooks hooks;
  hooks.apply = &ApplyKlineKeys;
  hooks.read = &ReadKlineKeys;
  SetLayoutKlineHooks(hooks);
}
