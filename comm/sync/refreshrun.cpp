// The refresh dialogs' requests: batches taken from the list, sent through the protocol object
// with the dialog's requester ids and answer kind 134, and decoded into the store.
#include "comm/sync/refreshrun.h"

#include <algorithm>
#include <cstring>

#include "app/predicates.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/requester.h"
#include "comm/seckeys.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wirequotes.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/datacache.h"
#include "datastore/hisperiod.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "records/quoterecs.h"

namespace {

constexpr LONG kSecondsOfDay = 86400;

// Seconds of the day on the server-corrected clock, the clock the answer decoder stamps the
// supplementary records' arrival with.
LONG ServerSecondsOfDay() {
  SYSTEMTIME t = {};
  GetServerLocalTime(&t);
  return t.wHour * 3600L + t.wMinute * 60L + t.wSecond;
}

StockInfo* StockAt(int index) { return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr; }

bool IsExtIndex(int index) { return index >= kExtIndexBase; }

void PutKey7(const StockInfo* s, std::vector<BYTE>* out) {
  BYTE e[wire::kKeySize7] = {};
  e[0] = s->nMarket;
  std::memcpy(e + 1, s->Code, strnlen(s->Code, 6));
  out->insert(out->end(), e, e + sizeof e);
}

}  // namespace

// Entries beyond kMaxRefreshList are dropped. m_done runs parallel to m_list, one flag per
// position, so a security listed twice is tracked twice.
void CRefreshRun::SetList(const int* indices, int count) {
  m_list.clear();
  if (indices && count > 0)
    m_list.assign(indices, indices + std::min(count, kMaxRefreshList));
  m_done.assign(m_list.size(), 0);
}

// m_inFlight holds positions in m_list, not security indexes. It is emptied so that no position is
// carried into the next batch.
void CRefreshRun::MarkDone() {
  for (int at : m_inFlight)
    if (at >= 0 && static_cast<size_t>(at) < m_done.size()) m_done[static_cast<size_t>(at)] = 1;
  m_inFlight.clear();
}

// The array is not copied: it must outlive the run, which writes the bars back into it through
// StoreBars.
void CRefreshRun::SetAnalysis(AnalysisRequest* requests, int count) {
  m_pAnalysis = requests;
  m_nAnalysis = requests && count > 0 ? std::min(count, kMaxRefreshList) : 0;
}

int CRefreshRun::GetTotal() const {
  if (m_mode == kRefreshAnalysis) return m_nAnalysis;
  if (m_mode == kRefreshPage) return m_pPage ? 1 : 0;
  return static_cast<int>(m_list.size());
}

int CRefreshRun::QuoteBatchSize() { return UseSpecNet ? kRefreshQuoteBatchSpecNet : kRefreshQuoteBatch; }

// A stamp of 0 counts as no data yet. At second 100 a stamp of 65000 gives -64900, and adding
// 86400 makes an age of 21500 seconds. An age equal to kStatStaleSeconds is still fresh.
BOOL CRefreshRun::IsStatStale(LONG nowSeconds, WORD stamp) {
  if (stamp == 0) return TRUE;
  LONG age = nowSeconds - static_cast<LONG>(stamp);
  if (age < 0) age += kSecondsOfDay;   // the data arrived before midnight
  return age > kStatStaleSeconds;
}

// The list is walked once per phase. For a Shenzhen share, an extended security and a Shanghai
// share, phase 0 takes positions 0 and 2 with kKeySize7 keys and phase 1 takes position 1 with a
// kKeySize10 key. *pos also moves over skipped entries, so the next call goes on behind them.
int CRefreshRun::TakeQuoteBatch(int phase, int* pos, int most, std::vector<BYTE>* entries,
                                std::vector<int>* taken) const {
  int n = 0;
  const int total = static_cast<int>(m_list.size());
  while (*pos < total && n < most) {
    const int at = (*pos)++;
    const int index = m_list[static_cast<size_t>(at)];
    const StockInfo* s = StockAt(index);
    if (!s || IsLocalInstrument(s)) continue;
    if (phase == 0) {
      if (IsExtIndex(index)) continue;
      PutKey7(s, entries);
    } else {
      wire::DsKey k;
      if (!IsExtIndex(index) || !DsKeyOfStock(s, &k)) continue;
      BYTE e[wire::kKeySize10];
      PutDsKeyEntry(k, e);
      entries->insert(entries->end(), e, e + sizeof e);
    }
    if (taken) taken->push_back(at);
    ++n;
  }
  return n;
}

