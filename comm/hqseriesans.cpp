// CHqProtocol's series requests and answers: K-line pages with the bar cache, minute lines with
// the intraday caches, intraday auxiliaries, ticks, level-2 per-trade and per-order lists with
// their filters and the limit-board state, order queues, tick statistics and price-volume tables.
#include <cmath>
#include <cstring>
#include <vector>

#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "comm/hqprotocol.h"
#include "comm/hqseries.h"
#include "comm/seckeys.h"
#include "comm/wire/wireseries.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/wnd/winapi.h"
#include "records/barrecord.h"
#include "records/intradayrecs.h"
#include "records/stockrecs.h"

int g_bMinuteLineAlt = 0;

namespace {

constexpr WORD kMinuteFuncs[] = {wire::kFuncMinute, wire::kFuncMinuteClass, wire::kFuncMinuteAlt};

bool ToKey(const StockInfo* s, wire::SecKey* k) { return SecKeyOfStock(s, k); }
bool SameKey(const StockInfo* s, const wire::SecKey& k) { return IsSecKeyOfStock(s, k); }

float FloatOf(LONG bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

DWORD RoundCount(float v) { return v > 0 ? (DWORD)(v + 0.503) : 0; }

// The level-2 lists are asked only of a host that serves them.
bool Level2Served() { return g_bL2Server != 0; }

}  // namespace

BOOL StepLimitBoard(int* pState, const TradeDetailRec* pRecs, int nCount, DWORD dwUpper,
                    DWORD dwLower, BOOL bExamine, LONG* pTime) {
  if (!pState) return FALSE;
  if (*pState < 0) {
    *pState = kLimitNone;
    return FALSE;
  }
  if (!bExamine || !pRecs) return FALSE;
  for (int i = 0; i < nCount; ++i) {
    const TradeDetailRec& r = pRecs[i];
    int next = *pState;
    if (r.bySide == 1 && dwUpper && r.dwPrice == dwUpper)
      next = kLimitUpSealed;
    else if (*pState == kLimitUpSealed && r.dwPrice < dwUpper)
      next = kLimitUpOpened;
    else if (r.bySide == 0 && dwLower && r.dwPrice == dwLower)
      next = kLimitDownSealed;
    else if (*pState == kLimitDownSealed && r.dwPrice > dwLower)
      next = kLimitDownOpened;
    if (next != *pState) {
      *pState = next;
      if (pTime) *pTime = r.wTime;
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Helpers.

const BYTE* CHqProtocol::SeriesAnswerBody(const WORD* pFunctions, int nFunctions, int* pLen,
                                          WORD* pFunction) const {
  for (int i = 0; i < nFunctions; ++i) {
    const BYTE* b = AnswerFor(kQuoteHost, pFunctions[i], pLen);
    if (b) {
      if (pFunction) *pFunction = pFunctions[i];
      return b;
    }
  }
  return nullptr;
}

BOOL CHqProtocol::SendSeriesRequest() { return !m_ReqBuf.empty() && SendQuote(); }

namespace {

// A decoded list answer; ok only when it is for the security the decoder was given.
struct ListAnswer {
  bool ok = false;
  WORD function = 0;
  wire::SeriesList list;
};

}  // namespace

// Decodes the answer being delivered into `out` when it is one of `funcs` (an array); a body that
// does not decode closes the connection. Used inside the members only.
#define SERIES_LIST(funcs, what, pStock, out)                                                   \
  do {                                                                                          \
    int len_ = 0;                                                                               \
    WORD f_ = 0;                                                                                \
    const BYTE* b_ = SeriesAnswerBody(funcs, (int)(sizeof(funcs) / sizeof((funcs)[0])), &len_, \
                                      &f_);                                                     \
    if (b_) {                                                                                   \
      if (wire::DecodeSeriesList(f_, b_, (size_t)len_, &(out).list) != wire::Fault::None) {     \
        DropBadAnswer(kQuoteHost, what);                                                        \
      } else if (SameKey(pStock, (out).list.key)) {                                             \
        (out).ok = true;                                                                        \
        (out).function = f_;                                                                    \
      }                                                                                         \
    }                                                                                           \
  } while (0)

// ---- K-line.

int CHqProtocol::ReqKLine(const StockInfo* pStock, int nOffset, int nCount, int nPeriod,
                          int nMultiple, BarRecord* pBars) {
  wire::SeriesRequest q;
  // A delisted instrument asks for the bars of its original security.
  if (!pBars || nCount <= 0 || nOffset < 0 || !RequestKeyOfStock(pStock, &q.key)) return -1;
  if (nCount > wire::kMaxKLineBars) nCount = wire::kMaxKLineBars;
  q.function = wire::kFuncKLine;
  q.period = (WORD)nPeriod;
  q.multiple = (WORD)(nMultiple > 0 ? nMultiple : 1);
  q.start = nOffset;
  q.count = (WORD)nCount;
  q.key1 = q.multiple > 1 ? q.multiple : 0;
  q.key2 = (DWORD)ServerDate;
  int page = KLineCachePage(nOffset, nCount, KLinePageSize());
  if (nPeriod == hisperiod::kDay && page) {
    int n = ReadBarCache(pStock->Code, pStock->nMarket, pBars, nCount, nPeriod, page, q.key1,
                         q.key2);
    // Today's bar of the newest page takes the day's totals from the snapshot.
    if (n > 0 && nOffset == 0 && g_pHqDataMgr && pBars[n - 1].lDate == ServerDate) {
      CurrQuote now{};
      ExtQuoteInfo ext{};
      // A snapshot without a trade yet leaves the cached totals as they are.
      if (g_pHqDataMgr->GetCurrQuote(pStock, &now, nullptr, &ext) && now.fNow >= 0.0003f)
        // The cache holds the host's bars, in the snapshot's units.
        SetBarVolumeAmount(pStock, &pBars[n - 1], &now, &ext, GetPackedVolume(FALSE, &now), 0,
                           IsIndexStock(pStock));
    }
    if (n > 0) return n;
  }
  CHostConnect* c = GetHostConnect(kQuoteHost);
  if (!c || !c->IsConnected()) {
    int n = g_pHqDataMgr ? g_pHqDataMgr->ReadLastLocalBars(pStock, pBars, nCount, nPeriod, nOffset,
                                                           q.multiple)
                         : 0;
    return n > 0 ? n : -1;
  }
  m_ReqBuf.clear();
  if (!wire::EncodeSeriesRequest(q, &m_ReqBuf)) return -1;
  return SendSeriesRequest() ? 0 : -1;
}

int CHqProtocol::GetKLineAns(const StockInfo* pStock, BarRecord* pBars, int nPeriod,
                             int /*nHeld*/) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncKLine, &len);
  if (!body || !pBars) return 0;
  wire::KLineAnswer a;
  if (wire::DecodeKLineAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "K-line");
    return 0;
  }
  if (!IsRequestKeyOfStock(pStock, a.key) || a.period != nPeriod) return 0;
  int n = a.count;
  if (n) std::memcpy(pBars, a.bars, (size_t)n * sizeof(BarRecord));
  int page = KLineCachePage(a.offset, a.asked, KLinePageSize());
  if (nPeriod == hisperiod::kDay && page)
    WriteBarCache(pStock, pStock->nMarket, pBars, n, nPeriod, page, a.key1, a.key2);
  return (SHORT)n;
}

// ---- Minute lines.

int CHqProtocol::ReqMinuteLine(const StockInfo* pStock, int* pCount, ZstMinuteRec* pBuf,
                               const SessionTable* /*pSessions*/) {
  wire::SeriesRequest q;
  if (!pCount || !pBuf || !ToKey(pStock, &q.key)) return -1;
  int want = *pCount;
  if (want > 0 && want <= kZstMinutes) {
    std::vector<BYTE> day(sizeof(ZstMinuteRec) * kZstMinutes, 0);
    LONG value = 0;
    if (ReadZstCache(pStock, pStock->nMarket, day.data(), 0, &value, 0)) {
      ZstMinuteRec last;
      std::memcpy(&last, day.data() + (size_t)(want - 1) * sizeof last, sizeof last);
      if (last.nMinute > 0 && last.fPrice > 0) {
        std::memcpy(pBuf, day.data(), day.size());
        return want;
      }
    }
  }
  *pCount = -1;
  q.function = IsListedFundCode(pStock) ? wire::kFuncMinuteClass
               : g_bMinuteLineAlt       ? wire::kFuncMinuteAlt
                                        : wire::kFuncMinute;
  m_ReqBuf.clear();
  if (!wire::EncodeSeriesRequest(q, &m_ReqBuf)) return -1;
  return SendSeriesRequest() ? 0 : -1;
}

int CHqProtocol::GetMinuteLineAns(const StockInfo* pStock, ZstMinuteRec* pBuf) {
  ListAnswer a;
  SERIES_LIST(kMinuteFuncs, "minute line", pStock, a);
  if (!a.ok || !pBuf) return -1;
  std::memset(pBuf, 0, sizeof(ZstMinuteRec) * kZstMinutes);
  std::memcpy(pBuf, a.list.recs, (size_t)a.list.count * sizeof(ZstMinuteRec));
  // Today's line is kept whole; the value is the previous close (float bits).
  WriteZstCache(pStock, pStock->nMarket, reinterpret_cast<const BYTE*>(pBuf),
                (int)(sizeof(ZstMinuteRec) * kZstMinutes), 0, a.list.value2);
  return a.list.count;
}

BOOL CHqProtocol::ReqHisMinuteLine(const StockInfo* pStock, LONG lDate) {
  wire::SeriesRequest q;
  if (lDate <= 0 || !ToKey(pStock, &q.key)) return FALSE;
  q.function = wire::kFuncHisMinute;
  q.date = lDate;
  m_ReqBuf.clear();
  if (!wire::EncodeSeriesRequest(q, &m_ReqBuf)) return FALSE;
  return SendSeriesRequest();
}

int CHqProtocol::GetHisMinuteLineAns(const StockInfo* pStock, ZstMinuteRec* pBuf,
                                     float* pPrevClose, LONG lDate) {
  static const WORD kFuncs[] = {wire::kFuncHisMinute};
  ListAnswer a;
  SERIES_LIST(kFuncs, "history minute line", pStock, a);
  if (!a.ok || !pBuf || (lDate > 0 && a.list.value1 != lDate)) return -1;
  std::memset(pBuf, 0, sizeof(ZstMinuteRec) * kZstMinutes);
  std::memcpy(pBuf, a.list.recs, (size_t)a.list.count * sizeof(ZstMinuteRec));
  if (pPrevClose) *pPrevClose = FloatOf(a.list.value2);
  if (a.list.count > 0 && a.list.value1 > 0)
    WriteZstCache(pStock, pStock->nMarket, reinterpret_cast<const BYTE*>(pBuf),
                  (int)(sizeof(ZstMinuteRec) * kZstMinutes), a.list.value1, a.list.value2);
  return a.list.count;
}

// ---- Intraday auxiliaries.

namespace {
bool AuxRequest(WORD function, const StockInfo* s, WORD param, std::vector<BYTE>* buf) {
  wire::SeriesRequest q;
  if (!ToKey(s, &q.key)) return false;
  q.function = function;
  q.param = param;
  buf->clear();
  return wire::EncodeSeriesRequest(q, buf);
}
}  // namespace

BOOL CHqProtocol::ReqZstAux1(const StockInfo* pStock) {
  return AuxRequest(wire::kFuncZstAux1, pStock, 0, &m_ReqBuf) && SendSeriesRequest();
}

int CHqProtocol::GetZstAux1Ans(const StockInfo* pStock, ZstMinuteRec* pMinutes, int nMax) {
  static const WORD kFuncs[] = {wire::kFuncZstAux1};
  ListAnswer a;
  SERIES_LIST(kFuncs, "intraday auxiliary 1", pStock, a);
  if (!a.ok || !pMinutes) return 0;
  int n = a.list.count < nMax ? a.list.count : nMax;
  for (int i = 0; i < n; ++i) {
    wire::WireSidePair w;
    std::memcpy(&w, a.list.recs + (size_t)i * sizeof w, sizeof w);
    pMinutes[i].dwBuyVol = w.buy;
    pMinutes[i].dwSellVol = w.sell;
  }
  return n > 0 ? n : 0;
}

int CHqProtocol::ReqZstAux2(const StockInfo* pStock, BOOL bStatIndex, int* pCount, float* pBuf) {
  if (!pCount || !pBuf || !pStock) return -1;
  int want = *pCount;
  if (want > 0 && want <= kZstMinutes) {
    std::vector<LONG> vals(kZstMinutes);
    int n = ReadLbCache(pStock, pStock->nMarket, vals.data(), kZstMinutes);
    if (n >= want) {
      std::memcpy(pBuf, vals.data(), (size_t)n * sizeof(float));
      return n;
    }
  }
  *pCount = -1;
  if (!AuxRequest(wire::kFuncZstAux2, pStock, bStatIndex ? 1 : 0, &m_ReqBuf)) return -1;
  return SendSeriesRequest() ? 0 : -1;
}

int CHqProtocol::GetZstAux2Ans(const StockInfo* pStock, float* pBuf, int nMax) {
  static const WORD kFuncs[] = {wire::kFuncZstAux2};
  ListAnswer a;
  SERIES_LIST(kFuncs, "intraday auxiliary 2", pStock, a);
  if (!a.ok || !pBuf || nMax <= 0) return 0;
  int n = a.list.count < nMax ? a.list.count : nMax;
  std::memcpy(pBuf, a.list.recs, (size_t)n * sizeof(float));
  std::vector<LONG> vals((size_t)n);
  std::memcpy(vals.data(), a.list.recs, (size_t)n * sizeof(LONG));
  if (n > 0) WriteLbCache(pStock, pStock->nMarket, vals.data(), n);
  return n;
}

BOOL CHqProtocol::ReqZstAux3(const StockInfo* pStock) {
  return AuxRequest(wire::kFuncZstAux3, pStock, 0, &m_ReqBuf) && SendSeriesRequest();
}

BOOL CHqProtocol::ReqZstAux4(const StockInfo* pStock) {
  return AuxRequest(wire::kFuncZstAux4, pStock, 0, &m_ReqBuf) && SendSeriesRequest();
}

int CHqProtocol::GetZstAux3Ans(const StockInfo* pStock, AuxSeriesRec* pBuf, int nMax) {
  static const WORD kFuncs[] = {wire::kFuncZstAux3};
  ListAnswer a;
  SERIES_LIST(kFuncs, "intraday auxiliary 3", pStock, a);
  if (!a.ok || !pBuf) return 0;
  int n = a.list.count < nMax ? a.list.count : nMax;
  for (int i = 0; i < n; ++i) {
    wire::WireBookMinute w;
    std::memcpy(&w, a.list.recs + (size_t)i * sizeof w, sizeof w);
    AuxSeriesRec& r = pBuf[i];
    r.nMinute = w.minute;
    r.fBidAvgPrice = w.bidAvgPrice;
    r.dwBidTotal = RoundCount(w.bidTotal);
    r.fAskAvgPrice = w.askAvgPrice;
    r.dwAskTotal = RoundCount(w.askTotal);
  }
  return n > 0 ? n : 0;
}

int CHqProtocol::GetZstAux4Ans(const StockInfo* pStock, AuxSeriesRec* pBuf, int nMax) {
  static const WORD kFuncs[] = {wire::kFuncZstAux4};
  ListAnswer a;
  SERIES_LIST(kFuncs, "intraday auxiliary 4", pStock, a);
  if (!a.ok || !pBuf) return 0;
  int n = a.list.count < nMax ? a.list.count : nMax;
  for (int i = 0; i < n; ++i) {
    wire::WireFlowMinute w;
    std::memcpy(&w, a.list.recs + (size_t)i * sizeof w, sizeof w);
    AuxSeriesRec& r = pBuf[i];
    r.nMinute = w.minute;
    r.fBuyOrderAdd = w.buyOrderAdd;
    r.fBuyCancel = w.buyCancel;
    r.fSellOrderAdd = w.sellOrderAdd;
    r.fSellCancel = w.sellCancel;
  }
  return n > 0 ? n : 0;
}

BOOL CHqProtocol::ReqZstAux5(const StockInfo* pStock, AuctionRec* pBuf, int nMax) {
  if (nMax <= 0 || nMax > kMaxAuctionEntries) nMax = kMaxAuctionEntries;
  if (pBuf) std::memset(pBuf, 0, sizeof(AuctionRec) * (size_t)nMax);
  return AuxRequest(wire::kFuncZstAux5, pStock, (WORD)nMax, &m_ReqBuf) && SendSeriesRequest();
}

int CHqProtocol::GetZstAux5Ans(const StockInfo* pStock, AuctionRec* pBuf, int nMax) {
  static const WORD kFuncs[] = {wire::kFuncZstAux5};
  ListAnswer a;
  SERIES_LIST(kFuncs, "auction series", pStock, a);
  if (!a.ok || !pBuf) return 0;
  int n = a.list.count;
  if (n > kMaxAuctionEntries) n = kMaxAuctionEntries;
  if (n > nMax) n = nMax > 0 ? nMax : 0;
  std::memcpy(pBuf, a.list.recs, (size_t)n * sizeof(AuctionRec));
  return n;
}

BOOL CHqProtocol::ReqZstAux6(const StockInfo* pStock) {
  return AuxRequest(wire::kFuncZstAux6, pStock, 0, &m_ReqBuf) && SendSeriesRequest();
}
BOOL CHqProtocol::ReqZstAux7(const StockInfo* pStock) {
  return AuxRequest(wire::kFuncZstAux7, pStock, 0, &m_ReqBuf) && SendSeriesRequest();
}
BOOL CHqProtocol::ReqZstAux8(const StockInfo* pStock) {
  return AuxRequest(wire::kFuncZstAux8, pStock, 0, &m_ReqBuf) && SendSeriesRequest();
}

#define FLOW_ANSWER(func, what)                                                 \
  static const WORD kFuncs[] = {func};                                          \
  ListAnswer a;                                                                 \
  SERIES_LIST(kFuncs, what, pStock, a);                                         \
  if (!a.ok || !pBuf) return 0;                                                 \
  int n = a.list.count < nMax ? a.list.count : (nMax > 0 ? nMax : 0);           \
  std::memcpy(pBuf, a.list.recs, (size_t)n * sizeof(L2FlowStat));               \
  return n

int CHqProtocol::GetZstAux6Ans(const StockInfo* pStock, L2FlowStat* pBuf, int nMax) {
  FLOW_ANSWER(wire::kFuncZstAux6, "intraday auxiliary 6");
}
int CHqProtocol::GetZstAux7Ans(const StockInfo* pStock, L2FlowStat* pBuf, int nMax) {
  FLOW_ANSWER(wire::kFuncZstAux7, "intraday auxiliary 7");
}
int CHqProtocol::GetZstAux8Ans(const StockInfo* pStock, L2FlowStat* pBuf, int nMax) {
  FLOW_ANSWER(wire::kFuncZstAux8, "intraday auxiliary 8");
}

// ---- Ticks.

namespace {
// Wire ticks into TickRec: prices to the store's thousandths, index amounts to units of 10000.
// The newest nMax are kept when the answer holds more.
int ConvertTicks(const StockInfo* s, const wire::SeriesList& l, TickRec* out, int nMax) {
  if (!out || nMax <= 0) return 0;
  std::memset(out, 0, sizeof(TickRec) * (size_t)nMax);
  int n = l.count, skip = 0;
  if (n > nMax) {
    skip = n - nMax;
    n = nMax;
  }
  // The host scales by the code table's decimals (as in the compact snapshot), not by the
  // display decimals, which differ for some codes (e.g. Shanghai bonds shown with 2).
  int scale = s->nDecimals < 3 ? 10 : 1;
  bool index = IsIndexStock(s) != 0;
  for (int i = 0; i < n; ++i) {
    wire::WireTick w;
    std::memcpy(&w, l.recs + (size_t)(i + skip) * sizeof w, sizeof w);
    TickRec& t = out[i];
    t.nMinute = w.minute;
    t.lPrice = w.price * scale;
    if (index) {
      double v = w.volume * 0.01;
      t.dwVolume = v < 0.0099 ? 0 : (DWORD)(v + 0.5);
    } else {
      t.dwVolume = w.volume;
    }
    t.lExtra = w.extra;
    t.nSide = w.side;
  }
  return n;
}
}  // namespace

BOOL CHqProtocol::ReqTicks(const StockInfo* pStock, int nStart, int nCount, int nVariant) {
  wire::SeriesRequest q;
  if (nStart < 0 || nCount <= 0 || !ToKey(pStock, &q.key)) return FALSE;
  q.function = nVariant == 1 ? wire::kFuncTicksAlt : wire::kFuncTicks;
  q.start = nStart;
  q.count = (WORD)(nCount > wire::kMaxTickRecs ? wire::kMaxTickRecs : nCount);
  m_ReqBuf.clear();
  return wire::EncodeSeriesRequest(q, &m_ReqBuf) && SendSeriesRequest();
}

int CHqProtocol::GetTicksAns(const StockInfo* pStock, TickRec* pOut, int nMax, int nVariant) {
  const WORD funcs[] = {nVariant == 1 ? wire::kFuncTicksAlt : wire::kFuncTicks};
  if (pOut && nMax > 0) std::memset(pOut, 0, sizeof(TickRec) * (size_t)nMax);
  ListAnswer a;
  SERIES_LIST(funcs, "ticks", pStock, a);
  if (!a.ok) return 0;
  return ConvertTicks(pStock, a.list, pOut, nMax);
}

BOOL CHqProtocol::ReqHisTicks(const StockInfo* pStock, LONG lDate, int nStart, int nCount) {
  wire::SeriesRequest q;
  if (lDate <= 0 || nStart < 0 || nCount <= 0 || !ToKey(pStock, &q.key)) return FALSE;
  q.function = IsListedFundCode(pStock) ? wire::kFuncHisTicksFund : wire::kFuncHisTicks;
  q.date = lDate;
  q.start = nStart;
  q.count = (WORD)(nCount > wire::kMaxTickRecs ? wire::kMaxTickRecs : nCount);
  m_ReqBuf.clear();
  return wire::EncodeSeriesRequest(q, &m_ReqBuf) && SendSeriesRequest();
}

int CHqProtocol::GetHisTicksAns(const StockInfo* pStock, TickRec* pOut, int nMax,
                                float* pPrevClose) {
  static const WORD kFuncs[] = {wire::kFuncHisTicks, wire::kFuncHisTicksFund};
  if (pOut && nMax > 0) std::memset(pOut, 0, sizeof(TickRec) * (size_t)nMax);
  ListAnswer a;
  SERIES_LIST(kFuncs, "history ticks", pStock, a);
  if (!a.ok) return 0;
  if (pPrevClose) *pPrevClose = FloatOf(a.list.value2);
  return ConvertTicks(pStock, a.list, pOut, nMax);
}

// ---- Level-2 per-trade.

namespace {
bool PositionRequest(WORD function, const StockInfo* s, LONG start, int count,
                     std::vector<BYTE>* buf) {
  wire::SeriesRequest q;
  if (start < 0 || !ToKey(s, &q.key)) return false;
  q.function = function;
  q.start = start;
  q.count = (WORD)(count < 0 ? 0 : count > wire::kMaxTickRecs ? wire::kMaxTickRecs : count);
  buf->clear();
  return wire::EncodeSeriesRequest(q, buf);
}
}  // namespace

BOOL CHqProtocol::ReqTick2Start(const StockInfo* pStock, LONG lPosition) {
  if (!Level2Served()) return FALSE;
  return PositionRequest(wire::kFuncTick2Start, pStock, lPosition, 0, &m_ReqBuf) &&
         SendSeriesRequest();
}

BOOL CHqProtocol::ReqTick2(const StockInfo* pStock, LONG lStart, int nCount, int nVariant) {
  // Per-trade pages only in level-2 mode: a level-2 host and the login's level-2 rights.
  if (!IsLevel2Mode() || nCount <= 0) return FALSE;
  WORD f = nVariant == 1 ? wire::kFuncTick2Back : wire::kFuncTick2Fwd;
  return PositionRequest(f, pStock, lStart, nCount, &m_ReqBuf) && SendSeriesRequest();
}

int CHqProtocol::GetTick2Ans(const StockInfo* pStock, TradeDetailRec* pOut, int nMax,
                             LONG* pPosition, int* pRawCount, int* pLimitState, LONG* pLimitTime,
                             const CurrQuote* pQuote) {
  static const WORD kFuncs[] = {wire::kFuncTick2Back, wire::kFuncTick2Fwd};
  ListAnswer a;
  SERIES_LIST(kFuncs, "per-trade list", pStock, a);
  if (!a.ok) return 0;
  if (pPosition) *pPosition = a.list.value1;
  if (pRawCount) *pRawCount = a.list.count;
  int kept = 0;
  for (int i = 0; i < a.list.count && pOut && kept < nMax; ++i) {
    TradeDetailRec r;
    std::memcpy(&r, a.list.recs + (size_t)i * sizeof r, sizeof r);
    if (KeepTradeDetail(r, UserSettings.FilterCJVol)) pOut[kept++] = r;
  }
  if (pLimitState) {
    DWORD upper = 0, lower = 0;
    if (pQuote && pQuote->fPrevClose > 0) {
      float up = CalcPriceLimit(pStock, pQuote->fPrevClose, TRUE);
      float down = CalcPriceLimit(pStock, pQuote->fPrevClose, FALSE);
      upper = up > 0 ? (DWORD)(up * 10000 + 0.503) : 0;
      lower = down > 0 ? (DWORD)(down * 10000 + 0.503) : 0;
    }
    if (StepLimitBoard(pLimitState, pOut, kept, upper, lower, UserSettings.BeepFromTick2,
                       pLimitTime))
      MessageBeep(0);
  }
  return kept;
}

// ---- Level-2 per-order.

BOOL CHqProtocol::ReqOrderStart(const StockInfo* pStock, LONG lStart) {
  if (!Level2Served()) return FALSE;
  return PositionRequest(wire::kFuncOrderStart, pStock, lStart, 0, &m_ReqBuf) &&
         SendSeriesRequest();
}

int CHqProtocol::GetOrderStartAns(const StockInfo* pStock, LONG* pTotal) {
  static const WORD kFuncs[] = {wire::kFuncOrderStart, wire::kFuncTick2Start};
  ListAnswer a;
  SERIES_LIST(kFuncs, "list start", pStock, a);
  if (!a.ok) return 0;
  if (pTotal) *pTotal = a.list.value1;
  return 1;
}

BOOL CHqProtocol::ReqOrders(const StockInfo* pStock, LONG lStart, int nCount, BOOL bBackwards) {
  if (!Level2Served() || nCount <= 0) return FALSE;
  WORD f = bBackwards ? wire::kFuncOrdersBack : wire::kFuncOrdersFwd;
  return PositionRequest(f, pStock, lStart, nCount, &m_ReqBuf) && SendSeriesRequest();
}

int CHqProtocol::GetOrdersAns(const StockInfo* pStock, OrderRec* pOut, int nMax, LONG* pStart,
                              int* pReported) {
  static const WORD kFuncs[] = {wire::kFuncOrdersBack, wire::kFuncOrdersFwd};
  ListAnswer a;
  SERIES_LIST(kFuncs, "per-order list", pStock, a);
  if (!a.ok) return 0;
  if (pStart) *pStart = a.list.value1;
  if (pReported) *pReported = a.list.count;
  int kept = 0;
  for (int i = 0; i < a.list.count && pOut && kept < nMax; ++i) {
    OrderRec r;
    std::memcpy(&r, a.list.recs + (size_t)i * sizeof r, sizeof r);
    if (KeepOrder(r, UserSettings.FilterWTVol, UserSettings.FilterB, UserSettings.FilterS,
                  UserSettings.FilterOT))
      pOut[kept++] = r;
  }
  return kept;
}

// ---- Tick statistics and price-volume tables.

namespace {
bool PlainRequest(WORD function, const StockInfo* s, LONG date, std::vector<BYTE>* buf) {
  wire::SeriesRequest q;
  if (!ToKey(s, &q.key)) return false;
  q.function = function;
  q.date = date;
  buf->clear();
  return wire::EncodeSeriesRequest(q, buf);
}
}  // namespace

BOOL CHqProtocol::ReqTickStat(const StockInfo* pStock) {
  return PlainRequest(wire::kFuncTickStat, pStock, 0, &m_ReqBuf) && SendSeriesRequest();
}

BOOL CHqProtocol::GetTickStatAns(L2FlowStat* pOut, const StockInfo* pStock) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncTickStat, &len);
  if (!body || !pOut) return FALSE;
  wire::SeriesList l;
  if (wire::DecodeSeriesList(wire::kFuncTickStat, body, (size_t)len, &l) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "tick statistics");
    return FALSE;
  }
  if (l.count != 1 || (pStock && !SameKey(pStock, l.key))) return FALSE;
  std::memcpy(pOut, l.recs, sizeof(L2FlowStat));
  return TRUE;
}

