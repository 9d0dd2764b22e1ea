// The scripted host: one accept thread that also reads the client's requests.
#include "tests/comm/fakehost.h"

#include <chrono>
#include <cstdio>

#include "platform/net/tcp.h"

// A background thread accepts one client at a time on a loopback listener, sends it the greeting
// and cuts what it sends into requests. The test's own thread waits on m_cv for a client or a
// number of requests, then writes its answers straight to the client's socket. Both threads use
// m_client and m_requests, so m_lock guards them while Run is alive.
FakeHost::FakeHost() : FakeHost(Greeting()) {}

FakeHost::FakeHost(std::vector<BYTE> greeting) : m_greeting(std::move(greeting)) {
  int err = 0;
  m_listener = QelListenTcp("127.0.0.1", 0, 8, &err);
  m_port = QelSocketPort(m_listener);
  // Started last, because Run uses m_listener at once.
  m_thread = std::thread([this] { Run(); });
}

FakeHost::~FakeHost() {
  // Set before the shutdowns, so that Run, once woken, sees it and returns. The sockets are closed
  // only after the join, as Run may still be using them.
  m_stop = true;
  QelShutdownSocket(m_listener);
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_client >= 0) QelShutdownSocket(m_client);
  }
  m_thread.join();
  closesocket(m_listener);
  if (m_client >= 0) closesocket(m_client);
}

std::vector<BYTE> FakeHost::Greeting(WORD hostKind) {
  wire::HelloBody hello;
  hello.hostKind = hostKind;
  hello.iterations = wire::kMinLoginIterations;
  std::snprintf(hello.realm, sizeof hello.realm, "test");
  // A fixed pattern (1, 8, 15, ...), so the greeting's nonce is the same on every run.
  for (size_t i = 0; i < wire::kNonceSize; ++i) hello.nonce[i] = (BYTE)(i * 7 + 1);
  std::vector<BYTE> body, frame;
  wire::EncodeHello(hello, &body);
  wire::AnswerHead h;
  h.flags = wire::kFlagHello;
  wire::BuildAnswer(&frame, h, body.data(), body.size());
  return frame;
}

void FakeHost::Run() {
  while (!m_stop) {
    int err = 0;
    SOCKET s = QelAcceptTcp(m_listener, 100, &err, nullptr, 0);
    if (s == INVALID_SOCKET) continue;
    {
      std::lock_guard<std::mutex> g(m_lock);
      // A dropped client's socket stays in m_client until the next one arrives here, so m_client
      // >= 0 does not prove that the peer is still connected.
      if (m_client >= 0) closesocket(m_client);
      m_client = s;
    }
    m_cv.notify_all();
    if (!m_greeting.empty()) QelSendAll(s, m_greeting.data(), m_greeting.size(), 1000);
    std::vector<BYTE> in;
    BYTE buf[4096];
    for (;;) {
      int n = QelRecvSome(s, buf, sizeof buf, 100);
      if (m_stop) return;
      // A timeout only means a quiet client; the short wait lets m_stop be checked.
      if (n == SOCKET_ERROR && WSAGetLastError() == WSAETIMEDOUT) continue;
      if (n <= 0) break;
      in.insert(in.end(), buf, buf + n);
      for (;;) {
        wire::RequestHead h;
        wire::Fault f;
        size_t size = wire::SplitRequest(in.data(), in.size(), &h, &f);
        // A read may end inside a request: the remainder stays in `in` until more bytes come.
        if (size == 0) break;
        FakeRequest r;
        r.head = h;
        r.body.assign(in.begin() + wire::kRequestHeadSize, in.begin() + (ptrdiff_t)size);
        in.erase(in.begin(), in.begin() + (ptrdiff_t)size);
        std::lock_guard<std::mutex> g(m_lock);
        m_requests.push_back(std::move(r));
        m_cv.notify_all();
      }
    }
  }
}

bool FakeHost::WaitClient(int ms) {
  std::unique_lock<std::mutex> lk(m_lock);
  return m_cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return m_client >= 0; });
}

bool FakeHost::WaitRequests(size_t n, int ms) {
  std::unique_lock<std::mutex> lk(m_lock);
  return m_cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return m_requests.size() >= n; });
}

size_t FakeHost::RequestCount() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_requests.size();
}

FakeRequest FakeHost::Request(size_t i) {
  std::lock_guard<std::mutex> g(m_lock);
  // Returned as a copy, since Run may grow the vector meanwhile; an index out of range gives an
  // empty request, whose Function() is 0.
  return i < m_requests.size() ? m_requests[i] : FakeRequest{};
}

std::vector<BYTE> FakeHost::AnswerFrame(const FakeRequest& r, const std::vector<BYTE>& body,
                                        BYTE flags, size_t compressAbove) {
  wire::AnswerHead h;
  h.requesterId = r.head.requesterId;
  h.answerKind = r.head.answerKind;
  h.mode = r.head.mode;
  h.function = r.Function();
  h.flags = flags;
  std::vector<BYTE> frame;
  wire::BuildAnswer(&frame, h, body.data(), body.size(), compressAbove);
  return frame;
}

void FakeHost::Answer(size_t i, const std::vector<BYTE>& body, BYTE flags, size_t compressAbove) {
  SendRaw(AnswerFrame(Request(i), body, flags, compressAbove));
}

void FakeHost::SendRaw(const std::vector<BYTE>& bytes) {
  int s;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Copied out so that a slow send does not hold the lock Run needs.
    s = m_client;
  }
  if (s >= 0) QelSendAll(s, bytes.data(), bytes.size(), 1000);
}

void FakeHost::CloseClient() {
  std::lock_guard<std::mutex> g(m_lock);
  // Shutdown only, as Run may be reading this socket; its read then ends and it goes back to
  // accepting.
  if (m_client >= 0) QelShutdownSocket(m_client);
}
