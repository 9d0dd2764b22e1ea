// The window layer's internals: the per-window state behind an HWND, the handle registry, the Qt
// widget of a window, and the services the layer's sources share. Not for use outside platform/.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/wnd/wnd.h"

// Checks that a call which touches windows runs on the UI thread (debug builds).
#ifndef NDEBUG
#define QEL_ASSERT_UI(what) qelwnd::AssertUiThread(what)
#else
#define QEL_ASSERT_UI(what) ((void)0)
#endif

namespace qelwnd {

class Widget;

// The attach clip of a DC that may draw nothing (an empty clip would mean the whole picture).
inline const QRect kNothing{-2, -2, 1, 1};

// Draws on one of the layer's pictures with a plain painter (no transform, no clip) in `mode`,
// through a DC so that a DC already drawing on the picture lends its painter.
template <class Draw>
void PaintPlain(QImage& img, QPainter::CompositionMode mode, Draw&& draw) {
  CDC dc;
  if (!dc.QelAttachImage(&img, QRect())) return;
  if (QPainter* p = dc.QelPainter()) {
    p->save();
    p->setTransform(QTransform());
    p->setClipping(false);
    p->setCompositionMode(mode);
    draw(*p);
    p->restore();
  }
  dc.QelDetachImage();
}

// A DC drawing into one of a window's pictures.
enum class Surface : uint8_t {
  Client,            // the backing image of the client area
  Whole,             // the picture of the whole window (non-client area included)
  Drag,              // the screen's drag mask, shown over every window (XOR feedback)
};
struct WindowDC {
  CDC* dc;
  QRect clip;        // client coordinates (Whole: window coordinates)
  bool layerOwned;   // made by GetDC / BeginPaint: deleted on release
  Surface surface = Surface::Client;
};

struct WndClassInfo {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbWndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
};

struct WndState {
  HWND hwnd = nullptr;
  CWnd* wnd = nullptr;             // the object the window's messages go to
  bool layerOwned = false;         // wnd was made by the layer (raw window): deleted with it
  Widget* widget = nullptr;
  const WndClassInfo* cls = nullptr;
  WNDPROC subclassProc = nullptr;  // SetWindowLong(GWL_WNDPROC) chain head, NULL when none
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;                 // child id
  HMENU menu = nullptr;            // menu of a top-level window
  HWND parent = nullptr;           // child: parent; top-level: owner
  HWND owner = nullptr;            // child: the owner SetOwner gave (else the parent owns it)
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;     // window extra bytes, one slot per 4 bytes
  std::string text;                // code page 950
  HFONT font = nullptr;
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  ULONGLONG serial = 0;            // creation order

  // Geometry: the window rectangle (child: parent's client coordinates; top-level: screen) and
  // the client area's insets in it.
  QRect rcWindow;
  QMargins nc;
  QRect rcNormal;                  // rectangle to restore from maximised/minimised
  bool created = false;            // WM_CREATE done
  bool destroying = false;         // DestroyWindow of it or of an ancestor has begun
  bool destroyStarted = false;     // DestroyWindow of this window itself has begun
  bool destroySent = false;        // WM_DESTROY has been sent

  // Painting.
  QRegion invalid;                 // client coordinates
  bool erase = false;
  bool internalPaint = false;
  bool inDirtyList = false;
  bool inPaint = false;
  QImage backing;                  // client area, Format_RGB32, made on first use
  std::vector<WindowDC> dcs;       // DCs drawing into backing
  bool redrawOff = false;          // WM_SETREDRAW FALSE
  bool locked = false;             // LockWindowUpdate

  // Non-client drawing, for windows whose frame the layer draws (children, frameless popups,
  // top-level windows that paint their own frame).
  QImage ncImage;                  // the whole window; made when a window DC is taken
  bool ncInvalid = false;          // WM_NCPAINT due
  bool ownFrame = false;           // top-level with a caption, framed by the layer, not the platform
  int ncPressed = 0;               // caption button shown pressed (HTCLOSE, ...), 0 for none
  bool flashed = false;            // FlashWindow turned the caption to the other state
  bool captionActive = false;      // the caption's look, as the last WM_NCACTIVATE said

  // Shape and layering.
  bool hasRegion = false;
  QRegion windowRgn;               // SetWindowRgn, window coordinates
  DWORD layeredFlags = 0;          // LWA_ALPHA / LWA_COLORKEY given
  BYTE layeredAlpha = 255;
  COLORREF layeredKey = 0;
  QImage layeredImage;             // UpdateLayeredWindow's picture, premultiplied alpha
  QWidget* dragOverlay = nullptr;  // top-level: shows the drag mask over the window's children
  QWidget* caretWidget = nullptr;  // the caret, when this window owns it

