// The frame's window list and close-all, the layout play, the minimum size by edition and
// full-screen mode over a main frame with composite views.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "formula/selection/selectplandlg.h"
#include "app/bigdatacfg.h"
#include "frame/bigdatapanel.h"
#include "frame/exitpromptdlg.h"
#include "frame/funcbarexpanddlg.h"
#include "app/util/tradstr.h"
#include "info/openers/urlopen.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"
#include "platform/sys/resource.h"
#include "frame/mainframe.h"
#include "frame/toolbarsets.h"
#include "trade/modulehost.h"
#include "units/unitmsg.h"
#include "frametestapp.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/menutest.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "units/padlist.h"
#include "units/viewmanager.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

class FrameLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    UserSettings.StartTips = 0;   // no tip of the day at the start-up message
    frame = MakeShownMainFrame(app);
    ASSERT_NE(nullptr, frame);
    QelTest::Pump();
  }
  void TearDown() override {
    g_hProtectedChildFrame = nullptr;
    g_szFullScreen = SIZE{0, 0};
    CloseMainFrame(app);
  }
  // Three composite views, the second active.
  std::vector<CView*> OpenThree() {
    std::vector<CView*> v;
    for (int i = 0; i < 3; ++i) v.push_back(OpenViewByName("Com"));
    v[1]->GetParentFrame()->ActivateFrame();
    QelTest::Pump();
    return v;
  }
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* frame = nullptr;
  static inline int s_day = 29;
};

TEST(FrameWindowList, TargetSkipsTheActiveView) {
  const struct {
    int id, active, count, target;
  } cases[] = {
      {6102, 1, 3, 0}, {6103, 1, 3, 2},   // second of three active
      {6102, 0, 3, 1}, {6103, 2, 3, 1},
      {6104, 1, 3, -1},                   // past the open views
      {6101, 1, 3, -1}, {6121, 0, 30, -1},   // outside the list
      {6102, -1, 3, 0},                   // no active view: nothing to skip
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.target, WindowListTarget(c.id, c.active, c.count)) << c.id << " " << c.active;
}

TEST_F(FrameLayout, WindowListActivatesTheOthersAndCloseAllKeepsTheMainFrame) {
  const std::vector<CView*> v = OpenThree();
  ASSERT_TRUE(v[0] && v[1] && v[2]);
  ASSERT_EQ(v[1], g_ViewManager.m_pActiveView);
  frame->SendMessage(WM_COMMAND, 6102, 0);
  QelTest::Pump();
  EXPECT_EQ(v[0], g_ViewManager.m_pActiveView);
  v[1]->GetParentFrame()->ActivateFrame();
  QelTest::Pump();
  frame->SendMessage(WM_COMMAND, 6103, 0);
  QelTest::Pump();
  EXPECT_EQ(v[2], g_ViewManager.m_pActiveView);
  frame->SendMessage(WM_COMMAND, 6101, 0);
  QelTest::Pump();
  EXPECT_EQ(v[2], g_ViewManager.m_pActiveView) << "6101 does nothing";

  const HWND main = v[0]->GetParentFrame()->GetSafeHwnd();
  g_hProtectedChildFrame = main;
  EXPECT_EQ((std::vector<HWND>{v[2]->GetParentFrame()->GetSafeHwnd(), v[1]->GetParentFrame()->GetSafeHwnd()}),
            ViewFramesToClose(TRUE));
  frame->SendMessage(WM_COMMAND, kCmdCloseAllViews, 0);
  QelTest::Pump();
  ASSERT_EQ(1, g_ViewManager.GetViewCount());
  EXPECT_EQ(v[0], g_ViewManager.m_views[0]);
  EXPECT_TRUE(::IsWindow(main));
}

