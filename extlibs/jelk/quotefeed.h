// Option quotes for the trading host and its broker: a blocking client of the extended quote host that asks the
// snapshot (function 9211) of one security at a time, logging in anonymously.
#pragma once

#include <mutex>
#include <string>

struct SimQuote {
  double last = 0, bid = 0, ask = 0;
};

class CQuoteFeed {
 public:
  CQuoteFeed(std::string host, int port) : m_host(std::move(host)), m_port(port) {}
  ~CQuoteFeed();
  // The snapshot of (market, code); false when the host cannot be reached or lacks it.
  bool Quote(int market, const std::string& code, SimQuote* out);

 private:
  bool Connect();
  void Close();
  std::string m_host;
  int m_port;
  int m_sock = -1;
  unsigned short m_nextId = 1;
  std::mutex m_lock;
};
