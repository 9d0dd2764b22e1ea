// The Level-2 lists against a recording protocol: the filter banner and limit-board texts, the
// per-trade list's polling (host total, then the missing records), its older pages, the row marks
// and icons, the per-order list's pages, polling and banner rows, and the volume fractions.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/requester.h"
#include "datastore/marketclock.h"
#include "intraday/l2lists.h"
#include "tests/common/unitinfo.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

struct Sent {
  int sub;
  LONG start;
  int count, variant;
  WORD answerKind;
};

struct Page {
  std::vector<TradeDetailRec> recs;
  LONG position;
  int raw;
};

class RecTick2 : public TICK2_UNIT {
 public:
  RecTick2(int style) : TICK2_UNIT(TestUnitInfo(style, 2)) {}
  std::vector<Sent> sent;
  std::deque<Page> pages;
  LONG total = 0;
  DWORD now = 1000;
  CurrQuote quote{};

 protected:
  BOOL SendTick2Request(int sub, LONG start, int count, int variant) override {
    TICK2_UNIT::SendTick2Request(sub, start, count, variant);   // the answer kind, no host
    sent.push_back({sub, start, count, variant, g_CurRequest.answerKind});
    return TRUE;
  }
  int ReadTick2(TradeDetailRec* out, int max, LONG* position, int* raw, int*, LONG*) override {
    if (pages.empty()) return 0;
    Page p = pages.front();
    pages.pop_front();
    const int n = std::min<int>((int)p.recs.size(), max);
    std::copy(p.recs.begin(), p.recs.begin() + n, out);
    *position = p.position;
    *raw = p.raw;
    return n;
  }
  BOOL ReadHostTotal(LONG* t) override {
    *t = total;
    return TRUE;
  }
  void ReadSnapshot(CurrQuote* q) override { *q = quote; }
  DWORD NowMs() const override { return now; }
  LRESULT SendToView(UINT, WPARAM, LPARAM) override { return 0; }
};

class RecOrder : public ORDER_UNIT {
 public:
  RecOrder(int style) : ORDER_UNIT(TestUnitInfo(style, 3)) {}
  struct Answer {
    std::vector<OrderRec> recs;
    LONG start;
    int reported;
  };
  std::vector<Sent> sent;
  std::deque<Answer> answers;
  LONG latest = 0;
  DWORD now = 1000;
  WORD requester = 77;

 protected:
  BOOL SendOrderRequest(int sub, LONG start, int count, BOOL backwards) override {
    ORDER_UNIT::SendOrderRequest(sub, start, count, backwards);
    sent.push_back({sub, start, count, backwards ? 1 : 0, g_CurRequest.answerKind});
    return TRUE;
  }
  int ReadOrders(OrderRec* out, int max, LONG* start, int* reported) override {
    if (answers.empty()) return 0;
    Answer a = answers.front();
    answers.pop_front();
    const int n = std::min<int>((int)a.recs.size(), max);
    std::copy(a.recs.begin(), a.recs.begin() + n, out);
    *start = a.start;
    *reported = a.reported;
    return n;
  }
  BOOL ReadLatest(LONG* l) override {
    *l = latest;
    return TRUE;
  }
  void ReadSnapshot(CurrQuote* q) override { *q = CurrQuote{}; }
  BOOL IsMainHostOnline() const override { return TRUE; }
  DWORD NowMs() const override { return now; }
  LRESULT SendToView(UINT message, WPARAM, LPARAM) override {
    if (message == kUmGetCommId) g_CurRequest.requesterId = requester;
    return 0;
  }
};

// n trades from 09:30:00, two in each second, price 10.00 rising a cent every fourth.
std::vector<TradeDetailRec> Trades(int n, int from = 0) {
  std::vector<TradeDetailRec> v((size_t)n);
  for (int i = 0; i < n; ++i) {
    TradeDetailRec& t = v[(size_t)i];
    t.wTime = (WORD)(34200 - 21600 + (from + i) / 2);
    t.dwPrice = (DWORD)(100000 + (from + i) / 4 * 100);
    t.dwVolume = (DWORD)(100 + i);
    t.bySide = (BYTE)(i % 2);
  }
  return v;
}

std::vector<OrderRec> Orders(int n) {
  std::vector<OrderRec> v((size_t)n);
  for (int i = 0; i < n; ++i) {
    OrderRec& o = v[(size_t)i];
    o.wTime = (WORD)(34200 - 21600 + i / 3);
    o.dwPrice = 100000;
    o.dwVolume = (DWORD)(200 + i);
    o.cKind = '0';
    o.cSide = i % 2 ? 'S' : 'B';
  }
  return v;
}

