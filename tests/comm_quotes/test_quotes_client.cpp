// The client's snapshot and main-force decoders against a scripted host: answers that lie about
// their contents close the connection, and overlapping main-force answers add no event twice.
#include <gtest/gtest.h>

#include <cstring>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wirebuf.h"
#include "comm/wire/wirequotes.h"
#include "records/quoterecs.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"

namespace {

// Each test sets `decode`, sends a request through proto and then calls AnswerNext. The sink runs
// `decode` while the answer is being delivered, so the protocol decoders work on the current
// answer, and results come back through variables the lambda captures. The global connection and
// protocol pointers refer to this fixture between SetUp and TearDown.
class QuotesClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn = std::make_unique<CHostConnect>(FALSE, &sink);
    sink.connects[0] = conn.get();
    g_pHostConnect[kQuoteHost] = conn.get();
    g_pHqProtocol = &proto;
    ASSERT_EQ(kConnectOk, ConnectAndStart(conn.get(), &sink, host.Port()));
    ASSERT_TRUE(ConnectHostKind(kQuoteHost, kConnectOk));
    ASSERT_TRUE(host.WaitClient(10000));
    SendMode = 1;
    g_CurRequest = CurRequest{};
    g_CurRequest.answerKind = 44;
    sink.onAnswer = [this](int, const wire::AnswerHead&) {
      if (decode) decode();
    };
  }
  // Taking the callback off first keeps a late answer from running `decode`, whose lambda refers
  // to a test's locals. The lying-answers test calls this in mid-test, so SetUp must be able to
  // run again afterwards.
  void TearDown() override {
    sink.onAnswer = nullptr;
    conn.reset();
    g_pHostConnect[kQuoteHost] = nullptr;
    g_pHqProtocol = nullptr;
  }
  // Answers the next unanswered request with the body and waits until it was handled. Counts the
  // requests answered, so a request that reached the host before this call is answered too.
  void AnswerNext(const std::vector<BYTE>& body) {
    // SetUp does not reset the index, so it runs on over reconnects within a test: the second case
    // of the lying answers waits for two requests and answers number 1.
    size_t i = answered++;
    ASSERT_TRUE(host.WaitRequests(i + 1, 10000));
    // Counted before the answer goes out; an answer delivered at once would otherwise be taken for
    // an old one and the wait would fail.
    size_t before = sink.AnswerCount();
    host.Answer(i, body);
    ASSERT_TRUE(sink.WaitAnswers(before + 1, 10000));
  }
  static std::vector<BYTE> Events(std::initializer_list<LONG> serials) {
    std::vector<DeepWarnEvent> ev;
    for (LONG s : serials) {
      DeepWarnEvent e;
      std::memset(&e, 0, sizeof e);
      std::memcpy(e.Code, "000001", 6);
      e.nKind = 3;
      e.lSerial = s;
      ev.push_back(e);
    }
    std::vector<BYTE> body;
    wire::EncodePushAnswer(0, reinterpret_cast<const BYTE*>(ev.data()), ev.size(), &body);
    return body;
  }

  FakeHost host;
  size_t answered = 0;   // requests answered by AnswerNext
  TestSink sink;
  std::unique_ptr<CHostConnect> conn;
  CHqProtocol proto;
  std::function<void()> decode;
};

const BYTE kKey[7] = {0, '0', '0', '0', '0', '0', '1'};

TEST_F(QuotesClientTest, SnapshotAnswerOfMoreThanEightyEntriesClosesTheConnection) {
  wire::QuoteWire e;
  std::snprintf(e.key.code, sizeof e.key.code, "000001");
  std::vector<BYTE> body;
  ASSERT_TRUE(wire::EncodeQuotesAnswer(wire::kLayoutCompact, std::vector<wire::QuoteWire>(81, e),
                                       &body));
  std::vector<QuoteAnsRec> recs(81);
  // Zero is the expected result, so -1 tells a decoder that never ran from one that refused.
  int n = -1;
  decode = [&] { n = proto.GetQuotesAns(recs.data(), 81); };
  ASSERT_TRUE(proto.ReqQuotes(kKey, 1));
  AnswerNext(body);
  EXPECT_EQ(0, n);
  EXPECT_FALSE(conn->IsConnected());
}

