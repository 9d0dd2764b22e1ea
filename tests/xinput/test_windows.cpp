// The window layer under the real pointer: a floating tool bar's caption (a press leaves the
// activation and the frame's place alone, a double click docks the bar), a topmost window
// that stays above a normal window activated after it, and an owned pop-up that hands the
// activation back to its frame when clicked.
#include <gtest/gtest.h>

#include <QColor>

#include "platform/ctl/bars.h"
#include "platform/ctl/menu.h"
#include "platform/docview/docview.h"
#include "platform/sys/module.h"
#include "tests/platform_wnd/testapp.h"
#include "tests/xinput/xsteps.h"

namespace {

constexpr UINT kToolBar = 410;  // the bar tests' tool bar

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    if (!xsteps::Available()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
    static HINSTANCE res = reinterpret_cast<HINSTANCE>(LoadLibraryA(QEL_PROGRAM_DIR "/QelBarsTestRes.dll"));
    ASSERT_TRUE(res);
    AfxSetResourceHandle(res);
  }
  void TearDown() override { QelTest::Pump(); }
};

class CBarFrame : public CFrameWnd {
 public:
  CToolBar m_bar;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER) ||
        !m_bar.LoadToolBar(kToolBar))
      return -1;
    m_bar.SetWindowText("bar");
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

// A popup of one colour.
CWnd* Plain(COLORREF colour, const CRect& r, DWORD exStyle) {
  auto* w = new CWnd;
  LPCSTR cls = AfxRegisterWndClass(0, nullptr, CreateSolidBrush(colour));
  if (!w->CreateEx(exStyle, cls, "plain", WS_POPUP, r.left, r.top, r.Width(), r.Height(), nullptr,
                   nullptr)) {
    delete w;
    return nullptr;
  }
  return w;
}

QRgb ScreenAt(const QPoint& p) { return xsteps::Grab(QRect(p, QSize(1, 1))).pixel(0, 0); }

// A press and release on the floating bar's caption: the main frame stays active (the small frame
// answers the press with "no activation") and the small frame stays where it was (it moved by its
// border and caption). A double click on the caption docks the bar again.
TEST_F(WindowInput, TheFloatingBarsCaption) {
  auto* frame = new CBarFrame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE,
                            CRect(60, 60, 660, 460)));
  frame->EnableDocking(CBRS_ALIGN_ANY);
  frame->m_bar.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&frame->m_bar);
  frame->SetActiveWindow();
  frame->FloatControlBar(&frame->m_bar, CPoint(800, 300));
  ASSERT_TRUE(frame->m_bar.IsFloating());
  CWnd* mini = frame->m_bar.m_pDockBar->GetParent();
  ASSERT_TRUE(mini && mini->m_hWnd);
  CRect before, after;
  auto caption = [&] {
    const QRect r = xsteps::ScreenRect(mini->m_hWnd);
    return QPoint(r.center().x(), r.top() + 10);
  };
  HWND activeAfterPress = nullptr;
  EXPECT_TRUE(xsteps::Run({
      xsteps::Do([&] { mini->GetWindowRect(&before); }),
      xsteps::MoveTo(caption), xsteps::Idle(3), xsteps::Press(), xsteps::Idle(3),
      xsteps::Release(), xsteps::Idle(10),
      xsteps::Do([&] {
        activeAfterPress = ::GetActiveWindow();
        mini->GetWindowRect(&after);
      }),
      // Past the double-click time: the next two clicks are a double click of their own.
      xsteps::Idle(15),
      xsteps::DoubleClick(), xsteps::Idle(10),
  }));
  EXPECT_EQ(frame->m_hWnd, activeAfterPress) << "the small frame took the activation";
  EXPECT_EQ(before.TopLeft(), after.TopLeft())
      << "the small frame moved from " << before.left << "," << before.top << " to " << after.left << ","
      << after.top;
  EXPECT_FALSE(frame->m_bar.IsFloating()) << "the double click did not dock the bar";
  frame->DestroyWindow();
}