// Takes Shenzhen and Shanghai securities that pass the fund-flow test and, outside
// kRefreshStatBlock, have stale data. WouldTake applies the same conditions; if one changes
// without the other, entries could stay listed as unrefreshed or be missing from that list.
int CRefreshRun::TakeStatBatch(int mode, int* pos, LONG nowSeconds, std::vector<BYTE>* entries,
                               std::vector<int>* taken) const {
  int n = 0;
  const int total = static_cast<int>(m_list.size());
  // With this flag off nothing qualifies; moving to the end lets SendStat mark the whole rest as
  // done.
  if (!g_PredInputs.bHasL2Quote) {
    *pos = total;
    return 0;
  }
  while (*pos < total && n < kRefreshStatBatch) {
    const int at = (*pos)++;
    const int index = m_list[static_cast<size_t>(at)];
    const StockInfo* s = StockAt(index);
    if (!s || s->nMarket > 1 || IsLocalInstrument(s) || !IsFundFlowGp(s, FALSE)) continue;
    if (mode == kRefreshStatBlock) {
      PutKey7(s, entries);
    } else {
      // Both records are stamped on the same clock of the day (the answer decoder's).
      WORD stamp = mode == kRefreshL2Stat ? s->wL2Arrive20 : s->wL2Arrive110;
      if (!IsStatStale(nowSeconds, stamp)) continue;
      PutKey7(s, entries);
      L2StatRec stat;
      std::memset(&stat, 0, sizeof stat);
      g_pHqDataMgr->GetL2Stat(s, &stat, nullptr);
      const DWORD v = stat.dwValue[0];
      // Lowest byte first, whatever the machine's byte order: 0x01020304 goes out as 04 03 02 01.
      for (int i = 0; i < 4; ++i) entries->push_back(static_cast<BYTE>(v >> (8 * i)));
    }
    if (taken) taken->push_back(at);
    ++n;
  }
  return n;
}

// NextRequesterId fills g_CurRequest, so the id is read after it. OnAnswer accepts an answer with
// this id, kind and connection. An m_conn of 0 or above marks a request as outstanding, so it has
// to go back to -1 when the request does not go out.
void CRefreshRun::BeginRequest(int conn) {
  NextRequesterId(m_pSeq, m_viewKind);
  m_requester = g_CurRequest.requesterId;
  g_CurRequest.answerKind = kKindRefreshDlg;
  m_conn = conn;
}

BOOL CRefreshRun::SendNext() {
  if (m_conn >= 0 || m_complete) return FALSE;
  BOOL sent = FALSE;
  switch (m_mode) {
    case kRefreshQuotes: sent = SendQuotes(); break;
    case kRefreshPage: sent = SendPage(); break;
    case kRefreshL2Stat: case kRefreshL2Flow: case kRefreshStatBlock: sent = SendStat(); break;
    case kRefreshAnalysis: sent = SendAnalysis(); break;
    default: break;
  }
  if (!sent) {
    m_conn = -1;
    m_inFlight.clear();
    // Nothing more can go out: complete unless a host that could not be asked left some behind.
    if (m_mode == kRefreshAnalysis) m_complete = m_pos >= m_nAnalysis;
    else if (m_mode != kRefreshPage) m_complete = GetUnrefreshed().empty();
  }
  return sent;
}

// Phase 0 asks the quote host and phase 1 the extended host. One call can pass from the first to
// the second, so TRUE means that a request to either is out.
BOOL CRefreshRun::SendQuotes() {
  if (!g_pHqProtocol) return FALSE;
  const int total = static_cast<int>(m_list.size());
  const int most = QuoteBatchSize();
  if (m_phase == 0) {
    if (m_pos >= total) {
      m_phase = 1;
      m_pos = 0;
    } else {
      std::vector<BYTE> entries;
      std::vector<int> taken;
      int n = TakeQuoteBatch(0, &m_pos, most, &entries, &taken);
      if (n > 0 && g_bHostOnline[kQuoteHost]) {
        BeginRequest(kQuoteHost);
        if (g_pHqProtocol->ReqQuotes(entries.data(), n, 0)) {
          m_inFlight = std::move(taken);
          return TRUE;
        }
      }
      // Nothing left for the quote host, or it cannot be asked: the extended securities.
      m_conn = -1;
      m_phase = 1;
      m_pos = 0;
    }
  }
  if (m_pos >= total) return FALSE;
  std::vector<BYTE> entries;
  std::vector<int> taken;
  int n = TakeQuoteBatch(1, &m_pos, most, &entries, &taken);
  // With this host offline the batch is not sent and its flags stay 0, so GetUnrefreshed still
  // lists those securities.
  if (n == 0 || !g_bHostOnline[kExtHost]) return FALSE;
  BeginRequest(kExtHost);
  if (!g_pHqProtocol->ReqDsQuotes(entries.data(), n, 1)) return FALSE;
  m_inFlight = std::move(taken);
  return TRUE;
}

// Request and answer both take the function from here, so the mode must not change between them.
int CRefreshRun::StatFunction() const {
  return m_mode == kRefreshL2Stat   ? wire::kFuncL2Stat
         : m_mode == kRefreshL2Flow ? wire::kFuncL2Flow
                                    : wire::kFuncStatBlock;
}

BOOL CRefreshRun::SendStat() {
  if (!g_pHqProtocol || !g_bHostOnline[kQuoteHost]) return FALSE;
  std::vector<BYTE> entries;
  std::vector<int> taken;
  const int from = m_pos;
  int n = TakeStatBatch(m_mode, &m_pos, ServerSecondsOfDay(), &entries, &taken);
  // The entries passed over needed nothing (fresh data, or no fund-flow security).
  for (int at = from; at < m_pos; ++at)
    if (std::find(taken.begin(), taken.end(), at) == taken.end()) m_done[static_cast<size_t>(at)] = 1;
  if (n == 0) return FALSE;
  BeginRequest(kQuoteHost);
  const int size = m_mode == kRefreshStatBlock ? wire::kKeySize7 : wire::kKeyStampSize;
  if (!g_pHqProtocol->ReqByCodeList(entries.data(), n, static_cast<WORD>(StatFunction()), size))
    return FALSE;
  m_inFlight = std::move(taken);
  return TRUE;
}

// The category picks the host: 0 to 49 the quote host, 50 to 299 the extended host, others send
// nothing. m_pageSent is set after the request is accepted, so an attempt that failed before can
// be repeated.
BOOL CRefreshRun::SendPage() {
  if (!g_pHqProtocol || !m_pPage || m_pageSent) return FALSE;
  const RefreshPageRec& p = *m_pPage;
  const int rows = std::min(p.nCount, kRefreshPageRows);
  if (rows <= 0) return FALSE;
  if (p.nCategory >= 0 && p.nCategory < 50) {
    if (!g_bHostOnline[kQuoteHost]) return FALSE;
    BeginRequest(kQuoteHost);
    if (!g_pHqProtocol->ReqSortList(p.nCategory, p.nSortColumn, p.nStart, rows, p.nDirection))
      return FALSE;
  } else if (p.nCategory >= 50 && p.nCategory < 300) {
    if (!g_bHostOnline[kExtHost]) return FALSE;
    BeginRequest(kExtHost);
    if (!g_pHqProtocol->ReqDsSortList(p.nCategory, p.nSortColumn, p.nStart, rows, p.nDirection))
      return FALSE;
  } else {
    return FALSE;
  }
  m_pageSent = true;
  return TRUE;
}

