// The overlaid securities of the intraday chart: the automatic-overlay rules, the manual and
// arbitrage lists, the history-day dialog's choices, the slots refreshed from them and the
// overlays' minute lines read from the local cache.
#include "intraday/zstoverlaylist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "comm/dsconnect.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/classify/boardindex.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "intraday/zstchart.h"

// Decides which securities are laid over the intraday chart and prepares their minute lines. The
// collecting functions turn switches and stored codes into security indices, dropping those that
// don't resolve and those beyond the capacity. UpdateOverlayList puts the result into the chart's
// slots and clears each slot whose security changed. FillOverlaysFromCache then loads the slots
// whose line is still empty, so it belongs after the update.
ZstOverlayLists g_ZstOverlayLists;

namespace {

// Appends resolved securities while there is room.
class OverlayOut {
 public:
  // A null output array gets capacity 0, so nothing is written and the count stays 0.
  OverlayOut(int* out, int capacity) : m_out(out), m_cap(out ? capacity : 0) {}
  void Add(int index) {
    // Duplicates are kept, and once the array is full later entries are dropped, so the order of
    // the Add calls sets the priority.
    if (index >= 0 && m_n < m_cap) m_out[m_n++] = index;
  }
  void Add(int market, const char* code) { Add(ResolveOverlayCode(market, code)); }
  void AddList(const std::vector<ZstOverlayCode>& list) {
    for (const ZstOverlayCode& c : list) {
      // The extra zero byte terminates the code even when it fills its field completely.
      char code[sizeof c.code + 1] = {};
      std::memcpy(code, c.code, sizeof c.code);
      Add(c.market, code);
    }
  }
  int Count() const { return m_n; }

 private:
  int* m_out;
  int m_cap;
  int m_n = 0;
};

int MarketIndexOf(const StockInfo* s) { return GetBoardIndex(s, FALSE); }
int UnderlyingOf(const StockInfo* s) { return s->nType == 12 ? GetUnderlyingIndex(s) : -1; }

// The two counterparts: for market 63 the code followed by "B" and by "S", for others the two
// codes of the security's entry in the base data's name list.
void AddCounterparts(const StockInfo* s, OverlayOut& out) {
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  if (s->nMarket == 63) {
    out.Add(63, (std::string(code) + "B").c_str());
    out.Add(63, (std::string(code) + "S").c_str());
    return;
  }
  const VarietyEntry* e = FindNameEntry101(code);
  if (!e) return;
  char first[sizeof e->Text54 + 1] = {}, second[sizeof e->Text63 + 1] = {};
  std::memcpy(first, e->Text54, sizeof e->Text54);
  std::memcpy(second, e->Text63, sizeof e->Text63);
  out.Add(s->nMarket, first);
  out.Add(s->nMarket, second);
}

}  // namespace

int ResolveOverlayCode(int market, const char* code) {
  // Markets outside 0 to 125 never reach the lookup; the -1 returned is what OverlayOut::Add
  // skips.
  if (market < 0 || market > 125) return -1;
  return FindIndexByMarketCode(market, code);
}

// Arbitrage comes first and ignores noOverlay, combining its own list with the index and
// counterpart switches. Otherwise a single automatic switch is enough to shut out the manual list,
// even when its rule finds no security and the result is empty.
int CollectOverlaySecurities(const StockInfo* s, bool arbitrage, bool noOverlay, int switches,
                             const ZstOverlayLists& lists, int* out, int capacity) {
  OverlayOut list(out, capacity);
  if (!s) return 0;
  if (arbitrage) {
    list.AddList(lists.arbitrage);
    if (switches & kZstAutoMarketIndex) list.Add(MarketIndexOf(s));
    if (switches & kZstAutoCounterparts) AddCounterparts(s, list);
    return list.Count();
  }
  if (noOverlay) return 0;
  if (switches & (kZstAutoMarketIndex | kZstAutoIndustry | kZstAutoUnderlying | kZstAutoCounterparts)) {
    if (switches & kZstAutoMarketIndex) list.Add(MarketIndexOf(s));
    if (switches & kZstAutoIndustry) list.Add(FindSectorIndexOfStock(s));
    if (switches & kZstAutoUnderlying) list.Add(UnderlyingOf(s));
    if (switches & kZstAutoCounterparts) AddCounterparts(s, list);
  } else {
    list.AddList(lists.manual);
  }
  return list.Count();
}