// A topmost window stays above a normal window that is clicked (and so activated) after it.
TEST_F(WindowInput, ATopmostWindowStaysAboveANormalOneActivatedLater) {
  CWnd* top = Plain(RGB(255, 0, 0), CRect(100, 100, 300, 300), WS_EX_TOPMOST);
  CWnd* normal = Plain(RGB(0, 0, 255), CRect(200, 200, 400, 400), 0);
  ASSERT_TRUE(top && normal);
  top->ShowWindow(SW_SHOW);
  normal->ShowWindow(SW_SHOWNOACTIVATE);
  const QPoint overlap(250, 250), normalOnly(350, 350);
  QRgb shown = 0;
  EXPECT_TRUE(xsteps::Run({
      xsteps::MoveTo([&] { return normalOnly; }), xsteps::Idle(3), xsteps::Press(), xsteps::Idle(2),
      xsteps::Release(), xsteps::Idle(10),
      xsteps::Do([&] { shown = ScreenAt(overlap); }),
  }));
  EXPECT_EQ(normal->m_hWnd, ::GetActiveWindow());
  EXPECT_EQ(QColor(shown).name().toStdString(), "#ff0000") << "the normal window went above";
  top->DestroyWindow();
  normal->DestroyWindow();
  delete top;
  delete normal;
}

// A frame whose menu bar has one owner-drawn item; it keeps the state of the item's last drawing.
class CMenuFrame : public CFrameWnd {
 public:
  UINT lastState = 0;
  int draws = 0;
  afx_msg void OnMeasureItem(int, MEASUREITEMSTRUCT* m) {
    m->itemWidth = 60;
    m->itemHeight = 20;
  }
  afx_msg void OnDrawItem(int, DRAWITEMSTRUCT* d) {
    if (d->CtlType != ODT_MENU) return;
    lastState = d->itemState;
    ++draws;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuFrame, CFrameWnd)
  ON_WM_MEASUREITEM()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

// An owned pop-up that, like a frame's side button, redraws its owner and gives the focus back to
// it when pressed.
class CFocusBackPopup : public CWnd {
 public:
  afx_msg void OnLButtonDown(UINT, CPoint) {
    CWnd* owner = GetOwner();
    if (!owner) return;
    owner->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    owner->SetFocus();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFocusBackPopup, CWnd)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A press on an owned pop-up that hands the focus back to its frame leaves the frame active once
// the window system has answered the press: its menu bar is drawn active again, not greyed.
TEST_F(WindowInput, AnOwnedPopupThatGivesTheFocusBackLeavesItsFrameActive) {
  auto* frame = new CMenuFrame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE,
                            CRect(60, 60, 660, 460)));
  HMENU menu = ::CreateMenu();
  ::AppendMenuA(menu, MF_OWNERDRAW, 100, reinterpret_cast<LPCSTR>(1));
  ::SetMenu(frame->m_hWnd, menu);
  frame->SetActiveWindow();
  CFocusBackPopup popup;
  LPCSTR cls = AfxRegisterWndClass(0, nullptr, CreateSolidBrush(RGB(0, 128, 0)));
  ASSERT_TRUE(popup.CreateEx(0, cls, "side", WS_POPUP, 600, 200, 20, 80, frame->m_hWnd, nullptr));
  popup.ShowWindow(SW_SHOWNOACTIVATE);
  HWND activeAfter = nullptr;
  UINT stateAfter = ODS_INACTIVE;
  int drawsBefore = 0;
  EXPECT_TRUE(xsteps::Run({
      xsteps::Idle(5),
      xsteps::Do([&] { drawsBefore = frame->draws; }),
      xsteps::MoveTo([&] { return xsteps::CentreOf(popup.m_hWnd); }), xsteps::Idle(3), xsteps::Press(),
      xsteps::Idle(3), xsteps::Release(), xsteps::Idle(20),
      xsteps::Do([&] {
        ::UpdateWindow(frame->m_hWnd);
        activeAfter = ::GetActiveWindow();
        stateAfter = frame->lastState;
      }),
  }));
  EXPECT_GT(frame->draws, drawsBefore) << "the menu bar was not drawn again";
  EXPECT_EQ(frame->m_hWnd, activeAfter) << "the pop-up kept the activation";
  EXPECT_FALSE(stateAfter & ODS_INACTIVE) << "the menu bar is drawn inactive";
  popup.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace
