// The trading statistics of one option product: totals, calls against puts, the max-pain point
// and the chart slots by strike (one month) or by expiry month (all months).
#pragma once

#include <vector>

#include "datastore/basedata/extralists.h"

constexpr int kStatMaxStrikes = 50;
constexpr int kStatMaxSlots = 100;
constexpr int kStatMeasures = 7;   // volume, amount, net buy, open interest, its change, iv %, pain

enum StatTotal { kTotVolume, kTotFace, kTotAmount, kTotTrades, kTotOpenInterest, kStatTotals };
enum StatRow { kRowVolume, kRowAmount, kRowNetBuy, kRowOpenInterest, kRowOiChange, kRowImpliedVol,
               kStatRows };

struct TradeStatSettings {
  int method = 1;      // 0 arithmetic mean, 1 weighted mean
  int weighting = 1;   // 0 by volume, 1 by vega
};

struct TradeStatSlot {
  double key = 0;                  // the strike, or the month YYYYMM
  double call[kStatMeasures] = {};
  double put[kStatMeasures] = {};
};

struct TradeStat {
  double totals[kStatTotals] = {};
  // Per row: call, put, and the comparison (put ÷ call, put - call, or put - call for iv).
  double table[kStatRows][3] = {};
  double maxPain = 0;              // the strike shown as the max-pain point
  std::vector<double> strikes;     // of the chosen month, ascending
  std::vector<int> months;         // YYYYMM of the product, ascending
  std::vector<TradeStatSlot> chartSlots;
  bool byMonth = false;
  int quoteDate = -1;              // yyyymmdd of the newest quote evaluated
};

// The distinct strikes of a product month, ascending, those closer than 0.0001 as one, at most 50.
std::vector<double> StatStrikes(const FuturesProduct& p, int month);
// monthChoice 0 for all months, k for the k-th month of the product.
TradeStat ComputeTradeStat(const FuturesProduct& p, int monthChoice, const TradeStatSettings& s);
// The smallest total pain's strike over the strikes (the lower one on a tie); -1 without strikes.
int MaxPainSlot(const std::vector<double>& callPain, const std::vector<double>& putPain);

// The chart's values of a tab (0 to 6) per slot; for tab 6 by strike the call and put pains, by
// month the max-pain strike in `call`. False when every value is below 0.00009 in magnitude:
// then only the axes and titles are drawn.
bool StatChartValues(const TradeStat& st, int tab, std::vector<double>* call, std::vector<double>* put);
