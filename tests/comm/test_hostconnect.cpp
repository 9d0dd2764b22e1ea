// The host connection against a scripted host: connect results, header stamping, the three send
// rules and the send queue, idle ticks, drops, bad frames from the host and Close, plus the
// requester id and answer kind arithmetic.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "platform/net/tcp.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"

namespace {

using Clock = std::chrono::steady_clock;

// Gives the request thread time to send what it would send.
void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(80)); }

// Gives each test a quote connection already connected to a scripted host. The members are
// declared so that the connection goes before the sink and the host it uses.
class ConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn = std::make_unique<CHostConnect>(FALSE, &sink);
    sink.connects[0] = conn.get();
    g_pHostConnect[kQuoteHost] = conn.get();
    ASSERT_EQ(kConnectOk, ConnectAndStart(conn.get(), &sink, host.Port()));
    ASSERT_TRUE(host.WaitClient(2000));
    // SendMode and g_CurRequest are globals that outlive a test, so each test starts from mode 1
    // and an empty request.
    SendMode = 1;
    g_CurRequest = CurRequest{};
  }
  void TearDown() override {
    // The connection is destroyed while the sink is still there, as closing it may still report to
    // the sink.
    conn.reset();
    g_pHostConnect[kQuoteHost] = nullptr;
  }
  // One request body (function code and a byte) sent with the given requester and kind.
  BOOL SendKind(WORD kind, WORD requester = 1, BYTE tag = 0) {
    // Send takes the requester and kind from this global and not from parameters. The tag travels
    // as the third body byte, which lets a test tell which request arrived.
    g_CurRequest.requesterId = requester;
    g_CurRequest.answerKind = kind;
    const BYTE body[3] = {0x99, 0x01, tag};
    return conn->Send(body, sizeof body);
  }

  FakeHost host;
  TestSink sink;
  std::unique_ptr<CHostConnect> conn;
};

TEST(RequesterIds, SequenceWrapsAndKindSitsOnTop) {
  WORD field = 0;
  EXPECT_EQ(2 * 1024 + 1, NextRequesterId(&field, 2));
  EXPECT_EQ(2 * 1024 + 1, field);
  EXPECT_EQ(field, g_CurRequest.requesterId);
  // Ids count from 1 to 1023 below the kind. From 6 * 1024 + 1022 the next is 7167, and the one
  // after wraps to 6145 without touching the kind.
  field = 6 * 1024 + 1022;
  EXPECT_EQ(6 * 1024 + 1023, NextRequesterId(6, &field));   // the other argument order
  EXPECT_EQ(6 * 1024 + 1, NextRequesterId(&field, 6));      // 1023 wraps to 1, never 0
  EXPECT_EQ(6, RequesterType(field));
  // The kind is the top six bits: 65535 / 1024 gives 63.
  EXPECT_EQ(63, RequesterType(0xFFFF));
  field = 0;
  EXPECT_EQ(1, NextRequesterId(&field, 0));                 // the frame's own kind 0
}

// A kind is (unit + 1) * 256 + sub, so unit 3 and sub 100 give 1124. Splitting 968 gives 968 / 256
// - 1 = 2 and a remainder of 200, which as a signed byte is -56. 32768 is read as -32768, so its
// unit is -128 - 1 = -129.
TEST(RequesterIds, UnitAnswerKindsSplitBack) {
  struct Case {
    int unit, sub;
    WORD kind;
    int splitUnit, splitSub;
  } cases[] = {
      {0, 99, 355, 0, 99},       {3, 100, 1124, 3, 100},
      {5, 81, 1617, 5, 81},      {2, 200, 968, 2, -56},     // a sub above 127 comes back signed
      {126, 10, 32522, 126, 10}, {127, 0, 32768, -129, 0},  // truncating 16-bit signed division
      {-1, 41, 41, -1, 41},      // a fixed kind below 256 names no unit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.kind, MakeUnitAnswerKind(c.unit, c.sub)) << c.unit << "/" << c.sub;
    int unit = 0, sub = 0;
    SplitUnitAnswerKind(c.kind, &unit, &sub);
    EXPECT_EQ(c.splitUnit, unit) << c.kind;
    EXPECT_EQ(c.splitSub, sub) << c.kind;
  }
}

