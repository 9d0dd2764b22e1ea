// The Qt widget of a window: Qt's mouse, wheel, key and input-method events become the window's
// messages (through the thread's pre-translation), and its paint event shows the backing image.
#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include "platform/sys/clock.h"
#include "platform/wnd/cursorimpl.h"
#include "platform/wnd/inputmap.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {
namespace {

HWND g_lastMouseWnd = nullptr;

// The window system activates a top-level window on a press in it, before the press arrives; a
// window that answered the press's WM_MOUSEACTIVATE with a no-activate code refuses it.
HWND g_refusesActivation = nullptr;

// Under the window system the second press of a double click arrives as a press and, at once,
// Qt's double-click event; the platform sends the double click in place of that press. The last
// press that could start a double click, and whether the last press was made one.
struct LastPress {
  Qt::MouseButton button = Qt::NoButton;
  QPoint at;
  quint64 time = 0;
};
LastPress g_lastPress;
bool g_pressWasDouble = false;

// True when the window system's press is the second of a double click (by Qt's own rule).
bool SecondPressOfDoubleClick(const QMouseEvent* e, const QPoint& global) {
  const QStyleHints* hints = QGuiApplication::styleHints();
  const bool dbl = g_lastPress.button == e->button() &&
                   e->timestamp() - g_lastPress.time < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                   (global - g_lastPress.at).manhattanLength() <= hints->mouseDoubleClickDistance();
  if (dbl) g_lastPress = LastPress();
  else g_lastPress = LastPress{e->button(), global, e->timestamp()};
  return dbl;
}

HWND TopOf(HWND h) {
  WndState* st = LookupUi(h);
  while (st && st->IsChild()) st = LookupUi(st->parent);
  return st ? st->hwnd : nullptr;
}

bool InputEnabled(const WndState* st) {
  for (; st; st = st->IsChild() ? LookupUi(st->parent) : nullptr)
    if (st->style & WS_DISABLED) return false;
  return true;
}

MSG Make(HWND h, UINT msg, WPARAM w, LPARAM l, QPoint global) {
  MSG m{};
  m.hwnd = h;
  m.message = msg;
  m.wParam = w;
  m.lParam = l;
  m.time = GetTickCount();
  m.pt = POINT{global.x(), global.y()};
  return m;
}

// The mouse left a window: WM_MOUSELEAVE when it asked for one.
void LeaveWindow(HWND h) {
  WndState* st = LookupUi(h);
  if (!st) return;
  if (st->trackFlags & TME_LEAVE) {
    st->trackFlags &= ~TME_LEAVE;
    PostMessage(h, WM_MOUSELEAVE, 0, 0);
  }
  if (st->trackFlags & TME_HOVER) {
    st->trackFlags &= ~TME_HOVER;
    KillTimer(h, 0xFFFF7E01);
  }
}

void HandleMouse(WndState* self, QMouseEvent* e) {
  const QPoint global = e->globalPosition().toPoint();
  NoteInputSource();
  SetCursorPosTracked(global);
  NoteModifiers(e->modifiers());
  NoteButtons(e->buttons());
  // A move, a size or a caption-button press follows the mouse until the button is let go.
  if (TrackNonClientMouse(e->type(), global, e->button())) return;

  UINT base = 0;  // the client message
  switch (e->type()) {
    case QEvent::MouseMove: base = WM_MOUSEMOVE; break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      bool dbl = e->type() == QEvent::MouseButtonDblClick;
      bool up = e->type() == QEvent::MouseButtonRelease;
      if (e->spontaneous() && e->type() == QEvent::MouseButtonPress) {
        g_pressWasDouble = SecondPressOfDoubleClick(e, global);
        dbl = g_pressWasDouble;
      } else if (e->spontaneous() && dbl && g_pressWasDouble) {
        g_pressWasDouble = false;  // its press was sent as the double click
        return;
      }
      switch (e->button()) {
        case Qt::LeftButton: base = up ? WM_LBUTTONUP : dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN; break;
        case Qt::RightButton: base = up ? WM_RBUTTONUP : dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN; break;
        case Qt::MiddleButton: base = up ? WM_MBUTTONUP : dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN; break;
        default: return;
      }
      break;
    }
    default: return;
  }

