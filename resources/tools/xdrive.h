// Real input on an X display through the X test extension, and the display's own picture: what
// the run command's screenshot and the Xvfb road tests drive the program with.
#pragma once

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

// Xlib's own types without its macros (Status, None, ...), which would break Qt's headers.
typedef struct _XDisplay Display;
typedef unsigned long Window;

namespace xdrive {

// The program's main window: the largest mapped top-level window whose WM_CLASS names cls and
// that is at least minWidth x minHeight.
struct Target {
  std::string cls = "QelW";
  int minWidth = 700;
  int minHeight = 450;
};

// 0 when there is none.
Window FindWindow(Display* d, const Target& t);
// Every mapped top-level window whose WM_CLASS names cls.
std::vector<Window> MappedWindows(Display* d, const std::string& cls);
// The window's rectangle on the screen (root coordinates).
QRect WindowRect(Display* d, Window w);
// Its title (_NET_WM_NAME, else WM_NAME) as UTF-8.
std::string WindowTitle(Display* d, Window w);
// The screen's picture of r (root coordinates, clipped to the screen); null when unreadable.
QImage GrabScreen(Display* d, const QRect& r);
inline QImage GrabWindow(Display* d, Window w) { return GrabScreen(d, WindowRect(d, w)); }
// True when the display has the X test extension.
bool HasXTest(Display* d);

// Keys and pointer actions split by spaces, each in turn: a character ("6", "a", or one UTF-8
// character such as "銀", typed through a spare key code), an X key name ("Return", "F5",
// "Page_Down") or either with modifiers ("ctrl+d", "shift+Tab"); "move:X,Y" moves the pointer to
// X, Y of the window; "click:X,Y" and "rclick:X,Y" press and release the left or right button
// there, "dclick:X,Y" double-clicks the left button; "drag:X1,Y1,X2,Y2" holds the left button from
// X1, Y1 to X2, Y2 in small steps; "wait" pauses a second. The window is looked up again before
// each token (the program may replace its top-level window). False, with the reason in *error,
// for a token that cannot be typed.
bool TypeKeys(Display* d, const Target& t, Window* w, const std::string& keys, std::string* error);

std::vector<std::string> SplitBy(const std::string& s, char sep);

}  // namespace xdrive
