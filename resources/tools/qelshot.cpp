// qelshot: the run command's picture of the program's main window on an X display (Xvfb when the
// machine has no display of its own): waits for the window, lets it paint, saves it as PNG.
//
//   qelshot [--class NAME] [--min-width W] [--min-height H] [--timeout S] [--settle S]
//           [--keys KEYS] [--after S] OUT.png
//
// --keys types into the window once it has settled, then lets it settle again before the picture
// (for --after S seconds, default the settle; a tooltip hides itself after 5 s):
// KEYS are key names split by spaces, each a character ("6"), an X key name ("Return", "F5",
// "Page_Down") or either with modifiers ("ctrl+d", "shift+Tab"); "move:X,Y" moves the pointer to
// X, Y of the window; "click:X,Y" and "rclick:X,Y" press and release the left or right button
// there, "dclick:X,Y" double-clicks the left button; "drag:X1,Y1,X2,Y2" holds the left button
// from X1, Y1 to X2, Y2 in small steps; "wait" pauses a second.
//
// The window is the largest mapped top-level window whose WM_CLASS names NAME (default "QelW")
// and that is at least W x H (default 700 x 450, which the login window is not). Exit 0 once
// saved, 1 on a bad argument, 2 when no such window showed within the time-out, 3 when the
// picture could not be taken or written.
// Qt before Xlib: Xlib's macros (Status, None, ...) would break Qt's headers.
#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

bool HasClass(Display* d, Window w, const std::string& cls) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return false;
  bool match = (hint.res_name && cls == hint.res_name) || (hint.res_class && cls == hint.res_class);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

// The largest mapped window of the class among the root's children and their children (a window
// manager puts a frame around each top-level window), 0 when none is big enough.
Window FindWindow(Display* d, const Options& o) {
  Window best = 0;
  long bestArea = 0;
  auto consider = [&](Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return;
    if (a.width < o.minWidth || a.height < o.minHeight || !HasClass(d, w, o.cls)) return;
    long area = static_cast<long>(a.width) * a.height;
    if (area > bestArea) {
      best = w;
      bestArea = area;
    }
  };
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n; ++i) {
    consider(children[i]);
    Window r2 = 0, p2 = 0, *inner = nullptr;
    unsigned m = 0;
    if (XQueryTree(d, children[i], &r2, &p2, &inner, &m)) {
      for (unsigned j = 0; j < m; ++j) consider(inner[j]);
      if (inner) XFree(inner);
    }
  }
  if (children) XFree(children);
  return best;
}

// The window's rectangle of the screen, taken from the root window (a window may reach past the
// screen, which a picture of the window itself does not allow).
bool Save(Display* d, Window w, const std::string& path) {
  XWindowAttributes a{}, ra{};
  Window root = DefaultRootWindow(d), child = 0;
  if (!XGetWindowAttributes(d, w, &a) || !XGetWindowAttributes(d, root, &ra)) return false;
  int x0 = 0, y0 = 0;
  XTranslateCoordinates(d, w, root, 0, 0, &x0, &y0, &child);
  const int left = x0 < 0 ? 0 : x0, top = y0 < 0 ? 0 : y0;
  const int right = x0 + a.width > ra.width ? ra.width : x0 + a.width;
  const int bottom = y0 + a.height > ra.height ? ra.height : y0 + a.height;
  if (right <= left || bottom <= top) return false;
  const int width = right - left, height = bottom - top;
  XImage* img = XGetImage(d, root, left, top, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!img) return false;
  QImage out(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      out.setPixel(x, y, qRgb(static_cast<int>((p & img->red_mask) >> 16),
                              static_cast<int>((p & img->green_mask) >> 8),
                              static_cast<int>(p & img->blue_mask)));
    }
  XDestroyImage(img);
  std::printf("qelshot: %d x %d at %d, %d\n", width, height, left, top);
  return out.save(QString::fromStdString(path), "PNG");
}

