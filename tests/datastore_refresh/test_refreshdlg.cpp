// The refresh dialogs against the project's quote host with its live demo market, driven headless:
// the timed refresh runs dialog 525 through the main frame's command and the stale snapshots of
// the whole market come in with the progress; a cancel stops the requests and reports the rest;
// the 120-second close; the statistics refresh asks only for old records; a page fills the grid's
// ring; dialog 526 brings the bars of analysis requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/predicates.h"
#include "app/util/tradstr.h"
#include "comm/commmsg.h"
#include "comm/loginconfig.h"
#include "comm/requester.h"
#include "records/barrecord.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "commdlg/refreshdlgs.h"
#include "platform/ctl/ctlconst.h"
#include "platform/ctl/ctltest.h"
#include "platform/docview/winapp.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "quotehost/livemarket.h"
#include "tests/comm/livehost.h"
#include "tests/platform_wnd/testapp.h"

namespace {

constexpr LONG kDate = 20240105;   // a Friday
constexpr LONG kTime = 103000;

SYSTEMTIME g_now;
void FixedTime(SYSTEMTIME* out) { *out = g_now; }

// The main frame's part: command 33303 runs dialog 525 over the refresh list.
class FrameWnd : public CWnd {
 public:
  int runs = 0;
  int unrefreshed = -1;
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    if (LOWORD(w) == kCmdRefreshQuotes) {
      ++runs;
      unrefreshed = RunRefreshDataDlg(this, kRefreshQuotes);
      return TRUE;
    }
    return CWnd::OnCommand(w, l);
  }
};

class RefreshDlgTest : public LiveHostTest {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    ASSERT_NE(s_res, nullptr) << QelLastModuleError();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    g_PredInputs.bHasL2Quote = 0;
    g_bL2Server = 0;
    UseSpecNet = 0;
    StartLiveHost("refreshdlg", kDate, kTime);
    g_bHostOnline[kQuoteHost] = TRUE;
    // The frame's answer routing: answers of the open refresh dialog's kind go to it.
    m_sink.onAnswer = [this](int conn, const wire::AnswerHead& h) {
      if (h.answerKind == kKindRefreshDlg) ++m_dialogAnswers;
      if (m_forward) ForwardRefreshDlgAnswer(conn);
    };
    QelTestClock::Enable();
  }
  void TearDown() override {
    QelTestClock::Disable();
    SetLocalTimeSource(nullptr);
    UseSpecNet = 0;
    g_PredInputs.bHasL2Quote = 0;
    g_bHostOnline[kQuoteHost] = FALSE;
    StopLiveHost();
  }
  // Runs the open dialog until it ends: pumping, and each pass `step` (the timers move only when
  // the test moves the clock).
  static void RunUntilClosed(CWnd* w, const std::function<void(CRefreshDlgBase*)>& step) {
    auto* d = static_cast<CRefreshDlgBase*>(w);
    auto t = std::chrono::steady_clock::now();
    while (::IsWindow(w->m_hWnd) && ::IsWindowVisible(w->m_hWnd) &&
           std::chrono::steady_clock::now() - t < std::chrono::seconds(20)) {
      QelTest::Pump();
      if (step) step(d);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Pumps until the dialog's run has had an answer and waits for its next timer.
  static bool WaitAnswered(CRefreshDlgBase* d, int position) {
    auto t = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - t < std::chrono::seconds(10)) {
      QelTest::Pump();
      if (d->GetRun().GetPosition() >= position && !d->GetRun().IsWaiting()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  int HomeCount() const { return g_pHqDataMgr->GetStockCount(10); }
  // A quote refresh of every home-market security.
  void SetWholeMarket(CRefreshDlgBase* dlg) {
    std::vector<int> list(HomeCount());
    for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i);
    dlg->SetMode(kRefreshQuotes);
    dlg->SetList(list.data(), static_cast<int>(list.size()));
  }
  // The snapshot the store holds of the security at the index matches the live market's.
  bool HasLiveQuote(int index) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    CurrQuote q = {};
    if (!s || !g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)) return false;
    LiveSecurity live;
    {
      auto lk = m_live.ReadLock();
      for (const LiveSecurity& l : m_live.Securities(s->nMarket))
        if (l.code == s->Code) live = l;
    }
    double scale = std::pow(10.0, std::max(2, (int)s->nDecimals));
    float expect = (float)(std::nearbyint((double)live.quote.fNow * scale) / scale);
    return q.dwVolume == live.quote.dwVolume && q.fNow == expect && live.quote.dwVolume > 0;
  }
  bool HasNoQuote(int index) {
    CurrQuote q = {};
    g_pHqDataMgr->GetCurrQuote(g_pHqDataMgr->GetStockByIndex(index), &q, nullptr, nullptr);
    return q.dwVolume == 0 && q.fNow == 0;
  }

  static void* s_res;
  std::atomic<int> m_dialogAnswers{0};
  std::atomic<bool> m_forward{true};
};
void* RefreshDlgTest::s_res = nullptr;

