// The test relay: one client at a time, a thread per direction; answers are cut into frames so
// that they can be delayed or held back one by one.
#include "tests/comm/relay.h"

#include <chrono>

#include "comm/wire/wireformat.h"
#include "platform/net/tcp.h"

// Listens on a free loopback port and relays one client at a time to the target host. Run accepts
// a client and connects to the host; requests then pass through on a second thread while answers
// are split into frames on Run's own thread. Delay and stop settings act on whole answer frames.
TestRelay::TestRelay(int targetPort) : m_target(targetPort) {
  int err = 0;
  m_listener = QelListenTcp("127.0.0.1", 0, 8, &err);
  m_port = QelSocketPort(m_listener);
  m_thread = std::thread([this] { Run(); });
}

TestRelay::~TestRelay() {
  m_stop = true;
  QelShutdownSocket(m_listener);
  m_thread.join();
  closesocket(m_listener);
}

void TestRelay::Pipe(int from, int to, bool answers) {
  std::vector<BYTE> in;
  BYTE buf[65536];
  for (;;) {
    // The 100 ms limit lets the loop notice m_stop on a silent connection.
    int n = QelRecvSome(from, buf, sizeof buf, 100);
    if (m_stop) break;
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAETIMEDOUT) continue;
    if (n <= 0) break;
    if (!answers) {
      if (QelSendAll(to, buf, (size_t)n, 2000) != 0) break;
      continue;
    }
    in.insert(in.end(), buf, buf + n);
    for (;;) {
      wire::AnswerHead h;
      wire::Fault f;
      // Bytes of an unfinished frame stay in `in` until the rest arrives.
      size_t size = wire::SplitAnswer(in.data(), in.size(), &h, &f);
      if (size == 0) break;
      if (m_delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs.load()));
      int stopAfter = m_stopAfter.load();
      if (stopAfter < 0 || m_passed < stopAfter) {
        ++m_passed;   // counted before the client can see it
        if (QelSendAll(to, in.data(), size, 2000) != 0) return;
      }
      // Frames past the stop count are removed as well, so the host is still read while the client
      // hears nothing.
      in.erase(in.begin(), in.begin() + (ptrdiff_t)size);
    }
  }
  // Passes the end on to the other side, which also ends the pipe of the other direction.
  QelShutdownSocket(to);
}

void TestRelay::DropClient() {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_client >= 0) QelShutdownSocket((SOCKET)m_client);
  if (m_host >= 0) QelShutdownSocket((SOCKET)m_host);
}

void TestRelay::Run() {
  while (!m_stop) {
    int err = 0;
    SOCKET client = QelAcceptTcp(m_listener, 100, &err, nullptr, 0);
    if (client == INVALID_SOCKET) continue;
    SOCKET host = QelConnectTcp("127.0.0.1", m_target, 2000, nullptr, &err);
    if (host == INVALID_SOCKET) {
      closesocket(client);
      continue;
    }
    m_passed = 0;
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_client = (long long)client;
      m_host = (long long)host;
    }
    ++m_clients;
    std::thread up([&] { Pipe(client, host, false); });
    Pipe(host, client, true);
    QelShutdownSocket(client);
    QelShutdownSocket(host);
    up.join();
    {
      // The pair is forgotten under the lock before the sockets are closed, so DropClient cannot
      // reach a handle that is already closed.
      std::lock_guard<std::mutex> g(m_lock);
      m_client = -1;
      m_host = -1;
    }
    closesocket(client);
    closesocket(host);
  }
}
