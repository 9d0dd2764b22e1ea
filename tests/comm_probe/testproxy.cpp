// The test proxy: one thread per client, the handshake of its kind, then a relay between the
// client and the host it names until either side closes.
#include "tests/comm_probe/testproxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/net/tcp.h"

namespace {

bool ReadN(int fd, void* p, size_t n) { return QelRecvAll(fd, p, n, 3000) == 0; }
bool WriteN(int fd, const void* p, size_t n) { return QelSendAll(fd, p, n, 3000) == 0; }
bool WriteV(int fd, const std::vector<unsigned char>& v) { return WriteN(fd, v.data(), v.size()); }

bool ReadZ(int fd, std::string* out) {
  out->clear();
  for (;;) {
    char c;
    if (!ReadN(fd, &c, 1)) return false;
    if (!c) return true;
    if (out->size() > 300) return false;
    out->push_back(c);
  }
}

void Relay(int a, int b) {
  char buf[16384];
  pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, 10000) <= 0) return;
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = recv(fds[i].fd, buf, sizeof buf, 0);
      if (n <= 0 || !WriteN(fds[1 - i].fd, buf, (size_t)n)) return;
    }
  }
}

// "Basic " + base64 of user:password.
std::string Basic(const std::string& user, const std::string& password) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string in = user + ":" + password, out;
  for (size_t i = 0; i < in.size(); i += 3) {
    unsigned v = (unsigned char)in[i] << 16;
    if (i + 1 < in.size()) v |= (unsigned char)in[i + 1] << 8;
    if (i + 2 < in.size()) v |= (unsigned char)in[i + 2];
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < in.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < in.size() ? kAlphabet[v & 63] : '=';
  }
  return "Basic " + out;
}

}  // namespace

TestProxy::TestProxy(ProxyMode mode, std::string user, std::string password, ProxyFault fault)
    : m_mode(mode), m_user(std::move(user)), m_password(std::move(password)), m_fault(fault) {}

TestProxy::~TestProxy() = default;

std::string TestProxy::LastTarget() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_lastTarget;
}

std::string TestProxy::LastRequest() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_lastRequest;
}

void TestProxy::Serve(int fd) {
  std::string host;
  int port = 0;
  if (Handshake(fd, &host, &port)) {
    int err = 0;
    SOCKET up = QelConnectTcp(host.c_str(), port, 2000, nullptr, &err);
    if (up != INVALID_SOCKET) {
      m_server.Track(up);
      Relay(fd, up);
      QelShutdownSocket(up);
    }
  } else if (m_fault == ProxyFault::kSilent) {
    char c;
    QelRecvAll(fd, &c, 1, 5000);
  }
  QelShutdownSocket(fd);
}

bool TestProxy::Reply(int fd, const void* p, size_t n) {
  if (m_fault != ProxyFault::kTrickle) return WriteN(fd, p, n);
  const char* b = static_cast<const char*>(p);
  for (size_t i = 0; i < n; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (m_server.Stopping() || !WriteN(fd, b + i, 1)) return false;
  }
  return true;
}

