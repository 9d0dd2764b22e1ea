// The intraday chart's requests and answers against a scripted host over a small store: which
// requests the area type, the overlays listed for it, the history date and multi-day mode send
// with which answer kinds; the answers filling the chart, and answers the decoders refuse leaving
// what the chart held.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wireseries.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/marketclock.h"
#include "intraday/zstchart.h"
#include "intraday/zstoverlaylist.h"
#include "intraday/zstshared.h"
#include "tests/comm/scriptedclient.h"
#include "tests/datastore/datastore_fixture.h"
#include "tests/intraday/zsttest.h"

namespace {

constexpr LONG kToday = 20240105;   // a Friday
constexpr int kUnit = 2;            // answer kinds 0x300 + sub-request

struct Sent {
  WORD function;
  int sub;
  LONG date;
};

class ZstRequestTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    std::filesystem::create_directories(m_root + "K0002/zst_cache");
    std::filesystem::create_directories(m_root + "K0002/cache");
    // The overlays come from the program-wide lists, resolved in the store.
    // The code tables are of today: the day is a trading day.
    WriteCodeTable(0, {Stock("000001", "平安银行", 0), Stock("000002", "万科A", 0)}, kToday);
    WriteCodeTable(1, {Stock("600000", "浦发银行", 1)}, kToday);
    g_pHqDataMgr = new CHqDataMgr;
    ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));
    g_ZstOverlayLists = ZstOverlayLists{};
    g_ZstShared = ZstSharedState{};
    ServerDate = kToday;
    zt::SetClock(kToday, 10, 0);    // minute position 31 of the day
    RecomputeClosedDay();
    Connect();
  }
  void TearDown() override {
    client_.reset();
    g_pHqProtocol = nullptr;
    g_bHostOnline[0] = FALSE;
    g_bHostOnline[1] = FALSE;
    g_ZstOverlayLists = ZstOverlayLists{};
    DataStoreTest::TearDown();
  }
  StockInfo* At(int market, const char* code) {
    return g_pHqDataMgr->GetStockByIndex(FindIndexByMarketCode(market, code));
  }
  void Connect() {
    client_.reset();
    client_ = std::make_unique<ScriptedClient>();
    ASSERT_NO_FATAL_FAILURE(client_->Start());
    g_pHqProtocol = &client_->protocol;
    // Online as after a login (a closed connection clears the flags).
    g_bHostOnline[0] = TRUE;
    g_bHostOnline[1] = TRUE;
  }
  // The chart's answers are routed to it as the view would: 4045 with the sub-request.
  void Route(CZstChart* chart) {
    client_->sink.onAnswer = [chart](int, const wire::AnswerHead& h) {
      int unit = 0, sub = 0;
      SplitUnitAnswerKind(h.answerKind, &unit, &sub);
      if (unit == kUnit && !h.IsError()) chart->OnAnswer(sub);
    };
  }
  // The next `n` requests from request `from` on. The connection sends one request an answer,
  // so each is answered (with an empty list of another security, which no decoder takes) to let
  // the next go out; then a short wait shows that no further request follows.
  std::vector<Sent> Requests(size_t n, size_t from = 0) {
    std::vector<Sent> out;
    const size_t delivered = client_->sink.AnswerCount();
    for (size_t i = from;; ++i) {
      if (!client_->fake.WaitRequests(i + 1, out.size() < n ? 2000 : 200)) break;
      FakeRequest r = client_->fake.Request(i);
      int unit = 0, sub = 0;
      SplitUnitAnswerKind(r.head.answerKind, &unit, &sub);
      EXPECT_EQ(kUnit, unit);
      wire::SeriesRequest q;
      LONG date = wire::DecodeSeriesRequest(r.body.data(), r.body.size(), &q) == wire::Fault::None
                      ? q.date
                      : 0;
      out.push_back({r.Function(), sub, date});
      if (!release_) continue;
      client_->fake.Answer(i, ReleaseBody());
      EXPECT_TRUE(client_->sink.WaitAnswers(delivered + out.size(), 2000));
    }
    return out;
  }
  static std::vector<BYTE> ReleaseBody() {
    wire::SeriesList l;
    std::snprintf(l.key.code, sizeof l.key.code, "000000");
    std::vector<BYTE> b;
    wire::EncodeSeriesList(wire::kFuncMinute, l, nullptr, &b);
    return b;
  }
  // Answers request i and waits for the delivery.
  void Answer(size_t i, const std::vector<BYTE>& body) {
    size_t before = client_->sink.AnswerCount();
    client_->fake.Answer(i, body);
    ASSERT_TRUE(client_->sink.WaitAnswers(before + 1, 2000));
  }

  std::unique_ptr<ScriptedClient> client_;
  bool release_ = true;   // Requests answers each request it reads
};