TEST_F(FrameLayout, BackForwardAndTheWindowCommands) {
  const std::vector<CView*> v = OpenThree();
  v[2]->GetParentFrame()->ActivateFrame();
  QelTest::Pump();
  ASSERT_EQ(v[2], g_ViewManager.m_pActiveView);
  frame->SendMessage(WM_COMMAND, 33046, 0);   // back
  QelTest::Pump();
  EXPECT_NE(v[2], g_ViewManager.m_pActiveView);
  frame->SendMessage(WM_COMMAND, 33047, 0);   // forward again
  QelTest::Pump();
  EXPECT_EQ(v[2], g_ViewManager.m_pActiveView);

  frame->SendMessage(WM_COMMAND, 33166, 0);
  QelTest::Pump();
  EXPECT_TRUE(frame->IsZoomed());
  frame->SendMessage(WM_COMMAND, 33166, 0);
  QelTest::Pump();
  EXPECT_FALSE(frame->IsZoomed());
  if (frame->GetTreeBar().GetSafeHwnd()) {
    frame->ShowSideBar(frame->GetTreeBar(), TRUE);
    frame->SendMessage(WM_COMMAND, 33051, 0);
    EXPECT_FALSE(frame->GetTreeBar().IsWindowVisible());
  }
}

TEST(FrameLayoutPlay, NextLayoutOfTheGroupWithItsPlayFlag) {
  const std::vector<PadInfo> saved = PadList;
  const int sys = PadSysCount, cloud = PadCloudCount;
  auto pad = [](short kind, BYTE group, int play) {
    PadInfo p{};
    p.kind = kind;
    p.group = group;
    p.showShortCut = play;
    return p;
  };
  PadList = {pad(1, 0, 1), pad(0, 0, 1), pad(0, 0, 0), pad(0, 1, 1), pad(0, 0, 1)};
  PadSysCount = 1;
  PadCloudCount = 0;
  EXPECT_EQ(1, NextPlayedLayout(-1, 0));   // the system layout is never played
  EXPECT_EQ(4, NextPlayedLayout(1, 0));    // the unflagged one and the other group skipped
  EXPECT_EQ(1, NextPlayedLayout(4, 0));    // round again
  EXPECT_EQ(3, NextPlayedLayout(3, 1));    // the only one of its group, again
  EXPECT_EQ(-1, NextPlayedLayout(-1, 2));
  PadList = saved;
  PadSysCount = sys;
  PadCloudCount = cloud;
}

TEST_F(FrameLayout, PlayWithoutAFlaggedLayoutStaysOnQuietly) {
  const std::vector<PadInfo> saved = PadList;
  const int sys = PadSysCount, cloud = PadCloudCount;
  PadInfo unflagged{};
  std::snprintf(unflagged.name, sizeof unflagged.name, "quiet");
  PadList = {unflagged};
  PadSysCount = PadCloudCount = 0;
  Scope scope;
  scope.AnswerBox(u8"自动播放定制版面", IDYES);
  frame->SendMessage(WM_COMMAND, kCmdPlayLayouts, 0);
  EXPECT_TRUE(frame->IsPlayingLayouts());
  EXPECT_EQ(-1, frame->LayoutPlayPosition()) << "no layout sent";
  EXPECT_EQ(1, scope.Count(Kind::MessageBox)) << "only the question";
  scope.AnswerBox(u8"自动播放已停止", IDOK);
  frame->SendMessage(WM_COMMAND, kCmdPlayLayouts, 0);
  EXPECT_FALSE(frame->IsPlayingLayouts());
  PadList = saved;
  PadSysCount = sys;
  PadCloudCount = cloud;
}

TEST(FrameMinimumSize, ByBrokerEdition) {
  const struct {
    int broker;
    BOOL light;
    int emb;
    LONG cx, cy;
  } cases[] = {{2, FALSE, 0, 795, 400}, {2, TRUE, 2, 795, 400}, {3, FALSE, 0, 1040, 630},
               {4, FALSE, 0, 640, 365}, {22, FALSE, 0, 970, 630}, {27, FALSE, 0, 920, 630},
               {0, TRUE, 0, 830, 630},  {0, FALSE, 2, 400, 250}, {0, FALSE, 0, 640, 426},
               {99, FALSE, 0, 640, 426}};
  for (const auto& c : cases) {
    const SIZE s = MinTrackSizeOf(c.broker, c.light, c.emb);
    EXPECT_EQ(c.cx, s.cx) << c.broker;
    EXPECT_EQ(c.cy, s.cy) << c.broker;
  }
  const RECT on{0, 0, 800, 600}, offLeft{-300, 0, 500, 600}, offBelow{0, 500, 800, 1300}, tiny{-500, -500, -450, -450};
  EXPECT_TRUE(IsRectOnScreen(on, FALSE, 1024, 768));
  EXPECT_FALSE(IsRectOnScreen(offLeft, FALSE, 1024, 768));
  EXPECT_FALSE(IsRectOnScreen(offBelow, FALSE, 1024, 768));
  EXPECT_TRUE(IsRectOnScreen(tiny, FALSE, 1024, 768)) << "smaller than 100 pixels";
  EXPECT_TRUE(IsRectOnScreen(offLeft, TRUE, 1024, 768)) << "minimised";
}

