// The F10 page server on the HTTP server library: the library parses the requests, routes them
// and writes the answers (HEAD without the body, keep-alive); this file gives it the pages, a
// pool of workers that grows up to its bound, and each connection's reads and writes with
// their deadlines, so that a slow client holds one worker for a bounded time and no other.
#include "quotehost/f10server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "quotehost/f10pages.h"
#include "quotehost/intervalpage.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 128;   // connections waiting to be accepted
constexpr int kStopStepMs = 100;      // how often a waiting worker looks at the stop

// The library's task queue as a pool that starts a worker when a connection finds none idle,
// up to its bound; beyond, connections wait in turn.
class CWorkers : public httplib::TaskQueue {
 public:
  CWorkers(size_t least, size_t most) : m_most(most) {
    std::lock_guard<std::mutex> g(m_lock);
    for (size_t i = 0; i < least; ++i) StartWorker();
  }
  ~CWorkers() override = default;

  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_jobs.push_back(std::move(fn));
      if (m_idle < m_jobs.size() && m_threads.size() < m_most) StartWorker();
    }
    m_wake.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_shutdown = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
    m_threads.clear();
  }

 private:
  // Under m_lock.
  void StartWorker() {
    try {
      m_threads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // No thread: the connections wait for the workers there are.
    }
  }
  void Work() {
    std::unique_lock<std::mutex> g(m_lock);
    for (;;) {
      ++m_idle;
      m_wake.wait(g, [this] { return m_shutdown || !m_jobs.empty(); });
      --m_idle;
      if (m_jobs.empty()) return;   // shut down, nothing left
      std::function<void()> job = std::move(m_jobs.front());
      m_jobs.pop_front();
      g.unlock();
      job();
      g.lock();
    }
  }

  const size_t m_most;
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  std::vector<std::thread> m_threads;
  size_t m_idle = 0;
  bool m_shutdown = false;
};

// One connection's socket as the library reads and writes it: reads buffered, every wait
// bounded by the connection's deadline, and given up when the server stops.
class CConnStream : public httplib::Stream {
 public:
  CConnStream(int fd, const std::atomic<bool>& stop) : m_fd(fd), m_stop(stop) {}

  void SetDeadline(Clock::time_point at) { m_deadline = at; }
  // A new request: its bytes are counted from here.
  void NewRequest() {
    m_taken = 0;
    m_answerBegun = false;
  }
  // The last answer said the request could not be read (400, 413, 414, 431): the connection
  // closes after it, as the bytes that follow cannot be trusted to begin a request.
  bool Unreadable() const { return m_unreadable; }
  // Whether a request begins (a byte has come, or is buffered) before the deadline.
  bool Begins() { return m_at < m_end || Wait(POLLIN); }

  bool is_readable() const override { return m_at < m_end || Wait(POLLIN); }
  bool is_writable() const override { return Wait(POLLOUT); }
  ssize_t read(char* ptr, size_t size) override {
    if (m_at == m_end) {
      if (!Wait(POLLIN)) return -1;
      ssize_t n = ::recv(m_fd, m_buf, sizeof m_buf, 0);
      if (n <= 0) return n;
      m_at = 0;
      m_end = (size_t)n;
    }
    if (m_taken >= CF10Server::kMaxHeadBytes) return -1;
    size_t n = std::min({size, m_end - m_at, CF10Server::kMaxHeadBytes - m_taken});
    std::copy(m_buf + m_at, m_buf + m_at + n, ptr);
    m_at += n;
    m_taken += n;
    return (ssize_t)n;
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!m_answerBegun) {
      // The status line: "HTTP/1.1 NNN ...".
      m_answerBegun = true;
      const std::string line(ptr, std::min<size_t>(size, 12));
      for (const char* code : {" 400", " 413", " 414", " 431"})
        if (line.size() == 12 && line.compare(8, 4, code) == 0) m_unreadable = true;
    }
    if (!Wait(POLLOUT)) return -1;
    return ::send(m_fd, ptr, size, MSG_NOSIGNAL);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    Name(true, &ip, &port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    Name(false, &ip, &port);
  }
  socket_t socket() const override { return m_fd; }

