// Named mutexes across processes (fork): ERROR_ALREADY_EXISTS while another process holds the
// name, release when the holder closes it or dies, ownership that excludes the other process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/sys/mutex.h"
#include "platform/sys/sync.h"

namespace {

std::string UniqueName(const char* what) {
  static int n = 0;
  return "D: qel test " + std::string(what) + " " + std::to_string(getpid()) + "-" + std::to_string(++n) +
         " Qelw Mutex";
}

// A child process that runs commands read from a pipe: 'c' create, 'o' create owned, 'r' release,
// 'x' close; it answers each with one byte: the last error's low byte (or 0/1 for release/close).
class Child {
 public:
  explicit Child(const std::string& name) {
    int down[2], up[2];
    EXPECT_EQ(0, pipe(down));
    EXPECT_EQ(0, pipe(up));
    pid = fork();
    if (pid == 0) {
      close(down[1]);
      close(up[0]);
      HANDLE h = nullptr;
      char cmd;
      while (read(down[0], &cmd, 1) == 1) {
        char answer = 0;
        if (cmd == 'c' || cmd == 'o') {
          h = CreateMutexA(nullptr, cmd == 'o', name.c_str());
          answer = h ? static_cast<char>(GetLastError() & 0xFF) : static_cast<char>(0xEE);
        } else if (cmd == 'r') {
          answer = static_cast<char>(ReleaseMutex(h));
        } else if (cmd == 'x') {
          answer = static_cast<char>(CloseHandle(h));
        }
        if (write(up[1], &answer, 1) != 1) break;
      }
      _exit(0);
    }
    close(down[0]);
    close(up[1]);
    to = down[1];
    from = up[0];
  }
  ~Child() {
    close(to);
    close(from);
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  int Ask(char cmd) {
    EXPECT_EQ(1, write(to, &cmd, 1));
    unsigned char answer = 0xFF;
    EXPECT_EQ(1, read(from, &answer, 1));
    return answer;
  }
  void Kill() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  pid_t pid = -1;
  int to = -1, from = -1;
};

TEST(NamedMutex, SecondOpenerSeesAlreadyExistsAcrossProcesses) {
  std::string name = UniqueName("exists");
  Child child(name);
  ASSERT_EQ(0, child.Ask('c'));   // created: last error 0

  HANDLE h = CreateMutexA(nullptr, FALSE, name.c_str());
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  // Within this process the same name is the same mutex.
  HANDLE again = CreateMutexA(nullptr, FALSE, name.c_str());
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_TRUE(CloseHandle(again));
  EXPECT_TRUE(CloseHandle(h));

  // Closed by the holder: the name is free again.
  EXPECT_EQ(1, child.Ask('x'));
  h = CreateMutexA(nullptr, FALSE, name.c_str());
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  // And now the child is the second one.
  EXPECT_EQ(ERROR_ALREADY_EXISTS, child.Ask('c'));
  EXPECT_TRUE(CloseHandle(h));
  // The mutex lives on while the child holds it, though its creator closed.
  h = CreateMutexA(nullptr, FALSE, name.c_str());
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_NE(nullptr, OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()));
}

TEST(NamedMutex, ACrashedHolderLeavesNoStaleLock) {
  std::string name = UniqueName("crash");
  {
    Child child(name);
    ASSERT_EQ(0, child.Ask('o'));
    HANDLE h = CreateMutexA(nullptr, FALSE, name.c_str());
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    CloseHandle(h);
    child.Kill();
  }
  HANDLE h = CreateMutexA(nullptr, TRUE, name.c_str());
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  EXPECT_TRUE(ReleaseMutex(h));
  CloseHandle(h);
  SetLastError(0);
  EXPECT_EQ(nullptr, OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST(NamedMutex, OwnershipExcludesTheOtherProcess) {
  std::string name = UniqueName("own");
  Child child(name);
  ASSERT_EQ(0, child.Ask('o'));   // created and owned by the child
  HANDLE h = CreateMutexA(nullptr, TRUE, name.c_str());   // existed: not owned by us
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_FALSE(ReleaseMutex(h));
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(h, 50));
  EXPECT_EQ(1, child.Ask('r'));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 5000));
  // Now we own it: the child cannot take it... until we release it.
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(QelRuntimeDir().empty());
  EXPECT_EQ(0u, QelMutexLockPath(name.c_str()).find(QelRuntimeDir()));
  EXPECT_NE(QelMutexLockPath("a b"), QelMutexLockPath("a_b"));   // sanitised alike, kept apart
}

}  // namespace
