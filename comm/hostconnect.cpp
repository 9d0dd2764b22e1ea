// CHostConnect: the connect thread (connect with time-out, then the host's greeting), the
// receive thread (frames checked and inflated, handed to the sink one at a time) and the request
// thread (sends what the send rules let through), all sharing one HostLink per connect.
#include "comm/hostconnect.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/applogs.h"
#include "comm/hqsocket.h"
#include "comm/loginconfig.h"
#include "comm/proxy.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "platform/wnd/winapi.h"

CHostConnect* g_pHostConnect[kHostConnectNum] = {nullptr, nullptr};

// What the threads of one connect share with the connection object. The threads hold it too, so a
// thread left to end by itself never touches a freed object.
struct HostLink {
  int conn = kQuoteHost;
  CHostSink* sink = nullptr;
  std::atomic<bool> stop{false};         // Close asked the threads to end
  std::atomic<bool> dropped{false};      // the connection is gone (host, socket or bad frame)
  std::atomic<bool> connectOk{false};    // connected and greeted
  std::atomic<bool> delivering{false};   // the receive thread waits for the sink
  std::atomic<bool> initialising{false}; // the host said it initialises the day's data
  CHqSocket sock;
  std::atomic<int> idle{0};
  std::atomic<int> lastError{0};
  wire::HelloBody hello;                 // written before kConnectOk is posted

  // Send state, under lock.
  mutable std::mutex lock;
  std::condition_variable work;          // the request thread's work event
  std::deque<std::vector<BYTE>> urgent;  // to be sent at once, in order
  std::deque<std::vector<BYTE>> queue;   // the send queue
  bool answerArrived = true;             // a queued request may go
  int outstanding = 0;
  int slotState = 0;
  std::vector<BYTE> slotFrame;

  // The answer being delivered: written by the receive thread before it calls the sink.
  BYTE answerRaw[wire::kAnswerHeadSize] = {};
  wire::AnswerHead answer;
  std::vector<BYTE> answerBody;
};

// One thread of a connection with a wait that gives up: JoinFor joins it when it ends in time and
// otherwise leaves it to end by itself.
class CCommWorker {
 public:
  explicit CCommWorker(std::function<void()> body) : m_state(std::make_shared<State>()) {
    std::shared_ptr<State> st = m_state;
    m_thread = std::thread([st, body = std::move(body)] {
      body();
      std::lock_guard<std::mutex> g(st->m);
      st->done = true;
      st->cv.notify_all();
    });
  }
  ~CCommWorker() { JoinFor(0); }
  bool Done() const {
    std::lock_guard<std::mutex> g(m_state->m);
    return m_state->done;
  }
  bool JoinFor(DWORD ms) {
    if (!m_thread.joinable()) return true;
    bool done;
    {
      std::unique_lock<std::mutex> lk(m_state->m);
      done = m_state->cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return m_state->done; });
    }
    if (done) {
      m_thread.join();
    } else {
      m_thread.detach();
    }
    return done;
  }
  // Waits up to ms for the thread to end and joins it; false when it is still running (it stays
  // joinable). On the UI thread the messages the thread sends it meanwhile (its delivery) are
  // served, so the thread is not held up by this wait.
  bool JoinServing(DWORD ms) {
    if (!m_thread.joinable()) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      {
        std::unique_lock<std::mutex> lk(m_state->m);
        if (m_state->cv.wait_for(lk, std::chrono::milliseconds(20), [&] { return m_state->done; }))
          break;
      }
      QelProcessSentMessages();
      if (std::chrono::steady_clock::now() >= until) return false;
    }
    m_thread.join();
    return true;
  }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  void Detach() {
    if (m_thread.joinable()) m_thread.detach();
  }
  bool IsCurrentThread() const { return m_thread.get_id() == std::this_thread::get_id(); }

 private:
  struct State {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
  };
  std::shared_ptr<State> m_state;
  std::thread m_thread;
};

