// The HTTP client against a small HTTP server of the test's own on the loopback: a whole body,
// a short body, a chunked body, a redirect, an empty body, an error status, a time-out, and the
// fragment left out of the request.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "app/net/httphelpers.h"
#include "tests/common/testfolders.h"

namespace {

// Answers each connection with what the handler returns for the request line; `hold` keeps a
// connection open without answering until the server stops.
class TestHttpServer {
 public:
  using Handler = std::function<std::string(const std::string& requestLine, bool* hold)>;
  // The address is zeroed, so port 0 lets the system choose a free one, and getsockname then tells
  // which. Listening starts before the thread does, so a client may connect as soon as the
  // constructor returns.
  explicit TestHttpServer(Handler h) : m_handler(std::move(h)) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    ::listen(m_fd, 8);
    m_thread = std::thread([this] { Run(); });
  }
  // The order matters: the flag is set first, then shutting the socket down ends a waiting accept,
  // and Run returns so that the join can finish.
  ~TestHttpServer() {
    m_stop = true;
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
    m_thread.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  // Ask for it after a request was answered: the server thread sets it before it sends the answer.
  std::string LastRequestLine() const { return m_last; }

 private:
  // Takes one connection after another, one request on each, and closes it after the answer. A
  // redirect therefore reaches the handler as a second connection.
  void Run() {
    while (!m_stop) {
      int c = ::accept(m_fd, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char buf[2048];
      // A request may arrive in pieces, so reading goes on to the blank line that ends the
      // headers. A request body is not looked at.
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, (size_t)n);
      }
      m_last = req.substr(0, req.find("\r\n"));
      bool hold = false;
      std::string answer = m_handler(m_last, &hold);
      ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
      if (hold) {
        // Until the client gives up (it closes) or the server stops.
        while (!m_stop && ::recv(c, buf, sizeof buf, 0) > 0) {}
      }
      ::close(c);
    }
  }
  Handler m_handler;
  int m_fd = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::string m_last;
  std::thread m_thread;
};

// The head is given without its last line break; the first \r\n ends the last header and the
// second ends the header block.
std::string Answer(const std::string& head, const std::string& body) { return head + "\r\n\r\n" + body; }

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(HttpDownload, EachAnswerGivesItsResult) {
  TestHttpServer server([](const std::string& line, bool* hold) -> std::string {
    // Matches anywhere in the request line, so "/whole?a=1" and the target of the redirect get
    // this answer too.
    if (line.find("/whole") != std::string::npos)
      return Answer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close", "hello");
    // Promises 100 bytes and closes after 9, which must count as a failure and not as a shorter
    // file.
    if (line.find("/short") != std::string::npos)
      return Answer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close", "only part");
    if (line.find("/chunked") != std::string::npos)
      return Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close",
                    "4\r\nabcd\r\n3\r\nefg\r\n0\r\n\r\n");
    if (line.find("/moved") != std::string::npos)
      return Answer("HTTP/1.1 302 Found\r\nLocation: /whole\r\nContent-Length: 0\r\nConnection: close", "");
    // No length is given; the closed connection ends the body, so nothing at all is a complete,
    // empty answer.
    if (line.find("/empty") != std::string::npos)
      return Answer("HTTP/1.1 200 OK\r\nConnection: close", "");
    if (line.find("/missing") != std::string::npos)
      return Answer("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close", "not found");
    *hold = true;   // /slow: headers never come
    return "";
  });
  const std::string dir = MakeTestRoot("http");
  ASSERT_FALSE(dir.empty());
  std::string path = dir + "/pic.png";
  HttpOptions quick;
  // Short, because the /slow case waits for the whole of it.
  quick.timeoutMs = 400;
  struct Case {
    const char* url;
    int result;
    HttpFault fault;
    const char* body;   // null: no file is left
  } cases[] = {
      {"/whole", 1, HttpFault::None, "hello"},
      {"/short", -1, HttpFault::ShortBody, nullptr},
      {"/chunked", 1, HttpFault::None, "abcdefg"},
      {"/moved", 1, HttpFault::None, "hello"},
      {"/empty", 0, HttpFault::None, ""},
      {"/missing", -1, HttpFault::Status, nullptr},
      {"/slow", -1, HttpFault::Timeout, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Each case starts with an old file in place: success must replace all of it, failure must
    // remove it, and the empty answer must leave a file of no bytes.
    std::ofstream(path) << "old content";
    HttpResult r;
    EXPECT_EQ(c.result, HttpDownloadToFile(path.c_str(), server.Url(c.url).c_str(), &r, quick));
    EXPECT_EQ((int)c.fault, (int)r.fault);
    EXPECT_EQ(c.body != nullptr, std::filesystem::exists(path));
    if (c.body) EXPECT_EQ(c.body, ReadAll(path));
  }
  // The fragment is not part of the request; addresses other than http(s) are refused.
  EXPECT_EQ(1, HttpDownloadToFile(path.c_str(), server.Url("/whole?a=1#part").c_str(), nullptr, quick));
  EXPECT_EQ("GET /whole?a=1 HTTP/1.1", server.LastRequestLine());
  HttpResult r;
  EXPECT_EQ(-1, HttpDownloadToFile(path.c_str(), "file:///etc/passwd", &r, quick));
  EXPECT_EQ((int)HttpFault::BadUrl, (int)r.fault);
  // The address is good and the folder does not exist, so the fault has to be the file's and not
  // the connection's.
  EXPECT_EQ(-1, HttpDownloadToFile((dir + "/no/such/folder/x").c_str(), server.Url("/whole").c_str(), &r, quick));
  EXPECT_EQ((int)HttpFault::File, (int)r.fault);
  std::filesystem::remove_all(dir);
}

TEST(HttpGet, KeepsTheStatusAndCapsTheBody) {
  TestHttpServer server([](const std::string&, bool*) {
    return Answer("HTTP/1.1 500 Oops\r\nContent-Length: 10\r\nConnection: close", "0123456789");
  });
  std::string body;
  HttpOptions o;
  // The body is cut to its first 4 bytes, and the cut is not reported as a fault.
  o.maxBody = 4;
  HttpResult r = HttpGet(server.Url("/check").c_str(), &body, o);
  EXPECT_EQ((int)HttpFault::None, (int)r.fault);
  // For HttpGet an error status is an answer like any other: the status and body are handed over
  // with no fault, where the download above reports HttpFault::Status for a 404.
  EXPECT_EQ(500, r.status);
  EXPECT_EQ("0123", body);
  // Nothing is expected to listen on port 1, so the connection itself is refused.
  EXPECT_EQ((int)HttpFault::Connect, (int)HttpGet("http://127.0.0.1:1/", &body).fault);
}

}  // namespace
