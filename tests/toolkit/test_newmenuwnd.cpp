// The popup menu windows under the hook: which windows are taken over and for how long, the
// closing of an owner-drawn popup, and the frame, border and background of each draw style.
#include <QImage>

#include "controls_env.h"
#include "platform/ctl/menutest.h"
#include "platform/wnd/wndtest.h"
#include "toolkit/drawmodule.h"
#include "toolkit/menustyle.h"
#include "toolkit/newmenu.h"
#include "toolkit/newmenuwnd.h"

namespace {

class MenuWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApp();
    ASSERT_TRUE(InstallMenuHook());
    owner.Make(400, 300);
  }
  void TearDown() override {
    RemoveMenuHook();
    SetMenuDrawMode(3);
    SetPendingPopupMenu(nullptr);
    QelMenuTest::Reset();
  }
  // Opens the popup at (20, 20) and runs fn on its window.
  template <class Fn>
  void WithOpenPopup(HMENU menu, Fn fn) {
    QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
      fn(info.hPopup);
      return 0u;
    });
    TrackPopupMenu(menu, TPM_LEFTALIGN, 20, 20, 0, owner.m_hWnd, nullptr);
  }
  CRecorder owner;
};

HMENU PlainMenu() {
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, 100, "First entry");
  AppendMenuA(m, MF_STRING, 101, "Second entry");
  return m;
}

TEST_F(MenuWndTest, OnlyPopupMenuWindowsAreTakenOverWhileShown) {
  CRecorder other;
  other.Make(50, 50);
  EXPECT_EQ(nullptr, LookupMenuWndInfo(other.m_hWnd));   // created under the hook, another class
  EXPECT_FALSE(SubclassMenuWindow(other.m_hWnd, FALSE));

  HMENU menu = PlainMenu();
  HWND popup = nullptr;
  WithOpenPopup(menu, [&](HWND h) {
    popup = h;
    ASSERT_NE(nullptr, LookupMenuWndInfo(h));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&MenuWndProc), GetWindowLongPtr(h, GWLP_WNDPROC));
    EXPECT_NE(nullptr, GetPropA(h, "OldMenuProc"));
    EXPECT_FALSE(SubclassMenuWindow(h, FALSE));   // known already
  });
  EXPECT_EQ(nullptr, LookupMenuWndInfo(popup));   // let go when hidden
  DestroyMenu(menu);
}