// The request owns its bars as a new[] array, or null when there are none. On entry pBars must be
// null or such an array, and bars must not point into it, because it is freed before the copy.
void CRefreshRun::StoreBars(AnalysisRequest* r, const BarRecord* bars, int n) {
  BarRecord* old = r->pBars;
  delete[] old;
  BarRecord* own = n > 0 ? new BarRecord[static_cast<size_t>(n)] : nullptr;
  if (own) std::memcpy(own, bars, sizeof(BarRecord) * static_cast<size_t>(n));
  r->pBars = own;
  r->lReceived = n;
}

// Works through the requests until one has to wait for its host. Bars available at once are stored
// within the loop, so one call may finish several; FALSE after the last lets SendNext set
// m_complete.
BOOL CRefreshRun::SendAnalysis() {
  if (!g_pHqProtocol || !m_pAnalysis) return FALSE;
  const int count = KLinePageSize();
  while (m_pos < m_nAnalysis) {
    AnalysisRequest* r = &m_pAnalysis[m_pos];
    const StockInfo* s = StockAt(r->lIndex);
    if (!s || count <= 0) {
      StoreBars(r, nullptr, 0);
      ++m_pos;
      continue;
    }
    m_bars.assign(static_cast<size_t>(count), BarRecord{});
    const bool ext = IsExtIndex(r->lIndex);
    BeginRequest(ext ? kExtHost : kQuoteHost);
    // Waits for the option state of option-like extended securities and which classes those are,
    // which nothing here defines (plain bars here).
    const int multiple = hisperiod::Multiple(r->nPeriod);
    int n = ext ? g_pHqProtocol->ReqDsKLine(s, r->nPeriod, multiple, 0, count, m_bars.data(), 0)
                : g_pHqProtocol->ReqKLine(s, 0, count, r->nPeriod, multiple, m_bars.data());
    // Zero means the request is out. A positive result is the number of bars already delivered,
    // and a negative one stores an empty result.
    if (n == 0) {
      // m_pos stays on this request until OnAnswer has stored its bars.
      m_inFlight.assign(1, m_pos);
      return TRUE;
    }
    // Served at once from the bar cache or the local history, or it could not go out.
    m_conn = -1;
    StoreBars(r, m_bars.data(), n > 0 ? n : 0);
    ++m_pos;
  }
  return FALSE;
}

