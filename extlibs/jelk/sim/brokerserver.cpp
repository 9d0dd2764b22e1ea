// The broker simulator's listener and sessions.
#include "extlibs/jelk/sim/brokerserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {
constexpr int kIdleMs = 120000;   // a silent client is closed
}

bool CBrokerServer::Start(const char* bindAddr, int port, std::string* error) {
  m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)port);
  if (::inet_pton(AF_INET, bindAddr && *bindAddr ? bindAddr : "127.0.0.1", &a.sin_addr) != 1 ||
      ::bind(m_listener, (sockaddr*)&a, sizeof a) != 0 || ::listen(m_listener, 16) != 0) {
    if (error) *error = std::strerror(errno);
    ::close(m_listener);
    m_listener = -1;
    return false;
  }
  socklen_t len = sizeof a;
  ::getsockname(m_listener, (sockaddr*)&a, &len);
  m_port = ntohs(a.sin_port);
  m_stop = false;
  m_accept = std::thread([this] { AcceptLoop(); });
  m_filler = std::thread([this] {
    while (!m_stop) {
      for (int i = 0; i < 20 && !m_stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!m_stop) m_service->FillPending();
    }
  });
  return true;
}

void CBrokerServer::Stop() {
  if (m_listener < 0) return;
  m_stop = true;
  ::shutdown(m_listener, SHUT_RDWR);
  if (m_accept.joinable()) m_accept.join();
  if (m_filler.joinable()) m_filler.join();
  ::close(m_listener);
  m_listener = -1;
  std::lock_guard<std::mutex> hold(m_lock);
  for (auto& c : m_clients) ::shutdown(c.first, SHUT_RDWR);
  for (auto& c : m_clients) if (c.second.joinable()) c.second.join();
  m_clients.clear();
}

void CBrokerServer::AcceptLoop() {
  while (!m_stop) {
    pollfd p{m_listener, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    int fd = ::accept(m_listener, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> hold(m_lock);
    m_clients.emplace_back(fd, std::thread([this, fd] { Serve(fd); }));
  }
}

void CBrokerServer::Serve(int fd) {
  std::string account;
  std::vector<uint8_t> body;
  while (!m_stop && jobwire::ReadFrame(fd, &body, kIdleMs)) {
    jobwire::Request r;
    jobwire::Answer a;
    if (!jobwire::DecodeRequest(body.data(), body.size(), &r)) break;   // not our protocol
    if (r.kind == jobwire::kLogin) {
      // One login a connection.
      if (!account.empty()) break;
      account = m_service->Login(r, &a);
    } else if (account.empty()) {
      a.error = true;
      a.errorText = "未登录";
    } else {
      a = m_service->Handle(account, r);
    }
    for (auto& f : r.fields) if (f.secret) jobwire::Wipe(&f.text);
    a.seq = r.seq;
    a.function = r.function;
    if (!jobwire::SendFrame(fd, jobwire::EncodeAnswer(a))) break;
    if (r.kind == jobwire::kLogin && account.empty()) break;   // a refused login ends it
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}