  // Captured input goes to the capture window; otherwise to the window under the pointer.
  HWND cap = GetCapture();
  WndState* t = nullptr;
  if (cap) {
    t = LookupUi(cap);
  } else {
    QPoint local = e->position().toPoint();
    if (self->widget && self->widget->rect().contains(local)) {
      t = self;
    } else {
      t = LookupUi(WindowFromPoint(POINT{global.x(), global.y()}));
    }
  }
  if (!t) return;
  HWND h = t->hwnd;

  int hit = HTCLIENT;
  if (!cap) {
    for (;;) {
      hit = static_cast<int>(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(global.x(), global.y())));
      if (hit != HTTRANSPARENT) break;
      WndState* ts = LookupUi(h);
      if (!ts || !ts->IsChild()) {
        hit = HTNOWHERE;
        break;
      }
      h = ts->parent;  // the window beneath takes it
    }
    if (!(t = LookupUi(h))) return;
  }
  if (!InputEnabled(t)) {
    if (base == WM_LBUTTONDOWN || base == WM_RBUTTONDOWN) MessageBeep(0);
    return;
  }
  bool client = cap || hit == HTCLIENT;
  bool down = base == WM_LBUTTONDOWN || base == WM_RBUTTONDOWN || base == WM_MBUTTONDOWN ||
              base == WM_LBUTTONDBLCLK || base == WM_RBUTTONDBLCLK || base == WM_MBUTTONDBLCLK;
  // Double clicks in the client area reach only windows of a class that asks for them.
  if (client && (base == WM_LBUTTONDBLCLK || base == WM_RBUTTONDBLCLK || base == WM_MBUTTONDBLCLK) &&
      !(t->cls && (t->cls->style & CS_DBLCLKS)))
    base -= 2;  // xBUTTONDBLCLK - 2 == xBUTTONDOWN
  UINT msg = client ? base : base - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);

  if (base == WM_MOUSEMOVE) {
    if (g_lastMouseWnd && g_lastMouseWnd != h) LeaveWindow(g_lastMouseWnd);
    g_lastMouseWnd = h;
  }
  QelSetCursorTarget(h);
  if (!cap && (base == WM_MOUSEMOVE || down)) {
    SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, base));
    if (!(t = LookupUi(h))) return;
  }
  if (down) {
    HWND top = TopOf(h);
    if (t->IsChild() || top != ActiveWindow()) {
      LRESULT r = SendMessage(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, base));
      g_refusesActivation = (r == MA_NOACTIVATE || r == MA_NOACTIVATEANDEAT) && top != ActiveWindow()
                                ? top : nullptr;
      if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) && top != ActiveWindow())
        ActivateTopLevel(top, false, WA_CLICKACTIVE);
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
      if (!(t = LookupUi(h))) return;
    }
  }
  if (HasHooks(WH_MOUSE)) {
    MOUSEHOOKSTRUCT mh{POINT{global.x(), global.y()}, h, static_cast<UINT>(hit), 0};
    if (CallHooks(WH_MOUSE, HC_ACTION, msg, reinterpret_cast<LPARAM>(&mh))) return;
    if (!(t = LookupUi(h))) return;
  }
  WPARAM w;
  LPARAM l;
  if (client) {
    QPoint c = ScreenToClientPt(t, global);
    w = KeyFlagsForMouse();
    l = MAKELPARAM(c.x(), c.y());
  } else {
    w = static_cast<WPARAM>(hit);
    l = MAKELPARAM(global.x(), global.y());
  }
  MSG m = Make(h, msg, w, l, global);
  DispatchQueued(m);
  if (base == WM_MOUSEMOVE && (t = LookupUi(h))) ArmHover(t);
}

void HandleWheel(WndState* self, QWheelEvent* e) {
  const QPoint global = e->globalPosition().toPoint();
  NoteInputSource();
  SetCursorPosTracked(global);
  NoteModifiers(e->modifiers());
  NoteButtons(e->buttons());
  int delta = e->angleDelta().y();
  if (delta == 0) return;
  HWND h = GetFocus();
  if (!h || !LookupUi(h)) h = self->hwnd;
  WndState* t = LookupUi(h);
  if (!t || !InputEnabled(t)) return;
  MSG m = Make(h, WM_MOUSEWHEEL, MAKEWPARAM(KeyFlagsForMouse(), static_cast<short>(delta)),
               MAKELPARAM(global.x(), global.y()), global);
  DispatchQueued(m);
}

