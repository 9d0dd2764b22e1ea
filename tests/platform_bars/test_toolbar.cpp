// Tool bars: the tool-bar resource and its bitmap, button layout and styles, clicks and commands,
// check and drop-down buttons, update-UI, tips and prompts; the compiled cursor and icon.
#include <gtest/gtest.h>

#include "platform/sys/codepage.h"
#include "tests/platform_bars/barsapp.h"

namespace {
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
}  // namespace

BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(kCmdOpen, kCmdTools, OnCmd)
  ON_UPDATE_COMMAND_UI(kCmdSave, OnUpdateSave)
  ON_UPDATE_COMMAND_UI(kCmdGrid, OnUpdateGrid)
  ON_UPDATE_COMMAND_UI(kCmdTools, OnUpdateTools)
  ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnDropDown)
END_MESSAGE_MAP()

namespace {

class ToolBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(BarsResources());
    tb = &frame->m_wndToolBar;
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    QelTest::Pump();
  }
  // The middle of button i in the bar's client coordinates.
  CPoint Middle(int i) {
    CRect r;
    tb->GetItemRect(i, &r);
    return r.CenterPoint();
  }
  void Click(int i) {
    CPoint p = Middle(i);
    QelTest::Click(tb->m_hWnd, p.x, p.y);
  }
  CBarsFrame* frame = nullptr;
  CToolBar* tb = nullptr;
};

TEST_F(ToolBarTest, TheResourceGivesButtonsSeparatorsSizesAndImages) {
  ASSERT_EQ(tb->GetCount(), 5);
  const UINT ids[] = {kCmdOpen, kCmdSave, ID_SEPARATOR, kCmdGrid, kCmdTools};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tb->GetItemID(i), ids[i]) << i;
  EXPECT_EQ(tb->CommandToIndex(kCmdGrid), 3);
  EXPECT_EQ(tb->CommandToIndex(9999), -1);
  EXPECT_TRUE(tb->GetButtonStyle(2) & TBBS_SEPARATOR);
  // Buttons 16 + 7 wide and 15 + 7 high, the separator 8, side by side.
  CRect r0, r1, r2, r3;
  tb->GetItemRect(0, &r0);
  tb->GetItemRect(1, &r1);
  tb->GetItemRect(2, &r2);
  tb->GetItemRect(3, &r3);
  EXPECT_EQ(r0.Width(), 23);
  EXPECT_EQ(r0.Height(), 22);
  EXPECT_EQ(r1.left, r0.right);
  EXPECT_EQ(r2.Width(), 8);
  EXPECT_EQ(r3.left, r2.right);
  UINT id, style;
  int image;
  tb->GetButtonInfo(3, id, style, image);
  EXPECT_EQ(id, kCmdGrid);
  EXPECT_EQ(image, 2);   // images count the buttons, not the separators
  // The docked bar's height: the button and its bottom border (CBRS_TOP); CreateEx's margins are 0.
  CSize s = tb->CalcFixedLayout(TRUE, TRUE);
  EXPECT_EQ(s.cx, 32767);
  EXPECT_EQ(s.cy, 22 + 2);
}

TEST_F(ToolBarTest, ClicksSendCommandsToTheFrameAndUpdateUiDisables) {
  Click(0);
  ASSERT_EQ(frame->commands.size(), 1u);
  EXPECT_EQ(frame->commands[0], kCmdOpen);
  // The idle update: Save's handler disables it, a command nobody handles is disabled, one whose
  // update handler passes it on stays as its command handler makes it, Grid is checked.
  tb->SetButtonInfo(4, 32790, TBBS_BUTTON, 3);
  frame->gridCheck = 1;
  frame->Idle();
  EXPECT_FALSE(tb->GetToolBarCtrl().IsButtonEnabled(kCmdSave));
  EXPECT_FALSE(tb->GetToolBarCtrl().IsButtonEnabled(32790));
  EXPECT_TRUE(tb->GetButtonStyle(3) & TBBS_CHECKED);
  Click(1);
  Click(4);
  EXPECT_EQ(frame->commands.size(), 1u);
  frame->saveEnabled = TRUE;
  frame->Idle();
  Click(1);
  ASSERT_EQ(frame->commands.size(), 2u);
  EXPECT_EQ(frame->commands[1], kCmdSave);
  // A press let go off the button is no click.
  CPoint p = Middle(1);
  QelTest::MouseDown(tb->m_hWnd, p.x, p.y);
  EXPECT_TRUE(tb->GetToolBarCtrl().IsButtonPressed(kCmdSave));
  QelTest::MouseMove(tb->m_hWnd, p.x, p.y + 60, Qt::LeftButton);
  QelTest::MouseUp(tb->m_hWnd, p.x, p.y + 60);
  EXPECT_EQ(frame->commands.size(), 2u);
  EXPECT_FALSE(tb->GetToolBarCtrl().IsButtonPressed(kCmdSave));
}

