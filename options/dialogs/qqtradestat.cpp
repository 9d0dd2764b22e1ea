// The trading statistics over the store's quotes of a product's contracts.
#include "options/dialogs/qqtradestat.h"

#include <algorithm>
#include <cmath>

#include "datastore/hqdatamgr.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/optionvalue.h"
#include "options/dialogs/qqbdlsetdlg.h"

namespace {

// Gathers one product's option quotes into totals, a call and put table, chart slots and a max
// pain strike. ComputeTradeStat walks the product's months, reads each contract through
// ReadContract, adds it to a Side per month and side, and merges those into the overall sums. A
// month choice of 0 gives one chart slot per month; 1 and up picks a single month with one slot
// per strike. StatChartValues then takes one measure out of the finished slots for drawing.
bool ReadContract(int index, CurrQuote* q, ExtQuoteInfo* ext, OptionContractTerms* t, const StockInfo** s) {
  *s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  ExtStockInfo info{};
  if (!*s || !g_pHqDataMgr->GetExtQuote(*s, q, nullptr, ext, &info)) return false;
  GetOptionContractTerms(info, t);
  return true;
}

// Keeps the list ascending and free of duplicates within kStrikeTolerance. Once kStatMaxStrikes is
// reached, further strikes are dropped.
void InsertStrike(std::vector<double>* list, double k) {
  for (double x : *list)
    if (std::fabs(x - k) < kStrikeTolerance) return;
  if (list->size() >= static_cast<size_t>(kStatMaxStrikes)) return;
  list->insert(std::lower_bound(list->begin(), list->end(), k), k);
}

int SlotOf(const std::vector<double>& keys, double k) {
  for (size_t i = 0; i < keys.size(); ++i)
    if (std::fabs(keys[i] - k) < kStrikeTolerance) return static_cast<int>(i);
  return -1;
}

// One side's sums over a month.
struct Side {
  // ivSum holds plain, volume-weighted or vega-weighted percentages depending on the settings, so
  // it means something only together with the divisor chosen in AverageIv.
  double volume = 0, amount = 0, netBuy = 0, oi = 0, oiChange = 0;
  int count = 0;
  double ivSum = 0, vegaSum = 0;
  // Adds sums and weights, not averages, so the overall average weighs every contract across
  // months correctly.
  void Add(const Side& o) {
    volume += o.volume, amount += o.amount, netBuy += o.netBuy, oi += o.oi, oiChange += o.oiChange;
    count += o.count, ivSum += o.ivSum, vegaSum += o.vegaSum;
  }
  double AverageIv(const TradeStatSettings& s) const {
    // The divisor must match how ComputeTradeStat filled ivSum. By volume, 20 % on 100 lots and 30
    // % on 300 give 11000 / 400 = 27.5, where the plain average is 25.
    const double divisor = s.method == 0 ? count : s.weighting == 0 ? volume : vegaSum;
    return divisor > kPricePresent ? ivSum / divisor : ivSum;
  }
};

}  // namespace

std::vector<double> StatStrikes(const FuturesProduct& p, int month) {
  std::vector<double> out;
  std::vector<int> list(kChainCapacity);
  const int n = ListOptionsOfMonth(p.nMarket, p.Code, month, list.data(), kChainCapacity);
  for (int i = 0; i < n; ++i) {
    ExtStockInfo info{};
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(list[i]) : nullptr;
    // Contracts without a readable quote add no strike.
    if (!s || !g_pHqDataMgr->GetExtQuote(s, nullptr, nullptr, nullptr, &info)) continue;
    OptionContractTerms t;
    GetOptionContractTerms(info, &t);
    InsertStrike(&out, t.strike);
  }
  return out;
}

// Returns the slot with the smallest combined payout. On a tie the first stays, the lowest strike
// in an ascending list; empty input gives -1.
int MaxPainSlot(const std::vector<double>& callPain, const std::vector<double>& putPain) {
  int best = -1;
  for (size_t i = 0; i < callPain.size() && i < putPain.size(); ++i)
    if (best < 0 || callPain[i] + putPain[i] < callPain[static_cast<size_t>(best)] + putPain[static_cast<size_t>(best)])
      best = static_cast<int>(i);
  return best;
}