// Requester 0x1C05 is kind 7 with sequence 5, and the answer kind for unit 4, sub 7 is 5 * 256 + 7
// = 1287. Both must go out in the header and come back with the answer.
TEST_F(ConnectTest, HeaderCarriesTheNextRequestOwnerAndMode) {
  SendMode = 2;
  ASSERT_TRUE(SendKind(MakeUnitAnswerKind(4, 7), 0x1C05));
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  FakeRequest r = host.Request(0);
  EXPECT_EQ(0x1C05, r.head.requesterId);
  EXPECT_EQ(MakeUnitAnswerKind(4, 7), r.head.answerKind);
  EXPECT_EQ(2, r.head.mode);
  // The function code is the first two body bytes, low byte first: 0x99, 0x01.
  EXPECT_EQ(0x0199, r.Function());

  host.Answer(0, {1, 2, 3});
  ASSERT_TRUE(sink.WaitAnswers(1, 2000));
  Delivered d = sink.Answer(0);
  EXPECT_EQ(0x1C05, d.head.requesterId);
  EXPECT_EQ(MakeUnitAnswerKind(4, 7), d.head.answerKind);
  EXPECT_EQ(2, d.head.mode);
  EXPECT_EQ((std::vector<BYTE>{1, 2, 3}), d.body);
  // The delivered header is also kept in the global for connection 0 and, as raw bytes, in the
  // connection itself.
  EXPECT_EQ(0x1C05, g_CurAnswer[0].requesterId);
  EXPECT_EQ(2, g_CurAnswer[0].mode);
  EXPECT_EQ(5, conn->AnswerHeader()[5]);       // requester id, u16 at byte 5
  EXPECT_EQ(0x1C, conn->AnswerHeader()[6]);
}

TEST_F(ConnectTest, ImmediateKindsStopAtFiveOutstanding) {
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(SendKind(41, 1, (BYTE)i));
  EXPECT_FALSE(SendKind(41, 1, 5));   // dropped: five outstanding
  EXPECT_FALSE(SendKind(99, 1, 6));
  ASSERT_TRUE(host.WaitRequests(5, 2000));
  // Waiting for five requests would not show a sixth arriving late, so the count is checked after
  // a pause.
  Settle();
  EXPECT_EQ(5u, host.RequestCount());
  EXPECT_EQ(5, conn->GetPendingCount());

  host.Answer(0);
  ASSERT_TRUE(sink.WaitAnswers(1, 2000));
  EXPECT_TRUE(SendKind(41, 1, 7));    // room for one again
  ASSERT_TRUE(host.WaitRequests(6, 2000));
  // Tags 5 and 6 were refused and not queued, so the sixth request to arrive carries tag 7.
  EXPECT_EQ(7, host.Request(5).body[2]);

  // Five are outstanding again at this point; ReArm sets the count to zero without their answers,
  // and the next send passes.
  conn->ReArm();                      // answers lost: sending starts afresh
  EXPECT_EQ(0, conn->GetPendingCount());
  EXPECT_TRUE(SendKind(41, 1, 8));
}

TEST_F(ConnectTest, BackgroundModeSendsOnlyWhileIdle) {
  SendMode = 2;
  EXPECT_TRUE(SendKind(40));          // idle: goes at once
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  EXPECT_FALSE(SendKind(41));         // one outstanding: dropped
  EXPECT_FALSE(SendKind(10));         // also for the latest-wins kinds, without the slot
  // A refused background request must leave the slot free, or later requests of this kind would
  // wait behind one that was not sent.
  EXPECT_EQ(0, conn->GetLatestSlotState());
  host.Answer(0);
  ASSERT_TRUE(sink.WaitAnswers(1, 2000));
  EXPECT_TRUE(SendKind(41));
  ASSERT_TRUE(host.WaitRequests(2, 2000));
  EXPECT_EQ(2, host.Request(1).head.mode);
}

