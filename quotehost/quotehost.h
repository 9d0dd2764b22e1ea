// CQuoteHost: the quote host's listener and its clients, one thread each, every client served
// by a CHostSession; the limits that keep clients that never log in, never read, or come in
// great numbers from one address or account, from starving the others.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quotehost/hostsession.h"
#include "quotehost/loglimit.h"

constexpr size_t kDefaultMaxClients = 2048;
constexpr DWORD kClientSilenceMs = 120000;   // a logged-in client silent this long is closed

// What the host allows a connection (quotehost's options, docs/quotehost.md).
struct HostLimits {
  size_t maxClients = kDefaultMaxClients;   // logged-in clients at once ...
  size_t maxPerAddress = 64;                // ... from one address (0: no cap)
  size_t maxPerAccount = 16;                // ... of one account of the user store (0: no cap)
  size_t maxPending = 64;                   // connections not logged in after their grace, all
  size_t maxPendingPerAddress = 16;         // together and from one address
  DWORD loginGraceMs = 3000;                // from the accept: a client logging in is left alone
  DWORD loginMs = 10000;                    // from the accept to an accepted login
  DWORD silenceMs = kClientSilenceMs;
  size_t answerQueue = 1u << 20;            // answer bytes a connection holds unsent, its own
                                            // buffer and the socket's together
  DWORD stallMs = 10000;                    // a client that takes no answer byte this long is dropped
  DWORD cpuMsPerSecond = 500;               // CPU one connection may take in a second (0: no bound)
};

// The send buffer asked of the system for each connection: what the socket may hold of the
// unsent answers (the system's autotuning would let it take several MB).
constexpr int kSendBufferBytes = 128 * 1024;

// What the host has done, for its log, tests and benchmarks.
struct HostCounters {
  uint64_t accepted = 0;        // connections greeted
  uint64_t refusedBusy = 0;     // refused (error 6) because the logged-in clients are at the limit
  uint64_t refusedAddress = 0;  // logins refused (error 6): their address is at its cap
  uint64_t refusedAccount = 0;  // logins refused (error 6): their account is at its cap
  uint64_t evicted = 0;         // connections not logged in, closed beyond their budgets
  uint64_t loginTimeouts = 0;   // closed for not logging in within the deadline
  uint64_t stalled = 0;         // dropped for not taking their answers
  uint64_t throttled = 0;       // times a connection waited for its CPU budget
  uint64_t requests = 0;        // requests answered
  uint64_t cpuNs = 0;           // CPU time of the client threads
  uint64_t queuedBytes = 0;     // answer bytes built and not yet sent, now
  uint64_t peakQueued = 0;      // the most answer bytes one connection held unsent (its buffer
                                // and its socket's send queue)
  size_t loggedIn = 0;          // clients logged in now
  size_t pending = 0;           // connections not logged in now
};

// One open connection's use of its CPU budget, as its thread last measured it.
struct ConnectionUse {
  std::string peer;             // "a.b.c.d:port"
  uint64_t requests = 0;        // requests answered
  int64_t cpuNs = 0;            // CPU of its thread since the budget's first measure ...
  int64_t wallNs = 0;           // ... and the wall time since then
  uint64_t throttled = 0;       // times it waited for its budget
};

// The CPU budget of one connection: the time it may use within each second. Fed with the
// connection's thread CPU time and the wall clock (both in ns); tells how long to wait.
// The bucket starts full and never holds more than one second's budget, so a connection that
// was never made to wait has used at most the budget times (1 s + the wall time), and one that
// waited has used more than one second's budget.
class CCpuBudget {
 public:
  explicit CCpuBudget(DWORD msPerSecond) : m_budgetNs((int64_t)msPerSecond * 1000000) {}
  // The wall time (ns) to wait before serving on, 0 for none.
  int64_t WaitNs(int64_t cpuNs, int64_t wallNs);
  // CPU and wall time from the first measure to the last (0 before the second).
  int64_t UsedNs() const { return m_lastCpu - m_firstCpu; }
  int64_t ElapsedNs() const { return m_lastWall < 0 ? 0 : m_lastWall - m_firstWall; }

