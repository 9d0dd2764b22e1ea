// The K-line chart's pages of bars against a scripted host: pages taken into the front of the
// bars, the page shorter than asked ending the paging, empty newest bars trimmed and skipped, and
// answers the decoder refuses leaving the bars the chart held.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wirebars.h"
#include "comm/wire/wireseries.h"
#include "datastore/datacache.h"
#include "datastore/marketclock.h"
#include "kline/fxtchart.h"
#include "app/settings/periodtable.h"
#include "tests/comm/scriptedclient.h"
#include "tests/common/testfolders.h"
#include "tests/kline/fxttest.h"

namespace {

constexpr int kPage = 10;
constexpr int kUnit = 3;

class FxtBarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("fxtbars", {"K0002/cache"});
    ASSERT_FALSE(root_.empty());
    SetTestFolders(root_);
    ResetPeriodTable();
    UserSettings.LastUsePeriod = 0;
    UserSettings.DefaultPeriod = 4;   // the day
    SetKLinePageSize(kPage);
    ServerDate = 20240105;
    stock_ = StockInfo{};
    std::snprintf(stock_.Code, sizeof stock_.Code, "600000");
    stock_.nMarket = 1;
    // Ten pages of history, oldest first: the host answers them newest first.
    history_ = ft::Bars(100);
  }
  void TearDown() override {
    chart_.reset();
    client_.reset();
    g_pHqProtocol = nullptr;
    g_bHostOnline[0] = g_bHostOnline[1] = FALSE;
    SetKLinePageSize(0);
    std::filesystem::remove_all(root_);
  }
  void Connect() {
    chart_.reset();
    client_.reset();
    client_ = std::make_unique<ScriptedClient>();
    ASSERT_NO_FATAL_FAILURE(client_->Start());
    g_pHqProtocol = &client_->protocol;
    g_bHostOnline[0] = TRUE;
    chart_ = std::make_unique<ft::TestChart>(kFxtPlainKind, kUnit);
    chart_->m_pStock = &stock_;
    chart_->m_nGpIndex = 0;
    CFxtChart* c = chart_.get();
    client_->sink.onAnswer = [c](int, const wire::AnswerHead& h) {
      int unit = 0, sub = 0;
      SplitUnitAnswerKind(h.answerKind, &unit, &sub);
      if (unit == kUnit && !h.IsError()) c->OnAnswer(sub);
    };
  }
  // The page of `count` bars at `offset` from the newest, as the host encodes it.
  std::vector<BYTE> Page(int offset, int count, int asked = kPage) {
    wire::KLineAnswer a;
    a.key.market = 1;
    std::snprintf(a.key.code, sizeof a.key.code, "600000");
    a.period = 4;
    a.multiple = 1;
    a.offset = offset;
    a.asked = (WORD)asked;
    a.count = (WORD)count;
    std::vector<BYTE> b;
    const int end = (int)history_.size() - offset;
    wire::EncodeKLineAnswer(a, history_.data() + end - count, &b);
    return b;
  }
  // Asks the next page and answers it with `body`; the sub-request the chart asked with.
  int AskAndAnswer(const std::vector<BYTE>& body) {
    size_t i = client_->fake.RequestCount();
    size_t delivered = client_->sink.AnswerCount();
    EXPECT_EQ(1, chart_->LoadBars(FALSE));   // the request went out, the derived state redone
    EXPECT_TRUE(client_->fake.WaitRequests(i + 1, 2000));
    FakeRequest r = client_->fake.Request(i);
    client_->fake.Answer(i, body);
    EXPECT_TRUE(client_->sink.WaitAnswers(delivered + 1, 2000));
    int unit = 0, sub = 0;
    SplitUnitAnswerKind(r.head.answerKind, &unit, &sub);
    lastRequest_ = wire::SeriesRequest{};
    wire::DecodeSeriesRequest(r.body.data(), r.body.size(), &lastRequest_);
    return sub;
  }
  wire::SeriesRequest lastRequest_;

  std::string root_;
  StockInfo stock_;
  std::vector<BarRecord> history_;
  std::unique_ptr<ScriptedClient> client_;
  std::unique_ptr<CFxtChart> chart_;
};

