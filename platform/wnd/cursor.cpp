// Cursors: the standard shapes, cursors from .cur files, cursor resources and pictures, the
// current cursor (SetCursor) and the wait cursor.
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QStyle>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiplus.h"
#include "platform/sys/files.h"
#include "platform/sys/resource.h"
#include "platform/wnd/cursorimpl.h"
#include "platform/wnd/wndimpl.h"

namespace {

// An entry of the cursor table. With standard set, only shape counts; otherwise image and hot
// describe the cursor's own picture. QelApplyCursor and CopyCursor branch on that flag.
struct CursorObj {
  bool standard = false;
  Qt::CursorShape shape = Qt::ArrowCursor;
  QImage image;
  QPoint hot;
};

// Function-local so that window classes made during static initialisation find them ready.
std::mutex& Lock() {
  // This one mutex guards the cursor table and both icon tables. It is not recursive, so code that
  // holds it must not call StandardHandle, QelCreateCursor, QelCreateIcon or QelIconImage, which
  // lock it themselves.
  static std::mutex m;
  return m;
}
// The key is the numeric value of the handle. A handle is not a pointer to follow: a stale or
// foreign one is simply not found.
std::map<uintptr_t, CursorObj>& Cursors() {
  static std::map<uintptr_t, CursorObj> c;
  return c;
}
// Handles count up by 4 from here and are not given out again after DestroyCursor. The start lies
// above the highest standard handle, 0x00200000 + 32651 = 0x00207F8B.
uintptr_t g_next = 0x00300000;
HCURSOR g_current = nullptr;
HWND g_target = nullptr;
// The cursor counts as hidden while this is below zero.
int g_showCount = 0;
// Nesting depth of wait cursors; one override cursor stands for all the levels.
int g_waitCount = 0;

struct StdShape {
  UINT id;
  Qt::CursorShape shape;
};
constexpr StdShape kStd[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32640, Qt::SizeAllCursor},
    {32641, Qt::ArrowCursor},     {32642, Qt::SizeFDiagCursor}, {32643, Qt::SizeBDiagCursor},
    {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},   {32646, Qt::SizeAllCursor},
    {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor}, {32650, Qt::BusyCursor},
    {32651, Qt::WhatsThisCursor},
};

// Standard cursors have fixed handles: 0x00200000 + the IDC number.
HCURSOR StandardHandle(UINT id) {
  for (const StdShape& s : kStd)
    if (s.id == id) {
      uintptr_t v = 0x00200000u + id;
      std::lock_guard<std::mutex> lock(Lock());
      // The first request creates the entry and later ones write the same values again, so an id
      // keeps one handle: 32513 gives 0x00207F01.
      CursorObj& o = Cursors()[v];
      o.standard = true;
      o.shape = s.shape;
      return reinterpret_cast<HCURSOR>(v);
    }
  return nullptr;
}

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
  // The top byte is widened to unsigned before the shift, because a value of 0x80 or more shifted
  // by 24 does not fit a signed int.
  return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

std::string ReadFile(LPCSTR path) {
  QFile f(QString::fromStdString(QelOsPath(path)));
  // A file that cannot be opened looks the same as an empty one; LoadCursorFromFile reports both
  // as not found.
  if (!f.open(QIODevice::ReadOnly)) return std::string();
  QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// A .cur file: its first image and hot spot.
bool DecodeCurFile(const std::string& bytes, QImage* img, QPoint* hot) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  // 22 bytes are the 6-byte header and one 16-byte directory entry. Type 2 is a cursor. Type 1, an
  // icon, is taken too, but its entry has no hot spot in those fields, so the middle of the
  // picture serves instead.
  if (n < 22 || U16(p) != 0 || (U16(p + 2) != 2 && U16(p + 2) != 1) || U16(p + 4) == 0) return false;
  const unsigned char* e = p + 6;
  uint32_t size = U32(e + 8), offset = U32(e + 12);
  // Compared by subtraction, as offset + size could wrap in 32 bits. With n = 1000 and offset =
  // 900, a size of 200 fails against the 100 bytes left.
  if (offset >= n || size > n - offset) return false;
  *img = QelDecodeCursorImage(p + offset, size);
  *hot = U16(p + 2) == 2 ? QPoint(U16(e + 4), U16(e + 6)) : QPoint(img->width() / 2, img->height() / 2);
  return !img->isNull();
}

}  // namespace

