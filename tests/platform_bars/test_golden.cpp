// The look of the bars against pictures kept under tests/fixtures/platform_bars: a frame with a tool
// bar docked at the top and one at the left, a status bar with a prompt, and a floating tool bar
// in its small frame.
#include <gtest/gtest.h>

#include "tests/common/golden.h"
#include "tests/platform_bars/barsapp.h"

namespace {

TEST(BarsLook, DockedAndFloatingBarsAndTheStatusBar) {
  CBarsFrame* frame = MakeFrame(20, 20, 420, 260);
  ASSERT_NE(frame, nullptr);
  frame->EnableDocking(CBRS_ALIGN_ANY);
  frame->m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&frame->m_wndToolBar);
  CToolBar side, floating;
  ASSERT_TRUE(side.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_GRIPPER,
                            CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR + 1));
  ASSERT_TRUE(side.LoadToolBar(kToolBar));
  side.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&side, AFX_IDW_DOCKBAR_LEFT);
  ASSERT_TRUE(floating.CreateEx(frame, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR + 2));
  ASSERT_TRUE(floating.LoadToolBar(kToolBar));
  floating.SetWindowText("Tools");
  floating.EnableDocking(CBRS_ALIGN_ANY);
  frame->FloatControlBar(&floating, CPoint(500, 60));
  // One button of each state: checked, disabled, and the prompt of a menu item.
  frame->gridCheck = 1;
  frame->Idle();
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(kCmdOpen, 0), 0);
  EXPECT_TRUE(MatchesGolden(QelTest::RenderWindow(frame->m_hWnd), "platform_bars/frame.png"));
  CFrameWnd* mini = floating.GetDockingFrame();
  ASSERT_NE(mini, nullptr);
  EXPECT_TRUE(MatchesGolden(QelTest::RenderWholeWindow(mini->m_hWnd), "platform_bars/floating.png"));
  frame->DestroyWindow();
  QelTest::Pump();
}

}  // namespace
