// CWnd and the HWND calls for creation, destruction, message dispatch, styles, relations,
// geometry, show states and texts, with the layer's default window procedure.
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstring>

#include "platform/sys/clock.h"
#include "platform/wnd/framemsg.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {
namespace {

// Raised before each use, so the first window created gets serial 1 and 0 stays free.
// GetLastActivePopup relies on that: it starts its search with 0 as "none found yet" and takes the
// highest serial.
ULONGLONG g_serial = 0;

// A RECT's right and bottom lie one past the last pixel, so plain differences give the size: {10,
// 20, 110, 70} becomes a QRect at (10, 20) of 100 x 50.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
// Built from x + width and y + height because QRect::right() and bottom() name the last pixel
// inside, one less than a RECT wants. A QRect(10, 20, 100, 50) gives {10, 20, 110, 70} again.
RECT ToRect(const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// The handle of the top-level window a window belongs to (itself when top-level).
HWND TopLevelOf(HWND h) {
  // The walk must stop at the first window that is no child, because the parent field of a
  // top-level window holds its owner. If a handle on the way up is not found, the result is null.
  WndState* st = LookupUi(h);
  while (st && st->IsChild()) st = LookupUi(st->parent);
  return st ? st->hwnd : nullptr;
}

// The limits a window starts from before WM_GETMINMAXINFO lets it change them. The maximised size
// is the work area plus the layer's own insets, moved up and left by them. With insets of 4 left,
// right and bottom and 23 on top, a work area of 1024 x 768 at (0, 0) gives 1032 x 795 at (-4,
// -23), so that the client area fills the work area exactly.
MINMAXINFO DefaultMinMax(const WndState* st) {
  MINMAXINFO mm{};
  QRect work = WorkArea();
  // The insets of the layer's own frame lie outside the work area; a window that the platform
  // frames has none of them (its frame's rectangle is the window's), so it fills the work area
  // with its menu bar on screen also where no window manager is there to maximise it.
  QMargins nc = DefaultNonClient(st->style, st->exStyle, st->Decorated());
  mm.ptMaxSize = POINT{work.width() + nc.left() + nc.right(), work.height() + nc.top() + nc.bottom()};
  mm.ptMaxPosition = POINT{work.x() - nc.left(), work.y() - nc.top()};
  mm.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mm.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  return mm;
}

// Used at creation, where the first size and position are not announced through
// WM_WINDOWPOSCHANGED. The minimised bit is tested before the maximised one, as in the default
// handling of that message.
void SendSizeAndMove(WndState* st) {
  HWND h = st->hwnd;
  QSize cs = st->ClientSize();
  WPARAM type = (st->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                : (st->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                            : SIZE_RESTORED;
  SendMessage(h, WM_SIZE, type, MAKELPARAM(cs.width(), cs.height()));
  // A handler may destroy the window, which deletes its WndState. The rule throughout is to keep
  // the handle in a local and look the state up again after a message before touching it.
  if (!(st = LookupUi(h))) return;
  // The client origin is the window's corner plus the left and top insets: screen coordinates for
  // a top-level window, the parent's client coordinates for a child.
  QPoint org = st->rcWindow.topLeft() + QPoint(st->nc.left(), st->nc.top());
  SendMessage(h, WM_MOVE, 0, MAKELPARAM(org.x(), org.y()));
}

// Counts the top-level windows placed with CW_USEDEFAULT, so that consecutive ones do not cover
// each other exactly.
int g_cascade = 0;
bool g_menuKeyAlone = false;  // the last key down was Alt or F10 alone

}  // namespace

// Answers before a QGuiApplication exists, or with no screen, by a fixed 1024 x 768 rectangle, so
// metrics and default sizes can be computed at that stage too.
QRect ScreenRect() {
  QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

QRect WorkArea() {
  QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Insets of the frame the layer draws itself: one border width on four sides, then caption, edges
// and scroll bars added on their sides. A captioned window without WS_THICKFRAME gets a border of
// 3 and a top of 3 + 19 = 22; WS_VSCROLL makes its right inset 3 + 16 = 19. A window framed by the
// platform has none of these.
QMargins DefaultNonClient(DWORD style, DWORD exStyle, bool decorated) {
  if (decorated) return QMargins();
  int b = 0;
  // The order of the tests matters, since the style bits overlap: WS_CAPTION holds both the
  // WS_BORDER and the WS_DLGFRAME bit. A captioned window that can be sized must reach the
  // WS_THICKFRAME case, so the dialog frame case excludes that bit.
  if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_THICKFRAME)))
    b = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_THICKFRAME)
    b = GetSystemMetrics(SM_CXFRAME);
  else if (style & WS_BORDER)
    b = GetSystemMetrics(SM_CXBORDER);
  QMargins m(b, b, b, b);
  // The comparison with the full mask is needed because WS_CAPTION is two bits. A plain non-zero
  // test would give a caption to a window that has just WS_BORDER.
  if ((style & WS_CAPTION) == WS_CAPTION)
    m.setTop(m.top() + GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION));
  if (exStyle & WS_EX_CLIENTEDGE) m += QMargins(2, 2, 2, 2);
  if (exStyle & WS_EX_STATICEDGE) m += QMargins(1, 1, 1, 1);
  if (style & WS_VSCROLL) m.setRight(m.right() + GetSystemMetrics(SM_CXVSCROLL));
  if (style & WS_HSCROLL) m.setBottom(m.bottom() + GetSystemMetrics(SM_CYHSCROLL));
  return m;
}