// The slot reads 0 when free, 1 with a request out and 2 with another waiting behind it. A newer
// request takes the waiting place, so of A, B and C the host sees A and C.
TEST_F(ConnectTest, NewerLatestWinsRequestReplacesTheWaitingOne) {
  EXPECT_TRUE(SendKind(10, 0x401, 'A'));
  EXPECT_EQ(1, conn->GetLatestSlotState());
  EXPECT_TRUE(SendKind(10, 0x402, 'B'));
  EXPECT_EQ(2, conn->GetLatestSlotState());
  EXPECT_TRUE(SendKind(10, 0x403, 'C'));   // replaces B
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  Settle();
  ASSERT_EQ(1u, host.RequestCount());
  EXPECT_EQ('A', host.Request(0).body[2]);

  host.Answer(0);
  ASSERT_TRUE(sink.WaitAnswers(1, 2000));
  // The answer alone does not send the waiting request; this call does, and the state goes from 2
  // to 1.
  conn->AdvanceLatestSlot();               // what the grid does with the answer
  EXPECT_EQ(1, conn->GetLatestSlotState());
  ASSERT_TRUE(host.WaitRequests(2, 2000));
  Settle();
  ASSERT_EQ(2u, host.RequestCount());
  EXPECT_EQ('C', host.Request(1).body[2]);
  EXPECT_EQ(0x403, host.Request(1).head.requesterId);

  host.Answer(1);
  ASSERT_TRUE(sink.WaitAnswers(2, 2000));
  conn->AdvanceLatestSlot();
  EXPECT_EQ(0, conn->GetLatestSlotState());
  EXPECT_TRUE(SendKind(10, 0x404, 'D'));   // free again: at once
  ASSERT_TRUE(host.WaitRequests(3, 2000));

  // D is still unanswered here, so it is the reset and not an answer that frees the slot.
  ResetLoginSlots();
  EXPECT_EQ(0, conn->GetLatestSlotState());
}

TEST_F(ConnectTest, QueueSendsOneRequestPerAnswer) {
  const WORD kind = MakeUnitAnswerKind(1, 100);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SendKind(kind, 1, (BYTE)i));
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  // A timer wake must not push out the next request while an answer is outstanding.
  conn->OnTimerWake();
  Settle();
  EXPECT_EQ(1u, host.RequestCount());
  EXPECT_EQ(2, conn->GetQueueLen());

  // Answer i releases request i + 1, whose tag is also i + 1, which checks the order and that just
  // one request leaves per answer.
  for (size_t i = 0; i < 2; ++i) {
    host.Answer(i);
    ASSERT_TRUE(host.WaitRequests(i + 2, 2000));
    Settle();
    EXPECT_EQ(i + 2, host.RequestCount());
    EXPECT_EQ((BYTE)(i + 1), host.Request(i + 1).body[2]);   // in order
  }
  EXPECT_EQ(0, conn->GetQueueLen());
}

TEST_F(ConnectTest, SetQueueLenCutsAndEmptiesTheQueue) {
  const WORD kind = 300;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(SendKind(kind, 1, (BYTE)i));
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  // The first of the five has gone out and no longer counts as queued.
  EXPECT_EQ(4, conn->GetQueueLen());
  conn->SetQueueLen(2);
  EXPECT_EQ(2, conn->GetQueueLen());
  conn->SetQueueLen(9);                    // never makes requests up
  EXPECT_EQ(2, conn->GetQueueLen());
  conn->SetQueueLen(0);
  EXPECT_EQ(0, conn->GetQueueLen());
  // The answer would release the next queued request; with the queue emptied, neither it nor the
  // timer wake sends anything.
  host.Answer(0);
  ASSERT_TRUE(sink.WaitAnswers(1, 2000));
  conn->OnTimerWake();
  Settle();
  EXPECT_EQ(1u, host.RequestCount());
}

