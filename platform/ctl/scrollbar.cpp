// Scroll bars: the shared geometry and classic painting, the bars of windows (SB_HORZ / SB_VERT,
// a Qt widget over the window's reserved non-client strip) and the "ScrollBar" control (SB_CTL).
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>

#include "platform/ctl/controls.h"
#include "platform/ctl/ctlfactory.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/wnd/wndimpl.h"

namespace qelctl {

// Highest position a user can reach. With a page set, the last page has to fill the view, so a
// range of 0..100 with page 10 gives 100 - 9 = 91, while page 0 gives 100. The result is never
// below nMin, which keeps it usable as the upper bound of std::clamp in LayoutBar and Normalise.
int MaxScrollPos(const BarInfo& info) {
  int page = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
  return std::max(info.nMin, info.nMax - page);
}

namespace {
// True when there is something to scroll: a range of 0..9 with page 10 shows everything and gives
// false, with page 9 it gives true. The span is counted in 64 bits because nMax - nMin + 1 can
// exceed an int.
bool HasRange(const BarInfo& info) {
  if (info.nMax <= info.nMin) return false;
  if (info.nPage == 0) return true;
  return static_cast<long long>(info.nMax) - info.nMin + 1 > static_cast<long long>(info.nPage);
}
}  // namespace

// Works along the bar's long axis, so one calculation serves both directions. Example: a vertical
// bar 16 x 200 with range 0..99, page 25 and trackPos 25 gets arrows of 16, a track of 168, a
// thumb of 168 * 25 / 100 = 42 and a start of 16 + 126 * 25 / 75 = 58. An early return leaves the
// thumb fields unset, which HitBar and PaintBar take as a bar without a thumb.
BarGeometry LayoutBar(const BarInfo& info, bool vertical, int width, int height, int trackPos) {
  BarGeometry g;
  g.vertical = vertical;
  g.length = vertical ? height : width;
  g.thickness = vertical ? width : height;
  // A bar shorter than two square arrows splits its length between them: 20 long and 16 thick
  // gives two arrows of 10 and no track.
  g.arrow = std::min(g.thickness, g.length / 2);
  int track = g.length - 2 * g.arrow;
  if (!info.enabled || !HasRange(info) || track < 8) return g;
  long long span = static_cast<long long>(info.nMax) - info.nMin + 1;
  int len = info.nPage > 0 ? static_cast<int>(track * static_cast<long long>(info.nPage) / span)
                           : std::min(g.thickness, track);
  // The thumb keeps at least 8 pixels however small the page is, which is also why a track under 8
  // was turned away above.
  len = std::max(len, 8);
  // A thumb that fills the track could not move, so none is shown. Past this point room is
  // positive.
  if (len >= track) return g;
  int maxPos = MaxScrollPos(info);
  int pos = std::clamp(trackPos, info.nMin, maxPos);
  int room = track - len;
  g.thumbLen = len;
  g.thumbStart = g.arrow + (maxPos > info.nMin
                                ? static_cast<int>(static_cast<long long>(room) * (pos - info.nMin) /
                                                   (maxPos - info.nMin))
                                : 0);
  return g;
}

// Ranges are half open: the pixel at thumbStart + thumbLen already belongs to the page-down area.
// The arrows are tested before the thumb, so they still answer on a bar without one, where the
// track itself gives kBarNone.
BarPart HitBar(const BarGeometry& g, int x, int y) {
  int along = g.vertical ? y : x;
  int across = g.vertical ? x : y;
  if (along < 0 || along >= g.length || across < 0 || across >= g.thickness) return kBarNone;
  if (along < g.arrow) return kBarArrowUp;
  if (along >= g.length - g.arrow) return kBarArrowDown;
  if (g.thumbLen == 0) return kBarNone;
  if (along < g.thumbStart) return kBarPageUp;
  if (along < g.thumbStart + g.thumbLen) return kBarThumb;
  return kBarPageDown;
}

// Inverse of LayoutBar's thumb placement, rounded to the nearest position. With the bar of 200
// pixels and range 0..99, page 25, a thumb at 58 is 42 into a room of 126, and (42 * 75 + 63) /
// 126 gives 25 again. A thumb dragged past either end is clamped to the track.
int PosFromThumb(const BarInfo& info, const BarGeometry& g, int thumbStart) {
  int track = g.length - 2 * g.arrow;
  int room = track - g.thumbLen;
  int maxPos = MaxScrollPos(info);
  // Also keeps the division below from dividing by zero.
  if (room <= 0) return info.nMin;
  int off = std::clamp(thumbStart - g.arrow, 0, room);
  return info.nMin + static_cast<int>((static_cast<long long>(off) * (maxPos - info.nMin) + room / 2) / room);
}

namespace {
QColor Col(int index) {
  DWORD c = GetSysColor(index);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The raised look is two nested one-pixel frames, light at top and left and dark at bottom and
// right. The sunken look is a single flat shadow frame.
void Raised(QPainter& p, const QRect& r, bool sunken) {
  p.fillRect(r, Col(COLOR_BTNFACE));
  if (sunken) {
    p.setPen(Col(COLOR_BTNSHADOW));
    // A one-pixel pen draws a rectangle one pixel wider and taller than its size, hence the shrink
    // that keeps the frame inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return;
  }
  p.setPen(Col(COLOR_3DLIGHT));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(Col(COLOR_3DDKSHADOW));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  QRect in = r.adjusted(1, 1, -1, -1);
  p.setPen(Col(COLOR_BTNHIGHLIGHT));
  p.drawLine(in.topLeft(), in.topRight());
  p.drawLine(in.topLeft(), in.bottomLeft());
  p.setPen(Col(COLOR_BTNSHADOW));
  p.drawLine(in.bottomLeft(), in.bottomRight());
  p.drawLine(in.topRight(), in.bottomRight());
}

// A small filled triangle pointing up, down, left or right.
void Arrow(QPainter& p, const QRect& r, int dir, bool enabled, bool offset) {
  // s is half the triangle's base: a 16 pixel button gives 4, and very small buttons still get 2.
  // The offset used below moves the arrow one pixel with a pressed button.
  int s = std::max(2, std::min(r.width(), r.height()) / 4);
  QPoint c = r.center() + (offset ? QPoint(1, 1) : QPoint());
  QPolygon tri;
  switch (dir) {
    case 0: tri << QPoint(c.x(), c.y() - s / 2) << QPoint(c.x() - s, c.y() + s / 2) << QPoint(c.x() + s, c.y() + s / 2); break;
    case 1: tri << QPoint(c.x(), c.y() + s / 2) << QPoint(c.x() - s, c.y() - s / 2) << QPoint(c.x() + s, c.y() - s / 2); break;
    case 2: tri << QPoint(c.x() - s / 2, c.y()) << QPoint(c.x() + s / 2, c.y() - s) << QPoint(c.x() + s / 2, c.y() + s); break;
    default: tri << QPoint(c.x() + s / 2, c.y()) << QPoint(c.x() - s / 2, c.y() - s) << QPoint(c.x() - s / 2, c.y() + s); break;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(enabled ? Col(COLOR_BTNTEXT) : Col(COLOR_GRAYTEXT));
  p.drawPolygon(tri);
  p.setBrush(Qt::NoBrush);
}
}  // namespace

// Paints from the back to the front: track, pressed page area, arrow buttons, thumb. It takes all
// positions from g, so g must come from LayoutBar with the same bar and size, or the picture and
// HitBar disagree.
void PaintBar(QPainter& p, const BarInfo& info, const BarGeometry& g, BarPart pressed,
              bool pressedInside) {
  // Turns a stretch along the bar into a rectangle across its full thickness, so the rest need not
  // care about direction.
  auto rect = [&](int start, int len) {
    return g.vertical ? QRect(0, start, g.thickness, len) : QRect(start, 0, len, g.thickness);
  };
  // The painter may belong to the caller's device context, so its pen and brush are put back at
  // the end.
  p.save();
  p.fillRect(rect(0, g.length), Col(COLOR_SCROLLBAR));
  bool enabled = info.enabled && HasRange(info);
  // Each arrow can be greyed by itself through its ESB_ flag, while a bar that is disabled or has
  // no range greys both.
  bool upOn = enabled && !(info.disabledArrows & ESB_DISABLE_LTUP);
  bool downOn = enabled && !(info.disabledArrows & ESB_DISABLE_RTDN);
  if (pressedInside && (pressed == kBarPageUp || pressed == kBarPageDown) && g.thumbLen) {
    // The darkened stretch runs from the arrow to the thumb for page up, and from the thumb's end
    // to the far arrow for page down.
    int a = pressed == kBarPageUp ? g.arrow : g.thumbStart + g.thumbLen;
    int b = pressed == kBarPageUp ? g.thumbStart : g.length - g.arrow;
    if (b > a) p.fillRect(rect(a, b - a), Col(COLOR_3DDKSHADOW));
  }
  if (g.arrow > 0) {
    bool upDown = pressedInside && pressed == kBarArrowUp;
    bool dnDown = pressedInside && pressed == kBarArrowDown;
    QRect ru = rect(0, g.arrow), rd = rect(g.length - g.arrow, g.arrow);
    Raised(p, ru, upDown);
    Raised(p, rd, dnDown);
    Arrow(p, ru, g.vertical ? 0 : 2, upOn, upDown);
    Arrow(p, rd, g.vertical ? 1 : 3, downOn, dnDown);
  }
  if (g.thumbLen > 0) Raised(p, rect(g.thumbStart, g.thumbLen), false);
  p.restore();
}

// ---------------------------------------------------------------------------------------------
// The bars of a window.
namespace {

class BarWidget;

// State of one window's two bars, indexed directly by SB_HORZ and SB_VERT. BarsOf makes the entry,
// and it is erased when the window's widget is destroyed. The QPointers turn null by themselves
// when Qt deletes a bar widget along with its parent.
struct WindowBars {
  BarInfo info[2];          // SB_HORZ, SB_VERT
  QPointer<BarWidget> widget[2];
  bool filterInstalled = false;
};
std::map<HWND, WindowBars>& Bars() {
  static std::map<HWND, WindowBars> m;
  return m;
}

void LayoutWindowBars(HWND h);

// Watches the window's widget: its bars follow its size, and go with it.
class BarFilter : public QObject {
public:
  // Returns false so that the window's widget still handles the event itself. The window handle is
  // read from the widget's state on each event, which lets one filter object serve all windows.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
      if (auto* w = dynamic_cast<qelwnd::Widget*>(o))
        if (w->state()) LayoutWindowBars(w->state()->hwnd);
    }
    return false;
  }
};
BarFilter* Filter() {
  // Created on first use and never deleted, so it stays valid for as long as any widget has it
  // installed.
  static BarFilter* f = new BarFilter;
  return f;
}

class BarWidget : public QWidget {
public:
  BarWidget(QWidget* parent, HWND h, int bar) : QWidget(parent), m_hwnd(h), m_bar(bar) {
    // PaintBar fills the whole strip, so Qt need not clear it first. Without a focus policy, a
    // click on the bar leaves the keyboard focus where it was.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    connect(&m_repeat, &QTimer::timeout, this, [this] { Repeat(); });
  }
  // Looks the entry up afresh on each call instead of keeping a pointer, since the entry can go
  // while the widget still exists. Callers must handle null.
  const BarInfo* Info() const {
    auto it = Bars().find(m_hwnd);
    return it == Bars().end() ? nullptr : &it->second.info[m_bar];
  }
  BarInfo* Info() {
    auto it = Bars().find(m_hwnd);
    return it == Bars().end() ? nullptr : &it->second.info[m_bar];
  }
  // While the thumb is dragged it is placed by nTrackPos, otherwise by nPos. The thumb can thus
  // follow the pointer even if the window does not update nPos during the drag.
  BarGeometry Geometry() const {
    const BarInfo* in = Info();
    BarInfo none;
    return LayoutBar(in ? *in : none, m_bar == SB_VERT, width(), height(),
                     m_part == kBarThumb && in ? in->nTrackPos : (in ? in->nPos : 0));
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const BarInfo* in = Info();
    BarInfo none;
    PaintBar(p, in ? *in : none, Geometry(), m_part, m_inside);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !IsWindowEnabled(m_hwnd)) return;
    BarGeometry g = Geometry();
    QPoint pt = e->position().toPoint();
    m_part = HitBar(g, pt.x(), pt.y());
    m_inside = true;
    if (m_part == kBarNone) return;
    if (m_part == kBarThumb) {
      // Remembers where on the thumb it was taken: a thumb at 58 pressed at 70 gives 12, which
      // later moves subtract so the thumb does not jump to the pointer.
      m_grab = (m_bar == SB_VERT ? pt.y() : pt.x()) - g.thumbStart;
      // Geometry switches to nTrackPos as soon as m_part is the thumb, so a value left from an
      // earlier drag has to be replaced first.
      if (BarInfo* in = Info()) in->nTrackPos = in->nPos;
    } else {
      // The first step goes out at once, the next after 400 ms, and Repeat then shortens the
      // interval to 50 ms.
      Send(CodeOf(m_part), 0);
      m_repeat.start(400);
    }
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (m_part == kBarNone) return;
    QPoint pt = e->position().toPoint();
    BarGeometry g = Geometry();
    if (m_part == kBarThumb) {
      BarInfo* in = Info();
      if (!in) return;
      int along = m_bar == SB_VERT ? pt.y() : pt.x();
      int pos = PosFromThumb(*in, g, along - m_grab);
      // Several pixels can map to one position, so the window is told only when the position
      // really changes.
      if (pos != in->nTrackPos) {
        in->nTrackPos = pos;
        Send(SB_THUMBTRACK, pos);
        update();
      }
      return;
    }
    // Leaving the pressed part pauses the repeat and draws it unpressed. The press itself lasts
    // until the button is released, so coming back resumes it.
    bool inside = rect().contains(pt) && HitBar(g, pt.x(), pt.y()) == m_part;
    if (inside != m_inside) {
      m_inside = inside;
      update();
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || m_part == kBarNone) return;
    m_repeat.stop();
    BarPart part = m_part;
    // Cleared before the messages go out, so the thumb is placed by nPos again. If the window
    // ignores SB_THUMBPOSITION, the thumb returns to its old place.
    m_part = kBarNone;
    if (part == kBarThumb) {
      if (const BarInfo* in = Info()) Send(SB_THUMBPOSITION, in->nTrackPos);
    }
    Send(SB_ENDSCROLL, 0);
    update();
  }

private:
  // The codes also fit horizontal bars, because SB_LINELEFT, SB_PAGELEFT and their opposites have
  // the same values as the vertical names.
  static int CodeOf(BarPart part) {
    switch (part) {
      case kBarArrowUp: return SB_LINEUP;
      case kBarArrowDown: return SB_LINEDOWN;
      case kBarPageUp: return SB_PAGEUP;
      default: return SB_PAGEDOWN;
    }
  }
  void Repeat() {
    m_repeat.setInterval(50);
    if (!m_inside || m_part == kBarNone || m_part == kBarThumb) return;
    BarGeometry g = Geometry();
    // Paging stops once the thumb reaches the pointer.
    if ((m_part == kBarPageUp || m_part == kBarPageDown)) {
      // A timer tick carries no mouse position, so the pointer is read directly. The thumb may
      // have moved under it without any mouse event.
      QPoint pt = mapFromGlobal(QCursor::pos());
      if (HitBar(g, pt.x(), pt.y()) != m_part && rect().contains(pt)) return;
    }
    Send(CodeOf(m_part), 0);
  }
  // The zero lParam tells the window that its own bar is speaking and not a control. Only 16 bits
  // of the position fit in the message: 70000 arrives as 4464, and the full value is read through
  // GetScrollInfo with SIF_TRACKPOS.
  void Send(int code, int pos) {
    if (!IsWindow(m_hwnd)) return;
    SendMessage(m_hwnd, m_bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
  }

  HWND m_hwnd;
  int m_bar;
  BarPart m_part = kBarNone;
  bool m_inside = false;
  // Distance in pixels from the thumb's start to the pointer at the press.
  int m_grab = 0;
  QTimer m_repeat;
};

// Places the bars just outside the client area, so the client size must already allow for them;
// ShowBar therefore changes the style and frame first. With the client at (2, 2) and 300 x 200 in
// size, the vertical bar starts at (302, 2) and is 200 high. Neither bar covers the corner where
// the two strips meet.
void LayoutWindowBars(HWND h) {
  auto it = Bars().find(h);
  if (it == Bars().end()) return;
  qelwnd::WndState* st = qelwnd::LookupUi(h);
  if (!st || !st->widget) return;
  QSize cs = st->ClientSize();
  QPoint org = qelwnd::ClientOffsetInWidget(st);
  for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
    DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool shown = (st->style & flag) && !st->Decorated();
    BarWidget* w = it->second.widget[bar];
    if (!shown) {
      if (w) w->hide();
      continue;
    }
    // The widget is made the first time the bar is shown, and afterwards only hidden and shown
    // again.
    if (!w) {
      w = new BarWidget(st->widget, h, bar);
      it->second.widget[bar] = w;
    }
    QRect r = bar == SB_VERT
                  ? QRect(org.x() + cs.width(), org.y(), GetSystemMetrics(SM_CXVSCROLL), cs.height())
                  : QRect(org.x(), org.y() + cs.height(), cs.width(), GetSystemMetrics(SM_CYHSCROLL));
    w->setGeometry(r);
    w->show();
    w->raise();
    w->update();
  }
  // Done once per entry, or each layout would add another connection. The handler captures the
  // handle and not the entry, which it erases.
  if (!it->second.filterInstalled) {
    st->widget->installEventFilter(Filter());
    QObject::connect(st->widget, &QObject::destroyed, [h] { Bars().erase(h); });
    it->second.filterInstalled = true;
  }
}

// Without create, a window that never used its bars gets null and no entry, which GetScrollInfo
// relies on to tell the two cases apart. A new entry starts with the range 0..100 for both bars.
WindowBars* BarsOf(HWND h, bool create) {
  auto it = Bars().find(h);
  if (it != Bars().end()) return &it->second;
  if (!create || !qelwnd::LookupUi(h)) return nullptr;
  WindowBars& b = Bars()[h];
  for (BarInfo& i : b.info) {
    i.nMin = 0;
    i.nMax = 100;
  }
  return &b;
}

// Shows or hides the window's bar by its style bit; the client area follows.
void ShowBar(HWND h, int bar, bool show) {
  DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  DWORD style = Style(h);
  // The style and frame are touched only on a real change, which spares a new frame calculation on
  // each scroll update. The layout below runs either way.
  if (((style & flag) != 0) != show) {
    SetWindowLong(h, GWL_STYLE, static_cast<LONG_PTR>(show ? (style | flag) : (style & ~flag)));
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  LayoutWindowBars(h);
}

// Restores the rules the geometry depends on: the page is no larger than the range and the
// position lies between nMin and MaxScrollPos. Range 0..9 with page 20 and position 5 becomes page
// 10 and position 0.
void Normalise(BarInfo& i) {
  if (i.nPage > 0) {
    long long span = static_cast<long long>(i.nMax) - i.nMin + 1;
    if (span < 0) span = 0;
    if (i.nPage > span) i.nPage = static_cast<UINT>(span);
  }
  i.nPos = std::clamp(i.nPos, i.nMin, MaxScrollPos(i));
}

// Takes over only the fields named in fMask, and adjusts once after all of them are in, so a new
// position is checked against the new range and page. Setting only a range can move the position:
// 80 in 0..100 without a page becomes 50 when the range shrinks to 0..50.
void Apply(BarInfo& i, const SCROLLINFO& si) {
  if (si.fMask & SIF_RANGE) {
    i.nMin = si.nMin;
    i.nMax = si.nMax;
  }
  if (si.fMask & SIF_PAGE) i.nPage = si.nPage;
  if (si.fMask & SIF_POS) i.nPos = si.nPos;
  if (si.fMask & SIF_DISABLENOSCROLL) i.disableNoScroll = true;
  Normalise(i);
}

// Fields not named in fMask keep what the caller had in them, so callers that read the result
// regardless start from zeros.
void Fill(const BarInfo& i, SCROLLINFO& si) {
  if (si.fMask & SIF_RANGE) {
    si.nMin = i.nMin;
    si.nMax = i.nMax;
  }
  if (si.fMask & SIF_PAGE) si.nPage = i.nPage;
  if (si.fMask & SIF_POS) si.nPos = i.nPos;
  if (si.fMask & SIF_TRACKPOS) si.nTrackPos = i.nTrackPos;
}

// With disableNoScroll a bar that has nothing to scroll stays visible, and SetScrollInfo then
// marks it disabled instead of letting it vanish.
bool Wanted(const BarInfo& i) { return HasRange(i) || i.disableNoScroll; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The ScrollBar control.
namespace {

// State of one control. A part other than kBarNone means a press is in progress, and the mouse,
// timer and capture messages all go by it.
struct CtlBar {
  BarInfo info;
  BarPart part = kBarNone;
  bool inside = false;
  int grab = 0;
  bool focus = false;
};
constexpr UINT_PTR kRepeatTimer = 0x5C01;

bool Vertical(HWND h) { return (Style(h) & SBS_VERT) != 0; }

// Unlike a window's own bar, the control passes its handle in lParam, so a parent with several
// bars can tell them apart.
void NotifyBar(HWND h, int code, int pos) {
  QelSendToParent(h, Vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                  reinterpret_cast<LPARAM>(h));
}

// Follows the same rule as the window bars: nTrackPos during a drag, nPos otherwise.
BarGeometry CtlGeometry(HWND h, const CtlBar* s) {
  RECT rc = ClientRect(h);
  return LayoutBar(s->info, Vertical(h), rc.right, rc.bottom,
                   s->part == kBarThumb ? s->info.nTrackPos : s->info.nPos);
}

int CodeOf(BarPart part) {
  switch (part) {
    case kBarArrowUp: return SB_LINEUP;
    case kBarArrowDown: return SB_LINEDOWN;
    case kBarPageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
  }
}

// The control reports what the user did, and the parent answers by setting the position.
// Notifications run the parent's code before they return, and that code may destroy the control,
// so s has to be fetched again or the window checked before either is used afterwards.
LRESULT ScrollBarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT answer;
  CtlBar* s = EnterControlProc<CtlBar>(h, msg, w, l, &answer);
  if (!s) return answer;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (CDC* cdc = CDC::FromHandle(dc)) {
        RECT rc = ClientRect(h);
        DWORD style = Style(h);
        if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
          FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        } else if (QPainter* p = cdc->QelPainter()) {
          // Works on a copy, so a disabled window greys the arrows without changing the stored
          // flag that SBM_ENABLE_ARROWS controls.
          BarInfo in = s->info;
          in.enabled = in.enabled && Enabled(h);
          PaintBar(*p, in, CtlGeometry(h, s), s->part, s->inside);
        }
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE:
      return 0;
    case WM_SETFOCUS: s->focus = true; Redraw(h); return 0;
    case WM_KILLFOCUS: s->focus = false; Redraw(h); return 0;
    case WM_ENABLE: Redraw(h); return 0;
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click.
    // Handling it as a press keeps fast clicking on an arrow from losing steps.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (Style(h) & WS_TABSTOP) SetFocus(h);
      BarGeometry g = CtlGeometry(h, s);
      s->part = HitBar(g, GET_X_LPARAM(l), GET_Y_LPARAM(l));
      s->inside = true;
      // A disabled bar drops the press again, so the moves and the release that follow find
      // nothing to do.
      if (s->part == kBarNone || !s->info.enabled) {
        s->part = kBarNone;
        return 0;
      }
      // With the capture, moves and the release still arrive when the pointer is outside the
      // control.
      SetCapture(h);
      if (s->part == kBarThumb) {
        s->grab = (Vertical(h) ? GET_Y_LPARAM(l) : GET_X_LPARAM(l)) - g.thumbStart;
        s->info.nTrackPos = s->info.nPos;
      } else {
        NotifyBar(h, CodeOf(s->part), 0);
        // The parent may have destroyed the control during the notification, in which case no
        // timer is started.
        if ((s = StateOf<CtlBar>(h))) SetTimer(h, kRepeatTimer, 400, nullptr);
      }
      Redraw(h);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (s->part == kBarNone || GetCapture() != h) return 0;
      BarGeometry g = CtlGeometry(h, s);
      int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
      if (s->part == kBarThumb) {
        int pos = PosFromThumb(s->info, g, (Vertical(h) ? y : x) - s->grab);
        if (pos != s->info.nTrackPos) {
          s->info.nTrackPos = pos;
          NotifyBar(h, SB_THUMBTRACK, pos);
          Redraw(h);
        }
        return 0;
      }
      bool inside = HitBar(g, x, y) == s->part;
      if (inside != s->inside) {
        s->inside = inside;
        Redraw(h);
      }
      return 0;
    }
    case WM_TIMER:
      if (w != kRepeatTimer) return 0;
      // Setting a timer with the same id replaces it, which turns the first delay of 400 ms into a
      // 50 ms repeat.
      SetTimer(h, kRepeatTimer, 50, nullptr);
      if (s->inside && s->part != kBarNone && s->part != kBarThumb) {
        BarGeometry g = CtlGeometry(h, s);
        if ((s->part == kBarPageUp || s->part == kBarPageDown) && g.thumbLen) {
          POINT pt;
          GetCursorPos(&pt);
          ScreenToClient(h, &pt);
          if (HitBar(g, pt.x, pt.y) != s->part) return 0;
        }
        NotifyBar(h, CodeOf(s->part), 0);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      // ReleaseCapture below sends WM_CAPTURECHANGED back into this procedure. As the part is
      // already cleared by then, the nested call ends here and the closing notifications go out
      // once. Losing the capture to another window ends a press in the same way.
      if (s->part == kBarNone) return 0;
      BarPart part = s->part;
      s->part = kBarNone;
      KillTimer(h, kRepeatTimer);
      if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
      if ((s = StateOf<CtlBar>(h)) == nullptr) return 0;
      if (part == kBarThumb) NotifyBar(h, SB_THUMBPOSITION, s->info.nTrackPos);
      if (IsWindow(h)) NotifyBar(h, SB_ENDSCROLL, 0);
      if (IsWindow(h)) Redraw(h);
      return 0;
    }
    // Keys only notify and leave nPos alone. An arrow key across the bar's direction leaves code
    // at -1 and sends nothing, and each accepted key is closed with SB_ENDSCROLL.
    case WM_KEYDOWN: {
      bool vert = Vertical(h);
      int code = -1;
      switch (w) {
        case VK_UP: if (vert) code = SB_LINEUP; break;
        case VK_LEFT: if (!vert) code = SB_LINELEFT; break;
        case VK_DOWN: if (vert) code = SB_LINEDOWN; break;
        case VK_RIGHT: if (!vert) code = SB_LINERIGHT; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code >= 0) {
        NotifyBar(h, code, 0);
        if (IsWindow(h)) NotifyBar(h, SB_ENDSCROLL, 0);
      }
      return 0;
    }
    // Answers with the position before the change, while the new one is clamped to the range.
    case SBM_SETPOS: {
      int old = s->info.nPos;
      s->info.nPos = static_cast<int>(w);
      Normalise(s->info);
      if (l) Redraw(h);
      return old;
    }
    case SBM_GETPOS:
      return s->info.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = s->info.nPos;
      s->info.nMin = static_cast<int>(w);
      s->info.nMax = static_cast<int>(l);
      Normalise(s->info);
      if (msg == SBM_SETRANGEREDRAW) Redraw(h);
      return old;
    }
    case SBM_GETRANGE:
      if (w) *reinterpret_cast<LPINT>(w) = s->info.nMin;
      if (l) *reinterpret_cast<LPINT>(l) = s->info.nMax;
      return 0;
    case SBM_ENABLE_ARROWS:
      s->info.disabledArrows = static_cast<UINT>(w);
      s->info.enabled = w != ESB_DISABLE_BOTH;
      Redraw(h);
      return TRUE;
    // Answers with the position after clamping, which SetScrollInfo hands on to its caller.
    case SBM_SETSCROLLINFO: {
      const SCROLLINFO* si = reinterpret_cast<const SCROLLINFO*>(l);
      if (!si) return s->info.nPos;
      Apply(s->info, *si);
      if (w) Redraw(h);
      return s->info.nPos;
    }
    case SBM_GETSCROLLINFO: {
      SCROLLINFO* si = reinterpret_cast<SCROLLINFO*>(l);
      if (!si) return FALSE;
      Fill(s->info, *si);
      return TRUE;
    }
    default:
      return DefWindowProc(h, msg, w, l);
  }
}

}  // namespace

