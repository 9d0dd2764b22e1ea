// The board index of a security (see boardindex.h).
#include "datastore/classify/boardindex.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"

namespace {

// Markets 0 and 1 by numeric code, the others through the extended lookup.
int FindIndex(int market, const char* code) {
  if (!g_pHqDataMgr) return -1;
  if (market == 0 || market == 1)
    return g_pHqDataMgr->GetIndexByNumCode(std::atol(code), static_cast<short>(market));
  const StockInfo* s = g_pHqDataMgr->FindExtStock(market, code);
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

bool HasPrefix(const char* code, const char* prefix) {
  return strncasecmp(code, prefix, std::strlen(prefix)) == 0;
}

// The underlying of an option, from its extended information; -1 when none or itself.
int OptionUnderlying(const StockInfo* info) {
  if (!g_pHqDataMgr) return -1;
  ExtStockInfo ext;
  std::memset(&ext, 0, sizeof ext);
  if (!g_pHqDataMgr->GetExtQuote(info, nullptr, nullptr, nullptr, &ext)) return -1;
  char code[sizeof ext.UnderCode + 1];
  std::memcpy(code, ext.UnderCode, sizeof ext.UnderCode);
  code[sizeof ext.UnderCode] = 0;
  if (!code[0]) return -1;
  int index = FindIndex(ext.nUnderMarket, code);
  return index == g_pHqDataMgr->GetIndexOf(info) ? -1 : index;
}

}  // namespace

int GetBoardIndex(const StockInfo* info, BOOL withOptions) {
  if (!info) return -1;
  const int market = info->nMarket;
  if (market == 0) {
    short c = GetStockClass(info);
    return FindIndex(0, c == kClassSzSmeBoard ? "399005"
                        : c == kClassSzGrowthBoard ? "399006"
                                                   : "399001");
  }
  if (market == 1 || market == 62) return FindIndex(1, "999999");
  if (market == 47) {
    if (HasPrefix(info->Code, "IF")) return FindIndex(47, "IF300");
    if (HasPrefix(info->Code, "IH")) return FindIndex(47, "IH50");
    if (HasPrefix(info->Code, "IC")) return FindIndex(47, "IC500");
  }
  if (withOptions) {
    if (info->nType == 12) {
      int u = OptionUnderlying(info);
      return u >= 0 ? u : FindIndex(1, "999999");
    }
    if (market == 32) {
      // Waits for the related-security lookups: the Hong Kong warrant's underlying
      // (GetHkRelatedIndex) comes before the Hang Seng Index.
      return FindIndex(27, "HSI");
    }
  }
  if (info->nType == 2) return FindIndex(27, "HSI");
  if (market == 50) return FindIndex(50, "XBSI");
  if (market == 74 || market == 40 || market == 41) return FindIndex(12, "A11");
  if (info->nType == 4) return FindIndex(12, "D12");
  if (market == 44 || market == 8 || market == 9) return FindIndex(1, "999999");
  return -1;
}

int GetBoardIndexOfStock(int index, BOOL withOptions) {
  return g_pHqDataMgr ? GetBoardIndex(g_pHqDataMgr->GetStockByIndex(index), withOptions) : -1;
}