TEST_F(RefreshDlgTest, TheTimedRefreshDownloadsTheStaleMarketWithItsProgress) {
  const int total = HomeCount();
  ASSERT_EQ(400, total);
  for (int i = 0; i < total; ++i) ASSERT_TRUE(HasNoQuote(i)) << i;
  CWinApp app;
  FrameWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, "AfxWnd42", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                             100, nullptr, nullptr));
  app.m_pMainWnd = &frame;
  g_bClosedDay = 0;
  ResetTimedRefreshes();

  int low = -1, high = -1;
  std::vector<int> positions;
  std::string lastText;
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CRefreshDataDlg::IDD, [&](CWnd* w) {
      low = (int)::SendMessage(::GetDlgItem(w->m_hWnd, CRefreshDlgBase::kIdcProgress),
                               PBM_GETRANGE, TRUE, 0);
      high = (int)::SendMessage(::GetDlgItem(w->m_hWnd, CRefreshDlgBase::kIdcProgress),
                                PBM_GETRANGE, FALSE, 0);
      RunUntilClosed(w, [&](CRefreshDlgBase* d) {
        int pos = (int)::SendMessage(::GetDlgItem(d->m_hWnd, CRefreshDlgBase::kIdcProgress),
                                     PBM_GETPOS, 0, 0);
        if (positions.empty() || positions.back() != pos) positions.push_back(pos);
        char text[128] = {};
        ::GetDlgItemText(d->m_hWnd, CRefreshDlgBase::kIdcText, text, sizeof text);
        lastText = text;
        QelTestClock::Advance(CRefreshDlgBase::kNextDelayMs);
      });
    });
    EXPECT_EQ(1, RefreshAllQuotesIfDue(0, FALSE));
    ASSERT_NE(nullptr, scope.Last(QelCtlTest::Kind::Dialog));
  }
  EXPECT_EQ(1, frame.runs);
  EXPECT_EQ(0, frame.unrefreshed);
  EXPECT_EQ(0, low);
  EXPECT_EQ(total, high);
  // Five batches of 80, the bar at each answer's position (0 before the first, when seen).
  EXPECT_EQ(5, m_dialogAnswers.load());
  if (!positions.empty() && positions.front() == 0) positions.erase(positions.begin());
  EXPECT_EQ((std::vector<int>{80, 160, 240, 320, 400}), positions);
  EXPECT_NE(std::string::npos, lastText.find("[100%]")) << lastText;
  for (int i = 0; i < total; ++i) EXPECT_TRUE(HasLiveQuote(i)) << i;
  EXPECT_EQ(nullptr, GetOpenRefreshDlg());
  EXPECT_EQ(0, g_bRefreshDlgRunning);
  app.m_pMainWnd = nullptr;
  frame.DestroyWindow();
}

TEST_F(RefreshDlgTest, ACancelStopsTheRequestsAndReportsWhatWasNotRefreshed) {
  UseSpecNet = 1;   // batches of 30
  const int total = HomeCount();
  CRefreshDataDlg dlg;
  SetWholeMarket(&dlg);
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CRefreshDataDlg::IDD, [&](CWnd* w) {
      auto* d = static_cast<CRefreshDlgBase*>(w);
      ASSERT_TRUE(WaitAnswered(d, 30));
      QelCtlTest::Press(w, IDCANCEL);
    });
    dlg.DoModal();
  }
  EXPECT_TRUE(dlg.WasCancelled());
  EXPECT_FALSE(dlg.IsComplete());
  ASSERT_EQ(static_cast<size_t>(total - 30), dlg.GetUnrefreshed().size());
  EXPECT_EQ(30, dlg.GetUnrefreshed().front());
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(HasLiveQuote(i)) << i;
  for (int i : dlg.GetUnrefreshed()) EXPECT_TRUE(HasNoQuote(i)) << i;
  // Nothing more went out: the one answer is all the host gave.
  QelTestClock::Advance(1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  QelTest::Pump();
  EXPECT_EQ(1, m_dialogAnswers.load());
}

TEST_F(RefreshDlgTest, DialogFiveTwentyFiveClosesAfterTwoMinutes) {
  // The frame does not route the answer: the dialog waits for it until its time is up.
  m_forward = false;
  const int total = HomeCount();
  CRefreshDataDlg dlg;
  SetWholeMarket(&dlg);
  bool openBefore = false;
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CRefreshDataDlg::IDD, [&](CWnd* w) {
      QelTestClock::Advance(CRefreshDataDlg::kCloseAfterMs - 1);
      QelTest::Pump();
      openBefore = ::IsWindowVisible(w->m_hWnd) != FALSE;
      QelTestClock::Advance(1);
      RunUntilClosed(w, nullptr);
    });
    dlg.DoModal();
  }
  EXPECT_TRUE(openBefore);
  EXPECT_TRUE(dlg.TimedOut());
  EXPECT_FALSE(dlg.WasCancelled());
  EXPECT_EQ(static_cast<size_t>(total), dlg.GetUnrefreshed().size());
  EXPECT_EQ(nullptr, GetOpenRefreshDlg());
}

