// CHostConnect: one connection to a host kind (quote host or extended host): its socket, the
// connect thread, the receive and request threads, the three send rules and the connection state.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "comm/hostsink.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wireformat.h"
#include "datastore/marketclock.h"
#include "platform/win/wintypes.h"

constexpr int kQuoteHost = 0;
constexpr int kExtHost = 1;
constexpr int kHostConnectNum = 2;

// Result codes of a connect (wparam of message 2334).
constexpr int kConnectFailed = 0;      // refused, unreachable or not found
constexpr int kConnectOk = 1;
constexpr int kConnectTimedOut = 2;
constexpr int kConnectNotOurHost = 3;  // the peer did not greet as a host of this protocol
constexpr int kConnectProxyAuth = 4;   // the proxy refused the user and password
constexpr int kConnectProxyFailed = 5; // the proxy refused the tunnel, answered badly or is unset
// Codes above 10 say that a proxy handshake goes on: not connected yet, nothing failed. The
// connect thread runs the whole handshake before it reports, so it posts none of them itself.
constexpr int kConnectProxyStep = 11;

// Send rules.
constexpr int kSendQueueSlots = 128;         // queued requests, one sent per answer
constexpr int kMaxImmediateOutstanding = 5;  // answer kinds 40..99 are dropped at five
constexpr int kMaxLatestOutstanding = 7;     // a latest-wins request is dropped above seven
constexpr int kQuoteIdleLimit = 50;          // idle ticks before the quote connection drops
constexpr int kExtIdleLimit = 30;            // idle ticks before the extended connection drops
constexpr DWORD kDefaultConnectTimeout = 8000;
constexpr DWORD kThreadStopWait = 1000;      // Close waits this long for each thread

struct HostLink;
class CCommWorker;

class CHostConnect {
 public:
  // bExtended: the extended-market host (connection 1); else the quote host (connection 0).
  explicit CHostConnect(BOOL bExtended, CHostSink* pSink = nullptr);
  ~CHostConnect();  // closes the connection, which stops its threads
  CHostConnect(const CHostConnect&) = delete;
  CHostConnect& operator=(const CHostConnect&) = delete;

  void SetSink(CHostSink* pSink) { m_pSink = pSink; }
  int ConnectionNumber() const { return m_bExtended ? kExtHost : kQuoteHost; }
  BOOL IsExtended() const { return m_bExtended; }

  // ---- Connecting.
  void SetHost(const char* szAddress, int nPort);
  const char* GetAddress() const { return m_szAddress; }
  int GetPort() const { return m_nPort; }
  void SetConnectTimeout(DWORD dwMs) { m_dwConnectTimeout = dwMs ? dwMs : kDefaultConnectTimeout; }
  // Starts a connect in the background: nonzero when it started; its result comes as the
  // sink's PostConnectResult (message 2334). 0 at once without a host or a thread. A connection
  // that is up or connecting is closed first. With g_ProxySettings.bUseProxy (proxy.h) the
  // connect goes through the proxy and its handshake, all within the connect time-out.
  BOOL Connect();
  // After a successful connect: starts the receive and request threads and marks the
  // connection connected. FALSE when the connect did not succeed.
  BOOL StartReqThread();
  // Shuts the socket and stops the threads, each given kThreadStopWait: the receive thread is
  // joined (when Close runs inside its delivery, or the delivery outlasts the wait, it is joined
  // once that returns, never let go); closes the socket and clears the connected state; for the
  // quote connection that was up, tells the sink (message 4044) before returning.
  void Close();
  BOOL IsConnected() const;
  BOOL IsConnecting() const;
  // The connection was up and went without Close: the host closed or reset it, a frame was bad
  // or a send failed. Close clears it.
  BOOL WasDropped() const;
  // The WinSock number of the last connect or socket failure, 0 when none.
  int GetLastSocketError() const;
  // The greeting of the connected host (its kind, realm, login challenge); NULL before it came.
  // Valid until the next Connect.
  const wire::HelloBody* GetHello() const;
  // Counts the connections started (StartReqThread): a request sent on one connection is not
  // answered on a later one.
  DWORD GetConnectSerial() const { return m_dwConnectSerial; }