// Returns a null image for data it cannot decode, which callers pass on or test with isNull. A DIB
// is read as header, palette, colour rows and then AND mask rows.
QImage QelDecodeCursorImage(const unsigned char* p, size_t n) {
  if (n >= 8 && std::memcmp(p, "\x89PNG", 4) == 0)
    return QImage::fromData(p, static_cast<int>(n), "PNG").convertToFormat(QImage::Format_ARGB32);
  if (n < 40 || U32(p) < 40) return QImage();
  uint32_t hdr = U32(p);
  int w = static_cast<int>(U32(p + 4));
  int h2 = static_cast<int>(U32(p + 8));
  int bpp = U16(p + 14);
  if (w <= 0 || w > 256 || h2 <= 0 || h2 > 512) return QImage();
  // The header's height covers the colour rows and the mask rows together: 64 means a picture 32
  // high.
  int h = h2 / 2;
  // A colour count of zero means the full palette, such as 16 entries at 4 bits per pixel. Above 8
  // bits no palette is expected.
  int colors = bpp <= 8 ? (U32(p + 32) ? static_cast<int>(U32(p + 32)) : (1 << bpp)) : 0;
  size_t palOff = hdr, xorOff = palOff + static_cast<size_t>(colors) * 4;
  // Rows are padded to 4 bytes. A width of 33 at 24 bits needs 99 bytes and takes 100; its mask
  // row needs 5 and takes 8.
  size_t xorStride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  size_t andStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  size_t andOff = xorOff + xorStride * h;
  if (andOff + andStride * h > n) return QImage();
  QImage img(w, h, QImage::Format_ARGB32);
  // Some 32-bit pictures leave every alpha byte zero and rely on the mask. Taking that alpha
  // literally would make them wholly transparent, so it counts only if at least one byte is
  // nonzero.
  bool anyAlpha = false;
  if (bpp == 32)
    for (int y = 0; y < h && !anyAlpha; ++y)
      for (int x = 0; x < w; ++x)
        if (p[xorOff + (h - 1 - y) * xorStride + x * 4 + 3]) {
          anyAlpha = true;
          break;
        }
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom up, so y = 0 reads stored row h - 1, in the colours and the mask
    // alike.
    const unsigned char* row = p + xorOff + (h - 1 - y) * xorStride;
    const unsigned char* mrow = p + andOff + (h - 1 - y) * andStride;
    for (int x = 0; x < w; ++x) {
      unsigned b = 0, g = 0, r = 0, a = 255;
      if (bpp == 32 || bpp == 24) {
        const unsigned char* q = row + x * (bpp / 8);
        b = q[0]; g = q[1]; r = q[2];
        if (bpp == 32 && anyAlpha) a = q[3];
      } else if (bpp <= 8) {
        int idx;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 is the low half of row[1];
        // at 1 bit, x = 10 is bit 5 of row[1].
        if (bpp == 8) idx = row[x];
        else if (bpp == 4) idx = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
        else idx = (row[x / 8] >> (7 - (x & 7))) & 1;
        // An index beyond the palette leaves the pixel black.
        if (idx < colors) {
          const unsigned char* c = p + palOff + idx * 4;
          b = c[0]; g = c[1]; r = c[2];
        }
      }
      bool masked = (mrow[x / 8] >> (7 - (x & 7))) & 1;
      // When the picture has real alpha the mask is ignored, since a already holds the
      // transparency.
      if (!anyAlpha && masked) {
        // Mask set: transparent over black, inverted screen otherwise (shown as black).
        if (r | g | b) { r = g = b = 0; a = 255; }
        else a = 0;
      }
      img.setPixel(x, y, qRgba(r, g, b, a));
    }
  }
  return img;
}

