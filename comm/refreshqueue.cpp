// The frame's refresh queue and the view refresh after a connection.
#include "comm/refreshqueue.h"

#include "comm/hostconnect.h"
#include "platform/wnd/winapi.h"

CRefreshQueue* g_pRefreshQueue = nullptr;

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
  for (Request& r : m_requests) {
    if (r.nKind == nKind && r.nState != kRunning) {
      r = std::move(q);
      return TRUE;
    }
  }
  if (GetPendingCount() >= kMaxRefreshRequests) return FALSE;
  // A finished request's place is taken before the list grows.
  for (Request& r : m_requests) {
    if (r.nState == kFinished) {
      r = std::move(q);
      return TRUE;
    }
  }
  m_requests.push_back(std::move(q));
  return TRUE;
}

CRefreshQueue::Request* CRefreshQueue::GetRunning() {
  for (Request& r : m_requests) {
    if (r.nState == kRunning) return &r;
  }
  return nullptr;
}

CRefreshQueue::Request* CRefreshQueue::Step() {
  if (Request* r = GetRunning()) return r;
  for (Request& r : m_requests) {
    if (r.nState == kPending) {
      r.nState = kRunning;
      r.nDone = 0;
      // Waits for the snapshots: the request's securities are asked 80 at a time with
      // CHqProtocol::ReqQuotes, each answer reported here through OnRefreshed.
      return &r;
    }
  }
  return nullptr;
}

BOOL CRefreshQueue::OnRefreshed(int nRefreshed) {
  Request* r = GetRunning();
  if (!r || nRefreshed < 0) return FALSE;
  r->nDone += nRefreshed;
  if (r->nDone < (int)r->indices.size()) return FALSE;
  r->nState = kFinished;
  if (r->hWnd && m_notify) m_notify(r->hWnd, r->uMsg, (WPARAM)r->nKind, (LPARAM)r->nDone);
  return TRUE;
}

void CRefreshQueue::Clear() { m_requests.clear(); }

int RefreshViewsAfterConnect(int nFlag) {
  (void)nFlag;
  // Waits for the quote grid and the open-view registry: LoadGridTab(1); with nFlag, message
  // 6041 to every open CGridView, CHisView and CComView2 and 2132 to every CGridView; the
  // number of open views (CViewManager::GetViewCount). No view exists before them.
  return 0;
}