void RegisterScrollBarClass() { RegisterControlClass("ScrollBar", &ScrollBarProc, CS_DBLCLKS); }

}  // namespace qelctl

using namespace qelctl;

// ---------------------------------------------------------------------------------------------
// The calls.
int SetScrollInfo(HWND h, int bar, LPCSCROLLINFO si, BOOL redraw) {
  if (!IsWindow(h) || !si) return 0;
  if (bar == SB_CTL) return static_cast<int>(SendMessage(h, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(si)));
  if (bar != SB_HORZ && bar != SB_VERT) return 0;
  WindowBars* b = BarsOf(h, true);
  if (!b) return 0;
  BarInfo& i = b->info[bar];
  Apply(i, *si);
  // Copied now because ShowBar can run the window's own code through the style and frame changes,
  // after which i may no longer exist. The entry is looked up again below for the same reason.
  int pos = i.nPos;
  i.enabled = HasRange(i);
  ShowBar(h, bar, Wanted(i));
  if ((b = BarsOf(h, false)) && b->widget[bar] && redraw) b->widget[bar]->update();
  return pos;
}

BOOL GetScrollInfo(HWND h, int bar, LPSCROLLINFO si) {
  if (!IsWindow(h) || !si) return FALSE;
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(h, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(si)));
  if (bar != SB_HORZ && bar != SB_VERT) return FALSE;
  // Asking must not create an entry, or a later call would take the window for one that has set
  // its bars.
  WindowBars* b = BarsOf(h, false);
  if (!b) {
    // A window that never set its bars: the platform's defaults, and FALSE as it answers.
    BarInfo none;
    Fill(none, *si);
    return FALSE;
  }
  Fill(b->info[bar], *si);
  return TRUE;
}

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
  // The old position is read before the change and starts as 0, so a failed read returns 0.
  SCROLLINFO before{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(h, bar, &before);
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  if (!IsWindow(h)) return 0;
  SetScrollInfo(h, bar, &si, redraw);
  return before.nPos;
}