TEST_F(ConnectTest, FullQueueDropsTheNewRequest) {
  EXPECT_TRUE(SendKind(300));              // goes out and waits for its answer
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  // The request already out takes no slot, so kSendQueueSlots more fit before one is refused.
  for (int i = 0; i < kSendQueueSlots; ++i) ASSERT_TRUE(SendKind(300));
  EXPECT_FALSE(SendKind(300));
  EXPECT_EQ(kSendQueueSlots, conn->GetQueueLen());
}

TEST_F(ConnectTest, SilentQuoteHostIsDroppedAfterFiftyIdleTicks) {
  // Ticks 1 to 51 read counts 0 to 50 and keep the connection; the next one reads 51 and drops it.
  for (int i = 0; i < 51; ++i) ASSERT_FALSE(conn->OnIdleTick()) << i;
  EXPECT_TRUE(conn->IsConnected());
  EXPECT_TRUE(conn->OnIdleTick());         // the 52nd tick reads 51
  EXPECT_FALSE(conn->IsConnected());
  EXPECT_EQ(1, sink.lostSync);             // 4044 before Close returned
  EXPECT_FALSE(conn->OnIdleTick());        // nothing while not connected
}

TEST_F(ConnectTest, AnAnswerResetsTheIdleCount) {
  for (int i = 0; i < 40; ++i) conn->OnIdleTick();
  EXPECT_TRUE(SendKind(41));
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  host.Answer(0);
  ASSERT_TRUE(sink.WaitAnswers(1, 2000));
  EXPECT_EQ(0, conn->GetIdleCount());
  // Without the reset the counts would run on from 40, and the twelfth tick of this loop would
  // drop the connection.
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(conn->OnIdleTick());
}

TEST_F(ConnectTest, CloseReturnsQuicklyWhileTheHostIsSilent) {
  EXPECT_TRUE(SendKind(300));
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  auto start = Clock::now();
  conn->Close();
  EXPECT_LT(MsSince(start), 2000);
  EXPECT_FALSE(conn->IsConnected());
  // A close from this side is reported to the sink before Close returns, and counts separately
  // from a drop noticed by the receive thread.
  EXPECT_EQ(1, sink.lostSync);
  EXPECT_FALSE(SendKind(41));
  conn->Close();                           // twice is harmless, and tells nothing again
  EXPECT_EQ(1, sink.lostSync);
}

TEST_F(ConnectTest, CloseFromInsideTheDeliveryDoesNotWaitForItself) {
  // The delivery runs on the receive thread, so Close is called by the very thread it otherwise
  // waits for. It has to recognise this, or it could not finish before its own caller returned.
  sink.onAnswer = [&](int, const wire::AnswerHead&) { conn->Close(); };
  EXPECT_TRUE(SendKind(41));
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  host.Answer(0);
  auto start = Clock::now();
  ASSERT_TRUE(sink.WaitAnswers(1, 3000));
  EXPECT_LT(MsSince(start), 900);
  EXPECT_FALSE(conn->IsConnected());
}

// Close while the receive thread is inside a delivery: Close returns only after the delivery
// has ended and the thread with it, so nothing of the connection runs on behind it.
TEST_F(ConnectTest, CloseWaitsForTheDeliveryUnderWay) {
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, closing = false;
  std::atomic<bool> returned{false};
  sink.onAnswer = [&](int, const wire::AnswerHead&) {
    {
      std::unique_lock<std::mutex> lk(m);
      entered = true;
      cv.notify_all();
      cv.wait(lk, [&] { return closing; });
    }
    // Still busy after Close began: a Close that did not wait would return meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    returned = true;
  };
  EXPECT_TRUE(SendKind(41));
  ASSERT_TRUE(host.WaitRequests(1, kMustComeMs));
  host.Answer(0);
  {
    std::unique_lock<std::mutex> lk(m);
    ASSERT_TRUE(cv.wait_for(lk, std::chrono::milliseconds(kMustComeMs), [&] { return entered; }));
    closing = true;
    cv.notify_all();
  }
  conn->Close();
  EXPECT_TRUE(returned.load());
  EXPECT_FALSE(conn->IsConnected());
  // The callback refers to locals of this test, while the sink belongs to the fixture and outlives
  // them.
  sink.onAnswer = nullptr;
}

