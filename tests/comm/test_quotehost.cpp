// The client against the project's quote host over the loopback: greeting and login, refusals
// with the documented error answers, echoes, requester-id wrap, compression, bad frames, the
// server date through the protocol object, the host's sessions and its user file.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wirecodes.h"
#include "platform/net/tcp.h"
#include "quotehost/hostsession.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"
#include "tests/comm/scriptedclient.h"
#include "tests/common/testfolders.h"

namespace {

// The host's clock reads this date while a test may be changing it, so it is atomic. It outlives
// each test, which is why SetUp puts 20240105 back after a test has moved it on.
std::atomic<LONG> g_hostDate{20240105};

class QuoteHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The realm and iteration count are set before the user is added. The same realm string comes
    // back to the client in the host's greeting, where the login tests check it.
    ASSERT_TRUE(users.SetParams("qelw-test", wire::kMinLoginIterations));
    ASSERT_TRUE(users.SetUser("alice", "s3cret"));
    config.users = &users;
    // A fixed clock makes time values exact: 93015 reads as 09:30:15, which the answers carry as 9
    // * 3600 + 30 * 60 + 15 = 34215 seconds.
    config.clock = [](LONG* date, LONG* time) {
      *date = g_hostDate.load();
      *time = 93015;
    };
    g_hostDate = 20240105;
    StartHost();
    // SendMode and ServerDate are globals that other tests change, so each test starts from known
    // values. A ServerDate of 0 stands for no date received yet.
    SendMode = 1;
    ServerDate = 0;
  }
  // Runs even when an ASSERT in SetUp failed, so the host may not exist yet. The connection goes
  // before the host it talks to, and the global slot is cleared because it outlives the fixture.
  void TearDown() override {
    conn.reset();
    g_pHostConnect[kQuoteHost] = nullptr;
    if (host) host->Stop();
  }
  // Builds a new host from the current config, so a test that changes config stops the old host
  // and calls this again. Port 0 lets the system pick a free port; clients must ask host->Port()
  // for it after each start.
  void StartHost() {
    host = std::make_unique<CQuoteHost>(config);
    std::string error;
    ASSERT_TRUE(host->Start("127.0.0.1", 0, &error)) << error;
  }
  // May be called several times in one test: the assignment destroys the previous connection, and
  // the sink and the global slot are pointed at the new one before it starts. Answers already in
  // the sink stay there, which is why Ask counts from the current total.
  void Connect() {
    conn = std::make_unique<CHostConnect>(FALSE, &sink);
    sink.connects[0] = conn.get();
    g_pHostConnect[kQuoteHost] = conn.get();
    ASSERT_EQ(kConnectOk, ConnectAndStart(conn.get(), &sink, host->Port()));
    ASSERT_TRUE(ConnectHostKind(kQuoteHost, kConnectOk));
  }
  // Sends one request and waits for its answer; the delivered answer.
  Delivered Ask(const std::vector<BYTE>& body, WORD kind, WORD requester = 0x1801) {
    // The count is taken before sending, so a fast answer cannot be missed. With 3 answers already
    // delivered it waits for the fourth and returns Answer(3). This holds only while no other
    // request is outstanding.
    size_t before = sink.AnswerCount();
    // Send takes only the body; the requester id and answer kind travel through this global and
    // come back in the answer's head.
    g_CurRequest.requesterId = requester;
    g_CurRequest.answerKind = kind;
    EXPECT_TRUE(conn->Send(body.data(), (int)body.size()));
    EXPECT_TRUE(sink.WaitAnswers(before + 1, 5000));
    return sink.Answer(before);
  }
  // The login as the client's login builders do it: proof on the host's challenge.
  Delivered Login(WORD function, const char* user, const char* password,
                  wire::LoginKeys* keysOut = nullptr, wire::LoginRequest* reqOut = nullptr) {
    const wire::HelloBody* hello = conn->GetHello();
    EXPECT_NE(nullptr, hello);
    std::vector<BYTE> body;
    if (hello) {
      EXPECT_TRUE(BuildLoginRequest(*hello, function, user, password, &body, keysOut, reqOut));
    }
    // The counter starts from 0 at each login, so the id is 6 * 1024 + 1 = 0x1801: type 6, number
    // 1.
    WORD field = 0;
    return Ask(body, function == wire::kFuncCheckUser ? wire::kKindCheckUser : wire::kKindLogin,
               NextRequesterId(&field, 6));
  }
  static std::vector<BYTE> ServerDateRequest() {
    std::vector<BYTE> b;
    wire::EncodeServerDateRequest(&b);
    return b;
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the answer is
  // no error, the failure is recorded and the test goes on with the body as far as it was decoded.
  static wire::ErrorBody ErrorOf(const Delivered& d) {
    wire::ErrorBody e;
    EXPECT_TRUE(d.head.IsError());
    EXPECT_EQ(wire::Fault::None, wire::DecodeError(d.body.data(), d.body.size(), &e));
    return e;
  }

  // Members are destroyed in reverse order, so the order here matters: the connection goes before
  // the sink it points to, and the host before the config and the user store that config.users
  // points to.
  CUserStore users;
  QuoteHostConfig config;
  std::unique_ptr<CQuoteHost> host;
  TestSink sink;
  std::unique_ptr<CHostConnect> conn;
};

