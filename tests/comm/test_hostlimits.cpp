// The quote host's limits on its connections: answers built in bounded runs, the CPU budget's
// arithmetic, connections that do not log in (deadline, budgets per address and in all,
// the oldest giving way), a client that stops taking its answers; the routing by port and the
// function tables of docs/protocol.md against it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wirelogin.h"
#include "platform/net/tcp.h"
#include "comm/wire/wiredata.h"
#include "quotehost/hostsession.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"

namespace {

std::vector<BYTE> Request(WORD function, WORD requester, std::vector<BYTE> tail = {}) {
  std::vector<BYTE> body = {(BYTE)function, (BYTE)(function >> 8)};
  body.insert(body.end(), tail.begin(), tail.end());
  std::vector<BYTE> frame;
  wire::BuildRequest(&frame, requester, 40, 1, body.data(), body.size());
  return frame;
}

std::vector<BYTE> LoginFrame(WORD requester = 1) {
  wire::LoginRequest q;
  q.function = wire::kFuncLoginAlt;
  std::snprintf(q.user, sizeof q.user, "anyone");
  std::vector<BYTE> body, frame;
  wire::EncodeLoginRequest(q, &body);
  wire::BuildRequest(&frame, requester, wire::kKindLogin, 1, body.data(), body.size());
  return frame;
}

// The requester ids of the answers in a byte stream, in order.
std::vector<WORD> AnswerIds(const std::vector<BYTE>& out) {
  std::vector<WORD> ids;
  size_t at = 0;
  while (at < out.size()) {
    wire::AnswerHead h;
    wire::Fault f;
    size_t n = wire::SplitAnswer(out.data() + at, out.size() - at, &h, &f);
    if (n == 0) break;
    ids.push_back(h.requesterId);
    at += n;
  }
  return ids;
}

TEST(HostSession, PipelinedRequestsAreAnsweredInBoundedRunsInOrder) {
  QuoteHostConfig config;
  config.openLogins = true;
  std::vector<BYTE> stream = LoginFrame(1);
  for (WORD id = 2; id <= 41; ++id) {
    std::vector<BYTE> r = Request(wire::kFuncServerDate, id);
    stream.insert(stream.end(), r.begin(), r.end());
  }
  CHostSession s(config, "pipeline");
  std::vector<BYTE> all, run;
  // Each run stops once it holds 100 bytes: a server-date answer is 28 bytes with its header.
  ASSERT_TRUE(s.Feed(stream.data(), stream.size(), &run, 100));
  size_t runs = 0;
  for (;;) {
    ++runs;
    EXPECT_GE(run.size(), 100u);
    EXPECT_LT(run.size(), 100u + 100u);
    all.insert(all.end(), run.begin(), run.end());
    run.clear();
    if (!s.HasWaiting()) break;
    ASSERT_TRUE(s.Feed(nullptr, 0, &run, 100));
    ASSERT_LT(runs, 100u);
  }
  std::vector<WORD> ids = AnswerIds(all);
  ASSERT_EQ(41u, ids.size());
  for (WORD i = 0; i < 41; ++i) EXPECT_EQ(i + 1, ids[i]);
  EXPECT_EQ(41u, s.Answered());
  EXPECT_GT(runs, 5u);
}

TEST(CpuBudget, WaitsOnlyForWhatWasUsedBeyondTheBudget) {
  const int64_t ms = 1000000, sec = 1000 * ms;
  // 200 ms a second: the bucket starts full (200 ms) and refills at 0.2 ms a ms.
  CCpuBudget b(200);
  EXPECT_EQ(0, b.WaitNs(0, 0));
  EXPECT_EQ(0, b.WaitNs(150 * ms, 200 * ms));            // 200 - 150 (+40, capped) = 50 left
  EXPECT_EQ(1000 * ms, b.WaitNs(400 * ms, 200 * ms));    // 250 more: -200, 1 s to refill it
  EXPECT_EQ(0, b.WaitNs(400 * ms, 1200 * ms));           // after the wait: 0, nothing owed
  EXPECT_EQ(0, b.WaitNs(400 * ms, 100 * sec));           // idle: full again, not more
  EXPECT_EQ(50 * ms, b.WaitNs(610 * ms, 100 * sec));     // 210 used of 200: 10 ms owed
  // What it measured: from the first call to the last.
  EXPECT_EQ(610 * ms, b.UsedNs());
  EXPECT_EQ(100 * sec, b.ElapsedNs());
  CCpuBudget none(0);
  EXPECT_EQ(0, none.ElapsedNs());
  EXPECT_EQ(0, none.WaitNs(5 * ms, 7 * ms));
  EXPECT_EQ(0, none.WaitNs(100 * sec, 8 * ms));
  EXPECT_EQ(100 * sec - 5 * ms, none.UsedNs());            // measured though never bounded
  EXPECT_EQ(1 * ms, none.ElapsedNs());
}

class HostLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    config.openLogins = true;
    config.iterations = wire::kMinLoginIterations;
  }
  void Start(const HostLimits& limits) {
    host = std::make_unique<CQuoteHost>(config);
    host->SetLimits(limits);
    std::string error;
    ASSERT_TRUE(host->Start("127.0.0.1", 0, &error)) << error;
  }
  // A connection that has read its greeting; with a receive buffer of `window` bytes when given
  // (set before the connect, so that the kernel holds few answers the client does not read).
  SOCKET Open(int window = 0) {
    SOCKET s = INVALID_SOCKET;
    if (window) {
      s = ::socket(AF_INET, SOCK_STREAM, 0);
      setsockopt(s, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
      sockaddr_in sa{};
      sa.sin_family = AF_INET;
      sa.sin_port = htons((uint16_t)host->Port());
      sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      EXPECT_EQ(0, ::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa));
    } else {
      int err = 0;
      s = QelConnectTcp("127.0.0.1", host->Port(), 2000, nullptr, &err);
    }
    EXPECT_NE(INVALID_SOCKET, s);
    BYTE head[wire::kAnswerHeadSize];
    wire::AnswerHead h;
    EXPECT_EQ(0, QelRecvAll(s, head, sizeof head, 3000));
    EXPECT_EQ(wire::Fault::None, wire::DecodeAnswerHead(head, sizeof head, &h));
    std::vector<BYTE> body(h.wireLen);
    EXPECT_EQ(0, QelRecvAll(s, body.data(), body.size(), 3000));
    return s;
  }
  // True when the host has closed s (what it sent before is read and dropped).
  static bool Closed(SOCKET s, DWORD waitMs = 5000) {
    BYTE buf[4096];
    for (;;) {
      int n = QelRecvSome(s, buf, sizeof buf, waitMs);
      if (n == 0) return true;
      if (n < 0) return WSAGetLastError() != WSAETIMEDOUT;
    }
  }
  static bool LogIn(SOCKET s) {
    std::vector<BYTE> f = LoginFrame();
    if (QelSendAll(s, f.data(), f.size(), 2000) != 0) return false;
    BYTE head[wire::kAnswerHeadSize];
    wire::AnswerHead h;
    if (QelRecvAll(s, head, sizeof head, 3000) != 0 ||
        wire::DecodeAnswerHead(head, sizeof head, &h) != wire::Fault::None)
      return false;
    std::vector<BYTE> body(h.wireLen), raw;
    if (QelRecvAll(s, body.data(), body.size(), 3000) != 0 ||
        wire::InflateAnswerBody(h, body.data(), body.size(), &raw) != wire::Fault::None)
      return false;
    wire::LoginAnswer a;
    return !h.IsError() && wire::DecodeLoginAnswer(raw.data(), raw.size(), &a) == wire::Fault::None &&
           a.result == 1;
  }

  QuoteHostConfig config;
  std::unique_ptr<CQuoteHost> host;
};

