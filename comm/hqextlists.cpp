// CHqProtocol's extended twins of the list requests: push, sorted pages, price-volume tables,
// order queues, per-trade and per-order lists, broker seats, downloads and main-force events.
#include <cstring>

#include "comm/seckeys.h"
#include "comm/hqprotocol.h"
#include "comm/wire/wireext.h"
#include "records/barrecord.h"
#include "datastore/hisdownload.h"
#include "datastore/hqdatamgr.h"
#include "records/intradayrecs.h"
#include "records/quoterecs.h"
#include "records/stockrecs.h"

namespace {

using wire::DsKey;

StockInfo* FindExt(const DsKey& k) {
  return g_pHqDataMgr ? g_pHqDataMgr->FindExtStock(k.market, k.code) : nullptr;
}

bool IsFutures(const StockInfo* s) { return s && s->nType == 3; }

}  // namespace

// ---- Push.

BOOL CHqProtocol::ReqDsPush(const BYTE* pEntries, int nCount) {
  if (!pEntries || nCount <= 0 || (size_t)nCount > wire::kMaxQuoteKeys) return FALSE;
  std::vector<wire::DsStampKey> keys((size_t)nCount);
  for (int i = 0; i < nCount; ++i) {
    keys[(size_t)i].key = DsKeyOfEntry(pEntries + (size_t)i * wire::kKeySize10);
    CurrQuote q = {};
    StockInfo* s = FindExt(keys[(size_t)i].key);
    if (s && g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr))
      keys[(size_t)i].stamp = (LONG)q.dwStamp;
  }
  m_ReqBuf.clear();
  if (!wire::EncodeDsPushRequest(keys, &m_ReqBuf)) return FALSE;
  return SendExt();
}

// ---- Sorted pages.

BOOL CHqProtocol::ReqDsSortList(int nListType, int nColumn, int nFirstRow, int nRows,
                                int nDirection) {
  wire::DsSortRequest q;
  int market = nListType - 50;
  if (market < 2 || market > 0xFF || nColumn < 0 || nColumn > 4 || nFirstRow < 0 || nRows <= 0 ||
      nRows > (int)wire::kMaxQuoteKeys || nDirection < 0 || nDirection > 2)
    return FALSE;
  q.market = (BYTE)market;
  q.column = (WORD)nColumn;
  q.first = (DWORD)nFirstRow;
  q.rows = (BYTE)nRows;
  q.direction = (BYTE)nDirection;
  m_ReqBuf.clear();
  if (!wire::EncodeDsSortRequest(q, &m_ReqBuf)) return FALSE;
  return SendExt();
}

int CHqProtocol::GetDsSortListAns(BYTE* pOut, int nMax) {
  int len = 0;
  const BYTE* body = AnswerFor(kExtHost, wire::kFuncDsSortList, &len);
  if (!body) return -1;
  std::vector<wire::DsQuoteEntry> page;
  if (len < 8 || wire::DecodeDsQuotesAnswer(wire::kFuncDsQuotes, body + 8, (size_t)len - 8,
                                            &page) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "extended sorted page");
    return -1;
  }
  m_lDsSortTotal = (LONG)(body[0] | body[1] << 8 | body[2] << 16 | (DWORD)body[3] << 24);
  int n = 0;
  for (const wire::DsQuoteEntry& e : page) {
    if (n >= nMax) break;
    if (StockInfo* s = FindExt(e.key)) g_pHqDataMgr->SetExtQuote(s, &e.quote, nullptr, nullptr);
    if (pOut) PutDsKeyEntry(e.key, pOut + (size_t)n * wire::kKeySize10);
    ++n;
  }
  return n;
}

// ---- One-security lists.

namespace {
// The list answer of one of the functions for the security: decoded into *a; false otherwise.
bool ListFor(CHqProtocol* p, const StockInfo* s, const WORD* fns, int n, wire::DsList* a,
             WORD* pFunction = nullptr) {
  const wire::AnswerHead* h = p->CurAnswerHead(kExtHost);
  if (!h) return false;
  for (int i = 0; i < n; ++i) {
    if (h->function != fns[i]) continue;
    int len = 0;
    const BYTE* body = p->AnswerFor(kExtHost, fns[i], &len);
    if (!body) return false;
    if (wire::DecodeDsList(fns[i], body, (size_t)len, a) != wire::Fault::None) return false;
    if (pFunction) *pFunction = fns[i];
    return IsDsKeyOfStock(s, a->key);
  }
  return false;
}
}  // namespace

BOOL CHqProtocol::ReqDsPriceVolTable(const StockInfo* pStock) {
  return SendDsSeries(wire::kFuncDsPriceVol, pStock, 0, 0, 0);
}

