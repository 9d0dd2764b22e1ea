// The shell's dialogs in a running main frame: the rolling-information settings (566) and the
// recently browsed securities (264).
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/usagestat.h"
#include "frame/mainstatusbar.h"
#include "frame/recentgpdlg.h"
#include "frame/rollinfosetdlg.h"
#include "frame/statuswnd.h"
#include "keyguyfixture.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "platform/wnd/wndtest.h"
#include "sectors/blocks/blockcache.h"

namespace {

using ShellDlgs = KeyGuyWindow;

void Command(CWnd* dlg, int id, int code = BN_CLICKED) {
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(dlg->GetDlgItem(id)->GetSafeHwnd()));
}

void SelectRow(CWnd* dlg, int row) {
  static_cast<CComboBox*>(dlg->GetDlgItem(CRollInfoSetDlg::kRowCombo))->SetCurSel(row);
  Command(dlg, CRollInfoSetDlg::kRowCombo, CBN_SELCHANGE);
}

struct RollValues {
  int interval, pause;
};

void SetRollSettings() {
  UserSettingsRec& u = UserSettings;
  u.InfoType = 0, u.InfoType_Slow = 1;
  u.ScrollType = 0, u.ScrollType_Slow = 2;
  u.MovingSpaceTime_Fast = 10, u.MovingSpaceTime_Slow = 20;
  u.MovingStopTime = 30, u.MovingStopTime_Slow = 40;
  u.Color = 0x0000FF, u.Color_Slow = 0x00FF00;
}

// Row 1 edited, row 0 shown again and confirmed: both rows keep what was set; Cancel keeps the
// settings as they were.
TEST_F(ShellDlgs, RollSettingsKeepEachRowsValues) {
  const int keptSlow = g_SupportSlowStatusRoll;
  g_SupportSlowStatusRoll = 1;
  SetRollSettings();
  {
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kRollInfoSetDlgId, [](CWnd* dlg) {
    SelectRow(dlg, 1);
    EXPECT_EQ(20u, dlg->GetDlgItemInt(CRollInfoSetDlg::kInterval));
    dlg->SetDlgItemText(CRollInfoSetDlg::kInterval, "77");
    dlg->CheckRadioButton(1378, 1380, 1378);
    SelectRow(dlg, 0);
    EXPECT_EQ(10u, dlg->GetDlgItemInt(CRollInfoSetDlg::kInterval));
    dlg->SetDlgItemText(CRollInfoSetDlg::kPause, "33");
    Command(dlg, IDOK);
  });
  CRollInfoSetDlg dlg(frame);
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(77, UserSettings.MovingSpaceTime_Slow);
  EXPECT_EQ(0, UserSettings.ScrollType_Slow);
  EXPECT_EQ(33, UserSettings.MovingStopTime);
  EXPECT_EQ(40, UserSettings.MovingStopTime_Slow);
  EXPECT_EQ(0x00FF00u, UserSettings.Color_Slow);
  }
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kRollInfoSetDlgId, [](CWnd* dlg) {
    dlg->SetDlgItemText(CRollInfoSetDlg::kPause, "99");
    Command(dlg, IDCANCEL);
  });
  CRollInfoSetDlg again(frame);
  EXPECT_EQ(IDCANCEL, again.DoModal());
  EXPECT_EQ(33, UserSettings.MovingStopTime);
  g_SupportSlowStatusRoll = keptSlow;
}