TEST_F(FrameLayout, TheMainWindowAsksItsMinimumSize) {
  MINMAXINFO info{};
  frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(640, info.ptMinTrackSize.x);
  EXPECT_EQ(426, info.ptMinTrackSize.y);
}

// The strategy edition's notice before plans run: dialog 545 once a day while its box is ticked,
// every time while it is not; other editions none.
TEST_F(FrameLayout, TheStrategyRiskNoticeShowsOnceADayWhenTicked) {
  const int edition = g_TolvaneXG;
  char savedUser[sizeof g_UserDir];
  std::strcpy(savedUser, g_UserDir);
  std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", MakeTestRoot("risknotice").c_str());
  const std::string ini = std::string(g_UserDir) + "user.ini";
  SetSelectPlanClock([](SYSTEMTIME* st) {
    *st = SYSTEMTIME{};
    st->wYear = 2026;
    st->wMonth = 12;
    st->wDay = static_cast<WORD>(s_day);
    st->wHour = 10;
  });
  Scope scope;
  int tick = 0;
  scope.AnswerDialog(kSmallPromptDlgId, [&](CWnd* d) {
    ::SendMessage(::GetDlgItem(d->GetSafeHwnd(), CExitPromptDlg::kCheckId), BM_SETCHECK,
                  tick ? BST_CHECKED : BST_UNCHECKED, 0);
    QelCtlTest::Press(d, IDOK);
  });
  g_TolvaneXG = 0;
  EXPECT_TRUE(ConfirmXgRiskNotice(frame));
  EXPECT_EQ(0, scope.Count(Kind::Dialog));
  g_TolvaneXG = 1;
  s_day = 29;
  EXPECT_TRUE(ConfirmXgRiskNotice(frame));   // unticked: shown again
  EXPECT_TRUE(ConfirmXgRiskNotice(frame));
  EXPECT_EQ(2, scope.Count(Kind::Dialog));
  tick = 1;
  EXPECT_TRUE(ConfirmXgRiskNotice(frame));
  EXPECT_EQ(20261229, GetPrivateProfileInt("Other", "CheckTolvaneXGDate", 0, ini.c_str()));
  EXPECT_TRUE(ConfirmXgRiskNotice(frame));   // ticked today: not again
  EXPECT_EQ(3, scope.Count(Kind::Dialog));
  s_day = 30;
  EXPECT_TRUE(ConfirmXgRiskNotice(frame));   // the next day
  EXPECT_EQ(4, scope.Count(Kind::Dialog));
  SetSelectPlanClock(nullptr);
  g_TolvaneXG = edition;
  std::strcpy(g_UserDir, savedUser);
}

