// The strategy screening run.
#include "options/screening/qqclscreen.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionterms.h"
#include "options/strategy/qqclfigures.h"

namespace {

// Builds the candidate combinations for one strategy out of the option chain, drops those whose
// legs have an unwanted moneyness and keeps the ones that pass a threshold or rank highest. Run
// drives it: it checks the bounds, calls Generate, then takes the candidates one by one through
// PassesMoneyness, FillEval and either CountWins or CalcCapital. The order counts, because
// Generate sets in_, candidates and atm for PassesMoneyness, and FillEval sets eval for the two
// calculations. The pump callback can end the loop early.
constexpr float kEps = 0.00009f;

// On false *strike is left unset, so callers must test the result before they use it.
bool StrikeOf(int index, float* strike) {
  const ExtStockInfo* x = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetExtInfoByIndex(index) : nullptr;
  if (!x) return false;
  OptionContractTerms t{};
  GetOptionContractTerms(*x, &t);
  *strike = t.strike;
  return true;
}

// Falls back to the previous close while the last price is not above kEps. Without a stock record
// it returns 0 and leaves *decimals alone.
float PriceOf(int index, int* decimals) {
  const StockInfo* s = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return 0;
  CurrQuote q{};
  if (!g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr))
    g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
  if (decimals) *decimals = GetPriceDecimals(s);
  return q.fNow > kEps ? q.fNow : q.fPrevClose;
}

int MonthCode(const FuturesProduct* p, int pos) {
  return pos >= 0 && pos < p->nCount && pos < kProductMonths ? static_cast<int>(p->lMonthKey[pos]) : -1;
}

}  // namespace

// Relies on ascending strikes: it stops at the first one not below S, since later ones lie farther
// off. With 100, 105, 110 and S 103 it returns 105; on a tie the lower strike stays. With no
// strike the result is about -FLT_MAX, which matches no contract in PassesMoneyness.
float FindAtmStrike(const int* first, const int* second, int rows, float S) {
  float best = S - FLT_MAX;
  bool any = false;
  for (int r = 0; r < rows && r < kChainCapacity; ++r) {
    float K;
    if (!((first && first[r] >= 0 && StrikeOf(first[r], &K)) ||
          (second && second[r] >= 0 && StrikeOf(second[r], &K))))
      continue;
    if (!any || std::fabs(K - S) < std::fabs(best - S)) best = K;
    any = true;
    if (K >= S - kEps) break;
  }
  return best;
}

int CompareRankKeys(double a, double b) {
  if (a > b + 0.0001) return 1;
  if (a < b - 0.0001) return -1;
  return 0;
}

const char* QQClScreenBoundsMessage(int failedGroup) {
  switch (failedGroup) {
    case 1: return "标的价格上涨设置不合法!";
    case 2: return "标的价格下跌设置不合法!";
    case 3: return "标的价格盘整设置不合法!";
    default: return "";
  }
}

