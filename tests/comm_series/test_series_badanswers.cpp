// The series decoders against a scripted host: a body that does not hold what its function says
// closes the connection and gives nothing; an answer for another security is left alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wireseries.h"
#include "datastore/barrecord.h"
#include "datastore/intradayrecs.h"
#include "datastore/stockrecs.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"

namespace {

StockInfo Stock(const char* code, int market) {
  StockInfo s;
  std::memset(&s, 0, sizeof s);
  std::snprintf(s.Code, sizeof s.Code, "%s", code);
  s.nMarket = (BYTE)market;
  s.nDecimals = 2;
  return s;
}

std::vector<BYTE> TickList(const char* code, WORD count, size_t recsPresent) {
  wire::SeriesList l;
  l.key.market = 0;
  std::snprintf(l.key.code, sizeof l.key.code, "%s", code);
  l.count = (WORD)recsPresent;
  std::vector<wire::WireTick> recs(recsPresent);
  for (size_t i = 0; i < recsPresent; ++i) recs[i].minute = (SHORT)(571 + i);
  std::vector<BYTE> b;
  wire::EncodeSeriesList(wire::kFuncTicks, l, recs.data(), &b);
  b[16] = (BYTE)count;
  b[17] = (BYTE)(count >> 8);
  return b;
}

// One ticks request answered by the scripted host with `body`: the decoder's result and whether
// the connection is still up.
void AskTicks(const std::vector<BYTE>& body, const StockInfo& s, int* result, bool* connected) {
  FakeHost fake;
  TestSink sink;
  CHostConnect quote(FALSE, &sink), ext(TRUE, &sink);
  g_pHostConnect[kQuoteHost] = &quote;
  g_pHostConnect[kExtHost] = &ext;
  CHqProtocol protocol;
  ASSERT_TRUE(protocol.Init());
  ASSERT_EQ(kConnectOk, ConnectAndStart(&quote, &sink, fake.Port()));
  std::vector<TickRec> out(10);
  *result = -9;
  sink.onAnswer = [&](int, const wire::AnswerHead&) {
    *result = protocol.GetTicksAns(&s, out.data(), 10, 0);
  };
  g_CurRequest.answerKind = 0x0164;
  ASSERT_TRUE(protocol.ReqTicks(&s, 0, 10, 0));
  ASSERT_TRUE(fake.WaitRequests(1, 2000));
  fake.Answer(0, body);
  ASSERT_TRUE(sink.WaitAnswers(1, 2000));
  *connected = quote.IsConnected() != 0;
  sink.onAnswer = nullptr;
  g_pHostConnect[kQuoteHost] = g_pHostConnect[kExtHost] = nullptr;
}

}  // namespace

TEST(SeriesBadAnswers, BodiesThatDoNotFitCloseTheConnection) {
  StockInfo s = Stock("000001", 0);
  struct Case {
    const char* what;
    std::vector<BYTE> body;
    int result;
    bool connected;
  } cases[] = {
      {"a good page", TickList("000001", 3, 3), 3, true},
      {"a count beyond the body", TickList("000001", 4, 3), 0, false},
      {"a count over the cap", TickList("000001", wire::kMaxTickRecs + 1, 0), 0, false},
      {"a cut header", {0, 0, '0', '0'}, 0, false},
      {"another security's page", TickList("000002", 3, 3), 0, true},
  };
  for (const Case& c : cases) {
    int result = -9;
    bool connected = false;
    AskTicks(c.body, s, &result, &connected);
    EXPECT_EQ(c.result, result) << c.what;
    EXPECT_EQ(c.connected, connected) << c.what;
  }
}