TEST_F(QuoteHostTest, LoginAcceptsOnlyTheRightPassword) {
  Connect();
  EXPECT_STREQ("qelw-test", conn->GetHello()->realm);
  wire::LoginKeys keys;
  wire::LoginRequest q;
  // The user was stored as "alice", so this also shows that the host ignores case in names. The
  // signature check below still takes the name as it was sent, "Alice".
  Delivered d = Login(wire::kFuncLoginAlt, "Alice", "s3cret", &keys, &q);
  EXPECT_EQ(wire::kKindLogin, d.head.answerKind);
  EXPECT_EQ(6, RequesterType(d.head.requesterId));
  wire::LoginAnswer a;
  ASSERT_EQ(wire::Fault::None, wire::DecodeLoginAnswer(d.body.data(), d.body.size(), &a));
  EXPECT_EQ(1, a.result);
  EXPECT_STREQ("登录成功", a.message);
  EXPECT_EQ(20240105, a.serverDate);
  EXPECT_EQ(9 * 3600 + 30 * 60 + 15, a.hostSeconds);
  // The host proves it knows the user's server key.
  EXPECT_TRUE(wire::CheckServerSignature(keys.serverKey, wire::kFuncLoginAlt, "qelw-test", "Alice",
                                         conn->GetHello()->nonce, q.clientNonce,
                                         a.serverSignature));
  // The same request gets an error before login, so a plain answer here shows that the session
  // itself is now logged in.
  Delivered date = Ask(ServerDateRequest(), wire::kKindServerDate);
  EXPECT_FALSE(date.head.IsError());
}

TEST_F(QuoteHostTest, WrongPasswordIsRefusedAndOneAttemptPerConnection) {
  Connect();
  wire::LoginAnswer a;
  // A wrong password is not an error answer: it is a normal login answer with result 0, and the
  // connection stays open for the next request.
  Delivered d = Login(wire::kFuncLoginAlt, "alice", "guess");
  ASSERT_EQ(wire::Fault::None, wire::DecodeLoginAnswer(d.body.data(), d.body.size(), &a));
  EXPECT_EQ(0, a.result);
  EXPECT_EQ(wire::kErrNotLoggedIn, ErrorOf(Ask(ServerDateRequest(), 40)).code);
  d = Login(wire::kFuncLoginAlt, "alice", "s3cret");   // too late on this connection
  ASSERT_EQ(wire::Fault::None, wire::DecodeLoginAnswer(d.body.data(), d.body.size(), &a));
  EXPECT_EQ(0, a.result);

  Connect();                                           // a new connection, a new challenge
  d = Login(wire::kFuncCheckUser, "alice", "s3cret");
  EXPECT_EQ(wire::kKindCheckUser, d.head.answerKind);
  wire::CheckUserAnswer c;
  ASSERT_EQ(wire::Fault::None, wire::DecodeCheckUserAnswer(d.body.data(), d.body.size(), &c));
  EXPECT_EQ(0, c.result);                              // 0: accepted
  Connect();
  // An unknown user gets the same result 0 as a wrong password.
  d = Login(wire::kFuncLoginAlt, "mallory", "s3cret");
  ASSERT_EQ(wire::Fault::None, wire::DecodeLoginAnswer(d.body.data(), d.body.size(), &a));
  EXPECT_EQ(0, a.result);
}

