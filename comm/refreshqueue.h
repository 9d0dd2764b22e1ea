// CRefreshQueue: the frame's queue of background refreshes. Views and dialogs add a request (a
// list of securities with the window and message to tell); the queue asks the hosts for them in
// batches, one batch on its way at a time, and posts the message when a request is done.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kMaxRefreshRequests = 20;
// The answer kind of the queue's requests (a fixed kind: they take the send queue) and its batches.
constexpr WORD kKindRefreshQueue = 135;
constexpr int kRefreshBatch = 80;
constexpr int kRefreshBatchSpecNet = 30;   // on a special network (UseSpecNet)
// Kinds that refresh the level-2 records (1390) and the order-flow statistics (1395) of the
// Shenzhen and Shanghai securities; every other kind refreshes snapshots (1342 or 1397 on the
// quote host, 9211 or 9226 on the extended host).
constexpr int kRefreshKindL2Stat = 3;
constexpr int kRefreshKindL2Flow = 4;

class CRefreshQueue {
 public:
  enum State { kPending = 0, kRunning = 1, kFinished = 2 };
  struct Request {
    HWND hWnd = nullptr;
    UINT uMsg = 0;
    WORD wRequester = 0;
    int nKind = 0;
    std::vector<int> indices;   // security indices of the store
    int nFlag = 0;
    std::string file;           // empty: none
    int nState = kPending;
    size_t nNext = 0;           // the next list entry to ask for
    int nRefreshed = 0;         // securities the answers brought
  };
  // How a finished request is told to its window; PostMessage unless a test sets another.
  using Notify = std::function<void(HWND, UINT, WPARAM, LPARAM)>;

  explicit CRefreshQueue(HWND hFrame);
  HWND GetFrame() const { return m_hFrame; }
  void SetNotify(Notify notify) { m_notify = std::move(notify); }

  // Queues a refresh of the securities; when done, message uMsg goes to hWnd with wparam the
  // kind and lparam the securities refreshed. 0 when the quote host is not logged in, the list
  // is empty or 20 requests are pending; a pending or finished request of the same kind is
  // replaced. Nonzero when queued; the first batch goes out at once when no request runs.
  BOOL AddRequest(HWND hWnd, UINT uMsg, WORD wRequester, int nKind, int nReserved,
                  const int* pIndices, int nCount, int nFlag, const char* szFile);
  // Requests queued and not finished.
  int GetPendingCount() const;
  const Request* GetRunning() const;
  // The frame's 4045 of connection nConnect with answer kind kKindRefreshQueue: the answer of the
  // batch on its way is decoded into the store, then the next batch goes out, or the request is
  // finished (its window told) and the next one starts. TRUE when it was that batch's answer.
  BOOL OnAnswer(int nConnect);
  // The frame's timer 4 (every 100 ms): a batch whose connection was lost goes out again once its
  // host is logged in again; a batch that could not go out is tried again.
  void OnTimer();
  // Drops every request (the frame closes); nothing is told.
  void Clear();
  // Batches sent so far (each once, unless its connection was lost).
  int GetBatchesSent() const { return m_nBatchesSent.load(); }

 private:
  struct Batch {
    int conn = -1;              // -1: none on its way
    WORD requester = 0;
    size_t first = 0, end = 0;  // list entries [first, end)
    DWORD serial = 0;           // the connection it went out on
    bool sent = false;
  };
  Request* Running();
  // Starts the next pending request when none runs; sends its next batch. FALSE when nothing
  // could go out now (OnTimer tries again).
  BOOL SendNext();
  BOOL SendBatch(Request* r);
  void Finish(Request* r);

  HWND m_hFrame;
  Notify m_notify;
  std::vector<Request> m_requests;
  Batch m_batch;
  WORD m_wSeq = 0;
  std::atomic<int> m_nBatchesSent{0};
};

// Created by the frame after it posts 2184 and deleted by the frame's destructor.
extern CRefreshQueue* g_pRefreshQueue;

// After a (re)connection or a change of the grid tabs: reloads the grid-tab list and, with a
// nonzero flag, tells the open quote views to refresh. The number of open views.
int RefreshViewsAfterConnect(int nFlag);
// The quote grid installs what the call does (the views sit above the connections); without it
// there is no view and the call gives 0.
using ViewsAfterConnectHook = int (*)(int nFlag);
void SetViewsAfterConnectHook(ViewsAfterConnectHook hook);
