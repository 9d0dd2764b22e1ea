// The main window's bars: the tool bar's rows of a fixed count, the drawing tool bar, the dock
// bars with the auto-hide tool bar over the views, the frame position of a bar, and the extra
// heights of the status area.
#include <gtest/gtest.h>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "frame/mydockbar.h"
#include "frame/toolbarsets.h"
#include "frametestapp.h"
#include "units/unitmsg.h"

namespace {

std::vector<int> WrappedButtons(CToolBar& bar) {
  std::vector<int> wrapped;
  for (int i = 0; i < bar.GetCount(); ++i)
    if (bar.GetButtonStyle(i) & TBBS_WRAPPED) wrapped.push_back(i);
  return wrapped;
}

CRect RectInFrame(CWnd* wnd, CWnd* frame) {
  CRect r;
  wnd->GetWindowRect(&r);
  frame->ScreenToClient(&r);
  return r;
}

struct BarsFrame : ::testing::Test {
  void TearDown() override {
    CloseMainFrame(FrameTestApp());
    UserSettings.AutoHideToolBar = 0;
  }
};

TEST_F(BarsFrame, ColumnsWrapEveryNthButtonAndTheDrawingBarHasRowsOfFour) {
  UserSettings.AutoHideToolBar = 0;
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  CMyToolBar bar;
  EXPECT_EQ(3, bar.m_cxLeftBorder);
  EXPECT_EQ(3, bar.m_cyBottomBorder);
  ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP | CBRS_SIZE_FIXED, CRect(0, 0, 0, 0), 4190));
  static const UINT kTen[] = {4105, 4106, 4107, 4129, 4130, 4134, 4141, 4142, 4135, 4138};
  ASSERT_TRUE(bar.LoadBitmap(804));
  ASSERT_TRUE(bar.SetButtons(kTen, 10));
  EXPECT_EQ(3, bar.GetColumns());
  // A wrap left by an earlier count is cleared.
  bar.SetButtonStyle(5, bar.GetButtonStyle(5) | TBBS_WRAPPED);
  ASSERT_TRUE(bar.SetColumns(4));
  EXPECT_EQ((std::vector<int>{3, 7}), WrappedButtons(bar));
  EXPECT_FALSE(bar.SetColumns(0));
  EXPECT_EQ(4, bar.GetColumns());
  EXPECT_EQ((std::vector<int>{3, 7}), WrappedButtons(bar));
  ASSERT_TRUE(bar.SetColumns(1));
  EXPECT_EQ(10u, WrappedButtons(bar).size());
  bar.DestroyWindow();

  // The frame's drawing tools: 59 buttons in rows of 4, hidden, docking nowhere.
  CMyToolBar& draw = frame->GetDrawToolBar();
  ASSERT_TRUE(draw.GetSafeHwnd());
  EXPECT_EQ(4104, draw.GetDlgCtrlID());
  EXPECT_EQ(59, draw.GetCount());
  EXPECT_FALSE(draw.IsWindowVisible());
  const std::vector<int> wraps = WrappedButtons(draw);
  ASSERT_EQ(14u, wraps.size());
  for (size_t k = 0; k < wraps.size(); ++k) EXPECT_EQ(static_cast<int>(4 * k + 3), wraps[k]);
  // Floated, it lives in a frame of its own, whose place GetBarFramePos gives.
  frame->FloatControlBar(&draw, CPoint(300, 200));
  CFrameWnd* mini = draw.GetParentFrame();
  ASSERT_NE(nullptr, mini);
  ASSERT_NE(frame, mini);
  CRect miniRect;
  mini->GetWindowRect(&miniRect);
  int x = -1, y = -1;
  GetBarFramePos(&draw, &x, &y);
  EXPECT_EQ(miniRect.left, x);
  EXPECT_EQ(miniRect.top, y);
  // A bar without a window leaves the place as it was.
  CMyToolBar none;
  x = y = 77;
  GetBarFramePos(&none, &x, &y);
  EXPECT_EQ(77, x);
  EXPECT_EQ(77, y);
}

// The top side with the main tool bar: the views start below it, or, with the auto-hide tool bar,
// where the side starts (the bar lies over them, 24 pixels lower in the custom menu mode).
TEST_F(BarsFrame, AutoHideToolBarLiesOverTheViews) {
  struct Case {
    int autoHide;
    int customMenu;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{1, 1}, Case{2, 1}}) {
    SCOPED_TRACE(testing::Message() << "AutoHideToolBar " << c.autoHide << " CustomMenu " << c.customMenu);
    UserSettings.AutoHideToolBar = c.autoHide;
    UserSettings.ToolBarPos = 2;
    const int savedCustom = g_bCustomMenu;
    g_bCustomMenu = c.customMenu;
    CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
    ASSERT_NE(nullptr, frame);
    CToolBar& tool = frame->GetMainToolBar();
    ASSERT_EQ(&tool, g_pMainToolBar);
    CControlBar* top = frame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(c.autoHide != 0, top->IsKindOf(RUNTIME_CLASS(CMyDockBar)) != FALSE);
    // The other sides are the platform's.
    CControlBar* left = frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT);
    ASSERT_NE(nullptr, left);
    EXPECT_EQ(c.autoHide != 0, left->IsKindOf(RUNTIME_CLASS(CMyDockBar)) != FALSE);
    frame->ShowControlBar(&tool, TRUE, FALSE);
    frame->RecalcLayout();
    const CRect bar = RectInFrame(&tool, frame);
    const CRect views = RectInFrame(CWnd::FromHandle(frame->m_hWndMDIClient), frame);
    ASSERT_GT(bar.Height(), 0);
    if (c.autoHide == 0) {
      EXPECT_EQ(bar.bottom, views.top);
    } else {
      const CRect side = RectInFrame(top, frame);
      EXPECT_EQ(views.top + (c.customMenu ? 24 : 0), side.top);
      EXPECT_LT(views.top, bar.bottom);
    }
    CloseMainFrame(FrameTestApp());
    g_bCustomMenu = savedCustom;
    EXPECT_EQ(nullptr, g_pMainToolBar);
  }
}

