// The quote host's accept loop and client threads: greeting, reads fed to the session, answers
// written back; the budgets of connections that have not logged in, the caps on logged-in
// sessions per address and account, the login deadline, the bound on unsent answers and on a
// connection's CPU, and the closing of clients that send bad frames, stay silent or stop taking
// their answers.
#include "quotehost/quotehost.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <system_error>
#include <vector>

#include "comm/wire/wirecodes.h"
#include "platform/net/tcp.h"

namespace {

constexpr size_t kReadSize = 16 * 1024;   // bytes taken from a client at a time
constexpr DWORD kStopStepMs = 50;         // how often a waiting client thread looks at Stop
constexpr int64_t kSweepNs = 50000000;    // how often the budgets past the grace are enforced
constexpr size_t kKeptOutRoom = 256 * 1024;   // a connection's answer buffer kept between runs
constexpr size_t kMinRun = 64 * 1024;     // the least answer bytes of a run

int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

int64_t WallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// "a.b.c.d:port" without the port.
std::string AddressOf(const char* peer) {
  std::string a = peer;
  size_t colon = a.rfind(':');
  return colon == std::string::npos ? a : a.substr(0, colon);
}

void BusyFrame(std::vector<BYTE>* frame) {
  std::vector<BYTE> body;
  wire::EncodeError(wire::kErrBusy, HostErrorText(wire::kErrBusy), &body);
  wire::AnswerHead h;
  h.flags = wire::kFlagError;
  wire::BuildAnswer(frame, h, body.data(), body.size(), 0xFFFFFFFF);
}

// The bytes the socket holds unsent (or not yet acknowledged) in its send queue.
size_t SocketQueued(int fd) {
  int n = 0;
  return ioctl(fd, SIOCOUTQ, &n) == 0 && n > 0 ? (size_t)n : 0;
}

// The most the system accepts in a listen backlog (0 when it does not say).
long SystemBacklog() {
  long n = 0;
  if (FILE* f = std::fopen("/proc/sys/net/core/somaxconn", "r")) {
    if (std::fscanf(f, "%ld", &n) != 1) n = 0;
    std::fclose(f);
  }
  return n;
}

void AtomicMax(std::atomic<uint64_t>* v, uint64_t x) {
  uint64_t seen = v->load();
  while (x > seen && !v->compare_exchange_weak(seen, x)) {
  }
}

}  // namespace

int64_t CCpuBudget::WaitNs(int64_t cpuNs, int64_t wallNs) {
  if (m_lastWall < 0) {
    m_firstWall = m_lastWall = wallNs;
    m_firstCpu = m_lastCpu = cpuNs;
    m_tokens = (double)m_budgetNs;
    return 0;
  }
  if (m_budgetNs <= 0) {   // no bound: only measured
    m_lastWall = wallNs;
    m_lastCpu = cpuNs;
    return 0;
  }
  // A token bucket of CPU time: it fills at the budget's rate up to one second's worth, and
  // the CPU used drains it; below empty the connection waits until it is full enough again.
  m_tokens += (double)(wallNs - m_lastWall) * (double)m_budgetNs / 1e9;
  if (m_tokens > (double)m_budgetNs) m_tokens = (double)m_budgetNs;
  m_tokens -= (double)(cpuNs - m_lastCpu);
  m_lastWall = wallNs;
  m_lastCpu = cpuNs;
  if (m_tokens >= 0) return 0;
  return (int64_t)(-m_tokens * 1e9 / (double)m_budgetNs);
}

CQuoteHost::CQuoteHost(QuoteHostConfig config) : m_config(std::move(config)) {
  if (!m_config.status) {
    m_config.status = [this](LONG* load, LONG* capacity) {
      *load = (LONG)ClientCount();
      *capacity = (LONG)m_limits.maxClients;
    };
  }
  // The sessions' lines and the host's own go through the limiter: a kind at most once a second.
  if (m_config.log) {
    m_logs = std::make_unique<CLogLimiter>(m_config.log);
    m_config.log = [this](const std::string& line) {
      m_logs->Line(CLogLimiter::KindOf(line), line);
    };
  }
}

CQuoteHost::~CQuoteHost() { Stop(); }

void CQuoteHost::Log(const std::string& line) const {
  if (m_config.log) m_config.log(line);
}

void CQuoteHost::LogError(const std::string& line) const {
  if (m_logs) m_logs->Error(line);
}

