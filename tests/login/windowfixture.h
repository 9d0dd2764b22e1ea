// The fixture of the login-window tests: the application, a fresh program folder with its user
// folder and temporary home, the settings at their defaults, the resource library, and the
// project's quote host on a free port over the demo market with two users, which the program's
// Connect.cfg names; the login windows' message boxes are recorded by the run.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/settings/globalobjects.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/hostwndsink.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "login/accountkinds.h"
#include "login/loginstate.h"
#include "login/savedaccounts.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndtest.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "tests/common/testfolders.h"
#include "trade/tcdll.h"

class LoginWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "qel_login_window_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
      QelNoteUiThread();
    }
    m_root = MakeTestRoot("logowindow", {"K0002/hq_cache", "home"});
    ASSERT_FALSE(m_root.empty());
    setenv("HOME", (m_root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_root + "/home/.config").c_str(), 1);
    SetTestFolders(m_root, kTestConnectCfg);
    QelSetRegistryFolder(g_UserDir);
    ResetEditionSwitches();
    SetEmbUiStartDefaults(EmbUiSettings);
    UserSettings = UserSettingsRec();
    UserSettings.SAVEZH = 1;
    g_LoginCfg = LoginConfig();
    ResetLoginRunState();
    g_WtDef = WtDefInfo();
    g_nSavedZhCount = 0;
    g_szCurAccount[0] = 0;
    g_nLoginMode = 0;
    m_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    ASSERT_NE(nullptr, m_res);
    m_oldRes = AfxGetResourceHandle();
    AfxSetResourceHandle(m_res);
    std::string error;
    ASSERT_TRUE(BuildDemoMarket(m_root + "/market", &error)) << error;
    ASSERT_TRUE(m_folder.Load(m_root + "/market", &error)) << error;
    ASSERT_TRUE(m_users.SetParams("qelw-test", wire::kMinLoginIterations));
    ASSERT_TRUE(m_users.SetUser("10001", "pw1"));
    ASSERT_TRUE(m_users.SetUser("newjy", ""));
    ASSERT_TRUE(m_users.SetUser("0000012345", "pw2"));
    m_config.users = &m_users;
    m_config.market = &m_folder;
    m_host = std::make_unique<CQuoteHost>(m_config);
    ASSERT_TRUE(m_host->Start("127.0.0.1", 0, &error)) << error;
    std::ofstream(m_root + "/Connect.cfg")
        << "[Other]\r\nLogoTimeOut=5\r\n[HQHOST]\r\nHostNum=1\r\nHostName01=local\r\n"
        << "IPAddress01=127.0.0.1\r\nPort01=" << m_host->Port() << "\r\n";
    QelFlushProfileCache();
    ReadHostListFiles();
  }
  void TearDown() override {
    FreeTcDll();
    if (m_host) m_host->Stop();
    if (m_res) {
      AfxSetResourceHandle(m_oldRes);
      FreeLibrary(m_res);
    }
    g_HostLists[kListHq] = HostList();
    g_nLoginMode = 0;
    QelSetRegistryFolder(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  // The quote and extended connections and the protocol a quote login goes over.
  void OpenQuoteConnections() {
    g_pHostConnect[kQuoteHost] = new CHostConnect(FALSE, &g_HostWndSink);
    g_pHostConnect[kExtHost] = new CHostConnect(TRUE, &g_HostWndSink);
    g_pHqProtocol = new CHqProtocol;
    g_pHqProtocol->Init();
  }
  void CloseQuoteConnections() {
    for (int c : {kQuoteHost, kExtHost}) {
      delete g_pHostConnect[c];
      g_pHostConnect[c] = nullptr;
    }
    delete g_pHqProtocol;
    g_pHqProtocol = nullptr;
  }

  std::string m_root;
  HMODULE m_res = nullptr;
  HINSTANCE m_oldRes = nullptr;
  CMarketFolder m_folder;
  CUserStore m_users;
  QuoteHostConfig m_config;
  std::unique_ptr<CQuoteHost> m_host;
  std::string m_status;
};
