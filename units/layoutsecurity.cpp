// The security of a layout's group text: (market, code) to the store's index.
#include <cstdlib>
#include <cstring>

#include "app/editions.h"
#include "datastore/hqdatamgr.h"
#include "units/layoutfile.h"

// Turns a market and code into an index in the shared store, or -1 without a store or a code; the
// market number decides which lookup is used.
int ResolveLayoutSecurity(int market, const char* code) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || !code || !code[0]) return -1;
  if (market == 0 || market == 1) {
    // These two markets are searched by number, from at most six characters: "000001" is looked up
    // as 1.
    char six[7] = {};
    std::memcpy(six, code, strnlen(code, 6));
    return store->GetIndexByNumCode(std::atol(six), static_cast<short>(market));
  }
  if (g_HasDS && market >= 2 && market <= 125) {
    const StockInfo* s = store->FindExtStock(market, code);
    return s ? store->GetIndexOf(s) : -1;
  }
  return store->GetIndexByCode(code, TRUE);
}