TEST_F(FrameLayout, CtrlPTwiceRestoresPlacementAndBars) {
  ASSERT_NE(nullptr, OpenViewByName("Com"));
  QelTest::Pump();
  frame->MoveWindow(10, 20, 900, 600);
  QelTest::Pump();
  WINDOWPLACEMENT before{};
  before.length = sizeof before;
  frame->GetWindowPlacement(&before);
  const BOOL toolBar = frame->GetMainToolBar().IsWindowVisible();
  const BOOL statusBar = frame->GetStatusBar().IsWindowVisible();
  const BOOL treeBar = frame->GetTreeBar().GetSafeHwnd() && frame->GetTreeBar().IsWindowVisible();

  Scope scope;
  scope.AnswerDialog(kSmallPromptDlgId, IDOK);
  QelTest::KeyPress(frame->m_hWnd, 'P', Qt::ControlModifier);
  QelTest::Pump();
  ASSERT_TRUE(frame->IsFullScreen());
  EXPECT_EQ(1, scope.Count(Kind::Dialog));
  SIZE full{};
  EXPECT_TRUE(frame->GetFullScreenSize(&full));
  EXPECT_GT(full.cx, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_FALSE(frame->GetMainToolBar().IsWindowVisible());
  EXPECT_FALSE(frame->GetStatusBar().IsWindowVisible());

  QelTest::KeyPress(frame->m_hWnd, 'P', Qt::ControlModifier);
  QelTest::Pump();
  EXPECT_FALSE(frame->IsFullScreen());
  EXPECT_FALSE(frame->GetFullScreenSize(&full));
  WINDOWPLACEMENT after{};
  after.length = sizeof after;
  frame->GetWindowPlacement(&after);
  EXPECT_EQ(before.showCmd, after.showCmd);
  EXPECT_TRUE(::EqualRect(&before.rcNormalPosition, &after.rcNormalPosition));
  EXPECT_EQ(toolBar, frame->GetMainToolBar().IsWindowVisible());
  EXPECT_EQ(statusBar, frame->GetStatusBar().IsWindowVisible());
  EXPECT_EQ(treeBar, frame->GetTreeBar().GetSafeHwnd() && frame->GetTreeBar().IsWindowVisible());
}

}  // namespace

namespace {

// The main tool bar's context sets (message 5137): the base buttons and the set's, each with its
// image and arrow; the current set again or -1 changes nothing; sets outside 1 to 4 ask the frame
// to fit its areas (2128 with 3).
TEST_F(FrameLayout, ToolBarSetsRebuildTheMainToolBar) {
  CToolBar& bar = frame->GetMainToolBar();
  auto posted = [&] {
    std::vector<WPARAM> fits;
    MSG m;
    while (PeekMessage(&m, frame->GetSafeHwnd(), kMsgFitWorkArea, kMsgFitWorkArea, PM_REMOVE)) fits.push_back(m.wParam);
    return fits;
  };
  auto ids = [&] {
    std::vector<UINT> out;
    for (int i = 0; i < bar.GetCount(); ++i) out.push_back(bar.GetItemID(i) == ID_SEPARATOR ? 0u : bar.GetItemID(i));
    return out;
  };
  frame->SendMessage(kMsgScreenKind, 1, 0);
  posted();
  EXPECT_EQ(0, frame->SendMessage(kMsgScreenKind, 0, 0));
  EXPECT_EQ(std::vector<WPARAM>{3}, posted());
  EXPECT_EQ(22u, ids().size());
  EXPECT_EQ(12, frame->SendMessage(kMsgScreenKind, 12, 0));
  EXPECT_EQ(std::vector<WPARAM>{3}, posted());
  const std::vector<UINT> want = {4439,  6001, 6002, 645, 33039, 33040, 33041, 33065, 622,   605, 570,
                                  33029, 33031, 33188, 0, 34393, 33654, 0,     33235, 33292, 32792, 4104};
  EXPECT_EQ(want, ids());
  // Images: the base buttons in order, a set button by its place in the image list after them.
  struct Button {
    UINT id;
    int image;
    bool arrow;
  } buttons[] = {{4439, 0, false}, {33188, 13, true}, {34393, 14 + 39, false}, {33292, 14 + 27, true},
                 {4104, 14 + 2, false}};
  for (const Button& b : buttons) {
    const int i = bar.CommandToIndex(b.id);
    ASSERT_GE(i, 0) << b.id;
    UINT id = 0, style = 0;
    int image = -1;
    bar.GetButtonInfo(i, id, style, image);
    EXPECT_EQ(b.image, image) << b.id;
    EXPECT_EQ(b.arrow, (style & TBSTYLE_DROPDOWN) != 0) << b.id;
  }
  // The current set, -1 and a number past 13 leave the bar; sets 1 to 4 post nothing.
  for (WPARAM same : {WPARAM(12), WPARAM(-1), WPARAM(14)}) {
    EXPECT_EQ(12, frame->SendMessage(kMsgScreenKind, same, 0));
    EXPECT_EQ(want, ids());
  }
  EXPECT_TRUE(posted().empty());
  EXPECT_EQ(3, frame->SendMessage(kMsgScreenKind, 3, 0));
  EXPECT_TRUE(posted().empty());
  EXPECT_EQ(kToolBarBaseCount + 2, bar.GetCount());
}

// The tool bar's drop-down arrows: the button's pop-up of menu 455 opens beside it, the period
// button's filled with the periods and "周期设置..."; a button without a pop-up opens nothing.
TEST_F(FrameLayout, ToolBarDropDownsOpenTheirPopups) {
  frame->SendMessage(kMsgScreenKind, 1, 0);
  CToolBar& bar = frame->GetMainToolBar();
  auto drop = [&](UINT id) {
    NMTOOLBAR tb{};
    tb.hdr.hwndFrom = bar.GetSafeHwnd();
    tb.hdr.idFrom = AFX_IDW_TOOLBAR;
    tb.hdr.code = TBN_DROPDOWN;
    tb.iItem = static_cast<int>(id);
    frame->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&tb));
  };
  std::vector<UINT> ids;
  POINT at{};
  int shown = 0;
  QelMenuTest::SetDefault([&](const QelMenuTrackInfo& info) {
    ++shown;
    at = info.pt;
    ids.clear();
    for (int i = 0; i < ::GetMenuItemCount(info.hMenu); ++i) ids.push_back(::GetMenuItemID(info.hMenu, i));
    return 0u;
  });
  drop(33292);
  ASSERT_EQ(1, shown);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(9065u, ids.back());
  for (size_t i = 0; i + 1 < ids.size(); ++i) EXPECT_GE(ids[i], 4200u) << i;
  CRect r;
  bar.GetItemRect(bar.CommandToIndex(33292), &r);
  bar.ClientToScreen(&r);
  EXPECT_EQ(r.right, at.x);
  EXPECT_EQ(r.top, at.y);
  drop(33188);
  EXPECT_EQ(2, shown);
  drop(4104);
  EXPECT_EQ(2, shown);
  QelMenuTest::Reset();
}

