// The index contribution: one calculator per main index keeps the constituents with their
// weights and turns a new price into index points; the rules that pick each index's
// constituents and the shares they count.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

struct StockInfo;

struct IndexContribEntry {
  short market = 0;
  char code[13] = {};
  float prevClose = 0;
  float last = 0;
  float shares = 0;          // counted shares, units of 10,000
  double weight = 0;         // shares / sum(shares x prevClose)
  float contribution = 0;    // index points
};

class CIndexContribCalc {
 public:
  // 0 for an empty name, a base below 0.001 or maxCount <= 0 (then not ready).
  int Init(const char* name, float baseValue, int maxCount);
  // 0 when not ready, full, for an empty code, or a previous close or shares below 0.0001.
  int AddConstituent(short market, const StockInfo* stock, float last, float prevClose, float shares);
  // 0 (no weights) when the sum of shares x previous close is below 0.0001.
  int ComputeWeights();
  // The entry of the market whose code equals the given ignoring case: a price of at least
  // 0.0001 becomes its last price and contribution = (price - prevClose) x base x weight, a
  // smaller one sets the contribution to 0. 0 when not ready, without weights or entry.
  int UpdatePrice(short market, const char* code, float price);
  // The entries; their count, 0 unless ready with weights.
  int GetEntries(const IndexContribEntry** out) const;

  int ready = 0, weightsDone = 0;
  char name[25] = {};
  float baseValue = 0;
  int maxCount = 0;
  std::vector<IndexContribEntry> entries;
};

constexpr int kIndexContribTabs = 8;
constexpr int kIndexContribMax = 19900;
// The tab names ("上证指数", ...), their index codes and markets.
struct IndexContribTab {
  const char* name;
  short market;
  const char* indexCode;
};
extern const IndexContribTab kIndexContribTabList[kIndexContribTabs];

// 沪深300's banded free-float ratio of circulating / A shares (0 without A shares).
float BandedFreeFloat(float circulating, float aShares);
// A shares of the record: total less B and H shares (units of 10,000).
float AShares(const StockInfo& s);
// A newly listed security: listed after 20000101 and less than 14 days before today.
bool IsNewListing(LONG listDate, LONG today);
// Whether a Shanghai (tab 0) or Shenzhen (tab 2) composite takes the security, and the shares
// it counts; 0 when refused.
float CompositeShares(int tab, const StockInfo& s, float prevClose, LONG today);

// The eight calculators from the store: each index's previous close as base, the constituents
// with their quotes and counted shares, the weights computed.
void BuildIndexContribCalcs(CIndexContribCalc (&calcs)[kIndexContribTabs], LONG today);
// The tab's candidates' current quotes handed to its calculator.
void UpdateIndexContribPrices(CIndexContribCalc& calc, int tab);
