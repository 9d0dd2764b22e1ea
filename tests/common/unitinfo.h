// What a view's factory hands a unit in the unit tests: the slot and the style word (the intraday
// area type, the K-line kind code), the rest 0.
#pragma once

#include "units/unitbase.h"

// Valid until the next call.
inline const UnitCreateInfo* TestUnitInfo(int style, int slot) {
  static UnitCreateInfo info;
  info = UnitCreateInfo{};
  info.nSlot = slot;
  info.nStyle = style;
  return &info;
}
