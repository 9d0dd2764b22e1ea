// The fixture of the login-road tests: a fresh program folder, the demo market behind the
// project's quote host with the user alice, the plain quote list on the loopback, and the tests'
// login window (CLoginHarness) with short timers.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "login/loginstate.h"
#include "platform/net/tcp.h"
#include "platform/wnd/msgbox.h"
#include "quotehost/hoststats.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "tests/comm/commtest.h"
#include "tests/common/testfolders.h"
#include "tests/login/loginharness.h"

inline bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class LoginRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("loginroad", {"K0002/hq_cache"});
    ASSERT_FALSE(m_root.empty());
    SetTestFolders(m_root, kTestConnectCfg);
    UseSpecNet = 0;
    g_bDataReqTimedOut = 0;
    ServerDate = 0;
    g_LoginCfg = LoginConfig();
    g_LoginCfg.nLogoTimeOut = 3;
    ResetLoginRunState();
    QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
    // A trading morning after the pre-open window (08:40 to 09:05 a failed connect says the
    // quotes are being prepared): what the road says does not follow the hour it runs at.
    SetLocalTimeSource(TenOClock);
    m_market = m_root + "/market";
    std::string error;
    ASSERT_TRUE(BuildDemoMarket(m_market, &error)) << error;
    ASSERT_TRUE(m_users.SetParams("qelw-test", wire::kMinLoginIterations));
    ASSERT_TRUE(m_users.SetUser("alice", "s3cret"));
  }
  void TearDown() override {
    for (int fd : m_heldPorts) ::close(fd);
    m_heldPorts.clear();
    m_login.reset();
    if (m_host) m_host->Stop();
    FreeDataMgr();
    g_HostLists[kListHq] = HostList();
    g_LoginCfg = LoginConfig();
    ResetLoginRunState();
    QelSetMessageBoxHook(nullptr);
    SetLocalTimeSource(nullptr);
    std::filesystem::remove_all(m_root);
  }
  // The tests' local time: 2024-01-05 10:00, the host's clock too.
  static void TenOClock(SYSTEMTIME* t) {
    *t = SYSTEMTIME{};
    t->wYear = 2024, t->wMonth = 1, t->wDay = 5, t->wDayOfWeek = 5, t->wHour = 10;
  }
  void StartHost() {
    std::string error;
    ASSERT_TRUE(m_folder.Load(m_market, &error)) << error;
    m_config.users = &m_users;
    m_config.market = &m_folder;
    m_config.stats = &m_stats;
    m_config.clock = [](LONG* d, LONG* t) {
      *d = 20240105;
      *t = 100000;
    };
    m_host = std::make_unique<CQuoteHost>(m_config);
    ASSERT_TRUE(m_host->Start("127.0.0.1", 0, &error)) << error;
  }
  // The plain quote list with these ports on the loopback, the first one current.
  void Hosts(std::initializer_list<int> ports) { SetLoopbackQuoteHosts(ports); }
  CLoginHarness& Login() {
    if (!m_login) m_login = std::make_unique<CLoginHarness>();
    return *m_login;
  }
  // A port on which nobody listens. A socket stays bound to it without listening until the
  // test ends, so no other program can take the port meanwhile and connects are refused.
  int DeadPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
      ADD_FAILURE() << "no port to hold";
      if (fd >= 0) ::close(fd);
      return 0;
    }
    m_heldPorts.push_back(fd);
    return ntohs(a.sin_port);
  }
  // Two such ports.
  void DeadPorts(int* a, int* b) {
    *a = DeadPort();
    *b = DeadPort();
  }
  std::string UserFile(const char* rel) const { return m_root + "/K0002/" + rel; }
  // The first 40 bytes of a code-table file are zero (it counts as stale).
  bool TnfHeadZero(const char* name) const {
    std::ifstream in(UserFile(name), std::ios::binary);
    char head[40] = {1};
    if (!in.read(head, sizeof head)) return false;
    return std::all_of(head, head + 40, [](char c) { return c == 0; });
  }

  std::vector<int> m_heldPorts;
  std::string m_root, m_market;
  CUserStore m_users;
  CMarketFolder m_folder;
  CHostStats m_stats;
  QuoteHostConfig m_config;
  std::unique_ptr<CQuoteHost> m_host;
  std::unique_ptr<CLoginHarness> m_login;
};
