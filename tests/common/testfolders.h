// The tests' temporary folders: a fresh folder under $TMPDIR with the sub-folders a test needs
// (under ctest $TMPDIR is the test program's private folder, see test_main.cpp), and the client's
// program, user, Connect.cfg and local-history paths set to one.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/appdirs.h"
#include "platform/sys/files.h"

// The folder temporary files go to: $TMPDIR when it names a folder, else /tmp.
inline std::string TestTempBase() {
  const char* t = std::getenv("TMPDIR");
  struct stat st;
  if (t && *t == '/' && stat(t, &st) == 0 && S_ISDIR(st.st_mode)) return t;
  return "/tmp";
}

// A new folder <TestTempBase>/qel_<tag>_XXXXXX holding the sub-folders `dirs` (relative,
// '/'-separated); "" when it cannot be made.
inline std::string MakeTestRoot(const char* tag, std::initializer_list<const char*> dirs = {}) {
  std::string path = TestTempBase() + "/qel_" + tag + "_XXXXXX";
  if (!mkdtemp(path.data())) return std::string();
  for (const char* d : dirs) std::filesystem::create_directories(path + "/" + d);
  return path;
}

enum : unsigned {
  kTestConnectCfg = 1,   // g_ConnectCfg: root/Connect.cfg
  kTestVipdoc = 2,       // g_VipdocDir: root/vipdoc/ (now always set)
};

// The program folder root/, the user folder root/K0002/ and the local history root/vipdoc/, as
// the client keeps them (GB paths with back-slashes), so that no test writes history into its
// working folder; `extra` sets the paths of the flags above too.
inline void SetTestFolders(const std::string& root, unsigned extra = 0) {
  std::string dir = QelSystemPath(root + "/");
  std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s", dir.c_str());
  std::snprintf(g_UserDir, sizeof g_UserDir, "%sK0002\\", dir.c_str());
  if (extra & kTestConnectCfg)
    std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%sConnect.cfg", dir.c_str());
  std::snprintf(g_VipdocDir, sizeof g_VipdocDir, "%svipdoc\\", dir.c_str());
}
