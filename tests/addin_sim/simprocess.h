// The brokersim program run by a test: started with its log on a pipe, waited for, stopped by a
// signal, its memory's high-water mark read.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

class SimProcess {
 public:
  SimProcess() = default;
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  ~SimProcess() {
    if (pid > 0) Stop(SIGKILL);
    if (log) std::fclose(log);
  }
  // Starts the program; `input` is written to its standard input, which is then closed.
  bool Start(const std::vector<std::string>& args, const std::string& input = "") {
    int err[2], in[2];
    if (pipe(err) != 0 || pipe(in) != 0) return false;
    std::string exe = BROKERSIM_PATH;
    std::vector<std::string> copy = args;
    std::vector<char*> argv{exe.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    close(in[0]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {}
    close(in[1]);
    log = fdopen(err[0], "r");
    return pid > 0;
  }
  // Reads log lines until one holds `what`; the rest of that line after it.
  bool WaitFor(const std::string& what, std::string* rest = nullptr) {
    char line[1024];
    while (log && std::fgets(line, sizeof line, log)) {
      std::string s = line;
      output += s;
      auto at = s.find(what);
      if (at == std::string::npos) continue;
      s = s.substr(at + what.size());
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      if (rest) *rest = s;
      return true;
    }
    return false;
  }
  // The exit code once it ends by itself (-1 when killed), with all it wrote.
  int Wait() {
    WaitFor("\x01never");
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Stop(int sig) {
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  // The resident high-water mark in KiB (VmHWM).
  long PeakKb() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long kb = -1;
    while (in >> key) {
      if (key == "VmHWM:") {
        in >> kb;
        break;
      }
    }
    return kb;
  }
  int Threads() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    int n = -1;
    while (in >> key) {
      if (key == "Threads:") {
        in >> n;
        break;
      }
    }
    return n;
  }

  pid_t pid = -1;
  FILE* log = nullptr;
  std::string output;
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