TEST_F(HostLimitsTest, ConnectionsThatDoNotLogInGiveWayAndTimeOut) {
  HostLimits limits;
  limits.maxPending = 3;
  limits.maxPendingPerAddress = 2;
  limits.loginMs = 30000;
  Start(limits);
  // From one address at most two wait for their login: the third takes the oldest's place.
  SOCKET a = Open(), b = Open(), c = Open();
  EXPECT_TRUE(Closed(a));
  EXPECT_EQ(1u, host->Counters().evicted);
  // Logged-in clients are never made to give way.
  ASSERT_TRUE(LogIn(b));
  SOCKET d = Open(), e = Open();
  EXPECT_TRUE(Closed(c));
  EXPECT_TRUE(LogIn(d));
  EXPECT_TRUE(LogIn(e));
  std::vector<BYTE> date = Request(wire::kFuncServerDate, 7);
  ASSERT_EQ(0, QelSendAll(b, date.data(), date.size(), 1000));
  BYTE head[wire::kAnswerHeadSize];
  EXPECT_EQ(0, QelRecvAll(b, head, sizeof head, 3000));
  HostCounters k = host->Counters();
  EXPECT_EQ(2u, k.evicted);
  EXPECT_EQ(3u, k.loggedIn);
  EXPECT_EQ(0u, k.pending);
  for (SOCKET s : {a, b, c, d, e}) closesocket(s);
  host->Stop();

  // The login deadline: an idle socket and one that sends a byte now and then are both closed.
  limits.loginMs = 400;
  Start(limits);
  SOCKET idle = Open(), slow = Open();
  std::vector<BYTE> f = LoginFrame();
  bool cut = false;
  for (size_t i = 0; i < f.size() && !cut; ++i) {
    cut = QelSendAll(slow, &f[i], 1, 1000) != 0 ||
          QelWaitSocket(slow, 0, 100) == 1;   // readable: the host closed it
  }
  EXPECT_TRUE(cut);
  EXPECT_TRUE(Closed(idle));
  EXPECT_TRUE(Closed(slow));
  EXPECT_EQ(2u, host->Counters().loginTimeouts);
  closesocket(idle);
  closesocket(slow);
}

