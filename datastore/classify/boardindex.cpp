// The board index of a security and its related securities (see boardindex.h).
#include "datastore/classify/boardindex.h"

#include <strings.h>

#include <cstring>

#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"

namespace {

// Maps a security to a related one by store index, with -1 for none. GetBoardIndex tries its
// market and type cases in a fixed order and the first match wins; GetRelatedIndex picks one
// relation by kind and uses it for kind 2. The login callback is the only state held here and
// affects kind 1 alone.
bool HasPrefix(const char* code, const char* prefix) {
  return strncasecmp(code, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

int GetBoardIndex(const StockInfo* info, BOOL withOptions) {
  if (!info) return -1;
  const int market = info->nMarket;
  if (market == 0) {
    short c = GetStockClass(info);
    return FindIndexByMarketCode(0, c == kClassSzSmeBoard      ? "399005"
                                    : c == kClassSzGrowthBoard ? "399006"
                                                               : "399001");
  }
  if (market == 1 || market == 62) return FindIndexByMarketCode(1, "999999");
  if (market == 47) {
    if (HasPrefix(info->Code, "IF")) return FindIndexByMarketCode(47, "IF300");
    if (HasPrefix(info->Code, "IH")) return FindIndexByMarketCode(47, "IH50");
    if (HasPrefix(info->Code, "IC")) return FindIndexByMarketCode(47, "IC500");
  }
  // Markets 0, 1 and 62 have returned already, so withOptions changes nothing for them. An option
  // whose underlying is not found still gets an index, 999999 or, for market 32, HSI.
  if (withOptions) {
    if (info->nType == 12) {
      int u = GetUnderlyingIndex(info);
      return u >= 0 ? u : FindIndexByMarketCode(1, "999999");
    }
    if (market == 32) {
      int u = GetUnderlyingIndex(info);
      return u >= 0 ? u : FindIndexByMarketCode(27, "HSI");
    }
  }
  if (info->nType == 2) return FindIndexByMarketCode(27, "HSI");
  if (market == 50) return FindIndexByMarketCode(50, "XBSI");
  if (market == 74 || market == 40 || market == 41) return FindIndexByMarketCode(12, "A11");
  // Comes after the market cases, so a type 4 record of market 40 gets A11, not D12.
  if (info->nType == 4) return FindIndexByMarketCode(12, "D12");
  if (market == 44 || market == 8 || market == 9) return FindIndexByMarketCode(1, "999999");
  return -1;
}

int GetBoardIndexOfStock(int index, BOOL withOptions) {
  return g_pHqDataMgr ? GetBoardIndex(g_pHqDataMgr->GetStockByIndex(index), withOptions) : -1;
}

namespace {
TradeLoginState g_tradeLoginState = nullptr;
}  // namespace

void SetTradeLoginState(TradeLoginState state) { g_tradeLoginState = state; }

int GetRelatedIndex(int kind, const StockInfo* info) {
  switch (kind) {
    case 1: {
      // Login is FALSE while no callback is installed.
      const BOOL login = g_tradeLoginState && g_tradeLoginState();
      const StockInfo* pair = FindDualListedStock(info, FALSE, TRUE, login);
      return pair && g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(pair) : -1;
    }
    case 2: return GetBoardIndex(info, FALSE);
    case 3: return FindSectorIndexOfStock(info);
    case 4: return GetUnderlyingIndex(info);
    default: return -1;
  }
}
