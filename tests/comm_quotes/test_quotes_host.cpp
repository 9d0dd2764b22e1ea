// The client's quotes requests against the project's quote host and its live demo market over
// the loopback: what the decoders put into the store and the records, against the host's data.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "comm/hqprotocol.h"
#include "comm/quotestored.h"
#include "comm/requester.h"
#include "comm/wire/wirebodies.h"
#include "comm/wire/wirelogin.h"
#include "comm/wire/wirequotes.h"
#include "datastore/classify/fundflow.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/glimra/unzip.h"
#include "platform/sys/files.h"
#include "quotehost/hostservices.h"
#include "quotehost/hostsession.h"
#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "records/quoterecs.h"
#include "tests/comm/livehost.h"

namespace fs = std::filesystem;

namespace {

// The demo market is built for this day and stands still at kTime, 10:30:00, so an answer decoded
// later can be compared with what m_live holds.
constexpr LONG kDate = 20240105;   // a Friday
constexpr LONG kTime = 103000;
// Sorted pages use kind 10 instead, which goes through the latest-wins slot and obliges the
// handler to call AdvanceLatestSlot.
constexpr WORD kKindQuotes = 44;   // sent at once

// A test picks securities from m_live, sends a request for them through Exchange, decodes the
// answer during delivery and then compares the records and the store behind g_pHqDataMgr with
// m_live. The ReadLock scopes end before the next Exchange, so a test does not hold the lock while
// it waits for the host.
class QuotesHostTest : public LiveHostTest {
 protected:
  void SetUp() override {
    // Both flags are global and some tests leave them set, so each test starts from the plain
    // level; a test for level 2 sets them itself after this.
    g_PredInputs.bHasL2Quote = 0;
    g_bL2Server = 0;
    StartLiveHost("quotes", kDate, kTime);
  }
  void TearDown() override {
    StopLiveHost();
    // The ranking cache outlives the fixture; a ranking left in it would answer the next test
    // without a request.
    ClearRankCache();
  }

  // Sends a request with the answer kind and decodes its answer with `decode` on delivery.
  Delivered Exchange(WORD kind, const std::function<BOOL()>& req,
                     std::function<void(const wire::AnswerHead&)> decode) {
    m_decode = std::move(decode);
    // The answer awaited is the one at this index, since counting starts at 0. The count must be
    // read before the request is sent, or a quick answer would be taken for an old one.
    size_t before = m_sink.AnswerCount();
    g_CurRequest.requesterId = 0x0401;
    g_CurRequest.answerKind = kind;
    EXPECT_TRUE(req());
    EXPECT_TRUE(m_sink.WaitAnswers(before + 1, 5000));
    Delivered d = m_sink.Answer(before);
    // The lambda refers to the caller's locals and must not run for an answer that comes after
    // they are gone.
    m_decode = nullptr;
    return d;
  }
  // The 7-byte entries of securities.
  static std::vector<BYTE> Entries(const std::vector<const LiveSecurity*>& secs) {
    // Filling with zeros pads a code shorter than six characters, and the limit of six keeps a
    // longer one out of the next entry. The second security has its market at byte 7 and its code
    // at bytes 8 to 13.
    std::vector<BYTE> e(secs.size() * 7, 0);
    for (size_t i = 0; i < secs.size(); ++i) {
      e[i * 7] = secs[i]->market;
      std::memcpy(&e[i * 7 + 1], secs[i]->code.data(), std::min<size_t>(6, secs[i]->code.size()));
    }
    return e;
  }
  // Two decimals are the least: 0, 1 and 2 give 100, and 3 gives 1000.
  static double Scale(int decimals) { return std::pow(10.0, std::max(2, decimals)); }
  static float AtScale(float v, int decimals) {
    // Rounding is done in double and narrowed at the end. With 3 decimals 1.2346 becomes 1235 /
    // 1000 = 1.235, with 2 it becomes 1.23.
    double s = Scale(decimals);
    return (float)(std::nearbyint((double)v * s) / s);
  }
};

TEST_F(QuotesHostTest, EightySecuritiesDecodeIntoTheStoreAtThePriceScaleOfTheirDecimals) {
  std::vector<const LiveSecurity*> secs;
  bool haveThree = false;
  {
    auto lk = m_live.ReadLock();
    for (int m = 0; m < 2; ++m)
      for (const LiveSecurity& s : m_live.Securities(m))
        if (s.decimals == 3 && !haveThree) {
          secs.push_back(&s);
          haveThree = true;
        }
    // Fills up to 80, the largest batch ReqQuotes accepts, from Shenzhen and then Shanghai.
    // Comparing addresses keeps the security already in front from being taken twice.
    for (int m = 0; secs.size() < 80 && m < 2; ++m)
      for (const LiveSecurity& s : m_live.Securities(m))
        if (secs.size() < 80 && secs.front() != &s) secs.push_back(&s);
  }
  ASSERT_EQ(80u, secs.size());
  ASSERT_TRUE(haveThree) << "the demo market holds a security with three price decimals";
  // A stamp held with high bits: the compact layout replaces the low 16 bits only.
  StockInfo* first = g_pHqDataMgr->FindStockByCodeInMarket(secs[1]->code.c_str(), secs[1]->market);
  ASSERT_NE(nullptr, first);
  CurrQuote held = {};
  held.dwStamp = 0xABCD0000u;
  g_pHqDataMgr->SetCurrQuote(first->nMarket, first->nRow, &held, nullptr);

  std::vector<BYTE> entries = Entries(secs);
  std::vector<QuoteAnsRec> recs(80);
  int n = -1;
  // Each snapshot stored is told to the one waiting for a fresh quote, as stored.
  static std::vector<std::pair<const StockInfo*, CurrQuote>> told;
  // The lambda has no captures and can name the vector only because it is static, which also means
  // that it keeps its contents from one run of the test to the next.
  told.clear();
  g_pOnQuoteStored = [](const StockInfo* s, const CurrQuote& q) { told.emplace_back(s, q); };
  Delivered d = Exchange(kKindQuotes, [&] { return m_proto.ReqQuotes(entries.data(), 80, 0); },
                         [&](const wire::AnswerHead&) { n = m_proto.GetQuotesAns(recs.data(), 80, 0); });
  g_pOnQuoteStored = nullptr;
  EXPECT_EQ(wire::kFuncQuotes, d.head.function);
  ASSERT_EQ(80, n);
  ASSERT_EQ(80u, told.size());
  for (const auto& [s, q] : told) {
    CurrQuote now{};
    ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(s, &now, nullptr, nullptr));
    EXPECT_EQ(0, std::memcmp(&now, &q, sizeof q)) << s->Code;
  }