TEST_F(QuoteHostTest, RefusalsAreErrorAnswersThatEchoTheRequest) {
  Connect();
  // Mode 2 differs from the 1 set in SetUp, so finding it in the answer's head proves an echo and
  // not a default.
  SendMode = 2;
  // 0x0C07 is 3 * 1024 + 7, an id no other request in this test uses.
  Delivered d = Ask(ServerDateRequest(), 40, 0x0C07);
  EXPECT_EQ(wire::kErrNotLoggedIn, ErrorOf(d).code);
  EXPECT_STREQ("请先登录主站", ErrorOf(d).text);
  EXPECT_EQ(0x0C07, d.head.requesterId);
  EXPECT_EQ(40, d.head.answerKind);
  EXPECT_EQ(2, d.head.mode);
  EXPECT_EQ(wire::kFuncServerDate, d.head.function);
  SendMode = 1;

  // Logged in first, so that the refusals below come from the requests themselves and not from the
  // missing login.
  Login(wire::kFuncLoginAlt, "alice", "s3cret");
  // The function number leads the body, low byte first: 0x05 * 256 + 0x3E = 1342.
  const BYTE quotes[] = {0x3E, 0x05, 1, 0, 0};          // 1342 is not served by the core
  d = Ask(std::vector<BYTE>(quotes, quotes + sizeof quotes), MakeUnitAnswerKind(3, 99), 0x0812);
  EXPECT_EQ(wire::kErrNotServed, ErrorOf(d).code);
  EXPECT_EQ(1342, d.head.function);
  EXPECT_EQ(MakeUnitAnswerKind(3, 99), d.head.answerKind);
  EXPECT_EQ(0x0812, d.head.requesterId);

  // Function number 30 followed by a single byte, far too short for a login body.
  const BYTE shortLogin[] = {30, 0, 'a'};
  d = Ask(std::vector<BYTE>(shortLogin, shortLogin + sizeof shortLogin), 123);
  EXPECT_EQ(wire::kErrBadRequest, ErrorOf(d).code);
  std::vector<BYTE> longDate = ServerDateRequest();
  // One byte too many is refused as well: the body length must match exactly.
  longDate.push_back(0);
  EXPECT_EQ(wire::kErrBadRequest, ErrorOf(Ask(longDate, 40)).code);
  EXPECT_TRUE(conn->IsConnected());                    // refusals keep the connection
}

TEST_F(QuoteHostTest, RequesterIdsWrapAfter1023To1) {
  Connect();
  Login(wire::kFuncLoginAlt, "alice", "s3cret");
  // Kept outside the loop, since NextRequesterId advances it from call to call.
  WORD field = 0;
  std::vector<WORD> seen;
  // 1030 requests pass the wrap by seven: the answer at index 1022 has number 1023, index 1023
  // starts again at 1, and index 1029 has 7. Number 0 is skipped.
  for (int i = 0; i < 1030; ++i) {
    Delivered d = Ask(ServerDateRequest(), 40, NextRequesterId(&field, 2));
    ASSERT_FALSE(d.head.IsError());
    seen.push_back(d.head.requesterId);
  }
  EXPECT_EQ(2 * 1024 + 1, seen[0]);
  EXPECT_EQ(2 * 1024 + 1023, seen[1022]);
  EXPECT_EQ(2 * 1024 + 1, seen[1023]);
  EXPECT_EQ(2 * 1024 + 7, seen[1029]);
  // A number that ran on to 1024 would spill into the type, as 2 * 1024 + 1024 is 3 * 1024 and
  // reads as type 3.
  for (WORD id : seen) EXPECT_EQ(2, RequesterType(id));
}

// Reads one whole answer frame from a plain socket.
bool ReadAnswer(SOCKET s, wire::AnswerHead* h, std::vector<BYTE>* body) {
  // The head has a fixed size and tells how many body bytes follow on the wire, so exactly one
  // frame is consumed and a following one stays in the socket.
  BYTE head[wire::kAnswerHeadSize];
  if (QelRecvAll(s, head, sizeof head, 5000) != 0) return false;
  if (wire::DecodeAnswerHead(head, sizeof head, h) != wire::Fault::None) return false;
  std::vector<BYTE> wireBody(h->wireLen);
  // An empty body is not read at all, as there is nothing to wait for.
  if (h->wireLen && QelRecvAll(s, wireBody.data(), wireBody.size(), 5000) != 0) return false;
  return wire::InflateAnswerBody(*h, wireBody.data(), wireBody.size(), body) == wire::Fault::None;
}

