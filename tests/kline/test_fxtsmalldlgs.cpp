// The fixed-date adjustment (dialog 689) and the time-point list (11048): the stored date and
// direction at start, a date after today refused, Cancel keeping both, the list's rows by period
// and clearing after the question; the chart's adjustment command 1150 (3) and mode 3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "platform/sys/profile.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "kline/fxtshared.h"
#include "kline/fxtsmalldlgs.h"
#include "kline/fxtunit.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "tests/common/testfolders.h"
#include "tests/common/unitinfo.h"

using QelCtlTest::Scope;

namespace {

// Drives three small chart dialogs (fixed-date adjustment, time-point list, mark flags) both
// through their methods and through scripted modal runs. The code under test reads and writes
// globals, so the fixture resets the adjustment date and direction, the time-point list and the
// clock before each test. In a modal run the answer must be registered on the Scope before
// DoModal, because the handler presses the buttons while DoModal is still running.
SYSTEMTIME g_now;
void FixedClock(SYSTEMTIME* out) { *out = g_now; }
void SetToday(WORD y, WORD m, WORD d) {
  g_now = SYSTEMTIME{};
  g_now.wYear = y;
  g_now.wMonth = m;
  g_now.wDay = d;
  g_now.wHour = 10;
  SetLocalTimeSource(FixedClock);
}

// Collects refusal texts instead of showing them, so Accept can run without a window and a test
// can count the refusals.
class RecordingAdjust : public CFixedAdjustDlg {
 public:
  std::vector<std::string> messages;

 protected:
  void ShowMessage(const char* gbText) override { messages.push_back(gbText); }
};

class SmallDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loaded once for the whole suite; if the load fails, the assertion in SetUp fails each test
    // before it touches a dialog.
    if (!s_res) s_res = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  }
  void SetUp() override {
    ASSERT_NE(s_res, nullptr);
    m_oldRes = AfxGetResourceHandle();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(s_res));
    SetTestFolders(MakeTestRoot("fxtsmall", {"K0002"}));
    ResetPeriodTable();
    SetToday(2024, 3, 6);
    g_lFixedAdjustDate = 20060101;
    g_nFixedAdjustDir = 0;
    // Operation 3 empties the global time-point list and operation 1 adds a point, so points left
    // by one test cannot change another's row counts.
    AnalysisTimePoints(nullptr, 3, 0, 0);
  }
  void TearDown() override {
    AnalysisTimePoints(nullptr, 3, 0, 0);
    SetLocalTimeSource(nullptr);
    AfxSetResourceHandle(m_oldRes);
  }
  HINSTANCE m_oldRes = nullptr;
  static inline HMODULE s_res = nullptr;
};

}  // namespace

TEST_F(SmallDlgTest, FixedAdjustDateIsCheckedAgainstTodayAndStored) {
  RecordingAdjust d;
  struct Case {
    LONG date;
    int direction;
    bool taken;
  } cases[] = {{20240307, 1, false}, {19791231, 0, false}, {20240306, 1, true}, {19800101, 0, true}};
  for (const Case& c : cases) {
    // The same dialog object serves all cases, so the messages must be emptied for the count to be
    // per case.
    d.messages.clear();
    EXPECT_EQ(d.Accept(c.date, c.direction), c.taken) << c.date;
    EXPECT_EQ(d.messages.size(), c.taken ? 0u : 1u);
    if (c.taken) {
      EXPECT_EQ(g_lFixedAdjustDate, c.date);
      EXPECT_EQ(g_nFixedAdjustDir, c.direction);
    }
  }
}

TEST_F(SmallDlgTest, TheDialogShowsTheStoredSettingsAndCancelKeepsThem) {
  Scope scope;
  SYSTEMTIME shown = {};
  bool forward = false;
  scope.AnswerDialog(kFixedAdjustTemplate, [&](CWnd* d) {
    static_cast<CDateTimeCtrl*>(d->GetDlgItem(1865))->GetTime(&shown);
    forward = d->IsDlgButtonChecked(1869) == BST_CHECKED;
    // Direction 0 shows as button 1869. Choosing 1870 first gives Cancel a real change to discard.
    d->CheckRadioButton(1869, 1870, 1870);
    QelCtlTest::Press(d, IDCANCEL);
  });
  CFixedAdjustDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(shown.wYear, 2006);
  EXPECT_EQ(shown.wMonth, 1);
  EXPECT_EQ(shown.wDay, 1);
  EXPECT_TRUE(forward);
  EXPECT_EQ(g_lFixedAdjustDate, 20060101);
  EXPECT_EQ(g_nFixedAdjustDir, 0);
}

TEST_F(SmallDlgTest, TimePointRowsByPeriod) {
  EXPECT_TRUE(TimePointRows().empty());
  // Minute periods pack the time into one value: the high word is minutes since midnight (575 = 9
  // x 60 + 35, so 09:35), the low word is (year - 2004) x 2048 + month x 100 + day, here 40960 +
  // 305 = 41265. Day periods use plain yyyymmdd.
  const LONG minute = (LONG)((575u << 16) | (WORD)((2024 - 2004) * 2048 + 3 * 100 + 5));
  AnalysisTimePoints(nullptr, 1, minute, kPeriodMin5);
  AnalysisTimePoints(nullptr, 1, 20240303, kPeriodDay);   // a Sunday
  const std::vector<TimePointRow> rows = TimePointRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].time, "2024/03/05/09:35");
  // A day row ends with the weekday character, where a minute row ends with the time.
  EXPECT_EQ(rows[1].time, std::string(ToTradStr("2024/03/03/日")));
  EXPECT_EQ(rows[1].period, std::string(ToTradStr(GetPeriodName(kPeriodDay))));
}