std::vector<std::string> SplitBy(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

KeySym KeyNamed(const std::string& name) {
  if (name.size() == 1) return static_cast<KeySym>(static_cast<unsigned char>(name[0]));
  return XStringToKeysym(name.c_str());
}

// The pointer through the X test extension at a point of the window (root coordinates for XTest).
void MotionTo(Display* d, Window w, int x, int y) {
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  XSync(d, False);
}

// click:X,Y, rclick:X,Y and drag:X1,Y1,X2,Y2. False for a malformed token.
bool PointerToken(Display* d, Window w, const std::string& token) {
  const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const bool drag = token.rfind("drag:", 0) == 0;
  const char* args = token.c_str() + token.find(':') + 1;
  if (drag ? std::sscanf(args, "%d,%d,%d,%d", &x1, &y1, &x2, &y2) != 4
           : std::sscanf(args, "%d,%d", &x1, &y1) != 2) {
    std::fprintf(stderr, "qelshot: bad pointer token %s\n", token.c_str());
    return false;
  }
  const unsigned button = token[0] == 'r' ? 3 : 1;
  MotionTo(d, w, x1, y1);
  pause(150);
  XTestFakeButtonEvent(d, button, True, CurrentTime);
  XSync(d, False);
  pause(150);
  if (drag) {
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
      MotionTo(d, w, x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps);
      pause(40);
    }
  }
  XTestFakeButtonEvent(d, button, False, CurrentTime);
  XSync(d, False);
  pause(300);
  return true;
}

// Presses and releases each key in turn with its modifiers held, through the X test extension,
// after giving the window the input focus. False for a key name X does not know. The window is
// looked up again before each token: the program may replace its top-level window meanwhile
// (a web view turns it into one of another kind).
bool TypeKeys(Display* d, Window w, const Options& o) {
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (const std::string& token : SplitBy(o.keys, ' ')) {
    if (Window again = FindWindow(d, o)) w = again;
    if (token == "wait") {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      continue;
    }
    const size_t colon = token.find(':');
    const std::string verb = colon == std::string::npos ? std::string() : token.substr(0, colon);
    if (verb == "move" || verb == "dclick") {
      int x = 0, y = 0;
      if (std::sscanf(token.c_str() + colon + 1, "%d,%d", &x, &y) != 2) {
        std::fprintf(stderr, "qelshot: bad pointer position %s\n", token.c_str());
        return false;
      }
      XWarpPointer(d, None, w, 0, 0, 0, 0, x, y);
      XSync(d, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const int clicks = verb == "dclick" ? 2 : 0;
      for (int c = 0; c < clicks; ++c) {
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(c + 1 < clicks ? 60 : 300));
      }
      continue;
    }
    if (token.rfind("click:", 0) == 0 || token.rfind("rclick:", 0) == 0 ||
        token.rfind("drag:", 0) == 0) {
      if (!PointerToken(d, w, token)) return false;
      continue;
    }
    std::vector<std::string> parts = token.size() > 1 ? SplitBy(token, '+') : std::vector<std::string>{token};
    std::vector<KeyCode> held;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      const std::string& m = parts[i];
      KeySym sym = m == "ctrl" ? XK_Control_L : m == "shift" ? XK_Shift_L : m == "alt" ? XK_Alt_L : NoSymbol;
      if (sym == NoSymbol) {
        std::fprintf(stderr, "qelshot: unknown modifier %s\n", m.c_str());
        return false;
      }
      held.push_back(XKeysymToKeycode(d, sym));
    }
    const KeySym sym = parts.empty() ? NoSymbol : KeyNamed(parts.back());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!code) {
      std::fprintf(stderr, "qelshot: unknown key %s\n", token.c_str());
      return false;
    }
    for (KeyCode k : held) XTestFakeKeyEvent(d, k, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    for (auto k = held.rbegin(); k != held.rend(); ++k) XTestFakeKeyEvent(d, *k, False, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  return true;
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
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "qelshot: cannot open the display\n");
    return 3;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(o.timeout);
  Window w = 0;
  while (!(w = FindWindow(d, o))) {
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
    int xtEvent = 0, xtError = 0, xtMajor = 0, xtMinor = 0;
    if (!XTestQueryExtension(d, &xtEvent, &xtError, &xtMajor, &xtMinor)) {
      std::fprintf(stderr, "qelshot: the display has no X test extension to type with\n");
      XCloseDisplay(d);
      return 3;
    }
    if (!TypeKeys(d, w, o)) {
      XCloseDisplay(d);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(o.after >= 0 ? o.after : o.settle));
  }
  // The window may have been replaced meanwhile (a new main window): look again.
  if (Window again = FindWindow(d, o)) w = again;
  const bool ok = Save(d, w, o.out);
  XCloseDisplay(d);
  if (!ok) {
    std::fprintf(stderr, "qelshot: cannot take or write the picture %s\n", o.out.c_str());
    return 3;
  }
  return 0;
}
