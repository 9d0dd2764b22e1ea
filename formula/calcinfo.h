// The information callback's own computations and tables: an option's figures, the volatility
// series of an option's underlying, the bound trading accounts of the embedded broker terminal,
// and the chart annotations outside modules place.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

// Type 34. in: i16 market +0, code +2, f32 years at +33 (kComputeYears: from today to expiry).
// out: 7 f32 (theoretical price, delta, gamma, theta, vega, rho, implied volatility); outLen:
// capacity in (at least 28), bytes out. 1 when computed, 0 for no option or no store.
constexpr float kComputeYears = 7654321.0f;
int OptionFigures(const void* in, int inLen, void* out, int& outLen);
// Type 35. in: i16 market +0, code +2, i32 4 at +33, i32 bars per estimate at +37 (>= 2), byte at
// +41 (1 implied, 0 historical), i32 number of dates at +42, 23-byte date entries from +46
// (tag_NTime +0, f32 option price +19). out: one f32 per date (outLen: capacity in, bytes out);
// an implied volatility the price admits none of is 0.
// 1 when computed, 0 when the option or its underlying is not found.
int VolatilitySeries(const void* in, int inLen, void* out, int& outLen);
// The historical volatility of closes: r = ln(c / c') per later bar (0 when either close is not
// above 0.0001), variance = sum (r - mean)^2 / (n - 1), mean = sum r / (n - 1), times sqrt 250;
// 0 for fewer than 2 bars.
double HistoricalVolatility(const float* closes, int n);

// The broker-edition number (0 in this edition).
int GetEditionNumber();

// Type 40 in edition 19: kind 0 binds, 1 unbinds, 2 sets the account password (JSON members
// szYYBID, nYYB_HostType, nSCType, szZhInfo, Password). FALSE when the text does not parse or the
// kind changes nothing. The password is kept once, masked in memory, never logged.
BOOL BindTradingAccount(int kind, const std::string& json);
struct BoundAccount {
  char acBranch[6];    // at most 5 characters; "1001" for host type 1
  int nHostType;
  int nScType;
  char acAccount[31];  // at most 30 characters
};
int GetBoundAccountCount();
BOOL GetBoundAccount(int i, BoundAccount* out);
// The password every bound entry uses (the one last set), into out (64 bytes).
BOOL GetBoundAccountPassword(char* out, int size);
void ClearBoundAccounts();

// Type 60: one 93-byte annotation item (code +0, market byte +33, flag bytes +34 and +76, key i32
// +35, operation byte +39, byte +75, i32 +85). TRUE when taken.
constexpr int kAnnotationItemSize = 93;
BOOL ApplyAnnotation(const BYTE* item);
// The items kept for a security (market, code); 0 when none.
int GetAnnotationCount(int market, const char* code);
void ClearAnnotations();
