// The broker simulator's listener: one thread per connection, a login first, then jobs answered
// in order; a background pass fills pending orders against the quotes.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "extlibs/jelk/sim/brokerservice.h"

class CBrokerServer {
 public:
  explicit CBrokerServer(CBrokerService* service) : m_service(service) {}
  ~CBrokerServer() { Stop(); }
  // Listens on the loopback address and port (0: any free port).
  bool Start(const char* bindAddr, int port, std::string* error);
  int Port() const { return m_port; }
  void Stop();

 private:
  void AcceptLoop();
  void Serve(int fd);
  CBrokerService* m_service;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_accept;
  std::thread m_filler;
  std::mutex m_lock;
  std::list<std::pair<int, std::thread>> m_clients;
};
