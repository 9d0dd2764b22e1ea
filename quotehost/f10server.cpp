// The F10 page server: one request a connection, served in turn with short time-outs.
#include "quotehost/f10server.h"

#include <sys/socket.h>

#include "platform/net/tcp.h"
#include "quotehost/f10pages.h"

namespace {

constexpr size_t kMaxRequestHead = 8192;
constexpr DWORD kRecvTimeoutMs = 3000;
constexpr DWORD kSendTimeoutMs = 3000;

std::string Response(int status, const char* reason, const std::string& type,
                     const std::string& body, bool withBody) {
  std::string r = "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\n";
  r += "Content-Type: " + type + "\r\n";
  r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  r += "Cache-Control: no-cache\r\nConnection: close\r\n\r\n";
  if (withBody) r += body;
  return r;
}

std::string NotFound(bool withBody) {
  return Response(404, "Not Found", "text/plain", "not found\n", withBody);
}

}  // namespace

bool CF10Server::Start(const char* bindAddr, int port, std::string* error) {
  if (m_listener >= 0) return true;
  int err = 0;
  SOCKET s = QelListenTcp(bindAddr, port, 16, &err);
  if (s == INVALID_SOCKET) {
    *error = "cannot listen on port " + std::to_string(port) + " (error " + std::to_string(err) + ")";
    return false;
  }
  m_listener = s;
  m_port = QelSocketPort(s);
  m_stop = false;
  m_thread = std::thread([this] { AcceptLoop(); });
  return true;
}

void CF10Server::Stop() {
  if (m_listener < 0) return;
  m_stop = true;
  QelShutdownSocket(m_listener);
  if (m_thread.joinable()) m_thread.join();
  closesocket(m_listener);
  m_listener = -1;
}

// Ends the answer and reads what the client still sends for a moment, so that closing with
// unread bytes does not reset the connection before the client has read the answer.
static void Finish(int fd) {
  ::shutdown(fd, SHUT_WR);
  char buf[2048];
  for (int total = 0; total < 65536;) {
    int n = QelRecvSome(fd, buf, sizeof buf, 200);
    if (n <= 0) break;
    total += n;
  }
}

void CF10Server::AcceptLoop() {
  while (!m_stop) {
    int err = 0;
    SOCKET c = QelAcceptTcp(m_listener, 500, &err, nullptr, 0);
    if (c == INVALID_SOCKET) continue;
    Serve(c);
    Finish(c);
    closesocket(c);
  }
}

void CF10Server::Serve(int fd) {
  std::string head;
  char buf[2048];
  while (head.find("\r\n\r\n") == std::string::npos && head.find("\n\n") == std::string::npos) {
    if (head.size() >= kMaxRequestHead) {
      const std::string r = Response(431, "Request Header Fields Too Large", "text/plain",
                                     "too large\n", true);
      QelSendAll(fd, r.data(), r.size(), kSendTimeoutMs);
      return;
    }
    int n = QelRecvSome(fd, buf, sizeof buf, kRecvTimeoutMs);
    if (n <= 0) return;
    head.append(buf, static_cast<size_t>(n));
  }
  const std::string r = Answer(head);
  QelSendAll(fd, r.data(), r.size(), kSendTimeoutMs);
}

std::string CF10Server::Answer(const std::string& requestHead) const {
  const size_t lineEnd = requestHead.find_first_of("\r\n");
  const std::string line = requestHead.substr(0, lineEnd);
  const size_t sp1 = line.find(' ');
  const size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos)
    return Response(400, "Bad Request", "text/plain", "bad request\n", true);
  const std::string method = line.substr(0, sp1);
  const std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const bool get = method == "GET";
  if (!get && method != "HEAD")
    return Response(405, "Method Not Allowed", "text/plain", "method not allowed\n", true);
  int setcode = 0;
  std::string code;
  F10Page page{};
  std::string html;
  if (!ParseF10Path(target, &setcode, &code, &page) ||
      !BuildF10Page(m_market, setcode, code, page, &html))
    return NotFound(get);
  return Response(200, "OK", "text/html; charset=gb18030", html, get);
}
