// The timed refreshes against a main window that records what it is sent: once per interval,
// nothing while minimised or busy, the closed-day rule until midnight, the list of each kind and
// its bounds, and the queue variants keeping their time only when the queue takes them.
#include <gtest/gtest.h>

#include <vector>

#include "comm/refreshqueue.h"
#include "datastore/classify/sessions.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/marketclock.h"
#include "commdlg/refreshdlgs.h"
#include "datastore_fixture.h"
#include "platform/docview/winapp.h"
#include "store2_fixture.h"
#include "tests/platform_wnd/testapp.h"

namespace {

SYSTEMTIME g_now;
void FixedTime(SYSTEMTIME* out) { *out = g_now; }

// The main window: what the refreshes send, with the refresh list as it was while the message ran.
class FrameWnd : public CWnd {
 public:
  struct Sent {
    UINT msg;
    WPARAM wParam;
    std::vector<int> list;
  };
  std::vector<Sent> sent;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if ((m == WM_COMMAND && w == kCmdRefreshQuotes) || m == kMsgRefreshStat)
      sent.push_back({m, w, std::vector<int>(g_RefreshList.pIndices,
                                             g_RefreshList.pIndices + g_RefreshList.nCount)});
    return CWnd::WindowProc(m, w, l);
  }
};

class TimedRefreshTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    EnsureQApp();
    ResetTimedRefreshes();
    ResetMarketSessions();
    g_bClosedDay = 0;
    g_RefreshBusy = RefreshBusyState{};
    g_bRefreshDlgRunning = 0;
    g_bHostOnline[0] = TRUE;
    SetClock(20240105, 10, 0, 0);
    SetLocalTimeSource(FixedTime);
    ASSERT_TRUE(m_frame.CreateEx(0, "AfxWnd42", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr));
    m_app.m_pMainWnd = &m_frame;
  }
  void TearDown() override {
    m_app.m_pMainWnd = nullptr;
    m_frame.DestroyWindow();
    g_bHostOnline[0] = g_bHostOnline[1] = FALSE;
    Store2Test::TearDown();
  }
  static void SetClock(int date, int h, int m, int s) {
    g_now = SYSTEMTIME{};
    g_now.wYear = static_cast<WORD>(date / 10000);
    g_now.wMonth = static_cast<WORD>(date / 100 % 100);
    g_now.wDay = static_cast<WORD>(date % 100);
    g_now.wHour = static_cast<WORD>(h);
    g_now.wMinute = static_cast<WORD>(m);
    g_now.wSecond = static_cast<WORD>(s);
  }
  size_t Sent() const { return m_frame.sent.size(); }
  // The store; its code-table date lies before the clock's day, which the load takes for a
  // closed day: the tests set the flag themselves.
  void Load(const std::vector<StockInfo>& sz, const std::vector<StockInfo>& sh) {
    LoadStore(sz, sh);
    g_bClosedDay = 0;
  }

  CWinApp m_app;
  FrameWnd m_frame;
};