namespace {


// The connection is gone: remember it, stop the request thread and, unless Close is under way
// (it reports itself), tell the sink.
void DropLink(HostLink* l, const char* reason) {
  if (l->dropped.exchange(true)) return;
  g_DebugLog.WriteLog("host %d: connection dropped: %s", l->conn, reason);
  {
    std::lock_guard<std::mutex> g(l->lock);
  }
  l->work.notify_all();
  l->sock.Shutdown();
  if (l->stop.load()) return;
  g_bHostOnline[l->conn] = FALSE;
  if (!l->sink || l->conn != kQuoteHost) return;
  l->sink->MainConnectionLost(FALSE);
  if (l->initialising.load()) l->sink->HostInitialising(l->conn);
}

long LocalDate(long* hhmmss) {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  if (hhmmss) *hhmmss = t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
  return (t.tm_year + 1900) * 10000L + (t.tm_mon + 1) * 100 + t.tm_mday;
}

// The greeting must be the first frame after connect and come within waitMs.
int ReadGreeting(HostLink* l, DWORD waitMs) {
  BYTE raw[wire::kAnswerHeadSize];
  int e = l->sock.RecvAll(raw, sizeof raw, waitMs);
  if (e) {
    l->lastError = e;
    return e == WSAETIMEDOUT ? kConnectTimedOut : kConnectFailed;
  }
  wire::AnswerHead h;
  wire::Fault f = wire::DecodeAnswerHead(raw, sizeof raw, &h);
  if (f != wire::Fault::None || !h.IsHello() || h.wireLen > 256) {
    g_DebugLog.WriteLog("host %d: no greeting: %s", l->conn,
                        f != wire::Fault::None ? wire::FaultText(f) : "first frame is no greeting");
    return kConnectNotOurHost;
  }
  std::vector<BYTE> wireBody(h.wireLen), body;
  e = l->sock.RecvAll(wireBody.data(), wireBody.size(), waitMs);
  if (e) {
    l->lastError = e;
    return e == WSAETIMEDOUT ? kConnectTimedOut : kConnectFailed;
  }
  f = wire::InflateAnswerBody(h, wireBody.data(), wireBody.size(), &body);
  if (f == wire::Fault::None) f = wire::DecodeHello(body.data(), body.size(), &l->hello);
  if (f != wire::Fault::None) {
    g_DebugLog.WriteLog("host %d: bad greeting: %s", l->conn, wire::FaultText(f));
    return kConnectNotOurHost;
  }
  return kConnectOk;
}

// The connect result of a proxy handshake that failed.
int ProxyConnectCode(int proxyResult) {
  switch (proxyResult) {
    case kProxyTimedOut: return kConnectTimedOut;
    case kProxyConnectFailed: return kConnectFailed;
    case kProxyAuthRefused: return kConnectProxyAuth;
    default: return kConnectProxyFailed;
  }
}

void ConnectMain(std::shared_ptr<HostLink> l, std::string address, int port, DWORD timeoutMs,
                 std::shared_ptr<ProxySettings> proxy) {
  auto start = std::chrono::steady_clock::now();
  int err = 0, proxyResult = kProxyOk;
  if (proxy) {
    proxyResult = ConnectThroughProxy(l->sock, *proxy, address.c_str(), port, timeoutMs,
                                      &l->stop, &err);
    WipeProxySettings(proxy.get());
    if (proxyResult != kProxyOk)
      g_DebugLog.WriteLog("host %d: proxy %s:%d: %s", l->conn, proxy->szAddress, proxy->nPort,
                          ProxyResultText(proxyResult));
  } else {
    err = l->sock.Connect(address.c_str(), port, timeoutMs, &l->stop);
  }
  int code = kConnectOk;
  if (proxyResult != kProxyOk) {
    l->lastError = err;
    code = ProxyConnectCode(proxyResult);
  } else if (err) {
    l->lastError = err;
    code = err == WSAETIMEDOUT ? kConnectTimedOut : kConnectFailed;
  } else {
    if (l->stop.load()) return;   // Close came first; the link closes the socket
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start).count();
    DWORD left = spent >= (long long)timeoutMs ? 1000 : (DWORD)(timeoutMs - spent);
    if (left < 1000) left = 1000;
    code = ReadGreeting(l.get(), left);
    if (code == kConnectOk) {
      l->connectOk = true;
    } else {
      l->sock.Close();
    }
  }
  if (l->stop.load()) return;
  if (code != kConnectOk)
    g_DebugLog.WriteLog("host %d: connect to %s:%d failed (code %d, error %d)", l->conn,
                        address.c_str(), port, code, l->lastError.load());
  if (l->sink) l->sink->PostConnectResult(l->conn, code);
}