int GetScrollPos(HWND h, int bar) {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(h, bar, &si);
  return si.nPos;
}

BOOL SetScrollRange(HWND h, int bar, int lo, int hi, BOOL redraw) {
  if (!IsWindow(h)) return FALSE;
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, lo, hi, 0, 0, 0};
  SetScrollInfo(h, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND h, int bar, LPINT lo, LPINT hi) {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  BOOL ok = GetScrollInfo(h, bar, &si);
  if (lo) *lo = si.nMin;
  if (hi) *hi = si.nMax;
  // A valid window that never set its bars still counts as success, with the default range filled
  // in.
  return ok || IsWindow(h);
}

BOOL ShowScrollBar(HWND h, int bar, BOOL show) {
  if (!IsWindow(h)) return FALSE;
  if (bar == SB_CTL) return ShowWindow(h, show ? SW_SHOW : SW_HIDE), TRUE;
  // Showing a bar by hand changes only the style bit. The next SetScrollInfo decides visibility
  // again from the range.
  if (!BarsOf(h, true)) return FALSE;
  if (bar == SB_HORZ || bar == SB_BOTH) ShowBar(h, SB_HORZ, show != FALSE);
  if (bar == SB_VERT || bar == SB_BOTH) ShowBar(h, SB_VERT, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND h, UINT bar, UINT arrows) {
  if (!IsWindow(h)) return FALSE;
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(h, SBM_ENABLE_ARROWS, arrows, 0));
  WindowBars* b = BarsOf(h, true);
  if (!b) return FALSE;
  for (int i = SB_HORZ; i <= SB_VERT; ++i) {
    if (bar != SB_BOTH && static_cast<int>(bar) != i) continue;
    b->info[i].disabledArrows = arrows;
    // Arrows alone do not enable a bar: it also needs a range to scroll, so allowing both arrows
    // on an empty range leaves it disabled.
    b->info[i].enabled = arrows != ESB_DISABLE_BOTH && HasRange(b->info[i]);
    if (b->widget[i]) b->widget[i]->update();
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CScrollBar.
IMPLEMENT_DYNAMIC(CScrollBar, CQelControl)
CScrollBar::CScrollBar() { EnsureClasses(); }
BOOL CScrollBar::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id) {
  EnsureClasses();
  return CWnd::Create("ScrollBar", nullptr, style, rc, parent, id);
}
// The leading :: matters in these members, as the member name hides the global function of the
// same name.
int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
void CScrollBar::GetScrollRange(LPINT lo, LPINT hi) const { ::GetScrollRange(m_hWnd, SB_CTL, lo, hi); }
void CScrollBar::SetScrollRange(int lo, int hi, BOOL redraw) { ::SetScrollRange(m_hWnd, SB_CTL, lo, hi, redraw); }
void CScrollBar::ShowScrollBar(BOOL show) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }
BOOL CScrollBar::EnableScrollBar(UINT arrows) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO si, BOOL redraw) {
  if (!m_hWnd || !si) return FALSE;
  ::SetScrollInfo(m_hWnd, SB_CTL, si, redraw);
  return TRUE;
}
// The mask argument replaces whatever fMask the caller had set.
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO si, UINT mask) {
  if (!si) return FALSE;
  si->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, si);
}
// Borrows a temporary BarInfo so that the limit follows the same rule as the painted thumb: range
// 0..99 with page 25 gives 75.
int CScrollBar::GetScrollLimit() {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(m_hWnd, SB_CTL, &si);
  BarInfo i;
  i.nMin = si.nMin;
  i.nMax = si.nMax;
  i.nPage = si.nPage;
  return MaxScrollPos(i);
}

