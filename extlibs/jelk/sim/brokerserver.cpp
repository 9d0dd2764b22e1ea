// The broker simulator's listener and sessions.
#include "extlibs/jelk/sim/brokerserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

// Accepts clients on a TCP listener and gives each admitted one a Session with its own thread,
// next to an accept thread and a background thread for timed work. AcceptLoop admits or refuses;
// Serve then reads frames, passes them to m_service and sends the answers until the connection
// ends. m_lock guards the session list and the per-address counts, a session's lock its
// descriptor; m_refused belongs to the accept thread until Stop has joined it.
constexpr size_t kMaxRefusedOpen = 1024;  // refused sockets kept until their client has read
constexpr int kRefusedKeepMs = 2000;
constexpr uint32_t kMaxLoginFrame = 4096;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}

jobwire::Answer Refusal(const char* text) {
  jobwire::Answer a;
  a.error = true;
  a.errorText = text;
  return a;
}

}  // namespace

bool CBrokerServer::Start(const char* bindAddr, int port, std::string* error) {
  std::string addr = bindAddr && *bindAddr ? bindAddr : "127.0.0.1";
  // The login secret never crosses a network in the clear.
  if (!m_tls && !IsLoopbackHost(addr)) {
    if (error) *error = "an address off the loopback needs TLS (--tls-cert, --tls-key)";
    return false;
  }
  m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)port);
  if (::inet_pton(AF_INET, addr == "localhost" ? "127.0.0.1" : addr.c_str(), &a.sin_addr) != 1 ||
      ::bind(m_listener, (sockaddr*)&a, sizeof a) != 0 || ::listen(m_listener, 512) != 0) {
    if (error) *error = std::strerror(errno);
    ::close(m_listener);
    m_listener = -1;
    return false;
  }
  // With port 0 the system picks the port, so the real one is read back.
  socklen_t len = sizeof a;
  ::getsockname(m_listener, (sockaddr*)&a, &len);
  m_port = ntohs(a.sin_port);
  m_stop = false;
  m_accept = std::thread([this] { AcceptLoop(); });
  m_background = std::thread([this] { Background(); });
  return true;
}

// True when the whole time has passed, false when the server is stopping; if it already is, there
// is no wait.
bool CBrokerServer::Pause(int ms) {
  std::unique_lock<std::mutex> hold(m_pauseLock);
  return !m_pauseWake.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

void CBrokerServer::Background() {
  long long nextRefresh = NowMs() + m_limits.refreshSeconds * 1000LL;
  // The pause is both the timer and the way out. The refresh is looked at once a round: with
  // fillMs 700 and refreshSeconds 1 it runs after about 1400 ms.
  while (Pause(m_limits.fillMs)) {
    m_service->FillPending();
    if (NowMs() >= nextRefresh) {
      m_service->RefreshContracts();
      nextRefresh = NowMs() + m_limits.refreshSeconds * 1000LL;
    }
  }
}

void CBrokerServer::Stop() {
  if (m_listener < 0) return;
  {
    std::lock_guard<std::mutex> hold(m_pauseLock);
    // Set under m_pauseLock, or a thread between its test of m_stop and its sleep would miss the
    // wake-up and wait out its full time.
    m_stop = true;
    m_pauseWake.notify_all();
  }
  ::shutdown(m_listener, SHUT_RDWR);
  // Once this thread has ended, no session can be added and m_refused has no other user, so both
  // can be walked without missing an entry.
  if (m_accept.joinable()) m_accept.join();
  if (m_background.joinable()) m_background.join();
  ::close(m_listener);
  m_listener = -1;
  for (auto& r : m_refused) ::close(r.first);
  m_refused.clear();
  {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& s : m_sessions) {
      // Serve sets fd to -1 under this lock before the descriptor is closed, so the shutdown
      // cannot hit a number the system has since given to another connection.
      std::lock_guard<std::mutex> fd(s->lock);
      if (s->fd >= 0) ::shutdown(s->fd, SHUT_RDWR);
    }
  }
  Reap(true);
}

CBrokerServer::Counters CBrokerServer::Stats() const {
  Counters c;
  c.accepted = m_accepted;
  c.refused = m_refusedCount;
  std::lock_guard<std::mutex> hold(m_lock);
  c.open = m_sessions.size();
  return c;
}

// Takes the sessions out of the list under m_lock but joins their threads after releasing it, so a
// slow thread does not hold up others that need the lock. The caller must not hold m_lock.
void CBrokerServer::Reap(bool all) {
  std::vector<std::unique_ptr<Session>> ended;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
      if (all || (*it)->done) {
        auto at = m_perAddress.find((*it)->address);
        if (at != m_perAddress.end() && --at->second == 0) m_perAddress.erase(at);
        ended.push_back(std::move(*it));
        it = m_sessions.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& s : ended)
    if (s->thread.joinable()) s->thread.join();
}

