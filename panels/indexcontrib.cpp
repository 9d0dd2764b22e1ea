// The index contribution calculators and their constituents (see indexcontrib.h).
#include "panels/indexcontrib.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "records/stockrecs.h"
#include "sectors/blocks/serverblocks.h"
#include "sectors/blocks/systemsectors.h"

// Turns the price changes of an index's constituents into index points, with one calculator per
// tab. BuildIndexContribCalcs takes the index's previous close as base, picks candidates, settles
// the shares each one counts and computes the weights last. UpdateIndexContribPrices then passes
// current quotes to UpdatePrice, which works only once the weights exist. The flags ready and
// weightsDone carry this order between the calls. A row's position in this table is the tab number
// that Candidates and CompositeShares switch on, so the order must not change alone.
const IndexContribTab kIndexContribTabList[kIndexContribTabs] = {
    {"上证指数", 1, "000001"}, {"深证成指", 0, "399001"}, {"深证综指", 0, "399106"},
    {"沪深300", 1, "000300"},  {"中小板指", 0, "399005"}, {"创业板指", 0, "399006"},
    {"上证50", 1, "000016"},   {"中证500", 1, "000905"}};

int CIndexContribCalc::Init(const char* n, float base, int most) {
  // Cleared before the checks, so a refused Init also shuts off a calculator that worked before.
  ready = weightsDone = 0;
  if (!n || !*n || base < 0.001f || most <= 0) return 0;
  // Swapping in a fresh vector avoids copying old entries into the larger storage; clear() below
  // keeps the capacity for the next build.
  if ((int)entries.capacity() < most) {
    std::vector<IndexContribEntry> fresh;
    fresh.reserve((size_t)most);
    entries.swap(fresh);
  }
  entries.clear();
  std::snprintf(name, sizeof name, "%s", n);
  baseValue = base;
  maxCount = most;
  ready = 1;
  return 1;
}

int CIndexContribCalc::AddConstituent(short market, const StockInfo* s, float last, float prevClose, float shares) {
  if (!ready || (int)entries.size() >= maxCount || !s || !s->Code[0] || prevClose < 0.0001f || shares < 0.0001f)
    return 0;
  IndexContribEntry e;
  e.market = market;
  std::snprintf(e.code, sizeof e.code, "%.12s", s->Code);
  e.prevClose = prevClose;
  e.last = last;
  e.shares = shares;
  entries.push_back(e);
  return 1;
}

int CIndexContribCalc::ComputeWeights() {
  double sum = 0;
  for (const IndexContribEntry& e : entries) sum += (double)e.shares * e.prevClose;
  if (sum < 0.0001) {
    weightsDone = 0;
    return 0;
  }
  // The weight is points per unit of price and base, not a percentage. With 100 shares at 10 and
  // 200 at 5 the sum is 2000 and the first weight 0.05; at base 3000 a rise from 10 to 11 gives 1
  // x 3000 x 0.05 = 150 points.
  for (IndexContribEntry& e : entries) e.weight = e.shares / sum;
  weightsDone = 1;
  return 1;
}

int CIndexContribCalc::UpdatePrice(short market, const char* code, float price) {
  if (!ready || !weightsDone || !code) return 0;
  // The search stops at the first match, so it relies on each market and code being entered once.
  for (IndexContribEntry& e : entries) {
    if (e.market != market || strcasecmp(e.code, code) != 0) continue;
    if (price >= 0.0001f) {
      e.last = price;
      e.contribution = (float)(((double)price - e.prevClose) * baseValue * e.weight);
    } else {
      e.contribution = 0;
    }
    return 1;
  }
  return 0;
}

int CIndexContribCalc::GetEntries(const IndexContribEntry** out) const {
  // The pointer belongs to the vector and can be set even when the count returned is 0, so callers
  // must go by the count.
  if (out) *out = entries.empty() ? nullptr : entries.data();
  return ready && weightsDone ? (int)entries.size() : 0;
}

float BandedFreeFloat(float circulating, float aShares) {
  if (aShares <= 0.0001f) return 0;
  // For example, 5 of 100 stays 0.05, 35 of 100 is raised to 0.4, and 71 of 100 counts in full.
  const float r = circulating / aShares;
  if (r <= 0.1f) return r;
  if (r > 0.7f) return 1.0f;
  // (0.1, 0.2] gives 0.2, ... (0.6, 0.7] gives 0.7: the band's upper bound, by tenths.
  for (int k = 2; k <= 7; ++k)
    if (r <= k / 10.0f) return k / 10.0f;
  return 1.0f;
}

float AShares(const StockInfo& s) {
  // fFinance: total (ZGB) 0, B shares (BG) 4, H shares (HG) 5.
  return s.fFinance[0] - s.fFinance[4] - s.fFinance[5];
}