// Runs during static initialisation and ties the class name "ScrollBar" to a function that makes a
// CScrollBar.
static QelControlRegistrar s_scrollBarReg("ScrollBar", []() -> CWnd* { return new CScrollBar; });

// ---- CWnd's members on the window's own bars.
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
void CWnd::GetScrollRange(int bar, LPINT lo, LPINT hi) const { ::GetScrollRange(m_hWnd, bar, lo, hi); }
void CWnd::SetScrollRange(int bar, int lo, int hi, BOOL redraw) { ::SetScrollRange(m_hWnd, bar, lo, hi, redraw); }
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO si, UINT mask) {
  if (!si) return FALSE;
  si->cbSize = sizeof(SCROLLINFO);
  si->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, si);
}
BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO si, BOOL redraw) {
  if (!m_hWnd || !si) return FALSE;
  ::SetScrollInfo(m_hWnd, bar, si, redraw);
  return TRUE;
}
int CWnd::GetScrollLimit(int bar) {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  // A window that never set its bars answers FALSE, so its limit is 0 and not the end of a default
  // range.
  if (!::GetScrollInfo(m_hWnd, bar, &si)) return 0;
  BarInfo i;
  i.nMin = si.nMin;
  i.nMax = si.nMax;
  i.nPage = si.nPage;
  return MaxScrollPos(i);
}
void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }
BOOL CWnd::EnableScrollBar(int flags, UINT arrows) { return ::EnableScrollBar(m_hWnd, static_cast<UINT>(flags), arrows); }
// If a scroll bar control stands in for this bar, it is enabled or disabled as a window. Otherwise
// the window's own bar is shown or hidden.
void CWnd::EnableScrollBarCtrl(int bar, BOOL enable) {
  if (CScrollBar* sb = GetScrollBarCtrl(bar)) {
    sb->EnableWindow(enable);
    return;
  }
  ::ShowScrollBar(m_hWnd, bar, enable);
}
