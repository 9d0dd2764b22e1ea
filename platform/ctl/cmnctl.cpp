// The common controls' shared services: registration and InitCommonControls, notifications,
// custom draw, the check-box pictures, and Qt widgets inside control windows.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/ctl/cmnimpl.h"
#include "platform/ctl/imagelist.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/sys/clock.h"
#include "platform/wnd/inputmap.h"
#include "platform/wnd/wndimpl.h"

namespace qelcmn {

// Provides what the common controls share: one-time registration of their window classes,
// WM_NOTIFY sending, check-box pictures, and the joining of Qt widgets to control windows. A
// control that hosts a Qt widget puts it in place with PlaceOverClient and ties its focus and keys
// to the window with FollowFocus. From then on event filters, owned by the widget, do the work:
// one keeps the geometry, the other passes focus and dialog keys to the window side. Registration
// goes through call_once, so repeated or concurrent calls register once.
void EnsureCommonClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterHeaderClass();
    RegisterListViewClass();
    RegisterTreeViewClass();
    RegisterTabClass();
    RegisterDateTimeClass();
    RegisterHotKeyClass();
    RegisterRichEditClass();
    RegisterToolTipClass();
  });
}

// Fills in the header and sends it to the parent, returning the parent's answer, or 0 without a
// parent. SendMessage waits for that answer, so hdr may be the start of a larger structure on the
// caller's stack, and results written into it can be read afterwards.
LRESULT SendNotify(HWND h, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = h;
  hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
  hdr->code = code;
  HWND parent = GetParent(h);
  if (!parent) return 0;
  return SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

// The caller fills in the drawing fields beforehand; the return value is the parent's CDRF_ answer
// for this stage.
LRESULT CustomDraw(HWND h, NMCUSTOMDRAW* cd, DWORD stage) {
  cd->dwDrawStage = stage;
  return SendNotify(h, &cd->hdr, NM_CUSTOMDRAW);
}

// The cast is needed because char8_t is a type of its own; the code page of the result is set by
// kQelAnsiCodePage.
std::string Big5Of(const char8_t* utf8) {
  return QelFromUtf8(reinterpret_cast<const char*>(utf8), kQelAnsiCodePage);
}

// The size counts the closing zero, the result does not: ten bytes into a buffer of 8 copy at most
// 7, and fewer if Boundary moves the cut back. A null buffer or a size of 0 writes nothing.
int CopyText(std::string_view text, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  n = qelctl::Boundary(text, n);
  std::memcpy(buf, text.data(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}

// Builds a list of two pictures, index 0 unchecked and index 1 checked, which the caller owns. The
// system colours are read now, so a later colour change needs a new list.
HIMAGELIST MakeCheckBoxList(int cx, int cy) {
  HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 2, 0);
  for (int checked = 0; checked < 2; ++checked) {
    QImage img(cx, cy, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The box is at most 13 pixels and is centred: in a 16 x 16 picture it starts at 1,1.
    int s = std::min({13, cx, cy});
    int x = (cx - s) / 2, y = (cy - s) / 2;
    auto col = [](int i) {
      DWORD c = GetSysColor(i);
      return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    // The classic sunken box: shadow and dark shadow outside, light and highlight inside.
    p.fillRect(x, y, s, s, col(COLOR_WINDOW));
    p.setPen(col(COLOR_BTNSHADOW));
    p.drawLine(x, y, x + s - 1, y);
    p.drawLine(x, y, x, y + s - 1);
    p.setPen(col(COLOR_3DDKSHADOW));
    p.drawLine(x + 1, y + 1, x + s - 2, y + 1);
    p.drawLine(x + 1, y + 1, x + 1, y + s - 2);
    p.setPen(col(COLOR_BTNHIGHLIGHT));
    p.drawLine(x, y + s - 1, x + s - 1, y + s - 1);
    p.drawLine(x + s - 1, y, x + s - 1, y + s - 1);
    p.setPen(col(COLOR_3DLIGHT));
    p.drawLine(x + 1, y + s - 2, x + s - 2, y + s - 2);
    p.drawLine(x + s - 2, y + 1, x + s - 2, y + s - 2);
    if (checked) {
      p.setPen(col(COLOR_WINDOWTEXT));
      int cx0 = x + 3, cy0 = y + 5;
      for (int d = 0; d < 3; ++d) {
        // QPainter draws the end point of a line too, so this tick stops at 9,3 for a box at 0,0,
        // the same last pixel as the button's own tick drawn with LineTo.
        p.drawLine(cx0, cy0 + d, cx0 + 2, cy0 + 2 + d);
        p.drawLine(cx0 + 2, cy0 + 2 + d, cx0 + 6, cy0 - 2 + d);
      }
    }
    // Painting must be finished before the image is read into the list.
    p.end();
    QelImageListAdd(list, img);
  }
  return list;
}

QWidget* WidgetOf(HWND h) {
  qelwnd::WndState* st = qelwnd::LookupUi(h);
  return st ? st->widget : nullptr;
}

namespace {

// Keeps the placed widgets over their window's inside as the window changes size.
class PlaceFilter : public QObject {
public:
  // The placed widget is the parent, so the filter is deleted with it and Qt then drops it from
  // the host.
  PlaceFilter(HWND h, QWidget* w, bool strips) : QObject(w), m_h(h), m_w(w), m_strips(strips) {}
  void Apply() {
    qelwnd::WndState* st = qelwnd::LookupUi(m_h);
    if (!st || !st->widget) return;
    QMargins nc = st->nc;
    if (m_strips) {
      int sb = GetSystemMetrics(SM_CXVSCROLL);
      // Takes the scroll bar's width back out of the margin, so the widget also covers the strip
      // reserved for it; a margin narrower than the bar becomes 0.
      if (st->style & WS_VSCROLL) nc.setRight(std::max(0, nc.right() - sb));
      if (st->style & WS_HSCROLL) nc.setBottom(std::max(0, nc.bottom() - GetSystemMetrics(SM_CYHSCROLL)));
    }
    QRect r = st->widget->rect().marginsRemoved(nc);
    m_w->setGeometry(r);
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Only watches: the event goes on to the host as usual.
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show) Apply();
    return QObject::eventFilter(o, e);
  }

private:
  HWND m_h;
  QWidget* m_w;
  bool m_strips;
};

class FocusFilter : public QObject {
public:
  FocusFilter(HWND h, QObject* parent) : QObject(parent), m_h(h) {}

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn:
        // Passes Qt's focus on to the control window. The GetFocus test keeps the two from setting
        // each other's focus in a circle.
        if (::IsWindow(m_h) && GetFocus() != m_h) SetFocus(m_h);
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (PreTranslateKey(m_h, k->key(), k->modifiers(), e->type() == QEvent::KeyPress)) return true;
        break;
      }
      case QEvent::ShortcutOverride:
        // Accepting this makes Qt deliver the key as an ordinary KeyPress instead of firing a
        // shortcut, so it reaches the case above.
        e->accept();
        return true;
      default:
        break;
    }
    return QObject::eventFilter(o, e);
  }

private:
  HWND m_h;
};

}  // namespace

