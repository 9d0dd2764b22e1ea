// The reconnect states of the host connections and the steps of the frame's timers 5, 6 and 26.
#include "comm/reconnect.h"

#include <cstdlib>

#include "app/applogs.h"
#include "comm/commmsg.h"
#include "comm/hostconnect.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/wnd/winapi.h"

int OnIdleTimer(BOOL bDownloadBusy) {
  if (bDownloadBusy) return 0;
  int dropped = 0;
  for (int n = 0; n < kHostConnectNum; ++n) {
    CHostConnect* c = GetHostConnect(n);
    if (!c || !c->IsConnected()) continue;
    if (c->OnIdleTick()) {
      c->m_nReconnectState = kReconnectClose;
      dropped |= 1 << n;
    }
  }
  return dropped;
}

BOOL OnReconnectStates(HWND hFrame) {
  for (int n = 0; n < kHostConnectNum; ++n) {
    CHostConnect* c = GetHostConnect(n);
    if (!c || c->IsConnected()) continue;
    if (c->m_nReconnectState == kReconnectPost) {
      if (hFrame) PostMessage(hFrame, UM_RECONNECT, 0, n);
      return TRUE;
    }
    if (c->m_nReconnectState == kReconnectClose) {
      c->Close();
      c->m_nReconnectState = kReconnectPost;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL ReconnectHost(int nConnect) {
  CHostConnect* c = GetHostConnect(nConnect);
  if (!c) return FALSE;
  c->m_nReconnectState = kReconnectClose;
  if (c->Connect()) return TRUE;
  g_DebugLog.WriteLog("host %d: reconnect could not start", nConnect);
  c->m_nReconnectState = kReconnectPost;
  return FALSE;
}

void OnReconnectFailed(int nConnect) {
  CHostConnect* c = GetHostConnect(nConnect);
  if (!c) return;
  c->Close();
  c->m_nReconnectState = kReconnectPost;
}

BOOL StartInitReconnectTimer(HWND hFrame) {
  return hFrame && SetTimer(hFrame, kTimerInitReconnect, kInitReconnectDelay, nullptr) != 0;
}

BOOL OnReconnectTimer(HWND hFrame) {
  if (hFrame) KillTimer(hFrame, kTimerInitReconnect);
  // The frame's own tests (login window open, formula tool running, frame not running) are
  // made by its caller. Waits for the main frame: CloseModalPopups before the wait.
  CHostConnect* c = GetHostConnect(kQuoteHost);
  if (!hFrame || !IsWindow(hFrame) || !c || c->IsConnected()) return FALSE;
  std::srand(GetTickCount());
  Sleep(500 + 500 * (DWORD)(std::rand() % 4));
  if (!PostMessage(hFrame, WM_COMMAND, kCmdConnectQuoteHost, 0)) return FALSE;
  c->m_nAutoReconnectState = 1;
  return TRUE;
}
