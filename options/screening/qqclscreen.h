// The strategy screening run and its candidate valuation: the candidates of a catalogue
// strategy over one or two months of an option product, the moneyness of their legs, the win
// probability over the outlook ranges or the return at a target price, a threshold or a top-N
// ranking, and the kept strategies in ClChosePzList. The run works on a snapshot of its inputs.
#pragma once

#include <functional>
#include <vector>

#include "datastore/basedata/extralists.h"
#include "options/screening/qqclchose.h"
#include "options/strategy/qqcleval.h"

// The at-the-money strike of strike rows (first contracts, else second ones; either may be
// null): the strike nearest S, the lower of two equally near; S - FLT_MAX with no strike.
float FindAtmStrike(const int* first, const int* second, int rows, float S);
// 1 when a's key is above b's by more than 0.0001, -1 below, else 0.
int CompareRankKeys(double a, double b);

struct QQClScreenInputs {
  const FuturesProduct* product = nullptr;
  int underlying = -1;            // security index
  int strategy = 0;               // catalogue number 0 to 27
  int month1 = 0, month2 = 0;     // positions in the product's months (rows 1 and 2)
  QQClChoseRecord choices{};      // moneyness, groups, mode, ranking
};

class CQQClScreenRun {
 public:
  // The candidates of the strategy in generation order, with the at-the-money strikes.
  void Generate(const QQClScreenInputs& in);
  // The candidate's legs within the moneyness flags at the underlying price S.
  bool PassesMoneyness(const QQClRecord& c, float S) const;

  // The evaluation of one candidate (its terms and quotes), the profit at P, the win count over
  // [from, to] and the capital (net premium paid plus the margins of the sold legs).
  void FillEval(const QQClRecord& c);
  float CalcPayoff(const QQClRecord& c, float P) const { return GetQQClProfit(eval, c, P); }
  void CountWins(const QQClRecord& c, float from, float to, int* samples, int* wins) const;
  float CalcCapital(const QQClRecord& c) const;

  // The whole run: validation (0 ok, else 1 rise, 2 fall, 3 consolidation bounds invalid, and
  // nothing changes), generation, valuation and ranking into *out (emptied once validation
  // passes). pump is called before every fifth candidate and stops the run when it answers
  // false; progress gets each candidate done.
  int Run(const QQClScreenInputs& in, std::vector<QQClRecord>* out,
          const std::function<bool()>& pump = {}, const std::function<void(int)>& progress = {});

  std::vector<QQClRecord> candidates;
  float atm[4] = {};              // per leg row; for 16 to 27 all the same
  float S = 0;                    // the underlying's price of the run
  QQClEvalInfo eval;
  bool stopped = false;
  float lastWinProb = 0;          // of the last candidate valued by price range

 private:
  QQClScreenInputs in_;
};

// The message of a failed validation (GB), empty for 0.
const char* QQClScreenBoundsMessage(int failedGroup);
