// Proxies: probes and requests through SOCKS4, SOCKS5 and HTTP CONNECT give the answers of a
// direct connection, the host connection goes through the proxy, handshake failures fail cleanly
// with their result, unsafe targets never reach the proxy, and the settings keep the password
// protected.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/appdirs.h"
#include "comm/configreaders.h"
#include "comm/directhost.h"
#include "comm/hostconnect.h"
#include "comm/hostprobe.h"
#include "comm/loginconfig.h"
#include "comm/proxy.h"
#include "comm/requester.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wirelogin.h"
#include "comm/wire/wireprobe.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "quotehost/hostsession.h"
#include "quotehost/quotehost.h"
#include "tests/comm/commtest.h"
#include "tests/comm_probe/probehost.h"
#include "tests/comm_probe/testproxy.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

ProxySettings Proxy(ProxyMode mode, int port, const char* user = "", const char* password = "") {
  ProxySettings p;
  p.bUseProxy = 1;
  p.nKind = mode == ProxyMode::kSocks4 ? kProxySocks4 : mode == ProxyMode::kSocks5 ? kProxySocks5
                                                                                   : kProxyHttp;
  std::snprintf(p.szAddress, sizeof p.szAddress, "127.0.0.1");
  p.nPort = port;
  p.bAuth = user[0] != 0;
  std::snprintf(p.szUser, sizeof p.szUser, "%s", user);
  std::snprintf(p.szPassword, sizeof p.szPassword, "%s", password);
  return p;
}

class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ProxySettings = ProxySettings{};
    config.openLogins = true;
    config.iterations = wire::kMinLoginIterations;
    config.clock = [](LONG* date, LONG* time) {
      *date = 20240105;
      *time = 93015;
    };
    host = std::make_unique<CQuoteHost>(config);
    host->SetMaxClients(77);
    std::string error;
    ASSERT_TRUE(host->Start("127.0.0.1", 0, &error)) << error;
    for (HostList& l : g_HostLists) l.nCount = 0;
    HostInfo& h = g_HostLists[kListHq].Hosts[0];
    std::snprintf(h.Address, sizeof h.Address, "127.0.0.1");
    h.nPort = (WORD)host->Port();
    g_HostLists[kListHq].nCount = 1;
    SendMode = 1;
  }
  void TearDown() override {
    g_ProxySettings = ProxySettings{};
    g_HostLists[kListHq].nCount = 0;
    g_pHostConnect[kQuoteHost] = nullptr;
    host->Stop();
  }
  // Login 30 and the server date over a direct connection (with g_ProxySettings).
  std::vector<BYTE> DirectExchange() {
    CDirectHost d;
    EXPECT_EQ(d.Connect("127.0.0.1", host->Port(), 3000, nullptr), 0);
    wire::LoginKeys keys;
    EXPECT_TRUE(wire::DeriveLoginKeys(d.Hello().realm, "tester", "pw", d.Hello().iterations, &keys));
    EXPECT_TRUE(d.Login("tester", d.Hello().realm, keys));
    std::vector<BYTE> body, answer;
    wire::EncodeServerDateRequest(&body);
    EXPECT_TRUE(d.Ask(body, wire::kKindServerDate, &answer));
    std::vector<BYTE> probe, status;
    wire::EncodeStatusProbeRequest(wire::kFuncStatusProbe, &probe);
    EXPECT_TRUE(d.Ask(probe, wire::kKindStatusProbe, &status));
    wire::StatusAnswer a;
    EXPECT_EQ(wire::DecodeStatusAnswer(status.data(), status.size(), &a), wire::Fault::None);
    EXPECT_EQ(a.capacity, 77);
    d.Close();
    return answer;
  }

  QuoteHostConfig config;
  std::unique_ptr<CQuoteHost> host;
};

struct ViaCase {
  ProxyMode mode;
  const char* user;
  const char* password;
};
const ViaCase kVia[] = {
    {ProxyMode::kSocks4, "", ""},
    {ProxyMode::kSocks4, "ident7", ""},
    {ProxyMode::kSocks5, "", ""},
    {ProxyMode::kSocks5, "alice", "p@ss:word"},
    {ProxyMode::kHttp, "", ""},
    {ProxyMode::kHttp, "bob", "s3cret"},
};