TEST_F(MenuWndTest, APureMoveIsRecordedAMoveWithResizeEndsTheSubclassing) {
  SetMenuDrawMode(3);
  HMENU menu = PlainMenu();
  WithOpenPopup(menu, [&](HWND h) {
    MenuWndInfo* info = LookupMenuWndInfo(h);
    ASSERT_NE(nullptr, info);
    RECT wr{};
    GetWindowRect(h, &wr);
    EXPECT_TRUE(info->placed);
    EXPECT_EQ(wr.left, info->x);
    EXPECT_EQ(wr.top, info->y);
    SetWindowPos(h, nullptr, wr.left + 30, wr.top + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(info, LookupMenuWndInfo(h));
    EXPECT_EQ(wr.left + 30, info->x);
    EXPECT_EQ(wr.top + 5, info->y);
    SetWindowPos(h, nullptr, wr.left, wr.top, wr.right - wr.left + 20, wr.bottom - wr.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(nullptr, LookupMenuWndInfo(h));
    EXPECT_EQ(nullptr, GetPropA(h, "OldMenuProc"));
    EXPECT_NE(reinterpret_cast<LONG_PTR>(&MenuWndProc), GetWindowLongPtr(h, GWLP_WNDPROC));
  });
  DestroyMenu(menu);
}

TEST_F(MenuWndTest, HidingAnOwnerDrawnPopupClosesItOnce) {
  CNewMenu inner;   // destroyed last: the outer menu takes its handle down with it
  CNewMenu top;
  inner.CreatePopupMenu();
  inner.AppendMenuItem(MF_STRING, 200, "Inner");
  top.CreatePopupMenu();
  top.AppendMenuItem(MF_POPUP, reinterpret_cast<UINT_PTR>(inner.m_hMenu), "Sub");
  CNewMenu* sub = &inner;
  ASSERT_EQ(top.m_hMenu, sub->Parent());
  NewMenuInitPopup(nullptr, sub, 0, FALSE);   // as the frame does when the popup opens
  top.CountOpen();
  ASSERT_EQ(2, top.OpenCount());
  HWND popup = nullptr;
  WithOpenPopup(sub->m_hMenu, [&](HWND h) {
    popup = h;
    ASSERT_NE(nullptr, LookupMenuWndInfo(h));
    EXPECT_EQ(sub->m_hMenu, LookupMenuWndInfo(h)->menu);
    EXPECT_EQ(nullptr, PendingPopupMenu());
  });
  EXPECT_EQ(1, top.OpenCount());   // hidden, then destroyed: closed once
}

// The frame each style gives a popup window, and the pixels of its border.
TEST_F(MenuWndTest, EachStyleFramesAndErasesThePopupWindow) {
  struct Case {
    int style;
    bool border;     // the platform's border styles kept
    int frame;       // frame width on each side
  };
  const Case cases[] = {{1, true, 3}, {3, true, 3}, {2, false, 2}};
  HMENU menu = PlainMenu();
  LONG clientWidth = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    SetMenuDrawMode(c.style);
    WithOpenPopup(menu, [&](HWND h) {
      const auto style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
      const auto ex = static_cast<DWORD>(GetWindowLongPtr(h, GWL_EXSTYLE));
      EXPECT_EQ(c.border, (style & WS_BORDER) != 0);
      EXPECT_EQ(c.border, (ex & WS_EX_DLGMODALFRAME) != 0);
      RECT wr{}, cr{};
      GetWindowRect(h, &wr);
      GetClientRect(h, &cr);
      EXPECT_EQ(2 * c.frame, (wr.right - wr.left) - cr.right);
      EXPECT_EQ(2 * c.frame, (wr.bottom - wr.top) - cr.bottom);
      // The entries keep their room whatever the frame.
      if (clientWidth < 0) clientWidth = cr.right;
      EXPECT_EQ(clientWidth, cr.right);
      // The background: the system menu colour (no menu bound here), erased by the style.
      CDC mem;
      mem.CreateCompatibleDC(nullptr);
      CBitmap bmp;
      bmp.CreateBitmap(cr.right, cr.bottom, 1, 32, nullptr);
      CBitmap* old = mem.SelectObject(&bmp);
      mem.FillSolidRect(0, 0, cr.right, cr.bottom, RGB(1, 2, 3));
      EXPECT_EQ(1, SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0));
      EXPECT_EQ(GetSysColor(COLOR_MENU), mem.GetPixel(cr.right / 2, cr.bottom / 2));
      mem.SelectObject(old);
      if (c.style == 2) {
        const QImage whole = QelTest::RenderWholeWindow(h);
        ASSERT_EQ(wr.right - wr.left, whole.width());
        whole.save(QStringLiteral(QEL_PROGRAM_DIR "/../menu-flat-framed.png"));
        EXPECT_EQ(CDrawModule::DarkenColor(128, GetMenuBackColor()), Px(whole, 0, 0));
        EXPECT_EQ(CDrawModule::DarkenColor(128, GetMenuBackColor()), Px(whole, whole.width() - 1, 5));
        EXPECT_EQ(MenuMixColor(GetSysColor(COLOR_WINDOW), GetMenuBackColor()), Px(whole, 1, 5));
        // Hidden: the styles are put back.
        ShowWindow(h, SW_HIDE);
        EXPECT_NE(0u, static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)) & WS_BORDER);
        EXPECT_NE(0u, static_cast<DWORD>(GetWindowLongPtr(h, GWL_EXSTYLE)) & WS_EX_DLGMODALFRAME);
      }
    });
  }
  DestroyMenu(menu);
}

}  // namespace
