// The broker simulator's listener: one thread per session (joined when it ends), a login first,
// then jobs answered in order; sessions bounded in all and from one address; a background pass
// that fills pending orders against the quotes and reads the option lists again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "extlibs/jelk/jobtls.h"
#include "extlibs/jelk/sim/brokerservice.h"

// What the simulator allows its connections (brokersim's options, docs/trading-host.md).
struct BrokerLimits {
  size_t maxSessions = 256;     // sessions at once ...
  size_t maxPerAddress = 32;    // ... and from one address; a connection beyond is refused
  int loginMs = 10000;          // from the accept to the login (and the TLS handshake)
  int idleMs = 120000;          // a logged-in client silent this long is closed
  int sendMs = 10000;           // a client that takes no answer byte this long is closed
  int fillMs = 2000;            // the pass over the pending orders
  int refreshSeconds = 30;      // the option lists asked for again
};

class CBrokerServer {
 public:
  explicit CBrokerServer(CBrokerService* service, const BrokerLimits& limits = BrokerLimits())
      : m_service(service), m_limits(limits) {}
  ~CBrokerServer() { Stop(); }
  // Every connection in TLS with these credentials (before Start).
  void SetTls(const CTlsServer* tls) { m_tls = tls; }
  // Listens on the address and port (0: any free port). An address off the loopback needs TLS.
  bool Start(const char* bindAddr, int port, std::string* error);
  int Port() const { return m_port; }
  void Stop();
  struct Counters {
    uint64_t accepted = 0;   // sessions served
    uint64_t refused = 0;    // connections refused at the limits
    size_t open = 0;         // sessions open now
  };
  Counters Stats() const;

 private:
  struct Session {
    std::mutex lock;
    int fd = -1;             // under lock; -1 once the session closes it
    std::string address;
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void AcceptLoop();
  void Background();
  // Sends the refusal and keeps the socket (half closed) until the client has read it and gone.
  void Refuse(int fd);
  void DrainRefused(const std::vector<struct pollfd>& ready);
  void Reap(bool all);
  void Serve(Session* s);
  // Sleeps ms unless the server stops; false when it does.
  bool Pause(int ms);

  CBrokerService* m_service;
  BrokerLimits m_limits;
  const CTlsServer* m_tls = nullptr;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_accept;
  std::thread m_background;
  std::mutex m_pauseLock;
  std::condition_variable m_pauseWake;
  mutable std::mutex m_lock;
  std::list<std::unique_ptr<Session>> m_sessions;   // under m_lock
  std::map<std::string, size_t> m_perAddress;        // under m_lock
  std::vector<std::pair<int, long long>> m_refused;  // accept thread: socket, deadline (ms)
  std::atomic<uint64_t> m_accepted{0}, m_refusedCount{0};
};
