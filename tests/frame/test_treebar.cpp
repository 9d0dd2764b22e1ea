// The side bars: their docked sizes through the splitter and the size commands, floating and
// docking again, the pages behind the tab strip and the floating state kept across runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "frame/treebar.h"
#include "platform/docview/frame.h"
#include "platform/sys/profile.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/testfolders.h"

namespace {

// A page that records the messages 2578 and 6470 it gets.
class CRecPage : public CWnd {
  DECLARE_DYNCREATE(CRecPage)
 public:
  static std::vector<std::pair<const CWnd*, UINT>>& Log() {
    static std::vector<std::pair<const CWnd*, UINT>> log;
    return log;
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgTreePageShown || m == 6470) Log().push_back({this, m});
    return CWnd::WindowProc(m, w, l);
  }
};
IMPLEMENT_DYNCREATE(CRecPage, CWnd)

class TreeBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTestRoot("treebar", {"K0002"});
    ASSERT_FALSE(root.empty());
    SetTestFolders(root);
    saved = UserSettings;
    UserSettings.DefaultRestHeight = 260;
    UserSettings.DefaultRestHeight_Jgb = 430;
    g_bRestFloatRead = false;
    CRecPage::Log().clear();
  }
  void TearDown() override {
    for (CFrameWnd* f : frames)
      if (f->GetSafeHwnd()) f->DestroyWindow();
    QelTest::Pump();
    UserSettings = saved;
  }
  // A frame without caption or borders (its client is its size) with the dock bars on every side.
  CFrameWnd* MakeFrame(int cx, int cy) {
    auto* f = new CFrameWnd;
    if (!f->Create(nullptr, "bars", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, cx, cy))) return nullptr;
    f->EnableDocking(CBRS_ALIGN_ANY);
    frames.push_back(f);
    return f;
  }
  // A tree bar made as the frame makes its two, docked at the side given.
  bool MakeBar(CTreeBar& bar, CFrameWnd* frame, UINT side, BOOL sizeButtons, BOOL rememberFloat) {
    bar.SetOptions(TRUE, sizeButtons, rememberFloat);
    if (!bar.Create(frame, side == AFX_IDW_DOCKBAR_LEFT ? 246 : 245, "", 214, UserSettings.DefaultRestHeight,
                    WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM))
      return false;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, side);
    frame->RecalcLayout();
    QelTest::Pump();
    return true;
  }
  // What the frame's edges take of its size.
  CSize Border() {
    CFrameWnd* f = MakeFrame(400, 300);
    CRect c;
    f->GetClientRect(&c);
    const CSize b(400 - c.Width(), 300 - c.Height());
    f->DestroyWindow();
    frames.pop_back();
    return b;
  }
  static CRect RectIn(CWnd* w, CWnd* in) {
    CRect r;
    w->GetWindowRect(&r);
    in->ScreenToClient(&r);
    return r;
  }
  std::string root;
  UserSettingsRec saved{};
  std::vector<CFrameWnd*> frames;
};

