// qelshot: the run command's picture of the program's main window on an X display (Xvfb when the
// machine has no display of its own): waits for the window, lets it paint, saves it as PNG.
//
//   qelshot [--class NAME] [--min-width W] [--min-height H] [--timeout S] [--settle S]
//           [--keys KEYS] [--after S] OUT.png
//
// --keys types into the window once it has settled, then lets it settle again before the picture
// (for --after S seconds, default the settle; a tooltip hides itself after 5 s):
// KEYS are the tokens of xdrive::TypeKeys (resources/tools/xdrive.h): characters ("6", "銀"),
// X key names ("Return", "F5", "Page_Down") with modifiers ("ctrl+d"), "move:X,Y", "click:X,Y",
// "rclick:X,Y", "dclick:X,Y", "drag:X1,Y1,X2,Y2" in window coordinates, and "wait" (a second).
//
// The window is the largest mapped top-level window whose WM_CLASS names NAME (default "QelW")
// and that is at least W x H (default 700 x 450, which the login window is not). Exit 0 once
// saved, 1 on a bad argument, 2 when no such window showed within the time-out, 3 when the
// picture could not be taken or written.
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <X11/Xlib.h>

#include "resources/tools/xdrive.h"

namespace {

struct Options {
  std::string cls = "QelW";
  int minWidth = 700;
  int minHeight = 450;
  int timeout = 180;
  int settle = 8;
  int after = -1;   // the settle after the keys; -1: the same as settle
  std::string keys;
  std::string out;
};

bool ParseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string* v) {
      if (i + 1 >= argc) return false;
      *v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--class") {
      if (!next(&o->cls)) return false;
    } else if (a == "--keys") {
      if (!next(&o->keys)) return false;
    } else if (a == "--min-width" || a == "--min-height" || a == "--timeout" || a == "--settle" ||
               a == "--after") {
      if (!next(&v)) return false;
      int n = std::atoi(v.c_str());
      if (n < 0) return false;
      if (a == "--min-width") o->minWidth = n;
      else if (a == "--min-height") o->minHeight = n;
      else if (a == "--timeout") o->timeout = n;
      else if (a == "--after") o->after = n;
      else o->settle = n;
    } else if (!a.empty() && a[0] != '-' && o->out.empty()) {
      o->out = a;
    } else {
      return false;
    }
  }
  return !o->out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: qelshot [--class NAME] [--min-width W] [--min-height H] [--timeout S] "
                 "[--settle S] [--keys KEYS] [--after S] OUT.png\n");
    return 1;
  }
  const xdrive::Target target{o.cls, o.minWidth, o.minHeight};
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "qelshot: cannot open the display\n");
    return 3;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(o.timeout);
  Window w = 0;
  while (!(w = xdrive::FindWindow(d, target))) {
    if (std::chrono::steady_clock::now() >= until) {
      std::fprintf(stderr, "qelshot: no %s window of at least %d x %d within %d s\n",
                   o.cls.c_str(), o.minWidth, o.minHeight, o.timeout);
      XCloseDisplay(d);
      return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  std::this_thread::sleep_for(std::chrono::seconds(o.settle));
  if (!o.keys.empty()) {
    if (!xdrive::HasXTest(d)) {
      std::fprintf(stderr, "qelshot: the display has no X test extension to type with\n");
      XCloseDisplay(d);
      return 3;
    }
    std::string error;
    if (!xdrive::TypeKeys(d, target, &w, o.keys, &error)) {
      std::fprintf(stderr, "qelshot: %s\n", error.c_str());
      XCloseDisplay(d);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(o.after >= 0 ? o.after : o.settle));
  }
  // The window may have been replaced meanwhile (a new main window): look again.
  if (Window again = xdrive::FindWindow(d, target)) w = again;
  const QImage shot = xdrive::GrabWindow(d, w);
  const QRect at = xdrive::WindowRect(d, w);
  const bool ok = !shot.isNull() && shot.save(QString::fromStdString(o.out), "PNG");
  if (ok) std::printf("qelshot: %d x %d at %d, %d\n", shot.width(), shot.height(),
                      at.x() < 0 ? 0 : at.x(), at.y() < 0 ? 0 : at.y());
  XCloseDisplay(d);
  if (!ok) {
    std::fprintf(stderr, "qelshot: cannot take or write the picture %s\n", o.out.c_str());
    return 3;
  }
  return 0;
}