bool CQuoteHost::Start(const char* bindAddr, int port, std::string* error) {
  if (m_listener >= 0) return true;
  m_limits.maxClients = std::max<size_t>(1, m_limits.maxClients);
  m_limits.maxPending = std::max<size_t>(1, m_limits.maxPending);
  m_limits.maxPendingPerAddress =
      std::min(m_limits.maxPending, std::max<size_t>(1, m_limits.maxPendingPerAddress));
  int err = 0;
  size_t backlog = std::min<size_t>(m_limits.maxClients + m_limits.maxPending, 65535);
  SOCKET s = QelListenTcp(bindAddr, port, (int)backlog, &err);
  if (s == INVALID_SOCKET) {
    *error = "cannot listen on port " + std::to_string(port) + " (error " + std::to_string(err) + ")";
    return false;
  }
  m_listener = s;
  m_port = QelSocketPort(s);
  m_stop = false;
  m_acceptThread = std::thread([this] { AcceptLoop(); });
  LogError("listening on port " + std::to_string(m_port));
  // The system cuts the backlog to its own bound: connections beyond it wait for the client's
  // next try of the connect (a second or more).
  const long most = SystemBacklog();
  if (most > 0 && (size_t)most < backlog)
    LogError("the system holds " + std::to_string(most) + " connections waiting to be accepted, " +
             "not " + std::to_string(backlog) + " (net.core.somaxconn)");
  return true;
}

void CQuoteHost::Stop() {
  m_stop = true;
  if (m_listener >= 0) {
    QelShutdownSocket(m_listener);
    if (m_acceptThread.joinable()) m_acceptThread.join();
  }
  {
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& c : m_clients) QelShutdownSocket(c->fd);
  }
  Reap(true);
  if (m_listener >= 0) {
    closesocket(m_listener);
    m_listener = -1;
  }
  if (m_logs) m_logs->Flush(true);
}

size_t CQuoteHost::ClientCount() const {
  std::lock_guard<std::mutex> g(m_lock);
  size_t n = 0;
  for (const auto& c : m_clients) n += c->done ? 0 : 1;
  return n;
}

HostCounters CQuoteHost::Counters() const {
  HostCounters k;
  k.accepted = m_accepted;
  k.refusedBusy = m_refusedBusy;
  k.refusedAddress = m_refusedAddress;
  k.refusedAccount = m_refusedAccount;
  k.evicted = m_evicted;
  k.loginTimeouts = m_loginTimeouts;
  k.stalled = m_stalled;
  k.throttled = m_throttled;
  k.requests = m_requests;
  k.cpuNs = m_cpuNs;
  k.queuedBytes = m_queuedBytes;
  k.peakQueued = m_peakQueued;
  std::lock_guard<std::mutex> g(m_lock);
  k.loggedIn = m_loggedIn;
  for (const auto& c : m_clients)
    if (Pending(*c)) ++k.pending;
  return k;
}

std::vector<ConnectionUse> CQuoteHost::Connections() const {
  std::vector<ConnectionUse> out;
  std::lock_guard<std::mutex> g(m_lock);
  for (const auto& c : m_clients) {
    if (c->done) continue;
    std::lock_guard<std::mutex> u(c->useLock);
    out.push_back(c->use);
  }
  return out;
}

