// Taking over popup menu windows as the program's menu skin does: a window-procedure hook set up
// by static initialisation (before the application), the popup subclassed at its creation with
// its old procedure kept in a window property and a global atom held, a border painted in
// WM_NCPAINT through the whole-window DC, and all of it undone when the popup is hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctltestapp.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/sys/atoms.h"
#include "platform/sys/thread.h"
#include "platform/wnd/windc.h"

namespace {

constexpr COLORREF kBorder = RGB(200, 0, 120);
const char kProp[] = "OldMenuProc";

struct Seen {
  int subclassed = 0, unsubclassed = 0, ncPaints = 0, erases = 0;
  bool propReadBack = false;
};
Seen g_seen;

void Unsubclass(HWND h) {
  auto old = reinterpret_cast<WNDPROC>(RemoveProp(h, kProp));
  if (!old) return;
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  GlobalDeleteAtom(GlobalFindAtom(kProp));
  ++g_seen.unsubclassed;
}

LRESULT CALLBACK MenuWndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto old = reinterpret_cast<WNDPROC>(GetProp(h, kProp));
  if (!old) return DefWindowProc(h, msg, w, l);
  switch (msg) {
    case WM_ERASEBKGND:
      ++g_seen.erases;
      break;
    case WM_NCPAINT: {
      LRESULT r = CallWindowProc(old, h, msg, w, l);
      ++g_seen.ncPaints;
      RECT wr;
      GetWindowRect(h, &wr);
      CWindowDC dc(CWnd::FromHandle(h));
      dc.Draw3dRect(0, 0, wr.right - wr.left, wr.bottom - wr.top, kBorder, kBorder);
      return r;
    }
    case WM_SHOWWINDOW:
      if (!w) Unsubclass(h);
      break;
    case WM_NCDESTROY:
      Unsubclass(h);
      return CallWindowProc(old, h, msg, w, l);
    default:
      break;
  }
  return CallWindowProc(old, h, msg, w, l);
}

LRESULT CALLBACK MenuHook(int code, WPARAM w, LPARAM l) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
  char cls[32] = {};
  if (code == HC_ACTION && cwp->message == WM_CREATE && GetClassName(cwp->hwnd, cls, sizeof cls) &&
      std::string(cls) == QEL_POPUPMENU_CLASS && !GetProp(cwp->hwnd, kProp)) {
    LONG_PTR old = GetWindowLongPtr(cwp->hwnd, GWLP_WNDPROC);
    SetProp(cwp->hwnd, kProp, reinterpret_cast<HANDLE>(old));
    g_seen.propReadBack = GetProp(cwp->hwnd, kProp) == reinterpret_cast<HANDLE>(old);
    GlobalAddAtom(kProp);
    SetWindowLongPtr(cwp->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuWndProc));
    ++g_seen.subclassed;
  }
  return CallNextHookEx(nullptr, code, w, l);
}

// Set up before main, as a static object of the program would.
HHOOK g_hook = SetWindowsHookEx(WH_CALLWNDPROC, MenuHook, nullptr, GetCurrentThreadId());

TEST(MenuTakeOver, AHookSetUpBeforeTheApplicationSubclassesPopupsAndPaintsTheirBorder) {
  ASSERT_NE(g_hook, nullptr);
  EnsureQApp();
  QelMenuTest::Reset();
  EXPECT_EQ(GlobalFindAtom(kProp), 0);   // earlier popups (other tests) were all undone
  g_seen = Seen{};
  CLogWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                             nullptr, nullptr));
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 101, "One");
  menu.AppendMenu(MF_STRING, 102, "Two");

  QImage whole, client;
  bool heldDuring = false;
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) -> UINT {
    heldDuring = GetProp(info.hPopup, kProp) != nullptr && GlobalFindAtom(kProp) != 0;
    whole = QelTest::RenderWholeWindow(info.hPopup);
    client = QelTest::RenderWindow(info.hPopup);
    return 102;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 50, 60, &owner), 102u);

  EXPECT_EQ(g_seen.subclassed, 1);
  EXPECT_TRUE(g_seen.propReadBack);
  EXPECT_TRUE(heldDuring);
  EXPECT_GE(g_seen.ncPaints, 1);
  EXPECT_GE(g_seen.erases, 1);
  // Hidden before it was destroyed: undone once, the property and the atom gone with it.
  EXPECT_EQ(g_seen.unsubclassed, 1);
  EXPECT_EQ(GlobalFindAtom(kProp), 0);
  // The border is the skin's, over the layer's frame; the items are the menu's own.
  ASSERT_FALSE(whole.isNull());
  EXPECT_EQ(PixelAt(whole, 0, 0), kBorder);
  EXPECT_EQ(PixelAt(whole, whole.width() - 1, whole.height() / 2), kBorder);
  EXPECT_EQ(PixelAt(whole, whole.width() / 2, whole.height() - 1), kBorder);
  ASSERT_FALSE(client.isNull());
  EXPECT_NE(PixelAt(client, client.width() / 2, 1), kBorder);
  owner.DestroyWindow();
  QelMenuTest::Reset();
}

}  // namespace
