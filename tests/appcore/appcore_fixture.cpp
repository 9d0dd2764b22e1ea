// The application-core test fixture (see appcore_fixture.h).
#include "appcore_fixture.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/util/tradstr.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

// Builds the folders first, then points the program's global paths at them, and only then resets
// what depends on those paths.
void AppCoreTest::SetUp() {
  const std::string tmpl = MakeTestRoot("appcore");
  // A failed assertion ends SetUp, and the test body is then not run.
  ASSERT_FALSE(tmpl.empty());
  m_root = std::string(tmpl) + "/";
  m_program = m_root + "prog/";
  fs::create_directories(m_program + "K0002");
  fs::create_directories(m_root + "home/Desktop");
  setenv("HOME", (m_root + "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (m_root + "home/.config").c_str(), 1);

  std::string dir = QelSystemPath(m_program);
  // The paths below are appended without a separator, so the folder must end in one.
  if (dir.back() != '\\') dir += '\\';
  std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s", dir.c_str());
  std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%sConnect.cfg", g_ProgramDir);
  std::snprintf(g_UserDir, sizeof g_UserDir, "%sK0002\\", g_ProgramDir);
  std::snprintf(g_VipdocDir, sizeof g_VipdocDir, "%svipdoc\\", g_ProgramDir);
  ResetEditionSwitches();
  // Needs g_UserDir, which was filled above.
  QelSetRegistryFolder(g_UserDir);
  // Profile data cached by an earlier test must not answer for the new folder.
  QelFlushProfileCache();
  m_boxes.clear();
  QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT) {
    // A null text is still recorded, as an empty one, so the count stays right.
    m_boxes.push_back(text ? text : "");
    return IDOK;
  });
}

void AppCoreTest::TearDown() {
  // The hook holds this fixture and has to go before it is destroyed.
  QelSetMessageBoxHook(nullptr);
  QelSetRegistryFolder(nullptr);
  QelFlushProfileCache();
  std::error_code ec;
  // With the error code, a failed removal does not throw.
  fs::remove_all(m_root, ec);
}

std::string AppCoreTest::ProgramPath(const std::string& name) const {
  std::string n = name;
  for (char& c : n)
    if (c == '\\') c = '/';
  return m_program + n;
}

std::string AppCoreTest::UserPath(const std::string& name) const {
  return QelOsPath((std::string(g_UserDir) + name).c_str());
}

void AppCoreTest::WriteFile(const std::string& osPath, const std::string& text) {
  fs::create_directories(fs::path(osPath).parent_path());
  std::ofstream f(osPath, std::ios::binary | std::ios::trunc);
  f << text;
}

// A file that cannot be opened reads as an empty text; use Exists to tell the two apart.
std::string AppCoreTest::ReadFile(const std::string& osPath) {
  std::ifstream f(osPath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool AppCoreTest::Exists(const std::string& osPath) {
  std::error_code ec;
  return fs::exists(osPath, ec);
}

// A failed assertion leaves only this helper, and the calling test goes on.
void AppCoreTest::WriteProtected(const std::string& osPath, const std::string& pass,
                                 const std::string& text) {
  fs::create_directories(fs::path(osPath).parent_path());
  std::string system = QelSystemPath(osPath);
  ASSERT_TRUE(WriteQelIniFile(system.c_str(), pass.c_str(), text.data(), text.size()));
}

// Returns a copy, so the text survives later conversions.
std::string AppCoreTest::Trad(const char* gb) { return ToTradStr(gb); }
