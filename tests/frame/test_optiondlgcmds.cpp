// The main window's option dialog commands: each dialog made on its first command, hidden by its
// close box and shown again, the same object, by the next command; restored when minimised; the
// open statistics window re-coloured on a scheme change.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/settings/colorscheme.h"
#include "frame/mainframe.h"
#include "frame/optiondlgcmds.h"
#include "info/views/f10view.h"
#include "units/viewmanager.h"
#include "platform/ctl/dialog.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"

namespace {

class FrameOptionDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    frame->ShowWindow(SW_SHOW);
    QelTest::Pump();
  }
  void TearDown() override {
    for (CDialog* d : {frame->QQPriceCalcDialog(), frame->QQSellerDialog(), frame->QQFilterDialog(),
                       frame->QQBdlSetDialog(), frame->QQTradeStatDialog()})
      if (d && d->GetSafeHwnd()) d->DestroyWindow();
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    frame = nullptr;
    QelTest::Pump();
  }
  CMainFrame* frame = nullptr;
};

}  // namespace

TEST_F(FrameOptionDialogs, CommandsMakeEachDialogOnceAndShowItAgain) {
  struct Case {
    UINT command;
    CDialog* (CMainFrame::*get)() const;
  } cases[] = {{kCmdQQPriceCalc, &CMainFrame::QQPriceCalcDialog},
               {kCmdQQSeller, &CMainFrame::QQSellerDialog},
               {kCmdQQFilter, &CMainFrame::QQFilterDialog},
               {kCmdQQTradeStat, &CMainFrame::QQTradeStatDialog}};
  for (const Case& c : cases) {
    EXPECT_EQ(nullptr, (frame->*c.get)()) << c.command;
    frame->SendMessage(WM_COMMAND, c.command, 0);
    CDialog* first = (frame->*c.get)();
    ASSERT_NE(nullptr, first) << c.command;
    EXPECT_TRUE(::IsWindowVisible(first->m_hWnd)) << c.command;
    first->SendMessage(WM_COMMAND, IDCANCEL, 0);
    QelTest::Pump();
    EXPECT_FALSE(::IsWindowVisible(first->m_hWnd)) << "closing hides it: " << c.command;
    ASSERT_TRUE(::IsWindow(first->m_hWnd));
    frame->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(first, (frame->*c.get)()) << c.command;
    EXPECT_TRUE(::IsWindowVisible(first->m_hWnd)) << c.command;
    first->ShowWindow(SW_MINIMIZE);
    frame->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_FALSE(first->IsIconic()) << "a minimised one is restored: " << c.command;
  }
  EXPECT_EQ(nullptr, frame->QQTradeStatDialog()->GetParent()) << "the statistics have no parent";
}

TEST_F(FrameOptionDialogs, VolatilitySettingsAreReleasedOnClosing) {
  frame->SendMessage(WM_COMMAND, kCmdQQBdlSet, 0);
  CDialog* first = frame->QQBdlSetDialog();
  ASSERT_NE(nullptr, first);
  EXPECT_TRUE(::IsWindowVisible(first->m_hWnd));
  first->SendMessage(WM_COMMAND, IDCANCEL, 0);   // posts 167 to the main window
  QelTest::Pump();
  EXPECT_EQ(nullptr, frame->QQBdlSetDialog()) << "167 destroyed and forgot it";
  frame->SendMessage(WM_COMMAND, kCmdQQBdlSet, 0);
  ASSERT_NE(nullptr, frame->QQBdlSetDialog()) << "the next command builds a fresh one";
}

TEST_F(FrameOptionDialogs, SchemeChangeRecoloursTheOpenStatisticsWindow) {
  // The scheme table as the start-up leaves it: at least one set, the one in use.
  const int savedNum = g_nSchemeNum, savedCurrent = g_nCurrentScheme;
  if (g_nSchemeNum < 1) {
    g_nSchemeNum = 1;
    g_nCurrentScheme = 0;
    GetBuiltinScheme(1, &g_ColorScheme[0]);
  }
  ASSERT_TRUE(SelectColorScheme(g_nCurrentScheme));
  frame->SendMessage(WM_COMMAND, kCmdQQTradeStat, 0);
  CDialog* stat = frame->QQTradeStatDialog();
  ASSERT_NE(nullptr, stat);
  const ColorScheme saved = g_ColorScheme[g_nCurrentScheme];
  auto boxBack = [&] {
    QelTest::Pump();
    return QelTest::RenderWindow(stat->m_hWnd).pixelColor(215, 16);   // inside the product box, right of its text
  };
  const QColor before = boxBack();
  ColorScheme other{};   // the other built-in set than the one in use
  GetBuiltinScheme(0, &other);
  if (other.color[0] == saved.color[0]) GetBuiltinScheme(1, &other);
  ASSERT_NE(other.color[0], saved.color[0]);
  g_ColorScheme[g_nCurrentScheme] = other;
  frame->ApplySchemeChange();
  const QColor after = boxBack();
  EXPECT_NE(before, after);
  EXPECT_EQ(QColor(GetRValue(other.color[0]), GetGValue(other.color[0]), GetBValue(other.color[0])), after)
      << "the box takes the new background";
  g_ColorScheme[g_nCurrentScheme] = saved;
  frame->ApplySchemeChange();
  g_nSchemeNum = savedNum;
  g_nCurrentScheme = savedCurrent;
}

// A scheme change closes the open text views, which reopen with the new colours; other views stay.
TEST_F(FrameOptionDialogs, SchemeChangeClosesTheTextViews) {
  auto holder = [](CView* view) {
    auto* f = new CFrameWnd;   // deleted with its window
    EXPECT_TRUE(f->Create(nullptr, "holder"));
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), f, AFX_IDW_PANE_FIRST, nullptr));
    g_ViewManager.AddView("", view);
    return f->GetSafeHwnd();
  };
  const HWND txt = holder(new CTxtView);
  const HWND f11 = holder(new CF11View);
  frame->ApplySchemeChange();
  QelTest::Pump();
  EXPECT_FALSE(::IsWindow(txt));
  EXPECT_TRUE(::IsWindow(f11));
  for (CView* v : g_ViewManager.m_views) EXPECT_FALSE(IsObjectOfClass(v, "CTxtView"));
  ::DestroyWindow(f11);
  QelTest::Pump();
}
