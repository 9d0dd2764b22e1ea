// The reconnect road of the host connections: the frame's timers 5, 6 and 26, the drop notices,
// the reconnect step of 6160 with its attempts, and the connect result with the login again.
#include "comm/reconnect.h"

#include <cstdlib>

#include "app/applogs.h"
#include "app/util/appmsgbox.h"
#include "comm/commmsg.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/refreshqueue.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wireext.h"
#include "app/rightsrecord.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/wnd/winapi.h"

namespace {

int g_nReconnectAttempts = 0;
BOOL g_bReconnectBurst = FALSE;
WORD g_wReconnectRequester = 0;   // the frame's requester (view kind 0) of the logins again

constexpr int kFrameViewKind = 0;
constexpr int kStatusReconnecting = 1;
constexpr int kStatusDisconnected = 2;

}  // namespace

int OnIdleTimer(BOOL bDownloadBusy) {
  if (bDownloadBusy) return 0;
  int dropped = 0;
  for (int n = 0; n < kHostConnectNum; ++n) {
    CHostConnect* c = GetHostConnect(n);
    if (!c || !c->IsConnected()) continue;
    if (c->OnIdleTick()) {
      OnHostDisconnected(n);
      dropped |= 1 << n;
    }
  }
  return dropped;
}

BOOL OnHostDisconnected(int nConnect) {
  CHostConnect* c = GetHostConnect(nConnect);
  if (!c) return FALSE;
  g_bHostOnline[nConnect] = FALSE;
  if (c->m_nReconnectState != kReconnectNone) return FALSE;
  g_DebugLog.WriteLog("host %d: connection lost, reconnecting", nConnect);
  c->m_nReconnectState = kReconnectClose;
  c->m_nAutoReconnectState = kStatusReconnecting;
  // The frame passes the download's state to ConnectionLoss when a download runs.
  return TRUE;
}

void OnQuoteConnLost() {
  CHostConnect* c = GetHostConnect(kQuoteHost);
  // Only a connection the host dropped takes the road; one the user closed stays closed.
  const bool dropped = c && c->WasDropped();
  if (dropped) OnHostDisconnected(kQuoteHost);
  g_bHostOnline[kQuoteHost] = FALSE;
  CHostConnect* ext = GetHostConnect(kExtHost);
  if (ext && g_bHostOnline[kExtHost]) {
    CloseDsConnection();
    if (dropped) {
      // The extended connection comes back on its own road with the next 6160.
      ext->m_nReconnectState = kReconnectPost;
      ext->m_nAutoReconnectState = kStatusReconnecting;
    }
  }
}