TEST_F(QuoteHostTest, ServesManyClientsAtOnce) {
  constexpr int kClients = 6;
  std::vector<SOCKET> clients;
  for (int i = 0; i < kClients; ++i) {
    int err = 0;
    SOCKET s = QelConnectTcp("127.0.0.1", host->Port(), 2000, nullptr, &err);
    ASSERT_NE(INVALID_SOCKET, s);
    wire::AnswerHead h;
    std::vector<BYTE> body;
    // Reading each greeting first makes sure the host has taken the client in before ClientCount
    // is compared below.
    ASSERT_TRUE(ReadAnswer(s, &h, &body));
    EXPECT_TRUE(h.IsHello());
    clients.push_back(s);
  }
  EXPECT_EQ((size_t)kClients, host->ClientCount());
  // Every client asks at once; each gets its own answer with its own requester id.
  for (int i = 0; i < kClients; ++i) {
    std::vector<BYTE> frame, request = ServerDateRequest();
    // The ids run from 0x0400 to 0x0405, one per client, so an answer sent to the wrong client
    // would show.
    wire::BuildRequest(&frame, (WORD)(0x0400 + i), 40, 1, request.data(), request.size());
    ASSERT_EQ(0, QelSendAll(clients[i], frame.data(), frame.size(), 1000));
  }
  // Reading starts only after all six requests are out. Nobody has logged in, so the expected
  // answer is an error, which carries the requester id just as well.
  for (int i = 0; i < kClients; ++i) {
    Delivered d;
    ASSERT_TRUE(ReadAnswer(clients[i], &d.head, &d.body));
    EXPECT_EQ(0x0400 + i, d.head.requesterId);
    EXPECT_EQ(wire::kErrNotLoggedIn, ErrorOf(d).code);
    closesocket(clients[i]);
  }
}

TEST_F(QuoteHostTest, BodiesAboveTheThresholdArriveCompressed) {
  // The threshold is changed between two hosts, not under a running one. With 0, any body that is
  // not empty is above it, even a short login answer.
  host->Stop();
  config.compressAbove = 0;
  StartHost();
  Connect();
  Delivered d = Login(wire::kFuncLoginAlt, "alice", "s3cret");
  EXPECT_TRUE(d.head.IsCompressed());
  wire::LoginAnswer a;
  ASSERT_EQ(wire::Fault::None, wire::DecodeLoginAnswer(d.body.data(), d.body.size(), &a));
  EXPECT_EQ(1, a.result);
}

TEST_F(QuoteHostTest, ServerDateThroughTheProtocolObject) {
  Connect();
  // Never connected; it only fills the second host slot while the protocol object initialises. The
  // slot is cleared right after, so that the global does not keep a pointer to this local object.
  CHostConnect ext(TRUE, &sink);
  g_pHostConnect[kExtHost] = &ext;
  CHqProtocol protocol;
  ASSERT_TRUE(protocol.Init());
  g_pHostConnect[kExtHost] = nullptr;
  Login(wire::kFuncLoginAlt, "alice", "s3cret");

  std::vector<int> results;
  // The answer is decoded inside the callback, while it is the current one. The return values
  // collected are 0 for nothing new and 2 for a changed date.
  sink.onAnswer = [&](int, const wire::AnswerHead& h) {
    if (h.answerKind == 40) results.push_back(protocol.GetServerDateAns());
  };
  // The login left its own answer kind in the global, and ReqServerDate is called here without
  // Ask, so the kind is set by hand.
  g_CurRequest.answerKind = 40;
  auto ask = [&] {
    size_t n = sink.AnswerCount();
    ASSERT_TRUE(protocol.ReqServerDate());
    ASSERT_TRUE(sink.WaitAnswers(n + 1, 5000));
  };
  ask();
  EXPECT_EQ(20240105, ServerDate);
  EXPECT_EQ(9 * 3600 + 30 * 60 + 15, g_lServerSeconds);
  ask();
  g_hostDate = 20240108;   // the host's day changed
  ask();
  // The first answer moves ServerDate from 0 to 20240105 and still gives 0: a first date is not a
  // change. The second repeats it, and the third brings 20240108 and gives 2.
  EXPECT_EQ((std::vector<int>{0, 0, 2}), results);
  EXPECT_EQ(20240108, ServerDate);

  conn->Close();
  EXPECT_FALSE(protocol.ReqServerDate());   // no request to a host that is not connected
}

