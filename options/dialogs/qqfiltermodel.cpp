// The option screening over the store's chains and value figures.
#include "options/dialogs/qqfiltermodel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "datastore/hqdatamgr.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/optionvalue.h"
#include "options/dialogs/qqdlgcommon.h"

// Screens contracts by walking from product to month to strike row to call and put, dropping a
// candidate at the first condition it fails. RunOptionFilter makes up to two passes over a
// product: the first gathers volumes and open interest to find the rank thresholds, the second
// applies the conditions that are switched on. Both passes use the same month filter and the same
// choice of sides, so a rank refers to the product's contracts in the chosen range. The code only
// reads the store, and the month and date limits come from the caller.
bool FilterTakesProduct(const FuturesProduct& p, BOOL stockOptions, BOOL futuresOptions) {
  if (stockOptions == futuresOptions) return true;
  const bool stock = p.nMarket == 0 || p.nMarket == 1;
  return stockOptions ? stock : !stock;
}

bool FilterTakesMonth(const FuturesProduct& p, int m, int range, int m0, LONG today) {
  // The month key and the expiry share the index m, which must stay below both the product's count
  // and the arrays' capacity.
  if (m < 0 || m >= p.nCount || m >= kProductMonths) return false;
  if (range == 0) return true;
  if (range == 1) return m == 0;
  const int c = p.lMonthKey[m];
  // The sum below reads c as plain yymm, so adjusted series are turned away before it.
  if (OptionMonthSeries(c) != 0) return false;
  // 24000 is 2000 * 12 and supplies the century missing from yymm. In December 2024 m0 is 24300,
  // and 2501 gives 1 + 300 - 24300 + 24000 = 1 month ahead.
  const int ahead = c % 100 + c / 100 * 12 - m0 + 24000;
  if (ahead < 0 || ahead > 3) return false;
  const LONG expiry = p.lExpiry[m];
  // An unknown expiry date does not exclude the month, and a contract expiring today still passes.
  return !(expiry > kUnknownExpiryDate && expiry < today);
}

DWORD NthLargest(std::vector<DWORD> values, int n) {
  // As a minimum, 0 lets every contract through, so a list shorter than N is not cut.
  if (n <= 0 || static_cast<int>(values.size()) < n) return 0;
  // Partial ordering is enough and works on the function's own copy. Equal values count
  // separately: for 9, 9, 7, 5 the second largest is 9 and the third 7.
  std::nth_element(values.begin(), values.begin() + (n - 1), values.end(), std::greater<DWORD>());
  return values[static_cast<size_t>(n - 1)];
}

namespace {

struct Quote {
  const StockInfo* s = nullptr;
  CurrQuote q{};
  ExtQuoteInfo ext{};
};

// Sets the security along with the quote, because OpenInterest dereferences it; call that only
// after a true return. The extended part is filled for indices from kExtIndexBase up and stays
// zeroed for others.
bool ReadQuote(int index, Quote* out) {
  out->s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!out->s) return false;
  if (index >= kExtIndexBase) return g_pHqDataMgr->GetExtQuote(out->s, &out->q, nullptr, &out->ext, nullptr);
  return g_pHqDataMgr->GetCurrQuote(out->s, &out->q, nullptr, nullptr);
}

DWORD OpenInterest(const Quote& q) { return HoldsOpenInterest(q.s->nType) ? q.q.dwOpenInterest : 0; }

}  // namespace

