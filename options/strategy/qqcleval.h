// The strategy evaluation engine: a strategy valued at the nearest expiry among its legs, from
// one evaluation record of its legs' market inputs. Profit at a price (later legs keep their
// time value), break-evens and extremes, the lognormal law of the underlying and range
// statistics. Also the exchange margin of a sold option.
#pragma once

#include <climits>
#include <vector>

#include "options/strategy/qqclrecord.h"
#include "records/stockrecs.h"

constexpr float kQQClUnlimited = 3.4028235e38f;
constexpr float kQQClTiny = 0.00009f;
constexpr int kQQClBreakEvens = 5;

struct QQClEvalInfo {
  short futuresOpt = 0;     // the option library's futures flag
  short american = 0;
  float volatility = 0;     // of the underlying, a fraction
  float ratio = 0;          // exercise ratio
  int decimals = 0;         // price decimals; one tick is 10^-decimals
  float years = 0;          // to the nearest expiry
  float underlyingPrice = 0;
  float days[kMaxClLegs] = {};       // per leg: days to its expiry plus one
  float yearsLeft[kMaxClLegs] = {};  // per leg: years after the nearest expiry
  int unit[kMaxClLegs] = {};
  float premium[kMaxClLegs] = {};    // per unit, paid (buy) or received (sell)
  float strike[kMaxClLegs] = {};
  float userVolatility = -1;   // the user's volatility of the nearest month (fraction), or < 0
  // Results.
  float maxProfit = 0;      // kQQClUnlimited: unlimited
  float maxLoss = 0;        // -kQQClUnlimited: unlimited
  float breakEven[kQQClBreakEvens] = {};
  int profitBelow = 0;
  int profitAbove[kQQClBreakEvens] = {};
  int hasBreakEven = 0;
  int breakEvenNum = 0;
  // The law of ln(price) at the nearest expiry, over [lnLow, lnHigh] = mu -/+ 3 sigma.
  float mu = 0, sigma = 0, lnLow = 0, lnHigh = 0;
  std::vector<double> cumDist;   // running sums over the table's points
};

// One price tick of the decimals (0 to 6).
double QQClTick(int decimals);

float GetQQClProfit(const QQClEvalInfo& info, const QQClRecord& strategy, float price);
// Theoretical value less intrinsic value of one option (callPut 0 call, 1 put, else 0).
float GetQQClTimeValue(const QQClEvalInfo& info, short callPut, float price, float strike,
                       float yearsLeft);
void CalcQQClProfitStat(QQClEvalInfo* info, const QQClRecord& strategy);
// Zeroes the results and the law.
void ClearQQClResults(QQClEvalInfo* info);

void CalcQQClDistribution(QQClEvalInfo* info, const StockInfo* underlying);
double LogNormalDensity(double mu, double sigma, double x);
// The table position of ln(price): INT_MIN below lnLow, INT_MAX above lnHigh.
int GetQQClDistIndex(const QQClEvalInfo& info, float logPrice);
// cumDist[position] over its last element; kQQClUnlimited outside the table.
float GetQQClDistValue(const QQClEvalInfo& info, int position);
// The probability that the underlying ends at or below the price.
float GetQQClBelowProb(const QQClEvalInfo& info, float price);

// Over [low, high]: its ticks, the profitable ones (added to what *profitTicks holds when the
// strategy has no break-even and loses everywhere), the highest and lowest profit.
void CalcQQClRangeStat(const QQClEvalInfo& info, const QQClRecord& strategy, float low, float high,
                       int* ticks, int* profitTicks, float* highest, float* lowest);

// The exchange margin per unit of the underlying of one sold option: U the underlying's previous
// close, P0 the option's, K its strike; rates 12 %/7 % for a fund underlying ("51", "159"),
// else 21 % (call) or 19 % (put) and 10 %.
bool IsQQFundUnderlying(const char* code);
double QQExchangeMargin(bool fund, int callPut, double U, double P0, double K);
// The margin of a sold option leg (0 for any other): with the futures plug-in logged in its
// margin of one contract times the volume (0 when it cannot answer), else the exchange margin
// with U and the contract's previous close and strike, times unit and volume.
double QQSoldLegMargin(const StockInfo* underlying, double U, const QQClLeg& leg, int unit,
                       bool pluginLoggedIn);
