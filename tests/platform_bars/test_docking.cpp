// Docking: dock bars along the frame's sides, rows, a side's orientation, floating frames, docking
// again, dragging a bar by its gripper, and the bar state kept in the profile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "tests/common/testfolders.h"
#include "tests/platform_bars/barsapp.h"

namespace {

class CBarsApp : public CWinApp {
public:
  CBarsApp() : CWinApp("BarsTest") {}
};
CBarsApp theApp;

class DockingTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = MakeFrame(40, 40, 600, 400);
    ASSERT_NE(frame, nullptr);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&frame->m_wndToolBar);
    // A second bar of the same buttons.
    ASSERT_TRUE(second.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER,
                                CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR + 5));
    ASSERT_TRUE(second.LoadToolBar(kToolBar));
    second.SetWindowText("second");
    second.EnableDocking(CBRS_ALIGN_ANY);
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    QelTest::Pump();
  }
  CDockBar* Side(UINT id) { return dynamic_cast<CDockBar*>(frame->GetControlBar(id)); }
  CBarsFrame* frame = nullptr;
  CToolBar second;
};

TEST_F(DockingTest, BarsDockInRowsAlongTheirSide) {
  CDockBar* top = Side(AFX_IDW_DOCKBAR_TOP);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(Side(AFX_IDW_DOCKBAR_LEFT), nullptr);
  EXPECT_EQ(frame->m_wndToolBar.GetParent(), top);
  EXPECT_EQ(frame->m_wndToolBar.m_pDockBar, top);
  CRect topRect = RectIn(top, frame);
  EXPECT_EQ(topRect.top, 0);
  EXPECT_EQ(topRect.Height(), 22 + 2);
  // A second bar without a place: a row of its own under the first.
  frame->DockControlBar(&second, AFX_IDW_DOCKBAR_TOP);
  EXPECT_EQ(RectIn(top, frame).Height(), 2 * (22 + 2));
  int row = -1, order = -1;
  top->GetBarPlace(&second, &row, &order);
  EXPECT_EQ(row, 1);
  // Dropped beside the first bar, in its row: one row again, the second bar after the first.
  CRect first;
  frame->m_wndToolBar.GetWindowRect(&first);
  CRect at(first.right + 5, first.top, first.right + 100, first.bottom);
  frame->DockControlBar(&second, AFX_IDW_DOCKBAR_TOP, &at);
  EXPECT_EQ(RectIn(top, frame).Height(), 22 + 2);
  top->GetBarPlace(&second, &row, &order);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(order, 1);
  EXPECT_GE(RectIn(&second, top).left, RectIn(&frame->m_wndToolBar, top).right);
  // Along the left side the bar stands upright.
  frame->DockControlBar(&second, AFX_IDW_DOCKBAR_LEFT);
  CRect left = RectIn(&second, frame);
  EXPECT_GT(left.Height(), left.Width());
  EXPECT_EQ(left.top, RectIn(top, frame).bottom);
  EXPECT_TRUE(second.GetBarStyle() & CBRS_ALIGN_LEFT);
}

TEST_F(DockingTest, FloatingBarsLiveInASmallFrameAndDockAgain) {
  frame->DockControlBar(&second, AFX_IDW_DOCKBAR_TOP);
  frame->FloatControlBar(&second, CPoint(300, 250));
  ASSERT_TRUE(second.IsFloating());
  CFrameWnd* mini = second.GetDockingFrame();
  ASSERT_NE(mini, nullptr);
  EXPECT_NE(mini, frame);
  EXPECT_TRUE(mini->IsWindowVisible());
  // The bar's top-left corner is where it was floated; the small frame fits it.
  CRect bar;
  second.GetWindowRect(&bar);
  EXPECT_EQ(bar.TopLeft(), CPoint(300, 250));
  CRect miniRect;
  mini->GetWindowRect(&miniRect);
  EXPECT_TRUE(miniRect.PtInRect(CPoint(bar.right - 1, bar.bottom - 1)));
  char title[32];
  mini->GetWindowText(title, sizeof title);
  EXPECT_STREQ(title, "second");
  // The top side gave the row back.
  EXPECT_EQ(RectIn(Side(AFX_IDW_DOCKBAR_TOP), frame).Height(), 22 + 2);
  // Hiding the bar hides its frame; showing it shows the frame again.
  frame->ShowControlBar(&second, FALSE, FALSE);
  EXPECT_FALSE(mini->IsWindowVisible());
  frame->ShowControlBar(&second, TRUE, FALSE);
  EXPECT_TRUE(mini->IsWindowVisible());
  // Its close box hides it; the frame stays for the next float.
  mini->SendMessage(WM_CLOSE);
  EXPECT_FALSE(second.IsVisible());
  frame->ShowControlBar(&second, TRUE, FALSE);
  // Docking again where it was docked last.
  second.m_pDockContext->ToggleDocking();
  EXPECT_FALSE(second.IsFloating());
  EXPECT_EQ(second.m_pDockBar, Side(AFX_IDW_DOCKBAR_TOP));
}

