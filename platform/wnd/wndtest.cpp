// Test support: rendering windows and input sent as the platform's events, which then take the
// same translation into messages as real input.
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/wnd/wndimpl.h"
#include "platform/wnd/wndtest.h"

using namespace qelwnd;

namespace {

// Turns a test's calls into Qt events sent synchronously to a window's widget, and reads back
// pictures and shown regions. Mouse and wheel calls place their point with WidgetAt, while key and
// input-method calls pick their widget with KeyTarget, so the focus window wins over the handle
// given. The buttons held down live in this one variable, shared by all windows: a press without
// its release shows up in later moves and wheel turns. Input with no widget to go to is dropped
// silently.
Qt::MouseButtons g_buttons;

// Leaves both points unset when it returns null, so callers must test the result first.
Widget* WidgetAt(HWND h, int x, int y, QPointF* local, QPointF* global) {
  WndState* st = LookupUi(h);
  if (!st || !st->widget) return nullptr;
  QPoint g = ClientToScreenPt(st, QPoint(x, y));
  *global = QPointF(g);
  *local = QPointF(QPoint(x, y) + ClientOffsetInWidget(st));
  return st->widget;
}

void SendMouse(QEvent::Type type, HWND h, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  QPointF local, global;
  Widget* w = WidgetAt(h, x, y, &local, &global);
  if (!w) return;
  QMouseEvent e(type, local, local, global, button, buttons, mods);
  // Marks the event as test input only while it is handled; sendEvent returns after the handlers
  // have run, so the mark can end right after it.
  BeginTestInput(true);
  QCoreApplication::sendEvent(w, &e);
  BeginTestInput(false);
}

QWidget* KeyTarget(HWND h) {
  HWND f = GetFocus();
  // The handle given counts only when no window has the focus.
  WndState* st = LookupUi(f ? f : h);
  if (!st) return nullptr;
  return st->widget;
}

struct VkKey {
  UINT vk;
  int key;
  const char* plain;
  const char* shifted;
};
// Scanned by virtual key only. Qt keys repeat (VK_DIVIDE and VK_OEM_2 both give Key_Slash), so the
// table can't be read backwards.
constexpr VkKey kKeys[] = {
    {VK_BACK, Qt::Key_Backspace, "\b", "\b"},   {VK_TAB, Qt::Key_Tab, "\t", "\t"},
    {VK_RETURN, Qt::Key_Return, "\r", "\r"},    {VK_SHIFT, Qt::Key_Shift, "", ""},
    {VK_CONTROL, Qt::Key_Control, "", ""},      {VK_MENU, Qt::Key_Alt, "", ""},
    {VK_PAUSE, Qt::Key_Pause, "", ""},          {VK_CAPITAL, Qt::Key_CapsLock, "", ""},
    {VK_ESCAPE, Qt::Key_Escape, "\x1b", "\x1b"}, {VK_SPACE, Qt::Key_Space, " ", " "},
    {VK_PRIOR, Qt::Key_PageUp, "", ""},         {VK_NEXT, Qt::Key_PageDown, "", ""},
    {VK_END, Qt::Key_End, "", ""},              {VK_HOME, Qt::Key_Home, "", ""},
    {VK_LEFT, Qt::Key_Left, "", ""},            {VK_UP, Qt::Key_Up, "", ""},
    {VK_RIGHT, Qt::Key_Right, "", ""},          {VK_DOWN, Qt::Key_Down, "", ""},
    {VK_INSERT, Qt::Key_Insert, "", ""},        {VK_DELETE, Qt::Key_Delete, "", ""},
    {VK_APPS, Qt::Key_Menu, "", ""},            {VK_NUMLOCK, Qt::Key_NumLock, "", ""},
    {VK_SCROLL, Qt::Key_ScrollLock, "", ""},    {VK_SNAPSHOT, Qt::Key_Print, "", ""},
    {VK_MULTIPLY, Qt::Key_Asterisk, "*", "*"},  {VK_ADD, Qt::Key_Plus, "+", "+"},
    {VK_SUBTRACT, Qt::Key_Minus, "-", "-"},     {VK_DECIMAL, Qt::Key_Period, ".", "."},
    {VK_DIVIDE, Qt::Key_Slash, "/", "/"},       {VK_OEM_1, Qt::Key_Semicolon, ";", ":"},
    {VK_OEM_PLUS, Qt::Key_Equal, "=", "+"},     {VK_OEM_COMMA, Qt::Key_Comma, ",", "<"},
    {VK_OEM_MINUS, Qt::Key_Minus, "-", "_"},    {VK_OEM_PERIOD, Qt::Key_Period, ".", ">"},
    {VK_OEM_2, Qt::Key_Slash, "/", "?"},        {VK_OEM_3, Qt::Key_QuoteLeft, "`", "~"},
    {VK_OEM_4, Qt::Key_BracketLeft, "[", "{"},  {VK_OEM_5, Qt::Key_Backslash, "\\", "|"},
    {VK_OEM_6, Qt::Key_BracketRight, "]", "}"}, {VK_OEM_7, Qt::Key_Apostrophe, "'", "\""},
};

bool IsPadKey(UINT vk) {
  return (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) || (vk >= VK_MULTIPLY && vk <= VK_DIVIDE);
}

// Text for a key sent without its own, by the US layout: 'A' (65) gives "a" (97) without Shift,
// and '2' with Shift gives "@". A key not found here, such as VK_F1, gives a null string.
QString DefaultText(UINT vk, Qt::KeyboardModifiers mods) {
  bool shift = mods & Qt::ShiftModifier;
  if (vk >= 'A' && vk <= 'Z') return QString(QChar(shift ? vk : vk + 32));
  if (vk >= '0' && vk <= '9') {
    static const char* shifted = ")!@#$%^&*(";
    return QString(QChar(shift ? shifted[vk - '0'] : static_cast<char>(vk)));
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return QString(QChar('0' + (vk - VK_NUMPAD0)));
  for (const VkKey& k : kKeys)
    if (k.vk == vk) return QString::fromLatin1(shift ? k.shifted : k.plain);
  return QString();
}

void SendKey(QEvent::Type type, HWND h, UINT vk, Qt::KeyboardModifiers mods, const char* text,
             bool repeat) {
  QWidget* w = KeyTarget(h);
  int key = QelTest::QtKeyFromVirtualKey(vk);
  if (!w || !key) return;
  // The digit row and the number pad map to the same Qt keys, so this modifier is what tells
  // VK_NUMPAD5 from '5'.
  if (IsPadKey(vk)) mods |= Qt::KeypadModifier;
  QString t = text ? QString::fromUtf8(text) : DefaultText(vk, mods);
  // With Ctrl held a key types nothing by default, but text the caller gave is kept.
  if (mods & Qt::ControlModifier && !text) t = QString();
  QKeyEvent e(type, key, mods, t, repeat, 1);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace

namespace QelTest {

QImage RenderWindow(HWND h) {
  WndState* st = LookupUi(h);
  // The qualifier is needed: inside QelTest the plain name finds this function, not the layer's.
  return st ? qelwnd::RenderWindow(st) : QImage();
}

QImage RenderWholeWindow(HWND h) {
  QelFlushPaints();
  // Looked up after the flush, so that a state pointer isn't held while paints run.
  WndState* st = LookupUi(h);
  if (!st || !st->widget) return QImage();
  return st->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Pump() { QelPumpMessages(); }

void LogShownRegion(HWND h) {
  qelwnd::g_shownLogWindow = h;
  qelwnd::g_shownLog = QRegion();
}

QRegion TakeShownRegion() {
  QRegion r = qelwnd::g_shownLog;
  // The logged window stays set, so logging goes on from an empty region.
  qelwnd::g_shownLog = QRegion();
  return r;
}

void MouseMove(HWND h, int x, int y, Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
  // `held` adds buttons for this one event and isn't remembered.
  SendMouse(QEvent::MouseMove, h, x, y, Qt::NoButton, held | g_buttons, mods);
}

void MouseDown(HWND h, int x, int y, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
  // Set before sending, since a Qt press event counts its own button among those held.
  g_buttons |= b;
  SendMouse(QEvent::MouseButtonPress, h, x, y, b, g_buttons, mods);
}

void MouseUp(HWND h, int x, int y, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
  // Cleared before sending, since a Qt release event no longer counts the released button.
  g_buttons &= ~Qt::MouseButtons(b);
  SendMouse(QEvent::MouseButtonRelease, h, x, y, b, g_buttons, mods);
}

void Click(HWND h, int x, int y, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
  MouseDown(h, x, y, b, mods);
  MouseUp(h, x, y, b, mods);
}

void DoubleClick(HWND h, int x, int y, Qt::MouseButton b) {
  MouseDown(h, x, y, b);
  MouseUp(h, x, y, b);
  // The second press goes out as a double-click event, not through MouseDown, so the button is
  // recorded here.
  g_buttons |= b;
  SendMouse(QEvent::MouseButtonDblClick, h, x, y, b, g_buttons, Qt::NoModifier);
  MouseUp(h, x, y, b);
}

void Wheel(HWND h, int x, int y, int delta, Qt::KeyboardModifiers mods) {
  QPointF local, global;
  Widget* w = WidgetAt(h, x, y, &local, &global);
  if (!w) return;
  // `delta` is the vertical angle in Qt's units, where 120 is one notch of a common wheel; the
  // pixel delta stays null.
  QWheelEvent e(local, global, QPoint(), QPoint(0, delta), g_buttons, mods, Qt::NoScrollPhase, false);
  BeginTestInput(true);
  QCoreApplication::sendEvent(w, &e);
  BeginTestInput(false);
}

void KeyDown(HWND h, UINT vk, Qt::KeyboardModifiers mods, const char* text, bool repeat) {
  SendKey(QEvent::KeyPress, h, vk, mods, text, repeat);
}

void KeyUp(HWND h, UINT vk, Qt::KeyboardModifiers mods) {
  // The empty text, unlike NULL, keeps SendKey from filling in the key's character, so a release
  // carries no text.
  SendKey(QEvent::KeyRelease, h, vk, mods, "", false);
}

void KeyPress(HWND h, UINT vk, Qt::KeyboardModifiers mods, const char* text) {
  KeyDown(h, vk, mods, text);
  KeyUp(h, vk, mods);
}

void InputMethodCommit(HWND h, const char* text) {
  QWidget* w = KeyTarget(h);
  if (!w || !text) return;
  QInputMethodEvent e;
  // Only a commit string is set: there is no composition stage, and no key events go with it.
  e.setCommitString(QString::fromUtf8(text));
  QCoreApplication::sendEvent(w, &e);
}

// Ranges go by offset, so 'C' gives Key_A + 2; the rest come from the table. SendKey drops a key
// that gives 0.
int QtKeyFromVirtualKey(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  for (const VkKey& k : kKeys)
    if (k.vk == vk) return k.key;
  return 0;
}

}  // namespace QelTest