void PlaceOverClient(HWND h, QWidget* w, bool coverScrollStrips) {
  QWidget* host = WidgetOf(h);
  if (!host || !w) return;
  w->setParent(host);
  auto* f = new PlaceFilter(h, w, coverScrollStrips);
  host->installEventFilter(f);
  // The filter acts on later events only, so the first geometry is set here. The show is needed
  // because setParent hides the widget.
  f->Apply();
  w->show();
}

// Offers a key pressed in a Qt widget to the message pre-translation as if the control window had
// received it. True means it was used and the widget must not see it; ordinary typing gives false.
bool PreTranslateKey(HWND h, int qtKey, Qt::KeyboardModifiers mods, bool press) {
  UINT vk = QelVirtualKeyFromQt(qtKey, mods);
  const bool alt = (mods & Qt::AltModifier) != 0;
  const bool ctrl = (mods & Qt::ControlModifier) != 0;
  // The keys that belong to the dialog or the frame rather than to the text.
  bool wanted = vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE || alt || vk == VK_F10 ||
                (ctrl && vk >= VK_F1 && vk <= VK_F24) || (vk >= VK_F1 && vk <= VK_F24);
  if (!vk || !wanted || !::IsWindow(h)) return false;
  // Alt alone makes a system key message; Ctrl and Alt together, as AltGr gives, stay a plain
  // WM_KEYDOWN.
  bool sys = alt && !ctrl;
  MSG m{};
  m.hwnd = h;
  m.message = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  m.wParam = vk;
  m.lParam = 1 | (press ? 0 : (static_cast<LPARAM>(3) << 30)) | (sys ? (1 << 29) : 0);
  m.time = GetTickCount();
  GetCursorPos(&m.pt);
  // Releases go to the widget; only presses are offered to PreTranslate.
  if (!press) return false;
  return qelwnd::PreTranslate(&m) != FALSE;
}

void FollowFocus(HWND h, QWidget* w) {
  if (!w) return;
  w->setFocusPolicy(Qt::StrongFocus);
  auto* f = new FocusFilter(h, w);
  w->installEventFilter(f);
  // Covers the children that exist now, so a widget should be fully built before this call. One
  // filter serves them all and lives as long as w.
  for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(f);
}

QFont QtFont(HFONT font) {
  auto fd = qelgdi::Lookup<qelgdi::FontData>(font, qelgdi::Kind::Font);
  if (!fd) fd = qelgdi::Lookup<qelgdi::FontData>(qelctl::DefaultFont(), qelgdi::Kind::Font);
  if (!fd) return QFont();
  // Resolve must run before qfont is read. An unknown handle has by then been replaced by the
  // default font, or by a plain QFont if that fails too.
  fd->Resolve();
  return fd->qfont;
}

}  // namespace qelcmn

void InitCommonControls() { qelcmn::EnsureCommonClasses(); }

// The class flags in the structure are not looked at: any non-null request registers the full set.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
  if (!icc) return FALSE;
  qelcmn::EnsureCommonClasses();
  return TRUE;
}
