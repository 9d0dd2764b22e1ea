// The floating composite ranking: its width for extended markets, its place at the main window's
// corner, the frame's market commands, one window for many commands, the caption buttons and
// the closing that remembers the place for the next opening.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/settings/usersettings.h"
#include "frame/captionbtndlg.h"
#include "frame/mainframe.h"
#include "grid/ranking/zhsortpopdlg.h"
#include "grid/ranking/zhsortunit.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "tests/grid/grid_fixture.h"
#include "units/frameservices.h"

namespace {

TEST(ZhSortPopGeometry, AnExtendedMarketWidensByUpTo320PxShortOfTheMainRightLess10) {
  struct Case {
    int left, width, mainRight;
    BOOL extended;
    int expected;
  };
  const Case cases[] = {
      {100, 700, 1600, TRUE, 1020},    // room enough: the full 320
      {100, 700, 1000, TRUE, 890},     // stops at 1000 - 10
      {100, 700, 700, TRUE, 700},      // never narrower than it started
      {100, 700, 1600, FALSE, 700},    // a domestic category: the initial width
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, ZhSortPopWidth(c.left, c.width, c.mainRight, c.extended)) << c.mainRight;
}

TEST(ZhSortPopGeometry, TheCornerPlaceAndTheRememberedOne) {
  const CRect main(0, 0, 1280, 800);
  const CSize window(700, 500);
  // Above the status bar of a shown main window, 2 px inside its right edge.
  EXPECT_EQ(CPoint(578, 800 - 30 - 500 - 20), ZhSortPopPlace(main, TRUE, FALSE, window, 690, nullptr));
  EXPECT_EQ(CPoint(578, 800 - 33 - 500 - 20), ZhSortPopPlace(main, TRUE, TRUE, window, 690, nullptr));
  EXPECT_EQ(CPoint(578, 800 - 500 - 20), ZhSortPopPlace(main, FALSE, FALSE, window, 690, nullptr));
  const CPoint kept(40, 60);
  EXPECT_EQ(kept, ZhSortPopPlace(main, TRUE, FALSE, window, 690, &kept));
  // A remembered place that would reach more than 10 px past the main window is pulled back.
  const CPoint far(700, 60);
  EXPECT_EQ(CPoint(1280 - 690 - 2, 60), ZhSortPopPlace(main, TRUE, FALSE, window, 690, &far));
}

TEST(ZhSortPopCommands, TheMarketMenuEntriesGiveTheirCategories) {
  const struct {
    UINT id;
    int category;
  } cases[] = {{3000, 0}, {3006, 6}, {3055, 55}, {3200, 200}, {33103, 0}, {33111, 8},
               {33112, 12}, {33113, 13}, {33114, 14}, {33115, 18}, {33116, -1}, {2999, -1}};
  for (const auto& c : cases) EXPECT_EQ(c.category, ZhSortCategoryOfCommand(c.id)) << c.id;
}

class ZhSortPopTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    InitDrawing(1);
    CZhSortPopDlg::ForgetPlace();
    InstallZhSortPopup();
    UserSettings.ZHSortStyle = 1;
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    frame->MoveWindow(0, 0, 1400, 900);
    frame->ShowWindow(SW_SHOW);
    QelTest::Pump();
  }
  void TearDown() override {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    frame = nullptr;
    SetZhSortPopupMaker(nullptr);
    QelTest::Pump();
    GridTest::TearDown();
  }
  CZhSortPopDlg* Popup() const { return static_cast<CZhSortPopDlg*>(frame->ZhSortPopup()); }
  CMainFrame* frame = nullptr;
};

