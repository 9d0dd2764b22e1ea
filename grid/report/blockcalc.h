// The figures of the sector analysis: one member's change, volume and amount for today (from its
// snapshot) or over a date range (from its day bars), the sums of a sector's members, and the
// per-run cache of the range figures. No window is needed here.
#pragma once

#include <unordered_map>

#include "records/barrecord.h"
#include "records/stockrecs.h"

// A figure equal to this has no value: drawn as "--  " and sorted last.
constexpr float kBlockNoValue = 7654321.0f;

enum BlockFigure {
  kBfAvgChange, kBfWeightedChange, kBfVolume, kBfAmount, kBfMarketShare, kBfTurnover, kBfPe,
  kBfLeader, kBfMembers, kBfRising, kBfMainNet, kBfMainShort, kBfMainLong, kBfInflow,
  kBlockFigures
};

struct BlockStatRow {
  float v[kBlockFigures];
};

inline bool IsBlockNoValue(float v) { return v == kBlockNoValue; }
void SetBlockRowNoValue(BlockStatRow* row);

// One member's contribution: volume in lots, amount, change as a fraction, and whether the
// change counts in the average's divisor.
struct BlockMemberFigures {
  double volume = 0, amount = 0, change = 0;
  bool valid = false;
};

// Today's figures from the snapshot; false when the member is left out (no previous close). A
// member without a trade today changes 0 and is not valid; the change is bounded by the member's
// own price limit (with half a point of tolerance) where it has one.
bool TodayMemberFigures(const StockInfo* s, const CurrQuote& q, BlockMemberFigures* out);

// Range figures from `count` day bars dated up to the end, of which `inRange` are dated within
// [start, end]: volume and amount of the bars after the one before the start up to the end, and
// the change from that bar's close to the end's.
BlockMemberFigures RangeMemberFigures(const BarRecord* bars, int count, int inRange, LONG start,
                                      LONG end);

// The sums over one sector's members, finished into a row.
class BlockRowSums {
 public:
  // `price` the last price or, without a trade, the previous close.
  void Add(int security, const StockInfo* s, const CurrQuote& q, const BlockMemberFigures& f);
  // The row with the member count and, when `today`, the four main-force sums given.
  void Finish(int members, BlockStatRow* out) const;

 private:
  double changeSum_ = 0, volume_ = 0, amount_ = 0, capital_ = 0, weighted_ = 0, shares_ = 0;
  double marketValue_ = 0, profit_ = 0, largest_ = -999999;
  int leader_ = -1, valid_ = 0, rising_ = 0;
};

// The range figures of each security once per calculation run, however many sectors hold it.
class BlockRangeCache {
 public:
  // Starts a run: the figures of the previous run are dropped at the first lookup.
  void NewRun() { fresh_ = true; }
  template <class Compute>
  const BlockMemberFigures& Get(int security, Compute compute) {
    if (fresh_) {
      map_.clear();
      fresh_ = false;
    }
    auto it = map_.find(security);
    if (it == map_.end()) {
      it = map_.emplace(security, compute()).first;
      ++computed_;
    }
    return it->second;
  }
  // How many securities were computed since the cache was made.
  int Computed() const { return computed_; }

 private:
  std::unordered_map<int, BlockMemberFigures> map_;
  bool fresh_ = true;
  int computed_ = 0;
};