void CQQClScreenRun::Generate(const QQClScreenInputs& in) {
  in_ = in;
  candidates.clear();
  std::fill(std::begin(atm), std::end(atm), 0.0f);
  const FuturesProduct* p = in.product;
  if (!p || in.strategy < 0 || in.strategy >= kQQClStrategies) return;
  const std::vector<QQClTemplate> templates = BuildQQClTemplates();
  QQClRecord T = templates[static_cast<size_t>(in.strategy)].record;
  T.index = in.underlying;
  const int s = in.strategy;
  const float price = PriceOf(in.underlying, nullptr);
  const int m1 = MonthCode(p, in.month1);
  const int m2 = (s >= 10 && s <= 13) ? MonthCode(p, in.month2) : m1;
  std::vector<int> first((size_t)kChainCapacity), second((size_t)kChainCapacity);
  std::vector<short> f1((size_t)kChainCapacity), f2((size_t)kChainCapacity);
  auto side = [&](int leg) { return T.legs[leg].cp == 0 ? 'C' : 'P'; };
  auto add = [&](std::initializer_list<int> legs) {
    QQClRecord c = T;
    int k = 0;
    for (int sec : legs) c.legs[k++].index = sec;
    candidates.push_back(c);
  };

  if (s <= 3) {
    const int n = BuildCalendarPairs(p->nMarket, p->Code, side(0), m1, 0, -1, first.data(),
                                     second.data(), f1.data(), f2.data(), kChainCapacity);
    atm[0] = FindAtmStrike(first.data(), nullptr, n, price);
    for (int r = 0; r < n; ++r)
      if (first[(size_t)r] >= 0) add({first[(size_t)r]});
    return;
  }
  if (s <= 15) {
    const int n = BuildCalendarPairs(p->nMarket, p->Code, side(0), m1, side(1), m2, first.data(),
                                     second.data(), f1.data(), f2.data(), kChainCapacity);
    atm[0] = FindAtmStrike(first.data(), nullptr, n, price);
    atm[1] = FindAtmStrike(second.data(), nullptr, n, price);
    for (int i = 0; i < n; ++i) {
      if (first[(size_t)i] < 0) continue;
      for (int j = 0; j < n; ++j) {
        if (second[(size_t)j] < 0) continue;
        // Rows ascend in strike, so i < j puts the first leg at the lower one. With three full
        // rows, strategies 6 and 8 give (0,1), (0,2) and (1,2), strategies 10 to 15 the three
        // equal pairs, and 4 and 5 all nine.
        const bool fits = (s == 6 || s == 8) ? i < j : (s == 7 || s == 9) ? j < i : s >= 10 ? i == j : true;
        if (fits) add({first[(size_t)i], second[(size_t)j]});
      }
    }
    return;
  }
  const int R = BuildOptionChain(p->nMarket, p->Code, m1, first.data(), second.data(), kChainCapacity);
  const float a = FindAtmStrike(first.data(), second.data(), R, price);
  std::fill(std::begin(atm), std::end(atm), a);
  const std::vector<int>& calls = first;
  const std::vector<int>& puts = second;
  const bool putSide = s == 17 || s == 19 || s == 21 || s == 23;
  const std::vector<int>& same = putSide ? puts : calls;
  for (int N = 0; N < R; ++N) {
    if (calls[(size_t)N] < 0) continue;
    for (int L = N + 1; L < R; ++L) {
      // The legs are spaced evenly in rows, not in strike: N = 2 and L = 4 give W = 6 and a fourth
      // row of 8, which needs R of at least 9.
      const int W = 2 * L - N;
      if (W >= R) continue;
      if (s <= 19) {
        add({same[(size_t)N], same[(size_t)L], same[(size_t)W]});
      } else if (s <= 23) {
        const int T4 = 2 * W - L;
        if (T4 >= R) continue;
        add({same[(size_t)N], same[(size_t)L], same[(size_t)W], same[(size_t)T4]});
      } else if (s <= 25) {
        add({puts[(size_t)N], puts[(size_t)L], calls[(size_t)L], calls[(size_t)W]});
      } else {
        const int T4 = 2 * W - L;
        if (T4 >= R) break;   // grows with L: no later L fits
        add({puts[(size_t)N], puts[(size_t)L], calls[(size_t)W], calls[(size_t)T4]});
      }
    }
  }
}

bool CQQClScreenRun::PassesMoneyness(const QQClRecord& c, float price) const {
  const QQClChoseRecord& ch = in_.choices;
  for (int k = 0; k < c.legNum && k < kMaxClLegs; ++k) {
    const QQClLeg& l = c.legs[k];
    float K;
    // For three and four legs Generate tests just the call of row N, so a combination with a
    // contract missing elsewhere is dropped here.
    if (l.index < 0 || !g_pHqDataMgr->GetStockByIndex(l.index) || !StrikeOf(l.index, &K)) return false;
    const bool itmOn = ch.itmCheck[k], atmOn = ch.atmCheck[k], otmOn = ch.otmCheck[k];
    if (!itmOn && !atmOn && !otmOn) continue;
    const float A = atm[k];
    // The strike in atm[k] passes even with the price to one side of it. At price 103, atm 105 and
    // just the at-the-money box on, a 105 call passes although it is out of the money, while 100
    // and 110 fail.
    const bool nearAtm = atmOn && std::fabs(K - A) < kEps;
    const bool itm = l.cp == 0 ? price > K : price < K;
    const bool otm = l.cp == 0 ? price < K : price > K;
    if (itm && !itmOn && !nearAtm) return false;
    if (!atmOn && std::fabs(price - K) < kEps) return false;
    if (otm && !otmOn && !nearAtm) return false;
  }
  return true;
}

void CQQClScreenRun::FillEval(const QQClRecord& c) {
  PrepareQQClEval(&eval, c, true, true);
  QuoteQQClEval(&eval, c);
}

