// GetMultiSecurityList: the saved arbitrage list of user.ini [TL], or the current stock-index
// futures contracts followed by 000300, each entry checked against the store.
#include "units/multiseclist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"

namespace {

constexpr int kSavedCount = 4;

void PutCode(MultiSecurityList* l, int i, const char* code) {
  std::snprintf(l->code[i], sizeof l->code[i], "%.10s", code);
}

bool Exists(int market, const char* code) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || !code[0]) return false;
  if (market == 0 || market == 1)
    return store->GetIndexByNumCode(std::atol(code), static_cast<short>(market)) >= 0;
  if (market >= 2 && market <= 125 && g_HasDS) return store->FindExtStock(market, code) != nullptr;
  return store->FindStockByCode(code, TRUE) != nullptr;
}

}  // namespace

int GetMultiSecurityList(MultiSecurityList* out, int n) {
  if (!out) return 0;
  std::memset(out, 0, sizeof *out);
  if (n > 5) n = 5;
  if (n < 0) n = 0;
  const TLSettings& tl = UserSettings.TL;
  if (tl.TLCType != 0) {
    out->count = static_cast<short>(kSavedCount < n ? kSavedCount : n);
    for (int i = 0; i < out->count; ++i) {
      out->kind[i] = tl.item[i].sc_order;
      out->market[i] = tl.item[i].setcode;
      PutCode(out, i, tl.item[i].code);
      out->value[i] = tl.item[i].PreVol;
    }
  } else if (g_pHqDataMgr) {
    int contracts[4];
    int got = GetIfContractIndices(contracts, 4);
    for (int i = 0; i < got && out->count < n; ++i) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(contracts[i]);
      if (!s) continue;
      int k = out->count++;
      out->market[k] = s->nMarket;
      PutCode(out, k, s->Code);
      out->value[k] = 1;
    }
    if (out->count < n) {
      int k = out->count++;
      const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("000300", 1);
      out->market[k] = s ? s->nMarket : 1;
      PutCode(out, k, "000300");
      out->value[k] = 1;
    }
  }
  for (int i = 0; i < out->count; ++i)
    if (!Exists(out->market[i], out->code[i])) PutCode(out, i, "N/A");
  return out->count;
}
