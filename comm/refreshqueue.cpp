// The frame's refresh queue: batches of the running request's securities by host, one on its way
// at a time, decoded into the store as they come; and the view refresh after a connection.
#include "comm/refreshqueue.h"

#include <atomic>

#include "app/applogs.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/requester.h"
#include "comm/seckeys.h"
#include "comm/wire/wirequotes.h"
#include "datastore/hqdatamgr.h"
#include "platform/wnd/winapi.h"
#include "records/stockrecs.h"

CRefreshQueue* g_pRefreshQueue = nullptr;

namespace {

constexpr int kFrameViewKind = 0;

bool IsStatKind(int kind) { return kind == kRefreshKindL2Stat || kind == kRefreshKindL2Flow; }

// Whether a host's batches wait for it (a connection on its way back) rather than being passed
// over (a host not in use).
bool HostComesBack(int conn) {
  CHostConnect* c = GetHostConnect(conn);
  return c && (c->IsConnected() || c->IsConnecting() || c->m_nReconnectState != 0);
}

}  // namespace

CRefreshQueue::CRefreshQueue(HWND hFrame)
    : m_hFrame(hFrame), m_notify([](HWND h, UINT m, WPARAM w, LPARAM l) { PostMessage(h, m, w, l); }) {}

int CRefreshQueue::GetPendingCount() const {
  int n = 0;
  for (const Request& r : m_requests) n += r.nState != kFinished ? 1 : 0;
  return n;
}

BOOL CRefreshQueue::AddRequest(HWND hWnd, UINT uMsg, WORD wRequester, int nKind, int /*nReserved*/,
                               const int* pIndices, int nCount, int nFlag, const char* szFile) {
  if (!g_bHostOnline[kQuoteHost] || !pIndices || nCount <= 0) return FALSE;
  Request q;
  q.hWnd = hWnd;
  q.uMsg = uMsg;
  q.wRequester = wRequester;
  q.nKind = nKind;
  q.indices.assign(pIndices, pIndices + nCount);
  q.nFlag = nFlag;
  q.file = szFile ? szFile : "";
  bool placed = false;
  for (Request& r : m_requests) {
    if (r.nKind == nKind && r.nState != kRunning) {
      r = std::move(q);
      placed = true;
      break;
    }
  }
  if (!placed) {
    if (GetPendingCount() >= kMaxRefreshRequests) return FALSE;
    // A finished request's place is taken before the list grows.
    for (Request& r : m_requests) {
      if (r.nState == kFinished) {
        r = std::move(q);
        placed = true;
        break;
      }
    }
    if (!placed) m_requests.push_back(std::move(q));
  }
  if (m_batch.conn < 0) SendNext();
  return TRUE;
}

CRefreshQueue::Request* CRefreshQueue::Running() {
  for (Request& r : m_requests) {
    if (r.nState == kRunning) return &r;
  }
  return nullptr;
}

const CRefreshQueue::Request* CRefreshQueue::GetRunning() const {
  for (const Request& r : m_requests) {
    if (r.nState == kRunning) return &r;
  }
  return nullptr;
}

void CRefreshQueue::Finish(Request* r) {
  r->nState = kFinished;
  if (r->hWnd && m_notify) m_notify(r->hWnd, r->uMsg, (WPARAM)r->nKind, (LPARAM)r->nRefreshed);
}

BOOL CRefreshQueue::SendNext() {
  for (;;) {
    Request* r = Running();
    if (!r) {
      for (Request& p : m_requests) {
        if (p.nState == kPending) {
          p.nState = kRunning;
          p.nNext = 0;
          p.nRefreshed = 0;
          r = &p;
          break;
        }
      }
      if (!r) return FALSE;
    }
    if (r->nNext >= r->indices.size()) {
      Finish(r);
      continue;
    }
    return SendBatch(r);
  }
}