void CQQClScreenRun::CountWins(const QQClRecord& c, float from, float to, int* samples,
                               int* wins) const {
  if (from > to) return;
  // A thousandth of the range, but never finer than a tick: 100 to 101 with a tick of 0.05 gives n
  // = 20 and 21 samples.
  const double step = std::max(static_cast<double>(to - from) * 0.001, QQClTick(eval.decimals));
  // Over an integer index: P = from + i * step for every P not above to (within a thousandth of
  // a step, for bounds that single precision does not hold exactly).
  const long n = static_cast<long>((static_cast<double>(to) - from) / step + 1e-3);
  for (long i = 0; i <= n; ++i) {
    ++*samples;
    if (CalcPayoff(c, static_cast<float>(from + i * step)) > 0) ++*wins;
  }
}

float CQQClScreenRun::CalcCapital(const QQClRecord& c) const {
  return QQClNetPremium(eval, c, false) + QQClMargin(eval, c, false);
}

int CQQClScreenRun::Run(const QQClScreenInputs& in, std::vector<QQClRecord>* out,
                        const std::function<bool()>& pump,
                        const std::function<void(int)>& progress) {
  stopped = false;
  const QQClChoseRecord& ch = in.choices;
  const LONG on[3] = {ch.riseOn, ch.fallOn, ch.rangeOn};
  for (int g = 0; g < 3; ++g)
    if (on[g] && !(ch.lowerBound[g] >= kEps && ch.upperBound[g] >= kEps)) return g + 1;
  out->clear();
  Generate(in);
  if (candidates.empty()) return 0;
  int decimals = 0;
  S = PriceOf(in.underlying, &decimals);

  // With rankKind 1 and topN of 0 or less both flags are false, and the run keeps nothing.
  const bool rankWin = ch.mode == 0 && ch.rankKind == 1 && ch.topN > 0;
  const bool rankReturn = ch.mode == 1 && ch.rankKind == 1 && ch.topN > 0;
  std::vector<std::pair<double, size_t>> ranking;
  if (rankWin || rankReturn) ranking.reserve(candidates.size());

  for (size_t t = 0; t < candidates.size(); ++t) {
    if (t % 5 == 0 && pump && !pump()) {
      stopped = true;
      break;
    }
    // candidates must not change during the loop, as c refers into it and ranking stores
    // positions. OnScreen guards this by refusing a second run while m_running is set.
    const QQClRecord& c = candidates[t];
    if (progress) progress(static_cast<int>(t) + 1);
    if (!PassesMoneyness(c, S)) continue;
    FillEval(c);
    if (ch.mode == 0) {
      int samples = 0, wins = 0;
      for (int g = 0; g < 3; ++g) {
        if (!on[g]) continue;
        float from, to;
        QQClOutlookRange(ch, g, S, &from, &to);
        CountWins(c, from, to, &samples, &wins);
      }
      // Samples of all groups are pooled: 10 of 21 and 11 of 21 wins give 21 * 100 / 42 = 50,
      // which a threshold of 50 does not let through.
      const float P = samples > 0 ? wins * 100.0f / samples : 0.0f;
      lastWinProb = P;
      if (ch.rankKind == 0) {
        if (P > ch.threshold) out->push_back(c);
      } else if (rankWin) {
        ranking.emplace_back(P, t);
      }
    } else {
      const float X = ch.targetPrice;
      if (X < kEps) continue;
      const float profit = CalcPayoff(c, X);
      const float capital = CalcCapital(c);
      if (ch.rankKind == 0) {
        // Without capital there is no return to judge.
        if (capital != 0 && profit * 100 / capital > ch.threshold) out->push_back(c);
      } else if (rankReturn) {
        ranking.emplace_back(profit, t);
      }
    }
  }
  // After a stop the ranking is dropped, as it could miss better candidates, whereas threshold
  // hits already in out stay.
  if (!stopped && !ranking.empty()) {
    // By the exact key: the tolerance of CompareRankKeys is no ordering a sort may rely on.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int taken = 0;
    // Walked from the back for the highest first; of equal keys the later candidate leads, so 5,
    // 7, 7 with topN 2 takes the third, then the second.
    for (auto it = ranking.rbegin(); it != ranking.rend() && taken < ch.topN; ++it, ++taken)
      out->push_back(candidates[it->second]);
  }
  return 0;
}