  auto lk = m_live.ReadLock();
  for (int i = 0; i < 80; ++i) {
    const LiveSecurity& s = *secs[(size_t)i];
    SCOPED_TRACE(s.code);
    EXPECT_EQ(s.market, +recs[(size_t)i].nMarket);
    EXPECT_STREQ(s.code.c_str(), recs[(size_t)i].Code);
    const StockInfo* si = g_pHqDataMgr->FindStockByCodeInMarket(s.code.c_str(), s.market);
    ASSERT_NE(nullptr, si);
    EXPECT_EQ(g_pHqDataMgr->GetIndexOf(si), +recs[(size_t)i].nIndex);
    CurrQuote q = {};
    ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(si, &q, nullptr, nullptr));
    EXPECT_FLOAT_EQ(AtScale(+s.quote.fNow, +si->nDecimals), +q.fNow);
    EXPECT_FLOAT_EQ(AtScale(+s.quote.fPrevClose, +si->nDecimals), +q.fPrevClose);
    EXPECT_FLOAT_EQ(AtScale(+s.quote.fBuyPrice[0], +si->nDecimals), +q.fBuyPrice[0]);
    EXPECT_EQ(+s.quote.dwVolume, +q.dwVolume);
    EXPECT_EQ(0, std::memcmp(&q, &recs[(size_t)i].Quote, sizeof q));
    DWORD high = i == 1 ? 0xABCD0000u : 0;
    // Just the second security had a stamp before. A host stamp of 0x00012345 would give
    // 0xABCD2345 there and 0x2345 for the others.
    EXPECT_EQ(high | (+s.quote.dwStamp & 0xFFFFu), +q.dwStamp);
    EXPECT_EQ((LONG)q.dwStamp, +si->lQuoteStamp);
  }
  // The three-decimal security keeps its third decimal (a scale of 100 would lose it).
  const StockInfo* fund = g_pHqDataMgr->FindStockByCodeInMarket(secs[0]->code.c_str(), secs[0]->market);
  EXPECT_EQ(3, +fund->nDecimals);
  // Half a step of 0.001 is 0.0005, the rest is room for float error; rounded to two decimals the
  // price could be off by up to 0.005.
  EXPECT_NEAR(+secs[0]->quote.fNow, +recs[0].Quote.fNow, 0.00051);
}

TEST_F(QuotesHostTest, SnapshotListWithHeldStampsAnswersOnlyWhatChanged) {
  std::vector<const LiveSecurity*> secs;
  {
    auto lk = m_live.ReadLock();
    for (size_t i = 0; i < 5; ++i) secs.push_back(&m_live.Securities(1)[i]);
  }
  std::vector<BYTE> entries = Entries(secs);
  std::vector<QuoteAnsRec11> recs(5);
  int n = -1;
  Exchange(kKindQuotes, [&] { return m_proto.ReqQuoteList11(entries.data(), 5); },
           [&](const wire::AnswerHead&) { n = m_proto.GetQuoteByCode11Ans(recs.data(), 5); });
  ASSERT_EQ(5, n);
  {
    auto lk = m_live.ReadLock();
    EXPECT_EQ(+secs[4]->quote.dwStamp, +recs[4].Quote.dwStamp);
    EXPECT_EQ(0, std::memcmp(&secs[4]->book2, &recs[4].Book, sizeof recs[4].Book));
  }
  // The store now holds every stamp: the market stands still, so nothing is new.
  n = -1;
  Delivered d = Exchange(kKindQuotes, [&] { return m_proto.ReqQuoteList11(entries.data(), 5); },
                         [&](const wire::AnswerHead&) { n = m_proto.GetQuoteByCode11Ans(recs.data(), 5); });
  EXPECT_FALSE(d.head.IsError());
  EXPECT_EQ(0, n);

  const StockInfo* si = g_pHqDataMgr->FindStockByCodeInMarket(secs[2]->code.c_str(), 1);
  CurrQuote q = {};
  BookLevels6to10 b = {};
  BOOL held = FALSE;
  // ReqQuotes sends the request; ReqQuotesAndRefresh runs during the delivery, in the decoder's
  // place, and hands back the quote of one security, the third of the five.
  Exchange(kKindQuotes, [&] { return m_proto.ReqQuotes(entries.data(), 5); },
           [&](const wire::AnswerHead&) { held = m_proto.ReqQuotesAndRefresh(si, &q, &b); });
  EXPECT_TRUE(held);
  auto lk = m_live.ReadLock();
  EXPECT_FLOAT_EQ(AtScale(+secs[2]->quote.fHigh, +si->nDecimals), +q.fHigh);
}

// The host's rows of a sorted page, sorted here from the live data: change % and amount.
struct PageCase {
  // Column 14 is the change in percent, 10 the amount, 6 the last price and 30 one without a
  // value.
  int column;
  // 0 keeps the order of the list, 1 sorts from the highest down and 2 from the lowest up.
  int direction;
  int first;
};

