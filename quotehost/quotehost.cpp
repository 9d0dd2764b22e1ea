// The quote host's accept loop and client threads: greeting, reads fed to the session, answers
// written back; the budgets of connections that have not logged in, the login deadline, the
// bound on unsent answers and on a connection's CPU, and the closing of clients that send bad
// frames, stay silent or stop taking their answers.
#include "quotehost/quotehost.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <vector>

#include "comm/wire/wirecodes.h"
#include "platform/net/tcp.h"

namespace {

constexpr size_t kReadSize = 16 * 1024;   // bytes taken from a client at a time
constexpr DWORD kStopStepMs = 50;         // how often a waiting client thread looks at Stop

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
}

CQuoteHost::~CQuoteHost() { Stop(); }

void CQuoteHost::Log(const std::string& line) const {
  if (m_config.log) m_config.log(line);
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
  Log("listening on port " + std::to_string(m_port));
  return true;
}

void CQuoteHost::Stop() {
  if (m_listener < 0) return;
  m_stop = true;
  QelShutdownSocket(m_listener);
  if (m_acceptThread.joinable()) m_acceptThread.join();
  {
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& c : m_clients) QelShutdownSocket(c->fd);
  }
  Reap(true);
  closesocket(m_listener);
  m_listener = -1;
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
    if (!c->done && !c->loggedIn && !c->evicted) ++k.pending;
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

bool CQuoteHost::Admit(const std::string& address) {
  if (m_loggedIn >= m_limits.maxClients) return false;
  // Connections that have not logged in have budgets of their own, all together and per
  // address; a new one takes the place of the oldest, so that sockets which never log in
  // cannot keep a client that does from getting in.
  auto pending = [&](const Client& c, bool sameAddress) {
    return !c.done && !c.loggedIn && !c.evicted && (!sameAddress || c.address == address);
  };
  for (bool sameAddress : {true, false}) {
    size_t limit = sameAddress ? m_limits.maxPendingPerAddress : m_limits.maxPending;
    size_t n = 0;
    Client* oldest = nullptr;
    for (auto& c : m_clients) {
      if (!pending(*c, sameAddress)) continue;
      ++n;
      if (!oldest || c->serial < oldest->serial) oldest = c.get();
    }
    while (n >= limit && oldest) {
      oldest->evicted = true;
      QelShutdownSocket(oldest->fd);
      ++m_evicted;
      --n;
      oldest = nullptr;
      for (auto& c : m_clients)
        if (pending(*c, sameAddress) && (!oldest || c->serial < oldest->serial)) oldest = c.get();
    }
  }
  return true;
}

bool CQuoteHost::Promote(Client* c) {
  std::lock_guard<std::mutex> g(m_lock);
  if (c->evicted || m_loggedIn >= m_limits.maxClients) return false;
  c->loggedIn = true;
  ++m_loggedIn;
  return true;
}

void CQuoteHost::AcceptLoop() {
  while (!m_stop) {
    int err = 0;
    char peer[64] = "";
    SOCKET s = QelAcceptTcp(m_listener, 200, &err, peer, sizeof peer);
    Reap(false);
    if (s == INVALID_SOCKET) {
      if (err != WSAETIMEDOUT && !m_stop) Log("accept failed (error " + std::to_string(err) + ")");
      continue;
    }
    if (m_stop) {
      closesocket(s);
      break;
    }
    auto c = std::make_unique<Client>();
    c->fd = s;
    c->address = AddressOf(peer);
    c->use.peer = peer;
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
      Log(std::string(peer) + ": refused, too many clients");
      continue;
    }
    try {
      raw->thread = std::thread([this, raw, p = std::string(peer)] { Serve(raw, p); });
    } catch (const std::system_error&) {
      Log(std::string(peer) + ": refused, no thread for it");
      QelShutdownSocket(s);
      raw->done = true;
    }
  }
}

void CQuoteHost::NoteQueued(size_t bytes) {
  m_queuedBytes += bytes;
  AtomicMax(&m_peakQueued, bytes);
}

bool CQuoteHost::SendOut(Client* c, std::vector<BYTE>* out, std::string* reason) {
  int r = QelSendAll(c->fd, out->data(), out->size(), m_limits.stallMs);
  m_queuedBytes -= out->size();
  out->clear();
  if (out->capacity() > 4 * m_limits.answerQueue) std::vector<BYTE>().swap(*out);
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
  session.SetLoginGate([this, c] {
    if (Promote(c)) return true;
    ++m_refusedBusy;
    return false;
  });
  std::vector<BYTE> out;
  std::vector<BYTE> in(kReadSize);
  std::string reason;
  const int64_t loginBy = WallNs() + (int64_t)m_limits.loginMs * 1000000;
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
      keep = session.Feed(nullptr, 0, &out, m_limits.answerQueue);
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
      keep = session.Feed(in.data(), (size_t)n, &out, m_limits.answerQueue);
    }
    loggedIn = session.LoggedIn();
    m_requests += session.Answered() - answered;
    answered = session.Answered();
    if (!out.empty()) {
      NoteQueued(out.size());
      if (!SendOut(c, &out, &reason)) break;
    }
    if (!keep) reason = session.CloseReason();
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
    if (c->evicted && !c->loggedIn) reason = "made room for a newer connection";
    if (c->loggedIn) --m_loggedIn;
  }
  m_requests += session.Answered() - answered;
  if (!reason.empty()) Log(peer + ": closed: " + reason);
  QelShutdownSocket(c->fd);
  int64_t cpu = ThreadCpuNs();
  m_cpuNs += (uint64_t)(cpu - cpuSeen);
  c->done = true;
}