// The character codes a key press gives in code page 950, as the platform's translation makes
// them (control keys and Ctrl+letters give control characters).
std::string CharsOf(QKeyEvent* e, UINT vk, bool ctrl, bool alt) {
  switch (vk) {
    case VK_RETURN: return "\r";
    case VK_BACK: return "\b";
    case VK_TAB: return (ctrl || alt) ? std::string() : "\t";
    case VK_ESCAPE: return "\x1b";
    default: break;
  }
  if (ctrl && !alt) {
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk - 'A' + 1));
    switch (vk) {
      case VK_OEM_4: return "\x1b";
      case VK_OEM_5: return "\x1c";
      case VK_OEM_6: return "\x1d";
      case VK_SPACE: return " ";
      default: return std::string();
    }
  }
  QString text = e->text();
  if (text.isEmpty()) return std::string();
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return std::string();
  return QelTo950(text);
}

void HandleKey(WndState* self, QKeyEvent* e) {
  const bool press = e->type() == QEvent::KeyPress;
  if (!press && e->isAutoRepeat()) return;  // the platform repeats only the key-down
  Qt::KeyboardModifiers mods = e->modifiers();
  NoteModifiers(mods);
  UINT vk = QelVirtualKeyFromQt(e->key(), mods);
  if (!vk) {
    // A key the table does not know may still type a character.
    std::string chars = press ? QelTo950(e->text()) : std::string();
    HWND h = GetFocus();
    if (!h) h = self->hwnd;
    for (unsigned char c : chars) {
      MSG m = Make(h, WM_CHAR, c, 1, QPoint());
      DispatchQueued(m);
      if (!LookupUi(h)) break;
    }
    return;
  }
  if (TrackSizeMoveKey(vk, press)) return;
  const bool prevDown = (GetKeyState(static_cast<int>(vk)) & 0x8000) != 0;
  UINT llScan = static_cast<UINT>(e->nativeScanCode());
  llScan = llScan > 8 ? (llScan - 8) & 0xFF : 0;
  if (HasHooks(WH_KEYBOARD_LL)) {
    // The low-level hook sees the key first (this program's keys only); nonzero takes it away.
    const bool altDown = (mods & Qt::AltModifier) != 0;
    KBDLLHOOKSTRUCT ll{vk, llScan,
                       static_cast<DWORD>((QelIsExtendedKey(vk, mods) ? LLKHF_EXTENDED : 0) |
                                          (altDown ? LLKHF_ALTDOWN : 0) | (press ? 0 : LLKHF_UP)),
                       GetTickCount(), 0};
    bool sysKey = altDown && !(mods & Qt::ControlModifier);
    WPARAM what = press ? (sysKey ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sysKey ? WM_SYSKEYUP : WM_KEYUP);
    if (CallHooks(WH_KEYBOARD_LL, HC_ACTION, what, reinterpret_cast<LPARAM>(&ll))) return;
  }
  NoteKeyEvent(vk, press);
  const bool ctrl = mods & Qt::ControlModifier;
  const bool alt = (mods & Qt::AltModifier) || (vk == VK_MENU && press);
  HWND h = GetFocus();
  bool noFocus = !h || !LookupUi(h);
  if (noFocus) h = ActiveWindow() ? ActiveWindow() : TopOf(self->hwnd);
  WndState* t = LookupUi(h);
  if (!t || !InputEnabled(t)) return;
  const bool sys = noFocus || (alt && !ctrl) || vk == VK_F10;
  UINT msg = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  UINT scan = static_cast<UINT>(e->nativeScanCode());
  scan = scan > 8 ? (scan - 8) & 0xFF : 0;  // evdev codes are the set-1 scan codes plus 8
  LPARAM l = 1 | (static_cast<LPARAM>(scan) << 16);
  if (QelIsExtendedKey(vk, mods)) l |= 1 << 24;
  if ((mods & Qt::AltModifier) && !ctrl) l |= 1 << 29;
  if (press ? (prevDown || e->isAutoRepeat()) : true) l |= 1 << 30;
  if (!press) l |= static_cast<LPARAM>(1u << 31);
  if (HasHooks(WH_KEYBOARD)) {
    if (CallHooks(WH_KEYBOARD, HC_ACTION, vk, l)) return;
    if (!(t = LookupUi(h))) return;
  }
  MSG m = Make(h, msg, vk, l, QPoint());
  POINT cp;
  GetCursorPos(&cp);
  m.pt = cp;
  if (!press) {
    DispatchQueued(m);
    return;
  }
  NoteMessageActivity(m);
  if (PreTranslate(&m)) return;  // consumed: no characters follow
  if (LookupUi(m.hwnd)) DispatchMessage(&m);
  std::string chars = CharsOf(e, vk, ctrl, (mods & Qt::AltModifier) != 0);
  UINT cmsg = ((mods & Qt::AltModifier) && !ctrl) ? WM_SYSCHAR : WM_CHAR;
  LPARAM cl = l & ~(static_cast<LPARAM>(1) << 30);
  for (unsigned char c : chars) {
    if (!LookupUi(m.hwnd)) break;
    MSG cm = Make(m.hwnd, cmsg, c, cl, QPoint());
    cm.pt = cp;
    DispatchQueued(cm);
  }
}

}  // namespace

