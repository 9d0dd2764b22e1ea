// Processes and the shell: command-line splitting, arguments and working folder reaching a real
// child intact, waits and exit codes, termination, and missing programs taking the "not found"
// road.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/process.h"
#include "platform/sys/sync.h"
#include "platform/sys/thread.h"
#include "tests/common/testfolders.h"

namespace {

namespace fs = std::filesystem;

// Plain literals in these tests are in a GB encoding, while the helper's dump holds UTF-8. The
// expected text therefore comes from a u8 literal, whose char8_t bytes are only viewed as char
// here.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The folder and the arguments the helper wrote.
std::vector<std::string> Dump(const std::string& file) {
  // Each item in the file ends in a zero byte. Empty items are kept, and a tail without its zero
  // is dropped, so a half-written file gives fewer items, not a wrong one: "a", zero, zero, "b"
  // yields "a" and "".
  std::ifstream in(file, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> items;
  for (size_t i = 0; i < all.size();) {
    size_t z = all.find('\0', i);
    if (z == std::string::npos) break;
    items.push_back(all.substr(i, z - i));
    i = z + 1;
  }
  return items;
}

// Each test works in a folder of its own, which is removed afterwards with whatever the test left
// in it.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tmpl = MakeTestRoot("proc");
    ASSERT_FALSE(tmpl.empty());
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

TEST(CommandLine, SplitsWithThePlatformsQuotingRules) {
  using V = std::vector<std::string>;
  struct Case { const char* line; V args; };
  // Backslashes are special only before a quote. The four before the closing quote of "end" become
  // two and the quote still closes, while a single one before a quote makes that quote literal. In
  // a\b they stay as they are. A doubled quote inside quotes gives one quote, and quotes in
  // mid-word join the pieces: ab"c d"e is one argument.
  const Case cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  \"C:\\Program Files\\x.exe\"  \"a b\"\tc ", {"C:\\Program Files\\x.exe", "a b", "c"}},
      {"p \"say \\\"hi\\\"\"", {"p", "say \"hi\""}},
      {"p back\\\\slash a\\b", {"p", "back\\\\slash", "a\\b"}},
      {"p \"end\\\\\\\\\" x", {"p", "end\\\\", "x"}},
      {"p \"x\"\"y\"", {"p", "x\"y"}},
      {"p ab\"c d\"e", {"p", "abc de"}},
      {"p \"\"", {"p", ""}},
      {"p \"unclosed arg", {"p", "unclosed arg"}},
      {"C:\\dir\\prog\\ x", {"C:\\dir\\prog\\", "x"}},   // no backslash rules for the program
      {"p 行情 \"股\\票\"", {"p", "行情", "股\\票"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.args, QelSplitCommandLine(c.line)) << c.line;
  // A GB character whose trail byte is a backslash, before a quote, is one character.
  EXPECT_EQ((V{"p", "\x81\x5C", "q"}), QelSplitCommandLine("p \"\x81\x5C\" q"));
}

TEST_F(ProcessTest, QuotedArgumentsReachTheChildIntact) {
  std::string out = dir + "/dump.bin";
  // The folder is created as "Work" but passed below as "\WORK". The child reports the name on
  // disk, which shows that both case and separators were resolved before it started.
  fs::create_directories(dir + "/Work");
  // The first argument tells the helper where to write. It does not appear in the dump, which
  // begins with the working folder and goes on with the second argument.
  std::string line = std::string("\"") + QEL_ARGDUMP + "\" \"" + out +
                     "\" \"a b\" \"say \\\"hi\\\"\" back\\\\slash \"x\"\"y\" 行情 \"\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // The command line is passed as a writable buffer, hence data() on a std::string that is not
  // const.
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             (dir + "\\WORK").c_str(), &si, &pi));
  EXPECT_NE(0u, pi.dwProcessId);
  // The dump is read only after this wait, since the helper has surely finished writing once it
  // has exited.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 10000));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  // The variable starts at 0, so 7 can only have come from the child.
  EXPECT_EQ(7u, code);
  // The thread handle must already be signalled when the process has ended, so no time is allowed
  // here.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hThread, 0));
  EXPECT_TRUE(CloseHandle(pi.hThread));
  EXPECT_TRUE(CloseHandle(pi.hProcess));
  // A closed process handle is refused like any other stale handle.
  EXPECT_FALSE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ((std::vector<std::string>{dir + "/Work", "a b", "say \"hi\"", "back\\\\slash", "x\"y", U8(u8"行情"), ""}),
            Dump(out));

  // ShellExecute on an executable file splits its parameters the same way.
  std::string params = "\"" + out + "\" one \"two three\"";
  HINSTANCE r = ShellExecuteA(nullptr, "open", QEL_ARGDUMP, params.c_str(), dir.c_str(), SW_SHOWNORMAL);
  // The result is not a real instance handle: values above 32 mean success, and those up to 32 are
  // error codes.
  EXPECT_GT(reinterpret_cast<INT_PTR>(r), 32);
  // ShellExecuteA gives back no process to wait for, so the file is polled for up to 500 times 10
  // ms, about five seconds. The earlier run left seven items, so a count of three also tells the
  // new dump from the old one.
  for (int i = 0; i < 500 && Dump(out).size() != 3; ++i) Sleep(10);
  EXPECT_EQ((std::vector<std::string>{dir, "one", "two three"}), Dump(out));
}

