// A small proxy for the tests: SOCKS4, SOCKS5 (no auth or user/password) and HTTP CONNECT, on
// the loopback; it relays to the host the client names, or misbehaves as the test asks.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/comm_probe/connthreads.h"

enum class ProxyMode {
  kSocks4,
  kSocks5,
  kHttp,
};

enum class ProxyFault {
  kNone,           // relays
  kRefuseAuth,     // refuses the user and password
  kNoMethod,       // SOCKS5: accepts none of the offered methods
  kBadVersion,     // answers with a wrong version byte / status line
  kRefuseTarget,   // refuses the tunnel
  kSilent,         // reads the request and says nothing
  kTrickle,        // relays, but sends each handshake reply a byte every 100 ms
};

class TestProxy {
 public:
  // user empty: no authentication asked for (SOCKS5 method 0; HTTP without a header).
  TestProxy(ProxyMode mode, std::string user = "", std::string password = "",
            ProxyFault fault = ProxyFault::kNone);
  ~TestProxy();
  int Port() const { return m_server.Port(); }
  // SOCKS5: the address type of the bound address in the reply (1 IPv4, 3 name, 4 IPv6).
  void SetBoundAddressType(int atyp) { m_boundType = atyp; }
  // Tunnels opened so far, and the target of the last one ("host:port").
  int Tunnels() const { return m_tunnels.load(); }
  std::string LastTarget();
  // The last HTTP request head or the last SOCKS4 user id, as received.
  std::string LastRequest();

 private:
  void Serve(int fd);
  bool Handshake(int fd, std::string* host, int* port);
  bool Reply(int fd, const void* p, size_t n);

  ProxyMode m_mode;
  std::string m_user, m_password;
  ProxyFault m_fault;
  std::atomic<int> m_tunnels{0};
  std::atomic<int> m_boundType{3};
  std::mutex m_lock;
  std::string m_lastTarget, m_lastRequest;
  ConnectionThreads m_server{[this](int fd) { Serve(fd); }};
};