bool TestProxy::Handshake(int fd, std::string* host, int* port) {
  unsigned char b[512];
  if (m_mode == ProxyMode::kSocks4) {
    if (!ReadN(fd, b, 8) || b[0] != 4 || b[1] != 1) return false;
    *port = b[2] << 8 | b[3];
    std::string user;
    if (!ReadZ(fd, &user)) return false;
    char ip[32];
    std::snprintf(ip, sizeof ip, "%u.%u.%u.%u", b[4], b[5], b[6], b[7]);
    *host = ip;
    if (b[4] == 0 && b[5] == 0 && b[6] == 0 && b[7] != 0 && !ReadZ(fd, host)) return false;
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_lastRequest = user;
    }
    if (m_fault == ProxyFault::kSilent) return false;
    unsigned char reply[8] = {0, 90, 0, 0, 0, 0, 0, 0};
    if (m_fault == ProxyFault::kBadVersion) reply[0] = 'H';
    if (m_fault == ProxyFault::kRefuseTarget) reply[1] = 91;
    if (m_fault == ProxyFault::kRefuseAuth || (!m_user.empty() && user != m_user)) reply[1] = 93;
    if (!Reply(fd, reply, 8) || reply[0] != 0 || reply[1] != 90) return false;
  } else if (m_mode == ProxyMode::kSocks5) {
    if (!ReadN(fd, b, 2) || b[0] != 5 || !ReadN(fd, b + 2, b[1])) return false;
    bool offersAuth = false, offersNone = false;
    for (int i = 0; i < b[1]; ++i) {
      offersNone |= b[2 + i] == 0;
      offersAuth |= b[2 + i] == 2;
    }
    if (m_fault == ProxyFault::kSilent) return false;
    if (m_fault == ProxyFault::kBadVersion) {
      WriteV(fd, {4, 0});
      return false;
    }
    bool wantAuth = !m_user.empty();
    if (m_fault == ProxyFault::kNoMethod || (wantAuth && !offersAuth) || (!wantAuth && !offersNone)) {
      WriteV(fd, {5, 0xFF});
      return false;
    }
    const unsigned char choice[2] = {5, (unsigned char)(wantAuth ? 2 : 0)};
    if (!Reply(fd, choice, 2)) return false;
    if (wantAuth) {
      if (!ReadN(fd, b, 2) || b[0] != 1 || !ReadN(fd, b + 2, b[1])) return false;
      std::string u((char*)b + 2, b[1]);
      unsigned char plen;
      if (!ReadN(fd, &plen, 1) || !ReadN(fd, b, plen)) return false;
      std::string p((char*)b, plen);
      bool ok = m_fault != ProxyFault::kRefuseAuth && u == m_user && p == m_password;
      WriteV(fd, {1, (unsigned char)(ok ? 0 : 1)});
      if (!ok) return false;
    }
    if (!ReadN(fd, b, 4) || b[0] != 5 || b[1] != 1) return false;
    if (b[3] == 1) {
      if (!ReadN(fd, b + 4, 4)) return false;
      char ip[32];
      std::snprintf(ip, sizeof ip, "%u.%u.%u.%u", b[4], b[5], b[6], b[7]);
      *host = ip;
    } else if (b[3] == 3) {
      unsigned char n;
      if (!ReadN(fd, &n, 1) || !ReadN(fd, b + 4, n)) return false;
      host->assign((char*)b + 4, n);
    } else {
      return false;
    }
    unsigned char pb[2];
    if (!ReadN(fd, pb, 2)) return false;
    *port = pb[0] << 8 | pb[1];
    // The bound address given as a name by default, so the client must read a reply of
    // variable length.
    const int atyp = m_boundType;
    std::vector<unsigned char> reply = {5, (unsigned char)(m_fault == ProxyFault::kRefuseTarget ? 5 : 0),
                                        0, (unsigned char)atyp};
    if (atyp == 1) {
      reply.insert(reply.end(), {127, 0, 0, 1});
    } else if (atyp == 4) {
      reply.insert(reply.end(), 15, 0);
      reply.push_back(1);
    } else {
      reply.push_back(9);
      for (char c : std::string("localhost")) reply.push_back((unsigned char)c);
    }
    reply.push_back(0x1F);
    reply.push_back(0x90);
    if (!Reply(fd, reply.data(), reply.size()) || reply[1] != 0) return false;
  } else {
    std::string head;
    while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
      char c;
      if (!ReadN(fd, &c, 1) || head.size() > 4000) return false;
      head.push_back(c);
    }
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_lastRequest = head;
    }
    char target[300];
    if (std::sscanf(head.c_str(), "CONNECT %299s HTTP/1.1\r\n", target) != 1) return false;
    std::string t = target;
    size_t colon = t.rfind(':');
    if (colon == std::string::npos) return false;
    *host = t.substr(0, colon);
    *port = std::atoi(t.c_str() + colon + 1);
    if (m_fault == ProxyFault::kSilent) return false;
    const char* status = "HTTP/1.1 200 Connection established\r\n\r\n";
    bool authOk = m_user.empty() ||
                  head.find("Proxy-Authorization: " + Basic(m_user, m_password) + "\r\n") !=
                      std::string::npos;
    if (m_fault == ProxyFault::kRefuseAuth || !authOk)
      status = "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n";
    else if (m_fault == ProxyFault::kRefuseTarget)
      status = "HTTP/1.1 403 Forbidden\r\n\r\n";
    else if (m_fault == ProxyFault::kBadVersion)
      status = "SSH-2.0-nothing\r\n\r\n";
    if (!Reply(fd, status, std::strlen(status)) || std::strncmp(status, "HTTP/1.1 200", 12) != 0)
      return false;
  }
  std::lock_guard<std::mutex> g(m_lock);
  m_lastTarget = *host + ":" + std::to_string(*port);
  ++m_tunnels;
  return true;
}
