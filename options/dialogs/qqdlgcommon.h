// What the main window's option dialogs share: the product and month labels, the years they
// pass to the option library, a contract's terms and prices as the dialogs fill them, the
// historical volatility of an underlying's day records and the at-the-money row of a chain.
#pragma once

#include <string>

#include "datastore/basedata/extralists.h"
#include "platform/win/wintypes.h"

// The option dialogs' warning box: the GB text with the caption "提示", converted for display.
int QQWarn(HWND owner, const char* gbText);

class CWnd;
// The calls' and the puts' group labels of a dialog: "%s期权" of each side's name.
void SetOptionSideLabels(CWnd* dlg, int callsId, int putsId);

// "%-6s - %s": product code and name.
std::string OptionProductLabel(const FuturesProduct& p);
// "20YY年MM月", with "-A", "-B", ... for an adjusted series.
std::string OptionMonthLabel(int monthCode);
// (days + 1) × 0.002739726.
float DialogYears(int days);

// One contract as the calculator and the seller analysis show it.
struct QQContractFill {
  int futures = 0;      // 0 an option on a market 0, 1 or 47 underlying, else 1
  int put = 0;          // 1 for 'P'
  char style = 0;       // the exercise letter: 'E', 'A' or another
  float S = 0;          // the underlying price rule (0 without underlying)
  float K = 0, ratio = 1;
  char expiry[16] = {}; // "%04d-%02d-%02d", empty for an unknown date
  int days = 100;       // to expiry from the program's date, not below 0
  float volPct = 0;     // historical volatility % at two decimals, or the custom one
  float optionPrice = 0;
  int unit = 0;         // units of the underlying per contract
  int priceDecimals = 2;
  int underDecimals = 2;
};
// False when the index is not a contract with extended information.
bool FillFromContract(int contract, int underlying, QQContractFill* out);
// The last price when present, else the previous close; 0 for no security.
float DialogLastOrClose(int index);

// The volatility % of the underlying's most recent `days` day records through the formula
// engine's data callback; false (nothing changed) for days not above 1 or fewer than 2 records.
bool UnderlyingHistVolPct(int underlying, int days, float* pct);

// The at-the-money row of a chain against the underlying price: rows in order, a row's strike
// its call's (else its put's), the nearest kept with the lower strike winning a tie, the walk
// ending after the first row at or above the price. -1 for a chain without strikes; the strike
// into *strike when given.
int FindAtTheMoneyRow(const int* calls, const int* puts, int rows, double S, float* strike);
