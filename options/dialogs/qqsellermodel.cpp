// The seller analysis' computations over the store's contracts.
#include "options/dialogs/qqsellermodel.h"

#include <algorithm>
#include <cmath>

#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/optionterms.h"
#include "options/dialogs/qqdlgcommon.h"

// Computes the seller's profit table and the contract list without touching any window.
// BuildSellerTable lays out the price levels, takes each level's profit from SellerProfit and
// gives it the probability mass between its neighbouring midpoints, which EndsBelow reads off
// SellerNormalCdf. SellerListContracts is independent of that path: it reads each contract's terms
// from the store, filters by side and moneyness and derives the list figures.
double SellerNormalCdf(double x) {
  if (std::isnan(x)) return 0.5;
  if (std::isinf(x)) return x > 0 ? 1 : 0;
  // The density with 2π in full: a shortened constant alone moves N by 2e-7.
  const double phi = std::exp(-x * x / 2) / std::sqrt(2 * M_PI);
  // The polynomial holds for x >= 0, so a negative x uses its absolute value and returns the tail
  // directly, keeping N(-x) = 1 - N(x).
  const double t = x >= 0 ? 1 / (1 + 0.2316419 * x) : 1 / (1 - 0.2316419 * x);
  const double poly =
      t * (0.31938153 +
           t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
  return x >= 0 ? 1 - phi * poly : phi * poly;
}

void SellerPriceLevels(double S, double stepPct, double levels[kSellerLevels]) {
  // With S = 100 and a 6 % step the levels run 136, 130, ... 100 (k = 6) ... 64.
  const double step = stepPct * 0.01 * S;
  for (int k = 0; k < kSellerLevels; ++k) levels[k] = S + (6 - k) * step;
}

double SellerProfit(bool put, double K, double h, double level, double unit, double q) {
  // A call with K = 100 sold at h = 3 gives u = -5 at level 105, a loss of 2 per unit; at 95 u is
  // 5 and the profit stops at 3.
  const double u = put ? level - K : K - level;
  return std::min(h, h + u) * unit * q;
}

namespace {

// The probability that the underlying ends below e^x.
double EndsBelow(double x, double S, double r, double T, double s) {
  const double mean = std::log(S) + (r - s * s / 2) * T;
  const double spread = s * std::sqrt(T);
  // The negated test also catches a NaN spread. A point exactly on a bound counts as not below it
  // and so falls to the higher level.
  if (!(spread > 0)) return x > mean ? 1 : 0;
  return SellerNormalCdf((x - mean) / spread);
}

}  // namespace

SellerTable BuildSellerTable(const SellerTableInput& in) {
  SellerTable out;
  if (!(in.S > 0)) return out;
  double levels[kSellerLevels];
  SellerPriceLevels(in.S, in.stepPct, levels);
  double bounds[kSellerLevels - 1];
  for (int j = 0; j + 1 < kSellerLevels; ++j) {
    const double mid = (levels[j] + levels[j + 1]) / 2;
    // A wide step can push midpoints to zero or below, where no logarithm exists; minus infinity
    // makes EndsBelow return 0 there.
    bounds[j] = mid > 0 ? std::log(mid) : -HUGE_VAL;
  }
  const double T = DialogYears(in.days), r = in.ratePct * 0.01;
  // A volatility of 20 with a spread of 10 gives 0.18, 0.20 and 0.22; a spread above 100 stops the
  // low one at 0.
  const double vols[3] = {in.volPct * std::max(1 - in.spreadPct * 0.01, 0.0) * 0.01,
                          in.volPct * 0.01, in.volPct * (1 + in.spreadPct * 0.01) * 0.01};
  for (int k = 0; k < kSellerLevels; ++k) {
    if (levels[k] < kPricePresent) continue;
    SellerTableRow row;
    row.level = levels[k];
    row.profit = SellerProfit(in.put, in.K, in.h, levels[k], in.unit, in.q);
    for (int v = 0; v < 3; ++v) {
      auto F = [&](double x) { return EndsBelow(x, in.S, r, T, std::max(vols[v], 0.0)); };
      // The end levels take the open tails, so the thirteen probabilities add up to 1 before rows
      // are left out.
      if (k == 0) row.prob[v] = 1 - F(bounds[0]);
      else if (k == kSellerLevels - 1) row.prob[v] = F(bounds[kSellerLevels - 2]);
      else row.prob[v] = F(bounds[k - 1]) - F(bounds[k]);
      out.expected[v] += row.prob[v] * row.profit;
    }
    out.rows.push_back(row);
  }
  return out;
}

namespace {

bool ReadTerms(int index, OptionContractTerms* t) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  ExtStockInfo info{};
  if (!s || !g_pHqDataMgr->GetExtQuote(s, nullptr, nullptr, nullptr, &info)) return false;
  GetOptionContractTerms(info, t);
  return true;
}

}  // namespace

std::vector<SellerListRow> SellerListContracts(const int* calls, const int* puts, int rows,
                                               double S0, const SellerFilter& f) {
  std::vector<SellerListRow> out;
  float A = 0;
  const bool haveAtm = f.atMoney && FindAtTheMoneyRow(calls, puts, rows, S0, &A) >= 0;
  const bool anyMoneyness = f.inMoney || f.atMoney || f.outMoney;
  for (int side = 0; side < 2; ++side) {
    const bool put = side == 1;
    // A side is dropped only when the other one alone is ticked; with neither ticked both are
    // listed.
    if (!put && !f.calls && f.puts) continue;
    if (put && !f.puts && f.calls) continue;
    const int* list = put ? puts : calls;
    for (int l = 0; l < rows; ++l) {
      OptionContractTerms t;
      if (list[l] < 0 || !ReadTerms(list[l], &t)) continue;
      const double K = t.strike;
      if (anyMoneyness) {
        const bool atm = haveAtm && std::fabs(K - A) < kPricePresent;
        bool pass;
        // A strike equal to S0 passes only with the at-the-money box. Otherwise the row at strike
        // A passes on both sides with that box: with S0 = 102 and A = 100, the call in the money
        // and the put out of it.
        if (std::fabs(K - S0) < kPricePresent) pass = f.atMoney;
        else if (put ? S0 < K : S0 > K) pass = f.inMoney || atm;
        else pass = f.outMoney || atm;
        if (!pass) continue;
      }
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(list[l]);
      SellerListRow r;
      r.index = list[l];
      char name[64];
      GetStockName(name, sizeof name, s);
      r.name = name;
      r.decimals = GetPriceDecimals(s);
      r.price = DialogLastOrClose(list[l]);
      r.intrinsic = put ? std::max(K - S0, 0.0) : std::max(S0 - K, 0.0);
      r.timeValue = r.price - r.intrinsic;
      // The premium is the move needed to break even: a call with K = 100 and price 3 at S0 = 98
      // gives 5 / 98, or 5.10 %. Without an underlying price it stays 0.
      if (S0 > kPricePresent) r.premiumPct = (put ? S0 + r.price - K : K + r.price - S0) / S0 * 100;
      if (r.price > kPricePresent) r.leverage = S0 / r.price;
      out.push_back(r);
    }
  }
  return out;
}