// A factor of 0 or 50001 keeps the dialog open with the range message; 1 and 50000 pass. Without
// the second row the row chooser is disabled on the first.
TEST_F(ShellDlgs, RollSettingsRefuseFactorsOutOfRange) {
  const int keptSlow = g_SupportSlowStatusRoll;
  g_SupportSlowStatusRoll = 0;
  SetRollSettings();
  const struct {
    int id;
    const char* text;
    bool open;
  } kCases[] = {{CRollInfoSetDlg::kInterval, "0", true}, {CRollInfoSetDlg::kInterval, "50001", true},
                {CRollInfoSetDlg::kPause, "0", true},    {CRollInfoSetDlg::kPause, "50001", true},
                {CRollInfoSetDlg::kInterval, "1", false}, {CRollInfoSetDlg::kPause, "50000", false}};
  for (const auto& c : kCases) {
    QelCtlTest::Scope scope;
    bool stayed = false, disabled = false;
    CString rowText;
    scope.AnswerDialog(kRollInfoSetDlgId, [&](CWnd* dlg) {
      CWnd* combo = dlg->GetDlgItem(CRollInfoSetDlg::kRowCombo);
      disabled = !combo->IsWindowEnabled();
      combo->GetWindowText(rowText);
      dlg->SetDlgItemText(c.id, c.text);
      Command(dlg, IDOK);
      stayed = ::IsWindow(dlg->GetSafeHwnd()) && dlg->IsWindowVisible();
      if (stayed) Command(dlg, IDCANCEL);
    });
    CRollInfoSetDlg dlg(frame);
    const INT_PTR r = dlg.DoModal();
    EXPECT_EQ(c.open, stayed) << c.text;
    EXPECT_EQ(c.open ? 1 : 0, scope.Count(QelCtlTest::Kind::MessageBox)) << c.text;
    EXPECT_EQ(c.open ? IDCANCEL : IDOK, r) << c.text;
    EXPECT_TRUE(disabled);
    EXPECT_STREQ(ToTradStr("即时信息滚动条"), rowText);
  }
  g_SupportSlowStatusRoll = keptSlow;
}

// Command 1700 confirmed while the rows are shown: the bar applies the settings and loads both
// rows' items.
TEST_F(ShellDlgs, RollSettingsCommandHasTheRowsTakeTheValues) {
  UserSettings.bSomeRollOpen = 1;
  SetRollSettings();
  CWnd& bar = frame->GetStatusBar();
  MSG m;
  while (PeekMessage(&m, bar.GetSafeHwnd(), kMsgRollApply, kMsgRollLoad, PM_REMOVE)) {}
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kRollInfoSetDlgId, IDOK);
  frame->SendMessage(WM_COMMAND, kCmdRollSettings, 0);
  std::vector<std::pair<UINT, WPARAM>> got;
  while (PeekMessage(&m, bar.GetSafeHwnd(), kMsgRollApply, kMsgRollLoad, PM_REMOVE)) got.emplace_back(m.message, m.wParam);
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{kMsgRollApply, 0}, {kMsgRollLoad, 0}, {kMsgRollLoad, 1}}), got);
  UserSettings.bSomeRollOpen = 0;
}

// A reload of the sectors that changed the member count of my-stocks has a rolling row that shows
// their quotes load them again; an unchanged count, or rows showing texts, leave the rows alone.
TEST_F(ShellDlgs, ChangedMyStocksCountReloadsTheRollingQuotes) {
  CWnd& bar = frame->GetStatusBar();
  const std::string zxg = QelOsPath(std::string(g_UserDir) + "blocknew\\ZXG.blk");
  std::filesystem::create_directories(std::filesystem::path(zxg).parent_path());
  auto loads = [&](const char* members) {
    MSG m;
    while (PeekMessage(&m, bar.GetSafeHwnd(), kMsgRollLoad, kMsgRollLoad, PM_REMOVE)) {}
    std::ofstream(zxg, std::ios::binary) << members;
    LoadBlockCache();
    std::vector<WPARAM> got;
    while (PeekMessage(&m, bar.GetSafeHwnd(), kMsgRollLoad, kMsgRollLoad, PM_REMOVE)) got.push_back(m.wParam);
    return got;
  };
  const struct {
    int open, infoType, openSlow, infoTypeSlow;
    const char* members;
    std::vector<WPARAM> want;
  } cases[] = {
      {1, 1, 0, 0, "0000001\r\n", {1}},
      {0, 0, 1, 1, "0000001\r\n1600000\r\n", {1}},
      {1, 1, 1, 1, "0000001\r\n1600000\r\n", {}},   // the same count
      {1, 0, 1, 0, "0000001\r\n", {}},                // both rows show texts
      {0, 1, 0, 1, "0000001\r\n1600000\r\n", {}},   // both rows closed
  };
  UserSettingsRec& u = UserSettings;
  for (const auto& c : cases) {
    u.RollOpen = c.open, u.InfoType = c.infoType, u.RollOpen_Slow = c.openSlow, u.InfoType_Slow = c.infoTypeSlow;
    EXPECT_EQ(c.want, loads(c.members)) << c.members;
  }
  u.RollOpen = u.RollOpen_Slow = u.InfoType = u.InfoType_Slow = 0;
  loads("");
}