TEST_F(FxtBarsTest, PagesGoInFrontOldestFirst) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_EQ(kFxtSubFirstPage, AskAndAnswer(Page(0, kPage)));
  ASSERT_EQ(kPage, chart_->m_nLoaded);
  EXPECT_EQ(kFxtSubNextPage, AskAndAnswer(Page(kPage, kPage)));
  EXPECT_EQ(kFxtSubNextPage, AskAndAnswer(Page(2 * kPage, 4)));   // the oldest bars
  ASSERT_EQ(2 * kPage + 4, chart_->m_nLoaded);
  EXPECT_EQ(0, std::memcmp(history_.data() + 100 - 24, chart_->Bars(), 24 * sizeof(BarRecord)));
  EXPECT_EQ(1, chart_->m_bNoMore);
  size_t before = client_->fake.RequestCount();
  EXPECT_EQ(0, chart_->LoadBars(FALSE));   // no more history: nothing is asked
  EXPECT_EQ(before, client_->fake.RequestCount());
}

TEST_F(FxtBarsTest, CompactChartsAskTheSnapshotBeforeThePage) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  chart_ = std::make_unique<ft::TestChart>(101, kUnit);
  chart_->m_pStock = &stock_;
  chart_->m_nGpIndex = 0;
  const size_t i = client_->fake.RequestCount();
  EXPECT_EQ(1, chart_->LoadBars(FALSE));
  // The connection holds one request in flight: the first to reach the host is the snapshot.
  ASSERT_TRUE(client_->fake.WaitRequests(i + 1, 2000));
  int unit = 0, sub = 0;
  SplitUnitAnswerKind(client_->fake.Request(i).head.answerKind, &unit, &sub);
  EXPECT_EQ(kUnit, unit);
  EXPECT_EQ(kFxtSubQuote, sub);
  EXPECT_EQ(1, chart_->m_bLoading);   // the page is asked behind it
}

// A host that answers more bars than the page asked, claiming it was asked for them: the chart
// takes nothing and never writes past its buffer.
TEST_F(FxtBarsTest, AnAnswerLongerThanThePageIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  wire::KLineAnswer a;
  a.key.market = 1;
  std::snprintf(a.key.code, sizeof a.key.code, "600000");
  a.period = 4;
  a.multiple = 1;
  a.asked = 100;
  a.count = 100;
  std::vector<BYTE> body;
  ASSERT_TRUE(wire::EncodeKLineAnswer(a, history_.data(), &body));
  AskAndAnswer(Page(0, kPage));
  ASSERT_EQ(kPage, chart_->m_nLoaded);
  std::vector<BarRecord> held(chart_->Bars(), chart_->Bars() + kPage);
  AskAndAnswer(body);
  EXPECT_EQ(kPage, chart_->m_nLoaded);
  EXPECT_EQ(0, std::memcmp(held.data(), chart_->Bars(), kPage * sizeof(BarRecord)));
}

TEST_F(FxtBarsTest, BadPagesLeaveTheBarsHeld) {
  auto page = [&](auto change) {
    std::vector<BYTE> b = Page(kPage, kPage);
    change(b);
    return b;
  };
  const size_t bar0 = 28;   // the first bar's offset in the body
  auto setFloat = [](std::vector<BYTE>& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); };
  struct Case {
    const char* what;
    std::vector<BYTE> body;
  } cases[] = {
      {"a count beyond the bars", page([](std::vector<BYTE>& b) { b[26] = kPage + 1; })},
      {"more bars than asked",
       page([](std::vector<BYTE>& b) { b[16] = kPage - 1; })},
      {"a negative close", page([&](std::vector<BYTE>& b) { setFloat(b, bar0 + 32 * 3 + 16, -1); })},
      {"a negative low", page([&](std::vector<BYTE>& b) { setFloat(b, bar0 + 32 * 5 + 12, -0.01f); })},
      {"a high that is no number",
       page([&](std::vector<BYTE>& b) { setFloat(b, bar0 + 8, std::nanf("")); })},
      {"dates out of order",
       page([&](std::vector<BYTE>& b) { std::swap_ranges(&b[bar0], &b[bar0 + 4], &b[bar0 + 32]); })},
      {"a repeated date",
       page([&](std::vector<BYTE>& b) { std::memcpy(&b[bar0 + 64], &b[bar0 + 32], 4); })},
      {"a zero-length body", {}},
  };
  for (const Case& k : cases) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    AskAndAnswer(Page(0, kPage));
    ASSERT_EQ(kPage, chart_->m_nLoaded) << k.what;
    std::vector<BarRecord> held(chart_->Bars(), chart_->Bars() + kPage);
    AskAndAnswer(k.body);
    EXPECT_EQ(kPage, chart_->m_nLoaded) << k.what;
    EXPECT_EQ(0, std::memcmp(held.data(), chart_->Bars(), kPage * sizeof(BarRecord))) << k.what;
    EXPECT_FALSE(client_->quote.IsConnected()) << k.what;
  }
}

