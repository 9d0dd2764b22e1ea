// The quote host program as the run command starts and stops it: the demo market it writes to a
// folder of its own is gone again once the host has been stopped.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct HostRun {
  pid_t pid = -1;
  FILE* log = nullptr;
};

// Starts the host with its log on a pipe.
HostRun StartHost(std::vector<std::string> args) {
  HostRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  std::string exe = QUOTEHOST_PATH;
  std::vector<char*> argv{exe.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  if (posix_spawn(&run.pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) run.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  run.log = fdopen(fds[0], "r");
  return run;
}

// Reads log lines until one holds `what`; returns the rest of that line after it.
bool WaitForLine(FILE* log, const std::string& what, std::string* rest) {
  char line[1024];
  while (std::fgets(line, sizeof line, log)) {
    std::string s = line;
    auto at = s.find(what);
    if (at == std::string::npos) continue;
    s = s.substr(at + what.size());
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (rest) *rest = s;
    return true;
  }
  return false;
}

int StopHost(HostRun& run, int sig) {
  kill(run.pid, sig);
  int status = 0;
  if (waitpid(run.pid, &status, 0) != run.pid) return -1;
  if (run.log) std::fclose(run.log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuoteHostProgram, ADemoFolderOfItsOwnIsRemovedWhenTheHostStops) {
  for (int sig : {SIGTERM, SIGINT}) {
    HostRun run = StartHost({"--demo", "--bind", "127.0.0.1", "--port", "0", "--ext-port", "0",
                             "--f10-port", "0"});
    ASSERT_GT(run.pid, 0);
    ASSERT_NE(run.log, nullptr);
    std::string folder;
    ASSERT_TRUE(WaitForLine(run.log, "demo market in ", &folder));
    ASSERT_TRUE(WaitForLine(run.log, "listening on port ", nullptr));
    EXPECT_TRUE(std::filesystem::exists(folder + "/market.ini")) << folder;
    EXPECT_EQ(StopHost(run, sig), 0);
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
  }
}

TEST(QuoteHostProgram, AMarketFolderGivenToTheDemoIsKept) {
  char tmpl[] = "/tmp/qel_hostexe_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string folder = tmpl;
  HostRun run = StartHost({"--demo", "--market", folder, "--bind", "127.0.0.1", "--port", "0",
                           "--ext-port", "0", "--f10-port", "0"});
  ASSERT_GT(run.pid, 0);
  ASSERT_TRUE(WaitForLine(run.log, "listening on port ", nullptr));
  EXPECT_EQ(StopHost(run, SIGTERM), 0);
  EXPECT_TRUE(std::filesystem::exists(folder + "/market.ini"));
  std::filesystem::remove_all(folder);
}

}  // namespace