// Runs on the accept thread with m_lock held, so it must not wait: the answer is sent without
// blocking, and reading out is left to DrainRefused. It takes over the descriptor, closing it or
// keeping it in m_refused.
void CBrokerServer::Refuse(int fd) {
  ++m_refusedCount;
  if (!m_tls) {
    jobwire::Answer a = Refusal("连接数已达上限，请稍后再试");
    std::vector<uint8_t> frame = jobwire::EncodeAnswer(a);
    ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  // Closing at once, with the client's login unread, would reset the connection and could
  // take the refusal with it: the socket is half closed and read out first.
  ::shutdown(fd, SHUT_WR);
  if (m_refused.size() >= kMaxRefusedOpen) {
    ::close(fd);
    return;
  }
  m_refused.emplace_back(fd, NowMs() + kRefusedKeepMs);
}

void CBrokerServer::DrainRefused(const std::vector<pollfd>& ready) {
  long long now = NowMs();
  std::vector<std::pair<int, long long>> kept;
  // ready[0] is the listener, so m_refused[i] is found at ready[i + 1]; this holds because
  // m_refused has not changed since the poll list was built.
  for (size_t i = 0; i < m_refused.size(); ++i) {
    int fd = m_refused[i].first;
    bool gone = now >= m_refused[i].second;
    if (!gone && i + 1 < ready.size() && ready[i + 1].revents) {
      char sink[512];
      ssize_t k = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
      gone = k == 0 || (k < 0 && errno != EAGAIN && errno != EINTR);
    }
    if (gone) ::close(fd);
    else kept.push_back(m_refused[i]);
  }
  m_refused.swap(kept);
}

void CBrokerServer::AcceptLoop() {
  while (!m_stop) {
    Reap(false);
    std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
    for (auto& r : m_refused) fds.push_back({r.first, POLLIN, 0});
    // The 200 ms limit lets the loop reap ended sessions and drop expired refused sockets even
    // when nobody connects.
    int n = ::poll(fds.data(), fds.size(), 200);
    if (!m_refused.empty()) DrainRefused(fds);
    if (n <= 0 || !(fds[0].revents & POLLIN)) continue;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept(m_listener, (sockaddr*)&peer, &len);
    if (fd < 0) continue;
    Reap(false);   // sessions that ended while this one came in
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    std::string address = text;
    std::lock_guard<std::mutex> hold(m_lock);
    size_t& fromThere = m_perAddress[address];
    if (m_sessions.size() >= m_limits.maxSessions || fromThere >= m_limits.maxPerAddress) {
      // The lookup above makes an entry of 0 for a new address; it is removed so that the map
      // keeps just addresses with sessions.
      if (fromThere == 0) m_perAddress.erase(address);
      Refuse(fd);
      continue;
    }
    ++fromThere;
    ++m_accepted;
    auto s = std::make_unique<Session>();
    s->fd = fd;
    s->address = address;
    Session* raw = s.get();
    m_sessions.push_back(std::move(s));
    raw->thread = std::thread([this, raw] { Serve(raw); });
  }
}

void CBrokerServer::Serve(Session* s) {
  const int fd = s->fd;
  std::unique_ptr<jobwire::Channel> channel;
  if (m_tls) {
    channel = m_tls->Accept(fd, m_limits.loginMs, m_limits.sendMs);
  } else {
    // A sendMs of 2500 becomes 2 seconds and 500000 microseconds.
    timeval tv{m_limits.sendMs / 1000, (m_limits.sendMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    channel = jobwire::PlainChannel(fd);
  }
  std::string account;
  std::vector<uint8_t> body;
  // The login frame, small, must have come whole by the deadline however it is sent; then each
  // job within the silence allowed.
  while (channel && !m_stop &&
         (account.empty() ? jobwire::ReadFrameWithin(*channel, &body, m_limits.loginMs, kMaxLoginFrame)
                          : jobwire::ReadFrame(*channel, &body, m_limits.idleMs))) {
    jobwire::Request r;
    jobwire::Answer a;
    if (!jobwire::DecodeRequest(body.data(), body.size(), &r)) break;   // not our protocol
    bool refused = false;
    if (r.kind == jobwire::kLogin) {
      // One login a connection.
      if (!account.empty()) break;
      account = m_service->Login(r, &a);
      refused = account.empty();
    } else if (account.empty() && r.function == jobwire::kFnPreLoginService) {
      a = m_service->Service(r);
      refused = true;   // one service job a connection, answered as late as a refused login
    } else if (account.empty()) {
      // refused stays false here, so the client gets this answer and may still log in on the same
      // connection.
      a.error = true;
      a.errorText = "未登录";
    } else {
      a = m_service->Handle(account, r);
      int late = m_service->TakeDelay(r.function);
      if (late > 0 && !Pause(late)) break;
    }
    for (auto& f : r.fields) if (f.secret) jobwire::Wipe(&f.text);
    // The raw frame holds the password as well as the decoded field does; both are cleared before
    // the wait that precedes the answer to a refused login.
    std::fill(body.begin(), body.end(), 0);
    a.seq = r.seq;
    a.function = r.function;
    // A refused login is answered late, so that passwords cannot be tried quickly.
    if (refused && !Pause(m_service->Policy().failureDelayMs)) break;
    if (!jobwire::SendFrame(*channel, jobwire::EncodeAnswer(a))) break;
    if (refused) break;   // a refused login ends it
  }
  {
    std::lock_guard<std::mutex> hold(s->lock);
    s->fd = -1;
  }
  if (channel) {
    channel->Shutdown();
    channel.reset();
  } else {
    ::close(fd);
  }
  // Set last: Reap joins a session marked done from the accept thread, which should find a thread
  // with nothing left but to return.
  s->done = true;
}
