// The quote host's limits on its connections: answers built in bounded runs, the CPU budget's
// arithmetic, connections that do not log in (deadline, grace, budgets per address and in all,
// the oldest giving way), a client that stops taking its answers and what the host holds for
// it; the log under churn; the routing by port and the function tables of docs/protocol.md
// against it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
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
#include "quotehost/loglimit.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "tests/common/testfolders.h"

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
  // (set before the connect, so that the kernel holds few answers the client does not read),
  // from the loopback address `from` (every 127.x.y.z is this machine's).
  SOCKET Open(int window = 0, const char* from = "127.0.0.1") {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (window) setsockopt(s, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in src{};
    src.sin_family = AF_INET;
    inet_pton(AF_INET, from, &src.sin_addr);
    EXPECT_EQ(0, ::bind(s, reinterpret_cast<sockaddr*>(&src), sizeof src));
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons((uint16_t)host->Port());
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(0, ::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa));
    BYTE head[wire::kAnswerHeadSize];
    wire::AnswerHead h;
    EXPECT_EQ(0, QelRecvAll(s, head, sizeof head, 3000));
    EXPECT_EQ(wire::Fault::None, wire::DecodeAnswerHead(head, sizeof head, &h));
    std::vector<BYTE> body(h.wireLen);
    EXPECT_EQ(0, QelRecvAll(s, body.data(), body.size(), 3000));
    return s;
  }
  // Waits until the host's counters say `done` (bounded: only a fault runs the bound out).
  bool WaitFor(const std::function<bool(const HostCounters&)>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done(host->Counters())) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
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

