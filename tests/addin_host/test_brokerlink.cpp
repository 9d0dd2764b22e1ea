// The trading host's broker link: TLS with the broker's certificate checked (and always off the
// loopback), a connection lost and made again by itself, an order whose answer was lost found by
// its reference, one that never arrived told so, a query sent again; the host saying so.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <list>
#include <thread>

#include "extlibs/jelk/brokerlink.h"
#include "extlibs/jelk/jelkhost.h"
#include "extlibs/jelk/jobtls.h"
#include "tests/addin_host/testcert.h"
#include "tests/addin_sim/simhosts.h"

namespace {

// A relay between the link and the simulator that can lose one request or its answer: the
// fate of each request frame is asked of `plan`; a lost one closes the connection.
class LossyRelay {
 public:
  enum class Fate { Pass, LoseRequest, LoseAnswer };
  explicit LossyRelay(int upstream) : m_upstream(upstream) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ::bind(m_listener, (sockaddr*)&a, sizeof a);
    ::listen(m_listener, 16);
    socklen_t len = sizeof a;
    ::getsockname(m_listener, (sockaddr*)&a, &len);
    m_port = ntohs(a.sin_port);
    m_accept = std::thread([this] { Accept(); });
  }
  ~LossyRelay() {
    m_stop = true;
    m_accept.join();
    ::close(m_listener);
    for (auto& t : m_threads) t.join();
  }
  int Port() const { return m_port; }
  // The fate of the next request of this function (0: any).
  void LoseNext(int function, Fate fate) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_function = function;
    m_fate = fate;
  }
  // Connections are closed at once (the broker is down) while set.
  std::atomic<bool> down{false};

 private:
  Fate FateOf(const jobwire::Request& r) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_fate == Fate::Pass || r.kind != jobwire::kJob || (m_function && r.function != m_function)) return Fate::Pass;
    Fate f = m_fate;
    m_fate = Fate::Pass;
    return f;
  }
  void Accept() {
    while (!m_stop) {
      pollfd p{m_listener, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept(m_listener, nullptr, nullptr);
      if (fd < 0) continue;
      if (down) {
        ::close(fd);
        continue;
      }
      m_threads.emplace_back([this, fd] { Relay(fd); });
    }
  }
  void Relay(int client) {
    int err = 0;
    int up = (int)QelConnectTcp("127.0.0.1", m_upstream, 5000, nullptr, &err);
    std::vector<uint8_t> body;
    while (up >= 0 && !m_stop && jobwire::ReadFrame(client, &body, 200) ) {
      jobwire::Request r;
      jobwire::DecodeRequest(body.data(), body.size(), &r);
      Fate f = FateOf(r);
      if (f == Fate::LoseRequest) break;
      std::vector<uint8_t> frame(4);
      uint32_t n = (uint32_t)body.size();
      for (int i = 0; i < 4; ++i) frame[(size_t)i] = (uint8_t)(n >> (8 * i));
      frame.insert(frame.end(), body.begin(), body.end());
      std::vector<uint8_t> answer;
      if (!jobwire::SendFrame(up, frame) || !jobwire::ReadFrame(up, &answer, 10000)) break;
      if (f == Fate::LoseAnswer) break;
      std::vector<uint8_t> back(4);
      n = (uint32_t)answer.size();
      for (int i = 0; i < 4; ++i) back[(size_t)i] = (uint8_t)(n >> (8 * i));
      back.insert(back.end(), answer.begin(), answer.end());
      if (!jobwire::SendFrame(client, back)) break;
    }
    if (up >= 0) ::close(up);
    ::close(client);
  }

  int m_upstream, m_listener = -1, m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_accept;
  std::list<std::thread> m_threads;
  std::mutex m_lock;
  int m_function = 0;
  Fate m_fate = Fate::Pass;
};

jobwire::Answer Ask(CBrokerLink& link, uint16_t function, std::vector<jobwire::Field> fields) {
  jobwire::Request r;
  r.function = function;
  r.fields = std::move(fields);
  auto done = std::make_shared<std::promise<jobwire::Answer>>();
  auto answer = done->get_future();
  link.Post(std::move(r), [done](const jobwire::Answer& a) { done->set_value(a); });
  EXPECT_EQ(answer.wait_for(std::chrono::seconds(40)), std::future_status::ready);
  return answer.get();
}

