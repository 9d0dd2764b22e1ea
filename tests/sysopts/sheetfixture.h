// The option-sheet tests' fixture: a fresh program and user folder, the resource library, the
// settings at their defaults, the built-in schemes and the standard period table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/settings/periodtable.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"
#include "app/util/tradstr.h"

// Gives each test its own folder tree with near-empty ini files and then sets up the global
// settings, colour schemes and period table again, so edits to them do not reach the next test.
// The resource library handle is shared through s_res, while m_root lives from SetUp to TearDown.
// A derived fixture calls this SetUp before changing any globals.
class SheetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    // Each derived suite runs this again; the null check keeps the handle already loaded.
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    ASSERT_NE(s_res, nullptr) << QelLastModuleError();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    m_root = MakeTestRoot("sysopts", {"K0002", "K0002/blocknew"});
    SetTestFolders(m_root, kTestConnectCfg);
    // Each temporary stream closes at the end of its statement, so the text is on disk before
    // ReadUserIni runs.
    std::ofstream(m_root + "/Connect.cfg") << "[Other]\r\n";
    std::ofstream(m_root + "/K0002/user.ini") << "[Other]\r\n";
    ReadUserIni();
    LoadColorSchemes();
    ResetPeriodTable();
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }

  std::string UserIni() const { return m_root + "/K0002/user.ini"; }
  std::string IniValue(const std::string& file, const char* sec, const char* key) const {
    char buf[512];
    GetPrivateProfileString(sec, key, "<none>", buf, sizeof buf, QelSystemPath(file).c_str());
    return buf;
  }
  std::string m_root;
  static HMODULE s_res;
};
inline HMODULE SheetTest::s_res = nullptr;

inline std::string U8(const std::string& big5) { return QelToUtf8(big5, kQelAnsiCodePage); }
inline std::string Big5(const char8_t* utf8) {
  return QelFromUtf8(reinterpret_cast<const char*>(utf8), kQelAnsiCodePage);
}

inline std::string TextOfWnd(HWND h) {
  char buf[1024];
  int n = GetWindowText(h, buf, sizeof buf);
  // A zero length, from an empty title or a failed call, gives an empty string.
  return std::string(buf, static_cast<size_t>(n > 0 ? n : 0));
}
inline std::string S(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }
// A GB text as the program's message box shows it.
inline std::string Shown(const char* gb) { return QelToUtf8(ToTradStr(gb), kQelAnsiCodePage); }
