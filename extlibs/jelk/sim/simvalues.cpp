// Strict number reading and checked money arithmetic.
#include "extlibs/jelk/sim/simvalues.h"

bool ParseWhole(const std::string& s, long long min, long long max, long long* out) {
  if (s.empty() || s.size() > 18) return false;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < min || v > max) return false;
  *out = v;
  return true;
}

bool ParseUnits(const std::string& s, int decimals, long long maxUnits, long long* units) {
  size_t dot = s.find('.');
  std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
  std::string part = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  if (whole.empty() || whole.size() > 13 || (dot != std::string::npos && part.empty()) ||
      (int)part.size() > decimals || decimals > 4)
    return false;
  long long w = 0, f = 0;
  if (!ParseWhole(whole, 0, 9999999999999LL, &w)) return false;
  if (!part.empty() && !ParseWhole(part, 0, 9999, &f)) return false;
  for (size_t i = part.size(); i < 4; ++i) f *= 10;
  long long v = w * kUnit + f;
  if (v > maxUnits) return false;
  *units = v;
  return true;
}

bool MulMoney(long long a, long long b, long long* out) {
  __int128 p = (__int128)a * b;
  if (p > kMaxMoney || p < -kMaxMoney) return false;
  *out = (long long)p;
  return true;
}

bool MulMoney(long long a, long long b, long long c, long long* out) {
  long long ab = 0;
  return MulMoney(a, b, &ab) && MulMoney(ab, c, out);
}

long long ShareOf(long long a, long long b, long long c) {
  if (c <= 0) return 0;
  __int128 p = (__int128)a * b;
  __int128 q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
  return (long long)q;
}