void RecvMain(std::shared_ptr<HostLink> l) {
  std::vector<BYTE> wireBody, staging;
  for (;;) {
    BYTE raw[wire::kAnswerHeadSize];
    int e = l->sock.RecvAll(raw, sizeof raw, INFINITE);
    if (l->stop.load()) break;
    if (e) {
      l->lastError = e;
      DropLink(l.get(), e == WSAEDISCON ? "the host closed the connection" : "receive failed");
      break;
    }
    wire::AnswerHead h;
    wire::Fault f = wire::DecodeAnswerHead(raw, sizeof raw, &h);
    if (f == wire::Fault::None && h.IsHello()) f = wire::Fault::BadFlags;   // greets only once
    if (f != wire::Fault::None) {
      DropLink(l.get(), wire::FaultText(f));
      break;
    }
    wireBody.resize(h.wireLen);
    e = h.wireLen ? l->sock.RecvAll(wireBody.data(), h.wireLen, INFINITE) : 0;
    if (l->stop.load()) break;
    if (e) {
      l->lastError = e;
      DropLink(l.get(), "answer body cut off");
      break;
    }
    f = wire::InflateAnswerBody(h, wireBody.data(), h.wireLen, &staging);
    if (f == wire::Fault::None && h.IsError()) {
      wire::ErrorBody err;
      f = wire::DecodeError(staging.data(), staging.size(), &err);
      if (f == wire::Fault::None && err.code == wire::kErrInitialising) l->initialising = true;
    }
    if (f != wire::Fault::None) {
      DropLink(l.get(), wire::FaultText(f));
      break;
    }
    {
      std::lock_guard<std::mutex> g(l->lock);
      if (l->outstanding > 0) --l->outstanding;
      l->answerArrived = true;
      if (!l->queue.empty()) l->work.notify_one();
    }
    l->idle = 0;
    // From here Close either sees the delivery or this thread sees Close (both sequentially
    // consistent), so a closed connection's answer is never made current.
    l->delivering = true;
    if (l->stop.load()) {
      l->delivering = false;
      break;
    }
    std::memcpy(l->answerRaw, raw, sizeof raw);
    l->answer = h;
    l->answerBody.swap(staging);
    CurAnswer& cur = g_CurAnswer[l->conn];
    cur.requesterId = h.requesterId;
    cur.answerKind = h.answerKind;
    cur.mode = h.mode;
    cur.flags = h.flags;
    cur.function = h.function;
    if (l->sink) l->sink->DeliverAnswer(l->conn, h);
    l->delivering = false;
    if (l->stop.load()) break;
  }
}

void ReqMain(std::shared_ptr<HostLink> l) {
  for (;;) {
    std::vector<BYTE> frame;
    {
      std::unique_lock<std::mutex> lk(l->lock);
      l->work.wait(lk, [&] {
        return l->stop.load() || l->dropped.load() || !l->urgent.empty() ||
               (l->answerArrived && !l->queue.empty());
      });
      if (l->stop.load() || l->dropped.load()) break;
      if (!l->urgent.empty()) {
        frame.swap(l->urgent.front());
        l->urgent.pop_front();
      } else {
        frame.swap(l->queue.front());
        l->queue.pop_front();
        l->answerArrived = false;
        ++l->outstanding;
      }
    }
    int e = l->sock.SendAll(frame.data(), frame.size(), 10000);
    if (e) {
      l->lastError = e;
      if (!l->stop.load()) DropLink(l.get(), "send failed");
      break;
    }
  }
}

// Under l->lock: hands a frame to the request thread to be sent at once.
void PushUrgent(HostLink* l, std::vector<BYTE>&& frame) {
  l->urgent.push_back(std::move(frame));
  ++l->outstanding;
  l->work.notify_one();
}

}  // namespace

