// Test support of the window layer: a virtual clock for timers, rendering a window to an image,
// and input sent to windows as the platform's events (so it takes the program's own path).
#pragma once

#include <QImage>
#include <QRegion>
#include <Qt>

#include "platform/win/winuser.h"

// While enabled, timers run on a virtual clock that moves only through Advance: due WM_TIMERs are
// delivered in order of their due times (messages they post are delivered between them), without
// sleeping and without a real event loop.
class QelTestClock {
public:
  static void Enable();
  static void Disable();
  static bool Enabled();
  // Moves the clock on by ms, delivering every timer that falls due on the way.
  static void Advance(DWORD ms);
  // Milliseconds of the timer service's clock (virtual while enabled).
  static ULONGLONG Now();
};

namespace QelTest {

// The client area as the screen would show it, children included (WM_PAINT is run where due).
QImage RenderWindow(HWND hWnd);
// The whole window as shown, its frame included (for a window the platform frames: its client
// area), children included.
QImage RenderWholeWindow(HWND hWnd);
// Runs what is pending: sent and posted messages, platform events, paints.
void Pump();
// Logs the client region that window DCs and paints of hWnd send to the screen (NULL: none);
// TakeShownRegion returns what was sent since the last call and starts again.
void LogShownRegion(HWND hWnd);
QRegion TakeShownRegion();

// Mouse input at client coordinates of hWnd, through the platform's events.
void MouseMove(HWND hWnd, int x, int y, Qt::MouseButtons held = Qt::NoButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier);
void MouseDown(HWND hWnd, int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier);
void MouseUp(HWND hWnd, int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier);
void Click(HWND hWnd, int x, int y, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers mods = Qt::NoModifier);
// Press, release, double-click press, release: the platform's double-click sequence.
void DoubleClick(HWND hWnd, int x, int y, Qt::MouseButton button = Qt::LeftButton);
void Wheel(HWND hWnd, int x, int y, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier);

// A key by virtual key, to the window with the focus (or hWnd's top-level window): the text is
// what the key types (UTF-8; NULL: the key's own character, if any).
void KeyDown(HWND hWnd, UINT vk, Qt::KeyboardModifiers mods = Qt::NoModifier,
             const char* utf8Text = nullptr, bool autoRepeat = false);
void KeyUp(HWND hWnd, UINT vk, Qt::KeyboardModifiers mods = Qt::NoModifier);
void KeyPress(HWND hWnd, UINT vk, Qt::KeyboardModifiers mods = Qt::NoModifier,
              const char* utf8Text = nullptr);
// Text typed through an input method (committed at once).
void InputMethodCommit(HWND hWnd, const char* utf8Text);
// The Qt key of a virtual key (0 when there is none).
int QtKeyFromVirtualKey(UINT vk);

}  // namespace QelTest