namespace {

// Days from 1970-01-01 of a yyyymmdd date (civil calendar).
long DaysOf(LONG d) {
  int y = (int)(d / 10000), m = (int)(d / 100 % 100), day = (int)(d % 100);
  // January and February count as the end of the previous year, which puts the leap day last and
  // lets one month formula serve every year. 20000301 gives era 5 and day 0 of it: 5 x 146097 -
  // 719468 = 11017.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool NameBeginsWithN(const StockInfo& s) { return s.Name[0] == 'N'; }

float Circulating(const StockInfo& s) { return AShares(s) > 0.0001f ? s.fLTAG : 0; }

const StockInfo* IndexRecord(int tab) {
  const IndexContribTab& t = kIndexContribTabList[tab];
  if (!g_pHqDataMgr) return nullptr;
  // The code is looked up as a number, "000300" as 300, so the market has to go with it.
  const int i = g_pHqDataMgr->GetIndexByNumCode(std::atol(t.indexCode), t.market);
  return i >= 0 ? g_pHqDataMgr->GetStockByIndex(i) : nullptr;
}

// The securities of a tab: its constituents to build from, or (forUpdate) those whose prices
// are handed to it.
std::vector<int> Candidates(int tab, bool forUpdate) {
  std::vector<int> out;
  if (!g_pHqDataMgr) return out;
  auto market = [&](short m, const char* prefixes) {
    const int n = g_pHqDataMgr->GetStockCount(m == 0 ? 0 : 4);
    // Store positions of the other market start after the whole group counted with 0.
    const int base = m == 0 ? 0 : g_pHqDataMgr->GetStockCount(0);
    for (int i = 0; i < n; ++i) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(base + i);
      if (!s) continue;
      // The prefixes lie one after another, each ended by a zero byte, and an empty one ends the
      // list; a new list needs its explicit "\0" after every prefix.
      for (const char* p = prefixes; *p; p += std::strlen(p) + 1)
        if (std::strncmp(s->Code, p, std::strlen(p)) == 0) {
          out.push_back(base + i);
          break;
        }
    }
  };
  std::vector<int> list(kIndexContribMax);
  switch (tab) {
    case 0: market(1, "6\0" "9\0"); break;
    case 2: market(0, "0\0" "2\0" "3\0"); break;
    case 1: out = GetFeatureList("深证成指"); break;
    case 7: out = GetFeatureList("中证500"); break;
    case 4:
    case 5:
      // Prices for these two tabs come from a plain prefix scan, while building falls through to
      // the block's members. Scanned securities that are not entries do no harm, as UpdatePrice
      // finds no match for them.
      if (forUpdate) {
        market(0, tab == 4 ? "002\0" : "30\0");
        break;
      }
      [[fallthrough]];
    case 3:
    case 6: {
      const int n = GetZsBlockGpByName(kIndexContribTabList[tab].name, list.data(), kIndexContribMax);
      out.assign(list.begin(), list.begin() + std::max(n, 0));
      break;
    }
    default: break;
  }
  return out;
}

}  // namespace

bool IsNewListing(LONG listDate, LONG today) {
  // Both dates become day numbers so that month ends don't matter: listed 20240301, a security is
  // new on 20240314 (13 days) and no longer on 20240315 (14).
  return listDate > 20000101 && DaysOf(today) - DaysOf(listDate) < 14;
}

float CompositeShares(int tab, const StockInfo& s, float prevClose, LONG today) {
  const short cls = GetStockClass(&s);
  if (NameBeginsWithN(s) || IsNewListing(s.lListDate, today)) return 0;
  if (tab == 0) {
    // The exclusion by the second byte of the security's side record is not applied: in this
    // store's record that byte is the industry code's second character, set for nearly all.
    if (cls != kClassShAShare && cls != kClassShBShare) return 0;
    if (prevClose < 0.0001f) return 0;
    if (s.Code[0] == '6') return AShares(s);
    if (s.Code[0] == '9') return s.fFinance[4];
    return 0;
  }
  if (tab == 2) {
    if (cls != kClassSzAShare && cls != kClassSzBShare && cls != kClassSzSmeBoard && cls != kClassSzGrowthBoard)
      return 0;
    if (s.Code[0] == '0' || s.Code[0] == '3') return AShares(s);
    if (s.Code[0] == '2') return s.fFinance[4];
  }
  return 0;
}

void UpdateIndexContribPrices(CIndexContribCalc& calc, int tab) {
  if (!g_pHqDataMgr) return;
  for (int i : Candidates(tab, true)) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    CurrQuote q{};
    if (!s || !g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)) continue;
    calc.UpdatePrice(s->nMarket, s->Code, q.fNow);
  }
}

void BuildIndexContribCalcs(CIndexContribCalc (&calcs)[kIndexContribTabs], LONG today) {
  for (int tab = 0; tab < kIndexContribTabs; ++tab) {
    CIndexContribCalc& c = calcs[tab];
    const StockInfo* index = IndexRecord(tab);
    CurrQuote iq{};
    if (!index || !g_pHqDataMgr->GetCurrQuote(index, &iq, nullptr, nullptr)) {
      // Without an index quote there is no base, so the tab reports no entries instead of those of
      // an earlier build.
      c.ready = c.weightsDone = 0;
      continue;
    }
    if (!c.Init(kIndexContribTabList[tab].name, iq.fPrevClose, kIndexContribMax)) continue;
    for (int i : Candidates(tab, false)) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
      CurrQuote q{};
      if (!s || !g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)) continue;
      float shares = 0;
      if (tab == 0 || tab == 2) shares = CompositeShares(tab, *s, q.fPrevClose, today);
      else if (!NameBeginsWithN(*s))
        shares = tab == 3 ? AShares(*s) * BandedFreeFloat(s->fLTAG, AShares(*s)) : Circulating(*s);
      c.AddConstituent(s->nMarket, s, q.fNow, q.fPrevClose, shares);
    }
  }
  // Contributions stay 0 after this until UpdateIndexContribPrices runs.
  for (CIndexContribCalc& c : calcs) c.ComputeWeights();
}