CHostConnect::CHostConnect(BOOL bExtended, CHostSink* pSink)
    : m_pSink(pSink), m_bExtended(bExtended ? TRUE : FALSE) {}

CHostConnect::~CHostConnect() {
  CHostSink* sink = m_pSink;
  m_pSink = nullptr;   // nothing is told while the object goes
  Close();
  m_pSink = sink;
  // The threads Close left to end their delivery are waited for; only one that is this very
  // thread is let go.
  for (auto& w : m_finishing) {
    if (w->IsCurrentThread()) {
      w->Detach();
    } else {
      while (!w->JoinServing(kThreadStopWait)) {
      }
    }
  }
}

void CHostConnect::SetHost(const char* szAddress, int nPort) {
  std::snprintf(m_szAddress, sizeof m_szAddress, "%s", szAddress ? szAddress : "");
  m_nPort = nPort;
}

void CHostConnect::SetStatusText(const char* szText) {
  std::snprintf(m_szStatus, sizeof m_szStatus, "%s", szText ? szText : "");
}

BOOL CHostConnect::Connect() {
  if (IsConnected() || IsConnecting() || m_pLink) Close();
  if (!m_szAddress[0] || m_nPort <= 0 || m_nPort > 65535) return FALSE;
  auto l = std::make_shared<HostLink>();
  l->conn = ConnectionNumber();
  l->sink = m_pSink;
  try {
    std::shared_ptr<ProxySettings> proxy;
    if (g_ProxySettings.bUseProxy) proxy = std::make_shared<ProxySettings>(g_ProxySettings);
    m_pConnector = std::make_unique<CCommWorker>(
        [l, addr = std::string(m_szAddress), port = m_nPort, t = m_dwConnectTimeout, proxy] {
          ConnectMain(l, addr, port, t, proxy);
        });
  } catch (...) {
    return FALSE;
  }
  m_pLink = l;
  return TRUE;
}

BOOL CHostConnect::StartReqThread() {
  std::shared_ptr<HostLink> l = m_pLink;
  if (!l || !m_pConnector) return FALSE;
  m_pConnector->JoinFor(kThreadStopWait);
  m_pConnector.reset();
  if (!l->connectOk.load() || l->stop.load() || m_pReceiver) return FALSE;
  try {
    m_pReceiver = std::make_unique<CCommWorker>([l] { RecvMain(l); });
    m_pRequester = std::make_unique<CCommWorker>([l] { ReqMain(l); });
  } catch (...) {
    Close();
    return FALSE;
  }
  m_bConnected = TRUE;
  ++m_dwConnectSerial;
  l->idle = 0;
  m_lConnectDate = LocalDate(&m_lConnectTime);
  return TRUE;
}

void CHostConnect::Close() {
  for (auto it = m_finishing.begin(); it != m_finishing.end();) {
    if ((*it)->Done() && !(*it)->IsCurrentThread()) {
      (*it)->Join();
      it = m_finishing.erase(it);
    } else {
      ++it;
    }
  }
  std::shared_ptr<HostLink> l = m_pLink;
  bool wasUp = m_bConnected && l && !l->dropped.load();
  m_bConnected = FALSE;
  g_bHostOnline[ConnectionNumber()] = FALSE;
  if (l) {
    l->stop = true;
    l->sock.Shutdown();
    {
      std::lock_guard<std::mutex> g(l->lock);
    }
    l->work.notify_all();
  }
  bool allEnded = true;
  if (m_pConnector) allEnded &= m_pConnector->JoinFor(kThreadStopWait);
  if (m_pRequester) allEnded &= m_pRequester->JoinFor(kThreadStopWait);
  if (m_pReceiver) {
    // Its socket is shut: the thread ends with the delivery it may be in. It is joined here
    // (serving its messages to the UI thread meanwhile), unless this thread is inside that very
    // delivery (the receive thread itself, or the UI thread handling its message) or the delivery
    // outlasts the wait: then it is never let go, but joined once it has ended.
    const bool inItsDelivery = m_pReceiver->IsCurrentThread() ||
                               (l && l->delivering.load() && QelIsUiThread() && InSendMessage());
    if (inItsDelivery || !m_pReceiver->JoinServing(kThreadStopWait)) {
      m_finishing.push_back(std::move(m_pReceiver));
      allEnded = false;
    }
  }
  m_pConnector.reset();
  m_pRequester.reset();
  m_pReceiver.reset();
  if (l && allEnded) l->sock.Close();   // else the last thread's link closes it
  if (wasUp && !m_bExtended && m_pSink) m_pSink->MainConnectionLost(TRUE);
}