void CQuoteHost::Reap(bool all) {
  std::list<std::unique_ptr<Client>> ended;
  {
    std::lock_guard<std::mutex> g(m_lock);
    for (auto it = m_clients.begin(); it != m_clients.end();) {
      if (all || (*it)->done) {
        ended.push_back(std::move(*it));
        it = m_clients.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& c : ended) {
    if (c->thread.joinable()) c->thread.join();
    closesocket(c->fd);
  }
}

void CQuoteHost::Evict(Client* c) {
  c->evicted = true;
  QelShutdownSocket(c->fd);
  ++m_evicted;
}

bool CQuoteHost::Admit(const std::string& address) {
  if (m_loggedIn >= m_limits.maxClients) return false;
  // Connections not logged in yet may be as many as the free logged-in places and the pending
  // budget together (what the backlog and the open-file limit are made for). Beyond, a new one
  // closes the oldest of the address that holds the most of them: a flood from one address
  // makes its own connections give way, not those of others.
  const size_t room = m_limits.maxPending + (m_limits.maxClients - m_loggedIn);
  std::map<std::string, size_t> byAddress;
  size_t pending = 0;
  for (const auto& c : m_clients) {
    if (!Pending(*c)) continue;
    ++pending;
    ++byAddress[c->address];
  }
  while (pending + 1 > room && pending > 0) {
    auto most = byAddress.begin();
    for (auto it = byAddress.begin(); it != byAddress.end(); ++it)
      if (it->second > most->second || (it->second == most->second && it->first == address))
        most = it;
    for (auto& c : m_clients) {
      if (Pending(*c) && c->address == most->first) {
        Evict(c.get());
        break;
      }
    }
    --most->second;
    --pending;
  }
  return true;
}

void CQuoteHost::EnforcePending(int64_t nowNs) {
  // A connection that has not logged in within its grace counts against the budgets; beyond
  // them the oldest give way (of their address first), so that sockets which never log in
  // cannot keep a client that does from getting in, and a client logging in is left alone
  // for its grace however many come at once.
  const int64_t graceNs = (int64_t)m_limits.loginGraceMs * 1000000;
  std::map<std::string, size_t> byAddress;
  for (const auto& c : m_clients)
    if (Pending(*c) && nowNs - c->acceptedNs >= graceNs) ++byAddress[c->address];
  for (auto& [address, n] : byAddress) {
    for (auto it = m_clients.begin(); n > m_limits.maxPendingPerAddress && it != m_clients.end();
         ++it) {
      Client* c = it->get();
      if (Pending(*c) && c->address == address && nowNs - c->acceptedNs >= graceNs) {
        Evict(c);
        --n;
      }
    }
  }
  size_t total = 0;
  for (const auto& [address, n] : byAddress) total += n;
  for (auto it = m_clients.begin(); total > m_limits.maxPending && it != m_clients.end(); ++it) {
    Client* c = it->get();
    if (Pending(*c) && nowNs - c->acceptedNs >= graceNs) {
      Evict(c);
      --total;
    }
  }
}

std::atomic<uint64_t>* CQuoteHost::Promote(Client* c, const std::string& account) {
  std::lock_guard<std::mutex> g(m_lock);
  if (c->evicted || m_loggedIn >= m_limits.maxClients) return &m_refusedBusy;
  size_t fromAddress = 0, ofAccount = 0;
  for (const auto& o : m_clients) {
    if (o->ended || !o->loggedIn) continue;
    if (o->address == c->address) ++fromAddress;
    if (!account.empty() && o->account == account) ++ofAccount;
  }
  if (m_limits.maxPerAddress && fromAddress >= m_limits.maxPerAddress) return &m_refusedAddress;
  if (m_limits.maxPerAccount && !account.empty() && ofAccount >= m_limits.maxPerAccount)
    return &m_refusedAccount;
  c->loggedIn = true;
  c->account = account;
  ++m_loggedIn;
  return nullptr;
}

void CQuoteHost::AcceptLoop() {
  int64_t swept = 0;
  while (!m_stop) {
    int err = 0;
    char peer[64] = "";
    SOCKET s = QelAcceptTcp(m_listener, 200, &err, peer, sizeof peer);
    const int64_t now = WallNs();
    if (now - swept >= kSweepNs) {
      swept = now;
      Reap(false);
      {
        std::lock_guard<std::mutex> g(m_lock);
        EnforcePending(now);
      }
      if (m_logs) m_logs->Flush();
    }
    if (s == INVALID_SOCKET) {
      if (err != WSAETIMEDOUT && !m_stop) {
        LogError("accept failed (error " + std::to_string(err) + ")");
        // Out of descriptors, say: the listener stays readable, so wait rather than spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(kStopStepMs));
      }
      continue;
    }
    ServeSocket(s, peer);
  }
}

bool CQuoteHost::ServeSocket(int s, const std::string& peer) {
  if (m_stop) {
    closesocket(s);
    return false;
  }
  // The socket's own share of the unsent answers is bounded (the system doubles what it is
  // asked for, to its own bookkeeping): the rest of the bound is the connection's buffer.
  int sndbuf = (int)std::min<size_t>(kSendBufferBytes, m_limits.answerQueue / 4);
  setsockopt(s, SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf);
  socklen_t len = sizeof sndbuf;
  if (getsockopt(s, SOL_SOCKET, SO_SNDBUF, &sndbuf, &len) != 0 || sndbuf < 0) sndbuf = 0;
  auto c = std::make_unique<Client>();
  c->fd = s;
  c->address = AddressOf(peer.c_str());
  c->use.peer = peer;
  c->acceptedNs = WallNs();
  c->runLimit = m_limits.answerQueue > (size_t)sndbuf + kMinRun
                    ? m_limits.answerQueue - (size_t)sndbuf
                    : std::max<size_t>(1, m_limits.answerQueue / 2);
  Client* raw = c.get();
  bool admitted;
  {
    std::lock_guard<std::mutex> g(m_lock);
    admitted = Admit(raw->address);
    if (admitted) {
      raw->serial = ++m_serial;
      m_clients.push_back(std::move(c));
    }
  }
  if (!admitted) {
    ++m_refusedBusy;   // counted before the client can see it
    std::vector<BYTE> frame;
    BusyFrame(&frame);
    QelSendAll(s, frame.data(), frame.size(), 1000);
    closesocket(s);
    Log(peer + ": refused, too many clients");
    return false;
  }
  try {
    raw->thread = std::thread([this, raw, peer] { Serve(raw, peer); });
  } catch (const std::system_error&) {
    LogError(peer + ": refused, no thread for it");
    QelShutdownSocket(s);
    raw->done = true;
    return false;
  }
  return true;
}

void CQuoteHost::NoteQueued(size_t bytes) { m_queuedBytes += bytes; }

bool CQuoteHost::SendOut(Client* c, std::vector<BYTE>* out, std::string* reason) {
  // What the connection holds: the run, and what the socket holds of the runs before; after
  // the send (or the wait for room given up), of this one.
  AtomicMax(&m_peakQueued, out->size() + SocketQueued(c->fd));
  int r = QelSendAll(c->fd, out->data(), out->size(), m_limits.stallMs);
  AtomicMax(&m_peakQueued, out->size() + SocketQueued(c->fd));
  m_queuedBytes -= out->size();
  out->clear();
  if (out->capacity() > kKeptOutRoom) std::vector<BYTE>().swap(*out);
  if (r == 0) return true;
  if (r == WSAETIMEDOUT) {
    ++m_stalled;
    *reason = "not taking its answers";
  } else {
    *reason = "send failed";
  }
  return false;
}

void CQuoteHost::Serve(Client* c, std::string peer) {
  CHostSession session(m_config, peer);
  const char* refusal = nullptr;
  session.SetLoginGate([this, c, &refusal](const std::string& account) {
    std::atomic<uint64_t>* refused = Promote(c, account);
    if (!refused) return true;
    ++*refused;
    refusal = refused == &m_refusedAddress   ? "refused, too many sessions from its address"
              : refused == &m_refusedAccount ? "refused, too many sessions of its account"
                                             : "refused, too many clients";
    return false;
  });
  std::vector<BYTE> out;
  std::vector<BYTE> in(kReadSize);
  std::string reason;
  const int64_t loginBy = c->acceptedNs + (int64_t)m_limits.loginMs * 1000000;
  CCpuBudget budget(m_limits.cpuMsPerSecond);
  int64_t cpuSeen = ThreadCpuNs();
  size_t answered = 0;
  bool loggedIn = false;
  if (!session.Greeting(&out)) {
    reason = session.CloseReason();
  } else {
    ++m_accepted;
    NoteQueued(out.size());
    SendOut(c, &out, &reason);
  }
  while (reason.empty() && !m_stop) {
    bool keep;
    if (session.HasWaiting()) {
      // Requests read before wait behind the answers just sent: nothing more is read first.
      keep = session.Feed(nullptr, 0, &out, c->runLimit);
    } else {
      DWORD wait = m_limits.silenceMs;
      if (!loggedIn) {
        int64_t left = (loginBy - WallNs()) / 1000000;
        if (left <= 0) {
          ++m_loginTimeouts;
          reason = "no login in time";
          break;
        }
        wait = (DWORD)std::min<int64_t>(left, wait);
      }
      int n = QelRecvSome(c->fd, in.data(), in.size(), wait);
      if (n == 0) {
        reason = "client closed";
        break;
      }
      if (n < 0) {
        if (WSAGetLastError() != WSAETIMEDOUT) {
          reason = "receive failed";
        } else if (loggedIn) {
          reason = "client silent";
        } else {
          ++m_loginTimeouts;
          reason = "no login in time";
        }
        break;
      }
      keep = session.Feed(in.data(), (size_t)n, &out, c->runLimit);
    }
    loggedIn = session.LoggedIn();
    m_requests += session.Answered() - answered;
    answered = session.Answered();
    if (!out.empty()) {
      NoteQueued(out.size());
      if (!SendOut(c, &out, &reason)) break;
    }
    if (!keep) reason = refusal ? refusal : session.CloseReason();
    // The connection's CPU: counted, and bounded per second.
    int64_t cpu = ThreadCpuNs();
    m_cpuNs += (uint64_t)(cpu - cpuSeen);
    cpuSeen = cpu;
    const int64_t waitNs = budget.WaitNs(cpu, WallNs());
    {
      std::lock_guard<std::mutex> u(c->useLock);
      c->use.requests = answered;
      c->use.cpuNs = budget.UsedNs();
      c->use.wallNs = budget.ElapsedNs();
      if (waitNs) ++c->use.throttled;
    }
    if (waitNs) {
      ++m_throttled;
      const int64_t until = WallNs() + waitNs;
      while (!m_stop && WallNs() < until) {
        int64_t left = (until - WallNs()) / 1000000 + 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(left, kStopStepMs)));
      }
    }
  }
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (c->evicted && !c->loggedIn) reason = "gave way: not logged in while others wait";
    if (c->loggedIn) --m_loggedIn;
    c->ended = true;
  }
  m_requests += session.Answered() - answered;
  if (!reason.empty()) Log(peer + ": closed: " + reason);
  QelShutdownSocket(c->fd);
  int64_t cpu = ThreadCpuNs();
  m_cpuNs += (uint64_t)(cpu - cpuSeen);
  c->done = true;
}