// With the page size of the network setting, P = 140 x (NetCondition + 1): pages of P, P and 10
// leave 2P + 10 bars oldest first, the unadjusted copy equal to them; the short page ends it.
TEST_F(FxtBarsTest, PagesOfTheNetworkSettingsSize) {
  UserSettings.NetCondition = 0;
  UserSettings.nKLineReqNum = 140 * (UserSettings.NetCondition + 1);
  SetKLinePageSize(0);
  const int P = KLinePageSize();
  ASSERT_EQ(140, P);
  history_ = ft::Bars(400);
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_EQ(kFxtSubFirstPage, AskAndAnswer(Page(0, P, P)));
  EXPECT_EQ(0, lastRequest_.start);
  EXPECT_EQ(P, lastRequest_.count);
  EXPECT_EQ(0, chart_->m_bNoMore);   // a full first page: more may follow
  EXPECT_EQ(kFxtSubNextPage, AskAndAnswer(Page(P, P, P)));
  EXPECT_EQ(P, lastRequest_.start);
  EXPECT_EQ(kFxtSubNextPage, AskAndAnswer(Page(2 * P, 10, P)));
  EXPECT_EQ(2 * P, lastRequest_.start);
  ASSERT_EQ(2 * P + 10, chart_->m_nLoaded);
  EXPECT_EQ(0, std::memcmp(history_.data() + 400 - (2 * P + 10), chart_->Bars(),
                           (size_t)(2 * P + 10) * sizeof(BarRecord)));
  ASSERT_EQ((size_t)(2 * P + 10), chart_->m_RawBars.size());
  EXPECT_EQ(0, std::memcmp(chart_->m_RawBars.data(), chart_->Bars(),
                           (size_t)(2 * P + 10) * sizeof(BarRecord)));
  EXPECT_EQ(1, chart_->m_bNoMore);
}

TEST_F(FxtBarsTest, AShortFirstPageEndsThePaging) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  AskAndAnswer(Page(0, kPage - 1));
  EXPECT_EQ(kPage - 1, chart_->m_nLoaded);
  EXPECT_EQ(1, chart_->m_bNoMore);
  const size_t before = client_->fake.RequestCount();
  EXPECT_EQ(0, chart_->LoadBars(FALSE));
  EXPECT_EQ(before, client_->fake.RequestCount());
}

// The newest bars empty (all prices 0): shown without them, and the next page's offset skips
// them through the trimmed count.
TEST_F(FxtBarsTest, EmptyNewestBarsAreTrimmedAndSkipped) {
  for (int i = 98; i < 100; ++i) {
    BarRecord& b = history_[(size_t)i];
    b.fOpen = b.fHigh = b.fLow = b.fClose = 0;
  }
  ASSERT_NO_FATAL_FAILURE(Connect());
  AskAndAnswer(Page(0, kPage));
  EXPECT_EQ(kPage - 2, chart_->m_nLoaded);
  EXPECT_EQ(2, chart_->m_nTrimmed);
  EXPECT_EQ(0, std::memcmp(history_.data() + 90, chart_->Bars(), (kPage - 2) * sizeof(BarRecord)));
  AskAndAnswer(Page(kPage, kPage));
  EXPECT_EQ(kPage, lastRequest_.start);   // 8 held + 2 trimmed
  EXPECT_EQ(2 * kPage - 2, chart_->m_nLoaded);
}

// A page asked by scrolling past the oldest bar keeps the zoom and steps one bar into it.
TEST_F(FxtBarsTest, APageAskedByScrollingKeepsTheZoom) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  AskAndAnswer(Page(0, kPage));
  chart_->m_nWanted = 8;
  chart_->CalcBarLayout(TRUE);
  chart_->ScrollBars(-kPage);
  ASSERT_EQ(0, chart_->m_nFirst);
  const int shown = chart_->m_nShown;
  ASSERT_GT(shown, 1);
  chart_->m_bPageByScroll = 1;   // as the unit's Left key at the oldest bar sets it
  chart_->m_nScrollWanted = chart_->m_nWanted;
  chart_->m_nScrollShown = shown;
  // While the page is awaited the view stays where it was.
  const size_t i = client_->fake.RequestCount(), delivered = client_->sink.AnswerCount();
  EXPECT_EQ(1, chart_->LoadBars(FALSE));
  EXPECT_EQ(0, chart_->m_nFirst);
  EXPECT_EQ(shown, chart_->m_nShown);
  ASSERT_TRUE(client_->fake.WaitRequests(i + 1, 2000));
  client_->fake.Answer(i, Page(kPage, kPage));
  ASSERT_TRUE(client_->sink.WaitAnswers(delivered + 1, 2000));
  ASSERT_EQ(2 * kPage, chart_->m_nLoaded);
  EXPECT_EQ(8, chart_->m_nWanted);
  EXPECT_EQ(shown, chart_->m_nShown);
  EXPECT_EQ(kPage - 1, chart_->m_nFirst);   // the newest bar of the older page, then the old view
  EXPECT_EQ(kPage - 1 + shown - 1, chart_->m_nLast);
  EXPECT_EQ(0, chart_->m_bPageByScroll);
}

