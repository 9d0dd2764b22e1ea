// The main frame: the posts of its creation in order, its timers, and the idle drop of both host
// connections through its timer 6 on a virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/heartbeat.h"
#include "comm/hostconnect.h"
#include "comm/loginconfig.h"
#include "comm/reconnect.h"
#include "frame/mainframe.h"
#include "login/savedaccounts.h"
#include "login/userrights.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/msgqueue.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "toolkit/choice3dlg.h"
#include "records/stockrecs.h"
#include "trade/lineorderdlg.h"
#include "trade/modulehost.h"
#include "units/viewmanager.h"
#include "units/unitmsg.h"

namespace {

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(UseTestResourceLibrary()); }
  void TearDown() override {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();   // the frame deletes itself
    frame = nullptr;
    QelTestClock::Disable();
    for (auto& c : conns) c.reset();
    g_pHostConnect[0] = g_pHostConnect[1] = nullptr;
    QelTest::Pump();
  }
  void Create() {
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  }
  CMainFrame* frame = nullptr;
  TestSink sink;
  std::unique_ptr<CHostConnect> conns[2];
};

TEST_F(MainFrameTest, CreationPostsTheStartUpThenTheStartPagesAndSetsTheTimers) {
  Create();
  EXPECT_EQ(1, g_bMainFrameCreated);
  EXPECT_EQ(frame, g_pMainFrame);
  std::vector<UINT> posted;
  MSG msg;
  while (PeekMessage(&msg, frame->GetSafeHwnd(), kMsgPostCreate, kMsgStartPages, PM_REMOVE))
    posted.push_back(msg.message);
  EXPECT_EQ((std::vector<UINT>{kMsgPostCreate, kMsgStartPages}), posted);
  int set = 0;
  for (const FrameTimerDef& t : frame->GetTimersSet()) {
    if (t.id == 1) EXPECT_EQ(5000u, t.period);
    if (t.id == 4) EXPECT_EQ(100u, t.period);
    if (t.id == 29) EXPECT_EQ(60000u, t.period);
    ++set;
  }
  EXPECT_EQ(18, set);   // 1 to 10, 13, 15, 27 to 30, 13107, 13108 (14 only on request)
}

// Min2Tray 2 puts the notification icon up with the frame; it goes when the frame goes.
TEST_F(MainFrameTest, TheNotificationIconOfMin2TrayLivesWithTheFrame) {
  auto iconsOf = [](HWND h) {
    int n = 0;
    for (const QelTrayIconInfo& i : QelCtlTest::TrayIcons()) n += i.hwnd == h ? 1 : 0;
    return n;
  };
  UserSettings.Min2Tray = 0;
  Create();
  EXPECT_EQ(0, iconsOf(frame->GetSafeHwnd()));
  frame->DestroyWindow();
  UserSettings.Min2Tray = 2;
  Create();
  const HWND h = frame->GetSafeHwnd();
  EXPECT_EQ(1, iconsOf(h));
  frame->DestroyWindow();
  frame = nullptr;
  EXPECT_EQ(0, iconsOf(h));
  UserSettings.Min2Tray = 0;
}

