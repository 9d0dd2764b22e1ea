// CRefreshQueue: the frame's queue of background snapshot refreshes. Views and dialogs add a
// request (a list of securities with the window and message to tell); the queue runs them one at
// a time and posts the message when a request is done.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kMaxRefreshRequests = 20;

class CRefreshQueue {
 public:
  enum State { kPending = 0, kRunning = 1, kFinished = 2 };
  struct Request {
    HWND hWnd = nullptr;
    UINT uMsg = 0;
    WORD wRequester = 0;
    int nKind = 0;
    std::vector<int> indices;   // security indices
    int nFlag = 0;
    std::string file;           // empty: none
    int nState = kPending;
    int nDone = 0;              // securities refreshed so far
  };
  // How a finished request is told to its window; PostMessage unless a test sets another.
  using Notify = std::function<void(HWND, UINT, WPARAM, LPARAM)>;

  explicit CRefreshQueue(HWND hFrame);
  HWND GetFrame() const { return m_hFrame; }
  void SetNotify(Notify notify) { m_notify = std::move(notify); }

  // Queues a refresh of the securities; when done, message uMsg goes to hWnd with wparam the
  // kind and lparam the securities refreshed. 0 when the quote host is not logged in, the list
  // is empty or 20 requests are pending; a pending or finished request of the same kind is
  // replaced. Nonzero when queued.
  BOOL AddRequest(HWND hWnd, UINT uMsg, WORD wRequester, int nKind, int nReserved,
                  const int* pIndices, int nCount, int nFlag, const char* szFile);
  // Requests queued and not finished.
  int GetPendingCount() const;
  // Starts the next pending request when none runs; the running request or null.
  Request* Step();
  Request* GetRunning();
  // The running request has refreshed nRefreshed more securities; when they are all done it is
  // finished and its window told. TRUE when it finished.
  BOOL OnRefreshed(int nRefreshed);
  // Drops every request (e.g. when the connection closes); nothing is told.
  void Clear();

 private:
  HWND m_hFrame;
  Notify m_notify;
  std::vector<Request> m_requests;
};

// Created by the frame after it posts 2184 and deleted by the frame's destructor.
extern CRefreshQueue* g_pRefreshQueue;

// After a (re)connection or a change of the grid tabs: reloads the grid-tab list and, with a
// nonzero flag, tells the open quote views to refresh. The number of open views.
int RefreshViewsAfterConnect(int nFlag);
