// WinSock start-up, last-error and closesocket on POSIX, and the errno to WinSock numbering.
#include "platform/net/winsock.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

thread_local int t_lastError = 0;

struct ErrnoMap {
  int err;
  int wsa;
};

const ErrnoMap kErrnoMap[] = {
    {EINTR, WSAEINTR},           {EBADF, WSAEBADF},
    {EACCES, WSAEACCES},         {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},         {EMFILE, WSAEMFILE},
    {EWOULDBLOCK, WSAEWOULDBLOCK}, {EINPROGRESS, WSAEINPROGRESS},
    {EALREADY, WSAEALREADY},     {ENOTSOCK, WSAENOTSOCK},
    {EMSGSIZE, WSAEMSGSIZE},     {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL}, {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH}, {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET}, {EPIPE, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},       {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},     {ESHUTDOWN, WSAESHUTDOWN},
    {ETIMEDOUT, WSAETIMEDOUT},   {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

}  // namespace

int QelWsaFromErrno(int err) {
  for (const ErrnoMap& m : kErrnoMap) {
    if (m.err == err) return m.wsa;
  }
  return err;
}

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  if (lpWSAData) {
    std::memset(lpWSAData, 0, sizeof *lpWSAData);
    lpWSAData->wVersion = wVersionRequested;
    lpWSAData->wHighVersion = MAKEWORD(2, 2);
    std::snprintf(lpWSAData->szDescription, sizeof lpWSAData->szDescription, "POSIX sockets");
    std::snprintf(lpWSAData->szSystemStatus, sizeof lpWSAData->szSystemStatus, "Running");
  }
  return 0;
}

int WSACleanup() { return 0; }

int WSAGetLastError() { return t_lastError; }

void WSASetLastError(int iError) { t_lastError = iError; }

int closesocket(SOCKET s) {
  if (s == INVALID_SOCKET) {
    t_lastError = WSAENOTSOCK;
    return SOCKET_ERROR;
  }
  if (::close(s) != 0) {
    t_lastError = QelWsaFromErrno(errno);
    return SOCKET_ERROR;
  }
  return 0;
}