TEST_F(ZhSortPopTest, OneWindowFollowsTheCommandsWidensAndNarrowsAndClosesThroughTheFrame) {
  frame->SendMessage(WM_COMMAND, 33105, 0);   // category 2 of the market menu
  QelTest::Pump();
  CZhSortPopDlg* pop = Popup();
  ASSERT_NE(nullptr, pop);
  ASSERT_NE(nullptr, pop->RankUnit());
  EXPECT_EQ(2, pop->RankUnit()->m_nCategory);
  EXPECT_TRUE(pop->IsWindowVisible());
  CRect main, r;
  frame->GetWindowRect(&main);
  pop->GetWindowRect(&r);
  EXPECT_EQ(main.right - 2, r.right) << "placed at the main window's bottom-right corner";
  const int initialWidth = pop->InitialRect().Width();
  EXPECT_EQ(initialWidth, r.Width());

  frame->SendMessage(WM_COMMAND, 3000 + 50 + 3, 0);   // an extended market
  QelTest::Pump();
  EXPECT_EQ(pop, Popup()) << "no second window";
  EXPECT_EQ(53, pop->RankUnit()->m_nCategory);
  EXPECT_TRUE(pop->IsWide());
  pop->GetWindowRect(&r);
  EXPECT_GT(r.Width(), initialWidth);
  EXPECT_LE(r.Width(), initialWidth + 320);
  EXPECT_LE(r.right, main.right - 2);

  frame->SendMessage(WM_COMMAND, 3006, 0);
  QelTest::Pump();
  pop->GetWindowRect(&r);
  EXPECT_EQ(initialWidth, r.Width()) << "a domestic category restores the initial width";
  EXPECT_FALSE(pop->IsWide());

  // Enter keeps it open and, with nothing selected, opens nothing.
  EXPECT_FALSE(pop->OpenSelected());
  QelTest::KeyPress(pop->m_hWnd, VK_RETURN);
  QelTest::Pump();
  ASSERT_EQ(pop, Popup());

  // Moved by the user, then closed with Esc: the frame releases it, the next one stands there.
  pop->SetWindowPos(nullptr, 120, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  QelTest::KeyPress(pop->m_hWnd, VK_ESCAPE);
  QelTest::Pump();
  EXPECT_EQ(nullptr, Popup());
  CPoint kept;
  ASSERT_TRUE(CZhSortPopDlg::GetRememberedPlace(&kept));
  EXPECT_EQ(CPoint(120, 140), kept);
  frame->SendMessage(WM_COMMAND, 3001, 0);
  QelTest::Pump();
  ASSERT_NE(nullptr, Popup());
  Popup()->GetWindowRect(&r);
  EXPECT_EQ(CPoint(120, 140), r.TopLeft());
}

TEST_F(ZhSortPopTest, EscInTheMainWindowClosesThePopupFirst) {
  frame->SendMessage(WM_COMMAND, 3006, 0);
  QelTest::Pump();
  CZhSortPopDlg* pop = Popup();
  ASSERT_NE(nullptr, pop);
  pop->SetWindowPos(nullptr, 200, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  frame->SetFocus();
  QelTest::KeyPress(frame->m_hWnd, VK_ESCAPE);
  QelTest::Pump();
  EXPECT_EQ(nullptr, Popup());
  CPoint kept;
  ASSERT_TRUE(CZhSortPopDlg::GetRememberedPlace(&kept));
  EXPECT_EQ(CPoint(200, 160), kept);
  // With no pop-up, Esc goes on to what it does otherwise, and opens none.
  QelTest::KeyPress(frame->m_hWnd, VK_ESCAPE);
  QelTest::Pump();
  EXPECT_EQ(nullptr, Popup());
}

TEST_F(ZhSortPopTest, TheCaptionButtonsSwitchTheLayoutAndTheStyle) {
  frame->SendMessage(WM_COMMAND, 3006, 0);
  QelTest::Pump();
  CZhSortPopDlg* pop = Popup();
  ASSERT_NE(nullptr, pop);
  ASSERT_EQ(2, pop->CaptionButtonCount());
  EXPECT_FALSE(pop->GetButtonCheck(0));
  EXPECT_TRUE(pop->GetButtonCheck(1)) << "style 1 checks 3 × 3";
  // Both sit in the caption, left of the window buttons, and a hit there names them.
  CRect w;
  pop->GetWindowRect(&w);
  const CRect b1 = pop->CaptionButtonRect(0), b2 = pop->CaptionButtonRect(1);
  EXPECT_FALSE(b1.IsRectEmpty());
  EXPECT_LT(b2.right, b1.left);
  const CPoint centre(w.left + b1.CenterPoint().x, w.top + b1.CenterPoint().y);
  EXPECT_EQ(CCaptionButtonDlg::kHitButton1,
            pop->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)));

  pop->SendMessage(WM_NCLBUTTONDOWN, CCaptionButtonDlg::kHitButton1, MAKELPARAM(centre.x, centre.y));
  EXPECT_TRUE(pop->GetButtonCheck(0));
  EXPECT_FALSE(pop->GetButtonCheck(1));
  EXPECT_EQ(2, UserSettings.ZHSortStyle);
  EXPECT_EQ(2, pop->RankUnit()->m_nLayout) << "1 × 4";
  pop->ClickCaptionButton(1);
  EXPECT_EQ(1, UserSettings.ZHSortStyle);
  EXPECT_EQ(1, pop->RankUnit()->m_nLayout) << "3 × 3";
  // The buttons are drawn in the caption: the checked one differs from the plain one.
  QelTest::Pump();
  const QImage whole = QelTest::RenderWholeWindow(pop->m_hWnd);
  ASSERT_FALSE(whole.isNull());
  if (const char* out = std::getenv("QEL_ZHSORTPOP_SHOT")) whole.save(out);
  const CRect c1 = pop->CaptionButtonRect(0), c2 = pop->CaptionButtonRect(1);
  EXPECT_NE(whole.pixel(c1.left + 1, c1.top + 1), whole.pixel(c2.left + 1, c2.top + 1));
}

int g_fundRuns = 0, g_fundMode = -1, g_fundSecurity = -1;
void RecordFundHold(CWnd*, int mode, int security) {
  ++g_fundRuns;
  g_fundMode = mode;
  g_fundSecurity = security;
}

TEST_F(ZhSortPopTest, TheFundHoldingCommandsRunTheDialogForTheActiveSecurity) {
  Load({Stock("000001", "平安银行", 0, 10.0f)}, {Stock("600000", "浦发银行", 1, 8.0f)});
  SetFundHoldRunner(&RecordFundHold);
  // The base-data update the commands ask for first goes nowhere here.
  g_nCurGpOverride = IndexOf(1, "600000");
  frame->SendMessage(WM_COMMAND, 34067, 0);
  EXPECT_EQ(1, g_fundRuns);
  EXPECT_EQ(1, g_fundMode) << "the funds holding it";
  EXPECT_EQ(IndexOf(1, "600000"), g_fundSecurity);
  frame->SendMessage(WM_COMMAND, 34068, 0);
  EXPECT_EQ(2, g_fundRuns);
  EXPECT_EQ(0, g_fundMode) << "the fund's top ten";
  g_nCurGpOverride = -1;
  frame->SendMessage(WM_COMMAND, 34067, 0);
  EXPECT_EQ(2, g_fundRuns) << "no security, no dialog";
  SetFundHoldRunner(nullptr);
}

}  // namespace