TEST_F(ProxyTest, ProbesAndRequestsThroughEachProxyGiveTheDirectAnswers) {
  std::vector<BYTE> direct = DirectExchange();
  ASSERT_EQ(ProbeHostSpeed(kListHq, 0), 1);
  const HostSpeedEntry plain = GetHostSpeed(0);
  for (const ViaCase& c : kVia) {
    SCOPED_TRACE(std::string("proxy kind ") + std::to_string((int)c.mode) + " user " + c.user);
    TestProxy proxy(c.mode, c.user, c.password);
    g_ProxySettings = Proxy(c.mode, proxy.Port(), c.user, c.password);
    EXPECT_EQ(DirectExchange(), direct);
    ASSERT_EQ(ProbeHostSpeed(kListHq, 0), 1);
    EXPECT_EQ(GetHostSpeed(0).capacity, plain.capacity);
    EXPECT_EQ(proxy.Tunnels(), 2);
    EXPECT_EQ(proxy.LastTarget(), "127.0.0.1:" + std::to_string(host->Port()));
    if (c.mode == ProxyMode::kSocks4) {
      EXPECT_EQ(proxy.LastRequest(), c.user);
    }
  }
}

TEST_F(ProxyTest, HostConnectionGoesThroughSocks5AndReportsARefusedPassword) {
  TestProxy proxy(ProxyMode::kSocks5, "alice", "right");
  g_ProxySettings = Proxy(ProxyMode::kSocks5, proxy.Port(), "alice", "right");
  TestSink sink;
  CHostConnect conn(FALSE, &sink);
  sink.connects[0] = &conn;
  g_pHostConnect[kQuoteHost] = &conn;
  ASSERT_EQ(ConnectAndStart(&conn, &sink, host->Port()), kConnectOk);
  EXPECT_TRUE(ConnectHostKind(kQuoteHost, kConnectOk));
  EXPECT_EQ(proxy.Tunnels(), 1);
  std::vector<BYTE> body;
  wire::EncodeStatusProbeRequest(wire::kFuncStatusProbe, &body);
  g_CurRequest.requesterId = 0x0405;
  g_CurRequest.answerKind = wire::kKindStatusProbe;
  ASSERT_TRUE(conn.Send(body.data(), (int)body.size()));
  ASSERT_TRUE(sink.WaitAnswers(1, 3000));
  wire::StatusAnswer a;
  Delivered d = sink.Answer(0);
  ASSERT_EQ(wire::DecodeStatusAnswer(d.body.data(), d.body.size(), &a), wire::Fault::None);
  EXPECT_EQ(a.capacity, 77);
  conn.Close();

  g_ProxySettings = Proxy(ProxyMode::kSocks5, proxy.Port(), "alice", "wrong");
  conn.SetStatusText("");
  ASSERT_EQ(ConnectAndStart(&conn, &sink, host->Port()), kConnectProxyAuth);
  EXPECT_FALSE(ConnectHostKind(kQuoteHost, kConnectProxyAuth));
  EXPECT_STREQ(conn.GetStatusText(), "不能连接到主站!");
  // Through the green channel the failure names it.
  g_LoginCfg.bGreenChannel = 1;
  EXPECT_FALSE(ConnectHostKind(kQuoteHost, kConnectProxyAuth));
  g_LoginCfg.bGreenChannel = 0;
  EXPECT_STREQ(conn.GetStatusText(), "不能连接到绿色通道!");
  // A code above 10 is a handshake under way: no failure, no text.
  conn.SetStatusText("");
  EXPECT_FALSE(ConnectHostKind(kQuoteHost, kConnectProxyStep));
  EXPECT_STREQ(conn.GetStatusText(), "");
  EXPECT_EQ(proxy.Tunnels(), 1);
}