TEST_F(TreeBarTest, TheDefaultHeightFitsTheFrameAndBecomesTheRestHeight) {
  struct Case {
    int frameHeight;
    BOOL alt;
    int restBefore, expectHeight, expectRest;
  } cases[] = {
      {300, FALSE, 260, 50, 50},    // 300 - 260 = 40, raised to 50
      {700, FALSE, 260, 260, 260},  // fits
      {600, FALSE, 500, 340, 340},  // lowered to 600 - 260
      {300, TRUE, 260, 285, 260},   // the alternative 430 exceeds the client: client - 15, nothing stored
      {800, TRUE, 260, 430, 260},   // the larger of 430 and 260
  };
  for (const Case& c : cases) {
    UserSettings.DefaultRestHeight = c.restBefore;
    CFrameWnd* frame = MakeFrame(640, c.frameHeight + Border().cy);
    ASSERT_NE(frame, nullptr);
    CTreeBar bar;
    ASSERT_TRUE(MakeBar(bar, frame, AFX_IDW_DOCKBAR_BOTTOM, TRUE, FALSE));
    bar.m_bAltHeight = c.alt;
    bar.SendMessage(WM_COMMAND, kBarCmdDefaultHeight, 0);
    EXPECT_EQ(bar.GetDockedHeight(), c.expectHeight) << c.frameHeight << " alt " << c.alt;
    EXPECT_EQ(UserSettings.DefaultRestHeight, c.expectRest) << c.frameHeight << " alt " << c.alt;
    EXPECT_EQ(RectIn(&bar, frame).Height(), c.expectHeight);
    EXPECT_EQ(RectIn(&bar, frame).bottom, c.frameHeight) << "docked at the bottom";
    bar.DestroyWindow();
  }
  // Full size, then back; a side bar's default width is a third of the frame's.
  CFrameWnd* frame = MakeFrame(900 + Border().cx, 600 + Border().cy);
  CTreeBar bottom, left;
  ASSERT_TRUE(MakeBar(bottom, frame, AFX_IDW_DOCKBAR_BOTTOM, TRUE, FALSE));
  ASSERT_TRUE(MakeBar(left, frame, AFX_IDW_DOCKBAR_LEFT, FALSE, FALSE));
  bottom.SetMaximized(TRUE);
  EXPECT_TRUE(bottom.IsMaximized());
  EXPECT_EQ(bottom.GetDockedHeight(), 600 - 15);
  bottom.SetMaximized(FALSE);
  EXPECT_FALSE(bottom.IsMaximized());
  EXPECT_EQ(bottom.GetDockedHeight(), 260);
  bottom.Minimize();
  EXPECT_TRUE(bottom.IsMinimized());
  EXPECT_EQ(bottom.GetDockedHeight(), 27);
  left.SendMessage(WM_COMMAND, kBarCmdDefaultHeight, 0);
  EXPECT_EQ(left.GetDockedWidth(), (900 + 30) / 3);
  EXPECT_EQ(RectIn(&left, frame).Width(), (900 + 30) / 3);
  // The left bar spans the side beside the bottom bar's strip or over it, never beyond the frame.
  EXPECT_LE(RectIn(&left, frame).bottom, 600);
}

TEST_F(TreeBarTest, TheSplitterSetsTheDockedSizeNeverBelowTheMinimum) {
  CFrameWnd* frame = MakeFrame(800, 600);
  ASSERT_NE(frame, nullptr);
  CTreeBar bottom, left;
  ASSERT_TRUE(MakeBar(bottom, frame, AFX_IDW_DOCKBAR_BOTTOM, TRUE, FALSE));
  ASSERT_TRUE(MakeBar(left, frame, AFX_IDW_DOCKBAR_LEFT, FALSE, FALSE));
  // The splitter answers as a size border at the bar's inner edge.
  CRect b;
  bottom.GetWindowRect(&b);
  EXPECT_EQ(bottom.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(b.left + 50, b.top + 1)), HTTOP);
  EXPECT_EQ(bottom.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(b.left + 50, b.top + 40)), HTCLIENT);
  CRect l;
  left.GetWindowRect(&l);
  EXPECT_EQ(left.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(l.right - 1, l.top + 50)), HTRIGHT);

  // Pressed on the splitter and moved 100 pixels up: 100 higher, remembered as the rest height.
  bottom.SendMessage(WM_NCLBUTTONDOWN, HTTOP, MAKELPARAM(b.left + 50, b.top + 1));
  ASSERT_TRUE(bottom.IsDraggingSplitter());
  CPoint up(b.left + 50, b.top + 1 - 100);
  bottom.ScreenToClient(&up);   // the captured bar's mouse comes in client coordinates
  bottom.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(up.x, static_cast<WORD>(up.y)));
  bottom.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, static_cast<WORD>(up.y)));
  EXPECT_FALSE(bottom.IsDraggingSplitter());
  EXPECT_EQ(bottom.GetDockedHeight(), 360);
  EXPECT_EQ(UserSettings.DefaultRestHeight, 360);
  EXPECT_EQ(RectIn(&bottom, frame).Height(), 360);

  // Dragged far below: the minimum, and the rest height at least 50.
  bottom.GetWindowRect(&b);
  bottom.BeginSplitterDrag(CPoint(b.left + 50, b.top + 1));
  bottom.MoveSplitterDrag(CPoint(b.left + 50, b.top + 1000));
  bottom.EndSplitterDrag(TRUE);
  EXPECT_EQ(bottom.GetDockedHeight(), 27);
  EXPECT_EQ(UserSettings.DefaultRestHeight, 50);

  // A lost capture ends the drag with no change.
  bottom.GetWindowRect(&b);
  bottom.BeginSplitterDrag(CPoint(b.left + 50, b.top + 1));
  bottom.MoveSplitterDrag(CPoint(b.left + 50, b.top - 200));
  frame->SetCapture();
  EXPECT_FALSE(bottom.IsDraggingSplitter());
  ReleaseCapture();
  EXPECT_EQ(bottom.GetDockedHeight(), 27);

  // The left bar grows to the right; at full size its height is not stored.
  left.GetWindowRect(&l);
  left.BeginSplitterDrag(CPoint(l.right - 1, l.top + 50));
  left.MoveSplitterDrag(CPoint(l.right + 60, l.top + 80));
  left.EndSplitterDrag(TRUE);
  EXPECT_EQ(left.GetDockedWidth(), 214 + 61);
  EXPECT_EQ(RectIn(&left, frame).Width(), 214 + 61);
  EXPECT_EQ(UserSettings.DefaultRestHeight, 50) << "a side bar leaves the rest height";
}