// Min2Tray 1: minimising hides the window into the notification icon with its tip, a click on
// the icon restores it and the icon goes; with Min2Tray 0 minimising puts up no icon.
TEST_F(MainFrameTest, MinimisingIntoTheNotificationArea) {
  auto icons = [this] {
    std::vector<QelTrayIconInfo> out;
    for (const QelTrayIconInfo& i : QelCtlTest::TrayIcons())
      if (i.hwnd == frame->GetSafeHwnd()) out.push_back(i);
    return out;
  };
  UserSettings.Min2Tray = 1;
  Create();
  frame->ShowWindow(SW_SHOW);
  QelTest::Pump();
  EXPECT_TRUE(icons().empty());
  frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  QelTest::Pump();
  EXPECT_FALSE(frame->IsWindowVisible());
  std::vector<QelTrayIconInfo> shown = icons();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(0u, shown[0].id);
  EXPECT_EQ(kMsgTrayNotify, shown[0].callbackMessage);
  char tip[300];
  std::snprintf(tip, sizeof tip, "鼠标左键点击激活%s\r\n右键点击弹出托盘菜单", g_PreName);
  EXPECT_EQ(std::string(ToTradStr(tip)).substr(0, 127), shown[0].tip);
  // The right button opens the tray menu when the menu resource holds it; it restores nothing.
  ASSERT_TRUE(QelCtlTest::ClickTrayIcon(frame->GetSafeHwnd(), 0, WM_RBUTTONDOWN));
  QelTest::Pump();
  EXPECT_FALSE(frame->IsWindowVisible());
  ASSERT_TRUE(QelCtlTest::ClickTrayIcon(frame->GetSafeHwnd(), 0, WM_LBUTTONDOWN));
  QelTest::Pump();
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_FALSE(frame->IsIconic());
  EXPECT_TRUE(icons().empty());

  UserSettings.Min2Tray = 0;
  // The trading host hears of both.
  static std::vector<int> states;
  states.clear();
  g_ModuleEntry.pJelk_AfterStatusChange = [](int state) { states.push_back(state); };
  frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  QelTest::Pump();
  EXPECT_TRUE(icons().empty());
  frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  QelTest::Pump();
  g_ModuleEntry.pJelk_AfterStatusChange = nullptr;
  EXPECT_TRUE(icons().empty());
  EXPECT_FALSE(frame->IsIconic());
  EXPECT_EQ((std::vector<int>{0, 1}), states);
}

TEST_F(MainFrameTest, OnlyTheBuiltInLevel2UserStartsTheHeartbeat) {
  g_bL2LoginMode = 0;
  Create();
  EXPECT_FALSE(IsHeartbeatRunning());
  frame->DestroyWindow();
  QelTest::Pump();
  g_bL2LoginMode = 1;
  Create();
  g_bL2LoginMode = 0;
  EXPECT_TRUE(IsHeartbeatRunning());
  EXPECT_TRUE(StopHeartbeatThread(5000));
}

TEST_F(MainFrameTest, SilentHostsDropOnSecond52AndSecond31) {
  FakeHost quote(FakeHost::Greeting(0)), ext(FakeHost::Greeting(1));
  for (int n : {kQuoteHost, kExtHost}) {
    conns[n] = std::make_unique<CHostConnect>(n == kExtHost, &sink);
    sink.connects[n] = conns[n].get();
    g_pHostConnect[n] = conns[n].get();
  }
  ASSERT_EQ(kConnectOk, ConnectAndStart(conns[0].get(), &sink, quote.Port()));
  ASSERT_EQ(kConnectOk, ConnectAndStart(conns[1].get(), &sink, ext.Port()));
  QelTestClock::Enable();
  Create();
  QelTestClock::Advance(30000);
  EXPECT_TRUE(conns[kExtHost]->IsConnected());
  QelTestClock::Advance(1000);   // second 31
  EXPECT_FALSE(conns[kExtHost]->IsConnected());
  EXPECT_EQ(kReconnectClose, conns[kExtHost]->m_nReconnectState);
  QelTestClock::Advance(20000);  // second 51
  EXPECT_TRUE(conns[kQuoteHost]->IsConnected());
  QelTestClock::Advance(1000);   // second 52
  EXPECT_FALSE(conns[kQuoteHost]->IsConnected());
}

TEST_F(MainFrameTest, ClosingSavesTheSettingsAndTheSavedAccounts) {
  const std::string root = MakeTestRoot("frameclose", {"K0002"});
  ASSERT_FALSE(root.empty());
  SetTestFolders(root);
  UserSettings.SAVEZH = 1;
  std::memset(g_SavedZh, 0, sizeof g_SavedZh);
  std::snprintf(g_SavedZh[0].szAccount, sizeof g_SavedZh[0].szAccount, "%s", "10001");
  g_SavedZh[0].nKind = 8;
  g_nSavedZhCount = 1;
  Create();
  frame->SendMessage(WM_CLOSE, 0, 0);   // the frame destroys and deletes itself
  frame = nullptr;
  g_ViewManager.m_bClosing = FALSE;
  EXPECT_TRUE(std::filesystem::exists(root + "/K0002/user.ini"));
  ASSERT_EQ(80u, std::filesystem::file_size(root + "/K0002/jyzhinfo.dat"));
  std::memset(g_SavedZh, 0, sizeof g_SavedZh);
  g_nSavedZhCount = 0;
  EXPECT_EQ(1, ReadJyzhInfo());
  EXPECT_STREQ("10001", g_SavedZh[0].szAccount);
  g_nSavedZhCount = 0;
  std::filesystem::remove_all(root);
}

