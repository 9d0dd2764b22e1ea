// The profit-and-loss model of an option position: the legs and their costs, the P&L at expiry,
// today and on later days, break-even points and extremes, the chart's price axis, the lognormal
// law of the underlying at the nearest expiry with the probability of each range, the opening
// premium and margin and the margin curve. The chart window owns one and shows its results.
#pragma once

#include <string>
#include <vector>

#include "options/contracts/ctpcalls.h"
#include "options/strategy/qqclrecord.h"
#include "records/stockrecs.h"

constexpr float kProfitUnbounded = 3.4028235e38f;
constexpr int kProfitSlots = 5;

struct PLRange {
  float low, high;
  int profit;
};

// The pixel frames the window lays out: the P&L chart (left, top, width, height) and the
// probability chart's left and right columns.
struct ProfitGeometry {
  int plTop = 0, plWidth = 600, plHeight = 300;
  int probLeft = 0, probRight = 600;
};

class CQQProfitCalc {
 public:
  CQQProfitCalc();

  // Loads a strategy (keep 0 a new one: the book costs again; keep 1 a refresh keeping the
  // user's costs) and recomputes. FALSE when its underlying is not found: nothing is computed.
  BOOL SetStrategy(QQClRecord record, BOOL keep);
  void Recompute();
  void CalcBreakEven();
  void CalcPriceAxis();
  void CalcDistribution();

  float CalcStrategyPL(float price, const float* years, const float* strikes, const float* costs,
                       BOOL useUnits) const;
  float CalcLegPL(float price, float years, int leg, int unit, float cost) const;
  float CalcTimeValue(int put, float price, float strike, float years) const;
  float CalcMargin(const StockInfo* underlying, float price, const float* years,
                   const float* strikes) const;
  // The at-expiry P&L at a price with the leg costs.
  float ExpiryPL(float price) const;

  // The per-leg tables: costs (book or user), strikes (0 for an underlying leg or a missing
  // security), the remaining years at expiry of the nearest month and on a day offset.
  void LegCosts(float* out) const;
  void LegStrikes(float* out) const;
  void ExpiryYears(float* out) const;
  void YearsAtDay(int offset, float* out) const;
  int LegUnit(int leg) const { return leg >= 0 && leg < kMaxClLegs ? units[leg] : 0; }

  float ProbabilityBelow(float price) const;
  float RangeProbability(float high, float low) const;
  int PriceToX(float price) const;
  float XToPrice(int x) const;
  int PriceToSample(float price) const;
  int XToSample(int x) const;
  float SampleProbability(int j) const;
  float DensityAt(int j) const;
  static double LognormalDensity(double mu, double s, double x);

  std::string ProfitRangeText() const;
  std::string LossRangeText() const;
  // "收入 %.2f元" or "支出 %.2f元"; the sum itself through *value.
  std::string PremiumText(float* value = nullptr) const;
  // The opening margin of the sold legs; FALSE (and 0) when the underlying is not on market 0
  // or 1.
  BOOL OpeningMargin(double* value) const;

  // The multiple: on, each volume is the received one times the multiple (1 to 10000); off sets
  // it to 1 and restores the received volumes.
  void SetMultiple(BOOL on, int multiple);
  void SetUserCosts(const float* costs, BOOL useBook);
  void SetMarginMultiplier(float m) { marginMultiplier = m; }
  void SetGeometry(const ProfitGeometry& g) { geometry = g; }

  // Underlying prices: the last (else the previous close), the buy and sell prices.
  float S0() const;
  float BuyPrice() const;
  float SellPrice() const;
  const StockInfo* Underlying() const;

  // ---- State.
  QQClRecord current{}, received{};
  float userCosts[kMaxClLegs] = {};
  int days[kMaxClLegs] = {};
  float yearsAfterNearest[kMaxClLegs] = {};
  int units[kMaxClLegs] = {};
  short futuresFlag = 0, americanFlag = 0;
  float ratio = 1.0f;
  float histVolatility = 0, customVolatility = 7654321.0f, volatility = 0;
  int nearestDays = 0;
  float T = 0;
  short dayOffsets[4] = {0, 1, 2, 0};   // today, two later days, the margin day
  int useBook = 1;
  float marginMultiplier = 1.2f;
  int multipleOn = 0, multiple = 1;

  float breakEven[kProfitSlots] = {};
  int rangeProfit[kProfitSlots + 1] = {};
  int breakEvenCount = 0, anyBreakEven = 0;
  float maxGain = 0, maxLoss = 0;
  std::string maxGainText, maxLossText;
  int priceDecimals = 4;
  float pricePerPixel = 0, valuePerPixel = 0, lowPrice = 0, highPrice = 0;
  int zeroLine = 0;

  double mu = 0, s = 0, pLo = 0, pHi = 0;
  float densityMax = 0;
  std::vector<double> cumulative;
  std::vector<PLRange> ranges;
  ProfitGeometry geometry;

 private:
  float LegCost(int leg) const;
  std::string RangeText(BOOL profit) const;
};

// An option-and-underlying strategy (kinds 100 to 102) with fewer than four legs gets the
// underlying as a further bought leg of the first contract's unit.
void AppendUnderlyingLeg(QQClRecord* record);

// The margin multiplier of qqdata\QQConfig.ini [QQSYT] "bzjcs" (default 1.2); its text as
// saved, with two decimals. FALSE when the file cannot be written.
float ReadQQMarginMultiplier();
BOOL SaveQQMarginMultiplier(float value);
