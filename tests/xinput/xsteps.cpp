// Real pointer input through the X test extension (see xsteps.h).
#include "tests/xinput/xsteps.h"

// Qt and the layer before Xlib: Xlib's macros (Status, None, KeyPress, ...) would break their
// headers.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace xsteps {
namespace {

// Builds input scripts out of closures and plays them against the program's own windows. A timer
// in Run calls the current step and moves on once it returns true. Pointer and key steps send fake
// events over a second X connection, opened on first use and shared by them all, and the events
// come back through Qt as ordinary input. Available has to succeed before any such step runs,
// because the steps use the connection without testing it.
Display* X() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

// One bound covers the whole script: 1500 ticks of 60 ms are about 90 seconds.
constexpr int kTickMs = 60;
constexpr int kMaxTicks = 1500;  // a generous bound: the machine may be loaded

}  // namespace

bool Available() {
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !X()) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  return XTestQueryExtension(X(), &event, &error, &major, &minor) != 0;
}

// The timer starts before start(), so steps keep firing inside a modal loop that start() blocks
// in. Each tick calls one step at most. Running out of ticks skips the remaining steps and gives
// false.
bool Run(const std::vector<Step>& steps, const std::function<void()>& start) {
  size_t next = 0;
  int ticks = 0;
  QTimer timer;
  timer.setInterval(kTickMs);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (next >= steps.size()) return;
    ++ticks;
    if (steps[next]()) ++next;
    if (ticks >= kMaxTicks) next = steps.size();
  });
  timer.start();
  if (start) start();
  while (next < steps.size()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  timer.stop();
  QelTest::Pump();
  return ticks < kMaxTicks;
}

Step MoveTo(std::function<QPoint()> where) {
  return [where] {
    // Evaluated on the tick, so a window created by an earlier step can be the target.
    const QPoint p = where();
    XTestFakeMotionEvent(X(), -1, p.x(), p.y(), CurrentTime);
    XSync(X(), False);
    return true;
  };
}

Step Press() {
  return [] {
    XTestFakeButtonEvent(X(), 1, True, CurrentTime);
    XSync(X(), False);
    return true;
  };
}

Step Release() {
  return [] {
    XTestFakeButtonEvent(X(), 1, False, CurrentTime);
    XSync(X(), False);
    return true;
  };
}

// Both clicks go out in one step, since separate steps would put at least a tick between them.
Step DoubleClick() {
  return [] {
    for (int i = 0; i < 2; ++i) {
      XTestFakeButtonEvent(X(), 1, True, CurrentTime);
      XTestFakeButtonEvent(X(), 1, False, CurrentTime);
    }
    XSync(X(), False);
    return true;
  };
}

namespace {
// Sends the bare key without Shift, so a capital letter arrives as its small one.
bool PressKey(KeySym sym) {
  KeyCode code = XKeysymToKeycode(X(), sym);
  if (code == 0) return false;
  XTestFakeKeyEvent(X(), code, True, CurrentTime);
  XTestFakeKeyEvent(X(), code, False, CurrentTime);
  XSync(X(), False);
  return true;
}
}  // namespace

Step Key(const char* keyName) {
  std::string name = keyName;
  return [name] {
    PressKey(XStringToKeysym(name.c_str()));
    return true;
  };
}

Step Type(const std::string& text) {
  return [text] {
    // Latin-1 characters have key symbols of their own code.
    for (unsigned char c : text) PressKey((KeySym)c);
    return true;
  };
}

Step Idle(int ticks) {
  // Shared, so copies of the step count down together. Idle(3) goes 2, 1, 0 and is done on its
  // third tick.
  auto left = std::make_shared<int>(ticks);
  return [left] { return --*left <= 0; };
}

Step Until(std::function<bool()> condition) { return condition; }

Step Do(std::function<void()> action) {
  return [action] {
    action();
    return true;
  };
}

QRect ScreenRect(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  QWidget* q = w ? w->QelWidget() : nullptr;
  if (!q) return {};
  return QRect(q->mapToGlobal(QPoint(0, 0)), q->size());
}

QPoint CentreOf(HWND h) { return ScreenRect(h).center(); }

QImage Grab(const QRect& r) {
  QElapsedTimer t;
  t.start();
  // Keeps painting and handling events for 300 ms, giving the X server time to show the result
  // before the screen is read.
  while (t.elapsed() < 300) {
    QelFlushPaints();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

}  // namespace xsteps
