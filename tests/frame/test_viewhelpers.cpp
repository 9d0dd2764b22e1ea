// The view registry helpers and the show-in-view calls over a main frame with composite views,
// the child frame's refusals, and the frame utility functions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/editions.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "frame/frameutil.h"
#include "frame/viewhelpers.h"
#include "frametestapp.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctlconst.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

class ViewHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = MakeShownMainFrame(app);
    ASSERT_NE(nullptr, frame);
    CRecComView::Log().clear();
  }
  void TearDown() override {
    UserSettings.CycleReturn = 0;
    g_szFullScreen = SIZE{0, 0};
    g_hProtectedChildFrame = nullptr;
    CloseMainFrame(app);
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const auto& g : CRecComView::Log()) out.push_back(g.msg);
    return out;
  }
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* frame = nullptr;
};

TEST_F(ViewHelpers, FindReturnsTheFirstRegisteredViewOfTheTypeAndActivatesItsFrame) {
  CView* first = OpenViewByName("Com");
  CView* second = OpenViewByName("Com");
  ASSERT_TRUE(first && second && first != second);
  EXPECT_EQ(second, g_ViewManager.m_pActiveView);
  EXPECT_EQ(first, FindViewByName("Com"));
  QelTest::Pump();
  EXPECT_EQ(first->GetParentFrame(), frame->MDIGetActive());
  EXPECT_EQ(nullptr, FindViewByName("com"));      // names are compared exactly
  EXPECT_EQ(nullptr, OpenViewByName("Grid"));     // no template for a view not built
  EXPECT_EQ(first, GetOrOpenView("Com"));
}

// Esc in the active view goes back to the previously active view; Esc with the focus outside the
// active view, or with no view to go back to, is left to the window that has the focus.
TEST_F(ViewHelpers, EscapeInTheActiveViewGoesBackAView) {
  CView* first = OpenViewByName("Com");
  CView* second = OpenViewByName("Com");
  ASSERT_TRUE(first && second && first != second);
  QelTest::Pump();
  ASSERT_EQ(second, g_ViewManager.m_pActiveView);
  auto escape = [&](CWnd* target) {
    MSG m{};
    m.hwnd = target->GetSafeHwnd();
    m.message = WM_KEYDOWN;
    m.wParam = VK_ESCAPE;
    m.lParam = 1;  // a typed key's repeat count
    return frame->PreTranslateMessage(&m);
  };
  frame->SetFocus();
  EXPECT_FALSE(escape(frame));
  EXPECT_EQ(second, g_ViewManager.m_pActiveView);
  second->SetFocus();
  EXPECT_TRUE(escape(second));
  QelTest::Pump();
  EXPECT_EQ(first, g_ViewManager.m_pActiveView);
  first->SetFocus();
  EXPECT_FALSE(escape(first));   // the first view: nowhere back
  EXPECT_EQ(first, g_ViewManager.m_pActiveView);
  // The back command (the tool bar's arrow) goes back wherever the focus is.
  CView* third = OpenViewByName("Com");
  QelTest::Pump();
  ASSERT_EQ(third, g_ViewManager.m_pActiveView);
  frame->SetFocus();
  frame->SendMessage(WM_COMMAND, kCmdGoBack, 0);
  QelTest::Pump();
  EXPECT_EQ(first, g_ViewManager.m_pActiveView);
}