TEST_F(ConnectTest, HostDropIsReportedOnce) {
  // Set by hand, so that the check below shows the drop clearing it.
  g_bHostOnline[0] = TRUE;
  host.CloseClient();
  ASSERT_TRUE(sink.WaitLost(2000));
  EXPECT_FALSE(conn->IsConnected());
  EXPECT_FALSE(g_bHostOnline[0]);
  EXPECT_EQ(0, sink.initialising);
  // Closing after the drop must not report the loss a second time through the synchronous path.
  conn->Close();
  EXPECT_EQ(0, sink.lostSync);             // already reported by the receive thread
  EXPECT_EQ(1, sink.lostPosted);
}

TEST_F(ConnectTest, InitialisingHostIsReportedWithTheDrop) {
  EXPECT_TRUE(SendKind(300));
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  std::vector<BYTE> err;
  wire::EncodeError(wire::kErrInitialising, "init", &err);
  // The error answer is delivered like any other and is also remembered, so the drop that follows
  // is reported as a host still initialising.
  host.Answer(0, err, wire::kFlagError);
  ASSERT_TRUE(sink.WaitAnswers(1, 2000));
  EXPECT_TRUE(sink.Answer(0).head.IsError());   // the requester sees the refusal
  host.CloseClient();
  ASSERT_TRUE(sink.WaitLost(2000));
  ASSERT_TRUE(sink.WaitInitialising(2000));
  // The sink's counters are written from the connection's threads, so this direct read takes its
  // lock.
  std::lock_guard<std::mutex> g(sink.m);
  EXPECT_EQ(1, sink.initialising);
}

TEST_F(ConnectTest, CompressedAnswerArrivesInflated) {
  EXPECT_TRUE(SendKind(41));
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  std::vector<BYTE> body(20000);
  // A repeating pattern of 13 values packs well, and the full comparison below would show bytes
  // lost or moved in inflating.
  for (size_t i = 0; i < body.size(); ++i) body[i] = (BYTE)(i % 13);
  host.Answer(0, body, 0, 0);
  ASSERT_TRUE(sink.WaitAnswers(1, 2000));
  EXPECT_TRUE(sink.Answer(0).head.IsCompressed());
  EXPECT_EQ(body, sink.Answer(0).body);
}

TEST_F(ConnectTest, SendRawRefusesWhatIsNoRequestFrame) {
  std::vector<BYTE> frame;
  const BYTE body[2] = {3, 0};
  wire::BuildRequest(&frame, 5, 41, 1, body, sizeof body);
  EXPECT_FALSE(conn->SendRaw(frame.data(), (int)frame.size() - 1));
  // Flips one header bit to make the frame invalid; the same operation below restores it. The
  // first request the host sees is the restored one.
  frame[9] ^= 1;
  EXPECT_FALSE(conn->SendRaw(frame.data(), (int)frame.size()));
  frame[9] ^= 1;
  EXPECT_TRUE(conn->SendRaw(frame.data(), (int)frame.size()));
  ASSERT_TRUE(host.WaitRequests(1, 2000));
  EXPECT_EQ(5, host.Request(0).head.requesterId);
}

// A right check byte for an answer header a test has edited.
void ForgeCheck(std::vector<BYTE>& b) {
  // The check byte sits at offset 4 and covers the other header bytes, so they are gathered
  // without it before the CRC is taken.
  BYTE rest[wire::kAnswerHeadSize - 1];
  for (size_t i = 0, j = 0; i < wire::kAnswerHeadSize; ++i) {
    if (i != 4) rest[j++] = b[i];
  }
  b[4] = wire::Crc8(rest, sizeof rest);
}

