// Real pointer input from inside the test program: a script of steps run one per tick of a timer,
// so that the steps go on inside whatever modal loop the input opens. Pointer positions are
// screen (X root) coordinates.
#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

#include "platform/wnd/wnd.h"

namespace xsteps {

// True when the tests run on a real X server with the X test extension.
bool Available();

// A step returns true when it is done; a false one runs again on the next tick.
using Step = std::function<bool()>;

// Runs start() (which may block in a modal loop) while the steps run in turn; when start returns
// before the steps are done, the rest still run. False when the bound of ticks ran out first.
bool Run(const std::vector<Step>& steps, const std::function<void()>& start = {});

// Steps of the pointer: it moves, its left button goes down, up, or both twice.
Step MoveTo(std::function<QPoint()> where);
Step Press();
Step Release();
Step DoubleClick();
// Keys: one by its X key name ("Return", "Tab"), or the characters of a text (letters, digits
// and the keys' own symbols), each pressed and released.
Step Key(const char* keyName);
Step Type(const std::string& text);
// A few ticks without input.
Step Idle(int ticks);
// Waits (bounded by Run) until the condition holds.
Step Until(std::function<bool()> condition);
// Runs an action once.
Step Do(std::function<void()> action);

// The centre of a window on the screen, and its screen rectangle.
QPoint CentreOf(HWND h);
QRect ScreenRect(HWND h);
// What the screen shows of r once everything due has been painted.
QImage Grab(const QRect& r);

}  // namespace xsteps
