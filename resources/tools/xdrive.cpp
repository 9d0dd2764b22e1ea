// Real input through the X test extension and the display's picture (see xdrive.h).
#include "resources/tools/xdrive.h"

// Qt before Xlib: Xlib's macros (Status, None, ...) would break Qt's headers.
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace xdrive {

namespace {

// The program's windows come and go while they are looked at (tool tips, pop-ups, a replaced
// top-level window): an error about a window already gone makes the query fail instead of
// ending this process, as Xlib's own handler would.
int IgnoreGoneWindow(Display*, XErrorEvent* e) {
  // These codes mean the window or drawable is gone or, for BadMatch, no longer in a state the
  // request accepts, such as focus given to a window that is not viewable. They pass in silence,
  // and the Xlib call itself reports failure to its caller.
  if (e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code == BadMatch) return 0;
  char text[256] = {};
  XGetErrorText(e->display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "X error %d (%s), request %d\n", e->error_code, text, e->request_code);
  return 0;
}

// Swaps the error handler for the length of a scope. The handler belongs to the whole process, not
// to one display connection, so the scope is kept to the requests that may name a vanished window.
class GoneWindowsIgnored {
 public:
  explicit GoneWindowsIgnored(Display* d) : m_d(d) {
    // Errors of requests sent earlier are drained first, so that they still reach the handler that
    // was in force for them.
    XSync(m_d, False);
    m_old = XSetErrorHandler(IgnoreGoneWindow);
  }
  ~GoneWindowsIgnored() {
    // X errors arrive asynchronously. Requests without a reply, such as XSetInputFocus, could
    // otherwise fail after the old handler is back, and that might end the process.
    XSync(m_d, False);
    XSetErrorHandler(m_old);
  }
  // A copy would put the old handler back twice, the first time too early.
  GoneWindowsIgnored(const GoneWindowsIgnored&) = delete;
  GoneWindowsIgnored& operator=(const GoneWindowsIgnored&) = delete;

 private:
  Display* m_d;
  XErrorHandler m_old;
};

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// WM_CLASS holds two strings, an instance name and a class name. An exact, case-sensitive match of
// either one is enough. Xlib allocates both, so they are freed here whatever the result.
bool HasClass(Display* d, Window w, const std::string& cls) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return false;
  bool match = (hint.res_name && cls == hint.res_name) || (hint.res_class && cls == hint.res_class);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

KeySym KeyNamed(const std::string& name) {
  // Keysyms of printable ASCII characters equal their character codes, so "6" is 0x36.
  // XStringToKeysym would want names for punctuation, such as "comma".
  if (name.size() == 1) return static_cast<KeySym>(static_cast<unsigned char>(name[0]));
  return XStringToKeysym(name.c_str());
}

// The code point of a token that is one UTF-8 character beyond ASCII, else 0.
unsigned SingleCodePoint(const std::string& token) {
  // Counting is done in code points, not bytes: "銀" is three bytes but one point, 0x9280. ASCII
  // gives 0 and goes the way of ordinary keys.
  const QString s = QString::fromUtf8(token.data(), static_cast<qsizetype>(token.size()));
  const auto points = s.toUcs4();
  if (points.size() != 1 || points[0] < 0x80) return 0;
  return points[0];
}

// The pointer through the X test extension at a point of the window (root coordinates for XTest).
void MotionTo(Display* d, Window w, int x, int y) {
  int rx = 0, ry = 0;
  Window child = 0;
  {
    GoneWindowsIgnored gone(d);
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  }
  // Screen -1 stands for the screen the pointer is on now.
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  XSync(d, False);
}

// Modifiers go down in the given order and come up in reverse, as a hand would do it: for ctrl+d,
// Control down, d down, d up, Control up. The sync sends the events out before the caller starts
// its pause.
void Tap(Display* d, KeyCode code, const std::vector<KeyCode>& held) {
  for (KeyCode k : held) XTestFakeKeyEvent(d, k, True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  for (auto k = held.rbegin(); k != held.rend(); ++k) XTestFakeKeyEvent(d, *k, False, CurrentTime);
  XSync(d, False);
}

// A character no key of the keyboard types: a key code without symbols is given it for the press
// and cleared again afterwards.
bool TypeCodePoint(Display* d, unsigned point, std::string* error) {
  int low = 0, high = 0, per = 0;
  XDisplayKeycodes(d, &low, &high);
  // The table has one row of per keysyms for each key code, beginning at code low. With low 8 and
  // per 7, the row of code 10 starts at index 14.
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &per);
  int spare = 0;
  // The search runs down from the highest code and stops at the first row without symbols. 0 can
  // mean "none found" because X key codes start at 8.
  for (int k = high; map && k >= low && !spare; --k) {
    bool empty = true;
    for (int j = 0; j < per; ++j)
      if (map[(k - low) * per + j] != NoSymbol) empty = false;
    if (empty) spare = k;
  }
  if (map) XFree(map);
  if (!spare) {
    *error = "no spare key code to type a character with";
    return false;
  }
  // X gives Unicode characters the keysyms 0x1000000 plus the code point, so U+9280 becomes
  // 0x1009280.
  KeySym sym = static_cast<KeySym>(0x1000000 + point);
  // The same symbol with and without Shift, so the shift state does not change the character.
  KeySym both[2] = {sym, sym};
  XChangeKeyboardMapping(d, spare, 2, both, 1);
  XSync(d, False);
  Pause(150);  // the client reads the new mapping first
  Tap(d, static_cast<KeyCode>(spare), {});
  // The client turns the key code into a character when it handles the event. Clearing the mapping
  // sooner could leave it with no symbol.
  Pause(150);
  KeySym none[2] = {NoSymbol, NoSymbol};
  XChangeKeyboardMapping(d, spare, 2, none, 1);
  XSync(d, False);
  return true;
}

// click:X,Y, rclick:X,Y and drag:X1,Y1,X2,Y2.
bool PointerToken(Display* d, Window w, const std::string& token, std::string* error) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const bool drag = token.rfind("drag:", 0) == 0;
  const char* args = token.c_str() + token.find(':') + 1;
  if (drag ? std::sscanf(args, "%d,%d,%d,%d", &x1, &y1, &x2, &y2) != 4
           : std::sscanf(args, "%d,%d", &x1, &y1) != 2) {
    *error = "bad pointer token " + token;
    return false;
  }
  // Of the verbs passed in here, just "rclick" begins with r. Button 3 is the right one, 1 the
  // left.
  const unsigned button = token[0] == 'r' ? 3 : 1;
  MotionTo(d, w, x1, y1);
  Pause(150);
  XTestFakeButtonEvent(d, button, True, CurrentTime);
  XSync(d, False);
  Pause(150);
  if (drag) {
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
      // Multiplying before dividing spreads the rounding and makes the last step land exactly on
      // the end point. From 100 to 155 the x values run 105, 111, 116 and so on to 155.
      MotionTo(d, w, x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps);
      Pause(40);
    }
  }
  XTestFakeButtonEvent(d, button, False, CurrentTime);
  XSync(d, False);
  Pause(300);
  return true;
}


}  // namespace

// Empty pieces are dropped, so doubled, leading or trailing separators do no harm, and a string of
// separators alone gives an empty list.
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

// The largest mapped window of the class among the root's children and their children (a window
// manager puts a frame around each top-level window).
std::vector<Window> MappedWindows(Display* d, const std::string& cls) {
  GoneWindowsIgnored ignored(d);
  std::vector<Window> found;
  auto consider = [&](Window w) {
    XWindowAttributes a{};
    // IsViewable requires the ancestors to be mapped too. A window that vanished since the tree
    // was read fails the first test and is skipped.
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && HasClass(d, w, cls)) found.push_back(w);
  };
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return found;
  for (unsigned i = 0; i < n; ++i) {
    // Without a window manager the program's window is a child of the root itself; with one it
    // sits inside a frame. Both levels are therefore looked at.
    consider(children[i]);
    Window r2 = 0, p2 = 0, *inner = nullptr;
    unsigned m = 0;
    if (XQueryTree(d, children[i], &r2, &p2, &inner, &m)) {
      for (unsigned j = 0; j < m; ++j) consider(inner[j]);
      if (inner) XFree(inner);
    }
  }
  if (children) XFree(children);
  return found;
}

Window FindWindow(Display* d, const Target& t) {
  Window best = 0;
  long bestArea = 0;
  for (Window w : MappedWindows(d, t.cls)) {
    const QRect r = WindowRect(d, w);
    if (r.width() < t.minWidth || r.height() < t.minHeight) continue;
    const long area = static_cast<long>(r.width()) * r.height();
    // A window that vanished after the listing has an empty rectangle, and its area of 0 cannot
    // win even when the minimum sizes are 0. On a tie the earlier window stays.
    if (area > bestArea) {
      best = w;
      bestArea = area;
    }
  }
  return best;
}

QRect WindowRect(Display* d, Window w) {
  GoneWindowsIgnored ignored(d);
  XWindowAttributes a{};
  Window child = 0;
  if (!w || !XGetWindowAttributes(d, w, &a)) return QRect();
  int x0 = 0, y0 = 0;
  // The attributes give a position relative to the parent, which may be a frame, so the origin is
  // translated to the root instead.
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x0, &y0, &child);
  return QRect(x0, y0, a.width, a.height);
}

