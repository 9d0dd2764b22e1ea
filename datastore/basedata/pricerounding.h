// Rounding of adjusted prices to the security's decimals: the utility library's FormatFloat_XS
// result, computed directly unless the value lies so near a half that the library's reading of
// the float's shortest decimal text decides.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "extlibs/umbrel/umbrel.h"

inline void RoundPrice(float* value, int decimals) {
  static const double kScale[5] = {1, 10, 100, 1000, 10000};
  if (!value) return;
  if (decimals < 0 || decimals > 4 || !std::isfinite(*value)) {
    FormatFloat_XS(value, decimals);
    return;
  }
  float a = std::fabs(*value);
  double x = static_cast<double>(a) * kScale[decimals];
  // The shortest decimal text lies within half a float step of the value: when that step can
  // carry the scaled value across a half, the library's own rounding is taken.
  uint32_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  ++bits;
  float next;
  std::memcpy(&next, &bits, sizeof next);
  double step = (static_cast<double>(next) - a) * kScale[decimals];
  if (!(x <= 1e9)) {
    FormatFloat_XS(value, decimals);
    return;
  }
  double whole = static_cast<double>(static_cast<int64_t>(x)), rest = x - whole;
  if (std::fabs(rest - 0.5) <= step + 1e-9) {
    FormatFloat_XS(value, decimals);
    return;
  }
  double r = (rest > 0.5 ? whole + 1 : whole) / kScale[decimals];
  *value = static_cast<float>(*value < 0 ? -r : r);
}