std::vector<jobwire::Field> BuyCall(const char* qty) {
  return {{121, "880001", false}, {391, "10009001", false}, {113, "1", false}, {130, "0", false},
          {144, qty, false},      {145, "2.0", false},      {166, "0", false}};
}

class BrokerLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { hosts.Start("brokerlink"); }
  void TearDown() override { hosts.Stop(); }
  long long Count(const std::string& sql) {
    long long n = -1;
    hosts.store->Exec(sql, {}, [&](const std::vector<std::string>& r) { n = std::atoll(r[0].c_str()); });
    return n;
  }
  SimHosts hosts;
};

// B13: the link makes its connection again by itself and says so; an order whose answer was
// lost is found by its reference, one that never reached the broker is told as such, and a query
// is sent again.
TEST_F(BrokerLinkTest, ALostConnectionIsMadeAgainAndLostAnswersAreRecovered) {
  LossyRelay relay(hosts.BrokerPort());
  CBrokerLink link;
  BrokerLinkOptions options;
  options.reconnectDelayMs = 20;
  link.SetOptions(options);
  std::mutex lock;
  std::vector<std::pair<CBrokerLink::State, std::string>> notes;
  link.SetStateNote([&](CBrokerLink::State s, const std::string& t) {
    std::lock_guard<std::mutex> hold(lock);
    notes.emplace_back(s, t);
  });
  jobwire::Answer login;
  std::string error;
  ASSERT_TRUE(link.Open("127.0.0.1", relay.Port(), "880001", "login-pw", &login, &error)) << error;

  // Committed, its answer lost: the link learns its fate by its reference.
  relay.LoseNext(1294, LossyRelay::Fate::LoseAnswer);
  jobwire::Answer a = Ask(link, 1294, BuyCall("2"));
  ASSERT_FALSE(a.error) << a.errorText;
  EXPECT_EQ(a.Get(0, 149), "委托已成交");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_EQ(a.Get(0, 146), std::to_string(Count("SELECT order_no FROM orders")));
  // Lost before it arrived: not placed, and said so.
  relay.LoseNext(1294, LossyRelay::Fate::LoseRequest);
  a = Ask(link, 1294, BuyCall("3"));
  EXPECT_TRUE(a.error);
  EXPECT_EQ(a.errorText, "委托未送达交易服务器，未成交");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orders"), 1);
  // A query is sent again.
  relay.LoseNext(1302, LossyRelay::Fate::LoseAnswer);
  a = Ask(link, 1302, {{121, "880001", false}});
  ASSERT_FALSE(a.error) << a.errorText;
  EXPECT_FALSE(a.Get(0, 300).empty());
  // Every order went with a reference of its own.
  EXPECT_EQ(Count("SELECT COUNT(DISTINCT ref) FROM orders WHERE ref<>''"), 1);
  {
    std::lock_guard<std::mutex> hold(lock);
    ASSERT_EQ(notes.size(), 6u);
    for (size_t i = 0; i < notes.size(); i += 2) {
      EXPECT_EQ(notes[i].first, CBrokerLink::State::Lost);
      EXPECT_EQ(notes[i + 1].first, CBrokerLink::State::Restored);
      EXPECT_EQ(notes[i + 1].second, "已重新连接交易服务器");
    }
  }
  // The broker down: the job is answered with the loss, the link keeps trying with later jobs.
  relay.down = true;
  relay.LoseNext(1302, LossyRelay::Fate::LoseRequest);
  a = Ask(link, 1302, {{121, "880001", false}});
  EXPECT_EQ(a.errorText, "与交易服务器的连接已断开");
  {
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(notes.back().first, CBrokerLink::State::Down);
  }
  EXPECT_TRUE(link.IsOpen());
  relay.down = false;
  a = Ask(link, 1302, {{121, "880001", false}});
  EXPECT_FALSE(a.error) << a.errorText;
  link.Close();
}