TEST(RecentGpFormat, StayTimes) {
  const struct {
    LONG ms;
    const char* text;
  } kCases[] = {{0, "0秒"},           {59999, "59秒"},      {60000, "1分"},    {3599999, "59分"},
                {3600000, "1时0分"}, {5430000, "1时30分"}, {-5, "0秒"}};
  for (const auto& c : kCases) EXPECT_EQ(c.text, FormatStayTime(c.ms)) << c.ms;
}

UsageViewRec View(LONG date, int market, const char* code, LONG time, LONG ms) {
  UsageViewRec r{};
  r.date = date;
  r.market = static_cast<BYTE>(market);
  std::memcpy(r.code, code, std::min(std::strlen(code), sizeof r.code));
  r.timeOfDay = time;
  r.accumMs = ms;
  return r;
}

void WriteViews(const std::vector<UsageViewRec>& views) {
  const std::string path = UsageFilePath();
  FILE* f = std::fopen(QelOsPath(path.c_str()).c_str(), "wb");
  ASSERT_NE(nullptr, f);
  LONG head[4] = {static_cast<LONG>(views.size()), 0, 0, 0};
  std::fwrite(head, 1, sizeof head, f);
  std::fwrite(views.data(), sizeof(UsageViewRec), views.size(), f);
  std::fclose(f);
  g_UsageStat.Load(path.c_str());
}

std::vector<std::string> Column(CRecentGpDlg* dlg, int column) {
  std::vector<std::string> out;
  for (int i = 0; i < dlg->List().GetItemCount(); ++i) out.emplace_back(dlg->List().GetItemText(i, column));
  return out;
}

void ClickColumn(CRecentGpDlg* dlg, int column) {
  NMLISTVIEW nm{};
  nm.hdr.hwndFrom = dlg->List().GetSafeHwnd();
  nm.hdr.idFrom = CRecentGpDlg::kList;
  nm.hdr.code = LVN_COLUMNCLICK;
  nm.iItem = -1;
  nm.iSubItem = column;
  dlg->SendMessage(WM_NOTIFY, CRecentGpDlg::kList, reinterpret_cast<LPARAM>(&nm));
}

