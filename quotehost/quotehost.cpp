// The quote host's accept loop and client threads: greeting, reads fed to the session, answers
// written back, and the closing of clients that send bad frames or stay silent.
#include "quotehost/quotehost.h"

#include <vector>

#include "comm/wire/wirecodes.h"
#include "platform/net/tcp.h"

CQuoteHost::CQuoteHost(QuoteHostConfig config) : m_config(std::move(config)) {
  if (!m_config.status) {
    m_config.status = [this](LONG* load, LONG* capacity) {
      *load = (LONG)ClientCount();
      *capacity = (LONG)m_maxClients.load();
    };
  }
}

CQuoteHost::~CQuoteHost() { Stop(); }

void CQuoteHost::Log(const std::string& line) const {
  if (m_config.log) m_config.log(line);
}

bool CQuoteHost::Start(const char* bindAddr, int port, std::string* error) {
  if (m_listener >= 0) return true;
  int err = 0;
  SOCKET s = QelListenTcp(bindAddr, port, (int)kDefaultMaxClients, &err);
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
    if (ClientCount() >= m_maxClients) {
      std::vector<BYTE> body, frame;
      wire::EncodeError(wire::kErrBusy, HostErrorText(wire::kErrBusy), &body);
      wire::AnswerHead h;
      h.flags = wire::kFlagError;
      wire::BuildAnswer(&frame, h, body.data(), body.size(), 0xFFFFFFFF);
      QelSendAll(s, frame.data(), frame.size(), 1000);
      closesocket(s);
      Log(std::string(peer) + ": refused, too many clients");
      continue;
    }
    auto c = std::make_unique<Client>();
    c->fd = s;
    Client* raw = c.get();
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_clients.push_back(std::move(c));
    }
    raw->thread = std::thread([this, raw, p = std::string(peer)] { Serve(raw, p); });
  }
}

void CQuoteHost::Serve(Client* c, std::string peer) {
  CHostSession session(m_config, peer);
  std::vector<BYTE> out;
  std::vector<BYTE> in(64 * 1024);
  std::string reason;
  if (!session.Greeting(&out) || QelSendAll(c->fd, out.data(), out.size(), 10000) != 0) {
    reason = session.CloseReason().empty() ? "greeting not sent" : session.CloseReason();
  }
  while (reason.empty() && !m_stop) {
    int n = QelRecvSome(c->fd, in.data(), in.size(), m_silenceMs);
    if (n == 0) {
      reason = "client closed";
      break;
    }
    if (n < 0) {
      reason = WSAGetLastError() == WSAETIMEDOUT ? "client silent" : "receive failed";
      break;
    }
    out.clear();
    bool keep = session.Feed(in.data(), (size_t)n, &out);
    if (!out.empty() && QelSendAll(c->fd, out.data(), out.size(), 30000) != 0) {
      reason = "send failed";
      break;
    }
    if (!keep) reason = session.CloseReason();
  }
  if (!reason.empty()) Log(peer + ": closed: " + reason);
  QelShutdownSocket(c->fd);
  c->done = true;
}