int CollectHistoryOverlays(const StockInfo* s, const ZstOverlayLists& lists, int* out, int capacity) {
  OverlayOut list(out, capacity);
  if (!s) return 0;
  // The index choices apply to markets 0 and 1, while the chosen security below is added for any
  // market.
  if (s->nMarket <= 1) {
    if (lists.hisMarketIndex) list.Add(MarketIndexOf(s));
    if (lists.hisIndustryIndex) list.Add(FindSectorIndexOfStock(s));
  }
  if (lists.hisChosen) list.AddList({lists.hisChosenCode});
  return list.Count();
}

// Gives each record its minute and fills missing prices from the record before, so prices 10.2, 0,
// 0 become 10.2 throughout. Record 0 has no predecessor, so leading gaps remain. The count is
// capped at kZstMinutes, and a null line is left alone.
void StampOverlayLine(ZstMinuteRec* line, int count, const SessionTable& t, float least) {
  for (int i = 0; line && i < std::min(count, kZstMinutes); ++i) {
    line[i].nMinute = (SHORT)BarIndexToMinute(i, 1, t);
    if (i > 0 && line[i].fPrice < least) line[i].fPrice = line[i - 1].fPrice;
  }
}

// ---- The chart's overlay slots.

int CZstChart::CollectAutoOverlays(int* list, int capacity) const {
  // No rule derives the security's no-overlay flag yet: it is taken as clear.
  return CollectOverlaySecurities(m_pStock, m_bArbitrage, false, g_ZstShared.nAutoOverlay,
                                  g_ZstOverlayLists, list, capacity);
}

void CZstChart::UpdateOverlayList() {
  int list[kZstMaxOverlays] = {};
  int n = 0;
  if (m_lShownDay > 0) {
    n = CollectHistoryOverlays(m_pStock, g_ZstOverlayLists, list, kZstMaxOverlays);
  } else {
    n = CollectAutoOverlays(list, kZstMaxOverlays);
    for (int i = 0; i < n; ++i) {
      const StockInfo* o = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(list[i]) : nullptr;
      // One overlay from market 2 or above is enough to ask for the connection, hence the break
      // after the first.
      if (o && o->nMarket >= 2) {
        ConnectDsHost(1, nullptr, 0);
        break;
      }
    }
  }
  for (int i = 0; i < kZstMaxOverlays; ++i) {
    // Slots past the collected count get null, so an overlay that was dropped is cleared by the
    // same path as a replaced one.
    StockInfo* o = i < n && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(list[i]) : nullptr;
    // An unchanged slot keeps its quote and lines, so repeated updates don't discard loaded data.
    if (o == m_pOverlay[i]) continue;
    // A slot that changed security starts without quote and lines.
    m_pOverlay[i] = o;
    m_OverlayQuote[i] = CurrQuote{};
    // Filling instead of clearing keeps the vectors' sizes, which FillOverlaysFromCache checks
    // before reading into them.
    std::fill(m_OverlayAligned[i].begin(), m_OverlayAligned[i].end(), ZstMinuteRec{});
    std::fill(m_OverlayRecv[i].begin(), m_OverlayRecv[i].end(), ZstMinuteRec{});
  }
  m_nOverlays = (SHORT)n;
}

void CZstChart::FillOverlaysFromCache() {
  if (m_nStyle >= 50) return;
  for (int i = 0; i < m_nOverlays && i < kZstMaxOverlays; ++i) {
    StockInfo* o = m_pOverlay[i];
    std::vector<ZstMinuteRec>& line = m_OverlayRecv[i];
    // A first price of at least 0.0001 marks a line as already loaded, and it is not read again.
    // The size test guards the raw write into the vector's storage.
    if (!o || line.size() < (size_t)kZstMinutes || line[0].fPrice >= 0.0001f) continue;
    LONG value = 0;
    if (!ReadZstCache(o, o->nMarket, reinterpret_cast<BYTE*>(line.data()), 0, &value, 0)) continue;
    SessionTable t;
    // The session table is that of the overlaid security, while the number of minutes stamped is
    // the chart's own.
    GetSessionTable(&t, o);
    StampOverlayLine(line.data(), m_nMinuteCount, t, 0.0001f);
  }
}
