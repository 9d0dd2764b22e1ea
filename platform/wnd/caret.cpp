// The caret: one for the UI thread, owned by a window, shown inverted over what the window shows
// (never drawn into its picture, so the window's own drawing and XOR marks are not disturbed),
// blinking at the caret blink time while it is shown.
#include <QPainter>
#include <QTimer>

#include "platform/gdi/gdiobj.h"
#include "platform/wnd/wndimpl.h"

namespace qelwnd {
namespace {

UINT g_blinkTime = 530;

class CaretWidget : public QWidget {
public:
  CaretWidget(QWidget* parent, QImage shape) : QWidget(parent), m_shape(std::move(shape)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(static_cast<int>(g_blinkTime));
    QObject::connect(&m_timer, &QTimer::timeout, this, [this]() {
      m_on = !m_on;
      update();
    });
  }
  void Blink(bool shown) {
    m_on = true;
    if (shown && g_blinkTime != 0xFFFFFFFFu) {
      m_timer.setInterval(static_cast<int>(g_blinkTime));
      m_timer.start();
    } else {
      m_timer.stop();
    }
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (!m_on) return;
    QPainter p(this);
    // White in the shape inverts what lies beneath (the platform's caret is an XOR).
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (m_shape.isNull()) p.fillRect(rect(), Qt::white);
    else p.drawImage(0, 0, m_shape);
  }

private:
  QImage m_shape;
  QTimer m_timer;
  bool m_on = true;
};

struct Caret {
  HWND owner = nullptr;
  QSize size;
  QPoint pos;          // client coordinates
  int hidden = 1;      // made hidden: ShowCaret once shows it
  QImage shape;        // white where the caret inverts; NULL: solid
};
Caret g_caret;

CaretWidget* WidgetOfCaret() {
  WndState* st = LookupUi(g_caret.owner);
  return st ? static_cast<CaretWidget*>(st->caretWidget) : nullptr;
}

void Place() {
  WndState* st = LookupUi(g_caret.owner);
  CaretWidget* w = WidgetOfCaret();
  if (!st || !w) return;
  w->setGeometry(QRect(g_caret.pos + ClientOffsetInWidget(st), g_caret.size));
  bool shown = g_caret.hidden <= 0;
  w->setVisible(shown);
  if (shown) w->raise();
  w->Blink(shown);
}

}  // namespace

// Called when the owner goes: the caret goes with it.
void DropCaretOf(WndState* st) {
  if (g_caret.owner != st->hwnd) return;
  if (st->caretWidget) {
    st->caretWidget->hide();
    st->caretWidget->deleteLater();
    st->caretWidget = nullptr;
  }
  g_caret = Caret{};
}

}  // namespace qelwnd

using namespace qelwnd;

BOOL CreateCaret(HWND h, HBITMAP bitmap, int width, int height) {
  QEL_ASSERT_UI("CreateCaret");
  WndState* st = LookupUi(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DestroyCaret();
  QImage shape;
  QSize size(width > 0 ? width : GetSystemMetrics(SM_CXBORDER), height > 0 ? height : 16);
  if (bitmap && bitmap != reinterpret_cast<HBITMAP>(1)) {
    BITMAP bm{};
    if (!GetObject(bitmap, sizeof bm, &bm)) return FALSE;
    size = QSize(bm.bmWidth, bm.bmHeight);
    std::vector<unsigned char> bits(static_cast<size_t>(bm.bmWidth) * bm.bmHeight * 4);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC mdc = CreateCompatibleDC(nullptr);
    int rows = GetDIBits(mdc, bitmap, 0, static_cast<UINT>(bm.bmHeight), bits.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(mdc);
    if (rows <= 0) return FALSE;
    shape = QImage(bits.data(), bm.bmWidth, bm.bmHeight, QImage::Format_RGB32).copy();
  } else if (bitmap) {
    // The grey caret inverts every other pixel.
    shape = QImage(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) shape.setPixel(x, y, ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u);
  }
  g_caret = Caret{h, size, QPoint(), 1, shape};
  if (st->widget) st->caretWidget = new CaretWidget(st->widget, shape);
  Place();
  return TRUE;
}

BOOL DestroyCaret() {
  WndState* st = LookupUi(g_caret.owner);
  if (!st) {
    g_caret = Caret{};
    return FALSE;
  }
  DropCaretOf(st);
  return TRUE;
}

BOOL ShowCaret(HWND h) {
  if (!g_caret.owner || (h && h != g_caret.owner)) return FALSE;
  if (g_caret.hidden <= 0) return TRUE;
  --g_caret.hidden;
  Place();
  return TRUE;
}

BOOL HideCaret(HWND h) {
  if (!g_caret.owner || (h && h != g_caret.owner)) return FALSE;
  ++g_caret.hidden;
  Place();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!g_caret.owner) return FALSE;
  g_caret.pos = QPoint(x, y);
  Place();
  return TRUE;
}

BOOL GetCaretPos(LPPOINT p) {
  if (!p || !g_caret.owner) return FALSE;
  *p = POINT{g_caret.pos.x(), g_caret.pos.y()};
  return TRUE;
}

UINT GetCaretBlinkTime() { return g_blinkTime; }

BOOL SetCaretBlinkTime(UINT ms) {
  g_blinkTime = ms;
  Place();
  return TRUE;
}

BOOL QelCaretShown(HWND* owner, RECT* rc) {
  if (owner) *owner = g_caret.owner;
  if (rc) *rc = RECT{g_caret.pos.x(), g_caret.pos.y(), g_caret.pos.x() + g_caret.size.width(),
                     g_caret.pos.y() + g_caret.size.height()};
  return g_caret.owner && g_caret.hidden <= 0;
}

void CWnd::CreateCaret(CBitmap* pBitmap) {
  ::CreateCaret(m_hWnd, pBitmap ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : nullptr, 0, 0);
}
void CWnd::CreateSolidCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }
void CWnd::CreateGrayCaret(int nWidth, int nHeight) {
  ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), nWidth, nHeight);
}
void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }
void CWnd::HideCaret() { ::HideCaret(m_hWnd); }
void CWnd::SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }
CPoint CWnd::GetCaretPos() {
  POINT p{0, 0};
  ::GetCaretPos(&p);
  return CPoint(p);
}