// A security of the extended host pages through it with its own sub-requests: 106 first, 107 after.
TEST_F(FxtBarsTest, ExtendedSecuritiesPageThroughTheExtendedHost) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  FakeHost extHost;
  ASSERT_EQ(kConnectOk, ConnectAndStart(&client_->ext, &client_->sink, extHost.Port()));
  g_bHostOnline[1] = TRUE;
  stock_.nMarket = 31;
  std::snprintf(stock_.Code, sizeof stock_.Code, "00700");
  auto page = [&](int offset, int count) {
    wire::DsKLineAnswer a;
    a.key.market = 31;
    std::snprintf(a.key.code, sizeof a.key.code, "00700");
    a.period = 4;
    a.offset = offset;
    a.asked = kPage;
    a.count = (WORD)count;
    std::vector<BYTE> b;
    const int end = (int)history_.size() - offset;
    EXPECT_TRUE(wire::EncodeDsKLineAnswer(a, history_.data() + end - count, &b));
    return b;
  };
  auto askAndAnswer = [&](const std::vector<BYTE>& body) {
    const size_t i = extHost.RequestCount(), delivered = client_->sink.AnswerCount();
    EXPECT_EQ(1, chart_->LoadBars(FALSE));
    EXPECT_TRUE(extHost.WaitRequests(i + 1, 2000));
    const FakeRequest r = extHost.Request(i);
    extHost.Answer(i, body);
    EXPECT_TRUE(client_->sink.WaitAnswers(delivered + 1, 2000));
    int unit = 0, sub = 0;
    SplitUnitAnswerKind(r.head.answerKind, &unit, &sub);
    return sub;
  };
  EXPECT_EQ(kFxtSubDsFirstPage, askAndAnswer(page(0, kPage)));
  ASSERT_EQ(kPage, chart_->m_nLoaded);
  EXPECT_EQ(kFxtSubDsNextPage, askAndAnswer(page(kPage, 5)));
  ASSERT_EQ(kPage + 5, chart_->m_nLoaded);
  EXPECT_EQ(0, std::memcmp(history_.data() + 100 - kPage - 5, chart_->Bars(),
                           (kPage + 5) * sizeof(BarRecord)));
  EXPECT_EQ(1, chart_->m_bNoMore);
  client_->ext.Close();
}

}  // namespace

namespace {
class MineChart : public ft::TestChart {
 public:
  MineChart() : ft::TestChart(kFxtPlainKind, kUnit) {}
  int MineConnected() const override { return 1; }
  int MineAsk(int, const StockInfo* s) override {
    asked.push_back(s);
    return 1;
  }
  int MineCount() const override { return 0; }
  std::vector<const StockInfo*> asked;
};
}  // namespace

// The first page of an answer asks the information library for the security's mine titles; the
// pages after it do not.
TEST_F(FxtBarsTest, TheFirstPageAsksTheMineTitles) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto* chart = new MineChart;
  chart_.reset(chart);
  chart->m_pStock = &stock_;
  chart->m_nGpIndex = 0;
  client_->sink.onAnswer = [chart](int, const wire::AnswerHead& h) {
    int unit = 0, sub = 0;
    SplitUnitAnswerKind(h.answerKind, &unit, &sub);
    if (unit == kUnit && !h.IsError()) chart->OnAnswer(sub);
  };
  EXPECT_EQ(kFxtSubFirstPage, AskAndAnswer(Page(0, kPage)));
  ASSERT_EQ(std::vector<const StockInfo*>{&stock_}, chart->asked);
  EXPECT_EQ(kFxtSubNextPage, AskAndAnswer(Page(kPage, kPage)));
  EXPECT_EQ(1u, chart->asked.size());
}