// The main window's function keys ask the composite view for their functions; F5 goes to the
// analysis screen, or once to 508 after F1 (502) asked from the K-line screen; Ctrl+0 to Ctrl+5
// post their commands, and the digits alone are left to the view.
TEST_F(ViewHelpers, FunctionKeysAndCtrlDigitsOfTheMainWindow) {
  auto* view = static_cast<CComView*>(OpenViewByName("Com"));
  ASSERT_NE(nullptr, view);
  QelTest::Pump();
  auto key = [&](UINT vk) {
    MSG m{};
    m.hwnd = view->GetSafeHwnd();
    m.message = WM_KEYDOWN;
    m.wParam = vk;
    CRecComView::Log().clear();
    const BOOL taken = frame->PreTranslateMessage(&m);
    QelTest::Pump();
    return taken;
  };
  auto function = [&] {
    for (const auto& g : CRecComView::Log())
      if (g.msg == kMsgShowFunc) return static_cast<int>(g.w);
    return -1;
  };
  const std::pair<UINT, int> keys[] = {{VK_F1, 502}, {VK_F2, 503}, {VK_F3, 102}, {VK_F4, 108}};
  view->m_nKindField = 0x10000;   // the intraday screen
  for (auto [vk, f] : keys) {
    EXPECT_TRUE(key(vk)) << vk;
    EXPECT_EQ(f, function()) << vk;
  }
  // F5 by the screen the view shows (each function above may have changed it).
  auto f5On = [&](int kindField) {
    view->m_nKindField = kindField;
    EXPECT_TRUE(key(VK_F5));
    return function();
  };
  EXPECT_EQ(501, f5On(0x20000));   // the K-line screen
  view->m_nKindField = 0x20000;
  EXPECT_TRUE(key(VK_F1));
  EXPECT_EQ(508, f5On(0x20000));
  EXPECT_EQ(501, f5On(0x20000));   // the mark is used once
  view->m_nKindField = 0x10000;
  EXPECT_TRUE(key(VK_F1));         // asked from the intraday screen: no mark
  EXPECT_EQ(501, f5On(0x20000));
  EXPECT_EQ(300, f5On(0x10000));   // the intraday screen: always the analysis screen

  auto posted = [&] {
    std::vector<WPARAM> out;
    MSG m;
    while (PeekMessage(&m, frame->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
      out.push_back(m.wParam);
    return out;
  };
  posted();
  EXPECT_FALSE(key('1'));
  QelTest::KeyDown(frame->GetSafeHwnd(), VK_CONTROL, Qt::ControlModifier);
  QelTest::Pump();
  ASSERT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  posted();
  for (UINT vk = '0'; vk <= '5'; ++vk) {
    MSG m{};
    m.hwnd = view->GetSafeHwnd();
    m.message = WM_KEYDOWN;
    m.wParam = vk;
    EXPECT_TRUE(frame->PreTranslateMessage(&m)) << vk;
  }
  EXPECT_EQ((std::vector<WPARAM>{33263, 245, 246, 59392, 59393, 33315}), posted());
  QelTest::KeyUp(frame->GetSafeHwnd(), VK_CONTROL);
  QelTest::Pump();
}

// The menu commands "即時分析" and "技術分析" show the intraday (501) and K-line (300) screens.
TEST_F(ViewHelpers, TheAnalysisCommandsAskTheCompositeViewForTheirScreens) {
  OpenViewByName("Com");
  for (auto [command, function] : {std::pair<UINT, UINT>{33040, 501}, {33041, 300}}) {
    CRecComView::Log().clear();
    frame->SendMessage(WM_COMMAND, command, 0);
    QelTest::Pump();
    ASSERT_FALSE(CRecComView::Log().empty()) << command;
    EXPECT_EQ(function, CRecComView::Log()[0].w) << command;
  }
}

TEST_F(ViewHelpers, OpenFuncInViewMessagesByKind) {
  EXPECT_EQ(0, OpenFuncInView(0, "600000", 1, 0, 0, nullptr, 0, 0, 0, 0, -1));   // no view yet
  OpenViewByName("Com");
  CRecComView::Log().clear();
  OpenFuncInView(0, "000001", 0, 0, 0, nullptr, 0, 0, 0, 1, -1);
  EXPECT_EQ((std::vector<UINT>{kMsgCurGpChanged}), Messages());
  EXPECT_STREQ("000001", g_PendingShow.code);
  EXPECT_EQ(0, g_PendingShow.market);
  UserSettings.CycleReturn = 2;
  CRecComView::Log().clear();
  OpenFuncInView(0, "000001", 0, 0, 0, nullptr, 0, 0, 0, 1, -1);
  ASSERT_EQ(1u, CRecComView::Log().size());
  EXPECT_EQ(kMsgShowFuncGp, CRecComView::Log()[0].msg);
  EXPECT_EQ(501u, CRecComView::Log()[0].w);
  // Kind 2 with function 900: 2234 (900) and neither the list nor the period.
  CRecComView::Log().clear();
  OpenFuncInView(2, "000001", 0, 900, 0, nullptr, 0, 0, 0, 0, 5);
  QelTest::Pump();
  ASSERT_EQ(1u, CRecComView::Log().size());
  EXPECT_EQ(900u, CRecComView::Log()[0].w);
  // Kind 0 with a period posts the period command 4200 + period.
  CRecComView::Log().clear();
  OpenGpInView("000001", 0, 0, nullptr, 0, 0, 0, 3);
  QelTest::Pump();
  EXPECT_EQ((std::vector<UINT>{kMsgCurGpChanged, WM_COMMAND}), Messages());
  EXPECT_EQ(4203u, CRecComView::Log()[1].w);
  // The functions of the layout view go nowhere without it.
  EXPECT_EQ(0, ShowGpInCurView("000001", 0, 0, 2));   // mode 2 shows nothing
}

// The show calls hand their list to the fixed view as its paging list; a security shown
// without a list that is not in it clears it.
TEST_F(ViewHelpers, TheShowCallsInstallAndClearThePagingList) {
  OpenViewByName("Com");
  const int rows[3] = {5, 6, 7};
  OpenFuncInView(0, "000001", 0, 0, 0, rows, 3, 6, 0, 0, -1);
  int out[10] = {};
  ASSERT_EQ(3, GetCurGpList(out, 10));
  EXPECT_EQ(7, out[2]);
  EXPECT_EQ(2, GetCurGpList(out, 2));   // at most max
  OpenGpInView("000002", 0, 0, nullptr, 0, 0, 0, -1);
  EXPECT_EQ(0, GetCurGpList(out, 10));
}

// Ctrl+M outside a fixed view leaves the list for function 900: the fixed view opens its
// multi-security screen with that list as its paging list.
TEST_F(ViewHelpers, TheMultiSecurityRequestBecomesThePagingList) {
  g_MultiRequest.list = {3, 4, 5, 6};
  g_MultiRequest.current = 5;
  g_PendingShow.function = 900;
  CView* v = OpenViewByName("Com");
  ASSERT_NE(nullptr, v);
  auto* com = static_cast<CComView*>(v);
  EXPECT_EQ(0x70000, com->GetScreenCode());
  int out[8] = {};
  ASSERT_EQ(4, com->GetSecurityList(out, 8));
  EXPECT_EQ(6, out[3]);
  EXPECT_TRUE(g_MultiRequest.list.empty());   // used up
}

TEST_F(ViewHelpers, TheFirstFrameRefusesCloseAndEveryChildStaysMaximised) {
  CView* v = OpenViewByName("Com");
  ASSERT_NE(nullptr, v);
  CFrameWnd* child = v->GetParentFrame();
  g_hProtectedChildFrame = child->GetSafeHwnd();
  child->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  child->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(child->IsZoomed());
  child->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  QelTest::Pump();
  EXPECT_TRUE(IsWindow(g_hProtectedChildFrame));
  // Full-screen mode caps the maximised size.
  g_szFullScreen = SIZE{800, 500};
  MINMAXINFO info{};
  child->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(800, info.ptMaxSize.x);
  EXPECT_EQ(500, info.ptMaxTrackSize.y);
}

TEST_F(ViewHelpers, CurrentSecurityAndRecolour) {
  EXPECT_EQ(-1, GetCurGpIndex());
  CView* v = OpenViewByName("Com");
  EXPECT_EQ(static_cast<CComView*>(v)->GetCurrentSecurity(), GetCurGpIndex());
  g_nCurGpOverride = 77;
  EXPECT_EQ(77, GetCurGpIndex());
  g_nCurGpOverride = -1;
  // A scheme change with the flag 0 recolours every open view, the active one included.
  OpenViewByName("Com");
  LoadColorSchemes();
  CRecComView::Log().clear();
  ApplyColorScheme(0, FALSE);
  EXPECT_EQ((std::vector<UINT>{kUmRelayout, kUmRelayout}), Messages());
  CRecComView::Log().clear();
  ApplyColorScheme(0, TRUE);   // with the flag only the active view
  EXPECT_EQ((std::vector<UINT>{kUmRelayout}), Messages());
}

// The timed refreshes pause outside the sessions widened by 18 minutes, whatever the network
// setting (1, the default, included).
TEST(FrameUtil, NoRefreshOutsideTheSessions) {
  ResetMarketSessions();
  g_bClosedDay = 0;
  static SYSTEMTIME now;
  SetLocalTimeSource([](SYSTEMTIME* out) { *out = now; });
  const struct {
    int hour, minute, noRefresh;
  } cases[] = {{20, 0, 1}, {3, 0, 1}, {9, 11, 1}, {9, 12, 0}, {10, 0, 0}, {12, 0, 1},
               {15, 18, 0}, {15, 19, 1}};
  for (int net : {0, 1, 4}) {
    UserSettings.NetCondition = net;
    for (const auto& c : cases) {
      now = SYSTEMTIME{};
      now.wYear = 2015;
      now.wMonth = 6;
      now.wDay = 19;
      now.wHour = static_cast<WORD>(c.hour);
      now.wMinute = static_cast<WORD>(c.minute);
      EXPECT_EQ(c.noRefresh, IsNoRefreshTime()) << net << " " << c.hour << ":" << c.minute;
    }
  }
  UserSettings.NetCondition = 1;
  SetLocalTimeSource(nullptr);
}

TEST(FrameUtil, SmallHelpers) {
  EXPECT_EQ(0, PtInRangeXY(10, 10, 20, 20, 10, 15));   // strict on every side
  EXPECT_EQ(1, PtInRangeXY(10, 10, 20, 20, 11, 15));
  EXPECT_EQ(0, IsMenuCmdHidden(455, 0));
  EXPECT_EQ(0, IsMenuCmdHidden(1, 0));
  // The broker portfolio item follows the edition's broker-combination switch.
  EXPECT_EQ(1, IsMenuCmdHidden(32873, 0));
  g_bBrokerCombination = 1;
  EXPECT_EQ(0, IsMenuCmdHidden(32873, 0));
  g_bBrokerCombination = 0;
  RECT r{1, 2, 3, 4};
  ClearRect(&r);
  EXPECT_EQ(0, r.right);
}

TEST(FrameUtil, TheTickerAsksForTheSlotsAndTheF9Security) {
  const TickerSecurity kSlots[3] = {{1, "999999"}, {0, ""}, {31, "00700"}};
  // The entries as (market, code) pairs, home ones first.
  auto entries = [&](TickerSecurity f9, bool hk, bool southbound = false) {
    BYTE home[6 * 7], ext[6 * 10];
    int nHome = -1, nExt = -1;
    TickerEntries(kSlots, 3, f9, southbound, hk, home, &nHome, ext, &nExt);
    std::vector<std::pair<int, std::string>> v;
    for (int i = 0; i < nHome; ++i)
      v.emplace_back(home[7 * i], std::string(reinterpret_cast<char*>(home + 7 * i + 1), 6));
    for (int i = 0; i < nExt; ++i)
      v.emplace_back(ext[10 * i], std::string(reinterpret_cast<char*>(ext + 10 * i + 1)));
    return v;
  };
  using V = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ((V{{1, "999999"}, {31, "00700"}}), entries({-1, ""}, false));
  EXPECT_EQ((V{{1, "999999"}, {0, "000001"}, {31, "00700"}}), entries({0, "000001"}, false));
  EXPECT_EQ((V{{1, "999999"}, {31, "00700"}, {27, "HSI"}}), entries({-1, "000001"}, true));
  // An F9 security that is the index itself keeps it from being added twice.
  EXPECT_EQ((V{{1, "999999"}, {31, "00700"}, {27, "HSI"}}), entries({27, "HSI"}, true));
  EXPECT_EQ((V{{1, "999999"}, {31, "00700"}, {47, "IF2401"}, {27, "HSI"}}), entries({47, "IF2401"}, true));
  // The southbound index follows the F9 security and comes before the Hang Seng index.
  EXPECT_EQ((V{{1, "999999"}, {31, "00700"}, {47, "IF2401"}, {71, "SHGGT"}, {27, "HSI"}}),
            entries({47, "IF2401"}, true, true));
  EXPECT_EQ((V{{1, "999999"}, {0, "000001"}, {31, "00700"}, {71, "SHGGT"}}), entries({0, "000001"}, false, true));
}

TEST_F(ViewHelpers, EditFocusCountsOnlyEditableEdits) {
  CEdit edit, readOnly;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), frame, 1001));
  ASSERT_TRUE(readOnly.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(0, 30, 100, 50), frame, 1002));
  edit.SetFocus();
  EXPECT_EQ(1, IsEditFocus());
  readOnly.SetFocus();
  EXPECT_EQ(0, IsEditFocus());
  frame->SetFocus();
  EXPECT_EQ(0, IsEditFocus());
  edit.DestroyWindow();
  readOnly.DestroyWindow();
}

}  // namespace
