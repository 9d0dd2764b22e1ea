// CHqSocket on the socket layer's TCP helpers.
#include "comm/hqsocket.h"

#include <chrono>

#include "platform/net/tcp.h"

int CHqSocket::Connect(const char* szHost, int nPort, DWORD dwTimeoutMs,
                       const std::atomic<bool>* cancel) {
  Close();
  int err = 0;
  SOCKET s = QelConnectTcp(szHost, nPort, dwTimeoutMs, cancel, &err);
  if (s == INVALID_SOCKET) return err ? err : WSAENOTCONN;
  std::lock_guard<std::mutex> g(m_closeLock);
  m_s = s;
  return 0;
}

int CHqSocket::SendAll(const void* p, size_t n, DWORD dwTimeoutMs) const {
  SOCKET s = m_s.load();
  return s == INVALID_SOCKET ? WSAENOTSOCK : QelSendAll(s, p, n, dwTimeoutMs);
}

int CHqSocket::RecvAll(void* p, size_t n, DWORD dwTimeoutMs) const {
  SOCKET s = m_s.load();
  return s == INVALID_SOCKET ? WSAENOTSOCK : QelRecvAll(s, p, n, dwTimeoutMs);
}

int CHqSocket::RecvWithin(void* p, size_t n, DWORD dwTotalMs) const {
  SOCKET s = m_s.load();
  if (s == INVALID_SOCKET) return WSAENOTSOCK;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(dwTotalMs);
  BYTE* b = static_cast<BYTE*>(p);
  while (n > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return WSAETIMEDOUT;
    int r = QelRecvSome(s, b, n, (DWORD)left);
    if (r == 0) return WSAEDISCON;
    if (r == SOCKET_ERROR) return WSAGetLastError();
    b += r;
    n -= (size_t)r;
  }
  return 0;
}

void CHqSocket::Shutdown() const {
  std::lock_guard<std::mutex> g(m_closeLock);
  SOCKET s = m_s.load();
  if (s != INVALID_SOCKET) QelShutdownSocket(s);
}

void CHqSocket::Close() {
  std::lock_guard<std::mutex> g(m_closeLock);
  SOCKET s = m_s.exchange(INVALID_SOCKET);
  if (s != INVALID_SOCKET) closesocket(s);
}
