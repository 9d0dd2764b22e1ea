// The updater Sorvane.exe in a program folder of its own: it refuses addresses, packages outside
// the folder, missing or damaged ones and those whose digest the folder does not list, waits for
// the folder's QelW, unpacks a real package and starts QelW again with "connect".
#include <fcntl.h>
#include <minizip/zip.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/sys/mutex.h"
#include "tests/extlibs_modules/modtest.h"

// Runs the updater as a child process and judges it by its exit code and by what it leaves in the
// folder. For each test, SetUp builds a private program folder with a copy of the updater, a
// script in the place of QelW, a small package and its listed digest. Start launches the child and
// Wait collects it, Run does both in turn, and RestartArgs waits for what the script writes. A
// package's digest must be listed after the package is built, or the updater refuses it.
extern char** environ;

using modtest::ReadFile;
using modtest::TempDir;
using modtest::WriteFile;
namespace fs = std::filesystem;

namespace {

bool MakeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& files) {
  zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (zf == nullptr) return false;
  for (const auto& [name, bytes] : files) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK ||
        zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zf) != ZIP_OK) {
      zipClose(zf, nullptr);
      return false;
    }
  }
  // Closing writes the archive's directory, so a failure here spoils the package as much as a
  // failed entry does.
  return zipClose(zf, nullptr) == ZIP_OK;
}

class SorvaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(SORVANE_PATH, Prog() / "Sorvane.exe");
    fs::permissions(Prog() / "Sorvane.exe", fs::perms::owner_all);
    // A stand-in QelW that records how it was started.
    WriteFile(Prog() / "QelW",
              "#!/bin/sh\nd=$(dirname \"$0\")\npwd > \"$d/cwd.txt\"\n"
              "printf '%s\\n' \"$@\" > \"$d/args.tmp\"\nmv \"$d/args.tmp\" \"$d/args.txt\"\n");
    fs::permissions(Prog() / "QelW", fs::perms::owner_all);
    fs::create_directory(Prog() / "update");
    ASSERT_TRUE(MakeZip(Prog() / "update" / "qelw3_tcpip.zip",
                        {{"newfile.txt", "hello"}, {"sub/inner.txt", "inner"}}));
    ListDigest("qelw3_tcpip.zip", Digest(Prog() / "update" / "qelw3_tcpip.zip"));
  }

  static std::string Digest(const fs::path& file) {
    char hex[65];
    return GetFileSHA256Str(QelSystemPath(file.string()).c_str(), hex) ? hex : "";
  }
  // The package list of the folder: Connect.cfg [AutoupSHA256] name=digest.
  void ListDigest(const std::string& name, const std::string& digest) {
    // Entries pile up in m_list and the whole file is written anew each time, so earlier packages
    // stay listed.
    m_list += name + "=" + digest + "\r\n";
    WriteFile(Prog() / "Connect.cfg", "[AutoupSHA256]\r\n" + m_list);
  }

  const fs::path& Prog() const { return m_prog.path(); }

  pid_t Start(const std::vector<std::string>& args) {
    std::string exe = (Prog() / "Sorvane.exe").string();
    std::vector<char*> argv{exe.data()};
    // argv needs writable strings, and these copies must live until posix_spawn returns.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int r = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return r == 0 ? pid : -1;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    // The check for a negative pid matters: waitpid reads -1 as any child and could collect the
    // wrong one.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Run(const std::vector<std::string>& args) { return Wait(Start(args)); }

  // QelW's arguments once it has written them (it runs detached).
  std::string RestartArgs() {
    // At most 100 waits of 50 ms, about 5 seconds. The script writes args.tmp and then renames it,
    // so args.txt is complete once it exists; if it never comes, the result is empty.
    for (int i = 0; i < 100 && !fs::exists(Prog() / "args.txt"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ReadFile(Prog() / "args.txt");
  }

  TempDir m_prog;
  TempDir m_outside;
  std::string m_list;
};

TEST_F(SorvaneTest, RefusesBadRequestsAndTouchesNothing) {
  ASSERT_TRUE(MakeZip(m_outside.path() / "other.zip", {{"evil.txt", "x"}}));
  WriteFile(Prog() / "update" / "notes.txt", "x");
  WriteFile(Prog() / "update" / "bad.zip", "this is no zip archive");
  // Listed with its true digest, so the refusal comes from the damaged archive itself: 7, not 9.
  ListDigest("bad.zip", Digest(Prog() / "update" / "bad.zip"));
  ASSERT_TRUE(MakeZip(Prog() / "update" / "unlisted.zip", {{"evil.txt", "x"}}));
  ASSERT_TRUE(MakeZip(Prog() / "update" / "changed.zip", {{"evil.txt", "x"}}));
  // A digest of full length but of another package; short.zip below gets its own digest with only
  // 63 of the 64 digits.
  ListDigest("changed.zip", Digest(Prog() / "update" / "qelw3_tcpip.zip"));
  ASSERT_TRUE(MakeZip(Prog() / "update" / "short.zip", {{"evil.txt", "x"}}));
  ListDigest("short.zip", Digest(Prog() / "update" / "short.zip").substr(0, 63));
  fs::create_directory_symlink(m_outside.path(), Prog() / "link");
  struct Case { const char* why; std::vector<std::string> args; int exit; };
  const Case cases[] = {
      {"no arguments", {}, 2},
      {"not for qelw", {"update/qelw3_tcpip.zip&other&7.50&0"}, 2},
      {"unknown mode", {"update/qelw3_tcpip.zip&qelw&7.50&5"}, 2},
      {"an address", {"Sorvane", "http://up.example.com/pkg/qelw3_tcpip.zip&qelw&7.50"}, 3},
      {"an address in one word", {"Sorvane https://x/qelw3_tcpip.zip&qelw&7.50&1"}, 3},
      {"not a zip file", {"update/notes.txt&qelw&7.50&0"}, 4},
      {"outside the folder", {(m_outside.path() / "other.zip").string() + "&qelw&7.50&0"}, 4},
      {"outside through ..",
       {"../" + m_outside.path().filename().string() + "/other.zip&qelw&1&0"}, 4},
      {"outside through a link", {"link/other.zip&qelw&7.50&0"}, 4},
      {"missing", {"update/none.zip&qelw&7.50&0"}, 5},
      {"damaged", {"update\\bad.zip&qelw&7.50&0"}, 7},
      {"no digest listed", {"update/unlisted.zip&qelw&7.50&0"}, 9},
      {"another digest listed", {"update/changed.zip&qelw&7.50&2"}, 9},
      {"a cut digest listed", {"update/short.zip&qelw&7.50&1"}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Run(c.args), c.exit);
  }
  // evil.txt is the only entry of the other valid packages, so its presence would show that one of
  // them had been unpacked here.
  EXPECT_FALSE(fs::exists(Prog() / "evil.txt"));
  EXPECT_FALSE(fs::exists(Prog() / "args.txt"));   // QelW was not started
}

TEST_F(SorvaneTest, AppliesThePackageAndRestartsWithConnect) {
  // The listed digest in capitals matches too.
  std::string upper = Digest(Prog() / "update" / "qelw3_tcpip.zip");
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  // Drops the entry SetUp made in small letters, which would match by itself.
  m_list.clear();
  ListDigest("qelw3_tcpip.zip", upper);
  // The package is named with a backslash and in capitals, yet must lead to update/qelw3_tcpip.zip
  // and its listed digest.
  EXPECT_EQ(Run({"Sorvane", "update\\QELW3_TCPIP.zip&qelw&7.50&2"}), 0);
  EXPECT_EQ(ReadFile(Prog() / "newfile.txt"), "hello");
  EXPECT_EQ(ReadFile(Prog() / "sub" / "inner.txt"), "inner");
  // The script prints each argument on a line of its own, so this means exactly one argument.
  EXPECT_EQ(RestartArgs(), "connect\n");
  std::string cwd = ReadFile(Prog() / "cwd.txt");
  EXPECT_EQ(fs::path(cwd.substr(0, cwd.find('\n'))), Prog());
}

TEST_F(SorvaneTest, WaitsForTheRunningQelWOfItsFolder) {
  std::string name = QelSystemPath(Prog().string() + "/") + "Qelw Mutex";
  // The name has to equal the one the updater waits on: the folder's system path and the suffix,
  // in small letters and with each backslash made a space.
  for (char& c : name) c = c == '\\' ? ' ' : static_cast<char>(std::tolower(c));
  HANDLE running = CreateMutexA(nullptr, FALSE, name.c_str());
  ASSERT_NE(running, nullptr);
  pid_t pid = Start({"update/qelw3_tcpip.zip&qelw&7.50&0"});
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  int status = 0;
  // With WNOHANG, 0 means the child still runs; it is not collected here, so Wait can do that
  // later.
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0);   // still waiting
  EXPECT_FALSE(fs::exists(Prog() / "newfile.txt"));
  CloseHandle(running);
  EXPECT_EQ(Wait(pid), 0);
  EXPECT_EQ(ReadFile(Prog() / "newfile.txt"), "hello");
  EXPECT_EQ(RestartArgs(), "connect\n");
}

TEST_F(SorvaneTest, SaysWhenQelWCannotBeStartedAgain) {
  fs::remove(Prog() / "QelW");
  EXPECT_EQ(Run({"update/qelw3_tcpip.zip&qelw&7.50&1"}), 8);
  // The package is already unpacked when the restart fails, so code 8 does not mean that the
  // folder was left as it was.
  EXPECT_EQ(ReadFile(Prog() / "newfile.txt"), "hello");
}

}  // namespace