class L2Lists : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestScheme();
    g_DrawToolkit.CreateSchemeObjects();
    g_bHostOnline[0] = 1;
    saved_ = UserSettings;
    UserSettings.FilterWTVol = 0;
    UserSettings.FilterB = UserSettings.FilterS = UserSettings.FilterOT = 1;
    UserSettings.FilterCJVol = 0;
    stock_ = StockInfo{};
    std::snprintf(stock_.Code, sizeof stock_.Code, "600000");
    stock_.nMarket = 1;
    stock_.nDecimals = 2;
    stock_.fVolUnit = 100;
  }
  void TearDown() override {
    UserSettings = saved_;
    g_bHostOnline[0] = 0;
  }
  template <class U>
  void Attach(U& u) {
    u.m_pStock = &stock_;
    u.m_nGpIndex = 0;
    u.m_rcLocal = CRect(0, 0, 240, 400);
    u.m_nDecimals = 2;
    u.m_bL2Trades = u.m_bL2Orders = 1;
  }
  std::unique_ptr<RecTick2> LoadedTick2(int records) {
    auto u = std::make_unique<RecTick2>(kL2PageStyle);
    Attach(*u);
    u->UnitProc(kUmRequestData, 0, 0);
    u->pages.push_back({Trades(records), (LONG)records, records});
    u->UnitProc(kUmAnswer, kL2SubFirst, 0);
    u->sent.clear();
    return u;
  }
  decltype(UserSettings) saved_ = UserSettings;
  StockInfo stock_{};
};

TEST_F(L2Lists, FilterCaptionsAndLimitTexts) {
  UserSettings.FilterWTVol = 50;
  UserSettings.FilterS = 0;
  EXPECT_EQ(std::string("逐笔委托 过滤: 量>=50 含买  其它"), GetL2FilterCaption(true));
  UserSettings.FilterCJVol = 100;
  EXPECT_EQ(std::string("逐笔成交明细 过滤: 成交量>=100"), GetL2FilterCaption(false));
  const struct {
    int state;
    const char* text;
  } kCases[] = {{1, "封涨停板! "}, {2, "打开涨停! "}, {3, "封跌停板! "}, {4, "打开跌停! "},
                {0, ""},          {-1, ""},          {5, ""}};
  for (const auto& c : kCases) EXPECT_STREQ(c.text, GetLimitEventText(c.state)) << c.state;
}

TEST_F(L2Lists, VolumeFractionsByLotSize) {
  const struct {
    DWORD volume;
    BYTE fraction;
    double lot;
    const char* text;
  } kCases[] = {{12, 5, 10, "12.5"}, {12, 5, 100, "12.05"}, {12, 5, 1, "12"}, {12, 0, 10, "12"}};
  for (const auto& c : kCases)
    EXPECT_EQ(std::string(c.text), FormatFractionVolume(c.volume, c.fraction, c.lot)) << c.lot;
}

