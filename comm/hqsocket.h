// CHqSocket: the socket of a host connection: a TCP connect with time-out and cancel, whole
// sends and receives, and a shutdown any thread may call to wake the threads blocked on it.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/net/winsock.h"

class CHqSocket {
 public:
  CHqSocket() = default;
  ~CHqSocket() { Close(); }
  CHqSocket(const CHqSocket&) = delete;
  CHqSocket& operator=(const CHqSocket&) = delete;

  // 0 when connected, else the WinSock error (WSAETIMEDOUT after timeoutMs, WSAEINTR when
  // *cancel was set meanwhile).
  int Connect(const char* szHost, int nPort, DWORD dwTimeoutMs, const std::atomic<bool>* cancel);
  // 0 or the WinSock error; WSAEDISCON when the host closed the connection.
  int SendAll(const void* p, size_t n, DWORD dwTimeoutMs) const;
  int RecvAll(void* p, size_t n, DWORD dwTimeoutMs) const;
  // As RecvAll, but all n bytes must have come within dwTotalMs (RecvAll's time-out holds for
  // each wait, so a peer that sends a byte now and then keeps it going).
  int RecvWithin(void* p, size_t n, DWORD dwTotalMs) const;
  // Any thread: ends both directions; blocked sends and receives return at once. Safe against
  // a Close on another thread (the handle is never shut down after it was closed).
  void Shutdown() const;
  // Only once no thread uses the socket any more (a Shutdown from another thread may race it).
  void Close();
  BOOL IsOpen() const { return m_s.load() != INVALID_SOCKET; }

 private:
  std::atomic<SOCKET> m_s{INVALID_SOCKET};
  mutable std::mutex m_closeLock;   // Shutdown against Close and the handle's assignment
};
