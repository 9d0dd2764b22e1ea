// The series decoders against a scripted host: a body that does not fit its function closes the
// connection; another security's answer is left alone; the per-trade list moves the limit board.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "comm/hqprotocol.h"
#include "comm/hqseries.h"
#include "comm/requester.h"
#include "comm/wire/wireseries.h"
#include "datastore/classify/quotemath.h"
#include "records/barrecord.h"
#include "records/intradayrecs.h"
#include "records/stockrecs.h"
#include "tests/comm/scriptedclient.h"

namespace {

StockInfo Stock(const char* code, int market) {
  StockInfo s;
  std::memset(&s, 0, sizeof s);
  std::snprintf(s.Code, sizeof s.Code, "%s", code);
  s.nMarket = (BYTE)market;
  s.nDecimals = 2;
  std::snprintf(s.Name, sizeof s.Name, "Test");
  s.lListDate = 20000104;   // listed long ago: the day's limits apply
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
  ScriptedClient c;
  ASSERT_NO_FATAL_FAILURE(c.Start());
  std::vector<TickRec> out(10);
  *result = -9;
  c.sink.onAnswer = [&](int, const wire::AnswerHead&) {
    *result = c.protocol.GetTicksAns(&s, out.data(), 10, 0);
  };
  g_CurRequest.answerKind = 0x0164;
  ASSERT_TRUE(c.protocol.ReqTicks(&s, 0, 10, 0));
  ASSERT_TRUE(c.fake.WaitRequests(1, 2000));
  c.fake.Answer(0, body);
  ASSERT_TRUE(c.sink.WaitAnswers(1, 2000));
  *connected = c.quote.IsConnected() != 0;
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

// The per-trade decoder against the snapshot's limits: records below FilterCJVol are dropped
// before the limit board is examined, and a sell at the upper limit seals it with its time.
TEST(SeriesScriptedAnswers, PerTradeAnswerMovesTheLimitBoardOnce) {
  StockInfo s = Stock("000001", 0);
  CurrQuote q = {};
  q.fPrevClose = 10.0f;
  float up = CalcPriceLimit(&s, q.fPrevClose, TRUE);
  ASSERT_GT(up, 10.0f);
  DWORD upper = (DWORD)(up * 10000 + 0.503);
  std::vector<TradeDetailRec> recs(3);
  recs[0] = {100, upper, 50, 0, 1};          // below the volume filter: not examined
  recs[1] = {200, upper, 500, 0, 1};         // seals
  recs[2] = {300, upper - 100, 500, 0, 0};   // would open, but one change an answer
  wire::SeriesList l;
  l.key.market = 0;
  std::snprintf(l.key.code, sizeof l.key.code, "000001");
  l.value1 = 1234;
  l.value2 = 1234;
  l.count = 3;
  std::vector<BYTE> body;
  ASSERT_TRUE(wire::EncodeSeriesList(wire::kFuncTick2Back, l, recs.data(), &body));

  ScriptedClient c;
  ASSERT_NO_FATAL_FAILURE(c.Start());
  g_bL2Server = 1;
  g_PredInputs.bSzL2Right = 1;
  UserSettings.FilterCJVol = 100;
  UserSettings.BeepFromTick2 = 1;
  std::vector<TradeDetailRec> out(10);
  LONG pos = 0, limitTime = 0;
  int raw = 0, state = 0, kept = -1;
  c.sink.onAnswer = [&](int, const wire::AnswerHead&) {
    kept = c.protocol.GetTick2Ans(&s, out.data(), 10, &pos, &raw, &state, &limitTime, &q);
  };
  ASSERT_TRUE(c.protocol.ReqTick2(&s, 0, 10, 1));
  ASSERT_TRUE(c.fake.WaitRequests(1, 2000));
  EXPECT_EQ(wire::kFuncTick2Back, c.fake.Request(0).Function());
  c.fake.Answer(0, body);
  ASSERT_TRUE(c.sink.WaitAnswers(1, 2000));
  EXPECT_EQ(2, kept);
  EXPECT_EQ(3, raw);
  EXPECT_EQ(1234, pos);
  EXPECT_EQ(kLimitUpSealed, state);
  EXPECT_EQ(200, limitTime);
  c.sink.onAnswer = nullptr;
  g_bL2Server = 0;
  g_PredInputs.bSzL2Right = 0;
  UserSettings.FilterCJVol = 0;
  UserSettings.BeepFromTick2 = 0;
}