// Frames a host must not send: the connection drops them with a logged reason, delivers nothing.
TEST(ConnectBadFrames, EachClosesTheConnection) {
  // Builds a valid frame for the cases to damage. The last argument is the size above which a body
  // is packed, so 1000 leaves the short bodies plain and 0 packs the 4000 bytes.
  auto answer = [](BYTE flags, const std::vector<BYTE>& body, size_t compressAbove) {
    wire::AnswerHead h;
    h.flags = flags;
    h.answerKind = 41;
    std::vector<BYTE> f;
    wire::BuildAnswer(&f, h, body.data(), body.size(), compressAbove);
    return f;
  };
  std::vector<BYTE> good = answer(0, {1, 2, 3, 4}, 1000);
  std::vector<BYTE> packed = answer(0, std::vector<BYTE>(4000, 7), 0);
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  };
  std::vector<Case> cases;
  auto with = [&](const char* name, std::function<void(std::vector<BYTE>&)> edit) {
    std::vector<BYTE> b = good;
    edit(b);
    cases.push_back({name, b});
  };
  with("foreign magic", [](std::vector<BYTE>& b) { b[0] = 'H'; });
  // Changes a header byte without renewing the check byte, so the CRC no longer fits.
  with("check byte", [](std::vector<BYTE>& b) { b[7] ^= 0x40; });
  with("unknown flag", [](std::vector<BYTE>& b) {
    b[1] |= 0x40;
    // With the check byte renewed, the unknown flag is the one thing wrong with the frame.
    ForgeCheck(b);
  });
  // A greeting is valid as the first frame of a connection but not after it.
  cases.push_back({"second greeting", FakeHost::Greeting()});
  {
    std::vector<BYTE> b = packed;
    b[wire::kAnswerHeadSize + 5] ^= 0xFF;   // corrupt the zlib stream
    cases.push_back({"bad deflate", b});
  }
  {
    wire::AnswerHead h;
    h.wireLen = h.rawLen = (DWORD)wire::kMaxAnswerBody + 1;
    BYTE head[wire::kAnswerHeadSize];
    EXPECT_FALSE(wire::EncodeAnswerHead(head, h));   // the encoder refuses it, so forge it
    std::vector<BYTE> b = good;
    // Both lengths are three bytes, low byte first, at 10 and 13: 01 00 50 reads as 0x500001, or
    // 5242881.
    b[10] = b[13] = 0x01;
    b[11] = b[14] = 0x00;
    b[12] = b[15] = 0x50;                            // 0x500001 bytes
    ForgeCheck(b);
    wire::AnswerHead check;
    // Makes sure the forged header is refused for its length and not already for a wrong check
    // byte.
    EXPECT_EQ(wire::Fault::BadLength, wire::DecodeAnswerHead(b.data(), b.size(), &check));
    cases.push_back({"oversized", b});
  }
  cases.push_back({"bad error body", answer(wire::kFlagError, {0, 0, 0}, 1000)});

  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own host and connection, as the bad frame ends the one it was sent on.
    FakeHost host;
    TestSink sink;
    CHostConnect conn(FALSE, &sink);
    sink.connects[0] = &conn;
    ASSERT_EQ(kConnectOk, ConnectAndStart(&conn, &sink, host.Port()));
    host.SendRaw(c.bytes);
    ASSERT_TRUE(sink.WaitLost(2000));
    EXPECT_FALSE(conn.IsConnected());
    EXPECT_EQ(0u, sink.AnswerCount());
  }
}