std::vector<int> RunOptionFilter(const QQFilterSettings& s, const std::vector<int>& products, int m0,
                                 LONG today) {
  std::vector<int> out;
  // Neither side ticked means the same as both ticked.
  const bool takeCalls = s.calls || !s.puts, takePuts = s.puts || !s.calls;
  // The two buffers are reused for each month, so just the rows returned by the latest
  // BuildOptionChain call are valid.
  std::vector<int> calls(kChainCapacity), puts(kChainCapacity);
  for (int pos : products) {
    const FuturesProduct* p = GetFuturesProduct(pos);
    if (!p || !FilterTakesProduct(*p, s.stockOptions, s.futuresOptions)) continue;
    DWORD volMin = 0, oiMin = 0;
    if ((s.volRankOn && s.volRank > 0) || (s.oiRankOn && s.oiRank > 0)) {
      std::vector<DWORD> vols, ois;
      for (int m = 0; m < p->nCount && m < kProductMonths; ++m) {
        if (!FilterTakesMonth(*p, m, s.monthRange, m0, today)) continue;
        const int rows = BuildOptionChain(p->nMarket, p->Code, p->lMonthKey[m], calls.data(),
                                          puts.data(), kChainCapacity);
        for (int l = 0; l < rows; ++l)
          for (int idx : {takeCalls ? calls[l] : -1, takePuts ? puts[l] : -1}) {
            Quote q;
            // The sample is limited to kChainCapacity contracts over all months of the product.
            if (idx < 0 || vols.size() >= static_cast<size_t>(kChainCapacity) || !ReadQuote(idx, &q)) continue;
            vols.push_back(q.q.dwVolume);
            ois.push_back(OpenInterest(q));
          }
      }
      // The threshold is a value and not a place, so contracts tied with the N-th all pass.
      if (s.volRankOn) volMin = NthLargest(vols, s.volRank);
      if (s.oiRankOn) oiMin = NthLargest(ois, s.oiRank);
    }
    for (int m = 0; m < p->nCount && m < kProductMonths; ++m) {
      if (!FilterTakesMonth(*p, m, s.monthRange, m0, today)) continue;
      const int month = p->lMonthKey[m];
      const int under = FindOptionUnderlying(p->nMarket, p->MainCode, p->Code, month);
      Quote uq;
      // The conditions below compare with the underlying, so a month without a readable one is
      // skipped whole.
      if (under < 0 || !ReadQuote(under, &uq)) continue;
      const int rows = BuildOptionChain(p->nMarket, p->Code, month, calls.data(), puts.data(),
                                        kChainCapacity);
      // Without any strike the search gives -1, which is raised to row 0.
      const int atm = std::max(FindAtTheMoneyRow(calls.data(), puts.data(), rows, uq.q.fNow, nullptr), 0);
      // Percentages become absolute minimums: 10 % of an underlying volume of 20000 is 2000.
      const double underVol = uq.q.dwVolume * s.volPct * 0.01;
      const double underOi = OpenInterest(uq) * s.oiPct * 0.01;
      for (int l = 0; l < rows; ++l) {
        // With the at-the-money row at 12 and atmRows 5, rows 7 to 17 remain.
        if (s.atmOn && std::abs(l - atm) > s.atmRows) continue;
        for (int idx : {takeCalls ? calls[l] : -1, takePuts ? puts[l] : -1}) {
          Quote q;
          if (idx < 0 || !ReadQuote(idx, &q)) continue;
          const DWORD oi = OpenInterest(q);
          if (s.volRankOn && q.q.dwVolume < volMin) continue;
          if (s.oiRankOn && oi < oiMin) continue;
          // Subtracting the tolerance lets a contract exactly at the minimum pass.
          if (s.volPctOn && !(q.q.dwVolume > underVol - kPricePresent)) continue;
          // The condition is dropped when the underlying has no open interest to compare with.
          if (s.oiPctOn && underOi > kPricePresent && !(oi > underOi - kPricePresent)) continue;
          // The value figures are worked out only when one of their two conditions is on, after
          // the simpler tests. The tolerance makes both ends of each range inclusive.
          if (s.moneyOn || s.premiumOn) {
            float premium = 0, moneyness = 0;
            CalcQQValueInfo(q.s, &q.q, &q.ext, nullptr, nullptr, &premium, nullptr, &moneyness,
                            nullptr, nullptr);
            if (s.moneyOn && !(s.moneyLo - kPricePresent < moneyness && moneyness < s.moneyHi + kPricePresent))
              continue;
            if (s.premiumOn &&
                !(s.premiumLo - kPricePresent < premium && premium < s.premiumHi + kPricePresent))
              continue;
          }
          // Tested before the push, so the result cannot grow past the capacity.
          if (static_cast<int>(out.size()) >= kFilterResultCapacity) return out;
          out.push_back(idx);
        }
      }
    }
  }
  return out;
}
