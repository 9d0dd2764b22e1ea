// CDirectHost: a connection of its own to a quote host for the worker threads, without the
// connection threads: connect with the greeting, a login with the keys of the program's login,
// and one request answered at a time (RecvAnswerDirect).
#pragma once

#include <atomic>
#include <vector>

#include "comm/hqsocket.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wireformat.h"
#include "comm/wire/wirelogin.h"

// Each read of an answer waits at most this long.
// CDirectHost::Connect's code for a host that refused or could not be reached.
constexpr int kDirectConnectRefused = -1;
constexpr DWORD kDirectReadTimeout = 7000;

// Reads one answer from the socket: the 16-byte header cut off, the body inflated when the
// header says so. The body length, or 0 (nothing read, a bad frame, or a time-out of a read).
int RecvAnswerDirect(CHqSocket& sock, wire::AnswerHead* head, std::vector<BYTE>* body,
                     DWORD timeoutMs = kDirectReadTimeout);
// The same into a caller's buffer: the body at its start, its length returned. A host's greeting
// that comes first is read and passed over. 0 also for an error answer and when the body does not
// fit into size bytes (the answer is then read and dropped).
int RecvAnswerDirect(CHqSocket& sock, BYTE* buf, int size, DWORD timeoutMs = kDirectReadTimeout);

class CDirectHost {
 public:
  CDirectHost() = default;
  // Its socket leaves the worker sockets' registry (comm/workerstop.h).
  ~CDirectHost();
  CDirectHost(const CDirectHost&) = delete;
  CDirectHost& operator=(const CDirectHost&) = delete;
  // Connects (through the proxy of g_ProxySettings when it is on) and takes the greeting of a
  // quote host: 0, or kDirectConnectRefused, kConnectTimedOut, kConnectNotOurHost,
  // kConnectProxyAuth, kConnectProxyFailed. The socket is a worker socket that the shut-down
  // shuts (ShutdownWorkerSockets); with *cancel set once connected, it is shut at once.
  int Connect(const char* address, int port, DWORD timeoutMs, const std::atomic<bool>* cancel);
  // Logs in with function 30 and keys derived for this user on a host of the same realm; TRUE
  // when accepted (and, when the host signs, signed with the user's key).
  BOOL Login(const char* user, const char* realm, const wire::LoginKeys& keys);
  // Sends one request and waits for its answer; FALSE when it cannot be sent, nothing valid
  // comes back or the host answers with an error.
  BOOL Ask(const std::vector<BYTE>& body, WORD answerKind, std::vector<BYTE>* answer);
  void Close() { m_sock.Close(); }
  const wire::HelloBody& Hello() const { return m_hello; }

 private:
  CHqSocket m_sock;
  wire::HelloBody m_hello;
  WORD m_nextId = 0;
};