std::string WindowTitle(Display* d, Window w) {
  GoneWindowsIgnored ignored(d);
  std::string out;
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so up to 16384 bytes are read. When the property has another
  // type the call still succeeds but delivers no value, hence the check of type.
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 4096, False, utf8, &type,
                         &format, &n, &after, &data) == Success &&
      data && type == utf8) {
    out.assign(reinterpret_cast<char*>(data), n);
  }
  if (data) XFree(data);
  if (!out.empty()) return out;
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    out = name;
    XFree(name);
  }
  return out;
}

QImage GrabScreen(Display* d, const QRect& r) {
  XWindowAttributes ra{};
  Window root = DefaultRootWindow(d);
  if (!XGetWindowAttributes(d, root, &ra)) return QImage();
  // XGetImage on the root fails for an area reaching outside it. A window 800 wide at x -10
  // therefore gives a picture 790 wide. Since the root is read, whatever covers the window is in
  // the picture too.
  const QRect clipped = r.intersected(QRect(0, 0, ra.width, ra.height));
  if (clipped.isEmpty()) return QImage();
  XImage* img = XGetImage(d, root, clipped.x(), clipped.y(), static_cast<unsigned>(clipped.width()),
                          static_cast<unsigned>(clipped.height()), AllPlanes, ZPixmap);
  if (!img) return QImage();
  QImage out(clipped.width(), clipped.height(), QImage::Format_RGB32);
  for (int y = 0; y < clipped.height(); ++y)
    for (int x = 0; x < clipped.width(); ++x) {
      unsigned long p = XGetPixel(img, x, y);
      // The shifts fit 8-bit channels with red on top: pixel 0x336699 gives 0x33, 0x66 and 0x99.
      out.setPixel(x, y, qRgb(static_cast<int>((p & img->red_mask) >> 16),
                              static_cast<int>((p & img->green_mask) >> 8),
                              static_cast<int>(p & img->blue_mask)));
    }
  XDestroyImage(img);
  return out;
}

bool HasXTest(Display* d) {
  int event = 0, error = 0, major = 0, minor = 0;
  return XTestQueryExtension(d, &event, &error, &major, &minor);
}

bool TypeKeys(Display* d, const Target& t, Window* w, const std::string& keys, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  {
    GoneWindowsIgnored gone(d);
    // Test key events go to the window that has the focus, and on a display without a window
    // manager nothing else may have given it.
    XSetInputFocus(d, *w, RevertToParent, CurrentTime);
  }
  Pause(300);
  for (const std::string& token : SplitBy(keys, ' ')) {
    // When no window matches at the moment, the previous one is kept. The caller sees the change
    // through w.
    if (Window again = FindWindow(d, t)) *w = again;
    if (token == "wait") {
      Pause(1000);
      continue;
    }
    if (unsigned point = SingleCodePoint(token)) {
      if (!TypeCodePoint(d, point, error)) return false;
      Pause(120);
      continue;
    }
    // A lone ":" is a character to type, not a verb with arguments.
    const size_t colon = token.size() > 1 ? token.find(':') : std::string::npos;
    const std::string verb = colon == std::string::npos ? std::string() : token.substr(0, colon);
    if (verb == "move" || verb == "dclick") {
      int x = 0, y = 0;
      if (std::sscanf(token.c_str() + colon + 1, "%d,%d", &x, &y) != 2) {
        *error = "bad pointer position " + token;
        return false;
      }
      XWarpPointer(d, None, *w, 0, 0, 0, 0, x, y);
      XSync(d, False);
      Pause(300);
      // "move" shares the positioning above and then makes no clicks.
      const int clicks = verb == "dclick" ? 2 : 0;
      for (int c = 0; c < clicks; ++c) {
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
        // The short gap lets the two clicks count as one double-click; the longer one lets the
        // program react.
        Pause(c + 1 < clicks ? 60 : 300);
      }
      continue;
    }
    if (verb == "click" || verb == "rclick" || verb == "drag") {
      if (!PointerToken(d, *w, token, error)) return false;
      continue;
    }
    // A lone "+" is kept as a key, since splitting it would leave nothing.
    std::vector<std::string> parts =
        token.size() > 1 ? SplitBy(token, '+') : std::vector<std::string>{token};
    std::vector<KeyCode> held;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      const std::string& m = parts[i];
      KeySym sym = m == "ctrl"    ? XK_Control_L
                   : m == "shift" ? XK_Shift_L
                   : m == "alt"   ? XK_Alt_L
                                  : NoSymbol;
      if (sym == NoSymbol) {
        *error = "unknown modifier " + m;
        return false;
      }
      held.push_back(XKeysymToKeycode(d, sym));
    }
    const KeySym sym = parts.empty() ? NoSymbol : KeyNamed(parts.back());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    // 0 covers both an unknown name and a symbol that no key of the present mapping carries.
    // Tokens before this one have already been typed.
    if (!code) {
      *error = "unknown key " + token;
      return false;
    }
    Tap(d, code, held);
    Pause(120);
  }
  return true;
}

}  // namespace xdrive
