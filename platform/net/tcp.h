// TCP helpers of the socket layer: name lookup, connect with a time-out and a cancel flag, listen
// and accept, waits, whole sends and receives with time-outs, and the shutdown that wakes waiters.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstddef>

#include "platform/net/winsock.h"

// The IPv4 address of a dotted address or a host name; 0 or a WinSock error.
int QelResolveHost(const char* host, in_addr* out);

// A connected, blocking-mode TCP socket to host:port, or INVALID_SOCKET with *err set. The
// connect itself is non-blocking: it gives up after timeoutMs (WSAETIMEDOUT), and when cancel is
// given it looks at it every 50 ms (WSAEINTR when set).
SOCKET QelConnectTcp(const char* host, int port, DWORD timeoutMs, const std::atomic<bool>* cancel,
                     int* err);

// A listening socket on bindAddr (NULL or "" for every interface) and port (0: any free port).
SOCKET QelListenTcp(const char* bindAddr, int port, int backlog, int* err);
// The local port of a bound socket, 0 on error.
int QelSocketPort(SOCKET s);
// Waits up to timeoutMs for a client: its socket, or INVALID_SOCKET (*err WSAETIMEDOUT on a
// time-out). peer receives "a.b.c.d:port" when given.
SOCKET QelAcceptTcp(SOCKET listener, DWORD timeoutMs, int* err, char* peer, size_t peerSize);

// 1 when the socket is readable (forWrite 0) or writable, 0 after timeoutMs, -1 on error.
// INFINITE waits until then; a shut-down socket is readable.
int QelWaitSocket(SOCKET s, int forWrite, DWORD timeoutMs);
// Sends all len bytes; each wait for room is at most timeoutMs. 0 or a WinSock error.
int QelSendAll(SOCKET s, const void* data, size_t len, DWORD timeoutMs);
// Receives exactly len bytes; each wait for data is at most timeoutMs (INFINITE: no limit).
// 0, WSAEDISCON when the peer closed, WSAETIMEDOUT, or another WinSock error.
int QelRecvAll(SOCKET s, void* data, size_t len, DWORD timeoutMs);
// Receives what has arrived, at most cap bytes, waiting up to timeoutMs for the first: the
// count, 0 when the peer closed, or SOCKET_ERROR (WSAGetLastError; WSAETIMEDOUT on a time-out).
int QelRecvSome(SOCKET s, void* data, size_t cap, DWORD timeoutMs);
// Ends both directions; a thread blocked in a wait or receive on the socket returns at once.
void QelShutdownSocket(SOCKET s);
