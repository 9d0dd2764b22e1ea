// CF10Server: the F10 pages of the market over HTTP on a port of their own (GET and HEAD of
// "/f10/<setcode>/<code>/<page>.html", and an index's interval page "/site/ab_gxd.html" with its
// query; every other path answers 404), served by the HTTP
// server library: a pool of workers that grows with the connections open, keep-alive, and
// time-outs per connection, so that idle or slow connections delay no other client's page.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>

class CMarketFolder;

class CF10Server {
 public:
  // How long a connection may take (ms): to send the first byte of a request, and of each
  // further one on a kept-alive connection; to send a whole request head and take its answer
  // once it has begun; and the requests one connection may make.
  static constexpr int kFirstByteMs = 3000;
  static constexpr int kKeepAliveMs = 5000;
  static constexpr int kRequestMs = 10000;
  static constexpr int kRequestsPerConnection = 100;
  // A request head longer than this is cut off without an answer (pages take no body).
  static constexpr size_t kMaxHeadBytes = 16 * 1024;
  // Workers: the least kept, and the most (a connection beyond them waits for a free one).
  static constexpr int kMinWorkers = 4;
  static constexpr int kMaxWorkers = 256;

  explicit CF10Server(const CMarketFolder& market);
  ~CF10Server();
  CF10Server(const CF10Server&) = delete;
  CF10Server& operator=(const CF10Server&) = delete;

  // Listens on bindAddr (NULL or "": every interface) and port (0: any free port).
  bool Start(const char* bindAddr, int port, std::string* error);
  int Port() const { return m_port; }
  void Stop();

  // What a GET of the path and its decoded query answers: the page, or 404 for any path that is no
  // page of the market.
  using Query = std::multimap<std::string, std::string>;
  struct Reply {
    int status = 404;
    std::string type;
    std::string body;
  };
  Reply Answer(const std::string& path, const Query& query = {}) const;

 private:
  class Http;

  const CMarketFolder& m_market;
  std::unique_ptr<Http> m_http;
  std::thread m_thread;
  int m_port = 0;
};
