// CCostDist: the settings file, the bucket scale, the forward pass with its snapshots, the far
// and near layers, the row sums and the statistics of the cost distribution.
#include "panels/costdist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/util/gbfile.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "panels/markettotals.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

namespace {

// Computes how the holdings at the cursor bar are spread over price buckets. PrepareScale fixes
// the bucket scale for a set of bars; ComputeDistribution then walks the bars, shrinking the old
// holdings by each bar's turnover and adding its volume through Spread, and resumes from snapshots
// where it can. It calls ComputeLayers, gathers buckets into screen rows and ends with
// ComputeStatistics. Distribution, layers and snapshots share one scale, so they are cleared
// together when it changes, and snapshots also have to go when the bars, decay or shape change.
constexpr double kPriceFloor = 0.00009;

void SetDefaults(CostDistSettings* s, const int16_t (&periods)[kCostPeriods]) {
  // Zeroing first gives the reserved bytes a fixed value, since the record is written to disk
  // whole.
  std::memset(s, 0, sizeof *s);
  s->decay = 1.0f;
  s->shape = 1;
  s->flag = 1;
  s->farCount = s->nearCount = kCostPeriods;
  std::memcpy(s->farPeriods, periods, sizeof periods);
  std::memcpy(s->nearPeriods, periods, sizeof periods);
}

// A bar lacking a low or a high has no range to spread volume over.
bool HasPrices(const BarRecord& b) { return b.fLow >= kPriceFloor && b.fHigh >= kPriceFloor; }

// The order lists' exchange sort: an unused entry at p always moves on; `ascending` for the far
// list.
void SortOrder(CostLayer* (&order)[kCostPeriods], bool ascending) {
  for (int p = 0; p < kCostPeriods - 1; ++p)
    for (int q = p + 1; q < kCostPeriods; ++q) {
      const int a = order[p]->periods, b = order[q]->periods;
      if (a == 0 || (ascending ? a > b : a < b)) std::swap(order[p], order[q]);
    }
}

}  // namespace

void CostDistUnitDefaults(CostDistSettings* s) { SetDefaults(s, {10, 5, 20, 30, 60, 100}); }
void CostDistDialogDefaults(CostDistSettings* s) { SetDefaults(s, {5, 10, 20, 30, 60, 100}); }

void ClampCostDistSettings(CostDistSettings* s) {
  // Comparisons with a NaN are false, so it would pass through the clamp below and spoil the
  // turnover results.
  if (std::isnan(s->decay)) s->decay = 1.0f;
  s->decay = std::clamp(s->decay, kCostMinDecay, kCostMaxDecay);
  s->farCount = std::clamp<int16_t>(s->farCount, 0, kCostPeriods);
  s->nearCount = std::clamp<int16_t>(s->nearCount, 0, kCostPeriods);
  for (int16_t* list : {s->farPeriods, s->nearPeriods})
    for (int k = 0; k < kCostPeriods; ++k)
      list[k] = list[k] <= 0 ? 0 : std::clamp<int16_t>(list[k], kCostMinPeriod, kCostMaxPeriod);
}

std::string CostDistSettingsPath() { return std::string(g_UserDir) + "cbset.dat"; }

BOOL ReadCostDistSettings(const char* path, CostDistSettings* s) {
  std::memset(s, 0, sizeof *s);
  FILE* f = path ? GbFileOpen(path, "rb") : nullptr;
  if (!f) return FALSE;
  const size_t got = std::fread(s, 1, sizeof *s, f);
  std::fclose(f);
  (void)got;
  // Clamping also settles fields that a short file left at zero: from an empty file the decay
  // becomes 0.1, the shape is uniform and no layer is in use.
  ClampCostDistSettings(s);
  return TRUE;
}