TEST_F(SmallDlgTest, ClearingAsksFirst) {
  AnalysisTimePoints(nullptr, 1, 20240304, kPeriodDay);
  Scope scope;
  // Starts at -1 so the test fails if the dialog handler never runs.
  int rows = -1;
  // The cancel answer covers the first question only; the second press has to get through for the
  // list to end up empty.
  scope.AnswerBox(u8"清空", IDCANCEL, 1);
  scope.AnswerDialog(kTimePointTemplate, [&](CWnd* d) {
    rows = static_cast<CListCtrl*>(d->GetDlgItem(1398))->GetItemCount();
    QelCtlTest::Press(d, IDOK);   // asked, cancelled: still open, the point kept
    EXPECT_EQ(GetTimePointCount(), 1);
    QelCtlTest::Press(d, IDOK);   // asked again, OK: cleared and closed
  });
  CTimePointDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(GetTimePointCount(), 0);
}

TEST_F(SmallDlgTest, MarkFlagsAreEditedAsACopyAndStoredOnOk) {
  // All flags start on, so the defaults, which turn flag 3 off, would be noticed if they leaked
  // out of the cancelled dialog.
  for (int i = 0; i < kTokenKinds; ++i) UserSettings.IsTokenShow[i] = 1;
  UserSettings.IsTokenShow[18] = 0;   // a decision signal, not listed
  const std::string ini = std::string(g_UserDir) + "user.ini";
  Scope scope;
  int rows = -1;
  scope.AnswerDialog(kTokenShowTemplate, [&](CWnd* d) {
    rows = static_cast<CListCtrl*>(d->GetDlgItem(2048))->GetItemCount();
    QelCtlTest::Press(d, 6011);   // the defaults, then cancelled
    QelCtlTest::Press(d, IDCANCEL);
  });
  {
    CTokenShowDlg dlg;
    dlg.DoModal();
  }
  EXPECT_EQ(rows, 17);
  EXPECT_EQ(UserSettings.IsTokenShow[3], 1);
  // Ini keys count from 1, so IsTokenShow4 is flag 3. Getting the -1 fallback back means the key
  // was never written.
  EXPECT_EQ(GetPrivateProfileInt("TokenShow", "IsTokenShow4", -1, ini.c_str()), (UINT)-1);

  CTokenShowDlg d;
  d.SetDefaults();
  EXPECT_EQ(d.m_Flags[3], 0);
  EXPECT_EQ(d.m_Flags[0], 1);
  EXPECT_EQ(d.m_Flags[15], 0);   // not the broker edition 20
  d.SetAll(0);
  EXPECT_EQ(d.m_Flags[16], 0);
  d.Toggle(2);
  EXPECT_EQ(d.m_Flags[2], 1);
  d.Toggle(17);                  // not listed: unchanged
  d.Store();
  EXPECT_EQ(UserSettings.IsTokenShow[2], 1);
  EXPECT_EQ(UserSettings.IsTokenShow[0], 0);
  EXPECT_EQ(GetPrivateProfileInt("TokenShow", "IsTokenShow3", -1, ini.c_str()), 1u);
  EXPECT_EQ(GetPrivateProfileInt("TokenShow", "IsTokenShow1", -1, ini.c_str()), 0u);
  // Rows 18 to 20 keep what they held.
  EXPECT_EQ(GetPrivateProfileInt("TokenShow", "IsTokenShow19", -1, ini.c_str()), 0u);
  // Flag 19 is still 1 although SetAll(0) ran: without the strategy signals SetAll reaches only
  // the 17 listed rows, 0 to 16.
  EXPECT_EQ(GetPrivateProfileInt("TokenShow", "IsTokenShow20", -1, ini.c_str()), 1u);
}

// With the strategy signals the dialog lists the three decision signals too, and they toggle.
TEST_F(SmallDlgTest, StrategySignalsListTheDecisionSignals) {
  // Must be set before the dialog is created and reset at the end, since the global would
  // otherwise raise the row count from 17 to 20 in other tests.
  g_bStrategySignals = 1;
  Scope scope;
  int rows = -1;
  scope.AnswerDialog(kTokenShowTemplate, [&](CWnd* d) {
    rows = static_cast<CListCtrl*>(d->GetDlgItem(2048))->GetItemCount();
    QelCtlTest::Press(d, IDCANCEL);
  });
  {
    CTokenShowDlg dlg;
    dlg.DoModal();
  }
  EXPECT_EQ(rows, 20);
  CTokenShowDlg d;
  d.SetAll(0);
  d.Toggle(19);
  EXPECT_EQ(d.m_Flags[19], 1);
  g_bStrategySignals = 0;
}