// Returns -1 for an answer that is not this run's, 0 when more is to be sent and 1 when the run is
// complete. The range of nConnect is tested before it indexes g_CurAnswer.
int CRefreshRun::OnAnswer(int nConnect) {
  if (m_conn < 0 || nConnect != m_conn || nConnect < 0 || nConnect >= kHostConnectNum ||
      g_CurAnswer[nConnect].answerKind != kKindRefreshDlg ||
      g_CurAnswer[nConnect].requesterId != m_requester || !g_pHqProtocol)
    return -1;
  m_conn = -1;
  switch (m_mode) {
    case kRefreshQuotes:
      if (nConnect == kQuoteHost)
        g_pHqProtocol->GetQuotesAns(nullptr, kRefreshQuoteBatch);
      else
        g_pHqProtocol->GetDsQuotesAns(nullptr, kRefreshQuoteBatch);
      MarkDone();
      // Reaching the end in phase 0 is not enough, as extended securities may remain. With none of
      // them, the next SendNext finds nothing to take in phase 1 and completes the run itself.
      m_complete = m_phase == 1 && m_pos >= GetTotal();
      break;
    case kRefreshL2Stat: case kRefreshL2Flow: case kRefreshStatBlock:
      g_pHqProtocol->GetByCodeListAns(static_cast<WORD>(StatFunction()), nullptr, 0);
      MarkDone();
      m_complete = m_pos >= GetTotal();
      break;
    case kRefreshPage: {
      RefreshPageRec& p = *m_pPage;
      if (nConnect == kQuoteHost) {
        std::vector<QuoteAnsRec> recs(kRefreshPageRows);
        int n = g_pHqProtocol->GetQuotesAns(recs.data(), kRefreshPageRows);
        for (int i = 0; i < n && p.pRing && p.nRingSize > 0; ++i) {
          const QuoteAnsRec& r = recs[static_cast<size_t>(i)];
          char code[sizeof r.Code] = {};
          std::memcpy(code, r.Code, sizeof r.Code - 1);
          // Rows wrap around the ring: with a start of 95 and a size of 100, row 7 lands in slot
          // 2.
          p.pRing[(p.nStart + i) % p.nRingSize] = FindIndexByMarketCode(r.nMarket, code);
        }
      } else {
        std::vector<BYTE> keys(static_cast<size_t>(kRefreshPageRows) * wire::kKeySize10);
        int n = g_pHqProtocol->GetDsSortListAns(keys.data(), kRefreshPageRows);
        for (int i = 0; i < n && p.pRing && p.nRingSize > 0; ++i) {
          wire::DsKey k = DsKeyOfEntry(keys.data() + static_cast<size_t>(i) * wire::kKeySize10);
          const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindExtStock(k.market, k.code) : nullptr;
          // A row whose security is unknown gets -1, so the rows after it keep their slots.
          p.pRing[(p.nStart + i) % p.nRingSize] = s ? g_pHqDataMgr->GetIndexOf(s) : -1;
        }
      }
      m_pos = 1;
      m_complete = true;
      break;
    }
    case kRefreshAnalysis: {
      AnalysisRequest* r = &m_pAnalysis[m_pos];
      const StockInfo* s = StockAt(r->lIndex);
      int n = !s ? 0
              : IsExtIndex(r->lIndex)
                  ? g_pHqProtocol->GetDsKLineAns(s, m_bars.data(), r->nPeriod, 0)
                  : g_pHqProtocol->GetKLineAns(s, m_bars.data(), r->nPeriod, 0);
      // The count is held between 0 and the buffer's size, so a negative result stores no bars and
      // a larger figure reads nothing beyond the buffer.
      StoreBars(r, m_bars.data(), std::max(0, std::min(n, static_cast<int>(m_bars.size()))));
      m_inFlight.clear();
      ++m_pos;
      m_complete = m_pos >= m_nAnalysis;
      break;
    }
    default: break;
  }
  return m_complete ? 1 : 0;
}

bool CRefreshRun::WouldTake(int index) const {
  const StockInfo* s = StockAt(index);
  if (!s || IsLocalInstrument(s)) return false;
  if (m_mode == kRefreshQuotes) return true;
  if (s->nMarket > 1 || !g_PredInputs.bHasL2Quote || !IsFundFlowGp(s, FALSE)) return false;
  if (m_mode == kRefreshStatBlock) return true;
  // Judged at the time of the call, so a security whose data has become fresh in the meantime
  // drops out of the unrefreshed list.
  return IsStatStale(ServerSecondsOfDay(),
                     m_mode == kRefreshL2Stat ? s->wL2Arrive20 : s->wL2Arrive110);
}

std::vector<int> CRefreshRun::GetUnrefreshed() const {
  std::vector<int> out;
  if (m_mode == kRefreshAnalysis) {
    // A request in flight is included, since m_pos has not moved past it yet.
    for (int i = m_pos; i < m_nAnalysis; ++i) out.push_back(static_cast<int>(m_pAnalysis[i].lIndex));
    return out;
  }
  if (m_mode == kRefreshPage) return out;
  for (size_t i = 0; i < m_list.size(); ++i)
    if (!m_done[i] && WouldTake(m_list[i])) out.push_back(m_list[i]);
  return out;
}
