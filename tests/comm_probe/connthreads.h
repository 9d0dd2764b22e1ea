// The listener of the probe tests' hosts and proxies: a loopback port whose every accepted
// connection is served on a thread of its own; stopping shuts them all down and joins them.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/tcp.h"

class ConnectionThreads {
 public:
  // Listens on 127.0.0.1 at a free port and runs serve(fd) for each connection accepted. Make it
  // the owner's last member, so that it starts last and stops before the rest is gone.
  explicit ConnectionThreads(std::function<void(int fd)> serve) : m_serve(std::move(serve)) {
    int err = 0;
    m_listener = QelListenTcp("127.0.0.1", 0, 16, &err);
    m_port = QelSocketPort(m_listener);
    m_thread = std::thread([this] { Accept(); });
  }
  ~ConnectionThreads() {
    m_stop = true;
    QelShutdownSocket(m_listener);
    m_thread.join();
    {
      std::lock_guard<std::mutex> g(m_lock);
      for (int fd : m_fds) QelShutdownSocket(fd);
    }
    for (std::thread& t : m_clients) t.join();
    for (int fd : m_fds) closesocket(fd);
    closesocket(m_listener);
  }
  int Port() const { return m_port; }
  bool Stopping() const { return m_stop; }
  // Another socket a connection opened, shut down and closed with the connections.
  void Track(int fd) {
    std::lock_guard<std::mutex> g(m_lock);
    m_fds.push_back(fd);
  }

 private:
  void Accept() {
    while (!m_stop) {
      int err = 0;
      SOCKET s = QelAcceptTcp(m_listener, 100, &err, nullptr, 0);
      if (s == INVALID_SOCKET) continue;
      std::lock_guard<std::mutex> g(m_lock);
      m_fds.push_back(s);
      m_clients.emplace_back([this, s] { m_serve(s); });
    }
  }

  std::function<void(int fd)> m_serve;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  std::mutex m_lock;
  std::vector<std::thread> m_clients;
  std::vector<int> m_fds;
};