TEST_F(ProcessTest, MissingProgramsTakeTheNotFoundRoad) {
  std::string missing = dir + "\\NoSuch.exe";
  EXPECT_LE(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", missing.c_str(), nullptr, nullptr, SW_SHOW)), 32);
  // Here the folder itself is missing, which is reported as a missing path and not as a missing
  // file.
  EXPECT_EQ(SE_ERR_PNF, reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", (dir + "\\no\\x.exe").c_str(), nullptr, nullptr, SW_SHOW)));
  EXPECT_EQ(SE_ERR_FNF, reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "QelNoSuchProgram.exe", "a b", nullptr, SW_SHOW)));
  EXPECT_EQ(SE_ERR_FNF, reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, "", nullptr, nullptr, SW_SHOW)));
  // The file is missing too, yet the answer is about the verb: "print" is turned down before the
  // file matters.
  EXPECT_EQ(SE_ERR_NOASSOC, reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "print", missing.c_str(), nullptr, nullptr, SW_SHOW)));
  // WinExec returns the error code itself, and the program name is the first word of its line.
  EXPECT_EQ(static_cast<UINT>(ERROR_FILE_NOT_FOUND), WinExec("QelNoSuchProgram --x", SW_SHOW));

  std::string line = "QelNoSuchProgram arg";
  STARTUPINFOA si = {};
  PROCESS_INFORMATION pi = {};
  EXPECT_FALSE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  // A file that is there but cannot run.
  std::ofstream(dir + "/text.exe") << "not a program";
  // The quotes keep the path in one piece if the temporary folder's name has a blank in it.
  line = "\"" + dir + "/text.exe\"";
  EXPECT_FALSE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // Only failure with some error set is required here. The exact code is left open.
  EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  std::string bad = std::string("\"") + QEL_ARGDUMP + "\"";
  // The program is good and only the working folder is missing, so this failure must be told apart
  // from a missing program.
  EXPECT_FALSE(CreateProcessA(nullptr, bad.data(), nullptr, nullptr, FALSE, 0, nullptr, (dir + "/none").c_str(), &si, &pi));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIRECTORY), GetLastError());
}

TEST_F(ProcessTest, TerminateAndWaitWithTimeOut) {
  // Thirty seconds is longer than the waits in this test together, so the child ends early only
  // through TerminateProcess.
  std::string line = "/bin/sleep 30";
  STARTUPINFOA si = {};
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(pi.hProcess, 30));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  // STILL_ACTIVE is an ordinary number, 259, delivered as an exit code. The call itself succeeds
  // while the child runs, so success alone does not mean that the child has ended.
  EXPECT_EQ(STILL_ACTIVE, code);
  EXPECT_EQ(pi.dwProcessId, GetProcessId(pi.hProcess));
  EXPECT_TRUE(TerminateProcess(pi.hProcess, 9));
  // Termination is only requested by the call above. The exit code is final once the handle is
  // signalled.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 10000));
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(9u, code);
  // A process that has ended cannot be terminated again, and the 9 read before is its final code.
  EXPECT_FALSE(TerminateProcess(pi.hProcess, 1));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_NE(0u, GetCurrentProcessId());
}

// A started program holds the standard descriptors only, whatever this one has open without
// close-on-exec (sockets, shared memory, files).
TEST_F(ProcessTest, TheChildInheritsOnlyTheStandardDescriptors) {
  int fds[2];
  // Both ends of the pipe, like the file opened next, would pass through a plain fork and exec, so
  // they are real candidates for a leak.
  ASSERT_EQ(0, pipe(fds));  // no O_CLOEXEC
  const int file = open((dir + "/held").c_str(), O_CREAT | O_RDWR, 0600);
  ASSERT_GE(file, 0);
  std::string line = "/bin/sleep 30";
  STARTUPINFOA si = {};
  PROCESS_INFORMATION pi = {};
  // Handle inheritance is asked for with TRUE, and even then nothing beyond descriptors 0, 1 and 2
  // may reach the child.
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
  std::vector<std::string> held;
  // The entries of this folder are the child's open descriptors, named by number. They can be
  // listed only while the child lives, which is why it sleeps.
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pi.dwProcessId) + "/fd"))
    held.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before the comparison.
  std::sort(held.begin(), held.end());
  EXPECT_EQ((std::vector<std::string>{"0", "1", "2"}), held);
  EXPECT_TRUE(TerminateProcess(pi.hProcess, 9));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 10000));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  close(fds[0]);
  close(fds[1]);
  close(file);
}

}  // namespace