TEST_F(L2Lists, PerTradeFirstPageAndPolling) {
  RecTick2 u(kL2PageStyle);
  Attach(u);
  u.UnitProc(kUmRequestData, 0, 0);
  ASSERT_EQ(1u, u.sent.size());
  EXPECT_EQ(0, u.sent[0].sub);
  EXPECT_EQ(900, u.sent[0].count);
  EXPECT_EQ(1, u.sent[0].variant);
  EXPECT_EQ((2 + 1) * 256 + 0, u.sent[0].answerKind);
  // Before the first answer the timer asks nothing.
  u.UnitProc(kUmTimer, kL2PollTimer, 0);
  EXPECT_EQ(1u, u.sent.size());
  u.pages.push_back({Trades(40), 40, 40});
  u.UnitProc(kUmAnswer, kL2SubFirst, 0);
  EXPECT_EQ(40, u.m_nTickCount);
  EXPECT_EQ(39, u.m_nLastRow);
  EXPECT_EQ(40, u.m_nHostTotal);
  // At the host total every tick asks only the total (sub-request 3), one request at a time.
  u.sent.clear();
  u.total = 40;
  for (int k = 0; k < 3; ++k) {
    u.UnitProc(kUmTimer, kL2PollTimer, 0);
    u.UnitProc(kUmTimer, kL2PollTimer, 0);   // pending: skipped
    u.UnitProc(kUmAnswer, kL2SubLatest, 0);
  }
  ASSERT_EQ(3u, u.sent.size());
  for (const Sent& s : u.sent) {
    EXPECT_EQ(3, s.sub);
    EXPECT_EQ(0, s.count);
    EXPECT_EQ(40, s.start);
  }
  // The host has more: the next tick fetches them from the next position, 1800 at most.
  u.total = 43;
  u.UnitProc(kUmTimer, kL2PollTimer, 0);
  u.UnitProc(kUmAnswer, kL2SubLatest, 0);
  u.UnitProc(kUmTimer, kL2PollTimer, 0);
  ASSERT_EQ(5u, u.sent.size());
  EXPECT_EQ(2, u.sent[4].sub);
  EXPECT_EQ(40, u.sent[4].start);
  EXPECT_EQ(1800, u.sent[4].count);
  EXPECT_EQ(0, u.sent[4].variant);
  u.pages.push_back({Trades(3, 40), 43, 3});
  u.UnitProc(kUmAnswer, kL2SubNewer, 0);
  EXPECT_EQ(43, u.m_nTickCount);
  EXPECT_EQ(42, u.m_nLastRow);   // at the newest: follows
  EXPECT_EQ(3, u.m_nNewCount);
  EXPECT_EQ(43, u.m_nNextPos);
  // Scrolled back: new records leave the anchor where it was.
  u.m_nLastRow = 10;
  u.total = 45;
  u.UnitProc(kUmTimer, kL2PollTimer, 0);
  u.pages.push_back({Trades(2, 43), 45, 2});
  u.UnitProc(kUmAnswer, kL2SubNewer, 0);
  EXPECT_EQ(45, u.m_nTickCount);
  EXPECT_EQ(10, u.m_nLastRow);
  EXPECT_EQ(2, u.m_nNewCount);
  // An answer of no records changes nothing.
  u.total = 50;
  u.UnitProc(kUmTimer, kL2PollTimer, 0);
  u.pages.push_back({{}, 45, 0});
  u.UnitProc(kUmAnswer, kL2SubNewer, 0);
  EXPECT_EQ(45, u.m_nTickCount);
}

TEST_F(L2Lists, PerTradeLostAnswerDoesNotStopPolling) {
  auto u = LoadedTick2(10);
  u->total = 10;
  u->UnitProc(kUmTimer, kL2PollTimer, 0);
  ASSERT_EQ(1u, u->sent.size());
  // The answer never comes: skipped until the timeout, then polled again.
  u->now += 1000;
  u->UnitProc(kUmTimer, kL2PollTimer, 0);
  EXPECT_EQ(1u, u->sent.size());
  u->now += kL2AnswerTimeoutMs + 1;
  u->UnitProc(kUmTimer, kL2PollTimer, 0);
  EXPECT_EQ(2u, u->sent.size());
  // The connection lost: nothing is asked and the flag clears; back online the next tick asks.
  g_bHostOnline[0] = 0;
  u->UnitProc(kUmTimer, kL2PollTimer, 0);
  EXPECT_EQ(0, u->m_bRequesting);
  EXPECT_EQ(2u, u->sent.size());
  g_bHostOnline[0] = 1;
  u->UnitProc(kUmTimer, kL2PollTimer, 0);
  EXPECT_EQ(3u, u->sent.size());
}

TEST_F(L2Lists, PerTradeOlderPagesOnceUntilTheHostHasNoMore) {
  auto u = LoadedTick2(30);
  u->m_nFirstRow = 0;
  u->m_nPageRows = 20;
  u->UnitProc(kUmKeyDown, 33, 0);   // PageUp at the first row
  u->UnitProc(kUmKeyDown, 33, 0);   // outstanding: nothing more
  ASSERT_EQ(1u, u->sent.size());
  EXPECT_EQ(1, u->sent[0].sub);
  EXPECT_EQ(30, u->sent[0].start);
  EXPECT_EQ(1800, u->sent[0].count);
  EXPECT_EQ(1, u->sent[0].variant);
  u->pages.push_back({Trades(6), 0, 6});
  u->UnitProc(kUmAnswer, kL2SubOlder, 0);
  EXPECT_EQ(36, u->m_nTickCount);
  EXPECT_EQ(36, u->m_nRawCount);
  EXPECT_EQ(100u, +u->Ticks()[0].dwVolume);   // in front
  EXPECT_EQ(0, u->m_nNewCount);
  // The host has no more: one request, then none.
  u->m_nFirstRow = 0;
  u->UnitProc(kUmKeyDown, 38, 0);
  u->pages.push_back({{}, 0, 0});
  u->UnitProc(kUmAnswer, kL2SubOlder, 0);
  EXPECT_EQ(1, u->m_bNoOlder);
  u->UnitProc(kUmKeyDown, 33, 0);
  u->UnitProc(kUmKeyDown, 38, 0);
  EXPECT_EQ(2u, u->sent.size());
}