Widget::Widget(WndState* st, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_state(st) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression, false);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(false);
}

Widget::~Widget() {
  if (m_state && m_state->widget == this) m_state->widget = nullptr;
}

void Widget::applyCursor(HCURSOR c) {
  if (!m_state || m_state->cursorShown == c) return;
  m_state->cursorShown = c;
  QelApplyCursor(this, c);
}

bool Widget::event(QEvent* e) {
  WndState* st = m_state;
  if (!st) return QWidget::event(e);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      HandleMouse(st, static_cast<QMouseEvent*>(e));
      e->accept();
      return true;
    case QEvent::Wheel:
      HandleWheel(st, static_cast<QWheelEvent*>(e));
      e->accept();
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      HandleKey(st, static_cast<QKeyEvent*>(e));
      e->accept();
      return true;
    case QEvent::ShortcutOverride:
      e->accept();  // every key is the window's, none a Qt shortcut
      return true;
    case QEvent::Leave:
      if (g_lastMouseWnd == st->hwnd) {
        LeaveWindow(st->hwnd);
        g_lastMouseWnd = nullptr;
      }
      return true;
    case QEvent::WindowActivate:
      if (!st->IsChild() && g_refusesActivation == st->hwnd) {
        // Activated by the window system for a press it refused: the active window takes the
        // platform's activation back.
        g_refusesActivation = nullptr;
        if (WndState* a = LookupUi(ActiveWindow()); a && a->widget && a->widget->isVisible())
          a->widget->activateWindow();
        return true;
      }
      if (!st->IsChild() && !st->destroying) ActivateTopLevel(st->hwnd, true, WA_ACTIVE);
      return true;
    case QEvent::WindowDeactivate:
      if (!st->IsChild() && ActiveWindow() == st->hwnd) {
        // Another program's window took the activation (not one of ours that refuses it).
        QWidget* now = QApplication::activeWindow();
        if (!now && !g_refusesActivation) ActivateTopLevel(nullptr, true, WA_INACTIVE);
      }
      return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::ContextMenu:
      return true;
    default:
      return QWidget::event(e);
  }
}

void Widget::paintEvent(QPaintEvent* e) {
  WndState* st = m_state;
  if (!st) return;
  if ((!st->invalid.isEmpty() || st->internalPaint || st->ncInvalid) && !st->inPaint) {
    WndState* outer = g_inQtPaint;
    g_inQtPaint = st;
    DeliverPaint(st);
    g_inQtPaint = outer;
    if (!(st = m_state)) return;
  }
  QPainter p(this);
  if (!st->layeredImage.isNull()) {
    // A layered window shows its picture as it was given, alpha and all.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : e->region()) {
      p.setClipRect(r);
      p.drawImage(r.topLeft(), st->layeredImage, r);
    }
    return;
  }
  if (!st->Decorated() && !st->nc.isNull()) {
    QRegion frame = e->region() & NonClientRegion(st);
    if (!frame.isEmpty()) {
      if (!st->ncImage.isNull() && st->ncImage.size() == st->rcWindow.size()) {
        for (const QRect& r : frame) {
          p.setClipRect(r);
          p.drawImage(r.topLeft(), st->ncImage, r);
        }
      } else {
        p.save();
        PaintNonClient(st, p);
        p.restore();
      }
    }
  }
  QPoint off = ClientOffsetInWidget(st);
  const QRect client(off, st->ClientSize());
  // Rectangle by rectangle: a cross-hair's two strips cost what they cover, not their box.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& part : e->region()) {
    QRect r = part & client;
    if (r.isEmpty()) continue;
    // A clip of one rectangle lets the copy go straight (a region clip blends line by line).
    p.setClipRect(r);
    if (st->backing.isNull())
      p.fillRect(r, Qt::white);  // never painted: no image is made just to show white
    else
      p.drawImage(r.topLeft(), st->backing, r.translated(-off));
  }
}

