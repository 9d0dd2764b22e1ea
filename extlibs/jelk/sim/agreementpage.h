// The page the simulator serves the automatic-exercise agreement on, on the loopback only: the
// address its status query names when the agreement is read in the browser.
#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib { class Server; }

class CAgreementPageServer {
 public:
  CAgreementPageServer();
  ~CAgreementPageServer();
  // Listens on 127.0.0.1 (port 0: any free one); FALSE when it cannot.
  bool Start(int port = 0);
  void Stop();
  // "http://127.0.0.1:N/agreement", empty before Start.
  std::string Url() const;
  int Port() const { return m_port; }

 private:
  std::unique_ptr<httplib::Server> m_http;
  std::thread m_thread;
  int m_port = 0;
};