TEST_F(ZstRequestTest, TodaysRequestsFollowTheAreaTypeAndTheOverlays) {
  StockInfo s = zt::Stock("600000", 1);
  g_ZstOverlayLists.manual = {zt::OverlayCode(0, "000001")};
  zt::TestChart c(&s, 10);
  int asked = 0;
  c.view = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    asked += m == kUmGetCommId;
    return 0;
  };
  c.RequestData(false, true);
  std::vector<Sent> r = Requests(3);
  ASSERT_EQ(3u, r.size());
  EXPECT_EQ(wire::kFuncMinute, r[0].function);
  EXPECT_EQ(0, r[0].sub);
  EXPECT_EQ(wire::kFuncZstAux3, r[1].function);
  EXPECT_EQ(10, r[1].sub);
  EXPECT_EQ(wire::kFuncMinute, r[2].function);
  EXPECT_EQ(30, r[2].sub);
  EXPECT_EQ(3, asked);   // every request asked the view for its requester id first
  ASSERT_EQ(1, c.m_nOverlays);   // the request refreshed the slots from the manual list
  EXPECT_EQ(At(0, "000001"), c.m_pOverlay[0]);

  // The list emptied: the next request drops the overlay and asks for no overlay line.
  g_ZstOverlayLists.manual.clear();
  c.RequestData(false, true);
  EXPECT_EQ(0, c.m_nOverlays);
  EXPECT_EQ(nullptr, c.m_pOverlay[0]);
  r = Requests(2, 3);
  ASSERT_EQ(2u, r.size());
  EXPECT_EQ(10, r[1].sub);
  EXPECT_EQ(0x300 + 30, (int)MakeUnitAnswerKind(kUnit, 30));

  // One lower-area request a call, by area type; the volume ratio only for indices.
  struct Case {
    int area;
    WORD function;   // 0: none
  } cases[] = {{3, wire::kFuncZstAux1}, {4, wire::kFuncZstAux5}, {5, wire::kFuncZstAux8},
               {6, wire::kFuncZstAux8}, {7, wire::kFuncZstAux7}, {8, wire::kFuncZstAux6},
               {9, wire::kFuncZstAux6}, {11, wire::kFuncZstAux4}, {12, wire::kFuncZstAux4},
               {0, 0}, {1, 0}, {2, 0}};
  for (const Case& k : cases) {
    size_t from = client_->fake.RequestCount();
    zt::TestChart a(&s, k.area);
    a.RequestData(false, true);
    std::vector<Sent> got = Requests(k.function ? 2 : 1, from);
    ASSERT_EQ(k.function ? 2u : 1u, got.size()) << k.area;
    if (k.function) {
      EXPECT_EQ(k.function, got[1].function) << k.area;
      EXPECT_EQ(k.area, got[1].sub) << k.area;
    }
  }
  StockInfo idx = zt::Stock("000300", 1);
  ASSERT_TRUE(IsIndexStock(&idx));
  size_t from = client_->fake.RequestCount();
  zt::TestChart ix(&idx, 2);
  ix.RequestData(false, true);
  std::vector<Sent> got = Requests(2, from);
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(wire::kFuncZstAux2, got[1].function);
  EXPECT_EQ(2, got[1].sub);

}

TEST_F(ZstRequestTest, ExtendedSecuritiesAskNoLowerAreaSeries) {
  StockInfo s = zt::Stock("00700", 31, 2);
  for (int area : {3, 4, 10, 11}) {
    zt::TestChart c(&s, area);
    c.RequestData(false, true);
    c.SetLowerArea(area, true);
  }
  EXPECT_TRUE(Requests(0).empty());   // the minute lines go to the extended host
}