TEST_F(DockingTest, DraggingTheGripperFloatsOrDocksTheBar) {
  CToolBar& tb = frame->m_wndToolBar;
  // The gripper lies before the client area (the bar's non-client part answers as client).
  QelTest::MouseDown(tb.m_hWnd, -4, 8);
  ASSERT_TRUE(tb.m_pDockContext->IsDragging());
  // While dragging, the outline shows over the frame's windows.
  QelTest::MouseMove(tb.m_hWnd, 250, 200, Qt::LeftButton);
  QImage during = QelTest::RenderWindow(frame->m_hWnd);
  QelTest::MouseUp(tb.m_hWnd, 250, 200);
  EXPECT_FALSE(tb.m_pDockContext->IsDragging());
  ASSERT_TRUE(tb.IsFloating());
  QImage after = QelTest::RenderWindow(frame->m_hWnd);
  EXPECT_NE(during, after);   // the outline went with the drag
  // Its floating frame's caption dragged onto the frame's top edge docks it again.
  CFrameWnd* mini = tb.GetDockingFrame();
  ASSERT_NE(mini, nullptr);
  CRect fr;
  frame->GetWindowRect(&fr);
  CRect mr;
  mini->GetWindowRect(&mr);
  // Caption point, in the mini frame's client coordinates (above its client area).
  CRect mc;
  mini->GetClientRect(&mc);
  mini->ClientToScreen(&mc);
  int cx = 20, cy = -(mc.top - mr.top) / 2;
  QelTest::MouseDown(mini->m_hWnd, cx, cy);
  ASSERT_TRUE(tb.m_pDockContext->IsDragging());
  // Move so that the outline's top meets the frame's top edge.
  CPoint start(mc.left + cx, mc.top + cy);
  CPoint target(fr.left + 100, fr.top - 10);   // the outline's top reaches over the frame's edge
  POINT c{target.x - mc.left, target.y - mc.top};
  QelTest::MouseMove(mini->m_hWnd, c.x, c.y, Qt::LeftButton);
  QelTest::MouseUp(mini->m_hWnd, c.x, c.y);
  (void)start;
  EXPECT_FALSE(tb.IsFloating());
  EXPECT_EQ(tb.m_pDockBar, Side(AFX_IDW_DOCKBAR_TOP));
}

TEST_F(DockingTest, TheBarStateComesBackFromTheProfile) {
  // The profile file of the test application lies in a folder of the test's own.
  const std::string dir = MakeTestRoot("bars");
  ASSERT_FALSE(dir.empty());
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_EQ(chdir(dir.c_str()), 0);
  static char name[] = "barstest";
  static char* args[] = {name, nullptr};
  theApp.QelSetCommandLine(1, args);
  frame->DockControlBar(&second, AFX_IDW_DOCKBAR_LEFT);
  frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, FALSE);
  frame->SaveBarState("Bars");
  // Moved around, then restored.
  frame->DockControlBar(&second, AFX_IDW_DOCKBAR_BOTTOM);
  frame->FloatControlBar(&frame->m_wndToolBar, CPoint(200, 200));
  frame->ShowControlBar(&frame->m_wndStatusBar, TRUE, FALSE);
  frame->LoadBarState("Bars");
  EXPECT_EQ(second.m_pDockBar, Side(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(frame->m_wndToolBar.m_pDockBar, Side(AFX_IDW_DOCKBAR_TOP));
  EXPECT_FALSE(frame->m_wndToolBar.IsFloating());
  EXPECT_FALSE(frame->m_wndStatusBar.IsVisible());
  // Floating is kept with the place.
  frame->FloatControlBar(&second, CPoint(320, 240));
  frame->SaveBarState("Bars");
  frame->DockControlBar(&second, AFX_IDW_DOCKBAR_TOP);
  frame->LoadBarState("Bars");
  ASSERT_TRUE(second.IsFloating());
  CRect r;
  second.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(320, 240));
  ASSERT_EQ(chdir(cwd), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
