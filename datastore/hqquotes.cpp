// Snapshot quotes and side records of the store: the quote, the book levels 6 to 10, the order
// queue, the level-2 records, the statistics block, the dynamic and flag records.
#include <cmath>
#include <cstring>

#include "app/editions.h"
#include "datastore/classify/fundflow.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"

namespace {

// Null is accepted, so the getters can clear every output before their checks and a caller can
// leave out what it does not need. The bytes are overwritten directly, so T must be trivially
// copyable.
template <class T>
void Zero(T* out) {
  if (out) std::memset(out, 0, sizeof(T));
}

template <class T>
void CopyOut(T* out, const T& from) {
  if (out) std::memcpy(out, &from, sizeof(T));
}

}  // namespace

// rowOrIndex is a row for markets 0 and 1, and an overall index from kExtIndexBase up for the
// others. A null book leaves the stored levels 6 to 10 as they were.
void CHqDataMgr::SetCurrQuote(short market, int rowOrIndex, const CurrQuote* quote,
                              const BookLevels6to10* book) {
  if (!quote) return;
  if (market == 0 || market == 1) {
    MarketRows& r = m_Market[market];
    if (rowOrIndex < 0 || rowOrIndex >= r.nCount) return;
    r.pQuote[rowOrIndex] = *quote;
    if (book) r.pBook[rowOrIndex] = *book;
    return;
  }
  if (g_HasDS && rowOrIndex >= kExtIndexBase)
    SetExtQuote(GetExtStockInternal(rowOrIndex), quote, nullptr, nullptr);
}

// The outputs are cleared first, so FALSE leaves zeros and not the caller's old prices. Any of the
// three may be null; ext stays zero for markets 0 and 1.
BOOL CHqDataMgr::GetCurrQuote(const StockInfo* info, CurrQuote* quote, BookLevels6to10* book,
                              ExtQuoteInfo* ext) const {
  Zero(quote);
  Zero(book);
  Zero(ext);
  if (!info) return FALSE;
  if (info->nMarket > 1) {
    // An extended record keeps its overall index in nRow, so a value below kExtIndexBase cannot
    // belong to the extended tables.
    if (info->nRow < kExtIndexBase) return FALSE;
    GetExtQuote(info, quote, book, ext, nullptr);
    return TRUE;
  }
  const MarketRows& r = m_Market[info->nMarket];
  if (info->nRow < 0 || info->nRow >= r.nCount) return FALSE;
  CopyOut(quote, r.pQuote[info->nRow]);
  CopyOut(book, r.pBook[info->nRow]);
  return TRUE;
}

// The three pointers must be valid: they are written before any check, unlike the outputs of
// GetCurrQuote.
BOOL CHqDataMgr::GetQuotePrices(const StockInfo* info, float* last, float* bid,
                                float* ask) const {
  *last = *bid = *ask = 0;
  if (!info) return FALSE;
  if (info->nMarket > 1) {
    CurrQuote q;
    if (!GetCurrQuote(info, &q, nullptr, nullptr)) return FALSE;
    *last = q.fNow;
    *bid = q.fBuyPrice[0];
    *ask = q.fSellPrice[0];
    return TRUE;
  }
  // Markets 0 and 1 are read in place, which spares the copy of a whole quote.
  const MarketRows& r = m_Market[info->nMarket];
  if (info->nRow < 0 || info->nRow >= r.nCount) return FALSE;
  const CurrQuote& q = r.pQuote[info->nRow];
  *last = q.fNow;
  *bid = q.fBuyPrice[0];
  *ask = q.fSellPrice[0];
  return TRUE;
}

// TRUE tells that the code was found; the result of the inner GetCurrQuote is not passed on, and
// the outputs are zero if it had no row to read.
BOOL CHqDataMgr::GetCurrQuoteByCode(CurrQuote* quote, const char* code, short market,
                                    BookLevels6to10* book, ExtQuoteInfo* ext) const {
  Zero(quote);
  Zero(book);
  Zero(ext);
  const StockInfo* info = FindStockByCodeInMarket(code, market);
  if (!info) return FALSE;
  GetCurrQuote(info, quote, book, ext);
  return TRUE;
}

void CHqDataMgr::SetOrderQueue(short market, int rowOrIndex, const BestOrderQueue* queue) {
  if (!queue) return;
  if (market == 0 || market == 1) {
    MarketRows& r = m_Market[market];
    if (rowOrIndex >= 0 && rowOrIndex < r.nCount) r.pQueue[rowOrIndex] = *queue;
    return;
  }
  // The record lookup comes before the subtraction below, which turns the overall index into a
  // slot: kExtIndexBase + 5 is slot 5.
  if (!HasExtTables() || !GetExtStockInternal(rowOrIndex)) return;
  m_pExtQueue[rowOrIndex - kExtIndexBase] = *queue;
}

BOOL CHqDataMgr::GetOrderQueue(const StockInfo* info, BestOrderQueue* queue) const {
  Zero(queue);
  if (!info) return FALSE;
  if (info->nMarket <= 1) {
    const MarketRows& r = m_Market[info->nMarket];
    if (info->nRow < 0 || info->nRow >= r.nCount) return FALSE;
    CopyOut(queue, r.pQueue[info->nRow]);
    return TRUE;
  }
  if (!HasExtTables() || !GetExtStockInternal(info->nRow)) return FALSE;
  CopyOut(queue, m_pExtQueue[info->nRow - kExtIndexBase]);
  return TRUE;
}