TEST(StatusArea, RollRowsAndTheBrokerBarAddTheirHeights) {
  struct Case {
    int roll, rollSlow, supportSlow, big, shown, rollHeight, barHeight;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 1, 48, 19 + 48},   // both rows, the edition has a second row
      {1, 1, 0, 0, 1, 24, 19 + 24},   // the edition has no second row
      {1, 0, 1, 1, 1, 24, 22 + 24},
      {0, 1, 1, 0, 1, 24, 19 + 24},
      {1, 1, 1, 0, 0, 48, 19},        // rolling information not shown
      {0, 0, 1, 1, 0, 0, 22},
  };
  const UserSettingsRec saved = UserSettings;
  const int savedSlow = g_SupportSlowStatusRoll;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.roll << c.rollSlow << c.supportSlow << c.big << c.shown);
    UserSettings.RollOpen = c.roll;
    UserSettings.RollOpen_Slow = c.rollSlow;
    UserSettings.BigStatusBar = c.big;
    UserSettings.bSomeRollOpen = c.shown;
    UserSettings.ShowVorbFuncBar = 1;   // the broker function bar is edition 3's only
    g_SupportSlowStatusRoll = c.supportSlow;
    EXPECT_EQ(c.rollHeight, GetRollInfoHeight());
    EXPECT_EQ(0, GetBrokerFuncBarHeight());
    EXPECT_EQ(c.barHeight, GetMainStatusBarHeight());
  }
  UserSettings = saved;
  g_SupportSlowStatusRoll = savedSlow;
}

}  // namespace

namespace {

// Every button of the main tool bar has a picture of its image list, in the base buttons and in
// each context set.
void ExpectEveryButtonHasAPicture(CToolBar& tool, int set) {
  CImageList* list = tool.GetToolBarCtrl().GetImageList();
  ASSERT_NE(nullptr, list);
  for (int i = 0; i < tool.GetCount(); ++i) {
    UINT id = 0, style = 0;
    int image = -1;
    tool.GetButtonInfo(i, id, style, image);
    if (style & TBBS_SEPARATOR) continue;
    EXPECT_GE(image, 0) << "set " << set << " button " << id;
    EXPECT_LT(image, list->GetImageCount()) << "set " << set << " button " << id;
  }
}

// AutoHideToolBar 3 chooses the big tool bar: resource 980 with its 32-pixel pictures, one row,
// the pictures in order and 33188's arrow; the context sets find their pictures in its list too.
TEST_F(BarsFrame, BigToolBarTakesResource980InOneRow) {
  UserSettings.AutoHideToolBar = 3;
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  CToolBar& tool = frame->GetMainToolBar();
  EXPECT_EQ(32, tool.m_sizeImage.cx);
  ASSERT_GT(tool.GetCount(), 10);
  EXPECT_EQ(4439u, tool.GetItemID(0));
  const std::vector<int> wrapped = WrappedButtons(tool);
  EXPECT_TRUE(wrapped.empty() || wrapped == std::vector<int>{tool.GetCount() - 1});
  int expected = 0;
  for (int i = 0; i < tool.GetCount(); ++i) {
    UINT id = 0, style = 0;
    int image = -1;
    tool.GetButtonInfo(i, id, style, image);
    if (style & TBBS_SEPARATOR) continue;
    EXPECT_EQ(expected++, image) << id;
    EXPECT_EQ(id == 33188u, (style & TBSTYLE_DROPDOWN) != 0) << id;
  }
  ExpectEveryButtonHasAPicture(tool, -1);
  for (int set = 0; set < kToolBarSetCount; ++set) {
    frame->SendMessage(kMsgScreenKind, static_cast<WPARAM>(set), 0);
    ExpectEveryButtonHasAPicture(tool, set);
  }
}

TEST_F(BarsFrame, EveryContextSetButtonHasAPicture) {
  UserSettings.AutoHideToolBar = 0;
  CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
  ASSERT_NE(nullptr, frame);
  CToolBar& tool = frame->GetMainToolBar();
  EXPECT_EQ(16, tool.m_sizeImage.cx);
  for (int set = 0; set < kToolBarSetCount; ++set) {
    frame->SendMessage(kMsgScreenKind, static_cast<WPARAM>(set), 0);
    ExpectEveryButtonHasAPicture(tool, set);
  }
}

}  // namespace