BOOL WriteCostDistSettings(const char* path, const CostDistSettings& s) {
  FILE* f = path ? GbFileOpen(path, "wb") : nullptr;
  if (!f) return FALSE;
  const bool ok = std::fwrite(&s, 1, sizeof s, f) == sizeof s;
  // Closing flushes buffered bytes and can fail too, so its result counts. It stands first so that
  // the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

// The snapshots form one flat array in which slot s starts at s * kCostBuckets.
CCostDist::CCostDist() : floatShares(3000, 0.f), snapshots(kCostSnapshots * kCostBuckets, 0.0) {
  CostDistUnitDefaults(&settings);
  SetLayerPeriods();
}

void CCostDist::SetLayerPeriods() {
  for (int k = 0; k < kCostPeriods; ++k) {
    farLayers[k].periods = settings.farPeriods[k];
    nearLayers[k].periods = settings.nearPeriods[k];
    // The orders point into this object's own arrays, so the layers can be sorted without moving
    // their data. A copied object would point at the source's layers until this runs on it.
    farOrder[k] = &farLayers[k];
    nearOrder[k] = &nearLayers[k];
  }
  // This is the painting order. A far layer shrinks and a near layer grows with its periods, so
  // short far layers and long near layers come first and the smaller shapes are painted over them.
  SortOrder(farOrder, true);
  SortOrder(nearOrder, false);
}

void CCostDist::SetFloatShares(float shares) {
  const size_t n = static_cast<size_t>(std::max(in.barCount, 3000));
  floatShares.assign(n, shares);
}

void CCostDist::FillFloatShares(const StockInfo* security) {
  const int n = in.barCount;
  // The array never holds fewer than 3000 entries, so only a longer history needs a new size
  // before the fills up to n.
  if (n > 3000) floatShares.assign(static_cast<size_t>(n), 0.f);
  if (!security || n <= 0 || !in.bars) return;
  if (IsIndexStock(security)) {
    MarketTotals t{};
    CalcMarketTotals(security->nMarket, &t);
    std::fill(floatShares.begin(), floatShares.begin() + n, t.totalFloatShares);
    return;
  }
  const float def = security->nType == 2 ? security->fFinance[5] : security->fLTAG;
  // The flat fill gives every bar a count first, so there are usable values even without a data
  // manager.
  std::fill(floatShares.begin(), floatShares.begin() + n, def);
  if (g_pHqDataMgr) g_pHqDataMgr->AdjustPricesForRights(security, in.bars, n, floatShares.data(), def, 0);
}

void CCostDist::ClearSnapshots() {
  // Bar 0 marks a slot as empty, which is what the search in ComputeDistribution tests.
  std::fill(std::begin(snapshotBar), std::end(snapshotBar), WORD{0});
  std::fill(snapshots.begin(), snapshots.end(), 0.0);
}

void CCostDist::ClearLayers() {
  for (CostLayer* list : {farLayers, nearLayers})
    for (int k = 0; k < kCostPeriods; ++k) {
      std::fill(std::begin(list[k].dist), std::end(list[k].dist), 0.0);
      std::fill(std::begin(list[k].rows), std::end(list[k].rows), 0.0);
      list[k].share = list[k].sum = 0;
    }
}

// Chooses the finest price step that still fits the highest high into kCostBuckets buckets, and
// the pixels per row that keep the rows within the same limit.
void CCostDist::PrepareScale() {
  multiplier = 100;
  bucketStep = 1;
  rowPixels = 1;
  bucketBase = 0;
  maxBucket = 0;
  double c = 0;
  for (int i = 0; in.bars && i < in.barCount; ++i) {
    const double high = in.bars[i].fHigh;
    if (high < kPriceFloor) continue;
    // Adding just over a half before the cut to an integer rounds to the nearest hundredth, so
    // 10.05 gives 1005 even if the stored float lies slightly below it.
    const double d = (high * 100 + 0.503) / bucketStep;
    if (d > maxBucket) {
      c = d;
      maxBucket = static_cast<int>(d);
    }
  }
  const int h = in.bottomY - in.topY;
  // A window taller than the number of price steps can show finer ones, so the scale goes to
  // thousandths. The unrounded c keeps its fraction: a high of 3.00 gives 300.503 and then 3005.
  if (h > maxBucket + 1) {
    multiplier = 1000;
    maxBucket = static_cast<int>(c * 10);
  }
  if (maxBucket + 1 > kCostBuckets) {
    // Rounds up to the step that fits. A high of 45.00 gives maxBucket 4500, a step of 5 and then
    // a maxBucket of 900, so a bucket spans 0.05.
    bucketStep = (maxBucket + 1 + 999) / 1000;
    maxBucket /= bucketStep;
  }
  if (h > kCostBuckets) {
    // The smallest whole number of pixels that fits: a height of 2500 fails with 2 (1250 rows) and
    // settles on 3 (833 rows).
    rowPixels = 2;
    while (h / rowPixels > kCostBuckets) ++rowPixels;
  }
  // Stored distributions are indexed by buckets of the old scale and would be read as other prices
  // under the new one.
  ClearSnapshots();
  std::fill(std::begin(distribution), std::end(distribution), 0.0);
  ClearLayers();
}

double CCostDist::Volume(int i) const {
  const double v = GetTickVolume(in.bars[i], indexVolume);
  return IsLongPeriod(in.period) ? v * 100 : v;
}

double CCostDist::Turnover(int i) const {
  // An index out of range or a missing share count is taken as one percent turnover, which also
  // avoids a division by zero.
  if (i >= in.barCount || i < 0 || static_cast<size_t>(i) >= floatShares.size()) return 0.01;
  const double s = floatShares[static_cast<size_t>(i)];
  if (s <= 0.001) return 0.01;
  // Share counts are in ten thousands. A volume of 5,000,000 against 10,000 gives 0.05 at decay 1
  // and 0.1 at decay 2. The cap at 1 keeps the remaining part from turning negative.
  return std::min(1.0, Volume(i) * settings.decay / (s * 10000.0));
}

void CCostDist::Spread(double* dist, const BarRecord& bar, double w, int sign) const {
  const int a = Bucket(bar.fLow), b = Bucket(bar.fHigh);
  // A bar reaching outside the buckets is dropped whole rather than cut, which keeps the writes
  // below within dist.
  if (a < 0 || b < 0 || a >= kCostBuckets || b >= kCostBuckets) return;
  auto put = [&](int k, double v) {
    if (sign > 0) dist[k] += v;
    else dist[k] = settings.shape == 1 ? std::max(0.0, dist[k] - v) : dist[k] - v;
  };
  if (settings.shape == 0) {
    if (a > b) return;
    // With buckets 100 to 103 and w 80, each of the four gets 20.
    const double each = w / (b - a + 1);
    for (int k = a; k <= b; ++k) put(k, each);
  } else if (settings.shape == 1) {
    const int c = (a + b) / 2;
    // A bar of one or two buckets has no room for a slope, and c - a would be a zero divisor.
    if (c == a || c == b) {
      put(c, w);
      return;
    }
    // H is the height at the peak c. With a 100, b 104 and w 40, c is 102 and H is 20, so the
    // buckets get 0, 10, 20, 10 and 0. The peak belongs to the second loop alone and is not
    // counted twice.
    const double H = w / (c - a);
    for (int k = a; k < c; ++k) put(k, (k - a) * H / (c - a));
    for (int k = c; k <= b; ++k) put(k, (b - k) * H / (b - c));
  }
}

void CCostDist::ComputeDistribution() {
  rows = rowPixels > 0 ? (in.bottomY - in.topY) / rowPixels : 0;
  // Without a usable height, price range, bar array or cursor nothing is computed, and valid keeps
  // its value.
  if (rows <= 0 || in.highPrice < 0 || in.lowPrice < 0 || !in.bars || in.cursorBar < 0 ||
      in.cursorBar >= in.barCount || in.barCount > kCostMaxBars)
    return;
  if (floatShares.size() < static_cast<size_t>(in.barCount)) floatShares.resize(static_cast<size_t>(in.barCount), 0.f);
  rows = std::min(rows, kCostBuckets);
  // Resume from the latest snapshot at or before the cursor bar (unfilled slots hold bar 0).
  std::fill(std::begin(distribution), std::end(distribution), 0.0);
  int start = 0;
  // Searching from the newest slot finds the shortest way to the cursor. For cursor bar 730 slot 6
  // holds bar 700, if it was stored, and the walk starts at 701.
  for (int s = kCostSnapshots - 1; s >= 0; --s) {
    if (snapshotBar[s] == 0 || snapshotBar[s] > in.cursorBar) continue;
    std::copy_n(&snapshots[static_cast<size_t>(s) * kCostBuckets], kCostBuckets, distribution);
    start = snapshotBar[s] + 1;
    break;
  }
  for (int i = start; i <= in.cursorBar; ++i) {
    const BarRecord& bar = in.bars[i];
    float& shares = floatShares[static_cast<size_t>(i)];
    if (shares < kPriceFloor) {
      if (i == 0) continue;
      // A missing count takes over the previous bar's, but no less than this bar's volume. It is
      // written back, so later bars and later passes build on it.
      shares = static_cast<float>(std::max<double>(floatShares[static_cast<size_t>(i) - 1], Volume(i)));
    }
    // Old holders sell before the new volume comes in: 1000 held at turnover 0.05 leaves 950, and
    // the bar's volume is added to that. Bars without prices still shrink the holdings.
    const double keep = 1 - Turnover(i);
    for (double& d : distribution) d *= keep;
    if (!HasPrices(bar)) continue;
    Spread(distribution, bar, Volume(i), 1);
    // Bars 100, 200 up to 5000 go to slots 0 to 49. The copy is taken after Spread, so it includes
    // bar i, which is why resuming starts one bar later.
    if (i % kCostSnapshotEvery == 0 && i >= kCostSnapshotEvery && i <= kCostSnapshots * kCostSnapshotEvery) {
      const int slot = i / kCostSnapshotEvery - 1;
      std::copy_n(distribution, kCostBuckets, &snapshots[static_cast<size_t>(slot) * kCostBuckets]);
      snapshotBar[slot] = static_cast<WORD>(i);
    }
  }
  // The layers have to be ready here because the row loop below gathers their buckets along with
  // the distribution's.
  ComputeLayers();

  // Row n takes the buckets above row n - 1's top price up to its own.
  std::fill(std::begin(rowSums), std::end(rowSums), 0.0);
  pricePerRow = (in.highPrice - in.lowPrice) / rows;
  const double x0 = in.lowPrice * multiplier / bucketStep;
  int next = static_cast<int>(x0);
  for (int n = 0; n < rows && next < kCostBuckets; ++n) {
    const double o = (n * pricePerRow + in.lowPrice) * multiplier / bucketStep;
    // next carries on from row to row, so no bucket is counted twice. When a bucket spans more
    // price than a row, some rows stay at zero: with buckets of 0.05 and rows of 0.02 from a low
    // of 10, rows 1 and 2 are empty and row 3 takes bucket 201.
    for (; next <= o && next < kCostBuckets; ++next) {
      rowSums[n] += distribution[next];
      for (CostLayer* list : {farLayers, nearLayers})
        for (int k = 0; k < kCostPeriods; ++k) list[k].rows[n] += list[k].dist[next];
    }
  }
  const double close = in.bars[in.cursorBar].fClose;
  pixelsPerPrice = std::fabs(close - in.lowPrice) > 1e-9 ? (in.bottomY - in.closeY) / (close - in.lowPrice) : 0;
  maxRowSum = 0;
  for (int n = 0; n < rows; ++n) maxRowSum = std::max(maxRowSum, rowSums[n]);
  valid = 1;
  ComputeStatistics();
}

// Walks back from the cursor bar and weighs each volume by what later turnover left of it. Near
// layers collect these remains for their last N bars; far layers start as the whole distribution
// and have the same remains taken out.
void CCostDist::ComputeLayers() {
  const int cursor = in.cursorBar;
  int most = 0;
  for (int k = 0; k < kCostPeriods; ++k) {
    CostLayer& far = farLayers[k];
    CostLayer& near = nearLayers[k];
    std::fill(std::begin(far.dist), std::end(far.dist), 0.0);
    std::fill(std::begin(far.rows), std::end(far.rows), 0.0);
    std::fill(std::begin(near.dist), std::end(near.dist), 0.0);
    std::fill(std::begin(near.rows), std::end(near.rows), 0.0);
    if (far.periods > 0 && far.periods < cursor) std::copy_n(distribution, kCostBuckets, far.dist);
    most = std::max({most, far.periods, near.periods});
  }
  // P is the part still held at the cursor. With turnovers of 0.1 at the cursor bar and 0.2 one
  // bar earlier, the weights going back are 1, 0.9 and 0.72.
  double P = 1;
  for (int i = cursor, j = 0; i > 0 && i > cursor - most; --i, ++j) {
    const BarRecord& bar = in.bars[i];
    if (!HasPrices(bar)) continue;
    const double w = Volume(i) * P;
    for (int k = 0; k < kCostPeriods; ++k) {
      CostLayer& far = farLayers[k];
      CostLayer& near = nearLayers[k];
      // j is 0 at the cursor bar, so N counts that bar: 5 periods at cursor bar 100 cover bars 100
      // down to 96.
      if (far.periods > 0 && far.periods < cursor && j < far.periods) Spread(far.dist, bar, w, -1);
      if (near.periods > 0 && near.periods < cursor && j < near.periods) Spread(near.dist, bar, w, 1);
    }
    // Stays after the use of P, since a bar's own turnover shrinks only older holdings.
    P *= 1 - Turnover(i);
  }
}

double CCostDist::ProfitAt(double price) const {
  // Clamping makes a price over the scale count as its top bucket, so nothing lies above it and
  // the ratio is 1 if there are holdings.
  const double x = std::clamp(price * multiplier / bucketStep, static_cast<double>(bucketBase),
                              static_cast<double>(maxBucket));
  const int o = std::min(static_cast<int>(x), kCostBuckets - 1);
  double below = 0, above = 0;
  for (int i = bucketBase; i <= o; ++i) below += distribution[i] * 0.01;
  for (int i = o + 1; i <= maxBucket && i < kCostBuckets; ++i) above += distribution[i] * 0.01;
  const double t = below + above;
  return t > kPriceFloor ? below / t : 0;
}

void CCostDist::ComputeStatistics() {
  const int last = std::min(maxBucket, kCostBuckets - 1);
  double t = 0;
  for (int i = bucketBase; i <= last; ++i) t += distribution[i] * 0.01;
  total = t;
  profitRatio = ProfitAt(in.bars[in.cursorBar].fClose);
  cost5 = cost95 = cost15 = cost85 = 0;
  concentration90 = concentration70 = 0;
  // Cleared before the early return, so an empty distribution shows shares of zero instead of
  // those of an earlier bar.
  for (CostLayer* list : {farLayers, nearLayers})
    for (int k = 0; k < kCostPeriods; ++k) list[k].sum = list[k].share = 0;
  // An empty distribution has no bands.
  if (t <= kPriceFloor) return;
  // These count the buckets outside each band: those up to and including the lower bound's bucket,
  // and those after the upper bound's.
  int outside90 = 0, outside70 = 0;
  double best = 0.1, s = 0;
  for (int i = bucketBase; i <= last; ++i) {
    s += distribution[i] * 0.01;
    const double f = s / t;
    const float price = static_cast<float>(BucketPrice(i));
    // Zero means the bound has not been reached yet, so the first bucket at which the running
    // share f meets the threshold sets the price.
    if (cost5 == 0) {
      ++outside90;
      if (f >= 0.05) cost5 = price;
    }
    if (cost15 == 0) {
      ++outside70;
      if (f >= 0.15) cost15 = price;
    }
    // avgCost is the price at which the running sum comes closest to half the total, a median
    // rather than a mean.
    const double g = std::fabs(s - t / 2) / t;
    if (g < best) {
      avgCost = price;
      best = g;
    }
    if (cost95 == 0) {
      if (f >= 0.95) cost95 = price;
    } else {
      ++outside90;
    }
    if (cost85 == 0) {
      if (f >= 0.85) cost85 = price;
    } else {
      ++outside70;
    }
    for (CostLayer* list : {farLayers, nearLayers})
      for (int k = 0; k < kCostPeriods; ++k) list[k].sum += list[k].dist[i] * 0.01;
  }
  const int n = last - bucketBase + 1;
  // The result is the band's width as a percentage of the scale, so a smaller number means tighter
  // holdings. With 1000 buckets, 300 outside below and 500 above, it is 20.
  concentration90 = 100 - outside90 * 100.0 / n;
  concentration70 = 100 - outside70 * 100.0 / n;
  for (CostLayer* list : {farLayers, nearLayers})
    for (int k = 0; k < kCostPeriods; ++k) list[k].share = list[k].sum / t;
}