// The two records are stored independently, so null for one keeps its stored value. Markets other
// than 0 and 1 are ignored.
void CHqDataMgr::SetL2Stat(short market, int row, const L2StatRec* stat20,
                           const L2FlowStat* stat110) {
  if (market != 0 && market != 1) return;
  MarketRows& r = m_Market[market];
  if (row < 0 || row >= r.nCount) return;
  if (stat20) r.pL2[row] = *stat20;
  if (stat110) r.pL2Flow[row] = *stat110;
}

// The outputs are not cleared here: after FALSE they hold what the caller had in them, so test the
// result first.
BOOL CHqDataMgr::GetL2Stat(const StockInfo* info, L2StatRec* stat20, L2FlowStat* stat110) const {
  if (!info || info->nMarket > 1) return FALSE;
  const MarketRows& r = m_Market[info->nMarket];
  if (info->nRow < 0 || info->nRow >= r.nCount) return FALSE;
  CopyOut(stat20, r.pL2[info->nRow]);
  CopyOut(stat110, r.pL2Flow[info->nRow]);
  return TRUE;
}

void CHqDataMgr::SetStatBlock(const StockInfo* info, const BYTE* block132) {
  if (!info || !block132 || info->nMarket > 1) return;
  MarketRows& r = m_Market[info->nMarket];
  if (info->nRow < 0 || info->nRow >= r.nCount) return;
  // The length comes from the destination field, so block132 must point to at least that many
  // readable bytes.
  std::memcpy(r.pStat[info->nRow].StatBlock, block132, sizeof r.pStat[0].StatBlock);
  // Raised by any single stored block, whichever security it belongs to.
  g_bMultiDayFlowLoaded = 1;
}

// The overall index runs through the rows of market 0 and then those of market 1: with 3000 rows
// in market 0, index 3005 is row 5 of market 1. The pointer leads into the store's own table, so
// writing through it changes the store.
StockStatInfo* CHqDataMgr::GetStatInfoByIndex(int index) const {
  if (index < 0) return nullptr;
  if (index < m_Market[0].nCount) return m_Market[0].pStat + index;
  int sh = index - m_Market[0].nCount;
  return sh < m_Market[1].nCount ? m_Market[1].pStat + sh : nullptr;
}

StockStatInfo* CHqDataMgr::GetStatInfoInMarket(short market, int row) const {
  if (market != 0 && market != 1) return nullptr;
  const MarketRows& r = m_Market[market];
  return row >= 0 && row < r.nCount ? r.pStat + row : nullptr;
}

StockFlagRec* CHqDataMgr::GetTfzByIndex(int index) const {
  if (index < 0) return nullptr;
  if (index < m_Market[0].nCount) return m_Market[0].pFlag + index;
  int sh = index - m_Market[0].nCount;
  if (sh < m_Market[1].nCount) return m_Market[1].pFlag + sh;
  // An index beyond both home markets must have an extended record before it is turned into a
  // slot.
  if (!m_pExtFlag || !GetExtStockInternal(index)) return nullptr;
  return m_pExtFlag + (index - kExtIndexBase);
}

StockFlagRec* CHqDataMgr::GetTfzInMarket(short market, int rowOrIndex) const {
  if (market == 0 || market == 1) {
    const MarketRows& r = m_Market[market];
    return rowOrIndex >= 0 && rowOrIndex < r.nCount ? r.pFlag + rowOrIndex : nullptr;
  }
  return GetTfzByIndex(rowOrIndex);
}

// 0 is also the answer for a missing record, so callers cannot tell it from a stored price of
// zero.
float CHqDataMgr::GetPrevClose(const StockInfo* info) const {
  if (!info) return 0.0f;
  if (info->nMarket <= 1) {
    const MarketRows& r = m_Market[info->nMarket];
    if (!r.pQuote || info->nRow < 0 || info->nRow >= r.nCount) return 0.0f;
    return r.pQuote[info->nRow].fPrevClose;
  }
  if (!HasExtTables() || !GetExtStockInternal(info->nRow)) return 0.0f;
  return m_pExtQuote[info->nRow - kExtIndexBase].fPrevClose;
}

float GetNowPrice(const StockInfo* info) {
  CurrQuote quote;
  if (!g_pHqDataMgr || !g_pHqDataMgr->GetCurrQuote(info, &quote, nullptr, nullptr)) return 0.0f;
  return quote.fNow;
}

// prevVolume must be in the unit that the amount flag selects: the amount times 0.0001, or the
// result of GetVolumeEx.
BOOL IsQuoteChanged(const StockInfo* info, const CurrQuote* quote, BOOL extPrice, BOOL amount,
                    float prevPrice, double prevVolume) {
  if (!info || !quote) return FALSE;
  if (info->nMarket == 44) {
    SYSTEMTIME t;
    GetOffsetLocalTime(&t);
    // 920 minutes is 15:20, so from 15:21 on a record of this market counts as unchanged.
    if (t.wHour * 60 + t.wMinute > 920) return FALSE;
  }
  if (quote->fNow < 0.0001f) return FALSE;
  if (amount) {
    // Growth alone counts; an amount that fell goes on to the tests below.
    if (quote->fAmount * 0.0001 > prevVolume + 0.0001) return TRUE;
  } else if (GetVolumeEx(info, quote) > prevVolume + 0.0001) {
    return TRUE;
  }
  // Without growth, an extended record stops here unless the caller asks for the price test or
  // IsMarket76 accepts its market; markets 0 and 1 go on to compare prices.
  if (info->nMarket > 1 && !extPrice && !IsMarket76(info->nMarket)) return FALSE;
  return std::fabs(static_cast<double>(quote->fNow) - prevPrice) > 0.0001 ? TRUE : FALSE;
}
