// CHqSocket on the socket layer's TCP helpers.
#include "comm/hqsocket.h"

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