TEST(ServerDateAnswer, NoticeStampAndBadBodies) {
  ScriptedClient c;
  ASSERT_NO_FATAL_FAILURE(c.Start());
  // Set to the date of the first answers, so that only the stamp can differ until the fourth
  // answer.
  ServerDate = 20240105;
  std::vector<int> results;
  c.sink.onAnswer = [&](int, const wire::AnswerHead&) {
    results.push_back(c.protocol.GetServerDateAns());
  };
  // Plays one round: request, scripted answer, delivery. The index i serves for both requests and
  // answers, so every request must have been answered before the next round starts.
  auto answer = [&](LONG date, DWORD stamp, bool asError = false) {
    size_t i = c.fake.RequestCount();
    g_CurRequest.answerKind = 40;
    ASSERT_TRUE(c.protocol.ReqServerDate());
    ASSERT_TRUE(c.fake.WaitRequests(i + 1, 2000));
    std::vector<BYTE> body;
    if (asError) {
      wire::EncodeError(wire::kErrNotLoggedIn, "", &body);
    } else {
      wire::EncodeServerDateAnswer({date, 100000, stamp}, &body);
    }
    c.fake.Answer(i, body, asError ? wire::kFlagError : 0);
    ASSERT_TRUE(c.sink.WaitAnswers(i + 1, 2000));
  };
  answer(20240105, 11);   // the first stamp is taken, not reported
  answer(20240105, 11);
  answer(20240105, 12);   // the notice changed
  answer(20240106, 12);   // the date changed
  answer(0, 0, true);     // an error answer is no date
  // One result per round: 1 reports a new notice stamp, 2 a new date. The error answer gives 0 and
  // leaves the connection open.
  EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 0}), results);
  EXPECT_TRUE(c.quote.IsConnected());

  // A server-date answer whose body is not one closes the connection.
  size_t i = c.fake.RequestCount();
  ASSERT_TRUE(c.protocol.ReqServerDate());
  ASSERT_TRUE(c.fake.WaitRequests(i + 1, 2000));
  c.fake.Answer(i, {1, 2, 3});
  ASSERT_TRUE(c.sink.WaitAnswers(i + 1, 2000));
  EXPECT_FALSE(c.quote.IsConnected());
  // The callback ran for the bad body too, and reported no change.
  EXPECT_EQ(0, results.back());
}

TEST_F(QuoteHostTest, ForeignBytesCloseTheClient) {
  int err = 0;
  SOCKET s = QelConnectTcp("127.0.0.1", host->Port(), 2000, nullptr, &err);
  ASSERT_NE(INVALID_SOCKET, s);
  BYTE greeting[64];
  // The host speaks first, so its greeting is read before anything is sent; otherwise the last
  // read would return greeting bytes instead of the end of the stream.
  ASSERT_GT(QelRecvSome(s, greeting, sizeof greeting, 2000), 0);
  const char http[] = "GET / HTTP/1.0\r\n\r\n";
  // The size less one leaves out the string's terminating zero.
  ASSERT_EQ(0, QelSendAll(s, http, sizeof http - 1, 1000));
  BYTE buf[256];
  // A return of 0 is an orderly close by the host; any answer would give a positive count.
  EXPECT_EQ(0, QelRecvSome(s, buf, sizeof buf, 3000));   // closed, nothing answered
  closesocket(s);
}