TEST_F(QuotesHostTest, SortedPageEqualsALocalSortOfTheHostsData) {
  const PageCase kCases[] = {{14, 1, 0}, {14, 2, 10}, {10, 1, 5}, {6, 2, 0}, {0, 0, 3},
                             {30, 1, 5}};
  for (const PageCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " direction " << c.direction);
    // All A shares (list type 6): Shenzhen then Shanghai in code-table order.
    std::vector<const LiveSecurity*> rows;
    std::vector<std::string> expect;
    {
      auto lk = m_live.ReadLock();
      for (int m = 0; m < 2; ++m)
        for (const LiveSecurity& s : m_live.Securities(m))
          if (s.cls == LiveClass::Share) rows.push_back(&s);
      // Returns false for a row without a value, which sorts behind all others in either
      // direction. A price below 0.00009 counts as no price, and without a previous close there is
      // no change to work out.
      auto value = [&](const LiveSecurity& s, double* v) {
        const CurrQuote& q = s.quote;
        if (c.column == 14) {
          *v = (q.fNow - q.fPrevClose) * 100.0 / q.fPrevClose;
          return q.fPrevClose > 0.00009f && q.fNow >= 0.00009f;
        }
        if (c.column == 10) {
          *v = q.fAmount;
          return true;
        }
        if (c.column == 30) return false;   // 27 to 34 have no value: every row last, list order
        *v = q.fNow;
        return q.fNow >= 0.00009f;
      };
      std::vector<std::pair<double, size_t>> valued;
      std::vector<size_t> missing;
      for (size_t i = 0; i < rows.size(); ++i) {
        double v = 0;
        // Unsorted pages take the row number as the value, so the sort leaves the list as it is
        // and no row counts as missing.
        if (c.direction == 0 || value(*rows[i], &v))
          valued.push_back({c.direction == 0 ? (double)i : v, i});
        else
          missing.push_back(i);
      }
      std::stable_sort(valued.begin(), valued.end(), [](const auto& a, const auto& b) {
        return a.first < b.first - 0.0001;
      });
      // Turning the ascending list round also turns round rows of equal value: A and B at 2 and C
      // at 1 sort as C, A, B and come out as B, A, C.
      if (c.direction == 1) std::reverse(valued.begin(), valued.end());
      for (const auto& v : valued) expect.push_back(rows[v.second]->code);
      // Added after the reversal, so rows without a value stay last and in list order when the
      // sort is descending too; column 30 puts every row here.
      for (size_t i : missing) expect.push_back(rows[i]->code);
    }
    // The deepest page in the cases takes rows 10 to 39, so this keeps the index into the expected
    // codes within range.
    ASSERT_GT(rows.size(), 40u);
    std::vector<QuoteAnsRec> recs(80);
    int n = -1;
    Exchange(10, [&] { return m_proto.ReqSortList(6, c.column, c.first, 30, c.direction); },
             [&](const wire::AnswerHead&) {
               n = m_proto.GetQuotesAns(recs.data(), 80);
               // Frees the slot once the page is decoded. Without it the next page would wait
               // behind this one and never be sent.
               m_conn->AdvanceLatestSlot();
             });
    ASSERT_EQ(30, n);
    EXPECT_EQ((LONG)rows.size(), m_proto.GetSortListTotal());
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(expect[(size_t)(c.first + i)], recs[(size_t)i].Code) << "row " << c.first + i;
  }
  // A column the host cannot sort by is refused, not answered unsorted.
  Delivered d = Exchange(10, [&] { return m_proto.ReqSortList(6, 17, 0, 10, 1); }, nullptr);
  EXPECT_TRUE(d.head.IsError());
  m_conn->AdvanceLatestSlot();
}

TEST_F(QuotesHostTest, PagesWaitingInTheLatestWinsSlotAreReplacedByTheNewest) {
  // The handler of the first page waits at this gate, so the slot stays taken while the next two
  // pages are asked for.
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::vector<std::string> firsts;
  std::vector<QuoteAnsRec> recs(80);
  m_decode = [&](const wire::AnswerHead& h) {
    if (h.answerKind != 10) return;
    open.wait();
    if (m_proto.GetQuotesAns(recs.data(), 80) > 0) firsts.push_back(recs[0].Code);
    m_conn->AdvanceLatestSlot();
  };
  size_t before = m_sink.AnswerCount();
  g_CurRequest.answerKind = 10;
  ASSERT_TRUE(m_proto.ReqSortList(10, 0, 0, 5, 0));
  // 1 means a page under way, 2 that another waits behind it; the third request takes the place of
  // the waiting one, so the state stays 2.
  EXPECT_EQ(1, m_conn->GetLatestSlotState());
  ASSERT_TRUE(m_proto.ReqSortList(10, 0, 10, 5, 0));
  EXPECT_EQ(2, m_conn->GetLatestSlotState());
  ASSERT_TRUE(m_proto.ReqSortList(10, 0, 20, 5, 0));
  EXPECT_EQ(2, m_conn->GetLatestSlotState());
  gate.set_value();
  ASSERT_TRUE(m_sink.WaitAnswers(before + 2, 5000));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(before + 2, m_sink.AnswerCount());
  m_decode = nullptr;
  // List type 10 unsorted: every security but the indices, Shenzhen then Shanghai in table
  // order; the pages of rows 0 and 20 came, the one of row 10 was replaced before it went.
  std::vector<std::string> rows;
  {
    auto lk = m_live.ReadLock();
    for (int m = 0; m < 2; ++m)
      for (const LiveSecurity& s : m_live.Securities(m))
        if (s.cls != LiveClass::Index) rows.push_back(s.code);
  }
  ASSERT_EQ(2u, firsts.size());
  EXPECT_EQ(rows[0], firsts[0]);
  EXPECT_EQ(rows[20], firsts[1]);
  EXPECT_EQ(0, m_conn->GetLatestSlotState());
}

