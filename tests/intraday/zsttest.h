// Helpers of the intraday chart tests: a fixed clock for the store, securities made by hand, the
// charts on them, and minute lines as the host encodes them.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "comm/wire/wireseries.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "records/intradayrecs.h"
#include "datastore/marketclock.h"
#include "intraday/zstchart.h"
#include "intraday/zstoverlaylist.h"
#include "quotehost/livemarket.h"
#include "tests/common/unitinfo.h"
#include "datastore/hqdatamgr.h"

namespace zt {

inline SYSTEMTIME& Now() {
  static SYSTEMTIME t = {};
  return t;
}
inline void FixedClock(SYSTEMTIME* out) { *out = Now(); }
// The store's local time from now on: the date and hh:mm.
inline void SetClock(LONG date, int hour, int minute) {
  SYSTEMTIME& t = Now();
  t = SYSTEMTIME{};
  t.wYear = (WORD)(date / 10000);
  t.wMonth = (WORD)(date / 100 % 100);
  t.wDay = (WORD)(date % 100);
  t.wHour = (WORD)hour;
  t.wMinute = (WORD)minute;
  SetLocalTimeSource(FixedClock);
}

inline StockInfo Stock(const char* code, int market, BYTE type = 0) {
  StockInfo s;
  std::memset(&s, 0, sizeof s);
  std::snprintf(s.Code, sizeof s.Code, "%s", code);
  std::snprintf(s.Name, sizeof s.Name, "Test");
  s.nMarket = (BYTE)market;
  s.nType = type;
  s.nDecimals = 2;
  s.fVolUnit = 100;
  return s;
}

// A listed overlay of market and code.
inline ZstOverlayCode OverlayCode(int market, const char* code) {
  ZstOverlayCode c;
  c.market = (SHORT)market;
  std::snprintf(c.code, sizeof c.code, "%s", code);
  return c;
}

// A hand-made security on a chart, its base fields as message 5084 sets them.
inline void PlaceSecurity(CZstChart* c, StockInfo* s) {
  c->m_pStock = s;
  c->m_nGpIndex = s ? (s->nMarket >= 2 ? kExtIndexBase + 7 : 7) : -1;
  c->m_nMarket = s ? s->nMarket : 0;
  c->m_nDecimals = s ? s->nDecimals : 2;
  c->m_bExtSecurity = s && s->nMarket >= 2;
  c->m_bIndex = s && IsIndexStock(s);
  SessionTable t{};
  GetMarketSessions(s && s->nMarket == 1, &t);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) c->m_Sessions[i][j] = (WORD)t.sTime[i][j];
  c->m_nSessionMinutes = 240;
  c->ResetForSecurity();
}

// A chart on a hand-made security, its base fields as message 5084 sets them, that hands what it
// asks of its view to `view`.
class TestChart : public CZstChart {
 public:
  TestChart(StockInfo* s, int area, int unit = 2, bool multi = false)
      : CZstChart(TestUnitInfo(area, unit), multi) {
    Place(s);
  }
  void Place(StockInfo* s) { PlaceSecurity(this, s); }
  LRESULT SendToView(UINT m, WPARAM w, LPARAM l) override { return view ? view(m, w, l) : 0; }
  std::function<LRESULT(UINT, WPARAM, LPARAM)> view;
};

// n minutes of a line from 09:31 at prices 10.00, 10.01, ... with volume 100 + i.
inline std::vector<ZstMinuteRec> Minutes(int n, float base = 10.0f) {
  std::vector<ZstMinuteRec> v((size_t)n);
  for (int i = 0; i < n; ++i) {
    ZstMinuteRec& r = v[(size_t)i];
    r = ZstMinuteRec{};
    r.nMinute = (SHORT)(571 + i);
    r.fPrice = base + 0.01f * i;
    r.fAvgPrice = base;
    r.dwVolume = (DWORD)(100 + i);
  }
  return v;
}

// A chart holding n minutes of Minutes(n) against a previous close of 10, its quote at the last
// minute, the axis centred.
inline void FillDay(CZstChart* c, int n) {
  const std::vector<ZstMinuteRec> m = Minutes(n);
  std::copy(m.begin(), m.end(), c->m_Minutes.begin());
  c->m_nMinuteCount = c->m_nShownMinutes = n;
  c->m_Quote.fPrevClose = c->m_Quote.fLow = 10.0f;
  c->m_Quote.fNow = c->m_Quote.fHigh = m[(size_t)n - 1].fPrice;
  c->CalcAxisCentre();
}

// A minute-line answer body of `function` for the security holding `recs`; `count` as written
// in the body (the records are what follows it).
inline std::vector<BYTE> MinuteBody(const StockInfo& s, const std::vector<ZstMinuteRec>& recs,
                                    WORD function = wire::kFuncMinute, LONG value1 = 0,
                                    float prevClose = 9.9f) {
  wire::SeriesList l;
  l.key.market = s.nMarket;
  std::snprintf(l.key.code, sizeof l.key.code, "%.6s", s.Code);
  l.value1 = value1;
  std::memcpy(&l.value2, &prevClose, 4);
  l.count = (WORD)recs.size();
  std::vector<BYTE> b;
  wire::EncodeSeriesList(function, l, recs.data(), &b);
  return b;
}

// The live market's minutes of a Shanghai security and its snapshot, under the market's lock.
inline void HostDay(CLiveMarket& live, const char* code, std::vector<LiveMinute>* minutes,
                    CurrQuote* quote) {
  auto lk = live.ReadLock();
  for (const LiveSecurity& s : live.Securities(1))
    if (s.code == code) {
      *minutes = s.minutes;
      *quote = s.quote;
    }
}

}  // namespace zt
