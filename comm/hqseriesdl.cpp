// CHqProtocol's order queues into the store and the downloads: snapshots of a list (4029), the
// chunks of a market's day statistics (4043) and bars merged into the local history (4045).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "comm/hqprotocol.h"
#include "comm/seckeys.h"
#include "comm/wire/wireseries.h"
#include "datastore/hisdownload.h"
#include "datastore/hqdatamgr.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

namespace {

bool KeysOf(const BYTE* entries, int n, size_t size, size_t cap, std::vector<wire::QueueKey>* out) {
  if (!entries || n <= 0 || (size_t)n > cap) return false;
  out->resize((size_t)n);
  for (int i = 0; i < n; ++i) {
    const BYTE* e = entries + (size_t)i * size;
    wire::QueueKey& k = (*out)[(size_t)i];
    k.key = SecKeyOfEntry(e);
    if (size >= wire::kKeyStampSize) std::memcpy(&k.stamp, e + 7, 4);
  }
  return true;
}

// The row of a home-market security of the store, or -1.
int RowOf(const wire::SecKey& k) {
  if (!g_pHqDataMgr) return -1;
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(k.code, k.market);
  return s ? (int)s->nRow : -1;
}

}  // namespace

// ---- Order queues.

BOOL CHqProtocol::ReqQueue(const BYTE* pEntries, int nCount, BOOL /*bSz*/) {
  std::vector<wire::QueueKey> keys;
  if (!KeysOf(pEntries, nCount, wire::kKeyStampSize, wire::kMaxQueueKeys, &keys)) return FALSE;
  m_ReqBuf.clear();
  if (!wire::EncodeQueueRequest(keys.data(), keys.size(), &m_ReqBuf)) return FALSE;
  return SendQuote();
}

int CHqProtocol::GetQueueAns() {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncQueue, &len);
  if (!body) return -1;
  std::vector<wire::QueueEntry> entries;
  if (wire::DecodeQueueAnswer(body, (size_t)len, &entries) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "order queue");
    return -1;
  }
  int stored = 0;
  for (const wire::QueueEntry& e : entries) {
    int row = RowOf(e.key);
    if (row < 0) continue;
    BestOrderQueue q;
    std::memcpy(&q, e.queue, sizeof q);
    g_pHqDataMgr->SetOrderQueue(e.key.market, row, &q);
    ++stored;
  }
  return stored;
}

// ---- Day download.

BOOL CHqProtocol::ReqDayDownload(const BYTE* pEntries, int nCount) {
  std::vector<wire::QueueKey> keys;
  if (!KeysOf(pEntries, nCount, wire::kKeySize7, wire::kMaxDayDownloadKeys, &keys)) return FALSE;
  std::vector<wire::SecKey> plain;
  for (const wire::QueueKey& k : keys) plain.push_back(k.key);
  m_ReqBuf.clear();
  if (!wire::EncodeDayDownloadRequest(plain.data(), plain.size(), &m_ReqBuf)) return FALSE;
  return SendQuote();
}

int CHqProtocol::GetDayDownloadAns() {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncDayDownload, &len);
  if (!body) return -1;
  std::vector<wire::DayDownloadEntry> entries;
  if (wire::DecodeDayDownloadAnswer(body, (size_t)len, &entries) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "day download");
    return -1;
  }
  if (!g_pHqDataMgr) return 0;
  int merged = 0;
  for (const wire::DayDownloadEntry& e : entries) {
    // Home markets by numeric code (the extended markets, FindExtStock, come from 9229).
    int index = g_pHqDataMgr->GetIndexByNumCode(std::atol(e.key.code), e.key.market);
    StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    if (!s || s->nMarket != e.key.market) continue;
    CurrQuote q;
    std::memcpy(&q, e.quote, sizeof q);
    g_pHqDataMgr->SetCurrQuote(s->nMarket, (int)s->nRow, &q, nullptr);
    ++merged;
  }
  return merged;
}

// ---- Download information.

BOOL CHqProtocol::ReqDownloadInfo(int nMarket, LONG lDate, LONG lOffset) {
  if ((nMarket != 0 && nMarket != 1) || lOffset < 0) return FALSE;
  wire::DownloadInfoRequest q;
  q.kind = (WORD)(nMarket == 0 ? 10 : 11);
  q.date = lDate;
  q.offset = lOffset;
  q.maxChunk = wire::kMaxDownloadChunk;
  m_ReqBuf.clear();
  wire::EncodeDownloadInfoRequest(q, &m_ReqBuf);
  return SendQuote();
}

int CHqProtocol::GetDownloadInfoAns(int* pMarket, LONG* pTotal, int* pChunk, BYTE* pBuf,
                                    int nSize) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncDownloadInfo, &len);
  if (!body) return 0;
  wire::DownloadInfoAnswer a;
  if (wire::DecodeDownloadInfoAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "download information");
    return 0;
  }
  if ((a.kind != 10 && a.kind != 11) || (int)a.length > nSize || (a.length && !pBuf)) return 0;
  if (pMarket) *pMarket = a.kind - 10;
  if (pTotal) *pTotal = a.total;
  if (pChunk) *pChunk = a.length;
  if (a.length) std::memcpy(pBuf, a.chunk, a.length);
  return 1;
}

// ---- Download data.

BOOL CHqProtocol::ReqDownloadData(const StockInfo* pStock, LONG lStart, LONG lEnd, int nPeriod) {
  if (!pStock || pStock->nMarket > 1 || lStart > lEnd) return FALSE;
  wire::DownloadDataRequest q;
  q.key.market = pStock->nMarket;
  size_t len = 0;
  while (len < 6 && pStock->Code[len]) ++len;
  std::memcpy(q.key.code, pStock->Code, len);
  q.start = lStart;
  q.end = lEnd;
  q.period = (WORD)nPeriod;
  m_ReqBuf.clear();
  if (!wire::EncodeDownloadDataRequest(q, &m_ReqBuf)) return FALSE;
  return SendQuote();
}

int CHqProtocol::GetDownloadDataAns(const StockInfo* pStock) {
  if (!pStock) return 1;
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncDownloadData, &len);
  if (!body) return 0;
  wire::DownloadDataAnswer a;
  if (wire::DecodeDownloadDataAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "download data");
    return 0;
  }
  if (a.length < sizeof(BarRecord)) return 1;
  bool day = a.period == hisperiod::kDay;
  if (!day && a.period != hisperiod::kMin5 && a.period != hisperiod::kMin1) return 1;
  int n = (int)(a.length / sizeof(BarRecord));
  std::vector<BarRecord> bars((size_t)n);
  std::memcpy(bars.data(), a.data, (size_t)n * sizeof(BarRecord));
  return day ? MergeDayFile(pStock, bars.data(), n, a.period)
             : MergeMinuteFile(pStock, bars.data(), n, a.period);
}