// A raw client: connected (from the loopback address `from`: every 127.x.y.z is this machine's),
// greeted; *hello from the greeting.
SOCKET RawConnect(int port, wire::HelloBody* hello, const char* from = "127.0.0.1") {
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in src{}, dst{};
  src.sin_family = dst.sin_family = AF_INET;
  inet_pton(AF_INET, from, &src.sin_addr);
  dst.sin_port = htons((uint16_t)port);
  dst.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(s, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0 ||
      ::connect(s, reinterpret_cast<sockaddr*>(&dst), sizeof dst) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  wire::AnswerHead h;
  std::vector<BYTE> body;
  // A full host sends an error in place of the greeting, so that case also ends here as
  // INVALID_SOCKET.
  if (!ReadAnswer(s, &h, &body) || !h.IsHello() ||
      wire::DecodeHello(body.data(), body.size(), hello) != wire::Fault::None) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

TEST_F(QuoteHostTest, OnlyLoggedInClientsFillTheHost) {
  host->Stop();
  // Built by hand instead of through StartHost, because the limit is set before the host starts.
  host = std::make_unique<CQuoteHost>(config);
  host->SetMaxClients(1);
  std::string error;
  ASSERT_TRUE(host->Start("127.0.0.1", 0, &error));
  // Two connections that have not logged in yet: both are greeted.
  Connect();
  wire::HelloBody hello;
  SOCKET second = RawConnect(host->Port(), &hello);
  ASSERT_NE(INVALID_SOCKET, second);
  // The first logs in and fills the host; the second's good login gets error 6 and is closed.
  wire::LoginAnswer a;
  Delivered d = Login(wire::kFuncLoginAlt, "alice", "s3cret");
  ASSERT_EQ(wire::Fault::None, wire::DecodeLoginAnswer(d.body.data(), d.body.size(), &a));
  EXPECT_EQ(1, a.result);
  std::vector<BYTE> body, frame;
  // The proof must be made from the challenge of the second connection's own greeting; the first
  // connection's would not fit.
  ASSERT_TRUE(BuildLoginRequest(hello, wire::kFuncLoginAlt, "alice", "s3cret", &body));
  wire::BuildRequest(&frame, 0x1801, wire::kKindLogin, 1, body.data(), body.size());
  ASSERT_EQ(0, QelSendAll(second, frame.data(), frame.size(), 1000));
  Delivered refused;
  ASSERT_TRUE(ReadAnswer(second, &refused.head, &refused.body));
  EXPECT_EQ(0x1801, refused.head.requesterId);
  EXPECT_EQ(wire::kErrBusy, ErrorOf(refused).code);
  BYTE rest[16];
  EXPECT_EQ(0, QelRecvSome(second, rest, sizeof rest, 3000));   // closed
  closesocket(second);
  // While the host is full a new connection gets error 6 instead of the greeting.
  TestSink sink2;
  CHostConnect third(FALSE, &sink2);
  EXPECT_EQ(kConnectNotOurHost, ConnectAndStart(&third, &sink2, host->Port()));
  EXPECT_TRUE(conn->IsConnected());
  HostCounters k = host->Counters();
  // The two refusals are the second client's login and the third client's connection. Only the
  // first client counts as logged in.
  EXPECT_EQ(2u, k.refusedBusy);
  EXPECT_EQ(1u, k.loggedIn);
}

// A raw client's login as user (anonymous on an open host): 1 accepted, -6 refused with error 6
// and closed by the host, 0 otherwise.
int RawLogin(SOCKET s, const wire::HelloBody& hello, const char* user, const char* password) {
  std::vector<BYTE> body, frame;
  if (!BuildLoginRequest(hello, wire::kFuncLoginAlt, user, password, &body)) return 0;
  wire::BuildRequest(&frame, 0x1801, wire::kKindLogin, 1, body.data(), body.size());
  wire::AnswerHead h;
  std::vector<BYTE> answer;
  if (QelSendAll(s, frame.data(), frame.size(), 1000) != 0 || !ReadAnswer(s, &h, &answer)) return 0;
  // -6 needs both signs: the busy code and the end of the stream after it. An error with another
  // code, or a connection left open, gives 0.
  if (h.IsError()) {
    wire::ErrorBody e;
    BYTE rest[16];
    return wire::DecodeError(answer.data(), answer.size(), &e) == wire::Fault::None &&
                   e.code == wire::kErrBusy && QelRecvSome(s, rest, sizeof rest, 3000) == 0
               ? -6
               : 0;
  }
  wire::LoginAnswer a;
  return wire::DecodeLoginAnswer(answer.data(), answer.size(), &a) == wire::Fault::None &&
                 a.result == 1
             ? 1
             : 0;
}

// Logged-in sessions are capped per address (here 3) and per account of the user store (here
// 2): a good login beyond either gets error 6 and is closed, as one beyond the host's limit;
// other addresses and accounts still get in, and a session that ends gives its place back.
TEST_F(QuoteHostTest, LoggedInSessionsAreCappedPerAddressAndPerAccount) {
  host->Stop();
  ASSERT_TRUE(users.SetUser("bob", "pw-bob"));
  host = std::make_unique<CQuoteHost>(config);
  HostLimits limits;
  limits.maxPerAddress = 3;
  limits.maxPerAccount = 2;
  host->SetLimits(limits);
  std::string error;
  ASSERT_TRUE(host->Start("127.0.0.1", 0, &error)) << error;
  struct Step {
    const char* from;
    const char* user;
    const char* password;
    int result;
  };
  const Step steps[] = {
      {"127.0.0.1", "alice", "s3cret", 1},
      {"127.0.0.1", "ALICE", "s3cret", 1},    // the same account, the name folded
      {"127.0.0.1", "alice", "s3cret", -6},   // a third session of alice
      {"127.0.0.1", "bob", "pw-bob", 1},      // the third from 127.0.0.1
      {"127.0.0.1", "bob", "pw-bob", -6},     // a fourth from 127.0.0.1
      {"127.0.0.2", "bob", "pw-bob", 1},
      {"127.0.0.2", "alice", "s3cret", -6},   // alice from anywhere
      {"127.0.0.2", "bob", "wrong", 0},       // refused as ever, not counted
  };
  // Sockets stay open through the loop, because a closed one would free its place and change the
  // later results.
  std::vector<SOCKET> open;
  for (const Step& st : steps) {
    SCOPED_TRACE(std::string(st.from) + " " + st.user);
    wire::HelloBody hello;
    SOCKET s = RawConnect(host->Port(), &hello, st.from);
    ASSERT_NE(INVALID_SOCKET, s);
    EXPECT_EQ(st.result, RawLogin(s, hello, st.user, st.password));
    open.push_back(s);
  }
  HostCounters k = host->Counters();
  EXPECT_EQ(4u, k.loggedIn);
  EXPECT_EQ(2u, k.refusedAccount);
  EXPECT_EQ(1u, k.refusedAddress);
  EXPECT_EQ(0u, k.refusedBusy);
  // The first alice leaves: alice gets in from 127.0.0.2.
  closesocket(open[0]);
  // The host notices the close in its own time, so the count is polled until it drops from 4 to 3,
  // for at most about 30 seconds.
  for (int i = 0; i < 3000 && host->Counters().loggedIn != 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  wire::HelloBody hello;
  SOCKET again = RawConnect(host->Port(), &hello, "127.0.0.2");
  EXPECT_EQ(1, RawLogin(again, hello, "alice", "s3cret"));
  closesocket(again);
  for (size_t i = 1; i < open.size(); ++i) closesocket(open[i]);
  host->Stop();

  // Anonymous logins have no account: only the address counts.
  QuoteHostConfig anonymous;
  // There is no user store here, so the iteration count comes from the config itself.
  anonymous.openLogins = true;
  anonymous.iterations = wire::kMinLoginIterations;
  CQuoteHost open2(anonymous);
  // With one session per account, three accepted guests prove that the account limit does not
  // touch them. The limit of 3 per address still stands from above, so the fourth is refused.
  limits.maxPerAccount = 1;
  open2.SetLimits(limits);
  ASSERT_TRUE(open2.Start("127.0.0.1", 0, &error)) << error;
  std::vector<SOCKET> anon;
  for (int i = 0; i < 4; ++i) {
    wire::HelloBody h;
    anon.push_back(RawConnect(open2.Port(), &h));
    EXPECT_EQ(i < 3 ? 1 : -6, RawLogin(anon.back(), h, "guest", "")) << i;
  }
  EXPECT_EQ(1u, open2.Counters().refusedAddress);
  for (SOCKET s : anon) closesocket(s);
}

// Drives sessions directly with bytes, without sockets or threads, so the way the stream is cut up
// is fully controlled.
TEST(HostSession, SplitAndPipelinedRequestsGiveTheSameAnswers) {
  QuoteHostConfig config;
  config.openLogins = true;
  std::vector<BYTE> stream;
  for (WORD f : {wire::kFuncServerDate, (WORD)709, (WORD)9999}) {
    const BYTE body[2] = {(BYTE)f, (BYTE)(f >> 8)};
    // Each call appends to the stream, so the three requests end up back to back in one buffer.
    wire::BuildRequest(&stream, (WORD)(0x400 + f), 41, 1, body, 2);
  }
  CHostSession whole(config, "a"), split(config, "b");
  std::vector<BYTE> out1, out2;
  ASSERT_TRUE(whole.Feed(stream.data(), stream.size(), &out1));
  // One byte at a time forces the session to keep an unfinished frame between calls; the output
  // must still match byte for byte.
  for (BYTE b : stream) ASSERT_TRUE(split.Feed(&b, 1, &out2));
  EXPECT_EQ(out1, out2);
  size_t at = 0, answers = 0;
  // SplitAnswer returns the length of the frame at this position. The assertion on n also keeps
  // the loop from running forever, as 0 would never advance it.
  while (at < out1.size()) {
    wire::AnswerHead h;
    wire::Fault f;
    size_t n = wire::SplitAnswer(out1.data() + at, out1.size() - at, &h, &f);
    ASSERT_GT(n, 0u);
    EXPECT_TRUE(h.IsError());
    at += n;
    ++answers;
  }
  EXPECT_EQ(3u, answers);

  CHostSession bad(config, "c");
  const BYTE junk[12] = {0xA7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2};
  // Bytes that are no request end the session for good: even the valid stream fed afterwards is
  // refused.
  EXPECT_FALSE(bad.Feed(junk, sizeof junk, &out1));
  EXPECT_FALSE(bad.CloseReason().empty());
  EXPECT_FALSE(bad.Feed(stream.data(), stream.size(), &out1));   // stays closed
}

TEST(HostSession, AnonymousAndClosedLogins) {
  wire::LoginRequest q;
  q.function = wire::kFuncLoginAlt;
  // Only the function and the name are filled in; no proof is worked out from a challenge. An open
  // host accepts that, and a closed one answers with result 0.
  std::snprintf(q.user, sizeof q.user, "newjy");
  std::vector<BYTE> body, frame;
  wire::EncodeLoginRequest(q, &body);
  wire::BuildRequest(&frame, 0x1801, 123, 1, body.data(), body.size());
  for (bool open : {true, false}) {
    QuoteHostConfig config;
    config.openLogins = open;   // without a user store and not open: nobody logs in
    CHostSession s(config, "p");
    std::vector<BYTE> greeting, out;
    ASSERT_TRUE(s.Greeting(&greeting));
    ASSERT_TRUE(s.Feed(frame.data(), frame.size(), &out));
    wire::AnswerHead h;
    wire::Fault f;
    // The one request must give exactly one answer, so the first frame has to span the whole
    // output.
    ASSERT_EQ(out.size(), wire::SplitAnswer(out.data(), out.size(), &h, &f));
    std::vector<BYTE> raw;
    // The body starts after the 16 bytes of the head and is wireLen bytes long.
    ASSERT_EQ(wire::Fault::None, wire::InflateAnswerBody(h, out.data() + 16, h.wireLen, &raw));
    wire::LoginAnswer a;
    ASSERT_EQ(wire::Fault::None, wire::DecodeLoginAnswer(raw.data(), raw.size(), &a));
    EXPECT_EQ(open ? 1 : 0, a.result);
    EXPECT_EQ(open, s.LoggedIn());
  }
}

TEST(HostUsers, FileKeepsKeysNotPasswords) {
  const std::string dir = MakeTestRoot("users");
  ASSERT_FALSE(dir.empty());
  std::string path = std::string(dir) + "/users.txt";
  CUserStore store;
  ASSERT_TRUE(store.SetParams("qelw", wire::kMinLoginIterations));
  ASSERT_TRUE(store.SetUser("Alice", "pa55word"));
  ASSERT_TRUE(store.SetUser("张三", "另一个"));
  // Fields in the file are separated by blanks, so a name with a blank in it could not be read
  // back.
  EXPECT_FALSE(store.SetUser("two words", "x"));
  std::string error;
  ASSERT_TRUE(store.Save(path.c_str(), &error)) << error;
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  // The mask drops the file type bits. Only the owner may read or write the file, as it holds
  // login keys.
  EXPECT_EQ(0600u, st.st_mode & 0777);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(std::string::npos, text.str().find("pa55word"));

  CUserStore loaded;
  ASSERT_TRUE(loaded.Load(path.c_str(), &error)) << error;
  EXPECT_EQ(2u, loaded.Count());
  EXPECT_EQ(wire::kMinLoginIterations, loaded.Iterations());
  const HostUser* u = loaded.Find("ALICE");
  ASSERT_NE(nullptr, u);
  wire::LoginKeys keys;
  // The user was saved as "Alice", but the keys derived from "alice" must match: the name is
  // folded before derivation, not just when it is looked up.
  ASSERT_TRUE(wire::DeriveLoginKeys("qelw", "alice", "pa55word", wire::kMinLoginIterations, &keys));
  EXPECT_EQ(0, std::memcmp(keys.storedKey, u->storedKey, sizeof keys.storedKey));
  EXPECT_NE(nullptr, loaded.Find("张三"));

  // Each text breaks one thing: another number after the tag, 10 iterations, keys of a single
  // byte, and a user line without the header line.
  for (const char* bad : {"qelw-users 2 qelw 4096\n", "qelw-users 1 qelw 10\n",
                          "qelw-users 1 qelw 4096\nbob 00 11\n", "bob 00 11\n"}) {
    // The temporary stream truncates the file and closes it at the end of the statement, so Load
    // sees only this text, fully written.
    std::ofstream(path) << bad;
    CUserStore s;
    EXPECT_FALSE(s.Load(path.c_str(), &error)) << bad;
  }
  // The file goes first, since rmdir removes only an empty folder.
  unlink(path.c_str());
  rmdir(dir.c_str());
}

}  // namespace