// Connections not logged in after their grace: at most two from one address and three in all;
// beyond, the oldest give way (of the address first). Logged-in clients never do.
TEST_F(HostLimitsTest, ConnectionsThatDoNotLogInGiveWayAndTimeOut) {
  HostLimits limits;
  limits.maxPending = 3;
  limits.maxPendingPerAddress = 2;
  limits.loginGraceMs = 100;
  limits.loginMs = 60000;
  Start(limits);
  SOCKET a = Open(), b = Open(), c = Open();
  EXPECT_TRUE(Closed(a));
  ASSERT_TRUE(WaitFor([](const HostCounters& k) { return k.evicted == 1; }));
  ASSERT_TRUE(LogIn(b));
  // Two more from a second address and one from a third, each address within its budget: once
  // past their grace the four are one too many in all, and the oldest (c) goes.
  SOCKET d = Open(0, "127.0.0.2"), e = Open(0, "127.0.0.2"), g = Open(0, "127.0.0.3");
  EXPECT_TRUE(Closed(c));
  ASSERT_TRUE(WaitFor([](const HostCounters& k) { return k.evicted == 2 && k.pending == 3; }));
  EXPECT_TRUE(LogIn(d));
  EXPECT_TRUE(LogIn(e));
  EXPECT_TRUE(LogIn(g));
  std::vector<BYTE> date = Request(wire::kFuncServerDate, 7);
  ASSERT_EQ(0, QelSendAll(b, date.data(), date.size(), 1000));
  BYTE head[wire::kAnswerHeadSize];
  EXPECT_EQ(0, QelRecvAll(b, head, sizeof head, 3000));
  HostCounters k = host->Counters();
  EXPECT_EQ(2u, k.evicted);
  EXPECT_EQ(4u, k.loggedIn);
  EXPECT_EQ(0u, k.pending);
  for (SOCKET s : {a, b, c, d, e, g}) closesocket(s);
  host->Stop();

  // Within their grace (here a minute) clients logging in are left alone however many come at
  // once; only the room the host keeps for them (the free logged-in places and the pending
  // budget: here 2 + 3) is bounded, and a new connection beyond it closes the oldest of the
  // address holding the most, so that a flood from one address closes its own.
  limits.loginGraceMs = 60000;
  limits.maxClients = 2;
  Start(limits);
  std::vector<SOCKET> flood;
  for (int i = 0; i < 5; ++i) flood.push_back(Open());
  SOCKET other = Open(0, "127.0.0.2");
  EXPECT_TRUE(Closed(flood[0]));
  SOCKET second = Open(0, "127.0.0.2");
  EXPECT_TRUE(Closed(flood[1]));
  EXPECT_TRUE(LogIn(other));
  EXPECT_TRUE(LogIn(second));
  EXPECT_TRUE(LogIn(flood[4]) == false);   // the logged-in places are taken: error 6
  k = host->Counters();
  EXPECT_EQ(2u, k.evicted);
  EXPECT_EQ(2u, k.loggedIn);
  for (SOCKET s : flood) closesocket(s);
  closesocket(other);
  closesocket(second);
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
    const std::string tmpl = MakeTestRoot("limits");
    m_dir = tmpl;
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

// A client that pipelines requests and reads none of the answers: the host holds at most its
// bound of answer bytes unsent (its buffer and its socket's send queue together, the last
// answer of a run beyond it), as the client sees it from what was answered less what it
// received, and drops the client once it takes nothing for stallMs.
TEST_F(HostLimitsTest, AClientThatTakesNoAnswersIsDroppedWithBoundedAnswersQueued) {
  SmallMarket market;
  ASSERT_NE(nullptr, market.Folder());
  config.market = market.Folder();
  HostLimits limits;
  limits.stallMs = 5000;   // the measure below is taken while the host waits
  Start(limits);
  SOCKET s = Open(4096);
  ASSERT_TRUE(LogIn(s));
  wire::FileChunkRequest q;
  q.chunkSize = (LONG)wire::kFileChunkSize;
  q.name = "big.bin";
  std::vector<BYTE> body, stream;
  ASSERT_TRUE(wire::EncodeFileChunkRequest(q, &body));
  // One answer read, for its size on the wire (the chunk does not deflate: every one the same).
  wire::BuildRequest(&stream, 1, 106, 1, body.data(), body.size());
  ASSERT_EQ(0, QelSendAll(s, stream.data(), stream.size(), 1000));
  BYTE head[wire::kAnswerHeadSize];
  wire::AnswerHead h;
  ASSERT_EQ(0, QelRecvAll(s, head, sizeof head, 3000));
  ASSERT_EQ(wire::Fault::None, wire::DecodeAnswerHead(head, sizeof head, &h));
  std::vector<BYTE> chunk(h.wireLen);
  ASSERT_EQ(0, QelRecvAll(s, chunk.data(), chunk.size(), 3000));
  const size_t answerBytes = sizeof head + h.wireLen;
  ASSERT_GT(answerBytes, wire::kFileChunkSize);
  ASSERT_TRUE(WaitFor([](const HostCounters& k) { return k.requests == 2; }));
  // A thousand pipelined chunk requests (30 MB of answers), none of their answers read.
  stream.clear();
  for (int i = 0; i < 1000; ++i)
    wire::BuildRequest(&stream, (WORD)(i + 2), 106, 1, body.data(), body.size());
  QelSendAll(s, stream.data(), stream.size(), 200);   // stops once the host stops reading
  // Once the host answers no more (it waits for the client to take something): what it built
  // less what reached the client is what it holds. The client's count is taken first, so the
  // difference can only be too large.
  uint64_t seen = 0;
  ASSERT_TRUE(WaitFor([&](const HostCounters& k) {
    const bool still = k.requests == seen;
    seen = k.requests;
    if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return still || k.stalled > 0;
  }));
  int received = 0;
  ASSERT_EQ(0, ioctl(s, FIONREAD, &received));
  HostCounters k = host->Counters();
  ASSERT_EQ(0u, k.stalled) << "the host stopped waiting before it was measured";
  const uint64_t built = (k.requests - 2) * answerBytes;
  ASSERT_GE(built, (uint64_t)received);
  std::printf("a client that reads nothing: %llu answer bytes built, %d received, %llu held "
              "(bound %zu), the host's own peak %llu\n",
              (unsigned long long)built, received, (unsigned long long)(built - received),
              limits.answerQueue, (unsigned long long)k.peakQueued);
  EXPECT_LE(built - (uint64_t)received, limits.answerQueue + answerBytes);
  EXPECT_LE(k.peakQueued, limits.answerQueue + answerBytes);
  EXPECT_LT(k.requests, 1000u);   // the host stopped reading
  ASSERT_TRUE(WaitFor([](const HostCounters& c) { return c.stalled == 1; }));
  EXPECT_TRUE(Closed(s));
  closesocket(s);
  EXPECT_EQ(0u, host->Counters().queuedBytes);
}

// The host's log under churn: a kind of line at most once a second, the rest of that second as
// one line with their count once it is over; kinds apart; errors every time.
TEST(HostLog, RepeatedLinesAreCountedOnceASecondAndErrorsAreKept) {
  int64_t now = 5000;
  std::vector<std::string> lines;
  CLogLimiter log([&](const std::string& l) { lines.push_back(l); }, [&] { return now; });
  auto closed = [&](int port) {
    const std::string l = "127.0.0.1:" + std::to_string(port) + ": closed: client silent";
    log.Line(CLogLimiter::KindOf(l), l);
  };
  for (int i = 0; i < 500; ++i) closed(40000 + i);   // 500 in one moment
  log.Line("login of a accepted", "127.0.0.1:7: login of a accepted");
  log.Error("accept failed (error 24)");
  log.Error("accept failed (error 24)");
  now += 999;
  log.Flush();   // the second is not over
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("127.0.0.1:40000: closed: client silent", lines[0]);
  EXPECT_EQ("accept failed (error 24)", lines[3]);
  now += 1;
  log.Flush();
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("127.0.0.1:40499: closed: client silent (499 lines of this kind in that second)",
            lines[4]);
  // The next second starts with its first line again; one counted line comes with it when the
  // second ends before a flush.
  closed(1);
  closed(2);
  now += 1000;
  closed(3);
  ASSERT_EQ(8u, lines.size());
  EXPECT_EQ("127.0.0.1:1: closed: client silent", lines[5]);
  EXPECT_EQ("127.0.0.1:2: closed: client silent (1 line of this kind in that second)", lines[6]);
  EXPECT_EQ("127.0.0.1:3: closed: client silent", lines[7]);
  closed(4);
  log.Flush(true);   // at the end: whatever is counted
  ASSERT_EQ(9u, lines.size());
  EXPECT_EQ("closed: client silent", CLogLimiter::KindOf("10.0.0.12:65535: closed: client silent"));
  EXPECT_EQ("listening on port 7709", CLogLimiter::KindOf("listening on port 7709"));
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