HCURSOR QelCreateCursor(const QImage& image, QPoint hot) {
  // A failed decode thus becomes a null handle, so LoadCursor can pass the decoder's result on
  // untested.
  if (image.isNull()) return nullptr;
  std::lock_guard<std::mutex> lock(Lock());
  uintptr_t v = g_next;
  g_next += 4;
  CursorObj& o = Cursors()[v];
  o.image = image.convertToFormat(QImage::Format_ARGB32);
  o.hot = hot;
  return reinterpret_cast<HCURSOR>(v);
}

void QelApplyCursor(QWidget* w, HCURSOR c) {
  if (!w) return;
  // The entry is copied under the lock, so the widget is called without holding it. Copying a
  // QImage shares its pixels and is cheap.
  CursorObj o;
  {
    std::lock_guard<std::mutex> lock(Lock());
    auto it = Cursors().find(reinterpret_cast<uintptr_t>(c));
    // An unknown handle leaves the widget's cursor as it was, whereas null goes on to hide it.
    if (c && it == Cursors().end()) return;
    if (c) o = it->second;
  }
  if (!c) w->setCursor(Qt::BlankCursor);
  else if (o.standard) w->setCursor(o.shape);
  else w->setCursor(QCursor(QPixmap::fromImage(o.image), o.hot.x(), o.hot.y()));
}

void QelSetCursorTarget(HWND h) { g_target = h; }

HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name) {
  if (!inst) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    HCURSOR c = StandardHandle(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    if (!c) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return c;
  }
  // A group cursor resource names its images; the first one is taken.
  HRSRC grp = FindResourceA(reinterpret_cast<HMODULE>(inst), name, RT_GROUP_CURSOR);
  if (!grp) return nullptr;
  const auto* g = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, grp)));
  DWORD gsize = SizeofResource(nullptr, grp);
  // 20 bytes are the 6-byte group header and the first 14-byte entry, whose last two bytes hold
  // the image id.
  if (!g || gsize < 20 || U16(g + 4) == 0) return nullptr;
  UINT imageId = U16(g + 6 + 12);
  HRSRC one = FindResourceA(reinterpret_cast<HMODULE>(inst), MAKEINTRESOURCE(imageId), RT_CURSOR);
  if (!one) return nullptr;
  const auto* d = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, one)));
  DWORD size = SizeofResource(nullptr, one);
  if (!d || size < 4) return nullptr;
  // A cursor resource starts with the hot spot as two 16-bit numbers; the image follows them.
  QImage img = QelDecodeCursorImage(d + 4, size - 4);
  return QelCreateCursor(img, QPoint(U16(d), U16(d + 2)));
}

