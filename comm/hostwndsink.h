// CHostWndSink: the host connections' sink on the window layer: answers as message 4045 sent to
// the main frame (or the login window, or the extended connect dialog), notices as messages.
#pragma once

#include <atomic>

#include "comm/hostsink.h"

class CHostWndSink : public CHostSink {
 public:
  // The windows are set on the UI thread; the threads read them. NULL clears a slot.
  void SetMainWnd(HWND hWnd) { m_hMain = hWnd; }
  // While the login window runs, answers whose requester has view kind 6 go to it, and connect
  // results too.
  void SetLoginWnd(HWND hWnd) { m_hLogin = hWnd; }
  // While the extended connect dialog runs, every answer of the extended host goes to it.
  void SetDsConnectWnd(HWND hWnd) { m_hDsConnect = hWnd; }

  void DeliverAnswer(int nConnect, const wire::AnswerHead& head) override;
  void PostConnectResult(int nConnect, int nCode) override;
  void MainConnectionLost(BOOL bSync) override;
  void HostInitialising(int nConnect) override;

 private:
  std::atomic<HWND> m_hMain{nullptr};
  std::atomic<HWND> m_hLogin{nullptr};
  std::atomic<HWND> m_hDsConnect{nullptr};
};

// The one sink of both connections; the main frame and the login window set their windows.
extern CHostWndSink g_HostWndSink;
