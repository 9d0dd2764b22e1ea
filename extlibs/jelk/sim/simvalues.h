// The broker simulator's strict reading of numbers (request fields, command-line options) and
// its money arithmetic, checked against overflow. Money and prices are kept in 1/10000 units.
#pragma once

#include <string>

constexpr long long kUnit = 10000;
// The largest money figure a product may reach (10^13 yuan); beyond it an order is refused.
constexpr long long kMaxMoney = 100000000000000000LL;

// A whole decimal number filling the text (digits only, no sign, space or exponent) within
// [min, max].
bool ParseWhole(const std::string& s, long long min, long long max, long long* out);
// A decimal number filling the text ("12", "12.5", ".5" is refused) with at most `decimals`
// places, in 1/10000 units, not above maxUnits.
bool ParseUnits(const std::string& s, int decimals, long long maxUnits, long long* units);
// a * b (and * c) when the product lies within ±kMaxMoney.
bool MulMoney(long long a, long long b, long long* out);
bool MulMoney(long long a, long long b, long long c, long long* out);
// a * b / c rounded to the nearest, for 0 <= b <= c (a share of a figure).
long long ShareOf(long long a, long long b, long long c);