// The trading host tells of the lost connection and of the new one.
TEST_F(BrokerLinkTest, TheHostSaysWhenItConnectedAgain) {
  LossyRelay relay(hosts.BrokerPort());
  CJelkHost host((hosts.root / "user").string(), 0);
  BrokerLinkOptions options;
  options.reconnectDelayMs = 20;
  host.SetLinkOptions(options);
  std::string error;
  ASSERT_TRUE(host.Login("127.0.0.1", relay.Port(), "880001", "login-pw", &error)) << error;
  EXPECT_EQ(host.TakeLinkNotice(), "");
  relay.LoseNext(1302, LossyRelay::Fate::LoseAnswer);
  IJelkClient* client = host.GetClient();
  IJelkJob* job = client->NewJob(0, 0);
  job->SetField(121, "880001", 0);
  job->SetFunction(1302);
  ASSERT_EQ(job->Submit(nullptr, 0, 0, 0), 1);
  ASSERT_EQ(job->Wait(40000, 1), 0);
  EXPECT_EQ(job->HasError(), 0) << job->GetErrorText();
  job->Release();
  client->Release();
  EXPECT_EQ(host.TakeLinkNotice(), "880001: 已重新连接交易服务器");
  EXPECT_EQ(host.TakeLinkNotice(), "");
  host.Logout();
}

TEST(BrokerTls, LoopbackNamesAndAddresses) {
  struct Case {
    const char* host;
    bool loopback;
  } cases[] = {{"127.0.0.1", true}, {"127.1.2.3", true}, {"localhost", true}, {"::1", true},
               {"10.0.0.1", false}, {"0.0.0.0", false}, {"broker.example", false}, {"", false},
               {"128.0.0.1", false}, {"::ffff:10.0.0.1", false}};
  for (const Case& c : cases) EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
}

// The login secret never crosses a network in the clear: the simulator binds an address off the
// loopback only with TLS, the link checks the broker's certificate, and a broker off the loopback
// is spoken to in TLS without being asked.
TEST(BrokerTls, TheBrokerIsReachedInTlsWithItsCertificateChecked) {
  // An address of this machine off the loopback, when it has one.
  std::string outside;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* i = list; i && outside.empty(); i = i->ifa_next) {
      if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
      char text[INET_ADDRSTRLEN];
      inet_ntop(AF_INET, &((sockaddr_in*)i->ifa_addr)->sin_addr, text, sizeof text);
      if (!IsLoopbackHost(text)) outside = text;
    }
    freeifaddrs(list);
  }
  SimHosts hosts;
  hosts.Start("brokertls");
  const std::string dir = hosts.root.string();
  std::vector<std::string> addresses = {"127.0.0.1"};
  if (!outside.empty()) addresses.push_back(outside);
  ASSERT_TRUE(MakeTestCertificate(dir + "/cert.pem", dir + "/key.pem", addresses));
  ASSERT_TRUE(MakeTestCertificate(dir + "/other.pem", dir + "/otherkey.pem"));
  CTlsServer tls;
  std::string error;
  ASSERT_TRUE(tls.Load(dir + "/cert.pem", dir + "/key.pem", &error)) << error;
  EXPECT_FALSE(CTlsServer().Load(dir + "/missing.pem", dir + "/key.pem", &error));

  // Off the loopback without TLS: refused.
  CBrokerServer plain(hosts.service.get());
  EXPECT_FALSE(plain.Start("0.0.0.0", 0, &error));
  EXPECT_NE(error.find("TLS"), std::string::npos);
  CBrokerServer secure(hosts.service.get());
  secure.SetTls(&tls);
  ASSERT_TRUE(secure.Start("0.0.0.0", 0, &error)) << error;

  struct Case {
    const char* name;
    std::string host, ca;
    bool tls, logsIn;
  } cases[] = {
      {"trusted", "127.0.0.1", dir + "/cert.pem", true, true},
      {"by name", "localhost", dir + "/cert.pem", true, true},
      {"another authority", "127.0.0.1", dir + "/other.pem", true, false},
      {"the system's authorities", "127.0.0.1", "", true, false},
      {"plain to a TLS broker", "127.0.0.1", dir + "/cert.pem", false, false},
      {"off the loopback, TLS unasked", outside, dir + "/cert.pem", false, true},
  };
  for (const Case& c : cases) {
    if (c.host.empty()) continue;   // no address off the loopback here
    SCOPED_TRACE(c.name);
    CBrokerLink link;
    BrokerLinkOptions options;
    options.caFile = c.ca;
    options.tls = c.tls;
    link.SetOptions(options);
    jobwire::Answer login;
    bool in = link.Open(c.host, secure.Port(), "880001", "login-pw", &login, &error);
    EXPECT_EQ(in, c.logsIn) << error;
    if (in) {
      EXPECT_EQ(login.Get(0, 123), "A880001");
      EXPECT_FALSE(Ask(link, 1302, {{121, "880001", false}}).error);
    }
    link.Close();
  }
  secure.Stop();
  hosts.Stop();
}

}  // namespace
