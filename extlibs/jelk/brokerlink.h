// The trading host's connection to its broker: connect and log in, then jobs sent in order from
// a worker thread, each answer handed to the callback of its job.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "extlibs/jelk/jobwire.h"

class CBrokerLink {
 public:
  using Done = std::function<void(const jobwire::Answer&)>;
  ~CBrokerLink();
  // Connects and logs in; false with the broker's or the connection's text.
  bool Open(const std::string& host, int port, const std::string& account,
            std::string password, jobwire::Answer* login, std::string* error);
  // Queues a job; done runs on the worker thread (with an error answer when the link is lost).
  void Post(jobwire::Request request, Done done);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

 private:
  void Run();
  int m_fd = -1;
  uint32_t m_seq = 0;
  bool m_stop = false;
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::pair<jobwire::Request, Done>> m_queue;
  std::thread m_worker;
};
