// The radar domain and the monitored set, built as a fresh set that replaces the old one whole.
#include "formula/alerts/monitorset.h"

#include <cstring>
#include <unordered_set>

#include "datastore/classify/stockclass.h"
#include "drawing/selfline.h"
#include "datastore/hqdatamgr.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/systemsectors.h"

namespace {

// Compares at most the narrower of the two fields, so a code that fills its field without a
// terminating zero is not read past its end.
bool SameCode(const char* a, size_t width, const StockInfo* s) {
  return std::strncmp(a, s->Code, std::min(width, sizeof s->Code)) == 0;
}

// Collects indices in the order offered and applies the rules of the set: negative indices are
// dropped, the first of two equal ones wins, and nothing enters once the cap is reached.
struct Builder {
  MonitorSet set;
  std::unordered_set<int> seen;
  bool Full() const { return (int)set.indices.size() >= kMaxMonitored; }
  void Add(int index) {
    // Full() is tested before the insert, so an index refused for lack of room is not recorded as
    // seen.
    if (index < 0 || Full() || !seen.insert(index).second) return;
    set.indices.push_back(index);
    if (index >= kExtIndexBase) set.hasExt = true;
  }
};

// SZ/SH securities need a previous close; extended ones are always taken.
void AddByCode(Builder& b, short market, const char* code) {
  int index = g_pHqDataMgr->GetIndexByMarketCode(code, market);
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  if (!s) return;
  if (index < kExtIndexBase && s->fPrevClose < 0.0001f) return;
  b.Add(index);
}

}  // namespace

// Values of nRadarDomain without a case of their own, such as 1, end in the default test.
int IsRadarDomainGp(const WarnRecords& w, const StockInfo* s, int index) {
  if (!s) return 0;
  switch (w.settings.nRadarDomain) {
    case 0: {
      short c = GetStockClass(s);
      return c == 0 || c == 8 || c == 9 || c == 11;
    }
    case 2:
      for (const RadarGpItem& r : w.radarList)
        if (r.nMarket == s->nMarket && SameCode(r.Code, sizeof r.Code, s)) return 1;
      return 0;
    case 3: {
      // One byte longer than the field and zeroed, so the copy is terminated even when the code
      // fills the field.
      char code[sizeof s->Code + 1] = {};
      std::memcpy(code, s->Code, sizeof s->Code);
      return IsRadarBlockCode(s->nMarket, code);
    }
    case 4: return IsHs300Gp(index) || IsZz500Gp(index);
    default: return IsZxgGp(s);
  }
}

// The radar pass must run first, because radarCount is the size of the set right after it. A
// security that also has a condition stays in the radar part and is not added again. Without a
// data store the set is empty.
MonitorSet BuildWarnGPList(const WarnRecords& w, bool radarOn, bool condOn) {
  Builder b;
  CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return b.set;
  if (radarOn) {
    int domestic = store->GetStockCount(10);
    for (int i = 0; i < domestic && !b.Full(); ++i) {
      const StockInfo* s = store->GetStockByIndex(i);
      if (s && s->fPrevClose >= 0.0001f && IsRadarDomainGp(w, s, i)) b.Add(i);
    }
    for (int i = 0; i < store->GetExtCount() && !b.Full(); ++i) {
      const StockInfo* s = store->GetStockByIndex(kExtIndexBase + i);
      if (s && IsRadarDomainGp(w, s, kExtIndexBase + i)) b.Add(kExtIndexBase + i);
    }
    b.set.radarCount = (int)b.set.indices.size();
  }
  if (condOn) {
    // Securities with an alert line first: SZ/SH ones with a previous close, then extended ones.
    if (CSelfLineMgr* lines = g_pSelfLineMgr) {
      const int domestic = store->GetStockCount(10);
      for (int i = 0; i < domestic && !b.Full(); ++i) {
        const StockInfo* s = store->GetStockByIndex(i);
        if (s && s->fPrevClose >= 0.0001f && lines->FindAlertLine(s, -1) >= 0) b.Add(i);
      }
      for (int i = 0; i < store->GetExtCount() && !b.Full(); ++i) {
        const StockInfo* s = store->GetStockByIndex(kExtIndexBase + i);
        if (s && lines->FindAlertLine(s, -1) >= 0) b.Add(kExtIndexBase + i);
      }
    }
    for (const WarnCondItem& c : w.cond) {
      char code[sizeof c.Code + 1] = {};
      std::memcpy(code, c.Code, sizeof c.Code);
      AddByCode(b, c.nMarket, code);
    }
    for (const WarnPairItem& p : w.pairs) {
      // The legs are added separately, so one may enter while the other is refused for a missing
      // previous close or a full set.
      char c1[24] = {}, c2[24] = {};
      std::memcpy(c1, p.Code1, sizeof p.Code1);
      std::memcpy(c2, p.Code2, sizeof p.Code2);
      AddByCode(b, p.nMarket1, c1);
      AddByCode(b, p.nMarket2, c2);
    }
  }
  // Waits for the stock-pool module: the securities of its list.
  return b.set;
}