// The batch from r->nNext: consecutive entries of one host, at most a batch; entries the store
// does not hold, and entries of a host not in use, are passed over.
BOOL CRefreshQueue::SendBatch(Request* r) {
  if (!g_pHqDataMgr || !g_pHqProtocol) return FALSE;
  const int most = UseSpecNet ? kRefreshBatchSpecNet : kRefreshBatch;
  const bool stat = IsStatKind(r->nKind);
  std::vector<BYTE> entries;
  std::vector<int> statIndices;
  int conn = -1, n = 0;
  size_t at = r->nNext;
  for (; at < r->indices.size() && n < most; ++at) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(r->indices[at]);
    if (!s || (stat && s->nMarket > 1)) {
      if (n == 0) r->nNext = at + 1;
      continue;
    }
    int host = s->nMarket <= 1 ? kQuoteHost : kExtHost;
    if (conn >= 0 && host != conn) break;
    if (!g_bHostOnline[host] && !HostComesBack(host)) {
      // This host is not in use: its securities are passed over.
      if (n == 0) r->nNext = at + 1;
      continue;
    }
    conn = host;
    if (stat) {
      statIndices.push_back(r->indices[at]);
    } else if (host == kQuoteHost) {
      BYTE e[wire::kKeySize7] = {};
      e[0] = s->nMarket;
      std::memcpy(e + 1, s->Code, strnlen(s->Code, 6));
      entries.insert(entries.end(), e, e + sizeof e);
    } else {
      wire::DsKey k;
      if (!DsKeyOfStock(s, &k)) {
        if (n == 0) r->nNext = at + 1;
        continue;
      }
      BYTE e[wire::kKeySize10];
      PutDsKeyEntry(k, e);
      entries.insert(entries.end(), e, e + sizeof e);
    }
    ++n;
  }
  if (n == 0) {
    // Nothing left to ask for: the request is done.
    r->nNext = r->indices.size();
    Finish(r);
    return SendNext();
  }
  m_batch = Batch{};
  m_batch.conn = conn;
  m_batch.first = r->nNext;
  m_batch.end = at;
  if (!g_bHostOnline[conn]) return FALSE;   // its host comes back: OnTimer sends it
  NextRequesterId(&m_wSeq, kFrameViewKind);
  m_batch.requester = g_CurRequest.requesterId;
  g_CurRequest.answerKind = kKindRefreshQueue;
  BOOL sent;
  if (stat) {
    sent = g_pHqProtocol->ReqSupplementData(statIndices.data(), (int)statIndices.size(),
                                            r->nKind == kRefreshKindL2Stat ? 0 : 1);
  } else if (conn == kQuoteHost) {
    sent = g_pHqProtocol->ReqQuotes(entries.data(), n, 0);
  } else {
    sent = g_pHqProtocol->ReqDsQuotes(entries.data(), n, 1);
  }
  if (!sent) return FALSE;
  CHostConnect* c = GetHostConnect(conn);
  m_batch.serial = c ? c->GetConnectSerial() : 0;
  m_batch.sent = true;
  ++m_nBatchesSent;
  return TRUE;
}

BOOL CRefreshQueue::OnAnswer(int nConnect) {
  Request* r = Running();
  if (!r || !m_batch.sent || nConnect != m_batch.conn || nConnect < 0 || nConnect > 1 ||
      g_CurAnswer[nConnect].answerKind != kKindRefreshQueue ||
      g_CurAnswer[nConnect].requesterId != m_batch.requester || !g_pHqProtocol)
    return FALSE;
  int got = 0;
  // An error answer (none of the batch held) refreshes nothing; the request goes on.
  if (IsStatKind(r->nKind)) {
    got = g_pHqProtocol->GetByCodeListAns(
        r->nKind == kRefreshKindL2Stat ? wire::kFuncL2Stat : wire::kFuncL2Flow, nullptr, 0);
  } else if (nConnect == kQuoteHost) {
    got = g_pHqProtocol->GetQuotesAns(nullptr, kRefreshBatch);
  } else {
    got = g_pHqProtocol->GetDsQuotesAns(nullptr, kRefreshBatch);
  }
  r->nRefreshed += got > 0 ? got : 0;
  r->nNext = m_batch.end;
  m_batch = Batch{};
  SendNext();
  return TRUE;
}

void CRefreshQueue::OnTimer() {
  if (m_batch.conn < 0) {
    SendNext();
    return;
  }
  CHostConnect* c = GetHostConnect(m_batch.conn);
  if (m_batch.sent && (!c || !c->IsConnected() || c->GetConnectSerial() != m_batch.serial)) {
    // Its connection went: the answer will not come. Sent again once the host is back.
    g_DebugLog.WriteLog("refresh queue: batch of host %d lost with its connection", m_batch.conn);
    m_batch.sent = false;
  }
  if (!m_batch.sent && g_bHostOnline[m_batch.conn]) {
    Request* r = Running();
    if (!r) {
      m_batch = Batch{};
      return;
    }
    r->nNext = m_batch.first;
    m_batch = Batch{};
    SendBatch(r);
  }
}

void CRefreshQueue::Clear() {
  m_requests.clear();
  m_batch = Batch{};
}

namespace {
std::atomic<ViewsAfterConnectHook> g_viewsAfterConnect{nullptr};
}  // namespace

void SetViewsAfterConnectHook(ViewsAfterConnectHook hook) { g_viewsAfterConnect.store(hook); }

int RefreshViewsAfterConnect(int nFlag) {
  ViewsAfterConnectHook hook = g_viewsAfterConnect.load();
  return hook ? hook(nFlag) : 0;
}
