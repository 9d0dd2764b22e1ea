// The fixture of the login's file and account tests: a fresh program folder with its user folder,
// the per-user protection key under a temporary home, the settings at their defaults, and message
// boxes recorded (in their GB form) and answered OK.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/loginconfig.h"
#include "login/accountkinds.h"
#include "login/loginstate.h"
#include "login/savedaccounts.h"
#include "login/userrights.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"
#include "platform/wnd/msgbox.h"
#include "tests/common/testfolders.h"

class LoginFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tmpl = MakeTestRoot("loginfiles");
    ASSERT_FALSE(tmpl.empty());
    m_root = std::string(tmpl) + "/";
    m_prog = m_root + "prog/";
    std::filesystem::create_directories(m_prog + "K0002");
    std::filesystem::create_directories(m_root + "home");
    setenv("HOME", (m_root + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_root + "home/.config").c_str(), 1);
    std::string dir = QelSystemPath(m_prog);
    std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s", dir.c_str());
    std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%sConnect.cfg", g_ProgramDir);
    std::snprintf(g_UserDir, sizeof g_UserDir, "%sK0002\\", g_ProgramDir);
    ResetEditionSwitches();
    SetEmbUiStartDefaults(EmbUiSettings);
    UserSettings = UserSettingsRec();
    g_LoginCfg = LoginConfig();
    g_WtDef = WtDefInfo();
    g_szCurAccount[0] = 0;
    std::memset(g_SavedZh, 0, sizeof g_SavedZh);
    g_nSavedZhCount = 0;
    ResetLoginRunState();
    ResetUserRights();
    QelSetRegistryFolder(g_UserDir);
    QelFlushProfileCache();
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT) {
      m_boxes.push_back(ToSimpStr(text ? text : ""));
      return IDOK;
    });
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    QelSetRegistryFolder(nullptr);
    QelFlushProfileCache();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  std::string User(const std::string& name) const { return m_prog + "K0002/" + name; }
  std::string Prog(const std::string& name) const { return m_prog + name; }
  static void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Blowfish (ECB) over the bytes with a text key, as the files keep them.
  static std::string Cipher(std::string bytes, const char* key, bool encrypt) {
    CBlowfish bf(reinterpret_cast<const BYTE*>(key), (WORD)std::strlen(key));
    if (encrypt) {
      bf.Encrypt(bytes.data(), (DWORD)bytes.size());
    } else {
      bf.Decrypt(bytes.data(), (DWORD)bytes.size());
    }
    return bytes;
  }

  std::string m_root, m_prog;
  std::vector<std::string> m_boxes;   // GB texts
};
