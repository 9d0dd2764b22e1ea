// A small HTTP server for the browser tests: fixed pages by path on 127.0.0.1, served from the
// test's own event loop, with the number of requests of each path.
#pragma once

#include <map>
#include <string>

class QTcpServer;

class TestPageServer {
 public:
  TestPageServer();
  ~TestPageServer();
  // Listens on a free port of the address; 0 when it cannot.
  int Start(const char* address = "127.0.0.1");
  int Port() const { return m_port; }
  std::string Url(const std::string& path) const;
  void Put(const std::string& path, const std::string& body,
           const std::string& type = "text/html; charset=utf-8");
  int Hits(const std::string& path) const;

 private:
  QTcpServer* m_server = nullptr;
  int m_port = 0;
  std::string m_address;
  std::map<std::string, std::pair<std::string, std::string>> m_pages;
  std::map<std::string, int> m_hits;
};

// Runs the event loop until cond holds or ms pass; the final value of cond.
template <class F>
bool WaitUntil(F cond, int ms = 30000);
bool WaitUntilImpl(bool (*cond)(void*), void* arg, int ms);
template <class F>
bool WaitUntil(F cond, int ms) {
  return WaitUntilImpl([](void* a) { return (*static_cast<F*>(a))(); }, &cond, ms);
}