namespace {
// A top-level window moved or sized by the platform's window manager.
void SyncFromPlatform(Widget* w, WndState* st) {
  if (!st || st->IsChild() || w->property("qelApplying").toBool() || st->destroying) return;
  HWND h = st->hwnd;
  QRect fg = w->frameGeometry(), g = w->geometry();
  QRect win = st->Decorated() ? fg : g;
  QMargins nc = st->Decorated() ? QMargins(g.left() - fg.left(), g.top() - fg.top(),
                                            fg.right() - g.right(), fg.bottom() - g.bottom())
                                : st->nc;
  if (win == st->rcWindow && nc == st->nc) return;
  bool sized = win.size() != st->rcWindow.size() || nc != st->nc;
  bool moved = win.topLeft() != st->rcWindow.topLeft();
  st->rcWindow = win;
  st->nc = nc;
  if (sized) {
    ResizeBacking(st);
    ResizeNcImage(st);
    InvalidateAll(st, true);
    InvalidateNonClient(st);
  }
  WINDOWPOS wp{h, nullptr, win.x(), win.y(), win.width(), win.height(),
               SWP_NOZORDER | SWP_NOACTIVATE | (sized ? 0u : SWP_NOSIZE) | (moved ? 0u : SWP_NOMOVE)};
  SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}
}  // namespace

void Widget::resizeEvent(QResizeEvent*) { SyncFromPlatform(this, m_state); }
void Widget::moveEvent(QMoveEvent*) { SyncFromPlatform(this, m_state); }

void Widget::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (WndState* st = m_state) SendMessage(st->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Widget::changeEvent(QEvent* e) {
  WndState* st = m_state;
  if (st && !st->IsChild() && e->type() == QEvent::WindowStateChange &&
      !property("qelApplying").toBool()) {
    Qt::WindowStates s = windowState();
    DWORD before = st->style;
    if (s & Qt::WindowMinimized) {
      if (!(before & WS_MINIMIZE) && !(before & WS_MAXIMIZE)) st->rcNormal = st->rcWindow;
      st->style = (st->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    } else if (s & Qt::WindowMaximized) {
      if (!(before & (WS_MINIMIZE | WS_MAXIMIZE))) st->rcNormal = st->rcWindow;
      st->style = (st->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    } else {
      st->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    }
    if ((before & WS_MINIMIZE) != (st->style & WS_MINIMIZE) && (st->style & WS_MINIMIZE))
      SendMessage(st->hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  }
  QWidget::changeEvent(e);
}

// Text committed by an input method arrives as the characters' code page 950 bytes: a double-byte
// character as WM_IME_CHAR (whose default gives two WM_CHARs), others as WM_CHAR.
void Widget::inputMethodEvent(QInputMethodEvent* e) {
  WndState* st = m_state;
  if (!st || e->commitString().isEmpty()) {
    e->accept();
    return;
  }
  HWND h = GetFocus();
  if (!h || !LookupUi(h)) h = st->hwnd;
  for (QChar c : e->commitString()) {
    std::string b = QelTo950(QString(c));
    MSG m{};
    m.hwnd = h;
    m.time = GetTickCount();
    m.lParam = 1;
    if (b.size() == 2) {
      m.message = WM_IME_CHAR;
      m.wParam = (static_cast<unsigned char>(b[0]) << 8) | static_cast<unsigned char>(b[1]);
      DispatchQueued(m);
    } else {
      for (unsigned char ch : b) {
        m.message = WM_CHAR;
        m.wParam = ch;
        DispatchQueued(m);
      }
    }
    if (!LookupUi(h)) break;
  }
  e->accept();
}

// The input method is on unless the window with the focus (else this one) has no input context.
QVariant Widget::inputMethodQuery(Qt::InputMethodQuery q) const {
  if (q == Qt::ImEnabled) {
    HWND f = GetFocus();
    const WndState* st = f ? LookupUi(f) : nullptr;
    if (!st) st = m_state;
    return !(st && st->imeOff);
  }
  return QWidget::inputMethodQuery(q);
}

}  // namespace qelwnd
