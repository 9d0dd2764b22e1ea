// The security predicates of the rights and edition family: Level-2, Hong Kong and fund classes
// of a security, and the periods the extended host serves.
#include "datastore/classify/stockpreds.h"

#include <cstring>

#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "records/barrecord.h"

namespace {

const StockInfo* StockAt(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

bool IsSzOptionWithFreeBook(const StockInfo* s) { return s->nMarket == 9 && g_HasSZQQ10; }

// The home-market Level-2 rule: Level-2 mode, not an index, and the right of the exchange.
bool HomeLevel2Rule(const StockInfo* s, bool withShanghai) {
  if (!IsLevel2Mode() || IsIndexStock(s)) return false;
  if (s->nMarket == 0) return g_PredInputs.bSzL2Right != 0;
  return withShanghai && s->nMarket == 1 && g_PredInputs.bShL2Right;
}

}  // namespace

bool HasHKOrFreeHK10() { return g_PredInputs.bHKRight || g_HasFreeHK10; }

int IsLevel2Gp2(int index) {
  const StockInfo* s = StockAt(index);
  return s && s->nType == 2 && HasHKOrFreeHK10() ? 1 : 0;
}

int IsSzOptionL2Gp(int index) {
  const StockInfo* s = StockAt(index);
  return s && IsSzOptionWithFreeBook(s) ? 1 : 0;
}

int IsLevel2Gp3(const StockInfo* info) {
  if (!info) return 0;
  if (IsSzOptionWithFreeBook(info)) return 1;
  return HomeLevel2Rule(info, true) ? 1 : 0;
}

int IsLevel2Gp4(const StockInfo* info) {
  if (!info) return 0;
  if (IsSzOptionWithFreeBook(info)) return 1;
  if (g_HKVersion && g_PredInputs.bHKRight && info->nType == 2) return 1;
  return HomeLevel2Rule(info, false) ? 1 : 0;
}

int IsLevel2Gp(const StockInfo* info) {
  if (!info) return 0;
  if (info->nType == 2 && HasHKOrFreeHK10()) return 1;
  return IsLevel2Gp3(info);
}

int IsAShareGp(int index) {
  const StockInfo* s = StockAt(index);
  if (!s || s->nMarket > 1) return 0;
  short c = GetStockClass(s);
  return c == kClassSzAShare || c == kClassSzSmeBoard || c == kClassSzGrowthBoard ||
                 c == kClassShAShare
             ? 1
             : 0;
}

int IsFundClassGp(const StockInfo* info) {
  if (!info) return 0;
  if (info->nType == 2 || info->nType == 13) return 1;
  if (info->nMarket <= 1) {
    short c = GetStockClass(info);
    return c == kClassSzFund || c == kClassShFund ? 1 : 0;
  }
  return info->nMarket == 9 || info->nMarket == 33 ? 1 : 0;
}

int GetGpMarket(int index) {
  const StockInfo* s = StockAt(index);
  return s ? s->nMarket : -1;
}

int ExtMarketHasServerPeriod(const StockInfo* info, int period) {
  if (!info || info->nMarket <= 1) return 0;
  // The host reports a 32-bit float: compared as one, so that 2.59 itself does not pass.
  if (!(g_PredInputs.fDsHostVersion > 2.59f)) return 0;
  return hisperiod::IsDay(period) && period != hisperiod::kDay ? 1 : 0;
}