BOOL CHostConnect::IsConnected() const {
  return m_bConnected && m_pLink && !m_pLink->dropped.load() && !m_pLink->stop.load();
}

BOOL CHostConnect::IsConnecting() const { return m_pConnector && !m_pConnector->Done(); }

BOOL CHostConnect::WasDropped() const {
  return m_bConnected && m_pLink && m_pLink->dropped.load() && !m_pLink->stop.load();
}

int CHostConnect::GetLastSocketError() const { return m_pLink ? m_pLink->lastError.load() : 0; }

const wire::HelloBody* CHostConnect::GetHello() const {
  return m_pLink && m_pLink->connectOk.load() ? &m_pLink->hello : nullptr;
}

BOOL CHostConnect::Send(const BYTE* pBody, int nLen) {
  std::shared_ptr<HostLink> l = m_pLink;
  if (!l || !IsConnected() || !pBody || nLen <= 0) return FALSE;
  const WORD kind = g_CurRequest.answerKind;
  const BYTE mode = SendMode;
  std::vector<BYTE> frame;
  if (!wire::BuildRequest(&frame, g_CurRequest.requesterId, kind, mode, pBody, (size_t)nLen))
    return FALSE;
  const bool latestWins = kind == wire::kKindGridPage || kind == wire::kKindDsGridPage;
  const bool immediate = kind >= 40 && kind <= 99;
  std::lock_guard<std::mutex> g(l->lock);
  const bool idle = l->outstanding == 0 && l->queue.empty();
  const char* dropped = nullptr;
  if ((latestWins || immediate) && mode == 2) {
    if (idle) {
      PushUrgent(l.get(), std::move(frame));
    } else {
      dropped = "background request while busy";
    }
  } else if (latestWins) {
    if (l->outstanding > kMaxLatestOutstanding) {
      dropped = "latest-wins request with too many outstanding";
    } else if (l->slotState == 0) {
      PushUrgent(l.get(), std::move(frame));
      l->slotState = 1;
    } else {
      l->slotFrame.swap(frame);
      l->slotState = 2;
    }
  } else if (immediate) {
    if (l->outstanding >= kMaxImmediateOutstanding) {
      dropped = "immediate request with five outstanding";
    } else {
      PushUrgent(l.get(), std::move(frame));
    }
  } else if ((int)l->queue.size() >= kSendQueueSlots) {
    dropped = "send queue full";
  } else {
    l->queue.push_back(std::move(frame));
    if (l->answerArrived) l->work.notify_one();
  }
  if (dropped) {
    g_DebugLog.WriteLog("host %d: request dropped (kind %u): %s", l->conn, kind, dropped);
    return FALSE;
  }
  return TRUE;
}

BOOL CHostConnect::SendRaw(const BYTE* pFrame, int nLen) {
  std::shared_ptr<HostLink> l = m_pLink;
  if (!l || !IsConnected() || !pFrame || nLen < (int)wire::kRequestHeadSize) return FALSE;
  wire::RequestHead h;
  if (wire::DecodeRequestHead(pFrame, (size_t)nLen, &h) != wire::Fault::None ||
      (size_t)nLen != wire::kRequestHeadSize + h.bodyLen)
    return FALSE;
  std::lock_guard<std::mutex> g(l->lock);
  PushUrgent(l.get(), std::vector<BYTE>(pFrame, pFrame + nLen));
  return TRUE;
}