TEST_F(ZstRequestTest, HistoryDateAndMultiDayRequests) {
  StockInfo s = zt::Stock("600000", 1);
  // A history-date chart sends its overlay and past-day requests without the send flag; its
  // overlay is the history-day dialog's chosen security.
  g_ZstShared.bHisMultiDay = 1;
  g_ZstShared.nHisPastDays = 1;
  g_ZstOverlayLists.hisChosen = 1;
  g_ZstOverlayLists.hisChosenCode = zt::OverlayCode(0, "000001");
  zt::TestChart h(&s, 0);
  h.m_lShownDay = 20240103;
  h.RequestData(false, false);
  std::vector<Sent> r = Requests(2);
  ASSERT_EQ(2u, r.size());
  EXPECT_EQ(wire::kFuncHisMinute, r[0].function);
  EXPECT_EQ(35, r[0].sub);
  EXPECT_EQ(20240103, r[0].date);
  EXPECT_EQ(wire::kFuncHisMinute, r[1].function);
  EXPECT_EQ(50, r[1].sub);
  EXPECT_EQ(20240102, r[1].date);   // no calendar: the working day before

  // Today's multi-day chart on the auction view: the lower area becomes 0, the past days are
  // asked oldest slot last, each a working day before the next.
  g_ZstShared.bMultiDay = 1;
  g_ZstShared.nPastDays = 2;
  size_t from = client_->fake.RequestCount();
  zt::TestChart m(&s, 4);
  m.RequestData(false, true);
  EXPECT_EQ(0, m.AreaType());
  EXPECT_EQ(1, m.m_bMultiDay);
  r = Requests(3, from);
  ASSERT_EQ(3u, r.size());
  EXPECT_EQ(0, r[0].sub);
  EXPECT_EQ(51, r[1].sub);
  EXPECT_EQ(20240104, r[1].date);
  EXPECT_EQ(50, r[2].sub);
  EXPECT_EQ(20240103, r[2].date);
  EXPECT_EQ(20240104, m.GetDayDate(1));
}

TEST_F(ZstRequestTest, AnswersFillTheChart) {
  StockInfo s = zt::Stock("600000", 1);
  zt::TestChart c(&s, 4);
  Route(&c);
  c.RequestData(false, true);
  std::vector<Sent> r = Requests(2);
  ASSERT_EQ(2u, r.size());
  ASSERT_EQ(wire::kFuncZstAux5, r[1].function);

  // Five minutes answered in minute 31: the later minutes carry the last price.
  std::vector<ZstMinuteRec> five = zt::Minutes(5);
  Answer(0, zt::MinuteBody(s, five));
  EXPECT_EQ(1, c.m_bMinuteLineArrived);
  ASSERT_EQ(31, c.m_nMinuteCount);
  EXPECT_EQ(31, c.m_nShownMinutes);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(five[i].fPrice, c.m_Minutes[i].fPrice) << i;
  EXPECT_FLOAT_EQ(five[4].fPrice, c.m_Minutes[20].fPrice);
  EXPECT_FLOAT_EQ(five[4].fAvgPrice, c.m_Minutes[20].fAvgPrice);
  EXPECT_EQ(0u, +c.m_Minutes[20].dwVolume);
  EXPECT_EQ(571 + 20, c.m_Minutes[20].nMinute);
  double before = 0;
  for (int i = 0; i < 30; ++i) before += c.m_Minutes[i].dwVolume;
  EXPECT_DOUBLE_EQ(before, c.m_dVolumeBefore);

  // 600 auction entries keep 500.
  wire::SeriesList l;
  l.key.market = 1;
  std::snprintf(l.key.code, sizeof l.key.code, "600000");
  l.count = 600;
  std::vector<AuctionRec> auction(600);
  for (int i = 0; i < 600; ++i) auction[i] = AuctionRec{(SHORT)(555 + i / 60), 10.0f, 1, 1, 0};
  std::vector<BYTE> body;
  ASSERT_TRUE(wire::EncodeSeriesList(wire::kFuncZstAux5, l, auction.data(), &body));
  Answer(1, body);
  EXPECT_EQ(500, c.m_nAuctionCount);
  // An empty answer leaves the entries already taken.
  l.count = 0;
  body.clear();
  wire::EncodeSeriesList(wire::kFuncZstAux5, l, nullptr, &body);
  Answer(1, body);
  EXPECT_EQ(500, c.m_nAuctionCount);
}