int CHqProtocol::GetDsPriceVolTableAns(const StockInfo* pStock, PriceVolEntry* pOut, int nMax) {
  static const WORD kFns[] = {wire::kFuncDsPriceVol};
  wire::DsList a;
  if (!ListFor(this, pStock, kFns, 1, &a) || !pOut) return -1;
  int n = (int)a.Count(wire::kFuncDsPriceVol);
  if (n > nMax) n = nMax;
  if (n > 0) std::memcpy(pOut, a.recs.data(), (size_t)n * sizeof(PriceVolEntry));
  return n;
}

BOOL CHqProtocol::ReqDsQueue(const StockInfo* pStock, LONG lStamp) {
  return SendDsSeries(wire::kFuncDsQueue, pStock, 0, lStamp, 0);
}

int CHqProtocol::GetDsQueueAns(const StockInfo* pStock) {
  static const WORD kFns[] = {wire::kFuncDsQueue};
  wire::DsList a;
  if (!ListFor(this, pStock, kFns, 1, &a)) return -1;
  if (a.Count(wire::kFuncDsQueue) != 1) return 0;
  BestOrderQueue q;
  std::memcpy(&q, a.recs.data(), sizeof q);
  g_pHqDataMgr->SetOrderQueue(pStock->nMarket, pStock->nRow, &q);
  return 1;
}

BOOL CHqProtocol::ReqDsTick2Start(const StockInfo* pStock, LONG lPosition) {
  return SendDsSeries(wire::kFuncDsTick2Start, pStock, 0, lPosition, 0);
}

BOOL CHqProtocol::ReqDsTick2(const StockInfo* pStock, LONG lStart, int nCount, int nVariant) {
  return SendDsSeries(nVariant == 1 ? wire::kFuncDsTick2Back : wire::kFuncDsTick2Fwd, pStock, 0,
                      lStart, nCount);
}

int CHqProtocol::GetDsTick2StartAns(const StockInfo* pStock, LONG* pTotal) {
  static const WORD kFns[] = {wire::kFuncDsTick2Start};
  wire::DsList a;
  if (!ListFor(this, pStock, kFns, 1, &a)) return -1;
  if (pTotal) *pTotal = a.value2;
  return 1;
}

int CHqProtocol::GetDsTick2Ans(const StockInfo* pStock, TradeDetailRec* pOut, int nMax,
                               LONG* pPosition) {
  static const WORD kFns[] = {wire::kFuncDsTick2Back, wire::kFuncDsTick2Fwd};
  wire::DsList a;
  WORD f = 0;
  if (!ListFor(this, pStock, kFns, 2, &a, &f) || !pOut) return -1;
  if (pPosition) *pPosition = a.value1;
  size_t n = a.Count(f);
  int kept = 0;
  for (size_t i = 0; i < n && kept < nMax; ++i) {
    TradeDetailRec r;
    std::memcpy(&r, a.recs.data() + i * sizeof r, sizeof r);
    if (r.wTime == 0 || r.dwPrice == 0 || r.dwVolume == 0) continue;
    pOut[kept++] = r;
  }
  return kept;
}

BOOL CHqProtocol::ReqDsOrderStart(const StockInfo* pStock, LONG lStart) {
  return SendDsSeries(IsFutures(pStock) ? wire::kFuncDsOrderStartF : wire::kFuncDsOrderStart,
                      pStock, 0, lStart, 0);
}

BOOL CHqProtocol::ReqDsOrders(const StockInfo* pStock, LONG lStart, int nCount) {
  return SendDsSeries(IsFutures(pStock) ? wire::kFuncDsOrdersF : wire::kFuncDsOrders, pStock, 0,
                      lStart, nCount);
}

int CHqProtocol::GetDsOrderStartAns(const StockInfo* pStock, LONG* pTotal) {
  static const WORD kFns[] = {wire::kFuncDsOrderStart, wire::kFuncDsOrderStartF};
  wire::DsList a;
  if (!ListFor(this, pStock, kFns, 2, &a)) return -1;
  if (pTotal) *pTotal = a.value2;
  return 1;
}

int CHqProtocol::GetDsOrdersAns(const StockInfo* pStock, OrderRec* pOut, int nMax, LONG* pStart) {
  static const WORD kFns[] = {wire::kFuncDsOrders, wire::kFuncDsOrdersF};
  wire::DsList a;
  WORD f = 0;
  if (!ListFor(this, pStock, kFns, 2, &a, &f) || !pOut) return -1;
  if (pStart) *pStart = a.value1;
  size_t n = a.Count(f);
  int kept = 0;
  for (size_t i = 0; i < n && kept < nMax; ++i) {
    OrderRec r;
    std::memcpy(&r, a.recs.data() + i * sizeof r, sizeof r);
    if (r.wTime == 0) continue;
    pOut[kept++] = r;
  }
  return kept;
}

// ---- Seats.

BOOL CHqProtocol::ReqDsSeat(const StockInfo* pStock, int nStart, int nCount) {
  return SendDsSeries(wire::kFuncDsSeat, pStock, 0, nStart, nCount);
}