  // ---- Sending. Send prefixes the request header (g_CurRequest, SendMode) to the body and
  // applies the send rule of the answer kind:
  //   kinds 10, 11  the latest-wins slot: sent at once when free, else kept, a newer request
  //                 replacing the kept one; dropped above kMaxLatestOutstanding outstanding;
  //   kinds 40..99  sent at once; dropped while kMaxImmediateOutstanding are outstanding;
  //   other kinds   the send queue (kSendQueueSlots), sent one per answer by the request thread.
  // In mode 2 the kinds 10, 11 and 40..99 are sent only while the connection is idle (nothing
  // outstanding or queued) and dropped otherwise, without touching the slot.
  // TRUE when sent, kept or queued; FALSE when dropped or not connected.
  BOOL Send(const BYTE* pBody, int nLen);
  // Sends a whole request frame (header included) at once, e.g. the one kept in the slot.
  BOOL SendRaw(const BYTE* pFrame, int nLen);
  // The step a view takes when an answer of the slot's kinds arrives in a mode other than 2:
  // a kept request is sent now (state 1), else the slot becomes free (state 0).
  void AdvanceLatestSlot();
  void ResetLatestSlot();
  int GetLatestSlotState() const;   // 0 free, 1 a request on its way, 2 a newer one waits
  // Cuts the send queue to n requests under its lock; 0 drops every queued request.
  void SetQueueLen(int n);
  int GetQueueLen() const;
  // Requests sent and not yet answered.
  int GetPendingCount() const;
  BOOL IsBusy() const { return GetPendingCount() > 0; }
  // Sets the two ready flags again (the answer-arrived flag of the queue and the outstanding
  // count), so that a connection whose answers were lost sends again.
  void ReArm();

  // ---- The frame's timers.
  // Timer 4: wakes the request thread when requests wait in the queue.
  void OnTimerWake();
  // Timer 6: counts one idle tick; the quote connection closes when it read more than
  // kQuoteIdleLimit, the extended one when it counts more than kExtIdleLimit. TRUE when it
  // closed the connection (the caller then runs OnHostDisconnected). Every answer resets it.
  BOOL OnIdleTick();
  void ResetIdle();
  int GetIdleCount() const;

  // ---- The answer being delivered (valid while its message 4045 is handled).
  const BYTE* AnswerHeader() const;     // the 16 header bytes
  const wire::AnswerHead* CurAnswerHead() const;
  const BYTE* AnswerBody() const;       // inflated
  int AnswerBodyLen() const;

  // ---- State the frame, the login and the status window read and set.
  const char* GetStatusText() const { return m_szStatus; }
  void SetStatusText(const char* szText);
  int m_nReconnectState = 0;      // 0 none, 1 close it, 2 post the reconnect message 6160
  int m_nAutoReconnectState = 0;  // status window: 1 reconnecting; extended also 2 disconnected
  char m_szHostName[51] = {};     // the connected host's name from the host list
  long m_lConnectDate = 0;        // yyyymmdd and hhmmss when the threads started
  long m_lConnectTime = 0;

 private:
  std::shared_ptr<HostLink> m_pLink;
  std::unique_ptr<CCommWorker> m_pConnector;
  std::unique_ptr<CCommWorker> m_pReceiver;
  std::unique_ptr<CCommWorker> m_pRequester;
  CHostSink* m_pSink;
  BOOL m_bExtended;
  BOOL m_bConnected = FALSE;
  DWORD m_dwConnectSerial = 0;
  char m_szAddress[64] = {};
  int m_nPort = 0;
  DWORD m_dwConnectTimeout = kDefaultConnectTimeout;
  char m_szStatus[128] = {};
};

// The two connections (0 quote host, 1 extended host), created by the start-up before the login.
extern CHostConnect* g_pHostConnect[kHostConnectNum];
inline CHostConnect* GetHostConnect(int nConnect) {
  return nConnect >= 0 && nConnect < kHostConnectNum ? g_pHostConnect[nConnect] : nullptr;
}
// g_bHostOnline (connected and logged in, per connection) is declared with the market clocks
// that read it (datastore/marketclock.h); the logins set it, the connection clears it.
static_assert(kHostConnectNum == 2, "g_bHostOnline has one flag per connection");

// The outcome of a connect (message 2334): TRUE for kConnectOk from a host of the connection's
// kind; FALSE without a status change for the codes above 10 (a proxy handshake goes on: the
// caller waits for the final code); otherwise the status text "不能连接到主站!" and FALSE.
BOOL ConnectHostKind(int nConnect, int nCode);
// Clears the latest-wins slot of both connections, so the next such request goes at once.
void ResetLatestRequestSlots();
inline void ResetLoginSlots() { ResetLatestRequestSlots(); }
