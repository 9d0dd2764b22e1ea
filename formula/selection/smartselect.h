// The smart selection's run over the A-shares: its parameters, the six item tables of its window,
// the securities it reads, the attribute groups and signals, and the result cache of the hour.
#pragma once

#include <cstdint>

#include "formula/selection/klinepattern.h"

struct SmartSelectParams {
  int32_t smallCapMax;
  int32_t midCapMax;
  float epsGood;
  float epsFair;
  float epsPoor;
  int16_t newListedDays;
  float netAssetsPerShare;
  float reservePerShare;
  float undistributedPerShare;
};
// Set by the engine's constructor.
extern SmartSelectParams g_SmartSelectParams;

// An entry of the window's item tables; each table ends with an all-zero entry.
struct SmartItem {
  char szName[40];
  int16_t nCode;
  int16_t nTrend;
  int16_t nSubGroup;
};
// Table 1 to 4 the patterns, 5 the fundamental groups, 6 the buy signals; null outside 1..6.
const SmartItem* GetSmartItemTable(int table);

// Attribute flag bits.
enum : int32_t {
  kSmartNewListed = 0x0001,
  kSmartCapMask = 0x0006,      // 4 small, 2 medium, 0 large
  kSmartEarnMask = 0x0018,     // 0 good, 8 fair, 16 poor, 24 loss
  kSmartNetAssets = 0x0020,
  kSmartReserve = 0x0040,
  kSmartUndistributed = 0x0080,
  kSmartSignalFirst = 0x0100,  // "BIAS买入" .. "MTM买入" up to 0x2000
};
// The condition formulas of the buy signals in bit order.
extern const char* const g_SmartSignalFormulas[6];
// Whether flags satisfy group or signal code (201-216, 301-306); flags -1 satisfy none.
bool SmartAttrMatches(int code, int32_t flags);

// The cache of the last run, fresh for an hour from the time it was started.
constexpr int kSmartCacheHeader = 9;
constexpr int kSmartCacheRecord = 14;
constexpr uint32_t kSmartCacheLife = 3600;
bool IsSmartCacheFresh(uint32_t started, uint32_t now);

// What the run reads of the program around it.
class SmartSelectSource {
 public:
  virtual ~SmartSelectSource() = default;
  // The securities to classify, in list order; at most max.
  virtual int List(int* out, int max) = 0;
  virtual const StockInfo* Stock(int index) = 0;
  // Up to max day bars, today's built from the snapshot, oldest first.
  virtual int ReadBars(const StockInfo* info, BarRecord* out, int max) = 0;
  // Forward adjustment for rights over all count bars.
  virtual void Adjust(const StockInfo* info, BarRecord* bars, int count) = 0;
  virtual LONG DaysSinceListing(const StockInfo* info) = 0;
};
// The source over the market data store: both domestic markets' A-shares, the small-and-medium
// board and ChiNext, and in the Hong Kong edition the extended stocks of markets 31, 48 and 71.
SmartSelectSource* GetStoreSmartSource();