 private:
  int64_t m_budgetNs;
  int64_t m_firstWall = 0;
  int64_t m_firstCpu = 0;
  int64_t m_lastWall = -1;
  int64_t m_lastCpu = 0;
  double m_tokens = 0;          // CPU ns the connection may still use
};

class CQuoteHost {
 public:
  explicit CQuoteHost(QuoteHostConfig config);
  ~CQuoteHost();
  CQuoteHost(const CQuoteHost&) = delete;
  CQuoteHost& operator=(const CQuoteHost&) = delete;

  // Before Start.
  void SetLimits(const HostLimits& limits) { m_limits = limits; }
  const HostLimits& Limits() const { return m_limits; }
  void SetMaxClients(size_t n) { m_limits.maxClients = n; }
  void SetClientSilence(DWORD ms) { m_limits.silenceMs = ms; }
  // Listens on bindAddr (NULL or "": every interface) and port (0: any free port), with a
  // backlog that holds every client the limits allow.
  bool Start(const char* bindAddr, int port, std::string* error);
  int Port() const { return m_port; }
  // Serves a connected socket as the accept loop serves what it accepts (the budgets, the
  // greeting, the session): the loop's, or one made elsewhere (a socket pair). `peer` is
  // "address:port". False when it is refused (the host is full or stopping); it is closed then.
  bool ServeSocket(int s, const std::string& peer);
  // Closes the listener and every client and waits for their threads.
  void Stop();
  // Connections open now (logged in or not).
  size_t ClientCount() const;
  HostCounters Counters() const;
  // Every open connection's CPU use, in accept order.
  std::vector<ConnectionUse> Connections() const;

 private:
  struct Client {
    int fd = -1;
    std::string address;         // the peer's address without its port
    std::string account;         // the user store's account it logged in as; "" anonymous
    uint64_t serial = 0;         // accept order
    int64_t acceptedNs = 0;      // steady clock
    size_t runLimit = 0;         // the answer bytes of one run (the bound less the socket's room)
    bool loggedIn = false;       // under m_lock
    bool evicted = false;        // under m_lock
    bool ended = false;          // under m_lock: its thread is ending
    std::thread thread;
    std::atomic<bool> done{false};
    mutable std::mutex useLock;
    ConnectionUse use;           // under useLock
  };
  void AcceptLoop();
  static bool Pending(const Client& c) { return !c.ended && !c.loggedIn && !c.evicted; }
  // Makes room for a new connection from `address` among those not logged in; false when the
  // logged-in clients are at their limit. Under m_lock.
  bool Admit(const std::string& address);
  // Closes what is beyond the budgets of connections past their grace without a login. Under
  // m_lock.
  void EnforcePending(int64_t nowNs);
  void Evict(Client* c);
  // Counts the connection as logged in as `account`; 0, or the counter of its refusal (the
  // logged-in clients, its address or its account at their caps, or it was closed beyond the
  // budgets).
  std::atomic<uint64_t>* Promote(Client* c, const std::string& account);
  void Serve(Client* c, std::string peer);
  bool SendOut(Client* c, std::vector<BYTE>* out, std::string* reason);
  void Reap(bool all);
  void Log(const std::string& line) const;
  void LogError(const std::string& line) const;
  void NoteQueued(size_t bytes);

  QuoteHostConfig m_config;
  HostLimits m_limits;
  std::unique_ptr<CLogLimiter> m_logs;   // with a log: its lines, at most one a kind a second
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptThread;
  mutable std::mutex m_lock;
  std::list<std::unique_ptr<Client>> m_clients;
  uint64_t m_serial = 0;
  size_t m_loggedIn = 0;                 // under m_lock
  // Counters (the rest of HostCounters is counted under m_lock).
  std::atomic<uint64_t> m_accepted{0}, m_refusedBusy{0}, m_refusedAddress{0}, m_refusedAccount{0},
      m_evicted{0}, m_loginTimeouts{0}, m_stalled{0}, m_throttled{0}, m_requests{0}, m_cpuNs{0},
      m_queuedBytes{0}, m_peakQueued{0};
};
