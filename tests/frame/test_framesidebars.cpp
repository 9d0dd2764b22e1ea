// The main frame's side bars: made at its creation with their pages, shown by the user's settings
// and commands 246 and 245, a maximised assistant bar restored before a command.
#include <gtest/gtest.h>

#include <vector>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "frame/functrees.h"
#include "frame/mainframe.h"
#include "frame/extmarketmenu.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"

namespace {

class FrameSideBarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    root = MakeTestRoot("sidebars", {"K0002"});
    SetTestFolders(root);
    saved = UserSettings;
  }
  void TearDown() override {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    frame = nullptr;
    QelTest::Pump();
    UserSettings = saved;
  }
  void Create() {
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    frame->MoveWindow(0, 0, 1024, 700);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    QelTest::Pump();
  }
  std::string root;
  UserSettingsRec saved{};
  CMainFrame* frame = nullptr;
};

TEST_F(FrameSideBarsTest, TheFrameDocksTheTreeBarLeftWithItsPagesAndTheAssistantBarBelow) {
  UserSettings.bTreeShow = 1;
  UserSettings.LastTreeSel = 1;
  UserSettings.bRestShow = 1;
  UserSettings.DefaultRestHeight = 180;
  Create();
  CTreeBar& tree = frame->GetTreeBar();
  CTreeBar& assist = frame->GetAssistBar();
  ASSERT_TRUE(tree.GetSafeHwnd());
  ASSERT_TRUE(assist.GetSafeHwnd());
  EXPECT_EQ(tree.GetDlgCtrlID(), 246);
  EXPECT_EQ(assist.GetDlgCtrlID(), 245);
  EXPECT_EQ(tree.DockSide(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(assist.DockSide(), static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM));
  EXPECT_TRUE(tree.IsWindowVisible());
  EXPECT_TRUE(assist.IsWindowVisible());
  // "功能", "品种" and "指标", the stored page selected.
  ASSERT_EQ(tree.GetPageCount(), 3);
  EXPECT_TRUE(tree.GetPage(0)->IsKindOf(RUNTIME_CLASS(CGnTree)));
  EXPECT_TRUE(tree.GetPage(1)->IsKindOf(RUNTIME_CLASS(CGpTree)));
  EXPECT_TRUE(tree.GetPage(2)->IsKindOf(RUNTIME_CLASS(CZbTree)));
  EXPECT_EQ(frame->TreePageOf(0), 0);
  EXPECT_EQ(frame->TreePageOf(1), 1);
  EXPECT_EQ(frame->TreePageOf(2), 2);
  EXPECT_EQ(frame->TreePageOf(3), -1);
  EXPECT_EQ(tree.GetCurPage(), 1);
  CRect t, a;
  tree.GetWindowRect(&t);
  assist.GetWindowRect(&a);
  EXPECT_EQ(t.Width(), kTreeBarDefaultWidth);
  EXPECT_EQ(a.Height(), 180);

  // Command 246 hides and shows the tree; the function-tree page number shows it too.
  frame->SendMessage(WM_COMMAND, 246, 0);
  EXPECT_FALSE(tree.IsWindowVisible());
  frame->ShowFuncTreePage(0);
  EXPECT_TRUE(tree.IsWindowVisible());
  EXPECT_EQ(tree.GetCurPage(), 0);
  frame->SendMessage(WM_COMMAND, 245, 0);
  EXPECT_FALSE(assist.IsWindowVisible());
  frame->SendMessage(WM_COMMAND, 245, 0);
  EXPECT_TRUE(assist.IsWindowVisible());

  // 603 shows the indicator page, and hides the bar when that page shows already.
  frame->SendMessage(WM_COMMAND, kCmdIndicatorTree, 0);
  QelTest::Pump();
  EXPECT_TRUE(tree.IsWindowVisible());
  EXPECT_EQ(tree.GetCurPage(), 2);
  frame->SendMessage(WM_COMMAND, kCmdIndicatorTree, 0);
  EXPECT_FALSE(tree.IsWindowVisible());
  frame->SendMessage(WM_COMMAND, kCmdIndicatorTree, 0);
  EXPECT_TRUE(tree.IsWindowVisible());
}

// The assistant bar's close button, unless the futures trade edition (or built-in trading) is on.
TEST_F(FrameSideBarsTest, TheFuturesTradeEditionTakesTheAssistantBarsCloseButton) {
  const int savedCtp = g_CTPWTVersion;
  for (int ctp : {0, 1}) {
    g_CTPWTVersion = ctp;
    Create();
    EXPECT_EQ(ctp ? FALSE : TRUE, frame->GetAssistBar().m_bHideButton) << ctp;
    EXPECT_TRUE(frame->GetTreeBar().m_bHideButton) << ctp;
    frame->DestroyWindow();
    frame = nullptr;
    QelTest::Pump();
  }
  g_CTPWTVersion = savedCtp;
}

TEST_F(FrameSideBarsTest, HiddenBarsStayHiddenAndAMaximisedAssistantBarIsRestoredByModuleCode30) {
  UserSettings.bTreeShow = 0;
  UserSettings.bRestShow = 0;
  Create();
  EXPECT_FALSE(frame->GetTreeBar().IsWindowVisible());
  EXPECT_FALSE(frame->GetAssistBar().IsWindowVisible());
  frame->SendMessage(WM_COMMAND, 245, 0);
  CTreeBar& assist = frame->GetAssistBar();
  ASSERT_TRUE(assist.IsWindowVisible());
  constexpr UINT kMsgModule = 6434;
  frame->SendMessage(kMsgModule, 30, 1);
  EXPECT_TRUE(assist.IsMaximized());
  frame->SendMessage(kMsgModule, 30, 0);
  EXPECT_FALSE(assist.IsMaximized()) << "0 toggles";
  frame->SendMessage(kMsgModule, 26, 0);
  EXPECT_FALSE(assist.IsWindowVisible());
  EXPECT_EQ(UserSettings.bRestShow, 0);
}

// A resize of the running frame: an assistant bar at its full height takes the new height.
TEST_F(FrameSideBarsTest, AResizedFrameKeepsAMaximisedAssistantBarAtItsFullHeight) {
  UserSettings.bRestShow = 1;
  Create();
  CTreeBar& assist = frame->GetAssistBar();
  ASSERT_TRUE(assist.IsWindowVisible());
  assist.SetMaximized(TRUE);
  QelTest::Pump();
  CRect before;
  assist.GetWindowRect(&before);
  frame->MoveWindow(0, 0, 1024, 900);
  QelTest::Pump();
  CRect after;
  assist.GetWindowRect(&after);
  EXPECT_TRUE(assist.IsMaximized());
  EXPECT_GE(after.Height(), before.Height() + 190) << before.Height();   // the frame grew by 200
}

// Broker 2's companion hears of the main window's state through a registered message sent to
// every top-level window; other brokers send nothing.
class BrokerListener : public CWnd {
 public:
  std::vector<WPARAM> states;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == ::RegisterWindowMessage("ZORVEXCLIENT")) states.push_back(w);
    return CWnd::WindowProc(m, w, l);
  }
};

TEST(BrokerClientNotice, OnlyBroker2PostsTheStateToTheTopLevelWindows) {
  BrokerListener listener;
  ASSERT_TRUE(listener.CreateEx(0, AfxRegisterWndClass(0), "companion", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr));
  EXPECT_FALSE(NotifyBrokerClient(4, 0));
  EXPECT_FALSE(NotifyBrokerClient(0));   // this installation's number is not 2
  EXPECT_TRUE(NotifyBrokerClient(1, 2));
  EXPECT_TRUE(NotifyBrokerClient(3, 2));
  QelTest::Pump();
  EXPECT_EQ((std::vector<WPARAM>{1, 3}), listener.states);
  listener.DestroyWindow();
}

}  // namespace
