// Option months and chains over the store's extended securities: listing by product month or by
// underlying, the underlying of a product, and the merge of contracts into strike rows.
#include "options/contracts/optionchain.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datastore/hqdatamgr.h"
#include "options/contracts/optionterms.h"

namespace {

// Finds option contracts by walking the store's extended securities and arranges them into strike
// rows for display. The two listings filter that walk into arrays of security indexes; the chain
// builders list a month and hand each contract's strike to StrikeRows, which keeps the caller's
// two arrays sorted and aligned. The all-months and series builders call the one-month builder for
// each month they show. Results are security indexes, with -1 for nothing there, and the data is
// read from the global data manager at each call, so nothing is cached here.
int IndexOf(const StockInfo* s) { return s && g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(s) : -1; }

// The store's lookup by market and code: Shenzhen and Shanghai by the numeric code, extended
// markets through the extended code table when it is loaded, else by code alone.
int IndexByMarketCode(const char* code, short market) {
  if (!g_pHqDataMgr || !code || !code[0]) return -1;
  return IndexOf(g_pHqDataMgr->FindStockByCodeInMarket(code, market));
}

// An extended security of the market while the extended markets are loaded, else by code.
int ExtIndex(const char* code, short market) {
  if (!g_pHqDataMgr || !code || !code[0]) return -1;
  if (g_pHqDataMgr->IsExtLoaded()) return IndexOf(g_pHqDataMgr->FindExtStock(market, code));
  // With the extended markets not loaded, the market argument plays no part in the search.
  return g_pHqDataMgr->GetIndexByCode(code, TRUE);
}

// Walks the listed option contracts with their extended information, ascending.
template <class Fn>
void ForEachListedOption(Fn fn) {
  if (!g_pHqDataMgr || !g_pHqDataMgr->HasExtTables()) return;
  const int n = g_pHqDataMgr->GetExtCount();
  for (int i = 0; i < n; ++i) {
    const int index = kExtIndexBase + i;
    const StockInfo* s = g_pHqDataMgr->GetExtStockInternal(index);
    const ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(index);
    // The cast makes a status byte of 0x80 or above count as negative whether or not plain char is
    // signed on the platform.
    if (!s || !x || !IsOptionContract(s) || static_cast<signed char>(s->cDetail) < 0) continue;
    // A false answer from the callback ends the walk; the listings use it to stop as soon as their
    // output is full.
    if (!fn(index, *x)) return;
  }
}

bool SameText(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// The contract's strike and side letter, from its extended information.
bool StrikeOf(int index, double* strike, char* callPut) {
  const ExtStockInfo* x = g_pHqDataMgr ? g_pHqDataMgr->GetExtInfoByIndex(index) : nullptr;
  if (!x) return false;
  *strike = x->fStrike;
  if (callPut) *callPut = x->cCallPut;
  return true;
}

// Rows ordered by strike, each with a left and a right contract (and, for the calendar pairs,
// a flag per side); inserting shifts the rows behind in place.
class StrikeRows {
 public:
  // The arrays stay the caller's and must hold capacity entries and outlive this object. Entries
  // past Rows() are not touched here, so a caller that wants -1 there fills the arrays first. The
  // reserve only saves reallocations and is no limit.
  StrikeRows(int* left, int* right, int capacity, short* leftFlags = nullptr,
             short* rightFlags = nullptr)
      : m_side{left, right}, m_flag{leftFlags, rightFlags}, m_cap(std::max(capacity, 0)) {
    m_strikes.reserve(static_cast<size_t>(std::min(m_cap, kChainCapacity)));
  }
  // Puts the contract on its side of the row of its strike, making the row when there is room.
  void Merge(int index, double strike, int side) {
    int at = 0;
    for (; at < m_rows; ++at) {
      const double row = m_strikes[static_cast<size_t>(at)];
      // The rows ascend, so the first row clearly above the strike marks the insertion point. With
      // rows 2.50 and 2.60, a strike of 2.55 passes row 0, stops at row 1 and is inserted there.
      if (strike + kStrikeTolerance < row) break;
      if (std::fabs(strike - row) < kStrikeTolerance) {
        Set(at, side, index);
        return;
      }
    }
    // Reached only for a new strike. A full table drops it even when it is lower than the strikes
    // held; it does not push out the last row.
    if (m_rows >= m_cap) return;
    m_strikes.insert(m_strikes.begin() + at, strike);
    // Copies from the back so that each row is read before it is overwritten. The room test above
    // keeps the first target, row m_rows, inside the arrays.
    for (int k = m_rows; k > at; --k)
      for (int s = 0; s < 2; ++s) {
        m_side[s][k] = m_side[s][k - 1];
        if (m_flag[s]) m_flag[s][k] = m_flag[s][k - 1];
      }
    // After the shift the slot still holds the contracts of the row that moved up. Both sides are
    // reset, or the new strike would show a neighbour's contract on the side it lacks.
    for (int s = 0; s < 2; ++s) {
      m_side[s][at] = -1;
      if (m_flag[s]) m_flag[s][at] = -1;
    }
    ++m_rows;
    Set(at, side, index);
  }
  int Rows() const { return m_rows; }

 private:
  void Set(int row, int side, int index) {
    m_side[side][row] = index;
    if (m_flag[side]) m_flag[side][row] = 0;
  }
  int* m_side[2];
  short* m_flag[2];
  int m_cap;
  int m_rows = 0;
  std::vector<double> m_strikes;
};

void Fill(int* p, int n, int v) {
  for (int i = 0; i < n; ++i) p[i] = v;
}

}  // namespace

int MakeOptionMonthCode(int yymm, char seriesLetter) {
  // 'M' is taken out first because the formula would make it series 13. For 2506, 'M' stays 2506
  // (series 0 by OptionMonthSeries) and 'A' gives 12506 (series 1).
  if (seriesLetter == 'M') return yymm;
  return yymm + (static_cast<unsigned char>(seriesLetter) - 64) * 10000;
}

int FindOptionUnderlying(short underMarket, const char* underCode, const char* productCode,
                         int monthCode) {
  const char* product = productCode ? productCode : "";
  switch (underMarket) {
    // Other products of this market leave the switch and are looked up by product and month code
    // below.
    case 47:
      if (SameText(product, "IO")) return ExtIndex("IF300", 47);
      if (SameText(product, "HO")) return ExtIndex("IH50", 47);
      break;
    case 27:
    case 31:
    case 49:
      return underCode && underCode[0] ? ExtIndex(underCode, underMarket) : -1;
    case 0:
    case 1:
      return IndexByMarketCode(product, underMarket);
    default:
      break;
  }
  char code[48];
  // Product "cu" with month code 2506 gives "cu2506", and with 0 gives "cuL9".
  if (monthCode != 0) std::snprintf(code, sizeof code, "%s%d", product, monthCode);
  else std::snprintf(code, sizeof code, "%sL9", product);
  return IndexByMarketCode(code, underMarket);
}

int ListOptionsOfMonth(short underMarket, const char* productCode, int monthCode, int* out,
                       int capacity) {
  int n = 0;
  if (!out || capacity <= 0) return 0;
  ForEachListedOption([&](int index, const ExtStockInfo& x) {
    if (x.nUnderMarket != underMarket) return true;
    // The record's field may fill its array without a NUL, so a copy is cut at its last byte
    // before the text comparison reads it.
    char product[sizeof x.Product];
    std::memcpy(product, x.Product, sizeof product);
    product[sizeof product - 1] = 0;
    if (!SameText(product, productCode)) return true;
    if (MakeOptionMonthCode(x.lContractMonth, x.cMark218) != monthCode) return true;
    out[n++] = index;
    return n < capacity;
  });
  return n;
}

int ListOptionsOfUnderlying(int side, short underMarket, const char* underCode, int* out,
                            int capacity) {
  int n = 0;
  if (!out || capacity <= 0 || side < 0 || side > 2) return 0;
  ForEachListedOption([&](int index, const ExtStockInfo& x) {
    if (x.nUnderMarket != underMarket) return true;
    char code[sizeof x.UnderCode];
    std::memcpy(code, x.UnderCode, sizeof code);
    code[sizeof code - 1] = 0;
    if (!SameText(code, underCode)) return true;
    // Side 0 passes neither test and so keeps both calls and puts.
    if ((side == 1 && x.cCallPut != 'C') || (side == 2 && x.cCallPut != 'P')) return true;
    out[n++] = index;
    return n < capacity;
  });
  return n;
}

int IsOptionUnderlying(const StockInfo* s) {
  if (!s) return 0;
  // The extra zeroed byte terminates a code that fills the whole field.
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  // A capacity of 1 ends the walk at the first match, so a security that has options is answered
  // early; one without costs a full walk.
  int one = -1;
  return ListOptionsOfUnderlying(0, s->nMarket, code, &one, 1) > 0 ? 1 : 0;
}

int BuildOptionChain(short underMarket, const char* productCode, int monthCode, int* calls,
                     int* puts, int capacity) {
  if (!calls || !puts || capacity <= 0) return 0;
  Fill(calls, capacity, -1);
  Fill(puts, capacity, -1);
  // The capacity bounds the contracts listed as well as the rows. A month with 60 calls and 60
  // puts needs a capacity of 120 to be read whole, though it makes 60 rows when the strikes match.
  std::vector<int> listed(static_cast<size_t>(capacity));
  int n = ListOptionsOfMonth(underMarket, productCode, monthCode, listed.data(), capacity);
  StrikeRows rows(calls, puts, capacity);
  for (int i = 0; i < n; ++i) {
    double strike = 0;
    char cp = 0;
    if (!StrikeOf(listed[static_cast<size_t>(i)], &strike, &cp)) continue;
    // Any letter other than 'C' goes to the put side.
    rows.Merge(listed[static_cast<size_t>(i)], strike, cp == 'C' ? 0 : 1);
  }
  return rows.Rows();
}

int BuildAllMonthsChain(const FuturesProduct* product, const int* expanded, int* calls, int* puts,
                        int capacity) {
  if (!product || !calls || !puts || capacity <= 0) return 0;
  Fill(calls, capacity, -1);
  Fill(puts, capacity, -1);
  const int months = std::clamp(static_cast<int>(product->nCount), 0, kProductMonths);
  std::vector<int> c(kChainCapacity), p(kChainCapacity);
  int rows = 0;
  for (int m = 0; m < months && rows < capacity; ++m) {
    // Headers start at -2 because -1 already means no contract. Month 0 is -2 and month 3 is -5; a
    // reader gets the month back as -value - 2.
    calls[rows] = puts[rows] = -(m + 2);
    ++rows;
    if (!expanded || !expanded[m]) continue;
    int n = BuildOptionChain(product->nMarket, product->Code, product->lMonthKey[m], c.data(),
                             p.data(), kChainCapacity);
    for (int i = 0; i < n && rows < capacity; ++i, ++rows) {
      calls[rows] = c[static_cast<size_t>(i)];
      puts[rows] = p[static_cast<size_t>(i)];
    }
  }
  return rows;
}

int BuildSeriesChains(const FuturesProduct* product, int series, int* const* calls,
                      int* const* puts, float* strikes, int capacity) {
  if (!product || !calls || !puts || capacity <= 0) return 0;
  for (int k = 0; k < kProductMonths; ++k) {
    // All buffers are cleared before any is filled, so those beyond the months of this series read
    // -1 throughout. Null buffers are passed over.
    if (calls[k]) Fill(calls[k], capacity, -1);
    if (puts[k]) Fill(puts[k], capacity, -1);
  }
  std::vector<double> merged;
  const int months = std::clamp(static_cast<int>(product->nCount), 0, kProductMonths);
  // Here m counts the product's months and k those of the wanted series. With month codes 2506,
  // 12506 and 2509 and series 0, the first goes to buffer 0 and the third to buffer 1.
  int k = 0, most = 0;
  for (int m = 0; m < months; ++m) {
    if (OptionMonthSeries(product->lMonthKey[m]) != series) continue;
    // The first month without both buffers ends the work; later months add neither rows nor
    // strikes.
    if (!calls[k] || !puts[k]) break;
    int n = BuildOptionChain(product->nMarket, product->Code, product->lMonthKey[m], calls[k],
                             puts[k], capacity);
    most = std::max(most, n);
    for (int row = 0; row < n; ++row) {
      // Each row was made for a contract, so when the call is missing the put supplies the strike.
      int index = calls[k][row] >= 0 ? calls[k][row] : puts[k][row];
      double strike = 0;
      if (!StrikeOf(index, &strike, nullptr)) continue;
      // Skips the strikes below this one by the tolerance or more. The stop is then either the
      // same strike, which is not added twice, or the place that keeps the list ascending.
      size_t at = 0;
      while (at < merged.size() && merged[at] + kStrikeTolerance <= strike) ++at;
      if (at < merged.size() && std::fabs(merged[at] - strike) < kStrikeTolerance) continue;
      if (static_cast<int>(merged.size()) >= capacity) continue;
      merged.insert(merged.begin() + static_cast<long>(at), strike);
    }
    ++k;
  }
  if (strikes) {
    for (int i = 0; i < capacity; ++i)
      strikes[i] = i < static_cast<int>(merged.size()) ? static_cast<float>(merged[static_cast<size_t>(i)]) : 0.0f;
  }
  return most;
}

int BuildCalendarPairs(short underMarket, const char* productCode, char side1, int month1,
                       char side2, int month2, int* first, int* second, short* firstFlags,
                       short* secondFlags, int capacity) {
  if (!first || !second || !firstFlags || !secondFlags || capacity <= 0) return 0;
  Fill(first, capacity, -1);
  Fill(second, capacity, -1);
  std::vector<int> a(static_cast<size_t>(capacity)), b(static_cast<size_t>(capacity));
  int na = ListOptionsOfMonth(underMarket, productCode, month1, a.data(), capacity);
  int nb = ListOptionsOfMonth(underMarket, productCode, month2, b.data(), capacity);
  StrikeRows rows(first, second, capacity, firstFlags, secondFlags);
  // The pass number is also the side in the rows, whatever the option letters are. Two calls of
  // the same strike from different months therefore share a row instead of one replacing the
  // other.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<int>& list = pass == 0 ? a : b;
    const int n = pass == 0 ? na : nb;
    const char side = pass == 0 ? side1 : side2;
    for (int i = 0; i < n; ++i) {
      double strike = 0;
      char cp = 0;
      if (!StrikeOf(list[static_cast<size_t>(i)], &strike, &cp) || cp != side) continue;
      rows.Merge(list[static_cast<size_t>(i)], strike, pass);
    }
  }
  return rows.Rows();
}