BOOL CHqProtocol::ReqPriceVolTable(const StockInfo* pStock) {
  return PlainRequest(wire::kFuncPriceVol, pStock, 0, &m_ReqBuf) && SendSeriesRequest();
}

BOOL CHqProtocol::ReqHisPriceVolTable(const StockInfo* pStock, LONG lDate) {
  if (lDate <= 0) return FALSE;
  return PlainRequest(wire::kFuncHisPriceVol, pStock, lDate, &m_ReqBuf) && SendSeriesRequest();
}

int CHqProtocol::GetPriceVolTableAns(const StockInfo* pStock, PriceVolEntry* pOut, int nMax) {
  static const WORD kFuncs[] = {wire::kFuncPriceVol};
  ListAnswer a;
  SERIES_LIST(kFuncs, "price-volume table", pStock, a);
  if (!a.ok || !pOut) return 0;
  int n = a.list.count < nMax ? a.list.count : (nMax > 0 ? nMax : 0);
  std::memcpy(pOut, a.list.recs, (size_t)n * sizeof(PriceVolEntry));
  return n;
}

int CHqProtocol::GetHisPriceVolTableAns(const StockInfo* pStock, PriceVolEntry* pOut, int nMax,
                                        float* pPrevClose) {
  static const WORD kFuncs[] = {wire::kFuncHisPriceVol};
  ListAnswer a;
  SERIES_LIST(kFuncs, "history price-volume table", pStock, a);
  if (!a.ok || !pOut) return 0;
  if (pPrevClose) *pPrevClose = FloatOf(a.list.value2);
  int n = a.list.count < nMax ? a.list.count : (nMax > 0 ? nMax : 0);
  std::memcpy(pOut, a.list.recs, (size_t)n * sizeof(PriceVolEntry));
  return n;
}

#undef FLOW_ANSWER
#undef SERIES_LIST
