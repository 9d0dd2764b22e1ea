// The rules of the Hong Kong warrant analysis that need no window: the kind letters, the five
// filters, the issuer key of a name, the street ratio, and the row orders of the grid.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr double kHkNoValue = 7654321.0;
constexpr int kHkMaxRows = 9900;

// 'C' call and 'P' put warrants, '1' bull and '2' bear contracts; nothing else is listed.
inline bool IsHkWarrantLetter(char c) { return c == 'C' || c == 'P' || c == '1' || c == '2'; }
// Kind 0 lists the warrants, kind 1 the callable bull/bear contracts.
inline bool HkKindAdmits(int kind, char c) {
  return kind == 0 ? (c == 'C' || c == 'P') : kind == 1 ? (c == '1' || c == '2') : false;
}
// Calls and bulls are the first side, puts and bears the second.
inline bool HkFirstSide(char c) { return c == 'C' || c == '1'; }

// The chosen item of each box of the filter bar (0: no filter).
struct HkWarrantFilters {
  int type = 0;        // 1 calls and bulls, 2 puts and bears
  int issuer = 0;      // 1-based into the issuer list
  int moneyness = 0;   // 1: -10..10 %, 2: above 10 up to 20 %, 3: above 20 %
  int street = 0;      // 1: below 30 %, 2: 30..70 %, 3: above 70 %
  int days = 0;        // 1: below 90, 2: 90..180, 3: 181..365, 4: above 365
  bool Any() const { return type || issuer || moneyness || street || days; }
};

// What the filters test of one warrant.
struct HkWarrantFacts {
  char letter = 0;
  std::string issuer;    // the issuer key of its name
  float moneyness = 0;   // %
  float streetRatio = 0; // %
  int days = 0;          // to expiry
};

bool HkMoneynessPasses(int filter, float moneyness);
bool HkStreetPasses(int filter, float streetRatio);
bool HkDaysPasses(int filter, int days);
// Every filter but the kind (the kind picks the list before the side counts are taken).
bool HkWarrantPasses(const HkWarrantFilters& f, const std::vector<std::string>& issuers,
                     const HkWarrantFacts& w);

// Street volume × 100 / issued quantity; 0 unless the issued quantity is above 0.01.
float HkStreetRatio(float streetVolume, float issued);
// The issuer of a warrant: the two GB characters at bytes 4 to 7 of its name ("" when the
// name is shorter).
std::string HkIssuerKey(const char* name);
// Appends the key when no equal one is listed; empty keys are not listed.
void HkAddIssuer(std::vector<std::string>* issuers, const std::string& key);

// The row orders. `rows` hold the securities in list order; a sort writes the new order to
// `out`. Ties keep their list order in both directions; rows of kHkNoValue come last both ways.
void HkSortByValue(const int* rows, const double* values, int n, bool descending, int* out);
void HkSortByText(const int* rows, const std::vector<std::string>& keys, int n, bool descending,
                  int* out);

// The side ratio of the panel's strip: v % of the first side (integer division) and the bar's
// two parts out of 90 pixels.
struct HkSideRatio {
  int percent = 0;
  int firstPixels = 0, secondPixels = 0;
  char firstText[32] = {}, secondText[32] = {};
};
// FALSE (nothing to show) when both counts are 0.
BOOL HkSideRatioOf(int first, int second, HkSideRatio* out);