TEST_F(L2Lists, PerTradeRowMarksAndIcons) {
  auto u = LoadedTick2(0);
  std::vector<TradeDetailRec> t = Trades(3);
  for (TradeDetailRec& r : t) r.wTime = 3600;   // three in one second
  t[0].dwPrice = 105000;
  t[1].dwPrice = 110000;                        // rose, exactly at the upper limit
  t[2].dwPrice = 100000;
  u->UnitProc(kUmRequestData, 0, 0);
  u->pages.push_back({t, 3, 3});
  u->UnitProc(kUmAnswer, kL2SubFirst, 0);
  ASSERT_EQ(3, u->m_nTickCount);
  EXPECT_EQ(0, u->SameSecond()[0]);
  EXPECT_EQ(1, u->SameSecond()[1]);
  EXPECT_EQ(2, u->SameSecond()[2]);
  EXPECT_EQ(0, u->TickDir()[0]);
  EXPECT_EQ(1, u->TickDir()[1]);
  EXPECT_EQ(2, u->TickDir()[2]);
  EXPECT_EQ(0u, u->RowIcon(0, 11.0, 9.0));
  EXPECT_EQ(731u, u->RowIcon(1, 11.0, 9.0));
  EXPECT_EQ(9112u, u->RowIcon(2, 11.0, 9.0));
  EXPECT_EQ(9115u, u->RowIcon(2, 11.0, 10.0));
  EXPECT_EQ(730u, u->RowIcon(1, 0, 0));
}

TEST_F(L2Lists, PerTradeStatusLineTakesARow) {
  auto u = LoadedTick2(200);
  Canvas plain(240, 400);
  u->Draw(&plain.dc);
  const int rows = u->m_nPageRows;
  EXPECT_EQ((400 - 52) / 18, rows);
  UserSettings.FilterCJVol = 100;
  Canvas filtered(240, 400);
  u->Draw(&filtered.dc);
  EXPECT_EQ(rows - 1, u->m_nPageRows);
  EXPECT_EQ(199, u->m_nLastRow);
  EXPECT_EQ(199 - (rows - 1) + 1, u->m_nFirstRow);
  // Without per-trade data: only the note, and no request.
  RecTick2 none(kL2PageStyle);
  Attach(none);
  none.m_bL2Trades = 0;
  none.UnitProc(kUmRequestData, 0, 0);
  EXPECT_TRUE(none.sent.empty());
  Canvas note(240, 400);
  none.Draw(&note.dc);
  EXPECT_EQ(0, none.m_nPageRows);
}

TEST_F(L2Lists, PerOrderPagesAndPolling) {
  RecOrder u(kL2PageStyle);
  Attach(u);
  u.UnitProc(kUmRequestData, 0, 0);
  ASSERT_EQ(1u, u.sent.size());
  EXPECT_EQ(0, u.sent[0].sub);
  EXPECT_EQ(900, u.sent[0].count);
  EXPECT_EQ(1, u.sent[0].variant);   // backwards from the newest
  EXPECT_EQ((3 + 1) * 256, u.sent[0].answerKind);
  u.answers.push_back({Orders(9), 9, 9});
  u.UnitProc(kUmAnswer, kL2SubFirst, 0);
  EXPECT_EQ(9, u.m_nOrderCount);
  EXPECT_EQ(8, u.m_nLastRow);
  EXPECT_EQ(9, u.m_nStartNo);
  EXPECT_EQ(9, u.m_nLatestNo);
  // Three orders of one second: 0, 1, 2.
  EXPECT_EQ(0, u.SameSecond()[3]);
  EXPECT_EQ(1, u.SameSecond()[4]);
  EXPECT_EQ(2, u.SameSecond()[5]);
  u.sent.clear();
  // Equal numbers: the latest sequence number; a second tick of the same requester is skipped.
  u.UnitProc(kUmTimer, kL2PollTimer, 0);
  u.UnitProc(kUmTimer, kL2PollTimer, 0);
  ASSERT_EQ(1u, u.sent.size());
  EXPECT_EQ(3, u.sent[0].sub);
  u.latest = 12;
  u.UnitProc(kUmAnswer, kL2SubLatest, 0);
  u.UnitProc(kUmTimer, kL2PollTimer, 0);
  ASSERT_EQ(2u, u.sent.size());
  EXPECT_EQ(2, u.sent[1].sub);
  EXPECT_EQ(9, u.sent[1].start);
  EXPECT_EQ(1500, u.sent[1].count);
  EXPECT_EQ(0, u.sent[1].variant);
  u.answers.push_back({Orders(3), 12, 3});
  u.UnitProc(kUmAnswer, kL2SubNewer, 0);
  EXPECT_EQ(12, u.m_nOrderCount);
  EXPECT_EQ(11, u.m_nLastRow);
  EXPECT_EQ(3, u.m_nAppended);
  // PageUp at the top: one older page from the count received, then none once the host has none.
  u.m_nFirstRow = 0;
  u.UnitProc(kUmKeyDown, 33, 0);
  u.UnitProc(kUmKeyDown, 33, 0);
  ASSERT_EQ(3u, u.sent.size());
  EXPECT_EQ(1, u.sent[2].sub);
  EXPECT_EQ(12, u.sent[2].start);
  u.answers.push_back({{}, 0, 0});
  u.UnitProc(kUmAnswer, kL2SubOlder, 0);
  EXPECT_EQ(1, u.m_bNoOlder);
  u.UnitProc(kUmKeyDown, 33, 0);
  EXPECT_EQ(3u, u.sent.size());
  EXPECT_EQ(12, u.m_nOrderCount);
}