// Targets by name and the bound addresses of each kind: the host's greeting must come whole
// after the reply, so the reply was read to its last byte and no further.
TEST_F(ProxyTest, TunnelsByNameAndEveryKindOfSocks5BoundAddressLeaveTheHostsBytesWhole) {
  struct Case {
    ProxyMode mode;
    const char* target;
    int boundType;
    const char* seen;   // the target the proxy was asked for
  } cases[] = {
      {ProxyMode::kSocks5, "127.0.0.1", 1, "127.0.0.1"},
      {ProxyMode::kSocks5, "127.0.0.1", 4, "127.0.0.1"},
      {ProxyMode::kSocks5, "localhost", 3, "localhost"},   // the name form of the request
      {ProxyMode::kSocks4, "localhost", 3, "127.0.0.1"},   // resolved before it is sent
      {ProxyMode::kHttp, "localhost", 3, "localhost"},
  };
  const std::string port = std::to_string(host->Port());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " bound type " + std::to_string(c.boundType));
    TestProxy proxy(c.mode);
    proxy.SetBoundAddressType(c.boundType);
    CHqSocket sock;
    ASSERT_EQ(ConnectThroughProxy(sock, Proxy(c.mode, proxy.Port()), c.target, host->Port(), 2000,
                                  nullptr, nullptr),
              kProxyOk);
    wire::AnswerHead h;
    std::vector<BYTE> body;
    ASSERT_GT(RecvAnswerDirect(sock, &h, &body, 2000), 0);
    EXPECT_TRUE(h.IsHello());
    wire::HelloBody hello;
    EXPECT_EQ(wire::DecodeHello(body.data(), body.size(), &hello), wire::Fault::None);
    EXPECT_EQ(proxy.LastTarget(), c.seen + (":" + port));
  }
}

struct FailCase {
  ProxyMode mode;
  ProxyFault fault;
  const char* user;
  const char* password;
  int expected;
};
const FailCase kFails[] = {
    {ProxyMode::kSocks5, ProxyFault::kRefuseAuth, "alice", "pw", kProxyAuthRefused},
    {ProxyMode::kSocks5, ProxyFault::kNone, "", "", kProxyAuthRefused},   // proxy wants a user
    {ProxyMode::kSocks5, ProxyFault::kNoMethod, "", "", kProxyAuthRefused},
    {ProxyMode::kSocks5, ProxyFault::kBadVersion, "", "", kProxyBadReply},
    {ProxyMode::kSocks5, ProxyFault::kRefuseTarget, "", "", kProxyTargetRefused},
    {ProxyMode::kSocks4, ProxyFault::kRefuseTarget, "", "", kProxyTargetRefused},
    {ProxyMode::kSocks4, ProxyFault::kRefuseAuth, "ident", "", kProxyAuthRefused},
    {ProxyMode::kSocks4, ProxyFault::kBadVersion, "", "", kProxyBadReply},
    {ProxyMode::kHttp, ProxyFault::kRefuseAuth, "bob", "pw", kProxyAuthRefused},
    {ProxyMode::kHttp, ProxyFault::kRefuseTarget, "", "", kProxyTargetRefused},
    {ProxyMode::kHttp, ProxyFault::kBadVersion, "", "", kProxyBadReply},
    {ProxyMode::kHttp, ProxyFault::kSilent, "", "", kProxyTimedOut},
    {ProxyMode::kSocks5, ProxyFault::kSilent, "", "", kProxyTimedOut},
    // Replies that come a byte at a time and would end after the time-out.
    {ProxyMode::kSocks4, ProxyFault::kTrickle, "", "", kProxyTimedOut},
    {ProxyMode::kSocks5, ProxyFault::kTrickle, "", "", kProxyTimedOut},
    {ProxyMode::kHttp, ProxyFault::kTrickle, "", "", kProxyTimedOut},
};

