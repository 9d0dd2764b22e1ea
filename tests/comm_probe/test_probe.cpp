// The status probes: the codec, the quote host's answer before any login, probes of four hosts
// (one slow, one silent) ranked by delay, the extended lists' 9301 and host kind, closing a
// probe's socket, and FindFastestHost.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "comm/directhost.h"
#include "comm/hostprobe.h"
#include "comm/proxy.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wireprobe.h"
#include "quotehost/extmarket.h"
#include "quotehost/hostsession.h"
#include "quotehost/quotehost.h"
#include "tests/comm_probe/probehost.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

void SetHost(int kind, int index, int port) {
  HostList& l = g_HostLists[kind];
  HostInfo& h = l.Hosts[index];
  std::snprintf(h.Name, sizeof h.Name, "host%d", index);
  std::snprintf(h.Address, sizeof h.Address, "127.0.0.1");
  h.nPort = (WORD)port;
  if (l.nCount <= index) l.nCount = (short)(index + 1);
}

class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ProxySettings = ProxySettings{};
    for (HostList& l : g_HostLists) l.nCount = 0;
  }
  void TearDown() override {
    for (HostList& l : g_HostLists) l.nCount = 0;
  }
};

TEST(StatusCodec, RequestIsTwelveBytesAndTheAnswerMustHaveItsLength) {
  std::vector<BYTE> body, frame;
  wire::EncodeStatusProbeRequest(wire::kFuncDsStatusProbe, &body);
  ASSERT_TRUE(wire::BuildRequest(&frame, 1, wire::kKindStatusProbe, 1, body.data(), body.size()));
  EXPECT_EQ(frame.size(), 12u);
  EXPECT_EQ(frame[10] | frame[11] << 8, 9301);

  wire::StatusAnswer a{37, 256}, back;
  wire::EncodeStatusAnswer(a, &body);
  ASSERT_EQ(wire::DecodeStatusAnswer(body.data(), body.size(), &back), wire::Fault::None);
  EXPECT_EQ(back.load, 37);
  EXPECT_EQ(back.capacity, 256);

  struct Case {
    std::vector<BYTE> bytes;
  } bad[] = {
      {{}},
      {{37, 0, 0, 0, 0, 1, 0}},                    // one short
      {{37, 0, 0, 0, 0, 1, 0, 0, 0}},              // one over
      {{0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0}},      // negative load
      {{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},      // negative capacity
  };
  for (const Case& c : bad) {
    back = {5, 5};
    EXPECT_EQ(wire::DecodeStatusAnswer(c.bytes.data(), c.bytes.size(), &back), wire::Fault::BadBody);
    EXPECT_EQ(back.load, 5);   // untouched
  }
}

TEST(StatusService, QuoteHostAnswersBeforeLoginAndRefusesAnOverlongBody) {
  QuoteHostConfig config;
  config.status = [](LONG* load, LONG* capacity) {
    *load = 12;
    *capacity = 300;
  };
  CHostSession session(config, "test");
  std::vector<BYTE> out;
  ASSERT_TRUE(session.Greeting(&out));
  auto ask = [&](const std::vector<BYTE>& body, wire::AnswerHead* h, std::vector<BYTE>* answer) {
    std::vector<BYTE> frame;
    ASSERT_TRUE(wire::BuildRequest(&frame, 7, wire::kKindStatusProbe, 1, body.data(), body.size()));
    out.clear();
    ASSERT_TRUE(session.Feed(frame.data(), frame.size(), &out));
    wire::Fault f;
    size_t n = wire::SplitAnswer(out.data(), out.size(), h, &f);
    ASSERT_EQ(n, out.size());
    ASSERT_EQ(wire::InflateAnswerBody(*h, out.data() + 16, h->wireLen, answer), wire::Fault::None);
  };
  wire::AnswerHead h;
  std::vector<BYTE> answer;
  ask({21, 0}, &h, &answer);
  EXPECT_FALSE(h.IsError());
  EXPECT_EQ(h.function, 21);
  EXPECT_EQ(h.requesterId, 7);
  wire::StatusAnswer a;
  ASSERT_EQ(wire::DecodeStatusAnswer(answer.data(), answer.size(), &a), wire::Fault::None);
  EXPECT_EQ(a.load, 12);
  EXPECT_EQ(a.capacity, 300);
  EXPECT_FALSE(session.LoggedIn());

  ask({21, 0, 1, 2}, &h, &answer);
  ASSERT_TRUE(h.IsError());
  wire::ErrorBody e;
  ASSERT_EQ(wire::DecodeError(answer.data(), answer.size(), &e), wire::Fault::None);
  EXPECT_EQ(e.code, wire::kErrBadRequest);
}

// Four hosts: the project's quote host, a fast and a slow scripted one, and a silent one.
TEST_F(ProbeTest, FourHostsRankByDelayAndTheSilentOneGivesZeroAfterASecond) {
  QuoteHostConfig config;
  CQuoteHost real(config);
  real.SetMaxClients(40);
  std::string error;
  ASSERT_TRUE(real.Start("127.0.0.1", 0, &error)) << error;
  ProbeHost fast(0, 5, 100), slow(400, 50, 100), silent(-1, 0, 0);
  SetHost(kListHq, 0, slow.Port());
  SetHost(kListHq, 1, silent.Port());
  SetHost(kListHq, 2, real.Port());
  SetHost(kListHq, 3, fast.Port());

  int results[4];
  long long took[4];
  std::thread threads[4];
  for (int i = 0; i < 4; ++i) {
    threads[i] = std::thread([&, i] {
      auto t = Clock::now();
      results[i] = ProbeHostSpeed(kListHq, i);
      took[i] = MsSince(t);
    });
  }
  for (std::thread& t : threads) t.join();

  EXPECT_EQ(results[0], 1);
  EXPECT_EQ(results[1], 0);
  EXPECT_EQ(results[2], 1);
  EXPECT_EQ(results[3], 1);
  HostSpeedEntry e[4];
  for (int i = 0; i < 4; ++i) e[i] = GetHostSpeed(i);
  EXPECT_GE(e[0].delay, 400);
  EXPECT_LT(e[2].delay, e[0].delay);
  EXPECT_LT(e[3].delay, e[0].delay);
  EXPECT_EQ(e[0].load, 50);
  EXPECT_EQ(e[3].capacity, 100);
  // The project's host counts its clients: at least the probe itself, of the 40 it allows.
  EXPECT_GE(e[2].load, 1);
  EXPECT_EQ(e[2].capacity, 40);
  // Silent: nothing measured, given up after one second.
  EXPECT_EQ(e[1].delay, kProbeUnmeasured);
  EXPECT_EQ(e[1].load, -1);
  EXPECT_GE(took[1], 950);
  EXPECT_LT(took[1], 1500);

  auto t = Clock::now();
  int pumps = 0;
  static int* s_pumps;
  s_pumps = &pumps;
  int best = FindFastestHost(kListHq, [] { ++*s_pumps; });
  EXPECT_TRUE(best == 2 || best == 3) << best;
  EXPECT_LT(GetHostSpeed(best).delay, 400);
  long long ms = MsSince(t);
  EXPECT_GE(ms, 950);   // waits for the silent host's second
  EXPECT_LT(ms, 2000);
  EXPECT_GE(pumps, 8);  // every 100 ms
  real.Stop();
}

// A host that reports no capacity, or an impossible load, is no choice however fast it is.
TEST_F(ProbeTest, FastestSearchPassesOverHostsWithoutCapacity) {
  ProbeHost noCapacity(0, 0, 0), overLoaded(0, 600000, 700000), slow(150, 10, 100);
  SetHost(kListL2, 0, noCapacity.Port());
  SetHost(kListL2, 1, overLoaded.Port());
  SetHost(kListL2, 2, slow.Port());
  EXPECT_EQ(FindFastestHost(kListL2, [] {}), 2);
  EXPECT_EQ(GetHostSpeed(0).capacity, 0);     // measured, yet not usable
  EXPECT_NE(GetHostSpeed(0).delay, kProbeUnmeasured);
  EXPECT_FALSE(IsHostSpeedUsable(GetHostSpeed(1)));
  g_HostLists[kListL2].nCount = 2;
  EXPECT_EQ(FindFastestHost(kListL2, [] {}), -1);
}

TEST_F(ProbeTest, NoAnswerAtAllGivesMinusOneAndAnEmptyListMinusTwo) {
  EXPECT_EQ(FindFastestHost(kListHq, [] {}), -2);
  ProbeHost silent(-1, 0, 0);
  SetHost(kListHq, 0, silent.Port());
  // A port nobody listens on.
  int err = 0;
  SOCKET s = QelListenTcp("127.0.0.1", 0, 1, &err);
  int closedPort = QelSocketPort(s);
  closesocket(s);
  SetHost(kListHq, 1, closedPort);
  EXPECT_EQ(FindFastestHost(kListHq, [] {}), -1);
  EXPECT_EQ(GetHostSpeed(1).delay, kProbeUnmeasured);
}

// Each byte of the answer comes well within the second, the whole of it only after: no measure.
TEST_F(ProbeTest, AnAnswerThatEndsAfterTheSecondGivesZero) {
  ProbeHost trickling(0, 5, 100);
  trickling.SetTrickle(60);   // 24 bytes: about 1.4 s
  SetHost(kListHq, 0, trickling.Port());
  auto t = Clock::now();
  EXPECT_EQ(ProbeHostSpeed(kListHq, 0), 0);
  EXPECT_LT(MsSince(t), 1300);
  EXPECT_EQ(GetHostSpeed(0).delay, kProbeUnmeasured);
  EXPECT_EQ(GetHostSpeed(0).load, -1);
}

TEST_F(ProbeTest, ExtendedListsAsk9301OfAnExtendedHost) {
  ProbeHost ext(0, 3, 9, 1), quote(0, 3, 9, 0);
  SetHost(kListDs, 0, ext.Port());
  SetHost(kListDs, 1, quote.Port());
  EXPECT_EQ(ProbeHostSpeed(kListDs, 0), 1);
  EXPECT_EQ(ext.Functions(), std::vector<WORD>{wire::kFuncDsStatusProbe});
  // A quote host in an extended list is not the host kind the list wants.
  EXPECT_EQ(ProbeHostSpeed(kListDs, 1), 0);
  EXPECT_TRUE(quote.Functions().empty());
  // And the quote lists ask 21.
  SetHost(kListHq, 0, quote.Port());
  EXPECT_EQ(ProbeHostSpeed(kListHq, 0), 1);
  EXPECT_EQ(quote.Functions(), std::vector<WORD>{wire::kFuncStatusProbe});

  // The project's host in its extended mode answers 9301 before any login.
  ExtHostMode mode;
  QuoteHostConfig config;
  config.ext = &mode;
  CQuoteHost real(config);
  real.SetMaxClients(12);
  std::string error;
  ASSERT_TRUE(real.Start("127.0.0.1", 0, &error)) << error;
  SetHost(kListDs, 2, real.Port());
  EXPECT_EQ(ProbeHostSpeed(kListDs, 2), 1);
  EXPECT_EQ(GetHostSpeed(2).capacity, 12);
  real.Stop();
}

// The trade-centre lists measure their centres with the quote hosts' status packet.
TEST_F(ProbeTest, TradeCentreListsAsk21) {
  for (int kind : {kListJy, kListJyVip, kListJyVip2}) {
    ProbeHost centre(0, 4, 40, 0);
    SetHost(kind, 0, centre.Port());
    EXPECT_EQ(ProbeHostSpeed(kind, 0), 1) << kind;
    EXPECT_EQ(centre.Functions(), std::vector<WORD>{wire::kFuncStatusProbe}) << kind;
    EXPECT_EQ(GetHostSpeed(0).capacity, 40) << kind;
  }
}

TEST_F(ProbeTest, ClosingTheProbeSocketEndsASilentProbeAtOnce) {
  ProbeHost silent(-1, 0, 0);
  SetHost(kListHq, 5, silent.Port());
  ASSERT_TRUE(StartHostProbe(kListHq, 5));
  EXPECT_FALSE(StartHostProbe(kListHq, 5));   // one probe a host at a time
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ASSERT_TRUE(HostProbeRunning(5));
  auto t = Clock::now();
  CloseProbeSocket(5);
  while (HostProbeRunning(5) && MsSince(t) < 2000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_LT(MsSince(t), 300);
  FinishHostProbe(5, 300);
  EXPECT_EQ(GetHostSpeed(5).delay, kProbeUnmeasured);
  EXPECT_FALSE(HostProbeRunning(5));
}

TEST_F(ProbeTest, AddressProbeOfTheWaitDialogMeasuresAndCancels) {
  ProbeHost fast(0, 4, 8), silent(-1, 0, 0);
  CAddressProbe p(("127.0.0.1"), fast.Port(), FALSE);
  auto t = Clock::now();
  while (!p.Done() && MsSince(t) < 2000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(p.Done());
  EXPECT_EQ(p.Result().load, 4);
  EXPECT_LT(p.Result().delay, 500);
  t = Clock::now();
  {
    CAddressProbe q("127.0.0.1", silent.Port(), FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(q.Done());
  }   // cancelled and joined
  EXPECT_LT(MsSince(t), 500);
}

}  // namespace

namespace {

// The worker threads' way: DirectConnect, a request, RecvAnswerDirect into their buffer.
TEST(DirectConnection, AnswerIntoTheCallersBufferPassesTheGreetingAndRefusesWhatDoesNotFit) {
  ProbeHost host(0, 21, 42);
  g_ProxySettings = ProxySettings{};
  std::vector<BYTE> body, frame;
  wire::EncodeStatusProbeRequest(wire::kFuncStatusProbe, &body);
  ASSERT_TRUE(wire::BuildRequest(&frame, 1, wire::kKindStatusProbe, 1, body.data(), body.size()));
  for (int size : {8, 7}) {
    CHqSocket sock;
    char msg[256] = "x";
    ASSERT_TRUE(DirectConnect(sock, g_ProxySettings, "127.0.0.1", host.Port(), 1000, msg, sizeof msg));
    EXPECT_STREQ(msg, "");
    ASSERT_EQ(sock.SendAll(frame.data(), frame.size(), 1000), 0);
    BYTE buf[8] = {};
    int n = RecvAnswerDirect(sock, buf, size, 1000);
    if (size == 8) {
      ASSERT_EQ(n, 8);
      wire::StatusAnswer a;
      ASSERT_EQ(wire::DecodeStatusAnswer(buf, 8, &a), wire::Fault::None);
      EXPECT_EQ(a.load, 21);
    } else {
      EXPECT_EQ(n, 0);
    }
  }
  // Nobody listening: FALSE with the reason.
  int err = 0;
  SOCKET s = QelListenTcp("127.0.0.1", 0, 1, &err);
  int closedPort = QelSocketPort(s);
  closesocket(s);
  CHqSocket sock;
  char msg[256] = "";
  EXPECT_FALSE(DirectConnect(sock, g_ProxySettings, "127.0.0.1", closedPort, 500, msg, sizeof msg));
  EXPECT_STREQ(msg, "不能连接到主站!");
  EXPECT_FALSE(sock.IsOpen());
}

}  // namespace
