// Security lookups of the host-services callbacks over the market data store.
#include "formula/calcstock.h"

#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"

bool IsStoreLoaded() { return g_pHqDataMgr && g_pHqDataMgr->IsLoaded(); }

namespace {

StockInfo* FindInMarket(const char* code, short setcode) {
  CHqDataMgr& store = *g_pHqDataMgr;
  if (setcode == 0 || setcode == 1) {
    char six[7] = {};
    std::strncpy(six, code, 6);
    int index = store.GetIndexByNumCode(std::atol(six), setcode);
    return index < 0 ? nullptr : store.GetStockByIndex(index);
  }
  if (g_HasDS && setcode >= 2 && setcode < 126) return store.FindExtStock(setcode, code);
  return store.FindStockByCode(code, TRUE);
}

StockInfo* Usable(StockInfo* s) { return s && s->cDetail >= 0 ? s : nullptr; }

}  // namespace

StockInfo* FindCalcStock(const char* code, short setcode) {
  if (!IsStoreLoaded() || !code) return nullptr;
  if (std::strstr(code, "-C-") || std::strstr(code, "-P-"))
    return Usable(g_pHqDataMgr->FindExtStockByName(code));
  StockInfo* s = Usable(FindInMarket(code, setcode));
  if (!s && setcode == 71) s = Usable(FindInMarket(code, 31));
  else if (!s && setcode == 31) s = Usable(FindInMarket(code, 71));
  return s;
}

std::vector<int> KeysToIndices(const char* data, int len, int maxCount, bool upperFutures) {
  std::vector<int> out;
  if (!data || len < 7 || !IsStoreLoaded()) return out;
  CHqDataMgr& store = *g_pHqDataMgr;
  for (int k = 0; k + 7 <= len && static_cast<int>(out.size()) < maxCount; k += 7) {
    int market = static_cast<unsigned char>(data[k]);
    char code[7] = {};
    std::memcpy(code, data + k + 1, 6);
    if (upperFutures && (IsFuturesMarket(market, TRUE) || IsSpecialMarketKind(market, TRUE, TRUE)))
      for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    int index = -1;
    if (market == 0 || market == 1) {
      index = store.GetIndexByNumCode(std::atol(code), static_cast<short>(market));
    } else if (g_HasDS && market >= 2 && market < 126) {
      StockInfo* s = store.FindExtStock(market, code);
      index = s ? store.GetIndexOf(s) : -1;
    } else {
      index = store.GetIndexByCode(code, TRUE);
    }
    if (index >= 0) out.push_back(index);
  }
  return out;
}