TEST_F(QuotesClientTest, AnswersThatLieAboutTheirContentsCloseTheConnection) {
  struct Case {
    const char* what;
    std::function<BOOL()> request;
    std::function<int()> decoder;
    std::vector<BYTE> body;
  };
  std::vector<BYTE> cutQuotes = {0, 2, 0, 0, '0', '0'};
  std::vector<BYTE> sortPastEnd;
  wire::QuoteWire e;
  std::snprintf(e.key.code, sizeof e.key.code, "000001");
  // The list has 5 rows, 0 to 4, and the page starts at row 5 yet carries an entry.
  wire::EncodeSortAnswer(5, 5, wire::kLayoutCompact, {e}, &sortPastEnd);
  std::vector<BYTE> rankShort = {20, 0, '0'};
  std::vector<BYTE> supplementWrongSize(2 + 7 + 19, 0);
  supplementWrongSize[0] = 1;
  QuoteAnsRec recs[80];
  ZhSortBlock blocks[kZhSortBlocks];
  DeepWarnEvent ev[100];
  int idx[80];
  // A serial repeated inside one answer is a lie; one repeated from an earlier answer is merely
  // dropped, as the next test shows.
  std::vector<Case> cases = {
      {"cut snapshot", [&] { return proto.ReqQuotes(kKey, 1); },
       [&] { return proto.GetQuotesAns(recs, 80); }, cutQuotes},
      {"page past the list's end", [&] { return proto.ReqSortList(6, 14, 0, 10, 1); },
       [&] { return proto.GetQuotesAns(recs, 80); }, sortPastEnd},
      {"short ranking", [&] {
         BOOL c = FALSE;
         return proto.ReqZhSort(6, 20, nullptr, blocks, &c);
       },
       [&] { return (int)proto.GetZhSortAns(6, nullptr, 0, blocks); }, rankShort},
      {"main-force serials repeated", [&] { return proto.ReqPush(0, 0, 100); },
       [&] { return proto.GetPushAns(ev, 100); }, Events({4, 4})},
      {"supplementary record of another size", [&] { return proto.ReqByCodeList(kKey, 1, 1390, 7); },
       [&] { return proto.GetByCodeListAns(1390, idx, 80); }, supplementWrongSize},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refused answer closes the connection, so each case needs a new one. gtest has already run
    // SetUp and will run TearDown after the last case, hence this order.
    TearDown();
    SetUp();
    int n = -1;
    decode = [&] { n = c.decoder(); };
    ASSERT_TRUE(c.request());
    AnswerNext(c.body);
    EXPECT_EQ(0, n);
    EXPECT_FALSE(conn->IsConnected());
  }
}

TEST_F(QuotesClientTest, OverlappingMainForceAnswersAddOnlyNewEvents) {
  DeepWarnEvent ev[100];
  std::vector<LONG> got;
  decode = [&] {
    int n = proto.GetPushAns(ev, 100);
    for (int i = 0; i < n; ++i) got.push_back(+ev[i].lSerial);
  };
  EXPECT_EQ(0, proto.NextPushSerial(0));
  ASSERT_TRUE(proto.ReqPush(0, proto.NextPushSerial(0), 100));
  AnswerNext(Events({1, 2, 3}));
  EXPECT_EQ(wire::kKindPushSz, host.Request(0).head.answerKind);
  EXPECT_EQ(4, proto.NextPushSerial(0));
  ASSERT_TRUE(proto.ReqPush(0, 2, 100));   // a poll from an older serial
  // 2 and 3 are held already, so the decoder hands out 4 and 5 alone and the last serial moves
  // from 3 to 5.
  AnswerNext(Events({2, 3, 4, 5}));
  EXPECT_EQ((std::vector<LONG>{1, 2, 3, 4, 5}), got);
  EXPECT_EQ(5, proto.PushSequenceNumbers[0]);
  EXPECT_EQ(-1, proto.PushSequenceNumbers[1]);
  // The count asked without a buffer is the answer's.
  int count = -1;
  decode = [&] { count = proto.GetPushAns(nullptr, 0); };
  // Market 1 has its own serials and starts at 0 whatever market 0 holds.
  ASSERT_TRUE(proto.ReqPush(1, 0, 100));
  AnswerNext(Events({7, 8}));
  EXPECT_EQ(wire::kKindPushSh, host.Request(2).head.answerKind);
  EXPECT_EQ(2, count);
}

}  // namespace