// The exit question (HasPopTip): cancelled, the program stays; "重新登录" closes it for a new
// login; a forced close and HasPopTip 0 ask nothing.
TEST_F(MainFrameTest, TheCloseAsksUnlessForcedAndReloginIsAChoice) {
  const std::string root = MakeTestRoot("frameask", {"K0002"});
  ASSERT_FALSE(root.empty());
  SetTestFolders(root);
  QelCtlTest::Scope scope;
  int asked = 0, button = IDCANCEL;
  scope.AnswerDialog(kChoice3DlgId, [&](CWnd* d) {
    ++asked;
    QelCtlTest::Press(d, button);
  });
  auto closeFrame = [&] {
    Create();
    const HWND h = frame->GetSafeHwnd();
    frame->SendMessage(WM_CLOSE, 0, 0);
    QelTest::Pump();
    const bool closed = !IsWindow(h);
    if (closed) frame = nullptr;   // it deleted itself
    g_ViewManager.m_bClosing = FALSE;
    return closed;
  };
  UserSettings.HasPopTip = 1;
  g_bReLogin = 0;
  EXPECT_FALSE(closeFrame());
  EXPECT_EQ(1, asked);
  frame->DestroyWindow();
  frame = nullptr;
  button = CChoice3Dlg::kSecondId;
  EXPECT_TRUE(closeFrame());
  EXPECT_EQ(2, asked);
  EXPECT_EQ(1, g_bReLogin);
  g_bReLogin = 0;
  g_bForceClose = 1;
  EXPECT_TRUE(closeFrame());
  g_bForceClose = 0;
  UserSettings.HasPopTip = 0;
  EXPECT_TRUE(closeFrame());
  EXPECT_EQ(2, asked);
  EXPECT_EQ(0, g_bReLogin);
}

// A chart's order confirmation still open refuses even a forced close; answered, the frame closes.
TEST_F(MainFrameTest, AnOpenOrderConfirmationKeepsTheProgramOpen) {
  const std::string root = MakeTestRoot("frameorderask", {"K0002"});
  ASSERT_FALSE(root.empty());
  SetTestFolders(root);
  Create();
  const HWND h = frame->GetSafeHwnd();
  QelCtlTest::Scope scope;
  scope.AnswerBox(u8"有未确认的窗口待确认", IDOK);
  bool openDuringClose = false;
  scope.AnswerDialog(CLineOrderDlg::IDD, [&](CWnd* d) {
    g_bForceClose = 1;
    frame->SendMessage(WM_CLOSE, 0, 0);
    QelTest::Pump();
    openDuringClose = IsWindow(h) != FALSE;
    QelCtlTest::Press(d, IDCANCEL);
  });
  StockInfo sec{};
  CLineOrderDlg dlg(frame, &sec, 1);
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_TRUE(openDuringClose);
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  frame->SendMessage(WM_CLOSE, 0, 0);
  QelTest::Pump();
  g_bForceClose = 0;
  EXPECT_FALSE(IsWindow(h));
  if (!IsWindow(h)) frame = nullptr;
  g_ViewManager.m_bClosing = FALSE;
  std::filesystem::remove_all(root);
}

TEST_F(MainFrameTest, TheAdvancedQuoteRightForcesTheExtendedHost) {
  CMainFrame f;
  struct Case {
    int rightA, rightB;
    int hasDs;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}};
  const int oldHasDs = g_HasDS;
  for (const Case& c : cases) {
    ResetUserRights();
    g_UserRight.bL2RightA = c.rightA;
    g_UserRight.bL2RightB = c.rightB;
    g_HasDS = 0;
    f.DecideDsConnect();
    EXPECT_EQ(c.hasDs, g_HasDS) << c.rightA << c.rightB;
  }
  ResetUserRights();
  g_HasDS = oldHasDs;
}

}  // namespace
