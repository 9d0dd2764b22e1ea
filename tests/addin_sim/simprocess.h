// The brokersim program run by a test, and a free port for it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "tests/common/childprocess.h"

class SimProcess : public ChildProcess {
 public:
  bool Start(const std::vector<std::string>& args, const std::string& input = "") {
    return ChildProcess::Start(BROKERSIM_PATH, args, input);
  }
  long PeakKb() const { return Status("VmHWM:"); }   // the resident high-water mark
  int Threads() const { return (int)Status("Threads:"); }
};

// A port free on the loopback now.
inline int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  ::bind(fd, (sockaddr*)&a, sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, (sockaddr*)&a, &len);
  ::close(fd);
  return ntohs(a.sin_port);
}
