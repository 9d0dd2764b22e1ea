// The window layer's delivery of answers and connection notices (SendMessage waits for the UI
// thread; PostMessage does not).
#include "comm/hostwndsink.h"

#include "comm/commmsg.h"
#include "comm/hostconnect.h"
#include "comm/requester.h"
#include "platform/wnd/winapi.h"

namespace {

// Routes what the connections' threads report to the window that handles it. Answers are sent, so
// the receive thread stands still until the window has dealt with them; connect results and the
// initialising notice are posted. The window handles are atomics read once per call, so a window
// changed meanwhile does not alter a choice already made.
constexpr int kLoginViewKind = 6;

}  // namespace

CHostWndSink g_HostWndSink;

void CHostWndSink::DeliverAnswer(int nConnect, const wire::AnswerHead& head) {
  HWND target = m_hMain.load();
  HWND login = m_hLogin.load();
  HWND ds = m_hDsConnect.load();
  if (nConnect == kExtHost && ds && IsWindow(ds)) {
    target = ds;
  } else if (RequesterType(head.requesterId) == kLoginViewKind) {
    target = login;
  }
  if (target && IsWindow(target)) SendMessage(target, UM_ANSWER_ARRIVED, (WPARAM)nConnect, 0);
}

void CHostWndSink::PostConnectResult(int nConnect, int nCode) {
  // The login window comes first while it exists; otherwise the main frame gets the result.
  HWND target = m_hLogin.load();
  if (!target || !IsWindow(target)) target = m_hMain.load();
  if (target) PostMessage(target, UM_CONNECT_RESULT, (WPARAM)nCode, (LPARAM)nConnect);
}

void CHostWndSink::MainConnectionLost(BOOL bSync) {
  HWND main = m_hMain.load();
  if (!main || !IsWindow(main)) return;
  if (bSync) {
    SendMessage(main, UM_QUOTE_CONN_LOST, 0, 0);
  } else {
    PostMessage(main, UM_QUOTE_CONN_LOST, 0, 0);
  }
}

void CHostWndSink::HostInitialising(int nConnect) {
  HWND main = m_hMain.load();
  if (main) PostMessage(main, UM_HOST_INITIALISING, 0, 0);
}