TEST_F(TimedRefreshTest, OnceAnIntervalAndNeverWhileMinimisedOrBusy) {
  Load(MakeRows(0, 50), MakeRows(1, 30));
  EXPECT_EQ(1, RefreshAllQuotesIfDue(60, FALSE));
  ASSERT_EQ(1u, Sent());
  EXPECT_EQ(80u, m_frame.sent[0].list.size());
  EXPECT_EQ(0, m_frame.sent[0].list.front());
  SetClock(20240105, 10, 1, 0);   // 60 seconds: not more than the interval
  EXPECT_EQ(0, RefreshAllQuotesIfDue(60, FALSE));
  SetClock(20240105, 10, 1, 1);
  EXPECT_EQ(1, RefreshAllQuotesIfDue(60, FALSE));
  EXPECT_EQ(2u, Sent());
  // Interval 0: every call.
  EXPECT_EQ(1, RefreshAllQuotesIfDue(0, FALSE));
  EXPECT_EQ(1, RefreshAllQuotesIfDue(0, FALSE));
  EXPECT_EQ(4u, Sent());

  m_frame.ShowWindow(SW_MINIMIZE);
  SetClock(20240105, 11, 0, 0);
  EXPECT_EQ(0, RefreshAllQuotesIfDue(0, FALSE));
  EXPECT_EQ(0, RefreshStatDataIfDue(0));
  m_frame.ShowWindow(SW_RESTORE);
  // Busy: a refresh dialog open, the quote host gone, a selection running.
  g_bRefreshDlgRunning = 1;
  EXPECT_EQ(0, RefreshAllQuotesIfDue(0, FALSE));
  g_bRefreshDlgRunning = 0;
  g_bHostOnline[0] = FALSE;
  EXPECT_EQ(0, RefreshAllQuotesIfDue(0, FALSE));
  g_bHostOnline[0] = TRUE;
  g_RefreshBusy.bSelectionRunning = 1;
  EXPECT_EQ(0, RefreshAllQuotesIfDue(0, FALSE));
  g_RefreshBusy.bSelectionRunning = 0;
  EXPECT_EQ(4u, Sent());
  EXPECT_EQ(1, RefreshAllQuotesIfDue(0, FALSE));
}

TEST_F(TimedRefreshTest, AfterTheCloseUntilMidnightAndOnAClosedDayOnce) {
  Load(MakeRows(0, 5), MakeRows(1, 5));
  SetClock(20240105, 15, 0, 1);   // after 15:00, the second Shanghai session's close
  EXPECT_EQ(1, RefreshAllQuotesIfDue(60, FALSE));
  SetClock(20240105, 16, 0, 0);
  EXPECT_EQ(0, RefreshAllQuotesIfDue(60, FALSE));
  SetClock(20240105, 23, 59, 59);
  EXPECT_EQ(0, RefreshAllQuotesIfDue(60, FALSE));
  // The extended kind has no closed-day rule.
  EXPECT_EQ(1, RefreshAllQuotesIfDue(0, TRUE));
  // A new day: the run of the evening before does not hold it back.
  SetClock(20240108, 0, 0, 30);
  EXPECT_EQ(1, RefreshAllQuotesIfDue(60, FALSE));

  ResetTimedRefreshes();
  g_bClosedDay = 1;
  SetClock(20240106, 10, 0, 0);
  EXPECT_EQ(1, RefreshAllQuotesIfDue(60, FALSE));
  SetClock(20240106, 11, 0, 0);
  EXPECT_EQ(0, RefreshAllQuotesIfDue(60, FALSE));
  // The share kind follows the all-quotes time too.
  EXPECT_EQ(0, RefreshStockQuotesIfDue(60));
}

TEST_F(TimedRefreshTest, TheListOfEachKind) {
  // 19950 shares: main board 000001.. and growth board 300000...
  std::vector<StockInfo> sz;
  for (int i = 0; i < 19950; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%06d", i < 9999 ? 1 + i : 300000 + i - 9999);
    sz.push_back(Stock(code, "股", 0));
  }
  sz.push_back(Stock("200011", "深B", 0));
  Load(sz, {Stock("600000", "浦发", 1), Stock("880301", "煤炭", 1), Stock("000001", "上指", 1),
                 Stock("900901", "沪B", 1)});
  // More than 19900 home-market securities: the first 19900.
  EXPECT_EQ(1, RefreshStockQuotesIfDue(0));
  ASSERT_EQ(1u, Sent());
  EXPECT_EQ(19900u, m_frame.sent[0].list.size());
  EXPECT_EQ(1, RefreshStatDataIfDue(0));
  ASSERT_EQ(3u, Sent());
  EXPECT_EQ(kMsgRefreshStat, m_frame.sent[1].msg);
  EXPECT_EQ(3u, m_frame.sent[1].wParam);
  EXPECT_EQ(4u, m_frame.sent[2].wParam);
  EXPECT_EQ(19900u, m_frame.sent[2].list.size());
  EXPECT_EQ(1, RequestStatNow());
  EXPECT_EQ(5u, m_frame.sent[3].wParam);
  // Sector indices: the codes beginning 880.
  EXPECT_EQ(1, RefreshSectorIndexQuotesIfDue(0));
  ASSERT_EQ(5u, Sent());
  ASSERT_EQ(1u, m_frame.sent[4].list.size());
  EXPECT_STREQ("880301", g_pHqDataMgr->GetStockByIndex(m_frame.sent[4].list[0])->Code);
  // Neither options nor underlyings: the time is kept, nothing is sent, 1 all the same.
  EXPECT_EQ(1, RefreshExtQuotesIfDue(300));
  EXPECT_EQ(5u, Sent());
  EXPECT_EQ(0, RefreshExtQuotesIfDue(300));
}

