// The chart-order table, the position table and the trading module's callbacks.
#include "trade/chartorders.h"

#include <cstdio>
#include <cstring>

#include "extlibs/jelk/jelkrecords.h"

TradeCallbacks g_TradeCallbacks;
BOOL g_bHideFilledOrderMarks = FALSE;
BOOL g_bKeyPriceEntry = FALSE;
CChartOrderTable g_ChartOrderTable;
CPositionTable g_PositionTable;

namespace {

template <size_t N>
bool SameCode(const char (&field)[N], const char* code) {
  return code != nullptr && std::strncmp(field, code, N) == 0 && std::strlen(code) < N;
}

}  // namespace

ChartOrderGroup* CChartOrderTable::Find(int market, const char* code) {
  for (ChartOrderGroup& g : m_groups)
    if (g.nMarket == market && SameCode(g.szCode, code)) return &g;
  return nullptr;
}

int CChartOrderTable::IndexOf(int market, const char* code) {
  const ChartOrderGroup* g = Find(market, code);
  return g ? static_cast<int>(g - m_groups.data()) : -1;
}

ChartOrderGroup* CChartOrderTable::At(int index) {
  return index >= 0 && index < GroupCount() ? &m_groups[static_cast<size_t>(index)] : nullptr;
}

ChartOrderGroup* CChartOrderTable::Take(int market, const char* code) {
  if (ChartOrderGroup* g = Find(market, code)) return g;
  if (code == nullptr || *code == 0 || std::strlen(code) >= sizeof(ChartOrderGroup::szCode) ||
      GroupCount() >= kChartOrderSecurities)
    return nullptr;
  ChartOrderGroup g;
  std::memset(&g, 0, sizeof g);
  g.nMarket = static_cast<int16_t>(market);
  std::snprintf(g.szCode, sizeof g.szCode, "%s", code);
  m_groups.push_back(g);
  return &m_groups.back();
}

void CChartOrderTable::Notify(ChartOrderGroup& g, int item) {
  if (g_TradeCallbacks.chartOrder == nullptr) return;
  ChartOrderItem copy = g.items[item];
  g_TradeCallbacks.chartOrder(kChartOrderPlaced, &copy, static_cast<int>(sizeof copy), &g);
  g.items[item].nNumber = copy.nNumber;
}

namespace {
void SetPriceText(ChartOrderItem& item, double price, const char* text) {
  if (text) std::snprintf(item.szPrice, sizeof item.szPrice, "%s", text);
  else std::snprintf(item.szPrice, sizeof item.szPrice, "%.3f", price);
}
}  // namespace

int CChartOrderTable::Place(int market, const char* code, BYTE kind, double price, int quantity,
                            const char* priceText, BYTE status) {
  if (quantity <= 0 || (kind != kChartOrderBuyOpen && kind != kChartOrderSellOpen &&
                        kind != kChartOrderClose))
    return -1;
  ChartOrderGroup* g = Take(market, code);
  if (g == nullptr) return -1;
  const int n = g->nCount;
  if (n >= kChartOrderItems) return -1;
  ChartOrderItem item;
  std::memset(&item, 0, sizeof item);
  item.cStatus = status;
  item.cKind = kind;
  item.dPrice = price;
  item.nQuantity = quantity;
  SetPriceText(item, price, priceText);
  g->items[n] = item;
  g->nCount = static_cast<int16_t>(n + 1);
  Notify(*g, n);
  return n;
}

BOOL CChartOrderTable::Move(int market, const char* code, int item, double price,
                            const char* priceText, BYTE status) {
  ChartOrderGroup* g = Find(market, code);
  if (g == nullptr || item < 0 || item >= g->nCount) return FALSE;
  g->items[item].dPrice = price;
  SetPriceText(g->items[item], price, priceText);
  g->items[item].cStatus = status;
  Notify(*g, item);
  return TRUE;
}

BOOL CChartOrderTable::Remove(int market, const char* code, int item) {
  ChartOrderGroup* g = Find(market, code);
  const int n = g != nullptr ? g->nCount : 0;
  if (g == nullptr || item < 0 || item >= n) return FALSE;
  std::memmove(&g->items[item], &g->items[item + 1],
               static_cast<size_t>(n - item - 1) * sizeof(ChartOrderItem));
  std::memset(&g->items[n - 1], 0, sizeof(ChartOrderItem));
  g->nCount = static_cast<int16_t>(n - 1);
  return TRUE;
}

void CPositionTable::Fill(const JelkPositionRecord* entries, int count) {
  m_records.clear();
  for (int i = 0; entries != nullptr && i < count; ++i) {
    const JelkPositionRecord& e = entries[i];
    char code[sizeof(PositionTableRecord::szCode)] = {};
    std::memcpy(code, e.code, sizeof code - 1);
    const int market = e.market;
    PositionTableRecord* r = nullptr;
    for (PositionTableRecord& x : m_records)
      if (x.nMarket == market && SameCode(x.szCode, code)) r = &x;
    if (r == nullptr) {
      PositionTableRecord fresh;
      std::memset(&fresh, 0, sizeof fresh);
      fresh.nMarket = static_cast<int16_t>(market);
      std::memcpy(fresh.szCode, code, sizeof code);
      m_records.push_back(fresh);
      r = &m_records.back();
    }
    const int n = r->nCount;
    if (n >= kPositionItems) continue;
    PositionItem item;
    item.cKind = e.side == 1 ? kChartOrderSellOpen : kChartOrderBuyOpen;
    item.dPrice = e.cost;
    item.nUnits = e.quantity;
    r->items[n] = item;
    r->nCount = static_cast<int16_t>(n + 1);
  }
}

const PositionTableRecord* CPositionTable::Find(int market, const char* code) const {
  for (const PositionTableRecord& r : m_records)
    if (r.nMarket == market && SameCode(r.szCode, code)) return &r;
  return nullptr;
}
