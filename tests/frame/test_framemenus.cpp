// The main frame's menu bar as owner-drawn menus: every menu opens in the flat look with its
// image column, the bar's mnemonics are found in its entries, and a picture of one open menu; the
// system menu is owner-drawn too and its popup window is taken over with it bound.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

#include "frametestapp.h"
#include "platform/ctl/menutest.h"
#include "platform/wnd/wndtest.h"
#include "toolkit/drawmodule.h"
#include "toolkit/menustyle.h"
#include "toolkit/newmenu.h"
#include "toolkit/newmenuwnd.h"

namespace {

COLORREF PixelAt(const QImage& img, int x, int y) {
  const QRgb p = img.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

TEST(FrameMenus, EveryMenuOfTheBarOpensOwnerDrawn) {
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  SetMenuDrawMode(3);
  HMENU bar = ::GetMenu(frame->GetSafeHwnd());
  ASSERT_NE(nullptr, bar);
  auto* menu = dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(bar));
  ASSERT_NE(nullptr, menu);
  // "系統(&S)" is the first entry of the bar.
  EXPECT_EQ(MAKELONG(0, 2), CNewMenu::FindMenuChar('s', 0, menu));
  const int count = ::GetMenuItemCount(bar);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    HMENU sub = ::GetSubMenu(bar, i);
    if (!sub) continue;
    QImage picture;
    QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
      picture = QelTest::RenderWindow(info.hPopup);
      return 0u;
    });
    CMenu::FromHandle(sub)->TrackPopupMenu(TPM_LEFTALIGN, 20, 20, frame);
    ASSERT_FALSE(picture.isNull()) << i;
    if (i == 0) picture.save(QStringLiteral(QEL_PROGRAM_DIR "/../frame-menu-flat.png"));
    if (i == 1) picture.save(QStringLiteral(QEL_PROGRAM_DIR "/../frame-menu-functions.png"));
    int column = 0;
    for (int y = 0; y < picture.height(); ++y)
      column += (picture.pixel(3, y) & 0xFFFFFF) == (qRgb(204, 204, 204) & 0xFFFFFF);
    EXPECT_GT(column, picture.height() / 2) << "menu " << i;
  }
  // Entries whose command sits on the main tool bar show its picture.
  int pos = -1;
  CNewMenu* holder = menu->FindMenuByCommand(33039, &pos);
  ASSERT_NE(nullptr, holder);
  EXPECT_NE(nullptr, holder->Items()[static_cast<size_t>(pos)]->images);
  QelMenuTest::Reset();
  CloseMainFrame(app);
}

TEST(FrameMenus, TheSystemMenuIsOwnerDrawnInAFlatFramedPopup) {
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  ASSERT_TRUE(InstallMenuHook());
  SetMenuDrawMode(2);
  HMENU sys = ::GetSystemMenu(frame->GetSafeHwnd(), FALSE);
  ASSERT_NE(nullptr, sys);
  ASSERT_NE(nullptr, dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(sys)));
  MenuWndInfo seen{};
  bool taken = false;
  RECT wr{}, cr{};
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
    if (MenuWndInfo* w = LookupMenuWndInfo(info.hPopup)) {
      taken = true;
      seen = *w;
    }
    GetWindowRect(info.hPopup, &wr);
    GetClientRect(info.hPopup, &cr);
    return 0u;
  });
  ::TrackPopupMenu(sys, TPM_LEFTALIGN, 30, 30, 0, frame->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(taken);
  EXPECT_EQ(sys, seen.menu);
  EXPECT_NE(0u, seen.flags & MenuWndInfo::kStylesChanged);
  EXPECT_EQ(4, (wr.right - wr.left) - cr.right);   // the flat two-pixel frame
  const int n = ::GetMenuItemCount(sys);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) EXPECT_NE(0u, ::GetMenuState(sys, static_cast<UINT>(i), MF_BYPOSITION) & MF_OWNERDRAW) << i;
  SetMenuDrawMode(3);
  RemoveMenuHook();
  QelMenuTest::Reset();
  CloseMainFrame(app);
}

// A flat framed popup of a bar menu placed under its entry is joined to it: the top border line
// is the menu colour where it touches the entry and the dark frame colour beyond it.
TEST(FrameMenus, ABarMenuInTheDecoratingStyleJoinsItsEntry) {
  CFrameTestApp& app = FrameTestApp();
  CMainFrame* frame = MakeShownMainFrame(app);
  ASSERT_NE(nullptr, frame);
  ASSERT_TRUE(InstallMenuHook());
  SetMenuDrawMode(2);
  HMENU bar = ::GetMenu(frame->GetSafeHwnd());
  ASSERT_NE(nullptr, bar);
  RECT entry{};
  ASSERT_TRUE(GetMenuItemRect(frame->GetSafeHwnd(), bar, 0, &entry));
  QImage whole;
  RECT wr{};
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) {
    // Where the bar puts it: at the entry's bottom left (the style lifts it by one pixel).
    SetWindowPos(info.hPopup, nullptr, entry.left, entry.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(info.hPopup, &wr);
    SendMessage(info.hPopup, WM_NCPAINT, 1, 0);
    whole = QelTest::RenderWholeWindow(info.hPopup);
    return 0u;
  });
  CMenu::FromHandle(::GetSubMenu(bar, 0))->TrackPopupMenu(TPM_LEFTALIGN, 300, 300, frame);
  ASSERT_FALSE(whole.isNull());
  ASSERT_EQ(entry.bottom - 1, wr.top);
  const int inside = (std::max(entry.left + 1, wr.left) + std::min(entry.right - 1, wr.right)) / 2 - wr.left;
  EXPECT_EQ(GetMenuBackColor(), PixelAt(whole, inside, 0));
  const int beyond = entry.right + 3 - wr.left;
  ASSERT_LT(beyond, whole.width());
  EXPECT_EQ(CDrawModule::DarkenColor(128, GetMenuBackColor()), PixelAt(whole, beyond, 0));
  EXPECT_EQ(CDrawModule::DarkenColor(128, GetMenuBackColor()), PixelAt(whole, inside, whole.height() - 1));
  SetMenuDrawMode(3);
  RemoveMenuHook();
  QelMenuTest::Reset();
  CloseMainFrame(app);
}

}  // namespace
