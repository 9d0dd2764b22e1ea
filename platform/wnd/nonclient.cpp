// The non-client area of windows the layer frames: WM_NCPAINT and the default frame (borders,
// caption, caption buttons, edges), the picture of the whole window that window DCs draw on,
// GetDCEx and the drag DCs whose XOR feedback shows over child windows, window regions, layered
// windows and caption flashing.
#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdiobj.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {

namespace {

QColor SysQ(int idx) {
  DWORD c = GetSysColor(idx);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a window with a
// plain border has no caption.
bool HasCaption(const WndState* st) { return (st->style & WS_CAPTION) == WS_CAPTION; }

// The frame's insets before the caption (borders only).
int BorderWidth(const WndState* st) {
  const DWORD s = st->style, ex = st->exStyle;
  // The order decides: WS_EX_DLGMODALFRAME wins; WS_CAPTION alone carries WS_DLGFRAME and gets the
  // dialog frame, together with WS_THICKFRAME the sizing frame; WS_BORDER counts last. The one
  // width serves all four sides.
  if ((ex & WS_EX_DLGMODALFRAME) || ((s & WS_DLGFRAME) && !(s & WS_THICKFRAME)))
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (s & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if (s & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// The caption looks as the last WM_NCACTIVATE said (the layer sends it as windows are activated,
// the MDI client as its children are), turned over while flashing.
bool IsActiveCaption(const WndState* st) { return st->flashed ? !st->captionActive : st->captionActive; }

void DrawGlyph(QPainter& p, int hit, const QRect& r, bool zoomed, bool enabled) {
  // A 17 by 15 button leaves a glyph box of 9 by 9, square because CaptionButtons makes buttons 2
  // pixels wider than high.
  QRect g = r.adjusted(4, 3, -4, -3);
  auto lines = [&](const QColor& c, QPoint off) {
    p.setPen(c);
    QRect b = g.translated(off);
    switch (hit) {
      case HTCLOSE:
        for (int d = 0; d < 2; ++d) {
          p.drawLine(b.left() + d, b.top(), b.right() - 1 + d, b.bottom());
          p.drawLine(b.right() - 1 + d, b.top(), b.left() + d, b.bottom());
        }
        break;
      case HTMINBUTTON:
        p.drawLine(b.left(), b.bottom(), b.right() - 2, b.bottom());
        p.drawLine(b.left(), b.bottom() - 1, b.right() - 2, b.bottom() - 1);
        break;
      case HTMAXBUTTON:
        if (zoomed) {
          // In a 9 by 9 box at (0, 0), back is 6 by 6 at (2, 0) and front 6 by 6 at (0, 3). Front
          // is filled before it is outlined, so that it covers the part of back behind it.
          QRect back(b.left() + 2, b.top(), b.width() - 3, b.height() - 3);
          QRect front(b.left(), b.top() + 3, b.width() - 3, b.height() - 3);
          p.drawRect(back.adjusted(0, 0, -1, -1));
          p.drawLine(back.left(), back.top() + 1, back.right() - 1, back.top() + 1);
          p.fillRect(front, SysQ(COLOR_BTNFACE));
          p.drawRect(front.adjusted(0, 0, -1, -1));
          p.drawLine(front.left(), front.top() + 1, front.right() - 1, front.top() + 1);
        } else {
          p.drawRect(b.adjusted(0, 0, -1, -1));
          p.drawLine(b.left(), b.top() + 1, b.right() - 1, b.top() + 1);
        }
        break;
      default: break;
    }
  };
  // Disabled glyphs look engraved: a light copy one pixel down and right, then the grey one over
  // it. In the other order the light copy would cover the grey.
  if (!enabled) lines(SysQ(COLOR_BTNHIGHLIGHT), QPoint(1, 1));
  lines(enabled ? SysQ(COLOR_BTNTEXT) : SysQ(COLOR_GRAYTEXT), QPoint());
}

void DrawCaptionButton(QPainter& p, const QRect& r, int hit, bool pressed, bool zoomed, bool enabled) {
  p.fillRect(r, SysQ(COLOR_BTNFACE));
  QColor tl1 = pressed ? SysQ(COLOR_3DDKSHADOW) : SysQ(COLOR_BTNHIGHLIGHT);
  QColor br1 = pressed ? SysQ(COLOR_BTNHIGHLIGHT) : SysQ(COLOR_3DDKSHADOW);
  QColor tl2 = pressed ? SysQ(COLOR_BTNSHADOW) : SysQ(COLOR_3DLIGHT);
  QColor br2 = pressed ? SysQ(COLOR_3DLIGHT) : SysQ(COLOR_BTNSHADOW);
  QRect e = r;
  // Outer ring, then inner. The lower and right lines come second and so own the shared corner
  // pixels. When pressed, the light and dark sides change places and the glyph moves by one pixel.
  for (int ring = 0; ring < 2; ++ring) {
    p.setPen(ring == 0 ? tl1 : tl2);
    p.drawLine(e.left(), e.top(), e.right(), e.top());
    p.drawLine(e.left(), e.top(), e.left(), e.bottom());
    p.setPen(ring == 0 ? br1 : br2);
    p.drawLine(e.left(), e.bottom(), e.right(), e.bottom());
    p.drawLine(e.right(), e.top(), e.right(), e.bottom());
    e.adjust(1, 1, -1, -1);
  }
  DrawGlyph(p, hit, pressed ? r.translated(1, 1) : r, zoomed, enabled);
}

// Paints the layer's frame for the window into a picture of the whole window.
void PaintDefaultInto(WndState* st, QImage& img) {
  PaintPlain(img, QPainter::CompositionMode_SourceOver, [st](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    PaintNonClient(st, p);
  });
}

}  // namespace

QRegion NonClientRegion(const WndState* st) {
  return QRegion(st->WindowRectLocal()) - QRegion(st->ClientRectInWindow());
}

QRect CaptionRect(const WndState* st) {
  if (!HasCaption(st)) return QRect();
  int b = BorderWidth(st);
  int ch = GetSystemMetrics((st->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  // In window coordinates. One row of the metric is left free under the caption: with a border of
  // 3 and a metric of 20 it covers rows 3 to 21, and row 22 stays button face. The max keeps the
  // width from going negative in a narrow window.
  return QRect(b, b, std::max(0, st->rcWindow.width() - 2 * b), ch - 1);
}

// Fills the arrays from the right, so the last entry is the leftmost button. Returns 0, 1 or 3;
// both arrays must have room for 3.
int CaptionButtons(const WndState* st, int hits[3], QRect rects[3]) {
  QRect cap = CaptionRect(st);
  if (cap.isEmpty() || !(st->style & WS_SYSMENU)) return 0;
  int bh = std::max(4, cap.height() - 4);
  int bw = bh + 2;
  int top = cap.top() + 2;
  int n = 0;
  // For a caption 19 high whose right edge is x = 196, buttons are 17 by 15: close takes 179 to
  // 195, maximize 160 to 176 after a gap of two, minimize 143 to 159 right beside it.
  int right = cap.right() - 1;
  hits[n] = HTCLOSE;
  rects[n++] = QRect(right - bw + 1, top, bw, bh);
  right -= bw + 2;
  // Either style brings both buttons; PaintNonClient shows the one without its style as disabled.
  if (!(st->exStyle & WS_EX_TOOLWINDOW) && (st->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
    hits[n] = HTMAXBUTTON;
    rects[n++] = QRect(right - bw + 1, top, bw, bh);
    right -= bw;
    hits[n] = HTMINBUTTON;
    rects[n++] = QRect(right - bw + 1, top, bw, bh);
  }
  return n;
}

void PaintNonClient(WndState* st, QPainter& p) {
  QRect win = st->WindowRectLocal();
  QRegion ncArea = NonClientRegion(st);
  if (ncArea.isEmpty()) return;
  p.save();
  // The clip lets the code below fill the whole window and draw full rings without touching the
  // client area.
  p.setClipRegion(ncArea);
  p.fillRect(win, SysQ(COLOR_BTNFACE));
  QRect r = win;
  auto edge = [&](const QColor& tl, const QColor& br) {
    p.setPen(tl);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(br);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    r.adjust(1, 1, -1, -1);
  };
  const DWORD s = st->style, ex = st->exStyle;
  if ((ex & WS_EX_DLGMODALFRAME) || (s & (WS_DLGFRAME | WS_THICKFRAME))) {
    edge(SysQ(COLOR_3DLIGHT), SysQ(COLOR_3DDKSHADOW));
    edge(SysQ(COLOR_BTNHIGHLIGHT), SysQ(COLOR_BTNSHADOW));
    int rest = BorderWidth(st) - 2;
    r.adjust(rest, rest, -rest, -rest);
  } else if (s & WS_BORDER) {
    edge(SysQ(COLOR_WINDOWFRAME), SysQ(COLOR_WINDOWFRAME));
  }
  if (HasCaption(st)) {
    QRect cap = CaptionRect(st);
    bool active = IsActiveCaption(st);
    p.fillRect(cap, SysQ(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    int hits[3];
    QRect rects[3];
    int n = CaptionButtons(st, hits, rects);
    // rects[n - 1] is the leftmost button; if it starts at 143, the title ends at 141. Without
    // buttons it stops 4 pixels before the caption's end.
    int textRight = n ? rects[n - 1].left() - 2 : cap.right() - 4;
    p.setPen(SysQ(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(8, cap.height() - 6));
    p.setFont(f);
    p.drawText(QRect(cap.left() + 4, cap.top(), std::max(0, textRight - cap.left() - 4), cap.height()),
               Qt::AlignVCenter | Qt::AlignLeft, QelFrom950(st->text));
    const bool zoomed = (s & WS_MAXIMIZE) != 0;
    for (int i = 0; i < n; ++i) {
      bool enabled = hits[i] == HTCLOSE || (hits[i] == HTMAXBUTTON && (s & WS_MAXIMIZEBOX)) ||
                     (hits[i] == HTMINBUTTON && (s & WS_MINIMIZEBOX));
      DrawCaptionButton(p, rects[i], hits[i], st->ncPressed == hits[i], zoomed, enabled);
    }
    r.setTop(cap.bottom() + 2);
  }
  if (ex & WS_EX_CLIENTEDGE) {
    // The sunken edge lies in the two pixels around the client area: the outer ring at distance 2,
    // then the inner one at 1.
    QRect c = st->ClientRectInWindow().adjusted(-2, -2, 2, 2);
    r = c;
    edge(SysQ(COLOR_BTNSHADOW), SysQ(COLOR_BTNHIGHLIGHT));
    edge(SysQ(COLOR_3DDKSHADOW), SysQ(COLOR_3DLIGHT));
  }
  if (ex & WS_EX_STATICEDGE) {
    QRect c = st->ClientRectInWindow().adjusted(-1, -1, 1, 1);
    // With both edges the static one goes outside the client edge, at distance 3 instead of 1.
    if (ex & WS_EX_CLIENTEDGE) c.adjust(-2, -2, 2, 2);
    r = c;
    edge(SysQ(COLOR_BTNSHADOW), SysQ(COLOR_BTNHIGHLIGHT));
  }
  p.restore();
}

// Judged from the class's message map, not from the window's style: an entry for one of these
// messages is enough. A window without an object has none.
bool WantsOwnFrame(const CWnd* wnd) {
  return wnd && (wnd->QelFindMessageEntry(WM_NCPAINT) || wnd->QelFindMessageEntry(WM_NCCALCSIZE) ||
                 wnd->QelFindMessageEntry(WM_NCHITTEST));
}

void InvalidateNonClient(WndState* st) {
  if (st->Decorated() || st->nc.isNull()) return;
  st->ncInvalid = true;
  if (!st->inDirtyList) {
    st->inDirtyList = true;
    AddDirty(st->hwnd);
  }
  // Inside the window's own Qt paint an update would order the next paint, and so on without end.
  if (st->widget && g_inQtPaint != st) st->widget->update(NonClientRegion(st));
}

void DefaultNcPaint(WndState* st) {
  if (st->Decorated() || st->nc.isNull()) return;
  // Without a picture of its own the widget paints the default frame as it shows.
  if (!st->ncImage.isNull() && st->ncImage.size() == st->rcWindow.size())
    PaintDefaultInto(st, st->ncImage);
  if (st->widget && g_inQtPaint != st) st->widget->update(NonClientRegion(st));
}

QImage& NcImage(WndState* st) {
  // At least 1 by 1, because a QImage with no width or height is null and cannot be painted on.
  QSize size = st->rcWindow.size().expandedTo(QSize(1, 1));
  if (st->ncImage.size() != size) {
    st->ncImage = QImage(size, QImage::Format_RGB32);
    st->ncImage.fill(SysQ(COLOR_BTNFACE));
    PaintDefaultInto(st, st->ncImage);
  }
  return st->ncImage;
}

void ResizeNcImage(WndState* st) {
  if (st->ncImage.isNull() || st->ncImage.size() == st->rcWindow.size().expandedTo(QSize(1, 1)))
    return;
  // Whole-window DCs draw into ncImage itself, so they are detached before the picture is replaced
  // and attached to the new one afterwards.
  std::vector<WindowDC*> whole;
  for (WindowDC& d : st->dcs)
    if (d.surface == Surface::Whole) {
      d.dc->QelDetachImage();
      whole.push_back(&d);
    }
  st->ncImage = QImage();
  NcImage(st);
  for (WindowDC* d : whole) {
    // A clip 200 wide in a window shrunk to 150 becomes 150; drawing must stay inside the new
    // picture.
    d->clip &= st->WindowRectLocal();
    d->dc->QelAttachImage(&st->ncImage, d->clip.isEmpty() ? kNothing : d->clip);
  }
}

// ---- Drag DCs: one mask the size of the screen, XORed over every window of the program.
namespace {

QImage g_dragMask;              // zero where nothing is drawn; screen coordinates
QRegion g_dragRegion;           // the parts of the mask that are not zero
std::vector<CDC*> g_desktopDragDCs;

// A see-through widget over a top-level window and its child widgets that shows the drag mask. It
// takes neither mouse nor focus, so the drag goes on in the windows below it.
class DragOverlay : public QWidget {
public:
  explicit DragOverlay(QWidget* parent, WndState* top) : QWidget(parent), m_top(top) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  // The screen point of the widget's own (0, 0).
  QPoint ScreenOrigin() const { return ClientToScreenPt(m_top, -ClientOffsetInWidget(m_top)); }

protected:
  void paintEvent(QPaintEvent* e) override {
    if (g_dragMask.isNull()) return;
    QPainter p(this);
    // XOR with the mask: zero leaves a pixel as it is, 0xFFFFFF inverts it.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QPoint org = ScreenOrigin();
    for (const QRect& r : e->region()) {
      // Widget to screen and back: with the widget at (100, 50), its point (10, 10) reads the mask
      // at (110, 60) and is drawn at (10, 10) again. Parts beyond the mask are cropped.
      QRect sr = r.translated(org) & g_dragMask.rect();
      if (!sr.isEmpty()) p.drawImage(sr.topLeft() - org, g_dragMask, sr);
    }
  }

private:
  WndState* m_top;
};

QImage& DragMask() {
  QRect screen = ScreenRect();
  // Reaches from (0, 0) to the screen's far corner, so screen coordinates index the mask directly:
  // a right edge of 1919 gives 1920 columns. A changed screen size starts an empty mask.
  QSize size(std::max(1, screen.right() + 1), std::max(1, screen.bottom() + 1));
  if (g_dragMask.size() != size) {
    g_dragMask = QImage(size, QImage::Format_RGB32);
    g_dragMask.fill(0);
    g_dragRegion = QRegion();
  }
  return g_dragMask;
}

bool MaskZero(const QRect& r) {
  QRect c = r & g_dragMask.rect();
  for (int y = c.top(); y <= c.bottom(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(g_dragMask.constScanLine(y));
    // The top byte of an RGB32 pixel carries no colour and may be 0xFF, so only the low 24 bits
    // count.
    for (int x = c.left(); x <= c.right(); ++x)
      if (line[x] & 0xFFFFFF) return false;
  }
  return true;
}

// The region is in screen coordinates; a window it does not touch gets no new overlay. An existing
// overlay is fitted and raised each time, as its window may have been resized or gained children
// since.
void ShowDragChange(const QRegion& changed) {
  for (HWND h : TopLevels()) {
    WndState* st = LookupUi(h);
    if (!st || !st->widget || !(st->style & WS_VISIBLE)) continue;
    auto* ov = static_cast<DragOverlay*>(st->dragOverlay);
    QPoint org = ClientToScreenPt(st, -ClientOffsetInWidget(st));
    QRegion local = (changed & QRect(org, st->widget->size())).translated(-org);
    if (local.isEmpty() && !ov) continue;
    if (!ov) {
      ov = new DragOverlay(st->widget, st);
      st->dragOverlay = ov;
    }
    ov->setGeometry(st->widget->rect());
    if (!g_dragRegion.isEmpty()) {
      ov->show();
      ov->raise();
      ov->update(local);
    }
  }
  if (g_dragRegion.isEmpty()) {
    // Nothing left to show: the windows are seen as they are again.
    for (HWND h : TopLevels())
      if (WndState* st = LookupUi(h)) DropDragOverlay(st);
    g_dragMask = QImage();
  }
}

// A drag DC's place on the screen: its origin (the viewport origin it starts with) and clip.
bool DragPlace(HWND h, DWORD flags, QPoint* origin, QRect* clip) {
  QRect screen(QPoint(0, 0), DragMask().size());
  if (!h || IsDesktop(h)) {
    *origin = QPoint();
    *clip = screen;
    return true;
  }
  WndState* st = LookupUi(h);
  if (!st) return false;
  QPoint clientOrg = ClientToScreenPt(st, QPoint());
  // The whole window's origin lies up and left of the client's by the insets: a client area at
  // (103, 123) with insets 3 and 23 gives (100, 100).
  if ((flags & DCX_WINDOW) && !st->Decorated()) {
    *origin = clientOrg - QPoint(st->nc.left(), st->nc.top());
    *clip = QRect(*origin, st->rcWindow.size()) & screen;
  } else {
    *origin = clientOrg;
    *clip = QRect(*origin, st->ClientSize()) & screen;
  }
  return true;
}

}  // namespace

void DropDragOverlay(WndState* st) {
  if (!st->dragOverlay) return;
  QWidget* ov = st->dragOverlay;
  st->dragOverlay = nullptr;
  ov->hide();
  ov->deleteLater();
}

void ReleaseDragDC(WndState*, CDC* dc) {
  // Drawing on the DC changes the mask at once, but the overlays are told of it only here, at
  // release.
  QRegion drawn = dc->QelTakeDirtyRegion();
  dc->QelDetachImage();
  if (g_dragMask.isNull()) return;
  for (const QRect& r : drawn) {
    // Drawing the same rectangle twice with XOR erases it: 0 becomes 0xFFFFFF, then 0 again. A
    // piece that is all zero leaves the region, and when the region is empty ShowDragChange takes
    // the overlays away.
    if (MaskZero(r)) g_dragRegion -= r;
    else g_dragRegion += r;
  }
  ShowDragChange(drawn);
}

// ---- Shapes: the window region, the layered colour key and the layered picture's alpha.
namespace {

// Collects runs of visible pixels row by row: alphas 0, 0, 255, 128, 0 give a run at x = 2, two
// wide. A pixel counts even if it is only partly opaque.
QRegion AlphaRegion(const QImage& img) {
  QRegion rgn;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int x = 0;
    while (x < img.width()) {
      while (x < img.width() && qAlpha(line[x]) == 0) ++x;
      int start = x;
      while (x < img.width() && qAlpha(line[x]) != 0) ++x;
      if (x > start) rgn += QRect(start, y, x - start, 1);
    }
  }
  return rgn;
}

QRegion KeyRegion(const QImage& img, COLORREF key) {
  // COLORREF has red in its lowest byte, QRgb in its third, so the key is rebuilt channel by
  // channel: red 0x0000FF becomes 0xFF0000.
  const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFF;
  QRegion rgn;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int x = 0;
    while (x < img.width()) {
      while (x < img.width() && (line[x] & 0xFFFFFF) == k) ++x;
      int start = x;
      while (x < img.width() && (line[x] & 0xFFFFFF) != k) ++x;
      if (x > start) rgn += QRect(start, y, x - start, 1);
    }
  }
  return rgn;
}

// What the window shows, in window coordinates (for the colour key).
QImage WholePicture(WndState* st) {
  QImage img(st->rcWindow.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  img.fill(SysQ(COLOR_BTNFACE));
  QPainter p(&img);
  if (!st->ncImage.isNull()) p.drawImage(0, 0, st->ncImage);
  if (!st->backing.isNull()) p.drawImage(st->ClientRectInWindow().topLeft(), st->backing);
  return img;
}

}  // namespace

void ApplyShape(WndState* st) {
  if (!st->widget) return;
  QRegion shape;
  bool shaped = false;
  QRect whole = st->WindowRectLocal();
  // Each shape present narrows the one before: a 100 by 100 region and a picture visible in its
  // left half leave 50 by 100.
  if (st->hasRegion) {
    shape = st->windowRgn;
    shaped = true;
  }
  if (!st->layeredImage.isNull()) {
    QRegion a = AlphaRegion(st->layeredImage);
    shape = shaped ? (shape & a) : a;
    shaped = true;
  } else if (st->layeredFlags & LWA_COLORKEY) {
    // Worked out from the pixels the window has now, so it holds until the content changes and
    // ApplyShape must run again.
    QRegion k = KeyRegion(WholePicture(st), st->layeredKey);
    shape = shaped ? (shape & k) : k;
    shaped = true;
  }
  // The widget of a window framed by the platform starts at the client area.
  QPoint off = st->Decorated() ? -QPoint(st->nc.left(), st->nc.top()) : QPoint();
  if (shaped) {
    QRegion m = (shape & whole).translated(off);
    // An empty mask would mean "no mask" to Qt: one pixel outside the widget hides it all.
    if (m.isEmpty()) m = QRegion(QRect(-1, -1, 1, 1));
    st->widget->setMask(m);
  } else {
    st->widget->clearMask();
  }
  if (!st->IsChild()) {
    // An alpha of 128 gives an opacity of about 0.5. Without LWA_ALPHA it goes back to 1.0, which
    // undoes an earlier setting.
    double opacity = (st->layeredFlags & LWA_ALPHA) ? st->layeredAlpha / 255.0 : 1.0;
    if (st->widget->windowOpacity() != opacity) st->widget->setWindowOpacity(opacity);
  }
}

}  // namespace qelwnd

using namespace qelwnd;

// ---- Window DCs over the whole window.
namespace {

// Puts a DC over the window's picture and notes it in st->dcs, where ResizeNcImage and
// ReleaseSpecialDC find it. layerOwned tells the latter whether to delete the CDC.
void AttachWhole(WndState* st, CDC* dc, const QRect& clip, bool layerOwned) {
  QImage& img = NcImage(st);
  // The client part comes from the backing, so drawing there (XOR too) meets what is shown.
  if (!st->backing.isNull()) {
    PaintPlain(img, QPainter::CompositionMode_Source, [st](QPainter& p) {
      p.drawImage(st->ClientRectInWindow().topLeft(), st->backing, QRect(QPoint(0, 0), st->ClientSize()));
    });
  }
  QRect c = clip & st->WindowRectLocal();
  dc->QelAttachImage(&img, c.isEmpty() ? kNothing : c);
  st->dcs.push_back(WindowDC{dc, c, layerOwned, Surface::Whole});
}

HDC MakeDragDC(HWND h, DWORD flags, HWND owner) {
  QPoint origin;
  QRect clip;
  if (!DragPlace(h, flags, &origin, &clip)) return nullptr;
  auto* dc = new CDC;
  dc->QelAttachImage(&DragMask(), clip.isEmpty() ? kNothing : clip);
  // The mask is in screen coordinates; with the origin at (100, 100) the caller's point (5, 5)
  // lands on (105, 105).
  dc->SetViewportOrg(origin.x(), origin.y());
  if (WndState* st = owner ? LookupUi(owner) : nullptr)
    st->dcs.push_back(WindowDC{dc, clip, true, Surface::Drag});
  else
    g_desktopDragDCs.push_back(dc);
  return dc->m_hDC;
}

void ClipToRegion(HDC hdc, HRGN rgn, DWORD flags, const QRect& whole) {
  QRegion q;
  if (!rgn || !QelRegionOf(rgn, &q)) return;
  // A clip names what may be drawn, so an excluded region is turned into the rest of whole.
  if (flags & DCX_EXCLUDERGN) q = QRegion(whole) - q;
  HRGN tmp = QelCreateRegion(q);
  SelectClipRgn(hdc, tmp);
  DeleteObject(tmp);
}

}  // namespace

// Returns false, with nothing changed, for client DCs and for DCs it does not know; true once the
// DC is fully dealt with.
bool qelwnd::ReleaseSpecialDC(WndState* st, HDC hdc) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc) return false;
  if (!st) {
    auto it = std::find(g_desktopDragDCs.begin(), g_desktopDragDCs.end(), dc);
    if (it == g_desktopDragDCs.end()) return false;
    g_desktopDragDCs.erase(it);
    ReleaseDragDC(nullptr, dc);
    delete dc;
    return true;
  }
  auto it = std::find_if(st->dcs.begin(), st->dcs.end(), [&](const WindowDC& d) { return d.dc == dc; });
  if (it == st->dcs.end() || it->surface == Surface::Client) return false;
  WindowDC d = *it;
  st->dcs.erase(it);
  if (d.surface == Surface::Drag) {
    ReleaseDragDC(st, dc);
  } else {
    QRegion drawn = dc->QelTakeDirtyRegion();
    dc->QelDetachImage();
    QRect client = st->ClientRectInWindow();
    // The drawing is split. The part over the client area goes into the backing, from which
    // AttachWhole refreshes the picture next time; left out, it would be overwritten then. The
    // frame part stays in ncImage and just needs the widget repainted.
    QRegion inClient = drawn & client;
    if (!inClient.isEmpty()) {
      // What was drawn over the client area goes into the backing, where the window shows it.
      QImage& back = Backing(st);
      PaintPlain(back, QPainter::CompositionMode_Source, [&](QPainter& p) {
        for (const QRect& r : inClient) p.drawImage(r.topLeft() - client.topLeft(), st->ncImage, r);
      });
      ShowBackingRegion(st, inClient.translated(-client.topLeft()));
    }
    QRegion inFrame = drawn - QRegion(client);
    if (!inFrame.isEmpty() && st->widget && g_inQtPaint != st) st->widget->update(inFrame);
  }
  if (d.layerOwned) delete dc;
  return true;
}

HDC GetWindowDC(HWND h) {
  QEL_ASSERT_UI("GetWindowDC");
  if (!h || IsDesktop(h)) return GetDC(h);
  WndState* st = LookupUi(h);
  if (!st) return nullptr;
  if (st->Decorated() || st->nc.isNull()) return GetDC(h);  // the window is its client area
  auto* dc = new CDC;
  AttachWhole(st, dc, st->WindowRectLocal(), true);
  return dc->m_hDC;
}

HDC GetDCEx(HWND h, HRGN rgn, DWORD flags) {
  QEL_ASSERT_UI("GetDCEx");
  // Drawing under DCX_LOCKWINDOWUPDATE goes to the screen-sized mask, not into the window's own
  // pictures, so the content below stays as it was.
  if (flags & DCX_LOCKWINDOWUPDATE) return MakeDragDC(h, flags, h && !IsDesktop(h) ? h : nullptr);
  HDC dc = (flags & DCX_WINDOW) ? GetWindowDC(h) : GetDC(h);
  if (!dc || !(flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) return dc;
  WndState* st = h && !IsDesktop(h) ? LookupUi(h) : nullptr;
  QRect whole = !st ? QRect(0, 0, 1, 1)
                : ((flags & DCX_WINDOW) && !st->Decorated()) ? st->WindowRectLocal()
                                                             : QRect(QPoint(0, 0), st->ClientSize());
  ClipToRegion(dc, rgn, flags, whole);
  return dc;
}

BOOL QelAttachWholeWindowDC(CDC* dc, HWND h) {
  WndState* st = h && !IsDesktop(h) ? LookupUi(h) : nullptr;
  if (!dc || !st || st->Decorated() || st->nc.isNull()) return QelAttachWindowDC(dc, h, nullptr);
  // false: the CDC belongs to the caller and is not deleted on release, unlike the one GetWindowDC
  // makes.
  AttachWhole(st, dc, st->WindowRectLocal(), false);
  return TRUE;
}

CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags) {
  return CDC::FromHandle(::GetDCEx(m_hWnd, prgnClip ? static_cast<HRGN>(prgnClip->GetSafeHandle()) : nullptr, flags));
}

// ---- Window regions.
int SetWindowRgn(HWND h, HRGN rgn, BOOL redraw) {
  QEL_ASSERT_UI("SetWindowRgn");
  WndState* st = LookupUi(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  QRegion q;
  if (rgn && !QelRegionOf(rgn, &q)) return 0;
  // A null region removes the shape; an empty region is a shape that hides the whole window.
  st->hasRegion = rgn != nullptr;
  st->windowRgn = q;
  // The window owns the region from now on, as on the platform.
  if (rgn) DeleteObject(rgn);
  ApplyShape(st);
  if (redraw && st->widget) st->widget->update();
  return 1;
}

int GetWindowRgn(HWND h, HRGN rgn) {
  WndState* st = LookupUi(h);
  if (!st || !st->hasRegion || !rgn) return ERROR;
  if (!QelSetRegion(rgn, st->windowRgn)) return ERROR;
  int n = st->windowRgn.rectCount();
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
int CWnd::GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }

// ---- Layered windows.
BOOL SetLayeredWindowAttributes(HWND h, COLORREF key, BYTE alpha, DWORD flags) {
  WndState* st = LookupUi(h);
  if (!st || !(st->exStyle & WS_EX_LAYERED) || st->IsChild()) {
    SetLastError(st ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  st->layeredFlags = flags & (LWA_ALPHA | LWA_COLORKEY);
  st->layeredAlpha = alpha;
  st->layeredKey = key;
  // ApplyShape prefers a layered picture to the colour key, so a picture left from
  // UpdateLayeredWindow would keep the new key from working.
  st->layeredImage = QImage();
  ApplyShape(st);
  if (st->widget) st->widget->update();
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND h, COLORREF* key, BYTE* alpha, DWORD* flags) {
  WndState* st = LookupUi(h);
  // Fails while a picture from UpdateLayeredWindow is in use, since that mode has no attributes to
  // report.
  if (!st || !(st->exStyle & WS_EX_LAYERED) || !st->layeredImage.isNull()) return FALSE;
  if (key) *key = st->layeredKey;
  if (alpha) *alpha = st->layeredAlpha;
  if (flags) *flags = st->layeredFlags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND h, HDC dst, POINT* pos, SIZE* size, HDC src, POINT* srcPos,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
  QEL_ASSERT_UI("UpdateLayeredWindow");
  (void)dst;
  WndState* st = LookupUi(h);
  if (!st || !(st->exStyle & WS_EX_LAYERED) || st->IsChild()) {
    SetLastError(st ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The move and resize come first, because the picture below is cut to the window's new size.
  if (pos || size) {
    QRect r = st->rcWindow;
    if (pos) r.moveTo(pos->x, pos->y);
    if (size) r.setSize(QSize(size->cx, size->cy));
    SetWindowPosImpl(st, nullptr, r.x(), r.y(), r.width(), r.height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // Handlers that run during the move may destroy the window.
    if (!(st = LookupUi(h))) return FALSE;
  }
  if (src) {
    CDC* s = CDC::FromHandle(src);
    const QImage* from = s ? s->QelSourceImage() : nullptr;
    if (!from) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    QPoint at = srcPos ? QPoint(srcPos->x, srcPos->y) : QPoint();
    QImage pic = from->copy(QRect(at, st->rcWindow.size())).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Per-pixel alpha needs the flag, the blend format and a source with an alpha channel; if one
    // is missing, the picture is rebuilt as opaque.
    bool alpha = (flags & ULW_ALPHA) && blend && blend->AlphaFormat == AC_SRC_ALPHA &&
                 from->hasAlphaChannel();
    if (!alpha) {
      // Opaque picture: every pixel shows, but for the colour key.
      pic = from->copy(QRect(at, st->rcWindow.size())).convertToFormat(QImage::Format_ARGB32);
      const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFF;
      for (int y = 0; y < pic.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < pic.width(); ++x) {
          QRgb c = line[x] & 0xFFFFFF;
          // With a red key a pixel 0xFF0000 becomes 0, fully transparent, and a green one becomes
          // 0xFF00FF00, opaque.
          line[x] = ((flags & ULW_COLORKEY) && c == k) ? 0u : (0xFF000000u | c);
        }
      }
      pic = pic.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    st->layeredImage = pic;
    // The colour key is already in the picture's alpha, so only a constant alpha other than 255
    // sets a flag; ApplyShape turns it into the window's opacity.
    st->layeredFlags = 0;
    st->layeredAlpha = blend && (flags & ULW_ALPHA) ? blend->SourceConstantAlpha : 255;
    if (st->layeredAlpha != 255) st->layeredFlags |= LWA_ALPHA;
    if (st->widget) {
      st->widget->setAttribute(Qt::WA_TranslucentBackground, true);
      st->widget->update();
    }
  }
  ApplyShape(st);
  return TRUE;
}

BOOL CWnd::SetLayeredWindowAttributes(COLORREF crKey, BYTE bAlpha, DWORD dwFlags) {
  return ::SetLayeredWindowAttributes(m_hWnd, crKey, bAlpha, dwFlags);
}
BOOL CWnd::UpdateLayeredWindow(CDC* pDCDst, POINT* pptDst, SIZE* psize, CDC* pDCSrc, POINT* pptSrc,
                               COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags) {
  return ::UpdateLayeredWindow(m_hWnd, pDCDst ? pDCDst->m_hDC : nullptr, pptDst, psize,
                               pDCSrc ? pDCSrc->m_hDC : nullptr, pptSrc, crKey, pblend, dwFlags);
}

// ---- Flashing.
namespace {
struct Flash {
  HWND h;
  UINT left;     // toggles still to do (0: until stopped)
  bool untilForeground;
  QTimer* timer;
};
std::vector<Flash> g_flashes;

void SetFlashed(WndState* st, bool on) {
  if (st->flashed == on) return;
  st->flashed = on;
  InvalidateNonClient(st);
  DeliverPaint(st);
}

// Leaves the caption as it stands; a caller that wants it normal again calls SetFlashed as well.
// The timer is deleted later because its own timeout handler calls this.
void StopFlash(HWND h) {
  for (auto it = g_flashes.begin(); it != g_flashes.end(); ++it)
    if (it->h == h) {
      it->timer->stop();
      it->timer->deleteLater();
      g_flashes.erase(it);
      return;
    }
}
}  // namespace

BOOL FlashWindow(HWND h, BOOL invert) {
  QEL_ASSERT_UI("FlashWindow");
  WndState* st = LookupUi(h);
  if (!st) return FALSE;
  // Read before the change, as the result tells how the caption looked until now. Below, TRUE
  // turns the caption over and FALSE puts it back.
  BOOL wasActive = IsActiveCaption(st);
  if (st->Decorated()) {
    // The platform's frame: ask the desktop for attention instead.
    if (invert && st->widget) QApplication::alert(st->widget, 0);
    return wasActive;
  }
  SetFlashed(st, invert && !st->flashed);
  return wasActive;
}

BOOL FlashWindowEx(PFLASHWINFO info) {
  if (!info || info->cbSize < sizeof(FLASHWINFO)) return FALSE;
  WndState* st = LookupUi(info->hwnd);
  if (!st) return FALSE;
  HWND h = info->hwnd;
  BOOL wasFlashing = st->flashed;
  StopFlash(h);
  if (info->dwFlags == FLASHW_STOP) {
    SetFlashed(st, false);
    return wasFlashing;
  }
  if ((info->dwFlags & FLASHW_TRAY) && st->widget) QApplication::alert(st->widget, 0);
  if (!(info->dwFlags & FLASHW_CAPTION) || st->Decorated()) return wasFlashing;
  // One flash is a switch on and a switch off. A count of 3 gives 6 toggles: the first is done at
  // once at the end of this function, the other 5 by the timer, which leaves the caption normal.
  UINT toggles = info->uCount * 2;
  // FLASHW_TIMERNOFG includes the bit of FLASHW_TIMER, so its full value is compared, and such a
  // flash counts as endless too.
  bool untilFg = (info->dwFlags & FLASHW_TIMERNOFG) == FLASHW_TIMERNOFG;
  bool endless = (info->dwFlags & FLASHW_TIMER) != 0;
  if (!endless && toggles == 0) return wasFlashing;
  auto* timer = new QTimer;
  timer->setInterval(static_cast<int>(info->dwTimeout ? info->dwTimeout : GetCaretBlinkTime()));
  g_flashes.push_back(Flash{h, endless ? 0u : toggles, untilFg, timer});
  // The handle is captured, not the state, and both window and entry are looked up at each tick,
  // as either may be gone.
  QObject::connect(timer, &QTimer::timeout, [h]() {
    auto it = std::find_if(g_flashes.begin(), g_flashes.end(), [&](const Flash& f) { return f.h == h; });
    WndState* s = LookupUi(h);
    if (it == g_flashes.end() || !s) {
      if (it != g_flashes.end()) StopFlash(h);
      return;
    }
    if (it->untilForeground && ActiveWindow() == h) {
      SetFlashed(s, false);
      StopFlash(h);
      return;
    }
    SetFlashed(s, !s->flashed);
    // left is 0 for an endless flash, which is therefore not counted down; otherwise the tick that
    // reaches 0 ends it.
    if (it->left && --it->left == 0) {
      SetFlashed(s, false);
      StopFlash(h);
    }
  });
  SetFlashed(st, true);
  if (!endless) --g_flashes.back().left;
  timer->start();
  return wasFlashing;
}

BOOL CWnd::FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }
BOOL CWnd::FlashWindowEx(DWORD dwFlags, UINT uCount, DWORD dwTimeout) {
  FLASHWINFO fi{sizeof(FLASHWINFO), m_hWnd, dwFlags, uCount, dwTimeout};
  return ::FlashWindowEx(&fi);
}
