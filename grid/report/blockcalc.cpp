// The sector analysis figures: members' changes for today and over a range, and a sector's sums.
#include "grid/report/blockcalc.h"

#include <algorithm>

#include "datastore/classify/quotemath.h"

namespace {
constexpr double kTiny = 0.0001;
// Tolerance above a price limit for rounding of the limit price.
constexpr double kLimitSlack = 0.005;
constexpr int kJly = 26;   // net profit in the finance figures

// Relies on the bars being in ascending date order. When no bar is that late it returns count, one
// past the last index, so a caller has to clamp the result before indexing with it.
int FirstOnOrAfter(const BarRecord* bars, int count, LONG date) {
  int i = 0;
  while (i < count && bars[i].lDate < date) ++i;
  return i;
}
}  // namespace

void SetBlockRowNoValue(BlockStatRow* row) { std::fill(row->v, row->v + kBlockFigures, kBlockNoValue); }

bool TodayMemberFigures(const StockInfo* s, const CurrQuote& q, BlockMemberFigures* out) {
  *out = BlockMemberFigures{};
  const double pc = q.fPrevClose;
  if (pc < kTiny) return false;
  if (q.dwVolume == 0) return true;   // no trade today: no change, and not in the divisor
  out->volume = q.dwVolume;
  out->amount = q.fAmount;
  double change = (q.fNow - pc) / pc;
  // A member can not move beyond its own limit; a figure beyond it is bad data, bounded there.
  const double up = CalcPriceLimit(s, static_cast<float>(pc), TRUE);
  const double down = CalcPriceLimit(s, static_cast<float>(pc), FALSE);
  // A limit price of zero counts as no limit on that side. With a previous close of 10 and an
  // upper limit of 11, the change is capped at 0.1 + 0.005 = 0.105.
  if (up > kTiny) change = std::min(change, (up - pc) / pc + kLimitSlack);
  if (down > kTiny) change = std::max(change, (down - pc) / pc - kLimitSlack);
  out->change = change;
  out->valid = true;
  return true;
}

BlockMemberFigures RangeMemberFigures(const BarRecord* bars, int count, int inRange, LONG start,
                                      LONG end) {
  BlockMemberFigures f;
  if (count < 1) return f;
  int b = FirstOnOrAfter(bars, count, start);
  // One step back makes the last close before the range the base. With five bars dated 1 to 5,
  // start 3 and end 4, b becomes 1 and e 3, so bars 2 and 3 are summed. If start falls on the
  // first bar, that bar is itself the base and its volume stays out.
  if (b >= 1) --b;
  int e = FirstOnOrAfter(bars, count, end);
  b = std::min(b, count - 1);
  e = std::min(e, count - 1);
  uint32_t volume = 0;
  double amount = 0;
  for (int k = b + 1; k <= e; ++k) {
    volume += bars[k].dwVolume;
    amount += bars[k].fAmount;
  }
  f.volume = volume / 100;
  f.amount = static_cast<float>(amount);
  if (inRange >= 1 && bars[b].fClose > kTiny) {
    f.change = (bars[e].fClose - bars[b].fClose) / bars[b].fClose;
    f.valid = true;
  }
  return f;
}

void BlockRowSums::Add(int security, const StockInfo* s, const CurrQuote& q,
                       const BlockMemberFigures& f) {
  volume_ += f.volume;
  amount_ += f.amount;
  if (f.change > kTiny) ++rising_;
  changeSum_ += f.change;
  // The first member passes because largest_ starts at -999999, but the leader is set only for a
  // rise, so a sector without one keeps -1. On equal changes the earlier member stays.
  if (f.change * 100 > largest_ * 100 + kTiny) {
    largest_ = f.change;
    if (f.change > kTiny) leader_ = security;
  }
  const double pc = q.fPrevClose;
  const double p = q.fNow >= kTiny ? q.fNow : pc;
  const double shares = s ? s->fLTAG : 0;
  if (p > kTiny) {
    capital_ += pc * shares;
    weighted_ += (p - pc) * shares;
  }
  shares_ += shares;
  if (s && p > kTiny && s->fReportMonths != 0) {
    marketValue_ += p * s->fFinance[0] * 10000;
    // The profit is scaled to a full year: a three-month figure counts 12 / 3 = 4 times. The
    // factor 10000 inside 120000 matches the one in marketValue_ and cancels out in the ratio.
    profit_ += s->fFinance[kJly] * 120000 / s->fReportMonths;
  }
  if (f.valid) ++valid_;
}

void BlockRowSums::Finish(int members, BlockStatRow* out) const {
  *out = BlockStatRow{};
  // The market share and the main-force figures stay zero here, because they need data from beyond
  // this sector; CBlockAnalyGrid::Calculate fills them in afterwards.
  float* v = out->v;
  v[kBfLeader] = static_cast<float>(leader_);
  v[kBfMembers] = static_cast<float>(members);
  v[kBfRising] = static_cast<float>(rising_);
  v[kBfVolume] = static_cast<float>(volume_);
  v[kBfAmount] = static_cast<float>(amount_);
  v[kBfAvgChange] = valid_ > 0 ? static_cast<float>(changeSum_ / valid_ * 100) : 0;
  v[kBfWeightedChange] = capital_ > 1 ? static_cast<float>(weighted_ / capital_ * 100) : 0;
  v[kBfTurnover] = shares_ > 1 ? static_cast<float>(volume_ / shares_) : 0;
  v[kBfPe] = profit_ > kTiny ? static_cast<float>(marketValue_ / profit_) : kBlockNoValue;
}