TEST_F(ToolBarTest, CheckButtonsToggleAndCheckGroupsKeepOne) {
  tb->SetButtonStyle(3, TBBS_CHECKBOX);
  Click(3);
  EXPECT_TRUE(tb->GetButtonStyle(3) & TBBS_CHECKED);
  Click(3);
  EXPECT_FALSE(tb->GetButtonStyle(3) & TBBS_CHECKED);
  tb->SetButtonStyle(0, TBBS_CHECKGROUP);
  tb->SetButtonStyle(1, TBBS_CHECKGROUP);
  Click(0);
  Click(1);
  EXPECT_FALSE(tb->GetButtonStyle(0) & TBBS_CHECKED);
  EXPECT_TRUE(tb->GetButtonStyle(1) & TBBS_CHECKED);
  Click(1);
  EXPECT_TRUE(tb->GetButtonStyle(1) & TBBS_CHECKED);
  EXPECT_EQ(frame->commands.size(), 5u);
}

TEST_F(ToolBarTest, DropDownButtonsSendTheirArrowPressesToTheFrame) {
  tb->GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  tb->SetButtonStyle(0, TBBS_DROPDOWN);
  CRect r;
  tb->GetItemRect(0, &r);
  EXPECT_EQ(r.Width(), 23 + 14);
  QelTest::Click(tb->m_hWnd, r.right - 4, r.CenterPoint().y);
  ASSERT_EQ(frame->dropDowns.size(), 1u);
  EXPECT_EQ(frame->dropDowns[0], static_cast<int>(kCmdOpen));
  EXPECT_TRUE(frame->commands.empty());
  QelTest::Click(tb->m_hWnd, r.left + 6, r.CenterPoint().y);
  ASSERT_EQ(frame->commands.size(), 1u);
  // Without the arrow style the whole button drops down.
  tb->GetToolBarCtrl().SetExtendedStyle(0);
  Click(0);
  EXPECT_EQ(frame->dropDowns.size(), 2u);
  EXPECT_EQ(frame->commands.size(), 1u);
}

TEST_F(ToolBarTest, TipsAndPromptsComeFromTheCommandStrings) {
  CToolTipCtrl* tip = tb->GetToolBarCtrl().GetToolTips();
  ASSERT_NE(tip, nullptr);
  CString text;
  tip->GetText(text, tb, kCmdSave);
  EXPECT_EQ(QelFrom950(text.GetString()).toStdString(), U8(u8"儲存"));
  // CBRS_FLYBY: the status bar shows the prompt while the pointer is over the button.
  CPoint p = Middle(0);
  QelTest::MouseMove(tb->m_hWnd, p.x, p.y);
  EXPECT_EQ(QelFrom950(frame->m_wndStatusBar.GetPaneText(0).GetString()).toStdString(), U8(u8"開啟檔案"));
  tb->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(QelFrom950(frame->m_wndStatusBar.GetPaneText(0).GetString()).toStdString(), U8(u8"就緒"));
}

TEST_F(ToolBarTest, FixedBarsKeepTheirWrapsOthersFollowTheirDocking) {
  // Wrapped after every second button, as a palette sets its columns.
  tb->SetBarStyle(tb->GetBarStyle() | CBRS_SIZE_FIXED);
  tb->SetButtonStyle(1, tb->GetButtonStyle(1) | TBBS_WRAPPED);
  CSize fixed = tb->CalcFixedLayout(FALSE, TRUE);
  EXPECT_EQ(fixed.cy, 2 * 22 + 2);
  tb->SetBarStyle(tb->GetBarStyle() & ~CBRS_SIZE_FIXED);
  CSize horz = tb->CalcFixedLayout(FALSE, TRUE);
  EXPECT_EQ(horz.cy, 22 + 2);
  EXPECT_EQ(horz.cx, 4 * 23 + 8 + 7);   // and the gripper
  EXPECT_FALSE(tb->GetButtonStyle(1) & TBBS_WRAPPED);
  // Docked at a side: one button a row, the separator a gap of its width.
  CSize vert = tb->CalcFixedLayout(FALSE, FALSE);
  EXPECT_EQ(vert.cx, 23);
  EXPECT_EQ(vert.cy, 4 * 22 + 8 + 7 + 2);   // four buttons, the separator, the gripper, the border
}

TEST(CompiledResources, CursorAndIconFilesBecomeTheirGroupsAndImages) {
  EnsureQApp();
  HINSTANCE res = BarsResources();
  ASSERT_TRUE(res);
  HCURSOR cur = LoadCursor(res, "IDC_TESTPEN");
  ASSERT_NE(cur, nullptr);
  HICON icon = LoadIcon(res, MAKEINTRESOURCE(410));
  ASSERT_NE(icon, nullptr);
  QImage img = QelIconImage(icon);
  ASSERT_EQ(img.size(), QSize(16, 16));
  EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
  EXPECT_EQ(img.pixel(8, 8) | 0xFF000000u, qRgb(255, 128, 0));
  HRSRC tb = FindResourceA(reinterpret_cast<HMODULE>(res), MAKEINTRESOURCE(410), RT_TOOLBAR);
  ASSERT_TRUE(tb);
  EXPECT_EQ(SizeofResource(reinterpret_cast<HMODULE>(res), tb), 8u + 2 * 5);
  DestroyCursor(cur);
  DestroyIcon(icon);
}

}  // namespace
