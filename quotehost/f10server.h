// CF10Server: the F10 pages of the market over HTTP on a port of their own (GET of
// "/f10/<setcode>/<code>/<page>.html"); every other path answers 404.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class CMarketFolder;

class CF10Server {
 public:
  explicit CF10Server(const CMarketFolder& market) : m_market(market) {}
  ~CF10Server() { Stop(); }
  CF10Server(const CF10Server&) = delete;
  CF10Server& operator=(const CF10Server&) = delete;

  // Listens on bindAddr (NULL or "": every interface) and port (0: any free port).
  bool Start(const char* bindAddr, int port, std::string* error);
  int Port() const { return m_port; }
  void Stop();

  // The whole answer (status line, headers, body) to one request's head.
  std::string Answer(const std::string& requestHead) const;

 private:
  void AcceptLoop();
  void Serve(int fd);

  const CMarketFolder& m_market;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};