TEST(ConnectResults, FailuresComeAsCodes) {
  {
    TestSink sink;
    CHostConnect conn(FALSE, &sink);
    EXPECT_FALSE(conn.Connect());          // no host set: refused at once
    int err = 0;
    // Port 0 lets the system choose a free port; closing the listener leaves a number where a
    // connect is refused.
    SOCKET s = QelListenTcp("127.0.0.1", 0, 1, &err);
    int port = QelSocketPort(s);
    closesocket(s);                        // nothing listens there now
    conn.SetHost("127.0.0.1", port);
    // True only means the attempt has started; the failure arrives later through the sink.
    ASSERT_TRUE(conn.Connect());
    EXPECT_EQ(kConnectFailed, sink.WaitResult(5000));
    EXPECT_EQ(WSAECONNREFUSED, conn.GetLastSocketError());
    EXPECT_FALSE(conn.StartReqThread());
  }
  {
    FakeHost silent(std::vector<BYTE>{});  // accepts, never greets
    TestSink sink;
    CHostConnect conn(FALSE, &sink);
    conn.SetConnectTimeout(300);
    EXPECT_EQ(kConnectTimedOut, ConnectAndStart(&conn, &sink, silent.Port()));
  }
  {
    // Sixteen bytes that are no greeting are reported as a foreign host, not as a time-out.
    FakeHost stranger(std::vector<BYTE>(16, 'x'));
    TestSink sink;
    CHostConnect conn(FALSE, &sink);
    EXPECT_EQ(kConnectNotOurHost, ConnectAndStart(&conn, &sink, stranger.Port()));
  }
}

TEST(ConnectResults, HostKindMustMatchTheConnection) {
  FakeHost quoteHost;
  TestSink sink;
  CHostConnect ext(TRUE, &sink);
  g_pHostConnect[kExtHost] = &ext;
  ASSERT_EQ(kConnectOk, ConnectAndStart(&ext, &sink, quoteHost.Port()));
  // The connect itself succeeds with either kind of host; the mismatch between a quote host and
  // the extended connection is found in this later check.
  EXPECT_FALSE(ConnectHostKind(kExtHost, kConnectOk));
  EXPECT_STREQ("不能连接到主站!", ext.GetStatusText());
  EXPECT_FALSE(ConnectHostKind(kExtHost, kConnectFailed));
  g_pHostConnect[kExtHost] = nullptr;

  // Greeting(1) announces an extended host, which this connection accepts.
  FakeHost extHost(FakeHost::Greeting(1));
  CHostConnect ext2(TRUE, &sink);
  g_pHostConnect[kExtHost] = &ext2;
  ext2.SetHost("127.0.0.1", extHost.Port());
  ASSERT_TRUE(ext2.Connect());
  ASSERT_EQ(kConnectOk, sink.WaitResult(5000));
  EXPECT_TRUE(ConnectHostKind(kExtHost, kConnectOk));
  g_pHostConnect[kExtHost] = nullptr;
}

TEST(ConnectResults, CloseDuringConnectReturnsQuickly) {
  FakeHost silent(std::vector<BYTE>{});
  TestSink sink;
  CHostConnect conn(FALSE, &sink);
  // The time-out is far longer than the limit checked below, so a quick return shows that Close
  // broke off the wait for the greeting.
  conn.SetConnectTimeout(20000);
  conn.SetHost("127.0.0.1", silent.Port());
  ASSERT_TRUE(conn.Connect());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));   // waiting for the greeting
  EXPECT_TRUE(conn.IsConnecting());
  auto start = Clock::now();
  conn.Close();
  EXPECT_LT(MsSince(start), 2000);
  EXPECT_EQ(-1, sink.WaitResult(200));     // a closed connect reports nothing
}

TEST(ConnectResults, ExtendedConnectionDropsAfterThirtyIdleTicks) {
  FakeHost host(FakeHost::Greeting(1));
  TestSink sink;
  CHostConnect ext(TRUE, &sink);
  ASSERT_EQ(kConnectOk, ConnectAndStart(&ext, &sink, host.Port()));
  // The extended connection has a shorter limit than the quote connection: 30 ticks pass and the
  // 31st drops it.
  for (int i = 0; i < 30; ++i) ASSERT_FALSE(ext.OnIdleTick()) << i;
  EXPECT_TRUE(ext.OnIdleTick());
  EXPECT_FALSE(ext.IsConnected());
  EXPECT_EQ(0, sink.lostSync);             // 4044 is the quote connection's
}

}  // namespace