TEST_F(TimedRefreshTest, ShareAndExtendedLists) {
  Load({Stock("000001", "平安", 0), Stock("200011", "深B", 0), Stock("101001", "国债", 0),
             Stock("002001", "中小", 0), Stock("399001", "深成", 0)},
            {Stock("600000", "浦发", 1), Stock("900901", "沪B", 1), Stock("510050", "ETF", 1)});
  LoadExtended({{12, 8, "10000001", "购"}, {2, 31, "00700", "腾讯"}, {0, 27, "HSI", "恒指"},
                {3, 47, "IF2601", "沪深"}});
  auto codes = [&](size_t i) {
    std::vector<std::string> c;
    for (int x : m_frame.sent[i].list) c.push_back(g_pHqDataMgr->GetStockByIndex(x)->Code);
    return c;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(1, RefreshStockQuotesIfDue(0));
  EXPECT_EQ((V{"000001", "200011", "002001", "600000", "900901"}), codes(0));
  EXPECT_EQ(1, RefreshHkQuotesIfDue(0));
  EXPECT_EQ((V{"00700", "HSI"}), codes(1));
  EXPECT_EQ(1, RefreshExtQuotesIfDue(0));
  EXPECT_EQ(V{"10000001"}, codes(2));
  // With the extended host: home market, then every extended security.
  g_bHostOnline[1] = TRUE;
  EXPECT_EQ(1, RefreshAllQuotesIfDue(0, TRUE));
  EXPECT_EQ(12u, m_frame.sent[3].list.size());
  EXPECT_EQ("IF2601", codes(3).back());
  g_bHostOnline[1] = FALSE;
  EXPECT_EQ(1, RefreshAllQuotesIfDue(0, TRUE));
  EXPECT_EQ(8u, m_frame.sent[4].list.size());
}

TEST_F(TimedRefreshTest, QueueVariantsKeepTheirTimeOnlyWhenTaken) {
  CRefreshQueue queue(m_frame.GetSafeHwnd());
  g_pRefreshQueue = &queue;
  // No store yet: the queue refuses the empty list, so the time is not kept.
  EXPECT_EQ(0, QueueAllQuotesIfDue(600, m_frame.GetSafeHwnd(), WM_USER + 1, 0x0401));
  Load(MakeRows(0, 10), MakeRows(1, 10));
  EXPECT_EQ(1, QueueAllQuotesIfDue(600, m_frame.GetSafeHwnd(), WM_USER + 1, 0x0401));
  EXPECT_EQ(0, QueueAllQuotesIfDue(600, m_frame.GetSafeHwnd(), WM_USER + 1, 0x0401));
  // The queue variants do not wait for a refresh dialog or the window's show state.
  g_bRefreshDlgRunning = 1;
  m_frame.ShowWindow(SW_MINIMIZE);
  EXPECT_EQ(1, QueueStatDataIfDue(600, m_frame.GetSafeHwnd(), WM_USER + 3, 0x0402, WM_USER + 4,
                                  0x0403));
  EXPECT_EQ(0, QueueStatDataIfDue(600, m_frame.GetSafeHwnd(), WM_USER + 3, 0x0402, WM_USER + 4,
                                  0x0403));
  EXPECT_EQ(0u, Sent());
  g_pRefreshQueue = nullptr;
}

}  // namespace