HCURSOR LoadCursorFromFile(LPCSTR path) {
  if (!path) return nullptr;
  std::string bytes = ReadFile(path);
  if (bytes.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  QImage img;
  QPoint hot;
  // Data that is not a usable .cur is tried as any picture format Qt recognises, with the hot spot
  // in the middle: (16, 16) for 32 by 32. Both outputs are overwritten, so what the failed decode
  // left in them does not matter.
  if (!DecodeCurFile(bytes, &img, &hot)) {
    img = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    hot = QPoint(img.width() / 2, img.height() / 2);
  }
  if (img.isNull()) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  return QelCreateCursor(img, hot);
}

HCURSOR SetCursor(HCURSOR c) {
  // The new cursor is recorded before the checks below, so GetCursor reports it even when set off
  // the UI thread or before the application object exists.
  HCURSOR old = g_current;
  g_current = c;
  if (!qelwnd::OnUiThread() || !QGuiApplication::instance()) return old;
  // The window with the capture comes first, then the target of the current mouse message, then
  // the window under the pointer.
  HWND h = GetCapture();
  if (!h) h = g_target;
  if (!h) {
    POINT p;
    GetCursorPos(&p);
    h = WindowFromPoint(p);
  }
  if (qelwnd::WndState* st = qelwnd::LookupUi(h))
    if (st->widget) st->widget->applyCursor(c);
  return old;
}

HCURSOR GetCursor() { return g_current; }

int ShowCursor(BOOL show) {
  int before = g_showCount;
  g_showCount += show ? 1 : -1;
  if (QGuiApplication::instance()) {
    // Qt stacks override cursors, so one is pushed only on the step from 0 to -1 and popped only
    // on the step back. After two hides and one show the count is -1 and the cursor stays hidden.
    if (before >= 0 && g_showCount < 0) QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    if (before < 0 && g_showCount >= 0) QGuiApplication::restoreOverrideCursor();
  }
  return g_showCount;
}

BOOL DestroyCursor(HCURSOR c) {
  std::lock_guard<std::mutex> lock(Lock());
  auto it = Cursors().find(reinterpret_cast<uintptr_t>(c));
  if (it == Cursors().end()) return FALSE;
  // Destroying a standard cursor still returns TRUE, and its handle stays valid.
  if (!it->second.standard) Cursors().erase(it);  // shared cursors stay
  return TRUE;
}

HCURSOR CopyCursor(HCURSOR c) {
  // The lock must end before QelCreateCursor, which takes it again. The copy gets its own handle
  // and needs its own DestroyCursor.
  CursorObj o;
  {
    std::lock_guard<std::mutex> lock(Lock());
    auto it = Cursors().find(reinterpret_cast<uintptr_t>(c));
    if (it == Cursors().end()) return nullptr;
    if (it->second.standard) return c;
    o = it->second;
  }
  return QelCreateCursor(o.image, o.hot);
}

// A positive code enters a wait, a negative one leaves it, and zero shows the wait cursor again if
// a wait is on.
void QelDoWaitCursor(int code) {
  if (!QGuiApplication::instance()) return;
  if (code > 0) {
    if (g_waitCount++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (code < 0) {
    // A leave without a matching enter is ignored, so the count cannot go negative and no foreign
    // override is popped.
    if (g_waitCount > 0 && --g_waitCount == 0) QGuiApplication::restoreOverrideCursor();
  } else if (g_waitCount > 0) {
    // Replaces the top override instead of pushing another, which keeps one push to one restore.
    QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
  }
}

// ---- Icons: pictures kept like cursors (without a hot spot) in their own handle range.
namespace {
std::map<uintptr_t, QImage>& Icons() {
  static std::map<uintptr_t, QImage> i;
  return i;
}
// Drawing copies of the icons under the same handles, filled by DrawIconEx on first use and
// dropped by DestroyIcon.
std::map<uintptr_t, std::unique_ptr<Gdiplus::Bitmap>>& IconPictures() {
  static std::map<uintptr_t, std::unique_ptr<Gdiplus::Bitmap>> p;
  return p;
}
uintptr_t g_nextIcon = 0x00500000;

QImage StandardIconImage(UINT id) {
  // The style's pictures need a full QApplication; without one the result is a null image.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return QImage();
  QStyle::StandardPixmap sp;
  switch (id) {
    case 32513: sp = QStyle::SP_MessageBoxCritical; break;
    case 32514: sp = QStyle::SP_MessageBoxQuestion; break;
    case 32515: sp = QStyle::SP_MessageBoxWarning; break;
    case 32516: sp = QStyle::SP_MessageBoxInformation; break;
    case 32512: case 32517: sp = QStyle::SP_DesktopIcon; break;
    default: return QImage();
  }
  return QApplication::style()->standardIcon(sp).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

HICON QelCreateIcon(const QImage& image) {
  if (image.isNull()) return nullptr;
  std::lock_guard<std::mutex> lock(Lock());
  uintptr_t v = g_nextIcon;
  g_nextIcon += 4;
  Icons()[v] = image.convertToFormat(QImage::Format_ARGB32);
  return reinterpret_cast<HICON>(v);
}

QImage QelIconImage(HICON icon) {
  std::lock_guard<std::mutex> lock(Lock());
  auto it = Icons().find(reinterpret_cast<uintptr_t>(icon));
  return it == Icons().end() ? QImage() : it->second;
}

HICON LoadIcon(HINSTANCE inst, LPCSTR name) {
  if (!inst) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    static std::map<UINT, HICON> shared;  // standard icons are shared, as the platform's
    UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
    auto it = shared.find(id);
    if (it != shared.end()) return it->second;
    HICON h = QelCreateIcon(StandardIconImage(id));
    // Only successes are remembered, so a request made before the QApplication exists can succeed
    // later.
    if (h) shared[id] = h;
    return h;
  }
  // A group icon resource names its images; the one closest to 32 pixels is taken.
  HRSRC grp = FindResourceA(reinterpret_cast<HMODULE>(inst), name, RT_GROUP_ICON);
  if (!grp) return nullptr;
  const auto* g = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, grp)));
  DWORD gsize = SizeofResource(nullptr, grp);
  if (!g || gsize < 20) return nullptr;
  int count = U16(g + 4);
  UINT best = 0;
  int bestScore = 1 << 30;
  // The loop also stops at the last entry that fits the resource: 48 bytes hold three, whatever
  // count says.
  for (int i = 0; i < count && 6 + (i + 1) * 14 <= static_cast<int>(gsize); ++i) {
    const unsigned char* e = g + 6 + i * 14;
    // The width is one byte, in which 0 stands for 256.
    int w = e[0] ? e[0] : 256;
    // The lowest score wins. One pixel of width weighs 64, more than the usual colour depths: 32
    // pixels at 8 bits score -8, at 32 bits -32, while 31 pixels at 32 bits score 32.
    int score = std::abs(w - 32) * 64 - U16(e + 6);  // then the most colours
    if (score < bestScore) {
      bestScore = score;
      best = U16(e + 12);
    }
  }
  HRSRC one = FindResourceA(reinterpret_cast<HMODULE>(inst), MAKEINTRESOURCE(best), RT_ICON);
  if (!one) return nullptr;
  const auto* d = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, one)));
  if (!d) return nullptr;
  // Unlike a cursor resource, an icon has no hot spot in front, so decoding starts at its first
  // byte.
  return QelCreateIcon(QelDecodeCursorImage(d, SizeofResource(nullptr, one)));
}