// WM_NCCALCSIZE on the window rectangle; the frame of a decorated window is the platform's.
void RecalcNonClient(WndState* st) {
  // A frame drawn by the platform is measured from the shown widget, as the distance between its
  // frame and its inner geometry. While the widget is hidden the insets stay as they were, and no
  // WM_NCCALCSIZE is sent for such a window.
  if (st->Decorated()) {
    if (st->widget && st->widget->isVisible()) {
      QRect fg = st->widget->frameGeometry(), g = st->widget->geometry();
      st->nc = QMargins(g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(),
                        fg.bottom() - g.bottom());
    }
    return;
  }
  NCCALCSIZE_PARAMS p{};
  // The message takes the window rectangle and hands back the client rectangle in the same place.
  // A handler can therefore reserve extra room by shrinking it further than DefaultProc does.
  p.rgrc[0] = ToRect(st->rcWindow);
  HWND h = st->hwnd;
  SendMessage(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
  if (!(st = LookupUi(h))) return;
  const RECT& c = p.rgrc[0];
  // Turns the returned rectangle into insets. A window at (100, 100) of 300 x 200 whose client
  // rectangle came back as {104, 123, 396, 296} gets 4 left, 23 top, 400 - 396 = 4 right and 300 -
  // 296 = 4 bottom.
  st->nc = QMargins(c.left - st->rcWindow.left(), c.top - st->rcWindow.top(),
                    st->rcWindow.left() + st->rcWindow.width() - c.right,
                    st->rcWindow.top() + st->rcWindow.height() - c.bottom);
}

// A widget whose frame the layer draws covers the whole window, so its children's widgets must be
// shifted by the insets. The widget of a decorated window covers just the client area and needs no
// shift; nor does a missing parent.
QPoint ClientOriginInParentWidget(const WndState* st) {
  if (!st || st->Decorated()) return QPoint();
  return QPoint(st->nc.left(), st->nc.top());
}

void ApplyGeometry(WndState* st) { ApplyGeometry(st, false); }

// The widget follows the window rectangle; children follow only when the client origin moved.
void ApplyGeometry(WndState* st, bool children) {
  Widget* w = st->widget;
  if (!w) return;
  // The property is true while the geometry calls below run, so code that they trigger can tell
  // this change from one made outside. It must be set back afterwards, which is why the test for a
  // missing widget comes first.
  w->setProperty("qelApplying", true);
  if (st->IsChild()) {
    WndState* p = LookupUi(st->parent);
    QPoint off = ClientOriginInParentWidget(p);
    w->setGeometry(st->rcWindow.translated(off));
  } else if (st->Decorated()) {
    // QWidget::resize takes the size without the platform's frame, while move places the frame's
    // corner, so the client size pairs with the window's top left. The size is kept at 1 x 1 or
    // more even where the client area is empty.
    QSize client = st->ClientSize();
    w->resize(std::max(1, client.width()), std::max(1, client.height()));
    w->move(st->rcWindow.topLeft());
  } else {
    w->setGeometry(st->rcWindow);
  }
  w->setProperty("qelApplying", false);
  // One level is enough. Deeper windows are placed relative to the widget of their own parent and
  // travel with it.
  if (children)
    for (HWND c : Children(st))
      if (WndState* cs = LookupUi(c)) ApplyGeometry(cs, false);
}

// Climbs from the window to its top-level window, adding corner and insets at each step. The
// client origin of a child at (10, 20) with insets of 1, inside a top-level window at (100, 100)
// with insets 4 and 23, goes from (11, 21) to (115, 144). A null state leaves the point as it is,
// which treats it as a screen point.
QPoint ClientToScreenPt(const WndState* st, QPoint p) {
  while (st) {
    p += st->rcWindow.topLeft() + QPoint(st->nc.left(), st->nc.top());
    if (!st->IsChild()) break;
    st = LookupUi(st->parent);
  }
  return p;
}

// The way to the screen is a plain shift, so subtracting the client origin's screen position
// undoes it.
QPoint ScreenToClientPt(const WndState* st, QPoint p) { return p - ClientToScreenPt(st, QPoint()); }

// A window counts as visible when it and its parents up to the top-level window carry WS_VISIBLE.
// A chain that ends in an unknown handle counts as hidden. Owners are not asked.
bool IsVisibleImpl(const WndState* st) {
  while (st) {
    if (!(st->style & WS_VISIBLE)) return false;
    if (!st->IsChild()) return true;
    st = LookupUi(st->parent);
  }
  return false;
}

// Looks at the window's own bit alone; CWnd::IsWindowEnabledForInput is the test that includes the
// parents.
bool IsEnabledImpl(const WndState* st) { return st && !(st->style & WS_DISABLED); }

// The one path for changes of place, size, z-order and visibility. It asks the window with
// WM_WINDOWPOSCHANGING, applies geometry, then z-order, then show or hide, then activation, and
// reports with WM_WINDOWPOSCHANGED. FALSE means that the window went away before the position
// change was complete; if it goes during activation the answer is still TRUE.
BOOL SetWindowPosImpl(WndState* st, HWND after, int x, int y, int cx, int cy, UINT flags) {
  HWND h = st->hwnd;
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  // Values the caller left out are filled in from the present rectangle, so a handler of the
  // changing message sees true numbers and the comparison below finds no difference.
  if (flags & SWP_NOMOVE) {
    wp.x = st->rcWindow.x();
    wp.y = st->rcWindow.y();
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = st->rcWindow.width();
    wp.cy = st->rcWindow.height();
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessage(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(st = LookupUi(h))) return FALSE;
  }
  // Done after the message, because a handler may also have written a negative size.
  wp.cx = std::max(0, wp.cx);
  wp.cy = std::max(0, wp.cy);
  QRect next(wp.x, wp.y, wp.cx, wp.cy);
  bool moved = next.topLeft() != st->rcWindow.topLeft();
  bool sized = next.size() != st->rcWindow.size();
  // The old client size and insets are kept from before the rectangle changes; what must be
  // redrawn is decided by comparing with them further down.
  QSize oldClient = st->ClientSize();
  QMargins oldNc = st->nc;
  // SWP_FRAMECHANGED enters here even with an unchanged rectangle. That is how a new style gets
  // its insets calculated again. A mere move skips the calculation.
  if (moved || sized || (wp.flags & SWP_FRAMECHANGED)) {
    st->rcWindow = next;
    if (sized || (wp.flags & SWP_FRAMECHANGED)) {
      RecalcNonClient(st);
      if (!(st = LookupUi(h))) return FALSE;
    }
    ApplyGeometry(st, st->nc != oldNc);
    QSize newClient = st->ClientSize();
    if (sized || st->nc != oldNc || (wp.flags & SWP_FRAMECHANGED)) {
      ResizeNcImage(st);
      if (!(wp.flags & SWP_NOREDRAW)) InvalidateNonClient(st);
    }
    if (st->hasRegion || st->layeredFlags || !st->layeredImage.isNull()) ApplyShape(st);
    if (newClient != oldClient || st->nc != oldNc) {
      ResizeBacking(st);
      if (!(wp.flags & SWP_NOREDRAW)) {
        UINT cs = st->cls ? st->cls->style : 0;
        // The whole client area is redrawn when the insets changed, or when the class asks for it
        // and the dimension it names changed. Otherwise the old picture is kept and just the newly
        // uncovered part is invalidated: growing from 200 x 100 to 250 x 100 leaves the strip from
        // x = 200 to 249. Shrinking leaves nothing to paint.
        bool all = st->nc != oldNc ||
                   ((cs & CS_HREDRAW) && newClient.width() != oldClient.width()) ||
                   ((cs & CS_VREDRAW) && newClient.height() != oldClient.height());
        if (all) {
          InvalidateAll(st, true);
        } else {
          QRegion fresh(QRect(QPoint(0, 0), newClient));
          fresh -= QRegion(QRect(QPoint(0, 0), oldClient));
          if (!fresh.isEmpty()) InvalidateImpl(st, fresh, true);
        }
      }
      if (st->widget && (wp.flags & SWP_FRAMECHANGED)) st->widget->update();
    }
  }
  if (!(wp.flags & SWP_NOZORDER) && st->widget) {
    // HWND_TOP is the null handle, so a null hwndInsertAfter without SWP_NOZORDER raises the
    // window. Callers that do not mean that must pass the flag.
    if (wp.hwndInsertAfter == HWND_TOP || wp.hwndInsertAfter == HWND_TOPMOST ||
        wp.hwndInsertAfter == HWND_NOTOPMOST) {
      if (wp.hwndInsertAfter != HWND_TOP && !st->IsChild()) {
        bool top = wp.hwndInsertAfter == HWND_TOPMOST;
        // The flag is touched only on a real change, because Qt hides a widget when its window
        // flags are set. The visibility is noted first and the widget shown again afterwards.
        if (top != ((st->exStyle & WS_EX_TOPMOST) != 0)) {
          st->exStyle = top ? (st->exStyle | WS_EX_TOPMOST) : (st->exStyle & ~WS_EX_TOPMOST);
          bool vis = st->widget->isVisible();
          st->widget->setWindowFlag(Qt::WindowStaysOnTopHint, top);
          if (vis) st->widget->show();
        }
      }
      // Top-level windows have their z-order in the layer's own list as well as on the display,
      // and the widget is raised only where a window system is there. Children have their order in
      // the widget tree.
      if (!st->IsChild()) TopLevelRaise(h);
      if (st->IsChild()) st->widget->raise();
      else if (HasWindowSystem()) RaiseTopLevelWidget(st);
    } else if (wp.hwndInsertAfter == HWND_BOTTOM) {
      if (st->IsChild() || HasWindowSystem()) st->widget->lower();
      if (!st->IsChild()) TopLevelLower(h);
    } else if (WndState* a = LookupUi(wp.hwndInsertAfter)) {
      // Placing behind another window needs two siblings: both top-level, or both children of the
      // same parent. Other pairs leave the order unchanged.
      if (a->widget && a->IsChild() == st->IsChild() &&
          (!st->IsChild() || a->parent == st->parent)) {
        if (st->IsChild()) st->widget->stackUnder(a->widget);
        else TopLevelInsertAfter(h, a->hwnd);
      }
    }
  }
  if ((wp.flags & SWP_SHOWWINDOW) && !(st->style & WS_VISIBLE)) {
    st->style |= WS_VISIBLE;
    if (st->widget) st->widget->show();
    InvalidateAll(st, true);
  } else if ((wp.flags & SWP_HIDEWINDOW) && (st->style & WS_VISIBLE)) {
    st->style &= ~WS_VISIBLE;
    if (st->widget) st->widget->hide();
    ReleaseInputOf(st);  // hands on focus, capture and activation
  }
  // Without SWP_NOACTIVATE a visible top-level window is activated even by a plain move, so code
  // that just arranges windows has to pass the flag.
  if (!st->IsChild() && !(wp.flags & SWP_NOACTIVATE) && (st->style & WS_VISIBLE) &&
      !(wp.flags & SWP_HIDEWINDOW))
    ActivateTopLevel(h, false, WA_ACTIVE);
  if (!(st = LookupUi(h))) return TRUE;
  // The flags now report what really happened. DefaultProc reads them to decide on WM_SIZE and
  // WM_MOVE, so a call that changed neither place nor size sends neither of the two, unless the
  // frame was recalculated.
  if (!moved) wp.flags |= SWP_NOMOVE;
  if (!sized) wp.flags |= SWP_NOSIZE;
  wp.x = st->rcWindow.x();
  wp.y = st->rcWindow.y();
  wp.cx = st->rcWindow.width();
  wp.cy = st->rcWindow.height();
  SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

namespace {

// Where the window goes when maximised: over the parent's client area for a child, over the work
// area for a top-level window. In both cases WM_GETMINMAXINFO lets the window have its say. It
// sends messages, so a caller must look the state up again.
QRect MaximizedRect(WndState* st) {
  if (st->IsChild()) {
    WndState* p = LookupUi(st->parent);
    QSize ps = p ? p->ClientSize() : QSize();
    // The window's own insets go outside the parent's client area, so its client fills it.
    QRect r(0, 0, ps.width(), ps.height());
    // The insets are found by sending WM_NCCALCSIZE for a sample rectangle and taking the
    // differences, which leaves the window's real rectangle out of it. The + 1 makes up for
    // QRect's inclusive right and bottom.
    QRect probe(0, 0, 400, 300);
    NCCALCSIZE_PARAMS np{};
    np.rgrc[0] = ToRect(probe);
    HWND h = st->hwnd;
    SendMessage(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&np.rgrc[0]));
    QMargins nc(np.rgrc[0].left - probe.left(), np.rgrc[0].top - probe.top(),
                  probe.right() + 1 - np.rgrc[0].right, probe.bottom() + 1 - np.rgrc[0].bottom);
    // With insets of 4, 23, 4 and 4 in a parent client area of 800 x 600 this gives 808 x 627 at
    // (-4, -23), and the frame falls outside the visible part.
    r = r.marginsAdded(nc);
    // The window may narrow its maximised size (as the platform asks MDI children).
    MINMAXINFO mm = DefaultMinMax(st);
    // The defaults describe the screen and are replaced by values for the parent. The track limit
    // starts equal to the maximised size, so a handler can narrow the window through either field;
    // the smaller one counts below.
    mm.ptMaxSize = POINT{r.width(), r.height()};
    mm.ptMaxPosition = POINT{r.x(), r.y()};
    mm.ptMaxTrackSize = mm.ptMaxSize;
    if (LookupUi(h)) SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    return QRect(mm.ptMaxPosition.x, mm.ptMaxPosition.y,
                 std::min<int>(mm.ptMaxSize.x, mm.ptMaxTrackSize.x),
                 std::min<int>(mm.ptMaxSize.y, mm.ptMaxTrackSize.y));
  }
  MINMAXINFO mm = DefaultMinMax(st);
  if (!st->IsChild()) SendMessage(st->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  return QRect(mm.ptMaxPosition.x, mm.ptMaxPosition.y, mm.ptMaxSize.x, mm.ptMaxSize.y);
}

// The common end of the show commands. A window that is already visible gets no WM_SHOWWINDOW and
// no repaint, just the activation if asked. The message goes out before the visible bit is set, so
// a handler still finds the window hidden.
void Show(WndState* st, bool activate) {
  HWND h = st->hwnd;
  if (!(st->style & WS_VISIBLE)) {
    SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
    if (!(st = LookupUi(h))) return;
    st->style |= WS_VISIBLE;
    if (st->widget) st->widget->show();
    // A window shown comes up on top of the display: the windows it owns go over it again.
    if (!st->IsChild() && HasWindowSystem()) RaiseOwnedWidgets(st);
    InvalidateAll(st, true);
    InvalidateNonClient(st);
  }
  if (!st->IsChild() && activate) ActivateTopLevel(h, false, WA_ACTIVE);
}

}  // namespace

// Returns whether the window was visible before the call, not whether the command worked.
// Maximising, minimising and restoring change the style bits first, then the geometry through
// SetWindowPosImpl, and end in Show.
BOOL ShowWindowImpl(WndState* st, int cmd) {
  HWND h = st->hwnd;
  BOOL wasVisible = (st->style & WS_VISIBLE) != 0;
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
      if (!(st = LookupUi(h))) return TRUE;
      // Hiding goes through the position path because that also hides the widget and hands on
      // focus, capture and activation.
      SetWindowPosImpl(st, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    case SW_SHOWMAXIMIZED: {  // also SW_MAXIMIZE
      if (!(st->style & WS_MAXIMIZE)) {
        // The rectangle to restore is saved only from the normal state. A minimised window already
        // has it in rcNormal, and saving again would replace it with the minimised place.
        if (!(st->style & WS_MINIMIZE)) st->rcNormal = st->rcWindow;
        // The bits must change before SetWindowPosImpl runs, since the WM_SIZE sent from there
        // reads its type from them.
        st->style = (st->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        QRect r = MaximizedRect(st);
        if (!(st = LookupUi(h))) return wasVisible;
        SetWindowPosImpl(st, HWND_TOP, r.x(), r.y(), r.width(), r.height(),
                         SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (!(st = LookupUi(h))) return wasVisible;
        if (st->widget && !st->IsChild()) st->widget->setWindowState(Qt::WindowMaximized);
      }
      Show(st, true);
      return wasVisible;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
      if (!(st->style & WS_MINIMIZE)) {
        if (!(st->style & WS_MAXIMIZE)) st->rcNormal = st->rcWindow;
        st->style = (st->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        QRect r;
        if (st->IsChild()) {
          WndState* p = LookupUi(st->parent);
          // A minimised child becomes a title strip at the bottom left of its parent: 19 + 2 * 4 =
          // 27 high and 160 wide. In a client area 600 high it sits at y = 573.
          int hgt = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
          r = QRect(0, (p ? p->ClientSize().height() : 0) - hgt, 160, hgt);
        } else {
          // A top-level window keeps its rectangle; the widget's window state does the minimising.
          r = st->rcWindow;
        }
        SetWindowPosImpl(st, nullptr, r.x(), r.y(), r.width(), r.height(),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (!(st = LookupUi(h))) return wasVisible;
        if (st->widget && !st->IsChild()) st->widget->setWindowState(Qt::WindowMinimized);
      }
      // Of the four minimising commands only SW_SHOWMINIMIZED activates the window.
      Show(st, cmd == SW_SHOWMINIMIZED);
      return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT: {
      if (st->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
        st->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        // QRect::isValid is false for an empty rectangle. A window that has no usable normal size
        // then stays where it is.
        QRect r = st->rcNormal.isValid() ? st->rcNormal : st->rcWindow;
        SetWindowPosImpl(st, nullptr, r.x(), r.y(), r.width(), r.height(),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (!(st = LookupUi(h))) return wasVisible;
        if (st->widget && !st->IsChild()) st->widget->setWindowState(Qt::WindowNoState);
      }
      Show(st, true);
      return wasVisible;
    }
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      Show(st, false);
      return wasVisible;
    case SW_SHOW:
    default:
      Show(st, true);
      return wasVisible;
  }
}

// Destroys owned windows first, then sends WM_DESTROY from the window down to its children and
// WM_NCDESTROY from the children up, then forgets the handles.
namespace {

// Called from Finalize with the window's handle and menu while the handle is still registered;
// null means nobody asked to be told.
WindowMenusGone g_menusGone = nullptr;

// WM_DESTROY goes to a window before its children. destroySent is set before the message, so a
// destroy call made inside the handler does not send it twice. The children are listed after the
// handler ran, so those it destroyed itself are no longer in the list.
void SendDestroy(HWND h) {
  WndState* st = LookupUi(h);
  if (!st || st->destroySent) return;
  st->destroySent = true;
  SendMessage(h, WM_DESTROY, 0, 0);
  st = LookupUi(h);
  if (!st) return;
  for (HWND c : Children(st)) SendDestroy(c);
}

// Takes the window apart after its last message. What is tied to the handle or the state goes
// first, then the registration, then the widget, then the C++ object, and the state last. After
// this call the pointer passed in is dead.
void Finalize(WndState* st) {
  HWND h = st->hwnd;
  // The menu of a top-level window and its system menu go with it.
  HMENU menu = st->IsChild() ? nullptr : st->menu;
  st->menu = nullptr;
  if (g_menusGone) g_menusGone(h, menu);
  KillWindowTimers(h);
  DropDirty(st);
  DetachWindowDCs(st);
  DropCaretOf(st);
  DropPropsOf(h);
  st->dragOverlay = nullptr;  // a child of the widget: goes with it
  Unregister(st);
  if (!st->IsChild()) TopLevelRemove(h);
  if (st->widget) {
    // The widget may be in the middle of an event that led here, so it is not deleted on the spot.
    // It is cut off from the state first, because the state is freed below while the widget lives
    // on until the event loop deletes it.
    Widget* w = st->widget;
    st->widget = nullptr;
    w->detachState();
    w->hide();
    w->deleteLater();
  }
  // Both links between object and state are cut before the delete. The CWnd destructor then finds
  // no window and does not start the destruction again. An object the program owns is just
  // unbound.
  CWnd* wnd = st->wnd;
  st->wnd = nullptr;
  if (wnd) {
    QelWndAccess::State(wnd) = nullptr;
    if (wnd->m_hWnd == h) wnd->m_hWnd = nullptr;
    if (st->layerOwned) delete wnd;
  }
  delete st;
  QelWakeSenders();
}

// Runs from the leaves up: a child gets WM_NCDESTROY and is finalised before its parent gets its
// own. The window's timers are stopped once more here, as a handler may have started one since
// DestroyWindowImpl stopped them.
void SendNcDestroy(HWND h) {
  WndState* st = LookupUi(h);
  if (!st) return;
  // Children are gathered from the widget tree while it still stands.
  for (HWND c : Children(st)) SendNcDestroy(c);
  st = LookupUi(h);
  if (!st) return;
  KillWindowTimers(h);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  if ((st = LookupUi(h))) Finalize(st);
}

// Marks the window and its child windows before the first message goes out. From then on
// SubclassWindow refuses the window, and Detach and the CWnd destructor just let go of it. The
// IsChild test leaves out owned top-level windows, whose widgets also hang under their owner's
// widget.
void MarkDestroying(WndState* st) {
  st->destroying = true;
  for (const QObject* o : st->widget ? st->widget->children() : QObjectList()) {
    auto* w = dynamic_cast<const Widget*>(o);
    if (w && w->state() && w->state()->IsChild()) MarkDestroying(w->state());
  }
}

}  // namespace

void SetWindowMenusGone(WindowMenusGone f) { g_menusGone = f; }

// The order is: owned windows, marking, hiding, release of input, timers, WM_DESTROY downwards,
// WM_NCDESTROY upwards. A second call for a window already on its way returns TRUE and does
// nothing, so handlers may call it again.
BOOL DestroyWindowImpl(HWND h) {
  QEL_ASSERT_UI("DestroyWindow");
  WndState* st = LookupUi(h);
  if (!st || IsDesktop(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Already on its way; a child whose parent's destruction has not reached it yet may still be
  // destroyed on its own (from the parent's WM_DESTROY, say).
  if (st->destroyStarted || st->destroySent) return TRUE;
  // Set before the owned windows go, because their handlers may try to destroy this owner; such a
  // call then ends at the test above.
  st->destroyStarted = true;
  if (!st->IsChild())
    for (HWND o : OwnedWindows(h)) DestroyWindowImpl(o);
  if (!(st = LookupUi(h))) return TRUE;
  MarkDestroying(st);
  // The window disappears before its handlers run. The bit is cleared directly, so destruction
  // sends no WM_SHOWWINDOW.
  if (st->style & WS_VISIBLE) {
    st->style &= ~WS_VISIBLE;
    if (st->widget) st->widget->hide();
  }
  ReleaseInputOf(st);
  KillWindowTimers(h);
  SendDestroy(h);
  SendNcDestroy(h);
  return TRUE;
}

// The layer's default window procedure.
LRESULT DefaultProc(WndState* st, UINT msg, WPARAM w, LPARAM l) {
  // Kept because many cases send further messages, after which st may no longer be valid. A case
  // that goes on using the state looks it up again first.
  HWND h = st->hwnd;
  switch (msg) {
    // Zero would make CreateWindowImpl give up the window.
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindowImpl(h);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Beginning and ending a paint marks the area as painted. Without it the window would go on
      // asking for WM_PAINT.
      if (BeginPaint(h, &ps)) EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH br = st->cls ? st->cls->background : nullptr;
      if (!br || !w) return 0;
      // A class may give a system colour index plus one in place of a brush handle. COLOR_WINDOW
      // is 5, so the value 6 stands for it, and the subtraction brings the index back before the
      // brush is fetched. Without a brush the answer is 0, meaning that the background was not
      // erased.
      if (reinterpret_cast<uintptr_t>(br) <= COLOR_MENUBAR + 1)
        br = GetSysColorBrush(static_cast<int>(reinterpret_cast<uintptr_t>(br)) - 1);
      QSize cs = st->ClientSize();
      RECT rc{0, 0, cs.width(), cs.height()};
      FillRect(reinterpret_cast<HDC>(w), &rc, br);
      return 1;
    }
    case WM_SETREDRAW:
      st->redrawOff = !w;
      if (st->widget) st->widget->setUpdatesEnabled(w != 0);
      return 0;
    case WM_SETTEXT: {
      st->text = l ? reinterpret_cast<LPCSTR>(l) : "";
      if (st->widget) {
        if (!st->IsChild())
          st->widget->setWindowTitle(QelFrom950(st->text));
        if ((st->style & WS_CAPTION) == WS_CAPTION) InvalidateNonClient(st);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      if (!w || !l) return 0;
      char* out = reinterpret_cast<char*>(l);
      // w is the size of the buffer including the terminating zero, hence w - 1 for the text.
      size_t n = std::min(st->text.size(), static_cast<size_t>(w - 1));
      // Never half of a double-byte character.
      size_t i = 0;
      // Steps through whole characters and stops before one that would not fit. For two
      // double-byte characters and a buffer of 4, n is 3: the first character takes i to 2, the
      // second would need 4, so 2 bytes and the zero are written.
      while (i < n) {
        size_t step = QelIsLeadByte(static_cast<unsigned char>(st->text[i])) ? 2 : 1;
        if (i + step > n) break;
        i += step;
      }
      std::memcpy(out, st->text.data(), i);
      out[i] = 0;
      return static_cast<LRESULT>(i);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(st->text.size());
    case WM_SETFONT:
      st->font = reinterpret_cast<HFONT>(w);
      if (LOWORD(l)) InvalidateAll(st, true);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st->font);
    case WM_SETICON: {
      HICON old = w ? st->iconBig : st->iconSmall;
      (w ? st->iconBig : st->iconSmall) = reinterpret_cast<HICON>(l);
      // The widget has a single icon. The big one wins, and the small one is shown only while no
      // big one is set. The test runs after the new icon has been stored.
      if (st->widget && !st->IsChild() && (w || !st->iconBig)) {
        QImage img = QelIconImage(reinterpret_cast<HICON>(l));
        st->widget->setWindowIcon(img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(w ? st->iconBig : st->iconSmall);
    case WM_NCCALCSIZE: {
      RECT* r = reinterpret_cast<RECT*>(l);  // also rgrc[0] of NCCALCSIZE_PARAMS
      if (!r) return 0;
      QMargins m = DefaultNonClient(st->style, st->exStyle, st->Decorated());
      r->left += m.left();
      r->top += m.top();
      r->right -= m.right();
      r->bottom -= m.bottom();
      // A window smaller than its frame gets an empty client area, not one with right before left.
      if (r->right < r->left) r->right = r->left;
      if (r->bottom < r->top) r->bottom = r->top;
      return 0;
    }
    // Works in client coordinates, where frame points are negative or beyond the client size. The
    // first match wins: client area, outside, caption buttons, caption, scroll bars, sizing
    // border, plain border. The buttons must come before the caption they lie in.
    case WM_NCHITTEST: {
      QPoint p = ScreenToClientPt(st, QPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
      QSize cs = st->ClientSize();
      if (QRect(QPoint(0, 0), cs).contains(p)) return HTCLIENT;
      QRect win(-st->nc.left(), -st->nc.top(), st->rcWindow.width(), st->rcWindow.height());
      if (!win.contains(p)) return HTNOWHERE;
      if (!st->Decorated()) {
        int hits[3];
        QRect rects[3];
        QPoint inWindow = p + QPoint(st->nc.left(), st->nc.top());
        int n = CaptionButtons(st, hits, rects);
        for (int i = 0; i < n; ++i)
          if (rects[i].contains(inWindow)) return hits[i];
      }
      // With a top inset of 23 and a frame of 4 the caption runs from y = -20 to -1. The three
      // rows above it are left for the sizing border.
      if ((st->style & WS_CAPTION) == WS_CAPTION && p.y() < 0 &&
          p.y() >= -st->nc.top() + GetSystemMetrics(SM_CYFRAME) - 1)
        return HTCAPTION;
      if ((st->style & WS_VSCROLL) && p.x() >= cs.width()) return HTVSCROLL;
      if ((st->style & WS_HSCROLL) && p.y() >= cs.height()) return HTHSCROLL;
      if (st->style & WS_THICKFRAME) {
        // Each band is as thick as the frame metric. For a window 300 wide with a left inset of 4,
        // win runs from -4 to 295, so the left band is x < 0 and the right band x > 291, four
        // pixels either way.
        bool left = p.x() < win.left() + GetSystemMetrics(SM_CXFRAME);
        bool right = p.x() > win.right() - GetSystemMetrics(SM_CXFRAME);
        bool top = p.y() < win.top() + GetSystemMetrics(SM_CYFRAME);
        bool bottom = p.y() > win.bottom() - GetSystemMetrics(SM_CYFRAME);
        if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
      }
      return HTBORDER;
    }
    case WM_MOUSEACTIVATE:
      // The parent is asked first and a non-zero answer from it is final, so a dialog or frame can
      // decide for the controls inside it.
      if (st->IsChild() && st->parent) {
        LRESULT r = SendMessage(st->parent, WM_MOUSEACTIVATE, w, l);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: {
      // Parents have the first word: a parent that returns TRUE has set the cursor. The message
      // goes up with the handle of the window under the mouse, so a parent reaching the next line
      // by default sees a foreign handle and leaves the cursor alone.
      if (st->IsChild() && st->parent && SendMessage(st->parent, WM_SETCURSOR, w, l)) return TRUE;
      if (reinterpret_cast<HWND>(w) != h) return FALSE;
      int hit = static_cast<short>(LOWORD(l));
      LPCSTR shape = IDC_ARROW;
      switch (hit) {
        case HTCLIENT:
          if (st->cls && st->cls->cursor) SetCursor(st->cls->cursor);
          return FALSE;
        case HTLEFT: case HTRIGHT: shape = IDC_SIZEWE; break;
        case HTTOP: case HTBOTTOM: shape = IDC_SIZENS; break;
        case HTTOPLEFT: case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
        case HTTOPRIGHT: case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
        case HTERROR:
          if (HIWORD(l) == WM_LBUTTONDOWN || HIWORD(l) == WM_RBUTTONDOWN) MessageBeep(0);
          return FALSE;
        default: break;
      }
      SetCursor(LoadCursor(nullptr, shape));
      return FALSE;
    }
    case WM_NCPAINT:
      DefaultNcPaint(st);
      return 0;
    case WM_NCLBUTTONDOWN:
      switch (static_cast<int>(w)) {
        case HTCAPTION:
          // A maximised or minimised top-level window cannot be dragged by its caption; a child
          // can be in both states.
          if (!(st->style & (WS_MAXIMIZE | WS_MINIMIZE)) || st->IsChild())
            SendMessage(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, l);
          return 0;
        case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT:
        case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
          // The hit codes and the WMSZ directions run in the same order, so one subtraction
          // converts them: HTLEFT (10) becomes WMSZ_LEFT (1), and HTBOTTOMRIGHT (17) becomes
          // WMSZ_BOTTOMRIGHT (8).
          if (!(st->style & WS_MAXIMIZE))
            SendMessage(h, WM_SYSCOMMAND, SC_SIZE | (w - HTLEFT + WMSZ_LEFT), l);
          return 0;
        case HTCLOSE: case HTMINBUTTON: case HTMAXBUTTON:
          StartCaptionButton(st, static_cast<int>(w));
          return 0;
        default:
          return 0;
      }
    case WM_NCLBUTTONDBLCLK:
      if (w == HTCAPTION && (st->style & WS_MAXIMIZEBOX))
        SendMessage(h, WM_SYSCOMMAND, (st->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, l);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits carry the direction or hit code added by the caption and border cases
      // above, so they are masked off for the choice. StartSizeMove gets the full value, because
      // it needs them.
      switch (w & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE:
          StartSizeMove(st, static_cast<UINT>(w));
          return 0;
        // Sent as WM_CLOSE and not destroyed directly, so the window can refuse or ask first.
        case SC_CLOSE: SendMessage(h, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(h, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(h, SW_RESTORE); return 0;
        default: return 0;
      }
    case WM_ACTIVATE:
      // Moves the focus into the window being activated, unless it is in there already. The window
      // that had it last is preferred if it is still a child here; otherwise the top-level window
      // takes it.
      if (LOWORD(w) != WA_INACTIVE && !(st->style & WS_MINIMIZE)) {
        HWND f = GetFocus();
        if (!f || TopLevelOf(f) != h) SetFocus(st->lastFocus && IsChild(h, st->lastFocus) ? st->lastFocus : h);
      }
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const WINDOWPOS* wp = reinterpret_cast<const WINDOWPOS*>(l);
      if (!wp) return 0;
      // WM_SIZE and WM_MOVE come from here for position changes. A window that handles
      // WM_WINDOWPOSCHANGED without passing it on gets neither. A recalculated frame counts as a
      // size change, since the client area may differ.
      if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED)) {
        QSize cs = st->ClientSize();
        WPARAM type = (st->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                      : (st->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                  : SIZE_RESTORED;
        SendMessage(h, WM_SIZE, type, MAKELPARAM(cs.width(), cs.height()));
        if (!(st = LookupUi(h))) return 0;
      }
      if (!(wp->flags & SWP_NOMOVE)) {
        QPoint org = st->rcWindow.topLeft() + QPoint(st->nc.left(), st->nc.top());
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(org.x(), org.y()));
      }
      return 0;
    }
    case WM_GETMINMAXINFO:
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam says that Alt is held. The close command is posted, so the window does
      // not go while the key message is still being handled.
      if (w == VK_F4 && (l & (1 << 29))) {
        HWND top = TopLevelOf(h);
        if (top) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      // Remembers that the menu key was the last key down. Another key press that reaches this
      // procedure clears it, so Alt+F4 followed by releasing Alt does not open the menu.
      g_menuKeyAlone = w == VK_MENU || w == VK_F10;
      return 0;
    case WM_KEYDOWN:
      g_menuKeyAlone = false;
      return 0;
    // Alt or F10 pressed and released alone, and Alt with a character, ask the top-level window
    // for its menu (SC_KEYMENU; the control layer's menu bar takes it).
    case WM_SYSKEYUP:
      if ((w == VK_MENU || w == VK_F10) && g_menuKeyAlone) {
        g_menuKeyAlone = false;
        if (HWND top = TopLevelOf(h)) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      g_menuKeyAlone = false;
      if (l & (1 << 29))
        if (HWND top = TopLevelOf(h)) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(w));
      return 0;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      // Unhandled wheel and context menu messages climb to the parent with unchanged parameters.
      // The climb ends at the top-level window.
      if (st->IsChild() && st->parent) return SendMessage(st->parent, msg, w, l);
      return 0;
    case WM_RBUTTONUP: {
      // Mouse messages carry client coordinates, WM_CONTEXTMENU screen coordinates.
      QPoint s = ClientToScreenPt(st, QPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
      SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(s.x(), s.y()));
      return 0;
    }
    case WM_IME_CHAR:
      // A double-byte character is delivered as two WM_CHAR messages, lead byte first. The window
      // is checked in between, because the first message may have ended it.
      if (HIBYTE(w)) SendMessage(h, WM_CHAR, HIBYTE(w), l);
      if (LookupUi(h)) SendMessage(h, WM_CHAR, LOBYTE(w), l);
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == h) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(w);
      // Edit fields and list boxes get the window colour, the other controls the button face. The
      // text background is set to the same colour as the returned brush, so text shows no patches.
      bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
      if (dc) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
      }
      return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_NCACTIVATE:
      // The activation state is stored for drawing the caption; TRUE lets the change go ahead.
      st->captionActive = w != 0;
      if ((st->style & WS_CAPTION) == WS_CAPTION) InvalidateNonClient(st);
      return TRUE;
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return 0;
  }
}

}  // namespace qelwnd

using namespace qelwnd;

// ---------------------------------------------------------------------------------------------
// Creation.
namespace {

// *attached tells whether the object was bound to a window (a failure after that point has
// already destroyed the window, and with it a layer-owned object).
HWND CreateWindowImpl(CWnd* wnd, bool layerOwned, DWORD exStyle, LPCSTR className, LPCSTR name,
                      DWORD style, int x, int y, int cx, int cy, HWND hParent, HMENU hMenu,
                      HINSTANCE inst, LPVOID param, bool* attached = nullptr) {
  // Creation runs in fixed steps: class and parent checks, state and handle, widget, size limits,
  // WM_NCCREATE, insets and geometry, WM_CREATE, first WM_SIZE and WM_MOVE, and last the show
  // state. Cleared here because the checks below can return before the object is bound.
  if (attached) *attached = false;
  QEL_ASSERT_UI("CreateWindowEx");
  QelNoteUiThread();
  const WndClassInfo* cls = FindClass(className);
  if (!cls) {
    SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
    return nullptr;
  }
  WndState* parent = nullptr;
  // A child needs a live parent that is not the desktop. A window of another kind may name an
  // owner or none; the desktop as owner counts as none.
  if (style & WS_CHILD) {
    parent = LookupUi(hParent);
    if (!parent || IsDesktop(hParent)) {
      SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
      return nullptr;
    }
  } else if (hParent && !IsDesktop(hParent)) {
    if (!LookupUi(hParent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    hParent = TopLevelOf(hParent);  // an owner is always a top-level window
  } else {
    hParent = nullptr;
  }

  auto* st = new WndState;
  st->cls = cls;
  // The show bits are held back and applied through ShowWindowImpl at the end. Otherwise the
  // window would count as visible during WM_NCCREATE and WM_CREATE.
  st->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  st->exStyle = exStyle;
  // The hMenu argument has two meanings: the control id for a child, a real menu for other
  // windows.
  st->id = (style & WS_CHILD) ? reinterpret_cast<UINT_PTR>(hMenu) : 0;
  st->menu = (style & WS_CHILD) ? nullptr : hMenu;
  st->parent = hParent;
  st->text = name ? name : "";
  st->serial = ++g_serial;
  // One slot for each four bytes asked for, rounded up: 10 bytes give (10 + 3) / 4 = 3 slots, all
  // zero. GetWindowLong and SetWindowLong find the slot by dividing the byte offset by 4.
  st->extra.assign((cls->cbWndExtra + 3) / 4, 0);
  if (!(style & WS_CHILD)) {
    QRect work = WorkArea();
    if (x == CW_USEDEFAULT) {
      // Each default-placed window goes 26 pixels further right and down; after eight, at an
      // offset of 182, it starts again at the corner of the work area.
      int step = 26 * (g_cascade++ % 8);
      x = work.x() + step;
      y = work.y() + step;
    }
    // A default size is three quarters of the work area, so 1024 x 768 gives 768 x 576.
    if (cx == CW_USEDEFAULT) {
      cx = work.width() * 3 / 4;
      cy = work.height() * 3 / 4;
    }
  } else {
    // A child has no default place: it goes to the parent's client origin with an empty size. As
    // for top-level windows, x alone decides for both coordinates and cx for both dimensions.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
  }
  st->rcWindow = QRect(x, y, std::max(0, cx), std::max(0, cy));
  st->rcNormal = st->rcWindow;
  st->wnd = wnd;
  st->layerOwned = layerOwned;
  // From here the window exists for lookups, and a failure must go through destruction. The object
  // and the state are linked both ways before the first message, so handlers run on the caller's
  // object.
  HWND h = NewHandle(st);
  if (attached) *attached = true;
  wnd->m_hWnd = h;
  QelWndAccess::State(wnd) = st;
  // CWnd::DefWindowProc sends unhandled messages to the class's own procedure; without one they
  // end in DefaultProc.
  wnd->m_pfnSuper = cls->proc;

  QWidget* qparent = nullptr;
  Qt::WindowFlags flags = Qt::Widget;
  if (style & WS_CHILD) {
    qparent = parent->widget;
  } else {
    // The owner's widget becomes the Qt parent of an owned window too, while Qt::Window keeps it a
    // window of its own and not a part inside the owner.
    if (WndState* owner = LookupUi(hParent)) qparent = owner->widget;
    flags = Qt::Window;
    st->ownFrame = (style & WS_CAPTION) == WS_CAPTION && WantsOwnFrame(wnd);
    if (!st->Decorated()) flags |= Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
    if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    TopLevelAdd(h);
  }
  st->widget = new Widget(st, qparent, flags);
  // Hidden until shown: a child not hidden explicitly would come up with its parent's first show.
  if (style & WS_CHILD) st->widget->hide();
  if (!(style & WS_CHILD)) st->widget->setWindowTitle(QelFrom950(st->text));

  // This structure lists height before width and y before x. The values come from the stored
  // rectangle, so CW_USEDEFAULT is already resolved, while the style is the caller's with its show
  // bits.
  CREATESTRUCT cs{param, inst, hMenu, hParent, st->rcWindow.height(), st->rcWindow.width(),
                  st->rcWindow.y(), st->rcWindow.x(), static_cast<LONG>(style), name, className,
                  exStyle};
  if (!(style & WS_CHILD) && (style & (WS_THICKFRAME | WS_CAPTION))) {
    MINMAXINFO mm = DefaultMinMax(st);
    SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    if (!(st = LookupUi(h))) return nullptr;
    // std::clamp needs a lower bound that is not above the upper one, hence the inner std::max for
    // a handler that set a small maximum. A width of 50 becomes 112 with the default minimum.
    int w = std::clamp<int>(st->rcWindow.width(), mm.ptMinTrackSize.x, std::max(mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x));
    int hh = std::clamp<int>(st->rcWindow.height(), mm.ptMinTrackSize.y, std::max(mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y));
    st->rcWindow.setSize(QSize(w, hh));
    cs.cx = w;
    cs.cy = hh;
  }
  // A zero answer refuses the window. The handler may also have destroyed it, so both outcomes are
  // tested, and destruction is started only if something is left. WM_CREATE below works the same
  // way with -1.
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !(st = LookupUi(h))) {
    if (LookupUi(h)) DestroyWindowImpl(h);
    return nullptr;
  }
  // Insets and widget geometry are settled before WM_CREATE, so a handler that places child
  // windows finds the real client area.
  RecalcNonClient(st);
  if (!(st = LookupUi(h))) return nullptr;
  ApplyGeometry(st);
  if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !(st = LookupUi(h))) {
    if (LookupUi(h)) DestroyWindowImpl(h);
    return nullptr;
  }
  st->created = true;
  SendSizeAndMove(st);
  if (!(st = LookupUi(h))) return nullptr;
  if (style & WS_MINIMIZE)
    ShowWindowImpl(st, (style & WS_VISIBLE) ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
  else if (style & WS_MAXIMIZE)
    ShowWindowImpl(st, SW_SHOWMAXIMIZED);
  else if (style & WS_VISIBLE)
    ShowWindowImpl(st, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
  // ShowWindowImpl makes the window visible when it applies a maximised or minimised state. A
  // window created without WS_VISIBLE is hidden again here and keeps the state for later.
  if ((st = LookupUi(h)) && !(style & WS_VISIBLE) && (style & (WS_MAXIMIZE | WS_MINIMIZE)) &&
      (st->style & WS_VISIBLE))
    ShowWindowImpl(st, SW_HIDE);
  return LookupUi(h) ? h : nullptr;
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int w,
                    int h, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
  // A window made by handle gets a plain CWnd of its own, so window code can count on an object.
  // Once bound, that object is deleted by Finalize, even when creation fails later; only one that
  // was not bound is deleted here.
  auto* wnd = new CWnd;
  bool attached = false;
  HWND r = CreateWindowImpl(wnd, true, exStyle, cls, name, style, x, y, w, h, parent, menu, inst,
                            param, &attached);
  if (!attached) delete wnd;
  return r;
}

BOOL DestroyWindow(HWND h) { return DestroyWindowImpl(h); }

// ---------------------------------------------------------------------------------------------
// CWnd.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Deleting the object destroys a window still bound to it. By then the derived parts are gone, and
// virtual calls reach CWnd's own versions. A derived class that needs to handle WM_DESTROY has to
// destroy the window before its destructor ends.
CWnd::~CWnd() {
  if (m_hWnd && m_pState && m_pState->wnd == this) {
    if (m_pState->destroying) {
      // Deleted while its window goes: the window carries on without an object.
      m_pState->wnd = nullptr;
    } else {
      DestroyWindow();
    }
  }
}

CWnd* CWnd::FromHandle(HWND h) { return FromHandlePermanent(h); }

// Makes no temporary objects: the answer is the object stored in the window's state, or null for
// an unknown handle and for a window that has lost its object while being destroyed.
CWnd* CWnd::FromHandlePermanent(HWND h) {
  if (IsDesktop(h)) return GetDesktopWindow();
  WndState* st = Lookup(h);
  return st ? st->wnd : nullptr;
}

// One shared object that holds the desktop handle but no WndState. Methods that read the state
// directly therefore return their empty answers for it, and its destructor destroys nothing.
CWnd* CWnd::GetDesktopWindow() {
  static CWnd desktop;
  desktop.m_hWnd = DesktopHandle();
  return &desktop;
}

BOOL CWnd::Attach(HWND h) { return SubclassWindow(h); }

// Frees the object without touching the window. A living window gets a plain layer-owned object in
// its place, which takes over the super procedure, so messages go on being handled. A window being
// destroyed is left without one. An object not bound to its state is just cleared.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  WndState* st = m_pState;
  if (!h || !st || st->wnd != this) {
    m_hWnd = nullptr;
    m_pState = nullptr;
    return h;
  }
  if (st->destroying) {
    st->wnd = nullptr;
  } else {
    auto* plain = new CWnd;
    plain->m_hWnd = h;
    plain->m_pfnSuper = m_pfnSuper;
    QelWndAccess::State(plain) = st;
    st->wnd = plain;
    st->layerOwned = true;
  }
  m_hWnd = nullptr;
  m_pState = nullptr;
  return h;
}

// Puts this object in place of the plain one the layer made. It fails if this object already has a
// window, if the window is being destroyed, or if it belongs to another object of the program.
BOOL CWnd::SubclassWindow(HWND h) {
  QEL_ASSERT_UI("SubclassWindow");
  WndState* st = LookupUi(h);
  if (!st || st->destroying || m_hWnd) return FALSE;
  if (st->wnd && !st->layerOwned) return FALSE;  // already the program's own object
  CWnd* old = st->wnd;
  m_pfnSuper = old ? old->m_pfnSuper : (st->cls ? st->cls->proc : nullptr);
  st->wnd = this;
  st->layerOwned = false;
  m_hWnd = h;
  m_pState = st;
  if (old) {
    // The old object is unbound before the delete; otherwise its destructor would take the window
    // down with it.
    old->m_hWnd = nullptr;
    QelWndAccess::State(old) = nullptr;
    delete old;
  }
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND h = pParent ? ::GetDlgItem(pParent->m_hWnd, nID) : nullptr;
  return h && SubclassWindow(h);
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  (void)cs;
  return TRUE;
}

BOOL CWnd::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rc, CWnd* parent, UINT nID,
                  CCreateContext* ctx) {
  // The control id travels in the menu argument, where creation expects it for a child.
  return CreateEx(0, cls, name, style | WS_CHILD, rc.left, rc.top, rc.right - rc.left,
                  rc.bottom - rc.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), ctx);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, const RECT& rc,
                    CWnd* parent, UINT nID, LPVOID param) {
  return CreateEx(exStyle, cls, name, style, rc.left, rc.top, rc.right - rc.left,
                  rc.bottom - rc.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int w,
                    int h, HWND parent, HMENU menu, LPVOID param) {
  // One object stands for one window at a time. PreCreateWindow may then change the fields below,
  // and creation uses the changed values.
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs{param, nullptr, menu, parent, h, w, y, x, static_cast<LONG>(style), name, cls,
                  exStyle};
  if (!PreCreateWindow(cs)) {
    // Refused before a window existed, so no WM_NCDESTROY will come. The final call is made here
    // for objects that free themselves in it; nothing of this object is used afterwards.
    PostNcDestroy();
    return FALSE;
  }
  HWND r = CreateWindowImpl(this, false, cs.dwExStyle, cs.lpszClass, cs.lpszName,
                            static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent,
                            cs.hMenu, cs.hInstance, cs.lpCreateParams);
  return r != nullptr;
}

// Creates from values that are final already: PreCreateWindow is not called here, and a failure
// does not lead to PostNcDestroy from this function.
BOOL QelCreateWindowFor(CWnd* w, const CREATESTRUCT& cs) {
  if (!w || w->m_hWnd) return FALSE;
  return CreateWindowImpl(w, false, cs.dwExStyle, cs.lpszClass, cs.lpszName,
                          static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent,
                          cs.hMenu, cs.hInstance, cs.lpCreateParams) != nullptr;
}

// Fits a maximised child to its parent's present client area, for use after the parent changed
// size. The saved normal rectangle, the z-order and the activation stay as they are. Other windows
// are refused with FALSE.
BOOL QelRefitMaximizedChild(HWND h) {
  WndState* st = LookupUi(h);
  if (!st || !st->IsChild() || !(st->style & WS_MAXIMIZE)) return FALSE;
  QRect r = MaximizedRect(st);
  if (!(st = LookupUi(h))) return FALSE;
  return SetWindowPosImpl(st, nullptr, r.x(), r.y(), r.width(), r.height(),
                          SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return DestroyWindowImpl(m_hWnd);
}

// The last call an object gets for its window. A class whose objects live on the heap can delete
// itself here.
void CWnd::PostNcDestroy() {}

// A window has no scroll-bar controls of its own and nothing to exchange unless it says so.
CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }
void CWnd::DoDataExchange(CDataExchange*) {}

// The window rectangle around a client rectangle. With adjustBorder (0) the sunken client edge
// stays inside (it belongs to the pane's area); with adjustOutside (1) scroll bars go outside too.
void CWnd::CalcWindowRect(LPRECT r, UINT nAdjustType) {
  // Grows a client rectangle by the default insets, the reverse of what WM_NCCALCSIZE does. With
  // type 0, a client edge of 2 on each side is not added. An object without a window leaves the
  // rectangle unchanged.
  WndState* st = m_pState;
  QMargins m;
  if (st) {
    DWORD ex = nAdjustType == 0 ? (st->exStyle & ~WS_EX_CLIENTEDGE) : st->exStyle;
    DWORD style = nAdjustType == 1 ? st->style : (st->style & ~(WS_VSCROLL | WS_HSCROLL));
    m = DefaultNonClient(style, ex, st->Decorated());
  }
  r->left -= m.left();
  r->top -= m.top();
  r->right += m.right();
  r->bottom += m.bottom();
}

void CWnd::OnNcDestroy() {
  // The application layer ends its message loop when this is its main window.
  if (QelNcDestroyHook hook = QelGetNcDestroyHook()) hook(this);
  // Read before the default processing, as the answer decides who frees the object. For an object
  // of the program, Detach then clears the link, and Finalize no longer finds an object to touch.
  // PostNcDestroy comes last because it may delete this object.
  bool layerOwned = m_pState && m_pState->layerOwned && m_pState->wnd == this;
  Default();
  if (layerOwned) return;  // the layer deletes its own objects with the window
  Detach();
  PostNcDestroy();
}

// A NULL object gives NULL, as the class library's: the barrier keeps the compiler from
// assuming `this` is never null.
HWND CWnd::GetSafeHwnd() const {
  const CWnd* p = this;
  asm volatile("" : "+r"(p));
  return p ? p->m_hWnd : nullptr;
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM w, LPARAM l) { return ::SendMessage(m_hWnd, msg, w, l); }
BOOL CWnd::PostMessage(UINT msg, WPARAM w, LPARAM l) { return ::PostMessage(m_hWnd, msg, w, l); }

// With bOnlyPerm, windows that have just the layer's plain object get no message, yet the walk
// still goes down into them. The child is looked up again after the message, since it may be gone
// before its own children are visited.
void CWnd::SendMessageToDescendants(UINT msg, WPARAM w, LPARAM l, BOOL bDeep, BOOL bOnlyPerm) {
  WndState* st = m_pState;
  if (!st) return;
  for (HWND c : Children(st)) {
    WndState* cs = LookupUi(c);
    if (!cs) continue;
    if (!bOnlyPerm || !cs->layerOwned) ::SendMessage(c, msg, w, l);
    if (bDeep && (cs = LookupUi(c)) && cs->wnd) cs->wnd->SendMessageToDescendants(msg, w, l, bDeep, bOnlyPerm);
  }
}

// The message map comes first, and what it does not handle goes to the default processing.
// DefWindowProc's result is used only in that case.
LRESULT CWnd::WindowProc(UINT msg, WPARAM w, LPARAM l) {
  LRESULT r = 0;
  if (!OnWndMsg(msg, w, l, &r)) r = DefWindowProc(msg, w, l);
  return r;
}

BOOL CWnd::OnWndMsg(UINT msg, WPARAM w, LPARAM l, LRESULT* pResult) {
  LRESULT dummy = 0;
  if (!pResult) pResult = &dummy;
  // Commands and notifications are not looked up by message number. They go to OnCommand and
  // OnNotify, which route them by control id.
  if (msg == WM_COMMAND) {
    if (OnCommand(w, l)) {
      *pResult = 1;
      return TRUE;
    }
    return FALSE;
  }
  if (msg == WM_NOTIFY) {
    if (l && OnNotify(w, l, pResult)) return TRUE;
    return FALSE;
  }
  UINT lookup = msg;
  UINT ctl = 0;
  // The seven colour messages have consecutive numbers and share one map entry, WM_CTLCOLOR. The
  // distance from the first tells the handler the kind of control: 0 for a message box, 6 for a
  // static control.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    lookup = WM_CTLCOLOR;
    ctl = msg - WM_CTLCOLORMSGBOX;
  }
  const AFX_MSGMAP_ENTRY* e = QelFindMessageEntry(lookup);
  if (!e) return FALSE;
  QelMsgArgs a{msg, w, l, 0, ctl, nullptr, 0, TRUE};
  e->pfn(this, a);
  *pResult = a.result;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM w, LPARAM l) {
  if (m_pfnSuper) return m_pfnSuper(m_hWnd, msg, w, l);
  WndState* st = m_pState;
  if (!st) return 0;
  return DefaultProc(st, msg, w, l);
}

// Passes on the message being handled with its original parameters, so a handler must call it for
// that message and not for one of its own making.
LRESULT CWnd::Default() {
  const MSG* m = GetCurrentMessage();
  return DefWindowProc(m->message, m->wParam, m->lParam);
}

namespace {
// The update-UI probe of a menu or accelerator command before it is routed.
class CTestCmdUI : public CCmdUI {
public:
  // Only the enabled state matters to OnCommand. The other updates are ignored, as there is no
  // menu item or button to show them on.
  void Enable(BOOL bOn) override {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCSTR) override {}
};
}  // namespace

BOOL CWnd::OnCommand(WPARAM w, LPARAM l) {
  // The low word is the command id and the high word the notification code. Without a control the
  // command comes from a menu or accelerator, and its update handler is asked first whether it is
  // enabled. With a control, the child gets the first chance through OnChildNotify, and then the
  // command is routed.
  UINT nID = LOWORD(w);
  HWND hCtrl = reinterpret_cast<HWND>(l);
  int nCode = HIWORD(w);
  if (!hCtrl) {
    if (nID == 0) return FALSE;
    CTestCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
    if (!state.m_bEnabled) return TRUE;  // a disabled command is dropped
    nCode = CN_COMMAND;
  } else {
    CWnd* child = FromHandlePermanent(hCtrl);
    LRESULT res = 0;
    if (child && child != this && child->OnChildNotify(WM_COMMAND, w, l, &res)) return TRUE;
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM w, LPARAM l, LRESULT* pResult) {
  NMHDR* hdr = reinterpret_cast<NMHDR*>(l);
  HWND hCtrl = hdr->hwndFrom;
  // The id is read from the control itself when its handle is valid, else from the header. The
  // cast to WORD keeps 16 bits, so an id of -1 is routed as 65535.
  UINT nID = hCtrl && ::IsWindow(hCtrl) ? static_cast<UINT>(static_cast<WORD>(::GetDlgCtrlID(hCtrl)))
                                        : static_cast<UINT>(hdr->idFrom);
  (void)w;
  CWnd* child = FromHandlePermanent(hCtrl);
  if (child && child != this && child->OnChildNotify(WM_NOTIFY, w, l, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, hdr};
  // The code is packed with WM_NOTIFY in the high word, which keeps notification codes apart from
  // those of WM_COMMAND in the same routing.
  return OnCmdMsg(nID, MAKELONG(hdr->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the window it is for and then upwards, hWndStop included. ::GetParent also
// leads from a popup to its owner, so without a stop window the walk can leave the popup.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    CWnd* w = FromHandlePermanent(h);
    if (w && w->PreTranslateMessage(pMsg)) return TRUE;
    if (h == hWndStop) break;
  }
  return FALSE;
}

// ---- Styles and relations.
DWORD CWnd::GetStyle() const { return m_pState ? m_pState->style : 0; }
DWORD CWnd::GetExStyle() const { return m_pState ? m_pState->exStyle : 0; }

// Bits are removed first and then added, so a bit in both masks ends up set. FALSE also means that
// nothing changed. Non-zero flags trigger a SetWindowPos, which is the way to have the frame
// calculated again with SWP_FRAMECHANGED.
BOOL CWnd::ModifyStyle(HWND h, DWORD remove, DWORD add, UINT flags) {
  WndState* st = Lookup(h);
  if (!st) return FALSE;
  DWORD next = (st->style & ~remove) | add;
  if (next == st->style) return FALSE;
  SetWindowLong(h, GWL_STYLE, static_cast<LONG_PTR>(next));
  if (flags) ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND h, DWORD remove, DWORD add, UINT flags) {
  WndState* st = Lookup(h);
  if (!st) return FALSE;
  DWORD next = (st->exStyle & ~remove) | add;
  if (next == st->exStyle) return FALSE;
  SetWindowLong(h, GWL_EXSTYLE, static_cast<LONG_PTR>(next));
  if (flags) ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyStyle(m_hWnd, remove, add, flags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) { return ModifyStyleEx(m_hWnd, remove, add, flags); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(SetWindowLong(m_hWnd, GWL_ID, nID)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* p) { return FromHandle(::SetParent(m_hWnd, p ? p->m_hWnd : nullptr)); }

// For a top-level window the parent field is the owner already. A child has a separate owner
// field, which is ignored once that window is gone.
CWnd* CWnd::GetOwner() const {
  WndState* st = m_pState;
  if (!st) return nullptr;
  // A child's owner is its parent unless one was set (the class library's m_hWndOwner).
  if (st->IsChild() && st->owner && LookupUi(st->owner)) return FromHandle(st->owner);
  return FromHandle(st->parent);
}

void CWnd::SetOwner(CWnd* owner) {
  WndState* st = m_pState;
  if (!st) return;
  if (st->IsChild()) st->owner = owner ? owner->m_hWnd : nullptr;
  else st->parent = owner ? owner->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
  WndState* st = m_pState;
  if (!st) return nullptr;
  return FromHandle(TopLevelOf(m_hWnd));
}

// Goes to the top-level window and then on through its owners until one has none, while
// GetParentOwner stops after the first owner.
CWnd* CWnd::GetTopLevelOwner() const {
  HWND h = TopLevelOf(m_hWnd);
  for (WndState* st = LookupUi(h); st && st->parent; st = LookupUi(st->parent)) h = st->parent;
  return FromHandle(h);
}

CWnd* CWnd::GetParentOwner() const {
  WndState* st = m_pState;
  while (st && st->IsChild()) st = LookupUi(st->parent);
  if (!st) return nullptr;
  return FromHandle(st->parent ? st->parent : st->hwnd);
}

// Chooses the window a dialog should belong to: the given one, else the active one, else the
// foreground one, raised to its top-level window. *top receives that handle, or null if there is
// none.
CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* top) const {
  CWnd* w = parent;
  if (!w) {
    w = CWnd::GetActiveWindow();
    if (!w) w = CWnd::GetForegroundWindow();
  }
  if (w) w = FromHandle(TopLevelOf(w->m_hWnd));
  if (top) *top = w ? w->m_hWnd : nullptr;
  return w;
}

BOOL CWnd::IsChild(const CWnd* w) const { return w && ::IsChild(m_hWnd, w->m_hWnd); }
CWnd* CWnd::GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }

// Picks the visible owned window created last, going by the serial and not by the order of
// activation. Without such a window the answer is this window itself.
CWnd* CWnd::GetLastActivePopup() const {
  HWND last = m_hWnd;
  ULONGLONG best = 0;
  for (HWND o : OwnedWindows(m_hWnd)) {
    WndState* s = LookupUi(o);
    if (s && (s->style & WS_VISIBLE) && s->serial > best) {
      best = s->serial;
      last = o;
    }
  }
  return FromHandle(last);
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* ph) const { *ph = ::GetDlgItem(m_hWnd, nID); }

// Direct children are compared before the search goes deeper, so a near window wins over a nested
// one with the same id.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  WndState* st = m_pState;
  if (!st) return nullptr;
  for (HWND c : Children(st)) {
    WndState* cs = LookupUi(c);
    if (!cs) continue;
    if (static_cast<int>(cs->id) == nID && (!bOnlyPerm || !cs->layerOwned)) return cs->wnd;
  }
  for (HWND c : Children(st)) {
    CWnd* w = FromHandle(c);
    if (CWnd* d = w ? w->GetDescendantWindow(nID, bOnlyPerm) : nullptr) return d;
  }
  return nullptr;
}

CWnd* CWnd::ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
CWnd* CWnd::ChildWindowFromPoint(POINT p, UINT f) const {
  return FromHandle(::ChildWindowFromPointEx(m_hWnd, p, f));
}
CWnd* CWnd::WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
int CWnd::GetClassName(LPSTR s, int n) const { return ::GetClassName(m_hWnd, s, n); }

// ---- State and geometry.
BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL b) { return ::EnableWindow(m_hWnd, b); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int w, int h, BOOL r) { ::MoveWindow(m_hWnd, x, y, w, h, r); }
void CWnd::MoveWindow(LPCRECT rc, BOOL r) {
  ::MoveWindow(m_hWnd, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, r);
}
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT f) {
  // The special values are constants cast to a pointer, not objects, so they must be compared
  // before m_hWnd is read. A null pointer means the top.
  HWND a = after == reinterpret_cast<const CWnd*>(HWND_TOPMOST) ? HWND_TOPMOST
           : after == reinterpret_cast<const CWnd*>(HWND_NOTOPMOST) ? HWND_NOTOPMOST
           : after == reinterpret_cast<const CWnd*>(HWND_BOTTOM)    ? HWND_BOTTOM
           : after ? after->m_hWnd : HWND_TOP;
  return ::SetWindowPos(m_hWnd, a, x, y, cx, cy, f);
}
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

void CWnd::CenterWindow(CWnd* alt) {
  WndState* st = m_pState;
  if (!st) return;
  QRect area;
  // A child is centred in its parent's client area. A top-level window is centred over alt or its
  // owner if that is visible, else in the work area.
  if (st->IsChild()) {
    WndState* p = LookupUi(st->parent);
    area = QRect(QPoint(0, 0), p ? p->ClientSize() : QSize());
  } else {
    CWnd* owner = alt ? alt : GetOwner();
    WndState* os = owner ? FromCWnd(owner) : nullptr;
    area = os && IsVisibleImpl(os) ? os->rcWindow : WorkArea();
  }
  QRect r = st->rcWindow;
  r.moveCenter(area.center());
  if (!st->IsChild()) {
    QRect work = WorkArea();
    // Right and bottom are corrected before left and top. A window larger than the work area then
    // ends up with its top left corner, and so its caption, on screen.
    if (r.right() > work.right()) r.moveRight(work.right());
    if (r.bottom() > work.bottom()) r.moveBottom(work.bottom());
    if (r.left() < work.left()) r.moveLeft(work.left());
    if (r.top() < work.top()) r.moveTop(work.top());
  }
  ::SetWindowPos(m_hWnd, nullptr, r.x(), r.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
void CWnd::GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
void CWnd::ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
// A RECT is laid out as two points in a row, so each corner is converted by its own call.
void CWnd::ClientToScreen(LPRECT r) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}
void CWnd::ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
void CWnd::ScreenToClient(LPRECT r) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT p, UINT n) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, p, n);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT r) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(r), 2);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* p) const { return ::GetWindowPlacement(m_hWnd, p); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* p) { return ::SetWindowPlacement(m_hWnd, p); }
// Input needs the whole chain up to the top-level window to be enabled. An object without a window
// gives FALSE.
BOOL CWnd::IsWindowEnabledForInput() const {
  for (WndState* st = m_pState; st; st = st->IsChild() ? LookupUi(st->parent) : nullptr)
    if (st->style & WS_DISABLED) return FALSE;
  return m_pState != nullptr;
}

// ---- Text.
void CWnd::SetWindowText(LPCSTR s) { ::SetWindowText(m_hWnd, s); }
int CWnd::GetWindowText(LPSTR s, int n) const { return ::GetWindowText(m_hWnd, s, n); }
void CWnd::GetWindowText(CString& out) const {
  // The buffer holds n characters and the zero, hence n + 1 for the call. The length is then
  // counted anew, as the text returned may be shorter than announced.
  int n = GetWindowTextLength();
  LPSTR buf = out.GetBufferSetLength(n);
  ::GetWindowText(m_hWnd, buf, n + 1);
  out.ReleaseBuffer(-1);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetFont(CFont* f, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(f ? f->GetSafeHandle() : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
  HFONT f = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
  return f ? CFont::FromHandle(f) : nullptr;
}
void CWnd::SetDlgItemText(int nID, LPCSTR s) { ::SetDlgItemText(m_hWnd, nID, s); }
int CWnd::GetDlgItemText(int nID, LPSTR s, int n) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, nID, s, n));
}
int CWnd::GetDlgItemText(int nID, CString& out) const {
  CWnd* item = GetDlgItem(nID);
  if (!item) {
    out.Empty();
    return 0;
  }
  item->GetWindowText(out);
  return out.GetLength();
}
HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big, reinterpret_cast<LPARAM>(icon)));
}
HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, big, 0));
}

// ---- Focus and capture.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

// ---- Timers.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC fn) { return ::SetTimer(m_hWnd, id, elapse, fn); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// ---- Modal loops: a nested event loop that runs until EndModalLoop, the window goes or a quit
// is pending (left pending for the outer loop). Idle time sends WM_KICKIDLE to the window.
namespace {
// The bit of m_nFlags that means a modal loop is wanted; RunModalLoop sets it, EndModalLoop clears
// it.
constexpr DWORD kContinueModal = 0x0010;
}

// TRUE only when this call did the disabling. A caller that enables the window again on TRUE alone
// leaves a window that was disabled before in that state.
BOOL QelDisableForModal(HWND h) {
  if (!h || !::IsWindow(h) || !::IsWindowEnabled(h)) return FALSE;
  ::EnableWindow(h, FALSE);
  return TRUE;
}

// Returns the value given to EndModalLoop, or -1 if there is no window or application or if the
// loop ended another way.
int CWnd::RunModalLoop(DWORD flags) {
  QEL_ASSERT_UI("RunModalLoop");
  if (!m_hWnd || !QCoreApplication::instance()) return -1;
  HWND h = m_hWnd;
  m_nFlags |= kContinueModal;
  m_nModalResult = -1;
  QEventLoop loop;
  // Loops may nest on one object. The outer pointer is put back at the end, so EndModalLoop
  // reaches the innermost loop that is running.
  void* outer = m_pModalLoop;
  m_pModalLoop = &loop;
  // The dispatcher signals for the whole thread. The level this loop will have is worked out
  // beforehand, and the idle work below is skipped while a loop at another level is the running
  // one.
  int level = QThread::currentThread()->loopLevel() + 1;
  long idleCount = 0;
  bool shown = false;
  QMetaObject::Connection idle;
  // aboutToBlock comes when there are no more events to handle, which makes it the idle moment.
  // The handler refers to locals of this function and must be disconnected before they go.
  if (QAbstractEventDispatcher* ed = QAbstractEventDispatcher::instance())
    idle = QObject::connect(ed, &QAbstractEventDispatcher::aboutToBlock, [&, h] {
      if (QThread::currentThread()->loopLevel() != level) return;
      QelProcessSentMessages();
      QelFlushPaints();
      // Checked after the sent messages and paints, because those may have destroyed the window.
      if (!IsWindow(h) || QelQuitPending(nullptr)) {
        loop.exit(-1);
        return;
      }
      if ((flags & 0x0004) && !shown) {  // MLF_SHOWONIDLE
        shown = true;
        ::ShowWindow(h, SW_SHOWNORMAL);
      }
      if (!(flags & 0x0002))  // MLF_NOKICKIDLE
        ::SendMessage(h, 0x036A /* WM_KICKIDLE */, 2 /* MSGF_DIALOGBOX */, idleCount++);
    });
  if (ContinueModal()) loop.exec();
  if (idle) QObject::disconnect(idle);
  m_pModalLoop = outer;
  m_nFlags &= ~kContinueModal;
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & kContinueModal) != 0; }

void CWnd::EndModalLoop(int nResult) {
  // The result is stored before the loop is told to leave, since RunModalLoop returns this member
  // and not the loop's exit code. A second call overwrites the result but does not exit again.
  m_nModalResult = nResult;
  if (m_nFlags & kContinueModal) {
    m_nFlags &= ~kContinueModal;
    if (m_pModalLoop) static_cast<QEventLoop*>(m_pModalLoop)->exit(nResult);
  }
}

// ---- Menus.
HMENU CWnd::QelGetMenuHandle() const { return m_pState ? m_pState->menu : nullptr; }
BOOL CWnd::QelSetMenuHandle(HMENU m) {
  // A child has a control id where other windows have a menu, so it is refused.
  if (!m_pState || m_pState->IsChild()) return FALSE;
  m_pState->menu = m;
  return TRUE;
}

QWidget* CWnd::QelWidget() const { return m_pState ? m_pState->widget : nullptr; }
qelwnd::WndState* CWnd::QelState() const { return m_pState; }

// ---- Default handlers: each gives the message to the default processing.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
// Parameters go unused in these handlers because Default() takes the values from the current
// message. Calling a base handler with other arguments therefore does not change what is
// processed.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
int CWnd::OnSetText(LPCSTR) { return static_cast<int>(Default()); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnHotKey(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }

// ---- Bars: each child takes its part of the client area through WM_SIZEPARENT.
void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flag, LPRECT param,
                          LPCRECT client, BOOL stretch) {
  // The rectangle starts as the whole client area and is passed from bar to bar, each taking its
  // strip off. With 800 x 600, a bar of 28 at the top and one of 20 at the bottom leave {0, 28,
  // 800, 580} for the remaining pane.
  AFX_SIZEPARENTPARAMS layout{};
  layout.bStretch = stretch;
  // A layout pass moves the bars; a query only measures them.
  layout.hDWP = (flag & ~reposExtra) == reposQuery ? nullptr : reinterpret_cast<void*>(1);
  if (client) {
    layout.rect = *client;
  } else {
    GetClientRect(&layout.rect);
  }
  HWND leftOverWnd = nullptr;
  WndState* st = m_pState;
  if (!st) return;
  // Top of the z-order (the newest bar) first, as the platform's GetWindow walk goes.
  for (HWND c : Children(st)) {
    WndState* cs = LookupUi(c);
    if (!cs) continue;
    UINT id = static_cast<UINT>(cs->id);
    // The remaining pane is set aside even if its id lies in the range of the bars, as it must be
    // placed after they have taken their parts.
    if (id == leftOver) {
      leftOverWnd = c;
    } else if (id >= first && id <= last && cs->wnd) {
      ::SendMessage(c, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
  }
  if ((flag & ~reposExtra) == reposQuery) {
    if (param) {
      // A query with stretch reports the space left over; without it, the total size the bars
      // want, as a rectangle from (0, 0).
      if (stretch) {
        *param = layout.rect;
      } else {
        param->left = param->top = 0;
        param->right = layout.sizeTotal.cx;
        param->bottom = layout.sizeTotal.cy;
      }
    }
    return;
  }
  if (leftOver && leftOverWnd) {
    RECT rc = layout.rect;
    // With reposExtra the caller's rectangle is read as four insets to keep free around the pane,
    // not as a place to store a result.
    if ((flag & reposExtra) && param) {
      rc.left += param->left;
      rc.top += param->top;
      rc.right -= param->right;
      rc.bottom -= param->bottom;
    }
    CWnd* w = FromHandle(leftOverWnd);
    // The pane should fill this area with its client part, so the rectangle is widened by its
    // frame before it is placed.
    if (w) w->CalcWindowRect(&rc);
    ::SetWindowPos(leftOverWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOACTIVATE | SWP_NOZORDER);
  }
}

// ---------------------------------------------------------------------------------------------
// The HWND calls.
BOOL IsWindow(HWND h) { return IsDesktop(h) || Lookup(h) != nullptr; }

BOOL IsWindowVisible(HWND h) {
  if (IsDesktop(h)) return TRUE;
  WndState* st = Lookup(h);
  return st && IsVisibleImpl(st);
}

BOOL IsWindowEnabled(HWND h) {
  if (IsDesktop(h)) return TRUE;
  WndState* st = Lookup(h);
  return st && IsEnabledImpl(st);
}

BOOL EnableWindow(HWND h, BOOL enable) {
  QEL_ASSERT_UI("EnableWindow");
  WndState* st = LookupUi(h);
  if (!st) return FALSE;
  BOOL wasDisabled = (st->style & WS_DISABLED) != 0;
  // Returns without WM_ENABLE when the state is already the one asked for. The result is the
  // former disabled state, not success.
  if (enable == !wasDisabled) return wasDisabled;
  if (enable) {
    st->style &= ~WS_DISABLED;
  } else {
    st->style |= WS_DISABLED;
    HWND f = GetFocus();
    // A disabled window must not keep keyboard or mouse, so focus and capture are taken from it
    // and from its children before WM_ENABLE is sent.
    if (f && (f == h || IsChild(h, f))) SetFocus(nullptr);
    if (GetCapture() && (GetCapture() == h || IsChild(h, GetCapture()))) ReleaseCapture();
  }
  if (st->widget) st->widget->setEnabled(enable != FALSE);
  SendMessage(h, WM_ENABLE, enable, 0);
  return wasDisabled;
}

BOOL IsIconic(HWND h) {
  WndState* st = Lookup(h);
  return st && (st->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND h) {
  WndState* st = Lookup(h);
  return st && (st->style & WS_MAXIMIZE);
}

// True at any depth, but not for the window itself. The walk ends at a top-level window, so an
// owned popup is not a child of its owner.
BOOL IsChild(HWND parent, HWND h) {
  WndState* st = Lookup(h);
  if (!st || !parent) return FALSE;
  while (st && st->IsChild()) {
    if (st->parent == parent) return TRUE;
    st = Lookup(st->parent);
  }
  return FALSE;
}

BOOL ShowWindow(HWND h, int cmd) {
  QEL_ASSERT_UI("ShowWindow");
  WndState* st = LookupUi(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return ShowWindowImpl(st, cmd);
}

BOOL MoveWindow(HWND h, int x, int y, int w, int hh, BOOL repaint) {
  return SetWindowPos(h, nullptr, x, y, w, hh,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  QEL_ASSERT_UI("SetWindowPos");
  WndState* st = LookupUi(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SetWindowPosImpl(st, after, x, y, cx, cy, flags);
}

BOOL BringWindowToTop(HWND h) {
  // SWP_NOACTIVATE is left out, so a visible top-level window is also activated.
  return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND h, LPRECT r) {
  if (!r) return FALSE;
  if (IsDesktop(h)) {
    *r = ToRect(ScreenRect());
    return TRUE;
  }
  WndState* st = Lookup(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The stored rectangle of a child is in its parent's client coordinates and is moved to the
  // screen; that of a top-level window is there already.
  QPoint tl = st->IsChild() ? ClientToScreenPt(LookupUi(st->parent), st->rcWindow.topLeft())
                            : st->rcWindow.topLeft();
  *r = ToRect(QRect(tl, st->rcWindow.size()));
  return TRUE;
}

BOOL GetClientRect(HWND h, LPRECT r) {
  if (!r) return FALSE;
  if (IsDesktop(h)) {
    QRect s = ScreenRect();
    *r = RECT{0, 0, s.width(), s.height()};
    return TRUE;
  }
  WndState* st = Lookup(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  QSize cs = st->ClientSize();
  *r = RECT{0, 0, cs.width(), cs.height()};
  return TRUE;
}

BOOL ClientToScreen(HWND h, LPPOINT p) {
  if (!p) return FALSE;
  // On the desktop, client and screen coordinates are the same, so the point stays unchanged.
  if (IsDesktop(h)) return TRUE;
  WndState* st = Lookup(h);
  if (!st) return FALSE;
  QPoint q = ClientToScreenPt(st, QPoint(p->x, p->y));
  p->x = q.x();
  p->y = q.y();
  return TRUE;
}

BOOL ScreenToClient(HWND h, LPPOINT p) {
  if (!p) return FALSE;
  if (IsDesktop(h)) return TRUE;
  WndState* st = Lookup(h);
  if (!st) return FALSE;
  QPoint q = ScreenToClientPt(st, QPoint(p->x, p->y));
  p->x = q.x();
  p->y = q.y();
  return TRUE;
}

// Works out one shift between the two client origins and adds it to the points. From an origin at
// (115, 144) to one at (104, 123) the shift is (11, 21). A null or desktop handle stands for the
// screen. The packed shift is returned, so 0 can mean an unknown window or simply no shift.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
  QPoint a, b;
  if (from && !IsDesktop(from)) {
    WndState* s = Lookup(from);
    if (!s) return 0;
    a = ClientToScreenPt(s, QPoint());
  }
  if (to && !IsDesktop(to)) {
    WndState* s = Lookup(to);
    if (!s) return 0;
    b = ClientToScreenPt(s, QPoint());
  }
  QPoint d = a - b;
  for (UINT i = 0; i < n; ++i) {
    pts[i].x += d.x();
    pts[i].y += d.y();
  }
  return MAKELONG(static_cast<short>(d.x()), static_cast<short>(d.y()));
}

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* p) {
  WndState* st = Lookup(h);
  if (!st || !p) return FALSE;
  p->length = sizeof(WINDOWPLACEMENT);
  p->flags = 0;
  // Hidden is tested first, so a hidden window reports SW_HIDE even if it is maximised or
  // minimised.
  p->showCmd = !(st->style & WS_VISIBLE) ? SW_HIDE
               : (st->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
               : (st->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                           : SW_SHOWNORMAL;
  p->ptMinPosition = POINT{-1, -1};
  p->ptMaxPosition = POINT{-1, -1};
  QRect n = (st->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? st->rcNormal : st->rcWindow;
  p->rcNormalPosition = ToRect(n);
  return TRUE;
}

BOOL SetWindowPlacement(HWND h, const WINDOWPLACEMENT* p) {
  QEL_ASSERT_UI("SetWindowPlacement");
  WndState* st = LookupUi(h);
  if (!st || !p) return FALSE;
  QRect n = ToQRect(p->rcNormalPosition);
  // While the window is maximised or minimised only the rectangle to restore is replaced.
  // Otherwise the window moves at once. The show command follows in both cases and may still
  // change the state.
  if (st->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
    st->rcNormal = n;
  } else {
    SetWindowPosImpl(st, nullptr, n.x(), n.y(), n.width(), n.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(st = LookupUi(h))) return FALSE;
    st->rcNormal = n;
  }
  ShowWindowImpl(st, static_cast<int>(p->showCmd));
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT r, DWORD style, BOOL, DWORD exStyle) {
  if (!r) return FALSE;
  // There is no window to ask here, so the frame is taken to be the layer's own; the menu argument
  // is not used.
  QMargins m = DefaultNonClient(style, exStyle, false);
  r->left -= m.left();
  r->top -= m.top();
  r->right += m.right();
  r->bottom += m.bottom();
  return TRUE;
}

HWND GetParent(HWND h) {
  WndState* st = Lookup(h);
  if (!st) return nullptr;
  if (st->IsChild()) return st->parent;
  // The owner is reported only for a popup. An overlapped window with an owner gives null here,
  // though GetWindow with GW_OWNER returns it.
  return (st->style & WS_POPUP) ? st->parent : nullptr;
}

HWND SetParent(HWND h, HWND newParent) {
  QEL_ASSERT_UI("SetParent");
  WndState* st = LookupUi(h);
  if (!st) return nullptr;
  HWND old = st->parent;
  WndState* np = newParent && !IsDesktop(newParent) ? LookupUi(newParent) : nullptr;
  if (newParent && !IsDesktop(newParent) && !np) return nullptr;
  if (st->IsChild() && !np) return nullptr;  // a child must stay a child of some window
  // Making a window the child of itself or of its own descendant would close a ring, and the walks
  // up the parent chain would not end.
  if (np && (np->hwnd == h || IsChild(h, np->hwnd))) return nullptr;
  bool visible = st->style & WS_VISIBLE;
  if (st->IsChild()) {
    st->parent = np->hwnd;
    if (st->widget) st->widget->setParent(np->widget);
  } else {
    st->parent = np ? TopLevelOf(np->hwnd) : nullptr;
    if (st->widget) {
      WndState* owner = LookupUi(st->parent);
      // Qt resets the window flags when a parent is set without them, which would embed the window
      // in its owner. They are passed along, and the widget is shown again below because a change
      // of parent hides it.
      st->widget->setParent(owner ? owner->widget : nullptr, st->widget->windowFlags());
    }
  }
  ApplyGeometry(st);
  if (visible && st->widget) st->widget->show();
  return old;
}

HWND GetAncestor(HWND h, UINT flags) {
  WndState* st = Lookup(h);
  if (!st) return nullptr;
  switch (flags) {
    case GA_PARENT: return st->IsChild() ? st->parent : DesktopHandle();
    case GA_ROOT: return TopLevelOf(h);
    case GA_ROOTOWNER: {
      HWND r = TopLevelOf(h);
      for (WndState* s = Lookup(r); s && s->parent; s = Lookup(s->parent)) r = s->parent;
      return r;
    }
    default: return nullptr;
  }
}

HWND GetWindow(HWND h, UINT cmd) {
  if (IsDesktop(h)) {
    if (cmd == GW_CHILD && !TopLevels().empty()) return TopLevels().front();
    return nullptr;
  }
  WndState* st = LookupUi(h);
  if (!st) return nullptr;
  if (cmd == GW_CHILD) {
    std::vector<HWND> kids = Children(st);
    return kids.empty() ? nullptr : kids.front();
  }
  if (cmd == GW_OWNER) return st->IsChild() ? nullptr : st->parent;
  // Siblings are listed from the top of the z-order down, so GW_HWNDNEXT gives the window below
  // and GW_HWNDPREV the one above. For a top-level window the siblings are the other top-level
  // windows.
  std::vector<HWND> sibs = st->IsChild() ? Children(LookupUi(st->parent)) : TopLevels();
  auto it = std::find(sibs.begin(), sibs.end(), h);
  if (it == sibs.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return sibs.front();
    case GW_HWNDLAST: return sibs.back();
    case GW_HWNDNEXT: return it + 1 == sibs.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == sibs.begin() ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND h) { return GetWindow(h ? h : DesktopHandle(), GW_CHILD); }
HWND GetDesktopWindow() { return DesktopHandle(); }

HWND GetDlgItem(HWND dlg, int id) {
  WndState* st = LookupUi(dlg);
  if (!st) return nullptr;
  for (HWND c : Children(st)) {
    WndState* cs = LookupUi(c);
    if (cs && static_cast<int>(cs->id) == id) return c;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND h) {
  WndState* st = Lookup(h);
  return st && st->IsChild() ? static_cast<int>(st->id) : 0;
}

namespace {
// Takes the topmost child at the point that passes the filters and searches inside it. Siblings
// further down are not tried once one has matched, even if nothing deeper is found. With
// onlyDirect the first match is the answer.
HWND DeepestChildAt(WndState* st, QPoint client, UINT skip, bool onlyDirect) {
  for (HWND c : Children(st)) {
    WndState* cs = LookupUi(c);
    if (!cs) continue;
    if ((skip & CWP_SKIPINVISIBLE) && !(cs->style & WS_VISIBLE)) continue;
    if ((skip & CWP_SKIPDISABLED) && (cs->style & WS_DISABLED)) continue;
    if ((skip & CWP_SKIPTRANSPARENT) && (cs->exStyle & WS_EX_TRANSPARENT)) continue;
    if (!cs->rcWindow.contains(client)) continue;
    if (onlyDirect) return c;
    // Moves the point into the child's client coordinates. The point (50, 40) in a child at (10,
    // 20) with insets of 1 becomes (39, 19).
    QPoint inner = client - cs->rcWindow.topLeft() - QPoint(cs->nc.left(), cs->nc.top());
    HWND d = DeepestChildAt(cs, inner, skip, false);
    return d ? d : c;
  }
  return nullptr;
}
}  // namespace

HWND WindowFromPoint(POINT p) {
  QPoint sp(p.x, p.y);
  for (HWND t : TopLevels()) {
    WndState* st = LookupUi(t);
    if (!st || !(st->style & WS_VISIBLE) || !st->rcWindow.contains(sp)) continue;
    QPoint client = ScreenToClientPt(st, sp);
    // Hidden and disabled children are passed over, so a point on a disabled control gives what
    // lies behind it, or the window that contains it.
    HWND d = DeepestChildAt(st, client, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED, false);
    return d ? d : t;
  }
  return nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT p, UINT flags) {
  WndState* st = LookupUi(parent);
  if (!st) return nullptr;
  QPoint c(p.x, p.y);
  // A point on the parent's frame still gives the parent; one outside the whole window gives null.
  if (!QRect(QPoint(), st->ClientSize()).contains(c) &&
      !QRect(-st->nc.left(), -st->nc.top(), st->rcWindow.width(), st->rcWindow.height()).contains(c))
    return nullptr;
  HWND d = DeepestChildAt(st, c, flags, true);
  return d ? d : parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT p) { return ChildWindowFromPointEx(parent, p, CWP_ALL); }

namespace {
// Stands for the window's own procedure when GetWindowLong is asked for GWL_WNDPROC and no
// subclass is set. SetWindowLong recognises this address and stores null for it, so putting a
// saved procedure back ends the subclassing.
LRESULT EntryProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // The chain has reached the window's own procedure; what it sends goes to the chain's head.
  WndState* st = LookupUi(h);
  return st ? OwnWndProc(st, msg, w, l) : 0;
}
}  // namespace

LONG_PTR GetWindowLong(HWND h, int index) {
  WndState* st = Lookup(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(st->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(st->exStyle);
    case GWL_ID: return static_cast<LONG_PTR>(st->IsChild() ? st->id : reinterpret_cast<UINT_PTR>(st->menu));
    case GWL_USERDATA: return st->userData;
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(st->parent);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(st->cls ? st->cls->instance : nullptr);
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(st->subclassProc ? st->subclassProc : &EntryProc);
    default:
      if (index >= 0 && static_cast<size_t>(index / 4) < st->extra.size()) return st->extra[index / 4];
      SetLastError(1413);  // ERROR_INVALID_INDEX
      return 0;
  }
}

LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR v) {
  QEL_ASSERT_UI("SetWindowLong");
  WndState* st = LookupUi(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Read before the change, as it is the return value in the end.
  LONG_PTR old = GetWindowLong(h, index);
  switch (index) {
    case GWL_STYLE: {
      DWORD next = static_cast<DWORD>(v);
      DWORD prev = st->style;
      // Visibility, disabling and the child bit change through their own calls.
      next = (next & ~(WS_VISIBLE | WS_DISABLED | WS_CHILD)) | (prev & (WS_VISIBLE | WS_DISABLED | WS_CHILD));
      bool wasDecorated = st->Decorated();
      st->style = next;
      // Setting the flag hides the widget in Qt, so it is done only if the kind of frame changed,
      // and the widget is shown again.
      if (!st->IsChild() && st->widget && wasDecorated != st->Decorated()) {
        bool vis = st->widget->isVisible();
        st->widget->setWindowFlag(Qt::FramelessWindowHint, !st->Decorated());
        if (vis) st->widget->show();
      }
      // The requested visible and disabled bits were held back above and are now applied through
      // the calls that send the messages. The window is looked up in between, since showing or
      // hiding may end it.
      if ((v & WS_VISIBLE) != (prev & WS_VISIBLE))
        ShowWindowImpl(st, (v & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
      if ((st = LookupUi(h)) && ((v & WS_DISABLED) != (prev & WS_DISABLED)))
        EnableWindow(h, !(v & WS_DISABLED));
      break;
    }
    case GWL_EXSTYLE: st->exStyle = static_cast<DWORD>(v); break;
    case GWL_ID:
      if (st->IsChild()) st->id = static_cast<UINT_PTR>(v);
      else st->menu = reinterpret_cast<HMENU>(v);
      break;
    case GWL_USERDATA: st->userData = v; break;
    case GWL_HWNDPARENT:
      // A new owner: the window's widget goes with it (it is destroyed with its owner).
      if (!st->IsChild()) {
        HWND owner = reinterpret_cast<HWND>(v);
        WndState* os = owner && !IsDesktop(owner) ? LookupUi(owner) : nullptr;
        st->parent = os ? os->hwnd : nullptr;
        if (st->widget) {
          bool vis = st->widget->isVisible();
          st->widget->setParent(os ? os->widget : nullptr, st->widget->windowFlags());
          ApplyGeometry(st);
          if (vis) st->widget->show();
        }
      }
      break;
    case GWL_WNDPROC:
      st->subclassProc = reinterpret_cast<WNDPROC>(v) == &EntryProc ? nullptr : reinterpret_cast<WNDPROC>(v);
      break;
    default:
      if (index >= 0 && static_cast<size_t>(index / 4) < st->extra.size()) st->extra[index / 4] = v;
      break;
  }
  return old;
}

int GetClassName(HWND h, LPSTR out, int n) {
  WndState* st = Lookup(h);
  if (!st || !out || n <= 0 || !st->cls) return 0;
  int len = std::min<int>(static_cast<int>(st->cls->name.size()), n - 1);
  std::memcpy(out, st->cls->name.data(), len);
  out[len] = 0;
  return len;
}

ULONG_PTR GetClassLong(HWND h, int index) {
  WndState* st = Lookup(h);
  if (!st || !st->cls) return 0;
  switch (index) {
    case GCL_HCURSOR: return reinterpret_cast<ULONG_PTR>(st->cls->cursor);
    case GCL_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(st->cls->background);
    case GCL_STYLE: return st->cls->style;
    default: return 0;
  }
}

ULONG_PTR SetClassLong(HWND h, int index, LONG_PTR v) {
  WndState* st = LookupUi(h);
  if (!st || !st->cls) return 0;
  // The class record is shared, so the change reaches all windows of the class and not just this
  // one. The states hold it as const, hence the cast.
  auto* cls = const_cast<WndClassInfo*>(st->cls);
  ULONG_PTR old = GetClassLong(h, index);
  switch (index) {
    case GCL_HCURSOR: cls->cursor = reinterpret_cast<HCURSOR>(v); break;
    case GCL_HBRBACKGROUND: cls->background = reinterpret_cast<HBRUSH>(v); break;
    case GCL_STYLE: cls->style = static_cast<UINT>(v); break;
    default: return 0;
  }
  return old;
}

BOOL SetWindowText(HWND h, LPCSTR s) {
  if (!IsWindow(h)) return FALSE;
  // Sent as a message, so a window that keeps its text in its own way can answer instead of
  // DefaultProc.
  return static_cast<BOOL>(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s)));
}

int GetWindowText(HWND h, LPSTR s, int n) {
  if (!s || n <= 0) return 0;
  // Leaves an empty string in the buffer if the window is unknown or its handler writes nothing.
  s[0] = 0;
  if (!IsWindow(h)) return 0;
  return static_cast<int>(SendMessage(h, WM_GETTEXT, n, reinterpret_cast<LPARAM>(s)));
}

int GetWindowTextLength(HWND h) {
  if (!IsWindow(h)) return 0;
  return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND dlg, int id, LPCSTR s) {
  HWND c = GetDlgItem(dlg, id);
  return c && SetWindowText(c, s);
}

UINT GetDlgItemText(HWND dlg, int id, LPSTR s, int n) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) {
    if (s && n > 0) s[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowText(c, s, n));
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM l) {
  QEL_ASSERT_UI("EnumWindows");
  if (!fn) return FALSE;
  // Walks over a copy, since the callback may create or destroy windows. Those gone in the
  // meantime are skipped, and new ones are not visited.
  std::vector<HWND> all = TopLevels();
  for (HWND h : all)
    if (LookupUi(h) && !fn(h, l)) return FALSE;
  return TRUE;
}

namespace {
// Visits a window before its children, depth first. A callback that returns FALSE ends the whole
// walk. The child is looked up again after the callback, which may have destroyed it.
bool EnumChildren(WndState* st, WNDENUMPROC fn, LPARAM l) {
  for (HWND c : Children(st)) {
    if (!LookupUi(c)) continue;
    if (!fn(c, l)) return false;
    if (WndState* cs = LookupUi(c))
      if (!EnumChildren(cs, fn, l)) return false;
  }
  return true;
}

bool NameMatch(const std::string& have, LPCSTR want) {
  // A null pattern matches any text, while an empty one matches only an empty text. The comparison
  // ignores case and works byte by byte.
  if (!want) return true;
  if (have.size() != std::strlen(want)) return false;
  for (size_t i = 0; i < have.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(have[i])) != std::tolower(static_cast<unsigned char>(want[i])))
      return false;
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM l) {
  QEL_ASSERT_UI("EnumChildWindows");
  if (!fn) return FALSE;
  if (!parent || IsDesktop(parent)) return EnumWindows(fn, l);
  WndState* st = LookupUi(parent);
  if (!st) return FALSE;
  // The result of the walk is dropped: the call returns TRUE even if the callback stopped it. With
  // no parent, the answer of EnumWindows is returned, which is FALSE in that case.
  EnumChildren(st, fn, l);
  return TRUE;
}

HWND FindWindowEx(HWND parent, HWND after, LPCSTR cls, LPCSTR title) {
  QEL_ASSERT_UI("FindWindow");
  std::vector<HWND> list;
  if (!parent || IsDesktop(parent)) {
    list = TopLevels();
  } else if (WndState* p = LookupUi(parent)) {
    list = Children(p);
  }
  // The search begins behind the given window, so passing the last result finds the next match. If
  // that window is not in the list, nothing is found.
  bool started = after == nullptr;
  for (HWND h : list) {
    if (!started) {
      started = h == after;
      continue;
    }
    WndState* st = LookupUi(h);
    if (!st) continue;
    // A class given as a number and not as a string cannot be compared with the names, so it
    // matches nothing.
    if (cls && IS_INTRESOURCE(cls)) continue;
    if (!NameMatch(st->cls ? st->cls->name : std::string(), cls)) continue;
    if (!NameMatch(st->text, title)) continue;
    return h;
  }
  return nullptr;
}

HWND FindWindow(LPCSTR cls, LPCSTR title) { return FindWindowEx(nullptr, nullptr, cls, title); }

// Screen and work area values are read afresh on each call, the rest are constants.
// DefaultNonClient, the hit test and the minimised child take their frame sizes from here, so a
// changed value moves drawing, hit areas and layout together. Unknown indexes give 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: return ScreenRect().width();
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return ScreenRect().height();
    case SM_XVIRTUALSCREEN: return ScreenRect().x();
    case SM_YVIRTUALSCREEN: return ScreenRect().y();
    case SM_CXFULLSCREEN: return WorkArea().width();
    case SM_CYFULLSCREEN: return WorkArea().height() - 19;
    case SM_CXMAXIMIZED: return WorkArea().width() + 8;
    case SM_CYMAXIMIZED: return WorkArea().height() + 8;
    case SM_CXMAXTRACK: return ScreenRect().width() + 12;
    case SM_CYMAXTRACK: return ScreenRect().height() + 12;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CYSMCAPTION: return 15;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CYMENU: return 19;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXSMSIZE: case SM_CYSMSIZE: return 12;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: case SM_DBCSENABLED: case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT, LPVOID pv, UINT) {
  // The work area is the one setting supported; other requests fail with an error code and leave
  // the caller's buffer untouched.
  if (action == SPI_GETWORKAREA && pv) {
    *static_cast<RECT*>(pv) = ToRect(WorkArea());
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