TEST_F(ProxyTest, HandshakeFailuresFailCleanlyWithTheirResult) {
  for (const FailCase& c : kFails) {
    SCOPED_TRACE(std::string("kind ") + std::to_string((int)c.mode) + " fault " +
                 std::to_string((int)c.fault));
    // The second case: the proxy asks for a user, the settings offer none.
    TestProxy proxy(c.mode, c.fault == ProxyFault::kNone ? "someone" : c.user,
                    c.fault == ProxyFault::kNone ? "pw" : c.password, c.fault);
    ProxySettings p = Proxy(c.mode, proxy.Port(), c.user, c.password);
    CHqSocket sock;
    int err = 0;
    auto t = Clock::now();
    EXPECT_EQ(ConnectThroughProxy(sock, p, "127.0.0.1", host->Port(), 600, nullptr, &err),
              c.expected);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
    EXPECT_LT(ms, 1000);
    EXPECT_FALSE(sock.IsOpen());
    EXPECT_EQ(proxy.Tunnels(), 0);
    EXPECT_STRNE(ProxyResultText(c.expected), "");
  }
  // Nobody at the proxy's port.
  int err = 0;
  SOCKET s = QelListenTcp("127.0.0.1", 0, 1, &err);
  int closedPort = QelSocketPort(s);
  closesocket(s);
  CHqSocket sock;
  EXPECT_EQ(ConnectThroughProxy(sock, Proxy(ProxyMode::kSocks5, closedPort), "127.0.0.1",
                                host->Port(), 600, nullptr, &err),
            kProxyConnectFailed);
  EXPECT_NE(err, 0);
  // A probe through a refusing proxy measures nothing.
  TestProxy refusing(ProxyMode::kSocks5, "", "", ProxyFault::kRefuseTarget);
  g_ProxySettings = Proxy(ProxyMode::kSocks5, refusing.Port());
  EXPECT_EQ(ProbeHostSpeed(kListHq, 0), 0);
  EXPECT_EQ(GetHostSpeed(0).delay, kProbeUnmeasured);
}

TEST_F(ProxyTest, TargetsAndUsersThatWouldChangeTheRequestNeverReachTheProxy) {
  struct Case {
    ProxyMode mode;
    const char* host;
    const char* user;
  } cases[] = {
      {ProxyMode::kHttp, "127.0.0.1\r\nX-Injected: 1", ""},
      {ProxyMode::kHttp, "127.0.0.1 HTTP/1.0", ""},
      {ProxyMode::kHttp, "127.0.0.1", "bo:b"},
      {ProxyMode::kHttp, "127.0.0.1", "bob\r\nX: y"},
      {ProxyMode::kSocks5, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    TestProxy proxy(c.mode, c.user, "pw");
    ProxySettings p = Proxy(c.mode, proxy.Port(), c.user, "pw");
    CHqSocket sock;
    EXPECT_EQ(ConnectThroughProxy(sock, p, c.host, host->Port(), 600, nullptr, nullptr),
              kProxyBadSettings);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(proxy.LastRequest(), "");
    EXPECT_EQ(proxy.Tunnels(), 0);
  }
}

TEST(ProxySettingsFile, PasswordIsStoredProtectedAndReadBack) {
  std::string root = MakeTestRoot("proxy", {"K0002", "config"});
  ASSERT_FALSE(root.empty());
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  std::snprintf(g_UserDir, sizeof g_UserDir, "%sK0002\\", QelSystemPath(root + "/").c_str());

  ProxySettings p = Proxy(ProxyMode::kHttp, 3128, "carol", "Secret-Word-42");
  ASSERT_TRUE(SaveProxySettings(p));
  QelFlushProfileCache();
  std::ifstream in(root + "/K0002/usercomm.ini", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_NE(text.str().find("ProxyUser=carol"), std::string::npos);
  EXPECT_EQ(text.str().find("Secret-Word-42"), std::string::npos);

  LoadProxySettings();
  EXPECT_EQ(g_ProxySettings.bUseProxy, 1);
  EXPECT_EQ(g_ProxySettings.nKind, kProxyHttp);
  EXPECT_STREQ(g_ProxySettings.szAddress, "127.0.0.1");
  EXPECT_EQ(g_ProxySettings.nPort, 3128);
  EXPECT_EQ(g_ProxySettings.bAuth, 1);
  EXPECT_STREQ(g_ProxySettings.szPassword, "Secret-Word-42");

  // A protected text that was altered, and values out of range.
  std::string ini = QelSystemPath(root + "/K0002/usercomm.ini");
  WritePrivateProfileString("PROXY", "ProxyPassword", "00ff00ff", ini.c_str());
  WritePrivateProfileString("PROXY", "ProxyType", "9", ini.c_str());
  WritePrivateProfileString("PROXY", "ProxyPort", "70000", ini.c_str());
  ProxySettings q;
  ReadProxySettings(&q);
  EXPECT_STREQ(q.szPassword, "");
  EXPECT_EQ(q.nKind, kProxySocks5);
  EXPECT_EQ(q.nPort, 1080);
  g_ProxySettings = ProxySettings{};
  QelFlushProfileCache();
  fs::remove_all(root);
}

}  // namespace