TEST_F(RefreshDlgTest, TheStatisticsRefreshAsksOnlyForOldRecords) {
  // The host's clock and the local one both at 10:30:00, so that the arrival stamps and the age
  // rule read the same clock.
  g_now = SYSTEMTIME{};
  g_now.wYear = 2024;
  g_now.wMonth = 1;
  g_now.wDay = 5;
  g_now.wHour = 10;
  g_now.wMinute = 30;
  SetLocalTimeSource(FixedTime);
  g_lServerSeconds = g_lLocalSecondsAtLogin = 37800;
  g_PredInputs.bHasL2Quote = 1;
  const WORD arrival = 37800 - 21600;
  // Ten Shenzhen A shares; every second one's record is 21690 seconds old by the rule (kept),
  // the others 21691 (asked for).
  std::vector<int> list;
  for (int i = 0; list.size() < 10 && i < HomeCount(); ++i) {
    StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    if (!IsFundFlowGp(s, TRUE)) continue;
    s->wL2Arrive20 = static_cast<WORD>(list.size() % 2 ? arrival - 90 : arrival - 91);
    list.push_back(i);
  }
  ASSERT_EQ(10u, list.size());
  CRefreshDataDlg dlg;
  dlg.SetMode(kRefreshL2Stat);
  dlg.SetList(list.data(), 10);
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CRefreshDataDlg::IDD, [&](CWnd* w) {
      RunUntilClosed(w, [](CRefreshDlgBase*) { QelTestClock::Advance(CRefreshDlgBase::kNextDelayMs); });
    });
    dlg.DoModal();
  }
  EXPECT_TRUE(dlg.IsComplete());
  EXPECT_EQ(1, m_dialogAnswers.load());
  for (size_t k = 0; k < list.size(); ++k) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(list[k]);
    EXPECT_EQ(k % 2 ? arrival - 90 : arrival, s->wL2Arrive20) << s->Code;
  }
}

TEST_F(RefreshDlgTest, APageFillsTheGridsRingAndTheKeyUpGoesOnToTheGrid) {
  std::vector<LoggedMsg> log;
  CLogWnd grid(&log);
  ASSERT_TRUE(grid.CreateEx(0, "AfxWnd42", "grid", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                            nullptr));
  std::vector<int> ring(8, -2);
  RefreshPageRec page;
  page.nCategory = 6;   // the A shares of both markets
  page.nStart = 5;
  page.nSortColumn = 14;
  page.nDirection = 1;
  page.nCount = 10;
  page.pRing = ring.data();
  page.nRingSize = 8;
  page.hGrid = grid.GetSafeHwnd();
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CRefreshDataDlg::IDD, [&](CWnd* w) {
      // A key released while the page is on its way.
      QelTest::KeyUp(w->m_hWnd, VK_NEXT);
      RunUntilClosed(w, nullptr);
    });
    EXPECT_EQ(0, RunRefreshDataDlg(nullptr, kRefreshPage, &page));
  }
  // Ten rows from row 5 into a ring of 8: every slot written, none twice the same security.
  std::vector<int> seen;
  for (int v : ring) {
    ASSERT_GE(v, 0);
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(v);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), v), seen.end());
    seen.push_back(v);
  }
  QelTest::Pump();
  bool keyUp = false;
  for (const LoggedMsg& m : log) keyUp |= m.msg == WM_KEYUP && m.wParam == VK_NEXT;
  EXPECT_TRUE(keyUp);
  grid.DestroyWindow();
}

TEST_F(RefreshDlgTest, DialogFiveTwentySixBringsTheBarsOfAnalysisRequests) {
  AnalysisRequest req[2];
  std::memset(req, 0, sizeof req);
  req[0].lIndex = 0;
  req[0].nPeriod = hisperiod::kDay;
  req[1].lIndex = 123456;   // no such security: no bars
  req[1].nPeriod = hisperiod::kDay;
  CRefreshHqDlg dlg;
  dlg.SetMode(kRefreshAnalysis);
  dlg.SetAnalysis(req, 2);
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(CRefreshHqDlg::IDD, [&](CWnd* w) {
      char caption[64] = {};
      ::GetWindowTextA(w->m_hWnd, caption, sizeof caption);
      EXPECT_STREQ(ToTradStr("请求数据"), caption);
      RunUntilClosed(w, [](CRefreshDlgBase*) { QelTestClock::Advance(CRefreshDlgBase::kNextDelayMs); });
    });
    dlg.DoModal();
  }
  EXPECT_TRUE(dlg.IsComplete());
  LONG got = req[0].lReceived;
  EXPECT_GT(got, 100);
  BarRecord* bars = req[0].pBars;
  ASSERT_NE(nullptr, bars);
  EXPECT_GT(bars[got - 1].lDate, bars[0].lDate);
  EXPECT_EQ(0, +req[1].lReceived);
  delete[] bars;
}

}  // namespace