// An overlaid security's minute line lands on the chart's minutes when it arrives: the minutes
// it has not traded yet carry its last price.
TEST_F(ZstRequestTest, AnOverlaysAnswerIsAlignedOntoTheChartsMinutes) {
  StockInfo s = zt::Stock("600000", 1);
  g_ZstOverlayLists.manual = {zt::OverlayCode(0, "000001")};
  zt::TestChart c(&s, 0);
  Route(&c);
  release_ = false;
  c.RequestData(false, true);
  ASSERT_EQ(1u, Requests(1).size());
  Answer(0, zt::MinuteBody(s, zt::Minutes(31)));
  std::vector<Sent> r = Requests(1, 1);
  ASSERT_EQ(1u, r.size());
  ASSERT_EQ(30, r[0].sub);
  StockInfo* overlay = At(0, "000001");
  ASSERT_EQ(overlay, c.m_pOverlay[0]);
  const std::vector<ZstMinuteRec> line = zt::Minutes(10, 20.0f);
  Answer(1, zt::MinuteBody(*overlay, line));
  const std::vector<ZstMinuteRec>& aligned = c.m_OverlayAligned[0];
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(line[i].fPrice, aligned[i].fPrice) << i;
  EXPECT_FLOAT_EQ(line[9].fPrice, aligned[20].fPrice);
  EXPECT_EQ(571 + 20, aligned[20].nMinute);
}

TEST_F(ZstRequestTest, IndexVolumesAreHundredsAndAnOverflowTakesThePreviousMinute) {
  StockInfo idx = zt::Stock("000300", 1);
  zt::TestChart c(&idx, 0);
  Route(&c);
  c.RequestData(false, true);
  ASSERT_EQ(1u, Requests(1).size());
  std::vector<ZstMinuteRec> m = zt::Minutes(3);
  m[0].dwVolume = 123456;
  m[1].dwVolume = 2100000001u;
  m[2].dwVolume = 2100000000u;
  Answer(0, zt::MinuteBody(idx, m));
  EXPECT_EQ(1234u, +c.m_Minutes[0].dwVolume);
  EXPECT_EQ(1234u, c.m_Minutes[1].dwVolume);
  EXPECT_EQ(21000000u, +c.m_Minutes[2].dwVolume);
}

// Minute-line answers the decoder refuses: the chart keeps the line it held, and the bad body
// closes the connection.
TEST_F(ZstRequestTest, BadMinuteAnswersLeaveThePreviousLine) {
  StockInfo s = zt::Stock("600000", 1);
  std::vector<ZstMinuteRec> good = zt::Minutes(5);
  auto with = [&](auto change) {
    std::vector<ZstMinuteRec> v = good;
    change(v);
    return zt::MinuteBody(s, v);
  };
  std::vector<BYTE> longCount = zt::MinuteBody(s, good);
  longCount[16] = 6;   // six records announced, five present
  std::vector<BYTE> overCap = zt::MinuteBody(s, good);
  overCap[16] = (BYTE)(1501 & 0xFF);
  overCap[17] = (BYTE)(1501 >> 8);
  struct Case {
    const char* what;
    std::vector<BYTE> body;
  } cases[] = {
      {"a count beyond the records", longCount},
      {"a count beyond the buffer", overCap},
      {"a negative price", with([](auto& v) { v[2].fPrice = -1.0f; })},
      {"a negative average", with([](auto& v) { v[3].fAvgPrice = -0.5f; })},
      {"a price that is no number", with([](auto& v) { v[1].fPrice = std::nanf(""); })},
      {"minutes out of order", with([](auto& v) { std::swap(v[1].nMinute, v[2].nMinute); })},
      {"a repeated minute", with([](auto& v) { v[3].nMinute = v[2].nMinute; })},
      {"a zero-length body", {}},
  };
  for (const Case& k : cases) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    zt::TestChart c(&s, 0);
    Route(&c);
    c.RequestData(false, true);
    ASSERT_EQ(1u, Requests(1).size()) << k.what;
    Answer(0, zt::MinuteBody(s, good));
    std::vector<ZstMinuteRec> held(c.m_Minutes.begin(), c.m_Minutes.begin() + 31);
    ASSERT_FLOAT_EQ(good[4].fPrice, held[4].fPrice);
    Answer(0, k.body);
    EXPECT_EQ(0, std::memcmp(held.data(), c.m_Minutes.data(), held.size() * sizeof held[0]))
        << k.what;
    EXPECT_EQ(31, c.m_nMinuteCount) << k.what;
    EXPECT_FALSE(client_->quote.IsConnected()) << k.what;
  }
  // Another security's line is not this chart's: nothing changes and the link stays.
  ASSERT_NO_FATAL_FAILURE(Connect());
  zt::TestChart c(&s, 0);
  Route(&c);
  c.RequestData(false, true);
  ASSERT_EQ(1u, Requests(1).size());
  StockInfo other = zt::Stock("600004", 1);
  Answer(0, zt::MinuteBody(other, good));
  EXPECT_EQ(0, c.m_bMinuteLineArrived);
  EXPECT_TRUE(client_->quote.IsConnected());
}

}  // namespace