// A late older page for a list that was emptied (no per-order data any more, or no room to show
// it) is dropped; a list that holds no record because all were filtered out still takes one.
TEST_F(L2Lists, PerOrderOlderPageIntoAnEmptiedListIsDropped) {
  const struct {
    const char* what;
    void (*empty)(RecOrder&);
  } kCases[] = {
      {"data lost", [](RecOrder& u) { u.m_bL2Orders = 0; }},
      {"no room", [](RecOrder& u) { u.m_rcLocal = CRect(0, 0, 0, 0); }},
  };
  for (const auto& c : kCases) {
    RecOrder u(kL2PageStyle);
    Attach(u);
    u.UnitProc(kUmRequestData, 0, 0);
    u.answers.push_back({Orders(12), 12, 12});
    u.UnitProc(kUmAnswer, kL2SubFirst, 0);
    u.m_nFirstRow = 0;
    u.UnitProc(kUmKeyDown, 33, 0);   // an older page asked for
    ASSERT_EQ(2u, u.sent.size()) << c.what;
    c.empty(u);
    u.UnitProc(kUmRequestData, 0, 0);
    u.answers.push_back({Orders(6), 0, 6});
    u.UnitProc(kUmAnswer, kL2SubOlder, 0);
    EXPECT_EQ(0, u.m_nOrderCount) << c.what;
    EXPECT_EQ(0, u.m_nRowCount) << c.what;
    EXPECT_EQ(0, u.m_nReceived) << c.what;
    EXPECT_EQ(-1, u.m_nLastRow) << c.what;
    EXPECT_EQ(0, u.m_nFirstRow) << c.what;
  }
  // Every record of the first page filtered out: the older page is the list.
  RecOrder u(kL2PageStyle);
  Attach(u);
  u.UnitProc(kUmRequestData, 0, 0);
  u.answers.push_back({{}, 900, 900});
  u.UnitProc(kUmAnswer, kL2SubFirst, 0);
  ASSERT_EQ(0, u.m_nOrderCount);
  u.UnitProc(kUmKeyDown, 33, 0);
  ASSERT_EQ(2u, u.sent.size());
  EXPECT_EQ(900, u.sent[1].start);
  u.answers.push_back({Orders(5), 0, 900});
  u.UnitProc(kUmAnswer, kL2SubOlder, 0);
  EXPECT_EQ(5, u.m_nOrderCount);
  EXPECT_EQ(1800, u.m_nReceived);
}

TEST_F(L2Lists, PerOrderBannerTakesARow) {
  RecOrder u(kL2PanelStyle);
  Attach(u);
  u.UnitProc(kUmRequestData, 0, 0);
  u.answers.push_back({Orders(100), 100, 100});
  u.UnitProc(kUmAnswer, kL2SubFirst, 0);
  Canvas plain(240, 400);
  u.Draw(&plain.dc);
  EXPECT_EQ((400 - 2) / 17, u.m_nPageRows);   // the default filter: no banner
  UserSettings.FilterWTVol = 10;
  Canvas banner(240, 400);
  u.Draw(&banner.dc);
  EXPECT_EQ((400 - 2) / 17 - 1, u.m_nPageRows);
  // The band's blend of scheme colours 1 and 0 stands under the caption.
  EXPECT_EQ(CDrawModule::BlendColor(g_DrawToolkit.GetSchemeColor(1), 18, g_DrawToolkit.GetSchemeColor(0)),
            banner.At(200, 10));
}

}  // namespace
