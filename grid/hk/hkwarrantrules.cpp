// The filters, keys and orders of the Hong Kong warrant grid.
#include "grid/hk/hkwarrantrules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

// The bands share no value: 10 belongs to filter 1 and 20 to filter 2. Below -10 only filter 0
// passes, and an unknown filter passes nothing.
bool HkMoneynessPasses(int filter, float m) {
  switch (filter) {
    case 0: return true;
    case 1: return m >= -10.0f && m <= 10.0f;
    case 2: return m > 10.0f && m <= 20.0f;
    case 3: return m > 20.0f;
    default: return false;
  }
}

// Both 30 and 70 belong to the middle band.
bool HkStreetPasses(int filter, float s) {
  switch (filter) {
    case 0: return true;
    case 1: return s < 30.0f;
    case 2: return s >= 30.0f && s <= 70.0f;
    case 3: return s > 70.0f;
    default: return false;
  }
}

// Whole days leave no gap: 180 falls under filter 2, 181 under 3. Negative days pass filter 1.
bool HkDaysPasses(int filter, int d) {
  switch (filter) {
    case 0: return true;
    case 1: return d < 90;
    case 2: return d >= 90 && d <= 180;
    case 3: return d >= 181 && d <= 365;
    case 4: return d > 365;
    default: return false;
  }
}

// All filters must pass. A type other than 1 or 2 lets both sides through.
bool HkWarrantPasses(const HkWarrantFilters& f, const std::vector<std::string>& issuers,
                     const HkWarrantFacts& w) {
  if (f.type == 1 && !HkFirstSide(w.letter)) return false;
  if (f.type == 2 && HkFirstSide(w.letter)) return false;
  if (f.issuer > 0) {
    // The issuer filter counts from 1, so 3 means issuers[2]; a number beyond the list rejects the
    // warrant.
    if (f.issuer > static_cast<int>(issuers.size()) || issuers[f.issuer - 1] != w.issuer) return false;
  }
  return HkMoneynessPasses(f.moneyness, w.moneyness) && HkStreetPasses(f.street, w.streetRatio) &&
         HkDaysPasses(f.days, w.days);
}

// A percentage: 25 of 200 gives 12.5. An issue of 0.01 or less gives 0 instead of a division by
// almost nothing.
float HkStreetRatio(float streetVolume, float issued) {
  return issued > 0.01f ? streetVolume * 100.0f / issued : 0.0f;
}

// The key is bytes 4 to 7: "ABCDEFGHIJ" gives "EFGH". Names under 8 bytes have none.
std::string HkIssuerKey(const char* name) {
  if (!name) return {};
  const size_t n = strnlen(name, 45);
  if (n < 8) return {};
  return std::string(name + 4, 4);
}

// New keys go to the end, so issuer numbers already in use keep their meaning.
void HkAddIssuer(std::vector<std::string>* issuers, const std::string& key) {
  if (key.empty()) return;
  if (std::find(issuers->begin(), issuers->end(), key) == issuers->end()) issuers->push_back(key);
}

namespace {

// out must not overlap rows, which is still being read while out is written.
void WriteOrder(const int* rows, const std::vector<int>& order, int n, int* out) {
  for (int i = 0; i < n; ++i) out[i] = rows[order[static_cast<size_t>(i)]];
}

}  // namespace

// Sorts positions, not rows. For values 5, none, 9 in descending order the positions are 2, 0, 1;
// ascending gives 0, 2, 1.
void HkSortByValue(const int* rows, const double* values, int n, bool descending, int* out) {
  if (n <= 0) return;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // A strict weak ordering: no value behind every value, then by value, ties by list position.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const bool na = values[a] == kHkNoValue, nb = values[b] == kHkNoValue;
    if (na != nb) return nb;
    if (na) return false;
    return descending ? values[a] > values[b] : values[a] < values[b];
  });
  WriteOrder(rows, order, n, out);
}

void HkSortByText(const int* rows, const std::vector<std::string>& keys, int n, bool descending,
                  int* out) {
  if (n <= 0) return;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int c = std::strcmp(keys[static_cast<size_t>(a)].c_str(), keys[static_cast<size_t>(b)].c_str());
    // Equal keys compare false either way, so they keep their list order in both directions.
    return descending ? c > 0 : c < 0;
  });
  WriteOrder(rows, order, n, out);
}

// For 1 and 2, v is 33, the pixels are 29 and 60, and the texts "33%(1)" and "67%(2)". The
// division drops fractions, so the widths may add up to 89 instead of 90. On FALSE, out holds its
// defaults.
BOOL HkSideRatioOf(int first, int second, HkSideRatio* out) {
  *out = HkSideRatio{};
  if (first < 0 || second < 0 || first + second <= 0) return FALSE;
  const int v = first * 100 / (first + second);
  out->percent = v;
  out->firstPixels = v * 90 / 100;
  out->secondPixels = (9000 - v * 90) / 100;
  std::snprintf(out->firstText, sizeof out->firstText, "%d%%(%d)", v, first);
  std::snprintf(out->secondText, sizeof out->secondText, "%d%%(%d)", 100 - v, second);
  return TRUE;
}