BOOL OnReconnectStates(HWND hFrame) {
  for (int n = 0; n < kHostConnectNum; ++n) {
    CHostConnect* c = GetHostConnect(n);
    if (!c) continue;
    if (c->WasDropped()) OnHostDisconnected(n);
    if (c->IsConnected()) continue;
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

int OnReconnectStep(int nConnect, const ReconnectGates& gates, HWND hFrame) {
  CHostConnect* c = GetHostConnect(nConnect);
  if (!c) return kReconnectStepNone;
  if (nConnect == kExtHost) {
    if (!gates.bAutoReconnect || !gates.bExtEnabled || c->IsConnected() || gates.bBusy) {
      c->m_nReconnectState = kReconnectNone;
      if (!c->IsConnected()) c->m_nAutoReconnectState = kStatusDisconnected;
      return kReconnectStepNone;
    }
    c->m_nAutoReconnectState = kStatusReconnecting;
    return ReconnectHost(nConnect) ? kReconnectStepStarted : kReconnectStepFailed;
  }
  if (!gates.bAutoReconnect || c->IsConnected() || gates.bModalOpen) {
    c->m_nReconnectState = kReconnectNone;
    return kReconnectStepNone;
  }
  ++g_nReconnectAttempts;
  if (g_nReconnectAttempts == kAutoReconnectAttempt && !g_LoginCfg.bHintSwitch) {
    c->m_nReconnectState = kReconnectNone;
    AutoReconnectQuoteHost(hFrame);
    return kReconnectStepAuto;
  }
  if (g_nReconnectAttempts >= kOfflineAttempt) {
    if (g_bL2LoginMode && gates.logOutUserComm) gates.logOutUserComm();
    c->m_nReconnectState = kReconnectNone;
    c->m_nAutoReconnectState = 0;
    g_DebugLog.WriteLog("host 0: %d reconnects failed, offline", g_nReconnectAttempts);
    if (!gates.bHidden)
      AppMessageBox(hFrame, "行情连接被断开,进入脱机运行状态!", MB_OK | MB_ICONINFORMATION);
    return kReconnectStepOffline;
  }
  c->m_nAutoReconnectState = kStatusReconnecting;
  return ReconnectHost(nConnect) ? kReconnectStepStarted : kReconnectStepFailed;
}

int GetReconnectAttempts() { return g_nReconnectAttempts; }
void ResetReconnectAttempts() { g_nReconnectAttempts = 0; }

BOOL TakeReconnectBurst() {
  const BOOL burst = g_bReconnectBurst;
  g_bReconnectBurst = FALSE;
  return burst;
}

BOOL OnReconnectResult(int nConnect, int nCode) {
  CHostConnect* c = GetHostConnect(nConnect);
  if (!c) return FALSE;
  if (nConnect == kExtHost && g_pDsConnectDlg) return FALSE;
  if (!ConnectHostKind(nConnect, nCode)) {
    if (nCode < kConnectProxyStep) OnReconnectFailed(nConnect);
    return FALSE;
  }
  // More than 8 reconnects of the quote host within 20 s: no login again, the connection is
  // dropped and left off the road; the frame takes its restart road.
  if (nConnect == kQuoteHost && IsReconnectBurst()) {
    g_DebugLog.WriteLog("host %d: reconnect burst, no login again", nConnect);
    c->Close();
    c->m_nReconnectState = kReconnectNone;
    g_bReconnectBurst = TRUE;
    return FALSE;
  }
  if (!c->StartReqThread()) {
    OnReconnectFailed(nConnect);
    return FALSE;
  }
  c->SetQueueLen(0);
  c->m_nReconnectState = kReconnectNone;
  // Every connection of this protocol needs its login before the host serves it.
  NextRequesterId(&g_wReconnectRequester, kFrameViewKind);
  BOOL sent = FALSE;
  if (g_pHqProtocol) {
    if (nConnect == kQuoteHost) {
      g_CurRequest.answerKind = wire::kKindLogin;
      sent = g_pHqProtocol->ReqLoginAgain();
    } else {
      g_CurRequest.answerKind = wire::kKindDsLogin;
      sent = g_pHqProtocol->ReqDsLogin();
    }
  }
  if (sent) return TRUE;
  g_DebugLog.WriteLog("host %d: no login to send again", nConnect);
  c->Close();
  // Without the keys of a login only the login window can log in again.
  c->m_nReconnectState = nConnect == kQuoteHost ? kReconnectNone : kReconnectPost;
  return FALSE;
}

BOOL OnReloginAnswer() {
  CHostConnect* c = GetHostConnect(kQuoteHost);
  const wire::AnswerHead* h = g_pHqProtocol ? g_pHqProtocol->CurAnswerHead(kQuoteHost) : nullptr;
  if (!c || !h || h->function != wire::kFuncLoginAlt) return FALSE;
  BYTE result = 0, auth = 0;
  char msg[wire::kLoginMessageField] = {};
  if (g_pHqProtocol->GetLoginAltAns(&result, msg, &auth) && result == 1) {
    ResetReconnectAttempts();
    c->m_nAutoReconnectState = 0;
    // The frame then cancels its pop-ups and posts 6161 to the active composite view.
    RefreshViewsAfterConnect(1);
    return TRUE;
  }
  g_DebugLog.WriteLog("host 0: the login again was refused: %s", msg);
  c->Close();
  c->m_nReconnectState = kReconnectNone;
  c->m_nAutoReconnectState = 0;
  return FALSE;
}

BOOL OnDsBackgroundLoginAnswer() {
  CHostConnect* c = GetHostConnect(kExtHost);
  const wire::AnswerHead* h = g_pHqProtocol ? g_pHqProtocol->CurAnswerHead(kExtHost) : nullptr;
  if (!c || !h || h->function != wire::kFuncDsLogin) return FALSE;
  if (g_pHqProtocol->GetDsLoginAns(nullptr)) {
    c->m_nAutoReconnectState = 0;
    // The frame then posts 6161 to the active composite view.
    RefreshViewsAfterConnect(1);
    return TRUE;
  }
  CloseDsConnection();
  g_SysLog.WriteLog("后台登录扩展行情时失败!");
  return FALSE;
}

BOOL StartInitReconnectTimer(HWND hFrame) {
  return hFrame && SetTimer(hFrame, kTimerInitReconnect, kInitReconnectDelay, nullptr) != 0;
}

BOOL OnReconnectTimer(HWND hFrame) {
  if (hFrame) KillTimer(hFrame, kTimerInitReconnect);
  return AutoReconnectQuoteHost(hFrame);
}

BOOL AutoReconnectQuoteHost(HWND hFrame) {
  // The frame's own tests (login window open, formula tool running, frame not running) are
  // made by its caller, which also cancels its pop-ups (CloseModalPopups) before the wait.
  CHostConnect* c = GetHostConnect(kQuoteHost);
  if (!hFrame || !IsWindow(hFrame) || !c || c->IsConnected()) return FALSE;
  std::srand(GetTickCount());
  Sleep(500 + 500 * (DWORD)(std::rand() % 4));
  if (!PostMessage(hFrame, WM_COMMAND, kCmdConnectQuoteHost, 0)) return FALSE;
  c->m_nAutoReconnectState = kStatusReconnecting;
  return TRUE;
}

BOOL ConnectionLoss(HWND hDownloadDlg, int* pRunning, BOOL bConverting) {
  if (!pRunning || !*pRunning || bConverting) return FALSE;
  AppMessageBox(hDownloadDlg, "行情连接被断开,下载失败,请重新连接行情主站后进行下载!",
                MB_OK | MB_ICONWARNING);
  *pRunning = 0;
  if (hDownloadDlg && IsWindow(hDownloadDlg)) SendMessage(hDownloadDlg, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}