TEST_F(TreeBarTest, ADoubleClickFloatsTheBarCentredAndDocksItAgain) {
  CFrameWnd* frame = MakeFrame(800, 600);
  ASSERT_NE(frame, nullptr);
  CTreeBar left;
  ASSERT_TRUE(MakeBar(left, frame, AFX_IDW_DOCKBAR_LEFT, FALSE, FALSE));
  ASSERT_FALSE(left.IsFloatingBar());
  QelTest::DoubleClick(left.m_hWnd, 60, 100);
  QelTest::Pump();
  ASSERT_TRUE(left.IsFloatingBar());
  EXPECT_TRUE(left.IsFloating());
  CRect r;
  left.GetWindowRect(&r);
  EXPECT_GE(r.Width(), 1080 - 2);
  EXPECT_LE(r.Width(), 1250);
  const CSize fl = left.GetFloatSize();
  EXPECT_GE(fl.cx, 1080);
  EXPECT_LE(fl.cx, 1250);
  EXPECT_EQ(fl.cy, 386);
  CRect mini;
  left.GetParentFrame()->GetWindowRect(&mini);
  EXPECT_NEAR(mini.CenterPoint().x, GetSystemMetrics(SM_CXSCREEN) / 2, 20);
  EXPECT_NEAR(mini.CenterPoint().y, GetSystemMetrics(SM_CYSCREEN) / 2, 30);
  left.SendMessage(WM_COMMAND, kBarCmdFloat, 0);
  QelTest::Pump();
  EXPECT_EQ(left.DockSide(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(RectIn(&left, frame).Width(), 214);
  // At full size the float command does nothing.
  left.SetMaximized(TRUE);
  left.SendMessage(WM_COMMAND, kBarCmdFloat, 0);
  QelTest::Pump();
  EXPECT_FALSE(left.IsFloatingBar());
  // The hide command hides it through the frame.
  left.SendMessage(WM_COMMAND, kBarCmdHide, 0);
  EXPECT_FALSE(left.IsWindowVisible());
}

TEST_F(TreeBarTest, PagesShowOneAtATimeAndHearTheBarsMessages) {
  CFrameWnd* frame = MakeFrame(800, 600);
  ASSERT_NE(frame, nullptr);
  CTreeBar left;
  ASSERT_TRUE(MakeBar(left, frame, AFX_IDW_DOCKBAR_LEFT, FALSE, FALSE));
  for (const char* name : {"功能", "资讯", "品种"}) ASSERT_EQ(left.AddPage(name, RUNTIME_CLASS(CRecPage)), 1);
  ASSERT_EQ(left.GetPageCount(), 3);
  EXPECT_EQ(left.AddPage("x", nullptr), 0);
  EXPECT_TRUE(left.GetPage(0)->IsWindowVisible());
  EXPECT_FALSE(left.GetPage(1)->IsWindowVisible());
  EXPECT_FALSE(left.GetPage(2)->IsWindowEnabled());
  EXPECT_EQ(left.GetPage(-1), nullptr);
  // Below the 14-pixel caption, above the tab strip.
  CRect page = RectIn(left.GetPage(0), &left);
  CRect client;
  left.GetClientRect(&client);
  EXPECT_EQ(page.top, 14);
  EXPECT_EQ(page.bottom, client.bottom - 28);
  EXPECT_EQ(RectIn(&left.Tabs(), &left).top, client.bottom - 28);

  struct Case {
    int index, result;
    bool shown;   // 2578 sent to the page
  } cases[] = {{0, 0, false}, {2, 2, true}, {2, 2, false}, {-1, 3, false}, {5, 3, false}, {-4, 2, false}, {1, 1, true}};
  for (const Case& c : cases) {
    CRecPage::Log().clear();
    EXPECT_EQ(left.SelectPage(c.index), c.result) << c.index;
    const std::vector<std::pair<const CWnd*, UINT>> expect =
        c.shown ? std::vector<std::pair<const CWnd*, UINT>>{{left.GetPage(c.index), kMsgTreePageShown}}
                : std::vector<std::pair<const CWnd*, UINT>>{};
    EXPECT_EQ(CRecPage::Log(), expect) << c.index;
  }
  EXPECT_EQ(left.GetCurPage(), 1);
  EXPECT_TRUE(left.GetPage(1)->IsWindowVisible());
  EXPECT_FALSE(left.GetPage(2)->IsWindowVisible());
  // A click on the strip's first tab selects its page.
  CRecPage::Log().clear();
  CRect tab;
  left.Tabs().GetItemRect(0, &tab);
  QelTest::Click(left.Tabs().m_hWnd, tab.CenterPoint().x, tab.CenterPoint().y);
  QelTest::Pump();
  EXPECT_EQ(left.GetCurPage(), 0);
  EXPECT_TRUE(left.GetPage(0)->IsWindowVisible());
  // The pages' messages go to every page; the answer is the count.
  CRecPage::Log().clear();
  EXPECT_EQ(left.SendMessage(6470, 1, 2), 3);
  EXPECT_EQ(CRecPage::Log().size(), 3u);
  // Selecting with the reset-width flag returns the width to 214.
  left.m_bResetWidthOnSelect = TRUE;
  left.m_szVert.cx = 400;
  left.SelectPage(2);
  EXPECT_EQ(RectIn(&left, frame).Width(), 214);
}

TEST_F(TreeBarTest, OnlyABarThatRemembersFloatingFloatsAgainAfterStartUp) {
  const std::string ini = root + "/K0002/user.ini";
  {
    std::ofstream out(ini);
    out << "[Other]\nRestFloat=1\n";
  }
  CFrameWnd* frame = MakeFrame(800, 600);
  ASSERT_NE(frame, nullptr);
  CTreeBar left, bottom;
  ASSERT_TRUE(MakeBar(left, frame, AFX_IDW_DOCKBAR_LEFT, FALSE, FALSE));
  left.UpdateWindow();
  QelTest::Pump();
  EXPECT_FALSE(left.IsFloatingBar()) << "the left tree bar's option is off";
  ASSERT_TRUE(MakeBar(bottom, frame, AFX_IDW_DOCKBAR_BOTTOM, TRUE, TRUE));
  bottom.UpdateWindow();
  QelTest::Pump();
  EXPECT_TRUE(bottom.IsFloatingBar());
  // Docked again and closed: RestFloat 0; a second paint reads nothing again.
  bottom.SendMessage(WM_COMMAND, kBarCmdFloat, 0);
  QelTest::Pump();
  EXPECT_FALSE(bottom.IsFloatingBar());
  bottom.Invalidate();
  bottom.UpdateWindow();
  QelTest::Pump();
  EXPECT_FALSE(bottom.IsFloatingBar());
  bottom.DestroyWindow();
  EXPECT_EQ(GetPrivateProfileInt("Other", "RestFloat", 9, ini.c_str()), 0u);
}

}  // namespace
