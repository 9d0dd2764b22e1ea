// The seller analysis: the month's contracts by side and moneyness with their figures, and the
// seller's profit over thirteen underlying levels with the probability of each level under three
// volatility scenarios.
#pragma once

#include <string>
#include <vector>

constexpr int kSellerLevels = 13;

// The cumulative normal distribution by its five-term polynomial (within 7.5e-8).
double SellerNormalCdf(double x);
// Level k = S + (6 - k) × a % × S, from the highest to the lowest.
void SellerPriceLevels(double S, double stepPct, double levels[kSellerLevels]);
// The seller's profit at the level: min(h, h + u) × unit × q, u = K - level for a call and
// level - K for a put.
double SellerProfit(bool put, double K, double h, double level, double unit, double q);

struct SellerTableInput {
  bool put = false;
  double S = 0, K = 0, h = 0, unit = 0, q = 1;
  int days = 0;
  double ratePct = 0, volPct = 0;   // rate and volatility σ in percent
  double stepPct = 6, spreadPct = 10;
};
struct SellerTableRow {
  double level = 0, profit = 0;
  double prob[3] = {};     // low, normal, high volatility
};
struct SellerTable {
  std::vector<SellerTableRow> rows;   // levels below 0.00009 left out
  double expected[3] = {};            // probability-weighted profit of the shown rows
};
// Under each scenario the level's probability of a log-normal end price; with a zero spread of
// the law (no volatility) the end price is the point e^(ln S + rT), all on the level holding it.
SellerTable BuildSellerTable(const SellerTableInput& in);

// Which contracts of a chain the list shows.
struct SellerFilter {
  bool calls = true, puts = true;
  bool inMoney = false, atMoney = false, outMoney = false;
};
struct SellerListRow {
  int index = -1;
  std::string name;
  double price = 0, intrinsic = 0, timeValue = 0, premiumPct = 0, leverage = 0;
  int decimals = 2;
};
// Calls in row order, then puts, against the underlying price S0.
std::vector<SellerListRow> SellerListContracts(const int* calls, const int* puts, int rows,
                                               double S0, const SellerFilter& f);
