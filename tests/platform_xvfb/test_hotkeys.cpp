// Hot keys on a real X server: the key is grabbed for the whole display, so a press reaches the
// registering window while none of the program's windows has the keyboard, another client cannot
// take the key meanwhile, and unregistering lets it go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "platform/wnd/hotkeys.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"

// Last: the X headers' macros (KeyPress, None, ...) would clash with the layer's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

void EnsureQApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qel_xvfb_hotkeys";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QelNoteUiThread();
}

int g_xError = 0;
int KeepError(Display*, XErrorEvent* e) {
  g_xError = e->error_code;
  return 0;
}

// A grab of Ctrl+Shift+F11 by another client of the display: the X error it got (0 none).
int OtherClientGrabs(Display* d) {
  g_xError = 0;
  XErrorHandler before = XSetErrorHandler(&KeepError);
  const KeyCode f11 = XKeysymToKeycode(d, XK_F11);
  XGrabKey(d, f11, ControlMask | ShiftMask, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
  XSync(d, False);
  XUngrabKey(d, f11, ControlMask | ShiftMask, DefaultRootWindow(d));
  XSync(d, False);
  XSetErrorHandler(before);
  return g_xError;
}

class CHotKeyWnd : public CWnd {
 public:
  int hotKeys = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HOTKEY && wParam == 7) ++hotKeys;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(HotKeysOnTheDisplay, AGrabbedKeyArrivesWithoutTheFocusAndIsNoOtherClients) {
  EnsureQApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, other);
  int ev, er, major, minor;
  ASSERT_TRUE(XTestQueryExtension(other, &ev, &er, &major, &minor));
  CHotKeyWnd w;   // hidden: none of the program's windows has the keyboard
  ASSERT_TRUE(w.CreateEx(0, nullptr, "hot", WS_POPUP, 10, 10, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(RegisterHotKey(w.m_hWnd, 7, MOD_CONTROL | MOD_SHIFT, VK_F11));
  EXPECT_TRUE(QelHotKeysSystemWide(w.m_hWnd, 7));
  EXPECT_EQ(BadAccess, OtherClientGrabs(other));

  auto key = [&](KeySym sym, bool down) {
    XTestFakeKeyEvent(other, XKeysymToKeycode(other, sym), down ? True : False, CurrentTime);
  };
  key(XK_Control_L, true);
  key(XK_Shift_L, true);
  key(XK_F11, true);
  key(XK_F11, false);
  key(XK_Shift_L, false);
  key(XK_Control_L, false);
  XSync(other, False);
  QElapsedTimer t;
  t.start();
  while (w.hotKeys == 0 && t.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QelTest::Pump();
  }
  EXPECT_EQ(1, w.hotKeys);

  ASSERT_TRUE(UnregisterHotKey(w.m_hWnd, 7));
  EXPECT_FALSE(QelHotKeysSystemWide(w.m_hWnd, 7));
  EXPECT_EQ(0, OtherClientGrabs(other));
  w.DestroyWindow();
  XCloseDisplay(other);
}

}  // namespace
