// The main of every test program. The run gets a private folder, made by mkdtemp under $TMPDIR
// (else /tmp), which becomes its working folder, $TMPDIR, $HOME, XDG configuration, cache, data
// and runtime folders: no test reads the user's files or writes a fixed path that another run of
// the suite (a second clone on the same machine) also uses. The folder is removed when every test passed;
// otherwise it is kept (pictures of failed comparisons are there) and named on stderr.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "tests/common/testfolders.h"

namespace {

std::string ProgramName(const char* argv0) {
  std::string name = argv0 ? std::filesystem::path(argv0).filename().string() : "";
  return name.empty() ? "test" : name;
}

// The private folder with its sub-folders, set in the environment; "" when it cannot be made.
std::string MakeRunFolder(const std::string& program) {
  std::string root = TestTempBase() + "/" + program + "-XXXXXX";
  if (!mkdtemp(root.data())) return "";
  for (const char* d : {"/home", "/home/.config", "/home/.cache", "/home/.local", "/home/.local/share",
                        "/run"})
    if (mkdir((root + d).c_str(), 0700) != 0) return "";
  setenv("TMPDIR", root.c_str(), 1);
  setenv("TEST_TMPDIR", root.c_str(), 1);   // GoogleTest's TempDir()
  setenv("HOME", (root + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root + "/home/.cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/home/.local/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
  // A file named relative to the working folder lands here too.
  if (chdir(root.c_str()) != 0) return "";
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = MakeRunFolder(ProgramName(argc > 0 ? argv[0] : nullptr));
  if (root.empty()) {
    std::fprintf(stderr, "cannot make the test run's folder under %s\n", TestTempBase().c_str());
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  if (rc == 0) {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  } else {
    std::fprintf(stderr, "the test run's files are kept in %s\n", root.c_str());
  }
  return rc;
}
