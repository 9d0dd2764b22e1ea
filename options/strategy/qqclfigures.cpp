// Strategy figures.
#include "options/strategy/qqclfigures.h"

#include <algorithm>
#include <cmath>

#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "login/accountkinds.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/optionvalue.h"
#include "options/strategy/qqclgen.h"

namespace {

// The titles are looked up by column number, so their order has to match the kFig constants that
// index the figures.
const char* const kTitles[kQQClFigures] = {"权利金", "保证金", "预期收益", "收益率%", "盈利概率%",
                                           "最大收益", "最大亏损", "Delta", "Gamma", "Theta",
                                           "Vega", "Rho"};

// A negative index and an absent data manager both end as null, so callers have one case to test.
const StockInfo* Sec(int index) {
  return g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

int LegCount(const QQClRecord& s) { return std::clamp<int>(+s.legNum, 0, kMaxClLegs); }

bool IsOptionLeg(const QQClLeg& l) { return l.cp == 0 || l.cp == 1; }

// The last choice is returned even when it is 0, so a contract without any price yields 0.
float Present(float a, float b, float c) { return a > kQQClTiny ? a : b > kQQClTiny ? b : c; }

// The fallback quote does not fill ext, and a null security leaves everything untouched; callers
// therefore pass zeroed structures.
BOOL Quote(const StockInfo* s, CurrQuote* q, ExtQuoteInfo* ext) {
  if (!s || !g_pHqDataMgr) return FALSE;
  if (g_pHqDataMgr->GetExtQuote(s, q, nullptr, ext, nullptr)) return TRUE;
  return g_pHqDataMgr->GetCurrQuote(s, q, nullptr, nullptr);
}

}  // namespace

const char* QQClFigureTitle(int column) {
  return column >= 0 && column < kQQClFigures ? kTitles[column] : "";
}

// Loads what does not move with the market; QuoteQQClEval adds prices and volatility later. The
// decimals, flags and ratio come from the first leg with terms, or from the last one when
// lastLegTerms is set, as each leg then overwrites them.
void PrepareQQClEval(QQClEvalInfo* info, const QQClRecord& s, bool lastLegTerms,
                     bool futuresMarket7) {
  *info = QQClEvalInfo{};
  const StockInfo* under = Sec(s.index);
  if (!under) return;
  const LONG today = GetServerDate();
  int nearest = INT32_MAX, month = INT32_MAX;
  bool first = true;
  for (int i = 0; i < LegCount(s); ++i) {
    const StockInfo* c = Sec(s.legs[i].index);
    const ExtStockInfo* x = c ? g_pHqDataMgr->GetExtInfoByIndex(s.legs[i].index) : nullptr;
    if (!x) continue;
    OptionContractTerms t{};
    GetOptionContractTerms(*x, &t);
    info->strike[i] = t.strike;
    info->unit[i] = t.contractUnit;
    // The extra day makes a contract that expires today count as 1, which keeps it apart from the
    // 0 of a leg without terms.
    info->days[i] = static_cast<float>(SubLongTime(t.expiryDate, today) + 1);
    if (first || lastLegTerms) {
      info->decimals = GetPriceDecimals(c);
      const int m = c->nMarket;
      info->futuresOpt = (m == 8 || m == 9 || m == 32 || (futuresMarket7 && m == 7)) ? 0 : 1;
      info->american = t.exerciseStyle == 'E' ? 0 : 1;
      info->ratio = t.ratio;
      first = false;
    }
    nearest = std::min(nearest, static_cast<int>(info->days[i]));
    // An expiryMonth of 2506 becomes 202506, the form in which the custom volatility is looked up.
    month = std::min(month, 200000 + t.expiryMonth);
  }
  // If no leg had terms, the start value must not reach the year calculation.
  if (nearest == INT32_MAX) nearest = 0;
  if (nearest < 0) nearest = 0;
  info->years = static_cast<float>(nearest * 0.0027397260273972603);
  // Legs with 30 and 58 days get 0 and 28 / 365 = 0.077 years. The 0 marks a leg that ends at the
  // valuation date and has no time value left.
  for (int i = 0; i < kMaxClLegs; ++i)
    info->yearsLeft[i] = info->days[i] > 0 ? (info->days[i] - nearest) / 365.0f : 0.0f;
  if (month != INT32_MAX) {
    const float v = GetQQCustomVolatility(under->nMarket, under->Code, month);
    // The stored figure is a percentage, so 25 becomes 0.25. Without one the field keeps its
    // negative default, and QuoteQQClEval turns to the historical volatility.
    if (v != kNoCustomVolatility) info->userVolatility = v * 0.01f;
  }
}

// Needs the record from PrepareQQClEval, whose userVolatility it reads. Premiums are written only
// for legs that resolve, so a caller reusing a record has to zero them first.
void QuoteQQClEval(QQClEvalInfo* info, const QQClRecord& s) {
  const StockInfo* under = Sec(s.index);
  info->underlyingPrice = 0;
  if (!under) return;
  CurrQuote uq{};
  Quote(under, &uq, nullptr);
  // While there is no last price, the previous close stands in.
  info->underlyingPrice = uq.fNow > kQQClTiny ? uq.fNow : uq.fPrevClose;
  float hist = 0;
  for (int i = 0; i < LegCount(s); ++i) {
    const QQClLeg& l = s.legs[i];
    const StockInfo* c = Sec(l.index);
    if (!c || !g_pHqDataMgr->GetExtInfoByIndex(l.index)) continue;
    CurrQuote q{};
    ExtQuoteInfo ext{};
    Quote(c, &q, &ext);
    OptionQuoteFields f{};
    GetOptionQuoteFields(ext, &f);
    // Overwritten by each leg, so the last leg that resolves supplies the historical volatility.
    hist = f.histVolatility;
    // A buyer pays the best ask and a seller receives the best bid; an empty side falls back to
    // the last price, then to the previous close.
    if (l.bs == 0) info->premium[i] = Present(q.fSellPrice[0], q.fNow, q.fPrevClose);
    else if (l.bs == 1) info->premium[i] = Present(q.fBuyPrice[0], q.fNow, q.fPrevClose);
  }
  // A user volatility of 0 counts as set; only a negative one means none.
  info->volatility = info->userVolatility >= 0 ? info->userVolatility : hist;
}

// Buying at 0.10 and selling at 0.04 with a unit of 10000 gives -600 when soldPositive is true and
// 600 when it is false.
float QQClNetPremium(const QQClEvalInfo& info, const QQClRecord& s, bool soldPositive) {
  float sum = 0;
  for (int i = 0; i < LegCount(s); ++i) {
    const QQClLeg& l = s.legs[i];
    if (!IsOptionLeg(l) || (l.bs != 0 && l.bs != 1)) continue;
    const float sign = (l.bs == 1) == soldPositive ? 1.0f : -1.0f;
    sum += sign * info.unit[i] * static_cast<float>(l.volume) * info.premium[i];
  }
  return sum;
}

float QQClMargin(const QQClEvalInfo& info, const QQClRecord& s, bool onlyDomestic) {
  const StockInfo* under = Sec(s.index);
  if (onlyDomestic && (!under || (under->nMarket != 0 && under->nMarket != 1))) return 0;
  CurrQuote uq{};
  if (under) Quote(under, &uq, nullptr);
  // Asked once, so all legs of a strategy take their margin from the same source.
  const bool plugin = IsCtpJyLogin();
  double sum = 0;
  for (int i = 0; i < LegCount(s); ++i)
    sum += QQSoldLegMargin(under, uq.fPrevClose, s.legs[i], info.unit[i], plugin);
  return static_cast<float>(sum);
}

// Only the contract terms are loaded here; the figures stay at their initial values until
// CalcColumn or CalcClFigures runs. Strategies beyond kQQClListMax are dropped.
void CQQClFigures::Rebuild(const std::vector<QQClRecord>& list, bool screening) {
  screeningMode = screening;
  rows.clear();
  const size_t n = std::min(list.size(), static_cast<size_t>(kQQClListMax));
  rows.resize(n);
  for (size_t k = 0; k < n; ++k) {
    rows[k].strategy = list[k];
    PrepareQQClEval(&rows[k].info, list[k]);
  }
}

// Pools the switched-on outlook ranges by ticks: 40 of 50 profitable in one and 10 of 50 in
// another give 50 percent. choices must be set before this is called.
void CQQClFigures::CalcChoseFigures(const QQClEvalInfo& info, const QQClRecord& s, int row) {
  Row& r = rows[static_cast<size_t>(row)];
  r.choseProb = r.choseMax = r.choseMin = 0;
  const QQClChoseRecord& c = *choices;
  const double S = info.underlyingPrice;
  const LONG on[3] = {c.riseOn, c.fallOn, c.rangeOn};
  int ticks = 0, profitTicks = 0;
  bool any = false;
  for (int g = 0; g < 3; ++g) {
    if (!on[g]) continue;
    float from, to;
    QQClOutlookRange(c, g, static_cast<float>(S), &from, &to);
    int t = 0, p = 0;
    float highest = 0, lowest = 0;
    CalcQQClRangeStat(info, s, from, to, &t, &p, &highest, &lowest);
    if (from > to) continue;
    ticks += t;
    profitTicks += p;
    // The first range replaces the starting 0; otherwise a strategy that loses everywhere would
    // show a best result of 0.
    r.choseMax = any ? std::max(r.choseMax, highest) : highest;
    r.choseMin = any ? std::min(r.choseMin, lowest) : lowest;
    any = true;
  }
  r.choseProb = ticks > 0 ? profitTicks * 100.0f / ticks : 0.0f;
}

// A negative column computes every figure. The order is fixed: old results are cleared, quotes are
// read, break-evens are derived from them, and only then can the range figures or the distribution
// be worked out.
void CQQClFigures::CalcClFigures(int row, int column) {
  if (row < 0 || row >= Count()) return;
  Row& r = rows[static_cast<size_t>(row)];
  QQClEvalInfo& info = r.info;
  const QQClRecord& s = r.strategy;
  ClearQQClResults(&info);
  // ClearQQClResults keeps the premiums, so without this a leg that no longer resolves would go on
  // using its old price.
  std::fill(std::begin(info.premium), std::end(info.premium), 0.0f);
  QuoteQQClEval(&info, s);
  CalcQQClProfitStat(&info, s);
  if (screeningMode) CalcChoseFigures(info, s, row);
  else CalcQQClDistribution(&info, Sec(s.index));
  auto want = [column](int c) { return column < 0 || column == c; };
  float* f = r.fig;
  // The premium and margin enter the return rate; they are computed whenever it is.
  if (want(kFigPremium) || want(kFigReturnRate)) f[kFigPremium] = QQClNetPremium(info, s, true);
  if (want(kFigMargin) || want(kFigReturnRate)) f[kFigMargin] = QQClMargin(info, s, true);
  if (want(kFigExpected) || want(kFigReturnRate)) {
    float at = info.underlyingPrice;
    // When screening, a target price above kQQClTiny replaces the current price as the point where
    // the profit is taken.
    if (screeningMode && choices->targetPrice > kQQClTiny) at = choices->targetPrice;
    f[kFigExpected] = GetQQClProfit(info, s, at);
  }
  if (want(kFigReturnRate)) {
    // The capital is the margin less the premium received. With no margin and a premium of -600 it
    // is 600, so an expected profit of 300 returns 50 percent. A capital of 0 or less gives a rate
    // of 0.
    const float d = f[kFigMargin] - f[kFigPremium];
    f[kFigReturnRate] = d > kQQClTiny ? f[kFigExpected] * 100 / d : 0.0f;
  }
  if (want(kFigWinProb)) {
    if (screeningMode) {
      f[kFigWinProb] = r.choseProb;
    } else if (!info.hasBreakEven) {
      f[kFigWinProb] = info.profitBelow == 1 ? 100.0f : 0.0f;
    } else {
      // Adds the probability of each profitable stretch. If only prices above 3.1 win and 60
      // percent of the law lies below that, the result is 1 - 0.6, or 40 percent.
      float p = info.profitBelow == 1 ? GetQQClBelowProb(info, info.breakEven[0]) : 0.0f;
      for (int j = 0; j < info.breakEvenNum && j < kQQClBreakEvens; ++j) {
        if (info.profitAbove[j] != 1) continue;
        const float below = GetQQClBelowProb(info, info.breakEven[j]);
        p += j + 1 < info.breakEvenNum ? GetQQClBelowProb(info, info.breakEven[j + 1]) - below
                                       : 1 - below;
      }
      f[kFigWinProb] = p * 100;
    }
  }
  // Screening shows the extremes within the chosen ranges; otherwise they are those of the whole
  // strategy and may be plus or minus kQQClUnlimited.
  if (want(kFigMaxProfit)) f[kFigMaxProfit] = screeningMode ? r.choseMax : info.maxProfit;
  if (want(kFigMaxLoss)) f[kFigMaxLoss] = screeningMode ? r.choseMin : info.maxLoss;
  bool greeks = false;
  for (int c = kFigDelta; c <= kFigRho; ++c) greeks = greeks || want(c);
  // Greeks take a fresh quote and a model run per leg, so they are skipped when another column is
  // wanted.
  if (!greeks) return;
  float sum[5] = {};
  for (int i = 0; i < LegCount(s); ++i) {
    const QQClLeg& l = s.legs[i];
    const StockInfo* c = Sec(l.index);
    if (!c || !IsOptionLeg(l) || !g_pHqDataMgr->GetExtInfoByIndex(l.index)) continue;
    CurrQuote q{};
    ExtQuoteInfo ext{};
    Quote(c, &q, &ext);
    float g[5] = {};
    CalcQQGreeks(c, &q, &ext, nullptr, &g[0], &g[1], &g[2], &g[3], &g[4], nullptr);
    const float sign = l.bs == 1 ? -1.0f : 1.0f;
    // Sums are for the whole position: one sold contract with a delta of 0.5 and a unit of 10000
    // adds -5000.
    for (int k = 0; k < 5; ++k) sum[k] += sign * static_cast<float>(l.volume) * info.unit[i] * g[k];
  }
  for (int k = 0; k < 5; ++k)
    if (want(kFigDelta + k)) f[kFigDelta + k] = sum[k];
}

void CQQClFigures::CalcColumn(int column) {
  // Each row reads its quotes again even for a single column, so the cost grows with the number of
  // rows.
  for (int row = 0; row < Count(); ++row) CalcClFigures(row, column);
}