// The prompt with a check box in both its dialogs: the box's state is read back whatever closed
// the dialog (Cancel and Escape too); a hidden box leaves the state as set.
namespace {

std::vector<int> g_wizardCalls;
int g_wizardShown = 0;
int FakeShowGN(int code, int, int, int, WORD* out, int) {
  g_wizardCalls.push_back(code);
  if (out) *out = 0;
  if (code == 4) g_wizardShown = 1;
  if (code == 5) g_wizardShown = 0;
  return code == 6 ? g_wizardShown : 1;
}

}  // namespace

// 2128 from the views hides the bars its code names; 59393 and 694 flip their settings; 4104
// moves a saved point that lies 5 pixels from the right edge before showing the drawing bar.
TEST_F(FrameLayout, BarRequestsAndBarCommands) {
  CTreeBar& tree = frame->GetTreeBar();
  CTreeBar& assist = frame->GetAssistBar();
  struct Case {
    WPARAM code;
    bool treeAfter, assistAfter;
  };
  const Case cases[] = {{0, false, true}, {1, true, false}, {2, false, false}, {3, true, true},
                        {4, false, true}, {6, true, true}, {5, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    frame->ShowBar(0, TRUE);
    frame->ShowBar(1, TRUE);
    QelTest::Pump();
    ASSERT_TRUE(tree.IsWindowVisible() && assist.IsWindowVisible());
    frame->SendMessage(kMsgFitWorkArea, c.code, 0);
    QelTest::Pump();
    EXPECT_EQ(c.treeAfter, tree.IsWindowVisible() != FALSE);
    EXPECT_EQ(c.assistAfter, assist.IsWindowVisible() != FALSE);
  }
  EXPECT_TRUE(assist.IsFloatingBar()) << "5 floated the assistant bar";

  const UserSettingsRec saved = UserSettings;
  const BOOL status = frame->GetStatusBar().IsWindowVisible();
  frame->SendMessage(WM_COMMAND, AFX_IDW_STATUS_BAR, 0);
  EXPECT_NE(status, frame->GetStatusBar().IsWindowVisible());
  EXPECT_EQ(UserSettings.bStatusBarShow, status ? 0 : 1);
  frame->SendMessage(WM_COMMAND, AFX_IDW_STATUS_BAR, 0);
  EXPECT_EQ(status, frame->GetStatusBar().IsWindowVisible());
  const int vorb = UserSettings.ShowVorbFuncBar;
  frame->SendMessage(WM_COMMAND, 694, 0);
  EXPECT_EQ(UserSettings.ShowVorbFuncBar, vorb ? 0 : 1);

  CRect main;
  frame->GetWindowRect(&main);
  UserSettings.DrawToolPos_x = main.right - 5;
  UserSettings.DrawToolPos_y = main.top + 20;
  frame->SendMessage(WM_COMMAND, 4104, 0);
  QelTest::Pump();
  EXPECT_EQ(UserSettings.DrawToolPos_x, main.right - 100);
  EXPECT_EQ(UserSettings.DrawToolPos_y, main.top + main.Height() / 10);
  EXPECT_TRUE(frame->GetDrawToolBar().IsWindowVisible());
  frame->SendMessage(WM_COMMAND, 4104, 0);
  EXPECT_FALSE(frame->GetDrawToolBar().IsWindowVisible());
  UserSettings = saved;
}

// 4002 shows the watch wizard when the module says it is hidden and hides it otherwise; with
// RunType 2 minimising shows it and restoring hides it; without the module's entry nothing
// happens.
TEST_F(FrameLayout, WatchWizardFollowsTheModuleAndTheMinimise) {
  const ModuleEntryPointers kept = g_ModuleEntry;
  const UserSettingsRec saved = UserSettings;
  g_ModuleEntry.pQEL_ShowGN = nullptr;
  frame->SendMessage(WM_COMMAND, 4002, 0);
  EXPECT_FALSE(frame->IsWatchWizardShown());

  g_ModuleEntry.pQEL_ShowGN = &FakeShowGN;
  g_wizardCalls.clear();
  g_wizardShown = 0;
  // The commands (queries, 6, left out: the menu's check mark asks too).
  auto commands = [] {
    std::vector<int> out;
    for (int c : g_wizardCalls)
      if (c != 6) out.push_back(c);
    return out;
  };
  frame->SendMessage(WM_COMMAND, 4002, 0);
  EXPECT_TRUE(frame->IsWatchWizardShown());
  frame->SendMessage(WM_COMMAND, 4002, 0);
  EXPECT_FALSE(frame->IsWatchWizardShown());
  frame->SendMessage(WM_COMMAND, 4003, 0);
  EXPECT_EQ(commands(), (std::vector<int>{4, 5, 7}));

  g_wizardCalls.clear();
  UserSettings.RunType = 2;
  UserSettings.Min2Tray = 0;
  frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  QelTest::Pump();
  EXPECT_TRUE(g_wizardShown);
  frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  QelTest::Pump();
  EXPECT_FALSE(g_wizardShown);
  EXPECT_EQ(commands(), (std::vector<int>{4, 5}));
  g_ModuleEntry = kept;
  UserSettings = saved;
}

// The expand button: sized by its first image, the image by state and hover, the tooltip by the
// state at the next hover, two clicks back to the first state, keys swallowed; without the
// images the window is 0 x 0.
TEST_F(FrameLayout, FuncBarExpandButton) {
  EXPECT_EQ(CFuncBarExpandDlg::ImageFor(TRUE, TRUE), 0);
  EXPECT_EQ(CFuncBarExpandDlg::ImageFor(TRUE, FALSE), 1);
  EXPECT_EQ(CFuncBarExpandDlg::ImageFor(FALSE, FALSE), 2);
  EXPECT_EQ(CFuncBarExpandDlg::ImageFor(FALSE, TRUE), 3);

  g_bFuncBarExpanded = 0;
  CFuncBarExpandDlg dlg(frame);
  ASSERT_TRUE(dlg.Create(kFuncBarExpandDlgId, frame));
  EXPECT_EQ(dlg.GetButtonSize(), CSize(10, 56));
  CRect rc;
  dlg.GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(10, 56));
  EXPECT_TRUE(dlg.GetExStyle() & WS_EX_LAYERED);

  dlg.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 20));
  EXPECT_EQ(dlg.TipText(), ToTradStr("点击展开功能栏"));
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
  EXPECT_EQ(g_bFuncBarExpanded, 1);
  dlg.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 21));
  EXPECT_EQ(dlg.TipText(), ToTradStr("点击展开功能栏")) << "the text follows only after a leave";
  dlg.SendMessage(WM_MOUSELEAVE, 0, 0);
  dlg.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 20));
  EXPECT_EQ(dlg.TipText(), ToTradStr("点击收起功能栏"));
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
  EXPECT_EQ(g_bFuncBarExpanded, 0);

  MSG key{dlg.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0, 0, {}};
  EXPECT_TRUE(dlg.PreTranslateMessage(&key));
  key.message = WM_SYSKEYDOWN;
  EXPECT_TRUE(dlg.PreTranslateMessage(&key));
  dlg.DestroyWindow();

  const HINSTANCE library = AfxGetResourceHandle();
  AfxSetResourceHandle(::GetModuleHandle(nullptr));
  CFuncBarExpandDlg bare(frame);
  AfxSetResourceHandle(library);
  EXPECT_EQ(bare.GetButtonSize(), CSize(0, 0));
}