 private:
  bool Wait(short what) const {
    for (;;) {
      if (m_stop) return false;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{m_fd, what, 0};
      int r = ::poll(&p, 1, (int)std::min<long long>(left, kStopStepMs));
      if (r > 0) return true;
      if (r < 0 && errno != EINTR) return false;
    }
  }
  void Name(bool peer, std::string* ip, int* port) const {
    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    *port = -1;
    ip->clear();
    int r = peer ? ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&sa), &len)
                 : ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len);
    if (r != 0 || sa.ss_family != AF_INET) return;
    const auto* in = reinterpret_cast<const sockaddr_in*>(&sa);
    char text[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    *ip = text;
    *port = ntohs(in->sin_port);
  }

  int m_fd;
  const std::atomic<bool>& m_stop;
  Clock::time_point m_deadline = Clock::now();
  char m_buf[4096];
  size_t m_at = 0, m_end = 0;
  size_t m_taken = 0;   // bytes of the request handed to the library
  bool m_answerBegun = false;
  bool m_unreadable = false;
};

}  // namespace

// The library's server with the connections served as above.
class CF10Server::Http : public httplib::Server {
 public:
  std::atomic<bool> stopping{false};

  // Asks the system for a longer backlog than the library's own on the bound socket.
  void WidenBacklog() { ::listen(svr_sock_, kListenBacklog); }

 private:
  // Each connection: up to kRequestsPerConnection requests, each to begin within its wait and
  // be read and answered within kRequestMs.
  bool process_and_close_socket(socket_t sock) override {
    CConnStream strm(sock, stopping);
    bool ok = false;
    for (int n = 0; n < kRequestsPerConnection && !stopping; ++n) {
      strm.SetDeadline(Clock::now() + std::chrono::milliseconds(n ? kKeepAliveMs : kFirstByteMs));
      if (!strm.Begins()) break;
      strm.SetDeadline(Clock::now() + std::chrono::milliseconds(kRequestMs));
      strm.NewRequest();
      bool closed = false;
      ok = process_request(strm, n + 1 == kRequestsPerConnection, closed, nullptr);
      if (!ok || closed || strm.Unreadable()) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
  }
};

CF10Server::CF10Server(const CMarketFolder& market) : m_market(market) {}

CF10Server::~CF10Server() { Stop(); }

CF10Server::Reply CF10Server::Answer(const std::string& path, const Query& query) const {
  Reply r;
  int setcode = 0;
  std::string code;
  F10Page page{};
  if (path == kIntervalPagePath ? BuildIntervalPage(m_market, query, &r.body)
                                : ParseF10Path(path, &setcode, &code, &page) &&
                                      BuildF10Page(m_market, setcode, code, page, &r.body)) {
    r.status = 200;
    r.type = "text/html; charset=gb18030";
  } else {
    r.status = 404;
    r.type = "text/plain";
    r.body = "not found\n";
  }
  return r;
}

bool CF10Server::Start(const char* bindAddr, int port, std::string* error) {
  if (m_http) return true;
  auto http = std::make_unique<Http>();
  http->new_task_queue = [] { return new CWorkers(kMinWorkers, kMaxWorkers); };
  http->set_keep_alive_max_count(kRequestsPerConnection);
  // The address may be taken again at once after a restart (connections in TIME_WAIT); the
  // library's own choice, SO_REUSEPORT, would let another program bind the same port beside it.
  http->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  http->set_payload_max_length(0);   // pages are asked for, nothing is sent to them
  http->set_default_headers({{"Cache-Control", "no-cache"}});
  // GET and HEAD only (the library answers HEAD from the GET route without the body).
  http->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.method == "GET" || req.method == "HEAD") return httplib::Server::HandlerResponse::Unhandled;
    res.status = 405;
    res.set_header("Allow", "GET, HEAD");
    res.set_content("method not allowed\n", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  http->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Reply r = Answer(req.path, req.params);
    res.status = r.status;
    res.set_content(std::move(r.body), r.type.c_str());
  });
  const std::string host = bindAddr && *bindAddr ? bindAddr : "0.0.0.0";
  int bound = port;
  if (port == 0) {
    bound = http->bind_to_any_port(host);
  } else if (!http->bind_to_port(host, port)) {
    bound = -1;
  }
  if (bound <= 0) {
    *error = "cannot listen on port " + std::to_string(port);
    return false;
  }
  http->WidenBacklog();
  m_port = bound;
  m_http = std::move(http);
  m_thread = std::thread([h = m_http.get()] { h->listen_after_bind(); });
  return true;
}

void CF10Server::Stop() {
  if (!m_http) return;
  m_http->stopping = true;
  m_http->stop();
  if (m_thread.joinable()) m_thread.join();
  m_http.reset();
  m_port = 0;
}