// Five days give the four latest tabs, newest first; a record whose security is gone (also one
// with an unterminated code) gets no row and is left out of the sector list; a market above 125
// is found by its code alone.
TEST_F(ShellDlgs, RecentSecuritiesTabsRowsAndSorting) {
  WriteViews({View(20240105, 0, "000001", 3600 * 9 + 60 * 31, 59999),
              View(20240105, 1, "600000", 3600 * 10, 3600000),
              View(20240105, 1, "601398", 3600 * 11, 120000),
              View(20240105, 1, "999999", 3600 * 12, 1000),
              View(20240105, 1, "999999999", 3600 * 13, 1000),
              View(20240105, 200, "600000", 3600 * 14, 1000),
              View(20240104, 0, "000001", 100, 1000), View(20240103, 0, "000001", 100, 1000),
              View(20240102, 0, "000001", 100, 1000), View(20240101, 0, "000001", 100, 1000)});
  frame->SendMessage(WM_COMMAND, kCmdRecentGp, 0);
  CRecentGpDlg* dlg = frame->RecentGpDlg();
  ASSERT_NE(nullptr, dlg);
  ASSERT_EQ(4, dlg->TabCount());
  EXPECT_EQ(20240105, dlg->TabDate(0));
  EXPECT_EQ(20240102, dlg->TabDate(3));
  auto* tab = static_cast<CTabCtrl*>(dlg->GetDlgItem(CRecentGpDlg::kTab));
  EXPECT_EQ(4, tab->GetItemCount());
  // Newest first; the bad records have no row.
  EXPECT_EQ((std::vector<std::string>{"600000", "601398", "600000", "000001"}), Column(dlg, 0));
  EXPECT_EQ((std::vector<std::string>{"14:00", "11:00", "10:00", "09:31"}), Column(dlg, 2));
  EXPECT_EQ(ToTradStr("59秒"), Column(dlg, 3)[3]);
  EXPECT_EQ(ToTradStr("1时0分"), Column(dlg, 3)[2]);
  const std::vector<int> sector = dlg->SelectedDaySecurities();
  ASSERT_EQ(6u, sector.size());
  EXPECT_EQ(2, std::count(sector.begin(), sector.end(), -1));
  // Two clicks on the stay: longest first, then shortest.
  ClickColumn(dlg, 3);
  EXPECT_EQ((std::vector<std::string>{"10:00", "11:00", "09:31", "14:00"}), Column(dlg, 2));
  ClickColumn(dlg, 3);
  EXPECT_EQ((std::vector<std::string>{"14:00", "09:31", "11:00", "10:00"}), Column(dlg, 2));
  // Codes ascending, one code by market.
  ClickColumn(dlg, 0);
  EXPECT_EQ((std::vector<std::string>{"09:31", "10:00", "14:00", "11:00"}), Column(dlg, 2));
  // The second command brings the one dialog back.
  frame->SendMessage(WM_COMMAND, kCmdRecentGp, 0);
  EXPECT_EQ(dlg, frame->RecentGpDlg());
}

// The name column orders by name: equal names by code, so the order is strict.
TEST(RecentGpOrder, NamesOrderByNameThenCode) {
  const UsageViewRec a = View(1, 0, "000002", 1, 1), b = View(1, 0, "000001", 1, 1);
  for (int column : {0, 1, 2, 3}) {
    EXPECT_FALSE(RecentRecordBefore(a, a, column, TRUE)) << column;
    EXPECT_NE(RecentRecordBefore(a, b, column, TRUE), RecentRecordBefore(b, a, column, TRUE)) << column;
    EXPECT_NE(RecentRecordBefore(a, b, column, TRUE), RecentRecordBefore(a, b, column, FALSE)) << column;
  }
}

// "清空" asks and, on OK, empties the list and closes the dialog.
TEST_F(ShellDlgs, RecentSecuritiesClear) {
  WriteViews({View(20240105, 0, "000001", 100, 1000)});
  frame->SendMessage(WM_COMMAND, kCmdRecentGp, 0);
  CRecentGpDlg* dlg = frame->RecentGpDlg();
  ASSERT_NE(nullptr, dlg);
  EXPECT_EQ(1, dlg->List().GetItemCount());
  QelCtlTest::Scope scope;
  scope.AnswerNextBox(IDCANCEL);
  Command(dlg, CRecentGpDlg::kClear);
  EXPECT_EQ(1, g_UsageStat.GetViewCount());
  scope.AnswerNextBox(IDOK);
  Command(dlg, CRecentGpDlg::kClear);
  EXPECT_EQ(0, g_UsageStat.GetViewCount());
  QelTest::Pump();
  EXPECT_EQ(nullptr, frame->RecentGpDlg());
}

}  // namespace
