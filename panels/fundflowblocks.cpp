// The fund-flow condition list and the fund-flow ranking list over the home-market securities.
#include "panels/fundflowblocks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/settings/usersettings.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/classify/fundflow.h"

// Answers two lists of security indices, asked for by list type through Reader once
// InstallFundFlowLists has registered it. Both lists bring quotes and statistics up to date first,
// then walk the index range and let FlowQuote drop what has no usable prices. The condition list
// derives a price change and two net inflows per security and lets MatchCondition decide. The
// ranking list takes the 30 largest of each switched-on kind through TopOf and keeps the
// securities found in all of them.
CFundFlowBlocks g_FundFlowBlocks;

namespace {

constexpr double kFlowLimit = 3000000;
// Atomic because it can be replaced while a ranking on another thread reads it; null means the
// grid column's figure is used.
std::atomic<FundFlowRankSource> g_rankSource{nullptr};

// The home-market security's quote when it takes part in the fund-flow statistics (A-shares) and
// both its previous close and its last price are prices.
bool FlowQuote(int index, CurrQuote* q) {
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  if (!s || !IsFundFlowGp(s, TRUE)) return false;
  if (!g_pHqDataMgr->GetCurrQuote(s, q, nullptr, nullptr)) return false;
  // The lower bound on the previous close protects the division in GetConditionGp, and a last
  // price of 0 would otherwise count there as a fall of 100 %.
  return q->fPrevClose >= 0.0001f && q->fNow >= 0.0001f;
}

int Reader(int listType, int* out, int maxCount) {
  return listType == 24 ? g_FundFlowBlocks.GetConditionGp(out, maxCount)
                        : g_FundFlowBlocks.GetRankGp(out, maxCount);
}

}  // namespace

// Only the lowest-numbered switch that is on counts, so a security meeting a later condition still
// gives -1 when the first one on fails. Rounding to four decimals: -0.99994 becomes -0.9999 and is
// no fall, -0.99996 becomes -1 and is one.
int CFundFlowBlocks::MatchCondition(double c, double g, double l) const {
  // The change is judged at the precision of its threshold: exactly -0.9999 % is no fall.
  const double change = std::round(c * 10000) / 10000;
  // What is left of the net inflow outside the block orders; g = 1000000 with l = 5000000 leaves
  // -4000000, which meets the fifth rule.
  const double other = g - l;
  const bool rule[kFundFlowConditions] = {
      change < -0.9999 && g > kFlowLimit,      change < -0.9999 && l > kFlowLimit,
      change > 0.9999 && g < -kFlowLimit,      change > 0.9999 && l < -kFlowLimit,
      l > kFlowLimit && other < -kFlowLimit,   l < -kFlowLimit && other > kFlowLimit,
  };
  for (int k = 0; k < kFundFlowConditions; ++k)
    if (m_nCondition[k]) return rule[k] ? k : -1;   // the first switch on decides
  return -1;
}

int CFundFlowBlocks::GetConditionGp(int* out, int max) const {
  if (!out || max <= 0 || !g_pHqDataMgr) return 0;
  RefreshStockQuotesIfDue(120);
  RefreshStatDataIfDue(120);
  const int count = g_pHqDataMgr->GetStockCount(10);
  int n = 0;
  for (int i = 0; i < count && n < max; ++i) {
    CurrQuote q = {};
    if (!FlowQuote(i, &q)) continue;
    L2FlowStat stat = {};
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    if (!g_pHqDataMgr->GetL2Stat(s, nullptr, &stat)) continue;
    const double c = (static_cast<double>(q.fNow) - q.fPrevClose) * 100 / q.fPrevClose;
    auto F = [&stat](int k) { return GetFundFlowValue(&stat, k); };
    const double g = F(40) - F(41);
    const double l = F(42) + F(44) - F(43) - F(45);
    if (MatchCondition(c, g, l) >= 0) out[n++] = i;
  }
  return n;
}

