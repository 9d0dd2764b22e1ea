// The cost distribution of the chips panel: its settings record (cbset.dat) and the computation
// of the holdings by price at the K-line cursor bar, with its layers and statistics. No window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

struct BarRecord;
struct StockInfo;

#pragma pack(push, 1)
// The whole of cbset.dat, little-endian.
struct CostDistSettings {
  float decay;               // 0   turnover decay coefficient, 0.1 to 10
  int32_t shape;             // 4   0 uniform, 1 triangle
  int32_t flag;              // 8   always 1
  BYTE reserved12[10];       // 12
  int16_t farCount;          // 22  0..6
  int16_t nearCount;         // 24  0..6
  int16_t farPeriods[6];     // 26  "%d周期前成本"
  int16_t nearPeriods[6];    // 38  "%d周期内成本"
  BYTE reserved50[12];       // 50
};
#pragma pack(pop)
static_assert(sizeof(CostDistSettings) == 62, "cbset.dat is 62 bytes");

constexpr int kCostPeriods = 6;
constexpr int kCostMinPeriod = 5, kCostMaxPeriod = 500;
constexpr float kCostMinDecay = 0.1f, kCostMaxDecay = 10.0f;

// The unit's defaults (periods 10, 5, 20, 30, 60, 100) and the dialog's (5, 10, 20, 30, 60, 100).
void CostDistUnitDefaults(CostDistSettings* s);
void CostDistDialogDefaults(CostDistSettings* s);
// Keeps a record read from disk within its ranges: counts 0..6, periods 0 (unused) or 5..500,
// decay 0.1..10 (not a number: 1.0).
void ClampCostDistSettings(CostDistSettings* s);
// cbset.dat of the user folder.
std::string CostDistSettingsPath();
// Reads the file into the zeroed record (a short file as far as it goes), clamped; FALSE when it
// cannot be opened (the record is then left zeroed).
BOOL ReadCostDistSettings(const char* path, CostDistSettings* s);
// Creates or truncates the file with the 62 bytes; FALSE when it cannot be written.
BOOL WriteCostDistSettings(const char* path, const CostDistSettings& s);

constexpr int kCostBuckets = 1000;
constexpr int kCostSnapshots = 50;
constexpr int kCostSnapshotEvery = 100;
constexpr int kCostMaxBars = 24000;

// One far or near layer.
struct CostLayer {
  int periods = 0;                       // N, 0 not in use
  double dist[kCostBuckets] = {};
  double rows[kCostBuckets] = {};
  double share = 0;
  double sum = 0;                        // working sum of the statistics
};

// What the chart publishes that the computation reads.
struct CostDistInput {
  const BarRecord* bars = nullptr;
  int barCount = 0;
  int period = 0;
  int cursorBar = -1;
  int topY = 0, bottomY = 0, closeY = 0, cursorY = 0;
  float cursorPrice = 0;
  double highPrice = 0, lowPrice = 0;
};

// The distribution, its snapshots every 100 bars, its layers and its statistics.
class CCostDist {
 public:
  CCostDist();

  // Layer periods and both drawing orders from the settings (all six of each list).
  void SetLayerPeriods();
  // Circulating shares (10^4) per bar: an index's market total, else the security's circulating
  // or H shares by the store's capital records at each bar's date.
  void FillFloatShares(const StockInfo* security);
  // Every bar gets the same circulating shares (tests, securities the store does not cover).
  void SetFloatShares(float shares);
  // The bucket scale from the bars' highs and the window's height; clears the snapshots.
  void PrepareScale();
  // The distribution at the cursor bar, the layers, the row sums and the statistics.
  void ComputeDistribution();
  void ComputeLayers();
  void ComputeStatistics();
  void ClearSnapshots();
  void ClearLayers();

  double Volume(int i) const;
  double Turnover(int i) const;
  int Bucket(double price) const { return static_cast<int>(price * multiplier / bucketStep - bucketBase); }
  double BucketPrice(int i) const { return static_cast<double>(i) * bucketStep / multiplier; }
  // The share of holdings at or below the price's bucket.
  double ProfitAt(double price) const;
  // Adds (sign 1) or takes out (-1, floored at 0 where the shape says) w over the bar's buckets.
  void Spread(double* dist, const BarRecord& bar, double w, int sign) const;

  CostDistSettings settings{};
  CostDistInput in;
  BOOL indexVolume = FALSE;              // volumes of an index (GetTickVolume's plain flag)
  std::vector<float> floatShares;
  WORD snapshotBar[kCostSnapshots] = {};
  std::vector<double> snapshots;         // 50 x 1000
  double distribution[kCostBuckets] = {};
  double rowSums[kCostBuckets] = {};
  CostLayer nearLayers[kCostPeriods], farLayers[kCostPeriods];
  CostLayer* nearOrder[kCostPeriods] = {};
  CostLayer* farOrder[kCostPeriods] = {};
  int bucketBase = 0, maxBucket = 0;
  int multiplier = 100, bucketStep = 1, rowPixels = 1;
  int rows = 0;
  double maxRowSum = 0;
  double profitRatio = 0;
  float cost5 = 0, cost95 = 0, cost15 = 0, cost85 = 0, avgCost = 0;
  double concentration90 = 0, concentration70 = 0;
  double total = 0;                      // T of the statistics
  int valid = 0;
  double pixelsPerPrice = 0;
  double pricePerRow = 0;
};