int CHqProtocol::GetDsSeatAns(const StockInfo* pStock, wire::DsSeat* pBuy, int* pBuyCount,
                              wire::DsSeat* pSell, int* pSellCount, int nMax) {
  static const WORD kFns[] = {wire::kFuncDsSeat};
  wire::DsList a;
  if (pBuyCount) *pBuyCount = 0;
  if (pSellCount) *pSellCount = 0;
  if (!ListFor(this, pStock, kFns, 1, &a)) return -1;
  int n = (int)a.Count(wire::kFuncDsSeat);
  int nb = 0, ns = 0;
  for (int i = 0; i < n; ++i) {
    wire::DsSeat e;
    std::memcpy(&e, a.recs.data() + (size_t)i * sizeof e, sizeof e);
    e.text[sizeof e.text - 1] = 0;   // the text is cut at 37 bytes
    if (i < a.value1) {
      if (pBuy && nb < nMax) pBuy[nb++] = e;
    } else if (pSell && ns < nMax) {
      pSell[ns++] = e;
    }
  }
  if (pBuyCount) *pBuyCount = nb;
  if (pSellCount) *pSellCount = ns;
  return nb + ns;
}

BOOL CHqProtocol::ReqDsSeatStocks(int nSeat) {
  if (nSeat < 0 || nSeat > 0xFFFF) return FALSE;
  m_ReqBuf.clear();
  wire::EncodeDsSeatStocksRequest((WORD)nSeat, &m_ReqBuf);
  return SendExt();
}

int CHqProtocol::GetDsSeatStocksAns(wire::DsSeatStock* pOut, int nMax) {
  int len = 0;
  const BYTE* body = AnswerFor(kExtHost, wire::kFuncDsSeatStocks, &len);
  if (!body) return -1;
  WORD seat = 0;
  std::vector<wire::DsSeatStock> v;
  if (wire::DecodeDsSeatStocksAnswer(body, (size_t)len, &seat, &v) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "seat stocks");
    return -1;
  }
  int n = 0;
  for (const wire::DsSeatStock& e : v)
    if (pOut && n < nMax) pOut[n++] = e;
  return n;
}

// ---- Download.

BOOL CHqProtocol::ReqDsDownloadData(const StockInfo* pStock, LONG lStart, LONG lEnd, int nPeriod) {
  wire::DsSeriesRequest q;
  q.function = wire::kFuncDsDownload;
  if (!DsKeyOfStock(pStock, &q.key) || lStart < 0 || lEnd < lStart || nPeriod < 0 ||
      nPeriod > 0xFFFF)
    return FALSE;
  q.start = lStart;
  q.end = lEnd;
  q.period = (WORD)nPeriod;
  m_ReqBuf.clear();
  if (!wire::EncodeDsSeriesRequest(q, &m_ReqBuf)) return FALSE;
  return SendExt();
}

int CHqProtocol::GetDsDownloadDataAns(const StockInfo* pStock) {
  static const WORD kFns[] = {wire::kFuncDsDownload};
  wire::DsList a;
  if (!ListFor(this, pStock, kFns, 1, &a)) return 0;
  int n = (int)a.Count(wire::kFuncDsDownload);
  bool day = a.value1 == hisperiod::kDay;
  if (n == 0 || (!day && a.value1 != hisperiod::kMin5 && a.value1 != hisperiod::kMin1)) return 1;
  std::vector<BarRecord> bars((size_t)n);
  std::memcpy(bars.data(), a.recs.data(), (size_t)n * sizeof(BarRecord));
  return day ? MergeDayFile(pStock, bars.data(), n, (int)a.value1)
             : MergeMinuteFile(pStock, bars.data(), n, (int)a.value1);
}

// ---- Main-force events.

BOOL CHqProtocol::ReqDsHeartbeat(int nGroup, LONG lNext, int nMax) {
  if (lNext < 0 || nMax <= 0 || nMax > (int)wire::kMaxPushEvents) return FALSE;
  m_ReqBuf.clear();
  if (!wire::EncodeDsMainForceRequest((BYTE)nGroup, (DWORD)lNext, (WORD)nMax, &m_ReqBuf))
    return FALSE;
  return SendExt();
}

int CHqProtocol::GetDsItemListAns(DeepWarnEvent* pOut, int nMax) {
  int len = 0;
  const BYTE* body = AnswerFor(kExtHost, wire::kFuncDsMainForce, &len);
  if (!body) return -1;
  wire::DsMainForceAnswer a;
  if (wire::DecodeDsMainForceAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "extended main-force");
    return -1;
  }
  if (!pOut) return a.count;
  LONG& last = DsPushSequenceNumbers[a.group - 1];
  int n = 0;
  for (WORD i = 0; i < a.count && n < nMax; ++i) {
    DeepWarnEvent e;
    std::memcpy(&e, a.events + (size_t)i * wire::kPushEventSize, sizeof e);
    if (e.lSerial <= last) continue;   // taken already
    e.Code[sizeof e.Code - 1] = 0;
    pOut[n++] = e;
    last = e.lSerial;
  }
  return n;
}
