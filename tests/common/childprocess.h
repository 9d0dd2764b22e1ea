// A program run by a test: started with its standard error on a pipe (and its standard input
// given), its log read line by line, waited for or stopped by a signal, its /proc status read.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid > 0) Stop(SIGKILL);
    if (log) std::fclose(log);
  }
  // Starts exe; `input` is written to its standard input, which is then closed.
  bool Start(const std::string& exe, const std::vector<std::string>& args, const std::string& input = "") {
    int err[2], in[2];
    if (pipe(err) != 0 || pipe(in) != 0) return false;
    std::string path = exe;
    std::vector<std::string> copy = args;
    std::vector<char*> argv{path.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    close(in[0]);
    // A program that refuses its command line ends before reading its input: the write then
    // fails with EPIPE instead of ending the test by SIGPIPE.
    static const bool kPipeSignalIgnored = (std::signal(SIGPIPE, SIG_IGN), true);
    (void)kPipeSignalIgnored;
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {}
    close(in[1]);
    log = fdopen(err[0], "r");
    return pid > 0;
  }
  // Reads log lines until one holds `what`; the rest of that line after it. Every line read is
  // kept in `output`.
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
  // The exit code once it ends by itself (-1 when killed), all it wrote read.
  int Wait() {
    WaitFor("\x01never");
    return Reap();
  }
  // The exit code, or minus the signal that ended it; a program still running `withinMs` after
  // the signal is killed and reported as kNotStopped.
  static constexpr int kNotStopped = -1000;
  int Stop(int sig, int withinMs = 20000) {
    kill(pid, sig);
    for (int waited = 0; sig != SIGKILL && waited < withinMs; waited += 10) {
      int status = 0;
      pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        pid = -1;
        return Code(status);
      }
      if (r < 0) return -1;
      usleep(10000);
    }
    if (sig == SIGKILL) return Reap();
    kill(pid, SIGKILL);
    Reap();
    return kNotStopped;
  }
  // A number of its /proc status ("VmHWM:" in KiB, "Threads:"), -1 when missing.
  long Status(const std::string& key) const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string k;
    long v = -1;
    while (in >> k)
      if (k == key) {
        in >> v;
        break;
      }
    return v;
  }

  pid_t pid = -1;
  FILE* log = nullptr;
  std::string output;

 private:
  int Reap() {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    pid = -1;
    return Code(status);
  }
  static int Code(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
  }
};