// A market folder of one security each and a file of 30,000 bytes that does not deflate.
class SmallMarket {
 public:
  SmallMarket() {
    char tmpl[] = "/tmp/qel_limits_XXXXXX";
    m_dir = mkdtemp(tmpl);
    ::mkdir((m_dir + "/files").c_str(), 0700);
    Write("market.ini", "[Host]\nName=limits\n");
    Write("sz.txt", "000001,A,2,100,1.5,10,1,1\n");
    Write("sh.txt", "600000,C,2,100,3.5,10,1,1\n");
    std::string noise(wire::kFileChunkSize, '\0');
    unsigned x = 12345;
    for (char& c : noise) c = (char)((x = x * 1103515245u + 12345u) >> 24);
    Write("files/big.bin", noise);
    std::string error;
    m_ok = m_folder.Load(m_dir, &error);
  }
  ~SmallMarket() { std::filesystem::remove_all(m_dir); }
  const CMarketFolder* Folder() const { return m_ok ? &m_folder : nullptr; }

 private:
  void Write(const char* name, const std::string& text) {
    std::ofstream(m_dir + "/" + name, std::ios::binary) << text;
  }
  std::string m_dir;
  CMarketFolder m_folder;
  bool m_ok = false;
};

TEST_F(HostLimitsTest, AClientThatTakesNoAnswersIsDroppedWithBoundedAnswersQueued) {
  SmallMarket market;
  ASSERT_NE(nullptr, market.Folder());
  config.market = market.Folder();
  HostLimits limits;
  limits.answerQueue = 256 * 1024;
  limits.stallMs = 300;
  Start(limits);
  SOCKET s = Open(4096);
  ASSERT_TRUE(LogIn(s));
  // A thousand pipelined chunk requests (30 MB of answers), none of their answers read.
  wire::FileChunkRequest q;
  q.chunkSize = (LONG)wire::kFileChunkSize;
  q.name = "big.bin";
  std::vector<BYTE> body, stream;
  ASSERT_TRUE(wire::EncodeFileChunkRequest(q, &body));
  for (int i = 0; i < 1000; ++i)
    wire::BuildRequest(&stream, (WORD)(i + 1), 106, 1, body.data(), body.size());
  QelSendAll(s, stream.data(), stream.size(), 200);   // stops once the host stops reading
  for (int i = 0; i < 500 && host->Counters().stalled == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  HostCounters k = host->Counters();
  EXPECT_EQ(1u, k.stalled);
  EXPECT_LE(k.peakQueued, limits.answerQueue + wire::kFileChunkSize + 64);
  EXPECT_LT(k.requests, 1000u);   // the host stopped reading
  EXPECT_TRUE(Closed(s));
  closesocket(s);
  EXPECT_EQ(0u, host->Counters().queuedBytes);
}

TEST(HostRoutes, EachPortRoutesOnlyItsOwnFunctions) {
  std::vector<WORD> quote = CHostSession::RoutedFunctions(false);
  std::vector<WORD> ext = CHostSession::RoutedFunctions(true);
  auto has = [](const std::vector<WORD>& v, WORD f) {
    return std::find(v.begin(), v.end(), f) != v.end();
  };
  for (WORD f : {3, 11, 12, 30, 21, 1342, 1350}) {
    EXPECT_TRUE(has(quote, f)) << f;
    EXPECT_FALSE(has(ext, f)) << f;
  }
  for (WORD f : {9200, 9201, 9211, 9301}) {
    EXPECT_TRUE(has(ext, f)) << f;
    EXPECT_FALSE(has(quote, f)) << f;
  }
  // An extended function asked of the quote port is answered with error 1.
  QuoteHostConfig config;
  config.openLogins = true;
  CHostSession s(config, "routes");
  std::vector<BYTE> stream = LoginFrame(1), out;
  std::vector<BYTE> probe = Request(9301, 2);
  stream.insert(stream.end(), probe.begin(), probe.end());
  ASSERT_TRUE(s.Feed(stream.data(), stream.size(), &out));
  size_t at = 0;
  wire::AnswerHead h;
  wire::Fault f;
  at += wire::SplitAnswer(out.data(), out.size(), &h, &f);
  size_t n = wire::SplitAnswer(out.data() + at, out.size() - at, &h, &f);
  ASSERT_GT(n, 0u);
  std::vector<BYTE> raw;
  ASSERT_EQ(wire::Fault::None,
            wire::InflateAnswerBody(h, out.data() + at + wire::kAnswerHeadSize, h.wireLen, &raw));
  wire::ErrorBody e;
  ASSERT_TRUE(h.IsError());
  ASSERT_EQ(wire::Fault::None, wire::DecodeError(raw.data(), raw.size(), &e));
  EXPECT_EQ(wire::kErrNotServed, e.code);
}

// The codes of a port's function table in docs/protocol.md (the section under `heading`): every
// number in the first cell of its rows.
std::vector<WORD> DocumentedFunctions(const std::string& heading) {
  std::ifstream in(std::string(QEL_FIXTURES) + "/../../docs/protocol.md");
  std::string line;
  bool inside = false;
  std::vector<WORD> codes;
  while (std::getline(in, line)) {
    if (line.rfind("#", 0) == 0) {
      inside = line == heading;
      continue;
    }
    if (!inside || line.rfind("| ", 0) != 0) continue;
    std::string cell = line.substr(2, line.find('|', 2) - 2);
    for (size_t at = 0; at < cell.size();) {
      if (!std::isdigit((unsigned char)cell[at])) {
        ++at;
        continue;
      }
      size_t end = at;
      while (end < cell.size() && std::isdigit((unsigned char)cell[end])) ++end;
      codes.push_back((WORD)std::stoi(cell.substr(at, end - at)));
      at = end;
    }
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

TEST(HostRoutes, TheProtocolDocumentListsWhatEachPortRoutes) {
  std::vector<WORD> quote = DocumentedFunctions("### The quote port");
  std::vector<WORD> ext = DocumentedFunctions("### The extended port");
  ASSERT_FALSE(quote.empty());
  ASSERT_FALSE(ext.empty());
  EXPECT_EQ(std::adjacent_find(quote.begin(), quote.end()), quote.end()) << "a code listed twice";
  EXPECT_EQ(std::adjacent_find(ext.begin(), ext.end()), ext.end()) << "a code listed twice";
  EXPECT_EQ(CHostSession::RoutedFunctions(false), quote);
  EXPECT_EQ(CHostSession::RoutedFunctions(true), ext);
}

}  // namespace
