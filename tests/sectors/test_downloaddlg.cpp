// The after-close download: its date rules, the dialog's refusals, and whole runs against the
// project's quote host serving the demo market (the answers handed to the dialog on this thread,
// as the main frame's 4045 does).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "../platform_ctl_ctrl/ctltestapp.h"
#include "app/appdirs.h"
#include "app/util/tradstr.h"
#include "comm/commmsg.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/exdaypkg.h"
#include "datastore/hisbars.h"
#include "datastore/hisdownload.h"
#include "datastore/hqdatamgr.h"
#include "datastore/todaydaybar.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "sectors/dialogs/downloaddlg.h"
#include "tests/comm/livehost.h"

namespace {

using QelCtlTest::Press;
using QelCtlTest::Scope;

// The checks answer with the text to show, or null when the range passes. Rows one and two fall
// outside the bounds 19900101 and today, 20150619; in the third both dates lie within them but the
// start comes after the end, which has its own text. Both bounds are inclusive, as the last row
// shows.
TEST(DownloadRules, DayAndMinuteRanges) {
  const char* range = "日期应在19900101和今天之间!";
  const std::string order = "日期选取不合理!必要时请确认您本机的时间是否正确!";
  EXPECT_STREQ(range, CheckDownloadDayRange(19891231, 20150619, 20150619, 19900101, range));
  EXPECT_STREQ(range, CheckDownloadDayRange(19900101, 20150620, 20150619, 19900101, range));
  EXPECT_EQ(order, CheckDownloadDayRange(20150619, 20150618, 20150619, 19900101, range));
  EXPECT_EQ(nullptr, CheckDownloadDayRange(19900101, 20150619, 20150619, 19900101, range));
  char text[128];
  // The day limit is written into the caller's buffer, and the flag picks the wording that names
  // the Shanghai and Shenzhen markets. 20150520 lies 30 days before today, past the limit of 25.
  EXPECT_STREQ("对于沪深分钟线数据,日期应在最近25天之内!",
               CheckDownloadMinuteRange(20150520, 20150619, 20150619, 25, TRUE, text, sizeof text));
  EXPECT_STREQ("对于分钟线数据,日期应在最近10000天之内!",
               CheckDownloadMinuteRange(19800101, 20150619, 20150619, 10000, FALSE, text, sizeof text));
  // 20150525 is exactly 25 days before 20150619, so the oldest allowed day itself still passes.
  EXPECT_EQ(nullptr, CheckDownloadMinuteRange(20150525, 20150619, 20150619, 25, TRUE, text, sizeof text));
}

// The window length is 1000 divided by the longest usable minute count, less one, and not below
// zero. With no counts 225 stands in: 1000 / 225 is 4, so K is 3. For 270 it is 3 - 1 = 2, and for
// 555 it is 1 - 1 = 0.
TEST(DownloadRules, ExtendedMinuteWindowsFollowTheLongestTradingDay) {
  const struct {
    std::vector<int> counts;
    int k;
  } cases[] = {
      {{}, 3},                 // no time table: at least 225 minutes
      {{100, 240}, 3},         // 1000 / 240 - 1
      {{270, 1200}, 2},        // a count above 1000 is ignored
      {{400}, 1},
      {{555, 300}, 0},         // night sessions: a day a window
      {{1000}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.k, ExtMinuteWindowDaysOf(c.counts)) << c.counts.size();
  // K = 0 still moves on: the window is the start day alone.
  EXPECT_EQ(20240105, MinuteWindowEnd(20240105, 20240110, 0));
}

// The end moves back only when the trading date is today, the time is before minute 945 and the
// range ends today. It goes to the weekday before, and a start that would then lie after the end
// is pulled along: on Monday 20150622 both dates become Friday 20150619.
TEST(DownloadRules, BeforeTheCloseARangeEndingTodayEndsTheDayBefore) {
  struct Case {
    LONG trade, today;
    int minute;
    LONG start, end, wantStart, wantEnd;
  } cases[] = {
      {20150619, 20150619, 944, 20150601, 20150619, 20150601, 20150618},   // Friday, 15:44
      {20150619, 20150619, 945, 20150601, 20150619, 20150601, 20150619},   // 15:45: as asked
      {20150622, 20150622, 600, 20150622, 20150622, 20150619, 20150619},   // Monday: the Friday
      {20150619, 20150620, 600, 20150601, 20150619, 20150601, 20150619},   // not trading today
      {20150619, 20150619, 600, 20150601, 20150618, 20150601, 20150618},   // ends earlier
  };
  for (const Case& c : cases) {
    LONG s = c.start, e = c.end;
    EndDayRangeBeforeClose(c.trade, c.today, c.minute, &s, &e);
    EXPECT_EQ(c.wantStart, s) << c.trade << " " << c.minute;
    EXPECT_EQ(c.wantEnd, e) << c.trade << " " << c.minute;
  }
  // Four-year day windows in yyyymmdd arithmetic, cut at the end; minute windows in weekdays.
  EXPECT_EQ(20140101, DayWindowEnd(20100101, 20150619, 40000));
  // 20140102 plus 40000 would be 20180102, so the window is cut to the asked end.
  EXPECT_EQ(20150619, DayWindowEnd(20140102, 20150619, 40000));
  // 20150603 is a Wednesday. Three weekdays on are Thursday, Friday and, over the weekend, Monday
  // 20150608; in the next line fifteen weekdays are cut at the asked end.
  EXPECT_EQ(20150608, MinuteWindowEnd(20150603, 20150619, 3));
  EXPECT_EQ(20150605, MinuteWindowEnd(20150603, 20150605, 15));
}

// A Friday. The server date and the live host both use it, so a range up to kDate ends on the
// trading date.
constexpr LONG kDate = 20150619;

// Each test runs against a live host started for it. Arriving answers are only counted in the
// hook; RunToEnd turns each count into one message to the dialog, so the dialog handles its
// answers on the test's own thread.
class DownloadDlgTest : public LiveHostTest {
 protected:
  void SetUp() override {
    EnsureQApp();
    ServerDate = kDate;
    StartLiveHost("dldlg", kDate, 160000);
    g_bHostOnline[0] = TRUE;
    // Static, so the library is loaded once and its handle serves every test of the fixture. The
    // dialog templates are found through it.
    static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    ASSERT_NE(lib, nullptr);
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(lib);
    m_decode = [this](const wire::AnswerHead&) {
      std::lock_guard<std::mutex> hold(m_lock);
      ++m_arrived;
      m_cv.notify_one();
    };
    // Cleared so that a 1 seen after a run was set by that run.
    g_bDayDataComplete = 0;
  }
  void TearDown() override {
    // The hook captures this fixture, so it is dropped before the fixture goes away.
    m_decode = nullptr;
    AfxSetResourceHandle(m_previous);
    g_bHostOnline[0] = FALSE;
    StopLiveHost();
    ServerDate = 0;
  }
  // SetCheck changes the state without sending a click, so the dialog's click handler does not run
  // here.
  static void Tick(CWnd* d, int id) { static_cast<CButton*>(d->GetDlgItem(id))->SetCheck(BST_CHECKED); }
  // Splits yyyymmdd by division: 20150619 / 10000 is 2015, 20150619 / 100 % 100 is 6 and 20150619
  // % 100 is 19.
  static void Dates(CWnd* d, LONG from, LONG to) {
    SYSTEMTIME a = {}, b = {};
    a.wYear = static_cast<WORD>(from / 10000), a.wMonth = static_cast<WORD>(from / 100 % 100), a.wDay = static_cast<WORD>(from % 100);
    b.wYear = static_cast<WORD>(to / 10000), b.wMonth = static_cast<WORD>(to / 100 % 100), b.wDay = static_cast<WORD>(to % 100);
    static_cast<CDateTimeCtrl*>(d->GetDlgItem(CDownloadDataDlg::kFrom))->SetTime(&a);
    static_cast<CDateTimeCtrl*>(d->GetDlgItem(CDownloadDataDlg::kTo))->SetTime(&b);
  }
  // Every answer handed to the dialog until its run ends; a wait that runs out (a hang) fails.
  bool RunToEnd(CDownloadDataDlg& dlg) {
    int idle = 0;
    while (dlg.IsRunning()) {
      QelPumpMessages();
      bool got = false;
      {
        std::unique_lock<std::mutex> lk(m_lock);
        // The count is tested under the lock before any wait, so an answer that came earlier is
        // not missed.
        got = m_cv.wait_for(lk, std::chrono::milliseconds(5), [this] { return m_arrived > 0; });
        // One count is used up for each message sent, so several answers arriving together still
        // give one message each.
        if (got) --m_arrived;
      }
      if (got) {
        idle = 0;
        dlg.SendMessage(UM_ANSWER_ARRIVED, 0, 0);
      } else if (++idle * 5 > kMustComeMs) {
        // Only an unbroken silence leads here: an answer sets idle back to 0, and each empty wait
        // counts as 5 ms.
        return false;
      }
    }
    return true;
  }
  // Reads whole records until one comes up short. A missing file gives an empty list, so callers
  // compare the size before they touch an element.
  std::vector<DayFileRecord> DayFile(const StockInfo* s) {
    char path[MAX_PATH * 2];
    GetLocalBarFilePath(s, 4, path, sizeof path);
    std::ifstream f(QelOsPath(path), std::ios::binary);
    std::vector<DayFileRecord> out;
    DayFileRecord r;
    while (f.read(reinterpret_cast<char*>(&r), sizeof r)) out.push_back(r);
    return out;
  }

  HINSTANCE m_previous = nullptr;
  std::mutex m_lock;
  std::condition_variable m_cv;
  // Answers arrived but not yet handed to the dialog; read and changed under m_lock.
  int m_arrived = 0;
};

// The refusals go to the status line, one after another in the same open dialog, and none of them
// may start a run or send a request.
TEST_F(DownloadDlgTest, TheRefusalsOfTheStartAndTheWholeMarketCheck) {
  Scope scope;
  CDownloadDataDlg dlg;
  ASSERT_TRUE(dlg.Create(CDownloadDataDlg::IDD, nullptr));
  // Every domestic security of the store, none of the extended.
  EXPECT_FALSE(dlg.List(0).empty());
  EXPECT_EQ(dlg.List(0).size(), dlg.List(1).size());
  dlg.OnOK();
  EXPECT_EQ("请选择下载项!", dlg.StatusText());
  Tick(&dlg, CDownloadDataDlg::kDayItem);
  Dates(&dlg, 19891231, kDate);
  dlg.OnOK();
  EXPECT_EQ("日期应在19900101和今天之间!", dlg.StatusText());
  Dates(&dlg, kDate, 20150601);
  dlg.OnOK();
  EXPECT_EQ("日期选取不合理!必要时请确认您本机的时间是否正确!", dlg.StatusText());
  EXPECT_FALSE(dlg.IsRunning());
  EXPECT_TRUE(dlg.SentLog().empty());
  // Clearing the whole-market check asks; Cancel keeps it.
  scope.AnswerBox(u8"片面性", IDCANCEL);
  auto* all = static_cast<CButton*>(dlg.GetDlgItem(CDownloadDataDlg::kAllCheck));
  all->SetCheck(BST_UNCHECKED);
  // SetCheck sends no notification, so the click is delivered by hand. The handler finds the box
  // already cleared and has to tick it again after Cancel.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDownloadDataDlg::kAllCheck, BN_CLICKED), 0);
  EXPECT_EQ(BST_CHECKED, all->GetCheck());
  // One box in the whole test: the three refusals above opened none.
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  dlg.DestroyWindow();
}

TEST_F(DownloadDlgTest, DayBarsInFourYearWindowsWithTheShanghaiIndexLast) {
  Scope scope;
  CDownloadDataDlg dlg;
  ASSERT_TRUE(dlg.Create(CDownloadDataDlg::IDD, nullptr));
  Tick(&dlg, CDownloadDataDlg::kDayItem);
  // 20150619 - 50000 is 20100619. The first window runs to 20140619, the second from 20140620 to
  // 20150619.
  const LONG from = kDate - 50000;   // 20100619: two windows
  Dates(&dlg, from, kDate);
  dlg.OnOK();
  ASSERT_TRUE(dlg.IsRunning());
  // The unary plus hands the macro a plain int value instead of a reference to the member.
  EXPECT_EQ(1, +g_RefreshBusy.bDataDownload);   // no timed refresh while it runs
  ASSERT_TRUE(RunToEnd(dlg));
  EXPECT_EQ(0, +g_RefreshBusy.bDataDownload);
  EXPECT_EQ("下载完毕.", dlg.StatusText());
  const std::vector<int>& list = dlg.List(0);
  const int reference = g_pHqDataMgr->GetIndexByNumCode(1, 1);
  ASSERT_GE(reference, 0);
  // Snapshots of the whole list in batches of 250, then every security once per window with
  // the reference last.
  int snapshots = 0;
  std::vector<std::vector<CDownloadDataDlg::Sent>> windows;
  for (const CDownloadDataDlg::Sent& s : dlg.SentLog()) {
    // For step 0 the index field holds the number of securities in the batch, not a security, so
    // the batches must add up to the list's size.
    if (s.step == 0) {
      EXPECT_LE(s.index, 250);
      snapshots += s.index;
      continue;
    }
    ASSERT_EQ(1, s.step);
    // The log is in sending order, so a new start date opens the next window. Mixed windows would
    // yield more than two groups and fail the count below.
    if (windows.empty() || windows.back().front().from != s.from) windows.emplace_back();
    windows.back().push_back(s);
  }
  EXPECT_EQ(static_cast<int>(list.size()), snapshots);
  ASSERT_EQ(2u, windows.size());
  EXPECT_EQ(from, windows[0].front().from);
  EXPECT_EQ(from + 40000, windows[0].front().to);
  EXPECT_EQ(from + 40001, windows[1].front().from);
  EXPECT_EQ(kDate, windows[1].front().to);
  for (const auto& w : windows) {
    EXPECT_EQ(list.size(), w.size());
    EXPECT_EQ(reference, w.back().index);
    for (size_t i = 0; i + 1 < w.size(); ++i) EXPECT_NE(reference, w[i].index);
  }
  // The day file holds the host's bars of the range.
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> host;
  ASSERT_TRUE(m_live.DayBars(1, "600000", &host));
  size_t inRange = 0;
  // The comparison adds 1 for each host bar inside the range, both ends included.
  for (const BarRecord& b : host) inRange += b.lDate >= from && b.lDate <= kDate;
  std::vector<DayFileRecord> file = DayFile(s);
  ASSERT_EQ(inRange, file.size());
  EXPECT_EQ(host.back().lDate, file.back().lDate);
  EXPECT_EQ(1, g_bDayDataComplete);   // ended on the trading date after the close
  EXPECT_EQ(1, g_bLocalDataChanged);
  dlg.DestroyWindow();
}

TEST_F(DownloadDlgTest, ARangeOfTheTradingDateAloneComesFromTheSnapshots) {
  Scope scope;
  CDownloadDataDlg dlg;
  ASSERT_TRUE(dlg.Create(CDownloadDataDlg::IDD, nullptr));
  Tick(&dlg, CDownloadDataDlg::kDayItem);
  Dates(&dlg, kDate, kDate);
  dlg.OnOK();
  ASSERT_TRUE(RunToEnd(dlg));
  EXPECT_EQ("下载完毕.", dlg.StatusText());
  for (const CDownloadDataDlg::Sent& s : dlg.SentLog()) EXPECT_EQ(0, s.step);   // no bars asked
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  ASSERT_NE(nullptr, s);
  DayFileRecord today;
  // The expected bar is built from the same store the run has just filled, so it is made after the
  // run.
  ASSERT_TRUE(MakeTodayDayBar(s, &today));
  std::vector<DayFileRecord> file = DayFile(s);
  ASSERT_EQ(1u, file.size());
  EXPECT_EQ(kDate, file[0].lDate);
  EXPECT_EQ(today.dwClose, file[0].dwClose);
  dlg.DestroyWindow();
}

TEST_F(DownloadDlgTest, DayStatisticsOfBothMarketsGoIntoThePackages) {
  Scope scope;
  g_pExdayPkg = new CExdayPkg;
  CDownloadDataDlg dlg;
  ASSERT_TRUE(dlg.Create(CDownloadDataDlg::IDD, nullptr));
  dlg.SetDayStatWanted(TRUE);
  Tick(&dlg, CDownloadDataDlg::kDayItem);
  Dates(&dlg, 20150614, kDate);   // a Sunday to a Friday: every calendar day is asked
  dlg.OnOK();
  ASSERT_TRUE(RunToEnd(dlg));
  EXPECT_EQ("下载完毕.", dlg.StatusText());
  std::vector<LONG> asked[2];
  // Steps 5 and 6 ask for one market each. In the entries taken here the to field is 0 and from
  // holds the day; step - 5 picks the list.
  for (const CDownloadDataDlg::Sent& s : dlg.SentLog())
    if ((s.step == 5 || s.step == 6) && s.to == 0) asked[s.step - 5].push_back(s.from);
  const std::vector<LONG> days = {20150614, 20150615, 20150616, 20150617, 20150618, 20150619};
  EXPECT_EQ(days, asked[0]);
  EXPECT_EQ(days, asked[1]);
  // One record a trading day for a security of each market, in date order.
  std::vector<BarRecord> host;
  ASSERT_TRUE(m_live.DayBars(1, "600000", &host));
  size_t traded = 0;
  for (const BarRecord& b : host) traded += b.lDate >= 20150614 && b.lDate <= kDate;
  ASSERT_GT(traded, 0u);
  // Sixteen places are ample for a range of six calendar days.
  std::vector<EdayPackRec> recs(16);
  ASSERT_EQ(static_cast<int>(traded), g_pExdayPkg->ReadRecords(recs.data(), 1, "600000", 16, 0));
  for (size_t i = 1; i < traded; ++i) EXPECT_LT(recs[i - 1].lDate, recs[i].lDate);
  // Without a buffer the call still returns a count, which is enough to show that the other market
  // has records too.
  EXPECT_GT(g_pExdayPkg->ReadRecords(nullptr, 0, "000001", 16, 0), 0);
  dlg.DestroyWindow();
  delete g_pExdayPkg;
  // Cleared along with the delete, so no later test meets a pointer to the freed package.
  g_pExdayPkg = nullptr;
}

}  // namespace
