// Umbrel number routines: decimal rounding of floats and the number codec of quote answers
// (scaled integers as zigzag varints; the layout is in docs/umbrel.md).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "extlibs/umbrel/umbrel.h"

namespace {

const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

}  // namespace

void FormatFloat_XS(float* value, int decimals) {
  if (!value || !std::isfinite(*value)) return;
  if (decimals < 0) decimals = 0;
  if (decimals > 8) decimals = 8;
  // Round the shortest decimal text of the float, so that 1.005f (stored as 1.00499...) gives 1.01
  // as the number the user sees, not as its binary neighbour.
  char text[64];
  auto res = std::to_chars(text, text + sizeof text - 2, *value, std::chars_format::fixed);
  if (res.ec != std::errc()) return;
  *res.ptr = 0;
  char* dot = std::strchr(text, '.');
  if (!dot) return;
  size_t fraction = std::strlen(dot + 1);
  if (fraction <= static_cast<size_t>(decimals)) return;
  char* cut = dot + 1 + decimals;
  bool up = *cut >= '5';
  *cut = 0;
  if (decimals == 0) *dot = 0;
  if (up) {
    // Add one unit in the last kept place, carrying leftwards through the digits.
    std::ptrdiff_t i = (decimals == 0 ? dot : cut) - text - 1;
    for (;; --i) {
      if (i < 0 || text[i] == '-') {
        std::memmove(text + (i + 2), text + (i + 1), std::strlen(text + (i + 1)) + 1);
        text[i + 1] = '1';
        break;
      }
      if (text[i] == '.') continue;
      if (text[i] == '9') {
        text[i] = '0';
        continue;
      }
      ++text[i];
      break;
    }
  }
  *value = std::strtof(text, nullptr);
}

int BufToDouble(const void* buf, int len, double* out, int decimals) {
  if (!buf || !out || len <= 0 || decimals < 0 || decimals > 9) return 0;
  const auto* p = static_cast<const uint8_t*>(buf);
  uint64_t z = 0;
  int used = 0;
  for (int shift = 0;; shift += 7) {
    if (used >= len || used >= 10) return 0;
    uint8_t b = p[used++];
    if (shift == 63 && (b & 0x7E)) return 0;  // more than 64 bits
    z |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
  *out = static_cast<double>(v) / kPow10[decimals];
  return used;
}

int DoubleToBuf(double value, int decimals, void* buf, int size) {
  if (!buf || size <= 0 || decimals < 0 || decimals > 9 || !std::isfinite(value)) return 0;
  double scaled = std::round(value * kPow10[decimals]);
  if (!(scaled > -9.2e18 && scaled < 9.2e18)) return 0;
  int64_t v = static_cast<int64_t>(scaled);
  uint64_t z = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
  auto* p = static_cast<uint8_t*>(buf);
  int n = 0;
  do {
    if (n >= size) return 0;
    uint8_t b = z & 0x7F;
    z >>= 7;
    p[n++] = static_cast<uint8_t>(b | (z ? 0x80 : 0));
  } while (z);
  return n;
}