void CHostConnect::AdvanceLatestSlot() {
  std::shared_ptr<HostLink> l = m_pLink;
  if (!l) return;
  std::lock_guard<std::mutex> g(l->lock);
  if (l->slotState == 2 && IsConnected()) {
    PushUrgent(l.get(), std::move(l->slotFrame));
    l->slotFrame.clear();
    l->slotState = 1;
  } else {
    l->slotFrame.clear();
    l->slotState = 0;
  }
}

void CHostConnect::ResetLatestSlot() {
  std::shared_ptr<HostLink> l = m_pLink;
  if (!l) return;
  std::lock_guard<std::mutex> g(l->lock);
  l->slotFrame.clear();
  l->slotState = 0;
}

int CHostConnect::GetLatestSlotState() const {
  if (!m_pLink) return 0;
  std::lock_guard<std::mutex> g(m_pLink->lock);
  return m_pLink->slotState;
}

void CHostConnect::SetQueueLen(int n) {
  if (!m_pLink) return;
  std::lock_guard<std::mutex> g(m_pLink->lock);
  if (n < 0) n = 0;
  if ((size_t)n < m_pLink->queue.size()) m_pLink->queue.resize((size_t)n);
}

int CHostConnect::GetQueueLen() const {
  if (!m_pLink) return 0;
  std::lock_guard<std::mutex> g(m_pLink->lock);
  return (int)m_pLink->queue.size();
}

int CHostConnect::GetPendingCount() const {
  if (!m_pLink) return 0;
  std::lock_guard<std::mutex> g(m_pLink->lock);
  return m_pLink->outstanding;
}

void CHostConnect::ReArm() {
  if (!m_pLink) return;
  std::lock_guard<std::mutex> g(m_pLink->lock);
  m_pLink->answerArrived = true;
  m_pLink->outstanding = 0;
  m_pLink->work.notify_one();
}

void CHostConnect::OnTimerWake() {
  if (!m_pLink || !m_pRequester) return;
  std::lock_guard<std::mutex> g(m_pLink->lock);
  if (!m_pLink->queue.empty()) m_pLink->work.notify_one();
}

BOOL CHostConnect::OnIdleTick() {
  if (!IsConnected()) return FALSE;
  // The quote connection looks at the count before it adds the tick, the extended one after.
  int before = m_pLink->idle.fetch_add(1);
  if (m_bExtended ? before + 1 <= kExtIdleLimit : before <= kQuoteIdleLimit) return FALSE;
  g_DebugLog.WriteLog("host %d: no answer for %d ticks, closing", ConnectionNumber(),
                      m_pLink->idle.load());
  Close();
  return TRUE;
}

void CHostConnect::ResetIdle() {
  if (m_pLink) m_pLink->idle = 0;
}

int CHostConnect::GetIdleCount() const { return m_pLink ? m_pLink->idle.load() : 0; }

const BYTE* CHostConnect::AnswerHeader() const { return m_pLink ? m_pLink->answerRaw : nullptr; }

const wire::AnswerHead* CHostConnect::CurAnswerHead() const {
  return m_pLink ? &m_pLink->answer : nullptr;
}

const BYTE* CHostConnect::AnswerBody() const {
  return m_pLink ? m_pLink->answerBody.data() : nullptr;
}

int CHostConnect::AnswerBodyLen() const {
  return m_pLink ? (int)m_pLink->answerBody.size() : 0;
}

BOOL ConnectHostKind(int nConnect, int nCode) {
  CHostConnect* c = GetHostConnect(nConnect);
  if (!c) return FALSE;
  if (nCode == kConnectOk) {
    const wire::HelloBody* hello = c->GetHello();
    if (hello && hello->hostKind == (c->IsExtended() ? 1 : 0)) return TRUE;
    g_DebugLog.WriteLog("host %d: the host is of another kind", nConnect);
  } else if (nCode >= kConnectProxyStep) {
    return FALSE;   // the proxy handshake goes on; its final code follows
  }
  // Waits for the green channel's own handshake, a host service no host here serves.
  c->SetStatusText(g_LoginCfg.bGreenChannel ? "不能连接到绿色通道!" : "不能连接到主站!");
  return FALSE;
}

void ResetLatestRequestSlots() {
  for (CHostConnect* c : g_pHostConnect) {
    if (c) c->ResetLatestSlot();
  }
}
