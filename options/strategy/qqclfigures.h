// The figures of listed strategies: each strategy's evaluation record filled from the store
// (its contracts' terms when the list is built, quotes at each computation), and the twelve
// figures of a row: net premium, margin, expected return, return rate, probability of profit,
// maximum profit and loss, and the five greeks. In the screening-results mode the probability
// and the extremes are measured over the screening's outlook ranges instead.
#pragma once

#include <vector>

#include "options/screening/qqclchose.h"
#include "options/strategy/qqcleval.h"

constexpr int kQQClFigures = 12;
enum QQClFigureColumn {
  kFigPremium, kFigMargin, kFigExpected, kFigReturnRate, kFigWinProb, kFigMaxProfit, kFigMaxLoss,
  kFigDelta, kFigGamma, kFigTheta, kFigVega, kFigRho
};
// The column titles (GB).
const char* QQClFigureTitle(int column);

// The terms of the legs whose contracts are found: strikes, units, days to expiry + 1, the first
// leg's decimals, flags and ratio (the last found leg's with lastLegTerms), the nearest expiry
// and the years left after it, the user volatility of the nearest month. futuresMarket7 counts
// market 7 among the spot option markets too. Nothing for an unknown underlying.
void PrepareQQClEval(QQClEvalInfo* info, const QQClRecord& s, bool lastLegTerms = false,
                     bool futuresMarket7 = false);
// The quotes: the underlying's price (last, else previous close), each leg's premium (the first
// ask for a bought leg, the first bid for a sold one, falling back to the last price and the
// previous close) and the volatility (the user's, else the contracts' historical one).
void QuoteQQClEval(QQClEvalInfo* info, const QQClRecord& s);
// Sum of sign x unit x stored volume x premium; sign +1 for sold legs with soldPositive.
float QQClNetPremium(const QQClEvalInfo& info, const QQClRecord& s, bool soldPositive);
// The margin of the sold legs (plug-in or exchange formula), against the underlying's previous
// close; onlyDomestic: 0 unless the underlying is of market 0 or 1.
float QQClMargin(const QQClEvalInfo& info, const QQClRecord& s, bool onlyDomestic);

class CQQClFigures {
 public:
  // The strategies (at most 500 kept) and their terms; screening: the results mode.
  void Rebuild(const std::vector<QQClRecord>& list, bool screening);
  int Count() const { return static_cast<int>(rows.size()); }
  // One column (0 to 11) or all (-1) of a row.
  void CalcClFigures(int row, int column);
  // One column for every row, before sorting by it.
  void CalcColumn(int column);
  // The screening variant: probability over the outlook ranges of the choices, highest and
  // lowest profit there.
  void CalcChoseFigures(const QQClEvalInfo& info, const QQClRecord& s, int row);

  struct Row {
    QQClRecord strategy;
    QQClEvalInfo info;
    float fig[kQQClFigures] = {};
    float choseProb = 0, choseMax = 0, choseMin = 0;
  };
  std::vector<Row> rows;
  bool screeningMode = false;
  // The outlook ranges the results mode reads; the process-wide choices by default.
  const QQClChoseRecord* choices = &g_QQClChose;
};
