// Moving and sizing a window by its caption and borders (SC_MOVE, SC_SIZE) and pressing its
// caption buttons, for windows the layer frames: the mouse is followed until the button is let
// go, with WM_ENTERSIZEMOVE, WM_MOVING / WM_SIZING, the moves, and WM_EXITSIZEMOVE. Started with
// no button down (the system menu's items), the move or size follows the keyboard: the arrows
// move the window or, for a size, first choose the edge and then move it (8 pixels a press),
// Enter or a click keeps the result, Esc puts the window back.
#include <algorithm>

#include "platform/wnd/wndimpl.h"

namespace qelwnd {
namespace {

enum class Kind { Move, Size, Button };

struct Track {
  HWND h = nullptr;
  Kind kind = Kind::Move;
  int edge = 0;          // WMSZ_* for a size, the button's hit code for a press
  QPoint start;          // screen
  QRect startRect;       // the window rectangle (parent client coordinates for a child)
  bool inside = true;    // a pressed button is still under the pointer
  bool keyboard = false; // follows the arrow keys, not the mouse
  QPoint offset;         // the keys' distance from the start
};

constexpr int kKeyStep = 8;

Track g_track;
bool g_active = false;

// Where the press that starts the track was (the message being handled).
QPoint PointerNow() {
  DWORD pos = GetMessagePos();
  return QPoint(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
}

// A child's rectangle in screen coordinates and back (WM_MOVING and WM_SIZING speak screen).
QPoint ParentOrigin(const WndState* st) {
  if (!st->IsChild()) return QPoint();
  WndState* p = LookupUi(st->parent);
  return p ? ClientToScreenPt(p, QPoint()) : QPoint();
}

void End(bool apply) {
  if (!g_active) return;
  Track t = g_track;
  g_active = false;
  WndState* st = LookupUi(t.h);
  if (GetCapture() == t.h) ReleaseCapture();
  if (!st) return;
  if (t.kind == Kind::Button) {
    st->ncPressed = 0;
    InvalidateNonClient(st);
    DeliverPaint(st);
    if (!apply || !t.inside || !(st = LookupUi(t.h))) return;
    UINT cmd = t.edge == HTCLOSE ? SC_CLOSE
             : t.edge == HTMINBUTTON ? SC_MINIMIZE
             : (st->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    if ((cmd == SC_MINIMIZE && !(st->style & WS_MINIMIZEBOX)) ||
        ((cmd == SC_MAXIMIZE || cmd == SC_RESTORE) && !(st->style & WS_MAXIMIZEBOX)))
      return;
    SendMessage(t.h, WM_SYSCOMMAND, cmd, 0);
    return;
  }
  SendMessage(t.h, WM_EXITSIZEMOVE, 0, 0);
}

void Follow(QPoint global) {
  WndState* st = LookupUi(g_track.h);
  if (!st) {
    g_active = false;
    return;
  }
  if (g_track.kind == Kind::Button) {
    int hits[3];
    QRect rects[3];
    int n = CaptionButtons(st, hits, rects);
    QPoint inWindow = ScreenToClientPt(st, global) + QPoint(st->nc.left(), st->nc.top());
    bool inside = false;
    for (int i = 0; i < n; ++i)
      if (hits[i] == g_track.edge && rects[i].contains(inWindow)) inside = true;
    if (inside != g_track.inside) {
      g_track.inside = inside;
      st->ncPressed = inside ? g_track.edge : 0;
      InvalidateNonClient(st);
      DeliverPaint(st);
    }
    return;
  }
  QPoint d = global - g_track.start;
  QRect r = g_track.startRect;
  if (g_track.kind == Kind::Move) {
    r.translate(d);
  } else {
    int e = g_track.edge;
    if (e == WMSZ_LEFT || e == WMSZ_TOPLEFT || e == WMSZ_BOTTOMLEFT) r.setLeft(r.left() + d.x());
    if (e == WMSZ_RIGHT || e == WMSZ_TOPRIGHT || e == WMSZ_BOTTOMRIGHT) r.setRight(r.right() + d.x());
    if (e == WMSZ_TOP || e == WMSZ_TOPLEFT || e == WMSZ_TOPRIGHT) r.setTop(r.top() + d.y());
    if (e == WMSZ_BOTTOM || e == WMSZ_BOTTOMLEFT || e == WMSZ_BOTTOMRIGHT) r.setBottom(r.bottom() + d.y());
    // The tracking limits the window gives, the moving edge giving way.
    MINMAXINFO mm{};
    mm.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mm.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessage(g_track.h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    if (!(st = LookupUi(g_track.h))) return;
    int w = std::clamp<int>(r.width(), mm.ptMinTrackSize.x, std::max(mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x));
    int h = std::clamp<int>(r.height(), mm.ptMinTrackSize.y, std::max(mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y));
    if (w != r.width()) {
      if (e == WMSZ_LEFT || e == WMSZ_TOPLEFT || e == WMSZ_BOTTOMLEFT) r.setLeft(r.right() + 1 - w);
      else r.setWidth(w);
    }
    if (h != r.height()) {
      if (e == WMSZ_TOP || e == WMSZ_TOPLEFT || e == WMSZ_TOPRIGHT) r.setTop(r.bottom() + 1 - h);
      else r.setHeight(h);
    }
  }
  QPoint org = ParentOrigin(st);
  RECT rc{r.left() + org.x(), r.top() + org.y(), r.left() + r.width() + org.x(), r.top() + r.height() + org.y()};
  SendMessage(g_track.h, g_track.kind == Kind::Move ? WM_MOVING : WM_SIZING,
              g_track.kind == Kind::Move ? 0 : static_cast<WPARAM>(g_track.edge), reinterpret_cast<LPARAM>(&rc));
  if (!(st = LookupUi(g_track.h))) return;
  SetWindowPosImpl(st, nullptr, rc.left - org.x(), rc.top - org.y(), rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void Begin(WndState* st, Kind kind, int edge, bool keyboard = false) {
  if (g_active) End(false);
  g_track = Track{st->hwnd, kind, edge, keyboard ? QPoint() : PointerNow(), st->rcWindow, true, keyboard,
                  QPoint()};
  g_active = true;
  SetCapture(st->hwnd);
}

}  // namespace

void StartSizeMove(WndState* st, UINT command) {
  HWND h = st->hwnd;
  const bool keyboard = !(GetKeyState(VK_LBUTTON) & 0x8000);
  bool size = (command & 0xFFF0) == SC_SIZE;
  int edge = size ? static_cast<int>(command & 0x000F) : 0;
  // From the keyboard a size starts with no edge: the first arrow chooses it.
  if (keyboard && size) edge = 0;
  if (size && !keyboard && (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)) return;
  if (keyboard && (st->style & (WS_MAXIMIZE | WS_MINIMIZE))) return;
  SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
  if (!(st = LookupUi(h))) return;
  Begin(st, size ? Kind::Size : Kind::Move, edge, keyboard);
}

bool TrackSizeMoveKey(UINT vk, bool press) {
  if (!g_active || !g_track.keyboard) return false;
  if (!LookupUi(g_track.h)) {
    g_active = false;
    return false;
  }
  if (!press) return true;
  QPoint step;
  switch (vk) {
    case VK_LEFT: step = QPoint(-kKeyStep, 0); break;
    case VK_RIGHT: step = QPoint(kKeyStep, 0); break;
    case VK_UP: step = QPoint(0, -kKeyStep); break;
    case VK_DOWN: step = QPoint(0, kKeyStep); break;
    case VK_RETURN:
      End(true);
      return true;
    case VK_ESCAPE:
      g_track.offset = QPoint();
      Follow(QPoint());
      End(false);
      return true;
    default:
      return true;   // other keys do nothing while the window follows the arrows
  }
  if (g_track.kind == Kind::Size && g_track.edge == 0) {
    g_track.edge = vk == VK_LEFT ? WMSZ_LEFT : vk == VK_RIGHT ? WMSZ_RIGHT : vk == VK_UP ? WMSZ_TOP : WMSZ_BOTTOM;
    return true;
  }
  // A size moves only its edge's direction.
  if (g_track.kind == Kind::Size) {
    const int e = g_track.edge;
    if (e == WMSZ_LEFT || e == WMSZ_RIGHT) step.setY(0);
    else step.setX(0);
  }
  g_track.offset += step;
  Follow(g_track.offset);
  return true;
}

void StartCaptionButton(WndState* st, int hit) {
  Begin(st, Kind::Button, hit);
  st->ncPressed = hit;
  InvalidateNonClient(st);
  DeliverPaint(st);
}

bool Tracking(HWND h) { return g_active && g_track.h == h; }

bool TrackNonClientMouse(QEvent::Type type, QPoint global, Qt::MouseButton button) {
  if (!g_active) return false;
  if (!LookupUi(g_track.h)) {
    g_active = false;
    return false;
  }
  if (g_track.keyboard) {
    // The arrows move it; a click keeps where it is.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) End(true);
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease;
  }
  switch (type) {
    case QEvent::MouseMove:
      Follow(global);
      return true;
    case QEvent::MouseButtonRelease:
      if (button != Qt::LeftButton) return true;
      Follow(global);
      End(true);
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      End(false);
      return true;
    default:
      return false;
  }
}

}  // namespace qelwnd