  // Input.
  DWORD trackFlags = 0;            // TrackMouseEvent
  DWORD hoverTime = 0;
  bool hoverArmed = false;
  HWND lastFocus = nullptr;        // focus to give back when a top-level window is activated
  bool imeOff = false;             // ImmAssociateContext took the input context away
  HCURSOR cursorShown = nullptr;

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  // A top-level window with a caption whose frame the platform's window manager draws. Others
  // (a thick frame without caption, a window that paints its own frame) get the layer's frame.
  bool Decorated() const { return !IsChild() && (style & WS_CAPTION) == WS_CAPTION && !ownFrame; }
  QRect WindowRectLocal() const { return QRect(0, 0, rcWindow.width(), rcWindow.height()); }
  QRect ClientRectInWindow() const { return QRect(QPoint(nc.left(), nc.top()), ClientSize()); }
  QSize ClientSize() const {
    return QSize(std::max(0, rcWindow.width() - nc.left() - nc.right()),
                 std::max(0, rcWindow.height() - nc.top() - nc.bottom()));
  }
};

// ---- Registry (registry.cpp).
WndState* Lookup(HWND h);             // NULL for unknown or stale handles; any thread
WndState* LookupUi(HWND h);           // UI thread only: no lock
HWND NewHandle(WndState* st);
void Unregister(WndState* st);
bool IsDesktop(HWND h);
HWND DesktopHandle();
const std::vector<HWND>& TopLevels();  // top of the z-order first
void TopLevelAdd(HWND h);
void TopLevelRemove(HWND h);
void TopLevelRaise(HWND h);
// Raises a top-level window's widget with the windows it owns, and the topmost windows over it
// when it is not one.
void RaiseTopLevelWidget(WndState* st);
// Raises the visible windows st owns (and theirs) over it, in the z-order list's order.
void RaiseOwnedWidgets(WndState* st);
void TopLevelLower(HWND h);
void TopLevelInsertAfter(HWND h, HWND after);
std::vector<HWND> Children(const WndState* st);  // top of the z-order first
std::vector<HWND> OwnedWindows(HWND owner);
const WndClassInfo* FindClass(LPCSTR name);
const WndClassInfo* DefaultClass();
WndState* FromCWnd(const CWnd* w);
void AssertUiThread(const char* what);
bool OnUiThread();
// FALSE on the offscreen and minimal platforms (no window system to raise or grab with).
bool HasWindowSystem();

// ---- Messages (msgqueue.cpp).
// Runs the window procedure of the window (subclass chain, then its CWnd) on the UI thread.
LRESULT CallWndProc(WndState* st, UINT msg, WPARAM w, LPARAM l);
// The window's own procedure (its CWnd, else the default), where a subclass chain ends.
LRESULT OwnWndProc(WndState* st, UINT msg, WPARAM w, LPARAM l);
// The same for a sent message, passing the window-procedure hooks.
LRESULT SentWndProc(WndState* st, UINT msg, WPARAM w, LPARAM l, bool sameThread);

// ---- Hooks (hooks.cpp).
bool HasHooks(int type);
// Runs the hook chain of a type (debug hooks guarding it); the first hook's answer, 0 for none.
LRESULT CallHooks(int type, int code, WPARAM w, LPARAM l);

// ---- The menus of a window (the menu layer fills it in): called as a window goes, with its menu
// (NULL for a child window); releases that menu and the window's system menu.
using WindowMenusGone = void (*)(HWND h, HMENU menu);
void SetWindowMenusGone(WindowMenusGone f);

// ---- The caret (caret.cpp): goes with its window.
void DropCaretOf(WndState* st);
// ---- Window properties (props.cpp): go with their window.
void DropPropsOf(HWND h);
// Input, posted messages and timers pass the thread's pre-translation first; TRUE when consumed.
BOOL PreTranslate(MSG* msg);
// The pre-translation and dispatch of a queued message (input, posted, timer).
void DispatchQueued(MSG& msg);
DWORD MessageTime();
void NoteMessageActivity(const MSG& msg);
// The layer's default processing (DefWindowProc).
LRESULT DefaultProc(WndState* st, UINT msg, WPARAM w, LPARAM l);
void EnsureDispatcher();
bool PostedPending();

// ---- Windows (wnd.cpp).
BOOL DestroyWindowImpl(HWND h);
void ApplyGeometry(WndState* st);      // rcWindow/nc -> the widget
void ApplyGeometry(WndState* st, bool children);
void RecalcNonClient(WndState* st);    // WM_NCCALCSIZE
QPoint ClientOriginInParentWidget(const WndState* st);
QPoint ClientToScreenPt(const WndState* st, QPoint p);
QPoint ScreenToClientPt(const WndState* st, QPoint p);
bool IsVisibleImpl(const WndState* st);
bool IsEnabledImpl(const WndState* st);
BOOL SetWindowPosImpl(WndState* st, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindowImpl(WndState* st, int cmd);
QMargins DefaultNonClient(DWORD style, DWORD exStyle, bool decorated);
QRect ScreenRect();
QRect WorkArea();

// ---- Painting (paint.cpp).
void InvalidateImpl(WndState* st, const QRegion& rgn, bool erase);
void InvalidateAll(WndState* st, bool erase);
void ValidateImpl(WndState* st, const QRegion& rgn);
void DeliverPaint(WndState* st);
bool Covered(const WndState* st);
bool LockedWithin(const WndState* st);   // the window or a parent is locked (LockWindowUpdate)
void ResizeBacking(WndState* st);
QImage& Backing(WndState* st);
void ShowBackingRect(WndState* st, const QRect& clientRect);
void ShowBackingRegion(WndState* st, const QRegion& clientRegion);
extern HWND g_shownLogWindow;   // whose shown region is logged (QelTest::LogShownRegion)
extern QRegion g_shownLog;
void DropDirty(WndState* st);
void AddDirty(HWND h);           // into the list of windows with something to paint
void PaintNonClient(WndState* st, QPainter& p);

// ---- Non-client area (nonclient.cpp).
// WM_NCPAINT falls due (the frame's look changed: size, activation, caption text, style).
void InvalidateNonClient(WndState* st);
// The default WM_NCPAINT: the layer's frame into the window's picture, then to the screen.
void DefaultNcPaint(WndState* st);
// The picture of the whole window (made and painted with the default frame on first use).
QImage& NcImage(WndState* st);
void ResizeNcImage(WndState* st);
QRegion NonClientRegion(const WndState* st);    // window coordinates
// The caption buttons shown (HTCLOSE, HTMAXBUTTON, HTMINBUTTON) and their rectangles in window
// coordinates; returns how many.
int CaptionButtons(const WndState* st, int hits[3], QRect rects[3]);
QRect CaptionRect(const WndState* st);           // window coordinates, empty without caption
// A top-level window with a caption gets the layer's frame when its object handles the frame.
bool WantsOwnFrame(const CWnd* wnd);
// The window's shape: the region given, the colour key and the layered picture's alpha.
void ApplyShape(WndState* st);
// Drag DCs: the screen's mask and what each window shows of it.
void ReleaseDragDC(WndState* owner, CDC* dc);
// Releases a whole-window or drag DC of the window (NULL: a desktop drag DC); false otherwise.
bool ReleaseSpecialDC(WndState* st, HDC hdc);
void DropDragOverlay(WndState* st);

// ---- Moving, sizing and caption buttons by the mouse (sizemove.cpp).
// Follows the mouse while a move, a size or a caption-button press runs; TRUE when it took the
// event (the window gets no mouse message for it).
bool TrackNonClientMouse(QEvent::Type type, QPoint global, Qt::MouseButton button);
void StartSizeMove(WndState* st, UINT command);
// A key while a move or size started from the keyboard runs: true when it was taken.
bool TrackSizeMoveKey(UINT vk, bool press);
void StartCaptionButton(WndState* st, int hit);
bool Tracking(HWND h);
void DetachWindowDCs(WndState* st);
QImage RenderWindow(WndState* st);
QPoint ClientOffsetInWidget(const WndState* st);
extern WndState* g_inQtPaint;    // the window whose Qt paint event is running

// ---- Input and focus (input.cpp).
// Hands focus, capture and activation on from a window that is hidden or destroyed.
void ReleaseInputOf(WndState* st);
void ActivateTopLevel(HWND h, bool fromPlatform, UINT how);
HWND ActiveWindow();
void NoteKeyEvent(UINT vk, bool down);
void NoteModifiers(Qt::KeyboardModifiers mods);
void NoteButtons(Qt::MouseButtons buttons);
UINT KeyFlagsForMouse();
void SetCursorPosTracked(QPoint global);
// Input the tests send (wndtest.cpp) marks itself; real input ends its hold on the pointer.
void BeginTestInput(bool on);
void NoteInputSource();
void ArmHover(WndState* st);

// ---- Timers (timer.cpp).
void KillWindowTimers(HWND h);

// The Qt widget of a window: turns Qt events into the window's messages and shows its backing.
class Widget : public QWidget {
public:
  Widget(WndState* st, QWidget* parent, Qt::WindowFlags flags);
  ~Widget() override;
  WndState* state() const { return m_state; }
  void detachState() { m_state = nullptr; }
  // Cursor shape as SetCursor set it.
  void applyCursor(HCURSOR c);

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;

private:
  WndState* m_state;
};

}  // namespace qelwnd

// Gives the layer's sources access to CWnd's private members.
class QelWndAccess {
public:
  static qelwnd::WndState*& State(CWnd* w) { return w->m_pState; }
  static void*& ModalLoop(CWnd* w) { return w->m_pModalLoop; }
};
