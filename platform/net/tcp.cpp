// TCP on POSIX sockets: lookup, non-blocking connect with time-out and cancel, listen/accept,
// poll-based waits and whole sends/receives. No SIGPIPE: sends use MSG_NOSIGNAL.
#include "platform/net/tcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

int SetError(int wsa) {
  WSASetLastError(wsa);
  return wsa;
}

int PollOne(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) return 0;
    return (p.revents & (events | POLLHUP | POLLERR)) ? 1 : 0;
  }
}

int PollTimeout(DWORD ms) { return ms == INFINITE ? -1 : (ms > 0x7FFFFFFF ? 0x7FFFFFFF : (int)ms); }

bool SetBlocking(int fd, bool blocking) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

int QelResolveHost(const char* host, in_addr* out) {
  if (!host || !*host || !out) return SetError(WSAEINVAL);
  if (::inet_pton(AF_INET, host, out) == 1) return 0;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  int r = ::getaddrinfo(host, nullptr, &hints, &res);
  if (r != 0 || !res) {
    if (res) ::freeaddrinfo(res);
    return SetError(r == EAI_AGAIN ? WSATRY_AGAIN : (r == EAI_NODATA ? WSANO_DATA : WSAHOST_NOT_FOUND));
  }
  *out = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
  ::freeaddrinfo(res);
  return 0;
}

SOCKET QelConnectTcp(const char* host, int port, DWORD timeoutMs, const std::atomic<bool>* cancel,
                     int* err) {
  int dummy = 0;
  if (!err) err = &dummy;
  *err = 0;
  if (port <= 0 || port > 65535) {
    *err = SetError(WSAEINVAL);
    return INVALID_SOCKET;
  }
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons((uint16_t)port);
  if (int r = QelResolveHost(host, &sa.sin_addr)) {
    *err = r;
    return INVALID_SOCKET;
  }
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *err = SetError(QelWsaFromErrno(errno));
    return INVALID_SOCKET;
  }
  SetBlocking(fd, false);
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  if (r != 0 && errno != EINPROGRESS) {
    *err = SetError(QelWsaFromErrno(errno));
    ::close(fd);
    return INVALID_SOCKET;
  }
  if (r != 0) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs == INFINITE ? 0 : timeoutMs);
    for (;;) {
      if (cancel && cancel->load()) {
        *err = SetError(WSAEINTR);
        ::close(fd);
        return INVALID_SOCKET;
      }
      int slice = 50;
      if (timeoutMs != INFINITE) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
          *err = SetError(WSAETIMEDOUT);
          ::close(fd);
          return INVALID_SOCKET;
        }
        if (left < slice) slice = (int)left;
      }
      int w = PollOne(fd, POLLOUT, slice);
      if (w < 0) {
        *err = SetError(QelWsaFromErrno(errno));
        ::close(fd);
        return INVALID_SOCKET;
      }
      if (w > 0) break;
    }
    int soErr = 0;
    socklen_t len = sizeof soErr;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len) != 0) soErr = errno;
    if (soErr != 0) {
      *err = SetError(QelWsaFromErrno(soErr));
      ::close(fd);
      return INVALID_SOCKET;
    }
  }
  SetBlocking(fd, true);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

SOCKET QelListenTcp(const char* bindAddr, int port, int backlog, int* err) {
  int dummy = 0;
  if (!err) err = &dummy;
  *err = 0;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons((uint16_t)port);
  if (bindAddr && *bindAddr) {
    if (int r = QelResolveHost(bindAddr, &sa.sin_addr)) {
      *err = r;
      return INVALID_SOCKET;
    }
  } else {
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
  }
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *err = SetError(QelWsaFromErrno(errno));
    return INVALID_SOCKET;
  }
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      ::listen(fd, backlog > 0 ? backlog : 16) != 0) {
    *err = SetError(QelWsaFromErrno(errno));
    ::close(fd);
    return INVALID_SOCKET;
  }
  return fd;
}

int QelSocketPort(SOCKET s) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
  return ntohs(sa.sin_port);
}

SOCKET QelAcceptTcp(SOCKET listener, DWORD timeoutMs, int* err, char* peer, size_t peerSize) {
  int dummy = 0;
  if (!err) err = &dummy;
  *err = 0;
  int w = PollOne(listener, POLLIN, PollTimeout(timeoutMs));
  if (w == 0) {
    *err = SetError(WSAETIMEDOUT);
    return INVALID_SOCKET;
  }
  if (w < 0) {
    *err = SetError(QelWsaFromErrno(errno));
    return INVALID_SOCKET;
  }
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
  if (fd < 0) {
    *err = SetError(QelWsaFromErrno(errno));
    return INVALID_SOCKET;
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (peer && peerSize) {
    char addr[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &sa.sin_addr, addr, sizeof addr);
    std::snprintf(peer, peerSize, "%s:%d", addr, ntohs(sa.sin_port));
  }
  return fd;
}

int QelWaitSocket(SOCKET s, int forWrite, DWORD timeoutMs) {
  int r = PollOne(s, forWrite ? POLLOUT : POLLIN, PollTimeout(timeoutMs));
  if (r < 0) SetError(QelWsaFromErrno(errno));
  return r;
}

int QelSendAll(SOCKET s, const void* data, size_t len, DWORD timeoutMs) {
  const char* p = static_cast<const char*>(data);
  while (len > 0) {
    ssize_t n = ::send(s, p, len, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      len -= (size_t)n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      int w = PollOne(s, POLLOUT, PollTimeout(timeoutMs));
      if (w == 0) return SetError(WSAETIMEDOUT);
      if (w < 0) return SetError(QelWsaFromErrno(errno));
      continue;
    }
    return SetError(n == 0 ? WSAECONNRESET : QelWsaFromErrno(errno));
  }
  return 0;
}

int QelRecvAll(SOCKET s, void* data, size_t len, DWORD timeoutMs) {
  char* p = static_cast<char*>(data);
  while (len > 0) {
    int w = PollOne(s, POLLIN, PollTimeout(timeoutMs));
    if (w == 0) return SetError(WSAETIMEDOUT);
    if (w < 0) return SetError(QelWsaFromErrno(errno));
    ssize_t n = ::recv(s, p, len, MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      len -= (size_t)n;
      continue;
    }
    if (n == 0) return SetError(WSAEDISCON);
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    return SetError(QelWsaFromErrno(errno));
  }
  return 0;
}

int QelRecvSome(SOCKET s, void* data, size_t cap, DWORD timeoutMs) {
  for (;;) {
    int w = PollOne(s, POLLIN, PollTimeout(timeoutMs));
    if (w == 0) {
      SetError(WSAETIMEDOUT);
      return SOCKET_ERROR;
    }
    if (w < 0) {
      SetError(QelWsaFromErrno(errno));
      return SOCKET_ERROR;
    }
    ssize_t n = ::recv(s, data, cap, MSG_DONTWAIT);
    if (n >= 0) return (int)n;
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    SetError(QelWsaFromErrno(errno));
    return SOCKET_ERROR;
  }
}

void QelShutdownSocket(SOCKET s) {
  if (s != INVALID_SOCKET) ::shutdown(s, SHUT_RDWR);
}