// The big-data panel: made only with the module, outside broker edition 20 and with a function
// marked for it; it lists those functions, keeps the expand button on its left edge (on the
// client area's right edge while collapsed), and the button and 2128(6) open and close it.
TEST_F(FrameLayout, BigDataPanelHoldsTheExpandButton) {
  auto func = [](const char* name, int outStand, BOOL enabled, const char* url) {
    BigDataFunc f{};
    std::snprintf(f.name, sizeof f.name, "%s", name);
    std::snprintf(f.url, sizeof f.url, "%s", url);
    f.outStand = outStand;
    f.enabled = enabled;
    return f;
  };
  BigDataSettings s = g_BigData;
  s.funcs = {func("A", 0, TRUE, ""), func("B", 1, FALSE, ""), func("C", 1, TRUE, "http://www.treeid/cloud_c"),
             func("D", 2, TRUE, "calc.exe")};
  EXPECT_TRUE(WantsBigDataPanel(s, true, 0));
  EXPECT_FALSE(WantsBigDataPanel(s, false, 0));
  EXPECT_FALSE(WantsBigDataPanel(s, true, 20));
  BigDataSettings none = s;
  none.funcs.resize(2);
  EXPECT_FALSE(WantsBigDataPanel(none, true, 0));

  const BigDataSettings saved = g_BigData;
  const int savedOn = g_bBigData;
  g_BigData = s;
  g_bBigData = 1;
  g_bFuncBarExpanded = 0;
  // Made by the frame's creation, before its dock bars.
  CloseMainFrame(app);
  frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  QelTest::Pump();
  EXPECT_FALSE(frame->CreateBigDataPanel()) << "one panel";
  CBigDataPanel* panel = frame->GetBigDataPanel();
  ASSERT_NE(nullptr, panel);
  EXPECT_EQ((std::vector<int>{2, 3}), panel->ListedFuncs());
  CFuncBarExpandDlg* button = panel->GetExpandButton();
  ASSERT_NE(nullptr, button);
  QelTest::Pump();
  auto rectOf = [](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    return r;
  };
  CRect client;
  frame->GetClientRect(&client);
  frame->ClientToScreen(&client);
  const int edge = rectOf(panel).right;   // the panel's right side, beside any other right bar
  EXPECT_LE(edge, client.right);
  CRect b = rectOf(button);
  EXPECT_EQ(b.Size(), CSize(10, 56));
  EXPECT_EQ(0, rectOf(panel).Width()) << "collapsed: no width";
  EXPECT_EQ(edge, b.right);

  button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
  QelTest::Pump();
  EXPECT_EQ(1, g_bFuncBarExpanded);
  ASSERT_TRUE(panel->IsWindowVisible());
  const CRect p = rectOf(panel);
  EXPECT_GT(p.Width(), 0);
  EXPECT_EQ(edge, p.right);
  b = rectOf(button);
  EXPECT_EQ(p.left, b.right);
  EXPECT_EQ(p.top + (p.Height() - 56) / 2, b.top);

  frame->SendMessage(kMsgFitWorkArea, 6, 0);
  QelTest::Pump();
  EXPECT_EQ(0, g_bFuncBarExpanded);
  EXPECT_EQ(0, rectOf(panel).Width());
  EXPECT_EQ(edge, rectOf(button).right);

  // With the tool bar docked on the right the panel lies inside it, so the button stays within
  // the window; a click there reaches the button even after the frame came to the front.
  frame->DockControlBar(&frame->GetMainToolBar(), AFX_IDW_DOCKBAR_RIGHT);
  frame->ShowControlBar(&frame->GetMainToolBar(), TRUE, FALSE);
  frame->RecalcLayout();
  QelTest::Pump();
  const CRect tools = rectOf(&frame->GetMainToolBar());
  ASSERT_GT(tools.Width(), 0);
  b = rectOf(button);
  EXPECT_LE(rectOf(panel).right, tools.left);
  EXPECT_EQ(rectOf(panel).right, b.right);
  EXPECT_TRUE(client.PtInRect(b.TopLeft()) && b.right <= client.right) << "inside the client area";
  ::SetWindowPos(frame->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  frame->SetActiveWindow();
  QelTest::Pump();
  EXPECT_EQ(button->GetSafeHwnd(), ::WindowFromPoint(b.CenterPoint())) << "the owned button stays above the frame";
  button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
  QelTest::Pump();
  EXPECT_EQ(1, g_bFuncBarExpanded);
  EXPECT_LE(rectOf(panel).right, tools.left);
  EXPECT_EQ(rectOf(panel).left, rectOf(button).right);
  frame->SendMessage(kMsgFitWorkArea, 6, 0);
  QelTest::Pump();

  // A listed function opens its internal or web address; any other address is not run.
  std::vector<std::string> opened;
  SetInnerUrlHandler([&](const std::string& c) { opened.push_back(c); });
  EXPECT_TRUE(panel->OpenFunc(0));
  EXPECT_FALSE(panel->OpenFunc(1));
  EXPECT_FALSE(panel->OpenFunc(2));
  EXPECT_EQ((std::vector<std::string>{"cloud_c"}), opened);
  SetInnerUrlHandler(nullptr);
  g_BigData = saved;
  g_bBigData = savedOn;
}

TEST(ExitPrompt, CheckStateAfterEveryClose) {
  struct Case {
    bool small;
    int showCheck;
    bool untick;
    int button;    // a button id, or 0 for Escape
    INT_PTR result;
    int check;
  } cases[] = {
      {false, 1, true, IDCANCEL, IDCANCEL, 0},
      {false, 1, false, IDOK, IDOK, 1},
      {false, 0, false, IDCANCEL, IDCANCEL, 1},
      {true, 1, true, IDOK, IDOK, 0},
      {true, 1, true, 0, IDCANCEL, 0},
      {true, 0, false, 0, IDCANCEL, 1},
  };
  for (const Case& c : cases) {
    Scope scope;
    bool hidden = false, hasCancel = true;
    scope.AnswerDialog(c.small ? kSmallPromptDlgId : kExitPromptDlgId, [&](CWnd* d) {
      hidden = !d->GetDlgItem(CExitPromptDlg::kCheckId)->IsWindowVisible();
      hasCancel = d->GetDlgItem(IDCANCEL) != nullptr;
      if (c.untick) d->CheckDlgButton(CExitPromptDlg::kCheckId, BST_UNCHECKED);
      if (c.button) QelCtlTest::Press(d, c.button);
      else QelCtlTest::Key(d, VK_ESCAPE);
    });
    std::unique_ptr<CExitPromptDlg> dlg = c.small ? std::make_unique<CExitPromptDlg>(CExitPromptDlg::Small{}, nullptr)
                                                  : std::make_unique<CExitPromptDlg>(nullptr);
    dlg->m_strPrompt = "提示文字";
    dlg->m_strCheckText = "总是进行提示";
    dlg->m_bShowCheck = c.showCheck;
    EXPECT_EQ(c.result, dlg->DoModal()) << c.small << c.showCheck << c.button;
    EXPECT_EQ(c.check, dlg->m_bCheck) << c.small << c.showCheck << c.button;
    EXPECT_EQ(c.showCheck == 0, hidden);
    EXPECT_EQ(!c.small, hasCancel);
  }
}

}  // namespace