// Sorts ascending and reads from the back, so of two values in the same step the higher index
// ranks first: 5.00001 and 5.00003 both fall in step 50000.
void CFundFlowBlocks::TopOf(const double* values, const int* indices, int count, int* slots) {
  // Values within one step of 0.0001 count as equal (a tolerance is no sort order; the steps are).
  struct Item {
    int64_t step;
    int index;
  };
  std::vector<Item> items;
  items.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) items.push_back({std::llround(values[i] / 0.0001), indices[i]});
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.step != b.step ? a.step < b.step : a.index < b.index;
  });
  for (int k = 0; k < kFundFlowTop; ++k) {
    const int from = count - 1 - k;
    slots[k] = from >= 0 ? items[static_cast<size_t>(from)].index : -1;
  }
}

int CFundFlowBlocks::GetRankGp(int* out, int max) const {
  if (!out || max <= 0 || !g_pHqDataMgr) return 0;
  RefreshAllQuotesIfDue(120, FALSE);
  RefreshStatDataIfDue(120);
  // Slots of this call: grids, selection and alert workers ask at once.
  int slots[kFundFlowRankings][kFundFlowTop];
  // -1 equals no index, so a switched-on ranking with no positive value leaves the whole result
  // empty.
  for (auto& row : slots) std::fill(std::begin(row), std::end(row), -1);
  const int count = std::min(g_pHqDataMgr->GetStockCount(10), kFundFlowSortItems);
  bool any = false;
  std::vector<double> values;
  std::vector<int> indices;
  for (int k = 0; k < kFundFlowRankings; ++k) {
    if (!m_nRanking[k]) continue;
    any = true;
    values.clear();
    indices.clear();
    for (int i = 0; i < count; ++i) {
      CurrQuote q = {};
      if (!FlowQuote(i, &q)) continue;
      const double v = GetFundFlowRankValue(i, 6 + k, &q);
      if (v > 0.0001) {
        values.push_back(v);
        indices.push_back(i);
      }
    }
    TopOf(values.data(), indices.data(), static_cast<int>(values.size()), slots[k]);
  }
  // Without this, no ranking would reject anything and every index would be returned.
  if (!any) return 0;
  int n = 0;
  for (int i = 0; i < count && n < max; ++i) {
    bool inAll = true;
    for (int k = 0; k < kFundFlowRankings && inAll; ++k)
      if (m_nRanking[k]) inAll = std::find(std::begin(slots[k]), std::end(slots[k]), i) != std::end(slots[k]);
    if (inAll) out[n++] = i;
  }
  return n;
}

int FundFlowRankColumn(int kind, int dayChoice) {
  if (kind >= 6 && kind <= 8) return 211 + (kind - 6);
  if (kind >= 9 && kind <= 11) {
    // Kind 10 gives 227 for a day choice of 5; a choice other than 3 and 5 falls to the columns
    // from 231.
    const int base = dayChoice == 3 ? 221 : dayChoice == 5 ? 226 : 231;
    return base + (kind - 9);
  }
  return 0;
}

double GetFundFlowRankValue(int securityIndex, int kind, const CurrQuote* quote) {
  // The column is worked out before the source is asked, so a kind outside 6 to 11 gives 0 and
  // never reaches the source.
  const int column = FundFlowRankColumn(kind, UserSettings.Day_Choice);
  if (column == 0) return 0;
  // A source installed here is asked instead of the grid column's figure.
  if (FundFlowRankSource source = g_rankSource.load()) return source(securityIndex, kind, quote);
  if (!g_pHqDataMgr) return 0;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(securityIndex);
  const StockStatInfo* st = g_pHqDataMgr->GetStatInfoByIndex(securityIndex);
  if (!s || !st) return 0;
  const StockStatInfo copy = *st;
  return GetExtHqColumnValue(s, &copy, nullptr, quote, column);
}

void SetFundFlowRankSource(FundFlowRankSource source) { g_rankSource = source; }

void InstallFundFlowLists() { SetFundFlowListReader(&Reader); }
