// The securities overlaid on intraday charts: the program-wide manual and arbitrage lists, the
// history-day dialog's choices, the automatic-overlay rules and the minute line of a cached day.
#pragma once

#include <vector>

#include "datastore/classify/sessions.h"
#include "platform/win/wintypes.h"
#include "records/intradayrecs.h"
#include "records/stockrecs.h"

// Bits of the automatic-overlay switches (g_ZstShared.nAutoOverlay).
constexpr int kZstAutoMarketIndex = 1;
constexpr int kZstAutoUnderlying = 2;
constexpr int kZstAutoIndustry = 4;
constexpr int kZstAutoCounterparts = 8;

// A listed overlay: market and code.
struct ZstOverlayCode {
  SHORT market = 0;
  char code[23] = {};
};

struct ZstOverlayLists {
  std::vector<ZstOverlayCode> arbitrage;   // partners of arbitrage securities
  std::vector<ZstOverlayCode> manual;      // the overlays the user added on other charts
  // The history-day dialog's switches: market index, industry index, one chosen security.
  int hisMarketIndex = 0;
  int hisIndustryIndex = 0;
  int hisChosen = 0;
  ZstOverlayCode hisChosenCode;
};
extern ZstOverlayLists g_ZstOverlayLists;

// The security index of a code in its market (markets 0 and 1 by numeric code, extended markets
// through the extended lookup while the extended host is on, else by code); -1 when none.
int ResolveOverlayCode(int market, const char* code);

// Today's overlays of security `s` by the rules of the switches and lists, as security indices
// into out (at most capacity); codes that do not resolve are skipped. The count.
int CollectOverlaySecurities(const StockInfo* s, bool arbitrage, bool noOverlay, int switches,
                             const ZstOverlayLists& lists, int* out, int capacity);
// A history chart's overlays: the dialog's market and industry index (home markets only), then
// its chosen security.
int CollectHistoryOverlays(const StockInfo* s, const ZstOverlayLists& lists, int* out, int capacity);

// Stamps records 0 .. count - 1 with the clock minutes of the sessions and gives each record
// after the first whose price is below `least` the price before it.
void StampOverlayLine(ZstMinuteRec* line, int count, const SessionTable& t, float least);