TEST_F(QuotesHostTest, RankingIsAnsweredFromTheCacheTheSecondTime) {
  ZhSortBlock blocks[kZhSortBlocks];
  // Starts as TRUE so that FALSE afterwards can only have been written by ReqZhSort.
  BOOL fromCache = TRUE;
  BOOL got = FALSE;
  Exchange(kKindQuotes, [&] { return m_proto.ReqZhSort(6, 20, nullptr, blocks, &fromCache); },
           [&](const wire::AnswerHead&) { got = m_proto.GetZhSortAns(6, nullptr, 0, blocks); });
  EXPECT_FALSE(fromCache);
  ASSERT_TRUE(got);
  // Without an item set block b holds item b + 1.
  const int rise = kZhRise - 1;
  ASSERT_GT(+blocks[rise].nCount, 0);
  // The first of the rise block is the A share with the highest change.
  {
    auto lk = m_live.ReadLock();
    double best = -1e9;
    std::string code;
    for (int m = 0; m < 2; ++m)
      for (const LiveSecurity& s : m_live.Securities(m)) {
        if (s.cls != LiveClass::Share || s.quote.fPrevClose <= 0 || s.quote.fNow <= 0) continue;
        double v = (s.quote.fNow - s.quote.fPrevClose) * 100.0 / s.quote.fPrevClose;
        if (v > best) best = v, code = s.code;
      }
    EXPECT_EQ(code, std::string(blocks[rise].Entry[0].Code, 6));
    EXPECT_NEAR(best, +blocks[rise].Entry[0].fValue, 0.001);
  }
  for (int b = 0; b < kZhSortBlocks; ++b) {
    for (int i = 1; i < blocks[b].nCount; ++i) {
      int item = b + 1;
      // The two fall rankings and the bottom of the bid-ask one run from the lowest value up, all
      // others from the highest down.
      bool desc = item != kZhFall && item != kZhFall5 && item != kZhBidAskBottom;
      float prev = blocks[b].Entry[i - 1].fValue, cur = blocks[b].Entry[i].fValue;
      EXPECT_TRUE(desc ? prev >= cur : prev <= cur) << "block " << b << " entry " << i;
    }
  }

  ZhSortBlock again[kZhSortBlocks];
  // A request answered from the cache fills the blocks before it returns, so there is no answer to
  // wait for and this count must not move.
  size_t answers = m_sink.AnswerCount();
  fromCache = TRUE;
  ASSERT_TRUE(m_proto.ReqZhSort(6, 20, nullptr, again, &fromCache));
  EXPECT_TRUE(fromCache);
  for (int b = 0; b < kZhSortBlocks; ++b) {
    ASSERT_EQ(+blocks[b].nCount, +again[b].nCount);
    EXPECT_EQ(0, std::memcmp(blocks[b].Entry, again[b].Entry, sizeof(ZhSortEntry) * blocks[b].nCount));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(answers, m_sink.AnswerCount()) << "nothing was sent";
  // Another category is not in the cache.
  fromCache = TRUE;
  Exchange(kKindQuotes, [&] { return m_proto.ReqZhSort(2, 20, nullptr, again, &fromCache); },
           nullptr);
  EXPECT_FALSE(fromCache);
}

TEST_F(QuotesHostTest, MainForceSerialsContinueWithoutDuplicatesOverSeveralAnswers) {
  std::vector<DWORD> hostSerials;
  {
    auto lk = m_live.ReadLock();
    for (const LiveEvent& e : m_live.Events(0)) hostSerials.push_back(e.serial);
  }
  ASSERT_GT(hostSerials.size(), 12u) << "the demo market has main-force events by 10:30";
  std::vector<LONG> seen;
  // Each answer brings at most 100 events, so the list is asked for again from the next serial
  // until an answer adds nothing. The limit on the rounds ends the loop if that never happens.
  for (int round = 0; round < 100; ++round) {
    DeepWarnEvent ev[100];
    int n = -1, count = -1;
    Delivered d = Exchange(0, [&] { return m_proto.ReqPush(0, m_proto.NextPushSerial(0), 100); },
                           [&](const wire::AnswerHead&) {
                             // Asking without a buffer only counts; it leaves the events new, so
                             // the call after it still gets them all.
                             count = m_proto.GetPushAns(nullptr, 0);
                             n = m_proto.GetPushAns(ev, 100);
                           });
    EXPECT_EQ(wire::kKindPushSz, d.head.answerKind);
    ASSERT_LE(n, 100);
    EXPECT_EQ(count, n);
    for (int i = 0; i < n; ++i) seen.push_back(+ev[i].lSerial);
    if (n == 0) break;
  }
  ASSERT_EQ(hostSerials.size(), seen.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ((LONG)hostSerials[i], seen[i]);
  // Asking again from the start repeats what the list holds: nothing is added twice.
  int n = -1;
  DeepWarnEvent ev[100];
  // Serial 0 makes the host send events that are held already. They are dropped, and the next
  // serial stays one past the last event seen.
  Exchange(0, [&] { return m_proto.ReqPush(0, 0, 100); },
           [&](const wire::AnswerHead&) { n = m_proto.GetPushAns(ev, 100); });
  EXPECT_EQ(0, n);
  EXPECT_EQ(seen.back() + 1, m_proto.NextPushSerial(0));
}

// The day's main-force files follow the live events: one 32-byte record an event with its
// serial; another day's name or another file gives nothing.
TEST_F(QuotesHostTest, MainForceDayFilesAreWrittenFromTheLiveEvents) {
  for (int market : {0, 1}) {
    char name[32];
    // The name carries the date as six digits: 20240105 % 1000000 is 240105, so Shenzhen's file is
    // yxhj/sz240105.swn.
    std::snprintf(name, sizeof name, market == 0 ? "yxhj/sz%06ld.swn" : "yxhj/sh%06ld.swn", (long)(kDate % 1000000));
    ASSERT_TRUE(RefreshLiveSwnFile(m_config, name)) << name;
    const std::string path = m_folder.FilePath(name);
    ASSERT_FALSE(path.empty());
    std::vector<BYTE> data;
    {
      FILE* f = std::fopen(path.c_str(), "rb");
      ASSERT_TRUE(f);
      BYTE buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
      std::fclose(f);
    }
    auto lk = m_live.ReadLock();
    const std::vector<LiveEvent>& events = m_live.Events(market);
    ASSERT_EQ(events.size() * 32, data.size()) << market;
    for (size_t i = 0; i < events.size(); ++i) {
      LONG serial;
      // In each record the code starts at byte 2, the serial at byte 11 and the hour is byte 29;
      // memcpy reads the serial because its place need not be aligned.
      std::memcpy(&serial, &data[i * 32 + 11], 4);
      EXPECT_EQ((LONG)events[i].serial, serial);
      EXPECT_EQ(0, std::memcmp(&data[i * 32 + 2], events[i].code, 6));
      // 37770 seconds into the day is 10:29:30, and the whole division by 3600 leaves the hour,
      // 10.
      EXPECT_EQ(events[i].seconds / 3600, data[i * 32 + 29]);
    }
  }
  EXPECT_FALSE(RefreshLiveSwnFile(m_config, "yxhj/sz240104.swn"));
  EXPECT_FALSE(RefreshLiveSwnFile(m_config, "yxhj/sz240105.swnx"));
  EXPECT_FALSE(RefreshLiveSwnFile(m_config, "../sz240105.swn"));
}

TEST_F(QuotesHostTest, SupplementaryRecordsAndDetailGoIntoTheSecurityRecords) {
  std::vector<int> idx;
  std::vector<const LiveSecurity*> secs;
  {
    auto lk = m_live.ReadLock();
    for (size_t i = 0; i < 3; ++i) {
      const LiveSecurity& s = m_live.Securities(0)[i];
      secs.push_back(&s);
      idx.push_back(g_pHqDataMgr->GetIndexOf(
          g_pHqDataMgr->FindStockByCodeInMarket(s.code.c_str(), 0)));
    }
  }
  // The arrival stamps count the seconds from 06:00 of the host's clock (10:30 here), which the
  // protocol's login would have taken: set as it does, so the stamps do not hang on the hour the
  // test runs at.
  SYSTEMTIME local;
  GetStoreLocalTime(&local);
  // 103000 gives 10 * 3600 + 30 * 60 = 37800; the minutes come from 1030 % 100.
  g_lServerSeconds = kTime / 10000 * 3600 + kTime / 100 % 100 * 60;
  // Paired with the host's seconds above: it is the local time at which the host's clock stood at
  // 37800.
  g_lLocalSecondsAtLogin = local.wHour * 3600L + local.wMinute * 60L + local.wSecond;
  g_bHostOnline[kQuoteHost] = TRUE;
  for (int kind = 0; kind < 3; ++kind) {
    int out[3] = {-1, -1, -1};
    int n = -1;
    WORD f = kind == 0 ? wire::kFuncL2Stat : kind == 1 ? wire::kFuncL2Flow : wire::kFuncStatBlock;
    Exchange(kKindQuotes, [&] { return m_proto.ReqSupplementData(idx.data(), 3, kind); },
             [&](const wire::AnswerHead&) { n = m_proto.GetByCodeListAns(f, out, 3); });
    ASSERT_EQ(3, n) << kind;
    EXPECT_EQ(idx[2], out[2]);
  }
  const StockInfo* si = g_pHqDataMgr->GetStockByIndex(idx[1]);
  L2StatRec r20;
  L2FlowStat r110;
  ASSERT_TRUE(g_pHqDataMgr->GetL2Stat(si, &r20, &r110));
  {
    auto lk = m_live.ReadLock();
    EXPECT_EQ(0, std::memcmp(&secs[1]->l2, &r20, sizeof r20));
    EXPECT_EQ(0, std::memcmp(&secs[1]->flow, &r110, sizeof r110));
  }
  // The statistics block is the flows of the 3, 5 and 10 days before today, rebuilt from the
  // history: the 3-day item's amount and rise follow the day bars, and the grid's 3-day net
  // inflow column adds the active buys less the active sells of those days' trades.
  {
    const LiveSecurity& s = *secs[1];
    const StockStatInfo* st = g_pHqDataMgr->GetStatInfoByIndex(idx[1]);
    FlowPeriodItem items[3];
    std::memcpy(items, st->StatBlock, sizeof items);
    std::vector<BarRecord> bars;
    ASSERT_TRUE(m_live.DayBars(0, s.code.c_str(), &bars));
    while (!bars.empty() && bars.back().lDate >= kDate) bars.pop_back();
    // The ten-day rise needs the close of the day before its ten days, which makes 11 bars.
    ASSERT_GE(bars.size(), 11u);
    double amount3 = 0, net3 = 0;
    for (size_t j = bars.size() - 3; j < bars.size(); ++j) {
      LiveHistoryDay d;
      ASSERT_TRUE(m_live.HistoryDay(0, s.code.c_str(), bars[j].lDate, &d));
      for (const LiveTick& t : d.ticks) {
        amount3 += t.amount;
        // Direction 0 is an active buy and 1 an active sell; a trade with another value counts
        // towards the amount but not the net.
        net3 += t.direction == 0 ? t.amount : t.direction == 1 ? -t.amount : 0;
      }
    }
    EXPECT_NEAR(amount3, items[0].fAmount, amount3 * 1e-5);
    // The rise is measured from the close before the three days: with 10.00 on the fourth bar from
    // the end and 10.50 on the last it is 0.05.
    EXPECT_NEAR(bars.back().fClose / bars[bars.size() - 4].fClose - 1, items[0].fRise, 1e-5);
    EXPECT_GT(items[2].fAmount, items[1].fAmount);
    EXPECT_GT(items[1].fAmount, items[0].fAmount);
    double net = 0;
    {
      auto lk = m_live.ReadLock();
      for (const LiveTick& t : s.ticks)
        net += t.direction == 0 ? t.amount : t.direction == 1 ? -t.amount : 0;
    }
    CurrQuote q = {};
    ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(si, &q, nullptr, nullptr));
    // Snapshot first: the column adds today's flows from the level-2 values.
    g_PredInputs.bHasL2Quote = 1;
    g_bL2Server = 1;
    std::vector<BYTE> entries = Entries({secs[1]});
    QuoteAnsRec rec;
    Exchange(kKindQuotes, [&] { return m_proto.ReqQuotes(entries.data(), 1); },
             [&](const wire::AnswerHead&) { m_proto.GetQuotesAns(&rec, 1); });
    ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(si, &q, nullptr, nullptr));
    // 16 / 50000 is 0.032 percent of the turnover of both periods together, so the leeway grows
    // with the size of the security: 320 on a million.
    const double tol = (amount3 + q.fAmount) * 16 / 50000.0;
    EXPECT_NEAR(net3 + net, GetExtHqColumnValue(si, st, nullptr, &q, 221), tol);
    g_PredInputs.bHasL2Quote = 0;
    g_bL2Server = 0;
  }
  EXPECT_GT(+si->wL2Arrive20, 0);
  EXPECT_GT(+si->wL2Arrive110, 0);

  StockInfo* stock = g_pHqDataMgr->GetStockByIndex(idx[0]);
  BOOL ok = FALSE;
  Exchange(kKindQuotes, [&] { return m_proto.ReqDetail(stock); },
           [&](const wire::AnswerHead&) { ok = m_proto.GetDetailAns(stock); });
  ASSERT_TRUE(ok);
  std::vector<BarRecord> bars;
  ASSERT_TRUE(m_live.DayBars(0, stock->Code, &bars));
  const BarRecord* prev = nullptr;
  for (const BarRecord& b : bars)
    if (b.lDate < kDate) prev = &b;
  ASSERT_NE(nullptr, prev);
  // With a high of 11, a low of 9 and a close of 10.5 this is (11 + 9 + 21) / 4 = 10.25, and the
  // value at index 3 is 10.25 + 11 - 9 = 12.25.
  float cdp = (prev->fHigh + prev->fLow + 2 * prev->fClose) / 4;
  EXPECT_FLOAT_EQ(cdp, +stock->fDetail[0]);
  EXPECT_FLOAT_EQ(cdp + +prev->fHigh - +prev->fLow, +stock->fDetail[3]);
  // Another security's record is not written by this answer.
  StockInfo* other = g_pHqDataMgr->GetStockByIndex(idx[2]);
  // A mark to show whether the record was touched: the request is for `stock` while the decoder is
  // given `other`, and it has to notice the difference before it writes.
  other->fDetail[0] = -1;
  Exchange(kKindQuotes, [&] { return m_proto.ReqDetail(stock); },
           [&](const wire::AnswerHead&) { ok = m_proto.GetDetailAns(other); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(-1, +other->fDetail[0]);
  g_bHostOnline[kQuoteHost] = FALSE;
  g_lServerSeconds = 0;
}

TEST_F(QuotesHostTest, LevelTwoQuotesAskTheLevelTwoFunctionsAndKeepTheTenLevelBook) {
  // Both are needed: with the rights but no level-2 host the requests go out as plain ones, as a
  // later test shows.
  g_PredInputs.bHasL2Quote = 1;
  g_bL2Server = 1;
  std::vector<const LiveSecurity*> secs;
  {
    auto lk = m_live.ReadLock();
    for (size_t i = 0; i < 4; ++i) secs.push_back(&m_live.Securities(0)[i]);
  }
  std::vector<BYTE> entries = Entries(secs);
  std::vector<QuoteAnsRec> recs(4);
  int n = -1;
  Delivered d = Exchange(kKindQuotes, [&] { return m_proto.ReqQuotes(entries.data(), 4); },
                         [&](const wire::AnswerHead&) { n = m_proto.GetQuotesAns(recs.data(), 4); });
  EXPECT_EQ(wire::kFuncQuotesL2, d.head.function);
  ASSERT_EQ(4, n);
  {
    auto lk = m_live.ReadLock();
    const LiveSecurity& s = *secs[3];
    const StockInfo* si = g_pHqDataMgr->FindStockByCodeInMarket(s.code.c_str(), 0);
    CurrQuote q = {};
    BookLevels6to10 b = {};
    ASSERT_TRUE(g_pHqDataMgr->GetCurrQuote(si, &q, &b, nullptr));
    // No rounding here, unlike the plain snapshot: the level-2 answer carries the floats and the
    // full stamp unchanged.
    EXPECT_EQ(0, std::memcmp(&s.quote, &q, sizeof q)) << "the whole quote, stamp included";
    EXPECT_EQ(0, std::memcmp(&s.book2, &b, sizeof b));
    const StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(0, si->nRow);
    EXPECT_EQ(0, std::memcmp(st->dwL2Snap, recs[3].dwL2Snap, sizeof st->dwL2Snap));
    // The level-2 values are the fund-flow part the grid's flow columns read: today's and the
    // last five minutes' net inflow and the five minutes' turnover agree with the day's trades.
    ASSERT_NE(LiveClass::Index, s.cls);
    ASSERT_GE(s.minutes.size(), 6u);
    // A minute's number marks its end, so its trades start 60 seconds times one less: if the first
    // of the last five is 626, `from` is 625 * 60 = 37500, which is 10:25:00.
    const LONG from = ((LONG)s.minutes[s.minutes.size() - 5].minute - 1) * 60;
    double net = 0, net5 = 0, lots5 = 0;
    for (const LiveTick& t : s.ticks) {
      const double a = t.direction == 0 ? t.amount : t.direction == 1 ? -t.amount : 0;
      net += a;
      if (t.seconds >= from) net5 += a;
    }
    for (size_t i = s.minutes.size() - 5; i < s.minutes.size(); ++i) lots5 += s.minutes[i].volume;
    ASSERT_GT(q.fAmount, 0);
    const double tol = q.fAmount * 8 / 50000.0;
    EXPECT_NEAR(net, GetExtHqColumnValue(si, st, nullptr, &q, 211), tol);
    EXPECT_NEAR(net5, GetExtHqColumnValue(si, st, nullptr, &q, 216), tol);
    // A five-minute value of 0 could pass the check before it when the true sum is small, so it is
    // ruled out by itself.
    EXPECT_NE(0, GetExtHqColumnValue(si, st, nullptr, &q, 216));
    const MarketSecurity* ms = m_folder.Find(0, s.code.c_str());
    ASSERT_TRUE(ms && ms->hasBase && ms->base.ltag > 0);
    EXPECT_NEAR(lots5 * s.volUnit / (ms->base.ltag * 100.0),
                GetExtHqColumnValue(si, st, nullptr, &q, 204), 1e-4);
  }

  // Sorted pages go as 1396 and decode the same way.
  n = -1;
  d = Exchange(10, [&] { return m_proto.ReqSortList(2, 10, 0, 8, 1); },
               [&](const wire::AnswerHead&) {
                 // The page has eight rows and recs holds four, so the decoder must keep to the
                 // size it is given.
                 n = m_proto.GetQuotesAns(recs.data(), 4);
                 m_conn->AdvanceLatestSlot();
               });
  EXPECT_EQ(wire::kFuncSortListL2, d.head.function);
  EXPECT_EQ(4, n) << "at most the records given";

  // A ranking with an item set goes as 1344, its blocks in the items' order, cached apart from
  // the ranking without items.
  const BYTE items[9] = {kZhAmount, kZhRise, kZhFall, kZhAmplitude, kZhRise5, kZhFall5,
                         kZhVolRatio, kZhBidAskTop, kZhBidAskBottom};
  ZhSortBlock blocks[kZhSortBlocks];
  BOOL fromCache = TRUE;
  BOOL got = FALSE;
  // The answer is cached under the category, the item set and the mode, here 2, so the decoder
  // must be given those of the request or the next request would not find it.
  d = Exchange(kKindQuotes, [&] { return m_proto.ReqZhSort(6, 10, items, blocks, &fromCache); },
               [&](const wire::AnswerHead&) { got = m_proto.GetZhSortAns(6, items, 2, blocks); });
  EXPECT_EQ(wire::kFuncZhSortL2, d.head.function);
  ASSERT_TRUE(got);
  ASSERT_EQ(10, +blocks[0].nCount);
  for (int i = 1; i < blocks[0].nCount; ++i)
    EXPECT_GE(+blocks[0].Entry[i - 1].fValue, +blocks[0].Entry[i].fValue);
  {
    auto lk = m_live.ReadLock();
    float most = 0;
    for (int m = 0; m < 2; ++m)
      for (const LiveSecurity& s : m_live.Securities(m))
        if (s.cls == LiveClass::Share && +s.quote.fNow > 0) most = std::max(most, +s.quote.fAmount);
    EXPECT_EQ(most, +blocks[0].Entry[0].fValue);
  }
  fromCache = TRUE;
  ZhSortBlock again[kZhSortBlocks];
  ASSERT_TRUE(m_proto.ReqZhSort(6, 10, items, again, &fromCache));
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(0, std::memcmp(blocks[0].Entry, again[0].Entry, sizeof(ZhSortEntry) * 10));
  // The same nine items with the first two exchanged. The order decides which box holds which
  // ranking, so it is part of the cache key.
  const BYTE other[9] = {kZhRise, kZhAmount, kZhFall, kZhAmplitude, kZhRise5, kZhFall5,
                         kZhVolRatio, kZhBidAskTop, kZhBidAskBottom};
  fromCache = TRUE;
  Exchange(kKindQuotes, [&] { return m_proto.ReqZhSort(6, 10, other, again, &fromCache); },
           nullptr);
  EXPECT_FALSE(fromCache) << "another item set is another cache entry";

  // The two default item sets of the ranking unit go out as they are: the basic one (item 9 the
  // amount included) is ranked box by box; the fund-flow one (12 to 20) is not refused, its
  // blocks come empty from this host.
  const BYTE basic[9] = {1, 2, 6, 4, 5, 3, 7, 8, 9};
  const BYTE fund[9] = {12, 13, 14, 15, 16, 17, 18, 19, 20};
  ZhSortBlock byBox[kZhSortBlocks];
  fromCache = FALSE;
  got = FALSE;
  d = Exchange(kKindQuotes, [&] { return m_proto.ReqZhSort(6, 10, basic, byBox, &fromCache); },
               [&](const wire::AnswerHead&) { got = m_proto.GetZhSortAns(6, basic, 2, byBox); });
  EXPECT_EQ(wire::kFuncZhSortL2, d.head.function);
  ASSERT_TRUE(got);
  // In `items` the amount came first and the rise second, so blocks[0] and blocks[1] hold what
  // `basic` puts in its last box and its first.
  EXPECT_EQ(0, std::memcmp(blocks[1].Entry, byBox[0].Entry, sizeof(ZhSortEntry) * 10))
      << "box 0 holds the rise ranking";
  EXPECT_EQ(0, std::memcmp(blocks[0].Entry, byBox[8].Entry, sizeof(ZhSortEntry) * 10))
      << "box 8 holds the amount ranking";
  got = FALSE;
  d = Exchange(kKindQuotes, [&] { return m_proto.ReqZhSort(6, 10, fund, byBox, &fromCache); },
               [&](const wire::AnswerHead&) { got = m_proto.GetZhSortAns(6, fund, 2, byBox); });
  EXPECT_EQ(wire::kFuncZhSortL2, d.head.function);
  EXPECT_FALSE(d.head.IsError());
  ASSERT_TRUE(got);
  for (int b = 0; b < kZhSortBlocks; ++b) EXPECT_EQ(0, +byBox[b].nCount) << b;
}

// With level-2 rights on a host that serves no level-2 the request is the plain 1343, but the
// caller stores the answer under mode 2 with its item set: the next request must find it there.
TEST_F(QuotesHostTest, RankingOfALevel2LoginWithoutLevel2HostIsCachedUnderTheCallersMode) {
  g_PredInputs.bHasL2Quote = 1;
  g_bL2Server = 0;
  const BYTE items[9] = {kZhAmount, kZhRise, kZhFall, kZhAmplitude, kZhRise5, kZhFall5,
                         kZhVolRatio, kZhBidAskTop, kZhBidAskBottom};
  struct Case {
    const char* what;
    const BYTE* items;
  } cases[] = {{"with an item set", items}, {"without an item set", nullptr}};
  for (const Case& c : cases) {
    // Without this the second case could be served from what the first one stored.
    ClearRankCache();
    ZhSortBlock blocks[kZhSortBlocks];
    BOOL fromCache = TRUE;
    BOOL got = FALSE;
    Delivered d = Exchange(
        kKindQuotes, [&] { return m_proto.ReqZhSort(6, 20, c.items, blocks, &fromCache); },
        [&](const wire::AnswerHead&) { got = m_proto.GetZhSortAns(6, c.items, 2, blocks); });
    EXPECT_EQ(wire::kFuncZhSort, d.head.function) << c.what;
    EXPECT_FALSE(fromCache) << c.what;
    ASSERT_TRUE(got) << c.what;
    ZhSortBlock again[kZhSortBlocks];
    size_t answers = m_sink.AnswerCount();
    fromCache = TRUE;
    // ReqZhSort takes no mode, so it has to look under the one that GetZhSortAns was given, 2,
    // although the request itself went out as the plain function.
    ASSERT_TRUE(m_proto.ReqZhSort(6, 20, c.items, again, &fromCache)) << c.what;
    EXPECT_TRUE(fromCache) << c.what;
    EXPECT_EQ(+blocks[1].nCount, +again[1].nCount) << c.what;
    if (!fromCache) {
      // The request went out: take its answer so that the next case starts clean.
      ASSERT_TRUE(m_sink.WaitAnswers(answers + 1, 5000));
    }
  }
}

TEST_F(QuotesHostTest, UnknownSecuritiesAndBadBatchesAreRefusedBeforeSending) {
  BYTE unknown[7] = {0, '9', '9', '9', '9', '9', '8'};
  // This one does go out: the host answers it with an error body. The batches below are turned
  // down by the request methods themselves, which return FALSE.
  Delivered d = Exchange(kKindQuotes, [&] { return m_proto.ReqQuotes(unknown, 1); }, nullptr);
  ASSERT_TRUE(d.head.IsError());
  wire::ErrorBody e;
  ASSERT_EQ(wire::Fault::None, wire::DecodeError(d.body.data(), d.body.size(), &e));
  EXPECT_EQ(wire::kErrUnknownSecurity, e.code);
  std::vector<BYTE> many(81 * 7, '1');
  // Every entry gets a valid market, since the fill of '1' characters would not be one; that
  // leaves the count of 81 as the ground for refusal.
  for (size_t i = 0; i < 81; ++i) many[i * 7] = 0;
  EXPECT_FALSE(m_proto.ReqQuotes(many.data(), 81));
  EXPECT_FALSE(m_proto.ReqQuotes(many.data(), 0));
  // Directions are 0 to 2 and markets 0 and 1, so 3 here and 2 in the next line are out of range.
  EXPECT_FALSE(m_proto.ReqSortList(6, 14, 0, 10, 3));
  EXPECT_FALSE(m_proto.ReqPush(2, 0, 10));
}

// The host's day files of the history by their client names, read-only under the file rules, and
// the fund base archive of the demo.
TEST_F(QuotesHostTest, FileNamesReachTheHistoryDayFilesAndTheFundArchive) {
  const std::string day = m_folder.FilePath("vipdoc/sh/lday/sh600000.day");
  char real[PATH_MAX];
  // FilePath returns a path with links resolved, so the expected one is resolved as well; the
  // folder of the test may itself lie behind a link.
  ASSERT_TRUE(::realpath((m_root + "/market/vipdoc/sh/lday/sh600000.day").c_str(), real));
  EXPECT_EQ(std::string(real), day);
  // The names differ from an accepted one in folder, extension, depth or separator, or climb out
  // with dots. Each gives an empty path.
  for (const char* refused : {"vipdoc/sh/minline/sh600000.lc1", "vipdoc/../files/jjbase.zip",
                              "vipdoc/sh/lday/../../../market.ini", "vipdoc/sh/lday/sh600000.txt",
                              "vipdoc/sh/lday/", "vipdoc/sh/lday/a/sh600000.day", "vipdoc/sh\\lday\\sh600000.day",
                              "vipdoc/lday/sh600000.day"})
    EXPECT_EQ("", m_folder.FilePath(refused)) << refused;
  const std::string zip = m_folder.FilePath("jjbase.zip");
  ASSERT_FALSE(zip.empty());
  const std::string out = m_root + "/unzipped";
  int flags[9] = {};
  ASSERT_TRUE(UnZipSomeFile_Detect(zip.c_str(), out.c_str(), flags[0], flags[1], flags[2], flags[3], flags[4],
                                   flags[5], flags[6], flags[7], flags[8]));
  EXPECT_TRUE(fs::is_regular_file(out + "/jjbase.dat"));
  EXPECT_TRUE(fs::is_regular_file(out + "/jjhold.dat"));
}

}  // namespace