TradeStat ComputeTradeStat(const FuturesProduct& p, int monthChoice, const TradeStatSettings& set) {
  TradeStat st;
  st.byMonth = monthChoice == 0;
  st.months = BdlSetMonths(p);
  // 200000 + YYMM is the month as YYYYMM.
  if (st.byMonth) {
    for (int m : st.months) {
      TradeStatSlot slot;
      slot.key = m;
      st.chartSlots.push_back(slot);
    }
    // Months beyond the cap lose only their chart slot; the loop below still counts them in the
    // totals and the table.
    if (st.chartSlots.size() > static_cast<size_t>(kStatMaxSlots)) st.chartSlots.resize(kStatMaxSlots);
  } else if (monthChoice <= p.nCount && monthChoice >= 1) {
    st.strikes = StatStrikes(p, p.lMonthKey[monthChoice - 1]);
    for (double k : st.strikes) {
      TradeStatSlot slot;
      slot.key = k;
      st.chartSlots.push_back(slot);
    }
  }
  Side total[2];
  double overallPain = 0, overallStrike = 0;
  std::vector<int> calls(kChainCapacity), puts(kChainCapacity);
  for (int m = 0; m < p.nCount && m < kProductMonths; ++m) {
    if (!st.byMonth && m != monthChoice - 1) continue;
    const int month = p.lMonthKey[m];
    // Each month's pain goes over its own strikes.
    const std::vector<double> strikes = st.byMonth ? StatStrikes(p, month) : st.strikes;
    // Index 0 is calls and 1 puts, as in side and total; each vector runs parallel to strikes.
    std::vector<double> pain[2] = {std::vector<double>(strikes.size()), std::vector<double>(strikes.size())};
    const int rows = BuildOptionChain(p.nMarket, p.Code, month, calls.data(), puts.data(), kChainCapacity);
    Side side[2];
    for (int sd = 0; sd < 2; ++sd)
      for (int l = 0; l < rows; ++l) {
        const int idx = sd == 0 ? calls[l] : puts[l];
        CurrQuote q{};
        ExtQuoteInfo ext{};
        OptionContractTerms t;
        const StockInfo* s = nullptr;
        // A negative index marks a strike that lacks this side.
        if (idx < 0 || !ReadContract(idx, &q, &ext, &t, &s)) continue;
        OptionQuoteFields f;
        GetOptionQuoteFields(ext, &f);
        const double vol = q.dwVolume, oi = q.dwOpenInterest, unit = t.contractUnit, K = t.strike;
        st.totals[kTotVolume] += vol;
        // Face value is lots × unit × strike: 10 lots of 10000 at 2.5 make 250000.
        st.totals[kTotFace] += vol * unit * K;
        st.totals[kTotAmount] += q.fAmount;
        st.totals[kTotTrades] += q.dwStamp;
        st.totals[kTotOpenInterest] += oi;
        if (f.quoteDate > st.quoteDate) st.quoteDate = f.quoteDate;
        Side& a = side[sd];
        // The cast makes the subtraction run in double, so an excess of selling comes out
        // negative.
        const double netBuy = static_cast<double>(q.lOutside) - q.lInside;
        const double change = oi - f.prevOpenInterest;
        a.volume += vol, a.amount += q.fAmount, a.netBuy += netBuy, a.oi += oi, a.oiChange += change;
        ++a.count;
        float iv = 0;
        CalcQQGreeks(s, &q, &ext, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &iv);
        const double ivPct = iv * 100.0;
        // Each branch builds the numerator for the divisor AverageIv will pick, so the two must
        // change together.
        if (set.method == 0) {
          a.ivSum += ivPct;
        } else if (set.weighting == 0) {
          a.ivSum += vol * ivPct;
        } else {
          float vega = 0;
          CalcQQGreeks(s, &q, &ext, nullptr, nullptr, nullptr, nullptr, &vega, nullptr, nullptr);
          a.ivSum += vega * ivPct;
          a.vegaSum += vega;
        }
        if (!st.byMonth) {
          const int slot = SlotOf(st.strikes, K);
          // A strike cut off by kStatMaxStrikes has no slot, yet it has already been added to the
          // sums.
          if (slot >= 0) {
            double* to = sd == 0 ? st.chartSlots[static_cast<size_t>(slot)].call : st.chartSlots[static_cast<size_t>(slot)].put;
            to[0] = vol, to[1] = q.fAmount, to[2] = netBuy, to[3] = oi, to[4] = change, to[5] = ivPct;
          }
        }
        // Treats each strike as the settlement price and adds what this contract would pay out: a
        // call at 2.5 with 100 open lots of 10000 costs 100000 at 2.6 and nothing at 2.5 or below.
        for (size_t k = 0; k < strikes.size(); ++k)
          pain[sd][k] += oi * unit * std::max(sd == 0 ? strikes[k] - K : K - strikes[k], 0.0);
      }
    if (!st.byMonth)
      for (size_t k = 0; k < strikes.size(); ++k) {
        // Measure 6 is the payout at this strike here, but the max pain strike itself in the
        // by-month view. Slots and strikes share one index because the slots were made from the
        // same list.
        st.chartSlots[k].call[6] = pain[0][k];
        st.chartSlots[k].put[6] = pain[1][k];
      }
    const int best = MaxPainSlot(pain[0], pain[1]);
    double monthStrike = 0;
    if (best >= 0) {
      const double value = pain[0][static_cast<size_t>(best)] + pain[1][static_cast<size_t>(best)];
      monthStrike = strikes[static_cast<size_t>(best)];
      // Across months the one with the lowest minimum wins. A stored value under 0.0001 counts as
      // not set, so the next month replaces it whatever its size.
      if (overallPain < 0.0001 || value < overallPain) {
        overallPain = value;
        overallStrike = monthStrike;
      }
    }
    if (st.byMonth) {
      // The remainder brings 2506 and 202506 alike to 202506. Both keys are whole numbers, so
      // comparing them exactly works.
      const double key = 200000 + month % 10000;
      for (TradeStatSlot& sl : st.chartSlots) {
        if (sl.key != key) continue;
        for (int sd = 0; sd < 2; ++sd) {
          double* to = sd == 0 ? sl.call : sl.put;
          const Side& a = side[sd];
          to[0] = a.volume, to[1] = a.amount, to[2] = a.netBuy, to[3] = a.oi, to[4] = a.oiChange;
          to[5] = a.AverageIv(set);
          to[6] = monthStrike;
        }
      }
    } else {
      st.maxPain = monthStrike;
    }
    total[0].Add(side[0]);
    total[1].Add(side[1]);
  }
  if (st.byMonth) st.maxPain = overallStrike;
  // The order here is the row order of st.table, so it must stay in step with the kRow constants.
  const double c[5] = {total[0].volume, total[0].amount, total[0].netBuy, total[0].oi, total[0].oiChange};
  const double u[5] = {total[1].volume, total[1].amount, total[1].netBuy, total[1].oi, total[1].oiChange};
  for (int r = 0; r < 5; ++r) {
    st.table[r][0] = c[r];
    st.table[r][1] = u[r];
    const bool ratio = r == kRowVolume || r == kRowAmount || r == kRowOpenInterest;
    // Volume, amount and open interest show puts divided by calls, 150 against 200 giving 0.75, or
    // 0 when there are no calls. The other rows show puts minus calls, since their values can be
    // negative or zero.
    st.table[r][2] = ratio ? (std::fabs(c[r]) >= 0.0001 ? u[r] / c[r] : 0) : u[r] - c[r];
  }
  st.table[kRowImpliedVol][0] = total[0].AverageIv(set);
  st.table[kRowImpliedVol][1] = total[1].AverageIv(set);
  st.table[kRowImpliedVol][2] = st.table[kRowImpliedVol][1] - st.table[kRowImpliedVol][0];
  return st;
}

// Fills both lists with one entry per slot. Returns false for a tab out of range, for no slots,
// and when all values seen are practically zero.
bool StatChartValues(const TradeStat& st, int tab, std::vector<double>* call, std::vector<double>* put) {
  call->clear();
  put->clear();
  if (tab < 0 || tab >= kStatMeasures) return false;
  double lo = 0, hi = 0;
  bool first = true;
  auto see = [&](double v) {
    lo = first ? v : std::min(lo, v);
    hi = first ? v : std::max(hi, v);
    first = false;
  };
  for (const TradeStatSlot& s : st.chartSlots) {
    call->push_back(s.call[tab]);
    // By month, measure 6 is one strike stored on both sides; it is passed on as the call value,
    // with a 0 for the put that stays out of the range check.
    put->push_back(st.byMonth && tab == 6 ? 0 : s.put[tab]);
    see(call->back());
    if (!(st.byMonth && tab == 6)) see(put->back());
  }
  return !first && !(std::fabs(lo) < kPricePresent && std::fabs(hi) < kPricePresent);
}