BOOL DestroyIcon(HICON icon) {
  std::lock_guard<std::mutex> lock(Lock());
  IconPictures().erase(reinterpret_cast<uintptr_t>(icon));
  return Icons().erase(reinterpret_cast<uintptr_t>(icon)) ? TRUE : FALSE;
}

HICON CopyIcon(HICON icon) { return QelCreateIcon(QelIconImage(icon)); }

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
  if (!dc || !CDC::FromHandle(dc)) return FALSE;
  Gdiplus::Bitmap* picture = nullptr;
  int w = 0, h = 0;
  {
    std::lock_guard<std::mutex> lock(Lock());
    auto it = Icons().find(reinterpret_cast<uintptr_t>(icon));
    if (it == Icons().end()) return FALSE;
    const QImage& img = it->second;
    w = img.width();
    h = img.height();
    // The picture with its alpha, made once per icon: the imaging library draws it blended.
    std::unique_ptr<Gdiplus::Bitmap>& bmp = IconPictures()[it->first];
    if (!bmp) {
      bmp = std::make_unique<Gdiplus::Bitmap>(w, h, Gdiplus::PixelFormat32bppARGB);
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
          QRgb p = img.pixel(col, row);
          bmp->SetPixel(col, row, Gdiplus::Color(qAlpha(p), qRed(p), qGreen(p), qBlue(p)));
        }
    }
    // The pointer is used after the lock is released. Adding other icons does not move the bitmap,
    // which lives until DestroyIcon is called for this handle.
    picture = bmp.get();
  }
  Gdiplus::Graphics g(dc);
  // A size of zero or less means the icon's own size, which DrawIcon relies on.
  return g.DrawImage(picture, x, y, cx > 0 ? cx : w, cy > 0 ? cy : h) == Gdiplus::Ok;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, 0); }
